/*
 * Writes PDF calculation reports by loading a separate report module at run time and calling its
 * two entry points through plain request structs. LoadedModule makes a single load attempt per
 * process and keeps the result, including any failure. WritePdfReport and WriteSitePdfReport each
 * fill a request whose string pointers borrow from the caller's strings and from locals that live
 * until the call returns. They turn a nonzero result into the module's error text and treat an
 * empty run time in the choice as the local time now.
 */
#include "batch/PdfReport.h"

#include "project/NumberText.h"
#include "report/ReportModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <ctime>
#include <mutex>
#include <string>
#include <vector>

namespace quarvex::batch {

namespace {

// The folder of the running program, from the link the system keeps for it.
std::string ProgramFolder()
{
    // readlink writes no terminating nul, so the path is built from the returned count; an error
    // or an empty result falls back to the current folder.
    std::vector<char> buf(4096);
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return ".";
    std::string path(buf.data(), static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    // For example "/opt/q/bin/quarvex-batch" gives "/opt/q/bin"; a path without a slash gives ".".
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The outcome of the one load attempt: a null handle means the module did not load, and a null
// write makes the module unusable, with error saying why; writeSite may be null while write is
// set.
struct Module {
    void* handle = nullptr;
    QuarvexWriteReport write = nullptr;
    QuarvexWriteSiteReport writeSite = nullptr;
    std::string error;
};

// Beside the program in a build, in lib/quarvex beside bin/ once installed.
const Module& LoadedModule()
{
    // Function-local statics with call_once make the load run at most once, even when several
    // threads ask at the same time; a failure is remembered and not retried.
    static Module module;
    static std::once_flag once;
    std::call_once(once, [] {
        const std::string folder = ProgramFolder();
        std::string tried;
        for (const std::string& candidate : {folder + "/" + report::kReportModuleName,
                                             folder + "/../lib/quarvex/" + report::kReportModuleName}) {
            // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather
            // than partway through a report; RTLD_LOCAL keeps the module's symbols out of the
            // global namespace.
            module.handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (module.handle != nullptr)
                break;
            // dlerror is read right after the failed dlopen; each candidate's reason is appended,
            // joined by "; ".
            const char* why = dlerror();
            tried += (tried.empty() ? "" : "; ") + candidate + ": " + (why != nullptr ? why : "not loaded");
        }
        if (module.handle == nullptr) {
            module.error = "the report module could not be loaded (" + tried + ")";
            return;
        }
        module.write = reinterpret_cast<QuarvexWriteReport>(dlsym(module.handle, report::kWriteReportSymbol));
        // A missing site entry point sets no error: only the case report's entry point is
        // required, and WriteSitePdfReport reports the absent site entry on its own.
        module.writeSite =
            reinterpret_cast<QuarvexWriteSiteReport>(dlsym(module.handle, report::kWriteSiteReportSymbol));
        if (module.write == nullptr)
            module.error = "the report module lacks its entry point";
    });
    return module;
}

std::string TwoDigits(int v)
{
    // Pads single digits: 7 gives "07", 12 gives "12".
    return (v < 10 ? "0" : "") + IntegerText(v);
}

} // namespace

std::string LocalTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    // localtime_r is the reentrant form; tm_year counts from 1900 and tm_mon from 0, hence the
    // added 1900 and 1 (tm_mon 0 prints "01").
    localtime_r(&now, &t);
    return IntegerText(t.tm_year + 1900) + "-" + TwoDigits(t.tm_mon + 1) + "-" + TwoDigits(t.tm_mday) + " " +
           TwoDigits(t.tm_hour) + ":" + TwoDigits(t.tm_min);
}

std::optional<std::string> WritePdfReport(const DesignCase& c, const PdfChoice& choice,
                                          const std::string& path)
{
    const Module& m = LoadedModule();
    if (m.write == nullptr)
        return "Could not write the report " + path + ": " + m.error;
    const std::string text = CaseToText(c);
    // Kept in a named local because r.runTime points into it for the duration of the call.
    const std::string runTime = choice.runTime.empty() ? LocalTimeNow() : choice.runTime;
    QuarvexReportRequest r{};
    // The request records its own byte size for the module.
    r.size = sizeof r;
    r.caseText = text.data();
    r.caseTextSize = text.size();
    r.path = path.c_str();
    r.engineer = choice.engineer.c_str();
    r.checker = choice.checker.c_str();
    r.notes = choice.notes.c_str();
    r.intervalFt = choice.intervalFt;
    r.letter = choice.letter ? 1 : 0;
    r.runTime = runTime.c_str();
    r.depthAxisMode = 1;
    // The buffer starts all nuls, so if the module fails without writing a message the returned
    // text is empty; otherwise it is read up to the first nul.
    std::vector<char> error(2048, '\0');
    if (m.write(&r, error.data(), error.size()) != 0)
        return std::string(error.data());
    return std::nullopt;
}

std::optional<std::string> WriteSitePdfReport(const std::string& title, const std::string& siteCsv,
                                              const std::string& profileCsv, const std::string& locations,
                                              const PdfChoice& choice, const std::string& path)
{
    const Module& m = LoadedModule();
    // A loaded module without the site entry point gets its own message; a module that failed to
    // load reports its load error.
    if (m.writeSite == nullptr)
        return "Could not write the report " + path + ": " +
               (m.error.empty() ? std::string("the report module lacks the site report") : m.error);
    const std::string runTime = choice.runTime.empty() ? LocalTimeNow() : choice.runTime;
    QuarvexSiteRequest r{};
    r.size = sizeof r;
    r.path = path.c_str();
    r.title = title.c_str();
    r.siteCsv = siteCsv.c_str();
    r.profileCsv = profileCsv.c_str();
    r.locations = locations.c_str();
    r.notes = choice.notes.c_str();
    r.letter = choice.letter ? 1 : 0;
    r.runTime = runTime.c_str();
    std::vector<char> error(2048, '\0');
    if (m.writeSite(&r, error.data(), error.size()) != 0)
        return std::string(error.data());
    return std::nullopt;
}

} // namespace quarvex::batch
