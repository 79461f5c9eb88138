#include "design/Verification.h"

#include "classification/Classification.h"
#include "design/DesignCommon.h"
#include "design/DesignRun.h"
#include "project/NumberText.h"

#include <cmath>
#include <functional>
#include <limits>

namespace quarvex {

namespace {

constexpr int kSteps = 100;

constexpr const char* kZhangTumay = "Zhang and Tumay (1999) probabilistic classification: hand calculation";

} // namespace

void VerificationCases::Add(const char* id, const char* what, const char* source, double expected,
                            const char* unit, const std::function<double()>& compute, double tolerance)
{
    VerificationCase c;
    c.id = id;
    c.what = what;
    c.source = source;
    c.expected = expected;
    c.tolerance = tolerance;
    c.unit = unit;
    try {
        c.computed = compute();
    } catch (const std::exception&) {
        c.computed = std::numeric_limits<double>::quiet_NaN();
    }
    cases_.push_back(std::move(c));
}

Project VerificationCases::Uniform(Single tip, Single sleeve, VerificationSoil soil) const
{
    Project p;
    p.UnitSystem = kUnitsEnglish;
    p.StepSize = 0.328F;
    p.NumSteps = kSteps;
    for (Array1<Single>* a : {&p.StepDepth, &p.StepTip, &p.StepSleeve, &p.StepElev, &p.StepRatio, &p.PctSand,
                              &p.PctSilt, &p.PctClay})
        a->Redim(kSteps);
    for (int i = 1; i <= kSteps; ++i) {
        p.StepDepth[i] = i == 1 ? p.StepSize / 2 : p.StepDepth[i - 1] + p.StepSize;
        p.StepTip[i] = tip;
        p.StepSleeve[i] = sleeve;
        p.PctSand[i] = soil.sand;
        p.PctSilt[i] = soil.silt;
        p.PctClay[i] = soil.clay;
    }
    p.GroundElevation = kNoElevation;
    p.AutoLayers = True;
    p.PileType = 9;
    p.PileShape = 0;
    p.PileSize = 14.0F / 12;
    p.PileTopDepth = 0;
    p.PileTipDepth = p.StepDepth[kTipStep];
    ComputePileGeometry(p);
    p.TipOption = 0;
    ExtendTipProfile(p);
    RedimResults(p, methods_, kSteps);
    RunMethodsAndAverage(p, methods_, 0.0F, 1);
    return p;
}

bool VerificationCase::Passed() const
{
    if (!std::isfinite(computed))
        return false;
    return std::abs(computed - expected) <= tolerance * std::max(1.0, std::abs(expected));
}

std::vector<VerificationCase> RunVerification(const MethodTable& methods)
{
    VerificationCases b(methods);

    // Soil classification of one step (tip and sleeve in tsf).
    b.Add("C1", "clay beyond the chart (qc 2 tsf, fs 0.5 tsf): clay", kZhangTumay, 97.81, "%",
          [] { return ClassifyOne(2, 0.5F).clay; });
    b.Add("C2", "sand beyond the chart (qc 300 tsf, fs 0.3 tsf): sand", kZhangTumay, 97.71, "%",
          [] { return ClassifyOne(300, 0.3F).sand; });
    b.Add("C3", "sandy step (qc 50 tsf, fs 0.5 tsf): index mu", kZhangTumay, 2.329380, "",
          [] { return ClassifyOne(50, 0.5F).mu; });
    b.Add("C4", "sandy step (qc 50 tsf, fs 0.5 tsf): sand", kZhangTumay, 68.23013, "%",
          [] { return ClassifyOne(50, 0.5F).sand; });
    b.Add("C5", "silty step (qc 15 tsf, fs 0.4 tsf): silt", kZhangTumay, 56.94840, "%",
          [] { return ClassifyOne(15, 0.4F).silt; });
    b.Add("C6", "silty step (qc 15 tsf, fs 0.4 tsf): clay", kZhangTumay, 30.52135, "%",
          [] { return ClassifyOne(15, 0.4F).clay; });

    for (const MethodEntry& m : methods)
        if (m.verification)
            m.verification(b);
    return b.Take();
}

bool AllPassed(const std::vector<VerificationCase>& cases)
{
    for (const VerificationCase& c : cases) {
        if (!c.Passed())
            return false;
    }
    return true;
}

std::string VerificationReport(const std::vector<VerificationCase>& cases)
{
    std::string out = "Quarvex verification: reference values of the methods and the classification\n";
    int passed = 0;
    for (const VerificationCase& c : cases) {
        const bool ok = c.Passed();
        passed += ok ? 1 : 0;
        const std::string unit = c.unit.empty() ? std::string() : " " + c.unit;
        out += std::string(ok ? "PASS " : "FAIL ") + c.id + "  " + c.what + "; expected " +
               GeneralForm(static_cast<float>(c.expected)) + unit + ", computed " +
               GeneralForm(static_cast<float>(c.computed)) + unit + "; source: " + c.source + "\n";
    }
    out += "Verification " + std::string(passed == static_cast<int>(cases.size()) ? "passed" : "FAILED") +
           ": " + IntegerText(passed) + " of " + IntegerText(static_cast<long long>(cases.size())) +
           " cases agree\n";
    return out;
}

} // namespace quarvex
