/*
 * Checks the content models, element declarations and attribute value checks of a DTD. Models are
 * built in postfix order, operands before their operator, and Feed walks one as a state machine
 * over a list of child names. The DTD tests go through validators and compare exact messages.
 * Those messages and the error location come from static functions, so each is read right after
 * the check that failed.
 */
#include "KVXML_DocumentTypeDefinition.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Splits at white space, so "" gives an empty list; the tables use that for an element without
// children.
std::vector<KV_String> Split(const char *children) {
    std::vector<KV_String> result;
    std::istringstream in(children);
    std::string word;
    while (in >> word)
        result.push_back(KV_String(word.c_str()));
    return result;
}

// Feeds the children to the model and answers "ok", or "at N" for the first refused child, or
// "end" when the content may not end after them.
std::string Feed(const KVXML_ElementContentModel &model, const char *children) {
    // The position lives in this variable, not in the model, which is const here; AdvanceState
    // moves it on through the reference.
    int32_t state = model.GetInitialState();
    int32_t index = 0;
    for (const KV_String &child : Split(children)) {
        if (!model.AdvanceState(child, state))
            return "at " + std::to_string(index);
        ++index;
    }
    // Accepting all the children is not enough. With (a,b)* and the single child "a", "a" is
    // accepted but "b" is still due, so the answer is "end".
    return model.IsFinalState(state) ? "ok" : "end";
}

KVXML_ElementContentModel SequenceStar() { // (a, b)*
    KVXML_ElementContentModel m;
    m.PushElement("a");
    m.PushElement("b");
    // The argument is the number of operands already pushed that the operator joins, here a and b.
    // The star then applies to the joined pair, and FinishDefinition comes last, before the model
    // is used.
    m.ApplySequenceOperator(2);
    m.ApplyZeroOrMoreOperator();
    m.FinishDefinition();
    return m;
}
KVXML_ElementContentModel ChoicePlus() { // (a | b)+
    KVXML_ElementContentModel m;
    m.PushElement("a");
    m.PushElement("b");
    m.ApplyOrOperator(2);
    m.ApplyOneOrMoreOperator();
    m.FinishDefinition();
    return m;
}
// With one "a" the optional part takes it and the required "a" is then missing, so the result is
// "end", although the expression as written would match. Two are accepted.
KVXML_ElementContentModel OptionalThenA() { // (a?, a)
    KVXML_ElementContentModel m;
    m.PushElement("a");
    m.ApplyZeroOrOneOperator();
    m.PushElement("a");
    m.ApplySequenceOperator(2);
    m.FinishDefinition();
    return m;
}
KVXML_ElementContentModel StarStar() { // (a*)*: a branch cycle that consumes nothing
    KVXML_ElementContentModel m;
    m.PushElement("a");
    m.ApplyZeroOrMoreOperator();
    m.ApplyZeroOrMoreOperator();
    m.FinishDefinition();
    return m;
}
KVXML_ElementContentModel Mixed3() { // (a, (b | c)*, d?)
    KVXML_ElementContentModel m;
    m.PushElement("a");
    m.PushElement("b");
    m.PushElement("c");
    // Joins only b and c; the a pushed earlier stays below them as an operand for the sequence.
    m.ApplyOrOperator(2);
    m.ApplyZeroOrMoreOperator();
    m.PushElement("d");
    m.ApplyZeroOrOneOperator();
    // Three operands remain by now: a, the repeated choice, and the optional d.
    m.ApplySequenceOperator(3);
    m.FinishDefinition();
    return m;
}

TEST(KVXML_ContentModel, TableOfChildSequences) {
    const struct {
        // A label for the failure message only; the model under test comes from make, which builds
        // a fresh one for each row.
        const char *model;
        KVXML_ElementContentModel (*make)();
        const char *children;
        const char *expected;
    } cases[] = {
        {"(a,b)*", SequenceStar, "", "ok"},
        {"(a,b)*", SequenceStar, "a b", "ok"},
        {"(a,b)*", SequenceStar, "a b a b", "ok"},
        {"(a,b)*", SequenceStar, "a", "end"},
        {"(a,b)*", SequenceStar, "b", "at 0"},
        {"(a|b)+", ChoicePlus, "a", "ok"},
        {"(a|b)+", ChoicePlus, "b a b", "ok"},
        {"(a|b)+", ChoicePlus, "", "end"},
        {"(a|b)+", ChoicePlus, "c", "at 0"},
        {"(a?,a)", OptionalThenA, "a", "end"}, // no backtracking
        {"(a?,a)", OptionalThenA, "a a", "ok"},
        {"(a*)*", StarStar, "", "ok"},
        {"(a*)*", StarStar, "a a a", "ok"},
        {"(a*)*", StarStar, "b", "at 0"}, // must end, not search forever
        {"(a,(b|c)*,d?)", Mixed3, "a", "ok"},
        {"(a,(b|c)*,d?)", Mixed3, "a c b c d", "ok"},
        {"(a,(b|c)*,d?)", Mixed3, "a d b", "at 2"},
        {"(a,(b|c)*,d?)", Mixed3, "b", "at 0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Feed(c.make(), c.children), c.expected) << c.model << " with '" << c.children << "'";
}

TEST(KVXML_DTD, ElementContentMessagesAndWhitespace) {
    KVXML_DocumentTypeDefinition dtd;
    EXPECT_FALSE(dtd.IsValidatingDTD());
    EXPECT_EQ(dtd.GetElementDeclaration("anything")->GetName(), KV_String("NonvalidatedElement"));
    const KVXML_DTDElementDeclaration *list = dtd.DeclareElementContentElement("list", SequenceStar());
    EXPECT_TRUE(dtd.IsValidatingDTD());
    // The validator keeps its position between calls, so the order of the checks below matters.
    auto v = list->GetContentValidator();
    EXPECT_TRUE(v.ValidatePCData(" \t\r\n"));
    EXPECT_FALSE(v.ValidatePCData("  x"));
    // The location is a zero-based offset into the text: in "  x" two blanks come before the
    // refused character.
    EXPECT_EQ(KVXML_DTDElementDeclaration::ContentValidator::GetLastErrorLocation(), 2);
    EXPECT_FALSE(v.ValidateElement("b"));
    EXPECT_EQ(KVXML_DTDElementDeclaration::ContentValidator::GetLastErrorDescription(),
              KV_String("The XML element \"b\" cannot appear at this location."));
    // Also shows that the refused "b" did not move the position, since "a" is still what the model
    // expects.
    EXPECT_TRUE(v.ValidateElement("a"));
    // After "a" the sequence (a, b)* still needs a "b", so the content may not end.
    EXPECT_FALSE(v.ValidateEndOfContent());
    EXPECT_EQ(KVXML_DTDElementDeclaration::ContentValidator::GetLastErrorDescription(),
              KV_String("Additional XML elements expected before the close of element \"list\"."));
    const KVXML_DTDElementDeclaration *e = dtd.DeclareEmptyElement("e");
    auto ev = e->GetContentValidator();
    EXPECT_FALSE(ev.ValidatePCData("x"));
    EXPECT_EQ(KVXML_DTDElementDeclaration::ContentValidator::GetLastErrorDescription(),
              KV_String("The XML element \"e\" cannot contain any content."));
    // The list names the child elements allowed between the text, hence "i" passes and "j" is
    // refused.
    const KVXML_DTDElementDeclaration *m = dtd.DeclareMixedElement("m", {"i"});
    auto mv = m->GetContentValidator();
    EXPECT_TRUE(mv.ValidateElement("i"));
    EXPECT_FALSE(mv.ValidateElement("j"));
    EXPECT_EQ(KVXML_DTDElementDeclaration::ContentValidator::GetLastErrorDescription(),
              KV_String("The XML element \"j\" cannot appear in the content of the XML element \"m\"."));
}

TEST(KVXML_DTD, FirstDeclarationWinsAndCopiesAreIndependent) {
    KVXML_DocumentTypeDefinition dtd;
    dtd.DeclareEmptyElement("x");
    dtd.DeclareAnyElement("x");
    // Refusing text proves that the empty declaration stayed in force; the later one that allows
    // any content would have accepted it.
    EXPECT_FALSE(dtd.GetElementDeclaration("x")->GetContentValidator().ValidatePCData("t"));
    dtd.DeclareInternalGeneralParsedEntity("e", "first");
    dtd.DeclareInternalGeneralParsedEntity("e", "second");
    EXPECT_EQ(dtd.GetGeneralParsedEntity("e")->GetReplacementText(), KV_String("first"));
    // No type is set on a1, so the final check shows both that the first attribute declaration
    // wins and that a new one starts as a string type.
    KVXML_DTDAttributeDeclaration a1("a"), a2("a");
    a2.SetAttType_Tokenized_NMTOKEN();
    dtd.GetElementDeclaration("x")->DeclareAttribute(a1);
    dtd.GetElementDeclaration("x")->DeclareAttribute(a2);
    EXPECT_EQ(dtd.GetElementDeclaration("x")->GetAttributeDeclaration("a")->GetAttType(),
              KVXML_DTDAttributeDeclaration::AttType_String);
    KVXML_DocumentTypeDefinition copy = dtd;
    // Changing the copy must leave the original alone: "y" is found in the copy and is null in the
    // original.
    copy.DeclareEmptyElement("y");
    EXPECT_NE(copy.GetElementDeclaration("y"), nullptr);
    // The cast makes the lookup go through const access to the original.
    EXPECT_EQ(static_cast<const KVXML_DocumentTypeDefinition &>(dtd).GetElementDeclaration("y"), nullptr);
}

TEST(KVXML_DTD, AttributeValueChecks) {
    using A = KVXML_DTDAttributeDeclaration;
    const struct {
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer.
        void (*setType)(A &);
        const char *value;
        bool ok;
        const char *normalized;
        const char *messageStart;
    } cases[] = {
        {[](A &a) { a.SetAttType_String(); }, "  a  b ", true, "  a  b ", ""},
        {[](A &a) { a.SetAttType_Tokenized_NMTOKENS(); }, "  a   b ", true, "a b", ""},
        {[](A &a) { a.SetAttType_Tokenized_ID(); }, "1abc", false, "1abc",
         "The value of attribute \"v\" must be an XML Name."},
        {[](A &a) { a.SetAttType_Tokenized_IDREFS(); }, "ab 1c", false, "ab 1c",
         "The value of attribute \"v\" must be a sequence of one or more XML Names"},
        {[](A &a) { a.SetAttType_Tokenized_NMTOKEN(); }, "a b", false, "a b",
         "The value of attribute \"v\" must be an XML Nmtoken."},
        {[](A &a) { a.SetAttType_Tokenized_NMTOKEN(); }, "1.5-x", true, "1.5-x", ""},
        {[](A &a) {
             // The message lists the permitted values quoted and in the order given here.
             a.SetAttType_Enumerated_Enumeration({"red", "green"});
         },
         "blue", false, "blue",
         "Invalid XML attribute value.  The value of \"v\" must be one of the following: \"red\", "
         "\"green\"."},
        {[](A &a) {
             // The blanks around the value are removed before the comparison, so " red " matches
             // and comes back as "red".
             a.SetAttType_Enumerated_Enumeration({"red", "green"});
         },
         " red ", true, "red", ""},
    };
    for (const auto &c : cases) {
        // A new declaration for each row, so a type set by one row cannot affect the next.
        A a("v");
        c.setType(a);
        // A copy, because CheckValue rewrites its argument: for NMTOKENS "  a   b " becomes "a b",
        // while the string type keeps its blanks.
        KV_String value = c.value;
        EXPECT_EQ(a.CheckValue(value), c.ok) << c.value;
        EXPECT_EQ(value, KV_String(c.normalized)) << c.value;
        if (!c.ok) {
            // Compares only the beginning, because the table gives just the start of some
            // messages.
            EXPECT_TRUE(A::GetLastErrorDescription().BeginsWith(c.messageStart)) << c.value;
        }
    }
    A fixed("f");
    fixed.SetAttType_Tokenized_NMTOKEN();
    fixed.SetAttDefaultConstraint_Fixed("one");
    // A valid NMTOKEN, so the refusal can come only from the fixed value "one" and not from the
    // type check.
    KV_String v = "two";
    EXPECT_FALSE(fixed.CheckValue(v));
    EXPECT_EQ(
        A::GetLastErrorDescription(),
        KV_String(
            "The XML attribute \"f\" is declared as #FIXED, and must always have the value of \"one\"."));
}

} // namespace
