#pragma once
// The import of chosen objects from another case: the options that steer it, kept in the
// configuration store's named topic "ImportFromDravikCase" so that they carry over from one import
// to the next; the summary of those options; and the copying of the chosen chunks (and, on
// request, of everything they link to) into the current case with fresh identities, renamed,
// regrouped and relinked.

#include "Dravik_FilteringOptions.h"

#include "KV_FileName.h"
#include "KV_Iterator.h"
#include "KV_Map.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

class Dravik_Case;
class Dravik_Chunk;
class Dravik_ChunkType;
struct Dravik_ChunkType_ChunkLinkFieldInfoType;
class KV_RegistryFolder;

namespace Dravik_ImportFromNoiseCaseFile {

struct ImportedChunkNameChangeOptionsType {
    KV_String InstanceNamePrefix;
    KV_String InstanceNameSuffix;
    KV_String LongNamePrefix;
    KV_String LongNameSuffix;
    KV_String NotesPrefix;
};

struct SingleInstanceChunkImportOptionsType {
    // The imported case's chunk replaces the content of the current case's one.
    bool Import = false;
};

// How a copy's link field is set.
enum ChunkLinkFieldChoiceType : int32_t {
    // The copy of the target, else a chunk of the current case with the target's name.
    ChunkLinkField_FindByName = 0,
    ChunkLinkField_LeaveUndefined = 1,
};

struct ChunkLinkFieldOptionsType {
    // A ChunkLinkFieldChoiceType as stored; only a hand-edited store holds another number.
    int32_t InitialValue = ChunkLinkField_FindByName;
};

struct MultipleInstanceChunkImportOptionsType {
    // By default nothing of the type is imported.
    Dravik_FilteringOptions FilteringOptions;
    // By link-field index; a field without an entry is found by name.
    KV_Map<int32_t, ChunkLinkFieldOptionsType> ChunkLinkFieldOptions;
};

// The store's folder of the options.
KV_RegistryFolder *GetOptionsFolder();

KV_FileName GetImportFromCaseFileName(const KV_RegistryFolder *folder);
// Every user type but history events and the messages.
bool IsImportChunkType(const Dravik_ChunkType *type);
// The groups of the current case, in its order, that the imported case has neither under the same
// UID nor under the same name, and that have items: imported objects need a value for them.
KV_ReadOnlyIterator<KV_UID> GetApplicableInitialGroups(Dravik_Case &importedCase, Dravik_Case &currentCase);

ImportedChunkNameChangeOptionsType GetImportedChunkNameChangeOptions(KV_RegistryFolder *folder);
void SetImportedChunkNameChangeOptions(const ImportedChunkNameChangeOptionsType &options,
                                       KV_RegistryFolder *folder);
bool GetAutomaticallyImportLinkedChunks(const KV_RegistryFolder *folder);
void SetAutomaticallyImportLinkedChunks(bool value, KV_RegistryFolder *folder);
// Stored as "group,item,group,item..." in UID text form. A field that is not a UID throws the
// KV_Exception of the UID parser; a pair with a null UID is dropped.
KV_Map<KV_UID, KV_UID> GetInitialGroupSettings(const KV_RegistryFolder *folder);
void SetInitialGroupSettings(const KV_Map<KV_UID, KV_UID> &settings, KV_RegistryFolder *folder);
SingleInstanceChunkImportOptionsType GetSingleInstanceChunkImportOptions(const KV_UID &chunkTypeId,
                                                                         KV_RegistryFolder *folder);
void SetSingleInstanceChunkImportOptions(const SingleInstanceChunkImportOptionsType &options,
                                         const KV_UID &chunkTypeId, KV_RegistryFolder *folder);
MultipleInstanceChunkImportOptionsType GetMultipleInstanceChunkImportOptions(const KV_UID &chunkTypeId,
                                                                             KV_RegistryFolder *folder);
void SetMultipleInstanceChunkImportOptions(const MultipleInstanceChunkImportOptionsType &options,
                                           const KV_UID &chunkTypeId, KV_RegistryFolder *folder);

// The plain-text summary of the options for the import from the file.
KV_String GetSummaryText(Dravik_Case &importedCase, const KV_FileName &fileName,
                         KV_ReadOnlyIterator<KV_UID> groupIds, KV_RegistryFolder *folder);

// The name with the prefix kept whole and the name giving way first under the type's maximum
// name length.
KV_String CreateModifiedInstanceName(KV_String name, const KV_String &prefix, const KV_String &suffix,
                                     const Dravik_ChunkType *type);
// The key of one link field of one copy in the table of the links the copies had.
KV_UID GetOldChunkLinkFieldInfoTableIndexId(const Dravik_Chunk *chunk,
                                            const Dravik_ChunkType_ChunkLinkFieldInfoType &field);

// Copies what the options choose from the imported case into the current case and records the
// import in the history. Every option is read before the first chunk is copied, so options that
// cannot be read change nothing.
void AddImportedChunksToCurrentCase(Dravik_Case &importedCase,
                                    KV_RegistryFolder *folder = GetOptionsFolder());

// The command's two questions (Dravik_Question.h), answered in the editor by the file dialog and
// the options dialog. Without them the file last chosen is read and the stored options are taken.
struct ImportFileQuestion {
    // The file last chosen, then the one to read.
    KV_FileName FileName;
};
struct ImportOptionsQuestion {
    // The case read from the file; the answer writes its options to the options folder.
    Dravik_Case &ImportedCase;
    KV_FileName FileName;
};

// The command "Import from Noise Case File...", one user action: the analyst picks a file of any
// kind the editor reads (remembered at once), it is read into a case of the command's own, the
// options dialog chooses what to copy, and the copying changes the current case. A cancel or a
// failure before the copying leaves the current case untouched and the action open; a failure
// while copying puts the current case back as it was, closes the action and passes on.
void ImportFromNoiseCaseFile();
// Reads the file into the case through the first reader whose recogniser knows its content.
void LoadImportCase(const KV_FileName &fileName, Dravik_Case &importedCase);

} // namespace Dravik_ImportFromNoiseCaseFile
