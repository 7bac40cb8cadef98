#include "Dravik_ContourMetadataSet.h"

#include "KV_Assert.h"
#include "KV_Registry.h"
#include "TESSAM_Checksum.h"

#include <array>

namespace {
constexpr char SourceFile[] = "editor/source/Dravik_ContourMetadataSet";

struct ElementRow {
    int32_t IsMultiLine;
    const char *Tag;
    const char *Path;
};

// In id order.
constexpr ElementRow MetadataElementInfoTable[Dravik_MetadataElementId_Num] = {
    {0, "citation_origin", "Identification Information/Citation/Citation Information/Originator"},
    {0, "citation_pubdate", "Identification Information/Citation/Citation Information/Publication Date"},
    {0, "citation_pubtime", "Identification Information/Citation/Citation Information/Publication Time"},
    {1, "citation_title", "Identification Information/Citation/Citation Information/Title"},
    {1, "citation_pubplace",
     "Identification Information/Citation/Citation Information/Publication Information/Publication Place"},
    {1, "citation_publisher",
     "Identification Information/Citation/Citation Information/Publication Information/Publisher"},
    {1, "abstract", "Identification Information/Description/Abstract"},
    {1, "purpose", "Identification Information/Description/Purpose"},
    {1, "supplinf", "Identification Information/Description/Supplemental Information"},
    {0, "timeperd_date", "Identification Information/Time Period of Content/Calendar Date"},
    {1, "current", "Identification Information/Time Period of Content/Currentness Reference"},
    {0, "progress", "Identification Information/Status/Progress"},
    {1, "update", "Identification Information/Status/Maintenance and Update Frequency"},
    {1, "themekt", "Identification Information/Keywords/Theme/Theme Thesaurus"},
    {0, "themekey", "Identification Information/Keywords/Theme/Theme Keywords"},
    {0, "place", "Identification Information/Keywords/Place"},
    {1, "accconst", "Identification Information/Access Constraints"},
    {1, "useconst", "Identification Information/Use Constraints"},
    {0, "ptcontac_cntper", "Identification Information/Point of Contact/Contact Person"},
    {0, "ptcontac_cntpos", "Identification Information/Point of Contact/Contact Position"},
    {0, "ptcontac_cntorg", "Identification Information/Point of Contact/Contact Organization"},
    {0, "ptcontac_addrtype", "Identification Information/Point of Contact/Address Type"},
    {1, "ptcontac_cntaddr", "Identification Information/Point of Contact/Address"},
    {0, "ptcontac_city", "Identification Information/Point of Contact/City"},
    {0, "ptcontac_state", "Identification Information/Point of Contact/State or Province"},
    {0, "ptcontac_postal", "Identification Information/Point of Contact/Postal Code"},
    {0, "ptcontac_country", "Identification Information/Point of Contact/Country"},
    {1, "ptcontac_cntvoice", "Identification Information/Point of Contact/Contact Voice Telephone"},
    {1, "ptcontac_cntfax", "Identification Information/Point of Contact/Contact Facsimile Telephone"},
    {1, "ptcontac_cntemail", "Identification Information/Point of Contact/Contact Electronic Mail Address"},
    {0, "secsys", "Identification Information/Security Information/Security Classification System"},
    {0, "secclass", "Identification Information/Security Information/Security Classification"},
    {1, "sechandl", "Identification Information/Security Information/Security Handling Description"},
    {1, "native", "Identification Information/Native Data Set Environment"},
    {1, "attraccr", "Data Quality Information/Attribute Accuracy/Attribute Accuracy Report"},
    {1, "logic", "Data Quality Information/Logical Consistency Report"},
    {1, "complete", "Data Quality Information/Completeness Report"},
    {1, "horizpar",
     "Data Quality Information/Positional Accuracy/Horizontal Positional Accuracy/Horizontal Positional "
     "Accuracy Report"},
    {0, "metc_cntper", "Metadata Reference Information/Metadata Contact/Contact Person"},
    {0, "metc_cntpos", "Metadata Reference Information/Metadata Contact/Contact Position"},
    {0, "metc_cntorg", "Metadata Reference Information/Metadata Contact/Contact Organization"},
    {0, "metc_addrtype", "Metadata Reference Information/Metadata Contact/Address Type"},
    {1, "metc_cntaddr", "Metadata Reference Information/Metadata Contact/Address"},
    {0, "metc_city", "Metadata Reference Information/Metadata Contact/City"},
    {0, "metc_state", "Metadata Reference Information/Metadata Contact/State or Province"},
    {0, "metc_postal", "Metadata Reference Information/Metadata Contact/Postal Code"},
    {0, "metc_country", "Metadata Reference Information/Metadata Contact/Country"},
    {1, "metc_cntvoice", "Metadata Reference Information/Metadata Contact/Contact Voice Telephone"},
    {1, "metc_cntfax", "Metadata Reference Information/Metadata Contact/Contact Facsimile Telephone"},
    {1, "metc_cntemail", "Metadata Reference Information/Metadata Contact/Contact Electronic Mail Address"},
    {1, "metac", "Metadata Reference Information/Metadata Access Constraints"},
    {1, "metuc", "Metadata Reference Information/Metadata Use Constraints"},
    {0, "metscs",
     "Metadata Reference Information/Metadata Security Information/Metadata Security Classification System"},
    {0, "metsc",
     "Metadata Reference Information/Metadata Security Information/Metadata Security Classification"},
    {1, "metshd",
     "Metadata Reference Information/Metadata Security Information/Metadata Security Handling Description"},
};

Dravik_MetadataElementIdType ElementId(int32_t i) {
    return static_cast<Dravik_MetadataElementIdType>(i);
}

KV_String EntryKey(int32_t i) {
    KV_String key("ElementValue_");
    key.Append(MetadataElementInfoTable[i].Tag);
    return key;
}
} // namespace

const Dravik_MetadataElementInfo &Dravik_GetMetadataElementInfo(Dravik_MetadataElementIdType id) {
    static const auto records = [] {
        std::array<Dravik_MetadataElementInfo, Dravik_MetadataElementId_Num> r{};
        for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i)
            r[i] = {ElementId(i), MetadataElementInfoTable[i].IsMultiLine, MetadataElementInfoTable[i].Tag,
                    MetadataElementInfoTable[i].Path};
        return r;
    }();
    const bool valid = id >= 0 && id < Dravik_MetadataElementId_Num;
    KV_AssertText(valid, "ElementId < Dravik_MetadataElementId_Num", SourceFile);
    return records[valid ? id : 0];
}

KV_String Dravik_ContourMetadataSet::GetElementValue(Dravik_MetadataElementIdType id) const {
    KV_String value;
    const bool set = Values.GetValue(id, value);
    KV_AssertText(set, "ElementValueIsSet(ElementId)", SourceFile);
    return value;
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_ContourMetadataSet &set) {
    for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i) {
        h << i;
        if (set.ElementValueIsSet(ElementId(i)))
            TESSAM_HashText(h, set.GetElementValue(ElementId(i)));
        else
            h << static_cast<uint8_t>(0);
    }
    return h;
}

void Dravik_SetContourMetadataSet(KV_RegistryFolder *folder, const KV_String &key,
                                  const Dravik_ContourMetadataSet &set) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i) {
        const KV_String entry = EntryKey(i);
        if (set.ElementValueIsSet(ElementId(i)))
            KV_SetString(sub, entry, set.GetElementValue(ElementId(i)));
        else if (sub->DoesExist(entry))
            sub->Delete(entry);
    }
}

Dravik_ContourMetadataSet Dravik_GetContourMetadataSet(const KV_RegistryFolder *folder, const KV_String &key,
                                                       const Dravik_ContourMetadataSet &defaultSet) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultSet;
    Dravik_ContourMetadataSet set;
    for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i) {
        const KV_String entry = EntryKey(i);
        if (sub->DoesExist(entry))
            set.SetElementValue(ElementId(i), KV_GetString(sub, entry, "unknown"));
    }
    return set;
}

Dravik_ContourMetadataSet Dravik_MergeContourMetadataSets(const Dravik_ContourMetadataSet &metadataSet1,
                                                          const Dravik_ContourMetadataSet &MetadataSet2) {
    Dravik_ContourMetadataSet merged;
    for (int32_t i = 0; i < Dravik_MetadataElementId_Num; ++i) {
        const Dravik_MetadataElementIdType id = ElementId(i);
        const bool first = metadataSet1.ElementValueIsSet(id);
        KV_AssertText(
            first || MetadataSet2.ElementValueIsSet(id),
            "MetadataSet1.ElementValueIsSet(ElementId) or MetadataSet2.ElementValueIsSet(ElementId)",
            SourceFile);
        merged.SetElementValue(
            id, first
                    ? metadataSet1.GetElementValue(id)
                    : (MetadataSet2.ElementValueIsSet(id) ? MetadataSet2.GetElementValue(id) : KV_String()));
    }
    return merged;
}
