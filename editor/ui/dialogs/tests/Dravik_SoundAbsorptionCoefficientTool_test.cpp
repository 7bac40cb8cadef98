// The sound absorption calculator of the Tools menu, run from its menu item in the editor's window
// on the headless display: the first-use inputs and coefficient in feet and in metres, a table of
// conditions typed in other display units checked against the reference evaluation committed
// beside the tests (data/sound_absorption_reference.py), inputs outside their ranges, the copy
// button, and what OK and closing the window leave in the configuration store.
#include "DravikEditorWindowTestSupport.h"

#include "Dravik_AppMainMenu.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_SoundAbsorptionCoefficientTool.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"

#include "KVF_MenuElement.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StoredAttributeTextEditGlyph.h"
#include "KVR_Clipboard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace dravik_window_test;
using dravik_dialog_test::ClickDialogButton;
using dravik_dialog_test::InFrontDialog;

namespace {

// The item's text is compared as stored, with its ampersand, while the dialog's title has none.
// The two constants are therefore not interchangeable.
const char *const ToolItem = "Sound &Absorption Coefficient Tool";
const char *const ToolTitle = "Sound Absorption Coefficient Tool";

// The item of that text in the menu's tools section, or null.
KVF_StandardTextMenuElement *FindItem(KVF_MenuElement *section, const std::string &text) {
    // A null section gives no first child, so the loop does not run and the result is null. Only
    // direct children are searched, and the text must match exactly, ampersand included.
    for (KVF_MenuElement *child = section ? section->GetFirstChild() : nullptr; child;
         child = child->GetNextSibling())
        if (auto *item = dynamic_cast<KVF_StandardTextMenuElement *>(child);
            item && Str(item->GetText()) == text)
            return item;
    return nullptr;
}

// Null while the program has no main menu, which FindItem accepts.
KVF_MenuElement *ToolsSection() {
    KVF_PLUGIN_AppMainMenu *menu = KVF_PLUGIN_GetAppMainMenu();
    return menu ? menu->GetSection(KVF_PLUGIN_AppMainMenu::MenuSection_Tools_Tools) : nullptr;
}

// Chooses the menu item as the user does; the dialog then runs in the item's action.
void OpenTool() {
    // Queued because the item's action does not return until the dialog has closed. The steps that
    // follow work on the open dialog, and "ended" is recorded after it is gone.
    RunLater([] {
        KVF_StandardTextMenuElement *item = FindItem(ToolsSection(), ToolItem);
        if (!item) {
            Record("missing item", "yes");
            return;
        }
        try {
            item->RespondToSelection(item->GetMenuID());
            // Appends to the earlier text, so several openings in one test leave a sequence such
            // as "ok;cancelled;" that shows how each one ended and in which order.
            Record("ended", Recorded()["ended"] + "ok;");
        } catch (const KV_CancelCurrentOperationException &) {
            Record("ended", Recorded()["ended"] + "cancelled;");
        }
        KeepGoing();
    });
}

// The editor's menu bar, which the test window lacks, made as the program makes it; then the
// tool's start-up callback run at every stage, as the initialization service would.
void BuildMenuAndRunEveryStage() {
    // Static so that the plugin outlives this call, as the menu is used by later steps. It is
    // initialized only when there is no menu yet.
    static Dravik_AppMainMenuPlugin plugin;
    if (!KVF_PLUGIN_GetAppMainMenu())
        plugin.Initialize(KV_InitializationService::Stage_InitializeTranslationUnit);
    // The loop includes both end stages and counts in an integer, because an enumeration has no
    // increment. Since the callback sees all the stages, an item added at more than one of them
    // would appear twice in the tools section.
    for (int32_t stage = KV_InitializationService::Stage_InitializeDefinition;
         stage <= KV_InitializationService::Stage_DeinitializeDefinition; ++stage)
        Dravik_SoundAbsorptionCoefficientTool_InitializationServiceCallback(
            static_cast<KV_InitializationService::StageType>(stage));
}

// Empties the folder in which the dialog keeps its inputs, so that the next opening shows the
// first-use values. It must run before the tool is opened.
void ClearStoredInputs() {
    KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder("Dravik_SoundAbsorptionCoefficientToolDialogBox")
        ->DeleteAll();
}

// Sets the current case's display unit of a category by name.
void SetUnits(const KVPU_PhysicalUnitsCategory &(Dravik_Chunk_Metrics::*get)() const,
              void (Dravik_Chunk_Metrics::*set)(const KVPU_PhysicalUnitsCategory &), const char *name) {
    // The getter and setter come in as member pointers, so one function serves temperature,
    // pressure, frequency and short distance. The category is copied, changed and handed back
    // through the setter, because the getter gives only a const reference.
    Dravik_Chunk_Metrics &metrics = *Dravik_GetMetrics(*Dravik_GetCurrentCase());
    KVPU_PhysicalUnitsCategory category((metrics.*get)(),
                                        KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
    category.SetDefaultUnits(KV_String(name));
    (metrics.*set)(category);
}

// The coefficient is given per 1000 of this unit. The same air gives 4.08 in metres and 1.24 in
// feet, as 4.07926 times 0.3048 is 1.2434.
void SetShortDistanceUnits(const char *name) {
    SetUnits(&Dravik_Chunk_Metrics::GetUnits_ShortDistance, &Dravik_Chunk_Metrics::SetUnits_ShortDistance,
             name);
}

// The dialog's four inputs in order (temperature, humidity, pressure, frequency).
std::vector<Dravik_ValueWithUnitsInputGlyph *> Inputs() {
    // Looked up anew on each call, because the glyphs belong to the dialog that is in front and a
    // later opening has others. TypeInto relies on this order for its index.
    return InFrontDialog<Dravik_ValueWithUnitsInputGlyph>();
}

std::string Shown(Dravik_ValueWithUnitsInputGlyph *input) {
    return Str(input->GetNumberInput()->GetText()) + " " + Str(input->GetUnits().GetName());
}

// What the inputs show, "|" between them.
std::string ShownInputs() {
    std::string text;
    for (Dravik_ValueWithUnitsInputGlyph *input : Inputs())
        text += (text.empty() ? "" : "|") + Shown(input);
    return text;
}

// Finds the result as the first text field that is read-only. The fallback text is not a number,
// so a missing field cannot pass for a coefficient.
std::string Coefficient() {
    std::vector<KVF_StoredAttributeTextEditGlyph *> fields =
        InFrontDialog<KVF_StoredAttributeTextEditGlyph>();
    for (KVF_StoredAttributeTextEditGlyph *field : fields)
        if (field->GetReadOnlyMode())
            return Str(field->GetText());
    return "(no result field)";
}

std::string FrontTitle() {
    return FrontDialog() ? Str(FrontDialog()->GetTitle()) : "(no dialog)";
}

// Types over the text of an input's number field as the user does: a click into it, the old
// text erased from its end, the new text typed.
void Type(Dravik_ValueWithUnitsInputGlyph *input, const char *text) {
    KVF_TextEditGlyph *edit = input->GetNumberInput();
    dravik_dialog_test::ClickOn(edit);
    // The click may leave the caret inside the text. Moving it to the end lets backspaces alone
    // clear the field.
    W32SI_TypeKey(VK_END);
    // The length is read once, before the first key, so the number of backspaces is that of the
    // old text and does not shrink as the text does.
    for (int32_t i = edit->GetText().GetLength(); i > 0; --i)
        W32SI_TypeKey(VK_BACK);
    W32SI_TypeText(text);
}

// An index past the last input types nothing, and the steps go on in either case. The wrong value
// then shows up in the recorded inputs.
void TypeInto(size_t index, const char *text) {
    std::vector<Dravik_ValueWithUnitsInputGlyph *> inputs = Inputs();
    if (index < inputs.size())
        Type(inputs[index], text);
    KeepGoing();
}

// One idle pass of the dialog's loop, so that the coefficient is brought up to date.
void Idle() {
    // Needed between typing and reading Coefficient(), which could otherwise still give the result
    // for the old inputs.
    KeepGoing();
}

void ClickOK() {
    ClickDialogButton("  &OK  ");
}

// The placeholder tells a clipboard without text apart from one that holds the wrong text.
std::string ClipboardText() {
    return KVR_Clipboard::ContentsAvailableAsText() ? Str(KVR_Clipboard::GetContentsAsText()) : "(empty)";
}

// The texts of the front dialog's breaking texts, joined.
std::string FrontMessage() {
    // The texts are joined without a separator, so the tests look for a phrase in the result and
    // do not compare the whole.
    std::string text;
    for (KVF_SimpleBreakingTextDisplayGlyph *t : InFrontDialog<KVF_SimpleBreakingTextDisplayGlyph>())
        text += Str(t->GetText());
    return text;
}

} // namespace

// Opens the tool four times and ends it with OK, Escape, OK and OK. What each opening shows at
// first tells whether the ending before it stored the inputs.
TEST(SoundAbsorptionCoefficientTool, FirstUseShowsTheDefaultsAndOKAloneRemembersTheInputs) {
    RUN_IN_A_FRESH_PROCESS();
    const Records r = RunEditor(
        [] {
            BuildMenuAndRunEveryStage();
            ClearStoredInputs();
            // A known text is put in first, so "1.24" on the clipboard later can only come from
            // the copy button.
            KVR_Clipboard::SetContents("before");
        },
        {
            Then([] {
                // Collects all the text items of the section and not just the tool's, so a second
                // copy of the item would be seen.
                std::string items;
                for (KVF_MenuElement *c = ToolsSection() ? ToolsSection()->GetFirstChild() : nullptr; c;
                     c = c->GetNextSibling())
                    if (auto *item = dynamic_cast<KVF_StandardTextMenuElement *>(c))
                        items += Str(item->GetText()) + ";";
                Record("tools section", items);
            }),
            OpenTool,
            Idle,
            Then([] {
                Record("title", FrontTitle());
                Record("first inputs", ShownInputs());
                Record("first in feet", Coefficient());
                dravik_dialog_test::Screenshot("sound_absorption_calculator.png");
            }),
            [] { ClickDialogButton("&Copy Coefficient to Clipboard"); },
            Then([] {
                Record("copied", ClipboardText());
                // The title is read again to show that copying leaves the dialog open, unlike OK.
                Record("open after copy", FrontTitle());
            }),
            ClickOK,
            Then([] { SetShortDistanceUnits("m"); }),
            OpenTool,
            Idle,
            Then([] { Record("first in metres", Coefficient()); }),
            // 68 degrees Fahrenheit is 20 degrees Celsius.
            [] { TypeInto(0, "68"); },
            Idle,
            Then([] {
                Record("20 C in metres", Coefficient());
                Record("20 C inputs", ShownInputs());
            }),
            // Closing the window keeps what OK stored before.
            [] { TypeKeyAndGoOn(VK_ESCAPE); },
            OpenTool,
            Idle,
            Then([] { Record("after close", ShownInputs()); }),
            [] { TypeInto(0, "68"); },
            Idle,
            ClickOK,
            OpenTool,
            Idle,
            Then([] {
                Record("after OK", ShownInputs());
                Record("after OK coefficient", Coefficient());
            }),
            ClickOK,
        });
    EXPECT_EQ(r.count("missing item"), 0u);
    // Added once, at the end of the tools section.
    EXPECT_EQ(r.at("tools section"), std::string(ToolItem) + ";");
    EXPECT_EQ(r.at("title"), ToolTitle);
    // The default case shows temperatures in Fahrenheit and pressures in inches of mercury.
    EXPECT_EQ(r.at("first inputs"), "59 F|70 %|29.9212 in Hg|1000 Hz");
    EXPECT_EQ(r.at("first in feet"), "1.24");
    EXPECT_EQ(r.at("copied"), "1.24");
    EXPECT_EQ(r.at("open after copy"), ToolTitle);
    EXPECT_EQ(r.at("first in metres"), "4.08");
    // The value for 20 degrees is 4.978, shown to three digits. The table below has the same
    // condition as its second row.
    EXPECT_EQ(r.at("20 C in metres"), "4.98");
    EXPECT_EQ(r.at("20 C inputs"), "68 F|70 %|29.9212 in Hg|1000 Hz");
    // Escape ended the opening in which 68 was typed, so the next one is back at the 59 that the
    // first OK stored.
    EXPECT_EQ(r.at("after close"), "59 F|70 %|29.9212 in Hg|1000 Hz");
    EXPECT_EQ(r.at("after OK"), "68 F|70 %|29.9212 in Hg|1000 Hz");
    // The coefficient is worked out again from the remembered inputs, so it matches the one seen
    // when 68 was first typed.
    EXPECT_EQ(r.at("after OK coefficient"), "4.98");
    EXPECT_EQ(r.at("ended"), "ok;cancelled;ok;ok;");
}

namespace {
// Conditions typed in display units and the coefficient the reference evaluation gives in
// decibels per 1000 short-distance units (printed by data/sound_absorption_reference.py).
struct Condition {
    // All members are text because the values are typed as they stand and the units are chosen by
    // name. The second and third rows describe nearly the same air in different units, 20 C as 68
    // F and 1013.25 mb as 29.92 in Hg, and so share the reference 4.978.
    const char *Temperature, *TemperatureUnits, *Humidity, *Pressure, *PressureUnits, *Frequency,
        *FrequencyUnits, *ShortDistanceUnits, *Reference;
};
// clang-format off
const Condition Conditions[] = {
    {"15", "C", "70", "1013.25", "mb", "1000", "Hz", "m", "4.07926"},
    {"20", "C", "70", "1013.25", "mb", "1000", "Hz", "m", "4.978"},
    {"68", "F", "70", "29.92", "in Hg", "1", "kHz", "m", "4.978"},
    {"-10", "C", "30", "900", "hPa", "4000", "Hz", "m", "26.2055"},
    {"95", "F", "10", "1", "atm", "8", "kHz", "ft", "76.6559"},
    {"0", "C", "100", "760", "mm Hg", "500", "Hz", "yards", "1.2932"},
    {"40", "C", "50", "1200", "mb", "63", "Hz", "m", "0.0668595"},
    {"-40", "F", "90", "24", "in Hg", "2", "kHz", "ft", "0.569384"},
};
// clang-format on

// The reference value to the three significant digits the dialog shows.
double ThreeDigits(const char *reference) {
    // Formats and parses again, so 4.07926 becomes 4.08 and 0.0668595 becomes 0.0669. The shown
    // text is parsed in the same way, which lets the test compare the two numbers for exact
    // equality.
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", std::stod(reference));
    return std::stod(text);
}
} // namespace

TEST(SoundAbsorptionCoefficientTool, ConditionsTypedInDisplayUnitsAgreeWithTheReferenceEvaluation) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<std::function<void()>> steps;
    for (size_t i = 0; i < std::size(Conditions); ++i) {
        const Condition &c = Conditions[i];
        // The steps run after this loop has ended. The reference stays valid because it refers to
        // an element of the constant table and not to a local copy.
        steps.push_back(Then([&c] {
            // The units are changed while no dialog is open, so the opening that follows already
            // shows its inputs in them.
            SetUnits(&Dravik_Chunk_Metrics::GetUnits_Temperature, &Dravik_Chunk_Metrics::SetUnits_Temperature,
                     c.TemperatureUnits);
            SetUnits(&Dravik_Chunk_Metrics::GetUnits_Pressure, &Dravik_Chunk_Metrics::SetUnits_Pressure,
                     c.PressureUnits);
            SetUnits(&Dravik_Chunk_Metrics::GetUnits_Frequency, &Dravik_Chunk_Metrics::SetUnits_Frequency,
                     c.FrequencyUnits);
            SetShortDistanceUnits(c.ShortDistanceUnits);
        }));
        steps.push_back(OpenTool);
        steps.push_back(Idle);
        // All four inputs are typed over, since the dialog opens with the values that the previous
        // row's OK stored.
        steps.push_back([&c] {
            TypeInto(0, c.Temperature);
            TypeInto(1, c.Humidity);
            TypeInto(2, c.Pressure);
            TypeInto(3, c.Frequency);
        });
        steps.push_back(Idle);
        // The index is captured by value, because the loop variable is gone when the step runs. It
        // makes the record names distinct, such as "shown 3" and "inputs 3".
        steps.push_back(Then([i] {
            Record("shown " + std::to_string(i), Coefficient());
            Record("inputs " + std::to_string(i), ShownInputs());
        }));
        // The dialog is closed before the next row changes the units and opens it again.
        steps.push_back(ClickOK);
    }
    const Records r = RunEditor(
        [] {
            BuildMenuAndRunEveryStage();
            ClearStoredInputs();
        },
        steps);
    for (size_t i = 0; i < std::size(Conditions); ++i) {
        const Condition &c = Conditions[i];
        // Names the row and the inputs as the dialog showed them, so a failure tells a wrong
        // coefficient from a value that was typed wrongly.
        SCOPED_TRACE(std::string(c.Temperature) + " " + c.TemperatureUnits + ", " + c.Pressure + " " +
                     c.PressureUnits + ", " + c.Frequency + " " + c.FrequencyUnits + ", per 1000 " +
                     c.ShortDistanceUnits + "; inputs " + r.at("inputs " + std::to_string(i)));
        const std::string shown = r.at("shown " + std::to_string(i));
        // If the dialog showed dashes, std::stod would throw and the test would fail there, so a
        // row that is out of range cannot pass unnoticed.
        EXPECT_EQ(std::stod(shown), ThreeDigits(c.Reference)) << shown;
    }
    // One "ok;" is expected for each row, eight in all. An opening that was cancelled or never
    // ended changes the text.
    std::string everyOK;
    for (size_t i = 0; i < std::size(Conditions); ++i)
        everyOK += "ok;";
    EXPECT_EQ(r.at("ended"), everyOK);
}

TEST(SoundAbsorptionCoefficientTool, InputsOutsideTheirRangesShowDashesAndOKReportsTheRange) {
    RUN_IN_A_FRESH_PROCESS();
    const Records r = RunEditor(
        [] {
            BuildMenuAndRunEveryStage();
            ClearStoredInputs();
            // Temperatures are typed in Celsius in this test. The other units keep the case's
            // defaults, so pressure is still shown in inches of mercury.
            SetUnits(&Dravik_Chunk_Metrics::GetUnits_Temperature, &Dravik_Chunk_Metrics::SetUnits_Temperature,
                     "C");
        },
        {
            OpenTool,
            Idle,
            [] { TypeInto(3, "20"); },
            Idle,
            Then([] {
                Record("20 Hz", Coefficient());
                Record("20 Hz front", FrontTitle());
            }),
            [] { ClickDialogButton("&Copy Coefficient to Clipboard"); },
            Then([] { Record("copied dashes", ClipboardText()); }),
            ClickOK,
            Then([] {
                // A refused OK brings up a message in front of the tool, so the front title is now
                // that of the message.
                Record("OK at 20 Hz", FrontTitle());
                Record("OK at 20 Hz message", FrontMessage());
            }),
            [] { TypeKeyAndGoOn(VK_RETURN); },
            Then([] { Record("after message", FrontTitle()); }),
            [] {
                // The frequency is made valid again before the temperature is spoiled, so the
                // second refusal can only be due to the temperature.
                TypeInto(3, "1000");
                TypeInto(0, "-150");
            },
            Idle,
            Then([] { Record("-150 C", Coefficient()); }),
            ClickOK,
            Then([] {
                Record("OK at -150 C", FrontTitle());
                Record("OK at -150 C message", FrontMessage());
            }),
            [] { TypeKeyAndGoOn(VK_RETURN); },
            [] { TypeInto(0, "15"); },
            Idle,
            Then([] { Record("valid again", Coefficient()); }),
            ClickOK,
            Then([] {
                // Read after the accepted OK, as the refused ones before it must not end the
                // dialog.
                const KV_RegistryFolder *folder = KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(
                    "Dravik_SoundAbsorptionCoefficientToolDialogBox");
                std::string stored;
                // A missing key would read as -1, which differs from all four expected values.
                // std::to_string writes six decimals, hence the long form of the expected text.
                for (const char *key : {"Temperature", "Humidity", "Pressure", "Frequency"})
                    stored += std::string(key) + "=" + std::to_string(KV_GetDouble(folder, key, -1)) + ";";
                Record("stored", stored);
            }),
        });
    EXPECT_EQ(r.at("20 Hz"), "-----");
    EXPECT_EQ(r.at("20 Hz front"), ToolTitle) << "no message while typing";
    // The copy button takes what the result field shows, even when that is not a number.
    EXPECT_EQ(r.at("copied dashes"), "-----");
    EXPECT_NE(r.at("OK at 20 Hz"), ToolTitle);
    EXPECT_NE(r.at("OK at 20 Hz").find("Number out of range"), std::string::npos) << r.at("OK at 20 Hz");
    // 20 Hz lies under the lower limit of the frequency, so the message has to name that side of
    // the range.
    EXPECT_NE(r.at("OK at 20 Hz message").find("too small"), std::string::npos)
        << r.at("OK at 20 Hz message");
    EXPECT_EQ(r.at("after message"), ToolTitle) << "the dialog stays open";
    EXPECT_EQ(r.at("-150 C"), "-----");
    EXPECT_NE(r.at("OK at -150 C").find("Number out of range"), std::string::npos) << r.at("OK at -150 C");
    // With 15 C and 1000 Hz typed back in and the other two inputs untouched, the first-use
    // conditions are restored, and with them the first-use coefficient in feet.
    EXPECT_EQ(r.at("valid again"), "1.24");
    // The pressure is stored as 1013.25 although the dialog shows it in inches of mercury, so the
    // stored number does not depend on the display unit.
    EXPECT_EQ(r.at("stored"),
              "Temperature=15.000000;Humidity=70.000000;Pressure=1013.250000;Frequency=1000.000000;");
    // The tool was opened once and ended once. A refused OK that had closed it would have left a
    // different record.
    EXPECT_EQ(r.at("ended"), "ok;");
}
