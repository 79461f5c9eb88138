#pragma once
// The design screen's method boxes as values, one per entry of the method
// table: 0 unticked, 1 ticked, 2 ticked and greyed (a method an average ticked
// on the screen already takes in). The results screen shows the methods whose
// box holds exactly 1; the box of a method that sets a run parameter
// (Schmertmann's) hands its value to the run as well.

#include "design/Methods.h"

#include <vector>

namespace quarvex {

// Every box ticked, as the screen opens.
std::vector<int> InitialMethodBoxes(const MethodTable& methods);

// A click on box k: it toggles between 0 and 1. An average's click greys the
// methods it names while it is ticked, and ticks them again when it is not.
void ClickMethodBox(const MethodTable& methods, std::vector<int>& boxes, int k);

// Which methods the results screen shows: those whose box holds exactly 1
// (a method without a box counts as shown).
std::vector<bool> ShownMethods(const MethodTable& methods, const std::vector<int>& boxes);

} // namespace quarvex
