#pragma once
// The process-wide debug log KV_Log: a text formatter that any code may write free-form lines to.
// Its bytes go to an in-memory copy kept from the start of the process (which fatal-error reports
// receive whole) and, once debugging support opens it, to the log file.

#include "KV_StreamSink.h"
#include "KV_String.h"
#include "KV_TextStreamFormatter.h"

// The sink behind KV_Log: every byte put goes to the file sink (a null sink until the log file is
// opened) and is appended to the in-memory copy.
class KV_DebugStreamSinkReference : public KV_StreamSinkReference {
public:
    void Put(const void *data, int32_t count) override;
    void Flush() override;
    ~KV_DebugStreamSinkReference() override;

    KV_StreamSink FileSink;
    KV_String Contents;
};

extern KV_TextStreamFormatter KV_Log;

// Shares the in-memory copy of everything written to the log.
KV_String KV_GetDebugStreamContents();

// Called after every put when set.
extern void (*KV_DebugStreamContentsUpdateNotificationFun)();
