#pragma once
// The checks the screens run on what is typed, run on the values of a case that
// nobody typed in this session: a saved project, or the batch command's options
// laid over one. They run in the screens' order and give the screens' messages,
// so that a case passing them is one the screens could have made, and nothing
// read from a file reaches a run that the screens would have stopped.

#include "design/Methods.h"
#include "pipeline/Design.h"
#include "pipeline/DesignCase.h"
#include "screenlogic/DesignLoadEntry.h"

#include <optional>
#include <string>
#include <vector>

namespace quarvex {

// Inputs given as typed in place of the case's own values; what is absent is
// taken from the case. The texts go through the very checks of the boxes they
// stand for.
struct TypedInputs {
    std::optional<std::string> tipFactor;    // millivolt factor boxes
    std::optional<std::string> sleeveFactor; //
    std::optional<std::string> sizeText;     // the pile size box (inches)
    std::optional<std::string> topText;      // a depth typed into the analysis top box
    std::optional<std::string> tipText;      // and into the pile tip box
    // Manual layers entered on the layer screen: the interior bottoms as typed.
    std::optional<std::vector<std::string>> layerBottoms;
    // The tip options' choice (0..2) and the option 3 entry, as typed.
    std::optional<int> tipOption;
    std::optional<std::string> tipValue;
    std::optional<DesignLoadTexts> designLoad;
};

struct CaseCheck {
    std::optional<std::string> refusal; // the screen's message
    std::string member;                 // where in the case the refused value lies (a JSON pointer)
    PreparedCase prepared;              // the sounding the checks ran on, ready for Design when passed

    bool Ok() const { return !refusal.has_value(); }
};

// Checks `c` with `typed` in place of its values, and leaves in `c` what the
// screens would have kept (the size the size text stands for, the layers as
// entered, the design basis named as the method table names it). A saved value
// that the checks would have kept differently (a size that is not its text's,
// layers that do not run from the analysis top to the pile tip) is refused. A
// tip option the case needs and does not hold is not refused here: Design says
// so before it writes anything.
CaseCheck CheckCase(DesignCase& c, const TypedInputs& typed = {},
                    const MethodTable& methods = DefaultMethods());

// The checks up to the design screen only: the millivolt factors and the
// sounding made ready, for a case kept before a pile was chosen.
CaseCheck CheckSounding(DesignCase& c, const TypedInputs& typed = {});

} // namespace quarvex
