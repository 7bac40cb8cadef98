#pragma once
// Export to GIS writes what a map control shows into GIS vector files through one of the
// registered export filters. The choices (format, output base file, output coordinate system and
// the scale whose level of detail is exported) are one set per program run, loaded from and
// saved to the configuration store by the export-to-GIS plug-in. The "Export to GIS" dialog picks
// the format and the base file; its "Properties" button opens the options dialog with the
// "Coordinate System" and "Level of Detail" pages, the filter's own pages and any page an
// application registers.

#include "KVF_StandardCommands.h"
#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_MapScale.h"
#include "KV_FileName.h"
#include "KV_Functor.h"

#include <cstdint>
#include <functional>

class KVGIS_ExportFilterType;
class KVGISxKVF_GISPictureGlyph;
class KVF_PLUGIN_OptionsHierarchyDialogBox;
class KV_RegistryFolder;

using KVGISxKVF_GISPictureGlyphUtils_ExportToGIS_ExternallyRegisteredOptionPageCallback =
    KV_Functor<void, const KVGIS_ExportFilterType *, KVF_PLUGIN_OptionsHierarchyDialogBox &>;

class KVGISxKVF_GISPictureGlyphUtils_ExportToGIS {
public:
    enum DestinationBaseFile_MethodType : int32_t {
        DestinationBaseFile_FromDocument = 0,
        DestinationBaseFile_ManuallySpecified = 1,
    };
    enum OutputCoordinateSystem_MethodType : int32_t {
        OutputCoordinateSystem_Default = 0,
        OutputCoordinateSystem_UserSpecified = 1,
    };
    enum ExportScale_MethodType : int32_t {
        ExportScale_SameAsScreen = 0,
        ExportScale_UserSpecified = 1,
    };
    enum OptionsInitializationType : int32_t {
        OptionsInitialization_ShowDialogBox = 0,
        OptionsInitialization_UseStoredOptions = 1,
    };

    // What the caller knows about the export.
    struct ContextType {
        // The base file under DestinationBaseFile_FromDocument.
        KV_FileName DocumentFileName;
        // The system under OutputCoordinateSystem_Default.
        KVGIS_CoordinateSystem DefaultCoordinateSystem;
        // The scale under ExportScale_SameAsScreen.
        KVGIS_MapScale CurrentScale;
        // Asked with the filter's type and the base name chosen, before anything is drawn or
        // written: it raises a KV_Exception to refuse them (files the document reads among those
        // the export would write), and the export ends with that error.
        std::function<void(const KVGIS_ExportFilterType &, const KV_FileName &)> CheckDestination = nullptr;
    };

    // The export options of the program run, each named by its configuration key.
    struct OptionsType {
        KV_String CurrentExportFilterRegistryKeyName;
        int32_t DestinationBaseFile_Method = DestinationBaseFile_FromDocument;
        KV_FileName DestinationBaseFile_ManuallySpecified{DefaultManuallySpecifiedBaseFile};
        int32_t OutputCoordinateSystem_Method = OutputCoordinateSystem_Default;
        KVGIS_CoordinateSystemInputToken OutputCoordinateSystem_UserSpecified;
        int32_t ExportScale_Method = ExportScale_SameAsScreen;
        KVGIS_MapScale ExportScale_UserSpecified{DefaultExportScaleRatio};
    };

    static constexpr const char *DefaultManuallySpecifiedBaseFile = "c:\\output";
    static constexpr double DefaultExportScaleRatio = 24000;
    // The configuration folder of the options, directly under the application's registry.
    static constexpr const char *ConfigurationFolderName = "GISExportConfiguration";

    // Settles the options (through the dialogs with init 0), creates the filter and exports the
    // map's picture. A cancelled "Export to GIS" dialog throws KV_CancelCurrentOperationException
    // and nothing is written; the filter's errors pass on as KV_Exception.
    static void ExportToGIS(KVGISxKVF_GISPictureGlyph *glyph, OptionsInitializationType init,
                            ContextType &context);
    static void RegisterOptionPageCallback(
        const KVGISxKVF_GISPictureGlyphUtils_ExportToGIS_ExternallyRegisteredOptionPageCallback &callback);

    // The live options of the program run.
    static OptionsType &AccessCommonOptions();
    static void LoadGISExportOptionsFromAppRegistry();
    static void SaveGISExportOptionsToAppRegistry();
    static void LoadOptions(const KV_RegistryFolder *folder, OptionsType &options);
    static void SaveOptions(KV_RegistryFolder *folder, const OptionsType &options);

    // The first registered type whose key (or display name) is the given text, else the first
    // registered type.
    static const KVGIS_ExportFilterType *GetExportFilterTypeByRegistryKeyName(const KV_String &keyName);
    static const KVGIS_ExportFilterType *GetExportFilterTypeByName(const KV_String &name);
    static KV_FileName Util_DetermineBaseFilename(int32_t method, const KV_FileName &manual,
                                                  const ContextType &context);
};

// Asks the view holding the map for an export to GIS, with or without the dialogs first.
class KVGISxKVF_ExportToGISCommandMessage : public KVF_StandardCommandMessage {
public:
    explicit KVGISxKVF_ExportToGISCommandMessage(bool displayOptionsDialogBox)
        : DisplayOptionsDialogBox(displayOptionsDialogBox) {}
    ~KVGISxKVF_ExportToGISCommandMessage() override;
    bool GetDisplayOptionsDialogBox() const { return DisplayOptionsDialogBox; }

private:
    bool DisplayOptionsDialogBox;
};

class KVGISxKVF_ExportToGISCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {
public:
    ~KVGISxKVF_ExportToGISCommandUpdateMessage() override;
};
