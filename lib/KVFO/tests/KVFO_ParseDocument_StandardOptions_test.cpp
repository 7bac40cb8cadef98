/*
 * Checks how the attributes of an element become formatting options, table cell limits and picture
 * sizes. Most tests write a list of name and value pairs, build an element from it and compare
 * what the parser made of it. Standard options go into a factory that keeps a stack: a level is
 * pushed for each element entered, attributes are applied in their order, and the getters read the
 * top level. The two size parsers need no factory and return their result directly. Some refused
 * values raise an assertion, so the assert action in force decides whether a test sees an
 * exception or a fallback.
 */
#include "KVFOCanvasTestSupport.h"
#include "KVFOTestSupport.h"

#include "KVFO_ParseDocument_StandardOptions.h"
#include "KV_Assert.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace kvfo_test;

namespace {

using Factory = KVFO_FormattingOptionsFactory;
using Options = KVFO_FormattingOptions;
using Attributes = std::vector<std::pair<const char *, const char *>>;

// An element built directly (not read), so that values the DTD refuses reach the parser too.
class Element {
public:
    // Attributes are added in the order given, and a name may come twice. Several cases depend on
    // this, because a later attribute works on the value left by an earlier one.
    explicit Element(const Attributes &attributes) {
        Node = Tree.AddElementNode(Tree.AccessRootNode_Begin(), "kvfo_para", "");
        for (const auto &[name, value] : attributes)
            Tree.AddAttributeNode(Node, name, value);
        Tree.AccessRootNode_End();
    }
    // The node belongs to the tree, so the pointer is good only as long as this Element lives. A
    // temporary is enough when the parser is called in the same expression. The cast holds because
    // the constructor creates the node as an element.
    const KVXML_Node_Element *Get() const { return static_cast<const KVXML_Node_Element *>(Node); }

private:
    KVXML_Tree Tree;
    KVXML_Node *Node;
};

// Enters an element with the attributes, as the parser does.
void Enter(Factory &factory, const Attributes &attributes) {
    // The push must come before parsing, or the attributes would change the parent's level.
    // Nothing is popped here: a caller that wants to return to the parent pops the level itself,
    // and otherwise the next Enter nests inside this one.
    factory.PushCurrentOptionsStack();
    KVFO_ParseStandardOptions(Element(attributes).Get(), factory);
}

// Sets the assert action for a scope and restores the previous one at its end, also when a check
// leaves the scope early. Scopes may nest, as they do in the keyword test.
struct ScopedAssertAction {
    explicit ScopedAssertAction(KV_BadAssertActionType action) : Saved(KV_GetBadAssertAction()) {
        KV_SetBadAssertAction(action);
    }
    ~ScopedAssertAction() { KV_SetBadAssertAction(Saved); }
    KV_BadAssertActionType Saved;
};

TEST(KVFO_ParseStandardOptions, DistancesAndNumbers) {
    using Get = std::function<double(const Factory &)>;
    // Wrapping the getters in one function type lets the table name them freely, and turns
    // single-precision results into double for the comparison.
    const Get left = &Factory::GetCellLeftMargin, right = &Factory::GetCellRightMargin,
              top = &Factory::GetCellTopMargin, bottom = &Factory::GetCellBottomMargin,
              indent = &Factory::GetBlockLeftIndent, height = &Factory::GetFontHeightInPoints,
              spacing = &Factory::GetLineSpacing, thicknessTop = &Factory::GetCellTopBorderThickness,
              thicknessLeft = &Factory::GetCellLeftBorderThickness;
    // Distances come out in millimetres: 10pt is 10 * 25.4 / 72 = 3.53, and 0.4 in is 10.16. A
    // sign followed by a space is relative to the value so far. "+ 2 mm" on all margins starts
    // from the horizontal 5 and gives 7 everywhere, even at the top, whose own default is 1. "+ 50
    // %" after 4 mm gives 6. A value with no unit or an unknown one leaves the indent at 0.
    const struct {
        Attributes Given;
        std::vector<std::pair<Get, double>> Expected;
    } cases[] = {
        // Shorthands read once against their base and set every side.
        {{{"cell_margin", "+ 2 mm"}}, {{left, 7}, {right, 7}, {top, 7}, {bottom, 7}}},
        {{{"cell_horizontal_margin", "3 mm"}}, {{left, 3}, {right, 3}, {top, 1}, {bottom, 1}}},
        {{{"cell_vertical_margin", "- 0.5 mm"}}, {{left, 5}, {top, 0.5}, {bottom, 0.5}}},
        {{{"local_cell_vertical_border_thickness", "1 pt"}}, {{thicknessTop, 25.4 / 72}, {thicknessLeft, 0}}},
        {{{"cell_margin", "1 mm"}, {"cell_left_margin", "+ 1 cm"}}, {{left, 11}, {right, 1}}},
        {{{"block_left_indent", "+ 0.4 in"}}, {{indent, 10.16}}},
        {{{"block_left_indent", "-5mm"}}, {{indent, -5}}},
        {{{"block_left_indent", "10pt"}}, {{indent, 3.5277777777777777}}},
        {{{"block_left_indent", "12"}}, {{indent, 0}}},
        {{{"block_left_indent", "5em"}}, {{indent, 0}}},
        {{{"block_left_indent", "auto"}}, {{indent, 0}}},
        {{{"block_left_indent", "3 furlongs"}}, {{indent, 0}}},
        {{{"block_left_indent", "4 mm"}, {"block_left_indent", "+ 50 %"}}, {{indent, 6}}},
        // Font heights are held in points as single-precision numbers.
        {{{"font_height", "67 %"}}, {{height, double(float(8.04))}}},
        {{{"font_height", "- 2 pt"}}, {{height, 10}}},
        {{{"font_height", "5 mm"}}, {{height, double(float(14.173228))}}},
        {{{"line_spacing", "1.5"}}, {{spacing, 1.5}}},
        {{{"line_spacing", " 1.5"}}, {{spacing, 1.5}}},
        {{{"line_spacing", "2 lines"}}, {{spacing, 1.0}}},
        {{{"line_spacing", "0"}}, {{spacing, 0.1}}},
        {{{"line_spacing", "5000"}}, {{spacing, 1000}}},
        // The prefix is taken off once only.
        {{{"local_local_block_left_indent", "5 mm"}}, {{indent, 0}}},
    };
    TestCanvas canvas(CanvasKind::Printer);
    for (const auto &c : cases) {
        // Each case gets a new factory, so relative values start from the defaults: 67 % of a 12
        // point font is 8.04, and "- 2 pt" gives 10. Line spacing is held between 0.1 and 1000,
        // which is where 0 and 5000 end up.
        Factory factory(canvas.Canvas(), false, KVFO_Stylesheet());
        Enter(factory, c.Given);
        // The tolerance is finer than single precision, which is why expected font heights that a
        // float cannot hold exactly are rounded through float in the table.
        for (const auto &[get, expected] : c.Expected)
            EXPECT_NEAR(get(factory), expected, 1e-12) << c.Given[0].first << "=" << c.Given[0].second;
    }
}

TEST(KVFO_ParseStandardOptions, ColoursOnEachCanvas) {
    KVFO_Stylesheet sheet;
    // An unusual colour in the stylesheet shows that the standard colour is looked up there and
    // does not come from a fixed table.
    sheet.SetStandardColor(KVFO_Stylesheet::TooltipsBackground, KVR_Color(1, 2, 3));
    const KVR_Color black(0, 0, 0), red(255, 0, 0), blue(0, 0, 255), white(255, 255, 255);
    // Hex colours need six valid digits in either case. A value that cannot be read keeps the
    // colour so far: black at the start, or the blue set by the attribute before it. On a screen
    // the text and hyperlink colours write to the same place, so whichever comes last wins; on a
    // printer the hyperlink colour is skipped. #C81E14 is 200, 30, 20, which an ordinary screen
    // keeps and a palette screen turns into pure red.
    const struct {
        Attributes Given;
        CanvasKind Kind;
        KVR_Color Text;
    } cases[] = {
        {{{"text_color", "#FF0000"}}, CanvasKind::Printer, red},
        {{{"text_color", "#0000ff"}}, CanvasKind::Printer, blue},
        {{{"text_color", "#ff00"}}, CanvasKind::Printer, black},
        {{{"text_color", "#0000ff"}, {"text_color", "#GG0000"}}, CanvasKind::Printer, blue},
        {{{"text_color", "#0000ff"}, {"text_color", ""}}, CanvasKind::Printer, blue},
        {{{"text_color", "white"}}, CanvasKind::Printer, white},
        {{{"text_color", "Navy"}}, CanvasKind::Printer, KVR_Color(0, 0, 128)},
        {{{"text_color", "no such colour"}}, CanvasKind::Printer, black},
        {{{"text_color", "standard color - error text"}}, CanvasKind::Printer, red},
        {{{"text_color", "standard color - tooltips background"}}, CanvasKind::Printer, KVR_Color(1, 2, 3)},
        {{{"text_color", "standard color - whatever"}}, CanvasKind::Printer, black},
        // Hyperlink colours apply only where links can be followed.
        {{{"text_color", "red"}, {"hyperlink_text_color", "blue"}}, CanvasKind::Screen, blue},
        {{{"text_color", "red"}, {"hyperlink_text_color", "blue"}}, CanvasKind::Printer, red},
        {{{"hyperlink_text_color", "blue"}, {"text_color", "red"}}, CanvasKind::Screen, red},
        // A palette screen shows the closest of its colours.
        {{{"text_color", "#C81E14"}}, CanvasKind::Screen, KVR_Color(200, 30, 20)},
        {{{"text_color", "#C81E14"}}, CanvasKind::PaletteScreen, red},
        {{{"text_color", "#202070"}}, CanvasKind::PaletteScreen, KVR_Color(0, 0, 128)},
    };
    for (const auto &c : cases) {
        TestCanvas canvas(c.Kind);
        Factory factory(canvas.Canvas(), false, sheet);
        Enter(factory, c.Given);
        EXPECT_EQ(factory.GetTextColor(), c.Text) << c.Given.back().first << "=" << c.Given.back().second;
    }

    TestCanvas canvas(CanvasKind::Printer);
    Factory factory(canvas.Canvas(), false, sheet);
    // The vertical shorthand covers the top and bottom borders, so the right border, named by
    // neither attribute, stays black.
    Enter(factory, {{"cell_vertical_border_color", "red"}, {"cell_left_border_color", "blue"}});
    EXPECT_EQ(factory.GetCellTopBorderColor(), red);
    EXPECT_EQ(factory.GetCellBottomBorderColor(), red);
    EXPECT_EQ(factory.GetCellLeftBorderColor(), blue);
    EXPECT_EQ(factory.GetCellRightBorderColor(), black);
    // This level nests in the previous one. The shorthand for all borders reaches the right side
    // too, which was still black before.
    Enter(factory, {{"background_color", "#FF0000"}, {"cell_border_color", "white"}});
    EXPECT_EQ(factory.GetBackgroundColor(), red);
    EXPECT_EQ(factory.GetCellRightBorderColor(), white);
}

TEST(KVFO_ParseStandardOptions, KeywordsAndTheirFallbacks) {
    // "full" is refused as a block justification.
    ScopedAssertAction carryOn(KV_BadAssertAction_LogAndContinue);
    TestCanvas canvas(CanvasKind::Printer);
    Factory factory(canvas.Canvas(), false, KVFO_Stylesheet());
    // The plain justification attribute feeds both the block and the line setting. "full" is valid
    // for lines only, so the block stays at left while the line becomes full. The keywords also
    // translate: monospace becomes a typeface name, bold the weight 700 and a true underline the
    // single style.
    Enter(factory, {{"block_break_before", "page"},
                    {"block_break_before", "pagebreak"},
                    {"justification", "full"},
                    {"block_keep_together", "true"},
                    {"font_family", "monospace"},
                    {"font_weight", "bold"},
                    {"font_italic", "true"},
                    {"font_underline", "true"},
                    {"line_vertical_alignment", "subscript"},
                    {"word_break_after", "always"},
                    {"background_color_mode", "all_transparent"},
                    {"vertical_justification", "bottom"},
                    {"link_target", "#a"},
                    {"line_preformatted", "true"}});
    EXPECT_EQ(factory.GetBlockBreakBefore(), Options::BlockBreakType::Page);
    EXPECT_EQ(factory.GetBlockJustification(), Options::BlockJustificationType::Left);
    EXPECT_EQ(factory.GetLineJustification(), Options::LineJustificationType::Full);
    EXPECT_TRUE(factory.GetBlockKeepTogether());
    EXPECT_EQ(Str(factory.GetFontTypeface()), "Courier New");
    EXPECT_EQ(factory.GetFontWeight(), 700);
    EXPECT_TRUE(factory.GetFontItalic());
    EXPECT_EQ(factory.GetUnderlineStyle(), Options::UnderlineStyleType::Single);
    EXPECT_EQ(factory.GetLineVerticalAlignment(), Options::LineVerticalAlignmentType::Subscript);
    EXPECT_EQ(factory.GetWordBreakAfter(), Options::WordBreakType::Always);
    EXPECT_EQ(factory.GetBackgroundColorMode(), Options::BackgroundColorModeType::AllTransparent);
    EXPECT_EQ(factory.GetBlockVerticalJustification(), Options::BlockVerticalJustificationType::Bottom);
    EXPECT_EQ(Str(factory.GetLinkTarget()), "#a");
    EXPECT_TRUE(factory.GetLinePreformatted());

    // Booleans and weights fall back silently; enumerated keywords report and keep their value.
    Enter(factory, {{"block_keep_together", "yes"}, {"font_weight", "heavy"}, {"font_italic", "1"}});
    // Unreadable values here do not keep what the level above had: keep-together and italic were
    // true and the weight was 700, yet they become false, false and 400. Only the word "true" has
    // been seen to switch a flag on; "yes" and "1" do not.
    EXPECT_FALSE(factory.GetBlockKeepTogether());
    EXPECT_EQ(factory.GetFontWeight(), 400);
    EXPECT_FALSE(factory.GetFontItalic());
    {
        // With asserts set to throw, a report becomes visible as an exception. "justify" is
        // reported, while "pagebreak" passes without one. The inner scope ends before the next
        // Enter, which needs the logging action again.
        ScopedAssertAction quiet(KV_BadAssertAction_ThrowException);
        EXPECT_THROW(Enter(factory, {{"block_justification", "justify"}}), KV_Exception);
        EXPECT_NO_THROW(Enter(factory, {{"block_break_after", "pagebreak"}}));
    }
    // "justify" is logged and the right justification set just before it stays. The line setting
    // has its own attribute and is not affected.
    Enter(factory, {{"block_justification", "right"},
                    {"block_justification", "justify"},
                    {"line_justification", "center"}});
    EXPECT_EQ(factory.GetBlockJustification(), Options::BlockJustificationType::Right);
    EXPECT_EQ(factory.GetLineJustification(), Options::LineJustificationType::Center);
}

TEST(KVFO_ParseStandardOptions, PlainAttributesPassToDescendantsLocalOnesDoNot) {
    TestCanvas canvas(CanvasKind::Printer);
    Factory factory(canvas.Canvas(), false, KVFO_Stylesheet());
    Enter(factory, {{"local_font_weight", "bold"}, {"font_italic", "true"}, {"local_id", "a"}});
    // The options are taken while the parent's level is on top, since the next Enter covers it.
    const Options parent = factory.GetFormattingOptions();
    EXPECT_EQ(parent.GetFontWeight(), 700);
    Enter(factory, {{"id", "b"}});
    const Options child = factory.GetFormattingOptions();
    // The bold weight was given with the local prefix, so the child is back at 400, while the
    // plain italic reaches it.
    EXPECT_EQ(child.GetFontWeight(), 400);
    EXPECT_TRUE(child.GetFontItalic());
    // Ids add up along the chain of ancestors instead of replacing each other, and the one given
    // with the local prefix is passed on as well.
    EXPECT_EQ(Str(child.GetIds()), "{a}{b}");
    factory.PopCurrentOptionsStack();
    // Popping the child removes its id and leaves the parent's list as it was.
    EXPECT_EQ(Str(factory.GetIds()), "{a}");

    // Siblings with the same attributes share one options body.
    Enter(factory, {{"font_height", "9 pt"}, {"id", "c"}});
    const Options first = factory.GetFormattingOptions();
    factory.PopCurrentOptionsStack();
    Enter(factory, {{"font_height", "9 pt"}, {"id", "d"}});
    const Options second = factory.GetFormattingOptions();
    factory.PopCurrentOptionsStack();
    // The siblings have different ids, c and d, and still share a body, so ids have to be kept
    // apart from it. Moving them into the body would end the sharing for every element with an id.
    EXPECT_EQ(first.GetOptionsBody(), second.GetOptionsBody());
    // The first sibling's id went away with its level, so the list holds a and d but not c.
    EXPECT_EQ(Str(second.GetIds()), "{a}{d}");
}

// A limit of -1 goes with the method that takes it from the content, and 9.9e9 serves as no upper
// limit.
TEST(KVFO_ParseTableCellSizeAttributes, Limits) {
    using C = KVFO_Block_Table_CellSizeType;
    // "any" runs from 1 to the upper bound, while "above" sets the lower limit and leaves the
    // upper one open; with "auto" the lower one comes from the content. A separate max_width
    // replaces the maximum that width had set, so 40 mm becomes 40 to 9.9e9. Limits given in
    // reverse, 30 and 10, are stored as they are. A signed size does not read and leaves both
    // limits to the content.
    const struct {
        Attributes Given;
        double Min, Max;
        C::MethodType MinMethod, MaxMethod;
    } cases[] = {
        {{{"width", "any"}}, 1, 9.9e9, C::Method_Given, C::Method_Given},
        {{}, -1, -1, C::Method_FromContent, C::Method_FromContent},
        {{{"width", "above 20 mm"}}, 20, 9.9e9, C::Method_Given, C::Method_Given},
        {{{"width", "above auto"}}, -1, 9.9e9, C::Method_FromContent, C::Method_Given},
        {{{"min_width", "30 mm"}, {"max_width", "10 mm"}}, 30, 10, C::Method_Given, C::Method_Given},
        {{{"width", "40 mm"}, {"max_width", "max"}}, 40, 9.9e9, C::Method_Given, C::Method_Given},
        {{{"width", "- 5 mm"}}, -1, -1, C::Method_FromContent, C::Method_FromContent},
        {{{"width", "min"}}, 1, 1, C::Method_Given, C::Method_Given},
    };
    for (const auto &c : cases) {
        const C size = KVFO_ParseTableCellSizeAttributes(Element(c.Given).Get());
        // The case without attributes has no first entry to name in a failure message.
        const char *what = c.Given.empty() ? "none" : c.Given[0].second;
        EXPECT_EQ(size.MinWidth, c.Min) << what;
        EXPECT_EQ(size.MaxWidth, c.Max) << what;
        EXPECT_EQ(size.MinWidthMethod, c.MinMethod) << what;
        EXPECT_EQ(size.MaxWidthMethod, c.MaxMethod) << what;
        // The table gives widths only, so the height limits must still come from the content.
        EXPECT_EQ(size.MinHeight, -1) << what;
        EXPECT_EQ(size.MinHeightMethod, C::Method_FromContent) << what;
    }
    const C tall = KVFO_ParseTableCellSizeAttributes(Element(Attributes{{"height", "any"}}).Get());
    EXPECT_EQ(tall.MinHeight, 1);
    EXPECT_EQ(tall.MaxHeight, 9.9e9);
    EXPECT_EQ(tall.MinWidth, -1);
}

TEST(KVFO_ParseBoxSizeAttributes, PictureSizes) {
    const KVFO_Point min(100, 50), max(200, 80);
    // Percentages apply to each default limit: 50 % of 100 and 200 gives 50 and 100. A width alone
    // leaves the height at 0 and passes on the ratio of the default minimum, 100 / 50 = 2, from
    // which the height can follow. With both sizes given the ratio is -1. Unlike table cells, a
    // minimum of 30 and a maximum of 10 are put in order as 10 and 30.
    const struct {
        Attributes Given;
        double MinX, MinY, MaxX, MaxY, Aspect;
    } cases[] = {
        {{{"width", "50 mm"}}, 50, 0, 50, 0, 2},
        {{{"height", "20 mm"}}, 100, 50, 200, 80, -1},
        {{}, 100, 50, 200, 80, -1},
        {{{"width", "50 %"}, {"height", "10 mm"}}, 50, 10, 100, 10, -1},
        {{{"min_width", "30 mm"}, {"max_width", "10 mm"}}, 10, 0, 30, 0, 2},
        // Signs are never relative in sizes: "+ 5 mm" does not read and leaves the defaults.
        {{{"width", "min"}, {"max_width", "max"}, {"min_height", "+ 5 mm"}}, 1, 50, 9.9e9, 80, -1},
    };
    for (const auto &c : cases) {
        const KVFO_BoxSizeType size = KVFO_ParseBoxSizeAttributes(Element(c.Given).Get(), min, max);
        const char *what = c.Given.empty() ? "none" : c.Given[0].second;
        EXPECT_EQ(size.MinSize.x, c.MinX) << what;
        EXPECT_EQ(size.MinSize.y, c.MinY) << what;
        EXPECT_EQ(size.MaxSize.x, c.MaxX) << what;
        EXPECT_EQ(size.MaxSize.y, c.MaxY) << what;
        EXPECT_EQ(size.AspectRatio, c.Aspect) << what;
    }
    // Without a maximum the default minimum serves as both.
    const KVFO_BoxSizeType fixed =
        KVFO_ParseBoxSizeAttributes(Element(Attributes{}).Get(), min, KVFO_Point(0, 0));
    EXPECT_EQ(fixed.MaxSize.x, 100);
    EXPECT_EQ(fixed.MaxSize.y, 50);
}

} // namespace
