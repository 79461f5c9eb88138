#pragma once
// The order of the work on a design case, written once: the sounding made ready
// (converted, cleaned, stepped and classified), the pile, the layers and tip
// option the case holds, the output file opened before any computing, the
// methods and their average, the output file closed, and the design decision.
// Nothing is asked in the middle: what the layer screen and the tip options
// decide is in the case, and NeedsTipOption says beforehand whether a case must
// hold a tip option.

#include "design/DesignBasis.h"
#include "design/DesignRun.h"
#include "design/Methods.h"
#include "pipeline/DesignCase.h"
#include "project/Message.h"
#include "project/Project.h"

#include <memory>
#include <optional>
#include <string>

namespace quarvex {

// The sounding of a case as the design screen finds it.
struct PreparedCase {
    std::shared_ptr<Project> project; // readings converted and cleaned, step table classified
    std::optional<Message> refusal;   // why the case cannot be designed; the project is then partial
    Single coneTop = 0;               // the design screen's default analysis top (ft)
    Single coneMax = 0;               // and its default pile tip (ft)

    bool Ok() const { return !refusal.has_value(); }
};

PreparedCase Prepare(const DesignCase& c);

// The prepared project with the case's pile and analysis range in place, as the
// design screen leaves it when "Analysis" is pressed: what a screen's or the
// batch command's checks of the pile, the layers and the tip option work on.
// Design puts the same values in place, so checking first changes no result.
Project& PlacePile(const DesignCase& c, PreparedCase& prepared);

// Whether the pile tip lies within four diameters of the last step, so that the
// case must hold a tip option before it can be designed (the pile geometry is
// then in place in the prepared project).
bool NeedsTipOption(const DesignCase& c, PreparedCase& prepared);

// Where a design writes; the output file is created before any computing, and a
// run that cannot create it stops with its message.
struct DesignWrites {
    std::string outputFile;
    bool writeOutput = true; // off: design without an output file (a design shown again)
};

struct CaseOutcome {
    std::shared_ptr<Project> project;       // the run's project: every array the screens and writers read
    DesignRunResult run;                    // completed or why not; the output file's report
    std::optional<DesignDecision> decision; // with a design load, once completed

    bool Completed() const { return run.outcome == DesignOutcome::Completed; }
};

// Designs the case. The prepared sounding is used as it is when given (Prepare
// of the same case), so that a caller that checked the case on it does not
// prepare it twice.
CaseOutcome Design(const DesignCase& c, const DesignWrites& writes,
                   const MethodTable& methods = DefaultMethods());
CaseOutcome Design(const DesignCase& c, const DesignWrites& writes, PreparedCase prepared,
                   const MethodTable& methods = DefaultMethods());

} // namespace quarvex
