#pragma once
// KVF_ChangeableClientNullContainerGlyph holds at most one client that can be replaced at run
// time: the old client is deleted or handed back to the caller, and the new one takes over the
// old one's place on the focus path. Empty, the container asks for a modest default area.

#include "KVF_Glyph.h"

#include <cstdint>

class KVF_ChangeableClientNullContainerGlyph : public KVF_OrganizationalGlyph {
public:
    enum ExistingClientActionType : int32_t {
        ExistingClient_Delete = 0,
        // The old client is only taken out; the caller takes it back.
        ExistingClient_Remove = 1,
    };

    explicit KVF_ChangeableClientNullContainerGlyph(KVF_Glyph *client = nullptr);
    ~KVF_ChangeableClientNullContainerGlyph() override;

    KVF_Glyph *GetClient() const { return GetFirstChild(); }
    // With a null client the old one is only taken out and no layout follows.
    void SetClient(KVF_Glyph *client, ExistingClientActionType action);

    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
};
