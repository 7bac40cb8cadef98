#pragma once
// KVF_MessageLogDisplayGlyph is a read-only list of text lines that is also a byte output stream:
// whatever is written to it, through its stream sink or the text formatter it hands out, is cut
// into lines and each complete line becomes one list row. Code that reports into a text stream
// can so report into a window (the progress dialog's status log). A row shows its line with
// carriage returns removed and tabs and other control characters as hyphens; the list follows new
// lines while it shows its bottom row, and leaves a reader who scrolled up where they are.

#include "KVF_ListGlyph.h"
#include "KV_StreamSink.h"
#include "KV_String.h"
#include "KV_StringSubroutines.h"
#include "KV_TextStreamFormatter.h"

#include <cstdint>

class KVF_MessageLogDisplayGlyph : public KVF_ListGlyph, public KV_StreamSinkReference {
public:
    KVF_MessageLogDisplayGlyph();
    ~KVF_MessageLogDisplayGlyph() override;

    // Rows appear only when their line feed arrives.
    void AddText(const KV_String &text);
    // One row, the line given without its line feed.
    void AddLine(const KV_String &line);
    // Text written through the formatter arrives at Put. Valid as long as the glyph lives.
    KV_TextStreamFormatter GetLinkedTextStreamFormatter() const { return LinkedFormatter; }
    // The received text that awaits its line feed.
    const KV_String &GetTextToAdd() const { return TextToAdd; }

    void UpdateMyDesiredSize() override;
    void Put(const void *data, int32_t count) override;
    // Redraws at once; a partial line stays pending.
    void Flush() override;

private:
    void ParseLinesFromTextToAdd();

    KV_String TextToAdd;
    KV_StringCharTransformation CharTransformation;
    KV_TextStreamFormatter LinkedFormatter;
};
