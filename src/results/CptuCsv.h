#pragma once
// A piezocone sounding's derived quantities as CSV for a spreadsheet: the batch
// command's --cptu-csv and the CPTu screen's export write the same text.

#include "classification/Cptu.h"

#include <string>

namespace quarvex {

inline constexpr const char* kCptuCsvHeading =
    "Depth [m],qc [MPa],u2 [kPa],qt [MPa],fs [kPa],Rf [%],gamma [kN/m3],sigma_v0 [kPa],u0 [kPa],"
    "sigma'_v0 [kPa],Qtn,Fr [%],Bq,n,Ic,Zone";

// The heading row, then one row per reading in SI; numbers in the shortest form
// that reads back to the same Single, an empty cell where a value is not
// defined, the SBTn zone by its number. CR LF line ends, as the other CSV.
std::string CptuCsvText(const CptuProfile& profile);

} // namespace quarvex
