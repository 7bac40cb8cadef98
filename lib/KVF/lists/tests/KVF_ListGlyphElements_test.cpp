// The list element kinds: the selection colours by draw state, identity by the text's digest, the
// text after a tab drawn against the right edge, one or two lines of a two-strings row, tooltips
// of cut-off texts, and the check box row's states, pictures and user toggling.

#include "KVF_ListGlyphElements.h"

#include "KVFControlTestSupport.h"
#include "KVF_Tooltips.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using L = KVF_ListGlyph;
using DS = KVF_ListGlyphElementDrawState;

KVR_Color Metric(KVF_ColorMetricType m) {
    return KVF_GetColorMetric(m);
}

// Counts the pixels near a colour inside a rectangle of the canvas (text edges are blended).
int Count(const BitmapCanvas &c, KVR_Color colour, int x0, int y0, int x1, int y1) {
    auto near = [](int a, int b) { return std::abs(a - b) < 40; };
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const KVR_Color p = c.At(x, y);
            n += near(p.GetRed(), colour.GetRed()) && near(p.GetGreen(), colour.GetGreen()) &&
                 near(p.GetBlue(), colour.GetBlue());
        }
    return n;
}

// Draws one element over the whole canvas, as the list does: the list background set first.
void DrawElement(BitmapCanvas &c, const KVF_ListGlyphElement &e, const DS &state) {
    c.Canvas.SetBackgroundColor(Metric(KVF_ColorMetric_ControlBackground));
    e.DrawSelf(c.Canvas, KV_Rectangle<long>(0, 0, c.Pixels.w, c.Pixels.h), state);
}

DS State(bool enabled, bool selected, DS::FocusStateType focus) {
    DS s;
    s.Enabled = enabled;
    s.Selected = selected;
    s.FocusState = focus;
    return s;
}

class TwoStrings : public KVF_BitmapAndTwoStringsListGlyphElement {
public:
    TwoStrings(const char *first, const char *second) : First(first), Second(second) {}
    KV_String GetFirstText() const override { return First; }
    KV_String GetSecondText() const override { return Second; }
    KVR_Bitmap GetBitmap(const DS *) const override {
        return KVF_GetBitmapMetric(KVF_BitmapMetric_CheckBoxUp);
    }
    KV_String First, Second;
};

class BoxOnlyCheckbox : public KVF_StoredStringCheckboxAndStringElement {
public:
    using KVF_StoredStringCheckboxAndStringElement::KVF_StoredStringCheckboxAndStringElement;
    bool Cust_MustClickOnCheckBoxToToggle() const override { return true; }
};

} // namespace

TEST(KVF_ListGlyphElements, TheColourRulesFollowTheDrawState) {
    EnsureFrameworkInitialized();
    const struct {
        DS state;
        KVF_ColorMetricType background, text;
    } cases[] = {
        {State(true, false, DS::FocusState_FocusElement), KVF_ColorMetric_ControlBackground,
         KVF_ColorMetric_ControlText},
        {State(true, true, DS::FocusState_FocusElement), KVF_ColorMetric_SelectionBackground,
         KVF_ColorMetric_SelectionText},
        {State(true, true, DS::FocusState_OtherElement), KVF_ColorMetric_SelectionBackground,
         KVF_ColorMetric_SelectionText},
        {State(true, true, DS::FocusState_ListNotFocused), KVF_ColorMetric_DialogBackground,
         KVF_ColorMetric_DialogText},
        {State(false, true, DS::FocusState_FocusElement), KVF_ColorMetric_ControlBackground,
         KVF_ColorMetric_3DShadow},
    };
    KVF_StoredStringListGlyphElement e("Wembley");
    for (const auto &c : cases) {
        BitmapCanvas canvas(80, e.GetHeight(), false, RGB(1, 2, 3));
        DrawElement(canvas, e, c.state);
        SCOPED_TRACE(int(c.background));
        EXPECT_EQ(canvas.At(79, 0), Metric(c.background));
        EXPECT_GT(Count(canvas, Metric(c.text), 0, 0, 80, e.GetHeight()), 10);
    }
}

TEST(KVF_ListGlyphElements, TheStringRowIsOneLineOfTheListFontAndStartsTwoPixelsIn) {
    EnsureFrameworkInitialized();
    KVF_StoredStringListGlyphElement e("Hangar");
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const KVR_ConcreteFont &font = KVF_GetFontMetric(KVF_FontMetric_Control);
    EXPECT_EQ(e.GetHeight(), font.GetSize("M", dc.GetDC()).y + 2);
    EXPECT_EQ(e.GetWidth(), font.GetSize("Hangar", dc.GetDC()).x);
    BitmapCanvas canvas(80, e.GetHeight());
    DrawElement(canvas, e, State(true, false, DS::FocusState_OtherElement));
    const KVF_Rectangle ink = canvas.Ink();
    EXPECT_GE(ink.x, 2);
    EXPECT_GE(ink.y, 1);
}

TEST(KVF_ListGlyphElements, EqualTextsAreOneElementForLookups) {
    EnsureFrameworkInitialized();
    KVF_StoredStringListGlyphElement a("Runway 27"), b("Runway 27"), c("Runway 09");
    EXPECT_EQ(a.GetId(), b.GetId());
    EXPECT_NE(a.GetId(), c.GetId());
    KVF_StoredStringCheckboxAndStringElement box("Runway 27", 0);
    EXPECT_EQ(box.GetId(), a.GetId());
    // The two texts are digested one after the other.
    EXPECT_EQ(TwoStrings("Run", "way 27").GetId(), a.GetId());

    FocusRoot root;
    auto *list = new L(L::ListMode_Flat);
    root.AddChild(list);
    auto *first = new KVF_StoredStringListGlyphElement("Runway 27");
    list->InsertAsLastRoot(first);
    list->InsertAsLastRoot(new KVF_StoredStringListGlyphElement("Runway 27"));
    EXPECT_EQ(list->FindElementById(c.GetId()), nullptr);
    EXPECT_EQ(list->FindElementById(a.GetId()), first);
}

TEST(KVF_ListGlyphElements, TheTextAfterATabIsDrawnAgainstTheRightEdge) {
    EnsureFrameworkInitialized();
    const int width = 300;
    const struct {
        const char *text;
        bool left, right;
    } cases[] = {{"Left\tRight", true, true}, {"\tRight", false, true}, {"Left only", true, false}};
    for (const auto &c : cases) {
        KVF_StoredStringCheckboxAndStringElement e(c.text, 0);
        BitmapCanvas canvas(width, e.GetHeight());
        DrawElement(canvas, e, State(true, false, DS::FocusState_OtherElement));
        const int textX =
            int(e.Cust_GetBitmapLeftMargin() + e.Cust_GetBitmapSize().x + e.Cust_GetBitmapRightMargin());
        const KVR_Color ink = Metric(KVF_ColorMetric_ControlText);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Count(canvas, ink, textX, 0, textX + 30, e.GetHeight()) > 0, c.left);
        EXPECT_EQ(Count(canvas, ink, width - 30, 0, width, e.GetHeight()) > 0, c.right);
    }
}

TEST(KVF_ListGlyphElements, TwoStringsShareOneLineWhenEitherIsEmpty) {
    EnsureFrameworkInitialized();
    const int width = 200;
    TwoStrings both("First", "Second"), one("First", "");
    ASSERT_EQ(both.GetHeight(), one.GetHeight());
    const int h = both.GetHeight();
    auto inkRows = [&](const TwoStrings &e) {
        BitmapCanvas canvas(width, h);
        DrawElement(canvas, e, State(true, false, DS::FocusState_OtherElement));
        const int textX = int(e.Cust_GetBitmapLeftMargin() + e.Cust_GetBitmapSize().x);
        const KVR_Color ink = Metric(KVF_ColorMetric_ControlText);
        return std::make_pair(Count(canvas, ink, textX, 0, width, h / 2),
                              Count(canvas, ink, textX, h / 2, width, h));
    };
    const auto [bothUpper, bothLower] = inkRows(both);
    EXPECT_GT(bothUpper, 10);
    EXPECT_GT(bothLower, 10);
    // One text is centred on the whole row, across the middle.
    const auto [oneUpper, oneLower] = inkRows(one);
    EXPECT_GT(oneUpper, 5);
    EXPECT_GT(oneLower, 5);
}

TEST(KVF_ListGlyphElements, ACutOffTextShowsItselfInATooltip) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *list = new L(L::ListMode_Flat);
    root.AddChild(list);
    root.LayoutChild(list, KVF_Rectangle(0, 0, 200, 100));
    KVF_StoredStringListGlyphElement e("Approach");
    const long w = e.GetWidth(), h = e.GetHeight();
    const struct {
        KV_Rectangle<long> row;
        bool shown;
    } cases[] = {
        {KV_Rectangle<long>(10, 0, w + 10, h), false},
        // Scrolled past the list's left edge: shown although it would fit.
        {KV_Rectangle<long>(-5, 0, w + 40, h), true},
        {KV_Rectangle<long>(10, 0, w / 2, h), true},
    };
    for (const auto &c : cases) {
        KVF_TooltipsMessage tip;
        e.HandleTooltipsMessage(tip, KV_Point<long>(c.row.x + 3, 3), c.row, list);
        SCOPED_TRACE(c.row.x);
        EXPECT_EQ(tip.IsHandled(), c.shown);
        if (c.shown) {
            EXPECT_EQ(std::string(tip.GetMessageText().GetCharPtr()), "Approach");
            // Over the text: the row moved in by two pixels and down by one.
            EXPECT_EQ(tip.GetMessagePosition(), KV_Point<int32_t>(int32_t(c.row.x) + 2, 1));
            EXPECT_EQ(tip.GetDelayTime(), KVF_GetTimeMetric(KVF_TimeMetric_ShortTooltipDelay));
        }
    }
}

TEST(KVF_ListGlyphElements, CheckBoxPicturesFollowTheStateAndTheList) {
    EnsureFrameworkInitialized();
    KVF_StoredStringCheckboxAndStringElement e("Show tracks", 0);
    const DS enabled = State(true, false, DS::FocusState_OtherElement);
    const DS disabled = State(false, false, DS::FocusState_OtherElement);
    auto same = [](const KVR_Bitmap &a, KVF_BitmapMetricType m) {
        return a.GetBitmapHandle() == KVF_GetBitmapMetric(m).GetBitmapHandle();
    };
    EXPECT_TRUE(same(e.GetBitmap(&enabled), KVF_BitmapMetric_CheckBoxUp));
    EXPECT_TRUE(same(e.GetBitmap(&disabled), KVF_BitmapMetric_CheckBoxUpDisabled));
    e.SetState(1);
    EXPECT_TRUE(same(e.GetBitmap(nullptr), KVF_BitmapMetric_CheckBoxDown));
    EXPECT_TRUE(same(e.GetBitmap(&disabled), KVF_BitmapMetric_CheckBoxDownDisabled));
    // A disabled list: grey text, no highlight.
    BitmapCanvas canvas(200, e.GetHeight());
    DrawElement(canvas, e, disabled);
    EXPECT_GT(Count(canvas, Metric(KVF_ColorMetric_3DShadow), 30, 0, 200, e.GetHeight()), 10);
    EXPECT_EQ(Count(canvas, Metric(KVF_ColorMetric_ControlText), 30, 0, 200, e.GetHeight()), 0);

    EXPECT_NE(ReportedAssertions([&] { e.SetState(2); }).find("aState < GetNumStates()"), std::string::npos);
}

TEST(KVF_ListGlyphElements, SpaceAndClicksToggleTheBoxAndTellTheListsAncestors) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *recorder = new PlacingRecorder;
    root.AddChild(recorder);
    auto *list = new L(L::ListMode_Flat);
    recorder->Add(list, KVF_Rectangle(0, 0, 200, 100));
    auto *anywhere = new KVF_StoredStringCheckboxAndStringElement("Anywhere", 0);
    auto *boxOnly = new BoxOnlyCheckbox("Box only", 1);
    list->InsertAsLastRoot(anywhere);
    list->InsertAsLastRoot(boxOnly);
    std::vector<std::string> changed;
    recorder->OnNotification = [&](KVF_NotificationMessage &m) {
        if (auto *s = dynamic_cast<KVF_ListElementStateChangeNotificationMessage *>(&m))
            changed.push_back(static_cast<KVF_StoredStringCheckboxAndStringElement *>(s->GetElement())
                                  ->GetText()
                                  .GetCharPtr());
    };

    KVF_DownKeyMessage space(' ', true, true, false);
    anywhere->HandleKey(space, list);
    EXPECT_TRUE(space.IsHandled());
    EXPECT_EQ(anywhere->GetState(), 1);
    KVF_DownKeyMessage altSpace(' ', false, false, true);
    anywhere->HandleKey(altSpace, list);
    EXPECT_FALSE(altSpace.IsHandled());
    EXPECT_EQ(anywhere->GetState(), 1);

    // A press is left to the controller, which focuses and selects the row.
    KVF_LeftDownMouseMessage press;
    anywhere->HandleMouseLeftDown(press, KV_Point<long>(150, 3), list);
    EXPECT_FALSE(press.IsHandled());
    EXPECT_EQ(anywhere->GetState(), 0);

    const long box = boxOnly->Cust_GetBitmapLeftMargin() + boxOnly->Cust_GetBitmapSize().x +
                     boxOnly->Cust_GetBitmapRightMargin();
    boxOnly->HandleMouseLeftDown(press, KV_Point<long>(box, 3), list);
    EXPECT_EQ(boxOnly->GetState(), 1);
    KVF_LeftDoubleClickMouseMessage twice;
    boxOnly->HandleMouseLeftDoubleClick(twice, KV_Point<long>(box - 1, 3), list);
    EXPECT_EQ(boxOnly->GetState(), 0);
    // Program code never notifies.
    anywhere->SetState(1);
    EXPECT_EQ(Joined(changed), "Anywhere Anywhere Box only");
}

TEST(KVF_ListGlyphElements, AHandlerMayDeleteTheCheckBoxRowItToggled) {
    RUN_IN_A_FRESH_PROCESS();
    PlacingRecorder *recorder = nullptr;
    L *list = nullptr;
    std::string after;
    RunProgramHere(
        [&] {
            EnsureFrameworkInitialized();
            recorder = new PlacingRecorder;
            list = new L(L::ListMode_Flat);
            recorder->Add(list, KVF_Rectangle(10, 10, 200, 120));
            for (const char *t : {"Keep", "Drop", "Also"})
                list->InsertAsLastRoot(new KVF_StoredStringCheckboxAndStringElement(t, 0));
            recorder->OnNotification = [&](KVF_NotificationMessage &m) {
                if (auto *s = dynamic_cast<KVF_ListElementStateChangeNotificationMessage *>(&m))
                    s->GetList()->Delete(s->GetElement());
            };
            return recorder;
        },
        {[&] {
             const KVF_Rectangle r = list->GetElementRect(list->FindElementByIndex(1, L::Subset_All));
             const KVF_Point at = list->GlyphToScreen(KVF_Point(r.x + 40, r.y + r.height / 2));
             W32SI_Click(at.x, at.y, VK_LBUTTON);
         },
         [] { W32SI_TypeKey(VK_SPACE); },
         [&] {
             for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, L::Subset_All))
                 after +=
                     std::string(
                         static_cast<KVF_StoredStringCheckboxAndStringElement *>(e)->GetText().GetCharPtr()) +
                     " ";
             KeepGoing();
         }});
    // The press went on to the row that moved under the pointer, which Space then toggled.
    EXPECT_EQ(after, "Keep ");
}
