#pragma once
// The calculation report (--pdf) from the batch command. The report is drawn by
// a module that needs Qt; it is loaded the first time a report is asked for,
// so that a run without --pdf maps no more than it did without reports.

#include "pipeline/DesignCase.h"

#include <optional>
#include <string>

namespace quarvex::batch {

struct PdfChoice {
    std::string engineer;
    std::string checker;
    std::string notes;
    double intervalFt = 0; // 0: by the data's units
    bool letter = false;
    std::string runTime; // empty: now, local time
};

// "2026-12-13 08:42": the local time now.
std::string LocalTimeNow();

// Writes the report of the case to `path`; nothing when written, otherwise why not.
std::optional<std::string> WritePdfReport(const DesignCase& c, const PdfChoice& choice,
                                          const std::string& path);

// The site summary: the site table and profile as their CSV files hold them and
// the soundings' locations ("name,latitude,longitude" lines).
std::optional<std::string> WriteSitePdfReport(const std::string& title, const std::string& siteCsv,
                                              const std::string& profileCsv, const std::string& locations,
                                              const PdfChoice& choice, const std::string& path);

} // namespace quarvex::batch
