/*
 * Serves the bytes of a string as a seekable source by handing the string's characters and length
 * to the memory block base class.
 */
#include "KV_StringStreamSource.h"

namespace {

class KV_StringStreamSourceReference : public KV_MemoryBlockStreamSourceReference {
public:
    explicit KV_StringStreamSourceReference(const KV_String &text)
        : KV_MemoryBlockStreamSourceReference({"lib/KV_StringStreamSource",
                                               "Position + NumBytes <= SourceString.GetLength()",
                                               "0 <= Position and Position <= SourceString.GetLength()"}),
          SourceString(text) {}

protected:
    const char *Data() const override { return SourceString.GetCharPtr(); }
    int32_t DataLength() const override { return SourceString.GetLength(); }

private:
    // Holding a handle keeps the body alive, so the pointer from Data outlasts the caller's own
    // string.
    KV_String SourceString;
};

} // namespace

KV_SeekableStreamSource KV_CreateStringStreamSource(const KV_String &text) {
    return KV_SeekableStreamSource(new KV_StringStreamSourceReference(text));
}
