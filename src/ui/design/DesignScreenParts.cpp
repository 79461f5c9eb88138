#include "ui/design/DesignScreenParts.h"

#include <QCursor>
#include <QGuiApplication>

namespace quarvex {

QStringList PileSizeItems(int shape)
{
    return shape == 0 ? QStringList{"14", "16", "18", "24", "30", "36"} : QStringList{"36", "54"};
}

MsgAnswer ShowMessage(Dialogs& dialogs, QWidget* parent, const Message& message)
{
    return dialogs.ShowMessage(parent, message);
}

BusyCursor::BusyCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

NormalCursor::NormalCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
}

NormalCursor::~NormalCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace quarvex
