/*
 * Out-of-line defaulted destructors for the export command and its update message.
 */
#include "KVFOxKVF_ExportDocumentCommandMessage.h"

KVFOxKVF_ExportDocumentCommandMessage::~KVFOxKVF_ExportDocumentCommandMessage() = default;
KVFOxKVF_ExportDocumentCommandUpdateMessage::~KVFOxKVF_ExportDocumentCommandUpdateMessage() = default;
