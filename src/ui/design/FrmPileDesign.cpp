/*
 * Builds the pile design window from a method table and a project, loads its boxes from the
 * project through the pipeline, and keeps the project's pile shape, depths and output file in step
 * as the user edits them. The Analysis command checks the pile boxes through the pipeline, then
 * the design load, stores the accepted basis on the project and starts a run. StartDesignRun asks
 * the modal layer and tip questions through PileDesignQuestions, builds a DesignCase from the
 * screen and the project, and hands it to DesignAndShow. DesignAndShow designs the case, shows a
 * completed outcome and records case and outcome on the document when one is set. ShowCase and
 * DesignKeptCase replay a kept case without asking questions or writing output.
 */
#include "ui/design/FrmPileDesign.h"

#include "design/DesignCommon.h"
#include "design/DesignRun.h"
#include "design/OutputFile.h"
#include "design/TipOptions.h"
#include "project/NumberText.h"
#include "screenlogic/DesignView.h"
#include "screenlogic/MethodBoxes.h"
#include "screenlogic/NumberEntry.h"
#include "screenlogic/PileChecks.h"
#include "ui/design/DesignLoadGroup.h"
#include "ui/design/DesignScreenParts.h"
#include "ui/design/FrmSoilLayers.h"
#include "ui/design/FrmTipOptions.h"
#include "ui/shell/ModalLoop.h"
#include "ui/shell/ScreenHelpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>

namespace quarvex {

namespace {

// The two captions of the design button. The caption also carries state: EnterSoilLayers reads it
// back to learn whether the layer screen was completed, and the layer mode buttons switch it.
const char* const kAnalysis = "Analysis";
const char* const kSelectLayers = "Select Layers";

// Makes a named radio button inside parent and adds it to group, so that the group keeps its
// members exclusive.
QRadioButton* Option(const char* name, const char* caption, QWidget* parent, QButtonGroup* group)
{
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    group->addButton(b);
    return b;
}

QLabel* Label(const QString& name, const QString& caption, QWidget* parent)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

// The design run's two questions, answered with the modal screens.
class PileDesignQuestions : public DesignQuestions {
public:
    // Holds a reference to the screen, so it must not outlive it; StartDesignRun keeps one on the
    // stack for a single run.
    explicit PileDesignQuestions(FrmPileDesign& screen) : s_(screen) {}

    // Shows the soil layer screen modally with the normal cursor, letting the modal hook answer it
    // first. True when the design button reads "Analysis" afterwards: a completed layer screen
    // sets that caption, while a screen left otherwise keeps "Select Layers" (the caption manual
    // mode gave), so StartDesignRun stops.
    bool EnterSoilLayers(Project& p) override
    {
        const NormalCursor normal;
        FrmSoilLayers layers(p, s_.dialogs_, &s_);
        if (s_.modalHook_)
            s_.modalHook_(layers);
        {
            const ModalLoop loop;
            layers.exec();
        }
        if (layers.Entry().Completed())
            s_.cmdDesign_->setText(kAnalysis);
        return s_.cmdDesign_->text() == kAnalysis;
    }

    // The answer is left on the project as TipOption (and TipOption3Value), which StartDesignRun
    // reads after this returns.
    void ChooseTipOption(Project& p) override
    {
        const NormalCursor normal;
        FrmTipOptions::Ask(p, s_.dialogs_, &s_, s_.modalHook_);
    }

private:
    FrmPileDesign& s_;
};

// pipeline_ and methodValue_ are built from the member copy methods_, which the header declares
// before them; reordering those members would hand them an unbuilt table.
FrmPileDesign::FrmPileDesign(Project& project, Dialogs& dialogs, const MethodTable& methods, QWidget* parent)
    : QWidget(parent, Qt::Window), p_(project), methods_(methods), pipeline_(project, methods_),
      dialogs_(dialogs), methodValue_(InitialMethodBoxes(methods_))
{
    setObjectName("FrmPileDesign");
    setWindowTitle("Velmare Pile Design by Cone Penetration Test [Kemrow-CPT]");

    // Methods.
    auto* frame1 = new QGroupBox("Select Design Method", this);
    frame1->setObjectName("Frame1");
    auto* l1 = new QVBoxLayout(frame1);
    // One box per table entry, named by its index and starting checked. clicked is emitted for
    // user clicks only, not for setCheckState, so only the user's clicks reach OnMethodClicked.
    for (int k = 0; k < static_cast<int>(methods_.size()); ++k) {
        auto* box = new QCheckBox(
            QString::fromStdString(methods_[static_cast<std::size_t>(k)].captions.designCheck), frame1);
        box->setObjectName(QString("ChkMethod(%1)").arg(k));
        box->setCheckState(Qt::Checked);
        l1->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, k] { OnMethodClicked(k); });
        chkMethod_.push_back(box);
    }

    // Pile properties.
    auto* frame2 = new QGroupBox("Select Pile Properties", this);
    frame2->setObjectName("Frame2");
    auto* l2 = new QGridLayout(frame2);
    combShape_ = new QComboBox(frame2);
    combShape_->setObjectName("CombShape");
    combType_ = new QComboBox(frame2);
    combType_->setObjectName("CombType");
    // The type list is editable here but is disabled once its single entry is loaded.
    combType_->setEditable(true);
    combSection_ = new QComboBox(frame2);
    combSection_->setObjectName("CombSection");
    combSection_->setEditable(true);
    // NoInsert keeps a typed size out of the list, so the list holds only the sizes FillSizes
    // gives for the shape.
    combSection_->setInsertPolicy(QComboBox::NoInsert);
    NoInlineCompletion(combSection_);
    l2->addWidget(Label("Label1", "Enter Shape", frame2), 0, 0);
    l2->addWidget(combShape_, 0, 1);
    l2->addWidget(Label("LblType", "Enter Pile Type", frame2), 1, 0);
    l2->addWidget(combType_, 1, 1);
    l2->addWidget(Label("LblSection", "Enter Pile diameter ", frame2), 2, 0);
    l2->addWidget(combSection_, 2, 1);
    l2->addWidget(Label("Label2", " inch", frame2), 2, 2);
    // The cone resistance the methods take: qc as measured unless the
    // engineer asks for qt, corrected for the pore pressure behind the cone.
    combConeResistance_ = new QComboBox(frame2);
    combConeResistance_->setObjectName("CombConeResistance");
    // Index 0 is qc and 1 is qt; StartDesignRun and ShowCase map the index to ConeResistanceUsed
    // with that order.
    combConeResistance_->addItems({"qc (as measured)", "qt (corrected for u2)"});
    combConeResistance_->setToolTip("The cone resistance the design methods use");
    l2->addWidget(Label("LblConeResistance", "Cone resistance used", frame2), 3, 0);
    l2->addWidget(combConeResistance_, 3, 1);

    // Where the analysis starts.
    auto* frame5 = new QGroupBox(this);
    frame5->setObjectName("Frame5");
    auto* topGroup = new QButtonGroup(this);
    optTopDefault_ = Option("OptTopDefault", "Pile analysis starts at top depth of", frame5, topGroup);
    optTopSelect_ = Option("OptTopSelect", "Pile analysis starts at depth = ", frame5, topGroup);
    // Shows the cone top depth once the project is loaded; its text is set below.
    lblTop_ = Label("LblTop", "", frame5);
    txtTop_ = new QLineEdit(frame5);
    txtTop_->setObjectName("TxtTopElev");
    auto* l5 = new QGridLayout(frame5);
    l5->addWidget(optTopDefault_, 0, 0);
    l5->addWidget(lblTop_, 0, 1);
    l5->addWidget(optTopSelect_, 1, 0);
    l5->addWidget(txtTop_, 1, 1);
    l5->addWidget(Label("LblUnit(0)", "ft", frame5), 1, 2);

    // Where it ends.
    auto* frame6 = new QGroupBox(this);
    frame6->setObjectName("Frame6");
    auto* tipGroup = new QButtonGroup(this);
    optMaxDepth_ = Option("OptMaxDepth", "Pile analysis till the max. depth of ", frame6, tipGroup);
    optDepth_ = Option("OptDepth", "Pile analysis till a tip depth =", frame6, tipGroup);
    lblMax_ = Label("LblMax", "", frame6);
    txtTip_ = new QLineEdit(frame6);
    txtTip_->setObjectName("TxtTipElev");
    auto* l6 = new QGridLayout(frame6);
    l6->addWidget(optMaxDepth_, 0, 0);
    l6->addWidget(lblMax_, 0, 1);
    l6->addWidget(optDepth_, 1, 0);
    l6->addWidget(txtTip_, 1, 1);
    l6->addWidget(Label("LblUnit(1)", "ft", frame6), 1, 2);

    // Layers and output file.
    auto* frame4 = new QGroupBox("Soil Layers Selection Method", this);
    frame4->setObjectName("Frame4");
    auto* layerGroup = new QButtonGroup(this);
    // The captions of these options are set after the project is loaded.
    optAutoLayers_ = Option("OptAutoLayers", "", frame4, layerGroup);
    optManLayers_ = Option("OptManLayers", "", frame4, layerGroup);
    auto* l4 = new QVBoxLayout(frame4);
    l4->addWidget(optAutoLayers_);
    l4->addWidget(optManLayers_);

    auto* frame3 = new QGroupBox("Output File ", this);
    frame3->setObjectName("Frame3");
    auto* fileGroup = new QButtonGroup(this);
    optFileDefault_ = Option("OptFileDefault", "", frame3, fileGroup);
    optFileSelect_ = Option("OptFileSelect", "", frame3, fileGroup);
    auto* l3 = new QVBoxLayout(frame3);
    l3->addWidget(optFileDefault_);
    l3->addWidget(optFileSelect_);

    // An empty load leaves the run as it always was.
    designLoad_ = new DesignLoadGroup(pipeline_.methods(), this);

    // Commands.
    auto* exitButton = new QPushButton("Exit", this);
    exitButton->setObjectName("cmdExit");
    auto* dataButton = new QPushButton("Other Data", this);
    dataButton->setObjectName("CmdData");
    auto* backButton = new QPushButton("Back", this);
    backButton->setObjectName("CmdBack");
    // Starts as "Analysis", the caption that automatic layers give.
    cmdDesign_ = new QPushButton(kAnalysis, this);
    cmdDesign_->setObjectName("CmdDesign");
    auto* commands = new QHBoxLayout;
    commands->addWidget(exitButton);
    commands->addWidget(dataButton);
    commands->addStretch(1);
    commands->addWidget(backButton);
    commands->addWidget(cmdDesign_);

    // The pile and the analysis range on the left, what to compute on the
    // right; the form keeps a readable width on wide screens.
    for (QLineEdit* box : {txtTop_, txtTip_})
        box->setMaximumWidth(110);
    for (QComboBox* list : {combShape_, combType_, combSection_})
        list->setMinimumWidth(180);
    l5->setColumnStretch(3, 1);
    l6->setColumnStretch(3, 1);
    l2->setColumnStretch(3, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(frame2);
    left->addWidget(frame5);
    left->addWidget(frame6);
    left->addWidget(frame3);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(frame1);
    right->addWidget(frame4);
    right->addWidget(designLoad_);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addStretch(1);
    columns->addLayout(left, 3);
    columns->addSpacing(16);
    columns->addLayout(right, 2);
    columns->addStretch(1);
    auto* form = new QWidget(this);
    form->setMaximumWidth(1100);
    auto* formLayout = new QVBoxLayout(form);
    formLayout->addLayout(columns, 1);
    formLayout->addSpacing(12);
    formLayout->addLayout(commands);
    auto* layout = new QHBoxLayout(this);
    layout->addStretch(1);
    // The form is capped at 1100 pixels and centred between two stretches on a wide window.
    layout->addWidget(form, 8);
    layout->addStretch(1);

    // Load, in the screen's order.
    SizeToScreen(this, 0.8, 0.9);
    combType_->addItem("Driven Concrete Pile");
    combType_->setCurrentIndex(0);
    combType_->setEnabled(false);
    combShape_->setEnabled(true);
    combShape_->addItem("Square");
    combShape_->addItem("Round");
    combShape_->setCurrentIndex(0);
    // Called directly because activated fires only on a user's choice; this puts the project's
    // shape and the size list in line with the first entry, Square.
    OnShape(0);
    combSection_->setEnabled(true);
    FillSizes(0);
    // The project's side of the load: pile type, shape, size, depths, output file.
    pipeline_.LoadDesignScreen(0, kDefaultOutputFileName);
    // No design basis is kept on the project until Analysis accepts a load.
    KeepDesignBasis(p_, std::nullopt);
    lblTop_->setText(QString::fromStdString(GeneralForm(ConeTop()) + " (ft) "));
    lblMax_->setText(QString::fromStdString(GeneralForm(ConeMax()) + " (ft)"));
    optAutoLayers_->setText("Automatic Layer Selection");
    optManLayers_->setText("Manual Layer Selection");
    optFileDefault_->setText("Use Default File Name [output.dat] for Output ");
    optFileSelect_->setText("Select a file Name for output ");
    // setChecked emits no clicked, so these defaults do not write depths or the file name; the
    // project keeps what the load put there.
    optTopDefault_->setChecked(true);
    optMaxDepth_->setChecked(true);
    optAutoLayers_->setChecked(true);
    optFileDefault_->setChecked(true);
    txtTop_->setEnabled(false);
    txtTip_->setEnabled(false);

    // Events.
    connect(combShape_, &QComboBox::activated, this, &FrmPileDesign::OnShape);
    // The default top writes the cone top to the project. clear emits textChanged, so OnTopText
    // also runs, with empty text.
    connect(optTopDefault_, &QRadioButton::clicked, this, [this] {
        p_.PileTopDepth = ConeTop();
        txtTop_->clear();
        txtTop_->setEnabled(false);
    });
    // Selecting a typed top only opens the box; the project depth changes as text is typed in it.
    connect(optTopSelect_, &QRadioButton::clicked, this, [this] {
        txtTop_->setEnabled(true);
        txtTop_->setFocus();
    });
    connect(optMaxDepth_, &QRadioButton::clicked, this, [this] {
        p_.PileTipDepth = ConeMax();
        txtTip_->clear();
        txtTip_->setEnabled(false);
    });
    connect(optDepth_, &QRadioButton::clicked, this, [this] {
        txtTip_->setEnabled(true);
        txtTip_->setFocus();
    });
    // textChanged also fires on setText, so ShowCase filling these boxes updates the project
    // depths as well.
    connect(txtTop_, &QLineEdit::textChanged, this, &FrmPileDesign::OnTopText);
    connect(txtTip_, &QLineEdit::textChanged, this, &FrmPileDesign::OnTipText);
    // "Select Layers" is the caption EnterSoilLayers compares against; a completed layer screen
    // turns it back to "Analysis".
    connect(optAutoLayers_, &QRadioButton::clicked, this, [this] { cmdDesign_->setText(kAnalysis); });
    connect(optManLayers_, &QRadioButton::clicked, this, [this] { cmdDesign_->setText(kSelectLayers); });
    connect(optFileDefault_, &QRadioButton::clicked, this, [this] {
        p_.OutputFileName = kDefaultOutputFileName;
        // The file number is taken after the name is set, from the project as it then stands.
        p_.OutputFileNum = NextFreeFileNumber(p_);
    });
    connect(optFileSelect_, &QRadioButton::clicked, this, &FrmPileDesign::OnFileSelect);
    connect(backButton, &QPushButton::clicked, this, &FrmPileDesign::backRequested);
    connect(dataButton, &QPushButton::clicked, this, &FrmPileDesign::otherDataRequested);
    connect(exitButton, &QPushButton::clicked, this, &FrmPileDesign::exitRequested);
    connect(cmdDesign_, &QPushButton::clicked, this, &FrmPileDesign::Analysis);
    ClickFocusedButtonOnEnter(this);
}

// Signals are blocked while the list is rebuilt. A blank first entry and an empty edit text leave
// no size chosen until the user picks or types one.
void FrmPileDesign::FillSizes(int shape)
{
    const QSignalBlocker block(combSection_);
    combSection_->clear();
    combSection_->addItem(QString());
    combSection_->addItems(PileSizeItems(shape));
    combSection_->setCurrentIndex(0);
    combSection_->setEditText(QString());
}

// Index 0 is Square and 1 Round, the order the constructor adds them in; the index is stored as
// the project's PileShape.
void FrmPileDesign::OnShape(int index)
{
    FillSizes(index);
    p_.PileShape = static_cast<Integer>(index);
}

// Qt's own toggle is overwritten: each box is redrawn from methodValue_ with its signals blocked,
// so it shows what ClickMethodBox decided. The loop stops at the shorter of the two vectors.
void FrmPileDesign::OnMethodClicked(int k)
{
    // Values as the boxes hold them: 0, 1, or 2 for checked and greyed; an
    // average greys the methods it is made of.
    ClickMethodBox(methods_, methodValue_, k);
    for (std::size_t i = 0; i < chkMethod_.size() && i < methodValue_.size(); ++i) {
        const QSignalBlocker block(chkMethod_[i]);
        chkMethod_[i]->setCheckState(methodValue_[i] == 0   ? Qt::Unchecked
                                     : methodValue_[i] == 1 ? Qt::Checked
                                                            : Qt::PartiallyChecked);
    }
}

// When the filter changes the text, setText re-enters this slot with the kept text, which then
// matches and is stored; returning here stores the depth only once.
void FrmPileDesign::OnTopText(const QString& text)
{
    const std::string kept = KeepTypedNumber(text.toStdString());
    if (kept != text.toStdString()) {
        txtTop_->setText(QString::fromStdString(kept));
        return;
    }
    // ConeTop is passed as the fallback value for the depth box.
    p_.PileTopDepth = DepthBoxValue(kept, ConeTop());
}

void FrmPileDesign::OnTipText(const QString& text)
{
    const std::string kept = KeepTypedNumber(text.toStdString());
    if (kept != text.toStdString()) {
        txtTip_->setText(QString::fromStdString(kept));
        return;
    }
    p_.PileTipDepth = DepthBoxValue(kept, ConeMax());
}

void FrmPileDesign::OnFileSelect()
{
    SaveFileRequest request;
    request.title = "Export File";
    request.filters = QStringList{"All Files (*.*)"};
    // The save dialog asks before overwriting an existing file.
    request.confirmOverwrite = true;
    if (const auto name = dialogs_.SaveFile(this, request))
        chosenFile_ = *name;
    // A cancelled dialog keeps the name last chosen here (none at first).
    p_.OutputFileName = chosenFile_.toStdString();
    p_.OutputFileNum = NextFreeFileNumber(p_);
}

// Gathers the pile boxes, lets the pipeline check them, then checks the design load; only when
// both pass is the basis kept and the run started.
void FrmPileDesign::Analysis()
{
    AnalysisInputs in;
    in.sizeText = combSection_->currentText().toStdString();
    in.topSelect = optTopSelect_->isChecked();
    in.topText = txtTop_->text().toStdString();
    in.tipSelect = optDepth_->isChecked();
    in.tipText = txtTip_->text().toStdString();
    const AnalysisCheck check = pipeline_.Check(in);
    if (!check.ok) {
        ShowMessage(dialogs_, this, check.message);
        // Maps the check's box to its widget; any other value gives no widget, and then no focus
        // is moved.
        auto box = [this](DesignBox b) -> QWidget* {
            switch (b) {
            case DesignBox::Size:
                return combSection_;
            case DesignBox::Top:
                return txtTop_;
            case DesignBox::Tip:
                return txtTip_;
            default:
                return nullptr;
            }
        };
        // The box cleared and the box focused come separately from the check and need not be the
        // same box.
        if (check.clear == DesignBox::Top)
            txtTop_->clear();
        else if (check.clear == DesignBox::Tip)
            txtTip_->clear();
        else if (check.clear == DesignBox::Size)
            combSection_->setEditText(QString());
        if (QWidget* focus = box(check.focus))
            focus->setFocus();
        return;
    }
    // The load is checked only once the pile is accepted, as its boxes come last.
    const DesignLoadCheck load =
        CheckDesignLoad(designLoad_->Texts(), DesignMethodIdsOf(pipeline_.methods()));
    if (!load.ok) {
        ShowMessage(dialogs_, this, load.message);
        if (QWidget* focus = designLoad_->Box(load.focus, load.factorIndex))
            focus->setFocus();
        return;
    }
    // The accepted basis is kept on the project before the run, so the results screen can read it
    // back with KeptDesignBasis.
    KeepDesignBasis(p_, load.basis);
    StartDesignRun(load.basis);
}

// Only the design itself runs under the busy cursor. Any std::exception becomes a Failed outcome
// carrying the analysis error message. A completed outcome is shown, and the case and outcome are
// recorded on the document whether or not the run completed.
CaseOutcome FrmPileDesign::DesignAndShow(const DesignCase& c, const DesignWrites& writes)
{
    CaseOutcome outcome;
    {
        const BusyCursor busy;
        try {
            outcome = Design(c, writes, methods_);
        } catch (const std::exception&) {
            outcome.run.outcome = DesignOutcome::Failed;
            outcome.run.message = CriticalMessage(kMsgAnalysisError);
        }
    }
    if (outcome.Completed())
        ShowOutcome(p_, *outcome.project, methods_);
    if (document_ != nullptr) {
        document_->designCase = c;
        document_->outcome = outcome;
    }
    return outcome;
}

// Replays a kept case. Any shape other than 1 maps to Square. setCurrentIndex emits no activated,
// so OnShape is called directly; that refills the size list before the case's size text is put
// into the edit box.
void FrmPileDesign::ShowCase(const DesignCase& c, const std::vector<int>& methodBoxes)
{
    const int shape = c.pileShape == 1 ? 1 : 0;
    combShape_->setCurrentIndex(shape);
    OnShape(shape);
    combSection_->setEditText(QString::fromStdString(c.pileSizeText));
    // A typed top or tip is filled only when the case has one; otherwise the range options stay as
    // they are.
    if (c.analysisTop) {
        optTopSelect_->setChecked(true);
        txtTop_->setEnabled(true);
        txtTop_->setText(QString::fromStdString(ShortestForm(*c.analysisTop)));
    }
    if (c.analysisTip) {
        optDepth_->setChecked(true);
        txtTip_->setEnabled(true);
        txtTip_->setText(QString::fromStdString(ShortestForm(*c.analysisTip)));
    }
    // Layers entered before need entering again only if the user asks: the
    // button reads as it does after the layer screen was completed.
    (c.manualLayers.empty() ? optAutoLayers_ : optManLayers_)->setChecked(true);
    // Index 1 is qt, the order the constructor adds the two items in.
    combConeResistance_->setCurrentIndex(c.resistance == ConeResistanceUsed::Qt ? 1 : 0);
    cmdDesign_->setText(kAnalysis);
    // The kept values replace the current ones only when their count matches the method table;
    // otherwise the boxes stay as they are.
    if (methodBoxes.size() == methodValue_.size()) {
        methodValue_ = methodBoxes;
        for (std::size_t i = 0; i < chkMethod_.size(); ++i) {
            const QSignalBlocker block(chkMethod_[i]);
            chkMethod_[i]->setCheckState(methodValue_[i] == 0   ? Qt::Unchecked
                                         : methodValue_[i] == 1 ? Qt::Checked
                                                                : Qt::PartiallyChecked);
        }
    }
    designLoad_->SetTexts(TextsOfBasis(c.designLoad, DesignMethodIdsOf(pipeline_.methods())));
    // The case's design load is kept on the project, as Analysis keeps an accepted one.
    KeepDesignBasis(p_, c.designLoad);
}

bool FrmPileDesign::DesignKeptCase(const DesignCase& c)
{
    // An empty file name with false asks the run for no output file.
    const CaseOutcome outcome = DesignAndShow(c, DesignWrites{std::string(), false});
    if (!outcome.Completed()) {
        ShowMessage(dialogs_, this,
                    outcome.run.message ? *outcome.run.message : CriticalMessage(kMsgAnalysisError));
        return false;
    }
    // resultsRequested is emitted only after a completed run.
    emit resultsRequested();
    return true;
}

void FrmPileDesign::StartDesignRun(const std::optional<DesignBasis>& basis)
{
    // The questions come before the run, which asks nothing: the layers, as the
    // layer screen leaves them, and the tip option when the tip lies within
    // four diameters of the last step.
    PileDesignQuestions questions(*this);
    const bool manual = optManLayers_->isChecked();
    // The flag is set to True before manual mode is checked, for both layer modes.
    p_.AutoLayers = True;
    // A manual run whose layer screen is not completed stops here with nothing designed and no
    // message.
    if (manual && !questions.EnterSoilLayers(p_))
        return;
    if (!CanRunDesign(p_)) {
        ShowMessage(dialogs_, this, CriticalMessage(kMsgAnalysisError));
        return;
    }
    DesignCase c;
    ComputePileGeometry(p_);
    // The tip question is decided after the geometry is computed on the project.
    if (TipOptionsNeeded(p_)) {
        questions.ChooseTipOption(p_);
        // The back choice stops the run without a message.
        if (p_.TipOption == kTipOptionBack)
            return;
        // Only option 2 carries TipOption3Value; any other option carries 0.
        c.tipOption = TipOptionChoice{p_.TipOption, p_.TipOption == 2 ? p_.TipOption3Value : 0.0F};
    }

    // The case the screens' inputs make.
    c.sounding = document_ != nullptr && document_->sounding ? *document_->sounding : SoundingHeld(p_);
    // Millivolt readings are copied only for a millivolt sounding and only when a document is set.
    if (c.sounding.unitSystem == kUnitsMillivolts && document_ != nullptr)
        c.millivolts = document_->millivolts;
    c.information = InformationHeld(p_);
    c.pileShape = p_.PileShape;
    c.pileSizeText = p_.PileSizeText;
    c.pileSize = p_.PileSize;
    // A typed top also cuts the readings above it; the default range does neither.
    if (optTopSelect_->isChecked())
        c.analysisTop = ToSingle(txtTop_->text().toStdString());
    if (optDepth_->isChecked())
        c.analysisTip = p_.PileTipDepth;
    if (manual)
        for (int k = 1; k <= p_.NumLayers; ++k)
            c.manualLayers.push_back(LayerBounds{p_.LayerTop[k], p_.LayerBottom[k]});
    c.schmertmannBox = BoxParameter(methods_, methodValue_, kSchmertmannBoxParameter);
    c.designLoad = basis;
    c.resistance = combConeResistance_->currentIndex() == 1 ? ConeResistanceUsed::Qt : ConeResistanceUsed::Qc;
    if (cptuInputs_ != nullptr)
        c.cptu = *cptuInputs_;

    // A run from the screen writes the project's output file, unlike DesignKeptCase.
    const CaseOutcome outcome = DesignAndShow(c, DesignWrites{p_.OutputFileName});
    const DesignRunResult& result = outcome.run;
    switch (result.outcome) {
    case DesignOutcome::Completed:
        emit resultsRequested();
        // Where the data went, over the results.
        if (result.message)
            ShowMessage(dialogs_, nullptr, *result.message);
        break;
    case DesignOutcome::OutputRefused:
    case DesignOutcome::Failed:
        ShowMessage(dialogs_, this, result.message ? *result.message : CriticalMessage(kMsgAnalysisError));
        break;
    // A run stopped at a question needs no message.
    case DesignOutcome::StoppedAtLayers:
    case DesignOutcome::StoppedAtTipOptions:
        break;
    }
}

} // namespace quarvex
