#pragma once
// The soundings of a site as the site window lists them before any is
// designed: what each file is, how many readings over which depths, its ground
// level and where it lies. A folder stands for its files and a file of several
// soundings for each of them, so that the engineer sees the site whole.

#include "batch/Site.h"
#include "input/Coordinates.h"
#include "pipeline/ProjectFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvex::batch {

// Where a sounding lies, for the site plan.
struct SitePlace {
    std::optional<GeoPosition> position; // on WGS 84, when known or converted
    std::string coordinates;             // as the file gives them, for the table; empty when none
    std::string reason;                  // why there is no position
};

struct SiteSource {
    SiteSounding sounding;
    std::string format;                 // the reader's name: "GEF", "AGS4", "Plain", ...
    bool plain = false;                 // units and title lines are the engineer's to give
    std::optional<std::string> problem; // why the file does not read as it stands
    long readings = 0;
    float firstDepth = 0; // in the file's own depth unit
    float lastDepth = 0;
    std::string depthUnit; // "m" or "ft"
    std::optional<double> groundLevelM;
    SitePlace place;
};

// A plain file's title lines: those before the first line that holds three
// numbers; nothing when no such line comes within 16 lines.
std::optional<int> ProposedTitleLines(std::string_view text);

// Every sounding of `paths` in order: a folder's files by name (hidden ones
// left out), a file of several soundings one row per sounding. A plain file
// takes `units` and the title lines its content shows (`titleLines` when it
// shows none).
std::vector<SiteSource> ListSiteSources(const std::vector<std::string>& paths, int units, int titleLines);

// One sounding read again, as it now stands (after its units or title lines
// were changed).
SiteSource ReadSiteSource(const SiteSounding& sounding);

// The inputs a site is designed with, as a project keeps them.
using quarvex::SiteDesignInputs;

// The batch command's arguments for a site run with these inputs (after
// "site", the soundings and the output folder), so that what the window runs
// can be run again from a command line and gives the same summaries.
std::vector<std::string> SiteDesignArgs(const SiteDesignInputs& inputs);

// The options of a site run with these inputs; nothing, with `error` set,
// when an input is refused.
std::optional<Options> SiteRunOptions(const SiteDesignInputs& inputs, std::string& error);

} // namespace quarvex::batch
