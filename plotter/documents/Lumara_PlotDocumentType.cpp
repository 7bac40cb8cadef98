/*
 * Makes the plot a document type of the workspace: it asks the user for a new plot's settings,
 * adds the plot menu, and supplies the view type and the file filters. The dialog box checks the
 * chosen grid on OK, then QueryUserForInitializationToken stores the choices in the configuration
 * and packs them into a token for the new document. The filters leave the real work to the plot
 * handle of the document instance. Two free functions go between a plot and its grid through the
 * document manager, and the one that makes a plot needs the type registered first, because it
 * fetches the singleton.
 */
#include "Lumara_PlotDocumentType.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_MenuElement.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_PLUGIN_DocumentManager.h"
#include "KVF_StandardDialogBox.h"
#include "KVGISxKVF_MapLayerListInputGlyph.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Registry.h"
#include "Lumara_GridFileInput.h"
#include "Lumara_PlotCommands.h"
#include "Lumara_PlotDocumentInstance.h"
#include "Lumara_SRBGFMapLayer.h"
#include "Lumara_StandardPlotDocumentViewGlyph.h"
#include "SRBGF_StreamReader_SRGFFormat.h"

// These texts are the names under which the choices are stored between runs. Changing one makes
// the dialog miss what users have stored and fall back to the default for that value.
const char *const Lumara_NewPlotDialog::FolderName = "NewPlotDialogBox";
const char *const Lumara_NewPlotDialog::Key_InitialPlotType = "InitialPlotType";
const char *const Lumara_NewPlotDialog::Key_PrimaryGridFileForNewPlot = "PrimaryGridFileForNewPlot";
const char *const Lumara_NewPlotDialog::Key_MapLayerList = "MapLayerList";
const char *const Lumara_NewPlotDialog::DefaultPrimaryGridFileName = "Sample Grid - Airport Noise.grd";

namespace {
constexpr const char *SourceFile = "Lumara_PlotDocumentType";

// The New Plot dialog: a plot of a grid is made only of a grid that can be read, so OK on a name
// that is not there, a folder, or a file that holds no grid tells why and keeps the dialog open,
// instead of making an empty plot.
class NewPlotDialogBox : public KVF_SimpleDialogBox {
public:
    NewPlotDialogBox() : KVF_SimpleDialogBox("New Plot", KVF_StandardDialogBox::ButtonsBelowRight, false) {}
    KVF_ExclusiveAlternativeControlGroupGlyph *PlotType = nullptr;
    KVF_FileNameInputGlyph *GridInput = nullptr;

    // Runs the base checks first, then tests the grid name, but only when the plot of a grid is
    // chosen: a background map plot may leave a useless name in the grid field. The two pointers
    // are null until QueryUserForInitializationToken sets them, and without them there is nothing
    // to test.
    void ValidateControls() override {
        KVF_SimpleDialogBox::ValidateControls();
        if (!PlotType || !GridInput ||
            PlotType->GetValue() != LumaraPlotDocumentInstanceInitializationToken::InitialPlotType_Grid)
            return;
        // The name is kept in two forms: "named" is what the message shows the user, while "grid"
        // is the absolute path that the tests use.
        KV_FileName named = GridInput->GetFilename();
        const KV_FileName grid = KV_FileUtils::StandardSearchForAbsolutePath(named, "", "", ';');
        // The input adds the grid extension to a name without one: a folder's name typed is told as
        // the folder, not as a grid file of that name that cannot be found.
        const KV_FileName typed(GridInput->GetTextEditGlyph()->GetText());
        // With a folder Noise in reach and "Noise" typed, this finds the folder itself, and
        // "named" is then set back to the typed text so that the message shows Noise without an
        // added extension.
        const KV_FileName typedFolder = KV_FileUtils::StandardSearchForAbsolutePath(typed, "", "", ';');
        // Stays empty when the grid can be used, so it also serves as the result of the tests.
        // They run from the cheapest to the dearest and stop at the first that fails: the content
        // of a file is read only once it is known to exist and not to be a folder.
        KV_String problem;
        if (!typed.IsNull() && KV_FileUtils::DirectoryExists(typedFolder.GetPathName())) {
            named = typed;
            problem = "is a folder, not a grid file.";
        } else if (KV_FileUtils::DirectoryExists(grid.GetPathName()))
            problem = "is a folder, not a grid file.";
        else if (!KV_FileUtils::FileExists(grid))
            problem = "cannot be found.";
        else if (!SRBGF_DoesFileContainGridInAnyFormat(grid))
            problem = "holds no grid that Lumara can read.";
        if (!problem.IsEmpty())
            ReportValidationError("Grid File", "The grid file \"" + named.GetPathName() + "\" " + problem,
                                  GridInput, nullptr);
    }
};
} // namespace

// Set by the constructor and cleared by the destructor. It does not own the object, which belongs
// to whoever holds the type.
LumaraPlotDocumentType *LumaraPlotDocumentType::TheInstance = nullptr;

LumaraPlotDocumentType::LumaraPlotDocumentType() {
    // Only one plot type may exist at a time, since the static functions can reach just the one
    // that this pointer names.
    KV_AssertText(TheInstance == nullptr, "TheInstance == nullptr", SourceFile);
    TheInstance = this;
}

LumaraPlotDocumentType::~LumaraPlotDocumentType() {
    // The comparison keeps the destruction of some other object of this class from clearing the
    // pointer to the one still registered.
    if (TheInstance == this)
        TheInstance = nullptr;
}

LumaraPlotDocumentType &LumaraPlotDocumentType::GetTheInstance() {
    // The type must have been registered before this call. Code that may run in a program without
    // plots should ask InstanceExists first.
    KV_AssertText(TheInstance, "TheInstance", SourceFile);
    return *TheInstance;
}

bool LumaraPlotDocumentType::InstanceExists() {
    return TheInstance != nullptr;
}

KVF_PLUGIN_DocumentInstance *LumaraPlotDocumentType::CreateNew() {
    return new LumaraPlotDocumentInstance(this);
}

void LumaraPlotDocumentType::Init_AddViewTypes() {
    AddViewType(KV_UniquePtr<KVF_PLUGIN_DocumentViewType>(new LumaraStandardPlotDocumentViewType));
}

void LumaraPlotDocumentType::Init_AddWriteFilters() {
    AddWriteFilter(
        KV_UniquePtr<KVF_PLUGIN_DocumentWriteFilter>(new LumaraLumara4FormatPlotDocumentWriteFilter));
}

void LumaraPlotDocumentType::Init_AddReadFilters() {
    AddReadFilter(
        KV_UniquePtr<KVF_PLUGIN_DocumentReadFilter>(new LumaraLumara4FormatPlotDocumentReadFilter(this)));
}

void LumaraPlotDocumentType::Init_InitializeMainMenuLinks(KVF_PLUGIN_AppMainMenu *menu) {
    // Returning before the first allocation means that no menu elements are made when there is no
    // menu to take them.
    if (!menu)
        return;
    // The submenu is put together from the inside out: commands go into the group, the group into
    // the separated group, and that into the submenu, which joins the main menu only when
    // complete. Each command is paired with its own update message. The letters marked with & are
    // O, G and D, so a further command here needs another letter.
    auto *submenu = new KVF_SubmenuParentMenuElement("&Plot");
    auto *separated = new KVF_SeparatedGroupMenuElement;
    auto *group = new KVF_GroupMenuElement;
    group->Add(new KVF_StandardTextMenuElement("&Options...", new Lumara_Plot_EditOptionsCommandMessage(0),
                                               new Lumara_Plot_EditOptionsCommandUpdateMessage),
               KVF_MenuElement::AddPosition_LastChild);
    group->Add(new KVF_SeparatorMenuElement, KVF_MenuElement::AddPosition_LastChild);
    group->Add(new KVF_StandardTextMenuElement("Display Primary &Grid of this Plot",
                                               new Lumara_Plot_DisplayPlotsPrimaryGridCommandMessage,
                                               new Lumara_Plot_DisplayPlotsPrimaryGridCommandUpdateMessage),
               KVF_MenuElement::AddPosition_LastChild);
    group->Add(new KVF_StandardTextMenuElement("&Display Contour Areas",
                                               new Lumara_Plot_DisplayContourAreasCommandMessage,
                                               new Lumara_Plot_DisplayContourAreasCommandUpdateMessage),
               KVF_MenuElement::AddPosition_LastChild);
    separated->Add(group, KVF_MenuElement::AddPosition_LastChild);
    submenu->Add(separated, KVF_MenuElement::AddPosition_LastChild);
    menu->AddElement(submenu, KVF_PLUGIN_AppMainMenu::MenuSection_DocTypeSpecific,
                     KVF_PLUGIN_AppMainMenu::SectionLocation_Last);
}

// Fills the controls from the stored configuration, runs the dialog, then writes the choices back
// and returns them in a new token that the caller receives as a plain pointer. Both inputs are
// filled whichever plot type was stored, so switching between the alternatives shows the last used
// value of each.
KVF_PLUGIN_DocumentInstanceInitializationToken *LumaraPlotDocumentType::QueryUserForInitializationToken() {
    using namespace Lumara_NewPlotDialog;
    NewPlotDialogBox dialog;
    dialog.AddHelpTopic("Lumara_PrimaryGrid_id", 0);
    dialog.AddHelpTopic("Lumara_CreatingNewPlot_id", 0);
    // One folder serves both as the dialog box's own configuration folder and as the place of the
    // three values read below.
    KV_RegistryFolder *folder = KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(FolderName);
    dialog.SetUserConfigurationFolder(folder);

    // A stored choice that names neither alternative (a damaged configuration) offers the first.
    int32_t storedType = KV_GetInt32(folder, Key_InitialPlotType, 0);
    if (storedType != LumaraPlotDocumentInstanceInitializationToken::InitialPlotType_BackgroundMapOnly)
        storedType = LumaraPlotDocumentInstanceInitializationToken::InitialPlotType_Grid;
    const KV_FileName storedGrid =
        KV_GetFileName(folder, Key_PrimaryGridFileForNewPlot, KV_FileName(DefaultPrimaryGridFileName));
    const KVGIS_MapLayerList storedLayers =
        KVGIS_GetMapLayerList(folder, Key_MapLayerList, KVGIS_MapLayerList());

    auto *gridInput = new KVF_FileNameInputGlyph(storedGrid);
    gridInput->SetOptionsFolderName(Lumara_PrimaryGridFileInputOptionsFolderName);
    Lumara_AddGridFileFilters(*gridInput);
    auto *layersInput = new KVGISxKVF_MapLayerListInputGlyph;
    layersInput->SetValue(storedLayers);
    auto *group = new KVF_ExclusiveAlternativeControlGroupGlyph;
    using Placement = KVF_ExclusiveAlternativeControlGroupGlyph;
    // The order of the two alternatives is part of the stored format: the group's value is the
    // index of the chosen one, and it is saved and cast to InitialPlotTypeType as it stands. The
    // grid must therefore stay first, as 0, and the background map second, as 1.
    group->AddToBottom(
        "Create plot of a grid",
        new KVF_StoredTextClientLabelGlyph(gridInput, "Enter the name of the grid file you wish to display:",
                                           KVF_ClientLabelGlyph::LabelPosition_AboveIndented),
        Placement::ClientPlacement_Below);
    group->AddToBottom("Create plot showing only a background map",
                       new KVF_StoredTextClientLabelGlyph(layersInput, "Enter the map layers to display:",
                                                          KVF_ClientLabelGlyph::LabelPosition_AboveIndented),
                       Placement::ClientPlacement_Below);
    // Set only after both alternatives are in the group, so that a stored 1 has an alternative to
    // select.
    group->SetValue(storedType);
    dialog.AddToClientArea(group, KV_String());
    // ValidateControls reads these two. They must be set before Run, or it would return early and
    // accept a grid name without testing it.
    dialog.PlotType = group;
    dialog.GridInput = gridInput;
    // A path typed at once goes into the grid field, and Enter plots that grid.
    if (storedType == LumaraPlotDocumentInstanceInitializationToken::InitialPlotType_Grid)
        dialog.SetInitiallySelectedControl(gridInput);
    // No result is checked here because Cancel leaves this function from within Run. The lines
    // below are reached only on OK, with the grid already tested if a grid plot was chosen.
    dialog.Run();

    const int32_t selected = group->GetValue();
    KV_SetInt32(folder, Key_InitialPlotType, selected);
    // The grid name and the layers are both stored whichever type was chosen. A user who makes a
    // background map plot finds the earlier grid name again the next time.
    KV_SetFileName(folder, Key_PrimaryGridFileForNewPlot, gridInput->GetFilename());
    KVGIS_SetMapLayerList(folder, Key_MapLayerList, layersInput->GetValue());

    // The token carries the grid name and the layers together, so its plot type is what tells
    // which alternative the user picked.
    auto *token = new LumaraPlotDocumentInstanceInitializationToken;
    token->SetInitialPlotType(
        static_cast<LumaraPlotDocumentInstanceInitializationToken::InitialPlotTypeType>(selected));
    token->SetPrimaryGridFileName(gridInput->GetFilename());
    token->SetMapLayerList(layersInput->GetValue());
    return token;
}

// ---- The plot file's filters ----

namespace {
// Wraps a single format as an iterator over an array of length one. The iterator is built on the
// address of info, so info has to outlive it; both callers pass a function's static object. The
// const_cast only fits the pointer type, as what is returned is a read-only iterator.
KV_ReadOnlyIterator<KVF_PLUGIN_DocumentFilterInformationType>
OneFormat(const KVF_PLUGIN_DocumentFilterInformationType &info) {
    return KV_ReadOnlyIterator<KVF_PLUGIN_DocumentFilterInformationType>(
        new KV_ArrayIteratorReference<KVF_PLUGIN_DocumentFilterInformationType>(
            const_cast<KVF_PLUGIN_DocumentFilterInformationType *>(&info), 1));
}
} // namespace

KV_ReadOnlyIterator<KVF_PLUGIN_DocumentFilterInformationType>
LumaraLumara4FormatPlotDocumentWriteFilter::GetInformation() const {
    static const KVF_PLUGIN_DocumentFilterInformationType info{"lmr", "Lumara 4.1 Plot Format"};
    return OneFormat(info);
}

// Saves through the instance's plot handle, which writes to its own file; fileName is only
// compared with that name. To save under another name, the handle must already carry the new name
// when this is called.
void LumaraLumara4FormatPlotDocumentWriteFilter::WriteToFile(const KV_FileName &fileName,
                                                             KVF_PLUGIN_DocumentInstance *instance) {
    // The cast gives null both for a null instance and for a document of another type, and either
    // ends in the exception below.
    auto *plotInstance = dynamic_cast<LumaraPlotDocumentInstance *>(instance);
    KV_AssertText(plotInstance, "PlotDocumentInstance", SourceFile);
    if (!plotInstance)
        throw KV_Exception("Error writing file", "The document is not a plot.");
    KV_AssertText(fileName == plotInstance->AccessPlotHandle().GetFileName(),
                  "FileName == PlotDocumentInstance->AccessPlotHandle().GetFileName()", SourceFile);
    // The handle writes through a temporary file renamed over the old one, changed or not: the file
    // then holds the plot's names as they now stand (relative within its folder), even where the
    // plot read them otherwise.
    plotInstance->AccessPlotHandle().Write();
}

KV_ReadOnlyIterator<KVF_PLUGIN_DocumentFilterInformationType>
LumaraLumara4FormatPlotDocumentReadFilter::GetInformation() const {
    static const KVF_PLUGIN_DocumentFilterInformationType info{"lmr", "Lumara 4.x Plot Format"};
    return OneFormat(info);
}

bool LumaraLumara4FormatPlotDocumentReadFilter::FileHasThisFormat(const KV_FileName &fileName) {
    return Lumara_ContainsPlot(fileName);
}

// The plot document takes its plot from the plot handle of the file when it is named.
void LumaraLumara4FormatPlotDocumentReadFilter::ReadFile(const KV_FileName &, KVF_PLUGIN_DocumentInstance *) {
}

void Lumara_RegisterPlotDocumentType(KVF_PLUGIN_DocumentManagerGlyph *manager) {
    // A program with plot documents has the "Grid Overlay" layer type too: naming its instance here
    // links the unit whose start-up stage registers it.
    static const KVGIS_MapLayerType *const overlayType = &Lumara_SRBGFMapLayerTypeInstance;
    (void)overlayType;
    // The constructor run here sets TheInstance, so this should be called once per program: a
    // second call while the first type lives would fail the constructor's assertion. Ownership
    // goes to the manager.
    manager->AddDocumentType(KV_UniquePtr<KVF_PLUGIN_DocumentType>(new LumaraPlotDocumentType));
}

void Lumara_DisplayPrimaryGridOfPlotInstance(LumaraPlotDocumentInstance *plotInstance) {
    KV_AssertText(plotInstance != nullptr, "PlotInstance", SourceFile);
    const KV_FileName grid =
        plotInstance->AccessPlot_ReadOnly().AccessPlotOptionsSet_ReadOnly().GetPrimaryGridFilename();
    KVF_PLUGIN_DocumentManagerGlyph *manager = KVF_PLUGIN_GetDocumentManager();
    KV_AssertText(manager != nullptr, "DocManager", SourceFile);
    manager->GetDocumentView(grid, nullptr, nullptr, 0, nullptr, KV_FileName(), nullptr);
}

// Makes the plot without the New Plot dialog by filling a token directly, so nothing is read from
// or written to the dialog's stored choices. The token is a local object and its layer list stays
// as constructed.
void Lumara_CreateNewPlotOfGridInstance(const KVF_PLUGIN_DocumentInstance *gridInstance) {
    KV_AssertText(gridInstance != nullptr, "GridInstance", SourceFile);
    const KV_FileName grid = gridInstance->GetFileName();
    LumaraPlotDocumentInstanceInitializationToken token;
    token.SetInitialPlotType(LumaraPlotDocumentInstanceInitializationToken::InitialPlotType_Grid);
    token.SetPrimaryGridFileName(grid);
    KVF_PLUGIN_DocumentManagerGlyph *manager = KVF_PLUGIN_GetDocumentManager();
    KV_AssertText(manager != nullptr, "DocManager", SourceFile);
    // The plot's name is the grid's with the extension replaced: Noise.grd gives Noise.lmr in the
    // same folder.
    manager->HandleNewRequest(&LumaraPlotDocumentType::GetTheInstance(),
                              LumaraPlotDocumentType::GetTheInstance().GetDefaultViewType(),
                              KV_SetExtension(grid, "lmr"), &token);
}
