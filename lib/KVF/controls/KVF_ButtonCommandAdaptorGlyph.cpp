/*
 * Ties a button to the two messages this adaptor owns. A repeating action runs Update, which sends
 * the update message and copies the answer onto the button; the button's up notification makes
 * HandleNotification send the command message. Both go through DispatchFromMode, so the question
 * and the command take the same route. A command handler may destroy the adaptor, and
 * CommandInFlight and LifeToken decide who then frees the command message.
 */
#include "KVF_ButtonCommandAdaptorGlyph.h"

#include "KVF_ActionQueue.h"
#include "KVF_MessageRouter.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "lib/KVF/KVF_ButtonCommandAdaptorGlyph";
} // namespace

KVF_ButtonCommandAdaptorGlyph::KVF_ButtonCommandAdaptorGlyph(KVF_ButtonGlyph *button,
                                                             KVF_StandardCommandMessage *command,
                                                             KVF_StandardCommandUpdateMessage *update,
                                                             MessageDispatchModeType mode)
    : KVF_NullContainerGlyph(button), ClientButton(button), CommandMessage(command), UpdateMessage(update),
      DispatchMode(mode) {
    // A click on a two-state button advances the button's own state before the command goes out;
    // the next Update then replaces that state with the handler's answer.
    if (dynamic_cast<KVF_StandardToggleCommandUpdateMessage *>(update))
        KV_AssertText(button->GetToggleMode() == KVF_ButtonGlyph::ToggleMode_TwoState,
                      "aClientButton->GetToggleMode() == KVF_ButtonGlyph::ToggleMode_TwoState", SourceFile);
    else
        KV_AssertText(button->GetToggleMode() == KVF_ButtonGlyph::ToggleMode_OneState,
                      "aClientButton->GetToggleMode() == KVF_ButtonGlyph::ToggleMode_OneState", SourceFile);
    KVF_ActionQueue::QueueRepeatingAction(
        KVF_ActionQueueCallback(this, &KVF_ButtonCommandAdaptorGlyph::Update), this,
        KVF_ActionQueue::AddLocation_Back);
}

KVF_ButtonCommandAdaptorGlyph::~KVF_ButtonCommandAdaptorGlyph() {
    // The queue holds a callback to this object, so it must be emptied before the object goes, or
    // the next pass would call Update on freed memory.
    KVF_ActionQueue::RemoveAllActions(this);
    // During routing HandleNotification still holds the command in a local and deletes it once the
    // dispatch returns.
    if (!CommandInFlight)
        delete CommandMessage;
    delete UpdateMessage;
}

void KVF_ButtonCommandAdaptorGlyph::DispatchFromMode(KVF_Message &message) {
    switch (DispatchMode) {
    case MessageDispatch_FromRoot:
        GetRootGlyph()->Dispatch(message);
        break;
    case MessageDispatch_FromButton:
        ClientButton->Dispatch(message, &KVF_StandardMessageRouterInstance);
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        break;
    }
}

void KVF_ButtonCommandAdaptorGlyph::Update() {
    // The same message object is sent on every pass, so it is reset first; otherwise IsHandled
    // below could report an earlier round.
    UpdateMessage->Reset();
    DispatchFromMode(*UpdateMessage);
    // With no handler the button is disabled, and a toggle keeps the state it last showed.
    if (!UpdateMessage->IsHandled()) {
        if (ClientButton->IsEnabled())
            ClientButton->SetEnabled(false);
        return;
    }
    if (UpdateMessage->Enabled != ClientButton->IsEnabled())
        ClientButton->SetEnabled(UpdateMessage->Enabled);
    if (auto *toggle = dynamic_cast<KVF_StandardToggleCommandUpdateMessage *>(UpdateMessage)) {
        const auto state = toggle->ToggleState ? KVF_ButtonGlyph::State_Down : KVF_ButtonGlyph::State_Up;
        // SetState queues a visual update even for an unchanged state, hence the comparison.
        // Passing false matters: an up notification from here would be taken for a click and send
        // the command.
        if (state != ClientButton->GetState())
            ClientButton->SetState(state, false);
    }
}

void KVF_ButtonCommandAdaptorGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    if (auto *up = dynamic_cast<KVF_ButtonUpNotificationMessage *>(&message);
        up && up->GetButton() == ClientButton) {
        message.SetHandled();
        KVF_StandardCommandMessage *command = CommandMessage;
        // The watch and the local command pointer are taken before the dispatch because neither
        // may be read from the object afterwards. If the token has expired, the destructor has
        // left the command alone and it is deleted here without touching a member.
        const std::weak_ptr<int> life = LifeToken;
        command->Reset();
        CommandInFlight = true;
        DispatchFromMode(*command);
        if (life.expired()) {
            delete command;
            return;
        }
        CommandInFlight = false;
        return;
    }
    if (auto *down = dynamic_cast<KVF_ButtonDownNotificationMessage *>(&message);
        down && down->GetButton() == ClientButton) {
        message.SetHandled();
        return;
    }
    KVF_NullContainerGlyph::HandleNotification(message, secondTry);
}
