#pragma once
// The tab-width parser: for a text, how many blanks each tab stands for so that the tab-separated
// cells of neighbouring lines line up in columns (each column as wide as its longest cell plus one
// blank), and the text with its tabs expanded that way. The source release runs every released file
// through it. Parsers can be registered per file extension; every extension without one gets the
// default parser, which applies the column rule.
//
// A tab-width string is exactly as long as the text it describes: the character at the index of each
// tab holds, as its code (0 to 255), the number of blanks that tab expands to; the other characters
// are 0 and carry no meaning. A parse covers only the changed range widened to the surrounding
// paragraphs, so a caller can keep a widths string beside a text and update it for each change.

#include "KV_String.h"

#include <cstdint>

class KVF_DevelopmentSupport_TabWidthParser {
public:
    virtual ~KVF_DevelopmentSupport_TabWidthParser() = default;

    // Text is the whole current text and [Begin, End) the part of it that changed; [TabWidthsBegin,
    // TabWidthsEnd) is the part of TabWidths that described the old content of that part. On return
    // TabWidths describes the whole current text.
    virtual void Parse(KV_String Text, int32_t Begin, int32_t End, KV_String &TabWidths,
                       int32_t TabWidthsBegin, int32_t TabWidthsEnd) const;

    // The text with every tab replaced by its number of blanks.
    KV_String ExpandTabs(const KV_String &Text) const;

    // Registers a parser (not owned) for an extension; "cpp", ".cpp" and ".Cpp" are one extension.
    static void RegisterParser(const KV_String &extension,
                               const KVF_DevelopmentSupport_TabWidthParser *parser);
    static const KVF_DevelopmentSupport_TabWidthParser &GetDefaultParser();
    // The parser registered for the extension, else the default parser.
    static const KVF_DevelopmentSupport_TabWidthParser &GetAssociatedParser(const KV_String &extension);
};
