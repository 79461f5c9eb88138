// The whole road from the open-file screen through the design run to the
// results, the corrections and back, as the navigator carries it out.

#include "DesignFixtures.h"

#include "pipeline/Design.h"
#include "pipeline/DesignCase.h"
#include "ui/FakeDialogs.h"
#include "ui/charts/DepthChart.h"
#include "ui/design/FrmCorrection.h"
#include "ui/design/FrmPileDesign.h"
#include "ui/design/FrmPlotResults.h"
#include "ui/shell/FrmOpenFile.h"
#include "ui/shell/Frm_Titles.h"
#include "ui/shell/Navigator.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

using namespace quarvex;
using namespace quarvex::testing;

namespace {

const QString kEnglish = QStringLiteral(QUARVEX_BUNDLED_SAMPLES_DIR "/english_ft-tsf_comma.txt");

class DesignNavigation : public ::testing::Test {
protected:
    void SetUp() override
    {
        nav.StartWithoutSplash();
        dialogs.openResults.push_back(kEnglish);
        nav.OpenFileScreen()->findChild<QPushButton*>("CmdOpenFile")->click();
        nav.OpenFileScreen()->findChild<QPushButton*>("CmdPlot")->click();
        nav.Titles()->findChild<QPushButton*>("CmdOK")->click();
        nav.ConePlotNext();
        nav.SoilPlotNext();
        design = qobject_cast<FrmPileDesign*>(nav.PileDesign());
        ASSERT_NE(design, nullptr);
        // The tip options, when asked, continue with option 1.
        ContinueAtTipOptions(*design);
        dialogs.saveResults.push_back(dir.filePath("run.dat"));
        design->findChild<QRadioButton*>("OptFileSelect")->click();
        design->findChild<QComboBox*>("CombSection")->setEditText("14");
    }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    FrmPlotResults* Results() { return qobject_cast<FrmPlotResults*>(nav.Results()); }

    QTemporaryDir dir;
    Project p;
    FakeDialogs dialogs;
    Navigator nav{p, dialogs};
    FrmPileDesign* design = nullptr;
};

} // namespace

TEST_F(DesignNavigation, AnalysisResultsCorrectionAndBack)
{
    // LCPC is not wanted on the results.
    design->findChild<QCheckBox*>("ChkMethod(0)")->click();
    dialogs.messages.clear();
    design->findChild<QPushButton*>("CmdDesign")->click();
    ASSERT_NE(Results(), nullptr);
    EXPECT_NE(nav.PileDesign(), nullptr); // stays underneath
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_NE(dialogs.messages[0].text.find("run.dat"), std::string::npos);
    EXPECT_FALSE(Results()->findChild<QCheckBox*>("LCPCCheck")->isEnabled());
    EXPECT_TRUE(Results()->findChild<QCheckBox*>("SchmertCheck")->isChecked());

    // Whole-depth factors double the end bearing on the graph.
    const auto before = Results()->CapacityChart()->Points(2);
    ASSERT_FALSE(before.isEmpty());
    Results()->findChild<QAction*>("Correction")->trigger();
    auto* correction = qobject_cast<FrmCorrection*>(nav.Correction());
    ASSERT_NE(correction, nullptr);
    // Asked again, the same screen comes to the front.
    Results()->findChild<QAction*>("Correction")->trigger();
    EXPECT_EQ(nav.Correction(), correction);
    auto* end = correction->findChild<QLineEdit*>("EndText");
    end->clear();
    QTest::keyClicks(end, "2");
    correction->findChild<QPushButton*>("Command2")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(nav.Correction(), nullptr);
    const auto after = Results()->CapacityChart()->Points(2);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_FLOAT_EQ(static_cast<float>(after.first().y()),
                    static_cast<float>(2.0 * float(before.first().y())));

    // A second run replaces the results and drops the corrections.
    design->findChild<QPushButton*>("CmdDesign")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(Results(), nullptr);
    EXPECT_EQ(p.CorrectionState, 0);
    EXPECT_EQ(Results()->CapacityChart()->Points(2).first().y(), before.first().y());

    // Exit answered No changes nothing; Back returns to the design screen.
    Results()->findChild<QAction*>("Exit")->trigger();
    EXPECT_FALSE(nav.Ended());
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text, "Are you sure you want to Exit the Program?");
    Results()->findChild<QAction*>("Back")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(nav.Results(), nullptr);
    ASSERT_NE(nav.PileDesign(), nullptr);

    // Yes, then the design never saved is discarded.
    dialogs.answers = {MsgAnswer::Yes, MsgAnswer::Discard};
    design->findChild<QPushButton*>("cmdExit")->click();
    EXPECT_TRUE(nav.Ended());
}

// The desktop's design is a case: designed again from its text form alone, it
// writes the output file the screens wrote.
TEST_F(DesignNavigation, TheDesignIsACaseThatDesignsTheSameFile)
{
    design->findChild<QRadioButton*>("OptTopSelect")->click();
    QTest::keyClicks(design->findChild<QLineEdit*>("TxtTopElev"), "4");
    ASSERT_FALSE(nav.Document().designCase.has_value());
    ASSERT_TRUE(nav.Document().sounding.has_value());
    EXPECT_EQ(nav.Document().sounding->depth.size(), static_cast<std::size_t>(p.NumReadings));
    design->findChild<QPushButton*>("CmdDesign")->click();
    ASSERT_NE(Results(), nullptr);
    const DesignDocument& document = nav.Document();
    ASSERT_TRUE(document.designCase.has_value());
    ASSERT_TRUE(document.outcome.has_value());
    EXPECT_TRUE(document.outcome->Completed());
    const DesignCase& c = *document.designCase;
    EXPECT_EQ(c.pileSizeText, "14");
    EXPECT_EQ(c.analysisTop, std::optional<Single>(4.0F));
    EXPECT_FALSE(c.analysisTip.has_value());
    EXPECT_TRUE(c.manualLayers.empty());

    const CaseTextRead back = CaseFromText(CaseToText(c));
    ASSERT_TRUE(back.designCase.has_value()) << back.error;
    const std::string again = dir.filePath("again.dat").toStdString();
    const CaseOutcome outcome = Design(*back.designCase, DesignWrites{again});
    ASSERT_TRUE(outcome.run.exported);
    const std::string screens = ReadWholeFile(dir.filePath("run.dat"));
    ASSERT_GT(screens.size(), 1000U);
    EXPECT_TRUE(ReadWholeFile(QString::fromStdString(again)) == screens);
    // What the results screen shows is the outcome's.
    EXPECT_EQ(p.NumSteps, outcome.project->NumSteps);
    for (int i = 1; i <= p.NumSteps; ++i)
        ASSERT_EQ(p.AvgUltimate[i], outcome.project->AvgUltimate[i]) << i;
}

// A design is kept in a project file: the unsaved mark, the question before
// it would be lost (Cancel keeps everything), Save, and a later run that
// finds it among the recent projects and reopens it to the same results.
TEST_F(DesignNavigation, AProjectIsSavedAndReopensToTheSameResults)
{
    const QString settingsFile = dir.filePath("settings.ini");
    nav.Session().UseSettings(std::make_unique<QSettings>(settingsFile, QSettings::IniFormat));
    design->findChild<QRadioButton*>("OptTopSelect")->click();
    QTest::keyClicks(design->findChild<QLineEdit*>("TxtTopElev"), "4");
    design->findChild<QPushButton*>("CmdDesign")->click();
    ASSERT_NE(Results(), nullptr);
    EXPECT_TRUE(Results()->isWindowModified());
    EXPECT_TRUE(Results()->windowTitle().endsWith(" - Untitled[*]"))
        << Results()->windowTitle().toStdString();

    // Exit asks about the unsaved design; Cancel keeps the program as it was.
    dialogs.messages.clear();
    dialogs.answers = {MsgAnswer::Yes, MsgAnswer::Cancel};
    Results()->findChild<QAction*>("Exit")->trigger();
    EXPECT_FALSE(nav.Ended());
    ASSERT_EQ(dialogs.messages.size(), 2U);
    EXPECT_EQ(dialogs.messages[1].text, "Save changes to Untitled?");
    EXPECT_EQ(dialogs.messages[1].buttons, MsgButtons::SaveDiscardCancel);
    ASSERT_NE(Results(), nullptr);
    EXPECT_TRUE(Results()->isVisible());

    // A correction and a view of its own: friction, without Schmertmann.
    Results()->findChild<QAction*>("Correction")->trigger();
    auto* correction = qobject_cast<FrmCorrection*>(nav.Correction());
    ASSERT_NE(correction, nullptr);
    auto* end = correction->findChild<QLineEdit*>("FriText");
    end->clear();
    QTest::keyClicks(end, "0.5");
    correction->findChild<QPushButton*>("Command2")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Results()->findChild<QRadioButton*>("CapacityOption(1)")->click();
    Results()->findChild<QCheckBox*>("SchmertCheck")->click();
    std::vector<QList<QPointF>> curves;
    for (int s = 0; s < Results()->CapacityChart()->SeriesCount(); ++s)
        curves.push_back(Results()->CapacityChart()->Points(s));

    const QString kept = dir.filePath("pier 4.qvx");
    dialogs.saveResults.push_back(kept);
    Results()->findChild<QAction*>("ProjectSave")->trigger();
    ASSERT_TRUE(QFileInfo::exists(kept));
    EXPECT_FALSE(Results()->isWindowModified());
    EXPECT_TRUE(Results()->windowTitle().endsWith(" - pier 4.qvx[*]"))
        << Results()->windowTitle().toStdString();
    ASSERT_EQ(nav.Session().Recent().size(), 1);
    EXPECT_EQ(nav.Session().Recent().first(), QFileInfo(kept).absoluteFilePath());
    const std::string output = ReadWholeFile(dir.filePath("run.dat"));

    // Exit now asks only whether to exit.
    dialogs.messages.clear();
    dialogs.answers = {MsgAnswer::Yes};
    Results()->findChild<QAction*>("Exit")->trigger();
    EXPECT_TRUE(nav.Ended());
    EXPECT_EQ(dialogs.messages.size(), 1U);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The next run lists it, and opens it where it was left.
    Project p2;
    FakeDialogs dialogs2;
    Navigator nav2(p2, dialogs2);
    nav2.Session().UseSettings(std::make_unique<QSettings>(settingsFile, QSettings::IniFormat));
    nav2.StartWithoutSplash();
    auto* recent = nav2.OpenFileScreen()->findChild<QMenu*>("RecentProjects");
    ASSERT_NE(recent, nullptr);
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_TRUE(recent->actions().first()->text().contains("pier 4.qvx"));
    recent->actions().first()->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* results = qobject_cast<FrmPlotResults*>(nav2.Results());
    ASSERT_NE(results, nullptr) << (dialogs2.messages.empty() ? "" : dialogs2.messages.back().text);
    EXPECT_TRUE(dialogs2.messages.empty()) << dialogs2.messages.front().text;
    EXPECT_EQ(nav2.OpenFileScreen(), nullptr);
    EXPECT_FALSE(results->isWindowModified());
    EXPECT_TRUE(results->findChild<QRadioButton*>("CapacityOption(1)")->isChecked());
    EXPECT_FALSE(results->findChild<QCheckBox*>("SchmertCheck")->isChecked());
    ASSERT_EQ(results->CapacityChart()->SeriesCount(), static_cast<int>(curves.size()));
    for (int s = 0; s < results->CapacityChart()->SeriesCount(); ++s)
        EXPECT_TRUE(results->CapacityChart()->Points(s) == curves[static_cast<std::size_t>(s)]) << s;
    auto* design2 = qobject_cast<FrmPileDesign*>(nav2.PileDesign());
    ASSERT_NE(design2, nullptr);
    EXPECT_EQ(design2->findChild<QComboBox*>("CombSection")->currentText(), "14");
    EXPECT_TRUE(design2->findChild<QRadioButton*>("OptTopSelect")->isChecked());
    EXPECT_EQ(design2->findChild<QLineEdit*>("TxtTopElev")->text(), "4");
    // Reopening wrote nothing; the same case designs the same output file.
    EXPECT_TRUE(ReadWholeFile(dir.filePath("run.dat")) == output);
    ASSERT_TRUE(nav2.Document().designCase.has_value());
    const std::string again = dir.filePath("again.dat").toStdString();
    ASSERT_TRUE(Design(*nav2.Document().designCase, DesignWrites{again}).run.exported);
    EXPECT_TRUE(ReadWholeFile(QString::fromStdString(again)) == output);
    nav2.ExitNow();
}

// A damaged project file is refused with what is wrong, and the screens keep
// what they showed.
TEST_F(DesignNavigation, ADamagedProjectChangesNothing)
{
    design->findChild<QPushButton*>("CmdDesign")->click();
    ASSERT_NE(Results(), nullptr);
    const QString bad = dir.filePath("bad.qvx");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"format\": \"quarvex-project\", \"schema\": 1, \"case\": [");
    file.close();
    const int steps = p.NumSteps;
    const Single ultimate = p.AvgUltimate[steps / 2];
    dialogs.messages.clear();
    // Refused before anything is asked about the unsaved design it would replace.
    nav.OpenProject(bad);
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(Results()->isWindowModified());
    EXPECT_NE(Results(), nullptr);
    EXPECT_EQ(nav.PileDesign(), design);
    EXPECT_EQ(p.NumSteps, steps);
    EXPECT_EQ(p.AvgUltimate[steps / 2], ultimate);
}

TEST_F(DesignNavigation, OtherDataGoesToTheFileDialog)
{
    dialogs.openResults.push_back(std::nullopt);
    const auto before = dialogs.openRequests.size();
    design->findChild<QPushButton*>("CmdData")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(nav.PileDesign(), nullptr);
    EXPECT_EQ(nav.SoilPlot(), nullptr);
    ASSERT_NE(nav.OpenFileScreen(), nullptr);
    EXPECT_EQ(dialogs.openRequests.size(), before + 1);
    EXPECT_EQ(p.NumTitleLines, 10);
}

// The design run's questions are modal windows with their own loops: a Back
// pressed with Enter just before "Analysis" comes due while the tip options
// wait, and must neither discard the screen under them nor act at all.
TEST_F(DesignNavigation, EnterOnBackThenAnalysisKeepsTheDesignScreen)
{
    bool askedTipOptions = false;
    design->SetModalHook([&](QDialog& d) {
        askedTipOptions = true;
        QPointer<QDialog> dialog = &d;
        // Well after the Enter's click has come due.
        QTimer::singleShot(300, [dialog] {
            if (dialog != nullptr)
                dialog->findChild<QPushButton*>("CmdNext")->click();
        });
    });
    auto* back = design->findChild<QPushButton*>("CmdBack");
    QTest::keyClick(back, Qt::Key_Return);
    design->findChild<QPushButton*>("CmdDesign")->click();
    ASSERT_TRUE(askedTipOptions);
    QTest::qWait(150);
    EXPECT_EQ(nav.PileDesign(), design);
    EXPECT_TRUE(design->isVisible());
    EXPECT_NE(Results(), nullptr);
}

TEST_F(DesignNavigation, DesignScreenDiscardedWhileTheTipOptionsWaitGoesAfterTheRun)
{
    QPointer<FrmPileDesign> screen = design;
    bool aliveInside = false;
    design->SetModalHook([&](QDialog& d) {
        QPointer<QDialog> dialog = &d;
        QTimer::singleShot(0, [&, dialog] {
            nav.PileDesignBack();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            aliveInside = screen != nullptr && dialog != nullptr;
            if (dialog != nullptr)
                dialog->findChild<QPushButton*>("CmdNext")->click();
        });
    });
    design->findChild<QPushButton*>("CmdDesign")->click();
    EXPECT_TRUE(aliveInside);
    EXPECT_EQ(nav.PileDesign(), nullptr);
    // The run that completes for a discarded screen opens no results.
    EXPECT_EQ(nav.Results(), nullptr);
    ASSERT_NE(screen, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(screen, nullptr);
    EXPECT_NE(nav.SoilPlot(), nullptr);
}

namespace {

// What the design screen shows and writes for the bundled English sample,
// driven from the open-file screen as a user would.
struct DesignRunSeen {
    QString top;
    QString max;
    std::string output;
};

DesignRunSeen RunBundledSample(const QString& outputFile)
{
    DesignRunSeen seen;
    Project p;
    FakeDialogs dialogs;
    Navigator nav(p, dialogs);
    nav.StartWithoutSplash();
    dialogs.openResults.push_back(kEnglish);
    nav.OpenFileScreen()->findChild<QPushButton*>("CmdOpenFile")->click();
    nav.OpenFileScreen()->findChild<QPushButton*>("CmdPlot")->click();
    nav.Titles()->findChild<QPushButton*>("CmdOK")->click();
    nav.ConePlotNext();
    nav.SoilPlotNext();
    auto* design = qobject_cast<FrmPileDesign*>(nav.PileDesign());
    if (design == nullptr)
        return seen;
    seen.top = design->findChild<QLabel*>("LblTop")->text();
    seen.max = design->findChild<QLabel*>("LblMax")->text();
    design->SetModalHook([](QDialog& d) {
        QDialog* dialog = &d;
        QTimer::singleShot(0, dialog, [dialog] {
            if (auto* next = dialog->findChild<QPushButton*>("CmdNext"))
                next->click();
        });
    });
    dialogs.saveResults.push_back(outputFile);
    design->findChild<QRadioButton*>("OptFileSelect")->click();
    design->findChild<QComboBox*>("CombSection")->setEditText("14");
    design->findChild<QPushButton*>("CmdDesign")->click();
    seen.output = ReadWholeFile(outputFile);
    nav.ExitNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return seen;
}

// A decimal-comma desktop for the lifetime of the object (the C library's
// locale and Qt's default), the previous ones restored after.
class GermanDesktop {
public:
    GermanDesktop() : previousQt_(QLocale())
    {
        if (const char* now = std::setlocale(LC_ALL, nullptr))
            previousC_ = now;
        set_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~GermanDesktop()
    {
        std::setlocale(LC_ALL, previousC_.c_str());
        QLocale::setDefault(previousQt_);
    }
    GermanDesktop(const GermanDesktop&) = delete;
    GermanDesktop& operator=(const GermanDesktop&) = delete;
    bool Set() const { return set_; }

private:
    std::string previousC_ = "C";
    QLocale previousQt_;
    bool set_ = false;
};

} // namespace

// Under de_DE.UTF-8 the design screen shows and writes exactly what it does
// under C: the same depths on the screen, the same output file byte for byte.
TEST(DesignUnderLocale, GermanDesktopShowsAndWritesTheSameNumbers)
{
    QTemporaryDir dir;
    const DesignRunSeen plain = RunBundledSample(dir.filePath("c.dat"));
    EXPECT_EQ(plain.top.trimmed(), "0.1 (ft)");
    EXPECT_EQ(plain.max.trimmed(), "58.875 (ft)");
    ASSERT_GT(plain.output.size(), 1000U);

    DesignRunSeen german;
    {
        const GermanDesktop desktop;
        // Generated by the install script; a machine without it must not pass quietly.
        ASSERT_TRUE(desktop.Set()) << "the de_DE.UTF-8 locale is not available";
        // Both the C library and Qt now write a decimal comma.
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
        ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
        german = RunBundledSample(dir.filePath("de.dat"));
    }
    EXPECT_EQ(german.top, plain.top);
    EXPECT_EQ(german.max, plain.max);
    EXPECT_TRUE(german.output == plain.output) << "the output files differ";
}
