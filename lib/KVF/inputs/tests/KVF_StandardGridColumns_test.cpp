// The typed columns of the standard grid: each makes its cell of its control class with the
// column's default, writes a value into a cell and reads it back, and names its class when given
// a cell of another; rows inserted under InitializeFromFocusRow copy the focus row, except that a
// named-identifier cell gets a fresh identifier named "Unnamed"; the column options that shape
// later cells (lines, choices, filters, symbols); and a one-of cell whose list is open while its
// row is deleted.

#include "KVF_StandardGridColumns.h"

#include "KVFControlTestSupport.h"
#include "KVF_ColorInputGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_FontInputGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_NamedUIDEditGlyph.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVF_TextWithSymbolsInputGlyph.h"
#include "KV_List.h"
#include "KV_SequenceNameGenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using SG = KVF_StandardGridGlyph;
using OneOf = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// The S overloads turn each value type into short text, so a whole round trip can be compared as
// one string and a mismatch shows the values themselves.
std::string S(const KV_String &s) {
    return s.GetCharPtr();
}
std::string S(const KV_FileName &f) {
    return S(f.GetPathName());
}
// A bare string literal handed to S would land here, since pointer to bool is a standard
// conversion and beats a user-defined one to KV_String; wrap literals in KV_String first.
std::string S(bool b) {
    return b ? "on" : "off";
}
// The stream keeps its default of six significant digits, so test values should be short ones such
// as 2.5 or 12.25; 1234.5678 would print as 1234.57.
std::string S(double d) {
    std::ostringstream out;
    out << d;
    return out.str();
}
std::string S(int32_t i) {
    return std::to_string(i);
}
// A state that is neither down nor up still gives text, so it shows up as a mismatch in the
// compared string.
std::string S(KVF_ButtonGlyph::StateType s) {
    return s == KVF_ButtonGlyph::State_Down ? "down" : s == KVF_ButtonGlyph::State_Up ? "up" : "unknown";
}
std::string S(const KVR_Color &c) {
    return std::to_string(c.GetRed()) + "/" + std::to_string(c.GetGreen()) + "/" +
           std::to_string(c.GetBlue());
}
// The height is cut to whole points and the suffix appears only for italic: 14 points, weight 400,
// italic gives "14pt/400/italic", and 9 points, weight 700, normal gives "9pt/700".
std::string S(const KVR_AbstractFont &f) {
    return std::to_string(int(f.GetHeightInPoints())) + "pt/" + std::to_string(f.GetWeight()) +
           (f.GetItalicStyle() == KVR_AbstractFont::ItalicStyle_Italic ? "/italic" : "");
}
// A generated identifier differs from run to run, so only whether it is zero goes into the text;
// that keeps the expected strings constant.
std::string S(const KV_NamedUID &n) {
    return S(n.Name) + (n.UID == KV_UID() ? "@zero" : "@uid");
}
// Justifications print as their enum numbers, so reordering those enums changes the expected text.
// Colours are reduced to a class: the background is the dialog metric or not, the text colour
// fixed or a metric. Default options around "caption" give "caption/m2,0/h0v1/dialog/metric".
std::string S(const KVF_StandardGridColumn_LabelOptions &o) {
    return S(o.Text) + "/m" + std::to_string(o.Margin.x) + "," + std::to_string(o.Margin.y) + "/h" +
           std::to_string(int(o.HorizontalJustification)) + "v" +
           std::to_string(int(o.VerticalJustification)) +
           (o.BackgroundColor == KVF_Color(KVF_ColorMetric_DialogBackground) ? "/dialog" : "/other") +
           (o.TextColor.IsFixed() ? "/fixed" : "/metric");
}

// An initialized standard grid in a tree, with the column added.
struct OneColumnGrid {
    // The column goes in before any row is made, because a grid that has rows refuses new columns.
    // The grid joins the tree before the root is initialized.
    explicit OneColumnGrid(KVF_StandardGridColumnBase &column,
                           SG::NewRowInitializationMethodType method = SG::InitializeWithDefaults) {
        EnsureFrameworkInitialized();
        Grid = new SG(method);
        Grid->AddColumn(column);
        root.AddChild(Grid);
        root.Initialize();
    }
    // Appends a row at the end and looks up its one cell by the row's handle and the column's
    // address, so the column passed must be the one the grid was built with.
    KVF_Glyph *AddRow(KVF_StandardGridColumnBase &column) {
        return Grid->GetElementGlyph(Grid->AddRow("r", KVF_GridGlyph::AtEnd, 0), &column);
    }
    FocusRoot root;
    SG *Grid = nullptr;
};

// What a new cell holds, then what it holds after the value is written, then the text of the
// assertion a cell of another class fails, joined by " > ".
template <class T> std::string RoundTrip(KVF_StandardGridColumn<T> &column, const T &value) {
    // The grid is local while the column belongs to the caller, so the column outlives the grid
    // and the cells made from it.
    OneColumnGrid g(column);
    KVF_Glyph *cell = g.AddRow(column);
    std::string out = S(column.GetValue(cell));
    column.SetValue(cell, value);
    out += " > " + S(column.GetValue(cell));
    // A glyph that no column here creates, so GetValue has to report that it isn't the expected
    // cell class. The report is captured as text instead of ending the test.
    KVF_NullDrawableGlyph stranger(1);
    const std::string report = ReportedAssertions([&] { column.GetValue(&stranger); });
    const std::string tag = "Condition : ";
    // Cuts out the rest of the line after the tag: a report line "Condition : LG" yields "LG". If
    // no newline follows, the oversized count is clamped by substr and the rest of the report is
    // taken. A report without the tag yields "no assertion", which matches none of the expected
    // strings.
    const size_t at = report.find(tag);
    out += " > " + (at == std::string::npos
                        ? std::string("no assertion")
                        : report.substr(at + tag.size(), report.find('\n', at) - at - tag.size()));
    return out;
}

// Leaves the parse result as it was passed in, so the validated column has a callback to hold but
// no text is turned down by it.
void NoParse(const KV_String &, KVF_ParseResultType &) {}

TEST(KVF_StandardGridColumns, EachColumnWritesAValueIntoACellAndReadsItBack) {
    EnsureFrameworkInitialized();
    // Each case holds a function and not a ready column, so columns and grids are built only when
    // the case runs, one case at a time. The expected text has three parts: the column's default,
    // the written value and the failed condition.
    struct Case {
        const char *column;
        std::function<std::string()> run;
        const char *expected;
    };
    const std::vector<Case> cases = {
        {"Label",
         [] {
             KVF_StandardGridColumn_Label c("L", "caption");
             // Only the margin, horizontal justification and text colour are changed besides the
             // text, so the vertical justification and the dialog background must come back with
             // their default values, "v1" and "/dialog".
             KVF_StandardGridColumn_LabelOptions written("written");
             written.Margin = KVF_Point(5, 1);
             written.HorizontalJustification = KVF_Canvas::HJustify_Right;
             written.TextColor = KVR_Color(1, 2, 3);
             return RoundTrip(c, written);
         },
         "caption/m2,0/h0v1/dialog/metric > written/m5,1/h2v1/dialog/fixed > LG"},
        {"String",
         [] {
             KVF_StandardGridColumn_String c("S", "none", 10, 0);
             return RoundTrip(c, KV_String("Alpha"));
         },
         "none > Alpha > TEG"},
        {"ValidatedString",
         [] {
             KVF_StandardGridColumn_ValidatedString c("V", KVF_ParseCallbackType(&NoParse), "ok", 10, 0);
             return RoundTrip(c, KV_String("fine"));
         },
         "ok > fine > VTEG"},
        {"StringOneOf",
         [] {
             // The default is named before the choices exist. The choices must all be in place
             // before RoundTrip makes the cell, because a cell keeps the list it was made with,
             // and both "Beta" and "Gamma" have to be in it.
             KVF_StandardGridColumn_StringOneOf c("O", "Beta");
             for (const char *e : {"Alpha", "Beta", "Gamma"})
                 c.AddElement(e);
             return RoundTrip(c, KV_String("Gamma"));
         },
         "Beta > Gamma > SSLDG"},
        {"Boolean",
         [] {
             KVF_StandardGridColumn_Boolean c("B", true);
             return RoundTrip(c, false);
         },
         "on > off > CBG"},
        {"Color",
         [] {
             KVF_StandardGridColumn_Color c("C", KVR_Color(10, 20, 30));
             return RoundTrip(c, KVR_Color(200, 100, 0));
         },
         "10/20/30 > 200/100/0 > CIG"},
        {"AbstractFont",
         [] {
             KVF_StandardGridColumn_AbstractFont c(
                 "F", KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_Arial, 9, 700,
                                       KVR_AbstractFont::ItalicStyle_Normal, 0));
             return RoundTrip(c, KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_Arial, 14, 400,
                                                  KVR_AbstractFont::ItalicStyle_Italic, 0));
         },
         "9pt/700 > 14pt/400/italic > FIG"},
        {"Filename",
         [] {
             KVF_StandardGridColumn_Filename c("N", KV_FileName("in/flight01.dat"), 20, {});
             return RoundTrip(c, KV_FileName("out/static01.dat"));
         },
         "in/flight01.dat > out/static01.dat > FIG"},
        {"FloatInput",
         [] {
             KVF_StandardGridColumn_FloatInput c("D", 2.5, 4, 0, 100);
             return RoundTrip(c, 12.25);
         },
         "2.5 > 12.25 > FIG"},
        {"IntegerInput",
         [] {
             KVF_StandardGridColumn_IntegerInput c("I", 7, 3, 0, 255);
             return RoundTrip(c, int32_t(42));
         },
         "7 > 42 > IIG"},
        {"TextButton",
         [] {
             KVF_StandardGridColumn_TextButton c("T", "Go", KVF_ButtonGlyph::ToggleMode_TwoState,
                                                 KVF_ButtonGlyph::State_Up);
             return RoundTrip(c, KVF_ButtonGlyph::State_Down);
         },
         "up > down > BG"},
        {"NamedUID",
         [] {
             // The default carries the zero identifier, yet the expected text starts with
             // "Style@uid": a new cell takes the name from the default but receives an identifier
             // of its own.
             KVF_StandardGridColumn_NamedUID c("U", KV_NamedUID("Style", KV_UID()), 12, 0);
             return RoundTrip(c, KV_NamedUID("Renamed", KV_UID::GenerateUnique()));
         },
         "Style@uid > Renamed@uid > EG"},
        {"TextWithSymbols",
         [] {
             KVF_StandardGridColumn_TextWithSymbols c("W", "[NAME]", 16, 0);
             return RoundTrip(c, KV_String("Level [VALUE]"));
         },
         "[NAME] > Level [VALUE] > TWSIG"},
    };
    // The comparison is by content, std::string against a C string, and EXPECT lets the remaining
    // cases run after a mismatch; the column name tells which one failed.
    for (const Case &c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.column;
}

TEST(KVF_StandardGridColumns, CellsAreTheirControlsSetUpAsTheColumnSays) {
    EnsureFrameworkInitialized();
    KVF_StandardGridColumn_String text("S", "", 10, KVF_StandardGridColumn_FixedWidth);
    KVF_StandardGridColumn_Color color("C", KVR_Black);
    KVF_StandardGridColumn_Boolean check("B", false);
    KVF_StandardGridColumn_TextButton button("T", "Go", KVF_ButtonGlyph::ToggleMode_OneState,
                                             KVF_ButtonGlyph::State_Up);
    // Set before the check box is created below, so that the cell is made with this background
    // already chosen.
    check.SetBackgroundColor(KVF_CheckBoxGlyph::BackgroundColor_Dialog);
    // The cells are made straight from the columns with no grid around them, so the test holds
    // them itself and releases them through unique_ptr.
    std::unique_ptr<KVF_Glyph> edit(text.CreateNewElementGlyph());
    std::unique_ptr<KVF_Glyph> swatch(color.CreateNewElementGlyph());
    std::unique_ptr<KVF_Glyph> box(check.CreateNewElementGlyph());
    std::unique_ptr<KVF_Glyph> press(button.CreateNewElementGlyph());
    // The edit and the colour swatch are made without a border of their own, unlike the check box
    // checked next.
    EXPECT_EQ(static_cast<KVF_ControlGlyph *>(edit.get())->GetBorder(), KVF_Canvas::Border_None);
    EXPECT_EQ(static_cast<KVF_ControlGlyph *>(swatch.get())->GetBorder(), KVF_Canvas::Border_None);
    EXPECT_NE(static_cast<KVF_ControlGlyph *>(box.get())->GetBorder(), KVF_Canvas::Border_None)
        << "the check box keeps its own border";
    EXPECT_NE(dynamic_cast<KVF_StandardTextButtonGlyph *>(press.get()), nullptr);
    // A fixed-width text cell does not stretch; a plain one does.
    KVF_StandardGridColumn_String stretching("S", "", 10, 0);
    std::unique_ptr<KVF_Glyph> wide(stretching.CreateNewElementGlyph());
    // The desired size has to be computed before it is read. A maximum width equal to the natural
    // width means that the cell can't grow, and a larger maximum means that it can.
    edit->UpdateDesiredSize();
    wide->UpdateDesiredSize();
    EXPECT_EQ(edit->GetDesiredSize().Maximum.x, edit->GetDesiredSize().Natural.x);
    EXPECT_GT(wide->GetDesiredSize().Maximum.x, wide->GetDesiredSize().Natural.x);
}

// A grid of a text, a one-of and a named-identifier column with one row filled in.
struct CopyFixture {
    // The order matters: choices before any cell is made, columns before the first row, and the
    // row's values before the layout and focus that an insert command relies on.
    explicit CopyFixture(SG::NewRowInitializationMethodType method) {
        EnsureFrameworkInitialized();
        for (const char *e : {"Solid", "Dashed"})
            style.AddElement(e);
        Grid = new SG(method);
        // The list type is spelled out because the three addresses have different types, and a
        // plain braced list of them would not deduce a common one.
        for (KVF_StandardGridColumnBase *c :
             std::initializer_list<KVF_StandardGridColumnBase *>{&text, &style, &id})
            Grid->AddColumn(*c);
        root.AddChild(Grid);
        root.Initialize();
        SG::RowHandle first = Grid->AddRow("first", KVF_GridGlyph::AtEnd, 0);
        text.SetValue(Grid->GetElementGlyph(first, &text), "10,20");
        style.SetValue(Grid->GetElementGlyph(first, &style), "Dashed");
        // Kept so that Row can tell later whether a cell still carries this identifier or another
        // one.
        firstId = KV_NamedUID("Runway", KV_UID::GenerateUnique());
        id.SetValue(Grid->GetElementGlyph(first, &id), firstId);
        // Sizes are computed, then the grid is placed, and only then does it take the focus, so
        // that the insert command finds a focus row to start from.
        Grid->UpdateDesiredSize();
        root.LayoutChild(Grid, KVF_Rectangle(0, 0, 400, 300));
        Grid->PutOnFocusPath();
    }
    // Gives a row as "levels style name same" or "... fresh", where the last word compares its
    // identifier with that of the first row: the filled row reads "10,20 Dashed Runway same". An
    // empty value leaves two spaces in a row.
    std::string Row(int r) {
        const KV_NamedUID n = id.GetValue(Grid->GetElementGlyph(r, &id));
        return S(text.GetValue(Grid->GetElementGlyph(r, &text))) + " " +
               S(style.GetValue(Grid->GetElementGlyph(r, &style))) + " " + S(n.Name) +
               (n.UID == firstId.UID ? " same" : " fresh");
    }
    // The columns are declared ahead of the root. Members are destroyed in reverse order, so the
    // columns are still there while the root goes.
    KVF_StandardGridColumn_String text{"Levels", "1", 10, 0};
    KVF_StandardGridColumn_StringOneOf style{"Style", ""};
    KVF_StandardGridColumn_NamedUID id{"Name", KV_NamedUID("Style", KV_UID()), 12, 0};
    KV_NamedUID firstId;
    FocusRoot root;
    SG *Grid = nullptr;
};

TEST(KVF_StandardGridColumns, AnInsertedRowCopiesTheFocusRowWithAFreshUnnamedIdentifier) {
    CopyFixture f(SG::InitializeFromFocusRow);
    EXPECT_EQ(f.Row(0), "10,20 Dashed Runway same");
    KVF_GridInsertRowCommandMessage insert;
    // The command goes to the grid itself, and the new row appears right after the focus row, at
    // index 1.
    f.Grid->Dispatch(insert);
    ASSERT_EQ(f.Grid->GetNumRows(), 2);
    EXPECT_EQ(f.Row(1), "10,20 Dashed " + S(KV_GetDefaultName()) + " fresh");
    EXPECT_EQ(S(KV_GetDefaultName()), "Unnamed");
    EXPECT_EQ(f.Row(0), "10,20 Dashed Runway same") << "the source row is untouched";
    // Remembered because the next insert must give an identifier that differs from this one too,
    // not only from the first row's.
    const KV_UID second = f.id.GetValue(f.Grid->GetElementGlyph(1, &f.id)).UID;
    EXPECT_FALSE(second == KV_UID());
    // A copy of the copy gets yet another identifier.
    KVF_GridInsertRowCommandMessage again;
    f.Grid->Dispatch(again);
    EXPECT_FALSE(f.id.GetValue(f.Grid->GetElementGlyph(2, &f.id)).UID == second);
    // The columns are locked once rows exist.
    KVF_StandardGridColumn_Boolean late("Late", false);
    // The refused column must both raise the assertion and stay out of the grid, so the column
    // count remains 3.
    EXPECT_NE(ReportedAssertions([&] { f.Grid->AddColumn(late); }).find("not NewColumnLock"),
              std::string::npos);
    EXPECT_EQ(f.Grid->GetNumColumns(), 3);
}

TEST(KVF_StandardGridColumns, UnderDefaultsAnInsertedRowTakesTheColumnsValues) {
    CopyFixture f(SG::InitializeWithDefaults);
    KVF_GridInsertRowCommandMessage insert;
    f.Grid->Dispatch(insert);
    // The text column gives "1", the one-of gives nothing, hence the two spaces, and the
    // identifier cell takes the name "Style" from its column. None of the filled row's values
    // appear.
    EXPECT_EQ(f.Row(1), "1  Style fresh") << "an empty one-of default leaves the cell without a value";
}

TEST(KVF_StandardGridColumns, OptionsShapeTheCellsMadeAfterwards) {
    EnsureFrameworkInitialized();
    // Lines: three make multi-line cells three lines high.
    KVF_StandardGridColumn_String notes("Notes", "", 10, 0);
    std::unique_ptr<KVF_Glyph> one(notes.CreateNewElementGlyph());
    // The line count is read when a cell is made, so the cell created above stays single-line and
    // only the next one becomes multi-line.
    notes.SetHeightInLines(3);
    std::unique_ptr<KVF_Glyph> three(notes.CreateNewElementGlyph());
    EXPECT_EQ(static_cast<KVF_TextEditGlyph *>(one.get())->GetLineMode(),
              KVF_TextEditGlyph::LineMode_SingleLine);
    EXPECT_EQ(static_cast<KVF_TextEditGlyph *>(three.get())->GetLineMode(),
              KVF_TextEditGlyph::LineMode_MultiLine);
    one->UpdateDesiredSize();
    three->UpdateDesiredSize();
    // Three lines need not be exactly three times the height of one, since borders and margins
    // don't multiply; more than twice is enough to tell three lines from two.
    EXPECT_GT(three->GetDesiredSize().Natural.y, 2 * one->GetDesiredSize().Natural.y);
    EXPECT_NE(ReportedAssertions([&] { notes.SetHeightInLines(0); }).find("0 < aHeightInLines"),
              std::string::npos);

    // Choices: an existing cell keeps the list it was made with.
    KVF_StandardGridColumn_StringOneOf style("Style", "");
    style.AddElement("Solid");
    // Made while "Solid" is the only choice; the list is then emptied and refilled with "Dotted",
    // so the two cells show which list each of them took.
    std::unique_ptr<KVF_Glyph> before(style.CreateNewElementGlyph());
    EXPECT_TRUE(style.IsElement("Solid"));
    style.ClearElements();
    EXPECT_FALSE(style.IsElement("Solid"));
    KV_List<KV_String> later;
    later.AddToTail("Dotted");
    style.SetElements(later.GetIterator());
    std::unique_ptr<KVF_Glyph> after(style.CreateNewElementGlyph());
    EXPECT_TRUE(static_cast<OneOf *>(before.get())->IsMember("Solid"));
    EXPECT_FALSE(static_cast<OneOf *>(before.get())->IsMember("Dotted"));
    EXPECT_TRUE(static_cast<OneOf *>(after.get())->IsMember("Dotted"));
    EXPECT_EQ(S(style.GetValue(after.get())), "");
    // Copying a value the new cell does not offer leaves it as made, without an assertion.
    style.SetValue(before.get(), "Solid");
    EXPECT_EQ(ReportedAssertions([&] { style.CopyValue(before.get(), after.get()); }), "");
    EXPECT_EQ(S(style.GetValue(after.get())), "");

    // Filters: every cell of the column follows a later change.
    int first = 1, second = 2;
    KVF_FilterOptionsInfoStruct filters;
    filters.AddFilter("Data", "*.dat", &first, true);
    KVF_StandardGridColumn_Filename files("File", KV_FileName(), 20, filters);
    files.SetFileMustExist(true);
    // Two cells are made to show that a later change reaches all of them and not just the latest.
    // Both are declared after the column, so they are destroyed before it.
    std::unique_ptr<KVF_Glyph> a(files.CreateNewElementGlyph()), b(files.CreateNewElementGlyph());
    EXPECT_EQ(static_cast<KVF_FileNameInputGlyph *>(a.get())->GetSelectedFilter(), &first);
    KVF_FilterOptionsInfoStruct replaced;
    replaced.AddFilter("Text", "*.txt", &second, true);
    // Unlike the line count and the choices, this acts on cells that already exist: both go from
    // the first filter to the second without being made again.
    files.SetFilterOptionsInfo(replaced);
    EXPECT_EQ(static_cast<KVF_FileNameInputGlyph *>(a.get())->GetSelectedFilter(), &second);
    EXPECT_EQ(static_cast<KVF_FileNameInputGlyph *>(b.get())->GetSelectedFilter(), &second);

    // Symbols: the cells offer the column's symbols.
    KVF_StandardGridColumn_TextWithSymbols label("Label", "", 16, 0);
    KV_List<KV_StringSymbolReplacer_SymbolInfoType> symbols;
    symbols.AddToTail(KV_StringSymbolReplacer_SymbolInfoType("[LEVEL]", "The contour level"));
    label.AddSymbolInfo(symbols.GetIterator());
    std::unique_ptr<KVF_Glyph> cell(label.CreateNewElementGlyph());
    EXPECT_NE(static_cast<KVF_TextWithSymbolsInputGlyph *>(cell.get())->AccessTextEditGlyph(), nullptr);

    // The unbounded limits are those of the inputs.
    EXPECT_EQ(KVF_StandardGridColumn_FloatInput::GetMaxLimit(), KVF_FloatInputGlyph::GetMaxLimit());
    EXPECT_EQ(KVF_StandardGridColumn_IntegerInput::GetMinLimit(), KVF_IntegerInputGlyph::GetMinLimit());
}

} // namespace

namespace {

// A one-of cell whose list is open when its row is deleted: the list goes with the cell, and
// nothing afterwards (keys, clicks, drawing, the focus bookkeeping) touches the deleted glyphs.
TEST(KVF_StandardGridColumns, AOneOfCellOpenWhileItsRowIsDeleted) {
    // The columns, the grid pointer and the notes below are static, so they would carry over into
    // anything else run in the same process.
    RUN_IN_A_FRESH_PROCESS();
    // Static so that the captureless function building the window can reach them, and so that the
    // columns outlast the grid that uses them.
    static KVF_StandardGridColumn_String name("Name", "", 8, 0);
    static KVF_StandardGridColumn_StringOneOf style("Style", "Solid");
    static SG *grid = nullptr;
    static PlacingRecorder *owner = nullptr;
    static std::vector<std::string> notes;
    // The grid's layout is brought up to date first, since a row removal shifts positions. The
    // point is the cell's middle in grid coordinates, then converted to client coordinates for the
    // pointer.
    auto cellCentre = [](int row, int column) {
        grid->InsureAllParametersCalculated();
        const KVF_GridRow *r = grid->GetRow(row);
        const KVF_GridColumn *c = grid->GetColumn(column);
        return grid->GlyphToClient(KVF_Point(c->Position.x + c->Size.x / 2, r->Position.y + r->Size.y / 2));
    };
    auto styleOf = [](int row) { return S(style.GetValue(grid->GetElementGlyph(row, &style))); };
    // Looks the cell up by index on every call and keeps no pointer, because the glyph in row 1 is
    // a different one once the row has been removed.
    auto open = [](int row) {
        auto *cell = static_cast<OneOf *>(grid->GetElementGlyph(row, &style));
        return cell->DropdownActive() ? "open" : "closed";
    };
    std::vector<std::function<void()>> steps = {
        [&] {
            // Row 1 is "b". The click gives it the focus and opens its list, which the next step
            // records as "1open".
            const KVF_Point p = cellCentre(1, 1);
            MovePointerInClient(p.x, p.y);
            W32SI_PressButton(VK_LBUTTON, TRUE);
            W32SI_PressButton(VK_LBUTTON, FALSE);
        },
        [&] {
            notes.push_back(std::to_string(grid->GetFocusRowIndex()) + open(1));
            // The program removes the row while its list is open.
            grid->RemoveFocusRow();
        },
        [&] {
            // Row "c" has moved up to index 1, so the focus index is still 1 while the cell there
            // is another one, whose list was never opened.
            notes.push_back(std::to_string(grid->GetNumRows()) + " rows, focus " +
                            std::to_string(grid->GetFocusRowIndex()) + " " + open(1));
            // These keys arrive when the list that was open is gone. They must not change a value:
            // row 1 still reads "Solid" in the last note.
            W32SI_TypeKey(VK_DOWN);
            W32SI_TypeKey(VK_ESCAPE);
        },
        [&] {
            // Opening a list in another row shows that the one-of column still works after the
            // removal.
            const KVF_Point p = cellCentre(0, 1);
            MovePointerInClient(p.x, p.y);
            W32SI_PressButton(VK_LBUTTON, TRUE);
            W32SI_PressButton(VK_LBUTTON, FALSE);
        },
        [&] {
            notes.push_back(std::string("row 0 ") + open(0));
            // Down moves from the default "Solid" to "Dashed", and Return accepts it and closes
            // the list.
            W32SI_TypeKey(VK_DOWN);
            W32SI_TypeKey(VK_RETURN);
        },
        [&] {
            notes.push_back(styleOf(0) + " " + styleOf(1) + " " + open(0));
            KeepGoing();
        },
    };
    const int32_t code = RunProgramHere(
        [] {
            for (const char *e : {"Solid", "Dashed", "Dotted"})
                style.AddElement(e);
            owner = new PlacingRecorder;
            grid = new SG(SG::InitializeWithDefaults);
            grid->AddColumn(name);
            grid->AddColumn(style);
            for (const char *r : {"a", "b", "c"})
                grid->AddRow(r, KVF_GridGlyph::AtEnd, 0);
            owner->Add(grid, KVF_Rectangle(10, 10, 380, 280));
            return owner;
        },
        steps);
    EXPECT_EQ(code, 0);
    // The notes in order: row 1 focused and open, two rows left with the list closed, row 0 open,
    // then row 0 changed to "Dashed" while row 1 keeps "Solid".
    EXPECT_EQ(Joined(notes), "1open 2 rows, focus 1 closed row 0 open Dashed Solid closed");
}

} // namespace
