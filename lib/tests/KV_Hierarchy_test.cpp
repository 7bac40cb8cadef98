/*
 * Checks a tree whose elements hold their own parent and sibling links. Children are allocated
 * with new and belong to the parent once added: deleting or destroying the parent deletes them,
 * while removing them hands them back to the caller. The tests compare child order as a string of
 * names, and use counters in the node type to see deletions and notifications. Invalid calls are
 * expected to be logged and to leave the links unchanged.
 */
#include "KV_Hierarchy.h"

#include "KVTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A named node that counts its live instances and its child-list changes.
class Node : public KV_SubclassedHierarchyElement<Node> {
public:
    explicit Node(std::string name) : Name(std::move(name)) { ++Alive; }
    ~Node() override { --Alive; }
    void ChildrenChanged() override { ++Changes; }
    // Copies this node alone; Clone attaches the copies of the children. The change counter of the
    // copy starts at zero.
    KV_HierarchyElement *CloneSelf() const override { return new Node(Name); }

    std::string Children() {
        std::string s;
        for (KV_Iterator<Node *> i = GetDirectChildIterator(); i.IsValid(); i.Increment())
            s += i.Value()->Name;
        return s;
    }

    std::string Name;
    int Changes = 0;
    static int Alive;
};
int Node::Alive = 0;

// Does not override CloneSelf, so cloning it, or a tree that contains it, yields null.
class Uncloneable : public KV_HierarchyElement {};

} // namespace

TEST(KV_Hierarchy, AddingKeepsTheChainAndNotifies) {
    Node root("r");
    Node *b = new Node("b");
    root.AddAsLastChild(b);
    EXPECT_EQ(root.GetFirstChild(), b);
    EXPECT_EQ(root.GetLastChild(), b);
    b->AddAsPreviousSibling(new Node("a"));
    // Both insertions go directly after b, so the later one ends up nearer: "abd" becomes "abcd".
    b->AddAsNextSibling(new Node("d"));
    b->AddAsNextSibling(new Node("c"));
    root.AddAsFirstChild(new Node("0"));
    EXPECT_EQ(root.Children(), "0abcd");
    EXPECT_EQ(root.CountChildren(), 5);
    // One notification per child added, including the three added through a sibling rather than
    // through root itself.
    EXPECT_EQ(root.Changes, 5);
    EXPECT_EQ(static_cast<Node *>(root.GetLastChild())->Name, "d");
    EXPECT_EQ(static_cast<Node *>(root.GetFirstChild())->Name, "0");
    // The chain is consistent both ways.
    std::string backward;
    // Walking from the last child checks the backward links, which the forward walk in Children
    // never touches.
    for (KV_HierarchyElement *e = root.GetLastChild(); e; e = e->GetPrevSibling())
        backward += static_cast<Node *>(e)->Name;
    EXPECT_EQ(backward, "dcba0");
    Node *grandchild = new Node("g");
    b->AddAsLastChild(grandchild);
    EXPECT_EQ(root.CountAncestors(), 0);
    EXPECT_EQ(grandchild->CountAncestors(), 2);
}

TEST(KV_Hierarchy, RemovingAndDeleting) {
    // The counter is shared by all tests in the process, so only differences from this starting
    // value mean anything.
    const int before = Node::Alive;
    {
        Node root("r");
        Node *a = new Node("a"), *b = new Node("b"), *c = new Node("c");
        root.AddAsLastChild(a);
        root.AddAsLastChild(b);
        root.AddAsLastChild(c);
        b->AddAsLastChild(new Node("x"));
        // Removal clears the parent and sibling links but keeps b alive with its own child x. The
        // cleared links are what allow b to be added again below.
        root.RemoveChild(b);
        EXPECT_EQ(root.Children(), "ac");
        EXPECT_EQ(b->GetParent(), nullptr);
        EXPECT_EQ(b->GetNextSibling(), nullptr);
        EXPECT_EQ(b->GetPrevSibling(), nullptr);
        root.AddAsFirstChild(b);
        EXPECT_EQ(root.Children(), "bac");
        root.DeleteChild(a);
        EXPECT_EQ(root.Children(), "bc");
        // Detaches the children without deleting them; b and c must be added again, or nothing
        // would free them.
        root.RemoveAllChildren();
        EXPECT_EQ(root.CountChildren(), 0);
        EXPECT_EQ(c->GetParent(), nullptr);
        EXPECT_EQ(c->GetPrevSibling(), nullptr);
        EXPECT_EQ(Node::Alive, before + 4); // root, b with x, c
        root.AddAsLastChild(b);
        root.AddAsLastChild(c);
        root.DeleteAllChildren();
        // DeleteAllChildren also destroyed x below b: of the four live nodes only root is left.
        EXPECT_EQ(Node::Alive, before + 1);
        root.AddAsLastChild(new Node("y"));
        // Gives the subtree a second level, so that the destructor of root has to delete
        // recursively.
        root.GetFirstChild()->AddAsLastChild(new Node("z"));
    }
    EXPECT_EQ(Node::Alive, before); // the destructor deleted the subtree exactly once
}

TEST(KV_Hierarchy, CloneCopiesStructureAndOrder) {
    Node root("r");
    Node *a = new Node("a");
    root.AddAsLastChild(a);
    root.AddAsLastChild(new Node("b"));
    a->AddAsLastChild(new Node("1"));
    a->AddAsLastChild(new Node("2"));
    Node *copy = static_cast<Node *>(root.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Children(), "ab");
    EXPECT_EQ(static_cast<Node *>(copy->GetFirstChild())->Children(), "12");
    EXPECT_NE(copy->GetFirstChild(), a);
    // The clone has no parent to delete it, so the caller must.
    delete copy;
}

TEST(KV_Hierarchy, MisuseIsAssertedAndLinksStayIntact) {
    ScopedBadAssertAction action(KV_BadAssertAction_LogAndContinue);
    DebugLogCapture log;
    Node root("r"), other("o");
    Node *a = new Node("a");
    root.AddAsLastChild(a);
    // An element must be removed from its parent before it can join another; here the call is
    // refused and root keeps it.
    other.AddAsLastChild(a); // already linked
    EXPECT_EQ(root.Children(), "a");
    EXPECT_EQ(other.Children(), "");
    other.RemoveChild(a);
    EXPECT_EQ(a->GetParent(), &root);
    Node orphan("x");
    Node never("never");
    orphan.AddAsNextSibling(&never); // no parent: nothing is linked
    // A copy of the log up to this point. The last check reads the log afresh, since its assertion
    // is raised later.
    const std::string text = log.Text();
    EXPECT_NE(text.find("NewElement->Parent == nullptr"), std::string::npos);
    EXPECT_NE(text.find("ExistingElement->Parent == this"), std::string::npos);
    EXPECT_NE(text.find("lib/KV_Hierarchy"), std::string::npos);
    Uncloneable u;
    u.AddAsLastChild(new Uncloneable);
    EXPECT_EQ(u.Clone(), nullptr);
    Node parent("p");
    // The parent itself can be cloned but its child cannot, and one failure makes the whole result
    // null.
    parent.AddAsLastChild(new Uncloneable);
    EXPECT_EQ(parent.Clone(), nullptr); // nothing half-copied
    KV_HierarchyElement &base = orphan;
    KV_Iterator<KV_HierarchyElement *> i = base.GetDirectChildIterator();
    EXPECT_FALSE(i.IsValid());
    // Reading an invalid iterator raises an assertion; as execution continues, it returns null.
    EXPECT_EQ(i.Value(), nullptr);
    EXPECT_NE(log.Text().find("IsValid ()"), std::string::npos);
}
