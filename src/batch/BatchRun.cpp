#include "batch/BatchRun.h"

#include "classification/Classification.h"
#include "design/DesignBasis.h"
#include "design/DesignReport.h"
#include "design/DesignRun.h"
#include "design/OutputFile.h"
#include "design/TipOptions.h"
#include "design/Working.h"
#include "input/Cleaning.h"
#include "input/Reader.h"
#include "pipeline/CaseCheck.h"
#include "pipeline/CaseRead.h"
#include "pipeline/CptuCase.h"
#include "pipeline/Design.h"
#include "pipeline/Pipeline.h"
#include "pipeline/ProjectFile.h"
#include "project/NumberText.h"
#include "project/Project.h"
#include "project/Sha256.h"
#include "project/Units.h"
#include "results/CptuCsv.h"
#include "results/CsvExport.h"
#include "screenlogic/DesignLoadEntry.h"
#include "screenlogic/DesignView.h"
#include "screenlogic/PileChecks.h"
#include "screenlogic/SoilLayerEntry.h"
#include "screenlogic/WorkingView.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quarvex::batch {

namespace {

// The design capacities as further columns of the CSV rows: the heading row,
// then one row per step.
std::string WithDesignColumns(const std::string& csv, const DesignDecision& d)
{
    std::string t;
    int row = 0;
    std::size_t start = 0;
    for (std::size_t end; (end = csv.find("\r\n", start)) != std::string::npos; start = end + 2, ++row) {
        t.append(csv, start, end - start);
        for (const std::string& cell : row == 0 ? DesignCsvColumns(d) : DesignCsvValues(d, row))
            t += "," + cell;
        t += "\r\n";
    }
    t.append(csv, start, std::string::npos);
    return t;
}

// A column of the summary table: printf's "%-Ns" and "%Ns" (a longer text is
// kept whole).
std::string LeftInWidth(const std::string& s, std::size_t width)
{
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}
std::string RightInWidth(const std::string& s, std::size_t width)
{
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// The capacities at the deepest step listed in the tables, for the screen.
std::string SummaryText(const Project& p, const std::string& exportText,
                        const std::vector<std::string>& design)
{
    const StepRange steps = AnalysisSteps(p);
    const int tipStep = steps.empty() ? 0 : steps.last;
    std::string t = std::string(p.PileShape == 1 ? "Round" : "Square") + " pile, " + p.PileSizeText +
                    " inch, analysis from " + GeneralForm(p.PileTopDepth) + " ft to " +
                    GeneralForm(p.PileTipDepth) + " ft\n";
    if (tipStep == 0) {
        t += "No step lies in the analysis range.\n";
    } else {
        t += "Capacities at the pile tip step, depth " + GeneralForm(p.StepDepth[tipStep]) + " ft (tons):\n";
        t += LeftInWidth("Method", 30) + " " + RightInWidth("End bearing", 14) + " " +
             RightInWidth("Friction", 14) + " " + RightInWidth("Ultimate", 14) + "\n";
        for (const MethodEntry& m : DefaultMethods()) {
            const ConstMethodArrays a = m.Results(p);
            t += LeftInWidth(m.name, 30) + " " + RightInWidth(GeneralForm((*a.endBearing)[tipStep]), 14) +
                 " " + RightInWidth(GeneralForm((*a.friction)[tipStep]), 14) + " " +
                 RightInWidth(GeneralForm((*a.ultimate)[tipStep]), 14) + "\n";
        }
    }
    for (const std::string& line : design)
        t += line + "\n";
    t += exportText + "\n";
    return t;
}

DesignedCapacities Capacities(const Project& p, const std::optional<DesignDecision>& decision,
                              bool keepProfile, bool everyQuantity = false)
{
    DesignedCapacities c;
    c.stepSize = p.StepSize;
    const StepRange steps = AnalysisSteps(p);
    if (steps.empty())
        return c;
    c.firstStep = steps.first;
    c.tipStep = steps.last;
    c.tipDepth = p.StepDepth[steps.last];
    if (keepProfile)
        for (int i = steps.first; i <= steps.last; ++i)
            c.depths.push_back(p.StepDepth[i]);
    for (const MethodEntry& m : DefaultMethods()) {
        const ConstMethodArrays a = m.Results(p);
        MethodCapacities mc;
        mc.endBearing = (*a.endBearing)[steps.last];
        mc.friction = (*a.friction)[steps.last];
        mc.ultimate = (*a.ultimate)[steps.last];
        if (keepProfile)
            for (int i = steps.first; i <= steps.last; ++i)
                mc.ultimates.push_back((*a.ultimate)[i]);
        if (keepProfile && everyQuantity)
            for (int i = steps.first; i <= steps.last; ++i) {
                mc.endBearings.push_back((*a.endBearing)[i]);
                mc.frictions.push_back((*a.friction)[i]);
            }
        c.methods.push_back(std::move(mc));
    }
    if (decision) {
        for (std::size_t k = 0; k < decision->methods.size(); ++k) {
            const MethodDecision& m = decision->methods[k];
            c.designAtTip.push_back(m.tipCapacity);
            c.passes.push_back(m.passes);
            c.requiredTipDepth.push_back(m.Reached() ? std::optional<float>(m.requiredDepth) : std::nullopt);
            c.utilisation.push_back(m.utilisation);
            if (keepProfile && everyQuantity && k < c.methods.size())
                for (int i = steps.first; i <= steps.last; ++i)
                    c.methods[k].designs.push_back(i <= m.capacity.size() ? m.capacity[i] : 0.0F);
        }
    }
    return c;
}

// The run proper; `r` collects what is printed and what was reached.
// The working of the depths asked for, from the run just made.
template <typename Refuse> void WriteTrace(const Options& o, const Project& p, RunResult& r, Refuse&& refuse)
{
    std::vector<int> steps;
    for (const std::string& d : o.traceDepths) {
        if (d == "all") {
            const std::vector<int> all = WorkingSteps(p);
            steps.insert(steps.end(), all.begin(), all.end());
        } else if (const int step = NearestStep(p, ToDouble(d).value_or(0))) {
            steps.push_back(step);
        }
    }
    const auto trace = TraceDesign(p, steps, DefaultMethods());
    if (!trace) {
        refuse(kMsgAnalysisError);
        return;
    }
    const std::string csv = TraceCsv(p, *trace);
    if (!o.traceFile) {
        r.out += csv;
        return;
    }
    if (!WriteFileReplacing(*o.traceFile, csv)) {
        refuse("Could not write to file: " + *o.traceFile);
        return;
    }
    if (r.status == kExitOk)
        r.out += "The working was written to file: " + *o.traceFile + "\n";
}

// What the run prints and reports once the case is designed.
void Report(const Options& o, const DesignCase& designCase, const CaseOutcome& designed, bool keepProfile,
            RunResult& r)
{
    const auto refuse = [&r](const std::string& text) {
        r.err += text + "\n";
        r.status = kExitRefused;
    };
    const Project& p = *designed.project;
    const DesignRunResult& result = designed.run;
    switch (result.outcome) {
    case DesignOutcome::StoppedAtLayers:
    case DesignOutcome::StoppedAtTipOptions:
    case DesignOutcome::OutputRefused:
    case DesignOutcome::Failed:
        return refuse(result.message ? result.message->text : std::string(kMsgAnalysisError));
    case DesignOutcome::Completed:
        break;
    }

    // Whether or not the load is reached, the run is complete: the lines say
    // which methods fail.
    const std::optional<DesignDecision>& decision = designed.decision;
    if (!result.exported)
        refuse(result.message ? result.message->text
                              : std::string("Could not write to file: ") + p.OutputFileName);
    if (o.csv) {
        std::string csv = CsvText(p, DefaultMethods());
        if (decision)
            csv = WithDesignColumns(csv, *decision);
        if (!WriteFileReplacing(*o.csv, csv))
            refuse("Could not write to file: " + *o.csv);
    }
    if (o.report && !decision)
        refuse("--report needs a design load: --load, or one saved in the project");
    else if (o.report && !WriteFileReplacing(*o.report, DesignReportText(p, *decision)))
        refuse("Could not write to file: " + *o.report);
    if (o.pdf)
        if (const auto failed = WritePdfReport(designCase, PdfChoiceOf(o), *o.pdf))
            refuse(*failed);
    if (o.cptuCsv && !WriteFileReplacing(*o.cptuCsv, CptuCsvText(DeriveCptu(designCase))))
        refuse("Could not write to file: " + *o.cptuCsv);
    if (result.exported) {
        r.out += SummaryText(p, result.message ? result.message->text : std::string(),
                             decision ? DesignSummaryLines(*decision) : std::vector<std::string>());
        r.designed = Capacities(p, decision, keepProfile);
    }
    if (o.csv && r.status == kExitOk)
        r.out += "Step values were written to file: " + *o.csv + "\n";
    if (o.report && r.status == kExitOk)
        r.out += "The design report was written to file: " + *o.report + "\n";
    if (o.pdf && r.status == kExitOk)
        r.out += "The calculation report was written to file: " + *o.pdf + "\n";
    if (o.cptuCsv && r.status == kExitOk)
        r.out += "The CPTu quantities were written to file: " + *o.cptuCsv + "\n";
    if (!o.traceDepths.empty() && result.exported)
        WriteTrace(o, p, r, refuse);
}

// The project information typed on the command line over what the screen was
// pre-filled with; the refusal of an elevation that is no number.
std::optional<std::string> TypeInformation(const Options& o, ProjectInformation& i)
{
    const auto typed = [&o](const char* option, std::string& field, const std::string& text) {
        if (o.given.count(option) != 0)
            field = text;
    };
    typed("--project-number", i.projectNumber, o.projectNumber);
    typed("--company", i.company, o.company);
    typed("--title", i.title, o.title);
    typed("--station", i.station, o.station);
    typed("--offset", i.offset, o.offset);
    if (o.elevation && o.elevation->empty()) {
        i.groundElevation = kNoElevation;
    } else if (o.elevation) {
        const auto elevation = ToSingle(*o.elevation);
        if (!elevation)
            return std::string(" Data Entry Error .. Please check your data ");
        i.groundElevation = *elevation;
    }
    typed("--struct-no", i.structNo, o.structNo);
    typed("--latitude", i.latitude, o.latitude);
    typed("--longitude", i.longitude, o.longitude);
    typed("--date", i.date, o.date);
    typed("--cpt-no", i.cptNo, o.cptNo);
    if (o.comments)
        i.comments = *o.comments;
    return std::nullopt;
}

// The piezocone inputs and the cone resistance given on the command line over
// the case's; the refusal of a value no sounding could be worked with.
std::optional<std::string> TypeCptuInputs(const Options& o, DesignCase& c)
{
    if (o.given.count("--resistance") != 0)
        c.resistance = o.correctedResistance ? ConeResistanceUsed::Qt : ConeResistanceUsed::Qc;
    if (o.waterDepth)
        c.cptu.waterDepth = *o.waterDepth;
    if (o.areaRatio)
        c.cptu.areaRatio = *o.areaRatio;
    if (o.unitWeight) {
        c.cptu.unitWeight = *o.unitWeight;
        c.cptu.unitWeightLayers.clear();
    }
    if (!o.unitWeightLayers.empty()) {
        c.cptu.unitWeightLayers = o.unitWeightLayers;
        if (!o.unitWeight)
            c.cptu.unitWeight.reset();
    }
    if (const auto refused = CheckCptuInputs(c.cptu))
        return refused->message;
    return std::nullopt;
}

// A saved project as the input: its case, with what the command line gives in
// place of the saved inputs, checked as the screens check what is typed.
OptionsCase CaseFromProject(const Options& o)
{
    OptionsCase out;
    const auto refuse = [&out](std::string text) {
        out.refusal = std::move(text);
        return std::move(out);
    };
    ProjectFileRead read = LoadProjectFile(o.input);
    if (!read.file)
        return refuse(read.error);
    if (!read.file->hasCase)
        return refuse(o.input +
                      " holds a site and no design of its own: open it in the site window, or run its "
                      "soundings with quarvex-batch site");
    out.notes = std::move(read.notes);
    DesignCase& c = out.designCase;
    c = read.file->designCase;
    const SoundingData& s = c.sounding;
    out.read = true;
    out.readings = static_cast<long>(s.depth.size());
    if (!s.depth.empty()) {
        const bool metres = s.unitSystem == kUnitsSI;
        out.firstDepth = metres ? DepthInFeet(s.depth.front()) : s.depth.front();
        out.lastDepth = metres ? DepthInFeet(s.depth.back()) : s.depth.back();
    }
    if (auto refused = TypeInformation(o, c.information))
        return refuse(*refused);

    if (auto refused = TypeCptuInputs(o, c))
        return refuse(*refused);

    TypedInputs typed;
    typed.tipFactor = o.tipFactor;
    typed.sleeveFactor = o.sleeveFactor;
    if (o.given.count("--shape") != 0)
        c.pileShape = static_cast<Integer>(o.shape);
    typed.sizeText = o.size;
    typed.topText = o.top;
    typed.tipText = o.tip;
    if (o.given.count("--layers") != 0) {
        if (o.manualLayers)
            typed.layerBottoms = o.layerBottoms;
        else
            c.manualLayers.clear();
    }
    // A project saved without a tip option takes the command line's, as a data
    // file does.
    if (o.given.count("--tip-option") != 0 || o.given.count("--tip-value") != 0 || !c.tipOption) {
        typed.tipOption = o.tipOption - 1;
        typed.tipValue = o.tipValue;
    }
    typed.designLoad = o.designLoad;
    CaseCheck check = CheckCase(c, typed);
    out.prepared = std::move(check.prepared);
    if (!check.Ok())
        return refuse(*check.refusal);
    out.project = std::move(read.file);
    return out;
}

// Whether an option given changes a saved project's design (rather than where
// its results go).
bool ChangesTheDesign(const Options& o)
{
    static const std::set<std::string> outputs = {
        "--output",   "--csv",     "--report", "--trace", "--trace-file", "--save-project", "--pdf",
        "--engineer", "--checker", "--notes",  "--page",  "--interval",   "--pdf-time",     "--cptu-csv"};
    for (const std::string& option : o.given)
        if (outputs.count(option) == 0)
            return true;
    return false;
}

// --save-project: the case designed, the data file's bytes (those of the
// project read, or the data file's while they are still those the readings
// were read from) and the outcome's summary.
void SaveProject(const Options& o, const OptionsCase& c, const OutcomeSummary& summary, RunResult& r)
{
    ProjectFile f;
    f.designCase = c.designCase;
    f.summary = summary;
    if (c.project) {
        f.data = c.project->data;
        f.view = c.project->view;
    } else {
        std::string error;
        auto data = EmbedDataFile(o.input, c.designCase.sounding.sourceSha256, error);
        if (!data) {
            r.err += error + "\n";
            r.status = kExitRefused;
            return;
        }
        f.data = std::move(*data);
    }
    if (const auto failed = SaveProjectFile(*o.saveProject, f)) {
        r.err += *failed + "\n";
        r.status = kExitRefused;
        return;
    }
    if (r.status == kExitOk)
        r.out += "The project was written to file: " + *o.saveProject + "\n";
}

} // namespace

DesignedCapacities CapacitiesOf(const Project& p, const std::optional<DesignDecision>& decision,
                                bool keepProfile, bool everyQuantity)
{
    return Capacities(p, decision, keepProfile, everyQuantity);
}

PdfChoice PdfChoiceOf(const Options& o)
{
    PdfChoice choice;
    choice.engineer = o.engineer;
    choice.checker = o.checker;
    choice.notes = o.notes;
    choice.intervalFt = o.intervalFt;
    choice.letter = o.letter;
    choice.runTime = o.pdfTime;
    return choice;
}

OptionsCase CaseFromOptions(const Options& o, bool digest)
{
    if (IsProjectFile(o.input))
        return CaseFromProject(o);
    OptionsCase out;
    DesignCase& c = out.designCase;
    const auto refuse = [&out](std::string text) {
        out.refusal = std::move(text);
        return std::move(out);
    };

    // Open-file screen: title lines, units, "Open Data File".
    SoundingChoice choice;
    choice.format = o.format;
    choice.soundingId = o.sounding;
    choice.titleLines = static_cast<Integer>(o.titleLines);
    choice.unitSystem = static_cast<Integer>(o.units);
    choice.digest = digest;
    CaseSounding read = ReadCaseSounding(o.input, choice);
    if (read.refusal)
        return refuse(*read.refusal);
    c.sounding = std::move(read.sounding);
    out.read = true;
    out.readings = read.readings;
    out.firstDepth = read.firstDepthFt;
    out.lastDepth = read.lastDepthFt;

    // Project information, OK. The screen comes pre-filled with what the data
    // file carries; what the command line gives replaces it.
    c.information = std::move(read.information);
    if (auto refused = TypeInformation(o, c.information))
        return refuse(*refused);

    // Millivolt readings: the conversion factors, "Continue".
    if (c.sounding.unitSystem == kUnitsMillivolts) {
        const FactorCheck factors =
            CheckConeFactors(FilterFactorText(o.tipFactor.value_or(kDefaultTipFactorText)),
                             FilterFactorText(o.sleeveFactor.value_or(kDefaultSleeveFactorText)));
        if (!factors.ok)
            return refuse(factors.message.text);
        c.millivolts = MillivoltFactors{factors.tipFactor, factors.sleeveFactor};
    }

    if (auto refused = TypeCptuInputs(o, c))
        return refuse(*refused);

    // Cone data plot: cleaning. Soil classification plot: the step table.
    out.prepared = Prepare(c);
    if (!out.prepared.Ok())
        return refuse(out.prepared.refusal->text);

    // The design screen as it loads, and its boxes as typed: a depth text that
    // is no number is erased as it is typed.
    c.pileShape = static_cast<Integer>(o.shape);
    AnalysisInputs inputs;
    inputs.sizeText = o.size.value_or(std::string());
    if (o.top) {
        inputs.topSelect = true;
        inputs.topText = FilterNumericText(*o.top);
        c.analysisTop = ToSingle(inputs.topText);
    }
    if (o.tip) {
        inputs.tipSelect = true;
        inputs.tipText = FilterNumericText(*o.tip);
        c.analysisTip = ToSingle(inputs.tipText);
    }

    // "Analysis": the checks of the boxes, then of the design load.
    Project& p = PlacePile(c, out.prepared);
    const AnalysisCheck check = CheckAnalysisInputs(p, inputs, out.prepared.coneTop, out.prepared.coneMax);
    if (!check.ok)
        return refuse(check.message.text);
    c.pileSizeText = p.PileSizeText;
    c.pileSize = p.PileSize;
    if (o.designLoad) {
        const DesignLoadCheck loadCheck = CheckDesignLoad(*o.designLoad, DesignMethodIds());
        if (!loadCheck.ok)
            return refuse(loadCheck.message.text);
        // On the screen an empty box means no load; a --load given empty is a
        // load that is no number.
        if (!loadCheck.basis)
            return refuse(kMsgDesignLoad);
        c.designLoad = loadCheck.basis;
    }
    c.schmertmannBox = 1;

    // The layer screen, as a person would fill it with the bottoms given.
    if (o.manualLayers) {
        p.AutoLayers = True;
        if (auto refused = EnterLayerBottoms(p, o.layerBottoms))
            return refuse(*refused);
        for (int k = 1; k <= p.NumLayers; ++k)
            c.manualLayers.push_back(LayerBounds{p.LayerTop[k], p.LayerBottom[k]});
    }

    // The tip options, when the tip lies within four diameters of the last step.
    if (NeedsTipOption(c, out.prepared)) {
        const auto tailMax = ComputeTailMaxTip(p);
        if (!tailMax)
            return refuse(kMsgAnalysisError);
        const std::string entry = o.tipValue ? FilterNumericText(*o.tipValue) : std::string();
        const TipChoice choice = CheckTipChoice(o.tipOption - 1, entry, *tailMax);
        if (!choice.ok)
            return refuse(choice.message.text);
        c.tipOption = TipOptionChoice{choice.tipOption, choice.tipOption == 2 ? choice.option3Value : 0.0F};
    }
    return out;
}

RunResult RunDesign(const Options& o, bool keepProfile)
{
    RunResult r;
    try {
        // Only a project file and the calculation report name the data file by
        // its digest, which costs as much as a tenth of a run.
        OptionsCase c = CaseFromOptions(o, o.saveProject.has_value() || o.pdf.has_value());
        r.read = c.read;
        r.readings = c.readings;
        r.firstDepth = c.firstDepth;
        r.lastDepth = c.lastDepth;
        for (const std::string& note : c.notes)
            r.err += "Note: " + note + "\n";
        if (c.refusal) {
            r.err += *c.refusal + "\n";
            r.status = kExitRefused;
            return r;
        }
        const CaseOutcome designed = Design(
            c.designCase, DesignWrites{o.output.value_or(kDefaultOutputFileName)}, std::move(c.prepared));
        Report(o, c.designCase, designed, keepProfile, r);
        if (designed.Completed()) {
            const OutcomeSummary summary = SummaryOf(c.designCase, designed);
            if (c.project && c.project->summary && !ChangesTheDesign(o) &&
                !SameSummary(*c.project->summary, summary))
                r.err += "Note: the capacities differ from those the project saved (written by Quarvex " +
                         c.project->programVersion + ")\n";
            if (o.saveProject)
                SaveProject(o, c, summary, r);
        }
    } catch (const std::exception&) {
        // What was printed before stays printed; the run ends refused.
        r.err += std::string(kMsgAnalysisError) + "\n";
        r.status = kExitRefused;
        r.designed.reset();
    }
    return r;
}

std::optional<std::string> OutputClash(const Options& o)
{
    // Writing over the sounding would lose it; writing both tables to one file
    // would lose one of them.
    const std::string output = o.output.value_or(kDefaultOutputFileName);
    const bool overData = SameFile(output, o.input) || (o.csv && SameFile(*o.csv, o.input));
    if (overData || (o.csv && SameFile(*o.csv, output)))
        return std::string(overData ? "the output would replace the data file"
                                    : "--csv and --output name the same file");
    if (o.report) {
        const std::string& report = *o.report;
        if (SameFile(report, o.input))
            return std::string("the report would replace the data file");
        if (SameFile(report, output))
            return std::string("--report and --output name the same file");
        if (o.csv && SameFile(report, *o.csv))
            return std::string("--report and --csv name the same file");
    }
    if (o.saveProject) {
        const std::string& project = *o.saveProject;
        if (!IsProjectFile(o.input) && SameFile(project, o.input))
            return std::string("the project would replace the data file");
        if (SameFile(project, output) || (o.csv && SameFile(project, *o.csv)) ||
            (o.report && SameFile(project, *o.report)) || (o.traceFile && SameFile(project, *o.traceFile)))
            return std::string("--save-project names the same file as another output");
    }
    if (o.pdf) {
        const std::string& pdf = *o.pdf;
        if (SameFile(pdf, o.input))
            return std::string("the calculation report would replace the data file");
        if (SameFile(pdf, output) || (o.csv && SameFile(pdf, *o.csv)) ||
            (o.report && SameFile(pdf, *o.report)) || (o.saveProject && SameFile(pdf, *o.saveProject)) ||
            (o.traceFile && SameFile(pdf, *o.traceFile)))
            return std::string("--pdf names the same file as another output");
    }
    if (o.cptuCsv) {
        const std::string& cptu = *o.cptuCsv;
        if (SameFile(cptu, o.input))
            return std::string("the CPTu CSV would replace the data file");
        if (SameFile(cptu, output) || (o.csv && SameFile(cptu, *o.csv)) ||
            (o.report && SameFile(cptu, *o.report)) || (o.saveProject && SameFile(cptu, *o.saveProject)) ||
            (o.pdf && SameFile(cptu, *o.pdf)) || (o.traceFile && SameFile(cptu, *o.traceFile)))
            return std::string("--cptu-csv names the same file as another output");
    }
    if (o.traceFile) {
        const std::string& trace = *o.traceFile;
        if (SameFile(trace, o.input))
            return std::string("the working would replace the data file");
        if (SameFile(trace, output) || (o.csv && SameFile(trace, *o.csv)) ||
            (o.report && SameFile(trace, *o.report)))
            return std::string("--trace-file names the same file as another output");
    }
    return std::nullopt;
}

} // namespace quarvex::batch
