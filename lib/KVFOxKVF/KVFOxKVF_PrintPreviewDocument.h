#pragma once
// The print preview of a formatted document: a modal dialog filling the work area with a row of
// tool buttons (mouse tools, page setup, print, paging, pages shown at once), the text saying which
// pages are shown, a close button, and below them the preview's page display. Keys page and zoom
// as well. Help stays disabled while the preview is open.

#include "KVFO_Document.h"

#include <cstdint>

// Runs the preview to its end, starting at the given page (from 0).
void KVFOxKVF_PrintPreviewDocument(const KVFO_Document &document, int32_t initialFirstPageIndex);
