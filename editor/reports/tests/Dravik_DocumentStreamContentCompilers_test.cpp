/*
 * Compiles short templates with symbols in braces and compares the text left in the document
 * stream. An object context answers from one chunk and the case context from the process's current
 * case; a plain compiler combines them as sub-compilers. The fixture refills that shared case
 * before each of its tests, and tests that remove chunks or change the open file's name put things
 * back at their end. The last two tests read the static symbol lists instead, so adding, removing
 * or moving a symbol shows up there as a changed count or index.
 */
#include "DravikTestSupport.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_FlightSymbolContexts.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_Subsystem_SaveAndLoad.h"
#include "Dravik_Symbols.h"
#include "OperationsTestSupport.h"

#include "KVFO_DocumentStream.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "w32_kernel.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using OperationsTest::Text;

namespace {
// Takes the base class, so a combined compiler and a single context go through the same path. Each
// call writes to a stream of its own, so two compilations by one compiler never run together.
std::string Compiled(KVFO_DocumentStreamContentCompiler &compiler, const char *text) {
    KVFO_DocumentStream stream;
    compiler.Compile(text, stream);
    return Text(static_cast<const KV_String &>(stream));
}

// Walks the iterator to its end and keeps the list's order, because the tests look symbols up by
// index.
std::vector<std::string> Symbols(KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> it) {
    std::vector<std::string> symbols;
    for (; it.IsValid(); it.Increment())
        symbols.push_back(Text(it.Value().Symbol));
    return symbols;
}

class ContentCompilers : public ::testing::Test {
protected:
    void SetUp() override {
        // The required chunks are made in a local case and then copied onto the current one, so a
        // test does not start from what the one before it left there.
        Dravik_Case prepared;
        Dravik_InsureRequiredChunksPresent(prepared);
        Dravik_GetCurrentCase()->Copy(prepared);
        Case = Dravik_GetCurrentCase();
        Dravik_GetSite(*Case)->SetCaseName("Base Study");
        // The expected texts below rely on this: the runway's width must end in " m" and both
        // distance units must read "m".
        OperationsTest::UseMetres(*Case);
        Runway = Dravik_AddRunway(*Case);
        Runway->SetInstanceName("32R");
    }
    // Points at the process's current case, which the fixture does not own; the runway below is a
    // chunk inside that case.
    Dravik_Case *Case = nullptr;
    Dravik_Chunk_Runway *Runway = nullptr;
};
} // namespace

TEST_F(ContentCompilers, ObjectAndCaseSymbolsMixInOneTemplateAndUnknownOnesAreDropped) {
    Dravik_DocumentStreamContentCompiler_ObjectContext object(Runway, true);
    Dravik_DocumentStreamContentCompiler_CurrentCaseContext caseContext;
    KVFO_DocumentStreamContentCompiler compiler;
    compiler.AddSubCompiler(object);
    compiler.AddSubCompiler(caseContext);
    EXPECT_EQ(Compiled(compiler, "{Name} in {CaseName}"), "32R in Base Study");
    // Symbol names match whatever their letter case: {name} gives the same as {Name}.
    EXPECT_EQ(Compiled(compiler, "{name}/{OBJECTTYPENAME}"), "32R/Runway");
    // The brackets show that only the unknown symbol disappears and the text around it stays.
    EXPECT_EQ(Compiled(compiler, "[{Nmae}] [{CaseNmae}]"), "[] []");
    // The object comes first, so its symbol wins over the case's of the same name.
    Dravik_GetSite(*Case)->SetCaseNotes("case notes");
    Runway->SetNotes("runway notes");
    EXPECT_EQ(Compiled(compiler, "{Notes}|{CaseNotes}"), "runway notes|case notes");
}

TEST_F(ContentCompilers, TheUnitsFlagGivesABareNumberOrTheNumberAndTheUnitsName) {
    Dravik_DocumentStreamContentCompiler_ObjectContext bare(Runway, false);
    Dravik_DocumentStreamContentCompiler_ObjectContext withUnits(Runway, true);
    // The number is read from the bare compiler rather than written here, so the test holds for
    // whatever width a new runway has. If it is 45, the second compiler must give "45 m".
    const std::string number = Compiled(bare, "{Width}");
    ASSERT_FALSE(number.empty());
    EXPECT_EQ(number.find(' '), std::string::npos) << number;
    EXPECT_EQ(Compiled(withUnits, "{Width}"), number + " m");

    // A change of units shows in the next compilation of the same compiler.
    Dravik_DocumentStreamContentCompiler_CurrentCaseContext caseContext;
    EXPECT_EQ(Compiled(caseContext, "{ShortDistanceUnits}/{LongDistanceUnits}"), "m/m");
    Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(*Case);
    // A copy of the category is edited and handed back through the setter, and the flag keeps the
    // copy from being registered. The context was made before this change, so the "ft" below shows
    // that units are read at each compilation and not when the context is built.
    KVPU_PhysicalUnitsCategory feet(metrics->GetUnits_ShortDistance(),
                                    KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
    feet.SetDefaultUnits(KV_String("ft"));
    metrics->SetUnits_ShortDistance(feet);
    EXPECT_EQ(Compiled(caseContext, "{ShortDistanceUnits}"), "ft");
}

TEST_F(ContentCompilers, CaseTextsModelsDateAndProgram) {
    Dravik_Chunk_Site *site = Dravik_GetSite(*Case);
    site->SetSiteName("North Field");
    // An empty set of models is written as the word "none", not as an empty text.
    site->SetNoiseModels(Dravik_NoiseModelIdSet());
    Dravik_DocumentStreamContentCompiler_CurrentCaseContext caseContext;
    EXPECT_EQ(Compiled(caseContext, "{SiteName}: {NoiseModels}"), "North Field: none");

    // Today by the system's clock as the program reads it: the tests' clock may have been moved on.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char today[32];
    std::snprintf(today, sizeof today, "%04d-%02d-%02d", now.wYear, now.wMonth, now.wDay);
    // What follows the symbol's name inside its braces is a format with symbols of its own. Month
    // and day are padded to two digits, so 7 March ends in "-03-07".
    EXPECT_EQ(Compiled(caseContext, "{CurrentDate {Year}-{MonthIndex2Digit}-{Day2Digit}}"), today);
    const std::string plain = Compiled(caseContext, "{CurrentDate}");
    // The layout of the plain date is left open; only the four digits of the year, the first four
    // characters of today's text, must be in it.
    EXPECT_NE(plain.find(std::string(today, 4)), std::string::npos) << plain;
    EXPECT_EQ(Compiled(caseContext, "{AppName}"), Text(KV_GetApplicationMetrics()->GetAppName()));
}

// Map titles, map prints and report tables name the case that is open: the one the editor opened
// or saved last, as the save-and-load subsystem knows it.
TEST_F(ContentCompilers, TheCaseFilenameIsTheFileOfTheOpenCase) {
    // The open case's file name belongs to the process, so it is kept here and put back at the
    // end. The checks between are EXPECTs, which carry on after a failure and so still reach the
    // restoring call.
    const KV_FileName before = Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName();
    Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(
        KV_FileName("/cases/Kestrel Field.dravik"));
    Dravik_DocumentStreamContentCompiler_CurrentCaseContext caseContext;
    // The folder is dropped and the extension kept; the {Base} format below drops the extension
    // too.
    EXPECT_EQ(Compiled(caseContext, "[{CaseFilename}]"), "[Kestrel Field.dravik]");
    EXPECT_EQ(Compiled(caseContext, "{CaseName}: {CaseFilename {Base}}"), "Base Study: Kestrel Field");
    Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(before);
}

TEST_F(ContentCompilers, WithoutSiteOrMetricsTheCaseSymbolsAreDropped) {
    Case->DeleteChunk(Dravik_GetSite(*Case)->GetInstanceId());
    Case->DeleteChunk(Dravik_GetMetrics(*Case)->GetInstanceId());
    Dravik_DocumentStreamContentCompiler_CurrentCaseContext caseContext;
    // These symbols are known but have no chunk to read from, and they end as empty text just like
    // unknown ones.
    EXPECT_EQ(Compiled(caseContext, "[{CaseName}][{AreaUnits}]"), "[][]");
    // The current case is the process's: the next test copies a case onto it, which needs the
    // one site and the one metrics chunk every case holds.
    Case->AddChunk(Dravik_GetSiteChunkTypeId(), KV_UID());
    Case->AddChunk(Dravik_GetMetricsChunkTypeId(), KV_UID());
}

TEST(ContentCompilerSymbols, TheCaseListHasItsSymbolsWithTheirReadyMadeFormats) {
    const std::vector<std::string> symbols =
        Symbols(Dravik_DocumentStreamContentCompiler_CurrentCaseContext::GetSymbols());
    // An ASSERT, since the lines below index up to 30 and would read past the end of a shorter
    // list.
    ASSERT_EQ(symbols.size(), 31u);
    const std::vector<std::string> first(symbols.begin(), symbols.begin() + 13);
    EXPECT_EQ(first,
              (std::vector<std::string>{"CaseName", "CaseAbstract", "CasePurpose", "CaseNotes", "SiteName",
                                        "SiteNotes", "NoiseModels", "ShortDistanceUnits", "LongDistanceUnits",
                                        "AreaUnits", "AirspeedUnits", "ElapsedTimeUnits", "CaseFilename"}));
    // From here the list is sampled by index, not compared whole. A symbol inserted earlier moves
    // the later ones, so these numbers have to move with it.
    EXPECT_EQ(symbols[13], "CaseFilename {Base}");
    EXPECT_EQ(symbols[17], "CurrentDate");
    EXPECT_EQ(symbols[22], "CurrentDate {Year}-{MonthIndex2Digit}-{Day2Digit}");
    EXPECT_EQ(symbols[23], "CurrentTime");
    EXPECT_EQ(symbols[29], "AppName");
    EXPECT_EQ(symbols[30], "AppVersion");
}

TEST(ContentCompilerSymbols, TheProfileListFollowsTheCaseGroups) {
    Dravik_Case prepared;
    Dravik_InsureRequiredChunksPresent(prepared);
    // This test has no fixture, so it prepares the current case itself; the list of profile
    // symbols is built from the groups of that case.
    Dravik_GetCurrentCase()->Copy(prepared);
    const size_t before =
        Symbols(Dravik_DocumentStreamContentCompiler_FlightProfileContext::GetSymbols()).size();
    Dravik_Chunk_Group *group = Dravik_AddGroup(KV_UID(), *Dravik_GetCurrentCase());
    KV_Set<KV_UID> profiles;
    // The group is made to apply to flight profiles, which is what puts it into the profile list
    // and makes the list longer by exactly one.
    profiles.Add(Dravik_GetFlightProfileChunkTypeId());
    group->SetApplicableChunkTypes(profiles);
    const std::vector<std::string> after =
        Symbols(Dravik_DocumentStreamContentCompiler_FlightProfileContext::GetSymbols());
    ASSERT_EQ(after.size(), before + 1);
    // The profile's ten records, the group symbols, then its other ten.
    const size_t groups = after.size() - 20;
    EXPECT_EQ(after[9], "PowerUnits");
    EXPECT_EQ(after[10 + groups], "RunwayOrPadName");
    const std::string added = "GROUP " + Text(group->GetInstanceId().GetTextRepresentation());
    // Searches only the stretch between the two runs of ten. With 3 group symbols that is indices
    // 10 to 12, and index 13 is "RunwayOrPadName". The place within the stretch is not checked.
    EXPECT_NE(std::find(after.begin() + 10, after.begin() + 10 + groups, added), after.begin() + 10 + groups);
    EXPECT_EQ(Symbols(Dravik_DocumentStreamContentCompiler_FlightTrackContext::GetSymbols()).front(), "Name");
}
