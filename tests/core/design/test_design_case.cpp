// A design case is the whole of a design's inputs: the batch command's options
// become one, its text form reads back to an equal case, and designing the case
// read back gives the very bytes recorded for the field soundings.
#include "DesignFixtures.h"
#include "GoldenSetUps.h"
#include "TestFiles.h"

#include "batch/BatchOptions.h"
#include "batch/BatchRun.h"
#include "design/OutputFile.h"
#include "pipeline/Design.h"
#include "pipeline/DesignCase.h"
#include "results/Corrections.h"
#include "results/CsvExport.h"
#include "screenlogic/DesignView.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <random>
#include <sstream>

using namespace quarvex;
using namespace quarvex::testing;

namespace {

// "file set-up" -> "status=0 dat=... csv=... out=... err=..." as recorded.
batch::Options Parse(const std::vector<std::string>& args)
{
    std::string error;
    const auto o = batch::ParseOptions(args, error);
    EXPECT_TRUE(o.has_value()) << error;
    return o.value_or(batch::Options{});
}

DesignCase GoldenCase(const std::string& setUp)
{
    const GoldenSounding s = Soundings().front();
    for (const GoldenSetUp& u : SetUps(s)) {
        if (u.name != setUp)
            continue;
        std::vector<std::string> args = {s.path, "--title-lines", s.titleLines, "--units", s.units};
        args.insert(args.end(), u.args.begin(), u.args.end());
        batch::OptionsCase c = batch::CaseFromOptions(Parse(args));
        EXPECT_FALSE(c.refusal.has_value()) << c.refusal.value_or("");
        return c.designCase;
    }
    ADD_FAILURE() << setUp;
    return {};
}

} // namespace

TEST(DesignCase, GoldenSetUpsReadBackEqualAndDesignTheRecordedBytes)
{
    const auto recorded = Recorded();
    TempFile dir("", "unused");
    const std::string dat = (dir.dir() / "g.dat").string();
    int designed = 0;
    for (const GoldenSounding& s : Soundings()) {
        for (const GoldenSetUp& u : SetUps(s)) {
            const std::string name = std::filesystem::path(s.path).filename().string() + " " + u.name;
            SCOPED_TRACE(name);
            const auto run = recorded.find(name);
            ASSERT_NE(run, recorded.end());
            std::vector<std::string> args = {s.path, "--title-lines", s.titleLines, "--units", s.units};
            args.insert(args.end(), u.args.begin(), u.args.end());
            batch::OptionsCase c = batch::CaseFromOptions(Parse(args));
            if (run->second.at("status") != "0") {
                // A refusal is the batch command's standard error, byte for byte.
                ASSERT_TRUE(c.refusal.has_value());
                EXPECT_EQ(Fnv1a(*c.refusal + "\n"), run->second.at("err"));
                continue;
            }
            ASSERT_FALSE(c.refusal.has_value()) << *c.refusal;
            EXPECT_EQ(c.designCase.sounding.sourceSha256.size(), 64U);

            const std::string text = CaseToText(c.designCase);
            const CaseTextRead back = CaseFromText(text);
            ASSERT_TRUE(back.designCase.has_value()) << back.error;
            EXPECT_TRUE(*back.designCase == c.designCase);
            EXPECT_EQ(CaseToText(*back.designCase), text);

            // Designed from the text alone, in a fresh project.
            std::filesystem::remove(dat);
            const CaseOutcome outcome = Design(*back.designCase, DesignWrites{dat});
            ASSERT_TRUE(outcome.Completed());
            EXPECT_TRUE(outcome.run.exported);
            EXPECT_EQ(Fnv1a(ReadWholeFile(dat)), run->second.at("dat"));
            EXPECT_EQ(Fnv1a(CsvText(*outcome.project, DefaultMethods())), run->second.at("csv"));
            ++designed;
        }
    }
    EXPECT_GT(designed, 40);
}

// The corrections a case holds are applied after the run, as the correction
// screen applies them to a design made without: the output file keeps the
// design values, the corrected arrays and the decision follow the factors.
TEST(DesignCase, CorrectionsAreAppliedAfterTheRunAsTheScreenAppliesThem)
{
    const std::string dir = ::testing::TempDir();
    DesignCase plain = GoldenCase("square14-auto");
    DesignBasis basis;
    basis.load = 40;
    basis.methods = {{"Lcpc", "LCPC", 2.5F},
                     {"Schm", "Schmertmann", 2.5F},
                     {"DeRuiter", "de Ruiter", 2.5F},
                     {"Avg", "Average", 2.5F}};
    plain.designLoad = basis;
    DesignCase corrected = plain;
    corrected.corrections =
        CorrectionChoice{kRangeCorrection, 1, 1, {{0, 30, 0.5F, 0.8F}, {20, 60, 1.3F, 0.9F}}};

    const CaseOutcome a = Design(plain, DesignWrites{dir + "/plain.dat"});
    const CaseOutcome b = Design(corrected, DesignWrites{dir + "/corrected.dat"});
    ASSERT_TRUE(a.Completed() && b.Completed());
    EXPECT_EQ(ReadWholeFile(dir + "/plain.dat"), ReadWholeFile(dir + "/corrected.dat"));

    Project& byScreen = *a.project;
    byScreen.CorrectionState = kRangeCorrection;
    ApplyCorrections(byScreen, corrected.corrections->ranges, DefaultMethods());
    const Project& byCase = *b.project;
    ASSERT_GT(byCase.CorrLcpcUltimate.size(), 10);
    EXPECT_TRUE(byCase.CorrLcpcUltimate == byScreen.CorrLcpcUltimate);
    EXPECT_TRUE(byCase.CorrAvgEndBearing == byScreen.CorrAvgEndBearing);
    EXPECT_EQ(byCase.EndBearingFactor, 1.3F);
    EXPECT_NE(byCase.CorrLcpcUltimate[5], byCase.LcpcUltimate[5]);
    ASSERT_TRUE(a.decision && b.decision);
    const DesignDecision screen = DecideOnResults(byScreen, DefaultMethods(), basis);
    ASSERT_EQ(b.decision->methods.size(), screen.methods.size());
    for (std::size_t k = 0; k < screen.methods.size(); ++k) {
        EXPECT_EQ(b.decision->methods[k].tipCapacity, screen.methods[k].tipCapacity) << k;
        EXPECT_EQ(b.decision->methods[k].requiredStep, screen.methods[k].requiredStep) << k;
    }
}

// The questions of a run are answered beforehand: a case whose tip needs a
// tip option and holds none stops before the output file is made.
TEST(DesignCase, ATipOptionIsKnownToBeNeededBeforehand)
{
    DesignCase c = GoldenCase("square14-auto");
    PreparedCase prepared = Prepare(c);
    ASSERT_TRUE(prepared.Ok());
    EXPECT_TRUE(NeedsTipOption(c, prepared));
    ASSERT_TRUE(c.tipOption.has_value());
    c.tipOption.reset();
    TempFile dir("", "unused");
    const std::string dat = (dir.dir() / "g.dat").string();
    const CaseOutcome outcome = Design(c, DesignWrites{dat}, std::move(prepared));
    EXPECT_EQ(outcome.run.outcome, DesignOutcome::StoppedAtTipOptions);
    ASSERT_TRUE(outcome.run.message.has_value());
    EXPECT_NE(outcome.run.message->text.find("tip option"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dat));

    // A tip well above the last step needs none.
    c.analysisTip = 30;
    PreparedCase shallow = Prepare(c);
    EXPECT_FALSE(NeedsTipOption(c, shallow));
}

TEST(DesignCase, TextFormKeepsEverySingleAndEveryByte)
{
    DesignCase c = GoldenCase("round24-manual-tip2");
    ASSERT_FALSE(c.manualLayers.empty());
    // Singles of every kind: smallest and largest, subnormal, many digits.
    std::mt19937 rng(7);
    c.sounding.depth.clear();
    c.sounding.tip.clear();
    c.sounding.sleeve.clear();
    for (const Single v :
         {0.0F, -0.0F, 0.1F, 1e-45F, std::numeric_limits<Single>::min(), std::numeric_limits<Single>::max(),
          -std::numeric_limits<Single>::max(), 16777217.0F, 0.328F, 3.4028233e38F}) {
        c.sounding.depth.push_back(v);
        c.sounding.tip.push_back(-v);
        c.sounding.sleeve.push_back(v);
    }
    for (int k = 0; k < 20000; ++k) {
        Single v = std::bit_cast<Single>(static_cast<std::uint32_t>(rng()));
        if (!std::isfinite(v))
            v = 1;
        c.sounding.depth.push_back(v);
        c.sounding.tip.push_back(v / 3);
        c.sounding.sleeve.push_back(std::nextafter(v, 0.0F));
    }
    // Title lines read from an 8-bit file, and texts typed in UTF-8.
    c.sounding.header = "Sonde \xE9t\xE9 2026\r\n\xFF\x80\r\n";
    c.information.title = "Br\xC3\xBC"
                          "cke \xE2\x80\x93 Pfeiler 4";
    c.information.comments = std::string("nul\0inside", 10);
    DesignBasis basis;
    basis.load = 123.4F;
    basis.basis = Basis::Factored;
    basis.loadFactor = 1.35F;
    basis.methods = {{"Lcpc", "LCPC", 0.45F}, {"Avg", "Average", 0.5F}};
    c.designLoad = basis;
    c.millivolts = MillivoltFactors{0.0123F, 0.00045F};
    c.corrections =
        CorrectionChoice{kRangeCorrection, 0.9F, 1.1F, {{10, 20.5F, 0.8F, 1.2F}, {15, 40, 1, 0.7F}}};

    const std::string text = CaseToText(c);
    const CaseTextRead back = CaseFromText(text);
    ASSERT_TRUE(back.designCase.has_value()) << back.error;
    EXPECT_TRUE(*back.designCase == c);
    EXPECT_TRUE(back.designCase->sounding == c.sounding);
    EXPECT_TRUE(back.designCase->information == c.information);
    EXPECT_TRUE(back.designCase->designLoad == c.designLoad);
    EXPECT_TRUE(back.designCase->millivolts == c.millivolts);
    EXPECT_TRUE(back.designCase->manualLayers == c.manualLayers);
    EXPECT_TRUE(back.designCase->corrections == c.corrections);
    for (std::size_t k = 0; k < c.sounding.depth.size(); ++k) {
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back.designCase->sounding.depth[k]),
                  std::bit_cast<std::uint32_t>(c.sounding.depth[k]))
            << k;
    }
    // Numbers are written short, as a reader of the file expects them.
    EXPECT_NE(text.find("\"loadFactor\": 1.35,"), std::string::npos);
    EXPECT_NE(text.find("0.328,"), std::string::npos);
}

TEST(DesignCase, TextFormRefusesWhatItCannotReadNamingWhere)
{
    const std::string good = CaseToText(GoldenCase("square14-auto"));
    auto with = [&good](const std::string& from, const std::string& to) {
        std::string t = good;
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            t.replace(at, from.size(), to);
        return t;
    };
    struct Case {
        std::string text;
        std::string error; // the start of the message
    } cases[] = {
        {"", "not a JSON text"},
        {good.substr(0, good.size() / 2), "not a JSON text"},
        {"[1, 2]", "/: expected an object"},
        {with("\"pile\"", "\"pole\""), "/pile: is missing"},
        {with("\"shape\": \"square\"", "\"shape\": 4"), "/pile/shape: expected a text"},
        {with("\"shape\": \"square\"", "\"shape\": \"hexagon\""), "/pile/shape: expected square or round"},
        {with("\"units\": \"si\"", "\"units\": \"furlongs\""), "/sounding/units: expected english, si or"},
        {with("\"depth\": [\n", "\"depth\": [\n      1e39,\n"), "/sounding/depth/0: is beyond the numbers"},
        {with("\"depth\": [\n", "\"depth\": [\n      1,\n"), "/sounding: depth, tip and sleeve hold"},
        {with("\"depth\": [\n", "\"depth\": [\n      \"1\",\n"), "/sounding/depth/0: expected a number"},
        {with("\"schmertmannBox\": 1", "\"schmertmannBox\": 7"), "/schmertmannBox: expected a whole number"},
        {with("\"size\": ", "\"size\": -"), "/pile/size: expected a positive number"},
        {with("\"corrections\": null", "\"corrections\": {\"kind\": \"some\"}"),
         "/corrections/kind: expected wholeDepth or ranges"},
        {std::string(100000, '[') + std::string(100000, ']'), "/: nested deeper"},
    };
    for (const Case& c : cases) {
        const CaseTextRead r = CaseFromText(c.text);
        EXPECT_FALSE(r.designCase.has_value()) << c.error;
        EXPECT_EQ(r.error.substr(0, c.error.size()), c.error) << r.error;
    }
}

// A decimal-comma desktop writes and reads the very same text.
TEST(DesignCase, TextFormIsTheSameOnADecimalCommaDesktop)
{
    const DesignCase c = GoldenCase("round24-manual-tip2");
    const std::string text = CaseToText(c);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale must be generated (scripts/install-deps.sh does it)";
    const std::string german = CaseToText(c);
    const CaseTextRead back = CaseFromText(text);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(german, text);
    ASSERT_TRUE(back.designCase.has_value()) << back.error;
    EXPECT_TRUE(*back.designCase == c);
}
