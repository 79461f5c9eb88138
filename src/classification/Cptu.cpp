/*
 * Derives piezocone quantities for each reading and places each reading in one of Robertson's SBTn
 * zones. DeriveCptu walks the readings from the top down. It corrects qc to qt, chooses a unit
 * weight, and adds that weight over the interval above the reading to a running total vertical
 * stress. The hydrostatic pore pressure from the water depth then gives the effective stress.
 * Where qt exceeds the total stress, NormaliseReading iterates the stress exponent through
 * NormalisedResistance and BehaviourIndex, and SbtnZone turns the index into a zone.
 */
#include "classification/Cptu.h"

#include <algorithm>
#include <cmath>

namespace quarvex {

namespace {

constexpr Single kKpaPerMpa = 1000;
// Far more than n ever needs (a handful of steps); an input that makes it
// swing for ever still ends, with the last n.
constexpr int kMaxStressExponentSteps = 100;

// Qtn 100 and Fr 1% give sqrt(1.47² + 1.22²) ≈ 1.91, zone 6. Both arguments must be positive for
// the logs.
Single BehaviourIndex(Single qtn, Single frPercent)
{
    const Single a = 3.47F - std::log10(qtn);
    const Single b = std::log10(frPercent) + 1.22F;
    return std::sqrt(a * a + b * b);
}

// qt 5000 kPa, sigma_v0 100, sigma'_v0 50 and n 1 give 49 × 2 = 98.
Single NormalisedResistance(Single qtKpa, Single sigmaV0, Single sigmaV0Effective, Single n)
{
    return ((qtKpa - sigmaV0) / kAtmosphericPressure) * std::pow(kAtmosphericPressure / sigmaV0Effective, n);
}

// A reading on a layer's bottom belongs to that layer.
Single LayerUnitWeight(const std::vector<UnitWeightLayer>& layers, Single depth)
{
    // Takes the first layer whose bottom is at or below the depth, so the layers must run by
    // increasing bottom; the caller passes only a non-empty list.
    for (const UnitWeightLayer& l : layers)
        if (depth <= l.bottom)
            return l.gamma;
    return layers.back().gamma;
}

} // namespace

Single CorrectedConeResistance(Single qc, Single u2, Single areaRatio)
{
    return qc + u2 * (1 - areaRatio);
}

std::optional<Single> UnitWeightCorrelation(Single qtKpa, Single rfPercent)
{
    // Written with ! so that NaN inputs also give none. Rf 1% and qt 10000 kPa give 9.81 × (0 +
    // 0.72 + 1.236) ≈ 19.19 kN/m3.
    if (!(rfPercent > 0) || !(qtKpa > 0))
        return std::nullopt;
    return kWaterUnitWeight *
           (0.27F * std::log10(rfPercent) + 0.36F * std::log10(qtKpa / kAtmosphericPressure) + 1.236F);
}

std::optional<NormalisedReading> NormaliseReading(Single qtKpa, Single sigmaV0, Single sigmaV0Effective,
                                                  Single frPercent)
{
    if (!(qtKpa > sigmaV0) || !(sigmaV0Effective > 0) || !(frPercent > 0))
        return std::nullopt;
    // n starts at 1 and never rises above it. Ic 2.0 at sigma'_v0 100 kPa gives a next n of 0.762
    // + 0.05 - 0.15 = 0.662.
    Single n = 1;
    for (int step = 0; step < kMaxStressExponentSteps; ++step) {
        const Single ic =
            BehaviourIndex(NormalisedResistance(qtKpa, sigmaV0, sigmaV0Effective, n), frPercent);
        const Single next =
            std::min<Single>(1, 0.381F * ic + 0.05F * (sigmaV0Effective / kAtmosphericPressure) - 0.15F);
        const bool settled = std::fabs(next - n) < 0.01F;
        n = next;
        if (settled)
            break;
    }
    NormalisedReading r;
    r.n = n;
    r.qtn = NormalisedResistance(qtKpa, sigmaV0, sigmaV0Effective, n);
    r.ic = BehaviourIndex(r.qtn, frPercent);
    return r;
}

int SbtnZone(Single ic)
{
    // Only zones 2 to 7 are ever returned; zone 1 has a name in SbtnZoneName only.
    if (ic >= 3.60F)
        return 2;
    if (ic >= 2.95F)
        return 3;
    if (ic >= 2.60F)
        return 4;
    if (ic >= 2.05F)
        return 5;
    if (ic >= 1.31F)
        return 6;
    return 7;
}

const char* SbtnZoneName(int zone)
{
    switch (zone) {
    case 1:
        return "Sensitive, fine grained";
    case 2:
        return "Organic soils - clay";
    case 3:
        return "Clays - silty clay to clay";
    case 4:
        return "Silt mixtures - clayey silt to silty clay";
    case 5:
        return "Sand mixtures - silty sand to sandy silt";
    case 6:
        return "Sands - clean sand to silty sand";
    case 7:
        return "Gravelly sand to dense sand";
    default:
        return "";
    }
}

CptuProfile DeriveCptu(const CptuReadings& readings, const CptuInputs& inputs)
{
    CptuProfile out;
    out.waterDepth = inputs.waterDepth;
    // The user's area ratio wins over the file's. With neither, the profile keeps
    // kDefaultAreaRatio and areaRatioDefault stays true.
    if (inputs.areaRatio) {
        out.areaRatio = *inputs.areaRatio;
        out.areaRatioDefault = false;
    } else if (readings.areaRatio) {
        out.areaRatio = *readings.areaRatio;
        out.areaRatioDefault = false;
    }
    out.hasU2 = !readings.u2.empty() || !readings.qtGiven.empty();

    // Readings past the shortest of depth, qc and fs are ignored. The u2 and qtGiven channels may
    // be shorter still, so they are checked for each reading.
    const std::size_t count = std::min({readings.depth.size(), readings.qc.size(), readings.fs.size()});
    out.rows.reserve(count);
    // Water standing on the ground loads the soil and the pore water alike.
    const Single waterAbove = inputs.waterDepth < 0 ? kWaterUnitWeight * -inputs.waterDepth : 0;
    Single sigma = waterAbove;
    Single depthAbove = 0;
    Single gammaAbove = kFirstUnitWeight;
    for (std::size_t i = 0; i < count; ++i) {
        CptuRow r;
        r.depth = readings.depth[i];
        r.qc = readings.qc[i];
        r.fs = readings.fs[i] * kKpaPerMpa;
        if (i < readings.u2.size() && readings.u2[i])
            r.u2 = *readings.u2[i] * kKpaPerMpa;
        if (i < readings.qtGiven.size() && readings.qtGiven[i])
            r.qt = *readings.qtGiven[i];
        else if (r.u2)
            r.qt = CorrectedConeResistance(r.qc, *readings.u2[i], out.areaRatio);
        else
            r.qt = r.qc;
        const Single qtKpa = r.qt * kKpaPerMpa;
        if (qtKpa > 0)
            r.rf = r.fs / qtKpa * 100;

        if (!inputs.unitWeightLayers.empty()) {
            r.gamma = LayerUnitWeight(inputs.unitWeightLayers, r.depth);
        } else if (inputs.unitWeight) {
            r.gamma = *inputs.unitWeight;
        } else if (const auto g = r.rf ? UnitWeightCorrelation(qtKpa, *r.rf) : std::nullopt) {
            r.gamma = *g;
        } else {
            r.gamma = gammaAbove;
            r.gammaCarried = true;
        }
        gammaAbove = r.gamma;

        // Each reading's unit weight loads the interval above it.
        sigma += r.gamma * (r.depth - depthAbove);
        depthAbove = r.depth;
        r.sigmaV0 = sigma;
        // With water at 1.5 m, a reading at 2 m has u0 = 4.905 kPa, and readings above the water
        // table have u0 = 0.
        r.u0 = r.depth > inputs.waterDepth ? kWaterUnitWeight * (r.depth - inputs.waterDepth) : 0;
        r.sigmaV0Effective = r.sigmaV0 - r.u0;

        if (qtKpa > r.sigmaV0) {
            const Single net = qtKpa - r.sigmaV0;
            r.fr = r.fs / net * 100;
            if (r.u2)
                r.bq = (*r.u2 - r.u0) / net;
            if (const auto norm = NormaliseReading(qtKpa, r.sigmaV0, r.sigmaV0Effective, *r.fr)) {
                r.qtn = norm->qtn;
                r.ic = norm->ic;
                r.n = norm->n;
                r.zone = SbtnZone(norm->ic);
            }
        }
        out.rows.push_back(r);
    }
    return out;
}

} // namespace quarvex
