#include "ui/site/FrmSite.h"

#include "batch/BatchRun.h"
#include "design/Methods.h"
#include "pipeline/CaseRead.h"
#include "project/NumberText.h"
#include "report/SiteReport.h"
#include "results/CsvExport.h"
#include "ui/design/DesignScreenParts.h"
#include "ui/shell/ScreenHelpers.h"
#include "ui/site/FrmSiteDesign.h"
#include "ui/site/SitePlanView.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace quarvex {

namespace {

using batch::SiteQuantity;

enum Column {
    kName,
    kFile,
    kFormat,
    kUnits,
    kTitleLines,
    kReadings,
    kDepths,
    kGround,
    kCoordinates,
    kStatus,
    kTipDepth,
    kFirstMethod
};
constexpr int kPerMethod = 3; // end bearing, friction, ultimate
constexpr int kPerLoad = 4;   // design, pass, required tip, utilisation
constexpr int kSourceRole = Qt::UserRole;
constexpr int kSortRole = Qt::UserRole + 1;

int MethodCount()
{
    return static_cast<int>(DefaultMethods().size());
}

int LoadColumn(int method, int what)
{
    return kFirstMethod + kPerMethod * MethodCount() + kPerLoad * method + what;
}

// A cell that sorts by its number where both have one, else by its text.
class SortItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    bool operator<(const QTableWidgetItem& other) const override
    {
        const QVariant a = data(kSortRole);
        const QVariant b = other.data(kSortRole);
        if (a.isValid() && b.isValid())
            return a.toDouble() < b.toDouble();
        if (a.isValid() != b.isValid())
            return a.isValid(); // numbers before empty cells
        return text() < other.text();
    }
};

const char* UnitsName(int units)
{
    return units == kUnitsSI ? "m-MPa" : units == kUnitsMillivolts ? "m-mV" : "ft-tsf";
}

} // namespace

FrmSite::FrmSite(Dialogs& dialogs, int units, int titleLines, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), units_(units), titleLines_(titleLines)
{
    setObjectName(QStringLiteral("FrmSite"));
    setWindowTitle(QStringLiteral("Site - Pile Design over Many Soundings"));

    const auto button = [this](const char* name, const QString& caption, auto slot) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    cmdAddFolder_ = button("CmdSiteAddFolder", QStringLiteral("Add &Folder..."), &FrmSite::AddFolder);
    cmdAddFiles_ = button("CmdSiteAddFiles", QStringLiteral("Add F&iles..."), &FrmSite::AddFiles);
    cmdDesign_ = button("CmdSiteDesign", QStringLiteral("Pile &Design..."), &FrmSite::EditInputs);
    cmdRun_ = button("CmdSiteRun", QStringLiteral("&Run"), &FrmSite::Run);
    cmdCancel_ = button("CmdSiteCancel", QStringLiteral("&Cancel"), &FrmSite::Cancel);
    cmdCsv_ = button("CmdSiteExportCsv", QStringLiteral("Export &Site CSV..."), &FrmSite::ExportSiteCsv);
    cmdProfile_ =
        button("CmdSiteExportProfile", QStringLiteral("Export &Profile CSV..."), &FrmSite::ExportProfileCsv);
    cmdReport_ = button("CmdSiteReport", QStringLiteral("Site Report (PD&F)..."), &FrmSite::ExportReport);
    cmdSave_ = button("CmdSiteSave", QStringLiteral("Sa&ve Site..."), &FrmSite::SaveSite);
    cmdSave_->setShortcut(QKeySequence::Save);
    cmdSave_->setToolTip(QStringLiteral("Keep the site's soundings and inputs in a project file (Ctrl+S)"));
    auto* cmdClose = button("CmdClose", QStringLiteral("Close"), &QWidget::close);

    chkStiff_ = new QCheckBox(QStringLiteral("Stiff structure (xi3, xi4 / 1.1)"), this);
    chkStiff_->setObjectName(QStringLiteral("ChkStiffStructure"));
    chkStiff_->setToolTip(QStringLiteral("The structure can carry load from weak piles to strong ones "
                                         "(EN 1997-1 7.6.2.2(9)): the correlation factors are divided by "
                                         "1.1, never below 1"));
    connect(chkStiff_, &QCheckBox::toggled, this, [this](bool on) {
        inputs_.stiffStructure = on;
        modified_ = true;
        RefreshChart();
    });

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("PrgSite"));
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setFormat(QStringLiteral("%v of %m"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("LblSiteStatus"));

    auto* commands = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdAddFolder_, cmdAddFiles_, cmdDesign_, chkStiff_,
                                                      cmdRun_, cmdCancel_})
        commands->addWidget(w);
    commands->addWidget(progress_, 1);
    auto* exports = new QHBoxLayout;
    exports->addWidget(status_, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdSave_, cmdCsv_, cmdProfile_, cmdReport_, cmdClose})
        exports->addWidget(w);

    BuildTable();

    plan_ = new SitePlanView(this);
    connect(plan_, &SitePlanView::rowClicked, this, [this](int k) {
        const int row = TableRowOf(static_cast<std::size_t>(k));
        if (row >= 0)
            table_->selectRow(row);
    });
    unplaced_ = new QLabel(this);
    unplaced_->setObjectName(QStringLiteral("LblSiteUnplaced"));
    unplaced_->setWordWrap(true);

    chart_ = new QChart;
    chart_->setTitle(QStringLiteral("Capacity against depth"));
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chartView_ = new QChartView(chart_, this);
    chartView_->setObjectName(QStringLiteral("ChtSiteCapacity"));
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setMinimumSize(320, 300);
    combMethod_ = new QComboBox(this);
    combMethod_->setObjectName(QStringLiteral("CombSiteMethod"));
    for (const MethodEntry& m : DefaultMethods())
        combMethod_->addItem(QString::fromStdString(m.name));
    combMethod_->setCurrentIndex(MethodCount() - 1);
    combQuantity_ = new QComboBox(this);
    combQuantity_->setObjectName(QStringLiteral("CombSiteQuantity"));
    combQuantity_->addItems({QStringLiteral("End bearing"), QStringLiteral("Friction"),
                             QStringLiteral("Ultimate"), QStringLiteral("Design")});
    combQuantity_->setCurrentIndex(2);
    connect(combMethod_, &QComboBox::currentIndexChanged, this, &FrmSite::RefreshChart);
    connect(combQuantity_, &QComboBox::currentIndexChanged, this, &FrmSite::RefreshChart);
    combAxis_ = new QComboBox(this);
    combAxis_->setObjectName(QStringLiteral("CombSiteAxis"));
    combAxis_->addItems({QStringLiteral("Depth"), QStringLiteral("Elevation")});
    combAxis_->setToolTip(
        QStringLiteral("Against elevation, each sounding stands on the ground level its file "
                       "gives; soundings without one are left out"));
    connect(combAxis_, &QComboBox::currentIndexChanged, this, &FrmSite::RefreshChart);
    hover_ = new QLabel(this);
    hover_->setObjectName(QStringLiteral("LblSiteHover"));

    auto* chartBox = new QWidget(this);
    auto* chartLayout = new QVBoxLayout(chartBox);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    auto* chartChoice = new QHBoxLayout;
    chartChoice->addWidget(new QLabel(QStringLiteral("Method"), chartBox));
    chartChoice->addWidget(combMethod_);
    chartChoice->addWidget(new QLabel(QStringLiteral("Capacity"), chartBox));
    chartChoice->addWidget(combQuantity_);
    chartChoice->addWidget(new QLabel(QStringLiteral("against"), chartBox));
    chartChoice->addWidget(combAxis_);
    chartChoice->addStretch();
    chartLayout->addLayout(chartChoice);
    chartLayout->addWidget(chartView_, 1);
    chartLayout->addWidget(hover_);

    auto* planBox = new QWidget(this);
    auto* planLayout = new QVBoxLayout(planBox);
    planLayout->setContentsMargins(0, 0, 0, 0);
    planLayout->addWidget(plan_, 1);
    planLayout->addWidget(unplaced_);

    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(planBox);
    right->addWidget(chartBox);
    right->setStretchFactor(1, 2);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(table_);
    split->addWidget(right);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(commands);
    outer->addWidget(split, 1);
    outer->addLayout(exports);

    SizeToScreen(this, 0.85, 0.8);
    RefreshButtons();
    RefreshChart();
}

FrmSite::~FrmSite()
{
    if (cancel_)
        cancel_->store(true);
    if (runner_.joinable())
        runner_.join();
}

void FrmSite::BuildTable()
{
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("TblSiteSoundings"));
    QStringList headings = {"Name",        "File",     "Format",        "Units",
                            "Title lines", "Readings", "Depths",        "Ground level (m)",
                            "Coordinates", "Status",   "Tip depth (ft)"};
    for (const MethodEntry& m : DefaultMethods()) {
        const QString name = QString::fromStdString(m.name);
        headings << name + " end bearing" << name + " friction" << name + " ultimate";
    }
    for (const MethodEntry& m : DefaultMethods()) {
        const QString name = QString::fromStdString(m.name);
        headings << name + " design" << name + " pass" << name + " required tip (ft)"
                 << name + " utilisation";
    }
    table_->setColumnCount(static_cast<int>(headings.size()));
    table_->setHorizontalHeaderLabels(headings);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    table_->setSortingEnabled(true);
    table_->verticalHeader()->setVisible(false);
    table_->setWordWrap(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->setToolTip(QStringLiteral("Untick a sounding to leave it out of the statistics; double-click to "
                                      "open it; F2 changes a plain file's units or title lines"));
    for (int m = 0; m < MethodCount(); ++m)
        for (int w = 0; w < kPerLoad; ++w)
            table_->setColumnHidden(LoadColumn(m, w), true);
    connect(table_, &QTableWidget::itemChanged, this, &FrmSite::ItemChanged);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column != kUnits && column != kTitleLines)
            OpenSounding(row);
    });
    // Enter opens the current sounding, as a double click does.
    auto* open = new QShortcut(QKeySequence(Qt::Key_Return), table_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(open, &QShortcut::activated, this, [this] {
        if (table_->currentRow() >= 0)
            OpenSounding(table_->currentRow());
    });
    connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0)
            plan_->SetSelected(static_cast<int>(SourceOf(row)));
    });
}

std::size_t FrmSite::SourceOf(int tableRow) const
{
    const QTableWidgetItem* item = table_->item(tableRow, kName);
    return item ? item->data(kSourceRole).toULongLong() : 0;
}

int FrmSite::TableRowOf(std::size_t k) const
{
    for (int r = 0; r < table_->rowCount(); ++r)
        if (const QTableWidgetItem* item = table_->item(r, kName);
            item && item->data(kSourceRole).toULongLong() == k)
            return r;
    return -1;
}

void FrmSite::AddFolder()
{
    if (const auto folder = dialogs_.ChooseFolder(this, QStringLiteral("Open Site Folder"), QDir::homePath()))
        AddSources({*folder});
}

void FrmSite::AddFiles()
{
    OpenFileRequest request;
    request.title = QStringLiteral("Open Site Files");
    request.filters = {QStringLiteral("All Files (*.*)")};
    request.startDir = QDir::homePath();
    if (const auto files = dialogs_.OpenFiles(this, request))
        AddSources(*files);
}

void FrmSite::AddSources(const QStringList& paths)
{
    if (Running() || paths.isEmpty())
        return;
    std::vector<std::string> list;
    for (const QString& p : paths)
        list.push_back(p.toStdString());
    std::vector<batch::SiteSource> added;
    {
        BusyCursor busy;
        added = batch::ListSiteSources(list, units_, titleLines_);
    }
    if (added.empty()) {
        ShowMessage(dialogs_, this, CriticalMessage("No soundings were found in " + list.front() + "."));
        return;
    }
    for (batch::SiteSource& s : added) {
        sources_.push_back(std::move(s));
        rows_.emplace_back();
        used_.push_back(true);
    }
    modified_ = true;
    RefreshTable();
    RefreshPlan();
    RefreshButtons();
    status_->setText(QStringLiteral("%1 soundings").arg(sources_.size()));
}

void FrmSite::SetInputs(const batch::SiteDesignInputs& inputs)
{
    inputs_ = inputs;
    inputsGiven_ = true;
    const QSignalBlocker block(chkStiff_);
    chkStiff_->setChecked(inputs.stiffStructure);
    RefreshChart();
}

void FrmSite::EditInputs()
{
    FrmSiteDesign dialog(inputs_, dialogs_, this);
    if (dialog.exec() == QDialog::Accepted && (!inputsGiven_ || dialog.Inputs() != inputs_)) {
        SetInputs(dialog.Inputs());
        modified_ = true;
    }
}

void FrmSite::ShowKept(const SiteKept& site, const std::string& folder)
{
    if (Running())
        return;
    sources_.clear();
    rows_.clear();
    used_.clear();
    {
        BusyCursor busy;
        for (const SiteSoundingKept& k : site.soundings) {
            batch::SiteSounding s;
            const std::filesystem::path file(k.file);
            s.file = file.is_relative() && !folder.empty() ? (std::filesystem::path(folder) / file).string()
                                                           : k.file;
            s.name = k.name;
            s.units = k.units;
            s.titleLines = k.titleLines;
            s.soundingId = k.soundingId;
            sources_.push_back(batch::ReadSiteSource(s));
            rows_.emplace_back();
            used_.push_back(k.used);
        }
    }
    // A site saved before its pile was given asks for it at its first run.
    if (site.inputs.size.empty()) {
        inputs_ = site.inputs;
        inputsGiven_ = false;
    } else {
        SetInputs(site.inputs);
    }
    RefreshTable();
    RefreshPlan();
    RefreshChart();
    RefreshButtons();
    modified_ = false;
    status_->setText(QStringLiteral("%1 soundings").arg(sources_.size()));
}

SiteKept FrmSite::Kept(const std::string& folder) const
{
    SiteKept site;
    site.inputs = inputs_;
    for (std::size_t k = 0; k < sources_.size(); ++k) {
        const batch::SiteSounding& s = sources_[k].sounding;
        SiteSoundingKept kept;
        // A file in the project's folder is kept relative to it, so that the
        // folder can be moved or mailed whole.
        const std::filesystem::path file = std::filesystem::absolute(s.file).lexically_normal();
        const std::filesystem::path relative =
            folder.empty() ? std::filesystem::path()
                           : file.lexically_relative(std::filesystem::absolute(folder).lexically_normal());
        const bool inside = !relative.empty() && relative.native().rfind("..", 0) != 0;
        kept.file = inside ? relative.generic_string() : s.file;
        kept.name = s.name;
        kept.units = s.units;
        kept.titleLines = s.titleLines;
        kept.soundingId = s.soundingId;
        kept.used = used_[k];
        site.soundings.push_back(std::move(kept));
    }
    return site;
}

bool FrmSite::SaveSite()
{
    SaveFileRequest request;
    request.title = QStringLiteral("Save Site");
    request.filters = {QStringLiteral("Quarvex Projects (*.qvx)")};
    request.startDir = path_.isEmpty() && !sources_.empty()
                           ? QFileInfo(QString::fromStdString(sources_.front().sounding.file)).path()
                           : QFileInfo(path_).path();
    request.fileName = path_.isEmpty() ? QStringLiteral("site.qvx") : QFileInfo(path_).fileName();
    auto path = dialogs_.SaveFile(this, request);
    if (!path)
        return false;
    if (QFileInfo(*path).suffix().isEmpty())
        *path += QString::fromLatin1(kProjectExtension);
    ProjectFile file;
    file.hasCase = false;
    file.site = Kept(QFileInfo(*path).absolutePath().toStdString());
    if (const auto failed = SaveProjectFile(path->toStdString(), file)) {
        ShowMessage(dialogs_, this, CriticalMessage(*failed));
        return false;
    }
    path_ = *path;
    modified_ = false;
    emit siteSaved(path_);
    return true;
}

std::optional<batch::Options> FrmSite::RunOptions(bool tell)
{
    std::string error;
    auto o = batch::SiteRunOptions(inputs_, error);
    if (!o && tell)
        ShowMessage(dialogs_, this,
                    CriticalMessage("The site cannot be designed with these inputs: " + error));
    return o;
}

void FrmSite::Run()
{
    if (Running())
        return;
    if (sources_.empty()) {
        ShowMessage(dialogs_, this, CriticalMessage("Add the soundings of the site first."));
        return;
    }
    if (!inputsGiven_) {
        EditInputs();
        if (!inputsGiven_)
            return;
    }
    const auto o = RunOptions(true);
    if (!o)
        return;
    withLoad_ = o->designLoad.has_value();
    for (int m = 0; m < MethodCount(); ++m)
        for (int w = 0; w < kPerLoad; ++w)
            table_->setColumnHidden(LoadColumn(m, w), !withLoad_);
    batch::SiteSoundingList soundings;
    for (const batch::SiteSource& s : sources_)
        soundings.Add(s.sounding);
    rows_.assign(sources_.size(), std::nullopt);
    arrived_ = 0;
    runCount_ = sources_.size();
    progress_->setRange(0, static_cast<int>(runCount_));
    progress_->setValue(0);
    status_->setText(QStringLiteral("Running..."));
    RefreshTable();
    cancel_ = std::make_shared<std::atomic<bool>>(false);

    const int jobs = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    runner_ = std::thread([this, options = *o, soundings = std::move(soundings), cancel = cancel_, jobs] {
        class Feedback : public SiteFeedback {
        public:
            explicit Feedback(std::shared_ptr<std::atomic<bool>> c) : cancel_(std::move(c)) {}
            bool Cancelled() override { return cancel_->load(); }

        private:
            std::shared_ptr<std::atomic<bool>> cancel_;
        } feedback(cancel);
        batch::RunSiteKept(options, soundings, jobs, feedback, [this](std::size_t k, batch::SiteRow&& row) {
            QMetaObject::invokeMethod(
                this, [this, k, row = std::move(row)]() mutable { RowArrived(k, std::move(row)); },
                Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(
            this, [this] { RunEnded(); }, Qt::QueuedConnection);
    });
    RefreshButtons();
}

void FrmSite::Cancel()
{
    if (!Running() || !cancel_)
        return;
    cancel_->store(true);
    status_->setText(QStringLiteral("Cancelling: the soundings started finish first..."));
    cmdCancel_->setEnabled(false);
}

void FrmSite::RowArrived(std::size_t k, batch::SiteRow row)
{
    if (k >= rows_.size())
        return;
    rows_[k] = std::move(row);
    ++arrived_;
    progress_->setValue(static_cast<int>(arrived_));
    const bool sorting = table_->isSortingEnabled();
    table_->setSortingEnabled(false);
    FillRow(k);
    table_->setSortingEnabled(sorting);
    // The graph follows the run now and then rather than at every row.
    if (arrived_ % 16 == 0)
        RefreshChart();
}

void FrmSite::RunEnded()
{
    if (runner_.joinable())
        runner_.join();
    // Rows filled during the run were locked against edits; they open again.
    const bool sorting = table_->isSortingEnabled();
    table_->setSortingEnabled(false);
    for (std::size_t k = 0; k < sources_.size(); ++k)
        FillRow(k);
    table_->setSortingEnabled(sorting);
    const bool cancelled = cancel_ && cancel_->load();
    std::size_t designed = 0;
    std::size_t failed = 0;
    for (const auto& row : rows_)
        if (row && row->message != batch::kSiteCancelled)
            (row->ok ? designed : failed) += 1;
    status_->setText(QStringLiteral("%1 designed, %2 failed%3")
                         .arg(designed)
                         .arg(failed)
                         .arg(cancelled ? QStringLiteral(", the rest cancelled") : QString()));
    RefreshChart();
    RefreshButtons();
    emit runFinished();
}

void FrmSite::WaitForRun()
{
    if (!Running())
        return;
    QEventLoop loop;
    connect(this, &FrmSite::runFinished, &loop, &QEventLoop::quit);
    loop.exec();
}

void FrmSite::RefreshButtons()
{
    const bool running = Running();
    const bool any = !sources_.empty();
    cmdRun_->setEnabled(!running && any);
    cmdCancel_->setEnabled(running);
    cmdAddFolder_->setEnabled(!running);
    cmdAddFiles_->setEnabled(!running);
    cmdDesign_->setEnabled(!running);
    const bool results = std::any_of(rows_.begin(), rows_.end(), [](const auto& r) { return r.has_value(); });
    for (QPushButton* b : {cmdCsv_, cmdProfile_, cmdReport_})
        b->setEnabled(!running && results);
    cmdSave_->setEnabled(!running && any);
}

void FrmSite::RefreshTable()
{
    filling_ = true;
    table_->setSortingEnabled(false);
    table_->setRowCount(static_cast<int>(sources_.size()));
    for (std::size_t k = 0; k < sources_.size(); ++k) {
        // Rows are placed in list order here; sorting then moves them.
        QTableWidgetItem* name = table_->item(static_cast<int>(k), kName);
        if (name == nullptr) {
            name = new SortItem;
            table_->setItem(static_cast<int>(k), kName, name);
        }
        name->setData(kSourceRole, static_cast<qulonglong>(k));
    }
    for (std::size_t k = 0; k < sources_.size(); ++k)
        FillRow(k);
    table_->setSortingEnabled(true);
    table_->resizeColumnsToContents();
    for (const int wide : {kName, kFile, kStatus, kCoordinates})
        table_->setColumnWidth(wide, std::min(table_->columnWidth(wide), 220));
    filling_ = false;
}

void FrmSite::FillRow(std::size_t k)
{
    const int r = TableRowOf(k);
    if (r < 0)
        return;
    const bool was = filling_;
    filling_ = true;
    const batch::SiteSource& s = sources_[k];
    const auto set = [&](int column, const QString& text, std::optional<double> sortBy = std::nullopt,
                         bool editable = false) {
        QTableWidgetItem* item = table_->item(r, column);
        if (item == nullptr) {
            item = new SortItem;
            table_->setItem(r, column, item);
        }
        item->setText(text);
        item->setData(kSortRole, sortBy ? QVariant(*sortBy) : QVariant());
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (column == kName)
            flags |= Qt::ItemIsUserCheckable;
        if (editable && !Running())
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
    };
    const auto text = [](const std::string& t) { return QString::fromStdString(t); };
    const auto number = [&](int column, float v) { set(column, text(GeneralForm(v)), v); };

    set(kName, text(s.sounding.name));
    table_->item(r, kName)->setCheckState(used_[k] ? Qt::Checked : Qt::Unchecked);
    set(kFile, QFileInfo(text(s.sounding.file)).fileName());
    table_->item(r, kFile)->setToolTip(text(s.sounding.file));
    set(kFormat, text(s.format));
    set(kUnits,
        s.plain ? QString::fromLatin1(UnitsName(s.sounding.units.value_or(kUnitsEnglish))) : QString(),
        std::nullopt, s.plain);
    set(kTitleLines, s.plain ? QString::number(s.sounding.titleLines.value_or(10)) : QString(),
        s.plain ? std::optional<double>(s.sounding.titleLines.value_or(10)) : std::nullopt, s.plain);
    if (s.problem) {
        set(kReadings, QString());
        set(kDepths, QString());
    } else {
        set(kReadings, QString::number(s.readings), static_cast<double>(s.readings));
        set(kDepths, text(GeneralForm(s.firstDepth) + " - " + GeneralForm(s.lastDepth) + " " + s.depthUnit),
            s.lastDepth);
    }
    if (s.groundLevelM)
        set(kGround, text(FixedForm(*s.groundLevelM, 2)), *s.groundLevelM);
    else
        set(kGround, QString());
    set(kCoordinates, text(s.place.coordinates));
    if (!s.place.position && !s.place.reason.empty())
        table_->item(r, kCoordinates)->setToolTip(text("Not placed: " + s.place.reason));

    const std::optional<batch::SiteRow>& row = rows_[k];
    QString status = s.problem ? text(*s.problem) : QStringLiteral("ready");
    if (row)
        status = row->ok ? (row->message.empty() ? QStringLiteral("ok") : text("ok: " + row->message))
                         : text(row->message);
    set(kStatus, status);
    table_->item(r, kStatus)->setToolTip(status);

    const batch::DesignedCapacities* d =
        row && batch::CountsInStatistics(*row) ? &*row->run.designed : nullptr;
    const int last = LoadColumn(MethodCount() - 1, kPerLoad - 1);
    for (int c = kTipDepth; c <= last; ++c)
        set(c, QString());
    if (d == nullptr) {
        filling_ = was;
        return;
    }
    number(kTipDepth, d->tipDepth);
    for (std::size_t m = 0; m < d->methods.size(); ++m) {
        const int at = kFirstMethod + kPerMethod * static_cast<int>(m);
        number(at, d->methods[m].endBearing);
        number(at + 1, d->methods[m].friction);
        number(at + 2, d->methods[m].ultimate);
    }
    for (std::size_t m = 0; m < d->designAtTip.size(); ++m) {
        const int mi = static_cast<int>(m);
        number(LoadColumn(mi, 0), d->designAtTip[m]);
        set(LoadColumn(mi, 1), d->passes[m] ? QStringLiteral("pass") : QStringLiteral("fail"));
        if (m < d->requiredTipDepth.size() && d->requiredTipDepth[m])
            number(LoadColumn(mi, 2), *d->requiredTipDepth[m]);
        if (m < d->utilisation.size() && std::isfinite(d->utilisation[m]))
            set(LoadColumn(mi, 3), text(FixedForm(d->utilisation[m], 3)), d->utilisation[m]);
    }
    filling_ = was;
}

void FrmSite::ItemChanged(QTableWidgetItem* item)
{
    if (filling_ || item == nullptr)
        return;
    const std::size_t k = SourceOf(item->row());
    if (k >= sources_.size())
        return;
    if (item->column() == kName) {
        const bool used = item->checkState() == Qt::Checked;
        if (used != used_[k]) {
            used_[k] = used;
            modified_ = true;
            RefreshChart();
        }
        return;
    }
    if (item->column() != kUnits && item->column() != kTitleLines)
        return;
    batch::SiteSounding s = sources_[k].sounding;
    const std::string typed = item->text().trimmed().toStdString();
    if (item->column() == kUnits) {
        const auto units = batch::UnitsCode(typed);
        if (!units) {
            ShowMessage(dialogs_, this, CriticalMessage("Units must be ft-tsf, m-MPa or m-mV."));
            FillRow(k);
            return;
        }
        s.units = *units;
    } else {
        const auto lines = batch::TitleLinesCount(typed);
        if (!lines) {
            ShowMessage(dialogs_, this, CriticalMessage("Title lines must be a whole number from 0 to 15."));
            FillRow(k);
            return;
        }
        s.titleLines = *lines;
    }
    // The sounding reads anew, and an earlier result no longer stands.
    sources_[k] = batch::ReadSiteSource(s);
    modified_ = true;
    rows_[k].reset();
    FillRow(k);
    RefreshPlan();
    RefreshChart();
    RefreshButtons();
}

void FrmSite::RefreshPlan()
{
    std::vector<PlanPoint> points;
    // The soundings not placed, gathered by why not.
    std::vector<std::pair<QString, QStringList>> unplaced;
    for (std::size_t k = 0; k < sources_.size(); ++k) {
        const batch::SiteSource& s = sources_[k];
        const QString name = QString::fromStdString(s.sounding.name);
        if (s.place.position) {
            points.push_back(PlanPoint{name, s.place.position->Latitude, s.place.position->Longitude,
                                       static_cast<int>(k)});
            continue;
        }
        const QString why = QString::fromStdString(s.problem ? "not read" : s.place.reason);
        auto group =
            std::find_if(unplaced.begin(), unplaced.end(), [&](const auto& g) { return g.first == why; });
        if (group == unplaced.end())
            group = unplaced.insert(unplaced.end(), {why, {}});
        group->second << name;
    }
    plan_->SetPoints(std::move(points));
    QStringList lines;
    for (const auto& [why, names] : unplaced)
        lines << names.join(", ") + " (" + why + ")";
    unplaced_->setText(lines.isEmpty() ? QString() : QStringLiteral("Not placed: ") + lines.join("; "));
    unplaced_->setToolTip(unplaced_->text());
    unplaced_->setVisible(!lines.isEmpty());
}

std::vector<const batch::SiteRow*> FrmSite::ChosenRows() const
{
    std::vector<const batch::SiteRow*> rows;
    for (std::size_t k = 0; k < rows_.size(); ++k)
        if (used_[k] && rows_[k])
            rows.push_back(&*rows_[k]);
    return rows;
}

batch::SiteResult FrmSite::ChosenResult() const
{
    const std::vector<const batch::SiteRow*> rows = ChosenRows();
    batch::SiteResult r = batch::SiteStatistics(rows);
    for (const batch::SiteRow* row : rows)
        r.rows.push_back(*row);
    return r;
}

std::string FrmSite::SiteCsv() const
{
    std::string error;
    const auto o = batch::SiteRunOptions(inputs_, error);
    return batch::SiteCsvText(ChosenResult(), o ? batch::SiteFactors(*o) : RecommendedCorrelationFactors(),
                              withLoad_);
}

std::string FrmSite::ProfileCsv() const
{
    std::string error;
    const auto o = batch::SiteRunOptions(inputs_, error);
    return batch::SiteProfileText(ChosenResult(),
                                  o ? batch::SiteFactors(*o) : RecommendedCorrelationFactors());
}

std::vector<std::pair<double, double>> FrmSite::CharacteristicCurve() const
{
    std::vector<std::pair<double, double>> points;
    for (std::size_t k = 0; k < curveX_.size(); ++k)
        points.emplace_back(curveY_[k], curveX_[k]);
    return points;
}

void FrmSite::RefreshChart()
{
    chart_->removeAllSeries();
    for (QAbstractAxis* axis : chart_->axes())
        chart_->removeAxis(axis);
    curveX_.clear();
    curveY_.clear();
    hover_->clear();

    const auto method = static_cast<std::size_t>(std::max(0, combMethod_->currentIndex()));
    const auto quantity = static_cast<SiteQuantity>(std::max(0, combQuantity_->currentIndex()));
    const bool elevation = combAxis_->currentIndex() == 1;
    std::string error;
    const auto o = batch::SiteRunOptions(inputs_, error);
    const CorrelationFactors factors = o ? batch::SiteFactors(*o) : RecommendedCorrelationFactors();

    auto* xAxis = new QValueAxis(chart_);
    xAxis->setTitleText(QStringLiteral("Capacity (tons)"));
    xAxis->setLabelFormat(QStringLiteral("%g"));
    auto* yAxis = new QValueAxis(chart_);
    yAxis->setTitleText(elevation ? QStringLiteral("Elevation (ft)") : QStringLiteral("Depth (ft)"));
    yAxis->setReverse(!elevation);
    yAxis->setLabelFormat(QStringLiteral("%g"));
    chart_->addAxis(xAxis, Qt::AlignTop);
    chart_->addAxis(yAxis, Qt::AlignLeft);
    double xMax = 1;
    std::optional<double> yLow;
    std::optional<double> yHigh;
    const auto add = [&](QLineSeries* series, const QString& name, const QPen& pen, bool inLegend) {
        series->setName(name);
        series->setPen(pen);
        chart_->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
        for (QLegendMarker* marker : chart_->legend()->markers(series))
            marker->setVisible(inLegend);
        for (const QPointF& p : series->points()) {
            xMax = std::max(xMax, p.x());
            yLow = std::min(yLow.value_or(p.y()), p.y());
            yHigh = std::max(yHigh.value_or(p.y()), p.y());
        }
    };

    // The soundings ticked, and against elevation the ground level (ft) each stands on.
    std::vector<const batch::SiteRow*> rows;
    std::vector<std::optional<double>> ground;
    std::size_t unlevelled = 0;
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        if (!used_[k] || !rows_[k])
            continue;
        const std::optional<double> level = sources_[k].groundLevelM;
        if (elevation && !level) {
            unlevelled += batch::CountsInStatistics(*rows_[k]) ? 1 : 0;
            continue;
        }
        rows.push_back(&*rows_[k]);
        ground.push_back(level ? std::optional<double>(*level / 0.3048) : std::nullopt);
    }
    const QString yName = elevation ? QStringLiteral("elevation") : QStringLiteral("depth");
    int shade = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const batch::SiteRow& row = *rows[r];
        if (!batch::CountsInStatistics(row) || method >= row.run.designed->methods.size())
            continue;
        const batch::DesignedCapacities& d = *row.run.designed;
        const std::vector<float>& values = batch::QuantityOf(d.methods[method], quantity);
        auto* series = new QLineSeries(chart_);
        for (std::size_t i = 0; i < values.size() && i < d.depths.size(); ++i)
            if (std::isfinite(values[i]))
                series->append(values[i], elevation ? *ground[r] - d.depths[i] : d.depths[i]);
        const QString name = QString::fromStdString(row.sounding.name);
        connect(series, &QLineSeries::hovered, this, [this, name, yName](const QPointF& p, bool state) {
            if (state)
                hover_->setText(QStringLiteral("%1: %2 tons at %3 %4 ft")
                                    .arg(name, QString::fromStdString(GeneralForm(static_cast<float>(p.x()))),
                                         yName, QString::fromStdString(FixedForm(p.y(), 2))));
        });
        const QColor colour = QColor::fromHsv((shade++ * 47) % 360, 90, 170);
        add(series, name, QPen(colour, 1.0), false);
    }

    const std::size_t methods = DefaultMethods().size();
    const std::vector<batch::ProfileLine> lines =
        elevation ? batch::ElevationLines(rows, ground, quantity, factors, methods)
                  : batch::ProfileLines(batch::QuantityProfile(rows, quantity), factors, methods);
    auto* mean = new QLineSeries(chart_);
    auto* minimum = new QLineSeries(chart_);
    auto* characteristic = new QLineSeries(chart_);
    for (const batch::ProfileLine& line : lines) {
        if (method >= line.methods.size() || !line.methods[method])
            continue;
        const Characteristic& c = *line.methods[method];
        mean->append(c.mean, line.depth);
        minimum->append(c.minimum, line.depth);
        characteristic->append(c.value, line.depth);
        curveX_.push_back(c.value);
        curveY_.push_back(line.depth);
    }
    add(mean, QStringLiteral("Mean"), QPen(QColor(30, 90, 200), 2.0, Qt::DashLine), true);
    add(minimum, QStringLiteral("Minimum"), QPen(QColor(230, 140, 20), 2.0, Qt::DotLine), true);
    add(characteristic, QStringLiteral("Characteristic R_c,k"), QPen(QColor(200, 20, 20), 3.0), true);

    const double low = elevation ? yLow.value_or(0) : 0;
    const double high = yHigh.value_or(1);
    // The design load's required value, where the graph shows design capacities.
    if (quantity == SiteQuantity::Design && o && o->designLoad) {
        const auto load = ToDouble(o->designLoad->load);
        const auto gamma = ToDouble(o->designLoad->loadFactor);
        const bool lrfd = o->designLoad->basis == Basis::Factored;
        if (load) {
            const double required = *load * (lrfd && gamma ? *gamma : 1.0);
            auto* line = new QLineSeries(chart_);
            line->append(required, low);
            line->append(required, high);
            add(line, QStringLiteral("Required"), QPen(Qt::black, 1.5, Qt::DashDotLine), true);
        }
    }
    xAxis->setRange(0, xMax * 1.05);
    yAxis->setRange(low - (elevation ? 0.02 * std::max(1.0, high - low) : 0),
                    high + 0.02 * std::max(1.0, high - low));
    xAxis->applyNiceNumbers();
    yAxis->applyNiceNumbers();
    const long counted =
        std::count_if(rows.begin(), rows.end(), [](const auto* r) { return batch::CountsInStatistics(*r); });
    QString title = QStringLiteral("%1 capacity, %2, %3 soundings")
                        .arg(combQuantity_->currentText(), combMethod_->currentText())
                        .arg(counted);
    if (unlevelled > 0)
        title += QStringLiteral(" (%1 without a ground level left out)").arg(unlevelled);
    chart_->setTitle(title);
}

void FrmSite::OpenSounding(int tableRow)
{
    const std::size_t k = SourceOf(tableRow);
    if (k >= sources_.size())
        return;
    const batch::SiteSource& s = sources_[k];
    ProjectFile file;
    std::optional<std::string> refusal;
    if (const auto o = inputsGiven_ ? RunOptions(false) : std::nullopt) {
        batch::OptionsCase c = batch::CaseFromOptions(batch::SoundingOptions(*o, s.sounding), true);
        if (!c.refusal) {
            file.designCase = std::move(c.designCase);
            file.view.screen = "results";
        } else {
            refusal = c.refusal;
        }
    }
    if (file.view.screen != "results") {
        // Not designed with the site's inputs: the sounding alone, on its cone plot.
        SoundingChoice choice;
        choice.soundingId = s.sounding.soundingId;
        choice.titleLines = s.sounding.titleLines.value_or(10);
        choice.unitSystem = s.sounding.units.value_or(kUnitsEnglish);
        CaseSounding read = ReadCaseSounding(s.sounding.file, choice);
        if (read.refusal) {
            ShowMessage(dialogs_, this, CriticalMessage(*read.refusal));
            return;
        }
        file.designCase.sounding = std::move(read.sounding);
        file.designCase.information = std::move(read.information);
        file.view.screen = "cone";
    }
    std::string error;
    auto data = EmbedDataFile(s.sounding.file, file.designCase.sounding.sourceSha256, error);
    if (!data) {
        ShowMessage(dialogs_, this, CriticalMessage(error));
        return;
    }
    file.data = std::move(*data);
    if (refusal)
        ShowMessage(dialogs_, this,
                    InfoMessage(s.sounding.name + " cannot be designed with the site's inputs: " + *refusal +
                                "\n\nIt opens on its cone plot."));
    emit soundingRequested(file);
}

bool FrmSite::SaveText(const QString& title, const QString& name, const std::string& text)
{
    SaveFileRequest request;
    request.title = title;
    request.filters = {QStringLiteral("CSV Files (*.csv)")};
    request.startDir = sources_.empty()
                           ? QDir::homePath()
                           : QFileInfo(QString::fromStdString(sources_.front().sounding.file)).path();
    request.fileName = name;
    const auto path = dialogs_.SaveFile(this, request);
    if (!path)
        return false;
    if (!WriteFileReplacing(path->toStdString(), text)) {
        ShowMessage(dialogs_, this, CriticalMessage("Could not write to file: " + path->toStdString()));
        return false;
    }
    return true;
}

void FrmSite::ExportSiteCsv()
{
    SaveText(QStringLiteral("Export Site CSV"), QString::fromLatin1(batch::kSiteCsvName), SiteCsv());
}

void FrmSite::ExportProfileCsv()
{
    SaveText(QStringLiteral("Export Profile CSV"), QString::fromLatin1(batch::kSiteProfileName),
             ProfileCsv());
}

void FrmSite::ExportReport()
{
    SaveFileRequest request;
    request.title = QStringLiteral("Site Report (PDF)");
    request.filters = {QStringLiteral("PDF Files (*.pdf)")};
    request.fileName = QStringLiteral("site-report.pdf");
    if (!sources_.empty())
        request.startDir = QFileInfo(QString::fromStdString(sources_.front().sounding.file)).path();
    const auto path = dialogs_.SaveFile(this, request);
    if (!path)
        return;
    report::SiteReportInput in;
    const std::string folder =
        sources_.empty()
            ? std::string()
            : std::filesystem::path(sources_.front().sounding.file).parent_path().filename().string();
    in.title = "Site " + folder;
    in.siteCsv = SiteCsv();
    in.profileCsv = ProfileCsv();
    for (std::size_t k = 0; k < sources_.size(); ++k)
        if (used_[k] && sources_[k].place.position)
            in.locations += sources_[k].sounding.name + "," +
                            DegreesText(sources_[k].place.position->Latitude) + "," +
                            DegreesText(sources_[k].place.position->Longitude) + "\n";
    const QLocale::Country country = QLocale().territory();
    in.page = country == QLocale::UnitedStates || country == QLocale::Canada ? report::PageSize::Letter
                                                                             : report::PageSize::A4;
    BusyCursor busy;
    if (const auto failed = report::SaveSiteReport(in, path->toStdString()))
        ShowMessage(dialogs_, this, CriticalMessage(*failed));
}

void FrmSite::closeEvent(QCloseEvent* event)
{
    // A site worth keeping is asked about, as a design is.
    if (modified_ && !sources_.empty()) {
        const std::string name =
            path_.isEmpty() ? std::string("the site") : QFileInfo(path_).fileName().toStdString();
        const Message question{"Save changes to " + name + "?", kAppTitle, MsgIcon::Question,
                               MsgButtons::SaveDiscardCancel};
        const MsgAnswer answer = dialogs_.ShowMessage(this, question);
        if (answer == MsgAnswer::Cancel || (answer == MsgAnswer::Save && !SaveSite())) {
            event->ignore();
            return;
        }
        modified_ = false;
    }
    // A run in progress stops: what is being designed finishes, nothing is half-written.
    if (Running()) {
        cancel_->store(true);
        runner_.join();
        RunEnded();
    }
    event->accept();
}

} // namespace quarvex
