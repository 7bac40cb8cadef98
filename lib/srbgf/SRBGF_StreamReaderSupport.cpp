#include "SRBGF_StreamReaderSupport.h"

#include "KVCG_TurtleCursor.h"
#include "SRBGF_Section_Attributes.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_Metadata.h"

KVCG_Line SRBGF_TraceFlightTrack(const SRBGF1p1Format_RunwayInfoStruct &runway, bool approach,
                                 int32_t numSteps, const std::function<SRBGF_TrackStep()> &nextStep) {
    KVCG_LineTurtleCursor turtle(KV_Point<double>(0, 0), 0);
    if (approach) {
        turtle.GoToLocation(runway.LandingThreshold);
        turtle.TurnToHeading(runway.ApproachHeading, 0);
    } else {
        turtle.GoToLocation(runway.TakeoffPoint);
        turtle.TurnToHeading(runway.DepartureHeading, 0);
    }
    turtle.TogglePenDown();
    for (int32_t s = 0; s < numSteps; ++s) {
        const SRBGF_TrackStep step = nextStep();
        if (step.Angle == 0)
            turtle.GoForward(step.Distance);
        else if (step.Angle < 0)
            turtle.TurnLeft(-step.Angle, step.Distance);
        else
            turtle.TurnRight(step.Angle, step.Distance);
    }
    return turtle.GetLine();
}

void SRBGF_AddFlightTrackSection(SRBGF_SectionTree &tree, const KVCG_Line &line, const KV_String &name,
                                 const KV_String &description, const char *typeName,
                                 const KV_String &runwayName) {
    SRBGF_Section_LINS *track = new SRBGF_Section_LINS("Flight Track", line);
    tree.AddBeforeENDFSection(track);
    track->AddAsFirstChild(new SRBGF_Section_DESS(name));
    track->AddAsLastChild(new SRBGF_Section_DESL(description));
    track->AddAsLastChild(new SRBGF_Section_ATRS("Track Type", typeName));
    track->AddAsLastChild(new SRBGF_Section_ATRS("Runway", runwayName));
}
