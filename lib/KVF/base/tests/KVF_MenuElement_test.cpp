// Menu element trees and their Win32 shadows: identifier recycling and the 16-bit limit, where
// Add puts elements, the separators of separated groups, the items' enabled states and check
// marks, the content hash, command routing with its trace entry, and the dump.

#include "KVF_MenuElement.h"

#include "KVFTestSupport.h"
#include "KVF_Menu.h"
#include "KVF_StandardCommands.h"
#include "KV_MD4.h"
#include "KV_StackTrace.h"
#include "KV_StringStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The commands the tests send; the update messages they are asked about.
class OpenCommandMessage : public KVF_StandardCommandMessage {};
class OpenCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
// The toggle variant also carries a check mark, which only toggle items ask for.
class WrapCommandUpdateMessage : public KVF_StandardToggleCommandUpdateMessage {};

// The glyph commands of the test trees go to: it answers the update messages as told and
// records the commands it gets, with the glyph that dispatched each.
class Target : public KVF_Glyph {
public:
    // The box is set directly because no test lays this glyph out.
    Target() { BoundingBox = KVF_Rectangle(0, 0, 10, 10); }
    void HandleUpdate(KVF_UpdateMessage &m, bool secondTry) override {
        // Returning without SetHandled leaves the message unanswered, which the items show by
        // going grey. Skipping the second try means that an update is answered on the first pass
        // or not at all.
        if (!Answers || secondTry)
            return;
        // The two casts are not alternatives. A toggle update passes both: it gets its check mark
        // here, and its enabled state and handled mark below.
        if (auto *toggle = dynamic_cast<KVF_StandardToggleCommandUpdateMessage *>(&m))
            toggle->ToggleState = Checked;
        if (auto *update = dynamic_cast<KVF_StandardCommandUpdateMessage *>(&m)) {
            update->Enabled = Enabled;
            m.SetHandled();
        }
    }
    void HandleCommand(KVF_CommandMessage &m, bool secondTry) override {
        if (secondTry)
            return;
        // The comparison tells whether the routing started at this glyph, as it should when the
        // menu's root was made with it, or whether the message merely passed through.
        Commands.push_back(m.GetDispatchingGlyph() == this ? "dispatched here" : "from elsewhere");
        m.SetHandled();
    }
    // While this is false, Enabled and Checked have no effect, since HandleUpdate returns before
    // it reads them.
    bool Answers = false;
    bool Enabled = false;
    bool Checked = false;
    std::vector<std::string> Commands;
};

// A Win32 menu as text, one entry per item: "-" for a separator, the label otherwise, with
// " (grey)" and " (checked)" as they apply; a drop-down's items follow it indented.
std::vector<std::string> Items(HMENU menu, const std::string &indent = "") {
    std::vector<std::string> out;
    // For a handle that is not a menu GetMenuItemCount gives -1, so the loop does not run and the
    // result is empty.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        const UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            out.push_back(indent + "-");
            continue;
        }
        // A label longer than 99 characters would be cut, as the last byte is kept for the
        // terminating zero.
        char text[100] = {};
        GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        std::string entry = indent + text;
        if (state & MF_GRAYED)
            entry += " (grey)";
        if (state & MF_CHECKED)
            entry += " (checked)";
        out.push_back(entry);
        if (HMENU sub = GetSubMenu(menu, i))
            for (const std::string &inner : Items(sub, indent + "  "))
                out.push_back(inner);
    }
    return out;
}

// Makes an item with neither command nor query. The caller owns it until a parent's Add or an
// Elements holder takes it.
KVF_StandardTextMenuElement *Item(const char *text) {
    return new KVF_StandardTextMenuElement(text);
}

// Adding each child as the last one keeps the order of the list, so a nested call in a test reads
// like the menu it makes. The returned group belongs to the caller.
KVF_MenuElement *Group(std::initializer_list<KVF_MenuElement *> children) {
    auto *g = new KVF_GroupMenuElement();
    for (KVF_MenuElement *c : children)
        g->Add(c, KVF_MenuElement::AddPosition_LastChild);
    return g;
}

// Differs from Group only in the element class: this one draws separators between those of its
// children that have something to show.
KVF_MenuElement *Separated(std::initializer_list<KVF_MenuElement *> children) {
    auto *g = new KVF_SeparatedGroupMenuElement();
    for (KVF_MenuElement *c : children)
        g->Add(c, KVF_MenuElement::AddPosition_LastChild);
    return g;
}

KVF_MenuElement *Submenu(const char *text, std::initializer_list<KVF_MenuElement *> children) {
    auto *s = new KVF_SubmenuParentMenuElement(text);
    for (KVF_MenuElement *c : children)
        s->Add(c, KVF_MenuElement::AddPosition_LastChild);
    return s;
}

// The labels of an element's children, in order.
std::vector<std::string> ChildTexts(KVF_MenuElement *parent) {
    std::vector<std::string> out;
    // The cast is unchecked, so every child of the parent must be a text item. A group or
    // separator among them would make the read of its text undefined.
    for (KVF_MenuElement *c = parent->GetFirstChild(); c; c = c->GetNextSibling())
        out.push_back(Str(static_cast<KVF_StandardTextMenuElement *>(c)->GetText()));
    return out;
}

using Elements = std::vector<std::unique_ptr<KVF_SelectableMenuElement>>;

// The name and description of the KV_Exception that f throws, as "name|description".
std::string Refusal(const std::function<void()> &f) {
    // Only KV_Exception is turned into text; an exception of another type leaves this function and
    // fails the test that called it.
    try {
        f();
    } catch (const KV_Exception &e) {
        return Str(e.GetName()) + "|" + Str(e.GetDescription());
    }
    return "no exception";
}

// Takes every recycled identifier, so that the next ones come fresh.
void DrainRecycledIDs(Elements &holder) {
    // Every new item takes one recycled identifier, so the count falls by one per turn and the
    // loop ends. The holder has to stay alive for as long as fresh identifiers are wanted, because
    // deleting its items gives the identifiers back.
    while (KVF_MenuSupportManager::GetNumRecycledIDs() > 0)
        holder.emplace_back(Item("held"));
}

TEST(KVF_MenuElement, TheMostRecentlyFreedIdentifierIsReusedFirst) {
    Elements held;
    DrainRecycledIDs(held);
    Elements items;
    for (int i = 0; i < 6; ++i)
        items.emplace_back(Item("item"));
    // Consecutive numbers can be expected only because the recycled ones were drained first.
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_EQ(items[i]->GetMenuID(), items[i - 1]->GetMenuID() + 1);
    const uint64_t fifth = items[4]->GetMenuID();
    // Resetting leaves an empty slot in the vector, so later indices do not shift: the two items
    // added next stand at 6 and 7.
    items[4].reset();
    // The sixth item is still alive and holds a larger identifier than the freed one. The first
    // new item therefore fills the gap, and the second, with nothing left to recycle, gets max +
    // 1.
    const uint64_t max = KVF_MenuSupportManager::GetMaxAllocatedID();
    items.emplace_back(Item("first new"));
    items.emplace_back(Item("second new"));
    EXPECT_EQ(items[6]->GetMenuID(), fifth);
    EXPECT_EQ(items[7]->GetMenuID(), max + 1);
    // Two freed: the later one comes back first.
    const uint64_t second = items[1]->GetMenuID(), third = items[2]->GetMenuID();
    // Freed in the order second, third, the identifiers return as third, second: the recycled ones
    // behave like a stack.
    items[1].reset();
    items[2].reset();
    items.emplace_back(Item("a"));
    items.emplace_back(Item("b"));
    EXPECT_EQ(items[8]->GetMenuID(), third);
    EXPECT_EQ(items[9]->GetMenuID(), second);
}

// A command message that says when it is deleted.
class CountedCommandMessage : public KVF_StandardCommandMessage {
public:
    // The counter belongs to the test and must outlive the message. It makes the deletion visible
    // even when the item's constructor throws and leaves no item to ask.
    explicit CountedCommandMessage(int *deleted) : Deleted(deleted) {}
    ~CountedCommandMessage() override { ++*Deleted; }
    int *Deleted;
};

TEST(KVF_MenuElement, NoMoreThan65535SelectableElementsLiveAtOnce) {
    Elements items;
    // Counting registered identifiers rather than loop turns keeps the test independent of how
    // many elements are alive already.
    while (KVF_MenuSupportManager::GetNumRegisteredMenuIDs() < 65535)
        items.emplace_back(Item("item"));
    // 65535 is 2^16 - 1, the largest identifier that fits in the 16-bit word WM_COMMAND has for
    // it. The maximum equals the number of live items, so recycled numbers were used up rather
    // than passed over.
    EXPECT_EQ(KVF_MenuSupportManager::GetMaxAllocatedID(), 65535u);
    // The delete is not reached when the constructor throws as expected. It only disposes of the
    // item should one be made after all.
    EXPECT_EQ(Refusal([] { delete Item("one too many"); }),
              "Too Many Menu Items|A menu item cannot be made: 65535 menu items that can be chosen exist "
              "already, the most that Windows menus can tell apart.");
    // The refused item takes the messages it was given with it.
    int deleted = 0;
    // The messages are created before the constructor runs, and the test keeps no pointer to them.
    // When the constructor throws, no finished item exists whose destructor could delete them, so
    // the failing construction has to do it.
    EXPECT_THROW(new KVF_StandardTextMenuElement("&Open", new CountedCommandMessage(&deleted),
                                                 new OpenCommandUpdateMessage),
                 KV_Exception);
    EXPECT_EQ(deleted, 1);
    // Neither of the two refused constructions may leave an identifier registered.
    EXPECT_EQ(KVF_MenuSupportManager::GetNumRegisteredMenuIDs(), 65535);
    // One freed makes room for one.
    const uint64_t freed = items[100]->GetMenuID();
    // The slot has to be emptied first. With the second statement alone, the new item would be
    // constructed while the old one still lived, and the limit would refuse it.
    items[100].reset();
    items[100].reset(Item("again"));
    EXPECT_EQ(items[100]->GetMenuID(), freed);
    items.clear();
    // Zero is reached only if no other selectable element is alive in the process, so an item
    // leaked by a test that ran earlier shows up here too.
    EXPECT_EQ(KVF_MenuSupportManager::GetNumRegisteredMenuIDs(), 0);
}

// Children in order, named by their labels, after adding "new" at a place relative to one of
// "a", "b", "c".
TEST(KVF_MenuElement, AddPutsTheElementWhereItsPositionSays) {
    struct Case {
        const char *name;
        int relativeTo; // -1: the parent; otherwise the index of the sibling
        KVF_MenuElement::AddPositionType position;
        std::vector<std::string> expected;
    } cases[] = {
        {"first child", -1, KVF_MenuElement::AddPosition_FirstChild, {"new", "a", "b", "c"}},
        {"last child", -1, KVF_MenuElement::AddPosition_LastChild, {"a", "b", "c", "new"}},
        {"before the first child", 0, KVF_MenuElement::AddPosition_BeforeThis, {"new", "a", "b", "c"}},
        {"before the middle one", 1, KVF_MenuElement::AddPosition_BeforeThis, {"a", "new", "b", "c"}},
        {"after the middle one", 1, KVF_MenuElement::AddPosition_AfterThis, {"a", "b", "new", "c"}},
        {"after the last one", 2, KVF_MenuElement::AddPosition_AfterThis, {"a", "b", "c", "new"}},
    };
    for (const Case &c : cases) {
        KVF_GroupMenuElement parent;
        KVF_MenuElement *children[] = {Item("a"), Item("b"), Item("c")};
        for (KVF_MenuElement *child : children)
            parent.Add(child, KVF_MenuElement::AddPosition_LastChild);
        // FirstChild and LastChild are asked of the parent itself, BeforeThis and AfterThis of a
        // sibling. For "before the middle one" the index is 1, so "b" is the anchor and the order
        // becomes a, new, b, c.
        KVF_MenuElement *anchor = c.relativeTo < 0 ? &parent : children[c.relativeTo];
        KVF_MenuElement *added = Item("new");
        anchor->Add(added, c.position);
        EXPECT_EQ(ChildTexts(&parent), c.expected) << c.name;
        // Also with a sibling as anchor the new element must become the parent's child, not the
        // anchor's.
        EXPECT_EQ(added->GetParent(), &parent) << c.name;
    }
}

TEST(KVF_MenuElement, RemovingAndDeletingChildrenKeepTheListWhole) {
    KVF_GroupMenuElement parent;
    KVF_MenuElement *a = Item("a"), *b = Item("b"), *c = Item("c");
    for (KVF_MenuElement *child : {a, b, c})
        parent.Add(child, KVF_MenuElement::AddPosition_LastChild);
    // RemoveChild unlinks without deleting, so b may still be used below.
    parent.RemoveChild(b);
    EXPECT_EQ(ChildTexts(&parent), (std::vector<std::string>{"a", "c"}));
    // Both links must be cleared; a stale sibling pointer would drag c along when b is put into a
    // list again.
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(b->GetNextSibling(), nullptr);
    // The caller owns it again and may put it elsewhere.
    c->Add(b, KVF_MenuElement::AddPosition_BeforeThis);
    EXPECT_EQ(ChildTexts(&parent), (std::vector<std::string>{"a", "b", "c"}));
    // An element deleted directly leaves its parent's list intact.
    delete b;
    EXPECT_EQ(ChildTexts(&parent), (std::vector<std::string>{"a", "c"}));
    parent.DeleteChildren();
    EXPECT_EQ(parent.GetFirstChild(), nullptr);
}

TEST(KVF_MenuElement, MisplacedAddsAreAssertionsAndAddNothing) {
    // A reported assertion does not end the lambda, so both wrong adds run and both conditions end
    // up in the one log.
    const std::string log = ReportedAssertions([] {
        KVF_GroupMenuElement lone;
        KVF_MenuElement *orphan = Item("orphan");
        lone.Add(orphan, KVF_MenuElement::AddPosition_BeforeThis); // lone has no parent
        // 7 stands for a position outside the enumeration, which is reported as "Condition :
        // false". The add before it fails on the missing parent instead.
        lone.Add(orphan, static_cast<KVF_MenuElement::AddPositionType>(7));
        EXPECT_EQ(lone.GetFirstChild(), nullptr);
        EXPECT_EQ(orphan->GetParent(), nullptr);
        // Neither add took the orphan, so it still belongs to the test.
        delete orphan;
    });
    EXPECT_NE(log.find("Condition : Parent"), std::string::npos) << log;
    EXPECT_NE(log.find("Condition : false"), std::string::npos) << log;
}

// Separated groups and empty drop-downs, generated into a fresh pop-up that may already hold
// one item.
TEST(KVF_MenuElement, SeparatorsStandOnlyBetweenNonEmptyGroups) {
    struct Case {
        const char *name;
        bool itemBefore;
        // A function rather than a finished tree: the elements are made only when the loop reaches
        // the case, and are then handed to that case's root.
        std::function<KVF_MenuElement *()> build;
        std::vector<std::string> expected;
    } cases[] = {
        {"middle group empty, first in the pop-up",
         false,
         [] {
             // The empty middle group adds no separator of its own. One line stands between A2 and
             // C, not two, and none stands before A1 because the pop-up is empty at that point.
             return Separated({Group({Item("A1"), Item("A2")}), Group({}), Group({Item("C")})});
         },
         {"A1", "A2", "-", "C"}},
        {"after an item of the same pop-up",
         true,
         [] {
             // The same tree as above, but the pop-up already holds an item, so the first
             // non-empty group is set off from it with a separator.
             return Separated({Group({Item("A1"), Item("A2")}), Group({}), Group({Item("C")})});
         },
         {"before", "-", "A1", "A2", "-", "C"}},
        {"first group empty",
         false,
         [] {
             // Being second in the list is not enough for a separator: nothing was shown before B,
             // so B starts the pop-up.
             return Separated({Group({}), Group({Item("B")}), Group({Item("C")})});
         },
         {"B", "-", "C"}},
        {"every group empty",
         true,
         [] {
             // No separator may trail after "before". One is due only once a later group really
             // has an item to show.
             return Separated({Group({}), Group({})});
         },
         {"before"}},
        {"nested separated groups",
         false,
         [] {
             // The inner group yields A, -, B and the outer one adds a single separator before C.
             // Nesting must neither double a line nor lose one.
             return Separated({Separated({Group({Item("A")}), Group({Item("B")})}), Group({Item("C")})});
         },
         {"A", "-", "B", "-", "C"}},
        {"a drop-down of empty groups is left out",
         false,
         [] {
             // Emptiness is judged through all levels: the drop-down has two children, but neither
             // leads to an item, so not even its label appears.
             return Group(
                 {Submenu("&Empty", {Group({}), Separated({Group({})})}), Submenu("&Edit", {Item("&Copy")})});
         },
         {"&Edit", "  &Copy"}},
        {"a separator element",
         false,
         [] {
             // A plain group draws no separators by itself, so the line here comes from the
             // explicit element alone.
             return Group({Item("A"), new KVF_SeparatorMenuElement, Item("B")});
         },
         {"A", "-", "B"}},
    };
    for (const Case &c : cases) {
        KVF_RootGroupMenuElement root;
        root.Add(c.build(), KVF_MenuElement::AddPosition_LastChild);
        HMENU popup = CreatePopupMenu();
        if (c.itemBefore)
            AppendMenuA(popup, MF_STRING, 9999, "before");
        // The root has no entry of its own; its children's items are appended straight to the menu
        // it is given, after whatever that menu holds already.
        root.CreateAndAppendShadowElement(popup);
        EXPECT_EQ(Items(popup), c.expected) << c.name;
        // DestroyMenu takes the attached drop-downs with it, so one call per case is enough.
        DestroyMenu(popup);
    }
}

TEST(KVF_MenuElement, AShortcutParentCannotBePlacedInsideAnotherMenu) {
    KVF_RootGroupMenuElement root;
    auto *shortcut = new KVF_ShortcutParentMenuElement;
    shortcut->Add(Item("A"), KVF_MenuElement::AddPosition_LastChild);
    root.Add(shortcut, KVF_MenuElement::AddPosition_LastChild);
    HMENU popup = CreatePopupMenu();
    // The shortcut parent does have an item, so the count of 0 below comes from its refused place
    // in the tree and not from its being empty.
    const std::string log = ReportedAssertions([&] { root.CreateAndAppendShadowElement(popup); });
    EXPECT_NE(log.find("Condition : false"), std::string::npos) << log;
    EXPECT_EQ(GetMenuItemCount(popup), 0);
    DestroyMenu(popup);
    // Shown by itself it is a pop-up of its items; without items there is none.
    HMENU own = shortcut->CreateShadowElement();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(Items(own), (std::vector<std::string>{"A"}));
    // The pop-up made by CreateShadowElement is destroyed by the caller.
    DestroyMenu(own);
    KVF_ShortcutParentMenuElement empty;
    EXPECT_EQ(empty.CreateShadowElement(), nullptr);
    EXPECT_EQ(empty.GetShadowMenuHandle(), nullptr);
}

// One item of each kind in a shortcut pop-up whose commands go to a target; the pop-up opens
// (WM_INITMENUPOPUP) with the check marks set beforehand.
TEST(KVF_MenuElement, OpeningAPopupAsksEachItemForItsStateAndCheckMark) {
    // Queries get a bool by reference that starts out true. This one therefore leaves an item
    // enabled or checked, while the other greys it or takes its mark away.
    auto untouched = [](bool &) {};
    auto clears = [](bool &b) { b = false; };
    struct Case {
        const char *name;
        std::function<KVF_SelectableMenuElement *()> make;
        // These are copied into Target. They matter only to items with an update message; the
        // items with queries or with nothing at all do not ask it.
        bool answers, enabled, checked;
        std::string expected;
    } cases[] = {
        {"update nobody answers",
         [] {
             // Enabled is true in this case, yet the item turns grey, because a Target that does
             // not answer writes nothing. The check mark stays, since a plain text item leaves
             // marks alone.
             return new KVF_StandardTextMenuElement("I", new OpenCommandMessage,
                                                    new OpenCommandUpdateMessage);
         },
         false, true, false, "I (grey) (checked)"},
        {"update answered enabled",
         [] {
             return new KVF_StandardTextMenuElement("I", new OpenCommandMessage,
                                                    new OpenCommandUpdateMessage);
         },
         true, true, false, "I (checked)"},
        {"update answered disabled",
         [] {
             return new KVF_StandardTextMenuElement("I", new OpenCommandMessage,
                                                    new OpenCommandUpdateMessage);
         },
         true, false, false, "I (grey) (checked)"},
        {"no update and no query", [] { return new KVF_StandardTextMenuElement("I"); }, false, false, false,
         "I (checked)"},
        {"a query that leaves its argument",
         [=] { return new KVF_StandardTextMenuElement("I", KV_Functor<void>(), untouched); }, false, false,
         false, "I (checked)"},
        {"a query that clears it",
         [=] { return new KVF_StandardTextMenuElement("I", KV_Functor<void>(), clears); }, false, false,
         false, "I (grey) (checked)"},
        // The check mark of an unanswered toggle stays as it was.
        {"toggle nobody answers",
         [] {
             return new KVF_StandardToggleTextMenuElement("I", new OpenCommandMessage,
                                                          new WrapCommandUpdateMessage);
         },
         false, true, false, "I (grey) (checked)"},
        {"toggle answered off",
         [] {
             // Both answers show here: Enabled keeps the item from going grey, and Checked, being
             // false, removes the mark that was set before the pop-up opened.
             return new KVF_StandardToggleTextMenuElement("I", new OpenCommandMessage,
                                                          new WrapCommandUpdateMessage);
         },
         true, true, false, "I"},
        {"toggle query that leaves its argument",
         [=] { return new KVF_StandardToggleTextMenuElement("I", KV_Functor<void>(), untouched, untouched); },
         false, false, false, "I (checked)"},
        {"toggle query that clears it",
         [=] { return new KVF_StandardToggleTextMenuElement("I", KV_Functor<void>(), untouched, clears); },
         false, false, false, "I"},
    };
    for (const Case &c : cases) {
        Target target;
        target.Answers = c.answers;
        target.Enabled = c.enabled;
        target.Checked = c.checked;
        // The root is given the glyph that its items' messages go to. The target is declared
        // first, so it outlives the root.
        KVF_RootGroupMenuElement root(&target);
        auto *shortcut = new KVF_ShortcutParentMenuElement;
        KVF_SelectableMenuElement *item = c.make();
        // The extra group makes sure that the update also reaches items that are not direct
        // children of the pop-up's element.
        shortcut->Add(Group({item}), KVF_MenuElement::AddPosition_LastChild);
        root.Add(shortcut, KVF_MenuElement::AddPosition_LastChild);
        HMENU popup = shortcut->CreateShadowElement();
        ASSERT_NE(popup, nullptr) << c.name;
        // The mark is set beforehand so that the expected texts can tell an item that cleared it
        // from one that never touched it.
        CheckMenuItem(popup, UINT(item->GetMenuID()), MF_BYCOMMAND | MF_CHECKED);
        // WM_INITMENUPOPUP carries the menu handle as an integer parameter, hence the cast. The
        // result says whether the handle was recognized as the menu of an element.
        EXPECT_TRUE(KVF_HandleWMInitMenuPopupMessage(reinterpret_cast<uint64_t>(popup))) << c.name;
        EXPECT_EQ(Items(popup), std::vector<std::string>{c.expected}) << c.name;
        DestroyMenu(popup);
    }
}

TEST(KVF_MenuElement, ANestedDropDownIsUpdatedWhenItOpens) {
    Target target; // answers nothing: message items are greyed once asked
    KVF_RootGroupMenuElement root(&target);
    auto *shortcut = new KVF_ShortcutParentMenuElement;
    auto *inner = new KVF_SubmenuParentMenuElement("&More");
    inner->Add(
        new KVF_StandardTextMenuElement("&Inner", new OpenCommandMessage, new OpenCommandUpdateMessage),
        KVF_MenuElement::AddPosition_LastChild);
    shortcut->Add(
        new KVF_StandardTextMenuElement("&Outer", new OpenCommandMessage, new OpenCommandUpdateMessage),
        KVF_MenuElement::AddPosition_LastChild);
    shortcut->Add(inner, KVF_MenuElement::AddPosition_LastChild);
    root.Add(shortcut, KVF_MenuElement::AddPosition_LastChild);
    HMENU popup = shortcut->CreateShadowElement();
    // Opening a pop-up updates its own items only. "&Inner" would be greyed too if the update went
    // down into drop-downs that are still closed.
    KVF_HandleWMInitMenuPopupMessage(reinterpret_cast<uint64_t>(popup));
    EXPECT_EQ(Items(popup), (std::vector<std::string>{"&Outer (grey)", "&More", "  &Inner"}));
    // The drop-down's handle exists by now because CreateShadowElement made the nested menu
    // together with the outer one.
    KVF_HandleWMInitMenuPopupMessage(reinterpret_cast<uint64_t>(inner->GetShadowMenuHandle()));
    EXPECT_EQ(Items(popup), (std::vector<std::string>{"&Outer (grey)", "&More", "  &Inner (grey)"}));
    DestroyMenu(popup);
}

TEST(KVF_MenuElement, TheHashFollowsWhatTheShadowIsMadeFromAndNothingElse) {
    KVF_RootGroupMenuElement root;
    auto *file = new KVF_SubmenuParentMenuElement("&File");
    auto *open =
        new KVF_StandardTextMenuElement("&Open", new OpenCommandMessage, new OpenCommandUpdateMessage);
    // After the command come two queries, first the one for the enabled state, then the one for
    // the check mark.
    auto *wrap = new KVF_StandardToggleTextMenuElement(
        "&Wrap", KV_Functor<void>(), KV_Functor<void, bool &>(), [](bool &b) { b = false; });
    file->Add(open, KVF_MenuElement::AddPosition_LastChild);
    file->Add(wrap, KVF_MenuElement::AddPosition_LastChild);
    root.Add(file, KVF_MenuElement::AddPosition_LastChild);
    const KV_UID original = KVF_Menu::ComputeTreeHash(&root);
    EXPECT_EQ(KVF_Menu::ComputeTreeHash(&root), original);

    // Generating, enabling and checking leave it.
    HMENU bar = CreateMenu();
    // The drop-down's handle, used in the following calls, is there only after this one.
    root.CreateAndAppendShadowElement(bar);
    KVF_HandleWMInitMenuPopupMessage(reinterpret_cast<uint64_t>(file->GetShadowMenuHandle()));
    // With no glyph to ask (no root glyph, no main window) nobody answers the update.
    EXPECT_TRUE(GetMenuState(file->GetShadowMenuHandle(), UINT(open->GetMenuID()), MF_BYCOMMAND) & MF_GRAYED);
    // Both calls change the Win32 menu and not the element tree, so the hash has to come out as
    // before.
    open->SetEnabled(file->GetShadowMenuHandle(), true);
    wrap->SetToggleState(file->GetShadowMenuHandle(), true);
    EXPECT_EQ(KVF_Menu::ComputeTreeHash(&root), original);
    DestroyMenu(bar);

    // Each change is undone before the next one starts, so every comparison begins from the
    // original tree. An undo that restored less than everything would make the following cases
    // meaningless.
    struct Change {
        const char *name;
        std::function<void()> make, undo;
    } changes[] = {
        {"a label", [&] { open->SetText("&Open..."); }, [&] { open->SetText("&Open"); }},
        {"an item added", [&] { file->Add(Item("&Close"), KVF_MenuElement::AddPosition_LastChild); },
         [&] { file->DeleteChild(file->GetFirstChild()->GetNextSibling()->GetNextSibling()); }},
        {"an item moved",
         [&] {
             // The order open, wrap becomes wrap, open. The element must be out of the list before
             // it is added again, and the undo puts it back behind open.
             file->RemoveChild(wrap);
             open->Add(wrap, KVF_MenuElement::AddPosition_BeforeThis);
         },
         [&] {
             file->RemoveChild(wrap);
             open->Add(wrap, KVF_MenuElement::AddPosition_AfterThis);
         }},
    };
    for (const Change &c : changes) {
        c.make();
        EXPECT_NE(KVF_Menu::ComputeTreeHash(&root), original) << c.name;
        c.undo();
        EXPECT_EQ(KVF_Menu::ComputeTreeHash(&root), original) << c.name;
    }
    // An equal item in place of one is another element.
    file->DeleteChild(open);
    // The replacement has the same label and place and, as the most recently freed identifier is
    // reused first, even the same identifier. The hash therefore has to include something that
    // tells two equal elements apart.
    file->Add(new KVF_StandardTextMenuElement("&Open", new OpenCommandMessage, new OpenCommandUpdateMessage),
              KVF_MenuElement::AddPosition_FirstChild);
    EXPECT_NE(KVF_Menu::ComputeTreeHash(&root), original);
}

// The text of the trace entry naming the chosen item, read while its command runs.
std::string SelectedElementTraceEntry() {
    // Has to be called from inside a running command, while the entry is still on top of the
    // stack.
    const KV_StackTrace_Item &top = *KV_StackTrace_ItemStackPointer;
    // The name is compared before the value is read: the cast to KV_String below holds only for
    // the entry of this name.
    if (std::string(top.Name) != "SelectedElementDump")
        return "no entry";
    // The text is copied out, since the entry is gone once the command returns.
    return Str(*reinterpret_cast<const KV_String *>(top.Value));
}

TEST(KVF_MenuElement, AChosenItemRunsItsCommandsWithItsDumpOnTheTraceStack) {
    Target target;
    KVF_RootGroupMenuElement root(&target);
    std::vector<std::string> calls;
    // Sends a message, unlike the next two, which call functors. Hence Target records one command
    // although three items are chosen.
    auto *open = new KVF_StandardTextMenuElement("&Open", new OpenCommandMessage, nullptr);
    auto *plain = new KVF_StandardTextMenuElement(
        "&Plain", KV_Functor<void>([&] { calls.push_back("plain: " + SelectedElementTraceEntry()); }),
        KV_Functor<void, bool &>());
    // This functor takes the label as an argument, and gets it with its "&" still in place.
    auto *named = new KVF_StandardTextMenuElement(
        "&Named",
        KV_Functor<void, const KV_String &>([&](const KV_String &t) { calls.push_back("named " + Str(t)); }),
        KV_Functor<void, bool &>());
    for (KVF_MenuElement *e : {static_cast<KVF_MenuElement *>(open), static_cast<KVF_MenuElement *>(plain),
                               static_cast<KVF_MenuElement *>(named)})
        root.Add(e, KVF_MenuElement::AddPosition_LastChild);
    // Taken before the first command, this depth must be met again after every command, whether it
    // returns or throws.
    const int32_t depth = KV_StackTrace_GetDepth();
    for (KVF_SelectableMenuElement *e :
         {static_cast<KVF_SelectableMenuElement *>(open), static_cast<KVF_SelectableMenuElement *>(plain),
          static_cast<KVF_SelectableMenuElement *>(named)})
        EXPECT_TRUE(KVF_HandleWMCommandMessage(e->GetMenuID()));
    EXPECT_EQ(KV_StackTrace_GetDepth(), depth);
    EXPECT_EQ(target.Commands, (std::vector<std::string>{"dispatched here"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"plain: Standard Text, ID = " +
                                                   std::to_string(plain->GetMenuID()) + ", Text = '&Plain'",
                                               "named &Named"}));
    // Chosen again, the same message object arrives afresh.
    KVF_HandleWMCommandMessage(open->GetMenuID());
    // Target marked the message as handled the first time. A second entry shows that the mark does
    // not stop the next dispatch of the same object.
    EXPECT_EQ(target.Commands.size(), 2u);

    // A throwing command takes its trace entry with it.
    auto *failing = new KVF_StandardTextMenuElement(
        "&Fail", KV_Functor<void>([] { throw KV_Exception("Failed", "The command failed."); }),
        KV_Functor<void, bool &>());
    root.Add(failing, KVF_MenuElement::AddPosition_LastChild);
    // The exception passes through the handler to its caller, and the trace entry has to be
    // removed while the stack unwinds.
    EXPECT_THROW(KVF_HandleWMCommandMessage(failing->GetMenuID()), KV_Exception);
    EXPECT_EQ(KV_StackTrace_GetDepth(), depth);

    // An identifier no live element holds.
    const uint64_t gone = failing->GetMenuID();
    root.DeleteChild(failing);
    // Starts as true so that the false expected below can only come from the call.
    bool handled = true;
    const std::string log = ReportedAssertions([&] { handled = KVF_HandleWMCommandMessage(gone); });
    EXPECT_FALSE(handled);
    EXPECT_NE(log.find("CommandRoutingMap.ContainsKey (MenuID)"), std::string::npos) << log;
}

TEST(KVF_MenuElement, TheDumpShowsTheTreeIndentedByLevel) {
    KVF_RootGroupMenuElement root;
    auto *file = new KVF_SubmenuParentMenuElement("&File");
    auto *open = new KVF_StandardTextMenuElement("&Open");
    auto *wrap = new KVF_StandardToggleTextMenuElement(
        "&Wrap", KV_Functor<void>(), KV_Functor<void, bool &>(), KV_Functor<void, bool &>());
    auto *group = new KVF_SeparatedGroupMenuElement;
    group->Add(Group({open}), KVF_MenuElement::AddPosition_LastChild);
    group->Add(new KVF_SeparatorMenuElement, KVF_MenuElement::AddPosition_LastChild);
    file->Add(group, KVF_MenuElement::AddPosition_LastChild);
    file->Add(wrap, KVF_MenuElement::AddPosition_LastChild);
    root.Add(file, KVF_MenuElement::AddPosition_LastChild);
    // The dump lists the tree as it is, so a shortcut parent appears in it although no Win32 menu
    // can be made from it at this place.
    root.Add(new KVF_ShortcutParentMenuElement, KVF_MenuElement::AddPosition_LastChild);
    KV_StringStream dump;
    // Starts with an empty indent, and each level adds four spaces. "&Open" lies four levels below
    // the root, hence its 16 spaces.
    root.Dump(dump, KV_String());
    // The identifiers are inserted at run time because their values depend on what was allocated
    // and freed earlier in the process.
    EXPECT_EQ(Str(dump), "\n\n\n\nDump of Menu\n\n"
                         "Root Group Menu Element\n"
                         "    Submenu Parent, Text = '&File'\n"
                         "        Separated Group Menu Element\n"
                         "            Group Menu Element\n"
                         "                Standard Text, ID = " +
                             std::to_string(open->GetMenuID()) +
                             ", Text = '&Open'\n"
                             "            Separator Menu Element\n"
                             "        Standard Toggle Text, ID = " +
                             std::to_string(wrap->GetMenuID()) +
                             ", Text = '&Wrap'\n"
                             "    Shortcut Parent\n");
}

TEST(KVF_MenuElement, AMenuBarNotBuiltYetDumpsAsEmpty) {
    // The elements come into being only when BuildMenu calls this override with the root.
    // Constructing the bar alone leaves it without a tree, which the first dump shows.
    struct Bar : KVF_Menu {
        void BuildSubmenus(KVF_MenuElement *root) override {
            root->Add(new KVF_SubmenuParentMenuElement("&File"), KVF_MenuElement::AddPosition_LastChild);
        }
    } bar;
    KV_StringStream empty;
    bar.Dump(empty);
    EXPECT_EQ(Str(empty), "\n\n\n\nDump of empty menu\n");
    bar.BuildMenu();
    // A second stream keeps the first dump's text out of the comparison.
    KV_StringStream built;
    bar.Dump(built);
    EXPECT_EQ(Str(built),
              "\n\n\n\nDump of Menu\n\nRoot Group Menu Element\n    Submenu Parent, Text = '&File'\n");
}

} // namespace
