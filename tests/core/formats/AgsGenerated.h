#pragma once
// Large AGS4 files made up on the spot, for the reader's tests and benchmarks:
// the shapes that once took the reader quadratic time.

#include <string>

namespace quarvex::testing {

// Location k's id: "L" and k in at least four digits.
inline std::string AgsLocationId(int k)
{
    std::string digits = std::to_string(k);
    return "L" + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

// `groups` GROUP rows in about 10 bytes each: LOCA and SCPT with location A's
// two readings (0.5 m: 2.5 MPa, 0.03 MPa; 1.0 m: 3.0 MPa, 0.04 MPa), then
// groups of a GROUP row alone, named by three base-36 digits.
inline std::string AgsManyGroups(int groups)
{
    std::string text =
        "\"GROUP\",\"LOCA\"\n\"HEADING\",\"LOCA_ID\"\n\"UNIT\",\"\"\n\"DATA\",\"A\"\n"
        "\"GROUP\",\"SCPT\"\n"
        "\"HEADING\",\"LOCA_ID\",\"SCPG_TESN\",\"SCPT_DPTH\",\"SCPT_RES\",\"SCPT_FRES\"\n"
        "\"UNIT\",\"\",\"\",\"m\",\"MN/m2\",\"kN/m2\"\n"
        "\"DATA\",\"A\",\"1\",\"0.5\",\"2.5\",\"30\"\n\"DATA\",\"A\",\"1\",\"1.0\",\"3.0\",\"40\"\n";
    const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int k = 0; k < groups - 2; ++k)
        text += std::string("GROUP,") + digits[k / 1296 % 36] + digits[k / 36 % 36] + digits[k % 36] + "\n";
    return text;
}

// `locations` locations, each with two pushes listed deeper push first:
// location k (from 1) reads k m: 1 MPa, 10 kPa and k + 0.5 m: 2 MPa, 20 kPa
// in push 1, and k + 0.75 m: 3 MPa, 30 kPa in push 2; ground level k m.
inline std::string AgsManyLocations(int locations)
{
    std::string loca = "\"GROUP\",\"LOCA\"\n\"HEADING\",\"LOCA_ID\",\"LOCA_GL\"\n\"UNIT\",\"\",\"m\"\n";
    std::string scpt = "\"GROUP\",\"SCPT\"\n"
                       "\"HEADING\",\"LOCA_ID\",\"SCPG_TESN\",\"SCPT_DPTH\",\"SCPT_RES\",\"SCPT_FRES\"\n"
                       "\"UNIT\",\"\",\"\",\"m\",\"MN/m2\",\"kN/m2\"\n";
    for (int k = 1; k <= locations; ++k) {
        const std::string id = "\"" + AgsLocationId(k) + "\"";
        const std::string depth = std::to_string(k);
        loca += "\"DATA\"," + id + ",\"" + depth + "\"\n";
        scpt += "\"DATA\"," + id + ",\"2\",\"" + depth + ".75\",\"3\",\"30\"\n";
        scpt += "\"DATA\"," + id + ",\"1\",\"" + depth + "\",\"1\",\"10\"\n";
        scpt += "\"DATA\"," + id + ",\"1\",\"" + depth + ".5\",\"2\",\"20\"\n";
    }
    return loca + scpt;
}

} // namespace quarvex::testing
