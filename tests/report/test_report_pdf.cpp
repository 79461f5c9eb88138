// The calculation report read back from its PDF: what a checker would look for
// (every section, every page numbered "N of M", the decision as the batch
// summary prints it, the tables as the CSV holds them), from quarvex-batch
// --pdf and from the report library as the desktop calls it.

#include "ReportText.h"
#include "TestFiles.h"

#include "batch/BatchOptions.h"
#include "batch/BatchRun.h"
#include "design/Methods.h"
#include "report/ReportContent.h"
#include "report/ReportPdf.h"
#include "results/CsvExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

namespace quarvex {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// A fixed run time goes both to "--pdf-time" and to ReportOptions::runTime, so the two ways of
// writing the report stamp the same text, and every page can be searched for it.
const char* const kTime = "2026-01-02 03:04";

std::string Design(const char* name)
{
    return std::string(QUARVEX_TEST_DATA_DIR) + "/design/" + name;
}
std::string Field(const char* name)
{
    return std::string(QUARVEX_FIELD_DIR) + "/" + name;
}

// A parameter for the BatchReport suite: a display name, the data file and design arguments, and
// whether a load is given.
struct ReportSetUp {
    const char* name;
    std::vector<std::string> args; // the data file and the design's options
    // With a load, the batch summary prints one required tip depth per method, and the capacity
    // tables carry an allowable or factored column.
    bool load;
};

// Later tests pick set-ups by position: 0 is the unloaded English one, 1 the ASD metric one, 2 the
// LRFD one whose phi list includes 0.45.
std::vector<ReportSetUp> SetUps()
{
    return {
        {"no load, ft and tsf", {Design("sounding_ft_tsf.txt"), "--title-lines", "2", "--size", "14"}, false},
        {"ASD, m and MPa",
         {Field("01_nl_voorne-putten_CPTU17-8_m-MPa_spaces.txt"), "--units", "m-MPa", "--size", "14",
          "--load", "60", "--fs", "2.5,3,2.5,2.5", "--project-number", "P-17", "--title", "Quay wall",
          "--cpt-no", "CPTU17-8"},
         true},
        {"LRFD, manual layers, ft and tsf",
         {Field("11_us_alameda_ALC017_ft-tsf_spaces.txt"), "--title-lines", "9", "--shape", "round", "--size",
          "24", "--layers", "manual:40", "--load", "80", "--basis", "lrfd", "--phi", "0.5,0.45,0.5,0.5",
          "--gamma", "1.25"},
         true},
    };
}

// GoogleTest calls this to print the parameter in failure messages, showing only its name.
void PrintTo(const ReportSetUp& s, std::ostream* os)
{
    *os << s.name;
}

class BatchReport : public ::testing::TestWithParam<ReportSetUp> {};

// What the batch summary printed per method: its required tip depth.
std::map<std::string, std::string> RequiredDepths(const std::string& out)
{
    std::map<std::string, std::string> depths;
    // Capture 1 is the method name and capture 3 the depth exactly as printed, kept as text so it
    // can be matched word for word against the PDF.
    const std::regex line(R"(^(.+): (FS|phi) [0-9.]+, required tip depth ([-0-9.E+]+) ft)");
    for (const std::string& l : Lines(out)) {
        std::smatch m;
        if (std::regex_search(l, m, line))
            depths[m[1]] = m[3];
    }
    return depths;
}

TEST_P(BatchReport, AgreesWithTheSummaryAndTheCsv)
{
    const ReportSetUp& s = GetParam();
    TempFile scratch("", "unused.txt");
    std::vector<std::string> args = s.args;
    args.insert(args.end(),
                {"--csv", "steps.csv", "--pdf", "report.pdf", "--engineer", "A. Engineer", "--checker",
                 "B. Checker", "--notes", "Driven to refusal at P3.", "--pdf-time", kTime});
    // The command runs in the scratch folder, so the relative "steps.csv" and "report.pdf" land
    // there.
    const CommandRun run = RunCommand(scratch.dir(), args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("The calculation report was written to file: report.pdf"), std::string::npos);
    const fs::path pdf = scratch.dir() / "report.pdf";
    const std::string text = PdfText(pdf);
    const std::vector<std::string> lines = Lines(text);

    // Every section in its order.
    std::size_t at = 0;
    // Each title is searched from where the previous one was found, so the titles must appear in
    // SectionTitles order.
    for (const std::string& title : report::SectionTitles()) {
        const std::size_t found = text.find(title, at);
        ASSERT_NE(found, std::string::npos) << title;
        at = found;
    }
    for (const char* words :
         {"A. Engineer", "B. Checker", "Driven to refusal at P3.", "The capacity methods of this report",
          "Quarvex 2.3", kTime, "built-in reference cases pass"})
        EXPECT_NE(text.find(words), std::string::npos) << words;

    // Every page says which of how many it is, and pdfinfo counts as many.
    const int pages = PdfPages(pdf);
    ASSERT_GT(pages, 5);
    // Each page is extracted alone, so a "page n of M" footer found on another page cannot satisfy
    // the check.
    for (int n = 1; n <= pages; ++n) {
        const std::string page = PdfText(pdf, n);
        EXPECT_NE(page.find("page " + std::to_string(n) + " of " + std::to_string(pages)), std::string::npos)
            << "page " << n;
        EXPECT_NE(page.find(kTime), std::string::npos) << "page " << n;
    }

    // Real text in embedded fonts.
    const auto fonts = PdfFontsEmbedded(pdf);
    ASSERT_FALSE(fonts.empty());
    for (const auto& [name, embedded] : fonts)
        EXPECT_TRUE(embedded) << name;

    // The decision's required tip depths are the summary's, method by method.
    const auto depths = RequiredDepths(run.out);
    // Without a load the summary prints no required depth, and the map must stay empty.
    EXPECT_EQ(depths.size(), s.load ? DefaultMethods().size() : 0U);
    for (const auto& [method, depth] : depths) {
        bool found = false;
        for (const std::string& l : lines)
            found = found || (l.rfind(method + " ", 0) == 0 && Words(l.substr(method.size())).size() >= 5 &&
                              Words(l.substr(method.size()))[1] == depth);
        EXPECT_TRUE(found) << method << " " << depth;
    }

    // Each method's table row holds the CSV's values at its depth.
    const auto csv = CsvByDepth(ReadBytes(scratch.dir() / "steps.csv"));
    // Table rows are taken only from the text between the fifth and sixth section titles.
    const std::size_t capacities = text.find(report::SectionTitles()[4]);
    const std::size_t working = text.find(report::SectionTitles()[5]);
    const auto tableLines = Lines(text.substr(capacities, working - capacities));
    // Only the ASD metric set-up has "--units" right after the data file; its rows carry one more
    // word before the capacities, so the values start at word 2 instead of word 1.
    const bool metres = s.args[1] == "--units";
    std::map<std::string, int> rowsChecked;
    std::string method;
    // A line equal to a method's display name switches the method whose CSV columns later rows are
    // compared with.
    for (const std::string& l : tableLines) {
        for (const MethodEntry& m : DefaultMethods())
            if (l == m.name)
                method = m.key;
        const std::vector<std::string> w = Words(l);
        // Only lines whose first word is a depth key of the CSV count as table rows.
        if (method.empty() || w.empty() || csv.count(w[0]) == 0)
            continue;
        const auto& row = csv.at(w[0]);
        const std::size_t first = metres ? 2 : 1;
        ASSERT_GE(w.size(), first + 3) << l;
        EXPECT_EQ(w[first], row.at(method + "EndBearing")) << l;
        EXPECT_EQ(w[first + 1], row.at(method + "Friction")) << l;
        EXPECT_EQ(w[first + 2], row.at(method + "Ultimate")) << l;
        if (s.load) {
            // LRFD set-ups are compared with the method's Factored column, the others with its
            // Allowable column.
            const std::string column =
                method +
                (s.args.end() != std::find(s.args.begin(), s.args.end(), "lrfd") ? "Factored" : "Allowable");
            ASSERT_GE(w.size(), first + 4) << l;
            EXPECT_EQ(w[first + 3], row.at(column)) << l;
        }
        ++rowsChecked[method];
    }
    // Every default method must have had rows checked, and more than eight each.
    ASSERT_EQ(rowsChecked.size(), DefaultMethods().size());
    for (const auto& [key, n] : rowsChecked)
        EXPECT_GT(n, 8) << key;
}

// Test names may hold only letters, digits and underscores, so "ASD, m and MPa" becomes
// "ASD__m_and_MPa".
INSTANTIATE_TEST_SUITE_P(CalculationReport, BatchReport, ::testing::ValuesIn(SetUps()), [](const auto& info) {
    std::string n;
    for (const char c : std::string(info.param.name))
        n += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    return n;
});

batch::OptionsCase CaseOf(const std::vector<std::string>& args)
{
    std::string error;
    const auto o = batch::ParseOptions(args, error);
    EXPECT_TRUE(o) << error;
    return batch::CaseFromOptions(*o);
}

// These options match the "--engineer", "--checker", "--notes" and "--pdf-time" arguments that the
// comparison test passes to the batch command.
report::ReportOptions Options()
{
    report::ReportOptions o;
    o.engineer = "A. Engineer";
    o.checker = "B. Checker";
    o.notes = "Driven to refusal at P3.";
    o.runTime = kTime;
    return o;
}

// The desktop calls the library in its own process; the batch command loads it
// as a module in another. A reader must not tell the two apart.
TEST(CalculationReport, SameTextInProcessAndFromTheBatchCommand)
{
    TempFile scratch("", "unused.txt");
    const std::vector<std::string> args = SetUps()[1].args;
    batch::OptionsCase c = CaseOf(args);
    ASSERT_FALSE(c.refusal) << *c.refusal;
    const fs::path inProcess = scratch.dir() / "in-process.pdf";
    // SaveCalculationReport returns an error message only when it fails, so an empty result means
    // the PDF was written.
    ASSERT_FALSE(report::SaveCalculationReport(c.designCase, Options(), inProcess.string()));

    std::vector<std::string> batchArgs = args;
    batchArgs.insert(batchArgs.end(),
                     {"--pdf", "batch.pdf", "--engineer", "A. Engineer", "--checker", "B. Checker", "--notes",
                      "Driven to refusal at P3.", "--pdf-time", kTime});
    const CommandRun run = RunCommand(scratch.dir(), batchArgs);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string batchText = PdfText(scratch.dir() / "batch.pdf");
    ASSERT_FALSE(batchText.empty());
    // The whole extracted text of both PDFs must match, not only selected phrases.
    EXPECT_EQ(PdfText(inProcess), batchText);
}

// With corrections in force the report speaks of corrected capacities, and its
// tables hold the corrected copies the CSV export writes.
TEST(CalculationReport, LrfdWithCorrectionsReportsTheCorrectedValues)
{
    TempFile scratch("", "unused.txt");
    batch::OptionsCase c = CaseOf(SetUps()[2].args);
    ASSERT_FALSE(c.refusal) << *c.refusal;
    CorrectionChoice corrections;
    corrections.state = kRangeCorrection;
    // Two depth ranges with different factors put range corrections in force on top of the LRFD
    // set-up.
    corrections.ranges = {{0, 30, 0.8F, 1.1F}, {30, 200, 0.9F, 0.7F}};
    c.designCase.corrections = corrections;
    const fs::path pdf = scratch.dir() / "corrected.pdf";
    ASSERT_FALSE(report::SaveCalculationReport(c.designCase, Options(), pdf.string()));

    const CaseOutcome outcome = quarvex::Design(c.designCase, DesignWrites{std::string(), false});
    ASSERT_TRUE(CorrectionsInForce(*outcome.project, DefaultMethods()));
    // The expected corrected values come from the CSV text built from this same outcome, whose
    // "Corr" columns hold the corrected copies.
    const auto csv = CsvByDepth(CsvText(*outcome.project, DefaultMethods(), true));
    const std::string text = PdfText(pdf);
    // "0.45" is one of the phi values in this set-up's "--phi" argument.
    for (const char* words : {"Corrections in force (by depth range", "corrected ultimate capacities",
                              "factored resistance", "0.45"})
        EXPECT_NE(text.find(words), std::string::npos) << words;
    int checked = 0;
    std::string method;
    const std::size_t capacities = text.find(report::SectionTitles()[4]);
    for (const std::string& l : Lines(text.substr(capacities))) {
        for (const MethodEntry& m : DefaultMethods())
            if (l == m.name)
                method = m.key;
        const auto w = Words(l);
        // In these rows, word 1 is the corrected end bearing and word 3 the corrected ultimate
        // capacity.
        if (method.empty() || w.size() < 5 || csv.count(w[0]) == 0)
            continue;
        EXPECT_EQ(w[1], csv.at(w[0]).at("Corr" + method + "EndBearing")) << l;
        EXPECT_EQ(w[3], csv.at(w[0]).at("Corr" + method + "Ultimate")) << l;
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

// The graphs stand against depth or elevation as the screens were set; without
// a ground elevation there is no elevation to stand against.
TEST(CalculationReport, GraphsAgainstElevationWhenTheScreensShowIt)
{
    struct Case {
        const char* elevation;
        int axis;
        bool againstElevation;
    };
    // Elevation 12.5 with axis mode -1 plots against elevation, axis mode 1 keeps depth, and no
    // elevation keeps depth even with -1.
    for (const Case& k : {Case{"12.5", -1, true}, Case{"12.5", 1, false}, Case{"", -1, false}}) {
        std::vector<std::string> args = SetUps()[0].args;
        args.insert(args.end(), {"--elevation", k.elevation});
        batch::OptionsCase c = CaseOf(args);
        ASSERT_FALSE(c.refusal) << *c.refusal;
        const CaseOutcome outcome = quarvex::Design(c.designCase, DesignWrites{std::string(), false});
        report::ReportOptions o = Options();
        o.depthAxisMode = k.axis;
        const report::ReportDocument d = report::BuildReport(c.designCase, outcome, o, "test");
        const Project& p = *outcome.project;
        int graphs = 0;
        for (const report::Section& s : d.sections)
            for (const report::Block& b : s.blocks)
                for (const report::Graph& g : b.graphs) {
                    ++graphs;
                    EXPECT_EQ(g.elevation, k.againstElevation) << g.title;
                    EXPECT_EQ(g.depthTitle, k.againstElevation ? "Elevation (ft)" : "Depth (ft)") << g.title;
                    // A cone graph's first point is the first reading, at its depth or
                    // at the ground elevation less its depth.
                    ASSERT_FALSE(g.curves.empty());
                    const auto& points = g.curves.front().points;
                    // Only curves with one point per reading are cone graphs; the others are
                    // skipped.
                    if (points.size() != static_cast<std::size_t>(p.NumReadings))
                        continue;
                    // For example, a first reading at 0.5 ft is expected at 12.0 against elevation
                    // and at 0.5 against depth.
                    const float expected = k.againstElevation ? 12.5F - p.DepthData[1] : p.DepthData[1];
                    EXPECT_FLOAT_EQ(static_cast<float>(points.front().first), expected) << g.title;
                }
        // Every case must produce five graphs across all sections.
        EXPECT_EQ(graphs, 5);
    }
}

// A report that cannot be written leaves the earlier file as it was and says why.
TEST(CalculationReport, ReportThatCannotBeWrittenLeavesTheEarlierFile)
{
    TempFile scratch("", "unused.txt");
    const fs::path pdf = scratch.dir() / "report.pdf";
    WriteWholeFile(pdf.string(), "the earlier report");
    // The part file's place is taken by a folder, which not even root can open.
    fs::create_directory(pdf.string() + ".part~");
    batch::OptionsCase c = CaseOf(SetUps()[0].args);
    const auto failed = report::SaveCalculationReport(c.designCase, Options(), pdf.string());
    ASSERT_TRUE(failed);
    EXPECT_NE(failed->find(pdf.string()), std::string::npos) << *failed;
    EXPECT_NE(failed->find("Is a directory"), std::string::npos) << *failed;
    EXPECT_EQ(ReadBytes(pdf), "the earlier report");

    // The batch command says the same and fails the run, the other files written.
    std::vector<std::string> args = SetUps()[0].args;
    args.insert(args.end(), {"--pdf", "report.pdf", "--csv", "steps.csv"});
    const CommandRun run = RunCommand(scratch.dir(), args);
    // A report that cannot be written ends the run with kExitRefused, yet the CSV named with it is
    // still written.
    EXPECT_EQ(run.status, batch::kExitRefused);
    EXPECT_NE(run.err.find("report.pdf (Is a directory)"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(pdf), "the earlier report");
    EXPECT_TRUE(fs::exists(scratch.dir() / "steps.csv"));
}

TEST(CalculationReport, PageSizeAndIntervalOptions)
{
    TempFile scratch("", "unused.txt");
    std::vector<std::string> args = SetUps()[0].args;
    args.insert(args.end(),
                {"--pdf", "letter.pdf", "--page", "letter", "--interval", "5ft", "--csv", "s.csv"});
    const CommandRun run = RunCommand(scratch.dir(), args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string info =
        Captured("pdfinfo " + ShellQuote((scratch.dir() / "letter.pdf").string()), scratch.dir());
    // pdfinfo reports Letter paper as 612 x 792 points.
    EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
    EXPECT_NE(PdfText(scratch.dir() / "letter.pdf").find("Every 5 ft of depth"), std::string::npos);

    // These must each be refused as usage errors: an unknown page size, an interval without a
    // unit, an interval of 0.01 m, and a report option given without "--pdf".
    for (const std::vector<std::string>& wrong : {std::vector<std::string>{"--pdf", "r.pdf", "--page", "a3"},
                                                  {"--pdf", "r.pdf", "--interval", "2"},
                                                  {"--pdf", "r.pdf", "--interval", "0.01m"},
                                                  {"--engineer", "A. Engineer"}}) {
        std::vector<std::string> a = SetUps()[0].args;
        a.insert(a.end(), wrong.begin(), wrong.end());
        // The failure message names the second-to-last argument, which is the option at fault in
        // each set.
        EXPECT_EQ(RunCommand(scratch.dir(), a).status, batch::kExitUsage) << wrong[wrong.size() - 2];
    }
}

} // namespace
} // namespace quarvex
