// A site kept on screen: the rows of a run that keeps them, gathered again for
// any chosen set of soundings, must give the summaries a batch run of exactly
// those soundings writes; a cancel keeps what finished; a stiff structure
// lowers the correlation factors; a file of several soundings is a sounding each.
#include "SiteFixtures.h"

#include "batch/Site.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>

using namespace quarvex;
using namespace quarvex::batch;
using namespace quarvex::testing;
namespace fs = std::filesystem;

namespace {

Options SiteOptionsOf(const std::vector<std::string>& args)
{
    std::string error;
    auto o = ParseOptions(args, error);
    EXPECT_TRUE(o) << error;
    return o ? *o : Options();
}

SiteSoundingList Listed(const Options& o)
{
    std::string error;
    auto list = ListSiteSoundings(o, error);
    EXPECT_TRUE(list) << error;
    return list ? *list : SiteSoundingList();
}

class Quiet : public SiteFeedback {};

// site.csv and site-profile.csv of kept rows, as the window exports them.
std::pair<std::string, std::string> Summaries(const std::vector<const SiteRow*>& rows, const Options& o)
{
    SiteResult r = SiteStatistics(rows);
    for (const SiteRow* row : rows)
        r.rows.push_back(*row);
    const CorrelationFactors f = SiteFactors(o);
    return {SiteCsvText(r, f, o.designLoad.has_value()), SiteProfileText(r, f)};
}

// The manifest of some of the site's soundings.
void WriteManifest(const fs::path& path, const std::vector<SiteEntry>& site,
                   const std::set<std::size_t>& left)
{
    std::string manifest = "file,units,title_lines,elevation,name\r\n";
    for (std::size_t k = 0; k < site.size(); ++k) {
        if (left.count(k) != 0)
            continue;
        const SiteEntry& e = site[k];
        const std::string name = e.name.find(',') != std::string::npos ? "\"" + e.name + "\"" : e.name;
        manifest += e.path + "," + e.units + "," + e.titleLines + "," + e.elevation + "," + name + "\r\n";
    }
    WriteWholeFile(path.string(), manifest);
}

} // namespace

TEST(SiteKept, AnyChosenSoundingsGiveTheSummariesOfABatchRunOfThemAlone)
{
    TempFile dir("", "unused");
    const std::vector<SiteEntry> site = WriteSite(dir.dir());
    const std::vector<std::string> design = {"--size", "14", "--load", "60", "--basis", "lrfd"};
    std::vector<std::string> args = {"site", "--manifest", (dir.dir() / "manifest.csv").string(),
                                     "--output-dir", (dir.dir() / "nothing").string()};
    args.insert(args.end(), design.begin(), design.end());
    const Options o = SiteOptionsOf(args);
    const SiteSoundingList soundings = Listed(o);
    ASSERT_EQ(soundings.size(), site.size());

    std::vector<SiteRow> rows(soundings.size());
    Quiet quiet;
    RunSiteKept(o, soundings, 3, quiet, [&](std::size_t k, SiteRow&& row) { rows[k] = std::move(row); });
    EXPECT_FALSE(fs::exists(dir.dir() / "nothing")); // no output file of a sounding

    // Everything, then leaving out a firm sounding, a failed one and the deep
    // one (which alone reaches the deepest steps).
    for (const std::set<std::size_t>& left : {std::set<std::size_t>{}, std::set<std::size_t>{2, 4, 11}}) {
        std::vector<const SiteRow*> chosen;
        for (std::size_t k = 0; k < rows.size(); ++k)
            if (left.count(k) == 0)
                chosen.push_back(&rows[k]);
        const auto [csv, profile] = Summaries(chosen, o);

        WriteManifest(dir.dir() / "chosen.csv", site, left);
        std::vector<std::string> batch = {"site",         "--manifest", "chosen.csv",
                                          "--output-dir", "batch",      "--quiet"};
        batch.insert(batch.end(), design.begin(), design.end());
        const CommandRun run = RunCommand(dir.dir(), batch);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(csv, ReadBytes(dir.dir() / "batch" / kSiteCsvName)) << left.size();
        EXPECT_EQ(profile, ReadBytes(dir.dir() / "batch" / kSiteProfileName)) << left.size();
    }
}

TEST(SiteKept, ACancelKeepsTheRowsThatFinished)
{
    TempFile dir("", "unused");
    const std::vector<SiteEntry> site = WriteSite(dir.dir());
    const Options o = SiteOptionsOf(
        {"site", "--manifest", (dir.dir() / "manifest.csv").string(), "--output-dir", "x", "--size", "14"});
    const SiteSoundingList soundings = Listed(o);

    std::vector<SiteRow> whole(soundings.size());
    Quiet quiet;
    RunSiteKept(o, soundings, 1, quiet, [&](std::size_t k, SiteRow&& row) { whole[k] = std::move(row); });

    // Cancelled once four rows are in: on one worker the fifth is the last started.
    class CancelAfter : public SiteFeedback {
    public:
        std::atomic<int> folded{0};
        bool Cancelled() override { return folded.load() >= 4; }
    } cancel;
    std::vector<SiteRow> part(soundings.size());
    RunSiteKept(o, soundings, 1, cancel, [&](std::size_t k, SiteRow&& row) {
        part[k] = std::move(row);
        ++cancel.folded;
    });
    std::size_t finished = 0;
    for (std::size_t k = 0; k < part.size(); ++k) {
        if (part[k].message == kSiteCancelled) {
            EXPECT_FALSE(part[k].ok);
            EXPECT_GE(k, 4U);
            continue;
        }
        ++finished;
        EXPECT_EQ(SiteCsvRow(part[k], false), SiteCsvRow(whole[k], false)) << k;
    }
    EXPECT_GE(finished, 4U);
    EXPECT_LT(finished, part.size());
}

TEST(SiteKept, AStiffStructureDividesTheFactorsBy1point1NeverBelow1)
{
    const CorrelationFactors recommended = RecommendedCorrelationFactors();
    struct Case {
        std::vector<std::string> extra;
        double xi3For10, xi4For10;
    };
    const Case cases[] = {
        {{}, recommended.xi3[6], recommended.xi4[6]},
        {{"--stiff-structure"}, recommended.xi3[6] / 1.1, std::max(1.0, recommended.xi4[6] / 1.1)},
        {{"--stiff-structure", "--xi3", "1.05", "--xi4", "1.2"}, 1.0, 1.2 / 1.1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"site", "x", "--output-dir", "o", "--size", "14"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const CorrelationFactors f = SiteFactors(SiteOptionsOf(args));
        EXPECT_DOUBLE_EQ(f.xi3[6], c.xi3For10) << c.extra.size();
        EXPECT_DOUBLE_EQ(f.xi4[6], c.xi4For10) << c.extra.size();
    }
    // The characteristic value follows: 3 soundings, the mean governs.
    SampleStats s;
    for (const double v : {100.0, 110.0, 120.0})
        s.Add(v);
    const auto plain = CharacteristicValue(s, recommended);
    const auto stiff = CharacteristicValue(s, StiffStructureFactors(recommended));
    ASSERT_TRUE(plain && stiff);
    EXPECT_NEAR(stiff->value, std::min(110 / (1.33 / 1.1), 100 / (1.23 / 1.1)), 1e-9);
    EXPECT_GT(stiff->value, plain->value);
}

TEST(SiteKept, ASoundingOfAFileOfSeveralIsDesignedAsItsSingleRun)
{
    TempFile dir("", "unused");
    const std::string ags = std::string(QUARVEX_TEST_DATA_DIR) + "/formats/site_two_locations.ags";
    WriteWholeFile((dir.dir() / "manifest.csv").string(),
                   "file,units,title_lines,sounding\r\n" + ags + ",,,CPT02\r\n" + ags + ",,,CPT01\r\n");
    const CommandRun site = RunCommand(
        dir.dir(), {"site", "--manifest", "manifest.csv", "--output-dir", "out", "--size", "10", "--quiet"});
    ASSERT_EQ(site.status, 0) << site.err;
    const std::vector<std::string> lines = CrLfLines(ReadBytes(dir.dir() / "out" / kSiteCsvName));
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(CsvCells(lines[1])[0], "CPT02");
    EXPECT_EQ(CsvCells(lines[2])[0], "CPT01");
    // CPT02 is two readings: refused as its single run refuses it.
    EXPECT_EQ(CsvCells(lines[1])[5], "failed");
    const CommandRun refused = RunCommand(dir.dir(), {ags, "--sounding", "CPT02", "--size", "10"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(CsvCells(lines[1])[6].substr(1, 40)), std::string::npos) << refused.err;
    const CommandRun single =
        RunCommand(dir.dir(), {ags, "--sounding", "CPT01", "--size", "10", "--output", "CPT01.dat"});
    ASSERT_EQ(single.status, 0) << single.err;
    EXPECT_EQ(ReadBytes(dir.dir() / "out" / "site_two_locations_CPT01.dat"),
              ReadBytes(dir.dir() / "CPT01.dat"));
}

TEST(SiteKept, AgainstElevationEachSoundingStandsOnItsGround)
{
    // Two soundings of five steps, the second on ground one step higher: at an
    // elevation the first's step k meets the second's step k + 1.
    const float step = 0.328084F;
    const auto row = [&](float scale) {
        SiteRow r;
        r.ok = true;
        DesignedCapacities d;
        d.stepSize = step;
        d.firstStep = 1;
        d.tipStep = 5;
        for (int k = 0; k < 5; ++k)
            d.depths.push_back(step / 2 + static_cast<float>(k) * step);
        MethodCapacities m;
        for (int k = 0; k < 5; ++k)
            m.ultimates.push_back(scale * static_cast<float>(10 + k));
        d.methods = {m};
        r.run.designed = d;
        return r;
    };
    const SiteRow low = row(1.0F);
    const SiteRow high = row(2.0F);
    const std::vector<const SiteRow*> rows = {&low, &high, &low};
    const double ground = 10;
    // The third has no ground level and is left out.
    const std::vector<std::optional<double>> levels = {ground, ground + step, std::nullopt};
    const CorrelationFactors f = RecommendedCorrelationFactors();
    const std::vector<ProfileLine> lines = ElevationLines(rows, levels, SiteQuantity::Ultimate, f, 1);
    // From the higher sounding's first step down to the lower one's last.
    ASSERT_EQ(lines.size(), 6U);
    EXPECT_NEAR(lines.front().depth, ground + step - step / 2, 1e-5);
    EXPECT_NEAR(lines.back().depth, ground - (step / 2 + 4 * step), 1e-5);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        SampleStats s;
        if (n >= 1)
            s.Add(10 + static_cast<double>(n - 1)); // the lower sounding's step n - 1
        if (n <= 4)
            s.Add(2 * (10 + static_cast<double>(n))); // the higher sounding's step n
        ASSERT_TRUE(lines[n].methods[0]) << n;
        EXPECT_EQ(lines[n].methods[0]->n, s.Count()) << n;
        EXPECT_DOUBLE_EQ(lines[n].methods[0]->value, CharacteristicValue(s, f)->value) << n;
    }
    EXPECT_TRUE(ElevationLines(rows, {std::nullopt, std::nullopt, std::nullopt}, SiteQuantity::Ultimate, f, 1)
                    .empty());
}
