/*
 * Ties a plot document to the shared plot data behind its handle. SetFileName binds the handle to
 * a new or loaded file, and AcceptInitToken then fills in the first options of a new plot. Reads
 * go straight through the handle, while writes run between a begin and an end call, the first of
 * which also marks the document as changed. Commands and their update messages go to the base
 * class first and are served here only if it leaves them unhandled. Loading a damaged plot and
 * closing the last plot of a changed grid can both stop to ask the user, and a cancel leaves as an
 * exception.
 */
#include "Lumara_PlotDocumentInstance.h"

#include "KVF_ActionQueue.h"
#include "KVF_MessageDialogBox.h"
#include "KVGISxKVF_GISPictureGlyphUtils_ExportToGIS.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_SequenceNameGenerator.h"
#include "KV_StringSubroutines.h"
#include "Lumara_ContourAreas.h"
#include "Lumara_StandardPlotDocumentViewGlyph.h"

#include "Lumara_Picture.h"
#include "Lumara_PlotCommands.h"
#include "Lumara_PlotDocumentType.h"
#include <optional>

namespace {
constexpr const char *SourceFile = "Lumara_PlotDocumentInstance";

// Null when the message is of another type, so the handlers can test and cast in one condition.
template <class M> M *As(KVF_Message &message) {
    return dynamic_cast<M *>(&message);
}

// The options of a new plot that shows only a background map.
void SetUpBackgroundMapOnlyPlot(LumaraPlotOptionsSet &options, const KVGIS_MapLayerList &layers) {
    options.SetBackgroundMaps_Show(true);
    options.SetBackgroundMaps_Layers(layers);
    // The automatic home view is limited to the background maps, so the plot's extent does not
    // depend on a grid.
    options.SetHomeView(LumaraPlotOptionsSet::HomeView_Automatic);
    options.SetHomeViewAutomaticElements(LumaraPlotOptionsSet::HomeViewElement_BackgroundMaps);
    // The plot still gets a grid name, built from the default name in lower case: a default of
    // "Untitled" would give "untitled.grd".
    options.SetPrimaryGridFilename(KV_FileName(KV_ToLower(KV_GetDefaultName() + ".grd")));
    options.SetShowContours(false);
    options.SetColorGradient_Show(false);
}
} // namespace

LumaraPlotDocumentInstance::LumaraPlotDocumentInstance(KVF_PLUGIN_DocumentType *type)
    : KVF_PLUGIN_DocumentInstance(type) {
    // No file is bound yet at this point; SetFileName does that through BindHandle, which
    // registers the callback again.
    PlotHandle.SetDataChangedCallback(
        KV_Functor<void>(this, &LumaraPlotDocumentInstance::DataChangedCallback));
}

LumaraPlotDocumentInstance::~LumaraPlotDocumentInstance() = default;

// Runs when the handle reports changed plot data, so a change made through another holder of the
// same plot marks this document too.
void LumaraPlotDocumentInstance::DataChangedCallback() {
    NoteStateChange();
}

// The callback is set after the assignment because it belongs to this document, and the incoming
// handle was obtained without it.
void LumaraPlotDocumentInstance::BindHandle(const LumaraPlotHandle &handle) {
    PlotHandle = handle;
    PlotHandle.SetDataChangedCallback(
        KV_Functor<void>(this, &LumaraPlotDocumentInstance::DataChangedCallback));
}

KV_UID LumaraPlotDocumentInstance::GetChecksum() const {
    return AccessPlot_ReadOnly().GetChecksum();
}

KV_String LumaraPlotDocumentInstance::GetFolderForFirstSave() const {
    // With an existing primary grid "C:\data\hill.grd" the first save starts in the grid's folder;
    // with plain "hill.grd", or a grid that no longer exists, it starts in the user's documents.
    const KV_FileName grid = AccessPlot_ReadOnly().AccessPlotOptionsSet_ReadOnly().GetPrimaryGridFilename();
    // A name relative to no folder yet would be looked up in the current folder, the one avoided.
    if (grid.IsNotNull() && grid.IsPathAbsolute() && KV_FileUtils::FileExists(grid))
        return grid.GetPath();
    return KV_FileUtils::GetDocumentsDirectory();
}

const LumaraPlot &LumaraPlotDocumentInstance::AccessPlot_ReadOnly() const {
    return PlotHandle.AccessData_ReadOnly();
}

// Each call needs a matching AccessPlot_ReadWrite_End once the changes are made.
LumaraPlot &LumaraPlotDocumentInstance::AccessPlot_ReadWrite_Begin() {
    NoteStateChange();
    return PlotHandle.AccessData_ReadWrite_Begin();
}

void LumaraPlotDocumentInstance::AccessPlot_ReadWrite_End() {
    PlotHandle.Imp_AccessData_ReadWrite_End();
}

void LumaraPlotDocumentInstance::SetFileName(const KV_FileName &name, FileNameChangeReasonType reason) {
    switch (reason) {
    case FileNameChangeReason_New:
    case FileNameChangeReason_Load:
        // A damaged file throws here, before the document takes the name.
        BindHandle(reason == FileNameChangeReason_Load ? OpenPlotHandle(name)
                                                       : Lumara_GetPlotHandle(name, 0));
        break;
    case FileNameChangeReason_Rename:
        // A rename keeps the handle and its plot, unsaved changes included, and only moves them to
        // the new name; nothing is read from disk.
        PlotHandle.BindDataToNewFileName(name);
        break;
    default:
        KV_AssertText(false, "false", SourceFile);
        return;
    }
    // The base class takes the name last, so an exception above or an unknown reason leaves the
    // document under its old name.
    KVF_PLUGIN_DocumentInstance::SetFileName(name, reason);
}

void LumaraPlotDocumentInstance::AcceptInitToken(KVF_PLUGIN_DocumentInstanceInitializationToken *token) {
    auto *plotToken = dynamic_cast<LumaraPlotDocumentInstanceInitializationToken *>(token);
    // Tokens of other types are turned away before the write access begins, so they do not mark
    // the document as changed.
    if (!plotToken)
        return;
    using Token = LumaraPlotDocumentInstanceInitializationToken;
    LumaraPlot &plot = AccessPlot_ReadWrite_Begin();
    LumaraPlotOptionsSet &options = plot.AccessPlotOptionsSet_ReadWrite();
    switch (plotToken->GetInitialPlotType()) {
    case Token::InitialPlotType_Grid:
        // Without a grid name in the token, the option keeps the value it already has.
        if (!plotToken->GetPrimaryGridFileName().IsNull())
            options.SetPrimaryGridFilename(plotToken->GetPrimaryGridFileName());
        break;
    case Token::InitialPlotType_BackgroundMapOnly:
        SetUpBackgroundMapOnlyPlot(options, plotToken->GetMapLayerList());
        break;
    default:
        KV_AssertText(false, "false", SourceFile);
        break;
    }
    AccessPlot_ReadWrite_End();
}

namespace {
// The scale at which an export of the plot draws it, as the export to GIS settles it: the stored
// scale, or the scale of the newest view on the screen; none when that is asked for but the plot is
// not shown.
std::optional<KVGIS_MapScale> ExportScaleOf(const LumaraPlotDocumentInstance &plot) {
    using ExportToGIS = KVGISxKVF_GISPictureGlyphUtils_ExportToGIS;
    const ExportToGIS::OptionsType &o = ExportToGIS::AccessCommonOptions();
    if (o.ExportScale_Method == ExportToGIS::ExportScale_UserSpecified)
        return o.ExportScale_UserSpecified;
    // Views of other kinds and plot views without a picture are passed over; the first one left
    // supplies its current scale.
    for (KVF_PLUGIN_DocumentViewGlyph *view : plot.GetViews())
        if (auto *plotView = dynamic_cast<LumaraStandardPlotDocumentViewGlyph *>(view))
            if (plotView->GetPictureGlyph())
                return plotView->GetPictureGlyph()->GetCurrentScale();
    return std::nullopt;
}
} // namespace

void LumaraPlotDocumentInstance::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    KVF_PLUGIN_DocumentInstance::HandleCommand(message, secondTry);
    // On the second try only the base class gets a chance to serve the message.
    if (message.IsHandled() || secondTry)
        return;
    if (As<Lumara_Plot_DisplayPlotsPrimaryGridCommandMessage>(message)) {
        DisplayPrimaryGrid();
        message.SetHandled();
    } else if (As<Lumara_Plot_DisplayContourAreasCommandMessage>(message)) {
        const std::optional<KVGIS_MapScale> scale = ExportScaleOf(*this);
        // The report receives a pointer into the local optional, valid only during this call, or
        // null when no scale could be settled.
        Lumara_DisplayContourAreas(AccessPlot_ReadOnly(), scale ? &*scale : nullptr);
        message.SetHandled();
    }
}

void LumaraPlotDocumentInstance::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    KVF_PLUGIN_DocumentInstance::HandleUpdate(message, secondTry);
    if (message.IsHandled() || secondTry)
        return;
    KVF_StandardCommandUpdateMessage *update = nullptr;
    // The first cast that succeeds ends the condition, so update is not overwritten by the second
    // cast and points to the message that matched.
    if ((update = As<Lumara_Plot_DisplayPlotsPrimaryGridCommandUpdateMessage>(message)) ||
        (update = As<Lumara_Plot_DisplayContourAreasCommandUpdateMessage>(message))) {
        update->Enabled = true;
        message.SetHandled();
    }
}

void LumaraPlotDocumentInstance::DisplayPrimaryGrid() {
    Lumara_DisplayPrimaryGridOfPlotInstance(this);
}

void LumaraPlotDocumentInstance::PrepareForDeletion() const {
    KVF_PLUGIN_DocumentInstance::PrepareForDeletion();
    if (PlotHandle.IsNull())
        return;
    SRBGF_SectionTreeHandle grid = AccessPlot_ReadOnly().GetSectionTreeHandle();
    if (grid.IsNull())
        return;
    // The views of the grid data are this plot's own handle and the copy held here: no other
    // document or plot shows the grid.
    constexpr int32_t ViewsOfThisPlotAlone = 2;
    // A second plot of the same grid raises the count to 3, and no question is asked because the
    // grid stays in use. The question comes last in the condition, so it appears only for a
    // changed grid. Its cancel exception passes through to the caller before anything is saved.
    if (grid.CountNumViews() == ViewsOfThisPlotAlone && grid.NeedsToBeSaved() &&
        QueryUserForPrimaryGridSave(grid.GetFileName()))
        grid.Save();
}

LumaraPlotHandle LumaraPlotDocumentInstance::OpenPlotHandle(const KV_FileName &name) {
    try {
        return Lumara_GetPlotHandle(name, 0);
    } catch (const KV_Exception &damaged) {
        // The normal load has failed; this finds out whether unreadable values are the cause. If
        // the search itself fails, the first error is reported rather than the second, and if it
        // finds no such values, the first error goes on unchanged.
        std::vector<KV_String> values;
        try {
            values = LumaraPlot::FindValuesUnreadableAsStored(name);
        } catch (const KV_Exception &) {
            throw damaged;
        }
        if (values.empty())
            throw;
        // Declining is treated as a cancel of the whole opening, not as a load error, since the
        // user has already been told of the damage.
        if (!QueryUserForOpeningAtDefaults(name, values))
            throw KV_CancelCurrentOperationException();
        LumaraPlotHandle handle =
            Lumara_GetPlotHandle(name, Lumara_PlotLoadOption_UnreadableValuesAtDefaults);
        // The plot differs from its file: the plot's data, and the document (which the document
        // manager takes as saved once it is open, so it is marked after that), are changed.
        handle.AccessData_ReadWrite_Begin();
        handle.Imp_AccessData_ReadWrite_End();
        KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback([this] { NoteStateChange(); }), this);
        return handle;
    }
}

bool LumaraPlotDocumentInstance::QueryUserForOpeningAtDefaults(const KV_FileName &plotFileName,
                                                               const std::vector<KV_String> &values) {
    KV_String list;
    // Two values named A and B are listed as "A; B".
    for (size_t i = 0; i < values.size(); ++i)
        list += (i == 0 ? "" : "; ") + values[i];
    KVF_YesOrNoDialogBox question(
        KV_Format("The plot file \"{$1}\" holds values that cannot be read as stored: {$2}.\n\nDo you want "
                  "to open it with these values at their defaults?  The plot is then changed, and the file "
                  "keeps what it holds until you save the plot.",
                  plotFileName.GetPathName(), list),
        "Damaged Plot", KVF_YesOrNoDialogBox::SelectedButton_No, false, "&Yes", "&No", "Cancel");
    question.SetBitmap(KVF_SimpleMessageDialogBox::PredefinedBitmap_Warning);
    question.Run();
    // No and Cancel both count as a refusal here, unlike in QueryUserForPrimaryGridSave, where
    // they differ.
    return question.AnswerWasYes();
}

bool LumaraPlotDocumentInstance::QueryUserForPrimaryGridSave(const KV_FileName &gridFileName) {
    KVF_YesOrNoDialogBox question(
        "The grid " + gridFileName.GetFileName() +
            " has been changed, but the changes have not been saved.  Do you want to "
            "save the changes before closing this grid?",
        "Save?", KVF_YesOrNoDialogBox::SelectedButton_Yes, true, "&Yes", "&No", "Cancel");
    question.SetBitmap(KVF_SimpleMessageDialogBox::PredefinedBitmap_Warning);
    question.Run();
    if (question.AnswerWasYes())
        return true;
    if (question.AnswerWasNo())
        return false;
    // Reached when the answer was neither Yes nor No. The exception keeps a cancel apart from No,
    // which lets the closing go on without saving.
    throw KV_CancelCurrentOperationException();
}
