// The text date and time inputs: dates outside the limits and unreadable texts refused with their
// titled messages, typed texts that notify only once stored, validation naming the control, the
// format patterns of the time flags, and widths fitted to the widest text of the control font.

#include "KVF_TextDateAndTimeGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_KeyCodes.h"
#include "KVF_ValidationFailure.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Types texts key by key into date and time controls and checks the stored value, the
// notifications that reach the parent and the failure that validation throws. A fixture lays the
// control out in a focused root and puts its edit on the focus path, so that key messages
// dispatched to the root arrive there. The size tests work out the widest text from the control
// font and compare the control's natural size with that of a plain edit fixed to the same text.
// The framework has to be initialized before a test creates a glyph.
class TextDateAndTime : public testing::Test {
protected:
    void SetUp() override { EnsureFrameworkInitialized(); }
};

// A control laid out in a focused root, its edit holding the focus.
struct InputFixture {
    // The tree is built, initialized, sized and laid out before the edit takes the focus. Press
    // depends on that focus, since its messages name no target.
    explicit InputFixture(KVF_ControlGlyph *c, KVF_TextEditGlyph *e) : control(c), edit(e) {
        root.AddChild(recorder);
        recorder->Add(control, KVF_Rectangle(10, 10, 300, 26));
        root.Initialize();
        recorder->UpdateDesiredSize();
        root.LayoutChild(recorder, KVF_Rectangle(0, 0, 400, 300));
        edit->PutOnFocusPath();
    }
    // Replaces the text by typing it: select all, then one key per character.
    void Type(const std::string &text) {
        // The edit passes through the empty text and each prefix: "13:45" goes by way of "1",
        // "13", "13:" and "13:4". A test that counts notifications has to allow for the prefixes
        // too.
        edit->SelectAll();
        Press(KVF_Key_Delete);
        for (char c : text)
            Press(c);
    }
    void Press(char key) {
        KVF_DownKeyMessage message(key);
        root.Dispatch(message);
    }
    // What validating the control reports: nothing, or the failure's name and description.
    std::optional<std::string> Validate() {
        // Only a validation failure is turned into text; another exception passes through and
        // fails the test.
        try {
            control->Validate();
        } catch (const KVF_ValidationFailureException &failure) {
            // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and would
            // not compile in a function that returns one.
            EXPECT_EQ(failure.GetInvalidGlyphs().Value(), control) << "the control names itself";
            return Str(failure.GetName()) + " | " + Str(failure.GetDescription());
        }
        return std::nullopt;
    }
    FocusRoot root;
    PlacingRecorder *recorder = new PlacingRecorder;
    KVF_ControlGlyph *control;
    KVF_TextEditGlyph *edit;
};

struct DateFixture : InputFixture {
    // The base is constructed before the date member, so the edit has to be fetched through the
    // parameter, which must not be null.
    explicit DateFixture(KVF_TextDateGlyph *d) : InputFixture(d, d->GetTextEditGlyph()), date(d) {}
    KVF_TextDateGlyph *date;
};

std::string Shown(const KV_Date &d) {
    return Str(d.Format("{Date}"));
}

TEST_F(TextDateAndTime, DatesOutsideTheLimitsAreOutOfRange) {
    // KV_Date takes day, month and year. No limits are set in this test, so the message shows the
    // ones the control starts with.
    const std::string range = "Date out of range | Please enter a date between " +
                              Shown(KV_Date(1, 1, 1600)) + " and " + Shown(KV_Date(31, 12, 2999)) + ".";
    struct Case {
        std::string text;
        std::optional<std::string> verdict;
    };
    // Four spellings of the day just before the low limit fail alike, while the first and the last
    // allowed day both pass: the limits are inclusive.
    const Case cases[] = {
        {"December 31, 1599", range}, {"31 December 1599", range},       {"1599-12-31", range},
        {"Dec 31, 1599", range},      {"January 1, 1600", std::nullopt}, {"December 31, 2999", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        DateFixture f(new KVF_TextDateGlyph(KV_Date(4, 7, 1996)));
        f.Type(c.text);
        EXPECT_EQ(f.Validate(), c.verdict);
    }
}

TEST_F(TextDateAndTime, UnreadableDateIsExplainedWithTheFormAndTheLimits) {
    DateFixture f(new KVF_TextDateGlyph(KV_Date(4, 7, 1996)));
    f.date->SetLowLimitDate(KV_Date(1, 1, 1990));
    // December 31, 1999 would lie within the limits; the text is refused for its form, so the long
    // explanation is expected and not the range message.
    f.Type("12/31/99");
    const std::string expected = "Unrecognized date | " + Str(KVF_GetAppName()) +
                                 " cannot interpret '12/31/99' as a date.  Dates should " +
                                 "be expressed in the form '" + Shown(KV_Date(1, 1, 1996)) +
                                 "'.  The month name may be abbreviated.\n" +
                                 "Dates of the form ##/##/## are not allowed, due to the potential confusion "
                                 "in determining which century " +
                                 "the date refers to.\nThe date must be between " +
                                 Shown(KV_Date(1, 1, 1990)) + " and " + Shown(KV_Date(31, 12, 2999)) + ".";
    EXPECT_EQ(f.Validate(), expected);
}

TEST_F(TextDateAndTime, TypingNotifiesOnlyWithAStoredDate) {
    DateFixture f(new KVF_TextDateGlyph(KV_Date(4, 7, 1996)));
    std::vector<std::string> heard;
    // The date is read from the control while the message is being handled, so a notification sent
    // before storing would record the old date. A message of another type is recorded as "other",
    // which the loop below rejects.
    f.recorder->OnNotification = [&heard](KVF_NotificationMessage &m) {
        auto *n = dynamic_cast<KVF_TextDateChangeNotificationMessage *>(&m);
        heard.push_back(n ? Shown(n->GetTextDate()->GetDate()) : "other");
    };
    f.Type("1599-12-31");
    EXPECT_EQ(f.date->GetDate(), KV_Date(4, 7, 1996)) << "the last valid date stays";
    // Day 0 is no date, so this text is still incomplete; the separate '3' completes 2001-02-03,
    // which is February 3.
    f.Type("2001-02-0");
    f.Press('3');
    EXPECT_EQ(f.date->GetDate(), KV_Date(3, 2, 2001));
    // Every notification carried a date already stored, and the invalid texts sent none.
    ASSERT_FALSE(heard.empty());
    for (const std::string &h : heard)
        EXPECT_NE(h, "other");
    EXPECT_EQ(heard.back(), Shown(KV_Date(3, 2, 2001)));
    EXPECT_EQ(f.Validate(), std::nullopt);
    // The program's date shows in the long form and notifies nothing.
    const size_t before = heard.size();
    f.date->SetDate(KV_Date(25, 12, 2024));
    EXPECT_EQ(Str(f.date->GetText()), Shown(KV_Date(25, 12, 2024)));
    EXPECT_EQ(heard.size(), before);
}

// The widest text as the control font measures it, worked out here from the font's widths.
struct ControlFontWidths {
    const KVR_ConcreteFont &Font = KVF_GetFontMetric(KVF_FontMetric_Control);
    KVR_DeviceContext DC = KVF_GetMetricDC();
    int32_t Width(const std::string &s) { return Font.GetSize(KV_String(s.c_str()), DC.GetDC()).x; }
    // The comparison is strict, so among equally wide digits the lowest wins, and a font whose
    // digits all have one width gives "0". The expected texts are compared character by character,
    // so this tie rule has to agree with the control's.
    std::string WidestDigit() {
        std::string widest = "0";
        for (char d = '1'; d <= '9'; ++d)
            if (Width(std::string(1, d)) > Width(widest))
                widest = std::string(1, d);
        return widest;
    }
};

std::string Repeat(const std::string &s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// The natural size of a plain text edit fixed to the text with the given border.
KVF_Point EditSizeFor(const std::string &text, KVF_Canvas::BorderType border) {
    // This edit stands alone, without a root; its border and fixed text are set before the size is
    // computed, because both go into the result.
    KVF_TextEditGlyph edit(KVF_TextEditGlyph::LineMode_SingleLine);
    edit.SetBorder(border);
    edit.SetFixedSize(KV_String(text.c_str()), 1, KVF_TextEditGlyph::HorizontallyFixed,
                      KVF_TextEditGlyph::VerticallyFixed);
    edit.UpdateDesiredSize();
    return edit.GetDesiredSize().Natural;
}

TEST_F(TextDateAndTime, DateInputIsAsWideAsTheWidestDateTheFontGives) {
    ControlFontWidths w;
    std::string month;
    // The strict comparison keeps the earlier of two equally wide month names.
    for (int m = 1; m <= 12; ++m) {
        const std::string name = Str(KV_Date(1, m, 1995).Format("{Month}"));
        if (month.empty() || w.Width(name) > w.Width(month))
            month = name;
    }
    const std::string digit = w.WidestDigit();
    // A text for measuring, not a real date: with the month "September" and the digit "0" it is
    // "September 00, 0000XX". The two X's belong to the expected text and widen the control.
    const std::string widest = month + " " + Repeat(digit, 2) + ", " + Repeat(digit, 4) + "XX";
    EXPECT_EQ(Str(KVF_TextDateGlyph::GetWidestDateString()), widest);

    DateFixture f(new KVF_TextDateGlyph(KV_Date(1, 1, 2000)));
    const KVF_Canvas::BorderType border = f.edit->GetBorder();
    EXPECT_EQ(f.date->GetDesiredSize().Natural, EditSizeFor(widest, border));
    // Another border: the edit takes it and stays exactly wide enough.
    f.date->SetBorder(KVF_Canvas::Border_None);
    // The size was already computed with the first border, so it is invalidated before the parent
    // computes it anew.
    f.date->InvalidateToResizeAnchor();
    f.recorder->UpdateDesiredSize();
    EXPECT_EQ(f.edit->GetBorder(), KVF_Canvas::Border_None);
    EXPECT_EQ(f.date->GetDesiredSize().Natural, EditSizeFor(widest, KVF_Canvas::Border_None));
    // If both borders gave the same size, the check above would also pass with a size left over
    // from the old border.
    EXPECT_NE(EditSizeFor(widest, KVF_Canvas::Border_None), EditSizeFor(widest, border));
}

TEST_F(TextDateAndTime, TimeFlagsChooseThePatternAndTheWidestText) {
    ControlFontWidths w;
    const std::string d2 = Repeat(w.WidestDigit(), 2), d3 = Repeat(w.WidestDigit(), 3);
    // When both are equally wide, "PM" is taken.
    const std::string suffix = w.Width("AM") > w.Width("PM") ? "AM" : "PM";
    struct Case {
        uint32_t flags;
        const char *pattern;
        std::string widest;
        const char *shown;
    };
    // The flags combine: 5 is 4 with 1, milliseconds on the 24-hour clock, and 4 brings the
    // seconds along without 2. The widest text allows two digits for the hour even where 14:05 is
    // shown as "2:05 PM".
    const Case cases[] = {
        {0, "{12Hour}:{Minute} {AMPM}", d2 + ":" + d2 + " " + suffix + "XX", "2:05 PM"},
        {1, "{24Hour}:{Minute}", d2 + ":" + d2 + "XX", "14:05"},
        {2, "{12Hour}:{Minute}:{Second} {AMPM}", d2 + ":" + d2 + ":" + d2 + " " + suffix + "XX",
         "2:05:09 PM"},
        {4, "{12Hour}:{Minute}:{Second}.{Millisecond} {AMPM}",
         d2 + ":" + d2 + ":" + d2 + "." + d3 + " " + suffix + "XX", "2:05:09.007 PM"},
        {5, "{24Hour}:{Minute}:{Second}.{Millisecond}", d2 + ":" + d2 + ":" + d2 + "." + d3 + "XX",
         "14:05:09.007"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(Str(KVF_TextTimeGlyph::GetTimeFormatString(c.flags)), c.pattern);
        EXPECT_EQ(Str(KVF_TextTimeGlyph::GetWidestTimeString(c.flags)), c.widest);
        KVF_TextTimeGlyph input(KV_Time(14, 5, 9, 7), c.flags);
        input.UpdateDesiredSize();
        EXPECT_EQ(input.GetDesiredSize().Natural,
                  EditSizeFor(c.widest, input.GetTextEditGlyph()->GetBorder()));
        EXPECT_EQ(Str(input.GetTextEditGlyph()->GetText()), c.shown);
    }
}

TEST_F(TextDateAndTime, TypedTimesAreStoredAndUnreadableOnesExplained) {
    auto *time = new KVF_TextTimeGlyph(KV_Time(9, 0, 0, 0), KVF_TextTimeGlyph::Format_24Hour);
    InputFixture f(time, time->GetTextEditGlyph());
    f.Type("13:45");
    EXPECT_EQ(time->GetTime(), KV_Time(13, 45, 0, 0));
    // Position 0 means that the log begins with a change entry.
    EXPECT_EQ(Joined(f.recorder->Log).find("change"), 0u);
    f.recorder->Log.clear();
    // The log was cleared just before, so its staying empty covers the prefixes "2", "25", "25:"
    // and "25:9" as well as the full text.
    f.Type("25:99");
    EXPECT_TRUE(f.recorder->Log.empty());
    EXPECT_EQ(time->GetTime(), KV_Time(13, 45, 0, 0));
    EXPECT_EQ(f.Validate(), "Unrecognized time | " + Str(KVF_GetAppName()) +
                                " cannot interpret '25:99' as a time.  Times should be expressed in the form "
                                "'2:30'.");
}

} // namespace
