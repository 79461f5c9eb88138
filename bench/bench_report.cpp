// The calculation report of a 4000-reading design (260 ft, a 14-inch square
// pile, a design load): the whole of what saving it costs (designing the case
// again, making the report's content, laying it out and painting the PDF,
// writing it through a part file), and the parts on their own. Medians over
// repetitions are the figures to quote; the aim is under 2 s for the whole.
#include "pipeline/CaseRead.h"
#include "pipeline/Design.h"
#include "report/ReportContent.h"
#include "report/ReportPdf.h"

#include "BenchSounding.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace quarvex;

namespace {

std::string Scratch(const char* name)
{
    return (std::filesystem::temp_directory_path() /
            ("quarvex-bench-report-" + std::to_string(::getpid()) + name))
        .string();
}

// The sounding of the design benchmarks: soft clay over layered sand.
DesignCase Case4000()
{
    const std::string path = Scratch("-sounding.txt");
    bench::WriteDesignSounding(path);
    SoundingChoice choice;
    choice.titleLines = 10;
    choice.unitSystem = kUnitsEnglish;
    CaseSounding read = ReadCaseSounding(path, choice);
    std::filesystem::remove(path);
    DesignCase c;
    c.sounding = std::move(read.sounding);
    c.information = std::move(read.information);
    c.pileSizeText = "14";
    c.pileSize = 14.0F / 12;
    c.tipOption = TipOptionChoice{0, 0};
    DesignBasis load;
    load.load = 120;
    for (const MethodEntry& m : DefaultMethods())
        load.methods.push_back({m.key, m.name, kDefaultSafetyFactor});
    c.designLoad = load;
    return c;
}

const DesignCase& TheCase()
{
    static const DesignCase c = Case4000();
    return c;
}

report::ReportOptions Options()
{
    report::ReportOptions o;
    o.engineer = "A. Engineer";
    o.checker = "B. Checker";
    o.notes = "Benchmark";
    o.runTime = "2026-01-02 03:04";
    return o;
}

void BM_CalculationReport4000(benchmark::State& state)
{
    const std::string pdf = Scratch(".pdf");
    for (auto _ : state) {
        if (const auto failed = report::SaveCalculationReport(TheCase(), Options(), pdf)) {
            state.SkipWithError(failed->c_str());
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(pdf));
    std::filesystem::remove(pdf);
}
BENCHMARK(BM_CalculationReport4000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The content alone (the working and the verification included).
void BM_ReportContent4000(benchmark::State& state)
{
    const CaseOutcome outcome = Design(TheCase(), DesignWrites{std::string(), false});
    for (auto _ : state)
        benchmark::DoNotOptimize(report::BuildReport(TheCase(), outcome, Options(), "bench"));
}
BENCHMARK(BM_ReportContent4000)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// Laying out and painting the PDF of content made beforehand.
void BM_ReportPaint4000(benchmark::State& state)
{
    const CaseOutcome outcome = Design(TheCase(), DesignWrites{std::string(), false});
    const report::ReportDocument document = report::BuildReport(TheCase(), outcome, Options(), "bench");
    for (auto _ : state)
        benchmark::DoNotOptimize(report::ReportPdfBytes(document));
}
BENCHMARK(BM_ReportPaint4000)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // The batch command draws its reports on the offscreen platform; so does this.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
