#pragma once
// The CPTu screen's inputs as typed: the groundwater depth, the cone's area
// ratio (empty: the file's, else the default) and the unit weight (the
// correlation, or one fixed value), turned into the case's CptuInputs or the
// reason they cannot be; and how the screen names what it shows.

#include "classification/Cptu.h"

#include <optional>
#include <string>

namespace quarvex {

struct CptuEntry {
    std::string waterDepth;       // TxtWaterLevel, m below ground (negative above it)
    std::string areaRatio;        // TxtAreaRatio; empty: the file's or the default
    bool fixedUnitWeight = false; // OptUnitWeight(1)
    std::string unitWeight;       // TxtUnitWeight, kN/m3
};

struct CptuEntryCheck {
    std::optional<CptuInputs> inputs; // when every box reads
    std::string problem;              // otherwise what is wrong, to show beside the boxes
};

CptuEntryCheck CheckCptuEntry(const CptuEntry& entry);

// The boxes as the inputs fill them (numbers in their shortest form).
CptuEntry CptuEntryOf(const CptuInputs& inputs);

// What the screen says about the area ratio in force: "a = 0.75 (file)",
// "a = 0.8 (default)", "a = 0.7 (entered)".
std::string AreaRatioNote(const CptuProfile& profile, const CptuInputs& inputs);

} // namespace quarvex
