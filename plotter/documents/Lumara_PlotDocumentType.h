#pragma once
// The plot as a document of the plotter's workspace: its document type (the "New Plot" dialog, the
// "&Plot" menu, the view type and the plot file's read and write filters) and the token that
// carries the New Plot dialog's choices to the new plot. The type is a singleton that the
// program's personality registers with the document manager (Lumara_RegisterPlotDocumentType).

#include "KVF_PLUGIN_DocumentFilters.h"
#include "KVF_PLUGIN_DocumentInstance.h"
#include "KVF_PLUGIN_DocumentType.h"
#include "KVGIS_MapLayerList.h"
#include "KV_FileName.h"

class KVF_PLUGIN_DocumentManagerGlyph;

class LumaraPlotDocumentInstanceInitializationToken : public KVF_PLUGIN_DocumentInstanceInitializationToken {
public:
    enum InitialPlotTypeType : int32_t {
        // A plot of a grid.
        InitialPlotType_Grid = 0,
        // A plot showing only a background map.
        InitialPlotType_BackgroundMapOnly = 1
    };

    LumaraPlotDocumentInstanceInitializationToken() = default;
    LumaraPlotDocumentInstanceInitializationToken(const LumaraPlotDocumentInstanceInitializationToken &other)
        : KVF_PLUGIN_DocumentInstanceInitializationToken(), InitialPlotType(other.InitialPlotType),
          PrimaryGridFileName(other.PrimaryGridFileName), MapLayerList(other.MapLayerList) {}

    void SetInitialPlotType(InitialPlotTypeType type) { InitialPlotType = type; }
    InitialPlotTypeType GetInitialPlotType() const { return InitialPlotType; }
    void SetPrimaryGridFileName(const KV_FileName &name) { PrimaryGridFileName = name; }
    KV_FileName GetPrimaryGridFileName() const { return PrimaryGridFileName; }
    void SetMapLayerList(const KVGIS_MapLayerList &list) { MapLayerList = list; }
    KVGIS_MapLayerList &GetMapLayerList() { return MapLayerList; }
    const KVGIS_MapLayerList &GetMapLayerList() const { return MapLayerList; }

private:
    InitialPlotTypeType InitialPlotType = InitialPlotType_Grid;
    KV_FileName PrimaryGridFileName;
    KVGIS_MapLayerList MapLayerList;
};

class LumaraPlotDocumentType : public KVF_PLUGIN_DocumentType {
public:
    LumaraPlotDocumentType();
    ~LumaraPlotDocumentType() override;
    static LumaraPlotDocumentType &GetTheInstance();
    // Whether the type exists (the program registered it).
    static bool InstanceExists();

    KV_String GetName() const override { return "Plot"; }
    KV_String GetNewMenuName() const override { return "&Plot..."; }
    KV_String GetShortDescription() const override { return "Plot"; }
    KV_String GetLongDescription() const override { return "Plot"; }
    KVF_PLUGIN_DocumentInstance *CreateNew() override;
    // The New Plot dialog; Cancel ends with the user's cancel and stores nothing.
    KVF_PLUGIN_DocumentInstanceInitializationToken *QueryUserForInitializationToken() override;
    void Init_AddViewTypes() override;
    void Init_AddWriteFilters() override;
    void Init_AddReadFilters() override;
    void Init_InitializeMainMenuLinks(KVF_PLUGIN_AppMainMenu *menu) override;

private:
    static LumaraPlotDocumentType *TheInstance;
};

// The plot file's formats: the document instance takes its plot from the plot handle of its file,
// so reading does nothing of its own and writing saves that handle.
class LumaraLumara4FormatPlotDocumentWriteFilter : public KVF_PLUGIN_DocumentWriteFilter {
public:
    KV_ReadOnlyIterator<InformationType> GetInformation() const override;
    void WriteToFile(const KV_FileName &fileName, KVF_PLUGIN_DocumentInstance *instance) override;
};

class LumaraLumara4FormatPlotDocumentReadFilter : public KVF_PLUGIN_DocumentReadFilter {
public:
    explicit LumaraLumara4FormatPlotDocumentReadFilter(KVF_PLUGIN_DocumentType *type)
        : KVF_PLUGIN_DocumentReadFilter(type) {}
    KV_ReadOnlyIterator<InformationType> GetInformation() const override;
    bool FileHasThisFormat(const KV_FileName &fileName) override;
    void ReadFile(const KV_FileName &fileName, KVF_PLUGIN_DocumentInstance *instance) override;
};

// Adds the plot document type to the manager: the first type of the plotter, so that the plot
// is the default document.
void Lumara_RegisterPlotDocumentType(KVF_PLUGIN_DocumentManagerGlyph *manager);

class LumaraPlotDocumentInstance;
// Opens the plot's primary grid as a grid document, or shows it when it is already open.
void Lumara_DisplayPrimaryGridOfPlotInstance(LumaraPlotDocumentInstance *plotInstance);
// Opens a new plot document of the grid document's file, named after it with the extension "lmr".
void Lumara_CreateNewPlotOfGridInstance(const KVF_PLUGIN_DocumentInstance *gridInstance);

// The configuration folder of the New Plot dialog and its keys.
namespace Lumara_NewPlotDialog {
extern const char *const FolderName;
extern const char *const Key_InitialPlotType;
extern const char *const Key_PrimaryGridFileForNewPlot;
extern const char *const Key_MapLayerList;
extern const char *const DefaultPrimaryGridFileName;
} // namespace Lumara_NewPlotDialog
