#pragma once
// The point-symbol editors' small pieces: a picture that draws one symbol centred on a
// background, a fixed-size display that shows it in a border, the input of option pages (the
// symbol's preview with a popup button that opens the symbol dialog) and a grid column of such
// inputs. Ctrl+C or Ctrl+Insert copies the symbol to the clipboard as a small registry document,
// Ctrl+V or Shift+Insert pastes one; every completed dialog and every paste is announced with one
// KVPICxKVF_SymbolInputChangeNotificationMessage.

#include "KVF_ClientWithPopupButtonControlGlyph.h"
#include "KVF_StandardGridGlyph.h"
#include "KVPIC_Brush.h"
#include "KVPIC_Picture.h"
#include "KVPIC_Symbol.h"
#include "KVPICxKVF_FramedPictureDisplayGlyph.h"
#include "KV_UID.h"

#include <memory>

class KVPICxKVF_PictureGlyph;

// A solid brush of this colour as the background means the automatic one, which follows the
// owner's state: dialog background when disabled, highlight while its input has the focus, the
// control background otherwise.
inline constexpr uint32_t KVPICxKVF_AutomaticSymbolBackgroundColorValue = 0xFEB1D5;
KVPIC_Brush KVPICxKVF_GetAutomaticSymbolBackgroundBrush();

class KVPICxKVF_SymbolDisplayPicture : public KVPIC_Picture {
public:
    // The size in pixels; the owner may be null.
    KVPICxKVF_SymbolDisplayPicture(const KVPIC_Symbol &symbol, KV_Point<int32_t> size, KVF_Glyph *ownerGlyph);
    ~KVPICxKVF_SymbolDisplayPicture() override;

    KVPIC_BBox GetAxisAlignedBoundingBoxInUserCoords() const override;
    // The background, then the symbol's image centred whatever its hotspot.
    void RenderPicture(KVPIC_Canvas &canvas) const override;

    const KVPIC_Symbol &GetSymbol() const { return Symbol; }
    void SetSymbol(const KVPIC_Symbol &symbol) { Symbol = symbol; }
    const KVPIC_Brush &GetBackgroundBrush() const { return BackgroundBrush; }
    void SetBackgroundBrush(const KVPIC_Brush &brush) { BackgroundBrush = brush; }

private:
    KVPIC_Symbol Symbol;
    KVF_Glyph *OwnerGlyph;
    KV_Point<int32_t> Size;
    KVPIC_Brush BackgroundBrush;
};

class KVPICxKVF_SymbolDisplayGlyph : public KVPICxKVF_FramedPictureDisplayGlyph {
public:
    // Flag bit: the preview can be zoomed and panned like any picture control.
    static constexpr uint32_t Flag_Interactive = 1;

    // The size in pixels, without the border.
    KVPICxKVF_SymbolDisplayGlyph(const KVPIC_Symbol &symbol, KV_Point<int32_t> size, uint32_t flags);
    ~KVPICxKVF_SymbolDisplayGlyph() override;

    const KVPIC_Symbol &GetValue() const { return Picture->GetSymbol(); }
    // Shows the symbol at the next redraw.
    void SetValue(const KVPIC_Symbol &symbol);
    const KVPIC_Brush &GetBackgroundBrush() const { return Picture->GetBackgroundBrush(); }
    // Stores the brush without redrawing.
    void SetBackgroundBrush(const KVPIC_Brush &brush) { Picture->SetBackgroundBrush(brush); }

private:
    // Owned by the base.
    KVPICxKVF_SymbolDisplayPicture *Picture;
};

class KVPICxKVF_SymbolInputGlyph : public KVF_ClientWithPopupButtonControlGlyph {
public:
    explicit KVPICxKVF_SymbolInputGlyph(const KVPIC_Symbol &symbol);
    ~KVPICxKVF_SymbolInputGlyph() override;

    const KVPIC_Symbol &GetValue() const { return Symbol; }
    // Sends no notification.
    void SetValue(const KVPIC_Symbol &symbol);
    // The dialog then leaves the symbol's colours and recolouring alone; set before the user can
    // open it.
    void SetHideColorControls(bool hide) { HideColorControls = hide; }

    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    KVF_Glyph *CreateClientGlyph() override;
    void ProcessPopupButtonPressed() override;
    KV_String Cust_GetButtonTooltipMessage() const override { return "Press to select symbol"; }
    void DispatchControlChangeNotification() override;

    void Copy();
    void Paste();

    // The clipboard document's type, its type UID and the key of the symbol in it.
    static const char *const ClipboardDocumentType;
    static const KV_UID &GetClipboardDocumentUID();
    static const char *const ClipboardKey;

    KVPICxKVF_SymbolDisplayGlyph *GetDisplayGlyph() const { return Display; }

private:
    KVPIC_Symbol Symbol;
    KVPICxKVF_SymbolDisplayGlyph *Display = nullptr;
    bool HideColorControls = false;
};

class KVPICxKVF_SymbolInputChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    explicit KVPICxKVF_SymbolInputChangeNotificationMessage(KVPICxKVF_SymbolInputGlyph *input)
        : KVF_ControlChangeNotificationMessage(input) {}
    ~KVPICxKVF_SymbolInputChangeNotificationMessage() override;
    KVPICxKVF_SymbolInputGlyph *GetSymbolInputGlyph() const;
};

class KVPICxKVF_GridColumn_SymbolInput : public KVF_StandardGridColumn<KVPIC_Symbol> {
public:
    KVPICxKVF_GridColumn_SymbolInput(const KV_String &title, const KVPIC_Symbol &defaultSymbol,
                                     bool hideColorControls);
    ~KVPICxKVF_GridColumn_SymbolInput() override;

    KVF_Glyph *CreateNewElementGlyph() const override;
    KVPIC_Symbol GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const KVPIC_Symbol &value) const override;

private:
    KVPIC_Symbol DefaultSymbol;
    bool HideColorControls;
};
