// The "Sorting" page of the application options dialog: whether flight track types are listed in
// their own order or alphabetically. The page type registers itself with the dialog as a static
// object.

#include "Dravik_SortingAndFiltering.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_StringListDropdownGlyph.h"

namespace {
constexpr const char *CanonicalOrder = "canonical order (arrival, departure, closed pattern, interfacility)";
constexpr const char *AlphabeticalOrder =
    "alphabetical order (arrival, closed pattern, departure, interfacility)";

class Sorting_OptionsHierarchyDialogBoxPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    Sorting_OptionsHierarchyDialogBoxPage() : KVF_PLUGIN_OptionsHierarchyDialogBoxPage("Sorting", nullptr) {}

    void AddClientControls(KVF_ColumnGlyph *column) override {
        Control_TrackTypeOrder =
            new KVF_ParameterizedStringListDropdownGlyph<KV_String>(KV_String(AlphabeticalOrder));
        Control_TrackTypeOrder->AddElement(CanonicalOrder);
        Control_TrackTypeOrder->AddElement(AlphabeticalOrder);
        column->AddToBottom(
            new KVF_InlineStoredTextClientLabelGlyph("Sort flight track types in  ", Control_TrackTypeOrder));
    }

    void LoadControls() const override {
        Control_TrackTypeOrder->SetValueByIndex(Dravik_GetSpecialSortingForFlightTrackTypes() ? 0 : 1);
    }

    void SaveControls() override {
        Dravik_SetSpecialSortingForFlightTrackTypes(Control_TrackTypeOrder->GetValueByIndex() == 0);
    }

    void SaveData() override { Saved = Dravik_GetSpecialSortingForFlightTrackTypes(); }
    void RestoreData() override { Dravik_SetSpecialSortingForFlightTrackTypes(Saved); }

private:
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *Control_TrackTypeOrder = nullptr;
    bool Saved = true;
};

class Sorting_ApplicationOptionsDialogBoxPageType : public KVF_PLUGIN_ApplicationOptionsDialogBoxPageType {
public:
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *CreateEditPage() override {
        return new Sorting_OptionsHierarchyDialogBoxPage;
    }
};

Sorting_ApplicationOptionsDialogBoxPageType PageTypeInstance;
} // namespace
