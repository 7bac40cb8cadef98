#pragma once
// KVF_ClientLabelGlyph captions one client glyph (normally a control) with a text, and optionally
// a small picture, above, beside or below it: the standard caption of controls in dialogs and
// property pages. Its mnemonic answers the dialog's question, so the dialog's mnemonic puts the
// caption, and with it its client, on the focus path. Over a caption cut off by its space it
// shows the caption as a tooltip. The stored subclasses keep the text or every attribute.

#include "KVF_Canvas.h"
#include "KVF_Glyph.h"
#include "KVF_Metrics.h"
#include "KVR_Bitmap.h"
#include "KVR_ConcreteFont.h"
#include "KV_String.h"

#include <cstdint>

class KVF_ClientLabelGlyph : public KVF_DrawableGlyph {
public:
    enum LabelPositionType : int32_t {
        LabelPosition_AboveIndented = 0,
        LabelPosition_AboveCentered = 1,
        LabelPosition_LeftTop = 2,
        LabelPosition_LeftCentered = 3,
        LabelPosition_LeftBottom = 4,
        LabelPosition_BelowIndented = 5,
        LabelPosition_BelowCentered = 6,
    };
    struct LayoutRectangles {
        KVF_Rectangle Label;
        KVF_Rectangle Bitmap;
        KVF_Rectangle Client;
    };

    KVF_ClientLabelGlyph(KVF_Glyph *client, LabelPositionType position);
    ~KVF_ClientLabelGlyph() override;

    virtual KV_String GetLabelText() const { return KV_String(); }
    virtual bool ShowBitmap() const { return false; }
    virtual KVR_Bitmap GetBitmap() const { return KVR_Bitmap(); }
    virtual int32_t GetHorizontalMargin() const;
    virtual int32_t GetVerticalMargin() const;
    virtual int32_t GetBitmapLabelMargin() const;
    virtual KV_String Cust_GetLabelTooltipMessage() const { return GetLabelText(); }
    virtual KV_String Cust_GetBitmapTooltipMessage() const { return KV_String(); }
    virtual KVR_Color Cust_GetBackgroundColor() const;
    virtual KVR_Color Cust_GetTextColor() const;
    virtual KVR_ConcreteFont Cust_GetLabelFont() const;

    LabelPositionType GetLabelPosition() const { return LabelPosition; }
    void SetLabelPosition(LabelPositionType position) { LabelPosition = position; }
    // Gives a caption without a client its client.
    void SetClient(KVF_Glyph *client);
    KVF_Glyph *GetClient() const { return FirstChild; }

    LayoutRectangles CalculateLayoutRectangles() const;

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;

protected:
    // The horizontal margin the base gives a position.
    static int32_t DefaultHorizontalMargin(LabelPositionType position);

private:
    bool IsAboveOrBelow() const;
    // The caption's size: the text without marks and, when shown, the picture beside it.
    KVF_Point LabelSize() const;
    KVF_Point TextSize() const;

    LabelPositionType LabelPosition;
};

class KVF_StoredTextClientLabelGlyph : public KVF_ClientLabelGlyph {
public:
    KVF_StoredTextClientLabelGlyph(KVF_Glyph *client, const KV_String &text, LabelPositionType position)
        : KVF_ClientLabelGlyph(client, position), LabelText(text) {}
    ~KVF_StoredTextClientLabelGlyph() override;
    KV_String GetLabelText() const override { return LabelText; }
    // Stores only: no redraw, no new size.
    void SetLabelText(const KV_String &text) { LabelText = text; }

private:
    KV_String LabelText;
};

// A caption to the left of its client inside a row, with no margin between them.
class KVF_InlineStoredTextClientLabelGlyph : public KVF_StoredTextClientLabelGlyph {
public:
    KVF_InlineStoredTextClientLabelGlyph(const KV_String &text, KVF_Glyph *client)
        : KVF_StoredTextClientLabelGlyph(client, text, LabelPosition_LeftCentered) {}
    ~KVF_InlineStoredTextClientLabelGlyph() override;
    int32_t GetHorizontalMargin() const override { return 0; }
};

// A caption with one settable field per attribute; the setters only store.
class KVF_StoredAttributeClientLabelGlyph : public KVF_StoredTextClientLabelGlyph {
public:
    KVF_StoredAttributeClientLabelGlyph(KVF_Glyph *client, const KV_String &text, LabelPositionType position);
    ~KVF_StoredAttributeClientLabelGlyph() override;

    bool ShowBitmap() const override { return ShowBitmapFlag; }
    KVR_Bitmap GetBitmap() const override { return Bitmap; }
    int32_t GetHorizontalMargin() const override { return HorizontalMargin; }
    int32_t GetVerticalMargin() const override { return VerticalMargin; }
    int32_t GetBitmapLabelMargin() const override { return BitmapLabelMargin; }
    KV_String Cust_GetLabelTooltipMessage() const override { return LabelTooltipMessage; }
    KV_String Cust_GetBitmapTooltipMessage() const override { return BitmapTooltipMessage; }
    KVR_Color Cust_GetBackgroundColor() const override { return BackgroundColor.GetColor(); }
    KVR_Color Cust_GetTextColor() const override { return TextColor.GetColor(); }
    KVR_ConcreteFont Cust_GetLabelFont() const override { return LabelFont; }

    void SetShowBitmap(bool show) { ShowBitmapFlag = show; }
    void SetBitmap(const KVR_Bitmap &bitmap) { Bitmap = bitmap; }
    void SetHorizontalMargin(int32_t margin) { HorizontalMargin = margin; }
    void SetVerticalMargin(int32_t margin) { VerticalMargin = margin; }
    void SetBitmapLabelMargin(int32_t margin) { BitmapLabelMargin = margin; }
    void SetLabelTooltipMessage(const KV_String &text) { LabelTooltipMessage = text; }
    void SetBitmapTooltipMessage(const KV_String &text) { BitmapTooltipMessage = text; }
    void SetBackgroundColor(const KVF_Color &color) { BackgroundColor = color; }
    void SetTextColor(const KVF_Color &color) { TextColor = color; }
    void SetLabelFont(const KVR_ConcreteFont &font) { LabelFont = font; }

private:
    bool ShowBitmapFlag = false;
    KVR_Bitmap Bitmap;
    int32_t HorizontalMargin;
    int32_t VerticalMargin;
    int32_t BitmapLabelMargin;
    KV_String LabelTooltipMessage;
    KV_String BitmapTooltipMessage;
    KVF_Color BackgroundColor = KVF_ColorMetric_DialogBackground;
    KVF_Color TextColor = KVF_ColorMetric_DialogText;
    KVR_ConcreteFont LabelFont;
};
