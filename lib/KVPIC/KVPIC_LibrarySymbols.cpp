/*
 * Reads symbol directories from compiled resources and finds the stored image nearest to a
 * requested size. The first query builds one directory shared by the whole program, reading each
 * registered resource in turn; later queries reuse it, and registration must come before. Records
 * keep offsets into the resource bytes rather than decoded data, so sizes, keywords and images are
 * read on demand through the bounds-checked ResourceBytes.
 */
#include "KVPIC_LibrarySymbols.h"

#include "KVIMGIO_ImageFile.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_ResourceStreamSource.h"
#include "KV_Set.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
const char *const SourceFile = "KVPIC_LibrarySymbols.cpp";
constexpr uint32_t ResourceMagic = 0x4e9839ba;
// Six 4-byte fields: the magic value, the symbol count and the offsets of the directory, names,
// tables and images.
constexpr int32_t HeaderSize = 24;

// A view of one resource's bytes; every read is checked against its end, so a damaged resource
// raises an exception instead of reading past it.
struct ResourceBytes {
    KV_String Name;
    const char *Begin = nullptr;
    int32_t Length = 0;

    // The sum is formed in 64 bits, so a large 32-bit offset or length from the resource cannot
    // wrap round the test. A count of 0 exactly at the end passes. The pointer returned leads into
    // the resource itself.
    const char *At(int64_t offset, int64_t count) const {
        if (offset < 0 || count < 0 || offset + count > Length)
            throw KV_Exception("Damaged library symbols resource",
                               KV_Format("The resource \"{$1}\" is damaged at offset {$2}.", Name, offset));
        return Begin + offset;
    }
    template <class T> T Read(int64_t offset) const {
        T value;
        // Copying bytes avoids an unaligned access: size entries are 6 bytes long, with a 4-byte
        // offset starting at byte 2.
        std::memcpy(&value, At(offset, sizeof value), sizeof value);
        return value;
    }
    // The NUL-terminated text at the offset.
    KV_String Text(int64_t offset) const {
        const char *start = At(offset, 0);
        const void *nul = std::memchr(start, 0, Length - offset);
        // Asking for one byte more than remains fails the check in At, so the line below is not
        // reached with a null pointer.
        if (!nul)
            At(offset, Length - offset + 1); // raises
        return KV_String(start, static_cast<int32_t>(static_cast<const char *>(nul) - start));
    }
};

// SizeTable is an offset from the start of the resource; ImageArea is the base to which the image
// offsets in the size table are added.
struct KVPIC_LibrarySymbolDirectoryRecordStruct {
    const ResourceBytes *Resource;
    KV_String Name;
    int64_t SizeTable;
    int64_t ImageArea;
};

struct LibrarySymbolDirectory {
    std::vector<const char *> ResourceNames{"KVPIC_LibrarySymbolsCompiledResources"};
    std::vector<ResourceBytes> Resources;
    std::vector<KVPIC_LibrarySymbolDirectoryRecordStruct> Records;
    // -1 means the directory has not been built; 0 or more closes registration.
    int32_t NumLibrarySymbols = -1;
};

LibrarySymbolDirectory &Directory() {
    static LibrarySymbolDirectory directory;
    return directory;
}

void ReadResource(LibrarySymbolDirectory &d, const ResourceBytes &r, KV_Set<KV_String> &upperCaseNames) {
    const uint32_t ResouceMagicValue = r.Read<uint32_t>(0);
    KV_AssertText(ResouceMagicValue == 0x4e9839ba, "ResouceMagicValue == 0x4e9839ba", SourceFile);
    if (ResouceMagicValue != ResourceMagic)
        return;
    const int32_t n = r.Read<int32_t>(4);
    const int32_t directoryOffset = r.Read<int32_t>(8);
    const int32_t namesOffset = r.Read<int32_t>(12);
    const int32_t tablesOffset = r.Read<int32_t>(16);
    const int32_t imagesOffset = r.Read<int32_t>(20);
    // Checks the whole directory before the first record is added, so a negative or oversized
    // count raises at once.
    r.At(directoryOffset, static_cast<int64_t>(n) * 8);
    for (int32_t i = 0; i < n; ++i) {
        // An entry is two 4-byte offsets, one relative to the names and one to the tables. With
        // the directory at 24, entry 2 starts at 40 and its table offset is at 44.
        const int64_t entry = directoryOffset + static_cast<int64_t>(i) * 8;
        const KV_String name = r.Text(static_cast<int64_t>(namesOffset) + r.Read<int32_t>(entry));
        KV_String upper = name;
        upper.ToUpper();
        // Names that differ only in case count as duplicates here, across all resources, though
        // lookup compares case. The record is added even so, and the first exact match wins.
        const bool MultipleSymbolsWithSameName = upperCaseNames.Contains(upper);
        KV_AssertText(not MultipleSymbolsWithSameName, "not MultipleSymbolsWithSameName", SourceFile);
        upperCaseNames.Add(upper);
        d.Records.push_back(
            {&r, name, static_cast<int64_t>(tablesOffset) + r.Read<int32_t>(entry + 4), imagesOffset});
        ++d.NumLibrarySymbols;
    }
}

void InsureLibrarySymbolDirectoryTableInitialized() {
    LibrarySymbolDirectory &d = Directory();
    if (d.NumLibrarySymbols != -1)
        return;
    // From here on the directory counts as built: further calls return at once and registrations
    // are ignored.
    d.NumLibrarySymbols = 0;
    d.Resources.reserve(d.ResourceNames.size()); // records point at these
    KV_Set<KV_String> upperCaseNames;
    for (const char *name : d.ResourceNames) {
        ResourceBytes r;
        r.Name = name;
        KV_GetPointerToResource(name, r.Begin, r.Length);
        if (r.Length < HeaderSize)
            r.At(0, HeaderSize); // raises
        d.Resources.push_back(r);
        ReadResource(d, d.Resources.back(), upperCaseNames);
    }
}
} // namespace

// Only the pointer is kept, so the name must remain valid until the directory is built. The limit
// of 4 includes the built-in resource, which leaves room for three more.
void KVPIC_RegisterLibrarySymbolsResource(const char *aResourceName) {
    LibrarySymbolDirectory &d = Directory();
    const int32_t NumLibrarySymbolsResourceNames = static_cast<int32_t>(d.ResourceNames.size());
    KV_AssertText(NumLibrarySymbolsResourceNames < MaxNumLibrarySymbolsResourceNames,
                  "NumLibrarySymbolsResourceNames < MaxNumLibrarySymbolsResourceNames", SourceFile);
    if (NumLibrarySymbolsResourceNames < MaxNumLibrarySymbolsResourceNames && d.NumLibrarySymbols == -1)
        d.ResourceNames.push_back(aResourceName);
}

void KVPIC_GetMetadataForAllLibrarySymbols(KV_Array<KVPIC_LibrarySymbolMetadataType> &aMetadata) {
    InsureLibrarySymbolDirectoryTableInitialized();
    const LibrarySymbolDirectory &d = Directory();
    aMetadata = KV_Array<KVPIC_LibrarySymbolMetadataType>(static_cast<int32_t>(d.Records.size()));
    for (size_t i = 0; i < d.Records.size(); ++i) {
        const KVPIC_LibrarySymbolDirectoryRecordStruct &record = d.Records[i];
        const ResourceBytes &r = *record.Resource;
        KVPIC_LibrarySymbolMetadataType &m = aMetadata[static_cast<int32_t>(i)];
        m.Name = record.Name;
        m.NumSizes = r.Read<int16_t>(record.SizeTable);
        m.Sizes = KV_Array<long>(m.NumSizes);
        for (int32_t k = 0; k < m.NumSizes; ++k)
            m.Sizes[k] = r.Read<int16_t>(record.SizeTable + 2 + 6 * k);
        // The keywords follow the 2-byte count and the 6-byte size entries: with three sizes they
        // start 20 bytes into the table.
        m.Keywords = r.Text(record.SizeTable + 2 + 6 * static_cast<int64_t>(m.NumSizes > 0 ? m.NumSizes : 0));
    }
}

bool KVPIC_GetLibrarySymbolAndSizeImageInfo(const KV_String &aName, long aRequestedSize,
                                            KVPIC_LibrarySymbolAndSizeImageInfoType &aInfo) {
    InsureLibrarySymbolDirectoryTableInitialized();
    for (const KVPIC_LibrarySymbolDirectoryRecordStruct &record : Directory().Records) {
        if (record.Name != aName)
            continue;
        const ResourceBytes &r = *record.Resource;
        const int16_t NumSizes = r.Read<int16_t>(record.SizeTable);
        KV_AssertText(NumSizes > 0, "NumSizes > 0", SourceFile);
        if (NumSizes <= 0)
            return false;
        long best = 9999999;
        int64_t imageRecord = 0;
        for (int32_t k = 0; k < NumSizes; ++k) {
            const int64_t entry = record.SizeTable + 2 + 6 * static_cast<int64_t>(k);
            const long distance = std::labs(r.Read<int16_t>(entry) - aRequestedSize);
            // Accepting equal distances lets a later entry replace an earlier one: for a request
            // of 24 with sizes 16 and 32, both are 8 away and 32 is taken.
            if (distance <= best) {
                best = distance;
                imageRecord = record.ImageArea + r.Read<int32_t>(entry + 2);
            }
        }
        aInfo.HotspotX = r.Read<int16_t>(imageRecord);
        aInfo.HotspotY = r.Read<int16_t>(imageRecord + 2);
        // An image record holds two 2-byte hotspot coordinates, a 4-byte length and then the image
        // bytes. At checks the length before they are copied, and passing it explicitly matters
        // because image data may contain zero bytes.
        const int32_t length = r.Read<int32_t>(imageRecord + 4);
        const char *bytes = r.At(imageRecord + 8, length);
        aInfo.Image = KVIMGIO_LoadFromBuffer(KV_String(bytes, length), KVIMGIO_LoadOption_Alpha,
                                             KVIMGIO_ImageFormatBestGuess_PNG);
        return true;
    }
    return false;
}
