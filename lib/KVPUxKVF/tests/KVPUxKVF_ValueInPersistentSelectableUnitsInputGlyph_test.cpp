// The input with a remembered unit: values just outside a limit snap to it, a value outside the
// range is refused with the limits written in the chosen unit, a change of unit reads the shown
// number in the new unit, and the unit chosen is read from and written to the configuration store
// under the caller's key.

#include "KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph.h"

#include "../../KVF/tests/KVFHostTestSupport.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_ValidationFailure.h"
#include "KVPU_StandardCategories.h"
#include "KVPUxKVFTestSupport.h"
#include "KVPUxKVF_UnitsInputGlyph.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using Persistent = KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph;

const KVPU_PhysicalUnitsCategory &Distance() {
    static KVPU_PhysicalUnitsCategory category;
    if (category.GetNumStandardUnits() == 0)
        FillDistanceCategory(category);
    return category;
}

KV_RegistryFolder *Topic() {
    return KV_AppConfigRegistry_GetNamedTopicConfigFolder(Persistent::ConfigurationTopic);
}

// The message with which the input refuses its value, or "accepted".
std::string Verdict(Persistent &input) {
    try {
        input.ValidateSelf();
        return "accepted";
    } catch (const KVF_ValidationFailureException &e) {
        KV_Iterator<KVF_Glyph *> glyphs = e.GetInvalidGlyphs();
        const bool onNumber = glyphs.IsValid() && glyphs.Value() == input.GetNumberInput();
        return Str(e.GetName()) + ": " + Str(e.GetDescription()) + (onNumber ? "" : " (not on the number)");
    }
}

} // namespace

TEST(KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph, ValuesJustOutsideALimitSnapToIt) {
    struct Case {
        double Value, Lowest, Highest, Expected;
    };
    const Case cases[] = {
        {-0.000001, 0, 10, -0.000001}, // |lowest| x 1e-5 is 0: only 1e-20 of slack
        {-1e-21, 0, 10, 0},
        {10.00005, 0, 10, 10},
        {10.0002, 0, 10, 10.0002},
        {99.9995, 100, 200, 100},
        {99.99, 100, 200, 99.99},
        {-200.001, -200, -100, -200},
        {5, 0, 10, 5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Persistent::SnapToRange(c.Value, c.Lowest, c.Highest), c.Expected)
            << c.Value << " in [" << c.Lowest << ", " << c.Highest << "]";
}

TEST(KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph, AnInputOutsideItsRangeAsserts) {
    EnsureFrameworkInitialized();
    EXPECT_NE(ReportedAssertions([] {
                  Persistent input(Distance(), "Asserts", 11, 0, 10, 6);
              }).find("Value >= LowestValue and Value <= HighestValue"),
              std::string::npos);
    Persistent input(Distance(), "Asserts", 5, 0, 10, 6);
    EXPECT_NE(ReportedAssertions([&] { input.SetValue(-1); }).find("Value >= LowestValue"),
              std::string::npos);
    EXPECT_EQ(ReportedAssertions([&] { input.SetValue(10.00005); }), "");
    EXPECT_EQ(input.GetValue(), 10);
}

// Typed numbers, through the whole program: one just too low is refused, one just too high is
// taken as the limit, and in feet the limits are written in feet.
TEST(KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph, TypedValuesAreCheckedAgainstTheRange) {
    RUN_IN_A_FRESH_PROCESS();
    static Persistent *input = nullptr;
    static std::vector<std::string> notes;
    auto note = [] {
        notes.push_back(Verdict(*input) + " = " + std::to_string(input->GetValue()));
        KeepGoing();
    };
    RunProgramHere(
        [] {
            EnsureFrameworkInitialized();
            auto *recorder = new PlacingRecorder;
            input = new Persistent(Distance(), "Typed", 1, 0, 10, 6);
            recorder->Add(input, KVF_Rectangle(20, 20, 300, 24));
            return recorder;
        },
        {[] { TypeInto(input->GetNumberInput(), "-0.000001"); }, note,
         [] { TypeInto(input->GetNumberInput(), "10.00005"); }, note,
         [] { TypeInto(input->GetNumberInput(), "40"); }, [] { OpenDropdown(input->GetUnitsInput()); },
         [] { PickByLetter('F'); }, note});
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0],
              "Number out of range: The value -0.000001 m is too low.  Please enter a value between "
              "0 m and 10 m. = -0.000001");
    EXPECT_EQ(notes[1], "accepted = 10.000000");
    EXPECT_EQ(notes[2], "Number out of range: The value 40 ft is too high.  Please enter a value between "
                        "0 ft and 33 ft. = 12.192000");
}

// A change of unit keeps the number shown and reads it in the new unit; SetValue then shows the
// value in the unit selected.
TEST(KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph, AChangeOfUnitKeepsTheNumberShown) {
    RUN_IN_A_FRESH_PROCESS();
    static Persistent *input = nullptr;
    static std::vector<std::string> notes;
    auto note = [] {
        notes.push_back(Str(input->GetNumberInput()->GetText()) + " " +
                        Str(input->GetUnitsInput()->GetValue().GetName()) + " = " +
                        std::to_string(input->GetValue()));
        KeepGoing();
    };
    RunProgramHere(
        [] {
            EnsureFrameworkInitialized();
            auto *recorder = new PlacingRecorder;
            input = new Persistent(Distance(), "Changed", 2, 0, 5000, 6);
            recorder->Add(input, KVF_Rectangle(20, 20, 300, 24));
            return recorder;
        },
        {note, [] { OpenDropdown(input->GetUnitsInput()); }, [] { PickByLetter('K'); }, note,
         [] {
             input->SetValue(1500);
             KeepGoing();
         },
         note});
    EXPECT_EQ(Joined(notes), "2 m = 2.000000 2 km = 2000.000000 1.5 km = 1500.000000");
}

// The unit comes from the store under the key and goes back there when the input goes.
TEST(KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph, TheUnitIsRememberedUnderTheKey) {
    EnsureFrameworkInitialized();
    const KVPU_PhysicalUnitsCategory &town = KVPU_GetCategory_TownScaleDistance_Meters();
    // Stored "ft" with stale coefficients comes back as the category's own "ft".
    KVPU_SetPhysicalUnits(Topic(), "Margin", KVPU_PhysicalUnits("ft", 0.3, "1"));
    {
        Persistent input(town, "Margin", 3.048, 0, 10, 6);
        EXPECT_EQ(input.GetUnitsInput()->GetValue(), town.GetUnitsByName("ft"));
        EXPECT_EQ(Str(input.GetNumberInput()->GetText()), "10");
        input.GetUnitsInput()->SetValue(town.GetUnitsByName("m"));
    }
    const KV_RegistryFolder *stored = Topic()->GetFolderIfExists("Margin");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(Str(KV_GetString(stored, "Name", "")), "m");
    EXPECT_EQ(KV_GetDouble(stored, "C1", 0), 1);
    // Another key is untouched, and a key never stored opens in the category's default.
    EXPECT_EQ(Topic()->GetFolderIfExists("Other"), nullptr);
    Persistent fresh(town, "Other", 1, 0, 10, 6);
    EXPECT_EQ(fresh.GetUnitsInput()->GetValue(), town.GetDefaultUnits());
}

// A remembered user-defined unit is shown as the drop-down's unit of that name, and the number is
// shown in that same unit, so that what the user sees is what the input reads back.
TEST(KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph, TheNumberIsShownInTheUnitTheDropdownShows) {
    EnsureFrameworkInitialized();
    KVPU_PhysicalUnits odd("ft", 0.5, "");
    odd.SetUserDefined(true);
    KVPU_SetPhysicalUnits(Topic(), "Odd", odd);
    Persistent input(Distance(), "Odd", 3.048, 0, 10, 6);
    EXPECT_EQ(Str(input.GetUnitsInput()->GetTextEditGlyph()->GetText()), "ft");
    EXPECT_EQ(Str(input.GetNumberInput()->GetText()), "10");
}

// In a dialog, OK with a value out of range keeps the dialog open with the focus on the number.
TEST(KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph, ADialogStaysOpenOnAValueOutOfRange) {
    RUN_IN_A_FRESH_PROCESS();
    class MarginDialog : public KVF_SimpleDialogBox {
    public:
        MarginDialog() : KVF_SimpleDialogBox("Margin", ButtonsBelowRight, false) {}
        void Init_AddClients() override {
            Input = new Persistent(Distance(), "Dialog", 1, 0, 10, 6);
            AddToClientArea(Input, "Margin:");
        }
        Persistent *Input = nullptr;
    };
    static std::unique_ptr<MarginDialog> dialog;
    static std::vector<std::string> notes;
    auto noteFront = [] {
        KVF_DialogBox *front = FrontDialog();
        notes.push_back(front == dialog.get() ? "margin-dialog" : front ? Str(front->GetTitle()) : "none");
        KeepGoing();
    };
    RunProgramHere([] { return new PlacingRecorder; },
                   {[] {
                        RunLater([] {
                            dialog = std::make_unique<MarginDialog>();
                            try {
                                dialog->Run();
                                notes.push_back("ok");
                            } catch (const KV_CancelCurrentOperationException &) {
                                notes.push_back("cancel");
                            }
                            KeepGoing();
                        });
                    },
                    [] { TypeInto(dialog->Input->GetNumberInput(), "12"); },
                    [] { TypeKeyAndGoOn(VK_RETURN); }, noteFront, [] { TypeKeyAndGoOn(VK_ESCAPE); },
                    [] {
                        notes.push_back(dialog->Input->GetNumberInput()->IsOnFocusPath()
                                            ? "number-focused"
                                            : "number-unfocused");
                        TypeInto(dialog->Input->GetNumberInput(), "7");
                    },
                    [] { TypeKeyAndGoOn(VK_RETURN); },
                    [] {
                        notes.push_back(std::to_string(dialog->Input->GetValue()));
                        dialog.reset();
                        KeepGoing();
                    }});
    EXPECT_EQ(Joined(notes), Str(KVF_GetAppName()) + ": Number out of range number-focused ok 7.000000");
}

// Two runs of a program in a folder of its own: the unit picked in the first run (whose dialog
// was cancelled) is the unit the input opens in the second, read from the configuration file.
TEST(KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph, ASecondRunOpensInTheUnitChosenInTheFirst) {
    HostFolder host;
    ASSERT_EQ(host.Run({"units-dialog", "report-units", "click-units", "type F", "enter", "report-units",
                        "escape"}),
              0);
    EXPECT_EQ(host.Reported("units"), (std::vector<std::string>{"m 100", "ft 100"}));
    const std::string configuration =
        host.Text(std::string(HostFolder::ConfigurationFolder) + "Units Test Host.cfg");
    EXPECT_NE(configuration.find(Persistent::ConfigurationTopic), std::string::npos);
    EXPECT_NE(configuration.find("HostDistance"), std::string::npos);
    ASSERT_EQ(host.Run({"units-dialog", "report-units", "escape"}), 0);
    EXPECT_EQ(host.Reported("units"), (std::vector<std::string>{"ft 328.084"}));
    // A program of its own, with no remembered unit, opens in the category's default.
    HostFolder other;
    ASSERT_EQ(other.Run({"units-dialog", "report-units", "escape"}), 0);
    EXPECT_EQ(other.Reported("units"), (std::vector<std::string>{"m 100"}));
}
