#pragma once
// The toolbar buttons of the picture control: each selects a mouse tool for every picture glyph of
// the program (and shows pressed while that tool is current) or goes to the home view. The
// programs' own tools are added with AddMouseToolButton. Each function adds one button to a
// toolbar or to a spike of one; the toolbar owns the button's messages.

#include "KV_String.h"

class KVF_ToolbarGlyph;
class KVF_ToolbarSpike;
class KVPICxKVF_PictureGlyphMouseTool;

namespace KVPICxKVF_ToolbarButtons {

void AddMouseToolButton(KVF_ToolbarGlyph *toolbar, KVPICxKVF_PictureGlyphMouseTool *tool,
                        const KV_String &bitmapName, const KV_String &tooltip, const KV_String &helpTopics);
void AddMouseToolButton(KVF_ToolbarSpike spike, KVPICxKVF_PictureGlyphMouseTool *tool,
                        const KV_String &bitmapName, const KV_String &tooltip, const KV_String &helpTopics);

void AddZoomToolButton(KVF_ToolbarGlyph *toolbar, const KV_String &helpTopics);
void AddZoomToolButton(KVF_ToolbarSpike spike, const KV_String &helpTopics);
void AddGrabbingHandPanToolButton(KVF_ToolbarGlyph *toolbar, const KV_String &helpTopics);
void AddGrabbingHandPanToolButton(KVF_ToolbarSpike spike, const KV_String &helpTopics);
void AddFourArrowsPanToolButton(KVF_ToolbarGlyph *toolbar, const KV_String &helpTopics);
void AddFourArrowsPanToolButton(KVF_ToolbarSpike spike, const KV_String &helpTopics);
void AddDisplayPropertiesToolButton(KVF_ToolbarGlyph *toolbar, const KV_String &helpTopics);
void AddDisplayPropertiesToolButton(KVF_ToolbarSpike spike, const KV_String &helpTopics);
// Editing properties is not offered: the assertion "false" is raised before the button is added.
void AddEditPropertiesToolButton(KVF_ToolbarGlyph *toolbar, const KV_String &helpTopics);
void AddEditPropertiesToolButton(KVF_ToolbarSpike spike, const KV_String &helpTopics);
void AddHomeViewButton(KVF_ToolbarGlyph *toolbar, const KV_String &helpTopics);
void AddHomeViewButton(KVF_ToolbarSpike spike, const KV_String &helpTopics);

} // namespace KVPICxKVF_ToolbarButtons
