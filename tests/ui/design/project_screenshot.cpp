// Opens a project file as the desktop does and saves the results screen it
// comes back to (with its File menu open over it, when asked). Run under a
// display (for example xvfb-run): project_screenshot PROJECT.qvx OUT.png [menu]

#include "pipeline/ProjectFile.h"
#include "ui/FakeDialogs.h"
#include "ui/shell/Navigator.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include <cstdio>

using namespace quarvex;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: project_screenshot PROJECT.qvx OUT.png [menu]\n");
        return 2;
    }
    Project p;
    FakeDialogs dialogs;
    Navigator nav(p, dialogs);
    nav.StartWithoutSplash();
    nav.OpenProject(QString::fromLocal8Bit(argv[1]));
    auto* results = qobject_cast<QMainWindow*>(nav.Results());
    if (results == nullptr) {
        std::fprintf(stderr, "the project did not open to its results: %s\n",
                     dialogs.messages.empty() ? "" : dialogs.messages.back().text.c_str());
        return 1;
    }
    results->raise();
    results->activateWindow();
    QTest::qWait(600);
    if (argc > 3) {
        auto* menu = results->findChild<QMenu*>("MenuFile");
        results->menuBar()->setActiveAction(menu->menuAction());
        QTest::qWait(400);
    }
    const QRect frame = results->frameGeometry();
    results->screen()
        ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
        .save(QString::fromLocal8Bit(argv[2]));
    std::printf("saved %s\n", argv[2]);
    nav.ExitNow();
    return 0;
}
