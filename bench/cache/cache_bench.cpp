// Times one million Set and one million GetIfExists calls on a memory-only cache whose pool is held
// at its limit (every store past the first few thousand trims the least recently used item), and
// the same sequence on a std::unordered_map with a std::list access order, the plainest LRU cache.

#include "KVCACHE_Cache.h"

#include <chrono>
#include <cstdio>
#include <list>
#include <unordered_map>

namespace {
// Runs the same stores and then the same lookups through a KVCACHE cache and through PlainLru,
// timing the four loops one by one. Lookups must follow the stores, as they search what those left
// behind. Both sides charge ValueSize per entry against Limit, 320,000 bytes or 5000 such entries,
// and the hit counts are printed side by side to show how alike the two behaved.
constexpr int32_t NumCalls = 1000000;
constexpr int32_t KeySpace = 20000;
constexpr int64_t ValueSize = 64;
constexpr int64_t Limit = 5000 * ValueSize; // a quarter of the keys fit

class IntCache : public KVCACHE_CacheBase<int32_t, int64_t> {
public:
    using KVCACHE_CacheBase::KVCACHE_CacheBase;
    void HashItemKey(KV_Hasher &h, const int32_t &key) const override { h << key; }
    int64_t CalculateSizeInCache(const int64_t &) const override { return ValueSize; }
};

// A fixed pseudo-random key sequence shared by both runs.
int32_t KeyAt(int32_t i) {
    // Unsigned arithmetic wraps by definition where int would overflow: index 1 gives key 15761,
    // and index 2 wraps past 32 bits to give 4226.
    return static_cast<int32_t>((static_cast<uint32_t>(i) * 2654435761u) % KeySpace);
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Order runs from the most to the least recently used entry, and Map points each key at its node.
// Splicing moves a node without invalidating its iterator, so Map needs no update on a hit.
struct PlainLru {
    std::list<std::pair<int32_t, int64_t>> Order;
    std::unordered_map<int32_t, std::list<std::pair<int32_t, int64_t>>::iterator> Map;
    int64_t Size = 0;
    void Set(int32_t key, int64_t value) {
        auto found = Map.find(key);
        if (found != Map.end()) {
            found->second->second = value;
            Order.splice(Order.begin(), Order, found->second);
        } else {
            Order.emplace_front(key, value);
            Map[key] = Order.begin();
            Size += ValueSize;
        }
        // The 5001st distinct key held brings Size to 320,064, so one entry goes. Map is erased
        // first because the key is read from the node that pop_back destroys.
        while (Size > Limit) {
            Map.erase(Order.back().first);
            Order.pop_back();
            Size -= ValueSize;
        }
    }
    bool Get(int32_t key, int64_t &value) {
        auto found = Map.find(key);
        if (found == Map.end())
            return false;
        Order.splice(Order.begin(), Order, found->second);
        value = found->second->second;
        return true;
    }
};
} // namespace

int main() {
    // Declared before the cache that is built on it, so it is destroyed after that cache.
    KVCACHE_Pool pool;
    pool.SetMemoryCacheSizeLimit(Limit);
    IntCache cache(pool, "benchcache", KVCACHE_Cache::DiskPersistence_None, 86400);
    int64_t hits = 0, value = 0;

    auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < NumCalls; ++i)
        cache.Set(KeyAt(i), i);
    const double cacheSet = Seconds(start);
    start = std::chrono::steady_clock::now();
    // The largest index, 999,999 * 7 + 3 = 6,999,996, still fits in int32_t.
    for (int32_t i = 0; i < NumCalls; ++i)
        hits += cache.GetIfExists(KeyAt(i * 7 + 3), value) ? 1 : 0;
    const double cacheGet = Seconds(start);

    PlainLru plain;
    int64_t plainHits = 0;
    start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < NumCalls; ++i)
        plain.Set(KeyAt(i), i);
    const double plainSet = Seconds(start);
    start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < NumCalls; ++i)
        plainHits += plain.Get(KeyAt(i * 7 + 3), value) ? 1 : 0;
    const double plainGet = Seconds(start);

    std::printf("memory cache at its limit (%lld bytes, %d keys, %d calls each)\n",
                static_cast<long long>(Limit), KeySpace, NumCalls);
    std::printf("  Set:         %.3f s (%.0f ns/call)   plain LRU %.3f s   ratio %.2f\n", cacheSet,
                cacheSet * 1e9 / NumCalls, plainSet, cacheSet / plainSet);
    std::printf("  GetIfExists: %.3f s (%.0f ns/call)   plain LRU %.3f s   ratio %.2f   hits %lld / %lld\n",
                cacheGet, cacheGet * 1e9 / NumCalls, plainGet, cacheGet / plainGet,
                static_cast<long long>(hits), static_cast<long long>(plainHits));
    // Runs after the last clock reading, so its cost is in none of the figures.
    pool.CheckIntegrity();
    return 0;
}
