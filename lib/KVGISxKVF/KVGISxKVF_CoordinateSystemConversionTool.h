#pragma once
// The coordinate-system conversion tool: "&Coordinate System Conversion Tool" in the Tools menu
// opens a dialog that converts one point from a chosen coordinate system to another and shows the
// result as text, which a button copies to the clipboard. The point is kept in WGS 84 longitude
// and latitude, so changing the "from" system keeps it where it is on the ground; the systems and
// the point are stored on OK and come back at the next opening.

// The menu command: builds the dialog and runs it. Closing it without OK throws
// KV_CancelCurrentOperationException and stores nothing.
void KVGIS_TOOLS_PLUGIN_RunCoordinateSystemConversionTool();
