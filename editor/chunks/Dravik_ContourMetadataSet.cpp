/*
 * Keeps the descriptive metadata of a noise contour data set and writes it as an XML document in
 * the FGDC layout. Two tables in id order describe the elements, and the hash, storage and merge
 * functions walk the ids, treating an unset element differently from one set to empty text.
 * Dravik_WriteMetadataFile lays the values held by the contours chunk over defaults taken from the
 * site, the clock and fixed texts. It then goes through the Document table, where PutRow turns a
 * row into XML and the row's level decides which open elements are closed first.
 */
#include "Dravik_ContourMetadataSet.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Contours.h"
#include "Dravik_Chunk_Site.h"

#include "KVGIS_ContinuousLongitudes.h"
#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_Datum.h"
#include "KVGIS_Ellipsoid.h"
#include "KVPORT_OperatingSystem.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_DateAndTime.h"
#include "KV_FileName.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"

#include "KV_Registry.h"
#include "TESSAM_Checksum.h"
#include <cstring>
#include <string>
#include <vector>

#include <array>

namespace {
constexpr char SourceFile[] = "editor/chunks/Dravik_ContourMetadataSet";

// Where an element's case default comes from: a fixed text, a field of the site, the clock, or
// the texts joined from several contact fields.
enum class DefaultKind {
    // The text stands in the row's own Fixed column, which is read for this kind alone.
    Fixed,
    // The contact's name and organization, joined by a comma where both are given.
    Originator,
    // The contact's city, state and country joined in that order, not the name of the site.
    Place,
    // The clock kinds are evaluated whenever the defaults are built, so an element left unset
    // follows the day and time of writing.
    Date,
    Time,
    // The year alone, which the definition of the calendar date allows as a shortened date.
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

// One row per metadata element. A row's position is its id, so inserting or moving one here
// requires the same change in the definitions below and in the element numbers of the Document
// table.
struct ElementRow {
    int32_t IsMultiLine;
    // Also forms the key under which a value is stored, so it must be unique, and renaming it
    // would leave stored values unfound. The prefixes "ptcontac_" and "metc_" keep the two
    // contacts apart. The tag in the XML document comes from the Document table and can differ.
    const char *Tag;
    // The headings that lead to the element, separated by slashes and ending with its own heading.
    const char *Path;
    DefaultKind Default;
    // Defaults to empty text, so rows whose value comes from the site or the clock can leave it
    // out.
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

// The definition shown for each element, in id order: the heading, " -- " and the standard's
// definition, then its domain and notes, wrapped at 86 characters.
constexpr const char *ElementDefinitions[Dravik_MetadataElementId_Num] = {
    // 0
    "The name of an organization or individual that developed the data set. If the names of\n"
    "editors or compilers are provided, the names must be followed by \"(ed.)\" or \"(comp.)\"\n"
    "respectively.\n"
    "\n"
    "Domain: \"Unknown\" free text",
    // 1
    "8.2 Publication Date -- the date when the data set is published or otherwise made\n"
    "available for release.\n"
    "\n"
    "Domain: \"Unknown\" \"Unpublished material\" free date\n"
    "\n"
    "Dates are written YYYYMMDD: the year in four digits, then the month and the day in two\n"
    "digits each, so that May 1, 2000 is written 20000501. Where the day or the month is\n"
    "not known, the date is shortened to YYYYMM or YYYY.",
    // 2
    "8.3 Publication Time -- the time of day when the data set is published or otherwise\n"
    "made available for release.\n"
    "\n"
    "Domain: \"Unknown\" free time\n"
    "\n"
    "Times are written on the 24-hour clock as HHMMSS: hours, minutes and seconds in two\n"
    "digits each, optionally followed by decimal seconds. Local time may be followed by the\n"
    "difference from Universal Time; \"Z\" after the time says that it is Universal Time.",
    // 3
    "8.4 Title -- the name by which the data set is known.",
    // 4
    "8.8.1 Publication Place -- the name of the city (and state or province, and country,\n"
    "if needed to identify the city) where the data set was published or released.\n"
    "\n"
    "Domain: free text",
    // 5
    "8.8.2 Publisher -- the name of the individual or organization that published the data\n"
    "set.\n"
    "\n"
    "Domain: free text",
    // 6
    "1.2.1 Abstract -- a brief narrative summary of the data set.\n"
    "\n"
    "Domain: free text\n"
    "\n"
    "FAQ: What should an abstract hold? What the data set is and what it covers: for noise\n"
    "contours, the noise metric, the levels drawn, the operations and the area they\n"
    "describe. A reader should be able to judge from the abstract alone whether the data\n"
    "set is of use.",
    // 7
    "1.2.2 Purpose -- a summary of the intentions with which the data set was developed.\n"
    "\n"
    "Domain: free text\n"
    "\n"
    "FAQ: How does the purpose differ from the abstract? The abstract says what the data\n"
    "set is; the purpose says why it was made, for example for a land use compatibility\n"
    "study or an environmental assessment.",
    // 8
    "1.2.3 Supplemental Information -- other descriptive information about the data set.\n"
    "\n"
    "Domain: free text",
    // 9
    "1.3 Time Period of Content -- time period(s) for which the data set corresponds to the\n"
    "currentness reference.\n"
    "\n"
    "Domain: \"Unknown\" free date\n"
    "\n"
    "The calendar date is the year, month and day for which the data set is current. Dates\n"
    "are written YYYYMMDD: the year in four digits, then the month and the day in two\n"
    "digits each, so that May 1, 2000 is written 20000501. Where the day or the month is\n"
    "not known, the date is shortened to YYYYMM or YYYY.",
    // 10
    "1.3.1 Currentness Reference -- the basis on which the time period of content\n"
    "information is determined.\n"
    "\n"
    "Domain: \"ground condition\" \"publication date\" free text\n"
    "\n"
    "FAQ: Which reference applies? \"Ground condition\" says that the data describe what was\n"
    "on the ground during the time period of content; \"publication date\" says that the data\n"
    "are current as of their publication.",
    // 11
    "1.4.1 Progress -- the state of the data set.\n"
    "\n"
    "Domain: \"Complete\" \"In work\" \"Planned\"",
    // 12
    "1.4.2 Maintenance and Update Frequency -- the frequency with which changes and\n"
    "additions are made to the data set after the initial data set is completed.\n"
    "\n"
    "Domain: \"Continually\" \"Daily\" \"Weekly\" \"Monthly\" \"Annually\" \"Unknown\" \"As needed\"\n"
    "\"Irregular\" \"None planned\" free text",
    // 13
    "1.6.1.1 Theme Keyword Thesaurus -- reference to a formally registered thesaurus or a\n"
    "similar authoritative source of theme keywords.\n"
    "\n"
    "Domain: \"None\" free text",
    // 14
    "1.6.1.2 Theme Keyword -- common-use word or phrase used to describe the subject of the\n"
    "data set.\n"
    "\n"
    "Domain: free text",
    // 15
    "1.6.2 Place -- the geographic name of a location covered by the data set.\n"
    "\n"
    "Domain: free text",
    // 16
    "1.7 Access Constraints -- restrictions and legal prerequisites for accessing the data\n"
    "set. These include any access constraints applied to assure the protection of privacy\n"
    "or intellectual property, and any special restrictions or limitations on obtaining the\n"
    "data set.\n"
    "\n"
    "Domain: \"None\" free text",
    // 17
    "1.8 Use Constraints -- restrictions and legal prerequisites for using the data set\n"
    "after access is granted. These include any use constraints applied to assure the\n"
    "protection of privacy or intellectual property, and any special restrictions or\n"
    "limitations on using the data set.\n"
    "\n"
    "Domain: \"None\" free text",
    // 18
    "1.9 Point of Contact -- contact information for an individual or organization\n"
    "that is knowledgeable about the data set.\n"
    "\n"
    "The name of the individual to which the contact type applies.",
    // 19
    "1.9 Point of Contact -- contact information for an individual or organization\n"
    "that is knowledgeable about the data set.\n"
    "\n"
    "The title of the individual.",
    // 20
    "1.9 Point of Contact -- contact information for an individual or organization\n"
    "that is knowledgeable about the data set.\n"
    "\n"
    "The name of the organization to which the contact type applies.",
    // 21
    "1.9 Point of Contact -- contact information for an individual or organization\n"
    "that is knowledgeable about the data set.\n"
    "\n"
    "The information provided by the address.\n"
    "\n"
    "Domain: \"mailing\" \"physical\" \"mailing and physical\" free text",
    // 22
    "1.9 Point of Contact -- contact information for an individual or organization\n"
    "that is knowledgeable about the data set.\n"
    "\n"
    "An address line for the address.",
    // 23
    "1.9 Point of Contact -- contact information for an individual or organization\n"
    "that is knowledgeable about the data set.\n"
    "\n"
    "The city of the address.",
    // 24
    "1.9 Point of Contact -- contact information for an individual or organization\n"
    "that is knowledgeable about the data set.\n"
    "\n"
    "The state or province of the address.",
    // 25
    "1.9 Point of Contact -- contact information for an individual or organization\n"
    "that is knowledgeable about the data set.\n"
    "\n"
    "The ZIP or other postal code of the address.",
    // 26
    "1.9 Point of Contact -- contact information for an individual or organization\n"
    "that is knowledgeable about the data set.\n"
    "\n"
    "The country of the address.",
    // 27
    "1.9 Point of Contact -- contact information for an individual or organization\n"
    "that is knowledgeable about the data set.\n"
    "\n"
    "The telephone number by which individuals can speak to the organization or individual.",
    // 28
    "1.9 Point of Contact -- contact information for an individual or organization\n"
    "that is knowledgeable about the data set.\n"
    "\n"
    "The telephone number of a facsimile machine of the organization or individual.",
    // 29
    "1.9 Point of Contact -- contact information for an individual or organization\n"
    "that is knowledgeable about the data set.\n"
    "\n"
    "The address of the electronic mailbox of the organization or individual.",
    // 30
    "1.12.1 Security Classification System -- name of the classification system.\n"
    "\n"
    "Domain: free text",
    // 31
    "1.12.2 Security Classification -- name of the handling restrictions on the data set.\n"
    "\n"
    "Domain: \"Top secret\" \"Secret\" \"Confidential\" \"Restricted\" \"Unclassified\" \"Sensitive\"\n"
    "free text",
    // 32
    "1.12.3 Security Handling Description -- additional information about the restrictions\n"
    "on handling the data set.\n"
    "\n"
    "Domain: free text",
    // 33
    "1.13 Native Data Set Environment -- a description of the data set in the producer's\n"
    "processing environment, including items such as the name of the software (including\n"
    "version), the computer operating system, file name (including host-, path-, and\n"
    "filenames), and the data set size.\n"
    "\n"
    "Domain: free text",
    // 34
    "2.1.1 Attribute Accuracy Report -- an explanation of the accuracy of the\n"
    "identification of the entities and assignments of values in the data set and a\n"
    "description of the tests used.\n"
    "\n"
    "Domain: free text",
    // 35
    "2.2 Logical Consistency Report -- an explanation of the fidelity of relationships in\n"
    "the data set and tests used.\n"
    "\n"
    "Domain: free text\n"
    "\n"
    "FAQ: What belongs here? Whether the lines close, whether they cross one another or\n"
    "themselves, and how that was checked. Where no test was made, say so.",
    // 36
    "2.3 Completeness Report -- information about omissions, selection criteria,\n"
    "generalization, definitions used, and other rules used to derive the data set.\n"
    "\n"
    "Domain: free text\n"
    "\n"
    "FAQ: What belongs here? What the data set leaves out and why: operations or aircraft\n"
    "not modelled, levels not drawn, and the extent of the area covered.",
    // 37
    "2.4.1.1 Horizontal Positional Accuracy Report -- an explanation of the accuracy of the\n"
    "horizontal coordinate measurements and a description of the tests used.\n"
    "\n"
    "Domain: free text",
    // 38
    "7.4 Metadata Contact -- the party responsible for the metadata information: an\n"
    "individual or organization that is knowledgeable about the metadata.\n"
    "\n"
    "The name of the individual to which the contact type applies.",
    // 39
    "7.4 Metadata Contact -- the party responsible for the metadata information: an\n"
    "individual or organization that is knowledgeable about the metadata.\n"
    "\n"
    "The title of the individual.",
    // 40
    "7.4 Metadata Contact -- the party responsible for the metadata information: an\n"
    "individual or organization that is knowledgeable about the metadata.\n"
    "\n"
    "The name of the organization to which the contact type applies.",
    // 41
    "7.4 Metadata Contact -- the party responsible for the metadata information: an\n"
    "individual or organization that is knowledgeable about the metadata.\n"
    "\n"
    "The information provided by the address.\n"
    "\n"
    "Domain: \"mailing\" \"physical\" \"mailing and physical\" free text",
    // 42
    "7.4 Metadata Contact -- the party responsible for the metadata information: an\n"
    "individual or organization that is knowledgeable about the metadata.\n"
    "\n"
    "An address line for the address.",
    // 43
    "7.4 Metadata Contact -- the party responsible for the metadata information: an\n"
    "individual or organization that is knowledgeable about the metadata.\n"
    "\n"
    "The city of the address.",
    // 44
    "7.4 Metadata Contact -- the party responsible for the metadata information: an\n"
    "individual or organization that is knowledgeable about the metadata.\n"
    "\n"
    "The state or province of the address.",
    // 45
    "7.4 Metadata Contact -- the party responsible for the metadata information: an\n"
    "individual or organization that is knowledgeable about the metadata.\n"
    "\n"
    "The ZIP or other postal code of the address.",
    // 46
    "7.4 Metadata Contact -- the party responsible for the metadata information: an\n"
    "individual or organization that is knowledgeable about the metadata.\n"
    "\n"
    "The country of the address.",
    // 47
    "7.4 Metadata Contact -- the party responsible for the metadata information: an\n"
    "individual or organization that is knowledgeable about the metadata.\n"
    "\n"
    "The telephone number by which individuals can speak to the organization or individual.",
    // 48
    "7.4 Metadata Contact -- the party responsible for the metadata information: an\n"
    "individual or organization that is knowledgeable about the metadata.\n"
    "\n"
    "The telephone number of a facsimile machine of the organization or individual.",
    // 49
    "7.4 Metadata Contact -- the party responsible for the metadata information: an\n"
    "individual or organization that is knowledgeable about the metadata.\n"
    "\n"
    "The address of the electronic mailbox of the organization or individual.",
    // 50
    "7.8 Metadata Access Constraints -- restrictions and legal prerequisites for accessing\n"
    "the metadata. These include any access constraints applied to assure the protection of\n"
    "privacy or intellectual property, and any special restrictions or limitations on\n"
    "obtaining the metadata.\n"
    "\n"
    "Domain: \"None\" free text",
    // 51
    "7.9 Metadata Use Constraints -- restrictions and legal prerequisites for using the\n"
    "metadata after access is granted. These include any metadata use constraints applied\n"
    "to assure the protection of privacy or intellectual property, and any special\n"
    "restrictions or limitations on using the metadata.\n"
    "\n"
    "Domain: \"None\" free text",
    // 52
    "7.10.1 Metadata Security Classification System -- name of the classification system\n"
    "for the metadata.\n"
    "\n"
    "Domain: free text",
    // 53
    "7.10.2 Metadata Security Classification -- name of the handling restrictions on the\n"
    "metadata.\n"
    "\n"
    "Domain: \"Top secret\" \"Secret\" \"Confidential\" \"Restricted\" \"Unclassified\" \"Sensitive\"\n"
    "free text",
    // 54
    "7.10.3 Metadata Security Handling Description -- additional information about the\n"
    "restrictions on handling the metadata.\n"
    "\n"
    "Domain: free text",
};

Dravik_MetadataElementIdType ElementId(int32_t i) {
    return static_cast<Dravik_MetadataElementIdType>(i);
}

// Builds the name of an element's entry in the registry folder. Id 6 has the tag "abstract" and
// gives "ElementValue_abstract". Saving and loading both call this, which keeps their keys the
// same. The index is not checked, so it must lie below Dravik_MetadataElementId_Num.
KV_String EntryKey(int32_t i) {
    KV_String key("ElementValue_");
    key.Append(MetadataElementInfoTable[i].Tag);
    return key;
}
} // namespace

const Dravik_MetadataElementInfo &Dravik_GetMetadataElementInfo(Dravik_MetadataElementIdType id) {
    // The records are joined from the two tables on the first call and kept for the rest of the
    // run, which is why a reference to one can be returned. The tables are matched by index alone.
    static const auto records = [] {
        std::array<Dravik_MetadataElementInfo, Dravik_MetadataElementId_Num> r{};
        for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i)
            r[i] = {ElementId(i), MetadataElementInfoTable[i].IsMultiLine, MetadataElementInfoTable[i].Tag,
                    MetadataElementInfoTable[i].Path, ElementDefinitions[i]};
        return r;
    }();
    // The lower bound is tested too, since a negative number could have been cast to the id type.
    const bool valid = id >= 0 && id < Dravik_MetadataElementId_Num;
    KV_AssertText(valid, "ElementId < Dravik_MetadataElementId_Num", SourceFile);
    // If execution goes on after a failed assertion, an id out of range gives the record of
    // element 0 and no read outside the array.
    return records[valid ? id : 0];
}

// Meant for elements that are set; callers that can't be sure ask ElementValueIsSet first. The
// assertion reports an unset element, and the text returned then is whatever GetValue left in the
// empty string.
KV_String Dravik_ContourMetadataSet::GetElementValue(Dravik_MetadataElementIdType id) const {
    KV_String value;
    const bool set = Values.GetValue(id, value);
    KV_AssertText(set, "ElementValueIsSet(ElementId)", SourceFile);
    return value;
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_ContourMetadataSet &set) {
    for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i) {
        // The id goes in before the value, so the same text moved from one element to another
        // changes the checksum.
        h << i;
        // A set element is hashed as text and an unset one as a single zero byte. The order of ids
        // and both forms are part of the checksum, so changing them gives unchanged metadata
        // another sum.
        if (set.ElementValueIsSet(ElementId(i)))
            TESSAM_HashText(h, set.GetElementValue(ElementId(i)));
        else
            h << static_cast<uint8_t>(0);
    }
    return h;
}

void Dravik_SetContourMetadataSet(KV_RegistryFolder *folder, const KV_String &key,
                                  const Dravik_ContourMetadataSet &set) {
    // The set has a subfolder of its own under the key, so its entries can't clash with other
    // values in the parent folder.
    KV_RegistryFolder *sub = folder->GetFolder(key);
    for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i) {
        const KV_String entry = EntryKey(i);
        // An element that is no longer set has its old entry deleted. Otherwise a value the user
        // cleared would come back at the next load. An element set to empty text is still written,
        // so it stays set.
        if (set.ElementValueIsSet(ElementId(i)))
            KV_SetString(sub, entry, set.GetElementValue(ElementId(i)));
        else if (sub->DoesExist(entry))
            sub->Delete(entry);
    }
}

Dravik_ContourMetadataSet Dravik_GetContourMetadataSet(const KV_RegistryFolder *folder, const KV_String &key,
                                                       const Dravik_ContourMetadataSet &defaultSet) {
    // The default set is used only when the whole folder is missing. Once the folder exists, an
    // element without an entry stays unset and is not filled in from defaultSet, which keeps a
    // deliberately cleared element cleared.
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultSet;
    Dravik_ContourMetadataSet set;
    for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i) {
        const KV_String entry = EntryKey(i);
        // Presence is tested before reading, so an absent entry is left unset and does not take
        // the fallback text.
        if (sub->DoesExist(entry))
            set.SetElementValue(ElementId(i), KV_GetString(sub, entry, "unknown"));
    }
    return set;
}

// Combines two sets element by element, the first taking precedence. An element that the first set
// holds as empty text still wins over a non-empty one in the second, because the test is whether
// it is set and not whether it has content.
Dravik_ContourMetadataSet Dravik_MergeContourMetadataSets(const Dravik_ContourMetadataSet &metadataSet1,
                                                          const Dravik_ContourMetadataSet &MetadataSet2) {
    Dravik_ContourMetadataSet merged;
    for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i) {
        const Dravik_MetadataElementIdType id = ElementId(i);
        const bool first = metadataSet1.ElementValueIsSet(id);
        // The second set is expected to cover the gaps of the first. The set of case defaults does
        // so, as it gives a value for each id.
        KV_AssertText(
            first || MetadataSet2.ElementValueIsSet(id),
            "MetadataSet1.ElementValueIsSet(ElementId) or MetadataSet2.ElementValueIsSet(ElementId)",
            SourceFile);
        // An element that neither set has becomes empty text. The result therefore has a value for
        // each id, and PutRow can read the elements without asking whether they are set.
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
    // Pointers are listed so that the loop does not copy the strings; they refer to the
    // parameters, which outlive it.
    for (const KV_String *part : {&a, &b, &c}) {
        const KV_String stripped = KV_Strip(*part, Strip_Both, ' ');
        // A part that is empty or only blanks is skipped together with its comma: " Springfield ",
        // "" and "USA" give "Springfield, USA".
        if (stripped.IsEmpty())
            continue;
        // The comma is put before a part and only when something is there already, so the result
        // neither starts nor ends with one.
        if (!joined.IsEmpty())
            joined.Append(", ");
        joined.Append(stripped);
    }
    return joined;
}

// Finds the default text of one element by the kind in its row. Several elements can share a kind:
// both contacts take the same site fields, and the originator's text also serves as the publisher.
KV_String CaseDefault(const ElementRow &row, const Dravik_Chunk_Site &site) {
    switch (row.Default) {
    case DefaultKind::Fixed:
        return row.Fixed;
    case DefaultKind::Originator:
        return JoinWithCommas(site.GetContact_Name(), site.GetContact_Organization());
    case DefaultKind::Place:
        return JoinWithCommas(site.GetContact_City(), site.GetContact_State(), site.GetContact_Country());
    case DefaultKind::Date:
        // Written as YYYYMMDD, so May 1, 2000 gives 20000501, the form that the element's
        // definition asks for.
        return KV_Date::GetCurrentLocalDate().Format("{Year}{MonthIndex2Digit}{Day2Digit}");
    case DefaultKind::Time:
        // Hours on the 24-hour clock, minutes and seconds without separators, in local time; the
        // document states this in its "mettc" element.
        return KV_Time::GetCurrentLocalTime().Format("{24Hour2Digit}{Minute}{Second}");
    case DefaultKind::Year:
        return KV_Date::GetCurrentLocalDate().Format("{Year}");
    case DefaultKind::Native: {
        const KV_ApplicationMetrics *metrics = KV_GetApplicationMetrics();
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
    // Reached only for a value outside the enumeration. The switch has no default label, so a
    // compiler that checks enumeration switches can point out a kind added without a case.
    return KV_String();
}
} // namespace

Dravik_ContourMetadataSet Dravik_GetCaseDefaultContourMetadataSet(Dravik_Case &aCase) {
    // A case without its site (only a half-built one) takes the site's own defaults.
    const Dravik_Chunk_Site *found = Dravik_GetSite(aCase);
    // Built even when the site is found, so that the reference below can bind to it and stay valid
    // until the end of the function.
    const Dravik_Chunk_Site fallback;
    const Dravik_Chunk_Site &site = found ? *found : fallback;
    Dravik_ContourMetadataSet set;
    // A value is set for each id, even if it is empty text. This makes the result a complete
    // second argument for the merge.
    for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i)
        set.SetElementValue(ElementId(i), CaseDefault(MetadataElementInfoTable[i], site));
    return set;
}

namespace {
// The references XML 1.0 allows for the bytes 128 to 159 of the case's single-byte text: the
// Windows-1252 characters there (euro sign, curly quotes, ...); 0 for the five unassigned bytes.
constexpr uint16_t Windows1252High[32] = {8364, 0,    8218, 402,  8222, 8230, 8224, 8225, 710,  8240, 352,
                                          8249, 338,  0,    381,  0,    0,    8216, 8217, 8220, 8221, 8226,
                                          8211, 8212, 732,  8482, 353,  8250, 339,  0,    382,  376};

// Copies length bytes from start into a string of its own. The range must lie inside the text, as
// nothing here checks it; a length of zero gives an empty string, which happens for empty lines
// and keywords.
KV_String Piece(const KV_String &text, int32_t start, int32_t length) {
    return KV_String(std::string(text.GetCharPtr() + start, static_cast<size_t>(length)).c_str());
}

// A value as XML text of 7-bit bytes. Markup characters and bytes above 127 become character
// references; tab, line feed and carriage return too unless the value is one line of a block.
// Other control bytes cannot stand in an XML 1.0 document even as references, so they are left
// out, as are the unassigned Windows-1252 bytes.
KV_String EscapeMetadataText(const KV_String &value, bool blockLine) {
    KV_String out;
    const char *bytes = value.GetCharPtr();
    for (int32_t i = 0; i < value.GetLength(); ++i) {
        // Plain char can be signed, and bytes above 127 would then be negative and miss the range
        // tests below, so the byte is compared as unsigned.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Zero means that the byte is written as it is; any other number is written as a character
        // reference. No byte needs a reference to zero, so the value is free to carry this
        // meaning.
        uint32_t reference = 0;
        if (byte == '<' || byte == '>' || byte == '&' || byte == '\'' || byte == '"' || byte == 127)
            reference = byte;
        else if (byte == '\t' || byte == '\n' || byte == '\r')
            reference = blockLine ? 0 : byte;
        else if (byte < 32)
            continue;
        else if (byte >= 128 && byte < 160) {
            // Bytes 128 to 159 are looked up because their Windows-1252 characters have other
            // Unicode numbers: byte 128 is entry 0 and gives 8364, the euro sign. From 160 on both
            // numberings agree, so byte 233 becomes reference 233 directly.
            reference = Windows1252High[byte - 128];
            // Zero in the table marks an unassigned byte. It has to be skipped here, since a zero
            // reference would otherwise let the raw byte through below.
            if (reference == 0)
                continue;
        } else if (byte >= 160)
            reference = byte;
        if (reference == 0) {
            // Append takes a zero-terminated text here, so the single byte is given its own
            // terminator.
            const char c[2] = {static_cast<char>(byte), 0};
            out.Append(c);
        } else {
            // The number is written in decimal: an ampersand, byte 38, becomes "&#38;" and a tab
            // in a one-line value "&#9;".
            out.Append("&#");
            out.Append(KV_ToString(static_cast<int32_t>(reference)));
            out.Append(";");
        }
    }
    return out;
}

// Writes the document into a text, one line per element, each level indented by four blanks.
class XMLMetadataFileWriter {
public:
    // Adds a finished line at the current depth. The text is not escaped here, so values must have
    // gone through EscapeMetadataText, while markup is passed as it stands.
    void PutLine(const KV_String &line) {
        for (int32_t i = 0; i < IndentLevel; ++i)
            Text.Append("    ");
        Text.Append(line);
        Text.Append("\n");
    }
    void StartElement(const KV_String &name) {
        // The name is remembered so that EndElement can write the matching end tag without being
        // told it. Names are written unescaped and must be valid XML names.
        Open.push_back(name);
        PutLine("<" + name + ">");
        // Raised only after the start tag is written, so that the tag stands at its parent's depth
        // and its content one level deeper.
        ++IndentLevel;
    }
    void EndElement() {
        KV_AssertText(IndentLevel > 0 && !Open.empty(), "IndentLevel >= 0", SourceFile);
        // With nothing open there is no name to close, so the call has no effect once the
        // assertion has been passed.
        if (Open.empty())
            return;
        // Lowered before the end tag is written, which lines it up with its start tag.
        --IndentLevel;
        // Copied before pop_back removes the entry, because a reference to it would then be
        // invalid.
        const KV_String name = Open.back();
        Open.pop_back();
        PutLine("</" + name + ">");
    }
    // One line for a one-line value; otherwise each line of the value one level deeper.
    void PutValue(const KV_String &name, const KV_String &value) {
        // A line feed anywhere in the value selects the block form. A lone carriage return does
        // not; it stays in the single line as a character reference.
        if (!std::strchr(value.GetCharPtr(), '\n')) {
            PutLine("<" + name + ">" + EscapeMetadataText(value, false) + "</" + name + ">");
            return;
        }
        StartElement(name);
        const char *bytes = value.GetCharPtr();
        int32_t start = 0;
        // The loop runs one step past the last byte so that the text after the last line feed is
        // written too. For "a\r\nb" it stops at i = 2 and writes "a", then at i = 4 and writes
        // "b". A value that ends in a line feed gets a last line with nothing but the indent.
        for (int32_t i = 0; i <= value.GetLength(); ++i) {
            if (i < value.GetLength() && bytes[i] != '\n')
                continue;
            int32_t end = i;
            // Drops the carriage return of a CR LF pair only. One at the very end of the value,
            // with no line feed after it, is part of the text and is kept.
            if (end > start && bytes[end - 1] == '\r' && i < value.GetLength())
                --end;
            PutLine(EscapeMetadataText(Piece(value, start, end - start), true));
            // The next line begins after the line feed, which is itself not passed on, since
            // PutLine adds its own.
            start = i + 1;
        }
        EndElement();
    }
    // The number of elements still open. Dravik_WriteMetadataFile compares it with a row's level
    // to see how many to close.
    size_t OpenCount() const { return Open.size(); }
    const KV_String &GetText() const { return Text; }

private:
    KV_String Text;
    // Goes up and down together with the length of Open, so the indent matches the nesting.
    int32_t IndentLevel = 0;
    // Names of the open elements, the innermost last; elements must be closed in the reverse order
    // of opening.
    std::vector<KV_String> Open;
};

// Says where a row's content comes from and so which branch of PutRow writes it. Apart from
// Container, a kind leaves as many elements open as it found.
enum class Content {
    // Writes only the start tag. The element stays open until a row of the same or a lower level
    // follows or the document ends.
    Container,
    // The merged metadata value whose id stands in the row's Element column.
    Element,
    Fixed,
    West,
    East,
    North,
    South,
    // The theme keywords, each in an element of its own, so one row can give several elements or
    // none.
    Keys,
    // The clock at the time of writing, not the publication date the user may have entered.
    Date,
    Time,
    GridTitle,
    Link,
    // A whole subtree built from the coordinate system, which opens and closes its own elements.
    SpatialReference,
};

// One element of the document: its level (1 for the root), tag and what it holds.
struct DocumentRow {
    // A row may go at most one level deeper than the row before it, and only if that row is a
    // Container. Going back by several levels at once is allowed and closes the elements between.
    int32_t Level;
    const char *Name;
    Content What;
    // An id in the metadata element table, or -1 for kinds that do not read it. It is a plain
    // number, so it has to be kept in step with that table.
    int32_t Element;
    const char *Fixed;
};

// The document in the order of writing; there are no rows for end tags. When "descript" at level 3
// follows "publish" at level 6, the open "pubinfo", "citeinfo" and "citation" are closed and two
// elements stay open. Some ids occur twice: 0, 9 and 10 describe the contours and also the grid
// they were drawn from. Id 14 has no Element row, because it is split up by the Keys row.
constexpr DocumentRow Document[] = {
    {1, "metadata", Content::Container, -1, ""},
    {2, "idinfo", Content::Container, -1, ""},
    {3, "citation", Content::Container, -1, ""},
    {4, "citeinfo", Content::Container, -1, ""},
    {5, "origin", Content::Element, 0, ""},
    {5, "pubdate", Content::Element, 1, ""},
    {5, "pubtime", Content::Element, 2, ""},
    {5, "title", Content::Element, 3, ""},
    {5, "geoform", Content::Fixed, -1, "vector digital data"},
    {5, "pubinfo", Content::Container, -1, ""},
    {6, "pubplace", Content::Element, 4, ""},
    {6, "publish", Content::Element, 5, ""},
    {3, "descript", Content::Container, -1, ""},
    {4, "abstract", Content::Element, 6, ""},
    {4, "purpose", Content::Element, 7, ""},
    {4, "supplinf", Content::Element, 8, ""},
    {3, "timeperd", Content::Container, -1, ""},
    {4, "timeinfo", Content::Container, -1, ""},
    {5, "sngdate", Content::Container, -1, ""},
    {6, "caldate", Content::Element, 9, ""},
    {4, "current", Content::Element, 10, ""},
    {3, "status", Content::Container, -1, ""},
    {4, "progress", Content::Element, 11, ""},
    {4, "update", Content::Element, 12, ""},
    {3, "spdom", Content::Container, -1, ""},
    {4, "bounding", Content::Container, -1, ""},
    {5, "westbc", Content::West, -1, ""},
    {5, "eastbc", Content::East, -1, ""},
    {5, "northbc", Content::North, -1, ""},
    {5, "southbc", Content::South, -1, ""},
    {3, "keywords", Content::Container, -1, ""},
    {4, "theme", Content::Container, -1, ""},
    {5, "themekt", Content::Element, 13, ""},
    {5, "themekey", Content::Keys, -1, ""},
    {4, "place", Content::Container, -1, ""},
    {5, "placekt", Content::Fixed, -1, "None"},
    {5, "placekey", Content::Element, 15, ""},
    {3, "accconst", Content::Element, 16, ""},
    {3, "useconst", Content::Element, 17, ""},
    {3, "ptcontac", Content::Container, -1, ""},
    {4, "cntinfo", Content::Container, -1, ""},
    {5, "cntperp", Content::Container, -1, ""},
    {6, "cntper", Content::Element, 18, ""},
    {6, "cntorg", Content::Element, 20, ""},
    {5, "cntpos", Content::Element, 19, ""},
    {5, "cntaddr", Content::Container, -1, ""},
    {6, "addrtype", Content::Element, 21, ""},
    {6, "address", Content::Element, 22, ""},
    {6, "city", Content::Element, 23, ""},
    {6, "state", Content::Element, 24, ""},
    {6, "postal", Content::Element, 25, ""},
    {6, "country", Content::Element, 26, ""},
    {5, "cntvoice", Content::Element, 27, ""},
    {5, "cntfax", Content::Element, 28, ""},
    {5, "cntemail", Content::Element, 29, ""},
    {3, "secinfo", Content::Container, -1, ""},
    {4, "secsys", Content::Element, 30, ""},
    {4, "secclass", Content::Element, 31, ""},
    {4, "sechandl", Content::Element, 32, ""},
    {3, "native", Content::Element, 33, ""},
    {2, "dataqual", Content::Container, -1, ""},
    {3, "attracc", Content::Container, -1, ""},
    {4, "attraccr", Content::Element, 34, ""},
    {3, "logic", Content::Element, 35, ""},
    {3, "complete", Content::Element, 36, ""},
    {3, "posacc", Content::Container, -1, ""},
    {4, "horizpa", Content::Container, -1, ""},
    {5, "horizpar", Content::Element, 37, ""},
    {3, "lineage", Content::Container, -1, ""},
    {4, "srcinfo", Content::Container, -1, ""},
    {5, "srccite", Content::Container, -1, ""},
    {6, "citeinfo", Content::Container, -1, ""},
    {7, "origin", Content::Element, 0, ""},
    {7, "pubdate", Content::Date, -1, ""},
    {7, "pubtime", Content::Time, -1, ""},
    {7, "title", Content::GridTitle, -1, ""},
    {7, "geoform", Content::Fixed, -1, "raster digital data"},
    {7, "onlink", Content::Link, -1, ""},
    {5, "typesrc", Content::Fixed, -1, "computer file"},
    {5, "srctime", Content::Container, -1, ""},
    {6, "timeinfo", Content::Container, -1, ""},
    {7, "sngdate", Content::Container, -1, ""},
    {8, "caldate", Content::Element, 9, ""},
    {6, "srccurr", Content::Element, 10, ""},
    {5, "srccitea", Content::Fixed, -1, "grid file"},
    {5, "srccontr", Content::Fixed, -1,
     "Contains the predicted noise levels at a grid of locations as produced by Sondrel."},
    {4, "procstep", Content::Container, -1, ""},
    {5, "procdesc", Content::Fixed, -1,
     "The grid file was read by Lumara, the plotting component of Sondrel.  Lumara\nthen calculated the "
     "requested noise level contours and wrote them to a shapefile."},
    {5, "srcused", Content::Fixed, -1, "grid file"},
    {5, "procdate", Content::Date, -1, ""},
    {5, "proctime", Content::Time, -1, ""},
    {2, "spref", Content::SpatialReference, -1, ""},
    {2, "metainfo", Content::Container, -1, ""},
    {3, "metd", Content::Date, -1, ""},
    {3, "metc", Content::Container, -1, ""},
    {4, "cntinfo", Content::Container, -1, ""},
    {5, "cntperp", Content::Container, -1, ""},
    {6, "cntper", Content::Element, 38, ""},
    {6, "cntorg", Content::Element, 40, ""},
    {5, "cntpos", Content::Element, 39, ""},
    {5, "cntaddr", Content::Container, -1, ""},
    {6, "addrtype", Content::Element, 41, ""},
    {6, "address", Content::Element, 42, ""},
    {6, "city", Content::Element, 43, ""},
    {6, "state", Content::Element, 44, ""},
    {6, "postal", Content::Element, 45, ""},
    {6, "country", Content::Element, 46, ""},
    {5, "cntvoice", Content::Element, 47, ""},
    {5, "cntfax", Content::Element, 48, ""},
    {5, "cntemail", Content::Element, 49, ""},
    {3, "metstdn", Content::Fixed, -1, "FGDC Content Standards for Digital Geospatial Metadata"},
    {3, "metstdv", Content::Fixed, -1, "FGDC-STD-001-1998 Version 2.0"},
    {3, "mettc", Content::Fixed, -1, "local time"},
    {3, "metac", Content::Element, 50, ""},
    {3, "metuc", Content::Element, 51, ""},
    {3, "metsi", Content::Container, -1, ""},
    {4, "metscs", Content::Element, 52, ""},
    {4, "metsc", Content::Element, 53, ""},
    {4, "metshd", Content::Element, 54, ""},
};

// The planar coordinate information for the named distance units.
void WriteElement_planci(XMLMetadataFileWriter &w, KV_String units) {
    // Lower case first, so that "M" and "Feet" are recognised too. The parameter is a copy, and
    // the caller's text stays as it was.
    units = KV_ToLower(units);
    // Short and singular names are brought to one wording: "m" becomes "meters" and "ft" becomes
    // "international feet". A name that matches neither group is written in lower case as it came.
    if (units == "m" || units == "meter")
        units = "meters";
    else if (units == "ft" || units == "feet" || units == "foot")
        units = "international feet";
    // Must be called while a "planar" element is open, since the callers place this block next to
    // the projection, grid or local plane it belongs to.
    w.StartElement("planci");
    w.PutValue("plance", "coordinate pair");
    w.StartElement("coordrep");
    w.PutValue("absres", "0.00001");
    w.PutValue("ordres", "0.00001");
    w.EndElement();
    w.PutValue("plandu", units);
    w.EndElement();
}

// Writes a UTM system as nested elements: the grid system, the zone and the transverse Mercator
// projection behind it. It opens and closes its own "planar" element, so the caller's depth is
// unchanged afterwards.
void WriteUTM(XMLMetadataFileWriter &w, const KVGIS_CoordinateSystemOptions_UTM &utm) {
    w.StartElement("planar");
    w.StartElement("gridsys");
    w.PutValue("gridsysn", "Universal Transverse Mercator");
    w.StartElement("utm");
    w.PutValue("utmzone", KV_ToString(utm.GetZone()));
    w.StartElement("transmer");
    // The scale factor on the central meridian is the same in all UTM zones and so is a constant,
    // while the longitude below depends on the zone: zone 32 is centred on 9 degrees east.
    w.PutValue("sfctrmer", "0.9996");
    w.PutValue("longcm", KV_ToString(KVGIS_UTMZoneToCentralLongitude(utm.GetZone())));
    w.PutValue("latprjo", "0.0");
    // Asked of the options and not written as constants, because the false northing of UTM differs
    // between the hemispheres.
    w.PutValue("feast", KV_ToString(utm.ComputeFalseEasting()));
    w.PutValue("fnorth", KV_ToString(utm.ComputeFalseNorthing()));
    w.EndElement();
    w.EndElement();
    w.EndElement();
    // The projection, zone and grid system are closed by now, which puts the units beside
    // "gridsys" and inside "planar". UTM is measured in metres, so no unit is looked up.
    WriteElement_planci(w, "meters");
    w.EndElement();
}

// The parameters a map projection element can hold.
enum class ProjectionParameter {
    CentreLongitude,
    CentreLatitude,
    FirstStandardParallel,
    SecondStandardParallel,
    FalseEasting,
    FalseNorthing,
};

// Pairs a tag with the value it shows. The two are kept apart because the same value appears under
// different tags: a centre longitude is "longpc" in one projection and "longcm" in another.
struct ProjectionParameterRow {
    const char *Tag;
    ProjectionParameter What;
};

// A map projection as the metadata standard names it: its element and parameters in order.
struct ProjectionRow {
    // The code by which the coordinate system names its projection. ProjectionValuesOf switches on
    // the same codes, so a new row here needs a case there.
    int32_t Code;
    const char *Name;
    const char *Element;
    // Written in this order, and a tag may occur twice: the conic projections give their two
    // standard parallels as two "stdparll" elements.
    std::vector<ProjectionParameterRow> Parameters;
};

const std::vector<ProjectionRow> &Projections() {
    using P = ProjectionParameter;
    // Built on the first call and then shared. Codes 0 to 2 have no rows, since WriteElement_spref
    // writes them by other means. The equirectangular row gives its centre latitude as the
    // standard parallel, and the Web Mercator row lists nothing but the false easting and
    // northing.
    static const std::vector<ProjectionRow> rows = {
        {3,
         "Orthographic",
         "orthogr",
         {{"longpc", P::CentreLongitude},
          {"latprjc", P::CentreLatitude},
          {"feast", P::FalseEasting},
          {"fnorth", P::FalseNorthing}}},
        {4,
         "Equirectangular",
         "equirect",
         {{"stdparll", P::CentreLatitude},
          {"longcm", P::CentreLongitude},
          {"feast", P::FalseEasting},
          {"fnorth", P::FalseNorthing}}},
        {5,
         "Lambert Conformal Conic",
         "lambertc",
         {{"stdparll", P::FirstStandardParallel},
          {"stdparll", P::SecondStandardParallel},
          {"longcm", P::CentreLongitude},
          {"latprjo", P::CentreLatitude},
          {"feast", P::FalseEasting},
          {"fnorth", P::FalseNorthing}}},
        {6,
         "Lambert Azimuthal Equal Area",
         "lamberta",
         {{"longpc", P::CentreLongitude},
          {"latprjc", P::CentreLatitude},
          {"feast", P::FalseEasting},
          {"fnorth", P::FalseNorthing}}},
        {7,
         "Stereographic",
         "stereo",
         {{"longpc", P::CentreLongitude},
          {"latprjc", P::CentreLatitude},
          {"feast", P::FalseEasting},
          {"fnorth", P::FalseNorthing}}},
        {8,
         "Albers Conical Equal Area",
         "albers",
         {{"stdparll", P::FirstStandardParallel},
          {"stdparll", P::SecondStandardParallel},
          {"longcm", P::CentreLongitude},
          {"latprjo", P::CentreLatitude},
          {"feast", P::FalseEasting},
          {"fnorth", P::FalseNorthing}}},
        {9, "WebMercator", "webmercator", {{"feast", P::FalseEasting}, {"fnorth", P::FalseNorthing}}},
        {10,
         "Azimuthal Equidistant",
         "azimequi",
         {{"longcm", P::CentreLongitude},
          {"latprjo", P::CentreLatitude},
          {"feast", P::FalseEasting},
          {"fnorth", P::FalseNorthing}}},
    };
    return rows;
}

// What one projection's options give for the parameters and its axis units.
struct ProjectionValues {
    // Longitude first, then latitude. The zeros remain for a projection whose options have no
    // centre; the same holds for the parallels below.
    double Centre[2] = {0, 0};
    double Parallels[2] = {0, 0};
    // Easting first, then northing, in the units named by UnitsName.
    double False[2] = {0, 0};
    KV_String UnitsName;

    // Picks the value for one parameter, so that WriteMapProjection can follow a row's list
    // without knowing the projection.
    double Get(ProjectionParameter p) const {
        switch (p) {
        case ProjectionParameter::CentreLongitude:
            return Centre[0];
        case ProjectionParameter::CentreLatitude:
            return Centre[1];
        case ProjectionParameter::FirstStandardParallel:
            return Parallels[0];
        case ProjectionParameter::SecondStandardParallel:
            return Parallels[1];
        case ProjectionParameter::FalseEasting:
            return False[0];
        case ProjectionParameter::FalseNorthing:
            return False[1];
        }
        // Not reached for the six listed parameters; it gives the function a result for any other
        // number.
        return 0;
    }
};

template <class Options> ProjectionValues ValuesOf(const Options &o) {
    ProjectionValues v;
    // Decided at compile time for each options class: one without a centre skips the block and
    // still compiles, where a plain if would fail to. Such a class leaves the zeros in place.
    if constexpr (requires { o.GetCenterLongAndLat(); }) {
        v.Centre[0] = o.GetCenterLongAndLat().x;
        v.Centre[1] = o.GetCenterLongAndLat().y;
    }
    // Only the first parallel is tested for, so an options class that has it must also have the
    // second.
    if constexpr (requires { o.GetFirstStandardParallel(); }) {
        v.Parallels[0] = o.GetFirstStandardParallel();
        v.Parallels[1] = o.GetSecondStandardParallel();
    }
    // False easting, false northing and units are read without a test, so an options class passed
    // here has to offer them.
    v.False[0] = o.GetFalseEastingAndNorthing().x;
    v.False[1] = o.GetFalseEastingAndNorthing().y;
    v.UnitsName = o.GetUnits().GetName();
    return v;
}

ProjectionValues ProjectionValuesOf(const KVGIS_CoordinateSystemInputToken &system) {
    // Each projection has an options class of its own, so the code must be known before the right
    // getter can be called. ValuesOf then brings the classes to one form.
    switch (system.GetCoordinateSystemCode()) {
    case 3:
        return ValuesOf(system.GetOptions_Orthographic());
    case 4:
        return ValuesOf(system.GetOptions_Equirectangular());
    case 5:
        return ValuesOf(system.GetOptions_LambertConformalConic());
    case 6:
        return ValuesOf(system.GetOptions_LambertAzimuthalEqualArea());
    case 7:
        return ValuesOf(system.GetOptions_Stereographic());
    case 8:
        return ValuesOf(system.GetOptions_AlbersConicalEqualArea());
    case 9:
        return ValuesOf(system.GetOptions_WebMercator());
    // WriteMapProjection is called only with codes that have a row, which are 3 to 10, so 10 is
    // the one that arrives here.
    default:
        return ValuesOf(system.GetOptions_AzimuthalEquidistant());
    }
}

// Writes one map projection from its row. The name, element and parameter order come from the row
// and the numbers from the coordinate system, whose code must be the row's code.
void WriteMapProjection(XMLMetadataFileWriter &w, const ProjectionRow &row,
                        const KVGIS_CoordinateSystemInputToken &system) {
    const ProjectionValues values = ProjectionValuesOf(system);
    w.StartElement("planar");
    w.StartElement("mapproj");
    w.PutValue("mapprojn", row.Name);
    w.StartElement(row.Element);
    for (const ProjectionParameterRow &p : row.Parameters)
        w.PutValue(p.Tag, KV_ToString(values.Get(p.What), "#10"));
    w.EndElement();
    // Closes "mapproj", so that the coordinate units follow beside it within "planar".
    w.EndElement();
    WriteElement_planci(w, values.UnitsName);
    w.EndElement();
}

// The local plane: its options' description as a block, then its X-axis units.
void WriteLocalPlane(XMLMetadataFileWriter &w, const KVGIS_CoordinateSystemOptions_XY &xy) {
    KV_StringStream description;
    // The options print themselves. If that text has several lines, PutValue writes it as a block.
    description << xy;
    w.StartElement("planar");
    w.StartElement("localp");
    w.PutValue("localpd", description);
    // Written with no content, as a start and an end tag on one line, so that the element is
    // present although nothing is said in it.
    w.PutValue("localpgi", "");
    w.EndElement();
    // One unit stands for both axes in this block, and it is taken from X.
    WriteElement_planci(w, xy.GetXUnits().GetName());
    w.EndElement();
}

// The spatial reference: the coordinate system, then the geodetic model. A code no row describes
// gives the geodetic model alone.
void WriteElement_spref(XMLMetadataFileWriter &w, const KVGIS_CoordinateSystemInputToken &system) {
    w.StartElement("spref");
    w.StartElement("horizsys");
    // The code selects the form: 0 is geographic, 1 a local plane, 2 UTM, and the others are
    // looked up among the projections.
    const int32_t code = system.GetCoordinateSystemCode();
    switch (code) {
    // Longitudes and latitudes are not planar, so this branch gives a resolution and a unit and no
    // "planar" element.
    case 0:
        w.StartElement("geograph");
        w.PutValue("latres", "0.000001");
        w.PutValue("longres", "0.000001");
        w.PutValue("geogunit", "Decimal degrees");
        w.EndElement();
        break;
    case 1:
        WriteLocalPlane(w, system.GetOptions_XY());
        break;
    case 2:
        WriteUTM(w, system.GetOptions_UTM());
        break;
    default:
        // The search needs no early exit because the codes in the table differ, so one row at most
        // is written. Without a match, nothing is written before the geodetic model.
        for (const ProjectionRow &row : Projections())
            if (row.Code == code)
                WriteMapProjection(w, row, system);
        break;
    }
    // The datum is written for all codes, after the branch above has closed what it opened, so
    // "geodetic" stands directly inside "horizsys".
    const KVGIS_Datum &datum = system.GetOptions_Global().Datum;
    const KVGIS_Ellipsoid ellipsoid = datum.GetEllipsoid();
    w.StartElement("geodetic");
    w.PutValue("horizdn", datum.GetName());
    w.PutValue("ellips", ellipsoid.GetName());
    w.PutValue("semiaxis", KV_ToString(ellipsoid.GetSemimajorAxis(), "1"));
    // The element holds the denominator of the flattening, so the ratio is inverted: for WGS 84, 1
    // / 298.257 becomes about 298.257.
    w.PutValue("denflat", KV_ToString(1.0 / ellipsoid.GetFlattening(), "12"));
    w.EndElement();
    w.EndElement();
    w.EndElement();
}

// The theme keywords: the text split at commas, each piece without blanks at its ends.
std::vector<KV_String> ThemeKeywords(const KV_String &text) {
    std::vector<KV_String> pieces;
    // Without this, the loop would return one empty piece for an empty text, and an empty keyword
    // element would be written.
    if (text.IsEmpty())
        return pieces;
    int32_t start = 0;
    // The end of the text counts as a comma, so the last keyword is taken too. "Noise Contours,
    // Sondrel" is cut at position 14 and at its end, 23, giving "Noise Contours" and "Sondrel".
    // Two commas in a row give an empty piece, which is kept.
    for (int32_t i = 0; i <= text.GetLength(); ++i)
        if (i == text.GetLength() || text.GetCharPtr()[i] == ',') {
            pieces.push_back(KV_Strip(Piece(text, start, i - start), Strip_Both, ' '));
            start = i + 1;
        }
    return pieces;
}

// What PutRow needs besides the row. Values and System are references, so the objects behind them
// must live until the last row is written.
struct MetadataInputs {
    const Dravik_ContourMetadataSet &Values;
    // In degrees: x is the west edge and y the south edge, with width to the east and height to
    // the north.
    KV_Rectangle<double> Box;
    KV_String GridPath;
    const KVGIS_CoordinateSystemInputToken &System;
};

// Writes the content of one row. The caller must first have closed the elements at the row's level
// and deeper, because this function does not look at the level itself.
void PutRow(XMLMetadataFileWriter &w, const DocumentRow &row, const MetadataInputs &in) {
    // Reads from the merged set, where each id has a value, so the assertion for unset elements is
    // not met.
    const auto value = [&](int32_t id) { return in.Values.GetElementValue(ElementId(id)); };
    const auto coordinate = [](double v) { return KV_ToString(v, "6"); };
    switch (row.What) {
    case Content::Container:
        // Left open on purpose; the rows that follow at deeper levels become its content.
        w.StartElement(row.Name);
        return;
    case Content::Element:
        w.PutValue(row.Name, value(row.Element));
        return;
    case Content::Fixed:
        w.PutValue(row.Name, row.Fixed);
        return;
    // The box's longitudes may run on past 180 degrees for an area across the antimeridian; the
    // bounds are written within [-180, 180], the east one then being less than the west one.
    case Content::West:
        w.PutValue(row.Name, coordinate(KVGIS_LongitudeInRange(in.Box.x)));
        return;
    case Content::East:
        // The edge is added up first and then brought into range: a box from 170 with a width of
        // 20 ends at 190, written as -170. Wrapping the width or the west edge beforehand would
        // lose the crossing.
        w.PutValue(row.Name, coordinate(KVGIS_LongitudeInRange(in.Box.x + in.Box.width)));
        return;
    case Content::North:
        // The box's y is the southern edge, so the height is added for the north and the plain y
        // is written for the south.
        w.PutValue(row.Name, coordinate(in.Box.y + in.Box.height));
        return;
    case Content::South:
        w.PutValue(row.Name, coordinate(in.Box.y));
        return;
    case Content::Keys:
        // Id 14 is the list of theme keywords, written as one element per keyword under the same
        // tag.
        for (const KV_String &key : ThemeKeywords(value(14)))
            w.PutValue(row.Name, key);
        return;
    case Content::Date:
        // The clock is read for each such row, so a document written across midnight could hold
        // two dates.
        w.PutValue(row.Name, KV_Date::GetCurrentLocalDate().Format("{Year}{MonthIndex2Digit}{Day2Digit}"));
        return;
    case Content::Time:
        w.PutValue(row.Name, KV_Time::GetCurrentLocalTime().Format("{24Hour2Digit}{Minute}{Second}"));
        return;
    case Content::GridTitle:
        // Id 3 is the title, so the grid is named after the contours that were drawn from it.
        w.PutValue(row.Name, "Grid File, " + value(3));
        return;
    // An absolute path begins with the separator, so the link is "file://" and the path.
    case Content::Link:
        w.PutValue(row.Name, "file://" + in.GridPath);
        return;
    case Content::SpatialReference:
        WriteElement_spref(w, in.System);
        return;
    }
}
} // namespace

void Dravik_WriteMetadataFile(const KV_FileName &metadataFile, Dravik_Case &aCase, KV_Rectangle<double> box,
                              const KVGIS_CoordinateSystemInputToken &coordinateSystem,
                              const KV_FileName &gridFile) {
    // A case may have no contours chunk. An empty set then takes its place, and the document is
    // written from the defaults alone.
    const Dravik_Chunk_Contours *contours = Dravik_GetContours(aCase);
    const Dravik_ContourMetadataSet merged = Dravik_MergeContourMetadataSets(
        contours ? contours->GetContourMetadataSet() : Dravik_ContourMetadataSet(),
        Dravik_GetCaseDefaultContourMetadataSet(aCase));
    // The braces fill the members in their declared order. The merged set is a local variable kept
    // for the whole function because the inputs only refer to it.
    const MetadataInputs in{merged, box, gridFile.GetAbsolutePathName(), coordinateSystem};
    XMLMetadataFileWriter w;
    // The declaration holds although the case's text is not UTF-8: values are reduced to 7-bit
    // characters and references, and such bytes mean the same in UTF-8.
    w.PutLine("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    for (const DocumentRow &row : Document) {
        // Closes elements until fewer are open than the row's level. For a row of level 5 that
        // follows another of level 5 with a value, four are open and nothing is closed; for level
        // 2, all but the root are.
        while (w.OpenCount() >= static_cast<size_t>(row.Level))
            w.EndElement();
        PutRow(w, row, in);
    }
    // No row follows to close the last containers. After "metshd" these are "metsi", "metainfo"
    // and "metadata", closed from the inside out, and only then is the text a complete document to
    // save.
    while (w.OpenCount() > 0)
        w.EndElement();
    // Through a temporary file renamed over the old one, so a failed write leaves no partial file.
    KV_SaveStringAsFile(w.GetText(), metadataFile);
}
