// A fifth method and a fifth format, registered in this file's own tables and
// nowhere else, reach every place that lists methods or formats: the design
// screen's boxes and design-load rows, the output file, the results screen's box,
// legend and curves in the method's colour, its CSV, the Working window, the
// batch command's --help, --format, --fs and --verify, site.csv and the open
// dialog's filters. The built-in tables stay as they were.

#include "DesignFixtures.h"
#include "core/CsvLines.h"

#include "batch/BatchOptions.h"
#include "batch/Site.h"
#include "design/DesignCommon.h"
#include "design/DesignRun.h"
#include "design/Methods.h"
#include "design/Verification.h"
#include "design/Working.h"
#include "input/formats/Readers.h"
#include "project/NumberText.h"
#include "screenlogic/DesignView.h"
#include "screenlogic/WorkingView.h"
#include "ui/FakeDialogs.h"
#include "ui/charts/DepthChart.h"
#include "ui/design/FrmPileDesign.h"
#include "ui/design/FrmPlotResults.h"
#include "ui/design/FrmWorking.h"
#include "ui/shell/OpenFileFlow.h"

#include <QAction>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace quarvex;
using namespace quarvex::testing;

namespace {

constexpr const char* kProbe = "Probe";
const Rgb kProbeColour{255, 128, 0};

// A made-up method: end bearing of the step's tip over the tip area, friction
// of 0.01 ton per step; it records its working and has one reference case.
MethodEntry ProbeMethod()
{
    MethodEntry m{kProbe,
                  kProbe,
                  "Probe Method",
                  [](Project& p, const MethodRunInputs& in) {
                      const MethodArrays a = ExtraResults(p, kProbe);
                      RunMethodFrame(
                          p, p.NumSteps, *a.endBearing, *a.friction, *a.ultimate,
                          [&p, &in](int i) {
                              const StepTrace t(in.trace, i, kProbe, "End bearing");
                              const Single q = p.StepTip[i] * p.PileTipArea;
                              t("tip over the tip area", q, "tons");
                              return q;
                          },
                          [](int) { return 0.01F; }, in.trace, kProbe);
                  },
                  [](Project& p) { return ExtraResults(p, kProbe); },
                  [](Project& p) { return ExtraCorrected(p, kProbe); }};
    m.captions = CaptionsOf(kProbe);
    m.colour = kProbeColour;
    m.marker = LegendMarker::Square;
    m.traceName = kProbe;
    m.verification = [](VerificationCases& b) {
        b.Add("P1", "probe end bearing, uniform qc 100 tsf", "the probe's own equation: 100 x 1.36111",
              136.1111, "tons", [&b] {
                  Project p = b.Uniform(100, 0.5F, kVerifySand);
                  return (*ExtraResults(p, kProbe).endBearing)[VerificationCases::kTipStep];
              });
    };
    return m;
}

// The built-in table with the probe before the average, which does not take it.
MethodTable FiveMethods()
{
    MethodTable t = DefaultMethods();
    t.insert(t.end() - 1, ProbeMethod());
    return t;
}

// A made-up format: files that start "#PROBE".
class ProbeReader final : public SoundingReader {
public:
    std::string_view Name() const override { return "Probe"; }
    std::string_view Key() const override { return "probe"; }
    std::string_view DialogFilter() const override { return "Probe Files (*.prb)"; }
    std::string_view HelpName() const override { return "a probe header"; }
    bool Recognises(std::string_view firstBytes) const override { return firstBytes.starts_with("#PROBE"); }
    ReadOutcome Read(const std::string& path, const ReadOptions&) const override
    {
        return {{}, path + ": probe files hold no readings"};
    }
};

// The built-in readers with the probe's before the plain reader, which takes any file.
std::vector<const SoundingReader*> FiveReaders()
{
    static const ProbeReader probe;
    const ReaderTable builtIn = SoundingReaders();
    std::vector<const SoundingReader*> t(builtIn.begin(), builtIn.end());
    t.insert(t.end() - 1, &probe);
    return t;
}

// The text with every run of blanks and line breaks made one blank, so that a
// phrase is found however --help wraps it.
std::string OneLine(const std::string& text)
{
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (blank && !out.empty() && out.back() == ' ')
            continue;
        out += blank ? ' ' : c;
    }
    return out;
}

std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    std::stringstream s(line);
    for (std::string cell; std::getline(s, cell, ',');)
        cells.push_back(cell);
    return cells;
}

std::vector<std::string> Lines(const std::string& text)
{
    return quarvex::testing::CrLfLines(text);
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        p = DesignReadyProject(kSample11, 9);
        ASSERT_GT(p.NumSteps, 100);
    }

    // "Analysis" on the design screen of the five methods with a 14-inch pile
    // to 40 ft and a design load of 60 tons, the probe's FS 3; the run opens the
    // results.
    std::string DesignOnScreen(FrmPileDesign& s, FakeDialogs& d)
    {
        const QString file = dir.filePath("five.dat");
        d.saveResults = {file};
        Find<QAbstractButton>(s, "OptFileSelect")->click();
        Find<QComboBox>(s, "CombSection")->setEditText("14");
        Find<QAbstractButton>(s, "OptDepth")->click();
        QTest::keyClicks(Find<QLineEdit>(s, "TxtTipElev"), "40");
        QTest::keyClicks(Find<QLineEdit>(s, "TxtDesignLoad"), "60");
        QLineEdit* probeFactor = Find<QLineEdit>(s, "TxtFactor(3)");
        probeFactor->clear();
        QTest::keyClicks(probeFactor, "3");
        QSignalSpy results(&s, &FrmPileDesign::resultsRequested);
        Find<QAbstractButton>(s, "CmdDesign")->click();
        EXPECT_EQ(results.count(), 1);
        return ReadWholeFile(file);
    }

    const MethodTable methods = FiveMethods();
    QTemporaryDir dir;
    Project p;
    FakeDialogs dialogs;
};

} // namespace

// The design screen offers a box and a design-load row per entry; the average
// greys only the methods it names; the run writes the probe's table into the
// output file before the average's, and the average stays that of the three.
TEST_F(RegistryTest, DesignScreenBoxesLoadRowsAndOutputFile)
{
    FakeDialogs d;
    FrmPileDesign s(p, d, methods);
    const char* captions[] = {" LCPC Design Method", " Schmertmann Design Method",
                              " de Ruiter and Beringen Design Method ", " Probe Design Method",
                              " Average of Methods "};
    for (int k = 0; k < 5; ++k) {
        auto* box = Find<QCheckBox>(s, QString("ChkMethod(%1)").arg(k));
        ASSERT_NE(box, nullptr) << k;
        EXPECT_EQ(box->text().toStdString(), captions[k]);
        auto* label = Find<QLabel>(s, QString("LblFactor(%1)").arg(k));
        ASSERT_NE(label, nullptr) << k;
        EXPECT_EQ(label->text().toStdString(), methods[static_cast<std::size_t>(k)].name + " FS");
    }
    EXPECT_EQ(Find<QCheckBox>(s, "ChkMethod(5)"), nullptr);
    EXPECT_EQ(Find<QLineEdit>(s, "TxtFactor(5)"), nullptr);

    Find<QCheckBox>(s, "ChkMethod(4)")->click();
    EXPECT_EQ(s.MethodValues(), (std::vector<int>{1, 1, 1, 1, 0}));
    Find<QCheckBox>(s, "ChkMethod(4)")->click();
    EXPECT_EQ(s.MethodValues(), (std::vector<int>{2, 2, 2, 1, 1}));
    EXPECT_EQ(Find<QCheckBox>(s, "ChkMethod(3)")->checkState(), Qt::Checked);

    const std::string file = DesignOnScreen(s, d);
    const auto deRuiter = file.find("\r\nde Ruiter and Beringen Method\r\n");
    const auto probe = file.find("\r\nProbe Method\r\n");
    const auto average = file.find("\r\nAverage\r\n");
    ASSERT_NE(probe, std::string::npos);
    EXPECT_LT(deRuiter, probe);
    EXPECT_LT(probe, average);

    const MethodStore& own = p.ExtraMethodResults.at(kProbe);
    const int i = 60;
    EXPECT_EQ(own.EndBearing[i], p.StepTip[i] * p.PileTipArea);
    EXPECT_EQ(p.AvgUltimate[i], (p.LcpcUltimate[i] + p.SchmUltimate[i] + p.DeRuiterUltimate[i]) / 3);

    const auto kept = KeptDesignBasis(p, methods);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->methods.size(), 5U);
    EXPECT_EQ(kept->methods[3].name, kProbe);
    EXPECT_EQ(kept->methods[3].factor, 3.0F);
}

// The results screen: the probe's box (named for its key), legend heading and
// rows, and two curves in its colour with its values; its box hides them; the
// design screen's unticked box takes it off; the summary and design curve of the
// load; the Working window shows its working; "Export CSV" writes its columns.
TEST_F(RegistryTest, ResultsScreenWorkingWindowAndCsv)
{
    FakeDialogs d;
    FrmPileDesign design(p, d, methods);
    DesignOnScreen(design, d);
    FrmPlotResults s(
        p, dialogs, [&design] { return design.MethodValues(); }, methods);

    // The built-in controls keep their names and captions.
    const char* names[] = {"LCPCCheck", "SchmertCheck", "DeRuiterCheck", "ProbeCheck", "AvgCheck"};
    const char* checks[] = {"LCPC Method", "Schmertmann Method", "de Ruiter and Beringen Method",
                            "Probe Method", "Average of Methods"};
    for (int k = 0; k < 5; ++k) {
        auto* box = Find<QCheckBox>(s, names[k]);
        ASSERT_NE(box, nullptr) << names[k];
        EXPECT_EQ(box->text().toStdString(), checks[k]);
        EXPECT_TRUE(box->isChecked());
    }
    // Series 6 and 7 are the probe's, 8 and 9 the average's; headings follow at 10.
    const std::pair<int, const char*> legend[] = {{6, "Probe End Bearing"},
                                                  {7, "Probe Ult. Capacity"},
                                                  {8, "Average End Bearing"},
                                                  {10, "LCPC "},
                                                  {13, "Probe"},
                                                  {14, "Average"}};
    for (const auto& [i, text] : legend)
        EXPECT_EQ(Find<QLabel>(s, QString("SeriesText(%1)").arg(i))->text().toStdString(), text) << i;
    EXPECT_NE(Find<QLabel>(s, "Shape1(6)"), nullptr);

    DepthChart* chart = s.CapacityChart();
    ASSERT_EQ(chart->SeriesCount(), 10);
    EXPECT_EQ(chart->Legend(6), "Probe End Bearing");
    EXPECT_EQ(chart->Legend(7), "Probe Ultimate Capacity");
    const MethodStore& own = p.ExtraMethodResults.at(kProbe);
    const QList<QPointF> drawn = chart->Points(6);
    ASSERT_FALSE(drawn.isEmpty());
    for (const QPointF& pt : drawn) { // (depth, value)
        const int step = NearestStep(p, pt.x());
        EXPECT_EQ(pt.y(), static_cast<double>(own.EndBearing[step])) << pt.x();
    }
    const QColor colour(kProbeColour.red, kProbeColour.green, kProbeColour.blue);
    int inColour = 0;
    for (QAbstractSeries* series : chart->chart()->series())
        if (auto* line = qobject_cast<QLineSeries*>(series);
            line != nullptr && line->name() == "Probe End Bearing") {
            EXPECT_EQ(line->pen().color(), colour);
            ++inColour;
        }
    EXPECT_GT(inColour, 0);

    // The design load's summary names it; its design curve is in its colour.
    const QStringList summary = [&] {
        QStringList lines;
        auto* list = Find<QListWidget>(s, "LstDesignSummary");
        for (int k = 0; list != nullptr && k < list->count(); ++k)
            lines << list->item(k)->text();
        return lines;
    }();
    EXPECT_TRUE(summary.join("\n").contains("Probe: FS 3, required tip depth"))
        << summary.join("\n").toStdString();
    int designCurves = 0;
    for (QAbstractSeries* series : chart->chart()->series()) {
        if (series->objectName() == "DesignCapacity(3)") {
            EXPECT_EQ(qobject_cast<QLineSeries*>(series)->pen().color(), colour);
            ++designCurves;
        }
    }
    EXPECT_EQ(designCurves, 1);

    // Its box hides its curves and rows; the design screen's box takes it away.
    Find<QCheckBox>(s, "ProbeCheck")->click();
    EXPECT_FALSE(s.State().SeriesVisible(6));
    EXPECT_TRUE(Find<QWidget>(s, "LegendRow(6)")->isHidden());
    EXPECT_TRUE(s.State().SeriesVisible(8));
    Find<QCheckBox>(s, "ProbeCheck")->click();
    EXPECT_TRUE(s.State().SeriesVisible(6));

    // The Working window groups its working under its name with the values of
    // the results.
    s.findChild<QAction*>("Working")->trigger();
    ASSERT_NE(s.Working(), nullptr);
    const int tip = s.Working()->Step();
    const std::string working = s.Working()->PlainText().toStdString();
    EXPECT_NE(working.find("\nProbe\n"), std::string::npos) << working.substr(0, 300);
    EXPECT_NE(working.find("    tip over the tip area: " + GeneralForm(own.EndBearing[tip]) + " tons\n"),
              std::string::npos);
    EXPECT_NE(working.find("    cumulative friction: " + GeneralForm(own.Friction[tip]) + " tons\n"),
              std::string::npos);
    Find<QCheckBox>(s, "ProbeCheck")->click();
    EXPECT_EQ(s.Working()->PlainText().toStdString().find("\nProbe\n"), std::string::npos);
    Find<QCheckBox>(s, "ProbeCheck")->click();

    const QString csv = dir.filePath("five.csv");
    dialogs.saveResults = {csv};
    s.findChild<QAction*>("ExportCsv")->trigger();
    const std::vector<std::string> rows = Lines(ReadWholeFile(csv));
    ASSERT_GT(rows.size(), static_cast<std::size_t>(tip));
    const std::vector<std::string> heading = Cells(rows[0]);
    const auto column = std::find(heading.begin(), heading.end(), "ProbeEndBearing");
    ASSERT_NE(column, heading.end()) << rows[0];
    EXPECT_EQ(*(column + 3), "AvgEndBearing");
    EXPECT_EQ(Cells(rows[static_cast<std::size_t>(tip)])[static_cast<std::size_t>(column - heading.begin())],
              GeneralForm(own.EndBearing[tip]));

    // Unticked on the design screen, the method loses its box and curves.
    Find<QCheckBox>(design, "ChkMethod(3)")->click();
    s.PlotCapacity(0);
    EXPECT_FALSE(Find<QCheckBox>(s, "ProbeCheck")->isEnabled());
    EXPECT_FALSE(s.State().SeriesVisible(6));
    EXPECT_TRUE(s.State().SeriesVisible(0));
}

// The batch command's --help, --fs and --verify of the table, and the columns
// of site.csv and site-profile.csv.
TEST_F(RegistryTest, BatchHelpFactorsVerificationAndSiteColumns)
{
    const std::string help = OneLine(batch::HelpText(methods));
    for (const char* phrase :
         {"runs the LCPC, Schmertmann, de Ruiter and Beringen and Probe methods and their "
          "average,",
          "the fifteen capacity arrays", "--fs F | F1,F2,F3,F4,F5 asd:",
          "one each for LCPC,Schmertmann,de Ruiter,Probe,Average", "--phi F | F1,F2,F3,F4,F5"})
        EXPECT_NE(help.find(phrase), std::string::npos) << phrase << "\n" << help;
    EXPECT_EQ(OneLine(batch::HelpText()).find("Probe"), std::string::npos);

    std::string error;
    const std::vector<std::string> args{"x.txt", "--size", "14", "--load", "60", "--fs", "2,2,2,3,2"};
    const auto five = batch::ParseOptions(args, error, methods);
    ASSERT_TRUE(five) << error;
    ASSERT_TRUE(five->designLoad);
    EXPECT_EQ(five->designLoad->factors, (std::vector<std::string>{"2", "2", "2", "3", "2"}));
    EXPECT_FALSE(batch::ParseOptions(args, error));

    const std::vector<VerificationCase> cases = RunVerification(methods);
    const auto own =
        std::find_if(cases.begin(), cases.end(), [](const VerificationCase& c) { return c.id == "P1"; });
    ASSERT_NE(own, cases.end());
    EXPECT_TRUE(own->Passed()) << own->computed;
    EXPECT_EQ(own - cases.begin(), static_cast<std::ptrdiff_t>(RunVerification().size()));
    EXPECT_NE(VerificationReport(cases).find("PASS P1  probe end bearing"), std::string::npos);
    EXPECT_TRUE(AllPassed(cases));

    // Two soundings designed with the table, gathered as a site run gathers them.
    struct NoQuestions : DesignQuestions {
        bool EnterSoilLayers(Project&) override { return true; }
        void ChooseTipOption(Project& q) override { q.TipOption = 0; }
    } questions;
    DesignBasis basis;
    basis.load = 60;
    for (const MethodEntry& m : methods)
        basis.methods.push_back(MethodFactor{m.key, m.name, 2.5F});
    // The average names its methods: the probe before it is not among them.
    EXPECT_TRUE(methods[2].Averaged(methods));
    EXPECT_FALSE(methods[3].Averaged(methods));
    batch::SiteResult site;
    site.tip.resize(methods.size());
    std::vector<float> probeUltimates;
    const std::pair<const char*, int> samples[] = {{kSample11, 9}, {kSample12, 12}};
    for (const auto& [sample, titleLines] : samples) {
        Project q = DesignReadyProject(sample, titleLines);
        ASSERT_GT(q.NumSteps, 100) << sample;
        q.PileType = 9;
        q.PileShape = 0;
        q.PileSizeText = "14";
        q.PileSize = 14.0F / 12;
        q.PileTopDepth = 5;
        q.PileTipDepth = 30;
        q.OutputFileName = dir.filePath(QString("%1.dat").arg(sample)).toStdString();
        ASSERT_EQ(RunDesign(q, DesignRunInputs{}, questions, methods).outcome, DesignOutcome::Completed);
        const StepRange steps = AnalysisSteps(q);
        ASSERT_FALSE(steps.empty());
        const DesignDecision decision = DecideOnResults(q, methods, basis);
        batch::SiteRow row;
        row.sounding.name = sample;
        row.ok = true;
        row.run.designed.emplace();
        batch::DesignedCapacities& c = *row.run.designed;
        c.stepSize = q.StepSize;
        c.tipStep = steps.last;
        c.tipDepth = q.StepDepth[steps.last];
        for (std::size_t m = 0; m < methods.size(); ++m) {
            const ConstMethodArrays a = methods[m].Results(q);
            const float values[] = {(*a.endBearing)[steps.last], (*a.friction)[steps.last],
                                    (*a.ultimate)[steps.last]};
            c.methods.push_back({values[0], values[1], values[2], {}, {}, {}, {}});
            for (std::size_t k = 0; k < 3; ++k)
                site.tip[m][k].Add(values[k]);
            c.designAtTip.push_back(decision.methods[m].tipCapacity);
            c.passes.push_back(decision.methods[m].passes);
        }
        probeUltimates.push_back(c.methods[3].ultimate);
        site.rows.push_back(row);
    }
    ASSERT_NE(probeUltimates[0], probeUltimates[1]);

    const std::vector<std::string> rows =
        Lines(batch::SiteCsvText(site, RecommendedCorrelationFactors(), true, methods));
    ASSERT_EQ(rows.size(), 1U + 2U + 7U);
    const std::vector<std::string> heading = Cells(rows[0]);
    auto at = [&](const char* name) {
        const auto it = std::find(heading.begin(), heading.end(), name);
        EXPECT_NE(it, heading.end()) << name << " in " << rows[0];
        return static_cast<std::size_t>(it - heading.begin());
    };
    EXPECT_EQ(at("ProbeEndBearing") + 3, at("AvgEndBearing"));
    EXPECT_EQ(at("ProbeRequiredTip") + 1, at("AvgDesign"));
    EXPECT_EQ(heading.size(), 8U + 5U * 3U + 5U * 3U);
    for (std::size_t r = 0; r < 2; ++r)
        EXPECT_EQ(Cells(rows[1 + r])[at("ProbeUltimate")], GeneralForm(probeUltimates[r]));
    EXPECT_EQ(Cells(rows[3])[at("ProbeUltimate")], "2"); // n
    EXPECT_EQ(Cells(rows[5])[at("ProbeUltimate")],       // minimum
              GeneralForm(std::min(probeUltimates[0], probeUltimates[1])));

    const std::string profile = batch::SiteProfileText(site, RecommendedCorrelationFactors(), methods);
    const std::string profileHeading = profile.substr(0, profile.find("\r\n"));
    EXPECT_NE(profileHeading.find(",DeRuiterCharacteristic,ProbeN,ProbeMean,"), std::string::npos)
        << profileHeading;
    EXPECT_NE(profileHeading.find(",ProbeCharacteristic,AvgN,"), std::string::npos) << profileHeading;
}

// The format: its filter in the open dialog after the built-in ones (all files
// and the plain format's first, as ever), its key for --format, and --help.
TEST(RegistryFormats, OpenDialogFormatOptionAndHelp)
{
    const std::vector<const SoundingReader*> readers = FiveReaders();
    const OpenFileRequest r = DataFileRequest(QStringLiteral("/samples"), readers);
    EXPECT_EQ(r.filters, (QStringList{"All Files (*.*)", "ASCII Files (*.dat; *.txt; *.prn)",
                                      "GEF Files (*.gef)", "AGS4 Files (*.ags)", "BRO-XML Files (*.xml)",
                                      "Text Files (*.csv; *.tsv; *.txt)", "Probe Files (*.prb)"}));
    EXPECT_EQ(DataFileRequest(QStringLiteral("/samples")).filters.size(), 6);

    std::string error;
    const std::vector<std::string> args{"x.prb", "--size", "14", "--format", "PROBE"};
    const auto options = batch::ParseOptions(args, error, DefaultMethods(), readers);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->format, "probe");
    EXPECT_FALSE(batch::ParseOptions(args, error));
    EXPECT_EQ(error, "--format must be auto, gef, ags, bro, table or plain, not 'PROBE'");
    EXPECT_FALSE(
        batch::ParseOptions({"x.prb", "--size", "14", "--format", "xml"}, error, DefaultMethods(), readers));
    EXPECT_EQ(error, "--format must be auto, gef, ags, bro, table, probe or plain, not 'xml'");

    const std::string help = OneLine(batch::HelpText(DefaultMethods(), readers));
    EXPECT_NE(
        help.find("--format auto|plain|gef|ags|bro|table|probe the file's format (default auto: GEF, AGS4, "
                  "BRO-XML, a heading row or a probe header by its content, else plain)"),
        std::string::npos)
        << help;
}
