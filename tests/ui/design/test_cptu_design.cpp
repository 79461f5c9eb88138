// A piezocone sounding through the desktop: the channels read with the file
// reach the CPTu screen opened from the cone plot, the inputs entered there and
// the cone resistance chosen on the design screen go into the design case, and
// a design on qt writes what the core writes for that case.
#include "DesignFixtures.h"

#include "pipeline/Design.h"
#include "pipeline/DesignCase.h"
#include "ui/FakeDialogs.h"
#include "ui/design/FrmPileDesign.h"
#include "ui/plots/FrmCptu.h"
#include "ui/shell/FrmOpenFile.h"
#include "ui/shell/Frm_Titles.h"
#include "ui/shell/Navigator.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace quarvex;
using namespace quarvex::testing;

TEST(CptuDesign, ScreensCarryTheChannelsInputsAndQtIntoTheCase)
{
    QTemporaryDir dir;
    Project p;
    FakeDialogs dialogs;
    Navigator nav{p, dialogs};
    nav.StartWithoutSplash();
    dialogs.openResults.push_back(QStringLiteral(QUARVEX_TEST_DATA_DIR "/cptu/dkr03.gef"));
    nav.OpenFileScreen()->findChild<QPushButton*>("CmdOpenFile")->click();
    nav.OpenFileScreen()->findChild<QPushButton*>("CmdPlot")->click();
    nav.Titles()->findChild<QPushButton*>("CmdOK")->click();
    ASSERT_TRUE(nav.Document().sounding.has_value());
    EXPECT_EQ(nav.Document().sounding->channels.U2.size(), 10U);

    for (QAction* a : nav.ConePlot()->findChild<QToolBar*>("Toolbar1")->actions())
        if (a->objectName() == "Cptu")
            a->trigger();
    auto* cptu = qobject_cast<FrmCptu*>(nav.Cptu());
    ASSERT_NE(cptu, nullptr);
    EXPECT_TRUE(cptu->Profile().hasU2);
    cptu->findChild<QLineEdit*>("TxtWaterLevel")->setText("1.2");
    cptu->findChild<QLineEdit*>("TxtAreaRatio")->setText("0.7");
    cptu->close();

    nav.ConePlotNext();
    nav.SoilPlotNext();
    auto* design = qobject_cast<FrmPileDesign*>(nav.PileDesign());
    ASSERT_NE(design, nullptr);
    ContinueAtTipOptions(*design);
    dialogs.saveResults.push_back(dir.filePath("run.dat"));
    design->findChild<QRadioButton*>("OptFileSelect")->click();
    design->findChild<QComboBox*>("CombSection")->setEditText("14");
    auto* resistance = design->findChild<QComboBox*>("CombConeResistance");
    ASSERT_NE(resistance, nullptr);
    EXPECT_EQ(resistance->currentIndex(), 0); // qc unless asked
    resistance->setCurrentIndex(1);
    design->findChild<QPushButton*>("CmdDesign")->click();

    ASSERT_TRUE(nav.Document().designCase.has_value());
    const DesignCase& c = *nav.Document().designCase;
    EXPECT_EQ(c.resistance, ConeResistanceUsed::Qt);
    EXPECT_EQ(c.cptu.waterDepth, 1.2F);
    EXPECT_EQ(c.cptu.areaRatio, std::optional<Single>(0.7F));
    EXPECT_EQ(c.sounding.channels.AreaRatio, std::optional<Single>(0.75F));
    const std::string screens = ReadWholeFile(dir.filePath("run.dat"));
    EXPECT_NE(screens.find("Cone Resistance: qt"), std::string::npos);
    EXPECT_TRUE(p.TipIsCorrected); // the project the screens show, whose working names qt
    const std::string again = dir.filePath("again.dat").toStdString();
    ASSERT_TRUE(Design(c, DesignWrites{again}).run.exported);
    EXPECT_TRUE(ReadWholeFile(QString::fromStdString(again)) == screens);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
