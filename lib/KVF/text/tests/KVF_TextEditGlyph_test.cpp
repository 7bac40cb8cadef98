// The text edit glyph as a whole: its state after construction, selections set by program code,
// inserting over the selection (kept selected on either side, the character limit, blanks that
// fill up to a caret right of the line's end), which changes notify (the user's, once, after the
// text changed) and which do not (program code's), the size requests of the three line modes and
// the re-layout of an auto-resizing edit, and the user configuration saved into a registry folder
// and restored into the same or a shorter text.

#include "KVF_TextEditGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_Metrics.h"
#include "KVR_Clipboard.h"
#include "KVR_DeviceContext.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TE = KVF_TextEditGlyph;

// Fonts and metrics come from the framework, made ready once per process.
class KVF_TextEditGlyphTest : public testing::Test {
protected:
    void SetUp() override { EnsureFrameworkInitialized(); }
};

// An edit whose changes can be made as if the user made them, and that counts its size requests.
class UserEdit : public TE {
public:
    using TE::TE;
    // One recorded operation of the keyboard: insert the text over the selection.
    void TypeLikeUser(const KV_String &text) {
        KVF_TextEditGlyphUserChangeRecorder recorder(this);
        Imp_InsertText(text, false);
        recorder.CheckForChanges(ChangeStimulus_Keyboard, ChangeCommand_InsertCharacter);
    }
    void MoveCaretLikeUser(int32_t index, SelectionModeType mode = SelectionMode_Collapse) {
        KVF_TextEditGlyphUserChangeRecorder recorder(this);
        UtilImp_MoveCaret(index, mode);
        recorder.CheckForChanges(ChangeStimulus_Keyboard, ChangeCommand_MoveCaret);
    }
    void Util_RespondToChange(uint32_t mask, ChangeStimulusType stimulus,
                              ChangeCommandType command) override {
        Masks.push_back(mask);
        TE::Util_RespondToChange(mask, stimulus, command);
    }
    void UpdateMyDesiredSize() override {
        ++SizeRequests;
        TE::UpdateMyDesiredSize();
    }
    int32_t Caret() const { return UtilImp_GetCaretLocationIndex(); }
    int32_t Anchor() const { return UtilImp_GetAnchorLocationIndex(); }
    std::vector<uint32_t> Masks;
    int SizeRequests = 0;
};

// A recorder that a re-layout starts from, as a window's top-level glyph would.
class AnchoringRecorder : public PlacingRecorder {
public:
    bool IsResizeAnchor() const override { return true; }
};

// An initialized edit inside a recorder in a focused root, sized and laid out at the given height.
struct EditFixture {
    explicit EditFixture(TE::LineModeType mode, const char *text = "", KVF_Coordinate height = 120) {
        root.AddChild(recorder);
        edit = new UserEdit(mode);
        recorder->Add(edit, KVF_Rectangle(10, 10, 200, height));
        edit->SetText(text);
        root.Initialize();
        recorder->UpdateDesiredSize();
        root.LayoutChild(recorder, KVF_Rectangle(0, 0, 400, 300));
    }
    FocusRoot root;
    AnchoringRecorder *recorder = new AnchoringRecorder;
    UserEdit *edit;
};

struct FontFigures {
    KVF_Coordinate spacing, leading, maxWidth;
    KVF_Point borders;
};

FontFigures Figures(const TE &edit) {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const KVR_ConcreteFont &font = KVF_GetFontMetric(KVF_FontMetric_Control);
    return {edit.Util_GetVerticalLineSpacing(), font.GetExternalLeading(dc.GetDC()),
            font.GetMaximumCharWidth(dc.GetDC()), edit.Util_ComputeTotalBorderThickness()};
}

TEST_F(KVF_TextEditGlyphTest, NewEditIsEmptyInsertModeWithItsScrollBar) {
    TE edit(TE::LineMode_MultiLine);
    EXPECT_EQ(Str(edit.GetText()), "");
    EXPECT_EQ(edit.GetNumLines(), 1);
    EXPECT_EQ(edit.GetOptions(), 0u);
    EXPECT_TRUE(edit.GetAutoscrollOnFocusLoss());
    EXPECT_FALSE(edit.GetOvertypeMode());
    EXPECT_EQ(edit.GetMaxNumCharacters(), 0x7FFFFFFF);
    EXPECT_TRUE(edit.IsAllTextSelected());
    EXPECT_FALSE(edit.IsAnyTextSelected());
    ASSERT_NE(edit.Util_GetVerticalScrollBar(), nullptr);
    EXPECT_EQ(edit.CountNumberOfDirectChildren(), 1);
    EXPECT_TRUE(edit.IsAutoSized());
    EXPECT_TRUE(edit.IsFocusable());
    // The inverted option: clearing autoscroll sets the stored bit.
    edit.SetAutoscrollOnFocusLoss(false);
    EXPECT_EQ(edit.GetOptions(), TE::Option_NoAutoscrollOnFocusLoss);
}

TEST_F(KVF_TextEditGlyphTest, SetSelectionLimitsBothEndsAndLeavesTheCaretAtTheSecond) {
    struct Case {
        int32_t start, length;
        const char *selected;
        int32_t caret, anchor;
    } cases[] = {
        {3, -2, "bc", 1, 3},
        {1, 3, "bcd", 4, 1},
        {-5, 100, "abcdef", 6, 0},
        {4, 0, "", 4, 4},
        // The end is reckoned from the start as given, then limited.
        {9, -3, "", 6, 6},
    };
    for (const Case &c : cases) {
        EditFixture f(TE::LineMode_SingleLine, "abcdef");
        SCOPED_TRACE(std::to_string(c.start) + "," + std::to_string(c.length));
        f.edit->SetSelection(c.start, c.length);
        EXPECT_EQ(Str(f.edit->GetSelectionText()), c.selected);
        EXPECT_EQ(f.edit->Caret(), c.caret);
        EXPECT_EQ(f.edit->Anchor(), c.anchor);
    }
}

TEST_F(KVF_TextEditGlyphTest, AllTextSelectedWhicheverWayRound) {
    EditFixture f(TE::LineMode_MultiLine, "ab\ncd");
    f.edit->SelectAll();
    EXPECT_TRUE(f.edit->IsAllTextSelected());
    EXPECT_EQ(f.edit->Caret(), 0);
    EXPECT_EQ(Str(f.edit->GetSelectionText()), "ab\ncd");
    f.edit->SetSelection(0, 5);
    EXPECT_TRUE(f.edit->IsAllTextSelected());
    f.edit->SetSelection(1, 4);
    EXPECT_FALSE(f.edit->IsAllTextSelected());
    f.edit->SelectNone();
    EXPECT_FALSE(f.edit->IsAnyTextSelected());
    EXPECT_EQ(f.edit->Caret(), 5);
}

TEST_F(KVF_TextEditGlyphTest, InsertingOverTheSelection) {
    struct Case {
        const char *what;
        const char *text;
        int32_t start, length;
        const char *inserted;
        bool keepSelected;
        const char *result;
        const char *selected;
        int32_t caret;
    } cases[] = {
        {"replace, caret after", "abcdef", 1, 3, "XY", false, "aXYef", "", 3},
        {"keep, caret was at the end", "abcdef", 1, 3, "XY", true, "aXYef", "XY", 3},
        {"keep, caret was at the start", "abcdef", 4, -3, "XY", true, "aXYef", "XY", 1},
        {"insert at the caret", "abc", 1, 0, "\nz", false, "a\nzbc", "", 3},
        {"delete the selection", "abc", 0, 2, "", false, "c", "", 0},
    };
    for (const Case &c : cases) {
        EditFixture f(TE::LineMode_MultiLine, c.text);
        SCOPED_TRACE(c.what);
        f.edit->SetSelection(c.start, c.length);
        f.edit->SetSelectionText(c.inserted, c.keepSelected);
        EXPECT_EQ(Str(f.edit->GetText()), c.result);
        EXPECT_EQ(Str(f.edit->GetSelectionText()), c.selected);
        EXPECT_EQ(f.edit->Caret(), c.caret);
    }
}

// A caret right of the line's end: blanks fill up to it, unless the text starts a new line.
TEST_F(KVF_TextEditGlyphTest, InsertingRightOfTheLineEndFillsWithBlanks) {
    EditFixture f(TE::LineMode_MultiLine, "abc\nd");
    f.edit->SetAllowCursorMoveBeyondEndOfLine(true);
    f.edit->UtilImp_MoveCaret(0, 6, TE::SelectionMode_Collapse);
    f.edit->SetSelectionText("x", false);
    EXPECT_EQ(Str(f.edit->GetText()), "abc   x\nd");
    EXPECT_EQ(f.edit->UtilImp_GetCaretColumn(), 7);

    f.edit->UtilImp_MoveCaret(1, 4, TE::SelectionMode_Collapse);
    f.edit->SetSelectionText("\ne", false);
    EXPECT_EQ(Str(f.edit->GetText()), "abc   x\nd\ne");
}

TEST_F(KVF_TextEditGlyphTest, CharacterLimitCutsFromTheEnd) {
    EditFixture f(TE::LineMode_SingleLine, "abcde");
    f.edit->SetMaxNumCharacters(5);
    f.edit->SetSelection(0, 0);
    f.edit->SetSelectionText("x", false);
    EXPECT_EQ(Str(f.edit->GetText()), "xabcd");
    EXPECT_EQ(f.edit->Caret(), 1);
    // Setting the text applies it too; a caret past the end lands inside.
    f.edit->SetText("0123456789");
    EXPECT_EQ(Str(f.edit->GetText()), "01234");
}

TEST_F(KVF_TextEditGlyphTest, LowerLimitWaitsForTheNextEdit) {
    EditFixture f(TE::LineMode_SingleLine, "abcdefghijklmnopqrst");
    f.edit->SetMaxNumCharacters(10);
    EXPECT_EQ(f.edit->GetText().GetLength(), 20);
    f.edit->SetSelection(20, 0);
    f.edit->SetSelectionText("u", false);
    EXPECT_EQ(Str(f.edit->GetText()), "abcdefghij");
    EXPECT_EQ(f.edit->Caret(), 10);
}

TEST_F(KVF_TextEditGlyphTest, StrippingTrailingBlanks) {
    EditFixture f(TE::LineMode_MultiLine);
    f.edit->SetStripTrailingBlanksMode(true);
    f.edit->SetText("a  \nb\t \nc  ");
    EXPECT_EQ(Str(f.edit->GetText()), "a\nb\nc");
    // Inserted text keeps the blanks at its very end, not those of its inner lines; the caret
    // line then loses its trailing blanks.
    f.edit->SetSelection(5, 0);
    f.edit->SetSelectionText("x  \ny  ", true);
    EXPECT_EQ(Str(f.edit->GetText()), "a\nb\ncx\ny  ");
}

TEST_F(KVF_TextEditGlyphTest, StripInternalTrailingWhitespace) {
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"a  \nb  ", "a\nb  "}, {"a \t\n", "a\n"}, {"  ", "  "}, {"a\t\nb\t", "a\nb\t"}, {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Str(Util_StripInternalTrailingWhitespace(c.in)), c.out) << c.in;
}

// Program code never notifies; each of the user's changes notifies once, after the change.
TEST_F(KVF_TextEditGlyphTest, OnlyTheUsersTextChangesNotify) {
    EditFixture f(TE::LineMode_MultiLine, "start");
    std::string seen;
    f.recorder->OnNotification = [&](KVF_NotificationMessage &m) {
        auto *change = dynamic_cast<KVF_TextEditorTextChangeNotificationMessage *>(&m);
        ASSERT_NE(change, nullptr);
        EXPECT_EQ(change->GetTextEditor(), f.edit);
        seen = Str(f.edit->GetText());
    };
    f.edit->SetText("program");
    f.edit->SetSelection(0, 3);
    f.edit->SetSelectionText("P", false);
    f.edit->Clear();
    KVR_Clipboard::SetContents(KV_String("pasted"));
    f.edit->Paste();
    f.edit->SelectAll();
    f.edit->Cut();
    EXPECT_EQ(Joined(f.recorder->Log), "");

    f.edit->TypeLikeUser("q");
    EXPECT_EQ(Joined(f.recorder->Log), "change");
    EXPECT_EQ(seen, "q");
    // A caret move by the user repaints but does not notify.
    f.edit->Masks.clear();
    f.edit->MoveCaretLikeUser(0);
    EXPECT_EQ(f.edit->Masks, (std::vector<uint32_t>{TE::ChangeFlag_Caret | TE::ChangeFlag_Anchor}));
    EXPECT_EQ(Joined(f.recorder->Log), "change");
    // An operation that changes nothing responds to nothing.
    f.edit->Masks.clear();
    f.edit->MoveCaretLikeUser(0);
    EXPECT_TRUE(f.edit->Masks.empty());
}

TEST_F(KVF_TextEditGlyphTest, SetTextBeforeInitializationOnlyStores) {
    FocusRoot root;
    auto *edit = new UserEdit(TE::LineMode_MultiLine);
    root.AddChild(edit);
    edit->SetText("one\ntwo");
    EXPECT_TRUE(edit->Masks.empty());
    root.Initialize();
    // The first response covers everything and comes from initialization.
    EXPECT_EQ(edit->Masks, (std::vector<uint32_t>{TE::ChangeFlag_All}));
    EXPECT_EQ(edit->GetNumLines(), 2);
}

TEST_F(KVF_TextEditGlyphTest, SizeRequestsOfTheLineModes) {
    constexpr int32_t U = 0x20000000;
    struct Case {
        TE::LineModeType mode;
        const char *text;
        int32_t lines;        // the lines the natural height holds
        int32_t minimumLines; // 0: one line without its leading
        int32_t maximumLines; // 0: unlimited
    } cases[] = {
        {TE::LineMode_SingleLine, "abc", 1, 0, 1},
        {TE::LineMode_MultiLine, "a\nb\nc", 3, 0, 0},
        {TE::LineMode_AutoResizingMultiLine, "a", 2, 2, 2},
        {TE::LineMode_AutoResizingMultiLine, "1\n2\n3\n4\n5", 5, 5, 5},
        {TE::LineMode_AutoResizingMultiLine, "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12", 10, 10, 10},
    };
    for (const Case &c : cases) {
        EditFixture f(c.mode, c.text);
        SCOPED_TRACE(c.text);
        const FontFigures fig = Figures(*f.edit);
        auto height = [&](int32_t n) { return n * fig.spacing - fig.leading + fig.borders.y; };
        const KVF_Glyph::GlyphSizeRequest &r = f.edit->GetDesiredSize();
        EXPECT_EQ(r.Natural, KVF_Point(fig.borders.x + U, height(c.lines)));
        EXPECT_EQ(r.Minimum, KVF_Point(fig.maxWidth + fig.borders.x,
                                       c.minimumLines ? height(c.minimumLines) : height(1)));
        EXPECT_EQ(r.Maximum, KVF_Point(fig.borders.x + U, c.maximumLines ? height(c.maximumLines) : U));
    }
}

// The figures the default control font and metrics give, so that a changed margin or border shows.
TEST_F(KVF_TextEditGlyphTest, DefaultMarginsAndBorders) {
    TE edit(TE::LineMode_SingleLine);
    const KVF_Point margin = KVF_GetSizeMetric(KVF_SizeMetric_Space2);
    EXPECT_EQ(edit.Cust_GetLeftMargin(), margin.x);
    EXPECT_EQ(edit.Cust_GetTopMargin(), margin.y);
    const KVF_Point border = KVF_Canvas::GetBorderThickness(edit.GetBorder());
    EXPECT_EQ(edit.Util_ComputeTotalBorderThickness(),
              KVF_Point(2 * margin.x + 2 * border.x, 2 * margin.y + 2 * border.y));
    EXPECT_EQ(margin, KVF_Point(2, 2));
}

TEST_F(KVF_TextEditGlyphTest, FixedSizes) {
    TE edit(TE::LineMode_MultiLine);
    const FontFigures fig = Figures(edit);
    const KVF_Coordinate caret = KVF_GetSizeMetric(KVF_SizeMetric_Space2).x;
    EXPECT_EQ(edit.ComputeWidthToHoldNChars(0), fig.maxWidth + fig.borders.x + caret);
    EXPECT_EQ(edit.ComputeWidthToHoldNChars(4), 4 * fig.maxWidth + fig.borders.x + caret);
    EXPECT_EQ(edit.ComputeHeightToHoldNLines(3), 3 * fig.spacing - fig.leading + fig.borders.y);

    edit.SetText("x\nwider line");
    const KVF_Point fit = edit.ComputeSizeToHoldText(0);
    EXPECT_EQ(fit.x, fig.borders.x + std::max(fig.maxWidth, edit.ComputeTextSize("wider line").x));
    EXPECT_EQ(fit.y, edit.ComputeHeightToHoldNLines(2));
    // Bit 0 adds the scroll bar's width.
    EXPECT_EQ(edit.ComputeSizeToHoldText(1).x, fit.x + KVF_GetSizeMetric(KVF_SizeMetricType(10)).x);

    edit.SetFixedSize(4, 3, TE::HorizontallyFixed, TE::VerticallyStretchable);
    edit.UpdateDesiredSize();
    EXPECT_FALSE(edit.IsAutoSized());
    const KVF_Point size(edit.ComputeWidthToHoldNChars(4), edit.ComputeHeightToHoldNLines(3));
    EXPECT_EQ(edit.GetDesiredSize().Natural, size);
    EXPECT_EQ(edit.GetDesiredSize().Maximum.x, size.x);
    EXPECT_GE(edit.GetDesiredSize().Maximum.y, KVF_Glyph::GlyphSizeRequest::StretchableSize);

    // The character limit fixes the width to the limit and lets it be compressed; the text stays
    // until the next change.
    edit.SetMaxNumCharacters(6);
    edit.UpdateDesiredSize();
    EXPECT_EQ(edit.GetDesiredSize().Natural,
              KVF_Point(edit.ComputeWidthToHoldNChars(6), edit.ComputeHeightToHoldNLines(1)));
    EXPECT_EQ(edit.GetDesiredSize().Minimum.x, 0);
    EXPECT_EQ(edit.GetDesiredSize().Maximum.y, edit.ComputeHeightToHoldNLines(1));
    EXPECT_EQ(Str(edit.GetText()), "x\nwider line");

    edit.SetFixedSizeToFitContents(TE::HorizontallyStretchable, TE::VerticallyFixed);
    edit.UpdateDesiredSize();
    EXPECT_EQ(edit.GetDesiredSize().Natural, fit);
    EXPECT_GE(edit.GetDesiredSize().Maximum.x, KVF_Glyph::GlyphSizeRequest::StretchableSize);
    EXPECT_EQ(edit.GetDesiredSize().Maximum.y, fit.y);
}

TEST_F(KVF_TextEditGlyphTest, AutoResizingEditAsksForLayoutOnlyWhenItsLineCountChanges) {
    EditFixture f(TE::LineMode_AutoResizingMultiLine, "1\n2\n3\n4");
    f.edit->SetSelection(7, 0);
    const int before = f.edit->SizeRequests;
    f.edit->TypeLikeUser("x");
    EXPECT_EQ(f.edit->SizeRequests, before);
    f.edit->TypeLikeUser("\n");
    EXPECT_EQ(f.edit->SizeRequests, before + 1);
    EXPECT_EQ(f.edit->GetDesiredSize().Natural.y, f.edit->ComputeHeightToHoldNLines(5));
    f.edit->TypeLikeUser("5");
    EXPECT_EQ(f.edit->SizeRequests, before + 1);
}

TEST_F(KVF_TextEditGlyphTest, UserConfigurationRoundTrip) {
    // The third line is far wider than the edit, so that the caret at its end scrolls the view.
    const std::string wide(80, 'x');
    const std::string text = "first line\nsecond\n" + wide + "\nfour\nfive\nsix\nseven";
    KV_RegistryFolder folder;
    TE::UserConfigurationTokenType saved;
    {
        EditFixture f(TE::LineMode_MultiLine, text.c_str(), 40);
        // Anchor on line 1; the caret at the end of line 2 scrolls the view, two columns back it
        // leaves the scroll alone, so that the view is not merely where the caret puts it.
        f.edit->SetSelection(13, 85);
        f.edit->MoveCaretLikeUser(96, TE::SelectionMode_Extend);
        f.edit->SetOvertypeMode(true);
        f.edit->SetReadOnlyMode(true);
        saved = f.edit->SaveUserConfigurationToken();
        f.edit->SaveUserConfiguration(&folder);
    }
    EXPECT_EQ(KV_GetInt32(&folder, "UserConfiguration_CaretLine", -1), 2);
    EXPECT_EQ(KV_GetInt32(&folder, "UserConfiguration_CaretColumn", -1), 78);
    EXPECT_EQ(KV_GetInt32(&folder, "UserConfiguration_AnchorLine", -1), 1);
    EXPECT_EQ(KV_GetInt32(&folder, "UserConfiguration_AnchorColumn", -1), 2);
    EXPECT_EQ(KV_GetUInt32(&folder, "UserConfiguration_Options", 0),
              TE::Option_Overtype | TE::Option_ReadOnly);
    EXPECT_EQ(KV_GetInt32(&folder, "UserConfiguration_TopLine", -1), saved.TopLine);
    EXPECT_EQ(KV_GetInt32(&folder, "UserConfiguration_ScrollX", -1), saved.ScrollX);
    EXPECT_GT(saved.TopLine, 0);
    EXPECT_GT(saved.ScrollX, 0);

    EditFixture g(TE::LineMode_MultiLine, text.c_str(), 40);
    g.edit->LoadUserConfiguration(&folder);
    EXPECT_EQ(g.edit->SaveUserConfigurationToken().CaretLine, saved.CaretLine);
    // Only the overtype bit comes back.
    EXPECT_EQ(g.edit->GetOptions(), TE::Option_Overtype);
    TE::UserConfigurationTokenType restored = g.edit->SaveUserConfigurationToken();
    restored.Options = saved.Options;
    EXPECT_EQ(restored, saved);
    EXPECT_EQ(Str(g.edit->GetSelectionText()), "cond\n" + wide.substr(2));
}

TEST_F(KVF_TextEditGlyphTest, UserConfigurationLoadedIntoAShorterTextLandsInsideIt) {
    KV_RegistryFolder folder;
    KV_SetInt32(&folder, "UserConfiguration_TopLine", 40);
    KV_SetInt32(&folder, "UserConfiguration_CaretLine", 50);
    KV_SetInt32(&folder, "UserConfiguration_CaretColumn", 30);
    KV_SetInt32(&folder, "UserConfiguration_AnchorLine", -3);
    KV_SetInt32(&folder, "UserConfiguration_AnchorColumn", 99);
    KV_SetInt32(&folder, "UserConfiguration_ScrollX", -7);
    EditFixture f(TE::LineMode_MultiLine, "ab\ncde", 40);
    f.edit->LoadUserConfiguration(&folder);
    const TE::UserConfigurationTokenType t = f.edit->SaveUserConfigurationToken();
    EXPECT_EQ(t.CaretLine, 1);
    EXPECT_EQ(t.CaretColumn, 3);
    EXPECT_EQ(t.AnchorLine, 0);
    EXPECT_EQ(t.AnchorColumn, 2);
    EXPECT_EQ(t.ScrollX, 0);
    EXPECT_EQ(t.TopLine, 0);
    EXPECT_EQ(Str(f.edit->GetSelectionText()), "\ncde");
    // An empty folder gives the start of the text.
    KV_RegistryFolder empty;
    f.edit->LoadUserConfiguration(&empty);
    EXPECT_EQ(f.edit->SaveUserConfigurationToken(), TE::UserConfigurationTokenType{});
}

TEST_F(KVF_TextEditGlyphTest, ProgrammingErrorsReportTheirConditions) {
    const KV_BadAssertActionType saved = KV_GetBadAssertAction();
    KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    auto message = [](auto &&f) -> std::string {
        try {
            f();
        } catch (const KV_Exception &e) {
            return Str(e.GetNameAndDescription());
        }
        return "";
    };
    TE edit(TE::LineMode_SingleLine);
    EXPECT_NE(message([&] { edit.SetMaxNumCharacters(0); }).find("aMaxNumCharacters > 0"), std::string::npos);
    EXPECT_NE(message([&] { edit.ComputeWidthToHoldNChars(-1); }).find("0 <= NumChars"), std::string::npos);
    EXPECT_NE(message([&] { edit.ComputeHeightToHoldNLines(0); }).find("0 < NumLines"), std::string::npos);
    EXPECT_NE(message([&] { TE bad(TE::LineModeType(3)); }).find("false"), std::string::npos);
    KV_SetBadAssertAction(saved);
}

} // namespace
