#pragma once
// Picking the plot object under the cursor: every kind of plot object (grid points, point, line and
// area annotations, contours) searches for its object nearest to a query point and offers it to one
// manager, which keeps the nearest candidate and owns it; the candidate's report is what the user
// is shown. Distances are in the plot's projection coordinates.

#include "KVGIS_CoordinateSystem.h"
#include "KV_String.h"

#include <memory>

class LumaraPlot;

// The base of every picked object.
class Lumara_Plot_ProcessUserPropertiesAtPoint_UserObjectAdaptor {
public:
    virtual ~Lumara_Plot_ProcessUserPropertiesAtPoint_UserObjectAdaptor() = default;
    virtual KV_String GenerateReport() const { return "No Report Available"; }
};

using KVGIS_Dist = double;

class Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager {
public:
    // The query point, the pick radius in projection units and the same radius on the canvas.
    Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager(const KVGIS_Point &point,
                                                                      KVGIS_Dist searchDistance,
                                                                      KVGIS_Dist searchDistanceInMillimeters);
    Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager(
        const Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager &) = delete;
    Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager &
    operator=(const Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager &) = delete;

    // Replaces the closest object (deleting the previous one) and takes the adaptor over; the
    // distance may not exceed the closest distance so far.
    void SetClosestObject(double distance,
                          Lumara_Plot_ProcessUserPropertiesAtPoint_UserObjectAdaptor *adaptor);
    // Whether a candidate at the distance would be taken: strictly within the radius and strictly
    // nearer than the closest object so far, so that among equal distances the first stays.
    bool IsCandidate(double distance) const {
        return distance < SearchDistance && distance < DistanceToClosestObject;
    }
    const Lumara_Plot_ProcessUserPropertiesAtPoint_UserObjectAdaptor *GetClosestObject() const {
        return ClosestObject.get();
    }

    KVGIS_Point Point;
    KVGIS_Dist SearchDistance;
    KVGIS_Dist SearchDistanceInMillimeters;
    double DistanceToClosestObject;

private:
    std::unique_ptr<Lumara_Plot_ProcessUserPropertiesAtPoint_UserObjectAdaptor> ClosestObject;
};

// The searches, each consulting its layer's show switch and finding only what the plot shows.
void Lumara_Plot_SearchForNearestGridPoint(
    const LumaraPlot &plot, Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager &manager);
void Lumara_Plot_SearchForNearestPointAnnotation(
    const LumaraPlot &plot, Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager &manager);
void Lumara_Plot_SearchForNearestLineAnnotation(
    const LumaraPlot &plot, Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager &manager);
void Lumara_Plot_SearchForNearestAreaAnnotation(
    const LumaraPlot &plot, Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager &manager);
void Lumara_Plot_SearchForNearestContour(
    const LumaraPlot &plot, Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager &manager);
