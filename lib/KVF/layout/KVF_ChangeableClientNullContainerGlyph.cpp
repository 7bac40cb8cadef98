/*
 * Holds at most one child, gives it the full area and passes its size request on unchanged.
 * SetClient swaps the child in a fixed order: take out the old one, add the new one, restore the
 * focus, request a resize.
 */
#include "KVF_ChangeableClientNullContainerGlyph.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_AlignmentGlyph.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "lib/KVF/KVF_ChangeableClientNullContainerGlyph";

// The request of a container without client.
constexpr KVF_Coordinate EmptySize = 100;
} // namespace

KVF_ChangeableClientNullContainerGlyph::KVF_ChangeableClientNullContainerGlyph(KVF_Glyph *client) {
    if (client)
        AddChild(client, Position_Beginning);
}

KVF_ChangeableClientNullContainerGlyph::~KVF_ChangeableClientNullContainerGlyph() = default;

void KVF_ChangeableClientNullContainerGlyph::SetClient(KVF_Glyph *client, ExistingClientActionType action) {
    // The action is checked before anything changes, so a rejected call leaves the container as it
    // was.
    const bool knownAction = action == ExistingClient_Delete || action == ExistingClient_Remove;
    KV_AssertText(knownAction, "false", SourceFile);
    // An unknown action leaves the old client where it is rather than guess at its ownership.
    if (!knownAction)
        return;
    bool oldWasFocus = false;
    if (KVF_Glyph *old = FirstChild) {
        // The focus must be noted while the old client is still a child; afterwards FocusChild can
        // no longer be compared with it.
        oldWasFocus = FocusChild == old;
        if (action == ExistingClient_Delete)
            DeleteChild(old);
        else
            RemoveChild(old);
    }
    if (!client)
        return;
    AddChild(client, Position_Beginning);
    if (oldWasFocus)
        SetFocusChild(client);
    RequestResize();
}

void KVF_ChangeableClientNullContainerGlyph::UpdateMyDesiredSize() {
    if (FirstChild) {
        DesiredSize = FirstChild->GetDesiredSize();
        return;
    }
    // Empty, the container asks for 100 by 100 and can grow without limit, but does not shrink
    // below that.
    DesiredSize.Natural = DesiredSize.Minimum = KVF_Point(EmptySize, EmptySize);
    DesiredSize.Maximum = KVF_Point(KVF_UnlimitedSize, KVF_UnlimitedSize);
}

void KVF_ChangeableClientNullContainerGlyph::AcceptLayout() {
    if (FirstChild)
        LayoutChild(FirstChild, KVF_Point(0, 0), KVF_Point(BoundingBox.width, BoundingBox.height));
}
