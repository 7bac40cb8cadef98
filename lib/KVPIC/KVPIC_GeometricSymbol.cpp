/*
 * Encodes symbol outlines as runs of int16 words, keeps them in a table built on first use, and
 * renders one of them into an image. KVPIC_RenderGeometricSymbolImage finds the row for an id,
 * measures the extent of its program, draws a KVPIC_GeometricSymbolPicture at several times the
 * wanted size and shrinks the result. Measuring, the halo pass and the shape pass share one
 * walker, ForEachCommand. The rows hold bare pointers into the builders' word vectors, so the
 * table has to stay alive and unchanged while a picture uses a program.
 */
#include "KVPIC_GeometricSymbol.h"

#include "KVCG_Line.h"
#include "KVIMGIO_ImageFile.h"
#include "KVIMG_ImageTransformations.h"
#include "KVPIC_Canvas.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "KV_Assert.h"
#include "KV_UnitFactors.h"

#include <cmath>
#include <vector>

namespace {
const char *const SourceFile = "KVPIC_GeometricSymbol.cpp";
const char *const ErrorModeSymbolResource = "KVPIC_ErrorModeSymbolBitmap";
// Side of the white square that stands in when the bitmap cannot be loaded; the size of a loaded
// bitmap is not checked against it.
constexpr int32_t ErrorModeSymbolSize = 22;
constexpr double SymbolImagePixelsPerInch = 90;

// Builds a drawing program command by command.
class ProgramBuilder {
public:
    using Point = std::pair<int16_t, int16_t>;

    ProgramBuilder &Line(std::initializer_list<Point> points) {
        return Command(+1, std::vector<Point>(points));
    }
    ProgramBuilder &Fill(std::initializer_list<Point> points) {
        return Command(-1, std::vector<Point>(points));
    }
    // Stores a count of 1. Both passes of RenderPicture skip commands with fewer than two points,
    // while the extent measurement takes them in.
    ProgramBuilder &Mark(Point p) { return Line({p}); }
    // The n + 1 points (R sin b, R cos b) for bearings b from b0 to b1 in n equal steps, then any
    // further points, as one command.
    ProgramBuilder &Arc(int32_t sign, double r, double b0, double b1, int32_t n,
                        std::initializer_list<Point> more = {}) {
        std::vector<Point> points;
        for (int32_t i = 0; i <= n; ++i) {
            // Sine gives x and cosine gives y, so bearing 0 points up and 90 points right; b0
            // greater than b1 runs counterclockwise. n must be at least 1, since it divides.
            const double b = (b0 + (b1 - b0) * i / n) * KV_RadiansPerDegree;
            // Rounding to nearest keeps the circle symmetric at its extremes: with 64 steps, i =
            // 16 is bearing 90 and gives exactly (1000, 0).
            points.emplace_back(static_cast<int16_t>(std::lround(r * std::sin(b))),
                                static_cast<int16_t>(std::lround(r * std::cos(b))));
        }
        points.insert(points.end(), more.begin(), more.end());
        return Command(sign, points);
    }
    ProgramBuilder &Square() {
        return Line({{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}, {-1000, -1000}});
    }
    ProgramBuilder &Diamond() { return Line({{0, -1000}, {1000, 0}, {0, 1000}, {-1000, 0}, {0, -1000}}); }
    ProgramBuilder &Cross() { return Line({{1000, 0}, {-1000, 0}}).Line({{0, 1000}, {0, -1000}}); }
    ProgramBuilder &DiagonalCross() {
        return Line({{1000, 1000}, {-1000, -1000}}).Line({{-1000, 1000}, {1000, -1000}});
    }
    // The triangles reach from y = -616 to 1116 or the mirror of that. Marks at both -1116 and
    // 1116 make the measured extent symmetric, so that the origin falls in the middle of the
    // image.
    ProgramBuilder &TriangleExtent() { return Mark({0, -1116}).Mark({0, 1116}); }
    // Call it once, after the last command: the pointer leads into Words, and appending more could
    // move the storage and leave the pointer dangling.
    const int16_t *Finish() {
        Words.push_back(0);
        return Words.data();
    }

private:
    // Writes the signed count and then the x, y pairs: a fill of five points becomes -5 followed
    // by ten words. The list must not be empty, because a count of 0 would read as the end of the
    // program.
    template <class Points> ProgramBuilder &Command(int32_t sign, const Points &points) {
        Words.push_back(static_cast<int16_t>(sign * static_cast<int32_t>(points.size())));
        for (const Point &p : points) {
            Words.push_back(p.first);
            Words.push_back(p.second);
        }
        return *this;
    }
    std::vector<int16_t> Words;
};

// Programs and Rows run in parallel: row i draws program i. The builders own the words the rows
// point to, so a copy of the table would have rows pointing into the original.
struct GeometricSymbolTable {
    std::vector<ProgramBuilder> Programs;
    std::vector<KVPIC_GeometricSymbolInfoType> Rows;

    void Add(KVPIC_GeometricSymbolIdType id, const char *name, ProgramBuilder program) {
        Programs.push_back(std::move(program));
        // The program pointer stays null until the constructor's closing loop fills it in.
        Rows.push_back({id, nullptr, name});
    }

    // The order of the calls sets the index, which is not the id: "Peak" has id 24 but index 17,
    // which pushes id 17 to index 18. Callers that hold an id must go through
    // KVPIC_GetGeometricSymbolIndexById.
    GeometricSymbolTable() {
        using P = ProgramBuilder;
        Add(0, "Hollow Square", P().Square());
        Add(1, "Solid Square",
            P().Fill({{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}, {-1000, -1000}}));
        Add(2, "Square with Cross", P().Square().Cross());
        Add(3, "Square with Diagonal Cross", P().Square().DiagonalCross());
        Add(4, "Hollow Diamond", P().Diamond());
        Add(5, "Solid Diamond", P().Fill({{0, -1000}, {1000, 0}, {0, 1000}, {-1000, 0}, {0, -1000}}));
        Add(6, "Diamond with Cross", P().Diamond().Cross());
        Add(7, "Hollow Narrow Diamond", P().Line({{0, -1000}, {500, 0}, {0, 1000}, {-500, 0}, {0, -1000}}));
        Add(8, "Solid Narrow Diamond", P().Fill({{0, -1000}, {500, 0}, {0, 1000}, {-500, 0}, {0, -1000}}));
        Add(9, "Hollow Circle", P().Arc(+1, 1000, 0, 360, 64));
        Add(10, "Solid Circle", P().Arc(-1, 1000, 0, 360, 64));
        Add(11, "Circle with Cross", P().Arc(+1, 1000, 0, 360, 64).Cross());
        // The diagonals end at 707, about 1000 times the sine of 45 degrees, so they stop on the
        // circle; DiagonalCross would run on to the corners of the square.
        Add(12, "Circle with Diagonal Cross",
            P().Arc(+1, 1000, 0, 360, 64).Line({{-707, 707}, {707, -707}}).Line({{-707, -707}, {707, 707}}));
        Add(13, "Hollow Triangle",
            P().Line({{0, 1116}, {1000, -616}, {-1000, -616}, {0, 1116}}).TriangleExtent());
        Add(14, "Solid Triangle",
            P().Fill({{0, 1116}, {1000, -616}, {-1000, -616}, {0, 1116}}).TriangleExtent());
        Add(15, "Inverted Hollow Triangle",
            P().Line({{0, -1116}, {1000, 616}, {-1000, 616}, {0, -1116}}).TriangleExtent());
        Add(16, "Inverted Solid Triangle",
            P().Fill({{0, -1116}, {1000, 616}, {-1000, 616}, {0, -1116}}).TriangleExtent());
        Add(24, "Peak", P().Line({{1000, -616}, {0, 1116}, {-1000, -616}}).TriangleExtent());
        Add(17, "Cross", P().Cross());
        Add(18, "Diagonal Cross", P().DiagonalCross());
        Add(19, "Arrow (hotspot in center)",
            P().Line({{-332, 332}, {0, 1000}, {332, 332}}).Line({{0, 1000}, {0, -1000}}));
        Add(20, "Asterisk",
            P().Line({{0, 1000}, {0, -1000}})
                .Line({{707, 707}, {-707, -707}})
                .Line({{1000, 0}, {-1000, 0}})
                .Line({{707, -707}, {-707, 707}}));
        Add(25, "Solid Right-facing Ramp",
            P().Fill({{-1000, 400}, {-1000, -400}, {1000, -400}, {-1000, 400}}));
        // The curve is a quarter circle of radius 1000 about (-800, 0), extended left to x =
        // -1200. The second stroke starts at x = 1200, which balances the extent about the origin.
        Add(26, "Right-facing Cascade",
            P().Line({{200, -1000},
                      {200, 0},
                      {181, 195},
                      {124, 383},
                      {31, 556},
                      {-93, 707},
                      {-244, 831},
                      {-417, 924},
                      {-605, 981},
                      {-800, 1000},
                      {-1200, 1000}})
                .Line({{1200, -1000}, {-150, -1000}}));
        Add(21, "Round Target",
            P().Arc(+1, 1000, 0, 360, 64).Arc(+1, 667, 0, 360, 43).Arc(+1, 333, 0, 360, 30));
        // The upper right and lower left quarters are only outlined. The other two are filled,
        // each arc being led through the centre and back to its first point to close the wedge.
        Add(22, "Survey Target 1",
            P().Arc(+1, 1000, 90, 0, 16)
                .Arc(+1, 1000, 270, 180, 16)
                .Arc(-1, 1000, 360, 270, 16, {{0, 0}, {0, 1000}})
                .Arc(-1, 1000, 180, 90, 16, {{0, 0}, {0, -1000}}));
        // The lower left and upper right squares are filled; the two open lines add the outer
        // edges of the other quarters.
        Add(23, "Survey Target 2",
            P().Fill({{-1000, -1000}, {0, -1000}, {0, 0}, {-1000, 0}, {-1000, -1000}})
                .Fill({{1000, 1000}, {0, 1000}, {0, 0}, {1000, 0}, {1000, 1000}})
                .Line({{1000, 0}, {1000, -1000}, {0, -1000}})
                .Line({{-1000, 0}, {-1000, 1000}, {0, 1000}}));
        // Pointers are taken only after the last Add, when neither the vector of programs nor a
        // program's words will change again.
        for (size_t i = 0; i < Rows.size(); ++i)
            Rows[i].DrawingProgram = Programs[i].Finish();
    }
};

// The local static is built on the first call and lives until the program exits, so row references
// and program pointers handed out stay valid.
const GeometricSymbolTable &Table() {
    static const GeometricSymbolTable table;
    return table;
}

// Calls f(count, points) for every command of a program; points are x, y pairs.
template <class F> void ForEachCommand(const int16_t *program, F &&f) {
    for (const int16_t *p = program; *p != 0;) {
        const int32_t count = *p;
        const int32_t n = count < 0 ? -count : count;
        f(count, p + 1, n);
        // Skips the count word and two words per point: a count of -5 gives n = 5 and a step of 11
        // words.
        p += 1 + 2 * n;
    }
}

// Small symbols gain most from extra resolution, so the factor falls as the size grows: 19 gives
// 4, 20 gives 3, 40 gives 2, and from 60 on the image is drawn directly at its final size.
int32_t OversamplingFactorForSize(int32_t size) {
    if (size < 20)
        return 4;
    if (size < 40)
        return 3;
    if (size < 60)
        return 2;
    return 1;
}
} // namespace

int32_t KVPIC_GetNumGeometricSymbols() {
    return static_cast<int32_t>(Table().Rows.size());
}

const KVPIC_GeometricSymbolInfoType &KVPIC_GetGeometricSymbolByIndex(int32_t GeometricSymbolIndex) {
    const int32_t NumGeometricSymbols = KVPIC_GetNumGeometricSymbols();
    KV_AssertText((0 <= GeometricSymbolIndex) and (GeometricSymbolIndex < NumGeometricSymbols),
                  "(0 <= GeometricSymbolIndex) and (GeometricSymbolIndex < NumGeometricSymbols)", SourceFile);
    // The range is tested again after the assertion so that, should the assertion return, a bad
    // index yields the first row instead of reading outside the vector.
    if (GeometricSymbolIndex < 0 || GeometricSymbolIndex >= NumGeometricSymbols)
        return Table().Rows[0];
    return Table().Rows[GeometricSymbolIndex];
}

int32_t KVPIC_GetGeometricSymbolIndexById(int32_t GeometricSymbolId) {
    const std::vector<KVPIC_GeometricSymbolInfoType> &rows = Table().Rows;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Id == GeometricSymbolId)
            return static_cast<int32_t>(i);
    return -1;
}

// Keeps the program pointer without copying the words, so they must outlive the picture. The
// centre is expected with oversampling already applied, whereas size and widths are given without
// it.
KVPIC_GeometricSymbolPicture::KVPIC_GeometricSymbolPicture(int32_t aSize, int32_t aLineWidth,
                                                           int32_t aHaloWidth, const int16_t *aProgram,
                                                           KVR_Color aColor1, KVR_Color aColor2,
                                                           double aCenterX, double aCenterY,
                                                           int32_t aOversamplingFactor)
    : Size(aSize), LineWidth(aLineWidth), HaloWidth(aHaloWidth), DrawingProgram(aProgram), Color1(aColor1),
      Color2(aColor2), CenterX(aCenterX), CenterY(aCenterY), OversamplingFactor(aOversamplingFactor) {}

void KVPIC_GeometricSymbolPicture::RenderPicture(KVPIC_Canvas &canvas) const {
    canvas.SetAntialiasMode(KVPIC_Canvas::AntialiasMode_Antialiased);
    canvas.SetLineEndcapStyle(KVPIC_Canvas::LineEndcap_Round);
    canvas.SetBrush(Color1, 100);
    // Turns thousandths into oversampled pixels: size 20 at factor 3 gives 0.06, so coordinate
    // 1000 lies 60 pixels from the centre. Size is therefore half the width of the square, not its
    // full width.
    const double scale = OversamplingFactor * Size / 1000.0;
    auto fillIn = [&](KVCG_Line &line, const int16_t *points, int32_t n) {
        line.BeginSegment();
        // y is subtracted because programs count it upwards and device pixels count it downwards.
        for (int32_t i = 0; i < n; ++i)
            line.AddPoint(KVCG_Point(CenterX + points[2 * i] * scale, CenterY - points[2 * i + 1] * scale));
        line.EndSegment();
    };
    auto lineOf = [&](const int16_t *points, int32_t n) {
        KVCG_Line line;
        fillIn(line, points, n);
        return line;
    };
    // The halo goes first so that the shape covers its middle. With line width 1 and halo width 2
    // the stroke is 5 wide, leaving 2 visible on either side of the line. Filled commands are
    // stroked here as well, which puts the halo along their edge.
    if (HaloWidth != 0) {
        canvas.SetLineWidthInPseudoPixels(OversamplingFactor * (LineWidth + 2 * HaloWidth),
                                          KVPIC_Canvas::PseudoPixelScaling_IntegerFactor);
        canvas.SetDrawingColor(Color2);
        ForEachCommand(DrawingProgram, [&](int32_t, const int16_t *points, int32_t n) {
            if (n >= 2)
                canvas.DeviceDraw(lineOf(points, n));
        });
    }
    canvas.SetLineWidthInPseudoPixels(OversamplingFactor * LineWidth,
                                      KVPIC_Canvas::PseudoPixelScaling_IntegerFactor);
    canvas.SetDrawingColor(Color1);
    ForEachCommand(DrawingProgram, [&](int32_t count, const int16_t *points, int32_t n) {
        if (n < 2)
            return;
        if (count < 0) {
            KVCG_Polygon polygon;
            fillIn(polygon, points, n);
            polygon.InsureLastPointEqualsFirst();
            canvas.DeviceFill(polygon, true);
        } else {
            canvas.DeviceDraw(lineOf(points, n));
        }
    });
}

KVIMG_Image KVPIC_RenderGeometricSymbolImage(KVPIC_GeometricSymbolIdType aId, int32_t aSize,
                                             int32_t aLineWidth, int32_t aHaloWidth, KVR_Color aColor1,
                                             KVR_Color aColor2, int32_t aAlpha) {
    const int32_t index = KVPIC_GetGeometricSymbolIndexById(aId);
    if (index < 0)
        return KVPIC_GetErrorModeSymbolImage();
    const int16_t *program = Table().Rows[index].DrawingProgram;

    // Starting from 0 keeps the origin inside the extent.
    int32_t MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
    ForEachCommand(program, [&](int32_t, const int16_t *points, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            MinX = std::min<int32_t>(MinX, points[2 * i]);
            MaxX = std::max<int32_t>(MaxX, points[2 * i]);
            MinY = std::min<int32_t>(MinY, points[2 * i + 1]);
            MaxY = std::max<int32_t>(MaxY, points[2 * i + 1]);
        }
    });
    // The picture is centred on the image, so the origin is the hotspot in the middle only if the
    // extent is symmetric; a lopsided outline needs marks, as the triangles have.
    KV_AssertText(MaxX == -MinX, "MaxX == -MinX", SourceFile);
    KV_AssertText(MaxY == -MinY, "MaxY == -MinY", SourceFile);

    const int32_t k = OversamplingFactorForSize(aSize);
    const int32_t m = aLineWidth + 2 * aHaloWidth + 2;
    const int32_t W = (MaxX - MinX) * aSize / 1000 + m;
    const int32_t H = (MaxY - MinY) * aSize / 1000 + m;

    KVPIC_PictureUtils_DrawOnImage::OptionsType options;
    options.SetImageSizeInPixels(KV_Point<int32_t>(k * W, k * H), SymbolImagePixelsPerInch);
    options.SetColorDepth(KVPIC_PictureUtils_DrawOnImage::ColorDepth_32Bit);
    const KVPIC_GeometricSymbolPicture picture(aSize, aLineWidth, aHaloWidth, program, aColor1, aColor2,
                                               k * W * 0.5, k * H * 0.5, k);
    KVIMG_Image SymbolImage = KVPIC_PictureUtils_DrawOnImage::DrawOnImage(picture, options);
    KV_AssertText(SymbolImage.GetSize() == KVIMG_Size(k * W, k * H), "SymbolImage.GetSize() == ImageSize",
                  SourceFile);
    // Shrinking by the same factor brings the image back to W by H and blends neighbouring pixels
    // into smoother edges.
    if (k > 1) {
        SymbolImage = KVIMG_Resize(SymbolImage, KVIMG_Size(W, H), KVIMG_ResizeMethod_Smooth);
        KV_AssertText(SymbolImage.GetSize() == KVIMG_Size(W, H), "SymbolImage.GetSize() == ImageSize",
                      SourceFile);
    }
    // 255 means unchanged and skips the work. aAlpha must lie within 0 to 255, since the cast
    // keeps only the low eight bits.
    if (aAlpha != 255)
        SymbolImage.MultiplyByGlobalAlpha(static_cast<uint8_t>(aAlpha), KVIMG_Image::AlphaPremultiplied);
    return SymbolImage;
}

const KVIMG_Image &KVPIC_GetErrorModeSymbolImage() {
    // The initializer runs once and its result is kept either way, so a failed load is not tried
    // again and the white square stays for the rest of the run.
    static const KVIMG_Image image = [] {
        try {
            return KVIMG_Insure24Or32Bits(
                KVIMGIO_LoadFromResource(ErrorModeSymbolResource, 0, KVIMGIO_ImageFormatBestGuess_None));
        } catch (...) {
            // Without its bitmap the error mode still draws something of the right size.
            KVIMG_Image white(KVIMG_Size(ErrorModeSymbolSize, ErrorModeSymbolSize), 24);
            white.SetToColor(KVR_White);
            return white;
        }
    }();
    return image;
}
