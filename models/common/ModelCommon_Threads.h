#pragma once
// How many threads the console models compute their receptors with, and two ways of spreading
// numbered work items over them. The count comes from the environment setting SONDREL_THREADS
// (default: every core; 1 runs everything on the calling thread, as a single-threaded run would).
// Items are independent; whatever must come out in order (console lines, sums over items) is
// handled by the caller's commit step, which always runs on the calling thread in item order.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace model {

// Highest thread count the setting accepts.
inline constexpr int kMaxThreads = 1024;

// The thread count for a setting text (null when the setting is absent) on a machine with
// `hardware` cores (0 when unknown, taken as 1). A text that is not a whole number from 1 to
// kMaxThreads falls back to the default and says so in `warning`; `warning` is empty otherwise.
struct ThreadSetting {
    int count = 1;
    std::string warning;
};
ThreadSetting ParseThreadSetting(const char *text, unsigned hardware);

// The process's thread count, read from SONDREL_THREADS on first use; a warning about a bad value
// is written once to standard error, so that the models' own console and log stay as they are.
int ThreadCount();

// Runs work(worker, item) for every item in [0, count) on up to `threads` threads (worker in
// [0, threads)). Items are handed out in increasing order. The first exception thrown by any item
// is rethrown here once every thread has stopped; items not yet started are then skipped.
void ParallelFor(int threads, size_t count, const std::function<void(int worker, size_t item)> &work);

// Work handed to the helper threads of ParallelFor while the calling thread goes on with other
// work: work(worker, item) for every item in [0, count) on up to `helpers` helper threads (worker
// from 1 up). join(), or the end of the object, runs on the calling thread (as worker 0) what no
// helper took and waits for the helpers. Nothing is handed off (started() is false, and join()
// runs nothing) when the helpers are busy with another thread's loop or the caller is inside a
// loop: the caller then computes the items some other way. Until join() the caller counts as
// inside a loop, so its own ParallelFor calls run on it alone. `work` must not throw.
class Background {
public:
    Background();
    Background(int helpers, size_t count, std::function<void(int worker, size_t item)> work);
    Background(Background &&) noexcept;
    Background &operator=(Background &&) noexcept;
    ~Background();
    bool started() const;
    void join();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Runs compute(worker, item) for every item on up to `threads` threads and commit(item) on the
// calling thread in increasing item order, each as soon as its item and all earlier ones are
// computed. The calling thread is one of the threads (worker 0): it computes an item itself only
// while the next commit waits for another worker, so that commits never wait for a free core. At
// most `window` items are computed ahead of the last commit, which bounds what the caller keeps
// per item. An exception from compute(item) is rethrown from commit's place for that
// item (after every earlier commit); later items are abandoned. With one thread, compute and
// commit alternate on the calling thread.
void OrderedParallel(int threads, size_t count, size_t window,
                     const std::function<void(int worker, size_t item)> &compute,
                     const std::function<void(size_t item)> &commit);

} // namespace model
