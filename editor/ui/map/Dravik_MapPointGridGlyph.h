#pragma once
// The editable grid of a chunk whose rows are points drawn on the map: the boundary points of an
// operating area ("~Point~") and the segment points of a training route ("~Segment~"). A row and
// its point on the map select each other under the key made of the chunk's instance UID, the kind
// word and the row index; a click with the map's add tool while the grid is shown and enabled
// becomes a new row after the selected one, at exactly the clicked place. Where no point was
// clicked, Dravik_ComputeNewPointLocation says where a new point goes. The grid's columns are
// declared once, as those of every column grid (Dravik_ColumnGridGlyph).

#include "Dravik_ColumnGridGlyph.h"

#include "KV_Array.h"
#include "KV_Point.h"
#include "KV_String.h"
#include "KV_ToString.h"
#include "KV_UID.h"

#include <cstdint>
#include <optional>

class Dravik_Case;
class Dravik_Chunk;
class KVF_NotificationMessage;

// The point of the map's notification that a point was clicked with the add tool; none for any
// other notification.
std::optional<KV_Point<double>> Dravik_GetPointAddedOnMap(KVF_NotificationMessage &message);

// A grid of the chunk's points (the items), with its columns declared once as any column grid.
template <class Chunk, class Item>
class Dravik_MapPointGridGlyph : public Dravik_ColumnGridGlyph<Chunk, Item> {
public:
    Dravik_MapPointGridGlyph(Dravik_View *view, const KV_String &itemName, uint32_t flags,
                             const KV_String &toolbarLabelText, const KV_UID &chunkInstanceId,
                             const KV_String &mapKindWord)
        : Dravik_ColumnGridGlyph<Chunk, Item>(view, itemName, flags, toolbarLabelText),
          ChunkInstanceId(chunkInstanceId), MapKindWord(mapKindWord) {}

    // The base grid's handling of the map's notifications, then a point added on the map.
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override {
        Dravik_ControlGridGlyph::HandleNotification(message, secondTry);
        if (message.IsHandled() || secondTry || !this->IsEnabled())
            return;
        if (const std::optional<KV_Point<double>> point = Dravik_GetPointAddedOnMap(message))
            AddPointFromMap(*point);
    }
    KV_String GetSelectedItemMapName() const override {
        return ChunkInstanceId.GetTextRepresentation() + MapKindWord +
               KV_ToString(this->GetSelectedItemIndex());
    }

    const KV_UID &GetChunkInstanceId() const { return ChunkInstanceId; }
    // True only while an add of a point clicked on the map runs.
    bool IsPointFromMapPending() const { return PointFromMapPending; }
    const KV_Point<double> &GetPendingMapPoint() const { return PendingMapPoint; }

private:
    void AddPointFromMap(const KV_Point<double> &point) {
        // The add may end in an exception (a refused validation cancels it); the point must not stay
        // pending for the next add.
        struct ClearPending {
            bool &Flag;
            ~ClearPending() { Flag = false; }
        } clear{PointFromMapPending};
        PointFromMapPending = true;
        PendingMapPoint = point;
        this->Add();
        this->ScrollToShowSelectedItem();
    }

    KV_UID ChunkInstanceId;
    KV_String MapKindWord;
    bool PointFromMapPending = false;
    KV_Point<double> PendingMapPoint{0, 0};
};

// Where a point inserted at the index into the chain of points (storage coordinates) goes: the
// case's default location into an empty chain; the one point moved by the step in longitude; else,
// in the case's plane coordinates, the midpoint of the leg the index falls in, or, before the first
// or after the last point, the first or last leg extended by half its length.
KV_Point<double> Dravik_ComputeNewPointLocation(const KV_Array<KV_Point<double>> &points, int32_t index,
                                                double singlePointLongitudeStep, Dravik_Case &aCase);

// What a length or area shown on a page of such a chunk depends on: the chunk's full checksum and
// the site's (whose reference point places the plane the geometry is measured in). A page computes
// the figure again only when this changes, since over thousands of points that costs more than an
// idle pass may.
KV_UID Dravik_ComputeGeometryFigureKey(const Dravik_Chunk &chunk, Dravik_Case &aCase);
