#include "Dravik_Chunk_Messages.h"

#include "Dravik_ChunkFieldKinds.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Model.h"

#include "KV_Registry.h"

namespace {
const KV_UID &MessagesTypeId() {
    static const KV_UID id(KV_String("0012-df8c-0000-ce35-0416-cfd3-0d00-6ca6"));
    return id;
}

class Dravik_ChunkType_Messages : public Dravik_ChunkType {
public:
    Dravik_ChunkType_Messages()
        : Dravik_ChunkType(MessagesTypeId(), "Messages", "Messages", InstanceNumber_Single, Category_User,
                           Dravik_NoiseModelIdSet(~0u), 500,
                           "Dravik_PrintingSelectedObject_id;Dravik_RunningCases_id;Dravik_MessageReport_id",
                           99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Messages; }
    bool ChangesRunResults() const override { return false; }
};

const Dravik_ChunkType_Messages ChunkType_Messages;
} // namespace

KV_UID Dravik_GetMessagesChunkTypeId() {
    return MessagesTypeId();
}

Dravik_Chunk_Messages *Dravik_GetMessages(Dravik_Case &aCase) {
    return dynamic_cast<Dravik_Chunk_Messages *>(aCase.GetChunkByInstanceId(MessagesTypeId()));
}

void Dravik_Chunk_Messages::SetMessageSet(const Dravik_MessageSet &set) {
    NoteUpdate();
    ScrollAmountInMillimeters = KV_Point<double>(0, 0);
    MessageSet = set;
}

void Dravik_Chunk_Messages::SetScrollAmountInMillimeters(const KV_Point<double> &amount) {
    NoteUpdate();
    ScrollAmountInMillimeters = amount;
}

const KV_FieldList<Dravik_Chunk_Messages> &Dravik_Chunk_Messages::GetFieldList() {
    using Messages = Dravik_Chunk_Messages;
    static const Dravik_ChunkFieldList<Messages> list([](KV_FieldList<Messages> &l) {
        static const KV_FieldKind<Dravik_MessageSet> messageSet{
            Dravik_SetMessageSet, Dravik_GetMessageSet, KV_HashWithOperator<Dravik_MessageSet>,
            KV_EqualByHash<Dravik_MessageSet, KV_HashWithOperator<Dravik_MessageSet>>, nullptr};
        // What the last check or run reported about the case: saved with it, but no edit of it, so
        // Check Case and Run Case leave nothing on the undo list.
        l.Add("MessageSet", &Messages::MessageSet, messageSet, Dravik_MessageSet(), KV_FieldChecksum_Full);
        // How far the list is scrolled: view state, kept with the case but not an edit to undo. The
        // page scrolls only as far as a document reaches; a stored amount beyond that is named by the
        // case check.
        Dravik_HoldToPageLimits(l.Add("ScrollAmountInMillimeters", &Messages::ScrollAmountInMillimeters,
                                      KV_FieldKind_Point, KV_Point<double>(0, 0), KV_FieldChecksum_Full)
                                    .Units("mm"),
                                Dravik_GetMinDocumentScrollAmount(), Dravik_GetMaxDocumentScrollAmount());
    });
    return list;
}

void Dravik_Chunk_Messages::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_Messages::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_Messages::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    NoteUpdate();
    GetFieldList().Load(*this, folder);
}
