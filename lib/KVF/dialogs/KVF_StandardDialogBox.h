#pragma once
// KVF_StandardDialogBox is the dialog with client controls and a row (or column) of buttons that
// nearly every option and query dialog derives from: the layout of client area and buttons, the
// standard OK, Cancel and Apply buttons with their fixed order (validate, save, close, apply), and
// a manager glyph at the root of the client tree that gives each registered button its action,
// presses the default button on Enter and cancels on Escape. Only the current default button
// shows a frame. KVF_SimpleDialogBox is a standard dialog filled from outside with labelled
// client glyphs.

#include "KVF_DialogActionGlyph.h"
#include "KVF_DialogBox.h"
#include "KV_Functor.h"
#include "KV_List.h"

#include <map>

class KVF_AlignmentGlyph;
class KVF_ButtonGlyph;
class KVF_ColumnGlyph;
class KVF_ControlGlyph;
class KVF_RowGlyph;
class KVF_ScrollingContainerGlyph;
class KVF_StandardDialogBox;

// The root of a standard dialog's client tree.
class KVF_DialogBoxManagerGlyph : public KVF_DialogActionGlyph {
public:
    KVF_DialogBoxManagerGlyph(KVF_Glyph *client, KVF_StandardDialogBox &dialog);

    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    void HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) override;
    void SelectControl(KVF_ControlGlyph *control) override;

    // Replaces an earlier action of the button; the flag (or no default yet) makes it the default.
    void RegisterButton(KVF_ButtonGlyph *button, const KV_Functor<void> &action, bool isDefault);
    bool IsRegisteredButton(const KVF_Glyph *glyph) const;
    void SetClientControlScroller(KVF_ScrollingContainerGlyph *scroller);
    KVF_ButtonGlyph *GetDefaultDefaultButton() const { return DefaultDefaultButton; }
    // The registered button on the focus path, else the default default button.
    KVF_ButtonGlyph *GetCurrentDefaultButton() const;

protected:
    bool IsDefaultButton(const KVF_ButtonGlyph *button) const override;
    bool IsCancelButton(const KVF_ButtonGlyph *button) const override;
    bool RecordsItsKeys() const override { return true; }

private:
    KVF_StandardDialogBox &Dialog;
    KVF_ButtonGlyph *DefaultDefaultButton = nullptr;
    KVF_ScrollingContainerGlyph *ClientControlScroller = nullptr;
    std::map<const KVF_Glyph *, KV_Functor<void>> RegisteredButtons;
};

// The frame around one dialog button: drawn only while its button is the current default.
class DialogBoxButtonFrameGlyph : public KVF_Glyph {
public:
    DialogBoxButtonFrameGlyph(KVF_Glyph *child, KVF_DialogBoxManagerGlyph &manager, KVF_ButtonGlyph *button);
    bool IsDrawable() const override { return true; }
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void DrawSelf(KVF_Canvas &canvas) override;
    void HandleFocusChange(KVF_FocusChangeMessage &message, bool secondTry) override;
    virtual KVF_Coordinate Cust_GetFrameThickness() const;
    KVF_ButtonGlyph *GetButton() const { return Button; }

private:
    KVF_DialogBoxManagerGlyph &Manager;
    KVF_ButtonGlyph *Button;
};

class KVF_StandardDialogBox : public KVF_DialogBox {
public:
    enum ButtonArrangementType : int32_t {
        ButtonsBelowCentred = 0,
        ButtonsBelowRight = 1,
        ButtonsAtRight = 2,
    };

    KVF_StandardDialogBox(ModalType modalType, const KV_String &title, ButtonArrangementType arrangement,
                          bool scrollClientArea);
    ~KVF_StandardDialogBox() override;

    virtual void RespondToOKButton();
    virtual void RespondToCancelButton();
    virtual void RespondToApplyButton();
    virtual void Init_AddClientControls(KVF_ColumnGlyph *organizer) = 0;
    virtual KVF_ColumnGlyph *Init_CreateClientControlOrganizer();
    virtual KVF_Glyph *Init_CreateClientMargin(KVF_Glyph *glyph) { return glyph; }
    virtual void LoadControls() {}
    virtual void SaveControls() {}
    virtual void ValidateControls();
    virtual void Apply() {}
    virtual void SaveData() {}
    virtual void RestoreData() {}
    virtual void RespondToControlChange(KVF_NotificationMessage &) {}
    virtual void HandleKey(KVF_DownKeyMessage &, bool) {}
    virtual void HandleKeyUp(KVF_UpKeyMessage &, bool) {}
    virtual void Init_AddButtons();
    virtual void Init_AddUtilityButtons() {}
    virtual KVF_DialogBoxManagerGlyph *Init_CreateDialogBoxManager(KVF_Glyph *outerOrganizer);
    virtual KVF_Glyph *Init_CreateButtonOrganizerMargin(KVF_Glyph *buttonContainer);
    virtual KVF_ScrollingContainerGlyph *Init_CreateClientControlScroller(KVF_Glyph *organizer);
    virtual KVF_ControlGlyph *Init_GetInitiallySelectedControl();
    virtual KV_Point<int32_t> Cust_GetInterbuttonDistance() const;
    virtual int32_t Cust_GetControlAreaBorder() const { return 0; }

    void Init_SetWindowBorderOptions(KVF_WindowBorderGlyphOptionsSet &options) override;
    KVF_Glyph *Init_CreateClientGlyphTree() override;
    void Init_InitializeData() override;
    void Init_SelectInitialControl() override;
    void HandleContainingWindowCloseCommand() override;

    void SetButtonArrangement(ButtonArrangementType arrangement) { ButtonArrangement = arrangement; }
    ButtonArrangementType GetButtonArrangement() const { return ButtonArrangement; }
    void SetAddMenomicsToStandardButtons(bool add) { AddMnemonicsToStandardButtons = add; }
    KVF_ButtonGlyph *AddOKButton(KVF_ButtonGlyph *button, bool isDefault, const KV_Functor<void> &action);
    KVF_ButtonGlyph *AddCancelButton(KVF_ButtonGlyph *button, bool isDefault, const KV_Functor<void> &action);
    KVF_ButtonGlyph *AddApplyButton(KVF_ButtonGlyph *button, bool isDefault, const KV_Functor<void> &action);
    KVF_ButtonGlyph *AddButton(KVF_ButtonGlyph *button, bool isDefault, const KV_Functor<void> &action);
    KVF_ButtonGlyph *AddButton(const KV_String &text, bool isDefault, const KV_Functor<void> &action);
    void AddButtonSpacer(double factor);
    // Shows the error and throws the user's cancel.
    [[noreturn]] void ReportValidationError(const KV_String &title, const KV_String &text, KVF_Glyph *invalid,
                                            KVF_Glyph *secondInvalid);
    KVF_ButtonGlyph *GetDefaultDefaultButton() const;
    KVF_ButtonGlyph *GetCurrentDefaultButton() const;
    KVF_ButtonGlyph *GetDefaultButton() const { return DefaultButton; }
    // The button AddCancelButton added, whose response Escape gives; null for none.
    KVF_ButtonGlyph *GetCancelButton() const { return CancelButton; }
    KVF_DialogBoxManagerGlyph *GetDialogBoxManager() const { return DialogBoxManager; }
    KVF_ColumnGlyph *GetClientControlOrganizer() const { return ClientControlOrganizer; }
    KVF_ScrollingContainerGlyph *GetClientControlScroller() const { return ClientControlScroller; }
    bool WasApplied() const { return Applied; }

protected:
    // Apply with its errors reported: the user's cancel is dropped, a reported error swallowed.
    void PerformApply();

private:
    void AppendToButtonContainer(KVF_Glyph *glyph);
    KVF_ButtonGlyph *AddStandardButton(KVF_ButtonGlyph *button, const char *withMnemonic, const char *plain,
                                       bool isDefault, const KV_Functor<void> &action,
                                       void (KVF_StandardDialogBox::*response)());

    ButtonArrangementType ButtonArrangement;
    KVF_AlignmentGlyph *ButtonContainer = nullptr;
    KVF_RowGlyph *UtilityButtonRow = nullptr;
    KVF_ButtonGlyph *DefaultButton = nullptr;
    KVF_ButtonGlyph *CancelButton = nullptr;
    KVF_DialogBoxManagerGlyph *DialogBoxManager = nullptr;
    KVF_ColumnGlyph *ClientControlOrganizer = nullptr;
    KVF_ScrollingContainerGlyph *ClientControlScroller = nullptr;
    bool ScrollClientArea;
    bool AddMnemonicsToStandardButtons = true;
    bool Applied = false;
};

// A modal standard dialog filled from outside with client glyphs, each under its label.
class KVF_SimpleDialogBox : public KVF_StandardDialogBox {
public:
    KVF_SimpleDialogBox(const KV_String &title, ButtonArrangementType arrangement, bool scrollClientArea);
    ~KVF_SimpleDialogBox() override;

    virtual void Init_AddClients() {}
    virtual int32_t Cust_GetInterclientVerticalMargin() const;

    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override;
    void Init_AddButtons() override;
    KVF_ControlGlyph *Init_GetInitiallySelectedControl() override;

    // The dialog owns the glyph from here on; an empty label adds it unlabelled.
    void AddToClientArea(KVF_Glyph *glyph, const KV_String &label);
    void SetDisplayCancelButton(bool display) { DisplayCancelButton = display; }
    void SetInitiallySelectedControl(KVF_ControlGlyph *control) { InitiallySelectedControl = control; }

private:
    KV_List<KVF_Glyph *> ClientGlyphs;
    KV_List<KV_String> ClientLabels;
    KVF_ControlGlyph *InitiallySelectedControl = nullptr;
    bool DisplayCancelButton = true;
};
