/*
 * Builds the browser's toolbar, contents list and display, then turns clicks, keys, links and
 * history steps into calls of ShowSection. ParseTOCSections walks the document tree once and
 * records a list entry for the root and for each contents node in NodeToTOCElement. ShowSection
 * saves the old view if asked, cuts the document down to one section, hands it to the display and
 * selects the matching entry. List entries, history tokens and the map share raw node pointers
 * into WholeDocument's tree, so that tree has to stay in place while the browser lives. Messages
 * go to the base class first, then to this class, and last to the display.
 */
#include "KVFOxKVF_DocumentBrowserGlyph.h"

#include "KVFO_Utils_TOC.h"
#include "KVF_AdjustablePaneGlyph.h"
#include "KVF_ButtonCommandAdaptorGlyph.h"
#include "KVF_Canvas.h"
#include "KVF_DialogActionGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StandardCommands.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TabSelectableClientGlyph.h"
#include "KVR_Clipboard.h"
#include "KVR_DeviceContext.h"
#include "KVXML_Reader.h"
#include "KVXML_Tree.h"
#include "KV_Assert.h"
#include "KV_Registry.h"
#include "KV_Sound.h"
#include "KV_UID.h"

#include <algorithm>
#include <vector>

namespace {

const char *const SourceFile = "lib/KVFOxKVF/KVFOxKVF_DocumentBrowserGlyph";
// LoadPersistentOptions and SavePersistentOptions share these two names. Renaming one makes values
// stored under the old name unreadable, and the defaults apply again.
const KV_String SplitterPositionKey = "DocPaneSplitterPosition";
const KV_String PaneVisibilityKey = "PaneVisibility";
constexpr double DefaultSplitterPosition = 0.3;
// Limits for a stored splitter position, so that neither pane is restored with almost no width.
constexpr double MinSplitterPosition = 0.05, MaxSplitterPosition = 0.95;
// Framework key code of Backspace.
constexpr char Key_Backspace = 8;

// These messages carry no data of their own. HandleCommand and HandleUpdate recognise them by type
// with dynamic_cast, so each command and each update needs its own class.
class KVFOxKVF_DocumentBrowserGlyph_BrowseBackCommandMessage : public KVF_StandardCommandMessage {};
class KVFOxKVF_DocumentBrowserGlyph_BrowseForwardCommandMessage : public KVF_StandardCommandMessage {};
class KVFOxKVF_DocumentBrowserGlyph_BrowseBackCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {
};
class KVFOxKVF_DocumentBrowserGlyph_BrowseForwardCommandUpdateMessage
    : public KVF_StandardCommandUpdateMessage {};

// A tool button that sends a command and shows its update message's answer.
KVF_Glyph *CommandButton(const char *bitmap, const KV_String &tooltip, KVF_StandardCommandMessage *command,
                         KVF_StandardCommandUpdateMessage *update, bool toggle) {
    // A two-state button can stay down to show a setting that is on, as the two pane buttons need.
    // The other buttons perform an action and have one state.
    auto *button = new KVF_StandardBitmapButtonGlyph(KV_String(bitmap),
                                                     toggle ? KVF_ButtonGlyph::ToggleMode_TwoState
                                                            : KVF_ButtonGlyph::ToggleMode_OneState,
                                                     KVF_ButtonGlyph::State_Up);
    button->SetTooltipMessageText(tooltip);
    return new KVF_ButtonCommandAdaptorGlyph(button, command, update,
                                             KVF_ButtonCommandAdaptorGlyph::MessageDispatch_FromRoot);
}

KVF_Glyph *Spacer() {
    return new KVF_HorizontalGlueGlyph(KVF_GetSizeMetric(KVF_SizeMetric_Space8).x);
}

} // namespace

// A contents entry: one line of text, identified by its section node.
class KVFOxKVF_DocumentBrowserGlyph_ListElement_TOC : public KVF_ListGlyphElement {
public:
    // The node is borrowed from the document's tree and is not freed here. The text is the entry's
    // own member, so drawing doesn't go back to the tree.
    KVFOxKVF_DocumentBrowserGlyph_ListElement_TOC(const KVXML_Node *node, const KV_String &text)
        : Node(node), Text(text) {}
    // The id comes from the node's address, so entries for the same node in the contents and in
    // the topics list have equal ids.
    KV_UID GetId() const override { return KV_PointerToUID(Node); }
    const KV_String &GetText() const { return Text; }
    const KVXML_Node *GetNode() const { return Node; }

    void DrawSelf(KVF_Canvas &canvas, const KV_Rectangle<long> &r,
                  const KVF_ListGlyphElementDrawState &state) const override {
        const KVF_Rectangle row(static_cast<int32_t>(r.x), static_cast<int32_t>(r.y),
                                static_cast<int32_t>(r.width), static_cast<int32_t>(r.height));
        // The standard colours are set first because the fill below takes the canvas's current
        // background colour.
        SetStandardColors(canvas, state);
        if (state.Selected && state.Enabled)
            canvas.Fill(row, canvas.GetBackgroundColor());
        canvas.SetFont(KVF_GetFontMetric(KVF_FontMetric_Label));
        // The text starts 2 pixels in, and GetWidth adds 4 to leave the same gap on the right.
        // Text 100 wide asks for 104 and is drawn in the 102 that remain after the left gap.
        canvas.Draw(Text, KVF_Rectangle(row.x + 2, row.y, row.width - 2, row.height),
                    KVF_Canvas::HJustify_Left, KVF_Canvas::VJustify_Center);
    }
    KVF_Coordinate GetWidth() const override { return TextSize().x + 4; }
    KVF_Coordinate GetHeight() const override { return TextSize().y + 2; }

private:
    // An entry with empty text is measured as one space, so that its row keeps the height of a
    // text line.
    KV_Point<int32_t> TextSize() const {
        KVR_DeviceContext dc = KVF_GetMetricDC();
        return KVF_GetFontMetric(KVF_FontMetric_Label)
            .GetSize(Text.IsEmpty() ? KV_String(" ") : Text, dc.GetDC());
    }

    const KVXML_Node *Node;
    KV_String Text;
};

// The order of the steps matters: the list and the display must exist before the contents are
// parsed, and the contents must be parsed before a section is shown, because ShowSection looks its
// node up in NodeToTOCElement.
KVFOxKVF_DocumentBrowserGlyph::KVFOxKVF_DocumentBrowserGlyph(const KVFO_Document &document,
                                                             const KV_String &initialId)
    : KVF_ColumnGlyph(ColumnJustify_Left), WholeDocument(document) {
    // The table is set up before ParseTOCSections puts its first entry in.
    NodeToTOCElement.InitTable(751);
    SetHorizontallyStretchable(true);

    Toolbar = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Top);
    // HandleCommand has no case for page setup, preview and print. It passes them to the display,
    // which carries them out, even when the focus is in the contents list.
    Toolbar->AddToRightEdge(CommandButton("KVF_PageSetupToolbarButtonBitmap", "Page Setup  (Ctrl-Shift-P)",
                                          new KVF_PageSetupCommandMessage,
                                          new KVF_PageSetupCommandUpdateMessage, false));
    Toolbar->AddToRightEdge(CommandButton("KVF_PrintPreviewToolbarButtonBitmap", "Print Preview  (Ctrl-W)",
                                          new KVF_PrintPreviewCommandMessage,
                                          new KVF_PrintPreviewCommandUpdateMessage, false));
    Toolbar->AddToRightEdge(CommandButton("KVF_PrintToolbarButtonBitmap", "Print  (Ctrl-P)",
                                          new KVF_PrintCommandMessage(true),
                                          new KVF_PrintCommandUpdateMessage, false));
    Toolbar->AddToRightEdge(Spacer());
    Toolbar->AddToRightEdge(
        CommandButton("KVF_BrowseBack_ToolbarButtonBitmap", "Browse Back  (Backspace or Ctrl-B)",
                      new KVFOxKVF_DocumentBrowserGlyph_BrowseBackCommandMessage,
                      new KVFOxKVF_DocumentBrowserGlyph_BrowseBackCommandUpdateMessage, false));
    Toolbar->AddToRightEdge(CommandButton(
        "KVF_BrowseForward_ToolbarButtonBitmap", "Browse Forward  (Shift-Backspace or Ctrl-Shift-B)",
        new KVFOxKVF_DocumentBrowserGlyph_BrowseForwardCommandMessage,
        new KVFOxKVF_DocumentBrowserGlyph_BrowseForwardCommandUpdateMessage, false));
    Toolbar->AddToRightEdge(Spacer());
    // The two pane buttons send the framework's own pane commands, for which HandleCommand has no
    // case. Ctrl-T takes another way, through PerformKey and ToggleTOCVisibility.
    Toolbar->AddToRightEdge(CommandButton(
        "KVF_BothLeftAndRightPanesToolbarButtonBitmap", "Show table of contents  (toggle with Ctrl-T)",
        new KVF_ShowBothPanesToggleCommandMessage, new KVF_ShowBothPanesToggleCommandUpdateMessage, true));
    Toolbar->AddToRightEdge(CommandButton(
        "KVF_RightPaneOnlyToolbarButtonBitmap", "Hide table of contents  (toggle with Ctrl-T)",
        new KVF_ShowSecondPaneToggleCommandMessage, new KVF_ShowSecondPaneToggleCommandUpdateMessage, true));
    Toolbar->AddToRightEdge(Spacer());
    Toolbar->AddToRightEdge(new KVF_HorizontalGlueGlyph());
    AddToBottom(Toolbar);

    Tabs = new KVF_TabSelectableClientGlyph(KVF_TabSelectableClientGlyph::TabsLocation_Top);
    ContentsList = MakeList(KVF_ListGlyph::ListMode_Hierarchical);
    Tabs->AddTab("&Contents", ContentsList, KVF_Color(KVF_ColorMetric_DialogBackground));
    DisplayGlyph = new KVFOxKVF_DocumentDisplayGlyph(WholeDocument);
    Pane = new KVF_HorizontalAdjustablePaneGlyph(Tabs, DisplayGlyph, 0.5);
    // This replaces the 0.5 given to the constructor above. LoadPersistentOptions, if called
    // later, replaces it again with the stored position or with 0.3.
    Pane->SetPaneSplitterPosition(0.33);
    AddToBottom(new KVF_DialogActionGlyph(Pane));
    Tabs->SetSelectedTabByClient(ContentsList, false);
    ContentsList->PutOnFocusPath();
    ParseTOCSections();
    // When the initial id is unknown, ShowId just beeps. The display then keeps the whole document
    // it was constructed with, and LastSectionNodeDisplayed stays null, a state that
    // PruneToSection and ShowSection allow for.
    if (initialId.IsEmpty())
        ShowEntireDocument(false);
    else
        ShowId(initialId, false);
}

KVFOxKVF_DocumentBrowserGlyph::~KVFOxKVF_DocumentBrowserGlyph() = default;

// The mode is passed as a plain integer because the header merely forward-declares KVF_ListGlyph
// and so can't name its nested enumeration. Callers pass a ListModeType value, which is cast back
// here.
KVF_ListGlyph *KVFOxKVF_DocumentBrowserGlyph::MakeList(int32_t mode) const {
    auto *list = new KVF_ListGlyph(static_cast<KVF_ListGlyph::ListModeType>(mode));
    list->SetNodeBitmapSet(KVF_ListGlyph::ListNodeBitmapSet_Plain);
    list->SetShowHierarchicalLines(false);
    list->ActivateChangeNotificationDelay();
    return list;
}

// A reserved id that ShowId compares before it searches the tree. A document element with this
// very id can't be reached through ShowId.
KV_String KVFOxKVF_DocumentBrowserGlyph::GetMockId_FirstChapter() {
    return "MockId_FirstChapter";
}

// ---- the contents ----

void KVFOxKVF_DocumentBrowserGlyph::ParseTOCSections() {
    const KVXML_Tree &tree = WholeDocument.GetFormattingObjectsTree();
    const KVXML_Node *root = tree.GetRootNode();
    const KV_String name = WholeDocument.GetName();
    auto *top = new KVFOxKVF_DocumentBrowserGlyph_ListElement_TOC(root, name.IsEmpty() ? KV_String("Document")
                                                                                       : name);
    ContentsList->InsertAsLastRoot(top);
    // The root needs an entry in the map as well, because ShowEntireDocument shows the root node
    // and SynchronizeTOC then looks it up.
    NodeToTOCElement[root] = top;
    ParseTOCSectionsImp(root, top);
    ContentsList->SetFocusToTopElement();
    ContentsList->SelectFocusElement(true);
    // Closing everything and then opening the focused top entry leaves the list with its first
    // level of sections in view.
    ContentsList->CloseAll();
    ContentsList->Open(ContentsList->GetFocusElement());
}

// Iterative, so that a document nested as deep as the reader allows needs no deep stack.
void KVFOxKVF_DocumentBrowserGlyph::ParseTOCSectionsImp(
    const KVXML_Node *node, KVFOxKVF_DocumentBrowserGlyph_ListElement_TOC *parent) {
    // Child is a node still to be visited, and Parent is the nearest contents entry above it,
    // which need not belong to the node's direct parent.
    struct Pending {
        const KVXML_Node *Child;
        KVFOxKVF_DocumentBrowserGlyph_ListElement_TOC *Parent;
    };
    std::vector<Pending> stack;
    auto pushChildren = [&stack](const KVXML_Node *n, KVFOxKVF_DocumentBrowserGlyph_ListElement_TOC *p) {
        std::vector<const KVXML_Node *> children;
        for (const KVXML_Node *c = n->GetFirstChildNode(); c; c = c->GetNextSiblingNode())
            children.push_back(c);
        // Children are pushed last to first, so that the first is popped first. Children A, B, C
        // are pushed as C, B, A; A is visited, then what lies under A, then B. This document order
        // gives the list its order and decides which node counts as the first chapter.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back({*it, p});
    };
    pushChildren(node, parent);
    while (!stack.empty()) {
        const Pending item = stack.back();
        stack.pop_back();
        KVFOxKVF_DocumentBrowserGlyph_ListElement_TOC *childParent = item.Parent;
        // A node that is no contents element gets no entry, yet its children are still searched. A
        // section inside a plain block of chapter 1 therefore appears directly under chapter 1.
        if (KVFO_IsTOCElement(item.Child)) {
            // Set once, by the first contents node in document order below the root. It stays null
            // when there is none, and ShowId tests for that.
            if (!FirstChapterNode)
                FirstChapterNode = item.Child;
            auto *entry = new KVFOxKVF_DocumentBrowserGlyph_ListElement_TOC(
                item.Child, KVFO_GetTOCNameInfo(item.Child).TOCName);
            NodeToTOCElement[item.Child] = entry;
            // The entry goes into the list before its children are taken from the stack, so a
            // parent is in place when InsertAsLastChild is called for them.
            ContentsList->InsertAsLastChild(item.Parent, entry);
            childParent = entry;
        }
        pushChildren(item.Child, childParent);
    }
}

// ---- showing sections ----

KVFO_Document KVFOxKVF_DocumentBrowserGlyph::PruneToSection(const KVXML_Node *node) const {
    if (!node)
        return WholeDocument;
    // The pruned tree goes into a copy that keeps the other properties of the document.
    // WholeDocument must keep its full tree, since the stored node pointers refer to it.
    KVFO_Document pruned = WholeDocument;
    pruned.SetFormattingObjectsTree(
        KVXML_XMLTreeUtil_PruneSiblingsConcreteNodesToRoot(WholeDocument.GetFormattingObjectsTree(), node));
    return pruned;
}

// The common path for showing a section. The node must be null, the root or a contents node, since
// other nodes have no entry in NodeToTOCElement. ShowId passes an id and no scroll amount, and
// SetViewState passes a scroll amount and no id.
void KVFOxKVF_DocumentBrowserGlyph::ShowSection(const KVXML_Node *node, const KV_String &id,
                                                KV_Point<double> scrollAmount, bool addToHistory) {
    // The old view has to be saved before LastSectionNodeDisplayed and the display change, because
    // GetCurrentViewState reads both. A new step also drops the forward views, which followed from
    // the view being left.
    if (addToHistory) {
        BackStack.Push(GetCurrentViewState());
        ForwardStack.Clear();
    }
    LastSectionNodeDisplayed = node;
    const KVFO_Document pruned = PruneToSection(node);
    // The display keeps the id and the scroll amount until it next draws, because positions can be
    // worked out only after the new document has been laid out.
    if (!id.IsEmpty())
        DisplayGlyph->SetInitialIdToDisplay(id, KVFOxKVF_DocumentDisplayGlyph::PlaceAtTop);
    // The y amount is measured upward from the bottom of the page, so a scrollable page seen from
    // its top has a large y. Here (0, 0) means no request, and handing it on would ask for the
    // bottom of the page.
    if (scrollAmount.x > 1e-6 || scrollAmount.y > 1e-6)
        DisplayGlyph->SetInitialScrollAmountInMillimeters(scrollAmount);
    // Once an id jump callback is set, the display hands it the id of a followed "#" link and does
    // no search itself. The jump comes back through ShowId, which can change to the section that
    // holds the target.
    const KVFOxKVF_DocumentDisplayGlyph::IdCallbackType failed(
        this, &KVFOxKVF_DocumentBrowserGlyph::FailedIdJumpCallback);
    DisplayGlyph->SetIdJumpCallback(failed);
    DisplayGlyph->SetFailedIdJumpCallback(failed);
    DisplayGlyph->SetInternalJumpPendingCallback(
        KV_Functor<void>(this, &KVFOxKVF_DocumentBrowserGlyph::InternalJumpPendingCallback));
    DisplayGlyph->SetInputDocument(pruned, KVFOxKVF_DocumentDisplayGlyph::UnrelatedDocument);
    // A view without a section shows the whole document and leaves the contents as they are.
    if (node)
        SynchronizeTOC();
}

void KVFOxKVF_DocumentBrowserGlyph::SynchronizeTOC() {
    KV_AssertText(LastSectionNodeDisplayed, "LastSectionNodeDisplayed", SourceFile);
    KVFOxKVF_DocumentBrowserGlyph_ListElement_TOC *entry = nullptr;
    // The root and the contents nodes are in the map, so a failed lookup means that ShowSection
    // was given some other node. The list then keeps its selection.
    if (!LastSectionNodeDisplayed || !NodeToTOCElement.GetValue(LastSectionNodeDisplayed, entry) || !entry) {
        KV_AssertFailed("false", SourceFile);
        return;
    }
    // HandleNotification answers a selection change in this list with ShowSection and a new
    // history step. Selecting an entry from here must therefore not be taken for a user's choice.
    ContentsList->SimulateUserChoosingElement(entry, false);
}

// Passes the root node instead of null, so that the contents list selects its top entry.
void KVFOxKVF_DocumentBrowserGlyph::ShowEntireDocument(bool addToHistory) {
    ShowSection(WholeDocument.GetFormattingObjectsTree().GetRootNode(), KV_String(), KV_Point<double>(0, 0),
                addToHistory);
}

void KVFOxKVF_DocumentBrowserGlyph::ShowId(KV_String id, bool addToHistory) {
    if (id == GetMockId_FirstChapter()) {
        if (!FirstChapterNode) {
            KVFOxKVF_DocumentDisplayGlyph::GenerateFailedJumpAlert();
            return;
        }
        ShowSection(FirstChapterNode, KV_String(), KV_Point<double>(0, 0), addToHistory);
        return;
    }
    const KVXML_Node *element = WholeDocument.GetFormattingObjectsTree().GetElementById(id);
    // An unknown id returns before ShowSection, so the shown section and the history stay as they
    // were.
    if (!element) {
        KVFOxKVF_DocumentDisplayGlyph::GenerateFailedJumpAlert();
        return;
    }
    const KVXML_Node *section = element;
    // Climbs from the element to the nearest contents node, or to the root when there is none. For
    // a paragraph in section 2.1 this finds 2.1, and the paragraph's own id is still passed on, so
    // that the display scrolls to it.
    while (!KVFO_IsTOCElement(section) && section->GetParentNode())
        section = section->GetParentNode();
    ShowSection(section, id, KV_Point<double>(0, 0), addToHistory);
}

void KVFOxKVF_DocumentBrowserGlyph::FailedIdJumpCallback(const KV_String &id) {
    ShowId(id, true);
}

void KVFOxKVF_DocumentBrowserGlyph::InternalJumpPendingCallback() {
    BackStack.Push(GetCurrentViewState());
    ForwardStack.Clear();
}

// ---- history ----

KVFOxKVF_DocumentBrowserGlyph::ViewStateTokenType KVFOxKVF_DocumentBrowserGlyph::GetCurrentViewState() const {
    ViewStateTokenType token;
    token.Node = LastSectionNodeDisplayed;
    token.ScrollAmount = DisplayGlyph->GetScrollAmountInMillimeters();
    // The size goes into the token because a scroll amount fits just the layout it was measured
    // in.
    token.DisplaySize =
        KV_Point<int32_t>(DisplayGlyph->GetBorderRect().width, DisplayGlyph->GetBorderRect().height);
    return token;
}

void KVFOxKVF_DocumentBrowserGlyph::SetViewState(const ViewStateTokenType &token) {
    const KV_Point<int32_t> size(DisplayGlyph->GetBorderRect().width, DisplayGlyph->GetBorderRect().height);
    // Another width lays the text out differently: the old position would mean nothing.
    const KV_Point<double> scroll = size == token.DisplaySize ? token.ScrollAmount : KV_Point<double>(0, 0);
    // No history is added, because BrowseBack and BrowseForward have already moved the views
    // between the stacks.
    ShowSection(token.Node, KV_String(), scroll, false);
}

// Saves the current view for BrowseForward before the older one replaces it. After A, B and C the
// back stack holds A and B; one step back pushes C on the forward stack and shows B. Callers check
// CanBrowseBack first.
void KVFOxKVF_DocumentBrowserGlyph::BrowseBack() {
    KV_AssertText(!BackStack.IsEmpty(), "not BackStack.IsEmpty()", SourceFile);
    if (BackStack.IsEmpty())
        return;
    ForwardStack.Push(GetCurrentViewState());
    SetViewState(BackStack.Pop());
}

void KVFOxKVF_DocumentBrowserGlyph::BrowseForward() {
    KV_AssertText(!ForwardStack.IsEmpty(), "not ForwardStack.IsEmpty()", SourceFile);
    if (ForwardStack.IsEmpty())
        return;
    // Unlike a new jump, a forward step keeps the rest of the forward stack, so several steps can
    // be repeated in turn.
    BackStack.Push(GetCurrentViewState());
    SetViewState(ForwardStack.Pop());
}

// ---- topics, panes, options ----

void KVFOxKVF_DocumentBrowserGlyph::AddTopicOfInterest(const KV_String &id) {
    // An id that is unknown or doesn't belong to a contents node is ignored without a beep.
    const KVXML_Node *element = WholeDocument.GetFormattingObjectsTree().GetElementById(id);
    if (!element || !KVFO_IsTOCElement(element))
        return;
    // The topics tab is created with the first accepted topic, so a browser without topics shows
    // the contents tab alone. That first topic is also shown at once, outside the history, while
    // later ones just join the list.
    const bool first = TopicsList == nullptr;
    if (first) {
        TopicsList = MakeList(KVF_ListGlyph::ListMode_Flat);
        Tabs->AddTab("&Relevant Topics", TopicsList, KVF_Color(KVF_ColorMetric_DialogBackground));
        Tabs->SetSelectedTabByClient(TopicsList, true);
        TopicsList->PutOnFocusPath();
        ShowId(id, false);
    }
    TopicsList->InsertAsLastRoot(
        new KVFOxKVF_DocumentBrowserGlyph_ListElement_TOC(element, KVFO_GetTOCNameInfo(element).TOCName));
    if (first) {
        TopicsList->SetFocusToTopElement();
        TopicsList->SelectFocusElement(true);
    }
}

void KVFOxKVF_DocumentBrowserGlyph::ToggleTOCVisibility() {
    // A state other than both panes, whichever it is, changes to both panes.
    Pane->SetPaneVisibility(Pane->GetPaneVisibility() == KVF_AdjustablePaneGlyph::PaneVisibility_Both
                                ? KVF_AdjustablePaneGlyph::PaneVisibility_SecondOnly
                                : KVF_AdjustablePaneGlyph::PaneVisibility_Both);
}

void KVFOxKVF_DocumentBrowserGlyph::CopyCurrentTopicId() {
    // Reads the contents list even while the topics tab is in front. ShowSection keeps the
    // contents selection in step with the section shown.
    const auto *entry =
        dynamic_cast<const KVFOxKVF_DocumentBrowserGlyph_ListElement_TOC *>(ContentsList->GetFocusElement());
    KV_String id;
    if (entry && entry->GetNode() && entry->GetNode()->GetNodeType() == KVXML_NodeType_Element)
        id = entry->GetNode()->GetAttributeValue("id", KV_String());
    // The root or a section may have no id. The clipboard is then left alone.
    if (id.IsEmpty()) {
        KV_Beep();
        return;
    }
    // The added 1 takes in the terminating zero, so "intro" is passed as 6 characters.
    KVR_Clipboard::SetContents(KVR_Clipboard::Format_Text, id.GetCharPtr(), id.GetLength() + 1);
}

void KVFOxKVF_DocumentBrowserGlyph::LoadPersistentOptions(const KV_RegistryFolder *folder) {
    const double split = KV_GetDouble(folder, SplitterPositionKey, DefaultSplitterPosition);
    // A stored 0.99 becomes 0.95, and a stored 0 becomes 0.05.
    Pane->SetPaneSplitterPosition(std::clamp(split, MinSplitterPosition, MaxSplitterPosition));
    Pane->SetPaneVisibility(static_cast<KVF_AdjustablePaneGlyph::PaneVisibilityType>(
        KV_GetInt32(folder, PaneVisibilityKey, KVF_AdjustablePaneGlyph::PaneVisibility_Both)));
}

void KVFOxKVF_DocumentBrowserGlyph::SavePersistentOptions(KV_RegistryFolder *folder) const {
    KV_SetDouble(folder, SplitterPositionKey, Pane->GetPaneSplitterPosition());
    KV_SetInt32(folder, PaneVisibilityKey, Pane->GetPaneVisibility());
}

void KVFOxKVF_DocumentBrowserGlyph::SetCloseCallback(const KV_Functor<void> &callback) {
    // The glue takes up the free width and pushes the button to the right end. Each call adds
    // another button, so call this once.
    Toolbar->AddToRightEdge(new KVF_HorizontalGlueGlyph(1));
    auto *close = new KVF_CallbackTextButtonGlyph("Close", callback);
    close->SetIsHorizontallyStretchable(false);
    Toolbar->AddToRightEdge(close);
}

void KVFOxKVF_DocumentBrowserGlyph::SetLayoutMethod(KVFOxKVF_DocumentDisplayGlyph::LayoutMethodType method) {
    DisplayGlyph->SetLayoutMethod(method);
}

// ---- messages ----

void KVFOxKVF_DocumentBrowserGlyph::ForwardToDisplay(KVF_Message &message) {
    // A display on the focus path gets messages by the normal route. It is handed them here when
    // the focus is elsewhere, for example in the contents list, so that Ctrl-P still prints.
    if (!message.IsHandled() && !DisplayGlyph->IsOnFocusPath())
        DisplayGlyph->Forward(message);
}

// Returns true when the key is used up. The three modifiers must match exactly, so Ctrl-Alt-B is
// not a browse key, and letters are tested in both cases.
bool KVFOxKVF_DocumentBrowserGlyph::PerformKey(const KVF_DownKeyMessage &m) {
    const bool back =
        (m.Key == Key_Backspace && m.Modifiers(KVF_Shift_Up, KVF_Control_Up, KVF_Alt_Up)) ||
        ((m.Key == 'B' || m.Key == 'b') && m.Modifiers(KVF_Shift_Up, KVF_Control_Down, KVF_Alt_Up));
    const bool forward =
        (m.Key == Key_Backspace && m.Modifiers(KVF_Shift_Down, KVF_Control_Up, KVF_Alt_Up)) ||
        ((m.Key == 'B' || m.Key == 'b') && m.Modifiers(KVF_Shift_Down, KVF_Control_Down, KVF_Alt_Up));
    if (back) {
        // Swallowed even with nothing to go back to.
        if (CanBrowseBack())
            BrowseBack();
        return true;
    }
    if (forward) {
        if (CanBrowseForward())
            BrowseForward();
        return true;
    }
    if ((m.Key == 'T' || m.Key == 't') && m.Modifiers(KVF_Shift_Up, KVF_Control_Down, KVF_Alt_Up)) {
        ToggleTOCVisibility();
        return true;
    }
    if (m.Key == '`' && m.Modifiers(KVF_Shift_Up, KVF_Control_Up, KVF_Alt_Down)) {
        CopyCurrentTopicId();
        return true;
    }
    return false;
}

void KVFOxKVF_DocumentBrowserGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    KVF_ColumnGlyph::HandleKey(message, secondTry);
    // These keys act on the second try, which leaves the first to glyphs with their own use for a
    // key such as Backspace.
    if (!secondTry || message.IsHandled())
        return;
    if (PerformKey(message))
        message.SetHandled();
    ForwardToDisplay(message);
}

void KVFOxKVF_DocumentBrowserGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    KVF_ColumnGlyph::HandleCommand(message, secondTry);
    if (!secondTry || message.IsHandled())
        return;
    if (dynamic_cast<KVFOxKVF_DocumentBrowserGlyph_BrowseBackCommandMessage *>(&message)) {
        if (CanBrowseBack())
            BrowseBack();
        // The command counts as handled even with an empty stack, so that it isn't passed on to
        // the display.
        message.SetHandled();
    } else if (dynamic_cast<KVFOxKVF_DocumentBrowserGlyph_BrowseForwardCommandMessage *>(&message)) {
        if (CanBrowseForward())
            BrowseForward();
        message.SetHandled();
    }
    ForwardToDisplay(message);
}

void KVFOxKVF_DocumentBrowserGlyph::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    KVF_ColumnGlyph::HandleUpdate(message, secondTry);
    if (!secondTry || message.IsHandled())
        return;
    if (auto *back = dynamic_cast<KVFOxKVF_DocumentBrowserGlyph_BrowseBackCommandUpdateMessage *>(&message)) {
        // Keeps the toolbar button in step with the back stack.
        back->Enabled = CanBrowseBack();
        message.SetHandled();
    } else if (auto *forward =
                   dynamic_cast<KVFOxKVF_DocumentBrowserGlyph_BrowseForwardCommandUpdateMessage *>(
                       &message)) {
        forward->Enabled = CanBrowseForward();
        message.SetHandled();
    }
    ForwardToDisplay(message);
}

void KVFOxKVF_DocumentBrowserGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    KVF_ColumnGlyph::HandleNotification(message, secondTry);
    // Works on the first try, unlike the handlers above.
    if (secondTry || message.IsHandled())
        return;
    auto *selection = dynamic_cast<KVF_ListSelectionChangeNotificationMessage *>(&message);
    // TopicsList is null until a topic has been added, so a message without a list would match it
    // if null were not ruled out first.
    if (!selection || selection->GetList() == nullptr ||
        (selection->GetList() != ContentsList && selection->GetList() != TopicsList))
        return;
    const auto *entry = dynamic_cast<const KVFOxKVF_DocumentBrowserGlyph_ListElement_TOC *>(
        selection->GetList()->GetFocusElement());
    KV_AssertText(entry, "Element", SourceFile);
    if (!entry)
        return;
    // A chosen entry opens at its top and becomes a new history step.
    ShowSection(entry->GetNode(), KV_String(), KV_Point<double>(0, 0), true);
    message.SetHandled();
}
