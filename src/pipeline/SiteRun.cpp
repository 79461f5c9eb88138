#include "pipeline/SiteRun.h"

#include "design/TipOptions.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace quarvex {

namespace {

SiteRowResult DesignOne(const std::function<SiteCase(std::size_t)>& make, std::size_t k,
                        const MethodTable& methods)
{
    SiteRowResult row;
    row.started = true;
    try {
        SiteCase c = make(k);
        if (c.refusal) {
            row.refusal = std::move(c.refusal);
            return row;
        }
        row.outcome = Design(c.designCase, c.writes, std::move(c.prepared), methods);
    } catch (const std::exception&) {
        // One sounding that cannot be designed is its row's business, not the site's.
        row.outcome.reset();
        row.refusal = kMsgAnalysisError;
    }
    return row;
}

} // namespace

SiteRunSummary RunSite(std::size_t count, int jobs, const std::function<SiteCase(std::size_t)>& make,
                       const std::function<void(std::size_t, SiteRowResult&&)>& fold, SiteFeedback* feedback,
                       const MethodTable& methods)
{
    SiteRunSummary summary;
    const std::size_t workers =
        count == 0 ? 0 : std::clamp<std::size_t>(static_cast<std::size_t>(std::max(jobs, 1)), 1, count);
    // Rows finished ahead of the next one to fold wait here. A worker that
    // runs ahead by more than the window waits for the fold to catch up, so
    // that a slow sounding never makes the waiting rows grow with the site.
    const std::size_t window = 8 * std::max<std::size_t>(workers, 1);
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::size_t, SiteRowResult> finished;
    std::size_t folded = 0; // rows before this one have been folded
    std::size_t done = 0;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> cancelled{false};

    const auto work = [&] {
        for (;;) {
            if (!cancelled.load() && feedback != nullptr && feedback->Cancelled())
                cancelled.store(true);
            // After a cancel the rest are taken too, as rows not started, so
            // that every row is folded in order.
            const std::size_t k = next.fetch_add(1);
            if (k >= count)
                return;
            if (k >= window) {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return k < folded + window; });
            }
            SiteRowResult row = cancelled.load() ? SiteRowResult{} : DesignOne(make, k, methods);
            const std::lock_guard<std::mutex> lock(mutex);
            if (row.started)
                ++summary.started;
            finished.emplace(k, std::move(row));
            ++done;
            for (auto first = finished.begin(); first != finished.end() && first->first == folded;
                 first = finished.begin()) {
                fold(folded, std::move(first->second));
                finished.erase(first);
                ++folded;
            }
            changed.notify_all();
        }
    };

    std::vector<std::thread> pool;
    pool.reserve(workers);
    for (std::size_t w = 0; w < workers; ++w)
        pool.emplace_back(work);
    {
        std::unique_lock<std::mutex> lock(mutex);
        std::size_t shown = 0;
        while (folded < count) {
            changed.wait(lock, [&] { return done != shown || folded >= count; });
            if (done == shown)
                continue;
            shown = done;
            if (feedback != nullptr) {
                lock.unlock();
                feedback->Progress(shown, count);
                lock.lock();
            }
        }
        if (feedback != nullptr && shown != done) {
            lock.unlock();
            feedback->Progress(done, count);
            lock.lock();
        }
    }
    for (std::thread& t : pool)
        t.join();
    summary.cancelled = cancelled.load();
    return summary;
}

} // namespace quarvex
