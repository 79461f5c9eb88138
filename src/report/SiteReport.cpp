/*
 * Turns the CSV text a site run leaves into the site summary's four-section ReportDocument, then
 * hands it to the PDF writer. CsvRows is a small CSV reader. Records keys each data row by the
 * heading row, and Cell reads those maps, giving an empty string for any absent column. SiteTable,
 * Plan and Profile each build one Section. BuildSiteReport puts them in kSiteTitles order ahead of
 * the notes section it builds itself, and SaveSiteReport just chains the build, ReportPdfBytes and
 * WritePdfReplacing.
 */
#include "report/SiteReport.h"

#include "project/NumberText.h"
#include "report/ReportPdf.h"

#include <map>

namespace quarvex::report {

namespace {

const char* const kSiteTitles[] = {"1. Site table", "2. Plan of the soundings", "3. Characteristic profile",
                                   "4. Notes and limitations"};

// One record of the CSV the site run writes: cells may be quoted, with "" for
// a quote inside.
std::vector<std::vector<std::string>> CsvRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    // Set between an opening and a closing quote; while it is set, commas and newlines stay in the
    // cell instead of ending it.
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside a quoted cell stands for one quote: for "b""c" the cell
            // becomes b"c, and i skips the second quote.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(std::move(cell));
            cell.clear();
        } else if (c == '\n') {
            // A CRLF line ending leaves \r at the end of the last cell; dropping it lets that cell
            // equal values such as the Status names exactly.
            if (!cell.empty() && cell.back() == '\r')
                cell.pop_back();
            row.push_back(std::move(cell));
            cell.clear();
            rows.push_back(std::move(row));
            row.clear();
        } else {
            cell += c;
        }
    }
    // A last line with no newline is still kept, while text ending in a newline adds no empty row,
    // because cell and row were both just cleared. Text a, with no newline gives the row {a,
    // empty}.
    if (!cell.empty() || !row.empty()) {
        row.push_back(std::move(cell));
        rows.push_back(std::move(row));
    }
    return rows;
}

// A table's rows as maps from its heading row's names.
std::vector<std::map<std::string, std::string>> Records(const std::string& text)
{
    const auto rows = CsvRows(text);
    std::vector<std::map<std::string, std::string>> records;
    // Row 0 is the heading row, so empty text or a heading alone yields no records. Cells beyond
    // the heading's width are dropped, and a short row simply lacks the later names.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        std::map<std::string, std::string> record;
        for (std::size_t k = 0; k < rows[r].size() && k < rows[0].size(); ++k)
            record[rows[0][k]] = rows[r][k];
        records.push_back(std::move(record));
    }
    return records;
}

std::string Cell(const std::map<std::string, std::string>& record, const std::string& name)
{
    const auto it = record.find(name);
    // An absent column reads as an empty string, which matches none of the Status values compared
    // below.
    return it == record.end() ? std::string() : it->second;
}

Section SiteTable(const std::vector<std::map<std::string, std::string>>& records, const MethodTable& methods)
{
    Section s{kSiteTitles[0], {}, false};
    // The design-load table is added only when the first record has the first method's Design
    // column; methods needs at least one entry for front() to be read.
    const bool load = !records.empty() && records.front().count(methods.front().key + "Design") != 0;
    std::vector<std::string> columns{"Sounding", "Status", "Tip depth (ft)"};
    for (const MethodEntry& m : methods)
        columns.push_back(m.name + " ultimate (tons)");
    Block t;
    t.kind = Block::Kind::Table;
    t.title = "Ultimate capacity at each sounding's pile tip step";
    t.columns = columns;
    // The statistics table starts from the tip table's columns, renames Sounding to Statistic and
    // drops Status and Tip depth (indices 1 and 2). That leaves the name plus one column per
    // method.
    Block stats = t;
    stats.title =
        "Over the soundings that completed (EN 1997-1 Annex A: R_c,k = min(mean / xi3, minimum / xi4))";
    stats.columns[0] = "Statistic";
    stats.columns.erase(stats.columns.begin() + 1, stats.columns.begin() + 3);
    for (const auto& r : records) {
        // Rows whose Status is site are statistics rows, not soundings. They carry only a name and
        // the ultimates, to fit the narrower statistics table, while every other row also gets its
        // status and tip depth.
        const bool site = Cell(r, "Status") == "site";
        std::vector<std::string> row{Cell(r, "Name")};
        if (!site)
            row.insert(row.end(), {Cell(r, "Status"), Cell(r, "TipDepth")});
        for (const MethodEntry& m : methods)
            row.push_back(Cell(r, m.key + "Ultimate"));
        if (site) {
            // The bold index is taken before the push, so it is the position the characteristic
            // row is about to take.
            if (row[0] == "characteristic")
                stats.boldRows.push_back(stats.rows.size());
            stats.rows.push_back(std::move(row));
        } else {
            t.rows.push_back(std::move(row));
        }
    }
    s.blocks.push_back(std::move(t));
    s.blocks.push_back(std::move(stats));
    if (load) {
        Block d;
        d.kind = Block::Kind::Table;
        d.title = "Design capacity at the tip and whether it carries the design load";
        d.columns = {"Sounding"};
        for (const MethodEntry& m : methods)
            d.columns.push_back(m.name + " (tons)");
        for (const auto& r : records) {
            // Only soundings with Status ok appear here. Each cell joins the design value and the
            // pass cell with one space: a design cell 120 and a pass cell X give 120 X.
            if (Cell(r, "Status") != "ok")
                continue;
            std::vector<std::string> row{Cell(r, "Name")};
            for (const MethodEntry& m : methods)
                row.push_back(Cell(r, m.key + "Design") + " " + Cell(r, m.key + "Pass"));
            d.rows.push_back(std::move(row));
        }
        s.blocks.push_back(std::move(d));
    }
    // Each failed sounding gets its own paragraph after all the tables, with the Message column as
    // the reason.
    for (const auto& r : records)
        if (Cell(r, "Status") == "failed") {
            Block f;
            f.kind = Block::Kind::Paragraph;
            f.text = Cell(r, "Name") + " was not designed: " + Cell(r, "Message");
            s.blocks.push_back(std::move(f));
        }
    return s;
}

Section Plan(const std::string& locations)
{
    Section s{kSiteTitles[1], {}, true};
    Block plan;
    plan.kind = Block::Kind::Plan;
    std::vector<std::string> unplaced;
    // The locations text has no heading row, so every line is a sounding. Lines with an empty
    // first cell are skipped, not listed as unplaced.
    for (const auto& row : CsvRows(locations)) {
        if (row.empty() || row[0].empty())
            continue;
        const auto lat = row.size() > 1 ? ToDouble(row[1]) : std::nullopt;
        const auto lon = row.size() > 2 ? ToDouble(row[2]) : std::nullopt;
        // A place needs both numbers parsed and inside ±90 latitude and ±180 longitude, and it is
        // stored longitude first. Anything else goes to the unplaced list.
        if (lat && lon && *lat >= -90 && *lat <= 90 && *lon >= -180 && *lon <= 180)
            plan.places.push_back({row[0], *lon, *lat});
        else
            unplaced.push_back(row[0]);
    }
    // With no placed sounding the section holds only this explanation and returns early, so the
    // unplaced list is not shown either.
    if (plan.places.empty()) {
        Block none;
        none.kind = Block::Kind::Paragraph;
        none.text = "The soundings' places are not known (no latitude and longitude in the data files or "
                    "the options), so no plan is drawn.";
        s.blocks.push_back(std::move(none));
        return s;
    }
    s.blocks.push_back(std::move(plan));
    if (!unplaced.empty()) {
        Block note;
        note.kind = Block::Kind::Paragraph;
        note.text = "Not on the plan (place not known):";
        for (const std::string& name : unplaced)
            note.text += " " + name;
        s.blocks.push_back(std::move(note));
    }
    return s;
}

Section Profile(const std::string& profileCsv, const MethodTable& methods)
{
    Section s{kSiteTitles[2], {}, true};
    Block graphs;
    graphs.kind = Block::Kind::Graphs;
    Graph g;
    g.title = "Characteristic ultimate capacity R_c,k (solid) and mean (dashed)";
    g.valueTitle = "Capacity (tons)";
    g.depthTitle = "Depth (ft)";
    const auto records = Records(profileCsv);
    for (const MethodEntry& m : methods) {
        // Each method yields two curves in its own colour that differ only in name and flag (false
        // for characteristic, true for mean). Both are added even when they collect no points.
        Curve characteristic{m.name + " characteristic", m.colour, false, {}};
        Curve mean{m.name + " mean", m.colour, true, {}};
        for (const auto& r : records) {
            const auto depth = ToDouble(Cell(r, "Depth"));
            const auto value = ToDouble(Cell(r, m.key + "Characteristic"));
            const auto average = ToDouble(Cell(r, m.key + "Mean"));
            // A point is added only where the depth and that value both parse, so a blank cell
            // leaves that depth out of that one curve.
            if (depth && value)
                characteristic.points.emplace_back(*depth, *value);
            if (depth && average)
                mean.points.emplace_back(*depth, *average);
        }
        g.curves.push_back(std::move(characteristic));
        g.curves.push_back(std::move(mean));
    }
    graphs.graphs.push_back(std::move(g));
    s.blocks.push_back(std::move(graphs));
    Block note;
    note.kind = Block::Kind::Paragraph;
    note.text =
        "At each depth over the soundings that reach it (site-profile.csv lists every step with its count "
        "and factors).";
    s.blocks.push_back(std::move(note));
    return s;
}

} // namespace

std::vector<std::string> SiteSectionTitles()
{
    return {std::begin(kSiteTitles), std::end(kSiteTitles)};
}

ReportDocument BuildSiteReport(const SiteReportInput& in, const std::string& programVersion,
                               const MethodTable& methods)
{
    ReportDocument d;
    d.headerLeft = in.title;
    d.headerRight = "Site summary";
    d.programName = "Quarvex " + programVersion;
    d.runTime = in.runTime;
    d.page = in.page;
    d.documentTitle = "Site summary report: " + in.title;
    const auto records = Records(in.siteCsv);
    d.sections.push_back(SiteTable(records, methods));
    d.sections.push_back(Plan(in.locations));
    d.sections.push_back(Profile(in.profileCsv, methods));
    Section notes{kSiteTitles[3], {}, false};
    Block n;
    n.kind = Block::Kind::Paragraph;
    n.title = "Engineer's notes";
    // Notes made only of spaces count as none; any other notes are kept untrimmed.
    n.text = TrimSpaces(in.notes).empty() ? std::string("No notes.") : in.notes;
    notes.blocks.push_back(n);
    n.title = "Limitations";
    n.text = ResponsibilityStatement(methods) +
             " Each sounding's own calculation report shows its input, working and verification.";
    notes.blocks.push_back(std::move(n));
    d.sections.push_back(std::move(notes));
    return d;
}

std::optional<std::string> SaveSiteReport(const SiteReportInput& in, const std::string& path)
{
    // Uses BuildSiteReport's default method table. A failed write comes back as the reason, and
    // the earlier file stays.
    return WritePdfReplacing(ReportPdfBytes(BuildSiteReport(in, ProgramVersion())), path);
}

} // namespace quarvex::report
