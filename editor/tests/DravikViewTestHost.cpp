/*
 * Hosts one edit page at a time and keeps it in step with the current case. A control change is
 * only noted at first; an idle check, queued as a repeating action, later saves it, and rebuilds
 * the page when the checksum of the watched data has moved. User actions take the same path
 * through a hook, with a save before and a check after. MakeClient must run first, because it
 * creates the workspace that the other steps use, and destroying the root it returns shuts the
 * host down.
 */
#include "DravikViewTestHost.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Workspace.h"

#include "KVF_ActionQueue.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ControlGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KV_MD4.h"

#include <memory>

namespace dravik_view_test {
namespace {
// The host's root: it hears the control changes of everything below it, as the text pane does,
// and deletes the page while the tree still exists.
class HostRoot : public Dravik_SelectedControl_Envelope {
public:
    explicit HostRoot(KVF_Glyph *client) : Dravik_SelectedControl_Envelope(client, HostEnvelopeId()) {}
    ~HostRoot() override { ViewTestHost::Get().Shutdown(); }
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override {
        // Counts the change on the first try only, so one message is not noted twice. The message
        // still goes on to the base class.
        if (!secondTry && dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message))
            ViewTestHost::Get().NoteControlChange();
        Dravik_SelectedControl_Envelope::HandleNotification(message, secondTry);
    }
};

// Follows the focus children down to the last one, which is the control holding the focus. Answers
// null only for a null root.
KVF_Glyph *FocusEnd(KVF_Glyph *root) {
    KVF_Glyph *g = root;
    while (g && g->GetFocusChild())
        g = g->GetFocusChild();
    return g;
}

bool IsWritableTextBox(KVF_Glyph *glyph) {
    auto *edit = dynamic_cast<KVF_TextEditGlyph *>(glyph);
    return edit && !edit->GetReadOnlyMode();
}

struct GoTo {
    Dravik_ViewId Id;
    void Perform() { Dravik_GoToView(Id); }
};
// Buttons keep plain pointers to these objects. Holding each by unique_ptr keeps its address fixed
// while the vector grows, and entries stay until the program ends.
std::vector<std::unique_ptr<GoTo>> &GoTos() {
    static std::vector<std::unique_ptr<GoTo>> all;
    return all;
}

// The text pane's part in a user action: the page is saved before it (unless the action is an
// edit of the page's own data) and rebuilt after it when its checksum changed.
// A control that refuses its value stops the action with an error box, and nothing is saved.
void FollowUserAction(bool before, Dravik_UserActionType action) {
    ViewTestHost &host = ViewTestHost::Get();
    if (!before) {
        host.CheckAtIdle();
        return;
    }
    if (host.GetWorkspace())
        KVF_InsureValidated(host.GetWorkspace());
    if (action != Dravik_UserAction_ChangeData && action != Dravik_UserAction_ChangeDataWhileDragging)
        host.SavePage();
}

// Whether every control below the glyph accepts its value, without telling the user.
bool AllControlsValid(KVF_Glyph *glyph) {
    // Only a validation failure counts as a refusal; other exceptions pass through to the caller.
    try {
        glyph->Validate();
        return true;
    } catch (const KVF_ValidationFailureException &) {
        return false;
    }
}

// The focused control when the pending change began, null when no change is pending. It is only
// compared, never dereferenced.
KVF_Glyph *PendingFocus = nullptr;
} // namespace

KV_UID HostEnvelopeId() {
    return KV_UID(0x5e57, 0x4057, 0xe57e, 0x1111);
}

ViewTestHost &ViewTestHost::Get() {
    static ViewTestHost host;
    return host;
}

// The workspace is created and registered before RebuildPage, which places the first page in it.
// The glyphs are handed over to the returned root, while the host keeps plain pointers to some of
// them.
KVF_Glyph *ViewTestHost::MakeClient() {
    Workspace = new KVF_ChangeableClientNullContainerGlyph;
    TopRow = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    TopRow->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).x);
    MainRow = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Top);
    MainRow->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).x);
    MainRow->AddToRightEdge(Workspace);
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    column->SetHorizontallyStretchable(true);
    column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).y);
    column->AddToBottom(TopRow);
    column->AddToBottom(MainRow);
    Dravik_RegisterWorkspace(Workspace);
    Dravik_SetUserActionTestHook(FollowUserAction);
    KVF_ActionQueue::QueueRepeatingAction(KVF_ActionQueueCallback(this, &ViewTestHost::CheckAtIdle), this);
    RebuildPage();
    return new HostRoot(column);
}

KVF_StandardTextButtonGlyph *ViewTestHost::AddGoToButton(const KV_String &text, const Dravik_ViewId &id) {
    GoTos().push_back(std::make_unique<GoTo>(GoTo{id}));
    auto *button =
        new KVF_CallbackTextButtonGlyph(text, KV_Functor<void>(GoTos().back().get(), &GoTo::Perform));
    TopRow->AddToRightEdge(button);
    return button;
}

void ViewTestHost::AddBeside(KVF_Glyph *glyph) {
    MainRow->AddToRightEdge(glyph);
}

// Null once Shutdown has run.
KVF_Glyph *ViewTestHost::GetPageTree() const {
    return Workspace ? Workspace->GetClient() : nullptr;
}

// Combines the view shown, the metrics and the data the page says it watches. A change in any of
// them, such as going to another view, thus leads to a rebuild. Parts that are absent are left out
// of the hash.
KV_UID ViewTestHost::ComputeChecksum() const {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    KV_Hasher hasher;
    if (Dravik_Chunk_ViewState *state = Dravik_GetViewState(current))
        hasher << state->GetViewId().GetChecksum();
    if (Dravik_Chunk *metrics = Dravik_GetMetrics(current))
        hasher << metrics->GetFullChecksum();
    if (Page)
        hasher << Page->ComputeWatchedDataChecksum();
    return hasher.GetHash();
}

void ViewTestHost::RebuildPage() {
    // The old controls are about to go, so a change still pending in them is dropped; a caller
    // that wants it kept saves first.
    ChangePending = false;
    PendingFocus = nullptr;
    delete Page;
    Page = nullptr;
    Dravik_Chunk_ViewState *state = Dravik_GetViewState(*Dravik_GetCurrentCase());
    Page = Dravik_CreateView(state ? state->GetViewId() : Dravik_ViewId());
    // Taken before the controls are built: if building them alters watched data, the next idle
    // check sees a difference and rebuilds.
    Checksum = ComputeChecksum();
    KVF_Glyph *tree = Page->CreateViewLoadControls();
    Workspace->SetClient(tree, KVF_ChangeableClientNullContainerGlyph::ExistingClient_Delete);
    ++NumBuilds;
    Page->UpdateDynamicViewState();
}

void ViewTestHost::SavePage() {
    ChangePending = false;
    PendingFocus = nullptr;
    if (!Page)
        return;
    Page->PublicSaveControls();
    // Taken again after the save, so that the page's own changes do not count as changes from
    // outside and cause a rebuild.
    Checksum = ComputeChecksum();
}

void ViewTestHost::CheckAtIdle() {
    if (!Page)
        return;
    if (ChangePending) {
        // Typing in a text box waits while the focus stays there, so half-entered text is not
        // saved. Once the focus moves, the change is saved at the next check. A change made with
        // the focus on anything but a writable text box does not wait.
        KVF_Glyph *focus = FocusEnd(Workspace);
        // A value the user still has to correct keeps the change pending.
        if ((focus != PendingFocus || !IsWritableTextBox(focus)) && AllControlsValid(Workspace))
            SavePage();
    }
    // Runs even while a change is still pending, so a change of the case from elsewhere rebuilds
    // the page at once.
    if (ComputeChecksum() != Checksum)
        RebuildPage();
}

void ViewTestHost::NoteControlChange() {
    // Only the first change records the focus. Later ones must not move it, or leaving the box
    // could go unnoticed.
    if (!ChangePending)
        PendingFocus = FocusEnd(Workspace);
    ChangePending = true;
}

void ViewTestHost::Shutdown() {
    // The idle action and the hook go first, so neither can call into the host while the page is
    // being deleted. The workspace pointer is just cleared, as the glyph belongs to the tree.
    KVF_ActionQueue::RemoveAllActions(this);
    Dravik_SetUserActionTestHook({});
    delete Page;
    Page = nullptr;
    Dravik_RegisterWorkspace(nullptr);
    Workspace = nullptr;
}

} // namespace dravik_view_test
