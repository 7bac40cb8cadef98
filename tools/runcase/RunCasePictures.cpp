#include "RunCasePictures.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Contours.h"
#include "Dravik_ExportContours.h"

#include "KVADT_Datatype.h"
#include "KVADT_Record.h"
#include "KVGIS_ShapefileFileDataset.h"
#include "KVIMGIO_ImageFile.h"
#include "KVIMG_Image.h"
#include "KV_FileUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {
constexpr int32_t MapSize = 800;
constexpr int32_t LegendWidth = 160;
constexpr int32_t Margin = 20;
constexpr int32_t SwatchSize = 24;

struct Rgb {
    uint8_t R, G, B;
};
// Distinct, fully saturated colours for the levels, lowest first.
constexpr Rgb LevelColours[] = {{0, 160, 0},   {0, 0, 255},   {255, 140, 0}, {220, 0, 0},
                                {160, 0, 200}, {0, 170, 200}, {120, 80, 0},  {255, 0, 160}};
constexpr int32_t NumLevelColours = sizeof LevelColours / sizeof LevelColours[0];
constexpr Rgb TextColour = {0, 0, 0};

// The legend's characters as 3 by 5 cells, one row per string, "#" set: digits, the decimal point
// and the letters of "dB".
struct Glyph {
    char Character;
    const char *Rows[5];
};
constexpr Glyph Glyphs[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"###", "..#", "###", "#..", "###"}}, {'3', {"###", "..#", "###", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", "..#", "..#", "..#"}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "###"}},
    {'.', {"...", "...", "...", "...", ".#."}}, {'-', {"...", "...", "###", "...", "..."}},
    {'d', {"..#", "..#", "###", "#.#", "###"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
};
constexpr int32_t GlyphScale = 3;

class Canvas {
public:
    Canvas(int32_t width, int32_t height) : Image(KVIMG_Size(width, height), 24) {
        for (int32_t y = 0; y < height; ++y)
            std::fill_n(Image.Get24BPPScanLine_ReadWrite(y), 3 * width, uint8_t(255));
    }
    void Plot(int32_t x, int32_t y, const Rgb &c) {
        if (x < 0 || y < 0 || x >= Image.GetWidth() || y >= Image.GetHeight())
            return;
        // Scan lines run from the bottom of the picture up; y counts from the top.
        uint8_t *p = Image.Get24BPPScanLine_ReadWrite(Image.GetHeight() - 1 - y) + 3 * x;
        // The image rows hold blue, green, red.
        p[0] = c.B;
        p[1] = c.G;
        p[2] = c.R;
    }
    // Unsmoothed, so the picture holds exactly the colours drawn.
    void Line(double x0, double y0, double x1, double y1, const Rgb &c) {
        const int32_t steps = static_cast<int32_t>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
        for (int32_t i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            Plot(static_cast<int32_t>(std::lround(x0 + t * (x1 - x0))),
                 static_cast<int32_t>(std::lround(y0 + t * (y1 - y0))), c);
        }
    }
    void Box(int32_t x, int32_t y, int32_t size, const Rgb &c) {
        for (int32_t j = 0; j < size; ++j)
            for (int32_t i = 0; i < size; ++i)
                Plot(x + i, y + j, c);
    }
    // Unsmoothed block letters, so the text adds one colour only.
    void Text(int32_t x, int32_t y, const std::string &text, const Rgb &c) {
        for (const char ch : text) {
            for (const Glyph &g : Glyphs)
                if (g.Character == ch)
                    for (int32_t row = 0; row < 5; ++row)
                        for (int32_t col = 0; col < 3; ++col)
                            if (g.Rows[row][col] == '#')
                                Box(x + col * GlyphScale, y + row * GlyphScale, GlyphScale, c);
            x += 4 * GlyphScale;
        }
    }
    KVIMG_Image Image;
};

std::string LevelText(double level) {
    std::ostringstream text;
    text << level << " dB";
    std::string s = text.str();
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

double LevelOf(const KVADT_Record &record) {
    const int32_t field = record.GetRecordSchema().GetFieldIndexIfExists("Level");
    if (field < 0)
        return 0;
    const KVADT_Datatype &type = record.GetRecordSchema().GetFieldDatatype(field);
    if (type == KVADT_Int32)
        return KVADT_Int32Datatype::GetValue(record, field);
    if (type == KVADT_Double)
        return KVADT_DoubleDatatype::GetValue(record, field);
    return 0;
}

KV_FileName ContoursFileName(const KV_FileName &combinedGrid) {
    return Dravik_GetContourFileName(combinedGrid, KVGIS_ShapefileFileDataset::GetSHPFileExtension());
}
} // namespace

KV_FileName RunCase_GetContoursPictureFileName(const KV_FileName &combinedGrid) {
    return Dravik_GetContourFileName(combinedGrid, "png");
}

void RunCase_DrawContoursPicture(Dravik_Case &aCase, const KV_FileName &combinedGrid) {
    const KV_FileName shapefile = ContoursFileName(combinedGrid);
    if (!KV_FileUtils::FileExists(shapefile))
        return;
    KVGIS_ShapefileLoadOptions options;
    options.Filename = shapefile;
    options.ResolvedFilename = shapefile;
    options.ReportErrors = false;
    const KVGIS_ShapefileFileDataset dataset(options);
    const KV_Array<double> &levels = Dravik_GetContours(aCase)->GetContourLevels();
    const auto colourOf = [&levels](double level) {
        for (int32_t i = 0; i < levels.GetLength(); ++i)
            if (std::abs(levels[i] - level) < 1e-6)
                return LevelColours[i % NumLevelColours];
        return Rgb{0, 0, 0};
    };

    // Longitude and latitude drawn to scale at the contours' mean latitude, north up.
    const KV_Rectangle<double> box = dataset.GetBoundingBox();
    const double xScale = std::cos((box.y + box.height / 2) * 3.14159265358979323846 / 180);
    const double extent = std::max({box.width * xScale, box.height, 1e-9});
    const double pixels = (MapSize - 2 * Margin) / extent;
    Canvas canvas(MapSize + LegendWidth, MapSize);
    const auto px = [&](double lon) { return Margin + (lon - box.x) * xScale * pixels; };
    const auto py = [&](double lat) { return MapSize - Margin - (lat - box.y) * pixels; };
    const KV_Array<KVGIS_ShapefileFileDataset_LineInfoStruct> &lines = dataset.GetLineInfo();
    for (int32_t k = 0; k < lines.GetLength(); ++k) {
        const Rgb colour = colourOf(LevelOf(lines[k].Record));
        for (KVCG_LineIterator it = lines[k].Line.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
            bool first = true;
            KVCG_Point last;
            for (; it.IsAnotherPoint(); it.NextPoint()) {
                const KVCG_Point p = it.GetPoint();
                if (!first)
                    canvas.Line(px(last.x), py(last.y), px(p.x), py(p.y), colour);
                last = p;
                first = false;
            }
        }
    }
    // The legend: one swatch per level with its value, lowest at the top.
    for (int32_t i = 0; i < levels.GetLength(); ++i) {
        const int32_t y = Margin + i * (SwatchSize + 8);
        canvas.Box(MapSize, y, SwatchSize, LevelColours[i % NumLevelColours]);
        canvas.Text(MapSize + SwatchSize + 8, y + (SwatchSize - 5 * GlyphScale) / 2, LevelText(levels[i]),
                    TextColour);
    }
    KVIMGIO_SaveToFile_PNG(canvas.Image, RunCase_GetContoursPictureFileName(combinedGrid));
}
