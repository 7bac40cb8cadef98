#pragma once
// Sorts a raw array in place into ascending order by heap sort: no allocation, n log n in the worst
// case, not stable. The comparer answers whether its first argument orders before its second.

#include <cstdint>
#include <utility>

template <class T, class Less> void KV_RawArrayHeapSort(T *elements, int32_t length, Less less) {
    if (elements == nullptr || length < 2)
        return;
    auto siftDown = [&](int32_t root, int32_t end) {
        while (true) {
            int32_t child = 2 * root + 1;
            if (child >= end)
                return;
            if (child + 1 < end && less(elements[child], elements[child + 1]))
                ++child;
            if (!less(elements[root], elements[child]))
                return;
            std::swap(elements[root], elements[child]);
            root = child;
        }
    };
    for (int32_t start = length / 2 - 1; start >= 0; --start)
        siftDown(start, length);
    for (int32_t end = length - 1; end > 0; --end) {
        std::swap(elements[0], elements[end]);
        siftDown(0, end);
    }
}

template <class T> void KV_RawArrayHeapSort(T *elements, int32_t length) {
    KV_RawArrayHeapSort(elements, length, [](const T &a, const T &b) { return a < b; });
}
