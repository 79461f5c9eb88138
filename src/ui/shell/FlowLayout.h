#pragma once
// Items side by side, wrapping to a new row when the width runs out, as words
// on a page: a panel of labelled boxes then shows every box at the width its
// text needs on a small screen, with more rows instead of cut texts.

#include <QLayout>
#include <QList>

namespace quarvex {

class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent, int horizontalSpacing = 8, int verticalSpacing = 2);
    ~FlowLayout() override;
    FlowLayout(const FlowLayout&) = delete;
    FlowLayout& operator=(const FlowLayout&) = delete;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // The height the items take in `rect`; places them when `place` is set.
    int Arrange(const QRect& rect, bool place) const;

    QList<QLayoutItem*> items_;
    int hSpacing_;
    int vSpacing_;
};

} // namespace quarvex
