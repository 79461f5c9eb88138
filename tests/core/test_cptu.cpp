// The piezocone quantities against hand calculations made outside the program:
// tests/data/cptu/hand_calculations.py works every number below from the
// published formulas in double precision; the program works in Single, so
// values agree to a relative 1e-5.
#include "classification/Cptu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using namespace quarvex;

namespace {

void ExpectClose(Single actual, double expected, const char* what)
{
    EXPECT_NEAR(actual, expected, 1e-5 * std::fabs(expected) + 2e-6) << what;
}

void ExpectClose(const std::optional<Single>& actual, std::optional<double> expected, const char* what)
{
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what;
    if (expected)
        ExpectClose(*actual, *expected, what);
}

// One row of the hand calculation; none where the formula has no meaning.
struct Expected {
    double qt, gamma, sigma, u0, effective;
    std::optional<double> rf, fr, bq, qtn, ic, n;
};

void ExpectRow(const CptuRow& r, const Expected& e)
{
    ExpectClose(r.qt, e.qt, "qt");
    ExpectClose(r.gamma, e.gamma, "gamma");
    ExpectClose(r.sigmaV0, e.sigma, "sigma_v0");
    ExpectClose(r.u0, e.u0, "u0");
    ExpectClose(r.sigmaV0Effective, e.effective, "sigma'_v0");
    ExpectClose(r.rf, e.rf, "Rf");
    ExpectClose(r.fr, e.fr, "Fr");
    ExpectClose(r.bq, e.bq, "Bq");
    ExpectClose(r.qtn, e.qtn, "Qtn");
    ExpectClose(r.ic, e.ic, "Ic");
    ExpectClose(r.n, e.n, "n");
    EXPECT_EQ(r.zone.has_value(), e.ic.has_value());
    if (r.zone && e.ic) {
        EXPECT_EQ(*r.zone, SbtnZone(static_cast<Single>(*e.ic)));
    }
}

// Soft clay over sand, three readings (m, MPa, MPa, MPa u2).
CptuReadings ThreeReadings(bool withU2)
{
    CptuReadings r;
    r.depth = {1.0F, 2.0F, 3.0F};
    r.qc = {0.60F, 0.40F, 8.0F};
    r.fs = {0.020F, 0.015F, 0.050F};
    if (withU2)
        r.u2 = {0.040F, 0.120F, 0.020F};
    return r;
}

} // namespace

TEST(CptuQuantities, ProfilesAgainstHandCalculations)
{
    struct Case {
        const char* name;
        bool withU2;
        CptuInputs inputs;
        std::vector<Expected> rows;
    };
    const std::vector<Case> cases = {
        {"water at 1.5 m, a = 0.8 by default",
         true,
         {1.5F, std::nullopt, std::nullopt, {}},
         {{0.608, 16.263307, 16.263307, 0, 16.263307, 3.289474, 3.379882, 0.067598, 28.81442, 2.664643,
           0.871563},
          {0.424, 15.794174, 32.057481, 4.905, 27.152481, 3.537736, 3.827092, 0.293653, 14.128707, 2.938071,
           0.983556},
          {8.004, 18.305652, 50.363133, 14.715, 35.648133, 0.624688, 0.628643, 0.000664, 134.351915, 1.684475,
           0.508252}}},
        // Without u2 qt is qc and Bq is not defined.
        {"no u2",
         false,
         {1.5F, std::nullopt, std::nullopt, {}},
         {{0.6, 16.258228, 16.258228, 0, 16.258228, 3.333333, 3.426172, std::nullopt, 28.566958, 2.671348,
           0.874154},
          {0.4, 15.771832, 32.03006, 4.905, 27.12506, 3.75, 4.07642, std::nullopt, 13.472134, 2.971222,
           0.994696},
          {8.0, 18.30546, 50.33552, 14.715, 35.62052, 0.625, 0.628957, std::nullopt, 134.532236, 1.684142,
           0.509654}}},
        // A cone of area ratio 1 needs no correction, but u2 still gives Bq.
        {"a = 1",
         true,
         {1.5F, 1.0F, std::nullopt, {}},
         {{0.6, 16.258228, 16.258228, 0, 16.258228, 3.333333, 3.426172, 0.068523, 28.566958, 2.671348,
           0.874154},
          {0.4, 15.771832, 32.03006, 4.905, 27.12506, 3.75, 4.07642, 0.312784, 13.472134, 2.971222, 0.994696},
          {8.0, 18.30546, 50.33552, 14.715, 35.62052, 0.625, 0.628957, 0.000665, 134.532236, 1.684142,
           0.509654}}},
        // Water 2 m above the ground loads sigma_v0 and u0 alike by 19.62 kPa.
        {"water above the ground surface",
         true,
         {-2.0F, std::nullopt, std::nullopt, {}},
         {{0.608, 16.263307, 35.883307, 29.43, 6.453307, 3.289474, 3.49579, 0.018475, 51.808225, 2.488419,
           0.803982},
          {0.424, 15.794174, 51.677481, 39.24, 12.437481, 3.537736, 4.028765, 0.216909, 24.70103, 2.765206,
           0.907793},
          {8.004, 18.305652, 69.983133, 49.05, 20.933133, 0.624688, 0.630198, -0.003661, 166.841064, 1.611236,
           0.475303}}},
        {"groundwater below the sounding",
         true,
         {10.0F, std::nullopt, std::nullopt, {}},
         {{0.608, 16.263307, 16.263307, 0, 16.263307, 3.289474, 3.379882, 0.067598, 28.81442, 2.664643,
           0.871563},
          {0.424, 15.794174, 32.057481, 0, 32.057481, 3.537736, 3.827092, 0.306167, 12.226242, 2.987914, 1.0},
          {8.004, 18.305652, 50.363133, 0, 50.363133, 0.624688, 0.628643, 0.002515, 114.978516, 1.738824,
           0.537287}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CptuProfile p = DeriveCptu(ThreeReadings(c.withU2), c.inputs);
        ASSERT_EQ(p.rows.size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectRow(p.rows[i], c.rows[i]);
            EXPECT_FALSE(p.rows[i].gammaCarried);
        }
        EXPECT_EQ(p.areaRatioDefault, !c.inputs.areaRatio.has_value());
        EXPECT_EQ(p.hasU2, c.withU2);
    }
}

TEST(CptuQuantities, ValuesWithoutMeaningAreNotDefinedAndTheUnitWeightIsCarried)
{
    {
        SCOPED_TRACE("qt <= sigma_v0 under a fixed 20 kN/m3");
        CptuReadings r;
        r.depth = {1.0F, 20.0F};
        r.qc = {0.6F, 0.30F};
        r.fs = {0.02F, 0.010F};
        r.u2 = {0.04F, 0.15F};
        const CptuProfile p = DeriveCptu(r, {1.0F, std::nullopt, 20.0F, {}});
        ExpectRow(p.rows[0],
                  {0.608, 20, 20, 0, 20, 3.289474, 3.401361, 0.068027, 24.780854, 2.71617, 0.893799});
        ExpectRow(p.rows[1], {0.33, 20, 400, 186.39, 213.61, 3.030303, std::nullopt, std::nullopt,
                              std::nullopt, std::nullopt, std::nullopt});
    }
    {
        // fs = 0: Rf = 0 gives the correlation no meaning, so the first reading
        // takes 18 kN/m3 and is marked; Fr = 0 leaves Qtn, Ic and n undefined.
        SCOPED_TRACE("no friction on the first reading");
        CptuReadings r;
        r.depth = {0.5F, 1.0F};
        r.qc = {1.0F, 2.0F};
        r.fs = {0.0F, 0.02F};
        const CptuProfile p = DeriveCptu(r, {});
        EXPECT_TRUE(p.rows[0].gammaCarried);
        EXPECT_FALSE(p.rows[1].gammaCarried);
        ExpectRow(p.rows[0], {1.0, 18, 9, 4.905, 4.095, 0.0, 0.0, std::nullopt, std::nullopt, std::nullopt,
                              std::nullopt});
        ExpectRow(p.rows[1], {2.0, 16.719878, 17.359939, 9.81, 7.549939, 1.0, 1.008756, std::nullopt,
                              91.483791, 1.9426, 0.59186});
        // A later reading without meaning takes the one above's.
        r.fs = {0.02F, 0.0F};
        const CptuProfile q = DeriveCptu(r, {});
        EXPECT_TRUE(q.rows[1].gammaCarried);
        EXPECT_EQ(q.rows[1].gamma, q.rows[0].gamma);
    }
    {
        SCOPED_TRACE("sigma'_v0 below zero: 9 kN/m3 under a metre of water");
        CptuReadings r;
        r.depth = {1.0F};
        r.qc = {2.0F};
        r.fs = {0.02F};
        const CptuProfile p = DeriveCptu(r, {-1.0F, std::nullopt, 9.0F, {}});
        ExpectRow(p.rows[0], {2.0, 9, 18.81, 19.62, -0.81, 1.0, 1.009494, std::nullopt, std::nullopt,
                              std::nullopt, std::nullopt});
    }
}

TEST(CptuQuantities, UnitWeightsPerLayerLoadTheStresses)
{
    // By hand: 16 kN/m3 down to 1.5 m, 19 below (the last layer holds below its
    // bottom): sigma_v0 = 16 x 1 = 16, + 19 x 1 = 35, + 19 x 1 = 54 kPa; with
    // water at 1.5 m, u0 = 0, 9.81 x 0.5 = 4.905 and 9.81 x 1.5 = 14.715 kPa.
    CptuInputs inputs;
    inputs.waterDepth = 1.5F;
    inputs.unitWeightLayers = {{1.5F, 16.0F}, {2.5F, 19.0F}};
    const CptuProfile p = DeriveCptu(ThreeReadings(true), inputs);
    const double gamma[] = {16, 19, 19};
    const double sigma[] = {16, 35, 54};
    const double u0[] = {0, 4.905, 14.715};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectClose(p.rows[i].gamma, gamma[i], "gamma");
        ExpectClose(p.rows[i].sigmaV0, sigma[i], "sigma_v0");
        ExpectClose(p.rows[i].u0, u0[i], "u0");
        ExpectClose(p.rows[i].sigmaV0Effective, sigma[i] - u0[i], "sigma'_v0");
        EXPECT_FALSE(p.rows[i].gammaCarried);
    }
    // A reading on a layer's bottom belongs to that layer.
    inputs.unitWeightLayers = {{1.0F, 15.0F}, {3.0F, 20.0F}};
    const CptuProfile q = DeriveCptu(ThreeReadings(true), inputs);
    EXPECT_EQ(q.rows[0].gamma, 15.0F);
    EXPECT_EQ(q.rows[2].gamma, 20.0F);
}

TEST(CptuQuantities, StressExponentIteratesOnSandClayAndSilt)
{
    // qt, sigma_v0, sigma'_v0 (kPa) and Fr (%) = fs / (qt - sigma_v0); the
    // hand calculation's n after each step is in the comment.
    struct Case {
        const char* name;
        Single qt, sigma, effective, fr;
        double qtn, ic, n;
        int zone;
    };
    const std::vector<Case> cases = {
        // n: 0.49101, 0.52516, 0.52284
        {"sand", 10000, 90, 60, 60.0F / 9910 * 100, 129.4386, 1.687646, 0.5228351, 6},
        // n: 1 at once (0.381 Ic + 0.05 sigma'/pa - 0.15 = 1.10 is capped)
        {"clay", 800, 150, 90, 25.0F / 650 * 100, 7.222222, 3.174454, 1.0, 3},
        // n: 0.8305, 0.83873
        {"silt", 2000, 100, 70, 30.0F / 1900 * 100, 25.62558, 2.502166, 0.8387251, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = NormaliseReading(c.qt, c.sigma, c.effective, c.fr);
        ASSERT_TRUE(r.has_value());
        ExpectClose(r->qtn, c.qtn, "Qtn");
        ExpectClose(r->ic, c.ic, "Ic");
        ExpectClose(r->n, c.n, "n");
        EXPECT_EQ(SbtnZone(r->ic), c.zone);
    }
    EXPECT_FALSE(NormaliseReading(100, 100, 50, 1));  // qt = sigma_v0
    EXPECT_FALSE(NormaliseReading(1000, 100, 0, 1));  // sigma'_v0 = 0
    EXPECT_FALSE(NormaliseReading(1000, 100, 50, 0)); // Fr = 0
}

TEST(CptuQuantities, ZonesByTheIndexWithRobertsonsNames)
{
    struct Case {
        Single ic;
        int zone;
        const char* name;
    };
    for (const Case& c :
         {Case{3.61F, 2, "Organic soils - clay"}, Case{3.60F, 2, "Organic soils - clay"},
          Case{3.2F, 3, "Clays - silty clay to clay"}, Case{2.95F, 3, "Clays - silty clay to clay"},
          Case{2.7F, 4, "Silt mixtures - clayey silt to silty clay"},
          Case{2.3F, 5, "Sand mixtures - silty sand to sandy silt"},
          Case{2.05F, 5, "Sand mixtures - silty sand to sandy silt"},
          Case{1.5F, 6, "Sands - clean sand to silty sand"},
          Case{1.31F, 6, "Sands - clean sand to silty sand"}, Case{1.2F, 7, "Gravelly sand to dense sand"}}) {
        EXPECT_EQ(SbtnZone(c.ic), c.zone) << c.ic;
        EXPECT_STREQ(SbtnZoneName(SbtnZone(c.ic)), c.name);
    }
}

TEST(CptuQuantities, AreaRatioFromTheUserOverTheFileOverTheDefaultAndTheFilesQtAsGiven)
{
    CptuReadings r = ThreeReadings(true);
    r.areaRatio = 0.75F;
    r.qtGiven = {std::nullopt, 0.5F, std::nullopt};
    const CptuProfile file = DeriveCptu(r, {});
    EXPECT_FALSE(file.areaRatioDefault);
    EXPECT_EQ(file.areaRatio, 0.75F);
    ExpectClose(file.rows[0].qt, 0.61, "qt with the file's a: 0.6 + 0.04 x 0.25");
    EXPECT_EQ(file.rows[1].qt, 0.5F); // the file's own qt, not 0.4 + 0.12 x 0.25
    const CptuProfile user = DeriveCptu(r, {0, 0.85F, std::nullopt, {}});
    ExpectClose(user.rows[0].qt, 0.606, "qt with the user's a: 0.6 + 0.04 x 0.15");
    r.areaRatio.reset();
    const CptuProfile none = DeriveCptu(r, {});
    EXPECT_TRUE(none.areaRatioDefault);
    EXPECT_EQ(none.areaRatio, 0.8F);
}
