#include "ModelCommon_Threads.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace model {

namespace {

// Joins the started threads whatever way the scope is left.
class Workers {
public:
    ~Workers() { join(); }
    template <class F> void start(F &&f) { threads_.emplace_back(std::forward<F>(f)); }
    void join() {
        for (std::thread &t : threads_)
            if (t.joinable())
                t.join();
    }

private:
    std::vector<std::thread> threads_;
};

} // namespace

ThreadSetting ParseThreadSetting(const char *text, unsigned hardware) {
    ThreadSetting s;
    const int fallback = static_cast<int>(std::clamp(hardware, 1u, static_cast<unsigned>(kMaxThreads)));
    s.count = fallback;
    if (!text)
        return s;
    const char *end = text + std::strlen(text);
    int value = 0;
    const auto [at, error] = std::from_chars(text, end, value);
    if (error == std::errc() && at == end && value >= 1 && value <= kMaxThreads) {
        s.count = value;
        return s;
    }
    s.warning = "SONDREL_THREADS=\"" + std::string(text) +
                "\" is not a thread count (a whole number from 1 to " + std::to_string(kMaxThreads) +
                "); using " + std::to_string(fallback) + " threads";
    return s;
}

int ThreadCount() {
    static const int count = [] {
        const ThreadSetting s =
            ParseThreadSetting(std::getenv("SONDREL_THREADS"), std::thread::hardware_concurrency());
        if (!s.warning.empty())
            std::fprintf(stderr, "%s\n", s.warning.c_str());
        return s.count;
    }();
    return count;
}

void ParallelFor(int threads, size_t count, const std::function<void(int worker, size_t item)> &work) {
    const int n = static_cast<int>(
        std::min<size_t>(static_cast<size_t>(std::max(threads, 1)), std::max<size_t>(count, 1)));
    if (n == 1) {
        for (size_t i = 0; i < count; ++i)
            work(0, i);
        return;
    }
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex errorLock;
    std::exception_ptr error;
    auto run = [&](int worker) {
        for (size_t i; !stop.load(std::memory_order_relaxed) && (i = next.fetch_add(1)) < count;) {
            try {
                work(worker, i);
            } catch (...) {
                const std::lock_guard<std::mutex> hold(errorLock);
                if (!error)
                    error = std::current_exception();
                stop = true;
            }
        }
    };
    {
        Workers pool;
        for (int w = 1; w < n; ++w)
            pool.start([&run, w] { run(w); });
        run(0);
    }
    if (error)
        std::rethrow_exception(error);
}

void OrderedParallel(int threads, size_t count, size_t window,
                     const std::function<void(int worker, size_t item)> &compute,
                     const std::function<void(size_t item)> &commit) {
    const int n = static_cast<int>(
        std::min<size_t>(static_cast<size_t>(std::max(threads, 1)), std::max<size_t>(count, 1)));
    if (n == 1) {
        for (size_t i = 0; i < count; ++i) {
            compute(0, i);
            commit(i);
        }
        return;
    }
    window = std::max<size_t>(window, static_cast<size_t>(n));
    std::mutex lock;
    std::condition_variable changed;
    size_t next = 0, committed = 0;
    bool abandon = false;
    std::vector<char> done(count, 0);
    std::vector<std::exception_ptr> errors(count);

    auto run = [&](int worker) {
        for (;;) {
            size_t item;
            {
                std::unique_lock<std::mutex> hold(lock);
                changed.wait(hold, [&] { return abandon || next >= count || next < committed + window; });
                if (abandon || next >= count)
                    return;
                item = next++;
            }
            std::exception_ptr error;
            try {
                compute(worker, item);
            } catch (...) {
                error = std::current_exception();
            }
            {
                const std::lock_guard<std::mutex> hold(lock);
                done[item] = 1;
                errors[item] = error;
            }
            changed.notify_all();
        }
    };
    auto stopAll = [&] {
        {
            const std::lock_guard<std::mutex> hold(lock);
            abandon = true;
        }
        changed.notify_all();
    };

    Workers pool;
    for (int w = 0; w < n; ++w)
        pool.start([&run, w] { run(w); });
    for (size_t i = 0; i < count; ++i) {
        std::exception_ptr error;
        {
            std::unique_lock<std::mutex> hold(lock);
            changed.wait(hold, [&] { return done[i] != 0; });
            error = errors[i];
        }
        try {
            if (error)
                std::rethrow_exception(error);
            commit(i);
        } catch (...) {
            stopAll();
            pool.join();
            throw;
        }
        {
            const std::lock_guard<std::mutex> hold(lock);
            committed = i + 1;
        }
        changed.notify_all();
    }
    pool.join();
}

} // namespace model
