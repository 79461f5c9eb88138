// A site as the README shows it: the metric field soundings written as GEF
// files a few tens of metres apart on the Dutch grid (so that the plan has
// something to place), one plain file beside them, run with a 14 inch pile and
// a 60 ton load, one sounding left out of the statistics. Saves the window.
// Run under a display (for example xvfb-run): site_screenshot OUT.png

#include "input/formats/Readers.h"
#include "ui/FakeDialogs.h"
#include "ui/site/FrmSite.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cstdio>

using namespace quarvex;

namespace {

// A field sounding in metres as a GEF file placed at (x, y) on the Dutch grid.
bool WriteGef(const QString& plain, int titleLines, const QString& gef, const QString& id, double x, double y,
              double ground)
{
    ReadOptions options;
    options.TitleLines = titleLines;
    options.UnitSystem = kUnitsSI;
    const ReadOutcome read = ReadSoundingFile(plain.toStdString(), "plain", options);
    if (!read.Ok())
        return false;
    const Sounding& s = read.Soundings.front();
    QFile file(gef);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    out << "#GEFID= 1, 1, 0\r\n#PROJECTID= CPT, 2026-117, -\r\n#PROJECTNAME= Harbour Road bridge\r\n"
        << "#TESTID= " << id << "\r\n"
        << "#XYID= 31000, " << QString::number(x, 'f', 2) << ", " << QString::number(y, 'f', 2)
        << ", 0.01, 0.01\r\n"
        << "#ZID= 31000, " << QString::number(ground, 'f', 2) << ", 0.01\r\n"
        << "#COLUMN= 3\r\n#COLUMNINFO= 1, m, penetration length, 1\r\n#COLUMNINFO= 2, MPa, cone resistance, "
           "2\r\n"
        << "#COLUMNINFO= 3, MPa, local friction, 3\r\n#EOH=\r\n";
    for (std::size_t k = 0; k < s.Depth.size(); ++k)
        out << QString::number(s.Depth[k], 'g', 7) << " " << QString::number(s.Tip[k], 'g', 7) << " "
            << QString::number(s.Sleeve[k], 'g', 7) << "\r\n";
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: site_screenshot OUT.png\n");
        return 2;
    }
    QTemporaryDir dir;
    const QDir field(QUARVEX_FIELD_DIR);
    struct Placed {
        const char* file;
        int titleLines;
        const char* id;
        double east, north, ground;
    };
    const Placed placed[] = {
        {"01_nl_voorne-putten_CPTU17-8_m-MPa_spaces.txt", 10, "CPT-01", 0, 0, 1.2},
        {"02_nl_bro_CPT000000063044_m-MPa_comma.txt", 10, "CPT-02", 32, 6, 1.1},
        {"03_nl_bro_CPT000000217393_m-MPa_tab.txt", 10, "CPT-03", 64, -4, 0.9},
        {"06_nl-offshore_borssele_CPT_WFS1_1_m-MPa_spaces.txt", 10, "CPT-04", 18, 28, 1.3},
        {"08_no_tiller-flotten_TILC57_m-MPa_tab.txt", 9, "CPT-05", 50, 31, 1.0},
        {"09_no_oysand_OYSC33_m-MPa_spaces.txt", 9, "CPT-06", 86, 24, 0.8},
        {"10_no_halsen_HALS01_10mm_m-MPa_comma.txt", 9, "CPT-07", 97, 2, 0.7},
    };
    QStringList files;
    for (const Placed& p : placed) {
        const QString gef = dir.filePath(QString::fromLatin1(p.id) + ".gef");
        if (!WriteGef(field.filePath(p.file), p.titleLines, gef, p.id, 155210.4 + p.east, 463880.15 + p.north,
                      p.ground))
            return 1;
        files << gef;
    }
    // One sounding whose file says nothing of where it was made.
    QFile::copy(field.filePath("07_nl-offshore_borssele_BH-WFS1-2A_downhole_m-MPa_comma.txt"),
                dir.filePath("CPT-08 (plain).txt"));
    files << dir.filePath("CPT-08 (plain).txt");

    FakeDialogs dialogs;
    FrmSite site(dialogs, kUnitsSI, 10);
    site.setGeometry(0, 0, 1560, 940);
    site.show();
    site.AddSources(files);
    batch::SiteDesignInputs in;
    in.size = "14";
    DesignLoadTexts load = DefaultDesignLoadTexts(DefaultMethods().size());
    load.load = "60";
    in.designLoad = load;
    site.SetInputs(in);
    site.Run();
    site.WaitForRun();
    auto* table = site.findChild<QTableWidget*>("TblSiteSoundings");
    table->item(site.TableRowOf(3), 0)->setCheckState(Qt::Unchecked);
    table->selectRow(site.TableRowOf(2));
    QTest::qWait(600);
    const QRect frame = site.frameGeometry();
    site.screen()
        ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
        .save(QString::fromLocal8Bit(argv[1]));
    std::printf("saved %s\n", argv[1]);
    return 0;
}
