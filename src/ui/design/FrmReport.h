#pragma once
// What the calculation report says besides the design: the engineer, the
// checker, notes, the tables' depth interval and the page size. The choices
// offered and their defaults come from the report's own rules; the window
// only shows them.

#include "project/Project.h"
#include "report/ReportContent.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace quarvex {

class FrmReport : public QDialog {
    Q_OBJECT
public:
    // `units`: the unit system the data came in (the default interval); the
    // texts of `last` fill the boxes (what was typed the last time).
    FrmReport(Integer units, report::PageSize page, const report::ReportOptions& last,
              QWidget* parent = nullptr);

    // The choices made, once OK was pressed.
    report::ReportOptions Chosen() const;

    // Shows the dialog modally; nothing when cancelled. `onShown`, when set, is
    // called with the dialog just before it waits.
    static std::optional<report::ReportOptions> Ask(Integer units, report::PageSize page,
                                                    const report::ReportOptions& last, QWidget* parent,
                                                    const std::function<void(QDialog&)>& onShown = {});

private:
    QLineEdit* engineer_ = nullptr;
    QLineEdit* checker_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QComboBox* interval_ = nullptr;
    QComboBox* page_ = nullptr;
    std::vector<report::IntervalChoice> intervals_;
};

} // namespace quarvex
