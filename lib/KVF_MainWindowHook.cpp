/*
 * Keeps one accessor for the whole program and calls it on each request, so no handle is stored.
 */
#include "KVF_MainWindowHook.h"

namespace {

HWND NoMainWindow() {
    return nullptr;
}

KVF_MainWindowHandleAccessorType Accessor = &NoMainWindow;

} // namespace

void KVF_SetMainWindowHandleAccessor(KVF_MainWindowHandleAccessorType accessor) {
    Accessor = accessor ? accessor : &NoMainWindow;
}

HWND KVF_GetMainWindowHandle() {
    return Accessor();
}
