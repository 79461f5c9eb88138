#pragma once
// A site run: one pile set-up over many soundings on a fixed pool of worker
// threads, each sounding's output file as a single run writes it, a summary
// row per sounding and the characteristic capacities over the site.

#include "batch/BatchOptions.h"
#include "batch/BatchRun.h"
#include "design/Methods.h"
#include "pipeline/SiteRun.h"
#include "results/Characteristic.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvex::batch {

inline constexpr const char* kSiteCsvName = "site.csv";
inline constexpr const char* kSiteProfileName = "site-profile.csv";

// One sounding of the site: a manifest row, or a data file given (alone or in
// a folder). Units and title lines not given are the command line's.
struct SiteSounding {
    std::string file;
    std::string name; // as site.csv names it: the manifest's, else the file name without extension
    std::optional<int> units;
    std::optional<int> titleLines;
    std::optional<std::string> elevation;
    // In a file of several soundings (AGS4, BRO-XML), the one to design;
    // none: the file's first.
    std::optional<std::string> soundingId;
};

// The soundings of a site, packed: a register of a million soundings is held
// for the whole run, so each costs its file name's bytes and a few more rather
// than a SiteSounding's strings. A run of soundings in one folder keeps the
// folder once; a name is kept only where it is not the file's stem, and
// elevations and out-of-range units or title lines only for the soundings that
// have them. A sounding is handed out as a value, made on demand; what is added
// is what comes back.
class SiteSoundingList {
public:
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    SiteSounding operator[](std::size_t k) const;
    // Sounding k's data file alone, without making the rest of it.
    std::string File(std::size_t k) const;

    void Add(const SiteSounding& s);
    // Room for `soundings` more whose file names (past their folder) take
    // `nameBytes`, so that a long listing grows the storage once.
    void Reserve(std::size_t soundings, std::size_t nameBytes);

private:
    // A run of consecutive soundings whose files lie in one folder: the
    // folder's part of their paths, in extra_.
    struct Folder {
        std::uint32_t first;
        std::uint32_t at;
        std::uint32_t length;
    };
    // What a sounding's byte cannot say: its name when not its file's stem,
    // its elevation, the sounding chosen in a file of several, and units or title lines the byte has no code
    // for.
    struct Rare {
        static constexpr std::uint32_t kNone = 0xFFFFFFFFU;
        std::uint32_t index;
        std::uint32_t nameAt = kNone;
        std::uint32_t nameLength = 0;
        std::uint32_t elevationAt = kNone;
        std::uint32_t elevationLength = 0;
        std::uint32_t soundingAt = kNone;
        std::uint32_t soundingLength = 0;
        std::optional<int> units;
        std::optional<int> titleLines;
    };

    std::string_view FileName(std::size_t k) const;
    std::string_view FolderOf(std::size_t k) const;
    std::uint32_t Keep(std::string_view text);

    std::string names_;               // the file names past their folders, one after the other
    std::vector<std::uint32_t> ends_; // where each sounding's file name ends in names_
    std::vector<std::uint8_t> bytes_; // per sounding: units, title lines, and whether it has a Rare
    std::vector<Folder> folders_;
    std::vector<Rare> rare_; // in the soundings' order
    std::string extra_;      // folders, names and elevations the above point into
};

// The soundings of the run: the manifest's rows in order, then the arguments
// (a folder stands for its files, hidden ones left out, in name order).
// Nothing, with `error` set, when the manifest cannot be read or is malformed.
std::optional<SiteSoundingList> ListSiteSoundings(const Options& o, std::string& error);

// Parses a manifest's text; relative file names are taken from `folder`.
std::optional<SiteSoundingList> ParseManifest(const std::string& text, const std::string& folder,
                                              std::string& error);

// The options of a single run that designs this sounding and writes its output
// file into the output folder.
Options SoundingOptions(const Options& site, const SiteSounding& s);

// One sounding's row of site.csv.
struct SiteRow {
    SiteSounding sounding;
    bool ok = false;
    std::string message; // the refusal, or a note on a completed run
    RunResult run;       // without the depth profile, which has gone into the site's
};

// The statistics of one quantity: [method][0 end bearing, 1 friction, 2 ultimate].
using TipStats = std::vector<std::array<SampleStats, 3>>;

// The ultimate capacities of the soundings of one step size, by step index
// (1-based: [0] is unused) and method.
struct ProfileGroup {
    float stepSize = 0;
    std::vector<std::vector<SampleStats>> steps;
};

struct SiteResult {
    std::vector<SiteRow> rows;
    TipStats tip;
    std::vector<ProfileGroup> profile;
};

// Runs every sounding on `jobs` workers. `progress` (if any) is called on the
// calling thread now and then with the number of soundings done. The result
// does not depend on the number of jobs.
SiteResult RunSite(const Options& o, const SiteSoundingList& soundings, int jobs,
                   const std::function<void(int done)>& progress = {});

// The same run for a register: no sounding writes its output file, and no row
// is kept; each is handed to `each` in the list's order (on the calling
// thread or a worker, one at a time) and the result holds only the
// statistics, whose size depends on the depths reached, not on the soundings.
SiteResult RunSiteSummaryOnly(const Options& o, const SiteSoundingList& soundings, int jobs,
                              const std::function<void(const SiteRow&)>& each,
                              const std::function<void(int done)>& progress = {});

// The same run for a site on screen: no sounding writes its output file; each
// row, with every quantity's profile over its analysis range kept, is handed
// to `each` in the list's order (on a worker, one at a time); `feedback`
// hears the progress and may cancel, after which the rows not started come
// as refused "Cancelled.". The result holds the statistics of every row.
SiteResult RunSiteKept(const Options& o, const SiteSoundingList& soundings, int jobs, SiteFeedback& feedback,
                       const std::function<void(std::size_t, SiteRow&&)>& each);

// The text of a row that a cancel left unstarted.
inline constexpr const char* kSiteCancelled = "Cancelled.";

// The statistics a run of only these rows gathers (rows of RunSiteKept, in
// the order given): those of a site.csv and site-profile.csv of them alone.
SiteResult SiteStatistics(const std::vector<const SiteRow*>& rows);

// What a site's depth profile is made of.
enum class SiteQuantity { EndBearing, Friction, Ultimate, Design };
// A kept row's values of a quantity over its analysis range, one per step.
const std::vector<float>& QuantityOf(const MethodCapacities& c, SiteQuantity quantity);
// Whether a row's capacities go into the statistics: a design that reached a tip.
bool CountsInStatistics(const SiteRow& row);

// The profile of one quantity over these rows (of RunSiteKept), by step size.
std::vector<ProfileGroup> QuantityProfile(const std::vector<const SiteRow*>& rows, SiteQuantity quantity);

// One depth of a profile: per method the characteristic value of the
// soundings that reach it, none where no sounding has a value.
struct ProfileLine {
    float depth = 0; // ft
    std::vector<std::optional<Characteristic>> methods;
};
// The depths of site-profile.csv and their values.
std::vector<ProfileLine> ProfileLines(const std::vector<ProfileGroup>& profile,
                                      const CorrelationFactors& factors, std::size_t methods);

// The same against elevation: each row (of RunSiteKept) with its ground level
// (ft; none: left out), its steps at ground level minus depth. The lines run
// down from the highest elevation a row reaches, a step of the finest step
// table apart; a row counts at an elevation where one of its steps lies
// within half a step of it. `depth` is then the elevation.
std::vector<ProfileLine> ElevationLines(const std::vector<const SiteRow*>& rows,
                                        const std::vector<std::optional<double>>& groundFt,
                                        SiteQuantity quantity, const CorrelationFactors& factors,
                                        std::size_t methods);

// The correlation factors in force: the recommended ones, or those given,
// divided by 1.1 for a stiff structure.
CorrelationFactors SiteFactors(const Options& o);
// Factors divided by 1.1, none below 1: a structure that can carry load from
// weak piles to strong ones (EN 1997-1 7.6.2.2(9)).
CorrelationFactors StiffStructureFactors(CorrelationFactors f);

// site.csv: a heading row, one row per sounding in the list's order, then the
// statistics and characteristic values of the capacities at the tips; the
// capacity columns are those of `methods`, the table the soundings were run with.
std::string SiteCsvText(const SiteResult& r, const CorrelationFactors& factors, bool withLoad,
                        const MethodTable& methods = DefaultMethods());
// site.csv in its three parts, so that rows can be written as they come:
// SiteCsvText is the heading, every row and the statistics.
std::string SiteCsvHeading(bool withLoad, const MethodTable& methods = DefaultMethods());
std::string SiteCsvRow(const SiteRow& row, bool withLoad, const MethodTable& methods = DefaultMethods());
std::string SiteCsvStatistics(const SiteResult& r, const CorrelationFactors& factors, bool withLoad,
                              const MethodTable& methods = DefaultMethods());
// site-profile.csv: per depth and method the statistics of the ultimate
// capacity over the soundings that reach that depth, and its characteristic value.
std::string SiteProfileText(const SiteResult& r, const CorrelationFactors& factors,
                            const MethodTable& methods = DefaultMethods());

// The progress line: soundings done of all, the rate and the time left.
std::string ProgressText(int done, int total, double seconds);

// The whole command: lists, runs, reports progress on standard error (unless
// --quiet), writes the summaries; the exit status.
int SiteCommand(const Options& o);

} // namespace quarvex::batch
