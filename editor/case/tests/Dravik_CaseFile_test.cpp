// A case stored the way the case file stores it round-trips byte for byte through the XML
// registry document and the binary registry stream, keeping all three checksums; damaged folders
// load without ending a program that runs with the fatal assertion action.

#include "DravikPlotOptionsTestSupport.h"
#include "DravikTestSupport.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Chunk_Arc.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_Contours.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_Radial.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_Model.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_AccumulatingIterator.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_RegistrySequence.h"
#include "KV_ResourceStreamSource.h"
#include "KV_SeekableStreamSink.h"

#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {
// The same number gives the same UID wherever it is asked for, so the fixture can name a chunk or
// item before or after making it. Only the first word varies: Id(11) begins with 0x5eed000b.
// Numbers given to chunks must stay distinct within a case.
KV_UID Id(uint32_t n) {
    return KV_UID(0x5eed0000 + n, 0x11, 0x22, 0x33);
}

// The texts include a line break and the characters & < >, which an XML writer has to escape and a
// reader has to give back unchanged.
void FillSite(Dravik_Chunk_Site &site) {
    site.SetCaseName("Round trip");
    site.SetCaseAbstract("Every field set");
    site.SetCasePurpose("Purpose\nwith two lines");
    site.SetCaseNotes("notes & <markup>");
    site.SetNoiseModels(Dravik_NoiseModelIdSet(31));
    site.SetSiteName("Field");
    site.SetSiteNotes("site notes");
    site.SetReferencePointName("Tower");
    // The longitude has fifteen significant digits, about as many as a double carries in decimal.
    // A text form that wrote fewer would read back as a different number.
    site.SetReferencePointLocation(KV_Point<double>(-117.123456789012, 34.987654321098));
    site.SetReferencePointElevation(712.25);
    site.SetAverageFlyingDaysPerMonth(21.5);
    site.SetAnnualOperatingDays(250);
    site.SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriods_3);
    site.SetMagneticDeclination(-3.5);
    site.SetShowOrvatNonHelicopterAttackAndYawAngles(true);
    site.SetShowField_FlightTrack_Heading(false);
    site.SetShowField_FlightProfile_ClimbAngle(false);
    site.SetShowField_FlightProfile_ClimbRate(false);
    site.SetShowField_FlightProfile_SegmentDuration(false);
    site.SetContact_Name("A. Analyst");
    site.SetContact_Position("Engineer");
    site.SetContact_Organization("Org");
    site.SetContact_Address("1 Road");
    site.SetContact_City("City");
    site.SetContact_State("ST");
    site.SetContact_PostalCode("00000");
    site.SetContact_Country("Country");
    site.SetContact_Telephone("555");
    site.SetContact_Fax("556");
    site.SetContact_Email("a@example.org");
}

// One chunk of every multiple-instance type, the site with every field set, the standard groups
// and one more with items, and the base chunk's optional keys on several chunks.
// Monthly weather whose every value differs from the defaults, with manual values set too.
void FillWeather(Dravik_Chunk_Weather &weather) {
    KV_Array<double> t, h, p;
    for (KV_Array<double> *months : {&t, &h, &p})
        months->SetLength(12, 0.0);
    // Each month gets its own values, so a shifted or swapped month would show. Month 0 gets
    // -5.25, 30 and 980.5, month 11 gets 22.25, 75.375 and 999.75. The steps are quarters and
    // eighths, which a double holds exactly.
    for (int m = 0; m < 12; ++m) {
        t[m] = -5.25 + 2.5 * m;
        h[m] = 30 + 4.125 * m;
        p[m] = 980.5 + 1.75 * m;
    }
    weather.SetMonthlyTemperatures(t);
    weather.SetMonthlyHumidities(h);
    weather.SetMonthlyPressures(p);
    weather.SetManualTemperature(21.5);
    weather.SetManualHumidity(55);
    weather.SetManualPressure(1001.5);
}

// The getter gives a const reference, so the category is copied, changed and handed back through
// the setter. Passing both as member pointers lets one function serve all the categories, but the
// caller must pass a getter and setter of the same category.
void SetDefaultUnits(Dravik_Chunk_Metrics &metrics,
                     const KVPU_PhysicalUnitsCategory &(Dravik_Chunk_Metrics::*get)() const,
                     void (Dravik_Chunk_Metrics::*set)(const KVPU_PhysicalUnitsCategory &),
                     const char *units) {
    // The parentheses around metrics.*get are needed because a call binds tighter than the member
    // pointer operator. The copy lives only until the setter has been called, and is made with the
    // flag against registering it.
    KVPU_PhysicalUnitsCategory copy((metrics.*get)(), KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
    copy.SetDefaultUnits(KV_String(units));
    (metrics.*set)(copy);
}

// Other units in every category that has more than one, and a manual projected system.
void FillMetrics(Dravik_Chunk_Metrics &metrics) {
    SetDefaultUnits(metrics, &Dravik_Chunk_Metrics::GetUnits_ShortDistance,
                    &Dravik_Chunk_Metrics::SetUnits_ShortDistance, "yards");
    SetDefaultUnits(metrics, &Dravik_Chunk_Metrics::GetUnits_LongDistance,
                    &Dravik_Chunk_Metrics::SetUnits_LongDistance, "km");
    SetDefaultUnits(metrics, &Dravik_Chunk_Metrics::GetUnits_Area, &Dravik_Chunk_Metrics::SetUnits_Area,
                    "hectares");
    SetDefaultUnits(metrics, &Dravik_Chunk_Metrics::GetUnits_Temperature,
                    &Dravik_Chunk_Metrics::SetUnits_Temperature, "C");
    SetDefaultUnits(metrics, &Dravik_Chunk_Metrics::GetUnits_Pressure,
                    &Dravik_Chunk_Metrics::SetUnits_Pressure, "hPa");
    SetDefaultUnits(metrics, &Dravik_Chunk_Metrics::GetUnits_Frequency,
                    &Dravik_Chunk_Metrics::SetUnits_Frequency, "kHz");
    SetDefaultUnits(metrics, &Dravik_Chunk_Metrics::GetUnits_ElapsedTime,
                    &Dravik_Chunk_Metrics::SetUnits_ElapsedTime, "min");
    KVGIS_CoordinateSystemInputToken token;
    token.SetCoordinateSystemCode(KVGIS_CoordinateSystemCode_UTM);
    metrics.SetCoordinateSystem_Manual_InputToken(token);
    metrics.SetCoordinateSystem_WithRespectToReferencePoint_Units(
        Dravik_Chunk_Metrics::CoordinateSystem_WithRespectToReferencePoint_Units_Meters);
}

// A moved and resized grid with subgrids nested two deep.
void FillGrid(Dravik_Chunk_Grid &grid) {
    grid.SetCenterLocation(KV_Point<double>(-1250.5, 3300.25));
    grid.SetSpacing(KV_Point<double>(152.4, 200));
    grid.SetNumPoints(KV_Point<int32_t>(61, 45));
    KV_Array<Dravik_Subgrid> subgrids;
    // The array is flat and a subgrid's depth is told by its nest level alone. The second entry is
    // put at level 2, while the first and third keep the level a default subgrid has. The last two
    // also keep the default number of points.
    subgrids.SetLength(3, Dravik_Subgrid());
    subgrids[0].SetOriginInParent(KV_Point<int32_t>(5, 7));
    subgrids[0].SetNumPoints(KV_Point<int32_t>(9, 11));
    subgrids[1].SetNestLevel(2);
    subgrids[1].SetOriginInParent(KV_Point<int32_t>(2, 3));
    subgrids[2].SetOriginInParent(KV_Point<int32_t>(30, 20));
    grid.SetSubgrids(subgrids);
}

// Levels 90 and 60, a projected system and two metadata elements, one of them empty.
void FillContours(Dravik_Chunk_Contours &contours) {
    KV_Array<double> levels;
    // SetLength fills both places with 90, and the next line then overwrites the second with 60.
    levels.SetLength(2, 90.0);
    levels[1] = 60;
    contours.SetContourLevels(levels);
    KVGIS_CoordinateSystemInputToken token;
    token.SetCoordinateSystemCode(KVGIS_CoordinateSystemCode_UTM);
    contours.SetContourCoordinateSystem(token);
    Dravik_ContourMetadataSet set;
    set.SetElementValue(static_cast<Dravik_MetadataElementIdType>(3), "Contours\nof the field");
    set.SetElementValue(static_cast<Dravik_MetadataElementIdType>(54), "");
    contours.SetContourMetadataSet(set);
}

// Three sources of file kinds each, kept as read, manual areas, and a reordered ground-cover library.
void FillTerrain(Dravik_Chunk_Elevation &elevation, Dravik_Chunk_Impedance &impedance) {
    Dravik_ElevationDataSourceList elevationSources;
    Dravik_ImpedanceDataSourceList impedanceSources;
    // The kinds are out of numerical order, so a list that came back sorted would differ. The
    // folder is declared inside the loop and starts empty for each kind. Kind 4 gives the file
    // name terrain4.dat and a corner at (0.5, -10).
    for (int32_t kind : {2, 4, 3}) {
        KV_RegistryFolder source;
        KV_SetInt32(&source, "TypeId", kind);
        KV_SetString(&source, "FileName", ("terrain" + std::to_string(kind) + ".dat").c_str());
        Dravik_SetPoint(source.GetFolder("Corner"), "At", KV_Point<double>(kind * 0.125, -kind * 2.5));
        elevationSources.AddSource(source);
        impedanceSources.AddSource(source);
    }
    elevation.SetElevationDataSourceList(elevationSources);
    elevation.SetGridSpacing_Manual(76.2);
    elevation.SetGridAreaMethod(Dravik_Chunk_Elevation::GridAreaMethod_Manual);
    elevation.SetGridArea_Manual_CenterLocation(KV_Point<double>(250, -125));
    elevation.SetGridArea_Manual_Extent(KV_Point<double>(9000, 7000));
    elevation.SetMapDisplayMode(Dravik_Chunk_Elevation::MapDisplayMode_Grid);
    impedance.SetImpedanceDataSourceList(impedanceSources);
    impedance.SetDefaultImpedance(Dravik_ImpedanceValue(650.0, "Loose Dirt"));
    KV_List<Dravik_ImpedanceValue> library;
    // Adding each entry at the head reverses the library: A, B, C becomes C, B, A, and Peat then
    // goes to the tail. A loader that fell back on the default library or its order would be
    // noticed.
    for (auto it = impedance.GetGroundCoverLibrary().GetIterator(); it.IsValid(); it.Increment())
        library.AddToHead(it.Value());
    library.AddToTail(Dravik_ImpedanceValue(12.5, "Peat"));
    impedance.SetGroundCoverLibrary(library);
    impedance.SetMapDisplayMode(Dravik_Chunk_Impedance::MapDisplayMode_Grid);
}

// The view and list settings, entered out of their UIDs' order.
void FillViewState(Dravik_Chunk_ViewState &state) {
    state.SetViewId(Dravik_ViewId(Dravik_GetRunwayChunkTypeId(), Id(40)));
    // Each value is derived from its key, so a value stored under the wrong key would show. Number
    // 44 gets the view made of Id(144) and Id(244) and a configuration text of 44 characters.
    for (uint32_t n : {44u, 41u, 43u}) {
        state.Set_ViewId_For_ItemTypeSelectorSettingId(Id(n), Dravik_ViewId(Id(n + 100), Id(n + 200)));
        state.SetListUserConfiguration(Id(n), KV_String(std::string(n, 'k').c_str()));
    }
    Dravik_SortingAndFilteringOptionsSet set;
    Dravik_SortingOptions sorting(Dravik_GetRunwayChunkTypeId());
    KV_Array<KV_UID> keys;
    // Both places are first filled with the long name key and the second is then replaced, so the
    // sorting goes by long name first and by name after it.
    keys.SetLength(2, Dravik_GetSortingAndFilteringKey_LongName());
    keys[1] = Dravik_GetSortingAndFilteringKey_Name();
    sorting.SetSortingKeys(keys);
    set.SetSortingOptions(Dravik_GetRunwayChunkTypeId(), sorting);
    set.SetFilteringOptions(Dravik_GetRunwayChunkTypeId(),
                            Dravik_FilteringOptions(Dravik_GetRunwayChunkTypeId(),
                                                    Dravik_FilteringOptions::FilterMethod_PassNone));
    state.SetSortingAndFilteringOptionsSet(set);
}

// Every setting chunk holds values other than its defaults, each of the plot options included.
void MakeFixture(Dravik_Case &aCase) {
    // The results of the getters for setting chunks are dereferenced without a check, so they must
    // give a chunk even for a case to which nothing has been added yet.
    FillSite(*Dravik_GetSite(aCase));
    FillViewState(*Dravik_GetViewState(aCase));
    Dravik_MessageSetGenerator generator("Results", "Check again.");
    generator.AddError("Two lines\nof error", Id(11), Id(12));
    generator.AddNote("A note");
    Dravik_GetMessages(aCase)->SetMessageSet(generator.GetMessageSet());
    // This goes through the chunk's own message set and therefore has to follow SetMessageSet.
    // Done earlier, it would act on the set which that call replaces.
    Dravik_GetMessages(aCase)->GetMessageSet().SetCaseStateChecksum(Id(13));
    Dravik_GetMessages(aCase)->SetScrollAmountInMillimeters(KV_Point<double>(2.5, 310.25));
    FillWeather(*Dravik_GetWeather(aCase));
    FillMetrics(*Dravik_GetMetrics(aCase));
    FillGrid(*Dravik_GetGrid(aCase));
    FillContours(*Dravik_GetContours(aCase));
    FillTerrain(*Dravik_GetElevation(aCase), *Dravik_GetImpedance(aCase));
    ChangeEveryPlotOption(*Dravik_GetPlotOptions(aCase));
    Dravik_InsureRequiredChunksPresent(aCase);
    Dravik_Chunk_Group *squadron = Dravik_AddGroup(Id(1), aCase);
    squadron->SetInstanceName("Squadron");
    squadron->SetPluralName("Squadrons");
    KV_Array<Dravik_GroupItem> items;
    // Only the first item gets notes, so an item without them is stored as well. Id(3), the second
    // item, is the one the chunks below choose in their group settings.
    items.SetLength(2, Dravik_GroupItem());
    items[0].SetName("VF-1");
    items[0].SetNotes("first\nline two");
    items[0].SetId(Id(2));
    items[1].SetName("VF-2");
    items[1].SetId(Id(3));
    squadron->SetItems(items);
    KV_Set<KV_UID> applies;
    for (auto it = Dravik_ChunkType::GetRegisteredTypes_User_MultipleInstance(); it.IsValid(); it.Increment())
        applies.Add(it.Value()->GetId());
    squadron->SetApplicableChunkTypes(applies);

    // Counting starts above the numbers used for the group and its items, so the first chunk added
    // below gets Id(11). The count must stay below 900, because the links made later need Id(900)
    // and Id(901) to belong to no chunk.
    uint32_t n = 10;
    for (auto it = Dravik_ChunkType::GetRegisteredTypes_User_MultipleInstance(); it.IsValid();
         it.Increment()) {
        const Dravik_ChunkType *type = it.Value();
        // Groups are left out because the case already holds the standard ones and the squadron.
        // Skipping comes before the count goes up, so it uses no number.
        if (type->GetId() == Dravik_GetGroupChunkTypeId())
            continue;
        Dravik_Chunk *chunk = aCase.AddChunk(type->GetId(), Id(++n));
        chunk->SetInstanceName((std::string(type->GetName().GetCharPtr()) + " " + std::to_string(n)).c_str());
        // An event of long ago and of a stored kind: a loaded case made later must read both back.
        if (auto *event = dynamic_cast<Dravik_Chunk_HistoryEvent *>(chunk)) {
            event->SetEventTime(KV_PointInTime(51544.75));
            event->SetEventType(Dravik_HistoryEvent_RunCase);
        }
        // Chunks with an even number stop here and keep the optional keys unset, while those with
        // an odd number go on to set them. The stored case thus has chunks both with and without
        // these keys: 11 has them, 12 does not.
        if (n % 2 == 0)
            continue;
        // Three hundred characters are more than a length held in one byte could count.
        chunk->SetLongName(std::string(300, 'L').c_str());
        // The text ends in a line break, which a reader that trims its input would lose.
        chunk->SetNotes("line one\nline two\n");
        // Changing a runway's home view makes no delta record, so the checksums can't be relied on
        // to notice its loss. The comparison of the stored bytes does that.
        chunk->SetManualHomeView(KVCG_Polygon(KVCG_BBox(-117.2, 34.9, 0.25, 0.125)));
        Dravik_FilteringOptions filter(Dravik_GetRunwayChunkTypeId(),
                                       Dravik_FilteringOptions::FilterMethod_PassMatching);
        KV_Array<Dravik_FilteringOptions_KeyTestPair> pairs;
        pairs.SetLength(2, Dravik_FilteringOptions_KeyTestPair());
        pairs[0] = {Dravik_GetSortingAndFilteringKey_Name(), "3*, 9?"};
        // The spaces around the star belong to the test text and have to survive, as does the
        // comma inside the other one.
        pairs[1] = {Dravik_GetSortingAndFilteringKey_LongName(), " * "};
        filter.SetKeyTestPairs(pairs);
        chunk->SetMapAnnotationsFilterOptions(Dravik_GetRunwayChunkTypeId(), filter);
        // For a chunk that is itself a runway, both calls name the same type, so their order
        // decides which filter is set last.
        chunk->SetMapAnnotationsFilterOptions(
            type->GetId(),
            Dravik_FilteringOptions(type->GetId(), Dravik_FilteringOptions::FilterMethod_PassAll));
        KV_Map<KV_UID, KV_UID> settings;
        // Chooses the item VF-2 of the squadron, by the group's UID and then the item's. The
        // entries that follow add a group the case does not hold and one of the standard groups.
        settings[squadron->GetInstanceId()] = Id(3);
        settings[Id(999)] = Id(998); // a group since deleted
        settings[Dravik_GetGroupId_NavAidType()] = Dravik_GetGroupItemId_NavAidType_TACAN();
        chunk->SetGroupSettings(settings);
    }
}

// An empty iterator gives null, which lets the callers check all the chunks they need in a single
// assertion. Where a type has several chunks, the first one is returned.
template <class Chunk_T> Chunk_T *First(KV_ReadOnlyIterator<Chunk_T *> chunks) {
    return chunks.IsValid() ? chunks.Value() : nullptr;
}

// The stored folder of the only chunk of its type in the case's stored form.
KV_RegistryFolder *OnlyChunkFolder(KV_RegistryFolder &stored, const Dravik_Chunk &chunk) {
    // A case's stored form keeps the chunks of a type in a sequence whose key is the letter T
    // followed by the type's UID as text.
    KV_String key("T");
    key.Append(chunk.GetTypeId().GetTextRepresentation());
    const KV_RegistryItemSequence *sequence = stored.GetSequenceIfExists(key);
    // Only the type of the chunk is used for the search, so with two or more items it would be
    // unclear which is meant. That gives null, as do a missing sequence and an item that is not a
    // folder. The folder returned belongs to the stored form and lasts no longer than it.
    if (!sequence || sequence->GetNumItems() != 1)
        return nullptr;
    return dynamic_cast<KV_RegistryFolder *>(sequence->GetItem(0));
}

// The fixture's links: the radial's to its aid by UID, the arc's by name alone (its UID is
// another case's, as after a copy between cases) and the attack run's to a target no longer
// there, whose name the run remembers. The two last come about by loading, so the fixture is
// the case read back from a stored form edited that way.
void MakeFixtureWithLinks(Dravik_Case &aCase) {
    Dravik_Case built;
    MakeFixture(built);
    Dravik_Chunk_NavAid *aid = First(Dravik_GetNavAids(built));
    Dravik_Chunk_Radial *radial = First(Dravik_GetRadials(built));
    Dravik_Chunk_Arc *arc = First(Dravik_GetArcs(built));
    Dravik_Chunk_AttackRun *run = First(Dravik_GetAttackRuns(built));
    // A failed ASSERT_TRUE returns from the function it stands in without a value, so this helper
    // has to stay void.
    ASSERT_TRUE(aid && radial && arc && run);
    radial->SetNavAid(aid->GetInstanceId());
    arc->SetNavAid(aid->GetInstanceId());
    // No chunk has this UID, so the target can't be found by it once the case is loaded.
    run->SetTarget(Id(900));
    KV_RegistryFolder stored;
    StoreCase(built, stored);
    KV_RegistryFolder *arcFolder = OnlyChunkFolder(stored, *arc);
    KV_RegistryFolder *runFolder = OnlyChunkFolder(stored, *run);
    ASSERT_TRUE(arcFolder && runFolder);
    // The aid's name, written by StoreCase, stays in the folder, while the UID now matches no
    // chunk. Loading therefore has to fall back on the name. The edits must come between storing
    // and loading to have this effect.
    KV_SetUID(arcFolder, "NavAid", Id(901));
    // With a UID and a name that both match nothing, the run loads with a null target and keeps
    // this name as that of the chunk it was linked to.
    KV_SetString(runFolder, "TargetName", "Range 7 (gone)");
    LoadCase(stored, aCase);
}

} // namespace

// Stores, reads and stores again, then compares the two texts. A field the loader drops is missing
// from the second text and shows there even if no checksum covers it.
TEST(CaseFile, TheFixtureRoundTripsThroughTheXmlDocumentByteForByte) {
    Dravik_Case original;
    MakeFixtureWithLinks(original);
    KV_RegistryFolder stored;
    StoreCase(original, stored);
    const KV_String xml = CaseFileXmlText(stored);

    KV_RegistryFolder read;
    KVXREG_LoadFolderFromStringInXMLFormat(xml, read, "Dravik Case", TestCaseFileType);
    Dravik_Case loaded;
    LoadCase(read, loaded);
    ExpectSameChecksums(original, loaded);
    KV_RegistryFolder again;
    StoreCase(loaded, again);
    const KV_String xml2 = CaseFileXmlText(again);
    EXPECT_EQ(xml2.GetLength(), xml.GetLength());
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole documents. The lengths
    // checked before it give a first hint of what differs.
    EXPECT_TRUE(xml2 == xml);
    EXPECT_EQ(ChunkNames(loaded, Dravik_GetGroupChunkTypeId()),
              ChunkNames(original, Dravik_GetGroupChunkTypeId()));
}

TEST(CaseFile, TheFixtureRoundTripsThroughTheBinaryStreamByteForByte) {
    Dravik_Case original;
    MakeFixtureWithLinks(original);
    KV_RegistryFolder stored;
    StoreCase(original, stored);
    const KV_String bytes = CaseFileBinaryBytes(stored);

    KV_RegistryFolder read;
    // The folder is rebuilt from its own string form. The case file's binary bytes serve for
    // comparison, so both forms are checked against the second store below.
    read.ReadFromString(stored.WriteToString());
    Dravik_Case loaded;
    LoadCase(read, loaded);
    ExpectSameChecksums(original, loaded);
    KV_RegistryFolder again;
    StoreCase(loaded, again);
    EXPECT_TRUE(CaseFileBinaryBytes(again) == bytes);
    EXPECT_TRUE(again.WriteToString() == stored.WriteToString());
}

TEST(CaseFile, LinksResolveByIdOrByNameAndRememberTheNameOfALostChunk) {
    Dravik_Case aCase;
    MakeFixtureWithLinks(aCase);
    const Dravik_Chunk_NavAid *aid = First(Dravik_GetNavAids(aCase));
    const Dravik_Chunk_Radial *radial = First(Dravik_GetRadials(aCase));
    const Dravik_Chunk_Arc *arc = First(Dravik_GetArcs(aCase));
    const Dravik_Chunk_AttackRun *run = First(Dravik_GetAttackRuns(aCase));
    ASSERT_TRUE(aid && radial && arc && run);
    EXPECT_EQ(radial->GetNavAid(), aid->GetInstanceId());
    // The arc was loaded with Id(901), so getting the aid's UID here shows that the link was found
    // by name and then took on the UID of the chunk found.
    EXPECT_EQ(arc->GetNavAid(), aid->GetInstanceId());
    EXPECT_TRUE(run->GetTarget().IsNull());
    EXPECT_STREQ(run->GetPreviousLinkedChunkName().GetCharPtr(), "Range 7 (gone)");

    KV_RegistryFolder stored;
    StoreCase(aCase, stored);
    const KV_RegistryFolder *arcFolder = OnlyChunkFolder(stored, *arc);
    const KV_RegistryFolder *runFolder = OnlyChunkFolder(stored, *run);
    ASSERT_TRUE(arcFolder && runFolder);
    // The UID written is the one resolved on loading, not the Id(901) that was read, so the next
    // load can find the aid directly.
    EXPECT_EQ(KV_GetUID(arcFolder, "NavAid", KV_UID()), aid->GetInstanceId());
    EXPECT_TRUE(KV_GetString(arcFolder, "NavAidName", "") == aid->GetInstanceName());
    // Found by name, the link remembers the name it was found by.
    EXPECT_TRUE(KV_GetString(arcFolder, "PreviousNavAidName", "") == aid->GetInstanceName());
    // The radial's link was found by its UID, so there is no earlier name to remember and the key
    // is left out.
    EXPECT_FALSE(OnlyChunkFolder(stored, *radial)->DoesExist("PreviousNavAidName"));
    // The default is a UID that is not null. A null result therefore means that a null UID was
    // really stored, not that the key is missing.
    EXPECT_TRUE(KV_GetUID(runFolder, "Target", Id(1)).IsNull());
    // A lost target has no current name. The name that was read from TargetName is now stored
    // under PreviousTargetName instead.
    EXPECT_FALSE(runFolder->DoesExist("TargetName"));
    EXPECT_STREQ(KV_GetString(runFolder, "PreviousTargetName", "").GetCharPtr(), "Range 7 (gone)");
}

TEST(CaseFile, TheXmlDocumentValidatesAgainstTheRegistryDTD) {
    if (!sondrel_test::HaveProgram("xmllint"))
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    Dravik_Case original;
    MakeFixtureWithLinks(original);
    KV_RegistryFolder stored;
    StoreCase(original, stored);
    // The process id in the folder's name keeps test programs running at the same time from
    // writing over each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dravik_casefile_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const KV_String dtd = KV_LoadResourceIntoString("KVXREG_RegistryDTD", KV_String());
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before xmllint reads it. Binary mode keeps the bytes as they are.
    std::ofstream(folder / "registry.dtd", std::ios::binary).write(dtd.GetCharPtr(), dtd.GetLength());
    const KV_String xml = CaseFileXmlText(stored);
    std::ofstream(folder / "case.dravik", std::ios::binary).write(xml.GetCharPtr(), xml.GetLength());
    // The status is kept and checked only after the folder is removed, so the files go whether or
    // not the document validates.
    const int status = sondrel_test::XmllintStatus(folder / "case.dravik", folder / "registry.dtd");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(status, 0);
}

TEST(CaseFile, DamagedFoldersLoadWithDefaultsUnderTheFatalAssertionAction) {
    // This must be a named variable: an unnamed one would end with its own statement instead of
    // covering the loads below. Getting to the end of the test is part of what is checked.
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    KV_RegistryFolder site;
    KV_SetInt32(&site, "NumDailyPeriods", 7);
    KV_SetInt32(&site, "CaseName", 12); // an item of another type
    KV_SetString(&site, "AnnualOperatingDays", "many");
    KV_RegistryFolder runway;
    KV_SetString(&runway, "Notes", "kept");
    // Both ends are put at the same point, so the runway has no length and no direction can be
    // derived from its ends.
    for (const char *end : {"Location_End1", "Location_End2"})
        Dravik_SetPoint(&runway, end, KV_Point<double>(-86.5, 35.2));
    KV_SetSequence<int32_t>(
        &runway, "MapAnnotations", KV_SetInt32,
        KV_ReadOnlyIterator<int32_t>(new KV_AccumulatingIteratorReference<int32_t>(KV_Vector<int32_t>(2))));
    KV_SetString(&runway, "GroupSettings", "not a sequence");
    KV_RegistryFolder filter;
    KV_RegistryFolder *pair = filter.GetFolder("X");
    KV_SetUID(pair, "ChunkTypeId", Dravik_GetRunwayChunkTypeId());
    KV_SetInt32(pair->GetFolder("Filter"), "FilterMethod", 9);

    Dravik_Case aCase;
    // A number of periods other than two or three is a choice outside the list: a damaged field.
    try {
        // The two kinds of damage are treated differently. An item of the wrong type gives way to
        // the default, but a number of the right type that is not among the choices throws. The
        // failure on the next line is reached only if nothing was thrown.
        Dravik_GetSite(aCase)->LoadFromFolder(&site);
        ADD_FAILURE() << "seven daily periods were read";
    } catch (const Dravik_DamagedFieldException &e) {
        EXPECT_STREQ(e.Key.GetCharPtr(), "NumDailyPeriods");
        EXPECT_STREQ(e.Value.GetCharPtr(), "7");
    }
    // With the refused field gone, the same folder loads although two of its items still have the
    // wrong type. The text "many" for the operating days gives the default of 365.
    site.Delete("NumDailyPeriods");
    Dravik_GetSite(aCase)->LoadFromFolder(&site);
    EXPECT_EQ(Dravik_GetSite(aCase)->GetAnnualOperatingDays(), 365);
    Dravik_Chunk_Runway *r = Dravik_AddRunway(aCase);
    r->LoadFromFolder(&runway);
    // The notes are the sound item among damaged ones and must be read all the same. The text
    // stored in place of the group settings loads as no settings at all.
    EXPECT_EQ(std::string(r->GetNotes().GetCharPtr()), "kept");
    EXPECT_EQ(r->GetGroupSettings().GetNumElements(), 0);
    // The result is not needed. Asking for it makes the case work through the chunks just loaded
    // while a failed assertion would still be fatal.
    aCase.GetFullChecksum();

    // A filter's method beyond its choices would pass what no choice says: a damaged field.
    try {
        Dravik_GetFilteringOptions(pair, "Filter", Dravik_FilteringOptions(), &aCase);
        ADD_FAILURE() << "a filter method of 9 was read";
    } catch (const Dravik_DamagedFieldException &e) {
        // The key is reported as a path from the folder passed in, so it names the subfolder as
        // well as the item.
        EXPECT_STREQ(e.Key.GetCharPtr(), "Filter/FilterMethod");
        EXPECT_STREQ(e.Value.GetCharPtr(), "9");
    }
}
