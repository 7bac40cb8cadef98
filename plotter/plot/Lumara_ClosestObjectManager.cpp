/*
 * Holds the running minimum of a nearest-object search: the owned candidate and its distance
 * change together, and that distance is the bar IsCandidate sets for later offers.
 */
#include "Lumara_ClosestObjectManager.h"

#include "KVLOW_NumericLimits.h"
#include "KV_Assert.h"

// Starting from the largest double lets the first candidate inside the radius win.
Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager::
    Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager(const KVGIS_Point &point,
                                                                      KVGIS_Dist searchDistance,
                                                                      KVGIS_Dist searchDistanceInMillimeters)
    : Point(point), SearchDistance(searchDistance), SearchDistanceInMillimeters(searchDistanceInMillimeters),
      DistanceToClosestObject(KVLOW_NumericLimits<double>::MaxValue()) {}

void Lumara_Plot_ProcessUserPropertiesAtPoint_ClosestUserObjectManager::SetClosestObject(
    double distance, Lumara_Plot_ProcessUserPropertiesAtPoint_UserObjectAdaptor *adaptor) {
    // Equal distances pass and the radius is not tested here, so IsCandidate has to be asked
    // first: with 5 held, another 5 would replace it.
    KV_AssertText(distance <= DistanceToClosestObject, "aDistanceToClosestObject <= DistanceToClosestObject",
                  "Lumara_ClosestObjectManager");
    ClosestObject.reset(adaptor);
    DistanceToClosestObject = distance;
}
