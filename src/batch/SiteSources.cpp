/*
 * Turns the paths given for a site into rows of sounding facts, and turns a site's design inputs
 * into batch-command options. ListSiteSources expands folders and proposes title lines for plain
 * files from their opening bytes. It reads each file through ReadSiteSource and gives each
 * sounding of a multi-sounding file its own row. ReadSiteSource reads one file with the units and
 * title lines its SiteSounding carries, then copies the facts through TakeFacts and PlaceOf.
 * SiteDesignArgs writes the design inputs as command arguments, and SiteRunOptions parses them
 * behind a fixed site prefix.
 */
#include "batch/SiteSources.h"

#include "design/DesignBasis.h"
#include "input/formats/Readers.h"
#include "project/NumberText.h"
#include "project/Project.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace quarvex::batch {

namespace fs = std::filesystem;

namespace {

// Whether a line holds at least three numbers, split by blanks, commas, tabs
// or semicolons: a data line of a plain file.
bool DataLine(std::string_view line)
{
    // Any token that does not parse as a number ends the test at once, so a header such as "Depth
    // qc fs" fails on its first word. "0.02, 1.5;0.01" holds three numbers and passes, and a blank
    // line holds none and fails.
    int numbers = 0;
    std::size_t k = 0;
    while (k < line.size()) {
        // A run of separators counts as one, so "1,,2" gives two numbers and leading or trailing
        // separators add nothing.
        const std::size_t start = line.find_first_not_of(" \t,;\r", k);
        if (start == std::string_view::npos)
            break;
        std::size_t end = line.find_first_of(" \t,;\r", start);
        if (end == std::string_view::npos)
            end = line.size();
        if (!ToDouble(line.substr(start, end - start)))
            return false;
        ++numbers;
        k = end;
    }
    return numbers >= 3;
}

// Latitude and longitude are tried first. When either is given but the two do not both convert,
// their reason stands and x and y are tried next; the outcome for x and y then replaces the text,
// the position or the reason.
SitePlace PlaceOf(const SoundingInfo& info)
{
    SitePlace place;
    if (!info.Latitude.empty() || !info.Longitude.empty()) {
        place.coordinates = info.Latitude + ", " + info.Longitude;
        const auto lat = DegreesFromText(info.Latitude, true);
        const auto lon = DegreesFromText(info.Longitude, false);
        if (lat && lon) {
            place.position = GeoPosition{*lat, *lon};
            return place;
        }
        place.reason = "latitude and longitude not understood";
    }
    // Keeps the latitude reason when that pair was given but not understood, rather than saying
    // the file gives no coordinates.
    if (info.X.empty() && info.Y.empty()) {
        if (place.reason.empty())
            place.reason = "the file gives no coordinates";
        return place;
    }
    // Replaces the latitude and longitude text, so the table shows the pair the position is
    // actually tried from.
    place.coordinates = info.X + ", " + info.Y + (info.XYSystem.empty() ? "" : " (" + info.XYSystem + ")");
    const auto x = ToDouble(info.X);
    const auto y = ToDouble(info.Y);
    if (!x || !y) {
        place.reason = "x and y must both be numbers";
        return place;
    }
    if (info.XYEpsg == 0) {
        place.reason = info.XYSystem.empty() ? "the file names no coordinate system"
                                             : "a coordinate system this program does not know";
        return place;
    }
    const Wgs84Outcome w = ToWgs84(info.XYEpsg, *x, *y);
    if (w.Position) {
        place.position = w.Position;
        // Clears a reason left over from latitude and longitude once x and y have given the
        // position.
        place.reason.clear();
    } else {
        place.reason = w.Reason;
    }
    return place;
}

// The sounding's own format text replaces the reader name that ReadSiteSource set. With no depths,
// readings is 0 and the first and last depths keep their 0 defaults.
void TakeFacts(const Sounding& s, SiteSource& source)
{
    source.format = s.Info.Format;
    source.readings = static_cast<long>(s.Depth.size());
    if (!s.Depth.empty()) {
        source.firstDepth = s.Depth.front();
        source.lastDepth = s.Depth.back();
    }
    source.depthUnit = s.UnitSystem == kUnitsEnglish ? "ft" : "m";
    source.groundLevelM = s.Info.GroundLevelM;
    source.place = PlaceOf(s.Info);
}

// A listing without units reads in English units, and one without title lines skips 10.
// ListSiteSources reads through here a second time, so both reads see the same options.
ReadOutcome ReadAsListed(const SiteSounding& s)
{
    ReadOptions options;
    options.UnitSystem = s.units.value_or(kUnitsEnglish);
    options.TitleLines = s.titleLines.value_or(10);
    return ReadSoundingFile(s.file, "auto", options);
}

std::string StemOfFile(const std::string& file)
{
    return fs::path(file).stem().string();
}

// Reads at most twice kSniffBytes bytes. A file that cannot be opened gives an empty text, and
// ProposedTitleLines then proposes nothing.
std::string OpeningText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text(kSniffBytes * 2, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return text;
}

} // namespace

// Lines are counted from 0, so the result is the number of lines before the first data line: two
// header lines followed by "0.0 1.2 0.03" give 2. A last line without a newline is still tested.
std::optional<int> ProposedTitleLines(std::string_view text)
{
    int line = 0;
    std::size_t start = 0;
    while (start < text.size() && line <= 15) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (DataLine(text.substr(start, end - start)))
            return line;
        ++line;
        start = end + 1;
    }
    return std::nullopt;
}

SiteSource ReadSiteSource(const SiteSounding& sounding)
{
    SiteSource source;
    source.sounding = sounding;
    const SoundingReader* reader = ChooseReaderForFile(sounding.file);
    source.plain = reader != nullptr && reader->Key() == "plain";
    source.format = reader != nullptr ? std::string(reader->Name()) : std::string();
    const ReadOutcome read = ReadAsListed(sounding);
    // A failed read leaves the row with only the file, the format, the plain flag and the problem,
    // with readings 0 and no place.
    if (!read.Ok()) {
        source.problem = read.Error;
        return source;
    }
    const Sounding* chosen = &read.Soundings.front();
    // With an id, the first sounding of that name is taken, and an id that matches no sounding
    // becomes a problem rather than a fallback to the first.
    if (sounding.soundingId) {
        const auto it = std::find_if(read.Soundings.begin(), read.Soundings.end(),
                                     [&](const Sounding& s) { return s.Info.Name == *sounding.soundingId; });
        if (it == read.Soundings.end()) {
            source.problem = "no sounding '" + *sounding.soundingId + "' in the file";
            return source;
        }
        chosen = &*it;
    }
    TakeFacts(*chosen, source);
    return source;
}

std::vector<SiteSource> ListSiteSources(const std::vector<std::string>& paths, int units, int titleLines)
{
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        std::error_code ec;
        // The error code makes a path that does not exist count as no directory, so it is kept as
        // given and its read reports the problem.
        if (!fs::is_directory(path, ec)) {
            files.push_back(path);
            continue;
        }
        std::vector<std::string> inFolder;
        for (const fs::directory_entry& e : fs::directory_iterator(path, ec)) {
            const std::string name = e.path().filename().string();
            // Dot files and anything that is not a regular file, subfolders included, are skipped,
            // so only the folder's first level is listed.
            if (!name.empty() && name[0] != '.' && e.is_regular_file(ec))
                inFolder.push_back(e.path().string());
        }
        // Sorted by full path string, so a folder's files come in byte order of their names, after
        // whatever was listed before them.
        std::sort(inFolder.begin(), inFolder.end());
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }

    std::vector<SiteSource> list;
    for (const std::string& file : files) {
        SiteSounding s;
        s.file = file;
        s.name = StemOfFile(file);
        const SoundingReader* reader = ChooseReaderForFile(file);
        if (reader != nullptr && reader->Key() == "plain") {
            s.units = units;
            s.titleLines = ProposedTitleLines(OpeningText(file)).value_or(titleLines);
        }
        SiteSource first = ReadSiteSource(s);
        // A failed read or a plain file gives one row at once. Only other formats are read again,
        // to see whether they hold several soundings.
        if (first.problem || first.plain) {
            list.push_back(std::move(first));
            continue;
        }
        // A file of several soundings: a row each, named as the file names them.
        const ReadOutcome read = ReadAsListed(s);
        if (read.Soundings.size() <= 1) {
            list.push_back(std::move(first));
            continue;
        }
        for (const Sounding& one : read.Soundings) {
            SiteSource source;
            source.sounding = s;
            // Each row keeps its sounding's name as its id, so ReadSiteSource later rereads that
            // same sounding. A sounding without a name is listed under the file's stem.
            source.sounding.soundingId = one.Info.Name;
            source.sounding.name = one.Info.Name.empty() ? s.name : one.Info.Name;
            source.plain = false;
            TakeFacts(one, source);
            list.push_back(std::move(source));
        }
    }
    return list;
}

// Size always comes first, and most other options are written only when they differ from the
// command's assumption. A tip option of 1 writes no --tip-option; an option of 3 also writes
// --tip-value.
std::vector<std::string> SiteDesignArgs(const SiteDesignInputs& in)
{
    std::vector<std::string> args = {"--size", in.size};
    if (in.shape == 1) {
        args.push_back("--shape");
        args.push_back("round");
    }
    for (const auto& [option, value] : {std::pair{"--top", &in.top}, std::pair{"--tip", &in.tip}})
        if (!value->empty()) {
            args.push_back(option);
            args.push_back(*value);
        }
    if (in.tipOption != 1) {
        args.push_back("--tip-option");
        args.push_back(IntegerText(in.tipOption));
    }
    if (in.tipOption == 3) {
        args.push_back("--tip-value");
        args.push_back(in.tipValue);
    }
    // Written only when the load text is non-empty. The factors are joined by commas, so "0.5" and
    // "0.6" become "0.5,0.6", and they go to --phi under lrfd and to --fs otherwise.
    if (in.designLoad && !in.designLoad->load.empty()) {
        const DesignLoadTexts& d = *in.designLoad;
        const bool lrfd = d.basis == Basis::Factored;
        args.insert(args.end(), {"--load", d.load, "--basis", lrfd ? "lrfd" : "asd"});
        std::string factors;
        for (const std::string& f : d.factors)
            factors += (factors.empty() ? "" : ",") + f;
        if (!factors.empty())
            args.insert(args.end(), {lrfd ? "--phi" : "--fs", factors});
        // The load factor is written only under the factored basis.
        if (lrfd && !d.loadFactor.empty())
            args.insert(args.end(), {"--gamma", d.loadFactor});
    }
    if (in.stiffStructure)
        args.push_back("--stiff-structure");
    return args;
}

std::optional<Options> SiteRunOptions(const SiteDesignInputs& inputs, std::string& error)
{
    // The soundings are the window's; a placeholder stands for them here, and
    // no output folder is written to.
    std::vector<std::string> args = {"site", "soundings", "--output-dir", "."};
    const std::vector<std::string> design = SiteDesignArgs(inputs);
    args.insert(args.end(), design.begin(), design.end());
    auto o = ParseOptions(args, error);
    // Clearing removes the placeholder "soundings" that the parser took as the site's input.
    if (o)
        o->siteRun.inputs.clear();
    return o;
}

} // namespace quarvex::batch
