#include "screenlogic/CptuEntry.h"

#include "project/NumberText.h"

#include <cmath>

namespace quarvex {

namespace {

std::optional<Single> Number(const std::string& text)
{
    const auto v = ToSingle(TrimSpaces(text));
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

} // namespace

CptuEntryCheck CheckCptuEntry(const CptuEntry& entry)
{
    CptuEntryCheck out;
    CptuInputs inputs;
    if (!TrimSpaces(entry.waterDepth).empty()) {
        const auto w = Number(entry.waterDepth);
        if (!w || std::fabs(*w) > 1000) {
            out.problem = "The groundwater depth must be a number of metres within 1000 m of the ground";
            return out;
        }
        inputs.waterDepth = *w;
    }
    if (!TrimSpaces(entry.areaRatio).empty()) {
        const auto a = Number(entry.areaRatio);
        if (!a || !(*a > 0 && *a <= 1)) {
            out.problem = "The area ratio must be a number above 0 and at most 1";
            return out;
        }
        inputs.areaRatio = *a;
    }
    if (entry.fixedUnitWeight) {
        const auto g = Number(entry.unitWeight);
        if (!g || !(*g > 0 && *g <= 30)) {
            out.problem = "The unit weight must be a number above 0 and at most 30 kN/m3";
            return out;
        }
        inputs.unitWeight = *g;
    }
    out.inputs = inputs;
    return out;
}

CptuEntry CptuEntryOf(const CptuInputs& inputs)
{
    CptuEntry e;
    e.waterDepth = ShortestForm(inputs.waterDepth);
    if (inputs.areaRatio)
        e.areaRatio = ShortestForm(*inputs.areaRatio);
    e.fixedUnitWeight = inputs.unitWeight.has_value();
    e.unitWeight = inputs.unitWeight ? ShortestForm(*inputs.unitWeight) : std::string("18");
    return e;
}

std::string AreaRatioNote(const CptuProfile& profile, const CptuInputs& inputs)
{
    const char* from = profile.areaRatioDefault ? "default" : inputs.areaRatio ? "entered" : "file";
    return "a = " + ShortestForm(profile.areaRatio) + " (" + from + ")";
}

} // namespace quarvex
