#pragma once
// The editors of a line pattern (KVPIC_DashLinePattern): a picture that draws a horizontal line in
// the pattern, a fixed-size preview showing it through a display-only picture control, the dialog
// "Select Line Pattern" with its choices (solid, four stock dash patterns, railroad, custom lengths),
// the compact input of option pages (the preview with a popup button, Ctrl+C / Ctrl+V and
// Ctrl+Insert / Shift+Insert clipboard transfer as an XML registry document) and a grid column of
// such inputs. A user's change is announced with KVPICxKVF_DashLinePatternInputChangeNotificationMessage.

#include "KVF_ClientWithPopupButtonControlGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StandardGridGlyph.h"
#include "KVPIC_DashLinePattern.h"
#include "KVPIC_Picture.h"
#include "KV_UID.h"

class KVF_CheckBoxGlyph;
class KVF_ExclusiveAlternativeControlGroupGlyph;
class KVF_FloatListInputGlyph;
class KVPICxKVF_PictureGlyph;

// A line across the middle of a 100 x 2 box and far beyond it, in the pattern.
class KVPICxKVF_DashLinePatternDisplayPicture : public KVPIC_Picture {
public:
    KVPICxKVF_DashLinePatternDisplayPicture(const KVPIC_DashLinePattern &pattern, KVF_Glyph *ownerGlyph)
        : Pattern(pattern), OwnerGlyph(ownerGlyph) {}
    ~KVPICxKVF_DashLinePatternDisplayPicture() override;

    KVPIC_BBox GetAxisAlignedBoundingBoxInUserCoords() const override { return KVPIC_BBox(0, 0, 100, 2); }
    void RenderPicture(KVPIC_Canvas &canvas) const override;

    const KVPIC_DashLinePattern &GetPattern() const { return Pattern; }
    void SetPattern(const KVPIC_DashLinePattern &pattern) { Pattern = pattern; }

private:
    KVPIC_DashLinePattern Pattern;
    KVF_Glyph *OwnerGlyph;
};

// The preview: neither grows nor shrinks.
class KVPICxKVF_DashLinePatternDisplayGlyph : public KVF_DrawableGlyph {
public:
    explicit KVPICxKVF_DashLinePatternDisplayGlyph(const KVPIC_DashLinePattern &pattern);
    ~KVPICxKVF_DashLinePatternDisplayGlyph() override;

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;

    const KVPIC_DashLinePattern &GetValue() const { return Picture->GetPattern(); }
    void SetValue(const KVPIC_DashLinePattern &pattern);
    // Stores the border without a new layout.
    void SetBorder(KVF_Canvas::BorderType border) { Border = border; }
    KVF_Point Cust_GetInsideMarginThickness() const;

private:
    KVPICxKVF_DashLinePatternDisplayPicture *Picture;
    KVF_Canvas::BorderType Border = KVF_Canvas::Border_Sunken;
};

// The dialog's client: the choices, the custom pattern's controls and the example.
class KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager : public KVF_ColumnGlyph {
public:
    enum ChoiceType : int32_t {
        Choice_Solid = 0,
        Choice_Dashed = 1,
        Choice_LongDashed = 2,
        Choice_Dotted = 3,
        Choice_DotDash = 4,
        Choice_Railroad = 5,
        Choice_Custom = 6,
    };

    KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager();
    ~KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager() override;

    void SetDashLinePattern(const KVPIC_DashLinePattern &pattern);
    const KVPIC_DashLinePattern &GetDashLinePattern() const { return Pattern; }
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;

    KVF_ExclusiveAlternativeControlGroupGlyph *GetChoice() const { return Choice; }
    KVF_CheckBoxGlyph *GetFirstSegmentVisible() const { return FirstSegmentVisible; }
    KVF_FloatListInputGlyph *GetSegmentLengths() const { return SegmentLengths; }
    KVPICxKVF_DashLinePatternDisplayGlyph *GetExample() const { return Example; }

private:
    // The custom pattern's controls show the pattern.
    void LoadCustomControls();

    KVPIC_DashLinePattern Pattern;
    KVF_ExclusiveAlternativeControlGroupGlyph *Choice;
    KVF_CheckBoxGlyph *FirstSegmentVisible;
    KVF_FloatListInputGlyph *SegmentLengths;
    KVPICxKVF_DashLinePatternDisplayGlyph *Example;
};

class KVPICxKVF_DashLinePatternQueryDialogBox : public KVF_SimpleDialogBox {
public:
    explicit KVPICxKVF_DashLinePatternQueryDialogBox(const KVPIC_DashLinePattern &pattern);
    ~KVPICxKVF_DashLinePatternQueryDialogBox() override;

    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override;
    void LoadControls() override;
    void SaveControls() override;

    void SetDashLinePattern(const KVPIC_DashLinePattern &pattern) { Pattern = pattern; }
    const KVPIC_DashLinePattern &GetDashLinePattern() const { return Pattern; }
    KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager *GetControlManager() const {
        return ControlManager;
    }

private:
    KVPIC_DashLinePattern Pattern;
    KVPICxKVF_DashLinePatternQueryDialogBox_ControlManager *ControlManager = nullptr;
};

class KVPICxKVF_DashLinePatternInputGlyph : public KVF_ClientWithPopupButtonControlGlyph {
public:
    // The clipboard document of a pattern.
    static const char *const ClipboardDocumentType;
    static KV_UID GetClipboardDocumentUID();

    explicit KVPICxKVF_DashLinePatternInputGlyph(const KVPIC_DashLinePattern &pattern);
    ~KVPICxKVF_DashLinePatternInputGlyph() override;

    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    KVF_Glyph *CreateClientGlyph() override;
    void ProcessPopupButtonPressed() override;
    KV_String Cust_GetButtonTooltipMessage() const override { return "Press to select dash line pattern"; }
    void DispatchControlChangeNotification() override;

    const KVPIC_DashLinePattern &GetValue() const { return Pattern; }
    // Shows the pattern; announces nothing.
    void SetValue(const KVPIC_DashLinePattern &pattern);
    KVPICxKVF_DashLinePatternDisplayGlyph *GetDisplay() const { return Display; }
    void Copy() const;
    // Takes a pattern document from the clipboard and announces the change; any other text, or a
    // document the reader refuses, changes nothing.
    void Paste();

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

// A grid column whose cells are pattern inputs without a border.
class KVPICxKVF_GridColumn_DashLinePatternInput : public KVF_StandardGridColumn<KVPIC_DashLinePattern> {
public:
    KVPICxKVF_GridColumn_DashLinePatternInput(const KV_String &title,
                                              const KVPIC_DashLinePattern &defaultPattern)
        : KVF_StandardGridColumn<KVPIC_DashLinePattern>(title), DefaultPattern(defaultPattern) {}
    ~KVPICxKVF_GridColumn_DashLinePatternInput() override;

    KVF_Glyph *CreateNewElementGlyph() const override;
    KVPIC_DashLinePattern GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const KVPIC_DashLinePattern &pattern) const override;

private:
    KVPIC_DashLinePattern DefaultPattern;
};
