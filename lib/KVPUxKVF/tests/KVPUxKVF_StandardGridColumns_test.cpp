// The grid columns of units and of values: the cells they make, the values they read and write
// through those cells, and the copy from one cell to another that new rows use.

#include "KVPUxKVF_StandardGridColumns.h"

#include "KVF_LabelGlyph.h"
#include "KVPUxKVFTestSupport.h"
#include "KVPUxKVF_UnitsInputGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// Filled on the first call only; later calls find the units there and return the same object,
// which the address comparison in the first test depends on.
const KVPU_PhysicalUnitsCategory &Feet() {
    static KVPU_PhysicalUnitsCategory category;
    if (category.GetNumStandardUnits() == 0) {
        FillDistanceCategory(category);
        category.SetDefaultUnits(KV_String("ft"));
    }
    return category;
}
} // namespace

TEST(KVPUxKVF_StandardGridColumns, UnitCellsAreBorderlessDropdownsOverTheCategory) {
    EnsureFrameworkInitialized();
    KVPUxKVF_StandardGridColumn_UnitsInput column("Units", Feet());
    // The column makes a new glyph on each call and the caller owns it here. Reads and writes name
    // the cell they mean, so one column serves them both.
    std::unique_ptr<KVF_Glyph> a(column.CreateNewElementGlyph()), b(column.CreateNewElementGlyph());
    auto *input = dynamic_cast<KVPUxKVF_UnitsInputGlyph *>(a.get());
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetBorder(), KVF_Canvas::Border_None);
    EXPECT_EQ(&input->GetCategory(), &Feet());
    // Equal to the category's km in name and coefficient but with an empty format; what is read
    // back is the category's own unit.
    column.SetValue(a.get(), KVPU_PhysicalUnits("km", 1000, ""));
    EXPECT_EQ(column.GetValue(a.get()), Feet().GetUnitsByName("km"));
    // The source cell comes first, the target second.
    column.CopyValue(a.get(), b.get());
    EXPECT_EQ(column.GetValue(b.get()), Feet().GetUnitsByName("km"));
}

TEST(KVPUxKVF_StandardGridColumns, ValueCellsShowTheDefaultUnitBareAndStretched) {
    EnsureFrameworkInitialized();
    // A copy, so that changing its default below leaves the shared category alone. It is not
    // registered because it is a local, and registered categories have to live until the program
    // ends.
    KVPU_PhysicalUnitsCategory category(Feet(), KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
    // The start value and limits are in the base unit, metres: 3.048 m is shown as 3.048 / 0.3048
    // = 10 ft.
    KVPUxKVF_StandardGridColumn_ValueWithUnitsInput column("Height", category, 3.048, 0, 100, 6);
    // The column keeps its own copy: a later change of the caller's category does not reach it.
    category.SetDefaultUnits(KV_String("m"));
    std::unique_ptr<KVF_Glyph> a(column.CreateNewElementGlyph()), b(column.CreateNewElementGlyph());
    auto *input = dynamic_cast<KVPUxKVF_ValueWithUnitsInputGlyph *>(a.get());
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(Str(input->GetUnits().GetName()), "ft");
    EXPECT_EQ(Str(input->GetNumberInput()->GetText()), "10");
    EXPECT_EQ(input->CountNumberOfDirectChildren(), 1) << "no unit label";
    EXPECT_EQ(input->GetNumberInput()->GetBorder(), KVF_Canvas::Border_None);
    // The desired size has to be computed before it is read.
    input->GetNumberInput()->UpdateDesiredSize();
    EXPECT_GE(input->GetNumberInput()->GetDesiredSize().Maximum.x,
              KVF_Glyph::GlyphSizeRequest::StretchableSize);
    EXPECT_EQ(column.GetValue(a.get()), 3.048);
    // 0.5 m is shown as 1.64042 ft, which reads back as about 0.500000016 m. The exact comparison
    // below therefore fails if CopyValue goes by the text shown and not by the stored value.
    column.SetValue(a.get(), 0.5);
    column.CopyValue(a.get(), b.get());
    EXPECT_EQ(column.GetValue(b.get()), 0.5);
}

TEST(KVPUxKVF_StandardGridColumns, ACellOfAnotherClassAsserts) {
    EnsureFrameworkInitialized();
    KVPUxKVF_StandardGridColumn_UnitsInput units("Units", Feet());
    KVPUxKVF_StandardGridColumn_ValueWithUnitsInput values("Height", Feet(), 1, 0, 100, 6);
    KVF_InlineStoredLabelGlyph label("not a cell");
    EXPECT_NE(
        ReportedAssertions([&] { units.SetValue(&label, Feet().GetDefaultUnits()); }).find("Element != 0"),
        std::string::npos);
    // Two checks in one: the inner one that GetValue still returns after the assertion, answering
    // 1, and the outer one that the assertion was reported.
    EXPECT_NE(ReportedAssertions([&] { EXPECT_EQ(values.GetValue(&label), 1); }).find("Element != 0"),
              std::string::npos);
}
