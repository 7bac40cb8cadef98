#pragma once
// The line-pattern editors' small pieces: a picture of a horizontal line drawn in one pattern, a
// fixed-size display that shows it in a border, the input of option pages (the preview with a
// popup button that opens the line pattern dialog) and a grid column of such inputs. Ctrl+C or
// Ctrl+Insert copies the pattern to the clipboard as a small registry document, Ctrl+V or
// Shift+Insert pastes one; every completed dialog and every paste is announced with one
// KVPICxKVF_DashLinePatternInputChangeNotificationMessage.

#include "KVF_ClientWithPopupButtonControlGlyph.h"
#include "KVF_StandardGridGlyph.h"
#include "KVPIC_DashLinePattern.h"
#include "KVPIC_Picture.h"
#include "KV_UID.h"

#include <memory>

class KVPICxKVF_PictureGlyph;

class KVPICxKVF_DashLinePatternDisplayPicture : public KVPIC_Picture {
public:
    KVPICxKVF_DashLinePatternDisplayPicture(const KVPIC_DashLinePattern &pattern, KVF_Glyph *ownerGlyph);
    ~KVPICxKVF_DashLinePatternDisplayPicture() override;

    // 100 by 2 user units: the line runs across the middle, far beyond both ends.
    KVPIC_BBox GetAxisAlignedBoundingBoxInUserCoords() const override;
    void RenderPicture(KVPIC_Canvas &canvas) const override;

    const KVPIC_DashLinePattern &GetPattern() const { return Pattern; }
    void SetPattern(const KVPIC_DashLinePattern &pattern) { Pattern = pattern; }

    // The preview's background and line colours for the owner's state: highlight while its input
    // has the focus, the dialog background with a greyed line while disabled.
    struct ColorsType {
        KVR_Color Background;
        KVR_Color Line;
    };
    static ColorsType GetColors(const KVF_Glyph *ownerGlyph);

private:
    KVPIC_DashLinePattern Pattern;
    KVF_Glyph *OwnerGlyph;
};

class KVPICxKVF_DashLinePatternDisplayGlyph : public KVF_DrawableGlyph {
public:
    explicit KVPICxKVF_DashLinePatternDisplayGlyph(const KVPIC_DashLinePattern &pattern);
    ~KVPICxKVF_DashLinePatternDisplayGlyph() override;

    const KVPIC_DashLinePattern &GetValue() const { return Picture->GetPattern(); }
    // Shows the pattern at the next redraw.
    void SetValue(const KVPIC_DashLinePattern &pattern);
    void SetBorder(KVF_Canvas::BorderType border) { Border = border; }
    KVF_Coordinate Cust_GetInsideMarginThickness() const;
    KVPICxKVF_PictureGlyph *GetPictureGlyph() const { return PictureGlyph; }

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;

private:
    std::unique_ptr<KVPICxKVF_DashLinePatternDisplayPicture> Picture;
    KVF_Canvas::BorderType Border = KVF_Canvas::Border_Sunken;
    KVPICxKVF_PictureGlyph *PictureGlyph;
};

class KVPICxKVF_DashLinePatternInputGlyph : public KVF_ClientWithPopupButtonControlGlyph {
public:
    explicit KVPICxKVF_DashLinePatternInputGlyph(const KVPIC_DashLinePattern &pattern);
    ~KVPICxKVF_DashLinePatternInputGlyph() override;

    const KVPIC_DashLinePattern &GetValue() const { return Pattern; }
    // Sends no notification.
    void SetValue(const KVPIC_DashLinePattern &pattern);

    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    KVF_Glyph *CreateClientGlyph() override;
    void ProcessPopupButtonPressed() override;
    KV_String Cust_GetButtonTooltipMessage() const override { return "Press to select dash line pattern"; }
    void DispatchControlChangeNotification() override;

    void Copy();
    void Paste();

    // The clipboard document's type, its type UID and the key of the pattern in it.
    static const char *const ClipboardDocumentType;
    static const KV_UID &GetClipboardDocumentUID();
    static const char *const ClipboardKey;

    KVPICxKVF_DashLinePatternDisplayGlyph *GetDisplayGlyph() const { return Display; }

private:
    KVPIC_DashLinePattern Pattern;
    KVPICxKVF_DashLinePatternDisplayGlyph *Display = nullptr;
};

class KVPICxKVF_DashLinePatternInputChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    explicit KVPICxKVF_DashLinePatternInputChangeNotificationMessage(
        KVPICxKVF_DashLinePatternInputGlyph *input)
        : KVF_ControlChangeNotificationMessage(input) {}
    ~KVPICxKVF_DashLinePatternInputChangeNotificationMessage() override;
    KVPICxKVF_DashLinePatternInputGlyph *GetDashLinePatternInputGlyph() const;
};

class KVPICxKVF_GridColumn_DashLinePatternInput : public KVF_StandardGridColumn<KVPIC_DashLinePattern> {
public:
    KVPICxKVF_GridColumn_DashLinePatternInput(const KV_String &title,
                                              const KVPIC_DashLinePattern &defaultPattern);
    ~KVPICxKVF_GridColumn_DashLinePatternInput() override;

    KVF_Glyph *CreateNewElementGlyph() const override;
    KVPIC_DashLinePattern GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const KVPIC_DashLinePattern &value) const override;

private:
    KVPIC_DashLinePattern DefaultPattern;
};
