/*
 * Presents a caller's memory block as a seekable stream source, through a private reference class
 * that tells its base only where the bytes start and how many there are.
 */
#include "KV_RawMemorySource.h"

namespace {

class KV_RawMemoryStreamSourceReference : public KV_MemoryBlockStreamSourceReference {
public:
    // A negative length is taken as 0, so DataLength never returns less than 0.
    KV_RawMemoryStreamSourceReference(const void *data, int32_t length)
        : KV_MemoryBlockStreamSourceReference({"lib/KV_RawMemorySource",
                                               "(Position + NumBytes) <= LengthOfMemoryBlock",
                                               "0 <= Position and Position <= LengthOfMemoryBlock"}),
          Block(static_cast<const char *>(data)), LengthOfMemoryBlock(length < 0 ? 0 : length) {}

protected:
    const char *Data() const override { return Block; }
    int32_t DataLength() const override { return LengthOfMemoryBlock; }

private:
    // Borrowed: the class has no destructor that would free it.
    const char *Block;
    int32_t LengthOfMemoryBlock;
};

} // namespace

KV_SeekableStreamSource KV_CreateRawMemoryStreamSource(const void *data, int32_t length) {
    return KV_SeekableStreamSource(new KV_RawMemoryStreamSourceReference(data, length));
}
