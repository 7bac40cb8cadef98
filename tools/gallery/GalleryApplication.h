#pragma once
// The gallery is a framework program whose main window shows the framework's glyphs one page at
// a time. With "--screenshots DIR" under the headless display it drives itself through its pages,
// writes one PNG of the main window per page into DIR and closes.

#include "KVF_Application.h"
#include "KV_String.h"

#include <functional>
#include <string>
#include <vector>

class KVF_Glyph;

struct GalleryPage {
    std::string Name;
    // Builds the page's glyphs; the gallery shows them as the main window's client.
    std::function<KVF_Glyph *()> Build;
    // Optional: opens the page's windows over the main window once the page is shown, and closes
    // them again before the next page.
    std::function<void()> Open = nullptr;
    std::function<void()> Close = nullptr;
};

// The pages in the order the gallery shows them.
std::vector<GalleryPage> GalleryPages();
// The pages of dialogs over the main window.
void AddDialogPages(std::vector<GalleryPage> &pages);

class GalleryApplication : public KVF_Application {
public:
    void PerformCustomStartupInitialization() override;
    int32_t ExitInstance() override;
};
