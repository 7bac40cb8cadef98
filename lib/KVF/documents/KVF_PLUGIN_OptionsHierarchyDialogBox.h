#pragma once
// The multi-page settings dialog: a tree of page labels on the left and the selected page on the
// right under its title. Each page builds its controls the first time it is shown, is validated
// before the user may leave it, and takes part in loading, saving, undoing and restoring with the
// other pages. A page that fails validation keeps the list on itself; "Undo Page" brings back the
// values the page had when the dialog opened; Cancel restores every page. The dialog remembers in
// its configuration folder which page had the focus and which tree nodes were open.

#include "KVF_Message.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KV_Map.h"
#include "KV_String.h"

#include <vector>

class KVF_ChangeableClientNullContainerGlyph;
class KVF_ColumnGlyph;
class KVF_Glyph;
class KVF_ListGlyph;
class KVF_ListGlyphElement;
class KVF_StoredLabelGlyph;
class KV_RegistryFolder;

class KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage(const KV_String &pageLabel,
                                             KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parentPage);
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage(const KV_String &description, const KV_String &pageLabel,
                                             KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parentPage);
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage(const KVF_PLUGIN_OptionsHierarchyDialogBoxPage &) = delete;
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage &
    operator=(const KVF_PLUGIN_OptionsHierarchyDialogBoxPage &) = delete;
    virtual ~KVF_PLUGIN_OptionsHierarchyDialogBoxPage();

    virtual void AddClientControls(KVF_ColumnGlyph *) {}
    virtual void LoadControls() const {}
    virtual void SaveControls() {}
    virtual void SaveData() {}
    virtual void RestoreData() {}
    // Reports a problem with ReportPageValidationError.
    virtual void ValidatePage() {}
    virtual void RespondToControlChange(KVF_NotificationMessage &) {}
    virtual bool Cust_SaveControlsUponFocusLoss() const { return false; }
    virtual bool Cust_AlwaysRebuildClientUponFocusGain() const { return false; }

    void SetInitialFocusGlyph(KVF_Glyph *glyph) { InitialFocusGlyph = glyph; }
    KVF_Glyph *GetInitialFocusGlyph() const { return InitialFocusGlyph; }
    void AddHelpTopic(const KV_String &topic, int32_t order);
    const KV_String &GetHelpTopics() const { return HelpTopics; }
    const KV_String &GetDescription() const { return Description; }
    const KV_String &GetPageLabel() const { return PageLabel; }
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *GetParentPage() const { return ParentPage; }
    // The labels from the top-level page down to this one, joined by " - ".
    KV_String GetCumulativePageLabel() const;
    // Built on the first call: the page's controls in a column, wrapped for sizing.
    KVF_Glyph *GetClient();
    bool HasClient() const { return ClientGlyph != nullptr; }
    // The dialog takes the client back to delete it; the page builds a new one next time.
    void ForgetClient() { ClientGlyph = nullptr; }

    // Shows the error over the invalid glyph, then throws the user's cancel.
    [[noreturn]] static void ReportPageValidationError(const KV_String &title, const KV_String &message,
                                                       KVF_Glyph *relatedGlyph, KVF_Glyph *invalidGlyph);

    // Handed to RespondToControlChange whenever the page's controls have been (re)loaded.
    static KVF_NotificationMessage &DummyNotificationMessage();

private:
    KV_String Description;
    KV_String PageLabel;
    KV_String HelpTopics;
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *ParentPage;
    KVF_Glyph *ClientGlyph = nullptr;
    KVF_Glyph *InitialFocusGlyph = nullptr;
};

class KVF_PLUGIN_OptionsHierarchyDialogBox : public KVF_StandardDialogBox {
public:
    explicit KVF_PLUGIN_OptionsHierarchyDialogBox(const KV_String &title);
    ~KVF_PLUGIN_OptionsHierarchyDialogBox() override;

    void Close() override;
    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override;
    void LoadControls() override;
    void SaveControls() override;
    void ValidateControls() override;
    void SaveData() override;
    void RestoreData() override;
    void Init_AddButtons() override;
    // Ctrl+Tab goes to the next page of the list (its nodes opened as needed), Ctrl+Shift+Tab to
    // the one before, round from the last to the first, wherever the focus is.
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

    virtual void SaveUserConfiguration(KV_RegistryFolder *folder) const;
    virtual void LoadUserConfiguration(KV_RegistryFolder *folder);
    virtual void RespondToUndoPageButton();
    virtual bool Cust_ShowApplyButton() const { return false; }

    // The dialog owns the page from here on; a child page must come after its parent.
    void AddPage(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page);
    void SetInitialPage(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page) { InitialPage = page; }
    // The added page with this label; nothing changes when none has it.
    void SetInitialPage(const KV_String &pageLabel);
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *GetCurrentPage() const { return CurrentPage; }
    void RespondToOptionsPageSelection(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page);

    KVF_ListGlyph *GetPageList() const { return OptionsPageList; }
    KVF_StoredLabelGlyph *GetPageTitleLabel() const { return PageTitleLabel; }
    KVF_ListGlyphElement *GetPageElement(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page) const;

private:
    // Calls the operation for every added page, built or not.
    template <class F> void ForEachPage(F f) const;
    void ReloadPage(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page);
    // Chooses the page after (+1) or before (-1) the current one in the list's order, as a click
    // on its label does.
    void GoToNeighbouringPage(int direction);
    // While a menu record is kept, a "page INDEX COUNT LABEL" line for the page shown: its place in
    // the list's order from 1, the number of pages, and its label as the page's title shows it.
    void RecordPage() const;

    KVF_ListGlyph *OptionsPageList;
    KVF_StoredLabelGlyph *PageTitleLabel = nullptr;
    KVF_ChangeableClientNullContainerGlyph *PageContainer = nullptr;
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *CurrentPage = nullptr;
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *InitialPage = nullptr;
    KV_Map<KVF_PLUGIN_OptionsHierarchyDialogBoxPage *, KVF_ListGlyphElement *> OptionsPageMap;
};

// The row holding the page list and the page area: it turns the list's selection changes into
// page changes and hands every notification and help request to the page on screen.
class KVF_PLUGIN_OptionsHierarchyDialogBoxPrimaryOrganizerGlyph : public KVF_RowGlyph {
public:
    explicit KVF_PLUGIN_OptionsHierarchyDialogBoxPrimaryOrganizerGlyph(
        KVF_PLUGIN_OptionsHierarchyDialogBox &dialog);
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleHelp(KVF_HelpMessage &message, bool secondTry) override;

private:
    KVF_PLUGIN_OptionsHierarchyDialogBox &Dialog;
};
