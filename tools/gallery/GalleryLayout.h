#pragma once
// What the gallery's pages add to the framework's form layout: the background of the pages whose
// windows open over the main window.

#include "KVF_FormLayout.h"

namespace GalleryLayout {

// The application-workspace background of the pages whose windows open over the main window.
KVF_Glyph *PlainBackground();

} // namespace GalleryLayout
