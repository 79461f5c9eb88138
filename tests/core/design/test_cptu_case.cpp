// The piezocone in a design case: its channels and inputs in the case's text
// form (present only when a case has them), the checks of the inputs, design
// on qt changing only what depends on the cone resistance, and the batch
// command's --cptu-csv with its options.
#include "BatchCommand.h"
#include "DesignFixtures.h"
#include "TestFiles.h"

#include "batch/BatchOptions.h"
#include "batch/BatchRun.h"
#include "design/Working.h"
#include "pipeline/CptuCase.h"
#include "pipeline/Design.h"
#include "pipeline/DesignCase.h"
#include "results/CptuCsv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace quarvex;
using namespace quarvex::testing;

namespace {

std::string CptuFixture(const std::string& name)
{
    return std::string(QUARVEX_TEST_DATA_DIR) + "/cptu/" + name;
}

DesignCase CaseOf(std::vector<std::string> args)
{
    std::string error;
    const auto o = batch::ParseOptions(args, error);
    EXPECT_TRUE(o.has_value()) << error;
    batch::OptionsCase c = batch::CaseFromOptions(o.value_or(batch::Options{}));
    EXPECT_FALSE(c.refusal.has_value()) << c.refusal.value_or("");
    return c.designCase;
}

std::string DesignedBytes(const DesignCase& c, const std::filesystem::path& dat)
{
    std::filesystem::remove(dat);
    const CaseOutcome outcome = Design(c, DesignWrites{dat.string()});
    EXPECT_TRUE(outcome.Completed());
    return ReadWholeFile(dat.string());
}

} // namespace

TEST(CptuCase, TextFormCarriesChannelsAndInputsOnlyWhenACaseHasThem)
{
    DesignCase c = CaseOf({CptuFixture("dkr03.gef"), "--size", "14"});
    ASSERT_EQ(c.sounding.channels.U2.size(), 10U);
    std::string text = CaseToText(c);
    EXPECT_NE(text.find("\"channels\""), std::string::npos);
    EXPECT_NE(text.find("\"u2\": [\n        0.005,"), std::string::npos) << text;
    EXPECT_EQ(text.find("\"resistance\""), std::string::npos);
    EXPECT_EQ(text.find("\"cptu\""), std::string::npos);

    c.resistance = ConeResistanceUsed::Qt;
    c.cptu = CptuInputs{-0.5F, 0.7F, 17.5F, {}};
    text = CaseToText(c);
    EXPECT_EQ(text.find("unitWeightLayers"), std::string::npos);
    c.cptu.unitWeight.reset();
    c.cptu.unitWeightLayers = {{2.0F, 16.5F}, {4.5F, 19.0F}};
    text = CaseToText(c);
    const CaseTextRead back = CaseFromText(text);
    ASSERT_TRUE(back.designCase.has_value()) << back.error;
    EXPECT_TRUE(*back.designCase == c);
    EXPECT_FALSE(back.designCase->sounding.channels.U2[4].has_value()); // the void u2 stays void
    EXPECT_EQ(CaseToText(*back.designCase), text);

    // A case without channels or choices writes none of the new members.
    c.sounding.channels = {};
    c.resistance = ConeResistanceUsed::Qc;
    c.cptu = {};
    text = CaseToText(c);
    for (const char* member : {"\"channels\"", "\"resistance\"", "\"cptu\""})
        EXPECT_EQ(text.find(member), std::string::npos) << member;

    struct Damage {
        std::string from, to, error;
    };
    c.resistance = ConeResistanceUsed::Qt;
    c.cptu.areaRatio = 0.7F;
    c.sounding.channels.U2 = ChannelValues(c.sounding.depth.size(), 0.01F);
    const std::string good = CaseToText(c);
    for (const Damage& d :
         {Damage{"\"resistance\": \"qt\"", "\"resistance\": \"qx\"", "/resistance: expected qc or qt"},
          Damage{"\"u2\": [\n        0.01,", "\"u2\": [\n", "/sounding/channels/u2: holds a different"},
          Damage{"\"u2\": [\n        0.01,", "\"u2\": [\n        \"a\",",
                 "/sounding/channels/u2/0: expected a number"},
          Damage{"\"areaRatio\": 0.7", "\"areaRatio\": \"0.7\"", "/cptu/areaRatio: expected a number"}}) {
        std::string t = good;
        ASSERT_NE(t.find(d.from), std::string::npos) << d.from;
        t.replace(t.find(d.from), d.from.size(), d.to);
        const CaseTextRead r = CaseFromText(t);
        EXPECT_FALSE(r.designCase.has_value()) << d.to;
        EXPECT_EQ(r.error.rfind(d.error, 0), 0U) << r.error;
    }
}

TEST(CptuCase, InputsNoSoundingCouldBeWorkedWithAreRefused)
{
    struct Case {
        CptuInputs inputs;
        const char* member;
    };
    for (const Case& c :
         {Case{{0, 0.0F, std::nullopt, {}}, "/cptu/areaRatio"},
          Case{{0, 1.01F, std::nullopt, {}}, "/cptu/areaRatio"},
          Case{{0, std::nullopt, 0.0F, {}}, "/cptu/unitWeight"},
          Case{{0, std::nullopt, 31.0F, {}}, "/cptu/unitWeight"},
          Case{{-1001.0F, std::nullopt, std::nullopt, {}}, "/cptu/waterDepth"},
          Case{{0, std::nullopt, 18.0F, {{2.0F, 17.0F}}}, "/cptu/unitWeightLayers"},
          Case{{0, std::nullopt, std::nullopt, {{2.0F, 17.0F}, {2.0F, 18.0F}}},
               "/cptu/unitWeightLayers/1/bottom"},
          Case{{0, std::nullopt, std::nullopt, {{0.0F, 17.0F}}}, "/cptu/unitWeightLayers/0/bottom"},
          Case{{0, std::nullopt, std::nullopt, {{2.0F, 0.0F}}}, "/cptu/unitWeightLayers/0/gamma"}}) {
        const auto refused = CheckCptuInputs(c.inputs);
        ASSERT_TRUE(refused.has_value()) << c.member;
        EXPECT_EQ(refused->member, c.member);
    }
    EXPECT_FALSE(CheckCptuInputs({-3.0F, 1.0F, 30.0F, {}}).has_value());
    EXPECT_FALSE(CheckCptuInputs({}).has_value());
}

TEST(CptuCase, DesignOnQtChangesOnlyWhatDependsOnTheConeResistance)
{
    TempFile dir("", "unused");
    const std::filesystem::path dat = dir.dir() / "d.dat";
    const DesignCase qc = CaseOf({CptuFixture("dkr03.gef"), "--size", "14"});
    const std::string qcBytes = DesignedBytes(qc, dat);

    // Designing on qc, the channels change nothing.
    DesignCase bare = qc;
    bare.sounding.channels = {};
    EXPECT_EQ(DesignedBytes(bare, dat), qcBytes);

    // Designing on qt where no reading has u2 changes nothing but the line
    // naming qt in the header.
    DesignCase noU2 = bare;
    noU2.resistance = ConeResistanceUsed::Qt;
    const std::string named = "Cone Resistance: qt (qc corrected for the pore pressure behind the cone)\r\n";
    std::string expected = qcBytes;
    expected.insert(expected.find("Cone Penetration Readings"), named);
    EXPECT_EQ(DesignedBytes(noU2, dat), expected);

    // With u2: the sleeve readings stay, the tips become qc + u2 (1 - a) with
    // the file's a = 0.75, and the reading without u2 keeps its qc.
    DesignCase qt = qc;
    qt.resistance = ConeResistanceUsed::Qt;
    const std::vector<Single> tips = DesignConeResistance(qt);
    ASSERT_EQ(tips.size(), 10U);
    EXPECT_EQ(tips[0], 1.2F + 0.005F * 0.25F);
    EXPECT_EQ(tips[4], qc.sounding.tip[4]);
    EXPECT_EQ(tips[9], 9.3F + 0.120F * 0.25F);
    const CaseOutcome a = Design(qc, DesignWrites{dat.string(), false});
    const CaseOutcome b = Design(qt, DesignWrites{dat.string(), false});
    ASSERT_TRUE(a.Completed() && b.Completed());
    const Project& pa = *a.project;
    const Project& pb = *b.project;
    ASSERT_EQ(pa.NumSteps, pb.NumSteps);
    int tipsChanged = 0;
    for (int i = 1; i <= pa.NumSteps; ++i) {
        EXPECT_EQ(pa.StepDepth[i], pb.StepDepth[i]);
        EXPECT_EQ(pa.StepSleeve[i], pb.StepSleeve[i]);
        EXPECT_GE(pb.StepTip[i], pa.StepTip[i]); // every u2 here is positive
        tipsChanged += pb.StepTip[i] != pa.StepTip[i] ? 1 : 0;
    }
    EXPECT_GT(tipsChanged, pa.NumSteps / 2);
    EXPECT_TRUE(pb.TipIsCorrected);
    EXPECT_FALSE(pa.TipIsCorrected);
    // The working names the tip it was worked with.
    for (const auto& [project, name] : {std::pair{&pa, "step tip"}, std::pair{&pb, "step tip (qt)"}}) {
        const auto working = TraceDesign(*project, {project->NumSteps / 2}, DefaultMethods());
        ASSERT_TRUE(working.has_value());
        int named = 0;
        for (const TraceEntry& e : working->Entries())
            named += e.method == kTraceSteps && e.name == name ? 1 : 0;
        EXPECT_GT(named, 0) << name;
    }
    EXPECT_NE(DesignedBytes(qt, dat).find(named), std::string::npos);
}

TEST(CptuCase, BatchWritesTheQuantitiesWithItsOptionsAndRefusesBadOnes)
{
    TempFile dir("", "unused");
    const std::string gef = CptuFixture("dkr03.gef");
    const CommandRun run = RunCommand(dir.dir(), {gef, "--size", "14", "--cptu-csv", "c.csv", "--water-depth",
                                                  "1.2", "--resistance", "qt", "--unit-weight", "18.5"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("The CPTu quantities were written to file: c.csv"), std::string::npos);
    const std::string csv = ReadBytes(dir.dir() / "c.csv");
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "Depth [m],qc [MPa],u2 [kPa],qt [MPa],fs [kPa],Rf [%],gamma [kN/m3],sigma_v0 [kPa],u0 [kPa],"
              "sigma'_v0 [kPa],Qtn,Fr [%],Bq,n,Ic,Zone");
    // The same text as the core makes of the case with those inputs.
    DesignCase c = CaseOf({gef, "--size", "14"});
    c.cptu = {1.2F, std::nullopt, 18.5F, {}};
    EXPECT_EQ(csv, CptuCsvText(DeriveCptu(c)));
    // The reading at 2.5 m has no u2: its u2 and Bq cells are empty.
    const std::size_t row = csv.find("\r\n2.5,");
    ASSERT_NE(row, std::string::npos);
    EXPECT_EQ(csv.substr(row + 2, csv.find("\r\n", row + 2) - row - 2).find("2.5,0.52,,0.52,11,"), 0U);
    EXPECT_NE(ReadBytes(dir.dir() / "Output.dat").find("Cone Resistance: qt"), std::string::npos);

    // A project keeps the channels, the inputs and qt: reopened it designs the same bytes.
    const CommandRun save = RunCommand(dir.dir(), {gef, "--size", "14", "--resistance", "qt", "--water-depth",
                                                   "1.1", "--output", "a.dat", "--save-project", "p.qvx"});
    ASSERT_EQ(save.status, 0) << save.err;
    const CommandRun reopen = RunCommand(dir.dir(), {"p.qvx", "--output", "b.dat"});
    ASSERT_EQ(reopen.status, 0) << reopen.err;
    EXPECT_EQ(ReadBytes(dir.dir() / "b.dat"), ReadBytes(dir.dir() / "a.dat"));
    EXPECT_EQ(reopen.err, ""); // the saved summary agrees

    struct Bad {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Layers from the command line reach the CSV.
    const CommandRun layered = RunCommand(
        dir.dir(), {gef, "--size", "14", "--cptu-csv", "l.csv", "--unit-weight-layers", "2:16.5,4.5:19"});
    ASSERT_EQ(layered.status, 0) << layered.err;
    c.cptu = {0, std::nullopt, std::nullopt, {{2.0F, 16.5F}, {4.5F, 19.0F}}};
    EXPECT_EQ(ReadBytes(dir.dir() / "l.csv"), CptuCsvText(DeriveCptu(c)));

    for (const Bad& b :
         {Bad{{"--resistance", "qx"}, 2, "--resistance must be qc or qt, not 'qx'"},
          Bad{{"--unit-weight-layers", "2-16"}, 2, "--unit-weight-layers takes BOTTOM:KN_M3"},
          Bad{{"--unit-weight-layers", "2:16", "--unit-weight", "18"}, 1, "not both"},
          Bad{{"--water-depth", "deep"}, 2, "--water-depth must be a number, not 'deep'"},
          Bad{{"--area-ratio", "1.5"}, 1, "The cone's area ratio must be above 0 and at most 1"},
          Bad{{"--cptu-csv", gef}, 2, "the CPTu CSV would replace the data file"}}) {
        std::vector<std::string> args = {gef, "--size", "14"};
        args.insert(args.end(), b.args.begin(), b.args.end());
        const CommandRun r = RunCommand(dir.dir(), args);
        EXPECT_EQ(r.status, b.status) << b.message;
        EXPECT_NE(r.err.find(b.message), std::string::npos) << r.err;
    }
}
