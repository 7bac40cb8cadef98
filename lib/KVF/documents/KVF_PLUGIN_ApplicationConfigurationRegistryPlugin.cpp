#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_DateAndTime.h"
#include "KV_DebugLog.h"
#include "KV_DesktopFolders.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_StringSubroutines.h"
#include "KV_UID.h"

#include <w32_kernel.h>

namespace {

const char *const SourceFile = "lib/KVF/KVF_PLUGIN_ApplicationConfigurationRegistryPlugin";
const char *const LastRunStatisticsFolderName = "LastRunStatistics";
const char *const ConfigurationFileExtension = "cfg";
const char *const DamagedFileSuffix = ".damaged";
// Names tried for a damaged file before giving up on keeping it: ".damaged", then ".damaged2"...
constexpr int32_t MaxDamagedFileNames = 1000;

KVF_PLUGIN_ApplicationConfigurationRegistryPlugin *AppConfigRegPluginInstance = nullptr;
bool AppConfigRegLoaded = false;
bool AppConfigRegSaved = false;

void ReadConfigurationFile(const KV_FileName &fileName, KV_RegistryFolder &root) {
    const KV_UID uid(KVF_PLUGIN_ApplicationConfigurationRegistryPlugin::DocumentTypeUID);
    if (KVXREG_FileContainsRegistryDocument(fileName, uid)) {
        KVXREG_LoadFolderFromFileInXMLFormat(
            fileName, root, KVF_PLUGIN_ApplicationConfigurationRegistryPlugin::DocumentTypeName, uid);
        return;
    }
    // The older form: a binary registry stream.
    KV_BinaryStreamParser p(KV_CreateFileStreamSource(fileName.GetPathName(), 0));
    KV_LoadRegistryFolderFromBinaryStream(p, root);
}

// Moves a configuration file that failed to load out of the way under a name no earlier damaged
// file holds, so that this run's save cannot overwrite what the user had.
void SetDamagedFileAside(const KV_FileName &fileName, const KV_Exception &failure) {
    const KV_String original = fileName.GetPathName();
    for (int32_t n = 1; n <= MaxDamagedFileNames; ++n) {
        const KV_String aside =
            n == 1 ? original + DamagedFileSuffix : KV_Format("{$1}{$2}{$3}", original, DamagedFileSuffix, n);
        // Without replacing, and asked directly since a taken name is expected here: an earlier
        // damaged file stays as it is.
        if (MoveFileExA(original.GetCharPtr(), aside.GetCharPtr(), 0)) {
            KV_Log << "The configuration file \"" << original << "\" could not be loaded ("
                   << KV_StringSubs::ToSingleLine(failure.GetNameAndDescription())
                   << "); it was renamed to \"" << aside
                   << "\" and the program starts with an empty configuration." << nl;
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    KV_Log << "The configuration file \"" << original << "\" could not be loaded ("
           << KV_StringSubs::ToSingleLine(failure.GetNameAndDescription())
           << ") and could not be renamed; the program starts with an empty configuration." << nl;
}

// Where an earlier version kept the configuration: beside the program.
KV_FileName EarlierConfigurationFilename() {
    const KV_ApplicationMetrics *metrics = KV_GetApplicationMetrics();
    return KV_FileName(metrics->GetHomeDirectory() + metrics->GetAppName() + "." +
                       ConfigurationFileExtension);
}

// The file to read: the configuration's own, or, while it has none yet, the one an earlier
// version left beside the program, moved to the configuration's place first. Where it cannot be
// moved (a program folder that cannot be written) it is read where it is, and this run's save
// starts the file in its new place; either way it is read only once.
KV_FileName ConfigurationToRead(const KV_FileName &fileName) {
    if (KV_FileUtils::FileExists(fileName))
        return fileName;
    const KV_FileName earlier = EarlierConfigurationFilename();
    if (!KV_FileUtils::FileExists(earlier) || earlier.GetAbsolutePathName() == fileName.GetAbsolutePathName())
        return fileName;
    const KV_String from = earlier.GetAbsolutePathName(), to = fileName.GetAbsolutePathName();
    if (MoveFileExA(from.GetCharPtr(), to.GetCharPtr(), MOVEFILE_COPY_ALLOWED)) {
        KV_Log << "The configuration file \"" << from << "\" of an earlier version was moved to \"" << to
               << "\"." << nl;
        return fileName;
    }
    KV_Log << "The configuration file \"" << from << "\" of an earlier version could not be moved to \"" << to
           << "\"; it is read where it is and saved in the new place." << nl;
    return earlier;
}

} // namespace

KVF_PLUGIN_ApplicationConfigurationRegistryPlugin::KVF_PLUGIN_ApplicationConfigurationRegistryPlugin() {
    KV_AssertText(AppConfigRegPluginInstance == nullptr, "AppConfigRegPluginInstance == nullptr", SourceFile);
    AppConfigRegPluginInstance = this;
}

KVF_PLUGIN_ApplicationConfigurationRegistryPlugin::~KVF_PLUGIN_ApplicationConfigurationRegistryPlugin() {
    KV_AssertText(AppConfigRegPluginInstance, "AppConfigRegPluginInstance", SourceFile);
    if (AppConfigRegPluginInstance == this)
        AppConfigRegPluginInstance = nullptr;
}

void KVF_PLUGIN_ApplicationConfigurationRegistryPlugin::Initialize(
    KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeTranslationUnit) {
        KV_RegistryFolder *root = KV_AccessApplicationConfigurationRegistryForIO(false);
        LoadConfigurationRegistry(root);
        InitializeConfigurationRegistry(root);
        AppConfigRegLoaded = true;
    } else if (stage == KV_InitializationService::Stage_DeinitializeTranslationUnit) {
        KV_RegistryFolder *root = KV_AccessApplicationConfigurationRegistryForIO(false);
        AppConfigRegSaved = true;
        DeinitializeConfigurationRegistry(root);
        SaveConfigurationRegistry(root);
    }
}

void KVF_PLUGIN_ApplicationConfigurationRegistryPlugin::LoadConfigurationRegistry(KV_RegistryFolder *root) {
    KV_AssertText(root, "RF", SourceFile);
    if (root == nullptr)
        return;
    KV_FileName fileName;
    try {
        fileName = ConfigurationToRead(GetConfigurationRegistryFilename());
        // A first run has no file yet: that is an empty configuration, not damage.
        if (!KV_FileUtils::FileExists(fileName)) {
            root->DeleteAll();
            return;
        }
        ReadConfigurationFile(fileName, *root);
    } catch (const KV_Exception &failure) {
        root->DeleteAll();
        if (fileName.IsNotNull())
            SetDamagedFileAside(fileName, failure);
    }
}

void KVF_PLUGIN_ApplicationConfigurationRegistryPlugin::InitializeConfigurationRegistry(
    KV_RegistryFolder *root) {
    KV_RegistryFolder *statistics = root->GetFolder(LastRunStatisticsFolderName);
    KV_SetInt32(statistics, "ExecutionCount", KV_GetInt32(statistics, "ExecutionCount", 0) + 1);
    KV_SetPointInTime(statistics, "ExecutionBegan", KV_PointInTime::GetCurrentLocal());
}

void KVF_PLUGIN_ApplicationConfigurationRegistryPlugin::DeinitializeConfigurationRegistry(
    KV_RegistryFolder *root) {
    KV_SetPointInTime(root->GetFolder(LastRunStatisticsFolderName), "ExecutionEnded",
                      KV_PointInTime::GetCurrentLocal());
}

void KVF_PLUGIN_ApplicationConfigurationRegistryPlugin::SaveConfigurationRegistry(KV_RegistryFolder *root) {
    // The program goes on whatever happens here; the writer replaces the old file only with a
    // complete new one, so a failure leaves the previous settings on disk.
    KV_FileName fileName;
    try {
        fileName = GetConfigurationRegistryFilename();
        KVXREG_SaveFolderToFileInXMLFormat(fileName, *root, DocumentTypeName, KV_UID(DocumentTypeUID));
    } catch (const KV_Exception &failure) {
        KV_Log << "The configuration could not be saved to \"" << fileName.GetPathName()
               << "\": " << KV_StringSubs::ToSingleLine(failure.GetNameAndDescription()) << nl;
    } catch (const std::exception &failure) {
        KV_Log << "The configuration could not be saved to \"" << fileName.GetPathName()
               << "\": " << failure.what() << nl;
    }
}

KV_FileName KVF_PLUGIN_ApplicationConfigurationRegistryPlugin::GetConfigurationRegistryFilename() const {
    return KV_FileName(KV_GetConfigurationDirectory() + KV_GetApplicationMetrics()->GetAppName() + "." +
                       ConfigurationFileExtension);
}

void KVF_PLUGIN_InsureAppConfigRegistrySaved() {
    KV_AssertText(AppConfigRegLoaded, "AppConfigRegLoaded", SourceFile);
    KV_AssertText(!AppConfigRegSaved, "not AppConfigRegSaved", SourceFile);
    KV_AssertText(AppConfigRegPluginInstance, "AppConfigRegPluginInstance", SourceFile);
    if (!AppConfigRegLoaded || AppConfigRegSaved || AppConfigRegPluginInstance == nullptr)
        return;
    AppConfigRegPluginInstance->SaveConfigurationRegistry(
        KV_AccessApplicationConfigurationRegistryForIO(true));
}

KV_RegistryFolder *KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(const KV_String &dialogName) {
    return KV_AppConfigRegistry_GetDialogBoxConfigFolder(dialogName);
}
