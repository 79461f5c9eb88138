#pragma once
// The site summary report: the site table with the characteristic capacities
// at the tips, a plan of the soundings where their places are known, and the
// characteristic profile over depth, from the files a site run writes.

#include "report/ReportContent.h"

#include <optional>
#include <string>

namespace quarvex::report {

struct SiteReportInput {
    std::string title;      // the header's line: the project, or the site's folder
    std::string siteCsv;    // as site.csv holds it
    std::string profileCsv; // as site-profile.csv holds it
    // "name,latitude,longitude" lines (decimal degrees); a sounding without
    // both is left off the plan.
    std::string locations;
    std::string notes;
    PageSize page = PageSize::A4;
    std::string runTime;
};

// The sections' titles, in order.
std::vector<std::string> SiteSectionTitles();

ReportDocument BuildSiteReport(const SiteReportInput& in, const std::string& programVersion,
                               const MethodTable& methods = DefaultMethods());

// Writes it through a part file beside `path`; nothing on success, else why not.
std::optional<std::string> SaveSiteReport(const SiteReportInput& in, const std::string& path);

} // namespace quarvex::report
