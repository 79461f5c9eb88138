// The CPTu screen driven as a user would (offscreen, with scripted dialogs):
// its named inputs redraw the graphs at once with what the core works out, a
// box that does not read keeps the last graphs and says why, the Ic graph
// stands on the SBTn bands, the export writes the batch command's CSV, and the
// cone and soil plots open it from their toolbars.
#include "PlotFixtures.h"
#include "pipeline/CaseRead.h"
#include "pipeline/CptuCase.h"
#include "results/CptuCsv.h"
#include "ui/FakeDialogs.h"
#include "ui/charts/DepthChart.h"
#include "ui/plots/FrmCptu.h"
#include "ui/plots/FrmPlotConeData.h"
#include "ui/plots/FrmPlotSoil.h"

#include <QAreaSeries>
#include <QChart>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace quarvex;

namespace {

DesignCase Dkr03()
{
    SoundingChoice choice;
    const CaseSounding read =
        ReadCaseSounding(std::string(QUARVEX_TEST_DATA_DIR) + "/cptu/dkr03.gef", choice);
    EXPECT_FALSE(read.refusal.has_value()) << read.refusal.value_or("");
    DesignCase c;
    c.sounding = read.sounding;
    c.information = read.information;
    return c;
}

template <class W> W* Find(QWidget& screen, const char* name)
{
    W* w = screen.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void Trigger(QWidget& screen, const char* key)
{
    for (QAction* a : screen.findChild<QToolBar*>("Toolbar1")->actions())
        if (a->objectName() == key)
            a->trigger();
}

} // namespace

TEST(CptuScreen, InputsRedrawAtOnceWithTheCoresQuantities)
{
    FakeDialogs dialogs;
    DesignCase c = Dkr03();
    FrmCptu screen(c, dialogs);
    QSignalSpy changed(&screen, &FrmCptu::inputsChanged);
    for (const char* name :
         {"ChartConeResistance", "ChartPorePressure", "ChartFrictionRatio", "ChartStress", "ChartIc"})
        Find<DepthChart>(screen, name);

    // The file's area ratio is named as the one in force.
    // The ground lies at 1.35 m: the groundwater at the surface is at that level.
    EXPECT_EQ(Find<QLabel>(screen, "LblCptuNote")->text(),
              "a = 0.75 (file); groundwater at elevation 1.35 m");
    EXPECT_EQ(screen.Chart(0)->Points(1).size(), 10);
    EXPECT_EQ(screen.Chart(1)->Points(0).size(), 9); // the void u2 is no point

    Find<QLineEdit>(screen, "TxtWaterLevel")->setText("1.2");
    ASSERT_EQ(changed.count(), 1);
    c.cptu.waterDepth = 1.2F;
    const CptuProfile expected = DeriveCptu(c);
    const QList<QPointF> u0 = screen.Chart(1)->Points(1);
    ASSERT_EQ(u0.size(), 10);
    // Points are (depth, value).
    EXPECT_DOUBLE_EQ(u0.back().x(), static_cast<double>(4.999F));
    EXPECT_DOUBLE_EQ(u0.back().y(), expected.rows.back().u0);
    const QList<QPointF> ic = screen.Chart(4)->Points(0);
    int defined = 0;
    for (const CptuRow& r : expected.rows)
        defined += r.ic ? 1 : 0;
    EXPECT_EQ(ic.size(), defined);

    Find<QRadioButton>(screen, "OptUnitWeight(1)")->click();
    Find<QLineEdit>(screen, "TxtUnitWeight")->setText("17");
    EXPECT_EQ(screen.Inputs().unitWeight, std::optional<Single>(17.0F));
    for (const CptuRow& r : screen.Profile().rows)
        EXPECT_EQ(r.gamma, 17.0F);
    Find<QRadioButton>(screen, "OptUnitWeight(0)")->click();
    EXPECT_FALSE(screen.Inputs().unitWeight.has_value());

    // A ratio that does not read leaves the graphs as they were and says why.
    const CptuInputs before = screen.Inputs();
    Find<QLineEdit>(screen, "TxtAreaRatio")->setText("1.5");
    EXPECT_EQ(screen.Inputs(), before);
    EXPECT_TRUE(Find<QLabel>(screen, "LblCptuNote")->text().contains("area ratio must be"));
    Find<QLineEdit>(screen, "TxtAreaRatio")->setText("0.8");
    EXPECT_EQ(screen.Profile().areaRatio, 0.8F);
    EXPECT_EQ(Find<QLabel>(screen, "LblCptuNote")->text(),
              "a = 0.8 (entered); groundwater at elevation 0.15 m");
}

TEST(CptuScreen, IcStandsOnTheZoneBandsAndTheExportIsTheBatchCommandsCsv)
{
    FakeDialogs dialogs;
    DesignCase c = Dkr03();
    c.cptu.waterDepth = 0.5F;
    FrmCptu screen(c, dialogs);
    int bands = 0;
    for (QAbstractSeries* s : screen.Chart(4)->chart()->series())
        bands += qobject_cast<QAreaSeries*>(s) != nullptr ? 1 : 0;
    EXPECT_EQ(bands, 6);
    EXPECT_EQ(screen.Chart(4)->ValueAxisRange(), QPointF(1, 4));

    QTemporaryDir dir;
    const QString path = dir.filePath("x.csv");
    dialogs.saveResults.push_back(path);
    Trigger(screen, "ExportCsv");
    std::ifstream in(path.toStdString(), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, CptuCsvText(DeriveCptu(c)));
    ASSERT_EQ(dialogs.saveRequests.size(), 1U);
    EXPECT_EQ(dialogs.saveRequests[0].fileName, "dkr03-cptu.csv");

    // Elevation: the ground's 1.35 m NAP (held in ft) less the depth.
    Trigger(screen, "Toggle");
    EXPECT_TRUE(screen.ShowsElevation());
    EXPECT_NEAR(screen.Chart(0)->Points(0).front().x(), 1.35 - 0.5, 1e-5);
    DesignCase unknown = Dkr03();
    unknown.information.groundElevation = kNoElevation;
    FrmCptu without(unknown, dialogs);
    const std::size_t shown = dialogs.messages.size();
    Trigger(without, "Toggle");
    EXPECT_FALSE(without.ShowsElevation());
    EXPECT_EQ(dialogs.messages.size(), shown + 1);
}

TEST(CptuScreen, TheConeAndSoilPlotsAskForItFromTheirToolbars)
{
    FakeDialogs dialogs;
    Project p = quarvex::testing::MakeSounding(200);
    quarvex::testing::ReadyForConePlot(p);
    {
        FrmPlotConeData cone(p, dialogs);
        QSignalSpy asked(&cone, &FrmPlotConeData::cptuRequested);
        Trigger(cone, "Cptu");
        EXPECT_EQ(asked.count(), 1);
    }
    FrmPlotSoil soil(p, dialogs, quarvex::testing::ReadyForSoilPlot(p));
    QSignalSpy asked(&soil, &FrmPlotSoil::cptuRequested);
    Trigger(soil, "Cptu");
    EXPECT_EQ(asked.count(), 1);
}
