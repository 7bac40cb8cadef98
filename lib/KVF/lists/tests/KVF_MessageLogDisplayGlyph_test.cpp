// The message log: text written in pieces through the sink or the linked formatter becomes one row
// per complete line, control characters shown as hyphens and carriage returns dropped, and the
// list follows new lines only while its bottom row is in view.

#include "KVF_MessageLogDisplayGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_ListGlyphElements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Rows(const KVF_MessageLogDisplayGlyph &log) {
    std::vector<std::string> rows;
    for (KVF_ListGlyphElement *e = log.GetFirst(); e; e = log.GetNext(e, KVF_ListGlyph::Subset_All))
        rows.push_back(dynamic_cast<KVF_StringListGlyphElement &>(*e).GetText().GetCharPtr());
    return rows;
}

TEST(KVF_MessageLogDisplayGlyph, CompleteLinesBecomeRowsAndTheRestWaits) {
    EnsureFrameworkInitialized();
    struct Case {
        const char *Name;
        std::vector<std::string> Pieces;
        std::vector<std::string> Rows;
        const char *Pending;
    };
    const Case cases[] = {
        {"one line and a rest", {"a\nb"}, {"a"}, "b"},
        {"the rest completed", {"a\nb", "\n"}, {"a", "b"}, ""},
        {"a line split over writes", {"Hel", "lo w", "orld\nne"}, {"Hello world"}, "ne"},
        {"carriage return dropped", {"x\r\n"}, {"x"}, ""},
        {"tab and controls as hyphens", {std::string("p\tq\x01r\x7fs\n")}, {"p-q-r-s"}, ""},
        {"empty lines", {"\n\n", "z\n"}, {"", "", "z"}, ""},
        {"no line feed, nothing shown", {"abc", "def"}, {}, "abcdef"},
        {"other bytes stay", {"\xe9t\xe9 100%\n"}, {"\xe9t\xe9 100%"}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        KVF_MessageLogDisplayGlyph log;
        for (const std::string &piece : c.Pieces)
            log.Put(piece.data(), int32_t(piece.size()));
        log.Flush();
        EXPECT_EQ(Rows(log), c.Rows);
        EXPECT_EQ(std::string(log.GetTextToAdd().GetCharPtr()), c.Pending);
    }
}

TEST(KVF_MessageLogDisplayGlyph, TheLinkedFormatterWritesIntoTheLogAndNeverOwnsIt) {
    EnsureFrameworkInitialized();
    auto *log = new KVF_MessageLogDisplayGlyph;
    {
        KV_TextStreamFormatter out = log->GetLinkedTextStreamFormatter();
        out << "Step " << 3 << " of " << 7 << "\n";
        out << "Reading";
        out << KV_Flush;
        // The formatter's copies go away here; the log must live on.
    }
    EXPECT_EQ(Rows(*log), std::vector<std::string>{"Step 3 of 7"});
    log->AddText(" done\n");
    EXPECT_EQ(Rows(*log), (std::vector<std::string>{"Step 3 of 7", "Reading done"}));
    delete log;
}

TEST(KVF_MessageLogDisplayGlyph, FollowsNewLinesOnlyWhileTheBottomIsInView) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *log = new KVF_MessageLogDisplayGlyph;
    root.AddChild(log);
    log->UpdateDesiredSize();
    EXPECT_EQ(log->GetDesiredSize().Natural, KVF_Point(0x20000000, 0x20000000));
    EXPECT_EQ(log->GetDesiredSize().Minimum, KVF_Point(0, 0));
    for (int i = 0; i < 3; ++i)
        log->AddLine("line");
    // Room for a few rows only.
    const KVF_Coordinate rowHeight = log->GetElementHeight() > 0 ? log->GetElementHeight() : 16;
    root.LayoutChild(log, KVF_Point(0, 0), KVF_Point(200, 4 * rowHeight + 2 * log->GetBorderThickness()));
    ASSERT_GT(log->GetPageSize(), 1);
    const long page = log->GetPageSize();
    for (int i = 0; i < 10; ++i)
        log->AddLine("more");
    EXPECT_EQ(log->GetTopVisibleIndex(), 13 - page);
    EXPECT_TRUE(log->IsScrolledSoThatBottomElementVisible());

    // A reader who scrolled up is not pulled down.
    log->ScrollToTop();
    log->AddText("one more\n");
    EXPECT_EQ(log->GetTopVisibleIndex(), 0);
    log->ScrollToBottom();
    log->AddText("and another\n");
    EXPECT_EQ(log->GetTopVisibleIndex(), 15 - page);
    EXPECT_EQ(log->GetNumVisibleElements(), 15);
}

} // namespace
