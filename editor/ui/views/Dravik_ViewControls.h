#pragma once
// What the edit pages build alike: the identity rows of a chunk ("&Name", "Lon&g Name",
// "N&otes") with the name limited to the chunk type's longest name and the long name to the
// model's limit, loaded from the chunk and saved into it, for the pages that lay out their own
// rows (the pages on form rows use Dravik_RowsView.h); and the elevation-method choice of the
// located objects ("Same as case reference point" or "Specify manually" with the manual inputs as
// the second choice's client). Stored numbers go into their inputs through the inputs' stored-value
// path, so a value beyond an input's limits is shown as stored and refused at the next user action.

#include "Dravik_ChunkInstanceSelectionGlyph.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Model.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_View.h"

#include "KVGISxKVF_CoordinateInputGlyph.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>
#include <initializer_list>

class Dravik_Chunk;
class Dravik_ChunkType;
class Dravik_TableCreator;
class KVF_ExclusiveAlternativeControlGroupGlyph;
class KVF_Glyph;
class KVF_StoredLabelGlyph;
class KVF_TextEditGlyph;
class KVPUxKVF_ValueWithUnitsInputGlyph;

// A one-line text box that holds at most the number of characters.
KVF_TextEditGlyph *Dravik_CreateSingleLineTextBox(int32_t maxNumCharacters);
// A text box that grows with its number of lines.
KVF_TextEditGlyph *Dravik_CreateMultiLineTextBox();

struct Dravik_IdentityRows {
    KVF_TextEditGlyph *Name = nullptr;
    // Null on the pages without a long-name row.
    KVF_TextEditGlyph *LongName = nullptr;
    KVF_TextEditGlyph *Notes = nullptr;

    // The rows, in the order name, long name (when asked for), notes.
    void Add(Dravik_TableCreator &creator, const Dravik_ChunkType &type, bool withLongName);
    void Load(const Dravik_Chunk &chunk) const;
    void Save(Dravik_Chunk &chunk) const;
};

// The two choices of the elevation method; the manual client is enabled only while its choice is.
KVF_ExclusiveAlternativeControlGroupGlyph *Dravik_CreateElevationMethodGroup(KVF_Glyph *manualClient);

// Replaces the label's text only when it differs, so that an idle refresh that finds the same text
// lays nothing out again.
void Dravik_SetLabelTextIfChanged(KVF_StoredLabelGlyph *label, const KV_String &text);

class KVF_StoredAttributeLabelGlyph;
template <class T> class KVF_ParameterizedStringListDropdownGlyph;
template <class T> class KV_ReadOnlyIterator;

// The name dropdowns of the aircraft pages: the names offered, and the stored name added as one
// more entry when they lack it, so that a name no library holds stays selectable; the stored name
// is then selected.
void Dravik_LoadNameDropdown(KVF_ParameterizedStringListDropdownGlyph<KV_String> *dropdown,
                             KV_ReadOnlyIterator<KV_String> names, const KV_String &stored);
// Selects the stored name, adding it as one more entry when the dropdown lacks it.
void Dravik_SelectStoredName(KVF_ParameterizedStringListDropdownGlyph<KV_String> *dropdown,
                             const KV_String &stored);
// Replaces the entries (the first becomes the selection) and selects the previous choice again
// when the new entries hold it; the dropdown itself asks for the layout that fits it to them.
void Dravik_RefillNameDropdown(KVF_ParameterizedStringListDropdownGlyph<KV_String> *dropdown,
                               KV_ReadOnlyIterator<KV_String> names);
// An empty note beside a control, in maroon: what is wrong with the control's value.
KVF_StoredAttributeLabelGlyph *Dravik_CreateMessageLabel();
// The input of the site's reference point: WGS 84 latitude then longitude in decimal degrees,
// giving the point in storage coordinates.
KVGISxKVF_CoordinateInputGlyph *Dravik_CreateReferencePointLocationInput();
// The label, then the controls on its row with a space between each two; a control's note goes
// last, so that a note never moves the controls.
void Dravik_AddSpacedControlsRow(Dravik_TableCreator &creator, const KV_String &label,
                                 std::initializer_list<KVF_Glyph *> controls);
// A pair of controls (east-west, then north-south) on one row under the label, with the texts
// between and after them.
void Dravik_AddControlPairRow(Dravik_TableCreator &creator, const KV_String &label, KVF_Glyph *first,
                              const KV_String &between, KVF_Glyph *second, const KV_String &after);
