#pragma once
// KVF_SelectableClientNullContainerGlyph holds any number of clients, each registered under a
// key of the caller's, and shows exactly one of them: the selected client, which is the first
// child and the focus child. The others stay in the tree with their state and requests, parked
// outside the window with no extent, so they can be neither seen nor hit. Sized for the largest
// client, switching never moves what lies around the container; sized for the selected client,
// the layout around it follows each switch. Tabs, toolbar faces and dialog pages are built on it.

#include "KVF_Glyph.h"
#include "KV_Map.h"

#include <cstdint>

class KVF_SelectableClientNullContainerGlyph : public KVF_OrganizationalGlyph {
public:
    using ClientIDType = const void *;

    // Option bits: the container is a resize anchor; its request is the selected client's alone.
    static constexpr uint32_t Option_IsResizeAnchor = 1;
    static constexpr uint32_t Option_SizeForSelectedClient = 2;

    explicit KVF_SelectableClientNullContainerGlyph(uint32_t options);
    ~KVF_SelectableClientNullContainerGlyph() override;

    // The new client is laid out as the shown one until a client is selected; the focus child
    // changes only for the very first client.
    void AddClient(KVF_Glyph *client, ClientIDType key);
    KVF_Glyph *GetClient(ClientIDType key) const;
    bool ContainsClient(ClientIDType key) const { return Clients.ContainsKey(key); }
    void SelectClient(ClientIDType key);
    void SelectClientGlyph(KVF_Glyph *client);
    KVF_Glyph *GetSelectedClient() const { return GetFocusChild(); }
    // Shows an empty page: a client of rigid size 0, made once and kept until Clear.
    void SelectNullClient();
    // Deletes every client, the empty page included.
    void Clear();

    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    bool IsResizeAnchor() const override { return (Options & Option_IsResizeAnchor) != 0; }
    // Switches to the client that holds the glyph; the ancestors are asked in turn.
    bool MakeChildVisible(KVF_Glyph *glyph) override;

private:
    KV_Map<ClientIDType, KVF_Glyph *> Clients;
    uint32_t Options;
    KVF_Glyph *NullClient = nullptr;
};
