#pragma once
// Where a sounding was made, as the project information asks for it: latitude
// and longitude on WGS 84 in decimal degrees. Files mostly give an easting and
// a northing in a national grid (the Dutch RD New, the British National Grid);
// PROJ converts them. A system this program cannot name leaves the position
// unconverted rather than guessed.

#include <optional>
#include <string>
#include <string_view>

namespace quarvex {

struct GeoPosition {
    double Latitude = 0;  // degrees, north positive
    double Longitude = 0; // degrees, east positive
};

struct Wgs84Outcome {
    std::optional<GeoPosition> Position; // when converted
    // The system as PROJ names it, with its code ("Amersfoort / RD New
    // (EPSG:28992)"); the bare code when PROJ could not be asked.
    std::string SystemName;
    std::string Reason; // why there is no position; empty when there is one
};

// x and y in the system of EPSG code `epsg`: easting and northing of a map
// grid, longitude and latitude of a geographic system. Never throws; bad
// numbers, a code PROJ does not know, a point outside the area the system is
// made for and a missing PROJ or PROJ database each give a reason.
// Safe on any number of threads at once: each thread keeps its own PROJ context.
Wgs84Outcome ToWgs84(int epsg, double x, double y);

// The EPSG code of a GEF #XYID= coordinate system code, or 0 when this program
// does not know it. GEF's own 31000 is the Dutch national grid; some writers
// give an EPSG code there instead, which is taken where it cannot be one of
// GEF's own codes.
int GefXYEpsg(std::string_view code);

// The EPSG code of an AGS4 LOCA_GREF grid name ("OSGB", "British National
// Grid", "EPSG:27700"), or 0 when this program does not know it.
int AgsGridEpsg(std::string_view gref);

// A latitude (or longitude) as a file gives it, in degrees: decimal degrees
// ("52.155174", "-0.1276") or degrees, minutes and seconds with colons
// ("51:28:38.56", "51:28:38.56N", "W0:07:39.5"). Nothing for any other form, a
// hemisphere letter of the other axis, minutes or seconds of 60 or more, or a
// value beyond 90 (180) degrees.
std::optional<double> DegreesFromText(std::string_view text, bool latitude);

// Degrees as the project information shows them: six decimals, about 0.1 m on
// the ground; finer would claim more than the conversion without national
// correction grids holds (about a metre).
std::string DegreesText(double degrees);

} // namespace quarvex
