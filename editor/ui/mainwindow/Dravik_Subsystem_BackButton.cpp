/*
 * Keeps two bounded stacks of view positions, one for Back and one for Forward, in a state shared
 * by the functions here. The Before notification records where an action starts, and the After
 * notification pushes that record if the action ended in another view, so the two belong in pairs
 * around an action. Back and Forward are one routine called with the stacks swapped, which sends
 * notifications of its own.
 */
#include "Dravik_Subsystem_BackButton.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_ViewId.h"

#include "KV_Assert.h"

#include <array>

namespace {
constexpr char SourceFile[] = "Dravik_Subsystem_BackButton";

struct ViewStackTokenType {
    Dravik_ViewId View;
    Dravik_SelectedControlId SelectedControl;
};

// A ring of the newest Capacity tokens: a push onto a full ring overwrites the oldest.
class ViewStackType {
public:
    static constexpr int32_t Capacity = 250;

    void Push(const ViewStackTokenType &token) {
        if (N < Capacity)
            ++N;
        // The index wraps: with Top at 249 the next token goes to slot 0. As Top starts at 0, the
        // very first push fills slot 1.
        Top = (Top + 1) % Capacity;
        Tokens[Top] = token;
    }
    // Meaningful only while GetCount() is above 0, which callers must check first.
    const ViewStackTokenType &Peek() const { return Tokens[Top]; }
    ViewStackTokenType Pop() {
        KV_AssertText(N > 0, "N > 0", SourceFile);
        const ViewStackTokenType token = Tokens[Top];
        if (N > 0) {
            --N;
            // Adding Capacity before the modulo keeps the index from going negative: Top 0 becomes
            // 249.
            Top = (Top + Capacity - 1) % Capacity;
        }
        return token;
    }
    // Top and the old tokens stay as they are, since N alone decides what is on the stack.
    void Empty() { N = 0; }
    int32_t GetCount() const { return N; }

private:
    std::array<ViewStackTokenType, Capacity> Tokens{};
    int32_t N = 0;
    int32_t Top = 0;
};

struct BackState {
    ViewStackType BackStack;
    ViewStackType ForwardStack;
    ViewStackTokenType StackTokenAtStartOfLastUserAction;
};

// Built on the first call, so it does not depend on the order in which other units construct their
// static objects.
BackState &State() {
    static BackState state;
    return state;
}

Dravik_Case &CurrentCase() {
    return *Dravik_GetCurrentCase();
}

ViewStackTokenType CurrentPosition() {
    const Dravik_Chunk_ViewState *viewState = Dravik_GetViewState(CurrentCase());
    return {viewState ? viewState->GetViewId() : Dravik_ViewId(), Dravik_GetCurrentlySelectedControlId()};
}

// Back (from the back stack to the forward stack) or Forward (the other way). Entries whose chunk
// was deleted are dropped; the live entry leaves its stack, and the current position goes on the
// other, only once the Before notification has accepted the move.
void Navigate(ViewStackType &from, ViewStackType &to) {
    while (from.GetCount() > 0 && from.Peek().View.RefersToDeletedInstance(CurrentCase()))
        from.Pop();
    if (from.GetCount() == 0)
        return;
    // Taken before the notification, so the other stack gets the place the user left even if a
    // handler moves the focus.
    const ViewStackTokenType position = CurrentPosition();
    Dravik_NoteUserAction_Before(Dravik_UserAction_Navigate);
    const ViewStackTokenType token = from.Pop();
    to.Push(position);
    if (Dravik_Chunk_ViewState *viewState = Dravik_GetViewState(CurrentCase()))
        viewState->SetViewId(token.View);
    // Navigate falls to the default case of the After handler, so this move neither pushes a token
    // nor empties the forward stack.
    Dravik_NoteUserAction_After(Dravik_UserAction_Navigate);
    Dravik_SetSelectedControl(token.SelectedControl);
}
} // namespace

void Dravik_Subsystem_BackButton_GoBack() {
    Navigate(State().BackStack, State().ForwardStack);
}

void Dravik_Subsystem_BackButton_GoForward() {
    Navigate(State().ForwardStack, State().BackStack);
}

bool Dravik_Subsystem_BackButton_CanGoBack() {
    return State().BackStack.GetCount() != 0;
}

bool Dravik_Subsystem_BackButton_CanGoForward() {
    return State().ForwardStack.GetCount() != 0;
}

void Dravik_Subsystem_BackButton_NoteUserAction_Before(Dravik_UserActionType) {
    State().StackTokenAtStartOfLastUserAction = CurrentPosition();
}

void Dravik_Subsystem_BackButton_NoteUserAction_After(Dravik_UserActionType action) {
    BackState &s = State();
    switch (action) {
    case Dravik_UserAction_Startup:
    case Dravik_UserAction_NewCase:
    case Dravik_UserAction_OpenCase:
        s.BackStack.Empty();
        s.ForwardStack.Empty();
        break;
    case Dravik_UserAction_SaveCaseAs:
    case Dravik_UserAction_AddObject:
    case Dravik_UserAction_DeleteObjects:
    case Dravik_UserAction_GoToView:
    case Dravik_UserAction_ChangeData:
    case Dravik_UserAction_ChangeDataWhileDragging:
    case Dravik_UserAction_Command:
    case Dravik_UserAction_RunCase:
        // The view checksum is not compared: the same chunk's view is the same place.
        if (CurrentPosition().View != s.StackTokenAtStartOfLastUserAction.View) {
            s.BackStack.Push(s.StackTokenAtStartOfLastUserAction);
            // The forward entries followed from the place just left, so a fresh move makes them
            // obsolete.
            s.ForwardStack.Empty();
        }
        break;
    default:
        break;
    }
}

int32_t Dravik_Subsystem_BackButton_GetNumBackSteps() {
    return State().BackStack.GetCount();
}

int32_t Dravik_Subsystem_BackButton_GetNumForwardSteps() {
    return State().ForwardStack.GetCount();
}
