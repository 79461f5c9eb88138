#include "input/SoundingProject.h"

#include "project/ProjectInformation.h"

#include <algorithm>

#include "input/Coordinates.h"
#include "project/NumberText.h"

#include <cstddef>

namespace quarvex {

namespace {

bool AllDigits(const std::string& s, std::size_t from, std::size_t count)
{
    for (std::size_t i = from; i < from + count; ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

// Decimal degrees as a file writes them, which the project keeps as they are.
bool PlainDegrees(std::string_view text)
{
    for (char c : TrimSpaces(text))
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+'))
            return false;
    return true;
}

struct FilePosition {
    std::string Latitude;
    std::string Longitude;
    std::string Note; // comment lines, each ending in CR LF
};

// The project's latitude and longitude from what the file carries. What the
// file gives in another form or system goes into the comments as written, so
// that the converted value can be checked against it and nothing is lost
// where there is no conversion.
FilePosition PositionFromFile(const SoundingInfo& info)
{
    FilePosition pos;
    bool placed = false;
    if (!info.Latitude.empty() || !info.Longitude.empty()) {
        const auto lat = DegreesFromText(info.Latitude, true);
        const auto lon = DegreesFromText(info.Longitude, false);
        const std::string given = info.Latitude + ", " + info.Longitude;
        if (lat && lon) {
            const bool plain = PlainDegrees(info.Latitude) && PlainDegrees(info.Longitude);
            pos.Latitude = plain ? std::string(TrimSpaces(info.Latitude)) : DegreesText(*lat);
            pos.Longitude = plain ? std::string(TrimSpaces(info.Longitude)) : DegreesText(*lon);
            placed = true;
            if (!plain)
                pos.Note += "Latitude and longitude in the file: " + given + "\r\n";
        } else {
            pos.Note += "Latitude and longitude in the file, not understood: " + given + "\r\n";
        }
    }
    if (info.X.empty() && info.Y.empty())
        return pos;

    std::string line = "Coordinates in the file: x " + info.X + ", y " + info.Y;
    if (placed) {
        line += ", " + (info.XYSystem.empty() ? std::string("no coordinate system named") : info.XYSystem);
    } else if (info.XYEpsg == 0) {
        line += info.XYSystem.empty()
                    ? ", not converted: the file names no coordinate system"
                    : ", " + info.XYSystem + ", not converted: a system this program does not know";
    } else {
        const auto x = ToDouble(info.X);
        const auto y = ToDouble(info.Y);
        const Wgs84Outcome w = x && y ? ToWgs84(info.XYEpsg, *x, *y) : Wgs84Outcome{};
        if (w.Position) {
            pos.Latitude = DegreesText(w.Position->Latitude);
            pos.Longitude = DegreesText(w.Position->Longitude);
            line += ", " + w.SystemName;
        } else if (!x || !y) {
            line += ", " + info.XYSystem + ", not converted: x and y must both be numbers";
        } else {
            line += ", " + w.SystemName + ", not converted: " + w.Reason;
        }
    }
    pos.Note += line + "\r\n";
    return pos;
}

} // namespace

std::string SoundingHeader(const Sounding& s)
{
    if (s.TitleLines)
        return *s.TitleLines;
    std::string line = (s.Info.Format.empty() ? std::string("CPT") : s.Info.Format) + " sounding";
    if (!s.Info.Name.empty())
        line += " " + s.Info.Name;
    return line + "\r\n";
}

std::string ProjectDateText(const std::string& fileDate)
{
    const std::string& d = fileDate;
    if (d.size() == 10 && d[4] == '-' && d[7] == '-' && AllDigits(d, 0, 4) && AllDigits(d, 5, 2) &&
        AllDigits(d, 8, 2))
        return d.substr(5, 2) + "-" + d.substr(8, 2) + "-" + d.substr(0, 4);
    return d;
}

void PutReadings(Project& p, std::span<const Single> depth, std::span<const Single> tip,
                 std::span<const Single> sleeve, Integer unitSystem, std::string header)
{
    const auto n = static_cast<int>(std::min({depth.size(), tip.size(), sleeve.size()}));
    GrowReadings(p, n);
    for (int k = 1; k <= n; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        p.DepthData[k] = depth[i];
        p.TipData[k] = tip[i];
        p.SleeveData[k] = sleeve[i];
    }
    p.NumReadings = n;
    p.UnitSystem = unitSystem;
    p.ReadingsConverted = false;
    p.FileHeader = std::move(header);
    p.ReadError = False;
}

void ApplySounding(Project& p, const Sounding& s)
{
    const FilePosition position = PositionFromFile(s.Info);
    PutReadings(p, s.Depth, s.Tip, s.Sleeve, s.UnitSystem, SoundingHeader(s) + position.Note);

    const SoundingInfo& info = s.Info;
    ProjectInformation i;
    i.cptNo = info.Name;
    i.projectNumber = info.ProjectNumber;
    i.title = info.ProjectTitle;
    i.company = info.Company;
    i.date = ProjectDateText(info.Date);
    i.latitude = position.Latitude;
    i.longitude = position.Longitude;
    if (info.GroundLevelM)
        if (const auto ft = GroundElevationFt(*info.GroundLevelM))
            i.groundElevation = *ft;
    PutInformation(p, i);
}

} // namespace quarvex
