#pragma once
// KVF_AdjustablePaneGlyph shows two panes side by side (KVF_HorizontalAdjustablePaneGlyph) or one
// above the other (KVF_VerticalAdjustablePaneGlyph) with a splitter bar between them that the
// user drags. The split is a fraction of the glyph's width or height, so the panes keep their
// proportion when the window is resized. Either pane can be hidden, and Ctrl+F6 / Ctrl+Shift+F6
// (or the next and previous pane commands) move the focus through the leaf panes of a whole nest
// of adjustable panes; the show-pane toggle commands switch between one pane and both.

#include "KVF_Glyph.h"
#include "KVF_Metrics.h"
#include "KVF_StandardCommands.h"
#include "KV_List.h"

#include <cstdint>

// The first pane's, the splitter bar's and the second pane's rectangles, in glyph coordinates;
// what is not shown gets an empty rectangle.
struct KVF_AdjustablePaneGlyphLayoutRects {
    KVF_Rectangle FirstPane;
    KVF_Rectangle Splitter;
    KVF_Rectangle SecondPane;
};

class KVF_AdjustablePaneGlyph : public KVF_DrawableGlyph {
public:
    enum PaneVisibilityType : int32_t {
        PaneVisibility_FirstOnly = 0,
        PaneVisibility_SecondOnly = 1,
        PaneVisibility_Both = 2,
    };
    enum PaneToSelectType : int32_t {
        PaneToSelect_Next = 0,
        PaneToSelect_Previous = 1,
    };
    enum SelectedPaneType : int32_t {
        SelectedPane_First = 0,
        SelectedPane_Second = 1,
    };

    // A null pane becomes an empty drawable filler. The position is taken as given, outside the
    // limits too, until the position or the limits are next set.
    KVF_AdjustablePaneGlyph(KVF_Glyph *firstPane, KVF_Glyph *secondPane, double splitterPosition);
    ~KVF_AdjustablePaneGlyph() override;

    void DrawSelf(KVF_Canvas &canvas) override;
    void AcceptLayout() override;
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

    virtual KVF_Color Cust_GetSplitterBarColor() const { return KVF_ColorMetric_DialogBackground; }
    virtual KVF_Color Cust_GetPaneBackgroundColor() const { return KVF_ColorMetric_DialogBackground; }
    virtual bool IsHorizontal() const = 0;
    virtual KVF_AdjustablePaneGlyphLayoutRects ComputeLayoutRects() = 0;
    virtual void Util_HandleClickOnSeparator() = 0;

    KVF_Glyph *GetFirstPaneGlyph() const { return FirstPaneGlyph; }
    KVF_Glyph *GetSecondPaneGlyph() const { return SecondPaneGlyph; }
    // The old pane is deleted (or only removed, for the caller to keep); the new one (an empty
    // filler when null) takes its place, and its place on the focus path.
    void SetFirstPaneGlyph(KVF_Glyph *pane, bool deleteOld);
    void SetSecondPaneGlyph(KVF_Glyph *pane, bool deleteOld);

    double GetPaneSplitterPosition() const { return SplitterPosition; }
    // Clamped into the limits.
    void SetPaneSplitterPosition(double position);
    // The minimum is kept within [0, 0.98]; a negative maximum stands for 1 - minimum, and the
    // maximum lies at least 0.01 above the minimum and at most at 1.
    void SetPaneSplitterPositionLimits(double minimum, double maximum);
    double GetMinimumPaneSplitterPosition() const { return MinSplitterPosition; }
    double GetMaximumPaneSplitterPosition() const { return MaxSplitterPosition; }
    KVF_Coordinate GetPaneSplitterThickness() const { return SplitterThickness; }
    void SetPaneSplitterThickness(KVF_Coordinate thickness);

    PaneVisibilityType GetPaneVisibility() const { return PaneVisibility; }
    // Takes effect at the next layout, which also takes a hidden pane off the focus path.
    void SetPaneVisibility(PaneVisibilityType visibility);
    bool GetPaneVisibilityCommandResponseFlag() const { return PaneVisibilityCommandResponseFlag; }
    void SetPaneVisibilityCommandResponseFlag(bool respond) { PaneVisibilityCommandResponseFlag = respond; }

    // Whether pane selection may move the focus into the pane.
    void SetFirstPaneSeletable(bool selectable) { FirstPaneSelectable = selectable; }
    void SetSecondPaneSeletable(bool selectable) { SecondPaneSelectable = selectable; }

    SelectedPaneType GetSelectedPane() const;
    // Only the focus child changes; nobody is told.
    void SetSelectedPane(SelectedPaneType pane);
    // Moves the keyboard focus to the next or previous selectable leaf pane of the nest.
    void SelectPane(PaneToSelectType which);
    // Appends the selectable leaf panes in the subtree of glyph, first before second at every level.
    static void FindSelectablePanes(KV_List<KVF_Glyph *> &list, KVF_Glyph *glyph);

protected:
    // The steps the two forms share, along their axis.
    KVF_AdjustablePaneGlyphLayoutRects UtilImp_ComputeLayoutRects(bool horizontal) const;
    void UtilImp_UpdateDesiredSize(bool horizontal);
    // The drag's start position and limit area in screen coordinates; remembers the glyph's
    // screen rectangle for UtilImp_ApplyDragPosition.
    void UtilImp_BeginSeparatorDrag(bool horizontal, KVF_Coordinate &start, KV_Rectangle<int32_t> &limit);
    void UtilImp_ApplyDragPosition(bool horizontal, KVF_Coordinate position);

private:
    KVF_Glyph *FirstPaneGlyph;
    KVF_Glyph *SecondPaneGlyph;
    double SplitterPosition;
    double MinSplitterPosition = 0.05;
    double MaxSplitterPosition = 0.95;
    KVF_Coordinate SplitterThickness;
    bool FirstPaneSelectable = true;
    bool SecondPaneSelectable = true;
    PaneVisibilityType PaneVisibility = PaneVisibility_Both;
    bool PaneVisibilityCommandResponseFlag = true;
};

// Panes side by side with a vertical splitter bar.
class KVF_HorizontalAdjustablePaneGlyph : public KVF_AdjustablePaneGlyph {
public:
    KVF_HorizontalAdjustablePaneGlyph(KVF_Glyph *firstPane, KVF_Glyph *secondPane, double splitterPosition)
        : KVF_AdjustablePaneGlyph(firstPane, secondPane, splitterPosition) {}
    ~KVF_HorizontalAdjustablePaneGlyph() override;
    void UpdateMyDesiredSize() override { UtilImp_UpdateDesiredSize(true); }
    bool IsHorizontal() const override { return true; }
    KVF_AdjustablePaneGlyphLayoutRects ComputeLayoutRects() override {
        return UtilImp_ComputeLayoutRects(true);
    }
    void Util_HandleClickOnSeparator() override;
    void WindowDragCallback(KVF_Coordinate position, bool ended);
};

// Panes stacked with a horizontal splitter bar.
class KVF_VerticalAdjustablePaneGlyph : public KVF_AdjustablePaneGlyph {
public:
    KVF_VerticalAdjustablePaneGlyph(KVF_Glyph *firstPane, KVF_Glyph *secondPane, double splitterPosition)
        : KVF_AdjustablePaneGlyph(firstPane, secondPane, splitterPosition) {}
    ~KVF_VerticalAdjustablePaneGlyph() override;
    void UpdateMyDesiredSize() override { UtilImp_UpdateDesiredSize(false); }
    bool IsHorizontal() const override { return false; }
    KVF_AdjustablePaneGlyphLayoutRects ComputeLayoutRects() override {
        return UtilImp_ComputeLayoutRects(false);
    }
    void Util_HandleClickOnSeparator() override;
    void WindowDragCallback(KVF_Coordinate position, bool ended);
};

// The pane commands: each recognised by its class.
#define KVF_DECLARE_PANE_COMMAND(Name, UpdateBase)                                                           \
    class Name##CommandMessage : public KVF_StandardCommandMessage {                                         \
    public:                                                                                                  \
        ~Name##CommandMessage() override;                                                                    \
    };                                                                                                       \
    class Name##CommandUpdateMessage : public UpdateBase {                                                   \
    public:                                                                                                  \
        ~Name##CommandUpdateMessage() override;                                                              \
    }

KVF_DECLARE_PANE_COMMAND(KVF_NextPane, KVF_StandardCommandUpdateMessage);
KVF_DECLARE_PANE_COMMAND(KVF_PreviousPane, KVF_StandardCommandUpdateMessage);
KVF_DECLARE_PANE_COMMAND(KVF_ShowFirstPaneToggle, KVF_StandardToggleCommandUpdateMessage);
KVF_DECLARE_PANE_COMMAND(KVF_ShowSecondPaneToggle, KVF_StandardToggleCommandUpdateMessage);
KVF_DECLARE_PANE_COMMAND(KVF_ShowBothPanesToggle, KVF_StandardToggleCommandUpdateMessage);

#undef KVF_DECLARE_PANE_COMMAND
