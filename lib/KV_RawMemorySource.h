#pragma once
// A source over a block of memory that it does not own: the caller keeps the memory alive and
// unchanged while the source is used.

#include "KV_SeekableStreamSource.h"

KV_SeekableStreamSource KV_CreateRawMemoryStreamSource(const void *data, int32_t length);
