#pragma once
// Going to the field a message is about: the key of a field of a chunk ("Width", "Location_End1/X")
// or of a field of an element of the chunk's list, named by the element's place counted from one
// ("Segments/3/Distance"), turned into the control that edits it on the chunk's page, which then
// has the focus. A page whose rows know their fields finds the control by the chunk's field list
// (Dravik_View::FindFieldControl); a list's element is a row of the grid that shows the list, the
// field its column (Dravik_ControlGridGlyph::FindFieldOfKey), or else an input of the page's own
// that the page finds by the element's key (a month of the weather); any other page offers the row
// labelled as the field's declaration labels it. Where the page shows no control for the field,
// the page opens as it does for the object alone.

#include "Dravik_ViewId.h"

#include "KV_String.h"

#include <cstdint>

class Dravik_View;
class KVF_Glyph;

struct Dravik_FieldPlace {
    // The list's key; empty for a field of the chunk itself.
    KV_String ListKey;
    // The element's index, counted from zero; -1 for a field of the chunk itself.
    int32_t Index = -1;
    // The field's key in the chunk or the element: its first step names the field, any later one
    // a part of it ("Location_End1/X", "Power/Power"). Empty for an element of a list of bare
    // values.
    KV_String Key;
};

// The place a key names: a list's element where its second step is a place counted from one.
Dravik_FieldPlace Dravik_ParseFieldPlace(const KV_String &key);

// The control of the page shown in the text pane, which must be the view's, that edits the field
// under the key; null when the page shows none.
KVF_Glyph *Dravik_FindFieldControlOnPage(const Dravik_View &view, const KV_String &key);

// Moves the editor to the view at the next idle moment, as a user action of its own as
// Dravik_GoToView does, and then focuses the control of the field under the key on its page.
void Dravik_GoToViewField(const Dravik_ViewId &id, const KV_String &fieldKey);
