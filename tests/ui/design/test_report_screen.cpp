// The calculation report from the results screen: the report dialog, the file
// dialog, the safe write and the offer to open it; and the same text as the
// batch command's report of the same design.

#include "TestFiles.h"
#include "report/ReportText.h"

#include "ui/FakeDialogs.h"
#include "ui/design/FrmPileDesign.h"
#include "ui/design/FrmPlotResults.h"
#include "ui/shell/FrmOpenFile.h"
#include "ui/shell/Frm_Titles.h"
#include "ui/shell/Navigator.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

using namespace quarvex;
using namespace quarvex::testing;

namespace {

const char* const kTime = "2026-01-02 03:04";
const std::string kData = std::string(QUARVEX_TEST_DATA_DIR) + "/design/sounding_ft_tsf.txt";

// What the report dialog showed when it opened.
struct Shown {
    QString page;
    QString interval;
    QString engineer;
    QStringList names;
};

class ReportScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        nav.StartWithoutSplash();
        dialogs.openResults.push_back(QString::fromStdString(kData));
        nav.OpenFileScreen()->findChild<QComboBox*>("CombTitleLines")->setCurrentText("2");
        nav.OpenFileScreen()->findChild<QPushButton*>("CmdOpenFile")->click();
        nav.OpenFileScreen()->findChild<QPushButton*>("CmdPlot")->click();
        nav.Titles()->findChild<QPushButton*>("CmdOK")->click();
        nav.ConePlotNext();
        nav.SoilPlotNext();
        auto* design = qobject_cast<FrmPileDesign*>(nav.PileDesign());
        ASSERT_NE(design, nullptr);
        design->SetModalHook([](QDialog& d) {
            QDialog* dialog = &d;
            QTimer::singleShot(0, dialog, [dialog] {
                if (auto* next = dialog->findChild<QPushButton*>("CmdNext"))
                    next->click();
                if (dialog->isVisible())
                    dialog->reject();
            });
        });
        dialogs.saveResults.push_back(dir.filePath("run.dat"));
        design->findChild<QRadioButton*>("OptFileSelect")->click();
        design->findChild<QComboBox*>("CombSection")->setEditText("14");
        design->findChild<QPushButton*>("CmdDesign")->click();
        results = qobject_cast<FrmPlotResults*>(nav.Results());
        ASSERT_NE(results, nullptr);
        dialogs.messages.clear();
        dialogs.saveRequests.clear();
    }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The seams, with the dialog filled in (or cancelled) as a person would.
    void Seams(const std::string& country, bool ok)
    {
        FrmPlotResults::ReportSeams seams;
        seams.country = country;
        seams.clock = [] { return std::string(kTime); };
        seams.open = [this](const QString& path) { opened.push_back(path); };
        seams.onShown = [this, ok](QDialog& d) {
            shown.page = d.findChild<QComboBox*>("CombPage")->currentText();
            shown.interval = d.findChild<QComboBox*>("CombInterval")->currentText();
            shown.engineer = d.findChild<QLineEdit*>("TxtEngineer")->text();
            shown.names.clear();
            for (const char* name : {"FrmReport", "TxtEngineer", "TxtChecker", "TxtNotes", "CombInterval",
                                     "CombPage", "CmdOK", "CmdCancel"})
                if (d.objectName() == name || d.findChild<QWidget*>(name) != nullptr)
                    shown.names << name;
            QDialog* dialog = &d;
            QTimer::singleShot(0, dialog, [dialog, ok] {
                if (ok) {
                    dialog->findChild<QLineEdit*>("TxtEngineer")->setText("A. Engineer");
                    dialog->findChild<QLineEdit*>("TxtChecker")->setText("B. Checker");
                    dialog->findChild<QPlainTextEdit*>("TxtNotes")->setPlainText("Driven to refusal at P3.");
                }
                dialog->findChild<QPushButton*>(ok ? "CmdOK" : "CmdCancel")->click();
            });
        };
        results->SetReportSeams(seams);
    }

    QTemporaryDir dir;
    Project p;
    FakeDialogs dialogs;
    Navigator nav{p, dialogs};
    FrmPlotResults* results = nullptr;
    Shown shown;
    std::vector<QString> opened;
};

} // namespace

TEST_F(ReportScreen, SavesTheReportOffersToOpenItAndReadsAsTheBatchCommandsDoes)
{
    QAction* action = results->findChild<QAction*>("SaveReportPdf");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence("Ctrl+Shift+P"));
    Seams("US", true);
    const QString pdf = dir.filePath("desktop.pdf");
    dialogs.saveResults.push_back(pdf);
    dialogs.answers.push_back(MsgAnswer::Yes);
    action->trigger();

    EXPECT_EQ(shown.names.size(), 8) << shown.names.join(",").toStdString();
    EXPECT_EQ(shown.page, "Letter");   // the United States' paper
    EXPECT_EQ(shown.interval, "2 ft"); // the data came in ft
    ASSERT_EQ(dialogs.saveRequests.size(), 1U);
    EXPECT_EQ(dialogs.saveRequests[0].fileName, "sounding_ft_tsf-report.pdf");
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_NE(dialogs.messages[0].text.find(pdf.toStdString()), std::string::npos);
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0], pdf);

    // The same design from the batch command reads the same, word for word.
    const CommandRun run =
        RunCommand(dir.path().toStdString(),
                   {kData, "--title-lines", "2", "--size", "14", "--output", "batch.dat", "--pdf",
                    "batch.pdf", "--page", "letter", "--engineer", "A. Engineer", "--checker", "B. Checker",
                    "--notes", "Driven to refusal at P3.", "--pdf-time", kTime});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string desktopText = PdfText(pdf.toStdString());
    ASSERT_NE(desktopText.find("A. Engineer"), std::string::npos);
    EXPECT_EQ(desktopText, PdfText(dir.filePath("batch.pdf").toStdString()));

    // Asked again, the dialog keeps what was typed; the answer No opens nothing.
    Seams("US", true);
    dialogs.saveResults.push_back(pdf);
    dialogs.answers.push_back(MsgAnswer::No);
    action->trigger();
    EXPECT_EQ(shown.engineer, "A. Engineer");
    EXPECT_EQ(opened.size(), 1U);
}

TEST_F(ReportScreen, CancelWritesNothingAndAFailedWriteSaysWhyAndKeepsTheEarlierFile)
{
    QAction* action = results->findChild<QAction*>("SaveReportPdf");
    Seams("DE", false);
    action->trigger();
    EXPECT_EQ(shown.page, "A4");
    EXPECT_TRUE(dialogs.saveRequests.empty());
    EXPECT_TRUE(dialogs.messages.empty());

    const QString pdf = dir.filePath("kept.pdf");
    WriteWholeFile(pdf.toStdString(), "the earlier report");
    std::filesystem::create_directory(pdf.toStdString() + ".part~");
    Seams("DE", true);
    dialogs.saveResults.push_back(pdf);
    action->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Critical);
    EXPECT_NE(dialogs.messages[0].text.find("Is a directory"), std::string::npos) << dialogs.messages[0].text;
    EXPECT_EQ(ReadBytes(pdf.toStdString()), "the earlier report");
    EXPECT_TRUE(opened.empty());
}
