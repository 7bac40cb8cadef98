// The site page through the editor's panes on the headless display: the declination's sign as its
// direction, the rows hidden by the ticked noise models at the next idle pass (and still saved),
// the name boxes' limit, and the number of daily periods that the site may hold beyond the two
// choices. Values are typed and ticked as a user does and read back from the case.
#include "DravikPageTestSupport.h"

#include "Dravik_Chunk_Site.h"
#include "Dravik_NoiseModelIdSetInputGlyph.h"

#include "KVF_CheckBoxGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_DebugLog.h"

#include <gtest/gtest.h>

using namespace pagetest;

namespace {

using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

Dravik_Chunk_Site &Site() {
    return *Dravik_GetSite(*Dravik_GetCurrentCase());
}

Dravik_ViewId SitePage() {
    return Dravik_ViewId(Dravik_GetSiteChunkTypeId(), KV_UID());
}

KVF_FloatInputGlyph *DeclinationInput() {
    return Find<KVF_FloatInputGlyph>("Magnetic &Declination");
}
Dropdown *DeclinationDirection() {
    return Find<Dropdown>("Magnetic &Declination");
}

KVF_CheckBoxGlyph *ModelBox(Dravik_NoiseModelIdType model) {
    auto *input = Find<Dravik_NoiseModelIdSetInputGlyph>("Noise Models");
    return input ? input->GetCheckBox(model) : nullptr;
}

// Which of the rows that the models decide are shown, as "+label" or "-label".
std::string ModelRows() {
    std::string rows;
    for (const char *label : {"Fl&ying Days per Month", "&Annual Operating Days", "Attack/Yaw Angles"})
        rows += std::string(IsRowHidden(label) ? "-" : "+") + label + " ";
    // The flight sections' "Fields" rows, track then profile.
    KVF_TableLayoutGlyph *table = nullptr;
    int32_t row = 0;
    if (FindRow("Fields", table, row))
        rows += std::string(table->GetIsRowHidden(row) ? "-" : "+") + "Fields";
    return rows;
}

void SetModels(Dravik_Case &c, uint32_t bits) {
    Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(bits));
}

} // namespace

TEST(SitePage, DeclinationShowsItsSignAsTheDirectionAndWestSavesNegative) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunEditor([](Dravik_Case &c) { Dravik_GetSite(c)->SetMagneticDeclination(-5.5); }, SitePage(),
                          Then({[] {
                                   Note("shown " + Str(DeclinationInput()->GetText()) + " " +
                                        Str(DeclinationDirection()->GetValue()));
                                   KeepGoing();
                               }},
                               Then(TypeInto([] { return DeclinationInput(); }, "12.5"), {[] {
                                        Note("saved " + Num(Site().GetMagneticDeclination()));
                                        KeepGoing();
                                    }}))),
                ::testing::ExitedWithCode(0), "shown 5.5 West;saved -12.5;");
}

TEST(SitePage, ModelsHideTheirRowsAtTheNextIdlePassAndHiddenValuesAreSaved) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        RunEditor(
            [](Dravik_Case &c) { SetModels(c, Dravik_NoiseModelId_Tessam); }, SitePage(),
            Then(Then({[] {
                          Note("tessam " + ModelRows());
                          KeepGoing();
                      }},
                      // A value typed into the annual days, whose row Rivvel alone hides.
                      TypeInto([] { return Find<KVF_IntegerInputGlyph>("&Annual Operating Days"); }, "200")),
                 {ClickLater([] { return ModelBox(Dravik_NoiseModelId_Rivvel); }),
                  ClickLater([] { return ModelBox(Dravik_NoiseModelId_Tessam); }), Idle(),
                  [] {
                      Note("rivvel " + ModelRows());
                      KeepGoing();
                  },
                  ClickLater([] { return ModelBox(Dravik_NoiseModelId_Orvat); }), Idle(),
                  [] {
                      Note("orvat " + ModelRows());
                      Note("days " + std::to_string(Site().GetAnnualOperatingDays()) + " models " +
                           std::to_string(Site().GetNoiseModels().GetBits()));
                      KeepGoing();
                  }})),
        ::testing::ExitedWithCode(0),
        "tessam -Fl&ying Days per Month \\+&Annual Operating Days -Attack/Yaw Angles \\+Fields;"
        "rivvel \\+Fl&ying Days per Month -&Annual Operating Days -Attack/Yaw Angles -Fields;"
        "orvat \\+Fl&ying Days per Month \\+&Annual Operating Days \\+Attack/Yaw Angles \\+Fields;"
        "days 200 models 10;");
}

TEST(SitePage, NameBoxesStopAtSixtyCharacters) {
    RUN_IN_A_FRESH_PROCESS();
    const std::string seventy(70, 'n');
    EXPECT_EXIT(
        RunEditor(
            nullptr, SitePage(),
            Then(Then(Then(TypeInto([] { return Find<KVF_TextEditGlyph>("Case &Name"); }, seventy),
                           TypeInto([] { return Find<KVF_TextEditGlyph>("&Site Name"); }, seventy)),
                      TypeInto([] { return Find<KVF_TextEditGlyph>("&Reference Point Name"); }, seventy)),
                 {[] {
                     Note("lengths " + std::to_string(Site().GetCaseName().GetLength()) + " " +
                          std::to_string(Site().GetSiteName().GetLength()) + " " +
                          std::to_string(Site().GetReferencePointName().GetLength()));
                     KeepGoing();
                 }})),
        ::testing::ExitedWithCode(0), "lengths 60 60 60;");
}

// A site holding neither two nor three daily periods shows three, says so in the debug log, and a
// save stores three; no assertion fails on the way.
TEST(SitePage, AStoredNumberOfPeriodsBeyondTheChoicesShowsThreeAndIsLogged) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunEditor(
                    [](Dravik_Case &c) {
                        Dravik_GetSite(c)->SetNumDailyPeriods(
                            static_cast<Dravik_Chunk_Site::NumDailyPeriodsType>(4));
                    },
                    SitePage(),
                    Then({[] {
                             Note("shown " + Str(Find<Dropdown>("N&umber of Daily Periods")->GetValue()));
                             Note(KV_GetDebugStreamContents().FindIndexOfFirstOccurrence(
                                      KV_String("holds 4 daily periods")) >= 0
                                      ? "logged"
                                      : "not logged");
                             KeepGoing();
                         }},
                         Then(TypeInto([] { return Find<KVF_TextEditGlyph>("Case &Name"); }, "Periods"), {[] {
                                  Note("saved " + std::to_string(int(Site().GetNumDailyPeriods())));
                                  KeepGoing();
                              }}))),
                ::testing::ExitedWithCode(0), "shown 3   \\(day, evening, night\\);logged;saved 3;");
}
