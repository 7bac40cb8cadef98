/*
 * Sends change notifications through the application's top-level glyph with the router the message
 * itself names, then reports whether the message was marked handled.
 */
#include "Dravik_UserInterfaceMessages.h"

#include "KVF_Application.h"
#include "KVF_MessageRouter.h"
#include "KVF_TopLevelGlyph.h"

KVF_MessageRouter *Dravik_UserInterfaceChangeNotificationMessage::GetRouter() {
    return &KVF_DepthFirstSearchMessageRouterInstance_All;
}

bool Dravik_DispatchUserInterfaceChangeNotificationMessage(
    Dravik_UserInterfaceChangeNotificationMessage &message) {
    KVF_Glyph *root = KVF_ApplicationInstance ? KVF_ApplicationInstance->GetTopLevelGlyph() : nullptr;
    // With no application or no top-level glyph nothing is sent, and the caller sees the same
    // false as for an unhandled message.
    if (!root)
        return false;
    root->Dispatch(message, message.GetRouter());
    return message.IsHandled();
}

bool Dravik_DispatchUserInterfaceChangeNotificationMessage_PointAddedOnMap(const KV_Point<double> &point) {
    Dravik_UserInterfaceChangeNotificationMessage_PointAddedOnMap message(point);
    return Dravik_DispatchUserInterfaceChangeNotificationMessage(message);
}
