// The thread setting and the two work-spreading helpers of the console models.

#include <ModelCommon_Threads.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(ThreadSetting, ReadsTheCountOrFallsBackWithAWarning) {
    struct Case {
        const char *text;
        unsigned hardware;
        int count;
        bool warns;
    };
    const Case cases[] = {
        {nullptr, 15, 15, false},    {nullptr, 0, 1, false},   {"1", 15, 1, false},
        {"4", 15, 4, false},         {"1024", 2, 1024, false}, {"0", 15, 15, true},
        {"-2", 15, 15, true},        {"1025", 15, 15, true},   {"", 8, 8, true},
        {"four", 8, 8, true},        {"4 ", 8, 8, true},       {"3.5", 8, 8, true},
        {"99999999999", 8, 8, true},
    };
    for (const Case &c : cases) {
        const model::ThreadSetting s = model::ParseThreadSetting(c.text, c.hardware);
        const std::string label = c.text ? c.text : "(absent)";
        EXPECT_EQ(s.count, c.count) << label;
        EXPECT_EQ(!s.warning.empty(), c.warns) << label;
    }
    EXPECT_EQ(model::ParseThreadSetting("x", 6).warning,
              "SONDREL_THREADS=\"x\" is not a thread count (a whole number from 1 to 1024); using 6 threads");
}

TEST(ParallelFor, RunsEveryItemOnceOnDistinctWorkers) {
    for (int threads : {1, 3, 8}) {
        std::vector<std::atomic<int>> runs(1000);
        std::atomic<int> badWorker{0};
        model::ParallelFor(threads, runs.size(), [&](int worker, size_t i) {
            if (worker < 0 || worker >= threads)
                ++badWorker;
            ++runs[i];
        });
        for (size_t i = 0; i < runs.size(); ++i)
            ASSERT_EQ(runs[i].load(), 1) << "item " << i << " at " << threads << " threads";
        EXPECT_EQ(badWorker.load(), 0);
    }
}

TEST(ParallelFor, RethrowsAnItemsException) {
    for (int threads : {1, 4})
        EXPECT_THROW(model::ParallelFor(threads, 100,
                                        [](int, size_t i) {
                                            if (i == 37)
                                                throw std::runtime_error("item 37");
                                        }),
                     std::runtime_error);
}

TEST(OrderedParallel, CommitsInItemOrderOnTheCallingThread) {
    for (int threads : {1, 2, 8}) {
        std::vector<long> result(500, -1);
        std::vector<size_t> order;
        std::mutex lock;
        std::set<std::thread::id> computing;
        std::map<int, std::thread::id> workers;
        const std::thread::id caller = std::this_thread::get_id();
        model::OrderedParallel(
            threads, result.size(), 4,
            [&](int worker, size_t i) {
                result[i] = static_cast<long>(i * i);
                const std::lock_guard<std::mutex> hold(lock);
                computing.insert(std::this_thread::get_id());
                // A worker number belongs to one thread: callers keep per-worker data by it.
                const auto [at, added] = workers.emplace(worker, std::this_thread::get_id());
                EXPECT_EQ(at->second, std::this_thread::get_id()) << "worker " << worker;
                // The calling thread computes as worker 0.
                if (std::this_thread::get_id() == caller) {
                    EXPECT_EQ(worker, 0);
                }
            },
            [&](size_t i) {
                // The item's own result is complete when it is committed.
                EXPECT_EQ(result[i], static_cast<long>(i * i));
                EXPECT_EQ(std::this_thread::get_id(), caller);
                order.push_back(i);
            });
        ASSERT_EQ(order.size(), result.size());
        for (size_t i = 0; i < order.size(); ++i)
            ASSERT_EQ(order[i], i) << threads << " threads";
        // The stage runs on `threads` threads in all, the caller's included.
        EXPECT_LE(computing.size(), static_cast<size_t>(threads));
        EXPECT_LE(workers.size(), static_cast<size_t>(threads));
        EXPECT_LT(workers.rbegin()->first, threads);
    }
}

// The stage's workers are the shared-loop helpers: a loop started inside an item or a commit (on any
// worker, the calling thread's included) runs on its caller, and a loop after the stage runs as usual.
TEST(OrderedParallel, LoopsInsideItemsAndCommitsRunOnTheirCaller) {
    for (int threads : {2, 8}) {
        std::vector<long> computed(64, 0), committed(64, 0);
        const auto sumTo = [](size_t n) {
            std::vector<long> parts(n, 0);
            model::ParallelFor(4, n, [&](int, size_t k) { parts[k] = static_cast<long>(k); });
            long sum = 0;
            for (long v : parts)
                sum += v;
            return sum;
        };
        model::OrderedParallel(
            threads, computed.size(), 8, [&](int, size_t i) { computed[i] = sumTo(i); },
            [&](size_t i) { committed[i] = computed[i] + sumTo(i); });
        for (size_t i = 0; i < committed.size(); ++i)
            ASSERT_EQ(committed[i], static_cast<long>(i) * (static_cast<long>(i) - 1))
                << i; // twice 0 + ... + i-1
        std::vector<std::thread::id> ran(400);
        model::ParallelFor(threads, ran.size(), [&](int, size_t k) { ran[k] = std::this_thread::get_id(); });
        EXPECT_EQ(std::count(ran.begin(), ran.end(), std::thread::id()), 0);
    }
}

TEST(OrderedParallel, AFailedItemStopsAtItsPlaceAfterTheEarlierCommits) {
    for (int threads : {1, 4}) {
        std::vector<size_t> committed;
        try {
            model::OrderedParallel(
                threads, 200, 8,
                [](int, size_t i) {
                    if (i == 50)
                        throw std::runtime_error("item 50");
                },
                [&](size_t i) { committed.push_back(i); });
            ADD_FAILURE() << "no exception at " << threads << " threads";
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), "item 50");
        }
        ASSERT_EQ(committed.size(), 50u) << threads << " threads";
        EXPECT_EQ(committed.back(), 49u);
    }
}

TEST(OrderedParallel, ComputesNoFurtherAheadThanTheWindow) {
    std::atomic<size_t> lastCommitted{0}, worstLead{0};
    std::atomic<bool> anyCommitted{false};
    model::OrderedParallel(
        6, 300, 6,
        [&](int, size_t i) {
            const size_t base = anyCommitted ? lastCommitted.load() + 1 : 0;
            const size_t lead = i >= base ? i - base : 0;
            for (size_t w = worstLead; lead > w && !worstLead.compare_exchange_weak(w, lead);)
                ;
        },
        [&](size_t i) {
            lastCommitted = i;
            anyCommitted = true;
        });
    EXPECT_LT(worstLead.load(), 6u);
}

} // namespace

namespace {

// The helper threads are kept between loops: many small loops, one after the other and one inside
// another, each run every item once and give the result of a loop on one thread.
TEST(ParallelFor, ManySmallAndNestedLoops) {
    for (int round = 0; round < 200; ++round) {
        std::vector<long> out(37, 0);
        model::ParallelFor(6, out.size(), [&](int, size_t i) {
            long inner = 0;
            std::vector<long> parts(5, 0);
            model::ParallelFor(4, parts.size(), [&](int, size_t k) { parts[k] = static_cast<long>(k * i); });
            for (long v : parts)
                inner += v;
            out[i] = inner;
        });
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], static_cast<long>(10 * i)) << "round " << round;
    }
}

} // namespace

namespace {

// Work handed to the helpers runs every item once on workers 0 to `helpers` while the caller goes
// on; the caller's own loops meanwhile run on it alone, and join() leaves nothing undone. From
// inside a loop nothing is handed off, and the caller is told so.
TEST(Background, RunsEveryItemOnceBesideTheCallersWork) {
    for (const int helpers : {1, 3, 7}) {
        std::vector<std::atomic<int>> runs(500);
        std::atomic<int> badWorker{0};
        model::Background ahead(helpers, runs.size(), [&](int worker, size_t i) {
            if (worker < 0 || worker > helpers)
                ++badWorker;
            ++runs[i];
        });
        ASSERT_TRUE(ahead.started()) << helpers << " helpers";
        std::set<int> callerWorkers;
        model::ParallelFor(4, 50, [&](int worker, size_t) { callerWorkers.insert(worker); });
        EXPECT_EQ(callerWorkers, std::set<int>{0}) << helpers << " helpers";
        ahead.join();
        for (size_t i = 0; i < runs.size(); ++i)
            ASSERT_EQ(runs[i].load(), 1) << "item " << i << " with " << helpers << " helpers";
        EXPECT_EQ(badWorker.load(), 0);
    }
    std::atomic<int> startedInside{0}, ranInside{0};
    model::ParallelFor(3, 3, [&](int, size_t) {
        model::Background inner(2, 10, [&](int, size_t) { ++ranInside; });
        startedInside += inner.started();
    });
    EXPECT_EQ(startedInside.load(), 0);
    EXPECT_EQ(ranInside.load(), 0);
}

} // namespace
