#pragma once
// KVF_ClientWithPopupButtonControlGlyph is the base of the controls that show their value in a
// client glyph and change it through a popup (usually a modal query such as the file name, font,
// sound or symbol dialog) opened by a button at the client's right. The popup opens from the
// button's release, Alt+Space, or a press or double click on a client the user cannot edit; every
// completed popup is announced with one change notification, a cancelled one with none. Extra
// buttons may stand left and right of the popup button.
// KVF_TextRepresentedClientWithPopupButtonControlGlyph is the common variant whose client is a
// display-only text, sized in characters and lines, shown in highlight colours while focused.

#include "KVF_ButtonGlyph.h"
#include "KVF_Canvas.h"
#include "KVF_ControlGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_StoredAttributeTextEditGlyph.h"
#include "KVR_Color.h"
#include "KVR_ConcreteFont.h"
#include "KV_Point.h"
#include "KV_String.h"

#include <cstdint>

class KVF_ClientWithPopupButtonControlGlyph : public KVF_ControlGlyph {
public:
    enum FocusCodeType : int32_t {
        // The client is the control's focus child.
        FocusCode_Client = 0,
        // The popup button takes the focus; a control client is made unfocusable.
        FocusCode_PopupButton = 1,
    };

    explicit KVF_ClientWithPopupButtonControlGlyph(FocusCodeType focusCode);
    ~KVF_ClientWithPopupButtonControlGlyph() override;

    KVF_Glyph *GetClient() { return Client; }
    const KVF_Glyph *GetClient() const { return Client; }
    KVF_ButtonGlyph *GetPopupButton() const { return PopupButton; }
    FocusCodeType GetFocusCode() const { return FocusCode; }

    void InitializeSelf() override;
    void DrawSelf(KVF_Canvas &canvas) override;
    void DrawChildren(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    void HandleKeyboardInitiatedDialogFocusGain() override;

    // Runs the popup and then announces the change; the user's cancel ends it quietly. The one
    // entry for the button, the keys and clicks, open to the control's owners too.
    virtual void CallProcessPopupButtonPressed();
    // Called once, from InitializeSelf.
    virtual KVF_Glyph *CreateClientGlyph() = 0;
    // Runs the popup and updates the value; may throw the user's cancel.
    virtual void ProcessPopupButtonPressed() = 0;
    virtual KVF_ButtonGlyph *Cust_CreateButton();
    virtual KV_String Cust_GetButtonBitmapResourceName() const;
    virtual KV_String Cust_GetButtonLabelText() const { return KV_String(); }
    virtual KV_String Cust_GetButtonTooltipMessage() const { return KV_String(); }
    virtual KVR_Color Cust_GetInternalMarginColor() const;
    virtual KV_Point<int32_t> Cust_GetInternalMarginThickness() const;
    virtual bool Cust_HideButtonFocusIndicator() const;
    // Whether a press on the client opens the popup: yes for a client the user cannot edit.
    virtual bool Cust_ShowPopupOnClientClick() const;
    virtual bool Cust_ShowFocusIndicatorWithBorderAroundClient() const { return false; }
    virtual KVF_Glyph *Cust_CreateExtraButtons_LeftOfPopupButtons() const { return nullptr; }
    virtual KVF_Glyph *Cust_CreateExtraButtons_RightOfPopupButtons() const { return nullptr; }
    // Subclasses dispatch their own notification class.
    virtual void DispatchControlChangeNotification();

    // The rectangles of the layout, in the control's own coordinates.
    struct LayoutRectsType {
        KVF_Rectangle Inner;
        KVF_Rectangle RightExtras;
        KVF_Rectangle PopupButton;
        KVF_Rectangle LeftExtras;
        // What remains at the left, and the client's own rectangle inside the margin.
        KVF_Rectangle ClientArea;
        KVF_Rectangle Client;
    };
    LayoutRectsType CalculateLayoutRects() const;

private:
    // Whether the point (in client coordinates, as mouse messages carry it) is on the popup button.
    bool IsOnPopupButton(KVF_Point point) const;
    // Whether an enabled, editable text edit lies on the focus-child chain from the client.
    bool ClientChainHasEditableTextEdit() const;

    KVF_ButtonGlyph *PopupButton = nullptr;
    KVF_Glyph *Client = nullptr;
    KVF_Glyph *LeftExtras = nullptr;
    KVF_Glyph *RightExtras = nullptr;
    FocusCodeType FocusCode;
};

class KVF_TextRepresentedClientWithPopupButtonControlGlyph : public KVF_ClientWithPopupButtonControlGlyph {
public:
    KVF_TextRepresentedClientWithPopupButtonControlGlyph(int32_t widthInCharacters, int32_t heightInLines);
    ~KVF_TextRepresentedClientWithPopupButtonControlGlyph() override;

    void HandleFocusChange(KVF_FocusChangeMessage &message, bool secondTry) override;
    KVF_Glyph *CreateClientGlyph() override;

    void SetLabelText(const KV_String &text);
    const KV_String &GetLabelText() const;
    void SetFont(const KVR_ConcreteFont &font);
    // Fixes the colours: focus changes no longer recolour the text.
    void SetColors(KVF_Color background, KVF_Color text);
    KVF_StoredAttributeTextEditGlyph *GetTextGlyph() const;

private:
    // A read-only edit that only displays: every message goes on to the control.
    class LocalTextEditGlyph;

    LocalTextEditGlyph *TextGlyph;
    int32_t WidthInCharacters;
    int32_t HeightInLines;
    bool ColorsSetExplicitly = false;
};
