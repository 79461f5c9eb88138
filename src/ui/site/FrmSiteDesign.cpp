/*
 * Collects the pile design inputs of a site in a dialog. The constructor fills every box from a
 * batch::SiteDesignInputs, Inputs() reads the boxes back into a new one, and accept() passes that
 * to batch::SiteRunOptions, closing only when it succeeds. The stiff-structure flag has no box: it
 * is held in stiff_ and copied back by Inputs() unchanged, so a round trip through the dialog
 * never alters it. Errors are shown through the Dialogs reference, with the command's option names
 * swapped for the boxes' names.
 */
#include "ui/site/FrmSiteDesign.h"

#include "batch/BatchOptions.h"
#include "ui/design/DesignLoadGroup.h"
#include "ui/design/DesignScreenParts.h"
#include "ui/shell/ScreenHelpers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quarvex {

FrmSiteDesign::FrmSiteDesign(const batch::SiteDesignInputs& inputs, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), stiff_(inputs.stiffStructure)
{
    setObjectName(QStringLiteral("FrmSiteDesign"));
    setWindowTitle(QStringLiteral("Site Pile Design"));

    auto* pile = new QGroupBox(QStringLiteral("Select Pile Properties"), this);
    pile->setObjectName(QStringLiteral("Frame2"));
    auto* pileForm = new QFormLayout(pile);
    combShape_ = new QComboBox(pile);
    combShape_->setObjectName(QStringLiteral("CombShape"));
    combShape_->addItems({QStringLiteral("Square"), QStringLiteral("Round")});
    combSection_ = new QComboBox(pile);
    combSection_->setObjectName(QStringLiteral("CombSection"));
    // Editable with NoInsert, so a typed size stays in the edit text only and is never added to
    // the list, and currentText() returns what was typed.
    combSection_->setEditable(true);
    combSection_->setInsertPolicy(QComboBox::NoInsert);
    NoInlineCompletion(combSection_);
    // Rebuilding the list would clear the edit text, so the lambda saves the typed text first and
    // restores it after adding the blank first item and the sizes of the new shape. Connected to
    // currentIndexChanged, it receives the new index (0 Square, 1 Round) as the shape.
    const auto fillSizes = [this](int shape) {
        const QString typed = combSection_->currentText();
        combSection_->clear();
        combSection_->addItem(QString());
        combSection_->addItems(PileSizeItems(shape));
        combSection_->setEditText(typed);
    };
    fillSizes(inputs.shape);
    // Any shape code other than 1 shows as Square. The signal is connected only after the index
    // and the size text are set, so setting them here does not run fillSizes again.
    combShape_->setCurrentIndex(inputs.shape == 1 ? 1 : 0);
    combSection_->setEditText(QString::fromStdString(inputs.size));
    connect(combShape_, &QComboBox::currentIndexChanged, this, fillSizes);
    pileForm->addRow(QStringLiteral("Enter Shape"), combShape_);
    pileForm->addRow(QStringLiteral("Enter Pile diameter  (inch)"), combSection_);

    auto* range = new QGroupBox(QStringLiteral("Analysis range (blank: each sounding's own)"), this);
    range->setObjectName(QStringLiteral("Frame5"));
    auto* rangeForm = new QFormLayout(range);
    txtTop_ = new QLineEdit(QString::fromStdString(inputs.top), range);
    txtTop_->setObjectName(QStringLiteral("TxtTopElev"));
    txtTop_->setPlaceholderText(QStringLiteral("top depth of each sounding"));
    txtTip_ = new QLineEdit(QString::fromStdString(inputs.tip), range);
    txtTip_->setObjectName(QStringLiteral("TxtTipElev"));
    txtTip_->setPlaceholderText(QStringLiteral("max. depth of each sounding"));
    rangeForm->addRow(QStringLiteral("Pile analysis starts at depth (ft)"), txtTop_);
    rangeForm->addRow(QStringLiteral("Pile analysis till a tip depth (ft)"), txtTip_);

    auto* tip = new QGroupBox(QStringLiteral("Tip resistance below the last reading"), this);
    tip->setObjectName(QStringLiteral("Frame1"));
    auto* tipLayout = new QVBoxLayout(tip);
    const char* captions[] = {"Mean of the last four diameters", "The last reading", "This value (tsf):"};
    for (int i = 0; i < 3; ++i) {
        tipOption_[i] = new QRadioButton(QString::fromLatin1(captions[i]), tip);
        tipOption_[i]->setObjectName(QStringLiteral("Tip_Option(%1)").arg(i));
        tipLayout->addWidget(tipOption_[i]);
    }
    // tipOption counts from 1. Clamping maps a stored 0 to the first button and 5 to the third, so
    // one button is always checked. The three buttons share the group box as parent and are
    // exclusive, as Qt radio buttons are by default.
    tipOption_[std::clamp(inputs.tipOption, 1, 3) - 1]->setChecked(true);
    txtTipEntry_ = new QLineEdit(QString::fromStdString(inputs.tipValue), tip);
    txtTipEntry_->setObjectName(QStringLiteral("TxtTipEntry"));
    tipLayout->addWidget(txtTipEntry_);

    designLoad_ = new DesignLoadGroup(DefaultMethods(), this);
    // The group's texts are set only when the inputs carry a design load.
    if (inputs.designLoad)
        designLoad_->SetTexts(*inputs.designLoad);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("CmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &FrmSiteDesign::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FrmSiteDesign::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(pile);
    left->addWidget(range);
    left->addWidget(tip);
    left->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    // Stretch factor 1 gives the design load group whatever width the left column does not need.
    columns->addWidget(designLoad_, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(columns);
    outer->addWidget(buttons);
    combSection_->setFocus();
}

batch::SiteDesignInputs FrmSiteDesign::Inputs() const
{
    batch::SiteDesignInputs in;
    // Maps the index back to the 0 or 1 shape code, the inverse of the constructor's mapping.
    in.shape = combShape_->currentIndex() == 1 ? 1 : 0;
    in.size = combSection_->currentText().trimmed().toStdString();
    in.top = txtTop_->text().trimmed().toStdString();
    in.tip = txtTip_->text().trimmed().toStdString();
    // The buttons are exclusive and one is checked from construction, so this sets the 1-based
    // option of the checked button.
    for (int i = 0; i < 3; ++i)
        if (tipOption_[i]->isChecked())
            in.tipOption = i + 1;
    in.tipValue = txtTipEntry_->text().trimmed().toStdString();
    // An empty load text means no design load, so the optional stays empty instead of holding
    // blank texts.
    if (!designLoad_->Texts().load.empty())
        in.designLoad = designLoad_->Texts();
    in.stiffStructure = stiff_;
    return in;
}

void FrmSiteDesign::accept()
{
    std::string error;
    if (!batch::SiteRunOptions(Inputs(), error)) {
        // The run's checks name the command's options; here the boxes' names.
        const std::pair<const char*, const char*> names[] = {
            {"--size", "the pile size"},         {"--top", "the analysis top depth"},
            {"--tip-value", "the tip value"},    {"--tip", "the tip depth"},
            {"--load", "the design load"},       {"--fs", "the safety factors"},
            {"--phi", "the resistance factors"}, {"--gamma", "the load factor"}};
        // Each option is replaced at every place it occurs, and the table's order matters.
        // "--tip-value" comes before "--tip"; otherwise "--tip" would match inside "--tip-value"
        // and leave "the tip depth-value". No replacement text contains an option, so the inner
        // loop ends.
        for (const auto& [option, name] : names)
            for (std::size_t at; (at = error.find(option)) != std::string::npos;)
                error.replace(at, std::string(option).size(), name);
        ShowMessage(dialogs_, this,
                    CriticalMessage("The site cannot be designed with these inputs: " + error));
        return;
    }
    // Only inputs that the site run accepts close the dialog with an Accepted result. On failure
    // the dialog stays open with the boxes as the user left them.
    QDialog::accept();
}

} // namespace quarvex
