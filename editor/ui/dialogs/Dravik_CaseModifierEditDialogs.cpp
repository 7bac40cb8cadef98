// The edit dialogs of the case modifier's actions. Each fills its controls from the action, runs
// modally and copies the values back only after OK; Cancel ends the edit with the framework's
// cancel exception and leaves the action as it was.

#include "Dravik_Case.h"
#include "Dravik_CaseModifierActionImp.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_FilteringOptionsEditingGlyph.h"
#include "Dravik_Model.h"
#include "Dravik_Question.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"

#include "KVF_CheckBoxGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"
#include "KV_Assert.h"
#include "KV_ToString.h"

namespace {
constexpr char SourceFile[] = "editor/ui/dialogs/Dravik_CaseModifierEditDialogs";
// OK and Cancel below the clients, at the right.
constexpr auto Buttons = KVF_StandardDialogBox::ButtonsBelowRight;

// Looks the type up by its id. An id without a registered type raises the assertion and, where
// execution goes on, still yields null, so both callers test the result and return without opening
// a dialog.
const Dravik_ChunkType *RegisteredType(const KV_UID &id) {
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(id);
    KV_AssertText(type, "ChunkType", SourceFile);
    return type;
}

// Needs a current case: the pointer is dereferenced as it comes. The filter glyphs of the scaling
// and deleting dialogs are built on this case.
Dravik_Case &CurrentCase() {
    return *Dravik_GetCurrentCase();
}

// The factor rows of the scaling dialog and the example under each.
class ScaleItemOperationsDialog : public KVF_SimpleDialogBox {
public:
    // One period's line in the table. Word is lower case because it stands inside the example
    // sentence; the row label capitalises it. Factor points into the action being edited, while
    // Input and Example stay null until the table is built.
    struct PeriodRow {
        const char *Word;
        double *Factor;
        KVF_FloatInputGlyph *Input = nullptr;
        KVF_StoredLabelGlyph *Example = nullptr;
    };

    // Keeps references to the action and the type, so both must outlive the dialog. All rows are
    // collected before the table is made, because the table's size comes from their number and
    // because the loop and later methods use the stored rows in place.
    ScaleItemOperationsDialog(Dravik_CaseModifierActionImp_ScaleItemOperations &action,
                              const Dravik_ChunkType &type)
        : KVF_SimpleDialogBox("Scale " + type.GetName() + " Operations", Buttons, false), Action(action),
          Type(type) {
        AddHelpTopic("Dravik_ScenarioChunk_id", 0);
        AddHelpTopic("Dravik_ScenarioChunk_ScaleOperationsScenarioChange_id", 0);
        Rows.push_back({"day", &action.DayFactor});
        // When evening operations are not shown there is no evening row, and SaveControls then
        // leaves EveningFactor as it was.
        if (Dravik_CaseModifier_GetShowEveningOps())
            Rows.push_back({"evening", &action.EveningFactor});
        Rows.push_back({"night", &action.NightFactor});
        auto *table = new KVF_TableLayoutGlyph(static_cast<int32_t>(Rows.size()), 3);
        for (size_t i = 0; i < Rows.size(); ++i) {
            PeriodRow &row = Rows[i];
            KV_String word = row.Word;
            // Turns "day" into "Day" for the row label.
            word = KV_ToUpper(word.Left(1)) + word.Remainder(1);
            const auto r = static_cast<int32_t>(i);
            table->SetClient(
                r, 0, new KVF_InlineStoredLabelGlyph("Multiply Number of " + word + " Operations by  "));
            row.Input = new KVF_FloatInputGlyph(1, 6, Dravik_MinOperationsScalingFactor,
                                                Dravik_MaxOperationsScalingFactor, KVF_FloatInput_NoExponent);
            row.Input->SetValue(*row.Factor);
            table->SetClient(r, 1, row.Input);
            // Starts blank; ProcessExampleLabels writes the sentence once every row has its input.
            row.Example = new KVF_InlineStoredLabelGlyph(KV_String());
            table->SetClient(r, 2, row.Example);
        }
        AddToClientArea(table, KV_String());
        Filter = new Dravik_FilteringOptionsEditingGlyph(type.GetId(), CurrentCase(), DefaultFilter_PassAll,
                                                         "scale", KV_String());
        // Puts the action's stored filter in place of the pass-all default given to the
        // constructor.
        Filter->SetValue(action.FilteringOptions);
        AddToClientArea(Filter, KV_String());
        // Comes after the loop, since it reads the Input and writes the Example of every row.
        ProcessExampleLabels();
    }

    // Does not look which control changed: all examples are rewritten from the present inputs,
    // then the message goes on to the base class.
    void RespondToControlChange(KVF_NotificationMessage &message) override {
        ProcessExampleLabels();
        KVF_SimpleDialogBox::RespondToControlChange(message);
    }

    // Writes each input through the row's Factor pointer straight into the action; nothing else in
    // this class changes the action.
    void SaveControls() override {
        Action.FilteringOptions = Filter->GetValue();
        for (PeriodRow &row : Rows)
            *row.Factor = row.Input->GetValue();
    }

    const std::vector<PeriodRow> &GetRows() const { return Rows; }

private:
    void ProcessExampleLabels() {
        for (PeriodRow &row : Rows) {
            // The example starts from 100 operations, so a factor of 1.5 reads as 150 and a factor
            // of 0.25 as 25.
            const double value = row.Input->GetValue() * 100;
            row.Example->SetLabelText("Example: If a " + Type.GetLowerCaseName() + " originally had 100 " +
                                      row.Word + " operations, then after scaling, it would have " +
                                      KV_ToString(value, KV_String()) + " " + row.Word + " operations.");
        }
    }

    Dravik_CaseModifierActionImp_ScaleItemOperations &Action;
    const Dravik_ChunkType &Type;
    std::vector<PeriodRow> Rows;
    Dravik_FilteringOptionsEditingGlyph *Filter = nullptr;
};

// Edits only the filter that tells which objects of one type the action deletes; no object is
// deleted here.
class DeleteItemsDialog : public KVF_SimpleDialogBox {
public:
    DeleteItemsDialog(Dravik_CaseModifierActionImp_DeleteItems &action, const Dravik_ChunkType &type)
        : KVF_SimpleDialogBox("Select " + type.GetPluralName() + " to Delete", Buttons, false),
          Action(action) {
        AddHelpTopic("Dravik_ScenarioChunk_id", 0);
        AddHelpTopic("Dravik_ScenarioChunk_DeleteObjectsScenarioChange_id", 0);
        Filter = new Dravik_FilteringOptionsEditingGlyph(type.GetId(), CurrentCase(), DefaultFilter_PassAll,
                                                         "delete", KV_String());
        Filter->SetValue(action.FilteringOptions);
        AddToClientArea(Filter, KV_String());
    }
    void SaveControls() override { Action.FilteringOptions = Filter->GetValue(); }

private:
    Dravik_CaseModifierActionImp_DeleteItems &Action;
    Dravik_FilteringOptionsEditingGlyph *Filter;
};

// The new weather takes the limits of the weather's own fixed values, which it replaces.
class ChangeWeatherDialog : public KVF_SimpleDialogBox {
    // Reads the limit from the declaration of the weather chunk's field with this key, so a
    // changed declaration changes the dialog too.
    static double Lowest(const char *key) { return Dravik_DeclarationOf<Dravik_Chunk_Weather>(key).Lowest; }
    static double Highest(const char *key) { return Dravik_DeclarationOf<Dravik_Chunk_Weather>(key).Highest; }

public:
    explicit ChangeWeatherDialog(Dravik_CaseModifierActionImp_ChangeWeather &action)
        : KVF_SimpleDialogBox("Select New Weather Conditions", Buttons, false), Action(action),
          Temperature(new Dravik_ValueWithUnitsInputGlyph_Temperature(Lowest("ManualTemperature"),
                                                                      Highest("ManualTemperature"), 0)),
          Humidity(new Dravik_ValueWithUnitsInputGlyph_Humidity(Lowest("ManualHumidity"),
                                                                Highest("ManualHumidity"), 0)),
          Pressure(new Dravik_ValueWithUnitsInputGlyph_Pressure(Lowest("ManualPressure"),
                                                                Highest("ManualPressure"), 0)) {
        AddHelpTopic("Dravik_ScenarioChunk_id", 0);
        AddHelpTopic("Dravik_ScenarioChunk_ChangeWeatherScenarioChange_id", 0);
        // A stored scenario may hold weather outside the limits; it is shown and must be corrected.
        Temperature->LoadStoredValue(action.Temperature);
        Humidity->LoadStoredValue(action.Humidity);
        Pressure->LoadStoredValue(action.Pressure);
        auto *table = new KVF_TableLayoutGlyph(3, 2);
        // Pairs each caption with its control. The array's length, the table's row count and the
        // loop's bound are the same 3, so a further value means changing all of them.
        const std::pair<const char *, KVF_Glyph *> rows[] = {
            {"Temperature:", Temperature}, {"Relative Humidity:", Humidity}, {"Pressure:", Pressure}};
        for (int32_t r = 0; r < 3; ++r) {
            table->SetClient(r, 0, new KVF_InlineStoredLabelGlyph(rows[r].first));
            table->SetClient(r, 1, rows[r].second);
        }
        AddToClientArea(table, KV_String());
    }
    void SaveControls() override {
        Action.Temperature = Temperature->GetValue();
        Action.Humidity = Humidity->GetValue();
        Action.Pressure = Pressure->GetValue();
    }

private:
    Dravik_CaseModifierActionImp_ChangeWeather &Action;
    KVPUxKVF_ValueWithUnitsInputGlyph *Temperature, *Humidity, *Pressure;
};

// A single check box for one flag of the action; unlike the filter dialogs it needs neither a
// chunk type nor the current case.
class UseElevationAndImpedanceDialog : public KVF_SimpleDialogBox {
public:
    explicit UseElevationAndImpedanceDialog(Dravik_CaseModifierActionImp_UseElevationAndImpedance &action)
        : KVF_SimpleDialogBox("Use Elevation and Ground Impedance", Buttons, false), Action(action),
          Box(new KVF_CheckBoxGlyph("Use elevation and ground impedance when running case")) {
        AddHelpTopic("Dravik_RunChunk_ElevationAndGroundImpedance_id", 0);
        AddHelpTopic("Dravik_ScenarioChunk_id", 0);
        AddHelpTopic("Dravik_ScenarioChunk_UseElevationAndImpedanceScenarioChange_id", 0);
        Box->SetValue(action.ElevationAndImpedance_Use);
        AddToClientArea(Box, KV_String());
    }
    void SaveControls() override { Action.ElevationAndImpedance_Use = Box->GetValue(); }

private:
    Dravik_CaseModifierActionImp_UseElevationAndImpedance &Action;
    KVF_CheckBoxGlyph *Box;
};
// The scenario changes' editing dialogs answer the case side's questions, one per kind of change.
void RunScaleItemOperationsDialog(Dravik_CaseModifierActionImp_ScaleItemOperations &action) {
    const Dravik_ChunkType *type = RegisteredType(action.ProfileChunkTypeId);
    if (!type)
        return;
    // The dialog is a temporary that lives until Run has returned, so its references to the action
    // and the type hold for that whole time.
    ScaleItemOperationsDialog(action, *type).Run();
}

void RunDeleteItemsDialog(Dravik_CaseModifierActionImp_DeleteItems &action) {
    const Dravik_ChunkType *type = RegisteredType(action.ChunkTypeId);
    if (!type)
        return;
    DeleteItemsDialog(action, *type).Run();
}

// Ties each kind of action to the function that runs its dialog. The two kinds that depend on a
// chunk type go through a named function that can refuse; the other two open their dialog
// directly.
struct Registration {
    Registration() {
        Dravik_SetQuestionDialog<Dravik_CaseModifierActionImp_ScaleItemOperations>(
            RunScaleItemOperationsDialog);
        Dravik_SetQuestionDialog<Dravik_CaseModifierActionImp_DeleteItems>(RunDeleteItemsDialog);
        Dravik_SetQuestionDialog<Dravik_CaseModifierActionImp_ChangeWeather>(
            [](Dravik_CaseModifierActionImp_ChangeWeather &action) { ChangeWeatherDialog(action).Run(); });
        Dravik_SetQuestionDialog<Dravik_CaseModifierActionImp_UseElevationAndImpedance>(
            [](Dravik_CaseModifierActionImp_UseElevationAndImpedance &action) {
                UseElevationAndImpedanceDialog(action).Run();
            });
    }
};
// Constructing this object does the registering, during static initialization and without any call
// from elsewhere. As the unit has no name visible outside, a linker that takes object files from a
// library only on demand would leave the registrations out.
const Registration Registered;
} // namespace
