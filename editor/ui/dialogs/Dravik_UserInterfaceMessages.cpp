/*
 * Sends the map's change notifications to the glyphs below the workspace. The three typed
 * functions build their message as a local and pass it to the general one, which looks up the
 * workspace, dispatches with the message's own router and returns whether it was handled.
 */
#include "Dravik_UserInterfaceMessages.h"

#include "Dravik_Workspace.h"

#include "KVF_Glyph.h"
#include "KVF_MessageRouter.h"

KVF_MessageRouter *Dravik_UserInterfaceChangeNotificationMessage::GetRouter() {
    return &KVF_DepthFirstSearchMessageRouterInstance_All;
}

bool Dravik_DispatchUserInterfaceChangeNotificationMessage(
    Dravik_UserInterfaceChangeNotificationMessage &message) {
    KVF_Glyph *workspace = Dravik_GetWorkspace();
    if (!workspace)
        return false;
    // The message is a local of the calling function in the typed variants, so a glyph that needs
    // its data after Dispatch has returned must copy it.
    workspace->Dispatch(message, message.GetRouter());
    return message.IsHandled();
}

bool Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(const KV_UID &chunkInstanceId,
                                                                                int32_t index, bool edit) {
    Dravik_UserInterfaceChangeNotificationMessage_SegmentSelectedInMap message(chunkInstanceId, index, edit);
    return Dravik_DispatchUserInterfaceChangeNotificationMessage(message);
}

bool Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentDeletedInMap(const KV_UID &chunkInstanceId,
                                                                               int32_t index) {
    Dravik_UserInterfaceChangeNotificationMessage_SegmentDeletedInMap message(chunkInstanceId, index);
    return Dravik_DispatchUserInterfaceChangeNotificationMessage(message);
}

bool Dravik_DispatchUserInterfaceChangeNotificationMessage_PointAddedOnMap(const KV_Point<double> &point) {
    Dravik_UserInterfaceChangeNotificationMessage_PointAddedOnMap message(point);
    return Dravik_DispatchUserInterfaceChangeNotificationMessage(message);
}
