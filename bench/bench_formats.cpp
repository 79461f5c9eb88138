// Reading AGS4 files of many groups, locations and pushes. Every look-up by
// name was once a scan of all before it: 20 000 groups (200 kB) took 0.63 s.
#include "input/formats/AgsReader.h"
#include "tests/core/formats/AgsGenerated.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace quarvex;

namespace {

void ReadAgs(benchmark::State& state, const std::string& text)
{
    const formats::AgsReader ags;
    for (auto _ : state) {
        const ReadOutcome out = ags.ReadText(text, "generated.ags");
        if (!out.Ok()) {
            state.SkipWithError(out.Error.c_str());
            return;
        }
        benchmark::DoNotOptimize(out.Soundings.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
    state.counters["kB"] = static_cast<double>(text.size()) / 1000.0;
}

void BM_ReadAgsManyGroups(benchmark::State& state)
{
    ReadAgs(state, quarvex::testing::AgsManyGroups(static_cast<int>(state.range(0))));
}
// Twice the groups should take twice the time, not four times.
BENCHMARK(BM_ReadAgsManyGroups)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_ReadAgsManyLocations(benchmark::State& state)
{
    ReadAgs(state, quarvex::testing::AgsManyLocations(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReadAgsManyLocations)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace
