#pragma once
// The pile design inputs of a site, entered once for every sounding: shape and
// size, where the analysis starts and ends, the tip option and the design
// load (the layers are automatic). The boxes are the design screen's, with
// its names; OK checks them as the site run will.

#include "batch/SiteSources.h"
#include "ui/shell/Dialogs.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace quarvex {

class DesignLoadGroup;

class FrmSiteDesign : public QDialog {
    Q_OBJECT
public:
    FrmSiteDesign(const batch::SiteDesignInputs& inputs, Dialogs& dialogs, QWidget* parent = nullptr);

    // The inputs as the boxes hold them.
    batch::SiteDesignInputs Inputs() const;

public slots:
    // OK: closes with the inputs when the run would take them, else says why.
    void accept() override;

private:
    Dialogs& dialogs_;
    bool stiff_ = false;
    QComboBox* combShape_ = nullptr;
    QComboBox* combSection_ = nullptr;
    QLineEdit* txtTop_ = nullptr;
    QLineEdit* txtTip_ = nullptr;
    QRadioButton* tipOption_[3] = {};
    QLineEdit* txtTipEntry_ = nullptr;
    DesignLoadGroup* designLoad_ = nullptr;
};

} // namespace quarvex
