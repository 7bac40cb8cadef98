#include "KVF_Help.h"

#include "KVF_ApplicationMetrics.h"
#include "KVF_Message.h"
#include "KVLOW_Char.h"
#include "KV_Assert.h"
#include "KV_FileUtils.h"
#include "KV_ToString.h"

namespace {
const char *const SourceFile = "lib/KVF/KVF_Help";

uint32_t TopicCount = 0;
bool FirstPass = false;
bool HelpFileFound = false;
int32_t DisableHelpCount = 0;

bool IsFieldEnd(char c) {
    return c == ',' || c == ';';
}

} // namespace

KVF_Help_TopicType::KVF_Help_TopicType() : SequenceNumber(++TopicCount), Priority(0) {}

KVF_Help_TopicType::KVF_Help_TopicType(const KV_String &topic, int32_t priority)
    : Topic(topic), SequenceNumber(++TopicCount), Priority(priority) {}

void KVF_Help_AppendTopic(KV_String &topics, const KV_String &topic, int32_t priority) {
    if (!topics.IsEmpty())
        topics += ';';
    topics += topic;
    if (priority != 0) {
        topics += ',';
        topics += KV_ToString(static_cast<int>(priority));
    }
}

void KVF_Help_HandleHelpMessage(const KV_String &topics, KVF_HelpMessage &message, bool secondTry) {
    if (secondTry)
        return;
    const char *s = topics.GetCharPtr();
    const int32_t n = topics.GetLength();
    int32_t i = 0;
    while (i < n) {
        const int32_t idStart = i;
        while (i < n && !IsFieldEnd(s[i]))
            ++i;
        const KV_String identifier(s + idStart, i - idStart);
        int32_t priority = 0;
        while (i < n && s[i] == ',') {
            const int32_t fieldStart = ++i;
            while (i < n && !IsFieldEnd(s[i]))
                ++i;
            if (i > fieldStart && KVLOW_Char::HasClass(s[fieldStart], KVLOW_Char::CharClass_NumberChar))
                priority = KV_StringSubs::StringToInt32(s + fieldStart, i - fieldStart);
        }
        message.AddTopic(KVF_Help_TopicType(identifier, priority));
        if (i < n && s[i] == ';')
            ++i;
    }
}

KV_String KVF_Help_GetHelpFileName() {
    const KVF_ApplicationMetrics *metrics = KVF_GetApplicationMetrics();
    return metrics->GetHomeDirectory() + metrics->GetHelpFileName();
}

bool KVF_Help_HelpAvailable() {
    if (!FirstPass) {
        FirstPass = true;
        HelpFileFound = KV_FileUtils::FileExists(KV_FileName(KVF_Help_GetHelpFileName()));
    }
    return HelpFileFound && DisableHelpCount == 0;
}

void KVF_Help_DisableHelpPush() {
    ++DisableHelpCount;
}

void KVF_Help_DisableHelpPop() {
    KV_AssertText(DisableHelpCount > 0, "DisableHelpCount > 0", SourceFile);
    if (DisableHelpCount > 0)
        --DisableHelpCount;
}
