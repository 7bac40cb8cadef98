#pragma once
// The one view of a grid document: a "&Summary" tab showing the written summary of the grid and a
// "&Details" tab with the tree of the grid file's sections beside the content of the selected
// one. The view also carries out the grid menu's transformations on its document. Every update of
// the document rebuilds both the summary and the section list.

#include "KVF_ListGlyphElements.h"
#include "KVF_PLUGIN_DocumentViewGlyph.h"
#include "KVF_PLUGIN_DocumentViewType.h"

class KVFO_DocumentStream;
class KVF_ChangeableClientNullContainerGlyph;
class KVF_ListGlyph;
class KVF_StoredLabelGlyph;
class KVF_TabSelectableClientGlyph;
class LumaraGridDocumentInstance;
class SRBGF_Section;

class LumaraStandardGridDocumentViewType : public KVF_PLUGIN_DocumentViewType {
public:
    KVF_PLUGIN_DocumentViewGlyph *CreateNew() override;
};

// One section of the grid file in the section list; the section belongs to the document's tree.
class LumaraStandardGridDocument_SRBGFSection_ListElement : public KVF_BitmapAndStringListGlyphElement {
public:
    explicit LumaraStandardGridDocument_SRBGFSection_ListElement(const SRBGF_Section *section)
        : Section(section) {}
    // From the section's address, so that open and selected states survive a rebuild.
    KV_UID GetId() const override;
    KV_String GetText() const override;
    KVR_Bitmap GetBitmap(const KVF_ListGlyphElementDrawState *state) const override;
    const SRBGF_Section *GetSection() const { return Section; }

private:
    const SRBGF_Section *Section;
};

class LumaraStandardGridDocumentViewGlyph : public KVF_PLUGIN_DocumentViewGlyph {
public:
    explicit LumaraStandardGridDocumentViewGlyph(KVF_PLUGIN_DocumentViewType *viewType);

    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    KVF_Glyph *Init_CreateClient() override;
    KVF_ButtonImage GetBitmap() const override;
    void Update() override;
    // The document's name, marked while the grid has changes that are not saved.
    KV_String GetLabel() const override;

    LumaraGridDocumentInstance *GetGridDocumentInstance() const;
    void WriteSummaryView(KVFO_DocumentStream &stream) const;

    // For tests and the walk-through: the parts of the client.
    KVF_TabSelectableClientGlyph *GetTabs() const { return Tabs; }
    KVF_ChangeableClientNullContainerGlyph *GetSummaryContainer() const { return SummaryContainer; }
    KVF_ListGlyph *GetSectionList() const { return SectionList; }
    KVF_StoredLabelGlyph *GetDetailsLabel() const { return DetailsLabel; }
    KVF_Glyph *GetDetailsPane() const { return DetailsPane; }
    // The holder of the selected section's contents, within the details pane.
    KVF_Glyph *GetDetailsContents() const;

private:
    void UpdateSummaryView();
    void UpdateLeftPaneLabel();
    void RebuildSectionList();
    void RespondToSectionSelection(const SRBGF_Section &section);
    // Whether a message should go on to the summary: its tab is shown and the focus is elsewhere.
    bool SummaryShouldSeeMessages() const;

    KVF_TabSelectableClientGlyph *Tabs = nullptr;
    KVF_ChangeableClientNullContainerGlyph *SummaryContainer = nullptr;
    KVF_StoredLabelGlyph *LeftPaneLabel = nullptr;
    KVF_ListGlyph *SectionList = nullptr;
    KVF_StoredLabelGlyph *DetailsLabel = nullptr;
    KVF_ChangeableClientNullContainerGlyph *DetailsContainer = nullptr;
    KVF_Glyph *DetailsPane = nullptr;
};
