/*
 * Shows a plot as a picture and carries out the commands that edit its options, export it or make
 * a movie of it. Making the client builds a picture from the document's plot and a glyph that
 * draws this picture; the command handlers then work through the document and that glyph. Options
 * applied in the dialog come back through a callback, which writes them to the document and moves
 * the view where the change calls for it. A command carried out here must also be enabled in the
 * update handler, so the two lists of message types have to be kept alike.
 */
#include "Lumara_StandardPlotDocumentViewGlyph.h"

#include "KVF_ButtonImage.h"
#include "KVF_StandardCommands.h"
#include "KVGISxKVF_GISPictureGlyphUtils_ExportToGIS.h"
#include "KVR_Color.h"
#include "KV_Assert.h"
#include "KV_ErrorReport.h"
#include "KV_ResourceStreamSource.h"
#include "Lumara_CreateMovie.h"
#include "Lumara_DocumentContent.h"
#include "Lumara_EditPlotOptions.h"
#include "Lumara_OutputFiles.h"
#include "Lumara_Picture.h"
#include "Lumara_Plot.h"
#include "Lumara_PlotCommands.h"
#include "Lumara_PlotDocumentInstance.h"

#include <cmath>

namespace {
constexpr const char *SourceFile = "Lumara_StandardPlotDocumentViewGlyph";

// Null means that the message is of another type, so one call serves as both the test and the cast
// in the chains below.
template <class M> M *As(KVF_Message &message) {
    return dynamic_cast<M *>(&message);
}

// Equal numbers; a NaN on either side counts as a change.
bool SameNumber(double a, double b) {
    // 0.0 and -0.0 count as equal, but a NaN does not equal even itself; a plot with a NaN in its
    // manual area therefore goes to its home view at every applied change.
    return a == b;
}
} // namespace

// ---- The view type ----

LumaraStandardPlotDocumentViewType *LumaraStandardPlotDocumentViewType::TheInstance = nullptr;

LumaraStandardPlotDocumentViewType::LumaraStandardPlotDocumentViewType() {
    // At most one view type may exist at a time, since GetTheInstance can give out only one.
    KV_AssertText(TheInstance == nullptr, "TheInstance == nullptr", SourceFile);
    TheInstance = this;
}

LumaraStandardPlotDocumentViewType::~LumaraStandardPlotDocumentViewType() {
    // Only the registered instance clears the pointer; the end of any other leaves it in place.
    if (TheInstance == this)
        TheInstance = nullptr;
}

// The reference is good only between the construction and the destruction of the view type; the
// pointer is null outside that time.
LumaraStandardPlotDocumentViewType &LumaraStandardPlotDocumentViewType::GetTheInstance() {
    KV_AssertText(TheInstance, "TheInstance", SourceFile);
    return *TheInstance;
}

KVF_PLUGIN_DocumentViewGlyph *LumaraStandardPlotDocumentViewType::CreateNew() {
    return new LumaraStandardPlotDocumentViewGlyph(this);
}

// ---- The view ----

LumaraStandardPlotDocumentViewGlyph::LumaraStandardPlotDocumentViewGlyph(
    KVF_PLUGIN_DocumentViewType *viewType)
    : KVF_PLUGIN_DocumentViewGlyph(viewType) {
    AddHelpTopic("Lumara_PlotDocument_id", 0);
    AddHelpTopic("Lumara_IntroductionToPlots_id", 0);
    AddHelpTopic("Lumara_WorkingWithPlots_id", 1);
}

// Defined here, where LumaraPicture is a complete type, as the unique_ptr that holds the picture
// needs in order to delete it.
LumaraStandardPlotDocumentViewGlyph::~LumaraStandardPlotDocumentViewGlyph() = default;

// The callers use the result without testing it, so a plot document must be attached before the
// client is made or a command arrives.
LumaraPlotDocumentInstance *LumaraStandardPlotDocumentViewGlyph::GetPlotDocumentInstance() const {
    auto *instance = dynamic_cast<LumaraPlotDocumentInstance *>(GetDocumentInstance());
    KV_AssertText(instance, "PDI", SourceFile);
    return instance;
}

KVF_Glyph *LumaraStandardPlotDocumentViewGlyph::Init_CreateClient() {
    // The view owns the picture and the glyph gets a bare pointer to it, so the picture must last
    // as long as the glyph draws from it.
    Picture = std::make_unique<LumaraPicture>(GetPlotDocumentInstance()->AccessPlot_ReadOnly());
    PictureGlyph = new LumaraGISPictureGlyph(Picture.get());
    // The plot's image export proposes the plot's name in the plot's folder.
    PictureGlyph->SetExportDocumentFileNameSource([this] { return GetDocumentInstance()->GetFileName(); });
    // Nor does it write over a file the plot is drawn from.
    PictureGlyph->SetExportFileCheck([this](const KV_FileName &image) {
        // The list of input files is made anew at each check, so it follows options changed after
        // the client was made.
        Lumara_RefuseOutputThatIsAnInput(
            image, Lumara_PlotInputFiles(GetPlotDocumentInstance()->AccessPlot_ReadOnly(),
                                         GetDocumentInstance()->GetFileName()));
    });
    return PictureGlyph;
}

KVF_ButtonImage LumaraStandardPlotDocumentViewGlyph::GetBitmap() const {
    // A program built without the plotter's bitmaps (a test host) shows the workspace's own.
    static const char *const Bitmap = "Lumara_PlotDocumentBitmap";
    if (!KV_ResourceExists(Bitmap))
        return KVF_PLUGIN_DocumentViewGlyph::GetBitmap();
    return KVF_ButtonImage(Bitmap, KVR_Transparent, KVR_Opaque);
}

void LumaraStandardPlotDocumentViewGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    KVF_PLUGIN_DocumentViewGlyph::HandleCommand(message, secondTry);
    if (message.IsHandled() || secondTry)
        return;
    if (auto *edit = As<Lumara_Plot_EditOptionsCommandMessage>(message)) {
        // Here and in the branches below the mark is set before the work starts, so the command
        // counts as handled even if the user cancels or the work is refused.
        message.SetHandled();
        EditPlotOptions(edit->GetMode());
    } else if (As<KVF_PropertiesCommandMessage>(message)) {
        message.SetHandled();
        // Opens the same dialog as the edit command, with 0 where that command passes its own
        // mode.
        EditPlotOptions(0);
    } else if (auto *exportRequest = As<KVGISxKVF_ExportToGISCommandMessage>(message)) {
        message.SetHandled();
        HandleExportToGISRequest(exportRequest->GetDisplayOptionsDialogBox());
    } else if (As<Lumara_Plot_CreateMovieCommandMessage>(message)) {
        message.SetHandled();
        HandleCreateMovieRequest();
    }
}

void LumaraStandardPlotDocumentViewGlyph::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    KVF_PLUGIN_DocumentViewGlyph::HandleUpdate(message, secondTry);
    if (message.IsHandled() || secondTry)
        return;
    KVF_StandardCommandUpdateMessage *update = nullptr;
    // The chain stops at the first cast that succeeds and leaves the message in update. All four
    // commands are enabled whatever the state of the plot; a grid that cannot be contoured is
    // turned down only when the export runs.
    if ((update = As<Lumara_Plot_EditOptionsCommandUpdateMessage>(message)) ||
        (update = As<KVF_PropertiesCommandUpdateMessage>(message)) ||
        (update = As<Lumara_Plot_CreateMovieCommandUpdateMessage>(message)) ||
        (update = As<KVGISxKVF_ExportToGISCommandUpdateMessage>(message))) {
        update->Enabled = true;
        message.SetHandled();
    } else if (auto *find = As<Lumara_FindStandardPlotDocumentViewMessage>(message)) {
        // This message asks for a view rather than for a command's state: the answer travels back
        // in the message, and the mark shows the sender that one was found.
        find->View = this;
        message.SetHandled();
    }
}

void LumaraStandardPlotDocumentViewGlyph::EditPlotOptions(uint32_t flags) {
    // A copy, so nothing done to these options reaches the plot until the callback applies them.
    LumaraPlotOptionsSet options =
        GetPlotDocumentInstance()->AccessPlot_ReadOnly().AccessPlotOptionsSet_ReadOnly();
    const KV_String title = "Options for plot " + GetPlotDocumentInstance()->GetDisplayName();
    // The legend page previews this plot as it prints: its file's name and the print's scale.
    Lumara_ShowPlotInSample(options, GetDocumentInstance()->GetFileName(), Lumara_GetPrintMapOptions(),
                            PictureGlyph);
    // The callback holds this view's address, so the view must outlive any use of it by the
    // dialog.
    Lumara_EditPlotOptions::DisplayPlotOptionsDialogBox(
        options, title, flags,
        Lumara_EditPlotOptions_ApplyCallback(this,
                                             &LumaraStandardPlotDocumentViewGlyph::ApplyNewPlotOptions));
}

// True if any setting that decides the home view differs. The manual area and the custom angle
// count even when the kind of home view or rotation chosen does not use them: a custom angle going
// from 0 to 30 gives true although scalingChanged is false.
bool Lumara_PlotOptionsChangeHomeView(const LumaraPlotOptionsSet &o, const LumaraPlotOptionsSet &n) {
    const KV_Rectangle<double> &a = o.GetHomeViewManuallySpecifiedArea();
    const KV_Rectangle<double> &b = n.GetHomeViewManuallySpecifiedArea();
    const bool scalingChanged =
        !(o.GetPrimaryGridFilename() == n.GetPrimaryGridFilename()) || o.GetHomeView() != n.GetHomeView() ||
        o.GetHomeViewAutomaticElements() != n.GetHomeViewAutomaticElements() || !SameNumber(a.x, b.x) ||
        !SameNumber(a.y, b.y) || !SameNumber(a.width, b.width) || !SameNumber(a.height, b.height) ||
        o.GetHomeViewManuallySpecifiedAreaCoordinateSystem() !=
            n.GetHomeViewManuallySpecifiedAreaCoordinateSystem() ||
        o.GetRotationCategory() != n.GetRotationCategory();
    return scalingChanged || !SameNumber(o.GetRotationCustomAngle(), n.GetRotationCustomAngle());
}

void LumaraStandardPlotDocumentViewGlyph::ApplyNewPlotOptions(const LumaraPlotOptionsSet &options) {
    // Errors of re-reading and recomputing the plot are shown together once it is done.
    KV_InhibitErrorReporting inhibitor;
    LumaraPlotDocumentInstance *instance = GetPlotDocumentInstance();
    // Projection and options are copied before the write; afterwards the plot has only the new
    // ones, and the comparisons below would find no difference.
    const KVGIS_CoordinateSystem oldProjection =
        instance->AccessPlot_ReadOnly().GetProjectionCoordinateSystem();
    const LumaraPlotOptionsSet oldOptions = instance->AccessPlot_ReadOnly().AccessPlotOptionsSet_ReadOnly();
    // Applying the same options twice opens the plot for writing only the first time.
    if (!(options != oldOptions))
        return;
    // The options are replaced as a whole between Begin and End, and the new projection is read
    // only after End, when the write is complete.
    LumaraPlot &plot = instance->AccessPlot_ReadWrite_Begin();
    plot.AccessPlotOptionsSet_ReadWrite() = options;
    instance->AccessPlot_ReadWrite_End();
    const KVGIS_CoordinateSystem newProjection =
        instance->AccessPlot_ReadOnly().GetProjectionCoordinateSystem();
    // Without a picture the new options are still stored; only the moving of the view is left out.
    if (!PictureGlyph)
        return;
    // Tested before the projection: with another primary grid, for instance, the area now in view
    // may lie far from the new plot, so keeping it would be of no use. If neither test holds, the
    // view stays where it is.
    if (Lumara_PlotOptionsChangeHomeView(oldOptions, options)) {
        PictureGlyph->GotoHomeView();
    } else if (!oldProjection.TransformationallyEqual(newProjection)) {
        // The same ground stays in view.
        const KVPIC_BBox box = PictureGlyph->GetCurrentViewBoundingBoxInUserCoords(
            KVPICxKVF_PictureGlyph::HomeViewMargin_InsideMargin);
        // The box is in coordinates of the old projection, and its bare numbers would mean another
        // place in the new one: a box from 10 to 12 degrees of longitude would become one from 10
        // to 12 metres.
        PictureGlyph->GotoView(KVGIS_TransformBoundingBox(box, oldProjection, newProjection));
    }
}

void LumaraStandardPlotDocumentViewGlyph::HandleExportToGISRequest(bool displayOptionsDialogBox) {
    using ExportToGIS = KVGISxKVF_GISPictureGlyphUtils_ExportToGIS;
    // A grid that cannot be contoured is refused as the batch export refuses it, before any file
    // is chosen or written.
    try {
        GetPlotDocumentInstance()->AccessPlot_ReadOnly().CheckGridCanBeContoured();
    } catch (const KV_Exception &e) {
        // The exception ends here as a report to the user and does not leave the command handler.
        KV_ReportError(e);
        return;
    }
    // File name, coordinate system and scale are fixed when the command runs, while the check in
    // the last member is called later with the type and base name of the export.
    ExportToGIS::ContextType context{
        GetDocumentInstance()->GetFileName(),
        GetPlotDocumentInstance()->AccessPlot_ReadOnly().GetSectionTreeCoordinateSystem(),
        PictureGlyph->GetCurrentScale(),
        // Nor does it write over a file the plot is drawn from.
        [this](const KVGIS_ExportFilterType &type, const KV_FileName &base) {
            Lumara_RefuseVectorExportOverInputs(
                type, base,
                Lumara_PlotInputFiles(GetPlotDocumentInstance()->AccessPlot_ReadOnly(),
                                      GetDocumentInstance()->GetFileName()));
        }};
    ExportToGIS::ExportToGIS(PictureGlyph,
                             displayOptionsDialogBox ? ExportToGIS::OptionsInitialization_ShowDialogBox
                                                     : ExportToGIS::OptionsInitialization_UseStoredOptions,
                             context);
}

// Without a picture nothing happens, though the command has already been marked as handled.
void LumaraStandardPlotDocumentViewGlyph::HandleCreateMovieRequest() {
    if (PictureGlyph)
        Lumara_CreateMovie(PictureGlyph);
}

void LumaraStandardPlotDocumentViewGlyph::WriteDocument(KVFO_DocumentStream &stream) const {
    Lumara_WritePlotLegendDocument(stream, *GetPlotDocumentInstance(), PictureGlyph);
}
