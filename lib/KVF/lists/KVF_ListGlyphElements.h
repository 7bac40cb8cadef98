#pragma once
// The element kinds that fill a list: a row of text, text behind an image or a bitmap, a bitmap
// with two lines of text, and a check box with text. Each kind measures itself in the list font,
// draws itself in the row the list hands it with the standard selection colours, identifies
// itself by the MD4 digest of its text (so two rows with equal text are one for lookups and for
// the saved view), and shows its whole text in a tooltip when the row cuts it off. The abstract
// kinds leave the text and the picture to subclasses; the stored kinds keep a string.

#include "KVF_ListGlyph.h"
#include "KVR_Bitmap.h"
#include "KVR_ConcreteFont.h"
#include "KV_String.h"

#include <cstdint>

class KVIMG_Image;

class KVF_StringListGlyphElement : public KVF_ListGlyphElement {
public:
    ~KVF_StringListGlyphElement() override;

    KV_UID GetId() const override;
    void DrawSelf(KVF_Canvas &canvas, const KV_Rectangle<long> &r,
                  const KVF_ListGlyphElementDrawState &state) const override;
    KVF_Coordinate GetWidth() const override;
    KVF_Coordinate GetHeight() const override;
    void HandleTooltipsMessage(KVF_TooltipsMessage &message, KV_Point<long> point, KV_Rectangle<long> r,
                               KVF_ListGlyph *list) override;

    virtual KV_String GetText() const = 0;
    KV_String GetShownText() const override { return GetText(); }
};

class KVF_StoredStringListGlyphElement : public KVF_StringListGlyphElement {
public:
    explicit KVF_StoredStringListGlyphElement(const KV_String &text) : Text(text) {}
    ~KVF_StoredStringListGlyphElement() override;
    KV_String GetText() const override { return Text; }

private:
    KV_String Text;
};

class KVF_ImageAndStringListGlyphElement : public KVF_ListGlyphElement {
public:
    ~KVF_ImageAndStringListGlyphElement() override;

    KV_UID GetId() const override;
    void DrawSelf(KVF_Canvas &canvas, const KV_Rectangle<long> &r,
                  const KVF_ListGlyphElementDrawState &state) const override;
    KVF_Coordinate GetWidth() const override;
    KVF_Coordinate GetHeight() const override;
    void HandleTooltipsMessage(KVF_TooltipsMessage &message, KV_Point<long> point, KV_Rectangle<long> r,
                               KVF_ListGlyph *list) override;

    virtual KV_String GetText() const = 0;
    KV_String GetShownText() const override { return GetText(); }
    // The picture for a drawing in that state; without a state, the one that gives the size.
    virtual KVIMG_Image GetImage(const KVF_ListGlyphElementDrawState *state) const = 0;
    virtual KVF_Coordinate Cust_GetImageLeftMargin() const;
    virtual KVF_Coordinate Cust_GetImageRightMargin() const;
    virtual KVF_Coordinate Cust_GetVerticalSpacing() const;
    virtual KVR_ConcreteFont Cust_GetFont() const;
    // True: the selection highlight covers the picture too.
    virtual bool Cust_SelectImage() const;
    virtual KV_Point<long> Cust_GetImageSize() const;
    virtual bool GetImageIsInPseudoPixels() const;
    virtual void Cust_DrawImage(const KVIMG_Image &image, KVF_Canvas &canvas, KV_Point<long> location,
                                KV_Point<long> size) const;
};

class KVF_BitmapAndStringListGlyphElement : public KVF_ListGlyphElement {
public:
    ~KVF_BitmapAndStringListGlyphElement() override;

    KV_UID GetId() const override;
    void DrawSelf(KVF_Canvas &canvas, const KV_Rectangle<long> &r,
                  const KVF_ListGlyphElementDrawState &state) const override;
    KVF_Coordinate GetWidth() const override;
    KVF_Coordinate GetHeight() const override;
    void HandleTooltipsMessage(KVF_TooltipsMessage &message, KV_Point<long> point, KV_Rectangle<long> r,
                               KVF_ListGlyph *list) override;

    virtual KV_String GetText() const = 0;
    KV_String GetShownText() const override { return GetText(); }
    virtual KVR_Bitmap GetBitmap(const KVF_ListGlyphElementDrawState *state) const = 0;
    virtual KVF_Coordinate Cust_GetBitmapLeftMargin() const;
    virtual KVF_Coordinate Cust_GetBitmapRightMargin() const;
    virtual KVF_Coordinate Cust_GetVerticalSpacing() const;
    virtual bool Cust_SelectBitmap() const;
    virtual KV_Point<long> Cust_GetBitmapSize() const;
    virtual bool GetBitmapIsInPseudoPixels() const;
    virtual void Cust_DrawBitmap(const KVR_Bitmap &bitmap, KVF_Canvas &canvas, KV_Point<long> location,
                                 KV_Point<long> size) const;
};

class KVF_BitmapAndTwoStringsListGlyphElement : public KVF_ListGlyphElement {
public:
    ~KVF_BitmapAndTwoStringsListGlyphElement() override;

    KV_UID GetId() const override;
    void DrawSelf(KVF_Canvas &canvas, const KV_Rectangle<long> &r,
                  const KVF_ListGlyphElementDrawState &state) const override;
    KVF_Coordinate GetWidth() const override;
    KVF_Coordinate GetHeight() const override;
    void HandleTooltipsMessage(KVF_TooltipsMessage &message, KV_Point<long> point, KV_Rectangle<long> r,
                               KVF_ListGlyph *list) override;

    virtual KV_String GetFirstText() const = 0;
    virtual KV_String GetSecondText() const = 0;
    // Both texts, a tab between them when both are shown.
    KV_String GetShownText() const override;
    virtual KVR_Bitmap GetBitmap(const KVF_ListGlyphElementDrawState *state) const = 0;
    virtual KVF_Coordinate Cust_GetBitmapLeftMargin() const;
    virtual KVF_Coordinate Cust_GetBitmapRightMargin() const;
    virtual KVF_Coordinate Cust_GetVerticalSpacing() const;
    virtual KV_Point<long> Cust_GetBitmapSize() const;
    virtual bool GetBitmapIsInPseudoPixels() const;
    virtual void Cust_DrawBitmap(const KVR_Bitmap &bitmap, KVF_Canvas &canvas, KV_Point<long> location,
                                 KV_Point<long> size) const;

private:
    // The text rectangle(s) inside a row: the whole when either text is empty, else two halves.
    void LineRectangles(const KVF_Rectangle &row, KVF_Rectangle &first, KVF_Rectangle &second) const;
};

// A row with a check box in front of its text; Space or a click on the row (or only on the box,
// when so customised) steps the state and tells the list's ancestors.
class KVF_CheckboxAndStringElement : public KVF_BitmapAndStringListGlyphElement {
public:
    explicit KVF_CheckboxAndStringElement(long state) : State(static_cast<int32_t>(state)) {}
    ~KVF_CheckboxAndStringElement() override;

    KVR_Bitmap GetBitmap(const KVF_ListGlyphElementDrawState *state) const override;
    void HandleKey(KVF_DownKeyMessage &message, KVF_ListGlyph *list) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, KV_Point<long> point,
                             KVF_ListGlyph *list) override;
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, KV_Point<long> point,
                                    KVF_ListGlyph *list) override;

    virtual long GetNumStates() const { return 2; }
    virtual long ComputeNextState(long state) const { return (state + 1) % GetNumStates(); }
    virtual bool Cust_MustClickOnCheckBoxToToggle() const { return false; }

    long GetState() const { return State; }
    // Program code changes the state without a notification.
    void SetState(long state);
    bool ClickHitStateBitmap(KV_Point<long> point) const;
    void RespondToElementStateChangeByUser(KVF_ListGlyph *list);

private:
    void StepStateByUser(KVF_ListGlyph *list);

    int32_t State;
};

class KVF_StoredStringCheckboxAndStringElement : public KVF_CheckboxAndStringElement {
public:
    KVF_StoredStringCheckboxAndStringElement(const KV_String &text, long state)
        : KVF_CheckboxAndStringElement(state), Text(text) {}
    ~KVF_StoredStringCheckboxAndStringElement() override;
    KV_String GetText() const override { return Text; }
    // The caller redraws.
    void SetText(const KV_String &text) { Text = text; }

private:
    KV_String Text;
};
