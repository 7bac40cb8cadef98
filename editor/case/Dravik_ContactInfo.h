#pragma once
// Who typically uses this computer: a contact record kept among the editor's per-user options. It
// becomes the contact of the history events written into a case, and it is shown to a second user
// who finds a case locked, so that they know who has it open. The record is asked for once, on the
// first start, and edited on the "Contact Information" page of the application options.

#include "KV_MD4.h"
#include "KV_String.h"

class KV_RegistryFolder;

// X(field, label): the twelve fields in order; the field names the registry key and the accessors,
// the label is the entry's (trailing blanks included).
#define DRAVIK_CONTACTINFO_FIELDS(X)                                                                         \
    X(Name, "Name")                                                                                          \
    X(Position, "Position/Title")                                                                            \
    X(Organization, "Organization")                                                                          \
    X(Address, "Address")                                                                                    \
    X(City, "City")                                                                                          \
    X(State, "State/Province  ")                                                                             \
    X(PostalCode, "Zip/Postal Code  ")                                                                       \
    X(Country, "Country")                                                                                    \
    X(Telephone, "Phone")                                                                                    \
    X(Fax, "Fax  ")                                                                                          \
    X(Email, "E-mail")                                                                                       \
    X(Notes, "Notes")

class Dravik_ContactInfo {
public:
#define DRAVIK_CONTACTINFO_ACCESSORS(field, label)                                                           \
    const KV_String &Get##field() const {                                                                    \
        return field;                                                                                        \
    }                                                                                                        \
    void Set##field(const KV_String &v) {                                                                    \
        field = v;                                                                                           \
    }
    DRAVIK_CONTACTINFO_FIELDS(DRAVIK_CONTACTINFO_ACCESSORS)
#undef DRAVIK_CONTACTINFO_ACCESSORS

    // The lines that have content: name, position, organization, address; the place (city, state
    // and postal code); country; "Phone: ", "Fax: " and "E-mail: " lines; an empty line and the
    // notes. All fields empty give the empty text.
    KV_String GetContactInformationDescription() const;

    bool operator==(const Dravik_ContactInfo &other) const = default;

private:
#define DRAVIK_CONTACTINFO_MEMBER(field, label) KV_String field;
    DRAVIK_CONTACTINFO_FIELDS(DRAVIK_CONTACTINFO_MEMBER)
#undef DRAVIK_CONTACTINFO_MEMBER
};

// The twelve fields in order, each with its length, so that neighbouring fields cannot trade
// characters unnoticed.
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_ContactInfo &info);

// The fields as string items of the sub-folder named by the key.
void Dravik_SetContactInfo(KV_RegistryFolder *folder, const KV_String &key, const Dravik_ContactInfo &info);
// The default record when the sub-folder is absent; otherwise each field with the default's as
// default.
Dravik_ContactInfo Dravik_GetContactInfo(const KV_RegistryFolder *folder, const KV_String &key,
                                         const Dravik_ContactInfo &defaultInfo);

// The program's record: read from the configuration store at start-up, written back at the end.
Dravik_ContactInfo &Dravik_GetDefaultContactInfo();

// Whether the first start's query for the record (the editor's "Welcome to Dravik" dialog,
// Dravik_ContactInfoWelcomeDialog.h) was shown.
bool Dravik_WasInitialDefaultContactInfoQueried();
// The query was shown: the record entered becomes the program's and is stored (null, when the user
// cancelled, keeps the record as it was), and the query is marked done in the configuration store.
void Dravik_NoteInitialDefaultContactInfoQueried(const Dravik_ContactInfo *entered);

// "Contact information is used for the following purposes:" and its list, lines ended by line
// breaks; shown by the welcome dialog and by the options page.
KV_String Dravik_GetContactInfoPurposesText();
