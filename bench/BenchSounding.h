#pragma once
// The sounding of the design benchmarks: 4000 readings, about 260 ft in ft and
// tsf after ten title lines, soft clay over sand with layers, so that every
// soil branch is taken.

#include <cstdio>
#include <fstream>
#include <string>

namespace quarvex::bench {

inline void WriteDesignSounding(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    for (int t = 1; t <= 10; ++t)
        out << "Benchmark sounding title " << t << "\r\n";
    char line[96];
    for (int k = 1; k <= 4000; ++k) {
        const double depth = k * 0.065;
        const double base =
            depth < 80 ? 12 + depth * 0.1 : (depth < 170 ? 90 + depth * 0.3 : 30 + depth * 0.05);
        const double tip = base + 15 * ((k * 37) % 101) / 100.0;
        const double sleeve = (depth < 80 ? 0.5 : 0.3) + ((k * 53) % 89) / 200.0;
        std::snprintf(line, sizeof line, "%8.3f, %9.3f, %7.4f\r\n", depth, tip, sleeve);
        out << line;
    }
}

} // namespace quarvex::bench
