/*
 * Builds the two-tab client of a grid view and keeps it in step with the grid's section tree. The
 * client's glyphs are made once; an update then writes the summary anew and refills the section
 * list, and ends the refill with a selection notification that puts the selected section's
 * contents into the details pane. List elements hold bare pointers into the document's tree, so
 * they are good only as long as those sections exist. Transformation messages go to the document's
 * tree handle, and other messages left unhandled may go on to the summary.
 */
#include "Lumara_StandardGridDocumentViewGlyph.h"

#include "Lumara_GridDocument.h"
#include "Lumara_GridSummary.h"

#include "KVFO_DocumentStream.h"
#include "KVFOxKVF_DocumentDisplayGlyph.h"
#include "KVF_AdjustablePaneGlyph.h"
#include "KVF_BorderGlyph.h"
#include "KVF_ChangeableClientNullContainerGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_DialogActionGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Message.h"
#include "KVF_ScrollingContainerGlyph.h"
#include "KVF_TabSelectableClientGlyph.h"
#include "KVF_WindowBorderGlyph.h"
#include "KVR_Color.h"
#include "KV_Assert.h"
#include "KV_ProgressReportService.h"
#include "KV_Registry.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGFxKVF_SectionTreeTransformation.h"
#include "SRBGFxKVF_SectionUtil.h"

namespace {
constexpr char SourceFile[] = "plotter/documents/Lumara_StandardGridDocumentViewGlyph";
// The grey of the view's button picture that shows through.
const KVR_Color TransparentColour(192, 192, 192);
const KVR_Color OpaqueColour(0, 0, 0);
constexpr int32_t PaneMargin = 4;

// Adds everything below the given section, depth first; a section without children ends the
// recursion. The parent must be in the list already, which is why an element is inserted before
// its own children are added. If the section has children B and C, and B has a child D, the order
// of insertion is B, D, C.
void AddChildElements(KVF_ListGlyph *list, KVF_ListGlyphElement *parent, const SRBGF_Section &section) {
    for (auto it = section.GetDirectChildIterator(); it.IsValid(); it.Increment()) {
        auto *element = new LumaraStandardGridDocument_SRBGFSection_ListElement(it.Value());
        list->InsertAsLastChild(parent, element);
        AddChildElements(list, element, *it.Value());
    }
}

// A pane column: a label above a separator line above the content, framed; the content stretches
// to fill the pane.
KVF_Glyph *FramedPane(KVF_StoredLabelGlyph *label, KVF_Glyph *content) {
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    column->AddToBottom(new KVF_MarginGlyph(label, PaneMargin, 0));
    column->AddToBottom(new KVF_HorizontalSeparatorLineGlyph(
        KVF_Canvas::Separator_Raised, 0, 0, KVF_GetColorMetric(KVF_ColorMetric_DialogBackground)));
    column->AddToBottom(content);
    return new KVF_BorderGlyph(column, KVF_Canvas::Border_Sunken, 0);
}
} // namespace

KVF_PLUGIN_DocumentViewGlyph *LumaraStandardGridDocumentViewType::CreateNew() {
    return new LumaraStandardGridDocumentViewGlyph(this);
}

// ---- list element ----

KV_UID LumaraStandardGridDocument_SRBGFSection_ListElement::GetId() const {
    // The id holds only while the section stays at its address: a section replaced by a new object
    // elsewhere counts as a new element and does not get the old one's state back.
    return KV_PointerToUID(Section);
}

KV_String LumaraStandardGridDocument_SRBGFSection_ListElement::GetText() const {
    return Lumara_GridSectionListText(Section->GetSectionName(), Section->GetInstanceDescription());
}

KVR_Bitmap
LumaraStandardGridDocument_SRBGFSection_ListElement::GetBitmap(const KVF_ListGlyphElementDrawState *) const {
    return Section->GetSectionBitmap();
}

// ---- view ----

LumaraStandardGridDocumentViewGlyph::LumaraStandardGridDocumentViewGlyph(
    KVF_PLUGIN_DocumentViewType *viewType)
    : KVF_PLUGIN_DocumentViewGlyph(viewType) {
    AddHelpTopic("SRGF_IntroductionToGrids_id", -1);
    AddHelpTopic("Lumara_GridDocument_id", -1);
    AddHelpTopic("Lumara_ViewingGrids_id", 0);
}

KVF_ButtonImage LumaraStandardGridDocumentViewGlyph::GetBitmap() const {
    return KVF_ButtonImage("Lumara_StandardGridDocumentViewBitmap", TransparentColour, OpaqueColour);
}

// The cast gives null both for no document and for a document of another class. The assertion
// reports that, and the callers here still test the result before using it.
LumaraGridDocumentInstance *LumaraStandardGridDocumentViewGlyph::GetGridDocumentInstance() const {
    auto *grid = dynamic_cast<LumaraGridDocumentInstance *>(GetDocumentInstance());
    KV_AssertText(grid, "GDI", SourceFile);
    return grid;
}

KVF_Glyph *LumaraStandardGridDocumentViewGlyph::Init_CreateClient() {
    Tabs = new KVF_TabSelectableClientGlyph(KVF_TabSelectableClientGlyph::TabsLocation_Top);
    // Stays empty until an update writes the summary into it. Later updates swap the client while
    // the container itself stays in the tab, so the pointer remains good.
    SummaryContainer = new KVF_ChangeableClientNullContainerGlyph;
    SummaryContainer->AddHelpTopic("Lumara_GridDocumentWindowSummaryPane_id", 0);
    Tabs->AddTab("&Summary", SummaryContainer, KVF_ColorMetric_ControlBackground);

    LeftPaneLabel = new KVF_StoredLabelGlyph("");
    SectionList = new KVF_ListGlyph(KVF_ListGlyph::ListMode_Hierarchical);
    SectionList->SetNodeBitmapSet(KVF_ListGlyph::ListNodeBitmapSet_Plain);
    SectionList->SetShowHierarchicalLines(false);
    SectionList->ActivateChangeNotificationDelay();
    KVF_Glyph *left = FramedPane(LeftPaneLabel, SectionList);

    DetailsLabel = new KVF_StoredLabelGlyph("Contents of SRGF section TITL");
    DetailsContainer = new KVF_ChangeableClientNullContainerGlyph;
    // The scrolling area fills the pane, its contents at the top left: a new section's contents are
    // laid out within the area's own size, so an area only as large as the first contents would
    // show every later one through that size.
    auto *stretched = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    stretched->AddToBottom(DetailsContainer);
    stretched->AddToBottom(new KVF_VerticalGlueGlyph);
    stretched->AddToBottom(new KVF_HorizontalGlueGlyph);
    auto *scrolling = new KVF_ScrollingContainerGlyph(
        new KVF_MarginGlyph(stretched, PaneMargin, 0), KVF_Point(0, 0), ScrollBarVisibility_AsNeeded,
        ScrollBarVisibility_AsNeeded, KVF_Canvas::Border_None, KVF_Point(0, 0));
    KVF_Glyph *right = FramedPane(DetailsLabel, scrolling);
    // Gives the details pane its contents before any section has been selected, from a temporary
    // section that lasts until the end of this statement. The call needs the details label and
    // container, so it must stay below the lines that make them.
    RespondToSectionSelection(SRBGF_Section_TITL());

    DetailsPane = new KVF_HorizontalAdjustablePaneGlyph(left, right, 0.5);
    DetailsPane->AddHelpTopic("Lumara_GridDocumentWindowSummaryPane_id", 0);
    Tabs->AddTab("&Details", DetailsPane, KVF_ColorMetric_ControlBackground);
    // The container is also the key by which its tab is found, here and in
    // SummaryShouldSeeMessages.
    Tabs->SetSelectedTabByClient(SummaryContainer, false);
    // The label was made empty; it gets its text here if the view already has a document,
    // otherwise at a later update.
    UpdateLeftPaneLabel();
    return new KVF_DialogActionGlyph(Tabs);
}

// Each of the three parts tests for its own glyph, so an update that comes before the client is
// made leaves them alone. The base class's update runs last, when the client already shows the new
// state of the grid.
void LumaraStandardGridDocumentViewGlyph::Update() {
    UpdateSummaryView();
    UpdateLeftPaneLabel();
    RebuildSectionList();
    KVF_PLUGIN_DocumentViewGlyph::Update();
}

void LumaraStandardGridDocumentViewGlyph::WriteSummaryView(KVFO_DocumentStream &stream) const {
    LumaraGridDocumentInstance *grid = GetGridDocumentInstance();
    if (grid)
        Lumara_WriteGridSummary(stream, grid->AccessSectionTree_ReadOnly(), grid->GetDisplayName());
}

void LumaraStandardGridDocumentViewGlyph::UpdateSummaryView() {
    // The container is tested first, so that without a client the assertion in
    // GetGridDocumentInstance is not reached.
    if (!SummaryContainer || !GetGridDocumentInstance())
        return;
    // Lives to the end of the function, so the task spans both the writing of the summary and the
    // making of its display.
    KV_ProgressReportService_Task task("Formatting Grid Summary View");
    KVFO_DocumentStream stream;
    stream.SetName("Summary of Grid " + GetGridDocumentInstance()->GetDisplayName());
    WriteSummaryView(stream);
    // The previous display is deleted as the new one takes its place, so no pointer to a summary
    // display may be kept across an update.
    SummaryContainer->SetClient(new KVFOxKVF_DocumentDisplayGlyph(stream.GetDocument()),
                                KVF_ChangeableClientNullContainerGlyph::ExistingClient_Delete);
}

void LumaraStandardGridDocumentViewGlyph::UpdateLeftPaneLabel() {
    if (LeftPaneLabel && GetDocumentInstance())
        LeftPaneLabel->SetLabelText("SRBGF Sections in " + GetDocumentInstance()->GetDisplayName());
}

void LumaraStandardGridDocumentViewGlyph::RebuildSectionList() {
    LumaraGridDocumentInstance *grid = GetGridDocumentInstance();
    if (!SectionList || !grid)
        return;
    KV_RegistryFolder saved;
    // The list's state must be saved before Clear, while the elements it describes are still
    // there. It is loaded again once the new elements are in, and is matched to them by their ids.
    SectionList->SaveUserConfiguration(&saved);
    SectionList->Clear();
    {
        // The inner block ends the lock before the saved state is loaded, so that loading meets a
        // list whose mass change is over.
        KVF_ListGlyphExtensiveElementModificationLock lock(SectionList);
        const SRBGF_SectionTree &tree = grid->AccessSectionTree_ReadOnly();
        // Primary sections become the roots of the list, and the recursion adds the rest below
        // them.
        for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment()) {
            auto *element = new LumaraStandardGridDocument_SRBGFSection_ListElement(it.Value());
            SectionList->InsertAsLastRoot(element);
            AddChildElements(SectionList, element, *it.Value());
        }
    }
    SectionList->LoadUserConfiguration(&saved, KVF_ListGlyph::DefaultElementOpenState_Unchanged);
    // Sent whether or not another section is now selected: a section at the same address may have
    // new contents, and the details pane still shows the old ones. HandleNotification receives
    // this message and fills the pane from the list's focus element.
    KVF_ListSelectionChangeNotificationMessage changed(SectionList,
                                                       KVF_ListGlyph::NotificationStimulus_Program);
    SectionList->Dispatch(changed);
}

// Changes label and contents together, so that both speak of the same section; for one named TITL
// the label reads "Contents of SRGF section TITL". The previous contents are deleted. Neither
// glyph is tested, so this may be called only once both have been made.
void LumaraStandardGridDocumentViewGlyph::RespondToSectionSelection(const SRBGF_Section &section) {
    DetailsLabel->SetLabelText("Contents of SRGF section " + section.GetSectionName());
    DetailsContainer->SetClient(SRBGFxKVF_SectionUtil_CreatePaneDisplayGlyph(&section),
                                KVF_ChangeableClientNullContainerGlyph::ExistingClient_Delete);
}

KVF_Glyph *LumaraStandardGridDocumentViewGlyph::GetDetailsContents() const {
    return DetailsContainer;
}

// The focus test keeps a summary that is on the focus path from getting the same message a second
// time. The pointer tests make the answer false before the client exists.
bool LumaraStandardGridDocumentViewGlyph::SummaryShouldSeeMessages() const {
    return Tabs && SummaryContainer && Tabs->GetSelectedTabByClient() == SummaryContainer &&
           !SummaryContainer->IsOnFocusPath();
}

KV_String LumaraStandardGridDocumentViewGlyph::GetLabel() const {
    const KVF_PLUGIN_DocumentInstance *instance = GetDocumentInstance();
    const KV_String name = KVF_PLUGIN_DocumentViewGlyph::GetLabel();
    // A grid labelled "Depth" shows as "Depth (changed, not saved)" while it needs saving. Without
    // a document the base class's label is returned as it is.
    return instance && instance->GetNeedsToBeSaved() ? name + " (changed, not saved)" : name;
}

void LumaraStandardGridDocumentViewGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    KVF_PLUGIN_DocumentViewGlyph::HandleCommand(message, secondTry);
    // What the base class has handled goes no further. The second try ends here as well, so that a
    // command left unhandled in the first pass is not passed on again.
    if (message.IsHandled() || secondTry)
        return;
    if (auto *apply = dynamic_cast<SRBGFxKVF_SectionTreeTransformation_Apply_CommandMessage *>(&message)) {
        LumaraGridDocumentInstance *grid = GetGridDocumentInstance();
        if (!grid)
            return;
        // The transformation's own handler marks the message handled, as it does its update: one
        // owner of the mark. The document hears of the change through its handle's data-changed
        // callback.
        SRBGFxKVF_SectionTreeTransformation_HandleCommand(*apply, grid->AccessSectionTreeHandle());
        // Returns even if the handler left the message unmarked, so a transformation does not go
        // on to the summary.
        return;
    }
    if (SummaryShouldSeeMessages())
        SummaryContainer->Forward(message);
}

void LumaraStandardGridDocumentViewGlyph::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    KVF_PLUGIN_DocumentViewGlyph::HandleUpdate(message, secondTry);
    if (message.IsHandled() || secondTry)
        return;
    if (auto *update =
            dynamic_cast<SRBGFxKVF_SectionTreeTransformation_Apply_CommandUpdateMessage *>(&message)) {
        // Uses the same tree handle as HandleCommand, so that the state shown for a transformation
        // and its effect concern the same tree.
        if (LumaraGridDocumentInstance *grid = GetGridDocumentInstance())
            SRBGFxKVF_SectionTreeTransformation_HandleUpdate(*update, grid->AccessSectionTreeHandle());
        return;
    }
    if (SummaryShouldSeeMessages())
        SummaryContainer->Forward(message);
}

void LumaraStandardGridDocumentViewGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    KVF_PLUGIN_DocumentViewGlyph::HandleKey(message, secondTry);
    // The test is the reverse of the one for commands and updates: a key goes on to the summary
    // only in the second try, so other receivers have had their chance at it in the first.
    if (message.IsHandled() || !secondTry)
        return;
    if (SummaryShouldSeeMessages())
        SummaryContainer->Forward(message);
}

void LumaraStandardGridDocumentViewGlyph::HandleNotification(KVF_NotificationMessage &message,
                                                             bool secondTry) {
    KVF_PLUGIN_DocumentViewGlyph::HandleNotification(message, secondTry);
    if (message.IsHandled() || secondTry)
        return;
    auto *change = dynamic_cast<KVF_ListSelectionChangeNotificationMessage *>(&message);
    // Other notifications, and those of other lists, stay unhandled so that they can travel on.
    if (!change || change->GetList() != SectionList)
        return;
    message.SetHandled();
    // A list without a focus element gives null here too, and the details pane then keeps what it
    // showed.
    auto *element =
        dynamic_cast<LumaraStandardGridDocument_SRBGFSection_ListElement *>(SectionList->GetFocusElement());
    KV_AssertText(element, "Element", SourceFile);
    if (element)
        RespondToSectionSelection(*element->GetSection());
}
