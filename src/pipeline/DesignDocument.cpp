#include "pipeline/DesignDocument.h"

#include <algorithm>

namespace quarvex {

SoundingData SoundingHeld(const Project& p)
{
    SoundingData s;
    s.sourcePath = p.DataFileName;
    s.unitSystem = p.ReadingsConverted ? kUnitsEnglish : p.UnitSystem;
    s.titleLines = p.NumTitleLines;
    s.header = p.FileHeader;
    const auto n = static_cast<std::size_t>(std::max<Long>(p.NumReadings, 0));
    s.depth.reserve(n);
    s.tip.reserve(n);
    s.sleeve.reserve(n);
    for (int k = 1; k <= p.NumReadings; ++k) {
        s.depth.push_back(p.DepthData[k]);
        s.tip.push_back(p.TipData[k]);
        s.sleeve.push_back(p.SleeveData[k]);
    }
    return s;
}

void ShowOutcome(Project& shown, const Project& designed, const MethodTable& methods)
{
    Project& s = shown;
    const Project& d = designed;
    // The readings as cleaned and the step table as classified.
    s.NumReadings = d.NumReadings;
    GrowReadings(s, d.NumReadings);
    for (int k = 1; k <= d.NumReadings; ++k) {
        s.DepthData[k] = d.DepthData[k];
        s.TipData[k] = d.TipData[k];
        s.SleeveData[k] = d.SleeveData[k];
        s.RatioData[k] = d.RatioData[k];
        s.ElevData[k] = d.ElevData[k];
    }
    s.StepSize = d.StepSize;
    s.NumSteps = d.NumSteps;
    s.StepDepth = d.StepDepth;
    s.StepTip = d.StepTip;
    // qt or qc: the working the results screen shows names which.
    s.TipIsCorrected = d.TipIsCorrected;
    s.StepSleeve = d.StepSleeve;
    s.StepElev = d.StepElev;
    s.StepRatio = d.StepRatio;
    s.PctSand = d.PctSand;
    s.PctSilt = d.PctSilt;
    s.PctClay = d.PctClay;
    // The layers, the pile and its tip.
    s.AutoLayers = d.AutoLayers;
    s.NumLayers = d.NumLayers;
    s.LayerTop = d.LayerTop;
    s.LayerBottom = d.LayerBottom;
    s.PileType = d.PileType;
    s.PileShape = d.PileShape;
    s.PileSizeText = d.PileSizeText;
    s.PileSize = d.PileSize;
    s.PileEqDiameter = d.PileEqDiameter;
    s.PilePerimeter = d.PilePerimeter;
    s.PileTipArea = d.PileTipArea;
    s.PileTopDepth = d.PileTopDepth;
    s.PileTipDepth = d.PileTipDepth;
    s.TipOption = d.TipOption;
    s.TipOption3Value = d.TipOption3Value;
    s.NumExtSteps = d.NumExtSteps;
    s.ExtStepDepth = d.ExtStepDepth;
    s.ExtStepTip = d.ExtStepTip;
    s.RunTopCutoff = d.RunTopCutoff;
    s.RunSchmertmannBox = d.RunSchmertmannBox;
    // Every method's results.
    for (const MethodEntry& m : methods) {
        const MethodArrays to = m.results(s);
        const ConstMethodArrays from = m.Results(d);
        *to.endBearing = *from.endBearing;
        *to.friction = *from.friction;
        *to.ultimate = *from.ultimate;
    }
}

} // namespace quarvex
