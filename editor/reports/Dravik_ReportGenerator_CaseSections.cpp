// The two report sections without options: the title page and the case information. Both read
// the current case when the document is generated, so a report shows the case as it is then.

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_ReportGenerator.h"

#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_DateAndTime.h"
#include "KV_ToString.h"

namespace {
// Both sections tell the user they have nothing to edit.
void ShowNoOptionsMessage(const KV_String &sectionName) {
    // The section name goes into both the text and the title, so the Title Page gives "The Title
    // Page report section has no options."
    Dravik_GetCaseUserInterface().ShowNotice("The " + sectionName + " report section has no options.",
                                             "Dravik Report " + sectionName + " Options",
                                             Dravik_NoticeType::Information);
}

// Has no data of its own: what it prints is read from the current case and the options while
// AddSection runs, and SaveState and LoadState are left to the base class.
class Dravik_ReportGeneratorSectionImp_TitlePage : public Dravik_ReportGeneratorSectionImp {
public:
    Dravik_ReportGeneratorSectionImp_TitlePage()
        : Dravik_ReportGeneratorSectionImp(Dravik_ReportGeneratorSection::TypeId_TitlePage) {}
    Dravik_ReportGeneratorSectionImp *Clone() const override {
        // The base copy constructor starts the clone's reference count at 0 instead of copying it,
        // so the handle that takes the clone adds the first reference.
        return new Dravik_ReportGeneratorSectionImp_TitlePage(*this);
    }
    KV_String GetDescription() const override { return "Title Page"; }
    // With no options to mix in, a constant stands for the whole section. It differs from the one
    // in the Case Information body, so swapping one section for the other changes the report's
    // hash. Case data such as the case name does not enter it.
    void Hash(KV_Hasher &h) const override { h << uint32_t(0x13A927F1); }
    void DisplayEditDialogBox() override { ShowNoOptionsMessage("Title Page"); }
    void AddSection(KVFO_DocumentStream &stream, const Dravik_ReportOptions &options) const override;
};

// Also without data of its own. The rows depend on which chunks the case has at generation time,
// so nothing about them is stored with the report.
class Dravik_ReportGeneratorSectionImp_CaseInformation : public Dravik_ReportGeneratorSectionImp {
public:
    Dravik_ReportGeneratorSectionImp_CaseInformation()
        : Dravik_ReportGeneratorSectionImp(Dravik_ReportGeneratorSection::TypeId_CaseInformation) {}
    Dravik_ReportGeneratorSectionImp *Clone() const override {
        return new Dravik_ReportGeneratorSectionImp_CaseInformation(*this);
    }
    KV_String GetDescription() const override { return "Case Information"; }
    // Must stay different from the Title Page constant, since neither body adds anything else to
    // the hash.
    void Hash(KV_Hasher &h) const override { h << uint32_t(0x13A927F2); }
    void DisplayEditDialogBox() override { ShowNoOptionsMessage("Case Information"); }
    void AddSection(KVFO_DocumentStream &stream, const Dravik_ReportOptions &options) const override;
};

void Dravik_ReportGeneratorSectionImp_TitlePage::AddSection(KVFO_DocumentStream &stream,
                                                            const Dravik_ReportOptions &options) const {
    // A current case must exist here, because the result is dereferenced at once. The site may be
    // null and is tested below.
    const Dravik_Chunk_Site *site = Dravik_GetSite(*Dravik_GetCurrentCase());
    const KV_ApplicationMetrics *metrics = KV_GetApplicationMetrics();
    // Writes its section and block tags directly instead of calling StartSection, so the shared
    // nesting state is not touched and EndSection must not be called for it.
    stream << "<kvfo_section>" << nl;
    stream << "<kvfo_blockstream block_keep_together='true' justification='center' font_family='title' "
              "font_height='14 pt'>"
           << nl;
    // Without a site the paragraph is still written, only empty, so the report name below is not
    // left out or moved to the first place. Encoding keeps a character such as < in a case name
    // from being read as markup.
    stream << "<kvfo_para block_space_before='36 pt' font_height='20 pt' font_weight='bold'>"
           << Dravik_ReportEncode(site ? site->GetCaseName() : KV_String()) << "</kvfo_para>" << nl;
    stream << "<kvfo_para block_space_before='18 pt' font_height='20 pt' font_weight='bold'>"
           << Dravik_ReportEncode(options.ReportName) << "</kvfo_para>" << nl;
    // Time and date are those of the generation, not of the case's last change, so generating the
    // same report again can give a different page.
    stream << "<kvfo_para block_space_before='100 pt' font_height='12 pt'>"
           << Dravik_ReportEncode(KV_Time::GetCurrentLocalTime().Format("{12HourTime}"))
           << "<kvfo_linebreak/>" << Dravik_ReportEncode(KV_Date::GetCurrentLocalDate().Format("{FullDate}"))
           << "<kvfo_linebreak/>"
           << Dravik_ReportEncode(metrics->GetAppName() + " " + metrics->GetAppVersion()) << "</kvfo_para>"
           << nl;
    // Closes the two tags opened at the top, inner one first.
    stream << "</kvfo_blockstream>" << nl << "</kvfo_section>" << nl;
}

bool IsNonBlank(const KV_String &text) {
    // A text of spaces alone strips down to length 0 and counts as blank, while " a " still keeps
    // "a" and counts as content.
    return KV_Strip(text, Strip_Trailing, ' ').GetLength() > 0;
}

void AddIfNonBlank(KVFO_DocumentStream &stream, const KV_String &label, const KV_String &value) {
    // Flag 1 puts air above the row because these texts can run over several lines. The value is
    // passed on as it was entered; the stripping serves the test alone.
    if (IsNonBlank(value))
        AddProperty(stream, label, value, 1);
}

void AddIfNotEmpty(KVFO_DocumentStream &stream, const KV_String &label, const KV_String &value) {
    // Tests the length only, so unlike AddIfNonBlank a value of one space still gets its row.
    if (value.GetLength() > 0)
        AddProperty(stream, label, value, 0);
}

// A subsection holding one property list, filled by the caller.
template <class Fill>
void PropertySubsection(KVFO_DocumentStream &stream, const KV_String &title, Fill fill) {
    // The fill call has to run between StartPropertyList and EndPropertyList, so that its
    // AddProperty rows land in the open list. The heading is written before anything is known
    // about the rows, so it appears even if fill adds none.
    StartSubsection(stream, title, 0);
    StartPropertyList(stream);
    fill();
    EndPropertyList(stream);
    EndSubsection(stream);
}

KV_String FormatInDefaultUnits(const KVPU_PhysicalUnitsCategory &category, double baseValue) {
    // The units come from the case's metrics chunk, which is why callers need that chunk besides
    // the one holding the value.
    return category.GetDefaultUnits().Format(baseValue, true);
}

// The declination as the report's headings are written (fixed decimals, never an exponent), east or
// west as it rounds.
KV_String DeclinationText(double declination) {
    // Rounding comes before the sign test. A slightly negative declination that rounds to zero is
    // therefore written as east, not as zero degrees west.
    const double shown = Dravik_RoundDegrees(declination, 1);
    // The word carries the direction, so the minus sign is dropped: a value that rounds to -12.5
    // is formatted as 12.5 and followed by "west".
    return Dravik_FormatAngle(shown < 0 ? -shown : shown) + "\xB0" + (shown < 0 ? " west" : " east");
}

void Dravik_ReportGeneratorSectionImp_CaseInformation::AddSection(KVFO_DocumentStream &stream,
                                                                  const Dravik_ReportOptions &) const {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    const Dravik_Chunk_Weather *weather = Dravik_GetWeather(aCase);
    const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(aCase);

    // Flag 2 alone: smaller subsection headings, and no page break after the section heading.
    StartSection(stream, "Case Information", 2);
    // A case without a site, weather or metrics chunk leaves out the rows that need it.
    if (site) {
        // The lambdas capture by reference, which works because PropertySubsection calls them
        // before it returns.
        PropertySubsection(stream, "Case", [&] {
            AddProperty(stream, "Name", site->GetCaseName(), 0);
            AddIfNonBlank(stream, "Abstract", site->GetCaseAbstract());
            AddIfNonBlank(stream, "Purpose", site->GetCasePurpose());
            AddIfNonBlank(stream, "Notes", site->GetCaseNotes());
        });
        PropertySubsection(stream, "Site", [&] {
            AddProperty(stream, "Name", site->GetSiteName(), 0);
            AddIfNonBlank(stream, "Notes", site->GetSiteNotes());
        });
        PropertySubsection(stream, "Noise Models", [&] {
            AddProperty(stream, "Noise Models Used by Case", site->GetNoiseModels().GetUserReadableList(), 0);
        });
        PropertySubsection(stream, "Reference Point", [&] {
            AddProperty(stream, "Name", site->GetReferencePointName(), 0);
            const KVGIS_CoordinateSystem storage = Dravik_GetStoreageCoordinateSystem();
            // The storage system is used on both sides, so the location is written in the
            // coordinates it is kept in.
            AddProperty(stream, "Location", storage.Format(site->GetReferencePointLocation(), storage), 0);
            // Only the elevation needs units, so without metrics the name and location rows
            // remain.
            if (metrics)
                AddProperty(stream, "Elevation",
                            FormatInDefaultUnits(metrics->GetUnits_ShortDistance(),
                                                 site->GetReferencePointElevation()),
                            0);
        });
        PropertySubsection(stream, "Magnetic Declination", [&] {
            AddProperty(stream, "Declination", DeclinationText(site->GetMagneticDeclination()), 0);
        });
        PropertySubsection(stream, "Operations", [&] {
            const Dravik_NoiseModelIdSet models = site->GetNoiseModels();
            // The intersection is nonzero when at least one of the case's models uses the figure:
            // bits 0110 and 0100 share 0100 and give the row, 0011 and 0100 share none. The next
            // test is independent, so both rows, one or neither can appear.
            if ((models & Dravik_Chunk_Site::GetNoiseModelsUsingAverageFlyingDaysPerMonth()).GetBits() != 0)
                AddProperty(stream, "Flying Days per Month",
                            KV_ToString(site->GetAverageFlyingDaysPerMonth(), KV_String()), 0);
            if ((models & Dravik_Chunk_Site::GetNoiseModelsUsingAnnualOperatingDays()).GetBits() != 0)
                AddProperty(stream, "Annual Operating Days",
                            KV_ToString(site->GetAnnualOperatingDays(), KV_String()), 0);
            AddProperty(stream, "Number Daily Periods",
                        Dravik_Chunk_Site::NumDailyPeriodsTypeToName(site->GetNumDailyPeriods()), 0);
        });
        PropertySubsection(stream, "Contact Information", [&] {
            // Each field is tested by itself, so a partly filled contact shows just its filled
            // rows.
            AddIfNotEmpty(stream, "Name", site->GetContact_Name());
            AddIfNotEmpty(stream, "Position/Title", site->GetContact_Position());
            AddIfNotEmpty(stream, "Organization", site->GetContact_Organization());
            AddIfNotEmpty(stream, "Address", site->GetContact_Address());
            AddIfNotEmpty(stream, "City", site->GetContact_City());
            AddIfNotEmpty(stream, "State/Province", site->GetContact_State());
            AddIfNotEmpty(stream, "Zip/Postal Code", site->GetContact_PostalCode());
            AddIfNotEmpty(stream, "Country", site->GetContact_Country());
            AddIfNotEmpty(stream, "Telephone", site->GetContact_Telephone());
            AddIfNotEmpty(stream, "Fax", site->GetContact_Fax());
            AddIfNotEmpty(stream, "Email", site->GetContact_Email());
        });
    }
    // Not nested in the site test: a case without a site still reports its weather. Metrics is
    // required because all three values are formatted in its units.
    if (weather && metrics) {
        PropertySubsection(stream, "Weather", [&] {
            // Fetched once, so the three rows come from the same set of values.
            const Dravik_Chunk_Weather::WeatherToUseType use = weather->GetWeatherToUse();
            AddProperty(stream, "Temperature",
                        FormatInDefaultUnits(metrics->GetUnits_Temperature(), use.Temperature), 0);
            AddProperty(stream, "Humidity", FormatInDefaultUnits(metrics->GetUnits_Humidity(), use.Humidity),
                        0);
            AddProperty(stream, "Pressure", FormatInDefaultUnits(metrics->GetUnits_Pressure(), use.Pressure),
                        0);
        });
    }
    // Reached whatever chunks exist, so StartSection is matched even when only the heading was
    // written.
    EndSection(stream);
}
} // namespace

Dravik_ReportGeneratorSectionImp *Dravik_CreateReportSection_TitlePage() {
    // The new body has a reference count of 0; the caller should hand it to a
    // Dravik_ReportGeneratorSection, whose constructor adds the first reference.
    return new Dravik_ReportGeneratorSectionImp_TitlePage;
}

Dravik_ReportGeneratorSectionImp *Dravik_CreateReportSection_CaseInformation() {
    // Returned with a reference count of 0, like the title page body.
    return new Dravik_ReportGeneratorSectionImp_CaseInformation;
}
