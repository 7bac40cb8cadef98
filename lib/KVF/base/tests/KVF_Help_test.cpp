/*
 * Checks how help topics are written as text, read back and gathered in a message. In the text
 * form, semicolons separate topics and a comma sets off the priority. Gathered turns a message
 * into plain values that can be compared; the last test sends one through a small glyph tree.
 */
#include "KVF_Help.h"

#include "KVFTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Topic {
    std::string Name;
    int32_t Priority;
    bool operator==(const Topic &o) const { return Name == o.Name && Priority == o.Priority; }
};

// Keeps the order in which the message hands out its topics, so the comparisons below check order
// too.
std::vector<Topic> Gathered(const KVF_HelpMessage &m) {
    std::vector<Topic> topics;
    for (auto it = m.GetTopics(); it.IsValid(); it.Increment())
        topics.push_back({Str(it.Value().Topic), it.Value().Priority});
    return topics;
}

// A priority of 0 is left out of the text, and reading the text back gives 0 again.
TEST(KVF_Help, AppendWritesTheTextForm) {
    KV_String topics;
    KVF_Help_AppendTopic(topics, "a", 0);
    KVF_Help_AppendTopic(topics, "b", 5);
    KVF_Help_AppendTopic(topics, "c", -2);
    EXPECT_EQ(Str(topics), "a;b,5;c,-2");
}

TEST(KVF_Help, TheTextIsReadOnTheFirstTryOnly) {
    struct Case {
        const char *text;
        std::vector<Topic> expected;
    };
    const Case cases[] = {
        {"", {}},
        {"a;b,5;c,-2", {{"a", 0}, {"b", 5}, {"c", -2}}},
        // Unreadable fields are skipped; the last readable one counts.
        {"x,abc,7;y", {{"x", 7}, {"y", 0}}},
        {"x,3,9", {{"x", 9}}},
        {"x,3,zz", {{"x", 3}}},
        {";a", {{"", 0}, {"a", 0}}},
    };
    for (const Case &c : cases) {
        KVF_KeyHelpMessage m;
        // With true as the last argument the text is left unread; the same message then gets its
        // topics from the call with false.
        KVF_Help_HandleHelpMessage(c.text, m, true);
        EXPECT_TRUE(Gathered(m).empty()) << c.text;
        KVF_Help_HandleHelpMessage(c.text, m, false);
        EXPECT_EQ(Gathered(m), c.expected) << c.text;
    }
}

TEST(KVF_Help, LaterTopicsOrderAfterEarlierOnesOfEqualPriority) {
    const KVF_Help_TopicType first("a", 1);
    const KVF_Help_TopicType second("b", 1);
    const KVF_Help_TopicType high("c", 2);
    EXPECT_LT(first, second);
    EXPECT_LT(second, high);
    // The reverse comparison shows that equal priorities still give a strict order.
    EXPECT_FALSE(second < first);
}

TEST(KVF_Help, AGlyphsTopicsReachAHelpMessageOnItsRoute) {
    std::vector<HandlerCall> log;
    LoggingGlyph root("root", &log);
    auto *child = new LoggingGlyph("child", &log);
    root.AddChild(child);
    root.SetRect(0, 0, 10, 10);
    child->SetRect(0, 0, 10, 10);
    root.AddHelpTopic("Root_id", 0);
    child->AddHelpTopic("Child_id", 4);
    child->AddHelpTopics("More_id,2;Other_id");
    EXPECT_EQ(Str(child->GetHelpTopics()), "Child_id,4;More_id,2;Other_id");
    KVF_KeyHelpMessage m;
    // The root's topic comes first, then the child's in the order they were added.
    root.Dispatch(m);
    EXPECT_EQ(Gathered(m),
              (std::vector<Topic>{{"Root_id", 0}, {"Child_id", 4}, {"More_id", 2}, {"Other_id", 0}}));
}

} // namespace
