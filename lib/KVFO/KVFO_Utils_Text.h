#pragma once
// Text helpers of the document engine: multi-line plain text made into flow content, and a
// failed XML read turned into a readable error document that shows the error, where it lies
// and the whole source.

#include "KV_Exception.h"
#include "KV_String.h"

#include <cstdint>

// Every line feed becomes "<kvfo_linebreak/>"; carriage returns stay.
KV_String KVFO_ReplaceNewlinesWithLinebreaks(KV_String text);

// A complete document showing the error's name, the note (when not empty), the description, an
// excerpt around the error and the raw source. Line and column are 1-based; below 1 they are read
// from the description's "at line " and "and column ". The document always reads: texts go into
// CDATA sections with "]]>" split across two sections and characters XML forbids shown as "?".
KV_String KVFO_FormatXMLParsingErrorForDisplay(const KV_String &source, const KV_Exception &error,
                                               const KV_String &note, int32_t line, int32_t column);
