/*
 * Reads the Orvat aircraft definition files into one set of tables that lives for the whole run,
 * and answers lookups by aircraft name and by noise hemisphere id from it. The first caller
 * triggers the read, whether that is the start-up callback or a lookup, and later calls get the
 * same tables back. Each file is parsed record by record, and the names are sorted once all files
 * are in. Separately, a fixed list of aircraft configurations turns codes into names and checks
 * the codes stored in case files.
 */
#include "Dravik_Orvat.h"

#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Model.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_FilenameIterator.h"
#include "KV_FreeFormatTextStreamParser.h"
#include "KV_InitializationService.h"
#include "KV_Map.h"
#include "KV_RawArrayHeapSort.h"
#include "KV_SortIterator.h"
#include "KV_ToString.h"
#include "KV_Vector.h"

#include <iterator>

namespace {
const char *const SourceFile = "editor/operations/Dravik_Orvat";
constexpr int32_t NoiseHemisphereIdLength = 5;

// The words are compared whole and without regard to case, so "FixedWing" in a file matches only
// its own entry and not the longer one that begins with it.
struct CategoryKeyword {
    const char *Word;
    Dravik_Orvat_AircraftCategoryType Category;
};
const CategoryKeyword CategoryKeywords[] = {
    {"helicopter", Dravik_Orvat_AircraftCategory_Helicopter},
    {"tiltrotor", Dravik_Orvat_AircraftCategory_TiltRotor},
    {"fixedwing", Dravik_Orvat_AircraftCategory_FixedWing},
    {"fixedwingvectoredthrust", Dravik_Orvat_AircraftCategory_FixedWingVectoredThrust},
};

// The order of the entries is the order in which the configurations are listed to callers and in
// which an error text names the choices.
struct ConfigurationName {
    Dravik_Orvat_AircraftConfigurationType Code;
    const char *Name;
};
const ConfigurationName ConfigurationNames[] = {
    {Dravik_Orvat_AircraftConfiguration_Clean, "clean"},
    {Dravik_Orvat_AircraftConfiguration_FlapsDown, "flaps down"},
    {Dravik_Orvat_AircraftConfiguration_FlapsAndGearDown, "flaps & gear down"},
    {Dravik_Orvat_AircraftConfiguration_StaticRunup, "static runup"},
    {Dravik_Orvat_AircraftConfiguration_AfterburnerClean, "ab clean"},
    {Dravik_Orvat_AircraftConfiguration_AfterburnerFlapsDown, "ab flaps down"},
    {Dravik_Orvat_AircraftConfiguration_AfterburnerFlapsAndGearDown, "ab flaps & gear down"},
    {Dravik_Orvat_AircraftConfiguration_AfterburnerStaticRunup, "ab static runup"},
    {Dravik_Orvat_AircraftConfiguration_Mode4, "mode4"},
    {Dravik_Orvat_AircraftConfiguration_Hover, "hover"},
};

// Keeps the flag beside the tables it speaks for; the file reader takes the base type and so
// cannot touch it.
struct OrvatTables : Dravik_Orvat_AircraftTables {
    bool ReadStarted = false;
};

// A static inside the function is built on first use, so the tables exist however early the first
// lookup comes.
OrvatTables &Tables() {
    static OrvatTables tables;
    return tables;
}

// Reads one record in its fixed order: name, hemisphere id, category keyword, extra text. The
// tables are only consulted here, so a record that raises an error leaves nothing of itself in
// them.
Dravik_Orvat_AircraftInfoStruct ReadRecord(KV_FreeFormatTextStreamParser &p,
                                           const Dravik_Orvat_AircraftTables &t) {
    Dravik_Orvat_AircraftInfoStruct info;
    info.AircraftName = p.GetString();
    if (info.AircraftName.IsEmpty())
        p.RaiseError("The aircraft name must be at least 1 character long.");
    // The same tables are passed for every file, so this finds a repeat across files as well as
    // within one.
    if (t.AircraftNameToInfoTable.ContainsKey(info.AircraftName))
        p.RaiseError(
            "The Orvat aircraft \"" + info.AircraftName +
            "\" appears more than once in the Orvat Aircraft files.  Dravik reads all files in the Orvat "
            "directory whose names end with the text \"Orvat Aircraft.txt\".  An Orvat aircraft can be "
            "defined only once.");
    p.SkipWhitespace();
    info.NoiseHemisphereId = p.GetString();
    if (info.NoiseHemisphereId.GetLength() != NoiseHemisphereIdLength)
        p.RaiseError("The hemisphere id \"" + info.NoiseHemisphereId + "\" is " +
                     KV_ToString(info.NoiseHemisphereId.GetLength()) +
                     " character(s) long.  Orvat requires hemisphere ids to be exactly " +
                     KV_ToString(NoiseHemisphereIdLength) + " characters long.");
    p.SkipWhitespace();
    const KV_String word = p.GetSymbol();
    bool known = false;
    for (const CategoryKeyword &k : CategoryKeywords)
        if (word.CompareTo(k.Word, KV_String::CaseCompare_Ignore) == 0) {
            info.AircraftCategory = k.Category;
            known = true;
        }
    if (!known)
        p.RaiseError(
            "Unexpected text \"" + word +
            "\" encountered.  Expected one of the following keywords: Helicopter, TiltRotor, FixedWing, or "
            "FixedWingVectoredThrust.");
    // Vectored thrust counts as fixed wing too; helicopters and tilt rotors do not.
    info.IsFixedWing = info.AircraftCategory == Dravik_Orvat_AircraftCategory_FixedWing ||
                       info.AircraftCategory == Dravik_Orvat_AircraftCategory_FixedWingVectoredThrust;
    p.SkipWhitespace();
    info.ExtraText = p.GetString();
    return info;
}

// Reads the files once; the flag is set first, so a failed read is not tried again and the
// tables keep what was read before the error.
const OrvatTables &ReadTables() {
    OrvatTables &t = Tables();
    if (t.ReadStarted)
        return t;
    t.ReadStarted = true;
    const KV_String folder = Dravik_GetOrvatDirectory();
    // Without the directory the tables stay empty and no error is raised.
    if (KV_FileUtils::DirectoryExists(folder)) {
        for (auto it = KV_GetFilenameIterator(folder, KV_String("*Orvat Aircraft.txt"),
                                              KV_FilenameIterator_FilesOnly);
             it.IsValid(); it.Increment())
            Dravik_Orvat_ReadAircraftFile(it.Value().GetName(), t);
    }
    // Names arrive in file and record order; the default aircraft is the first element, so it
    // depends on this sort.
    KV_RawArrayHeapSort(t.AircraftNameTable.GetElements(), t.AircraftNameTable.GetNumElements(),
                        KV_AscendingSortComparer<KV_String>());
    return t;
}

void Dravik_Orvat_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeTranslationUnit)
        ReadTables();
}
// The comma expression gives the constant a value, so that its initialization performs the
// registration before any stage is run.
const bool Registered =
    (KV_InitializationService::Register(&Dravik_Orvat_InitializationServiceCallback), true);
} // namespace

void Dravik_Orvat_ReadAircraftFile(const KV_FileName &file, Dravik_Orvat_AircraftTables &t) {
    KV_FreeFormatTextStreamParser p(file, KV_String(), 0);
    p.SetStringDelimiter('"', KV_FreeFormatTextStreamParser::StringDelimiter_Required);
    p.SetRestOfLineCommentStartText("#");
    // Whitespace is skipped before each test for data, so blank lines at the end of a file do not
    // start another record.
    for (p.SkipWhitespace(); p.DataAvailable(); p.SkipWhitespace()) {
        const Dravik_Orvat_AircraftInfoStruct info = ReadRecord(p, t);
        t.AircraftNameToInfoTable.AddNew(info.AircraftName, info);
        // Ids may repeat, unlike names: if A and then B are read with the same id, the id leads to
        // B, while both stay available by name.
        t.NoiseHemisphereIdToAircraftNameTable[info.NoiseHemisphereId] = info.AircraftName;
        t.AircraftNameTable.Append(info.AircraftName);
    }
}

bool Dravik_Orvat_IsOrvatAircraft(const KV_String &name) {
    return ReadTables().AircraftNameToInfoTable.ContainsKey(name);
}

bool Dravik_Orvat_IsOrvatNoiseHemisphereId(const KV_String &id) {
    return ReadTables().NoiseHemisphereIdToAircraftNameTable.ContainsKey(id);
}

KV_ReadOnlyIterator<KV_String> Dravik_Orvat_GetOrvatAircraftNames() {
    return KV_ReadOnlyIterator<KV_String>(
        new KV_AccumulatingIteratorReference<KV_String>(ReadTables().AircraftNameTable));
}

// The first name in ascending order, or an empty string when no aircraft were read. It is worked
// out once, at the first call.
KV_String Dravik_Orvat_GetDefaultAircraft() {
    static const KV_String defaultAircraft = [] {
        const KV_Vector<KV_String> &names = ReadTables().AircraftNameTable;
        return names.GetNumElements() > 0 ? names[0] : KV_String();
    }();
    return defaultAircraft;
}

const Dravik_Orvat_AircraftInfoStruct &Dravik_Orvat_GetAircraftInfo(const KV_String &name) {
    const Dravik_Orvat_AircraftInfoStruct *info =
        ReadTables().AircraftNameToInfoTable.GetPointerToValue(name);
    KV_AssertText(info, "an Orvat aircraft", SourceFile);
    // An unknown name gets this default-constructed record, so the returned reference always has
    // an object behind it.
    static const Dravik_Orvat_AircraftInfoStruct None;
    return info ? *info : None;
}

const Dravik_Orvat_AircraftInfoStruct &
Dravik_Orvat_GetAircraftInfoFromNoiseHemisphereId(const KV_String &id) {
    const KV_String *name = ReadTables().NoiseHemisphereIdToAircraftNameTable.GetPointerToValue(id);
    KV_AssertText(name, "a known noise hemisphere id", SourceFile);
    // An unknown id goes on as an empty name, which ReadRecord does not accept for an aircraft, so
    // it ends at the empty record too.
    return Dravik_Orvat_GetAircraftInfo(name ? *name : KV_String());
}

KV_String Dravik_Orvat_AircraftConfigurationTypeToName(Dravik_Orvat_AircraftConfigurationType code) {
    for (const ConfigurationName &c : ConfigurationNames)
        if (c.Code == code)
            return c.Name;
    // A case file can hold any number here; it is kept and named by nothing.
    return KV_String();
}

// Stricter than the name lookup, which answers an unlisted code with an empty string: here such a
// number is reported as a damaged field under its key.
Dravik_Orvat_AircraftConfigurationType Dravik_Orvat_CheckStoredAircraftConfiguration(const KV_String &key,
                                                                                     int32_t stored) {
    KV_String choices;
    const int32_t n = static_cast<int32_t>(std::size(ConfigurationNames));
    for (int32_t i = 0; i < n; ++i) {
        // Returning the listed code means that the raw number is never cast to the enumeration
        // unchecked.
        if (ConfigurationNames[i].Code == stored)
            return ConfigurationNames[i].Code;
        // Builds the list for the error text as it searches: codes a, b and c would read "a, b and
        // c". It is used only if the loop finds no match.
        choices += (i == 0 ? "" : i == n - 1 ? " and " : ", ") + KV_ToString(ConfigurationNames[i].Code);
    }
    Dravik_ThrowDamagedField(key, KV_ToString(stored), "its choices are " + choices);
}

KV_ReadOnlyIterator<Dravik_Orvat_AircraftConfigurationType> Dravik_Orvat_GetAircraftConfigurations() {
    // Static because the iterator handed back refers to this vector after the function has
    // returned.
    static const KV_Vector<Dravik_Orvat_AircraftConfigurationType> codes = [] {
        KV_Vector<Dravik_Orvat_AircraftConfigurationType> v;
        for (const ConfigurationName &c : ConfigurationNames)
            v.Append(c.Code);
        return v;
    }();
    return KV_ReadOnlyIterator<Dravik_Orvat_AircraftConfigurationType>(
        new KV_AccumulatingIteratorReference<Dravik_Orvat_AircraftConfigurationType>(codes));
}
