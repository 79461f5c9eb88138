#pragma once
// Everything that decides the numbers of one design, and nothing else, as one
// plain value: the sounding as read, the project information, the pile, the
// analysis range, the layers, the tip option, the method parameters and the
// design load. Screens and the batch command turn what was typed into a case
// and run their checks on it; the core designs a case and never reads a text
// box. A case compares equal to another exactly when both design alike, and
// has a text form (JSON) that reads back to an equal case.

#include "classification/Cptu.h"
#include "design/DesignBasis.h"
#include "input/Sounding.h"
#include "project/Project.h"
#include "project/ProjectInformation.h"
#include "results/Corrections.h"

#include <optional>
#include <string>
#include <vector>

namespace quarvex {

// The sounding as the reader left it: readings in the file's own units.
struct SoundingData {
    std::string sourcePath;   // the data file as the user named it
    std::string sourceSha256; // of the file's bytes, 64 lower-case hex digits
    std::string format;       // the reader's name: "Plain", "GEF", "AGS4", "Table"
    std::string soundingId;   // the sounding chosen in a file of several; empty otherwise
    Integer unitSystem = kUnitsEnglish;
    Integer titleLines = 0;           // the plain format's count of title lines
    std::string header;               // the file's title lines as the output file repeats them (CR LF ended)
    std::vector<Single> depth;        // in file order
    std::vector<Single> tip;          //
    std::vector<Single> sleeve;       //
    std::int32_t droppedReadings = 0; // readings the file marked void
    // Pore pressures, the file's qt, inclination and the area ratio of a
    // piezocone file; empty for a file without them (whose text form is then
    // as it always was).
    SoundingChannels channels;

    bool operator==(const SoundingData&) const = default;
};

// The conversion factors of millivolt readings (tsf per millivolt).
struct MillivoltFactors {
    Single tip = 0;
    Single sleeve = 0;

    bool operator==(const MillivoltFactors&) const = default;
};

// One manual soil layer as the layer entry leaves it (ft).
struct LayerBounds {
    Single top = 0;
    Single bottom = 0;

    bool operator==(const LayerBounds&) const = default;
};

// The tip options' choice: option 0, 1 or 2, and the tip resistance option 2 takes.
struct TipOptionChoice {
    Integer option = 0;
    Single value = 0;

    bool operator==(const TipOptionChoice&) const = default;
};

// The cone resistance the design methods work on.
enum class ConeResistanceUsed {
    Qc, // as measured
    Qt, // corrected for the pore pressure behind the cone: qc + u2 (1 - a), or the file's own qt
};

struct DesignCase {
    SoundingData sounding;
    ProjectInformation information;
    std::optional<MillivoltFactors> millivolts; // with millivolt readings

    Integer pileShape = 0;    // 0 square, 1 round
    std::string pileSizeText; // the size as the design screen's box names it (inches)
    Single pileSize = 0;      // ft
    // The analysis range (ft); none: the design screen's default (the cone's top,
    // the deepest step). A given top also cuts the readings above it.
    std::optional<Single> analysisTop;
    std::optional<Single> analysisTip;
    std::vector<LayerBounds> manualLayers; // empty: automatic layers
    // Needed only when the tip lies within four diameters of the last step
    // (NeedsTipOption says so beforehand).
    std::optional<TipOptionChoice> tipOption;
    int schmertmannBox = 1; // the Schmertmann method box: 0, 1 or 2
    std::optional<DesignBasis> designLoad;
    std::optional<CorrectionChoice> corrections; // none: the design values stand
    ConeResistanceUsed resistance = ConeResistanceUsed::Qc;
    // Groundwater, area ratio and unit weight of the piezocone quantities; the
    // area ratio also corrects qt when the methods take it.
    CptuInputs cptu;

    bool operator==(const DesignCase&) const = default;
};

// The text form: UTF-8 JSON, two-space indented, numbers in the shortest form
// that reads back to the same Single, never in the desktop's locale. Project
// texts are bytes (a data file's title lines may be 8-bit); text that is not
// UTF-8 is kept as a list of byte values so that it reads back unchanged.
std::string CaseToText(const DesignCase& c);

struct CaseTextRead {
    std::optional<DesignCase> designCase;
    std::string error; // what is wrong and where (a JSON pointer), when there is no case
};
// Reads the text form. Refuses, naming the member, anything it cannot read
// exactly: a missing member, a wrong type, a number that is no Single, readings
// of unequal counts, values out of range.
CaseTextRead CaseFromText(const std::string& text);

} // namespace quarvex
