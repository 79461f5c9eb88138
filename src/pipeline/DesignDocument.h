#pragma once
// The desktop's design as a document: the sounding as the user read it, then
// the case the screens' inputs make and the outcome of designing it. The
// screens edit the project's fields as they always did; at "Analysis" the case
// is made from them, designed by the one order of the work, and the project the
// screens show is filled from the outcome in one place (ShowOutcome).

#include "design/Methods.h"
#include "pipeline/Design.h"
#include "pipeline/DesignCase.h"
#include "project/Project.h"

#include <optional>

namespace quarvex {

struct DesignDocument {
    // Taken when the readings go to the plots: as read, in the units chosen.
    std::optional<SoundingData> sounding;
    std::optional<MillivoltFactors> millivolts;
    // The last design.
    std::optional<DesignCase> designCase;
    std::optional<CaseOutcome> outcome;
};

// The readings the project holds, as a case's sounding: in their units as read
// until they are converted, in ft and tsf after (the design of either is the same).
SoundingData SoundingHeld(const Project& p);

// Fills the project the screens show with what a design worked out: the
// layers, the geometry, the tip option, the extended tip profile, the step
// table and every method's results. Inputs the screens hold, and their state,
// are left as they are.
void ShowOutcome(Project& shown, const Project& designed, const MethodTable& methods = DefaultMethods());

} // namespace quarvex
