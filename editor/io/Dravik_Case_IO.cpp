#include "Dravik_Case_IO.h"

#include "Dravik_Case.h"
#include "Dravik_CaseFileLists.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkType.h"
#include "Dravik_EarlierFileKeys.h"
#include "Dravik_FolderWalk.h"
#include "Dravik_KeptFileParts.h"
#include "Dravik_KeysOnlySave.h"
#include "Dravik_RequiredChunks.h"

#include "KVLOW_Char.h"
#include "KVLOW_WINBASE.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KVZIP_ZLib.h"
#include "KV_Assert.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_DebugLog.h"
#include "KV_Exception.h"
#include "KV_FileStreamSource.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_MD4.h"
#include "KV_ProgressReportService.h"
#include "KV_Registry.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_RegistryNumbers.h"
#include "KV_RegistryReadBack.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStream.h"
#include "KV_StringStreamSource.h"
#include "KV_StringSubroutines.h"
#include "KV_ToString.h"

#include <w32_kernel.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {
const char *const SourceFile = "Dravik_Case_IO.cpp";

// The compression level of the binary form.
constexpr int32_t BinaryFormCompressionLevel = 6;

// A type's item in the case folder is keyed by its name (single instance) or plural name
// (multiple instances) with everything but ASCII letters, digits and the underscore removed.
constexpr uint32_t TypeKeyCharacters = KVLOW_Char::CharClass_UpperCaseLetter |
                                       KVLOW_Char::CharClass_LowerCaseLetter | KVLOW_Char::CharClass_Digit |
                                       KVLOW_Char::CharClass_Underscore;

// The keys every object of a sequence holds beside its own fields, made once.
const KV_String &NameKey() {
    static const KV_String key("Name");
    return key;
}
const KV_String &IdKey() {
    static const KV_String key("Id");
    return key;
}

KV_String TypeKey(const Dravik_ChunkType &type) {
    return KV_StringSubs::PassChars(type.IsMultipleInstance() ? type.GetPluralName() : type.GetName(),
                                    TypeKeyCharacters);
}

// Older files keep two kinds of chunk under the names those kinds had then; they are read only
// where the current key is missing.
struct LegacySequenceKey {
    const char *Current;
    const char *Legacy;
};
constexpr LegacySequenceKey LegacySequenceKeys[] = {
    {"AirspaceProfiles", "TrainingProfiles"},
    {"MilitaryOperationsAreas", "MilitaryOperatingAreas"},
};

KV_String SequenceKeyToRead(const KV_RegistryFolder &caseFolder, const KV_String &key) {
    for (const LegacySequenceKey &legacy : LegacySequenceKeys)
        if (key == legacy.Current && !caseFolder.DoesExist(key) && caseFolder.DoesExist(legacy.Legacy))
            return KV_String(legacy.Legacy);
    return key;
}

// ---------------------------------------------------------------------------------------------
// Saving

// The kept parts of an element of a sequence: a folder under the sequence's key in the kept parts,
// holding for each element that had parts its reader did not ask for the element's place when read,
// what its reader asked for, and those parts under their folders. The records stand where a kept
// part would: a sequence of such folders is no part of a file.
namespace ElementRecord {
constexpr char PlaceKey[] = "Place";
constexpr char KnownKey[] = "Known";
constexpr char UnknownKey[] = "Unknown";

bool AreRecords(const KV_RegistryItem &item) {
    if (item.GetKind() != KV_RegistryItemKind::Sequence)
        return false;
    const auto &sequence = static_cast<const KV_RegistryItemSequence &>(item);
    for (int32_t i = 0; i < sequence.GetNumItems(); ++i) {
        const KV_RegistryItem *record = sequence.PeekItem(i);
        if (!record || record->GetKind() != KV_RegistryItemKind::Folder)
            return false;
        const auto &folder = static_cast<const KV_RegistryFolder &>(*record);
        if (folder.GetNumItems() != 3 || !folder.GetFolderIfExists(KnownKey) ||
            !folder.GetFolderIfExists(UnknownKey) || !folder.DoesExist(PlaceKey))
            return false;
    }
    return sequence.GetNumItems() > 0;
}
} // namespace ElementRecord

// The folder's pairs in the order of their keys, found without marking them as asked for.
std::vector<const KV_RegistryFolder::KeyItemPair *> PairsInKeyOrder(const KV_RegistryFolder &folder) {
    std::vector<const KV_RegistryFolder::KeyItemPair *> pairs;
    Dravik_ForEachKeyItemPair(folder, [&](const KV_RegistryFolder::KeyItemPair &pair) {
        if (pair.Value.Get())
            pairs.push_back(&pair);
    });
    std::sort(pairs.begin(), pairs.end(),
              [](const auto *a, const auto *b) { return a->Key.CompareTo(b->Key) < 0; });
    return pairs;
}

// A copy of the kept item whose folders, at every depth, are given their keys in key order. The
// binary form lists a folder's keys in an order that follows the order they were added in, and a
// copy (Clone) may list them in another order than its original; added in one order each time, a
// kept part is written the same way however often the case is saved and read again.
KV_RegistryItem *OrderedCopy(const KV_RegistryItem &item) {
    if (item.GetKind() == KV_RegistryItemKind::Folder) {
        auto *copy = new KV_RegistryFolder;
        for (const auto *pair : PairsInKeyOrder(static_cast<const KV_RegistryFolder &>(item)))
            copy->AddNewItem(pair->Key, OrderedCopy(*pair->Value.Get()));
        return copy;
    }
    if (item.GetKind() == KV_RegistryItemKind::Sequence) {
        const auto &sequence = static_cast<const KV_RegistryItemSequence &>(item);
        auto *copy = new KV_RegistryItemSequence;
        for (int32_t i = 0; i < sequence.GetNumItems(); ++i)
            if (const KV_RegistryItem *element = sequence.PeekItem(i))
                copy->AddItem(OrderedCopy(*element));
        return copy;
    }
    return item.Clone();
}

void AddKeptItems(KV_RegistryFolder &folder, const KV_RegistryFolder &kept);

// Whether the folder holds every item of the known one, folders by their items, other items equal.
bool HoldsKnownItems(const KV_RegistryFolder &folder, const KV_RegistryFolder &known) {
    return known.FindKeyItemPairWhere([&](const KV_RegistryFolder::KeyItemPair &pair) {
        const KV_RegistryItem *item = pair.Value.Get();
        const KV_RegistryItem *held = folder.FindItem(pair.Key);
        if (!item || !held || held->GetKind() != item->GetKind())
            return true;
        if (item->GetKind() == KV_RegistryItemKind::Folder)
            return !HoldsKnownItems(static_cast<const KV_RegistryFolder &>(*held),
                                    static_cast<const KV_RegistryFolder &>(*item));
        KV_Hasher a, b;
        item->Hash(a);
        held->Hash(b);
        return !(a.GetHash() == b.GetHash());
    }) == nullptr;
}

// The parts kept of elements of a sequence go back into the elements of the sequence saved now:
// each into the element still holding what was read of it (at its place first, else the first
// other such element), else into the element at its place, which the user changed; the parts of
// an element that is gone go with it.
void AddKeptElementParts(KV_RegistryItemSequence &sequence, const KV_RegistryItemSequence &records) {
    const int32_t count = sequence.GetNumItems();
    std::vector<bool> taken(size_t(count), false);
    const auto element = [&](int32_t index) -> KV_RegistryFolder * {
        if (index < 0 || index >= count || taken[size_t(index)])
            return nullptr;
        KV_RegistryItem *item = sequence.GetItem(index);
        return item && item->GetKind() == KV_RegistryItemKind::Folder ? static_cast<KV_RegistryFolder *>(item)
                                                                      : nullptr;
    };
    for (int32_t r = 0; r < records.GetNumItems(); ++r) {
        const auto *record = static_cast<const KV_RegistryFolder *>(records.PeekItem(r));
        const int32_t place = KV_GetInt32(record, ElementRecord::PlaceKey, 0) - 1;
        const KV_RegistryFolder *known = record->GetFolderIfExists(ElementRecord::KnownKey);
        const KV_RegistryFolder *unknown = record->GetFolderIfExists(ElementRecord::UnknownKey);
        int32_t target = -1;
        const auto holds = [&](int32_t index) {
            const KV_RegistryFolder *e = element(index);
            return e && HoldsKnownItems(*e, *known);
        };
        if (holds(place))
            target = place;
        for (int32_t i = 0; target < 0 && i < count; ++i)
            if (holds(i))
                target = i;
        if (target < 0 && element(place))
            target = place;
        if (target < 0)
            continue;
        KV_RegistryFolder *into = element(target);
        taken[size_t(target)] = true;
        AddKeptItems(*into, *unknown);
    }
}

// The kept items go back where they were read, beside what the object saved now; an item the
// object writes itself under the same key is the object's, but for the records of the parts of
// its elements.
void AddKeptItems(KV_RegistryFolder &folder, const KV_RegistryFolder &kept) {
    for (const auto *pair : PairsInKeyOrder(kept)) {
        const KV_RegistryItem *item = pair->Value.Get();
        if (ElementRecord::AreRecords(*item)) {
            if (auto *sequence = dynamic_cast<KV_RegistryItemSequence *>(folder.FindItem(pair->Key)))
                AddKeptElementParts(*sequence, static_cast<const KV_RegistryItemSequence &>(*item));
            continue;
        }
        if (KV_RegistryFolder *existing = folder.GetFolderIfExists(pair->Key)) {
            if (item->GetKind() == KV_RegistryItemKind::Folder)
                AddKeptItems(*existing, static_cast<const KV_RegistryFolder &>(*item));
            continue;
        }
        if (folder.DoesExist(pair->Key))
            continue;
        folder.AddNewItem(pair->Key, OrderedCopy(*item));
    }
}

void AddKeptObjectItems(const Dravik_KeptFileParts *kept, const KV_UID &id, KV_RegistryFolder &chunkFolder) {
    if (!kept)
        return;
    const auto found = kept->ObjectItems.find(id);
    if (found != kept->ObjectItems.end())
        AddKeptItems(chunkFolder, *found->second);
}

// What the case file holds of a chunk: an object of a list with its name and identifier.
void WriteChunkFolder(const Dravik_Chunk &chunk, KV_RegistryFolder &chunkFolder) {
    if (chunk.GetChunkType()->IsMultipleInstance()) {
        KV_SetString(&chunkFolder, NameKey(), chunk.GetInstanceName());
        Dravik_SetStoredUID(&chunkFolder, IdKey(), chunk.GetInstanceId());
    }
    chunk.SaveToFolder(&chunkFolder);
}

void BuildCaseFolder(Dravik_Case &aCase, KV_RegistryFolder &caseFolder, KV_ProgressReportService_Task &task) {
    const Dravik_KeptFileParts *kept = aCase.GetKeptFileParts().get();
    for (auto types = Dravik_ChunkType::GetRegisteredTypes(); types.IsValid(); types.Increment()) {
        const Dravik_ChunkType &type = *types.Value();
        task.Update();
        if (!type.IsMultipleInstance()) {
            const Dravik_Chunk *chunk = aCase.GetChunkByInstanceId(type.GetId());
            KV_Assert(chunk, SourceFile);
            if (chunk) {
                KV_RegistryFolder *chunkFolder = caseFolder.GetFolder(TypeKey(type));
                WriteChunkFolder(*chunk, *chunkFolder);
                AddKeptObjectItems(kept, chunk->GetInstanceId(), *chunkFolder);
            }
            continue;
        }
        // A list kept as stored goes back as it was read, the objects added since after it; its copy
        // keeps the elements in the form they were kept in.
        const KV_RegistryItemSequence *stored = kept ? kept->FindKeptList(TypeKey(type)) : nullptr;
        auto *sequence =
            stored ? static_cast<KV_RegistryItemSequence *>(stored->Clone()) : new KV_RegistryItemSequence;
        caseFolder.AddNewItem(TypeKey(type), sequence);
        for (auto it = aCase.GetChunksByTypeId(type.GetId()); it.IsValid(); it.Increment()) {
            task.Update();
            const Dravik_Chunk *chunk = it.Value().Chunk;
            KV_RegistryFolder *chunkFolder = new KV_RegistryFolder;
            sequence->AddItem(chunkFolder);
            WriteChunkFolder(*chunk, *chunkFolder);
            AddKeptObjectItems(kept, chunk->GetInstanceId(), *chunkFolder);
        }
    }
    if (kept)
        AddKeptItems(caseFolder, kept->CaseItems);
}

KV_String BinaryCaseFile(const KV_RegistryFolder &caseFolder) {
    KV_String stream;
    {
        KV_BinaryStreamFormatter formatter(KV_CreateStringStreamSink(stream));
        KV_SaveRegistryFolderToBinaryStream(formatter, caseFolder);
    }
    ZLib_DeflateOptions options;
    options.CompressionLevel = BinaryFormCompressionLevel;
    KV_String file = Dravik_GetBinaryFileFormatHeaderText();
    file += ZLib_Deflate(stream, options);
    return file;
}

// ---------------------------------------------------------------------------------------------
// Reading the file

bool Dravik_StreamContainsCaseInBinaryFormat(KV_SeekableStreamSource &source) {
    try {
        const int32_t length = Dravik_BinaryFileFormatMarkerText.GetLength();
        if (source.GetLength() < length)
            return false;
        const int64_t position = source.GetPosition();
        std::vector<char> bytes(size_t(length) + 1, '\0');
        source.Get(bytes.data(), length);
        source.SetPosition(position, KV_SeekableStreamSource::PositionReferencePoint_Start);
        return KV_String(bytes.data(), length) == Dravik_BinaryFileFormatMarkerText;
    } catch (...) {
        return false;
    }
}

int32_t ReadVersionDigit(KV_SeekableStreamSource &source) {
    char digit = 0;
    source.Get(&digit, 1);
    return KV_StringSubs::StringToInt32(KV_String(&digit, 1), 10);
}

// A case file whose compressed data is damaged; its text is complete as it stands.
class DamagedCaseFile : public KV_Exception {
public:
    using KV_Exception::KV_Exception;
};

// The compressed data of the binary form, inflated. Damaged data is told in the user's terms: the
// file, what is wrong with it and the byte of the file where it was found; zlib's own words go to
// the log.
KV_String InflatedCaseData(KV_SeekableStreamSource &source, const KV_FileName &fileName) {
    try {
        return ZLib_Inflate(source);
    } catch (const ZLib_DamagedDataException &e) {
        KV_Log << "The compressed data of the Dravik case \"" << fileName.GetAbsolutePathName()
               << "\" cannot be inflated at byte " << KV_ToString(e.GetOffset()) << ": " << e.GetDescription()
               << nl;
        const char *what =
            e.GetFault() == ZLib_DamagedDataException::Fault::EndsEarly ? "ends early" : "is corrupt";
        throw DamagedCaseFile(
            "Damaged Case File",
            KV_Format("The case file \"{$1}\" is damaged: its compressed data {$2} at byte "
                      "{$3}.  Dravik cannot read it; open an earlier copy of the case if you "
                      "have one.",
                      fileName.GetAbsolutePathName(), what, KV_ToString(e.GetOffset())));
    }
}

// The header has the fixed length of this system's own; the bytes after the minor digit are not
// looked at, so a header ending in a carriage return leaves the line feed where the compressed
// data must begin.
void ReadBinaryForm(KV_SeekableStreamSource &source, KV_RegistryFolder &caseFolder,
                    const KV_FileName &fileName) {
    try {
        const int64_t start = source.GetPosition();
        source.Advance(Dravik_BinaryFileFormatMarkerText.GetLength());
        const int32_t major = ReadVersionDigit(source);
        source.Advance(1);
        const int32_t minor = ReadVersionDigit(source);
        source.SetPosition(start + Dravik_GetBinaryFileFormatHeaderText().GetLength(),
                           KV_SeekableStreamSource::PositionReferencePoint_Start);
        if (major > Dravik_CaseFileFormatMajorVersion ||
            (major == Dravik_CaseFileFormatMajorVersion && minor > Dravik_CaseFileFormatMinorVersion))
            throw KV_Exception("Unreadable file",
                               KV_String("The file \"") + fileName.GetPathName() +
                                   "\" was created by a newer version of Dravik.  "
                                   "The version of Dravik you have cannot read this file.  "
                                   "Please obtain the latest version of Dravik.");
        const KV_String stream = InflatedCaseData(source, fileName);
        KV_BinaryStreamParser parser(KV_CreateStringStreamSource(stream));
        KV_LoadRegistryFolderFromBinaryStream(parser, caseFolder);
    } catch (const DamagedCaseFile &) {
        throw;
    } catch (KV_Exception &e) {
        e.AppendToDescription(KV_String("This error occurred while reading the Dravik case \"") +
                              fileName.GetAbsolutePathName() + "\".");
        throw;
    }
}

// A value of the XML form that does not read as its kind is kept as its text and listed, so that
// the object holding it names it as a damaged field, as the binary form's damaged values are.
Dravik_CaseFileFormatType ReadCaseFolder(const KV_FileName &fileName, KV_RegistryFolder &caseFolder,
                                         std::vector<KVXREG_KeptValue> &keptAsText) {
    KV_SeekableStreamSource source = KV_CreateFileStreamSource(fileName.GetPathName(), 0);
    const KV_RegistrySequencePacking longLists(Dravik_GetMostElementsReadAsObjects());
    if (Dravik_StreamContainsCaseInBinaryFormat(source)) {
        ReadBinaryForm(source, caseFolder, fileName);
        return Dravik_CaseFileFormat_Binary;
    }
    if (KVXREG_StreamContainsRegistryDocument(source, Dravik_CaseDocumentTypeUID)) {
        try {
            KVXREG_LoadFolderFromStreamInXMLFormat(source, caseFolder, Dravik_CaseDocumentTypeName,
                                                   Dravik_CaseDocumentTypeUID, keptAsText);
        } catch (KV_Exception &e) {
            // The XML reader knows only its stream; the user needs the file.
            e.AppendToDescription(KV_String("This error occurred while reading the Dravik case file \"") +
                                  fileName.GetPathName() + "\".");
            throw;
        }
        return Dravik_CaseFileFormat_XML;
    }
    throw KV_Exception("Wrong file type", KV_String("The file \"") + fileName.GetPathName() +
                                              "\" does not appear to be a " + Dravik_CaseDocumentTypeName +
                                              " file.");
}

// ---------------------------------------------------------------------------------------------
// Filling the case

[[noreturn]] void ThrowDuplicateId(const KV_FileName &fileName, const Dravik_ChunkType &type,
                                   const KV_RegistryFolder &chunkFolder, const KV_UID &id) {
    throw KV_Exception("Error reading Dravik case",
                       KV_Format("The file \"{$1}\" cannot be loaded: its {$2} \"{$3}\" has the identifier "
                                 "{$4}, which another object of the case has already.",
                                 fileName.GetPathName(), type.GetLowerCaseName(),
                                 KV_GetString(&chunkFolder, NameKey(), KV_String()),
                                 id.GetTextRepresentation()));
}

// Where a refused value lies, for the user: the object (by its name when the type has several)
// and the file.
KV_String WhereInTheFile(const Dravik_ChunkType &type, const KV_String &instanceName,
                         const KV_FileName &fileName) {
    return type.IsMultipleInstance()
               ? KV_Format(
                     "This error occurred while reading the {$1} \"{$2}\" of the Dravik case file \"{$3}\".",
                     type.GetLowerCaseName(), instanceName, fileName.GetPathName())
               : KV_Format("This error occurred while reading the {$1} of the Dravik case file \"{$2}\".",
                           type.GetLowerCaseName(), fileName.GetPathName());
}

// Every number of a case file is read in as a double item of the folder tree, whichever form the
// file has and whichever chunk reads it later: a stored infinity or NaN is refused here, before the
// object's chunk reads its folder. The field is named by its path below the object
// ("Location_End1/X"). The folders are walked only where the file's reader met such a number.
void CheckNumbersAreFinite(const KV_RegistryItem &item) {
    if (const std::optional<KV_NonFiniteRegistryNumber> found = KV_FindNonFiniteNumber(item))
        Dravik_ThrowDamagedField(found->Path, KV_ToString(found->Value, KV_String()),
                                 "the value must be a finite number");
}

KV_RegistryItem *NewElementRecord(int32_t index, KV_RegistryFolder *known,
                                  std::unique_ptr<KV_RegistryFolder> unknown) {
    auto *record = new KV_RegistryFolder;
    KV_SetInt32(record, ElementRecord::PlaceKey, index + 1);
    record->AddNewItem(ElementRecord::KnownKey, known);
    record->AddNewItem(ElementRecord::UnknownKey, unknown.release());
    return record;
}

// An object's folder as the file holds it, set beside the folder its writer writes for the object
// as it was read, in one walk over the two. A key the writer writes that the file lacks has taken
// its default: it is named with the default, unless files of earlier versions lack it
// (Dravik_EarlierFileKeys). A part of the
// file the writer does not write is kept under the same folders: a part no reader asked for is
// unknown to this version, and one its reader knows but that the object as read does not hold (a
// library symbol's keys beside a geometric symbol's) is unused; either is written back unchanged
// on every save. Those of an element of a sequence are kept in a record of the element
// (ElementRecord), which the save uses to find the element again after an edit of the list; a part
// that lies inside an element that is not a folder, or inside an element of a sequence that lies
// inside such a part, is only named. The phrase names the part by its path below the object
// ("Location/X", "Points/3/Z"), which is put together only for a part found, as is the phrase
// naming the object. For a type whose every stored value is read as it stands, the walk also sets
// each value written beside the stored one: a value written otherwise was taken as another, and
// the file is damaged.
struct UnknownPartsOfObject {
    UnknownPartsOfObject(const Dravik_Chunk *chunk, Dravik_KeptFileParts &parts)
        : Chunk(chunk), Parts(parts) {}
    // The object read, or null for the case folder's own items.
    const Dravik_Chunk *Chunk;
    Dravik_KeptFileParts &Parts;
    // A key the file lacks (its path below the object), with the default it took, and whether it
    // changes a run's results.
    struct DefaultedKey {
        KV_String Path;
        KV_String Default;
        bool ChangesResults = true;
    };
    std::vector<DefaultedKey> Defaulted;
    // How many of the object's absent keys the notice may still name, of those that change a run's
    // results and of all: the defaults of the others are not put into words, which for an object of
    // many absent keys is most of the time and memory of its read. A setting that changes the
    // results (IsSettingKey) is always named.
    size_t NamedDefaultsLeft = SIZE_MAX;
    size_t NamedChangingResultsLeft = SIZE_MAX;
    size_t ChangingResults = 0;

    // Whether the key at the path, with those found before it, may still be named.
    bool MayName(bool changesResults, const KV_String &path) const {
        if (changesResults && IsSettingKey(path))
            return true;
        return changesResults ? ChangingResults < NamedChangingResultsLeft
                              : Defaulted.size() < NamedDefaultsLeft;
    }
    // Whether the key at the path below the object is one of the case's settings: a key of an object
    // the case holds one of (or of the case itself), outside any list, of which a case has a bounded
    // number.
    bool IsSettingKey(const KV_String &path) const {
        if (Chunk && Chunk->GetChunkType()->IsMultipleInstance())
            return false;
        // A step of digits alone is a place in a list ("MonthlyHumidities/12").
        const char *text = path.GetCharPtr();
        int32_t digits = 0;
        for (int32_t i = 0; i <= path.GetLength(); ++i) {
            if (i == path.GetLength() || text[i] == '/') {
                if (digits > 0)
                    return false;
                digits = 0;
            } else {
                digits = text[i] >= '0' && text[i] <= '9' && digits >= 0 ? digits + 1 : -1;
            }
        }
        return true;
    }
    void NoteDefaulted(KV_String path, KV_String text, bool changesResults) {
        Defaulted.push_back({std::move(path), std::move(text), changesResults});
        if (changesResults)
            ++ChangingResults;
    }

    // The object written in full, values and all, where the walk's own copy holds its keys alone;
    // made for the first key found missing.
    const KV_RegistryFolder &FullyWritten() {
        if (!Full) {
            Full = std::make_unique<KV_RegistryFolder>();
            WriteChunkFolder(*Chunk, *Full);
        }
        return *Full;
    }

    KV_String ObjectPhrase() const {
        if (!Chunk)
            return "the case";
        const Dravik_ChunkType &type = *Chunk->GetChunkType();
        return type.IsMultipleInstance()
                   ? KV_Format("the {$1} \"{$2}\"", type.GetLowerCaseName(), Chunk->GetInstanceName())
                   : KV_Format("the {$1}", type.GetLowerCaseName());
    }

private:
    std::unique_ptr<KV_RegistryFolder> Full;
};

// A default as the user is told it: a value as a refusal shows it, a folder by its values, a list
// by its length.
KV_String DefaultText(const KV_RegistryItem &item) {
    if (item.GetKind() == KV_RegistryItemKind::Folder) {
        KV_String text;
        Dravik_ForEachKeyItemPair(
            static_cast<const KV_RegistryFolder &>(item), [&](const KV_RegistryFolder::KeyItemPair &pair) {
                if (pair.Value.Get())
                    text += (text.IsEmpty() ? "" : ", ") + pair.Key + " " + DefaultText(*pair.Value.Get());
            });
        return "(" + text + ")";
    }
    if (item.GetKind() == KV_RegistryItemKind::Sequence) {
        const int32_t count = static_cast<const KV_RegistryItemSequence &>(item).GetNumItems();
        return count == 0 ? KV_String("an empty list") : KV_Format("a list of {$1} elements", count);
    }
    return KV_RegistryValueText(item);
}

// The default of a key of the object as the user is told it, from the item the object written in
// full holds there (null where it writes none): a power setting as the power the run uses (a power
// folder's writer leaves out what the run fills from the noise data); a number its page shows as a
// quantity in the case's units, with their name, as the page shows it.
KV_String DefaultText(const Dravik_Chunk *chunk, const KV_String &path, const KV_RegistryItem *item) {
    if (chunk) {
        if (std::optional<KV_String> power = chunk->GetPowerTheRunUses(path))
            return *power;
        if (std::optional<KV_String> choice = chunk->GetChoiceAsShown(path))
            return *choice;
    }
    if (!item)
        return "its default";
    if (const auto *number = dynamic_cast<const KV_RegDouble *>(item); number && chunk)
        if (std::optional<KV_String> shown = Dravik_FieldNumberAsShown(*chunk, path, number->Value))
            return *shown;
    // A point of a quantity (a grid's spacing) shows each of its numbers so.
    if (item->GetKind() == KV_RegistryItemKind::Folder && chunk) {
        KV_String text;
        bool shown = true;
        Dravik_ForEachKeyItemPair(
            static_cast<const KV_RegistryFolder &>(*item), [&](const KV_RegistryFolder::KeyItemPair &pair) {
                const auto *number = dynamic_cast<const KV_RegDouble *>(pair.Value.Get());
                const std::optional<KV_String> value =
                    number ? Dravik_FieldNumberAsShown(*chunk, path, number->Value) : std::nullopt;
                if (!value)
                    shown = false;
                else
                    text += (text.IsEmpty() ? "" : ", ") + pair.Key + " " + *value;
            });
        if (shown && !text.IsEmpty())
            return "(" + text + ")";
    }
    return DefaultText(*item);
}

// The folder receiving the parts kept of a folder of the object, made when the first part is kept:
// most folders keep none.
class KeptFolder {
public:
    void Keep(const KV_String &key, KV_RegistryItem *item) {
        if (!Folder)
            Folder = std::make_unique<KV_RegistryFolder>();
        Folder->AssumeOwnership(key, item);
    }
    bool IsEmpty() const { return !Folder || Folder->GetNumItems() == 0; }
    std::unique_ptr<KV_RegistryFolder> Release() { return std::move(Folder); }

private:
    std::unique_ptr<KV_RegistryFolder> Folder;
};

// The steps from the object down to the item the walk stands at: a key, or a place in a list.
struct WalkStep {
    const KV_String *Key = nullptr;
    int32_t Place = 0;
};

class ObjectFolderWalk {
public:
    ObjectFolderWalk(const Dravik_ChunkType &type, UnknownPartsOfObject &object)
        : Type(type), Object(object), ComparesValues(type.ReadsEveryStoredValueAsItStands()) {
        // Room for the steps of an object's deepest keys ("Segments/3/Power/OPC") from the start,
        // so that a walk made for each object read grows its path once at most.
        Steps.reserve(MostStepsWithoutGrowing);
    }

    // stored and written are the object's folders; kept receives the parts to keep (null when
    // they can only be named).
    void Walk(const KV_RegistryFolder &stored, const KV_RegistryFolder &written, KeptFolder *kept) {
        if (Steps.empty())
            ObjectFolder = &stored;
        if (ComparesValues)
            CheckFolderReadAsStored(stored, written);
        int32_t found = 0;
        Dravik_ForEachKeyItemPair(written, [&](const KV_RegistryFolder::KeyItemPair &pair) {
            const KV_RegistryItem *mine = pair.Value.Get();
            if (!mine)
                return;
            const KV_RegistryItem *held = stored.FindItem(pair.Key);
            Steps.push_back({&pair.Key, 0});
            if (!held)
                NoteMissing(stored);
            else {
                ++found;
                // Where values are compared, a value beside a folder or a list (or the reverse) is
                // no value to compare: its kind is checked alike.
                CheckKind(*held, *mine);
                WalkItem(*held, *mine, pair.Key, kept);
            }
            Steps.pop_back();
        });
        if (found == stored.GetNumItems())
            return;
        const bool olderForm = Dravik_IsReadInAnOlderForm(Type.GetName(), stored);
        Dravik_ForEachKeyItemPair(stored, [&](const KV_RegistryFolder::KeyItemPair &pair) {
            const KV_RegistryItem *item = pair.Value.Get();
            if (!item || written.FindItem(pair.Key) || (olderForm && item->WasConsulted()) ||
                IsRememberedLinkName(pair.Key, *item, written))
                return;
            Steps.push_back({&pair.Key, 0});
            // An older file's key that was read where today's is missing: today's key is written
            // from it.
            if (item->WasConsulted() && Dravik_IsKeyReadInPlaceOfTodays(Type.GetName(), Path(true))) {
                Steps.pop_back();
                return;
            }
            Note(*item);
            if (kept)
                kept->Keep(pair.Key, item->Clone());
            else
                Object.Parts.AllKept = false;
            Steps.pop_back();
        });
    }

private:
    const Dravik_ChunkType &Type;
    UnknownPartsOfObject &Object;
    const bool ComparesValues;
    static constexpr size_t MostStepsWithoutGrowing = 8;
    std::vector<WalkStep> Steps;
    // The object's own folder as the file holds it.
    const KV_RegistryFolder *ObjectFolder = nullptr;

    // The name stored beside a link whose object the case does not hold (taken out of the file):
    // the link keeps it as the name it remembers, written under "Previous" and the key, and the case
    // check names the link it breaks. No unknown part.
    static bool IsRememberedLinkName(const KV_String &key, const KV_RegistryItem &item,
                                     const KV_RegistryFolder &written) {
        if (!item.WasConsulted() || !key.EndsWith(KV_String("Name")))
            return false;
        const KV_RegistryItem *remembered = written.FindItem(KV_String("Previous") + key);
        if (!remembered)
            return false;
        KV_Hasher stored, kept;
        item.Hash(stored);
        remembered->Hash(kept);
        return stored.GetHash() == kept.GetHash();
    }

    // An identifier stored beside the name of what it stands for (a filtering key, a link) is
    // found again by that name where it finds nothing, and the name is written from what it found:
    // either is rightly written otherwise.
    static bool IsFoundByName(const KV_RegistryFolder &stored, const KV_String &key) {
        const KV_String nameSuffix("Name");
        const int32_t stem = key.GetLength() - nameSuffix.GetLength();
        return stored.DoesExist(key + nameSuffix) ||
               (stem > 0 && key.EndsWith(nameSuffix) && stored.DoesExist(key.Left(stem)));
    }

    // The refusal of a value written otherwise than stored, or nothing. The item's path is made
    // for a refusal only: the walk passes every stored item.
    std::optional<Dravik_DamagedFieldException> Misread(const KV_RegistryItem &held,
                                                        const KV_RegistryItem &mine) const {
        if (!KV_FindMisreadRegistryValue(held, mine))
            return std::nullopt;
        return Dravik_FindMisreadField(Path(false), held, mine);
    }

    void CheckReadAsStored(const KV_RegistryItem &held, const KV_RegistryItem &mine) const {
        if (const std::optional<Dravik_DamagedFieldException> misread = Misread(held, mine))
            throw *misread;
    }

    // A stored item its reader cannot read for its kind took the field's default: refused, as a
    // value written otherwise is where every value is set beside the stored one.
    void CheckKind(const KV_RegistryItem &held, const KV_RegistryItem &mine) const {
        // The field's path is put together for a refusal only.
        if (!KV_IsStoredOfAnotherKind(held, mine))
            return;
        if (const std::optional<Dravik_DamagedFieldException> other =
                Dravik_FindFieldOfAnotherKind(Path(false), held, mine))
            throw *other;
    }

    // The first value of the folder written otherwise than stored is refused.
    void CheckFolderReadAsStored(const KV_RegistryFolder &stored, const KV_RegistryFolder &written) {
        std::optional<Dravik_DamagedFieldException> misread;
        Dravik_ForEachKeyItemPair(written, [&](const KV_RegistryFolder::KeyItemPair &pair) {
            const KV_RegistryItem *mine = pair.Value.Get();
            if (!mine || misread)
                return;
            Steps.push_back({&pair.Key, 0});
            if (const KV_RegistryItem *held = stored.FindItem(pair.Key))
                if (!IsFoundByName(stored, pair.Key))
                    misread = Misread(*held, *mine);
            Steps.pop_back();
        });
        if (misread)
            throw *misread;
    }

    void WalkItem(const KV_RegistryItem &held, const KV_RegistryItem &mine, const KV_String &key,
                  KeptFolder *kept) {
        if (held.GetKind() != mine.GetKind())
            return;
        if (held.GetKind() == KV_RegistryItemKind::Folder) {
            const auto &heldFolder = static_cast<const KV_RegistryFolder &>(held);
            const auto &myFolder = static_cast<const KV_RegistryFolder &>(mine);
            if (!kept) {
                Walk(heldFolder, myFolder, nullptr);
                return;
            }
            KeptFolder keptSub;
            Walk(heldFolder, myFolder, &keptSub);
            if (!keptSub.IsEmpty())
                kept->Keep(key, keptSub.Release().release());
            return;
        }
        if (held.GetKind() == KV_RegistryItemKind::Sequence)
            WalkSequence(static_cast<const KV_RegistryItemSequence &>(held),
                         static_cast<const KV_RegistryItemSequence &>(mine), key, kept);
    }

    void WalkSequence(const KV_RegistryItemSequence &held, const KV_RegistryItemSequence &mine,
                      const KV_String &key, KeptFolder *kept) {
        // Made for the first element that keeps a part.
        std::unique_ptr<KV_RegistryItemSequence> records;
        for (int32_t i = 0; i < std::max(held.GetNumItems(), mine.GetNumItems()); ++i) {
            const KV_RegistryItem *element = held.PeekItem(i);
            const KV_RegistryItem *myElement = mine.PeekItem(i);
            Steps.push_back({nullptr, i + 1});
            if (!element && i >= held.GetNumItems())
                NoteMissing(KV_RegistryFolder());
            else if (element && !myElement) {
                // An element the object does not hold: named, and the case read-only.
                Note(*element);
                Object.Parts.AllKept = false;
            } else if (element && element->GetKind() == KV_RegistryItemKind::Folder &&
                       myElement->GetKind() == KV_RegistryItemKind::Folder) {
                const auto &elementFolder = static_cast<const KV_RegistryFolder &>(*element);
                const auto &myFolder = static_cast<const KV_RegistryFolder &>(*myElement);
                if (!kept)
                    Walk(elementFolder, myFolder, nullptr);
                else {
                    KeptFolder unknown;
                    Walk(elementFolder, myFolder, &unknown);
                    if (!unknown.IsEmpty()) {
                        if (!records)
                            records = std::make_unique<KV_RegistryItemSequence>();
                        records->AddItem(
                            NewElementRecord(i, KnownCopy(elementFolder, myFolder), unknown.Release()));
                    }
                }
            } else if (element) {
                if (ComparesValues)
                    CheckReadAsStored(*element, *myElement);
                CheckKind(*element, *myElement);
                WalkItem(*element, *myElement, KV_String(), nullptr);
            }
            Steps.pop_back();
        }
        if (records)
            kept->Keep(key, records.release());
    }

    KV_String Path(bool pattern) const {
        KV_String path;
        for (const WalkStep &step : Steps) {
            if (!path.IsEmpty())
                path += "/";
            path += step.Key ? *step.Key : pattern ? KV_String("*") : KV_ToString(step.Place);
        }
        return path;
    }

    // A key the file lacks has taken the default its reader gives, which the object written in
    // full holds at the same place.
    void NoteMissing(const KV_RegistryFolder &stored) const {
        const KV_String pattern = Path(true);
        if (Dravik_EarlierFilesLackKey(Type.GetName(), pattern, stored) ||
            Dravik_IsTodaysKeyReadFromAnOlderKey(Type.GetName(), pattern, stored, *ObjectFolder))
            return;
        const bool changesResults =
            !Object.Chunk || Dravik_KeyChangesResults(*Object.Chunk, *Steps.front().Key);
        if (!Object.MayName(changesResults, Path(false))) {
            Object.NoteDefaulted(Path(false), KV_String(), changesResults);
            return;
        }
        const KV_RegistryItem *item = &Object.FullyWritten();
        for (const WalkStep &step : Steps) {
            if (!item)
                break;
            if (step.Key)
                item = item->GetKind() == KV_RegistryItemKind::Folder
                           ? static_cast<const KV_RegistryFolder *>(item)->FindItem(*step.Key)
                           : nullptr;
            else
                item = item->GetKind() == KV_RegistryItemKind::Sequence
                           ? static_cast<const KV_RegistryItemSequence *>(item)->PeekItem(step.Place - 1)
                           : nullptr;
        }
        const KV_String path = Path(false);
        Object.NoteDefaulted(path, DefaultText(Object.Chunk, path, item), changesResults);
    }

    void Note(const KV_RegistryItem &item) const {
        if (!item.WasConsulted())
            Object.Parts.AnyUnknown = true;
        Object.Parts.Describe([&] {
            return KV_Format(item.WasConsulted() ? "the {$1} \"{$2}\" of {$3}, which it does not use"
                                                 : "the {$1} \"{$2}\" of {$3}",
                             KV_RegistryItemKindWord(item.GetKind()), Path(false), Object.ObjectPhrase());
        });
    }

    // The values of the element that the object writes as they were stored, under their folders, to
    // find the element again by: the parts it does not write, and the sequences, are left out.
    static KV_RegistryFolder *KnownCopy(const KV_RegistryFolder &folder, const KV_RegistryFolder &written) {
        auto *copy = new KV_RegistryFolder;
        Dravik_ForEachKeyItemPair(folder, [&](const KV_RegistryFolder::KeyItemPair &pair) {
            const KV_RegistryItem *item = pair.Value.Get();
            const KV_RegistryItem *mine = written.FindItem(pair.Key);
            if (!item || !mine || item->GetKind() == KV_RegistryItemKind::Sequence)
                return;
            if (item->GetKind() == KV_RegistryItemKind::Folder) {
                if (mine->GetKind() == KV_RegistryItemKind::Folder)
                    copy->AddNewItem(pair.Key, KnownCopy(static_cast<const KV_RegistryFolder &>(*item),
                                                         static_cast<const KV_RegistryFolder &>(*mine)));
                return;
            }
            copy->AddNewItem(pair.Key, item->Clone());
        });
        return copy;
    }
};

void NoteUnknownPart(UnknownPartsOfObject &object, const KV_String &path, const KV_RegistryItem &item) {
    object.Parts.AnyUnknown = true;
    object.Parts.Describe([&] {
        return KV_Format("the {$1} \"{$2}\" of {$3}", KV_RegistryItemKindWord(item.GetKind()), path,
                         object.ObjectPhrase());
    });
}

// The steps of a path below an object ("Points/3/X").
std::vector<KV_String> PathSteps(const KV_String &path) {
    std::vector<KV_String> steps;
    for (KV_String rest = path;;) {
        const int32_t slash = rest.FindIndexOfFirstOccurrence('/');
        if (slash < 0) {
            steps.push_back(rest);
            return steps;
        }
        steps.push_back(rest.Left(slash));
        rest = rest.Right(rest.GetLength() - slash - 1);
    }
}

// The item at the path below the folder, or null.
const KV_RegistryItem *ItemAt(const KV_RegistryFolder &folder, const KV_String &path) {
    const KV_RegistryItem *item = &folder;
    for (const KV_String &step : PathSteps(path)) {
        if (item->GetKind() == KV_RegistryItemKind::Folder)
            item = static_cast<const KV_RegistryFolder *>(item)->FindItem(step);
        else if (item->GetKind() == KV_RegistryItemKind::Sequence)
            item = static_cast<const KV_RegistryItemSequence *>(item)->PeekItem(
                KV_StringSubs::StringToInt32(step, 10) - 1);
        else
            item = nullptr;
        if (!item)
            return nullptr;
    }
    return item;
}

// The file being filled into the case, whether its reader met an infinite or NaN number or a long
// list inside an object, what is
// done with a value that cannot be read, and what the user is told of the read.
struct CaseFileRead {
    const KV_FileName &Name;
    bool HeldNonFiniteNumbers;
    // Whether a list inside an object may hold more elements than the least most of any.
    bool HeldLongListsInObjects;
    // The values of the XML form kept as their texts, which did not read as their kinds.
    const std::vector<KVXREG_KeptValue> &KeptAsText;
    Dravik_UnreadableValues Unreadable;
    Dravik_CaseFileReadReport &Report;
};

// A value of the object that could not be read, and the part of its folder taken out so that the
// field takes its default.
struct RepairedValue {
    Dravik_DamagedFieldException Refusal;
    KV_String Removed;
};

// Called once the chunk has read its folder: the chunk is written as the case file writes it, keys
// only, and the two folders are set side by side. The keys found missing are reported with their
// defaults, those taken out for a repair as the values repaired.
void CheckAndKeepPartsOfObject(const Dravik_Chunk &chunk, const KV_RegistryFolder &chunkFolder,
                               const CaseFileRead &file, Dravik_KeptFileParts &parts,
                               const std::vector<RepairedValue> &repaired) {
    const Dravik_ChunkType &type = *chunk.GetChunkType();
    KV_RegistryFolder written;
    {
        // Values set beside the stored ones are written in full.
        std::optional<Dravik_KeysOnlySave> keysOnly;
        if (!type.ReadsEveryStoredValueAsItStands())
            keysOnly.emplace();
        WriteChunkFolder(chunk, written);
    }
    UnknownPartsOfObject object{&chunk, parts};
    // The values repaired are told with their defaults however full the notice is.
    if (repaired.empty()) {
        const KV_DefaultedKeysNotice &notice = file.Report.DefaultedKeys;
        object.NamedDefaultsLeft =
            notice.NamesNoMore(false) ? 0 : KV_DefaultedKeysNotice::MostNamed - notice.GetNamed().size();
        object.NamedChangingResultsLeft = notice.GetNumChangingResultsLeft();
    }
    KeptFolder kept;
    try {
        ObjectFolderWalk(type, object).Walk(chunkFolder, written, &kept);
    } catch (KV_Exception &e) {
        e.AppendToDescription(WhereInTheFile(type, chunk.GetInstanceName(), file.Name));
        throw;
    }
    if (!kept.IsEmpty())
        parts.ObjectItems[chunk.GetInstanceId()] = kept.Release();
    // A part taken out that the walk did not find missing (one its writer writes only when it is
    // not the default) took its default all the same.
    std::vector<UnknownPartsOfObject::DefaultedKey> defaulted = object.Defaulted;
    for (const RepairedValue &repair : repaired)
        if (std::none_of(defaulted.begin(), defaulted.end(),
                         [&repair](const auto &d) { return d.Path == repair.Removed; })) {
            const KV_RegistryItem *item = ItemAt(object.FullyWritten(), repair.Removed);
            defaulted.push_back({repair.Removed, DefaultText(&chunk, repair.Removed, item),
                                 Dravik_KeyChangesResults(chunk, repair.Removed)});
        }
    if (defaulted.empty())
        return;
    // The object is named only in a notice: most objects have none.
    const KV_String phrase = object.ObjectPhrase();
    const KV_String keysOfObject = KV_Format("keys of {$1}", phrase);
    int64_t named = 0;
    // The keys only counted, by whether they change a run's results.
    int64_t unnamed[2] = {0, 0};
    for (const auto &entry : defaulted) {
        const KV_String &path = entry.Path, &defaultText = entry.Default;
        const auto repair = std::find_if(repaired.begin(), repaired.end(),
                                         [&path](const RepairedValue &r) { return r.Removed == path; });
        if (repair == repaired.end()) {
            const bool setting = object.IsSettingKey(path);
            if (file.Report.DefaultedKeys.NamesNoMore(entry.ChangesResults, setting)) {
                ++unnamed[entry.ChangesResults];
                continue;
            }
            ++named;
            file.Report.DefaultedKeys.Offer(
                entry.ChangesResults, keysOfObject,
                [&] {
                    return KV_Format("the key \"{$1}\" of {$2}, which takes the default {$3}", path, phrase,
                                     defaultText);
                },
                setting);
            continue;
        }
        const Dravik_DamagedFieldException &refusal = repair->Refusal;
        const KV_String where = type.IsMultipleInstance() ? KV_Format("fields of \"{$1}\"", TypeKey(type))
                                                          : KV_Format("fields of {$1}", phrase);
        file.Report.NameRepairedValue(where, [&] {
            return refusal.Key == path
                       ? KV_Format("the field \"{$1}\" of {$2}, which holds the value {$3} ({$4}), takes the "
                                   "default {$5}",
                                   refusal.Key, phrase, refusal.Value, refusal.Expected, defaultText)
                       : KV_Format("the field \"{$1}\" of {$2}, which holds the value {$3} ({$4}): \"{$5}\" "
                                   "takes the default {$6}",
                                   refusal.Key, phrase, refusal.Value, refusal.Expected, path, defaultText);
        });
    }
    // An element of a list none of whose keys is named is counted with its list, with those that
    // change the results where any of its keys does; keys of an object named in part are counted
    // with the object.
    if (named == 0 && type.IsMultipleInstance()) {
        if (unnamed[0] + unnamed[1] > 0)
            file.Report.DefaultedKeys.Count(KV_Format("elements of \"{$1}\"", TypeKey(type)), 1,
                                            unnamed[1] > 0);
        return;
    }
    for (const bool changesResults : {true, false})
        if (unnamed[changesResults] > 0)
            file.Report.DefaultedKeys.Count(keysOfObject, unnamed[changesResults], changesResults);
}

// The case folder's own items that no chunk type reads (the types' items were looked up).
void KeepUnknownPartsOfCase(const KV_RegistryFolder &caseFolder, Dravik_KeptFileParts &parts) {
    UnknownPartsOfObject object{nullptr, parts};
    Dravik_ForEachKeyItemPair(caseFolder, [&](const KV_RegistryFolder::KeyItemPair &pair) {
        const KV_RegistryItem *item = pair.Value.Get();
        if (item && !item->WasConsulted()) {
            NoteUnknownPart(object, pair.Key, *item);
            parts.CaseItems.AssumeOwnership(pair.Key, item->Clone());
        }
    });
}

// What a value of the element's kind must be, as the refusal says it.
KV_String ExpectedOfElement(const KV_String &element) {
    if (element == "float")
        return "the value must be a number";
    if (element == "int" || element == "int64")
        return "the value must be a whole number";
    if (element == "uint" || element == "uint64")
        return "the value must be a hexadecimal number";
    if (element == "bool")
        return "the value must be \"true\" or \"false\"";
    return "the value must read as a value of the kind \"" + element + "\"";
}

// The path below the folder of the item ("Segments/3/Distance"), or nothing where the folder does
// not hold it.
std::optional<KV_String> PathOfItem(const KV_RegistryItem &below, const KV_RegistryItem *item) {
    const auto joined = [](const KV_String &step, const std::optional<KV_String> &rest) {
        return rest->IsEmpty() ? step : step + "/" + *rest;
    };
    if (&below == item)
        return KV_String();
    if (below.GetKind() == KV_RegistryItemKind::Folder) {
        std::optional<KV_String> found;
        static_cast<const KV_RegistryFolder &>(below).FindKeyItemPairWhere(
            [&](const KV_RegistryFolder::KeyItemPair &pair) {
                if (const KV_RegistryItem *sub = pair.Value.Get())
                    if (const std::optional<KV_String> rest = PathOfItem(*sub, item))
                        found = joined(pair.Key, rest);
                return found.has_value();
            });
        return found;
    }
    if (below.GetKind() == KV_RegistryItemKind::Sequence) {
        const auto &sequence = static_cast<const KV_RegistryItemSequence &>(below);
        for (int32_t i = 0; i < sequence.GetNumItems(); ++i)
            if (const KV_RegistryItem *element = sequence.PeekItem(i))
                if (const std::optional<KV_String> rest = PathOfItem(*element, item))
                    return joined(KV_ToString(i + 1), rest);
    }
    return std::nullopt;
}

// The first value of the object's folder that the XML form kept as its text is a damaged field.
void CheckValuesReadAsTheirKinds(const KV_RegistryFolder &chunkFolder,
                                 const std::vector<KVXREG_KeptValue> &keptAsText) {
    for (const KVXREG_KeptValue &kept : keptAsText) {
        const std::optional<KV_String> path = PathOfItem(chunkFolder, kept.Item);
        if (!path || path->IsEmpty())
            continue;
        const auto *text = dynamic_cast<const KV_RegString *>(kept.Item);
        Dravik_ThrowDamagedField(*path, "\"" + (text ? text->Value : KV_String()) + "\"",
                                 ExpectedOfElement(kept.Element));
    }
}

// Every list inside the object's folder, at every depth, holds at most the elements its declaration
// allows, checked before the object reads any of them: "Points" or "CaseModifier/Actions/*/Points"
// as the pattern, the place of the longest list found as the damaged field.
void CheckListLengths(const KV_String &objectType, const KV_RegistryItem &item,
                      std::vector<WalkStep> &steps) {
    const auto path = [&steps](bool pattern) {
        KV_String text;
        for (const WalkStep &step : steps)
            text += (text.IsEmpty() ? "" : "/") + (step.Key  ? *step.Key
                                                   : pattern ? KV_String("*")
                                                             : KV_ToString(step.Place));
        return text;
    };
    if (item.GetKind() == KV_RegistryItemKind::Folder) {
        Dravik_ForEachKeyItemPair(static_cast<const KV_RegistryFolder &>(item),
                                  [&](const KV_RegistryFolder::KeyItemPair &pair) {
                                      if (!pair.Value.Get())
                                          return;
                                      steps.push_back({&pair.Key, 0});
                                      CheckListLengths(objectType, *pair.Value.Get(), steps);
                                      steps.pop_back();
                                  });
        return;
    }
    if (item.GetKind() != KV_RegistryItemKind::Sequence)
        return;
    const auto &sequence = static_cast<const KV_RegistryItemSequence &>(item);
    const int32_t most = sequence.GetNumItems() > Dravik_GetLeastMostOfAnyList()
                             ? Dravik_GetMostElementsOfList(objectType, path(true))
                             : Dravik_GetLeastMostOfAnyList();
    if (sequence.GetNumItems() > most)
        Dravik_ThrowDamagedField(
            path(false), KV_Format("a list of {$1} elements", Dravik_CountText(sequence.GetNumItems())),
            KV_Format("the list holds at most {$1} elements", Dravik_CountText(most)));
    for (int32_t i = 0; i < sequence.GetNumItems(); ++i)
        if (const KV_RegistryItem *element = sequence.PeekItem(i)) {
            steps.push_back({nullptr, i + 1});
            CheckListLengths(objectType, *element, steps);
            steps.pop_back();
        }
}

// An object's identifier that does not read would be replaced by a new one and the links to the
// object lost, and none of its numbers is infinite or NaN; the identifier read is answered, so
// that it is read once. The object's folder is walked for its lists' lengths only where the file
// holds a long list inside some object. The object's name is read only for the message.
std::optional<KV_UID> CheckObjectFolder(const Dravik_ChunkType &type, const KV_RegistryFolder &chunkFolder,
                                        const CaseFileRead &file) {
    try {
        std::optional<KV_UID> read;
        if (const auto *id = dynamic_cast<const KV_RegString *>(chunkFolder.FindItem(IdKey()))) {
            const KV_UID none;
            read = KV_UID::ParseTextRepresentation(id->Value, &none);
            if (read->IsNull())
                Dravik_ThrowDamagedField(IdKey(), "\"" + id->Value + "\"", "an identifier is a UID");
        }
        if (file.HeldNonFiniteNumbers)
            CheckNumbersAreFinite(chunkFolder);
        if (!file.KeptAsText.empty())
            CheckValuesReadAsTheirKinds(chunkFolder, file.KeptAsText);
        if (file.HeldLongListsInObjects) {
            std::vector<WalkStep> steps;
            CheckListLengths(type.GetName(), chunkFolder, steps);
        }
        return read;
    } catch (KV_Exception &e) {
        const KV_String instanceName =
            type.IsMultipleInstance() ? KV_GetString(&chunkFolder, NameKey(), KV_String()) : KV_String();
        e.AppendToDescription(WhereInTheFile(type, instanceName, file.Name));
        throw;
    }
}

// What a framework reader's refusal says the value must be ("... which it cannot take: the value
// must be a whole number from 0 to 5."), or a phrase of its own where the refusal says no such thing.
KV_String ExpectedOfRefusal(const KV_String &refusal) {
    const KV_String head(", which it cannot take: ");
    const int32_t at = refusal.Index(head.GetCharPtr(), 0);
    if (at < 0)
        return "a value its reader can take";
    KV_String expected = refusal.Right(refusal.GetLength() - at - head.GetLength());
    const int32_t end = expected.FindIndexOfFirstOccurrence('\n');
    if (end >= 0)
        expected = expected.Left(end);
    while (expected.GetLength() > 0 && (expected.GetCharPtr()[expected.GetLength() - 1] == '.' ||
                                        expected.GetCharPtr()[expected.GetLength() - 1] == ' '))
        expected = expected.Left(expected.GetLength() - 1);
    return expected;
}

// A chunk's own reading refuses a value its field cannot take; the user needs the object and the
// file as well. A framework reader below the chunk's (a font's) refuses with a plain exception,
// having noted the item it cannot take: that item is a damaged field too, named by its path in the
// object, so that it is offered with its default as the chunk's own fields are.
void LoadChunk(Dravik_Chunk &chunk, const KV_RegistryFolder *chunkFolder, const KV_FileName &fileName) {
    try {
        const KV_UnreadableRegistryValueWatch unreadable;
        try {
            chunk.LoadFromFolder(chunkFolder);
        } catch (const Dravik_DamagedFieldException &) {
            throw;
        } catch (const KV_Exception &e) {
            const std::optional<KV_UnreadableRegistryValue> &noted = unreadable.GetLastNoted();
            const std::optional<KV_String> place =
                noted ? KV_FindRegistryFolderPath(*chunkFolder, noted->Folder) : std::nullopt;
            if (!place)
                throw;
            const KV_RegistryItem *item = noted->Folder->FindItem(noted->Key);
            Dravik_ThrowDamagedField(place->IsEmpty() ? noted->Key : *place + "/" + noted->Key,
                                     item ? KV_RegistryValueText(*item) : KV_String(),
                                     ExpectedOfRefusal(e.GetDescription()));
        }
    } catch (KV_Exception &e) {
        e.AppendToDescription(WhereInTheFile(*chunk.GetChunkType(), chunk.GetInstanceName(), fileName));
        throw;
    }
}

// The name stored in a chunk's folder, read in place, or null where the folder holds none.
const KV_String *StoredName(const KV_RegistryFolder &chunkFolder) {
    const auto *name = dynamic_cast<const KV_RegString *>(chunkFolder.FindItem(NameKey()));
    return name ? &name->Value : nullptr;
}

// The type's sequence in the file, or null where the file holds none.
KV_RegistryItemSequence *StoredSequence(KV_RegistryFolder &caseFolder, const Dravik_ChunkType &type) {
    KV_RegistryItem *item = caseFolder.FindItem(SequenceKeyToRead(caseFolder, TypeKey(type)));
    return item && item->GetKind() == KV_RegistryItemKind::Sequence
               ? static_cast<KV_RegistryItemSequence *>(item)
               : nullptr;
}

// Takes the item at the path below the folder ("Points/3/X": keys of folders, places in lists) out
// of it; false where the path leads to no item of a folder.
bool RemoveItemAt(KV_RegistryFolder &folder, const KV_String &path) {
    KV_RegistryItem *item = &folder;
    KV_RegistryFolder *parent = nullptr;
    KV_String last;
    for (const KV_String &step : PathSteps(path)) {
        parent = nullptr;
        if (item->GetKind() == KV_RegistryItemKind::Folder) {
            parent = static_cast<KV_RegistryFolder *>(item);
            item = parent->FindItem(step);
            last = step;
        } else if (item->GetKind() == KV_RegistryItemKind::Sequence) {
            auto *sequence = static_cast<KV_RegistryItemSequence *>(item);
            const int32_t place = KV_StringSubs::StringToInt32(step, 10);
            item = place >= 1 && place <= sequence->GetNumItems() ? sequence->GetItem(place - 1) : nullptr;
        } else
            item = nullptr;
        if (!item)
            return false;
    }
    if (!parent)
        return false;
    parent->Delete(last);
    return true;
}

// The path of the folder that holds the item at the path, or the empty text for the object's own.
KV_String ParentPath(const KV_String &path) {
    const int32_t slash = path.FindIndexOfLastOccurrence('/');
    return slash < 0 ? KV_String() : path.Left(slash);
}

// Reads one object from its folder: read makes (or resets) the chunk and reads the folder into it,
// answering the chunk. Where unreadable values take their defaults, a refused value is taken out of
// the folder and the object read again: the field then takes its default, as a missing key does, and
// a key whose folder cannot stand without it (a coordinate of a point) takes the folder with it. A
// refusal that names nothing that can be taken out stands.
template <class Read>
void ReadObject(KV_RegistryFolder &chunkFolder, const CaseFileRead &file, Dravik_KeptFileParts &parts,
                Read read) {
    std::vector<RepairedValue> repaired;
    const size_t descriptions = parts.Descriptions.size();
    const int64_t moreDescriptions = parts.MoreDescriptions;
    const bool allKept = parts.AllKept, anyUnknown = parts.AnyUnknown;
    for (;;) {
        try {
            const Dravik_Chunk &chunk = read(chunkFolder);
            CheckAndKeepPartsOfObject(chunk, chunkFolder, file, parts, repaired);
            return;
        } catch (const Dravik_DamagedFieldException &e) {
            if (file.Unreadable != Dravik_UnreadableValues::TakeDefaults)
                throw;
            KV_String removed = e.Key;
            if (e.Value.IsEmpty())
                removed = ParentPath(e.Key);
            const bool again = std::any_of(repaired.begin(), repaired.end(),
                                           [&e](const RepairedValue &r) { return r.Refusal.Key == e.Key; });
            if (again)
                removed = ParentPath(removed);
            // A value inside a list of values goes with its list.
            while (!removed.IsEmpty() && !RemoveItemAt(chunkFolder, removed))
                removed = ParentPath(removed);
            if (removed.IsEmpty())
                throw;
            repaired.push_back({e, removed});
            parts.Descriptions.resize(descriptions);
            parts.MoreDescriptions = moreDescriptions;
            parts.AllKept = allKept;
            parts.AnyUnknown = anyUnknown;
        }
    }
}

// The refusal of the element at index of a list of objects that is no folder, or in a read that
// gives unreadable values their defaults its naming: the element is then left out.
void RefuseElementOfAnotherKind(const Dravik_ChunkType &type, const KV_String &listKey, int32_t index,
                                const KV_RegistryItem &element, const CaseFileRead &file) {
    const KV_String holds = KV_IsRegistryValue(element)
                                ? KV_RegistryValueText(element)
                                : KV_Format("a {$1}", KV_RegistryItemKindWord(element.GetKind()));
    Dravik_DamagedFieldException refusal(
        listKey + "/" + KV_ToString(index + 1), holds,
        KV_Format("every element of the list \"{$1}\" is the folder of one of the {$2}", listKey,
                  type.GetLowerCasePluralName()));
    if (file.Unreadable == Dravik_UnreadableValues::TakeDefaults) {
        file.Report.NameRepairedValue("parts of the case file", [&] {
            return KV_Format("the element {$1} of the list \"{$2}\" of the case file, which holds {$3} "
                             "({$4}): it is left out",
                             index + 1, listKey, holds, refusal.Expected);
        });
        return;
    }
    refusal.AppendToDescription(KV_Format("This error occurred while reading the Dravik case file \"{$1}\".",
                                          file.Name.GetPathName()));
    throw refusal;
}

// Each object is checked and read as its folder is taken out of the file's tree, and the folder is
// dropped right after: the one walk over it finds it still in the cache, which a case of thousands
// of objects would have left long before a second walk. Instance UIDs are unique in a case: a
// chunk with the "Id" of a chunk read before it, or of a settings chunk, is refused; so is one
// with the "Id" of a chunk of a type read later that the case held already. A folder without an
// "Id" gives its object a new identifier, one without a "Name" keeps the name the case gives it;
// both are named with the other keys that took their defaults.
//
// Every element of the list is an object's folder: a value or a list among them (a <float> among
// the points of interest) would be passed over, so the case would hold less than its file without a
// word. It makes the file damaged, naming the list, the element's place and what it holds; a read
// that gives unreadable values their defaults leaves the element out, naming it.
void LoadChunks(Dravik_Case &aCase, const Dravik_ChunkType &type, const KV_String &listKey,
                KV_RegistryItemSequence *sequence, const CaseFileRead &file, Dravik_KeptFileParts &parts,
                KV_ProgressReportService_Task &task) {
    const KV_FileName &fileName = file.Name;
    std::vector<KV_UID> old;
    for (auto it = aCase.GetChunksByTypeId(type.GetId()); it.IsValid(); it.Increment())
        old.push_back(it.Value().Chunk->GetInstanceId());
    for (const KV_UID &id : old)
        aCase.DeleteChunk(id);
    for (int32_t i = 0; sequence && i < sequence->GetNumItems(); ++i) {
        task.Update();
        const std::unique_ptr<KV_RegistryItem> item(sequence->ReleaseItem(i));
        auto *chunkFolder = dynamic_cast<KV_RegistryFolder *>(item.get());
        if (!chunkFolder) {
            if (item)
                RefuseElementOfAnotherKind(type, listKey, i, *item, file);
            continue;
        }
        Dravik_Chunk *chunk = nullptr;
        ReadObject(*chunkFolder, file, parts, [&](const KV_RegistryFolder &folder) -> const Dravik_Chunk & {
            // A chunk made by a read that was refused goes before the next read.
            if (chunk)
                aCase.DeleteChunk(chunk->GetInstanceId());
            chunk = nullptr;
            const std::optional<KV_UID> checked = CheckObjectFolder(type, folder, file);
            const KV_UID id = checked ? *checked : KV_GetUID(&folder, IdKey(), KV_UID());
            if (!id.IsNull() && aCase.GetChunkByInstanceId(id))
                ThrowDuplicateId(fileName, type, folder, id);
            // A chunk without a stored name keeps the one it is made with.
            const KV_String *name = StoredName(folder);
            chunk = name ? aCase.AddNamedChunk(type.GetId(), id, *name) : aCase.AddChunk(type.GetId(), id);
            LoadChunk(*chunk, &folder, fileName);
            return *chunk;
        });
    }
}

// A part of the case folder that the file lacks: named with what the case then holds, unless files
// of earlier versions lack it; a part every case file holds makes the file damaged, which a read
// that gives unreadable values their defaults gives its defaults too, naming it.
void NoteAbsentPart(const Dravik_ChunkType &type, const CaseFileRead &file) {
    const KV_String key = TypeKey(type);
    switch (Dravik_GetAbsentFilePart(key)) {
    case Dravik_AbsentFilePart::Earlier:
        return;
    case Dravik_AbsentFilePart::Named:
        file.Report.DefaultedKeys.Offer(
            type.ChangesRunResults(), "parts of the case file",
            [&] {
                return type.IsMultipleInstance()
                           ? KV_Format("the part \"{$1}\" of the case file, so the case holds no {$2}", key,
                                       type.GetLowerCasePluralName())
                           : KV_Format("the part \"{$1}\" of the case file, so the {$2} takes its defaults",
                                       key, type.GetLowerCaseName());
            },
            true);
        return;
    case Dravik_AbsentFilePart::Damaged:
        break;
    }
    if (file.Unreadable == Dravik_UnreadableValues::TakeDefaults) {
        file.Report.NameRepairedValue("parts of the case file", [&] {
            return KV_Format(
                "the part \"{$1}\" of the case file, which is missing: the {$2} takes its defaults", key,
                type.GetLowerCaseName());
        });
        return;
    }
    Dravik_DamagedFieldException missing(
        key, KV_String(), KV_Format("every case file holds the {$1}", type.GetLowerCaseName()));
    missing.AppendToDescription(KV_Format("This error occurred while reading the Dravik case file \"{$1}\".",
                                          file.Name.GetPathName()));
    throw missing;
}

// A part of the case folder stored as another kind of item than its kind's (a number where the list
// of points of interest, or the folder of the weather, stands) would be read as an empty list or the
// object's defaults: it makes the file damaged, naming the part and what the file holds. A read that
// gives unreadable values their defaults takes the part out, so the kind is read as if the file
// lacked it, naming it.
void CheckKindsOfParts(KV_RegistryFolder &caseFolder, const CaseFileRead &file) {
    for (auto types = Dravik_ChunkType::GetRegisteredTypes(); types.IsValid(); types.Increment()) {
        const Dravik_ChunkType &type = *types.Value();
        const bool list = type.IsMultipleInstance();
        const KV_String key = list ? SequenceKeyToRead(caseFolder, TypeKey(type)) : TypeKey(type);
        const KV_RegistryItem *stored = caseFolder.FindItem(key);
        if (!stored ||
            stored->GetKind() == (list ? KV_RegistryItemKind::Sequence : KV_RegistryItemKind::Folder))
            continue;
        const KV_RegistryItemSequence sequence;
        const KV_RegistryFolder folder;
        std::optional<Dravik_DamagedFieldException> refusal = Dravik_FindFieldOfAnotherKind(
            key, *stored, list ? static_cast<const KV_RegistryItem &>(sequence) : folder);
        if (!refusal)
            continue;
        if (file.Unreadable == Dravik_UnreadableValues::TakeDefaults) {
            file.Report.NameRepairedValue("parts of the case file", [&] {
                return KV_Format("the part \"{$1}\" of the case file, which holds {$2} ({$3}): {$4}", key,
                                 refusal->Value, refusal->Expected,
                                 list ? KV_Format("the case holds no {$1}", type.GetLowerCasePluralName())
                                      : KV_Format("the {$1} takes its defaults", type.GetLowerCaseName()));
            });
            caseFolder.Delete(key);
            continue;
        }
        refusal->AppendToDescription(KV_Format(
            "This error occurred while reading the Dravik case file \"{$1}\".", file.Name.GetPathName()));
        throw *refusal;
    }
}

// Every list of objects holds at most the objects its kind allows, checked before any object is
// made. A list beyond its most makes the file damaged; one that no run needs is taken out of the
// case folder whole and kept as stored instead, which the user is told with the parts kept.
void CheckListsOfObjects(KV_RegistryFolder &caseFolder, const CaseFileRead &file,
                         Dravik_KeptFileParts &parts) {
    CheckKindsOfParts(caseFolder, file);
    for (auto types = Dravik_ChunkType::GetRegisteredTypes(); types.IsValid(); types.Increment()) {
        const Dravik_ChunkType &type = *types.Value();
        if (!type.IsMultipleInstance())
            continue;
        const KV_RegistryItemSequence *sequence = StoredSequence(caseFolder, type);
        const Dravik_CaseFileListMost most = Dravik_GetMostObjectsOfKind(TypeKey(type));
        if (!sequence || sequence->GetNumItems() <= most.Most)
            continue;
        const KV_String key = SequenceKeyToRead(caseFolder, TypeKey(type));
        const KV_String count = Dravik_CountText(sequence->GetNumItems());
        if (most.Beyond == Dravik_BeyondTheMost::KeepAsStored) {
            parts.Descriptions.push_back(
                KV_Format("the list \"{$1}\" of the case file, which holds {$2} {$3}, more than the {$4} "
                          "Dravik reads",
                          key, count, type.GetLowerCasePluralName(), Dravik_CountText(most.Most)));
            parts.KeptLists.emplace_back(
                TypeKey(type), static_cast<KV_RegistryItemSequence *>(caseFolder.ReleaseOwnership(key)));
            continue;
        }
        Dravik_DamagedFieldException refusal(key, KV_Format("a list of {$1} elements", count),
                                             KV_Format("a case holds at most {$1} {$2}",
                                                       Dravik_CountText(most.Most),
                                                       type.GetLowerCasePluralName()));
        refusal.AppendToDescription(KV_Format(
            "This error occurred while reading the Dravik case file \"{$1}\".", file.Name.GetPathName()));
        throw refusal;
    }
}

// The case folder is used up: each object's folder is dropped once read.
void FillCase(KV_RegistryFolder &caseFolder, Dravik_Case &aCase, const CaseFileRead &file,
              KV_ProgressReportService_Task &task) {
    const KV_FileName &fileName = file.Name;
    auto parts = std::make_shared<Dravik_KeptFileParts>();
    CheckListsOfObjects(caseFolder, file, *parts);
    for (auto types = Dravik_ChunkType::GetRegisteredTypes(); types.IsValid(); types.Increment()) {
        const Dravik_ChunkType &type = *types.Value();
        task.Update();
        if (type.IsMultipleInstance()) {
            const KV_String listKey = SequenceKeyToRead(caseFolder, TypeKey(type));
            if (parts->FindKeptList(TypeKey(type))) {
                LoadChunks(aCase, type, listKey, nullptr, file, *parts, task);
                continue;
            }
            if (!caseFolder.FindItem(listKey))
                NoteAbsentPart(type, file);
            LoadChunks(aCase, type, listKey, StoredSequence(caseFolder, type), file, *parts, task);
            continue;
        }
        Dravik_Chunk *chunk = aCase.GetChunkByInstanceId(type.GetId());
        KV_Assert(chunk, SourceFile);
        // A file without a settings object's folder gives the object its defaults, from an empty
        // folder; the part is named, not each key.
        KV_RegistryFolder *stored = caseFolder.GetFolderIfExists(TypeKey(type));
        if (!stored) {
            NoteAbsentPart(type, file);
            const KV_RegistryFolder none;
            CheckObjectFolder(type, none, file);
            if (chunk)
                LoadChunk(*chunk, &none, fileName);
            continue;
        }
        if (!chunk)
            continue;
        ReadObject(*stored, file, *parts, [&](const KV_RegistryFolder &folder) -> const Dravik_Chunk & {
            CheckObjectFolder(type, folder, file);
            LoadChunk(*chunk, &folder, fileName);
            return *chunk;
        });
    }
    KeepUnknownPartsOfCase(caseFolder, *parts);
    aCase.SetKeptFileParts(parts->IsEmpty() ? nullptr : std::move(parts));
    Dravik_InsureRequiredChunksPresent(aCase);
}
} // namespace

const KV_String Dravik_BinaryFileFormatMarkerText("Dravik Case File - Binary Format Version ");
const KV_String Dravik_CaseDocumentTypeName("Dravik Case");
const KV_UID Dravik_CaseDocumentTypeUID(0x00121a48, 0x0000cd6f, 0x03fa1a08, 0xd1eb0969);

const KV_String &Dravik_GetBinaryFileFormatHeaderText() {
    static const KV_String header = Dravik_BinaryFileFormatMarkerText +
                                    KV_ToString(Dravik_CaseFileFormatMajorVersion) + "." +
                                    KV_ToString(Dravik_CaseFileFormatMinorVersion) + " -\n";
    return header;
}

void Dravik_WriteCaseFolder(Dravik_Case &aCase, KV_RegistryFolder &caseFolder) {
    KV_ProgressReportService_Task task(KV_String("Writing Dravik case"), 0, 0);
    BuildCaseFolder(aCase, caseFolder, task);
}

void Dravik_SaveCase(const KV_FileName &fileName, Dravik_Case &aCase, Dravik_CaseFileFormatType format) {
    KV_ProgressReportService_Task task(KV_String("Saving Dravik case to file ") + fileName.GetFileName(), 0,
                                       0);
    KV_RegistryFolder caseFolder;
    BuildCaseFolder(aCase, caseFolder, task);
    // Both writers put the whole file beside the old one and rename it over the old one only
    // once it is complete and flushed: a failed save never leaves a cut case file behind.
    switch (format) {
    case Dravik_CaseFileFormat_XML:
        KVXREG_SaveFolderToFileInXMLFormat(fileName, caseFolder, Dravik_CaseDocumentTypeName,
                                           Dravik_CaseDocumentTypeUID);
        break;
    case Dravik_CaseFileFormat_Binary:
        KV_SaveStringAsFile(BinaryCaseFile(caseFolder), fileName.GetPathName());
        break;
    default:
        KV_AssertText(false, "false", SourceFile);
    }
}

namespace {
std::function<void(int64_t)> &CaseWriteTestHook() {
    static std::function<void(int64_t)> hook;
    return hook;
}

// The bytes go out in blocks so that a test can stop the writer part-way.
constexpr int32_t NewFileBlockSize = 4096;
} // namespace

void Dravik_SetCaseWriteTestHook(std::function<void(int64_t bytesWritten)> hook) {
    CaseWriteTestHook() = std::move(hook);
}

void Dravik_WriteCaseToReplacement(KV_FileReplacement &replacement, Dravik_Case &aCase) {
    const KV_FileName fileName(replacement.GetTargetName());
    KV_ProgressReportService_Task task(KV_String("Saving Dravik case to file ") + fileName.GetFileName(), 0,
                                       0);
    KV_RegistryFolder caseFolder;
    BuildCaseFolder(aCase, caseFolder, task);
    const KV_String bytes = BinaryCaseFile(caseFolder);
    KV_SeekableStreamSink sink = replacement.OpenSink();
    for (int64_t written = 0; written < bytes.GetLength();) {
        const int64_t left = bytes.GetLength() - written;
        const int32_t count = static_cast<int32_t>(left < NewFileBlockSize ? left : NewFileBlockSize);
        sink.Put(bytes.GetCharPtr() + written, count);
        written += count;
        if (CaseWriteTestHook())
            CaseWriteTestHook()(written);
    }
}

Dravik_CaseFileFormatType Dravik_LoadCase(const KV_FileName &fileName, Dravik_Case &aCase,
                                          Dravik_CaseFileReadReport *report,
                                          Dravik_UnreadableValues unreadable) {
    KV_ProgressReportService_Task task(KV_String("Loading Dravik case from file ") + fileName.GetFileName(),
                                       0, 0);
    KV_RegistryFolder caseFolder;
    // The file is closed again before the case is touched.
    const KV_NonFiniteNumberWatch numbers;
    const KV_LongSequenceWatch longLists(Dravik_GetLeastMostOfAnyList());
    std::vector<KVXREG_KeptValue> keptAsText;
    const Dravik_CaseFileFormatType format = ReadCaseFolder(fileName, caseFolder, keptAsText);
    // The lists of objects are the case folder's own; any other long list lies inside an object.
    int64_t longListsOfObjects = 0;
    Dravik_ForEachKeyItemPair(caseFolder, [&](const KV_RegistryFolder::KeyItemPair &pair) {
        const auto *sequence = dynamic_cast<const KV_RegistryItemSequence *>(pair.Value.Get());
        if (sequence && sequence->GetNumItems() > Dravik_GetLeastMostOfAnyList())
            ++longListsOfObjects;
    });
    Dravik_CaseFileReadReport told;
    const CaseFileRead file{fileName,   numbers.AnyRead(), longLists.GetCount() > longListsOfObjects,
                            keptAsText, unreadable,        told};
    // A chunk may refuse a damaged value part-way through the file: the case is filled in a copy
    // and takes the result only once every chunk has been read.
    Dravik_Case filled;
    filled.Copy(aCase);
    FillCase(caseFolder, filled, file, task);
    aCase.Take(filled);
    if (report)
        *report = std::move(told);
    return format;
}

namespace {
KV_String PhraseList(const std::vector<KV_String> &phrases) {
    KV_String list;
    for (const KV_String &phrase : phrases)
        list += (list.IsEmpty() ? "" : "; ") + phrase;
    return list;
}
} // namespace

namespace {
// The phrases named, then how many more there are by the place they lie ("; and 9,990 more elements
// of "HistoryEvents"").
KV_String NamedAndCounted(const std::vector<KV_String> &named,
                          const std::vector<Dravik_CaseFileReadReport::Unnamed> &counted) {
    KV_String list = PhraseList(named);
    const KV_String more = KV_CountedPlacesText(counted);
    if (!more.IsEmpty())
        list += "; and " + more;
    return list;
}
} // namespace

KV_String Dravik_DescribeDefaultedKeys(const Dravik_CaseFileReadReport &report, const KV_FileName &fileName) {
    if (report.DefaultedKeys.IsEmpty())
        return KV_String();
    return KV_Format("The case file \"{$1}\" lacks keys that Dravik reads with their defaults: {$2}.  The "
                     "case is shown and run with those defaults, and written with them when it is saved.",
                     fileName.GetPathName(), PhraseList(report.DefaultedKeys.GetItems()));
}

std::vector<KV_String> Dravik_DefaultedKeysNoteLines(const Dravik_CaseFileReadReport &report,
                                                     const KV_FileName &fileName) {
    if (report.DefaultedKeys.IsEmpty())
        return {};
    std::vector<KV_String> lines{KV_Format(
        "The case file \"{$1}\" lacks keys that Dravik reads with their defaults", fileName.GetPathName())};
    for (const KV_String &item : report.DefaultedKeys.GetItems())
        lines.push_back(item);
    return lines;
}

KV_String Dravik_DescribeRepairedValues(const Dravik_CaseFileReadReport &report,
                                        const KV_FileName &fileName) {
    return KV_Format("The case file \"{$1}\" is damaged: it holds values that Dravik cannot read as they "
                     "are stored: {$2}.  Open the case with those fields at their defaults?  The file keeps "
                     "what it holds until the case is saved.",
                     fileName.GetPathName(),
                     NamedAndCounted(report.RepairedValues, report.MoreRepairedValues));
}

KV_String Dravik_DescribeUnknownFileParts(const Dravik_KeptFileParts &parts, const KV_FileName &fileName) {
    KV_String list;
    for (const KV_String &part : parts.Descriptions)
        list += (list.IsEmpty() ? "" : "; ") + part;
    if (parts.MoreDescriptions > 0)
        list += "; and " + Dravik_CountText(parts.MoreDescriptions) + " more parts";
    const KV_String head =
        KV_Format("The case file \"{$1}\" holds parts that this version of Dravik does not "
                  "read, perhaps written by a newer version or damaged: {$2}.  ",
                  fileName.GetPathName(), list);
    if (parts.AllKept)
        return head + "They are left out of the case as shown and run, and written back unchanged when the "
                      "case is saved.";
    return head + "A part inside a list cannot be kept through an edit of the list, so the case has been "
                  "opened read-only; to keep a changed copy, choose Save As from the File menu.";
}

bool Dravik_ContainsCase(const KV_FileName &fileName) {
    try {
        if (!KV_FileUtils::FileExists(fileName))
            return false;
        KV_SeekableStreamSource source = KV_CreateFileStreamSource(fileName.GetPathName(), 0);
        return Dravik_StreamContainsCaseInBinaryFormat(source) ||
               KVXREG_StreamContainsRegistryDocument(source, Dravik_CaseDocumentTypeUID);
    } catch (...) {
        return false;
    }
}
