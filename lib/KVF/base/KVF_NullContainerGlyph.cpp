#include "KVF_NullContainerGlyph.h"

#include "KV_Assert.h"

namespace {
const char *const SourceFile = "lib/KVF/KVF_NullContainerGlyph";
}

KVF_NullContainerGlyph::KVF_NullContainerGlyph(KVF_Glyph *client) {
    if (client)
        AddChild(client, Position_Beginning);
}

KVF_NullContainerGlyph::~KVF_NullContainerGlyph() = default;

void KVF_NullContainerGlyph::SetClient(KVF_Glyph *client) {
    KV_AssertText(FirstChild == nullptr, "Child == nullptr", SourceFile);
    if (!FirstChild && client)
        AddChild(client, Position_Beginning);
}

void KVF_NullContainerGlyph::UpdateMyDesiredSize() {
    KV_AssertText(FirstChild != nullptr, "Child", SourceFile);
    if (!FirstChild) {
        // Nothing to show: an empty request keeps the parent's passes going.
        DesiredSize.SetHorizontallyRigid(0);
        DesiredSize.SetVerticallyRigid(0);
        return;
    }
    DesiredSize = FirstChild->GetDesiredSize();
}

void KVF_NullContainerGlyph::AcceptLayout() {
    LayoutChild(FirstChild, KVF_Point(0, 0), KVF_Point(BoundingBox.width, BoundingBox.height));
}
