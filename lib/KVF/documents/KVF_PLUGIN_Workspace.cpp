/*
 * Carries the behaviour that items, panes and workspaces share however the items are arranged, and
 * joins the item lists of several panes into one walk. Requests about an item go from the
 * workspace to the item's pane and on to the item. A close goes the other way: the item climbs its
 * back pointers to the workspace, which takes it out of its pane and deletes it. Those back
 * pointers are plain pointers set from outside, so an item needs its pane, and the pane its
 * workspace, before a close or a border update can work. Border options are gathered along the
 * same chain.
 */
#include "KVF_PLUGIN_Workspace.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_ActionQueue.h"
#include "KVF_Metrics.h"
#include "KVF_StandardCommands.h"
#include "KVF_TestGlyph.h"
#include "KVF_WindowBorderGlyph.h"
#include "KVR_Color.h"
#include "KV_Assert.h"
#include "KV_ToString.h"

namespace {

constexpr const char *SourceFile = "lib/KVF/KVF_PLUGIN_Workspace";

// Numbers the items in the order they are initialized, across all panes and workspaces.
int32_t ItemCounter = 0;

// InitializeSelf writes under this key and GetLabel reads it back, so both must go on using the
// same one.
const char *const ItemCountKey = "ItemCount";

// The default client's request.
constexpr KVF_Coordinate DefaultClientNaturalSize = 200;
// Half the natural size, so a layout can shrink the client from 200 down to 100 before it meets
// the limit.
constexpr KVF_Coordinate DefaultClientMinimumSize = 100;
constexpr KVF_Coordinate DefaultClientMaximumSize = KVF_UnlimitedSize;

// Each call makes a new set. Nothing here deletes it: it is handed on to a border, through its
// constructor or through SetOptions.
KVF_WindowBorderGlyphOptionsSet *NewOptionsWithoutHelpButton() {
    auto *options = new KVF_WindowBorderGlyphOptionsSet;
    options->SetShowHelpTitleBarButton(false);
    return options;
}

// Stands for "no item": the iterator below holds it before its first pane is taken and after its
// last pane is used up.
KVF_PLUGIN_WorkspaceItemIterator NullItemIterator() {
    return KVF_PLUGIN_WorkspaceItemIterator(
        KV_CreateNullIteratorReference<KVF_PLUGIN_WorkspaceItemGlyph *>());
}

} // namespace

// --- items ------------------------------------------------------------------------------------------

KVF_PLUGIN_WorkspaceItemGlyph::KVF_PLUGIN_WorkspaceItemGlyph() = default;

// QueueConditionalDelete leaves a callback in the queue that holds a bare pointer to the item,
// filed under the item itself. Left there, it would run on a deleted object.
KVF_PLUGIN_WorkspaceItemGlyph::~KVF_PLUGIN_WorkspaceItemGlyph() {
    KVF_ActionQueue::RemoveAllActions(this);
}

void KVF_PLUGIN_WorkspaceItemGlyph::InitializeSelf() {
    // A second run would replace the client and border pointers and use up another number.
    KV_AssertText(!IsInitialized(), "not IsInitialized()", SourceFile);
    KVF_NullContainerGlyph::InitializeSelf();
    // Both Init_ methods are virtual, which is why they are called here: a constructor would not
    // reach a subclass's override. The client comes first because the border is built around it.
    ItemClient = Init_CreateClient();
    ItemClientBorder = Init_CreateBorder(ItemClient);
    ItemClientBorder->AddTitleBarHelpTopic("KVF_PLUGIN_Workspace_DocumentTitleBar_id", 0);
    SetClient(ItemClientBorder);
    // The counter is raised before it is stored, so the first item gets 1. It never goes down, so
    // the number of a deleted item is not given out again.
    KV_SetInt32(&LocalRegistryFolder, ItemCountKey, ++ItemCounter);
    // An item added to its pane before its tree was initialized had no border to set up then.
    if (ContainingPane)
        UpdateItemBorderOptions();
}

// Asks for 200 by 200, accepts 100 by 100 and sets no upper limit of its own, so the item can fill
// whatever room its pane gives it.
KVF_Glyph *KVF_PLUGIN_WorkspaceItemGlyph::Init_CreateClient() {
    auto *client = new KVF_TestGlyph;
    client->SetBackgroundColor(KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
    client->SetNaturalWidth(DefaultClientNaturalSize);
    client->SetNaturalHeight(DefaultClientNaturalSize);
    client->SetMinimumWidth(DefaultClientMinimumSize);
    client->SetMinimumHeight(DefaultClientMinimumSize);
    client->SetMaximumWidth(DefaultClientMaximumSize);
    client->SetMaximumHeight(DefaultClientMaximumSize);
    return client;
}

// The border starts without the item's label and picture. They come with UpdateItemBorderOptions,
// which InitializeSelf calls only if the item already has a pane.
KVF_WindowBorderGlyph *KVF_PLUGIN_WorkspaceItemGlyph::Init_CreateBorder(KVF_Glyph *client) {
    return new KVF_WindowBorderGlyph(client, NewOptionsWithoutHelpButton());
}

// Reads everything through virtual getters, so a subclass changes its title or picture by
// overriding those and seldom needs to override this.
void KVF_PLUGIN_WorkspaceItemGlyph::SetLocalItemBorderOptions(
    KVF_WindowBorderGlyphOptionsSet &options) const {
    options.SetTitleBarText(GetLabel());
    options.SetTitleBarBitmap(GetBitmap());
    options.SetShowTitleBarText(GetShowLabel());
    options.SetShowTitleBarBitmap(GetShowBitmap());
}

// The third item initialized reads "Workspace Item 3". Before InitializeSelf has stored a number
// the fallback gives "Workspace Item 0".
KV_String KVF_PLUGIN_WorkspaceItemGlyph::GetLabel() const {
    return "Workspace Item " + KV_ToString(KV_GetInt32(&LocalRegistryFolder, ItemCountKey, 0));
}

KVF_ButtonImage KVF_PLUGIN_WorkspaceItemGlyph::GetBitmap() const {
    return KVF_ButtonImage("KVF_DefaultDocumentViewBitmap", KVR_Transparent, KVR_Opaque);
}

// Having no pane is reported here as an error. Code for which it is a normal state, such as
// MakeChildVisible, tests the field instead of calling this.
KVF_PLUGIN_WorkspacePaneGlyph *KVF_PLUGIN_WorkspaceItemGlyph::GetContainingPane() const {
    KV_AssertText(ContainingPane, "ContainingPane", SourceFile);
    return ContainingPane;
}

// Changes only the back pointer. The item is not added to the pane's list and its border is not
// rebuilt, so UpdateItemBorderOptions has to follow if the new pane's options are to show.
void KVF_PLUGIN_WorkspaceItemGlyph::SetContainingPane(KVF_PLUGIN_WorkspacePaneGlyph *pane) {
    KV_AssertText(pane, "aPane", SourceFile);
    ContainingPane = pane;
}

// Can still give null after the report, so callers test the result before they use it.
KVF_PLUGIN_WorkspaceGlyph *KVF_PLUGIN_WorkspaceItemGlyph::GetContainingWorkspace() const {
    KV_AssertText(ContainingPane, "ContainingPane", SourceFile);
    return ContainingPane ? ContainingPane->GetContainingWorkspace() : nullptr;
}

// Call this when GetLabel would give a new answer, as nothing here makes the border ask again.
// Before InitializeSelf has made the border it does nothing.
void KVF_PLUGIN_WorkspaceItemGlyph::UpdateBorderTitle() {
    if (ItemClientBorder)
        ItemClientBorder->SetTitle(GetLabel());
}

void KVF_PLUGIN_WorkspaceItemGlyph::UpdateBorderBitmap() {
    if (ItemClientBorder)
        ItemClientBorder->SetBitmap(GetBitmap());
}

// The order decides who wins: a later call overwrites an earlier one. If the workspace turns the
// title bar text off, the item's own call turns it on again as long as GetShowLabel returns true.
// An item without a pane gets its own options alone.
KVF_WindowBorderGlyphOptionsSet *KVF_PLUGIN_WorkspaceItemGlyph::CreateNewItemBorderOptionsSet() const {
    KVF_WindowBorderGlyphOptionsSet *options = NewOptionsWithoutHelpButton();
    if (ContainingPane) {
        if (KVF_PLUGIN_WorkspaceGlyph *workspace = ContainingPane->GetContainingWorkspace())
            workspace->SetLocalItemBorderOptions(*options);
        ContainingPane->SetLocalItemBorderOptions(*options);
    }
    SetLocalItemBorderOptions(*options);
    return options;
}

// Builds a whole new set instead of changing the current one, so a choice that the workspace or
// pane no longer makes falls back to its default.
void KVF_PLUGIN_WorkspaceItemGlyph::UpdateItemBorderOptions() {
    if (ItemClientBorder)
        ItemClientBorder->SetOptions(CreateNewItemBorderOptionsSet(), false);
}

// CanBeClosed is asked when the queued call runs, not at the click. If two calls are waiting and
// the first deletes the item, the destructor drops the second.
void KVF_PLUGIN_WorkspaceItemGlyph::QueueConditionalDelete() {
    // The border and its close button are still running the click that asked for the close: the
    // item goes once they have returned. The queued call dies with the item if it goes first.
    KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback([this] {
                                            if (KVF_PLUGIN_WorkspaceGlyph *workspace =
                                                    GetContainingWorkspace())
                                                workspace->DeleteConditionally(this);
                                        }),
                                        this);
}

// Turns a request to show something inside the item into focus for the item. It goes through the
// pane because SetFocusItem is virtual there and a concrete pane may add work of its own.
bool KVF_PLUGIN_WorkspaceItemGlyph::MakeChildVisible(KVF_Glyph *) {
    if (ContainingPane)
        ContainingPane->SetFocusItem(this);
    return false;
}

void KVF_PLUGIN_WorkspaceItemGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    if (secondTry || message.IsHandled())
        return;
    if (dynamic_cast<KVF_CloseCommandMessage *>(&message)) {
        // Marked before the close, and also when CanBeClosed then refuses, so a refused close is
        // not offered to another handler. The item may be gone after DeleteConditionally, so no
        // statement that uses it may follow.
        message.SetHandled();
        // Nothing of the item is on the stack of a command: it may go at once.
        if (KVF_PLUGIN_WorkspaceGlyph *workspace = GetContainingWorkspace())
            workspace->DeleteConditionally(this);
    }
}

void KVF_PLUGIN_WorkspaceItemGlyph::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    if (secondTry || message.IsHandled())
        return;
    // Close stays enabled even for an item that would refuse: CanBeClosed is consulted only when
    // the command is carried out.
    if (auto *update = dynamic_cast<KVF_CloseCommandUpdateMessage *>(&message)) {
        update->Enabled = true;
        message.SetHandled();
    }
}

void KVF_PLUGIN_WorkspaceItemGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    if (secondTry || message.IsHandled())
        return;
    // Unlike the close command, this only queues the work, so the item is still alive when the
    // handler returns.
    if (dynamic_cast<KVF_ContainerCloseRequestNotificationMessage *>(&message)) {
        message.SetHandled();
        QueueConditionalDelete();
    }
}

// --- panes ------------------------------------------------------------------------------------------

KVF_PLUGIN_WorkspacePaneGlyph::KVF_PLUGIN_WorkspacePaneGlyph() = default;

KVF_PLUGIN_WorkspacePaneGlyph::~KVF_PLUGIN_WorkspacePaneGlyph() = default;

KVF_PLUGIN_WorkspaceGlyph *KVF_PLUGIN_WorkspacePaneGlyph::GetContainingWorkspace() const {
    KV_AssertText(ContainingWorkspace, "ContainingWorkspace", SourceFile);
    return ContainingWorkspace;
}

// Has to come before the pane's items are closed or have their borders built, since both ask the
// pane for its workspace and a missing one is reported.
void KVF_PLUGIN_WorkspacePaneGlyph::SetContainingWorkspace(KVF_PLUGIN_WorkspaceGlyph *workspace) {
    KV_AssertText(workspace, "aWorkspace", SourceFile);
    ContainingWorkspace = workspace;
}

// A null item is ignored and leaves the focus where it is.
void KVF_PLUGIN_WorkspacePaneGlyph::SetFocusItem(KVF_PLUGIN_WorkspaceItemGlyph *item) {
    if (item)
        item->PutOnFocusPath();
}

void KVF_PLUGIN_WorkspacePaneGlyph::SetFocusToNextItem() {
    if (KVF_PLUGIN_WorkspaceItemGlyph *next = GetNextItem())
        SetFocusItem(next);
}

void KVF_PLUGIN_WorkspacePaneGlyph::SetFocusToPreviousItem() {
    if (KVF_PLUGIN_WorkspaceItemGlyph *previous = GetPreviousItem())
        SetFocusItem(previous);
}

// Carries the request one level further up: an item asks its pane for focus, and a pane asks its
// workspace. A pane that is not in a workspace yet lets it pass without a report.
bool KVF_PLUGIN_WorkspacePaneGlyph::MakeChildVisible(KVF_Glyph *) {
    if (ContainingWorkspace)
        ContainingWorkspace->SetFocusPane(this);
    return false;
}

// --- workspaces -------------------------------------------------------------------------------------

KVF_PLUGIN_WorkspaceGlyph::KVF_PLUGIN_WorkspaceGlyph() {
    AddHelpTopics("KVF_PLUGIN_Workspace_id");
}

KVF_PLUGIN_WorkspaceGlyph::~KVF_PLUGIN_WorkspaceGlyph() = default;

// Needs an item that is in a pane. It only takes the item out; deleting it is left to the caller.
void KVF_PLUGIN_WorkspaceGlyph::Remove(KVF_PLUGIN_WorkspaceItemGlyph *item) {
    item->GetContainingPane()->Remove(item);
}

// Nothing tells the caller whether the item agreed, so the pointer must not be used afterwards.
void KVF_PLUGIN_WorkspaceGlyph::DeleteConditionally(KVF_PLUGIN_WorkspaceItemGlyph *item) {
    if (item->CanBeClosed())
        DeleteUnconditionally(item);
}

void KVF_PLUGIN_WorkspaceGlyph::DeleteUnconditionally(KVF_PLUGIN_WorkspaceItemGlyph *item) {
    // Must come before the delete: the pane is found through the item, and it would otherwise keep
    // a pointer to a dead object.
    Remove(item);
    delete item;
}

KVF_PLUGIN_WorkspaceItemGlyph *KVF_PLUGIN_WorkspaceGlyph::GetFocusItem() {
    KVF_PLUGIN_WorkspacePaneGlyph *pane = GetFocusPane();
    return pane ? pane->GetFocusItem() : nullptr;
}

// Looks only in the focus pane and does not go on to the next one. No focus pane gives null.
KVF_PLUGIN_WorkspaceItemGlyph *KVF_PLUGIN_WorkspaceGlyph::GetNextItem() {
    KVF_PLUGIN_WorkspacePaneGlyph *pane = GetFocusPane();
    return pane ? pane->GetNextItem() : nullptr;
}

KVF_PLUGIN_WorkspaceItemGlyph *KVF_PLUGIN_WorkspaceGlyph::GetPreviousItem() {
    KVF_PLUGIN_WorkspacePaneGlyph *pane = GetFocusPane();
    return pane ? pane->GetPreviousItem() : nullptr;
}

void KVF_PLUGIN_WorkspaceGlyph::SetFocusItem(KVF_PLUGIN_WorkspaceItemGlyph *item) {
    item->GetContainingPane()->SetFocusItem(item);
}

void KVF_PLUGIN_WorkspaceGlyph::SetFocusToNextItem() {
    if (KVF_PLUGIN_WorkspacePaneGlyph *pane = GetFocusPane())
        pane->SetFocusToNextItem();
}

void KVF_PLUGIN_WorkspaceGlyph::SetFocusToPreviousItem() {
    if (KVF_PLUGIN_WorkspacePaneGlyph *pane = GetFocusPane())
        pane->SetFocusToPreviousItem();
}

void KVF_PLUGIN_WorkspaceGlyph::SetFocusPane(KVF_PLUGIN_WorkspacePaneGlyph *pane) {
    if (pane)
        pane->PutOnFocusPath();
}

// Without a next pane the focus stays where it is.
void KVF_PLUGIN_WorkspaceGlyph::SetFocusToNextPane() {
    if (KVF_PLUGIN_WorkspacePaneGlyph *pane = GetNextPane())
        SetFocusPane(pane);
}

void KVF_PLUGIN_WorkspaceGlyph::SetFocusToPreviousPane() {
    if (KVF_PLUGIN_WorkspacePaneGlyph *pane = GetPreviousPane())
        SetFocusPane(pane);
}

KVF_PLUGIN_WorkspaceItemIterator KVF_PLUGIN_WorkspaceGlyph::GetItemIterator(OrderType order) {
    return KVF_PLUGIN_WorkspaceItemIterator(
        new KVF_PLUGIN_WorkspaceItemIteratorReference(GetPaneIterator(order), order));
}

KVF_PLUGIN_WorkspaceItemGlyph *KVF_PLUGIN_WorkspaceGlyph::FindView(const FindViewFunctor &functor,
                                                                   OrderType order) {
    for (KVF_PLUGIN_WorkspaceItemIterator it = GetItemIterator(order); it.IsValid(); it.Increment()) {
        // Declared inside the loop, so the flag starts false for each item and a functor need
        // write it only for a match.
        bool found = false;
        functor(it.Value(), found);
        if (found)
            return it.Value();
    }
    return nullptr;
}

// --- iterating over every item ----------------------------------------------------------------------

KVF_PLUGIN_WorkspaceItemIteratorReference::KVF_PLUGIN_WorkspaceItemIteratorReference(
    KVF_PLUGIN_WorkspacePaneIterator paneIterator, KVF_PLUGIN_WorkspaceOrderType order)
    : PaneIter(std::move(paneIterator)), PaneItemIter(NullItemIterator()), Order(order) {
    KV_AssertText(order == Order_TopToBottom || order == Order_ItemList, "false", SourceFile);
    // Moves to the first item. Until then the item iterator is null even when the panes hold
    // items, and IsValid would report the mismatch.
    Reset();
}

// On return either both iterators are valid or neither is, which is the rule IsValid checks.
void KVF_PLUGIN_WorkspaceItemIteratorReference::SettleOnPaneWithItems() {
    while (PaneIter.IsValid()) {
        PaneItemIter = PaneIter.Value()->GetItemIterator(Order);
        if (PaneItemIter.IsValid())
            return;
        PaneIter.Increment();
    }
    PaneItemIter = NullItemIterator();
}

void KVF_PLUGIN_WorkspaceItemIteratorReference::Reset() {
    PaneIter.Reset();
    SettleOnPaneWithItems();
}

// With panes holding A and B, nothing, and C, a walk standing on A moves to B inside the first
// pane. The next call finds that pane used up, skips the empty one and lands on C. The call after
// that runs out of panes and returns false.
bool KVF_PLUGIN_WorkspaceItemIteratorReference::Increment() {
    KV_AssertText(PaneIter.IsValid(), "PaneIter", SourceFile);
    KV_AssertText(PaneItemIter.IsValid(), "PaneItemIter", SourceFile);
    if (!PaneIter.IsValid() || !PaneItemIter.IsValid())
        return false;
    if (!PaneItemIter.Increment()) {
        PaneIter.Increment();
        SettleOnPaneWithItems();
    }
    return IsValid();
}

bool KVF_PLUGIN_WorkspaceItemIteratorReference::IsValid() const {
    KV_AssertText(PaneItemIter.IsValid() == PaneIter.IsValid(),
                  "static_cast<bool> (PaneItemIter) == static_cast<bool> (PaneIter)", SourceFile);
    return PaneIter.IsValid() && PaneItemIter.IsValid();
}

// Call only while IsValid is true: past the end there is no element to refer to.
KVF_PLUGIN_WorkspaceItemGlyph *&KVF_PLUGIN_WorkspaceItemIteratorReference::Value() {
    KV_AssertText(PaneItemIter.IsValid(), "PaneItemIter", SourceFile);
    KV_AssertText(PaneIter.IsValid(), "PaneIter", SourceFile);
    return PaneItemIter.Value();
}
