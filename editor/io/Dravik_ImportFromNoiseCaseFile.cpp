/*
 * Copies chosen objects and options from another noise case into the current one, and keeps the
 * choices for it in a registry folder. Control starts in ImportFromNoiseCaseFile, which asks for a
 * file, loads it into a separate case, asks for the options and then copies. The copying first
 * reads the options into a plan and chooses instance ids, and changes the current case only after
 * the user has been asked about names. Copies are then renamed, given group settings and relinked,
 * in passes that share a list of copies, a map from imported ids to new ids and a table of old
 * link targets. A snapshot of the current case puts it back when the copying throws or the user
 * declines the result.
 */
#include "Dravik_ImportFromNoiseCaseFile.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Case_IO_Import_DVK.h"
#include "Dravik_Case_IO_Import_OPS.h"
#include "Dravik_Case_IO_Import_Rivvel2.h"
#include "Dravik_Case_IO_Import_Rivvel3.h"
#include "Dravik_Chunk.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_HistoryOptions.h"
#include "Dravik_Model.h"
#include "Dravik_Question.h"
#include "Dravik_SameNamedImports.h"
#include "Dravik_SortingAndFiltering.h"
#include "Dravik_SubsystemManager.h"

#include "KV_Exception.h"

#include "KV_AccumulatingIterator.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_Set.h"
#include "KV_StringStream.h"
#include "KV_StringSubroutines.h"
#include "KV_Vector.h"

#include <set>
#include <string>

namespace Dravik_ImportFromNoiseCaseFile {
namespace {
constexpr char SourceFile[] = "editor/io/Dravik_ImportFromNoiseCaseFile";
constexpr char TopicName[] = "ImportFromDravikCase";
constexpr char Indent[] = "    ";
// The summary's list of what will be imported, when nothing is chosen.
constexpr char NothingChosenText[] = "Nothing: no objects or options are chosen on the other pages.";
// Marks a stored link field entry that carries no field id. GetMultipleInstanceChunkImportOptions
// drops entries with this value, so it must not equal the index of a real link field.
constexpr int32_t NoLinkedFieldId = -9999;

// Gives each chunk type a folder of its own by adding the type's UID text to the stem. Getter and
// setter must pass the same stem, or saved options are not found again.
KV_String TypeFolderKey(const char *stem, const KV_UID &chunkTypeId) {
    return KV_String(stem) + chunkTypeId.GetTextRepresentation();
}

KV_ReadOnlyIterator<KV_UID> IteratorOver(const KV_Vector<KV_UID> &ids) {
    return KV_ReadOnlyIterator<KV_UID>(new KV_AccumulatingIteratorReference<KV_UID>(ids));
}

void CheckUserCategory(const Dravik_ChunkType *type) {
    KV_AssertText(type->GetCategory() == Dravik_ChunkType::Category_User,
                  "ChunkType->GetCategory() == Dravik_ChunkType::Category_User", SourceFile);
}

// Lists the importable types in the order the registry gives them. CopyChunks walks this list, so
// copies of one type end up next to each other, which ImportDetails depends on.
KV_Vector<const Dravik_ChunkType *> ImportChunkTypes() {
    KV_Vector<const Dravik_ChunkType *> types;
    for (auto it = Dravik_ChunkType::GetRegisteredTypes_User(); it.IsValid(); it.Increment()) {
        CheckUserCategory(it.Value());
        if (IsImportChunkType(it.Value()))
            types.Append(it.Value());
    }
    return types;
}

KV_Vector<Dravik_ChunkType_ChunkLinkFieldInfoType> LinkFields(const Dravik_ChunkType *type) {
    KV_Vector<Dravik_ChunkType_ChunkLinkFieldInfoType> fields;
    for (auto it = type->GetChunkLinkFields(); it.IsValid(); it.Increment())
        fields.Append(it.Value());
    return fields;
}

// For ids already known to belong to the current case: a missing group is an assertion here.
// FixUpInitialGroupSettings works from stored ids that may be out of date, so it looks groups up
// directly and skips the missing ones.
Dravik_Chunk_Group *CurrentGroup(const KV_UID &id) {
    Dravik_Chunk_Group *group = Dravik_GetGroup(id, *Dravik_GetCurrentCase());
    KV_AssertText(group != nullptr, "Group", SourceFile);
    return group;
}

void AppendGroupLines(KV_StringStream &text, int32_t numGroups) {
    const bool several = numGroups > 1;
    text << "The following group" << (several ? "s appear" : " appears")
         << " in the current case but not in the\n"
         << "case that you are importing from.  Imported objects will be given\n"
         << "the following " << (several ? "values for these groups:" : "value for this group:") << "\n\n";
}

// "The prefix "P" and the suffix "S"" and the ending, or nothing when both are empty.
void AppendPrefixSuffixLine(KV_StringStream &text, const KV_String &prefix, const KV_String &suffix,
                            const char *ending) {
    // With the prefix "X-" and an empty suffix, the text becomes: The prefix "X-" will be added to
    // the name of every imported object. The joining words appear only when both parts are
    // present.
    if (prefix.GetLength() == 0 && suffix.GetLength() == 0)
        return;
    text << "\n\nThe ";
    if (prefix.GetLength() > 0)
        text << "prefix \"" << prefix << "\"";
    if (prefix.GetLength() > 0 && suffix.GetLength() > 0)
        text << " and the ";
    if (suffix.GetLength() > 0)
        text << "suffix \"" << suffix << "\"";
    text << ending << "\n";
}
} // namespace

KV_RegistryFolder *GetOptionsFolder() {
    return KV_AppConfigRegistry_GetNamedTopicConfigFolder(TopicName);
}

// Reads the key that ChooseImportFile writes, so the last file chosen is offered next time. Until
// one has been stored, the answer is a made-up default name with the case file extension.
KV_FileName GetImportFromCaseFileName(const KV_RegistryFolder *folder) {
    return KV_GetFileName(
        folder, "ImportFromCaseFileName",
        KV_FileName(KV_String("Case to Import From.") + Dravik_GetFileExtension_DravikCase()));
}

// History events and messages are shut out by id, whatever their category, so an import does not
// mix the other case's history or messages into the current one. The import adds a single history
// event of its own instead.
bool IsImportChunkType(const Dravik_ChunkType *type) {
    return type->GetId() != Dravik_GetHistoryEventChunkTypeId() &&
           type->GetId() != Dravik_GetMessagesChunkTypeId() &&
           type->GetCategory() == Dravik_ChunkType::Category_User;
}

// Finds the groups of the current case for which the imported case can supply no value. A group
// counts as known to both cases when either its id or its name agrees, so a group made separately
// in each case under one name is not listed.
KV_ReadOnlyIterator<KV_UID> GetApplicableInitialGroups(Dravik_Case &importedCase, Dravik_Case &currentCase) {
    KV_Vector<KV_UID> ids;
    for (auto it = Dravik_GetGroups(currentCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_Group *group = it.Value();
        bool matched = false;
        for (auto other = Dravik_GetGroups(importedCase); other.IsValid() && !matched; other.Increment())
            matched = other.Value()->GetInstanceId() == group->GetInstanceId() ||
                      other.Value()->GetInstanceName() == group->GetInstanceName();
        // A group without items offers no value to choose, so it is left out even when the
        // imported case lacks it.
        if (!matched && group->GetItems().GetLength() > 0)
            ids.Append(group->GetInstanceId());
    }
    return IteratorOver(ids);
}

ImportedChunkNameChangeOptionsType GetImportedChunkNameChangeOptions(KV_RegistryFolder *folder) {
    const KV_RegistryFolder *sub = folder->GetFolder("ImportedChunkNameChangeOptions");
    // The values fill the structure by position, so this order must follow the order of its
    // fields. The texts come back as they were stored, blanks included; FixUpNamesAndNotes strips
    // them when they are used.
    return {KV_GetString(sub, "InstanceNamePrefix", ""), KV_GetString(sub, "InstanceNameSuffix", ""),
            KV_GetString(sub, "LongNamePrefix", ""), KV_GetString(sub, "LongNameSuffix", ""),
            KV_GetString(sub, "NotesPrefix", "")};
}

void SetImportedChunkNameChangeOptions(const ImportedChunkNameChangeOptionsType &options,
                                       KV_RegistryFolder *folder) {
    KV_RegistryFolder *sub = folder->GetFolder("ImportedChunkNameChangeOptions");
    KV_SetString(sub, "InstanceNamePrefix", options.InstanceNamePrefix);
    KV_SetString(sub, "InstanceNameSuffix", options.InstanceNameSuffix);
    KV_SetString(sub, "LongNamePrefix", options.LongNamePrefix);
    KV_SetString(sub, "LongNameSuffix", options.LongNameSuffix);
    KV_SetString(sub, "NotesPrefix", options.NotesPrefix);
}

bool GetAutomaticallyImportLinkedChunks(const KV_RegistryFolder *folder) {
    return KV_GetBool(folder, "AutomaticallyImportLinkedChunks", false);
}

void SetAutomaticallyImportLinkedChunks(bool value, KV_RegistryFolder *folder) {
    KV_SetBool(folder, "AutomaticallyImportLinkedChunks", value);
}

// The map is stored as one flat list of UID texts: group, item, group, item. If a group occurs
// twice, the later pair replaces the earlier one.
KV_Map<KV_UID, KV_UID> GetInitialGroupSettings(const KV_RegistryFolder *folder) {
    KV_Vector<KV_String> fields;
    for (auto it = KV_GetStringLineIterator(KV_GetString(folder, "InitialGroupSettings", ""), ',', 1);
         it.IsValid(); it.Increment())
        fields.Append(it.Value());
    KV_Map<KV_UID, KV_UID> settings;
    // Takes two fields at a time and stops before an incomplete pair. With the three fields G1,
    // I1, G2, the step i = 0 stores G1 with I1, and at i = 2 the test 3 < 3 fails, so G2 is
    // dropped. Empty text leaves the map empty.
    for (int32_t i = 0; i + 1 < fields.GetNumElements(); i += 2) {
        const KV_UID group = KV_UID::ParseTextRepresentation(fields[i], nullptr);
        const KV_UID item = KV_UID::ParseTextRepresentation(fields[i + 1], nullptr);
        // A null UID on either side drops the whole pair, so the result holds neither a null group
        // nor a null item.
        if (!group.IsNull() && !item.IsNull())
            settings.AddOrUpdate(group, item);
    }
    return settings;
}

// Writes the list that GetInitialGroupSettings splits at commas, which works only while the text
// of a UID holds no comma itself. Two pairs become G1,I1,G2,I2, with no comma at either end.
void SetInitialGroupSettings(const KV_Map<KV_UID, KV_UID> &settings, KV_RegistryFolder *folder) {
    KV_String text;
    for (auto it = settings.GetIterator(); it.IsValid(); it.Increment()) {
        if (text.GetLength() > 0)
            text.Append(",");
        text.Append(it.Value().Key.GetTextRepresentation());
        text.Append(",");
        text.Append(it.Value().Value.GetTextRepresentation());
    }
    KV_SetString(folder, "InitialGroupSettings", text);
}

// A type whose flag was never stored is not imported, because the default is false.
SingleInstanceChunkImportOptionsType GetSingleInstanceChunkImportOptions(const KV_UID &chunkTypeId,
                                                                         KV_RegistryFolder *folder) {
    const KV_RegistryFolder *sub =
        folder->GetFolder(TypeFolderKey("SingleInstanceChunkImportOptions_", chunkTypeId));
    return {KV_GetBool(sub, "Import", false)};
}

void SetSingleInstanceChunkImportOptions(const SingleInstanceChunkImportOptionsType &options,
                                         const KV_UID &chunkTypeId, KV_RegistryFolder *folder) {
    KV_SetBool(folder->GetFolder(TypeFolderKey("SingleInstanceChunkImportOptions_", chunkTypeId)), "Import",
               options.Import);
}

MultipleInstanceChunkImportOptionsType GetMultipleInstanceChunkImportOptions(const KV_UID &chunkTypeId,
                                                                             KV_RegistryFolder *folder) {
    KV_RegistryFolder *sub =
        folder->GetFolder(TypeFolderKey("MultipleInstanceChunkImportOptions_", chunkTypeId));
    MultipleInstanceChunkImportOptionsType options;
    // The default filter passes nothing, so a type the user has never set up brings in no objects.
    options.FilteringOptions = Dravik_GetFilteringOptions(
        sub, "FilteringOptions",
        Dravik_FilteringOptions(chunkTypeId, Dravik_FilteringOptions::FilterMethod_PassNone), nullptr);
    sub->GetSequence("ChunkLinkFieldOptions");
    // An entry starts out as unusable. It counts only once a real field id has been read into it.
    struct Entry {
        int32_t Id = NoLinkedFieldId;
        int32_t Value = 0;
    };
    KV_Vector<Entry> entries;
    // The reader turns each stored item into an entry. An item without a folder yields the default
    // entry, and one without LinkedFieldId keeps the marker id, so both are filtered out by the
    // loop below instead of appearing as choices for some field.
    KV_GetSequence<Entry>(
        sub, "ChunkLinkFieldOptions",
        [](const KV_RegistryFolder *f, const KV_String &k, const Entry &d) {
            const KV_RegistryFolder *item = f->GetFolderIfExists(k);
            if (!item)
                return d;
            Entry entry{KV_GetInt32(item, "LinkedFieldId", NoLinkedFieldId), 0};
            if (entry.Id != NoLinkedFieldId)
                entry.Value = KV_GetInt32(item, "InitialValue", 0);
            return entry;
        },
        Entry{}, entries);
    // Moves the usable entries into the map by field id. When two entries name the same field, the
    // later one wins.
    for (int32_t i = 0; i < entries.GetNumElements(); ++i)
        if (entries[i].Id != NoLinkedFieldId)
            options.ChunkLinkFieldOptions.AddOrUpdate(entries[i].Id,
                                                      ChunkLinkFieldOptionsType{entries[i].Value});
    return options;
}

// Must write the same folder stem, sequence name and value names that
// GetMultipleInstanceChunkImportOptions reads; a change on one side alone loses the stored
// choices.
void SetMultipleInstanceChunkImportOptions(const MultipleInstanceChunkImportOptionsType &options,
                                           const KV_UID &chunkTypeId, KV_RegistryFolder *folder) {
    KV_RegistryFolder *sub =
        folder->GetFolder(TypeFolderKey("MultipleInstanceChunkImportOptions_", chunkTypeId));
    Dravik_SetFilteringOptions(sub, "FilteringOptions", options.FilteringOptions, nullptr);
    // The map's pairs are gathered in a vector first because the sequence writer takes an iterator
    // over its entries. The vector has to outlive that call.
    KV_Vector<KV_MapKeyValuePair<int32_t, ChunkLinkFieldOptionsType>> entries;
    for (auto it = options.ChunkLinkFieldOptions.GetIterator(); it.IsValid(); it.Increment())
        entries.Append(it.Value());
    KV_SetSequence<KV_MapKeyValuePair<int32_t, ChunkLinkFieldOptionsType>>(
        sub, "ChunkLinkFieldOptions",
        [](KV_RegistryFolder *f, const KV_String &k,
           const KV_MapKeyValuePair<int32_t, ChunkLinkFieldOptionsType> &e) {
            KV_RegistryFolder *item = f->GetFolder(k);
            KV_SetInt32(item, "LinkedFieldId", e.Key);
            KV_SetInt32(item, "InitialValue", e.Value.InitialValue);
        },
        KV_ReadOnlyIterator<KV_MapKeyValuePair<int32_t, ChunkLinkFieldOptionsType>>(
            new KV_AccumulatingIteratorReference<KV_MapKeyValuePair<int32_t, ChunkLinkFieldOptionsType>>(
                entries)));
}

// Describes the chosen options, not the objects found: a filter that lets something through is
// listed even if no object of the imported case matches it. The options are read from the folder
// at the time of the call, and AddImportedChunksToCurrentCase uses the same text for the history
// event.
KV_String GetSummaryText(Dravik_Case &importedCase, const KV_FileName &fileName,
                         KV_ReadOnlyIterator<KV_UID> groupIds, KV_RegistryFolder *folder) {
    KV_StringStream text;
    text << "                        IMPORT SUMMARY\n\n"
         << "This is a summary of the import options that have been selected\n"
         << "on the other pages of this dialog box.\n\n"
         << "The following data will be imported from \"" << fileName.GetFileName() << "\":\n\n";
    bool anyChosen = false;
    for (auto it = Dravik_ChunkType::GetRegisteredTypes_User(); it.IsValid(); it.Increment()) {
        const Dravik_ChunkType *type = it.Value();
        CheckUserCategory(type);
        if (!IsImportChunkType(type))
            continue;
        // Single-instance types are chosen by a plain flag, multiple-instance types by a filter. A
        // third kind has no wording here and ends in the assertion.
        if (type->GetInstanceNumber() == Dravik_ChunkType::InstanceNumber_Single) {
            if (GetSingleInstanceChunkImportOptions(type->GetId(), folder).Import) {
                text << Indent << "All " << type->GetName() << " Options\n";
                anyChosen = true;
            }
        } else if (type->GetInstanceNumber() == Dravik_ChunkType::InstanceNumber_Multiple) {
            const Dravik_FilteringOptions filter =
                GetMultipleInstanceChunkImportOptions(type->GetId(), folder).FilteringOptions;
            if (!filter.IsPassNoneFilter()) {
                text << Indent << "All " << type->GetPluralName() << filter.GetDescription(importedCase)
                     << "\n";
                anyChosen = true;
            }
        } else {
            KV_AssertFailed("false", SourceFile);
        }
    }
    // The list says so when it is empty, rather than ending at its heading.
    if (!anyChosen)
        text << Indent << NothingChosenText << "\n";
    if (GetAutomaticallyImportLinkedChunks(folder))
        text << "\n"
             << Indent << "In addition, the \"Automatically Import Linked Objects\" option\n"
             << Indent << "is selected, so if any of the imported objects are linked to\n"
             << Indent << "other objects, those linked objects will also be imported.  For \n"
             << Indent << "example, if you chose to import flight profiles, then any\n"
             << Indent << "flight tracks associated with those profiles will be imported,\n"
             << Indent << "as will any runways associated with those flight tracks.\n";
    const ImportedChunkNameChangeOptionsType names = GetImportedChunkNameChangeOptions(folder);
    AppendPrefixSuffixLine(text, names.InstanceNamePrefix, names.InstanceNameSuffix,
                           " will be added to the name of every imported object.");
    AppendPrefixSuffixLine(text, names.LongNamePrefix, names.LongNameSuffix,
                           " will be added to the long name of every imported object.");
    if (names.NotesPrefix.GetLength() > 0)
        text << "\n\nThe following text will be added to the beginning of every imported object's notes:\n\n"
             << KV_StringSubs::Indent(names.NotesPrefix, Indent) << "\n";
    // The iterator is emptied into a vector first, since the heading needs the number of groups to
    // choose between singular and plural before the first group is printed.
    KV_Vector<KV_UID> groups;
    for (; groupIds.IsValid(); groupIds.Increment())
        groups.Append(groupIds.Value());
    if (groups.GetNumElements() > 0) {
        const KV_Map<KV_UID, KV_UID> settings = GetInitialGroupSettings(folder);
        text << "\n\n";
        AppendGroupLines(text, groups.GetNumElements());
        for (int32_t i = 0; i < groups.GetNumElements(); ++i) {
            // The ids must come from the current case, because CurrentGroup asserts that each
            // group exists there.
            const Dravik_Chunk_Group *group = CurrentGroup(groups[i]);
            KV_UID item;
            settings.GetValue(groups[i], item);
            text << Indent << group->GetInstanceName() << " = " << group->GetItemNameFromItemId(item) << "\n";
        }
    }
    return text;
}

// Joins prefix, name and suffix within the type's name limit by shortening the name and keeping
// the additions whole. With a limit of 10, the prefix "NEW-" and the suffix "-A" leave room for 4,
// so "Runway" becomes "NEW-Runw-A". Names that differ only beyond the cut come out the same, which
// is why the question about same names works with the finished names.
KV_String CreateModifiedInstanceName(KV_String name, const KV_String &prefix, const KV_String &suffix,
                                     const Dravik_ChunkType *type) {
    // With nothing to add, the name is returned as it is, without being cut to the limit.
    if (prefix.GetLength() == 0 && suffix.GetLength() == 0)
        return name;
    const int32_t maxLength = type->GetMaxNameLength();
    // When prefix and suffix alone exceed the limit, the room is negative. It is raised to 0, the
    // name vanishes, and the outer truncation cuts the joined additions to the limit.
    int32_t room = maxLength - prefix.GetLength() - suffix.GetLength();
    if (room < 0)
        room = 0;
    return KV_Truncate(prefix + KV_Truncate(name, room) + suffix, maxLength);
}

// Makes one key out of a chunk and one of its link fields, so a flat map can hold the old targets
// of every copy. The chunk passed must be the copy and not the imported chunk:
// AddChunkLinkFieldInfo stores under the copy's id and FixUpChunkLinkFields looks it up the same
// way. The index is cast so that the hash is taken over a fixed type.
KV_UID GetOldChunkLinkFieldInfoTableIndexId(const Dravik_Chunk *chunk,
                                            const Dravik_ChunkType_ChunkLinkFieldInfoType &field) {
    KV_Hasher hasher;
    hasher << chunk->GetInstanceId() << static_cast<int32_t>(field.Index);
    return hasher.GetHash();
}
} // namespace Dravik_ImportFromNoiseCaseFile

namespace Dravik_ImportFromNoiseCaseFile {
namespace {
// What a copy's link field held in the imported case: the target's UID and name when the imported
// case held the target, else the null UID and the empty name.
struct OldChunkLinkFieldInfoType {
    // Looked up among the copied ids first, to find the copy of the target.
    KV_UID TargetInstanceId;
    // Serves when the target was not copied: an object of this name in the current case can then
    // take its place.
    KV_String TargetInstanceName;
};

using ChosenIdentities = KV_Map<KV_UID, KV_Set<KV_UID>>;
using CopyList = KV_Vector<Dravik_Chunk *>;

// Every option the copying needs, read before anything is copied: options that cannot be read
// then change nothing in the current case.
struct ImportPlan {
    // Holds an entry for each importable multiple-instance type, even one whose filter passes
    // nothing. An absent entry therefore tells ChooseInstances that the type is not of that kind.
    KV_Map<KV_UID, MultipleInstanceChunkImportOptionsType> MultipleInstanceOptions;
    KV_Set<KV_UID> SingleInstanceTypesToImport;
    bool AutomaticallyImportLinkedChunks = false;
    // Kept as stored. Code that joins these texts to names must strip them first, in the same way
    // as FixUpNamesAndNotes, or it will arrive at different names.
    ImportedChunkNameChangeOptionsType NameChanges;
    KV_Map<KV_UID, KV_UID> InitialGroupSettings;
};

ImportPlan ReadPlan(KV_RegistryFolder *folder) {
    ImportPlan plan;
    const KV_Vector<const Dravik_ChunkType *> types = ImportChunkTypes();
    for (int32_t i = 0; i < types.GetNumElements(); ++i) {
        const KV_UID &id = types[i]->GetId();
        if (types[i]->GetInstanceNumber() == Dravik_ChunkType::InstanceNumber_Multiple)
            plan.MultipleInstanceOptions.AddOrUpdate(id, GetMultipleInstanceChunkImportOptions(id, folder));
        else if (GetSingleInstanceChunkImportOptions(id, folder).Import)
            plan.SingleInstanceTypesToImport.Add(id);
    }
    plan.AutomaticallyImportLinkedChunks = GetAutomaticallyImportLinkedChunks(folder);
    plan.NameChanges = GetImportedChunkNameChangeOptions(folder);
    plan.InitialGroupSettings = GetInitialGroupSettings(folder);
    return plan;
}

// Finds the set for a type or creates an empty one. The reference points into the map, so callers
// use it before they ask for another set and do not keep it while the map may grow.
KV_Set<KV_UID> &ChosenSet(ChosenIdentities &chosen, const KV_UID &typeId) {
    if (KV_Set<KV_UID> *set = chosen.GetPointerToValue(typeId))
        return *set;
    return chosen.AddNew(typeId, KV_Set<KV_UID>());
}

// Runs each type's filter against the imported case and collects the ids that pass. Since the ids
// go into a set, an object is chosen once however often it is offered.
ChosenIdentities ChooseInstances(Dravik_Case &importedCase, const ImportPlan &plan) {
    ChosenIdentities chosen;
    const KV_Vector<const Dravik_ChunkType *> types = ImportChunkTypes();
    for (int32_t i = 0; i < types.GetNumElements(); ++i) {
        const MultipleInstanceChunkImportOptionsType *options =
            plan.MultipleInstanceOptions.GetPointerToValue(types[i]->GetId());
        if (!options)
            continue;
        KV_Set<KV_UID> &set = ChosenSet(chosen, types[i]->GetId());
        for (auto it = Dravik_SortingAndFiltering_GetInstanceIdIterator(
                 Dravik_SortingOptions(types[i]->GetId()), options->FilteringOptions, importedCase);
             it.IsValid(); it.Increment())
            set.Add(it.Value());
    }
    return chosen;
}

// Adds the chunks the chosen ones link to, pass after pass until nothing is added; a target the
// current case holds under the same type and name is linked to rather than copied.
void AddAdditionalAutomaticallyImportedLinkedChunks(Dravik_Case &importedCase, ChosenIdentities &chosen) {
    Dravik_Case &currentCase = *Dravik_GetCurrentCase();
    // Suppose a chosen profile links to a track, and the track to a runway. The first pass adds
    // the track, the second adds the runway, and the third adds nothing and ends the loop. Chunks
    // that link in a circle also come to an end, because a target already in its set does not
    // count as added.
    for (bool added = true; added;) {
        added = false;
        // The walk goes over a copy because ChosenSet may add types to the map and ids to its sets
        // meanwhile. What is added in this pass has its own links followed in the next one.
        const ChosenIdentities snapshot = chosen;
        for (auto type = snapshot.GetIterator(); type.IsValid(); type.Increment()) {
            const Dravik_ChunkType *chunkType = Dravik_ChunkType::GetTypeFromId(type.Value().Key);
            const KV_Vector<Dravik_ChunkType_ChunkLinkFieldInfoType> fields = LinkFields(chunkType);
            for (auto id = type.Value().Value.GetIterator(); id.IsValid(); id.Increment()) {
                const Dravik_Chunk *imported = importedCase.GetChunkByInstanceId(id.Value());
                if (!imported)
                    continue;
                KV_AssertText(imported->GetChunkType() == chunkType,
                              "ImportedChunk->GetChunkType() == ChunkType", SourceFile);
                for (int32_t f = 0; f < fields.GetNumElements(); ++f) {
                    const KV_UID targetId = imported->GetLinkedFieldChunkId(fields[f]);
                    const Dravik_Chunk *target =
                        targetId.IsNull() ? nullptr : importedCase.GetChunkByInstanceId(targetId);
                    // The name compared is the imported one, without the prefix or suffix. A
                    // target skipped here is not followed further, so what it links to is not
                    // brought in through it. FixUpChunkLinkFields later finds its counterpart in
                    // the current case by that same name.
                    if (!target ||
                        currentCase.GetChunkByInstanceName(target->GetTypeId(), target->GetInstanceName()))
                        continue;
                    KV_Set<KV_UID> &set = ChosenSet(chosen, target->GetTypeId());
                    if (!set.Contains(targetId)) {
                        set.Add(targetId);
                        added = true;
                    }
                }
            }
        }
    }
}

// Notes where each link of the imported chunk led, while the imported case is at hand to give the
// target's name. Each field gets an entry, including one with no target, so the later pass has a
// record for every link field of the copy.
void AddChunkLinkFieldInfo(Dravik_Case &importedCase, const Dravik_Chunk &imported, const Dravik_Chunk &copy,
                           KV_Map<KV_UID, OldChunkLinkFieldInfoType> &oldLinks) {
    const KV_Vector<Dravik_ChunkType_ChunkLinkFieldInfoType> fields = LinkFields(copy.GetChunkType());
    for (int32_t f = 0; f < fields.GetNumElements(); ++f) {
        const KV_UID targetId = imported.GetLinkedFieldChunkId(fields[f]);
        const Dravik_Chunk *target =
            targetId.IsNull() ? nullptr : importedCase.GetChunkByInstanceId(targetId);
        oldLinks.AddOrUpdate(GetOldChunkLinkFieldInfoTableIndexId(&copy, fields[f]),
                             target ? OldChunkLinkFieldInfoType{targetId, target->GetInstanceName()}
                                    : OldChunkLinkFieldInfoType{});
    }
}

// The first step that changes the current case. It fills the copy list, the map from imported to
// new ids and the old link targets, which the passes after it need complete.
void CopyChunks(Dravik_Case &importedCase, const ImportPlan &plan, const ChosenIdentities &chosen,
                CopyList &copies, KV_Map<KV_UID, KV_UID> &identities,
                KV_Map<KV_UID, OldChunkLinkFieldInfoType> &oldLinks) {
    Dravik_Case &currentCase = *Dravik_GetCurrentCase();
    const KV_Vector<const Dravik_ChunkType *> types = ImportChunkTypes();
    for (int32_t i = 0; i < types.GetNumElements(); ++i) {
        const KV_UID &typeId = types[i]->GetId();
        if (types[i]->GetInstanceNumber() == Dravik_ChunkType::InstanceNumber_Single) {
            // A single-instance chunk is found by using its type id as its instance id, in both
            // cases.
            const Dravik_Chunk *imported = importedCase.GetChunkByInstanceId(typeId);
            if (!plan.SingleInstanceTypesToImport.Contains(typeId) || !imported)
                continue;
            KV_RegistryFolder folder;
            imported->SaveToFolder(&folder);
            // Overwrites the current case's own chunk instead of adding one, so the current case
            // must already hold it. The chunk does not join the copy list, and the renaming, group
            // and link passes leave it alone.
            currentCase.GetChunkByInstanceId(typeId)->LoadFromFolder(&folder);
            continue;
        }
        if (types[i]->GetInstanceNumber() != Dravik_ChunkType::InstanceNumber_Multiple) {
            KV_AssertFailed("false", SourceFile);
            continue;
        }
        const KV_Set<KV_UID> *set = chosen.GetPointerToValue(typeId);
        if (!set)
            continue;
        for (auto id = set->GetIterator(); id.IsValid(); id.Increment()) {
            const Dravik_Chunk *imported = importedCase.GetChunkByInstanceId(id.Value());
            if (!imported)
                continue;
            // The content travels through a temporary folder: the imported chunk saves itself
            // there and the copy loads from it. After loading, the copy's link fields may still
            // hold ids of the imported case, which FixUpChunkLinkFields replaces.
            KV_RegistryFolder folder;
            imported->SaveToFolder(&folder);
            Dravik_Chunk *copy = currentCase.AddChunk(typeId, KV_UID());
            copy->SetInstanceName(imported->GetInstanceName());
            copy->LoadFromFolder(&folder);
            copies.Append(copy);
            // One imported id may stand for one copy only, or links to it would have two possible
            // targets. The sets rule out repeats within a type; this catches an id chosen under
            // two types.
            KV_AssertText(!identities.ContainsKey(id.Value()), "!IdentityMap.Contains(ImportedId)",
                          SourceFile);
            identities.AddOrUpdate(id.Value(), copy->GetInstanceId());
            // Has to come after the copy is added, because the table key is made from the copy's
            // own id.
            AddChunkLinkFieldInfo(importedCase, *imported, *copy, oldLinks);
        }
    }
}

// Only the outer side of a prefix is stripped. "  NEW " becomes "NEW ", which keeps the blank that
// separates it from the name; StripTrailingBlanks does the same for a suffix from the other end.
KV_String StripLeadingBlanks(const KV_String &text) {
    return KV_Strip(text, Strip_Leading, ' ');
}
KV_String StripTrailingBlanks(const KV_String &text) {
    return KV_Strip(text, Strip_Trailing, ' ');
}

// Puts the prefix on a line of its own above the old notes. "Imported" and "Old text" are joined
// by one line break, and none is added when the prefix ends with one or the notes begin with one.
// Notes that are empty or only white space give way to the prefix alone.
KV_String PrefixedNotes(const KV_String &prefix, const KV_String &notes) {
    const KV_String old = KV_StringSubs::StripWhiteSpace(notes, Strip_Trailing);
    if (old.GetLength() == 0)
        return prefix;
    // The length test keeps the index from falling to -1 for an empty prefix. The old notes need
    // no such test, since empty ones have already returned.
    const bool prefixEndsLine = prefix.GetLength() > 0 && prefix.GetCharPtr()[prefix.GetLength() - 1] == '\n';
    const bool oldBeginsLine = old.GetCharPtr()[0] == '\n';
    return prefix + (prefixEndsLine || oldBeginsLine ? "" : "\n") + old;
}

void FixUpNamesAndNotes(const CopyList &copies, const ImportedChunkNameChangeOptionsType &options) {
    const KV_String namePrefix = StripLeadingBlanks(options.InstanceNamePrefix);
    const KV_String nameSuffix = StripTrailingBlanks(options.InstanceNameSuffix);
    const KV_String longPrefix = StripLeadingBlanks(options.LongNamePrefix);
    const KV_String longSuffix = StripTrailingBlanks(options.LongNameSuffix);
    const KV_String notesPrefix = KV_StringSubs::StripWhiteSpace(options.NotesPrefix, Strip_Leading);
    // Measured after stripping, so additions made only of blanks count as none and the copies stay
    // untouched.
    if (namePrefix.GetLength() + nameSuffix.GetLength() + longPrefix.GetLength() + longSuffix.GetLength() +
            notesPrefix.GetLength() ==
        0)
        return;
    // The long name limit does not depend on the type, so the room is worked out once for all
    // copies. The limit for instance names does depend on it and is fetched for each copy in
    // CreateModifiedInstanceName.
    const int32_t maxLongName = Dravik_GetMaxLongNameLength();
    int32_t longRoom = maxLongName - longPrefix.GetLength() - longSuffix.GetLength();
    if (longRoom < 0)
        longRoom = 0;
    for (int32_t i = 0; i < copies.GetNumElements(); ++i) {
        Dravik_Chunk *copy = copies[i];
        copy->SetInstanceName(CreateModifiedInstanceName(copy->GetInstanceName(), namePrefix, nameSuffix,
                                                         copy->GetChunkType()));
        // A long name is rewritten only when there is something to add; otherwise it is neither
        // stripped nor cut.
        if (longPrefix.GetLength() > 0 || longSuffix.GetLength() > 0)
            copy->SetLongName(KV_Truncate(
                longPrefix + KV_Truncate(KV_Strip(copy->GetLongName(), Strip_Both, ' '), longRoom) +
                    longSuffix,
                maxLongName));
        if (notesPrefix.GetLength() > 0)
            copy->SetNotes(PrefixedNotes(notesPrefix, copy->GetNotes()));
    }
}

// The name a copy of the chunk will bear once its name is set and the name options applied, as
// the copying and FixUpNamesAndNotes give it.
KV_String CopiedInstanceName(const Dravik_Chunk &imported,
                             const ImportedChunkNameChangeOptionsType &options) {
    // Blanks are stripped before joining and again afterwards, since a cut can leave one at the
    // end. With a limit of 5 and the prefix "X-", the name "AB CD" is cut to "AB ", joined to
    // "X-AB " and stripped to "X-AB".
    const auto stripped = [](const KV_String &name) { return KV_Strip(name, Strip_Both, ' '); };
    return stripped(CreateModifiedInstanceName(
        stripped(imported.GetInstanceName()), StripLeadingBlanks(options.InstanceNamePrefix),
        StripTrailingBlanks(options.InstanceNameSuffix), imported.GetChunkType()));
}

// The copies that would bear the name of an object of their type that the current case holds, or
// of another copy: the user is told and asked before anything is copied, since two objects of one
// name are a fault the case check reports. Cancel imports nothing.
void AskAboutSameNamedCopies(Dravik_Case &importedCase, const ImportPlan &plan,
                             const ChosenIdentities &chosen) {
    std::vector<Dravik_ImportedNames> imports;
    const KV_Vector<const Dravik_ChunkType *> types = ImportChunkTypes();
    for (int32_t i = 0; i < types.GetNumElements(); ++i) {
        const KV_Set<KV_UID> *set = chosen.GetPointerToValue(types[i]->GetId());
        // Single-instance chunks are overwritten in place and add no second object, so they cannot
        // bring in a second name.
        if (!set || types[i]->GetInstanceNumber() != Dravik_ChunkType::InstanceNumber_Multiple)
            continue;
        Dravik_ImportedNames imported{types[i], {}};
        for (auto id = set->GetIterator(); id.IsValid(); id.Increment())
            if (const Dravik_Chunk *chunk = importedCase.GetChunkByInstanceId(id.Value()))
                imported.Names.push_back(CopiedInstanceName(*chunk, plan.NameChanges));
        imports.push_back(imported);
    }
    // Nothing is returned, so a Cancel can stop the import only by an exception. It leaves through
    // AddImportedChunksToCurrentCase before the first copy is made.
    Dravik_AskAboutSameNamedImports(imports, "; a prefix or a suffix on the \"Name and Notes\" page gives "
                                             "them names of\ntheir own.");
}

// Gives the copies the item chosen for each stored group. A setting whose group is no longer in
// the current case is skipped, and so is a copy of a type the group does not apply to.
void FixUpInitialGroupSettings(const CopyList &copies, const KV_Map<KV_UID, KV_UID> &settings) {
    for (auto it = settings.GetIterator(); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_Group *group = Dravik_GetGroup(it.Value().Key, *Dravik_GetCurrentCase());
        if (!group)
            continue;
        for (int32_t i = 0; i < copies.GetNumElements(); ++i) {
            if (!group->GetApplicableChunkTypes().Contains(copies[i]->GetTypeId()))
                continue;
            // The copy's whole map is fetched, changed in one entry and set again, so its settings
            // for other groups survive.
            KV_Map<KV_UID, KV_UID> groupSettings = copies[i]->GetGroupSettings();
            groupSettings.AddOrUpdate(it.Value().Key, it.Value().Value);
            copies[i]->SetGroupSettings(groupSettings);
        }
    }
}

KV_UID FindTargetByName(const OldChunkLinkFieldInfoType &old,
                        const Dravik_ChunkType_ChunkLinkFieldInfoType &field, const KV_String &prefix,
                        const KV_String &suffix) {
    Dravik_Case &currentCase = *Dravik_GetCurrentCase();
    const KV_String modified = CreateModifiedInstanceName(old.TargetInstanceName, prefix, suffix,
                                                          Dravik_ChunkType::GetTypeFromId(field.TargetType));
    for (const KV_String &name : {modified, old.TargetInstanceName})
        for (const KV_UID &type : {field.TargetType, field.SecondTargetType})
            if (!type.IsNull())
                if (const Dravik_Chunk *found = currentCase.GetChunkByInstanceName(type, name))
                    return found->GetInstanceId();
    return KV_UID();
}

// Points the copies' links into the current case. Each link field is set on every path, to a
// target or to the null UID, so no id loaded from the imported case is left behind. It needs the
// finished id map, and so runs after the last copy is made.
void FixUpChunkLinkFields(const CopyList &copies, const ImportPlan &plan,
                          const KV_Map<KV_UID, KV_UID> &identities,
                          const KV_Map<KV_UID, OldChunkLinkFieldInfoType> &oldLinks) {
    const KV_String prefix = StripLeadingBlanks(plan.NameChanges.InstanceNamePrefix);
    const KV_String suffix = StripTrailingBlanks(plan.NameChanges.InstanceNameSuffix);
    for (int32_t i = 0; i < copies.GetNumElements(); ++i) {
        Dravik_Chunk *copy = copies[i];
        const Dravik_ChunkType *type = copy->GetChunkType();
        KV_AssertText(type->GetInstanceNumber() == Dravik_ChunkType::InstanceNumber_Multiple,
                      "ChunkType->GetInstanceNumber() == Dravik_ChunkType::InstanceNumber_Multiple",
                      SourceFile);
        const MultipleInstanceChunkImportOptionsType *options =
            plan.MultipleInstanceOptions.GetPointerToValue(type->GetId());
        const KV_Vector<Dravik_ChunkType_ChunkLinkFieldInfoType> fields = LinkFields(type);
        for (int32_t f = 0; f < fields.GetNumElements(); ++f) {
            ChunkLinkFieldOptionsType choice;
            if (options)
                options->ChunkLinkFieldOptions.GetValue(fields[f].Index, choice);
            if (choice.InitialValue == ChunkLinkField_LeaveUndefined) {
                copy->SetLinkedFieldChunkId(fields[f], KV_UID());
                continue;
            }
            // Any other number than the two choices comes only from a hand-edited store; it is taken
            // as the default, so that no copy keeps pointing into the other case.
            OldChunkLinkFieldInfoType old;
            oldLinks.GetValue(GetOldChunkLinkFieldInfoTableIndexId(copy, fields[f]), old);
            KV_UID target;
            // The copy of the old target comes first, then an object of the same name. If target 7
            // was copied as 42, the link becomes 42; if it was not copied, its name is searched
            // for. An empty name means the field had no target in the imported case, and the link
            // stays null.
            if (!identities.GetValue(old.TargetInstanceId, target) && old.TargetInstanceName.GetLength() > 0)
                target = FindTargetByName(old, fields[f], prefix, suffix);
            copy->SetLinkedFieldChunkId(fields[f], target);
        }
    }
}

// Lists the copies under one heading per type by comparing each with its neighbours, which works
// because copies of a type are adjacent. For two tracks and a runway, headings come at 0 and 2 and
// blank lines after 1 and 2. Single-instance options are not listed, as they are not in the copy
// list.
KV_String ImportDetails(const CopyList &copies) {
    KV_StringStream text;
    text << "\n\n\n                        IMPORT DETAILS\n\n";
    for (int32_t i = 0; i < copies.GetNumElements(); ++i) {
        const Dravik_ChunkType *type = copies[i]->GetChunkType();
        if (i == 0 || copies[i - 1]->GetChunkType() != type)
            text << "The following " << type->GetLowerCasePluralName() << " were imported:\n";
        text << Indent << copies[i]->GetInstanceName() << "\n";
        if (i + 1 == copies.GetNumElements() || copies[i + 1]->GetChunkType() != type)
            text << "\n";
    }
    return text;
}
} // namespace

// Up to and including the question about names, the current case is only read. An exception from
// the copying onwards can leave it half changed, so the caller must hold a copy to put back.
void AddImportedChunksToCurrentCase(Dravik_Case &importedCase, KV_RegistryFolder *folder) {
    const ImportPlan plan = ReadPlan(folder);
    ChosenIdentities chosen = ChooseInstances(importedCase, plan);
    if (plan.AutomaticallyImportLinkedChunks)
        AddAdditionalAutomaticallyImportedLinkedChunks(importedCase, chosen);
    AskAboutSameNamedCopies(importedCase, plan, chosen);
    CopyList copies;
    KV_Map<KV_UID, KV_UID> identities;
    KV_Map<KV_UID, OldChunkLinkFieldInfoType> oldLinks;
    CopyChunks(importedCase, plan, chosen, copies, identities, oldLinks);
    FixUpNamesAndNotes(copies, plan.NameChanges);
    FixUpInitialGroupSettings(copies, plan.InitialGroupSettings);
    // Last of the passes, since a copy may link to one made after it and the id map must already
    // know both.
    FixUpChunkLinkFields(copies, plan, identities, oldLinks);
    const KV_String summary =
        GetSummaryText(importedCase, GetImportFromCaseFileName(folder),
                       GetApplicableInitialGroups(importedCase, *Dravik_GetCurrentCase()), folder);
    // Recorded after the passes so that the details show the names the copies finally bear.
    Dravik_RecordHistoryEvent(Dravik_HistoryEvent_ImportNoiseCaseFile, summary + ImportDetails(copies));
}
namespace {
// Must stay equal to the name that GetImportFromCaseFileName reads, or the chosen file would not
// be offered again.
constexpr char ImportFromCaseFileNameKey[] = "ImportFromCaseFileName";

KV_String Quoted(const KV_String &text) {
    return "\"" + text + "\"";
}

// The file to read: the question's answer, remembered before the file is read, so a file that
// fails to load is offered again.
KV_FileName ChooseImportFile() {
    ImportFileQuestion question{GetImportFromCaseFileName(GetOptionsFolder())};
    Dravik_AskQuestion(question);
    KV_SetFileName(GetOptionsFolder(), ImportFromCaseFileNameKey, question.FileName);
    return question.FileName;
}

// Fits Dravik_LoadCase to the two-argument form that the reader table calls.
void LoadCaseDiscardingFormat(const KV_FileName &fileName, Dravik_Case &aCase) {
    Dravik_LoadCase(fileName, aCase);
}

void ImportOPS(const KV_FileName &fileName, Dravik_Case &aCase) {
    Dravik_ImportCase_OPS(fileName, aCase, 0);
}

// The readers of the file kinds the import offers, in the order their recognisers are asked.
struct ImportReader {
    bool (*Contains)(const KV_FileName &);
    void (*Read)(const KV_FileName &, Dravik_Case &);
};
// The first reader whose Contains accepts the file gets it, so the order decides when two would
// accept the same file.
const ImportReader ImportReaders[] = {
    {Dravik_ContainsCase, LoadCaseDiscardingFormat},
    {Dravik_ContainsCase_OPS, ImportOPS},
    {Dravik_ContainsCase_DVK, Dravik_ImportCase_DVK},
    {Dravik_ContainsCase_Rivvel2, Dravik_ImportCase_Rivvel2},
    {Dravik_ContainsCase_Rivvel3, Dravik_ImportCase_Rivvel3},
};

} // namespace

// Fills the given case from the first reader that recognises the file. A reader that fails ends
// the loading; the readers after it are not tried.
void LoadImportCase(const KV_FileName &fileName, Dravik_Case &importedCase) {
    try {
        for (const ImportReader &reader : ImportReaders)
            if (reader.Contains(fileName)) {
                reader.Read(fileName, importedCase);
                return;
            }
        // Thrown inside the try block on purpose: the handler below then adds the file's path to
        // this message as well.
        throw KV_Exception("Error Reading Noise Case File", "Dravik cannot recognize the type of this file.");
    } catch (KV_Exception &e) {
        e.AppendToDescription("This error occurred while attempting to read data from the file " +
                              Quoted(fileName.GetAbsolutePathName()) + ".");
        // Rethrows the same exception with the longer description. Exceptions that are not a
        // KV_Exception pass through unchanged.
        throw;
    }
}

namespace {
// The imported objects (those the case did not hold before) that its coordinate system shows
// beyond its fields are named, with OK to keep the import and Cancel to take it back.
bool AcceptedObjectsBeyondTheCoordinateSystem(Dravik_Case &current, Dravik_Case &before) {
    // Imported objects are recognised by an instance id that the snapshot does not hold, which
    // depends on the snapshot having kept the ids. Single-instance chunks changed in place have an
    // id known to both and are not counted.
    std::vector<const Dravik_Chunk *> imported;
    for (auto type = Dravik_ChunkType::GetRegisteredTypes_User(); type.IsValid(); type.Increment())
        for (auto it = current.GetChunksByTypeId(type.Value()->GetId()); it.IsValid(); it.Increment())
            if (!before.GetChunkByInstanceId(it.Value().Chunk->GetInstanceId()))
                imported.push_back(it.Value().Chunk);
    const KV_String text = Dravik_ObjectsBeyondCoordinateFieldsText(
        current, "Some of the objects imported lie outside this case's coordinate system.",
        Dravik_GetObjectsBeyondCoordinateFields(current, imported));
    // Empty text means there is nothing to report, and the import stands without a question.
    if (text.IsEmpty())
        return true;
    return Dravik_GetCaseUserInterface().AskOKOrCancel(
               text + "\n\nChoose OK to keep the import, or Cancel to leave the case as it was.",
               "Objects Outside the Coordinate System", Dravik_NoticeType::Warning,
               Dravik_Answer::OK) == Dravik_Answer::OK;
}
} // namespace

void ImportFromNoiseCaseFile() {
    Dravik_NoteUserAction_Before(Dravik_UserAction_Command);
    const KV_FileName fileName = ChooseImportFile();
    Dravik_Case importedCase;
    // Loading comes before the options question because that question works with the imported
    // case's contents. The current case is not involved yet.
    LoadImportCase(fileName, importedCase);
    ImportOptionsQuestion options{importedCase, fileName};
    Dravik_AskQuestion(options);
    // A failure part way through the copying would leave some copies in the case outside any
    // closed action, where undo cannot reach them: the case is put back as it was first.
    Dravik_Case *current = Dravik_GetCurrentCase();
    // Taken just before the copying. It serves twice: to undo a failed or declined import, and to
    // tell imported objects from those that were there before.
    Dravik_Case before;
    before.Copy(*current);
    try {
        AddImportedChunksToCurrentCase(importedCase);
    } catch (...) {
        current->Copy(before);
        Dravik_NoteUserAction_After(Dravik_UserAction_Command);
        throw;
    }
    // Objects of a case elsewhere may lie beyond the fields of this case's coordinate system (a
    // zone always used): the user is told which before the import stands, and may take it back.
    if (!AcceptedObjectsBeyondTheCoordinateSystem(*current, before))
        current->Copy(before);
    // Reached whether the import was kept or taken back, so the action opened at the start is
    // closed either way.
    Dravik_NoteUserAction_After(Dravik_UserAction_Command);
}

} // namespace Dravik_ImportFromNoiseCaseFile
