// The "Sorting" page of the application options dialog: whether flight track types are listed in
// their own order or alphabetically. The page type registers itself with the dialog as a static
// object.

#include "Dravik_SortingAndFiltering.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_FormRows.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_StringListDropdownGlyph.h"

namespace {
constexpr const char *CanonicalOrder = "canonical order (arrival, departure, closed pattern, interfacility)";
constexpr const char *AlphabeticalOrder =
    "alphabetical order (arrival, closed pattern, departure, interfacility)";

// What the page edits: whether flight track types keep their own order.
struct SortingSettings {
    bool CanonicalTrackTypeOrder = true;
};

SortingSettings CurrentSettings() {
    return {Dravik_GetSpecialSortingForFlightTrackTypes()};
}

void MakeCurrent(const SortingSettings &settings) {
    Dravik_SetSpecialSortingForFlightTrackTypes(settings.CanonicalTrackTypeOrder);
}

// The two orders, as wide as the alphabetical one.
struct TrackTypeOrderRow : KVF_ChoiceRow {
    TrackTypeOrderRow() : KVF_ChoiceRow({CanonicalOrder, AlphabeticalOrder}) {}
    Control *Make() const {
        auto *dropdown = new Control(KV_String(AlphabeticalOrder));
        for (const KV_String &entry : Entries)
            dropdown->AddElement(entry);
        return dropdown;
    }
};

class Sorting_OptionsHierarchyDialogBoxPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    Sorting_OptionsHierarchyDialogBoxPage() : KVF_PLUGIN_OptionsHierarchyDialogBoxPage("Sorting", nullptr) {
        // The label stands inline before the dropdown.
        auto &order =
            Rows.Add(KV_String(), TrackTypeOrderRow(),
                     KVF_RowField<SortingSettings, long>{
                         [](const SortingSettings &s) { return s.CanonicalTrackTypeOrder ? 0L : 1L; },
                         [](SortingSettings &s, const long &index) {
                             s.CanonicalTrackTypeOrder = index == 0;
                         }})
                .Within();
        Rows.Place([&order](KVF_FormColumnLayout &layout) {
            layout.AccessColumn()->AddToBottom(
                new KVF_InlineStoredTextClientLabelGlyph("Sort flight track types in  ", order.Get()));
        });
    }

    void AddClientControls(KVF_ColumnGlyph *column) override {
        KVF_FormColumnLayout layout(column);
        Rows.Build(layout, CurrentSettings());
    }
    void LoadControls() const override { Rows.Load(CurrentSettings()); }
    void SaveControls() override {
        SortingSettings settings = CurrentSettings();
        Rows.Save(settings);
        MakeCurrent(settings);
    }
    void SaveData() override { Saved = CurrentSettings(); }
    void RestoreData() override { MakeCurrent(Saved); }

private:
    KVF_FormRows<SortingSettings, KVF_FormColumnLayout> Rows;
    SortingSettings Saved;
};

class Sorting_ApplicationOptionsDialogBoxPageType : public KVF_PLUGIN_ApplicationOptionsDialogBoxPageType {
public:
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *CreateEditPage() override {
        return new Sorting_OptionsHierarchyDialogBoxPage;
    }
};

Sorting_ApplicationOptionsDialogBoxPageType PageTypeInstance;
} // namespace
