/*
 * Builds a table of unit drop-downs, one for each category that offers a real choice, and converts
 * between those drop-downs and a whole unit set. The constructor fills UnitsInputs, which is
 * indexed by category and holds null where a category has no row; the other methods rely on that
 * null to skip it. Value is the last set given, not the user's current choice, which is read from
 * the drop-downs on demand.
 */
#include "KVPUxKVF_PhysicalUnitsSetInputGlyph.h"

#include "KVF_TableLayoutGlyph.h"
#include "KVPUxKVF_PhysicalUnitsTable.h"
#include "KVPUxKVF_UnitsInputGlyph.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "lib/KVPUxKVF/KVPUxKVF_PhysicalUnitsSetInputGlyph";
}

KVPUxKVF_PhysicalUnitsSetInputGlyph::KVPUxKVF_PhysicalUnitsSetInputGlyph(
    const KVPU_PhysicalUnitsCategorySet &categorySet)
    : KVF_ColumnGlyph(ColumnJustify_Left), CategorySet(categorySet), Value(categorySet),
      Count(categorySet.GetNumCategories()), UnitsInputs(size_t(Count), nullptr) {
    KVF_TableLayoutGlyph *table = KVPUxKVF_CreatePhysicalUnitsTable();
    // Rows and category indices run apart, since row 0 is the header and a skipped category takes
    // no row. With 3, 1 and 2 standard units, categories 0 and 2 land in rows 1 and 2, and entry 1
    // stays null.
    int32_t row = 1;
    for (int32_t i = 0; i < Count; ++i) {
        if (!DisplayCategory(i))
            continue;
        const KVPU_PhysicalUnitsCategory &category = *CategorySet.GetCategoryByIndex(i);
        auto *input = new KVPUxKVF_UnitsInputGlyph(category);
        // The drop-down would show the first unit; it shows the unit the value holds.
        input->SetValue(Value[i]);
        UnitsInputs[size_t(i)] = input;
        KVPUxKVF_SetPhysicalUnitsTableRow(table, row++, category.GetCategoryName(), input);
    }
    AddToEnd(table);
}

KVPUxKVF_PhysicalUnitsSetInputGlyph::~KVPUxKVF_PhysicalUnitsSetInputGlyph() = default;

bool KVPUxKVF_PhysicalUnitsSetInputGlyph::DisplayCategory(int32_t index) const {
    const KVPU_PhysicalUnitsCategory *category = CategorySet.GetCategoryByIndex(index);
    return category && category->GetNumStandardUnits() > 1;
}

KVPUxKVF_UnitsInputGlyph *KVPUxKVF_PhysicalUnitsSetInputGlyph::GetUnitsInput(int32_t index) const {
    return index >= 0 && index < Count ? UnitsInputs[size_t(index)] : nullptr;
}

KVPU_PhysicalUnitsSet KVPUxKVF_PhysicalUnitsSetInputGlyph::GetValue() const {
    // The copy carries the units of categories without a row; the picks are then laid over it.
    KVPU_PhysicalUnitsSet result(Value);
    for (int32_t i = 0; i < Count; ++i)
        if (const KVPUxKVF_UnitsInputGlyph *input = UnitsInputs[size_t(i)])
            result.SetUnitsByCategorySetIndex(i, input->GetValue());
    return result;
}

void KVPUxKVF_PhysicalUnitsSetInputGlyph::SetValue(const KVPU_PhysicalUnitsSet &set) {
    // The sets are compared by address because units are matched by index alone. An equal category
    // set in another object is refused, and the control keeps its state.
    if (&set.GetCategorySet() != &CategorySet) {
        KV_AssertText(false, "&Value.GetCategorySet () == &CategorySet", SourceFile);
        return;
    }
    // Replaced whole before the loop, which reads from it, so categories without a row take their
    // new units too.
    Value = set;
    for (int32_t i = 0; i < Count; ++i)
        if (KVPUxKVF_UnitsInputGlyph *input = UnitsInputs[size_t(i)])
            input->SetValue(Value[i]);
}
