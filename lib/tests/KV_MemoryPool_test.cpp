/*
 * Tests three small building blocks: a pool that carves fixed-size elements out of larger blocks,
 * a set of booleans addressed by index, and a text with a mask that says which characters show.
 * The stencil can be given a KV_BoolSet as its mask. Tests that pass bad arguments first switch
 * failed assertions to logging, then check both the logged condition and the result the code falls
 * back to.
 */
#include "KV_MemoryPool.h"

#include "KVTestSupport.h"
#include "KV_BoolSet.h"
#include "KV_StringStencil.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(KV_MemoryPool, HandsOutBlocksHighestAddressFirst) {
    // A block holds four elements of 16 bytes and an 8-byte link: 4 * 16 + 8 = 72. No block is
    // made until the first Allocate, and the fifth call needs a second one.
    KV_MemoryPool pool(16, 4, false);
    EXPECT_EQ(pool.CountBlocks(), 0);
    EXPECT_EQ(pool.GetBlockSize(), 72);
    char *e[5];
    for (auto &p : e)
        p = static_cast<char *>(pool.Allocate());
    EXPECT_EQ(pool.CountBlocks(), 2);
    // e[4] comes from another block, so its distance from e[3] is not fixed and the loop stops
    // before it.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(e[i - 1] - e[i], 16) << i;
    // Every element can be written in full without touching another.
    for (int i = 0; i < 5; ++i)
        std::memset(e[i], 'a' + i, 16);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(e[i][15], 'a' + i);
    pool.Release(e[2]);
    EXPECT_EQ(pool.Allocate(), e[2]);
    // Clear gives the blocks back, so the pointers in e must not be used after it.
    pool.Clear();
    EXPECT_EQ(pool.CountBlocks(), 0);
    pool.Allocate();
    EXPECT_EQ(pool.CountBlocks(), 1);
}

TEST(KV_MemoryPool, ZeroMemory) {
    KV_MemoryPool pool(24, 8, true);
    EXPECT_TRUE(pool.GetZeroMemory());
    char *p = static_cast<char *>(pool.Allocate());
    std::memset(p, 0x5A, 24);
    pool.Release(p);
    char *q = static_cast<char *>(pool.Allocate());
    ASSERT_EQ(p, q);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(q[i], 0) << i;
    pool.SetZeroMemory(false);
    pool.AddBlock();
    EXPECT_EQ(pool.CountBlocks(), 2);
}

TEST(KV_BoolSet, CellsAndEquality) {
    KV_BoolSet empty, alsoEmpty(0, true);
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_TRUE(empty == alsoEmpty);
    KV_BoolSet s(5, false);
    s.SetCellToTrue(1);
    s.SetCellsToTrue(3, 2);
    s[0] = true;
    EXPECT_TRUE(s[0] && s[1] && !s.GetCell(2) && s[3] && s[4]);
    KV_BoolSet copy(s);
    EXPECT_TRUE(copy == s);
    copy.SetCell(2, true);
    EXPECT_TRUE(copy != s);
    copy = s;
    EXPECT_TRUE(copy == s);
    s.SetAllCellsToFalse();
    EXPECT_FALSE(s[0] || s[4]);
    EXPECT_TRUE(copy[0]); // deep copy
    KV_BoolSet three(3, true);
    three.SetCells(3, 0, false); // an empty range at the end is fine
    EXPECT_TRUE(three == KV_BoolSet(3, true));
}

TEST(KV_BoolSet, OutOfRangeIsAssertedAndTouchesNothing) {
    ScopedBadAssertAction action(KV_BadAssertAction_LogAndContinue);
    DebugLogCapture log;
    KV_BoolSet s(2, false);
    s.SetCell(2, true);
    s.SetCell(-1, true);
    EXPECT_FALSE(s.GetCell(5));
    // Cell 1 exists, but the range would end at 6, past the length of 2, so the whole call is
    // refused and cell 1 stays false.
    s.SetCells(1, 5, true);
    EXPECT_TRUE(s == KV_BoolSet(2, false));
    EXPECT_NE(log.Text().find("0 <= Index and Index < N"), std::string::npos);
    EXPECT_NE(log.Text().find("0 <= Index and 0 <= Length and LastIndexPlusOne <= N"), std::string::npos);
    KV_BoolSet negative(-3);
    EXPECT_EQ(negative.GetLength(), 0);
    EXPECT_NE(log.Text().find("InitialSize >= 0"), std::string::npos);
}

TEST(KV_StringStencil, CropAndFilter) {
    KV_StringStencil s("abcdef");
    EXPECT_EQ(s.GetFilteredString(), "abcdef");
    s.Crop(1, 3);
    EXPECT_EQ(s.GetFullLength(), 3);
    EXPECT_EQ(s.GetFilteredString(), "bcd");
    // Indexes count in the cropped text.
    s = KV_StringStencil("abcdef");
    s.RemoveChar(2);
    // RemoveChar hid the c in the mask, while Crop cuts the text itself to bcdef; the c stays
    // hidden at its new index 1.
    s.Crop(1, 5);
    EXPECT_EQ(s.GetFilteredString(), "bdef");
    s.RemoveSection(0, 5);
    EXPECT_EQ(s.GetFilteredLength(), 0);
    s.IncludeChar(4);
    EXPECT_EQ(s.GetFilteredString(), "f");
    s.IncludeSection(0, 2);
    EXPECT_EQ(s.GetFilteredString(), "bcf");
    KV_StringStencil t("bcdef");
    EXPECT_TRUE(s != t);
    // Both now hold bcdef with d and e hidden; equal text alone was not enough in the check above.
    t.RemoveSection(2, 2);
    EXPECT_TRUE(s == t);
    KV_BoolSet mask(3, false);
    mask.SetCell(1, true);
    EXPECT_EQ(KV_StringStencil("xyz", mask).GetFilteredString(), "y");
    EXPECT_EQ(KV_StringStencil().GetFilteredLength(), 0);
}

TEST(KV_StringStencil, EdgeCasesOfTheGivenExample) {
    KV_StringStencil s("abcdef");
    s.Crop(1, 3);
    EXPECT_EQ(s.GetFilteredString(), "bcd");
    s.RemoveChar(1);
    EXPECT_EQ(s.GetFilteredString(), "bd");
}

TEST(KV_StringStencil, MismatchedStencilIsAsserted) {
    ScopedBadAssertAction action(KV_BadAssertAction_LogAndContinue);
    DebugLogCapture log;
    KV_StringStencil s("abcd", KV_BoolSet(2, true));
    // Characters past the end of the mask count as hidden.
    EXPECT_EQ(s.GetFilteredString(), "ab");
    EXPECT_NE(log.Text().find("aText.GetLength() == aStencil.GetLength()"), std::string::npos);
    KV_StringStencil c("abc");
    c.Crop(2, 100);
    EXPECT_EQ(c.GetFilteredString(), "c");
    // The range from -5 to -3 ends before the text begins, so nothing is left.
    c.Crop(-5, 2);
    EXPECT_EQ(c.GetFullLength(), 0);
}

TEST(KV_MemoryPool, ElementsTooSmallForTheLinkAreWidened) {
    ScopedBadAssertAction action(KV_BadAssertAction_LogAndContinue);
    DebugLogCapture log;
    KV_MemoryPool pool(4, 0, false);
    EXPECT_EQ(pool.GetBlockSize(), 16); // one element of 8 bytes and the block link
    char *a = static_cast<char *>(pool.Allocate());
    // Zero elements per block is taken as one, so the second Allocate already needs a new block.
    char *b = static_cast<char *>(pool.Allocate());
    EXPECT_EQ(pool.CountBlocks(), 2);
    std::memset(a, 1, 8);
    std::memset(b, 2, 8);
    EXPECT_EQ(a[7], 1);
    EXPECT_NE(log.Text().find("ElementSize >= 8"), std::string::npos);
}
