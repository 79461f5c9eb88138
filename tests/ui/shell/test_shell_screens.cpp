// The shell screens on their own: controls, captions, keyboard, and the
// millivolt factor and project information behaviour as a user meets it.

#include "project/Units.h"
#include "ui/FakeDialogs.h"
#include "ui/shell/FrmAbout.h"
#include "ui/shell/FrmConeFactors.h"
#include "ui/shell/FrmOpenFile.h"
#include "ui/shell/FrmSplash.h"
#include "ui/shell/Frm_Titles.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace quarvex {
namespace {

// Looks up a descendant of the given type and object name, searching recursively as findChild does
// by default. A missing control is a non-fatal failure whose message carries the object name, and
// the test goes on with the null pointer returned.
template <class W> W* Find(QWidget* root, const QString& name)
{
    W* w = root->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

// ---------------------------------------------------------------- splash

TEST(FrmSplash, CaptionsAndTimer)
{
    FrmSplash splash;
    // QString(25, ' ') builds 25 spaces, so the title must end with CR, LF and then exactly 25
    // spaces.
    EXPECT_EQ(Find<QLabel>(&splash, "Lbl_Title")->text(),
              QStringLiteral("VELMARE PILE DESIGN BY CONE PENETRATION TEST PROGRAM \r\n") + QString(25, ' '));
    EXPECT_EQ(Find<QLabel>(&splash, "Lbl_Version")->text(), QStringLiteral("Version 2.3  "));
    EXPECT_FALSE(Find<QLabel>(&splash, "Lbl_Ostrin")->text().isEmpty());
    EXPECT_FALSE(Find<QLabel>(&splash, "ConeImage")->pixmap().isNull());
    // Before the splash is shown, the timer is already set to 4800 ms, single shot and precise,
    // but not yet running.
    EXPECT_EQ(splash.Timer1()->interval(), 4800);
    EXPECT_TRUE(splash.Timer1()->isSingleShot());
    EXPECT_EQ(splash.Timer1()->timerType(), Qt::PreciseTimer);
    EXPECT_FALSE(splash.Timer1()->isActive());
    // Showing the splash is what starts the timer, so a splash that is never shown never closes by
    // itself.
    splash.show();
    EXPECT_TRUE(splash.Timer1()->isActive());
}

TEST(FrmSplash, FirstClickOrKeyClosesOnceAndStopsTheTimer)
{
    // The same checks run twice, each on a fresh splash: once closed by a mouse click, once by a
    // key press.
    for (bool useKey : {false, true}) {
        FrmSplash splash;
        QSignalSpy spy(&splash, &FrmSplash::closeRequested);
        splash.show();
        if (useKey)
            QTest::keyClick(&splash, Qt::Key_A);
        else
            QTest::mouseClick(&splash, Qt::LeftButton);
        EXPECT_EQ(spy.count(), 1);
        EXPECT_FALSE(splash.Timer1()->isActive());
        // A later key press must not emit closeRequested again; the close is signalled at most
        // once per splash.
        QTest::keyClick(&splash, Qt::Key_B);
        EXPECT_EQ(spy.count(), 1);
    }
}

TEST(FrmSplash, TimerAloneClosesIt)
{
    FrmSplash splash;
    QSignalSpy spy(&splash, &FrmSplash::closeRequested);
    splash.show();
    // Restarting the timer with a 20 ms interval lets the test see a timer-driven close without
    // waiting the full 4.8 s. spy.wait returns true only if the signal arrives within 2000 ms.
    splash.Timer1()->setInterval(20);
    splash.Timer1()->start();
    EXPECT_TRUE(spy.wait(2000));
    EXPECT_EQ(spy.count(), 1);
}

// Not before 4800 ms after it appears (a coarse timer may close it up to
// 240 ms early), and not long after.
TEST(FrmSplash, ClosesByItselfAt4800Ms)
{
    FrmSplash splash;
    QSignalSpy spy(&splash, &FrmSplash::closeRequested);
    QElapsedTimer clock;
    clock.start();
    splash.show();
    // ASSERT stops the test if no close arrives within 8000 ms, so the elapsed time is only read
    // after a real close. The upper bound of 5400 ms leaves 600 ms for showing the window and
    // delivering the event.
    ASSERT_TRUE(spy.wait(8000));
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(elapsed, 4800);
    EXPECT_LT(elapsed, 5400);
}

// ---------------------------------------------------------------- open-file screen

TEST(FrmOpenFile, ControlsAndLoadDefaults)
{
    // These values are set on purpose to differ from the load defaults, so the checks below prove
    // that constructing the screen overwrites them: 4 becomes 10, 0 becomes 1 and -1 becomes 1.
    Project p;
    p.NumTitleLines = 4;
    p.UnitSystem = 0;
    p.DepthAxisMode = -1;
    FakeDialogs dialogs;
    FrmOpenFile screen(p, dialogs);
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Open Cone Data File"));
    EXPECT_EQ(p.NumTitleLines, 10);
    EXPECT_EQ(p.UnitSystem, 1);
    EXPECT_EQ(p.DepthAxisMode, 1);

    EXPECT_EQ(Find<QLabel>(&screen, "Lbl_Title")->text(),
              QStringLiteral("Velmare Pile Design by Cone Penetration Test Program"));
    EXPECT_EQ(Find<QLabel>(&screen, "Label1")->text(),
              QStringLiteral("Pile Design from Cone Penetration Test"));
    EXPECT_EQ(Find<QLabel>(&screen, "Label2")->text(),
              QStringLiteral("Pile Design from Cone Penetration Test"));
    EXPECT_EQ(Find<QLabel>(&screen, "Lbl_MainTitle")->text(), QStringLiteral("Kemrow-CPT Program"));
    EXPECT_EQ(Find<QLabel>(&screen, "Label4")->text(), QStringLiteral("Disclaimer:"));
    EXPECT_EQ(Find<QLabel>(&screen, "Lbl_TitleLines")->text(),
              QStringLiteral(" Num. of Title\r\n      Lines "));
    EXPECT_EQ(Find<QLabel>(&screen, "Lbl_Units")->text(), QStringLiteral("Units in Data File"));
    Find<QWidget>(&screen, "Frm_TitleLines");
    Find<QWidget>(&screen, "Frm_Units");

    auto* comb = Find<QComboBox>(&screen, "CombTitleLines");
    // The combo has one entry per title-line count from 0 to 15. Its current text "10" matches the
    // default just written into the project.
    ASSERT_EQ(comb->count(), 16);
    EXPECT_FALSE(comb->isEditable());
    for (int i = 0; i <= 15; ++i)
        EXPECT_EQ(comb->itemText(i), QString::number(i));
    EXPECT_EQ(comb->currentText(), QStringLiteral("10"));

    // The unit options are indexed 0 to 2 in this order. Only index 1 (ft-tsf) starts checked,
    // matching the UnitSystem of 1 set by the constructor.
    const char* units[3] = {"m-MilliVolts", "ft-tsf", "m-MPa"};
    for (int i = 0; i < 3; ++i) {
        auto* opt = Find<QRadioButton>(&screen, QStringLiteral("Opt_Units(%1)").arg(i));
        EXPECT_EQ(opt->text(), QString::fromLatin1(units[i]));
        EXPECT_EQ(opt->isChecked(), i == 1);
    }
    EXPECT_EQ(Find<QPushButton>(&screen, "CmdViewFile")->text(), QStringLiteral("View Data File"));
    EXPECT_EQ(Find<QPushButton>(&screen, "CmdOpenFile")->text(), QStringLiteral("Open Data File"));
    EXPECT_EQ(Find<QPushButton>(&screen, "CmdPlot")->text(), QStringLiteral("Plot Cone Data"));
    // Plot stays disabled until a file has been read.
    EXPECT_FALSE(Find<QPushButton>(&screen, "CmdPlot")->isEnabled());

    struct Tool {
        const char* key;
        const char* caption;
        const char* tip;
    };
    // Each row gives one expected toolbar action, in order: its object name, its caption and its
    // tool tip.
    const Tool tools[] = {{"File", "Open", "Open Cone Data File"},
                          {"CmdOpenSite", "Open Site...", "Open a Site: a Folder or Files of Many Soundings"},
                          {"Exit", "Exit", "Exit the Program"},
                          {"About", "About", "About the Program"}};
    QWidget* bar = Find<QWidget>(&screen, "Toolbar1");
    const QList<QAction*> actions = bar->actions();
    ASSERT_EQ(actions.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(actions[i]->objectName(), QString::fromLatin1(tools[i].key));
        EXPECT_EQ(actions[i]->text(), QString::fromLatin1(tools[i].caption));
        EXPECT_EQ(actions[i]->toolTip(), QString::fromLatin1(tools[i].tip));
        // Toolbar buttons take no Tab focus; each has a key of its own.
        EXPECT_FALSE(actions[i]->shortcut().isEmpty()) << tools[i].key;
    }
}

TEST(FrmOpenFile, SelectionsSetTitleLinesAndUnits)
{
    Project p;
    FakeDialogs dialogs;
    FrmOpenFile screen(p, dialogs);
    screen.show();
    // The index is changed from code rather than by a user. Qt still emits currentIndexChanged for
    // such changes, so the project follows programmatic changes as well.
    Find<QComboBox>(&screen, "CombTitleLines")->setCurrentIndex(0);
    EXPECT_EQ(p.NumTitleLines, 0);
    Find<QComboBox>(&screen, "CombTitleLines")->setCurrentIndex(15);
    EXPECT_EQ(p.NumTitleLines, 15);
    // The order 0, 2, 1 makes every click change the selection, and the last click restores the
    // default option.
    for (int i : {0, 2, 1}) {
        // On the option's circle: the widget may be wider than its caption.
        auto* option = Find<QRadioButton>(&screen, QStringLiteral("Opt_Units(%1)").arg(i));
        // The click lands 6 pixels from the left edge, at half the widget's height.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        EXPECT_EQ(p.UnitSystem, i);
    }
}

TEST(FrmOpenFile, TabVisitsTheControlsInOrderAndEnterPressesAButton)
{
    Project p;
    FakeDialogs dialogs;
    FrmOpenFile screen(p, dialogs);
    QList<QWidget*> chain;
    QWidget* w = Find<QWidget>(&screen, "CombTitleLines");
    // The focus chain is circular, so nextInFocusChain never runs out. Widgets with Qt::NoFocus
    // are skipped, so only the six stops that Tab would visit are collected.
    for (int i = 0; i < 6; ++i) {
        chain << w;
        w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus)
            w = w->nextInFocusChain();
    }
    QStringList names;
    for (QWidget* c : chain)
        names << c->objectName();
    EXPECT_EQ(names, (QStringList{"CombTitleLines", "Opt_Units(0)", "Opt_Units(1)", "Opt_Units(2)",
                                  "CmdViewFile", "CmdOpenFile"}));

    screen.show();
    auto* open = Find<QPushButton>(&screen, "CmdOpenFile");
    open->setFocus();
    // QTRY_COMPARE polls the event loop until the fake dialogs have recorded exactly one open
    // request. That only happens if the Return press reaches the focused button and triggers its
    // open action.
    QTest::keyClick(open, Qt::Key_Return);
    QTRY_COMPARE(dialogs.openRequests.size(), std::size_t{1});
}

TEST(FrmOpenFile, AcceptsADroppedLocalFileOnly)
{
    QMimeData data;
    // Three cases are checked in turn. No URLs gives an empty path, and a non-local URL gives an
    // empty path. With a directory listed before a file, the file's path comes back, so the
    // directory is passed over.
    EXPECT_TRUE(DroppedFilePath(&data).isEmpty());
    data.setUrls({QUrl(QStringLiteral("https://example.com/x.txt"))});
    EXPECT_TRUE(DroppedFilePath(&data).isEmpty());
    // The directory macro is a string literal, so it joins the file name at compile time inside
    // QStringLiteral.
    const QString sample = QStringLiteral(QUARVEX_BUNDLED_SAMPLES_DIR "/english_ft-tsf_comma.txt");
    data.setUrls(
        {QUrl::fromLocalFile(QStringLiteral(QUARVEX_BUNDLED_SAMPLES_DIR)), QUrl::fromLocalFile(sample)});
    EXPECT_EQ(DroppedFilePath(&data), sample);
}

TEST(FrmOpenFile, SeveralSoundingsAreListedAndClickingOneReadsIt)
{
    Project p;
    FakeDialogs dialogs;
    FrmOpenFile screen(p, dialogs);
    screen.show();
    auto* list = Find<QListWidget>(&screen, "LstSoundings");
    auto* note = Find<QLabel>(&screen, "LblFormat");
    auto* plot = Find<QPushButton>(&screen, "CmdPlot");
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(note->text().isEmpty());

    // The two paths are used by two successive clicks on Open. The first click reads an AGS4 file
    // holding two soundings. The second click, further down, reads a plain file.
    dialogs.openResults = {QStringLiteral(QUARVEX_TEST_DATA_DIR "/formats/site_two_locations.ags"),
                           QStringLiteral(QUARVEX_BUNDLED_SAMPLES_DIR "/english_ft-tsf_comma.txt")};
    QTest::mouseClick(Find<QPushButton>(&screen, "CmdOpenFile"), Qt::LeftButton);
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("CPT01"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("CPT02"));
    EXPECT_EQ(note->text(), QStringLiteral("AGS4 file with 2 soundings: choose one from the list."));
    // With several soundings in the file, nothing is read until one is chosen. Plot therefore
    // stays disabled and no message is shown yet.
    EXPECT_FALSE(plot->isEnabled());
    EXPECT_TRUE(dialogs.messages.empty());

    // The click goes to the centre of the second item's rectangle, in viewport coordinates.
    // Choosing the item reads that sounding: one message appears, CPTNo becomes "CPT02", the two
    // readings are loaded and Plot is enabled.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_EQ(p.CPTNo, "CPT02");
    EXPECT_EQ(p.NumReadings, 2);
    EXPECT_TRUE(plot->isEnabled());
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(
        note->text(),
        QStringLiteral("AGS4 file: title lines and units do not apply; the file gives its units (m, MPa)."));
    // The options still show the choice for plain files.
    EXPECT_TRUE(Find<QRadioButton>(&screen, "Opt_Units(1)")->isChecked());

    // A plain file: no list, no note, read as it always was.
    QTest::mouseClick(Find<QPushButton>(&screen, "CmdOpenFile"), Qt::LeftButton);
    // The plain file hides the list again and clears the note. UnitSystem is taken from the
    // still-checked ft-tsf option (kUnitsEnglish), and the AGS sounding's CPTNo is cleared.
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(note->text().isEmpty());
    EXPECT_EQ(p.UnitSystem, kUnitsEnglish);
    EXPECT_EQ(p.CPTNo, "");
    EXPECT_TRUE(plot->isEnabled());
}

// ---------------------------------------------------------------- millivolt factors

class ConeFactorsTest : public ::testing::Test {
protected:
    // Each test starts with a millivolt project holding one reading at index 1: depth 10, tip 2
    // and sleeve 4. The screen is shown so that key clicks and focus changes take effect.
    void SetUp() override
    {
        p.UnitSystem = kUnitsMillivolts;
        p.NumReadings = 1;
        p.DepthData[1] = 10.0F;
        p.TipData[1] = 2.0F;
        p.SleeveData[1] = 4.0F;
        screen.show();
    }
    // Box(0) holds the tip factor and Box(1) the sleeve factor. The conversion test below bears
    // this out, since 50 multiplies the tip and 0.5 the sleeve.
    QLineEdit* Box(int i) { return screen.Factor(i); }
    Project p;
    FakeDialogs dialogs;
    // Members are built in the order they are declared, so p and dialogs exist before screen is
    // constructed with references to them.
    FrmConeFactors screen{p, dialogs};
};

TEST_F(ConeFactorsTest, CaptionsAndDefaults)
{
    EXPECT_EQ(Find<QLabel>(&screen, "LblTitle")->text(), QStringLiteral("Cone Conversion Factors"));
    EXPECT_EQ(Find<QLabel>(&screen, "LblTip")->text(),
              QStringLiteral("Cone Tip Resistance Factor  ( 1 mVolt = "));
    EXPECT_EQ(Find<QLabel>(&screen, "LblSleeve")->text(),
              QStringLiteral("Cone Sleeve Factor              ( 1 mVolt = "));
    EXPECT_EQ(Find<QLabel>(&screen, "LblUnit")->text(), QStringLiteral("MPa )"));
    EXPECT_EQ(Find<QLabel>(&screen, "Label1")->text(), QStringLiteral("MPa )"));
    EXPECT_EQ(Find<QPushButton>(&screen, "CmdNext")->text(), QStringLiteral("Continue"));
    EXPECT_EQ(Find<QPushButton>(&screen, "CmdBack")->text(), QStringLiteral("Back"));
    // The default factors are 50 for the tip and 0.5 for the sleeve, in MPa per mV.
    EXPECT_EQ(Find<QLineEdit>(&screen, "TxtFactor(0)")->text(), QStringLiteral("50"));
    EXPECT_EQ(Find<QLineEdit>(&screen, "TxtFactor(1)")->text(), QStringLiteral("0.5"));
}

TEST_F(ConeFactorsTest, NonNumericTypingEmptiesTheBox)
{
    // Worked example "-x5": "-" is kept, "-x" can never become a number so the box is emptied, and
    // then "5" is typed into the empty box. Likewise "1e5." empties on the final point, and "--"
    // empties on the second sign.
    struct Case {
        const char* typed;
        const char* left;
    };
    // Typed a key at a time: texts on the way to a number (a lone sign or
    // point, an exponent mark without digits) stay; a text no typing can
    // finish empties the box, and typing goes on from there.
    const Case cases[] = {{"12", "12"}, {"1x", ""},         {"-", "-"},       {".", "."},
                          {"2.", "2."}, {"2.5e1", "2.5e1"}, {"-0.5", "-0.5"}, {"1e-", "1e-"},
                          {"1e5.", ""}, {"--", ""},         {"-x5", "5"}};
    for (const Case& c : cases) {
        Box(0)->clear();
        QTest::keyClicks(Box(0), QString::fromLatin1(c.typed));
        EXPECT_EQ(Box(0)->text(), QString::fromLatin1(c.left)) << c.typed;
    }
    // A text set from code goes through the same check, and a valid text is left as it is.
    Box(0)->setText(QStringLiteral("2.5e1"));
    EXPECT_EQ(Box(0)->text(), QStringLiteral("2.5e1"));
    // A change in either box checks both.
    Box(0)->setText(QStringLiteral("5"));
    QTest::keyClicks(Box(1), QStringLiteral("z"));
    EXPECT_EQ(Box(1)->text(), QString());
    EXPECT_EQ(Box(0)->text(), QStringLiteral("5"));
}

TEST_F(ConeFactorsTest, ContinueRefusesAnEmptyBoxOnce)
{
    // The spy counts QDialog::accepted, which would fire only if Continue succeeded.
    QSignalSpy accepted(&screen, &QDialog::accepted);
    Box(1)->clear();
    // Continue with an empty sleeve box raises one critical message with the caption "Quarvex" and
    // moves focus to that box. The dialog is not accepted, and the readings stay in millivolts.
    QTest::mouseClick(Find<QPushButton>(&screen, "CmdNext"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_EQ(dialogs.messages[0], CriticalMessage(" Missing Data entry .. Please enter "));
    EXPECT_EQ(dialogs.messages[0].caption, "Quarvex");
    EXPECT_EQ(screen.focusWidget(), Box(1));
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_EQ(p.UnitSystem, kUnitsMillivolts);
    EXPECT_EQ(p.TipData[1], 2.0F);
}

TEST_F(ConeFactorsTest, ContinueConvertsWithTheTypedFactors)
{
    QSignalSpy accepted(&screen, &QDialog::accepted);
    // Converting sets the units to English. Depth goes from metres to feet: 10 × 3.28084 =
    // 32.8084. The tip becomes 2 × 50 = 100 MPa, divided by 0.09576, about 1044.28. The sleeve
    // becomes 2 × 0.5... more exactly 4 × 0.5 = 2, divided by 0.09576, about 20.89. EXPECT_EQ on
    // floats needs identical bits, so the expected values repeat the same arithmetic: a float
    // product, a double division, then narrowing to float.
    QTest::mouseClick(Find<QPushButton>(&screen, "CmdNext"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(p.UnitSystem, kUnitsEnglish);
    EXPECT_EQ(p.DepthData[1], static_cast<float>(10.0F * 3.28084));
    EXPECT_EQ(p.TipData[1], static_cast<float>((2.0F * 50.0F) / 0.09576));
    EXPECT_EQ(p.SleeveData[1], static_cast<float>((4.0F * 0.5F) / 0.09576));
}

TEST_F(ConeFactorsTest, ANegativeFactorCanBeTyped)
{
    QSignalSpy accepted(&screen, &QDialog::accepted);
    Box(0)->clear();
    QTest::keyClicks(Box(0), QStringLiteral("-5e1"));
    EXPECT_EQ(Box(0)->text(), QStringLiteral("-5e1"));
    QTest::mouseClick(Find<QPushButton>(&screen, "CmdNext"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(accepted.count(), 1);
    // With a factor of -50, the tip becomes 2 × -50 = -100, divided by 0.09576, about -1044.28.
    EXPECT_EQ(p.TipData[1], static_cast<float>((2.0F * -50.0F) / 0.09576));
}

TEST_F(ConeFactorsTest, BackAndEscapeLeaveTheReadingsAlone)
{
    // Each pass builds a fresh screen on the same project. Both Back and Escape must emit rejected
    // and leave the units and readings untouched.
    for (bool escape : {false, true}) {
        FrmConeFactors again(p, dialogs);
        again.show();
        QSignalSpy rejected(&again, &QDialog::rejected);
        if (escape)
            QTest::keyClick(&again, Qt::Key_Escape);
        else
            QTest::mouseClick(again.findChild<QPushButton*>("CmdBack"), Qt::LeftButton);
        EXPECT_EQ(rejected.count(), 1);
        EXPECT_EQ(p.UnitSystem, kUnitsMillivolts);
        EXPECT_EQ(p.TipData[1], 2.0F);
    }
}

// ---------------------------------------------------------------- project information

TEST(Frm_Titles, LabelsTabOrderAndLists)
{
    Project p;
    // The history lists are created before entries are added to them. The only source of the
    // company entry "Acme" is the pipe-separated record stored under "P-1".
    CreateHistoryLists(p);
    p.HistList[0].Add("P-1", "P-1|Acme|Job");
    p.HistList[1].Add("Sta 1", "");
    p.CPTStation = "Sta 9";
    FakeDialogs dialogs;
    Frm_Titles screen(p, dialogs);
    const char* labels[][2] = {{"LblProjNum", "Project Number:"},
                               {"Label1", "Company:"},
                               {"LblTitle", "Project Title:"},
                               {"Label3", "CPT Station:"},
                               {"LblOffset", "Offset:"},
                               {"LblElev", "Ground Elevation (ft):"},
                               {"LblParish", "Struct No: "},
                               {"LblLtit", "Latitude:"},
                               {"LblLongit", "Longitude:"},
                               {"LblDate", "Date: "},
                               {"Label2", "CPT No:"},
                               {"LblComment", "Comments"},
                               {"LblMain", "Enter Project Information:"},
                               {"LblGPS", "GPS Data"}};
    for (const auto& l : labels)
        EXPECT_EQ(Find<QLabel>(&screen, l[0])->text(), QString::fromLatin1(l[1])) << l[0];
    EXPECT_EQ(Find<QPushButton>(&screen, "CmdOK")->text(), QStringLiteral("OK"));
    EXPECT_EQ(Find<QPushButton>(&screen, "CmdCancel")->text(), QStringLiteral("Cancel"));

    // The list does not overwrite a field's own text.
    EXPECT_EQ(screen.Field(kFieldStation)->currentText(), QStringLiteral("Sta 9"));
    // Filling a field's list neither replaces nor selects its text. The station keeps "Sta 9"
    // beside its one entry, and the company shows "Acme" in its list with an empty current text.
    EXPECT_EQ(screen.Field(kFieldStation)->count(), 1);
    EXPECT_EQ(screen.Field(kFieldCompany)->itemText(0), QStringLiteral("Acme"));
    EXPECT_EQ(screen.Field(kFieldCompany)->currentText(), QString());
    EXPECT_EQ(screen.Field(kFieldDate)->count(), 1);

    QStringList order;
    // The walk starts at the date field and records 14 stops, skipping widgets that take no focus
    // or have no object name. The expected order puts the date first, field 10 between fields 2
    // and 3, and Cancel before OK.
    QWidget* w = screen.Field(kFieldDate);
    for (int i = 0; i < 14; ++i) {
        order << w->objectName();
        do
            w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus || w->objectName().isEmpty());
    }
    EXPECT_EQ(order, (QStringList{"cmbTitle(9)", "cmbTitle(0)", "cmbTitle(1)", "cmbTitle(2)", "cmbTitle(10)",
                                  "cmbTitle(3)", "cmbTitle(4)", "cmbTitle(5)", "cmbTitle(6)", "cmbTitle(7)",
                                  "cmbTitle(8)", "TxtComment", "CmdCancel", "CmdOK"}));
}

TEST(Frm_Titles, RefusedElevationKeepsTheScreenOpenWithFocusThere)
{
    Project p;
    CreateHistoryLists(p);
    FakeDialogs dialogs;
    Frm_Titles screen(p, dialogs);
    screen.show();
    QSignalSpy accepted(&screen, &QDialog::accepted);
    // "high" is not a number, so OK refuses it. One message with the caption " Data Entry Message"
    // (leading space kept) is shown, and the dialog stays open.
    QTest::keyClicks(screen.Field(kFieldElevation), QStringLiteral("high"));
    QTest::mouseClick(Find<QPushButton>(&screen, "CmdOK"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_EQ(dialogs.messages[0].caption, " Data Entry Message");
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_TRUE(screen.isVisible());
    QWidget* focus = screen.focusWidget();
    // Focus may land either on the combo itself or on its inner line edit, and both are accepted.
    EXPECT_TRUE(focus == screen.Field(kFieldElevation) || focus == screen.Field(kFieldElevation)->lineEdit());

    // After a valid 12.5 is entered, OK accepts, hides the screen and stores 12.5 as the ground
    // elevation.
    screen.Field(kFieldElevation)->setEditText(QStringLiteral("12.5"));
    QTest::mouseClick(Find<QPushButton>(&screen, "CmdOK"), Qt::LeftButton);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(p.GroundElevation, 12.5F);
}

TEST(Frm_Titles, NumberFieldsKeepWhatWasTyped)
{
    Project p;
    CreateHistoryLists(p);
    FakeDialogs dialogs;
    Frm_Titles screen(p, dialogs);
    screen.show();
    // The window must be active before setFocus can give a widget real focus, which the keyClicks
    // below rely on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    for (int field : {kFieldElevation, kFieldLatitude, kFieldLongitude}) {
        SCOPED_TRACE(field);
        QComboBox* box = screen.Field(field);
        // Each number field gets a list entry "12.5" and then an empty text. Typing "1" must leave
        // just "1", so the entry starting with that digit is not completed into the text.
        box->addItem(QStringLiteral("12.5"));
        box->setEditText(QString());
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClicks(box, QStringLiteral("1"));
        EXPECT_EQ(box->currentText(), QStringLiteral("1"));
    }
    QTest::mouseClick(Find<QPushButton>(&screen, "CmdOK"), Qt::LeftButton);
    // Of the three fields, only the elevation is checked after OK: the typed "1" is stored as 1.0.
    EXPECT_EQ(p.GroundElevation, 1.0F);
}

TEST(Frm_Titles, EnterInAFieldDoesNotCloseAndEscapeCancels)
{
    Project p;
    CreateHistoryLists(p);
    FakeDialogs dialogs;
    Frm_Titles screen(p, dialogs);
    screen.show();
    QSignalSpy accepted(&screen, &QDialog::accepted);
    QSignalSpy rejected(&screen, &QDialog::rejected);
    screen.Field(kFieldProjectNumber)->setFocus();
    QTest::keyClicks(screen.Field(kFieldProjectNumber), QStringLiteral("P-5"));
    // Return in the field neither accepts nor rejects the dialog, and the typed "P-5" is not
    // inserted into the combo's list.
    QTest::keyClick(screen.Field(kFieldProjectNumber), Qt::Key_Return);
    EXPECT_EQ(accepted.count() + rejected.count(), 0);
    EXPECT_EQ(screen.Field(kFieldProjectNumber)->count(), 0);
    QTest::keyClick(&screen, Qt::Key_Escape);
    EXPECT_EQ(rejected.count(), 1);
    // Escape rejects the dialog, and the typed project number is not written back to the project.
    EXPECT_EQ(p.ProjectNumber, "");
}

TEST(Frm_Titles, CommentsKeepCrLfLineEnds)
{
    Project p;
    CreateHistoryLists(p);
    // The comment box is filled from the file header. Its CRLF line ends show as plain newlines in
    // the box, and accept() writes CRLF ends back into Comments.
    p.FileHeader = "title 1\r\ntitle 2\r\n";
    FakeDialogs dialogs;
    Frm_Titles screen(p, dialogs);
    auto* comment = Find<QPlainTextEdit>(&screen, "TxtComment");
    EXPECT_EQ(comment->toPlainText(), QStringLiteral("title 1\ntitle 2\n"));
    screen.accept();
    EXPECT_EQ(p.Comments, "title 1\r\ntitle 2\r\n");
}

// ---------------------------------------------------------------- about

TEST(FrmAbout, DocumentCarriesItsSectionsInOrder)
{
    FrmAbout about;
    EXPECT_EQ(Find<QPushButton>(&about, "cmdExit")->text(), QStringLiteral("Exit"));
    const QString text = Find<QTextBrowser>(&about, "RichTextBox1")->toPlainText();
    const char* marks[] = {"Disclaimer",
                           "Notes on Reading Cone Data Files",
                           "NOTES ON PILE DESIGN",
                           "A. Ultimate Pile Capacity",
                           "B. Schmertmann",
                           "C. De Ruiter and Beringen",
                           "D. Bustamante and Gianeselli",
                           "Clay-silt",
                           "Sand-gravel",
                           "Chalk",
                           "E. Soil Classification",
                           "F. Tip Resistance",
                           "REFERENCES"};
    // Each search starts just past the previous find, so the marks must appear in the listed
    // order. A missing mark returns -1, which is not greater than the position before it, so the
    // check fails. For example, if "Disclaimer" is found at 0, the next search starts at 1.
    qsizetype at = -1;
    for (const char* m : marks) {
        const qsizetype found = text.indexOf(QString::fromLatin1(m), at + 1);
        EXPECT_GT(found, at) << m;
        at = found;
    }
    // The text must contain a middle dot followed by a tab character.
    EXPECT_TRUE(text.contains(QStringLiteral("\u00B7\t")));
    for (const char* v : {"0.375", "0.6", "0.15", "0.2", "0.4", "Zhang and Tumay (1999)"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(v))) << v;
}

TEST(FrmAbout, OpensAtTheTopAndEscapeCloses)
{
    // QPointer sets itself to null when the dialog is destroyed. The deletion runs through the
    // event loop, so QTRY_VERIFY polls until the pointer is null.
    QPointer<FrmAbout> about = new FrmAbout;
    about->show();
    // The document's vertical scroll bar is at 0 right after show, so the text opens at its top.
    EXPECT_EQ(about->Document()->verticalScrollBar()->value(), 0);
    QSignalSpy rejected(about.data(), &QDialog::rejected);
    QTest::keyClick(about.data(), Qt::Key_Escape);
    EXPECT_EQ(rejected.count(), 1);
    // Closing discards the screen.
    QTRY_VERIFY(about.isNull());
}

} // namespace
} // namespace quarvex
