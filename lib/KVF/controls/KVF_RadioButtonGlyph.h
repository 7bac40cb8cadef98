#pragma once
// A radio button group offers one choice out of a column of labelled radio buttons: it answers
// with the index of the selected button and announces a new selection with one change
// notification. KVF_RadioButtonGlyph is a check box that a click only turns on; turning the
// others off is the group's work, and the selection changes at the press, not at the release.

#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ControlGlyph.h"
#include "KV_String.h"

#include <cstdint>

class KVF_RadioButtonGlyph : public KVF_CheckBoxGlyph {
public:
    explicit KVF_RadioButtonGlyph(const KV_String &label);
    ~KVF_RadioButtonGlyph() override;

    StateType GetNextState() override { return State_Down; }
    KVR_Bitmap GetBitmap() override;
    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override;
};

class KVF_RadioButtonGroupGlyph : public KVF_ControlGlyph {
public:
    KVF_RadioButtonGroupGlyph();
    ~KVF_RadioButtonGroupGlyph() override;

    void AddToTop(const KV_String &label);
    void AddToBottom(const KV_String &label);
    KVF_ColumnGlyph *GetButtonOrganizer() const;

    // The button must be a direct child of the organizer; selecting the selected one does nothing.
    void SetSelectedButton(KVF_RadioButtonGlyph *button, bool notify);
    KVF_RadioButtonGlyph *GetSelectedButton() const { return SelectedButton; }
    // The index counts the organizer's children from 0.
    void SetValue(int32_t index, bool notify);
    // The selected button's index; -1 (after the assertion) without a selection.
    int32_t GetValue() const;

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

private:
    KVF_RadioButtonGlyph *SelectedButton = nullptr;
};

class KVF_RadioButtonChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    explicit KVF_RadioButtonChangeNotificationMessage(KVF_RadioButtonGroupGlyph *group)
        : KVF_ControlChangeNotificationMessage(group) {}
    ~KVF_RadioButtonChangeNotificationMessage() override;
    KVF_RadioButtonGroupGlyph *GetRadioButtonGroup() const {
        return static_cast<KVF_RadioButtonGroupGlyph *>(GetControl());
    }
};
