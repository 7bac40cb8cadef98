#include "KVF_DialogActionGlyph.h"

#include "KVF_ActionQueue.h"
#include "KVF_ButtonGlyph.h"
#include "KVF_Canvas.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ChildGlyphIterator.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ClientWithPopupButtonControlGlyph.h"
#include "KVF_ControlGlyph.h"
#include "KVF_GridGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MessageHooks.h"
#include "KVF_MessageRouter.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TopLevelGlyph.h"

#include <w32si_record.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace {
// Framework key codes of the keys the dialog answers.
constexpr char Key_Tab = 9;
constexpr char Key_Alt = 12;
constexpr char Key_FirstPrintable = 32;
constexpr char Key_LastPrintable = 126;
// Glyphs further left than this have not been laid out yet.
constexpr KVF_Coordinate NotLaidOutX = -10000;
// The mnemonic search's counter before the focused glyph is met.
constexpr int32_t CounterBeforeFocus = 1000;

bool SelfOrAncestorHasZeroExtent(const KVF_Glyph *glyph) {
    return glyph->SelfOrParentHasZeroExtent();
}

// Whether the glyph is laid out and shown: it and every ancestor with an extent.
bool IsShown(const KVF_Glyph *glyph) {
    if (glyph->GetBoundingBox().x < NotLaidOutX)
        return false;
    for (const KVF_Glyph *g = glyph; g; g = g->GetParent())
        if (g->GetBoundingBox().width <= 0 || g->GetBoundingBox().height <= 0)
            return false;
    return true;
}

// Whether Tab stops at the control.
bool IsTabStop(KVF_ControlGlyph *control) {
    if (!control->IsFocusable())
        return false;
    if (auto *radio = dynamic_cast<KVF_RadioButtonGlyph *>(control); radio && !radio->IsChecked())
        return false;
    return IsShown(control);
}

// Whether the button is the control's own focus: the "..." of a field that has no other.
bool IsTheControlsOwnButton(const KVF_ControlGlyph *control, const KVF_ControlGlyph *button) {
    auto *field = dynamic_cast<const KVF_ClientWithPopupButtonControlGlyph *>(control);
    return field && field->GetFocusCode() == KVF_ClientWithPopupButtonControlGlyph::FocusCode_PopupButton &&
           field->GetPopupButton() == button;
}

std::vector<KVF_ControlGlyph *> DialogControlSequence(const KVF_Glyph *root) {
    std::vector<KVF_ControlGlyph *> sequence;
    for (KV_Iterator<KVF_ControlGlyph *> it =
             KVF_GetTopmostChildControlGlyphIterator(const_cast<KVF_Glyph *>(root), true);
         it.IsValid(); it.Increment()) {
        KVF_ControlGlyph *control = it.Value();
        if (IsTabStop(control))
            sequence.push_back(control);
        // The push buttons a control holds beside what takes its focus, made Tab stops that a click
        // leaves the focus beside (a field's "...", a file list's row buttons), follow it; a grid's
        // cell editors are the grid's own.
        if (dynamic_cast<KVF_GridGlyph *>(control))
            continue;
        for (KV_Iterator<KVF_ControlGlyph *> inner = KVF_GetTopmostChildControlGlyphIterator(control, true);
             inner.IsValid(); inner.Increment()) {
            auto *button = dynamic_cast<KVF_StandardButtonGlyph *>(inner.Value());
            if (button && !button->GetPressTakesFocus() && IsTabStop(button) &&
                !IsTheControlsOwnButton(control, button))
                sequence.push_back(button);
        }
    }
    return sequence;
}

// Whether the glyph answers a mnemonic query for the character (without performing it).
bool AnswersMnemonic(KVF_Glyph *glyph, char mnemonic) {
    KVF_MnemonicQueryMessage query(mnemonic);
    glyph->Dispatch(query);
    return query.IsHandled();
}

// ---- The record's "keys" and "focus" lines ----

std::string RecordId(const KVF_Glyph *glyph) {
    char id[32];
    std::snprintf(id, sizeof id, "%p", static_cast<const void *>(glyph));
    return id;
}

// The control of the focus path that Tab goes on from: the deepest one in the sequence (the "..."
// button of a field, not the field).
KVF_ControlGlyph *CurrentInSequence(const KVF_Glyph *root, const std::vector<KVF_ControlGlyph *> &sequence) {
    KVF_ControlGlyph *current = nullptr;
    for (KVF_Glyph *g = root->GetFocusChild(); g; g = g->GetFocusChild())
        if (auto *control = dynamic_cast<KVF_ControlGlyph *>(g);
            control && std::find(sequence.begin(), sequence.end(), control) != sequence.end())
            current = control;
    return current;
}

// Whether the button opens the popup of the field it belongs to.
bool IsPopupButtonOfAField(const KVF_ButtonGlyph *button) {
    for (const KVF_Glyph *g = button->GetParent(); g; g = g->GetParent())
        if (auto *field = dynamic_cast<const KVF_ClientWithPopupButtonControlGlyph *>(g))
            return field->GetPopupButton() == button;
    return false;
}

bool AnswersAnyMnemonic(KVF_Glyph *glyph) {
    for (char c = 'a'; c <= 'z'; ++c)
        if (AnswersMnemonic(glyph, c))
            return true;
    for (char c = '0'; c <= '9'; ++c)
        if (AnswersMnemonic(glyph, c))
            return true;
    return false;
}

// A button's name in the record: its text as shown, or its picture's tip; a "..." button, or one
// without either, is named with the label before it as well.
std::string ButtonName(const KVF_StandardButtonGlyph *button, bool popup, const KV_String &label) {
    KV_String text;
    if (auto *t = dynamic_cast<const KVF_StandardTextButtonGlyph *>(button))
        text = KVF_MnemonicQueryMessage::RemoveMenomics(t->GetText());
    std::string name = text.GetCharPtr();
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    if (name.empty())
        name = button->GetTooltipMessageText().GetCharPtr();
    if ((popup || name.empty() || name == "...") && !label.IsEmpty())
        name += std::string(name.empty() ? "" : " ") + "beside \"" +
                KVF_MnemonicQueryMessage::RemoveMenomics(label).GetCharPtr() + "\"";
    return name.empty() ? "(a button without text)" : name;
}

// Whether the control is an input of its own that the keyboard must reach: enabled, shown and
// taking the focus, part of no other control (a field's text, a drop-down's list) nor a grid's cell
// editor, no radio button but the checked one of its group (the arrows reach the others) and no
// empty grid.
bool IsInput(KVF_ControlGlyph *control, const KVF_Glyph *root) {
    if (!control->IsEnabled() || !control->IsFocusable() || !IsShown(control))
        return false;
    if (auto *radio = dynamic_cast<KVF_RadioButtonGlyph *>(control); radio && !radio->IsChecked())
        return false;
    // An empty grid holds nothing to edit: the focus goes on to its add button.
    if (auto *grid = dynamic_cast<KVF_GridGlyph *>(control); grid && grid->GetNumRows() == 0)
        return false;
    for (const KVF_Glyph *a = control->GetParent(); a && a != root; a = a->GetParent())
        if (dynamic_cast<const KVF_ControlGlyph *>(a))
            return false;
    return true;
}

// Whether a mnemonic reaches the input: its own text's (a check box's), that of the label it
// stands in, or that of the label before it (which hands its mnemonic on to the next control).
bool ReachedByAMnemonic(KVF_ControlGlyph *input, const KVF_Glyph *root, KVF_LabelGlyph *before) {
    if (AnswersAnyMnemonic(input) || (before && AnswersAnyMnemonic(before)))
        return true;
    for (KVF_Glyph *a = input->GetParent(); a && a != root; a = a->GetParent())
        if (dynamic_cast<KVF_ClientLabelGlyph *>(a))
            return AnswersAnyMnemonic(a);
    return false;
}

// The mnemonics the glyph answers itself, which none of its children answers for it.
std::string OwnMnemonics(KVF_Glyph *glyph) {
    std::string own;
    const auto answered = [glyph](char c) {
        if (!AnswersMnemonic(glyph, c))
            return false;
        for (KVF_Glyph *child = glyph->GetFirstChild(); child; child = glyph->GetNextChild(child))
            if (AnswersMnemonic(child, c))
                return false;
        return true;
    };
    for (char c = 'a'; c <= 'z'; ++c)
        if (answered(c))
            own += c;
    for (char c = '0'; c <= '9'; ++c)
        if (answered(c))
            own += c;
    return own;
}

// A glyph that answers a mnemonic, named in the record by its text.
std::string MnemonicOwnerName(const KVF_Glyph *glyph) {
    KV_String text;
    if (auto *label = dynamic_cast<const KVF_LabelGlyph *>(glyph))
        text = label->Cust_GetLabelText();
    else if (auto *clientLabel = dynamic_cast<const KVF_ClientLabelGlyph *>(glyph))
        text = clientLabel->GetLabelText();
    else if (auto *button = dynamic_cast<const KVF_StandardTextButtonGlyph *>(glyph))
        text = button->GetText();
    else if (auto *box = dynamic_cast<const KVF_CheckBoxGlyph *>(glyph))
        text = box->GetLabel();
    std::string name = KVF_MnemonicQueryMessage::RemoveMenomics(text).GetCharPtr();
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    return name.empty() ? RecordId(glyph) : name;
}

// An input's name in the record: its label's text, the one before it in the dialog.
std::string InputName(const KVF_ControlGlyph *input, const KV_String &label) {
    for (const KVF_Glyph *a = input->GetParent(); a; a = a->GetParent())
        if (auto *l = dynamic_cast<const KVF_ClientLabelGlyph *>(a); l && !l->GetLabelText().IsEmpty())
            return std::string("input labelled \"") +
                   KVF_MnemonicQueryMessage::RemoveMenomics(l->GetLabelText()).GetCharPtr() + "\"";
    return label.IsEmpty() ? std::string("input without a label")
                           : std::string("input after \"") +
                                 KVF_MnemonicQueryMessage::RemoveMenomics(label).GetCharPtr() + "\"";
}
} // namespace

KVF_DialogActionGlyph::KVF_DialogActionGlyph(KVF_Glyph *client) : KVF_NullContainerGlyph(client) {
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
        KeyboardNavigationIndicators |= Indicator_Focus | Indicator_Mnemonics;
        QueueVisualStateUpdate();
    }
}

void KVF_DialogActionGlyph::TurnOnAutodeactivationOfKeyboardNavigationIndicators() {
    if (AutodeactivationInstalled)
        return;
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

void KVF_DialogActionGlyph::RecordKeys(bool afterTab) {
    if (!W32SI_Recording())
        return;
    KeysRecorded = true;
    if (!RecordsItsKeys())
        return;
    const std::vector<KVF_ControlGlyph *> sequence = DialogControlSequence(this);
    if (afterTab) {
        // The control that holds the focus itself (a field's button, or what a field shows),
        // then the controls it is part of.
        std::vector<std::string> focused;
        for (KVF_Glyph *g = FocusChild; g; g = g->GetFocusChild())
            if (auto *control = dynamic_cast<KVF_ControlGlyph *>(g))
                focused.insert(focused.begin(), RecordId(control));
        if (!focused.empty())
            W32SI_RecordLine("focus", focused);
    }
    std::vector<std::string> fields{std::to_string(sequence.size())}, shortcuts, mnemonics;
    KV_String label;
    KVF_LabelGlyph *lastLabel = nullptr;
    // Depth first, parent before children, as the dialog's own searches go; hidden pages are
    // passed over.
    std::vector<KVF_Glyph *> stack{this};
    while (!stack.empty()) {
        KVF_Glyph *g = stack.back();
        stack.pop_back();
        if (g->HasZeroExtent())
            continue;
        if (auto *l = dynamic_cast<KVF_LabelGlyph *>(g); l && !l->Cust_GetLabelText().IsEmpty()) {
            label = l->Cust_GetLabelText();
            lastLabel = l;
        }
        // A button that is part of another control and takes no focus (a drop-down's arrow) is
        // that control's, and a button of a grid's cell editor is the grid's (reached at its cell,
        // as the Tab order has it).
        auto *button = dynamic_cast<KVF_StandardButtonGlyph *>(g);
        bool inControl = false, inGrid = false;
        for (const KVF_Glyph *a = button ? button->GetParent() : nullptr; a && a != this;
             a = a->GetParent()) {
            inControl = inControl || dynamic_cast<const KVF_ControlGlyph *>(a) != nullptr;
            inGrid = inGrid || dynamic_cast<const KVF_GridGlyph *>(a) != nullptr;
        }
        if (button && button->IsEnabled() && IsShown(button) && !inGrid &&
            (!inControl || button->IsFocusable())) {
            const bool popup = IsPopupButtonOfAField(button);
            std::string flags;
            if (std::find(sequence.begin(), sequence.end(), button) != sequence.end())
                flags += 't';
            if (AnswersAnyMnemonic(button))
                flags += 'm';
            if (IsDefaultButton(button))
                flags += 'd';
            if (IsCancelButton(button))
                flags += 'c';
            if (popup)
                flags += 'a';
            if (std::string key = KeyOf(button); !key.empty()) {
                flags += 'k';
                shortcuts.push_back(RecordId(button));
                shortcuts.push_back(key);
            }
            fields.push_back((flags.empty() ? "-" : flags) + ":" + RecordId(button) + ":" +
                             ButtonName(button, popup, label));
        }
        // Each mnemonic shown, with what answers it: a letter two answer reaches only the first.
        for (const char c : OwnMnemonics(g)) {
            mnemonics.push_back(std::string(1, c));
            mnemonics.push_back(MnemonicOwnerName(g));
        }
        if (auto *input = dynamic_cast<KVF_ControlGlyph *>(g); input && !button && IsInput(input, this)) {
            std::string flags = "i";
            if (std::find(sequence.begin(), sequence.end(), input) != sequence.end())
                flags += 't';
            if (ReachedByAMnemonic(input, this, lastLabel))
                flags += 'm';
            fields.push_back(flags + ":" + RecordId(input) + ":" + InputName(input, label));
        }
        std::vector<KVF_Glyph *> children;
        for (KVF_Glyph *c = g->GetFirstChild(); c; c = g->GetNextChild(c))
            children.push_back(c);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    W32SI_RecordLine("keys", fields);
    if (!shortcuts.empty())
        W32SI_RecordLine("shortcuts", shortcuts);
    if (!mnemonics.empty())
        W32SI_RecordLine("mnemonics", mnemonics);
}

std::string KVF_DialogActionGlyph::RecordIdOf(const KVF_Glyph *glyph) {
    return RecordId(glyph);
}

void KVF_DialogActionGlyph::RecordPressed(const KVF_Glyph *button, const std::string &state) {
    if (W32SI_Recording())
        W32SI_RecordLine("pressed", {RecordId(button), state});
}

KVF_ControlGlyph *KVF_DialogActionGlyph::GetCurrentControl() const {
    for (KVF_Glyph *g = FocusChild; g; g = g->GetFocusChild()) {
        if (auto *control = dynamic_cast<KVF_ControlGlyph *>(g))
            return control->IsEnabled() ? control : nullptr;
    }
    return nullptr;
}

void KVF_DialogActionGlyph::SelectNextControl() {
    StepThroughSequence(+1);
}

void KVF_DialogActionGlyph::SelectPreviousControl() {
    StepThroughSequence(-1);
}

void KVF_DialogActionGlyph::StepThroughSequence(int direction) {
    const std::vector<KVF_ControlGlyph *> sequence = DialogControlSequence(this);
    if (sequence.empty())
        return;
    const auto n = static_cast<std::ptrdiff_t>(sequence.size());
    KVF_ControlGlyph *current = CurrentInSequence(this, sequence);
    const auto found = std::find(sequence.begin(), sequence.end(), current);
    // Without a current control the first step lands on the first (or last) stop.
    std::ptrdiff_t at = found == sequence.end() ? (direction > 0 ? -1 : n) : found - sequence.begin();
    // A stop whose focus lands where it already is (a list that hands the focus to its add button,
    // the stop after it) is passed over.
    for (std::ptrdiff_t step = 0; step < n; ++step) {
        at = ((at + direction) % n + n) % n;
        SelectControl(sequence[size_t(at)]);
        if (!current || CurrentInSequence(this, sequence) != current)
            return;
    }
}

void KVF_DialogActionGlyph::InsureControlHasFocus() {
    if (!IsOnFocusPath() || SelfOrAncestorHasZeroExtent(this))
        return;
    KVF_ControlGlyph *current = GetCurrentControl();
    if (!current || SelfOrAncestorHasZeroExtent(current))
        SelectNextControl();
    if (!KeysRecorded)
        RecordKeys(false);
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
        if (g == start)
            counter = 0;
        if (g->HasZeroExtent())
            continue;
        if (g != this && g->IsEnabled() && AnswersMnemonic(g, mnemonic)) {
            const int32_t v = counter++;
            if (!candidate || (v == 0 && g != start))
                candidate = g;
        }
        std::vector<KVF_Glyph *> children;
        for (KVF_Glyph *c = g->GetFirstChild(); c; c = g->GetNextChild(c))
            children.push_back(c);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    if (!candidate)
        return false;

    KVF_ControlGlyph *control = nullptr;
    for (KVF_Glyph *g = candidate; g && !control; g = g->GetFocusChild())
        control = dynamic_cast<KVF_ControlGlyph *>(g);
    if (!control)
        candidate->PutOnFocusPath();
    else if (control->IsEnabled() && control->IsFocusable())
        SelectControl(control);

    KVF_MnemonicQueryMessage perform(mnemonic);
    perform.Perform = true;
    candidate->Dispatch(perform);
    return true;
}

void KVF_DialogActionGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    if (!secondTry) {
        if (dynamic_cast<KVF_ActivateKeyboardNavigationIndicatorsNotificationMessage *>(&message)) {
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
        if (AutodeactivationInstalled)
            ClearIndicators();
        return;
    }
    const char key = message.Key;
    if (key == Key_Tab && message.Modifiers(KVF_Shift_Up, KVF_Control_Any, KVF_Alt_Up)) {
        SelectNextControl();
        ActivateKeyboardNavigationIndicator_Focus();
        message.SetHandled();
        RecordKeys(true);
    } else if (key == Key_Tab && message.Modifiers(KVF_Shift_Down, KVF_Control_Any, KVF_Alt_Up)) {
        SelectPreviousControl();
        ActivateKeyboardNavigationIndicator_Focus();
        message.SetHandled();
        RecordKeys(true);
    } else if (key == Key_Alt) {
        ActivateKeyboardNavigationIndicator_Menomics();
    } else if ((key == 'K' || key == 'k') &&
               message.Modifiers(KVF_Shift_Any, KVF_Control_Down, KVF_Alt_Down)) {
        ToggleKeyboardNavigationIndicators();
        message.SetHandled();
    }
    if (!message.IsHandled() && key >= Key_FirstPrintable && key <= Key_LastPrintable &&
        message.Modifiers(KVF_Shift_Any, KVF_Control_Up, KVF_Alt_Any)) {
        if (message.Alt)
            ActivateKeyboardNavigationIndicator_Menomics();
        if (AttemptToApplyMnemonic(key))
            message.SetHandled();
    }
}
