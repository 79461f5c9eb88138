#pragma once
// The site window: many soundings designed with one pile. A table of the
// soundings (what each file is, where it lies, and after a run its capacities
// at the tip), a plan of their places, and the capacity of every sounding
// against depth with the mean, the minimum and the characteristic value over
// the soundings ticked. The run goes on a pool of workers while the window
// stays live; what the table shows and exports is what the batch command's
// site run of the same soundings and inputs writes.

#include "batch/SiteSources.h"
#include "pipeline/ProjectFile.h"
#include "ui/shell/Dialogs.h"

#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace quarvex {

class SitePlanView;

class FrmSite : public QWidget {
    Q_OBJECT
public:
    // Plain files take these units and, where their content shows none, title lines.
    FrmSite(Dialogs& dialogs, int units, int titleLines, QWidget* parent = nullptr);
    ~FrmSite() override;

    // Adds the soundings of folders and files to the table.
    void AddSources(const QStringList& paths);
    void SetInputs(const batch::SiteDesignInputs& inputs);
    // The site a project keeps, its relative files taken from `folder`: the
    // window shows it as it was saved, with nothing run yet.
    void ShowKept(const SiteKept& site, const std::string& folder);
    // The site as a project keeps it, files relative to `folder` where they lie in it.
    SiteKept Kept(const std::string& folder) const;
    // Whether the site changed since it was opened or saved.
    bool Modified() const { return modified_; }
    void SetPath(const QString& path) { path_ = path; }
    QString Path() const { return path_; }
    const batch::SiteDesignInputs& Inputs() const { return inputs_; }

    // For the tests: the run in progress, and waiting for it to end.
    bool Running() const { return runner_.joinable(); }
    void WaitForRun();
    // The soundings in the list's order (not the table's sorted order).
    const std::vector<batch::SiteSource>& Sources() const { return sources_; }
    // A sounding's row after a run; none before or when the run did not reach it.
    const std::optional<batch::SiteRow>& RowOf(std::size_t k) const { return rows_[k]; }
    // The table row that shows sounding k.
    int TableRowOf(std::size_t k) const;
    // What the window exports: site.csv and site-profile.csv of the soundings ticked.
    std::string SiteCsv() const;
    std::string ProfileCsv() const;
    // The capacity graph's characteristic curve as (depth or elevation ft, value) points.
    std::vector<std::pair<double, double>> CharacteristicCurve() const;

public slots:
    void AddFolder();
    void AddFiles();
    void EditInputs();
    void Run();
    void Cancel();
    void ExportSiteCsv();
    void ExportProfileCsv();
    void ExportReport();
    // "Save Site...": the site alone in a project file. False when cancelled or not written.
    bool SaveSite();

signals:
    // A sounding to open in the usual screens, as a project of its own.
    void soundingRequested(const ProjectFile& file);
    // After every row of a run has come in.
    void runFinished();
    // The site was saved to, or opened from, this project file.
    void siteSaved(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildTable();
    void FillRow(std::size_t k);
    void RefreshTable();
    void RefreshPlan();
    void RefreshChart();
    void RefreshButtons();
    void RowArrived(std::size_t k, batch::SiteRow row);
    void RunEnded();
    void ItemChanged(QTableWidgetItem* item);
    void OpenSounding(int tableRow);
    std::size_t SourceOf(int tableRow) const;
    std::vector<const batch::SiteRow*> ChosenRows() const;
    batch::SiteResult ChosenResult() const;
    std::optional<batch::Options> RunOptions(bool tell);
    bool SaveText(const QString& title, const QString& name, const std::string& text);

    Dialogs& dialogs_;
    int units_;
    int titleLines_;
    batch::SiteDesignInputs inputs_;
    bool inputsGiven_ = false;
    std::vector<batch::SiteSource> sources_;
    std::vector<std::optional<batch::SiteRow>> rows_;
    std::vector<bool> used_;
    bool modified_ = false;      // changed since opened or saved
    QString path_;               // the project file it was opened from or saved to
    bool withLoad_ = false;      // the last run had a design load
    bool filling_ = false;       // the table is being filled, not edited
    std::vector<double> curveX_; // the characteristic curve drawn, for the tests
    std::vector<double> curveY_;

    // The run: a thread that drives the workers; rows come back to this
    // window's thread through queued calls.
    std::thread runner_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::size_t arrived_ = 0;
    std::size_t runCount_ = 0;

    QTableWidget* table_ = nullptr;
    SitePlanView* plan_ = nullptr;
    QLabel* unplaced_ = nullptr;
    QChartView* chartView_ = nullptr;
    QChart* chart_ = nullptr;
    QComboBox* combMethod_ = nullptr;
    QComboBox* combQuantity_ = nullptr;
    QComboBox* combAxis_ = nullptr;
    QLabel* hover_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QCheckBox* chkStiff_ = nullptr;
    QPushButton* cmdRun_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdDesign_ = nullptr;
    QPushButton* cmdAddFolder_ = nullptr;
    QPushButton* cmdAddFiles_ = nullptr;
    QPushButton* cmdCsv_ = nullptr;
    QPushButton* cmdProfile_ = nullptr;
    QPushButton* cmdReport_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
};

} // namespace quarvex
