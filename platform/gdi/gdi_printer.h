#pragma once
// The virtual printer inside the GDI stand-in: its settings, the device it describes to
// GetDeviceCaps, and the print job of a printer device context, whose pages are written one by
// one into a PDF file: as vector drawing or as one raster image each (the default).

#include <memory>
#include <string>

#include <cairo.h>

#include "gdi_internal.h"
#include "gdi_print_page.h"

namespace w32gdi {

// A print job between StartDoc and EndDoc: the PDF being written under a temporary name beside
// the file the job names, renamed over it when the job ends.
struct PrintJob {
    ~PrintJob();
    std::string finalPath;
    std::string tempPath;
    cairo_surface_t *pdf = nullptr;
    bool vector = true;               // pages as vector drawing, else as raster images
    std::unique_ptr<VectorPage> page; // the page being drawn, on vector jobs
    bool inPage = false;
    int pages = 0;
};

// The device a printer context has with these settings (the printer's current ones, changed by
// the fields a DEVMODE names); false (ERROR_INVALID_PARAMETER) for settings it cannot take.
bool printerDeviceInfo(const DEVMODEA *dm, DeviceInfo *out);

// Ends a job without writing its file (a printer context deleted during a job).
void abortPrintJob(DC &dc);

} // namespace w32gdi
