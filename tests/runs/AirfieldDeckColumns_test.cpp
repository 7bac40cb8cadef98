// The operations file the editor writes, read by Tessam's own reader: every field Tessam reads
// must come back as the value standing in the columns of the deck's table, for values that
// fill their fields, reach their limits, carry a sign or a hemisphere, and for positions under one
// degree, whose text takes the most digits. A reader that started a field a column late or ended
// it a column early loses a digit of such a value; one that reached into its neighbour reads that
// neighbour's digits.

#include "DravikRunTestSupport.h"
#include "SondrelTempFolder.h"

#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_CreateOPSFile.h"
#include "Dravik_Message.h"
#include "Dravik_RunUtils.h"
#include "Dravik_ZephalRecords.h"
#include "OPS_DeckColumns.h"

#include "TESSAM_Data.h"
#include "TESSAM_Operations.h"
#include "TESSAM_Output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
namespace Col = OPS_DeckColumns;
using namespace run_test;

// The written columns of the field on the line, blanks kept.
std::string At(const std::string &line, const OPS_DeckField &field) {
    // Deck lines may end before the field does, so the line is padded with blanks up to the
    // field's last column; without that, substr could come back short or throw. The max keeps a
    // longer line from being cut. Columns count from 1: a field with First 71 and Width 10 is
    // taken as substr(70, 10).
    std::string padded = line;
    padded.resize(std::max<size_t>(padded.size(), size_t(field.Last())), ' ');
    return padded.substr(size_t(field.First - 1), size_t(field.Width));
}
// The number standing in the field; 0 for a blank field.
double Number(const std::string &line, const OPS_DeckField &field) {
    // strtod stops at the first character that cannot belong to a number, so "9999999." gives
    // 9999999.
    const std::string text = Trimmed(At(line, field));
    return text.empty() ? 0.0 : std::strtod(text.c_str(), nullptr);
}
// A position's longitude or latitude as the field gives it, signed by its hemisphere letter.
double Angle(const std::string &line, const OPS_DeckField &position, bool latitude) {
    // A position takes 40 columns: 19 for the longitude and one for its letter, then the same for
    // the latitude, hence the step of 20. For a position that starts at column 31, the longitude
    // is in 31-49 with its letter in 50, and the latitude in 51-69 with its letter in 70.
    const int32_t half = position.First + (latitude ? 20 : 0);
    const OPS_DeckField angle{half, 19, "angle"}, letter{half + 19, 1, "letter"};
    const double value = Number(line, angle);
    const std::string hemisphere = At(line, letter);
    // Only W and S turn the sign; with E, N or a blank the number stays as written.
    return hemisphere == "W" || hemisphere == "S" ? -value : value;
}
// Tessam keeps an angle with its letter apart.
double Signed(double value, char hemisphere) {
    // The same sign rule as in Angle, so that Tessam's value and the deck's can be compared
    // directly, and a wrong letter shows up as a wrong sign.
    return hemisphere == 'W' || hemisphere == 'S' ? -value : value;
}

// The index of the line that follows the keyword line of the section.
size_t After(const std::vector<std::string> &lines, const std::string &keyword) {
    // The keyword must be the whole line or be followed by a blank, so a longer keyword that
    // merely starts with the same letters does not match. The first match wins.
    for (size_t i = 0; i < lines.size(); ++i)
        if (IsOPSKeywordLine(lines[i]) && (lines[i] == keyword || lines[i].starts_with(keyword + " ")))
            return i + 1;
    // The failure is recorded without leaving the function, because Google Test's fatal assertions
    // can only be used where the function returns void.
    ADD_FAILURE() << "no " << keyword << " section";
    return lines.size();
}

// The airfield case with values that test the edges of their fields.
Dravik_Case &MakeEdgeCase() {
    Dravik_Case &aCase = MakeAirfieldCase();
    Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    // The long names are runs of one letter closed by a Z. If the last column were lost, the text
    // would end in the repeated letter instead, which the checks on back() catch.
    site->SetCaseName(std::string(59, 'C').append("Z").c_str());
    // The line break makes two note lines, the count the test expects back in the header.
    site->SetCaseNotes("first note\nsecond note");
    site->SetSiteName(std::string(59, 'S').append("Z").c_str());
    site->SetReferencePointName(std::string(59, 'R').append("Z").c_str());
    // x is the longitude and y the latitude. The negative longitude has to come back with a
    // western letter.
    site->SetReferencePointLocation(KV_Point<double>(-0.00627865058192842, 0.03189698888277923));
    // The case holds metres and the deck feet: 3048 / 0.3048 = 10000, the elevation the test
    // expects Tessam to read.
    site->SetReferencePointElevation(3048);
    site->SetMagneticDeclination(-12.75);
    site->SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriods_3);

    int n = 0;
    // The first point takes one end of each range and the others the opposite end. Heights of
    // -30480 m and 30480 m become -100000 ft and 100000 ft, so the lower one needs a column for
    // its sign as well. The noise reductions are 99 and 0 on the first point and 0 and 99 on the
    // second, so each of the two fields is tried both with two digits and with none.
    for (auto it = Dravik_GetPointsOfInterest(aCase); it.IsValid(); it.Increment(), ++n) {
        Dravik_Chunk_PointOfInterest *point = it.Value();
        point->SetInstanceName(n == 0 ? "ABCDEFGHIJ" : "P2");
        point->SetLongName(std::string(35, 'L').append("Z").c_str());
        point->SetLocation(n == 0 ? KV_Point<double>(0.000123456789012, -0.000987654321098)
                                  : KV_Point<double>(-0.0318, 0.0063));
        point->SetHeight(n == 0 ? -30480 : 30480);
        point->SetNoiseReduction_WindowsOpen(n == 0 ? 99 : 0);
        point->SetNoiseReduction_WindowsClosed(n == 0 ? 0 : 99);
    }
    // The navigation aid and the VTOL pad are added here because the test looks for exactly one
    // place in each of their sections.
    Dravik_Chunk_NavAid *navaid = Dravik_AddNavAid(aCase);
    navaid->SetInstanceName("VORTAC0001");
    navaid->SetLongName(std::string(41, 'N').append("Z").c_str());
    navaid->SetLocation(KV_Point<double>(0.0318, -0.0063));
    // The runway is reached through track D09, so the one being changed is a runway the case's
    // flights use. Its new name fills ten columns, and the test finds it again by that name.
    Dravik_Chunk_Runway *runway =
        Dravik_GetRunway(Dravik_GetFlightTrack(KV_String("D09"), aCase)->GetRunwayOrPad(), aCase);
    runway->SetInstanceName("RW09LRW27R");
    runway->SetLocation_End1(KV_Point<double>(-0.00627865058192842, 0.03189698888277923));
    runway->SetLocation_End2(KV_Point<double>(0.0318, 0.0063));
    runway->SetWidth(Dravik_GetMaxRunwayWidth());
    Dravik_Chunk_VTOLPad *vtol = Dravik_AddVTOLPad(aCase);
    vtol->SetInstanceName("helipad001");
    vtol->SetLocation(KV_Point<double>(-0.001, -0.002));
    for (auto it = Dravik_GetStaticPads(aCase); it.IsValid(); it.Increment())
        it.Value()->SetLocation(KV_Point<double>(0.002, 0.001));

    for (auto it = Dravik_GetFlightProfiles(aCase); it.IsValid(); it.Increment()) {
        Dravik_Chunk_FlightProfile *profile = it.Value();
        // The three counts try the eight columns in different ways: the largest count leaves room
        // for its decimal point only, the evening's small fraction has more decimals than fit, and
        // the night's 12345.678 is one character too long.
        profile->SetNumOperations_Day(Dravik_GetMaxNumOperations());
        profile->SetNumOperations_Evening(0.000123456789);
        profile->SetNumOperations_Night(12345.678);
        profile->SetLongName("a profile\nwith notes");
        // Only a profile that begins with a static run-up is given a run-up duration; the test
        // later looks for at least one of these.
        if (Dravik_FirstSegmentIsStaticRunup(profile))
            profile->SetRunupDuration(Dravik_GetMaxFlightProfileRunupDuration());
    }
    for (auto it = Dravik_GetStaticProfiles(aCase); it.IsValid(); it.Increment()) {
        Dravik_Chunk_StaticProfile *profile = it.Value();
        // -359.25 takes seven characters, one more than the heading's field has, so the deck can
        // hold only -359.2.
        profile->SetHeading(-359.25);
        // The segments are changed in a local array, which SetSegments then hands back to the
        // profile.
        KV_Array<Dravik_StaticProfileSegment> segments = profile->GetSegments();
        segments[0].SetNumOperations_Day(9999.999);
        segments[0].SetNumOperations_Evening(0.0001234);
        segments[0].SetNumOperations_Night(1234567);
        profile->SetSegments(segments);
    }
    return aCase;
}

// Gives each test a temporary folder and the means to compare two views of one deck: Deck holds
// the written lines, Model what Tessam made of them. WriteAndRead fills both and must run before
// either is used. Deck counts its lines from 0, while Tessam's tables of points, runways, tracks,
// aircraft and profiles are used from entry 1.
class AirfieldDeckColumns : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "deckcolumns-XXXXXX").string();
        Folder = sondrel_test::MadeTempFolder(pattern);
    }
    // Google Test calls this after a fatal failure in the test body too, so the folder does not
    // stay behind.
    void TearDown() override { fs::remove_all(Folder); }

    // Writes the case's deck and reads it with Tessam; the deck's lines stay in Lines.
    void WriteAndRead(Dravik_Case &aCase) {
        const fs::path ops = Folder / "case.ops";
        const Dravik_ZephalRecordSet requests(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
        Dravik_MessageSetGenerator messages;
        Dravik_CreateOPSFile(Name(ops), Dravik_OPSFileTarget_Tessam, aCase, requests, messages);
        // Only errors end the attempt; warnings are let through.
        ASSERT_FALSE(messages.ContainsErrors());
        ASSERT_TRUE(fs::exists(ops));
        Deck = run_test::Lines(ReadFileBytes(ops));
        // Tessam's messages are collected in Console, so that a refusal can be reported with its
        // reason.
        Model.out = &Output;
        // Tessam's names are held as blank-padded text of fixed length. Appending 243 blanks and
        // then cutting to 243 gives exactly that length whatever the folder's name is; "case.ops"
        // with four blanks makes 12 characters.
        Model.run.ioPath = (sondrel_test::ProgramPath(Folder) + "/").append(243, ' ').substr(0, 243);
        Model.run.opsfil = std::string("case.ops").append(4, ' ');
        try {
            // Tessam gives up by throwing TESSAM_Stop, which is turned into a test failure here.
            tessam::TESSAM_ReadOperations(Model);
        } catch (const tessam::TESSAM_Stop &) {
            FAIL() << "Tessam refused the deck: " << Console.str();
        }
    }

    fs::path Folder;
    std::vector<std::string> Deck;
    // Members are built in the order they are declared, so Console has to come before Output,
    // which takes its address.
    std::ostringstream Console;
    tessam::TESSAM_Output Output{&Console};
    tessam::TESSAM_Program Model;
};

TEST_F(AirfieldDeckColumns, TessamReadsEveryFieldOfTheEditorsDeckFromItsColumns) {
    WriteAndRead(MakeEdgeCase());
    // A fatal assertion inside WriteAndRead leaves only that function. Without this check the test
    // would go on to compare a deck or a model that was never filled.
    if (HasFatalFailure())
        return;
    const tessam::TESSAM_Case &c = Model.cs;
    const std::vector<std::string> &d = Deck;

    // CASE: the file line, the name and the two note lines.
    ASSERT_GE(d.size(), 5u);
    // The header's lines stand at fixed places: the file line at index 1, the name at 2 and the
    // notes from 3. Later sections are looked up with After, since the lines before them vary in
    // number.
    EXPECT_EQ(c.header.file, At(d[1], Col::Case::FileName));
    EXPECT_FLOAT_EQ(c.header.version, 7.0f);
    EXPECT_EQ(c.header.date, At(d[1], Col::Case::Date));
    EXPECT_EQ(c.header.time, At(d[1], Col::Case::Time));
    EXPECT_EQ(c.header.nDescr, 2);
    EXPECT_EQ(c.header.title, At(d[2], Col::Case::Name));
    // Comparing with At shows only that Tessam and the column table agree. The closing Z shows as
    // well that the field reaches the last character of the name.
    EXPECT_EQ(Trimmed(c.header.title).back(), 'Z');
    ASSERT_EQ(c.header.descr.size(), 2u);
    EXPECT_EQ(Trimmed(c.header.descr[1]), "second note");

    // AIRFIELD.
    const size_t a = After(d, "AIRFIELD");
    EXPECT_EQ(c.airfield.name, At(d[a], Col::Airfield::SiteName));
    EXPECT_EQ(Trimmed(c.airfield.name).back(), 'Z');
    EXPECT_FLOAT_EQ(c.airfield.elevation, 10000);
    EXPECT_FLOAT_EQ(c.airfield.elevation, float(Number(d[a + 1], Col::Airfield::Elevation)));
    EXPECT_DOUBLE_EQ(Signed(c.airfield.lon, c.airfield.lonHem),
                     Angle(d[a + 1], Col::Airfield::Position, false));
    EXPECT_DOUBLE_EQ(Signed(c.airfield.lat, c.airfield.latHem),
                     Angle(d[a + 1], Col::Airfield::Position, true));
    // This compares with the value set in the case, not the one in the deck, so a mistake in
    // writing would show too. The tolerance leaves room for the rounding to the field's digits.
    EXPECT_NEAR(Signed(c.airfield.lon, c.airfield.lonHem), -0.00627865058192842, 1e-12);
    EXPECT_EQ(c.airfield.refName, At(d[a + 2], Col::Airfield::ReferencePointName));
    EXPECT_FLOAT_EQ(c.airfield.declination, -12.75f);
    EXPECT_EQ(c.airfield.periods, 3);
    EXPECT_EQ(c.airfield.nDescr, int(Number(d[a + 3], Col::Airfield::NumDescriptionLines)));

    // POINT: full names, heights at both limits, noise reductions of two digits and none.
    const size_t p = After(d, "POINT");
    // Fatal, because the loop below reads two entries and two lines.
    ASSERT_EQ(c.nPoints, 2);
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        const std::string &line = d[p + size_t(i) - 1];
        const tessam::TESSAM_Point &pt = c.points[size_t(i)];
        EXPECT_EQ(pt.id, At(line, Col::Place::Name));
        EXPECT_FLOAT_EQ(pt.x, float(Number(line, Col::Place::X)));
        EXPECT_FLOAT_EQ(pt.y, float(Number(line, Col::Place::Y)));
        EXPECT_FLOAT_EQ(pt.z, float(Number(line, Col::Place::Height)));
        // One point lies at the lower limit and the other at the upper, so only the size is the
        // same for both.
        EXPECT_FLOAT_EQ(std::fabs(pt.z), 100000);
        EXPECT_DOUBLE_EQ(Signed(pt.lon, pt.lonHem), Angle(line, Col::Place::Position, false));
        EXPECT_DOUBLE_EQ(Signed(pt.lat, pt.latHem), Angle(line, Col::Place::Position, true));
        EXPECT_EQ(pt.descr, At(line, Col::Place::PointLongName));
        EXPECT_EQ(pt.descr.back(), 'Z');
        EXPECT_EQ(pt.nrOpen, int(Number(line, Col::Place::NoiseReductionOpen)));
        EXPECT_EQ(pt.nrClosed, int(Number(line, Col::Place::NoiseReductionClosed)));
        // 99 + 0 on one point and 0 + 99 on the other: the sum holds for both, and a lost digit
        // would leave 9.
        EXPECT_EQ(pt.nrOpen + pt.nrClosed, 99);
    }
    EXPECT_NEAR(Signed(c.points[1].lon, c.points[1].lonHem), 0.000123456789012, 1e-12);
    EXPECT_NEAR(Signed(c.points[1].lat, c.points[1].latHem), -0.000987654321098, 1e-12);

    // NAVAID, VTOLPAD, STATICPAD: one place each.
    struct PlaceSection {
        // The three sections share the layout of a place, so one loop serves them all. The entries
        // refer to Model's own data, which must already have been read when the table is built.
        const char *Keyword;
        const tessam::TESSAM_Site &Site;
        int Count;
        const OPS_DeckField &Elevation;
    };
    const PlaceSection places[] = {
        {"NAVAID", c.navaids[1], c.nNavaids, Col::Place::Elevation},
        {"VTOLPAD", c.vtolPads[1], c.nVtolPads, Col::Place::Elevation},
        {"STATICPAD", c.staticPads[1], c.nStaticPads, Col::Place::Elevation},
    };
    for (const PlaceSection &place : places) {
        SCOPED_TRACE(place.Keyword);
        const std::string &line = d[After(d, place.Keyword)];
        // Just the first entry and the first line of the section are compared, so there must be no
        // second place.
        EXPECT_EQ(place.Count, 1);
        EXPECT_EQ(place.Site.id, At(line, Col::Place::Name));
        EXPECT_FLOAT_EQ(place.Site.x, float(Number(line, Col::Place::X)));
        EXPECT_FLOAT_EQ(place.Site.y, float(Number(line, Col::Place::Y)));
        EXPECT_FLOAT_EQ(place.Site.z, float(Number(line, place.Elevation)));
        EXPECT_DOUBLE_EQ(Signed(place.Site.lon, place.Site.lonHem), Angle(line, Col::Place::Position, false));
        EXPECT_DOUBLE_EQ(Signed(place.Site.lat, place.Site.latHem), Angle(line, Col::Place::Position, true));
    }
    EXPECT_EQ(c.navaids[1].descr, At(d[After(d, "NAVAID")], Col::Place::NavAidLongName));
    EXPECT_EQ(c.navaids[1].descr.back(), 'Z');

    // RUNWAY: both lines of each, one of the widest width.
    const size_t r = After(d, "RUNWAY");
    ASSERT_GE(c.nRunways, 1);
    bool sawWidest = false;
    for (int i = 1; i <= c.nRunways; ++i) {
        const tessam::TESSAM_Runway &rw = c.runways[size_t(i)];
        SCOPED_TRACE(rw.id);
        // Each runway takes two lines, the ends first and the positions after: runway 1 is at r
        // and r + 1, runway 2 at r + 2 and r + 3.
        const std::string &ends = d[r + 2 * size_t(i - 1)], &positions = d[r + 2 * size_t(i - 1) + 1];
        EXPECT_EQ(rw.id, At(ends, Col::Runway::Name));
        EXPECT_FLOAT_EQ(rw.x1, float(Number(ends, Col::Runway::X1)));
        EXPECT_FLOAT_EQ(rw.y1, float(Number(ends, Col::Runway::Y1)));
        EXPECT_FLOAT_EQ(rw.z1, float(Number(ends, Col::Runway::Elevation1)));
        EXPECT_FLOAT_EQ(rw.x2, float(Number(ends, Col::Runway::X2)));
        EXPECT_FLOAT_EQ(rw.y2, float(Number(ends, Col::Runway::Y2)));
        EXPECT_FLOAT_EQ(rw.z2, float(Number(ends, Col::Runway::Elevation2)));
        EXPECT_DOUBLE_EQ(Signed(rw.lon1, rw.lon1Hem), Angle(positions, Col::Runway::Position1, false));
        EXPECT_DOUBLE_EQ(Signed(rw.lat1, rw.lat1Hem), Angle(positions, Col::Runway::Position1, true));
        EXPECT_DOUBLE_EQ(Signed(rw.lon2, rw.lon2Hem), Angle(positions, Col::Runway::Position2, false));
        EXPECT_DOUBLE_EQ(Signed(rw.lat2, rw.lat2Hem), Angle(positions, Col::Runway::Position2, true));
        EXPECT_FLOAT_EQ(rw.width, float(Number(positions, Col::Runway::Width)));
        if (rw.id == "RW09LRW27R") {
            // If the name were misread, the checks in this branch would be skipped in silence; the
            // flag makes that a failure after the loop.
            sawWidest = true;
            EXPECT_FLOAT_EQ(rw.width, 999);
            EXPECT_NEAR(Signed(rw.lon1, rw.lon1Hem), -0.00627865058192842, 1e-12);
        }
    }
    EXPECT_TRUE(sawWidest);

    // TRACK: each track's line and its segments.
    size_t t = After(d, "TRACK");
    ASSERT_EQ(c.nTracks, 2);
    for (int i = 1; i <= c.nTracks; ++i) {
        const tessam::TESSAM_Track &track = c.tracks[size_t(i)];
        SCOPED_TRACE(track.id);
        const std::string &line = d[t];
        EXPECT_EQ(track.id, At(line, Col::Track::Name));
        // The deck holds the type as text and Tessam as a code. Both sides go through Tessam's own
        // conversion, so what is tested is the columns, not the meaning of the codes.
        EXPECT_EQ(track.type, tessam::TESSAM_TrackTypeCode(At(line, Col::Track::Type)));
        EXPECT_EQ(track.rwyId, At(line, Col::Track::Runway));
        EXPECT_EQ(track.secId, At(line, Col::Track::SecondRunway));
        EXPECT_FLOAT_EQ(track.padHeading, float(Number(line, Col::Track::PadHeading)));
        EXPECT_EQ(track.nComments, int(Number(line, Col::Track::NumDescriptionLines)));
        // Fatal, because this count moves t on to the next track. A track takes one line, its
        // comment lines and its segments, so a wrong count would set every later comparison
        // against the wrong line.
        ASSERT_EQ(track.nSegments, int(Number(line, Col::Track::NumSegments)));
        t += 1 + size_t(track.nComments);
        for (int s = 0; s < track.nSegments; ++s, ++t) {
            EXPECT_FLOAT_EQ(track.value[size_t(s)], float(Number(d[t], Col::Track::SegmentDistance)));
            const double angle = Number(d[t], Col::Track::SegmentAngle);
            // Tessam keeps a left turn as a negative angle, while the deck has a positive number
            // and the letter L.
            EXPECT_FLOAT_EQ(track.angle[size_t(s)],
                            float(At(d[t], Col::Track::SegmentTurn) == "L" ? -angle : angle));
        }
    }
    // Ids are compared at their full ten columns, so "D09" needs seven blanks after it. Entries
    // start at 1, which is why the index must be above 0.
    const int departure = tessam::TESSAM_FindById(c.tracks, c.nTracks, std::string("D09").append(7, ' '));
    ASSERT_GT(departure, 0);
    // A fixed value for the second segment: the turn is to the right, so the angle has to stay
    // positive.
    EXPECT_FLOAT_EQ(c.tracks[size_t(departure)].angle[1], 90);

    // FLIGHTAC and STATICAC.
    const size_t fa = After(d, "FLIGHTAC");
    ASSERT_GE(c.nFlightAircraft, 1);
    for (int i = 1; i <= c.nFlightAircraft; ++i) {
        const std::string &line = d[fa + size_t(i) - 1];
        EXPECT_EQ(c.flightAc[size_t(i)].id, At(line, Col::Aircraft::Id));
        EXPECT_EQ(c.flightAc[size_t(i)].name, At(line, Col::Aircraft::Name));
        EXPECT_EQ(c.flightAc[size_t(i)].engine, At(line, Col::Aircraft::Engine));
    }
    const size_t sa = After(d, "STATICAC");
    ASSERT_GE(c.nStaticAircraft, 1);
    for (int i = 1; i <= c.nStaticAircraft; ++i) {
        const std::string &line = d[sa + size_t(i) - 1];
        EXPECT_EQ(c.staticAc[size_t(i)].id, At(line, Col::Aircraft::Id));
        EXPECT_EQ(c.staticAc[size_t(i)].name, At(line, Col::Aircraft::Name));
        EXPECT_EQ(c.staticAc[size_t(i)].engine, At(line, Col::Aircraft::Engine));
        EXPECT_EQ(c.staticAc[size_t(i)].suppressor, At(line, Col::Aircraft::NoiseSuppressor));
    }

    // FLIGHTPROF: operations that fill their fields (the largest count, a fraction cut to eight
    // columns), the longest run-up, and every segment.
    size_t f = After(d, "FLIGHTPROF");
    ASSERT_EQ(c.nFlightProfiles, 2);
    bool sawRunup = false;
    for (int i = 1; i <= c.nFlightProfiles; ++i) {
        const tessam::TESSAM_FlightProfile &profile = c.flightProf[size_t(i)];
        SCOPED_TRACE(profile.id);
        const std::string &head = d[f], &ops = d[f + 1];
        EXPECT_EQ(profile.id, At(head, Col::FlightProfile::Name));
        EXPECT_EQ(profile.type, tessam::TESSAM_ProfileTypeCode(At(head, Col::FlightProfile::Category)));
        EXPECT_EQ(profile.acId, At(head, Col::FlightProfile::AircraftId));
        EXPECT_EQ(profile.runupAcId, At(head, Col::FlightProfile::StaticAircraftId));
        // Ten blanks in the run-up aircraft's id mean a profile without a run-up, whose duration
        // is not checked. sawRunup makes sure that at least one profile did have one.
        if (profile.runupAcId != std::string(10, ' ')) {
            sawRunup = true;
            EXPECT_EQ(profile.runupDuration, 999);
        }
        EXPECT_EQ(profile.powerUnits, At(head, Col::FlightProfile::PowerUnits));
        EXPECT_EQ(profile.trackId, At(ops, Col::FlightProfile::Track));
        EXPECT_FLOAT_EQ(profile.takeoffDisp, float(Number(ops, Col::FlightProfile::TakeoffDisplacement)));
        EXPECT_FLOAT_EQ(profile.landingDisp, float(Number(ops, Col::FlightProfile::LandingDisplacement)));
        // The text is checked as well as the number: seven digits and the point fill all eight
        // columns, so a field read one column short at the front would lose a digit.
        EXPECT_EQ(At(ops, Col::FlightProfile::DayOperations), "9999999.");
        EXPECT_FLOAT_EQ(profile.day, 9999999.0f);
        EXPECT_EQ(At(ops, Col::FlightProfile::EveningOperations), "0.000123");
        EXPECT_FLOAT_EQ(profile.evening, 0.000123f);
        // The deck cuts rather than rounds: 12345.678 becomes 12345.67, where rounding would give
        // 12345.68.
        EXPECT_EQ(At(ops, Col::FlightProfile::NightOperations), "12345.67");
        EXPECT_FLOAT_EQ(profile.night, 12345.67f);
        EXPECT_EQ(profile.nComments, 2);
        EXPECT_EQ(profile.nComments, int(Number(ops, Col::FlightProfile::NumDescriptionLines)));
        ASSERT_EQ(profile.nSegments, int(Number(ops, Col::FlightProfile::NumSegments)));
        // A flight profile has two lines of its own before its comments, and f must pass them all
        // to reach the first segment. The inner loop then leaves f on the next profile's first
        // line.
        f += 2 + size_t(profile.nComments);
        for (int s = 0; s < profile.nSegments; ++s, ++f) {
            const tessam::TESSAM_FlightPoint &pt = profile.seg[size_t(s)];
            EXPECT_FLOAT_EQ(pt.dist, float(Number(d[f], Col::FlightProfile::SegmentDistance)));
            EXPECT_FLOAT_EQ(pt.alt, float(Number(d[f], Col::FlightProfile::SegmentHeight)));
            EXPECT_FLOAT_EQ(pt.power, float(Number(d[f], Col::FlightSegment::PowerSetting)));
            EXPECT_EQ(pt.interp, At(d[f], Col::FlightSegment::Interpolation));
            EXPECT_FLOAT_EQ(pt.speed, float(Number(d[f], Col::FlightSegment::Speed)));
            EXPECT_EQ(pt.noiseId, At(d[f], Col::FlightSegment::GroupId));
        }
    }
    EXPECT_TRUE(sawRunup);

    // STATICPROF: a heading cut to its six columns and operations at both ends of their fields.
    size_t s = After(d, "STATICPROF");
    ASSERT_EQ(c.nStaticProfiles, 1);
    const tessam::TESSAM_StaticProfile &runup = c.staticProf[1];
    EXPECT_EQ(runup.id, At(d[s], Col::StaticProfile::Name));
    EXPECT_EQ(runup.acId, At(d[s], Col::StaticProfile::AircraftId));
    EXPECT_EQ(runup.padId, At(d[s], Col::StaticProfile::StaticPad));
    EXPECT_FLOAT_EQ(runup.heading, -359.2f);
    EXPECT_FLOAT_EQ(runup.heading, float(Number(d[s], Col::StaticProfile::Heading)));
    EXPECT_EQ(runup.nComments, int(Number(d[s], Col::StaticProfile::NumDescriptionLines)));
    ASSERT_EQ(runup.nSegments, int(Number(d[s], Col::StaticProfile::NumSegments)));
    EXPECT_EQ(runup.powerUnits, At(d[s], Col::StaticProfile::PowerUnits));
    // A static profile has a single line before its comments, unlike the two of a flight profile.
    s += 1 + size_t(runup.nComments);
    for (int g = 0; g < runup.nSegments; ++g, ++s) {
        const tessam::TESSAM_StaticSegment &seg = runup.seg[size_t(g)];
        EXPECT_FLOAT_EQ(seg.power, float(Number(d[s], Col::StaticProfile::PowerSetting)));
        EXPECT_EQ(seg.nEngines, int(Number(d[s], Col::StaticProfile::NumEngines)));
        EXPECT_EQ(seg.interp, At(d[s], Col::StaticProfile::Interpolation));
        EXPECT_FLOAT_EQ(seg.day, float(Number(d[s], Col::StaticProfile::DayOperations)));
        EXPECT_FLOAT_EQ(seg.evening, float(Number(d[s], Col::StaticProfile::EveningOperations)));
        EXPECT_FLOAT_EQ(seg.night, float(Number(d[s], Col::StaticProfile::NightOperations)));
        EXPECT_FLOAT_EQ(seg.duration, float(Number(d[s], Col::StaticProfile::Duration)));
        EXPECT_EQ(seg.noiseId, At(d[s], Col::StaticProfile::GroupId));
    }
    // The first segment is the one MakeEdgeCase changed. 9999.999 takes eight characters with its
    // decimals and 1234567 is a whole number of seven digits; both must come back uncut.
    EXPECT_FLOAT_EQ(runup.seg[0].day, 9999.999f);
    EXPECT_FLOAT_EQ(runup.seg[0].night, 1234567.0f);
}

} // namespace
