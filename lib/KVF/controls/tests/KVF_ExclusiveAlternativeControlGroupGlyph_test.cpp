// Exclusive alternatives and check box containers in a whole program: which governed clients are
// enabled after each click and key, what the parent hears, and that a press on a greyed client
// selects or checks its owner before it reaches the client. The spacing between alternatives and
// the checks of the indexes in a plain tree.

#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_RowGlyph.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Group = KVF_ExclusiveAlternativeControlGroupGlyph;

// A group of A (sharing the next client), B (client X) and C (client Y), and a container of two
// boxes with clients Z and W; the clients are check boxes, so a press that reaches one toggles it.
struct Program {
    KVF_Glyph *Make() {
        recorder = new PlacingRecorder;
        group = new Group;
        x = new KVF_CheckBoxGlyph("X");
        y = new KVF_CheckBoxGlyph("Y");
        group->AddToBottom("A", Group::ShareNextButtonsClient, Group::ClientPlacement_Below);
        group->AddToBottom("B", x, Group::ClientPlacement_Below);
        group->AddToBottom("C", y, Group::ClientPlacement_Below);
        container = new KVF_CheckBoxContainerGlyph("First", z = new KVF_CheckBoxGlyph("Z"));
        container->AddToBottom("Second", w = new KVF_CheckBoxGlyph("W"));
        recorder->Add(group, KVF_Rectangle(10, 10, 250, 150));
        recorder->Add(container, KVF_Rectangle(10, 170, 250, 120));
        names = {{x, "X"}, {y, "Y"}, {z, "Z"}, {w, "W"}};
        for (int32_t i = 0; i < 3; ++i)
            names[group->GetButton(i)] = std::string(1, char('A' + i));
        names[container->GetCheckBoxByIndex(0)] = "first";
        names[container->GetCheckBoxByIndex(1)] = "second";
        recorder->OnNotification = [this](KVF_NotificationMessage &m) { heard.push_back(Describe(m)); };
        return recorder;
    }
    std::string Describe(KVF_NotificationMessage &m) {
        if (auto *up = dynamic_cast<KVF_ButtonUpNotificationMessage *>(&m))
            return names[up->GetButton()] + ":up" + std::to_string(up->GetButton()->GetState());
        if (auto *down = dynamic_cast<KVF_ButtonDownNotificationMessage *>(&m))
            return names[down->GetButton()] + ":down";
        return DescribeNotification(m);
    }
    // "selected | enabled clients | checked clients and boxes | heard".
    void Note() {
        std::string enabled, checked;
        for (KVF_CheckBoxGlyph *g : {x, y, z, w}) {
            enabled += g->IsEnabled() ? names[g] : "-";
            checked += g->IsChecked() ? names[g] : "-";
        }
        checked += container->IsChecked(0) ? "1" : "-";
        checked += container->IsChecked(1) ? "2" : "-";
        notes.push_back(std::string(1, char('A' + group->GetValue())) + " " + enabled + " " + checked +
                        " | " + Joined(heard));
        heard.clear();
        KeepGoing();
    }
    static void Click(KVF_Glyph *g) {
        const KVF_Rectangle &r = g->GetBoundingBox();
        const POINT p = ClientToScreenPoint(r.x + 4, r.y + r.height / 2);
        W32SI_Click(p.x, p.y, VK_LBUTTON);
    }
    PlacingRecorder *recorder = nullptr;
    Group *group = nullptr;
    KVF_CheckBoxContainerGlyph *container = nullptr;
    KVF_CheckBoxGlyph *x = nullptr, *y = nullptr, *z = nullptr, *w = nullptr;
    std::map<KVF_Glyph *, std::string> names;
    std::vector<std::string> heard, notes;
};

TEST(KVF_ExclusiveAlternativeControlGroupGlyph, ClicksAndKeysEnableTheGovernedClients) {
    RUN_IN_A_FRESH_PROCESS();
    Program p;
    auto note = [&p] { p.Note(); };
    RunProgramHere([&p] { return p.Make(); },
                   {
                       note,
                       // Y is greyed: the press selects C, which tells the parent, and then
                       // reaches Y.
                       [&p] { Program::Click(p.y); },
                       note,
                       // On the selected alternative's client the press only reaches the client.
                       [&p] { Program::Click(p.y); },
                       note,
                       [&p] { Program::Click(p.x); },
                       note,
                       [&p] { Program::Click(p.group->GetButton(0)); },
                       note,
                       // With A selected X is enabled, and a press on it selects its owner B.
                       [&p] { Program::Click(p.x); },
                       note,
                       [] { W32SI_TypeKey(VK_DOWN); },
                       note,
                       // At the last alternative nothing changes, the indicators still turn on.
                       [] { W32SI_TypeKey(VK_DOWN); },
                       note,
                       [] { W32SI_TypeKey(VK_UP); },
                       note,
                       // The container: a press on the greyed Z checks its box, then reaches Z.
                       [&p] { Program::Click(p.z); },
                       note,
                       [&p] { Program::Click(p.container->GetCheckBoxByIndex(0)); },
                       note,
                       [&p] { Program::Click(p.container->GetCheckBoxByIndex(1)); },
                       note,
                       // Disabled and enabled again: the unchecked first box's client stays greyed.
                       [&p] {
                           p.container->SetEnabled(false);
                           p.container->SetEnabled(true);
                           p.Note();
                       },
                       // A silent value checks and enables.
                       [&p] {
                           p.container->SetValue(true, 0);
                           p.Note();
                       },
                       // The group disabled and enabled again keeps the unselected client greyed.
                       [&p] {
                           p.group->SetEnabled(false);
                           p.Note();
                           p.group->SetEnabled(true);
                           p.Note();
                       },
                   });
    // Selected alternative, enabled X Y Z W, checked X Y Z W and boxes 1 2, what the parent heard.
    const std::vector<std::string> expected = {
        "A X--- ------ | ",
        "C -Y-- -Y---- | C:up1 Y:down Y:up1",
        "C -Y-- ------ | Y:down Y:up0",
        "B X--- X----- | B:up1 X:down X:up1",
        "A X--- X----- | A:down A:up1",
        "B X--- ------ | B:up1 X:down X:up0",
        "C -Y-- ------ | C:up1 indicators",
        "C -Y-- ------ | indicators",
        "B X--- ------ | B:up1 indicators",
        "B X-Z- --Z-1- | first:up1 Z:down Z:up1",
        "B X--- --Z--- | first:down first:up0",
        "B X--W --Z--2 | second:down second:up1",
        "B X--W --Z--2 | ",
        "B X-ZW --Z-12 | ",
        "B --ZW --Z-12 | ",
        "B X-ZW --Z-12 | ",
    };
    EXPECT_EQ(p.notes, expected);
}

// The glyphs the group's column holds, as letters: b button, r row of button and client, m
// indented client, and the heights of the gaps.
std::string ColumnShape(KVF_Glyph *column) {
    std::string shape;
    for (KVF_Glyph *c = column->GetFirstChild(); c; c = column->GetNextChild(c)) {
        if (dynamic_cast<KVF_RadioButtonGlyph *>(c))
            shape += "b";
        else if (dynamic_cast<KVF_RowGlyph *>(c))
            shape += "r";
        else if (dynamic_cast<KVF_MarginGlyph *>(c))
            shape += "m";
        else if (dynamic_cast<KVF_VerticalGlueGlyph *>(c)) {
            c->UpdateDesiredSize();
            shape += "(" + std::to_string(c->GetDesiredSize().Natural.y) + ")";
        }
    }
    return shape;
}

TEST(KVF_ExclusiveAlternativeControlGroupGlyph, SharingGroupsAreSetApartByGaps) {
    EnsureFrameworkInitialized();
    KVF_Glyph *const share = Group::ShareNextButtonsClient;
    ASSERT_NE(share, nullptr);
    struct Case {
        const char *name;
        std::vector<KVF_Glyph *> clients;
        const char *shape;
        // Per selected alternative, which clients are enabled (as '+' and '-').
        std::vector<std::string> enabled;
    };
    // Client glyphs are made per case; nullptr stands for "no client", `share` for the marker,
    // and any other pointer is replaced by a fresh glyph.
    KVF_Glyph *const c = reinterpret_cast<KVF_Glyph *>(1);
    const Case cases[] = {
        {"shared, client, client", {share, c, c}, "bbm(4)bm", {"+-", "+-", "-+"}},
        {"client, shared, client", {c, share, c}, "bm(4)bbm", {"+-", "-+", "-+"}},
        {"no client, shared, client", {nullptr, share, c}, "b(8)bbm", {"-", "+", "+"}},
        {"two shared into one client", {share, share, c, c}, "bbbm(4)bm", {"+-", "+-", "+-", "-+"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        FocusRoot root;
        auto *group = new Group;
        root.AddChild(group);
        std::vector<KVF_Glyph *> clients;
        for (KVF_Glyph *client : k.clients) {
            KVF_Glyph *made = client == c ? new KVF_CheckBoxGlyph("client") : client;
            if (client == c)
                clients.push_back(made);
            group->AddToBottom("alternative", made, Group::ClientPlacement_Below);
        }
        EXPECT_EQ(ColumnShape(group), k.shape);
        for (int32_t selected = 0; selected < group->GetNumButtons(); ++selected) {
            group->SetValue(selected);
            group->SetClientEnabledStates();
            std::string states;
            for (KVF_Glyph *client : clients)
                states += client->IsEnabled() ? "+" : "-";
            EXPECT_EQ(states, k.enabled[selected]) << "selected " << selected;
        }
    }
}

TEST(KVF_ExclusiveAlternativeControlGroupGlyph, PlacementAndIndexChecks) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *group = new Group;
    root.AddChild(group);
    EXPECT_NE(ReportedAssertions([&] { group->GetValue(); }).find("SelectedButtonIndex < NumButtons"),
              std::string::npos);
    group->AddToBottom(new KVF_CheckBoxGlyph("beside"));
    group->AddToBottom("labelled", new KVF_CheckBoxGlyph("beside too"), Group::ClientPlacement_Beside);
    group->AddToBottom("below", new KVF_CheckBoxGlyph("below"), Group::ClientPlacement_Below);
    EXPECT_EQ(ColumnShape(group), "rrbm");
    EXPECT_EQ(group->GetValue(), 0);
    EXPECT_TRUE(group->GetButton(0)->IsChecked());
    EXPECT_NE(ReportedAssertions([&] { group->SetValue(3); }).find("Index < NumButtons"), std::string::npos);
    EXPECT_EQ(group->GetValue(), 0);
    // The indented client: 4 above, 8 below, 32 to the left.
    group->UpdateDesiredSize();
    KVF_Glyph *below = group->GetLastChild();
    KVF_Glyph *client = below->GetFirstChild();
    EXPECT_EQ(below->GetDesiredSize().Natural, client->GetDesiredSize().Natural + KVF_Point(32, 12));
}

} // namespace
