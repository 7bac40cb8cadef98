#pragma once
// dBase III table files (".dbf"), the attribute files beside shapefiles and the tables of imported
// cases: the test that a stream holds such a file, its field descriptors as a record schema, the
// whole file as a KVADT_Table, and the writing of a table with column widths and decimal counts
// chosen from its values. Files come from users and other programs, so every count, length and
// offset is checked against the stream before it is used; a damaged file raises a KV_Exception
// naming the file (when the caller gives its name) and the byte offset.

#include "KVADT_Table.h"
#include "KVDBF_Logical.h"

#include "KV_Array.h"
#include "KV_SeekableStreamSource.h"
#include "KV_StreamSink.h"
#include "KV_String.h"

#include <cstdint>
#include <vector>

// What the descriptor reader found in every descriptor, accepted or not.
struct KVDBF_Utils_FieldInfoStruct {
    int32_t NumDescriptors = 0;
    KV_AutosizeArray<bool> TypeAccepted;
    KV_AutosizeArray<char> TypeLetter;
    KV_AutosizeArray<uint8_t> Width;
    KV_AutosizeArray<uint8_t> DecimalCount;
};

// The cells whose text did not read as a number or a date and were stored as -9999, -9999.0 or
// day 0; lets a caller tell those markers from real values.
struct KVDBF_Utils_UnreadableCell {
    int32_t RecordIndex; // index in the table read (deleted records are not counted)
    int32_t FieldIndex;  // index in the table's schema
};
using KVDBF_Utils_UnreadableCells = std::vector<KVDBF_Utils_UnreadableCell>;

class KVDBF_Utils {
public:
    // True when the lengths and counts of the header fit the stream. Moves the stream's position.
    static bool IsDBFFile(KV_SeekableStreamSource source);
    // The schema of the fields of accepted types, in descriptor order.
    static KVADT_RecordSchema LoadRecordSchema(KV_SeekableStreamSource source,
                                               KVDBF_Utils_FieldInfoStruct *info,
                                               const KV_String &fileName = KV_String());
    static KVADT_Table ReadTable(KV_SeekableStreamSource source, const KV_String &fileName = KV_String(),
                                 KVDBF_Utils_UnreadableCells *unreadable = nullptr);
    // The code page of every text the writer puts in a table: the programs' own, Windows-1252. The
    // header's language-driver byte says so to other readers, and a shapefile's ".cpg" file holds
    // the code page's name.
    static constexpr uint8_t LanguageDriver_Windows1252 = 0x57;
    static const char *GetCodePageName() { return "1252"; }
    // Writes the whole file at the sink's position; the sink is neither flushed nor closed.
    static void WriteTable(KV_StreamSink sink, const KVADT_Table &table);

    static bool IsNumericDatatype(const KVADT_Datatype &datatype);
    static double GetNumericValue(const KVADT_Datatype &datatype, KVADT_StoreageLocation location);
    // Exactly width bytes: a longer text is cut, a shorter one padded with blanks.
    static void OutputText(KV_StreamSink sink, const KV_String &text, int32_t width,
                           KV_String::JustifyType justify);
};
