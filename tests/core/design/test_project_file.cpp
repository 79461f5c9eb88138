// Project files: a design kept as a file reopens to the same numbers (in this
// process, and in a new one through the batch command), and a damaged, newer
// or tampered file is refused or noted, naming what and where, without
// anything thrown or anything designed from it that the screens would refuse.
#include "BatchCommand.h"
#include "GoldenSetUps.h"
#include "TestFiles.h"

#include "batch/BatchOptions.h"
#include "batch/BatchRun.h"
#include "pipeline/Design.h"
#include "pipeline/ProjectFile.h"
#include "project/Sha256.h"
#include "results/CsvExport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <random>
#include <sstream>

using namespace quarvex;
using namespace quarvex::testing;
namespace fs = std::filesystem;

namespace {

using Json = nlohmann::ordered_json;

// "file set-up" -> "status=0 dat=... csv=... out=... err=..." as recorded.
batch::OptionsCase CaseOf(const std::vector<std::string>& args)
{
    std::string error;
    const auto o = batch::ParseOptions(args, error);
    EXPECT_TRUE(o.has_value()) << error;
    return batch::CaseFromOptions(o.value_or(batch::Options{}), true);
}

// The project a person saves after designing `c`.
ProjectFile ProjectOf(const DesignCase& c, const std::string& outputFile)
{
    ProjectFile f;
    f.designCase = c;
    std::string error;
    const auto data = EmbedDataFile(c.sounding.sourcePath, c.sounding.sourceSha256, error);
    EXPECT_TRUE(data.has_value()) << error;
    f.data = data.value_or(EmbeddedData{});
    const CaseOutcome outcome = Design(c, DesignWrites{outputFile});
    EXPECT_TRUE(outcome.Completed());
    f.summary = SummaryOf(c, outcome);
    return f;
}

// A small design with every kind of input: manual layers, a tip option with
// its value, a design load and correction factors.
ProjectFile SmallProject(const std::string& outputFile)
{
    const std::string sounding = std::string(QUARVEX_TEST_DATA_DIR) + "/design/sounding_ft_tsf.txt";
    batch::OptionsCase c =
        CaseOf({sounding, "--title-lines", "2", "--size", "14", "--layers", "manual:30", "--tip-option", "3",
                "--tip-value", "5", "--load", "60", "--fs", "2,2.5,3,2.5"});
    EXPECT_FALSE(c.refusal.has_value()) << c.refusal.value_or("");
    EXPECT_TRUE(c.designCase.tipOption.has_value());
    c.designCase.corrections =
        CorrectionChoice{kRangeCorrection, 1, 1, {{10, 20, 0.9F, 1.1F}, {30, 60, 1, 0.8F}}};
    ProjectFile f = ProjectOf(c.designCase, outputFile);
    f.view.screen = "design";
    f.view.shownMethods = {"Lcpc", "Avg"};
    f.view.depthAxisMode = -1;
    return f;
}

} // namespace

// Every golden set-up saved as a project and designed again, here and by the
// batch command in a new process, gives the recorded output file, CSV and
// standard output, and the saved summary.
TEST(ProjectFile, GoldenSetUpsReopenToTheRecordedBytes)
{
    const auto recorded = Recorded();
    TempFile dir("", "unused");
    const std::string dat = (dir.dir() / "g.dat").string();
    int reopened = 0;
    for (const GoldenSounding& s : Soundings()) {
        for (const GoldenSetUp& u : SetUps(s)) {
            const std::string name = fs::path(s.path).filename().string() + " " + u.name;
            SCOPED_TRACE(name);
            const auto run = recorded.find(name);
            ASSERT_NE(run, recorded.end());
            if (run->second.at("status") != "0")
                continue;
            std::vector<std::string> args = {s.path, "--title-lines", s.titleLines, "--units", s.units};
            args.insert(args.end(), u.args.begin(), u.args.end());
            batch::OptionsCase c = CaseOf(args);
            ASSERT_FALSE(c.refusal.has_value()) << *c.refusal;

            const std::string project = (dir.dir() / "g.qvx").string();
            const ProjectFile saved = ProjectOf(c.designCase, dat);
            ASSERT_EQ(SaveProjectFile(project, saved), std::nullopt);
            const ProjectFileRead back = LoadProjectFile(project);
            ASSERT_TRUE(back.file.has_value()) << back.error;
            EXPECT_TRUE(back.notes.empty()) << back.notes.front();
            EXPECT_TRUE(back.file->designCase == c.designCase);
            EXPECT_TRUE(back.file->data == saved.data);
            EXPECT_EQ(back.file->programVersion, ProgramVersion());
            EXPECT_EQ(ProjectFileText(*back.file), ReadBytes(project));

            fs::remove(dat);
            const CaseOutcome outcome = Design(back.file->designCase, DesignWrites{dat});
            ASSERT_TRUE(outcome.Completed());
            EXPECT_EQ(Fnv1a(ReadBytes(dat)), run->second.at("dat"));
            EXPECT_EQ(Fnv1a(CsvText(*outcome.project, DefaultMethods())), run->second.at("csv"));
            ASSERT_TRUE(back.file->summary.has_value());
            EXPECT_TRUE(SameSummary(*back.file->summary, SummaryOf(back.file->designCase, outcome)));

            // The batch command in a new process, from the project alone: the
            // data file it was read from is not needed.
            const fs::path moved = dir.dir() / "moved.qvx";
            fs::rename(project, moved);
            const CommandRun r =
                RunCommand(dir.dir(), {moved.filename().string(), "--output", "g.dat", "--csv", "g.csv"});
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(Fnv1a(ReadBytes(dir.dir() / "g.dat")), run->second.at("dat"));
            EXPECT_EQ(Fnv1a(ReadBytes(dir.dir() / "g.csv")), run->second.at("csv"));
            EXPECT_EQ(Fnv1a(r.out), run->second.at("out"));
            ++reopened;
        }
    }
    EXPECT_GT(reopened, 40);
}

// The batch command writes the project of a run and designs it again; the
// options given replace the saved inputs; a site run takes projects as
// soundings and writes no project.
TEST(ProjectFile, BatchSavesAndDesignsProjects)
{
    TempFile dir("", "unused");
    const GoldenSounding s = Soundings().front();
    const std::vector<std::string> read = {s.path, "--title-lines", s.titleLines, "--units", s.units};
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& more) {
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };

    const CommandRun saved = RunCommand(dir.dir(), with(read, {"--size", "14", "--load", "60", "--output",
                                                               "a.dat", "--save-project", "p.qvx"}));
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_NE(saved.out.find("The project was written to file: p.qvx\n"), std::string::npos);
    const CommandRun again = RunCommand(dir.dir(), {"p.qvx", "--output", "b.dat"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(ReadBytes(dir.dir() / "a.dat"), ReadBytes(dir.dir() / "b.dat"));
    EXPECT_EQ(again.out.substr(0, again.out.find("Data was exported")),
              saved.out.substr(0, saved.out.find("Data was exported")));

    // An option given replaces the saved input, exactly as on a data file.
    const CommandRun direct =
        RunCommand(dir.dir(), with(read, {"--size", "18", "--load", "60", "--output", "c.dat"}));
    const CommandRun over = RunCommand(dir.dir(), {"p.qvx", "--size", "18", "--output", "d.dat"});
    ASSERT_EQ(over.status, 0) << over.err;
    EXPECT_EQ(ReadBytes(dir.dir() / "c.dat"), ReadBytes(dir.dir() / "d.dat"));
    EXPECT_EQ(over.out.substr(0, over.out.find("Data was exported")),
              direct.out.substr(0, direct.out.find("Data was exported")));
    // And is checked as the screen checks it.
    const CommandRun refused = RunCommand(dir.dir(), {"p.qvx", "--size", "200", "--output", "e.dat"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("not be more than 120 inches"), std::string::npos);

    // Recognised by its content whatever its name; a project re-saved keeps
    // its data file's bytes.
    fs::copy_file(dir.dir() / "p.qvx", dir.dir() / "p.json");
    const CommandRun byContent =
        RunCommand(dir.dir(), {"p.json", "--output", "f.dat", "--save-project", "q.qvx"});
    ASSERT_EQ(byContent.status, 0) << byContent.err;
    EXPECT_EQ(ReadBytes(dir.dir() / "a.dat"), ReadBytes(dir.dir() / "f.dat"));
    EXPECT_EQ(ReadBytes(dir.dir() / "q.qvx"), ReadBytes(dir.dir() / "p.qvx"));

    // A saved summary the design no longer gives is said.
    std::string text = ReadBytes(dir.dir() / "p.qvx");
    const std::size_t at = text.find("\"ultimate\": ");
    ASSERT_NE(at, std::string::npos);
    text.insert(at + 12, "1");
    WriteWholeFile((dir.dir() / "changed.qvx").string(), text);
    const CommandRun changed = RunCommand(dir.dir(), {"changed.qvx", "--output", "g.dat"});
    EXPECT_EQ(changed.status, 0);
    EXPECT_NE(changed.err.find("Note: the capacities differ from those the project saved"),
              std::string::npos);

    // Usage errors: reading options on a project, a project over the data
    // file, a project from a site run.
    struct Usage {
        std::vector<std::string> args;
        std::string error;
    } usage[] = {
        {{"p.qvx", "--units", "m-MPa"}, "'--units' applies to data files"},
        {{"p.qvx", "--title-lines", "3"}, "'--title-lines' applies to data files"},
        {with(read, {"--size", "14", "--save-project", s.path}), "the project would replace the data file"},
        {{"p.qvx", "--output", "x.dat", "--save-project", "x.dat"}, "--save-project names the same file"},
        {{"site", "p.qvx", "--output-dir", "out", "--save-project", "s.qvx"},
         "'--save-project' does not apply to site runs"},
        {with(read, {"--save-project", "x.qvx"}), "the pile size is required"},
    };
    for (const Usage& u : usage) {
        const CommandRun r = RunCommand(dir.dir(), u.args);
        EXPECT_EQ(r.status, 2) << u.error;
        EXPECT_NE(r.err.find(u.error), std::string::npos) << r.err;
    }

    // A site of projects needs no --size: each holds its own pile.
    fs::create_directories(dir.dir() / "site");
    fs::copy_file(dir.dir() / "p.qvx", dir.dir() / "site" / "one.qvx");
    const CommandRun site = RunCommand(dir.dir(), {"site", "site/one.qvx", "--output-dir", "out", "--quiet"});
    ASSERT_EQ(site.status, 0) << site.err;
    EXPECT_EQ(ReadBytes(dir.dir() / "out" / "one.dat"), ReadBytes(dir.dir() / "a.dat"));
    EXPECT_NE(ReadBytes(dir.dir() / "out" / "site.csv").find("one,site/one.qvx,"), std::string::npos);
}

// Every member of a small project survives the file: the case, the data file's
// bytes, the view and the summary.
TEST(ProjectFile, EveryMemberReadsBack)
{
    TempFile dir("", "unused");
    const ProjectFile f = SmallProject((dir.dir() / "s.dat").string());
    const std::string text = ProjectFileText(f);
    EXPECT_EQ(
        text.rfind("{\n  \"format\": \"quarvex-project\",\n  \"schema\": 1,\n  \"program\": \"Quarvex ", 0),
        0U);
    const ProjectFileRead back = ReadProjectFileText(text);
    ASSERT_TRUE(back.file.has_value()) << back.error;
    EXPECT_TRUE(back.notes.empty());
    EXPECT_TRUE(back.file->designCase == f.designCase);
    EXPECT_TRUE(back.file->data == f.data);
    EXPECT_TRUE(back.file->view == f.view);
    ASSERT_TRUE(back.file->summary.has_value());
    EXPECT_TRUE(SameSummary(*back.file->summary, *f.summary));
    ASSERT_EQ(f.summary->methods.size(), DefaultMethods().size());
    EXPECT_TRUE(f.summary->methods.front().designCapacity.has_value());
    EXPECT_EQ(ProjectFileText(*back.file), text);

    // A file name that is not UTF-8 is kept as its bytes.
    ProjectFile latin = f;
    latin.data.name = "Sonde \xE9t\xE9.txt";
    const ProjectFileRead named = ReadProjectFileText(ProjectFileText(latin));
    ASSERT_TRUE(named.file.has_value()) << named.error;
    EXPECT_EQ(named.file->data.name, latin.data.name);
}

// A damaged project file gets a message naming what is wrong and where; the
// values are checked as the screens check them; nothing is thrown.
TEST(ProjectFile, DamagedFilesAreRefusedNamingWhere)
{
    TempFile dir("", "unused");
    const ProjectFile f = SmallProject((dir.dir() / "s.dat").string());
    const std::string good = ProjectFileText(f);
    const Json parsed = Json::parse(good);
    auto set = [&parsed](const std::string& pointer, const Json& value) {
        Json j = parsed;
        j[Json::json_pointer(pointer)] = value;
        return j.dump(2);
    };
    auto without = [&parsed](const std::string& parent, const std::string& member) {
        Json j = parsed;
        j[Json::json_pointer(parent)].erase(member);
        return j.dump(2);
    };
    const Json& c = parsed["case"];
    std::string deepInside = good;
    deepInside.replace(deepInside.find("\"screen\": \"design\""), 18,
                       "\"screen\": " + std::string(40, '[') + std::string(40, ']'));

    struct Damage {
        std::string what;
        std::string text;
        std::string error; // a fragment of the message
    } damages[] = {
        {"empty", "", "the text is not JSON"},
        {"truncated", good.substr(0, good.size() / 3), "the text is not JSON"},
        {"not JSON", "Depth qc fs\n1 2 3\n", "the text is not JSON"},
        {"not UTF-8", "{\"format\": \"quarvex-project\xFF\"}", "the text is not JSON"},
        {"a list", "[1, 2]", "/: expected an object"},
        {"a million brackets", std::string(1000000, '['), "/: nested deeper than a project file is"},
        {"nested inside", deepInside, "nested deeper"},
        {"another format", set("/format", "geo-project"),
         "/format: \"geo-project\" is not a Quarvex project"},
        {"no format", without("", "format"), "/format: is missing"},
        {"newer schema", set("/schema", 2),
         "written by a newer Quarvex (Quarvex " + std::string(ProgramVersion()) +
             ", project schema 2); this Quarvex " + ProgramVersion() + " reads project schema 1"},
        {"schema 0", set("/schema", 0), "/schema: project schema 0 does not exist"},
        {"no schema", without("", "schema"), "/schema: is missing"},
        {"schema as text", set("/schema", "1"), "/schema: expected a whole number"},
        {"no case", without("", "case"), "/case: is missing"},
        {"no readings", without("/case/sounding", "tip"), "/case/sounding/tip: is missing"},
        {"shape as number", set("/case/pile/shape", 4), "/case/pile/shape: expected a text"},
        {"readings of text", set("/case/sounding/depth/3", "1"), "/case/sounding/depth/3: expected a number"},
        {"overflowing reading", set("/case/sounding/tip/0", 1e300), "/case/sounding/tip/0: is beyond"},
        {"no readings at all",
         set("/case/sounding",
             [&] {
                 Json s = c["sounding"];
                 s["depth"] = s["tip"] = s["sleeve"] = Json::array();
                 return s;
             }()),
         "/case/sounding:"},
        {"size too large", set("/case/pile/sizeText", "200"),
         "/case/pile/sizeText: Pile diameter should not be"},
        {"size not a number", set("/case/pile/sizeText", "big"),
         "/case/pile/sizeText: Pile diameter should be a"},
        {"size not its text's", set("/case/pile/size", 3.0),
         "/case/pile/size: the pile size is not the size"},
        {"top above the cone", set("/case/analysis/top", -5.0),
         "/case/analysis/top: Pile top elevation can not"},
        {"top at the tip", set("/case/analysis/top", 70.0),
         "/case/analysis/top: This entry makes pile length"},
        {"tip below the cone", set("/case/analysis/tip", 5000.0),
         "/case/analysis/tip: Pile tip elevation can not"},
        {"layers apart", set("/case/manualLayers/1/top", 31.0), "/case/manualLayers: the layers do not run"},
        {"layer too deep", set("/case/manualLayers/0/bottom", 5000.0),
         "/case/manualLayers: Bottom elevation"},
        {"tip option 7", set("/case/tipOption/option", 7), "/case/tipOption/option: expected a whole number"},
        {"tip value too high", set("/case/tipOption/value", 1e6),
         "/case/tipOption/value: The entered value is"},
        {"negative load", set("/case/designLoad/load", -60.0), "/case/designLoad/load: Design load: please"},
        {"safety factor below 1", set("/case/designLoad/factors/1/factor", 0.5),
         "/case/designLoad/factors/1: "},
        {"unknown method", set("/case/designLoad/factors/2/key", "Bogus"),
         "/case/designLoad/factors/2/key: no "},
        {"negative correction", set("/case/corrections/ranges/1/frictionFactor", -1.0),
         "/case/corrections: Negative numbers are not allowed"},
        {"no view", without("", "view"), "/view: is missing"},
        {"axis mode 3", set("/view/depthAxisMode", 3), "/view/depthAxisMode: expected 1 (depth) or -1"},
        {"unknown screen", set("/view/screen", "moon"), "/view/screen: expected open, cone"},
        {"bad base64", set("/data/base64", "@@not base64@@"), "/data/base64: is not base64"},
        {"digest not hex", set("/data/sha256", "xyz"), "/data/sha256: expected 64 lower-case hex digits"},
        {"summary rows", set("/summary/methods", 3), "/summary/methods: expected a list"},
        {"summary passes", set("/summary/methods/0/passes", "yes"),
         "/summary/methods/0/passes: expected true"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        ProjectFileRead r;
        ASSERT_NO_THROW(r = ReadProjectFileText(d.text));
        EXPECT_FALSE(r.file.has_value());
        EXPECT_NE(r.error.find(d.error), std::string::npos) << r.error;
    }
    // The message says what is wrong, not the text it read.
    EXPECT_LT(ReadProjectFileText(good.substr(0, good.size() / 3)).error.size(), 200U);
}

// Bytes that are not what their SHA-256 says, or a data file changed on disk
// since, are said; the readings kept in the project are used.
TEST(ProjectFile, ChangedDataIsNotedAndTheKeptCopyUsed)
{
    TempFile dir("", "unused");
    const fs::path data = dir.dir() / "sounding.txt";
    fs::copy_file(std::string(QUARVEX_TEST_DATA_DIR) + "/design/sounding_ft_tsf.txt", data);
    batch::OptionsCase c = CaseOf({data.string(), "--title-lines", "2", "--size", "14"});
    ASSERT_FALSE(c.refusal.has_value()) << *c.refusal;
    const std::string project = (dir.dir() / "p.qvx").string();
    ASSERT_EQ(SaveProjectFile(project, ProjectOf(c.designCase, (dir.dir() / "a.dat").string())),
              std::nullopt);
    EXPECT_TRUE(LoadProjectFile(project).notes.empty());

    // Tampered bytes: read, with a note.
    Json j = Json::parse(ReadBytes(project));
    j["data"]["base64"] = "QUJD";
    const ProjectFileRead tampered = ReadProjectFileText(j.dump(2));
    ASSERT_TRUE(tampered.file.has_value()) << tampered.error;
    ASSERT_EQ(tampered.notes.size(), 1U);
    EXPECT_NE(tampered.notes[0].find("does not match its SHA-256"), std::string::npos);
    EXPECT_EQ(tampered.file->data.bytes, "ABC");

    // The data file changed on disk: noted, and the design is the saved one.
    WriteWholeFile(data.string(), ReadBytes(data) + "99 1 0.1\n");
    const ProjectFileRead changed = LoadProjectFile(project);
    ASSERT_TRUE(changed.file.has_value()) << changed.error;
    ASSERT_EQ(changed.notes.size(), 1U);
    EXPECT_NE(changed.notes[0].find(data.string() +
                                    " has changed since the project was saved; Quarvex uses the "
                                    "copy kept in the project"),
              std::string::npos);
    EXPECT_TRUE(changed.file->designCase == c.designCase);
    const CommandRun r = RunCommand(dir.dir(), {"p.qvx", "--output", "b.dat"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("Note: " + data.string() + " has changed"), std::string::npos);
    EXPECT_EQ(ReadBytes(dir.dir() / "a.dat"), ReadBytes(dir.dir() / "b.dat"));

    // Embedding refuses a data file that is no longer the one read.
    std::string error;
    EXPECT_FALSE(EmbedDataFile(data.string(), c.designCase.sounding.sourceSha256, error).has_value());
    EXPECT_NE(error.find("has changed since its readings were read"), std::string::npos);
}

// Files that cannot be a project are refused naming the file; a save that
// fails leaves the earlier file, and a project never replaces its data file.
TEST(ProjectFile, LoadingAndSavingRefuseSafely)
{
    TempFile dir("", "unused");
    const fs::path missing = dir.dir() / "missing.qvx";
    EXPECT_NE(LoadProjectFile(missing.string()).error.find(missing.string() + ": the project file cannot be"),
              std::string::npos);
    EXPECT_NE(LoadProjectFile(dir.dir().string()).error.find("cannot be opened or read"), std::string::npos);
    const fs::path huge = dir.dir() / "huge.qvx";
    WriteWholeFile(huge.string(), "{");
    fs::resize_file(huge, static_cast<std::uintmax_t>(kMaxProjectFileBytes) + 1);
    EXPECT_NE(LoadProjectFile(huge.string()).error.find("too large for a project file"), std::string::npos);

    const ProjectFile f = SmallProject((dir.dir() / "s.dat").string());
    const fs::path project = dir.dir() / "p.qvx";
    ASSERT_EQ(SaveProjectFile(project.string(), f), std::nullopt);
    const std::string before = ReadBytes(project);
    // The part file cannot be made: the save fails and the earlier file stays.
    fs::create_directories(project.string() + ".part~");
    ProjectFile other = f;
    other.view.screen = "soil";
    const auto failed = SaveProjectFile(project.string(), other);
    ASSERT_TRUE(failed.has_value());
    EXPECT_NE(failed->find(project.string()), std::string::npos);
    EXPECT_EQ(ReadBytes(project), before);

    const fs::path data = dir.dir() / "data.txt";
    fs::copy_file(std::string(QUARVEX_TEST_DATA_DIR) + "/design/sounding_ft_tsf.txt", data);
    other.data.path = data.string();
    EXPECT_TRUE(SaveProjectFile(data.string(), other).has_value());
    EXPECT_EQ(Sha256Hex(ReadBytes(data)), f.data.sha256);

    EXPECT_TRUE(IsProjectFile(project.string()));
    EXPECT_FALSE(IsProjectFile(data.string()));
}

// At least 500 deterministic mutations of a valid project file: each is read,
// and each one accepted is designed, with nothing thrown or crashing (the
// sanitizer build runs this too).
TEST(ProjectFile, MutatedFilesNeverCrashTheReaderOrTheDesign)
{
    TempFile dir("", "unused");
    const std::string out = (dir.dir() / "m.dat").string();
    const std::string good = ProjectFileText(SmallProject(out));
    const std::vector<std::string> numbers = {"0",    "-0",   "-1",    "1e38", "-3.4e38", "1e-45",  "99999",
                                              "2",    "0.5",  "1e400", "12",   "65535",   "-99999", "4e9",
                                              "true", "null", "\"\"",  "[]",   "{}",      "0.001"};
    std::mt19937 rng(20240521);
    auto pick = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % (n == 0 ? 1 : n)); };
    int accepted = 0;
    for (int k = 0; k < 600; ++k) {
        std::string t = good;
        const int rounds = 1 + static_cast<int>(pick(3));
        for (int round = 0; round < rounds; ++round) {
            switch (pick(10)) {
            case 0: // a flipped byte
                t[pick(t.size())] ^= static_cast<char>(1 << pick(8));
                break;
            case 1: // cut short
                t.resize(pick(t.size()));
                break;
            case 2: { // a slice repeated
                const std::size_t from = pick(t.size());
                t.insert(pick(t.size()), t.substr(from, pick(64)));
                break;
            }
            case 3: // a slice dropped
                t.erase(pick(t.size()), pick(32));
                break;
            default: { // a number replaced by another value
                std::vector<std::size_t> starts;
                for (std::size_t i = 1; i < t.size(); ++i)
                    if (t[i - 1] == ' ' &&
                        (std::isdigit(static_cast<unsigned char>(t[i])) != 0 || t[i] == '-'))
                        starts.push_back(i);
                if (starts.empty())
                    break;
                const std::size_t at = starts[pick(starts.size())];
                std::size_t end = at + 1;
                while (end < t.size() && (std::isdigit(static_cast<unsigned char>(t[end])) != 0 ||
                                          t[end] == '.' || t[end] == 'e' || t[end] == '-'))
                    ++end;
                t.replace(at, end - at, numbers[pick(numbers.size())]);
                break;
            }
            }
        }
        SCOPED_TRACE("mutation " + std::to_string(k));
        ProjectFileRead r;
        ASSERT_NO_THROW(r = ReadProjectFileText(t));
        EXPECT_NE(r.file.has_value(), !r.error.empty());
        if (!r.file)
            continue;
        ++accepted;
        ASSERT_NO_THROW({
            const CaseOutcome outcome = Design(r.file->designCase, DesignWrites{out});
            (void)SummaryOf(r.file->designCase, outcome);
        });
    }
    // The replay reaches the design, not only the parser.
    RecordProperty("accepted", accepted);
    EXPECT_GT(accepted, 120);
}

// A site kept in a project: its soundings and inputs read back as written, a
// damaged site is refused naming where, a project with a design keeps its
// bytes when it holds no site, and the batch command refuses a site alone as a
// design.
TEST(ProjectFile, ASiteReadsBackAndADamagedOneIsRefused)
{
    SiteKept site;
    site.soundings = {{"cpt/CPT01.gef", "CPT01", std::nullopt, std::nullopt, std::nullopt, true},
                      {"/data/site.ags", "CPT02", std::nullopt, std::nullopt, std::string("CPT02"), false},
                      {"plain \xC3\xA9.txt", "plain", 2, 9, std::nullopt, true}};
    site.inputs.shape = 1;
    site.inputs.size = "36";
    site.inputs.tip = "40";
    site.inputs.tipOption = 3;
    site.inputs.tipValue = "120";
    DesignLoadTexts load = DefaultDesignLoadTexts(DefaultMethods().size());
    load.load = "60";
    load.basis = Basis::Factored;
    load.loadFactor = "1.35";
    site.inputs.designLoad = load;
    site.inputs.stiffStructure = true;
    ProjectFile alone;
    alone.hasCase = false;
    alone.site = site;
    const std::string text = ProjectFileText(alone);
    const ProjectFileRead read = ReadProjectFileText(text);
    ASSERT_TRUE(read.file) << read.error;
    EXPECT_FALSE(read.file->hasCase);
    ASSERT_TRUE(read.file->site);
    EXPECT_EQ(*read.file->site, site);
    EXPECT_EQ(ProjectFileText(*read.file), text);

    // A design with a site beside it, and one without: the latter's text has no
    // site member at all, as before sites were kept.
    TempFile dir("", "unused");
    ProjectFile design = SmallProject((dir.dir() / "s.dat").string());
    const std::string plain = ProjectFileText(design);
    EXPECT_EQ(plain.find("\"site\""), std::string::npos);
    design.site = site;
    const ProjectFileRead both = ReadProjectFileText(ProjectFileText(design));
    ASSERT_TRUE(both.file) << both.error;
    EXPECT_TRUE(both.file->hasCase);
    EXPECT_EQ(both.file->site, design.site);
    EXPECT_EQ(both.file->designCase, design.designCase);

    const Json parsed = Json::parse(text);
    const auto set = [&parsed](const std::string& pointer, const Json& value) {
        Json j = parsed;
        j[Json::json_pointer(pointer)] = value;
        return j.dump(2);
    };
    const std::pair<std::string, std::string> damages[] = {
        {set("/site", nullptr), "/site: expected an object"},
        {set("/site/soundings", "all"), "/site/soundings: expected a list"},
        {set("/site/soundings/0/file", ""), "/site/soundings/0/file: names no file"},
        {set("/site/soundings/1/units", 7), "/site/soundings/1/units: expected a whole number from 0 to 2"},
        {set("/site/soundings/2/titleLines", 16), "/site/soundings/2/titleLines: expected a whole number"},
        {set("/site/soundings/2/used", "yes"), "/site/soundings/2/used: expected true or false"},
        {set("/site/inputs/tipOption", 4), "/site/inputs/tipOption: expected a whole number from 1 to 3"},
        {set("/site/inputs/designLoad/basis", "eurocode"), "/site/inputs/designLoad/basis: expected"},
        {set("/site/inputs/designLoad/factors", Json::array({1.5})), "/site/inputs/designLoad/factors/0"},
        {[&] {
             Json j = parsed;
             j.erase("site");
             return j.dump(2);
         }(),
         "/case: a project without a design holds a site"},
    };
    for (const auto& [damaged, error] : damages) {
        const ProjectFileRead r = ReadProjectFileText(damaged);
        EXPECT_FALSE(r.file) << error;
        EXPECT_NE(r.error.find(error), std::string::npos) << r.error;
    }

    const std::string path = (dir.dir() / "site.qvx").string();
    ASSERT_FALSE(SaveProjectFile(path, alone).has_value());
    const CommandRun run = RunCommand(dir.dir(), {path});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("holds a site and no design of its own"), std::string::npos) << run.err;
}
