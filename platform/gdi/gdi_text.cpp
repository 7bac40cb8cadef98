// Fonts and text: LOGFONTs matched through fontconfig with the suite's own font configuration,
// faces loaded with FreeType, metrics and width tables, text output, text outlines for paths,
// and DrawText. Text is Windows-1252; glyphs are rendered without hinting, greyscale (or
// monochrome on palette bitmaps and for non-antialiased fonts), so the same text gives the same
// pixels on every run.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <numeric>
#include <string>
#include <strings.h>
#include <tuple>
#include <unistd.h>
#include <utility>

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "gdi_internal.h"
#include "gdi_print_page.h"
#include "w32_cp1252.h"
#include "w32_gdi_fontlist.h"
#include "w32_symbolfont.h"

namespace w32gdi {

// Loads the face that best fits a LOGFONT and uses its metrics to measure and draw text. A font is
// realized on first use: realizeFont calls realize, which gets a file from FontSystem, opens the
// face and fills in the metrics and the width table. textOut turns a string into advances, places
// the baseline, then either appends outlines to an open path or draws to the vector page and the
// bitmap. DrawTextA breaks its text into lines first and hands each to textOut with its own
// advances. The FreeType face is shared state, so code that sets its transform resets it
// afterwards.
struct FontData {
    // Freed by Font's destructor, not here, and only while the FreeType library still lives.
    FT_Face face = nullptr;
    TEXTMETRICA tm{};
    // Unhinted advances in whole pixels, indexed by the text byte; an entry stays 0 when its glyph
    // could not be loaded.
    int widths[256] = {};
    int underlinePos = 0; // below the baseline, pixels
    int underlineThickness = 1;
    int strikePos = 0; // above the baseline, pixels
    double angle = 0;  // escapement, radians counter-clockwise
    // Asks for one-bit rendering; the drawing code also chooses it for bitmaps of 8 bits per pixel
    // or fewer.
    bool mono = false;
    std::string file; // the face's font file and index in it
    int index = 0;
    int ppem = 0; // the em in device pixels
    // The typeface "Symbol": its bytes are the symbol font's code table, not Windows-1252.
    bool symbolCodes = false;
};

namespace {

// Set while the FreeType library lives; at exit the library goes first and takes every face
// with it.
bool g_freetypeAlive = false;

// Holds the FreeType library, the font configuration and a cache of matches for the whole program.
// The mutex covers the fontconfig queries and the cache in match and styles.
class FontSystem {
public:
    // The static is built on the first call, so neither library is started before a font is
    // needed.
    static FontSystem &get() {
        static FontSystem fs;
        return fs;
    }
    // The flag is cleared before the library goes, so that a Font destroyed later does not call
    // FT_Done_Face on a face that went with the library. The configuration must be released before
    // FcFini ends fontconfig.
    ~FontSystem() {
        g_freetypeAlive = false;
        if (library_)
            FT_Done_FreeType(library_);
        if (config_)
            FcConfigDestroy(config_);
        FcFini();
    }
    // Null when FreeType could not be started; realize checks for this before it opens a face.
    FT_Library library() { return library_; }

    // The font file and face index fontconfig picks for a LOGFONT.
    bool match(const LOGFONTA &lf, std::string *file, int *index) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!config_)
            return false;
        // The length is bounded because a name can fill the whole array and leave no room for a
        // terminator.
        std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
        // Without a name, the pitch and family bits choose the typeface. Fixed pitch wins over the
        // family: FF_ROMAN with FIXED_PITCH gives "Courier New", FF_ROMAN with VARIABLE_PITCH
        // gives "Times New Roman".
        if (face.empty()) {
            int family = lf.lfPitchAndFamily & 0xF0, pitch = lf.lfPitchAndFamily & 3;
            face = (family == FF_MODERN || pitch == FIXED_PITCH) ? "Courier New"
                   : family == FF_ROMAN                          ? "Times New Roman"
                                                                 : "Arial";
        }
        // Matching knows two weights only: 600 and above is bold, so 500 looks for the regular
        // face.
        bool bold = lf.lfWeight >= 600, italic = lf.lfItalic != 0;
        // The key leaves out the size, so one entry serves every height of a style. Bold italic
        // Arial is "Arial|bi" and the plain one is "Arial|".
        std::string key = face + (bold ? "|b" : "|") + (italic ? "i" : "");
        auto it = cache_.find(key);
        if (it == cache_.end()) {
            FcPattern *pat = FcPatternCreate();
            FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8 *>(face.c_str()));
            FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
            FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
            // The configuration's own rules go first, then the defaults fill what is still unset;
            // FcFontMatch expects both to have been applied to the pattern.
            FcConfigSubstitute(config_, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult result;
            FcPattern *found = FcFontMatch(config_, pat, &result);
            FcPatternDestroy(pat);
            // An empty file name stands for "no match". It is cached like a hit, so a name that
            // cannot be matched is not searched for again.
            std::pair<std::string, int> entry{"", 0};
            FcChar8 *path = nullptr;
            if (found && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch) {
                // The path belongs to the found pattern, so it is copied before that pattern is
                // destroyed below.
                entry.first = reinterpret_cast<const char *>(path);
                FcPatternGetInteger(found, FC_INDEX, 0, &entry.second);
            }
            if (found)
                FcPatternDestroy(found);
            it = cache_.emplace(key, entry).first;
        }
        // This also catches a failure that an earlier call cached; the outputs are then left
        // untouched.
        if (it->second.first.empty())
            return false;
        *file = it->second.first;
        *index = it->second.second;
        return true;
    }

    // Every family and style of the configuration, sorted as W32SI_EnumFontStyles lists them.
    std::vector<W32SI_FontStyle> styles() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<W32SI_FontStyle> out;
        if (!config_)
            return out;
        // An empty pattern puts no condition on the fonts, so the list holds all of them; the
        // object set names the properties each entry carries.
        FcPattern *pat = FcPatternCreate();
        FcObjectSet *os = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, nullptr);
        FcFontSet *set = FcFontList(config_, pat, os);
        FcObjectSetDestroy(os);
        FcPatternDestroy(pat);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8 *family = nullptr, *style = nullptr;
            // These values stand when a font does not state its weight or slant, as the lookups
            // below leave them unchanged on failure.
            int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch)
                continue;
            FcPatternGetString(set->fonts[i], FC_STYLE, 0, &style);
            FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
            // Zeroing the entry first provides the terminator, because strncpy writes at most
            // LF_FACESIZE - 1 characters and adds none to a longer name.
            W32SI_FontStyle s{};
            std::strncpy(s.family, reinterpret_cast<const char *>(family), LF_FACESIZE - 1);
            std::strncpy(s.style, style ? reinterpret_cast<const char *>(style) : "Regular", LF_FACESIZE - 1);
            // Fontconfig has its own weight scale; the conversion gives the familiar one, where
            // regular is 400 and bold is 700.
            s.weight = (LONG)FcWeightToOpenType(weight);
            // Any slant other than roman counts as italic, oblique included.
            s.italic = slant != FC_SLANT_ROMAN ? 1 : 0;
            out.push_back(s);
        }
        if (set)
            FcFontSetDestroy(set);
        // Within a family the weight sorts first and the upright face comes before the italic:
        // 400, 400 italic, 700, 700 italic.
        auto key = [](const W32SI_FontStyle &s) { return std::make_tuple(s.weight, s.italic); };
        std::sort(out.begin(), out.end(), [&](const W32SI_FontStyle &a, const W32SI_FontStyle &b) {
            const int byFamily = strcasecmp(a.family, b.family);
            if (byFamily != 0)
                return byFamily < 0;
            if (key(a) != key(b))
                return key(a) < key(b);
            return std::strcmp(a.style, b.style) < 0;
        });
        // One entry per family and style: a style can come in several files (formats, hinting).
        out.erase(std::unique(out.begin(), out.end(),
                              [](const W32SI_FontStyle &a, const W32SI_FontStyle &b) {
                                  return strcasecmp(a.family, b.family) == 0 &&
                                         std::strcmp(a.style, b.style) == 0;
                              }),
                  out.end());
        return out;
    }

private:
    FontSystem() {
        if (FT_Init_FreeType(&library_) != 0)
            library_ = nullptr;
        // Font's destructor reads this flag instead of asking the singleton, which may already be
        // destroyed by then.
        g_freetypeAlive = library_ != nullptr;
        config_ = loadConfig();
    }

    // Tries the candidates in order: the file named by the environment variable, the one beside
    // the executable, then the path given at build time if there is one. The first that is
    // readable, parses and builds its font list wins.
    static FcConfig *loadConfig() {
        std::vector<std::string> candidates;
        if (const char *env = std::getenv("SONDREL_FONTS_CONF"))
            candidates.emplace_back(env);
        char exe[4096];
        // readlink does not terminate its result, so the string below is made from the returned
        // length.
        ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n > 0) {
            std::string dir(exe, (size_t)n);
            // Keeps the text up to and including the last slash, so "/opt/app/bin" gives
            // "/opt/app/".
            dir = dir.substr(0, dir.rfind('/') + 1);
            candidates.push_back(dir + "sondrel-fonts.conf");
        }
#ifdef SONDREL_GDI_FONTS_CONF
        candidates.emplace_back(SONDREL_GDI_FONTS_CONF);
#endif
        for (const std::string &c : candidates) {
            if (access(c.c_str(), R_OK) != 0)
                continue;
            // Each candidate starts from a fresh configuration, so a file that fails halfway
            // leaves nothing behind for the next one.
            FcConfig *cfg = FcConfigCreate();
            if (FcConfigParseAndLoad(cfg, reinterpret_cast<const FcChar8 *>(c.c_str()), FcTrue) &&
                FcConfigBuildFonts(cfg)) {
                return cfg;
            }
            FcConfigDestroy(cfg);
        }
        // Without the suite's configuration the system's own is the best there is.
        return FcInitLoadConfigAndFonts();
    }

    FT_Library library_ = nullptr;
    FcConfig *config_ = nullptr;
    std::mutex mutex_;
    // Maps the typeface and style key to a font file and the face index in it; an empty file name
    // means that nothing matched.
    std::map<std::string, std::pair<std::string, int>> cache_;
};

// A byte of the font's text to Unicode, as it shows.
uint32_t toUnicode(const FontData &fd, unsigned char c) {
    return fd.symbolCodes ? W32SI_SymbolToUnicode(c) : W32SI_Cp1252ToShownUnicode(c);
}

// Looks at the name that was asked for, not at the font that was found, and ignores case.
bool isSymbolTypeface(const LOGFONTA &lf) {
    return strncasecmp(lf.lfFaceName, "Symbol", LF_FACESIZE) == 0;
}

// Widths, raster glyphs, paths and the PDF face share these flags, so all of them use the same
// unhinted outlines. Bitmaps embedded in a font are ignored in favour of its outlines.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// Returns a new FontData that the caller owns, or null when there is no library, no match or the
// file cannot be opened. Metrics are computed from font units with one scale, ppem / upem, and
// rounded to pixels.
FontData *realize(const LOGFONTA &lf) {
    FontSystem &fs = FontSystem::get();
    std::string file;
    int index = 0;
    if (!fs.library() || !fs.match(lf, &file, &index))
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(fs.library(), file.c_str(), index, &face) != 0)
        return nullptr;
    auto *fd = new FontData;
    fd->face = face;
    fd->file = file;
    fd->index = index;
    fd->symbolCodes = isSymbolTypeface(lf);
    // Either table can be missing, in which case the pointer is null and the values below fall
    // back on the face's general metrics. The tables belong to the face and are not freed here.
    const TT_OS2 *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const TT_HoriHeader *hhea = static_cast<const TT_HoriHeader *>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    // Guards the divisions below against a face that reports no units per em.
    double upem = face->units_per_EM ? face->units_per_EM : 2048;
    double winAscent = os2 ? os2->usWinAscent : face->ascender;
    // FreeType's descender is normally negative, while the Windows descent counts downwards as
    // positive, hence the sign.
    double winDescent = os2 ? os2->usWinDescent : -face->descender;
    // A negative height asks for the character (em) height, a positive one for the cell height.
    int ppem;
    if (lf.lfHeight < 0) {
        ppem = -lf.lfHeight;
    } else {
        // A height of 0 is treated as a cell of 16 pixels.
        int cell = lf.lfHeight > 0 ? lf.lfHeight : 16;
        // Shrinks the cell to the em inside it. With 2048 units per em, an ascent of 1854 and a
        // descent of 434, a cell of 16 gives 16 * 2048 / 2288 = 14.3, so 14 pixels.
        ppem = (int)std::lround(cell * upem / (winAscent + winDescent));
    }
    // Keeps at least one pixel, so the scale never becomes zero.
    ppem = std::clamp(ppem, 1, 16384);
    FT_Set_Pixel_Sizes(face, 0, (FT_UInt)ppem);
    fd->ppem = ppem;
    double scale = ppem / upem;
    TEXTMETRICA &tm = fd->tm;
    tm.tmAscent = (LONG)std::lround(winAscent * scale);
    tm.tmDescent = (LONG)std::lround(winDescent * scale);
    // The height is the sum of the rounded parts, so ascent and descent always add up to it. In
    // the example above, at 14 pixels, they are 13 and 3, which gives back the cell of 16 and an
    // internal leading of 2.
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - ppem);
    if (hhea) {
        // External leading is the part of the line spacing in the horizontal header that the
        // Windows ascent and descent do not cover already; a negative rest counts as 0.
        double gap = hhea->Line_Gap + (hhea->Ascender - hhea->Descender) - (winAscent + winDescent);
        tm.tmExternalLeading = std::max<LONG>(0, (LONG)std::lround(gap * scale));
    }
    tm.tmAveCharWidth = os2 ? (LONG)std::lround(os2->xAvgCharWidth * scale) : ppem / 2;
    tm.tmMaxCharWidth = (LONG)std::lround(face->max_advance_width * scale);
    tm.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    // Placeholders for a context-free font; GetTextMetricsA replaces them with the resolution of
    // the device.
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = lf.lfItalic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    bool fixed = FT_IS_FIXED_WIDTH(face);
    // Despite its name, TMPF_FIXED_PITCH is set for fonts of variable pitch, so a fixed-width face
    // leaves the bit clear.
    tm.tmPitchAndFamily =
        (BYTE)((lf.lfPitchAndFamily & 0xF0) | (fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE);
    tm.tmCharSet = lf.lfCharSet;
    for (int c = 0; c < 256; ++c) {
        FT_UInt g = FT_Get_Char_Index(face, toUnicode(*fd, (unsigned char)c));
        if (FT_Load_Glyph(face, g, kLoadFlags) == 0) {
            // The linear advance is a 16.16 number of pixels, and adding half a pixel rounds it:
            // 7.5 is 0x78000, which becomes 0x80000 and then 8. A character the font lacks maps to
            // glyph 0 and takes the width of that glyph.
            fd->widths[c] = (int)((face->glyph->linearHoriAdvance + 0x8000) >> 16);
        }
    }
    // The font gives the position as negative below the baseline; the sign is turned, and at least
    // one pixel keeps the line off the baseline.
    fd->underlinePos = std::max(1, (int)std::lround(-face->underline_position * scale));
    fd->underlineThickness = std::max(1, (int)std::lround(face->underline_thickness * scale));
    fd->strikePos = os2 ? (int)std::lround(os2->yStrikeoutPosition * scale) : tm.tmAscent / 3;
    // Escapement is in tenths of a degree, so 900 is 90 degrees, or pi / 2.
    fd->angle = lf.lfEscapement / 10.0 * M_PI / 180.0;
    fd->mono = lf.lfQuality == NONANTIALIASED_QUALITY;
    return fd;
}

// Realizes the font of the context and sets the last error on failure, so callers need only return
// their own failure value.
FontData *selectedFont(const DC &dc) {
    FontData *fd = realizeFont(*dc.font);
    if (!fd)
        failWith(ERROR_INVALID_PARAMETER);
    return fd;
}

// The placement of a line of text: baseline start in device coordinates (doubles), direction
// of advance and of "down".
struct Placement {
    double x, y;
    double dx, dy; // advance direction
    double ux, uy; // down direction
    int width;
};

// Turns the reference point of a text call into the start of the baseline. Device y grows
// downwards, hence the minus on the sine: at 0 degrees the advance is (1, 0) and down is (0, 1);
// at 90 degrees the advance is (0, -1) and down is (1, 0).
Placement place(const DC &dc, const FontData &fd, int x, int y, int width) {
    Placement p;
    p.dx = std::cos(fd.angle);
    p.dy = -std::sin(fd.angle);
    p.ux = -p.dy;
    p.uy = p.dx;
    p.width = width;
    double rx = x + dc.viewportOrg.x, ry = y + dc.viewportOrg.y;
    // The alignment values share bits: TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE
    // that of TA_BOTTOM. The masked value must therefore be compared as a whole, not tested bit by
    // bit.
    UINT h = dc.textAlign & TA_CENTER;
    double back = h == TA_CENTER ? width / 2.0 : h == TA_RIGHT ? width : 0.0;
    UINT v = dc.textAlign & TA_BASELINE;
    // With top alignment the baseline lies one ascent below the reference point; with bottom
    // alignment it lies one descent above it.
    double down = v == TA_BASELINE ? 0.0 : v == TA_BOTTOM ? -fd.tm.tmDescent : fd.tm.tmAscent;
    // Both shifts follow the rotated axes, so alignment holds at any angle. Level, right-aligned
    // text 50 wide at x = 100 starts at 50.
    p.x = rx - back * p.dx + down * p.ux;
    p.y = ry - back * p.dy + down * p.uy;
    return p;
}

// A band along the baseline, from offset a to b below it (negative: above), as a polygon.
std::vector<std::pair<double, double>> band(const Placement &p, double from, double to, double a, double b) {
    auto at = [&](double along, double below) {
        return std::make_pair(p.x + along * p.dx + below * p.ux, p.y + along * p.dy + below * p.uy);
    };
    // The corners go round the band in order; any other order would make the polygon cross itself.
    return {at(from, a), at(to, a), at(to, b), at(from, b)};
}

// The polygon and the optional limit are both in device coordinates. Rasterizing is confined to
// the visible rows, so a large or far-off band costs no more than what can be seen.
void fillBand(DC &dc, const std::vector<std::pair<double, double>> &poly, COLORREF color,
              const pixman_region32_t *limit) {
    pixman_box32_t vis;
    if (!visibleDeviceBox(dc, &vis))
        return;
    Spans spans;
    rasterPolygons({poly}, ALTERNATE, &spans, vis.y1, vis.y2);
    pixman_region32_t rgn;
    spansToRegion(spans, &rgn);
    if (limit)
        pixman_region32_intersect(&rgn, &rgn, const_cast<pixman_region32_t *>(limit));
    paintRegion(dc, &rgn, solidSource(dc, color), R2_COPYPEN);
    pixman_region32_fini(&rgn);
}

// Paints glyph coverage in the text colour: blended on colour bitmaps, thresholded on palette
// bitmaps and for monochrome rendering.
void paintGlyph(DC &dc, const FT_Bitmap &bm, int left, int top, const pixman_region32_t &allowed) {
    Bitmap &b = *dc.bitmap;
    COLORREF tc = plainColor(dc.textColor);
    // Converted once for all pixels; blended pixels are mixed from the RGB colour instead.
    uint32_t textNative = b.fromColor(tc);
    bool blend = b.bpp >= 16 && bm.pixel_mode == FT_PIXEL_MODE_GRAY;
    for (unsigned r = 0; r < bm.rows; ++r) {
        // The pitch is the distance between rows in bytes, which padding can make larger than the
        // width. It is signed, so the row number is cast to a signed type first.
        const unsigned char *row = bm.buffer + (ptrdiff_t)r * bm.pitch;
        for (unsigned c = 0; c < bm.width; ++c) {
            // One-bit rows keep the leftmost pixel in the highest bit: column 10 is in byte 1,
            // shifted right by 5. The bit becomes 0 or 255, so both formats share the code below.
            unsigned cov =
                bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[c >> 3] >> (7 - (c & 7))) & 1) * 255u : row[c];
            if (cov == 0)
                continue;
            // The glyph position is in device coordinates, while the allowed region and the bitmap
            // count from the bitmap's own corner.
            int bx = left + (int)c + dc.origin.x, by = top + (int)r + dc.origin.y;
            if (!pixman_region32_contains_point(const_cast<pixman_region32_t *>(&allowed), bx, by, nullptr)) {
                continue;
            }
            if (!blend) {
                // Without blending, a pixel is either the full text colour or left alone, with the
                // limit at half coverage.
                if (cov >= 128)
                    b.set(bx, by, textNative);
                continue;
            }
            COLORREF d = b.toColor(b.get(bx, by));
            // A weighted mean, rounded by the 127. Full coverage gives exactly the text colour;
            // coverage 128 of black over white gives (255 * 127 + 127) / 255 = 127.
            auto mix = [&](unsigned t, unsigned o) { return (t * cov + o * (255 - cov) + 127) / 255; };
            b.set(bx, by,
                  b.fromColor(RGB(mix(GetRValue(tc), GetRValue(d)), mix(GetGValue(tc), GetGValue(d)),
                                  mix(GetBValue(tc), GetBValue(d)))));
        }
    }
}

// Explicit advances replace the font's widths altogether. The byte is cast to unsigned because
// characters above 127 would otherwise index the table with a negative number where char is
// signed. The count must not be negative.
std::vector<int> advancesOf(const FontData &fd, const char *s, int n, const INT *dx) {
    std::vector<int> adv((size_t)n);
    for (int i = 0; i < n; ++i)
        adv[(size_t)i] = dx ? dx[i] : fd.widths[(unsigned char)s[i]];
    return adv;
}

// Sets the rotation and a shift within the pixel on the face. FreeType applies both to every glyph
// loaded afterwards, so callers must clear them with FT_Set_Transform when done.
void setTransform(const FontData &fd, double fracX, double fracY) {
    FT_Matrix m;
    double c = std::cos(fd.angle), s = std::sin(fd.angle);
    // The matrix is 16.16 fixed point, where 65536 is 1.0.
    m.xx = (FT_Fixed)std::lround(c * 65536);
    m.xy = (FT_Fixed)std::lround(-s * 65536);
    m.yx = (FT_Fixed)std::lround(s * 65536);
    m.yy = (FT_Fixed)std::lround(c * 65536);
    // The shift is in 64ths of a pixel, so 0.25 becomes 16; y is negated because FreeType's y axis
    // points up.
    FT_Vector delta{(FT_Pos)std::lround(fracX * 64), (FT_Pos)std::lround(-fracY * 64)};
    FT_Set_Transform(fd.face, &m, &delta);
}

// The state that FreeType hands back to each outline callback. One sink serves one glyph, and its
// segments go straight to the path of the context.
struct OutlineSink {
    std::vector<PathSegment> *path;
    double ox, oy; // baseline origin in device coordinates
    // The end of the last segment, which outlineConic needs as the start of its curve.
    double cx = 0, cy = 0;
    // True once a contour has been started; it then still needs a Close.
    bool open = false;
    // Converts 64ths of a pixel with y up to device pixels with y down: with the origin at (100,
    // 50), the point (320, 64) becomes (105, 49).
    std::pair<double, double> pt(const FT_Vector *v) const { return {ox + v->x / 64.0, oy - v->y / 64.0}; }
};

// FreeType reports no end of a contour, so each new start closes the one before; appendTextPath
// closes the last. Here, as in the other callbacks, returning 0 tells FreeType to go on.
int outlineMove(const FT_Vector *to, void *user) {
    auto *s = static_cast<OutlineSink *>(user);
    if (s->open)
        s->path->push_back({PathSegment::Close, {0, 0, 0}, {0, 0, 0}});
    auto p = s->pt(to);
    s->path->push_back({PathSegment::Move, {p.first, 0, 0}, {p.second, 0, 0}});
    s->cx = p.first;
    s->cy = p.second;
    s->open = true;
    return 0;
}
int outlineLine(const FT_Vector *to, void *user) {
    auto *s = static_cast<OutlineSink *>(user);
    auto p = s->pt(to);
    s->path->push_back({PathSegment::Line, {p.first, 0, 0}, {p.second, 0, 0}});
    s->cx = p.first;
    s->cy = p.second;
    return 0;
}
// A Curve segment holds the two control points and then the end point, with the x values and the y
// values in separate arrays.
int outlineCubic(const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *user) {
    auto *s = static_cast<OutlineSink *>(user);
    auto a = s->pt(c1), b = s->pt(c2), p = s->pt(to);
    s->path->push_back({PathSegment::Curve, {a.first, b.first, p.first}, {a.second, b.second, p.second}});
    s->cx = p.first;
    s->cy = p.second;
    return 0;
}
int outlineConic(const FT_Vector *control, const FT_Vector *to, void *user) {
    auto *s = static_cast<OutlineSink *>(user);
    auto q = s->pt(control), p = s->pt(to);
    // The quadratic as a cubic.
    double x1 = s->cx + 2.0 / 3.0 * (q.first - s->cx), y1 = s->cy + 2.0 / 3.0 * (q.second - s->cy);
    // Each cubic control point lies two thirds of the way from its end of the curve to the
    // quadratic's control point. With start 0, control 3 and end 6, they fall on 2 and 4.
    double x2 = p.first + 2.0 / 3.0 * (q.first - p.first), y2 = p.second + 2.0 / 3.0 * (q.second - p.second);
    s->path->push_back({PathSegment::Curve, {x1, x2, p.first}, {y1, y2, p.second}});
    s->cx = p.first;
    s->cy = p.second;
    return 0;
}

// Adds in 64 bits and clamps, because explicit advances can be any int and their sum could
// overflow one.
int sumOf(const std::vector<int> &v) {
    long long s = 0;
    for (int a : v)
        s += a;
    return (int)std::clamp<long long>(s, INT32_MIN, INT32_MAX);
}

// The cairo face of a font file for vector pages: a FreeType face of its own over the same file,
// so that the PDF embeds the very outlines measured here and cairo never changes the size of the
// face the raster draws with. One per file, so that every font of a typeface shares one subset;
// kept for the life of the program, as PDF surfaces may use them until they are finished.
cairo_font_face_t *printFaceOf(const FontData &fd) {
    static std::mutex mutex;
    // The map is allocated and never freed, so no destructor at exit can take the faces from a
    // surface that still uses them.
    static auto *faces = new std::map<std::pair<std::string, int>, cairo_font_face_t *>;
    std::lock_guard<std::mutex> lock(mutex);
    auto key = std::make_pair(fd.file, fd.index);
    auto it = faces->find(key);
    if (it != faces->end())
        return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(FontSystem::get().library(), fd.file.c_str(), fd.index, &face) != 0)
        return nullptr;
    // Cairo does not take over the FreeType face, which must live as long as the cairo face does.
    // On failure the cairo face is therefore dropped first and the FreeType face after it.
    cairo_font_face_t *cf = cairo_ft_font_face_create_for_ft_face(face, kLoadFlags);
    if (cairo_font_face_status(cf) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cf);
        FT_Done_Face(face);
        return nullptr;
    }
    faces->emplace(key, cf);
    return cf;
}

// The first point starts the path and the others extend it; cairo_fill then clears the path, so
// the next polygon begins afresh.
void fillPoly(cairo_t *cr, const std::vector<std::pair<double, double>> &poly, COLORREF color) {
    for (size_t i = 0; i < poly.size(); ++i)
        (i == 0 ? cairo_move_to : cairo_line_to)(cr, poly[i].first, poly[i].second);
    cairo_close_path(cr);
    setColor(cr, color);
    cairo_fill(cr);
}

// Appends a Windows-1252 character as UTF-8; returns its length.
int appendUtf8(std::string &out, const FontData &fd, unsigned char ch) {
    // Handles code points up to U+FFFF, in one to three bytes. U+20AC, for instance, becomes E2 82
    // AC.
    uint32_t u = toUnicode(fd, ch);
    if (u < 0x80) {
        out += (char)u;
        return 1;
    }
    if (u < 0x800) {
        out += (char)(0xC0 | (u >> 6));
        out += (char)(0x80 | (u & 0x3F));
        return 2;
    }
    out += (char)(0xE0 | (u >> 12));
    out += (char)(0x80 | ((u >> 6) & 0x3F));
    out += (char)(0x80 | (u & 0x3F));
    return 3;
}

// A line of text on a vector page, as the raster draws it: the opaque rectangle and background,
// each glyph at the advance computed here (so text justified with explicit advances stays so),
// the text itself for searching and copying, underline and strike-out. False when the face
// cannot be had for the PDF.
bool printText(DC &dc, const FontData &fd, const Placement &p, UINT options, const pixman_region32_t *rectRgn,
               const char *s, int n, const std::vector<int> &adv) {
    VectorPage *vp = vectorPage(dc);
    cairo_font_face_t *face = vp ? printFaceOf(fd) : nullptr;
    if (!face)
        return false;
    // Nothing between begin and end returns early, so the two stay paired; the checks that can
    // fail come before.
    cairo_t *cr = vp->begin(dc);
    if (rectRgn && (options & ETO_OPAQUE)) {
        addRegion(cr, rectRgn);
        setColor(cr, dc.bkColor);
        cairo_fill(cr);
    }
    // Set after the opaque rectangle and before everything else, so it limits the background band,
    // the glyphs and the lines.
    if (rectRgn && (options & ETO_CLIPPED)) {
        addRegion(cr, rectRgn);
        cairo_clip(cr);
    }
    if (dc.bkMode == OPAQUE && n > 0)
        fillPoly(cr, band(p, 0, p.width, -fd.tm.tmAscent, fd.tm.tmDescent), dc.bkColor);
    std::vector<cairo_glyph_t> glyphs((size_t)n);
    std::vector<cairo_text_cluster_t> clusters((size_t)n);
    std::string utf8;
    double along = 0;
    for (int i = 0; i < n; ++i) {
        // Cairo wants the position of each glyph, not its advance, so the position is worked out
        // along the baseline and may be fractional.
        glyphs[(size_t)i] = {FT_Get_Char_Index(fd.face, toUnicode(fd, (unsigned char)s[i])),
                             p.x + along * p.dx, p.y + along * p.dy};
        along += adv[(size_t)i];
        // A cluster ties a number of UTF-8 bytes to one glyph. The byte counts must add up to the
        // length of the text and the glyph counts to n, or cairo refuses the call.
        clusters[(size_t)i] = {appendUtf8(utf8, fd, (unsigned char)s[i]), 1};
    }
    if (n > 0) {
        cairo_set_font_face(cr, face);
        cairo_matrix_t m;
        // Cairo's positive angles turn clockwise with y pointing down, so the counter-clockwise
        // escapement is negated. The size is carried by the matrix, which lets one face serve all
        // sizes.
        cairo_matrix_init_rotate(&m, -fd.angle);
        cairo_matrix_scale(&m, fd.ppem, fd.ppem);
        cairo_set_font_matrix(cr, &m);
        cairo_font_options_t *fo = cairo_font_options_create();
        cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr, fo);
        cairo_font_options_destroy(fo);
        setColor(cr, dc.textColor);
        cairo_show_text_glyphs(cr, utf8.data(), (int)utf8.size(), glyphs.data(), n, clusters.data(), n,
                               (cairo_text_cluster_flags_t)0);
    }
    // The line is centred on the underline position: at 2 with a thickness of 1 it covers 1.5 to
    // 2.5 below the baseline.
    if (fd.tm.tmUnderlined) {
        double a = fd.underlinePos - fd.underlineThickness / 2.0;
        fillPoly(cr, band(p, 0, p.width, a, a + fd.underlineThickness), dc.textColor);
    }
    if (fd.tm.tmStruckOut) {
        // The strike-out position is measured upwards, while band counts downwards, hence the
        // minus.
        double a = -fd.strikePos - fd.underlineThickness / 2.0;
        fillPoly(cr, band(p, 0, p.width, a, a + fd.underlineThickness), dc.textColor);
    }
    vp->end();
    return true;
}

} // namespace

// Once the library is gone it has freed the face too, so only the data is deleted then.
Font::~Font() {
    if (data) {
        if (g_freetypeAlive)
            FT_Done_Face(data->face);
        delete data;
    }
}

// The data is kept in the font for later calls. A failure is not remembered: data stays null, and
// the next use tries again.
FontData *realizeFont(Font &font) {
    if (!font.data)
        font.data = realize(font.lf);
    return font.data;
}

// Does the work of every string drawn here, with s as n bytes that need no terminator and dx as n
// advances or null. It fails only when the font cannot be realized; text with no bitmap or nothing
// visible counts as drawn.
bool textOut(DC &dc, int x, int y, UINT options, const RECT *rect, const char *s, int n, const INT *dx) {
    FontData *fd = selectedFont(dc);
    if (!fd)
        return false;
    bool updateCP = (dc.textAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP the current position replaces the x and y that were passed.
    if (updateCP) {
        x = dc.currentPos.x;
        y = dc.currentPos.y;
    }
    std::vector<int> adv = advancesOf(*fd, s, n, dx);
    int width = sumOf(adv);
    if (updateCP) {
        UINT h = dc.textAlign & TA_CENTER;
        // The text below uses the x and y read above, so the position can move already.
        // Left-aligned text moves it on by the width, right-aligned text back by the width, and
        // centred text leaves it.
        dc.currentPos.x += h == TA_RIGHT ? -width : h == TA_CENTER ? 0 : width;
    }
    if (dc.pathOpen) {
        appendTextPath(dc, x, y, s, n);
        return true;
    }
    if (!dc.bitmap)
        return true;
    pixman_region32_t allowed;
    if (!visibleRegion(dc, &allowed)) {
        // The region is released even when nothing is visible, as it is on every other way out
        // from here.
        pixman_region32_fini(&allowed);
        return true;
    }
    // The limit of the rectangle, in device pixels, for opaque filling and clipping.
    pixman_region32_t rectRgn;
    pixman_region32_init(&rectRgn);
    if (rect) {
        // The edges are sorted, so a rectangle given the wrong way round works too. An empty one
        // leaves the region empty, and clipping to it then hides the whole text.
        int l = std::min(rect->left, rect->right) + dc.viewportOrg.x;
        int t = std::min(rect->top, rect->bottom) + dc.viewportOrg.y;
        int r = std::max(rect->left, rect->right) + dc.viewportOrg.x;
        int b = std::max(rect->top, rect->bottom) + dc.viewportOrg.y;
        if (r > l && b > t) {
            pixman_region32_fini(&rectRgn);
            pixman_region32_init_rect(&rectRgn, l, t, (unsigned)(r - l), (unsigned)(b - t));
        }
    }
    Placement p = place(dc, *fd, x, y, width);
    // The raster drawing below runs whether or not printText succeeded; the scope is told the
    // result and lasts until the function returns.
    VectorScope scope(dc, printText(dc, *fd, p, options, rect ? &rectRgn : nullptr, s, n, adv));
    if (rect) {
        if (options & ETO_OPAQUE)
            paintRegion(dc, &rectRgn, solidSource(dc, dc.bkColor), R2_COPYPEN);
        if (options & ETO_CLIPPED) {
            // The rectangle is in device coordinates and the allowed region in bitmap coordinates,
            // so a shifted copy is intersected. The original stays as it is, since fillBand needs
            // it as a limit.
            pixman_region32_t clipBitmap;
            pixman_region32_init(&clipBitmap);
            pixman_region32_copy(&clipBitmap, &rectRgn);
            pixman_region32_translate(&clipBitmap, dc.origin.x, dc.origin.y);
            pixman_region32_intersect(&allowed, &allowed, &clipBitmap);
            pixman_region32_fini(&clipBitmap);
        }
    }
    const pixman_region32_t *limit = (rect && (options & ETO_CLIPPED)) ? &rectRgn : nullptr;
    if (dc.bkMode == OPAQUE && n > 0) {
        fillBand(dc, band(p, 0, width, -fd->tm.tmAscent, fd->tm.tmDescent), dc.bkColor, limit);
    }
    bool mono = fd->mono || dc.bitmap->bpp <= 8;
    double along = 0;
    for (int i = 0; i < n; ++i) {
        double gx = p.x + along * p.dx, gy = p.y + along * p.dy;
        // Advanced before the glyph is loaded, so a glyph that fails still leaves its gap and the
        // rest stays in place.
        along += adv[(size_t)i];
        // Splits the position into a whole pixel and a fraction that the transform takes. Rounding
        // down keeps the fraction from 0 to 1 on the negative side as well: -0.25 becomes pixel -1
        // and 0.75.
        double ix = std::floor(gx), iy = std::floor(gy);
        setTransform(*fd, gx - ix, gy - iy);
        FT_UInt g = FT_Get_Char_Index(fd->face, toUnicode(*fd, (unsigned char)s[i]));
        if (FT_Load_Glyph(fd->face, g, kLoadFlags | (mono ? FT_LOAD_TARGET_MONO : 0)) != 0)
            continue;
        if (FT_Render_Glyph(fd->face->glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
            continue;
        const FT_GlyphSlot slot = fd->face->glyph;
        // bitmap_top counts upwards from the baseline, so it is subtracted to get the top row.
        noteRasterBox(dc, (int)ix + slot->bitmap_left + dc.origin.x, (int)iy - slot->bitmap_top + dc.origin.y,
                      slot->bitmap.width, slot->bitmap.rows);
        paintGlyph(dc, slot->bitmap, (int)ix + slot->bitmap_left, (int)iy - slot->bitmap_top, allowed);
    }
    // The face is shared with every later use of this font, and path outlines or measurements must
    // not inherit the shift of the last glyph.
    FT_Set_Transform(fd->face, nullptr, nullptr);
    if (fd->tm.tmUnderlined) {
        double a = fd->underlinePos - fd->underlineThickness / 2.0;
        fillBand(dc, band(p, 0, width, a, a + fd->underlineThickness), dc.textColor, limit);
    }
    if (fd->tm.tmStruckOut) {
        double a = -fd->strikePos - fd->underlineThickness / 2.0;
        fillBand(dc, band(p, 0, width, a, a + fd->underlineThickness), dc.textColor, limit);
    }
    pixman_region32_fini(&rectRgn);
    pixman_region32_fini(&allowed);
    return true;
}

// Adds the outlines at the same placement and alignment as drawn text, using the font's own
// widths. Nothing is added when the font cannot be realized.
void appendTextPath(DC &dc, int x, int y, const char *s, int n) {
    FontData *fd = selectedFont(dc);
    if (!fd)
        return;
    std::vector<int> adv = advancesOf(*fd, s, n, nullptr);
    Placement p = place(dc, *fd, x, y, sumOf(adv));
    FT_Outline_Funcs funcs{outlineMove, outlineLine, outlineConic, outlineCubic, 0, 0};
    // Only the rotation is set, because the origin in the sink carries the exact position,
    // fraction included.
    setTransform(*fd, 0, 0);
    double along = 0;
    for (int i = 0; i < n; ++i) {
        OutlineSink sink{&dc.path, p.x + along * p.dx, p.y + along * p.dy};
        along += adv[(size_t)i];
        FT_UInt g = FT_Get_Char_Index(fd->face, toUnicode(*fd, (unsigned char)s[i]));
        if (FT_Load_Glyph(fd->face, g, kLoadFlags) != 0 ||
            fd->face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
            continue;
        }
        FT_Outline_Decompose(&fd->face->glyph->outline, &funcs, &sink);
        // Closes the last contour. A glyph without contours, such as a space, never sets open and
        // adds nothing.
        if (sink.open)
            dc.path.push_back({PathSegment::Close, {0, 0, 0}, {0, 0, 0}});
    }
    FT_Set_Transform(fd->face, nullptr, nullptr);
}

} // namespace w32gdi

using namespace w32gdi;

// Only records the request. The font file is looked up and opened on first use, so an unknown
// typeface does not fail here.
HFONT CreateFontIndirectA(const LOGFONTA *lplf) {
    if (!lplf) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto f = std::make_shared<Font>();
    f->lf = *lplf;
    // Terminates the name even when the caller filled the whole array.
    f->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return (HFONT)registerObject(f);
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
    auto dc = lookupDC(hdc);
    if (!dc)
        return FALSE;
    FontData *fd = selectedFont(*dc);
    if (!fd || !lptm)
        return FALSE;
    *lptm = fd->tm;
    lptm->tmDigitizedAspectX = dc->device.dpiX;
    lptm->tmDigitizedAspectY = dc->device.dpiY;
    return TRUE;
}

// Both ends are included, so the buffer needs iLast - iFirst + 1 entries: 65 to 90 writes 26.
BOOL GetCharWidthA(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) {
    auto dc = lookupDC(hdc);
    if (!dc)
        return FALSE;
    if (!lpBuffer || iFirst > iLast || iLast > 255) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FontData *fd = selectedFont(*dc);
    if (!fd)
        return FALSE;
    for (UINT c = iFirst; c <= iLast; ++c)
        lpBuffer[c - iFirst] = fd->widths[c];
    return TRUE;
}

// Gives the size along the unrotated baseline, whatever the escapement. An empty string has width
// 0 but still the full height of the font.
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
    auto dc = lookupDC(hdc);
    if (!dc)
        return FALSE;
    if (c < 0 || (c > 0 && !lpString) || !psizl) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FontData *fd = selectedFont(*dc);
    if (!fd)
        return FALSE;
    psizl->cx = sumOf(advancesOf(*fd, lpString, c, nullptr));
    psizl->cy = fd->tm.tmHeight;
    return TRUE;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
    // Checked before the cast below, which would turn -1 into a huge unsigned count.
    if (c < 0) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ExtTextOutA(hdc, x, y, 0, nullptr, lpString, (UINT)c, nullptr);
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT *lprect, LPCSTR lpString, UINT c,
                 const INT *lpDx) {
    auto dc = lookupDC(hdc);
    if (!dc)
        return FALSE;
    printCall(*dc, "ExtTextOutA");
    // textOut takes the count as an int, so larger values are refused before the cast.
    if ((c > 0 && !lpString) || c > (UINT)INT32_MAX) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return textOut(*dc, x, y, options, lprect, lpString, (int)c, lpDx) ? TRUE : FALSE;
}

namespace {

// The glyph of a code point in the context's font and its advance; 0 when the font has none.
FT_UInt characterGlyph(const FontData &fd, uint32_t codePoint, int *advance) {
    // Glyph 0 is the one fonts show for missing characters, so it counts as "not there". The
    // advance is rounded like the width table.
    const FT_UInt g = FT_Get_Char_Index(fd.face, codePoint);
    if (g == 0 || FT_Load_Glyph(fd.face, g, kLoadFlags) != 0)
        return 0;
    *advance = (int)((fd.face->glyph->linearHoriAdvance + 0x8000) >> 16);
    return g;
}

} // namespace

BOOL W32SI_GetCharacterExtent(HDC hdc, uint32_t codePoint, LPSIZE psizl) {
    auto dc = lookupDC(hdc);
    if (!dc)
        return FALSE;
    if (!psizl) {
        failWith(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FontData *fd = selectedFont(*dc);
    int advance = 0;
    if (!fd || characterGlyph(*fd, codePoint, &advance) == 0)
        return FALSE;
    psizl->cx = advance;
    psizl->cy = fd->tm.tmHeight;
    return TRUE;
}

// Draws one Unicode character, which need not exist in Windows-1252. It returns false without
// drawing for a missing glyph, an open path, a context without a bitmap or a printer, and true
// when nothing of the context is visible.
BOOL W32SI_DrawCharacter(HDC hdc, int x, int y, uint32_t codePoint) {
    auto dc = lookupDC(hdc);
    if (!dc)
        return FALSE;
    FontData *fd = selectedFont(*dc);
    int advance = 0;
    const FT_UInt g = fd ? characterGlyph(*fd, codePoint, &advance) : 0;
    if (g == 0 || dc->pathOpen || !dc->bitmap || dc->dcKind == DCKind::Printer)
        return FALSE;
    pixman_region32_t allowed;
    if (!visibleRegion(*dc, &allowed)) {
        pixman_region32_fini(&allowed);
        return TRUE;
    }
    const Placement p = place(*dc, *fd, x, y, advance);
    if (dc->bkMode == OPAQUE)
        fillBand(*dc, band(p, 0, advance, -fd->tm.tmAscent, fd->tm.tmDescent), dc->bkColor, nullptr);
    const bool mono = fd->mono || dc->bitmap->bpp <= 8;
    const double ix = std::floor(p.x), iy = std::floor(p.y);
    setTransform(*fd, p.x - ix, p.y - iy);
    // characterGlyph loaded the glyph only to measure it. It is loaded again here because the
    // transform and the monochrome target take effect at loading.
    if (FT_Load_Glyph(fd->face, g, kLoadFlags | (mono ? FT_LOAD_TARGET_MONO : 0)) == 0 &&
        FT_Render_Glyph(fd->face->glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0) {
        const FT_GlyphSlot slot = fd->face->glyph;
        paintGlyph(*dc, slot->bitmap, (int)ix + slot->bitmap_left, (int)iy - slot->bitmap_top, allowed);
    }
    FT_Set_Transform(fd->face, nullptr, nullptr);
    pixman_region32_fini(&allowed);
    return TRUE;
}

namespace {

// One line as laid out, with an advance for each byte of text; width is their sum, and marks holds
// indices into text.
struct TextLine {
    std::string text;
    std::vector<int> adv;
    int width = 0;
    // Characters of the line that a prefix "&" marks for underlining.
    std::vector<size_t> marks;
};

// The advance of a character at x in a line; a tab moves to the next stop of eight average
// characters.
int advanceAt(const FontData &fd, char ch, int x, bool expandTabs) {
    if (ch == '\t' && expandTabs) {
        // With an average width of 7 the stops are 56 apart: at x = 60 a tab advances 52, to 112,
        // and at x = 56 a full 56. The lower bound of 1 keeps the remainder from dividing by zero.
        int tab = std::max<LONG>(1, 8 * fd.tm.tmAveCharWidth);
        return tab - x % tab;
    }
    return fd.widths[(unsigned char)ch];
}

// The width doubles as the current position, since the advance of a tab depends on where it
// starts.
TextLine measureLine(const FontData &fd, const std::string &text, bool expandTabs) {
    TextLine l;
    l.text = text;
    for (char ch : text) {
        int a = advanceAt(fd, ch, l.width, expandTabs);
        l.adv.push_back(a);
        l.width += a;
    }
    return l;
}

// A paragraph of the text and where it starts in the text without its prefixes.
struct Paragraph {
    std::string text;
    size_t start;
};

// Works in three steps: strip the prefixes and remember the marked characters, split at line ends,
// then wrap each paragraph to maxWidth if asked. Marks are indexed by the stripped text, so every
// line is carried with its offset in it.
std::vector<TextLine> layout(const FontData &fd, std::string text, UINT format, int maxWidth) {
    // Prefix processing: "&x" shows x underlined, "&&" shows "&", a final "&" shows nothing.
    std::vector<bool> marked(text.size(), false);
    if (!(format & DT_NOPREFIX)) {
        std::string out;
        std::vector<bool> outMarked;
        for (size_t i = 0; i < text.size(); ++i) {
            bool mark = false;
            if (text[i] == '&' && i + 1 < text.size()) {
                // Skips the prefix, so the character after it is added below: "S&ave" becomes
                // "Save" with index 1 marked, and "A&&B" becomes "A&B" with no mark.
                ++i;
                mark = text[i] != '&';
            } else if (text[i] == '&') {
                continue;
            }
            out += text[i];
            outMarked.push_back(mark);
        }
        text = out;
        marked = outMarked;
    }
    std::vector<Paragraph> paragraphs;
    if (format & DT_SINGLELINE) {
        paragraphs.push_back({text, 0});
    } else {
        Paragraph cur{std::string(), 0};
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' || text[i] == '\n') {
                paragraphs.push_back(cur);
                // A carriage return and line feed together end one line, not two. The next
                // paragraph starts after both, which keeps its offset right for the marks.
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
                cur = Paragraph{std::string(), i + 1};
            } else {
                cur.text += text[i];
            }
        }
        // Also added when empty, so text that ends in a line break gets an empty last line.
        paragraphs.push_back(cur);
    }
    auto marksOf = [&](TextLine line, size_t start) {
        for (size_t k = 0; k < line.text.size(); ++k)
            if (start + k < marked.size() && marked[start + k])
                line.marks.push_back(k);
        return line;
    };
    bool tabs = (format & DT_EXPANDTABS) != 0;
    bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    std::vector<TextLine> lines;
    for (const Paragraph &paragraph : paragraphs) {
        const std::string &para = paragraph.text;
        if (!wrap) {
            lines.push_back(marksOf(measureLine(fd, para, tabs), paragraph.start));
            continue;
        }
        // Greedy breaking at spaces; a word wider than the rectangle keeps a line of its own.
        // Widths are summed as the line grows (tabs depend on the position in the line).
        size_t start = 0;
        while (true) {
            int width = 0;
            size_t i = start, breakAt = std::string::npos;
            for (; i < para.size(); ++i) {
                if (para[i] == ' ')
                    breakAt = i;
                int a = advanceAt(fd, para[i], width, tabs);
                // A line breaks only at a character that is not a space, and only once a space has
                // been seen. With widths of 10 and a maximum of 50, "aaa bbb" overflows at the
                // second "b" and goes back to the space: "aaa", then "bbb".
                if (width + a > maxWidth && para[i] != ' ' && breakAt != std::string::npos)
                    break;
                width += a;
            }
            size_t end = i < para.size() ? breakAt : para.size();
            lines.push_back(
                marksOf(measureLine(fd, para.substr(start, end - start), tabs), paragraph.start + start));
            if (end >= para.size())
                break;
            // The next line starts after the spaces at the break. At least one is skipped, so each
            // round moves forward and the loop ends.
            start = end;
            while (start < para.size() && para[start] == ' ')
                ++start;
            if (start >= para.size())
                break;
        }
    }
    return lines;
}

// The underline DrawText draws under a character that a prefix marks, where the font's own
// underline would be, clipped to the rectangle when one is given.
void underlineCharacter(DC &dc, const FontData &fd, int x, int y, int width, const RECT *clip) {
    // Initialized only when there is a rectangle to clip to, and therefore released only then.
    pixman_region32_t limit;
    if (clip) {
        // A reversed rectangle gives an empty limit; without the lower bound, the cast would turn
        // a negative size into a huge one.
        pixman_region32_init_rect(&limit, clip->left + dc.viewportOrg.x, clip->top + dc.viewportOrg.y,
                                  (unsigned)std::max<LONG>(0, clip->right - clip->left),
                                  (unsigned)std::max<LONG>(0, clip->bottom - clip->top));
    }
    const Placement p = place(dc, fd, x, y, width);
    const double a = fd.underlinePos - fd.underlineThickness / 2.0;
    fillBand(dc, band(p, 0, width, a, a + fd.underlineThickness), dc.textColor, clip ? &limit : nullptr);
    if (clip)
        pixman_region32_fini(&limit);
}

} // namespace

// Lays the text out and draws it line by line, or with DT_CALCRECT only sets the right and bottom
// edges. Returns the height in pixels, or 0 for failure and for empty text.
int DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    auto dc = lookupDC(hdc);
    if (!dc)
        return 0;
    printCall(*dc, "DrawTextA");
    if (!lprc || (!lpchText && cchText != 0)) {
        failWith(ERROR_INVALID_PARAMETER);
        return 0;
    }
    FontData *fd = selectedFont(*dc);
    if (!fd)
        return 0;
    // A negative count means the text ends at its terminator. A null pointer gets this far only
    // with a count of 0.
    std::string text =
        cchText < 0 ? std::string(lpchText) : std::string(lpchText ? lpchText : "", (size_t)cchText);
    if (text.empty()) {
        if (format & DT_CALCRECT) {
            lprc->right = lprc->left;
            lprc->bottom = lprc->top;
        }
        return 0;
    }
    int lineHeight = fd->tm.tmHeight + ((format & DT_EXTERNALLEADING) ? fd->tm.tmExternalLeading : 0);
    std::vector<TextLine> lines = layout(*fd, text, format, lprc->right - lprc->left);
    int total = lineHeight * (int)lines.size();
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine &l : lines)
            widest = std::max(widest, l.width);
        lprc->right = lprc->left + widest;
        lprc->bottom = lprc->top + total;
        return total;
    }
    int top = lprc->top;
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        top = lprc->top + (lprc->bottom - lprc->top - total) / 2;
    // Comes after the centring, so DT_BOTTOM wins when both flags are given. Text of several lines
    // always starts at the top.
    if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        top = lprc->bottom - total;
    // textOut reads the alignment from the context, but the positions here are top-left corners.
    // Replacing it also switches TA_UPDATECP off, which would otherwise override x and y; it is
    // restored after the last line.
    UINT savedAlign = std::exchange(dc->textAlign, TA_LEFT | TA_TOP);
    UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    int y = top;
    for (const TextLine &l : lines) {
        int x = lprc->left;
        if (format & DT_CENTER)
            x = lprc->left + (lprc->right - lprc->left - l.width) / 2;
        else if (format & DT_RIGHT)
            x = lprc->right - l.width;
        std::string shown = l.text;
        // A tab is drawn as a blank, while its advance in adv keeps the width up to the tab stop.
        std::replace(shown.begin(), shown.end(), '\t', ' ');
        textOut(*dc, x, y, options, lprc, shown.data(), (int)shown.size(), l.adv.data());
        // The underline starts after the advances of all characters before the marked one and is
        // as wide as that character.
        for (size_t k : l.marks)
            underlineCharacter(*dc, *fd, x + std::accumulate(l.adv.begin(), l.adv.begin() + (ptrdiff_t)k, 0),
                               y, l.adv[k], (options & ETO_CLIPPED) ? lprc : nullptr);
        y += lineHeight;
    }
    dc->textAlign = savedAlign;
    // Measures from the top of the rectangle to the end of the text: a 16-pixel line centred in a
    // height of 100 starts at 42, and the result is 58.
    return top - lprc->top + total;
}

// Walks a finished copy of the list, so the lock is already released when the callback runs and it
// may use fonts itself. A callback that returns zero ends the walk.
void W32SI_EnumFontStyles(W32SI_FontStyleProc proc, LPARAM data) {
    if (!proc)
        return;
    for (const W32SI_FontStyle &style : w32gdi::FontSystem::get().styles())
        if (!proc(&style, data))
            return;
}
