#pragma once
// KVF_TabSelectableClientGlyph shows one of several clients and lets the user choose it through a
// strip of classic three-dimensional tabs above the client area or to its left. It wraps a row or
// column holding the strip and a selectable-client container; the strip is a focusable control
// that changes the tab by click, by the arrow keys and by mnemonic, and draws all tabs itself (the
// tabs are not glyphs). The strip never widens its container: tabs beyond its extent are cut off.

#include "KVF_ControlGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NullContainerGlyph.h"
#include "KVR_ConcreteFont.h"
#include "KV_String.h"

#include <cstdint>
#include <vector>

class KVF_SelectableClientNullContainerGlyph;
class KVF_TabSelectableClientGlyph;

class KVF_TabSelectableClientGlyph_TabButtonGroup;

class KVF_TabSelectableClientGlyph : public KVF_NullContainerGlyph {
public:
    enum LocationOfTabsType : int32_t {
        TabsLocation_Top = 0,
        TabsLocation_Left = 1,
    };

    explicit KVF_TabSelectableClientGlyph(LocationOfTabsType location);
    ~KVF_TabSelectableClientGlyph() override;

    // The client joins the selectable container under its own address.
    void AddTab(const KV_String &text, KVF_Glyph *client,
                const KVF_Color &color = KVF_ColorMetric_DialogBackground);
    KVF_Glyph *GetSelectedTabByClient() const;
    // Brings strip and container into step; with the flag the client gets the focus.
    void SetSelectedTabByClient(KVF_Glyph *client, bool putOnFocusPath);
    void SetSelectedTabBackgroundColorSaturationBoost(int32_t boost);
    void SetTabFonts(const KVR_ConcreteFont &unselected, const KVR_ConcreteFont &selected);

    // The gap between the strip and the client area.
    static KVF_Coordinate GetClientMargin(LocationOfTabsType location);

    KVF_TabSelectableClientGlyph_TabButtonGroup *GetTabButtonGroup() const { return TabButtonGroup; }
    KVF_SelectableClientNullContainerGlyph *GetSelectableClientContainer() const { return ClientContainer; }

private:
    [[maybe_unused]] LocationOfTabsType LocationOfTabs;
    KVF_SelectableClientNullContainerGlyph *ClientContainer;
    KVF_TabSelectableClientGlyph_TabButtonGroup *TabButtonGroup;
};

class KVF_TabSelectableClientGlyph_TabButtonGroup : public KVF_ControlGlyph {
public:
    using LocationOfTabsType = KVF_TabSelectableClientGlyph::LocationOfTabsType;

    enum ShiftDirectionType : int32_t {
        ShiftDirection_Previous = 0,
        ShiftDirection_Next = 1,
    };

    struct TabInfoType {
        KV_String Text;
        // Not owned: the client is a child of the selectable container.
        KVF_Glyph *Client = nullptr;
        KVF_Color Color = KVF_ColorMetric_DialogBackground;
        bool Selected = false;
        // In the strip's own coordinates, set by the size update and the layout.
        KVF_Rectangle Rect;

        // The selected tab stands out and covers the strip's border on the client's side.
        KVF_Rectangle GetCurrentRect(LocationOfTabsType location) const;
    };

    KVF_TabSelectableClientGlyph_TabButtonGroup(KVF_TabSelectableClientGlyph *owner,
                                                LocationOfTabsType location);
    ~KVF_TabSelectableClientGlyph_TabButtonGroup() override;

    // The first tab added is the selected one.
    void AddTab(const KV_String &text, KVF_Glyph *client, const KVF_Color &color);
    void SetSelectedTab(KVF_Glyph *client);
    int32_t GetSelectedTabIndex() const;
    int32_t GetNumberOfTabs() const { return NumberOfTabs; }
    const TabInfoType &GetTabInfo(int32_t index) const { return TabInfo.at(size_t(index)); }
    void HandleNewSelectedTab(int32_t index, bool putOnFocusPath);
    // No wrap-around; the focus stays where it is.
    void ShiftFocus(ShiftDirectionType direction);
    // The point is in the window's client coordinates.
    void HandleMouseClick(KVF_Point point);

    KVR_ConcreteFont GetUnselectedTabFont() const;
    KVR_ConcreteFont GetSelectedTabFont() const;
    void SetTabFonts(const KVR_ConcreteFont &unselected, const KVR_ConcreteFont &selected);
    void SetSelectedTabBackgroundColorSaturationBoost(int32_t boost) { SaturationBoost = boost; }

    // The strip's margins around the tab texts, by location.
    static KVF_Coordinate GetTabOuterMargin(LocationOfTabsType location);
    static KVF_Coordinate GetMinTabInnerMargin(LocationOfTabsType location);
    static KVF_Coordinate GetMinTabSideMargin(LocationOfTabsType location);
    static KVF_Point GetTabBorderThickness();
    static KVF_Canvas::BorderType GetTabGroupBorder() { return KVF_Canvas::Border_SunkenThin; }
    static KVF_Point GetTabFocusMargin();
    static KVR_Color GetTextColor();

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

private:
    // The height of the tallest font's text without its internal leading.
    KVF_Coordinate TextHeight() const;
    // The colour the tab is filled with, the selected one boosted in saturation.
    KVR_Color TabFillColor(const TabInfoType &tab) const;
    void DrawTab(KVF_Canvas &canvas, const TabInfoType &tab, KVF_Coordinate textHeight);

    [[maybe_unused]] LocationOfTabsType LocationOfTabs;
    KVF_TabSelectableClientGlyph *Owner;
    int32_t NumberOfTabs = 0;
    std::vector<TabInfoType> TabInfo;
    int32_t SaturationBoost = 0;
    bool FontsSet = false;
    KVR_ConcreteFont UnselectedTabFont;
    KVR_ConcreteFont SelectedTabFont;
};
