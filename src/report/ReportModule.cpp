// The entry points quarvex-batch finds by name in the report module.

#include "report/ReportModule.h"

#include "pipeline/DesignCase.h"
#include "report/ReportPdf.h"
#include "report/SiteReport.h"

#include <QGuiApplication>

#include <cstring>
#include <exception>
#include <string>

namespace {

// The batch command has no display: the offscreen platform draws the fonts,
// and Qt's chatter stays off the command's standard error.
void EnsureApplication()
{
    // A process that already has a Qt application keeps it; otherwise one is made here once and
    // kept for the life of the process.
    if (QCoreApplication::instance() != nullptr)
        return;
    // The platform is set before the application is made, since Qt reads it while starting up.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Qt keeps references to argc and argv, so they are statics that outlive the application.
    static int argc = 1;
    static char name[] = "quarvex-batch";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

// Copies at most errorSize - 1 bytes and ends them with NUL: a 20-character reason in an 8-byte
// buffer leaves its first 7 characters. A null or zero-sized buffer gets nothing. It always
// returns 1.
int Fail(const std::string& why, char* error, std::size_t errorSize)
{
    if (error != nullptr && errorSize > 0) {
        const std::size_t n = std::min(why.size(), errorSize - 1);
        std::memcpy(error, why.data(), n);
        error[n] = '\0';
    }
    return 1;
}

// A null pointer gives an empty string.
std::string Text(const char* s)
{
    return s != nullptr ? std::string(s) : std::string();
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
quarvex_write_report(const QuarvexReportRequest* request, char* error, std::size_t errorSize)
{
    using namespace quarvex;
    // A request whose size differs from this module's struct was built against another layout and
    // is refused before any field is read.
    if (request == nullptr || request->size != sizeof(QuarvexReportRequest))
        return Fail("the report module does not match this quarvex-batch", error, errorSize);
    try {
        EnsureApplication();
        // The case text is taken with its explicit size, so it need not end in NUL.
        const CaseTextRead read = CaseFromText(std::string(request->caseText, request->caseTextSize));
        if (!read.designCase)
            return Fail(read.error, error, errorSize);
        report::ReportOptions o;
        o.engineer = Text(request->engineer);
        o.checker = Text(request->checker);
        o.notes = Text(request->notes);
        o.intervalFt = request->intervalFt;
        // Any non-zero value selects Letter.
        o.page = request->letter != 0 ? report::PageSize::Letter : report::PageSize::A4;
        o.runTime = Text(request->runTime);
        o.depthAxisMode = request->depthAxisMode;
        // The case is designed again inside SaveCalculationReport; a returned text is the reason
        // for failure.
        if (const auto failed = report::SaveCalculationReport(*read.designCase, o, Text(request->path)))
            return Fail(*failed, error, errorSize);
        return 0;
    } catch (const std::exception& e) {
        return Fail(std::string("the report could not be made: ") + e.what(), error, errorSize);
    }
}

extern "C" __attribute__((visibility("default"))) int
quarvex_write_site_report(const QuarvexSiteRequest* request, char* error, std::size_t errorSize)
{
    using namespace quarvex;
    if (request == nullptr || request->size != sizeof(QuarvexSiteRequest))
        return Fail("the report module does not match this quarvex-batch", error, errorSize);
    try {
        // The site report follows the same pattern: a size check, then the application, then the
        // request copied field by field.
        EnsureApplication();
        report::SiteReportInput in;
        in.title = Text(request->title);
        in.siteCsv = Text(request->siteCsv);
        in.profileCsv = Text(request->profileCsv);
        in.locations = Text(request->locations);
        in.notes = Text(request->notes);
        in.page = request->letter != 0 ? report::PageSize::Letter : report::PageSize::A4;
        in.runTime = Text(request->runTime);
        if (const auto failed = report::SaveSiteReport(in, Text(request->path)))
            return Fail(*failed, error, errorSize);
        return 0;
    } catch (const std::exception& e) {
        return Fail(std::string("the site report could not be made: ") + e.what(), error, errorSize);
    }
}
