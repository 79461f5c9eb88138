/*
 * Builds the results window: a toolbar of commands, a capacity chart and a soil-type chart,
 * capacity and method choices, a legend panel, and a design summary when the project keeps a
 * design basis. A ResultsState built from the method table decides which series, legend rows and
 * captions show; each user choice updates it, then ShowRows or PlotCapacity copies its answers to
 * the widgets. Capacity series come in pairs, 2k and 2k+1 for method k, the odd one drawn thicker.
 * A click on the capacity chart opens a FrmWorking window at that depth, and the toolbar prints,
 * exports CSV and saves the design and PDF reports beside the run's output file.
 */
#include "ui/design/FrmPlotResults.h"

#include "pipeline/Pipeline.h"
#include "project/NumberText.h"
#include "report/ReportPdf.h"
#include "results/Corrections.h"
#include "screenlogic/DesignView.h"
#include "screenlogic/MethodBoxes.h"
#include "screenlogic/WorkingView.h"
#include "ui/charts/DepthChart.h"
#include "ui/charts/PageLayout.h"
#include "ui/design/DesignScreenParts.h"
#include "ui/design/FrmReport.h"
#include "ui/design/FrmWorking.h"
#include "ui/shell/FlowLayout.h"
#include "ui/shell/PrintGuard.h"
#include "ui/shell/ProjectText.h"
#include "ui/shell/ScreenHelpers.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace quarvex {

using namespace results;

namespace {

// Builds the colour from the table entry's red, green and blue parts.
QColor ColourOf(const MethodEntry& m)
{
    return QColor(m.colour.red, m.colour.green, m.colour.blue);
}

// The short coloured line of a legend row; ultimate rows are drawn thicker.
QPixmap LinePixmap(const QColor& color, double width)
{
    // 36 by 14 pixels, with the line drawn across the middle row at y = 7.
    QPixmap pix(36, 14);
    pix.fill(Qt::transparent);
    QPainter g(&pix);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(color, width));
    g.drawLine(2, 7, 34, 7);
    return pix;
}

// The marker shapes drawn here; the table's LegendMarker adds None, which draws nothing.
enum class Marker { Tick, Square, Circle };

// 14 by 14 pixels, matching the fixed width of the marker label in a legend row.
QPixmap MarkerPixmap(Marker marker, const QColor& color)
{
    QPixmap pix(14, 14);
    pix.fill(Qt::transparent);
    QPainter g(&pix);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(color, 1.5));
    switch (marker) {
    case Marker::Tick:
        g.drawLine(7, 2, 7, 12);
        break;
    case Marker::Square:
        g.setBrush(color);
        g.drawRect(3, 3, 8, 8);
        break;
    case Marker::Circle:
        g.setBrush(color);
        g.drawEllipse(3, 3, 8, 8);
        break;
    }
    return pix;
}

QLabel* Named(QLabel* label, const QString& name)
{
    label->setObjectName(name);
    return label;
}

} // namespace

FrmPlotResults::FrmPlotResults(Project& project, Dialogs& dialogs, MethodSource methods,
                               const MethodTable& table, QWidget* parent)
    : QMainWindow(parent), p_(project), dialogs_(dialogs), methods_(std::move(methods)), table_(table),
      state_(table_)
{
    setObjectName("FrmPlotResults");
    setWindowTitle("Form: Plot Results");

    auto* bar = new QToolBar(this);
    bar->setObjectName("Toolbar1");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(bar);
    // Adds a toolbar action with an object name; an empty tip falls back to the caption.
    auto key = [bar](const QString& caption, const QString& name, const QString& tip) {
        QAction* a = bar->addAction(caption);
        a->setObjectName(name);
        a->setToolTip(tip.isEmpty() ? caption : tip);
        return a;
    };
    connect(key("Back", "Back", "Back"), &QAction::triggered, this, &FrmPlotResults::backRequested);
    connect(key("Depth / Elevation", "Toggle", "Toggle Depth / Elevation"), &QAction::triggered, this,
            &FrmPlotResults::ToggleDepthElevation);
    connect(key("Correction Factor", "Correction", ""), &QAction::triggered, this,
            &FrmPlotResults::correctionRequested);
    connect(key("Print", "Print", ""), &QAction::triggered, this, &FrmPlotResults::PrintGraphs);
    QAction* exportCsv = key("Export CSV", "ExportCsv", "Export the step values to a CSV file");
    exportCsv->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    connect(exportCsv, &QAction::triggered, this, &FrmPlotResults::ExportCsv);
    connect(
        key("Working", "Working", "Show how the capacities of a depth were obtained (or click the graph)"),
        &QAction::triggered, this, [this] { ShowWorking(); });
    // Only a run with a design load has a decision to report.
    designBasis_ = KeptDesignBasis(p_, table_);
    if (designBasis_) {
        QAction* report = key("Save design report", "SaveReport", "Save the design report to a file");
        connect(report, &QAction::triggered, this, &FrmPlotResults::SaveReport);
    }
    QAction* pdf = key("Save calculation report (PDF)...", "SaveReportPdf",
                       "Save the calculation report of this design as a PDF file");
    pdf->setShortcut(QKeySequence("Ctrl+Shift+P"));
    connect(pdf, &QAction::triggered, this, &FrmPlotResults::SaveReportPdf);
    // Empty seams, so that each part of the report seams gets its default.
    SetReportSeams({});
    connect(key("Exit", "Exit", "Exit"), &QAction::triggered, this, &FrmPlotResults::exitRequested);

    auto* central = new QWidget(this);
    setCentralWidget(central);

    capacity_ = new DepthChart(central);
    capacity_->setObjectName("ChartFXCapacity");
    soil_ = new DepthChart(central);
    soil_->setObjectName("ChartFX7");

    // Capacity choice.
    auto* frame2 = new QGroupBox("Pile Capacity", central);
    frame2->setObjectName("Frame2");
    auto* f2 = new QVBoxLayout(frame2);
    const char* options[] = {"End Bearing", "Frictional Capacity"};
    // Option 0 is end bearing and 1 frictional capacity; the index goes to OnCapacityOption and on
    // to PlotCapacity.
    for (int n = 0; n < 2; ++n) {
        capacityOption_[n] = new QRadioButton(options[n], frame2);
        capacityOption_[n]->setObjectName(QString("CapacityOption(%1)").arg(n));
        f2->addWidget(capacityOption_[n]);
        connect(capacityOption_[n], &QRadioButton::clicked, this, [this, n] { OnCapacityOption(n); });
    }
    // setChecked emits no clicked, so this only matches the first plot, which draws option 0.
    capacityOption_[0]->setChecked(true);
    ultimate_ = new QCheckBox("Ultimate Capacity", frame2);
    ultimate_->setObjectName("UltimateCheck");
    ultimate_->setChecked(true);
    f2->addWidget(ultimate_);
    // The ultimate choice only changes which series show; the values are not reloaded.
    connect(ultimate_, &QCheckBox::clicked, this, [this](bool on) {
        state_.SetUltimateChecked(on);
        ShowRows();
    });

    // Methods shown.
    auto* frame1 = new QGroupBox("Design Method", central);
    frame1->setObjectName("Frame1");
    auto* f1 = new QVBoxLayout(frame1);
    // One box per method the state counts, each named by its table entry.
    for (int k = 0; k < state_.MethodCount(); ++k) {
        const MethodEntry& m = table_[static_cast<std::size_t>(k)];
        auto* box = new QCheckBox(QString::fromStdString(m.captions.resultsCheck), frame1);
        box->setObjectName(QString::fromStdString(m.ResultsCheckName()));
        box->setChecked(true);
        f1->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, k](bool on) {
            state_.SetMethodChecked(k, on);
            ShowRows();
        });
        methodCheck_.push_back(box);
    }

    // The legend fills rows_ and captions_, which ShowRows reads, so it must be built before the
    // first PlotCapacity.
    legend_ = BuildLegend();
    // Hidden; receives the legend image each time a page is painted.
    legendCopy_ = new QLabel(central);
    legendCopy_->setObjectName("Picture2");
    legendCopy_->hide();

    auto* side = new QVBoxLayout;
    side->addWidget(frame2);
    side->addWidget(frame1);
    side->addWidget(legend_);
    if (designBasis_) {
        designSummary_ = new DesignSummaryPanel(central);
        side->addWidget(designSummary_, 1);
    }
    side->addStretch(1);

    auto* charts = new QHBoxLayout;
    charts->addWidget(capacity_, 3);
    charts->addWidget(soil_, 1);
    charts->addLayout(side);

    auto* layout = new QVBoxLayout(central);
    layout->addWidget(BuildProjectPanel());
    layout->addLayout(charts, 1);

    // Load.
    p_.EndBearingFactor = 1.0F;
    p_.FrictionFactor = 1.0F;
    p_.CapacityMode = 0;
    p_.CorrectionState = 0;
    DiscardCorrections(p_, table_);
    SizeToScreen(this, 0.9, 0.9);
    setWindowTitle(QString::fromStdString(WindowCaption(p_)));
    // The axis mode and step elevations are settled on the project before the first plot, which
    // takes its axis from the project.
    SettleAxisMode(p_);
    FillStepElevations(p_);

    // The filter on the chart viewport turns clicks into working windows and mouse moves into the
    // hover text.
    capacity_->viewport()->installEventFilter(this);
    capacity_->SetLegendVisible(false);
    // Series s belongs to method s / 2 and takes its colour; odd series are drawn at width 2, even
    // ones at 1.
    for (int s = 0; s < state_.SeriesCount(); ++s) {
        capacity_->SetLegend(s, QString::fromStdString(LegendText(table_, s)));
        capacity_->SetSeriesColor(s, ColourOf(table_[static_cast<std::size_t>(s / 2)]));
        capacity_->SetSeriesWidth(s, s % 2 == 1 ? 2.0 : 1.0);
    }
    {
        const BusyCursor busy;
        // Option 0, end bearing, the option checked above.
        PlotCapacity(0);
        SoilPlot();
    }
}

// The project's fields as read-only boxes that wrap onto new rows, followed by the pile shape and
// diameter captions in bold.
QWidget* FrmPlotResults::BuildProjectPanel()
{
    auto* panel = new QWidget(centralWidget());
    panel->setObjectName("ProjectPanel");
    // Rows that wrap, each box as wide as its text: on a small screen the
    // panel grows a row rather than cutting a project title to four letters.
    auto* flow = new FlowLayout(panel, 10, 2);
    flow->setContentsMargins(2, 2, 2, 2);
    struct Box {
        const char* name;
        const char* label;
        std::string text;
    };
    // A ground elevation of kNoElevation shows as an empty box.
    const std::string elevation = p_.GroundElevation != kNoElevation ? ShortestForm(p_.GroundElevation) : "";
    const Box boxes[] = {
        {"TxtProjNum", "Project No: ", p_.ProjectNumber},
        {"TxtTitle", "Project Title: ", p_.ProjectTitle},
        {"TxtDate", "Date: ", p_.ProjectDate},
        {"TxtCompany", "Company: ", p_.Company},
        {"TxtCPTNo", "CPT No: ", p_.CPTNo},
        {"TxtStation", "Station: ", p_.CPTStation},
        {"TxtOffset", "Offset: ", p_.StationOffset},
        {"TxtElevation", "Elevation (ft): ", elevation},
        {"TxtStructNo", "Struct No: ", p_.StructNo},
        {"TxtLatit", "Latit.: ", p_.Latitude},
        {"TxtLongit", "Longit.: ", p_.Longitude},
    };
    for (const Box& b : boxes) {
        auto* pair = new QWidget(panel);
        auto* row = new QHBoxLayout(pair);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        auto* label = new QLabel(b.label, pair);
        label->setObjectName("Label");
        const QString text = ShowProjectText(b.text);
        auto* edit = new QLineEdit(text, pair);
        edit->setObjectName(b.name);
        edit->setReadOnly(true);
        edit->setToolTip(text);
        FitLineEditToText(edit, 6, 60);
        // The cursor is put at the start so that the beginning of a long text shows.
        edit->setCursorPosition(0);
        row->addWidget(label);
        row->addWidget(edit);
        flow->addWidget(pair);
    }
    auto* shape = new QLabel(panel);
    shape->setObjectName("Label1(0)");
    // The shape label stays empty when ShapeCaption gives no caption.
    if (const auto text = ShapeCaption(p_.PileShape))
        shape->setText(QString::fromStdString(*text));
    auto* size = new QLabel(QString::fromStdString(DiameterCaption(p_)), panel);
    size->setObjectName("Label1(1)");
    QFont bold = shape->font();
    bold.setBold(true);
    shape->setFont(bold);
    size->setFont(bold);
    flow->addWidget(shape);
    flow->addWidget(size);
    return panel;
}

// For each method, one bold heading row, then its two series rows. Series captions use indices 0
// to 2 * count - 1 and headings follow from 2 * count; with three methods, rows are 0 to 5 and
// headings 6, 7 and 8, so method 1 has heading 7 over rows 2 and 3.
QWidget* FrmPlotResults::BuildLegend()
{
    auto* panel = new QWidget(centralWidget());
    panel->setObjectName("Picture1");
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setVerticalSpacing(1);
    const int count = state_.MethodCount();
    // Both vectors are sized from the state and stay null until their entries are filled below;
    // ShowRows uses every entry.
    rows_.assign(static_cast<std::size_t>(state_.SeriesCount()), nullptr);
    captions_.assign(static_cast<std::size_t>(state_.CaptionCount()), nullptr);
    auto caption = [this](int i) { return QString::fromStdString(state_.Caption(i)); };
    int line = 0;
    for (int k = 0; k < count; ++k) {
        const MethodEntry& m = table_[static_cast<std::size_t>(k)];
        const QColor colour = ColourOf(m);
        // The method's fixed heading.
        const int heading = 2 * count + k;
        auto* headingLine = Named(new QLabel(panel), QString("Series(%1)").arg(heading));
        headingLine->setPixmap(LinePixmap(colour, 3));
        captions_[static_cast<std::size_t>(heading)] =
            Named(new QLabel(caption(heading), panel), QString("SeriesText(%1)").arg(heading));
        QFont bold = captions_[static_cast<std::size_t>(heading)]->font();
        bold.setBold(true);
        captions_[static_cast<std::size_t>(heading)]->setFont(bold);
        grid->addWidget(headingLine, line, 0, 1, 2);
        grid->addWidget(captions_[static_cast<std::size_t>(heading)], line, 2);
        ++line;
        for (int s = 2 * k; s <= 2 * k + 1; ++s) {
            auto* row = new QWidget(panel);
            row->setObjectName(QString("LegendRow(%1)").arg(s));
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(12, 0, 0, 0);
            auto* marker = new QLabel(row);
            marker->setFixedWidth(14);
            // A None marker leaves the 14-pixel label blank, which keeps the row's line and
            // caption aligned with the others.
            switch (m.marker) {
            case LegendMarker::Tick:
                marker->setObjectName(QString("Line1(%1)").arg(s));
                marker->setPixmap(MarkerPixmap(Marker::Tick, colour));
                break;
            case LegendMarker::Square:
                marker->setObjectName(QString("Shape1(%1)").arg(s));
                marker->setPixmap(MarkerPixmap(Marker::Square, colour));
                break;
            case LegendMarker::Circle:
                marker->setObjectName(QString("Shape1(%1)").arg(s));
                marker->setPixmap(MarkerPixmap(Marker::Circle, colour));
                break;
            case LegendMarker::None:
                break;
            }
            auto* lineLabel = Named(new QLabel(row), QString("Series(%1)").arg(s));
            // The odd series of a pair gets the thicker line, as on the chart.
            lineLabel->setPixmap(LinePixmap(colour, s % 2 == 1 ? 3 : 1.5));
            captions_[static_cast<std::size_t>(s)] =
                Named(new QLabel(caption(s), row), QString("SeriesText(%1)").arg(s));
            h->addWidget(marker);
            h->addWidget(lineLabel);
            h->addWidget(captions_[static_cast<std::size_t>(s)], 1);
            rows_[static_cast<std::size_t>(s)] = row;
            grid->addWidget(row, line, 0, 1, 3);
            ++line;
        }
    }
    return panel;
}

// Copies the state to the widgets: row and series visibility, captions, and the method boxes'
// checks and enabling. The boxes' signals are blocked so that setChecked does not re-enter their
// handlers. The design curves follow the checked methods, and an open working window gets the
// visible method names.
void FrmPlotResults::ShowRows()
{
    for (int s = 0; s < state_.SeriesCount(); ++s) {
        rows_[static_cast<std::size_t>(s)]->setVisible(state_.RowVisible(s));
        capacity_->SetSeriesVisible(s, state_.SeriesVisible(s));
    }
    for (int i = 0; i < state_.CaptionCount(); ++i)
        captions_[static_cast<std::size_t>(i)]->setText(QString::fromStdString(state_.Caption(i)));
    for (int k = 0; k < state_.MethodCount(); ++k) {
        QCheckBox* box = methodCheck_[static_cast<std::size_t>(k)];
        const QSignalBlocker block(box);
        box->setChecked(state_.MethodChecked(k));
        box->setEnabled(state_.MethodEnabled(k));
        designCurves_.SetMethodVisible(k, state_.MethodChecked(k));
    }
    if (working_ != nullptr)
        working_->SetMethods(VisibleMethodNames());
}

// The methods selected come from the method source, or an empty list when none is set. A negative
// step count is treated as 0. Only the series that the state marks for loading are refilled; a
// step without a point is hidden. Any option other than 0 asks CapacityPoints for frictional
// capacity.
void FrmPlotResults::PlotCapacity(int optionIndex)
{
    const std::vector<bool> selected = ShownMethods(table_, methods_ ? methods_() : std::vector<int>{});
    const CapacityAxis axis = CapacityAxisFor(p_);
    const int n = std::max<int>(p_.NumSteps, 0);
    capacity_->BeginLoad(state_.SeriesCount(), n);
    capacity_->SetDepthTitle(QString::fromStdString(axis.depthTitle));
    capacity_->SetValueTitle(QString::fromStdString(axis.valueTitle));
    capacity_->SetDepthRange(axis.top, axis.bottom);
    const ResultsState::Redraw redraw = state_.PlotCapacity(selected);
    for (int s = 0; s < state_.SeriesCount(); ++s) {
        if (!redraw.load[static_cast<std::size_t>(s)])
            continue;
        const auto points = CapacityPoints(p_, table_, s / 2, s % 2 == 1, optionIndex != 0);
        for (int i = 0; i < static_cast<int>(points.size()); ++i) {
            if (const auto& pt = points[static_cast<std::size_t>(i)])
                capacity_->SetPoint(s, i, pt->first, pt->second);
            else
                capacity_->HidePoint(s, i);
        }
    }
    ShowRows();
    capacity_->EndLoad();
    if (designBasis_) {
        // Decided again at every drawing: a correction changes the values in force.
        decision_ = DecideOnResults(p_, table_, *designBasis_);
        designSummary_->Show(*decision_);
        std::vector<QColor> colours;
        for (const MethodEntry& m : table_)
            colours.push_back(ColourOf(m));
        designCurves_.Draw(*capacity_, p_, *decision_, colours);
        for (int k = 0; k < state_.MethodCount(); ++k)
            designCurves_.SetMethodVisible(k, state_.MethodChecked(k));
    }
}

// Three fixed series, sand, silt and clay, on a value axis from 0 to 100 percent, one point per
// soil reading in each series.
void FrmPlotResults::SoilPlot()
{
    const auto points = SoilPoints(p_);
    soil_->BeginLoad(3, static_cast<int>(points.size()));
    soil_->SetLegend(0, "% Sand");
    soil_->SetLegend(1, "% Silt");
    soil_->SetLegend(2, "% Clay");
    soil_->SetLegendVisible(true);
    soil_->SetSeriesColor(0, QColor(210, 150, 0));
    soil_->SetSeriesColor(1, QColor(0, 150, 60));
    soil_->SetSeriesColor(2, QColor(150, 60, 30));
    soil_->SetValueTitle(" Probability of Soil Types");
    soil_->SetDepthTitle(QString());
    soil_->SetValueRange(0, 100);
    soil_->SetDepthBottom(SoilDepthBottom(p_));
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const SoilPoint& pt = points[static_cast<std::size_t>(i)];
        soil_->SetPoint(0, i, pt.depth, pt.sand);
        soil_->SetPoint(1, i, pt.depth, pt.silt);
        soil_->SetPoint(2, i, pt.depth, pt.clay);
    }
    soil_->EndLoad();
}

// Maps the viewport point to the scene and then into the chart; a point outside the plot area, or
// a chart without series, gives no text.
QString FrmPlotResults::HoverTextAt(const QPoint& viewportPos) const
{
    QChart* chart = capacity_->chart();
    if (chart == nullptr || chart->series().isEmpty())
        return {};
    const QPointF inChart = chart->mapFromScene(capacity_->mapToScene(viewportPos));
    if (!chart->plotArea().contains(inChart))
        return {};
    // Points are (value, depth coordinate) on axes every series shares.
    const QPointF value = chart->mapToValue(inChart, chart->series().first());
    // A capacity mode other than 0 asks for the text of frictional capacity.
    return QString::fromStdString(CapacityHoverText(p_, state_, value.y(), p_.CapacityMode != 0));
}

// Press and release are passed on to the chart by returning false. A release counts as a click
// when it is of the left button within 3 pixels, summed across both axes, of the last left press:
// a press at (100, 50) and a release at (102, 51) give 3, a click; a release at (104, 50) gives 4,
// a drag.
bool FrmPlotResults::eventFilter(QObject* watched, QEvent* event)
{
    // A click (not a drag) on the capacity graph shows the working of that depth.
    if (watched == capacity_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton)
            pressAt_ = press->position().toPoint();
        return false;
    }
    if (watched == capacity_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* release = static_cast<QMouseEvent*>(event);
        const QPoint at = release->position().toPoint();
        if (release->button() == Qt::LeftButton && (at - pressAt_).manhattanLength() <= 3) {
            QChart* chart = capacity_->chart();
            const QPointF inChart = chart->mapFromScene(capacity_->mapToScene(at));
            if (!chart->series().isEmpty() && chart->plotArea().contains(inChart)) {
                const QPointF value = chart->mapToValue(inChart, chart->series().first());
                // WorkingStepAt gives 0 when no step lies at that depth, and then no window opens.
                if (const int step = WorkingStepAt(p_, value.y()))
                    ShowWorking(step);
            }
        }
        return false;
    }
    // The graph's own hover names the curves by their chart legends; here the
    // captions of the capacity shown name them, and only nearby points count.
    if (watched == capacity_->viewport() && event->type() == QEvent::MouseMove) {
        auto* move = static_cast<QMouseEvent*>(event);
        // Moves with a button held are left to the chart.
        if (move->buttons() != Qt::NoButton)
            return false;
        const QString text = HoverTextAt(move->position().toPoint());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(move->globalPosition().toPoint(), text, capacity_);
        // The move is consumed, so the chart's own hover text does not appear.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Restores a kept view: the capacity is replotted first, then only enabled methods take their kept
// check, then the ultimate choice; methods beyond the list keep their state.
void FrmPlotResults::ShowKeptView(int capacityMode, const std::vector<bool>& methodsShown, bool ultimate)
{
    OnCapacityOption(capacityMode != 0 ? 1 : 0);
    for (int k = 0; k < state_.MethodCount() && k < static_cast<int>(methodsShown.size()); ++k) {
        if (state_.MethodEnabled(k))
            state_.SetMethodChecked(k, methodsShown[static_cast<std::size_t>(k)]);
    }
    state_.SetUltimateChecked(ultimate);
    ultimate_->setChecked(ultimate);
    ShowRows();
}

// Both buttons are set here because ShowKeptView calls this without a click. The state picks the
// capacity, the project takes its mode, then the chart is replotted.
void FrmPlotResults::OnCapacityOption(int n)
{
    capacityOption_[0]->setChecked(n == 0);
    capacityOption_[1]->setChecked(n != 0);
    state_.ChooseCapacity(n);
    p_.CapacityMode = static_cast<Integer>(state_.CapacityMode());
    PlotCapacity(n);
}

void FrmPlotResults::ToggleDepthElevation()
{
    // A message from ToggleAxis means the axis was not toggled; it is shown and nothing is
    // replotted.
    if (auto m = ToggleAxis(p_)) {
        ShowMessage(dialogs_, this, *m);
        return;
    }
    PlotCapacity(p_.CapacityMode);
}

// Paints one printed page in twips: the header frame and items, the legend image, the capacity
// chart, and with a decision the design lines in the right third.
void FrmPlotResults::PaintPage(PrintPage& page)
{
    // The geometry, type and frame of the plot screens' pages; three header
    // rows, then the title line below the frame.
    const PageGeometry& g = page.Geometry();
    const double m = g.m;
    const double w = g.w;
    const double h = g.h;
    QPainter& painter = page.Painter();
    painter.save();
    page.DrawHeaderFrame();
    // Items keep their places unless a wider text before them on the same
    // line would run into them; then they move just clear of it.
    const double blank = page.BlankWidth();
    std::vector<std::pair<double, double>> lineEnds; // (y, right end) in twips
    for (const PrintItem& item : PrintHeaderItems(p_, state_.CapacityTitle(), m, w)) {
        const QString text = ShowProjectText(item.text);
        const double width = page.TextWidth(item.bold, text);
        double x = item.x;
        // An item moves only when an earlier text on the same line ends inside it. With a blank
        // width of 100, an item at x = 3500 and width 2000 after a text ending at 4000 moves to
        // 4100; a text ending at 3000 leaves it in place.
        for (const auto& [lineY, end] : lineEnds)
            if (lineY == item.y && end > x - blank && end < x + width)
                x = end + blank;
        page.DrawText(x, item.y, item.bold, text);
        lineEnds.emplace_back(item.y, x + width);
    }

    // The legend image: the on-screen legend panel, children included.
    const QPixmap image = legend_->grab();
    legendCopy_->setPixmap(image);
    // The legend starts at least 1000 twips down.
    const double legendTop = std::max(1000.0, 4 * m + 722 + 260);
    double legendWidth = 7200;
    // The legend is 7200 wide with the height keeping the image's aspect, or 720 for an empty
    // image. Above 2600 the height is capped and the width shrinks in step: a 400 by 200 image
    // gives 3600, so it becomes 5200 wide by 2600 high.
    double legendHeight = image.width() > 0 ? legendWidth * image.height() / image.width() : 720;
    if (legendHeight > 2600) {
        legendWidth *= 2600 / legendHeight;
        legendHeight = 2600;
    }
    painter.drawPixmap(page.ToDevice(QRectF(m, legendTop, legendWidth, legendHeight)), image,
                       QRectF(image.rect()));

    // The capacity graph in the left two thirds, below the legend.
    const double chartTop = std::max(16 * m, legendTop + legendHeight + 100);
    capacity_->PaintInto(painter, page.ToDevice(QRectF(m, chartTop, 2 * w / 3 - m, h - chartTop)));

    // With a design load, the basis and the summary in the right third, each
    // line broken at its parts so that it fits there.
    if (decision_) {
        double y = chartTop + 200;
        const double x = 2 * w / 3 + m;
        std::vector<std::string> lines{DesignBasisLine(*decision_)};
        for (const std::string& row : DesignSummaryRows(*decision_))
            lines.push_back(row);
        for (const std::string& line : lines) {
            bool first = true;
            // A line ending in ", " prints an empty last part, since start then equals the line's
            // size.
            for (std::size_t start = 0; start <= line.size();) {
                const std::size_t comma = line.find(", ", start);
                const std::string part =
                    line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                page.DrawText(first ? x : x + 200, y, first, QString::fromStdString(part));
                y += 216.6;
                first = false;
                if (comma == std::string::npos)
                    break;
                start = comma + 2;
            }
            y += 100;
        }
    }
    painter.restore();
}

void FrmPlotResults::PrintGraphs()
{
    // The graphs must have been laid out once to print at full size.
    capacity_->grab();
    legend_->grab();
    PrintKeepingDataFile(dialogs_, this, p_.DataFileName, [this](QPrinter& printer) {
        PrintPage page(printer, 3);
        // Nothing is painted when the page is not active.
        if (page.Active())
            PaintPage(page);
    });
}

void FrmPlotResults::ExportCsv()
{
    // A pipeline is built for the project each time to name and write the CSV.
    const Pipeline pipeline(p_, table_);
    SaveFileRequest request;
    request.title = "Export CSV";
    request.filters = QStringList{"CSV Files (*.csv)", "All Files (*.*)"};
    // Beside the output file of the run, so that the two stay together.
    request.startDir = QFileInfo(QString::fromStdString(p_.OutputFileName)).absolutePath();
    request.fileName = QString::fromStdString(pipeline.CsvFileName());
    const auto name = dialogs_.SaveFile(this, request);
    // A cancelled dialog or an empty name exports nothing and shows no message.
    if (!name || name->isEmpty())
        return;
    Message done;
    {
        const BusyCursor busy;
        done = pipeline.ExportCsv(name->toStdString());
    }
    ShowMessage(dialogs_, this, done);
}

FrmWorking* FrmPlotResults::Working() const
{
    // Null until ShowWorking first creates the window.
    return working_.data();
}

// Only methods with a trace name that are both checked and enabled are named.
std::vector<std::string> FrmPlotResults::VisibleMethodNames() const
{
    std::vector<std::string> names;
    for (int k = 0; k < state_.MethodCount(); ++k) {
        const MethodEntry& m = table_[static_cast<std::size_t>(k)];
        if (!m.traceName.empty() && state_.MethodChecked(k) && state_.MethodEnabled(k))
            names.push_back(m.traceName);
    }
    return names;
}

// A step of 0 shows the window without moving it to a step; the window is created once with the
// visible method names and then reused.
void FrmPlotResults::ShowWorking(int step)
{
    if (working_ == nullptr) {
        working_ = new FrmWorking(p_, dialogs_, VisibleMethodNames(), table_, this);
        // A window of its own beside the graphs, discarded with this screen.
        working_->setWindowFlag(Qt::Window, true);
        working_->setAttribute(Qt::WA_DeleteOnClose, true);
    }
    if (step != 0)
        working_->ShowStep(step);
    working_->show();
    working_->raise();
    working_->activateWindow();
}

// Does nothing without a decision, which PlotCapacity makes only when a design basis is kept.
void FrmPlotResults::SaveReport()
{
    if (!decision_)
        return;
    SaveFileRequest request;
    request.title = "Save design report";
    request.filters = QStringList{"Markdown Files (*.md)", "All Files (*.*)"};
    // Beside the output file of the run, so that the two stay together.
    request.startDir = QFileInfo(QString::fromStdString(p_.OutputFileName)).absolutePath();
    request.fileName = kDesignReportFileName;
    const auto name = dialogs_.SaveFile(this, request);
    if (!name || name->isEmpty())
        return;
    Message done;
    {
        const BusyCursor busy;
        done = SaveDesignReport(p_, *decision_, name->toStdString());
    }
    ShowMessage(dialogs_, this, done);
}

// Each seam left empty gets its default: opening a file with the desktop, the local time as text,
// and the locale's country code.
void FrmPlotResults::SetReportSeams(ReportSeams seams)
{
    reportSeams_ = std::move(seams);
    if (!reportSeams_.open)
        reportSeams_.open = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    if (!reportSeams_.clock)
        reportSeams_.clock = [] {
            return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString();
        };
    if (reportSeams_.country.empty())
        reportSeams_.country = QLocale::territoryToCode(QLocale().territory()).toStdString();
}

void FrmPlotResults::SaveReportPdf()
{
    // The case comes from the report source; without one, or when it gives none, there is nothing
    // to report.
    const std::optional<DesignCase> designCase = reportSource_ ? reportSource_() : std::nullopt;
    if (!designCase) {
        ShowMessage(dialogs_, this,
                    InfoMessage(" There is no design to report .. Please run the Analysis first "));
        return;
    }
    // The page starts on the locale's paper until the user picks one.
    const report::PageSize page =
        lastReport_ ? lastReport_->page : report::PageSizeForCountry(reportSeams_.country);
    auto chosen = FrmReport::Ask(designCase->sounding.unitSystem, page,
                                 lastReport_.value_or(report::ReportOptions{}), this, reportSeams_.onShown);
    if (!chosen)
        return;
    // The choices are kept before the depth axis and methods are set below, so those two are not
    // carried to the next report.
    lastReport_ = *chosen;
    // A depth axis mode of -1 is kept; any other mode is reported as 1.
    chosen->depthAxisMode = p_.DepthAxisMode == -1 ? -1 : 1;
    chosen->workingMethods = VisibleMethodNames();

    SaveFileRequest request;
    request.title = "Save calculation report";
    request.filters = QStringList{"PDF Files (*.pdf)", "All Files (*.*)"};
    // Beside the output file of the run, so that the two stay together.
    request.startDir = QFileInfo(QString::fromStdString(p_.OutputFileName)).absolutePath();
    request.fileName = QString::fromStdString(report::ReportFileName(designCase->sounding.sourcePath));
    const auto name = dialogs_.SaveFile(this, request);
    if (!name || name->isEmpty())
        return;
    // The run time is read only once a file name is chosen.
    chosen->runTime = reportSeams_.clock();
    std::optional<std::string> failed;
    {
        const BusyCursor busy;
        failed = report::SaveCalculationReport(*designCase, *chosen, name->toStdString());
    }
    // A failure text from the report writer is shown as a critical message and nothing is opened.
    if (failed) {
        ShowMessage(dialogs_, this, CriticalMessage(*failed));
        return;
    }
    Message open{"The calculation report was written to file: " + name->toStdString() + "\n\nOpen it now?",
                 kAppTitle, MsgIcon::Question, MsgButtons::YesNo};
    // The report opens only when the user answers Yes.
    if (ShowMessage(dialogs_, this, open) == MsgAnswer::Yes)
        reportSeams_.open(*name);
}

} // namespace quarvex
