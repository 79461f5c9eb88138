/*
 * Rebuilds each method's corrected end-bearing, friction and ultimate arrays from its design
 * arrays, using one factor pair over all depth steps or a list of depth ranges. Pairs gathers
 * references from the Project, so writes through a CorrectionPair land in the Project directly.
 * ApplyCorrections resizes the corrected arrays, picks the ranges from CorrectionState, then walks
 * the 1-based steps, copying design values and scaling those inside a range.
 */
#include "results/Corrections.h"

#include "project/NumberText.h"

#include <algorithm>
#include <cmath>

namespace quarvex {

namespace {

// One method's design arrays and their corrected copies.
struct CorrectionPair {
    // References into the Project's arrays: a pair is valid only while p is, and writing the corr
    // arrays changes the Project itself.
    const Array1<Single>& endBearing;
    const Array1<Single>& friction;
    const Array1<Single>& ultimate;
    Array1<Single>& corrEndBearing;
    Array1<Single>& corrFriction;
    Array1<Single>& corrUltimate;
};

std::vector<CorrectionPair> Pairs(Project& p, const MethodTable& table)
{
    std::vector<CorrectionPair> pairs;
    for (const MethodEntry& m : table) {
        const MethodArrays d = m.results(p);
        const MethodArrays c = m.corrected(p);
        pairs.push_back({*d.endBearing, *d.friction, *d.ultimate, *c.endBearing, *c.friction, *c.ultimate});
    }
    return pairs;
}

Single Scaled(Single factor, Single value)
{
    // The product is taken in double and rounded back to Single once, so factor 0.9 on 100 gives
    // 90.
    return static_cast<Single>(static_cast<double>(factor) * static_cast<double>(value));
}

void CopyAt(const Array1<Single>& from, Array1<Single>& to, int i)
{
    // Arrays run from 1 to size(), so a step beyond either array's end is left uncopied instead of
    // written.
    if (i <= from.size() && i <= to.size())
        to[i] = from[i];
}

} // namespace

void DiscardCorrections(Project& p, const MethodTable& table)
{
    for (const MethodEntry& m : table) {
        const MethodArrays c = m.corrected(p);
        for (Array1<Single>* a : {c.endBearing, c.friction, c.ultimate})
            a->Clear();
    }
}

std::string RangeHistoryItem(const CorrectionRange& r)
{
    return ShortestForm(r.from) + "|" + ShortestForm(r.to) + "|" + ShortestForm(r.endBearingFactor) + "|" +
           ShortestForm(r.frictionFactor);
}

void ApplyCorrections(Project& p, const std::vector<CorrectionRange>& ranges)
{
    ApplyCorrections(p, ranges, DefaultMethods());
}

void ApplyCorrections(Project& p, const std::vector<CorrectionRange>& ranges, const MethodTable& table)
{
    auto methods = Pairs(p, table);
    for (std::size_t k = 0; k < methods.size(); ++k) {
        CorrectionPair& m = methods[k];
        if (k == 0) {
            m.corrEndBearing.Redim(m.endBearing.Upper());
            m.corrFriction.Redim(m.friction.Upper());
            m.corrUltimate.Redim(m.ultimate.Upper());
        } else {
            // These groups are sized by their end-bearing array.
            m.corrEndBearing.Redim(m.endBearing.Upper());
            m.corrFriction.Redim(m.endBearing.Upper());
            m.corrUltimate.Redim(m.endBearing.Upper());
        }
    }

    const int steps = p.StepDepth.Upper();
    // Any state other than the range state, kNoCorrection included, takes the whole-depth branch
    // with EndBearingFactor and FrictionFactor.
    const bool perRange = p.CorrectionState == kRangeCorrection;

    std::vector<CorrectionRange> applied;
    if (perRange) {
        applied = ranges;
        for (std::size_t r = 0; r < ranges.size(); ++r) {
            // Keys are the 1-based row positions. A key already present is left alone, so an
            // edited row keeps its earlier history item.
            const std::string key = IntegerText(r + 1);
            if (!p.HistList8().Exists(key))
                p.HistList8().Add(key, RangeHistoryItem(ranges[r]));
        }
        if (!ranges.empty()) {
            p.EndBearingFactor = ranges.back().endBearingFactor;
            p.FrictionFactor = ranges.back().frictionFactor;
        }
    } else if (steps >= 1) {
        // The whole-depth pair becomes one range from the first to the last step depth. With no
        // steps, nothing is applied and the arrays are only resized.
        applied.push_back({p.StepDepth[1], p.StepDepth[steps], p.EndBearingFactor, p.FrictionFactor});
    }

    for (int i = 1; i <= steps; ++i) {
        for (CorrectionPair& m : methods) {
            CopyAt(m.endBearing, m.corrEndBearing, i);
            CopyAt(m.friction, m.corrFriction, i);
            CopyAt(m.ultimate, m.corrUltimate, i);
        }
        const Single depth = p.StepDepth[i];
        for (const CorrectionRange& r : applied) {
            // Both ends are inclusive, and a row whose from is above its to never matches.
            if (!(r.from <= depth && depth <= r.to))
                continue;
            for (CorrectionPair& m : methods) {
                if (i > m.endBearing.size() || i > m.friction.size() || i > m.corrEndBearing.size() ||
                    i > m.corrFriction.size() || i > m.corrUltimate.size())
                    continue;
                // Each range scales the design values, never an earlier correction.
                m.corrEndBearing[i] = Scaled(r.endBearingFactor, m.endBearing[i]);
                m.corrFriction[i] = Scaled(r.frictionFactor, m.friction[i]);
                // Ultimate is rebuilt from the corrected parts, not scaled: end bearing 40 and
                // friction 60 with factors 0.5 and 2 give 20 + 120 = 140.
                m.corrUltimate[i] = m.corrFriction[i] + m.corrEndBearing[i];
            }
        }
    }
}

void ApplyCorrectionChoice(Project& p, const CorrectionChoice& choice, const MethodTable& table)
{
    // The state and factors are stored first because ApplyCorrections reads them; in the range
    // state, a non-empty list then replaces the factors with its last row's pair.
    p.CorrectionState = choice.state;
    p.EndBearingFactor = choice.endBearingFactor;
    p.FrictionFactor = choice.frictionFactor;
    ApplyCorrections(p, choice.ranges, table);
}

} // namespace quarvex
