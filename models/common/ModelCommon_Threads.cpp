#include "ModelCommon_Threads.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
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

// Tells the processor that the thread is polling.
inline void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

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

namespace {

// The helper threads of ParallelFor, started once and kept for the rest of the process, so that a
// model can share many small loops among its threads without starting threads for each. One loop
// runs at a time; a loop started from inside a loop (or while another thread's loop runs) runs on
// its caller alone, which gives the same result.
class HelperPool {
public:
    static HelperPool &instance() {
        // Never destroyed: its threads wait for work until the process ends.
        static HelperPool *pool = new HelperPool();
        return *pool;
    }

    // Runs work(worker, item) for every item with the caller as worker 0 and up to `helpers`
    // helper threads; false when the pool is busy and nothing was run.
    bool run(int helpers, size_t count, const std::function<void(int, size_t)> &work) {
        if (insideLoop)
            return false;
        std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
        if (!busy.owns_lock())
            return false;
        Loop loop(work, count);
        publish(loop, helpers);
        insideLoop = true;
        loop.take(0);
        insideLoop = false;
        finish(loop);
        if (loop.error)
            std::rethrow_exception(loop.error);
        return true;
    }

    struct Loop;

    // A loop handed to the helpers alone, the caller going on with other work meanwhile; `join`
    // (or the end of the hand-off) runs on the caller what no helper took and waits for the helpers.
    // The caller counts as inside a loop until then. `work` must not throw.
    class Handoff {
    public:
        Handoff() = default;
        Handoff(HelperPool &pool, std::unique_lock<std::mutex> busy, int helpers, size_t count,
                const std::function<void(int, size_t)> &work)
            : pool_(&pool), busy_(std::move(busy)), loop_(std::make_unique<Loop>(work, count)) {
            pool.publish(*loop_, helpers);
            insideLoop = true;
        }
        Handoff(Handoff &&) = default;
        Handoff &operator=(Handoff &&other) noexcept {
            if (this != &other) {
                join();
                pool_ = other.pool_;
                busy_ = std::move(other.busy_);
                loop_ = std::move(other.loop_);
            }
            return *this;
        }
        ~Handoff() { join(); }
        bool started() const { return loop_ != nullptr; }
        void join() {
            if (!loop_)
                return;
            loop_->take(0);
            insideLoop = false;
            pool_->finish(*loop_);
            loop_.reset();
            busy_.unlock();
        }

    private:
        HelperPool *pool_ = nullptr;
        std::unique_lock<std::mutex> busy_;
        std::unique_ptr<Loop> loop_;
    };

    // Hands the items to up to `helpers` helper threads; a hand-off that has not started when the
    // pool is busy (the caller then runs the work some other way).
    Handoff handOff(int helpers, size_t count, const std::function<void(int, size_t)> &work) {
        if (insideLoop)
            return {};
        std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
        if (!busy.owns_lock())
            return {};
        return Handoff(*this, std::move(busy), helpers, count, work);
    }

    struct Loop {
        Loop(const std::function<void(int, size_t)> &w, size_t n) : work(&w), count(n) {}
        const std::function<void(int, size_t)> *work;
        size_t count;
        std::atomic<size_t> next{0};
        std::atomic<bool> stop{false};
        int wanted = 0, joined = 0; // helpers, under the pool's lock
        std::atomic<int> left{0};   // helpers done, changed under the pool's lock
        std::mutex errorLock;
        std::exception_ptr error;

        void take(int worker) {
            for (size_t i; !stop.load(std::memory_order_relaxed) && (i = next.fetch_add(1)) < count;) {
                try {
                    (*work)(worker, i);
                } catch (...) {
                    const std::lock_guard<std::mutex> hold(errorLock);
                    if (!error)
                        error = std::current_exception();
                    stop = true;
                }
            }
        }
    };

private:
    // Makes `loop` the current loop and wakes up to `helpers` helpers for it, starting any missing.
    void publish(Loop &loop, int helpers) {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            while (static_cast<int>(threads_.size()) < helpers)
                threads_.emplace_back([this] { serve(); });
            loop.wanted = helpers;
            current_ = &loop;
            ++generation_;
        }
        published_.store(generation_, std::memory_order_release);
        wake_.notify_all();
    }

    // Lets no more helpers join `loop` and waits for those that did.
    void finish(Loop &loop) {
        int joined;
        {
            const std::lock_guard<std::mutex> hold(lock_);
            // Helpers that have not joined by now are not waited for.
            loop.wanted = loop.joined;
            joined = loop.joined;
        }
        spinWhile([&] { return loop.left.load(std::memory_order_acquire) != joined; });
        std::unique_lock<std::mutex> hold(lock_);
        finished_.wait(hold, [&] { return loop.left == loop.joined; });
        current_ = nullptr;
    }

    // Waiting for a thread that sleeps costs a wake-up, which on a virtual machine can take longer
    // than a small loop: a thread that expects the next step soon polls for it this long first.
    static constexpr std::chrono::microseconds kSpin{200};
    template <class Pred> static void spinWhile(const Pred &pending) {
        const auto start = std::chrono::steady_clock::now();
        while (pending() && std::chrono::steady_clock::now() - start < kSpin)
            pause();
    }

    void serve() {
        unsigned long long seen = 0;
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            // Loops of a stage follow one another closely; the next one is taken without sleeping.
            hold.unlock();
            spinWhile([&] { return published_.load(std::memory_order_acquire) == seen; });
            hold.lock();
            wake_.wait(
                hold, [&] { return generation_ != seen && current_ && current_->joined < current_->wanted; });
            seen = generation_;
            Loop &loop = *current_;
            const int worker = ++loop.joined;
            hold.unlock();
            insideLoop = true;
            loop.take(worker);
            insideLoop = false;
            hold.lock();
            ++loop.left;
            finished_.notify_all();
        }
    }

    static thread_local bool insideLoop;
    std::mutex busy_, lock_;
    std::condition_variable wake_, finished_;
    std::vector<std::thread> threads_;
    Loop *current_ = nullptr;
    unsigned long long generation_ = 0;
    std::atomic<unsigned long long> published_{0}; // generation_, for polling without the lock
};

thread_local bool HelperPool::insideLoop = false;

} // namespace

struct Background::State {
    std::function<void(int, size_t)> work;
    HelperPool::Handoff handoff;
};

Background::Background() = default;

Background::Background(int helpers, size_t count, std::function<void(int worker, size_t item)> work) {
    if (helpers < 1 || count == 0)
        return;
    auto state = std::make_unique<State>();
    state->work = std::move(work);
    state->handoff = HelperPool::instance().handOff(
        static_cast<int>(std::min<size_t>(static_cast<size_t>(helpers), count)), count, state->work);
    if (state->handoff.started())
        state_ = std::move(state);
}

Background::Background(Background &&) noexcept = default;

Background &Background::operator=(Background &&other) noexcept {
    if (this != &other) {
        join();
        state_ = std::move(other.state_);
    }
    return *this;
}

Background::~Background() {
    join();
}

bool Background::started() const {
    return state_ != nullptr;
}

void Background::join() {
    if (!state_)
        return;
    state_->handoff.join();
    state_.reset();
}

void ParallelFor(int threads, size_t count, const std::function<void(int worker, size_t item)> &work) {
    const int n = static_cast<int>(
        std::min<size_t>(static_cast<size_t>(std::max(threads, 1)), std::max<size_t>(count, 1)));
    if (n > 1 && HelperPool::instance().run(n - 1, count, work))
        return;
    for (size_t i = 0; i < count; ++i)
        work(0, i);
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

    // Takes the next item within the window less `room`, under the lock; false when there is none.
    const auto take = [&](size_t &item, size_t room) {
        if (abandon || next >= count || next + room >= committed + window)
            return false;
        item = next++;
        return true;
    };
    const auto computeOne = [&](int worker, size_t item) {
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
    };
    const auto help = [&](int worker) {
        for (;;) {
            size_t item;
            {
                std::unique_lock<std::mutex> hold(lock);
                changed.wait(hold, [&] { return abandon || next >= count || next < committed + window; });
                if (!take(item, 0))
                    return;
            }
            computeOne(worker, item);
        }
    };

    const auto stop = [&] {
        {
            const std::lock_guard<std::mutex> hold(lock);
            abandon = true;
        }
        changed.notify_all();
    };
    // The other workers are the shared-loop helpers when the pool is free (kept threads, whose memory
    // arenas are warm), otherwise threads of this call's own.
    const std::function<void(int, size_t)> helpAsItem = [&](int, size_t k) { help(static_cast<int>(k) + 1); };
    HelperPool::Handoff pooled =
        HelperPool::instance().handOff(n - 1, static_cast<size_t>(n - 1), helpAsItem);
    Workers pool;
    const auto joinAll = [&] {
        pooled.join();
        pool.join();
    };
    if (!pooled.started()) {
        try {
            for (int w = 1; w < n; ++w)
                pool.start([&help, w] { help(w); });
        } catch (...) {
            stop();
            pool.join();
            throw;
        }
    }
    // The calling thread is worker 0: it commits every item that is ready, in order, and computes
    // an item itself only while the next commit waits for another worker, so that the stage runs
    // on `threads` threads in all and no commit waits for a free core. It leaves the others room in
    // the window for one item each, which they compute while it is busy and cannot commit.
    for (size_t i = 0; i < count; ++i) {
        std::exception_ptr error;
        for (;;) {
            size_t item = 0;
            bool own = false;
            {
                std::unique_lock<std::mutex> hold(lock);
                if (!done[i] && !(own = take(item, static_cast<size_t>(n - 1))))
                    changed.wait(hold, [&] { return done[i] != 0; });
                if (!own)
                    error = errors[i];
            }
            if (!own)
                break;
            computeOne(0, item);
        }
        try {
            if (error)
                std::rethrow_exception(error);
            commit(i);
        } catch (...) {
            stop();
            joinAll();
            throw;
        }
        {
            const std::lock_guard<std::mutex> hold(lock);
            committed = i + 1;
        }
        changed.notify_all();
    }
    joinAll();
}

} // namespace model
