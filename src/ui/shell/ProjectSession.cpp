#include "ui/shell/ProjectSession.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QWidget>

#include <algorithm>

namespace quarvex {

namespace {

const char* const kBaseTitle = "quarvexBaseTitle";
const char* const kRecentKey = "RecentProjects";
const char* const kFolderKey = "LastFolder";

QString GeometryKey(const QWidget* screen)
{
    return QStringLiteral("Geometry/") + screen->objectName();
}

QMenuBar* MenuBarOf(QWidget* screen)
{
    if (auto* window = qobject_cast<QMainWindow*>(screen))
        return window->menuBar();
    // A plain window takes its bar at the top of its layout.
    auto* bar = new QMenuBar(screen);
    if (QLayout* layout = screen->layout())
        layout->setMenuBar(bar);
    return bar;
}

} // namespace

ProjectSession::ProjectSession(QObject* parent) : QObject(parent) {}

ProjectSession::~ProjectSession() = default;

void ProjectSession::UseSettings(std::unique_ptr<QSettings> settings)
{
    settings_ = std::move(settings);
    recent_.clear();
    if (settings_ == nullptr)
        return;
    for (const QString& path : settings_->value(kRecentKey).toStringList())
        if (!path.isEmpty() && !recent_.contains(path) && recent_.size() < kRecentProjects)
            recent_.push_back(path);
    lastFolder_ = settings_->value(kFolderKey).toString();
}

void ProjectSession::SetPath(const QString& path)
{
    path_ = path;
    UpdateTitles();
}

QString ProjectSession::DisplayName() const
{
    return path_.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path_).fileName();
}

void ProjectSession::SetModified(bool modified)
{
    if (modified_ == modified)
        return;
    modified_ = modified;
    UpdateTitles();
}

void ProjectSession::AddRecent(const QString& path)
{
    const QString full = QFileInfo(path).absoluteFilePath();
    recent_.removeAll(full);
    recent_.prepend(full);
    while (recent_.size() > kRecentProjects)
        recent_.removeLast();
    WriteRecent();
}

void ProjectSession::RemoveRecent(const QString& path)
{
    recent_.removeAll(QFileInfo(path).absoluteFilePath());
    WriteRecent();
}

void ProjectSession::WriteRecent()
{
    if (settings_ != nullptr) {
        settings_->setValue(kRecentKey, recent_);
        settings_->sync();
    }
}

QString ProjectSession::LastFolder() const
{
    return lastFolder_;
}

void ProjectSession::SetLastFolder(const QString& folder)
{
    lastFolder_ = folder;
    if (settings_ != nullptr)
        settings_->setValue(kFolderKey, folder);
}

void ProjectSession::Decorate(QWidget* screen)
{
    screen->setProperty(kBaseTitle, screen->windowTitle());
    if (settings_ != nullptr) {
        const QByteArray geometry = settings_->value(GeometryKey(screen)).toByteArray();
        if (!geometry.isEmpty())
            screen->restoreGeometry(geometry);
    }

    QMenu* file = MenuBarOf(screen)->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("MenuFile"));
    struct Item {
        const char* name;
        const char* caption;
        QKeySequence keys;
        void (ProjectSession::*signal)();
    };
    const Item items[] = {
        {"ProjectNew", "&New Project", QKeySequence(QStringLiteral("Ctrl+N")), &ProjectSession::newRequested},
        {"ProjectOpen", "&Open Project...", QKeySequence(QStringLiteral("Ctrl+O")),
         &ProjectSession::openRequested},
        {"ProjectSave", "&Save Project", QKeySequence(QStringLiteral("Ctrl+S")),
         &ProjectSession::saveRequested},
        {"ProjectSaveAs", "Save Project &As...", QKeySequence(QStringLiteral("Ctrl+Shift+S")),
         &ProjectSession::saveAsRequested},
    };
    for (const Item& item : items) {
        QAction* action = file->addAction(QString::fromLatin1(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(item.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // The window holds the action too, so that its shortcut works with the
        // menu closed.
        screen->addAction(action);
        connect(action, &QAction::triggered, this, item.signal);
    }
    QMenu* recent = file->addMenu(QStringLiteral("&Recent Projects"));
    recent->setObjectName(QStringLiteral("RecentProjects"));
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { FillRecentMenu(recent); });
    FillRecentMenu(recent);

    screens_.emplace_back(screen);
    UpdateTitles();
}

void ProjectSession::FillRecentMenu(QMenu* menu)
{
    menu->clear();
    for (int k = 0; k < recent_.size(); ++k) {
        const QString path = recent_.at(k);
        QAction* action =
            menu->addAction(QStringLiteral("&%1 %2").arg(k + 1).arg(QDir::toNativeSeparators(path)));
        action->setObjectName(QStringLiteral("RecentProject%1").arg(k + 1));
        action->setData(path);
        connect(action, &QAction::triggered, this, [this, path] { emit openRecentRequested(path); });
    }
    menu->setEnabled(!recent_.isEmpty());
}

void ProjectSession::KeepGeometry(QWidget* screen)
{
    // Only the main screens, which Decorate marked, come back where they were.
    if (settings_ != nullptr && screen != nullptr && screen->property(kBaseTitle).isValid())
        settings_->setValue(GeometryKey(screen), screen->saveGeometry());
}

void ProjectSession::UpdateTitles()
{
    std::erase_if(screens_, [](const QPointer<QWidget>& s) { return s.isNull(); });
    const bool named = !path_.isEmpty() || modified_;
    for (const QPointer<QWidget>& screen : screens_) {
        const QString base = screen->property(kBaseTitle).toString();
        // The placeholder is where Qt draws the unsaved mark.
        screen->setWindowTitle(named ? base + QStringLiteral(" - ") + DisplayName() + QStringLiteral("[*]")
                                     : base);
        screen->setWindowModified(modified_);
    }
}

} // namespace quarvex
