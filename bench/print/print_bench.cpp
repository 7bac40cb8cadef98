// Prints a text document of 5, 10 and 20 pages (50 lines a page) at 300 dpi, once as vector pages
// and once as raster pages, and reports the time and the size of each PDF and their ratio.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "w32_gdi_functions.h"

namespace fs = std::filesystem;

namespace {

// Returns the wall-clock seconds from creating the device context to freeing the font, so closing
// the document is timed too, while choosing the mode and filling in the DEVMODE are not.
double printDocument(const fs::path &out, int pages, bool vector) {
    // Set on each call, whichever the mode, so the choice made for the previous document does not
    // carry over.
    W32SI_SetPrinterVectorOutput(vector ? TRUE : FALSE);
    DEVMODEA dm{};
    dm.dmSize = sizeof dm;
    // A DEVMODE member counts only when its bit is set here; without it the 300 dpi below would be
    // ignored.
    dm.dmFields = DM_PRINTQUALITY;
    dm.dmPrintQuality = 300;
    auto start = std::chrono::steady_clock::now();
    HDC dc = CreateDCA(nullptr, W32SI_DEFAULT_PRINTER_NAME, nullptr, &dm);
    std::string file = out.string();
    DOCINFOA di{sizeof di, "Report", file.c_str(), nullptr, 0};
    StartDocA(dc, &di);
    LOGFONTA lf{};
    lf.lfHeight = -50; // 12 points at 300 dpi
    std::strcpy(lf.lfFaceName, "Times New Roman");
    HFONT font = CreateFontIndirectA(&lf);
    for (int page = 0; page < pages; ++page) {
        StartPage(dc);
        HGDIOBJ old = SelectObject(dc, font);
        for (int line = 0; line < 50; ++line) {
            std::string s = "Page " + std::to_string(page + 1) + ", line " + std::to_string(line + 1) +
                            ": receptor 1234 at 12000 feet east of the runway, sound exposure level 85.3 dB";
            // Positions are in device pixels: at 300 dpi the margin is half an inch, and the last
            // line (49) starts at 150 + 60 * 49 = 3090, or 10.3 inches down.
            TextOutA(dc, 150, 150 + 60 * line, s.c_str(), (int)s.size());
        }
        SelectObject(dc, old);
        EndPage(dc);
    }
    EndDoc(dc);
    DeleteDC(dc);
    DeleteObject(font);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main() {
    fs::path dir = fs::temp_directory_path() / "sondrel-print-bench";
    fs::create_directories(dir);
    std::printf("%6s %14s %10s %14s %10s %8s\n", "pages", "vector bytes", "vector s", "raster bytes",
                "raster s", "ratio");
    for (int pages : {5, 10, 20}) {
        double tv = printDocument(dir / "vector.pdf", pages, true);
        double tr = printDocument(dir / "raster.pdf", pages, false);
        // Read before the next page count reuses both names; file_size throws if a PDF was not
        // written.
        auto sv = fs::file_size(dir / "vector.pdf"), sr = fs::file_size(dir / "raster.pdf");
        std::printf("%6d %14ju %10.2f %14ju %10.2f %8.1f\n", pages, (uintmax_t)sv, tv, (uintmax_t)sr, tr,
                    (double)sr / (double)sv);
    }
    fs::remove_all(dir);
    return 0;
}
