#pragma once
// KVF_FontInputGlyph is the control with which the user picks a font: a field that names the
// font and a popup button that opens the font query. The font can be copied to the clipboard and
// pasted back (Ctrl+C / Ctrl+Insert, Ctrl+V / Shift+Insert) as the text of an XML registry
// document of type "Font", so fonts travel between controls and between running programs; pasted
// text that is no such document is ignored. KVF_FontDisplayGlyph is the field: about forty
// characters of the control font wide whatever font it names, in highlight colours while its
// control has the focus.

#include "KVF_Canvas.h"
#include "KVF_ClientWithPopupButtonControlGlyph.h"
#include "KVF_Glyph.h"
#include "KVR_AbstractFont.h"
#include "KV_UID.h"

class KVF_FontDisplayGlyph : public KVF_DrawableGlyph {
public:
    explicit KVF_FontDisplayGlyph(const KVR_AbstractFont &font);
    ~KVF_FontDisplayGlyph() override;

    const KVR_AbstractFont &GetFont() const { return Font; }
    // Redraws; the size stays.
    void SetFont(const KVR_AbstractFont &font);
    void SetBorder(KVF_Canvas::BorderType border) { Border = border; }
    KVF_Canvas::BorderType GetBorder() const { return Border; }
    KVF_Point Cust_GetBorderMarginThickness() const;

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;

private:
    KVR_AbstractFont Font;
    KVF_Canvas::BorderType Border = KVF_Canvas::Border_Sunken;
};

class KVF_FontInputGlyph : public KVF_ClientWithPopupButtonControlGlyph {
public:
    // The type of the clipboard's registry document.
    static const char *const ClipboardDocumentType;
    static KV_UID GetClipboardDocumentUID();

    explicit KVF_FontInputGlyph(const KVR_AbstractFont &font);
    ~KVF_FontInputGlyph() override;

    const KVR_AbstractFont &GetValue() const { return Font; }
    const KVR_AbstractFont &GetFont() const { return Font; }
    // No notification.
    void SetValue(const KVR_AbstractFont &font);
    void SetFont(const KVR_AbstractFont &font) { SetValue(font); }

    void Copy() const;
    // Takes a font document from the clipboard and notifies; anything else is ignored. A document
    // that is damaged past its recognition throws the reader's error with the value unchanged.
    void Paste();

    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    KVF_Glyph *CreateClientGlyph() override;
    void ProcessPopupButtonPressed() override;
    KV_String Cust_GetButtonTooltipMessage() const override { return "Press to select font"; }
    void DispatchControlChangeNotification() override;

    KVF_FontDisplayGlyph *GetFontDisplay() const { return FontDisplay; }

private:
    KVR_AbstractFont Font;
    KVF_FontDisplayGlyph *FontDisplay = nullptr;
};

class KVF_FontInputChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    explicit KVF_FontInputChangeNotificationMessage(KVF_FontInputGlyph *input)
        : KVF_ControlChangeNotificationMessage(input) {}
    ~KVF_FontInputChangeNotificationMessage() override;
    KVF_FontInputGlyph *GetFontInputGlyph() const;
};
