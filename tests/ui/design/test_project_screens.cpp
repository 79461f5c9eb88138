// Projects on the desktop: every golden set-up kept in a project file opens
// to the results it was saved with; a design kept before its first "Analysis"
// opens where it was left; a project dropped on the open-file screen opens.

#include "DesignFixtures.h"
#include "core/design/GoldenSetUps.h"

#ifdef QUARVEX_BATCH

#include "batch/BatchOptions.h"
#include "batch/BatchRun.h"
#include "pipeline/Design.h"
#include "pipeline/ProjectFile.h"
#include "ui/FakeDialogs.h"
#include "ui/design/FrmPileDesign.h"
#include "ui/design/FrmPlotResults.h"
#include "ui/shell/FrmOpenFile.h"
#include "ui/shell/Frm_Titles.h"
#include "ui/shell/Navigator.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace quarvex;
using namespace quarvex::testing;

namespace {

// The project a batch run of these options would save.
std::optional<ProjectFile> ProjectOfOptions(const std::vector<std::string>& args, const std::string& dat)
{
    // Builds the project a batch run would save: parse the options, turn them into a design case,
    // embed the sounding's data file, run the design into dat and keep its summary. Each failing
    // step records a test failure and returns nullopt, so the caller's ASSERT stops that set-up.
    std::string error;
    const auto options = batch::ParseOptions(args, error);
    EXPECT_TRUE(options.has_value()) << error;
    if (!options)
        return std::nullopt;
    const batch::OptionsCase made = batch::CaseFromOptions(*options);
    // gtest builds the streamed message only when the expectation fails, so the refusal is read
    // only when it is present; the same holds for messages.front() below.
    EXPECT_FALSE(made.refusal.has_value()) << *made.refusal;
    if (made.refusal)
        return std::nullopt;
    ProjectFile f;
    f.designCase = made.designCase;
    const auto data =
        EmbedDataFile(made.designCase.sounding.sourcePath, made.designCase.sounding.sourceSha256, error);
    EXPECT_TRUE(data.has_value()) << error;
    if (!data)
        return std::nullopt;
    f.data = *data;
    const CaseOutcome outcome = Design(f.designCase, DesignWrites{dat});
    EXPECT_TRUE(outcome.Completed());
    // The saved summary is what the reopened document's summary is compared with below.
    f.summary = SummaryOf(f.designCase, outcome);
    return f;
}

} // namespace

TEST(ProjectScreens, GoldenSetUpsOpenToTheRecordedResults)
{
    // Maps "sounding-file-name set-up-name" to recorded fields, among them "status" and "csv".
    const auto recorded = Recorded();
    QTemporaryDir dir;
    // One data path and one project path serve every set-up; each pass overwrites the files of the
    // last.
    const std::string dat = dir.filePath("g.dat").toStdString();
    const QString project = dir.filePath("g.qvx");
    int opened = 0;
    for (const GoldenSounding& s : Soundings()) {
        for (const GoldenSetUp& u : SetUps(s)) {
            const std::string name = std::filesystem::path(s.path).filename().string() + " " + u.name;
            SCOPED_TRACE(name);
            const auto run = recorded.find(name);
            ASSERT_NE(run, recorded.end());
            // Set-ups recorded with a status other than "0" are skipped and not counted in opened.
            if (run->second.at("status") != "0")
                continue;
            // Mirrors the batch command line: sounding path, title lines and units, then the
            // set-up's own arguments.
            std::vector<std::string> args = {s.path, "--title-lines", s.titleLines, "--units", s.units};
            args.insert(args.end(), u.args.begin(), u.args.end());
            const auto saved = ProjectOfOptions(args, dat);
            ASSERT_TRUE(saved.has_value());
            ASSERT_EQ(SaveProjectFile(project.toStdString(), *saved), std::nullopt);

            Project p;
            FakeDialogs dialogs;
            Navigator nav(p, dialogs);
            nav.StartWithoutSplash();
            nav.OpenProject(project);
            auto* results = qobject_cast<FrmPlotResults*>(nav.Results());
            // If no results screen appears, the last dialog message explains why.
            ASSERT_NE(results, nullptr) << (dialogs.messages.empty() ? "" : dialogs.messages.back().text);
            EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
            // A project just opened has nothing unsaved.
            EXPECT_FALSE(results->isWindowModified());

            // The results screen's CSV is the batch command's, byte for byte.
            const QString csv = dir.filePath("g.csv");
            // The fake save dialog answers with the next queued path, so the export writes to csv.
            dialogs.saveResults.push_back(csv);
            results->ExportCsv();
            // The file is compared by its Fnv1a hash against the recorded hash of the batch CSV.
            EXPECT_EQ(Fnv1a(ReadWholeFile(csv)), run->second.at("csv"));
            const DesignDocument& document = nav.Document();
            ASSERT_TRUE(document.designCase && document.outcome);
            EXPECT_TRUE(*document.designCase == saved->designCase);
            EXPECT_TRUE(SameSummary(SummaryOf(*document.designCase, *document.outcome), *saved->summary));
            nav.ExitNow();
            // Deletes the windows closed by ExitNow before the next pass builds a new Navigator.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ++opened;
        }
    }
    // Guards against skips leaving the loop nearly empty: more than 40 set-ups must have opened.
    EXPECT_GT(opened, 40);
}

// Kept from the cone plot, before any pile: it opens on the cone plot with
// nothing to lose, and dropped on the open-file screen it opens the same.
TEST(ProjectScreens, ADesignKeptBeforeAnalysisOpensWhereItWasLeft)
{
    QTemporaryDir dir;
    Project p;
    FakeDialogs dialogs;
    Navigator nav(p, dialogs);
    nav.StartWithoutSplash();
    // The fake open dialog answers the next "Open File" with this sounding.
    dialogs.openResults.push_back(QStringLiteral(QUARVEX_TEST_DATA_DIR "/design/sounding_ft_tsf.txt"));
    nav.OpenFileScreen()->findChild<QComboBox*>("CombTitleLines")->setCurrentText("2");
    nav.OpenFileScreen()->findChild<QPushButton*>("CmdOpenFile")->click();
    nav.OpenFileScreen()->findChild<QPushButton*>("CmdPlot")->click();
    nav.Titles()->findChild<QPushButton*>("CmdOK")->click();
    ASSERT_NE(nav.ConePlot(), nullptr);
    // Reaching the cone plot from a freshly read file leaves nothing to lose.
    EXPECT_FALSE(nav.Session().Modified());
    // Kept to check that the reopened project holds the same readings.
    const int readings = p.NumReadings;

    const QString kept = dir.filePath("early.qvx");
    dialogs.saveResults.push_back(kept);
    ASSERT_TRUE(nav.SaveProjectAs());
    const ProjectFileRead back = LoadProjectFile(kept.toStdString());
    ASSERT_TRUE(back.file.has_value()) << back.error;
    EXPECT_EQ(back.file->view.screen, "cone");
    // No pile was chosen before saving, so the kept pile size is zero.
    EXPECT_EQ(back.file->designCase.pileSize, 0.0F);

    Project p2;
    FakeDialogs dialogs2;
    Navigator nav2(p2, dialogs2);
    nav2.StartWithoutSplash();
    // Opens the kept project as a dropped file would, with no dialog queued.
    nav2.OpenFileScreen()->OpenGivenFile(kept);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialogs2.messages.empty()) << dialogs2.messages.front().text;
    ASSERT_NE(nav2.ConePlot(), nullptr);
    // Opening the project closes the open-file screen.
    EXPECT_EQ(nav2.OpenFileScreen(), nullptr);
    EXPECT_EQ(p2.NumReadings, readings);
    EXPECT_TRUE(p2.DepthData == p.DepthData);
    EXPECT_TRUE(p2.TipData == p.TipData);
    EXPECT_FALSE(nav2.Session().Modified());
    EXPECT_EQ(nav2.Session().Path(), kept);
    nav2.ExitNow();
    // Both navigators exit before the final flush of deferred deletes destroys their windows.
    nav.ExitNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

#endif
