/*
 * Builds a modal dialog that asks what a calculation report says and how it is laid out: the
 * engineer, checker, notes, table interval and page size. The fields start from the options last
 * chosen and from the page size given. Chosen reads the fields back into a ReportOptions. Ask
 * builds the dialog, hands it to the optional onShown hook, runs it modally, and returns the
 * choice only when it is accepted.
 */
#include "ui/design/FrmReport.h"

#include "ui/shell/ModalLoop.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace quarvex {

FrmReport::FrmReport(Integer units, report::PageSize page, const report::ReportOptions& last, QWidget* parent)
    : QDialog(parent), intervals_(report::IntervalChoices(units))
{
    setObjectName("FrmReport");
    setWindowTitle("Calculation Report");
    auto* form = new QFormLayout;
    engineer_ = new QLineEdit(QString::fromStdString(last.engineer), this);
    engineer_->setObjectName("TxtEngineer");
    form->addRow("Engineer:", engineer_);
    checker_ = new QLineEdit(QString::fromStdString(last.checker), this);
    checker_->setObjectName("TxtChecker");
    form->addRow("Checker:", checker_);
    notes_ = new QPlainTextEdit(QString::fromStdString(last.notes), this);
    notes_->setObjectName("TxtNotes");
    notes_->setTabChangesFocus(true);
    form->addRow("Notes:", notes_);
    interval_ = new QComboBox(this);
    interval_->setObjectName("CombInterval");
    // Items are added in intervals_ order, so combo index k stands for intervals_[k], which Chosen
    // relies on; if several intervals match the last one, the later one wins.
    for (const report::IntervalChoice& c : intervals_)
        interval_->addItem(QString::fromStdString(c.caption));
    // An interval chosen before stays chosen; otherwise the data's own unit.
    for (std::size_t k = 0; k < intervals_.size(); ++k)
        if (last.intervalFt > 0 && std::abs(intervals_[k].feet - last.intervalFt) < 1e-9)
            interval_->setCurrentIndex(static_cast<int>(k));
    form->addRow("Table interval:", interval_);
    page_ = new QComboBox(this);
    page_->setObjectName("CombPage");
    page_->addItems({"A4", "Letter"});
    // Index 1 means Letter and anything else means A4, the same mapping Chosen reads back.
    page_->setCurrentIndex(page == report::PageSize::Letter ? 1 : 0);
    form->addRow("Page size:", page_);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("CmdOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("CmdCancel");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

report::ReportOptions FrmReport::Chosen() const
{
    report::ReportOptions o;
    o.engineer = engineer_->text().toStdString();
    o.checker = checker_->text().toStdString();
    o.notes = notes_->toPlainText().toStdString();
    const int k = interval_->currentIndex();
    // With no intervals the index is -1 and the result is 0 feet, which the constructor's
    // `intervalFt > 0` test then treats as no earlier choice.
    o.intervalFt =
        k >= 0 && k < static_cast<int>(intervals_.size()) ? intervals_[static_cast<std::size_t>(k)].feet : 0;
    o.page = page_->currentIndex() == 1 ? report::PageSize::Letter : report::PageSize::A4;
    return o;
}

std::optional<report::ReportOptions> FrmReport::Ask(Integer units, report::PageSize page,
                                                    const report::ReportOptions& last, QWidget* parent,
                                                    const std::function<void(QDialog&)>& onShown)
{
    FrmReport dialog(units, page, last, parent);
    // The hook sees the built dialog before exec blocks, so it can inspect or drive it.
    if (onShown)
        onShown(dialog);
    const ModalLoop loop;
    // Cancel or closing the window gives nullopt; the fields are read before the dialog on the
    // stack is destroyed.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Chosen();
}

} // namespace quarvex
