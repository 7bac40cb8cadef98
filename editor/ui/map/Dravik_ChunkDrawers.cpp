// The map's drawers of the chunk types, registered with the case model at start-up: each chunk
// class's picture on the map and, where the map decides it, its home view. The case model asks
// for them through Dravik_ChunkDrawer, so it needs no windows of its own. A self-registering unit:
// nothing refers to it, so it goes to the programs as object code.

#include "Dravik_ChunkDrawer.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_DrawArc.h"
#include "Dravik_DrawAttackRun.h"
#include "Dravik_DrawAvoidanceArea.h"
#include "Dravik_DrawElevation.h"
#include "Dravik_DrawFlightProfile.h"
#include "Dravik_DrawFlightTrack.h"
#include "Dravik_DrawGrid.h"
#include "Dravik_DrawImpedance.h"
#include "Dravik_DrawMilitaryOperatingArea.h"
#include "Dravik_DrawMilitaryTrainingRoute.h"
#include "Dravik_DrawNavAid.h"
#include "Dravik_DrawPointOfInterest.h"
#include "Dravik_DrawRadial.h"
#include "Dravik_DrawRunway.h"
#include "Dravik_DrawStaticPad.h"
#include "Dravik_DrawTarget.h"
#include "Dravik_DrawTrainingProfile.h"
#include "Dravik_DrawVTOLPad.h"
#include "Dravik_DrawWaypoint.h"
#include "Dravik_Model.h"
#include "Dravik_Picture.h"
#include "Dravik_View_Elevation.h"
#include "Dravik_View_Impedance.h"

#include <typeinfo>

namespace {
// Registers draw (and home, when given) for the chunks of class C.
template <class C, class Draw, class Home = std::nullptr_t> void Register(Draw draw, Home home = nullptr) {
    Dravik_ChunkDrawer drawer;
    drawer.Draw = [draw](const Dravik_Chunk &chunk, Dravik_ChunkDrawContext &context) {
        draw(static_cast<const C *>(&chunk), context);
    };
    if constexpr (!std::is_same_v<Home, std::nullptr_t>)
        drawer.GetDefaultHomeView = [home](const Dravik_Chunk &chunk) {
            return home(static_cast<const C *>(&chunk));
        };
    Dravik_SetChunkDrawer(typeid(C), std::move(drawer));
}

// The terrain chunks being edited show their page's data sources; otherwise their grids.
void DrawElevation(const Dravik_Chunk_Elevation *chunk, Dravik_ChunkDrawContext &context) {
    if (context.AreEditing())
        Dravik_View_Elevation_ManageMapDrawing(chunk, context);
    else
        Dravik_DrawElevation(chunk, context);
}
void DrawImpedance(const Dravik_Chunk_Impedance *chunk, Dravik_ChunkDrawContext &context) {
    if (context.AreEditing())
        Dravik_View_Impedance_ManageMapDrawing(chunk, context);
    else
        Dravik_DrawImpedance(chunk, context);
}
// A static profile is its pad turned to the profile's heading, when the case holds the pad.
void DrawStaticProfile(const Dravik_Chunk_StaticProfile *chunk, Dravik_ChunkDrawContext &context) {
    Dravik_Case *aCase = chunk->GetContainingCase();
    if (const Dravik_Chunk_StaticPad *pad =
            aCase ? Dravik_GetStaticPad(chunk->GetStaticPad(), *aCase) : nullptr)
        Dravik_DrawStaticPad(pad, context, chunk->GetHeading());
}

const struct Registration {
    Registration() {
        Register<Dravik_Chunk_Arc>(Dravik_DrawArc, Dravik_GetArcDefaultHomeView);
        Register<Dravik_Chunk_AttackRun>(Dravik_DrawAttackRun, Dravik_GetAttackRunDefaultHomeView);
        Register<Dravik_Chunk_AvoidanceArea>(Dravik_DrawAvoidanceArea,
                                             Dravik_GetAvoidanceAreaDefaultHomeView);
        Register<Dravik_Chunk_Elevation>(DrawElevation);
        Register<Dravik_Chunk_FlightProfile>(Dravik_DrawFlightProfile,
                                             Dravik_GetFlightProfileDefaultHomeView);
        Register<Dravik_Chunk_FlightTrack>(Dravik_DrawFlightTrack, Dravik_GetFlightTrackDefaultHomeView);
        Register<Dravik_Chunk_Grid>(Dravik_DrawGrid);
        Register<Dravik_Chunk_Impedance>(DrawImpedance);
        Register<Dravik_Chunk_MilitaryOperatingArea>(Dravik_DrawMilitaryOperatingArea,
                                                     Dravik_GetMilitaryOperatingAreaDefaultHomeView);
        Register<Dravik_Chunk_MilitaryTrainingRoute>(Dravik_DrawMilitaryTrainingRoute,
                                                     Dravik_GetMilitaryTrainingRouteDefaultHomeView);
        Register<Dravik_Chunk_NavAid>(Dravik_DrawNavAid, Dravik_GetNavAidDefaultHomeView);
        Register<Dravik_Chunk_PointOfInterest>(Dravik_DrawPointOfInterest,
                                               Dravik_GetPointOfInterestDefaultHomeView);
        Register<Dravik_Chunk_Radial>(Dravik_DrawRadial, Dravik_GetRadialDefaultHomeView);
        Register<Dravik_Chunk_Runway>(Dravik_DrawRunway, [](const Dravik_Chunk_Runway *chunk) {
            return Dravik_GetRunwayDefaultHomeView(chunk, Dravik_GetDefaultMapContextRadius());
        });
        Register<Dravik_Chunk_StaticPad>(
            [](const Dravik_Chunk_StaticPad *chunk, Dravik_ChunkDrawContext &context) {
                Dravik_DrawStaticPad(chunk, context, Dravik_NoHeading);
            },
            Dravik_GetStaticPadDefaultHomeView);
        Register<Dravik_Chunk_StaticProfile>(DrawStaticProfile);
        Register<Dravik_Chunk_Target>(Dravik_DrawTarget, Dravik_GetTargetDefaultHomeView);
        Register<Dravik_Chunk_TrainingProfile>(Dravik_DrawTrainingProfile,
                                               Dravik_GetTrainingProfileDefaultHomeView);
        Register<Dravik_Chunk_VTOLPad>(Dravik_DrawVTOLPad, [](const Dravik_Chunk_VTOLPad *chunk) {
            return Dravik_GetVTOLPadDefaultHomeView(chunk, Dravik_GetDefaultMapContextRadius());
        });
        Register<Dravik_Chunk_Waypoint>(Dravik_DrawWaypoint, Dravik_GetWaypointDefaultHomeView);
    }
} TheRegistration;
} // namespace
