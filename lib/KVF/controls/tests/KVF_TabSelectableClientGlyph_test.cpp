// Tabs: where the strip puts its tabs on top and on the left (the selected one enlarged over the
// border on the client's side), the client switched by a click (focusing the client), by the
// arrow keys (the focus staying on the strip, the ends consumed) and by mnemonics, and the
// saturation boost of the selected tab.

#include "KVF_TabSelectableClientGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_SelectableClientNullContainerGlyph.h"
#include "KVF_TopLevelGlyph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tabs = KVF_TabSelectableClientGlyph;
using Strip = KVF_TabSelectableClientGlyph_TabButtonGroup;

std::string Describe(const KVF_Rectangle &r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

constexpr char Key_Left = 11, Key_Right = 14, Key_Up = 15, Key_Down = 16;

// A tab glyph with three pages, placed at (10, 10, 300, 200) under a recorder of notifications.
struct TabTree {
    explicit TabTree(Tabs::LocationOfTabsType where, const char *thirdText = "&Gamma") : location(where) {
        EnsureFrameworkInitialized();
        recorder = new PlacingRecorder;
        tabs = new Tabs(where);
        for (auto *&page : pages)
            page = new KVF_NullDrawableGlyph(KVF_Point(100, 60));
        tabs->AddTab("&Alpha", pages[0]);
        tabs->AddTab("&Beta", pages[1]);
        tabs->AddTab(thirdText, pages[2]);
        tabs->SetSelectedTabByClient(pages[0], false);
        recorder->Add(tabs, KVF_Rectangle(10, 10, 300, 200));
        root.AddChild(recorder);
        recorder->UpdateDesiredSize();
        root.LayoutChild(recorder, KVF_Point(0, 0), KVF_Point(400, 300));
    }
    Strip *strip() const { return tabs->GetTabButtonGroup(); }
    // The tab's current rectangle in client coordinates.
    KVF_Rectangle TabRect(int i) const {
        return strip()->GlyphToClient(strip()->GetTabInfo(i).GetCurrentRect(location));
    }
    void Click(int i) {
        KVF_LeftDownMouseMessage press(Centre(TabRect(i)));
        root.Dispatch(press);
    }
    bool Key(char key, bool control = false) {
        KVF_DownKeyMessage down(key, false, control, false);
        root.Dispatch(down);
        return down.IsHandled();
    }
    // "shown page, what holds the focus, what the recorder heard".
    std::string State() {
        std::string s;
        for (int i = 0; i < 3; ++i)
            if (tabs->GetSelectedTabByClient() == pages[i])
                s += char('A' + i);
        s += strip()->GetTabInfo(strip()->GetSelectedTabIndex()).Client == tabs->GetSelectedTabByClient()
                 ? ""
                 : "?";
        s += strip()->IsOnFocusPath() ? " strip" : "";
        for (int i = 0; i < 3; ++i)
            if (pages[i]->IsOnFocusPath())
                s += std::string(" page") + char('A' + i);
        s += " |" + (recorder->Log.empty() ? std::string() : " " + Joined(recorder->Log));
        recorder->Log.clear();
        return s;
    }
    Tabs::LocationOfTabsType location;
    FocusRoot root;
    PlacingRecorder *recorder;
    Tabs *tabs;
    KVF_NullDrawableGlyph *pages[3];
};

TEST(KVF_TabSelectableClientGlyph, TabsStandOnTheStripEdgeTowardsTheClient) {
    EnsureFrameworkInitialized();
    for (Tabs::LocationOfTabsType location : {Tabs::TabsLocation_Top, Tabs::TabsLocation_Left}) {
        SCOPED_TRACE(location);
        TabTree t(location);
        const KVF_Rectangle strip = t.strip()->GetBoundingBox();
        const KVF_Rectangle client = t.tabs->GetSelectableClientContainer()->GetBoundingBox();
        const Strip::TabInfoType &first = t.strip()->GetTabInfo(0), &second = t.strip()->GetTabInfo(1),
                                 &third = t.strip()->GetTabInfo(2);
        // At scale 1: the border is 1 pixel, s0 1 and s1 2; the gap to the client is 8.
        if (location == Tabs::TabsLocation_Top) {
            EXPECT_EQ(strip.x, 10);
            EXPECT_EQ(strip.width, 300) << "top tabs take the whole width";
            EXPECT_EQ(client.y, strip.y + strip.height + 8);
            EXPECT_EQ(first.Rect.x, 5);
            EXPECT_EQ(second.Rect.x, first.Rect.x + first.Rect.width);
            EXPECT_EQ(third.Rect.x, second.Rect.x + second.Rect.width);
            for (const Strip::TabInfoType *tab : {&first, &second, &third})
                EXPECT_EQ(tab->Rect.y + tab->Rect.height, strip.height - 1) << "stands on the lower border";
            EXPECT_EQ(strip.height - first.Rect.height, 6);
            // The selected tab: 2 up and left, 4 wider, reaching down over the border.
            EXPECT_EQ(Describe(first.GetCurrentRect(location)),
                      Describe(KVF_Rectangle(3, 3, first.Rect.width + 4, strip.height - 3)));
            EXPECT_EQ(Describe(second.GetCurrentRect(location)), Describe(second.Rect));
        } else {
            EXPECT_EQ(strip.y, 10);
            EXPECT_EQ(client.x, strip.x + strip.width + 8);
            EXPECT_EQ(first.Rect.y, 5);
            EXPECT_EQ(second.Rect.y, first.Rect.y + first.Rect.height);
            EXPECT_EQ(third.Rect.y, second.Rect.y + second.Rect.height);
            for (const Strip::TabInfoType *tab : {&first, &second, &third}) {
                EXPECT_EQ(tab->Rect.x + tab->Rect.width, strip.width - 1) << "leans on the right border";
                EXPECT_EQ(tab->Rect.width, first.Rect.width);
            }
            EXPECT_EQ(strip.width - first.Rect.width, 6);
            // The selected tab: 2 up and left, 4 taller, reaching right over the border.
            EXPECT_EQ(Describe(first.GetCurrentRect(location)),
                      Describe(KVF_Rectangle(3, 3, strip.width - 3, first.Rect.height + 4)));
            // The strip asks for one tab height per tab beyond its borders.
            t.strip()->UpdateMyDesiredSize();
            EXPECT_EQ(t.strip()->GetDesiredSize().Natural.y, 2 + 8 + 3 * first.Rect.height);
            EXPECT_GE(t.strip()->GetDesiredSize().Maximum.y, 0x10000000);
        }
    }
}

TEST(KVF_TabSelectableClientGlyph, TopStripNeverWidensItsContainer) {
    EnsureFrameworkInitialized();
    Tabs tabs(Tabs::TabsLocation_Top);
    tabs.AddTab("A very long tab text that is much wider than its client", new KVF_NullDrawableGlyph(20));
    tabs.UpdateDesiredSize();
    const KVF_Glyph::GlyphSizeRequest &r = tabs.GetTabButtonGroup()->GetDesiredSize();
    EXPECT_EQ(r.Natural.x, 10);
    EXPECT_EQ(r.Minimum.x, 10);
    EXPECT_EQ(tabs.GetDesiredSize().Natural.x, 20);
}

TEST(KVF_TabSelectableClientGlyph, ClicksArrowsAndMnemonicsSwitchTheClient) {
    TabTree t(Tabs::TabsLocation_Top);
    std::vector<std::string> states{t.State()};
    // Another tab: its client shows and takes the focus.
    t.Click(1);
    states.push_back(t.State());
    // The selected tab: the strip takes the focus.
    t.Click(1);
    states.push_back(t.State());
    // Arrows switch while the focus stays on the strip; the ends are consumed all the same.
    for (char key : {Key_Right, Key_Right, Key_Down, Key_Left, Key_Up, Key_Up}) {
        EXPECT_TRUE(t.Key(key));
        states.push_back(t.State());
    }
    EXPECT_FALSE(t.Key(Key_Right, true)) << "Ctrl+Right is left to others";
    EXPECT_EQ(t.tabs->GetSelectedTabByClient(), t.pages[0]);

    const std::vector<std::string> expected = {
        "A strip |",
        "B pageB |",
        "B strip |",
        "C strip | indicators",
        "C strip | indicators",
        "C strip | indicators",
        "B strip | indicators",
        "A strip | indicators",
        "A strip | indicators",
    };
    EXPECT_EQ(states, expected);
}

TEST(KVF_TabSelectableClientGlyph, MnemonicsAnswerWhenAskedAndSwitchWhenApplied) {
    TabTree t(Tabs::TabsLocation_Left);
    KVF_MnemonicQueryMessage ask('g');
    t.strip()->Dispatch(ask);
    EXPECT_TRUE(ask.IsHandled());
    EXPECT_EQ(t.State(), "A strip |");
    KVF_MnemonicQueryMessage apply('G');
    apply.Perform = true;
    t.strip()->Dispatch(apply);
    EXPECT_TRUE(apply.IsHandled());
    EXPECT_EQ(t.State(), "C pageC |");
    KVF_MnemonicQueryMessage none('z');
    none.Perform = true;
    t.strip()->Dispatch(none);
    EXPECT_FALSE(none.IsHandled());

    // With two equal mnemonics the later tab wins; a disabled strip answers but does not switch.
    TabTree twice(Tabs::TabsLocation_Top, "&Bravo");
    KVF_MnemonicQueryMessage b('b');
    b.Perform = true;
    twice.strip()->Dispatch(b);
    EXPECT_EQ(twice.State(), "C pageC |");
    twice.strip()->SetEnabled(false);
    KVF_MnemonicQueryMessage a('a');
    a.Perform = true;
    twice.strip()->Dispatch(a);
    EXPECT_TRUE(a.IsHandled());
    EXPECT_EQ(twice.tabs->GetSelectedTabByClient(), twice.pages[2]);
}

TEST(KVF_TabSelectableClientGlyph, OnlyTheSelectedTabIsBoostedAndTheBoostStopsAtFullSaturation) {
    EnsureFrameworkInitialized();
    const KVR_Color base(160, 120, 120);
    for (int32_t boost : {0, 40, 1000}) {
        SCOPED_TRACE(boost);
        Tabs tabs(Tabs::TabsLocation_Top);
        auto *a = new KVF_NullDrawableGlyph(50), *b = new KVF_NullDrawableGlyph(50);
        tabs.AddTab("A", a, base);
        tabs.AddTab("B", b, base);
        tabs.SetSelectedTabByClient(a, false);
        tabs.SetSelectedTabBackgroundColorSaturationBoost(boost);
        tabs.UpdateDesiredSize();
        Strip *strip = tabs.GetTabButtonGroup();
        FocusRoot root;
        root.AddChild(&tabs);
        root.LayoutChild(&tabs, KVF_Point(0, 0), KVF_Point(200, 120));
        BitmapCanvas canvas(200, 120);
        strip->DrawSelf(canvas.Canvas);
        const KVF_Rectangle selected = strip->GetTabInfo(0).GetCurrentRect(Tabs::TabsLocation_Top);
        const KVF_Rectangle other = strip->GetTabInfo(1).Rect;
        // Just inside the left edge, clear of the text.
        const KVR_Color selectedFill = canvas.At(selected.x + 3, selected.y + selected.height - 3);
        const KVR_Color otherFill = canvas.At(other.x + 3, other.y + other.height - 3);
        KVR_Color expected = base;
        if (boost != 0) {
            KVR_Color::HLSType hls = base.GetHLS();
            hls.Saturation = uint8_t(std::min<int32_t>(hls.Saturation + boost, KVR_Color::HLSMAX));
            expected.SetHLS(hls);
        }
        EXPECT_EQ(selectedFill, expected);
        EXPECT_EQ(otherFill, base);
        root.RemoveChild(&tabs);
    }
}

} // namespace
