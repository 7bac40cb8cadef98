#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"

#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_ChangeableClientNullContainerGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_Help.h"
#include "KVF_LabelGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_ValidationFailure.h"
#include "KV_Assert.h"
#include "KV_Exception.h"

#include <w32si_record.h>

#include <string>

namespace {
const char *const SourceFile = "KVF_PLUGIN_OptionsHierarchyDialogBox";

// The framework's key code of Tab.
constexpr char Key_Tab = 9;

using SizeOptions = KVF_DesiredSizeModificationGlyph;
// The page list's wrapper fixes the horizontal sizes and passes the list's vertical ones.
constexpr uint32_t PageListSizing =
    SizeOptions::KeepMinimumWidth | SizeOptions::KeepNaturalWidth | SizeOptions::KeepMaximumWidth;
// A page client takes all six sizes from its wrapper.
constexpr uint32_t PageClientSizing = PageListSizing | SizeOptions::KeepMinimumHeight |
                                      SizeOptions::KeepNaturalHeight | SizeOptions::KeepMaximumHeight;

// The list element of one page.
class OptionsHierarchyListGlyphElement : public KVF_StringListGlyphElement {
public:
    explicit OptionsHierarchyListGlyphElement(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page) : Page(page) {}
    KV_String GetText() const override { return Page->GetPageLabel(); }
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *GetPage() const { return Page; }

private:
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *Page;
};
} // namespace

// ---- Page ----

KVF_PLUGIN_OptionsHierarchyDialogBoxPage::KVF_PLUGIN_OptionsHierarchyDialogBoxPage(
    const KV_String &pageLabel, KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parentPage)
    : PageLabel(pageLabel), ParentPage(parentPage) {}

KVF_PLUGIN_OptionsHierarchyDialogBoxPage::KVF_PLUGIN_OptionsHierarchyDialogBoxPage(
    const KV_String &description, const KV_String &pageLabel,
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parentPage)
    : Description(description), PageLabel(pageLabel), ParentPage(parentPage) {}

KVF_PLUGIN_OptionsHierarchyDialogBoxPage::~KVF_PLUGIN_OptionsHierarchyDialogBoxPage() {
    delete ClientGlyph;
}

void KVF_PLUGIN_OptionsHierarchyDialogBoxPage::AddHelpTopic(const KV_String &topic, int32_t order) {
    KVF_Help_AppendTopic(HelpTopics, topic, order);
}

KV_String KVF_PLUGIN_OptionsHierarchyDialogBoxPage::GetCumulativePageLabel() const {
    if (!ParentPage)
        return PageLabel;
    return ParentPage->GetCumulativePageLabel() + " - " + PageLabel;
}

KVF_Glyph *KVF_PLUGIN_OptionsHierarchyDialogBoxPage::GetClient() {
    if (ClientGlyph)
        return ClientGlyph;
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    AddClientControls(column);
    column->Initialize();
    // The natural width of four thirds of the work area asks for all the room there is; the
    // dialog's window is still kept within the work area, the page then getting its minimum or more.
    const KV_Rectangle<int32_t> work = KVF_GetApplicationMonitorWorkspaceArea();
    auto *sized = new KVF_DesiredSizeModificationGlyph(column, PageClientSizing);
    sized->SetHorizontalDesiredSize((4 * work.width) / 3, work.width / 3, KVF_UnlimitedSize);
    sized->SetVerticalDesiredSize((2 * work.height) / 3, work.height / 5, KVF_UnlimitedSize);
    ClientGlyph = sized;
    LoadControls();
    RespondToControlChange(DummyNotificationMessage());
    return ClientGlyph;
}

void KVF_PLUGIN_OptionsHierarchyDialogBoxPage::ReportPageValidationError(const KV_String &title,
                                                                         const KV_String &message,
                                                                         KVF_Glyph *relatedGlyph,
                                                                         KVF_Glyph *invalidGlyph) {
    {
        KVF_ErrorMessageDialogBox box(title, message, relatedGlyph,
                                      KVF_SimpleMessageDialogBox::PredefinedBitmap_Error,
                                      KVF_MessageDialogBox::SelectedButton_OK);
        if (invalidGlyph)
            box.AddInvalidGlyph(invalidGlyph);
        box.Run();
    }
    throw KV_CancelCurrentOperationException();
}

KVF_NotificationMessage &KVF_PLUGIN_OptionsHierarchyDialogBoxPage::DummyNotificationMessage() {
    static KVF_NotificationMessage message;
    return message;
}

// ---- Organizer row ----

KVF_PLUGIN_OptionsHierarchyDialogBoxPrimaryOrganizerGlyph::
    KVF_PLUGIN_OptionsHierarchyDialogBoxPrimaryOrganizerGlyph(KVF_PLUGIN_OptionsHierarchyDialogBox &dialog)
    : KVF_RowGlyph(RowJustify_Bottom), Dialog(dialog) {}

void KVF_PLUGIN_OptionsHierarchyDialogBoxPrimaryOrganizerGlyph::HandleNotification(
    KVF_NotificationMessage &message, bool secondTry) {
    KVF_RowGlyph::HandleNotification(message, secondTry);
    if (secondTry || message.IsHandled())
        return;
    auto *change = dynamic_cast<KVF_ListSelectionChangeNotificationMessage *>(&message);
    if (change && change->GetList() == Dialog.GetPageList()) {
        auto *element =
            dynamic_cast<OptionsHierarchyListGlyphElement *>(change->GetList()->GetFocusElement());
        KV_AssertText(element, "Element", SourceFile);
        if (element) {
            Dialog.RespondToOptionsPageSelection(element->GetPage());
            message.SetHandled();
        }
    }
    if (KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page = Dialog.GetCurrentPage())
        page->RespondToControlChange(message);
}

void KVF_PLUGIN_OptionsHierarchyDialogBoxPrimaryOrganizerGlyph::HandleHelp(KVF_HelpMessage &message,
                                                                           bool secondTry) {
    KVF_RowGlyph::HandleHelp(message, secondTry);
    if (KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page = Dialog.GetCurrentPage())
        KVF_Help_HandleHelpMessage(page->GetHelpTopics(), message, secondTry);
}

// ---- Dialog ----

KVF_PLUGIN_OptionsHierarchyDialogBox::KVF_PLUGIN_OptionsHierarchyDialogBox(const KV_String &title)
    : KVF_StandardDialogBox(Modal, title, ButtonsBelowRight, false),
      OptionsPageList(new KVF_ListGlyph(KVF_ListGlyph::ListMode_Hierarchical)) {
    AddHelpTopic("KVF_MultiplePageDialogBoxes_id", -100);
}

KVF_PLUGIN_OptionsHierarchyDialogBox::~KVF_PLUGIN_OptionsHierarchyDialogBox() {
    if (IsOpen())
        Close();
    // The current client goes back to its page, which deletes it with every other page's.
    if (PageContainer)
        PageContainer->SetClient(nullptr, KVF_ChangeableClientNullContainerGlyph::ExistingClient_Remove);
    ForEachPage([](KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page) { delete page; });
    OptionsPageMap.Clear();
    // A list never placed in a dialog tree is still the dialog's.
    if (!OptionsPageList->GetParent())
        delete OptionsPageList;
}

template <class F> void KVF_PLUGIN_OptionsHierarchyDialogBox::ForEachPage(F f) const {
    // Collected first: the operation may delete the page.
    std::vector<KVF_PLUGIN_OptionsHierarchyDialogBoxPage *> pages;
    for (KV_ReadOnlyIterator<KVF_PLUGIN_OptionsHierarchyDialogBoxPage *> it = OptionsPageMap.GetKeyIterator();
         it.IsValid(); it.Increment())
        pages.push_back(it.Value());
    for (KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page : pages)
        f(page);
}

KVF_ListGlyphElement *
KVF_PLUGIN_OptionsHierarchyDialogBox::GetPageElement(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page) const {
    KVF_ListGlyphElement *element = nullptr;
    OptionsPageMap.GetValue(page, element);
    return element;
}

void KVF_PLUGIN_OptionsHierarchyDialogBox::AddPage(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page) {
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent = page->GetParentPage();
    auto *element = new OptionsHierarchyListGlyphElement(page);
    if (parent) {
        KVF_ListGlyphElement *parentElement = GetPageElement(parent);
        KV_AssertText(parentElement, "OptionsPageMap.ContainsKey (ParentPage)", SourceFile);
        if (parentElement)
            OptionsPageList->InsertAsLastChild(parentElement, element);
        else
            OptionsPageList->InsertAsLastRoot(element);
    } else {
        OptionsPageList->InsertAsLastRoot(element);
    }
    OptionsPageMap[page] = element;
}

void KVF_PLUGIN_OptionsHierarchyDialogBox::SetInitialPage(const KV_String &pageLabel) {
    ForEachPage([&](KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page) {
        if (page->GetPageLabel() == pageLabel)
            InitialPage = page;
    });
}

void KVF_PLUGIN_OptionsHierarchyDialogBox::Init_AddClientControls(KVF_ColumnGlyph *organizer) {
    auto *row = new KVF_PLUGIN_OptionsHierarchyDialogBoxPrimaryOrganizerGlyph(*this);
    row->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space12).x);
    organizer->AddToEnd(row);

    auto *left = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    OptionsPageList->SetNodeBitmapSet(KVF_ListGlyph::ListNodeBitmapSet_Plain);
    OptionsPageList->SetShowHierarchicalLines(false);
    OptionsPageList->ActivateChangeNotificationDelay();
    auto *sizedList = new KVF_DesiredSizeModificationGlyph(OptionsPageList, PageListSizing);
    sizedList->SetHorizontallyRigidDesiredSize(OptionsPageList->GetRequiredWidthToShowAllElements());
    auto *listLabel = new KVF_StoredAttributeClientLabelGlyph(
        sizedList, "&Option Categories", KVF_ClientLabelGlyph::LabelPosition_AboveIndented);
    listLabel->SetHorizontalMargin(0);
    left->AddToEnd(listLabel);
    row->AddToEnd(left);

    auto *right = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    PageTitleLabel = new KVF_StoredLabelGlyph("");
    PageContainer = new KVF_ChangeableClientNullContainerGlyph();
    right->AddToEnd(PageTitleLabel);
    right->AddToEnd(new KVF_VerticalGlueGlyph(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y));
    right->AddToEnd(PageContainer);
    row->AddToEnd(right);

    OptionsPageList->SetFocusToTopElement();
    LoadUserConfiguration(GetUserConfigurationFolder());
    KVF_ListGlyphElement *initial = InitialPage ? GetPageElement(InitialPage) : nullptr;
    if (initial) {
        if (!OptionsPageList->IsOpenToRoot(initial))
            OptionsPageList->OpenToRoot(initial);
        OptionsPageList->SimulateUserChoosingElement(initial, false);
    }
    OptionsPageList->ManuallyDispatchListChangeNotification();
    if (initial && InitialPage->GetInitialFocusGlyph())
        InitialPage->GetInitialFocusGlyph()->PutOnFocusPath();
}

void KVF_PLUGIN_OptionsHierarchyDialogBox::Init_AddButtons() {
    // OK and Cancel answer Enter and Escape and leave their letters to the pages; Undo Page and
    // Apply have no other key. Each takes a letter the pages leave free: U and A are theirs
    // ("&Undo system enabled", a list's "Move &Up", a grid's "&Add Row").
    SetAddMenomicsToStandardButtons(false);
    AddOKButton(nullptr, true, KV_Functor<void>());
    AddCancelButton(nullptr, false, KV_Functor<void>());
    AddButton("Undo Pa&ge", false, [this] { RespondToUndoPageButton(); });
    if (Cust_ShowApplyButton())
        AddApplyButton(new KVF_StandardTextButtonGlyph("  Appl&y  ", KVF_ButtonGlyph::ToggleMode_OneState,
                                                       KVF_ButtonGlyph::State_Up),
                       false, KV_Functor<void>());
}

void KVF_PLUGIN_OptionsHierarchyDialogBox::RespondToOptionsPageSelection(
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page) {
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *old = CurrentPage;
    if (page == old)
        return;
    using Container = KVF_ChangeableClientNullContainerGlyph;
    Container::ExistingClientActionType action = Container::ExistingClient_Remove;
    if (old) {
        try {
            KVF_InsureValidated(old->GetClient());
            old->ValidatePage();
        } catch (...) {
            OptionsPageList->Select(GetPageElement(old), true);
            throw;
        }
        if (old->Cust_AlwaysRebuildClientUponFocusGain()) {
            old->SaveControls();
            old->ForgetClient();
            action = Container::ExistingClient_Delete;
        } else if (old->Cust_SaveControlsUponFocusLoss()) {
            old->SaveControls();
        }
    }
    CurrentPage = page;
    PageTitleLabel->SetLabelText(page->GetCumulativePageLabel() + " Options");
    PageContainer->SetClient(page->GetClient(), action);
    RecordPage();
}

void KVF_PLUGIN_OptionsHierarchyDialogBox::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    KVF_StandardDialogBox::HandleKey(message, secondTry);
    if (secondTry || message.IsHandled() || message.Key != Key_Tab ||
        !message.Modifiers(KVF_Shift_Any, KVF_Control_Down, KVF_Alt_Up))
        return;
    message.SetHandled();
    GoToNeighbouringPage(message.Shift ? -1 : +1);
}

void KVF_PLUGIN_OptionsHierarchyDialogBox::GoToNeighbouringPage(int direction) {
    KVF_ListGlyphElement *current = CurrentPage ? GetPageElement(CurrentPage) : nullptr;
    KVF_ListGlyphElement *next = nullptr;
    if (current)
        next = direction > 0 ? OptionsPageList->GetNext(current, KVF_ListGlyph::Subset_All)
                             : OptionsPageList->GetPrev(current, KVF_ListGlyph::Subset_All);
    if (!next && direction > 0)
        next = OptionsPageList->GetFirst();
    if (!next)
        for (KVF_ListGlyphElement *e = OptionsPageList->GetFirst(); e;
             e = OptionsPageList->GetNext(e, KVF_ListGlyph::Subset_All))
            next = e;
    if (!next || next == current)
        return;
    if (!OptionsPageList->IsOpenToRoot(next))
        OptionsPageList->OpenToRoot(next);
    OptionsPageList->SimulateUserChoosingElement(next, false);
    OptionsPageList->ManuallyDispatchListChangeNotification();
}

void KVF_PLUGIN_OptionsHierarchyDialogBox::RecordPage() const {
    if (!W32SI_Recording() || !CurrentPage)
        return;
    const KVF_ListGlyphElement *current = GetPageElement(CurrentPage);
    int index = 0, count = 0;
    for (KVF_ListGlyphElement *e = OptionsPageList->GetFirst(); e;
         e = OptionsPageList->GetNext(e, KVF_ListGlyph::Subset_All)) {
        ++count;
        if (e == current)
            index = count;
    }
    W32SI_RecordLine("page", {std::to_string(index), std::to_string(count),
                              CurrentPage->GetCumulativePageLabel().GetCharPtr()});
}

void KVF_PLUGIN_OptionsHierarchyDialogBox::ReloadPage(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page) {
    page->LoadControls();
    page->RespondToControlChange(KVF_PLUGIN_OptionsHierarchyDialogBoxPage::DummyNotificationMessage());
}

void KVF_PLUGIN_OptionsHierarchyDialogBox::LoadControls() {
    ForEachPage([this](KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page) {
        if (page->HasClient())
            ReloadPage(page);
    });
}

void KVF_PLUGIN_OptionsHierarchyDialogBox::SaveControls() {
    // Pages never shown keep their data as it was.
    ForEachPage([](KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page) {
        if (page->HasClient())
            page->SaveControls();
    });
}

void KVF_PLUGIN_OptionsHierarchyDialogBox::ValidateControls() {
    KVF_StandardDialogBox::ValidateControls();
    KV_AssertText(CurrentPage, "CurrentPage", SourceFile);
    // The other pages were validated when the user left them.
    if (CurrentPage)
        CurrentPage->ValidatePage();
}

void KVF_PLUGIN_OptionsHierarchyDialogBox::SaveData() {
    ForEachPage([](KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page) { page->SaveData(); });
}

void KVF_PLUGIN_OptionsHierarchyDialogBox::RestoreData() {
    ForEachPage([](KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page) { page->RestoreData(); });
}

void KVF_PLUGIN_OptionsHierarchyDialogBox::RespondToUndoPageButton() {
    KV_AssertText(CurrentPage, "CurrentPage", SourceFile);
    if (!CurrentPage)
        return;
    CurrentPage->RestoreData();
    ReloadPage(CurrentPage);
}

void KVF_PLUGIN_OptionsHierarchyDialogBox::SaveUserConfiguration(KV_RegistryFolder *folder) const {
    KV_AssertText(OptionsPageList, "OptionsPageList", SourceFile);
    if (folder && OptionsPageList)
        OptionsPageList->SaveUserConfiguration(folder);
}

void KVF_PLUGIN_OptionsHierarchyDialogBox::LoadUserConfiguration(KV_RegistryFolder *folder) {
    KV_AssertText(OptionsPageList, "OptionsPageList", SourceFile);
    if (!OptionsPageList)
        return;
    if (folder)
        OptionsPageList->LoadUserConfiguration(folder, KVF_ListGlyph::DefaultElementOpenState_Open);
    else
        OptionsPageList->OpenAll();
}

void KVF_PLUGIN_OptionsHierarchyDialogBox::Close() {
    if (IsOpen())
        SaveUserConfiguration(GetUserConfigurationFolder());
    KVF_StandardDialogBox::Close();
}
