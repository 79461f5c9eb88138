#include "input/formats/AgsReader.h"

#include "input/Coordinates.h"
#include "project/NumberText.h"

#include <algorithm>
#include <array>
#include <map>

namespace quarvex::formats {

namespace {

struct Row {
    std::vector<std::string> Fields; // without the leading "DATA"
    int Line = 0;
};

struct Group {
    std::string Name;
    int Line = 0; // of its GROUP row
    std::vector<std::string> Headings;
    int HeadingLine = 0;
    std::vector<std::string> Units;
    int UnitLine = 0;
    std::vector<Row> Rows;

    // Column of a heading, or -1.
    int Find(std::string_view heading) const
    {
        for (std::size_t k = 0; k < Headings.size(); ++k)
            if (Headings[k] == heading)
                return static_cast<int>(k);
        return -1;
    }
    std::string_view UnitOf(int column) const
    {
        return column >= 0 && static_cast<std::size_t>(column) < Units.size() ? Units[column]
                                                                              : std::string_view();
    }
};

std::string_view At(const Row& row, int column)
{
    return column >= 0 && static_cast<std::size_t>(column) < row.Fields.size()
               ? std::string_view(row.Fields[column])
               : std::string_view();
}

// Groups by name: a file may hold thousands, each looked up as it comes.
using Groups = std::map<std::string, Group, std::less<>>;

std::string ReadGroups(const std::vector<TextLine>& lines, const std::string& path, Groups& groups)
{
    Group* current = nullptr;
    for (const TextLine& line : lines) {
        if (TrimBlanks(line.Text).empty())
            continue;
        auto fields = SplitDelimited(line.Text, ',');
        if (!fields)
            return LineError(path, line.Number, "a quoted field is not closed");
        const std::string kind = (*fields)[0];
        fields->erase(fields->begin());
        if (kind == "GROUP") {
            if (fields->empty() || fields->front().empty())
                return LineError(path, line.Number, "GROUP row without a group name");
            const auto [at, added] =
                groups.try_emplace(fields->front(), Group{fields->front(), line.Number, {}, 0, {}, 0, {}});
            if (!added)
                return LineError(path, line.Number,
                                 "group " + at->second.Name + " appears a second time (first at line " +
                                     DecimalText(at->second.Line) + ")");
            current = &at->second;
            continue;
        }
        if (kind != "HEADING" && kind != "UNIT" && kind != "TYPE" && kind != "DATA")
            return LineError(path, line.Number,
                             "row begins with '" + kind + "', not GROUP, HEADING, UNIT, TYPE or DATA");
        if (!current)
            return LineError(path, line.Number, kind + " row before any GROUP row");
        // A second HEADING or UNIT row would read the rows before it by the new
        // columns or units: qc and fs change places, or scale by 1000.
        if (const int first = kind == "HEADING" ? current->HeadingLine
                              : kind == "UNIT"  ? current->UnitLine
                                                : 0;
            first != 0)
            return LineError(path, line.Number,
                             "a second " + kind + " row in group " + current->Name +
                                 " (the first is at line " + DecimalText(first) + "); an AGS4 group has one");
        if (kind == "HEADING") {
            current->Headings = std::move(*fields);
            current->HeadingLine = line.Number;
            continue;
        }
        if (current->Headings.empty())
            return LineError(path, line.Number,
                             kind + " row of group " + current->Name + " before its HEADING row");
        if (fields->size() != current->Headings.size())
            return LineError(path, line.Number,
                             kind + " row has " + DecimalText(static_cast<long long>(fields->size())) +
                                 " fields where the HEADING row of group " + current->Name + " has " +
                                 DecimalText(static_cast<long long>(current->Headings.size())));
        if (kind == "UNIT") {
            current->Units = std::move(*fields);
            current->UnitLine = line.Number;
        } else if (kind == "DATA") {
            current->Rows.push_back(Row{std::move(*fields), line.Number});
        }
    }
    return {};
}

const Group* FindGroup(const Groups& groups, std::string_view name)
{
    const auto g = groups.find(name);
    return g == groups.end() ? nullptr : &g->second;
}

// The piezocone's headings of group SCPT, each a channel of the sounding.
constexpr int kChannelCount = 4;
constexpr const char* kChannelHeadings[kChannelCount] = {"SCPT_PWP1", "SCPT_PWP2", "SCPT_PWP3", "SCPT_QT"};
ChannelValues& ChannelOf(SoundingChannels& c, int k)
{
    switch (k) {
    case 0:
        return c.U1;
    case 1:
        return c.U2;
    case 2:
        return c.U3;
    default:
        return c.CorrectedCone;
    }
}

struct Push {
    std::string Test;
    std::vector<Single> Depth, Tip, Sleeve;
    std::array<ChannelValues, kChannelCount> Channels;
    std::vector<int> Lines;
};

struct Location {
    std::string Id;
    int FirstLine = 0;
    std::vector<Push> Pushes; // in file order
    std::map<std::string, std::size_t, std::less<>> PushIndex;
    std::int32_t Dropped = 0;
};

} // namespace

bool AgsReader::Recognises(std::string_view firstBytes) const
{
    std::string_view t = StripBom(firstBytes);
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n'))
        t.remove_prefix(1);
    return t.starts_with("\"GROUP\"");
}

ReadOutcome AgsReader::Parse(std::string_view text, const std::string& path) const
{
    Groups groups;
    if (std::string e = ReadGroups(SplitLines(text), path, groups); !e.empty())
        return {{}, e};

    const Group* scpt = FindGroup(groups, "SCPT");
    if (!scpt)
        return {{}, FileError(path, "the AGS4 group SCPT (cone readings) is missing")};
    const Group* loca = FindGroup(groups, "LOCA");
    if (!loca)
        return {{}, FileError(path, "the AGS4 group LOCA (locations) is missing")};

    const int locCol = scpt->Find("LOCA_ID");
    const int testCol = scpt->Find("SCPG_TESN");
    const int depthCol = scpt->Find("SCPT_DPTH");
    const int tipCol = scpt->Find("SCPT_RES");
    const int sleeveCol = scpt->Find("SCPT_FRES");
    for (auto [column, heading] : {std::pair{locCol, "LOCA_ID"}, std::pair{depthCol, "SCPT_DPTH (depth)"},
                                   std::pair{tipCol, "SCPT_RES (cone resistance)"},
                                   std::pair{sleeveCol, "SCPT_FRES (sleeve friction)"}})
        if (column < 0)
            return {{},
                    LineError(path, scpt->HeadingLine, std::string("group SCPT has no heading ") + heading)};
    if (scpt->UnitLine == 0)
        return {{},
                LineError(path, scpt->Line, "group SCPT has no UNIT row, so its units cannot be checked")};
    Unit units[3] = {};
    int k = 0;
    for (int column : {depthCol, tipCol, sleeveCol}) {
        const Unit u = ParseUnit(scpt->UnitOf(column));
        const bool length = column == depthCol;
        if (length ? u != Unit::Metre : (u != Unit::MPa && u != Unit::KPa))
            return {{},
                    LineError(path, scpt->UnitLine,
                              "unit '" + std::string(scpt->UnitOf(column)) + "' of " +
                                  scpt->Headings[column] + " cannot be converted; Quarvex reads " +
                                  (length ? "m" : "MN/m2 (MPa) or kN/m2 (kPa)"))};
        units[k++] = u;
    }
    // Channels in a unit this program cannot convert are left out rather than
    // refusing a file that reads without them.
    int channelCol[kChannelCount] = {};
    Unit channelUnit[kChannelCount] = {};
    for (int c = 0; c < kChannelCount; ++c) {
        channelCol[c] = scpt->Find(kChannelHeadings[c]);
        channelUnit[c] = ParseUnit(scpt->UnitOf(channelCol[c]));
        if (channelUnit[c] != Unit::MPa && channelUnit[c] != Unit::KPa)
            channelCol[c] = -1;
    }

    const int locaId = loca->Find("LOCA_ID");
    const int locaGl = loca->Find("LOCA_GL");
    if (locaId < 0)
        return {{}, LineError(path, loca->HeadingLine, "group LOCA has no heading LOCA_ID")};
    if (locaGl >= 0 && !loca->UnitOf(locaGl).empty() && ParseUnit(loca->UnitOf(locaGl)) != Unit::Metre)
        return {{},
                LineError(path, loca->UnitLine,
                          "unit '" + std::string(loca->UnitOf(locaGl)) +
                              "' of LOCA_GL cannot be converted; Quarvex reads m")};

    std::vector<Location> locations; // in file order
    std::map<std::string, std::size_t, std::less<>> locationIndex;
    for (const Row& row : scpt->Rows) {
        const std::string_view id = At(row, locCol);
        auto [known, added] = locationIndex.try_emplace(std::string(id), locations.size());
        if (added)
            locations.push_back(Location{std::string(id), row.Line, {}, {}, 0});
        Location* loc = &locations[known->second];
        const std::string_view values[3] = {At(row, depthCol), At(row, tipCol), At(row, sleeveCol)};
        if (values[0].empty() || values[1].empty() || values[2].empty()) {
            ++loc->Dropped; // AGS leaves a field empty where there is no value
            continue;
        }
        Single reading[3] = {};
        for (int c = 0; c < 3; ++c) {
            const auto v = ValueIn(values[c], units[c]);
            if (!v)
                return {{},
                        LineError(path, row.Line,
                                  scpt->Headings[c == 0   ? depthCol
                                                 : c == 1 ? tipCol
                                                          : sleeveCol] +
                                      " value '" + std::string(values[c]) + "' is not a number")};
            reading[c] = *v;
        }
        const std::string_view test = At(row, testCol);
        auto [pushAt, newPush] = loc->PushIndex.try_emplace(std::string(test), loc->Pushes.size());
        if (newPush)
            loc->Pushes.push_back(Push{std::string(test), {}, {}, {}, {}, {}});
        Push* push = &loc->Pushes[pushAt->second];
        for (int c = 0; c < kChannelCount; ++c)
            if (channelCol[c] >= 0)
                push->Channels[c].push_back(ValueIn(At(row, channelCol[c]), channelUnit[c]));
        push->Depth.push_back(reading[0]);
        push->Tip.push_back(reading[1]);
        push->Sleeve.push_back(reading[2]);
        push->Lines.push_back(row.Line);
    }

    SoundingInfo project;
    if (const Group* proj = FindGroup(groups, "PROJ"); proj && !proj->Rows.empty()) {
        const Row& row = proj->Rows.front();
        project.ProjectNumber = At(row, proj->Find("PROJ_ID"));
        project.ProjectTitle = At(row, proj->Find("PROJ_NAME"));
        // The contractor did the test; the client stands in when no contractor is named.
        project.Company = At(row, proj->Find("PROJ_CONT"));
        if (project.Company.empty())
            project.Company = At(row, proj->Find("PROJ_CLNT"));
    }

    // The cone's net area ratio by location and test (group SCPG, SCPG_CAR).
    std::map<std::pair<std::string, std::string>, Single> areaRatios;
    if (const Group* scpg = FindGroup(groups, "SCPG")) {
        const int loc = scpg->Find("LOCA_ID");
        const int tesn = scpg->Find("SCPG_TESN");
        const int car = scpg->Find("SCPG_CAR");
        if (loc >= 0 && car >= 0)
            for (const Row& row : scpg->Rows)
                if (const auto a = ToDouble(At(row, car)); a && *a > 0 && *a <= 1)
                    areaRatios.try_emplace({std::string(At(row, loc)), std::string(At(row, tesn))},
                                           static_cast<Single>(*a));
    }

    // The first LOCA row of each location, as a search from the top would find it.
    std::map<std::string_view, const Row*> locaRows;
    for (const Row& row : loca->Rows)
        locaRows.try_emplace(At(row, locaId), &row);

    ReadOutcome out;
    for (Location& loc : locations) {
        const auto found = locaRows.find(loc.Id);
        const Row* where = found == locaRows.end() ? nullptr : found->second;
        if (!where)
            return {{},
                    LineError(path, loc.FirstLine,
                              "location '" + loc.Id + "' has readings in SCPT but no row in group LOCA")};
        for (const Push& p : loc.Pushes)
            if (std::string e = CheckDepthOrder(p.Depth, p.Lines, path); !e.empty())
                return {{}, e};
        std::stable_sort(loc.Pushes.begin(), loc.Pushes.end(),
                         [](const Push& a, const Push& b) { return a.Depth.front() < b.Depth.front(); });
        Sounding s;
        s.UnitSystem = kUnitsSI;
        s.Info = project;
        s.Info.Name = loc.Id;
        s.Info.X = At(*where, loca->Find("LOCA_NATE"));
        s.Info.Y = At(*where, loca->Find("LOCA_NATN"));
        if (const std::string_view grid = At(*where, loca->Find("LOCA_GREF")); !grid.empty()) {
            s.Info.XYSystem = "LOCA_GREF '" + std::string(grid) + "'";
            s.Info.XYEpsg = AgsGridEpsg(grid);
        }
        s.Info.Latitude = At(*where, loca->Find("LOCA_LAT"));
        s.Info.Longitude = At(*where, loca->Find("LOCA_LON"));
        s.Info.Date = At(*where, loca->Find("LOCA_STAR"));
        if (const std::string_view gl = At(*where, locaGl); !gl.empty()) {
            const auto level = GroundLevelM(gl);
            if (!level)
                return {{}, LineError(path, where->Line, "LOCA_GL value " + GroundLevelRefusal(gl))};
            s.Info.GroundLevelM = *level;
        }
        s.DroppedReadings = loc.Dropped;
        for (std::size_t i = 0; i < loc.Pushes.size(); ++i) {
            const Push& p = loc.Pushes[i];
            // Pushes that overlap would interleave two records of the same depths;
            // which one holds is the engineer's call, not the reader's.
            if (!s.Depth.empty() && p.Depth.front() < s.Depth.back())
                return {{},
                        LineError(path, p.Lines.front(),
                                  "push " + p.Test + " of location '" + loc.Id + "' starts at " +
                                      ShortestForm(p.Depth.front()) + " m, above the end of push " +
                                      loc.Pushes[i - 1].Test + " at " + ShortestForm(s.Depth.back()) +
                                      " m; overlapping pushes cannot be joined")};
            s.Depth.insert(s.Depth.end(), p.Depth.begin(), p.Depth.end());
            s.Tip.insert(s.Tip.end(), p.Tip.begin(), p.Tip.end());
            s.Sleeve.insert(s.Sleeve.end(), p.Sleeve.begin(), p.Sleeve.end());
            for (int c = 0; c < kChannelCount; ++c)
                if (channelCol[c] >= 0) {
                    ChannelValues& to = ChannelOf(s.Channels, c);
                    to.insert(to.end(), p.Channels[c].begin(), p.Channels[c].end());
                }
            // Pushes of one location are made with one cone as a rule; the
            // first push that names its ratio speaks for the sounding.
            if (!s.Channels.AreaRatio)
                if (const auto a = areaRatios.find({loc.Id, p.Test}); a != areaRatios.end())
                    s.Channels.AreaRatio = a->second;
        }
        if (!s.Depth.empty())
            out.Soundings.push_back(std::move(s));
    }
    return out;
}

} // namespace quarvex::formats
