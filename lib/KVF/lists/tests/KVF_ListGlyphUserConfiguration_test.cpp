// The saved view of a list: the element state records and the focus keys written to a registry
// folder, and the restore into a refilled list (open elements, the focus row on the same screen
// row, one selection, a planted focus element, the default open state of elements the folder does
// not know), including folders whose records are damaged or foreign.

#include "KVF_ListGlyph.h"

#include "KVFControlTestSupport.h"
#include "KV_MD4.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using L = KVF_ListGlyph;

constexpr KVF_Coordinate RowHeight = 16;

// A row identified by the digest of its text, as the text-bearing elements are.
class TextElement : public KVF_ListGlyphElement {
public:
    explicit TextElement(std::string text) : Text(std::move(text)) {}
    KV_UID GetId() const override { return IdOf(Text); }
    void DrawSelf(KVF_Canvas &, const KV_Rectangle<long> &,
                  const KVF_ListGlyphElementDrawState &) const override {}
    KVF_Coordinate GetWidth() const override { return static_cast<KVF_Coordinate>(6 * Text.size()); }
    KVF_Coordinate GetHeight() const override { return RowHeight; }

    static KV_UID IdOf(const std::string &text) {
        KV_Hasher h;
        h << KV_String(text.c_str());
        return h.GetHash();
    }
    std::string Text;
};

// An element whose children are made on its first opening.
class LazyElement : public TextElement {
public:
    LazyElement(std::string text, std::vector<std::string> children)
        : TextElement(std::move(text)), Children(std::move(children)) {}
    bool HasChildren() const override { return true; }
    void CreateVirtualChildren() const override {
        for (const std::string &c : Children)
            AddVirtualChild(new TextElement(c));
    }
    std::vector<std::string> Children;
};

std::string TextOf(const KVF_ListGlyphElement *e) {
    return e ? static_cast<const TextElement *>(e)->Text : "-";
}

// A list in a focused tree, shown four rows high.
struct ViewFixture {
    ViewFixture() {
        EnsureFrameworkInitialized();
        list = new L(L::ListMode_Hierarchical);
        root.AddChild(list);
        const KVF_Coordinate t = list->GetBorderThickness();
        root.LayoutChild(list, KVF_Rectangle(0, 0, 300, 4 * RowHeight + 2 * t));
    }
    ~ViewFixture() { root.DeleteChildren(); }

    // A (A1, A2 (A2a, A2b), A3), B (B1), C made lazily (C1, C2), D, each root's extra children
    // appended after the first ones; everything closed, as a fresh filling leaves it.
    void Fill(const std::vector<std::string> &extraRoots = {}) {
        list->Clear();
        auto *a = Add(nullptr, "A");
        Add(a, "A1");
        auto *a2 = Add(a, "A2");
        Add(a2, "A2a");
        Add(a2, "A2b");
        Add(a, "A3");
        auto *b = Add(nullptr, "B");
        Add(b, "B1");
        list->InsertAsLastRoot(new LazyElement("C", {"C1", "C2"}));
        Add(nullptr, "D");
        for (const std::string &r : extraRoots)
            Add(Add(nullptr, r), r + "1");
    }
    TextElement *Add(KVF_ListGlyphElement *parent, const std::string &text) {
        auto *e = new TextElement(text);
        if (parent)
            list->InsertAsLastChild(parent, e);
        else
            list->InsertAsLastRoot(e);
        return e;
    }
    KVF_ListGlyphElement *operator[](const std::string &text) const {
        for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, L::Subset_All))
            if (TextOf(e) == text)
                return e;
        return nullptr;
    }
    std::string Collect(bool (*pick)(const KVF_ListGlyphElement *)) const {
        std::string out;
        for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, L::Subset_All))
            if (pick(e))
                out += (out.empty() ? "" : " ") + TextOf(e);
        return out;
    }
    std::string Opened() const {
        return Collect([](const KVF_ListGlyphElement *e) { return e->IsOpen(); });
    }
    std::string Selected() const {
        return Collect([](const KVF_ListGlyphElement *e) { return e->IsSelected(); });
    }
    // The focus element, its screen row (focus index - top index) and the top index.
    std::string Focus() const {
        return TextOf(list->GetFocusElement()) + " row " +
               std::to_string(list->GetFocusVisibleIndex() - list->GetTopVisibleIndex()) + " top " +
               std::to_string(list->GetTopVisibleIndex());
    }
    std::string Problems() const {
        return ReportedAssertions([this] { list->AssertState(); });
    }

    FocusRoot root;
    L *list = nullptr;
};

// The view a user left: A, A2 and C open, focus on A2b on the third screen row, and two selected
// elements (only a program selects several).
void LeaveView(ViewFixture &f) {
    f.list->Open(f["A"]);
    f.list->Open(f["A2"]);
    f.list->Open(f["C"]);
    // Rows: A A1 A2 A2a A2b A3 B C C1 C2 D.
    f.list->StateChange_ChangeTopVisibleElement(2);
    f.list->SetFocus(f["A2b"], false);
    f.list->Select(f["A1"], false);
    f.list->Select(f["B"], false);
}

TEST(KVF_ListGlyphUserConfiguration, SaveClearRefillLoadRestoresTheView) {
    ViewFixture f;
    f.Fill();
    LeaveView(f);
    ASSERT_EQ(f.Focus(), "A2b row 2 top 2");
    KV_RegistryFolder folder;
    f.list->SaveUserConfiguration(&folder);
    EXPECT_FALSE(L::IsNullConfiguration(&folder));
    EXPECT_EQ(KV_GetInt32(&folder, "TotalNumElements", 0), 12);
    EXPECT_EQ(KV_GetInt32(&folder, "NumVisibleElements", 0), 11);
    EXPECT_EQ(KV_GetInt32(&folder, "FocusElementIndex", 0), 4);
    EXPECT_EQ(KV_GetInt32(&folder, "FocusElementPosition", 0), 2);
    EXPECT_FALSE(folder.DoesExist("NewFocusElementFlag"));

    f.list->Clear();
    f.Fill();
    f.list->LoadUserConfiguration(&folder, L::DefaultElementOpenState_Closed);
    EXPECT_EQ(f.Opened(), "A A2 C");
    EXPECT_EQ(f.Focus(), "A2b row 2 top 2");
    // The last selected element in whole-forest order is the one kept.
    EXPECT_EQ(f.Selected(), "B");
    EXPECT_EQ(f.Problems(), "");
}

TEST(KVF_ListGlyphUserConfiguration, StateRecordsAreTheVersionThenEighteenBytesPerElement) {
    ViewFixture f;
    f.Add(f.Add(nullptr, "P"), "Q");
    f.list->Open(f["P"]);
    f.list->Select(f["Q"], true);
    KV_RegistryFolder folder;
    f.list->SaveUserConfiguration(&folder);

    std::string expected("\x01\x00\x00\x00", 4);
    const auto record = [&expected](const std::string &text, bool selected, bool open) {
        const KV_UID id = TextElement::IdOf(text);
        for (int w = 0; w < 4; ++w)
            for (int b = 0; b < 4; ++b)
                expected += static_cast<char>((id.GetWord(w) >> (8 * b)) & 0xff);
        expected += static_cast<char>(selected);
        expected += static_cast<char>(open);
    };
    record("P", false, true);
    record("Q", true, false);
    const auto *item = dynamic_cast<const KV_BinaryDataRegistryItem *>(folder.FindItem("ElementStates"));
    ASSERT_NE(item, nullptr);
    const KV_String &data = item->GetData();
    EXPECT_EQ(std::string(data.GetCharPtr(), data.GetLength()), expected);
    EXPECT_EQ(KV_GetUID(&folder, "FocusElement", KV_UID()), TextElement::IdOf("P"));
}

// A folder where nothing was saved: the default open state goes to the whole list, focus and
// selection stay as the filling left them.
TEST(KVF_ListGlyphUserConfiguration, EmptyFolderAppliesTheDefaultToEveryElement) {
    struct Case {
        L::LoadUserConfiguration_DefaultElementOpenStateType Default;
        const char *Opened;
    };
    const Case cases[] = {
        {L::DefaultElementOpenState_Open, "A A2 B C"},
        {L::DefaultElementOpenState_Closed, ""},
        {L::DefaultElementOpenState_Unchanged, "B"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Default);
        ViewFixture f;
        f.Fill();
        f.list->Open(f["B"]);
        f.list->Select(f["D"], true);
        KV_RegistryFolder folder;
        EXPECT_TRUE(L::IsNullConfiguration(&folder));
        f.list->LoadUserConfiguration(&folder, c.Default);
        EXPECT_EQ(f.Opened(), c.Opened);
        EXPECT_EQ(f.Selected(), "D");
        EXPECT_EQ(f.Problems(), "");
    }
    // An empty list saved is a null configuration too.
    ViewFixture empty;
    KV_RegistryFolder folder;
    empty.list->SaveUserConfiguration(&folder);
    EXPECT_TRUE(L::IsNullConfiguration(&folder));
}

TEST(KVF_ListGlyphUserConfiguration, ElementsAddedSinceTheSaveGetTheDefaultOpenState) {
    struct Case {
        L::LoadUserConfiguration_DefaultElementOpenStateType Default;
        const char *Opened;
    };
    // E and its child are new; A1 ... A3 were removed; A2 is gone with them.
    const Case cases[] = {
        {L::DefaultElementOpenState_Open, "A C E"},
        {L::DefaultElementOpenState_Closed, "A C"},
        {L::DefaultElementOpenState_Unchanged, "A C"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Default);
        ViewFixture f;
        f.Fill();
        LeaveView(f);
        KV_RegistryFolder folder;
        f.list->SaveUserConfiguration(&folder);
        f.Fill({"E"});
        for (const char *gone : {"A1", "A2", "A3"})
            f.list->Delete(f[gone]);
        f.Add(f["A"], "A4");
        f.list->LoadUserConfiguration(&folder, c.Default);
        EXPECT_EQ(f.Opened(), c.Opened);
        EXPECT_EQ(f.Selected(), "B");
        EXPECT_EQ(f.Problems(), "");
    }
}

TEST(KVF_ListGlyphUserConfiguration, PlantedFocusElementOpensItsAncestorsAndIsTheOnlySelection) {
    ViewFixture f;
    f.Fill();
    f.list->Select(f["B"], true);
    KV_RegistryFolder folder;
    f.list->SaveUserConfiguration(&folder);
    L::SetUserConfigurationFocusElement(&folder, TextElement::IdOf("A2b"));
    EXPECT_TRUE(KV_GetBool(&folder, "NewFocusElementFlag", false));

    f.Fill();
    f.list->LoadUserConfiguration(&folder, L::DefaultElementOpenState_Closed);
    EXPECT_EQ(f.Opened(), "A A2");
    EXPECT_EQ(f.Selected(), "A2b");
    // Rows A A1 A2 A2a A2b ...: the focus row was scrolled into the four-row page, and the saved
    // screen row (0) then put it at the top.
    EXPECT_EQ(f.Focus(), "A2b row 0 top 4");
    EXPECT_EQ(f.Problems(), "");
}

TEST(KVF_ListGlyphUserConfiguration, PlantedFocusElementInAFolderNeverSaved) {
    ViewFixture f;
    f.Fill();
    KV_RegistryFolder folder;
    L::SetUserConfigurationFocusElement(&folder, TextElement::IdOf("C2"));
    // Nothing saved: only the default open state applies, the planted focus waits for a save.
    f.list->LoadUserConfiguration(&folder, L::DefaultElementOpenState_Unchanged);
    EXPECT_EQ(f.Focus(), "A row 0 top 0");
    KV_SetInt32(&folder, "TotalNumElements", 0);
    f.list->LoadUserConfiguration(&folder, L::DefaultElementOpenState_Open);
    // The lazily made C2 is reached because C is opened on the way.
    EXPECT_EQ(f.Opened(), "A A2 B C");
    EXPECT_EQ(f.Selected(), "C2");
    EXPECT_EQ(f.Focus(), "C2 row 3 top 7");
    EXPECT_EQ(f.Problems(), "");
}

TEST(KVF_ListGlyphUserConfiguration, EqualIdentifiersShareOneRecord) {
    ViewFixture f;
    f.Add(f.Add(nullptr, "Same"), "x");
    f.Add(f.Add(nullptr, "Other"), "y");
    f.Add(f.Add(nullptr, "Same"), "z");
    // The second "Same" is saved open and selected after the first, so its record wins.
    f.list->Open(f.list->FindElementByIndex(2, L::Subset_All));
    f.list->Open(f.list->FindElementByIndex(4, L::Subset_All));
    f.list->Select(f.list->FindElementByIndex(4, L::Subset_All), true);
    KV_RegistryFolder folder;
    f.list->SaveUserConfiguration(&folder);

    f.list->Clear();
    f.Add(f.Add(nullptr, "Same"), "x");
    f.Add(f.Add(nullptr, "Other"), "y");
    f.Add(f.Add(nullptr, "Same"), "z");
    f.list->LoadUserConfiguration(&folder, L::DefaultElementOpenState_Closed);
    EXPECT_EQ(f.Opened(), "Same Other Same");
    // Both are marked selected by the shared record, and the exclusive selection keeps the last.
    EXPECT_EQ(f.Selected(), "Same");
    EXPECT_TRUE(f.list->FindElementByIndex(4, L::Subset_All)->IsSelected());
    EXPECT_EQ(f.Problems(), "");
}

// A focus element that is gone or hidden falls back to the saved index when the number of rows
// is within one of the saved number; otherwise the focus stays where the filling left it.
TEST(KVF_ListGlyphUserConfiguration, LostFocusElementFallsBackToTheSavedIndex) {
    struct Case {
        const char *Name;
        std::vector<std::string> Removed;
        std::vector<std::string> ExtraRoots;
        bool HideFocus; // A2 gets another text, so it has no record and stays closed
        const char *Focus;
    };
    // Saved: 11 rows A A1 A2 A2a A2b A3 B C C1 C2 D, focus A2b at index 4 on screen row 2.
    const Case cases[] = {
        {"focus removed, one row fewer", {"A2b"}, {}, false, "A3 row 2 top 2"},
        {"focus and one more removed", {"A2b", "A1"}, {}, false, "A row 0 top 0"},
        {"focus hidden, one row fewer", {}, {"E"}, true, "B row 2 top 2"},
        {"focus hidden, two rows fewer", {}, {}, true, "A row 0 top 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ViewFixture f;
        f.Fill();
        LeaveView(f);
        KV_RegistryFolder folder;
        f.list->SaveUserConfiguration(&folder);
        f.Fill(c.ExtraRoots);
        for (const std::string &gone : c.Removed)
            f.list->Delete(f[gone]);
        if (c.HideFocus)
            static_cast<TextElement *>(f["A2"])->Text = "A2 renamed";
        f.list->LoadUserConfiguration(&folder, L::DefaultElementOpenState_Closed);
        EXPECT_EQ(f.Focus(), c.Focus);
        EXPECT_EQ(f.Problems(), "");
    }
}

// Damaged or foreign element states: the record count is the one the bytes present hold, and any
// disagreement with the stored total means no records. The elements get the default open state,
// nothing is selected, and the focus is still restored by identifier.
TEST(KVF_ListGlyphUserConfiguration, DamagedElementStatesGiveNoRecords) {
    struct Case {
        const char *Name;
        int32_t Total;
        int32_t Version;
        int RecordBytes; // bytes after the version; -1: no version word either
    };
    const Case cases[] = {
        {"total far beyond the data", 2147483647, 1, 18 * 12},
        {"total one more than the data", 13, 1, 18 * 12},
        {"total one less than the data", 11, 1, 18 * 12},
        {"a record cut short", 12, 1, 18 * 12 - 5},
        {"no version word", 12, 1, -1},
        {"negative total", -5, 1, 18 * 12},
        {"another version", 12, 2, 18 * 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ViewFixture f;
        f.Fill();
        LeaveView(f);
        KV_RegistryFolder folder;
        f.list->SaveUserConfiguration(&folder);
        auto *item = dynamic_cast<KV_BinaryDataRegistryItem *>(folder.FindItem("ElementStates"));
        ASSERT_NE(item, nullptr);
        const KV_String saved = item->GetData();
        KV_BinaryStreamFormatter out = folder.OpenBinaryDataForWriting("ElementStates");
        if (c.RecordBytes >= 0) {
            out.PutInt32(c.Version);
            out.PutLiteralText(KV_String(saved.GetCharPtr() + 4, c.RecordBytes));
        }
        KV_SetInt32(&folder, "TotalNumElements", c.Total);

        f.Fill();
        f.list->Open(f["B"]);
        f.list->Select(f["D"], true);
        f.list->LoadUserConfiguration(&folder, L::DefaultElementOpenState_Unchanged);
        EXPECT_EQ(f.Opened(), "B");
        EXPECT_EQ(f.Selected(), "");
        // Rows A B B1 C D: A2b is hidden, so the saved index is used when the rows are within one
        // of the saved count; here they are not (5 against 11) and the focus stays at A.
        EXPECT_EQ(TextOf(f.list->GetFocusElement()), "A");
        EXPECT_EQ(f.Problems(), "");
    }
}

TEST(KVF_ListGlyphUserConfiguration, DamagedRecordsStillRestoreTheFocusByIdentifier) {
    ViewFixture f;
    f.Fill();
    f.list->Open(f["B"]);
    f.list->SetFocus(f["B1"], true);
    KV_RegistryFolder folder;
    f.list->SaveUserConfiguration(&folder);
    KV_SetInt32(&folder, "TotalNumElements", 1000000);

    f.Fill();
    f.list->LoadUserConfiguration(&folder, L::DefaultElementOpenState_Open);
    EXPECT_EQ(f.Opened(), "A A2 B C");
    EXPECT_EQ(TextOf(f.list->GetFocusElement()), "B1");
    EXPECT_EQ(f.Problems(), "");
}

TEST(KVF_ListGlyphUserConfiguration, AnUnknownDefaultOpenStateIsAPreconditionViolation) {
    ViewFixture f;
    f.Fill();
    KV_RegistryFolder folder;
    const auto bad = static_cast<L::LoadUserConfiguration_DefaultElementOpenStateType>(7);
    EXPECT_NE(ReportedAssertions([&] { f.list->LoadUserConfiguration(&folder, bad); }).find("false"),
              std::string::npos);
    EXPECT_EQ(f.Opened(), "");
}

} // namespace
