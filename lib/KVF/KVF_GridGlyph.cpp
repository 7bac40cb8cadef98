#include "KVF_GridGlyph.h"

namespace {
// The key codes of the grid's movement table: Page Up, Page Down, Home, End, Tab, Left, Enter,
// Right, Up, Down.
constexpr char GridNavigationKeys[] = {1, 2, 3, 4, 9, 11, 13, 14, 15, 16};
} // namespace

KVF_GridGlyph_ContainingGridInteractionQueryMessage::~KVF_GridGlyph_ContainingGridInteractionQueryMessage() =
    default;

KVF_GridGlyph_ContainingGridInteractionQueryKeyMessage::
    ~KVF_GridGlyph_ContainingGridInteractionQueryKeyMessage() = default;

KVF_MessageRouter *KVF_GridGlyph_ContainingGridInteractionQueryKeyMessage::GetRouter() {
    return &KVF_AllFocusPathMessageRouterInstance;
}

bool KVF_GridGlyph_ContainingGridInteractionQueryKeyMessage::IsGridNavigationChar() const {
    for (char key : GridNavigationKeys)
        if (Key.Key == key)
            return true;
    return false;
}

KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage::
    KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage(KVF_MouseMessage &mouse)
    : KVF_GridGlyph_ContainingGridInteractionQueryMessage(mouse), Mouse(mouse) {
    Router.TargetPoint = mouse.Location;
}

KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage::
    ~KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage() = default;
