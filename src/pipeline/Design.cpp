/*
 * Turns one design case into a project and designs it without asking anything on the way. Prepare
 * builds a fresh project from the sounding: it loads the readings, converts their units, cleans
 * them and builds the step table, and any refusal stops it with a message. PlacePile writes the
 * pile and analysis range onto that project. NeedsTipOption and Design both call PlacePile, so
 * checking a case first leaves the values Design would set anyway. Design then runs the methods
 * with CaseAnswers answering the layer and tip option questions from the case, turns the stops
 * into messages, and applies corrections and the design decision only to a completed run.
 */
#include "pipeline/Design.h"

#include "results/Corrections.h"

#include "classification/Classification.h"
#include "design/DesignCommon.h"
#include "design/TipOptions.h"
#include "input/Cleaning.h"
#include "input/SoundingProject.h"
#include "pipeline/CptuCase.h"
#include "project/ProjectInformation.h"
#include "project/Units.h"
#include "screenlogic/DesignView.h"
#include "screenlogic/PileChecks.h"

#include <new>

namespace quarvex {

namespace {

inline constexpr const char* kMsgNoTipOption =
    "The pile tip lies within four diameters of the last reading: choose a tip option";
inline constexpr const char* kMsgNoFactors = "Millivolt readings need their conversion factors";

// The questions of the run, answered from the case.
class CaseAnswers : public DesignQuestions {
public:
    // Keeps a reference to the case, so the case must outlive the answers; Design keeps both on
    // its own stack for the run.
    explicit CaseAnswers(const DesignCase& c) : c_(c) {}

    // Copies the manual layers into the project's 1-based layer arrays: three layers fill entries
    // 1 to 3. An empty list or one longer than kMaxLayers is refused and leaves the project
    // untouched.
    bool EnterSoilLayers(Project& p) override
    {
        const auto n = static_cast<int>(c_.manualLayers.size());
        if (n < 1 || n > kMaxLayers)
            return false;
        p.NumLayers = static_cast<Integer>(n);
        for (int k = 1; k <= n; ++k) {
            p.LayerTop[k] = c_.manualLayers[static_cast<std::size_t>(k - 1)].top;
            p.LayerBottom[k] = c_.manualLayers[static_cast<std::size_t>(k - 1)].bottom;
        }
        p.AutoLayers = False;
        return true;
    }

    // Without a chosen option the run still gets kTipOptionBack, and the lack is recorded so that
    // Design can name it in the stop message.
    void ChooseTipOption(Project& p) override
    {
        if (!c_.tipOption) {
            missingTipOption = true;
            p.TipOption = kTipOptionBack;
            return;
        }
        p.TipOption = c_.tipOption->option;
        // Only option 2 carries a value; options 0 and 1 leave TipOption3Value as it was.
        if (c_.tipOption->option == 2)
            p.TipOption3Value = c_.tipOption->value;
    }

    // Read by Design once the run has returned.
    bool missingTipOption = false;

private:
    const DesignCase& c_;
};

// The open-file defaults are reset first, then the title count, path and file number are set, and
// the readings go in last, still in the file's own units.
void PutSounding(Project& p, const SoundingData& s)
{
    // The open-file screen as it loads, then the reading.
    ResetOpenFileDefaults(p);
    p.NumTitleLines = s.titleLines;
    p.DataFileName = s.sourcePath;
    p.DataFileNum = NextFreeFileNumber(p);
    PutReadings(p, s.depth, s.tip, s.sleeve, s.unitSystem, s.header);
}

} // namespace

// Every refusal returns at once with the project partly filled; the cone defaults are recorded
// only when every step succeeded.
PreparedCase Prepare(const DesignCase& c)
{
    PreparedCase out;
    out.project = std::make_shared<Project>();
    Project& p = *out.project;
    CreateHistoryLists(p);
    const SoundingData& s = c.sounding;
    // Unequal counts are refused before any reading is put in, with the general analysis message,
    // so the project holds only its history lists.
    if (s.tip.size() != s.depth.size() || s.sleeve.size() != s.depth.size()) {
        out.refusal = CriticalMessage(kMsgAnalysisError);
        return out;
    }
    PutSounding(p, s);
    if (c.resistance == ConeResistanceUsed::Qt)
        PutCorrectedConeResistance(p, c);

    // "Plot Cone Data" converts SI readings before the project information.
    if (p.UnitSystem == kUnitsSI)
        ConvertReadingsSI(p);
    PutInformation(p, c.information);
    // Millivolt readings are converted after the project information is in place, and only when
    // the case holds factors.
    if (p.UnitSystem == kUnitsMillivolts) {
        if (!c.millivolts) {
            out.refusal = CriticalMessage(kMsgNoFactors);
            return out;
        }
        ConvertMillivolts(p, c.millivolts->tip, c.millivolts->sleeve);
    }

    // The cone plot's cleaning, then the soil plot's step table.
    CleanReadings(p);
    if (auto refused = BuildStepTable(p)) {
        out.refusal = *refused;
        return out;
    }
    // These defaults are what PlacePile falls back on when the case gives no range.
    out.coneTop = ConeTopDepth(p);
    out.coneMax = ConeMaxDepth(p);
    return out;
}

// Repeating this on the same prepared project writes the same values again, which is why a check
// before Design changes nothing. With no typed top and coneTop 2.5, the top becomes 2.5.
Project& PlacePile(const DesignCase& c, PreparedCase& prepared)
{
    Project& p = *prepared.project;
    // The design screen as it loads, then its boxes as the case fills them.
    p.PileType = 9;
    p.PileShape = c.pileShape;
    p.PileSizeText = c.pileSizeText;
    p.PileSize = c.pileSize;
    p.PileTopDepth = c.analysisTop.value_or(prepared.coneTop);
    p.PileTipDepth = c.analysisTip.value_or(prepared.coneMax);
    return p;
}

// A refused preparation or an unchosen pile (size 0, or NaN, which fails the comparison) needs no
// tip option. Otherwise the pile geometry is left computed in the shared project.
bool NeedsTipOption(const DesignCase& c, PreparedCase& prepared)
{
    if (!prepared.Ok())
        return false;
    Project& p = PlacePile(c, prepared);
    if (!(p.PileSize > 0))
        return false;
    ComputePileGeometry(p);
    return TipOptionsNeeded(p);
}

CaseOutcome Design(const DesignCase& c, const DesignWrites& writes, const MethodTable& methods)
{
    return Design(c, writes, Prepare(c), methods);
}

// The prepared case is taken by value, but its project is shared through the pointer, so the
// caller's prepared project is the one being designed.
CaseOutcome Design(const DesignCase& c, const DesignWrites& writes, PreparedCase prepared,
                   const MethodTable& methods)
{
    CaseOutcome out;
    out.project = prepared.project;
    if (!prepared.Ok()) {
        out.run.outcome = DesignOutcome::Failed;
        out.run.message = prepared.refusal;
        return out;
    }
    Project& p = PlacePile(c, prepared);
    p.OutputFileName = writes.outputFile;
    // Takes the next free file number after PlacePile, so the output file gets a number of its
    // own.
    p.OutputFileNum = NextFreeFileNumber(p);

    DesignRunInputs in;
    in.manualLayers = !c.manualLayers.empty();
    // A typed analysis top also cuts the readings above it; the default does not.
    in.topCutoff = c.analysisTop.value_or(0.0F);
    in.schmertmannBox = c.schmertmannBox;
    in.writeOutput = writes.writeOutput;
    CaseAnswers answers(c);
    // Only an allocation failure is turned into a failed outcome; any other exception reaches the
    // caller.
    try {
        out.run = RunDesign(p, in, answers, methods);
    } catch (const std::bad_alloc&) {
        out.run = DesignRunResult{DesignOutcome::Failed, CriticalMessage(kMsgAnalysisError), false};
        return out;
    }
    // A tip option stop with no option in the case gets the tip option message; a stop while an
    // option was given keeps the run's own message.
    if (out.run.outcome == DesignOutcome::StoppedAtTipOptions && answers.missingTipOption)
        out.run.message = CriticalMessage(kMsgNoTipOption);
    if (out.run.outcome == DesignOutcome::StoppedAtLayers)
        out.run.message = CriticalMessage(kMsgAnalysisError);
    // Corrections scale copies of the results after the run, as the correction
    // screen does: the output file keeps the design values, and the decision
    // weighs the values in force, as the results screen does.
    if (out.Completed() && c.corrections)
        ApplyCorrectionChoice(p, *c.corrections, methods);
    if (out.Completed() && c.designLoad)
        out.decision = DecideOnResults(p, methods, *c.designLoad);
    return out;
}

} // namespace quarvex
