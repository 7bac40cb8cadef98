/*
 * Builds a permutation of 0 to count - 1 by drawing from a shrinking pool, so a count of 0 or less
 * gives an empty table.
 */
#include "KV_RandomOrderIterator.h"

#include "KV_RandomGenerator.h"
#include "KV_StackTrace.h"

KV_Vector<int32_t> KV_RandomOrderIterator_GenerateShuffleTable(int32_t count, uint32_t seed) {
    KV_TRACE("KV_Vector<int32> KV_RandomOrderIterator_GenerateShuffleTable(int32, uint32)");
    KV_QuickUniformDistributionRandomGenerator generator(seed);
    generator.Random(1);
    KV_Vector<int32_t> pool;
    KV_Vector<int32_t> result(count > 0 ? count : 0);
    for (int32_t i = 0; i < count; ++i)
        pool.Append(i);
    for (int32_t m = count; m >= 1; --m) {
        const int32_t r = static_cast<int32_t>(generator.Random(static_cast<uint32_t>(m)));
        result[m - 1] = pool[r];
        // The last live entry fills the drawn slot, leaving the undrawn numbers in slots 0 to m -
        // 2.
        pool[r] = pool[m - 1];
    }
    return result;
}
