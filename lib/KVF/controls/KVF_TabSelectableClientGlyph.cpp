/*
 * Shows one client at a time behind a strip of tabs that paints and hit-tests its tabs itself. A
 * click on another tab, an arrow key or a mnemonic ends in the strip's HandleNewSelectedTab, which
 * goes to the owner; the owner selects the client in the container and then sets the strip's
 * Selected flags, so both hold the same choice. Sizing takes two steps: UpdateMyDesiredSize places
 * the tabs along the strip, and AcceptLayout fixes their position across it from the final box.
 * Drawing and hit-testing read those rectangles through GetCurrentRect.
 */
#include "KVF_TabSelectableClientGlyph.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_MessageRouter.h"
#include "KVF_RowGlyph.h"
#include "KVF_SelectableClientNullContainerGlyph.h"
#include "KVF_TopLevelGlyph.h"
#include "KVR_DeviceContext.h"
#include "KV_Assert.h"

#include <algorithm>

namespace {
const char *const SourceFile = "lib/KVF/KVF_TabSelectableClientGlyph";

using Strip = KVF_TabSelectableClientGlyph_TabButtonGroup;
using Tab = KVF_TabSelectableClientGlyph_TabButtonGroup::TabInfoType;

constexpr char Key_Left = 11, Key_Right = 14, Key_Up = 15, Key_Down = 16;

KVF_Point S0() {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space1);
}
KVF_Point S1() {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space2);
}
// Uses the same static border type that DrawSelf paints, so that geometry and drawing agree.
KVF_Point B() {
    return KVF_Canvas::GetBorderThickness(Strip::GetTabGroupBorder());
}

bool IsTop(KVF_TabSelectableClientGlyph::LocationOfTabsType location) {
    return location == KVF_TabSelectableClientGlyph::TabsLocation_Top;
}

// A location other than the two known ones is a programming error; its results are 0.
bool IsKnown(KVF_TabSelectableClientGlyph::LocationOfTabsType location) {
    const bool known = location == KVF_TabSelectableClientGlyph::TabsLocation_Top ||
                       location == KVF_TabSelectableClientGlyph::TabsLocation_Left;
    KV_AssertText(known, "false", SourceFile);
    return known;
}

void FillRect(KVF_Canvas &canvas, KVF_Coordinate x, KVF_Coordinate y, KVF_Coordinate w, KVF_Coordinate h,
              KVR_Color color) {
    canvas.Fill(KVF_Rectangle(x, y, w, h), color);
}
} // namespace

// ---- the tab glyph ---------------------------------------------------------------------------

KVF_TabSelectableClientGlyph::KVF_TabSelectableClientGlyph(LocationOfTabsType location)
    : LocationOfTabs(location), ClientContainer(nullptr), TabButtonGroup(nullptr) {
    KVF_AlignmentGlyph *organizer = nullptr;
    if (location == TabsLocation_Left) {
        organizer = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Top);
    } else {
        // Called for its assertion alone; an unknown location is then laid out as a column, with
        // the strip on top.
        IsKnown(location);
        organizer = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    }
    organizer->SetInterglyphMargin(GetClientMargin(location));
    TabButtonGroup = new KVF_TabSelectableClientGlyph_TabButtonGroup(this, location);
    organizer->AddToEnd(TabButtonGroup);
    ClientContainer = new KVF_SelectableClientNullContainerGlyph(
        KVF_SelectableClientNullContainerGlyph::Option_IsResizeAnchor);
    organizer->AddToEnd(ClientContainer);
    SetClient(organizer);
}

KVF_TabSelectableClientGlyph::~KVF_TabSelectableClientGlyph() = default;

KVF_Coordinate KVF_TabSelectableClientGlyph::GetClientMargin(LocationOfTabsType location) {
    if (!IsKnown(location))
        return 0;
    const KVF_Point s8 = KVF_GetSizeMetric(KVF_SizeMetric_Space8);
    return IsTop(location) ? s8.y : s8.x;
}

// A null client is refused because the client pointer is the key that strip and container share
// for a tab. For the same reason a client should have one tab only: SetSelectedTab would mark each
// tab that carries it.
void KVF_TabSelectableClientGlyph::AddTab(const KV_String &text, KVF_Glyph *client, const KVF_Color &color) {
    KV_AssertText(client != nullptr, "aClient", SourceFile);
    if (!client)
        return;
    TabButtonGroup->AddTab(text, client, color);
    ClientContainer->AddClient(client, client);
}

KVF_Glyph *KVF_TabSelectableClientGlyph::GetSelectedTabByClient() const {
    return ClientContainer->GetSelectedClient();
}

// Container first, flags second, focus last, so the client is already the chosen one when it is
// put on the focus path. A client that no tab carries clears every Selected flag, and
// GetSelectedTabIndex then asserts.
void KVF_TabSelectableClientGlyph::SetSelectedTabByClient(KVF_Glyph *client, bool putOnFocusPath) {
    ClientContainer->SelectClientGlyph(client);
    TabButtonGroup->SetSelectedTab(client);
    if (putOnFocusPath && client)
        client->PutOnFocusPath();
}

void KVF_TabSelectableClientGlyph::SetSelectedTabBackgroundColorSaturationBoost(int32_t boost) {
    TabButtonGroup->SetSelectedTabBackgroundColorSaturationBoost(boost);
}

void KVF_TabSelectableClientGlyph::SetTabFonts(const KVR_ConcreteFont &unselected,
                                               const KVR_ConcreteFont &selected) {
    TabButtonGroup->SetTabFonts(unselected, selected);
}

// ---- the tab strip ---------------------------------------------------------------------------

KVF_TabSelectableClientGlyph_TabButtonGroup::KVF_TabSelectableClientGlyph_TabButtonGroup(
    KVF_TabSelectableClientGlyph *owner, LocationOfTabsType location)
    : LocationOfTabs(location), Owner(owner) {
    SetAutoSize(true);
    SetFocusable(true);
    SetBorder(KVF_Canvas::Border_Sunken);
    // DrawTab shows the focus around the selected tab's text instead.
    SetShowFocusWithBorder(false);
}

KVF_TabSelectableClientGlyph_TabButtonGroup::~KVF_TabSelectableClientGlyph_TabButtonGroup() = default;

KVF_Coordinate KVF_TabSelectableClientGlyph_TabButtonGroup::GetTabOuterMargin(LocationOfTabsType location) {
    if (!IsKnown(location))
        return 0;
    return IsTop(location) ? S0().y : KVF_GetSizeMetric(KVF_SizeMetric_Space8).x;
}

KVF_Coordinate
KVF_TabSelectableClientGlyph_TabButtonGroup::GetMinTabInnerMargin(LocationOfTabsType location) {
    return GetTabOuterMargin(location);
}

// The side margin runs along the strip, the outer and inner ones across it. That is why this one
// takes x for tabs on top and y for tabs at the left, the reverse of GetTabOuterMargin.
KVF_Coordinate KVF_TabSelectableClientGlyph_TabButtonGroup::GetMinTabSideMargin(LocationOfTabsType location) {
    if (!IsKnown(location))
        return 0;
    return IsTop(location) ? S0().x : KVF_GetSizeMetric(KVF_SizeMetric_Space3).y;
}

KVF_Point KVF_TabSelectableClientGlyph_TabButtonGroup::GetTabBorderThickness() {
    return KVF_Point(2 * S0().x, 2 * S0().y);
}

KVF_Point KVF_TabSelectableClientGlyph_TabButtonGroup::GetTabFocusMargin() {
    return S1();
}

KVR_Color KVF_TabSelectableClientGlyph_TabButtonGroup::GetTextColor() {
    return KVF_GetColorMetric(KVF_ColorMetric_DialogText);
}

// An unselected tab is its plain Rect. With s0 and b at 1, a selected top tab of 40 by 19 at (10,
// 5) becomes 44 by 22 at (8, 3): two units out at the left, right and top, and one unit lower at
// the bottom, over the border.
KVF_Rectangle
KVF_TabSelectableClientGlyph_TabButtonGroup::TabInfoType::GetCurrentRect(LocationOfTabsType location) const {
    if (!Selected)
        return Rect;
    if (!IsKnown(location))
        return KVF_Rectangle();
    const KVF_Point s0 = S0(), b = B();
    KVF_Rectangle r(Rect.x - 2 * s0.x, Rect.y - 2 * s0.y, Rect.width, Rect.height);
    if (IsTop(location)) {
        r.width += 4 * s0.x;
        r.height += 2 * s0.y + b.y;
    } else {
        r.width += 2 * s0.x + b.x;
        r.height += 4 * s0.y;
    }
    return r;
}

void KVF_TabSelectableClientGlyph_TabButtonGroup::AddTab(const KV_String &text, KVF_Glyph *client,
                                                         const KVF_Color &color) {
    Tab tab;
    tab.Text = text;
    tab.Client = client;
    tab.Color = color;
    tab.Selected = NumberOfTabs == 0;
    TabInfo.push_back(tab);
    // Has to stay equal to TabInfo.size(), since the loops by index run up to NumberOfTabs.
    ++NumberOfTabs;
}

void KVF_TabSelectableClientGlyph_TabButtonGroup::SetSelectedTab(KVF_Glyph *client) {
    for (Tab &tab : TabInfo)
        tab.Selected = tab.Client == client;
}

// Expects a selected tab. With none it asserts and falls back to 0, which is why ShiftFocus leaves
// early for an empty strip.
int32_t KVF_TabSelectableClientGlyph_TabButtonGroup::GetSelectedTabIndex() const {
    for (int32_t i = 0; i < NumberOfTabs; ++i)
        if (TabInfo[size_t(i)].Selected)
            return i;
    KV_AssertFailed("false", SourceFile);
    return 0;
}

// Goes through the owner instead of setting the flags here, because the container has to change
// too; the owner calls back into SetSelectedTab. An index outside the tabs is ignored.
void KVF_TabSelectableClientGlyph_TabButtonGroup::HandleNewSelectedTab(int32_t index, bool putOnFocusPath) {
    if (index < 0 || index >= NumberOfTabs)
        return;
    Owner->SetSelectedTabByClient(TabInfo[size_t(index)].Client, putOnFocusPath);
    QueueVisualStateUpdate();
}

// Passing false leaves the client off the focus path, so a run of arrow keys can go on through the
// tabs. With three tabs, Next from index 1 selects 2, and from 2 it does nothing.
void KVF_TabSelectableClientGlyph_TabButtonGroup::ShiftFocus(ShiftDirectionType direction) {
    if (NumberOfTabs == 0)
        return;
    const int32_t selected = GetSelectedTabIndex();
    if (direction == ShiftDirection_Previous && selected > 0)
        HandleNewSelectedTab(selected - 1, false);
    else if (direction == ShiftDirection_Next && selected < NumberOfTabs - 1)
        HandleNewSelectedTab(selected + 1, false);
}

// Tests the same rectangles that are drawn. A click on the selected tab focuses the strip itself,
// one on another tab selects it and passes the focus to its client, and one beside the tabs
// changes nothing.
void KVF_TabSelectableClientGlyph_TabButtonGroup::HandleMouseClick(KVF_Point point) {
    const KVF_Point local = ClientToGlyph(point);
    for (int32_t i = 0; i < NumberOfTabs; ++i) {
        const Tab &tab = TabInfo[size_t(i)];
        if (!tab.GetCurrentRect(LocationOfTabs).Contains(local))
            continue;
        if (tab.Selected)
            PutOnFocusPath();
        else
            HandleNewSelectedTab(i, true);
        return;
    }
}

KVR_ConcreteFont KVF_TabSelectableClientGlyph_TabButtonGroup::GetUnselectedTabFont() const {
    return FontsSet ? UnselectedTabFont : KVF_GetFontMetric(KVF_FontMetric_Button);
}

// One flag covers both fonts: before SetTabFonts the two getters give the same button font, after
// it each gives its own stored font.
KVR_ConcreteFont KVF_TabSelectableClientGlyph_TabButtonGroup::GetSelectedTabFont() const {
    return FontsSet ? SelectedTabFont : GetUnselectedTabFont();
}

void KVF_TabSelectableClientGlyph_TabButtonGroup::SetTabFonts(const KVR_ConcreteFont &unselected,
                                                              const KVR_ConcreteFont &selected) {
    UnselectedTabFont = unselected;
    SelectedTabFont = selected;
    FontsSet = true;
}

// Both fonts are measured whichever tab is selected, so that a new choice does not change the
// strip's size. Heights of 16 and 18 with leadings of 3 and 4 give max(13, 14) = 14.
KVF_Coordinate KVF_TabSelectableClientGlyph_TabButtonGroup::TextHeight() const {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const KVR_ConcreteFont u = GetUnselectedTabFont(), s = GetSelectedTabFont();
    return std::max(u.GetHeight(dc.GetDC()) - u.GetInternalLeading(dc.GetDC()),
                    s.GetHeight(dc.GetDC()) - s.GetInternalLeading(dc.GetDC()));
}

void KVF_TabSelectableClientGlyph_TabButtonGroup::UpdateMyDesiredSize() {
    // With automatic sizing off, the tab rectangles are not recomputed here either.
    if (!IsAutoSized()) {
        ValidateStoredDesiredSize();
        return;
    }
    if (!IsKnown(LocationOfTabs)) {
        DesiredSize.SetHorizontallyRigid(0);
        DesiredSize.SetVerticallyRigid(0);
        return;
    }
    const KVF_Point s0 = S0(), s1 = S1(), b = B();
    const KVF_Coordinate outer = GetTabOuterMargin(LocationOfTabs),
                         inner = GetMinTabInnerMargin(LocationOfTabs),
                         side = GetMinTabSideMargin(LocationOfTabs), T = TextHeight();
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const KVR_ConcreteFont u = GetUnselectedTabFont(), s = GetSelectedTabFont();
    std::vector<KVF_Coordinate> widths;
    for (const Tab &tab : TabInfo) {
        const KV_String shown = KVF_MnemonicQueryMessage::RemoveMenomics(tab.Text);
        // Reserves the wider of the two fonts' widths, so a tab keeps its width when it becomes
        // selected. The text is measured as it is shown, without mnemonic marks.
        widths.push_back(std::max(u.GetSize(shown, dc.GetDC()).x, s.GetSize(shown, dc.GetDC()).x));
    }
    if (IsTop(LocationOfTabs)) {
        const KVF_Coordinate h = T + 2 * s1.y + 2 * s0.y + outer + inner;
        // Of the four s0 after the border, the selected first tab takes two when it grows to the
        // left, and two stay free.
        KVF_Coordinate x = b.x + 4 * s0.x;
        for (size_t i = 0; i < TabInfo.size(); ++i) {
            const KVF_Coordinate w = widths[i] + 2 * (2 * s0.x + s1.x + side);
            // The y of 0 is provisional; AcceptLayout replaces it once the strip's height is
            // known.
            TabInfo[i].Rect = KVF_Rectangle(x, 0, w, h);
            x += w;
        }
        // The tab widths are left out on purpose: the request covers the two borders and a gap of
        // four s0 at each end.
        DesiredSize.SetHorizontal(8 * s0.x + 2 * b.x, 8 * s0.x + 2 * b.x, KVF_UnlimitedSize);
        // Equals h plus 4 * s0.y plus 2 * b.y, the room the selected tab needs to rise. With s0, b
        // and both margins at 1, s1 at 2 and T at 11, h is 19 and the strip is 25 high.
        DesiredSize.SetVerticallyRigid(6 * s0.y + T + 2 * s1.y + 2 * b.y + outer + inner);
        return;
    }
    // At the left all tabs take the width of the widest text, so their edges line up. The check
    // for no tabs is needed because max_element would return the end iterator.
    const KVF_Coordinate W = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    const KVF_Coordinate w = 2 * s1.x + W + 2 * s0.x + outer + inner;
    const KVF_Coordinate h = T + 2 * (s1.y + 2 * s0.y + side);
    KVF_Coordinate y = b.y + 4 * s0.y;
    for (Tab &tab : TabInfo) {
        tab.Rect = KVF_Rectangle(0, y, w, h);
        y += h;
    }
    DesiredSize.SetHorizontallyRigid(2 * s1.x + W + 6 * s0.x + 2 * b.x + outer + inner);
    // Unlike the width on top, this counts the tabs, for the minimum as well: three tabs of height
    // 20 with s0 and b at 1 ask for 2 + 8 + 60 = 70.
    const KVF_Coordinate natural = 2 * b.y + 8 * s0.y + NumberOfTabs * h;
    DesiredSize.SetVertical(natural, natural, KVF_UnlimitedSize);
}

// Sets the tabs against the border on the client's side: in a top strip 25 high with a border of 1
// and tabs 19 high, y becomes 25 - 1 - 19 = 5. The first tab's size can stand for all because
// UpdateMyDesiredSize, which has to run before, gives them the same extent across the strip.
void KVF_TabSelectableClientGlyph_TabButtonGroup::AcceptLayout() {
    if (TabInfo.empty() || !IsKnown(LocationOfTabs))
        return;
    const KVF_Point b = B();
    const KVF_Rectangle first = TabInfo.front().Rect;
    for (Tab &tab : TabInfo) {
        if (IsTop(LocationOfTabs))
            tab.Rect.y = BoundingBox.height - b.y - first.height;
        else
            tab.Rect.x = BoundingBox.width - b.x - first.width;
    }
}

KVR_Color KVF_TabSelectableClientGlyph_TabButtonGroup::TabFillColor(const TabInfoType &tab) const {
    KVR_Color color = tab.Color.GetColor();
    if (!tab.Selected || SaturationBoost == 0)
        return color;
    KVR_Color::HLSType hls = color.GetHLS();
    // Added in 32 bits and clamped before the narrowing to uint8_t, so a negative sum cannot wrap:
    // a saturation of 100 with a boost of -120 gives 0.
    const int32_t boosted =
        std::clamp(int32_t(hls.Saturation) + SaturationBoost, 0, int32_t(KVR_Color::HLSMAX));
    hls.Saturation = uint8_t(boosted);
    color.SetHLS(hls);
    return color;
}

// Builds the tab from bars one s0 thick, with the corners stepped in. The side towards the client
// gets no edge, so that the selected tab runs on into the client area.
void KVF_TabSelectableClientGlyph_TabButtonGroup::DrawTab(KVF_Canvas &canvas, const TabInfoType &tab,
                                                          KVF_Coordinate T) {
    const KVR_Color fill = TabFillColor(tab), highlight = KVF_GetColorMetric(KVF_ColorMetric_3DHighlight),
                    shadow = KVF_GetColorMetric(KVF_ColorMetric_3DShadow),
                    dark = KVF_GetColorMetric(KVF_ColorMetric_3DDarkShadow);
    canvas.SetBackgroundColor(fill);
    const KVF_Rectangle r = tab.GetCurrentRect(LocationOfTabs);
    const KVF_Coordinate x = r.x, y = r.y, w = r.width, h = r.height;
    const KVF_Point s0 = S0(), s1 = S1();
    const KVF_Coordinate a = s0.x, c = s0.y;
    const KVF_Coordinate outer = GetTabOuterMargin(LocationOfTabs),
                         inner = GetMinTabInnerMargin(LocationOfTabs),
                         side = GetMinTabSideMargin(LocationOfTabs);
    KVF_Rectangle text;
    if (IsTop(LocationOfTabs)) {
        FillRect(canvas, x + a, y + 2 * c, w - 3 * a, h - 2 * c, fill);
        FillRect(canvas, x + 2 * a, y + c, w - 4 * a, c, fill);
        FillRect(canvas, x, y + 2 * c, a, h - 2 * c, highlight);
        FillRect(canvas, x + a, y + c, a, c, highlight);
        FillRect(canvas, x + 2 * a, y, w - 4 * a, c, highlight);
        FillRect(canvas, x + w - 2 * a, y + c, a, c, dark);
        FillRect(canvas, x + w - 2 * a, y + 2 * c, a, h - 2 * c, shadow);
        FillRect(canvas, x + w - a, y + 2 * c, a, h - 2 * c, dark);
        // Takes off what UpdateMyDesiredSize added. With s0 and side at 1 and s1 at 2, an
        // unselected tab for a text 30 wide is 40 wide; 34 remain here and 30 after the inset
        // below.
        text = KVF_Rectangle(x + 2 * a + side, y + 2 * c + outer, w - 4 * a - 2 * side, 2 * s1.y + T);
    } else {
        FillRect(canvas, x + 2 * a, y + c, w - 2 * a, h - 3 * c, fill);
        FillRect(canvas, x + a, y + 2 * c, a, h - 4 * c, fill);
        FillRect(canvas, x + 2 * a, y, w - 2 * a, c, highlight);
        FillRect(canvas, x + a, y + c, a, c, highlight);
        FillRect(canvas, x, y + 2 * c, a, h - 4 * c, highlight);
        FillRect(canvas, x + a, y + h - 2 * c, a, c, dark);
        FillRect(canvas, x + 2 * a, y + h - 2 * c, w - 2 * a, c, shadow);
        FillRect(canvas, x + 2 * a, y + h - c, w - 2 * a, c, dark);
        text = KVF_Rectangle(x + outer + 2 * a, y + side + 2 * c, w - inner - outer - 2 * a, 2 * s1.y + T);
    }
    // Drawn before the inset, so the s1 margin lies between the focus mark and the text.
    if (tab.Selected && canvas.IsOnFocusPath())
        canvas.DrawFocusIndicator(text);
    text.Inset(s1);
    const auto hj = IsTop(LocationOfTabs) ? KVF_Canvas::HJustify_Center : KVF_Canvas::HJustify_Left;
    const auto vj = IsTop(LocationOfTabs) ? KVF_Canvas::VJustify_Bottom : KVF_Canvas::VJustify_Center;
    if (IsEnabled())
        canvas.DrawLabel(tab.Text, text, hj, vj, true);
    else
        canvas.DrawLabelDisabled(tab.Text, text, hj, vj, true);
}

void KVF_TabSelectableClientGlyph_TabButtonGroup::DrawSelf(KVF_Canvas &canvas) {
    if (!IsKnown(LocationOfTabs))
        return;
    const KVF_Rectangle all = GetBorderRect();
    canvas.DrawBorder(all, GetTabGroupBorder(),
                      GetShowFocusWithBorder() ? KVF_Canvas::BorderOption_Focus : 0);
    KVF_Rectangle inside = all;
    inside.Inset(B());
    canvas.Fill(inside, KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
    canvas.SetTextColor(GetTextColor());
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Transparent);
    const KVF_Coordinate T = TextHeight();
    canvas.SetFont(GetUnselectedTabFont());
    // The selected tab comes in a second pass because its larger rectangle overlaps its neighbours
    // and has to be painted over them. The split also lets each pass set its font once.
    for (const Tab &tab : TabInfo)
        if (!tab.Selected)
            DrawTab(canvas, tab, T);
    canvas.SetFont(GetSelectedTabFont());
    for (const Tab &tab : TabInfo)
        if (tab.Selected)
            DrawTab(canvas, tab, T);
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Opaque);
}

void KVF_TabSelectableClientGlyph_TabButtonGroup::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message,
                                                                      bool secondTry) {
    if (secondTry || !IsEnabled())
        return;
    // The base class may consume the press. Whatever it leaves is marked handled below, even a
    // press beside the tabs.
    KVF_ControlGlyph::HandleMouseLeftDown(message, secondTry);
    if (message.IsHandled())
        return;
    HandleMouseClick(message.Location);
    message.SetHandled();
}

// Takes the same steps as a single press, so a second quick press that arrives as a double click
// still selects a tab.
void KVF_TabSelectableClientGlyph_TabButtonGroup::HandleMouseLeftDoubleClick(
    KVF_LeftDoubleClickMouseMessage &message, bool secondTry) {
    if (secondTry || !IsEnabled())
        return;
    KVF_ControlGlyph::HandleMouseLeftDoubleClick(message, secondTry);
    if (message.IsHandled())
        return;
    HandleMouseClick(message.Location);
    message.SetHandled();
}

// All four arrow keys work at either location. A key is marked handled even at the first or last
// tab, where the selection stays as it is; with Control or Alt held it is left alone.
void KVF_TabSelectableClientGlyph_TabButtonGroup::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (secondTry || !IsEnabled() || message.Control || message.Alt)
        return;
    ShiftDirectionType direction;
    if (message.Key == Key_Left || message.Key == Key_Up)
        direction = ShiftDirection_Previous;
    else if (message.Key == Key_Right || message.Key == Key_Down)
        direction = ShiftDirection_Next;
    else
        return;
    ShiftFocus(direction);
    KVF_ActivateKeyboardNavigationIndicatorsNotificationMessage indicators;
    Dispatch(indicators, &KVF_StandardMessageRouterInstance);
    message.SetHandled();
}

void KVF_TabSelectableClientGlyph_TabButtonGroup::HandleGenericMessage(KVF_GenericMessage &message,
                                                                       bool secondTry) {
    KVF_ControlGlyph::HandleGenericMessage(message, secondTry);
    if (secondTry || message.IsHandled())
        return;
    auto *query = dynamic_cast<KVF_MnemonicQueryMessage *>(&message);
    if (!query)
        return;
    // Every tab is tested, so of two equal mnemonics the later tab wins.
    bool matched = false;
    for (int32_t i = 0; i < NumberOfTabs; ++i) {
        if (!query->ContainsMnemonic(TabInfo[size_t(i)].Text))
            continue;
        // A query without Perform only asks whether the mnemonic is found here, so it is answered
        // without a change of tab.
        if (query->Perform && IsEnabled())
            HandleNewSelectedTab(i, true);
        matched = true;
    }
    if (matched)
        query->SetHandled();
}
