#pragma once
// The gallery is a framework program whose main window shows the framework's glyphs one page at
// a time, with a menu bar over the pages and a context menu on them. With "--screenshots DIR"
// under the headless display it drives itself through its pages, writes one PNG of the main
// window per page into DIR, and one of the whole screen with the File menu open, and closes.

#include "KVF_Application.h"
#include "KV_String.h"

#include <cstddef>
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
// The lists page and a dialog with its dropdown open (GalleryListsPage.cpp).
void AddListsPages(std::vector<GalleryPage> &pages);
// The pages of formatted documents: the browser, the print preview and the simple document dialog.
void AddDocumentPages(std::vector<GalleryPage> &pages);
// The page of file name, colour, font, symbol, date and time inputs, and the colour pick dialog
// over the main window (GalleryInputsPage.cpp).
void AddInputsPages(std::vector<GalleryPage> &pages);
// The coordinate, datum and coordinate-system inputs and their choosers (GalleryMapInputsPage.cpp).
void AddMapInputsPages(std::vector<GalleryPage> &pages);
// The web-tile layer's options dialog (GalleryWebTileOptionsPage.cpp).
void AddWebTileOptionsPages(std::vector<GalleryPage> &pages);
// The brush, symbol and line pattern inputs and their dialogs (GalleryStyleEditorsPage.cpp).
void AddStyleEditorPages(std::vector<GalleryPage> &pages);
// The map layer list, the shapefile layer options and the grid combination dialog
// (GalleryLayersPage.cpp).
void AddLayersPages(std::vector<GalleryPage> &pages);

// The page shown now, and showing another one (its index in GalleryPages).
size_t GalleryCurrentPage();
void GalleryShowPage(size_t index);

// The gallery's menus (GalleryMenus.cpp): a menu bar and a context menu on every page.
void GalleryMenus_RegisterStages();
// The page holder wrapped so that a right click on a page shows the gallery's context menu.
KVF_Glyph *GalleryMenus_AddContextMenu(KVF_Glyph *pageHolder);
// The keys that open, and then close, the drop-down shown on the "menu-open" picture.
void GalleryMenus_OpenMenuForPicture();
void GalleryMenus_CloseMenuForPicture();
// The same for the Standard menu with its Edit submenu open ("standard-menu-open").
void GalleryMenus_OpenStandardEditMenuForPicture();
void GalleryMenus_CloseStandardEditMenuForPicture();

// The page of buttons, check boxes, radio groups, scroll bars, labels and pictures.
KVF_Glyph *GalleryControlsPage();

// The page of numeric inputs, sliders and spin buttons (GalleryNumbersPage.cpp).
KVF_Glyph *GalleryNumbersPage();

// The page of adjustable panes, a dual pane and LED bars (GalleryPanesPage.cpp).
KVF_Glyph *GalleryPanesPage();

// The page of two workspace items in an overlapped pane (GalleryWorkspacePage.cpp).
KVF_Glyph *GalleryWorkspacePage();

// The page of text edits (GalleryTextPage.cpp); opening it focuses its single-line edit.
KVF_Glyph *GalleryTextPage();
void GalleryTextPage_Open();
void GalleryTextPage_Close();
// The page of grids and links (GalleryGridsPage.cpp); the same page with the style list of its
// typed grid's second row open.
KVF_Glyph *GalleryGridsPage();
void GalleryGridsPage_OpenDropdown();
// The page of picture controls (GalleryPicturePage.cpp).
KVF_Glyph *GalleryPicturePage();
// The map control with its north arrow (GalleryMapPage.cpp).
KVF_Glyph *GalleryMapPage();
// A line chart in a picture control (GalleryChartPage.cpp).
KVF_Glyph *GalleryChartPage();

// The form editor with a small legend, and its cell dialog over it (GalleryFormsPage.cpp).
void AddFormsPages(std::vector<GalleryPage> &pages);

// The containers page and the page of a long operation's progress (GalleryContainersPage.cpp);
// the main window's edge container, which takes the toolbar's page moves, and its toolbar and
// status bar; the long operation of the File menu, a progress dialog under a floating note.
void AddContainersPages(std::vector<GalleryPage> &pages);
KVF_Glyph *GalleryMakeEdgeContainer(KVF_Glyph *client);
void GalleryInstallToolbarAndStatusBar();
void GalleryStatusBar_ShowPage(const std::string &name, size_t index);
void GalleryRunLongOperation();

class GalleryApplication : public KVF_Application {
public:
    void PerformCustomStartupInitialization() override;
    int32_t ExitInstance() override;
    KVF_Glyph *Init_CreateEdgeContainer(KVF_Glyph *client) override {
        return GalleryMakeEdgeContainer(client);
    }
};
