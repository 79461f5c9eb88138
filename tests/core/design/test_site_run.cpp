// The site run of the core: rows come back in the list's order whatever the
// workers, every row is folded once, and a cancel half-way leaves the soundings
// not started without a file and the started ones with their whole file.
#include "DesignFixtures.h"
#include "TestFiles.h"

#include "pipeline/CaseRead.h"
#include "pipeline/SiteRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

using namespace quarvex;
using namespace quarvex::testing;
namespace fs = std::filesystem;

namespace {

// Six piles of 10 to 20 inches on one field sounding, the fourth refused.
SiteCase MakeCase(const CaseSounding& read, const fs::path& dir, std::size_t k)
{
    SiteCase c;
    if (k == 3) {
        c.refusal = "refused on purpose";
        return c;
    }
    c.designCase.sounding = read.sounding;
    c.designCase.information = read.information;
    const int inches = 10 + 2 * static_cast<int>(k);
    c.designCase.pileSizeText = std::to_string(inches);
    c.designCase.pileSize = static_cast<Single>(inches) / 12;
    c.designCase.tipOption = TipOptionChoice{0, 0};
    c.prepared = Prepare(c.designCase);
    c.writes.outputFile = (dir / ("pile" + std::to_string(k) + ".dat")).string();
    return c;
}

class CancelAfter : public SiteFeedback {
public:
    explicit CancelAfter(std::size_t rows) : rows_(rows) {}
    void Progress(std::size_t done, std::size_t total) override
    {
        EXPECT_LE(done, total);
        EXPECT_GE(done, lastDone);
        lastDone = done;
        ++calls;
    }
    bool Cancelled() override { return made.load() >= rows_; }

    std::atomic<std::size_t> made{0};
    std::size_t lastDone = 0;
    int calls = 0;

private:
    std::size_t rows_;
};

} // namespace

TEST(SiteRun, RowsInListOrderOnAnyWorkersAndACancelLeavesNothingHalfDone)
{
    SoundingChoice choice;
    choice.titleLines = 9;
    const CaseSounding read =
        ReadCaseSounding(std::string(QUARVEX_FIELD_DIR) + "/11_us_alameda_ALC017_ft-tsf_spaces.txt", choice);
    ASSERT_FALSE(read.refusal.has_value()) << *read.refusal;
    constexpr std::size_t kRows = 6;

    // One worker, then two: the same rows and the same files.
    std::vector<std::string> alone;
    for (const int jobs : {1, 2}) {
        TempFile dir("", "unused");
        std::vector<std::size_t> order;
        std::vector<float> ultimates;
        const SiteRunSummary s = RunSite(
            kRows, jobs, [&](std::size_t k) { return MakeCase(read, dir.dir(), k); },
            [&](std::size_t k, SiteRowResult&& row) {
                order.push_back(k);
                EXPECT_TRUE(row.started);
                EXPECT_EQ(row.refusal.has_value(), k == 3);
                if (k != 3) {
                    ASSERT_TRUE(row.outcome.has_value());
                    EXPECT_TRUE(row.outcome->Completed());
                    ultimates.push_back(
                        row.outcome->project->AvgUltimate[row.outcome->project->NumSteps - 1]);
                }
            });
        EXPECT_EQ(s.started, kRows);
        EXPECT_FALSE(s.cancelled);
        EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
        std::vector<std::string> files;
        for (std::size_t k = 0; k < kRows; ++k)
            files.push_back(ReadWholeFile((dir.dir() / ("pile" + std::to_string(k) + ".dat")).string()));
        if (alone.empty())
            alone = files;
        else
            EXPECT_EQ(files, alone);
    }
    ASSERT_GT(alone[0].size(), 1000U);

    // Two workers, cancelled once two soundings have been taken: each worker
    // may have taken one more before it asks again, but no more than that.
    TempFile dir("", "unused");
    CancelAfter feedback(2);
    std::vector<bool> started(kRows, false);
    const SiteRunSummary s = RunSite(
        kRows, 2,
        [&](std::size_t k) {
            feedback.made.fetch_add(1);
            return MakeCase(read, dir.dir(), k);
        },
        [&](std::size_t k, SiteRowResult&& row) { started[k] = row.started; }, &feedback);
    EXPECT_TRUE(s.cancelled);
    EXPECT_GE(s.started, 2U);
    EXPECT_LE(s.started, 3U);
    EXPECT_GE(feedback.calls, 1);
    EXPECT_EQ(feedback.lastDone, kRows);
    for (std::size_t k = 0; k < kRows; ++k) {
        const fs::path file = dir.dir() / ("pile" + std::to_string(k) + ".dat");
        if (k == 3)
            continue;
        if (started[k])
            EXPECT_EQ(ReadWholeFile(file.string()), alone[k]) << k;
        else
            EXPECT_FALSE(fs::exists(file)) << k;
    }
    for (const auto& entry : fs::directory_iterator(dir.dir()))
        EXPECT_EQ(entry.path().string().find(".part~"), std::string::npos) << entry.path();
}

TEST(SiteRun, ASlowSoundingHoldsTheOthersBackInsteadOfPilingUpTheirRows)
{
    // The first sounding is held until the other worker has stopped taking
    // soundings; without a bound it would run through the whole list and keep
    // every row waiting for the first.
    constexpr std::size_t kRows = 2000;
    std::atomic<std::size_t> made{0};
    std::size_t madeWhileHeld = 0;
    std::vector<std::size_t> order;
    const SiteRunSummary s = RunSite(
        kRows, 2,
        [&](std::size_t k) {
            SiteCase c;
            c.refusal = "refused on purpose";
            if (k != 0) {
                made.fetch_add(1);
                return c;
            }
            for (std::size_t before = made.load(), quiet = 0, rounds = 0; quiet < 20 && rounds < 500;
                 ++quiet, ++rounds) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                const std::size_t now = made.load();
                if (now != before || now == 0)
                    quiet = 0;
                before = now;
                if (now + 1 >= kRows)
                    break;
            }
            madeWhileHeld = made.load();
            return c;
        },
        [&](std::size_t k, SiteRowResult&& row) {
            EXPECT_EQ(row.refusal.value_or(""), "refused on purpose");
            order.push_back(k);
        });
    EXPECT_EQ(s.started, kRows);
    EXPECT_GT(madeWhileHeld, 0U);
    EXPECT_LT(madeWhileHeld, kRows / 10);
    ASSERT_EQ(order.size(), kRows);
    for (std::size_t k = 0; k < kRows; ++k)
        ASSERT_EQ(order[k], k);
}
