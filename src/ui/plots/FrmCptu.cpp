#include "ui/plots/FrmCptu.h"

#include "pipeline/CptuCase.h"
#include "project/NumberText.h"
#include "results/CptuCsv.h"
#include "results/CsvExport.h"
#include "screenlogic/CptuEntry.h"
#include "screenlogic/PlotLogic.h"
#include "ui/charts/DepthChart.h"
#include "ui/plots/PlotScreenParts.h"
#include "ui/shell/Dialogs.h"

#include <QAction>
#include <QAreaSeries>
#include <QChart>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPrinter>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValueAxis>

namespace quarvex {

using namespace plots;

namespace {

// The SBTn zones the Ic graph shows, with the bounds of their index.
struct ZoneBand {
    int zone;
    double from, to;
    QColor color;
};
const std::array<ZoneBand, 6> kBands = {{{7, 1.0, 1.31, QColor(230, 200, 120)},
                                         {6, 1.31, 2.05, QColor(240, 225, 150)},
                                         {5, 2.05, 2.60, QColor(200, 225, 170)},
                                         {4, 2.60, 2.95, QColor(170, 210, 200)},
                                         {3, 2.95, 3.60, QColor(170, 190, 225)},
                                         {2, 3.60, 4.0, QColor(190, 170, 150)}}};

constexpr double kFeetPerMetre = 1 / 0.3048;
constexpr double kTsfPerMpa = 10.44;

} // namespace

FrmCptu::FrmCptu(DesignCase source, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), case_(std::move(source)), dialogs_(dialogs)
{
    setObjectName("FrmCptu");
    setWindowTitle("CPTu: pore pressure, stresses and soil behaviour type");
    english_ = case_.sounding.unitSystem == kUnitsEnglish;
    layers_ = case_.cptu.unitWeightLayers;

    toolbar1_ = AddMainToolbar(this);
    QStyle* st = style();
    AddKeyedAction(toolbar1_, "Back      ", "Back", "Back to the plot")
        ->setIcon(st->standardIcon(QStyle::SP_ArrowBack));
    AddKeyedAction(toolbar1_, "Depth / Elevation", "Toggle", "Toggle Depth / Elevation")
        ->setIcon(st->standardIcon(QStyle::SP_BrowserReload));
    AddKeyedAction(toolbar1_, kZoomOut, "Zoom", "Show every graph whole again")
        ->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
    AddKeyedAction(toolbar1_, "Print All     ", "Print", "Print all graphs")
        ->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    AddKeyedAction(toolbar1_, "Export CSV", "ExportCsv",
                   "Export every reading's CPTu quantities to a CSV file")
        ->setIcon(st->standardIcon(QStyle::SP_DriveFDIcon));
    connect(toolbar1_, &QToolBar::actionTriggered, this, &FrmCptu::OnToolbar);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(4, 4, 4, 4);

    auto* inputs = new QWidget(central);
    inputs->setObjectName("FraCptuInputs");
    auto* grid = new QHBoxLayout(inputs);
    grid->setContentsMargins(0, 0, 0, 0);
    const CptuEntry entry = CptuEntryOf(case_.cptu);
    auto box = [&](const char* name, const char* label, const std::string& text, const char* tip) {
        auto* l = new QLabel(label, inputs);
        auto* e = new QLineEdit(QString::fromStdString(text), inputs);
        e->setObjectName(name);
        e->setToolTip(tip);
        e->setMaximumWidth(80);
        l->setBuddy(e);
        grid->addWidget(l);
        grid->addWidget(e);
        return e;
    };
    water_ = box("TxtWaterLevel", "Groundwater depth (m):", entry.waterDepth,
                 "Depth of the groundwater below the ground surface; negative where water stands above it");
    areaRatio_ = box("TxtAreaRatio", "Area ratio a:", entry.areaRatio,
                     "The cone's net area ratio; empty: the file's, else 0.8");
    areaRatio_->setPlaceholderText(QString::fromStdString(ShortestForm(CaseAreaRatio(case_))));
    correlation_ = new QRadioButton("Unit weight by correlation", inputs);
    correlation_->setObjectName("OptUnitWeight(0)");
    fixed_ = new QRadioButton("Fixed (kN/m3):", inputs);
    fixed_->setObjectName("OptUnitWeight(1)");
    grid->addWidget(correlation_);
    grid->addWidget(fixed_);
    unitWeight_ = new QLineEdit(QString::fromStdString(entry.unitWeight), inputs);
    unitWeight_->setObjectName("TxtUnitWeight");
    unitWeight_->setMaximumWidth(60);
    grid->addWidget(unitWeight_);
    (entry.fixedUnitWeight ? fixed_ : correlation_)->setChecked(true);
    unitWeight_->setEnabled(entry.fixedUnitWeight);
    note_ = new QLabel(inputs);
    note_->setObjectName("LblCptuNote");
    grid->addWidget(note_, 1);
    column->addWidget(inputs);

    auto* row = new QHBoxLayout();
    const char* names[] = {"ChartConeResistance", "ChartPorePressure", "ChartFrictionRatio", "ChartStress",
                           "ChartIc"};
    for (std::size_t i = 0; i < charts_.size(); ++i) {
        charts_[i] = new DepthChart(central);
        charts_[i]->setObjectName(names[i]);
        charts_[i]->setMinimumSize(180, 300);
        row->addWidget(charts_[i], 1);
    }
    column->addLayout(row, 1);

    // The zones' names under the graphs, in the colours of their bands.
    auto* legend = new QWidget(central);
    legend->setObjectName("FraSbtnZones");
    auto* zones = new QHBoxLayout(legend);
    zones->setContentsMargins(0, 0, 0, 0);
    for (auto it = kBands.rbegin(); it != kBands.rend(); ++it) {
        auto* l = new QLabel(QString("%1 %2").arg(it->zone).arg(QString::fromLatin1(SbtnZoneName(it->zone))),
                             legend);
        l->setStyleSheet(QString("background-color: %1; padding: 2px 4px;").arg(it->color.name()));
        zones->addWidget(l);
    }
    zones->addStretch(1);
    column->addWidget(legend);
    setCentralWidget(central);

    const QColor blue(30, 80, 200), red(200, 40, 40);
    charts_[0]->SetLegend(0, "qc");
    charts_[0]->SetLegend(1, "qt");
    charts_[1]->SetLegend(0, "u2");
    charts_[1]->SetLegend(1, "u0");
    charts_[3]->SetLegend(0, "sigma_v0");
    charts_[3]->SetLegend(1, "sigma'_v0");
    for (int c : {0, 1, 3}) {
        charts_[static_cast<std::size_t>(c)]->SetSeriesColor(0, blue);
        charts_[static_cast<std::size_t>(c)]->SetSeriesColor(1, red);
        charts_[static_cast<std::size_t>(c)]->SetLegendVisible(true);
    }
    charts_[2]->SetSeriesColor(0, blue);
    charts_[4]->SetSeriesColor(0, Qt::black);

    for (QLineEdit* e : {water_, areaRatio_, unitWeight_})
        connect(e, &QLineEdit::textChanged, this, &FrmCptu::OnInputEdited);
    connect(fixed_, &QRadioButton::toggled, this, [this](bool on) {
        // A choice made here replaces the case's unit weights per layer.
        layers_.clear();
        unitWeight_->setEnabled(on);
        OnInputEdited();
    });

    SizeToMostOfScreen(this);
    Redraw();
}

FrmCptu::~FrmCptu() = default;

void FrmCptu::OnInputEdited()
{
    CptuEntry entry;
    entry.waterDepth = water_->text().toStdString();
    entry.areaRatio = areaRatio_->text().toStdString();
    entry.fixedUnitWeight = fixed_->isChecked();
    entry.unitWeight = unitWeight_->text().toStdString();
    const CptuEntryCheck check = CheckCptuEntry(entry);
    if (!check.inputs) {
        // The graphs keep the last inputs that read; the note says what is wrong.
        note_->setText(QString::fromStdString(check.problem));
        note_->setStyleSheet("color: #b00000;");
        return;
    }
    note_->setStyleSheet(QString());
    case_.cptu = *check.inputs;
    case_.cptu.unitWeightLayers = layers_;
    Redraw();
    emit inputsChanged(case_.cptu);
}

double FrmCptu::Coordinate(Single depthM) const
{
    const double depth = english_ ? depthM * kFeetPerMetre : depthM;
    if (!elevation_)
        return depth;
    // The ground elevation is held in ft, as the project information takes it.
    const double ground =
        english_ ? case_.information.groundElevation : case_.information.groundElevation / kFeetPerMetre;
    return ground - depth;
}

void FrmCptu::Redraw()
{
    profile_ = DeriveCptu(case_);
    std::string note = AreaRatioNote(profile_, case_.cptu);
    // The groundwater as a level too, where the ground's is known.
    if (case_.information.groundElevation != kNoElevation) {
        const double ground =
            english_ ? case_.information.groundElevation : case_.information.groundElevation / kFeetPerMetre;
        const double water = english_ ? case_.cptu.waterDepth * kFeetPerMetre : case_.cptu.waterDepth;
        note += "; groundwater at elevation " + FixedForm(ground - water, 2) + (english_ ? " ft" : " m");
    }
    if (!case_.cptu.unitWeightLayers.empty())
        note += "; unit weights per layer";
    if (!profile_.hasU2)
        note += "; the file has no u2: qt = qc";
    note_->setText(QString::fromStdString(note));
    const int n = static_cast<int>(profile_.rows.size());
    const QString lengthUnit = english_ ? "ft" : "m";
    const QString depthTitle = (elevation_ ? "Elevation (" : "Depth (") + lengthUnit + ")";
    const double stress = english_ ? kTsfPerMpa / 1000 : 1; // kPa to the unit shown
    const double cone = english_ ? kTsfPerMpa : 1;          // MPa to the unit shown
    const QString stressUnit = english_ ? "tsf" : "kPa";
    const QString coneUnit = english_ ? "tsf" : "MPa";

    auto draw = [&](DepthChart* chart, int series, const QString& title, auto value) {
        chart->BeginLoad(series, n);
        chart->SetDepthTitle(depthTitle);
        chart->SetValueTitle(title);
        for (int i = 0; i < n; ++i) {
            const CptuRow& r = profile_.rows[static_cast<std::size_t>(i)];
            for (int s = 0; s < series; ++s) {
                const std::optional<double> v = value(r, s);
                if (v)
                    chart->SetPoint(s, i, Coordinate(r.depth), *v);
                else
                    chart->HidePoint(s, i);
            }
        }
        if (elevation_ && n > 0)
            chart->SetDepthRange(Coordinate(profile_.rows.front().depth),
                                 Coordinate(profile_.rows.back().depth));
        else if (n > 0)
            chart->SetDepthRange(0, Coordinate(profile_.rows.back().depth));
        // Ic over the zones' span, so that the bands stand still as it changes.
        if (chart == charts_[4])
            chart->SetValueRange(1, 4);
        chart->EndLoad();
    };
    auto opt = [](const std::optional<Single>& v, double f) {
        return v ? std::optional<double>(*v * f) : std::nullopt;
    };
    draw(charts_[0], 2, "qc, qt (" + coneUnit + ")",
         [&](const CptuRow& r, int s) { return std::optional<double>((s == 0 ? r.qc : r.qt) * cone); });
    draw(charts_[1], 2, "u2, u0 (" + stressUnit + ")", [&](const CptuRow& r, int s) {
        return s == 0 ? opt(r.u2, stress) : std::optional<double>(r.u0 * stress);
    });
    draw(charts_[2], 1, "Rf (%)", [&](const CptuRow& r, int) { return opt(r.rf, 1); });
    draw(charts_[3], 2, "sigma_v0, sigma'_v0 (" + stressUnit + ")", [&](const CptuRow& r, int s) {
        return std::optional<double>((s == 0 ? r.sigmaV0 : r.sigmaV0Effective) * stress);
    });
    draw(charts_[4], 1, "Ic (SBTn)", [&](const CptuRow& r, int) { return opt(r.ic, 1); });
    DrawIcBands();
}

void FrmCptu::DrawIcBands()
{
    DepthChart* chart = charts_[4];
    QChart* c = chart->chart();
    const QPointF depths = chart->DepthAxisRange();
    for (const ZoneBand& b : kBands) {
        auto* upper = new QLineSeries();
        auto* lower = new QLineSeries();
        upper->append(b.from, depths.y());
        upper->append(b.to, depths.y());
        lower->append(b.from, depths.x());
        lower->append(b.to, depths.x());
        auto* band = new QAreaSeries(upper, lower);
        band->setObjectName(QString("BandZone%1").arg(b.zone));
        QColor fill = b.color;
        fill.setAlpha(150);
        band->setBrush(fill);
        band->setPen(Qt::NoPen);
        c->addSeries(band);
        band->attachAxis(chart->ValueAxis());
        band->attachAxis(chart->DepthAxis());
        for (QLegendMarker* m : c->legend()->markers(band))
            m->setVisible(false);
    }
    // The bands lie under the Ic curve: the curve's series are drawn again on top.
    const auto all = c->series();
    for (QAbstractSeries* s : all)
        if (qobject_cast<QLineSeries*>(s) != nullptr) {
            c->removeSeries(s);
            c->addSeries(s);
            s->attachAxis(chart->ValueAxis());
            s->attachAxis(chart->DepthAxis());
        }
}

void FrmCptu::ToggleDepthElevation()
{
    if (!elevation_ && case_.information.groundElevation == kNoElevation) {
        Show(dialogs_, this,
             Message{"The ground elevation is not known: enter it on the project information screen to plot "
                     "against elevation",
                     "CPTu", MsgIcon::Information, MsgButtons::Ok});
        return;
    }
    elevation_ = !elevation_;
    Redraw();
}

void FrmCptu::ZoomOut()
{
    for (DepthChart* chart : charts_)
        chart->ZoomOff();
}

void FrmCptu::PrintGraphs()
{
    dialogs_.Print(this, [this](QPrinter& printer) {
        PaintPlotPage(printer,
                      [this](double m, double) {
                          std::vector<HeaderItem> items;
                          items.push_back({1, m, true, "CPTu " + case_.information.cptNo});
                          items.push_back({2, m, false,
                                           AreaRatioNote(profile_, case_.cptu) + ", groundwater depth " +
                                               ShortestForm(case_.cptu.waterDepth) + " m"});
                          return items;
                      },
                      {charts_[0], charts_[1], charts_[2], charts_[3], charts_[4]});
    });
}

void FrmCptu::ExportCsv()
{
    SaveFileRequest request;
    request.title = "Export CSV";
    request.filters = QStringList{"CSV Files (*.csv)", "All Files (*.*)"};
    const QFileInfo data(QString::fromStdString(case_.sounding.sourcePath));
    request.startDir = data.absolutePath();
    request.fileName = data.completeBaseName() + "-cptu.csv";
    const auto name = dialogs_.SaveFile(this, request);
    if (!name || name->isEmpty())
        return;
    const bool written = WriteFileReplacing(name->toStdString(), CptuCsvText(profile_));
    Show(dialogs_, this,
         written ? Message{"The CPTu quantities were written to " + name->toStdString(), "Export CSV",
                           MsgIcon::Information, MsgButtons::Ok}
                 : Message{"Could not write to file: " + name->toStdString(), "Export CSV", MsgIcon::Critical,
                           MsgButtons::Ok});
}

void FrmCptu::OnToolbar(QAction* action)
{
    const QString key = action->objectName();
    if (key == "Back")
        emit backRequested();
    else if (key == "Toggle")
        ToggleDepthElevation();
    else if (key == "Zoom")
        ZoomOut();
    else if (key == "Print")
        PrintGraphs();
    else if (key == "ExportCsv")
        ExportCsv();
}

} // namespace quarvex
