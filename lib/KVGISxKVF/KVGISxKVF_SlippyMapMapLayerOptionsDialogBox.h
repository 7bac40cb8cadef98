#pragma once
// The options dialog of a web-tile map layer and the user's library of named tile-server
// settings, the presets. The dialog edits one layer's options record: the tile URL prefix,
// addressing scheme and suffix, the zoom range, the image tweaks and the attribution; it shows
// the URL of a sample tile, switches the two settings shared by all web-tile layers, and saves,
// renames, updates and deletes presets, each kept in "SlippyMapPresets.dat" at once. The record
// and the two shared settings are copied when the dialog opens and put back on Cancel, so a
// cancelled dialog leaves the layer as it was; the presets file keeps the preset operations the
// user confirmed one by one. The layer reaches the dialog through the hook that start-up fills.

#include "KVF_FormBinding.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVGIS_SlippyMapMapLayer.h"
#include "KVGISxKVF_SlippyMapMapLayerOptionsList.h"

#include "KV_FileName.h"
#include "KV_UID.h"
#include "KV_Vector.h"

class KVF_CheckBoxGlyph;
class KVF_IntegerInputGlyph;
class KVF_StoredAttributeLabelGlyph;
class KVF_TextEditGlyph;

// How the dialog is presented.
struct KVGISxKVF_SlippyMapMapLayer_MapLayerEditOptionsDialogBoxConfig {
    KVGISxKVF_SlippyMapMapLayer_MapLayerEditOptionsDialogBoxConfig();

    KV_String DialogBoxTitle;
    // The layer's own name, edited only when the row is shown.
    KV_String LayerName;
    bool ShowLayerNameInput;
    bool ShowZoomConstraintOption;
    bool ShowDebugDataOption;
};

class SlippyMapMapLayerOptionsDialogBox : public KVF_StandardDialogBox {
public:
    using OptionsType = KVGIS_SlippyMapMapLayerOptions;
    using PresetsType = KV_Vector<OptionsType>;
    using ConfigType = KVGISxKVF_SlippyMapMapLayer_MapLayerEditOptionsDialogBoxConfig;

    static constexpr const char *PresetsFileTypeName = "SlippyMapPresets";
    static constexpr const char *PresetsListKey = "SlippyMapPresetsList";
    static constexpr const char *DialogName = "DialogBoxName_SlippyMapMapLayerOptionsDialogBox";
    // The limits of the inputs; stored values outside them are shown clamped.
    static constexpr int32_t MinZoomLimit = 0;
    static constexpr int32_t MaxZoomLimit = 255;
    static constexpr int32_t MinDeltaLimit = -100;
    static constexpr int32_t MaxDeltaLimit = 100;

    static const KV_UID &GetPresetsFileTypeUID();
    // "SlippyMapPresets.dat" in the program's folder, or in development mode in the folder the
    // build names (the program's folder unless the build says otherwise).
    static KV_FileName GetPresetsFileName();
    // Reads the presets in file order; false (and the presets left alone) when the file holds no
    // list. A damaged file or one of another type throws the reader's KV_Exception.
    static bool ReadPresetsFile(const KV_FileName &file, PresetsType &presets);
    // Writes the presets whole, through a temporary file renamed over the old one.
    static void WritePresetsFile(const KV_FileName &file, const PresetsType &presets);
    // The URL of one tile as the layer would fetch it from the prefix, scheme and suffix.
    static KV_String MakeSampleTileURL(const KV_String &prefix, int32_t scheme, const KV_String &suffix,
                                       int32_t zoomLevel);

    SlippyMapMapLayerOptionsDialogBox(OptionsType &options, ConfigType &config);
    ~SlippyMapMapLayerOptionsDialogBox() override;

    // Reads the presets file, then runs the dialog modally; a file that is not a presets file
    // throws "Invalid SlippyMap Presets File" and the dialog does not open.
    void Run() override;

    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override;
    void LoadControls() override;
    void SaveControls() override;
    void SaveData() override;
    void RestoreData() override;
    void RespondToControlChange(KVF_NotificationMessage &message) override;

private:
    void ReadStoredPresets();
    void LoadPresets();
    void UpdateSampleTileURL();
    void CopySampleTileURL();
    void InsureSelectedPresetIsSetToUnnamed();
    void AddPreset();
    void RenamePreset();
    void UpdatePreset();
    void DeletePreset();
    void SavePresets();

    PresetsType GetPresets() const;
    // Sorts the presets by name, loads them into the dropdown and selects the wanted one.
    void ReloadSorted(PresetsType presets, const OptionsType &selected);
    void Reload(const PresetsType &presets, const OptionsType &selected);
    bool UnnamedPresetSelected() const;
    KV_String CurrentPrefix() const;
    KV_String CurrentSuffix() const;
    KVF_TextEditGlyph *NewOneLineEdit();

    OptionsType &Options;
    ConfigType &Config;
    // What Cancel puts back.
    OptionsType SavedOptions;
    KV_String SavedLayerName;
    bool SavedConstrainToIntegerZoomLevels = false;
    bool SavedShowDebugData = false;

    // What the presets file held when the dialog opened.
    struct StoredPresets {
        bool FileExists = false;
        bool HasList = false;
        PresetsType Presets;
    } Stored;

    using TextDropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;
    using PresetsDropdownType = KVF_ParameterizedStringListDropdownGlyph<OptionsType>;
    template <class Control> using Field = KVF_FormBinding<OptionsType>::Field<Control>;

    // The fields of the options record, in the order they are loaded and saved.
    KVF_FormBinding<OptionsType> Form;
    Field<KVF_TextEditGlyph> &PrefixEdit;
    Field<KVF_TextEditGlyph> &SuffixEdit;
    Field<TextDropdown> &SchemeDropdown;
    Field<KVF_IntegerInputGlyph> &MinZoomInput;
    Field<KVF_IntegerInputGlyph> &MaxZoomInput;
    Field<KVF_IntegerInputGlyph> &LuminanceInput;
    Field<KVF_IntegerInputGlyph> &SaturationInput;
    Field<KVF_TextEditGlyph> &AttributionTextEdit;
    Field<KVF_TextEditGlyph> &AttributionLogoEdit;

    // The layer's name and the two shared settings live outside the record.
    KVF_TextEditGlyph *LayerNameEdit = nullptr;
    KVF_StoredAttributeLabelGlyph *SampleURLLabel = nullptr;
    PresetsDropdownType *PresetsDropdown = nullptr;
    KVF_CheckBoxGlyph *ConstrainCheckBox = nullptr;
    KVF_CheckBoxGlyph *DebugDataCheckBox = nullptr;
};

// Runs the dialog on the record; throws KV_CancelCurrentOperationException when cancelled.
void KVGISxKVF_EditSlippyMapMapLayerOptions(
    KVGIS_SlippyMapMapLayerOptions &options,
    KVGISxKVF_SlippyMapMapLayer_MapLayerEditOptionsDialogBoxConfig &config);
