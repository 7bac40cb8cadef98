#pragma once
// The case editor's own messages that the map uses: the commands that set and reset the home view
// of the object shown, and the user-interface change notification by which the map tells the edit
// views that a point was added on it. The notification travels depth first to every glyph below
// the application's top-level glyph, hidden panes included.

#include "KVF_Message.h"
#include "KVF_StandardCommands.h"
#include "KV_Point.h"

class Dravik_SetHomeViewCommandMessage : public KVF_StandardCommandMessage {};
class Dravik_SetHomeViewCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
class Dravik_ResetHomeViewCommandMessage : public KVF_StandardCommandMessage {};
class Dravik_ResetHomeViewCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};

class Dravik_UserInterfaceChangeNotificationMessage : public KVF_NotificationMessage {
public:
    KVF_MessageRouter *GetRouter() override;
};

class Dravik_UserInterfaceChangeNotificationMessage_PointAddedOnMap
    : public Dravik_UserInterfaceChangeNotificationMessage {
public:
    explicit Dravik_UserInterfaceChangeNotificationMessage_PointAddedOnMap(const KV_Point<double> &point)
        : Point(point) {}
    // Storage coordinates.
    KV_Point<double> Point;
};

// Whether a glyph handled the message.
bool Dravik_DispatchUserInterfaceChangeNotificationMessage(
    Dravik_UserInterfaceChangeNotificationMessage &message);
bool Dravik_DispatchUserInterfaceChangeNotificationMessage_PointAddedOnMap(const KV_Point<double> &point);
