#pragma once
// The CPTu screen: what a piezocone sounding says beyond qc and fs, against
// depth or elevation: qc and qt, u2 with the hydrostatic u0, the friction
// ratio, the total and effective vertical stress, and Robertson's Ic over the
// SBTn zones as coloured bands. The groundwater depth, the area ratio and the
// unit weight are entered here; a changed input redraws at once. The design
// methods keep their own classification.

#include "classification/Cptu.h"
#include "pipeline/DesignCase.h"

#include <QMainWindow>

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolBar;

namespace quarvex {

class DepthChart;
class Dialogs;

class FrmCptu : public QMainWindow {
    Q_OBJECT
public:
    // The case gives the sounding as read (with its channels and millivolt
    // factors), the ground elevation and the inputs the boxes start from.
    FrmCptu(DesignCase source, Dialogs& dialogs, QWidget* parent = nullptr);
    ~FrmCptu() override;

    void ToggleDepthElevation();
    void ZoomOut();
    void PrintGraphs();
    void ExportCsv();

    const CptuProfile& Profile() const { return profile_; }
    const CptuInputs& Inputs() const { return case_.cptu; }
    DepthChart* Chart(int i) const { return charts_[static_cast<std::size_t>(i)]; }
    bool ShowsElevation() const { return elevation_; }

signals:
    // The inputs read from the boxes changed (and the graphs were redrawn).
    void inputsChanged(const quarvex::CptuInputs& inputs);
    void backRequested();

private:
    void OnInputEdited();
    void Redraw();
    void DrawIcBands();
    double Coordinate(Single depthM) const;
    void OnToolbar(QAction* action);

    DesignCase case_;
    Dialogs& dialogs_;
    CptuProfile profile_;
    bool english_ = false;
    bool elevation_ = false;
    // The case's unit weights per layer (the batch command's or a saved
    // project's), kept until a unit weight is chosen here.
    std::vector<UnitWeightLayer> layers_;
    std::array<DepthChart*, 5> charts_{};
    QToolBar* toolbar1_ = nullptr;
    QLineEdit* water_ = nullptr;
    QLineEdit* areaRatio_ = nullptr;
    QRadioButton* correlation_ = nullptr;
    QRadioButton* fixed_ = nullptr;
    QLineEdit* unitWeight_ = nullptr;
    QLabel* note_ = nullptr;
};

} // namespace quarvex
