/*
 * Steers the keyboard focus among the controls below one container and decides when focus and
 * mnemonic marks are visible. HandleKey is the main entry: Tab walks a control list rebuilt from
 * the tree for each request, and a printable character starts a search for a glyph that answers
 * it. Both use SelectControl to focus the control they settle on. The indicator bits are kept here
 * and lent to the canvas only while the children are drawn. The repeating action and the optional
 * message hook hold this glyph's address, so the destructor has to withdraw them.
 */
#include "KVF_DialogActionGlyph.h"

#include "KVF_ActionQueue.h"
#include "KVF_Canvas.h"
#include "KVF_ChildGlyphIterator.h"
#include "KVF_ControlGlyph.h"
#include "KVF_MessageHooks.h"
#include "KVF_MessageRouter.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_TopLevelGlyph.h"

#include <vector>

namespace {
// Framework key codes of the keys the dialog answers.
constexpr char Key_Tab = 9;
constexpr char Key_Alt = 12;
// The codes of Tab and Alt lie below this range, so neither key is tried as a mnemonic.
constexpr char Key_FirstPrintable = 32;
constexpr char Key_LastPrintable = 126;
// Glyphs further left than this have not been laid out yet.
constexpr KVF_Coordinate NotLaidOutX = -10000;
// The mnemonic search's counter before the focused glyph is met.
constexpr int32_t CounterBeforeFocus = 1000;

bool SelfOrAncestorHasZeroExtent(const KVF_Glyph *glyph) {
    return glyph->SelfOrParentHasZeroExtent();
}

// Whether Tab stops at the control.
bool IsTabStop(KVF_ControlGlyph *control) {
    if (!control->IsFocusable())
        return false;
    // Tab enters a radio group at its checked button only; the arrow keys move between the
    // buttons.
    if (auto *radio = dynamic_cast<KVF_RadioButtonGlyph *>(control); radio && !radio->IsChecked())
        return false;
    if (control->GetBoundingBox().x < NotLaidOutX)
        return false;
    // A control on a hidden page can keep its own size while an ancestor has none, so the whole
    // parent chain is tested.
    for (const KVF_Glyph *g = control; g; g = g->GetParent())
        if (g->GetBoundingBox().width <= 0 || g->GetBoundingBox().height <= 0)
            return false;
    return true;
}

// Lists the tab stops in the iterator's order. The list is built anew for each call because
// controls can be hidden, checked or removed in between, so its pointers should not be kept.
std::vector<KVF_ControlGlyph *> DialogControlSequence(const KVF_Glyph *root) {
    std::vector<KVF_ControlGlyph *> sequence;
    for (KV_Iterator<KVF_ControlGlyph *> it =
             KVF_GetTopmostChildControlGlyphIterator(const_cast<KVF_Glyph *>(root), true);
         it.IsValid(); it.Increment()) {
        KVF_ControlGlyph *control = it.Value();
        if (IsTabStop(control))
            sequence.push_back(control);
    }
    return sequence;
}

// Whether the glyph answers a mnemonic query for the character (without performing it).
bool AnswersMnemonic(KVF_Glyph *glyph, char mnemonic) {
    // Perform is not set here, so the search can ask many glyphs; AttemptToApplyMnemonic sets it
    // on a second message for the one it picks.
    KVF_MnemonicQueryMessage query(mnemonic);
    glyph->Dispatch(query);
    return query.IsHandled();
}
} // namespace

KVF_DialogActionGlyph::KVF_DialogActionGlyph(KVF_Glyph *client) : KVF_NullContainerGlyph(client) {
    // The last argument marks the action as this glyph's own, which is how the destructor finds it
    // again.
    KVF_ActionQueue::QueueRepeatingAction(
        KVF_ActionQueueCallback(this, &KVF_DialogActionGlyph::InsureControlHasFocus), this);
}

KVF_DialogActionGlyph::~KVF_DialogActionGlyph() {
    KVF_ActionQueue::RemoveAllActions(this);
    if (AutodeactivationInstalled)
        KVF_UninstallStandardMessageHooks(this);
}

void KVF_DialogActionGlyph::DrawChildren(KVF_Canvas &canvas) {
    const uint32_t saved = canvas.GetKeyboardNavigationIndicators();
    // Bits already on the canvas are kept and restored afterwards, so this glyph can add marks for
    // its children but neither hides those set outside nor leaks its own to later drawing.
    canvas.SetKeyboardNavigationIndicators(saved | KeyboardNavigationIndicators);
    KVF_NullContainerGlyph::DrawChildren(canvas);
    canvas.SetKeyboardNavigationIndicators(saved);
}

void KVF_DialogActionGlyph::ClearIndicators() {
    if (KeyboardNavigationIndicators != 0) {
        KeyboardNavigationIndicators = 0;
        QueueVisualStateUpdate();
    }
}

void KVF_DialogActionGlyph::ToggleKeyboardNavigationIndicators() {
    // Any visible mark counts as on: 0 becomes 3, while both 1 and 3 become 0.
    KeyboardNavigationIndicators =
        KeyboardNavigationIndicators == 0 ? (Indicator_Focus | Indicator_Mnemonics) : 0;
    QueueVisualStateUpdate();
}

void KVF_DialogActionGlyph::ActivateKeyboardNavigationIndicator_Focus() {
    if (!(KeyboardNavigationIndicators & Indicator_Focus)) {
        KeyboardNavigationIndicators |= Indicator_Focus;
        QueueVisualStateUpdate();
    }
}

void KVF_DialogActionGlyph::ActivateKeyboardNavigationIndicator_Menomics() {
    if (!(KeyboardNavigationIndicators & Indicator_Mnemonics)) {
        // Mnemonic marks bring the focus mark with them, so the bits hold 0, 1 or 3 but not 2.
        KeyboardNavigationIndicators |= Indicator_Focus | Indicator_Mnemonics;
        QueueVisualStateUpdate();
    }
}

void KVF_DialogActionGlyph::TurnOnAutodeactivationOfKeyboardNavigationIndicators() {
    if (AutodeactivationInstalled)
        return;
    // The flag keeps a second call from installing a second hook and tells the destructor that
    // there is one to remove. The hook only clears the marks and does not set the mouse message
    // handled.
    AutodeactivationInstalled = true;
    KVF_InstallStandardMessageHook(
        [this](KVF_Message &m) {
            if (dynamic_cast<KVF_LeftDownMouseMessage *>(&m) ||
                dynamic_cast<KVF_MiddleDownMouseMessage *>(&m) ||
                dynamic_cast<KVF_RightDownMouseMessage *>(&m))
                ClearIndicators();
        },
        this);
}

void KVF_DialogActionGlyph::SelectControl(KVF_ControlGlyph *control) {
    if (!control)
        return;
    // The control joins the focus path before it is told of the gain, so its handler already finds
    // it there.
    control->PutOnFocusPath();
    control->HandleKeyboardInitiatedDialogFocusGain();
}

KVF_ControlGlyph *KVF_DialogActionGlyph::GetFirstControl(const KVF_Glyph *glyph) {
    const std::vector<KVF_ControlGlyph *> sequence = DialogControlSequence(glyph);
    return sequence.empty() ? nullptr : sequence.front();
}

KVF_ControlGlyph *KVF_DialogActionGlyph::GetFirstControl() const {
    return GetFirstControl(this);
}

KVF_ControlGlyph *KVF_DialogActionGlyph::GetLastControl() const {
    const std::vector<KVF_ControlGlyph *> sequence = DialogControlSequence(this);
    return sequence.empty() ? nullptr : sequence.back();
}

KVF_ControlGlyph *KVF_DialogActionGlyph::GetCurrentControl() const {
    // The search ends at the first control on the chain, even a disabled one; controls nested
    // deeper are not considered.
    for (KVF_Glyph *g = FocusChild; g; g = g->GetFocusChild()) {
        if (auto *control = dynamic_cast<KVF_ControlGlyph *>(g))
            return control->IsEnabled() ? control : nullptr;
    }
    return nullptr;
}

void KVF_DialogActionGlyph::SelectNextControl() {
    const std::vector<KVF_ControlGlyph *> sequence = DialogControlSequence(this);
    if (sequence.empty())
        return;
    KVF_ControlGlyph *current = GetCurrentControl();
    KVF_ControlGlyph *next = nullptr;
    // With A, B, C and C current, the loop finds no successor and the selection wraps to A. A
    // current control that is null or not in the list also leads to A.
    for (size_t i = 0; i + 1 < sequence.size(); ++i)
        if (sequence[i] == current)
            next = sequence[i + 1];
    SelectControl(next ? next : sequence.front());
}

void KVF_DialogActionGlyph::SelectPreviousControl() {
    const std::vector<KVF_ControlGlyph *> sequence = DialogControlSequence(this);
    if (sequence.empty())
        return;
    KVF_ControlGlyph *current = GetCurrentControl();
    KVF_ControlGlyph *previous = nullptr;
    // The mirror image: from A, or from a control not in the list, the selection goes to the last
    // one.
    for (size_t i = 1; i < sequence.size(); ++i)
        if (sequence[i] == current)
            previous = sequence[i - 1];
    SelectControl(previous ? previous : sequence.back());
}

void KVF_DialogActionGlyph::InsureControlHasFocus() {
    // A dialog off the focus path is left alone, so this repeating action does not pull the focus
    // away from elsewhere.
    if (!IsOnFocusPath() || SelfOrAncestorHasZeroExtent(this))
        return;
    KVF_ControlGlyph *current = GetCurrentControl();
    // A control without extent is not in the tab sequence, so SelectNextControl falls back to the
    // first tab stop.
    if (!current || SelfOrAncestorHasZeroExtent(current))
        SelectNextControl();
}

bool KVF_DialogActionGlyph::AttemptToApplyMnemonic(char mnemonic) {
    if (SelfOrAncestorHasZeroExtent(this))
        return false;
    // The deepest glyph of the focus path below this one that has an extent.
    KVF_Glyph *start = this;
    for (KVF_Glyph *g = FocusChild; g && !g->HasZeroExtent(); g = g->GetFocusChild())
        start = g;

    KVF_Glyph *candidate = nullptr;
    int32_t counter = CounterBeforeFocus;
    // Depth first, parent before children; zero-extent glyphs are skipped with their subtrees.
    std::vector<KVF_Glyph *> stack{this};
    while (!stack.empty()) {
        KVF_Glyph *g = stack.back();
        stack.pop_back();
        // The reset makes the first answer after the focus count as 0. Say captions P, Q and R
        // alone answer, with the focus in P's client: P gets 1000 and becomes candidate, Q gets 0
        // and replaces it, R gets 1 and is ignored. With the focus in R's client none follows, so
        // P stays and the choice has gone round.
        if (g == start)
            counter = 0;
        if (g->HasZeroExtent())
            continue;
        // A disabled glyph is not asked itself, but its children are still visited.
        if (g != this && g->IsEnabled() && AnswersMnemonic(g, mnemonic)) {
            const int32_t v = counter++;
            if (!candidate || (v == 0 && g != start))
                candidate = g;
        }
        std::vector<KVF_Glyph *> children;
        for (KVF_Glyph *c = g->GetFirstChild(); c; c = g->GetNextChild(c))
            children.push_back(c);
        // The children go on in reverse so that the first is popped first, and its subtree is
        // finished before the second child's turn.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    if (!candidate)
        return false;

    KVF_ControlGlyph *control = nullptr;
    // The candidate may be a control or a caption around one, so the search follows its focus
    // children down to the first control.
    for (KVF_Glyph *g = candidate; g && !control; g = g->GetFocusChild())
        control = dynamic_cast<KVF_ControlGlyph *>(g);
    if (!control)
        candidate->PutOnFocusPath();
    else if (control->IsEnabled() && control->IsFocusable())
        SelectControl(control);

    // A new message is needed because the query was already marked handled. It is sent after the
    // focus has moved, and also when the control found is disabled or can't take the focus.
    KVF_MnemonicQueryMessage perform(mnemonic);
    perform.Perform = true;
    candidate->Dispatch(perform);
    return true;
}

void KVF_DialogActionGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    if (!secondTry) {
        if (dynamic_cast<KVF_ActivateKeyboardNavigationIndicatorsNotificationMessage *>(&message)) {
            // This notification is not marked handled, unlike the reset below.
            ActivateKeyboardNavigationIndicator_Focus();
            return;
        }
        if (dynamic_cast<KVF_SetKeyboardNavigationIndicatorsToDefaultNotificationMessage *>(&message)) {
            ClearIndicators();
            message.SetHandled();
            return;
        }
    }
    KVF_NullContainerGlyph::HandleNotification(message, secondTry);
}

void KVF_DialogActionGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (!secondTry) {
        // Marks are cleared in the first try and may come back in the second: Tab takes the bits
        // from 3 to 0 and then to 1.
        if (AutodeactivationInstalled)
            ClearIndicators();
        return;
    }
    const char key = message.Key;
    if (key == Key_Tab && message.Modifiers(KVF_Shift_Up, KVF_Control_Any, KVF_Alt_Up)) {
        SelectNextControl();
        ActivateKeyboardNavigationIndicator_Focus();
        message.SetHandled();
    } else if (key == Key_Tab && message.Modifiers(KVF_Shift_Down, KVF_Control_Any, KVF_Alt_Up)) {
        SelectPreviousControl();
        ActivateKeyboardNavigationIndicator_Focus();
        message.SetHandled();
    } else if (key == Key_Alt) {
        // Alt alone shows the marks without being marked handled.
        ActivateKeyboardNavigationIndicator_Menomics();
    } else if ((key == 'K' || key == 'k') &&
               message.Modifiers(KVF_Shift_Any, KVF_Control_Down, KVF_Alt_Down)) {
        ToggleKeyboardNavigationIndicators();
        message.SetHandled();
    }
    if (!message.IsHandled() && key >= Key_FirstPrintable && key <= Key_LastPrintable &&
        message.Modifiers(KVF_Shift_Any, KVF_Control_Up, KVF_Alt_Any)) {
        // Typing with Alt shows the mnemonics even when no glyph answers the character.
        if (message.Alt)
            ActivateKeyboardNavigationIndicator_Menomics();
        if (AttemptToApplyMnemonic(key))
            message.SetHandled();
    }
}
