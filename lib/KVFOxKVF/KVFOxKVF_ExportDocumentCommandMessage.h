#pragma once
// The command with which a menu asks the document window on the focus path to export its
// document to a file, and its update message asking whether such a window is there. The classes
// carry nothing: their type is the message.

#include "KVF_StandardCommands.h"

class KVFOxKVF_ExportDocumentCommandMessage : public KVF_StandardCommandMessage {
public:
    ~KVFOxKVF_ExportDocumentCommandMessage() override;
};

class KVFOxKVF_ExportDocumentCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {
public:
    ~KVFOxKVF_ExportDocumentCommandUpdateMessage() override;
};
