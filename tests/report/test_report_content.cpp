// The report's decisions that need no PDF: which steps a capacity table lists,
// and the interval it lists them at.

#include "batch/BatchOptions.h"
#include "batch/BatchRun.h"
#include "project/Project.h"
#include "report/ReportContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarvex::report {
namespace {

Project Steps(double step, int count)
{
    // Step numbers run from 1, so step i sits at depth step * i; for example, step 0.5 with count
    // 4 gives 0.5, 1.0, 1.5 and 2.0.
    Project p;
    p.NumSteps = static_cast<Integer>(count);
    p.StepDepth = Array1<Single>(count);
    for (int i = 1; i <= count; ++i)
        p.StepDepth[i] = static_cast<Single>(step * i);
    return p;
}

// Each case builds a project of equally spaced steps and checks which step numbers TableSteps
// lists between the first step and the tip step at the given interval.
TEST(ReportTables, StepsListedAtEachIntervalAndAtTheTip)
{
    struct Case {
        const char* what;
        double step;
        int count;
        // The first and tip fields are step numbers bounding the listed range, and TableSteps
        // receives them in that order.
        int first;
        int tip;
        double interval;
        std::vector<int> expected;
    };
    // In the 0.328 case, step 6 lies at 1.968 and step 7 at 2.296, so 7 stands for 2 ft; steps 12
    // and 13 at 3.936 and 4.264 give 13 for 4 ft.
    const Case cases[] = {
        // 0.5 ft steps: 2 ft is every fourth step, and the tip step closes the table.
        {"exact multiples", 0.5, 21, 1, 21, 2.0, {4, 8, 12, 16, 20, 21}},
        {"tip on a multiple is listed once", 0.5, 20, 1, 20, 2.0, {4, 8, 12, 16, 20}},
        // 0.328 ft steps: the first step at or below each multiple.
        {"first step at or below", 0.328, 40, 1, 40, 2.0, {7, 13, 19, 25, 31, 37, 40}},
        {"range starting deeper", 0.5, 30, 9, 30, 5.0, {10, 20, 30}},
        // Steps coarser than the interval: no step twice.
        {"coarse steps", 3.0, 6, 1, 6, 2.0, {2, 3, 4, 5, 6}},
        {"one step", 0.5, 5, 3, 3, 2.0, {3}},
        {"empty range", 0.5, 5, 4, 3, 2.0, {}},
    };
    // The case's description is streamed into the failure message, so a failing row names itself.
    for (const Case& c : cases) {
        const Project p = Steps(c.step, c.count);
        EXPECT_EQ(TableSteps(p, c.first, c.tip, c.interval), c.expected) << c.what;
    }
}

TEST(ReportTables, DefaultIntervalFollowsTheUnitsTheDataCameIn)
{
    // English data defaults to 2 ft, while SI and millivolt data both default to one metre
    // expressed in feet.
    EXPECT_DOUBLE_EQ(DefaultIntervalFt(kUnitsEnglish), 2.0);
    EXPECT_DOUBLE_EQ(DefaultIntervalFt(kUnitsSI), kMetreInFeet);
    EXPECT_DOUBLE_EQ(DefaultIntervalFt(kUnitsMillivolts), kMetreInFeet);
    // The dialog offers the default first, and both units' intervals.
    for (const Integer units : {kUnitsEnglish, kUnitsSI}) {
        // For each unit system, the first choice must be that system's default, and the captions
        // together must offer both a foot and a metre interval.
        const auto choices = IntervalChoices(units);
        ASSERT_FALSE(choices.empty());
        EXPECT_DOUBLE_EQ(choices.front().feet, DefaultIntervalFt(units));
        bool feet = false, metres = false;
        for (const IntervalChoice& c : choices) {
            feet = feet || c.caption.find(" ft") != std::string::npos;
            metres = metres || c.caption.find(" m") != std::string::npos;
        }
        EXPECT_TRUE(feet && metres);
    }
}

TEST(ReportChoices, PaperOfTheCountryAndTheNameOffered)
{
    // Only the upper-case codes "US" and "CA" get Letter; an empty code and lower-case "us" fall
    // back to A4.
    for (const char* letter : {"US", "CA"})
        EXPECT_EQ(PageSizeForCountry(letter), PageSize::Letter) << letter;
    for (const char* a4 : {"DE", "GB", "NL", "NO", "", "us"})
        EXPECT_EQ(PageSizeForCountry(a4), PageSize::A4) << a4;

    // The name is taken after the last "/" or "\", and only an extension in that name is dropped,
    // so "v1.2" in a folder keeps "no_extension" whole; a name that is only a dot-suffix stays as
    // is, and an empty path gives the bare "report.pdf".
    const std::pair<const char*, const char*> names[] = {
        {"/data/site/CPT-01.gef", "CPT-01-report.pdf"},
        {"T-1.txt", "T-1-report.pdf"},
        {"C:\\cpt\\S 4.ags", "S 4-report.pdf"},
        {"/data/v1.2/no_extension", "no_extension-report.pdf"},
        {".hidden", ".hidden-report.pdf"},
        {"", "report.pdf"},
    };
    for (const auto& [data, expected] : names)
        EXPECT_EQ(ReportFileName(data), expected) << data;
}

// A piezocone sounding's report shows its interpretation beside the cone data,
// with the inputs it was made with; a sounding without pore pressures has none.
TEST(ReportContent, APiezoconeSoundingsPlotsCarryItsInterpretation)
{
    // Each case gives batch arguments, whether the sounding is a piezocone, and the title its
    // interpretation block must carry.
    const std::string data = QUARVEX_TEST_DATA_DIR;
    struct Case {
        std::vector<std::string> args;
        bool cptu;
        std::string inputs;
    } cases[] = {
        {{data + "/cptu/dkr03.gef", "--size", "14", "--water-depth", "1.5"},
         true,
         "Piezocone (CPTu): groundwater 1.5 m below the ground, area ratio 0.75, unit weight by Robertson "
         "and Cabal "
         "(2010), the methods take qc"},
        {{data + "/cptu/dkr03.gef", "--size", "14", "--resistance", "qt", "--unit-weight", "19",
          "--area-ratio", "0.8"},
         true,
         "Piezocone (CPTu): groundwater 0 m below the ground, area ratio 0.8, unit weight 19 kN/m3, the "
         "methods "
         "take qt"},
        {{data + "/design/sounding_ft_tsf.txt", "--title-lines", "2", "--size", "14"}, false, ""},
    };
    for (const Case& k : cases) {
        std::string error;
        const auto options = batch::ParseOptions(k.args, error);
        ASSERT_TRUE(options.has_value()) << error;
        const batch::OptionsCase made = batch::CaseFromOptions(*options);
        ASSERT_FALSE(made.refusal.has_value()) << *made.refusal;
        // The design runs in memory; BuildReport then takes the case, its outcome, default options
        // and the version text "2.3".
        const CaseOutcome outcome = Design(made.designCase, DesignWrites{std::string(), false});
        ASSERT_TRUE(outcome.Completed());
        const ReportDocument report = BuildReport(made.designCase, outcome, ReportOptions{}, "2.3");
        ASSERT_GE(report.sections.size(), 3U);
        // The plots are found by position as the third section: they hold one block for a plain
        // sounding and two for a piezocone, whose second block is the interpretation.
        const Section& plots = report.sections[2];
        ASSERT_EQ(plots.blocks.size(), k.cptu ? 2U : 1U) << k.args.front();
        if (!k.cptu)
            continue;
        const Block& cptu = plots.blocks[1];
        EXPECT_EQ(cptu.title, k.inputs);
        // The interpretation block needs three graphs, and the curves checked in each must hold
        // points, not just exist.
        ASSERT_EQ(cptu.graphs.size(), 3U);
        EXPECT_EQ(cptu.graphs[0].curves.size(), 2U);
        EXPECT_FALSE(cptu.graphs[0].curves[1].points.empty());
        EXPECT_FALSE(cptu.graphs[1].curves[0].points.empty());
        EXPECT_FALSE(cptu.graphs[2].curves[0].points.empty());
    }
}

} // namespace
} // namespace quarvex::report
