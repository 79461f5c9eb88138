#pragma once
// The built-in verification: reference values of the published methods and of
// the soil classification, each from a published rule or a hand calculation of
// the method's own equation, computed by the program's own code and compared.

#include "design/Methods.h"
#include "project/Project.h"

#include <functional>
#include <string>
#include <vector>

namespace quarvex {

struct VerificationCase {
    std::string id;     // "L1", "S3", ...
    std::string what;   // the quantity and the case
    std::string source; // where the expected value comes from
    double expected = 0;
    double computed = 0;
    double tolerance = 0; // relative, with an absolute floor of the same size
    std::string unit;

    bool Passed() const;
};

// The soil of a uniform verification profile, in percent.
struct VerificationSoil {
    Single sand = 0;
    Single silt = 0;
    Single clay = 0;
};
inline constexpr VerificationSoil kVerifyClay{0, 0, 100};
inline constexpr VerificationSoil kVerifySand{100, 0, 0};

// Where each method adds its reference cases (MethodEntry::verification), with
// the profile most of them are computed on.
class VerificationCases {
public:
    // The step of the uniform profile's pile tip.
    static constexpr int kTipStep = 50;

    explicit VerificationCases(const MethodTable& methods) : methods_(methods) {}

    // Computes the case at once; a computation that throws is a failed case.
    void Add(const char* id, const char* what, const char* source, double expected, const char* unit,
             const std::function<double()>& compute, double tolerance = 1e-5);

    // A uniform profile of 0.328 ft steps under a 14 inch square pile whose tip
    // is at kTipStep, every method of the table run on it: every zone of every
    // method holds the same tip and sleeve, so the methods reduce to their
    // published factors and limits.
    Project Uniform(Single tip, Single sleeve, VerificationSoil soil) const;

    std::vector<VerificationCase> Take() { return std::move(cases_); }

private:
    const MethodTable& methods_;
    std::vector<VerificationCase> cases_;
};

// Runs every case: the classification's, then each method's in table order (a
// failed computation is a failed case, not an exception).
std::vector<VerificationCase> RunVerification(const MethodTable& methods = DefaultMethods());

// One line per case (PASS or FAIL, id, what, expected, computed, source), then a
// closing line with the counts.
std::string VerificationReport(const std::vector<VerificationCase>& cases);

// True when every case passed.
bool AllPassed(const std::vector<VerificationCase>& cases);

} // namespace quarvex
