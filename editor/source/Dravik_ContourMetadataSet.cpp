/*
 * Handles the metadata elements of a contour set: their case defaults, merging, hashing and
 * storage. One constant table drives the work, with the element id as its row index, and the
 * functions that treat a whole set walk the ids from 0 upward. Each element is either set or
 * unset, and that difference survives storing and loading. Dravik_GetCaseDefaultContourMetadataSet
 * produces a set with every element filled, which makes it a fitting second argument for
 * Dravik_MergeContourMetadataSets when the first set has gaps. A new element needs an id and a
 * table row at the same position.
 */
#include "Dravik_ContourMetadataSet.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Site.h"

#include "KVF_ApplicationMetrics.h"
#include "KVPORT_OperatingSystem.h"
#include "KV_Assert.h"
#include "KV_DateAndTime.h"
#include "KV_Registry.h"
#include "TESSAM_Checksum.h"

#include <array>

namespace {
// Passed to the assertions below to tell where they stand.
constexpr char SourceFile[] = "editor/source/Dravik_ContourMetadataSet";

// Where an element's case default comes from: a fixed text, a field of the site, the clock, or
// the texts joined from several contact fields.
enum class DefaultKind {
    // The only kind that reads the row's Fixed text.
    Fixed,
    // Contact name and organization, joined by JoinWithCommas.
    Originator,
    // Contact city, state and country, joined the same way.
    Place,
    Date,
    Time,
    Year,
    // The operating system's name, then the application's name and version.
    Native,
    CaseName,
    CaseAbstract,
    CasePurpose,
    CaseNotes,
    SiteName,
    ContactName,
    ContactPosition,
    ContactOrganization,
    ContactAddress,
    ContactCity,
    ContactState,
    ContactPostalCode,
    ContactCountry,
    ContactTelephone,
    ContactFax,
    ContactEmail,
};

// One element's fixed description plus the rule for its default. It stays an aggregate so that the
// table can be a compile-time constant written as plain rows.
struct ElementRow {
    int32_t IsMultiLine;
    // Also names the element's registry entry through EntryKey, so changing a tag leaves values
    // stored under the old one unread. Two rows with the same tag would share one entry.
    const char *Tag;
    // Slash-separated headings from the outermost section down to the element.
    const char *Path;
    DefaultKind Default;
    // Rows of other kinds leave this out and get the empty text rather than a null pointer.
    const char *Fixed = "";
};

// In id order.
constexpr ElementRow MetadataElementInfoTable[Dravik_MetadataElementId_Num] = {
    {0, "citation_origin", "Identification Information/Citation/Citation Information/Originator",
     DefaultKind::Originator},
    {0, "citation_pubdate", "Identification Information/Citation/Citation Information/Publication Date",
     DefaultKind::Date},
    {0, "citation_pubtime", "Identification Information/Citation/Citation Information/Publication Time",
     DefaultKind::Time},
    {1, "citation_title", "Identification Information/Citation/Citation Information/Title",
     DefaultKind::CaseName},
    {1, "citation_pubplace",
     "Identification Information/Citation/Citation Information/Publication Information/Publication Place",
     DefaultKind::Place},
    {1, "citation_publisher",
     "Identification Information/Citation/Citation Information/Publication Information/Publisher",
     DefaultKind::Originator},
    {1, "abstract", "Identification Information/Description/Abstract", DefaultKind::CaseAbstract},
    {1, "purpose", "Identification Information/Description/Purpose", DefaultKind::CasePurpose},
    {1, "supplinf", "Identification Information/Description/Supplemental Information",
     DefaultKind::CaseNotes},
    {0, "timeperd_date", "Identification Information/Time Period of Content/Calendar Date",
     DefaultKind::Year},
    {1, "current", "Identification Information/Time Period of Content/Currentness Reference",
     DefaultKind::Fixed, "Ground Condition"},
    {0, "progress", "Identification Information/Status/Progress", DefaultKind::Fixed, "Complete"},
    {1, "update", "Identification Information/Status/Maintenance and Update Frequency", DefaultKind::Fixed,
     "As needed"},
    {1, "themekt", "Identification Information/Keywords/Theme/Theme Thesaurus", DefaultKind::Fixed, "None"},
    {0, "themekey", "Identification Information/Keywords/Theme/Theme Keywords", DefaultKind::Fixed,
     "Noise Contours, Sondrel"},
    {0, "place", "Identification Information/Keywords/Place", DefaultKind::SiteName},
    {1, "accconst", "Identification Information/Access Constraints", DefaultKind::Fixed, "None"},
    {1, "useconst", "Identification Information/Use Constraints", DefaultKind::Fixed, "None"},
    {0, "ptcontac_cntper", "Identification Information/Point of Contact/Contact Person",
     DefaultKind::ContactName},
    {0, "ptcontac_cntpos", "Identification Information/Point of Contact/Contact Position",
     DefaultKind::ContactPosition},
    {0, "ptcontac_cntorg", "Identification Information/Point of Contact/Contact Organization",
     DefaultKind::ContactOrganization},
    {0, "ptcontac_addrtype", "Identification Information/Point of Contact/Address Type", DefaultKind::Fixed,
     "Mailing and Physical"},
    {1, "ptcontac_cntaddr", "Identification Information/Point of Contact/Address",
     DefaultKind::ContactAddress},
    {0, "ptcontac_city", "Identification Information/Point of Contact/City", DefaultKind::ContactCity},
    {0, "ptcontac_state", "Identification Information/Point of Contact/State or Province",
     DefaultKind::ContactState},
    {0, "ptcontac_postal", "Identification Information/Point of Contact/Postal Code",
     DefaultKind::ContactPostalCode},
    {0, "ptcontac_country", "Identification Information/Point of Contact/Country",
     DefaultKind::ContactCountry},
    {1, "ptcontac_cntvoice", "Identification Information/Point of Contact/Contact Voice Telephone",
     DefaultKind::ContactTelephone},
    {1, "ptcontac_cntfax", "Identification Information/Point of Contact/Contact Facsimile Telephone",
     DefaultKind::ContactFax},
    {1, "ptcontac_cntemail", "Identification Information/Point of Contact/Contact Electronic Mail Address",
     DefaultKind::ContactEmail},
    {0, "secsys", "Identification Information/Security Information/Security Classification System",
     DefaultKind::Fixed, "Unknown"},
    {0, "secclass", "Identification Information/Security Information/Security Classification",
     DefaultKind::Fixed, "Unclassified"},
    {1, "sechandl", "Identification Information/Security Information/Security Handling Description",
     DefaultKind::Fixed, "None"},
    {1, "native", "Identification Information/Native Data Set Environment", DefaultKind::Native},
    {1, "attraccr", "Data Quality Information/Attribute Accuracy/Attribute Accuracy Report",
     DefaultKind::Fixed, "Unknown"},
    {1, "logic", "Data Quality Information/Logical Consistency Report", DefaultKind::Fixed, "Unknown"},
    {1, "complete", "Data Quality Information/Completeness Report", DefaultKind::Fixed, "Complete"},
    {1, "horizpar",
     "Data Quality Information/Positional Accuracy/Horizontal Positional Accuracy/Horizontal Positional "
     "Accuracy Report",
     DefaultKind::Fixed, "Unknown"},
    {0, "metc_cntper", "Metadata Reference Information/Metadata Contact/Contact Person",
     DefaultKind::ContactName},
    {0, "metc_cntpos", "Metadata Reference Information/Metadata Contact/Contact Position",
     DefaultKind::ContactPosition},
    {0, "metc_cntorg", "Metadata Reference Information/Metadata Contact/Contact Organization",
     DefaultKind::ContactOrganization},
    {0, "metc_addrtype", "Metadata Reference Information/Metadata Contact/Address Type", DefaultKind::Fixed,
     "Mailing and Physical"},
    {1, "metc_cntaddr", "Metadata Reference Information/Metadata Contact/Address",
     DefaultKind::ContactAddress},
    {0, "metc_city", "Metadata Reference Information/Metadata Contact/City", DefaultKind::ContactCity},
    {0, "metc_state", "Metadata Reference Information/Metadata Contact/State or Province",
     DefaultKind::ContactState},
    {0, "metc_postal", "Metadata Reference Information/Metadata Contact/Postal Code",
     DefaultKind::ContactPostalCode},
    {0, "metc_country", "Metadata Reference Information/Metadata Contact/Country",
     DefaultKind::ContactCountry},
    {1, "metc_cntvoice", "Metadata Reference Information/Metadata Contact/Contact Voice Telephone",
     DefaultKind::ContactTelephone},
    {1, "metc_cntfax", "Metadata Reference Information/Metadata Contact/Contact Facsimile Telephone",
     DefaultKind::ContactFax},
    {1, "metc_cntemail", "Metadata Reference Information/Metadata Contact/Contact Electronic Mail Address",
     DefaultKind::ContactEmail},
    {1, "metac", "Metadata Reference Information/Metadata Access Constraints", DefaultKind::Fixed, "None"},
    {1, "metuc", "Metadata Reference Information/Metadata Use Constraints", DefaultKind::Fixed, "None"},
    {0, "metscs",
     "Metadata Reference Information/Metadata Security Information/Metadata Security Classification System",
     DefaultKind::Fixed, "Unknown"},
    {0, "metsc",
     "Metadata Reference Information/Metadata Security Information/Metadata Security Classification",
     DefaultKind::Fixed, "Unclassified"},
    {1, "metshd",
     "Metadata Reference Information/Metadata Security Information/Metadata Security Handling Description",
     DefaultKind::Fixed, "None"},
};

// A plain cast without a range check, as an integer does not convert to an enum by itself. The
// loops below keep the index under Dravik_MetadataElementId_Num.
Dravik_MetadataElementIdType ElementId(int32_t i) {
    return static_cast<Dravik_MetadataElementIdType>(i);
}

// Builds the registry entry name from the tag and not from the index, so reordering the ids does
// not move stored values. Index 6, for example, gives "ElementValue_abstract".
KV_String EntryKey(int32_t i) {
    KV_String key("ElementValue_");
    key.Append(MetadataElementInfoTable[i].Tag);
    return key;
}
} // namespace

// The records are built once, on the first call, and live in a static array, so the returned
// reference stays good for callers to keep while the program runs.
const Dravik_MetadataElementInfo &Dravik_GetMetadataElementInfo(Dravik_MetadataElementIdType id) {
    static const auto records = [] {
        std::array<Dravik_MetadataElementInfo, Dravik_MetadataElementId_Num> r{};
        // Copies just the public part of a row. The default kind and its fixed text stay private
        // to this file.
        for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i)
            r[i] = {ElementId(i), MetadataElementInfoTable[i].IsMultiLine, MetadataElementInfoTable[i].Tag,
                    MetadataElementInfoTable[i].Path};
        return r;
    }();
    // An id outside the table trips the assertion. Should execution go on after it, the caller
    // gets the record of element 0, so the array is not read out of bounds.
    const bool valid = id >= 0 && id < Dravik_MetadataElementId_Num;
    KV_AssertText(valid, "ElementId < Dravik_MetadataElementId_Num", SourceFile);
    return records[valid ? id : 0];
}

// Meant for elements that are set: callers ask ElementValueIsSet first, as the hashing, storing
// and merging below do. An unset element trips the assertion.
KV_String Dravik_ContourMetadataSet::GetElementValue(Dravik_MetadataElementIdType id) const {
    KV_String value;
    const bool set = Values.GetValue(id, value);
    KV_AssertText(set, "ElementValueIsSet(ElementId)", SourceFile);
    return value;
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_ContourMetadataSet &set) {
    for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i) {
        // The index goes in ahead of the value, so the same text held by two different elements
        // feeds the hash differently. Since every index is fed, set or not, adding an element
        // changes the hash of all sets.
        h << i;
        // An unset element is fed as a single zero byte, without calling GetElementValue, which
        // would assert.
        if (set.ElementValueIsSet(ElementId(i)))
            TESSAM_HashText(h, set.GetElementValue(ElementId(i)));
        else
            h << static_cast<uint8_t>(0);
    }
    return h;
}

// Makes the subfolder mirror the set: set elements are written and entries of unset ones removed.
// Entries that match no tag in the table are left alone.
void Dravik_SetContourMetadataSet(KV_RegistryFolder *folder, const KV_String &key,
                                  const Dravik_ContourMetadataSet &set) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i) {
        const KV_String entry = EntryKey(i);
        // Without the deletion, an element unset since the last save would come back on loading,
        // because the reader takes any existing entry as a set element. The existence test keeps
        // Delete from being asked for an entry that is not there.
        if (set.ElementValueIsSet(ElementId(i)))
            KV_SetString(sub, entry, set.GetElementValue(ElementId(i)));
        else if (sub->DoesExist(entry))
            sub->Delete(entry);
    }
}

// The default set is used whole or not at all. It stands in only when the subfolder is missing; a
// subfolder that exists but lacks some entries gives a set with those elements unset. With
// "ElementValue_abstract" as its only entry, the result holds the abstract alone and takes nothing
// from the default set.
Dravik_ContourMetadataSet Dravik_GetContourMetadataSet(const KV_RegistryFolder *folder, const KV_String &key,
                                                       const Dravik_ContourMetadataSet &defaultSet) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultSet;
    Dravik_ContourMetadataSet set;
    for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i) {
        const KV_String entry = EntryKey(i);
        // The existence test decides whether the element becomes set, so a missing entry does not
        // turn into the text "unknown".
        if (sub->DoesExist(entry))
            set.SetElementValue(ElementId(i), KV_GetString(sub, entry, "unknown"));
    }
    return set;
}

// The first set wins wherever it has a value, and the second only fills the gaps, so the order of
// the arguments matters. If both hold an abstract, the first one's is taken; if only the second
// holds a title, that title is taken. The result has a value for every element.
Dravik_ContourMetadataSet Dravik_MergeContourMetadataSets(const Dravik_ContourMetadataSet &metadataSet1,
                                                          const Dravik_ContourMetadataSet &MetadataSet2) {
    Dravik_ContourMetadataSet merged;
    for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i) {
        const Dravik_MetadataElementIdType id = ElementId(i);
        const bool first = metadataSet1.ElementValueIsSet(id);
        // Between them the two sets must cover every element. Two sparse sets that both lack one
        // trip this assertion.
        KV_AssertText(
            first || MetadataSet2.ElementValueIsSet(id),
            "MetadataSet1.ElementValueIsSet(ElementId) or MetadataSet2.ElementValueIsSet(ElementId)",
            SourceFile);
        // The second set is asked again here so that an element missing from both becomes empty
        // text instead of tripping a further assertion inside GetElementValue.
        merged.SetElementValue(
            id, first
                    ? metadataSet1.GetElementValue(id)
                    : (MetadataSet2.ElementValueIsSet(id) ? MetadataSet2.GetElementValue(id) : KV_String()));
    }
    return merged;
}

namespace {
// The parts stripped of blanks at both ends, the non-empty ones joined by ", ".
KV_String JoinWithCommas(const KV_String &a, const KV_String &b, const KV_String &c = KV_String()) {
    KV_String joined;
    // The list holds pointers, so the parts are not copied. A third part left out is an empty
    // string and is skipped like any other blank one.
    for (const KV_String *part : {&a, &b, &c}) {
        // A part made only of spaces strips down to nothing and counts as empty. "Oslo", "  " and
        // "Norway" give "Oslo, Norway".
        const KV_String stripped = KV_Strip(*part, Strip_Both, ' ');
        if (stripped.IsEmpty())
            continue;
        // The separator goes in front of every part but the first one kept, so skipped parts leave
        // no doubled, leading or trailing comma.
        if (!joined.IsEmpty())
            joined.Append(", ");
        joined.Append(stripped);
    }
    return joined;
}

// Works out the default text of one element from its row's kind. The switch has no default label,
// which lets compilers warn when a new kind is added without a case here.
KV_String CaseDefault(const ElementRow &row, const Dravik_Chunk_Site &site) {
    switch (row.Default) {
    case DefaultKind::Fixed:
        return row.Fixed;
    case DefaultKind::Originator:
        return JoinWithCommas(site.GetContact_Name(), site.GetContact_Organization());
    case DefaultKind::Place:
        return JoinWithCommas(site.GetContact_City(), site.GetContact_State(), site.GetContact_Country());
    // The date, time and year kinds read the local clock at each call, so defaults built at
    // different moments can differ, and so can their hashes. The digits follow each other without
    // separators.
    case DefaultKind::Date:
        return KV_Date::GetCurrentLocalDate().Format("{Year}{MonthIndex2Digit}{Day2Digit}");
    case DefaultKind::Time:
        return KV_Time::GetCurrentLocalTime().Format("{24Hour2Digit}{Minute}{Second}");
    case DefaultKind::Year:
        return KV_Date::GetCurrentLocalDate().Format("{Year}");
    // The braces confine the metrics variable to this case; without them the later case labels
    // would jump past its initialization, which does not compile.
    case DefaultKind::Native: {
        const KVF_ApplicationMetrics *metrics = KVF_GetApplicationMetrics();
        return KVPORT_GetOperatingSystemName() + ", " + metrics->GetAppName() + " " +
               metrics->GetAppVersion();
    }
    case DefaultKind::CaseName:
        return site.GetCaseName();
    case DefaultKind::CaseAbstract:
        return site.GetCaseAbstract();
    case DefaultKind::CasePurpose:
        return site.GetCasePurpose();
    case DefaultKind::CaseNotes:
        return site.GetCaseNotes();
    case DefaultKind::SiteName:
        return site.GetSiteName();
    case DefaultKind::ContactName:
        return site.GetContact_Name();
    case DefaultKind::ContactPosition:
        return site.GetContact_Position();
    case DefaultKind::ContactOrganization:
        return site.GetContact_Organization();
    case DefaultKind::ContactAddress:
        return site.GetContact_Address();
    case DefaultKind::ContactCity:
        return site.GetContact_City();
    case DefaultKind::ContactState:
        return site.GetContact_State();
    case DefaultKind::ContactPostalCode:
        return site.GetContact_PostalCode();
    case DefaultKind::ContactCountry:
        return site.GetContact_Country();
    case DefaultKind::ContactTelephone:
        return site.GetContact_Telephone();
    case DefaultKind::ContactFax:
        return site.GetContact_Fax();
    case DefaultKind::ContactEmail:
        return site.GetContact_Email();
    }
    // Reached only by a value outside the enum, since every case above returns.
    return KV_String();
}
} // namespace

Dravik_ContourMetadataSet Dravik_GetCaseDefaultContourMetadataSet(Dravik_Case &aCase) {
    // A case without its site (only a half-built one) takes the site's own defaults.
    const Dravik_Chunk_Site *found = Dravik_GetSite(aCase);
    // Constructed on every call, whether or not the site is found, and declared at function level
    // because the reference below may bind to it and is used until the end.
    const Dravik_Chunk_Site fallback;
    const Dravik_Chunk_Site &site = found ? *found : fallback;
    // Every element is set in the result, even where the site's field is blank, so this set alone
    // satisfies the merge's demand that no element be missing.
    Dravik_ContourMetadataSet set;
    for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i)
        set.SetElementValue(ElementId(i), CaseDefault(MetadataElementInfoTable[i], site));
    return set;
}
