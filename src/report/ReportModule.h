#pragma once
// The calculation report as the batch command reaches it: a shared module it
// loads only when a report is asked for, so that a run without one never maps
// Qt. The interface is C and plain values: the module carries its own C++
// runtime, the command another, and nothing allocated by one is freed by the
// other. The case travels in its text form and is designed again in the module.

#include <cstddef>

extern "C" {

struct QuarvexReportRequest {
    std::size_t size; // sizeof(QuarvexReportRequest) of the caller: a stale module refuses
    const char* caseText;
    std::size_t caseTextSize;
    const char* path;
    const char* engineer;
    const char* checker;
    const char* notes;
    double intervalFt; // 0: by the data's units
    int letter;        // 1 Letter, 0 A4
    const char* runTime;
    int depthAxisMode; // 1 depth, -1 elevation
};

// The site summary: the site run's tables as it wrote them.
struct QuarvexSiteRequest {
    std::size_t size;
    const char* path;
    const char* title;      // the summary's header line
    const char* siteCsv;    // the site table as site.csv holds it
    const char* profileCsv; // the characteristic profile as site-profile.csv holds it
    const char* locations;  // "name,latitude,longitude" lines; empty when none is known
    const char* notes;
    int letter;
    const char* runTime;
};

// 0 when written; otherwise 1 and why in `error` (NUL-ended, cut to errorSize).
typedef int (*QuarvexWriteReport)(const QuarvexReportRequest* request, char* error, std::size_t errorSize);
typedef int (*QuarvexWriteSiteReport)(const QuarvexSiteRequest* request, char* error, std::size_t errorSize);
}

namespace quarvex::report {
inline constexpr const char* kWriteReportSymbol = "quarvex_write_report";
inline constexpr const char* kWriteSiteReportSymbol = "quarvex_write_site_report";
inline constexpr const char* kReportModuleName = "quarvex-report.so";
} // namespace quarvex::report
