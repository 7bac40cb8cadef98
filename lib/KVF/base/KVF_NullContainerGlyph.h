#pragma once
// KVF_NullContainerGlyph holds one client, asks for exactly the client's request and gives the
// client its whole rectangle: the base of the framework's single-client wrappers.

#include "KVF_Glyph.h"

class KVF_NullContainerGlyph : public KVF_OrganizationalGlyph {
public:
    explicit KVF_NullContainerGlyph(KVF_Glyph *client = nullptr);
    ~KVF_NullContainerGlyph() override;

    KVF_Glyph *GetClient() const { return FirstChild; }
    // Gives the container its client; a container that has one keeps it.
    void SetClient(KVF_Glyph *client);

    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
};
