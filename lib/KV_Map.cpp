/*
 * Picks the next larger bucket count for a hash table from an ascending list of primes, each
 * roughly double the one before.
 */
#include "KV_Map.h"

namespace {

// 2, then the smallest prime above each power of two from 4 to 2^30, then 2147483647.
const int32_t HashTableSizes[31] = {
    2,        5,        11,        17,        37,        67,         131,       257,
    521,      1031,     2053,      4099,      8209,      16411,      32771,     65537,
    131101,   262147,   524309,    1048583,   2097169,   4194319,    8388617,   16777259,
    33554467, 67108879, 134217757, 268435459, 536870923, 1073741827, 2147483647};

} // namespace

// The answer is strictly larger while the list lasts: 11 and 12 both give 17. At the last entry
// the size can no longer grow.
int32_t KV_Map_CalculateIncreasedHashTableSize(int32_t currentSize) {
    for (const int32_t size : HashTableSizes)
        if (size > currentSize)
            return size;
    KV_AssertFailed("false", "lib/KV_Map");
    return HashTableSizes[30];
}
