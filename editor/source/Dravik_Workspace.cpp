/*
 * Keeps one program-wide pointer in a function-local static; registering overwrites it, and the
 * getter returns it.
 */
#include "Dravik_Workspace.h"

namespace {
KVF_Glyph *&RegisteredWorkspace() {
    static KVF_Glyph *workspace = nullptr;
    return workspace;
}
} // namespace

KVF_Glyph *Dravik_GetWorkspace() {
    return RegisteredWorkspace();
}

void Dravik_RegisterWorkspace(KVF_Glyph *workspace) {
    RegisteredWorkspace() = workspace;
}
