/*
 * Builds and runs the modal preview dialog. Init_CreateClientGlyphTree makes the toolbar and the
 * page display, puts them in a manager glyph that takes the keys and tool commands, and wraps that
 * in the action glyph. Clicks and keys of the keyed buttons meet in Press, which runs the button's
 * stored action and records it. The actions drive the page display and queue a status update,
 * which later copies the display's own description of its pages into the label.
 */
#include "KVFOxKVF_PrintPreviewDocument.h"

#include "KVFOxKVF_PrintPreviewPageDisplayGlyph.h"
#include "KVF_ActionQueue.h"
#include "KVF_ApplicationMetrics.h"
#include "KVF_BorderGlyph.h"
#include "KVF_ButtonCommandAdaptorGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_DialogActionGlyph.h"
#include "KVF_DialogBox.h"
#include "KVF_GlueGlyph.h"
#include "KVF_Help.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StandardCommands.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KV_Format.h"
#include "KV_Printer.h"

#include <array>
#include <string>
#include <vector>

namespace {

using PageDisplay = KVFOxKVF_PrintPreviewPageDisplayGlyph;

// Framework key codes; character keys arrive as their characters.
constexpr char Key_PageUp = 1, Key_PageDown = 2, Key_Home = 3, Key_End = 4, Key_Left = 11, Key_Enter = 13,
               Key_Right = 14, Key_Up = 15, Key_Down = 16, Key_Escape = 27;

// A page-count button's bitmap and count. A row's position also picks its entry in PageCountKeys
// and the digit in its tooltip, so the two arrays must keep the same length and order.
struct PageCountChoice {
    const char *Bitmap;
    PageDisplay::NumPagesToShowType Pages;
};

// The page-count buttons in order.
constexpr std::array<PageCountChoice, 7> PageCountChoices = {{
    {"KVFOxKVF_OnePage_ToolbarButtonBitmap", PageDisplay::NumPagesToShow_1},
    {"KVFOxKVF_TwoPages_ToolbarButtonBitmap", PageDisplay::NumPagesToShow_2},
    {"KVFOxKVF_FourPages_ToolbarButtonBitmap", PageDisplay::NumPagesToShow_4},
    {"KVFOxKVF_EightPages_ToolbarButtonBitmap", PageDisplay::NumPagesToShow_8},
    {"KVFOxKVF_SixteenPages_ToolbarButtonBitmap", PageDisplay::NumPagesToShow_16},
    {"KVFOxKVF_ThirtytwoPages_ToolbarButtonBitmap", PageDisplay::NumPagesToShow_32},
    {"KVFOxKVF_SixtyfourPages_ToolbarButtonBitmap", PageDisplay::NumPagesToShow_64},
}};

// These four types carry no data of their own. PrintPreviewManagerGlyph tells them apart by
// dynamic_cast, so each tool needs its own command and its own update type.
class SetInspectionToolToggleCommandMessage : public KVF_StandardCommandMessage {};
class SetSelectionToolToggleCommandMessage : public KVF_StandardCommandMessage {};
class SetInspectionToolToggleCommandUpdateMessage : public KVF_StandardToggleCommandUpdateMessage {};
class SetSelectionToolToggleCommandUpdateMessage : public KVF_StandardToggleCommandUpdateMessage {};

// The key of a toolbar button: a framework key code (taken with Ctrl or Shift too) or an
// upper-case character with Ctrl and Shift as they must be held, and the key as the walk-throughs
// write it.
struct ButtonKey {
    char Key;
    bool Control, Shift;
    const char *Written;

    bool Matches(const KVF_DownKeyMessage &m) const {
        // Letters are folded to upper case because the table holds them so: a 'p' that arrives
        // with Ctrl held is compared as 'P'.
        const char key = m.Key >= 'a' && m.Key <= 'z' ? char(m.Key - 'a' + 'A') : m.Key;
        if (key != Key || m.Alt)
            return false;
        // Codes below the space character ignore Ctrl and Shift, so Ctrl+Home still matches Home.
        // Characters need both flags exactly: 'P' with Ctrl alone is Print, and 'P' with Ctrl and
        // Shift is page setup.
        return Key < ' ' || (m.Control == Control && m.Shift == Shift);
    }
};

// The mouse tools' mnemonics (I and S, in either case, as a dialog's are).
constexpr char InspectionToolMnemonic = 'I', SelectionToolMnemonic = 'S';

// The page-count buttons' keys, Ctrl+1 ... Ctrl+7.
constexpr std::array<ButtonKey, 7> PageCountKeys = {{
    {'1', true, false, "Ctrl+1"},
    {'2', true, false, "Ctrl+2"},
    {'3', true, false, "Ctrl+3"},
    {'4', true, false, "Ctrl+4"},
    {'5', true, false, "Ctrl+5"},
    {'6', true, false, "Ctrl+6"},
    {'7', true, false, "Ctrl+7"},
}};

// Declared ahead because the action glyph holds a reference to the dialog. The glyph's methods
// that look into the dialog are defined after the dialog class is complete.
class PrintPreviewDialogBox;

// The preview's keyboard as a dialog's: Tab through the buttons, the mouse tools at their
// mnemonics, Close at Enter and Escape as well as C, and each other button at its own key.
class PrintPreviewActionGlyph : public KVF_DialogActionGlyph {
public:
    PrintPreviewActionGlyph(KVF_Glyph *client, const PrintPreviewDialogBox &dialog)
        : KVF_DialogActionGlyph(client), Dialog(dialog) {}

protected:
    bool IsDefaultButton(const KVF_ButtonGlyph *button) const override;
    // Close is the cancel button as well as the default one, which gives Enter and Escape the same
    // effect.
    bool IsCancelButton(const KVF_ButtonGlyph *button) const override { return IsDefaultButton(button); }
    bool RecordsItsKeys() const override { return true; }
    std::string KeyOf(const KVF_ButtonGlyph *button) const override;

private:
    const PrintPreviewDialogBox &Dialog;
};

// Holds the preview's state: the document, the page display, the table of keyed buttons and
// pointers to the glyphs it must find again. The pointers are null until
// Init_CreateClientGlyphTree has run, and the actions and State use Display unchecked, so neither
// may be called before that.
class PrintPreviewDialogBox : public KVF_DialogBox {
public:
    PrintPreviewDialogBox(const KV_String &title, const KVFO_Document &document,
                          int32_t initialFirstPageIndex)
        : KVF_DialogBox(Modal, title), Document(document), InitialFirstPageIndex(initialFirstPageIndex) {}
    // Queued status updates must not outlive the dialog they update.
    ~PrintPreviewDialogBox() override { KVF_ActionQueue::RemoveAllActions(this); }

    KVF_Glyph *Init_CreateClientGlyphTree() override;

    // At most one update waits at a time. Further calls return at the flag until UpdateStatus
    // clears it, so a held key that pages many times does not pile up label changes.
    void QueueStatusUpdate() {
        if (StatusUpdateQueued)
            return;
        StatusUpdateQueued = true;
        // The second argument ties the action to this dialog, which is how RemoveAllActions(this)
        // in the destructor finds it.
        KVF_ActionQueue::QueueOnetimeAction(KV_Functor<void>(this, &PrintPreviewDialogBox::UpdateStatus),
                                            this);
    }

    PageDisplay *GetPageDisplay() const { return Display; }

    // Every action calls the page display's operation and then updates the status text.
    void Perform(void (PageDisplay::*operation)()) {
        (Display->*operation)();
        QueueStatusUpdate();
    }
    void ShowPages(PageDisplay::NumPagesToShowType n) {
        // This also leaves a zoomed page, so pressing the button of the count already in use while
        // zoomed brings the sheets back.
        Display->SetNumPagesVisible(n);
        QueueStatusUpdate();
    }
    void RunPageSetup() {
        KV_PrinterManager::RunPageSetupDialogBox();
        // Does nothing when the printer's geometry is the same as before, so a page setup that
        // changes none of it keeps the selection and the pagination.
        Display->NoteNewPageSetup();
        QueueStatusUpdate();
    }
    void PrintDocument() { Perform(&PageDisplay::Print); }
    void CloseDialog() { Close(); }

    // Presses the toolbar button whose key the key is, as a click on it does; false when no
    // button has the key.
    bool PressButtonOfKey(const KVF_DownKeyMessage &m) {
        // The first match wins, so no two buttons may share both key and modifiers. Print and page
        // setup share 'P' and differ in Shift.
        for (size_t i = 0; i < KeyedButtons.size(); ++i)
            if (KeyedButtons[i].Key.Matches(m)) {
                Press(i);
                return true;
            }
        return false;
    }
    // A button's key, the mouse tools' mnemonics among them.
    std::string KeyOf(const KVF_ButtonGlyph *button) const {
        // The mouse tools are not in KeyedButtons, because their presses travel as command
        // messages rather than through Press. They are recognized by the pointers kept from
        // SetToolButtons.
        if (button == InspectionButton)
            return std::string(1, InspectionToolMnemonic);
        if (button == SelectionButton)
            return std::string(1, SelectionToolMnemonic);
        for (const KeyedButton &b : KeyedButtons)
            if (b.Button == button)
                return b.Key.Written;
        // Empty for a button that has no key in this table, such as Close.
        return {};
    }
    const KVF_ButtonGlyph *GetCloseButton() const { return CloseButton; }
    // A mouse tool was chosen with its button (a click or its mnemonic).
    void MouseToolChosen(PageDisplay::MouseToolType tool) {
        // The tool is set before the press is recorded, since State reads the tool back from the
        // display and would otherwise tell the old one.
        Display->SetMouseTool(tool);
        KVF_DialogActionGlyph::RecordPressed(
            tool == PageDisplay::MouseTool_PageInspection ? InspectionButton : SelectionButton, State());
    }
    void SetToolButtons(KVF_ButtonGlyph *inspection, KVF_ButtonGlyph *selection) {
        InspectionButton = inspection;
        SelectionButton = selection;
    }

private:
    void UpdateStatus() {
        // Cleared before the label is set, so that a later change can queue an update again.
        StatusUpdateQueued = false;
        if (Display && Status)
            Status->SetLabelText(Display->GetPagesDisplayedDescription());
    }
    // A toolbar button with its key and action. The button's click callback holds the entry's
    // index in KeyedButtons, so entries may be appended but not removed or reordered.
    struct KeyedButton {
        KVF_ButtonGlyph *Button;
        ButtonKey Key;
        KV_Functor<void> Action;
    };

    KVF_Glyph *MakeButton(const char *bitmap, const KV_String &tooltip, const ButtonKey &key,
                          KV_Functor<void> action, bool repeat);
    void Press(size_t index) {
        // The press is told also when its action ends by an exception (a print dialog cancelled).
        const KVF_ButtonGlyph *button = KeyedButtons[index].Button;
        try {
            KeyedButtons[index].Action();
        } catch (...) {
            KVF_DialogActionGlyph::RecordPressed(button, State());
            // Rethrown after recording, so the caller of the press still learns that the action
            // did not finish.
            throw;
        }
        KVF_DialogActionGlyph::RecordPressed(button, State());
    }
    // What the preview shows, as the record's "pressed" lines tell it: the pages and the mouse tool.
    std::string State() const {
        // Put together anew at each call, for example "Pages 1 through 2 of 5; page inspection
        // tool".
        std::string state = Display->GetPagesDisplayedDescription().GetCharPtr();
        state += Display->GetMouseTool() == PageDisplay::MouseTool_PageInspection ? "; page inspection tool"
                                                                                  : "; page selection tool";
        return state;
    }

    KVFO_Document Document;
    int32_t InitialFirstPageIndex;
    PageDisplay *Display = nullptr;
    std::vector<KeyedButton> KeyedButtons;
    KVF_ButtonGlyph *CloseButton = nullptr;
    KVF_ButtonGlyph *InspectionButton = nullptr;
    KVF_ButtonGlyph *SelectionButton = nullptr;
    KVF_StoredLabelGlyph *Status = nullptr;
    bool StatusUpdateQueued = false;
};

// The column with the toolbar above the page display, and the place where input reaches the
// dialog: it answers the mouse tools' commands and updates, takes the keys, and has the status
// text follow mouse presses.
class PrintPreviewManagerGlyph : public KVF_ColumnGlyph {
public:
    explicit PrintPreviewManagerGlyph(PrintPreviewDialogBox &dialog)
        : KVF_ColumnGlyph(ColumnJustify_Left), Dialog(dialog) {}

    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override {
        KVF_ColumnGlyph::HandleCommand(message, secondTry);
        // The base class has run by now. Acting on the second pass alone, and on nothing already
        // handled, gives other glyphs the first chance and keeps a tool from being chosen twice
        // for one command.
        if (!secondTry || message.IsHandled())
            return;
        if (dynamic_cast<SetInspectionToolToggleCommandMessage *>(&message)) {
            Dialog.MouseToolChosen(PageDisplay::MouseTool_PageInspection);
            message.SetHandled();
        } else if (dynamic_cast<SetSelectionToolToggleCommandMessage *>(&message)) {
            Dialog.MouseToolChosen(PageDisplay::MouseTool_PageSelection);
            message.SetHandled();
        }
    }

    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override {
        KVF_ColumnGlyph::HandleUpdate(message, secondTry);
        if (!secondTry || message.IsHandled())
            return;
        // Both toggles are answered from the display's current tool, so one shows as down and the
        // other as up however the tool was chosen.
        const PageDisplay::MouseToolType tool = Dialog.GetPageDisplay()->GetMouseTool();
        if (auto *inspection = dynamic_cast<SetInspectionToolToggleCommandUpdateMessage *>(&message)) {
            inspection->Enabled = true;
            inspection->ToggleState = tool == PageDisplay::MouseTool_PageInspection;
            message.SetHandled();
        } else if (auto *selection = dynamic_cast<SetSelectionToolToggleCommandUpdateMessage *>(&message)) {
            selection->Enabled = true;
            selection->ToggleState = tool == PageDisplay::MouseTool_PageSelection;
            message.SetHandled();
        }
    }

    // A click may zoom: the status follows, and the click goes on to the page display.
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override {
        KVF_ColumnGlyph::HandleMouseLeftDown(message, secondTry);
        // The page display acts on a press in its second pass, which is still to come here, so the
        // update is queued instead of run at once.
        if (!secondTry)
            Dialog.QueueStatusUpdate();
    }
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) override {
        KVF_ColumnGlyph::HandleMouseLeftDoubleClick(message, secondTry);
        if (!secondTry)
            Dialog.QueueStatusUpdate();
    }

    // Keys are taken on the first pass and the base class is not called. A key that PerformKey
    // refuses stays unhandled.
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override {
        if (secondTry)
            return;
        if (PerformKey(message))
            message.SetHandled();
        // Queued for each key on this pass because the row and zoom keys call the display directly
        // instead of going through Perform, which would queue the update itself.
        Dialog.QueueStatusUpdate();
    }

private:
    // The toolbar buttons' keys press their buttons; the keys without a button act here.
    bool PerformKey(const KVF_DownKeyMessage &m) {
        PageDisplay *display = Dialog.GetPageDisplay();
        // Alt combinations are refused before any button or case is looked at, so Alt+Up does not
        // page.
        if (m.Alt)
            return false;
        if (Dialog.PressButtonOfKey(m))
            return true;
        switch (m.Key) {
        case Key_Up:
            display->GoBackRow();
            return true;
        case Key_Down:
            display->GoForwardRow();
            return true;
        case Key_Enter:
        case Key_Escape:
            Dialog.CloseDialog();
            return true;
        // On common keyboard layouts '+' and '=' share a key, as do '-' and '_'. Accepting both
        // characters makes the zoom keys work with or without Shift.
        case '+':
        case '=':
            display->ZoomIn();
            return true;
        case '-':
        case '_':
            display->ZoomOut();
            return true;
        default:
            break;
        }
        return false;
    }

    PrintPreviewDialogBox &Dialog;
};

bool PrintPreviewActionGlyph::IsDefaultButton(const KVF_ButtonGlyph *button) const {
    return button == Dialog.GetCloseButton();
}

std::string PrintPreviewActionGlyph::KeyOf(const KVF_ButtonGlyph *button) const {
    return Dialog.KeyOf(button);
}

KVF_Glyph *PrintPreviewDialogBox::MakeButton(const char *bitmap, const KV_String &tooltip,
                                             const ButtonKey &key, KV_Functor<void> action, bool repeat) {
    // The index is taken before push_back, so it names the entry about to be added. The callback
    // captures this number and not a reference to the entry, because the vector moves its entries
    // as it grows.
    const size_t index = KeyedButtons.size();
    auto *button = new KVF_CallbackStandardBitmapButtonGlyph(
        KV_String(bitmap), KV_Functor<void>([this, index] { Press(index); }));
    KeyedButtons.push_back({button, key, action});
    button->MakeFocusable();
    button->SetTooltipMessageText(tooltip);
    button->SetMouseAutorepeatMode(repeat ? KVF_ButtonGlyph::MouseAutorepeatMode_UpAndDown
                                          : KVF_ButtonGlyph::MouseAutorepeatMode_None);
    return button;
}

// A mouse tool's toggle: a Tab stop, pressed by its mnemonic as well as a click.
KVF_Glyph *MakeToolToggle(const char *bitmap, const char *tooltip, char mnemonic,
                          KVF_StandardCommandMessage *command, KVF_StandardCommandUpdateMessage *update,
                          KVF_ButtonGlyph **made) {
    auto *button = new KVF_StandardBitmapButtonGlyph(KV_String(bitmap), KVF_ButtonGlyph::ToggleMode_TwoState,
                                                     KVF_ButtonGlyph::State_Up);
    button->SetTooltipMessageText(tooltip);
    button->SetMnemonic(mnemonic);
    button->MakeFocusable();
    *made = button;
    // The row gets the adaptor, while the button inside it goes out through the last parameter:
    // the dialog needs the button's own pointer to answer KeyOf and to record presses.
    return new KVF_ButtonCommandAdaptorGlyph(button, command, update,
                                             KVF_ButtonCommandAdaptorGlyph::MessageDispatch_FromButton);
}

KVF_Glyph *Spacer() {
    return new KVF_HorizontalGlueGlyph(KVF_GetSizeMetric(KVF_SizeMetric_Space8).x);
}

// The finished tree is, from the outside in, the action glyph, the manager column, and in that the
// toolbar above the bordered page display. The toolbar's callbacks use Display, which is made
// after them; this works because they run on a press and not while the tree is being built.
KVF_Glyph *PrintPreviewDialogBox::Init_CreateClientGlyphTree() {
    using Action = void (PrintPreviewDialogBox::*)();
    auto *tools = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    KVF_ButtonGlyph *inspection = nullptr, *selection = nullptr;
    tools->AddToRightEdge(MakeToolToggle("KVF_MagnifyingGlassToolbarButtonBitmap",
                                         "Page Inspection Mouse Tool  (I)", InspectionToolMnemonic,
                                         new SetInspectionToolToggleCommandMessage,
                                         new SetInspectionToolToggleCommandUpdateMessage, &inspection));
    tools->AddToRightEdge(MakeToolToggle("KVF_PointingHandToolbarButtonBitmap",
                                         "Page Selection Mouse Tool  (S)", SelectionToolMnemonic,
                                         new SetSelectionToolToggleCommandMessage,
                                         new SetSelectionToolToggleCommandUpdateMessage, &selection));
    SetToolButtons(inspection, selection);
    tools->AddToRightEdge(Spacer());
    tools->AddToRightEdge(
        MakeButton("KVF_PageSetupToolbarButtonBitmap", KV_String("Page setup") + "  (Ctrl-Shift-P)",
                   {'P', true, true, "Ctrl+Shift+P"},
                   KV_Functor<void>(this, static_cast<Action>(&PrintPreviewDialogBox::RunPageSetup)), false));
    tools->AddToRightEdge(MakeButton(
        "KVF_PrintToolbarButtonBitmap", KV_Format("Print {$1}", Document.GetName()) + "  (Ctrl-P)",
        {'P', true, false, "Ctrl+P"},
        KV_Functor<void>(this, static_cast<Action>(&PrintPreviewDialogBox::PrintDocument)), false));
    tools->AddToRightEdge(Spacer());
    // A paging button as a row of data. The operation is a member pointer of the page display and
    // runs through Perform, so the status text follows the move.
    struct Paging {
        const char *Bitmap;
        const char *Tooltip;
        ButtonKey Key;
        void (PageDisplay::*Operation)();
        // True for the four buttons that move by a step, where holding the mouse down goes on
        // paging. The jumps to the first and last page gain nothing from repeating.
        bool Repeat;
    };
    const Paging paging[] = {
        {"KVF_BackToStartToolbarButtonBitmap",
         "Go to first page  (Home)",
         {Key_Home, false, false, "Home"},
         &PageDisplay::GoBackToStart,
         false},
        {"KVF_BackPageToolbarButtonBitmap",
         "Go back number of pages currently displayed on screen  (Page Up)",
         {Key_PageUp, false, false, "Page_Up"},
         &PageDisplay::GoBackPage,
         true},
        {"KVF_BackLineToolbarButtonBitmap",
         "Go back one page  (Left Arrow)",
         {Key_Left, false, false, "Left"},
         &PageDisplay::GoBackLine,
         true},
        {"KVF_ForwardLineToolbarButtonBitmap",
         "Go forward one page  (Right Arrow)",
         {Key_Right, false, false, "Right"},
         &PageDisplay::GoForwardLine,
         true},
        {"KVF_ForwardPageToolbarButtonBitmap",
         "Go forward number of pages currently displayed on screen  (Page Down)",
         {Key_PageDown, false, false, "Page_Down"},
         &PageDisplay::GoForwardPage,
         true},
        {"KVF_ForwardToEndToolbarButtonBitmap",
         "Go to last page  (End)",
         {Key_End, false, false, "End"},
         &PageDisplay::GoForwardToEnd,
         false},
    };
    for (const Paging &p : paging) {
        // Copied into a local so that the callback holds the pointer itself; the paging array is
        // gone once this method returns, while the button lives on.
        auto operation = p.Operation;
        tools->AddToRightEdge(MakeButton(p.Bitmap, p.Tooltip, p.Key,
                                         KV_Functor<void>([this, operation] { Perform(operation); }),
                                         p.Repeat));
    }
    tools->AddToRightEdge(Spacer());
    for (size_t i = 0; i < PageCountChoices.size(); ++i) {
        // For i = 2 the count n is 4, the key is Ctrl+3 and the tooltip reads "Show 4 pages at a
        // time  (Ctrl-3)". The enumerator's number is the count shown.
        const PageDisplay::NumPagesToShowType n = PageCountChoices[i].Pages;
        const KV_String tooltip =
            KV_Format(n == PageDisplay::NumPagesToShow_1 ? "Show {$1} page at a time  (Ctrl-{$2})"
                                                         : "Show {$1} pages at a time  (Ctrl-{$2})",
                      static_cast<int32_t>(n), static_cast<int32_t>(i + 1));
        tools->AddToRightEdge(MakeButton(PageCountChoices[i].Bitmap, tooltip, PageCountKeys[i],
                                         KV_Functor<void>([this, n] { ShowPages(n); }), false));
    }
    tools->AddToRightEdge(Spacer());
    // Starts empty. The update that is queued before Run gives it its first text.
    Status = new KVF_StoredLabelGlyph(KV_String());
    tools->AddToRightEdge(Status);
    tools->AddToRightEdge(Spacer());
    // Made apart from the keyed buttons: its C comes from the ampersand in the label, and the
    // manager's PerformKey closes the dialog for Enter and Escape.
    auto *close = new KVF_CallbackTextButtonGlyph(
        "&Close", KV_Functor<void>(this, static_cast<Action>(&PrintPreviewDialogBox::CloseDialog)));
    close->SetIsHorizontallyStretchable(false);
    tools->AddToRightEdge(close);
    CloseButton = close;

    // The display's constructor reads the printer geometry and paginates, so the page count is
    // known when the initial index is set below. An index past the end is brought back to the last
    // page.
    Display = new PageDisplay(Document);
    if (InitialFirstPageIndex != 0)
        Display->SetFirstPageIndexVisible(InitialFirstPageIndex);
    auto *manager = new PrintPreviewManagerGlyph(*this);
    manager->SetHorizontallyStretchable(true);
    manager->AddToBottom(tools);
    manager->AddToBottom(new KVF_BorderGlyph(Display, KVF_Canvas::Border_Sunken, 0));
    auto *root = new PrintPreviewActionGlyph(manager, *this);
    // Focus starts at Close: the button is put on the focus path in its row, then the row in the
    // manager.
    close->PutOnFocusPath();
    tools->PutOnFocusPath();
    return root;
}

// Pops the help-disabled level on every way out.
struct HelpDisabledScope {
    HelpDisabledScope() { KVF_Help_DisableHelpPush(); }
    ~HelpDisabledScope() { KVF_Help_DisableHelpPop(); }
    // A copy would pop the help-disabled level a second time when destroyed, so copying is ruled
    // out.
    HelpDisabledScope(const HelpDisabledScope &) = delete;
    HelpDisabledScope &operator=(const HelpDisabledScope &) = delete;
};

} // namespace

void KVFOxKVF_PrintPreviewDocument(const KVFO_Document &document, int32_t initialFirstPageIndex) {
    // Stored margins that leave no room on the page are refused before any of the preview is built.
    KV_PrinterManager::GetCurrentPrinterInfo();
    // Declared before the dialog and therefore destroyed after it, which keeps help disabled until
    // the dialog is gone, also when an exception ends the preview.
    HelpDisabledScope helpDisabled;
    const KVF_ApplicationMetrics *metrics = KVF_GetApplicationMetrics();
    KV_String title = metrics->GetAppName() + " " + metrics->GetAppVersion() + " - " + "Print Preview";
    // A nameless document adds nothing, so the title does not end in a dangling dash.
    if (!document.GetName().IsEmpty())
        title += " - " + document.GetName();
    PrintPreviewDialogBox dialog(title, document, initialFirstPageIndex);
    dialog.SetFillWorkAreaMode(true);
    // May be queued before the glyph tree exists, since UpdateStatus checks both the display and
    // the label before it uses them.
    dialog.QueueStatusUpdate();
    dialog.Run();
}
