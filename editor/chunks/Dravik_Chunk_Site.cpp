/*
 * Keeps a case's general settings, among them its names, noise models and number of daily periods,
 * in a single chunk. The field list macro is expanded four times, for initial values, hashing,
 * saving and loading, so a field added to the list joins all four. The helpers at the top are what
 * the expansions call: HashField is picked by the field's type, the Set and Get functions by the
 * kind word in the list. Other chunks read the settings through Dravik_GetSite.
 */
#include "Dravik_Chunk_Site.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"

#include "KV_Registry.h"
#include "TESSAM_Checksum.h"

namespace {
// The id is built on the first call, because the type object below and code in other files can ask
// for it while globals are still being constructed.
const KV_UID &SiteTypeId() {
    static const KV_UID id(KV_String("0012-1860-0000-cda9-04a4-226a-4ee5-5e62"));
    return id;
}

class Dravik_ChunkType_Site : public Dravik_ChunkType {
public:
    Dravik_ChunkType_Site()
        : Dravik_ChunkType(SiteTypeId(), "Case", "Case", InstanceNumber_Single, Category_User,
                           Dravik_NoiseModelIdSet(~0u), 10, "Dravik_CaseChunk_id", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Site; }
};

const Dravik_ChunkType_Site ChunkType_Site;

using Periods = Dravik_Chunk_Site::NumDailyPeriodsType;

// How each kind of field is hashed, stored and read.
void HashField(KV_Hasher &h, const KV_String &v) {
    // A field type without its own overload goes to one it converts to, or fails to compile, so
    // check this group when the list gains a new type.
    TESSAM_HashText(h, v);
}
void HashField(KV_Hasher &h, const Dravik_NoiseModelIdSet &v) {
    h << v;
}
void HashField(KV_Hasher &h, const KV_Point<double> &v) {
    h << v.x << v.y;
}
void HashField(KV_Hasher &h, double v) {
    h << v;
}
void HashField(KV_Hasher &h, int32_t v) {
    h << v;
}
void HashField(KV_Hasher &h, Periods v) {
    h << static_cast<int32_t>(v);
}
void HashField(KV_Hasher &h, bool v) {
    h << static_cast<uint8_t>(v ? 1 : 0);
}

void SetString(KV_RegistryFolder *f, const char *k, const KV_String &v) {
    KV_SetString(f, k, v);
}
void SetModels(KV_RegistryFolder *f, const char *k, const Dravik_NoiseModelIdSet &v) {
    Dravik_SetNoiseModelIdSet(f, k, v);
}
void SetPoint(KV_RegistryFolder *f, const char *k, const KV_Point<double> &v) {
    Dravik_SetPoint(f, k, v);
}
void SetDouble(KV_RegistryFolder *f, const char *k, double v) {
    KV_SetDouble(f, k, v);
}
void SetInt32(KV_RegistryFolder *f, const char *k, int32_t v) {
    KV_SetInt32(f, k, v);
}
void SetPeriods(KV_RegistryFolder *f, const char *k, Periods v) {
    KV_SetInt32(f, k, v);
}
void SetBool(KV_RegistryFolder *f, const char *k, bool v) {
    KV_SetBool(f, k, v);
}

KV_String GetString(const KV_RegistryFolder *f, const char *k, const KV_String &d) {
    return KV_GetString(f, k, d);
}
Dravik_NoiseModelIdSet GetModels(const KV_RegistryFolder *f, const char *k, const Dravik_NoiseModelIdSet &d) {
    return Dravik_GetNoiseModelIdSet(f, k, d);
}
KV_Point<double> GetPoint(const KV_RegistryFolder *f, const char *k, const KV_Point<double> &d) {
    return Dravik_GetPoint(f, k, d);
}
double GetDouble(const KV_RegistryFolder *f, const char *k, double d) {
    return KV_GetDouble(f, k, d);
}
int32_t GetInt32(const KV_RegistryFolder *f, const char *k, int32_t d) {
    return KV_GetInt32(f, k, d);
}
// Any stored number is kept, so the file round-trips; its users give it a meaning.
Periods GetPeriods(const KV_RegistryFolder *f, const char *k, Periods d) {
    return static_cast<Periods>(KV_GetInt32(f, k, d));
}
bool GetBool(const KV_RegistryFolder *f, const char *k, bool d) {
    return KV_GetBool(f, k, d);
}

// Trailing spaces are removed and the rest is measured: three spaces leave length 0 and count as
// blank, while a lone tab leaves length 1 and does not.
bool IsBlank(const KV_String &text) {
    return KV_Strip(text, Strip_Trailing, ' ').GetLength() == 0;
}
} // namespace

KV_UID Dravik_GetSiteChunkTypeId() {
    return SiteTypeId();
}

// The site chunk is looked up with its type id as the instance id. The cast gives null when no
// chunk of this class is found, so callers must test the result.
Dravik_Chunk_Site *Dravik_GetSite(Dravik_Case &aCase) {
    return dynamic_cast<Dravik_Chunk_Site *>(aCase.GetChunkByInstanceId(SiteTypeId()));
}

// A case without a site chunk gives a default-constructed set, not the default model set that
// static profiles use when there is no current case.
Dravik_NoiseModelIdSet Dravik_GetSelectedNoiseModels(Dravik_Case &aCase) {
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    return site ? site->GetNoiseModels() : Dravik_NoiseModelIdSet();
}

#define DRAVIK_SITE_INIT(type, field, value, kind) field = value;
Dravik_Chunk_Site::Dravik_Chunk_Site() {
    DRAVIK_SITE_FIELDS(DRAVIK_SITE_INIT)
}
#undef DRAVIK_SITE_INIT

// The undo and full hashes take the whole field list, the list hash just the noise models: a new
// site name changes the first two, another model changes all three. Fields are fed in list order,
// so reordering them changes the hashes.
void Dravik_Chunk_Site::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
#define DRAVIK_SITE_HASH(type, field, value, kind)                                                           \
    HashField(undo, field);                                                                                  \
    HashField(full, field);
    DRAVIK_SITE_FIELDS(DRAVIK_SITE_HASH)
#undef DRAVIK_SITE_HASH
    HashField(list, NoiseModels);
}

void Dravik_Chunk_Site::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
// The member's name becomes the storage key through #field. Renaming a member therefore changes
// the key, and values saved under the old one are no longer found.
#define DRAVIK_SITE_SAVE(type, field, value, kind) Set##kind(folder, #field, field);
    DRAVIK_SITE_FIELDS(DRAVIK_SITE_SAVE)
#undef DRAVIK_SITE_SAVE
}

void Dravik_Chunk_Site::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
#define DRAVIK_SITE_LOAD(type, field, value, kind) field = Get##kind(folder, #field, value);
    DRAVIK_SITE_FIELDS(DRAVIK_SITE_LOAD)
#undef DRAVIK_SITE_LOAD
}

// The tests are independent: blank names and no selected model give three errors and one warning
// here, besides what the base class reports.
void Dravik_Chunk_Site::CheckCase(Dravik_MessageSetGenerator &generator) const {
    Dravik_Chunk::CheckCase(generator);
    if (IsBlank(CaseName))
        generator.AddError("The case doesn't have a name.  Please provide a case name.", GetInstanceId());
    if (IsBlank(SiteName))
        generator.AddError("The site doesn't have a name.  Please provide a site name.", GetInstanceId());
    if (IsBlank(ReferencePointName))
        generator.AddWarning("The case reference point doesn't have a name.  It is recommended that you "
                             "document the location used for the reference point.",
                             GetInstanceId());
    if (!NoiseModels.IsAnySupportedModelSelected())
        generator.AddError("No noise models are selected.  At least one noise model must be selected.",
                           GetInstanceId());
}

KV_String Dravik_Chunk_Site::NumDailyPeriodsTypeToName(NumDailyPeriodsType periods) {
    switch (periods) {
    case NumDailyPeriods_2:
        return "2  (day, night)";
    case NumDailyPeriods_3:
        return "3  (day, evening, night)";
    }
    // Reached by a number that matches neither case, which GetPeriods can bring in from a file;
    // the name is then empty.
    return KV_String();
}
