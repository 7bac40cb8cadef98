// The toolbar: buttons that send their command and follow their update message within one idle
// pass (greyed, enabled, pressed in), faces that switch, the standard buttons' pictures and
// tooltips, the margins, and the refusals of a default without default and of an unknown face.

#include "KVF_ToolbarGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_Application.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_EdgeContainerGlyph.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Toolbar = KVF_ToolbarGlyph;

class BoldCommandMessage : public KVF_StandardCommandMessage {};
class BoldCommandUpdateMessage : public KVF_StandardToggleCommandUpdateMessage {};

// The program's client: answers Copy while copying is available and the bold toggle always.
class CommandTarget : public KVF_NullDrawableGlyph {
public:
    void HandleUpdate(KVF_UpdateMessage &m, bool secondTry) override {
        if (secondTry)
            return;
        if (auto *copy = dynamic_cast<KVF_CopyCommandUpdateMessage *>(&m); copy && CopyAvailable) {
            copy->Enabled = true;
            m.SetHandled();
        } else if (auto *bold = dynamic_cast<BoldCommandUpdateMessage *>(&m)) {
            bold->Enabled = true;
            bold->ToggleState = Bold;
            m.SetHandled();
        }
    }
    void HandleCommand(KVF_CommandMessage &m, bool secondTry) override {
        if (secondTry)
            return;
        if (dynamic_cast<KVF_CopyCommandMessage *>(&m)) {
            ++Copies;
            m.SetHandled();
        } else if (dynamic_cast<BoldCommandMessage *>(&m)) {
            Bold = !Bold;
            m.SetHandled();
        }
    }
    bool CopyAvailable = false;
    bool Bold = false;
    int Copies = 0;
};

struct Program {
    KVF_Glyph *Make() {
        target = new CommandTarget;
        toolbar = new Toolbar(Toolbar::ButtonActive_OnFocusPath, KVF_Point(-1, -1));
        copy = toolbar->AddStandardButton(Toolbar::StandardButton_Copy);
        bold = new KVF_StandardBitmapButtonGlyph(KV_String("KVF_AddPlusSignToolbarButtonBitmap"));
        toolbar->AddButton(bold, new BoldCommandMessage, new BoldCommandUpdateMessage, KV_String());
        toolbar->AddFace(&secondFace);
        paste = toolbar->AddStandardButton(Toolbar::StandardButton_Paste);
        Toolbar::InstallIntoApplication(toolbar);
        return target;
    }
    static std::string Look(KVF_ButtonGlyph *b) {
        if (b->GetBoundingBox().x < 0)
            return "hidden";
        return std::string(b->IsEnabled() ? "enabled" : "greyed") +
               (b->GetState() == KVF_ButtonGlyph::State_Down ? " down" : "");
    }
    // "copy | bold | paste | copies".
    void Note() {
        notes.push_back(Look(copy) + " | " + Look(bold) + " | " + Look(paste) + " | " +
                        std::to_string(target->Copies));
        KeepGoing();
    }
    static void Click(KVF_Glyph *g) {
        const KVF_Point c = Centre(g->GetBoundingBox());
        const POINT p = ClientToScreenPoint(c.x, c.y);
        W32SI_Click(p.x, p.y, VK_LBUTTON);
    }
    int secondFace = 0;
    CommandTarget *target = nullptr;
    Toolbar *toolbar = nullptr;
    KVF_StandardBitmapButtonGlyph *copy = nullptr, *bold = nullptr, *paste = nullptr;
    std::vector<std::string> notes;
};

TEST(KVF_ToolbarGlyph, ButtonsSendTheirCommandsAndFollowTheirUpdatesWithinOneIdlePass) {
    RUN_IN_A_FRESH_PROCESS();
    Program p;
    auto note = [&p] { p.Note(); };
    RunProgramHere([&p] { return p.Make(); }, {
                                                  note,
                                                  [&p] {
                                                      p.target->CopyAvailable = true;
                                                      KeepGoing();
                                                  },
                                                  note,
                                                  [&p] { Program::Click(p.copy); },
                                                  note,
                                                  [&p] { Program::Click(p.bold); },
                                                  note,
                                                  [&p] {
                                                      p.target->CopyAvailable = false;
                                                      KeepGoing();
                                                  },
                                                  note,
                                                  // A greyed button sends nothing.
                                                  [&p] { Program::Click(p.copy); },
                                                  note,
                                                  [&p] { Program::Click(p.bold); },
                                                  note,
                                                  [&p] {
                                                      p.toolbar->SelectFace(&p.secondFace);
                                                      KeepGoing();
                                                  },
                                                  note,
                                                  [&p] {
                                                      p.toolbar->SelectStandardFace();
                                                      KeepGoing();
                                                  },
                                                  note,
                                              });
    // The second face's button was added while the standard face showed, and stayed hidden.
    const std::vector<std::string> expected = {
        "greyed | enabled | hidden | 0",      "enabled | enabled | hidden | 0",
        "enabled | enabled | hidden | 1",     "enabled | enabled down | hidden | 1",
        "greyed | enabled down | hidden | 1", "greyed | enabled down | hidden | 1",
        "greyed | enabled | hidden | 1",      "hidden | hidden | greyed | 1",
        "greyed | enabled | hidden | 1",
    };
    EXPECT_EQ(p.notes, expected);
}

// Beside the toolbar, a target on the focus path answers Copy, and the toolbar's parent answers
// Undo: in the toolbar's context a button reaches only the toolbar's ancestors, on the focus path
// it reaches the target too; a spike passes the default type on unchanged (the focus path).
TEST(KVF_ToolbarGlyph, TheActiveTypeDecidesWhichGlyphsTheButtonsAsk) {
    EnsureFrameworkInitialized();
    class Parent : public KVF_ColumnGlyph {
    public:
        Parent() : KVF_ColumnGlyph(ColumnJustify_Left) {}
        void HandleUpdate(KVF_UpdateMessage &m, bool secondTry) override {
            if (auto *undo = dynamic_cast<KVF_UndoCommandUpdateMessage *>(&m); undo && !secondTry) {
                undo->Enabled = true;
                m.SetHandled();
            }
        }
    };
    struct Case {
        Toolbar::ButtonActiveType Default;
        const char *Enabled; // Copy, Undo, the spike's Copy
    };
    const Case cases[] = {{Toolbar::ButtonActive_InToolbarContext, "-U+"},
                          {Toolbar::ButtonActive_OnFocusPath, "CU+"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Default);
        FocusRoot root;
        auto *parent = new Parent;
        auto *toolbar = new Toolbar(c.Default, KVF_Point(0, 0));
        auto *target = new CommandTarget;
        target->CopyAvailable = true;
        parent->AddChild(toolbar);
        parent->AddChild(target);
        root.AddChild(parent);
        target->PutOnFocusPath();
        KVF_StandardBitmapButtonGlyph *copy = toolbar->AddStandardButton(Toolbar::StandardButton_Copy);
        KVF_StandardBitmapButtonGlyph *undo = toolbar->AddStandardButton(Toolbar::StandardButton_Undo);
        KVF_ToolbarSpike spike = toolbar->AddSpike();
        KVF_StandardBitmapButtonGlyph *spiked =
            spike.AddStandardButton(Toolbar::StandardButton_Copy, KV_String(), KV_String(), KV_String(),
                                    Toolbar::ButtonActive_Default, 0);
        // The focus path is followed through glyphs that are shown.
        parent->UpdateDesiredSize();
        root.LayoutChild(parent, KVF_Point(0, 0), KVF_Point(400, 300));
        std::string enabled;
        for (KVF_StandardBitmapButtonGlyph *b : {copy, undo, spiked}) {
            static_cast<KVF_ButtonCommandAdaptorGlyph *>(b->GetParent())->Update();
            enabled += b->IsEnabled() ? (b == undo ? "U" : (b == copy ? "C" : "+")) : "-";
        }
        EXPECT_EQ(enabled, c.Enabled);
    }
}

TEST(KVF_ToolbarGlyph, StandardButtonsTakeTheirPictureAndTooltipUnlessGivenOthers) {
    EnsureFrameworkInitialized();
    const struct {
        Toolbar::StandardButtonType Type;
        const char *Bitmap;
        const char *Tooltip;
    } table[] = {
        {Toolbar::StandardButton_Properties, "KVF_PropertiesToolbarButtonBitmap", "Edit properties"},
        {Toolbar::StandardButton_Inspect, "KVF_InspectToolbarButtonBitmap", "Inspect properties"},
        {Toolbar::StandardButton_PageSetup, "KVF_PageSetupToolbarButtonBitmap", "Page Setup"},
        {Toolbar::StandardButton_PrintPreview, "KVF_PrintPreviewToolbarButtonBitmap", "Print Preview"},
        {Toolbar::StandardButton_Print, "KVF_PrintToolbarButtonBitmap", "Print"},
        {Toolbar::StandardButton_Cut, "KVF_CutToolbarButtonBitmap", "Cut"},
        {Toolbar::StandardButton_Copy, "KVF_CopyToolbarButtonBitmap", "Copy"},
        {Toolbar::StandardButton_Paste, "KVF_PasteToolbarButtonBitmap", "Paste"},
        {Toolbar::StandardButton_Delete, "KVF_DeleteCrossToolbarButtonBitmap", "Delete"},
        {Toolbar::StandardButton_Add, "KVF_AddPlusSignToolbarButtonBitmap", "Add"},
        {Toolbar::StandardButton_Undo, "KVF_UndoToolbarButtonBitmap", "Undo"},
        {Toolbar::StandardButton_Redo, "KVF_RedoToolbarButtonBitmap", "Redo"},
        {Toolbar::StandardButton_BrowseBack, "KVF_BrowseBack_ToolbarButtonBitmap", "Go Back"},
        {Toolbar::StandardButton_BrowseForward, "KVF_BrowseForward_ToolbarButtonBitmap", "Go Forward"},
    };
    Toolbar toolbar(Toolbar::ButtonActive_InToolbarContext, KVF_Point(2, 3));
    for (const auto &row : table) {
        SCOPED_TRACE(row.Tooltip);
        EXPECT_EQ(Toolbar::GetStandardButtonBitmapName(row.Type), KV_String(row.Bitmap));
        KVF_StandardBitmapButtonGlyph *b = toolbar.AddStandardButton(row.Type);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetTooltipMessageText(), KV_String(row.Tooltip));
        EXPECT_EQ(b->GetToggleMode(), KVF_ButtonGlyph::ToggleMode_OneState);
        // Every picture is a generated 16 x 16 resource, not the empty default image.
        EXPECT_EQ(b->GetButtonImage().GetSize(), KVF_Point(16, 16));
    }
    KVF_StandardBitmapButtonGlyph *own = toolbar.AddStandardButton(
        Toolbar::StandardButton_Cut, KV_String("KVF_CopyToolbarButtonBitmap"), "Snip");
    EXPECT_EQ(own->GetTooltipMessageText(), KV_String("Snip"));
    EXPECT_EQ(own->GetButtonImage().GetSize(), KVF_Point(16, 16));

    const std::string reported = ReportedAssertions(
        [&] { EXPECT_EQ(toolbar.AddStandardButton(Toolbar::StandardButtonType(14)), nullptr); });
    EXPECT_NE(reported.find("false"), std::string::npos);
}

TEST(KVF_ToolbarGlyph, MarginsSpacersAndTheRightJustificationSpacer) {
    EnsureFrameworkInitialized();
    // (-1, -1): half the frame thickness metric (3 at standard density) on each axis.
    for (const auto &c :
         {std::pair{KVF_Point(-1, -1), KVF_Point(1, 1)}, std::pair{KVF_Point(4, -1), KVF_Point(4, 1)}}) {
        Toolbar toolbar(Toolbar::ButtonActive_OnFocusPath, c.first);
        toolbar.AddClient(new KVF_NullDrawableGlyph(KVF_Point(30, 10)));
        toolbar.AddSpacer(2);
        toolbar.AddClient(new KVF_NullDrawableGlyph(KVF_Point(20, 10)));
        toolbar.UpdateDesiredSize();
        EXPECT_EQ(toolbar.GetDesiredSize().Natural,
                  KVF_Point(30 + 16 + 20 + 2 * c.second.x, 10 + 2 * c.second.y));
    }
    FocusRoot root;
    auto *toolbar = new Toolbar(Toolbar::ButtonActive_OnFocusPath, KVF_Point(0, 0));
    auto *left = new KVF_NullDrawableGlyph(KVF_Point(30, 10)),
         *right = new KVF_NullDrawableGlyph(KVF_Point(20, 10));
    toolbar->AddClient(left);
    toolbar->AddRightJustificationSpacer();
    toolbar->AddClient(right);
    root.AddChild(toolbar);
    toolbar->UpdateDesiredSize();
    root.LayoutChild(toolbar, KVF_Point(0, 0), KVF_Point(300, 10));
    EXPECT_EQ(left->GetBoundingBox().x, 0);
    EXPECT_EQ(right->GetBoundingBox().x, 280);
}

TEST(KVF_ToolbarGlyph, SpikesAreRowsOfTheirOwnAndTakeTheActiveTypeAsGiven) {
    EnsureFrameworkInitialized();
    Toolbar toolbar(Toolbar::ButtonActive_InToolbarContext, KVF_Point(0, 0));
    KVF_ToolbarSpike spike = toolbar.AddSpike();
    ASSERT_NE(spike.GetRow(), nullptr);
    EXPECT_EQ(spike.GetRow()->GetParent(), toolbar.GetCurrentFace());
    spike.AddStandardButton(Toolbar::StandardButton_Undo, KV_String(), KV_String(), KV_String(),
                            Toolbar::ButtonActive_Default, Toolbar::ButtonAutoRepeat_On);
    spike.AddSpacer(1);
    EXPECT_EQ(spike.GetRow()->CountNumberOfDirectChildren(), 2);
    auto *adaptor = dynamic_cast<KVF_ButtonCommandAdaptorGlyph *>(spike.GetRow()->GetFirstChild());
    ASSERT_NE(adaptor, nullptr);
    EXPECT_EQ(adaptor->GetClientButton()->GetMouseAutorepeatMode(),
              KVF_ButtonGlyph::MouseAutorepeatMode_UpAndDown);
    spike.Clear();
    EXPECT_EQ(spike.GetRow()->CountNumberOfDirectChildren(), 0);
}

TEST(KVF_ToolbarGlyph, AnUnknownFaceLeavesNoRowAndLaterAdditionsAreRefused) {
    EnsureFrameworkInitialized();
    int unknown = 0;
    std::string reported = ReportedAssertions([&] {
        Toolbar toolbar(Toolbar::ButtonActive_OnFocusPath, KVF_Point(0, 0));
        toolbar.SelectFace(&unknown);
        EXPECT_EQ(toolbar.GetCurrentFace(), nullptr);
        // Nothing is added and nothing leaks.
        toolbar.AddClient(new KVF_NullDrawableGlyph(5));
        EXPECT_EQ(toolbar.AddStandardButton(Toolbar::StandardButton_Add), nullptr);
        toolbar.AddSpacer(1);
        toolbar.SelectStandardFace();
        EXPECT_NE(toolbar.GetCurrentFace(), nullptr);
        EXPECT_EQ(toolbar.GetCurrentFace()->CountNumberOfDirectChildren(), 0);
    });
    EXPECT_NE(reported.find("lib/KVF/KVF_ToolbarGlyph"), std::string::npos);
    EXPECT_NE(reported.find("G\n"), std::string::npos) << reported;
    reported = ReportedAssertions([] { Toolbar toolbar(Toolbar::ButtonActive_Default, KVF_Point(0, 0)); });
    EXPECT_NE(reported.find("aDefaultButtonActive != ButtonActive_Default"), std::string::npos);
}

} // namespace
