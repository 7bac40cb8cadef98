/*
 * Holds two process-wide values, a method and a coordinate-system token, and works out from them
 * the system in which positions are shown. A callback registered during static initialization
 * loads both from the configuration registry at global initialization and writes them back at
 * global deinitialization. In between, the options page and the setter change the values in
 * memory, and the getters read them afresh, so nothing needs to be notified of a change. Loading
 * replaces unusable stored values by defaults, while the setter stores what it is given.
 */
#include "Lumara_DisplayCoordinateSystem.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGISxKVF_CoordinateSystemInputGlyph.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"
#include "Lumara_Plot.h"

namespace {

constexpr const char *FolderName = "RealtimeDisplayConfiguration";
// These key names tie the load to the save. If one is renamed, values stored under the old name
// are no longer found and the default applies.
constexpr const char *MethodKey = "DisplayCoordinateSystem_Method";
constexpr const char *TokenKey = "DisplayCoordinateSystem_UserSpecified";
// The coordinate-system types a token holds options for.
constexpr int32_t HighestTokenTypeCode = KVGIS_CoordinateSystemCode_AzimuthalEquidistant;

int32_t DisplayCoordinateSystem_Method = Lumara_DisplayCoordinateSystemMethod_Plot;
// The token is a function-local static, so it is constructed at first use and does not depend on
// the order in which source files are initialized. The reference lets callers assign to it as well
// as read it.
KVGIS_CoordinateSystemInputToken &DisplayCoordinateSystem_UserSpecified() {
    static KVGIS_CoordinateSystemInputToken token;
    return token;
}

KV_RegistryFolder *GetRealtimeDisplayConfigurationFolder() {
    return KV_GetApplicationConfigurationRegistry()->GetFolder(KV_String(FolderName));
}

// Moves the settings along two separate paths: LoadControls and SaveControls pass them between the
// live values and the controls, while SaveData and RestoreData pass them between the live values
// and a copy held in the page.
class Lumara_DisplayCoordinateSystem_OptionsHierarchyDialogBoxPage
    : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    Lumara_DisplayCoordinateSystem_OptionsHierarchyDialogBoxPage()
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage("Mouse Display", "Mouse Display", nullptr) {}

    void AddClientControls(KVF_ColumnGlyph *column) override {
        using Group = KVF_ExclusiveAlternativeControlGroupGlyph;
        // The group's value is used directly as the method, so the order of the alternatives must
        // follow the enum: the plot's own system first for 0, the user's system second for 1.
        Alternatives = new Group;
        Alternatives->AddToBottom("Display mouse location in plot's default coordinate system", nullptr,
                                  Group::ClientPlacement_Below);
        Input =
            new KVGISxKVF_CoordinateSystemInputGlyph(KVGISxKVF_CoordinateSystemInput_Options_Usage_Output);
        Alternatives->AddToBottom("Display mouse location in the following coordinate system:", Input,
                                  Group::ClientPlacement_Below);
        column->AddToBottom(Alternatives);
    }
    void LoadControls() const override {
        Alternatives->SetValue(DisplayCoordinateSystem_Method);
        Input->SetValue(DisplayCoordinateSystem_UserSpecified());
    }
    // Changes the live values only, so the next position formatted already uses them. The registry
    // is written later, at deinitialization.
    void SaveControls() override {
        DisplayCoordinateSystem_Method = Alternatives->GetValue();
        DisplayCoordinateSystem_UserSpecified() = Input->GetValue();
    }
    // Both values are copied together, so that RestoreData can bring back a matching pair after
    // SaveControls has overwritten them.
    void SaveData() override {
        SavedMethod = DisplayCoordinateSystem_Method;
        SavedToken = DisplayCoordinateSystem_UserSpecified();
    }
    void RestoreData() override {
        DisplayCoordinateSystem_Method = SavedMethod;
        DisplayCoordinateSystem_UserSpecified() = SavedToken;
    }

private:
    int32_t SavedMethod = Lumara_DisplayCoordinateSystemMethod_Plot;
    KVGIS_CoordinateSystemInputToken SavedToken;
    // Both pointers are null until AddClientControls has run. LoadControls and SaveControls use
    // them unchecked and so must come after it.
    KVF_ExclusiveAlternativeControlGroupGlyph *Alternatives = nullptr;
    KVGISxKVF_CoordinateSystemInputGlyph *Input = nullptr;
};

class DisplayCoordinateSystem_ApplicationOptionsDialogBoxPageType
    : public KVF_PLUGIN_ApplicationOptionsDialogBoxPageType {
public:
    // Each call makes a new page with its own saved copy, and no pointer to it is kept here.
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *CreateEditPage() override {
        auto *page = new Lumara_DisplayCoordinateSystem_OptionsHierarchyDialogBoxPage;
        page->AddHelpTopic("Lumara_ApplicationOptions_MouseLocationDisplayCoordinates_id", 0);
        return page;
    }
} DisplayCoordinateSystem_ApplicationOptionsDialogBoxPageType_Instance;

// Stages other than these two are ignored.
void Lumara_DisplayCoordinateSystem_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        Lumara_DisplayCoordinateSystem_LoadFromAppRegistry();
    else if (stage == KV_InitializationService::Stage_DeinitializeGlobal)
        Lumara_DisplayCoordinateSystem_SaveToAppRegistry();
}

// The constant exists for the side effect of its initializer, which registers the callback before
// the initialization stages are run.
const bool Registered = [] {
    KV_InitializationService::Register(&Lumara_DisplayCoordinateSystem_InitializationServiceCallback);
    return true;
}();

} // namespace

int32_t Lumara_DisplayCoordinateSystem_GetMethod() {
    return DisplayCoordinateSystem_Method;
}

KVGIS_CoordinateSystemInputToken Lumara_DisplayCoordinateSystem_GetUserSpecifiedToken() {
    return DisplayCoordinateSystem_UserSpecified();
}

KVGIS_CoordinateSystem Lumara_DisplayCoordinateSystem_GetUserSpecifiedCoordinateSystem() {
    return DisplayCoordinateSystem_UserSpecified().GetCorrespondingCoordinateSystem();
}

// With the plot method the answer depends on the plot passed in; with the user's method it is the
// same for every plot.
KVGIS_CoordinateSystem Lumara_DisplayCoordinateSystem_GetDisplayCoordinateSystem(const LumaraPlot &plot) {
    switch (DisplayCoordinateSystem_Method) {
    case Lumara_DisplayCoordinateSystemMethod_Plot:
        return plot.GetSectionTreeCoordinateSystem();
    case Lumara_DisplayCoordinateSystemMethod_UserSpecified:
        return Lumara_DisplayCoordinateSystem_GetUserSpecifiedCoordinateSystem();
    // Loading cannot lead here, because it narrows the method to 0 or 1, but
    // Lumara_DisplayCoordinateSystem_Set does not check its argument: a method of 2 would fail the
    // assertion and, if that returns, yield longitude and latitude.
    default:
        KV_AssertFailed("false", "Lumara_DisplayCoordinateSystem");
        return KVGIS_CreateCoordinateSystem_LongLat();
    }
}

void Lumara_DisplayCoordinateSystem_Set(int32_t method, const KVGIS_CoordinateSystemInputToken &token) {
    DisplayCoordinateSystem_Method = method;
    DisplayCoordinateSystem_UserSpecified() = token;
}

void Lumara_DisplayCoordinateSystem_LoadFromAppRegistry() {
    const KV_RegistryFolder *folder = GetRealtimeDisplayConfigurationFolder();
    // A hand-edited method or type outside what the page offers takes the default.
    const int32_t method = KV_GetInt32(folder, MethodKey, Lumara_DisplayCoordinateSystemMethod_Plot);
    // Only a stored 1 selects the user's system; 0, 7 or -1 all give the plot's own.
    DisplayCoordinateSystem_Method = method == Lumara_DisplayCoordinateSystemMethod_UserSpecified
                                         ? method
                                         : Lumara_DisplayCoordinateSystemMethod_Plot;
    // These are the program's own settings, not a user's file: a stored system its reader refuses
    // is dropped for the default as well.
    KVGIS_CoordinateSystemInputToken token;
    // Reading goes into a local token, so the live one is assigned once, after both the read and
    // the type check have settled its value.
    try {
        token = KVGIS_GetCoordinateSystemInputToken(folder, TokenKey, KVGIS_CoordinateSystemInputToken());
    } catch (const KV_Exception &) {
        token = KVGIS_CoordinateSystemInputToken();
    }
    // Both ends of the range are accepted: a code of 0 or of HighestTokenTypeCode keeps the token,
    // and one beyond either is replaced by the default token.
    if (token.GetCoordinateSystemCode() < 0 || token.GetCoordinateSystemCode() > HighestTokenTypeCode)
        token = KVGIS_CoordinateSystemInputToken();
    DisplayCoordinateSystem_UserSpecified() = token;
}

// The token is written even when the plot method is in force, so the user's chosen system is still
// there when that method is selected again in a later run.
void Lumara_DisplayCoordinateSystem_SaveToAppRegistry() {
    KV_RegistryFolder *folder = GetRealtimeDisplayConfigurationFolder();
    KV_SetInt32(folder, MethodKey, DisplayCoordinateSystem_Method);
    KVGIS_SetCoordinateSystemInputToken(folder, TokenKey, DisplayCoordinateSystem_UserSpecified(),
                                        KVGIS_CoordinateSystemInputToken_SaveCurrentOptions);
}
