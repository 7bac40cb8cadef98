#pragma once
// The brush editors' small pieces: a picture that fills its whole area with one brush, a
// fixed-size display that shows it in a border, and the input of option pages, a brush preview
// with a popup button that opens the brush dialog. Ctrl+C or Ctrl+Insert copies the brush to the
// clipboard as a small registry document, Ctrl+V or Shift+Insert pastes one; every completed
// dialog and every paste is announced with one KVPICxKVF_BrushInputChangeNotificationMessage.

#include "KVF_ClientWithPopupButtonControlGlyph.h"
#include "KVF_Message.h"
#include "KVPIC_Brush.h"
#include "KVPIC_Picture.h"
#include "KVPICxKVF_FramedPictureDisplayGlyph.h"
#include "KV_UID.h"

class KVPICxKVF_BrushDisplayPicture : public KVPIC_Picture {
public:
    KVPICxKVF_BrushDisplayPicture(const KVPIC_Brush &brush, KVF_Glyph *ownerGlyph, KV_Point<int32_t> size);
    ~KVPICxKVF_BrushDisplayPicture() override;

    KVPIC_BBox GetAxisAlignedBoundingBoxInUserCoords() const override;
    // The brush over the whole canvas; the dialog background while the owner is disabled.
    void RenderPicture(KVPIC_Canvas &canvas) const override;

    const KVPIC_Brush &GetBrush() const { return Brush; }
    void SetBrush(const KVPIC_Brush &brush) { Brush = brush; }

private:
    KVPIC_Brush Brush;
    KVF_Glyph *OwnerGlyph;
    KV_Point<int32_t> Size;
};

class KVPICxKVF_BrushDisplayGlyph : public KVPICxKVF_FramedPictureDisplayGlyph {
public:
    // The size in pixels, without the border.
    KVPICxKVF_BrushDisplayGlyph(const KVPIC_Brush &brush, KV_Point<int32_t> size);
    ~KVPICxKVF_BrushDisplayGlyph() override;

    const KVPIC_Brush &GetValue() const { return Picture->GetBrush(); }
    // Shows the brush at the next redraw.
    void SetValue(const KVPIC_Brush &brush);

private:
    // Owned by the base.
    KVPICxKVF_BrushDisplayPicture *Picture;
};

class KVPICxKVF_BrushInputGlyph : public KVF_ClientWithPopupButtonControlGlyph {
public:
    // A brush of the internal category (an image held in memory) cannot be edited here.
    explicit KVPICxKVF_BrushInputGlyph(const KVPIC_Brush &brush);
    ~KVPICxKVF_BrushInputGlyph() override;

    const KVPIC_Brush &GetValue() const { return Brush; }
    // Sends no notification.
    void SetValue(const KVPIC_Brush &brush);

    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    KVF_Glyph *CreateClientGlyph() override;
    void ProcessPopupButtonPressed() override;
    KV_String Cust_GetButtonTooltipMessage() const override { return "Press to select brush"; }
    bool Cust_ShowFocusIndicatorWithBorderAroundClient() const override { return true; }
    void DispatchControlChangeNotification() override;

    void Copy();
    void Paste();

    // The clipboard document's type, its type UID and the key of the brush in it.
    static const char *const ClipboardDocumentType;
    static const KV_UID &GetClipboardDocumentUID();
    static const char *const ClipboardKey;

    KVPICxKVF_BrushDisplayGlyph *GetDisplayGlyph() const { return Display; }

private:
    KVPIC_Brush Brush;
    KVPICxKVF_BrushDisplayGlyph *Display = nullptr;
};

class KVPICxKVF_BrushInputChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    explicit KVPICxKVF_BrushInputChangeNotificationMessage(KVPICxKVF_BrushInputGlyph *input)
        : KVF_ControlChangeNotificationMessage(input) {}
    ~KVPICxKVF_BrushInputChangeNotificationMessage() override;
    KVPICxKVF_BrushInputGlyph *GetBrushInputGlyph() const;
};
