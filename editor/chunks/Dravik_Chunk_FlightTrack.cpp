/*
 * Models a flight track: a path of straight and turning segments anchored to a runway or VTOL pad.
 * One static field list drives hashing, saving and loading, so a stored field is described in one
 * place. Geometry starts at GetAnchorCursor, which places the anchor in plane coordinates;
 * GetCursor_Start derives the path's start from it, and GetDisplacedPath moves that start and
 * adjusts the end segments. The GetOPS functions give the segments in feet, with angles as the run
 * deck holds them, and Tessam's point count rests on those. The track must belong to a case,
 * through which links and headings are resolved.
 */
#include "Dravik_Chunk_FlightTrack.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkLinks.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_LinkedChunkText.h"
#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_RunConventions.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KVCG_TurtleCursor.h"
#include "KVFO_DocumentStream.h"
#include "KVXML_Tree.h"
#include "KV_Angles.h"
#include "KV_Format.h"
#include "KV_Registry.h"
#include "KV_ToString.h"

#include <OPS_DeckColumns.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {
constexpr char SourceFile[] = "editor/chunks/Dravik_Chunk_FlightTrack";
// The markup escapes of texts taken from data.
constexpr uint32_t MarkupTextFlags = 0x61F;
// Lets the free functions here share the class's threshold. An angle whose magnitude is below it
// is straight and one equal to it is a turn; the tests in this file must agree on that boundary.
constexpr double StraightAngle = Dravik_Chunk_FlightTrack::StraightAngle;

// One row ties a track type to its texts. The singular name is also what
// Dravik_FlightTrackNameToType compares with, so rewording it changes which names are recognised,
// and two rows must not share one.
struct TrackTypeNames {
    Dravik_FlightTrackTypeType Type;
    const char *Name;
    const char *PluralName;
};
constexpr TrackTypeNames TrackTypes[] = {
    {Dravik_FlightTrackType_Arrival, "Arrival", "Arrivals"},
    {Dravik_FlightTrackType_Departure, "Departure", "Departures"},
    {Dravik_FlightTrackType_ClosedPattern, "Closed Pattern", "Closed Patterns"},
    {Dravik_FlightTrackType_Interfacility, "Interfacility", "Interfacilities"},
};

// Gives null for a number outside the table, which a loaded file can hold, so callers must test
// the result before reading a name.
const TrackTypeNames *FindType(Dravik_FlightTrackTypeType type) {
    for (const TrackTypeNames &entry : TrackTypes)
        if (entry.Type == type)
            return &entry;
    return nullptr;
}

// The name of a stored type: a file may hold any number, which shows as no name.
KV_String StoredTypeName(Dravik_FlightTrackTypeType type) {
    const TrackTypeNames *entry = FindType(type);
    return entry ? KV_String(entry->Name) : KV_String();
}

// The two sorting keys given to the base are the ones GetSortingAndFilteringKeyValue answers
// itself; a key added here needs a branch there too.
class Dravik_ChunkType_FlightTrack : public Dravik_OperationChunkType {
public:
    Dravik_ChunkType_FlightTrack()
        : Dravik_OperationChunkType("0012-2d14-0000-cdb5-0452-af09-1b8d-2740", "Flight Track",
                                    "Flight Tracks", 13, 70,
                                    "Dravik_PrintingSelectedObject_id;Dravik_FlightTrackChunk_id", 99999,
                                    {Dravik_GetSortingAndFilteringKey_RunwayOrPadName,
                                     Dravik_GetSortingAndFilteringKey_FlightTrackType}) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_FlightTrack; }
    void AddTypeSpecificSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const override {
        Dravik_AddTypeSymbols(Dravik_SymbolListId::FlightTrack, *this, symbols);
    }
};

// The single type object, built during static initialization. The id getter, adder and finders
// below read the type id from it.
const Dravik_ChunkType_FlightTrack ChunkType_FlightTrack;

// Looks the id up in the case instead of testing it for null, so an id whose runway or pad has
// been deleted counts as unset.
bool NamesRunwayOrPad(const KV_UID &id, Dravik_Case &aCase) {
    return Dravik_GetRunway(id, aCase) || Dravik_GetVTOLPad(id, aCase);
}

// Displacements can push a segment's distance past what a track segment may have; a result outside
// the limits is replaced by the nearer one.
double ClampSegmentDistance(double distance) {
    return std::max(Dravik_GetMinTrackSegmentDistance(),
                    std::min(Dravik_GetMaxTrackSegmentDistance(), distance));
}
} // namespace

// Meant for values known to be in the table: any other number fails an assertion and gives an
// empty string. StoredTypeName is the variant for numbers read from a file.
KV_String Dravik_FlightTrackTypeToName(Dravik_FlightTrackTypeType type) {
    if (const TrackTypeNames *entry = FindType(type))
        return entry->Name;
    KV_AssertFailed("false", SourceFile);
    return KV_String();
}

KV_String Dravik_FlightTrackTypeToPluralName(Dravik_FlightTrackTypeType type) {
    if (const TrackTypeNames *entry = FindType(type))
        return entry->PluralName;
    KV_AssertFailed("false", SourceFile);
    return KV_String();
}

// The match is exact and on the singular name only, so "Arrivals" is not found. An unknown name
// fails the assertion and then falls back to the interfacility type.
Dravik_FlightTrackTypeType Dravik_FlightTrackNameToType(const KV_String &name) {
    for (const TrackTypeNames &entry : TrackTypes)
        if (name == entry.Name)
            return entry.Type;
    KV_AssertFailed("FlightTrackTypeName == \"Interfacility\"", SourceFile);
    return Dravik_FlightTrackType_Interfacility;
}

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_FlightTrack::GetChunkLinkFields() const {
    // Built at the first call and not during static initialization. It offers both chunk types
    // through one link field, so a track has one anchor that may be of either kind.
    static const Dravik_ChunkType_ChunkLinkFieldInfoType field{
        0,
        "Runway or Pad",
        "Runways or Pads",
        Dravik_GetSortingAndFilteringKey_RunwayOrPadName(),
        Dravik_GetRunwayChunkTypeId(),
        Dravik_GetVTOLPadChunkTypeId()};
    return Dravik_OneChunkLinkField(field);
}

const Dravik_ObjectSpecificTableDisplayOptions &
Dravik_Chunk_FlightTrack::GetDefaultValue_LocalTrackTableOptions() {
    // A function-local static, so the returned reference stays valid after the call.
    static const Dravik_ObjectSpecificTableDisplayOptions options;
    return options;
}

namespace {
// Another path has one segment more.
const KV_FieldKind<Dravik_Path> FieldKind_Path{
    Dravik_SetPath, Dravik_GetPath, KV_HashWithOperator<Dravik_Path>,
    KV_EqualByHash<Dravik_Path, KV_HashWithOperator<Dravik_Path>>, [](const Dravik_Path &v) {
        Dravik_Path other = v;
        other.SetNumSegments(v.GetNumSegments() + 1);
        return other;
    }};
} // namespace

// Hashed in list order; stored with the anchor's link first, then the kind, heading and path,
// then the destination and the table options.
const KV_FieldList<Dravik_Chunk_FlightTrack> &Dravik_Chunk_FlightTrack::GetFieldList() {
    using Track = Dravik_Chunk_FlightTrack;
    // The order of the Add calls is the hashing order, so moving an entry changes the checksums.
    // The place in the stored folder is set apart from that, by SavedInStage.
    static const Dravik_ChunkFieldList<Track> list([](KV_FieldList<Track> &l) {
        // A stored kind outside the table is kept.
        l.Add("FlightTrackType", &Track::FlightTrackType,
              Dravik_FieldKind_Choice<Dravik_FlightTrackTypeType, Dravik_FlightTrackType_Arrival,
                                      Dravik_FlightTrackType_Interfacility>(),
              Dravik_FlightTrackType_Arrival, KV_FieldChecksum_All)
            .Label("Track Type")
            .SavedInStage(1);
        AddLinkField(l, "RunwayOrPad", "&Runway or Pad");
        // The interfacility destination, found again by its stored name like the anchor.
        KV_RecordFieldOperations<Track> destination;
        // The destination's name is written beside its id, and both need the case, so a track
        // outside a case cannot be saved or loaded.
        destination.Save = [](const Track &t, KV_RegistryFolder *folder, const KV_String &key) {
            Dravik_SetChunkId(folder, key, t.SecondaryDestinationRunwayOrPad,
                              t.PreviousSecondaryDestinationName, *t.GetContainingCase());
        };
        destination.Load = [](Track &t, const KV_RegistryFolder *folder, const KV_String &key) {
            t.NoteUpdate();
            // Both type ids are passed because the destination may be a runway or a pad; the id
            // and the remembered name are filled in together.
            Dravik_GetChunkId(t.SecondaryDestinationRunwayOrPad, t.PreviousSecondaryDestinationName, folder,
                              key, KV_UID(), *t.GetContainingCase(), Dravik_GetRunwayChunkTypeId(),
                              Dravik_GetVTOLPadChunkTypeId());
        };
        // Only the id is hashed, and Equal below compares only the id as well. The two must stay
        // in step: a difference in the remembered name alone does not make two tracks differ.
        destination.Hash = [](const Track &t, KV_Hasher &h) { h << t.SecondaryDestinationRunwayOrPad; };
        destination.Equal = [](const Track &a, const Track &b) {
            return a.SecondaryDestinationRunwayOrPad == b.SecondaryDestinationRunwayOrPad;
        };
        // The id and the remembered name travel together; copying only the id would leave the
        // target pairing it with the name of its own former destination.
        destination.Copy = [](Track &to, const Track &from) {
            to.NoteUpdate();
            to.SecondaryDestinationRunwayOrPad = from.SecondaryDestinationRunwayOrPad;
            to.PreviousSecondaryDestinationName = from.PreviousSecondaryDestinationName;
        };
        // Clears the remembered name along with the id, so that a reset destination does not keep
        // the name of the old one.
        destination.SetToDefault = [](Track &t) {
            t.NoteUpdate();
            t.SecondaryDestinationRunwayOrPad = KV_UID();
            t.PreviousSecondaryDestinationName = KV_String();
        };
        l.AddRecordField("SecondaryDestinationRunwayOrPad", destination, KV_FieldChecksum_UndoAndFull)
            .Label("Destination")
            .SavedInStage(2)
            .AlsoStores("SecondaryDestinationRunwayOrPadName")
            .AlsoStores("PreviousSecondaryDestinationRunwayOrPadName");
        Dravik_HoldToPageLimits(l.Add("InitialPadHeading", &Track::InitialPadHeading, KV_FieldKind_Double,
                                      0.0, KV_FieldChecksum_UndoAndFull)
                                    .Label("Initial Hea&ding")
                                    .Units("deg")
                                    .Quantity("Heading"),
                                Dravik_GetMinHeading(), Dravik_GetMaxHeading())
            .SavedInStage(1);
        // The key "Segments" is repeated in the limits walk below and in CheckTessamTrackPoints,
        // which points its message at this field. Renaming it means changing all three.
        l.Add("Segments", &Track::Path, FieldKind_Path, Dravik_Path(), KV_FieldChecksum_UndoAndFull)
            .Label("Segments")
            .SavedInStage(1);
        // The path is one field holding many values, so a single pair of limits cannot be attached
        // to it as for the heading; this walk hands its values to the finder instead.
        Dravik_AddValuesOutsideLimitsWalk<Track>([](const Track &t, const Dravik_PageLimitsFinder &finder) {
            Dravik_FindPathOutsideLimits("Segments", t.Path, finder);
        });
        l.Add(
             "LocalTrackTableOptions", &Track::LocalTrackTableOptions, Dravik_FieldKind_ObjectTableOptions,
             [](const Track &) { return GetDefaultValue_LocalTrackTableOptions(); },
             KV_FieldChecksum_UndoAndFull)
            .SavedInStage(2);
    });
    return list;
}

// The braces give the checksums in the order undo, list, full. The track type is marked for all of
// them, while heading, destination, path and table options go to undo and full, so editing a
// segment leaves the list checksum alone.
void Dravik_Chunk_FlightTrack::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_FlightTrack::SaveToFolder(KV_RegistryFolder *folder) const {
    // Calls Dravik_Chunk directly and not the linking class that LoadFromFolder goes through: the
    // anchor's link is an entry of the field list, which writes it in its own place.
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_FlightTrack::LoadFromFolder(const KV_RegistryFolder *folder) {
    // The common keys and the anchor's link.
    Dravik_LinkingOperationChunk::LoadFromFolder(folder);
    NoteUpdate();
    GetFieldList().Load(*this, folder);
}

bool Dravik_Chunk_FlightTrack::IsRunwayOrPadSet() const {
    return NamesRunwayOrPad(GetLinkedChunk(), *GetContainingCase());
}

// Only rules out a pad, so it is also true for a track with no anchor at all. Callers must still
// check that the runway exists, as GetCursor_Start does.
bool Dravik_Chunk_FlightTrack::StartsOnRunway() const {
    return !Dravik_GetVTOLPad(GetLinkedChunk(), *GetContainingCase());
}

// Anchor and destination errors add up, so one pass can report both. The segment checks after them
// stop early, since the later ones depend on the earlier ones.
void Dravik_Chunk_FlightTrack::CheckCase(Dravik_MessageSetGenerator &generator) const {
    Dravik_Chunk::CheckCase(generator);
    Dravik_Case &aCase = *GetContainingCase();
    const KV_UID &id = GetInstanceId();
    // A link kept to a runway or pad the case no longer holds (deleted, or the track pasted from
    // another case) is named apart from one never set, so that the user knows why it went.
    if (!IsRunwayOrPadSet() && (!GetLinkedChunk().IsNull() || !GetPreviousLinkedChunkName().IsEmpty()))
        generator.AddError(
            "The runway or VTOL pad of the following flight tracks is no longer in the case: it "
            "was deleted, or the tracks were pasted from another case.  Choose one on each "
            "track's page.",
            id);
    else if (!IsRunwayOrPadSet())
        generator.AddError("The runway or VTOL pad hasn't been set for the following flight tracks.", id);
    // Only an interfacility track has a destination to require; one left over from an earlier type
    // is ignored.
    if (FlightTrackType == Dravik_FlightTrackType_Interfacility &&
        !NamesRunwayOrPad(SecondaryDestinationRunwayOrPad, aCase))
        generator.AddError("The interfacility destination runway or VTOL pad hasn't been set for the "
                           "following flight tracks.",
                           id);
    const int32_t n = Path.GetNumSegments();
    if (n == 0) {
        generator.AddError(
            "The following flight tracks have no flight track segments.  Every track must have at "
            "least one segment.",
            id);
        // Must leave here, because the last check reads segment 0, which an empty path does not
        // have.
        return;
    }
    const int32_t limit = Dravik_GetTessamLimit_MaxNumFlightTrackSegments();
    // The limit itself is allowed; only a larger count is an error, and only when the site's noise
    // models include Tessam.
    if (n > limit && Dravik_GetSite(aCase)->GetNoiseModels().Contains(Dravik_NoiseModelId_Tessam)) {
        KV_String text("The following flight tracks have too many flight track segments.  Tessam imposes an "
                       "upper limit of ");
        text.Append(KV_ToString(static_cast<long>(limit)));
        text.Append(" segments per flight track.");
        generator.AddError(text, id);
        // A track over the segment limit gets this one error; its points and its first segment are
        // not looked at until the count is brought down.
        return;
    }
    if (Dravik_GetSite(aCase)->GetNoiseModels().Contains(Dravik_NoiseModelId_Tessam))
        CheckTessamTrackPoints(aCase, generator);
    // The exact opposite of the straight test used elsewhere, on the magnitude, so a first turn to
    // either side is caught.
    if (std::fabs(Path.GetSegment(0).GetAngleToRight()) >= StraightAngle)
        generator.AddError(
            "The following flight tracks begin with curved track segments.  Every track must begin "
            "with a straight segment.",
            id);
}

namespace {
constexpr double Pi = 3.141592653589793;

// A turn's angle (degrees, unsigned) as Tessam reads it from the deck: its digits cut to the field.
double DeckAngle(double angle) {
    // The sign is dropped before the value is cut to the column's width, so left and right turns
    // lose the same digits. GetOPSTurnAngle puts the sign back.
    return Dravik_RunRealFieldValue(std::fabs(angle), OPS_DeckColumns::Track::SegmentAngle.Width);
}
} // namespace

// Zero means straight, positive a right turn and negative a left one. A stored angle of -90 is cut
// as 90 and, if the field holds that in full, comes back as -90.
float Dravik_Chunk_FlightTrack::GetOPSTurnAngle(int32_t segment) const {
    const double angle = Path.GetSegment(segment).GetAngleToRight();
    if (std::fabs(angle) < StraightAngle)
        return 0;
    // Tessam reads the text the deck holds, the angle's digits cut to the field.
    const float read = static_cast<float>(DeckAngle(angle));
    return angle < 0 ? -read : read;
}

// Distances are stored in meters; the conversion to feet comes before the rounding, so it is the
// foot value that is rounded. For a turn this distance is the radius, not the length flown.
OPS_PathSegment Dravik_Chunk_FlightTrack::GetOPSSegment(int32_t segment) const {
    const double value = Dravik_RunRound(Dravik_RunMetersToFeet(Path.GetSegment(segment).GetDistance()));
    return {static_cast<float>(value), GetOPSTurnAngle(segment)};
}

// A turn's length is its arc, radius times pi times angle over 180: a 1000 ft radius through 90
// degrees gives about 1570.8 ft. It uses the rounded feet and the cut angle, so it follows the
// deck and can differ slightly from the stored path.
double Dravik_Chunk_FlightTrack::GetOPSSegmentLength(int32_t segment) const {
    const Dravik_PathSegment &s = Path.GetSegment(segment);
    const double value = Dravik_RunRound(Dravik_RunMetersToFeet(s.GetDistance()));
    const double angle = s.GetAngleToRight();
    return std::fabs(angle) < StraightAngle ? value : value * Pi * DeckAngle(angle) / 180.0;
}

double Dravik_Chunk_FlightTrack::GetOPSTrackLength() const {
    double total = 0;
    for (int32_t i = 0; i < Path.GetNumSegments(); ++i)
        total += GetOPSSegmentLength(i);
    return total;
}

// The layout is a parameter because it depends on the run's noise metric. By the rule stated in
// the error text below, a 90 degree turn laid out in chords adds six points, while as one arc it
// adds none.
int32_t Dravik_Chunk_FlightTrack::GetTessamTrackPoints(OPS_TurnLayout layout) const {
    // A turn laid out as one arc is one point, as a straight segment is: its angle counts only
    // where turns are laid out as chords.
    std::vector<float> angles(static_cast<size_t>(Path.GetNumSegments()), 0.0f);
    if (layout == OPS_TurnLayout::Chords)
        for (int32_t i = 0; i < Path.GetNumSegments(); ++i)
            angles[static_cast<size_t>(i)] = GetOPSTurnAngle(i);
    return OPS_TrackLayout::Points(angles, layout);
}

void Dravik_Chunk_FlightTrack::CheckTessamTrackPoints(Dravik_Case &aCase,
                                                      Dravik_MessageSetGenerator &generator) const {
    const Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    // The turn layout follows from the run's noise metric, so without a run there is nothing to
    // count against.
    if (!run)
        return;
    // Put in upper case once, then used both to choose the layout and to name the metric in the
    // message.
    const KV_String metric = KV_ToUpper(run->GetNoiseMetricRunFileCode());
    const OPS_TurnLayout layout = OPS_TrackLayout::TurnLayoutOf(metric.GetCharPtr());
    const int32_t points = GetTessamTrackPoints(layout);
    const int32_t limit = Dravik_GetTessamLimit_MaxNumFlightTrackPoints();
    if (points <= limit)
        return;
    generator.AddError(
        KV_Format("The following flight tracks have too many flight track points once Tessam lays out their "
                  "segments: {$1} under the noise metric {$2}, where Tessam lays each turn out in chords, "
                  "two more for every whole 30 degrees of the turn.  Tessam imposes an upper limit of {$3} "
                  "points per flight track.  Use fewer or smaller turns, or another noise metric.",
                  points, metric, limit),
        GetInstanceId());
    // Acts on the message added last, so it must follow AddError with no other message in between.
    generator.SetFieldKeyOfLastMessage("Segments");
}

// symbolText is both input and output: it arrives as a symbol and leaves as the replacement text.
// True means that the symbol was handled.
bool Dravik_Chunk_FlightTrack::ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument,
                                                      bool units) const {
    // The result is kept because symbolText is overwritten further down, where the choice between
    // the two runway symbols still depends on it.
    const bool anchorName = Dravik_IsSymbol(symbolText, Dravik_Symbol_FlightTrack_RunwayOrPadName);
    if (anchorName || Dravik_IsSymbol(symbolText, Dravik_Symbol_FlightTrack_RunwayOrPadNames)) {
        // The anchor answers under its own key; a pad's keys equal the runway's.
        Dravik_Case &aCase = *GetContainingCase();
        const Dravik_Chunk *anchor = Dravik_GetRunway(GetLinkedChunk(), aCase);
        if (!anchor)
            anchor = Dravik_GetVTOLPad(GetLinkedChunk(), aCase);
        if (!anchor) {
            // A missing anchor is an answer, not a failure: the symbol becomes the "none" label
            // and counts as handled.
            symbolText = Dravik_GetNoneLabel();
            return true;
        }
        // The track's symbol is swapped for the runway's before the call, since the anchor looks
        // at the text it is given and would not be asked for its name otherwise.
        symbolText = (anchorName ? Dravik_Symbol_Runway_Name : Dravik_Symbol_Runway_Names).SymbolUpperCase;
        return anchor->ProcessPlainTextSymbol(symbolText, argument, units);
    }
    if (Dravik_IsSymbol(symbolText, Dravik_Symbol_FlightTrack_Name))
        symbolText = GetInstanceName();
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_FlightTrack_LongName))
        symbolText = GetLongName();
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_FlightTrack_Names))
        symbolText = Dravik_CreateCompositeObjectName(GetInstanceName(), GetLongName());
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_FlightTrack_TrackType))
        symbolText = StoredTypeName(FlightTrackType);
    else
        return Dravik_Chunk::ProcessPlainTextSymbol(symbolText, argument, units);
    return true;
}

bool Dravik_Chunk_FlightTrack::ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                                       KVFO_DocumentStream &stream) const {
    if (Dravik_IsSymbol(symbolText, Dravik_Symbol_FlightTrack_TrackSegmentTable)) {
        Dravik_CreateFlightTrackTable(stream, this);
        return true;
    }
    // The notes symbol is tried first, and the base class is asked only if that did not handle it.
    return Dravik_ProcessNotesFlowSymbol(*this, symbolText, stream) ||
           Dravik_Chunk::ProcessFlowObjectSymbol(symbolText, argument, stream);
}

KV_String Dravik_Chunk_FlightTrack::GetSortingAndFilteringKeyValue(const KV_UID &key, Dravik_Case &aCase,
                                                                   bool flag) const {
    if (key == Dravik_GetSortingAndFilteringKey_RunwayOrPadName()) {
        // A runway is looked for before a pad. If neither is found the anchor is null, and the
        // remembered name is passed along with it for the sorting value.
        const Dravik_Chunk *runway = Dravik_GetRunway(GetLinkedChunk(), aCase);
        const Dravik_Chunk *anchor = runway ? runway : Dravik_GetVTOLPad(GetLinkedChunk(), aCase);
        return Dravik_LinkedChunkSortingValue(anchor, GetPreviousLinkedChunkName(), flag);
    }
    if (key == Dravik_GetSortingAndFilteringKey_FlightTrackType())
        return StoredTypeName(FlightTrackType);
    return Dravik_Chunk::GetSortingAndFilteringKeyValue(key, aCase, flag);
}

// Writes the path as instructions in the order flown. The breaks go between entries, so an empty
// path writes nothing and the last line has no break after it.
void Dravik_CreateFlightTrackTable(KVFO_DocumentStream &stream, const Dravik_Chunk_FlightTrack *track) {
    Dravik_Case &aCase = *track->GetContainingCase();
    const Dravik_Path &path = track->GetPath();
    const int32_t n = path.GetNumSegments();
    const bool inbound = Dravik_PlaneInbound(track->GetFlightTrackType());
    for (int32_t i = 0; i < n; ++i) {
        if (i > 0)
            stream << "<kvfo_linebreak/>";
        // Segments are stored from the anchor outward, so an inbound track is read from its far
        // end: with three segments, i = 0 takes segment 2 and i = 2 takes segment 0.
        const Dravik_PathSegment &segment = path.GetSegment(inbound ? n - 1 - i : i);
        // The formatted text goes into a markup stream, so its special characters must be escaped
        // first.
        const KV_String distance = KVXML_EncodeSpecialCharacters(
            Dravik_FormatLongDistance(aCase, segment.GetDistance(), true), MarkupTextFlags);
        const double angle = segment.GetAngleToRight();
        if (std::fabs(angle) < StraightAngle) {
            stream << "Go straight " << distance;
            continue;
        }
        // Flying a turn backwards swaps its side. A stored angle of 90, a right turn, gives false
        // != true on an inbound track and so reads "Turn left"; on an outbound one it stays right.
        const bool left = (angle < 0) != inbound;
        stream << (left ? "Turn left " : "Turn right ")
               << KVXML_EncodeSpecialCharacters(Dravik_FormatAngle(std::fabs(angle)), MarkupTextFlags)
               << "\xB0 with radius " << distance;
    }
}

// On success the cursor holds a location in plane coordinates; on failure it is left untouched, so
// callers set it to undefined themselves, before or after the call.
bool Dravik_Chunk_FlightTrack::GetAnchorCursor(const KV_UID &id, Dravik_PathCursor &cursor) const {
    Dravik_Case &aCase = *GetContainingCase();
    const KVGIS_CoordinateSystemTransformation toPlane = Dravik_GetStoreageToPlaneTransformation(aCase);
    if (const Dravik_Chunk_Runway *runway = Dravik_GetRunway(id, aCase)) {
        cursor.SetLocation(toPlane.Transform(runway->GetLocation_End1()));
        // The runway's heading is magnetic while the plane geometry works with true headings,
        // hence the conversion.
        cursor.SetHeading(Dravik_MagneticHeadingToTrueHeading(runway->CalculateProperties().Heading, aCase));
        return true;
    }
    if (const Dravik_Chunk_VTOLPad *pad = Dravik_GetVTOLPad(id, aCase)) {
        cursor.SetLocation(toPlane.Transform(pad->GetLocation()));
        // A pad has no direction of its own. Whoever needs a heading must set it after this call,
        // as GetCursor_Start does.
        cursor.SetHeadingToUndefined();
        return true;
    }
    return false;
}

Dravik_PathCursor Dravik_Chunk_FlightTrack::GetCursor_Start() const {
    Dravik_PathCursor cursor;
    // The path is laid out from the anchor outward, so an inbound track leaves the anchor against
    // the direction of flight: a runway heading of 90 gives a start heading of 270. The sum may
    // exceed 360 and is handed to SetHeading as it is.
    const double reverse = Dravik_PlaneInbound(FlightTrackType) ? 180 : 0;
    if (StartsOnRunway()) {
        if (!GetAnchorCursor(GetLinkedChunk(), cursor)) {
            cursor.SetUndefined();
            return cursor;
        }
        cursor.SetHeading(cursor.GetHeading() + reverse);
        return cursor;
    }
    // A pad start takes the track's own heading off the pad.
    if (!GetAnchorCursor(GetLinkedChunk(), cursor))
        cursor.SetLocationToUndefined();
    // Must come after GetAnchorCursor, which leaves the heading undefined for a pad.
    cursor.SetHeading(Dravik_MagneticHeadingToTrueHeading(InitialPadHeading, *GetContainingCase()) + reverse);
    return cursor;
}

// Gives the place where the track has to finish: its own anchor for a closed pattern, the
// destination for an interfacility track. For other types, or when the anchor is not found, the
// cursor stays undefined. At a pad only the location is defined.
Dravik_PathCursor Dravik_Chunk_FlightTrack::GetCursor_End() const {
    Dravik_PathCursor cursor;
    cursor.SetUndefined();
    if (FlightTrackType == Dravik_FlightTrackType_ClosedPattern)
        GetAnchorCursor(GetLinkedChunk(), cursor);
    else if (FlightTrackType == Dravik_FlightTrackType_Interfacility)
        GetAnchorCursor(SecondaryDestinationRunwayOrPad, cursor);
    return cursor;
}

// Fills start and path and returns true, or returns false with path untouched when the start has
// no location or heading. The stored path is never changed, as the work is done on the copy.
bool Dravik_Chunk_FlightTrack::GetDisplacedPath(double takeoff, double landing, Dravik_PathCursor &start,
                                                Dravik_Path &path) const {
    start = GetCursor_Start();
    if (!start.IsLocationDefined() || !start.IsHeadingDefined())
        return false;
    // shift is how far the start moves ahead along its own heading, and extension how much longer
    // the last segment becomes.
    double shift = 0, extension = 0;
    switch (FlightTrackType) {
    case Dravik_FlightTrackType_Arrival:
        // Negative, so the start moves backward and the first segment grows: with a landing
        // displacement of 300, a first segment of 2000 becomes 2300.
        shift = -landing;
        break;
    case Dravik_FlightTrackType_Departure:
    case Dravik_FlightTrackType_Interfacility:
        // The start moves forward and the first segment shrinks by as much: 2000 with a
        // displacement of 300 becomes 1700, so the rest of the path stays where it was.
        shift = takeoff;
        break;
    case Dravik_FlightTrackType_ClosedPattern:
        // A closed pattern returns to where it began, so the last segment is lengthened by the
        // amount the start moved.
        shift = extension = takeoff;
        break;
    default:
        // A type read from a file outside the table: the path as stored, without a shift.
        break;
    }
    path = Path;
    const int32_t n = path.GetNumSegments();
    // An empty path has no segment to adjust, so it succeeds with the start left undisplaced.
    if (n == 0)
        return true;
    if (shift != 0) {
        const Dravik_PathSegment &first = path.GetSegment(0);
        path.SetSegment(0, Dravik_PathSegment(ClampSegmentDistance(first.GetDistance() - shift),
                                              first.GetAngleToRight()));
        // The turtle works with mathematical angles, so the heading is converted on the way in and
        // converted back below.
        KVCG_TurtleCursor turtle(start.GetLocation(), KV_HeadingToMath(start.GetHeading()), false);
        turtle.GoForward(shift);
        start.SetLocation(turtle.GetLocation());
        start.SetHeading(KV_MathToHeading(turtle.GetHeading()));
    }
    if (extension > 0) {
        // Read from the adjusted copy, not from the stored path. With a single segment both
        // changes then apply to it: 2000 less 300 plus 300 is 2000 again, provided no limit was
        // hit.
        const Dravik_PathSegment &last = path.GetSegment(n - 1);
        path.SetSegment(n - 1, Dravik_PathSegment(ClampSegmentDistance(last.GetDistance() + extension),
                                                  last.GetAngleToRight()));
    }
    return true;
}

// When the track cannot be placed, the result is default-constructed properties and not an error,
// so a caller who must tell the two apart should call GetDisplacedPath.
Dravik_PathProperties Dravik_Chunk_FlightTrack::GetDisplacedPathProperties(double takeoff,
                                                                           double landing) const {
    Dravik_PathCursor start;
    Dravik_Path path;
    if (!GetDisplacedPath(takeoff, landing, start, path))
        return Dravik_PathProperties();
    return path.CalculateProperties(start);
}

KV_UID Dravik_GetFlightTrackChunkTypeId() {
    return ChunkType_FlightTrack.GetId();
}
const Dravik_ChunkType *Dravik_GetFlightTrackChunkType() {
    // Points to the static type object, so the pointer remains valid while the program runs and
    // must not be deleted.
    return &ChunkType_FlightTrack;
}

Dravik_Chunk_FlightTrack *Dravik_AddFlightTrack(Dravik_Case &aCase) {
    return Dravik_AddFlightTrack(KV_UID(), aCase);
}

Dravik_Chunk_FlightTrack *Dravik_AddFlightTrack(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_FlightTrack>(ChunkType_FlightTrack.GetId(), instanceId,
                                                              aCase, "NewFlightTrack");
}

Dravik_Chunk_FlightTrack *Dravik_GetFlightTrack(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_FlightTrack>(instanceId, aCase);
}

Dravik_Chunk_FlightTrack *Dravik_GetFlightTrack(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_FlightTrack>(ChunkType_FlightTrack.GetId(), name, aCase);
}

// Only chunks registered under this type's id are visited, which is what makes their conversion to
// the track class valid.
KV_ReadOnlyIterator<Dravik_Chunk_FlightTrack *> Dravik_GetFlightTracks(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_FlightTrack>(
        aCase.GetChunksByTypeId(ChunkType_FlightTrack.GetId()));
}

KV_UID Dravik_GetDefaultFlightTrackInstanceId(Dravik_Case &aCase) {
    return Dravik_GetDefaultOperationInstanceId(ChunkType_FlightTrack.GetId(), aCase);
}
