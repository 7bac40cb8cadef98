#pragma once
// The military training route chunk type. A corridor flown at low level: a chain of segment
// points, each with a turn radius, a width on either side and a floor. The route model takes the
// route with its turns expanded into arc points; the map draws its centreline and edges.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_Altitude.h"
#include "Dravik_OperationChunk.h"
#include "Dravik_SymbolInfo.h"
#include "Dravik_Symbols.h"

#include "KVCG_Line.h"
#include "KV_Array.h"
#include "KV_FieldList.h"
#include "KV_Point.h"

enum Dravik_Chunk_MilitaryTrainingRoute_VariationType : int32_t {
    Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant = 0,
    Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear = 1,
};
// "Constant" or "Linear"; any other value, as a case file may hold, has no name.
KV_String
Dravik_Chunk_MilitaryTrainingRoute_VariationTypeToName(Dravik_Chunk_MilitaryTrainingRoute_VariationType v);

// One segment point of a training route, also one point of its expanded route.
class Dravik_MilitaryTrainingRouteSegment {
public:
    enum LabelLocationType : int32_t { LabelLocation_Default = 0, LabelLocation_Manual = 1 };
    enum LabelTextMethodType : int32_t { LabelText_Default = 0, LabelText_None = 1, LabelText_Manual = 2 };

    // At the current case's default location.
    Dravik_MilitaryTrainingRouteSegment();

#define DRAVIK_ROUTE_SEGMENT_FIELD(type, name)                                                               \
    const type &Get##name() const {                                                                          \
        return name;                                                                                         \
    }                                                                                                        \
    void Set##name(const type &value) {                                                                      \
        name = value;                                                                                        \
    }
    DRAVIK_ROUTE_SEGMENT_FIELD(KV_Point<double>, Location)
    DRAVIK_ROUTE_SEGMENT_FIELD(double, TurnRadius)
    DRAVIK_ROUTE_SEGMENT_FIELD(double, LeftWidth)
    DRAVIK_ROUTE_SEGMENT_FIELD(double, RightWidth)
    DRAVIK_ROUTE_SEGMENT_FIELD(Dravik_Chunk_MilitaryTrainingRoute_VariationType, WidthVariation)
    DRAVIK_ROUTE_SEGMENT_FIELD(Dravik_Altitude, Floor)
    DRAVIK_ROUTE_SEGMENT_FIELD(Dravik_Altitude, TurnExitFloor)
    DRAVIK_ROUTE_SEGMENT_FIELD(Dravik_Chunk_MilitaryTrainingRoute_VariationType, FloorVariation)
    DRAVIK_ROUTE_SEGMENT_FIELD(KV_String, Notes)
    DRAVIK_ROUTE_SEGMENT_FIELD(LabelLocationType, LabelLocation)
    DRAVIK_ROUTE_SEGMENT_FIELD(double, ManualLabelLocation_Distance)
    DRAVIK_ROUTE_SEGMENT_FIELD(double, ManualLabelLocation_Direction)
    DRAVIK_ROUTE_SEGMENT_FIELD(LabelTextMethodType, LabelTextMethod)
    DRAVIK_ROUTE_SEGMENT_FIELD(KV_String, ManualLabelText)
#undef DRAVIK_ROUTE_SEGMENT_FIELD

    // The map options: the label's fields, as GetMapOptionFieldList declares them.
    void SetMapOptionsToDefault();
    void SetMapOptions(const Dravik_MilitaryTrainingRouteSegment &other);

    // The point's fields, declared once in file and hashing order: the writer, the reader, the
    // hash, the case check's limits and the route page's inputs all read them. The notes are
    // written when there are any; the label's fields come last, as written only when set.
    static const KV_FieldList<Dravik_MilitaryTrainingRouteSegment> &GetFieldList();
    // The label's fields (Dravik_AddPointLabelFields) as the point's list ends with them, in a
    // list of their own.
    static const KV_FieldList<Dravik_MilitaryTrainingRouteSegment> &GetMapOptionFieldList();

private:
    template <class Point, typename Point::LabelTextMethodType DefaultText,
              typename Point::LabelTextMethodType ManualText>
    friend void Dravik_AddPointLabelFields(KV_FieldList<Point> &, const KV_FieldKind<double> &,
                                           const KV_FieldKind<KV_String> &, uint8_t);

    KV_Point<double> Location;
    double TurnRadius;
    double LeftWidth;
    double RightWidth;
    Dravik_Chunk_MilitaryTrainingRoute_VariationType WidthVariation;
    Dravik_Altitude Floor;
    Dravik_Altitude TurnExitFloor;
    Dravik_Chunk_MilitaryTrainingRoute_VariationType FloorVariation;
    KV_String Notes;
    LabelLocationType LabelLocation;
    double ManualLabelLocation_Distance;
    double ManualLabelLocation_Direction;
    LabelTextMethodType LabelTextMethod;
    KV_String ManualLabelText;
};

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_MilitaryTrainingRouteSegment &segment);
// A sub-folder of the key; the notes and the label settings only where they differ from the defaults.
void Dravik_SetMilitaryTrainingRouteSegment(KV_RegistryFolder *folder, const KV_String &key,
                                            const Dravik_MilitaryTrainingRouteSegment &segment);
// A missing sub-folder gives the default segment; within one, a missing key gives its field's
// declared default.
Dravik_MilitaryTrainingRouteSegment
Dravik_GetMilitaryTrainingRouteSegment(const KV_RegistryFolder *folder, const KV_String &key,
                                       const Dravik_MilitaryTrainingRouteSegment &defaultSegment);

class Dravik_Chunk_MilitaryTrainingRoute : public Dravik_Chunk {
public:
    enum SideType : int32_t { Side_Both = 0, Side_Left = 1, Side_Right = 2 };

    static const KV_FieldList<Dravik_Chunk_MilitaryTrainingRoute> &GetFieldList();

    Dravik_Chunk_MilitaryTrainingRoute();
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_MilitaryTrainingRoute(*this); }
    bool ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument, bool units) const override;
    bool ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                 KVFO_DocumentStream &stream) const override;
    void CheckCase(Dravik_MessageSetGenerator &generator) const override;
    std::vector<KV_Point<double>> GetStoredLocations() const override;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;

    const KV_Array<Dravik_MilitaryTrainingRouteSegment> &GetSegments() const { return Segments; }
    void SetSegments(const KV_Array<Dravik_MilitaryTrainingRouteSegment> &value) {
        NoteUpdate();
        Segments = value;
    }

    // The route as flown: each turn with a radius replaced by its turn vertex and arc points, in
    // storage coordinates.
    KV_Array<Dravik_MilitaryTrainingRouteSegment> GetExpandedSegments() const;
    // The expanded route in the containing case's plane, as one segment.
    KVCG_Line GetCenterlineLineInPlaneCoords() const;
    double CalculateCenterlineLength() const;
    // The corridor's edge on one side as one segment, or both edges, the left one first. The legs
    // are offset in the current case's plane and the result given in the containing case's.
    KVCG_Line GetEdgeLineInPlaneCoords(SideType side) const;

private:
    KVCG_Line GetOneEdgeLine(SideType side) const;
    void CheckAvoidanceAreas(Dravik_MessageSetGenerator &generator) const;

    KV_Array<Dravik_MilitaryTrainingRouteSegment> Segments;
};

KV_UID Dravik_GetMilitaryTrainingRouteChunkTypeId();
const Dravik_ChunkType *Dravik_GetMilitaryTrainingRouteChunkType();
Dravik_Chunk_MilitaryTrainingRoute *Dravik_AddMilitaryTrainingRoute(Dravik_Case &aCase);
Dravik_Chunk_MilitaryTrainingRoute *Dravik_AddMilitaryTrainingRoute(const KV_UID &instanceId,
                                                                    Dravik_Case &aCase);
Dravik_Chunk_MilitaryTrainingRoute *Dravik_GetMilitaryTrainingRoute(const KV_UID &instanceId,
                                                                    Dravik_Case &aCase);
Dravik_Chunk_MilitaryTrainingRoute *Dravik_GetMilitaryTrainingRoute(const KV_String &name,
                                                                    Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_MilitaryTrainingRoute *>
Dravik_GetMilitaryTrainingRoutes(Dravik_Case &aCase);
KV_UID Dravik_GetDefaultMilitaryTrainingRouteInstanceId(Dravik_Case &aCase);
