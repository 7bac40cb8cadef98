/*
 * Holds the default contact information of the running program, one object shared by its readers
 * and writers, and stores it in the application's configuration. A hook reads the record when
 * packages are initialized and writes it back when they are deinitialized, so changes in between
 * must be made to the shared object. One macro table drives hashing, saving and loading, while the
 * printable description picks its fields by hand.
 */
#include "Dravik_ContactInfo.h"

#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Exception.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"
#include "TESSAM_Checksum.h"

namespace {
constexpr const char *TopicName = "DefaultContactInfo";
constexpr const char *RecordKey = "ContactInfo";
constexpr const char *InitializedKey = "Initialized";

KV_RegistryFolder *Topic() {
    return KV_AppConfigRegistry_GetNamedTopicConfigFolder(TopicName);
}

// The record is read when the packages start and written back when they end, so that what the
// options page changed reaches the store at the end of the run.
void OnStage(KV_InitializationService::StageType stage) {
    // The current default is passed as the fallback, so with no stored record the object keeps
    // what it holds.
    if (stage == KV_InitializationService::Stage_InitializePackage)
        Dravik_GetDefaultContactInfo() =
            Dravik_GetContactInfo(Topic(), RecordKey, Dravik_GetDefaultContactInfo());
    else if (stage == KV_InitializationService::Stage_DeinitializePackage)
        Dravik_SetContactInfo(Topic(), RecordKey, Dravik_GetDefaultContactInfo());
}

// Runs the registration during static initialization; the comma only serves to give the constant a
// value.
const bool Registered = (KV_InitializationService::Register(OnStage), true);

void AppendLine(KV_String &text, const KV_String &line) {
    if (line.GetLength() == 0)
        return;
    text.Append(line);
    text.Append("\n");
}

KV_String Prefixed(const char *prefix, const KV_String &value) {
    // An empty value gives no prefix either, so AppendLine drops the line and no bare "Fax: "
    // appears.
    if (value.GetLength() == 0)
        return KV_String();
    KV_String line(prefix);
    line.Append(value);
    return line;
}

} // namespace

KV_String Dravik_ContactInfo::GetContactInformationDescription() const {
    KV_String text;
    for (const KV_String *line : {&Name, &Position, &Organization, &Address})
        AppendLine(text, *line);
    // Separators go in only between parts that exist: Springfield, IL and 62701 give "Springfield,
    // IL 62701", Springfield and 62701 give "Springfield 62701", and a postal code alone has no
    // leading blank.
    KV_String place(City);
    if (City.GetLength() > 0 && State.GetLength() > 0)
        place.Append(", ");
    place.Append(State);
    if ((City.GetLength() > 0 || State.GetLength() > 0) && PostalCode.GetLength() > 0)
        place.Append(" ");
    place.Append(PostalCode);
    AppendLine(text, place);
    AppendLine(text, Country);
    AppendLine(text, Prefixed("Phone: ", Telephone));
    AppendLine(text, Prefixed("Fax: ", Fax));
    AppendLine(text, Prefixed("E-mail: ", Email));
    if (Notes.GetLength() > 0) {
        text.Append("\n");
        AppendLine(text, Notes);
    }
    return text;
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_ContactInfo &info) {
#define DRAVIK_CONTACTINFO_HASH(field, label) TESSAM_HashText(h, info.Get##field());
    DRAVIK_CONTACTINFO_FIELDS(DRAVIK_CONTACTINFO_HASH)
#undef DRAVIK_CONTACTINFO_HASH
    return h;
}

void Dravik_SetContactInfo(KV_RegistryFolder *folder, const KV_String &key, const Dravik_ContactInfo &info) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
// The field's name is its key in the store, so renaming one in the table leaves its stored value
// unread.
#define DRAVIK_CONTACTINFO_SAVE(field, label) KV_SetString(sub, #field, info.Get##field());
    DRAVIK_CONTACTINFO_FIELDS(DRAVIK_CONTACTINFO_SAVE)
#undef DRAVIK_CONTACTINFO_SAVE
}

Dravik_ContactInfo Dravik_GetContactInfo(const KV_RegistryFolder *folder, const KV_String &key,
                                         const Dravik_ContactInfo &defaultInfo) {
    // A null folder or a missing record returns the default whole; a record that lacks single keys
    // takes just those from the default.
    const KV_RegistryFolder *sub = folder ? folder->GetFolderIfExists(key) : nullptr;
    if (!sub)
        return defaultInfo;
    Dravik_ContactInfo info;
#define DRAVIK_CONTACTINFO_LOAD(field, label)                                                                \
    info.Set##field(KV_GetString(sub, #field, defaultInfo.Get##field()));
    DRAVIK_CONTACTINFO_FIELDS(DRAVIK_CONTACTINFO_LOAD)
#undef DRAVIK_CONTACTINFO_LOAD
    return info;
}

Dravik_ContactInfo &Dravik_GetDefaultContactInfo() {
    static Dravik_ContactInfo info;
    return info;
}

KV_String Dravik_GetContactInfoPurposesText() {
    return "Contact information is used for the following purposes:\n"
           "- providing contact information for the events in a Dravik case's history\n"
           "- identifying the person who currently has a Dravik case open, so that if\n"
           "  a second person tries to open the case on a network drive and finds it\n"
           "  locked, they can identify who has it open\n";
}

bool Dravik_WasInitialDefaultContactInfoQueried() {
    return KV_GetBool(Topic(), InitializedKey, false);
}

void Dravik_NoteInitialDefaultContactInfoQueried(const Dravik_ContactInfo *entered) {
    if (entered) {
        Dravik_GetDefaultContactInfo() = *entered;
        // Stored at once and not left to the end of the run.
        Dravik_SetContactInfo(Topic(), RecordKey, Dravik_GetDefaultContactInfo());
    }
    // Set also when nothing was entered, so the query counts as made from then on.
    KV_SetBool(Topic(), InitializedKey, true);
}
