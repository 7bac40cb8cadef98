#pragma once
// Help topics as the glyphs and dialogs keep them: one text of ";"-separated items, each a topic
// identifier optionally followed by "," and a decimal priority. KVF_Help_AppendTopic writes that
// form; KVF_Help_HandleHelpMessage reads it into the topics a help message gathers. The service
// also answers whether help can be offered: the program's help file exists (looked for once per
// run) and no caller has disabled help.

#include "KV_String.h"

#include <cstdint>

class KVF_HelpMessage;

// One help topic; later topics have larger sequence numbers. Ordering is by priority, then by
// sequence number.
struct KVF_Help_TopicType {
    KVF_Help_TopicType();
    KVF_Help_TopicType(const KV_String &topic, int32_t priority);

    bool operator<(const KVF_Help_TopicType &other) const {
        return Priority != other.Priority ? Priority < other.Priority : SequenceNumber < other.SequenceNumber;
    }

    KV_String Topic;
    uint32_t SequenceNumber;
    int32_t Priority;
};

void KVF_Help_AppendTopic(KV_String &topics, const KV_String &topic, int32_t priority);
// Adds the topics of the text to the message on the first try; does nothing on the second.
void KVF_Help_HandleHelpMessage(const KV_String &topics, KVF_HelpMessage &message, bool secondTry);

// Whether the help file beside the program exists (asked once per run) and help is not disabled.
bool KVF_Help_HelpAvailable();
// The help file: the program's folder followed by the help file name of the application metrics.
KV_String KVF_Help_GetHelpFileName();
// Disabling nests: help is available again after as many pops as pushes.
void KVF_Help_DisableHelpPush();
void KVF_Help_DisableHelpPop();
