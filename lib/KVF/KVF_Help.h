#pragma once
// Help topics as the glyphs and dialogs keep them: one text of ";"-separated items, each a topic
// identifier optionally followed by "," and a decimal priority. KVF_Help_AppendTopic writes that
// form; KVF_Help_HandleHelpMessage reads it into the topics a help message gathers.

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
