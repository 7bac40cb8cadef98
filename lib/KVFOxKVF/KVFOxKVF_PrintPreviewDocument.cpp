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

namespace {

using PageDisplay = KVFOxKVF_PrintPreviewPageDisplayGlyph;

// Framework key codes; character keys arrive as their characters.
constexpr char Key_PageUp = 1, Key_PageDown = 2, Key_Home = 3, Key_End = 4, Key_Left = 11, Key_Enter = 13,
               Key_Right = 14, Key_Up = 15, Key_Down = 16, Key_Escape = 27;

struct PageCountChoice {
    const char *Bitmap;
    PageDisplay::NumPagesToShowType Pages;
};

// The page-count buttons in order; Ctrl+1 ... Ctrl+7 choose the same.
constexpr std::array<PageCountChoice, 7> PageCountChoices = {{
    {"KVFOxKVF_OnePage_ToolbarButtonBitmap", PageDisplay::NumPagesToShow_1},
    {"KVFOxKVF_TwoPages_ToolbarButtonBitmap", PageDisplay::NumPagesToShow_2},
    {"KVFOxKVF_FourPages_ToolbarButtonBitmap", PageDisplay::NumPagesToShow_4},
    {"KVFOxKVF_EightPages_ToolbarButtonBitmap", PageDisplay::NumPagesToShow_8},
    {"KVFOxKVF_SixteenPages_ToolbarButtonBitmap", PageDisplay::NumPagesToShow_16},
    {"KVFOxKVF_ThirtytwoPages_ToolbarButtonBitmap", PageDisplay::NumPagesToShow_32},
    {"KVFOxKVF_SixtyfourPages_ToolbarButtonBitmap", PageDisplay::NumPagesToShow_64},
}};

class SetInspectionToolToggleCommandMessage : public KVF_StandardCommandMessage {};
class SetSelectionToolToggleCommandMessage : public KVF_StandardCommandMessage {};
class SetInspectionToolToggleCommandUpdateMessage : public KVF_StandardToggleCommandUpdateMessage {};
class SetSelectionToolToggleCommandUpdateMessage : public KVF_StandardToggleCommandUpdateMessage {};

class PrintPreviewDialogBox : public KVF_DialogBox {
public:
    PrintPreviewDialogBox(const KV_String &title, const KVFO_Document &document,
                          int32_t initialFirstPageIndex)
        : KVF_DialogBox(Modal, title), Document(document), InitialFirstPageIndex(initialFirstPageIndex) {}
    // Queued status updates must not outlive the dialog they update.
    ~PrintPreviewDialogBox() override { KVF_ActionQueue::RemoveAllActions(this); }

    KVF_Glyph *Init_CreateClientGlyphTree() override;

    void QueueStatusUpdate() {
        if (StatusUpdateQueued)
            return;
        StatusUpdateQueued = true;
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
        Display->SetNumPagesVisible(n);
        QueueStatusUpdate();
    }
    void RunPageSetup() {
        KV_PrinterManager::RunPageSetupDialogBox();
        Display->NoteNewPageSetup();
        QueueStatusUpdate();
    }
    void PrintDocument() { Perform(&PageDisplay::Print); }
    void CloseDialog() { Close(); }

private:
    void UpdateStatus() {
        StatusUpdateQueued = false;
        if (Display && Status)
            Status->SetLabelText(Display->GetPagesDisplayedDescription());
    }
    KVF_Glyph *MakeButton(const char *bitmap, const KV_String &tooltip, KV_Functor<void> action, bool repeat);

    KVFO_Document Document;
    int32_t InitialFirstPageIndex;
    PageDisplay *Display = nullptr;
    KVF_StoredLabelGlyph *Status = nullptr;
    bool StatusUpdateQueued = false;
};

class PrintPreviewManagerGlyph : public KVF_ColumnGlyph {
public:
    explicit PrintPreviewManagerGlyph(PrintPreviewDialogBox &dialog)
        : KVF_ColumnGlyph(ColumnJustify_Left), Dialog(dialog) {}

    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override {
        KVF_ColumnGlyph::HandleCommand(message, secondTry);
        if (!secondTry || message.IsHandled())
            return;
        if (dynamic_cast<SetInspectionToolToggleCommandMessage *>(&message)) {
            Dialog.GetPageDisplay()->SetMouseTool(PageDisplay::MouseTool_PageInspection);
            message.SetHandled();
        } else if (dynamic_cast<SetSelectionToolToggleCommandMessage *>(&message)) {
            Dialog.GetPageDisplay()->SetMouseTool(PageDisplay::MouseTool_PageSelection);
            message.SetHandled();
        }
    }

    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override {
        KVF_ColumnGlyph::HandleUpdate(message, secondTry);
        if (!secondTry || message.IsHandled())
            return;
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
        if (!secondTry)
            Dialog.QueueStatusUpdate();
    }
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) override {
        KVF_ColumnGlyph::HandleMouseLeftDoubleClick(message, secondTry);
        if (!secondTry)
            Dialog.QueueStatusUpdate();
    }

    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override {
        if (secondTry)
            return;
        if (PerformKey(message))
            message.SetHandled();
        Dialog.QueueStatusUpdate();
    }

private:
    bool PerformKey(const KVF_DownKeyMessage &m) {
        PageDisplay *display = Dialog.GetPageDisplay();
        if (m.Alt)
            return false;
        switch (m.Key) {
        case Key_PageUp:
            display->GoBackPage();
            return true;
        case Key_PageDown:
            display->GoForwardPage();
            return true;
        case Key_Home:
            display->GoBackToStart();
            return true;
        case Key_End:
            display->GoForwardToEnd();
            return true;
        case Key_Left:
            display->GoBackLine();
            return true;
        case Key_Right:
            display->GoForwardLine();
            return true;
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
        case '+':
        case '=':
            display->ZoomIn();
            return true;
        case '-':
        case '_':
            display->ZoomOut();
            return true;
        case 'P':
        case 'p':
            if (!m.Control)
                return false;
            if (m.Shift)
                Dialog.RunPageSetup();
            else
                Dialog.PrintDocument();
            return true;
        default:
            break;
        }
        if (m.Control && m.Key >= '1' && m.Key <= '7') {
            display->SetNumPagesVisible(PageCountChoices[static_cast<size_t>(m.Key - '1')].Pages);
            return true;
        }
        return false;
    }

    PrintPreviewDialogBox &Dialog;
};

KVF_Glyph *PrintPreviewDialogBox::MakeButton(const char *bitmap, const KV_String &tooltip,
                                             KV_Functor<void> action, bool repeat) {
    auto *button = new KVF_CallbackStandardBitmapButtonGlyph(KV_String(bitmap), action);
    button->MakeFocusable();
    button->SetTooltipMessageText(tooltip);
    button->SetMouseAutorepeatMode(repeat ? KVF_ButtonGlyph::MouseAutorepeatMode_UpAndDown
                                          : KVF_ButtonGlyph::MouseAutorepeatMode_None);
    return button;
}

KVF_Glyph *MakeToolToggle(const char *bitmap, const char *tooltip, KVF_StandardCommandMessage *command,
                          KVF_StandardCommandUpdateMessage *update) {
    auto *button = new KVF_StandardBitmapButtonGlyph(KV_String(bitmap), KVF_ButtonGlyph::ToggleMode_TwoState,
                                                     KVF_ButtonGlyph::State_Up);
    button->SetTooltipMessageText(tooltip);
    return new KVF_ButtonCommandAdaptorGlyph(button, command, update,
                                             KVF_ButtonCommandAdaptorGlyph::MessageDispatch_FromButton);
}

KVF_Glyph *Spacer() {
    return new KVF_HorizontalGlueGlyph(KVF_GetSizeMetric(KVF_SizeMetric_Space8).x);
}

KVF_Glyph *PrintPreviewDialogBox::Init_CreateClientGlyphTree() {
    using Action = void (PrintPreviewDialogBox::*)();
    auto *tools = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    tools->AddToRightEdge(MakeToolToggle(
        "KVF_MagnifyingGlassToolbarButtonBitmap", "Page Inspection Mouse Tool",
        new SetInspectionToolToggleCommandMessage, new SetInspectionToolToggleCommandUpdateMessage));
    tools->AddToRightEdge(MakeToolToggle("KVF_PointingHandToolbarButtonBitmap", "Page Selection Mouse Tool",
                                         new SetSelectionToolToggleCommandMessage,
                                         new SetSelectionToolToggleCommandUpdateMessage));
    tools->AddToRightEdge(Spacer());
    tools->AddToRightEdge(
        MakeButton("KVF_PageSetupToolbarButtonBitmap", KV_String("Page setup") + "  (Ctrl-Shift-P)",
                   KV_Functor<void>(this, static_cast<Action>(&PrintPreviewDialogBox::RunPageSetup)), false));
    tools->AddToRightEdge(MakeButton(
        "KVF_PrintToolbarButtonBitmap", KV_Format("Print {$1}", Document.GetName()) + "  (Ctrl-P)",
        KV_Functor<void>(this, static_cast<Action>(&PrintPreviewDialogBox::PrintDocument)), false));
    tools->AddToRightEdge(Spacer());
    struct Paging {
        const char *Bitmap;
        const char *Tooltip;
        void (PageDisplay::*Operation)();
        bool Repeat;
    };
    const Paging paging[] = {
        {"KVF_BackToStartToolbarButtonBitmap", "Go to first page  (Home)", &PageDisplay::GoBackToStart,
         false},
        {"KVF_BackPageToolbarButtonBitmap",
         "Go back number of pages currently displayed on screen  (Page Up)", &PageDisplay::GoBackPage, true},
        {"KVF_BackLineToolbarButtonBitmap", "Go back one page  (Left Arrow)", &PageDisplay::GoBackLine, true},
        {"KVF_ForwardLineToolbarButtonBitmap", "Go forward one page  (Right Arrow)",
         &PageDisplay::GoForwardLine, true},
        {"KVF_ForwardPageToolbarButtonBitmap",
         "Go forward number of pages currently displayed on screen  (Page Down)", &PageDisplay::GoForwardPage,
         true},
        {"KVF_ForwardToEndToolbarButtonBitmap", "Go to last page  (End)", &PageDisplay::GoForwardToEnd,
         false},
    };
    for (const Paging &p : paging) {
        auto operation = p.Operation;
        tools->AddToRightEdge(MakeButton(
            p.Bitmap, p.Tooltip, KV_Functor<void>([this, operation] { Perform(operation); }), p.Repeat));
    }
    tools->AddToRightEdge(Spacer());
    for (size_t i = 0; i < PageCountChoices.size(); ++i) {
        const PageDisplay::NumPagesToShowType n = PageCountChoices[i].Pages;
        const KV_String tooltip =
            KV_Format(n == PageDisplay::NumPagesToShow_1 ? "Show {$1} page at a time  (Ctrl-{$2})"
                                                         : "Show {$1} pages at a time  (Ctrl-{$2})",
                      static_cast<int32_t>(n), static_cast<int32_t>(i + 1));
        tools->AddToRightEdge(MakeButton(PageCountChoices[i].Bitmap, tooltip,
                                         KV_Functor<void>([this, n] { ShowPages(n); }), false));
    }
    tools->AddToRightEdge(Spacer());
    Status = new KVF_StoredLabelGlyph(KV_String());
    tools->AddToRightEdge(Status);
    tools->AddToRightEdge(Spacer());
    auto *close = new KVF_CallbackTextButtonGlyph(
        "&Close", KV_Functor<void>(this, static_cast<Action>(&PrintPreviewDialogBox::CloseDialog)));
    close->SetIsHorizontallyStretchable(false);
    tools->AddToRightEdge(close);

    Display = new PageDisplay(Document);
    if (InitialFirstPageIndex != 0)
        Display->SetFirstPageIndexVisible(InitialFirstPageIndex);
    auto *manager = new PrintPreviewManagerGlyph(*this);
    manager->SetHorizontallyStretchable(true);
    manager->AddToBottom(tools);
    manager->AddToBottom(new KVF_BorderGlyph(Display, KVF_Canvas::Border_Sunken, 0));
    auto *root = new KVF_DialogActionGlyph(manager);
    close->PutOnFocusPath();
    tools->PutOnFocusPath();
    return root;
}

// Pops the help-disabled level on every way out.
struct HelpDisabledScope {
    HelpDisabledScope() { KVF_Help_DisableHelpPush(); }
    ~HelpDisabledScope() { KVF_Help_DisableHelpPop(); }
    HelpDisabledScope(const HelpDisabledScope &) = delete;
    HelpDisabledScope &operator=(const HelpDisabledScope &) = delete;
};

} // namespace

void KVFOxKVF_PrintPreviewDocument(const KVFO_Document &document, int32_t initialFirstPageIndex) {
    // Stored margins that leave no room on the page are refused before any of the preview is built.
    KV_PrinterManager::GetCurrentPrinterInfo();
    HelpDisabledScope helpDisabled;
    const KVF_ApplicationMetrics *metrics = KVF_GetApplicationMetrics();
    KV_String title = metrics->GetAppName() + " " + metrics->GetAppVersion() + " - " + "Print Preview";
    if (!document.GetName().IsEmpty())
        title += " - " + document.GetName();
    PrintPreviewDialogBox dialog(title, document, initialFirstPageIndex);
    dialog.SetFillWorkAreaMode(true);
    dialog.QueueStatusUpdate();
    dialog.Run();
}
