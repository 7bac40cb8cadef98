#include "KVRPT_GetReportDTD.h"

#include "KVXML_Parser.h"
#include "KVXML_Tree.h"
#include "KV_AccumulatingIterator.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_URI.h"

#include <string>

namespace {

// One run-time entity: its name and the metrics operation that gives its text.
struct MetricEntity {
    const char *Name;
    KV_String (*Value)(const KV_ApplicationMetrics &);
};

const MetricEntity MetricEntities[] = {
    {"app_version", [](const KV_ApplicationMetrics &m) { return m.GetAppVersion(); }},
    {"app_build",
     [](const KV_ApplicationMetrics &m) { return KV_String(std::to_string(m.GetAppBuildNumber()).c_str()); }},
    {"app_name", [](const KV_ApplicationMetrics &m) { return m.GetAppName(); }},
    {"app_short_description", [](const KV_ApplicationMetrics &m) { return m.GetAppShortDescription(); }},
    {"app_long_description", [](const KV_ApplicationMetrics &m) { return m.GetAppLongDescription(); }},
    {"app_home_page_url", [](const KV_ApplicationMetrics &m) { return m.GetAppHomePageURL(); }},
    {"app_web_name", [](const KV_ApplicationMetrics &m) { return m.GetAppWebName(); }},
    {"app_copyright", [](const KV_ApplicationMetrics &m) { return m.GetAppCopyright(); }},
    {"app_trademarks", [](const KV_ApplicationMetrics &m) { return m.GetAppTrademarks(); }},
    {"company_name", [](const KV_ApplicationMetrics &m) { return m.GetCompanyName(); }},
    {"company_location", [](const KV_ApplicationMetrics &m) { return m.GetCompanyLocation(); }},
    {"company_email_address", [](const KV_ApplicationMetrics &m) { return m.GetCompanyEmailAddress(); }},
    {"company_home_page_url", [](const KV_ApplicationMetrics &m) { return m.GetCompanyHomePageURL(); }},
    {"company_facebook_url", [](const KV_ApplicationMetrics &m) { return m.GetCompanyFacebookURL(); }},
    {"company_phone_number", [](const KV_ApplicationMetrics &m) { return m.GetCompanyPhoneNumber(); }},
    {"company_street_address", [](const KV_ApplicationMetrics &m) { return m.GetCompanyStreetAddress(); }},
    {"company_city", [](const KV_ApplicationMetrics &m) { return m.GetCompanyCity(); }},
    {"company_state_abbreviation",
     [](const KV_ApplicationMetrics &m) { return m.GetCompanyStateAbbreviation(); }},
    {"company_state", [](const KV_ApplicationMetrics &m) { return m.GetCompanyState(); }},
    {"company_zip_code", [](const KV_ApplicationMetrics &m) { return m.GetCompanyZipCode(); }},
    {"company_country", [](const KV_ApplicationMetrics &m) { return m.GetCompanyCountry(); }},
};

// The metrics' texts as entity text: an entity's text is parsed where it is used, so markup
// characters are escaped and a company called "R&D" reads as typed.
KV_String EntityText(const KV_String &value) {
    return KVXML_EncodeSpecialCharacters(value, KVXML_Encode_LessThan | KVXML_Encode_GreaterThan |
                                                    KVXML_Encode_Ampersand);
}

std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), size_t(s.GetLength()));
}

KVXML_DocumentTypeDefinition ParseReportDTD() {
    KVXML_DocumentTypeDefinitionParser parser(KV_AbsoluteURI("intres:KVRPT_ReportDTD", 0), KV_String());
    KVXML_DocumentTypeDefinition dtd = parser.Parse();
    const KV_ApplicationMetrics &metrics = *KV_GetApplicationMetrics();
    for (const MetricEntity &entity : MetricEntities)
        dtd.DeclareInternalGeneralParsedEntity(entity.Name, EntityText(entity.Value(metrics)));
    return dtd;
}

} // namespace

KV_String KVRPT_GetReportDTDTextWithRunTimeEntities() {
    KV_String text = KV_AbsoluteURI("intres:KVRPT_ReportDTD", 0).GetResource();
    const KV_ApplicationMetrics &metrics = *KV_GetApplicationMetrics();
    for (const MetricEntity &entity : MetricEntities) {
        // A literal in a DTD has its character references replaced when it is declared, so the
        // escaped text is escaped once more ("&" itself, "%" and the quote that delimits it).
        std::string literal;
        for (const char c : Str(EntityText(entity.Value(metrics))))
            literal += c == '&' ? "&#38;" : c == '%' ? "&#37;" : c == '\'' ? "&#39;" : std::string(1, c);
        text += KV_String("\n<!ENTITY ") + entity.Name + " '" + literal.c_str() + "'>";
    }
    return text + "\n";
}

KVXML_DocumentTypeDefinition KVRPT_GetReportDTD() {
    // A throwing initialiser leaves the static unbuilt, so a later call tries again.
    static const KVXML_DocumentTypeDefinition dtd = ParseReportDTD();
    return dtd;
}

KV_ReadOnlyIterator<KVRPT_RPTFileUtil_GetLinkedFiles_ElementAttributeNamePair>
KVRPT_RPTFileUtil_GetLinkedFiles_GetImageReferenceAttributes() {
    using Pair = KVRPT_RPTFileUtil_GetLinkedFiles_ElementAttributeNamePair;
    KV_Vector<Pair> pairs;
    for (const Pair &p : {Pair{"img", "src"}, Pair{"section", "image"}, Pair{"section", "companylogo"},
                          Pair{"section", "webpagelogo"}})
        pairs.Append(p);
    return KV_ReadOnlyIterator<Pair>(new KV_AccumulatingIteratorReference<Pair>(pairs));
}

KV_ReadOnlyIterator<KV_FileName>
KVRPT_RPTFileUtil_GetLinkedFiles(const KV_FileName &fileName,
                                 KVXML_XMLFileUtil_GetLinkedFiles_Options options) {
    options.SetDTD(KVRPT_GetReportDTD());
    for (auto pairs = KVRPT_RPTFileUtil_GetLinkedFiles_GetImageReferenceAttributes(); pairs.IsValid();
         pairs.Increment())
        options.AddFileReferenceAttribute(pairs.Value().ElementName, pairs.Value().AttributeName);
    return KVXML_XMLFileUtil_GetLinkedFiles(fileName, options);
}
