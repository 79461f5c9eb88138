#pragma once
// A site run: many design cases on a fixed pool of worker threads, each row
// handed back in the list's order whatever the number of workers, with progress
// and cancel through a small interface. The batch command's site mode and the
// desktop's site view call the same function; what they gather from the rows
// (statistics, tables) they gather in `fold`, which sees the rows in order.

#include "design/Methods.h"
#include "pipeline/Design.h"
#include "pipeline/DesignCase.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace quarvex {

class SiteFeedback {
public:
    virtual ~SiteFeedback() = default;
    // On the calling thread, each time more soundings are done.
    virtual void Progress(std::size_t done, std::size_t total)
    {
        (void)done;
        (void)total;
    }
    // Asked by the workers (on their threads, so it must be safe to call from
    // several at once) before each sounding they take: once it says so, no
    // further sounding is started. One already started finishes, so that
    // nothing is left half-written.
    virtual bool Cancelled() { return false; }
};

// One sounding made ready on a worker: its case and prepared sounding and
// where its design writes, or why it cannot be designed.
struct SiteCase {
    std::optional<std::string> refusal;
    DesignCase designCase;
    PreparedCase prepared;
    DesignWrites writes;
};

// One sounding's row: the outcome of its design, or its refusal, or nothing
// when a cancel came before it was started.
struct SiteRowResult {
    bool started = false;
    std::optional<std::string> refusal;
    std::optional<CaseOutcome> outcome;
};

struct SiteRunSummary {
    std::size_t started = 0;
    bool cancelled = false;
};

// Designs `count` soundings on `jobs` workers (at least one, at most one per
// sounding): make(k) gives sounding k's case (on a worker: reading and checking
// are the larger part of the work), then the case is designed. fold(k, row) is
// called for k = 0, 1, ... in order, one call at a time, as soon as the rows
// before it are folded; a folded row's outcome is not kept, so memory stays
// flat over any number of soundings. Every row is folded, also after a cancel.
SiteRunSummary RunSite(std::size_t count, int jobs, const std::function<SiteCase(std::size_t)>& make,
                       const std::function<void(std::size_t, SiteRowResult&&)>& fold,
                       SiteFeedback* feedback = nullptr, const MethodTable& methods = DefaultMethods());

} // namespace quarvex
