#pragma once
// What a piezocone sounding says beyond qc and fs, per reading: the cone
// resistance corrected for the pore pressure behind the cone (qt), the friction
// ratio, a unit weight, the vertical stresses, and Robertson's normalised
// quantities with his soil behaviour type (SBTn). Worked in SI (m, kPa, kN/m3)
// in single precision; a value a formula gives no meaning to is left empty,
// never shown as a number. The design methods keep their own classification.

#include "project/Project.h"

#include <optional>
#include <vector>

namespace quarvex {

inline constexpr Single kWaterUnitWeight = 9.81;    // kN/m3
inline constexpr Single kAtmosphericPressure = 100; // kPa, the normalising stress pa
inline constexpr Single kDefaultAreaRatio = 0.8F;   // what most cones have, when the file is silent
inline constexpr Single kFirstUnitWeight = 18;      // kN/m3, where the correlation cannot start

// One layer's unit weight: it holds from the bottom of the layer above (or
// the ground surface) down to `bottom` (m).
struct UnitWeightLayer {
    Single bottom = 0;
    Single gamma = 0; // kN/m3

    bool operator==(const UnitWeightLayer&) const = default;
};

// The user's choices for the stresses. Every member has the value a sounding
// gets when nothing is chosen, so that a case without choices stays as it was.
struct CptuInputs {
    // Groundwater depth below the ground surface (m); negative where water
    // stands above it (a sounding from a pontoon or in a ditch).
    Single waterDepth = 0;
    std::optional<Single> areaRatio;  // replaces the file's; none: the file's, else kDefaultAreaRatio
    std::optional<Single> unitWeight; // kN/m3 for every reading; none: Robertson and Cabal's correlation
    // Unit weights per layer, by increasing bottom; the last holds below its
    // bottom too. Empty: the fixed value or the correlation.
    std::vector<UnitWeightLayer> unitWeightLayers;

    bool operator==(const CptuInputs&) const = default;
};

// The readings in SI, one entry each; a pore pressure channel may be empty
// (the file has none) or lack single values.
struct CptuReadings {
    std::vector<Single> depth;                  // m
    std::vector<Single> qc;                     // MPa
    std::vector<Single> fs;                     // MPa
    std::vector<std::optional<Single>> u2;      // MPa; empty: no pore pressure
    std::vector<std::optional<Single>> qtGiven; // MPa, the file's own qt, used as given
    std::optional<Single> areaRatio;            // the file's
};

struct CptuRow {
    Single depth = 0;            // m
    Single qc = 0;               // MPa
    std::optional<Single> u2;    // kPa
    Single qt = 0;               // MPa
    Single fs = 0;               // kPa
    std::optional<Single> rf;    // %, fs / qt
    Single gamma = 0;            // kN/m3
    bool gammaCarried = false;   // the correlation had no meaning: the reading above's (or 18) taken
    Single sigmaV0 = 0;          // kPa
    Single u0 = 0;               // kPa
    Single sigmaV0Effective = 0; // kPa
    std::optional<Single> qtn;   //
    std::optional<Single> fr;    // %
    std::optional<Single> bq;    //
    std::optional<Single> n;     //
    std::optional<Single> ic;    //
    std::optional<int> zone;     // SBTn zone 2 to 7
};

struct CptuProfile {
    std::vector<CptuRow> rows;
    Single areaRatio = kDefaultAreaRatio; // the a every qt was corrected with
    bool areaRatioDefault = true;         // neither the file nor the user gave it
    bool hasU2 = false;                   // the sounding carries u2 (or its own qt)
    Single waterDepth = 0;                // m
};

// qt = qc + u2 (1 - a), any one stress unit.
Single CorrectedConeResistance(Single qc, Single u2, Single areaRatio);

// Robertson and Cabal (2010): gamma / gamma_w = 0.27 log10 Rf + 0.36 log10 (qt / pa) + 1.236,
// qt in kPa, Rf in %; none where Rf <= 0 or qt <= 0.
std::optional<Single> UnitWeightCorrelation(Single qtKpa, Single rfPercent);

// The normalised cone resistance, Ic and the stress exponent n of one reading,
// n iterated from 1 until it changes by less than 0.01 (n <= 1); Qtn and Ic are
// those of the n reported. None where sigma'_v0 <= 0, qt <= sigma_v0 or Fr <= 0.
struct NormalisedReading {
    Single qtn = 0;
    Single ic = 0;
    Single n = 0;
};
std::optional<NormalisedReading> NormaliseReading(Single qtKpa, Single sigmaV0, Single sigmaV0Effective,
                                                  Single frPercent);

// Robertson's SBTn zone of an index: 2 above 3.60, 3 above 2.95, 4 above 2.60,
// 5 above 2.05, 6 from 1.31, 7 below; a value on a bound takes the finer soil's zone.
int SbtnZone(Single ic);
// The zone's name as Robertson gives it ("Sands - clean sand to silty sand").
const char* SbtnZoneName(int zone);

// Every reading's quantities, in file order.
CptuProfile DeriveCptu(const CptuReadings& readings, const CptuInputs& inputs);

} // namespace quarvex
