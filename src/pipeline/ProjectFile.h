#pragma once
// A kept design: the project file (.qvx). UTF-8 JSON, two-space indented so
// that a reviewer can read and diff it, holding the design case whole, the data
// file it was read from (its bytes, so that a project mailed to a checker still
// opens), where the desktop left the user, and a summary of the last outcome for
// a quick look and to notice when a design no longer gives what it gave.
//
// Reading one is reading input like any other: a damaged file is refused with
// what is wrong and where (a JSON pointer), and every value goes through the
// checks the screens run on what is typed (CheckCase).

#include "design/Methods.h"
#include "pipeline/Design.h"
#include "pipeline/DesignCase.h"
#include "screenlogic/DesignLoadEntry.h"

#include <optional>
#include <string>
#include <vector>

namespace quarvex {

inline constexpr const char* kProjectFormatName = "quarvex-project";
inline constexpr long long kProjectSchema = 1; // the schema this program writes and reads
inline constexpr const char* kProjectExtension = ".qvx";

// This program's version ("2.3"), as the build names it.
const char* ProgramVersion();

// The data file the case was read from, as its bytes.
struct EmbeddedData {
    std::string name;   // the original file name
    std::string path;   // the path as the user gave it
    std::string sha256; // of the bytes, 64 lower-case hex digits
    std::string bytes;

    bool operator==(const EmbeddedData&) const = default;
};

// Where the desktop left the user; nothing here decides a number.
struct ProjectView {
    Integer depthAxisMode = 1;             // 1 depth, -1 elevation
    Integer capacityMode = 0;              // 0 end bearing, 1 friction
    std::vector<std::string> shownMethods; // method keys ticked on the results screen; empty: all
    bool ultimateShown = true;             // the results screen's ultimate capacity box
    // The design screen's method boxes in the method table's order (0 unticked,
    // 1 ticked, 2 ticked and greyed); empty: as the screen opens.
    std::vector<int> methodBoxes;
    std::string screen = "results"; // "open", "cone", "soil", "design" or "results"

    bool operator==(const ProjectView&) const = default;
};

// One method's capacities at the pile tip step (tons) and, with a design load,
// its decision.
struct MethodSummary {
    std::string key;
    Single endBearing = 0;
    Single friction = 0;
    Single ultimate = 0;
    std::optional<Single> designCapacity;   // at the tip, with a design load
    std::optional<bool> passes;             // with a design load
    std::optional<Single> requiredTipDepth; // ft; with a design load, when the load is reached
};

// The last outcome in brief. A value that is not a number is kept as one.
struct OutcomeSummary {
    std::optional<Single> tipDepth;         // ft, the pile tip step; none when no step is in the range
    std::optional<Single> requiredCapacity; // tons, with a design load
    std::vector<MethodSummary> methods;     // in the method table's order
};

// Whether two summaries say the same, bit for bit (not-a-number equal to itself).
bool SameSummary(const OutcomeSummary& a, const OutcomeSummary& b);

// The summary of a completed design of `c`.
OutcomeSummary SummaryOf(const DesignCase& c, const CaseOutcome& outcome,
                         const MethodTable& methods = DefaultMethods());

// The pile, range, tip option and design load a site is designed with,
// entered once for every sounding (the layers are automatic), as typed.
struct SiteDesignInputs {
    int shape = 0; // 0 square, 1 round
    std::string size;
    std::string top; // empty: each sounding's default
    std::string tip; // empty: each sounding's deepest step
    int tipOption = 1;
    std::string tipValue;
    std::optional<DesignLoadTexts> designLoad; // with a load typed
    bool stiffStructure = false;

    bool operator==(const SiteDesignInputs&) const = default;
};

// One sounding of a kept site: where its file is (relative to the project's
// folder when it lies there), how a plain file is read, and whether it counts
// in the statistics.
struct SiteSoundingKept {
    std::string file;
    std::string name;
    std::optional<int> units;
    std::optional<int> titleLines;
    std::optional<std::string> soundingId; // in a file of several
    bool used = true;

    bool operator==(const SiteSoundingKept&) const = default;
};

// A site kept in a project: its soundings (by reference: a site's files are
// many and stay where they are) and its inputs.
struct SiteKept {
    std::vector<SiteSoundingKept> soundings;
    SiteDesignInputs inputs;

    bool operator==(const SiteKept&) const = default;
};

struct ProjectFile {
    std::string programVersion = ProgramVersion(); // of the program that wrote it
    // A project may hold a site, and then may hold no design of its own.
    std::optional<SiteKept> site;
    bool hasCase = true; // false: a site alone

    DesignCase designCase;
    EmbeddedData data;
    ProjectView view;
    std::optional<OutcomeSummary> summary;
};

// The file's text.
std::string ProjectFileText(const ProjectFile& f);

struct ProjectFileRead {
    std::optional<ProjectFile> file;
    std::string error;              // what is wrong and where, when there is no file
    std::vector<std::string> notes; // what the user should know about a file that was read
};

// Reads a project file's text; refuses a damaged or newer file. A project of an
// older schema is brought up to this one step by step.
ProjectFileRead ReadProjectFileText(const std::string& text, const MethodTable& methods = DefaultMethods());

// The largest project file read (readings and the data file's bytes of a long
// sounding take a few megabytes).
inline constexpr long long kMaxProjectFileBytes = 256LL << 20;

// Reads the file at `path`, and notes when the data file at the path kept in
// the project has changed since (the copy kept in the project is used).
ProjectFileRead LoadProjectFile(const std::string& path, const MethodTable& methods = DefaultMethods());

// Writes the file through a part file beside it: a failed save leaves the
// earlier file. The message when it failed.
std::optional<std::string> SaveProjectFile(const std::string& path, const ProjectFile& f);

// The data file's bytes, when they are still those its SHA-256 names (that the
// case was read with); nothing and `error` otherwise.
std::optional<EmbeddedData> EmbedDataFile(const std::string& path, const std::string& expectedSha256,
                                          std::string& error);

// Whether the file at `path` is a project file rather than a data file: its
// name ends in .qvx (any case), or its text opens with a JSON object whose
// first member names the project format. A data file of any format Quarvex
// reads opens otherwise.
bool IsProjectFile(const std::string& path);

} // namespace quarvex
