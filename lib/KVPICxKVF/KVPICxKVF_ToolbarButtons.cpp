/*
 * Puts buttons for picture mouse tools and for the home view on a toolbar or on a toolbar spike.
 * The public functions come in pairs, one overload per kind of target, and both pass through
 * shared templates that pair a bitmap and tooltip with a command message and an update message.
 * The target's type then selects the AddButton overload that makes the toolbar call. No record of
 * added buttons is kept here, so a repeated call simply asks the target for another one.
 */
#include "KVPICxKVF_ToolbarButtons.h"

#include "KVF_ToolbarGlyph.h"
#include "KVPICxKVF_PictureGlyph.h"
#include "KVPICxKVF_PictureGlyphMouseTool.h"
#include "KV_Assert.h"

namespace {

const char *const SourceFile = "KVPICxKVF_ToolbarButtons.cpp";

// One bitmap button, with the toolbar's default activation and no auto-repeat, on a toolbar or a
// spike of one.
void AddButton(KVF_ToolbarGlyph *toolbar, const KV_String &bitmapName, KVF_StandardCommandMessage *command,
               KVF_StandardCommandUpdateMessage *update, const KV_String &tooltip,
               const KV_String &helpTopics) {
    // Activation and auto-repeat are left out here but spelled out in the spike overload, so a
    // change to either behaviour has to be considered in both places.
    toolbar->AddBitmapButton(bitmapName, command, update, tooltip, helpTopics);
}

void AddButton(KVF_ToolbarSpike spike, const KV_String &bitmapName, KVF_StandardCommandMessage *command,
               KVF_StandardCommandUpdateMessage *update, const KV_String &tooltip,
               const KV_String &helpTopics) {
    spike.AddBitmapButton(bitmapName, command, update, tooltip, helpTopics,
                          KVF_ToolbarGlyph::ButtonActive_Default, KVF_ToolbarGlyph::ButtonAutoRepeat_Off);
}

// Target is deduced as a toolbar pointer or a spike by value. Both AddButton overloads must stay
// declared above this template: they sit in an unnamed namespace, where argument-dependent lookup
// at instantiation would not find a later one.
template <class Target>
void AddToolButton(Target target, KVPICxKVF_PictureGlyphMouseTool *tool, const KV_String &bitmapName,
                   const KV_String &tooltip, const KV_String &helpTopics) {
    // Both messages get the same tool pointer, which ties the button's command and its update to
    // one tool. The messages are newly allocated per button and handed on; nothing here keeps or
    // deletes them.
    AddButton(target, bitmapName, new KVPICxKVF_SetMouseToolCommandMessage(tool),
              new KVPICxKVF_SetMouseToolCommandUpdateMessage(tool), tooltip, helpTopics);
}

// The program's tools with their pictures and tooltips.
KVPICxKVF_PictureGlyphMouseTool *ZoomTool() {
    // Fetched through a call when a button is added, not stored in a namespace-scope variable, so
    // the tool does not depend on the initialization order of static objects.
    return KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::GetTheZoomTool();
}
KVPICxKVF_PictureGlyphMouseTool *PanTool() {
    return KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::GetThePanTool();
}
KVPICxKVF_PictureGlyphMouseTool *DisplayPropertiesTool() {
    return KVPICxKVF_PropertiesPictureGlyphMouseTool::GetTheDisplayPropertiesTool();
}
KVPICxKVF_PictureGlyphMouseTool *EditPropertiesTool() {
    return KVPICxKVF_PropertiesPictureGlyphMouseTool::GetTheEditPropertiesTool();
}

// Plain pointers to literals need no constructor at startup; the conversion to KV_String happens
// in the call that adds the button.
const char *const ZoomToolBitmap = "KVF_MagnifyingGlassToolbarButtonBitmap";
const char *const GrabbingHandPanToolBitmap = "KVPICxKVF_PanTool_ToolbarButton";
const char *const FourArrowsPanToolBitmap = "KVPICxKVF_PanTool_FourArrows_ToolbarButton";
const char *const DisplayPropertiesToolBitmap = "KVPICxKVF_DisplayPropertiesTool_ToolbarButton";
const char *const EditPropertiesToolBitmap = "KVPICxKVF_EditPropertiesTool_ToolbarButton";
const char *const HomeViewBitmap = "KVPICxKVF_HomeView_ToolbarButton";

// Going to the home view is a command, not a mouse tool, so this bypasses AddToolButton and its
// messages carry no tool.
template <class Target> void AddHomeView(Target target, const KV_String &helpTopics) {
    AddButton(target, HomeViewBitmap, new KVPICxKVF_GotoHomeViewCommandMessage,
              new KVPICxKVF_GotoHomeViewCommandUpdateMessage, "Go To Home View", helpTopics);
}

template <class Target> void AddEditProperties(Target target, const KV_String &helpTopics) {
    KV_AssertFailed("false", SourceFile);
    AddToolButton(target, EditPropertiesTool(), EditPropertiesToolBitmap, "Edit Properties Tool", helpTopics);
}

} // namespace

namespace KVPICxKVF_ToolbarButtons {

// Entry point for a tool that has no function of its own below; the caller supplies the tool,
// picture and tooltip.
void AddMouseToolButton(KVF_ToolbarGlyph *toolbar, KVPICxKVF_PictureGlyphMouseTool *tool,
                        const KV_String &bitmapName, const KV_String &tooltip, const KV_String &helpTopics) {
    AddToolButton(toolbar, tool, bitmapName, tooltip, helpTopics);
}
void AddMouseToolButton(KVF_ToolbarSpike spike, KVPICxKVF_PictureGlyphMouseTool *tool,
                        const KV_String &bitmapName, const KV_String &tooltip, const KV_String &helpTopics) {
    AddToolButton(spike, tool, bitmapName, tooltip, helpTopics);
}

// Bitmap and tooltip are repeated in the spike overload, so change both together or the same tool
// will look different depending on where its button sits.
void AddZoomToolButton(KVF_ToolbarGlyph *toolbar, const KV_String &helpTopics) {
    AddToolButton(toolbar, ZoomTool(), ZoomToolBitmap, "Zoom Tool", helpTopics);
}
// For example, here Target becomes KVF_ToolbarSpike, so the call ends in the spike's
// AddBitmapButton with ButtonActive_Default and ButtonAutoRepeat_Off.
void AddZoomToolButton(KVF_ToolbarSpike spike, const KV_String &helpTopics) {
    AddToolButton(spike, ZoomTool(), ZoomToolBitmap, "Zoom Tool", helpTopics);
}
void AddGrabbingHandPanToolButton(KVF_ToolbarGlyph *toolbar, const KV_String &helpTopics) {
    AddToolButton(toolbar, PanTool(), GrabbingHandPanToolBitmap, "Pan Tool", helpTopics);
}
void AddGrabbingHandPanToolButton(KVF_ToolbarSpike spike, const KV_String &helpTopics) {
    AddToolButton(spike, PanTool(), GrabbingHandPanToolBitmap, "Pan Tool", helpTopics);
}
// Differs from the grabbing hand button in its picture alone: tool and tooltip are the same, so a
// toolbar given both has two buttons for one tool.
void AddFourArrowsPanToolButton(KVF_ToolbarGlyph *toolbar, const KV_String &helpTopics) {
    AddToolButton(toolbar, PanTool(), FourArrowsPanToolBitmap, "Pan Tool", helpTopics);
}
void AddFourArrowsPanToolButton(KVF_ToolbarSpike spike, const KV_String &helpTopics) {
    AddToolButton(spike, PanTool(), FourArrowsPanToolBitmap, "Pan Tool", helpTopics);
}
void AddDisplayPropertiesToolButton(KVF_ToolbarGlyph *toolbar, const KV_String &helpTopics) {
    AddToolButton(toolbar, DisplayPropertiesTool(), DisplayPropertiesToolBitmap, "Display Properties Tool",
                  helpTopics);
}
void AddDisplayPropertiesToolButton(KVF_ToolbarSpike spike, const KV_String &helpTopics) {
    AddToolButton(spike, DisplayPropertiesTool(), DisplayPropertiesToolBitmap, "Display Properties Tool",
                  helpTopics);
}
void AddEditPropertiesToolButton(KVF_ToolbarGlyph *toolbar, const KV_String &helpTopics) {
    AddEditProperties(toolbar, helpTopics);
}
void AddEditPropertiesToolButton(KVF_ToolbarSpike spike, const KV_String &helpTopics) {
    AddEditProperties(spike, helpTopics);
}
// Unlike the zoom and pan pairs, both overloads take picture and tooltip from AddHomeView, so one
// edit there reaches toolbars and spikes.
void AddHomeViewButton(KVF_ToolbarGlyph *toolbar, const KV_String &helpTopics) {
    AddHomeView(toolbar, helpTopics);
}
void AddHomeViewButton(KVF_ToolbarSpike spike, const KV_String &helpTopics) {
    AddHomeView(spike, helpTopics);
}

} // namespace KVPICxKVF_ToolbarButtons
