// The rule engine: the default rules, the choice of rule by mode, precedence, priority and order of
// addition, startup rules, copy on write of stylesheets, fixups, and the text the context writes.

#include "KVXTRTestSupport.h"
#include "KVXTR_Stylesheet.h"

#include <gtest/gtest.h>

using namespace kvxtr_test;

namespace {

const char Declaration[] = "<?xml version='1.0'?>\n\n";

TEST(KVXTR_Stylesheet, DefaultRulesWriteTheEncodedTextOfEveryTextNodeWithoutTags) {
    const KVXML_Tree tree =
        ReadDocument("<?xml version='1.0'?>\n<a x='1'>one <b>&lt;two&gt;</b><!-- gone --> "
                     "&amp; 'three' \"four\"<?pi data?>&#233;\t\x01</a>");
    EXPECT_EQ(Str(KVXTR_Stylesheet().Apply(tree)),
              std::string(Declaration) +
                  "one &#60;two&#62; &#38; &#39;three&#39; &#34;four&#34;&#233;\t&#1;");
}

struct ChoiceCase {
    const char *name;
    std::function<void(KVXTR_Stylesheet &)> build;
    const char *expected; // what the element "a" becomes
};

void PrintTo(const ChoiceCase &c, std::ostream *out) {
    *out << c.name;
}

class RuleChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(RuleChoice, TheFirstRuleOfTheTableActs) {
    KVXTR_Stylesheet stylesheet;
    GetParam().build(stylesheet);
    EXPECT_EQ(Str(stylesheet.Apply(ReadDocument("<a>text</a>"))),
              std::string(Declaration) + GetParam().expected);
}

const int32_t ModeA = KVXTR_CreateNewRuleMode();
const int32_t ModeB = KVXTR_CreateNewRuleMode();

// A rule for "a" that pushes a mode and processes the element's children again in it.
KVXTR_Rule *EntersMode(int32_t mode, double priority = 0) {
    return new FunctionRule(
        priority, KVXTR_RuleMode_All, [](KVXTR_RuleContext &c) { return c.IsElement("a"); },
        [mode](KVXTR_RuleContext &c) {
            c.CopyLiteralText("[");
            c.PushRuleMode(mode);
            c.ProcessChildren();
            c.PopRuleMode();
            c.CopyLiteralText("]");
        });
}

KVXTR_Rule *TextIn(int32_t mode, const char *text, double priority = 0) {
    return new FunctionRule(
        priority, mode,
        [](KVXTR_RuleContext &c) { return c.GetCurrentNode()->GetNodeType() == KVXML_NodeType_Text; },
        [text](KVXTR_RuleContext &c) { c.CopyLiteralText(text); });
}

INSTANTIATE_TEST_SUITE_P(
    KVXTR_Stylesheet, RuleChoice,
    testing::Values(ChoiceCase{"no rule: default element and text", [](KVXTR_Stylesheet &) {}, "text"},
                    ChoiceCase{"later of equals wins",
                               [](KVXTR_Stylesheet &s) {
                                   s.AddRule(Writes("a", "first"));
                                   s.AddRule(Writes("a", "second"));
                               },
                               "second"},
                    ChoiceCase{"higher priority wins though added first",
                               [](KVXTR_Stylesheet &s) {
                                   s.AddRule(Writes("a", "high", 2));
                                   s.AddRule(Writes("a", "low", 1));
                               },
                               "high"},
                    ChoiceCase{"import precedence beats priority",
                               [](KVXTR_Stylesheet &s) {
                                   s.SetImportPrecedence(1);
                                   s.AddRule(Writes("a", "imported", -5));
                                   s.SetImportPrecedence(0);
                                   s.AddRule(Writes("a", "local", 5));
                               },
                               "imported"},
                    ChoiceCase{"a rule of lower priority than the defaults never acts",
                               [](KVXTR_Stylesheet &s) { s.AddRule(Writes("a", "never", -2000000)); },
                               "text"},
                    ChoiceCase{"a mode rule acts only while its mode is on top",
                               [](KVXTR_Stylesheet &s) {
                                   s.AddRule(EntersMode(ModeA));
                                   s.AddRule(TextIn(ModeA, "A", -10));
                                   s.AddRule(TextIn(ModeB, "B", 10));
                                   s.AddRule(TextIn(KVXTR_RuleMode_All, "any", 100));
                               },
                               "[A]"},
                    ChoiceCase{"outside its mode the mode rule is passed over",
                               [](KVXTR_Stylesheet &s) {
                                   s.AddRule(EntersMode(ModeB));
                                   s.AddRule(TextIn(ModeA, "A", 10));
                               },
                               "[text]"}));

TEST(KVXTR_Stylesheet, AStartupRuleRunsOnceAtTheRootWithoutBeingAsked) {
    int asked = 0;
    KVXTR_Stylesheet stylesheet;
    stylesheet.AddRule(new FunctionRule(
        0, KVXTR_RuleMode_Startup,
        [&asked](KVXTR_RuleContext &) {
            ++asked;
            return false;
        },
        [](KVXTR_RuleContext &c) {
            EXPECT_EQ(c.GetCurrentNode()->GetNodeType(), KVXML_NodeType_Root);
            c.CopyLiteralText("<start/>");
        }));
    EXPECT_EQ(Str(stylesheet.Apply(ReadDocument("<a>x<b>y</b></a>"))),
              std::string("<start/>") + Declaration + "xy");
    EXPECT_EQ(asked, 0);
}

TEST(KVXTR_Stylesheet, RuleModesAreHandedOutAboveAThousand) {
    const int32_t first = KVXTR_CreateNewRuleMode();
    EXPECT_GT(first, 1000);
    EXPECT_EQ(KVXTR_CreateNewRuleMode(), first + 1);
}

TEST(KVXTR_Stylesheet, ACopyThatGainsARuleLeavesTheOriginalAloneAndContinuesItsNumbering) {
    KVXTR_Stylesheet original;
    original.AddRule(Writes("a", "original"));
    KVXTR_Stylesheet copy = original;
    KVXTR_Rule *added = Writes("a", "copy");
    copy.AddRule(added);
    const KVXML_Tree tree = ReadDocument("<a/>");
    EXPECT_EQ(Str(original.Apply(tree)), std::string(Declaration) + "original");
    EXPECT_EQ(Str(copy.Apply(tree)), std::string(Declaration) + "copy");
    // Three default rules, the original's rule, then the copy's.
    EXPECT_EQ(added->GetSequenceNumber(), 4);
    copy = original;
    EXPECT_EQ(Str(copy.Apply(tree)), std::string(Declaration) + "original");
    copy = copy;
    EXPECT_EQ(Str(copy.Apply(tree)), std::string(Declaration) + "original");
}

TEST(KVXTR_Stylesheet, ImportPrecedenceIsStampedOnRulesAddedAfterwardsOnly) {
    KVXTR_Stylesheet stylesheet;
    KVXTR_Rule *before = Writes("a", "before");
    stylesheet.AddRule(before);
    stylesheet.SetImportPrecedence(3);
    KVXTR_Rule *after = Writes("a", "after");
    stylesheet.AddRule(after);
    EXPECT_EQ(before->GetImportPrecedence(), 0);
    EXPECT_EQ(after->GetImportPrecedence(), 3);
}

TEST(KVXTR_Rule, TableOrderPutsModesFirstThenPrecedencePriorityAndSequence) {
    struct R {
        double precedence, priority;
        int32_t sequence, mode;
    };
    auto make = [](const R &r) {
        auto *rule = new FunctionRule(r.priority, r.mode, {}, {});
        rule->SetImportPrecedence(r.precedence);
        rule->SetSequenceNumber(r.sequence);
        return std::unique_ptr<KVXTR_Rule>(rule);
    };
    struct Case {
        R a, b;
        bool less;
    } const cases[] = {
        {{9, 9, 9, 0}, {0, 0, 0, 1001}, true},    // a mode-0 rule is below any moded rule
        {{0, 0, 0, 1001}, {9, 9, 9, 0}, false},   //
        {{0, 0, 0, 1001}, {1, 0, 0, 1002}, true}, // both moded: precedence decides
        {{1, 0, 5, 0}, {1, 2, 0, 0}, true},       // then priority
        {{1, 2, 3, 0}, {1, 2, 4, 0}, true},       // then sequence
        {{1, 2, 4, 0}, {1, 2, 4, 0}, false},      // equal
    };
    for (const Case &c : cases) {
        const auto a = make(c.a), b = make(c.b);
        EXPECT_EQ(*a < *b, c.less) << c.a.precedence << " " << c.a.priority << " " << c.a.sequence << " "
                                   << c.a.mode;
    }
    EXPECT_TRUE(*make({1, 2, 3, 4}) == *make({1, 2, 3, 4}));
    EXPECT_FALSE(*make({1, 2, 3, 4}) == *make({1, 2, 3, 5}));
}

// A fixup that writes a fixed text.
class TextFixup : public KVXTR_RuleContext_Fixup {
public:
    explicit TextFixup(const char *text) : Text(text) {}
    void WriteFixupReplacementText(KV_StringStream &output, KVXTR_RuleContext &) const override {
        output.Append(Text);
    }

private:
    const char *Text;
};

TEST(KVXTR_Stylesheet, FixupsAreWrittenInAtTheirPositionsInOrderOfInsertion) {
    KVXTR_Stylesheet stylesheet;
    stylesheet.AddRule(new FunctionRule(
        0, KVXTR_RuleMode_All,
        [](KVXTR_RuleContext &c) { return c.GetCurrentNode()->GetNodeType() == KVXML_NodeType_Root; },
        [](KVXTR_RuleContext &c) {
            c.InsertFixup(new TextFixup("<0>"));
            c.CopyLiteralText("ab");
            c.InsertFixup(new TextFixup("<2>"));
            c.InsertFixup(new TextFixup("<2'>"));
            c.CopyLiteralText("cd");
            c.InsertFixup(new TextFixup("<end>"));
        }));
    EXPECT_EQ(Str(stylesheet.Apply(ReadDocument("<a/>"))), "<0>ab<2><2'>cd<end>");
}

TEST(KVXTR_RuleContext, CopyAttributeWritesNothingForAnAbsentAttributeAndEncodesValues) {
    KVXTR_Stylesheet stylesheet;
    stylesheet.AddRule(new FunctionRule(
        0, KVXTR_RuleMode_All, [](KVXTR_RuleContext &c) { return c.IsElement("a"); },
        [](KVXTR_RuleContext &c) {
            for (const char *name : {"absent", "empty", "value"})
                c.CopyAttribute(name);
        }));
    EXPECT_EQ(Str(stylesheet.Apply(ReadDocument("<a empty='' value='x&apos;&lt;&#9;&#10;y'/>"))),
              std::string(Declaration) + " empty='' value='x&#39;&#60;&#9;&#10;y'");
}

TEST(KVXTR_RuleContext, CopyStringValueNormalizesWhitespaceByMode) {
    KVXTR_Stylesheet stylesheet;
    stylesheet.AddRule(new FunctionRule(
        0, KVXTR_RuleMode_All, [](KVXTR_RuleContext &c) { return c.IsElement("a"); },
        [](KVXTR_RuleContext &c) {
            for (KVXML_WhitespaceModeType mode :
                 {KVXML_WhitespaceMode_Preserve, KVXML_WhitespaceMode_Collapse,
                  KVXML_WhitespaceMode_CollapseAndTrim}) {
                c.CopyLiteralText("|");
                c.CopyStringValue(mode);
            }
        }));
    EXPECT_EQ(Str(stylesheet.Apply(ReadDocument("<a>  x <b>\n y</b>\t</a>"))),
              std::string(Declaration) + "|  x \n y\t| x y |x y");
}

TEST(KVXTR_RuleContext, QueriesAndUniqueNames) {
    KVXTR_Stylesheet stylesheet;
    stylesheet.AddRule(new FunctionRule(
        0, KVXTR_RuleMode_All, [](KVXTR_RuleContext &c) { return c.IsElement("c"); },
        [](KVXTR_RuleContext &c) {
            EXPECT_TRUE(c.IsParentElement("b"));
            EXPECT_FALSE(c.IsParentElement("a"));
            EXPECT_TRUE(c.IsContainingElement("a"));
            EXPECT_FALSE(c.IsContainingElement("c"));
            EXPECT_EQ(c.GetNumChildren(), 4); // two elements, a text and a comment; not the attribute
            EXPECT_EQ(c.GetNumElementChildren("d"), 2);
            c.CopyLiteralText(c.GetUniqueName());
            c.CopyLiteralText(c.GetUniqueName());
        }));
    EXPECT_EQ(Str(stylesheet.Apply(ReadDocument("<a><b><c x='1'><d/>t<!--c--><d/></c></b></a>"))),
              std::string(Declaration) + "kvxtr1kvxtr2");
}

struct Info : KVXTR_RuleContextAdditionalInfo {
    explicit Info(int v) : Value(v) {}
    int Value;
};
struct DerivedInfo : Info {
    using Info::Info;
};
struct OtherInfo : KVXTR_RuleContextAdditionalInfo {};

TEST(KVXTR_RuleContext, AdditionalInfoIsFoundFromTheTopByTypeOrBase) {
    KVXTR_Stylesheet stylesheet;
    stylesheet.AddRule(new FunctionRule(
        0, KVXTR_RuleMode_All, [](KVXTR_RuleContext &c) { return c.IsElement("a"); },
        [](KVXTR_RuleContext &c) {
            EXPECT_EQ(KVXTR_AdditionalInfo<Info>::GetCurrentIfExists(c), nullptr);
            c.PushAdditionalInfo(new Info(1));
            c.PushAdditionalInfo(new DerivedInfo(2));
            c.PushAdditionalInfo(new OtherInfo);
            EXPECT_EQ(KVXTR_AdditionalInfo<Info>::GetCurrent(c)->Value, 2);
            c.PopAdditionalInfo();
            c.PopAdditionalInfo();
            EXPECT_EQ(KVXTR_AdditionalInfo<Info>::GetCurrent(c)->Value, 1);
            EXPECT_EQ(KVXTR_AdditionalInfo<DerivedInfo>::GetCurrentIfExists(c), nullptr);
            // Left pushed: the context deletes it.
        }));
    stylesheet.Apply(ReadDocument("<a/>"));
}

TEST(KVXTR_Stylesheet, DocumentsNestedAsDeepAsTheReaderAllowsAreTransformed) {
    std::string text;
    const int depth = KVXML_MaximumElementNesting;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    text += "x";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    EXPECT_EQ(Str(KVXTR_Stylesheet().Apply(ReadDocument(text))), std::string(Declaration) + "x");
}

} // namespace
