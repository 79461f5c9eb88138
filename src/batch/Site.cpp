/*
 * Runs the batch site command over many soundings. The list comes from a CSV manifest, from files,
 * and from folders. RunSiteFolding designs every sounding on worker threads through the pipeline's
 * RunSite, then folds each row in list order into per-method tip statistics and a depth profile
 * grouped by step size. RunSite, RunSiteSummaryOnly and RunSiteKept differ only in whether output
 * files are written, whether full profiles stay in the rows, and who keeps the rows. SiteCommand
 * refuses runs whose summaries or reports would overwrite data files before any sounding runs,
 * shows throttled progress, then writes the summary CSV, the depth profile and, optionally, the
 * PDF reports.
 */
#include "batch/Site.h"

#include "design/DesignBasis.h"
#include "design/Methods.h"
#include "design/OutputFile.h"
#include "design/TipOptions.h"
#include "pipeline/SiteRun.h"
#include "project/FileReplace.h"
#include "project/NumberText.h"
#include "results/CsvExport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>

#include <unistd.h>

namespace quarvex::batch {

namespace fs = std::filesystem;

namespace {

// Changes ASCII letters only; any other byte is left as it is.
std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Trimmed(const std::string& s)
{
    // Trims blanks and tabs only: " a b\t" gives "a b", and an all-blank string gives an empty
    // one.
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The cells of one CSV record starting at `pos` (quoted cells may hold commas,
// doubled quotes and line breaks); `pos` moves past the record's line end.
std::vector<std::string> CsvRecord(const std::string& text, std::size_t& pos, bool& badQuote)
{
    // Starts with one empty cell, so an empty line yields a single empty cell, which ParseManifest
    // skips as an empty line.
    std::vector<std::string> cells(1);
    bool quoted = false;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote: the record "a""b" gives the cell
            // a"b.
            if (c == '"' && pos < text.size() && text[pos] == '"') {
                cells.back() += '"';
                ++pos;
            } else if (c == '"') {
                quoted = false;
            } else {
                cells.back() += c;
            }
        } else if (c == '"') {
            // A quote opens quoting anywhere in a cell, not only at its start: ab"c,d" gives the
            // one cell abc,d.
            quoted = true;
        } else if (c == ',') {
            cells.emplace_back();
        } else if (c == '\n') {
            break;
        } else if (c != '\r') {
            cells.back() += c;
        }
    }
    // The text ended while still inside quotes.
    badQuote = quoted;
    return cells;
}

// A cell of the CSV files written: quoted when it holds a comma or a quote. A
// message's line breaks become blanks, so that each sounding is one line.
std::string CsvCell(std::string s)
{
    std::string flat;
    for (std::size_t k = 0; k < s.size(); ++k) {
        if (s[k] == '\r' || s[k] == '\n') {
            // A CRLF pair counts as one break and so becomes one blank.
            if (s[k] == '\r' && k + 1 < s.size() && s[k + 1] == '\n')
                ++k;
            flat += ' ';
        } else {
            flat += s[k];
        }
    }
    // Only a comma or a quote forces quoting; inner quotes are doubled, so he said "hi" becomes
    // "he said ""hi""".
    if (flat.find_first_of(",\"") == std::string::npos)
        return flat;
    std::string q = "\"";
    for (char c : flat)
        q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

std::string ReadText(const std::string& path, bool& ok)
{
    std::ifstream in(path, std::ios::binary);
    // ok tells only whether the file opened.
    ok = static_cast<bool>(in);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Number(double v)
{
    // Goes through float, so statistics print with the same precision as the float capacities.
    return GeneralForm(static_cast<float>(v));
}

// Folds one sounding's values of a quantity over depth into a profile.
void FoldProfile(const DesignedCapacities& d, SiteQuantity quantity, std::vector<ProfileGroup>& profile)
{
    const std::size_t methods = d.methods.size();
    // Soundings are grouped by step size; the first sounding with a new step size opens a group at
    // the end.
    auto group = std::find_if(profile.begin(), profile.end(),
                              [&](const ProfileGroup& g) { return g.stepSize == d.stepSize; });
    if (group == profile.end()) {
        profile.push_back(ProfileGroup{d.stepSize, {}});
        group = std::prev(profile.end());
    }
    const std::size_t steps = d.depths.size();
    // Slots are indexed by absolute step number, firstStep plus k, so soundings with the same step
    // size line up by depth: firstStep 3 with 10 depths needs 13 slots. New slots get one empty
    // SampleStats per method.
    const std::size_t needed = static_cast<std::size_t>(d.firstStep) + steps;
    if (group->steps.size() < needed)
        group->steps.resize(needed, std::vector<SampleStats>(methods));
    for (std::size_t m = 0; m < methods; ++m) {
        const std::vector<float>& u = QuantityOf(d.methods[m], quantity);
        // Values beyond the sounding's depths and non-finite values are left out, so a method's
        // count can be smaller than the sounding count.
        for (std::size_t k = 0; k < u.size() && k < steps; ++k)
            if (std::isfinite(u[k]))
                group->steps[static_cast<std::size_t>(d.firstStep) + k][m].Add(u[k]);
    }
}

// Folds one sounding's capacities into the site's statistics. Called in the
// list's order only, so that the sums are the same whatever the jobs.
void Fold(const DesignedCapacities& d, SiteResult& site)
{
    const std::size_t methods = d.methods.size();
    // The tip table grows to the largest method count seen. Each method keeps three stats in the
    // order end bearing, friction, ultimate, and SiteCsvStatistics reads them in the same order.
    if (site.tip.size() < methods)
        site.tip.resize(methods);
    for (std::size_t m = 0; m < methods; ++m) {
        const MethodCapacities& c = d.methods[m];
        const float values[3] = {c.endBearing, c.friction, c.ultimate};
        for (int k = 0; k < 3; ++k)
            if (std::isfinite(values[k]))
                site.tip[m][static_cast<std::size_t>(k)].Add(values[k]);
    }
    // Only the ultimate capacity profile goes into the site's own profile; other quantities are
    // folded later by QuantityProfile from kept rows.
    FoldProfile(d, SiteQuantity::Ultimate, site.profile);
}

SiteRow RowOf(const SiteSounding& s, RunResult run, std::string message)
{
    SiteRow row;
    row.sounding = s;
    // A row is ok only when the run exited normally with a design.
    row.ok = run.status == kExitOk && run.designed.has_value();
    // A design with tipStep 0 keeps ok but gets a message; CountsInStatistics leaves such rows
    // out.
    if (row.ok && run.designed->tipStep == 0)
        message = "No step lies in the analysis range.";
    row.message = std::move(message);
    row.run = std::move(run);
    return row;
}

// What a single run would have reported of a design, as a row's value: the
// refusal, the failure, the output file that could not be written (when one
// was to be written), or the capacities.
void TakeOutcome(SiteRowResult&& row, bool writesOutput, bool everyQuantity, RunResult& run,
                 std::string& message)
{
    // Every early return refuses: status becomes kExitRefused, the message is set, and no design
    // is attached.
    const auto refuse = [&](std::string text) {
        run.status = kExitRefused;
        message = std::move(text);
    };
    if (row.refusal)
        return refuse(std::move(*row.refusal));
    if (!row.outcome)
        return refuse(kMsgAnalysisError);
    const CaseOutcome& out = *row.outcome;
    // An outcome that did not complete reports the run's own message when it has one, else the
    // generic analysis error.
    if (!out.Completed())
        return refuse(out.run.message ? out.run.message->text : std::string(kMsgAnalysisError));
    // A failed export only refuses when output files were meant to be written.
    if (writesOutput && !out.run.exported)
        return refuse(out.run.message ? out.run.message->text
                                      : "Could not write to file: " + out.project->OutputFileName);
    run.designed = CapacitiesOf(*out.project, out.decision, true, everyQuantity);
}

std::string StemOf(const std::string& file)
{
    return fs::path(file).stem().string();
}

// A sounding's output file name without extension: its file's, and in a file
// of several the sounding's too, so that they do not share one.
std::string OutputStem(const SiteSounding& s)
{
    std::string stem = StemOf(s.file);
    if (s.soundingId) {
        stem += '_';
        // Path separators, colons and control characters in the sounding id become '_': file
        // "x/b.txt" with sounding "A/1" gives "b_A_1".
        for (const char c : *s.soundingId)
            stem += c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32 ? '_' : c;
    }
    return stem;
}

} // namespace

std::optional<SiteSoundingList> ParseManifest(const std::string& text, const std::string& folder,
                                              std::string& error)
{
    std::size_t pos = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0; // a spreadsheet's byte order mark
    int line = 0;
    // Maps each lowercased heading to its cell index; it stays empty until the heading row, the
    // first non-empty record, is read.
    std::map<std::string, std::size_t> column;
    SiteSoundingList list;
    // line counts records, not physical lines, so a quoted cell with a line break makes the
    // reported number smaller than the file's line number.
    const auto fail = [&](const std::string& what) {
        error = "manifest line " + IntegerText(line) + ": " + what;
        return std::nullopt;
    };
    while (pos < text.size()) {
        ++line;
        bool badQuote = false;
        std::vector<std::string> cells = CsvRecord(text, pos, badQuote);
        if (badQuote)
            return fail("a quote is not closed");
        for (std::string& c : cells)
            c = Trimmed(c);
        // Skips blank and whitespace-only lines; a line of commas alone is not empty and is read
        // as a row.
        if (cells.size() == 1 && cells[0].empty())
            continue; // an empty line
        if (column.empty()) {
            for (std::size_t k = 0; k < cells.size(); ++k) {
                const std::string name = Lower(cells[k]);
                // Headings are matched case-insensitively; each may appear once, and file, units
                // and title_lines must all be present.
                if (name != "file" && name != "units" && name != "title_lines" && name != "elevation" &&
                    name != "name" && name != "sounding")
                    return fail("unknown column '" + cells[k] +
                                "' (the columns are file, units, title_lines and optionally elevation, name, "
                                "sounding)");
                if (!column.emplace(name, k).second)
                    return fail("column '" + cells[k] + "' appears twice");
            }
            for (const char* needed : {"file", "units", "title_lines"})
                if (column.count(needed) == 0)
                    return fail(std::string("the heading row has no column '") + needed + "'");
            continue;
        }
        // A row may have fewer cells than headings; the missing ones are padded as empty.
        if (cells.size() > column.size())
            return fail("more cells than headings");
        cells.resize(column.size());
        const auto cell = [&](const char* name) -> std::string {
            const auto it = column.find(name);
            return it == column.end() ? std::string() : cells[it->second];
        };
        SiteSounding s;
        s.file = cell("file");
        if (s.file.empty())
            return fail("no file named");
        // Relative file paths are taken relative to the manifest's folder, not the working folder.
        if (fs::path(s.file).is_relative())
            s.file = (fs::path(folder) / s.file).string();
        // An empty units or title_lines cell leaves the option unset, so SoundingOptions keeps the
        // command line's value for that sounding.
        if (const std::string units = cell("units"); !units.empty()) {
            s.units = UnitsCode(units);
            if (!s.units)
                return fail("units must be ft-tsf, m-MPa or m-mV, not '" + units + "'");
        }
        if (const std::string titles = cell("title_lines"); !titles.empty()) {
            s.titleLines = TitleLinesCount(titles);
            if (!s.titleLines)
                return fail("title_lines must be a whole number from 0 to 15, not '" + titles + "'");
        }
        // Elevation is kept as the cell's text; it is checked when the sounding's case is made.
        if (column.count("elevation") != 0 && !cell("elevation").empty())
            s.elevation = cell("elevation");
        if (!cell("sounding").empty())
            s.soundingId = cell("sounding");
        // The display name falls back to the sounding id, then to the file's stem.
        s.name = !cell("name").empty() ? cell("name") : s.soundingId ? *s.soundingId : StemOf(s.file);
        list.Add(s);
    }
    // Without a heading row nothing was read, including a file of empty lines only.
    if (column.empty()) {
        error = "the manifest is empty (it needs a heading row: file,units,title_lines)";
        return std::nullopt;
    }
    return list;
}

std::optional<SiteSoundingList> ListSiteSoundings(const Options& o, std::string& error)
{
    SiteSoundingList list;
    // Manifest rows come first, then the command-line inputs in their order.
    if (o.siteRun.manifest) {
        bool ok = false;
        const std::string text = ReadText(*o.siteRun.manifest, ok);
        // A folder given as the manifest is refused even when the stream opened.
        if (!ok || fs::is_directory(*o.siteRun.manifest)) {
            error = "cannot read the manifest '" + *o.siteRun.manifest + "'";
            return std::nullopt;
        }
        auto rows = ParseManifest(text, fs::path(*o.siteRun.manifest).parent_path().string(), error);
        if (!rows) {
            error = *o.siteRun.manifest + ": " + error;
            return std::nullopt;
        }
        list = std::move(*rows);
    }
    for (const std::string& input : o.siteRun.inputs) {
        std::error_code ec;
        // Anything that is not a folder, including a path that does not exist, becomes a row of
        // its own and fails there, not here.
        if (!fs::is_directory(input, ec)) {
            // A file that cannot be read fails in its row.
            list.Add(
                SiteSounding{input, StemOf(input), std::nullopt, std::nullopt, std::nullopt, std::nullopt});
            continue;
        }
        // A register's folder holds many files: their names alone, each
        // ended by a nul (which no file name holds), are sorted and then made
        // into paths one at a time, so that the list is the only copy of
        // every path. The paths share the folder, so they sort as the names do.
        std::string names;
        // starts holds 32-bit offsets into names, one per file, so sorting moves only the offsets.
        std::vector<std::uint32_t> starts;
        for (const fs::directory_entry& e : fs::directory_iterator(input, ec)) {
            const std::string name = e.path().filename().string();
            // Hidden names (starting with a dot) and entries that are not regular files are
            // skipped.
            if (!name.empty() && name[0] != '.' && e.is_regular_file(ec)) {
                // Fails before an offset could pass the 32-bit range.
                if (names.size() >= std::numeric_limits<std::uint32_t>::max() - name.size()) {
                    error = "the folder '" + input + "' holds too many files";
                    return std::nullopt;
                }
                starts.push_back(static_cast<std::uint32_t>(names.size()));
                names.append(name).push_back('\0');
            }
        }
        // The same error code is used for opening, stepping and the file-type checks, so any error
        // in the listing fails the whole folder.
        if (ec) {
            error = "cannot read the folder '" + input + "'";
            return std::nullopt;
        }
        // Each view runs to the nul that ends its name.
        const auto nameAt = [&](std::uint32_t at) { return std::string_view(names.data() + at); };
        std::sort(starts.begin(), starts.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return nameAt(a) < nameAt(b); });
        // Passes the file count and the names' total length without their nul terminators.
        list.Reserve(starts.size(), names.size() - starts.size());
        const fs::path folder(input);
        for (const std::uint32_t at : starts) {
            std::string file = (folder / nameAt(at)).string();
            std::string stem = StemOf(file);
            list.Add(SiteSounding{std::move(file), std::move(stem), std::nullopt, std::nullopt, std::nullopt,
                                  std::nullopt});
        }
    }
    // Also reached when every given folder held no eligible file.
    if (list.empty()) {
        error = "no soundings to run";
        return std::nullopt;
    }
    return list;
}

namespace {

std::map<FileIdentity, std::size_t> DataFileIdentities(const SiteSoundingList& soundings)
{
    // One look-up per file instead of comparing every pair: a register has many.
    std::map<FileIdentity, std::size_t> ids;
    // Soundings whose file has no identity, such as a missing file, are left out; emplace keeps
    // the first index when two entries are the same file.
    for (std::size_t k = 0; k < soundings.size(); ++k)
        if (const auto id = IdentityOf(soundings.File(k)))
            ids.emplace(*id, k);
    return ids;
}

std::optional<std::string> SummaryClash(const std::string& path, const SiteSoundingList& soundings,
                                        const std::map<FileIdentity, std::size_t>& inputs)
{
    const auto id = IdentityOf(path);
    // A path with no identity, such as a file not yet written, clashes with nothing.
    const auto data = id ? inputs.find(*id) : inputs.end();
    if (data == inputs.end())
        return std::nullopt;
    return DataFileClashText(path, soundings.File(data->second));
}

// The same question without a table of every data file: a summary that does
// not exist yet clashes with nothing, so a register only pays for the look-ups
// when it writes over earlier summaries, and then for one pass over its files
// whatever the number of summaries. The clash of the first summary that has one.
std::optional<std::string> SummaryClashScanning(const std::vector<std::string>& paths,
                                                const SiteSoundingList& soundings)
{
    std::vector<std::optional<FileIdentity>> ids;
    for (const std::string& path : paths)
        ids.push_back(IdentityOf(path));
    if (std::none_of(ids.begin(), ids.end(), [](const auto& id) { return id.has_value(); }))
        return std::nullopt;
    std::vector<std::optional<std::size_t>> clash(paths.size());
    for (std::size_t k = 0; k < soundings.size(); ++k) {
        const auto id = IdentityOf(soundings.File(k));
        if (!id)
            continue;
        // Each path keeps the first sounding in list order that is the same file.
        for (std::size_t p = 0; p < paths.size(); ++p)
            if (!clash[p] && ids[p] == id)
                clash[p] = k;
    }
    // Paths are checked in the order given, so the first clashing path is reported.
    for (std::size_t p = 0; p < paths.size(); ++p)
        if (clash[p])
            return DataFileClashText(paths[p], soundings.File(*clash[p]));
    return std::nullopt;
}

// site.csv written as its rows come, through a part file that replaces the
// earlier summary only once the statistics close it.
class StreamedFile {
public:
    // When PlanReplacement gives no plan no file is opened, and Opened reports false.
    explicit StreamedFile(const std::string& path) : plan_(PlanReplacement(path))
    {
        if (plan_)
            file_ = std::fopen(plan_->writeName.c_str(), "wb");
    }
    StreamedFile(const StreamedFile&) = delete;
    StreamedFile& operator=(const StreamedFile&) = delete;
    // Reached with an open file only when Finish was not called; the part file is dropped and any
    // earlier summary stays in place.
    ~StreamedFile()
    {
        if (file_ != nullptr) {
            std::fclose(file_);
            DropReplacement(*plan_);
        }
    }

    bool Opened() const { return file_ != nullptr; }

    // Rows gather into a buffer that goes out in large writes.
    void Add(const std::string& text)
    {
        buffer_ += text;
        // kFlushAt is 65536 bytes, so writes go out in blocks of at least that size.
        if (buffer_.size() >= kFlushAt)
            Flush();
    }

    bool Finish()
    {
        if (file_ == nullptr)
            return false;
        Flush();
        // fclose can still fail while writing out its own buffer, so its result counts as well.
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        // Any failed write or close drops the part file and keeps the earlier summary; only a full
        // write replaces it.
        if (failed_ || !closed) {
            DropReplacement(*plan_);
            return false;
        }
        return CompleteReplacement(*plan_);
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 16;

    // A short write sets failed_ but the buffer is cleared anyway, so later rows keep going and
    // Finish reports the failure.
    void Flush()
    {
        if (file_ != nullptr && !buffer_.empty() &&
            std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
            failed_ = true;
        buffer_.clear();
    }

    std::optional<ReplacementPlan> plan_;
    std::FILE* file_ = nullptr;
    std::string buffer_;
    bool failed_ = false;
};

} // namespace

Options SoundingOptions(const Options& site, const SiteSounding& s)
{
    // Copies the site's options, then clears the site-only settings so the single run does not act
    // as a site run again.
    Options o = site;
    o.site = false;
    o.siteRun = SiteOptions();
    o.input = s.file;
    if (s.units)
        o.units = *s.units;
    if (s.titleLines)
        o.titleLines = *s.titleLines;
    // The manifest's elevation is marked as given, as if passed as --elevation.
    if (s.elevation) {
        o.elevation = s.elevation;
        o.given.insert("--elevation");
    }
    if (s.soundingId)
        o.sounding = s.soundingId;
    // Every output goes into the output folder ("." when none is set), named by OutputStem: folder
    // "out" and file "x/b.txt" give "out/b.dat".
    o.output = (fs::path(site.siteRun.outputDir.value_or(".")) / (OutputStem(s) + ".dat")).string();
    return o;
}

namespace {

// How a site run goes: whether each sounding writes its output file, whether
// a row keeps every quantity's profile (the statistics are gathered either
// way), and who hears the progress and may cancel.
struct SiteMode {
    // Defaults are overridden by every caller.
    bool writesOutputs = true;
    bool keepsProfiles = false;
    SiteFeedback* feedback = nullptr;
};

// The site run proper: every sounding designed on the workers, its row handed
// to `each` in the list's order and its statistics gathered; the rows
// themselves are the caller's to keep or to drop.
SiteResult RunSiteFolding(const Options& o, const SiteSoundingList& soundings, int jobs, const SiteMode& mode,
                          const std::function<void(std::size_t, SiteRow&&)>& each)
{
    const bool writesOutputs = mode.writesOutputs;
    const std::size_t total = soundings.size();
    SiteResult site;

    // A sounding whose output would replace its own data file is refused as a
    // single run refuses it, and so is one whose output is another sounding's
    // data file (outputs are named after their soundings: "out/b.dat" is the
    // output of "x/b.txt"). Two soundings whose files share a name would write
    // one output file; the first in the list keeps it.
    // Without output files there is nothing to refuse, nor a refusal to keep
    // per sounding.
    std::vector<std::optional<std::string>> refusal(writesOutputs ? total : 0);
    std::map<std::string, std::size_t> taken;
    const std::map<FileIdentity, std::size_t> inputs =
        writesOutputs ? DataFileIdentities(soundings) : std::map<FileIdentity, std::size_t>();
    for (std::size_t k = 0; k < refusal.size(); ++k) {
        const Options single = SoundingOptions(o, soundings[k]);
        // taken keeps the first sounding for each output path; fresh is false when an earlier
        // sounding already has it.
        const auto [it, fresh] = taken.emplace(*single.output, k);
        const auto id = IdentityOf(*single.output);
        const auto data = id ? inputs.find(*id) : inputs.end();
        // Checks run in order: the sounding's own data file, another sounding's data file, then an
        // output already taken. For "x/b.txt" and "y/b.txt" both writing "out/b.dat", the second
        // is refused as that of sounding 1. Numbers in messages are 1-based.
        if (SameFile(*single.output, single.input))
            refusal[k] = "the output would replace the data file";
        else if (data != inputs.end())
            refusal[k] = "its output file " + *single.output + " would replace the data file of sounding " +
                         IntegerText(static_cast<long long>(data->second) + 1) + " (" +
                         soundings[data->second].file + ")";
        else if (!fresh)
            refusal[k] = "its output file " + *single.output + " is that of sounding " +
                         IntegerText(static_cast<long long>(it->second) + 1) + " (" +
                         soundings[it->second].file + ")";
    }

    // How far each sounding's reading got, for its row; put by the worker
    // that makes the sounding's case, taken when its row is folded, so that
    // only the soundings in flight have an entry.
    struct ReadFacts {
        bool read = false;
        long readings = 0;
        float firstDepth = 0;
        float lastDepth = 0;
    };
    std::mutex factsMutex;
    std::map<std::size_t, ReadFacts> facts;
    // Runs on the workers. A sounding refused here is never read, so it leaves no entry in facts.
    const auto make = [&](std::size_t k) {
        SiteCase c;
        if (writesOutputs && refusal[k]) {
            c.refusal = *refusal[k];
            return c;
        }
        const Options single = SoundingOptions(o, soundings[k]);
        OptionsCase made = CaseFromOptions(single, false);
        {
            // Several workers write the map at once, so it is locked.
            const std::lock_guard<std::mutex> lock(factsMutex);
            facts[k] = ReadFacts{made.read, made.readings, made.firstDepth, made.lastDepth};
        }
        if (made.refusal) {
            c.refusal = std::move(made.refusal);
            return c;
        }
        c.designCase = std::move(made.designCase);
        c.prepared = std::move(made.prepared);
        c.writes.outputFile = single.output.value_or(kDefaultOutputFileName);
        c.writes.writeOutput = writesOutputs;
        return c;
    };
    // Rows arrive in the list's order, so the statistics are the same whatever
    // the jobs; the depth profile is dropped once it is in the statistics.
    const auto fold = [&](std::size_t k, SiteRowResult&& row) {
        // A sounding with no entry, such as one refused before reading, shows as not read, with
        // zero readings.
        ReadFacts read;
        {
            const std::lock_guard<std::mutex> lock(factsMutex);
            if (const auto it = facts.find(k); it != facts.end()) {
                read = it->second;
                facts.erase(it);
            }
        }
        RunResult run;
        run.read = read.read;
        run.readings = read.readings;
        run.firstDepth = read.firstDepth;
        run.lastDepth = read.lastDepth;
        std::string message;
        const bool started = row.started;
        TakeOutcome(std::move(row), writesOutputs, mode.keepsProfiles, run, message);
        // A row that never started is reported as cancelled, whatever the outcome says.
        if (!started)
            message = kSiteCancelled;
        // The same test as CountsInStatistics: only ok designs with a tip step feed the
        // statistics.
        if (run.status == kExitOk && run.designed && run.designed->tipStep != 0)
            Fold(*run.designed, site);
        // Unless profiles are kept, the per-depth vectors are cleared after folding, so the row
        // keeps only its tip values.
        if (run.designed && !mode.keepsProfiles) {
            run.designed->depths = {};
            for (MethodCapacities& m : run.designed->methods)
                m.ultimates = {};
        }
        each(k, RowOf(soundings[k], std::move(run), std::move(message)));
    };
    // Qualified so that the call reaches the pipeline's RunSite rather than this namespace's
    // RunSite.
    quarvex::RunSite(total, jobs, make, fold, mode.feedback);
    return site;
}

// The batch's progress: a count now and then.
class ProgressReporter : public SiteFeedback {
public:
    explicit ProgressReporter(const std::function<void(int)>& report) : report_(report) {}
    void Progress(std::size_t done, std::size_t) override
    {
        // An empty function, as when progress is quiet, reports nothing.
        if (report_)
            report_(static_cast<int>(done));
    }

private:
    // Holds a reference, so the caller's function must outlive the reporter; both callers keep it
    // for the whole run.
    const std::function<void(int)>& report_;
};

} // namespace

SiteResult RunSite(const Options& o, const SiteSoundingList& soundings, int jobs,
                   const std::function<void(int done)>& progress)
{
    // Sized up front so each row lands at its sounding's index.
    std::vector<SiteRow> rows(soundings.size());
    ProgressReporter feedback(progress);
    // Writes output files and drops each row's profiles after folding.
    SiteResult site = RunSiteFolding(o, soundings, jobs, SiteMode{true, false, &feedback},
                                     [&](std::size_t k, SiteRow&& row) { rows[k] = std::move(row); });
    site.rows = std::move(rows);
    return site;
}

SiteResult RunSiteSummaryOnly(const Options& o, const SiteSoundingList& soundings, int jobs,
                              const std::function<void(const SiteRow&)>& each,
                              const std::function<void(int done)>& progress)
{
    ProgressReporter feedback(progress);
    // No output files are written; each row goes to the callback and is then dropped, and its
    // index is ignored.
    return RunSiteFolding(o, soundings, jobs, SiteMode{false, false, &feedback},
                          [&](std::size_t, SiteRow&& row) { each(row); });
}

SiteResult RunSiteKept(const Options& o, const SiteSoundingList& soundings, int jobs, SiteFeedback& feedback,
                       const std::function<void(std::size_t, SiteRow&&)>& each)
{
    // No output files; rows keep every quantity's profile, and the caller's feedback hears
    // progress and may cancel.
    return RunSiteFolding(o, soundings, jobs, SiteMode{false, true, &feedback}, each);
}

SiteResult SiteStatistics(const std::vector<const SiteRow*>& rows)
{
    SiteResult site;
    // Folds in the order the rows are given, so the same selection in the same order gives the
    // same sums.
    for (const SiteRow* row : rows)
        if (CountsInStatistics(*row))
            Fold(*row->run.designed, site);
    return site;
}

std::vector<ProfileGroup> QuantityProfile(const std::vector<const SiteRow*>& rows, SiteQuantity quantity)
{
    std::vector<ProfileGroup> profile;
    for (const SiteRow* row : rows)
        if (CountsInStatistics(*row))
            FoldProfile(*row->run.designed, quantity, profile);
    return profile;
}

std::vector<ProfileLine> ElevationLines(const std::vector<const SiteRow*>& rows,
                                        const std::vector<std::optional<double>>& groundFt,
                                        SiteQuantity quantity, const CorrelationFactors& factors,
                                        std::size_t methods)
{
    struct Placed {
        const DesignedCapacities* d;
        double ground;
    };
    std::vector<Placed> placed;
    double step = 0;
    double top = 0;
    double bottom = 0;
    // Rows and ground elevations are paired by index; the shorter list bounds the loop, and rows
    // without a ground elevation are left out.
    for (std::size_t k = 0; k < rows.size() && k < groundFt.size(); ++k) {
        if (!groundFt[k] || !CountsInStatistics(*rows[k]) || rows[k]->run.designed->depths.empty())
            continue;
        const DesignedCapacities& d = *rows[k]->run.designed;
        // Ground minus depth gives elevation: ground 100 with depths 0.5 to 20.5 spans elevations
        // 99.5 down to 79.5.
        const double high = *groundFt[k] - d.depths.front();
        const double low = *groundFt[k] - d.depths.back();
        top = placed.empty() ? high : std::max(top, high);
        bottom = placed.empty() ? low : std::min(bottom, low);
        // The overall range is the union of the placed soundings, stepped by the finest step among
        // them.
        step = placed.empty() ? d.stepSize : std::min(step, static_cast<double>(d.stepSize));
        placed.push_back(Placed{&d, *groundFt[k]});
    }
    std::vector<ProfileLine> lines;
    if (placed.empty() || !(step > 0))
        return lines;
    // Counts lines from top to bottom inclusive; the small epsilon keeps an exact quotient from
    // rounding down: (99.5 - 79.5) / 0.5 gives 41 lines.
    const auto count = static_cast<std::size_t>(std::floor((top - bottom) / step + 1e-9)) + 1;
    for (std::size_t n = 0; n < count; ++n) {
        const double elevation = top - static_cast<double>(n) * step;
        std::vector<SampleStats> at(methods);
        for (const Placed& p : placed) {
            const std::vector<float>& depths = p.d->depths;
            const double depth = p.ground - elevation;
            // The nearest step index for this elevation's depth; indices outside the sounding are
            // skipped.
            const double index = std::round((depth - depths.front()) / p.d->stepSize);
            if (index < 0 || index >= static_cast<double>(depths.size()))
                continue;
            const auto i = static_cast<std::size_t>(index);
            // Skips the sounding when its nearest depth is more than half a step from the wanted
            // one.
            if (std::fabs(depths[i] - depth) > p.d->stepSize / 2 + 1e-6)
                continue;
            for (std::size_t m = 0; m < methods && m < p.d->methods.size(); ++m) {
                const std::vector<float>& v = QuantityOf(p.d->methods[m], quantity);
                if (i < v.size() && std::isfinite(v[i]))
                    at[m].Add(v[i]);
            }
        }
        // An elevation where no sounding has a value makes no line.
        if (std::none_of(at.begin(), at.end(), [](const SampleStats& s) { return s.Count() > 0; }))
            continue;
        ProfileLine line;
        // Here depth holds the elevation.
        line.depth = static_cast<float>(elevation);
        for (const SampleStats& s : at)
            line.methods.push_back(CharacteristicValue(s, factors));
        lines.push_back(std::move(line));
    }
    return lines;
}

const std::vector<float>& QuantityOf(const MethodCapacities& c, SiteQuantity quantity)
{
    switch (quantity) {
    case SiteQuantity::EndBearing:
        return c.endBearings;
    case SiteQuantity::Friction:
        return c.frictions;
    case SiteQuantity::Design:
        return c.designs;
    default:
        // SiteQuantity::Ultimate and any other value give the ultimate capacities.
        return c.ultimates;
    }
}

bool CountsInStatistics(const SiteRow& row)
{
    return row.ok && row.run.designed && row.run.designed->tipStep != 0;
}

CorrelationFactors StiffStructureFactors(CorrelationFactors f)
{
    // xi3 and xi4 are divided by 1.1 but never go below 1: 1.4 becomes about 1.273, and 1.05
    // becomes 1.0.
    for (auto* column : {&f.xi3, &f.xi4})
        for (double& xi : *column)
            xi = std::max(1.0, xi / 1.1);
    return f;
}

CorrelationFactors SiteFactors(const Options& o)
{
    CorrelationFactors f = RecommendedCorrelationFactors();
    // One given value fills all seven factors, exactly seven replace them, and any other count
    // keeps the recommended values.
    const auto given = [](const std::vector<double>& v, std::array<double, 7>& to) {
        if (v.size() == 1)
            to.fill(v[0]);
        else if (v.size() == to.size())
            std::copy(v.begin(), v.end(), to.begin());
    };
    given(o.siteRun.xi3, f.xi3);
    given(o.siteRun.xi4, f.xi4);
    return o.siteRun.stiffStructure ? StiffStructureFactors(f) : f;
}

std::string SiteCsvHeading(bool withLoad, const MethodTable& methods)
{
    std::string t = "Name,File,Readings,FirstDepth,LastDepth,Status,Message,TipDepth";
    for (const MethodEntry& m : methods)
        t += "," + m.key + "EndBearing," + m.key + "Friction," + m.key + "Ultimate";
    if (withLoad)
        for (const MethodEntry& m : methods)
            t += "," + m.key + "Design," + m.key + "Pass," + m.key + "RequiredTip";
    t += "\r\n";
    return t;
}

std::string SiteCsvRow(const SiteRow& row, bool withLoad, const MethodTable& methods)
{
    const std::size_t capacityCells = methods.size() * 3;
    const std::size_t loadCells = withLoad ? methods.size() * 3 : 0;
    std::string t = CsvCell(row.sounding.name) + "," + CsvCell(row.sounding.file) + ",";
    // The readings and depth cells are filled only when reading got that far; otherwise these
    // three cells stay empty.
    if (row.run.read)
        t += IntegerText(row.run.readings) + "," + GeneralForm(row.run.firstDepth) + "," +
             GeneralForm(row.run.lastDepth);
    else
        t += ",,";
    t += std::string(",") + (row.ok ? "ok" : "failed") + "," + CsvCell(row.message) + ",";
    // No design cells for a failed row or one without a tip step.
    const DesignedCapacities* d = row.ok && row.run.designed->tipStep != 0 ? &*row.run.designed : nullptr;
    if (d != nullptr) {
        t += GeneralForm(d->tipDepth);
        for (const MethodCapacities& m : d->methods)
            t += "," + GeneralForm(m.endBearing) + "," + GeneralForm(m.friction) + "," +
                 GeneralForm(m.ultimate);
        // Load cells follow the design's methods; a missing required tip depth leaves its cell
        // empty.
        for (std::size_t k = 0; k < d->designAtTip.size() && withLoad; ++k) {
            const std::optional<float> required =
                k < d->requiredTipDepth.size() ? d->requiredTipDepth[k] : std::nullopt;
            t += "," + GeneralForm(d->designAtTip[k]) + "," + (d->passes[k] ? "pass" : "fail") + "," +
                 (required ? GeneralForm(*required) : std::string());
        }
        // Methods beyond those with design values get three empty load cells each, keeping the
        // columns aligned with the heading.
        for (std::size_t k = d->designAtTip.size(); k < methods.size() && withLoad; ++k)
            t += ",,,";
    } else {
        // One comma per method cell leaves the tip depth and every method cell empty: two methods
        // with a load give 12 commas.
        t += std::string(capacityCells + loadCells, ',');
    }
    t += "\r\n";
    return t;
}

std::string SiteCsvStatistics(const SiteResult& r, const CorrelationFactors& factors, bool withLoad,
                              const MethodTable& methods)
{
    const std::size_t loadCells = withLoad ? methods.size() * 3 : 0;
    std::string t;
    // The statistics of the capacities at each sounding's pile tip.
    const char* names[] = {"n", "mean", "minimum", "standard deviation", "xi3", "xi4", "characteristic"};
    for (int line = 0; line < 7; ++line) {
        // Puts the statistic's name in the Name column and "site" in Status, leaving Message and
        // TipDepth empty, so the values sit under the capacity columns.
        t += std::string(names[line]) + ",,,,,site,,";
        for (std::size_t m = 0; m < methods.size(); ++m) {
            for (std::size_t q = 0; q < 3; ++q) {
                t += ",";
                // Methods beyond those with tip statistics get an empty cell.
                if (m >= r.tip.size())
                    continue;
                const auto c = CharacteristicValue(r.tip[m][q], factors);
                // Without a characteristic value the n line shows 0 and every other line stays
                // empty.
                if (!c) {
                    if (line == 0)
                        t += "0";
                    continue;
                }
                switch (line) {
                case 0:
                    t += IntegerText(c->n);
                    break;
                case 1:
                    t += Number(c->mean);
                    break;
                case 2:
                    t += Number(c->minimum);
                    break;
                case 3:
                    t += c->standardDeviation ? Number(*c->standardDeviation) : std::string();
                    break;
                case 4:
                    t += Number(c->xi3);
                    break;
                case 5:
                    t += Number(c->xi4);
                    break;
                default:
                    t += Number(c->value);
                    break;
                }
            }
        }
        // Load columns carry no statistics and are left empty.
        t += std::string(loadCells, ',') + "\r\n";
    }
    return t;
}

std::string SiteCsvText(const SiteResult& r, const CorrelationFactors& factors, bool withLoad,
                        const MethodTable& methods)
{
    std::string t = SiteCsvHeading(withLoad, methods);
    for (const SiteRow& row : r.rows)
        t += SiteCsvRow(row, withLoad, methods);
    // Heading, one line per row in list order, then the seven statistics lines.
    return t + SiteCsvStatistics(r, factors, withLoad, methods);
}

std::vector<ProfileLine> ProfileLines(const std::vector<ProfileGroup>& profile,
                                      const CorrelationFactors& factors, std::size_t methods)
{
    std::vector<ProfileLine> lines;
    if (profile.empty())
        return lines;

    // The rows are the step depths of the finest step table among the
    // soundings; a sounding of a coarser table counts at the depths its steps
    // cover (the step whose interval holds the depth).
    float fine = profile.front().stepSize;
    double reach = 0;
    for (const ProfileGroup& g : profile) {
        fine = std::min(fine, g.stepSize);
        reach = std::max(reach, static_cast<double>(g.stepSize) * static_cast<double>(g.steps.size()));
    }
    if (!(fine > 0))
        return lines;
    // Depths are step mid-points accumulated in float, so with fine 0.5 the lines fall at 0.25,
    // 0.75, 1.25 and so on.
    float depth = fine / 2; // the step table's own sequence of depths
    for (std::size_t k = 1; depth < reach; ++k, depth = depth + fine) {
        std::vector<SampleStats> at(methods);
        for (const ProfileGroup& g : profile) {
            // The finest group uses k directly, so no floor on a float depth can misplace it. A
            // coarser group takes the step holding the depth: with step 1.0, depth 0.75 gives slot
            // 1 and depth 1.25 gives slot 2.
            const std::size_t i = g.stepSize == fine
                                      ? k
                                      : static_cast<std::size_t>(std::floor(
                                            static_cast<double>(depth) / static_cast<double>(g.stepSize))) +
                                            1;
            if (i < g.steps.size())
                for (std::size_t m = 0; m < methods && m < g.steps[i].size(); ++m)
                    at[m].Merge(g.steps[i][m]);
        }
        // A depth where no group has values makes no line.
        if (std::none_of(at.begin(), at.end(), [](const SampleStats& s) { return s.Count() > 0; }))
            continue;
        ProfileLine line;
        line.depth = depth;
        for (const SampleStats& s : at)
            line.methods.push_back(CharacteristicValue(s, factors));
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string SiteProfileText(const SiteResult& r, const CorrelationFactors& factors,
                            const MethodTable& methods)
{
    std::string t = "Depth";
    // Seven columns per method, in the same order as the statistics lines of the summary.
    for (const MethodEntry& m : methods)
        t += "," + m.key + "N," + m.key + "Mean," + m.key + "Minimum," + m.key + "StdDev," + m.key + "Xi3," +
             m.key + "Xi4," + m.key + "Characteristic";
    t += "\r\n";
    for (const ProfileLine& line : ProfileLines(r.profile, factors, methods.size())) {
        t += GeneralForm(line.depth);
        for (const std::optional<Characteristic>& c : line.methods) {
            if (!c) {
                // A method without a characteristic shows n as 0 and six empty cells.
                t += ",0,,,,,,";
                continue;
            }
            t += "," + IntegerText(c->n) + "," + Number(c->mean) + "," + Number(c->minimum) + "," +
                 (c->standardDeviation ? Number(*c->standardDeviation) : std::string()) + "," +
                 Number(c->xi3) + "," + Number(c->xi4) + "," + Number(c->value);
        }
        t += "\r\n";
    }
    return t;
}

std::string ProgressText(int done, int total, double seconds)
{
    std::string t = "site: " + IntegerText(done) + "/" + IntegerText(total) + " soundings";
    // Rate and time left appear only once time has passed and soundings are done: 30 of 90 done in
    // 12 seconds gives 2.5 per second and 60 / 2.5 = 24 seconds, shown as "0:24 left".
    if (seconds > 0 && done > 0) {
        const double rate = done / seconds;
        t += ", " + FixedForm(rate, 1) + " per second";
        const long long left = std::llround((total - done) / rate);
        t += ", " + IntegerText(left / 60) + ":" + (left % 60 < 10 ? "0" : "") + IntegerText(left % 60) +
             " left";
    }
    return t;
}

namespace {

// Each completed sounding's calculation report beside its output file, then the
// site's. The reports are made one after the other here rather than on the
// workers: the module that draws them keeps one application for the process.
bool WriteSiteReports(const Options& o, const SiteResult& site, const CorrelationFactors& factors)
{
    bool written = true;
    const PdfChoice choice = PdfChoiceOf(o);
    std::string locations;
    for (const SiteRow& row : site.rows) {
        // Only ok rows get a calculation report or a line in the locations list.
        if (!row.ok)
            continue;
        const Options single = SoundingOptions(o, row.sounding);
        // The case is built again from the sounding's options, since the rows hold only its
        // results; a sounding refused now is skipped without a message.
        const OptionsCase c = CaseFromOptions(single, true);
        if (c.refusal)
            continue;
        const ProjectInformation& i = c.designCase.information;
        // One "name,latitude,longitude" line per reported sounding, LF-ended.
        locations +=
            CsvCell(row.sounding.name) + "," + CsvCell(i.latitude) + "," + CsvCell(i.longitude) + "\n";
        // The report sits beside the output file: "out/b.dat" gives "out/b.pdf".
        const std::string pdf = fs::path(*single.output).replace_extension(".pdf").string();
        // A failed report is printed and the loop goes on, so the other reports are still written.
        if (const auto failed = WritePdfReport(c.designCase, choice, pdf)) {
            std::fputs((*failed + "\n").c_str(), stderr);
            written = false;
        }
    }
    // With no title and no project number, the title is "Site" followed by the output folder's
    // name; with a title but no number, "-" stands for the number.
    const std::string title =
        o.title.empty() && o.projectNumber.empty()
            ? "Site " + fs::path(*o.siteRun.outputDir).filename().string()
            : "Project " + (o.projectNumber.empty() ? std::string("-") : o.projectNumber) + "  " + o.title;
    // The site report gets the summary and profile texts made again with the same factors as the
    // files.
    if (const auto failed = WriteSitePdfReport(title, SiteCsvText(site, factors, o.designLoad.has_value()),
                                               SiteProfileText(site, factors), locations, choice, *o.pdf)) {
        std::fputs((*failed + "\n").c_str(), stderr);
        written = false;
    }
    return written;
}

} // namespace

int SiteCommand(const Options& o)
{
    std::string error;
    const auto soundings = ListSiteSoundings(o, error);
    if (!soundings) {
        std::fputs(
            ("quarvex-batch: " + error + "\nTry 'quarvex-batch --help' for more information.\n").c_str(),
            stderr);
        // A sounding list that cannot be made counts as a usage error.
        return kExitUsage;
    }
    const std::string dir = *o.siteRun.outputDir;
    std::error_code ec;
    // A failure to create the folder is not reported here; the is_directory check below catches
    // it.
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        std::fputs(("Could not create the output folder: " + dir + "\n").c_str(), stderr);
        return kExitRefused;
    }

    const std::string csvPath = (fs::path(dir) / kSiteCsvName).string();
    const std::string profilePath = (fs::path(dir) / kSiteProfileName).string();
    // Summary only: no output files or reports are written, so only the two summaries are checked,
    // by scanning.
    if (o.siteRun.summaryOnly) {
        if (const auto clash = SummaryClashScanning({csvPath, profilePath}, *soundings)) {
            std::fputs((*clash + "\n").c_str(), stderr);
            return kExitRefused;
        }
    } else {
        // Refused before any sounding is run: the summaries are written last.
        const auto inputs = DataFileIdentities(*soundings);
        for (const std::string& path : {csvPath, profilePath}) {
            if (const auto clash = SummaryClash(path, *soundings, inputs)) {
                std::fputs((*clash + "\n").c_str(), stderr);
                return kExitRefused;
            }
        }
        if (o.pdf) {
            if (const auto clash = SummaryClash(*o.pdf, *soundings, inputs)) {
                std::fputs((*clash + "\n").c_str(), stderr);
                return kExitRefused;
            }
            // The site report must not take the place of a file the run writes.
            bool taken = SameFile(*o.pdf, csvPath) || SameFile(*o.pdf, profilePath);
            for (std::size_t k = 0; k < soundings->size(); ++k) {
                const fs::path output = fs::path(dir) / (OutputStem((*soundings)[k]) + ".dat");
                taken = taken || SameFile(*o.pdf, output.string()) ||
                        SameFile(*o.pdf, fs::path(output).replace_extension(".pdf").string());
            }
            if (taken) {
                std::fputs(
                    ("The site report would replace a file the site run writes: " + *o.pdf + "\n").c_str(),
                    stderr);
                return kExitRefused;
            }
        }
    }

    int jobs = o.siteRun.jobs;
    // Zero or a negative value means one job per hardware thread, and at least one when the count
    // is unknown.
    if (jobs < 1)
        jobs = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));

    // The progress line shows once a run has lasted a second; on a terminal
    // it is rewritten in place, elsewhere a line is added every ten seconds.
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    const auto start = std::chrono::steady_clock::now();
    double lastShown = 0;
    bool shown = false;
    const int total = static_cast<int>(soundings->size());
    const auto progress = [&](int done) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Nothing shows in the first second; after that a terminal is updated at most every
        // quarter second, and other outputs every ten seconds.
        if (seconds < 1 || (!terminal && seconds - lastShown < 10) ||
            (terminal && seconds - lastShown < 0.25))
            return;
        lastShown = seconds;
        shown = true;
        const std::string line = ProgressText(done, total, seconds);
        std::fputs(terminal ? ("\r" + line + "\x1b[K").c_str() : (line + "\n").c_str(), stderr);
    };
    std::function<void(int)> report;
    // Quiet leaves report empty, so ProgressReporter says nothing.
    if (!o.siteRun.quiet)
        report = progress;
    // Ends the rewritten terminal line with the final count and a line break, only when a progress
    // line was shown.
    const auto endProgress = [&] {
        if (shown && terminal) {
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::fputs(("\r" + ProgressText(total, total, seconds) + "\x1b[K\n").c_str(), stderr);
        }
    };
    const CorrelationFactors factors = SiteFactors(o);
    const bool withLoad = o.designLoad.has_value();
    // The failed count is total minus designed, so it includes refused and cancelled soundings.
    const auto finalLines = [&](int status, long long designed) {
        std::string out = "Site: " + IntegerText(total) + " soundings, " + IntegerText(designed) +
                          " designed, " + IntegerText(total - designed) + " failed\n";
        if (status == kExitOk)
            out += "The site summary was written to file: " + csvPath +
                   "\nThe depth profile was written to file: " + profilePath + "\n";
        return out;
    };

    if (o.siteRun.summaryOnly) {
        // The rows go to site.csv as they are folded and are then dropped.
        StreamedFile csv(csvPath);
        if (!csv.Opened()) {
            std::fputs(("Could not write to file: " + csvPath + "\n").c_str(), stderr);
            return kExitRefused;
        }
        // Called with one argument, so the header's default method table applies here.
        csv.Add(SiteCsvHeading(withLoad));
        long long designed = 0;
        const SiteResult site = RunSiteSummaryOnly(
            o, *soundings, jobs,
            [&](const SiteRow& row) {
                // Counts ok rows, including those with no step in the analysis range.
                designed += row.ok ? 1 : 0;
                csv.Add(SiteCsvRow(row, withLoad));
            },
            report);
        endProgress();
        // The statistics go last, after all rows have been folded.
        csv.Add(SiteCsvStatistics(site, factors, withLoad));
        int status = kExitOk;
        if (!csv.Finish()) {
            std::fputs(("Could not write to file: " + csvPath + "\n").c_str(), stderr);
            status = kExitRefused;
        }
        // The profile is still written when the summary failed; either failure makes the status
        // refused.
        if (!WriteFileReplacing(profilePath, SiteProfileText(site, factors))) {
            std::fputs(("Could not write to file: " + profilePath + "\n").c_str(), stderr);
            status = kExitRefused;
        }
        std::fputs(finalLines(status, designed).c_str(), stdout);
        return status;
    }

    // The full run keeps every row in memory until the summaries are written.
    const SiteResult site = RunSite(o, *soundings, jobs, report);
    endProgress();

    int status = kExitOk;
    if (!WriteFileReplacing(csvPath, SiteCsvText(site, factors, withLoad))) {
        std::fputs(("Could not write to file: " + csvPath + "\n").c_str(), stderr);
        status = kExitRefused;
    }
    if (!WriteFileReplacing(profilePath, SiteProfileText(site, factors))) {
        std::fputs(("Could not write to file: " + profilePath + "\n").c_str(), stderr);
        status = kExitRefused;
    }
    // Reports are written only after both summaries, and a failed report makes the status refused.
    if (o.pdf && !WriteSiteReports(o, site, factors))
        status = kExitRefused;
    const auto ok = std::count_if(site.rows.begin(), site.rows.end(), [](const SiteRow& r) { return r.ok; });
    std::string out = finalLines(status, ok);
    if (status == kExitOk && o.pdf)
        out += "The calculation reports were written beside the output files, and the site report to file: " +
               *o.pdf + "\n";
    std::fputs(out.c_str(), stdout);
    return status;
}

} // namespace quarvex::batch
