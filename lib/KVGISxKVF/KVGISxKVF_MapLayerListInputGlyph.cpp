/*
 * Lets the user edit an ordered list of map layers as grid rows, with each row's layer stored
 * inside its Options button and nowhere else. SetValue rebuilds the rows from a list, GetValue
 * reads the cells back into a new one, and a press of the button edits the stored layer in place.
 * The two column objects are the link between rows and values: a cell is looked up by its column's
 * address and then read or written through that column. Adding a layer first runs a dialog that
 * picks a registered type, then lets the base class make the row, then fills its cells.
 */
#include "KVGISxKVF_MapLayerListInputGlyph.h"

#include "KVF_ListGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_StandardDialogBox.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Registry.h"
#include "KV_SequenceNameGenerator.h"

namespace {

const char *const SourceFile = "lib/KVGISxKVF/KVGISxKVF_MapLayerListInputGlyph";

// The index of the "Options" column in the grid.
constexpr int32_t OptionsColumnIndex = 1;

const char *const TypeHelpTopics[] = {"KVGIS_MapBackground_Layers_id", "Lumara_OverlayingGrids_id",
                                      "KVGIS_BackgroundMapFormats_id",
                                      "KVGIS_MapBackground_Layers_Adding_id"};

// One registered layer type in the type dialog; a double click chooses it as OK does.
class MapLayerTypeListElement : public KVF_StringListGlyphElement {
public:
    // Both pointers are borrowed and are not deleted here. The dialog has to be alive for as long
    // as a double click can reach the element.
    MapLayerTypeListElement(KVGIS_MapLayerType *type, KVF_StandardDialogBox *dialog)
        : Type(type), Dialog(dialog) {}
    KV_String GetText() const override { return Type->GetTypeName(); }
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, KV_Point<long>,
                                    KVF_ListGlyph *) override {
        // The message is finished with before the dialog is told to accept, so nothing here
        // touches it once the dialog has responded.
        message.SetHandled();
        Dialog->RespondToOKButton();
    }
    KVGIS_MapLayerType *GetType() const { return Type; }

private:
    KVGIS_MapLayerType *Type;
    KVF_StandardDialogBox *Dialog;
};

// Asks for the type of the layer to add; null when the user cancels or no type has the focus.
KVGIS_MapLayerType *QueryMapLayerType() {
    KV_RegistryFolder *folder = KV_GetApplicationConfigurationRegistry()->GetFolder(
        KVGISxKVF_MapLayerListInputGlyph::SelectTypeFolderName);
    const KV_String last =
        KV_GetString(folder, KVGISxKVF_MapLayerListInputGlyph::LastSelectedTypeKey, KV_String());

    KVF_SimpleDialogBox dialog("Select type of map layer to add", KVF_StandardDialogBox::ButtonsBelowRight,
                               false);
    for (const char *topic : TypeHelpTopics)
        dialog.AddHelpTopic(topic, 0);
    auto *list = new KVF_ListGlyph(KVF_ListGlyph::ListMode_Flat);
    for (auto i = KVGIS_MapLayerType::GetRegisteredTypeIterator(); i.IsValid(); i.Increment()) {
        auto *element = new MapLayerTypeListElement(i.Value(), &dialog);
        list->InsertAsLastRoot(element);
        // The remembered type is matched by its name, so a type that is no longer registered under
        // that name simply gets no focus here.
        if (i.Value()->GetTypeName() == last)
            list->SetFocus(element, true);
    }
    list->SelectFocusElement(true);
    dialog.AddToClientArea(list, KV_String());
    try {
        // Cancelling arrives as an exception and not as a return value. Only that exception type
        // is caught; others pass on to the caller.
        dialog.Run();
    } catch (const KV_CancelCurrentOperationException &) {
        // The user's cancel: no layer is added and the remembered type stays.
        return nullptr;
    }
    // The cast gives null both for a missing focus element and for an element of another class, so
    // one test covers both. The list is read while the dialog is still in scope.
    auto *chosen = dynamic_cast<MapLayerTypeListElement *>(list->GetFocusElement());
    if (!chosen)
        return nullptr;
    // The name is stored only after a confirmed choice. The pointer returned next came from the
    // type registry's iterator, so it does not point into the dialog.
    KV_SetString(folder, KVGISxKVF_MapLayerListInputGlyph::LastSelectedTypeKey,
                 chosen->GetType()->GetTypeName());
    return chosen->GetType();
}

} // namespace

// ---- the Options button and its column ----

KVGISxKVF_MapLayerListInput_EditOptionsButtonGlyph::KVGISxKVF_MapLayerListInput_EditOptionsButtonGlyph()
    : KVF_StandardTextButtonGlyph("Options", ToggleMode_OneState, State_Up) {
    SetIsHorizontallyStretchable(false);
}

KVGISxKVF_MapLayerListInput_EditOptionsButtonGlyph::~KVGISxKVF_MapLayerListInput_EditOptionsButtonGlyph() =
    default;

// The base call comes first, so the press is announced before the options dialog opens. The dialog
// works on the member itself, so what it changes is what GetLayer, the row header and the list's
// GetValue read afterwards.
void KVGISxKVF_MapLayerListInput_EditOptionsButtonGlyph::DispatchButtonUpNotification() {
    KVF_ButtonGlyph::DispatchButtonUpNotification();
    Layer.DisplayOptionsDialogBox();
}

KVGISxKVF_GridColumn_MapLayerListInput_EditOptions::KVGISxKVF_GridColumn_MapLayerListInput_EditOptions()
    : KVF_StandardGridColumn<KVGIS_MapLayer>("Options") {}

KVGISxKVF_GridColumn_MapLayerListInput_EditOptions::~KVGISxKVF_GridColumn_MapLayerListInput_EditOptions() =
    default;

// A new cell holds a default-constructed layer until SetValue gives it a real one, so code that
// adds a row has to fill this column too.
KVF_Glyph *KVGISxKVF_GridColumn_MapLayerListInput_EditOptions::CreateNewElementGlyph() const {
    return new KVGISxKVF_MapLayerListInput_EditOptionsButtonGlyph;
}

// A null glyph or one of another class trips the assertion; if execution goes on, the result is a
// default layer, not a null dereference.
KVGIS_MapLayer KVGISxKVF_GridColumn_MapLayerListInput_EditOptions::GetValue(const KVF_Glyph *glyph) const {
    const auto *button = dynamic_cast<const KVGISxKVF_MapLayerListInput_EditOptionsButtonGlyph *>(glyph);
    KV_AssertText(button, "B", SourceFile);
    return button ? button->GetLayer() : KVGIS_MapLayer();
}

void KVGISxKVF_GridColumn_MapLayerListInput_EditOptions::SetValue(KVF_Glyph *glyph,
                                                                  const KVGIS_MapLayer &value) const {
    auto *button = dynamic_cast<KVGISxKVF_MapLayerListInput_EditOptionsButtonGlyph *>(glyph);
    KV_AssertText(button, "B", SourceFile);
    if (button)
        button->SetLayer(value);
}

// ---- rows and grid ----

KVGISxKVF_MapLayerListInput_StandardGridRow::~KVGISxKVF_MapLayerListInput_StandardGridRow() = default;

// The header is worked out at each call from the layer in the Options cell, so a name changed in
// the options dialog shows at the next query with no copy to update. While that cell does not
// exist yet, the default name with " Map Layer" after it stands in.
KV_String KVGISxKVF_MapLayerListInput_StandardGridRow::GetHeaderText() const {
    if (KVF_Glyph *element = GetElementGlyphIfItExists(OptionsColumnIndex)) {
        const auto *button =
            dynamic_cast<const KVGISxKVF_MapLayerListInput_EditOptionsButtonGlyph *>(element);
        KV_AssertText(button, "EOBG", SourceFile);
        if (button)
            return button->GetLayer().GetName();
    }
    return KV_GetDefaultName() + " Map Layer";
}

KVGISxKVF_MapLayerListInput_StandardGridGlyph::~KVGISxKVF_MapLayerListInput_StandardGridGlyph() = default;

// This override is what makes the grid's rows compute their own headers; with plain rows the layer
// names would not appear.
KVF_StandardGridRow *
KVGISxKVF_MapLayerListInput_StandardGridGlyph::Cust_CreateNewStandardGridRow(int32_t numColumns,
                                                                             const KV_String &headerText) {
    return new KVGISxKVF_MapLayerListInput_StandardGridRow(numColumns, headerText);
}

// ---- the list input ----

KVGISxKVF_MapLayerListInputGlyph::KVGISxKVF_MapLayerListInputGlyph()
    : KVF_SimpleGridGlyph(KVF_SimpleGrid_AddButton | KVF_SimpleGrid_DeleteButton |
                              KVF_SimpleGrid_MoveRowButtons,
                          ButtonsBelow) {
    SetButtonText_AddRow("&Add Layer");
    SetButtonText_DeleteRow("&Remove Layer");
    SetButtonText_MoveRowUp("Move &Up in List");
    SetButtonText_MoveRowDown("Move &Down in List");
    // This runs in the constructor's body, where virtual calls already reach this class's
    // overrides, Cust_CreateStandardGrid among them. The grid is first accessed after it.
    Initialize();
    ShowColumn.SetBackgroundColor(KVF_CheckBoxGlyph::BackgroundColor_Dialog);
    KVF_StandardGridGlyph *grid = AccessStandardGrid();
    grid->SetAutoUpdateColumnWidthsMethod(KVF_GridGlyph::IntelligentAutoUpdate);
    grid->SetExtraBoldFocusIndicator(true);
    // The order of these two calls fixes the column numbers that OptionsColumnIndex relies on.
    grid->AddColumn(ShowColumn);
    grid->AddColumn(OptionsColumn);
}

KVGISxKVF_MapLayerListInputGlyph::~KVGISxKVF_MapLayerListInputGlyph() = default;

KVF_SimpleGridStandardGridGlyph *KVGISxKVF_MapLayerListInputGlyph::Cust_CreateStandardGrid() {
    return new KVGISxKVF_MapLayerListInput_StandardGridGlyph(this);
}

// Rows are read from 0 upwards and added at the tail, so the list's order is the grid's current
// order, including moves made with the buttons. A grid without rows gives an empty list.
KVGIS_MapLayerList KVGISxKVF_MapLayerListInputGlyph::GetValue() const {
    KVGIS_MapLayerList list;
    const KVF_StandardGridGlyph *grid = AccessStandardGrid();
    for (int32_t row = 0; row < grid->GetNumRows(); ++row) {
        KVGIS_MapLayerListElement element;
        element.Show = ShowColumn.GetValue(grid->GetElementGlyph(row, &ShowColumn));
        element.Layer = OptionsColumn.GetValue(grid->GetElementGlyph(row, &OptionsColumn));
        list.AddToTail(element);
    }
    return list;
}

void KVGISxKVF_MapLayerListInputGlyph::SetValue(const KVGIS_MapLayerList &value) {
    // Clearing the flag lets the widths be fitted again for the new content. With an empty list no
    // fitting happens below and the flag stays false, so the first layer added later triggers it.
    ColumnWidthsFitted = false;
    KVF_StandardGridGlyph *grid = AccessStandardGrid();
    // Taking the last row each time means the remaining rows keep their indexes during the loop.
    while (grid->GetNumRows() > 0)
        grid->RemoveRow(grid->GetNumRows() - 1);
    bool added = false;
    for (auto *link = value.GetHead(); link; link = link->Next) {
        KVF_StandardGridRow *row = grid->AddRow(KV_String(), KVF_GridGlyph::AtEnd, 0);
        ShowColumn.SetValue(grid->GetElementGlyph(row, &ShowColumn), link->Value.Show);
        OptionsColumn.SetValue(grid->GetElementGlyph(row, &OptionsColumn), link->Value.Layer);
        added = true;
    }
    if (added)
        SizeColumnWidthsIfNecessary();
}

void KVGISxKVF_MapLayerListInputGlyph::SizeColumnWidthsIfNecessary() {
    if (ColumnWidthsFitted)
        return;
    // The flag is set before the fitting, so a call that arrived during it would return at once.
    ColumnWidthsFitted = true;
    KVF_StandardGridGlyph *grid = AccessStandardGrid();
    grid->FitRowHeaderWidth(0.5);
    grid->FitAllColumnWidths(KVF_GridGlyph::FitHeaderAndContents);
}

// The type is asked for before the base class adds its row, so a cancelled dialog leaves the grid
// as it was.
void KVGISxKVF_MapLayerListInputGlyph::Cust_HandleAddButtonPress(KVF_CommandMessage &command) {
    KVGIS_MapLayerType *type = QueryMapLayerType();
    if (!type)
        return;
    KVF_SimpleGridGlyph::Cust_HandleAddButtonPress(command);
    KVF_StandardGridGlyph *grid = AccessStandardGrid();
    // The new row is found through the focus, so this relies on the base handler leaving the focus
    // on the row it added. Without a focus row there is nothing to fill.
    KVF_StandardGridRow *row = grid->GetFocusRow();
    if (!row)
        return;
    OptionsColumn.SetValue(grid->GetElementGlyph(row, &OptionsColumn), type->CreateNew());
    ShowColumn.SetValue(grid->GetElementGlyph(row, &ShowColumn), true);
    // Fitting comes after the cells are filled, because the row header takes its text from the
    // layer just stored.
    SizeColumnWidthsIfNecessary();
}
