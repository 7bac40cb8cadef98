/*
 * Makes controls and form rows that edit pages can share, so that they look and behave alike. The
 * identity rows keep pointers to their text boxes and move names and notes between these and a
 * chunk; Add has to run before Load or Save. The other functions keep no state: they create a
 * control, fill or refresh one passed in, or drive a Dravik_TableCreator through the call sequence
 * of a row with several controls.
 */
#include "Dravik_ViewControls.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk.h"
#include "Dravik_ChunkInstanceSelectionGlyph.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_Model.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_View.h"

#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVR_Color.h"

KVF_TextEditGlyph *Dravik_CreateSingleLineTextBox(int32_t maxNumCharacters) {
    auto *box = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    box->SetMaxNumCharacters(maxNumCharacters);
    return box;
}

KVF_TextEditGlyph *Dravik_CreateMultiLineTextBox() {
    return new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_AutoResizingMultiLine);
}

void Dravik_IdentityRows::Add(Dravik_TableCreator &creator, const Dravik_ChunkType &type, bool withLongName) {
    // Load and Save use Name and Notes without a null test, so both boxes are made here in every
    // case.
    Name = Dravik_CreateSingleLineTextBox(type.GetMaxNameLength());
    // A name of fewer characters than the long name is still as wide as the long name's box.
    if (withLongName && type.GetMaxNameLength() < Dravik_GetMaxLongNameLength())
        Name->SetWidthInCharacters(Dravik_GetMaxLongNameLength());
    creator.Add("&Name", Name);
    if (withLongName) {
        // Made only on request. Load and Save test the pointer, so a type without a long name has
        // that field neither read nor written.
        LongName = Dravik_CreateSingleLineTextBox(Dravik_GetMaxLongNameLength());
        creator.Add("Lon&g Name", LongName);
    }
    Notes = Dravik_CreateMultiLineTextBox();
    creator.Add("N&otes", Notes);
}

void Dravik_IdentityRows::Load(const Dravik_Chunk &chunk) const {
    Name->SetText(chunk.GetInstanceName());
    if (LongName)
        LongName->SetText(chunk.GetLongName());
    Notes->SetText(chunk.GetNotes());
}

void Dravik_IdentityRows::Save(Dravik_Chunk &chunk) const {
    chunk.SetInstanceName(Name->GetText());
    if (LongName)
        chunk.SetLongName(LongName->GetText());
    chunk.SetNotes(Notes->GetText());
}

KVF_ExclusiveAlternativeControlGroupGlyph *Dravik_CreateElevationMethodGroup(KVF_Glyph *manualClient) {
    auto *group = new KVF_ExclusiveAlternativeControlGroupGlyph();
    // The first choice has no client control; the caller's glyph sits below the second.
    group->AddToBottom("Same as case reference point", nullptr,
                       KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    group->AddToBottom("Specify manually", manualClient,
                       KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    return group;
}

void Dravik_SetLabelTextIfChanged(KVF_StoredLabelGlyph *label, const KV_String &text) {
    // Makes the call cheap to repeat, for instance from an idle refresh: a label that already
    // shows the text is not touched.
    if (!(label->GetLabelText() == text))
        label->SetLabelText(text);
}

void Dravik_LoadNameDropdown(KVF_ParameterizedStringListDropdownGlyph<KV_String> *dropdown,
                             KV_ReadOnlyIterator<KV_String> names, const KV_String &stored) {
    // The list is set first, because the stored name may have to be added to it before it can be
    // selected.
    dropdown->SetElements(names);
    Dravik_SelectStoredName(dropdown, stored);
}

void Dravik_SelectStoredName(KVF_ParameterizedStringListDropdownGlyph<KV_String> *dropdown,
                             const KV_String &stored) {
    // A stored name missing from the list becomes an extra entry, so loading and saving a page
    // does not change it. With entries A and B and stored name C, the list becomes A, B, C with C
    // selected.
    if (!dropdown->IsMember(stored))
        dropdown->AddElement(stored);
    dropdown->SetValue(stored);
}

void Dravik_RefillNameDropdown(KVF_ParameterizedStringListDropdownGlyph<KV_String> *dropdown,
                               KV_ReadOnlyIterator<KV_String> names) {
    // Copied before the list is replaced, since the selection may not survive that. A name no
    // longer in the new list is not added back, unlike in Dravik_SelectStoredName.
    const KV_String previous = dropdown->GetValue();
    dropdown->SetElements(names);
    if (dropdown->IsMember(previous))
        dropdown->SetValue(previous);
}

KVGISxKVF_CoordinateInputGlyph *Dravik_CreateReferencePointLocationInput() {
    KVGIS_CoordinateSystemOptions_LongLat latitudeFirst(
        KVGIS_CoordinateSystemOptions_LongLat::DecimalDegrees);
    latitudeFirst.Order = 1;
    // Shows decimal degrees in WGS84 whatever coordinate system the case uses, and exchanges
    // values in the storage system.
    auto *input = new KVGISxKVF_CoordinateInputGlyph(
        KVGIS_CreateCoordinateSystem_LongLat(
            latitudeFirst, KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84))),
        Dravik_GetStoreageCoordinateSystem(), false);
    // Latitude above longitude in a text pane too narrow for both on one line.
    input->SetWrapping(true);
    return input;
}

KVF_StoredAttributeLabelGlyph *Dravik_CreateMessageLabel() {
    // Starts empty; the page sets the text when it has something to say.
    auto *label = new KVF_StoredAttributeLabelGlyph(KV_String());
    label->SetLabelTextColor(KVF_Color(KVR_Maroon));
    return label;
}

void Dravik_AddSpacedControlsRow(Dravik_TableCreator &creator, const KV_String &label,
                                 std::initializer_list<KVF_Glyph *> controls) {
    creator.AddLabel(label);
    creator.AddControl_Start();
    bool first = true;
    for (KVF_Glyph *control : controls) {
        // Spaces go only between controls: three controls get two spaces, and a single control
        // gets none.
        if (!first)
            creator.AddControl_AddSpace();
        creator.AddControl_AddControl(control);
        first = false;
    }
    creator.AddControl_End();
}

void Dravik_AddControlPairRow(Dravik_TableCreator &creator, const KV_String &label, KVF_Glyph *first,
                              const KV_String &between, KVF_Glyph *second, const KV_String &after) {
    creator.AddLabel(label);
    creator.AddControl_Start();
    creator.AddControl_AddControl(first);
    // Comes before the second control because it becomes part of that control's envelope name.
    // With between set to "to" and after set to "ft", the second control is named by the row label
    // and "to", while "ft" carries over to the first control of the next such row.
    creator.AddControl_AddLabel(between);
    creator.AddControl_AddControl(second);
    creator.AddControl_AddLabel(after);
    creator.AddControl_End();
}
