#pragma once
// The results of a design run: the capacity of every method against depth or
// elevation, the soil-type probabilities beside it, the project and pile, and
// a legend of its own. The option buttons choose end bearing or friction; the
// check boxes show and hide curves without reloading them.

#include "design/DesignBasis.h"
#include "pipeline/DesignCase.h"
#include "project/Project.h"
#include "report/ReportContent.h"
#include "screenlogic/ResultsView.h"
#include "ui/design/DesignResultsParts.h"
#include "ui/shell/Dialogs.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QDialog;
class QLabel;
class QPainter;
class QRadioButton;

namespace quarvex {

class DepthChart;
class FrmWorking;
class PrintPage;

class FrmPlotResults : public QMainWindow {
    Q_OBJECT
public:
    // The pile design screen's method boxes (0, 1 or 2 each, in table order),
    // read at every redraw; without a source (or a value) a method counts as ticked.
    using MethodSource = std::function<std::vector<int>()>;

    // A check box, two curves in the method's colour and legend rows per entry
    // of `table`.
    FrmPlotResults(Project& project, Dialogs& dialogs, MethodSource methods = {},
                   const MethodTable& table = DefaultMethods(), QWidget* parent = nullptr);

    DepthChart* CapacityChart() const { return capacity_; }
    DepthChart* SoilChart() const { return soil_; }
    const results::ResultsState& State() const { return state_; }
    // The decision on the values in force while a design load is kept from the
    // design screen; nothing without a load.
    const std::optional<DesignDecision>& Decision() const { return decision_; }

    // What hovering the capacity graph at a point of its viewport shows (empty
    // outside the plot area).
    QString HoverTextAt(const QPoint& viewportPos) const;

    // The "Working" window while it is open.
    FrmWorking* Working() const;
    // The methods whose working that window shows: the visible ones.
    std::vector<std::string> VisibleMethodNames() const;

    // The design the calculation report is made of: the case as the screens
    // made it at "Analysis", with the corrections in force; nothing before one.
    using CaseSource = std::function<std::optional<DesignCase>()>;
    void SetReportSource(CaseSource source) { reportSource_ = std::move(source); }
    // What the report's saving does besides the dialogs: open the file written
    // (the desktop's viewer), the date and time it names, the country whose
    // paper it starts on, and a look at the report dialog before it waits.
    struct ReportSeams {
        std::function<void(const QString&)> open;
        std::function<std::string()> clock;
        std::string country;
        std::function<void(QDialog&)> onShown;
    };
    void SetReportSeams(ReportSeams seams);

    // The printed page: header, legend image and the capacity graph.
    void PaintPage(PrintPage& page);

    // Puts back what a kept design showed: the capacity option (0 end bearing,
    // 1 friction), the method boxes (by index; a missing value leaves a box as
    // it is) and the ultimate box.
    void ShowKeptView(int capacityMode, const std::vector<bool>& methodsShown, bool ultimate);

public slots:
    // Redraws the capacity graph: 0 end bearing, otherwise friction.
    void PlotCapacity(int optionIndex);
    void ToggleDepthElevation();
    void PrintGraphs();
    // Asks for a file name and writes every step's values there as CSV: the
    // corrected capacities while corrections are in force.
    void ExportCsv();
    // Asks for a file name and writes the design report there (with a load only).
    void SaveReport();
    // Asks what the calculation report says and where it goes, writes it
    // through a part file beside it, and offers to open it.
    void SaveReportPdf();
    // Opens (or brings up) the "Working" window at a step of the analysis range;
    // 0: the pile tip step.
    void ShowWorking(int step = 0);

signals:
    void backRequested();
    void correctionRequested();
    void exitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SoilPlot();
    void ShowRows();
    void OnCapacityOption(int n);
    QWidget* BuildLegend();
    QWidget* BuildProjectPanel();

    Project& p_;
    Dialogs& dialogs_;
    MethodSource methods_;
    MethodTable table_;
    results::ResultsState state_;

    DepthChart* capacity_ = nullptr;
    DepthChart* soil_ = nullptr;
    QRadioButton* capacityOption_[2] = {};
    QCheckBox* ultimate_ = nullptr;
    std::vector<QCheckBox*> methodCheck_;
    QWidget* legend_ = nullptr;
    QLabel* legendCopy_ = nullptr;
    std::vector<QWidget*> rows_;
    std::vector<QLabel*> captions_;
    std::optional<DesignBasis> designBasis_;
    std::optional<DesignDecision> decision_;
    DesignSummaryPanel* designSummary_ = nullptr;
    DesignCurves designCurves_;
    QPointer<FrmWorking> working_;
    CaseSource reportSource_;
    ReportSeams reportSeams_;
    // What the report dialog was last left with (its boxes start so).
    std::optional<report::ReportOptions> lastReport_;
    QPoint pressAt_;
};

} // namespace quarvex
