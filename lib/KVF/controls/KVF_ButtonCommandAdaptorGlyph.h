#pragma once
// KVF_ButtonCommandAdaptorGlyph lets a plain button act as a menu command: a click dispatches a
// standard command message, and an update message sent at every idle pass decides whether the
// button is enabled and, for toggle commands, whether it is down. Toolbars and the simple grid's
// row buttons share the menus' command handling through it.

#include "KVF_ButtonGlyph.h"
#include "KVF_NullContainerGlyph.h"
#include "KVF_StandardCommands.h"

#include <cstdint>
#include <memory>

class KVF_ButtonCommandAdaptorGlyph : public KVF_NullContainerGlyph {
public:
    enum MessageDispatchModeType : int32_t {
        // From the root of the tree with the messages' own routers (along the visible focus path).
        MessageDispatch_FromRoot = 0,
        // From the button, up the parent chain and back down.
        MessageDispatch_FromButton = 1,
    };

    // Takes both messages; a toggle update needs a two-state button, any other a one-state one.
    KVF_ButtonCommandAdaptorGlyph(KVF_ButtonGlyph *button, KVF_StandardCommandMessage *command,
                                  KVF_StandardCommandUpdateMessage *update, MessageDispatchModeType mode);
    ~KVF_ButtonCommandAdaptorGlyph() override;

    // Asks the command's handlers and shows the answer on the button.
    void Update();

    KVF_ButtonGlyph *GetClientButton() const { return ClientButton; }
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;

private:
    void DispatchFromMode(KVF_Message &message);

    KVF_ButtonGlyph *ClientButton;
    KVF_StandardCommandMessage *CommandMessage;
    // While the command is routed its handler may destroy this adaptor (a button in a grid row
    // that deletes its own row): the message then outlives the adaptor until the routing ends.
    bool CommandInFlight = false;
    std::shared_ptr<int> LifeToken = std::make_shared<int>(0);
    KVF_StandardCommandUpdateMessage *UpdateMessage;
    MessageDispatchModeType DispatchMode;
};
