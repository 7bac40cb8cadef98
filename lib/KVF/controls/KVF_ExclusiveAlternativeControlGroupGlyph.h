#pragma once
// KVF_ExclusiveAlternativeControlGroupGlyph is a column of radio buttons, each optionally with a
// client glyph of settings that belong to that choice. Exactly one alternative is selected and
// only its client is enabled; a press on the greyed client of another alternative selects that
// alternative first, so the press then reaches the client enabled. An alternative added with the
// shared-client marker has no client of its own and, when selected, enables the next one's.

#include "KVF_ColumnGlyph.h"
#include "KV_Array.h"
#include "KV_String.h"

#include <cstdint>

class KVF_RadioButtonGlyph;

class KVF_ExclusiveAlternativeControlGroupGlyph : public KVF_ColumnGlyph {
public:
    enum ClientPlacementType : int32_t {
        ClientPlacement_Below = 0,
        ClientPlacement_Beside = 1,
    };

    struct ButtonInfoStruct {
        KVF_RadioButtonGlyph *Button = nullptr;
        // Null when the alternative has no client of its own.
        KVF_Glyph *Client = nullptr;
        // Added with the shared-client marker.
        bool Shares = false;
    };

    // Passed as a client: the alternative shares the client of the one that follows it. It exists
    // between the framework's definition stages and is never shown.
    static KVF_Glyph *ShareNextButtonsClient;

    KVF_ExclusiveAlternativeControlGroupGlyph();
    ~KVF_ExclusiveAlternativeControlGroupGlyph() override;

    void AddToBottom(const KV_String &label, KVF_Glyph *client, ClientPlacementType placement);
    // A client beside a button without a label.
    void AddToBottom(KVF_Glyph *client) { AddToBottom(KV_String(), client, ClientPlacement_Below); }

    void SetSelectedButton(int32_t index, bool notify);
    // Selects without notification.
    void SetValue(int32_t index);
    int32_t GetValue() const;
    int32_t GetNumButtons() const { return NumButtons; }
    KVF_RadioButtonGlyph *GetButton(int32_t index) const;

    void SetClientEnabledStates();
    // Selects the alternative whose client holds the point (client coordinates).
    void ClickOnDisabledClientTest(KVF_Point point);

    void InitializeSelf() override;
    void SetChildrenEnabled(bool enabled) override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseRightDown(KVF_RightDownMouseMessage &message, bool secondTry) override;
    void HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

private:
    void AddSpacingBefore(KVF_Glyph *client);

    int32_t SelectedButtonIndex = 0;
    int32_t NumButtons = 0;
    KV_AutosizeArray<ButtonInfoStruct> ButtonInfoTable;
};
