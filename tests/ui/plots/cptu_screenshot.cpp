// Shows the CPTu screen in a real window on a field piezocone sounding (the
// Voorne-Putten CPTU17.8 of tests/data/field, read by its heading row so that
// its u2 column is kept) and saves what the user sees, hovering over the Ic
// graph. Run under a display (for example xvfb-run); the first argument is the
// folder for the picture.

#include "pipeline/CaseRead.h"
#include "ui/FakeDialogs.h"
#include "ui/charts/DepthChart.h"
#include "ui/plots/FrmCptu.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

#include <cstdio>

using namespace quarvex;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(outDir);

    SoundingChoice choice;
    choice.format = "table";
    const CaseSounding read = ReadCaseSounding(
        std::string(QUARVEX_FIELD_DIR) + "/01_nl_voorne-putten_CPTU17-8_m-MPa_spaces.txt", choice);
    if (read.refusal) {
        std::fprintf(stderr, "%s\n", read.refusal->c_str());
        return 1;
    }
    DesignCase c;
    c.sounding = read.sounding;
    c.information = read.information;
    c.information.cptNo = "CPTU17.8";
    c.cptu.waterDepth = 1.0F;

    FakeDialogs dialogs;
    FrmCptu screen(c, dialogs);
    screen.move(0, 0);
    screen.resize(1560, 960);
    screen.show();
    QTest::qWait(800);
    DepthChart* ic = screen.Chart(4);
    QTest::mouseMove(ic, QPoint(ic->width() / 2, ic->height() / 3));
    QTest::qWait(900);
    QApplication::processEvents();
    const QPixmap shot = screen.screen()->grabWindow(
        0, screen.x(), screen.y(), screen.frameGeometry().width(), screen.frameGeometry().height());
    shot.save(outDir + "/cptu_screen.png");
    std::printf("saved cptu_screen.png\n");
    return 0;
}
