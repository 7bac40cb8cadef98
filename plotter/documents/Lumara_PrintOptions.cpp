/*
 * Keeps the program's print settings in one shared object, lets the user edit them in a dialog of
 * three pages, and stores them in the application configuration. A single field list gives each
 * setting its stored name, default and kind of value, and construction, comparison, loading and
 * saving all go through it. The settings are loaded when the program reaches its global start-up
 * stage and saved at the matching shutdown stage. Between the two, the dialog's pages edit the
 * shared object directly and the getters read it.
 */
#include "Lumara_PrintOptions.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FormRows.h"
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
// Serves as the default of both scale settings and as the first value of a new scale input.
constexpr double DefaultScaleRatio = 100000;
// The ratios a scale input accepts.
constexpr double LowestScaleRatio = 1e-10;
constexpr double HighestScaleRatio = 1e10;

// A scale in its sub-folder; another scale has twice the ratio.
const KV_FieldKind<KVGIS_MapScale> MapScaleKind{
    [](KV_RegistryFolder *f, const KV_String &k, const KVGIS_MapScale &v) { KVGIS_SetMapScale(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const KVGIS_MapScale &d) {
        return KVGIS_GetMapScale(f, k, d);
    },
    KV_HashWithOperator<KVGIS_MapScale>, nullptr,
    [](const KVGIS_MapScale &v) { return KVGIS_MapScale(v.GetScaleRatio() * 2); }};

// A choice among the codes 0 to Highest: a code that a damaged or hand-edited configuration holds
// outside them takes the default.
template <int32_t Highest> KV_FieldKind<int32_t> ChoiceKind() {
    // Starts from the plain integer kind and replaces two of its functions, so the rest still
    // behaves as for any integer.
    KV_FieldKind<int32_t> kind = KV_FieldKind_Int32;
    // With Highest 1, a stored 0 or 1 is kept, while 2 or -1 gives the default d.
    kind.Load = [](const KV_RegistryFolder *f, const KV_String &k, const int32_t &d) {
        const int32_t value = KV_GetInt32(f, k, d);
        return value >= 0 && value <= Highest ? value : d;
    };
    // Has to return a valid code that differs from the one given: 0 gives 1, and 1 or anything
    // higher gives 0. This needs Highest to be at least 1.
    kind.Other = [](const int32_t &v) { return v == 0 ? int32_t(1) : int32_t(0); };
    return kind;
}

// The settings are created on the first call, whichever code makes it, and the constructor gives
// them their defaults. A getter called before the registry is loaded therefore returns defaults.
// Callers get a reference to the one shared object, so a change through it is seen everywhere at
// once.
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

using Group = KVF_ExclusiveAlternativeControlGroupGlyph;

// The radio buttons, one per caption, showing the index of the chosen one.
struct RadioRow : KVF_RowKind<KVF_RadioButtonGroupGlyph> {
    explicit RadioRow(std::vector<KV_String> captions) : Captions(std::move(captions)) {}
    std::vector<KV_String> Captions;
    // The position of a caption in the list becomes the index that Show selects, so the order of
    // the captions carries meaning.
    KVF_RadioButtonGroupGlyph *Make() const {
        auto *buttons = new KVF_RadioButtonGroupGlyph;
        for (const KV_String &caption : Captions)
            buttons->AddToBottom(caption);
        return buttons;
    }
    static void Show(Control &control, int32_t index) { control.SetValue(index, false); }
};

// A page of the dialog: named and titled by one text, with the dialog's help topic and its own,
// and its rows over the values.
class PrintOptionsPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    // A derived page's constructor only describes its rows. The controls are made later, when
    // AddClientControls builds the rows, so every row must have been added by then.
    PrintOptionsPage(const KV_String &label, const KV_String &helpTopic)
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage(label, label, nullptr) {
        AddHelpTopic("Lumara_PrintOptionsDialogBox_id", 0);
        AddHelpTopic(helpTopic, 0);
    }
    void AddClientControls(KVF_ColumnGlyph *column) override {
        KVF_FormColumnLayout layout(column);
        Rows.Build(layout, Values());
    }
    void LoadControls() const override { Rows.Load(Values()); }
    void SaveControls() override { Rows.Save(Values()); }
    // The page keeps the values it edits from the opening of the dialog, for Cancel.
    void SaveData() override { Saved = Values(); }
    // Goes through the page's rows instead of assigning the whole saved object. Saved also holds
    // the settings of the other pages, and a plain assignment would put those back too.
    void RestoreData() override { Rows.Copy(Saved, Values()); }

protected:
    KVF_FormRows<ValuesType, KVF_FormColumnLayout> Rows;
    // Holds only defaults until SaveData has run, so RestoreData must come after it.
    ValuesType Saved;

    // The scale input within an alternative of a group.
    auto &AddScaleRow(KVGIS_MapScale ValuesType::*scale) {
        return Rows.Add(KV_String(), KVF_CustomRow<KVGISxKVF_MapScaleInputGlyph>(&NewScaleInput), scale)
            .Within();
    }
};

class DialogBoxPage_PrintOptions_Scale : public PrintOptionsPage {
public:
    // The scale row is added before the group because the group's function calls scale.Get() to
    // place that input under the second alternative. The function keeps a reference to the row and
    // runs only when the controls are built, long after this constructor has ended, so the row
    // must stay where it is inside Rows.
    DialogBoxPage_PrintOptions_Scale() : PrintOptionsPage("Scale", "Lumara_PrintOptionsDialogBox_Scale_id") {
        auto &scale = AddScaleRow(&ValuesType::Scale);
        // The setting is a bool but the group works with an index, so the field converts between
        // them: false is 0, the automatic scale, and true is 1, the given scale. Swapping the two
        // alternatives would turn the meaning around.
        Rows.Add(KV_String(), KVF_CustomRow<Group>([&scale] {
                     auto *group = new Group;
                     group->AddToBottom("Automatically select the scale at which the plot is printed",
                                        nullptr, Group::ClientPlacement_Below);
                     group->AddToBottom("Print the plot at a scale of...", scale.Get(),
                                        Group::ClientPlacement_Below);
                     return group;
                 }),
                 KVF_RowField<ValuesType, int32_t>{
                     [](const ValuesType &v) { return v.PrintToScale ? 1 : 0; },
                     [](ValuesType &v, const int32_t &choice) { v.PrintToScale = choice == 1; }});
    }
};

class DialogBoxPage_PrintOptions_Area : public PrintOptionsPage {
public:
    // The index of the chosen button is stored in AreaToPrint without conversion, so the captions
    // must keep the order of the AreaToPrint codes.
    DialogBoxPage_PrintOptions_Area()
        : PrintOptionsPage("Area to Print", "Lumara_PrintOptionsDialogBox_AreaToPrint_id") {
        Rows.Add(KV_String(),
                 RadioRow({"Print the home view", "Print the area currently displayed on the screen"}),
                 &ValuesType::AreaToPrint);
    }
};

class DialogBoxPage_PrintOptions_LevelOfDetail : public PrintOptionsPage {
public:
    DialogBoxPage_PrintOptions_LevelOfDetail()
        : PrintOptionsPage("Level of Detail", "Lumara_PrintOptionsDialogBox_LevelOfDetail_id") {
        // Added ahead of the group for the same reason as on the scale page: the last alternative
        // takes this input as its content.
        auto &scale = AddScaleRow(&ValuesType::LevelOfDetailManualScale);
        // The four alternatives give the indexes 0 to 3, which go unchanged into LevelOfDetail.
        // Their order must match the codes, and an alternative added after the last also needs a
        // higher limit in the field list, or its code would be replaced by the default on the next
        // load.
        Rows.Add(KV_String(), KVF_CustomRow<Group>([&scale] {
                     auto *group = new Group;
                     group->AddToBottom("Print the plot with a level of detail appropriate for the scale at "
                                        "which the plot is printed",
                                        nullptr, Group::ClientPlacement_Below);
                     group->AddToBottom(
                         "Print the plot with the level of detail currently displayed on the screen", nullptr,
                         Group::ClientPlacement_Below);
                     group->AddToBottom(
                         "Print the plot with all details displayed",
                         new KVF_StoredLabelGlyph(
                             "Use caution, as this may show so much detail as to make the plot illegible"),
                         Group::ClientPlacement_Below);
                     group->AddToBottom(
                         "Print the plot with a level of detail appropriate for display at a scale of...",
                         scale.Get(), Group::ClientPlacement_Below);
                     return group;
                 }),
                 &ValuesType::LevelOfDetail);
    }
};

class PrintOptionsDialogBox : public KVF_PLUGIN_OptionsHierarchyDialogBox {
public:
    PrintOptionsDialogBox() : KVF_PLUGIN_OptionsHierarchyDialogBox("Print options") {
        // This folder belongs to the dialog box itself. The print settings live in a separate one,
        // named by FolderName.
        SetUserConfigurationFolder(KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(
            "DialogBoxName_LumaraPrintOptionsDialogBox"));
        AddPage(new DialogBoxPage_PrintOptions_Scale);
        AddPage(new DialogBoxPage_PrintOptions_Area);
        AddPage(new DialogBoxPage_PrintOptions_LevelOfDetail);
    }
};

// Loading and saving are tied to the two global stages, and other stages are ignored. A change
// made in the dialog stays in memory until the shutdown stage writes it.
void Lumara_PrintOptions_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal) {
        LoadFromAppRegistry();
        // A program without a main menu still gets its settings loaded and saved; it only lacks
        // the command that opens the dialog.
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

// The variable exists for its initializer, which registers the callback while the program's static
// objects are set up, ahead of the stages it has to hear about. Its value is not read.
const bool Registered = [] {
    KV_InitializationService::Register(&Lumara_PrintOptions_InitializationServiceCallback);
    return true;
}();

} // namespace

// Defaults come from the field list, so a new member that is not added there gets no default from
// here and is also left out of comparison, loading and saving.
ValuesType::ValuesType() {
    GetFieldList().SetToDefaults(*this);
}

bool ValuesType::operator==(const ValuesType &other) const {
    return GetFieldList().Equal(*this, other);
}

// Built once, on first use. The quoted names are the keys in the configuration, so renaming one
// loses the value users have stored under it.
const KV_FieldList<ValuesType> &GetFieldList() {
    using V = ValuesType;
    constexpr uint8_t None = KV_FieldChecksum_None;
    static const KV_FieldList<V> list(nullptr, nullptr, [](KV_FieldList<V> &l) {
        l.Add("PrintToScale", &V::PrintToScale, KV_FieldKind_Bool, false, None);
        l.Add("Scale", &V::Scale, MapScaleKind, KVGIS_MapScale(DefaultScaleRatio), None);
        l.Add("AreaToPrint", &V::AreaToPrint, ChoiceKind<AreaToPrint_CurrentScreen>(),
              int32_t(AreaToPrint_HomeView), None);
        // The template argument is the highest code accepted on loading, so it must name the last
        // of the codes.
        l.Add("LevelOfDetail", &V::LevelOfDetail, ChoiceKind<LevelOfDetail_Manual>(),
              int32_t(LevelOfDetail_Automatic), None);
        l.Add("LevelOfDetailManualScale", &V::LevelOfDetailManualScale, MapScaleKind,
              KVGIS_MapScale(DefaultScaleRatio), None);
    });
    return list;
}

bool GetPrintToScale() {
    return Values().PrintToScale;
}
// The scale is kept and returned even while automatic scaling is chosen, so a caller should look
// at GetPrintToScale before using it.
KVGIS_MapScale GetScale() {
    return Values().Scale;
}
int32_t GetAreaToPrint() {
    return Values().AreaToPrint;
}
int32_t GetLevelOfDetail() {
    return Values().LevelOfDetail;
}
// Matters only while GetLevelOfDetail gives LevelOfDetail_Manual; otherwise it is just the
// remembered entry of the input.
KVGIS_MapScale GetLevelOfDetailManualScale() {
    return Values().LevelOfDetailManualScale;
}

// Nothing is read back after Run, because the pages load from and save to the shared settings
// themselves.
void ShowPrintOptionsDialog() {
    PrintOptionsDialogBox dialog;
    dialog.Run();
}

// Overwrites the settings in memory, so a call after the user has edited them drops changes not
// yet saved.
void LoadFromAppRegistry() {
    GetFieldList().Load(Values(), ConfigurationFolder());
}

void SaveToAppRegistry() {
    GetFieldList().Save(Values(), ConfigurationFolder());
}

} // namespace Lumara::PrintOptions
