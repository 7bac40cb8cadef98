#pragma once
// How the case editor's interactive benchmarks report: every benchmark runs several times and
// reports the minimum, median and maximum of its runs; after the table, a summary gives each
// figure's growth from the smallest to the largest case (time per object, largest over smallest)
// and its ratio to its peer, both from the medians.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace editor_bench {

constexpr int Repetitions = 5;

inline double MinOf(const std::vector<double> &v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}
inline double MaxOf(const std::vector<double> &v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// Repeated runs with their spread; the table shows only the aggregates.
inline benchmark::internal::Benchmark *WithSpread(benchmark::internal::Benchmark *b) {
    return b->Repetitions(Repetitions)
        ->ComputeStatistics("min", MinOf)
        ->ComputeStatistics("max", MaxOf)
        ->ReportAggregatesOnly(true)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

// For Apply: the same with nothing returned.
inline void Spread(benchmark::internal::Benchmark *b) {
    WithSpread(b);
}

// The console table, keeping each benchmark's median seconds per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Plain text: the figures are pasted into notes.
    SummaryReporter() : benchmark::ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            if (run.aggregate_name == "median" && run.iterations > 0)
                Median[WithoutRepetitions(run.run_name.str())] =
                    run.real_accumulated_time / double(run.iterations);
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    // Median seconds of the named benchmark (its name without the aggregate), or 0.
    double Seconds(const std::string &name) const {
        const auto it = Median.find(name);
        return it == Median.end() ? 0 : it->second;
    }
    void PrintRatio(const std::string &what, const std::string &name, const std::string &peer) const {
        if (Seconds(name) > 0 && Seconds(peer) > 0)
            std::printf("%-64s %6.2f x its peer\n", what.c_str(), Seconds(name) / Seconds(peer));
    }
    // Time per object at the largest case over time per object at the smallest.
    void PrintGrowth(const std::string &what, const std::string &smallest, double smallestObjects,
                     const std::string &largest, double largestObjects) const {
        if (Seconds(smallest) > 0 && Seconds(largest) > 0)
            std::printf("%-64s %6.2f x per object (%.3f -> %.3f ms)\n", what.c_str(),
                        Seconds(largest) / largestObjects / (Seconds(smallest) / smallestObjects),
                        Seconds(smallest) * 1e3, Seconds(largest) * 1e3);
    }
    // The ratio of the whole times, for work that should not grow with the case.
    void PrintFlatness(const std::string &what, const std::string &smallest,
                       const std::string &largest) const {
        if (Seconds(smallest) > 0 && Seconds(largest) > 0)
            std::printf("%-64s %6.2f x (%.3f -> %.3f ms)\n", what.c_str(),
                        Seconds(largest) / Seconds(smallest), Seconds(smallest) * 1e3,
                        Seconds(largest) * 1e3);
    }

private:
    // "BM_X/100/repeats:5/real_time" is kept as "BM_X/100/real_time".
    static std::string WithoutRepetitions(std::string name) {
        const size_t at = name.find("/repeats:");
        if (at != std::string::npos)
            name.erase(at, name.find('/', at + 1) - at);
        return name;
    }
    std::map<std::string, double> Median;
};

} // namespace editor_bench
