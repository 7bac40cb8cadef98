#include "Dravik_Subsystem_TextPane.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_Subsystem_Undo.h"
#include "Dravik_UserInterfaceMessages.h"
#include "Dravik_View.h"
#include "Dravik_ViewId.h"
#include "KVF_ActionQueue.h"
#include "KVF_ControlGlyph.h"
#include "KVF_KeyCodes.h"
#include "KVF_Message.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_ScrollingContainerGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVF_ValidatedTextEditGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KVF_Window.h"
#include "KVGISxKVF_CoordinateInputGlyph.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_MD4.h"

#include <memory>

namespace {

const char *const SourceFile = "editor/ui/mainwindow/Dravik_Subsystem_TextPane";

Dravik_TextPaneGlyph *TextPaneGlyph = nullptr;

// Stands for "a field other than the focused one" when an update is forced; made on first use.
KVF_TextEditGlyph *DummyTextField() {
    static std::unique_ptr<KVF_TextEditGlyph> field(
        new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine));
    return field.get();
}
// Set while the pane validates the window before a user action; an action that starts meanwhile
// (from inside the error dialog, say) is cancelled.
bool PaneValidationInProgress = false;

// The deepest focusable control on the focus chain below the pane that is laid out on the page.
KVF_Glyph *DeepestFocusedControl(KVF_Glyph *pane) {
    KVF_Glyph *found = nullptr;
    for (KVF_Glyph *g = pane->GetFocusChild(); g; g = g->GetFocusChild()) {
        auto *control = dynamic_cast<KVF_ControlGlyph *>(g);
        if (control && control->IsFocusable() && control->GetBoundingBox().x >= -9999 &&
            control->GetBoundingBox().width != 0)
            found = control;
    }
    return found;
}

// The text field the user types in: the first writable text field on the focus chain, or else the
// chain's last glyph when that is a text field.
KVF_TextEditGlyph *FocusedField(KVF_Glyph *pane) {
    KVF_Glyph *last = nullptr;
    for (KVF_Glyph *g = pane->GetFocusChild(); g; g = g->GetFocusChild()) {
        auto *field = dynamic_cast<KVF_TextEditGlyph *>(g);
        if (field && !field->GetReadOnlyMode())
            return field;
        last = g;
    }
    return dynamic_cast<KVF_TextEditGlyph *>(last);
}

// What one edit covers: the whole coordinate input the focus is in, whose numbers and hemispheres
// together give one place, or else the text field typed in. A place half typed (its latitude typed,
// its longitude not yet) is taken, and checked, only when the focus leaves the input.
KVF_Glyph *FocusedEdit(KVF_Glyph *pane) {
    for (KVF_Glyph *g = pane->GetFocusChild(); g; g = g->GetFocusChild())
        if (dynamic_cast<KVGISxKVF_CoordinateInputGlyph *>(g))
            return g;
    return FocusedField(pane);
}

} // namespace

Dravik_TextPaneGlyph::Dravik_TextPaneGlyph() : KVF_ChangeableClientNullContainerGlyph(nullptr) {}

Dravik_TextPaneGlyph::~Dravik_TextPaneGlyph() {
    // The page reads its glyphs while it goes, so it goes before the client does.
    delete CurrentView;
    CurrentView = nullptr;
    KVF_ActionQueue::RemoveAllActions(this);
    if (TextPaneGlyph == this)
        TextPaneGlyph = nullptr;
}

KV_UID Dravik_TextPaneGlyph::ComputeFrameChecksum() const {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    KV_Hasher hasher;
    hasher << Dravik_GetViewState(current)->GetViewId().GetChecksum();
    hasher << Dravik_GetMetrics(current)->GetFullChecksum();
    return hasher.GetHash();
}

KV_UID Dravik_TextPaneGlyph::ComputeViewChecksum() const {
    KV_Hasher hasher;
    hasher << ComputeFrameChecksum();
    if (CurrentView)
        hasher << CurrentView->ComputeWatchedDataChecksum();
    return hasher.GetHash();
}

void Dravik_TextPaneGlyph::NoteUserActionBefore(Dravik_UserActionType action) {
    if (PaneValidationInProgress)
        throw KV_CancelCurrentOperationException();
    try {
        PaneValidationInProgress = true;
        GetRootGlyph()->Validate();
        PaneValidationInProgress = false;
        if (action != Dravik_UserAction_ChangeData && action != Dravik_UserAction_ChangeDataWhileDragging &&
            CurrentView)
            CurrentView->PublicSaveControls();
    } catch (const KVF_ValidationFailureException &failure) {
        try {
            KVF_ErrorMessageDialogBox dialog(failure.GetName(), failure.GetDescription(), nullptr,
                                             KVF_MessageDialogBox::PredefinedBitmap_Error,
                                             KVF_MessageDialogBox::SelectedButton_OK);
            dialog.SetInvalidGlyphs(failure.GetInvalidGlyphs());
            dialog.Run();
        } catch (...) {
            PaneValidationInProgress = false;
            throw;
        }
        PaneValidationInProgress = false;
        throw KV_CancelCurrentOperationException();
    } catch (...) {
        PaneValidationInProgress = false;
        throw;
    }
}

void Dravik_TextPaneGlyph::NoteUserActionAfter(Dravik_UserActionType) {
    const KV_UID checksum = ComputeViewChecksum();
    if (checksum == ViewChecksum)
        return;
    // Only the page's data changed: a page that follows its chunk shows the changed rows again and
    // keeps the others, with the focus and any edit in progress.
    if (CurrentView && ComputeFrameChecksum() == FrameChecksum && CurrentView->RefreshInPlace()) {
        ViewChecksum = checksum;
        return;
    }
    ChangePending = false;
    LastFocusedControl = nullptr;
    EditedField = nullptr;
    delete CurrentView;
    CurrentView = Dravik_CreateView(Dravik_GetViewState(*Dravik_GetCurrentCase())->GetViewId());
    KV_AssertText(CurrentView, "CurrentView", SourceFile);
    ViewChecksum = ComputeViewChecksum();
    FrameChecksum = ComputeFrameChecksum();
    if (!CurrentView)
        return;
    SetClient(CurrentView->CreateViewLoadControls(), ExistingClient_Delete);
    CurrentView->UpdateDynamicViewState();
}

void Dravik_TextPaneGlyph::NoteChangePending() {
    ChangePending = true;
    Dravik_Subsystem_Undo_NoteBeginOfChangeDataEvent();
}

void Dravik_TextPaneGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    if (!secondTry && dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message)) {
        NoteChangePending();
        message.SetHandled();
        return;
    }
    if (!secondTry && dynamic_cast<Dravik_ForceTextPaneUpdateNotificationMessage *>(&message)) {
        EditedField = DummyTextField();
        LastFocusedControl = nullptr;
        NoteChangePending();
        message.SetHandled();
        return;
    }
    KVF_ChangeableClientNullContainerGlyph::HandleNotification(message, secondTry);
}

void Dravik_TextPaneGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    KVF_ChangeableClientNullContainerGlyph::HandleKey(message, secondTry);
    if (!secondTry || message.IsHandled() || !ChangePending || message.Key != KVF_Key_Enter ||
        !message.Modifiers(KVF_Shift_Up, KVF_Control_Up, KVF_Alt_Up))
        return;
    const KVF_TextEditGlyph *field = IsOnFocusPath() ? FocusedField(this) : nullptr;
    // As a forced update does: the edited field is no longer the focused one.
    if (field && field->GetLineMode() == KVF_TextEditGlyph::LineMode_SingleLine)
        EditedField = DummyTextField();
}

void Dravik_TextPaneGlyph::CheckForChangeDataUpdateUserAction() {
    if (IsOnFocusPath() && GetFocusChild()) {
        KVF_Glyph *control = DeepestFocusedControl(this);
        if (control != LastFocusedControl) {
            LastFocusedControl = control;
            if (control)
                control->MakeVisible();
        }
    } else {
        LastFocusedControl = nullptr;
    }
    // A text typed that its field refuses sends no change notification (a "-" or "-5" where only
    // positive numbers go, "2.5" for a count); it is still an edit, so leaving the field (Tab,
    // Return, a click elsewhere) validates it and says why it is refused, as it does a number
    // typed too large.
    if (!ChangePending && IsOnFocusPath()) {
        const auto *typed = dynamic_cast<const KVF_ValidatedTextEditGlyph *>(FocusedField(this));
        if (typed && typed->HoldsRefusedText())
            NoteChangePending();
    }
    if (!ChangePending || KVF_Window::IsAnyNonModifierKeyOrMouseButtonDown())
        return;
    KVF_Glyph *edit = IsOnFocusPath() ? FocusedEdit(this) : nullptr;
    if (edit && (EditedField == nullptr || EditedField == edit)) {
        EditedField = edit;
        return;
    }
    NoteChangeDataUpdateUserAction();
}

void Dravik_TextPaneGlyph::SavePendingEditWithoutDialogs() {
    if (!CurrentView)
        return;
    try {
        GetRootGlyph()->Validate();
        CurrentView->PublicSaveControls();
    } catch (...) {
        // Refused or failed: the case keeps what it held.
    }
}

// The page's values go into the case only once the before-notification has validated the window:
// saving first would leave an invalid value in the case when the validation refuses the action.
void Dravik_TextPaneGlyph::NoteChangeDataUpdateUserAction() {
    ChangePending = false;
    EditedField = nullptr;
    Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
    if (CurrentView)
        CurrentView->PublicSaveControls();
    // The data just saved does not rebuild the page in the after-notification.
    ViewChecksum = ComputeViewChecksum();
    Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
}

void Dravik_TextPaneGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    KVF_ChangeableClientNullContainerGlyph::HandleCommand(message, secondTry);
    if (!message.IsHandled() && CurrentView)
        CurrentView->HandleCommand(message, secondTry);
}

void Dravik_TextPaneGlyph::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    KVF_ChangeableClientNullContainerGlyph::HandleUpdate(message, secondTry);
    if (!message.IsHandled() && CurrentView)
        CurrentView->HandleUpdate(message, secondTry);
}

KVF_Glyph *Dravik_Subsystem_TextPane_CreateTextPaneGlyph() {
    KV_AssertText(TextPaneGlyph == nullptr, "TextPaneGlyph == nullptr", SourceFile);
    auto *pane = new Dravik_TextPaneGlyph;
    KVF_ActionQueue::QueueRepeatingAction(
        KVF_ActionQueueCallback(pane, &Dravik_TextPaneGlyph::CheckForChangeDataUpdateUserAction), pane,
        KVF_ActionQueue::AddLocation_Back);
    TextPaneGlyph = pane;
    return pane;
}

Dravik_TextPaneGlyph *Dravik_Subsystem_TextPane_GetTextPaneGlyph() {
    return TextPaneGlyph;
}

// Without a main window (batch runs, the case model's own tests) there is no pane to follow.
void Dravik_Subsystem_TextPane_NoteUserAction_Before(Dravik_UserActionType action) {
    if (TextPaneGlyph)
        TextPaneGlyph->NoteUserActionBefore(action);
}

void Dravik_Subsystem_TextPane_NoteUserAction_After(Dravik_UserActionType action) {
    if (TextPaneGlyph)
        TextPaneGlyph->NoteUserActionAfter(action);
}

void Dravik_Subsystem_TextPane_ScrollToShow(KVF_Glyph *glyph) {
    KV_AssertText(glyph, "TextPaneChildGlyph", SourceFile);
    if (!glyph || !TextPaneGlyph || !IsIndirectChildOf(glyph, TextPaneGlyph))
        return;
    const KVF_Point margin = KVF_GetSizeMetric(KVF_SizeMetric_Space12);
    for (KVF_Glyph *g = glyph; g && g != TextPaneGlyph; g = g->GetParent())
        if (auto *scroller = dynamic_cast<KVF_ScrollingContainerGlyph *>(g))
            scroller->ScrollToShow(glyph, margin);
}
