// Grid coordinates to WGS 84 latitude and longitude, the system names files
// use, and latitudes and longitudes written as text.
#include "BatchCommand.h"
#include "TestFiles.h"
#include "input/Coordinates.h"
#include "project/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <numbers>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>

using namespace quarvex;

namespace {

// RD New to WGS 84 by the approximation formulas of Schreutelkamp and Strang van
// Hees ("Benaderingsformules voor de transformatie tussen RD- en
// WGS84-kaartcoordinaten", 2001), good to about a metre over the Netherlands:
// an answer found without PROJ. Their origin is the published WGS 84 position
// of the RD reference point, the tower of the Onze Lieve Vrouwekerk in
// Amersfoort (x 155000, y 463000): 52.15517440 N, 5.38720621 E.
GeoPosition RdApproximation(double x, double y)
{
    struct Term {
        int p, q;
        double c;
    };
    static const Term kNorth[] = {{0, 1, 3235.65389}, {2, 0, -32.58297}, {0, 2, -0.24750}, {2, 1, -0.84978},
                                  {0, 3, -0.06550},   {2, 2, -0.01709},  {1, 0, -0.00738}, {4, 0, 0.00530},
                                  {2, 3, -0.00039},   {4, 1, 0.00033},   {1, 1, -0.00012}};
    static const Term kEast[] = {{1, 0, 5260.52916}, {1, 1, 105.94684}, {1, 2, 2.45656},  {3, 0, -0.81885},
                                 {1, 3, 0.05594},    {3, 1, -0.05607},  {0, 1, 0.01199},  {3, 2, -0.00256},
                                 {1, 4, 0.00128},    {0, 2, 0.00022},   {2, 0, -0.00022}, {5, 0, 0.00026}};
    const double dx = (x - 155000) * 1e-5;
    const double dy = (y - 463000) * 1e-5;
    double north = 0;
    double east = 0;
    for (const Term& t : kNorth)
        north += t.c * std::pow(dx, t.p) * std::pow(dy, t.q);
    for (const Term& t : kEast)
        east += t.c * std::pow(dx, t.p) * std::pow(dy, t.q);
    return {52.15517440 + north / 3600, 5.38720621 + east / 3600};
}

// PROJ without the RDNAPTRANS correction grids, and the formulas, are each
// good to about a metre: 1e-5 degrees is 1.1 m of latitude, 0.7 m of longitude.
constexpr double kMetreOrSo = 1e-5;

} // namespace

TEST(Coordinates, RdNewAcrossTheNetherlands)
{
    // The origin, the harbour sounding of the GEF fixtures, and points near
    // the country's corners (Zeeland, Groningen, Limburg, Noord-Holland).
    const double points[][2] = {{155000, 463000}, {79578.38, 424838.97}, {13000, 380000},
                                {250000, 600000}, {180000, 320000},      {100000, 550000}};
    for (const auto& pt : points) {
        SCOPED_TRACE(::testing::Message() << "x " << pt[0] << ", y " << pt[1]);
        const Wgs84Outcome out = ToWgs84(28992, pt[0], pt[1]);
        ASSERT_TRUE(out.Position) << out.Reason;
        EXPECT_EQ(out.Reason, "");
        const GeoPosition want = RdApproximation(pt[0], pt[1]);
        EXPECT_NEAR(out.Position->Latitude, want.Latitude, kMetreOrSo);
        EXPECT_NEAR(out.Position->Longitude, want.Longitude, kMetreOrSo);
        EXPECT_EQ(out.SystemName, "Amersfoort / RD New (EPSG:28992)");
    }
    // The reference point itself against its published position.
    const Wgs84Outcome origin = ToWgs84(28992, 155000, 463000);
    ASSERT_TRUE(origin.Position);
    EXPECT_NEAR(origin.Position->Latitude, 52.15517440, kMetreOrSo);
    EXPECT_NEAR(origin.Position->Longitude, 5.38720621, kMetreOrSo);
}

TEST(Coordinates, BritishNationalGridAndUtm)
{
    // The worked example of the Ordnance Survey's "A guide to coordinate
    // systems in Great Britain": E 651409.903, N 313177.270 is 52 39 27.2531 N,
    // 1 43 04.5177 E on OSGB36. WGS 84 lies over a hundred metres from OSGB36
    // there; without OSTN15 PROJ shifts by the published Helmert
    // transformation, good to a few metres. So the answer must lie that far
    // from the OSGB36 position, not on it (no datum shift) and not kilometres
    // off (another grid, x and y swapped).
    const Wgs84Outcome bng = ToWgs84(27700, 651409.903, 313177.270);
    ASSERT_TRUE(bng.Position) << bng.Reason;
    EXPECT_EQ(bng.SystemName, "OSGB36 / British National Grid (EPSG:27700)");
    const double osgbLat = 52 + 39 / 60.0 + 27.2531 / 3600;
    const double osgbLon = 1 + 43 / 60.0 + 4.5177 / 3600;
    const double north = (bng.Position->Latitude - osgbLat) * 111200;
    const double east =
        (bng.Position->Longitude - osgbLon) * 111200 * std::cos(osgbLat * std::numbers::pi / 180);
    const double metres = std::hypot(north, east);
    EXPECT_GT(metres, 70);
    EXPECT_LT(metres, 200);

    // A UTM zone's central meridian lies at easting 500000: 3 E for zone 31N,
    // 3 W for zone 30N; northings count from the equator in the north and from
    // 10 000 km south of it in the south. 5780000 m is some 52.17 degrees of
    // meridian (0.9996 of the arc): the latitude is checked roughly, the
    // longitude exactly.
    const struct {
        int epsg;
        double x, y;
        double lat, lon;
    } utm[] = {
        {32631, 500000, 5780000, 52.17, 3.0},
        {32630, 500000, 5780000, 52.17, -3.0},
        {32731, 500000, 10000000 - 5780000, -52.17, 3.0},
        {25831, 500000, 5780000, 52.17, 3.0},
    };
    for (const auto& c : utm) {
        const Wgs84Outcome out = ToWgs84(c.epsg, c.x, c.y);
        ASSERT_TRUE(out.Position) << c.epsg << ": " << out.Reason;
        EXPECT_NEAR(out.Position->Latitude, c.lat, 0.01) << c.epsg;
        EXPECT_NEAR(out.Position->Longitude, c.lon, 1e-9) << c.epsg;
    }

    // WGS 84 itself: x is the longitude, y the latitude, unchanged.
    const Wgs84Outcome same = ToWgs84(4326, 5.38720621, 52.15517440);
    ASSERT_TRUE(same.Position) << same.Reason;
    EXPECT_DOUBLE_EQ(same.Position->Latitude, 52.15517440);
    EXPECT_DOUBLE_EQ(same.Position->Longitude, 5.38720621);
}

// Whatever comes in, a reason and no position, never a crash or a made-up place.
TEST(Coordinates, NoPositionFromBadNumbersOrSystems)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        int epsg;
        double x, y;
    } cases[] = {
        {"not a number", 28992, nan, 463000},
        {"infinite", 28992, 155000, -inf},
        {"beyond a Single", 28992, 1e39, 463000},
        {"largest double", 27700, std::numeric_limits<double>::max(), 0},
        {"RD with x and y swapped", 28992, 424838.97, 79578.38},
        {"far beyond the grid", 28992, 9e7, 463000},
        {"longitude beyond 180", 4326, 200, 52},
        {"latitude beyond 90", 4326, 5, 95},
        {"code PROJ does not know", 999999, 155000, 463000},
        {"code 0", 0, 155000, 463000},
        {"negative code", -28992, 155000, 463000},
        {"a height system, not a grid", 5709, 155000, 463000},
    };
    for (const auto& c : cases) {
        const Wgs84Outcome out = ToWgs84(c.epsg, c.x, c.y);
        EXPECT_FALSE(out.Position) << c.what << ": " << out.Position->Latitude << ", "
                                   << out.Position->Longitude;
        EXPECT_NE(out.Reason, "") << c.what;
        EXPECT_NE(out.SystemName, "") << c.what;
    }
    EXPECT_NE(ToWgs84(28992, 424838.97, 79578.38).Reason.find("outside the area"), std::string::npos);
    EXPECT_NE(ToWgs84(999999, 1, 1).Reason.find("EPSG:999999"), std::string::npos);
}

// Each thread has its own PROJ context: conversions running side by side give
// what one thread alone gives.
TEST(Coordinates, SeveralThreadsAtOnce)
{
    std::vector<GeoPosition> alone;
    for (int k = 0; k < 50; ++k)
        alone.push_back(*ToWgs84(28992, 100000 + 1000 * k, 400000 + 1500 * k).Position);
    std::vector<int> wrong(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &alone, &wrong] {
            for (int round = 0; round < 20; ++round)
                for (int k = 0; k < 50; ++k) {
                    const Wgs84Outcome out =
                        t % 2 == 0 ? ToWgs84(28992, 100000 + 1000 * k, 400000 + 1500 * k)
                                   : ToWgs84(27700, 651409.903, 313177.270); // another route in the cache
                    if (!out.Position || (t % 2 == 0 && (out.Position->Latitude != alone[k].Latitude ||
                                                         out.Position->Longitude != alone[k].Longitude)))
                        ++wrong[t];
                }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST(Coordinates, SystemNamesOfGefAndAgs)
{
    const struct {
        const char* code;
        int epsg;
    } gef[] = {
        {"31000", 28992}, {" 31000 ", 28992}, {"28992", 28992}, {"4326", 4326}, {"32631", 32631},
        {"32760", 32760}, {"25832", 25832},   {"00000", 0},     {"31001", 0},   {"32000", 0},
        {"32661", 0},     {"-31000", 0},      {"31000.0", 0},   {"", 0},        {"3100000000000", 0},
    };
    for (const auto& c : gef)
        EXPECT_EQ(GefXYEpsg(c.code), c.epsg) << "'" << c.code << "'";

    const struct {
        const char* gref;
        int epsg;
    } ags[] = {
        {"OSGB", 27700},
        {"osgb36", 27700},
        {"OSGB 1936", 27700},
        {"British National Grid", 27700},
        {"OSGB36 / British National Grid", 27700},
        {"BNG", 27700},
        {"EPSG:27700", 27700},
        {"epsg 28992", 28992},
        {"EPSG::2157", 2157},
        {"urn:ogc:def:crs:EPSG::27700", 27700},
        {"RD New", 28992},
        {"ITM", 2157},
        {"National Grid", 0}, // whose? Hong Kong and others have one too
        {"Local site grid", 0},
        {"EPSG:", 0},
        {"EPSG:27700x", 0},
        {"EPSG:0", 0},
        {"27700", 0},
        {"", 0},
    };
    for (const auto& c : ags)
        EXPECT_EQ(AgsGridEpsg(c.gref), c.epsg) << "'" << c.gref << "'";
}

TEST(Coordinates, LatitudeAndLongitudeAsFilesWriteThem)
{
    const double dms = 51 + 28 / 60.0 + 38.56 / 3600;
    const double west = -(7 / 60.0 + 39.5 / 3600);
    const struct {
        const char* text;
        bool latitude;
        std::optional<double> degrees;
    } cases[] = {
        {"52.155174", true, 52.155174},
        {" -0.1276 ", false, -0.1276},
        {"+5.38720621", false, 5.38720621},
        {"51:28:38.56", true, dms},
        {"51:28:38.56N", true, dms},
        {"N51:28:38.56", true, dms},
        {"51:28:38.56 n", true, dms},
        {"33:52:04S", true, -(33 + 52 / 60.0 + 4 / 3600.0)},
        {"0:07:39.5W", false, west},
        {"W0:07:39.5", false, west},
        {"-0:07:39.5", false, west},
        {"51:30.5", true, 51 + 30.5 / 60},
        {"179:59:59.9E", false, 179 + 59 / 60.0 + 59.9 / 3600},
        {"90", true, 90.0},
        {"180", false, 180.0},
        {"51:28:38.56E", true, std::nullopt}, // a longitude's letter on a latitude
        {"0:07:39.5N", false, std::nullopt},
        {"-51:28:38S", true, std::nullopt}, // sign and letter
        {"51:60:00", true, std::nullopt},
        {"51:28:60", true, std::nullopt},
        {"51.5:28:38", true, std::nullopt},
        {"51:28:38:01", true, std::nullopt},
        {"51::38", true, std::nullopt},
        {"90.000001", true, std::nullopt},
        {"180:00:01", false, std::nullopt},
        {"5e1", true, std::nullopt},
        {"51,5", true, std::nullopt},
        {"51.2.3", true, std::nullopt},
        {"51 28 38", true, std::nullopt},
        {"nan", true, std::nullopt},
        {"inf", false, std::nullopt},
        {"N", true, std::nullopt},
        {"", true, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = DegreesFromText(c.text, c.latitude);
        ASSERT_EQ(got.has_value(), c.degrees.has_value()) << "'" << c.text << "'";
        if (got) {
            EXPECT_NEAR(*got, *c.degrees, 1e-12) << "'" << c.text << "'";
        }
    }
}

TEST(Coordinates, DegreesWithSixDecimals)
{
    EXPECT_EQ(DegreesText(52.1551744), "52.155174");
    EXPECT_EQ(DegreesText(4.29358885), "4.293589");
    EXPECT_EQ(DegreesText(-0.12765), "-0.127650");
    EXPECT_EQ(DegreesText(-0.0000001), "0.000000");
    EXPECT_EQ(DegreesText(-180), "-180.000000");
}

// From a GEF file in RD New to the output file: the header's latitude and
// longitude are WGS 84 degrees and its comments keep the file's x and y. Without
// PROJ's database the run still completes, the coordinates and the reason in
// the comments, and PROJ writes nothing of its own to standard error.
TEST(Coordinates, OutputFileOfAGefSoundingInRdNew)
{
    using namespace quarvex::testing;
    TempFile dir("", "unused");
    const std::string gef = std::string(QUARVEX_TEST_DATA_DIR) + "/formats/lock_gate_dkm07.gef";
    const std::string comments =
        "Comments: GEF sounding DKM-07\r\nCoordinates in the file: x 155210.40, y 463880.15, ";

    const CommandRun run = RunCommand(dir.dir(), {gef, "--size", "14", "--output", "out.dat"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string out = ReadBytes(dir.dir() / "out.dat");
    const std::string grs = "GRS Data      Latitute:\t";
    const auto at = out.find(grs);
    ASSERT_NE(at, std::string::npos) << out.substr(0, 600);
    const auto lonAt = out.find("Longitude: ", at);
    const auto end = out.find("\r\n", at);
    ASSERT_LT(lonAt, end);
    const std::string lat = out.substr(at + grs.size(), lonAt - at - grs.size());
    const std::string lon = out.substr(lonAt + 11, end - lonAt - 11);
    // #XYID= 31000, 155210.40, 463880.15 by the approximation formulas.
    const GeoPosition want = RdApproximation(155210.40, 463880.15);
    EXPECT_NEAR(ToDouble(lat).value_or(0), want.Latitude, kMetreOrSo) << lat;
    EXPECT_NEAR(ToDouble(lon).value_or(0), want.Longitude, kMetreOrSo) << lon;
    EXPECT_EQ(lat.size(), 9U) << lat; // 52.xxxxxx
    EXPECT_NE(out.find(comments + "Amersfoort / RD New (EPSG:28992)\r\n"), std::string::npos)
        << out.substr(0, 600);

    // PROJ looks for its database where PROJ_DATA (PROJ_LIB before PROJ 9.1) says.
    const std::filesystem::path nowhere = dir.dir() / "no-proj-data";
    std::filesystem::create_directories(nowhere);
    const char* keptData = std::getenv("PROJ_DATA");
    const char* keptLib = std::getenv("PROJ_LIB");
    const std::string data = keptData != nullptr ? keptData : "";
    const std::string lib = keptLib != nullptr ? keptLib : "";
    setenv("PROJ_DATA", nowhere.c_str(), 1);
    setenv("PROJ_LIB", nowhere.c_str(), 1);
    const CommandRun bare = RunCommand(dir.dir(), {gef, "--size", "14", "--output", "bare.dat"});
    for (const auto& [name, kept, was] :
         {std::tuple{"PROJ_DATA", keptData, data}, {"PROJ_LIB", keptLib, lib}}) {
        if (kept != nullptr)
            setenv(name, was.c_str(), 1);
        else
            unsetenv(name);
    }
    ASSERT_EQ(bare.status, 0) << bare.err;
    EXPECT_EQ(bare.err, "");
    const std::string bareOut = ReadBytes(dir.dir() / "bare.dat");
    EXPECT_NE(bareOut.find(grs + "Longitude: \r\n"), std::string::npos) << bareOut.substr(0, 600);
    EXPECT_NE(bareOut.find(comments +
                           "EPSG:28992, not converted: PROJ's database proj.db was not found or cannot "
                           "be read; install the package proj-data\r\n"),
              std::string::npos)
        << bareOut.substr(0, 600);
}
