#pragma once
// KVF_CheckBoxGlyph is the two- or three-state button drawn as the metrics' small box picture
// followed by an optional label with a mnemonic; it is checked while down and indeterminate in
// the unknown state. Only presses on the box or the label count. A box may let its label wrap:
// given less than its natural width it breaks the label into lines at blanks, so that a long
// caption fits a narrow pane. KVF_BitmapAndTextCheckBoxGlyph
// shows a picture between the box and the text. KVF_CheckBoxGroupGlyph stacks check boxes, their
// labels wrapping, in a column and moves the focus among them with the arrow keys.

#include "KVF_ButtonGlyph.h"
#include "KVF_ButtonImage.h"
#include "KVF_ColumnGlyph.h"
#include "KVR_Bitmap.h"
#include "KV_String.h"

#include <cstdint>
#include <vector>

class KVF_CheckBoxGlyph : public KVF_ButtonGlyph {
public:
    enum BackgroundColorType : int32_t {
        BackgroundColor_Dialog = 0,
        BackgroundColor_Window = 1,
    };
    // Where the parts of the box lie, relative to the glyph.
    struct LayoutRectangles {
        KVF_Rectangle Box;
        KVF_Rectangle Label;
        KVF_Rectangle Hit;
    };

    KVF_CheckBoxGlyph(const KV_String &label, bool threeState = false, StateType initialState = State_Up);
    ~KVF_CheckBoxGlyph() override;

    virtual KVR_Bitmap GetBitmap();
    virtual KVF_Point Cust_ComputeLabelSize() const;
    // Draws the label at the rectangle's top left and, while focused, the focus indicator around it.
    virtual void Cust_DrawLabel(KVF_Canvas &canvas, const KVF_Rectangle &r) const;

    bool GetValue() const { return IsChecked(); }
    bool IsChecked() const { return GetState() == State_Down; }
    void SetChecked(bool checked, bool notify) { SetState(checked ? State_Down : State_Up, notify); }
    // Silent: program code never notifies.
    void SetValue(bool value) { SetChecked(value, false); }
    void SetBackgroundColor(BackgroundColorType color) { BackgroundColor = color; }
    void SetAlternativeNullLabelLayout(bool alternative) { AlternativeNullLabelLayout = alternative; }
    // A wrapping label asks for the width of its widest word and, narrower than its natural
    // width, for the height of the lines it takes at the width the box was last given.
    void SetWrapsLabel(bool wraps) { WrapsLabel = wraps; }
    bool GetWrapsLabel() const { return WrapsLabel && Cust_CanWrapLabel(); }
    // Whether the label can wrap at all: a label drawn with a picture cannot.
    virtual bool Cust_CanWrapLabel() const { return true; }
    const KV_String &GetLabel() const { return Label; }

    LayoutRectangles GetLayoutRectangles();

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    void HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) override;

protected:
    // The picture of the state in its normal, pressed or disabled look, from the given metrics
    // (up, down, unknown normal; the pressed and disabled looks follow at +3 and +6).
    KVR_Bitmap GetBitmapFrom(int32_t firstMetric);
    KVF_Point GetBitmapSize();
    bool HitsLabelOrBox(KVF_Point clientPoint);

private:
    // The room left of the label and right of it: the box and the spaces beside them.
    KVF_Coordinate LabelSurround();
    // The label's lines in the width: the whole label unless it wraps and is wider.
    std::vector<KV_String> LabelLines(KVF_Coordinate width) const;

    KV_String Label;
    BackgroundColorType BackgroundColor = BackgroundColor_Dialog;
    bool AlternativeNullLabelLayout = false;
    bool WrapsLabel = false;
    // The lines the request was made for.
    int32_t RequestedLines = 1;
};

class KVF_BitmapAndTextCheckBoxGlyph : public KVF_CheckBoxGlyph {
public:
    KVF_BitmapAndTextCheckBoxGlyph(const KV_String &label, const KVF_ButtonImage &image,
                                   bool threeState = false, StateType initialState = State_Up);
    ~KVF_BitmapAndTextCheckBoxGlyph() override;

    virtual KVF_Coordinate Cust_GetBitmapTextSpacingWidth() const;
    KVF_Point Cust_ComputeLabelSize() const override;
    void Cust_DrawLabel(KVF_Canvas &canvas, const KVF_Rectangle &r) const override;
    bool Cust_CanWrapLabel() const override { return false; }

private:
    KVF_Point ImagePixelSize() const;
    KVF_Point TextSize() const;

    KVF_ButtonImage Image;
};

class KVF_CheckBoxGroupGlyph : public KVF_ColumnGlyph {
public:
    KVF_CheckBoxGroupGlyph();
    ~KVF_CheckBoxGroupGlyph() override;
    void AddToTop(KVF_CheckBoxGlyph *box) {
        box->SetWrapsLabel(true);
        KVF_ColumnGlyph::AddToTop(box);
    }
    void AddToBottom(KVF_CheckBoxGlyph *box) {
        box->SetWrapsLabel(true);
        KVF_ColumnGlyph::AddToBottom(box);
    }
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
};

// The arrow keys of group controls: -1 for Left and Up, +1 for Right and Down, 0 for any other.
int32_t KVF_GetArrowKeyStep(char key);

// Steps from `from` through its siblings by `step`, skipping disabled glyphs that pass `isMember`
// and stopping at the ends or at a glyph that does not pass it; the enabled member reached, or
// null.
template <class IsMember>
KVF_Glyph *KVF_StepToEnabledSibling(KVF_Glyph *from, int32_t step, IsMember isMember) {
    KVF_Glyph *parent = from->GetParent();
    for (KVF_Glyph *g = from;;) {
        g = step < 0 ? parent->GetPreviousChild(g) : parent->GetNextChild(g);
        if (!g || !isMember(g))
            return nullptr;
        if (g->IsEnabled())
            return g;
    }
}
