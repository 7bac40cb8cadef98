/*
 * Holds the state and behaviour that case objects share: names, document symbols, checks,
 * checksums, and saving to and loading from a registry folder. A change runs through NoteUpdate,
 * which marks the checksums stale and tells the containing case, and only then is the field
 * altered. The checksums are worked out again when one is next asked for, with the subclass adding
 * its own fields through Hash. Saving writes group choices with both ids and names, and loading
 * uses the names when the ids do not fit the case. A chunk may have no case or no type yet, so
 * most paths test for null first.
 */
#include "Dravik_Chunk.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkDrawer.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkLinks.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_SortedWalk.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KVFO_DocumentStream.h"
#include "KVGIS_GeodesicSupport.h"
#include "KV_Assert.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "TESSAM_Checksum.h"

#include <string>

namespace {
constexpr char SourceFile[] = "editor/case/Dravik_Chunk";

// The keys of the fields every chunk stores, made once: every chunk of a file is read through
// them.
struct CommonFieldKeys {
    KV_String LongName{"LongName"};
    KV_String Notes{"Notes"};
    KV_String ManualHomeView{"ManualHomeView"};
    KV_String MapAnnotations{"MapAnnotations"};
    KV_String GroupSettings{"GroupSettings"};
};
// Built on the first call, so the keys exist whenever a chunk needs them and do not depend on the
// order in which static objects are set up.
const CommonFieldKeys &CommonKeys() {
    static const CommonFieldKeys keys;
    return keys;
}

// Takes off blanks only, at both ends; a tab or line end is not in the set given to KV_Strip.
KV_String StripSpaces(const KV_String &text) {
    return KV_Strip(text, Strip_Both, ' ');
}

struct MapAnnotationPair {
    KV_UID ChunkTypeId;
    Dravik_FilteringOptions Filter;
};

// One stored group choice. The names travel beside the ids so that LoadGroupSettings can still
// find the group and item when the ids are unknown to the case.
struct GroupSettingPair {
    KV_UID Group;
    KV_String GroupName;
    KV_UID Value;
    KV_String ValueName;
};
} // namespace

Dravik_Chunk::Dravik_Chunk() = default;

// Written out member by member so that CountedInTypeSums is left at false; a field added to the
// class must be added here too or copies lose it. The copy keeps the case pointer, so its setters
// notify that same case, and it takes over the cached checksums with their dirty flag, so a clean
// copy needs no new hashing.
Dravik_Chunk::Dravik_Chunk(const Dravik_Chunk &other)
    : ChunkType(other.ChunkType), ContainingCase(other.ContainingCase),
      ContainingTypeInstanceManager(other.ContainingTypeInstanceManager), InstanceId(other.InstanceId),
      InstanceName(other.InstanceName), LongName(other.LongName), Notes(other.Notes),
      ManualHomeView(other.ManualHomeView), GroupSettings(other.GroupSettings),
      MapAnnotations(other.MapAnnotations), CacheDirty(other.CacheDirty),
      Cache_UndoChecksum(other.Cache_UndoChecksum), Cache_ListChecksum(other.Cache_ListChecksum),
      Cache_FullChecksum(other.Cache_FullChecksum) {}

Dravik_BBox Dravik_Chunk::GetDefaultHomeView() const {
    const Dravik_ChunkDrawer *drawer = Dravik_FindChunkDrawer(*this);
    // A drawer may exist without supplying this function, so both are tested before the general
    // default is used.
    return drawer && drawer->GetDefaultHomeView ? drawer->GetDefaultHomeView(*this)
                                                : Dravik_GetDefaultHomeView();
}

void Dravik_Chunk::Draw(Dravik_ChunkDrawContext &context) const {
    if (const Dravik_ChunkDrawer *drawer = Dravik_FindChunkDrawer(*this); drawer && drawer->Draw)
        drawer->Draw(*this, context);
}

// Replaces symbolText with its value and returns true, or leaves it untouched and returns false
// when the symbol is not one of these.
bool Dravik_Chunk::ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &, bool) const {
    if (symbolText == "OBJECTTYPENAME") {
        symbolText = GetTypeName();
    } else if (symbolText == "OBJECTTYPEPLURALNAME") {
        symbolText = ChunkType ? ChunkType->GetPluralName() : KV_String();
    } else if (symbolText == "OBJECTTYPENAMEANDOBJECTNAME") {
        KV_String text = GetTypeName();
        // An object named like its type gives the name once: type "Setup" with name "Setup" yields
        // "Setup", while type "Runway" with name "09L" yields "Runway 09L".
        if (!(text == InstanceName)) {
            text.Append(" ");
            text.Append(InstanceName);
        }
        symbolText = text;
    } else if (symbolText == "OBJECTNAME") {
        symbolText = InstanceName;
    } else if (symbolText == "OBJECTLONGNAME") {
        symbolText = LongName;
    } else if (symbolText == "OBJECTNAMES") {
        symbolText = Dravik_CreateCompositeObjectName(InstanceName, LongName);
    } else {
        return false;
    }
    return true;
}

// Returns true when the symbol belongs to this method, even if nothing is written to the stream;
// false means that it is neither the notes nor a group symbol.
bool Dravik_Chunk::ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                           KVFO_DocumentStream &stream) const {
    if (symbolText == "OBJECTNOTES") {
        ProcessMultipleLineFlowObjectSymbol(Notes, stream);
        return true;
    }
    const KV_String &prefix = Dravik_GetGroupSymbolPrefix();
    // The length is tested first so that Left is not asked for more characters than the symbol
    // has.
    if (symbolText.GetLength() < prefix.GetLength() || !(symbolText.Left(prefix.GetLength()) == prefix))
        return false;
    const KV_UID none;
    // Text that does not parse gives the default UID instead of an error, and the group lookup
    // then decides.
    const KV_UID groupId = KV_UID::ParseTextRepresentation(argument, &none);
    const Dravik_Chunk_Group *group = ContainingCase ? Dravik_GetGroup(groupId, *ContainingCase) : nullptr;
    // The symbol is still a group symbol, so it counts as handled and simply produces no text.
    if (!group)
        return true;
    KV_UID chosen;
    // With no stored choice the lookup leaves chosen at its default UID, and the group is asked
    // for the name of that.
    GroupSettings.GetValue(groupId, chosen);
    stream << KVXML_EncodeSpecialCharacters(group->GetItemNameFromItemId(chosen),
                                            KVFO_DocumentStream::TextEncodingFlags);
    return true;
}

void Dravik_Chunk::ProcessMultipleLineFlowObjectSymbol(const KV_String &text, KVFO_DocumentStream &stream) {
    if (text.GetLength() == 0)
        return;
    int32_t start = 0;
    // Runs one step past the last character so that a final line without a line end is written
    // too. For "a\r\nb" (length 4), i = 2 finds the line end and writes "a" and a break, then i =
    // 4 writes "b" with no break.
    for (int32_t i = 0; i <= text.GetLength(); ++i) {
        if (i < text.GetLength() && text[i] != '\n')
            continue;
        int32_t end = i;
        // Drops the carriage return of a two-character line end. The test end > start keeps an
        // empty line from looking back into the line before it.
        if (end > start && text[end - 1] == '\r')
            --end;
        stream << KVXML_EncodeSpecialCharacters(KV_String(text.GetCharPtr() + start, end - start),
                                                KVFO_DocumentStream::TextEncodingFlags);
        // The break is written for a real line end only, so text that ends in one finishes with a
        // break.
        if (i < text.GetLength())
            stream << "<kvfo_linebreak/>";
        start = i + 1;
    }
}

// Knows the two keys common to chunks; another key gives an empty string, so a subclass with more
// keys must handle them in its override.
KV_String Dravik_Chunk::GetSortingAndFilteringKeyValue(const KV_UID &key, Dravik_Case &, bool) const {
    if (key == Dravik_GetSortingAndFilteringKey_Name())
        return InstanceName;
    if (key == Dravik_GetSortingAndFilteringKey_LongName())
        return LongName;
    return KV_String();
}

// A type with link fields has to override this and the setter below. Reaching the base version is
// a programming error, and the default UID is there only to complete the function.
KV_UID Dravik_Chunk::GetLinkedFieldChunkId(const Dravik_ChunkType_ChunkLinkFieldInfoType &) const {
    KV_AssertFailed("false", SourceFile);
    return KV_UID();
}

void Dravik_Chunk::SetLinkedFieldChunkId(const Dravik_ChunkType_ChunkLinkFieldInfoType &, const KV_UID &) {
    KV_AssertFailed("false", SourceFile);
}

// Checks the name length for types that can have several instances; a name of exactly the maximum
// length passes. With a maximum of 8, a name of 9 characters is reported.
void Dravik_Chunk::CheckCase(Dravik_MessageSetGenerator &generator) const {
    if (!ChunkType || !ChunkType->IsMultipleInstance())
        return;
    if (InstanceName.GetLength() <= ChunkType->GetMaxNameLength())
        return;
    KV_String text("The following ");
    text.Append(ChunkType->GetLowerCasePluralName());
    text.Append(" have names that are too long.  A ");
    text.Append(ChunkType->GetLowerCaseName());
    text.Append(" name's length must be ");
    text.Append(KV_String(std::to_string(ChunkType->GetMaxNameLength()).c_str()));
    text.Append(" characters or less.");
    // The text names the type and the limit but not the chunk; the id passed beside it tells which
    // object is meant.
    generator.AddError(text, InstanceId);
}

const KV_UID &Dravik_Chunk::GetTypeId() const {
    // Static because a reference is returned: the value for a chunk without a type has to outlive
    // the call.
    static const KV_UID none;
    return ChunkType ? ChunkType->GetId() : none;
}

const KV_String &Dravik_Chunk::GetTypeName() const {
    static const KV_String none;
    return ChunkType ? ChunkType->GetName() : none;
}

// For callers that need a case; asserts that there is one. Code that may run on a chunk not yet in
// a case should ask IsInCase first.
Dravik_Case *Dravik_Chunk::GetContainingCase() const {
    KV_AssertText(ContainingCase, "ContainingCase", SourceFile);
    return ContainingCase;
}

// Must come before the field is changed. Only the first change after the checksums were computed
// reaches the case; later ones find the flag already set and return at once.
void Dravik_Chunk::NoteUpdate() {
    if (!CacheDirty)
        SetCacheDirty();
}

void Dravik_Chunk::SetCacheDirty() {
    // A direct caller must know that the chunk is clean; NoteUpdate makes that test for everyone
    // else.
    KV_AssertText(!CacheDirty, "not CacheDirty", SourceFile);
    CacheDirty = true;
    // The cached checksums still hold the values from before the change here, because they are
    // replaced only in InsureCacheClean. The flag is already set, though, so asking for a checksum
    // from inside this call would compute it anew.
    if (ContainingCase)
        ContainingCase->NoteChunkChanged(this);
}

void Dravik_Chunk::ConstructorSetInitialInstanceName(const KV_String &name) {
    // Sets the name without telling the case, which is right only while no checksum has been
    // computed, as in a constructor.
    KV_AssertText(CacheDirty, "CacheDirty", SourceFile);
    InstanceName = StripSpaces(name);
}

void Dravik_Chunk::SetInstanceName(const KV_String &name) {
    // Stripped before the comparison, so changing "A" to "A " counts as no change and leaves the
    // checksums clean.
    const KV_String newName = StripSpaces(name);
    if (newName == InstanceName)
        return;
    NoteUpdate();
    // The old name is copied before it is overwritten, as the case is given both. By the time of
    // that call the chunk already answers with the new name.
    const KV_String oldName = InstanceName;
    InstanceName = newName;
    if (ContainingCase)
        ContainingCase->NoteChunksNewName(ContainingTypeInstanceManager, this, oldName, newName);
}

void Dravik_Chunk::SetLongName(const KV_String &text) {
    // An equal text returns early, so the chunk is not marked as changed and the case hears
    // nothing.
    if (text == LongName)
        return;
    NoteUpdate();
    LongName = text;
}

void Dravik_Chunk::SetNotes(const KV_String &text) {
    if (text == Notes)
        return;
    NoteUpdate();
    Notes = text;
}

// The manual view is returned as it stands, while the default view is a plane rectangle that is
// first turned into a polygon and transformed to storage coordinates. That second path needs a
// containing case.
KVCG_Polygon Dravik_Chunk::GetHomeView() const {
    if (IsManualHomeViewSet())
        return ManualHomeView;
    return Dravik_GetPlaneToStoreageTransformation(*GetContainingCase())
        .Transform(KVCG_Polygon(GetDefaultHomeView()));
}

void Dravik_Chunk::ResetManualHomeView() {
    ManualHomeView = KVCG_Polygon();
}

void Dravik_Chunk::SetGroupSettings(const KV_Map<KV_UID, KV_UID> &settings) {
    // No comparison is made here, so even an identical map marks the chunk as changed; the same
    // holds for SetMapAnnotations.
    NoteUpdate();
    GroupSettings = settings;
}

void Dravik_Chunk::SetMapAnnotations(const KV_Map<KV_UID, Dravik_FilteringOptions> &annotations) {
    NoteUpdate();
    MapAnnotations = annotations;
}

// A type without an entry counts as pass-none, in keeping with the setter below, which stores no
// entry for such a filter.
bool Dravik_Chunk::AreMapAnnotationsFilterOptionsSetToPassNone(const KV_UID &chunkTypeId) const {
    const Dravik_FilteringOptions *options = MapAnnotations.GetPointerToValue(chunkTypeId);
    return !options || options->IsPassNoneFilter();
}

Dravik_FilteringOptions Dravik_Chunk::GetMapAnnotationsFilterOptions(const KV_UID &chunkTypeId) const {
    const Dravik_FilteringOptions *options = MapAnnotations.GetPointerToValue(chunkTypeId);
    return options ? *options
                   : Dravik_FilteringOptions(chunkTypeId, Dravik_FilteringOptions::FilterMethod_PassNone);
}

void Dravik_Chunk::SetMapAnnotationsFilterOptions(const KV_UID &chunkTypeId,
                                                  const Dravik_FilteringOptions &options) {
    NoteUpdate();
    // The filter carries its own chunk type id, which must agree with the key it is filed under.
    KV_AssertText(chunkTypeId == options.GetChunkTypeId(), "ChunkTypeId == FilteringOptions.GetChunkTypeId()",
                  SourceFile);
    // Removing the entry keeps one form for "show nothing". Otherwise a type set to pass-none and
    // a type never set would give different checksums, since the entry count and the entries are
    // hashed.
    if (options.IsPassNoneFilter())
        MapAnnotations.RemoveImp(chunkTypeId, false);
    else
        MapAnnotations.AddOrUpdate(chunkTypeId, options);
}

KV_UID Dravik_Chunk::GetUndoChecksum() const {
    InsureCacheClean();
    return Cache_UndoChecksum;
}

KV_UID Dravik_Chunk::GetListChecksum() const {
    InsureCacheClean();
    return Cache_ListChecksum;
}

KV_UID Dravik_Chunk::GetFullChecksum() const {
    InsureCacheClean();
    return Cache_FullChecksum;
}

// Adds the chosen item of each group that applies to this chunk's type to all three checksums. The
// group's own id is not hashed, so the result depends on the order in which Dravik_GetGroups walks
// the groups. Settings for groups that do not apply have no effect, and a chunk outside a case
// adds nothing.
void Dravik_Chunk::HashGroupChoices(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    if (!ContainingCase)
        return;
    for (auto it = Dravik_GetGroups(*ContainingCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_Group *group = it.Value();
        if (!group || !group->GetApplicableChunkTypes().Contains(GetTypeId()))
            continue;
        KV_UID chosen;
        // With no stored choice, the item the group answers for a default UID is hashed. A chunk
        // that never chose and one that has that same item stored therefore get equal checksums.
        if (!GroupSettings.GetValue(group->GetInstanceId(), chosen))
            chosen = group->InsureItemIdValid(KV_UID());
        undo << chosen;
        list << chosen;
        full << chosen;
    }
}

// Works out the three checksums together when the chunk is dirty. Notes, map annotations and the
// manual view go into undo and full but not list, so editing the notes leaves the list checksum as
// it was. Changing the order or set of values hashed here changes the checksums of every chunk.
void Dravik_Chunk::InsureCacheClean() const {
    if (!CacheDirty)
        return;
    // Cleared before the hashing, so a checksum getter reached from Hash would return the old
    // cached value and not start this method again.
    CacheDirty = false;
    KV_Hasher undo, list, full;
    undo << InstanceId;
    TESSAM_HashText(undo, InstanceName);
    TESSAM_HashText(undo, LongName);
    TESSAM_HashText(undo, Notes);
    list << InstanceId;
    TESSAM_HashText(list, InstanceName);
    TESSAM_HashText(list, LongName);
    full << InstanceId;
    TESSAM_HashText(full, InstanceName);
    TESSAM_HashText(full, LongName);
    TESSAM_HashText(full, Notes);
    HashGroupChoices(undo, list, full);
    // The count goes in ahead of the entries, so that an empty map also leaves its mark and the
    // entries are set apart from what follows.
    const int32_t count = MapAnnotations.GetNumElements();
    undo << count;
    full << count;
    // Sorted by key because equal maps must hash alike, however their entries came to be stored.
    const auto annotations = Dravik_GetEntriesInKeyOrder(MapAnnotations);
    for (int32_t i = 0; i < annotations.GetNumElements(); ++i) {
        undo << annotations[i]->Key << annotations[i]->Value;
        full << annotations[i]->Key << annotations[i]->Value;
    }
    undo << ManualHomeView;
    full << ManualHomeView;
    // The subclass adds its fields last, after the common ones and before the results are taken.
    Hash(undo, list, full);
    Cache_UndoChecksum = undo.GetHash();
    Cache_ListChecksum = list.GetHash();
    Cache_FullChecksum = full.GetHash();
}

void Dravik_Chunk::Util_CheckCase_CheckDistanceFromReferencePoint(Dravik_MessageSetGenerator &generator,
                                                                  const KV_Point<double> &location) const {
    const KV_Point<double> reference = Dravik_GetReferencePointLocation(*GetContainingCase());
    // Only a distance above the limit warns; one equal to it does not. Both points are handed to
    // the geodesic function, which answers in metres.
    if (KVGIS_ComputeDistanceInMeters(reference, location) > Dravik_GetReferencePointWarningDistance())
        generator.AddWarning("The following objects are located very far from the site reference point. "
                             "Are the coordinates correct?",
                             InstanceId);
}

std::optional<KV_String> Dravik_Chunk::GetPowerTheRunUses(const KV_String &) const {
    return std::nullopt;
}

std::optional<KV_String> Dravik_Chunk::GetChoiceAsShown(const KV_String &) const {
    return std::nullopt;
}

// Writes the common fields, leaving out empty ones; LoadFromFolder reads an absent key as an empty
// value. Type, instance id and name are not written here.
void Dravik_Chunk::SaveToFolder(KV_RegistryFolder *folder) const {
    if (LongName.GetLength() > 0)
        KV_SetString(folder, CommonKeys().LongName, LongName);
    if (Notes.GetLength() > 0)
        KV_SetString(folder, CommonKeys().Notes, Notes);
    // An old view key is deleted when no manual view is set, since a folder that is saved into
    // again would otherwise bring the earlier view back on loading.
    if (IsManualHomeViewSet())
        KVCG_SetPolygon(folder, CommonKeys().ManualHomeView, ManualHomeView);
    else if (folder->DoesExist(CommonKeys().ManualHomeView))
        folder->Delete(CommonKeys().ManualHomeView);
    if (MapAnnotations.GetNumElements() > 0) {
        KV_Vector<MapAnnotationPair> pairs;
        // Written in key order so that the same annotations give the same sequence in the folder
        // each time.
        const auto annotations = Dravik_GetEntriesInKeyOrder(MapAnnotations);
        for (int32_t i = 0; i < annotations.GetNumElements(); ++i)
            pairs.Append(MapAnnotationPair{annotations[i]->Key, annotations[i]->Value});
        // Copied to a local so that the lambda captures just the case pointer, which the filter
        // needs when it is written.
        Dravik_Case *aCase = ContainingCase;
        KV_SetSequence<MapAnnotationPair>(
            folder, CommonKeys().MapAnnotations,
            [aCase](KV_RegistryFolder *f, const KV_String &k, const MapAnnotationPair &pair) {
                KV_RegistryFolder *sub = f->GetFolder(k);
                KV_SetUID(sub, "ChunkTypeId", pair.ChunkTypeId);
                Dravik_SetFilteringOptions(sub, "Filter", pair.Filter, aCase);
            },
            KV_ReadOnlyIterator<MapAnnotationPair>(
                new KV_AccumulatingIteratorReference<MapAnnotationPair>(pairs)));
    }
    // The same type test guards the loading, so both must change together.
    if (ChunkType && ChunkType->IsMultipleInstance() && GroupSettings.GetNumElements() > 0)
        SaveGroupSettings(folder);
}

// Writes each choice as a group and a value, each with id and name. A choice whose group or item
// can no longer be found is still written by id, with the missing name left empty.
void Dravik_Chunk::SaveGroupSettings(KV_RegistryFolder *folder) const {
    KV_Vector<GroupSettingPair> pairs;
    const auto settings = Dravik_GetEntriesInKeyOrder(GroupSettings);
    for (int32_t i = 0; i < settings.GetNumElements(); ++i) {
        const auto *entry = settings[i];
        GroupSettingPair pair{entry->Key, KV_String(), entry->Value, KV_String()};
        if (const Dravik_Chunk_Group *group =
                ContainingCase ? Dravik_GetGroup(entry->Key, *ContainingCase) : nullptr) {
            pair.GroupName = group->GetInstanceName();
            // Asked first so that a name is looked up only for an item the group really has.
            if (group->ItemExists(entry->Value))
                pair.ValueName = group->GetItemNameFromItemId(entry->Value);
        }
        pairs.Append(pair);
    }
    KV_SetSequence<GroupSettingPair>(
        folder, CommonKeys().GroupSettings,
        [](KV_RegistryFolder *f, const KV_String &k, const GroupSettingPair &pair) {
            KV_RegistryFolder *sub = f->GetFolder(k);
            Dravik_SetIdAndName(sub, "Group", pair.Group, pair.GroupName);
            Dravik_SetIdAndName(sub, "Value", pair.Value, pair.ValueName);
        },
        KV_ReadOnlyIterator<GroupSettingPair>(new KV_AccumulatingIteratorReference<GroupSettingPair>(pairs)));
}

// Replaces the common fields as a whole: a key missing from the folder resets its field, so
// nothing of the earlier state is mixed in. ContainingCase should be set beforehand, since the
// filters and group choices are resolved against it.
void Dravik_Chunk::LoadFromFolder(const KV_RegistryFolder *folder) {
    NoteUpdate();
    LongName = KV_GetString(folder, CommonKeys().LongName, KV_String());
    Notes = KV_GetString(folder, CommonKeys().Notes, KV_String());
    ManualHomeView = KVCG_GetPolygon(folder, CommonKeys().ManualHomeView, KVCG_Polygon());
    MapAnnotations.Clear();
    KV_Vector<MapAnnotationPair> annotations;
    Dravik_Case *aCase = ContainingCase;
    // A damaged field of an annotation's filter is named by the annotation's place
    // ("MapAnnotations/2/Filter/FilterMethod").
    const auto getAnnotation = [aCase](const KV_RegistryFolder *f, const KV_String &k,
                                       const MapAnnotationPair &d) {
        const KV_RegistryFolder *sub = f->GetFolderIfExists(k);
        // An entry without its folder takes the default passed in, here a default UID with a
        // default filter.
        if (!sub)
            return d;
        try {
            return MapAnnotationPair{KV_GetUID(sub, "ChunkTypeId", KV_UID()),
                                     Dravik_GetFilteringOptions(sub, "Filter", d.Filter, aCase)};
        } catch (const Dravik_DamagedFieldException &e) {
            // Puts the entry's key in front of the field's key and throws again; the wrapper used
            // below is given the sequence's name for the front part.
            Dravik_ThrowDamagedField(k + "/" + e.Key, e.Value, e.Expected);
        }
    };
    KV_GetSequenceReadInPlace<MapAnnotationPair>(
        folder, CommonKeys().MapAnnotations,
        Dravik_PlaceNamingGetter<decltype(getAnnotation)>(CommonKeys().MapAnnotations, getAnnotation),
        MapAnnotationPair{KV_UID(), Dravik_FilteringOptions()}, annotations);
    // If two entries have the same type id, the later one replaces the earlier.
    for (int32_t i = 0; i < annotations.GetNumElements(); ++i)
        MapAnnotations.AddOrUpdate(annotations[i].ChunkTypeId, annotations[i].Filter);
    if (ChunkType && ChunkType->IsMultipleInstance())
        LoadGroupSettings(folder);
}

// Reads the stored choices and fits them to the groups of the case, by id first and then by name.
// Groups that are not in the case at this moment cannot be matched by name.
void Dravik_Chunk::LoadGroupSettings(const KV_RegistryFolder *folder) {
    GroupSettings.Clear();
    KV_Vector<GroupSettingPair> pairs;
    // A damaged field is named by the setting's place ("GroupSettings/1/Value").
    const auto get = [](const KV_RegistryFolder *f, const KV_String &k, const GroupSettingPair &d) {
        const KV_RegistryFolder *sub = f->GetFolderIfExists(k);
        if (!sub)
            return d;
        GroupSettingPair pair;
        Dravik_GetIdAndName(sub, "Group", pair.Group, pair.GroupName);
        Dravik_GetIdAndName(sub, "Value", pair.Value, pair.ValueName);
        return pair;
    };
    KV_GetSequenceReadInPlace<GroupSettingPair>(
        folder, CommonKeys().GroupSettings,
        Dravik_PlaceNamingGetter<decltype(get)>(CommonKeys().GroupSettings, get), GroupSettingPair{}, pairs);
    for (int32_t i = 0; i < pairs.GetNumElements(); ++i) {
        GroupSettingPair &pair = pairs[i];
        const Dravik_Chunk_Group *group = nullptr;
        if (ContainingCase) {
            // The id is tried first, so a group renamed since saving is still found. If the id is
            // unknown but a group has the stored name, its id is taken over: a pair saved under G1
            // as "Season" becomes G7 when the case's "Season" group is G7.
            group = Dravik_GetGroup(pair.Group, *ContainingCase);
            if (!group) {
                group = Dravik_GetGroup(pair.GroupName, *ContainingCase);
                if (group)
                    pair.Group = group->GetInstanceId();
            }
        }
        // Needs the group settled above. An item id the group does not know is replaced through
        // the item's name; if neither fits, the id stays as it was read.
        if (group && !group->ItemExists(pair.Value) && group->ItemExists(pair.ValueName))
            pair.Value = group->GetItemIdFromItemName(pair.ValueName);
        // A choice lacking either id is dropped. One whose group was not found is kept under its
        // stored ids, so saving writes it out again.
        if (!pair.Group.IsNull() && !pair.Value.IsNull())
            GroupSettings.AddOrUpdate(pair.Group, pair.Value);
    }
}
