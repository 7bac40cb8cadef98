/*
 * Keeps four map settings in an option folder and turns them into a configured picture adaptor.
 * The two option pages edit that folder through the exporter's static getters and setters, so the
 * folder is what links the dialog to the drawing. To draw, an options object is created with
 * defaults, filled from the folder and then used to set up the adaptor. The last two steps need
 * the map form of the options, and check for it with a dynamic_cast.
 */
#include "KVGISxKVF_ImageExporter.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVGIS_StandardGISPictureAdaptor.h"
#include "KVGISxKVF_GISPictureGlyph.h"
#include "KVGISxKVF_MapScaleInputGlyph.h"
#include "KV_Assert.h"
#include "KV_Registry.h"

#include <memory>

namespace {

const char *const SourceFile = "KVGISxKVF_ImageExporter.cpp";

using Exporter = KVGISxKVF_ImageExporter;
using GISOptions = KVGISxKVF_InitializeStandardGISPictureAdaptorOptions;
using Alternatives = KVF_ExclusiveAlternativeControlGroupGlyph;

// Storage names: after a key is renamed, a value stored under the old one is no longer read and
// the getter gives its default. The two scales have separate keys, so a map can be drawn at 1 :
// 24000 with the detail of 1 : 100000.
const char *const Key_DrawToScale = "DrawToScale";
const char *const Key_Scale = "Scale";
const char *const Key_LevelOfDetail = "LevelOfDetail";
const char *const Key_LevelOfDetailManualScale = "LevelOfDetailManualScale";

// The single fallback for both stored scales, also the starting value of the inputs and of the
// pages' backup.
KVGIS_MapScale DefaultScale() {
    return KVGIS_MapScale(KVGIS_MapScale::DefaultScaleRatio);
}

KVGISxKVF_MapScaleInputGlyph *ScaleInput() {
    return new KVGISxKVF_MapScaleInputGlyph(DefaultScale(), Exporter::LowestAllowedScale,
                                            Exporter::HighestAllowedScale);
}

// The base of the two pages: the option folder they edit (not owned), a radio group and a scale
// input, and the backup of a choice and a scale.
class MapExportPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    MapExportPage(const char *label, const char *helpTopic, KV_RegistryFolder *folder)
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage(label, nullptr), Folder(folder) {
        AddHelpTopic(helpTopic, 0);
    }

protected:
    // Used by every load, save, backup and restore, so the folder has to outlive the page.
    KV_RegistryFolder *Folder;
    // Choice and Scale are null until AddClientControls runs; LoadControls and SaveControls use
    // them unchecked, so the controls must be built first.
    Alternatives *Choice = nullptr;
    KVGISxKVF_MapScaleInputGlyph *Scale = nullptr;
    // Filled by SaveData and written back by RestoreData; a restore with no earlier SaveData would
    // store this default.
    KVGIS_MapScale SavedScale = DefaultScale();
};

class DialogBoxPage_Scale : public MapExportPage {
public:
    explicit DialogBoxPage_Scale(KV_RegistryFolder *folder)
        : MapExportPage("Scale", "KVGIS_ExportingMapsAsBitmaps_Options_Scale_id", folder) {}
    ~DialogBoxPage_Scale() override = default;

    void AddClientControls(KVF_ColumnGlyph *column) override {
        // The order of the AddToBottom calls sets the index used by LoadControls and SaveControls:
        // 0 is automatic, 1 is the given scale.
        Choice = new Alternatives;
        Scale = ScaleInput();
        Choice->AddToBottom("Automatically select the scale at which the image is drawn", nullptr,
                            Alternatives::ClientPlacement_Below);
        Choice->AddToBottom("Draw the image at a scale of...", Scale, Alternatives::ClientPlacement_Below);
        column->AddToEnd(Choice);
    }
    void LoadControls() const override {
        Choice->SetValue(Exporter::GetOption_DrawToScale(Folder) ? 1 : 0);
        Scale->SetValue(Exporter::GetOption_Scale(Folder));
    }
    void SaveControls() override {
        // Any index but 1 is stored as false. The scale is stored under either choice, so it is
        // still there when the user comes back to the second one.
        Exporter::SetOption_DrawToScale(Folder, Choice->GetValue() == 1);
        Exporter::SetOption_Scale(Folder, Scale->GetValue());
    }
    // The backup is taken from the folder, not from the controls, so RestoreData can undo what
    // SaveControls has written since.
    void SaveData() override {
        SavedDrawToScale = Exporter::GetOption_DrawToScale(Folder);
        SavedScale = Exporter::GetOption_Scale(Folder);
    }
    // Writes both keys, even if the folder had neither at SaveData; the defaults read then become
    // stored values.
    void RestoreData() override {
        Exporter::SetOption_DrawToScale(Folder, SavedDrawToScale);
        Exporter::SetOption_Scale(Folder, SavedScale);
    }

private:
    bool SavedDrawToScale = false;
};

class DialogBoxPage_LevelOfDetail : public MapExportPage {
public:
    explicit DialogBoxPage_LevelOfDetail(KV_RegistryFolder *folder)
        : MapExportPage("Level of Detail", "KVGIS_ExportingMapsAsBitmaps_Options_LevelOfDetail_id", folder) {}
    ~DialogBoxPage_LevelOfDetail() override = default;

    void AddClientControls(KVF_ColumnGlyph *column) override {
        // The alternatives must stay in the order of LevelOfDetailType, because their index is
        // stored unconverted as the level. The third one has index 2, which is
        // LevelOfDetail_AllDetails; an entry inserted before it would change the meaning of stored
        // values.
        Choice = new Alternatives;
        Scale = ScaleInput();
        Choice->AddToBottom(
            "Draw the image with a level of detail appropriate for the scale at which the image is drawn",
            nullptr, Alternatives::ClientPlacement_Below);
        Choice->AddToBottom("Draw the image with the level of detail currently displayed on the screen",
                            nullptr, Alternatives::ClientPlacement_Below);
        Choice->AddToBottom(
            "Draw the image with all details displayed",
            new KVF_StoredLabelGlyph(
                "Use caution, as this may show so much detail as to make the image illegible"),
            Alternatives::ClientPlacement_Below);
        Choice->AddToBottom("Draw the image with a level of detail appropriate for display at a scale of...",
                            Scale, Alternatives::ClientPlacement_Below);
        column->AddToEnd(Choice);
    }
    void LoadControls() const override {
        Choice->SetValue(Exporter::GetOption_LevelOfDetail(Folder));
        Scale->SetValue(Exporter::GetOption_LevelOfDetailManualScale(Folder));
    }
    void SaveControls() override {
        Exporter::SetOption_LevelOfDetail(Folder, Choice->GetValue());
        Exporter::SetOption_LevelOfDetailManualScale(Folder, Scale->GetValue());
    }
    void SaveData() override {
        SavedLevel = Exporter::GetOption_LevelOfDetail(Folder);
        SavedScale = Exporter::GetOption_LevelOfDetailManualScale(Folder);
    }
    void RestoreData() override {
        Exporter::SetOption_LevelOfDetail(Folder, SavedLevel);
        Exporter::SetOption_LevelOfDetailManualScale(Folder, SavedScale);
    }

private:
    // Held as the plain number from the folder, so a restore puts back exactly what was read.
    int32_t SavedLevel = GISOptions::LevelOfDetail_Automatic;
};

} // namespace

KVGISxKVF_ImageExporter::~KVGISxKVF_ImageExporter() = default;

bool KVGISxKVF_ImageExporter::GetOption_DrawToScale(const KV_RegistryFolder *folder) {
    return KV_GetBool(folder, Key_DrawToScale, false);
}
void KVGISxKVF_ImageExporter::SetOption_DrawToScale(KV_RegistryFolder *folder, bool drawToScale) {
    KV_SetBool(folder, Key_DrawToScale, drawToScale);
}

KVGIS_MapScale KVGISxKVF_ImageExporter::GetOption_Scale(const KV_RegistryFolder *folder) {
    return KVGIS_GetMapScale(folder, Key_Scale, DefaultScale());
}
void KVGISxKVF_ImageExporter::SetOption_Scale(KV_RegistryFolder *folder, const KVGIS_MapScale &scale) {
    KVGIS_SetMapScale(folder, Key_Scale, scale);
}

int32_t KVGISxKVF_ImageExporter::GetOption_LevelOfDetail(const KV_RegistryFolder *folder) {
    return KV_GetInt32(folder, Key_LevelOfDetail, GISOptions::LevelOfDetail_Automatic);
}
void KVGISxKVF_ImageExporter::SetOption_LevelOfDetail(KV_RegistryFolder *folder, int32_t level) {
    KV_SetInt32(folder, Key_LevelOfDetail, level);
}

KVGIS_MapScale KVGISxKVF_ImageExporter::GetOption_LevelOfDetailManualScale(const KV_RegistryFolder *folder) {
    return KVGIS_GetMapScale(folder, Key_LevelOfDetailManualScale, DefaultScale());
}
void KVGISxKVF_ImageExporter::SetOption_LevelOfDetailManualScale(KV_RegistryFolder *folder,
                                                                 const KVGIS_MapScale &scale) {
    KVGIS_SetMapScale(folder, Key_LevelOfDetailManualScale, scale);
}

KVPICxKVF_InitializeStandardPictureAdaptorOptions *
KVGISxKVF_ImageExporter::CreateInitializeStandardPictureAdaptorOptions() {
    // Allocated here and handed out as a raw pointer, so releasing it is left to the caller.
    auto *options = new GISOptions;
    options->SetToDefault();
    return options;
}

void KVGISxKVF_ImageExporter::SetInitializeStandardPictureAdaptorOptions(
    KV_RegistryFolder *folder, KVPICxKVF_InitializeStandardPictureAdaptorOptions *options) {
    // The picture settings go first, so the scale method chosen below is the one that stands.
    KVPICxKVF_ImageExporter::SetInitializeStandardPictureAdaptorOptions(folder, options);
    auto *gis = dynamic_cast<GISOptions *>(options);
    KV_AssertText(gis, "GISOptions", SourceFile);
    // Covers an assertion that returns: options of another type keep just the picture settings.
    if (!gis)
        return;
    // The stored scale is read only when drawing to scale is on; otherwise it stays in the folder
    // without effect.
    if (GetOption_DrawToScale(folder))
        gis->SetScaleMethodToManual(GetOption_Scale(folder));
    else
        gis->SetScaleMethodToDefault();
    // Each known level returns, so the assertion after the switch is reached only by a stored
    // number outside 0 to 3. With 7, for example, the options keep the level they already had.
    switch (GetOption_LevelOfDetail(folder)) {
    case GISOptions::LevelOfDetail_Automatic:
        gis->SetLevelOfDetailToAutomatic();
        return;
    case GISOptions::LevelOfDetail_SameAsScreen:
        gis->SetLevelOfDetailToSameAsScreen();
        return;
    case GISOptions::LevelOfDetail_AllDetails:
        gis->SetLevelOfDetailToAllDetails();
        return;
    case GISOptions::LevelOfDetail_Manual:
        gis->SetLevelOfDetailToManual(GetOption_LevelOfDetailManualScale(folder));
        return;
    }
    KV_AssertFailed("false", SourceFile);
}

KVPIC_StandardPictureAdaptor *KVGISxKVF_ImageExporter::CreateStandardPictureAdaptor(
    KVPICxKVF_PictureGlyph *glyph, KVPICxKVF_InitializeStandardPictureAdaptorOptions *options) {
    auto *map = dynamic_cast<KVGISxKVF_GISPictureGlyph *>(glyph);
    KV_AssertText(map, "GISPictureGlyph", SourceFile);
    auto *gis = dynamic_cast<GISOptions *>(options);
    KV_AssertText(gis, "GISPictureAdaptorOptions", SourceFile);
    // Without both map types the call falls back on the plain picture adaptor, which gets no level
    // of detail from here.
    if (!map || !gis)
        return KVPICxKVF_ImageExporter::CreateStandardPictureAdaptor(glyph, options);
    // The adaptor shows the map's picture without owning it.
    auto adaptor = std::make_unique<KVGIS_StandardGISPictureAdaptor>(*map->GetAssociatedGISPicture());
    // The unique_ptr frees the adaptor if the set-up throws; release then passes ownership to the
    // caller. The map's picture must outlive the adaptor.
    KVGISxKVF_InitializeStandardGISPictureAdaptor(*adaptor, map, *gis);
    return adaptor.release();
}

void KVGISxKVF_ImageExporter::AddPages(KVF_PLUGIN_OptionsHierarchyDialogBox &dialog,
                                       KV_RegistryFolder *folder, ExportDestinationType destination) {
    KVPICxKVF_ImageExporter::AddPages(dialog, folder, destination);
    // Both pages work on the same folder but on different keys, so saving one leaves the other's
    // settings alone.
    dialog.AddPage(new DialogBoxPage_Scale(folder));
    dialog.AddPage(new DialogBoxPage_LevelOfDetail(folder));
}
