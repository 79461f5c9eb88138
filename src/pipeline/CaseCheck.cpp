#include "pipeline/CaseCheck.h"

#include "pipeline/CptuCase.h"

#include "design/TipOptions.h"
#include "pipeline/Pipeline.h"
#include "project/NumberText.h"
#include "project/Units.h"
#include "screenlogic/CorrectionForm.h"
#include "screenlogic/DesignView.h"
#include "screenlogic/PileChecks.h"
#include "screenlogic/SoilLayerEntry.h"

namespace quarvex {

namespace {

std::string Index(std::size_t k)
{
    return IntegerText(static_cast<long long>(k));
}

// A saved number as the box that typed it would have held it: its shortest
// form reads back to the very same Single.
std::string Typed(Single v)
{
    return ShortestForm(v);
}

// The design load's boxes as the saved basis fills them, in the method table's
// order; `at` gets, per method, the index of its factor in the saved list.
std::optional<DesignLoadTexts> SavedLoadTexts(const DesignBasis& b, const std::vector<MethodId>& ids,
                                              std::vector<std::size_t>& at, CaseCheck& out)
{
    DesignLoadTexts t;
    t.load = Typed(b.load);
    t.basis = b.basis;
    t.loadFactor = Typed(b.loadFactor);
    for (std::size_t k = 0; k < b.methods.size(); ++k) {
        bool known = false;
        for (const MethodId& id : ids)
            known = known || id.key == b.methods[k].key;
        bool again = false;
        for (std::size_t before = 0; before < k; ++before)
            again = again || b.methods[before].key == b.methods[k].key;
        if (!known || again) {
            out.refusal =
                (again ? "a second factor for the key " : "no method has the key ") + b.methods[k].key;
            out.member = "/designLoad/factors/" + Index(k) + "/key";
            return std::nullopt;
        }
    }
    for (const MethodId& id : ids) {
        std::size_t k = 0;
        while (k < b.methods.size() && b.methods[k].key != id.key)
            ++k;
        if (k == b.methods.size()) {
            out.refusal = "no factor for " + id.name + " (key " + id.key + ")";
            out.member = "/designLoad/factors";
            return std::nullopt;
        }
        t.factors.push_back(Typed(b.methods[k].factor));
        at.push_back(k);
    }
    return t;
}

std::string AnalysisMember(DesignBox box)
{
    switch (box) {
    case DesignBox::Top:
        return "/analysis/top";
    case DesignBox::Tip:
        return "/analysis/tip";
    default:
        return "/pile/sizeText";
    }
}

} // namespace

CaseCheck CheckSounding(DesignCase& c, const TypedInputs& typed)
{
    CaseCheck out;
    const auto refuse = [&out](const std::string& text, std::string member) {
        out.refusal = text;
        out.member = std::move(member);
        return std::move(out);
    };

    // Millivolt readings: the factor boxes' "Continue".
    if (c.sounding.unitSystem == kUnitsMillivolts &&
        (typed.tipFactor || typed.sleeveFactor || c.millivolts)) {
        const std::string tip = typed.tipFactor ? *typed.tipFactor
                                : c.millivolts  ? Typed(c.millivolts->tip)
                                                : std::string(kDefaultTipFactorText);
        const std::string sleeve = typed.sleeveFactor ? *typed.sleeveFactor
                                   : c.millivolts     ? Typed(c.millivolts->sleeve)
                                                      : std::string(kDefaultSleeveFactorText);
        const FactorCheck factors = CheckConeFactors(FilterFactorText(tip), FilterFactorText(sleeve));
        if (!factors.ok)
            return refuse(factors.message.text,
                          factors.focusBox == 1 ? "/millivolts/sleeve" : "/millivolts/tip");
        c.millivolts = MillivoltFactors{factors.tipFactor, factors.sleeveFactor};
    }

    // Cone data plot and soil classification plot.
    out.prepared = Prepare(c);
    if (!out.prepared.Ok())
        return refuse(out.prepared.refusal->text, c.sounding.unitSystem == kUnitsMillivolts && !c.millivolts
                                                      ? "/millivolts"
                                                      : "/sounding");
    return out;
}

CaseCheck CheckCase(DesignCase& c, const TypedInputs& typed, const MethodTable& methods)
{
    CaseCheck out = CheckSounding(c, typed);
    if (!out.Ok())
        return out;
    const auto refuse = [&out](const std::string& text, std::string member) {
        out.refusal = text;
        out.member = std::move(member);
        return std::move(out);
    };

    if (const auto refused = CheckCptuInputs(c.cptu))
        return refuse(refused->message, refused->member);

    // The design screen's boxes, then "Analysis".
    AnalysisInputs inputs;
    inputs.sizeText = typed.sizeText.value_or(c.pileSizeText);
    const auto depthBox = [](const std::optional<std::string>& text, std::optional<Single>& value,
                             bool& select, std::string& boxText) {
        if (text) {
            select = true;
            boxText = FilterNumericText(*text);
            value = ToSingle(boxText);
        } else if (value) {
            select = true;
            boxText = Typed(*value);
        }
    };
    depthBox(typed.topText, c.analysisTop, inputs.topSelect, inputs.topText);
    depthBox(typed.tipText, c.analysisTip, inputs.tipSelect, inputs.tipText);
    Project& p = PlacePile(c, out.prepared);
    const AnalysisCheck check = CheckAnalysisInputs(p, inputs, out.prepared.coneTop, out.prepared.coneMax);
    if (!check.ok)
        return refuse(check.message.text, AnalysisMember(check.focus));
    if (!typed.sizeText && !(p.PileSize == c.pileSize))
        return refuse("the pile size is not the size its text (" + c.pileSizeText + " inches) gives",
                      "/pile/size");
    c.pileSizeText = p.PileSizeText;
    c.pileSize = p.PileSize;

    // The design load group.
    const std::vector<MethodId> ids = DesignMethodIdsOf(methods);
    std::vector<std::size_t> savedIndex;
    std::optional<DesignLoadTexts> load = typed.designLoad;
    if (!load && c.designLoad) {
        load = SavedLoadTexts(*c.designLoad, ids, savedIndex, out);
        if (!load)
            return out;
    }
    if (load) {
        const DesignLoadCheck loadCheck = CheckDesignLoad(*load, ids);
        if (!loadCheck.ok) {
            std::string member = "/designLoad";
            if (loadCheck.focus == DesignLoadBox::Load)
                member += "/load";
            else if (loadCheck.focus == DesignLoadBox::LoadFactor)
                member += "/loadFactor";
            else if (loadCheck.focus == DesignLoadBox::Factor && loadCheck.factorIndex >= 0 &&
                     static_cast<std::size_t>(loadCheck.factorIndex) < savedIndex.size())
                member += "/factors/" + Index(savedIndex[static_cast<std::size_t>(loadCheck.factorIndex)]);
            return refuse(loadCheck.message.text, member);
        }
        // On the screen an empty box means no load; a load given empty is a
        // load that is no number.
        if (!loadCheck.basis)
            return refuse(kMsgDesignLoad, "/designLoad/load");
        c.designLoad = loadCheck.basis;
    }

    // The layer screen, filled with the interior bottoms.
    if (typed.layerBottoms || !c.manualLayers.empty()) {
        std::vector<std::string> bottoms;
        if (typed.layerBottoms) {
            bottoms = *typed.layerBottoms;
        } else {
            if (c.manualLayers.size() > static_cast<std::size_t>(kMaxLayerChoice))
                return refuse("at most " + Index(kMaxLayerChoice) + " layers can be entered",
                              "/manualLayers");
            for (std::size_t k = 0; k + 1 < c.manualLayers.size(); ++k)
                bottoms.push_back(Typed(c.manualLayers[k].bottom));
        }
        p.AutoLayers = True;
        if (auto refused = EnterLayerBottoms(p, bottoms))
            return refuse(*refused, "/manualLayers");
        std::vector<LayerBounds> entered;
        for (int k = 1; k <= p.NumLayers; ++k)
            entered.push_back(LayerBounds{p.LayerTop[k], p.LayerBottom[k]});
        if (!typed.layerBottoms && entered != c.manualLayers)
            return refuse("the layers do not run from the analysis top to the pile tip, each from the bottom "
                          "of the one above",
                          "/manualLayers");
        c.manualLayers = std::move(entered);
    }

    // The tip options, when the tip lies within four diameters of the last step.
    if (NeedsTipOption(c, out.prepared)) {
        std::optional<int> option = typed.tipOption;
        std::string entry = typed.tipValue ? FilterNumericText(*typed.tipValue) : std::string();
        if (!option && c.tipOption) {
            option = static_cast<int>(c.tipOption->option);
            entry = *option == 2 ? Typed(c.tipOption->value) : std::string();
        }
        if (option) {
            const auto tailMax = ComputeTailMaxTip(p);
            if (!tailMax)
                return refuse(kMsgAnalysisError, "/tipOption");
            const TipChoice choice = CheckTipChoice(*option, entry, *tailMax);
            if (!choice.ok)
                return refuse(choice.message.text, choice.tipOption == 2 || *option == 2
                                                       ? "/tipOption/value"
                                                       : "/tipOption/option");
            c.tipOption =
                TipOptionChoice{choice.tipOption, choice.tipOption == 2 ? choice.option3Value : 0.0F};
        }
    } else if (typed.tipOption) {
        c.tipOption.reset();
    }

    // The correction screen's "Submit", on a project of its own: the check of
    // every cell without touching the results of this one.
    if (c.corrections) {
        const CorrectionChoice& k = *c.corrections;
        if (k.ranges.size() > static_cast<std::size_t>(kMaxCorrectionRows))
            return refuse("at most " + Index(kMaxCorrectionRows) + " depth ranges can be entered",
                          "/corrections/ranges");
        Project scratch;
        CreateHistoryLists(scratch);
        CorrectionForm form(scratch);
        form.SetEndText(Typed(k.endBearingFactor));
        form.SetFriText(Typed(k.frictionFactor));
        if (k.state == kRangeCorrection) {
            form.ClickOption(1);
            if (!k.ranges.empty()) {
                form.ChooseRowCount(Index(k.ranges.size()));
                for (std::size_t r = 0; r < k.ranges.size(); ++r) {
                    const CorrectionRange& range = k.ranges[r];
                    const int row = static_cast<int>(r) + 1;
                    form.SetCell(row, 1, Typed(range.from));
                    form.SetCell(row, 2, Typed(range.to));
                    form.SetCell(row, 3, Typed(range.endBearingFactor));
                    form.SetCell(row, 4, Typed(range.frictionFactor));
                }
            }
        } else {
            form.ClickOption(0);
        }
        if (auto m = form.Submit())
            return refuse(m->text, "/corrections");
    }
    return out;
}

} // namespace quarvex
