#pragma once
// What the desktop remembers about the project being worked on: its file, whether
// it holds changes not yet saved, the recent projects, the last folder used and
// the main screens' geometry. It gives every main screen the same "File" menu
// and keeps their titles naming the project, with the unsaved mark.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QMenu;
class QSettings;
class QWidget;

namespace quarvex {

inline constexpr int kRecentProjects = 8;

class ProjectSession : public QObject {
    Q_OBJECT
public:
    explicit ProjectSession(QObject* parent = nullptr);
    ~ProjectSession() override;

    // Where the recent projects, the last folder and the screens' geometry
    // are kept between runs; without settings they last for this run only.
    void UseSettings(std::unique_ptr<QSettings> settings);

    // The project file of the document; empty for one never saved.
    const QString& Path() const { return path_; }
    void SetPath(const QString& path);
    // The name the titles and the save question use.
    QString DisplayName() const;

    bool Modified() const { return modified_; }
    void SetModified(bool modified);

    // The last kRecentProjects projects opened or saved, newest first.
    QStringList Recent() const { return recent_; }
    void AddRecent(const QString& path);
    void RemoveRecent(const QString& path);

    // Where the project dialogs start.
    QString LastFolder() const;
    void SetLastFolder(const QString& folder);

    // Gives a main screen the "File" menu, names the project in its title
    // (after the screen's own title) and restores the size and place it had
    // when last closed.
    void Decorate(QWidget* screen);
    // Remembers where a main screen is, for its next opening.
    void KeepGeometry(QWidget* screen);

signals:
    void newRequested();
    void openRequested();
    void openRecentRequested(const QString& path);
    void saveRequested();
    void saveAsRequested();

private:
    void UpdateTitles();
    void FillRecentMenu(QMenu* menu);
    void WriteRecent();

    std::unique_ptr<QSettings> settings_;
    QString path_;
    bool modified_ = false;
    QStringList recent_;
    QString lastFolder_;
    std::vector<QPointer<QWidget>> screens_;
};

} // namespace quarvex
