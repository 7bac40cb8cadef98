#pragma once
// The case editor's own framework messages. The six commands, each with its update message, are
// sent by the toolbar and the main menu and answered by the workspace or the map: the three pane
// toggles, setting and resetting the map's home view, and the object options. The text pane takes
// note of a grid's change through the force-update notification. The map tells the edit views what
// the user did on it (an element selected or to be deleted, a point added) through the
// user-interface change notifications, which reach every glyph below the workspace, hidden panes
// included.

#include "KVF_Message.h"
#include "KVF_StandardCommands.h"
#include "KV_Point.h"
#include "KV_UID.h"

#include <cstdint>

class Dravik_ShowListPaneToggleCommandMessage : public KVF_StandardCommandMessage {};
class Dravik_ShowListPaneToggleCommandUpdateMessage : public KVF_StandardToggleCommandUpdateMessage {};
class Dravik_ShowMapPaneToggleCommandMessage : public KVF_StandardCommandMessage {};
class Dravik_ShowMapPaneToggleCommandUpdateMessage : public KVF_StandardToggleCommandUpdateMessage {};
class Dravik_ShowTextPaneToggleCommandMessage : public KVF_StandardCommandMessage {};
class Dravik_ShowTextPaneToggleCommandUpdateMessage : public KVF_StandardToggleCommandUpdateMessage {};
class Dravik_SetHomeViewCommandMessage : public KVF_StandardCommandMessage {};
class Dravik_SetHomeViewCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
class Dravik_ResetHomeViewCommandMessage : public KVF_StandardCommandMessage {};
class Dravik_ResetHomeViewCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
class Dravik_ObjectPropertiesCommandMessage : public KVF_StandardCommandMessage {};
class Dravik_ObjectPropertiesCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};

// A control grid re-sorted or resized its rows: the text pane records a pending change.
class Dravik_ForceTextPaneUpdateNotificationMessage : public KVF_NotificationMessage {};

// Routed depth first over every glyph below the target, glyphs of no extent included.
class Dravik_UserInterfaceChangeNotificationMessage : public KVF_NotificationMessage {
public:
    KVF_MessageRouter *GetRouter() override;
};

// An element of a chunk was selected on the map (edit false) or the user asked to edit it (true).
class Dravik_UserInterfaceChangeNotificationMessage_SegmentSelectedInMap
    : public Dravik_UserInterfaceChangeNotificationMessage {
public:
    Dravik_UserInterfaceChangeNotificationMessage_SegmentSelectedInMap(const KV_UID &chunkInstanceId,
                                                                       int32_t index, bool edit)
        : ChunkInstanceId(chunkInstanceId), Index(index), Edit(edit) {}
    KV_UID ChunkInstanceId;
    int32_t Index;
    bool Edit;
};

class Dravik_UserInterfaceChangeNotificationMessage_SegmentDeletedInMap
    : public Dravik_UserInterfaceChangeNotificationMessage {
public:
    Dravik_UserInterfaceChangeNotificationMessage_SegmentDeletedInMap(const KV_UID &chunkInstanceId,
                                                                      int32_t index)
        : ChunkInstanceId(chunkInstanceId), Index(index) {}
    KV_UID ChunkInstanceId;
    int32_t Index;
};

// The point clicked, in the case's storage coordinates.
class Dravik_UserInterfaceChangeNotificationMessage_PointAddedOnMap
    : public Dravik_UserInterfaceChangeNotificationMessage {
public:
    explicit Dravik_UserInterfaceChangeNotificationMessage_PointAddedOnMap(const KV_Point<double> &point)
        : Point(point) {}
    KV_Point<double> Point;
};

// Dispatches the message from the workspace with its own router and answers whether a glyph
// handled it; nothing happens (false) while no workspace is registered.
bool Dravik_DispatchUserInterfaceChangeNotificationMessage(
    Dravik_UserInterfaceChangeNotificationMessage &message);
bool Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(const KV_UID &chunkInstanceId,
                                                                                int32_t index, bool edit);
bool Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentDeletedInMap(const KV_UID &chunkInstanceId,
                                                                               int32_t index);
bool Dravik_DispatchUserInterfaceChangeNotificationMessage_PointAddedOnMap(const KV_Point<double> &point);
