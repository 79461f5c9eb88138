#include "report/ReportContent.h"

#include "design/DesignReport.h"
#include "design/Verification.h"
#include "design/Working.h"
#include "pipeline/CptuCase.h"
#include "project/NumberText.h"
#include "project/Units.h"
#include "results/CsvExport.h"
#include "screenlogic/DesignView.h"
#include "screenlogic/PlotLogic.h"
#include "screenlogic/WorkingView.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace quarvex::report {

namespace {

const char* const kTitles[] = {
    "1. Summary",           "2. Input data",           "3. Cone data and soil classification",
    "4. Pile and analysis", "5. Capacities",           "6. Working at the pile tip",
    "7. Verification",      "8. Notes and limitations"};

std::string Or(const std::string& text, const char* none)
{
    return TrimSpaces(text).empty() ? std::string(none) : text;
}

std::string Feet(Single v)
{
    return GeneralForm(v) + " ft";
}

std::string Tons(Single v)
{
    return GeneralForm(v) + " tons";
}

// The name a file was given, without its folders.
std::string BaseName(const std::string& path)
{
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string UnitsAsRead(const DesignCase& c)
{
    switch (c.sounding.unitSystem) {
    case kUnitsSI:
        return "m and MPa";
    case kUnitsMillivolts: {
        std::string t = "m and millivolts";
        if (c.millivolts)
            t += " (tip " + ShortestForm(c.millivolts->tip) + ", sleeve " +
                 ShortestForm(c.millivolts->sleeve) + " tsf per millivolt)";
        return t;
    }
    default:
        return "ft and tsf";
    }
}

bool InMetres(Integer unitSystem)
{
    return unitSystem == kUnitsSI || unitSystem == kUnitsMillivolts;
}

std::string PileText(const DesignCase& c)
{
    return std::string(c.pileShape == 1 ? "round" : "square") + " pile " + TrimSpaces(c.pileSizeText).data() +
           " in";
}

// The method arrays in force: the corrected copies while corrections apply.
ConstMethodArrays InForce(const Project& p, const MethodEntry& m, bool corrected)
{
    return corrected ? m.Corrected(p) : m.Results(p);
}

Single At(const Array1<Single>* a, int step)
{
    return a != nullptr && step >= 1 && step <= a->size() ? (*a)[step] : 0.0F;
}

const char* CapacityWord(bool corrected)
{
    return corrected ? "corrected ultimate" : "ultimate";
}

std::string CapitalisedName(std::string s)
{
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z')
        s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

Block Paragraph(std::string text, std::string title = {})
{
    Block b;
    b.kind = Block::Kind::Paragraph;
    b.title = std::move(title);
    b.text = std::move(text);
    return b;
}

Block Fields(std::vector<std::pair<std::string, std::string>> fields, std::string title = {})
{
    Block b;
    b.kind = Block::Kind::Fields;
    b.title = std::move(title);
    b.fields = std::move(fields);
    return b;
}

Block Table(std::vector<std::string> columns, std::string title = {})
{
    Block b;
    b.kind = Block::Kind::Table;
    b.title = std::move(title);
    b.columns = std::move(columns);
    return b;
}

Section SummarySection(const DesignCase& c, const CaseOutcome& o, const ReportOptions& options,
                       const MethodTable& methods, bool corrected)
{
    Section s{kTitles[0], {}};
    const Project& p = *o.project;
    const StepRange steps = AnalysisSteps(p);
    s.blocks.push_back(
        Fields({{"Project", Or(c.information.projectNumber, "-") + "  " + c.information.title},
                {"CPT", Or(c.information.cptNo, "-")},
                {"Pile", PileText(c)},
                {"Pile tip step", steps.empty() ? std::string("no step lies in the analysis range")
                                                : Feet(p.StepDepth[steps.last])},
                {"Prepared by (engineer)", Or(options.engineer, "-")},
                {"Checked by", Or(options.checker, "-")}}));
    if (o.decision) {
        const DesignDecision& d = *o.decision;
        const std::string capacity = DesignCapacityName(d.basis.basis);
        Block box;
        box.kind = Block::Kind::Box;
        box.title = "Design decision";
        box.fields = {{"Design load Q", Tons(d.basis.load) + " (compression)"},
                      {"Basis", DesignBasisLine(d)},
                      {"Required " + capacity, Tons(d.required)},
                      {"Capacities from", std::string(CapacityWord(corrected)) + " capacities"}};
        box.columns = {"Method",
                       FactorCaption(d.basis.basis),
                       "Required tip depth (ft)",
                       CapitalisedName(capacity) + " at the tip (tons)",
                       "Utilisation",
                       "Result"};
        for (const MethodDecision& m : d.methods)
            box.rows.push_back({m.method.name, ShortestForm(m.method.factor),
                                m.Reached() ? GeneralForm(m.requiredDepth) : std::string(kNotReached),
                                GeneralForm(m.tipCapacity), UtilisationText(m.utilisation),
                                m.passes ? "pass" : "fail"});
        box.text = d.AllPass() ? "Every method carries the design load at the pile tip."
                               : "The design load is not carried at the pile tip by every method.";
        s.blocks.push_back(std::move(box));
    } else if (!steps.empty()) {
        Block t =
            Table({"Method", std::string("End bearing, ") + CapacityWord(corrected) + " (tons)",
                   std::string("Friction, ") + CapacityWord(corrected) + " (tons)",
                   std::string(corrected ? "Corrected ultimate" : "Ultimate") + " capacity (tons)"},
                  "Capacities at the pile tip step, " + Feet(p.StepDepth[steps.last]) + " (no design load)");
        for (const MethodEntry& m : methods) {
            const ConstMethodArrays a = InForce(p, m, corrected);
            t.rows.push_back({m.name, GeneralForm(At(a.endBearing, steps.last)),
                              GeneralForm(At(a.friction, steps.last)),
                              GeneralForm(At(a.ultimate, steps.last))});
        }
        s.blocks.push_back(std::move(t));
    }
    return s;
}

Section InputSection(const DesignCase& c, const CaseOutcome& o)
{
    Section s{kTitles[1], {}};
    const SoundingData& d = c.sounding;
    const Project& p = *o.project;
    const bool metres = InMetres(d.unitSystem);
    std::string range = "none";
    if (!d.depth.empty()) {
        const auto [lo, hi] = std::minmax_element(d.depth.begin(), d.depth.end());
        range = GeneralForm(*lo) + " to " + GeneralForm(*hi) + (metres ? " m" : " ft");
        if (metres)
            range += " (" + GeneralForm(DepthInFeet(*lo)) + " to " + GeneralForm(DepthInFeet(*hi)) + " ft)";
    }
    int tipsRaised = 0;
    int sleevesRaised = 0;
    for (std::size_t k = 0; k < d.tip.size(); ++k) {
        tipsRaised += d.tip[k] <= 0 ? 1 : 0;
        sleevesRaised += k < d.sleeve.size() && d.sleeve[k] < 0 ? 1 : 0;
    }
    int ratiosCapped = 0;
    for (int j = 1; j <= p.NumReadings && j <= p.RatioData.size(); ++j)
        ratiosCapped += p.RatioData[j] == 20.0F ? 1 : 0;
    const ProjectInformation& i = c.information;
    s.blocks.push_back(
        Fields({{"Data file", BaseName(d.sourcePath)},
                {"Format", d.format + (d.soundingId.empty() ? std::string() : ", sounding " + d.soundingId)},
                {"SHA-256", Or(d.sourceSha256, "not computed")},
                {"Readings read", IntegerText(static_cast<long long>(d.depth.size()))},
                {"Readings left out", IntegerText(d.droppedReadings) + " marked void in the file"},
                {"Depth range", range},
                {"Units as read", UnitsAsRead(c)},
                {"Units used", "ft and tsf (ton/ft\xC2\xB2); capacities in tons"},
                {"Ground elevation",
                 i.groundElevation == kNoElevation ? std::string("not entered") : Feet(i.groundElevation)},
                {"Latitude, longitude", TrimSpaces(i.latitude).empty() && TrimSpaces(i.longitude).empty()
                                            ? std::string("not given")
                                            : i.latitude + ", " + i.longitude + " (WGS 84)"}},
               "Data"));
    s.blocks.push_back(
        Fields({{"Tip resistance at or below 0, set to 1 tsf", IntegerText(tipsRaised) + " readings"},
                {"Sleeve friction below 0, set to 0", IntegerText(sleevesRaised) + " readings"},
                {"Friction ratio capped at 20 %", IntegerText(ratiosCapped) + " readings"}},
               "Cleaning applied"));
    s.blocks.push_back(Fields({{"Project number", Or(i.projectNumber, "-")},
                               {"Company", Or(i.company, "-")},
                               {"Project title", Or(i.title, "-")},
                               {"Station", Or(i.station, "-")},
                               {"Offset", Or(i.offset, "-")},
                               {"Structure number", Or(i.structNo, "-")},
                               {"Date", Or(i.date, "-")},
                               {"CPT number", Or(i.cptNo, "-")},
                               {"Comments", Or(i.comments, "-")}},
                              "Project information"));
    return s;
}

bool UseElevation(const Project& p, int depthAxisMode)
{
    return depthAxisMode == -1 && p.GroundElevation != kNoElevation;
}

Graph ReadingGraph(const Project& p, bool elevation, const std::string& title, const std::string& valueTitle,
                   const ReadingArray& values, Rgb colour)
{
    Graph g;
    g.title = title;
    g.valueTitle = valueTitle;
    g.depthTitle = plots::DepthTitle(elevation ? -1 : 1);
    g.elevation = elevation;
    Curve curve{title, colour, false, {}};
    curve.points.reserve(static_cast<std::size_t>(std::max(p.NumReadings, 0)));
    for (int j = 1; j <= p.NumReadings; ++j)
        curve.points.emplace_back(elevation ? p.ElevData[j] : p.DepthData[j], values[j]);
    g.curves.push_back(std::move(curve));
    return g;
}

// A piezocone sounding's interpretation as the CPTu screen shows it: the inputs
// it was made with, and qc with qt, u2 with u0, and Ic against depth (m). A
// sounding without pore pressures has none, and its report is as it was.
std::optional<Block> CptuBlock(const DesignCase& c)
{
    const CptuProfile profile = DeriveCptu(c);
    if (!profile.hasU2 || profile.rows.empty())
        return std::nullopt;
    Block b;
    b.kind = Block::Kind::Graphs;
    b.title = "Piezocone (CPTu): groundwater " + ShortestForm(profile.waterDepth) +
              " m below the ground, area "
              "ratio " +
              ShortestForm(profile.areaRatio) + (profile.areaRatioDefault ? " (default)" : "") +
              ", unit weight " +
              (c.cptu.unitWeight                  ? ShortestForm(*c.cptu.unitWeight) + " kN/m3"
               : !c.cptu.unitWeightLayers.empty() ? std::string("per layer")
                                                  : std::string("by Robertson and Cabal (2010)")) +
              ", the methods take " + (c.resistance == ConeResistanceUsed::Qt ? "qt" : "qc");
    auto graph = [](const char* title, const char* valueTitle) {
        Graph g;
        g.title = title;
        g.valueTitle = valueTitle;
        g.depthTitle = "Depth (m)";
        return g;
    };
    Graph resistance = graph("Cone resistance", "qc, qt (MPa)");
    Curve qc{"qc", {0, 0, 255}, false, {}};
    Curve qt{"qt", {0, 0, 128}, true, {}};
    Graph pore = graph("Pore pressure", "u2, u0 (kPa)");
    Curve u2{"u2", {0, 128, 255}, false, {}};
    Curve u0{"u0", {0, 0, 0}, true, {}};
    Graph index = graph("Soil behaviour type index", "Ic");
    Curve ic{"Ic", {153, 0, 153}, false, {}};
    for (const CptuRow& row : profile.rows) {
        qc.points.emplace_back(row.depth, row.qc);
        qt.points.emplace_back(row.depth, row.qt);
        if (row.u2)
            u2.points.emplace_back(row.depth, *row.u2);
        u0.points.emplace_back(row.depth, row.u0);
        if (row.ic)
            ic.points.emplace_back(row.depth, *row.ic);
    }
    resistance.curves = {std::move(qc), std::move(qt)};
    pore.curves = {std::move(u2), std::move(u0)};
    index.curves = {std::move(ic)};
    b.graphs = {std::move(resistance), std::move(pore), std::move(index)};
    return b;
}

Section PlotSection(const DesignCase& c, const CaseOutcome& o, const ReportOptions& options)
{
    Section s{kTitles[2], {}};
    const Project& p = *o.project;
    const bool elevation = UseElevation(p, options.depthAxisMode);
    Block cone;
    cone.kind = Block::Kind::Graphs;
    cone.graphs.push_back(ReadingGraph(p, elevation, "Tip resistance", TrimSpaces(plots::TipTitle()).data(),
                                       p.TipData, {0, 0, 255}));
    cone.graphs.push_back(ReadingGraph(p, elevation, "Sleeve friction",
                                       TrimSpaces(plots::SleeveTitle()).data(), p.SleeveData, {255, 0, 0}));
    cone.graphs.push_back(ReadingGraph(p, elevation, "Friction ratio", TrimSpaces(plots::kRatioTitle).data(),
                                       p.RatioData, {0, 128, 0}));
    // The soil graph beside the cone's, on one depth scale as the screens show them.
    Graph g;
    g.title = "Probability of soil types";
    g.valueTitle = "Probability (%)";
    g.depthTitle = plots::DepthTitle(elevation ? -1 : 1);
    g.elevation = elevation;
    g.valueMax = 100;
    const std::pair<const char*, const Array1<Single>*> kinds[] = {
        {plots::kSandLegend, &p.PctSand}, {plots::kSiltLegend, &p.PctSilt}, {plots::kClayLegend, &p.PctClay}};
    const Rgb colours[] = {{204, 153, 0}, {0, 153, 153}, {153, 0, 153}};
    for (int k = 0; k < 3; ++k) {
        Curve curve{kinds[k].first, colours[k], false, {}};
        for (int i = 1; i <= p.NumSteps && i <= kinds[k].second->size(); ++i)
            curve.points.emplace_back(elevation ? p.StepElev[i] : p.StepDepth[i], (*kinds[k].second)[i]);
        g.curves.push_back(std::move(curve));
    }
    cone.graphs.push_back(std::move(g));
    s.blocks.push_back(std::move(cone));
    if (auto cptu = CptuBlock(c))
        s.blocks.push_back(std::move(*cptu));
    return s;
}

std::string TipOptionText(const DesignCase& c)
{
    if (!c.tipOption)
        return "not needed: the tip lies more than four diameters above the last step";
    switch (c.tipOption->option) {
    case 0:
        return "1: the mean tip resistance of the last four diameters continues below the last step";
    case 1:
        return "2: the last reading continues below the last step";
    default:
        return "3: a tip resistance of " + ShortestForm(c.tipOption->value) + " tsf below the last step";
    }
}

Section PileSection(const DesignCase& c, const CaseOutcome& o, const MethodTable& methods)
{
    Section s{kTitles[3], {}};
    const Project& p = *o.project;
    s.blocks.push_back(
        Fields({{"Shape", c.pileShape == 1 ? "round" : "square"},
                {"Size", std::string(TrimSpaces(c.pileSizeText)) + " in (" + Feet(p.PileSize) + ")"},
                {"Equivalent diameter", Feet(p.PileEqDiameter)},
                {"Perimeter", Feet(p.PilePerimeter)},
                {"Tip area", GeneralForm(p.PileTipArea) + " ft\xC2\xB2"},
                {"Analysis top", Feet(p.PileTopDepth) + (c.analysisTop ? "" : " (default)")},
                {"Pile tip", Feet(p.PileTipDepth) + (c.analysisTip ? "" : " (default)")},
                {"Tip option", TipOptionText(c)}},
               "Pile"));
    if (c.manualLayers.empty()) {
        s.blocks.push_back(Paragraph("Automatic: the methods' own zones over the step table.", "Layers"));
    } else {
        Block t = Table({"Layer", "Top (ft)", "Bottom (ft)"}, "Layers (manual)");
        for (std::size_t k = 0; k < c.manualLayers.size(); ++k)
            t.rows.push_back({IntegerText(static_cast<long long>(k) + 1), GeneralForm(c.manualLayers[k].top),
                              GeneralForm(c.manualLayers[k].bottom)});
        s.blocks.push_back(std::move(t));
    }
    Block m = Table({"Method", "Parameters"}, "Methods");
    for (const MethodEntry& e : methods) {
        std::string parameters;
        if (e.IsAverage()) {
            parameters = "the mean of";
            for (const std::string& key : e.averages)
                for (const MethodEntry& f : methods)
                    if (f.key == key)
                        parameters += " " + f.name + ",";
            parameters.pop_back();
        } else if (e.boxParameter == kSchmertmannBoxParameter) {
            parameters = "Schmertmann box " + IntegerText(c.schmertmannBox);
        } else {
            parameters = "as published";
        }
        m.rows.push_back({e.name, parameters});
    }
    s.blocks.push_back(std::move(m));
    if (!c.corrections) {
        s.blocks.push_back(Paragraph("None: the design values stand.", "Corrections"));
    } else if (c.corrections->state == kRangeCorrection) {
        Block t = Table({"From (ft)", "To (ft)", "End bearing factor", "Friction factor"},
                        "Corrections in force (by depth range, later rows over earlier ones)");
        for (const CorrectionRange& r : c.corrections->ranges)
            t.rows.push_back({GeneralForm(r.from), GeneralForm(r.to), ShortestForm(r.endBearingFactor),
                              ShortestForm(r.frictionFactor)});
        s.blocks.push_back(std::move(t));
    } else {
        s.blocks.push_back(Fields({{"End bearing factor", ShortestForm(c.corrections->endBearingFactor)},
                                   {"Friction factor", ShortestForm(c.corrections->frictionFactor)}},
                                  "Corrections in force (whole depth)"));
    }
    return s;
}

Section CapacitySection(const DesignCase& c, const CaseOutcome& o, const ReportOptions& options,
                        const MethodTable& methods, bool corrected)
{
    Section s{kTitles[4], {}};
    const Project& p = *o.project;
    const StepRange steps = AnalysisSteps(p);
    const bool elevation = UseElevation(p, options.depthAxisMode);
    const auto coordinate = [&](int i) { return elevation ? p.StepElev[i] : p.StepDepth[i]; };
    Block graphs;
    graphs.kind = Block::Kind::Graphs;
    Graph g;
    g.title = std::string(corrected ? "Corrected ultimate" : "Ultimate") + " capacity" +
              (o.decision ? " and " + DesignCapacityName(o.decision->basis.basis) : std::string());
    g.valueTitle = "Capacity (tons)";
    g.depthTitle = plots::DepthTitle(elevation ? -1 : 1);
    g.elevation = elevation;
    for (const MethodEntry& m : methods) {
        const ConstMethodArrays a = InForce(p, m, corrected);
        Curve curve{m.name + (corrected ? " corrected ultimate" : " ultimate"), m.colour, false, {}};
        for (int i = steps.first; !steps.empty() && i <= steps.last; ++i)
            curve.points.emplace_back(coordinate(i), At(a.ultimate, i));
        g.curves.push_back(std::move(curve));
    }
    if (o.decision) {
        for (const MethodDecision& d : o.decision->methods) {
            Rgb colour{};
            for (const MethodEntry& m : methods)
                if (m.key == d.method.key)
                    colour = m.colour;
            Curve curve{d.method.name + " " + DesignCapacityName(o.decision->basis.basis), colour, true, {}};
            for (int i = steps.first; !steps.empty() && i <= steps.last && i <= d.capacity.size(); ++i)
                curve.points.emplace_back(coordinate(i), d.capacity[i]);
            g.curves.push_back(std::move(curve));
        }
        g.marker = o.decision->required;
        g.markerLegend = "required " + GeneralForm(o.decision->required) + " tons";
    }
    graphs.graphs.push_back(std::move(g));
    s.blocks.push_back(std::move(graphs));

    if (steps.empty()) {
        s.blocks.push_back(Paragraph("No step lies in the analysis range."));
        return s;
    }
    const double interval =
        options.intervalFt > 0 ? options.intervalFt : DefaultIntervalFt(c.sounding.unitSystem);
    const std::vector<int> rows = TableSteps(p, steps.first, steps.last, interval);
    const bool metres = InMetres(c.sounding.unitSystem);
    const std::string intervalText =
        std::abs(interval / kMetreInFeet - std::round(interval / kMetreInFeet)) < 1e-6 && metres
            ? ShortestForm(static_cast<Single>(interval / kMetreInFeet)) + " m"
            : ShortestForm(static_cast<Single>(interval)) + " ft";
    s.blocks.push_back(
        Paragraph(std::string("Every ") + intervalText +
                  " of depth (the first step at or below each multiple) and at the pile tip step (bold). " +
                  (corrected ? "Values are the corrected capacities. " : "") +
                  "Capacities in tons, depths in ft" + (metres ? " (and m)." : ".")));
    for (const MethodEntry& m : methods) {
        const ConstMethodArrays a = InForce(p, m, corrected);
        const MethodDecision* decided = nullptr;
        if (o.decision)
            for (const MethodDecision& d : o.decision->methods)
                if (d.method.key == m.key)
                    decided = &d;
        std::vector<std::string> columns{"Depth (ft)"};
        if (metres)
            columns.emplace_back("Depth (m)");
        columns.insert(columns.end(),
                       {corrected ? "Corrected end bearing (tons)" : "End bearing (tons)",
                        corrected ? "Corrected friction (tons)" : "Friction (tons)",
                        corrected ? "Corrected ultimate capacity (tons)" : "Ultimate capacity (tons)"});
        if (decided)
            columns.push_back(CapitalisedName(DesignCapacityName(o.decision->basis.basis)) + " (tons)");
        Block t = Table(columns, m.name);
        for (const int i : rows) {
            std::vector<std::string> row{GeneralForm(p.StepDepth[i])};
            if (metres)
                row.push_back(FixedForm(p.StepDepth[i] / kMetreInFeet, 2));
            row.insert(row.end(), {GeneralForm(At(a.endBearing, i)), GeneralForm(At(a.friction, i)),
                                   GeneralForm(At(a.ultimate, i))});
            if (decided)
                row.push_back(GeneralForm(At(&decided->capacity, i)));
            if (i == steps.last)
                t.boldRows.push_back(t.rows.size());
            t.rows.push_back(std::move(row));
        }
        s.blocks.push_back(std::move(t));
    }
    return s;
}

Section WorkingSection(const CaseOutcome& o, const ReportOptions& options, const MethodTable& methods)
{
    Section s{kTitles[5], {}};
    const Project& p = *o.project;
    const StepRange steps = AnalysisSteps(p);
    if (steps.empty()) {
        s.blocks.push_back(Paragraph("No step lies in the analysis range."));
        return s;
    }
    std::vector<std::string> names = options.workingMethods;
    if (names.empty())
        for (const MethodEntry& m : methods)
            if (!m.traceName.empty())
                names.push_back(m.traceName);
    const auto trace = TraceDesign(p, {steps.last}, methods);
    if (!trace) {
        s.blocks.push_back(Paragraph("The working could not be computed again for these results."));
        return s;
    }
    s.blocks.push_back(
        Paragraph("The quantities each method computed with at the pile tip step, " +
                  WorkingStepCaption(p, steps.last) +
                  ", recorded by the methods themselves (design values, before any correction)."));
    Block w;
    w.kind = Block::Kind::Working;
    w.text = WorkingPlainText(p, steps.last, trace->ForStep(steps.last), names);
    s.blocks.push_back(std::move(w));
    return s;
}

Section VerificationSection(const MethodTable& methods, const std::string& version)
{
    Section s{kTitles[6], {}};
    const std::vector<VerificationCase> cases = RunVerification(methods);
    const auto passed =
        std::count_if(cases.begin(), cases.end(), [](const VerificationCase& v) { return v.Passed(); });
    s.blocks.push_back(Paragraph(IntegerText(static_cast<long long>(passed)) + " of " +
                                 IntegerText(static_cast<long long>(cases.size())) +
                                 " built-in reference cases pass with Quarvex " + version +
                                 " (quarvex-batch --verify lists each case with its source, expected and "
                                 "computed value)."));
    Block t = Table({"Case", "Quantity", "Result"}, "Reference cases");
    for (const VerificationCase& v : cases)
        t.rows.push_back({v.id, v.what, v.Passed() ? "pass" : "FAIL"});
    s.blocks.push_back(std::move(t));
    Block refs = Table({"Method", "Reference"}, "Method references");
    refs.rows = {
        {"LCPC", "Bustamante, M. and Gianeselli, L. (1982). Pile bearing capacity prediction by means of "
                 "static penetrometer CPT. Proc. 2nd European Symposium on Penetration Testing, "
                 "Amsterdam."},
        {"Schmertmann", "Schmertmann, J. H. (1978). Guidelines for cone penetration test, performance and "
                        "design. FHWA-TS-78-209, Federal Highway Administration, Washington DC."},
        {"de Ruiter and Beringen", "de Ruiter, J. and Beringen, F. L. (1979). Pile foundations for large "
                                   "North Sea structures. Marine Geotechnology 3(3), 267-314."}};
    std::set<std::string> sources;
    for (const VerificationCase& v : cases)
        sources.insert(v.source);
    for (const std::string& source : sources)
        refs.rows.push_back({"Reference case source", source});
    s.blocks.push_back(std::move(refs));
    return s;
}

Section NotesSection(const ReportOptions& options, const MethodTable& methods)
{
    Section s{kTitles[7], {}};
    s.blocks.push_back(Paragraph(Or(options.notes, "No notes."), "Engineer's notes"));
    s.blocks.push_back(Paragraph(ResponsibilityStatement(methods), "Limitations"));
    return s;
}

} // namespace

PageSize PageSizeForCountry(const std::string& isoCode)
{
    return isoCode == "US" || isoCode == "CA" ? PageSize::Letter : PageSize::A4;
}

std::string ReportFileName(const std::string& dataFile)
{
    std::string name = BaseName(dataFile);
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name.empty() ? std::string("report.pdf") : name + "-report.pdf";
}

double DefaultIntervalFt(Integer unitSystem)
{
    return InMetres(unitSystem) ? kMetreInFeet : 2.0;
}

std::vector<IntervalChoice> IntervalChoices(Integer unitSystem)
{
    std::vector<IntervalChoice> metric{
        {"1 m", kMetreInFeet}, {"0.5 m", kMetreInFeet / 2}, {"2 m", 2 * kMetreInFeet}};
    std::vector<IntervalChoice> feet{{"2 ft", 2}, {"1 ft", 1}, {"5 ft", 5}};
    std::vector<IntervalChoice> out = InMetres(unitSystem) ? metric : feet;
    const std::vector<IntervalChoice>& other = InMetres(unitSystem) ? feet : metric;
    out.insert(out.end(), other.begin(), other.end());
    return out;
}

std::vector<int> TableSteps(const Project& p, int firstStep, int tipStep, double intervalFt)
{
    std::vector<int> steps;
    if (tipStep < firstStep || intervalFt <= 0)
        return steps;
    const double first = p.StepDepth[firstStep];
    double target = std::ceil(first / intervalFt - 1e-9) * intervalFt;
    int i = firstStep;
    while (i <= tipStep) {
        while (i <= tipStep && p.StepDepth[i] < target - 1e-4)
            ++i;
        if (i > tipStep)
            break;
        if (steps.empty() || steps.back() != i)
            steps.push_back(i);
        // The next multiple beyond the step taken: a coarse step table must not
        // list one step twice.
        target = (std::floor(p.StepDepth[i] / intervalFt + 1e-4) + 1) * intervalFt;
    }
    if (steps.empty() || steps.back() != tipStep)
        steps.push_back(tipStep);
    return steps;
}

std::vector<std::string> SectionTitles()
{
    return {std::begin(kTitles), std::end(kTitles)};
}

std::string ResponsibilityStatement(const MethodTable& methods)
{
    std::string names;
    for (const MethodEntry& m : methods)
        if (!m.IsAverage())
            names += (names.empty() ? "" : ", ") + m.name;
    return "The capacity methods of this report (" + names +
           ") are empirical: they correlate cone penetration readings with the results of pile load tests, "
           "and their capacities are estimates that depend on the soundings, the soil, the pile and its "
           "installation. This report is a calculation aid. The engineer who signs it is responsible for the "
           "choice of methods, factors, pile and analysis range, for judging the results against local "
           "experience and load tests, and for the design.";
}

ReportDocument BuildReport(const DesignCase& c, const CaseOutcome& outcome, const ReportOptions& options,
                           const std::string& programVersion, const MethodTable& methods)
{
    ReportDocument r;
    const ProjectInformation& i = c.information;
    r.headerLeft =
        "Project " + Or(i.projectNumber, "-") + (TrimSpaces(i.title).empty() ? "" : "  " + i.title);
    r.headerRight = "CPT " + Or(i.cptNo, "-") + "  |  " + PileText(c);
    r.programName = "Quarvex " + programVersion;
    r.runTime = options.runTime;
    r.page = options.page;
    r.documentTitle = "Pile calculation report: " + r.headerLeft;
    if (!outcome.project)
        return r;
    const bool corrected = CorrectionsInForce(*outcome.project, methods);
    r.sections.push_back(SummarySection(c, outcome, options, methods, corrected));
    r.sections.push_back(InputSection(c, outcome));
    r.sections.back().newPage = false;
    r.sections.push_back(PlotSection(c, outcome, options));
    r.sections.push_back(PileSection(c, outcome, methods));
    r.sections.push_back(CapacitySection(c, outcome, options, methods, corrected));
    r.sections.push_back(WorkingSection(outcome, options, methods));
    r.sections.push_back(VerificationSection(methods, programVersion));
    r.sections.push_back(NotesSection(options, methods));
    r.sections.back().newPage = false;
    return r;
}

} // namespace quarvex::report
