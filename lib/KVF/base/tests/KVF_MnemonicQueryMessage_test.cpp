// The mnemonic query: which label texts own a mnemonic, how labels show their text without the
// marks, and that the query is answered by the one glyph it is dispatched to.

#include "KVF_TopLevelGlyph.h"

#include "KVFTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The comparison ignores case. In "A&&b &b" the first "&" followed by b is the second of a pair,
// so it is escaped and the search ends there, before the real mark. In "&&" asked for "&", the
// first mark is followed by the character sought and has nothing before it, so it counts.
TEST(KVF_MnemonicQueryMessage, ContainsMnemonicOnlyForAnUnescapedMark) {
    struct Case {
        const char *text;
        char mnemonic;
        bool contains;
    };
    const Case cases[] = {
        {"&File", 'f', true},
        {"&File", 'F', true},
        {"&file", 'F', true},
        {"&File", 'i', false},
        {"Save && &Quit", 'q', true},
        {"Save && &Quit", 's', false},
        {"A&&b", 'b', false},
        // Only the first "&" followed by the character counts.
        {"A&&b &b", 'b', false},
        {"Op&en", 'e', true},
        {"", 'a', false},
        {"trailing&", 'g', false},
        {"&&", '&', true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KVF_MnemonicQueryMessage(c.mnemonic).ContainsMnemonic(c.text), c.contains)
            << c.text << " / " << c.mnemonic;
}

// Each mark is dropped and the character after it is kept, even if that is a mark: "&&&x" loses
// its first and third and leaves "&x". A mark at the very end has nothing to keep and just
// disappears.
TEST(KVF_MnemonicQueryMessage, RemoveMenomicsShowsTheTextAsDrawn) {
    struct Case {
        const char *text;
        const char *shown;
    };
    const Case cases[] = {
        {"Save && &Quit", "Save & Quit"},
        {"&&&x", "&x"},
        {"&File", "File"},
        {"plain", "plain"},
        {"&&", "&"},
        {"a&", "a"},
        {"", ""},
        {"&&&&", "&&"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KVF_MnemonicQueryMessage::RemoveMenomics(c.text), KV_String(c.shown)) << c.text;
}

TEST(KVF_MnemonicQueryMessage, ReachesOnlyTheGlyphItIsDispatchedTo) {
    std::vector<HandlerCall> log;
    LoggingGlyph root("root", &log);
    auto *middle = new LoggingGlyph("middle", &log);
    auto *leaf = new LoggingGlyph("leaf", &log);
    // The glyph asked sits between a parent and a child, so a query that travelled up or down
    // would show in the log.
    root.AddChild(middle);
    middle->AddChild(leaf);
    root.SetRect(0, 0, 10, 10);
    middle->SetRect(0, 0, 10, 10);
    leaf->SetRect(0, 0, 10, 10);

    KVF_MnemonicQueryMessage query('x');
    EXPECT_FALSE(query.Perform);
    middle->Dispatch(query);
    // The same glyph is asked twice, on the first and on the second try, and the query then
    // remains unhandled.
    EXPECT_EQ(log, (std::vector<HandlerCall>{{"middle", false}, {"middle", true}}));
    EXPECT_FALSE(query.IsHandled());

    log.clear();
    // Handling the query on the first try ends it, so no second entry is logged.
    middle->Handles = LoggingGlyph::FirstTry;
    KVF_MnemonicQueryMessage answered('x');
    middle->Dispatch(answered);
    EXPECT_EQ(log, (std::vector<HandlerCall>{{"middle", false}}));
    EXPECT_TRUE(answered.IsHandled());
}

} // namespace
