// One design run, and the whole pipeline of the batch command (read, clean,
// classify, design, write) on a 4000-reading sounding of 260 ft with a 14-inch
// square pile, and the same for a 50 000-reading sounding read as a plain file
// and as GEF. Medians over repetitions are the figures to quote.
#include "classification/Classification.h"
#include "design/DesignRun.h"
#include "input/Cleaning.h"
#include "input/Reader.h"
#include "pipeline/CaseRead.h"
#include "pipeline/Design.h"
#include "pipeline/Pipeline.h"
#include "pipeline/SoundingRead.h"
#include "project/Memory.h"
#include "screenlogic/PileChecks.h"

#include "BenchSounding.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

using namespace quarvex;

namespace {

std::string SoundingPath()
{
    static const std::string path = [] {
        const auto file = std::filesystem::temp_directory_path() / "quarvex-bench-design-sounding.txt";
        bench::WriteDesignSounding(file.string());
        return file.string();
    }();
    return path;
}

// One output file per process, removed at exit: benchmarks of several
// checkouts may run at once on a shared machine.
std::string OutputPath()
{
    // Never destroyed, so that the exit handler can still read it.
    static const std::string* const path =
        new std::string((std::filesystem::temp_directory_path() /
                         ("quarvex-bench-design-output-" + std::to_string(::getpid()) + ".dat"))
                            .string());
    static const int removed = std::atexit([] {
        std::error_code ec;
        std::filesystem::remove(*path, ec);
    });
    (void)removed;
    return *path;
}

class DefaultAnswers : public DesignQuestions {
public:
    bool EnterSoilLayers(Project&) override { return true; }
    void ChooseTipOption(Project& p) override { p.TipOption = 0; }
};

// The whole road of one sounding, as the batch command takes it: the file read
// into a design case (a 14-inch square pile, the default range, the first tip
// option) and the case designed, writing `output`.
CaseOutcome DesignFile(const std::string& path, Integer titleLines, Integer units, const std::string& output,
                       const char* sizeInches = "14")
{
    SoundingChoice choice;
    choice.titleLines = titleLines;
    choice.unitSystem = units;
    choice.digest = false;
    CaseSounding read = ReadCaseSounding(path, choice);
    if (read.refusal)
        return {};
    DesignCase c;
    c.sounding = std::move(read.sounding);
    c.information = std::move(read.information);
    c.pileSizeText = sizeInches;
    c.pileSize = static_cast<Single>(std::atoi(sizeInches)) / 12;
    c.tipOption = TipOptionChoice{0, 0};
    return Design(c, DesignWrites{output});
}

bool WholePipeline(std::shared_ptr<Project>& p)
{
    const CaseOutcome outcome = DesignFile(SoundingPath(), 10, kUnitsEnglish, OutputPath());
    p = outcome.project;
    return outcome.run.exported;
}

void BM_DesignRun(benchmark::State& state)
{
    std::shared_ptr<Project> owned;
    if (!WholePipeline(owned)) {
        state.SkipWithError("pipeline failed");
        return;
    }
    Project& p = *owned;
    DefaultAnswers answers;
    for (auto _ : state) {
        const DesignRunResult r = RunDesign(p, DesignRunInputs{}, answers);
        benchmark::DoNotOptimize(r.exported);
    }
    state.counters["steps"] = p.NumSteps;
}
BENCHMARK(BM_DesignRun)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same run with the file going to /dev/null: computation and text without the
// file system's share.
void BM_DesignRunNoDisk(benchmark::State& state)
{
    std::shared_ptr<Project> owned;
    if (!WholePipeline(owned)) {
        state.SkipWithError("pipeline failed");
        return;
    }
    Project& p = *owned;
    p.OutputFileName = "/dev/null";
    DefaultAnswers answers;
    for (auto _ : state) {
        const DesignRunResult r = RunDesign(p, DesignRunInputs{}, answers);
        benchmark::DoNotOptimize(r.exported);
    }
}
BENCHMARK(BM_DesignRunNoDisk)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The per-run figure: one whole run of the batch command on the 4000-reading
// sounding (read, clean, classify, design, write the output file), in a fresh
// project each time. The CPU column is the figure to quote (its median): it
// holds the system's share of reading and writing the files, while the real
// time also waits on a busy machine.
//
// BM_WholeRun4000 writes a new output file each run, as a site run does (one
// file per sounding); the file is removed outside the timed part.
// BM_WholeRun4000Replacing writes over the file of the run before, as a
// repeated single run does; on ext4 replacing a file by renaming over it also
// starts the writing of the new file's data to disk, which the system does in
// the run's time.
// BM_WholeRun4000KeepingMemory is BM_WholeRun4000 with the allocator keeping
// freed memory for the next run, as quarvex-batch site sets it: the per-run
// figure of a site's worker. It sets that for the rest of the process, so it
// is registered after the other two, and the benchmarks that run after it
// (the trace benchmarks) run with it too.
void WholeRun4000(benchmark::State& state, bool replacing)
{
    const std::string output = OutputPath();
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    for (auto _ : state) {
        std::shared_ptr<Project> p;
        if (!WholePipeline(p)) {
            state.SkipWithError("pipeline failed");
            return;
        }
        benchmark::DoNotOptimize(p->AvgUltimate.data());
        if (!replacing) {
            state.PauseTiming();
            std::error_code ec;
            std::filesystem::remove(output, ec);
            state.ResumeTiming();
        }
    }
    state.counters["readings"] = 4000;
    // Page faults per run: memory the allocator had given back and takes again.
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    state.counters["faults"] = benchmark::Counter(static_cast<double>(after.ru_minflt - before.ru_minflt),
                                                  benchmark::Counter::kAvgIterations);
}

void BM_WholeRun4000(benchmark::State& state)
{
    WholeRun4000(state, false);
}

void BM_WholeRun4000Replacing(benchmark::State& state)
{
    WholeRun4000(state, true);
}

void BM_WholeRun4000KeepingMemory(benchmark::State& state)
{
    KeepFreedMemoryForReuse();
    WholeRun4000(state, false);
}

double Smallest(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_WholeRun4000Replacing)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ComputeStatistics("min", Smallest)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WholeRun4000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ComputeStatistics("min", Smallest)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WholeRun4000KeepingMemory)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ComputeStatistics("min", Smallest)
    ->ReportAggregatesOnly(true);

} // namespace

namespace {

// The heaviest run the checks let through: one reading at 6900 ft (21 036 steps)
// and the widest pile accepted, whose zones below the tip are the longest.
void BM_DeepestSoundingWidestPile(benchmark::State& state)
{
    const auto file = std::filesystem::temp_directory_path() / "quarvex-bench-deep-sounding.txt";
    std::ofstream(file, std::ios::binary) << "6900, 100, 1\r\n";
    const CaseOutcome designed = DesignFile(file.string(), 0, kUnitsEnglish, "/dev/null", "120");
    if (!designed.Completed()) {
        state.SkipWithError("the deep sounding with the widest pile was not designed");
        return;
    }
    Project& p = *designed.project;
    DefaultAnswers answers;
    for (auto _ : state) {
        const DesignRunResult r = RunDesign(p, DesignRunInputs{}, answers);
        benchmark::DoNotOptimize(r.exported);
    }
    state.counters["steps"] = p.NumSteps;
}
BENCHMARK(BM_DeepestSoundingWidestPile)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

namespace {

// A modern sounding of 50 000 readings every 1.6 mm to 80 m (about 262 ft, as
// deep as the 4000-reading one), in the plain format (ft, tsf) and as GEF (m, MPa).
constexpr int kLongReadings = 50000;

double LongTip(int k, double depthM)
{
    const double base =
        depthM < 24 ? 1.2 + depthM * 0.03 : (depthM < 52 ? 9 + depthM * 0.1 : 3 + depthM * 0.02);
    return base + 1.5 * ((k * 37) % 101) / 100.0;
}

double LongSleeve(int k, double depthM)
{
    return (depthM < 24 ? 0.05 : 0.03) + ((k * 53) % 89) / 2000.0;
}

std::string LongPlainPath()
{
    static const std::string path = [] {
        const auto file = std::filesystem::temp_directory_path() / "quarvex-bench-long-sounding.txt";
        std::ofstream out(file, std::ios::binary);
        for (int t = 1; t <= 10; ++t)
            out << "Long benchmark sounding title " << t << "\r\n";
        char line[96];
        for (int k = 1; k <= kLongReadings; ++k) {
            const double m = k * 0.0016;
            std::snprintf(line, sizeof line, "%9.5f, %9.4f, %7.5f\r\n", m / 0.3048, LongTip(k, m) * 10.4427,
                          LongSleeve(k, m) * 10.4427);
            out << line;
        }
        return file.string();
    }();
    return path;
}

std::string LongGefPath()
{
    static const std::string path = [] {
        const auto file = std::filesystem::temp_directory_path() / "quarvex-bench-long-sounding.gef";
        std::ofstream out(file, std::ios::binary);
        out << "#GEFID= 1, 1, 0\r\n#COLUMN= 3\r\n"
               "#COLUMNINFO= 1, m, penetration length, 1\r\n"
               "#COLUMNINFO= 2, MPa, cone resistance, 2\r\n"
               "#COLUMNINFO= 3, MPa, local friction, 3\r\n"
               "#TESTID= BENCH-50K\r\n#ZID= 31000, 1.50\r\n#EOH=\r\n";
        char line[96];
        for (int k = 1; k <= kLongReadings; ++k) {
            const double m = k * 0.0016;
            std::snprintf(line, sizeof line, "%.4f %.4f %.5f\r\n", m, LongTip(k, m), LongSleeve(k, m));
            out << line;
        }
        return file.string();
    }();
    return path;
}

void WholePipelineLong(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        const CaseOutcome designed = DesignFile(path, 10, kUnitsEnglish, OutputPath());
        if (!designed.run.exported || designed.project->NumReadings != kLongReadings) {
            state.SkipWithError("pipeline failed");
            return;
        }
        benchmark::DoNotOptimize(designed.project->AvgUltimate.data());
        state.counters["steps"] = designed.project->NumSteps;
    }
}

void BM_WholePipelineLongPlain(benchmark::State& state)
{
    WholePipelineLong(state, LongPlainPath());
}
BENCHMARK(BM_WholePipelineLongPlain)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_WholePipelineLongGef(benchmark::State& state)
{
    WholePipelineLong(state, LongGefPath());
}
BENCHMARK(BM_WholePipelineLongGef)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

namespace {

// The reads alone, the batch run's first share.
void BM_ReadLongPlain(benchmark::State& state)
{
    for (auto _ : state) {
        Project p;
        Pipeline(p).Read(LongPlainPath(), 10, kUnitsEnglish);
        benchmark::DoNotOptimize(p.NumReadings);
    }
}
BENCHMARK(BM_ReadLongPlain)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_ReadLongGef(benchmark::State& state)
{
    for (auto _ : state) {
        const SoundingFile file = ReadSounding(LongGefPath());
        benchmark::DoNotOptimize(file.Outcome.Soundings.size());
    }
}
BENCHMARK(BM_ReadLongGef)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
