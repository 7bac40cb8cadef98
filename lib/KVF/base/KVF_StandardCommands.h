#pragma once
// The commands that many windows share (close, undo, clipboard, print, help ...), each a class
// so that a menu entry, a toolbar button and a shortcut send the same object and the responsible
// glyph recognises it by type; each has an update message asking whether it is available now.
// The container requests carry a window frame's title-bar presses up to the frame's owner.

#include "KVF_Message.h"

class KVF_StandardCommandMessage : public KVF_CommandMessage {
public:
    ~KVF_StandardCommandMessage() override;
};

// Handled with Enabled set: available; not handled: unavailable.
class KVF_StandardCommandUpdateMessage : public KVF_UpdateMessage {
public:
    ~KVF_StandardCommandUpdateMessage() override;
    void Reset() override {
        KVF_UpdateMessage::Reset();
        Enabled = false;
    }
    bool Enabled = false;
};

class KVF_StandardToggleCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {
public:
    ~KVF_StandardToggleCommandUpdateMessage() override;
    void Reset() override {
        KVF_StandardCommandUpdateMessage::Reset();
        ToggleState = false;
    }
    bool ToggleState = false;
};

class KVF_StandardNotificationMessage : public KVF_NotificationMessage {
public:
    ~KVF_StandardNotificationMessage() override;
};

class KVF_PrintCommandMessage : public KVF_StandardCommandMessage {
public:
    explicit KVF_PrintCommandMessage(bool displayPrintDialogBox)
        : DisplayPrintDialogBox(displayPrintDialogBox) {}
    bool GetDisplayPrintDialogBox() const { return DisplayPrintDialogBox; }

private:
    bool DisplayPrintDialogBox;
};

#define KVF_DECLARE_STANDARD_COMMAND(Name)                                                                   \
    class Name##CommandMessage : public KVF_StandardCommandMessage {};                                       \
    class Name##CommandUpdateMessage : public KVF_StandardCommandUpdateMessage {}

KVF_DECLARE_STANDARD_COMMAND(KVF_BeginWindowPositionDrag);
KVF_DECLARE_STANDARD_COMMAND(KVF_BeginWindowSizeDrag);
KVF_DECLARE_STANDARD_COMMAND(KVF_CloseWindow);
KVF_DECLARE_STANDARD_COMMAND(KVF_Close);
KVF_DECLARE_STANDARD_COMMAND(KVF_Exit);
KVF_DECLARE_STANDARD_COMMAND(KVF_PageSetup);
KVF_DECLARE_STANDARD_COMMAND(KVF_PrintPreview);
KVF_DECLARE_STANDARD_COMMAND(KVF_Undo);
KVF_DECLARE_STANDARD_COMMAND(KVF_Redo);
KVF_DECLARE_STANDARD_COMMAND(KVF_Cut);
KVF_DECLARE_STANDARD_COMMAND(KVF_Copy);
KVF_DECLARE_STANDARD_COMMAND(KVF_Paste);
KVF_DECLARE_STANDARD_COMMAND(KVF_SelectAll);
KVF_DECLARE_STANDARD_COMMAND(KVF_BrowseBack);
KVF_DECLARE_STANDARD_COMMAND(KVF_BrowseForward);
KVF_DECLARE_STANDARD_COMMAND(KVF_Help_RelevantTopics);
KVF_DECLARE_STANDARD_COMMAND(KVF_Help_WhatsThis);
KVF_DECLARE_STANDARD_COMMAND(KVF_Add);
KVF_DECLARE_STANDARD_COMMAND(KVF_Delete);
KVF_DECLARE_STANDARD_COMMAND(KVF_Inspect);
KVF_DECLARE_STANDARD_COMMAND(KVF_Properties);

#undef KVF_DECLARE_STANDARD_COMMAND

// The print command carries a field; its update message is a plain one.
class KVF_PrintCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};

class KVF_ContainerPositionDragRequestNotificationMessage : public KVF_StandardNotificationMessage {};
class KVF_ContainerSizeDragRequestNotificationMessage : public KVF_StandardNotificationMessage {};
class KVF_ContainerCloseRequestNotificationMessage : public KVF_StandardNotificationMessage {};
class KVF_ContainerToggleMinimizeRequestNotificationMessage : public KVF_StandardNotificationMessage {};
class KVF_ContainerToggleMaximizeRequestNotificationMessage : public KVF_StandardNotificationMessage {};
