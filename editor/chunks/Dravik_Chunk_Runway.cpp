/*
 * Defines how a runway is defaulted, stored, checked and printed. One static field list drives
 * construction, hashing, saving and loading, so a stored value is described in a single place.
 * Length and heading are not stored: one geodesic helper works them out from the two ends whenever
 * the case check, the printed symbols or another caller asks. The free functions at the end reach
 * a case's runways through the id of the one type object.
 */
#include "Dravik_Chunk_Runway.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"

#include "KVGIS_GeodesicSupport.h"
#include "KV_Angles.h"
#include "KV_Registry.h"

namespace {
class Dravik_ChunkType_Runway : public Dravik_OperationChunkType {
public:
    Dravik_ChunkType_Runway()
        : Dravik_OperationChunkType("0012-fc64-0000-cd6a-0420-7975-e092-c86a", "Runway", "Runways", 13, 50,
                                    "Dravik_PrintingSelectedObject_id;Dravik_RunwayChunk_id", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Runway; }
    void AddTypeSpecificSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const override {
        Dravik_AddTypeSymbols(Dravik_SymbolListId::Runway, *this, symbols);
    }
};

// The one type object. Its id is what the adders, the lookup by name and the iterator below hand
// to the case.
const Dravik_ChunkType_Runway ChunkType_Runway;

// A new runway starts at its case's site's reference point; a case without a site gives the site's
// default one, as the other located objects' defaults do.
KV_Point<double> DefaultEnd1(const Dravik_Chunk_Runway &runway) {
    return Dravik_GetReferencePointLocation(Dravik_GetCaseForDefaults(runway));
}

// Moves only the latitude, so a new runway points true north. 0.01 degrees is about 1.1 km, which
// keeps a new runway clear of both the coinciding-ends error (under one foot) and the length
// warning (over 5500 m).
KV_Point<double> DefaultEnd2(const Dravik_Chunk_Runway &runway) {
    KV_Point<double> end = DefaultEnd1(runway);
    end.y += 0.01;
    return end;
}

// Measures from the first point towards the second, so swapping the arguments keeps the distance
// but gives the heading of the opposite direction. The heading is true, not magnetic; callers that
// need only the distance leave the pointer out.
double GeodesicLength(const KV_Point<double> &from, const KV_Point<double> &to, double *heading = nullptr) {
    double distance = 0, trueHeading = 0;
    KVGIS_ComputeDistanceAndHeading(from, to, Dravik_GetStoreageCoordinateSystem(), distance, trueHeading);
    if (heading)
        *heading = trueHeading;
    return distance;
}

// Another width is 1.5 m wider.
const KV_FieldKind<double> FieldKind_Width{
    [](KV_RegistryFolder *f, const KV_String &k, const double &v) { KV_SetDouble(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const double &d) { return KV_GetDouble(f, k, d); },
    KV_HashWithOperator<double>, nullptr, [](const double &v) { return v + 1.5; }};
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_Runway::GetChunkLinkFields() const {
    return Dravik_NoChunkLinkFields();
}

const KV_FieldList<Dravik_Chunk_Runway> &Dravik_Chunk_Runway::GetFieldList() {
    using Runway = Dravik_Chunk_Runway;
    // Built once, on the first call. The quoted names are the keys of the stored values, so
    // renaming one would leave values saved under the old key unread.
    static const Dravik_ChunkFieldList<Runway> list([](KV_FieldList<Runway> &l) {
        // The default is a function rather than a constant because it depends on the case the
        // runway belongs to.
        l.Add(
             "Location_End1", &Runway::Location_End1, Dravik_FieldKind_Location,
             [](const Runway &r) { return DefaultEnd1(r); }, KV_FieldChecksum_UndoAndFull)
            .Label("&Start Location");
        l.Add(
             "Location_End2", &Runway::Location_End2, Dravik_FieldKind_Location,
             [](const Runway &r) { return DefaultEnd2(r); }, KV_FieldChecksum_UndoAndFull)
            .Label("En&d Location");
        // Any stored value but 0 counts as manual.
        l.Add("ElevationMethod", &Runway::ElevationMethod,
              Dravik_FieldKind_Choice<ElevationMethodType, ElevationMethod_ReferencePoint,
                                      ElevationMethod_Manual>(),
              ElevationMethod_ReferencePoint, KV_FieldChecksum_UndoAndFull);
        // End elevations the page would refuse are read as stored and named by the case check, whichever
        // method is chosen.
        const struct {
            const char *Key;
            double Runway::*Member;
            const char *Label;
        } ends[] = {{"Elevation_Manual_End1", &Runway::Elevation_Manual_End1, "Start Elevation"},
                    {"Elevation_Manual_End2", &Runway::Elevation_Manual_End2, "End Elevation"}};
        // Both ends get the same kind, unit, default and limits from this loop, so they cannot
        // drift apart; only the key, member and label differ.
        for (const auto &end : ends)
            Dravik_HoldToPageLimits(
                l.Add(end.Key, end.Member, KV_FieldKind_Double, 0.0, KV_FieldChecksum_UndoAndFull)
                    .Label(end.Label)
                    .Units("m")
                    .Quantity("ShortDistance"),
                Dravik_GetMinHeightOrAltitude(), Dravik_GetMaxHeightOrAltitude());
        // 200 ft.
        Dravik_HoldToPageLimits(
            l.Add("Width", &Runway::Width, FieldKind_Width, 60.96, KV_FieldChecksum_UndoAndFull)
                .Label("Width")
                .Units("m")
                .Quantity("ShortDistance"),
            Dravik_GetMinRunwayWidth(), Dravik_GetMaxRunwayWidth());
    });
    return list;
}

Dravik_Chunk_Runway::Dravik_Chunk_Runway() {
    // The numeric members have no initializers in the class, so this call is what gives them
    // values. A number added to the class but not to the field list would start out indeterminate.
    GetFieldList().SetToDefaults(*this);
}

double Dravik_Chunk_Runway::GetElevationToUse_End1() const {
    // On method 0 the manual elevation is ignored but stays stored, so switching the method back
    // to manual brings the entered value into use again.
    return Dravik_GetElevationToUse(*this, ElevationMethod, Elevation_Manual_End1);
}

double Dravik_Chunk_Runway::GetElevationToUse_End2() const {
    return Dravik_GetElevationToUse(*this, ElevationMethod, Elevation_Manual_End2);
}

Dravik_RunwayProperties Dravik_CalculateRunwayProperties(const KV_Point<double> &end1,
                                                         const KV_Point<double> &end2, Dravik_Case *aCase) {
    Dravik_RunwayProperties properties;
    double trueHeading = 0;
    // The geodesic gives a true heading, and the case's declination turns it into a magnetic one.
    // Wrapping comes last because the correction can leave the circle: a true heading of 2 degrees
    // with a declination of 5 degrees east gives -3, which wraps to 357. Without a case the
    // heading stays true.
    properties.Length = GeodesicLength(end1, end2, &trueHeading);
    const double magnetic = aCase ? Dravik_TrueHeadingToMagneticHeading(trueHeading, *aCase) : trueHeading;
    properties.Heading = KV_Mod360(magnetic);
    return properties;
}

Dravik_RunwayProperties Dravik_Chunk_Runway::CalculateProperties() const {
    // Nothing is cached, so the heading follows a change of the case's declination even when
    // neither end has moved.
    return Dravik_CalculateRunwayProperties(Location_End1, Location_End2, GetContainingCase());
}

void Dravik_Chunk_Runway::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_Runway::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_Runway::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    // Announces the change before the fields are overwritten, the same order as in the setters.
    NoteUpdate();
    GetFieldList().Load(*this, folder);
}

bool Dravik_RunwayEndsCoincide(const KV_Point<double> &end1, const KV_Point<double> &end2) {
    // Compares a distance, not coordinates, so ends that differ only in the last digits still
    // coincide: 0.000001 degrees of latitude is about 0.11 m, under the limit of 0.3048 m. Ends
    // exactly one foot apart count as separate.
    return GeodesicLength(end1, end2) < Dravik_RunwayMinEndSeparation;
}

KV_String Dravik_RunwayEndsCoincideText(const KV_String &name) {
    return "The ends of runway " + name +
           " lie at the same point, so the runway has no heading for its flight tracks to take.  Move one "
           "of its ends.";
}

void Dravik_Chunk_Runway::CheckCase(Dravik_MessageSetGenerator &generator) const {
    Dravik_Chunk::CheckCase(generator);
    // Only the first end is measured against the reference point. If the second end is mistyped
    // far away, the length check below picks it up.
    Util_CheckCase_CheckDistanceFromReferencePoint(generator, Location_End1);
    if (Dravik_RunwayEndsCoincide(Location_End1, Location_End2)) {
        generator.AddError(Dravik_RunwayEndsCoincideText(GetInstanceName()), GetInstanceId());
        return;
    }
    const double length = GeodesicLength(Location_End1, Location_End2);
    // The limit itself passes: 5500 m gives no warning. The comparison is in metres, while the
    // message shows the length as the case formats short distances.
    if (length <= Dravik_RunwayLengthWarningDistance)
        return;
    KV_String text("Runway ");
    text.Append(GetInstanceName());
    text.Append("'s length of ");
    text.Append(Dravik_FormatShortDistance(*GetContainingCase(), length, true));
    text.Append(" seems excessive.  Are the coordinates of the runway endpoints correct?");
    generator.AddWarning(text, GetInstanceId());
}

// The symbol text is both input and output: it holds the symbol on entry and is replaced by the
// value in the branch that matches. Symbols that are not a runway's own go to the base class,
// whose answer is returned. The containing case is dereferenced at once, so the runway must belong
// to a case.
bool Dravik_Chunk_Runway::ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument,
                                                 bool units) const {
    Dravik_Case &aCase = *GetContainingCase();
    if (Dravik_IsSymbol(symbolText, Dravik_Symbol_Runway_Name))
        symbolText = GetInstanceName();
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_Runway_LongName))
        symbolText = GetLongName();
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_Runway_Names))
        symbolText = Dravik_CreateCompositeObjectName(GetInstanceName(), GetLongName());
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_Runway_Width))
        symbolText = Dravik_FormatShortDistance(aCase, Width, units);
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_Runway_Length))
        symbolText = Dravik_FormatShortDistance(aCase, CalculateProperties().Length, units);
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_Runway_Heading)) {
        // The unit is appended by hand here, and says that the heading is magnetic. The byte B0 is
        // the degree sign in Latin-1 and Windows-1252, not in UTF-8.
        symbolText = Dravik_FormatAngle(CalculateProperties().Heading);
        if (units)
            symbolText.Append("\xB0 mag");
    } else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_Runway_StartLocation))
        symbolText = Dravik_FormatStoredLocation(aCase, Location_End1);
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_Runway_EndLocation))
        symbolText = Dravik_FormatStoredLocation(aCase, Location_End2);
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_Runway_StartElevation))
        symbolText = Dravik_FormatShortDistance(aCase, GetElevationToUse_End1(), units);
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_Runway_EndElevation))
        symbolText = Dravik_FormatShortDistance(aCase, GetElevationToUse_End2(), units);
    else
        return Dravik_Chunk::ProcessPlainTextSymbol(symbolText, argument, units);
    return true;
}

bool Dravik_Chunk_Runway::ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                                  KVFO_DocumentStream &stream) const {
    // The notes symbol is tried first; the base class sees the symbol only when that attempt
    // returns false.
    return Dravik_ProcessNotesFlowSymbol(*this, symbolText, stream) ||
           Dravik_Chunk::ProcessFlowObjectSymbol(symbolText, argument, stream);
}

KV_UID Dravik_GetRunwayChunkTypeId() {
    return ChunkType_Runway.GetId();
}
const Dravik_ChunkType *Dravik_GetRunwayChunkType() {
    // Points to the static type object, so callers must not delete it.
    return &ChunkType_Runway;
}

Dravik_Chunk_Runway *Dravik_AddRunway(Dravik_Case &aCase) {
    return Dravik_AddRunway(KV_UID(), aCase);
}

Dravik_Chunk_Runway *Dravik_AddRunway(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_Runway>(ChunkType_Runway.GetId(), instanceId, aCase,
                                                         "NewRunway");
}

Dravik_Chunk_Runway *Dravik_GetRunway(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_Runway>(instanceId, aCase);
}

Dravik_Chunk_Runway *Dravik_GetRunway(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_Runway>(ChunkType_Runway.GetId(), name, aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_Runway *> Dravik_GetRunways(Dravik_Case &aCase) {
    // The case hands out chunks by type id, and asking for this type alone is what makes the
    // conversion to runway pointers valid.
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_Runway>(aCase.GetChunksByTypeId(ChunkType_Runway.GetId()));
}

KV_UID Dravik_GetDefaultRunwayInstanceId(Dravik_Case &aCase) {
    return Dravik_GetDefaultOperationInstanceId(ChunkType_Runway.GetId(), aCase);
}
