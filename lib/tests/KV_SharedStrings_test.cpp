#include "KV_SharedStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Std(const KV_String &s) {
    return std::string(s.GetCharPtr(), size_t(s.GetLength()));
}

// Texts that differ only in their length, their last byte or a zero byte, across the sizes the
// table hashes in whole words and in a tail.
std::vector<std::string> NearTexts() {
    std::vector<std::string> texts;
    for (int length = 1; length <= KV_SharedStrings::MaximumLength; ++length) {
        std::string text(size_t(length), 'k');
        texts.push_back(text);
        text.back() = 'l';
        texts.push_back(text);
        text.back() = '\0';
        texts.push_back(text);
    }
    return texts;
}

} // namespace

TEST(KV_SharedStrings, EachTextIsHeldOnceAndComesBackAsItWasGiven) {
    const std::vector<std::string> texts = NearTexts();
    KV_SharedStrings table;
    std::vector<const char *> first;
    for (const std::string &text : texts) {
        const KV_String &held = table.Get(text.data(), int32_t(text.size()));
        EXPECT_EQ(Std(held), text);
        first.push_back(held.GetCharPtr());
    }
    // Asked again after the table has grown several times, every text is the string held first.
    for (size_t i = 0; i < texts.size(); ++i) {
        const KV_String &held = table.Get(texts[i].data(), int32_t(texts[i].size()));
        EXPECT_EQ(Std(held), texts[i]) << i;
        EXPECT_EQ(held.GetCharPtr(), first[i]) << i;
    }
    EXPECT_TRUE(table.Get("", 0).IsEmpty());
}

TEST(KV_SharedStrings, HeldStringsOutliveTheTable) {
    KV_String kept;
    {
        KV_SharedStrings table;
        kept = table.Get("Distance", 8);
        for (int i = 0; i < 1000; ++i) {
            const std::string text = "key" + std::to_string(i);
            table.Get(text.data(), int32_t(text.size()));
        }
    }
    EXPECT_EQ(Std(kept), "Distance");
}
