// The site window on a folder of field soundings: the table after a run holds
// what the batch command's site.csv holds for the same soundings and inputs,
// leaving a sounding out changes the characteristic curve as a site-profile.csv
// without it, a cancel keeps the rows that finished, the plan places the
// soundings whose files say where they are, and a double click opens one in
// the usual screens designed with the site's inputs.

#include "core/CsvLines.h"

#include "batch/BatchOptions.h"
#include "batch/Site.h"
#include "pipeline/ProjectFile.h"
#include "ui/FakeDialogs.h"
#include "ui/design/FrmPlotResults.h"
#include "ui/shell/Navigator.h"
#include "ui/site/FrmSite.h"
#include "ui/site/SitePlanView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace quarvex;
using quarvex::testing::CrLfLines;
using quarvex::testing::CsvCells;
namespace fs = std::filesystem;

namespace {

// Metric field soundings and the title lines their files have.
const std::pair<const char*, int> kField[] = {
    {"01_nl_voorne-putten_CPTU17-8_m-MPa_spaces.txt", 10},
    {"02_nl_bro_CPT000000063044_m-MPa_comma.txt", 10},
    {"03_nl_bro_CPT000000217393_m-MPa_tab.txt", 10},
    {"04_nl_bro_CPT000000179095_short_m-MPa_spaces.txt", 5},
    {"08_no_tiller-flotten_TILC57_m-MPa_tab.txt", 9},
    {"09_no_oysand_OYSC33_m-MPa_spaces.txt", 9},
    {"10_no_halsen_HALS01_10mm_m-MPa_comma.txt", 9},
};

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The field soundings copied into a folder of their own.
fs::path FieldFolder(const QTemporaryDir& dir)
{
    const fs::path folder = fs::path(dir.path().toStdString()) / "site";
    fs::create_directories(folder);
    for (const auto& [file, lines] : kField)
        fs::copy_file(fs::path(QUARVEX_FIELD_DIR) / file, folder / file);
    return folder;
}

// The program as a user starts it, with the site window opened on the field
// soundings' folder ("Open Site...").
struct DesktopSite {
    QTemporaryDir dir;
    fs::path folder = FieldFolder(dir);
    Project project;
    FakeDialogs dialogs;
    Navigator navigator{project, dialogs};

    DesktopSite()
    {
        navigator.StartWithoutSplash();
        dialogs.folderResults.push_back(QString::fromStdString(folder.string()));
        navigator.OpenSite();
    }
    FrmSite* Site() const { return qobject_cast<FrmSite*>(navigator.Site()); }
};

batch::SiteDesignInputs PileWithLoad()
{
    batch::SiteDesignInputs in;
    in.size = "14";
    DesignLoadTexts load = DefaultDesignLoadTexts(DefaultMethods().size());
    load.load = "60";
    in.designLoad = load;
    return in;
}

// The batch command's site run of the field soundings in a manifest (all but
// `left`), with the window's units and title lines: its site.csv and profile.
std::pair<std::string, std::string> BatchSite(const fs::path& folder, const std::vector<std::string>& design,
                                              const std::string& left = "")
{
    std::string manifest = "file,units,title_lines\r\n";
    for (const auto& [file, lines] : kField)
        if (file != left)
            manifest += (folder / file).string() + ",m-MPa," + std::to_string(lines) + "\r\n";
    const fs::path out = folder.parent_path() / ("batch" + std::to_string(left.size()));
    std::ofstream((folder.parent_path() / "manifest.csv").string(), std::ios::binary) << manifest;
    std::vector<std::string> args = {
        "site",          "--manifest", (folder.parent_path() / "manifest.csv").string(),
        "--output-dir",  out.string(), "--quiet",
        "--summary-only"};
    args.insert(args.end(), design.begin(), design.end());
    std::string error;
    const auto o = batch::ParseOptions(args, error);
    EXPECT_TRUE(o) << error;
    if (o) {
        EXPECT_EQ(batch::SiteCommand(*o), 0);
    }
    return {Bytes(out / batch::kSiteCsvName), Bytes(out / batch::kSiteProfileName)};
}

QString Cell(const QTableWidget* table, int row, const QString& heading)
{
    for (int c = 0; c < table->columnCount(); ++c)
        if (table->horizontalHeaderItem(c)->text() == heading)
            return table->item(row, c) ? table->item(row, c)->text() : QString();
    ADD_FAILURE() << heading.toStdString();
    return QString();
}

} // namespace

TEST(SiteScreen, AFolderRunsToTheBatchsSummariesAndUntickingChangesTheCharacteristicCurve)
{
    QTemporaryDir dir;
    const fs::path folder = FieldFolder(dir);
    FakeDialogs dialogs;
    FrmSite site(dialogs, kUnitsSI, 10);
    site.show();
    site.AddSources({QString::fromStdString(folder.string())});
    auto* table = site.findChild<QTableWidget*>("TblSiteSoundings");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), static_cast<int>(std::size(kField)));
    // Plain files: the window's units, and the title lines their text shows.
    for (std::size_t k = 0; k < std::size(kField); ++k) {
        const int row = site.TableRowOf(k);
        EXPECT_EQ(Cell(table, row, "Units"), "m-MPa");
        EXPECT_EQ(Cell(table, row, "Title lines").toInt(), kField[k].second) << kField[k].first;
        EXPECT_EQ(Cell(table, row, "Status"), "ready") << kField[k].first;
    }

    site.SetInputs(PileWithLoad());
    QTest::mouseClick(site.findChild<QAbstractButton*>("CmdSiteRun"), Qt::LeftButton);
    site.WaitForRun();
    EXPECT_EQ(site.findChild<QProgressBar*>("PrgSite")->value(), static_cast<int>(std::size(kField)));

    const std::vector<std::string> design = {"--size", "14", "--load", "60"};
    const auto [csv, profile] = BatchSite(folder, design);
    EXPECT_EQ(site.SiteCsv(), csv);
    EXPECT_EQ(site.ProfileCsv(), profile);
    // The table shows site.csv's values, sounding by sounding.
    const std::vector<std::string> lines = CrLfLines(csv);
    const std::vector<std::string> heading = CsvCells(lines[0]);
    const auto column = [&](const std::string& name) {
        return static_cast<std::size_t>(std::find(heading.begin(), heading.end(), name) - heading.begin());
    };
    int passes = 0;
    for (std::size_t k = 0; k < std::size(kField); ++k) {
        const std::vector<std::string> cells = CsvCells(lines[1 + k]);
        const int row = site.TableRowOf(k);
        SCOPED_TRACE(kField[k].first);
        EXPECT_EQ(Cell(table, row, "Tip depth (ft)").toStdString(), cells[column("TipDepth")]);
        EXPECT_EQ(Cell(table, row, "LCPC ultimate").toStdString(), cells[column("LcpcUltimate")]);
        EXPECT_EQ(Cell(table, row, "Average end bearing").toStdString(), cells[column("AvgEndBearing")]);
        EXPECT_EQ(Cell(table, row, "Average design").toStdString(), cells[column("AvgDesign")]);
        EXPECT_EQ(Cell(table, row, "Average pass").toStdString(), cells[column("AvgPass")]);
        EXPECT_EQ(Cell(table, row, "Average required tip (ft)").toStdString(),
                  cells[column("AvgRequiredTip")]);
        passes += cells[column("AvgPass")] == "pass" ? 1 : 0;
    }
    EXPECT_GT(passes, 0);

    // The graph's characteristic curve is the profile's, for the method and
    // capacity shown (average, ultimate).
    const auto curveOf = [](const std::string& text) {
        std::vector<std::pair<double, double>> points;
        const std::vector<std::string> rows = CrLfLines(text);
        const std::vector<std::string> names = CsvCells(rows[0]);
        const auto at = static_cast<std::size_t>(std::find(names.begin(), names.end(), "AvgCharacteristic") -
                                                 names.begin());
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const std::vector<std::string> cells = CsvCells(rows[r]);
            if (!cells[at].empty())
                points.emplace_back(std::stod(cells[0]), std::stod(cells[at]));
        }
        return points;
    };
    const auto near = [](const std::vector<std::pair<double, double>>& a,
                         const std::vector<std::pair<double, double>>& b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t k = 0; k < a.size(); ++k)
            if (std::fabs(a[k].first - b[k].first) > 1e-4 || std::fabs(a[k].second - b[k].second) > 1e-4)
                return false;
        return true;
    };
    EXPECT_TRUE(near(site.CharacteristicCurve(), curveOf(profile)));

    // Untick the deepest-reaching soundings one at a time: the curve follows a
    // batch run without it.
    const std::size_t left = 0;
    QTableWidgetItem* name = table->item(site.TableRowOf(left), 0);
    name->setCheckState(Qt::Unchecked);
    const auto without = BatchSite(folder, design, kField[left].first);
    EXPECT_EQ(site.ProfileCsv(), without.second);
    EXPECT_EQ(site.SiteCsv(), without.first);
    EXPECT_TRUE(near(site.CharacteristicCurve(), curveOf(without.second)));
    EXPECT_FALSE(near(site.CharacteristicCurve(), curveOf(profile)));

    // The exports write what the window shows, through the save dialogs.
    const fs::path exported = fs::path(dir.path().toStdString());
    for (const char* name : {"site.csv", "profile.csv", "site.pdf"})
        dialogs.saveResults.push_back(QString::fromStdString((exported / name).string()));
    for (const char* button : {"CmdSiteExportCsv", "CmdSiteExportProfile", "CmdSiteReport"})
        QTest::mouseClick(site.findChild<QAbstractButton*>(button), Qt::LeftButton);
    EXPECT_EQ(Bytes(exported / "site.csv"), without.first);
    EXPECT_EQ(Bytes(exported / "profile.csv"), without.second);
    EXPECT_EQ(Bytes(exported / "site.pdf").substr(0, 5), "%PDF-");
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.back().text;

    // Sorting the table keeps each row its sounding.
    table->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(Cell(table, site.TableRowOf(3), "Name").toStdString(),
              fs::path(kField[3].first).stem().string());
    EXPECT_EQ(table->item(site.TableRowOf(left), 0)->checkState(), Qt::Unchecked);
}

TEST(SiteScreen, ACancelKeepsTheFinishedRows)
{
    QTemporaryDir dir;
    const fs::path folder = FieldFolder(dir);
    // More soundings than there are workers, so that a cancel finds work left.
    for (int copy = 0; copy < 4; ++copy)
        for (const auto& [file, lines] : kField)
            fs::copy_file(folder / file, folder / ("copy" + std::to_string(copy) + "_" + file));
    FakeDialogs dialogs;
    FrmSite whole(dialogs, kUnitsSI, 10);
    whole.AddSources({QString::fromStdString(folder.string())});
    whole.SetInputs(PileWithLoad());
    whole.Run();
    whole.WaitForRun();

    FrmSite site(dialogs, kUnitsSI, 10);
    site.show();
    site.AddSources({QString::fromStdString(folder.string())});
    site.SetInputs(PileWithLoad());
    site.Run();
    QTest::mouseClick(site.findChild<QAbstractButton*>("CmdSiteCancel"), Qt::LeftButton);
    site.WaitForRun();
    EXPECT_FALSE(site.Running());

    std::size_t finished = 0;
    std::size_t cancelled = 0;
    auto* table = site.findChild<QTableWidget*>("TblSiteSoundings");
    for (std::size_t k = 0; k < site.Sources().size(); ++k) {
        ASSERT_TRUE(site.RowOf(k).has_value()) << k;
        if (site.RowOf(k)->message == batch::kSiteCancelled) {
            ++cancelled;
            EXPECT_EQ(Cell(table, site.TableRowOf(k), "Status"), "Cancelled.");
            EXPECT_TRUE(Cell(table, site.TableRowOf(k), "LCPC ultimate").isEmpty());
            continue;
        }
        ++finished;
        EXPECT_EQ(batch::SiteCsvRow(*site.RowOf(k), true), batch::SiteCsvRow(*whole.RowOf(k), true)) << k;
        EXPECT_EQ(
            Cell(table, site.TableRowOf(k), "LCPC ultimate"),
            Cell(whole.findChild<QTableWidget*>("TblSiteSoundings"), whole.TableRowOf(k), "LCPC ultimate"));
    }
    EXPECT_GT(cancelled, 0U);
    EXPECT_EQ(finished + cancelled, site.Sources().size());
    // A new run designs them all.
    site.Run();
    site.WaitForRun();
    EXPECT_EQ(site.SiteCsv(), whole.SiteCsv());
}

TEST(SiteScreen, ThePlanPlacesTheSoundingsWhoseFilesSayWhereTheyAre)
{
    const std::string formats = std::string(QUARVEX_TEST_DATA_DIR) + "/formats/";
    FakeDialogs dialogs;
    FrmSite site(dialogs, kUnitsSI, 10);
    site.resize(1200, 800);
    site.show();
    // A GEF in the Dutch grid, an AGS4 file of three (British grid, latitude
    // and longitude, a site grid no one knows), a plain file (nothing).
    site.AddSources({QString::fromStdString(formats + "lock_gate_dkm07.gef"),
                     QString::fromStdString(formats + "cpt_grid_references.ags"),
                     QString::fromStdString(std::string(QUARVEX_FIELD_DIR) + "/" + kField[0].first)});
    ASSERT_EQ(site.Sources().size(), 5U);
    auto* plan = site.findChild<SitePlanView*>("ChtSitePlan");
    ASSERT_NE(plan, nullptr);
    std::vector<QString> placed;
    for (const PlanPoint& p : plan->Points())
        placed.push_back(p.name);
    EXPECT_EQ(placed, (std::vector<QString>{site.Sources()[0].sounding.name.c_str(), "CPT01", "CPT02"}));
    const QString unplaced = site.findChild<QLabel*>("LblSiteUnplaced")->text();
    EXPECT_TRUE(unplaced.contains("CPT03 (a coordinate system this program does not know)"))
        << unplaced.toStdString();
    EXPECT_TRUE(
        unplaced.contains("01_nl_voorne-putten_CPTU17-8_m-MPa_spaces (the file gives no coordinates)"))
        << unplaced.toStdString();
    // The two British soundings lie some 60 km east-west apart as the files say.
    EXPECT_NEAR(site.Sources()[1].place.position->Latitude, 52.6, 0.1);

    // A click on a point selects its row.
    QApplication::processEvents();
    const auto at = plan->PointOf(2);
    ASSERT_TRUE(at.has_value());
    QTest::mouseClick(plan, Qt::LeftButton, {}, at->toPoint());
    auto* table = site.findChild<QTableWidget*>("TblSiteSoundings");
    EXPECT_EQ(table->currentRow(), site.TableRowOf(2));
    EXPECT_EQ(Cell(table, site.TableRowOf(2), "Name"), "CPT02");

    // Against elevation each sounding stands on its file's ground level; one
    // whose file gives none is left out and the graph says so.
    site.SetInputs(PileWithLoad());
    site.Run();
    site.WaitForRun();
    auto* axis = site.findChild<QComboBox*>("CombSiteAxis");
    axis->setCurrentIndex(1);
    const auto curve = site.CharacteristicCurve();
    ASSERT_FALSE(curve.empty());
    double groundFt = -1e9; // the highest ground of a sounding designed
    for (std::size_t k = 0; k < site.Sources().size(); ++k)
        if (site.RowOf(k) && site.RowOf(k)->ok && site.Sources()[k].groundLevelM)
            groundFt = std::max(groundFt, *site.Sources()[k].groundLevelM / 0.3048);
    EXPECT_LE(curve.front().first, groundFt);
    EXPECT_GT(curve.front().first, groundFt - 1);
    EXPECT_TRUE(site.findChild<QChartView*>("ChtSiteCapacity")
                    ->chart()
                    ->title()
                    .contains("(1 without a ground level left out)"));
    axis->setCurrentIndex(0);
    EXPECT_LT(site.CharacteristicCurve().front().first, 1);
}

TEST(SiteScreen, ADoubleClickOpensTheSoundingDesignedWithTheSitesInputs)
{
    DesktopSite desktop;
    auto& [dir, folder, project, dialogs, navigator] = desktop;
    FrmSite* site = desktop.Site();
    ASSERT_NE(site, nullptr);
    ASSERT_EQ(site->Sources().size(), std::size(kField));
    site->SetInputs(PileWithLoad());
    site->Run();
    site->WaitForRun();

    auto* table = site->findChild<QTableWidget*>("TblSiteSoundings");
    const int row = site->TableRowOf(3);
    const QRect cell = table->visualRect(table->model()->index(row, 1));
    QSignalSpy opened(site, &FrmSite::soundingRequested);
    // A double click is a press and a release and then the double click.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(opened.count(), 1) << cell.x() << "," << cell.y() << " " << table->isVisible();
    auto* results = qobject_cast<FrmPlotResults*>(navigator.Results());
    ASSERT_NE(results, nullptr) << (dialogs.messages.empty() ? std::string("no message")
                                                             : dialogs.messages.back().text);
    EXPECT_TRUE(results->isVisible());
    // The sounding designed with the site's pile.
    EXPECT_FLOAT_EQ(project.PileSize, 14.0F / 12); // ft
    EXPECT_EQ(project.DataFileName, (folder / kField[3].first).string());
    EXPECT_TRUE(navigator.Site()->isVisible());
}

TEST(SiteScreen, ASiteIsSavedInAProjectAndReopensAsItWasLeft)
{
    DesktopSite desktop;
    auto& [dir, folder, project, dialogs, navigator] = desktop;
    FrmSite* site = desktop.Site();
    ASSERT_NE(site, nullptr);
    batch::SiteDesignInputs inputs = PileWithLoad();
    inputs.stiffStructure = true;
    site->SetInputs(inputs);
    auto* table = site->findChild<QTableWidget*>("TblSiteSoundings");
    table->item(site->TableRowOf(2), 0)->setCheckState(Qt::Unchecked);
    site->Run();
    site->WaitForRun();
    const std::string csv = site->SiteCsv();
    const std::string profile = site->ProfileCsv();
    EXPECT_TRUE(site->Modified());

    // Closing with unsaved changes asks; Cancel keeps the window and its work.
    site->close();
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().buttons, MsgButtons::SaveDiscardCancel);
    EXPECT_TRUE(site->isVisible());

    const QString path = dir.filePath("bridge.qvx");
    dialogs.saveResults.push_back(path);
    QTest::mouseClick(site->findChild<QAbstractButton*>("CmdSiteSave"), Qt::LeftButton);
    EXPECT_FALSE(site->Modified());
    const ProjectFileRead read = LoadProjectFile(path.toStdString());
    ASSERT_TRUE(read.file) << read.error;
    ASSERT_TRUE(read.file->site);
    EXPECT_FALSE(read.file->hasCase);
    // The files lie beside the project: kept relative to it.
    EXPECT_EQ(read.file->site->soundings[0].file, std::string("site/") + kField[0].first);
    EXPECT_FALSE(read.file->site->soundings[2].used);
    EXPECT_TRUE(site->close()); // nothing unsaved: no question
    QApplication::processEvents();

    // Reopened as a project: the same soundings, ticks and inputs, and the same summaries.
    const std::size_t asked = dialogs.messages.size();
    navigator.OpenProject(path);
    EXPECT_EQ(dialogs.messages.size(), asked);
    auto* reopened = qobject_cast<FrmSite*>(navigator.Site());
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->isVisible());
    ASSERT_EQ(reopened->Sources().size(), std::size(kField));
    EXPECT_EQ(reopened->Inputs(), inputs);
    EXPECT_FALSE(reopened->Modified());
    reopened->Run();
    reopened->WaitForRun();
    EXPECT_EQ(reopened->SiteCsv(), csv);
    EXPECT_EQ(reopened->ProfileCsv(), profile);
}

TEST(SiteScreen, APlainFilesUnitsAndTitleLinesAreTheEngineers)
{
    QTemporaryDir dir;
    const fs::path folder = FieldFolder(dir);
    FakeDialogs dialogs;
    FrmSite site(dialogs, kUnitsEnglish, 10);
    site.show();
    site.AddSources({QString::fromStdString((folder / kField[3].first).string())});
    auto* table = site.findChild<QTableWidget*>("TblSiteSoundings");
    const auto item = [&](const char* heading) {
        for (int c = 0; c < table->columnCount(); ++c)
            if (table->horizontalHeaderItem(c)->text() == heading)
                return table->item(0, c);
        return static_cast<QTableWidgetItem*>(nullptr);
    };
    EXPECT_EQ(item("Units")->text(), "ft-tsf");
    EXPECT_EQ(item("Depths")->text(), "1.58 - 5.76 ft");

    // Refused values say why and leave the cell as it was.
    item("Units")->setText("metres");
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_EQ(dialogs.messages.back().text, "Units must be ft-tsf, m-MPa or m-mV.");
    EXPECT_EQ(item("Units")->text(), "ft-tsf");
    item("Title lines")->setText("16");
    ASSERT_EQ(dialogs.messages.size(), 2U);
    EXPECT_EQ(item("Title lines")->text(), "5");

    // A good value reads the sounding again.
    item("Units")->setText("m-MPa");
    EXPECT_EQ(site.Sources()[0].sounding.units, kUnitsSI);
    EXPECT_EQ(item("Depths")->text(), "1.58 - 5.76 m");
    EXPECT_TRUE(site.Modified());
    // After a run the cells can still be changed.
    site.SetInputs(PileWithLoad());
    site.Run();
    site.WaitForRun();
    EXPECT_TRUE(item("Units")->flags().testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(item("Readings")->flags().testFlag(Qt::ItemIsEditable));
    item("Title lines")->setText("3");
    EXPECT_EQ(item("Status")->text().left(21), "Data should be numeri");
    EXPECT_EQ(dialogs.messages.size(), 2U);
}
