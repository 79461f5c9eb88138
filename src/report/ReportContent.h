#pragma once
// What the calculation report says, worked out once from a design case and its
// outcome: the page header and footer texts and the eight sections, each a list
// of blocks (fields, tables, graphs as curves, preformatted working). Plain
// C++: the painter lays the blocks out on pages and draws them, and the tests
// read the numbers here without a PDF.

#include "design/Methods.h"
#include "pipeline/Design.h"
#include "pipeline/DesignCase.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarvex::report {

enum class PageSize { A4, Letter };

struct ReportOptions {
    std::string engineer;
    std::string checker;
    std::string notes;
    // The depth interval of the capacity tables (ft); 0: by the units the data
    // came in (1 m for SI readings, 2 ft otherwise).
    double intervalFt = 0;
    PageSize page = PageSize::A4;
    std::string runTime; // as the footer prints it: "2026-12-13 08:42"
    // 1 depth, -1 elevation: as the plot screens were set.
    int depthAxisMode = 1;
    // The methods whose working is shown (their working names); empty: all.
    std::vector<std::string> workingMethods;
};

// The paper of a country (ISO 3166 code, "US"): Letter in the United States
// and Canada, A4 elsewhere.
PageSize PageSizeForCountry(const std::string& isoCode);

// The name offered for a report: the data file's name without its folders and
// extension, then "-report.pdf"; "report.pdf" without a data file.
std::string ReportFileName(const std::string& dataFile);

inline constexpr double kMetreInFeet = 3.2808399;
// The default interval: 1 m for readings that came in metres, 2 ft otherwise.
double DefaultIntervalFt(Integer unitSystem);

// The interval box's choices and their values (ft), the default first.
struct IntervalChoice {
    std::string caption; // "1 m", "2 ft"
    double feet = 0;
};
std::vector<IntervalChoice> IntervalChoices(Integer unitSystem);

// The steps a capacity table lists: in the range, the first step at or below
// each multiple of the interval, then the tip step (once).
std::vector<int> TableSteps(const Project& p, int firstStep, int tipStep, double intervalFt);

struct Curve {
    std::string legend;
    Rgb colour;
    bool dashed = false;
    std::vector<std::pair<double, double>> points; // (depth coordinate, value)
};

struct Graph {
    std::string title;
    std::string valueTitle;
    std::string depthTitle;
    std::vector<Curve> curves;
    // A vertical line at a value (the required design capacity).
    std::optional<double> marker;
    std::string markerLegend;
    bool elevation = false; // the coordinate grows upwards
    std::optional<double> valueMax;
};

struct Block {
    enum class Kind { Paragraph, Fields, Table, Graphs, Working, Box, Plan };
    Kind kind = Kind::Paragraph;
    std::string title; // a sub-heading above the block (may be empty)
    std::string text;  // paragraph, working (monospaced lines)
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::size_t> boldRows;
    std::vector<Graph> graphs; // side by side
    // A plan: named places by longitude and latitude (degrees).
    struct Place {
        std::string name;
        double longitude = 0;
        double latitude = 0;
    };
    std::vector<Place> places;
};

struct Section {
    std::string title;
    std::vector<Block> blocks;
    bool newPage = true; // false: it follows the section before on its page
};

struct ReportDocument {
    std::string headerLeft;  // project number and title
    std::string headerRight; // CPT number and pile
    std::string programName; // "Quarvex 2.3"
    std::string runTime;
    PageSize page = PageSize::A4;
    std::string documentTitle; // the PDF's title
    std::vector<Section> sections;
};

// The titles of the eight sections, in order.
std::vector<std::string> SectionTitles();

// The program's standard statement: the methods of the table are empirical and
// the engineer is responsible.
std::string ResponsibilityStatement(const MethodTable& methods);

// Everything the report shows. The outcome must be that of designing the case;
// nothing is designed here.
ReportDocument BuildReport(const DesignCase& c, const CaseOutcome& outcome, const ReportOptions& options,
                           const std::string& programVersion, const MethodTable& methods = DefaultMethods());

} // namespace quarvex::report
