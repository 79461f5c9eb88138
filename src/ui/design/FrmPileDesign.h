#pragma once
// The pile design screen: methods to show, pile shape and size, where the
// analysis starts and ends, the layer mode and the output file. "Analysis"
// runs the input checks and then the design run, answering its questions with
// the soil layer and tip option screens; the results open when it completes.

#include "design/DesignBasis.h"
#include "pipeline/DesignDocument.h"
#include "pipeline/Pipeline.h"
#include "project/Project.h"
#include "ui/shell/Dialogs.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quarvex {

class DesignLoadGroup;

class FrmPileDesign : public QWidget {
    Q_OBJECT
public:
    // One method box per entry of `methods`.
    FrmPileDesign(Project& project, Dialogs& dialogs, const MethodTable& methods = DefaultMethods(),
                  QWidget* parent = nullptr);

    // The method boxes as values, in table order: 0 unchecked, 1 checked, 2
    // checked and greyed.
    std::vector<int> MethodValues() const { return methodValue_; }
    Single ConeTop() const { return pipeline_.ConeTop(); }
    Single ConeMax() const { return pipeline_.ConeMax(); }

    // The document the run's case and outcome go to (the navigator's); without
    // one the case takes the readings the project holds.
    void SetDocument(DesignDocument* document) { document_ = document; }
    // The CPTu screen's inputs, which a design on qt corrects with (the area
    // ratio) and a kept project saves; none: the defaults.
    void SetCptuInputs(const CptuInputs* inputs) { cptuInputs_ = inputs; }

    // Called with each modal screen of the run just before it waits (tests
    // answer the screens through it).
    void SetModalHook(std::function<void(QDialog&)> hook) { modalHook_ = std::move(hook); }

    // Fills the boxes as a kept design left them: the case's pile, analysis
    // range, layer mode and design load, and the method boxes' values.
    void ShowCase(const DesignCase& c, const std::vector<int>& methodBoxes);
    // Designs a kept case again, as "Analysis" would with the boxes ShowCase
    // filled, but asking nothing (the layers and the tip option are the case's)
    // and writing no output file. False, with the message shown, when the case
    // cannot be designed.
    bool DesignKeptCase(const DesignCase& c);

public slots:
    // The "Analysis" command.
    void Analysis();

signals:
    void backRequested();
    void otherDataRequested();
    void exitRequested();
    // The run completed: the results screen opens.
    void resultsRequested();

private:
    friend class PileDesignQuestions;

    void FillSizes(int shape);
    void OnShape(int index);
    void OnMethodClicked(int k);
    void OnTopText(const QString& text);
    void OnTipText(const QString& text);
    void OnFileSelect();
    void StartDesignRun(const std::optional<DesignBasis>& basis);
    CaseOutcome DesignAndShow(const DesignCase& c, const DesignWrites& writes);

    Project& p_;
    MethodTable methods_;
    Pipeline pipeline_;
    Dialogs& dialogs_;
    std::vector<int> methodValue_;
    QString chosenFile_;
    std::function<void(QDialog&)> modalHook_;

    std::vector<QCheckBox*> chkMethod_;
    QComboBox* combShape_ = nullptr;
    QComboBox* combType_ = nullptr;
    QComboBox* combConeResistance_ = nullptr;
    const CptuInputs* cptuInputs_ = nullptr;
    QComboBox* combSection_ = nullptr;
    QRadioButton* optTopDefault_ = nullptr;
    QRadioButton* optTopSelect_ = nullptr;
    QRadioButton* optMaxDepth_ = nullptr;
    QRadioButton* optDepth_ = nullptr;
    QLineEdit* txtTop_ = nullptr;
    QLineEdit* txtTip_ = nullptr;
    QLabel* lblTop_ = nullptr;
    QLabel* lblMax_ = nullptr;
    QRadioButton* optAutoLayers_ = nullptr;
    QRadioButton* optManLayers_ = nullptr;
    QRadioButton* optFileDefault_ = nullptr;
    QRadioButton* optFileSelect_ = nullptr;
    QPushButton* cmdDesign_ = nullptr;
    DesignLoadGroup* designLoad_ = nullptr;
    DesignDocument* document_ = nullptr;
};

} // namespace quarvex
