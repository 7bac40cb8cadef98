#include "Lumara_PrintOptions.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MenuElement.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVGISxKVF_MapScaleInputGlyph.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"

namespace Lumara::PrintOptions {
namespace {

constexpr const char *FolderName = "PrintOptionsConfiguration";
constexpr double DefaultScaleRatio = 100000;
// The ratios a scale input accepts.
constexpr double LowestScaleRatio = 1e-10;
constexpr double HighestScaleRatio = 1e10;

struct ValuesType {
    bool PrintToScale = false;
    KVGIS_MapScale Scale{DefaultScaleRatio};
    int32_t AreaToPrint = AreaToPrint_HomeView;
    int32_t LevelOfDetail = LevelOfDetail_Automatic;
    KVGIS_MapScale LevelOfDetailManualScale{DefaultScaleRatio};
};

ValuesType &Values() {
    static ValuesType values;
    return values;
}

KV_RegistryFolder *ConfigurationFolder() {
    return KV_GetApplicationConfigurationRegistry()->GetFolder(KV_String(FolderName));
}

KVGISxKVF_MapScaleInputGlyph *NewScaleInput() {
    return new KVGISxKVF_MapScaleInputGlyph(KVGIS_MapScale(DefaultScaleRatio), LowestScaleRatio,
                                            HighestScaleRatio);
}

// A page of the dialog: named and titled by one text, with the dialog's help topic and its own.
class PrintOptionsPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    PrintOptionsPage(const KV_String &label, const KV_String &helpTopic)
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage(label, label, nullptr) {
        AddHelpTopic("Lumara_PrintOptionsDialogBox_id", 0);
        AddHelpTopic(helpTopic, 0);
    }
    // The page keeps the values it edits from the opening of the dialog, for Cancel.
    void SaveData() override { Saved = Values(); }

protected:
    ValuesType Saved;
};

class DialogBoxPage_PrintOptions_Scale : public PrintOptionsPage {
public:
    DialogBoxPage_PrintOptions_Scale() : PrintOptionsPage("Scale", "Lumara_PrintOptionsDialogBox_Scale_id") {}
    void AddClientControls(KVF_ColumnGlyph *column) override {
        Group = new KVF_ExclusiveAlternativeControlGroupGlyph;
        Group->AddToBottom("Automatically select the scale at which the plot is printed", nullptr,
                           KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        ScaleInput = NewScaleInput();
        Group->AddToBottom("Print the plot at a scale of...", ScaleInput,
                           KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        column->AddToBottom(Group);
    }
    void LoadControls() const override {
        Group->SetValue(Values().PrintToScale ? 1 : 0);
        ScaleInput->SetValue(Values().Scale);
    }
    void SaveControls() override {
        Values().PrintToScale = Group->GetValue() == 1;
        Values().Scale = ScaleInput->GetValue();
    }
    void RestoreData() override {
        Values().PrintToScale = Saved.PrintToScale;
        Values().Scale = Saved.Scale;
    }

private:
    KVF_ExclusiveAlternativeControlGroupGlyph *Group = nullptr;
    KVGISxKVF_MapScaleInputGlyph *ScaleInput = nullptr;
};

class DialogBoxPage_PrintOptions_Area : public PrintOptionsPage {
public:
    DialogBoxPage_PrintOptions_Area()
        : PrintOptionsPage("Area to Print", "Lumara_PrintOptionsDialogBox_AreaToPrint_id") {}
    void AddClientControls(KVF_ColumnGlyph *column) override {
        Buttons = new KVF_RadioButtonGroupGlyph;
        Buttons->AddToBottom("Print the home view");
        Buttons->AddToBottom("Print the area currently displayed on the screen");
        column->AddToBottom(Buttons);
    }
    void LoadControls() const override { Buttons->SetValue(Values().AreaToPrint, false); }
    void SaveControls() override { Values().AreaToPrint = Buttons->GetValue(); }
    void RestoreData() override { Values().AreaToPrint = Saved.AreaToPrint; }

private:
    KVF_RadioButtonGroupGlyph *Buttons = nullptr;
};

class DialogBoxPage_PrintOptions_LevelOfDetail : public PrintOptionsPage {
public:
    DialogBoxPage_PrintOptions_LevelOfDetail()
        : PrintOptionsPage("Level of Detail", "Lumara_PrintOptionsDialogBox_LevelOfDetail_id") {}
    void AddClientControls(KVF_ColumnGlyph *column) override {
        using Group_ = KVF_ExclusiveAlternativeControlGroupGlyph;
        Group = new Group_;
        Group->AddToBottom(
            "Print the plot with a level of detail appropriate for the scale at which the plot is printed",
            nullptr, Group_::ClientPlacement_Below);
        Group->AddToBottom("Print the plot with the level of detail currently displayed on the screen",
                           nullptr, Group_::ClientPlacement_Below);
        Group->AddToBottom("Print the plot with all details displayed",
                           new KVF_StoredLabelGlyph(
                               "Use caution, as this may show so much detail as to make the plot illegible"),
                           Group_::ClientPlacement_Below);
        ScaleInput = NewScaleInput();
        Group->AddToBottom("Print the plot with a level of detail appropriate for display at a scale of...",
                           ScaleInput, Group_::ClientPlacement_Below);
        column->AddToBottom(Group);
    }
    void LoadControls() const override {
        Group->SetValue(Values().LevelOfDetail);
        ScaleInput->SetValue(Values().LevelOfDetailManualScale);
    }
    void SaveControls() override {
        Values().LevelOfDetail = Group->GetValue();
        Values().LevelOfDetailManualScale = ScaleInput->GetValue();
    }
    void RestoreData() override {
        Values().LevelOfDetail = Saved.LevelOfDetail;
        Values().LevelOfDetailManualScale = Saved.LevelOfDetailManualScale;
    }

private:
    KVF_ExclusiveAlternativeControlGroupGlyph *Group = nullptr;
    KVGISxKVF_MapScaleInputGlyph *ScaleInput = nullptr;
};

class PrintOptionsDialogBox : public KVF_PLUGIN_OptionsHierarchyDialogBox {
public:
    PrintOptionsDialogBox() : KVF_PLUGIN_OptionsHierarchyDialogBox("Print options") {
        SetUserConfigurationFolder(KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(
            "DialogBoxName_LumaraPrintOptionsDialogBox"));
        AddPage(new DialogBoxPage_PrintOptions_Scale);
        AddPage(new DialogBoxPage_PrintOptions_Area);
        AddPage(new DialogBoxPage_PrintOptions_LevelOfDetail);
    }
};

void Lumara_PrintOptions_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal) {
        LoadFromAppRegistry();
        if (KVF_PLUGIN_AppMainMenu *menu = KVF_PLUGIN_GetAppMainMenu())
            menu->AddElement(new KVF_StandardTextMenuElement("P&rint Options...",
                                                             KV_Functor<void>(&ShowPrintOptionsDialog),
                                                             KV_Functor<void, bool &>()),
                             KVF_PLUGIN_AppMainMenu::MenuSection_File_Print,
                             KVF_PLUGIN_AppMainMenu::SectionLocation_First);
    } else if (stage == KV_InitializationService::Stage_DeinitializeGlobal) {
        SaveToAppRegistry();
    }
}

const bool Registered = [] {
    KV_InitializationService::Register(&Lumara_PrintOptions_InitializationServiceCallback);
    return true;
}();

} // namespace

bool GetPrintToScale() {
    return Values().PrintToScale;
}
KVGIS_MapScale GetScale() {
    return Values().Scale;
}
int32_t GetAreaToPrint() {
    return Values().AreaToPrint;
}
int32_t GetLevelOfDetail() {
    return Values().LevelOfDetail;
}
KVGIS_MapScale GetLevelOfDetailManualScale() {
    return Values().LevelOfDetailManualScale;
}

void ShowPrintOptionsDialog() {
    PrintOptionsDialogBox dialog;
    dialog.Run();
}

void LoadFromAppRegistry() {
    KV_RegistryFolder *folder = ConfigurationFolder();
    const ValuesType defaults;
    ValuesType &v = Values();
    v.PrintToScale = KV_GetBool(folder, "PrintToScale", defaults.PrintToScale);
    v.Scale = KVGIS_GetMapScale(folder, "Scale", defaults.Scale);
    // A code that a damaged or hand-edited configuration holds outside the lists takes the default.
    const auto code = [folder](const char *key, int32_t fallback, int32_t highest) {
        const int32_t value = KV_GetInt32(folder, key, fallback);
        return value >= 0 && value <= highest ? value : fallback;
    };
    v.AreaToPrint = code("AreaToPrint", defaults.AreaToPrint, AreaToPrint_CurrentScreen);
    v.LevelOfDetail = code("LevelOfDetail", defaults.LevelOfDetail, LevelOfDetail_Manual);
    v.LevelOfDetailManualScale =
        KVGIS_GetMapScale(folder, "LevelOfDetailManualScale", defaults.LevelOfDetailManualScale);
}

void SaveToAppRegistry() {
    KV_RegistryFolder *folder = ConfigurationFolder();
    const ValuesType &v = Values();
    KV_SetBool(folder, "PrintToScale", v.PrintToScale);
    KVGIS_SetMapScale(folder, "Scale", v.Scale);
    KV_SetInt32(folder, "AreaToPrint", v.AreaToPrint);
    KV_SetInt32(folder, "LevelOfDetail", v.LevelOfDetail);
    KVGIS_SetMapScale(folder, "LevelOfDetailManualScale", v.LevelOfDetailManualScale);
}

} // namespace Lumara::PrintOptions
