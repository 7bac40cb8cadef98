/*
 * Pins down how the XML tree library reads, queries, changes and writes documents, by comparing
 * short literal documents with exact expected strings. Most tests parse a text into a tree, act on
 * it, and flatten the result to a plain string through the small helpers at the top, so one
 * comparison covers both content and order. The cases share no mutable state and can run in any
 * order. Expected strings are byte-exact, so a change in quoting, reference style or node order in
 * the library shows up here.
 */
#include "KVXML_Reader.h"
#include "KVXML_Tree.h"
#include "KV_StringStream.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes the length along with the pointer, so the copy does not depend on a terminating zero.
std::string Std(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

KVXML_Tree Read(const char *text) {
    KVXML_Reader reader{KV_String(text), KV_String()};
    return reader.Read();
}

KV_String Written(const KVXML_Tree &tree) {
    KV_StringStream s;
    KVXML_XMLTreeUtil_Write(tree, s);
    return s;
}

// Keeps the sequence's own order, so a comparison checks the order as well as the members; an
// empty sequence gives "".
std::string Names(const KVXML_ReadOnlyNodeSequence &nodes) {
    std::string result;
    for (int32_t i = 0; i < nodes.GetNumNodes(); ++i)
        result += (i ? " " : "") + Std(nodes[i]->GetExpandedName());
    return result;
}

// b stands between two siblings that have descendants of their own, and a21 lies three levels
// below r, so the axes give different answers from either node.
const char *const Doc = "<r><a><a1/><a2><a21/></a2></a><b><b1/></b><c><c1/></c></r>";

// Returns the first match in document order, or null. The node belongs to the tree, so the tree
// must outlive the pointer.
const KVXML_Node *Find(const KVXML_Tree &tree, const char *name) {
    const auto all = tree.GetRootNode()->GetDescendantNodes(KVXML_NodeType_Element, name);
    return all.GetNumNodes() ? all[0] : nullptr;
}

TEST(KVXML_Tree, AxesInDocumentOrder) {
    const KVXML_Tree tree = Read(Doc);
    const KVXML_Node *b = Find(tree, "b");
    const struct {
        uint32_t axes;
        const char *expected;
    } cases[] = {
        {KVXML_NodeTypeMask_All, "r a a1 a2 a21 b b1 c c1"},
        {KVXML_Axis_Self, "b"},
        {KVXML_Axis_Children, "b1"},
        {KVXML_Axis_PreceedingSiblings, "a"},
        {KVXML_Axis_PreceedingSiblings | KVXML_Axis_PreceedingSiblingDescendants, "a a1 a2 a21"},
        {KVXML_Axis_FollowingSiblings | KVXML_Axis_FollowingSiblingDescendants, "c c1"},
        {KVXML_Axis_Parent, "r"},
        {KVXML_Axis_OtherAncestors | KVXML_Axis_OtherPreceeding, ""}, // b has only one ancestor element
    };
    // The axis mask is printed on failure, as it is what tells the rows apart. In the last row a
    // and its subtree do not count as other preceding nodes of b: they belong to the preceding
    // sibling axes.
    for (const auto &c : cases)
        EXPECT_EQ(Names(b->GetNodeSubset(c.axes, KVXML_NodeType_Element, "*")), c.expected) << c.axes;
    const KVXML_Node *a21 = Find(tree, "a21");
    // Ancestors come outermost first, not nearest first.
    EXPECT_EQ(Names(a21->GetAncestorNodes(KVXML_NodeType_Element, "*")), "r a a2");
    EXPECT_EQ(Names(a21->GetNodeSubset(KVXML_Axis_OtherFollowing, KVXML_NodeType_Element, "*")), "b b1 c c1");
    // Only a1 qualifies: r, a and a2 also begin before a21, but they are its ancestors.
    EXPECT_EQ(Names(a21->GetNodeSubset(KVXML_Axis_OtherPreceeding, KVXML_NodeType_Element, "*")), "a1");
    EXPECT_EQ(Names(a21->GetAncestorNodes(KVXML_NodeType_Element, "x*")), "");
    EXPECT_EQ(Names(tree.GetRootNode()->GetDescendantNodes(KVXML_NodeType_Element, "a*")), "a a1 a2 a21");
}

TEST(KVXML_Tree, AttributesAndTypedValues) {
    KVXML_Tree tree =
        Read("<e a='Yes' b='no' c='maybe' d='' n='12' x='abc' f='2.5'>text<i>inner</i>more</e>");
    const KVXML_Node *e = tree.GetRootNode()->GetDocumentElementNode();
    ASSERT_NE(e, nullptr);
    // The defaults for a and b are the opposite of what their texts say, so a pass proves that the
    // text was read. The texts of c and d are no recognised switch values and yield the default.
    EXPECT_TRUE(e->GetBooleanAttributeValue("a", false));
    EXPECT_FALSE(e->GetBooleanAttributeValue("b", true));
    EXPECT_TRUE(e->GetBooleanAttributeValue("c", true));
    EXPECT_TRUE(e->GetBooleanAttributeValue("d", true));
    EXPECT_EQ(e->GetIntegerAttributeValue("n", 7), 12);
    EXPECT_EQ(e->GetIntegerAttributeValue("x", 7), 7);
    EXPECT_EQ(e->GetFloatAttributeValue("f", 0), 2.5);
    EXPECT_EQ(e->GetAttributeValue("missing", "d"), KV_String("d"));
    // The contained text joins only the element's own text nodes, "text" and "more"; the string
    // value also takes in the text of the nested i.
    EXPECT_EQ(e->GetContainedTextValue(), KV_String("textmore"));
    EXPECT_EQ(e->GetStringValue(), KV_String("textinnermore"));
    KVXML_Node *m = tree.AccessRootNode_Begin()->GetChildElement("e");
    m->SetAttributeValue("new", "1");
    tree.AccessRootNode_End();
    // Attributes are child nodes too, and the one just set comes ahead of a, which the document
    // listed first.
    EXPECT_EQ(m->GetFirstChildNode()->GetExpandedName(), KV_String("new"));
}

TEST(KVXML_Tree, CopyOnWriteAndElementIds) {
    KVXML_Tree first = Read("<r><x id='one'/><y id='two'/></r>");
    KVXML_Tree second = first;
    second.AddElementNode(second.AccessRootNode_Begin(), "extra", KV_String());
    // The count is taken at the root node, whose only element child in the first tree is r;
    // "extra" is added beside r, not inside it.
    EXPECT_EQ(first.GetRootNode()->GetChildNodes(KVXML_NodeType_Element, "*").GetNumNodes(), 1);
    EXPECT_EQ(second.GetRootNode()->GetChildNodes(KVXML_NodeType_Element, "*").GetNumNodes(), 2);
    // With no DTD to declare types, an attribute called id serves as the element's ID.
    ASSERT_NE(first.GetElementById("two"), nullptr);
    EXPECT_EQ(first.GetElementById("two")->GetExpandedName(), KV_String("y"));
    // With a validating DTD only attributes declared of type ID count.
    KVXML_Tree declared =
        Read("<!DOCTYPE r [<!ELEMENT r ANY><!ELEMENT x EMPTY><!ATTLIST x id CDATA #IMPLIED key ID "
             "#IMPLIED>]><r><x id='one' key='k'/></r>");
    EXPECT_EQ(declared.GetElementById("one"), nullptr);
    EXPECT_NE(declared.GetElementById("k"), nullptr);
}

TEST(KVXML_Tree, NamespaceProxies) {
    KVXML_Tree tree;
    KVXML_Node *root = tree.AccessRootNode_Begin();
    KVXML_Node *e = tree.AddElementNode(root, "e", KV_String());
    KVXML_Node *a = tree.AddAttributeNode(e, "u:a", "v");
    EXPECT_EQ(a->GetExpandedProxyName(), KV_String("u:a"));
    tree.AddNamespaceNode(e, "p", "u");
    // The same node now gives another name: the prefix follows the namespace nodes in scope and is
    // not fixed when the attribute is made. e has no namespace, so its name stays bare.
    EXPECT_EQ(a->GetExpandedProxyName(), KV_String("p:a"));
    EXPECT_EQ(e->GetExpandedProxyName(), KV_String("e"));
}

TEST(KVXML_TreeText, EncodingAndWhitespace) {
    // The two tab rows differ only in flag 0x100, which turns the tab into a reference. Some
    // literals are split because a hex escape swallows any hex digits after it: "\xDF" followed
    // directly by "e" would be read as one escape.
    const struct {
        const char *text;
        uint32_t flags;
        const char *expected;
    } cases[] = {
        {"a<b & c", 0x61f, "a&#60;b &#38; c"},
        {"\t", 0x61f, "\t"},
        {"\t", 0x71f, "&#9;"},
        {"\xE9", 0x400, "&#233;"},
        // Each byte of Windows-1252 as the Unicode code point of its character.
        {"Zo\xEB Stra\xDF"
         "e \x80 \x84S\xFC"
         "d\x93 \x96 1",
         0x400, "Zo&#235; Stra&#223;e &#8364; &#8222;S&#252;d&#8220; &#8211; 1"},
        {"\x81\x9F", 0x400, "&#129;&#376;"},
        {"[x]", 0x60, "&#91;x&#93;"},
        {"'\"", 0x607, "'\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Std(KVXML_EncodeSpecialCharacters(c.text, c.flags)), c.expected) << c.text;
    // XML forbids "--" inside a comment, so every second hyphen of a run becomes a reference.
    EXPECT_EQ(Std(KVXML_EncodeCommentText("a--b")), "a-&#45;b");
    EXPECT_EQ(Std(KVXML_EncodeCommentText("----")), "-&#45;-&#45;");
    EXPECT_EQ(Std(KVXML_MakeSpacesNonbreaking("a b")), "a&nbsp;b");
    const KV_String messy("  a \t\n b  ");
    EXPECT_EQ(Std(KVXML_NormalizeWhitespace(messy, KVXML_WhitespaceMode_Collapse)), " a b ");
    EXPECT_EQ(Std(KVXML_NormalizeWhitespace(messy, KVXML_WhitespaceMode_CollapseAndTrim)), "a b");
    EXPECT_EQ(Std(KVXML_NormalizeWhitespace(messy, KVXML_WhitespaceMode_Preserve)), Std(messy));
    // Blanks alone collapse to two spaces, not to the single one that a run beside a word gives.
    EXPECT_EQ(Std(KVXML_NormalizeWhitespace("   ", KVXML_WhitespaceMode_Collapse)), "  ");
    EXPECT_EQ(Std(KVXML_NormalizeWhitespace("   ", KVXML_WhitespaceMode_CollapseAndTrim)), "");
}

TEST(KVXML_Writer, WritesBackCompactXml) {
    EXPECT_EQ(Std(Written(Read("<r a='x'/>"))), "<r a='x'/>");
    // A literal line feed in an attribute would be read back as a space, so it has to stay a
    // reference; &lt; comes back in numeric form.
    EXPECT_EQ(Std(Written(Read("<!--c--><r v='a&#10;b'>1 &lt; 2<e/></r><!--d-->"))),
              "<!--c--><r v='a&#10;b'>1 &#60; 2<e/></r><!--d-->");
    // What the writer writes reads back to the same text.
    const KV_String once = Written(Read("<r x=\"it's\">\xE9<a><b>t</b></a><?pi data?></r>"));
    // Compares the second writing with the first, not with the source, whose double quotes the
    // writer does not keep.
    EXPECT_EQ(Std(Written(Read(once.GetCharPtr()))), Std(once));
}

// The tests' spelling of a text in an attribute (tests/support) is the writer's, byte for byte.
TEST(KVXML_Writer, AnAttributeIsWrittenAsTheTestsSpellItForEveryByte) {
    // Starts at 1 because the value is later passed as a C string, which a zero byte would cut
    // short.
    std::string every;
    for (int byte = 1; byte < 256; ++byte)
        every += static_cast<char>(byte);
    for (const std::string &value : {std::string("a&b <c> \"d\" it's"), every}) {
        KVXML_Tree tree = Read("<r/>");
        tree.AccessRootNode_Begin()->GetChildElement("r")->SetAttributeValue("v", KV_String(value.c_str()));
        tree.AccessRootNode_End();
        EXPECT_EQ(Std(Written(tree)), "<r v='" + sondrel_test::InXmlAttribute(value) + "'/>");
    }
}

TEST(KVXML_Writer, PruneKeepsTheAncestorsAttributes) {
    const KVXML_Tree tree = Read("<r k='1'>t<s/><p m='2'>u<g/><x/></p><q/></r>");
    const KVXML_Node *g = Find(tree, "g");
    // g must be a node of the very tree that is passed. Its siblings and those of its ancestors
    // go, text included, while the source tree stays whole.
    const KVXML_Tree pruned = KVXML_XMLTreeUtil_PruneSiblingsConcreteNodesToRoot(tree, g);
    EXPECT_EQ(Std(Written(pruned)), "<r k='1'><p m='2'><g/></p></r>");
    EXPECT_EQ(Std(Written(tree)), "<r k='1'>t<s/><p m='2'>u<g/><x/></p><q/></r>");
}

TEST(KVXML_Tree, DiagnosticDump) {
    KV_StringStream s;
    s << Read("<r a='1'><!-- c\nd -->x</r>");
    // Each level indents by four spaces. The line feed inside the comment is shown as a space,
    // which keeps the node on one line.
    EXPECT_EQ(Std(s), "Root Node\n    <r>\n        a = '1'\n        <!--  c d  -->\n        'x'\n");
}

} // namespace
