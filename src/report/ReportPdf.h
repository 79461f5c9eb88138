#pragma once
// The calculation report as a PDF: the document's blocks laid out on A4 or
// Letter pages under a header and over a footer ("page N of M"), text as text
// in embedded fonts and the graphs as vector paths. Needs a QGuiApplication
// (the offscreen platform will do); no widgets.

#include "pipeline/DesignCase.h"
#include "report/ReportContent.h"

#include <QByteArray>

#include <optional>
#include <string>

namespace quarvex::report {

// The PDF's bytes.
QByteArray ReportPdfBytes(const ReportDocument& document);

// Designs the case (writing no output file), makes its report and writes it
// through a part file beside `path`, so that a report that cannot be written
// leaves an earlier file whole. Nothing on success; otherwise why not.
std::optional<std::string> SaveCalculationReport(const DesignCase& c, const ReportOptions& options,
                                                 const std::string& path);

// Writes a PDF's bytes through a part file beside `path`; nothing when
// written, otherwise why not (the earlier file stays).
std::optional<std::string> WritePdfReplacing(const QByteArray& pdf, const std::string& path);

// The version the footer names.
std::string ProgramVersion();

} // namespace quarvex::report
