// A sounding from any reader put into the project: readings, units, header and
// the project information the open-file screen pre-fills.
#include "input/SoundingProject.h"
#include "input/formats/Readers.h"
#include "project/NumberText.h"

#include <gtest/gtest.h>

using namespace quarvex;

namespace {

Sounding GefLike()
{
    Sounding s;
    s.UnitSystem = kUnitsSI;
    s.Depth = {0.02F, 0.04F, 0.08F};
    s.Tip = {0.512F, 0.734F, 1.205F};
    s.Sleeve = {0.0123F, 0.015F, 0.0217F};
    s.Info.Name = "S-04";
    s.Info.ProjectNumber = "2024-017";
    s.Info.ProjectTitle = "Harbour quay, berth 4";
    s.Info.Company = "Example Sonderingen B.V.";
    s.Info.Date = "2024-04-09";
    s.Info.X = "79578.38";
    s.Info.Y = "424838.97";
    s.Info.GroundLevelM = -0.09;
    s.Info.Format = "GEF";
    return s;
}

} // namespace

TEST(ApplySounding, ReadingsUnitsHeaderAndProjectInformation)
{
    Project p;
    // What an earlier file and its project screen left.
    p.NumReadings = 5;
    p.ReadError = True;
    p.UnitSystem = kUnitsEnglish;
    p.ReadingsConverted = true;
    p.Comments = "old";
    p.StructNo = "B-12";
    p.DepthData[4] = 99.0F;

    Sounding s = GefLike();
    s.Info.XYSystem = "GEF coordinate system 31000";
    s.Info.XYEpsg = 28992;
    ApplySounding(p, s);
    EXPECT_EQ(p.NumReadings, 3);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(p.DepthData[k], s.Depth[k - 1]);
        EXPECT_EQ(p.TipData[k], s.Tip[k - 1]);
        EXPECT_EQ(p.SleeveData[k], s.Sleeve[k - 1]);
    }
    EXPECT_EQ(p.UnitSystem, kUnitsSI);
    EXPECT_FALSE(p.ReadingsConverted);
    EXPECT_EQ(p.ReadError, False);
    EXPECT_EQ(p.FileHeader,
              "GEF sounding S-04\r\nCoordinates in the file: x 79578.38, y 424838.97, Amersfoort / "
              "RD New (EPSG:28992)\r\n");

    EXPECT_EQ(p.CPTNo, "S-04");
    EXPECT_EQ(p.ProjectNumber, "2024-017");
    EXPECT_EQ(p.ProjectTitle, "Harbour quay, berth 4");
    EXPECT_EQ(p.Company, "Example Sonderingen B.V.");
    EXPECT_EQ(p.ProjectDate, "04-09-2024");
    // RD New in WGS 84 degrees, not the northing and easting: the position by
    // the approximation formulas of Schreutelkamp and Strang van Hees (2001),
    // which agree with PROJ without correction grids to about a metre (1e-5).
    EXPECT_NEAR(ToDouble(p.Latitude).value_or(0), 51.80708119, 1e-5) << p.Latitude;
    EXPECT_NEAR(ToDouble(p.Longitude).value_or(0), 4.29359149, 1e-5) << p.Longitude;
    // Rounded to Single once, from the metres in double precision.
    EXPECT_EQ(p.GroundElevation, static_cast<float>(-0.09 / 0.3048));
    // The file carries no structure number or comments: the earlier ones go.
    EXPECT_EQ(p.StructNo, "");
    EXPECT_EQ(p.Comments, "");
}

TEST(ApplySounding, WithoutLevelOrNameAndLongerThanAProjectHolds)
{
    Project p;
    p.GroundElevation = 12.5F;
    Sounding s;
    s.UnitSystem = kUnitsEnglish;
    s.Info.Format = "Table";
    for (int k = 1; k <= 50000; ++k) {
        s.Depth.push_back(0.01F * static_cast<float>(k));
        s.Tip.push_back(5.0F);
        s.Sleeve.push_back(0.05F);
    }
    ApplySounding(p, s);
    EXPECT_EQ(p.NumReadings, 50000);
    EXPECT_EQ(p.DepthData[50000], s.Depth.back());
    EXPECT_GE(p.RatioData.size(), 50000);
    EXPECT_GE(p.ElevData.size(), 50000);
    EXPECT_EQ(p.GroundElevation, kNoElevation);
    EXPECT_EQ(p.FileHeader, "Table sounding\r\n");
    EXPECT_EQ(p.CPTNo, "");
}

TEST(ApplySounding, PlainFileKeepsItsTitleLines)
{
    Project p;
    Sounding s = GefLike();
    s.Info.X.clear(); // a plain file carries no coordinates
    s.Info.Y.clear();
    s.TitleLines = "";
    ApplySounding(p, s);
    EXPECT_EQ(p.FileHeader, "");
    s.TitleLines = "Job 12\r\nDepth qc fs\r\n";
    ApplySounding(p, s);
    EXPECT_EQ(p.FileHeader, "Job 12\r\nDepth qc fs\r\n");
}

TEST(ApplySounding, DatesFromTheFileAsTheProjectScreenWritesThem)
{
    const struct {
        const char* file;
        const char* project;
    } cases[] = {
        {"2024-04-09", "04-09-2024"}, {"1999-12-31", "12-31-1999"},       {"09/04/2024", "09/04/2024"},
        {"2024-4-9", "2024-4-9"},     {"2024-04-09T10", "2024-04-09T10"}, {"", ""},
        {"20x4-04-09", "20x4-04-09"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProjectDateText(c.file), c.project) << c.file;
}

// The readers' own output goes in whole, as the batch command and the
// open-file screen use it.
TEST(ApplySounding, FromAGefFixture)
{
    const ReadOutcome out =
        ReadSoundingFile(std::string(QUARVEX_TEST_DATA_DIR) + "/formats/lock_gate_dkm07.gef");
    ASSERT_TRUE(out.Ok()) << out.Error;
    Project p;
    ApplySounding(p, out.Soundings.at(0));
    EXPECT_EQ(p.NumReadings, 78);
    EXPECT_EQ(p.DepthData[78], 8.0F);
    EXPECT_EQ(p.CPTNo, "DKM-07");
    EXPECT_EQ(p.ProjectDate, "06-18-2024");
    EXPECT_EQ(p.GroundElevation, static_cast<float>(1.25 / 0.3048));
    // #XYID= 31000, 155210.40, 463880.15: RD New, by the approximation formulas.
    EXPECT_NEAR(ToDouble(p.Latitude).value_or(0), 52.16308507, 1e-5) << p.Latitude;
    EXPECT_NEAR(ToDouble(p.Longitude).value_or(0), 5.39028127, 1e-5) << p.Longitude;
    EXPECT_EQ(p.FileHeader, "GEF sounding DKM-07\r\nCoordinates in the file: x 155210.40, y 463880.15, "
                            "Amersfoort / RD New (EPSG:28992)\r\n");
}

// Latitude and longitude are WGS 84 degrees, whatever form or system the file
// gives them in; what the file wrote stays in the comments (the header the
// project information offers as comments), and where there is no conversion
// latitude and longitude stay empty.
TEST(ApplySounding, CoordinatesBecomeLatitudeAndLongitude)
{
    struct Case {
        const char* what;
        const char *x, *y, *system;
        int epsg;
        const char *lat, *lon;
        // Expected latitude and longitude: exact texts, or degrees within
        // `near` when it is not 0.
        std::string wantLat, wantLon;
        double near;
        std::string note;
    };
    const std::string rd = "x 79578.38, y 424838.97";
    const Case cases[] = {
        {"RD New converted", "79578.38", "424838.97", "GEF coordinate system 31000", 28992, "", "",
         "51.80708119", "4.29359149", 1e-5,
         "Coordinates in the file: " + rd + ", Amersfoort / RD New (EPSG:28992)\r\n"},
        {"a GEF system not known", "79578.38", "424838.97", "GEF coordinate system 12345", 0, "", "", "", "",
         0,
         "Coordinates in the file: " + rd +
             ", GEF coordinate system 12345, not converted: a system this program does not know\r\n"},
        {"no system named", "79578.38", "424838.97", "", 0, "", "", "", "", 0,
         "Coordinates in the file: " + rd + ", not converted: the file names no coordinate system\r\n"},
        {"a decimal comma", "79578,38", "424838.97", "GEF coordinate system 31000", 28992, "", "", "", "", 0,
         "Coordinates in the file: x 79578,38, y 424838.97, GEF coordinate system 31000, not converted: x "
         "and y "
         "must both be numbers\r\n"},
        {"x and y swapped", "424838.97", "79578.38", "GEF coordinate system 31000", 28992, "", "", "", "", 0,
         "Coordinates in the file: x 424838.97, y 79578.38, Amersfoort / RD New (EPSG:28992), not converted: "
         "the "
         "point lies outside the area Amersfoort / RD New (EPSG:28992) is made for\r\n"},
        {"decimal degrees as given, the grid kept", "529090", "179645", "LOCA_GREF 'OSGB'", 27700, "51.5036",
         "-0.1276", "51.5036", "-0.1276", 0,
         "Coordinates in the file: x 529090, y 179645, LOCA_GREF 'OSGB'\r\n"},
        {"degrees, minutes and seconds", "", "", "", 0, "51:30:13.0N", "0:07:39.4W", "51.503611", "-0.127611",
         0, "Latitude and longitude in the file: 51:30:13.0N, 0:07:39.4W\r\n"},
        {"latitude not understood: the grid instead", "651409.903", "313177.270", "LOCA_GREF 'OSGB'", 27700,
         "52 39 28", "1.716", "52.65798", "1.71605", 1e-4,
         "Latitude and longitude in the file, not understood: 52 39 28, 1.716\r\nCoordinates in the file: x "
         "651409.903, y 313177.270, OSGB36 / British National Grid (EPSG:27700)\r\n"},
        {"nothing", "", "", "", 0, "", "", "", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project p;
        p.Latitude = "12.5"; // an earlier file's
        p.Longitude = "-91.1";
        Sounding s;
        s.Info.Format = "GEF";
        s.Info.Name = "S-04";
        s.Info.X = c.x;
        s.Info.Y = c.y;
        s.Info.XYSystem = c.system;
        s.Info.XYEpsg = c.epsg;
        s.Info.Latitude = c.lat;
        s.Info.Longitude = c.lon;
        ApplySounding(p, s);
        if (c.near != 0) {
            EXPECT_NEAR(ToDouble(p.Latitude).value_or(0), *ToDouble(c.wantLat), c.near) << p.Latitude;
            EXPECT_NEAR(ToDouble(p.Longitude).value_or(0), *ToDouble(c.wantLon), c.near) << p.Longitude;
        } else {
            EXPECT_EQ(p.Latitude, c.wantLat);
            EXPECT_EQ(p.Longitude, c.wantLon);
        }
        EXPECT_EQ(p.FileHeader, "GEF sounding S-04\r\n" + c.note);
    }
}

// The fixtures as the readers give them: the GEF file's #XYID= 31000 is RD New;
// the AGS4 file gives the same numbers in LOCA_NATE and LOCA_NATN without naming
// a grid (LOCA_GREF), so they stay in the comments only.
TEST(ApplySounding, CoordinatesOfTheGefAndAgsFixtures)
{
    const ReadOutcome gef =
        ReadSoundingFile(std::string(QUARVEX_TEST_DATA_DIR) + "/formats/cpt_voids_kpa.gef");
    ASSERT_TRUE(gef.Ok()) << gef.Error;
    Project p;
    ApplySounding(p, gef.Soundings.at(0));
    EXPECT_NEAR(ToDouble(p.Latitude).value_or(0), 51.80708119, 1e-5) << p.Latitude;
    EXPECT_NEAR(ToDouble(p.Longitude).value_or(0), 4.29359149, 1e-5) << p.Longitude;
    EXPECT_EQ(p.FileHeader,
              "GEF sounding S-04\r\nCoordinates in the file: x 79578.38, y 424838.97, Amersfoort / "
              "RD New (EPSG:28992)\r\n");

    const ReadOutcome ags =
        ReadSoundingFile(std::string(QUARVEX_TEST_DATA_DIR) + "/formats/cpt_voids_kpa.ags");
    ASSERT_TRUE(ags.Ok()) << ags.Error;
    ApplySounding(p, ags.Soundings.at(0));
    EXPECT_EQ(p.Latitude, "");
    EXPECT_EQ(p.Longitude, "");
    EXPECT_EQ(p.FileHeader, "AGS4 sounding S-04\r\nCoordinates in the file: x 79578.38, y 424838.97, not "
                            "converted: the file names no coordinate system\r\n");
}

// LOCA_GREF names the grid of LOCA_NATE and LOCA_NATN; LOCA_LAT and LOCA_LON
// (the DMS type of AGS4) are taken as given, in decimal degrees.
TEST(ApplySounding, CoordinatesOfAnAgsFileByGridOrLatitude)
{
    const ReadOutcome out =
        ReadSoundingFile(std::string(QUARVEX_TEST_DATA_DIR) + "/formats/cpt_grid_references.ags");
    ASSERT_TRUE(out.Ok()) << out.Error;
    ASSERT_EQ(out.Soundings.size(), 3U);
    Project p;

    // The Ordnance Survey's worked example point (52 39 27.2531 N, 1 43 04.5177
    // E on OSGB36), which lies about 130 m from its WGS 84 position.
    ApplySounding(p, out.Soundings[0]);
    EXPECT_NEAR(ToDouble(p.Latitude).value_or(0), 52 + 39 / 60.0 + 27.2531 / 3600, 0.003) << p.Latitude;
    EXPECT_NEAR(ToDouble(p.Longitude).value_or(0), 1 + 43 / 60.0 + 4.5177 / 3600, 0.003) << p.Longitude;
    EXPECT_EQ(p.FileHeader,
              "AGS4 sounding CPT01\r\nCoordinates in the file: x 651409.90, y 313177.27, OSGB36 / "
              "British National Grid (EPSG:27700)\r\n");

    ApplySounding(p, out.Soundings[1]);
    EXPECT_EQ(p.Latitude, "52.657978");
    EXPECT_EQ(p.Longitude, "1.716053");
    EXPECT_EQ(p.FileHeader, "AGS4 sounding CPT02\r\nLatitude and longitude in the file: 52:39:28.72N, "
                            "1:42:57.79E\r\n");

    ApplySounding(p, out.Soundings[2]);
    EXPECT_EQ(p.Latitude, "");
    EXPECT_EQ(p.Longitude, "");
    EXPECT_EQ(p.FileHeader,
              "AGS4 sounding CPT03\r\nCoordinates in the file: x 651500.00, y 313200.00, LOCA_GREF "
              "'Site grid A', not converted: a system this program does not know\r\n");
}
