#pragma once
// Side-by-side timing of a project routine and the peer library doing the same work: the two run
// alternately, round after round, so that both see the same machine load, and the medians and
// their ratio (project time / peer time) are printed from the one run, with the smallest and the
// largest ratio of one round's pair.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

struct BenchPeerTiming {
    double ProjectSeconds;
    double PeerSeconds;
    // Over the rounds, of each round's project time over its peer time.
    double RatioMin = 0;
    double RatioMax = 0;
    double Ratio() const { return ProjectSeconds / PeerSeconds; }
};

template <class Work> double BenchSecondsOf(Work &&work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double BenchMedian(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Each round runs the untimed preparation (a fresh copy of what the project's run consumes or
// caches, say), then the project and the peer, each timed.
template <class Prepare, class Project, class Peer>
BenchPeerTiming BenchSideBySidePrepared(int rounds, Prepare &&prepare, Project &&project, Peer &&peer) {
    std::vector<double> ours, theirs, ratios;
    for (int r = 0; r < rounds; ++r) {
        prepare();
        ours.push_back(BenchSecondsOf(project));
        theirs.push_back(BenchSecondsOf(peer));
        ratios.push_back(ours.back() / theirs.back());
    }
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    return {BenchMedian(ours), BenchMedian(theirs), *low, *high};
}

template <class Project, class Peer>
BenchPeerTiming BenchSideBySide(int rounds, Project &&project, Peer &&peer) {
    return BenchSideBySidePrepared(
        rounds, [] {}, project, peer);
}

// What the figures were measured on: the system's load averages over 1, 5 and 15 minutes, as
// uptime shows them, and the kind of build (a sanitizer build or one without optimization runs
// several times slower). On a shared machine a figure means little without them.
inline void BenchPrintMachineLoad(const char *when) {
    double load[3] = {0, 0, 0};
    if (FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3)
            load[0] = load[1] = load[2] = 0;
        std::fclose(f);
    }
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
    const char *build = "sanitizer build: not a speed figure";
#elif !defined(__OPTIMIZE__)
    const char *build = "unoptimized build: not a speed figure";
#else
    const char *build = "optimized build";
#endif
    std::printf("load average %s: %.2f, %.2f, %.2f (%s)\n", when, load[0], load[1], load[2], build);
    std::fflush(stdout);
}

// One line per workload: the two medians and the ratio, and when a size is given, the rate of each.
inline void BenchPrint(const char *workload, const char *peerName, const BenchPeerTiming &t,
                       double amount = 0, const char *amountUnit = "") {
    std::printf("%-44s project %9.4f s   %-22s %9.4f s   ratio %5.2f (rounds %.2f-%.2f)", workload,
                t.ProjectSeconds, peerName, t.PeerSeconds, t.Ratio(), t.RatioMin, t.RatioMax);
    if (amount > 0)
        std::printf("   (%.1f / %.1f %s/s)", amount / t.ProjectSeconds, amount / t.PeerSeconds, amountUnit);
    std::printf("\n");
    std::fflush(stdout);
}
