#pragma once
// A sounding read by any format reader becomes the project's readings and
// pre-filled project information, as the plain reader and the project
// information screen would leave them.

#include "input/Sounding.h"
#include "project/Project.h"

#include <cmath>
#include <optional>
#include <span>
#include <string>

namespace quarvex {

// Replaces the readings with the sounding's (in its units, unconverted), sets
// UnitSystem, NumReadings, FileHeader and ReadError = False, and fills the
// project information from what the file carries; fields it does not carry are
// cleared. The ground level in m becomes GroundElevation in ft. Latitude and
// longitude are WGS 84 decimal degrees: the file's own, or its grid
// coordinates converted where their system is known, else empty; grid
// coordinates (and latitude and longitude in another form) are kept as the
// file writes them in a line added to FileHeader, which the project
// information offers as its comments.
void ApplySounding(Project& p, const Sounding& s);

// Replaces the readings with these (in their units, unconverted) and sets
// NumReadings, UnitSystem, FileHeader, ReadingsConverted = false and
// ReadError = False: what reading a file leaves, whoever read it.
void PutReadings(Project& p, std::span<const Single> depth, std::span<const Single> tip,
                 std::span<const Single> sleeve, Integer unitSystem, std::string header);

// A ground level in m as the project's GroundElevation in ft; nothing when that
// is beyond a Single, which a typed elevation could not be either.
inline std::optional<Single> GroundElevationFt(double metres)
{
    const auto ft = static_cast<Single>(metres / 0.3048);
    if (!std::isfinite(ft))
        return std::nullopt;
    return ft;
}

// The FileHeader of a sounding from a self-describing file: one line naming the
// format and the sounding, ending in CR LF. A plain file keeps its title lines.
std::string SoundingHeader(const Sounding& s);

// A date as the project information screen writes it (mm-dd-yyyy) when the
// file gives yyyy-mm-dd; any other text as it stands.
std::string ProjectDateText(const std::string& fileDate);

} // namespace quarvex
