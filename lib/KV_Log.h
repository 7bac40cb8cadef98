#pragma once
// The process-wide debug log KV_Log: a text formatter that any code may write free-form lines to.
// Code that only writes to the log needs no more than this header; where its bytes go, and the
// start-up and shut-down of debugging support, are in KV_DebugLog.h.

#include "KV_TextStreamFormatter.h"

extern KV_TextStreamFormatter KV_Log;
