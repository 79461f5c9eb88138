#include "batch/BatchOptions.h"

#include "pipeline/ProjectFile.h"
#include "screenlogic/DesignView.h"

#include "project/NumberText.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <map>

namespace quarvex::batch {

namespace {

bool ParseWhole(const std::string& s, int lo, int hi, int& out)
{
    if (s.empty() || s.size() > 6)
        return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi)
        return false;
    out = v;
    return true;
}

std::vector<std::string> SplitCommas(const std::string& s)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : s) {
        if (c == ',') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// A line break typed in the comments box is CR LF; a bare LF from the shell is one.
std::string CrLfLines(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r'))
            out += '\r';
        out += s[i];
    }
    return out;
}

// --xi3 and --xi4: one factor, or the seven columns of the table.
bool ParseFactors(const std::string& name, const std::string& v, std::vector<double>& out, std::string& error)
{
    std::vector<double> factors;
    for (const std::string& part : SplitCommas(v)) {
        const auto f = ToDouble(part);
        if (!f || *f < 1 || *f > 10) {
            factors.clear();
            break;
        }
        factors.push_back(*f);
    }
    if (factors.size() != 1 && factors.size() != 7) {
        error =
            name + " must be one factor or seven (n = 1,2,3,4,5,7,10+), each from 1 to 10, not '" + v + "'";
        return false;
    }
    out = factors;
    return true;
}

// A table interval with its unit ("1m", "0.5 m", "2ft"), in ft.
std::optional<double> ParseIntervalLength(const std::string& text)
{
    std::string_view t = TrimSpaces(text);
    double factor = 0;
    if (t.size() > 2 && t.substr(t.size() - 2) == "ft") {
        factor = 1;
        t.remove_suffix(2);
    } else if (t.size() > 1 && t.back() == 'm') {
        factor = 3.2808399;
        t.remove_suffix(1);
    } else {
        return std::nullopt;
    }
    const auto v = ToDouble(TrimSpaces(t));
    // Finer than the step table's step would list every step more than once.
    if (!v || *v * factor < 0.3 || *v * factor > 1000)
        return std::nullopt;
    return *v * factor;
}

// --help's columns: options from the third, their descriptions from the 31st,
// no line longer than 78 characters.
constexpr std::size_t kHelpColumn = 30;
constexpr std::size_t kHelpWidth = 78;

// `text` in lines of at most kHelpWidth, the first after `first`, the others
// indented by `indent`.
std::string Wrapped(const std::string& text, const std::string& first, std::size_t indent)
{
    std::string out = first;
    std::size_t lineStart = 0;
    bool lineEmpty = true;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        if (lineEmpty) {
            out += word;
            lineEmpty = false;
        } else if (out.size() - lineStart + 1 + word.size() <= kHelpWidth) {
            out += " " + word;
        } else {
            out += "\n";
            lineStart = out.size();
            out += std::string(indent, ' ') + word;
        }
        start = end + 1;
    }
    return out;
}

// One option of --help: its name and value, then the description beside it,
// or below it when the name leaves no room.
std::string OptionText(const std::string& option, const std::string& description)
{
    std::string head = "  " + option;
    if (head.size() + 2 <= kHelpColumn) {
        head.resize(kHelpColumn, ' ');
        return Wrapped(description, head, kHelpColumn) + "\n";
    }
    return head + "\n" + Wrapped(description, std::string(kHelpColumn, ' '), kHelpColumn) + "\n";
}

// "a, b and c" (or with " or ").
std::string JoinedWith(const std::vector<std::string>& items, const std::string& last)
{
    std::string out;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0)
            out += k + 1 == items.size() ? last : ", ";
        out += items[k];
    }
    return out;
}

// A number of the piezocone inputs; its range is the design case's check.
bool ParseCptuNumber(const char* option, const std::string& v, std::optional<Single>& into,
                     std::string& error)
{
    const auto number = ToSingle(v);
    if (!number || !std::isfinite(*number)) {
        error = std::string(option) + " must be a number, not '" + v + "'";
        return false;
    }
    into = *number;
    return true;
}

// A count as --help words it: "twelve" (digits from 21).
std::string CountWord(std::size_t n)
{
    static const char* const words[] = {"no",       "one",      "two",      "three",   "four",    "five",
                                        "six",      "seven",    "eight",    "nine",    "ten",     "eleven",
                                        "twelve",   "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
                                        "eighteen", "nineteen", "twenty"};
    return n < std::size(words) ? words[n] : IntegerText(static_cast<long long>(n));
}

// Options that only a site run takes, and the single run's files that a site
// run names itself.
const std::set<std::string>& SiteOnlyOptions()
{
    static const std::set<std::string> names = {
        "--output-dir", "--manifest", "--jobs",         "--quiet",
        "--xi3",        "--xi4",      "--summary-only", "--stiff-structure"};
    return names;
}
const std::set<std::string>& SingleOnlyOptions()
{
    static const std::set<std::string> names = {"--output",     "--csv",          "--report",  "--trace",
                                                "--trace-file", "--save-project", "--cptu-csv"};
    // --pdf is taken by both: a site run names its summary with it.
    return names;
}

} // namespace

std::optional<int> UnitsCode(const std::string& name)
{
    if (name == "ft-tsf")
        return 1;
    if (name == "m-MPa")
        return 2;
    if (name == "m-mV")
        return 0;
    return std::nullopt;
}

std::optional<int> TitleLinesCount(const std::string& text)
{
    int n = 0;
    if (!ParseWhole(text, 0, 15, n))
        return std::nullopt;
    return n;
}

std::vector<MethodId> DesignMethodIds()
{
    return DesignMethodIdsOf(DefaultMethods());
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error,
                                    const MethodTable& methods, ReaderTable readers)
{
    Options o;
    BatchDesignLoadOptions designLoad;
    using Setter = std::function<bool(const std::string&)>;
    auto text = [](std::string& field) -> Setter {
        return [&field](const std::string& v) {
            field = v;
            return true;
        };
    };
    auto optText = [](std::optional<std::string>& field) -> Setter {
        return [&field](const std::string& v) {
            field = v;
            return true;
        };
    };

    const std::map<std::string, Setter> valued = {
        {"--format",
         [&](const std::string& v) {
             if (v != "auto" && FindReader(v, readers) == nullptr) {
                 std::vector<std::string> keys{"auto"};
                 for (const SoundingReader* r : readers)
                     keys.emplace_back(r->Key());
                 error = "--format must be " + JoinedWith(keys, " or ") + ", not '" + v + "'";
                 return false;
             }
             o.format = v == "auto" ? v : std::string(FindReader(v, readers)->Key());
             return true;
         }},
        {"--sounding", optText(o.sounding)},
        {"--units",
         [&](const std::string& v) {
             const auto code = UnitsCode(v);
             if (!code) {
                 error = "--units must be ft-tsf, m-MPa or m-mV, not '" + v + "'";
                 return false;
             }
             o.units = *code;
             return true;
         }},
        {"--title-lines",
         [&](const std::string& v) {
             if (!ParseWhole(v, 0, 15, o.titleLines)) {
                 error = "--title-lines must be a whole number from 0 to 15, not '" + v + "'";
                 return false;
             }
             return true;
         }},
        {"--tip-factor", optText(o.tipFactor)},
        {"--sleeve-factor", optText(o.sleeveFactor)},
        {"--project-number", text(o.projectNumber)},
        {"--company", text(o.company)},
        {"--title", text(o.title)},
        {"--station", text(o.station)},
        {"--offset", text(o.offset)},
        {"--elevation", optText(o.elevation)},
        {"--struct-no", text(o.structNo)},
        {"--latitude", text(o.latitude)},
        {"--longitude", text(o.longitude)},
        {"--date", text(o.date)},
        {"--cpt-no", text(o.cptNo)},
        {"--comments",
         [&](const std::string& v) {
             o.comments = CrLfLines(v);
             return true;
         }},
        {"--shape",
         [&](const std::string& v) {
             if (v == "square")
                 o.shape = 0;
             else if (v == "round")
                 o.shape = 1;
             else {
                 error = "--shape must be square or round, not '" + v + "'";
                 return false;
             }
             return true;
         }},
        {"--size", optText(o.size)},
        {"--top", optText(o.top)},
        {"--tip", optText(o.tip)},
        {"--layers",
         [&](const std::string& v) {
             o.layerBottoms.clear();
             if (v == "auto") {
                 o.manualLayers = false;
                 return true;
             }
             if (v == "manual") {
                 o.manualLayers = true;
                 return true;
             }
             if (v.rfind("manual:", 0) == 0 && v.size() > 7) {
                 o.manualLayers = true;
                 o.layerBottoms = SplitCommas(v.substr(7));
                 if (o.layerBottoms.size() + 1 > 12) {
                     error = "--layers: at most 12 layers (11 bottoms) can be entered";
                     return false;
                 }
                 return true;
             }
             error = "--layers must be auto, manual or manual:B1,B2,..., not '" + v + "'";
             return false;
         }},
        {"--tip-option",
         [&](const std::string& v) {
             if (!ParseWhole(v, 1, 3, o.tipOption)) {
                 error = "--tip-option must be 1, 2 or 3, not '" + v + "'";
                 return false;
             }
             return true;
         }},
        {"--tip-value", optText(o.tipValue)},
        {"--output", optText(o.output)},
        {"--csv", optText(o.csv)},
        {"--save-project", optText(o.saveProject)},
        {"--load", optText(designLoad.load)},
        {"--basis", optText(designLoad.basis)},
        {"--fs", optText(designLoad.fs)},
        {"--phi", optText(designLoad.phi)},
        {"--gamma", optText(designLoad.gamma)},
        {"--report", optText(o.report)},
        {"--trace",
         [&](const std::string& v) {
             const auto depth = ToDouble(v);
             if (v != "all" && (!depth || *depth < 0)) {
                 error = "--trace must be a depth in ft (0 or more) or all, not '" + v + "'";
                 return false;
             }
             o.traceDepths.push_back(v);
             return true;
         }},
        {"--trace-file", optText(o.traceFile)},
        {"--pdf", optText(o.pdf)},
        {"--cptu-csv", optText(o.cptuCsv)},
        {"--water-depth",
         [&](const std::string& v) { return ParseCptuNumber("--water-depth", v, o.waterDepth, error); }},
        {"--area-ratio",
         [&](const std::string& v) { return ParseCptuNumber("--area-ratio", v, o.areaRatio, error); }},
        {"--unit-weight",
         [&](const std::string& v) { return ParseCptuNumber("--unit-weight", v, o.unitWeight, error); }},
        {"--unit-weight-layers",
         [&](const std::string& v) {
             o.unitWeightLayers.clear();
             for (const std::string& item : SplitCommas(v)) {
                 const std::size_t colon = item.find(':');
                 const auto bottom =
                     colon == std::string::npos ? std::nullopt : ToSingle(item.substr(0, colon));
                 const auto gamma =
                     colon == std::string::npos ? std::nullopt : ToSingle(item.substr(colon + 1));
                 if (!bottom || !gamma) {
                     error =
                         "--unit-weight-layers takes BOTTOM:KN_M3 pairs separated by commas, not '" + v + "'";
                     return false;
                 }
                 o.unitWeightLayers.push_back(UnitWeightLayer{*bottom, *gamma});
             }
             return true;
         }},
        {"--resistance",
         [&](const std::string& v) {
             if (v != "qc" && v != "qt") {
                 error = "--resistance must be qc or qt, not '" + v + "'";
                 return false;
             }
             o.correctedResistance = v == "qt";
             return true;
         }},
        {"--engineer", text(o.engineer)},
        {"--checker", text(o.checker)},
        {"--notes", text(o.notes)},
        {"--page",
         [&](const std::string& v) {
             if (v != "a4" && v != "letter") {
                 error = "--page must be a4 or letter, not '" + v + "'";
                 return false;
             }
             o.letter = v == "letter";
             return true;
         }},
        {"--interval",
         [&](const std::string& v) {
             const auto feet = ParseIntervalLength(v);
             if (!feet) {
                 error =
                     "--interval must be a length in m or ft from 0.3 ft, such as 1m or 2ft, not '" + v + "'";
                 return false;
             }
             o.intervalFt = *feet;
             return true;
         }},
        {"--pdf-time", text(o.pdfTime)},
        {"--output-dir", optText(o.siteRun.outputDir)},
        {"--manifest", optText(o.siteRun.manifest)},
        {"--jobs",
         [&](const std::string& v) {
             if (!ParseWhole(v, 1, 4096, o.siteRun.jobs)) {
                 error = "--jobs must be a whole number from 1 to 4096, not '" + v + "'";
                 return false;
             }
             return true;
         }},
        {"--xi3", [&](const std::string& v) { return ParseFactors("--xi3", v, o.siteRun.xi3, error); }},
        {"--xi4", [&](const std::string& v) { return ParseFactors("--xi4", v, o.siteRun.xi4, error); }},
    };
    // Options without a value.
    const std::map<std::string, std::function<void()>> flags = {
        {"--quiet", [&] { o.siteRun.quiet = true; }},
        {"--summary-only", [&] { o.siteRun.summaryOnly = true; }},
        {"--stiff-structure", [&] { o.siteRun.stiffStructure = true; }},
        {"--verify", [&] { o.verify = true; }},
    };

    // "site" first makes a site run; every other argument keeps its meaning.
    std::size_t firstArg = 0;
    if (!args.empty() && args[0] == "site") {
        o.site = true;
        firstArg = 1;
    }

    bool inputSeen = false;
    bool optionsEnded = false;
    for (std::size_t k = firstArg; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (!optionsEnded && (a == "--help" || a == "-h")) {
            o.help = true;
            continue;
        }
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && a.size() > 1 && a[0] == '-' && a != "-") {
            std::string name = a;
            std::optional<std::string> value;
            if (const auto eq = a.find('='); eq != std::string::npos && a.rfind("--", 0) == 0) {
                name = a.substr(0, eq);
                value = a.substr(eq + 1);
            }
            const auto flag = flags.find(name);
            const auto it = valued.find(name);
            if (it == valued.end() && flag == flags.end()) {
                error = "unknown option '" + name + "'";
                return std::nullopt;
            }
            if (!o.site && SiteOnlyOptions().count(name) != 0) {
                error = "'" + name + "' applies to site runs only (quarvex-batch site ...)";
                return std::nullopt;
            }
            if (o.site && SingleOnlyOptions().count(name) != 0) {
                error =
                    "'" + name + "' does not apply to site runs: each sounding's output goes to --output-dir";
                return std::nullopt;
            }
            if (flag != flags.end()) {
                if (value) {
                    error = "option '" + name + "' takes no value";
                    return std::nullopt;
                }
                flag->second();
                o.given.insert(name);
                continue;
            }
            if (!value) {
                if (k + 1 >= args.size()) {
                    error = "option '" + name + "' needs a value";
                    return std::nullopt;
                }
                value = args[++k];
            }
            if (!it->second(*value))
                return std::nullopt;
            o.given.insert(name);
            continue;
        }
        if (o.site) {
            o.siteRun.inputs.push_back(a);
            continue;
        }
        if (inputSeen) {
            error = "only one data file can be given ('" + o.input + "' and '" + a + "')";
            return std::nullopt;
        }
        o.input = a;
        inputSeen = true;
    }

    if (o.help)
        return o;
    if (o.verify) {
        // The report stands alone: a design option given with it would be ignored.
        if (o.site || inputSeen || o.given.size() != 1) {
            error = "--verify takes no data file and no other option";
            return std::nullopt;
        }
        return o;
    }
    for (const char* option : {"--engineer", "--checker", "--notes", "--page", "--interval", "--pdf-time"}) {
        if (o.given.count(option) != 0 && !o.pdf) {
            error = std::string(option) + " needs --pdf FILE";
            return std::nullopt;
        }
    }
    if (o.traceFile && o.traceDepths.empty()) {
        error = "--trace-file needs --trace DEPTH";
        return std::nullopt;
    }
    if (o.site) {
        if (!o.siteRun.outputDir || o.siteRun.outputDir->empty()) {
            error = "a site run needs --output-dir DIR";
            return std::nullopt;
        }
        if (o.siteRun.inputs.empty() && !o.siteRun.manifest) {
            error = "no soundings given: data files, folders or --manifest FILE";
            return std::nullopt;
        }
        if (o.siteRun.summaryOnly && o.pdf) {
            error = "--summary-only writes no reports: leave out --pdf";
            return std::nullopt;
        }
    } else if (!inputSeen) {
        error = "no data file given";
        return std::nullopt;
    }
    // A project holds its readings as read and its pile: it needs no size, and
    // the options that say how to read a data file have nothing to read.
    const bool project = !o.site && IsProjectFile(o.input);
    bool allProjects = o.site && !o.siteRun.manifest;
    for (const std::string& input : o.siteRun.inputs)
        allProjects = allProjects && IsProjectFile(input);
    if (project) {
        for (const char* option : {"--format", "--sounding", "--units", "--title-lines"}) {
            if (o.given.count(option) != 0) {
                error = std::string("'") + option + "' applies to data files; the project file '" + o.input +
                        "' holds its readings as read";
                return std::nullopt;
            }
        }
    }
    if (!o.size && !project && !allProjects) {
        error = "the pile size is required: --size INCHES";
        return std::nullopt;
    }
    // A site may mix units; the factors then apply to its millivolt soundings,
    // and a project's units are its own.
    if ((o.tipFactor || o.sleeveFactor) && o.units != 0 && !o.site && !project) {
        error = "--tip-factor and --sleeve-factor apply only with --units m-mV";
        return std::nullopt;
    }
    const auto loadTexts = BatchDesignLoadTexts(designLoad, DesignMethodIdsOf(methods), error);
    if (!loadTexts)
        return std::nullopt;
    if (designLoad.load)
        o.designLoad = *loadTexts;
    else if (o.report && !project) {
        error = "--report needs --load";
        return std::nullopt;
    }
    return o;
}

std::string HelpText(const MethodTable& methods, ReaderTable readers)
{
    std::vector<std::string> names;
    std::vector<std::string> shortNames;
    bool averaged = false;
    for (const MethodEntry& m : methods) {
        shortNames.push_back(m.captions.shortName);
        if (m.IsAverage())
            averaged = true;
        else
            names.push_back(m.name);
    }
    std::string factors;
    for (std::size_t k = 1; k <= methods.size(); ++k)
        factors += (k == 1 ? "F" : ",F") + IntegerText(static_cast<long long>(k));
    std::string shortList;
    for (const std::string& n : shortNames)
        shortList += (shortList.empty() ? "" : ",") + n;

    std::vector<std::string> recognised;
    std::string formats = "auto";
    for (const SoundingReader* r : OfferedReaders(readers))
        formats += "|" + std::string(r->Key());
    for (std::size_t k = 0; k + 1 < readers.size(); ++k)
        recognised.emplace_back(readers[k]->HelpName());
    std::string byContent = "default auto";
    if (!readers.empty())
        byContent += recognised.empty() ? ": " + std::string(readers.back()->Key())
                                        : ": " + JoinedWith(recognised, " or ") + " by its content, else " +
                                              std::string(readers.back()->Key());

    std::string t = R"(Usage: quarvex-batch INPUT [options]
       quarvex-batch PROJECT.qvx [options]
       quarvex-batch site [FILE|FOLDER...] [--manifest FILE] --output-dir DIR [options]
       quarvex-batch --verify

)";
    t +=
        Wrapped(
            "Designs a driven precast concrete pile from one CPT data file without the screens: reads the "
            "file, converts SI or millivolt readings to ft and tsf, cleans and classifies the readings, runs "
            "the " +
                JoinedWith(names, " and ") + (names.size() == 1 ? " method" : " methods") +
                (averaged ? " and their average" : "") +
                ", and writes the design output file, byte for byte as the desktop program does. Every "
                "option is a choice made on one of its screens; texts are taken as typed there.",
            "", 0) +
        "\n\n" +
        Wrapped("A project file (.qvx, or any file whose JSON names the format \"quarvex-project\") is "
                "designed as it was saved, from the readings and data file kept in it; the options given "
                "replace its saved inputs, and --size is then optional. The options of the data file "
                "(--format, --sounding, --units, --title-lines) do not apply to it.",
                "", 0) +
        "\n\nData file:\n";
    t += OptionText("--format " + formats, "the file's format (" + byContent + ")");
    t += R"(  --sounding ID               the sounding to design in a file of several
                              (without it such a file lists their IDs)
  --units ft-tsf|m-MPa|m-mV   plain files: units of the readings (default ft-tsf)
  --title-lines N             plain files: title lines at the top, 0..15 (default 10)
  --tip-factor F              m-mV only: MPa per mV of the tip (default 50)
  --sleeve-factor F           m-mV only: MPa per mV of the sleeve (default 0.5)

Project information (free text, all optional; given, each overrides what a
GEF, AGS4 or heading-row file carries):
  --project-number TEXT  --company TEXT  --title TEXT  --station TEXT
  --offset TEXT  --struct-no TEXT  --latitude TEXT  --longitude TEXT
  --date TEXT  --cpt-no TEXT
  --elevation FT              ground elevation; without it the file's ground
                              level in ft, or none is entered (-99999)
  --comments TEXT             default: the file's non-empty title lines (other
                              formats: a line naming format and sounding)

Pile:
  --shape square|round        (default square)
  --size INCHES               width (square) or diameter (round), required;
                              at most 120
  --top FT                    depth where the analysis starts (default: the
                              first step depth cut to 3 characters)
  --tip FT                    depth of the pile tip (default: the last step
                              depth cut to 6 characters)
  --layers auto|manual[:B1,B2,...]
                              automatic layers (default), or manual layers:
                              'manual' is one layer from the top to the tip;
                              'manual:B1,...,Bk' gives k+1 layers whose
                              interior bottoms are B1..Bk (at most 12 layers)
  --tip-option 1|2|3          how the tip resistance continues below the last
                              step when the tip is within four diameters of it:
                              1 mean of the last four diameters (default),
                              2 the last reading, 3 the value of --tip-value
  --tip-value TSF             tip resistance for option 3 (0 up to the largest
                              tail reading, rounded down)

Output:
  --output FILE               design output file (default Output.dat here)
)";
    t += OptionText("--csv FILE", "also write every step's depth, soil percentages and the " +
                                      CountWord(3 * methods.size()) + " capacity arrays as CSV");
    t += R"(  --save-project FILE         also write the project file (.qvx) of the run:
                              the design inputs, the data file's bytes and the
                              capacities at the tip; a site run writes none
  --trace DEPTH|all           also write the working of the step nearest to
                              DEPTH ft (repeatable; all: every step of the
                              analysis range) as CSV: depth, method, part,
                              name, value, unit; each method's rows end with
                              the step's end bearing, friction increment and
                              cumulative friction, the values of the results
  --trace-file FILE           the working goes to FILE (default: standard
                              output, after the summary)
  --verify                    run the built-in reference cases (published
                              factors and limits, hand calculations) and print
                              one line per case with its source; exit 1 when
                              any fails
  -h, --help                  this text

Design load (optional; without --load the run stops at the capacities):
  --load TONS                 design load Q on the pile (compression); adds per
                              method the required tip depth, the design
                              capacity at the tip, the utilisation and pass or
                              fail to standard output, and the design capacity
                              columns to --csv
  --basis asd|lrfd            asd: allowable capacity = ultimate / FS >= Q;
                              lrfd: phi x ultimate >= gamma x Q (default asd,
                              lrfd when --phi or --gamma is given)
)";
    t += OptionText("--fs F | " + factors, "asd: safety factor, one for every method or one each for " +
                                               shortList + " (default 2.5; at least 1)");
    t += OptionText("--phi F | " + factors,
                    "lrfd: resistance factor, in the same way (default 0.5; at most 1)");
    t += R"(  --gamma G                   lrfd: load factor (default 1)
  --report FILE               also write the design report (Markdown): inputs,
                              design basis and the result per method

Piezocone (CPTu):
  --cptu-csv FILE             also write per reading qc, u2, qt, fs, Rf, the
                              unit weight, sigma_v0, u0, sigma'_v0, Qtn, Fr,
                              Bq, n, Ic and the SBTn zone as CSV in SI (an
                              empty cell where a value is not defined)
  --water-depth M             groundwater depth below ground in m, negative
                              for water above it (default 0)
  --area-ratio A              the cone's net area ratio (default: the file's,
                              else 0.8)
  --unit-weight KN_M3         one unit weight for every reading instead of
                              Robertson and Cabal's correlation
  --unit-weight-layers B1:G1,B2:G2,...
                              unit weights per layer instead: G1 kN/m3 down to
                              B1 m, G2 down to B2, ...; the last holds below
  --resistance qc|qt          the cone resistance the methods take: qc as
                              measured (default) or qt, corrected for the pore
                              pressure u2; the output file then says so
Calculation report (PDF):
  --pdf FILE                  also write the calculation report: summary and
                              decision, input data, cone and soil graphs, pile
                              and analysis, capacity graph and tables, the
                              working at the pile tip, the verification and
                              the notes, every page numbered and dated; a site
                              run writes DIR/NAME.pdf per sounding and FILE as
                              the site summary
  --engineer TEXT             the engineer's name on the report
  --checker TEXT              the checker's name on the report
  --notes TEXT                the engineer's notes on the report
  --page a4|letter            the report's page size (default a4)
  --interval LENGTH           the capacity tables' depth interval, such as 1m
                              or 2ft (default 1m for readings in metres, 2ft
                              otherwise)
  --pdf-time TEXT             the date and time the report's footer names
                              (default: now, local time)
  A run that completes exits 0 whether or not the load is reached; the lines
  printed name the methods that fail.

Site runs (quarvex-batch site): the same pile over many soundings at once.
  FILE|FOLDER...              data files, or folders whose files (hidden ones
                              left out) are taken in name order
  --manifest FILE             a CSV with a heading row and the columns
                              file,units,title_lines and optionally
                              elevation,name,sounding (the one to design in
                              a file of several); an empty cell takes the
                              option's value; relative files are beside the
                              manifest
  --output-dir DIR            required: each sounding's output file goes to
                              DIR/NAME.dat (NAME: the data file's name without
                              its extension), the same bytes as a single run;
                              DIR/site.csv holds a row per sounding (a failure
                              is recorded there and writes no file) and the
                              characteristic capacities at the tips;
                              DIR/site-profile.csv those over depth
  --jobs N                    worker threads (default: one per core)
  --quiet                     no progress line on standard error
  --summary-only              write only DIR/site.csv and DIR/site-profile.csv
                              (the same bytes), no output file per sounding;
                              memory stays the same for any number of soundings
  --xi3 F | F1,...,F7         correlation factor on the mean, one for every
                              number of soundings or seven for n = 1, 2, 3, 4,
                              5, 7 and 10 or more (default: the recommended
                              values of EN 1997-1 Table A.10, 1.40 ... 1.25)
  --xi4 F | F1,...,F7         the same on the minimum (default 1.40 ... 1.08)
  --stiff-structure           the structure can carry load from weak piles to
                              strong ones: xi3 and xi4 divided by 1.1, never
                              below 1 (EN 1997-1 7.6.2.2(9))
  Characteristic value R_c,k = min(mean / xi3, minimum / xi4). The pile,
  design-load and project information options apply to every sounding; --units,
  --title-lines and --elevation unless its manifest row gives them; --output,
  --csv and --report do not apply. A site run that completes exits 0, whatever
  became of single soundings.

Standard output shows the capacities at the deepest listed step of the pile
and where the file went. Exit status: 0 success; 1 the file cannot be read,
a check refuses an input, or the output cannot be written (the message the
screen would show goes to standard error); 2 a usage error.
)";
    return t;
}

} // namespace quarvex::batch
