/*
 * Edits the record of one slippy map layer together with a list of named presets kept in a file.
 * Run reads that file first, then the base dialog builds the window, where Init_AddClientControls
 * creates the controls and fills the presets dropdown. A control change passes through
 * RespondToControlChange to the form, whose subscribers either load a chosen preset or move the
 * dropdown to the unnamed entry. The dropdown holds the working list: the preset buttons copy it,
 * change the copy, load it back and write the file at once, without waiting for the dialog to
 * close.
 */
#include "KVGISxKVF_SlippyMapMapLayerOptionsDialogBox.h"
#include "KVGISxKVF_LayerOptionsDialogLayout.h"

#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PropertyListGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_SimpleStringQueryDialogBox.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVGIS_SlippyMapTileManager.h"
#include "KVR_Clipboard.h"
#include "KVXREG_XMLRegistrySupport.h"

#include "KV_DeveloperTest.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"

#include <algorithm>
#include <vector>

#ifndef SONDREL_SLIPPYMAP_PRESETS_DEVELOPMENT_FOLDER
// A build can define this folder itself; GetPresetsFileName looks at it in development mode alone.
#define SONDREL_SLIPPYMAP_PRESETS_DEVELOPMENT_FOLDER ""
#endif

namespace {

using Dialog = SlippyMapMapLayerOptionsDialogBox;

constexpr char PresetsFileName[] = "SlippyMapPresets.dat";
constexpr char HelpTopic[] = "KVGIS_MapFormat_SlippyMap_id";
// A one-line edit is as wide as this many lower-case x.
constexpr int32_t OneLineEditWidthInX = 32;

// The text as the record holds it.
KV_String Same(const KV_String &text) {
    // The binding takes one conversion for loading and one for saving. Prefix and suffix are
    // tidied when saved, so loading passes them through unchanged.
    return text;
}

KV_String StrippedOfBlanks(const KV_String &text) {
    return KV_Strip(text, Strip_Both, ' ');
}

// One "/" at the end of the prefix is the path separator the URL adds itself.
KV_String WithoutOneTrailingSlash(const KV_String &prefix) {
    // At most one slash goes: "tiles/" becomes "tiles", and "tiles//" becomes "tiles/".
    return prefix.EndsWith("/") ? prefix.Left(prefix.GetLength() - 1) : prefix;
}

// The name alone decides this; a record with the default name counts as unnamed whatever its other
// fields hold.
bool IsUnnamed(const KVGIS_SlippyMapMapLayerOptions &options) {
    return options.Name == KVGIS_SlippyMapMapLayerOptions::GetDefaultOptionsName();
}

KVGISxKVF_SlippyMapMapLayer_MapLayerEditOptionsDialogBoxConfig StandardConfig() {
    return KVGISxKVF_SlippyMapMapLayer_MapLayerEditOptionsDialogBoxConfig();
}

void EditSlippyMapMapLayerOptions(KVGIS_SlippyMapMapLayerOptions &options) {
    // The dialog may write to its configuration, so it needs an object it can change. This one
    // ends with the call, which loses nothing because the standard configuration does not show the
    // layer name.
    auto config = StandardConfig();
    KVGISxKVF_EditSlippyMapMapLayerOptions(options, config);
}

void KVGISxKVF_SlippyMapMapLayer_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        SlippyMapMapLayerEditOptionsCallback = &EditSlippyMapMapLayerOptions;
}

// The comma expression runs the registration while this constant is initialized and makes its
// value true whatever Register returns.
const bool Registered =
    (KV_InitializationService::Register(&KVGISxKVF_SlippyMapMapLayer_InitializationServiceCallback), true);

} // namespace

// Keeps this file, and so its start-up callback, in every program that links the library.
extern "C" const int KVGISxKVF_SlippyMapMapLayerOptionsLinkAnchor = 1;

// By default the layer name is hidden and both check boxes are shown; a caller that wants the name
// edited must switch it on and read it from the configuration afterwards.
KVGISxKVF_SlippyMapMapLayer_MapLayerEditOptionsDialogBoxConfig::
    KVGISxKVF_SlippyMapMapLayer_MapLayerEditOptionsDialogBoxConfig()
    : DialogBoxTitle("SlippyMap Map Layer Options"), ShowLayerNameInput(false),
      ShowZoomConstraintOption(true), ShowDebugDataOption(true) {}

void KVGISxKVF_EditSlippyMapMapLayerOptions(
    KVGIS_SlippyMapMapLayerOptions &options,
    KVGISxKVF_SlippyMapMapLayer_MapLayerEditOptionsDialogBoxConfig &config) {
    (void)Registered;
    SlippyMapMapLayerOptionsDialogBox dialog(options, config);
    dialog.Run();
}

// ---------------------------------------------------------------------------------------------
// The presets file

const KV_UID &SlippyMapMapLayerOptionsDialogBox::GetPresetsFileTypeUID() {
    // Built on the first call and kept from then on, so the returned reference stays valid.
    // Reading and writing both take the identifier from here.
    static const KV_UID uid{KV_String("0ebe-d294-0000-e108-0301-9a3c-8817-e3fb")};
    return uid;
}

KV_FileName SlippyMapMapLayerOptionsDialogBox::GetPresetsFileName() {
    KV_String folder = KV_FileUtils::GetHomeDirectory();
    const KV_String developmentFolder(SONDREL_SLIPPYMAP_PRESETS_DEVELOPMENT_FOLDER);
    // The folder and the file name are joined without a separator, so the folder must end in a
    // slash. A development folder "presets" therefore becomes "presets/" first.
    if (KV_InDevelopmentMode() && !developmentFolder.IsEmpty())
        folder = developmentFolder.EndsWith("/") ? developmentFolder : developmentFolder + "/";
    return KV_FileName(folder + PresetsFileName);
}

bool SlippyMapMapLayerOptionsDialogBox::ReadPresetsFile(const KV_FileName &file, PresetsType &presets) {
    KV_RegistryFolder root;
    KVXREG_LoadFolderFromFileInXMLFormat(file, root, PresetsFileTypeName, GetPresetsFileTypeUID());
    // The result tells whether the list was obtained, and the caller keeps it as HasList. A file
    // that cannot be loaded is reported differently, by an exception from the line above.
    return KV_GetSequence(&root, PresetsListKey, &KVGIS_GetSlippyMapMapLayerOptions, OptionsType(), presets);
}

void SlippyMapMapLayerOptionsDialogBox::WritePresetsFile(const KV_FileName &file,
                                                         const PresetsType &presets) {
    KV_RegistryFolder root;
    // The iterator runs over this local copy, which must live until the sequence has been stored
    // in the folder; the caller's list is left alone.
    PresetsType copy(presets);
    KV_SetSequence<OptionsType>(&root, PresetsListKey, &KVGIS_SetSlippyMapMapLayerOptions,
                                copy.GetIterator());
    KVXREG_SaveFolderToFileInXMLFormat(file, root, PresetsFileTypeName, GetPresetsFileTypeUID());
}

KV_String SlippyMapMapLayerOptionsDialogBox::MakeSampleTileURL(const KV_String &prefix, int32_t scheme,
                                                               const KV_String &suffix, int32_t zoomLevel) {
    // The fields not set here keep what default construction gives them, so the sample varies with
    // the prefix, scheme, suffix and zoom level alone.
    KVGIS_SlippyMapTileIdType tile;
    tile.TileURLPrefix = prefix;
    tile.TileURLSuffix = suffix;
    tile.TileAddressingScheme = scheme;
    tile.ZoomLevel = zoomLevel;
    return tile.CreateTileURL();
}

// ---------------------------------------------------------------------------------------------
// The dialog

SlippyMapMapLayerOptionsDialogBox::SlippyMapMapLayerOptionsDialogBox(OptionsType &options, ConfigType &config)
    : KVF_StandardDialogBox(Modal, config.DialogBoxTitle, ButtonsBelowRight, false), Options(options),
      Config(config),
      PrefixEdit(Form.Bind<KVF_TextEditGlyph>(
          &OptionsType::TileURLPrefix, Same,
          [](const KV_String &text) { return WithoutOneTrailingSlash(StrippedOfBlanks(text)); })),
      SuffixEdit(Form.Bind<KVF_TextEditGlyph>(&OptionsType::TileURLSuffix, Same, StrippedOfBlanks)),
      // A scheme the dropdown does not offer (a hand-edited record) shows as the first.
      SchemeDropdown(Form.BindIndex<TextDropdown>(
          &OptionsType::TileAddressingScheme,
          [](int32_t scheme) {
              // The scheme number doubles as the index in the dropdown, in both directions. Saving
              // writes the index that is shown, so a record with an unknown scheme takes the first
              // one once the controls are saved.
              return scheme == KVGIS_SlippyMapMapLayer_TileAddressingScheme_ZoomYX
                         ? KVGIS_SlippyMapMapLayer_TileAddressingScheme_ZoomYX
                         : KVGIS_SlippyMapMapLayer_TileAddressingScheme_ZoomXY;
          },
          [](long index) { return static_cast<int32_t>(index); })),
      MinZoomInput(Form.Bind<KVF_IntegerInputGlyph>(&OptionsType::MinZoomLevel)),
      MaxZoomInput(Form.Bind<KVF_IntegerInputGlyph>(&OptionsType::MaxZoomLevel)),
      LuminanceInput(Form.Bind<KVF_IntegerInputGlyph>(&OptionsType::LuminanceDelta)),
      SaturationInput(Form.Bind<KVF_IntegerInputGlyph>(&OptionsType::SaturationDelta)),
      AttributionTextEdit(Form.Bind<KVF_TextEditGlyph>(&OptionsType::AttributionText)),
      AttributionLogoEdit(Form.Bind<KVF_TextEditGlyph>(&OptionsType::AttributionLogo)) {
    KVF_FormLayout::KeepDialogLayout(*this, DialogName);
    AddHelpTopic(HelpTopic, 0);
    // Choosing a preset shows it; editing any of the record's fields makes the settings unnamed.
    Form.AccessChanges().Subscribe(PresetsDropdown, std::function([this](PresetsDropdownType &presets) {
                                       // The whole record is replaced, name included, so edits in
                                       // the controls that were not saved give way to the preset.
                                       Options = presets.GetValue();
                                       LoadControls();
                                   }));
    // The layer name and the two check boxes are not in these lists because they are not part of
    // the record; changing them leaves the selected preset as it is.
    for (auto *field : {&PrefixEdit, &SuffixEdit, &AttributionTextEdit, &AttributionLogoEdit})
        field->OnChange([this](KVF_TextEditGlyph &) { InsureSelectedPresetIsSetToUnnamed(); });
    SchemeDropdown.OnChange([this](TextDropdown &) { InsureSelectedPresetIsSetToUnnamed(); });
    for (auto *field : {&MinZoomInput, &MaxZoomInput, &LuminanceInput, &SaturationInput})
        field->OnChange([this](KVF_IntegerInputGlyph &) { InsureSelectedPresetIsSetToUnnamed(); });
}

SlippyMapMapLayerOptionsDialogBox::~SlippyMapMapLayerOptionsDialogBox() = default;

KVF_TextEditGlyph *SlippyMapMapLayerOptionsDialogBox::NewOneLineEdit() {
    auto *edit = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    edit->SetFixedSize(KV_String('x', OneLineEditWidthInX), 1, KVF_TextEditGlyph::HorizontallyStretchable,
                       KVF_TextEditGlyph::VerticallyFixed);
    return edit;
}

// Controls that the configuration hides are never created. SaveControls tests their pointers, so
// these must be null until this method sets them.
void SlippyMapMapLayerOptionsDialogBox::Init_AddClientControls(KVF_ColumnGlyph *organizer) {
    auto *list = new KVF_PropertyListGlyph;
    organizer->AddChild(list);

    if (Config.ShowLayerNameInput) {
        LayerNameEdit = NewOneLineEdit();
        // The name belongs to the configuration and not to the record, so the form does not carry
        // it: it is set here and read back in SaveControls.
        LayerNameEdit->SetText(Config.LayerName);
        list->Add("Layer Name", LayerNameEdit);
        list->AddSpace_DoubleLine();
    }

    list->Add("Tile Server URL Prefix", PrefixEdit.Attach(NewOneLineEdit()));

    auto *schemes =
        SchemeDropdown.Attach(new TextDropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement));
    // The order matters, since the binding uses the position in the dropdown as the scheme number.
    // A new scheme must be added at the position equal to its value.
    for (int32_t scheme : {KVGIS_SlippyMapMapLayer_TileAddressingScheme_ZoomXY,
                           KVGIS_SlippyMapMapLayer_TileAddressingScheme_ZoomYX})
        schemes->AddElement(KVGIS_SlippyMapMapLayer_GetTileAddressingSchemeName(scheme));
    list->Add("Tile Addressing Scheme", schemes);

    list->Add("Tile Server URL Suffix", SuffixEdit.Attach(NewOneLineEdit()));
    list->AddSpace_SingleLine();

    SampleURLLabel = new KVF_StoredAttributeLabelGlyph(KV_String());
    SampleURLLabel->SetWidthInCharacters(30);
    SampleURLLabel->SetIsHorizontallyStretchable(true);
    list->Add("Sample Tile URL", SampleURLLabel);

    auto *copyButton = new KVF_CallbackTextButtonGlyph("Copy Sample Tile URL",
                                                       KV_Functor<void>(this, &Dialog::CopySampleTileURL));
    copyButton->SetIsHorizontallyStretchable(false);
    list->Add(KV_String(), copyButton);
    list->AddSpace_DoubleLine();

    // Both inputs accept the same limits and neither restrains the other; a reversed range is put
    // in order by SaveControls.
    list->Add("Zoom Level Range",
              MinZoomInput.Attach(new KVF_IntegerInputGlyph(0, MinZoomLimit, MaxZoomLimit, 3)), "to",
              MaxZoomInput.Attach(new KVF_IntegerInputGlyph(0, MinZoomLimit, MaxZoomLimit, 3)));
    list->AddSpace_DoubleLine();

    LuminanceInput.Attach(new KVF_IntegerInputGlyph(0, MinDeltaLimit, MaxDeltaLimit, 4));
    SaturationInput.Attach(new KVF_IntegerInputGlyph(0, MinDeltaLimit, MaxDeltaLimit, 4));
    auto *tweaks = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    // The space after the hexadecimal escape also ends it. A hexadecimal digit placed directly
    // there would be read as part of the escape.
    tweaks->AddToRightEdge(new KVF_InlineStoredLabelGlyph("Luminance  \xB1 "));
    tweaks->AddToRightEdge(LuminanceInput.Get());
    tweaks->AddToRightEdge(new KVF_InlineStoredLabelGlyph(" %    Saturation  \xB1 "));
    tweaks->AddToRightEdge(SaturationInput.Get());
    tweaks->AddToRightEdge(new KVF_InlineStoredLabelGlyph(" %"));
    list->Add("Image Tweaking", tweaks);
    list->AddSpace_DoubleLine();

    auto *attributionText =
        AttributionTextEdit.Attach(new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_MultiLine));
    attributionText->SetFixedSize(30, 2, KVF_TextEditGlyph::HorizontallyStretchable,
                                  KVF_TextEditGlyph::VerticallyFixed);
    list->Add("Attribution Text", attributionText);
    list->Add("Attribution Logo", AttributionLogoEdit.Attach(NewOneLineEdit()));
    list->AddSpace_DoubleLine();

    PresetsDropdown = new PresetsDropdownType(KV_String('X', 60));
    list->Add("Presets", PresetsDropdown);
    // The dropdown must exist by now, because LoadPresets fills it and picks its selection.
    LoadPresets();

    auto *presetButtons = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Bottom);
    presetButtons->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).x);
    // A row ties a button's text to the method it calls, so a further preset button needs just
    // another row here.
    const struct {
        const char *Text;
        void (Dialog::*Action)();
    } buttons[] = {
        {"&Save as New Preset", &Dialog::AddPreset},
        {"&Rename Preset", &Dialog::RenamePreset},
        {"&Update Preset", &Dialog::UpdatePreset},
        {"&Delete Preset", &Dialog::DeletePreset},
    };
    for (const auto &b : buttons) {
        auto *button = new KVF_CallbackTextButtonGlyph(b.Text, KV_Functor<void>(this, b.Action));
        button->SetIsHorizontallyStretchable(false);
        presetButtons->AddToRightEdge(button);
    }
    list->Add(KV_String(), presetButtons);

    if (Config.ShowZoomConstraintOption || Config.ShowDebugDataOption)
        list->AddSpace_DoubleLine();
    if (Config.ShowZoomConstraintOption) {
        ConstrainCheckBox = new KVF_CheckBoxGlyph("Show map only at SlippyMap zoom levels");
        // Both check boxes edit global settings of the slippy map code and not this layer's
        // record, so they are set here directly and not through the form.
        ConstrainCheckBox->SetValue(KVGIS_SlippyMapMapLayer_ConstrainToIntegerZoomLevels);
        list->Add(KV_String(), ConstrainCheckBox);
    }
    if (Config.ShowDebugDataOption) {
        DebugDataCheckBox = new KVF_CheckBoxGlyph("Show SlippyMap debug data");
        DebugDataCheckBox->SetValue(KVGIS_SlippyMapMapLayer_ShowDebugData);
        list->Add(KV_String(), DebugDataCheckBox);
    }
}

// Keeps the things SaveControls and the preset methods can change in memory: the record, the layer
// name and the two global flags. A setting added to SaveControls from outside the record needs a
// line here and in RestoreData. The presets file is not covered.
void SlippyMapMapLayerOptionsDialogBox::SaveData() {
    SavedOptions = Options;
    SavedLayerName = Config.LayerName;
    SavedConstrainToIntegerZoomLevels = KVGIS_SlippyMapMapLayer_ConstrainToIntegerZoomLevels;
    SavedShowDebugData = KVGIS_SlippyMapMapLayer_ShowDebugData;
}

void SlippyMapMapLayerOptionsDialogBox::RestoreData() {
    // The whole record goes back, including a name that a preset button has changed.
    Options = SavedOptions;
    Config.LayerName = SavedLayerName;
    KVGIS_SlippyMapMapLayer_ConstrainToIntegerZoomLevels = SavedConstrainToIntegerZoomLevels;
    KVGIS_SlippyMapMapLayer_ShowDebugData = SavedShowDebugData;
}

void SlippyMapMapLayerOptionsDialogBox::LoadControls() {
    // This covers the bound fields. The sample is then worked out from the controls, so it has to
    // follow the load.
    Form.Load(Options);
    UpdateSampleTileURL();
}

KV_String SlippyMapMapLayerOptionsDialogBox::CurrentPrefix() const {
    // Tidies the text as the binding does when saving, so the sample matches what would be stored.
    // Blanks go first: " tiles/ " becomes "tiles/" and then "tiles", whereas in the other order
    // the last blank would hide the slash. The control is read because the record lags behind
    // until SaveControls.
    return WithoutOneTrailingSlash(StrippedOfBlanks(PrefixEdit->GetText()));
}

KV_String SlippyMapMapLayerOptionsDialogBox::CurrentSuffix() const {
    return StrippedOfBlanks(SuffixEdit->GetText());
}

void SlippyMapMapLayerOptionsDialogBox::SaveControls() {
    if (LayerNameEdit)
        Config.LayerName = StrippedOfBlanks(LayerNameEdit->GetText());
    Form.Save(Options);
    // A range entered as 12 to 5 is stored as 5 to 12. This works on the saved values and so must
    // follow the form's save; the inputs themselves are not rewritten here.
    if (Options.MaxZoomLevel < Options.MinZoomLevel)
        std::swap(Options.MinZoomLevel, Options.MaxZoomLevel);
    if (ConstrainCheckBox)
        KVGIS_SlippyMapMapLayer_ConstrainToIntegerZoomLevels = ConstrainCheckBox->IsChecked();
    if (DebugDataCheckBox)
        KVGIS_SlippyMapMapLayer_ShowDebugData = DebugDataCheckBox->IsChecked();
}

void SlippyMapMapLayerOptionsDialogBox::UpdateSampleTileURL() {
    // The zoom level is the first input's current value, before any reordering: a range typed as
    // 12 to 5 gives a sample at level 12.
    SampleURLLabel->SetLabelText(MakeSampleTileURL(CurrentPrefix(),
                                                   static_cast<int32_t>(SchemeDropdown->GetValueByIndex()),
                                                   CurrentSuffix(), MinZoomInput->GetValue()));
}

void SlippyMapMapLayerOptionsDialogBox::CopySampleTileURL() {
    KVR_Clipboard::SetContents(SampleURLLabel->GetLabelText());
}

void SlippyMapMapLayerOptionsDialogBox::RespondToControlChange(KVF_NotificationMessage &message) {
    // Delivery comes first, because a chosen preset loads new values into the controls and the
    // sample must be built from those. The base class gets the message last.
    Form.Deliver(message);
    UpdateSampleTileURL();
    KVF_StandardDialogBox::RespondToControlChange(message);
}

// ---------------------------------------------------------------------------------------------
// Presets

Dialog::PresetsType SlippyMapMapLayerOptionsDialogBox::GetPresets() const {
    // A new list made from the dropdown's entries, in their order, so an index in the dropdown
    // also fits this list. Changes to it take effect when it is passed to Reload.
    return PresetsType(PresetsDropdown->GetElementIterator());
}

bool SlippyMapMapLayerOptionsDialogBox::UnnamedPresetSelected() const {
    // This asks about the dropdown's entry and not about Options, whose name can differ once a
    // field has been edited.
    return IsUnnamed(PresetsDropdown->GetValue());
}

void SlippyMapMapLayerOptionsDialogBox::Reload(const PresetsType &presets, const OptionsType &selected) {
    PresetsType copy(presets);
    PresetsDropdown->SetElements(copy.GetIterator());
    // If the list lacks the wanted entry, no selection is made here.
    if (PresetsDropdown->IsMember(selected))
        PresetsDropdown->SetValue(selected);
}

void SlippyMapMapLayerOptionsDialogBox::ReloadSorted(PresetsType presets, const OptionsType &selected) {
    // A heap sort by name: presets of equal names need not keep their order.
    OptionsType *first = presets.GetElements();
    OptionsType *last = first + presets.GetNumElements();
    const auto byName = [](const OptionsType &a, const OptionsType &b) {
        // Compares names with regard to case and returns true just for a strictly smaller one, as
        // the standard heap functions require.
        return a.Name.CompareTo(b.Name, KV_String::CaseCompare_Sensitive) < 0;
    };
    // The sort below requires a heap, so this step cannot be dropped. The result is in ascending
    // order, and an empty list passes through both calls unchanged.
    std::make_heap(first, last, byName);
    std::sort_heap(first, last, byName);
    Reload(presets, selected);
}

void SlippyMapMapLayerOptionsDialogBox::Run() {
    // The file is read before the dialog builds its window, so that a file the dialog cannot use
    // stops it before anything is shown.
    ReadStoredPresets();
    KVF_StandardDialogBox::Run();
}

void SlippyMapMapLayerOptionsDialogBox::ReadStoredPresets() {
    const KV_FileName file = GetPresetsFileName();
    // Starts from a clean state, so a further run does not keep what an earlier one read. A
    // missing file is no error and leaves FileExists false.
    Stored = StoredPresets();
    if (!KV_FileUtils::FileExists(file))
        return;
    Stored.FileExists = true;
    try {
        Stored.HasList = ReadPresetsFile(file, Stored.Presets);
    } catch (const KV_Exception &) {
        // The library's own exception is replaced by one that names the file, so the user can find
        // it. Since this happens before the base class runs, no window has been built yet.
        throw KV_Exception(
            "Invalid SlippyMap Presets File",
            "The file \"" + file.GetAbsolutePathName() +
                "\" is not a valid SlippyMap Presets file.  If this file cannot be repaired, it "
                "should be deleted.");
    }
}

void SlippyMapMapLayerOptionsDialogBox::LoadPresets() {
    if (!Stored.FileExists) {
        // Without a file the layer's own record is the sole entry, so there is something to
        // select.
        PresetsDropdown->AddElement(Options);
        return;
    }
    // The first preset is a provisional choice. The test below then selects the layer's own record
    // if it is in the list, or else turns to the unnamed entry.
    if (Stored.HasList)
        Reload(Stored.Presets, Stored.Presets.GetNumElements() > 0 ? Stored.Presets[0] : OptionsType());
    if (PresetsDropdown->IsMember(Options))
        PresetsDropdown->SetValue(Options);
    else
        InsureSelectedPresetIsSetToUnnamed();
}

// Reuses an unnamed entry if the list has one, and otherwise sorts a new one in, so repeated edits
// add no further entries. Nothing here assigns Options.Name, by which UpdatePreset finds the
// preset that the edits started from. The file is not written.
void SlippyMapMapLayerOptionsDialogBox::InsureSelectedPresetIsSetToUnnamed() {
    if (UnnamedPresetSelected())
        return;
    PresetsType presets = GetPresets();
    for (int32_t i = 0; i < presets.GetNumElements(); ++i)
        if (IsUnnamed(presets[i])) {
            PresetsDropdown->SetValue(presets[i]);
            return;
        }
    OptionsType unnamed;
    unnamed.Name = KVGIS_SlippyMapMapLayerOptions::GetDefaultOptionsName();
    presets.Append(unnamed);
    ReloadSorted(presets, unnamed);
}

void SlippyMapMapLayerOptionsDialogBox::SavePresets() {
    // The list is taken from the dropdown, so a changed list must be loaded back before this is
    // called. An unnamed entry is written along with the others.
    WritePresetsFile(GetPresetsFileName(), GetPresets());
}

void SlippyMapMapLayerOptionsDialogBox::AddPreset() {
    // Brings the record up to date with the controls, so that the new preset holds what the dialog
    // shows.
    SaveControls();
    KVF_SimpleStringQueryDialogBox query("Add SlippyMap Map Layer Preset", "Descriptive Preset Name",
                                         Options.Name, 0);
    query.Run();
    Options.Name = query.GetValue();
    PresetsType presets = GetPresets();
    // The name is not compared with those in the list, so entering an existing name gives a second
    // preset of that name.
    presets.Append(Options);
    ReloadSorted(presets, Options);
    SavePresets();
}

void SlippyMapMapLayerOptionsDialogBox::RenamePreset() {
    SaveControls();
    KVF_SimpleStringQueryDialogBox query("Rename SlippyMap Map Layer Preset", "New Preset Name", Options.Name,
                                         0);
    query.Run();
    Options.Name = query.GetValue();
    PresetsType presets = GetPresets();
    // The index is valid for the list just copied, because both follow the dropdown's order. It
    // has to be read before the reload, which sorts the entries anew.
    const int32_t selected = static_cast<int32_t>(PresetsDropdown->GetValueByIndex());
    KV_AssertText(selected < presets.GetNumElements(), "SelectedValueIndex < OptionsTable.GetLength()",
                  "lib/KVGISxKVF/KVGISxKVF_SlippyMapMapLayerOptionsDialogBox");
    // Repeats the asserted condition, so that the method still stops here if the assertion lets it
    // continue.
    if (selected >= presets.GetNumElements())
        return;
    // The entire entry is replaced, so the current settings are stored along with the new name.
    // With the unnamed entry selected, this turns it into a named preset.
    presets[selected] = Options;
    ReloadSorted(presets, Options);
    SavePresets();
}

void SlippyMapMapLayerOptionsDialogBox::UpdatePreset() {
    // The name comes from the preset last loaded or stored and is not bound to a control, so
    // editing fields does not by itself clear it. An unnamed record has no preset to update.
    if (IsUnnamed(Options))
        return;
    SaveControls();
    PresetsType presets = GetPresets();
    // The search goes on after a match: if two presets share the name, the question comes up for
    // each, and a No ends the method. An update already confirmed has been written by then.
    for (int32_t i = 0; i < presets.GetNumElements(); ++i) {
        if (presets[i].Name != Options.Name)
            continue;
        KVF_YesOrNoDialogBox question(
            "Update preset \"" + Options.Name + "\" with current dialog box settings?", "Update Preset",
            KVF_YesOrNoDialogBox::SelectedButton_Yes, false, "&Yes", "&No", KV_String());
        question.Run();
        if (!question.AnswerWasYes())
            return;
        presets[i] = Options;
        // No sorting is needed, because the name and so the position stay the same. The reload
        // also moves the selection from the unnamed entry back to the preset.
        Reload(presets, Options);
        SavePresets();
    }
}

void SlippyMapMapLayerOptionsDialogBox::DeletePreset() {
    // The settings are kept in the record, so deleting the preset does not take them from the
    // layer.
    SaveControls();
    if (UnnamedPresetSelected())
        return;
    KVF_YesOrNoDialogBox question("Delete preset \"" + PresetsDropdown->GetValue().Name + "\"?",
                                  "Delete Preset", KVF_YesOrNoDialogBox::SelectedButton_Yes, false, "&Yes",
                                  "&No", KV_String());
    question.Run();
    if (!question.AnswerWasYes())
        return;
    const PresetsType presets = GetPresets();
    const int32_t n = presets.GetNumElements();
    const int32_t selected = static_cast<int32_t>(PresetsDropdown->GetValueByIndex());
    KV_AssertText(selected < n, "SelectedValueIndex < n",
                  "lib/KVGISxKVF/KVGISxKVF_SlippyMapMapLayerOptionsDialogBox");
    // Besides the range, this checks that the entry found by index is not the unnamed one, which
    // is not to be deleted.
    if (selected >= n || IsUnnamed(presets[selected]))
        return;
    // The record gives up the name of the preset that is about to go, so it no longer refers to
    // it.
    Options.Name = KVGIS_SlippyMapMapLayerOptions::GetDefaultOptionsName();
    // The last entry is not removed but renamed to the default, with its other fields kept, so the
    // list does not become empty.
    if (n == 1) {
        PresetsType only(presets);
        only[0].Name = KVGIS_SlippyMapMapLayerOptions::GetDefaultOptionsName();
        Reload(only, only[0]);
    } else {
        PresetsType rest;
        // Copies all but the selected entry: with three presets and index 1 selected, entries 0
        // and 2 remain, in that order.
        for (int32_t i = 0; i < n; ++i)
            if (i != selected)
                rest.Append(presets[i]);
        const OptionsType *unnamed = nullptr;
        for (int32_t i = 0; i < rest.GetNumElements() && !unnamed; ++i)
            if (IsUnnamed(rest[i]))
                unnamed = &rest[i];
        if (unnamed) {
            // The pointer leads into the list being loaded, so the entry to select is passed as a
            // copy of its own.
            const OptionsType keep = *unnamed;
            Reload(rest, keep);
        } else {
            // With no unnamed entry left, the current settings become one. It goes to the end,
            // since this path does not sort.
            rest.Append(Options);
            Reload(rest, Options);
        }
    }
    // Both branches have loaded the dropdown by now, and it is from there that the list is
    // written.
    SavePresets();
}
