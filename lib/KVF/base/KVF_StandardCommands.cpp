#include "KVF_StandardCommands.h"

KVF_StandardCommandMessage::~KVF_StandardCommandMessage() = default;
KVF_StandardCommandUpdateMessage::~KVF_StandardCommandUpdateMessage() = default;
KVF_StandardToggleCommandUpdateMessage::~KVF_StandardToggleCommandUpdateMessage() = default;
KVF_StandardNotificationMessage::~KVF_StandardNotificationMessage() = default;
