// Every chunk type on a field list, checked field by field: changing a field changes the
// chunk's equality and exactly the checksums the field enters, and the change survives a copy
// and the case file's binary and XML forms. The list is not trusted alone: the keys a filled
// chunk writes are read back from its folder, and each must belong to a field that enters the
// full checksum, the undo checksum unless this file says why not, and the list checksum exactly
// when this file names it as something a list shows. A key written outside the list is a fault
// unless the exclusions below give its reason.

#include "DravikTestSupport.h"
#include "FlightProfileTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_Arc.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_Contours.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_FlightTrackEditingOptions.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Radial.h"
#include "Dravik_Chunk_Report.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_Chunk_Weather.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_FieldList.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>

namespace {

// The record type whose list the chunk type uses: its own, or the one of the base it takes it from.
template <class Chunk>
using RecordOf = typename std::remove_cvref_t<decltype(Chunk::GetFieldList())>::RecordType;

// One fixture describes one chunk type for both checks. Keys are matched by exact spelling, and
// only the presence of an entry counts: the reason strings are there for the reader and are not
// printed. An empty container means the strict rule, so a fixture with only Make set claims that
// each key saved beyond the base class enters the full and undo checksums but not the list
// checksum, and that every field can be changed by ChangeToOther alone.
template <class Chunk> struct RecordFixture {
    // Adds a chunk to the case with every field away from its default, so that every key is written.
    std::function<Chunk *(Dravik_Case &)> Make;
    // The keys whose fields a list of these chunks shows.
    std::set<std::string> ListKeys;
    // Saved keys whose fields are view state that undo must not see, with the reason.
    std::map<std::string, std::string> NotInUndo;
    // Saved keys that belong to no field of the list, with the reason.
    std::map<std::string, std::string> OutsideTheList;
    // Fields that can hold one value only, with the reason; only their saved keys are checked.
    std::map<std::string, std::string> OneValueOnly;
    // How to change the fields that cannot take another value by themselves.
    std::map<std::string, std::function<void(Chunk &, Dravik_Case &)>> Changes;
    // Fields that a change of the keyed field changes with it, with the reason; every other field
    // keeps its value, so a field bound to another field's member is caught.
    std::map<std::string, std::map<std::string, std::string>> ChangesWith;
};

// Holds the three checksums by value, so a Sums taken before a change still has the old ones after
// the chunk is altered. CheckEachField depends on this to compare two moments of the same chunk.
struct Sums {
    KV_UID Undo, List, Full;
    explicit Sums(const Dravik_Chunk &c)
        : Undo(c.GetUndoChecksum()), List(c.GetListChecksum()), Full(c.GetFullChecksum()) {}
};

// Finds the field that writes a saved key by a linear search over the type's list. One field may
// write several keys, so each field's main key is compared first and then its extra keys. The
// pointer returned refers into the list that GetFieldList hands out and is not owned by the
// caller.
template <class Chunk> const KV_Field<RecordOf<Chunk>> *FieldStoringKey(const KV_String &key) {
    const KV_FieldList<RecordOf<Chunk>> &fields = Chunk::GetFieldList();
    for (int32_t i = 0; i < fields.GetNumFields(); ++i) {
        const KV_FieldInfo &info = fields.GetField(i).GetInfo();
        if (info.Key == key)
            return &fields.GetField(i);
        for (const KV_String &extra : info.ExtraKeys)
            if (extra == key)
                return &fields.GetField(i);
    }
    // Null means that the key is written by something other than a field on the list;
    // CheckSavedKeys turns that into a failure.
    return nullptr;
}

// Checks the list against what the chunk really writes, starting from the saved keys and not from
// the fields. For Messages, for example, the key ScrollAmountInMillimeters must belong to a field
// that enters the full checksum, must stay out of the undo checksum because NotInUndo names it,
// and must stay out of the list checksum because ListKeys does not. A key that Make leaves
// unwritten is not seen here, which is why fixtures move fields off their defaults.
template <class Chunk> void CheckSavedKeys(const RecordFixture<Chunk> &fixture) {
    Dravik_Case &aCase = FreshCurrentCase();
    Chunk *chunk = fixture.Make(aCase);
    KV_RegistryFolder saved, base;
    chunk->SaveToFolder(&saved);
    // The qualified call bypasses virtual dispatch, so this folder gets just what the base class
    // writes. Those keys are common to all chunk types and belong to no type's own list, so the
    // loop passes over them.
    chunk->Dravik_Chunk::SaveToFolder(&base);
    for (auto keys = saved.GetKeys(); keys.IsValid(); keys.Increment()) {
        const KV_String &key = keys.Value();
        const std::string name = key.GetCharPtr();
        if (base.DoesExist(key) || fixture.OutsideTheList.count(name))
            continue;
        // A fatal failure on a missing field returns from this function only. The remaining keys
        // go unchecked, but CheckRecord still goes on to CheckEachField.
        const auto *field = FieldStoringKey<Chunk>(key);
        ASSERT_NE(field, nullptr) << "the saved key " << name << " belongs to no field";
        const KV_FieldInfo &info = field->GetInfo();
        EXPECT_TRUE(info.Enters(KV_FieldChecksum_Full)) << name << " is saved but not in the full checksum";
        // The comparison works both ways: a field left out of the undo checksum without an entry
        // fails, and so does an entry whose field does enter it. An exclusion that has gone stale
        // is therefore reported as long as its key is still written.
        EXPECT_EQ(info.Enters(KV_FieldChecksum_Undo), !fixture.NotInUndo.count(name))
            << name << " and the undo checksum";
        // Each written key is looked up by itself, so where a link is saved under two keys, such
        // as NavAid and NavAidName, ListKeys has to name both.
        EXPECT_EQ(info.Enters(KV_FieldChecksum_List), fixture.ListKeys.count(name) > 0)
            << name << " and the list checksum";
    }
}

// The chunk of the instance in the case read back from the stored case in one of its forms.
void ExpectSameChunkAfterStoring(Dravik_Case &aCase, const Dravik_Chunk &chunk, const char *field) {
    // Saves the whole case once and reads it back by two routes, then compares the chunk by its
    // three checksums instead of field by field. That is enough for the saved fields because
    // CheckSavedKeys requires each of them to enter the full checksum. The field argument only
    // labels failures.
    KV_RegistryFolder stored;
    StoreCase(aCase, stored);
    KV_RegistryFolder binary;
    // Writing the folder to a string and reading it into another folder takes the data through the
    // binary form without a file on disk.
    binary.ReadFromString(stored.WriteToString());
    KV_RegistryFolder xml;
    // The same stored folder feeds the XML form, so a difference that shows up in only one of the
    // two loops passes points to that form and not to the saving of the chunk.
    KVXREG_LoadFolderFromStringInXMLFormat(CaseFileXmlText(stored), xml, "Dravik Case", TestCaseFileType);
    for (auto [form, folder] : {std::pair{"binary", &binary}, std::pair{"XML", &xml}}) {
        Dravik_Case loaded;
        // Each form loads into a case of its own, so nothing read from the binary form can stand
        // in for something the XML form lost.
        LoadCase(*folder, loaded);
        // The chunk is found by its instance id, so the id has to survive storing too. If it is
        // not found, the fatal failure ends the function and a form still to come is not tried.
        const Dravik_Chunk *back = loaded.GetChunkByInstanceId(chunk.GetInstanceId());
        ASSERT_NE(back, nullptr) << field << " " << form;
        EXPECT_EQ(back->GetUndoChecksum(), chunk.GetUndoChecksum()) << field << " " << form;
        EXPECT_EQ(back->GetListChecksum(), chunk.GetListChecksum()) << field << " " << form;
        EXPECT_EQ(back->GetFullChecksum(), chunk.GetFullChecksum()) << field << " " << form;
    }
}

// Starts from the fields where CheckSavedKeys starts from the keys. For each field it builds the
// chunk, changes that one field, and then looks at equality, the other fields, the checksums, a
// clone and the stored forms. The fixture's maps are looked up by the field's main key here, so an
// entry under one of its extra keys has no effect on this check.
template <class Chunk> void CheckEachField(const RecordFixture<Chunk> &fixture) {
    const KV_FieldList<RecordOf<Chunk>> &fields = Chunk::GetFieldList();
    for (int32_t i = 0; i < fields.GetNumFields(); ++i) {
        const KV_Field<RecordOf<Chunk>> &field = fields.GetField(i);
        const std::string key = field.GetKey().GetCharPtr();
        // Such a field cannot be given a second value, so there is no change to observe;
        // CheckSavedKeys still covers its key.
        if (fixture.OneValueOnly.count(key))
            continue;
        // The case and chunk are set up again for each field, so that changes do not pile up and
        // every comparison starts from the values that Make gives.
        Dravik_Case &aCase = FreshCurrentCase();
        Chunk *chunk = fixture.Make(aCase);
        // The clone keeps the old field values while the chunk inside the case is changed. The
        // unique_ptr frees the clone; the chunk itself is left to the case.
        const std::unique_ptr<Chunk> before(static_cast<Chunk *>(chunk->Clone()));
        const Sums was(*chunk);
        // An entry in Changes takes precedence over ChangeToOther. It is meant for fields whose
        // new value has to be built by hand, such as a link that must lead to another chunk in the
        // same case.
        const auto change = fixture.Changes.find(key);
        // When ChangeToOther reports that it could not change the field, the fatal failure leaves
        // the function and later fields are not reached. An ASSERT inside a Changes lambda leaves
        // only that lambda, so the checks below still run and report the unchanged value.
        if (change != fixture.Changes.end())
            change->second(*chunk, aCase);
        else
            ASSERT_TRUE(field.ChangeToOther(*chunk)) << key << " needs a change in the fixture";
        const Sums is(*chunk);
        // The whole list must see a difference, and so must the field itself on the next line. A
        // Changes entry that sets the value Make had already given fails at both.
        EXPECT_FALSE(fields.Equal(*before, *chunk)) << key;
        EXPECT_FALSE(field.Equal(*before, *chunk)) << key << " did not change its own value";
        const auto with = fixture.ChangesWith.find(key);
        // Compares all the other fields with the clone taken before the change. With MessageSet
        // changed, for instance, ScrollAmountInMillimeters is passed over because ChangesWith
        // names it for that key, while any further field that moved would fail.
        for (int32_t j = 0; j < fields.GetNumFields(); ++j) {
            const std::string other = fields.GetField(j).GetKey().GetCharPtr();
            if (j == i || (with != fixture.ChangesWith.end() && with->second.count(other)))
                continue;
            EXPECT_TRUE(fields.GetField(j).Equal(*before, *chunk))
                << "changing " << key << " changed " << other;
        }
        // Each checksum must change exactly when the field is declared to enter it. A change to
        // ModifiedCaseSaveFileName, for example, must alter the full checksum and leave the undo
        // and list checksums as they were. A field that is declared but not summed fails just as
        // one that is summed but not declared.
        EXPECT_EQ(is.Undo != was.Undo, field.GetInfo().Enters(KV_FieldChecksum_Undo)) << key << " undo";
        EXPECT_EQ(is.List != was.List, field.GetInfo().Enters(KV_FieldChecksum_List)) << key << " list";
        EXPECT_EQ(is.Full != was.Full, field.GetInfo().Enters(KV_FieldChecksum_Full)) << key << " full";

        // This clone is taken after the change, so the new value has to pass through Clone as
        // well, not only the values from Make.
        const std::unique_ptr<Chunk> copy(static_cast<Chunk *>(chunk->Clone()));
        EXPECT_TRUE(fields.Equal(*copy, *chunk)) << key << " copy";
        EXPECT_EQ(copy->GetFullChecksum(), is.Full) << key << " copy";
        // Runs last, on the changed chunk still in its case, so the value that must survive
        // storing is the new one.
        ExpectSameChunkAfterStoring(aCase, *chunk, key.c_str());
    }
}

// The two checks are independent and each builds its own case. The first catches keys that the
// list does not know of, the second catches fields whose declaration does not match their
// behaviour.
template <class Chunk> void CheckRecord(const RecordFixture<Chunk> &fixture) {
    CheckSavedKeys(fixture);
    CheckEachField(fixture);
}

// A profile on a departure track, a second track to move it to, all fields away from defaults. The
// aircraft is of no known class, whose profile stores every point field and comes back whole.
RecordFixture<Dravik_Chunk_FlightProfile> FlightProfileFixture() {
    // The lambdas capture nothing, so the fixture can be returned by value and used after this
    // function has ended.
    RecordFixture<Dravik_Chunk_FlightProfile> f;
    f.Make = [](Dravik_Case &aCase) {
        const Dravik_Chunk_FlightTrack *track = AddTrack(aCase, Dravik_FlightTrackType_Departure);
        AddTrack(aCase, Dravik_FlightTrackType_Arrival, "T2");
        Dravik_Chunk_FlightProfile *p =
            AddProfile(aCase, example::Unknown, {Point({0, 100}), Point({2000, 500})}, track);
        p->SetNumOperations_Day(12.5);
        p->SetNumOperations_Evening(1.25);
        p->SetNumOperations_Night(3);
        p->SetDisplacement_Takeoff(300);
        p->SetDisplacement_Landing(150);
        p->SetRunupDuration(45);
        Dravik_ObjectSpecificTableDisplayOptions options;
        options.Show = 1;
        options.Title = "Title";
        p->SetLocalTrackTableOptions(options);
        options.Location = 2;
        p->SetLocalProfileTableOptions(options);
        return p;
    };
    // The counts of operations and the displacements are left out on purpose: changing one of them
    // must leave the list checksum alone.
    f.ListKeys = {"FlightTrack", "FlightTrackName", "Aircraft", "Engine"};
    // Looks up the second track in the case it is handed, because the case is rebuilt for each
    // field and a pointer kept from an earlier Make would be of no use. The name must match the
    // one given in Make.
    f.Changes["FlightTrack"] = [](Dravik_Chunk_FlightProfile &p, Dravik_Case &aCase) {
        const Dravik_Chunk *other = aCase.GetChunkByInstanceName(Dravik_GetFlightTrackChunkTypeId(), "T2");
        ASSERT_NE(other, nullptr);
        p.SetFlightTrack(other->GetInstanceId());
    };
    return f;
}

// A located point moved away from the default location, with its own fields away from theirs.
template <class Chunk>
RecordFixture<Chunk> PointFixture(Chunk *(*add)(Dravik_Case &), std::function<void(Chunk &)> fill = nullptr) {
    // Both function arguments are captured by value, since Make runs after PointFixture has
    // returned. An absent fill becomes an empty std::function, which is tested before the call
    // because calling an empty one throws.
    RecordFixture<Chunk> f;
    f.Make = [add, fill](Dravik_Case &aCase) {
        Chunk *chunk = add(aCase);
        chunk->SetLocation(KV_Point<double>(-86.25, 35.125));
        if (fill)
            fill(*chunk);
        return chunk;
    };
    return f;
}

// A figure on the first of two aids, away from the default heading, with its own fields set.
template <class Chunk>
RecordFixture<Chunk> FigureFixture(Chunk *(*add)(Dravik_Case &),
                                   std::function<void(Chunk &)> fill = nullptr) {
    // The figure is tied to A1, and A2 exists only so that the link has somewhere else to go. Both
    // names are set in Make because the change below finds its aid by name.
    RecordFixture<Chunk> f;
    f.Make = [add, fill](Dravik_Case &aCase) {
        Dravik_Chunk_NavAid *aid = Dravik_AddNavAid(aCase);
        aid->SetInstanceName("A1");
        Dravik_AddNavAid(aCase)->SetInstanceName("A2");
        Chunk *chunk = add(aCase);
        chunk->SetNavAid(aid->GetInstanceId());
        chunk->SetHeading(45.5);
        if (fill)
            fill(*chunk);
        return chunk;
    };
    f.ListKeys = {"NavAid", "NavAidName"};
    // The result of the lookup is used without a null check, so a fixture that drops or renames A2
    // in Make must be changed here too.
    f.Changes["NavAid"] = [](Chunk &c, Dravik_Case &aCase) {
        c.SetNavAid(Dravik_GetNavAid(KV_String("A2"), aCase)->GetInstanceId());
    };
    return f;
}

// A radial needs nothing beyond the aid and heading that FigureFixture sets, so it passes no fill;
// an arc adds its angle and radius.
TEST(ChunkFieldLists, NavAidFigures) {
    CheckRecord(FigureFixture<Dravik_Chunk_Radial>(Dravik_AddRadial));
    CheckRecord(FigureFixture<Dravik_Chunk_Arc>(Dravik_AddArc, [](Dravik_Chunk_Arc &a) {
        a.SetAngle(90);
        a.SetRadius(5000);
    }));
}

// Builds an array of length one and then assigns the element, so T must be default constructible
// as well as assignable.
template <class T> KV_Array<T> One(const T &value) {
    KV_Array<T> array(1);
    array[0] = value;
    return array;
}

// The modifier holds a single action, which is enough to tell it from the default-built one that
// the change below puts in its place.
RecordFixture<Dravik_Chunk_Scenario> ScenarioFixture() {
    RecordFixture<Dravik_Chunk_Scenario> f;
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_Scenario *s = Dravik_AddScenario(aCase);
        Dravik_CaseModifier modifier;
        modifier.SetActions(One<Dravik_CaseModifierAction>(
            Dravik_CaseModifierAction(Dravik_CaseModifierAction::TypeId_DeleteNavAids)));
        s->SetCaseModifier(modifier);
        s->SetFileIdName("night");
        s->SetModifiedCaseSaveFileName(KV_FileName("modified.dvk"));
        return s;
    };
    // Being named here takes the field out of the undo checksum only. It must still enter the full
    // checksum, so a new file name is seen as a change to the case.
    f.NotInUndo["ModifiedCaseSaveFileName"] = "where the modified case was last saved is no edit";
    f.Changes["CaseModifier"] = [](Dravik_Chunk_Scenario &s, Dravik_Case &) {
        s.SetCaseModifier(Dravik_CaseModifier());
    };
    return f;
}

// The list of sections is saved under the key ReportGenerator, so the change is registered under
// that key although it goes through SetSections.
RecordFixture<Dravik_Chunk_Report> ReportFixture() {
    RecordFixture<Dravik_Chunk_Report> f;
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_Report *r = Dravik_AddReport(aCase);
        r->SetSections(One<Dravik_ReportGeneratorSection>(
            Dravik_ReportGeneratorSection(Dravik_ReportGeneratorSection::TypeId_TitlePage)));
        return r;
    };
    // The new value has one section as before and differs only in its type, going from a title
    // page to case information. Equality and checksums that looked at the number of sections alone
    // would fail here.
    f.Changes["ReportGenerator"] = [](Dravik_Chunk_Report &r, Dravik_Case &) {
        r.SetSections(One<Dravik_ReportGeneratorSection>(
            Dravik_ReportGeneratorSection(Dravik_ReportGeneratorSection::TypeId_CaseInformation)));
    };
    return f;
}

// The case's existing messages chunk is fetched and filled, not a new one added.
RecordFixture<Dravik_Chunk_Messages> MessagesFixture() {
    RecordFixture<Dravik_Chunk_Messages> f;
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_Messages *m = Dravik_GetMessages(aCase);
        Dravik_MessageSet set;
        set.SetTitle("Check");
        m->SetMessageSet(set);
        // The scroll position must be set after the message set, since setting messages returns
        // the view to their top. In the other order the 42 would be lost and the field would be
        // back at its default.
        m->SetScrollAmountInMillimeters(KV_Point<double>(0, 42));
        return m;
    };
    f.NotInUndo["ScrollAmountInMillimeters"] = "scrolling the messages is view state";
    f.NotInUndo["MessageSet"] = "a check or run reports on the case but is no edit of it";
    // Replacing the set titled Check by one titled Run also moves the scroll position from 42 back
    // to the top.
    f.Changes["MessageSet"] = [](Dravik_Chunk_Messages &m, Dravik_Case &) {
        Dravik_MessageSet set;
        set.SetTitle("Run");
        m.SetMessageSet(set);
    };
    // Without this entry the loop over the other fields would report the reset scroll position as
    // an unwanted side effect of changing the messages.
    f.ChangesWith["MessageSet"] = {{"ScrollAmountInMillimeters", "new messages are shown from their top"}};
    return f;
}

TEST(ChunkFieldLists, ScenarioReportAndMessages) {
    CheckRecord(ScenarioFixture());
    CheckRecord(ReportFixture());
    CheckRecord(MessagesFixture());
}

// The case's drawing style as a new case holds it: every setting is stored whatever its value.
TEST(ChunkFieldLists, PlotOptions) {
    // Only Make is set, so the strict rules apply to all of it: no key may be missing from the
    // undo checksum, none may enter the list checksum, and ChangeToOther must manage every field.
    RecordFixture<Dravik_Chunk_PlotOptions> f;
    f.Make = [](Dravik_Case &aCase) { return Dravik_GetPlotOptions(aCase); };
    CheckRecord(f);
}

TEST(ChunkFieldLists, Weather) {
    RecordFixture<Dravik_Chunk_Weather> f;
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_Weather *w = Dravik_GetWeather(aCase);
        w->SetManualTemperature(31.5);
        // The humidities are read and set as a whole array, so the array is fetched, one entry is
        // altered, and the result is handed back. The other months keep the values of a new case.
        KV_Array<double> humidities = w->GetMonthlyHumidities();
        humidities[3] = 44;
        w->SetMonthlyHumidities(humidities);
        return w;
    };
    CheckRecord(f);
}

// What the last request to extend a track asked for: remembered, not an edit to undo.
TEST(ChunkFieldLists, FlightTrackEditingOptions) {
    RecordFixture<Dravik_Chunk_FlightTrackEditingOptions> f;
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_FlightTrackEditingOptions *o = Dravik_GetFlightTrackEditingOptions(aCase);
        o->SetExtensionMethod(Dravik_Chunk_FlightTrackEditingOptions::ExtensionMethod_TurnToHeading);
        o->SetRadius(2000);
        o->SetStraight_Distance(500);
        o->SetTurn_Angle(-45);
        o->SetTurnTo_Heading(270);
        return o;
    };
    // All five keys share one reason. They are still required in the full checksum, so the
    // remembered values count as part of what is saved although undo does not see them.
    for (const char *key : {"ExtensionMethod", "Radius", "Straight_Distance", "Turn_Angle", "TurnTo_Heading"})
        f.NotInUndo[key] = "the last request's values are remembered, not edited";
    CheckRecord(f);
}

// Where the user is in the editor: none of it is an edit to undo.
TEST(ChunkFieldLists, ViewState) {
    // Make and the changes capture this same id by value, so a change replaces the value of the
    // entry that Make wrote and does not add a second entry beside it.
    const KV_UID selectorEntry(KV_String("0012-0000-0000-0000-0000-0000-0000-00a1"));
    RecordFixture<Dravik_Chunk_ViewState> f;
    f.Make = [selectorEntry](Dravik_Case &aCase) {
        Dravik_Chunk_ViewState *v = Dravik_GetViewState(aCase);
        v->SetViewId(Dravik_ViewId(Dravik_GetNavAidChunkTypeId(), KV_UID()));
        v->Set_ViewId_For_ItemTypeSelectorSettingId(selectorEntry,
                                                    Dravik_ViewId(Dravik_GetTargetChunkTypeId(), KV_UID()));
        KV_RegistryFolder layout;
        KV_SetInt32(&layout, "Width", 120);
        // The layout is passed as the text of a registry folder. Its Width of 120 becomes 80 in
        // the change further down.
        v->SetListUserConfiguration(selectorEntry, layout.WriteToString());
        return v;
    };
    for (const char *key :
         {"ViewId", "ItemTypeSelectorSetting", "SortingAndFilteringOptions", "ItemListConfiguration"})
        f.NotInUndo[key] = "where the user is in the editor is view state";
    // This key is in NotInUndo as well: a new filter alters what a list shows, so the list
    // checksum must change, yet it is nothing to undo.
    f.ListKeys = {"SortingAndFilteringOptions"};
    f.Changes["ViewId"] = [](Dravik_Chunk_ViewState &v, Dravik_Case &) {
        v.SetViewId(Dravik_ViewId(Dravik_GetWaypointChunkTypeId(), KV_UID()));
    };
    f.Changes["ItemTypeSelectorSetting"] = [selectorEntry](Dravik_Chunk_ViewState &v, Dravik_Case &) {
        v.Set_ViewId_For_ItemTypeSelectorSettingId(selectorEntry,
                                                   Dravik_ViewId(Dravik_GetWaypointChunkTypeId(), KV_UID()));
    };
    // Works on the current set and puts it back with one alteration: the filter for navigation
    // aids now passes none. Make leaves the sorting and filtering as the case had them, so this
    // differs from the starting value.
    f.Changes["SortingAndFilteringOptions"] = [](Dravik_Chunk_ViewState &v, Dravik_Case &) {
        Dravik_SortingAndFilteringOptionsSet set = v.GetSortingAndFilteringOptionsSet();
        set.SetFilteringOptions(Dravik_GetNavAidChunkTypeId(),
                                Dravik_FilteringOptions(Dravik_GetNavAidChunkTypeId(),
                                                        Dravik_FilteringOptions::FilterMethod_PassNone));
        v.SetSortingAndFilteringOptionsSet(set);
    };
    f.Changes["ItemListConfiguration"] = [selectorEntry](Dravik_Chunk_ViewState &v, Dravik_Case &) {
        KV_RegistryFolder layout;
        KV_SetInt32(&layout, "Width", 80);
        v.SetListUserConfiguration(selectorEntry, layout.WriteToString());
    };
    CheckRecord(f);
}

TEST(ChunkFieldLists, FlightProfile) {
    CheckRecord(FlightProfileFixture());
}

// Serves both kinds of pad, which take the location and manual elevation through the same calls.
// No Changes entry is needed because a pad's fields hold plain values and no link to another
// chunk.
template <class Chunk> RecordFixture<Chunk> PadFixture(Chunk *(*add)(Dravik_Case &)) {
    RecordFixture<Chunk> f;
    f.Make = [add](Dravik_Case &aCase) {
        Chunk *pad = add(aCase);
        pad->SetLocation(KV_Point<double>(-90.5, 40.25));
        pad->SetElevationMethod(Dravik_PadChunk::ElevationMethod_Manual);
        pad->SetElevation_Manual(12.5);
        return pad;
    };
    return f;
}

TEST(ChunkFieldLists, Pads) {
    CheckRecord(PadFixture<Dravik_Chunk_VTOLPad>(Dravik_AddVTOLPad));
    CheckRecord(PadFixture<Dravik_Chunk_StaticPad>(Dravik_AddStaticPad));
}

TEST(ChunkFieldLists, LocatedPoints) {
    CheckRecord(PointFixture<Dravik_Chunk_NavAid>(Dravik_AddNavAid));
    CheckRecord(PointFixture<Dravik_Chunk_Waypoint>(Dravik_AddWaypoint));
    CheckRecord(PointFixture<Dravik_Chunk_Target>(Dravik_AddTarget,
                                                  [](Dravik_Chunk_Target &t) { t.SetHeight(12.5); }));
    CheckRecord(PointFixture<Dravik_Chunk_PointOfInterest>(Dravik_AddPointOfInterest,
                                                           [](Dravik_Chunk_PointOfInterest &p) {
                                                               // The two noise reductions get different values, 12
                                                               // and 27, so a mix-up of open and closed windows in
                                                               // saving or loading would show in the checksums.
                                                               p.SetHeight(4.5);
                                                               p.SetNoiseReduction_WindowsOpen(12);
                                                               p.SetNoiseReduction_WindowsClosed(27);
                                                           }));
}

// Records converted alongside the flight profile's helpers.

TEST(ChunkFieldLists, Metrics) {
    RecordFixture<Dravik_Chunk_Metrics> f;
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_Metrics *m = Dravik_GetMetrics(aCase);
        m->SetCoordinateSystemMethod(
            Dravik_Chunk_Metrics::CoordinateSystemMethod_WithRespectToReferencePoint);
        // The default units are changed on a separate category object built from the chunk's, and
        // SetUnits_Area then hands the altered category back.
        KVPU_PhysicalUnitsCategory area(m->GetUnits_Area(),
                                        KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
        area.SetDefaultUnits(KV_String("acres"));
        m->SetUnits_Area(area);
        return m;
    };
// Written to be expanded once for each units field. For a field Area it calls
// GetDefaultValue_Units_Area() and uses the key "Units_Area". The number of units is asked at run
// time, so a category that gains a second unit is put through the change check without an edit
// here.
#define DRAVIK_TEST_ONE_UNIT(field)                                                                          \
    if (GetDefaultValue_Units_##field().GetNumStandardUnits() < 2)                                           \
        f.OneValueOnly["Units_" #field] =                                                                    \
            "the category has one unit and loading applies a name to the program's";
    DRAVIK_METRICS_UNITS(DRAVIK_TEST_ONE_UNIT)
#undef DRAVIK_TEST_ONE_UNIT
    CheckRecord(f);
}

// Two profiles for the metric's links and two scenarios, the first skipped.
TEST(ChunkFieldLists, Run) {
    // Both links start at P1, and S1 is the only scenario skipped. P2 and S2 are there for the
    // changes, which find them by name.
    RecordFixture<Dravik_Chunk_Run> f;
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_FlightProfile *p1 = AddProfile(aCase, example::Unknown, {});
        Dravik_Chunk_FlightProfile *p2 = AddProfile(aCase, example::Unknown, {});
        p1->SetInstanceName("P1");
        p2->SetInstanceName("P2");
        Dravik_Chunk_Scenario *s1 = Dravik_AddScenario(aCase);
        s1->SetInstanceName("S1");
        Dravik_AddScenario(aCase)->SetInstanceName("S2");
        Dravik_Chunk_Run *r = Dravik_GetRun(aCase);
        r->SetNoiseMetric_AdditionalFlightProfileParameter(p1->GetInstanceId());
        r->SetNoiseMetric_AdditionalFlightOrStaticProfileParameter(p1->GetInstanceId());
        KV_Set<KV_UID> skipped;
        skipped.Add(s1->GetInstanceId());
        r->SetManualScenariosToSkip(skipped);
        return r;
    };
    // The two links differ only in their setter, so one lambda serves both and picks the setter by
    // key. Capturing the pointer by value is sound because it points to a string literal, which
    // outlives the loop. The key is made a std::string so that the text is compared and not the
    // addresses.
    for (const char *key : {"NoiseMetric_AdditionalFlightProfileParameter",
                            "NoiseMetric_AdditionalFlightOrStaticProfileParameter"})
        f.Changes[key] = [key](Dravik_Chunk_Run &r, Dravik_Case &aCase) {
            const KV_UID p2 =
                aCase.GetChunkByInstanceName(Dravik_GetFlightProfileChunkTypeId(), "P2")->GetInstanceId();
            if (std::string(key) == "NoiseMetric_AdditionalFlightProfileParameter")
                r.SetNoiseMetric_AdditionalFlightProfileParameter(p2);
            else
                r.SetNoiseMetric_AdditionalFlightOrStaticProfileParameter(p2);
        };
    // Adds to the current set, which goes from {S1} to {S1, S2}. A comparison that looked only for
    // the scenarios skipped before would miss this.
    f.Changes["ManualScenariosToSkip"] = [](Dravik_Chunk_Run &r, Dravik_Case &aCase) {
        KV_Set<KV_UID> skipped = r.GetManualScenariosToSkip();
        skipped.Add(aCase.GetChunkByInstanceName(Dravik_GetScenarioChunkTypeId(), "S2")->GetInstanceId());
        r.SetManualScenariosToSkip(skipped);
    };
    CheckRecord(f);
}

TEST(ChunkFieldLists, Runway) {
    RecordFixture<Dravik_Chunk_Runway> f;
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_Runway *r = Dravik_AddRunway(aCase);
        r->SetElevationMethod(Dravik_Chunk_Runway::ElevationMethod_Manual);
        // The two ends are given different elevations, 12.5 and 14, so that exchanging them on
        // saving or loading would alter the checksums.
        r->SetElevation_Manual_End1(12.5);
        r->SetElevation_Manual_End2(14);
        r->SetWidth(45);
        return r;
    };
    CheckRecord(f);
}

// The case's site as a new case holds it: every field is stored whatever its value.
TEST(ChunkFieldLists, Site) {
    RecordFixture<Dravik_Chunk_Site> f;
    f.Make = [](Dravik_Case &aCase) { return Dravik_GetSite(aCase); };
    // Only the choice of noise models shows in a list. Any other saved key of the site that
    // entered the list checksum would fail in CheckSavedKeys.
    f.ListKeys = {"NoiseModels"};
    CheckRecord(f);
}

// A profile of two run-up steps on the first of two pads.
TEST(ChunkFieldLists, StaticProfile) {
    RecordFixture<Dravik_Chunk_StaticProfile> f;
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_StaticPad *pad = Dravik_AddStaticPad(aCase);
        pad->SetInstanceName("S1");
        Dravik_AddStaticPad(aCase)->SetInstanceName("S2");
        Dravik_Chunk_StaticProfile *p = Dravik_AddStaticProfile(aCase);
        p->SetStaticPad(pad->GetInstanceId());
        p->SetHeading(135);
        // The steps differ in duration, and only the second has day operations set, so losing a
        // step, swapping the two or dropping a value inside one is visible.
        KV_Array<Dravik_StaticProfileSegment> steps(2);
        steps[0].SetDuration(30);
        steps[1].SetDuration(90);
        steps[1].SetNumOperations_Day(4);
        p->SetSegments(steps);
        return p;
    };
    f.ListKeys = {"StaticPad", "StaticPadName", "Aircraft", "Engine", "NoiseSuppressor"};
    // The pad named S2 is created in Make for this change alone.
    f.Changes["StaticPad"] = [](Dravik_Chunk_StaticProfile &p, Dravik_Case &aCase) {
        p.SetStaticPad(Dravik_GetStaticPad(KV_String("S2"), aCase)->GetInstanceId());
    };
    CheckRecord(f);
}

// A profile in an operations area, to be moved to a training route, with two bands and a power.
TEST(ChunkFieldLists, TrainingProfile) {
    RecordFixture<Dravik_Chunk_TrainingProfile> f;
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_MilitaryOperatingArea *area = Dravik_AddMilitaryOperatingArea(aCase);
        area->SetInstanceName("A1");
        Dravik_AddMilitaryTrainingRoute(aCase)->SetInstanceName("R1");
        Dravik_Chunk_TrainingProfile *p = Dravik_AddTrainingProfile(aCase);
        p->SetAreaOrRoute(area->GetInstanceId());
        p->SetNumOperations_Day(3);
        p->SetNumOperations_Night(0.5);
        p->SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
            85, 2, Dravik_NoisefilePowerSettingToken::InterpolationCode_Parallel));
        p->SetStandoffDistance(300);
        KV_Array<Dravik_TrainingProfileAltitudeBand> bands(2);
        // The bands run from 150 to 600 above ground and from 600 to 3000 above sea level, with
        // shares of 0.25 and 0.75 that add up to 1. Mixing the two altitude references means that
        // a reference lost in storing would show even where the number survives, as with the 600
        // that both bands use.
        bands[0].SetFloor(Dravik_Altitude(150, Dravik_AltitudeReference_AGL));
        bands[0].SetCeiling(Dravik_Altitude(600, Dravik_AltitudeReference_AGL));
        bands[0].SetRelativeUtilization(0.25);
        bands[1].SetFloor(Dravik_Altitude(600, Dravik_AltitudeReference_MSL));
        bands[1].SetCeiling(Dravik_Altitude(3000, Dravik_AltitudeReference_MSL));
        bands[1].SetRelativeUtilization(0.75);
        p->SetAltitudeBands(bands);
        return p;
    };
    f.ListKeys = {"AreaOrRoute", "AreaOrRouteName", "Aircraft", "Engine"};
    // The field holds a link to either kind of place, so the change crosses from the area A1 to
    // the route R1. This also covers storing a link whose target is of another chunk type.
    f.Changes["AreaOrRoute"] = [](Dravik_Chunk_TrainingProfile &p, Dravik_Case &aCase) {
        p.SetAreaOrRoute(Dravik_GetMilitaryTrainingRoute(KV_String("R1"), aCase)->GetInstanceId());
    };
    CheckRecord(f);
}

TEST(ChunkFieldLists, MilitaryOperatingArea) {
    RecordFixture<Dravik_Chunk_MilitaryOperatingArea> f;
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_MilitaryOperatingArea *a = Dravik_AddMilitaryOperatingArea(aCase);
        // Three distinct points make the boundary, without a closing copy of the first.
        KV_Array<KV_Point<double>> points(3);
        points[0] = KV_Point<double>(-90.1, 40.0);
        points[1] = KV_Point<double>(-90.0, 40.1);
        points[2] = KV_Point<double>(-89.9, 40.0);
        a->SetPoints(points);
        a->SetFloor(Dravik_Altitude(150, Dravik_AltitudeReference_AGL));
        return a;
    };
    CheckRecord(f);
}

TEST(ChunkFieldLists, MilitaryTrainingRoute) {
    RecordFixture<Dravik_Chunk_MilitaryTrainingRoute> f;
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_MilitaryTrainingRoute *r = Dravik_AddMilitaryTrainingRoute(aCase);
        KV_Array<Dravik_MilitaryTrainingRouteSegment> points(2);
        points[0].SetLocation(KV_Point<double>(-90.0, 40.0));
        points[1].SetLocation(KV_Point<double>(-90.0, 40.1));
        // Notes and a left width are set on the second point only, so the two points differ in
        // more than their location and their order matters to the comparison.
        points[1].SetNotes("turn");
        points[1].SetLeftWidth(1500);
        r->SetSegments(points);
        return r;
    };
    CheckRecord(f);
}

// An interfacility track from its runway to the first of two more runways, with a path and its
// table options shown.
TEST(ChunkFieldLists, FlightTrack) {
    RecordFixture<Dravik_Chunk_FlightTrack> f;
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_FlightTrack *t = AddTrack(aCase, Dravik_FlightTrackType_Interfacility, "T1",
                                               {Dravik_PathSegment(), Dravik_PathSegment()});
        Dravik_Chunk_Runway *to = Dravik_AddRunway(aCase);
        // R2 is the secondary destination from the start, while R3 is left unlinked. Either link
        // can therefore be moved to R3 and is sure to get a new value.
        to->SetInstanceName("R2");
        Dravik_AddRunway(aCase)->SetInstanceName("R3");
        t->SetSecondaryDestinationRunwayOrPad(to->GetInstanceId());
        t->SetInitialPadHeading(90);
        Dravik_ObjectSpecificTableDisplayOptions options;
        options.Show = 1;
        t->SetLocalTrackTableOptions(options);
        return t;
    };
    // The secondary destination is not among these keys, so moving it must leave the list checksum
    // as it was.
    f.ListKeys = {"FlightTrackType", "RunwayOrPad", "RunwayOrPadName"};
    f.Changes["RunwayOrPad"] = [](Dravik_Chunk_FlightTrack &t, Dravik_Case &aCase) {
        t.SetRunwayOrPad(Dravik_GetRunway(KV_String("R3"), aCase)->GetInstanceId());
    };
    f.Changes["SecondaryDestinationRunwayOrPad"] = [](Dravik_Chunk_FlightTrack &t, Dravik_Case &aCase) {
        t.SetSecondaryDestinationRunwayOrPad(Dravik_GetRunway(KV_String("R3"), aCase)->GetInstanceId());
    };
    CheckRecord(f);
}

} // namespace

TEST(ChunkFieldLists, AircraftSubstitution) {
    RecordFixture<Dravik_Chunk_AircraftSubstitution> f;
    // Every field here has to be changed by ChangeToOther, since the fixture names no changes of
    // its own.
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_AircraftSubstitution *s = Dravik_AddAircraftSubstitution(aCase);
        s->SetNewAircraftName("NEW-1");
        s->SetSubstitutionAircraft("HX-1");
        return s;
    };
    f.ListKeys = {"NewAircraftName", "SubstitutionAircraft"};
    CheckRecord(f);
}

// A run at the first of two targets with every number away from its default.
TEST(ChunkFieldLists, AttackRun) {
    RecordFixture<Dravik_Chunk_AttackRun> f;
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_Target *target = Dravik_AddTarget(aCase);
        target->SetInstanceName("T1");
        Dravik_AddTarget(aCase)->SetInstanceName("T2");
        Dravik_Chunk_AttackRun *r = Dravik_AddAttackRun(aCase);
        r->SetTarget(target->GetInstanceId());
        r->SetAircraft("F-1");
        r->SetMunition("GUN");
        r->SetNumberOfRoundsFiredPerYear(2500);
        // Evening and night get different percentages, 10 and 5, so storing one under the other's
        // key would be noticed.
        r->SetPercentOfOperations_Evening(10);
        r->SetPercentOfOperations_Night(5);
        r->SetNominalHeading(270);
        r->SetSigma(0.25);
        return r;
    };
    f.ListKeys = {"Target", "TargetName", "Aircraft", "Munition"};
    // Moves the run from T1 to T2, the second target that Make adds for this purpose.
    f.Changes["Target"] = [](Dravik_Chunk_AttackRun &r, Dravik_Case &aCase) {
        r.SetTarget(Dravik_GetTarget(KV_String("T2"), aCase)->GetInstanceId());
    };
    CheckRecord(f);
}

TEST(ChunkFieldLists, AvoidanceArea) {
    RecordFixture<Dravik_Chunk_AvoidanceArea> f;
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_AvoidanceArea *a = Dravik_AddAvoidanceArea(aCase);
        a->SetLocation(KV_Point<double>(-117.42, 34.9155));
        a->SetRadius(1200);
        a->SetCeiling(Dravik_Altitude(450, Dravik_AltitudeReference_MSL));
        return a;
    };
    CheckRecord(f);
}

// The case's contour export options with levels of their own and one metadata element set.
TEST(ChunkFieldLists, Contours) {
    RecordFixture<Dravik_Chunk_Contours> f;
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_Contours *c = Dravik_GetContours(aCase);
        KV_Array<double> levels;
        // Both levels start at 60 and the second is then overwritten, which gives 60 and 72.5.
        levels.SetLength(2, 60.0);
        levels[1] = 72.5;
        c->SetContourLevels(levels);
        Dravik_ContourMetadataSet metadata;
        metadata.SetElementValue(static_cast<Dravik_MetadataElementIdType>(3), "Range office");
        c->SetContourMetadataSet(metadata);
        return c;
    };
    CheckRecord(f);
}

// A terrain source table with one kept source, and a manual grid area shown as the grid.
TEST(ChunkFieldLists, Elevation) {
    RecordFixture<Dravik_Chunk_Elevation> f;
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_Elevation *e = Dravik_GetElevation(aCase);
        e->SetGridSpacing_Manual(30);
        e->SetGridAreaMethod(Dravik_Chunk_Elevation::GridAreaMethod_Manual);
        e->SetGridArea_Manual_CenterLocation({1000, -500});
        e->SetMapDisplayMode(Dravik_Chunk_Elevation::MapDisplayMode_Grid);
        return e;
    };
    // Make leaves the source list as the case has it, so the change puts in a list of one source.
    // A source is described by a registry folder, and that nested folder has to come back whole
    // from both the binary and the XML form.
    f.Changes["ElevationDataSourceList"] = [](Dravik_Chunk_Elevation &e, Dravik_Case &) {
        KV_RegistryFolder source;
        KV_SetInt32(&source, "TypeId", 3);
        KV_SetString(&source, "FileName", "tile.flt");
        Dravik_ElevationDataSourceList sources;
        sources.AddSource(source);
        e.SetElevationDataSourceList(sources);
    };
    CheckRecord(f);
}

// A grid off the origin with one subgrid.
TEST(ChunkFieldLists, Grid) {
    RecordFixture<Dravik_Chunk_Grid> f;
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_Grid *g = Dravik_GetGrid(aCase);
        // Each pair of numbers in this grid has two different values, such as 100 by 150 for the
        // spacing and 21 by 31 for the points, so an exchange of x and y would not go unnoticed.
        g->SetCenterLocation({250, -125.5});
        g->SetSpacing({100, 150});
        g->SetNumPoints({21, 31});
        Dravik_Subgrid subgrid;
        subgrid.SetOriginInParent({4, 5});
        KV_Array<Dravik_Subgrid> subgrids(1);
        subgrids[0] = subgrid;
        g->SetSubgrids(subgrids);
        return g;
    };
    CheckRecord(f);
}

// A group of two items applying to one chunk type.
TEST(ChunkFieldLists, Group) {
    RecordFixture<Dravik_Chunk_Group> f;
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_Group *g = Dravik_AddGroup(KV_UID(), aCase);
        g->SetInstanceName("Squadron");
        g->SetPluralName("Squadrons");
        // The items are filled unevenly: the first has an id and no notes, the second has notes
        // and no id. Between them they cover both a set and an unset value of each.
        KV_Array<Dravik_GroupItem> items(2);
        items[0].SetName("First");
        items[0].SetId(KV_UID(KV_String("0012-0000-0000-0000-0000-0000-0000-00b1")));
        items[1].SetName("Second");
        items[1].SetNotes("Reserve");
        g->SetItems(items);
        KV_Set<KV_UID> types;
        types.Add(Dravik_GetNavAidChunkTypeId());
        g->SetApplicableChunkTypes(types);
        return g;
    };
    CheckRecord(f);
}

// A named user-defined event; everything about an event is what its list shows.
TEST(ChunkFieldLists, HistoryEvent) {
    RecordFixture<Dravik_Chunk_HistoryEvent> f;
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_HistoryEvent *e = Dravik_AddHistoryEvent(aCase);
        e->SetUserEventTypeName("Survey");
        e->SetEventTime(KV_PointInTime(KV_Date(5, 3, 2024), KV_Time(14, 7, 9, 0)));
        e->SetEventContact("Range office");
        return e;
    };
    f.ListKeys = {"EventType", "UserEventTypeName", "EventTime", "EventContact"};
    // A built-in type stores no user name, so the change to one leaves no name behind.
    f.Changes["EventType"] = [](Dravik_Chunk_HistoryEvent &e, Dravik_Case &) {
        e.SetEventType(Dravik_HistoryEvent_CreateCase);
        // The name is cleared together with the type. Left in place it would be in the chunk but
        // not in the stored case, and the checksums of the chunk read back would no longer match.
        e.SetUserEventTypeName(KV_String());
    };
    f.ChangesWith["EventType"] = {{"UserEventTypeName", "a built-in type stores no user name"}};
    // Through the setter, which makes the name from the time as loading does.
    f.Changes["EventTime"] = [](Dravik_Chunk_HistoryEvent &e, Dravik_Case &) {
        e.SetEventTime(KV_PointInTime(KV_Date(6, 3, 2024), KV_Time(9, 30, 0, 0)));
    };
    CheckRecord(f);
}

// A ground cover of its own as the default, over a manual grid area.
TEST(ChunkFieldLists, Impedance) {
    RecordFixture<Dravik_Chunk_Impedance> f;
    f.Make = [](Dravik_Case &aCase) {
        Dravik_Chunk_Impedance *i = Dravik_GetImpedance(aCase);
        i->SetDefaultImpedance(Dravik_ImpedanceValue(500, "Lawn"));
        i->SetGridSpacing_Manual(60);
        i->SetGridAreaMethod(Dravik_Chunk_Impedance::GridAreaMethod_Manual);
        // The extent is 2000 by 4000, unequal on purpose so that the two directions cannot be
        // confused without a change in the checksums.
        i->SetGridArea_Manual_Extent({2000, 4000});
        return i;
    };
    // As with the terrain sources, the field is a list of registry folders, so a new list holding
    // one source is built by hand and set in place of the one Make left alone.
    f.Changes["ImpedanceDataSourceList"] = [](Dravik_Chunk_Impedance &i, Dravik_Case &) {
        KV_RegistryFolder source;
        KV_SetInt32(&source, "TypeId", 3);
        KV_SetString(&source, "FileName", "cover.img");
        Dravik_ImpedanceDataSourceList sources;
        sources.AddSource(source);
        i.SetImpedanceDataSourceList(sources);
    };
    CheckRecord(f);

} // namespace
