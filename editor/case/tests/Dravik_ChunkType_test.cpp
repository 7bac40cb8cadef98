// The registry of chunk types: every type built so far, with its registration values, in the one
// order that cases, checksums and deltas walk; lower-case names and applicability to the models
// the current case runs.

#include "DravikTestSupport.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Site.h"

#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// One expected registration, compared field by field with the type that stands at the same index
// of the registry's list, so a row's position in the table is tested as well as its values. Id is
// the text form that GetTextRepresentation gives, and Models is the raw bit mask of the type's
// noise models.
struct TypeRow {
    const char *Id;
    const char *Name;
    const char *PluralName;
    Dravik_ChunkType::InstanceNumberType Instances;
    Dravik_ChunkType::CategoryType Category;
    uint32_t Models;
    int32_t DisplayOrder;
    int32_t MaxNameLength;
    const char *HelpTopics;
};

// Short aliases that keep a table row readable. S, M and U also serve the user list test below,
// which picks its expected names out of the table by them.
constexpr auto M = Dravik_ChunkType::InstanceNumber_Multiple;
constexpr auto S = Dravik_ChunkType::InstanceNumber_Single;
constexpr auto U = Dravik_ChunkType::Category_User;
constexpr auto Sys = Dravik_ChunkType::Category_System;
// All 32 bits are set, and the comparison with GetBits() is exact, so a type for every model must
// keep the whole mask and not just the bits of the models that exist.
constexpr uint32_t All = ~0u;

// In registry order.
const TypeRow ExpectedTypes[] = {
    {"0012-ffac-0000-cddd-0366-6e71-5694-634c", "Flight Track Editing Options",
     "Flight Track Editing Options", S, Sys, All, 0, 99999, ""},
    {"0012-fd58-0000-cd90-0498-d3b3-1b95-9137", "Metrics", "Metrics", S, Sys, All, 0, 99999, ""},
    {"0012-9ed4-0000-ce48-044c-113f-3d21-b072", "Plot Options", "Plot Options", S, Sys, All, 0, 99999, ""},
    {"93d5-a022-fdcb-2bbe-8020-d30a-33bc-18a4", "Spreadsheet Airspace Op Export Options",
     "Spreadsheet Airspace Op Export Options", S, Sys, All, 0, 99999, ""},
    {"e877-49b8-7dca-6cca-06e8-cd16-34a2-4c13", "Spreadsheet Airspace Op Import Options",
     "Spreadsheet Airspace Op Import Options", S, Sys, All, 0, 99999, ""},
    {"0012-fc34-0000-ce19-0422-5384-3b8f-3ace", "Spreadsheet Export Options", "Spreadsheet Export Options", S,
     Sys, All, 0, 99999, ""},
    {"0012-c974-0000-ce1c-04c1-14e0-9265-d4d7", "Spreadsheet Import Options", "Spreadsheet Import Options", S,
     Sys, All, 0, 99999, ""},
    {"0014-f48c-0000-e053-042f-1b34-cfa3-c67e", "Spreadsheet Static Op Export Options",
     "Spreadsheet Static Op Export Options", S, Sys, All, 0, 99999, ""},
    {"0018-2294-0000-e060-043f-2d48-5547-1f68", "Spreadsheet Static Op Import Options",
     "Spreadsheet Static Op Import Options", S, Sys, All, 0, 99999, ""},
    {"0176-c410-0000-cd7c-049d-5524-b4dc-c956", "View State", "View State", S, Sys, All, 0, 99999, ""},
    {"0012-1860-0000-cda9-04a4-226a-4ee5-5e62", "Case", "Case", S, U, All, 10, 99999, "Dravik_CaseChunk_id"},
    {"0012-edbc-0000-cd6a-03a1-c964-9057-ab40", "Weather", "Weather", S, U, All, 20, 99999,
     "Dravik_WeatherChunk_id"},
    {"0012-fb9c-0000-ce02-04a9-ec97-d457-0858", "Group", "Groups", M, U, All, 25, 15, "Dravik_GroupChunk_id"},
    {"0072-0f98-0000-d48c-0407-cf11-4371-19dc", "Aircraft Substitution", "Aircraft Substitutions", M, U, All,
     27, 9999, "Dravik_AircraftSubstitutionChunk_id"},
    {"0167-da7c-0000-cdac-04da-acc1-7f19-fead", "Point of Interest", "Points of Interest", M, U, All, 30,
     99999, "Dravik_PrintingSelectedObject_id;Dravik_PointObjectChunks_id"},
    {"0012-0e58-0000-cdac-046a-eda3-b158-2067", "Navigational Aid", "Navigational Aids", M, U, All, 40, 99999,
     "Dravik_PrintingSelectedObject_id;Dravik_PointObjectChunks_id"},
    {"0010-8600-0000-e357-03df-6d89-452c-d841", "Target", "Targets", M, U, 16, 41, 99999,
     "Dravik_PrintingSelectedObject_id;Dravik_PointObjectChunks_id"},
    {"0012-f958-0000-d328-035f-4b1c-7bdc-5458", "Waypoint", "Waypoints", M, U, All, 42, 40,
     "Dravik_PrintingSelectedObject_id;Dravik_PointObjectChunks_id"},
    {"0012-bbcc-0000-ce56-040a-eb35-7f8e-b345", "Radial", "Radials", M, U, All, 44, 40,
     "Dravik_PrintingSelectedObject_id;Dravik_RadialAndArcChunks_id"},
    {"0012-d844-0000-ce57-0096-e1bb-8129-c2d3", "Arc", "Arcs", M, U, All, 46, 40,
     "Dravik_PrintingSelectedObject_id;Dravik_RadialAndArcChunks_id"},
    {"0012-9054-0000-d334-033c-1bba-8c83-89b9", "Avoidance Area", "Avoidance Areas", M, U, All, 48, 40,
     "Dravik_PrintingSelectedObject_id;Dravik_AvoidanceAreaChunk_id"},
    {"0012-fc64-0000-cd6a-0420-7975-e092-c86a", "Runway", "Runways", M, U, 13, 50, 99999,
     "Dravik_PrintingSelectedObject_id;Dravik_RunwayChunk_id"},
    {"0012-1954-0000-cdac-0502-4edf-6395-c3f5", "VTOL Pad", "VTOL Pads", M, U, 12, 60, 99999,
     "Dravik_PrintingSelectedObject_id;Dravik_PointObjectChunks_id"},
    {"0012-2d14-0000-cdb5-0452-af09-1b8d-2740", "Flight Track", "Flight Tracks", M, U, 13, 70, 99999,
     "Dravik_PrintingSelectedObject_id;Dravik_FlightTrackChunk_id"},
    {"0012-f2f0-0000-cdec-04e9-50fc-9d8d-a83b", "Flight Profile", "Flight Profiles", M, U, 13, 80, 99999,
     "Dravik_PrintingSelectedObject_id;Dravik_FlightProfileChunk_id"},
    {"034b-1bd4-0000-d339-0489-9338-f3af-5c3f", "Military Operations Area", "Military Operations Areas", M, U,
     2, 90, 40, "Dravik_PrintingSelectedObject_id;Dravik_MilitaryOperatingAreaChunk_id"},
    {"0012-f7b4-0000-d367-03ef-a19d-c275-d518", "Military Training Route", "Military Training Routes", M, U,
     2, 91, 40, "Dravik_PrintingSelectedObject_id;Dravik_MilitaryTrainingRouteChunk_id"},
    {"0012-93c8-0000-d37a-0403-1df4-43bb-f040", "Airspace Profile", "Airspace Profiles", M, U, 2, 92, 40,
     "Dravik_PrintingSelectedObject_id;Dravik_TrainingProfileChunk_id"},
    {"001f-0da0-0000-e35b-04e5-326d-f3dc-30c2", "Attack Run", "Attack Runs", M, U, 16, 95, 99999,
     "Dravik_PrintingSelectedObject_id;Dravik_AttackRunChunk_id"},
    {"0012-1954-0000-cdac-0502-4edf-6395-c3f4", "Static Pad", "Static Pads", M, U, 9, 110, 99999,
     "Dravik_PrintingSelectedObject_id;Dravik_PointObjectChunks_id"},
    {"0012-fc34-0000-ce01-0330-d80f-2299-6d3a", "Static Profile", "Static Profiles", M, U, 9, 120, 99999,
     "Dravik_StaticProfileChunk_id"},
    {"0012-fc04-0000-ce58-02fa-04b8-8170-6439", "Report", "Reports", M, U, All, 150, 99999,
     "Dravik_ReportChunk_id"},
    {"0012-1ec8-0000-ce33-02e5-33bd-3939-a3a5", "Scenario", "Scenarios", M, U, All, 200, 99999,
     "Dravik_ScenarioChunk_id"},
    {"0012-ed4c-0000-ce3a-03d0-82b1-b866-f7a4", "Grid", "Grid", S, U, All, 300, 99999,
     "Dravik_RunningCases_id;Dravik_GridChunk_id"},
    {"0012-dfb4-0000-d643-03f0-6ab9-ddf8-f134", "Elevation", "Elevation", S, U, 29, 302, 99999,
     "Dravik_ElevationAndImpedanceChunks_id"},
    {"00fd-32b4-0000-d702-03b3-af4c-fe75-3897", "Ground Impedance", "Ground Impedance", S, U, 29, 303, 99999,
     "Dravik_ElevationAndImpedanceChunks_id"},
    {"0012-c2dc-0000-cf61-0417-6ac2-8c35-b6e3", "Contours", "Contours", S, U, All, 308, 99999,
     "Dravik_RunningCases_id;Dravik_ContoursChunk_id"},
    {"0012-fc70-0000-ce3a-0429-5d94-97cf-d88c", "Run", "Run", S, U, All, 310, 99999,
     "Dravik_RunningCases_id;Dravik_RunChunk_id"},
    {"00be-f050-0000-cfbc-03f8-3382-da33-581f", "History Event", "History Events", M, U, All, 400, 99999,
     "Dravik_HistoryEventChunk_id"},
    {"0012-df8c-0000-ce35-0416-cfd3-0d00-6ca6", "Messages", "Messages", S, U, All, 500, 99999,
     "Dravik_PrintingSelectedObject_id;Dravik_RunningCases_id;Dravik_MessageReport_id"},
};

// Drains a registry iterator into a vector, so that the tests can index it, count it and walk it
// twice. The pointers remain those of the registry's own type objects; nothing is copied or to be
// deleted here.
std::vector<const Dravik_ChunkType *> Listed(KV_ReadOnlyIterator<const Dravik_ChunkType *> it) {
    std::vector<const Dravik_ChunkType *> types;
    for (; it.IsValid(); it.Increment())
        types.push_back(it.Value());
    return types;
}
} // namespace

// The table is the expected order itself, so nothing is sorted here. Display order decides first
// and the name breaks ties: the ten system types share index 0 and therefore run alphabetically,
// from "Flight Track Editing Options" to "View State", before "Case" at 10. A newly registered
// type needs a row at its sorted place, or the rows after it are compared with the wrong types.
TEST(ChunkTypeRegistry, HoldsEveryTypeWithItsValuesInDisplayOrderThenName) {
    const auto types = Listed(Dravik_ChunkType::GetRegisteredTypes());
    // Must be an ASSERT: with more types than rows the loop below would read past the end of the
    // table.
    ASSERT_EQ(types.size(), std::size(ExpectedTypes));
    for (size_t i = 0; i < types.size(); ++i) {
        const TypeRow &row = ExpectedTypes[i];
        // Adds the expected name to each failure in this pass, since most of the compared values
        // do not tell which row they belong to.
        SCOPED_TRACE(row.Name);
        const Dravik_ChunkType *type = types[i];
        // Both sides are compared as std::string by content; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(std::string(type->GetId().GetTextRepresentation().GetCharPtr()), row.Id);
        EXPECT_EQ(std::string(type->GetName().GetCharPtr()), row.Name);
        EXPECT_EQ(std::string(type->GetPluralName().GetCharPtr()), row.PluralName);
        EXPECT_EQ(type->GetInstanceNumber(), row.Instances);
        EXPECT_EQ(type->GetCategory(), row.Category);
        // The mask must match bit for bit. The runway's 13, for example, is 1 + 4 + 8, so bit 2
        // has to be absent as well as the other three present.
        EXPECT_EQ(type->GetNoiseModels().GetBits(), row.Models);
        EXPECT_EQ(type->GetDisplayOrderIndex(), row.DisplayOrder);
        EXPECT_EQ(type->GetMaxNameLength(), row.MaxNameLength);
        EXPECT_EQ(std::string(type->GetHelpTopics().GetCharPtr()), row.HelpTopics);
        // Looking the identifier up must give the very object that was listed, not an equal one,
        // so code may compare types by pointer.
        EXPECT_EQ(Dravik_ChunkType::GetTypeFromId(type->GetId()), type);
    }
}

// Each user list must be the full table with the other rows left out and the rest in unchanged
// order. The single instance list thus starts with Case, Weather, Grid, although many multiple
// instance types stand between Weather and Grid.
TEST(ChunkTypeRegistry, UserListsSelectByCategoryAndInstanceNumberKeepingTheOrder) {
    auto names = [](const std::vector<const Dravik_ChunkType *> &types) {
        std::vector<std::string> result;
        for (const Dravik_ChunkType *type : types)
            result.emplace_back(type->GetName().GetCharPtr());
        return result;
    };
    // The table's rows of the user category, all of them or of one instance number.
    auto rows = [](bool any, Dravik_ChunkType::InstanceNumberType instances) {
        std::vector<std::string> result;
        // System rows drop out in either mode. When any is true the instance number is not looked
        // at.
        for (const TypeRow &row : ExpectedTypes)
            if (row.Category == U && (any || row.Instances == instances))
                result.emplace_back(row.Name);
        return result;
    };
    EXPECT_EQ(names(Listed(Dravik_ChunkType::GetRegisteredTypes_User_SingleInstance())), rows(false, S));
    EXPECT_EQ(names(Listed(Dravik_ChunkType::GetRegisteredTypes_User_MultipleInstance())), rows(false, M));
    // The S here has no effect, because the first argument already admits both instance numbers.
    EXPECT_EQ(names(Listed(Dravik_ChunkType::GetRegisteredTypes_User())), rows(true, S));
}

// Listing the types closes the registry. A type constructed afterwards must throw and leave no
// trace, because the order already handed out could not take it in.
TEST(ChunkTypeRegistry, RegisteringAfterTheFirstListingIsRefused) {
    // Called for its effect alone, the result being dropped: it makes sure a listing has happened
    // even when this test runs by itself.
    Dravik_ChunkType::GetRegisteredTypes();
    // Registration happens in the base class constructor, so merely constructing this type is the
    // attempt. The overrides only make it a complete type that can be constructed.
    struct LateType : Dravik_ChunkType {
        LateType()
            : Dravik_ChunkType(KV_UID(1, 2, 3, 4), "Late", "Lates", InstanceNumber_Multiple, Category_User,
                               Dravik_NoiseModelIdSet(~0u), 1, "", 10) {}
        KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
            return Dravik_NoChunkLinkFields();
        }
        Dravik_Chunk *CreateNewInstance() const override { return nullptr; }
    };
    // The exception leaves the base constructor, so no LateType object ever comes to exist.
    EXPECT_THROW(LateType(), KV_Exception);
    // An entry left behind by the refused type would point to an object that is gone, so the
    // lookup must find nothing. A default identifier likewise gives null and does not throw.
    EXPECT_EQ(Dravik_ChunkType::GetTypeFromId(KV_UID(1, 2, 3, 4)), nullptr);
    EXPECT_EQ(Dravik_ChunkType::GetTypeFromId(KV_UID()), nullptr);
}

// Lowering is not a plain conversion of the whole text: "VTOL Pad" becomes "VTOL pad", while
// "Flight Track" loses both its capitals. Singular and plural are checked separately because each
// has its own getter.
TEST(ChunkType, LowerCaseNamesKeepTheAbbreviationVTOL) {
    const struct {
        const char *Name, *Lower, *LowerPlural;
    } cases[] = {{"VTOL Pad", "VTOL pad", "VTOL pads"}, {"Flight Track", "flight track", "flight tracks"}};
    for (const auto &c : cases) {
        const Dravik_ChunkType *found = nullptr;
        // Finds the type by its registered name. The walk does not stop at a match, which makes no
        // difference as the names in the table are distinct.
        for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment())
            if (it.Value()->GetName() == c.Name)
                found = it.Value();
        // Ends the test before the null pointer would be used below.
        ASSERT_NE(found, nullptr) << c.Name;
        EXPECT_EQ(std::string(found->GetLowerCaseName().GetCharPtr()), c.Lower);
        EXPECT_EQ(std::string(found->GetLowerCasePluralName().GetCharPtr()), c.LowerPlural);
    }
}

// A type applies when its models and those of the current case's site share a bit. The route has
// mask 2, so site models 3 match (3 & 2 = 2), while 1 and 32 do not.
TEST(ChunkType, ApplicabilityFollowsTheCurrentCasesNoiseModels) {
    const auto types = Listed(Dravik_ChunkType::GetRegisteredTypes());
    auto byName = [&](const char *name) {
        for (const auto *t : types)
            if (t->GetName() == name)
                return t;
        // The cast gives both return statements the same type, which the deduced return type of
        // the lambda requires; a bare nullptr would not compile.
        return static_cast<const Dravik_ChunkType *>(nullptr);
    };
    const Dravik_ChunkType *route = byName("Military Training Route"); // Rivvel only
    const Dravik_ChunkType *report = byName("Report");                 // every model
    const struct {
        uint32_t SiteModels;
        bool RouteApplies;
    } cases[] = {{2, true}, {3, true}, {1, false}, {0, false}, {32, false}};
    for (const auto &c : cases) {
        Dravik_Case prepared;
        Dravik_GetSite(prepared)->SetNoiseModels(Dravik_NoiseModelIdSet(c.SiteModels));
        // The question takes no case as argument and is answered from the current case, so the
        // prepared one must be copied there first. The current case keeps these models after the
        // test.
        Dravik_GetCurrentCase()->Copy(prepared);
        EXPECT_EQ(route->ApplicableToCurrentlySelectedNoiseModels(), c.RouteApplies) << c.SiteModels;
        // The report applies even for site models 0, where no bit can be shared, so a type for
        // every model is not decided by the overlap of masks alone.
        EXPECT_TRUE(report->ApplicableToCurrentlySelectedNoiseModels()) << c.SiteModels;
    }
}

#include "Dravik_Chunk_Group.h"
#include "Dravik_RequiredChunks.h"

// Covers the symbols common to all types, whose order is part of the expectation, and then those
// made from the current case's groups for one type.
TEST(ChunkTypeSymbols, GenericSymbolsAndOneGroupSymbolPerApplicableGroup) {
    KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> generic;
    Dravik_ChunkType::AddGenericSymbols(generic);
    std::vector<std::string> names;
    for (auto it = generic.GetIterator(); it.IsValid(); it.Increment())
        names.push_back(it.Value().Symbol.GetCharPtr());
    EXPECT_EQ(names, (std::vector<std::string>{"ObjectTypeName", "ObjectTypePluralName",
                                               "ObjectTypeNameAndObjectName", "ObjectName", "ObjectLongName",
                                               "ObjectNames", "ObjectNotes"}));
    EXPECT_EQ(std::string(Dravik_Symbol_ObjectTypeNameAndObjectName.Description.GetCharPtr()),
              "Type and name of object (\"Runway 32R\", \"Flight Track 16A1\", etc.)");

    Dravik_Case prepared;
    // Brings in the Aircraft Category group, which the expected list below holds ahead of the one
    // added here.
    Dravik_InsureRequiredChunksPresent(prepared);
    Dravik_Chunk_Group *blank = Dravik_AddGroup(KV_UID(), prepared);
    blank->SetInstanceName("Shift");
    // A long name of blanks counts as none: the expected description falls back to the instance
    // name, giving "Shift|Shift".
    blank->SetLongName("   ");
    KV_Set<KV_UID> applies;
    // The identifier of Flight Profile, as in the table above, and the only type this group
    // applies to.
    applies.Add(KV_UID(KV_String("0012-f2f0-0000-cdec-04e9-50fc-9d8d-a83b")));
    blank->SetApplicableChunkTypes(applies);
    // The groups are read from the current case. The expectation below still takes the identifier
    // from the group in the prepared case, so it relies on the copy keeping instance identifiers.
    Dravik_GetCurrentCase()->Copy(prepared);

    const Dravik_ChunkType *profile = Dravik_ChunkType::GetTypeFromId(applies.GetIterator().Value());
    KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> symbols;
    // The common part alone; the profile's own symbols surround it.
    profile->Dravik_ChunkType::AddTypeSpecificSymbols(symbols);
    // Joins symbol, description, column heading and flags into one text per symbol, so a single
    // comparison covers all fields and the order.
    std::vector<std::string> texts;
    for (auto it = symbols.GetIterator(); it.IsValid(); it.Increment())
        texts.push_back(std::string(it.Value().Symbol.GetCharPtr()) + "|" +
                        it.Value().Description.GetCharPtr() + "|" + it.Value().ColumnHeading.GetCharPtr() +
                        "|" + std::to_string(it.Value().Flags));
    // The symbol is "GROUP " followed by the group's identifier, not its name, so two groups of
    // the same name still have different symbols.
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "GROUP " +
                      std::string(Dravik_GetGroupId_AircraftCategory().GetTextRepresentation().GetCharPtr()) +
                      "|Aircraft Category  (Based, Transient, etc.)|A/C Category|3",
                  "GROUP " + std::string(blank->GetInstanceId().GetTextRepresentation().GetCharPtr()) +
                      "|Shift|Shift|3"}));

    // The group type itself gets no symbols, though the current case still holds both groups. This
    // call goes through the virtual function, unlike the qualified one above.
    KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> none;
    Dravik_ChunkType::GetTypeFromId(Dravik_GetGroupChunkTypeId())->AddTypeSpecificSymbols(none);
    EXPECT_EQ(none.GetNumValues(), 0);
}
