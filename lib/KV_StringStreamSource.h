#pragma once
// A source over the bytes of a string. It keeps its own shared copy of the string handle, so later
// changes to the caller's string do not reach it.

#include "KV_SeekableStreamSource.h"
#include "KV_String.h"

KV_SeekableStreamSource KV_CreateStringStreamSource(const KV_String &text);
