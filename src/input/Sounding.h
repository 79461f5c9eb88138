#pragma once
// What every data file reader hands back, whatever the format: the readings in
// the file's own units with their unit system, and the project information the
// file carries, so that the open-file screen and the batch command only check it.

#include "project/Project.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvex {

struct SoundingInfo {
    std::string Name;          // CPT or test id (GEF #TESTID, AGS4 LOCA_ID)
    std::string ProjectNumber; //
    std::string ProjectTitle;  //
    std::string Company;       //
    std::string Date;          // as the file gives it; GEF dates become yyyy-mm-dd
    // Easting and northing (GEF #XYID=, AGS4 LOCA_NATE and LOCA_NATN) as the
    // file gives them, in the system the file names.
    std::string X;
    std::string Y;
    std::string
        XYSystem;   // that system in the file's words ("GEF coordinate system 31000"); empty when unnamed
    int XYEpsg = 0; // its EPSG code when this program knows it, else 0
    // Latitude and longitude on WGS 84 when the file gives them (AGS4 LOCA_LAT
    // and LOCA_LON), in the file's form: decimal degrees or degrees:minutes:seconds.
    std::string Latitude;
    std::string Longitude;
    std::optional<double> GroundLevelM;
    std::string Format; // the Name() of the reader that read it: "GEF", "AGS4", "Table", "Plain"
};

// Values of a further channel, one per reading; none where the file marks the
// value void or leaves it empty (the reading itself stays, since depth, qc and
// fs are what the design needs).
using ChannelValues = std::vector<std::optional<Single>>;

// What a piezocone sounding carries besides depth, qc and fs. A channel the
// file does not have is empty, and a sounding without any reads as before.
// Stresses are in the unit of Tip (MPa, or tsf for a file in ft and tsf),
// lengths in the unit of Depth, angles in degrees.
struct SoundingChannels {
    ChannelValues U1;                // pore pressure at the cone's face
    ChannelValues U2;                // pore pressure just behind the cone (the usual place)
    ChannelValues U3;                // pore pressure behind the sleeve
    ChannelValues CorrectedCone;     // qt as the file gives it, already corrected for pore pressure
    ChannelValues Inclination;       // resultant inclination from the vertical
    ChannelValues CorrectedDepth;    // depth corrected for the inclination, when the file gives it
    std::optional<Single> AreaRatio; // the cone's net area ratio a, when the file gives it

    bool Empty() const
    {
        return U1.empty() && U2.empty() && U3.empty() && CorrectedCone.empty() && Inclination.empty() &&
               CorrectedDepth.empty() && !AreaRatio;
    }
    bool operator==(const SoundingChannels&) const = default;
};

struct Sounding {
    // kUnitsSI (m, MPa) or kUnitsEnglish (ft, tsf) from a self-describing file;
    // the plain format's is the user's choice, millivolts included.
    Integer UnitSystem = kUnitsSI;
    std::vector<Single> Depth;
    std::vector<Single> Tip;
    std::vector<Single> Sleeve;
    SoundingInfo Info;
    // Readings left out because the file marks a value as void or missing, so a
    // report can say the count instead of the user finding gaps in a plot.
    std::int32_t DroppedReadings = 0;
    // The plain format's non-empty title lines, each ending in CR LF, kept as the
    // open-file screen keeps them; other formats have none.
    std::optional<std::string> TitleLines;
    SoundingChannels Channels;
};

struct ReadOutcome {
    std::vector<Sounding> Soundings; // in file order; empty on failure
    std::string Error;               // empty on success: names the file, the line and what is wrong
    bool Ok() const { return Error.empty(); }
};

// Choices the user makes for formats that do not describe themselves (the plain
// format); self-describing formats ignore them.
struct ReadOptions {
    Integer TitleLines = 10;
    Integer UnitSystem = kUnitsEnglish;
};

// One file format. Readers hold no state: one instance serves every thread.
class SoundingReader {
public:
    virtual ~SoundingReader() = default;
    // Shown to the user and stored in SoundingInfo::Format ("GEF").
    virtual std::string_view Name() const = 0;
    // What a user types to force the format ("gef", as in --format gef).
    virtual std::string_view Key() const = 0;
    // The open dialog's filter for its files: "GEF Files (*.gef)".
    virtual std::string_view DialogFilter() const = 0;
    // How --help names a file of this format among those recognised by their
    // content ("a heading row"): its Name() unless that reads oddly there.
    virtual std::string_view HelpName() const { return Name(); }
    // Whether the opening bytes of a file (the BOM included, if any) are this format's.
    virtual bool Recognises(std::string_view firstBytes) const = 0;
    virtual ReadOutcome Read(const std::string& path, const ReadOptions& options) const = 0;
};

} // namespace quarvex
