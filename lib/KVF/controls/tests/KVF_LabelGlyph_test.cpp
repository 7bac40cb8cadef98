// Labels and client labels: size requests from text, characters and margins, the mnemonic that
// reaches the following focusable control, the disabled look, the tooltip over a cut-off text,
// and the client label's size and layout by position.

#include "KVF_ClientLabelGlyph.h"
#include "KVF_LabelGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_RowGlyph.h"
#include "KVF_Tooltips.h"

#include <gtest/gtest.h>

namespace {

// Expected sizes are measured with the same font metrics that the labels are compared against, so
// the tests do not depend on the pixel sizes of one machine's fonts.
KVF_Point Measure(const char *text, KVF_FontMetricType font = KVF_FontMetric_Label) {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    return KVF_GetFontMetric(font).GetSize(text, dc.GetDC());
}

TEST(KVF_LabelGlyph, SizeRequests) {
    EnsureFrameworkInitialized();
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const KVR_ConcreteFont &font = KVF_GetFontMetric(KVF_FontMetric_Label);
    // Dynamic labels are sized by a number of average characters, whatever their text. With an
    // average width of 6, five characters ask for 30 and may not grow, while zero characters ask
    // for 6 and may stretch.
    const int32_t average = font.GetAverageCharWidth(dc.GetDC()), height = font.GetHeight(dc.GetDC());
    // As a maximum width this marks a label that takes any width offered. The heights in the table
    // stay fixed at one line even then.
    constexpr int32_t Stretchable = KVF_Glyph::GlyphSizeRequest::StretchableSize;
    struct Case {
        const char *what;
        KVF_LabelGlyph *label;
        KVF_Point natural, maximum;
    } cases[] = {
        {"empty", new KVF_StoredLabelGlyph(""), {0, Measure("X").y}, {Stretchable, Measure("X").y}},
        {"doubled ampersand", new KVF_InlineStoredLabelGlyph("Fish && Chips"), Measure("Fish & Chips"),
         Measure("Fish & Chips")},
        {"mnemonic", new KVF_InlineStoredLabelGlyph("&Name"), Measure("Name"), Measure("Name")},
        {"dynamic of 0 characters",
         new KVF_DynamicLabelGlyph(0, "long text here"),
         {average, height},
         {Stretchable, height}},
        {"dynamic of 5 characters",
         new KVF_DynamicLabelGlyph(5, "x"),
         {5 * average, height},
         {5 * average, height}},
    };
    // These labels have no parent, so the loop deletes them itself. The checks are EXPECT, not
    // ASSERT, so a failed one does not skip the delete.
    for (const Case &c : cases) {
        c.label->UpdateDesiredSize();
        EXPECT_EQ(c.label->GetDesiredSize().Natural, c.natural) << c.what;
        EXPECT_EQ(c.label->GetDesiredSize().Maximum, c.maximum) << c.what;
        delete c.label;
    }
    // Margin and border on every side; the sizing model text instead of the text.
    KVF_StoredAttributeLabelGlyph framed("ab");
    framed.SetMargin(KVF_Point(3, 1));
    framed.SetBorder(KVF_Canvas::Border_Sunken);
    framed.SetSizingModelText("Model");
    framed.SetIsHorizontallyStretchable(false);
    framed.UpdateDesiredSize();
    // Margin and border thickness count twice in each direction. With a border 2 thick, the
    // request is the width of "Model" plus 2 * (3 + 2) = 10 and its height plus 2 * (1 + 2) = 6.
    const KVF_Point T = KVF_Canvas::GetBorderThickness(KVF_Canvas::Border_Sunken);
    EXPECT_EQ(framed.GetDesiredSize().Natural, Measure("Model") + KVF_Point(2 * (3 + T.x), 2 * (1 + T.y)));
    EXPECT_EQ(framed.GetDesiredSize().Maximum, framed.GetDesiredSize().Natural);
}

// A focusable control that counts the dialog's keyboard hand-over.
class Control : public KVF_ControlGlyph {
public:
    void HandleKeyboardInitiatedDialogFocusGain() override { ++Gains; }
    int Gains = 0;
};

// The search goes through the glyphs that follow the label and down into the row, but not into a
// control that cannot take the focus. The tree offers a wrong candidate at each of these points,
// and one more focusable control after the right one.
TEST(KVF_LabelGlyph, MnemonicReachesTheFirstFocusableControlAfterTheLabel) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *label = new KVF_StoredLabelGlyph("&Value");
    auto *hidden = new Control; // of zero extent: skipped with its subtree
    auto *row =
        new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Top); // holds an unfocusable control, then the target
    auto *unfocusable = new Control;
    unfocusable->MakeUnfocusable();
    auto *inside = new Control; // a child of the unfocusable control: not searched
    unfocusable->AddChild(inside);
    auto *target = new Control;
    auto *focused = new Control;
    root.AddChild(label);
    root.AddChild(hidden);
    root.AddChild(row);
    row->AddChild(unfocusable);
    row->AddChild(target);
    root.AddChild(focused);
    // The control named hidden gets no layout, which is what leaves it without extent.
    root.LayoutChild(label, KVF_Rectangle(0, 0, 50, 10));
    root.LayoutChild(row, KVF_Rectangle(0, 20, 100, 10));
    row->LayoutChild(unfocusable, KVF_Rectangle(0, 0, 50, 10));
    unfocusable->LayoutChild(inside, KVF_Rectangle(0, 0, 10, 10));
    row->LayoutChild(target, KVF_Rectangle(50, 0, 50, 10));
    // The focus starts on another control, so the test can tell a query that moves it from one
    // that does not.
    focused->PutOnFocusPath();

    EXPECT_EQ(label->Cust_GetTargetGlyph(), target);
    // Perform is left unset here: the label answers that the key is its mnemonic, but the focus
    // stays where it was.
    KVF_MnemonicQueryMessage ask('v');
    label->Dispatch(ask);
    EXPECT_TRUE(ask.IsHandled());
    EXPECT_TRUE(focused->IsOnFocusPath());
    // With Perform set the same query moves the focus. The capital letter shows that case is
    // ignored.
    KVF_MnemonicQueryMessage apply('V');
    apply.Perform = true;
    label->Dispatch(apply);
    EXPECT_TRUE(apply.IsHandled());
    EXPECT_TRUE(target->IsOnFocusPath());
    // Exactly one gain: the earlier question without Perform must not have notified the control.
    EXPECT_EQ(target->Gains, 1);
    KVF_MnemonicQueryMessage other('x');
    label->Dispatch(other);
    EXPECT_FALSE(other.IsHandled());
}

TEST(KVF_LabelGlyph, DisabledLookUnlessTheOptionKeepsTheNormalOne) {
    EnsureFrameworkInitialized();
    // Each call builds its own root, label and bitmap of the same size, so two results can differ
    // only through the option and the enabled state.
    auto draw = [](uint32_t options, bool enabled) {
        FocusRoot root;
        auto *label = new KVF_StoredLabelGlyph("Mmm", options);
        root.AddChild(label);
        root.LayoutChild(label, KVF_Rectangle(0, 0, 40, 20));
        label->SetEnabled(enabled);
        BitmapCanvas c(40, 20);
        label->Draw(c.Canvas);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                pixels.push_back(c.At(x, y).GetPackedValue());
        return pixels;
    };
    // The enabled look is the reference. The disabled one must differ from it somewhere, and with
    // the option it must match it pixel for pixel.
    const auto normal = draw(0, true);
    EXPECT_NE(draw(0, false), normal);
    EXPECT_EQ(draw(KVF_LabelGlyph::Option_DrawNormalWhileDisabled, false), normal);
}

TEST(KVF_LabelGlyph, CutOffTextShowsAsATooltipOverTheLabel) {
    RUN_IN_A_FRESH_PROCESS();
    // Static, so that the start function and the steps can reach it without a capture.
    static KVF_StoredLabelGlyph *label = nullptr;
    std::vector<std::string> answers;
    auto ask = [&answers] {
        KVF_TooltipsMessage tip;
        label->Dispatch(tip);
        // A dash stands for a message that the label left unhandled, meaning no tooltip.
        answers.push_back(tip.IsHandled() ? tip.GetMessageText().GetCharPtr() : "-");
        KeepGoing();
    };
    // The steps run in list order. (15, 15) lies inside the label's box and (200, 200) outside it.
    // The last answer is a dash although the text is still cut off, because the pointer has left
    // the label.
    RunProgramHere(
        [] {
            auto *recorder = new PlacingRecorder;
            label = new KVF_StoredLabelGlyph("Short");
            recorder->Add(label, KVF_Rectangle(10, 10, 60, 20));
            return recorder;
        },
        {[] { MovePointerInClient(15, 15); }, ask,
         // A longer text is drawn in the same space, cut off, and shown whole as a tooltip.
         [] {
             label->SetLabelText("A much longer text than fits");
             MovePointerInClient(15, 15);
         },
         ask, [] { MovePointerInClient(200, 200); }, ask});
    EXPECT_EQ(answers, (std::vector<std::string>{"-", "A much longer text than fits", "-"}));
}

TEST(KVF_ClientLabelGlyph, SizeByPosition) {
    EnsureFrameworkInitialized();
    using CL = KVF_ClientLabelGlyph;
    const KVF_Point L = Measure("Caption");
    // The gap between caption and client when stacked, the indent of a client below or above its
    // caption, and the gap when they stand side by side.
    const int32_t V = 4, above = 24, left = 12;
    struct Case {
        CL::LabelPositionType position;
        KVF_Point natural;
    } cases[] = {
        // The margin is reserved above the client whether or not the client is indented.
        {CL::LabelPosition_AboveIndented, {std::max(100 + above, L.x), 30 + L.y + V}},
        {CL::LabelPosition_AboveCentered, {std::max(100 + above, L.x), 30 + L.y + V}},
        {CL::LabelPosition_LeftCentered, {100 + L.x + left, std::max(30, L.y)}},
        {CL::LabelPosition_BelowIndented, {std::max(100 + above, L.x), 30 + L.y + V}},
    };
    // With a caption of 45 by 13, the stacked positions ask for max(124, 45) by 30 + 13 + 4 = 47,
    // and the left one for 100 + 45 + 12 = 157 by 30. The ampersand of the mnemonic adds no width.
    for (const Case &c : cases) {
        KVF_StoredTextClientLabelGlyph label(new FixedGlyph(KVF_Point(100, 30)), "&Caption", c.position);
        label.UpdateDesiredSize();
        EXPECT_EQ(label.GetDesiredSize().Natural, c.natural) << c.position;
    }
    // The inline variant puts no gap between caption and client, so the width is just the sum of
    // the two.
    KVF_InlineStoredTextClientLabelGlyph inline_("&Caption", new FixedGlyph(KVF_Point(100, 30)));
    inline_.UpdateDesiredSize();
    EXPECT_EQ(inline_.GetDesiredSize().Natural, KVF_Point(100 + L.x, std::max(30, L.y)));
}

TEST(KVF_ClientLabelGlyph, LayoutAndMnemonic) {
    EnsureFrameworkInitialized();
    using CL = KVF_ClientLabelGlyph;
    const KVF_Point L = Measure("Caption");
    FocusRoot root;
    auto *client = new FixedGlyph(KVF_Point(100, 30));
    auto *label = new KVF_StoredTextClientLabelGlyph(client, "&Caption", CL::LabelPosition_AboveIndented);
    root.AddChild(label);
    label->UpdateDesiredSize();
    root.LayoutChild(label, KVF_Rectangle(0, 0, 300, 100));
    // With a caption 13 high, the client starts at (24, 17) and gets 100 by 83: its width is held
    // to its own 100, while its height takes what remains below the caption.
    const CL::LayoutRectangles r = label->CalculateLayoutRectangles();
    EXPECT_EQ(r.Label, KVF_Rectangle(0, 0, 300, L.y));
    // Indented by the margin, below the caption and its margin, no wider than the client allows.
    EXPECT_EQ(r.Client, KVF_Rectangle(24, L.y + 4, 100, 100 - L.y - 4));
    // The calculated rectangle must also be the one that the layout above really gave the client.
    EXPECT_EQ(client->GetBoundingBox(), r.Client);

    // No new layout is needed for this check, as the rectangles are calculated from the current
    // position. To the right of the caption the client takes the full remaining width, not just
    // its own 100.
    label->SetLabelPosition(CL::LabelPosition_LeftTop);
    EXPECT_EQ(label->CalculateLayoutRectangles().Client, KVF_Rectangle(L.x + 12, 0, 300 - L.x - 12, 100));

    KVF_MnemonicQueryMessage ask('c');
    label->Dispatch(ask);
    EXPECT_TRUE(ask.IsHandled());
    // A second client is refused and stays the caller's.
    FixedGlyph second;
    EXPECT_NE(ReportedAssertions([&] { label->SetClient(&second); }).find("Child == nullptr"),
              std::string::npos);
    // Without a parent the glyph stays outside the tree, as it must, since it lives on the stack
    // and ends with this test.
    EXPECT_EQ(second.GetParent(), nullptr);
}

} // namespace
