/*
 * Splits a window frame into stored settings, computed rectangles and the glyph that works with
 * both. The options set is a plain store read through virtual getters, and the border glyph owns
 * one set at a time. CalculateLayoutRectangles turns the current options and size into a struct
 * supplied by the caller, so geometry is worked out for each use and not kept in the glyph.
 * Setters on the options set hold no link back to a border: a change made through GetOptions alone
 * rebuilds, resizes and redraws nothing, and one that affects the title bar's child glyphs has to
 * be followed by RebuildTitleBar. The separator line glyph at the end stands apart from all this.
 */
#pragma once
// The frame the framework draws around a window's client: a border of a canvas border type, an
// outer margin, an inner margin with a bevelled size grip, and a title bar with an optional
// bitmap, the title text and the minimize, maximize, help and close buttons. Presses on the title
// bar, the frame and the grip become the container requests (move, size, close, maximize) that
// the window answers. What the frame looks like and allows lives in an owned options set whose
// getters are virtual, so a window kind can derive other defaults; the border reads every option
// afresh whenever it needs one. The unit also holds a horizontal separator line glyph.

#include "KVF_ButtonImage.h"
#include "KVF_Canvas.h"
#include "KVF_Glyph.h"
#include "KVF_Metrics.h"
#include "KVR_ConcreteFont.h"
#include "KV_String.h"

// The header uses these types through pointers alone, so declarations are enough here. Code that
// calls a method on a button it got from GetCloseButton or its siblings must include the button's
// own header.
class KVF_HorizontalGlueGlyph;
class KVF_TwoDimensionalGlueGlyph;
class KVF_StandardBitmapButtonGlyph;

// Getters are virtual and setters are not. If a derived set overrides GetTitleBarHeight with a
// fixed 30, SetTitleBarHeight(18) still stores 18, but readers go on getting 30 unless the
// override consults the base getter. Keep that in mind before calling a setter on a set of unknown
// kind.
class KVF_WindowBorderGlyphOptionsSet {
public:
    // The bool, enum and other plain fields have no initializers in the class, so construction has
    // to give them their first values before a getter may run. A virtual getter called from here
    // would run this class's version, because the derived part does not exist yet.
    KVF_WindowBorderGlyphOptionsSet();
    // Virtual because the border glyph deletes its set through a pointer to this base class;
    // without it, deleting a derived set that way would be undefined behaviour.
    virtual ~KVF_WindowBorderGlyphOptionsSet();

    // Not virtual: called through a base pointer it runs this version even on a derived set, so
    // fields that a derived class adds keep their values.
    void ResetToDefault();

    virtual bool GetShowTitleBar() const { return ShowTitleBar; }
    // Returned by value, so an override may compose the title on the fly without keeping a string
    // alive for the caller, and changing the result does not change the option.
    virtual KV_String GetTitleBarText() const { return TitleBarText; }
    virtual KVF_ButtonImage GetTitleBarBitmap() const { return TitleBarBitmap; }
    virtual bool GetShowTitleBarText() const { return ShowTitleBarText; }
    virtual bool GetShowTitleBarBitmap() const { return ShowTitleBarBitmap; }
    virtual KVF_Coordinate GetTitleBarHeight() const { return TitleBarHeight; }
    virtual KVF_Canvas::BorderType GetBorderType() const { return BorderType; }
    virtual KVF_Point GetTitleBarMarginThickness() const { return TitleBarMarginThickness; }
    virtual KVF_Point GetOuterMarginThickness() const { return OuterMarginThickness; }
    virtual KVF_Point GetInnerMarginThickness() const { return InnerMarginThickness; }
    virtual KVF_Point GetClientMarginThickness() const { return ClientMarginThickness; }
    virtual KVF_Coordinate GetTitleBarMarginHeight() const { return TitleBarMarginHeight; }
    virtual KVF_Point GetCornerThreshold() const { return CornerThreshold; }
    virtual KVF_Canvas::HorizontalJustificationType GetHorizontalTitleBarTextJustification() const {
        return HorizontalTitleBarTextJustification;
    }
    virtual KVF_Canvas::VerticalJustificationType GetVerticalTitleBarTextJustification() const {
        return VerticalTitleBarTextJustification;
    }
    virtual bool GetShowCloseTitleBarButton() const { return ShowCloseTitleBarButton; }
    virtual bool GetShowHelpTitleBarButton() const { return ShowHelpTitleBarButton; }
    virtual bool GetShowMinimizeTitleBarButton() const { return ShowMinimizeTitleBarButton; }
    // GetAllowTitleBarDoubleClick reads the field behind this getter directly and does not call
    // the getter. A derived set that overrides this one has to override that one as well if the
    // button and the double click are to stay in step.
    virtual bool GetShowMaximizeTitleBarButton() const { return ShowMaximizeTitleBarButton; }
    virtual bool GetShowSizeDragHandle() const { return ShowSizeDragHandle; }
    // Kept apart from GetShowMinimizeTitleBarButton: setting one flag leaves the other as it was,
    // so asking for the restore look does not switch the button on. The maximize pair works the
    // same way.
    virtual bool GetShowMinimizeTitleBarButtonAsRestore() const {
        return ShowMinimizeTitleBarButtonAsRestore;
    }
    virtual bool GetShowMaximizeTitleBarButtonAsRestore() const {
        return ShowMaximizeTitleBarButtonAsRestore;
    }
    virtual bool GetAllowWindowPositionDrag() const { return AllowWindowPositionDrag; }
    virtual bool GetAllowWindowSizeDrag() const { return AllowWindowSizeDrag; }
    virtual KVF_Color GetActiveTitleBarBackgroundColor() const { return ActiveTitleBarBackgroundColor; }
    virtual KVF_Color GetActiveTitleBarTextColor() const { return ActiveTitleBarTextColor; }
    virtual KVF_Color GetInactiveTitleBarBackgroundColor() const { return InactiveTitleBarBackgroundColor; }
    virtual KVF_Color GetInactiveTitleBarTextColor() const { return InactiveTitleBarTextColor; }
    // Only half of the condition: the border vanishes when this is true and the window is in
    // full-screen mode as well, which BorderIsNull decides.
    virtual bool GetNullBorderInFullScreenMode() const { return NullBorderInFullScreenMode; }
    // A double click on the title bar toggles maximizing exactly when the maximize button is shown.
    virtual bool GetAllowTitleBarDoubleClick() const { return ShowMaximizeTitleBarButton; }
    // The margin, bevel and client colors and the two fonts below have no field and no setter in
    // this class, so a window kind changes them by overriding the getter. They are KVR_Color
    // values, while the title bar colors that can be set are KVF_Color.
    virtual KVR_Color GetActiveOuterMarginColor() const;
    virtual KVR_Color GetInactiveOuterMarginColor() const;
    virtual KVR_Color GetInnerMarginColor() const;
    virtual KVR_Color GetInnerMarginBevelDarkColor() const;
    virtual KVR_Color GetInnerMarginBevelWhiteColor() const;
    virtual KVR_Color GetClientAreaColor() const;
    virtual KVR_ConcreteFont GetActiveTitleBarFont() const;
    virtual KVR_ConcreteFont GetInactiveTitleBarFont() const;

    void SetShowTitleBar(bool v) { ShowTitleBar = v; }
    void SetTitleBarText(const KV_String &v) { TitleBarText = v; }
    void SetTitleBarBitmap(const KVF_ButtonImage &v) { TitleBarBitmap = v; }
    void SetShowTitleBarText(bool v) { ShowTitleBarText = v; }
    void SetShowTitleBarBitmap(bool v) { ShowTitleBarBitmap = v; }
    // Stored without a range check, like the margins and the corner threshold, so an unsuitable
    // value comes back from the getter unchanged.
    void SetTitleBarHeight(KVF_Coordinate v) { TitleBarHeight = v; }
    void SetBorderType(KVF_Canvas::BorderType v) { BorderType = v; }
    void SetTitleBarMarginThickness(KVF_Point v) { TitleBarMarginThickness = v; }
    void SetOuterMarginThickness(KVF_Point v) { OuterMarginThickness = v; }
    void SetInnerMarginThickness(KVF_Point v) { InnerMarginThickness = v; }
    void SetClientMarginThickness(KVF_Point v) { ClientMarginThickness = v; }
    void SetTitleBarMarginHeight(KVF_Coordinate v) { TitleBarMarginHeight = v; }
    void SetCornerThreshold(KVF_Point v) { CornerThreshold = v; }
    void SetHorizontalTitleBarTextJustification(KVF_Canvas::HorizontalJustificationType v) {
        HorizontalTitleBarTextJustification = v;
    }
    void SetVerticalTitleBarTextJustification(KVF_Canvas::VerticalJustificationType v) {
        VerticalTitleBarTextJustification = v;
    }
    void SetShowCloseTitleBarButton(bool v) { ShowCloseTitleBarButton = v; }
    void SetShowHelpTitleBarButton(bool v) { ShowHelpTitleBarButton = v; }
    void SetShowMinimizeTitleBarButton(bool v) { ShowMinimizeTitleBarButton = v; }
    void SetShowMaximizeTitleBarButton(bool v) { ShowMaximizeTitleBarButton = v; }
    void SetShowSizeDragHandle(bool v) { ShowSizeDragHandle = v; }
    void SetShowMinimizeTitleBarButtonAsRestore(bool v) { ShowMinimizeTitleBarButtonAsRestore = v; }
    void SetShowMaximizeTitleBarButtonAsRestore(bool v) { ShowMaximizeTitleBarButtonAsRestore = v; }
    void SetAllowWindowPositionDrag(bool v) { AllowWindowPositionDrag = v; }
    void SetAllowWindowSizeDrag(bool v) { AllowWindowSizeDrag = v; }
    void SetActiveTitleBarBackgroundColor(KVF_Color v) { ActiveTitleBarBackgroundColor = v; }
    void SetActiveTitleBarTextColor(KVF_Color v) { ActiveTitleBarTextColor = v; }
    void SetInactiveTitleBarBackgroundColor(KVF_Color v) { InactiveTitleBarBackgroundColor = v; }
    void SetInactiveTitleBarTextColor(KVF_Color v) { InactiveTitleBarTextColor = v; }
    void SetNullBorderInFullScreenMode(bool v) { NullBorderInFullScreenMode = v; }

private:
    // Private and without friends, so even a derived set reaches these through the getters and
    // setters. A new option needs a field, a getter, a setter and an initial value.
    bool ShowTitleBar;
    KV_String TitleBarText;
    KVF_ButtonImage TitleBarBitmap;
    bool ShowTitleBarText;
    bool ShowTitleBarBitmap;
    KVF_Coordinate TitleBarHeight;
    KVF_Canvas::BorderType BorderType;
    KVF_Point TitleBarMarginThickness;
    KVF_Point OuterMarginThickness;
    KVF_Point InnerMarginThickness;
    KVF_Point ClientMarginThickness;
    KVF_Coordinate TitleBarMarginHeight;
    KVF_Point CornerThreshold;
    KVF_Canvas::HorizontalJustificationType HorizontalTitleBarTextJustification;
    KVF_Canvas::VerticalJustificationType VerticalTitleBarTextJustification;
    bool ShowCloseTitleBarButton;
    bool ShowHelpTitleBarButton;
    bool ShowMinimizeTitleBarButton;
    bool ShowMaximizeTitleBarButton;
    bool ShowSizeDragHandle;
    bool ShowMinimizeTitleBarButtonAsRestore;
    bool ShowMaximizeTitleBarButtonAsRestore;
    bool AllowWindowPositionDrag;
    bool AllowWindowSizeDrag;
    KVF_Color ActiveTitleBarBackgroundColor;
    KVF_Color ActiveTitleBarTextColor;
    KVF_Color InactiveTitleBarBackgroundColor;
    KVF_Color InactiveTitleBarTextColor;
    bool NullBorderInFullScreenMode;
};

// The rectangles of one layout pass, in the border glyph's own coordinates.
struct KVF_WindowBorderLayoutRectsStruct {
    // Anything compared with these rectangles, such as a mouse position or a button's frame, has
    // to be in the border's coordinates first.
    KVF_Rectangle BorderRect;
    KVF_Rectangle InsideBorderRect;
    KVF_Rectangle InsideOuterMarginRect;
    KVF_Rectangle SizeDragHandleRect;
    KVF_Rectangle TitleBarMarginRect;
    KVF_Rectangle LeftClientMarginRect;
    KVF_Rectangle RightClientMarginRect;
    KVF_Rectangle BottomClientMarginRect;
    KVF_Rectangle TitleBarContentRect;
    KVF_Rectangle TitleBarRect;
    KVF_Rectangle ClientRect;
    KVF_Rectangle InsideInnerMarginRect;
};

class KVF_WindowBorderGlyph : public KVF_DrawableGlyph {
public:
    // Takes ownership of the options set.
    KVF_WindowBorderGlyph(KVF_Glyph *client, KVF_WindowBorderGlyphOptionsSet *options);
    ~KVF_WindowBorderGlyph() override;

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) override;
    void HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) override;
    void HandleFocusChange(KVF_FocusChangeMessage &message, bool secondTry) override;

    // The set stays owned by the border: callers must not delete it, and must not keep the pointer
    // across SetOptions, which destroys the old set.
    KVF_WindowBorderGlyphOptionsSet *GetOptions() { return Options; }
    const KVF_WindowBorderGlyphOptionsSet *GetOptions() const { return Options; }
    // Replaces (and deletes) the options set and rebuilds the title bar.
    void SetOptions(KVF_WindowBorderGlyphOptionsSet *options, bool resize);
    // A longer title does not widen the window.
    void SetTitle(const KV_String &title);
    void SetBitmap(const KVF_ButtonImage &bitmap);
    void AddTitleBarHelpTopic(const KV_String &topic, int32_t value);

    // No field holds the client or the title bar row, so both are looked up at each call, unlike
    // the buttons, whose pointers are stored.
    KVF_Glyph *GetClient() const;
    KVF_Glyph *GetTitleBarRow() const;
    // The button pointers start out null, so callers have to check the result. They also have to
    // ask again after RebuildTitleBar or SetOptions, since the earlier buttons belonged to the
    // title bar that was replaced.
    KVF_StandardBitmapButtonGlyph *GetCloseButton() const { return CloseButton; }
    KVF_StandardBitmapButtonGlyph *GetHelpButton() const { return HelpButton; }
    KVF_StandardBitmapButtonGlyph *GetMinimizeButton() const { return MinimizeButton; }
    KVF_StandardBitmapButtonGlyph *GetMaximizeButton() const { return MaximizeButton; }

    void RebuildTitleBar();
    // The two placeholder pointers and the four button pointers refer to glyphs of the title bar.
    // They must not outlive it, because the inline button getters hand out whatever is stored
    // without a check.
    void DeleteTitleBar();
    KVF_Coordinate ComputeTitleBarHeightToUse() const;
    KVF_Coordinate ComputeTitleBarNaturalWidth() const;
    // Const and without a cached copy: a result holds for the size and options at the time of the
    // call, so compute it again after either changes.
    void CalculateLayoutRectangles(KVF_WindowBorderLayoutRectsStruct &rects) const;

private:
    // In a full-screen window whose options ask for it the border takes no room and draws nothing.
    bool BorderIsNull() const;
    // The title text's rectangle: the placeholder's columns, the title bar content's rows.
    KVF_Rectangle TitleTextRect(const KVF_WindowBorderLayoutRectsStruct &rects) const;
    KVF_Rectangle FrameOf(const KVF_Glyph *descendant) const;

    // The one pointer here without a null initializer: it is set by the constructor and replaced
    // by SetOptions, and the border deletes what it points to.
    KVF_WindowBorderGlyphOptionsSet *Options;
    // A glue glyph that holds room in the row, not a text glyph. With the placeholder across
    // columns 24 to 180 and the title bar content on rows 3 to 21, TitleTextRect gives columns 24
    // to 180 on rows 3 to 21.
    KVF_HorizontalGlueGlyph *TitleTextPlaceholderGlyph = nullptr;
    KVF_TwoDimensionalGlueGlyph *BitmapPlaceholderGlyph = nullptr;
    KVF_StandardBitmapButtonGlyph *CloseButton = nullptr;
    KVF_StandardBitmapButtonGlyph *HelpButton = nullptr;
    KVF_StandardBitmapButtonGlyph *MinimizeButton = nullptr;
    KVF_StandardBitmapButtonGlyph *MaximizeButton = nullptr;
    // Lives in the border and not in the options set, so deleting a replaced set does not take it
    // along.
    KV_String TitleBarHelpTopics;
};

// A horizontal separator line of a canvas separator type between a top and a bottom margin.
class KVF_HorizontalSeparatorLineGlyph : public KVF_DrawableGlyph {
public:
    // There are no setters, so type, margins and background are fixed for the glyph's life; a
    // different look needs a new glyph.
    KVF_HorizontalSeparatorLineGlyph(KVF_Canvas::SeparatorType type, int32_t topMargin, int32_t bottomMargin,
                                     KVR_Color background);
    ~KVF_HorizontalSeparatorLineGlyph() override;
    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;

private:
    KVF_Canvas::SeparatorType Type;
    int32_t TopMargin;
    int32_t BottomMargin;
    KVR_Color BackgroundColor;
};
