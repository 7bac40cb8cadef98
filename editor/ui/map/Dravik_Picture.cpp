/*
 * Resolves a list of chunk and type UIDs into three per-priority lists of chunk ids, then frames
 * and paints the map from those lists. SetPictureOptions fills the lists, and both the area of
 * interest and the render read them, so it has to run again before a change of elements shows. The
 * lists hold ids instead of pointers, and chunks are looked up in the current case at each use, so
 * one deleted in between is skipped. One draw context travels through a render and is altered from
 * pass to pass.
 */
#include "Dravik_Picture.h"

#include "Dravik_CanvasDamageAccessor.h"
#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_Report.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_DrawBackgroundMaps.h"
#include "Dravik_FilteringOptions.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_SortingAndFiltering.h"
#include "Dravik_SortingOptions.h"

#include "KVCG_AffineTransformation.h"
#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_MapLayerList.h"
#include "KVPIC_CanvasPreciousRecorders.h"
#include "KVR_Color.h"

#include <algorithm>
#include <set>

namespace {
// The box that stands for an area of interest whose listed chunks no longer exist, in plane metres.
constexpr double EmptyAreaHalfSide = 1000.0;
// The least width and height of a computed area of interest, in plane metres.
constexpr double MinimumAreaExtent = 1.0;

// Fetched at every conversion, so a draw context follows the canvas's present transformation and
// not one captured when the context was built.
const KVCG_AffineTransformation &UserToCanvas(const KVGIS_Canvas &canvas) {
    return canvas.GetPictureCanvas().GetUserToCanvasTransformation();
}
} // namespace

// ---- Dravik_PictureOptions ----

void Dravik_PictureOptions::AddElement(const KV_UID &id, Dravik_PlotPriorityType priority) {
    // Accepts duplicates and ids that name nothing; SetPictureOptions sorts both out.
    Elements.push_back({id, priority});
}

// Gives the same answer before and after SetPictureOptions sorts the elements, because the sort is
// stable. The id may be a type's UID as well as a chunk's.
KV_UID Dravik_PictureOptions::GetFeatureElementIdIfExists() const {
    for (const Dravik_PictureOptions_ElementInfo &e : Elements)
        if (e.PlotPriority == Dravik_PlotPriority_SingleInstance)
            return e.Id;
    return KV_UID();
}

// ---- Dravik_ChunkDrawContext ----

Dravik_ChunkDrawContext::Dravik_ChunkDrawContext(KVGIS_Canvas &canvas, const KVGIS_CoordinateSystem &storeage,
                                                 const KVGIS_CoordinateSystem &plane,
                                                 const Dravik_Chunk_PlotOptions *plotOptions)
    : Canvas(canvas), PlotOptions(plotOptions), StoreageCoordinateSystem(storeage),
      PlaneCoordinateSystem(plane), ProjectionCoordinateSystem(canvas.GetProjectionCoordinateSystem()),
      StoreageToPlane(KVGIS_GetTransformation(storeage, plane)),
      StoreageToProjection(KVGIS_GetTransformation(storeage, ProjectionCoordinateSystem)),
      PlaneToProjection(KVGIS_GetTransformation(plane, ProjectionCoordinateSystem)) {}

// The projection comes first because projection coordinates are the user space that the canvas
// transformation starts from; the two steps cannot be swapped.
KV_Point<double> Dravik_ChunkDrawContext::StoreageToCanvas(const KV_Point<double> &p) const {
    return UserToCanvas(Canvas).Transform(StoreageToProjection.Transform(p));
}
KVCG_Line Dravik_ChunkDrawContext::StoreageToCanvas(const KVCG_Line &line) const {
    return UserToCanvas(Canvas).Transform(StoreageToProjection.Transform(line));
}
KVCG_Polygon Dravik_ChunkDrawContext::StoreageToCanvas(const KVCG_Polygon &polygon) const {
    return UserToCanvas(Canvas).Transform(StoreageToProjection.Transform(polygon));
}
KV_Point<double> Dravik_ChunkDrawContext::PlaneToCanvas(const KV_Point<double> &p) const {
    return UserToCanvas(Canvas).Transform(PlaneToProjection.Transform(p));
}
KVCG_Line Dravik_ChunkDrawContext::PlaneToCanvas(const KVCG_Line &line) const {
    return UserToCanvas(Canvas).Transform(PlaneToProjection.Transform(line));
}
KVCG_Polygon Dravik_ChunkDrawContext::PlaneToCanvas(const KVCG_Polygon &polygon) const {
    return UserToCanvas(Canvas).Transform(PlaneToProjection.Transform(polygon));
}

// The manager is null until RenderChunks reaches the last pass of an interactive picture, so
// printed maps and the two lower passes yield false.
bool Dravik_ChunkDrawContext::AreEditing() const {
    return SelectionManager && PlotPriority == Dravik_PlotPriority_SingleInstance;
}

// ---- Dravik_Picture ----

void Dravik_Picture::SetPictureOptions(const Dravik_PictureOptions &options) {
    // The sort below reorders this copy; the caller's options keep their order.
    Options = options;
    // Needs a current case. The lists hold ids found in that case, so they must be rebuilt when
    // another case becomes current.
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    ChunksToDrawList_PlotPriority_Annotation.clear();
    ChunksToDrawList_PlotPriority_MultipleInstance.clear();
    ChunksToDrawList_PlotPriority_SingleInstance.clear();
    // Highest priority first; entries of equal priority keep the order they were added in.
    std::stable_sort(Options.Elements.begin(), Options.Elements.end(),
                     [](const auto &a, const auto &b) { return b < a; });
    // One set serves all three lists. With the highest priority visited first, a chunk named
    // singly as single instance (2) and again through its type as annotation (0) enters the
    // single-instance list; the later insert fails and the annotation list goes without it.
    std::set<KV_UID> placed;
    for (const Dravik_PictureOptions_ElementInfo &e : Options.Elements) {
        std::vector<KV_UID> &list = e.PlotPriority == Dravik_PlotPriority_SingleInstance
                                        ? ChunksToDrawList_PlotPriority_SingleInstance
                                    : e.PlotPriority == Dravik_PlotPriority_MultipleInstance
                                        ? ChunksToDrawList_PlotPriority_MultipleInstance
                                        : ChunksToDrawList_PlotPriority_Annotation;
        // An instance match wins over a type match.
        if (aCase.GetChunkByInstanceId(e.Id)) {
            if (placed.insert(e.Id).second)
                list.push_back(e.Id);
        } else if (Dravik_ChunkType::GetTypeFromId(e.Id)) {
            // The type is expanded here, once: a chunk of this type created later is not drawn
            // until the options are set again.
            for (auto it = aCase.GetChunksByTypeId(e.Id); it.IsValid(); it.Increment()) {
                const KV_UID &id = it.Value().Chunk->GetInstanceId();
                if (placed.insert(id).second)
                    list.push_back(id);
            }
        }
    }
}

// The reference is to the live list, whose contents the next SetPictureOptions replaces.
const std::vector<KV_UID> &Dravik_Picture::GetChunksToDraw(Dravik_PlotPriorityType priority) const {
    switch (priority) {
    case Dravik_PlotPriority_SingleInstance:
        return ChunksToDrawList_PlotPriority_SingleInstance;
    case Dravik_PlotPriority_MultipleInstance:
        return ChunksToDrawList_PlotPriority_MultipleInstance;
    default:
        return ChunksToDrawList_PlotPriority_Annotation;
    }
}

Dravik_Chunk *Dravik_Picture::GetInstanceChunkBeingEdited() const {
    // Counts listed ids, not surviving chunks: with two listed and one since deleted, the result
    // is still null.
    if (ChunksToDrawList_PlotPriority_SingleInstance.size() != 1)
        return nullptr;
    return Dravik_GetCurrentCase()->GetChunkByInstanceId(
        ChunksToDrawList_PlotPriority_SingleInstance.front());
}

KVGIS_CoordinateSystem Dravik_Picture::GetProjectionCoordinateSystem() const {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const KVGIS_CoordinateSystem storeage = Dravik_GetStoreageCoordinateSystem();
    const KV_Point<double> reference = Dravik_GetReferencePointLocation(aCase);
    // This default for the reference point is returned unchanged when the case has no plot
    // options.
    KVGIS_CoordinateSystem projection = KVGIS_GetDefaultProjectionCoordinateSystem(reference, storeage);
    // The layers decide whether or not they are shown.
    if (const Dravik_Chunk_PlotOptions *options = Dravik_GetPlotOptions(aCase))
        KVGIS_MapLayerList_RequiresProjection(options->GetBackgroundMaps_Layers(), projection, reference,
                                              storeage);
    return projection;
}

void Dravik_Picture::ComputeAreaOfInterest(KVCG_Polygon &area,
                                           KVGIS_CoordinateSystem &coordinateSystem) const {
    // Set ahead of the early returns, so each way out reports the system its polygon is in.
    coordinateSystem = Dravik_GetStoreageCoordinateSystem();
    if (Options.UseAreaOfInterest) {
        // A fixed area is passed on as given, without the minimum extent applied below.
        area = Options.AreaOfInterest;
        return;
    }
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const KVGIS_CoordinateSystemTransformation planeToStoreage =
        Dravik_GetPlaneToStoreageTransformation(aCase);
    // Tests the resolved lists, not the elements, so options whose ids all named nothing also get
    // the default home view. Listed chunks that have since gone take the box around the reference
    // point instead.
    if (ChunksToDrawList_PlotPriority_Annotation.empty() &&
        ChunksToDrawList_PlotPriority_MultipleInstance.empty() &&
        ChunksToDrawList_PlotPriority_SingleInstance.empty()) {
        area = planeToStoreage.Transform(KVCG_Polygon(Dravik_GetDefaultHomeView()));
        return;
    }
    // Only the highest non-empty priority frames the map: one single-instance chunk with fifty
    // annotations is framed on that chunk alone. There is no fall-back to a lower list if the
    // chosen one's chunks have gone.
    const std::vector<KV_UID> &listed = !ChunksToDrawList_PlotPriority_SingleInstance.empty()
                                            ? ChunksToDrawList_PlotPriority_SingleInstance
                                        : !ChunksToDrawList_PlotPriority_MultipleInstance.empty()
                                            ? ChunksToDrawList_PlotPriority_MultipleInstance
                                            : ChunksToDrawList_PlotPriority_Annotation;
    const KVGIS_CoordinateSystemTransformation storeageToPlane =
        Dravik_GetStoreageToPlaneTransformation(aCase);
    KVCG_BBox box;
    // Keeps the initial empty box out of the union. Otherwise a lone home view spanning x 5000 to
    // 6000 would be stretched back to 0.
    bool first = true;
    for (const KV_UID &id : listed) {
        const Dravik_Chunk *chunk = aCase.GetChunkByInstanceId(id);
        if (!chunk)
            continue;
        // The box is taken after the transformation, since a rectangle in storage coordinates need
        // not stay one in the plane.
        const KVCG_BBox home = storeageToPlane.Transform(chunk->GetHomeView()).GetBoundingBox();
        box = first ? home : KV_Union(box, home);
        first = false;
    }
    // Nothing found (or a point at the very origin): a box around the reference point.
    if (box.x == 0 && box.y == 0 && box.width == 0 && box.height == 0)
        box = KVCG_BBox(-EmptyAreaHalfSide, -EmptyAreaHalfSide, 2 * EmptyAreaHalfSide, 2 * EmptyAreaHalfSide);
    // Gives a point or a straight line an area to show. The origin corner stays put, so a point at
    // x = 300 becomes 300 to 301 and is not centred.
    box.width = std::max(box.width, MinimumAreaExtent);
    box.height = std::max(box.height, MinimumAreaExtent);
    area = planeToStoreage.Transform(KVCG_Polygon(box));
}

void Dravik_Picture::DrawPass(Dravik_ChunkDrawContext &context, Dravik_PlotPriorityType priority,
                              const std::vector<KV_UID> &chunks, KVPIC_CanvasPreciousLineRecorder &recorder) {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    // The context keeps a borrowed pointer to the caller's recorder, so chunks may draw through it
    // only while that recorder lives; each pass installs its own.
    context.PlotPriority = priority;
    context.PreciousLineRecorder = &recorder;
    // Stages form the outer loop: chunks A and B draw as A, B in the first stage, then A, B in the
    // next. Swapping the loops would let B's first stage cover A's last.
    for (int32_t stage = 0; stage < KVPIC_NumDrawStages; ++stage) {
        context.DrawStage = KVPIC_DrawStageType(stage);
        // Looked up again: a chunk may have gone since the options were set.
        for (const KV_UID &id : chunks)
            if (const Dravik_Chunk *chunk = aCase.GetChunkByInstanceId(id)) {
                // Keeps graphics state set by one chunk from leaking into the next.
                context.Canvas.SetToDefaultGraphicsState();
                chunk->Draw(context);
            }
    }
}

void Dravik_Picture::RenderChunks(KVGIS_Canvas &canvas) const {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const Dravik_Chunk_PlotOptions *plotOptions = Dravik_GetPlotOptions(aCase);
    canvas.Clear(plotOptions ? plotOptions->GetBackgroundColor() : KVR_White);
    // The maps go through all their stages before any chunk does, so even their last stage lies
    // beneath the chunks.
    for (int32_t stage = 0; stage < KVPIC_NumDrawStages; ++stage)
        Dravik_DrawBackgroundMaps(canvas, KVPIC_DrawStageType(stage));

    // Reads the projection from the canvas on construction, so the canvas must already have it.
    Dravik_ChunkDrawContext context(canvas, Dravik_GetStoreageCoordinateSystem(),
                                    Dravik_GetPlaneCoordinateSystem(aCase), plotOptions);
    // Runs before the first pass, while the context's recorder, accessor and manager are still
    // null.
    Dravik_DrawNoiseSignificanceBoundary(context, GetInstanceChunkBeingEdited());

    // Declared outside the blocks because the recorders that gather these lines end with their
    // blocks, and the last pass needs both sets.
    KVCG_Line annotationLines, multipleInstanceLines;
    {
        KVPIC_CanvasPreciousLineRecorder recorder(canvas.GetPictureCanvas());
        DrawPass(context, Dravik_PlotPriority_Annotation, ChunksToDrawList_PlotPriority_Annotation, recorder);
        annotationLines = recorder.GetPreciousLineInCanvasCoords();
    }
    {
        KVPIC_CanvasPreciousLineRecorder recorder(canvas.GetPictureCanvas());
        DrawPass(context, Dravik_PlotPriority_MultipleInstance,
                 ChunksToDrawList_PlotPriority_MultipleInstance, recorder);
        multipleInstanceLines = recorder.GetPreciousLineInCanvasCoords();
    }
    KVPIC_CanvasPreciousLineRecorder recorder(canvas.GetPictureCanvas());
    // Declared after the recorder it points to, and so destroyed before it.
    Dravik_CanvasDamageAccessor accessor(canvas.GetPictureCanvas(), &recorder, multipleInstanceLines,
                                         annotationLines);
    context.DamageAccessor = &accessor;
    // Left null for a non-interactive picture, which keeps AreEditing false in the last pass too.
    context.SelectionManager = Options.Interactive ? &Dravik_GetSelectionManager() : nullptr;
    DrawPass(context, Dravik_PlotPriority_SingleInstance, ChunksToDrawList_PlotPriority_SingleInstance,
             recorder);
}

void Dravik_Picture::RenderGISPicture(KVGIS_Canvas &canvas) const {
    if (!Options.Interactive) {
        RenderChunks(canvas);
        return;
    }
    Dravik_SelectionManager &manager = Dravik_GetSelectionManager();
    manager.BeginUpdate();
    // The manager never stays in its update state, whatever a chunk's drawing throws.
    const auto finish = [&] {
        // The update ends before the selection is drawn, and the drawing comes after the chunks so
        // that it lies on top of them.
        manager.EndUpdate();
        manager.DrawSelection(canvas.GetPictureCanvas());
    };
    try {
        RenderChunks(canvas);
    } catch (...) {
        // Closes the update begun above, then passes the original exception on to the caller.
        finish();
        throw;
    }
    finish();
}

Dravik_Picture &Dravik_GetPicture() {
    static Dravik_Picture picture;
    return picture;
}

// ---- Mappable types and annotations ----

bool Dravik_IsMappableChunkType(const KV_UID &typeId) {
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(typeId);
    if (!type || type->GetCategory() != Dravik_ChunkType::Category_User)
        return false;
    // Tested ahead of the instance number, so these two pass whatever theirs is, though they must
    // still be user types.
    if (typeId == Dravik_GetElevationChunkTypeId() || typeId == Dravik_GetImpedanceChunkTypeId())
        return true;
    if (type->GetInstanceNumber() != Dravik_ChunkType::InstanceNumber_Multiple)
        return false;
    // These types would otherwise be accepted, having passed the multiple-instance test.
    for (const KV_UID &excluded : {Dravik_GetGroupChunkTypeId(), Dravik_GetAircraftSubstitutionChunkTypeId(),
                                   Dravik_GetStaticProfileChunkTypeId(), Dravik_GetReportChunkTypeId(),
                                   Dravik_GetScenarioChunkTypeId(), Dravik_GetHistoryEventChunkTypeId()})
        if (typeId == excluded)
            return false;
    return true;
}

void Dravik_AddMapElements(Dravik_PictureOptions &options,
                           const KV_Map<KV_UID, Dravik_FilteringOptions> &annotations, Dravik_Case &aCase) {
    // The type is read from the filter itself; the map's key is not consulted.
    for (auto it = annotations.GetValueIterator(); it.IsValid(); it.Increment()) {
        const Dravik_FilteringOptions &filter = it.Value();
        const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(filter.GetChunkTypeId());
        if (!type || !type->ApplicableToCurrentlySelectedNoiseModels())
            continue;
        // Ids are selected now and only appended: the options still have to go to
        // SetPictureOptions, where a chunk also named at a higher priority loses its annotation
        // entry.
        const Dravik_SortingOptions sorting(filter.GetChunkTypeId());
        for (auto ids = Dravik_SortingAndFiltering_GetInstanceIdIterator(sorting, filter, aCase);
             ids.IsValid(); ids.Increment())
            options.AddElement(ids.Value(), Dravik_PlotPriority_Annotation);
    }
}
