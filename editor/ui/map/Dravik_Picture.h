#pragma once
// The map picture of a case and the context every chunk draws with. A picture's options name the
// chunks to draw (by instance UID, or by type UID for every chunk of a type), each with a plot
// priority; a render clears to the plot options' background colour, draws the background maps and
// the noise significance boundary, then the chunks in three passes (annotation, multiple instance,
// single instance), each pass in the three draw stages, so higher priorities lie on top. Only the
// interactive picture (the map pane's) rebuilds the selection manager's handles, in its last pass,
// and draws the selection. The lines each pass draws are recorded so that labels of the last pass
// keep off them. Everything runs on the GUI thread.

#include "Dravik_Chunk.h"

#include "KVCG_Line.h"
#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_CoordinateSystemTransformation.h"
#include "KVGIS_Picture.h"
#include "KVPIC_DrawStageType.h"
#include "KV_Map.h"
#include "KV_Point.h"
#include "KV_UID.h"

#include <cstdint>
#include <vector>

class Dravik_CanvasDamageAccessor;
class Dravik_Chunk_PlotOptions;
class Dravik_FilteringOptions;
class Dravik_SelectionManager;
class KVPIC_CanvasPreciousLineRecorder;

// A higher priority is drawn later, on top.
enum Dravik_PlotPriorityType : int32_t {
    // The chunk annotates what is shown (map annotations of the viewed chunk and the plot options).
    Dravik_PlotPriority_Annotation = 0,
    // One of several objects of equal standing.
    Dravik_PlotPriority_MultipleInstance = 1,
    // The object the view or printed map is about.
    Dravik_PlotPriority_SingleInstance = 2,
};

struct Dravik_PictureOptions_ElementInfo {
    // A chunk's instance UID, or a chunk type's UID standing for every chunk of the type.
    KV_UID Id;
    Dravik_PlotPriorityType PlotPriority = Dravik_PlotPriority_Annotation;

    bool operator<(const Dravik_PictureOptions_ElementInfo &other) const {
        return PlotPriority < other.PlotPriority;
    }
};

struct Dravik_PictureOptions {
    // The live map pane: only then does a render rebuild the map handles and draw the selection.
    bool Interactive = false;
    std::vector<Dravik_PictureOptions_ElementInfo> Elements;
    // A fixed area of interest in storage coordinates, overriding the computed one.
    bool UseAreaOfInterest = false;
    KVCG_Polygon AreaOfInterest;

    void AddElement(const KV_UID &id, Dravik_PlotPriorityType priority);
    // The first single-instance element's id; the null UID when there is none.
    KV_UID GetFeatureElementIdIfExists() const;
};

// Built once per render and handed to every chunk's Draw. It owns its coordinate systems and
// transformations; the canvas, manager, accessor, recorder and plot options are borrowed.
class Dravik_ChunkDrawContext {
public:
    Dravik_ChunkDrawContext(KVGIS_Canvas &canvas, const KVGIS_CoordinateSystem &storeage,
                            const KVGIS_CoordinateSystem &plane, const Dravik_Chunk_PlotOptions *plotOptions);

    KVGIS_Canvas &Canvas;
    KVPIC_DrawStageType DrawStage = KVPIC_DrawStage_Areas;
    Dravik_PlotPriorityType PlotPriority = Dravik_PlotPriority_MultipleInstance;
    // Set only during the single-instance pass of the interactive picture.
    Dravik_SelectionManager *SelectionManager = nullptr;
    // Set only during the single-instance pass.
    Dravik_CanvasDamageAccessor *DamageAccessor = nullptr;
    KVPIC_CanvasPreciousLineRecorder *PreciousLineRecorder = nullptr;
    const Dravik_Chunk_PlotOptions *PlotOptions;
    KVGIS_CoordinateSystem StoreageCoordinateSystem;
    KVGIS_CoordinateSystem PlaneCoordinateSystem;
    KVGIS_CoordinateSystem ProjectionCoordinateSystem;
    KVGIS_CoordinateSystemTransformation StoreageToPlane;
    KVGIS_CoordinateSystemTransformation StoreageToProjection;
    KVGIS_CoordinateSystemTransformation PlaneToProjection;

    // Into canvas millimetres through the projection and the canvas's user-to-canvas transformation;
    // valid for printed maps as well as on screen.
    KV_Point<double> StoreageToCanvas(const KV_Point<double> &p) const;
    KVCG_Line StoreageToCanvas(const KVCG_Line &line) const;
    KVCG_Polygon StoreageToCanvas(const KVCG_Polygon &polygon) const;
    KV_Point<double> PlaneToCanvas(const KV_Point<double> &p) const;
    KVCG_Line PlaneToCanvas(const KVCG_Line &line) const;
    KVCG_Polygon PlaneToCanvas(const KVCG_Polygon &polygon) const;

    // The chunk being edited is drawn on the interactive map: chunks create their map handles.
    bool AreEditing() const;
};

class Dravik_Picture : public KVGIS_Picture {
public:
    Dravik_Picture() = default;

    // After SetPictureOptions the element list is in priority order, highest first.
    const Dravik_PictureOptions &GetPictureOptions() const { return Options; }
    // Sorts the elements and places each chunk of the current case in the list of the highest
    // priority that names it, once; entries naming neither a chunk nor a type are ignored.
    void SetPictureOptions(const Dravik_PictureOptions &options);
    // The one single-instance chunk, while it exists; null when there are none or several.
    Dravik_Chunk *GetInstanceChunkBeingEdited() const;

    const std::vector<KV_UID> &GetChunksToDraw(Dravik_PlotPriorityType priority) const;

    KVGIS_CoordinateSystem GetProjectionCoordinateSystem() const override;
    // Always in storage coordinates.
    void ComputeAreaOfInterest(KVCG_Polygon &area, KVGIS_CoordinateSystem &coordinateSystem) const override;
    void RenderGISPicture(KVGIS_Canvas &canvas) const override;

private:
    // Draws the list's chunks that still exist, stage by stage, each from the default state.
    static void DrawPass(Dravik_ChunkDrawContext &context, Dravik_PlotPriorityType priority,
                         const std::vector<KV_UID> &chunks, KVPIC_CanvasPreciousLineRecorder &recorder);
    void RenderChunks(KVGIS_Canvas &canvas) const;

    Dravik_PictureOptions Options;
    std::vector<KV_UID> ChunksToDrawList_PlotPriority_Annotation;
    std::vector<KV_UID> ChunksToDrawList_PlotPriority_MultipleInstance;
    std::vector<KV_UID> ChunksToDrawList_PlotPriority_SingleInstance;
};

// The map pane's picture, made on first use.
Dravik_Picture &Dravik_GetPicture();

// Whether chunks of the type can appear on the map: the multiple-instance user types except
// groups, aircraft substitutions, static profiles, reports, scenarios and history events, and the
// elevation and ground impedance types; false for a UID no type carries.
bool Dravik_IsMappableChunkType(const KV_UID &typeId);

// Appends, as annotation elements, every chunk that the filters (by chunk type UID) select, in the
// types' default sorted order; types the case's noise models do not use add nothing.
void Dravik_AddMapElements(Dravik_PictureOptions &options,
                           const KV_Map<KV_UID, Dravik_FilteringOptions> &annotations, Dravik_Case &aCase);
