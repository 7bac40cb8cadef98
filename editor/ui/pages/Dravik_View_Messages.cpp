// The messages page: the message set of the latest case check or run as a formatted document
// that scrolls by itself, with "Go to" links that open the page of the object or object type a
// message is about, focusing the field the message names where it names one. The reading position
// is kept in the messages object, so the document comes back where the analyst left it each time
// the page is built again.

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_FormatMessageSet.h"
#include "Dravik_GoToField.h"
#include "Dravik_Model.h"
#include "Dravik_View.h"
#include "Dravik_ViewId.h"

#include "KVFOxKVF_DocumentDisplayGlyph.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_UID.h"

namespace {
// Starts a link target that jumps inside the case; the text form of a UID follows.
const KV_String ChunkIdPrefix = "~~ChunkId~~";
} // namespace

// The document of the messages page; its case links go to pages of the case, any other link is
// followed as in every document.
class Dravik_View_Messages_DocumentDisplayGlyph : public KVFOxKVF_DocumentDisplayGlyph {
public:
    using KVFOxKVF_DocumentDisplayGlyph::KVFOxKVF_DocumentDisplayGlyph;
    void FollowLink(const KV_String &target) override;
    void DrawSelf(KVF_Canvas &canvas) override {
        KVFOxKVF_DocumentDisplayGlyph::DrawSelf(canvas);
        Drawn = true;
    }
    // Until the first drawing the initial scroll amount has not been applied, and the amount read
    // back is not where the analyst is.
    bool HasBeenDrawn() const { return Drawn; }

private:
    bool Drawn = false;
};

void Dravik_View_Messages_DocumentDisplayGlyph::FollowLink(const KV_String &target) {
    if (!(target.Left(ChunkIdPrefix.GetLength()) == ChunkIdPrefix)) {
        KVFOxKVF_DocumentDisplayGlyph::FollowLink(target);
        return;
    }
    // The id, and after the field marker the key of the field the message is about.
    KV_String idText = target.Right(target.GetLength() - ChunkIdPrefix.GetLength());
    KV_String fieldKey;
    const int32_t marker = idText.FindIndexOfFirstOccurrence(Dravik_MessageLinkFieldMarker());
    if (marker >= 0) {
        fieldKey = idText.Right(idText.GetLength() - marker - Dravik_MessageLinkFieldMarker().GetLength());
        idText = idText.Left(marker);
    }
    // Text that is no UID raises the parser's error, which the window reports.
    const KV_UID id = KV_UID::ParseTextRepresentation(idText, nullptr);
    if (id.IsNull())
        return;
    Dravik_Case &currentCase = *Dravik_GetCurrentCase();
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(id);
    Dravik_Chunk *chunk = nullptr;
    if (type) {
        chunk = currentCase.GetAnyChunkOfType(id);
    } else {
        // A chunk deleted since the messages were made leads nowhere.
        chunk = currentCase.GetChunkByInstanceId(id);
        if (!chunk)
            return;
        type = Dravik_ChunkType::GetTypeFromId(chunk->GetTypeId());
        if (!type)
            return;
    }
    const KV_UID typeId = type->GetId();
    KV_UID instanceId;
    if (chunk)
        instanceId = type->GetInstanceNumber() != Dravik_ChunkType::InstanceNumber_Single
                         ? chunk->GetInstanceId()
                         : typeId;
    if (fieldKey.IsEmpty())
        Dravik_GoToView(Dravik_ViewId(typeId, instanceId));
    else
        Dravik_GoToViewField(Dravik_ViewId(typeId, instanceId), fieldKey);
}

class Dravik_View_Messages : public Dravik_View {
public:
    using Dravik_View::Dravik_View;
    ~Dravik_View_Messages() override { DisplayGlyph = nullptr; }

    KVF_Glyph *CreateViewLoadControls() override;
    void SaveControls() override;

private:
    Dravik_View_Messages_DocumentDisplayGlyph *DisplayGlyph = nullptr;
};

KVF_Glyph *Dravik_View_Messages::CreateViewLoadControls() {
    const Dravik_Chunk_Messages *messages = Dravik_GetMessages(*Dravik_GetCurrentCase());
    if (!messages)
        return Dravik_View::CreateViewLoadControls();
    try {
        // The first display of new messages stamps them with the case's state, against which
        // every later display tells whether the case has changed since.
        const KVFO_Document document =
            Dravik_FormatMessageSet(messages->GetMessageSet(), ChunkIdPrefix, true);
        DisplayGlyph = new Dravik_View_Messages_DocumentDisplayGlyph(document);
    } catch (const KV_Exception &e) {
        KV_ReportError(e, KV_ReportErrorLevel_Error);
        DisplayGlyph = nullptr;
        return Dravik_View::CreateViewLoadControls();
    }
    DisplayGlyph->SetLayoutMethod(KVFOxKVF_DocumentDisplayGlyph::FillAvailableSpace);
    // A stored amount beyond what a document reaches (named by the case check) scrolls nowhere.
    const KV_Point<double> &scroll = messages->GetScrollAmountInMillimeters();
    const auto reaches = [](double amount) {
        return amount >= Dravik_GetMinDocumentScrollAmount() && amount <= Dravik_GetMaxDocumentScrollAmount();
    };
    if ((scroll.x != 0 || scroll.y != 0) && reaches(scroll.x) && reaches(scroll.y))
        DisplayGlyph->SetInitialScrollAmountInMillimeters(scroll);
    return DisplayGlyph;
}

void Dravik_View_Messages::SaveControls() {
    Dravik_Chunk_Messages *messages = Dravik_GetMessages(*Dravik_GetCurrentCase());
    if (!messages || !DisplayGlyph || !DisplayGlyph->HasBeenDrawn())
        return;
    messages->SetScrollAmountInMillimeters(DisplayGlyph->GetScrollAmountInMillimeters());
}

class Dravik_ViewType_Messages : public Dravik_ViewType {
public:
    Dravik_ViewType_Messages() : Dravik_ViewType(Dravik_GetMessagesChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_Messages(viewId);
    }
};

namespace {
const Dravik_ViewType_Messages ViewType_Messages;
} // namespace
