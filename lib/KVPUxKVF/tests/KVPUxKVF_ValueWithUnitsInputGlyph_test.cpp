// The value-with-units input and the units drop-down: an untouched input gives back its value bit
// for bit, also as a form field, a typed number is read in the input's unit, the style bits reach
// the number field, and the drop-down lists a category's units and matches foreign units by name,
// then coefficients.

#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"

#include "KVF_FormBinding.h"
#include "KVF_LabelGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KVPUxKVFTestSupport.h"
#include "KVPUxKVF_UnitsInputGlyph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using VWU = KVPUxKVF_ValueWithUnitsInputGlyph;

KVPU_PhysicalUnitsCategory &FeetCategory() {
    static KVPU_PhysicalUnitsCategory category;
    if (category.GetNumStandardUnits() == 0) {
        FillDistanceCategory(category);
        category.SetDefaultUnits(KV_String("ft"));
    }
    return category;
}

} // namespace

TEST(KVPUxKVF_ValueWithUnitsInputGlyph, AnUntouchedInputGivesBackItsValueExactly) {
    EnsureFrameworkInitialized();
    // 0.5 m does not survive the trip through feet in doubles.
    ASSERT_NE(FeetCategory().DefaultToBase(FeetCategory().BaseToDefault(0.5)), 0.5);
    VWU input(FeetCategory(), 0.5, 0, 100, 6, 0);
    EXPECT_EQ(input.GetValue(), 0.5);
    EXPECT_EQ(Str(input.GetNumberInput()->GetText()), "1.64042");
    input.SetValue(0.5);
    EXPECT_EQ(input.GetValue(), 0.5);
    // The limits are the number field's, in the unit.
    EXPECT_DOUBLE_EQ(input.GetNumberInput()->GetMaximumValue(), 100 / 0.3048);
    EXPECT_EQ(input.GetNumberInput()->GetMinimumValue(), 0);
}

TEST(KVPUxKVF_ValueWithUnitsInputGlyph, AFormFieldShowsAndSavesTheBaseValueExactly) {
    EnsureFrameworkInitialized();
    struct Record {
        double HeightInMeters = 0;
    };
    KVF_FormBinding<Record> form;
    auto &height = form.Bind<VWU>(&Record::HeightInMeters);
    std::unique_ptr<VWU> input(height.Attach(new VWU(FeetCategory(), 0, 0, 100, 6, 0)));
    form.Load(Record{0.5});
    EXPECT_EQ(Str(input->GetNumberInput()->GetText()), "1.64042") << "shown in the input's unit";
    Record saved;
    form.Save(saved);
    EXPECT_EQ(saved.HeightInMeters, 0.5) << "an untouched field saves the value it was given";
}

TEST(KVPUxKVF_ValueWithUnitsInputGlyph, ATypedNumberIsReadInTheUnitUntilTheNextSetValue) {
    RUN_IN_A_FRESH_PROCESS();
    static std::unique_ptr<PlacingRecorder> keep;
    static VWU *input = nullptr;
    static std::vector<double> values;
    auto note = [] {
        values.push_back(input->GetValue());
        KeepGoing();
    };
    RunProgramHere(
        [] {
            EnsureFrameworkInitialized();
            auto *recorder = new PlacingRecorder;
            input = new VWU(FeetCategory(), 0.5, 0, 100, 6, 0);
            recorder->Add(input, KVF_Rectangle(20, 20, 200, 24));
            return recorder;
        },
        {note, [] { TypeInto(input->GetNumberInput(), "10"); }, note,
         [] {
             input->SetValue(0.5);
             KeepGoing();
         },
         note});
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], 0.5);
    EXPECT_DOUBLE_EQ(values[1], 3.048);
    EXPECT_EQ(values[2], 0.5);
}

// Stored values converted to the unit: each field shows its whole text at its own size, and the
// user clicking into a field and on into the next, without typing, changes no stored value and
// no text.
TEST(KVPUxKVF_ValueWithUnitsInputGlyph, FocusInAndOutWithoutAnEditKeepsTheStoredValues) {
    RUN_IN_A_FRESH_PROCESS();
    struct Stored {
        double metres;
        const char *shown;
    };
    static const Stored stored[] = {
        {0.15049476, "0.493749"}, {0.5, "1.64042"}, {76.2, "250"}, {-0.1, "-0.328084"}};
    static std::vector<VWU *> inputs;
    static std::vector<std::string> notes;
    // The values handed back, read while the window (and so the inputs) still exists.
    static std::vector<double> values;
    auto note = [] {
        for (VWU *input : inputs) {
            values.push_back(input->GetValue());
            KVF_FloatInputGlyph *field = input->GetNumberInput();
            KVF_Rectangle border, view, textArea, horizontalBar, verticalBar, corner;
            field->Util_ComputeLayoutRectangles(border, view, textArea, horizontalBar, verticalBar, corner);
            notes.push_back(Str(field->GetText()) +
                            (field->ComputeTextSize(field->GetText()).x <= textArea.width ? "" : " cut off") +
                            (field->IsOnFocusPath() ? " focused" : ""));
        }
        KeepGoing();
    };
    auto click = [](size_t i) {
        return [i] {
            ClickOn(inputs[i]->GetNumberInput());
            KeepGoing();
        };
    };
    RunProgramHere(
        [] {
            EnsureFrameworkInitialized();
            auto *recorder = new PlacingRecorder;
            int32_t y = 20;
            for (const Stored &s : stored) {
                auto *input = new VWU(FeetCategory(), 0, -100, 100, 6, VWU::Style_NoUnitsLabel);
                input->LoadStoredValue(s.metres);
                input->UpdateDesiredSize();
                const KVF_Point natural = input->GetNumberInput()->GetDesiredSize().Natural;
                recorder->Add(input, KVF_Rectangle(20, y, natural.x, natural.y));
                inputs.push_back(input);
                y += natural.y + 10;
            }
            return recorder;
        },
        {click(0), click(1), click(2), click(3), click(0), note});
    std::vector<std::string> expected;
    for (const Stored &s : stored)
        expected.push_back(std::string(s.shown) + (&s == stored ? " focused" : ""));
    EXPECT_EQ(notes, expected);
    ASSERT_EQ(values.size(), std::size(stored));
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i], stored[i].metres) << "the stored value is handed back exactly";
}

// A stored value outside the limits (a case edited by hand) is shown in the unit and handed back
// exactly, and stands through validation while the user leaves it; typed back, the number field
// refuses it with the range message. One inside loads as SetValue.
TEST(KVPUxKVF_ValueWithUnitsInputGlyph, AStoredValueOutsideTheLimitsIsShownKeptAndRefusedOnceTyped) {
    EnsureFrameworkInitialized();
    struct Stored {
        double metres;
        const char *shown;
        bool refused;
    };
    const Stored cases[] = {{0.5, "1.64042", false}, {200, "656.168", true}, {-1, "-3.28084", true}};
    for (const Stored &c : cases) {
        SCOPED_TRACE(c.metres);
        VWU input(FeetCategory(), 0, 0, 100, 6, 0);
        EXPECT_EQ(ReportedAssertions([&] { input.LoadStoredValue(c.metres); }), "");
        EXPECT_EQ(Str(input.GetNumberInput()->GetText()), c.shown);
        EXPECT_EQ(input.GetValue(), c.metres);
        EXPECT_EQ(input.GetNumberInput()->GetIsValid(), !c.refused);
        const auto refusal = [&input] {
            try {
                input.Validate();
            } catch (const KVF_ValidationFailureException &failure) {
                return Str(failure.GetName());
            }
            return std::string();
        };
        EXPECT_EQ(refusal(), "") << "the stored value stands";
        KVF_FloatInputGlyph *number = input.GetNumberInput();
        number->SetSelection(0, number->GetText().GetLength());
        number->SetSelectionText(c.shown, false);
        EXPECT_EQ(refusal(), c.refused ? "Number out of range" : "") << "typed back, it is the user's";
    }
}

// The style bits, each alone, and the plain decimal form the number field always gets.
TEST(KVPUxKVF_ValueWithUnitsInputGlyph, TheStyleBitsShapeTheRow) {
    EnsureFrameworkInitialized();
    struct Case {
        uint32_t Style;
        bool Label, Border, WideX, TallY;
    };
    const Case cases[] = {
        {0, true, true, false, false},
        {VWU::Style_NoUnitsLabel, false, true, false, false},
        {VWU::Style_NoBorder, true, false, false, false},
        {VWU::Style_HorizontallyStretchable, true, true, true, false},
        {VWU::Style_VerticallyStretchable, true, true, false, true},
    };
    constexpr int32_t Stretchable = KVF_Glyph::GlyphSizeRequest::StretchableSize;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Style);
        VWU input(FeetCategory(), 3048, 0, 1e12, 6, c.Style);
        ASSERT_EQ(input.GetFirstChild(), input.GetNumberInput());
        auto *label = dynamic_cast<KVF_InlineStoredLabelGlyph *>(input.GetNextChild(input.GetNumberInput()));
        EXPECT_EQ(label != nullptr, c.Label);
        if (label) {
            EXPECT_EQ(Str(label->GetLabelText()), "  ft");
        }
        EXPECT_EQ(input.GetNumberInput()->GetBorder() != KVF_Canvas::Border_None, c.Border);
        input.GetNumberInput()->UpdateDesiredSize();
        const KVF_Glyph::GlyphSizeRequest &size = input.GetNumberInput()->GetDesiredSize();
        EXPECT_EQ(size.Maximum.x >= Stretchable, c.WideX);
        EXPECT_EQ(size.Maximum.y >= Stretchable, c.TallY);
        input.SetValue(3.048e8);
        EXPECT_EQ(Str(input.GetNumberInput()->GetText()), "1000000000");
    }
}

TEST(KVPUxKVF_ValueWithUnitsInputGlyph, AGivenUnitIsUsedInPlaceOfTheDefault) {
    EnsureFrameworkInitialized();
    VWU input(KVPU_PhysicalUnits("km", 1000, "2,"), 2500, 0, 1e6, 6, 0);
    EXPECT_EQ(Str(input.GetUnits().GetName()), "km");
    EXPECT_EQ(Str(input.GetNumberInput()->GetText()), "2.5");
}

// ---- The units drop-down ----

TEST(KVPUxKVF_UnitsInputGlyph, ListsTheStandardUnitsAndStartsOnTheFirst) {
    EnsureFrameworkInitialized();
    const KVPU_PhysicalUnitsCategory &category = FeetCategory();
    KVPUxKVF_UnitsInputGlyph input(category);
    std::string names;
    for (KV_ReadOnlyIterator<KV_String> it = input.GetElementIterator(); it.IsValid(); it.Increment())
        names += Str(it.Value()) + " ";
    EXPECT_EQ(names, "m km ft ");
    // The first unit, not the category's default ("ft").
    EXPECT_EQ(input.GetValue(), category.GetUnitsByName("m"));
}

// Foreign units select the category's closest unit, which GetValue then answers whole.
TEST(KVPUxKVF_UnitsInputGlyph, SettingAForeignUnitSelectsTheClosestStandardUnit) {
    EnsureFrameworkInitialized();
    const KVPU_PhysicalUnitsCategory &category = FeetCategory();
    KVPU_PhysicalUnits userKm("km", 999, "");
    userKm.SetUserDefined(true);
    struct Case {
        KVPU_PhysicalUnits Given;
        const char *Selected;
    };
    const Case cases[] = {
        {userKm, "km"},                                     // by name, whatever the coefficients
        {KVPU_PhysicalUnits("feet", 0.3048, ""), "ft"},     // by coefficients
        {KVPU_PhysicalUnits("furlong", 201.168, ""), "ft"}, // neither: the category's default
        {KVPU_PhysicalUnits("m", 1, ""), "m"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Str(c.Given.GetName()));
        KVPUxKVF_UnitsInputGlyph input(category);
        input.SetValue(c.Given);
        EXPECT_EQ(Str(input.GetTextEditGlyph()->GetText()), c.Selected);
        EXPECT_EQ(input.GetValue(), category.GetUnitsByName(c.Selected));
    }
}
