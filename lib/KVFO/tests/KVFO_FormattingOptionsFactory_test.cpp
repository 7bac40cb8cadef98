/*
 * Drives the options factory the way nested elements would and examines the option handles it
 * gives out. A push opens an element and a pop returns to its parent; a setter's last argument
 * tells whether children inherit the value (true) or it holds for the current element alone
 * (false). GetFormattingOptions turns the current state into a handle on a reference-counted body,
 * and equal looks are expected to share one body, so several tests compare body pointers. The
 * canvas is made before the factory, because its kind affects colours, hyperlinks and font
 * metrics. The last test covers the collector, which keeps such handles in order.
 */
#include "KVFOCanvasTestSupport.h"
#include "KVFOTestSupport.h"

#include "KVFO_FormattingOptionsCollector.h"
#include "KVFO_FormattingOptionsFactory.h"
#include "KV_Assert.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kvfo_test;

namespace {

using Options = KVFO_FormattingOptions;

// Sets the inherited blue first and the local red over it: the element itself shows red, its child
// blue. The indent was only set as inherited, so both see 4.
TEST(KVFO_FormattingOptionsFactory, LocalValuesHoldForTheElementAlone) {
    TestCanvas canvas(CanvasKind::Printer);
    KVFO_FormattingOptionsFactory factory(canvas.Canvas(), false, KVFO_Stylesheet());
    factory.PushCurrentOptionsStack(); // the parent
    factory.SetTextColor(KVR_Color(0, 0, 255), true);
    factory.SetTextColor(KVR_Color(255, 0, 0), false); // local_text_color
    factory.SetBlockLeftIndent(4, true);
    EXPECT_EQ(factory.GetTextColor(), KVR_Color(255, 0, 0));
    const Options parent = factory.GetFormattingOptions();
    factory.PushCurrentOptionsStack(); // a child without attributes
    EXPECT_EQ(factory.GetTextColor(), KVR_Color(0, 0, 255));
    EXPECT_EQ(factory.GetBlockLeftIndent(), 4);
    const Options child = factory.GetFormattingOptions();
    factory.PopCurrentOptionsStack();
    EXPECT_EQ(factory.GetTextColor(), KVR_Color(255, 0, 0));
    // After the pop the parent's state, local red included, is back, and asking again finds the
    // body handed out earlier instead of making a second one.
    EXPECT_EQ(factory.GetFormattingOptions().GetOptionsBody(), parent.GetOptionsBody());
    EXPECT_NE(child.GetOptionsBody(), parent.GetOptionsBody());
    factory.PopCurrentOptionsStack();
    // The second pop leaves the parent too, back to the black that the default stylesheet gives.
    EXPECT_EQ(factory.GetTextColor(), KVR_Color(0, 0, 0));

    // A pop without a push restores nothing.
    factory.SetBlockLeftIndent(9, false);
    // The unmatched pop raises an assertion. Logging and continuing lets the test go on, and the
    // former action is put back because it is set by a free function, not per factory, and would
    // otherwise stay in force for later tests.
    const KV_BadAssertActionType saved = KV_GetBadAssertAction();
    KV_SetBadAssertAction(KV_BadAssertAction_LogAndContinue);
    factory.PopCurrentOptionsStack();
    KV_SetBadAssertAction(saved);
    // Even the local value 9 is untouched.
    EXPECT_EQ(factory.GetBlockLeftIndent(), 9);
}

// Ids are held in a body of their own. That is what lets two elements with different ids but the
// same look share the options body, and so its font and metrics.
TEST(KVFO_FormattingOptionsFactory, ElementsThatLookAlikeShareOneBody) {
    TestCanvas canvas(CanvasKind::Screen);
    KVFO_FormattingOptionsFactory factory(canvas.Canvas(), false, KVFO_Stylesheet());
    std::vector<Options> siblings;
    for (const char *id : {"a", "b"}) {
        factory.PushCurrentOptionsStack();
        factory.AddId(id);
        factory.SetFontWeight(700, true);
        // The handle is kept past the pop, so both are still alive when the count is checked.
        siblings.push_back(factory.GetFormattingOptions());
        factory.PopCurrentOptionsStack();
    }
    EXPECT_EQ(siblings[0].GetOptionsBody(), siblings[1].GetOptionsBody());
    EXPECT_NE(siblings[0].GetIdsBody(), siblings[1].GetIdsBody());
    // Two handles and the table's own count.
    EXPECT_EQ(siblings[0].GetOptionsBody()->ReferenceCount, 3);
    // Only "b": the first sibling's id went with its pop.
    EXPECT_EQ(Str(siblings[1].GetIds()), "{b}");
}

// An element's ids are its ancestors' followed by its own, outermost first. The third push adds
// none and still reports both, and popping back drops "b".
TEST(KVFO_FormattingOptionsFactory, NestedIds) {
    TestCanvas canvas(CanvasKind::Screen);
    KVFO_FormattingOptionsFactory factory(canvas.Canvas(), false, KVFO_Stylesheet());
    factory.PushCurrentOptionsStack();
    factory.AddId("a");
    factory.PushCurrentOptionsStack();
    factory.AddId("b");
    factory.PushCurrentOptionsStack(); // the inner element's text
    EXPECT_EQ(Str(factory.GetFormattingOptions().GetIds()), "{a}{b}");
    factory.PopCurrentOptionsStack();
    factory.PopCurrentOptionsStack();
    EXPECT_EQ(Str(factory.GetIds()), "{a}");
    EXPECT_EQ(Str(factory.GetFormattingOptions().GetIds()), "{a}");
}

TEST(KVFO_FormattingOptionsFactory, FixedWidthTypeOnly) {
    TestCanvas canvas(CanvasKind::Printer);
    // The second argument asks for fixed-width type only. The font, underline and superscript
    // setters may still be called but change nothing: 20 points stays 10 and weight 700 stays 400.
    // Colour and cell borders work as usual.
    KVFO_FormattingOptionsFactory factory(canvas.Canvas(), true, KVFO_Stylesheet());
    factory.SetFontTypeface("Arial", true);
    factory.SetFontHeightInPoints(20, true);
    factory.SetFontWeight(700, true);
    factory.SetFontItalic(true, true);
    factory.SetUnderlineStyle(Options::UnderlineStyleType::Single, true);
    factory.SetLineVerticalAlignment(Options::LineVerticalAlignmentType::Superscript, true);
    factory.SetTextColor(KVR_Color(1, 2, 3), true);
    factory.SetCellTopBorderThickness(0.5, true);
    const Options o = factory.GetFormattingOptions();
    EXPECT_EQ(Str(o.GetFontTypeface()), "Courier New");
    EXPECT_EQ(o.GetFont().GetPitch(), KVR_AbstractFont::Pitch_Fixed);
    EXPECT_EQ(o.GetFont().GetFontFamily(), KVR_AbstractFont::FontFamily_Modern);
    EXPECT_EQ(o.GetFontHeightInPoints(), 10);
    EXPECT_EQ(o.GetFontWeight(), 400);
    EXPECT_FALSE(o.GetFontItalic());
    EXPECT_EQ(o.GetUnderlineStyle(), Options::UnderlineStyleType::None);
    EXPECT_EQ(o.GetLineVerticalAlignment(), Options::LineVerticalAlignmentType::Normal);
    EXPECT_EQ(o.GetTextColor(), KVR_Color(1, 2, 3));
    EXPECT_EQ(o.GetCellTopBorderThickness(), 0.5);
}

TEST(KVFO_FormattingOptionsFactory, TypefacesChooseFamilyAndPitch) {
    TestCanvas canvas(CanvasKind::Printer);
    KVFO_FormattingOptionsFactory factory(canvas.Canvas(), false, KVFO_Stylesheet());
    const struct {
        const char *Typeface;
        KVR_AbstractFont::FontFamilyType Family;
        KVR_AbstractFont::PitchType Pitch;
    } cases[] = {
        {"Times New Roman", KVR_AbstractFont::FontFamily_Roman, KVR_AbstractFont::Pitch_Variable},
        {"Verdana", KVR_AbstractFont::FontFamily_Swiss, KVR_AbstractFont::Pitch_Variable},
        {"Courier New", KVR_AbstractFont::FontFamily_Modern, KVR_AbstractFont::Pitch_Fixed},
        {"arial", KVR_AbstractFont::FontFamily_Default, KVR_AbstractFont::Pitch_Default},
    };
    // One factory serves all the cases, so each typeface also has to replace the family and pitch
    // of the one before. The lower-case "arial" comes after Courier New and must give the
    // defaults: names match by exact case, and nothing of Modern or Fixed may linger.
    for (const auto &c : cases) {
        factory.SetFontTypeface(c.Typeface, true);
        const Options o = factory.GetFormattingOptions();
        EXPECT_EQ(o.GetFont().GetFontFamily(), c.Family) << c.Typeface;
        EXPECT_EQ(o.GetFont().GetPitch(), c.Pitch) << c.Typeface;
    }
}

TEST(KVFO_FormattingOptionsFactory, ColoursMapOnAPaletteScreenOnly) {
    KVFO_Stylesheet sheet;
    sheet.SetStandardColor(KVFO_Stylesheet::DefaultText, KVR_Color(10, 20, 30));
    sheet.SetStandardColor(KVFO_Stylesheet::DefaultBackground, KVR_Color(250, 250, 240));
    const struct {
        CanvasKind Kind;
        KVR_Color Text, Background, Set;
    } cases[] = {
        {CanvasKind::Printer, KVR_Color(10, 20, 30), KVR_Color(250, 250, 240), KVR_Color(200, 30, 20)},
        {CanvasKind::Screen, KVR_Color(10, 20, 30), KVR_Color(250, 250, 240), KVR_Color(200, 30, 20)},
        {CanvasKind::PaletteScreen, KVR_Color(0, 0, 0), KVR_Color(255, 255, 255), KVR_Color(255, 0, 0)},
    };
    // On the palette screen the near-black text becomes black, the near-white background white and
    // (200, 30, 20) pure red; the other canvases keep the colours exactly. The mapping applies to
    // the stylesheet's defaults as well as to colours set later.
    for (const auto &c : cases) {
        TestCanvas canvas(c.Kind);
        KVFO_FormattingOptionsFactory factory(canvas.Canvas(), false, sheet);
        EXPECT_EQ(factory.GetTextColor(), c.Text);
        // Borders start in the stylesheet's text colour.
        EXPECT_EQ(factory.GetCellLeftBorderColor(), c.Text);
        EXPECT_EQ(factory.GetBackgroundColor(), c.Background);
        factory.SetCellBottomBorderColor(KVR_Color(200, 30, 20), false);
        factory.SetBackgroundColor(KVR_Color(200, 30, 20), false);
        EXPECT_EQ(factory.GetCellBottomBorderColor(), c.Set);
        EXPECT_EQ(factory.GetBackgroundColor(), c.Set);
        // Both kinds of screen support hyperlinks; the printer does not.
        EXPECT_EQ(factory.DestinationCanSupportHyperlinks(), c.Kind != CanvasKind::Printer);
    }
}

// The fonts are the GDI stand-in's deterministic ones (Times New Roman is Liberation Serif,
// Arial Liberation Sans, Courier New Liberation Mono), so on a fixed 300 dpi canvas the metrics
// a new body is measured with are fixed numbers.
TEST(KVFO_FormattingOptionsFactory, NewBodiesCarryTheFontMetricsOfTheCanvas) {
    TestCanvas canvas(CanvasKind::Printer);
    KVFO_FormattingOptionsFactory factory(canvas.Canvas(), false, KVFO_Stylesheet());
    const struct {
        const char *Typeface;
        double Points;
        // Height is ascent plus descent in each row, for example 45 + 11 = 56.
        int Height, Ascent, Descent, AverageCharWidth; // device pixels of the canvas
    } cases[] = {
        {"Times New Roman", 12, 56, 45, 11, 28},
        {"Arial", 12, 56, 45, 11, 29},
        {"Courier New", 10, 48, 35, 13, 25},
    };
    // Metrics come back in millimetres. At 300 dpi a pixel is about 0.0847 mm, so a height of 56
    // pixels is about 4.741 mm.
    const double mmPerPixel = 25.4 / TestCanvas::Dpi;
    for (const auto &c : cases) {
        factory.SetFontTypeface(c.Typeface, true);
        factory.SetFontHeightInPoints(c.Points, true);
        const KVR_FontMetrics &m = factory.GetFormattingOptions().GetFontMetrics();
        EXPECT_NEAR(m.Height, c.Height * mmPerPixel, 1e-9) << c.Typeface;
        EXPECT_NEAR(m.Ascent, c.Ascent * mmPerPixel, 1e-9) << c.Typeface;
        EXPECT_NEAR(m.Descent, c.Descent * mmPerPixel, 1e-9) << c.Typeface;
        EXPECT_NEAR(m.AverageCharWidth, c.AverageCharWidth * mmPerPixel, 1e-9) << c.Typeface;
    }
}

TEST(KVFO_FormattingOptionsCollector, SetsInTheOrderAdded) {
    KVFO_FormattingOptionsCollector collector;
    // An empty collector gives an iterator that is already at its end.
    EXPECT_FALSE(collector.GetOptionSets().IsValid());
    auto *body = new Options::OptionsRef1Type;
    // Starts at 0 so that the handles alone make up the count checked at the end.
    body->ReferenceCount = 0;
    body->LinkTarget = "second";
    const Options first, second(body, &Options::OptionsRef2Type::GetDefaultInstance());
    collector.Add(first);
    collector.Add(second);
    // The same set is added twice on purpose: the collector keeps duplicates and does not merge or
    // reorder them.
    collector.Add(first);
    std::vector<std::string> targets;
    for (auto i = collector.GetOptionSets(); i.IsValid(); i.Increment())
        targets.push_back(Str(i.Value().GetLinkTarget()));
    EXPECT_EQ(targets, (std::vector<std::string>{"", "second", ""}));
    // One count for "second" and one for the collector's copy of it: adding shares the body and
    // does not clone it.
    EXPECT_EQ(body->ReferenceCount, 2);
}

} // namespace
