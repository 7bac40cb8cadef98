#pragma once
// The messages chunk, the case's one object of the type "Messages": the message set of the latest
// check or run, with how far the analyst had scrolled its document, so that reopening the case
// shows the same report at the same place. Replacing the messages is an undo step; scrolling
// enters only the full checksum, and stamping the set enters none.

#include "Dravik_Chunk.h"
#include "Dravik_Message.h"

#include "KV_FieldList.h"
#include "KV_Point.h"

class Dravik_Chunk_Messages : public Dravik_Chunk {
public:
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Messages(*this); }
    static const KV_FieldList<Dravik_Chunk_Messages> &GetFieldList();
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;

    // The chunk's own set, so that formatting can stamp it in place.
    const Dravik_MessageSet &GetMessageSet() const { return MessageSet; }
    // Also scrolls back to the top.
    void SetMessageSet(const Dravik_MessageSet &set);
    const KV_Point<double> &GetScrollAmountInMillimeters() const { return ScrollAmountInMillimeters; }
    void SetScrollAmountInMillimeters(const KV_Point<double> &amount);

private:
    Dravik_MessageSet MessageSet;
    KV_Point<double> ScrollAmountInMillimeters{0, 0};
};

KV_UID Dravik_GetMessagesChunkTypeId();
Dravik_Chunk_Messages *Dravik_GetMessages(Dravik_Case &aCase);
