#pragma once
// A case's piezocone quantities: its readings taken into SI whatever the file's
// units, the checks of the CPTu inputs, and the cone resistance the design
// methods take when the case asks for qt.

#include "classification/Cptu.h"
#include "pipeline/DesignCase.h"

#include <optional>
#include <string>
#include <vector>

namespace quarvex {

// The case's readings in m and MPa, with its u2 (or, failing that, nothing)
// and the file's own qt and area ratio.
CptuReadings CptuReadingsOf(const DesignCase& c);

// Every reading's derived quantities with the case's inputs.
CptuProfile DeriveCptu(const DesignCase& c);

// The cone resistance per reading in the sounding's own units that the design
// methods take: the readings' qc, or with ConeResistanceUsed::Qt the file's qt
// where given, else qc + u2 (1 - a).
std::vector<Single> DesignConeResistance(const DesignCase& c);

// Puts DesignConeResistance into the project's readings in place of qc, and
// marks them as qt. The readings must be the case's as read (PutReadings).
void PutCorrectedConeResistance(Project& p, const DesignCase& c);

// The area ratio the case corrects with (the user's, the file's, or the default).
Single CaseAreaRatio(const DesignCase& c);

struct CptuRefusal {
    std::string message;
    std::string member; // a JSON pointer into the case
};
// Refuses inputs no sounding could be interpreted with: an area ratio outside
// (0, 1], a unit weight that is not above 0 or beyond 30 kN/m3, layers whose
// bottoms do not go down, a fixed unit weight and layers at once, a
// groundwater depth beyond +-1000 m.
std::optional<CptuRefusal> CheckCptuInputs(const CptuInputs& inputs);

} // namespace quarvex
