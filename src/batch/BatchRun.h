#pragma once
// One design run of quarvex-batch as a value: the single-file command prints
// what it returns, and a site run calls it once per sounding on its workers.
// Nothing here writes to standard output or error.

#include "batch/BatchOptions.h"
#include "batch/PdfReport.h"
#include "pipeline/Design.h"
#include "pipeline/DesignCase.h"
#include "pipeline/ProjectFile.h"
#include "project/FileReplace.h"

#include <optional>
#include <string>
#include <vector>

namespace quarvex::batch {

constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

// One method's capacities (tons): at the pile tip step, and the ultimate
// capacity over the analysis range for the site's depth profile.
struct MethodCapacities {
    float endBearing = 0;
    float friction = 0;
    float ultimate = 0;
    std::vector<float> ultimates; // steps range.first..range.last
    // The other quantities over the same steps, kept only when asked for (a
    // site on screen draws them; a register has no use for them).
    std::vector<float> endBearings;
    std::vector<float> frictions;
    std::vector<float> designs; // with a design load
};

// What a completed design leaves for a site summary. `tipStep` is 0 when no
// step lies in the analysis range (the capacities are then empty).
struct DesignedCapacities {
    float stepSize = 0;                    // ft
    int firstStep = 0;                     // step index of ultimates[0]
    int tipStep = 0;                       // the pile tip step (the deepest listed)
    float tipDepth = 0;                    // ft
    std::vector<float> depths;             // step depths of the analysis range
    std::vector<MethodCapacities> methods; // in the method table's order
    // With a design load: per method the design capacity at the tip and
    // whether it carries the load.
    std::vector<float> designAtTip;
    std::vector<bool> passes;
    // The shallowest tip that carries the load (ft; none when no step of the
    // analysis range does) and the load over the capacity at the tip.
    std::vector<std::optional<float>> requiredTipDepth;
    std::vector<float> utilisation;
};

struct RunResult {
    int status = kExitOk;
    std::string out; // standard output, as the command prints it
    std::string err; // standard error
    // As far as the run got: the readings read (count and depth range in ft,
    // after conversion to ft) and, when the output file was written, the
    // capacities.
    bool read = false;
    long readings = 0;
    float firstDepth = 0;
    float lastDepth = 0;
    std::optional<DesignedCapacities> designed;
};

// The design case the options describe, checked as the screens check what is
// typed, in the screens' order: the first refusal ends it. `read` and the
// reading facts say how far the reading got (a site row shows them for a
// sounding refused later). The prepared sounding is the one the checks ran on,
// ready for Design. `digest` names the data file's bytes by their SHA-256.
//
// A project file as the input (IsProjectFile) gives its saved case, with the
// options given on the command line in place of the saved inputs (as they
// replace a GEF file's project information); the options that say how to read
// a data file do not apply. The saved case's values pass the same checks.
struct OptionsCase {
    std::optional<std::string> refusal;
    DesignCase designCase;
    PreparedCase prepared;
    bool read = false;
    long readings = 0;
    float firstDepth = 0;               // ft
    float lastDepth = 0;                // ft
    std::vector<std::string> notes;     // what reading a project file found worth saying
    std::optional<ProjectFile> project; // the project file the case came from
};
OptionsCase CaseFromOptions(const Options& o, bool digest = true);

// What a completed design leaves for a site summary: the capacities at the
// pile tip step (and over the analysis range when `keepProfile`), and with a
// design load the design capacities at the tip and whether they carry it.
// `everyQuantity` keeps end bearing, friction and design capacity over the
// range too.
DesignedCapacities CapacitiesOf(const Project& p, const std::optional<DesignDecision>& decision,
                                bool keepProfile, bool everyQuantity = false);

// What the calculation report says besides the design, from the options.
PdfChoice PdfChoiceOf(const Options& o);

// Runs the design of o.input with the options. `keepProfile` keeps every
// method's ultimate capacity over the analysis range in the result.
RunResult RunDesign(const Options& o, bool keepProfile = false);

// The usage error of a single run whose output files would clash with each
// other or with the data file; nothing when they do not.
std::optional<std::string> OutputClash(const Options& o);

} // namespace quarvex::batch
