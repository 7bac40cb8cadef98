// The physical-units page of the application options dialog: the default unit of every registered
// category, one drop-down each, in registration order. The page type registers itself with the
// dialog as a static object and offers the page only while some category is registered. A saved
// choice takes effect at once for everything formatted through the categories; Cancel brings back
// the defaults as last applied (those the dialog opened with, when nothing was applied); the
// configuration store gets them when the program ends.

#include "KVF_ColumnGlyph.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVPU_PhysicalUnits.h"
#include "KVPUxKVF_PhysicalUnitsTable.h"
#include "KV_Assert.h"
#include "KV_List.h"

#include <memory>
#include <vector>

namespace {

const char *const SourceFile = "lib/KVPUxKVF/KVPUxKVF_PhysicalUnitsOptionsPage";

using UnitsDropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

class ApplicationOptionsDialogBoxPage_PhysicalUnits : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    ApplicationOptionsDialogBoxPage_PhysicalUnits()
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage("Physical Units Description", "Physical Units", nullptr) {}
    ~ApplicationOptionsDialogBoxPage_PhysicalUnits() override;

    void AddClientControls(KVF_ColumnGlyph *column) override;
    void LoadControls() const override;
    void SaveControls() override;
    void SaveData() override;
    void RestoreData() override;
    void ValidatePage() override {}

private:
    struct RowInfoStruct {
        KVPU_PhysicalUnitsCategory *Category;
        // Owned by the table.
        UnitsDropdown *Dropdown;
    };

    std::vector<RowInfoStruct> Rows;
    // Copies of the registered categories in registration order, as they were when saved.
    std::vector<std::unique_ptr<KVPU_PhysicalUnitsCategory>> SavedCategories;
};

ApplicationOptionsDialogBoxPage_PhysicalUnits::~ApplicationOptionsDialogBoxPage_PhysicalUnits() = default;

void ApplicationOptionsDialogBoxPage_PhysicalUnits::AddClientControls(KVF_ColumnGlyph *column) {
    // A rebuilt client has new drop-downs.
    Rows.clear();
    KVF_TableLayoutGlyph *table = KVPUxKVF_CreatePhysicalUnitsTable();
    int32_t row = 1;
    for (KV_ReadOnlyIterator<KVPU_PhysicalUnitsCategory *> it =
             KVPU_PhysicalUnitsCategory::GetRegisteredCategories();
         it.IsValid(); it.Increment()) {
        KVPU_PhysicalUnitsCategory *category = it.Value();
        auto *dropdown = new UnitsDropdown(UnitsDropdown::Width_WidestElement, nullptr, nullptr);
        for (KV_ReadOnlyIterator<KVPU_PhysicalUnits> units = category->GetStandardUnitsList();
             units.IsValid(); units.Increment())
            dropdown->AddElement(units.Value().GetName());
        KVPUxKVF_SetPhysicalUnitsTableRow(table, row++, category->GetCategoryName(), dropdown);
        Rows.push_back({category, dropdown});
    }
    column->AddToEnd(table);
}

void ApplicationOptionsDialogBoxPage_PhysicalUnits::LoadControls() const {
    for (const RowInfoStruct &row : Rows)
        row.Dropdown->SetValue(row.Category->GetDefaultUnitsName());
}

void ApplicationOptionsDialogBoxPage_PhysicalUnits::SaveControls() {
    for (const RowInfoStruct &row : Rows)
        row.Category->SetDefaultUnits(row.Dropdown->GetValue());
}

void ApplicationOptionsDialogBoxPage_PhysicalUnits::SaveData() {
    SavedCategories.clear();
    for (KV_ReadOnlyIterator<KVPU_PhysicalUnitsCategory *> it =
             KVPU_PhysicalUnitsCategory::GetRegisteredCategories();
         it.IsValid(); it.Increment())
        SavedCategories.push_back(std::make_unique<KVPU_PhysicalUnitsCategory>(
            *it.Value(), KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister));
}

void ApplicationOptionsDialogBoxPage_PhysicalUnits::RestoreData() {
    size_t index = 0;
    KV_ReadOnlyIterator<KVPU_PhysicalUnitsCategory *> it =
        KVPU_PhysicalUnitsCategory::GetRegisteredCategories();
    for (; it.IsValid() && index < SavedCategories.size(); it.Increment(), ++index)
        *it.Value() = *SavedCategories[index];
    KV_AssertText(!it.IsValid() && index == SavedCategories.size(),
                  "RegisteredCategories.GetLength () == SavedCategories.GetLength ()", SourceFile);
}

class ApplicationOptionsDialogBoxPageType_PhysicalUnits
    : public KVF_PLUGIN_ApplicationOptionsDialogBoxPageType {
public:
    ~ApplicationOptionsDialogBoxPageType_PhysicalUnits() override;
    bool IsActive() const override { return KVPU_PhysicalUnitsCategory::GetRegisteredCategories().IsValid(); }
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *CreateEditPage() override {
        auto *page = new ApplicationOptionsDialogBoxPage_PhysicalUnits;
        page->AddHelpTopic("KVPUxKVF_ApplicationOptions_PhysicalUnits_id", 0);
        return page;
    }
};

ApplicationOptionsDialogBoxPageType_PhysicalUnits::~ApplicationOptionsDialogBoxPageType_PhysicalUnits() =
    default;

ApplicationOptionsDialogBoxPageType_PhysicalUnits PageTypeInstance;

} // namespace
