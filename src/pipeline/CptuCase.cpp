#include "pipeline/CptuCase.h"

#include "project/NumberText.h"

#include <cmath>

namespace quarvex {

namespace {

// The program's own conversions, as the readings' conversion to ft and tsf uses them.
constexpr double kMetresPerFoot = 0.3048;
constexpr double kTsfPerMpa = 10.44;

Single InMetres(Single v, Integer units)
{
    return units == kUnitsEnglish ? static_cast<Single>(static_cast<double>(v) * kMetresPerFoot) : v;
}

Single InMpa(Single v, Integer units)
{
    return units == kUnitsEnglish ? static_cast<Single>(static_cast<double>(v) / kTsfPerMpa) : v;
}

ChannelValues StressesInMpa(const ChannelValues& values, Integer units)
{
    ChannelValues out;
    out.reserve(values.size());
    for (const auto& v : values)
        out.push_back(v ? std::optional<Single>(InMpa(*v, units)) : std::nullopt);
    return out;
}

} // namespace

Single CaseAreaRatio(const DesignCase& c)
{
    return c.cptu.areaRatio.value_or(c.sounding.channels.AreaRatio.value_or(kDefaultAreaRatio));
}

CptuReadings CptuReadingsOf(const DesignCase& c)
{
    const SoundingData& s = c.sounding;
    CptuReadings r;
    const std::size_t n = s.depth.size();
    r.depth.reserve(n);
    r.qc.reserve(n);
    r.fs.reserve(n);
    for (std::size_t i = 0; i < n && i < s.tip.size() && i < s.sleeve.size(); ++i) {
        if (s.unitSystem == kUnitsMillivolts) {
            // Millivolts times the factors are tsf by way of MPa (ConvertMillivolts).
            const Single tipFactor = c.millivolts ? c.millivolts->tip : 0;
            const Single sleeveFactor = c.millivolts ? c.millivolts->sleeve : 0;
            r.depth.push_back(s.depth[i]);
            r.qc.push_back(static_cast<Single>(static_cast<double>(s.tip[i]) * tipFactor));
            r.fs.push_back(static_cast<Single>(static_cast<double>(s.sleeve[i]) * sleeveFactor));
            continue;
        }
        r.depth.push_back(InMetres(s.depth[i], s.unitSystem));
        r.qc.push_back(InMpa(s.tip[i], s.unitSystem));
        r.fs.push_back(InMpa(s.sleeve[i], s.unitSystem));
    }
    if (s.unitSystem != kUnitsMillivolts) {
        r.u2 = StressesInMpa(s.channels.U2, s.unitSystem);
        r.qtGiven = StressesInMpa(s.channels.CorrectedCone, s.unitSystem);
    }
    r.areaRatio = s.channels.AreaRatio;
    return r;
}

CptuProfile DeriveCptu(const DesignCase& c)
{
    return DeriveCptu(CptuReadingsOf(c), c.cptu);
}

std::vector<Single> DesignConeResistance(const DesignCase& c)
{
    const SoundingData& s = c.sounding;
    if (c.resistance == ConeResistanceUsed::Qc)
        return s.tip;
    // Worked in the file's own units, so that a reading without u2 keeps its qc
    // to the bit.
    const Single a = CaseAreaRatio(c);
    std::vector<Single> out = s.tip;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto& given = s.channels.CorrectedCone;
        const auto& u2 = s.channels.U2;
        if (i < given.size() && given[i])
            out[i] = *given[i];
        else if (i < u2.size() && u2[i])
            out[i] = CorrectedConeResistance(out[i], *u2[i], a);
    }
    return out;
}

void PutCorrectedConeResistance(Project& p, const DesignCase& c)
{
    const std::vector<Single> tip = DesignConeResistance(c);
    for (Long k = 1; k <= p.NumReadings && static_cast<std::size_t>(k) <= tip.size(); ++k)
        p.TipData[static_cast<int>(k)] = tip[static_cast<std::size_t>(k - 1)];
    p.TipIsCorrected = true;
}

std::optional<CptuRefusal> CheckCptuInputs(const CptuInputs& inputs)
{
    if (inputs.areaRatio && !(*inputs.areaRatio > 0 && *inputs.areaRatio <= 1))
        return CptuRefusal{"The cone's area ratio must be above 0 and at most 1", "/cptu/areaRatio"};
    if (inputs.unitWeight && !(*inputs.unitWeight > 0 && *inputs.unitWeight <= 30))
        return CptuRefusal{"The unit weight must be above 0 and at most 30 kN/m3", "/cptu/unitWeight"};
    if (inputs.unitWeight && !inputs.unitWeightLayers.empty())
        return CptuRefusal{"Give one unit weight for every reading or unit weights per layer, not both",
                           "/cptu/unitWeightLayers"};
    for (std::size_t k = 0; k < inputs.unitWeightLayers.size(); ++k) {
        const UnitWeightLayer& l = inputs.unitWeightLayers[k];
        const std::string at = "/cptu/unitWeightLayers/" + IntegerText(static_cast<long long>(k));
        if (!(l.gamma > 0 && l.gamma <= 30))
            return CptuRefusal{"The unit weight of layer " + IntegerText(static_cast<long long>(k) + 1) +
                                   " must be above 0 and at most 30 kN/m3",
                               at + "/gamma"};
        if (!(l.bottom > (k == 0 ? 0 : inputs.unitWeightLayers[k - 1].bottom)) || !(l.bottom <= 1000))
            return CptuRefusal{"The bottom of layer " + IntegerText(static_cast<long long>(k) + 1) +
                                   " must lie below the one above it (and the ground surface), within 1000 m",
                               at + "/bottom"};
    }
    if (!(std::fabs(inputs.waterDepth) <= 1000))
        return CptuRefusal{"The groundwater depth must lie within 1000 m of the ground surface",
                           "/cptu/waterDepth"};
    return std::nullopt;
}

} // namespace quarvex
