// The paper input: the layout of its four rows, the paper it gives for a standard and a custom
// size, the first equal standard size chosen for a paper, and the user's hand: a standard size
// picked from the drop-down fills in its width and height, and an edited width turns the choice
// into "Custom Size".

#include "KVPAPERxKVF_PaperInputGlyph.h"

#include "../../KVF/tests/KVFDialogTestSupport.h"
#include "KVF_LabelGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Input = KVPAPERxKVF_PaperInputGlyph;

const KVPAPER_PaperSize &A4() {
    return GetStandardPaperSizeByIndex(4);
}

std::string SizeShown(const Input &input) {
    return Str(input.GetSizeInput()->GetValue()) + " " + Str(input.GetWidthInput()->GetText()) + " x " +
           Str(input.GetHeightInput()->GetText());
}

std::string LabelText(KVF_Glyph *glyph) {
    auto *label = dynamic_cast<KVF_StoredLabelGlyph *>(glyph);
    return label ? Str(label->GetLabelText()) : "(no label)";
}

} // namespace

TEST(KVPAPERxKVF_PaperInputGlyph, FourRowsOfLabelledInputs) {
    EnsureFrameworkInitialized();
    Input input;
    ASSERT_EQ(input.GetNumRows(), 4);
    ASSERT_EQ(input.GetNumColumns(), 2);
    const char *labels[] = {"Paper Size:", "    Width:", "    Height:", "Orientation:"};
    for (int32_t row = 0; row < 4; ++row)
        EXPECT_EQ(LabelText(input.GetClient(row, 0)), labels[row]);
    EXPECT_EQ(input.GetClient(0, 1), input.GetSizeInput());
    EXPECT_EQ(input.GetClient(1, 1)->GetFirstChild(), input.GetWidthInput());
    EXPECT_EQ(LabelText(input.GetClient(1, 1)->GetLastChild()), "  mm");
    EXPECT_EQ(input.GetClient(2, 1)->GetFirstChild(), input.GetHeightInput());
    EXPECT_EQ(input.GetClient(3, 1), input.GetOrientationInput());
    // "Custom Size", then the 33 standard sizes in their order.
    std::vector<std::string> names;
    for (KV_ReadOnlyIterator<KV_String> it = input.GetSizeInput()->GetElementIterator(); it.IsValid();
         it.Increment())
        names.push_back(Str(it.Value()));
    ASSERT_EQ(names.size(), 34u);
    EXPECT_EQ(names[0], "Custom Size");
    EXPECT_EQ(names[1], "Letter (8 1/2 x 11 in)");
    EXPECT_EQ(names[15], "A3 (297 x 420 mm)");
    EXPECT_EQ(names[33], "ARCH 6 (34 x 44 in)");
    // The length fields hold 10 to 100000 mm.
    EXPECT_EQ(input.GetWidthInput()->GetMinimumValue(), 10);
    EXPECT_EQ(input.GetHeightInput()->GetMaximumValue(), 100000);
}

// A control nobody has set gives a portrait custom paper of the fields' starting size.
TEST(KVPAPERxKVF_PaperInputGlyph, AFreshControlGivesAPortraitCustomPaper) {
    EnsureFrameworkInitialized();
    Input input;
    std::string assertions = ReportedAssertions([&] {
        const KVPAPER_Paper paper = input.GetValue();
        EXPECT_EQ(paper.GetOrientation(), KVPAPER_Paper::Orientation_Portrait);
        EXPECT_EQ(Str(paper.GetPaperSize().GetName()), "Custom Size");
        EXPECT_EQ(paper.GetPaperSize().GetSize(), KV_Point<double>(10, 10));
    });
    EXPECT_EQ(assertions, "");
}

// SetValue chooses the first standard size equal to the paper's, else "Custom Size"; GetValue
// gives the size's default margins whatever the paper had.
TEST(KVPAPERxKVF_PaperInputGlyph, SetValueChoosesTheFirstEqualStandardSize) {
    EnsureFrameworkInitialized();
    const KVPAPER_PaperSize renamedA4("My A4", A4().GetSize(), A4().GetDefaultMargins(),
                                      KVPAPER_PaperSize::Units_Millimeters);
    struct Case {
        KVPAPER_PaperSize Size;
        KVPAPER_Paper::OrientationType Orientation;
        long Position;
        const char *Shown;
    };
    const Case cases[] = {
        {GetStandardPaperSizeByIndex(15), KVPAPER_Paper::Orientation_Portrait, 5,
         "A4 (210 x 297 mm) 210 x 297"},
        {GetStandardPaperSizeByIndex(22), KVPAPER_Paper::Orientation_Landscape, 23,
         "ANSI A (8 1/2 x 11 in) 215.9 x 279.4"},
        {renamedA4, KVPAPER_Paper::Orientation_Portrait, 0, "Custom Size 210 x 297"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Str(c.Size.GetName()));
        Input input;
        input.SetValue(KVPAPER_Paper(c.Size, c.Orientation, 10, 10, 10, 10));
        EXPECT_EQ(input.GetSizeInput()->GetValueByIndex(), c.Position);
        EXPECT_EQ(SizeShown(input), c.Shown);
        const KVPAPER_Paper paper = input.GetValue();
        EXPECT_EQ(paper.GetOrientation(), c.Orientation);
        const double margin = c.Position == 0 ? 25.4 : c.Size.GetDefaultMargins().x;
        EXPECT_EQ(paper.GetLeftMargin(), margin);
        EXPECT_EQ(paper.GetRightMargin(), margin);
        EXPECT_EQ(paper.GetTopMargin(), c.Position == 0 ? 25.4 : c.Size.GetDefaultMargins().y);
        EXPECT_EQ(paper.GetPaperSize().GetSize(), c.Size.GetSize());
        if (c.Position > 0) {
            EXPECT_EQ(paper.GetPaperSize(), c.Size);
        } else {
            EXPECT_EQ(Str(paper.GetPaperSize().GetName()), "Custom Size");
            EXPECT_EQ(paper.GetPaperSize().GetUnits(), KVPAPER_PaperSize::Units_Millimeters);
        }
    }
}

// The user picks A3 with the arrow keys of the open drop-down, then edits the width.
TEST(KVPAPERxKVF_PaperInputGlyph, PickingASizeFillsItInAndEditingTheWidthMakesItCustom) {
    RUN_IN_A_FRESH_PROCESS();
    static Input *input = nullptr;
    static std::vector<std::string> notes;
    auto note = [] {
        notes.push_back(SizeShown(*input));
        KeepGoing();
    };
    auto click = [](KVF_Glyph *glyph) {
        const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
        W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
        KeepGoing();
    };
    std::vector<std::function<void()>> steps = {note, [click] { click(input->GetSizeInput()); }};
    // A3 is the fifteenth entry below "Custom Size".
    for (int i = 0; i < 15; ++i)
        steps.push_back([] { TypeKeyAndGoOn(VK_DOWN); });
    steps.push_back([] { TypeKeyAndGoOn(VK_RETURN); });
    steps.push_back(note);
    steps.push_back([click] { click(input->GetWidthInput()); });
    steps.push_back([] {
        W32SI_TypeKey(VK_END);
        W32SI_TypeKey(VK_BACK);
        W32SI_TypeText("5");
        KeepGoing();
    });
    steps.push_back(note);
    steps.push_back([] {
        const KVPAPER_Paper paper = input->GetValue();
        notes.push_back(Str(paper.GetPaperSize().GetName()) + " " + std::to_string(paper.GetLeftMargin()) +
                        " " + std::to_string(paper.GetTopMargin()));
        KeepGoing();
    });
    RunProgramHere(
        [] {
            EnsureFrameworkInitialized();
            auto *recorder = new PlacingRecorder;
            input = new Input;
            recorder->Add(input, KVF_Rectangle(10, 10, 380, 160));
            return recorder;
        },
        steps);
    EXPECT_EQ(Joined(notes), "Custom Size 10 x 10 A3 (297 x 420 mm) 297 x 420 Custom Size 295 x 420 "
                             "Custom Size 25.400000 25.400000");
}

// A disabled control passes the notifications on and changes nothing.
TEST(KVPAPERxKVF_PaperInputGlyph, ADisabledControlLeavesItsInputsAlone) {
    EnsureFrameworkInitialized();
    Input input;
    input.SetValue(
        KVPAPER_Paper(GetStandardPaperSizeByIndex(14), KVPAPER_Paper::Orientation_Portrait, 0, 0, 0, 0));
    input.SetSelfEnabled(false);
    KVF_ControlChangeNotificationMessage fromWidth(input.GetWidthInput());
    input.HandleNotification(fromWidth, false);
    EXPECT_EQ(input.GetSizeInput()->GetValueByIndex(), 15);
    input.SetSelfEnabled(true);
    input.HandleNotification(fromWidth, true);
    EXPECT_EQ(input.GetSizeInput()->GetValueByIndex(), 15) << "the second try is left alone";
    input.HandleNotification(fromWidth, false);
    EXPECT_EQ(input.GetSizeInput()->GetValueByIndex(), 0);
}
