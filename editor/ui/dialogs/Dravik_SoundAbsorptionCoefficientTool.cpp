/*
 * Builds and runs a modal calculator whose result comes from a repeating action, not from a
 * button: each pass validates the inputs, converts the coefficient to the case's short-distance
 * unit and refreshes the result field. The organizer glyph holds the inputs and the calculation,
 * while the dialog around it moves their values to and from the configuration folder and supplies
 * the buttons. The organizer is created first, then queued, then handed to the dialog, and its
 * destructor takes the action off the queue. A static initializer registers the start-up callback
 * that adds the menu item.
 */
#include "Dravik_SoundAbsorptionCoefficientTool.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_SoundAbsorptionCoefficient.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"

#include "KVF_ActionQueue.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_MenuElement.h"
#include "KVF_Metrics.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StoredAttributeTextEditGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KVPU_PhysicalUnits.h"
#include "KVR_Clipboard.h"
#include "KV_Assert.h"
#include "KV_Math.h"
#include "KV_Registry.h"
#include "KV_ToString.h"

#include <array>
#include <utility>

namespace {

constexpr const char *SourceFile = "editor/ui/dialogs/Dravik_SoundAbsorptionCoefficientTool";
// Names the configuration folder; with another name, or another InputInfo key, the values users
// have already stored would no longer be found.
constexpr const char *DialogConfigurationName = "Dravik_SoundAbsorptionCoefficientToolDialogBox";
// What the result field shows while an input is invalid.
constexpr const char *NoCoefficientText = "-----";

// One input of the calculator: its range and first-use value in the stored unit, and its key in
// the dialog's configuration folder.
struct InputInfo {
    const char *Label;
    double Minimum;
    double Maximum;
    double Default;
    const char *Key;
};

// The default is written in Fahrenheit but kept in Celsius, as the limits are: (59 - 32) * 5 / 9 =
// 15.
const InputInfo TemperatureInfo{"Temperature:", -100, 100, KV_ConvertDegreesFToC(59), "Temperature"};
const InputInfo HumidityInfo{"Relative Humidity:", 0, 100, 70, "Humidity"};
const InputInfo PressureInfo{"Pressure:", 100, 1500, 1013.25, "Pressure"};
const InputInfo FrequencyInfo{"Sound Frequency:", 50, 10000, 1000, "Frequency"};

// Needs a current case. The unit is looked up on each call, not cached.
const KVPU_PhysicalUnitsCategory &ShortDistanceUnits() {
    return Dravik_GetMetrics(*Dravik_GetCurrentCase())->GetUnits_ShortDistance();
}

KVF_Color UndefinedColor() {
    return KVF_Color(KVF_ColorMetric_Undefined);
}

// The explanation, the table of the four inputs and the result, and the two actions on them.
class PrimaryOrganizerGlyph : public KVF_ColumnGlyph {
public:
    // The inputs get only their limits here; their values come later, from LoadConfiguration.
    PrimaryOrganizerGlyph()
        : KVF_ColumnGlyph(ColumnJustify_Left), Temperature(new Dravik_ValueWithUnitsInputGlyph_Temperature(
                                                   TemperatureInfo.Minimum, TemperatureInfo.Maximum, 0)),
          Humidity(
              new Dravik_ValueWithUnitsInputGlyph_Humidity(HumidityInfo.Minimum, HumidityInfo.Maximum, 0)),
          Pressure(
              new Dravik_ValueWithUnitsInputGlyph_Pressure(PressureInfo.Minimum, PressureInfo.Maximum, 0)),
          Frequency(
              new Dravik_ValueWithUnitsInputGlyph_Frequency(FrequencyInfo.Minimum, FrequencyInfo.Maximum, 0)),
          Result(new KVF_StoredAttributeTextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine)) {
        SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);

        auto *intro = new KVF_SimpleBreakingTextDisplayGlyph(
            "This tool calculates the sound absorption coefficient of a pure-tone sound\n"
            "with the given frequency, propagating through an atmosphere with the given\n"
            "temperature, relative humidity, and pressure.\n"
            "\n"
            "Reference: ANSI S1.26-1995 (ASA 113-1995), \"Method for Calculation of the\n"
            "Absorption of Sound by the Atmosphere\"");
        // The text carries its own line feeds, so breaking it anywhere else would split lines
        // already set to width.
        intro->SetLineBreakMode(KVF_SimpleBreakingTextDisplayGlyph::LineBreakMode_AtLineFeedsOnly);
        AddToBottom(intro);

        // Eight characters bound both the text and the field's width; the five dashes shown for
        // invalid input fit too. The dialog's own text and background colours set this read-only
        // field apart from the inputs.
        Result->SetMaxNumCharacters(8);
        Result->SetFixedSize(8, 1, KVF_TextEditGlyph::HorizontallyFixed, KVF_TextEditGlyph::VerticallyFixed);
        Result->SetReadOnlyMode(true);
        Result->SetBorder(KVF_Canvas::Border_SunkenThin);
        Result->SetTextColor(KVF_GetColorMetric(KVF_ColorMetric_DialogText));
        Result->SetBackgroundColor(KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));

        // Five rows, one for each entry of the array below, and a third column that only the
        // result's row fills. A further input needs a larger row count here and new indices where
        // rows 3 and 4 are named.
        auto *table = new KVF_TableLayoutGlyph(5, 3, 0);
        const struct {
            const char *label;
            KVF_Glyph *control;
        } rows[] = {{TemperatureInfo.Label, Temperature},
                    {HumidityInfo.Label, Humidity},
                    {PressureInfo.Label, Pressure},
                    {FrequencyInfo.Label, Frequency},
                    {"Sound Absorption Coefficient:", Result}};
        int32_t row = 0;
        for (const auto &r : rows) {
            table->SetClient(row, 0, r.label, UndefinedColor(), UndefinedColor());
            table->SetClient(row, 1, r.control);
            ++row;
        }
        // Row 4, counting from 0, is the result's. The unit name is read once, when the dialog is
        // built.
        table->SetClient(4, 2, "  dB/1000 " + ShortDistanceUnits().GetDefaultUnitsName(), UndefinedColor(),
                         UndefinedColor());
        KVF_TableLayoutGlyph::FormatInfoStruct &grid = table->AccessGridFormatInfo();
        grid.TopMargin = grid.BottomMargin = KVF_GetSizeMetric(KVF_SizeMetric_Space8).y;
        grid.LeftMargin = grid.RightMargin = KVF_GetSizeMetric(KVF_SizeMetric_Space8).x;
        // Row 3 is the frequency: the wider gap above it separates the tone from the three rows
        // that describe the atmosphere.
        table->AccessRowFormatInfo(3).TopMargin = KVF_GetSizeMetric(KVF_SizeMetric_Space24).y;
        KVF_TableLayoutGlyph::FormatInfoStruct &labels = table->AccessColumnFormatInfo(0);
        labels.RightMargin = KVF_GetSizeMetric(KVF_SizeMetric_Space16).x;
        labels.HorizontalJustification = KVF_Rectangle::HorizontalJustification_Right;
        AddToBottom(table);
    }

    // The queue holds a repeating action bound to this object; left there, it would call
    // UpdateCoefficient on a destroyed glyph.
    ~PrimaryOrganizerGlyph() override { KVF_ActionQueue::RemoveAllActions(this); }

    void LoadConfiguration(const KV_RegistryFolder *folder) {
        for (const auto &[info, input] : Inputs())
            input->SetValue(KV_GetDouble(folder, info->Key, info->Default));
    }

    // The result is not stored, since the first update recomputes it from the inputs.
    void SaveConfiguration(KV_RegistryFolder *folder) const {
        for (const auto &[info, input] : Inputs())
            KV_SetDouble(folder, info->Key, input->GetValue());
    }

    // Validation comes first, so the values are read only when all inputs pass. Its exception is
    // caught here because a half-typed number is normal between two passes; the placeholder
    // replaces the old result, which would no longer match the inputs.
    void UpdateCoefficient() {
        try {
            Validate();
        } catch (const KVF_ValidationFailureException &) {
            Show(NoCoefficientText);
            return;
        }
        const double perMetre = Dravik_ComputeSoundAbsorptionCoefficientInDecibelsPerM(
            Temperature->GetValue(), Humidity->GetValue(), Pressure->GetValue(), Frequency->GetValue());
        // A rate per metre becomes a rate per unit by multiplying with C1 alone, which holds only
        // for a unit without an offset, hence the assertion. With a C1 of 0.3048, 0.005 dB per
        // metre gives 0.005 * 0.3048 * 1000 = 1.524 dB per 1000 units.
        const KVPU_PhysicalUnits &unit = ShortDistanceUnits().GetDefaultUnits();
        KV_AssertText(unit.GetC0() == 0, "DistanceUnits.GetC0() == 0", SourceFile);
        Show(KV_ToString(perMetre * unit.GetC1() * 1000, "#3"));
    }

    // Takes the field's text as it stands after the last update, without the unit; while an input
    // is invalid, that is the row of dashes.
    void CopyCoefficient() const { KVR_Clipboard::SetContents(Result->GetText()); }

private:
    // The field is redrawn only when its text changes: this runs at every idle pass.
    void Show(const KV_String &text) {
        if (Result->GetText() != text)
            Result->SetText(text);
    }

    // Loading and saving both walk this one pairing, so an input is read back under the key it was
    // written with.
    std::array<std::pair<const InputInfo *, Dravik_ValueWithUnitsInputGlyph *>, 4> Inputs() const {
        return {{{&TemperatureInfo, Temperature},
                 {&HumidityInfo, Humidity},
                 {&PressureInfo, Pressure},
                 {&FrequencyInfo, Frequency}}};
    }

    // Plain pointers to glyphs placed in the table; this class does not delete them.
    Dravik_ValueWithUnitsInputGlyph *Temperature;
    Dravik_ValueWithUnitsInputGlyph *Humidity;
    Dravik_ValueWithUnitsInputGlyph *Pressure;
    Dravik_ValueWithUnitsInputGlyph *Frequency;
    KVF_StoredAttributeTextEditGlyph *Result;
};

class SoundAbsorptionCoefficientToolDialogBox : public KVF_StandardDialogBox {
public:
    explicit SoundAbsorptionCoefficientToolDialogBox(PrimaryOrganizerGlyph *organizer)
        : KVF_StandardDialogBox(Modal, "Sound Absorption Coefficient Tool", ButtonsBelowRight, false),
          Organizer(organizer) {}
    // The organizer belongs to the glyph tree once it is placed; before that, to the dialog.
    ~SoundAbsorptionCoefficientToolDialogBox() override {
        if (!Placed)
            delete Organizer;
    }

    void Init_AddClientControls(KVF_ColumnGlyph *column) override {
        column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space12).y);
        // Reads the folder set on the dialog, which must therefore be set before Run.
        Organizer->LoadConfiguration(GetUserConfigurationFolder());
        column->AddToBottom(new KVF_MarginGlyph(Organizer, KVF_GetSizeMetric(KVF_SizeMetric_Space16), 0));
        // Set only once the column has the organizer: if loading the configuration throws, the
        // flag is still false and the dialog's destructor deletes it. Setting it earlier would
        // leak the organizer, and never setting it would delete it twice.
        Placed = true;
    }
    void SaveControls() override { Organizer->SaveConfiguration(GetUserConfigurationFolder()); }
    void Init_AddButtons() override {
        auto *copy =
            new KVF_StandardTextButtonGlyph("&Copy Coefficient to Clipboard",
                                            KVF_ButtonGlyph::ToggleMode_OneState, KVF_ButtonGlyph::State_Up);
        copy->SetTooltipMessageText("Copy the sound absorption coefficient to the clipboard");
        AddButton(copy, false, [this] { Organizer->CopyCoefficient(); });
        // The empty functor gives OK no action of its own; the inputs are stored through
        // SaveControls.
        AddOKButton(nullptr, true, KV_Functor<void>());
    }

private:
    PrimaryOrganizerGlyph *Organizer;
    bool Placed = false;
};

// The comma expression exists for its side effect: registration happens while this unit's statics
// are initialized, and the constant is just true.
const bool CallbackRegistered =
    (KV_InitializationService::Register(&Dravik_SoundAbsorptionCoefficientTool_InitializationServiceCallback),
     true);

} // namespace

void Dravik_SoundAbsorptionCoefficientTool_InitializationServiceCallback(
    KV_InitializationService::StageType stage) {
    if (stage != KV_InitializationService::Stage_InitializeGlobal)
        return;
    KVF_PLUGIN_AppMainMenu *menu = KVF_PLUGIN_GetAppMainMenu();
    // A program without the main menu has nowhere to put the item, so it goes without one.
    if (!menu)
        return;
    auto *item = new KVF_StandardTextMenuElement("Sound &Absorption Coefficient Tool",
                                                 KV_Functor<void>(&RunSoundAbsorptionCoefficientTool),
                                                 KV_Functor<void, bool &>());
    menu->AddElement(item, KVF_PLUGIN_AppMainMenu::MenuSection_Tools_Tools,
                     KVF_PLUGIN_AppMainMenu::SectionLocation_Last);
}

void RunSoundAbsorptionCoefficientTool() {
    auto *organizer = new PrimaryOrganizerGlyph;
    // The organizer is passed twice: as the object to call and as the owner under which its
    // destructor removes the action.
    KVF_ActionQueue::QueueRepeatingAction(
        KVF_ActionQueueCallback(organizer, &PrimaryOrganizerGlyph::UpdateCoefficient), organizer,
        KVF_ActionQueue::AddLocation_Back);
    SoundAbsorptionCoefficientToolDialogBox dialog(organizer);
    dialog.AddHelpTopic("Dravik_WeatherChunk_id", -1);
    dialog.SetUserConfigurationFolder(
        KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(DialogConfigurationName));
    // No handler is needed when Run leaves by exception: unwinding destroys the dialog and with it
    // the organizer, which ends the repeating action.
    dialog.Run();
}
