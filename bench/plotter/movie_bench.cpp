// Times the movie maker: 200 frames of 1280 x 720 written in each of the five AVI formats (frames
// per second and file size), the RLE8 coder alone on a typical contour frame (whole and as the
// difference from the frame before it), and the frame generator rendering one frame of a
// 1000 x 1000 cone at oversampling 1 and 4. No codec library is linked in the suite, so the writer
// has no in-process peer; its uncompressed formats are compared with writing the same pixels with
// one plain write per frame.
//
//   plotter_movie_bench [benchmark options]

#include "KVAVI_Generator.h"
#include "KVGIS_StandardGISPictureAdaptor.h"
#include "KVIMG_ColorQuantization.h"
#include "KVLOW_WIN_Core.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "KV_InitializationService.h"
#include "Lumara_CreateMovie.h"
#include "Lumara_Picture.h"
#include "Lumara_Plot.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"
#include "w32_gdiplus.h"
#include <w32_kernel.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

using Set = LumaraPlotOptionsSet;
constexpr int32_t Width = 1280, Height = 720, NumFrames = 200;

std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        const auto p =
            std::filesystem::temp_directory_path() / ("plotter_movie_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

// A cone of n x n nodes in UTM zone 18 whose peak moves with the frame number.
KV_FileName WriteCone(const std::string &name, int32_t n, double shift) {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    const double spacing = 20, half = (n - 1) * spacing / 2;
    KV_Array2D<double> values(n, n);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j)
            values(i, j) = 100 - 0.004 * std::hypot(i * spacing - half - shift, j * spacing - half);
    tree.AddBeforeENDFSection(
        new SRBGF_Section_GRID("Cone", n, n, spacing, spacing, SRBGF_Section_GRID::Unit_Meters,
                               KV_Point<double>(500000 - half, 4400000 - half), 0, values));
    const KV_FileName file((Folder() / name).string().c_str());
    SRGF_WriteToSRGFFormatFile(file, tree, SRGF_StreamWriter_Binary);
    return file;
}

void StyleContours(LumaraPlot &plot) {
    Set &o = plot.AccessPlotOptionsSet_ReadWrite();
    o.SetContourLevelsMethod(Set::ContourLevelsMethod_Manual);
    o.SetContourLevels_Manual_LowestPrimaryLevel(50);
    o.SetContourLevels_Manual_HighestPrimaryLevel(98);
    o.SetContourLevels_Manual_PrimaryLevelSpacing(4);
    o.SetContourLevels_Manual_NumSecondaryLevels(0);
    Set::ContourStyleListType styles = o.GetContourStyles();
    styles.GetHead()->Value.FillContour = true;
    styles.GetHead()->Value.Label = "{Level}";
    o.SetContourStyles(styles);
}

// Contour frames of the moving cone, drawn once: the frames the movie benchmarks write.
const std::vector<KVIMG_Image> &ContourFrames() {
    static const std::vector<KVIMG_Image> frames = [] {
        std::vector<KVIMG_Image> out;
        for (int32_t k = 0; k < 4; ++k) {
            LumaraPlot plot;
            plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(
                WriteCone("frame" + std::to_string(k) + ".grd", 400, 200.0 * k));
            StyleContours(plot);
            LumaraPicture picture(plot);
            KVGIS_StandardGISPictureAdaptor adaptor(picture);
            KVPIC_PictureUtils_DrawOnImage::OptionsType o;
            o.SetImageSizeInPixels(KV_Point<int32_t>(Width, Height), 96);
            out.push_back(KVPIC_PictureUtils_DrawOnImage::DrawOnImage(adaptor, o));
        }
        return out;
    }();
    return frames;
}

void BM_WriteMovie(benchmark::State &state) {
    const auto format = KVAVI_GeneratorOptions::FormatType(state.range(0));
    const KV_FileName movie((Folder() / "movie.avi").string().c_str());
    const std::vector<KVIMG_Image> &frames = ContourFrames();
    double bytes = 0;
    for (auto _ : state) {
        KVAVI_GeneratorOptions options(movie, KV_Point<int32_t>(Width, Height));
        options.SetFormat(format);
        KVAVI_Generator generator(options);
        for (int32_t i = 0; i < NumFrames; ++i)
            generator.AddFrame(frames[size_t(i / 50)]);
        generator.Finish();
        bytes = double(std::filesystem::file_size(movie.GetPathName().GetCharPtr()));
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(double(NumFrames) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["file_MB"] = bytes / 1e6;
    state.SetLabel(KVAVI_GeneratorOptions::GetFormatName(format).GetCharPtr());
}

// The peer of the uncompressed formats: the same 24-bit pixels written with one plain write each.
void BM_PlainWrite24Bit(benchmark::State &state) {
    const std::vector<KVIMG_Image> &frames = ContourFrames();
    const std::string path = (Folder() / "plain.raw").string();
    for (auto _ : state) {
        FILE *f = std::fopen(path.c_str(), "wb");
        for (int32_t i = 0; i < NumFrames; ++i) {
            const KVIMG_Image &frame = frames[size_t(i / 50)];
            std::fwrite(frame.GetRawImageData(), 1, size_t(frame.GetRawImageDataSize()), f);
        }
        std::fclose(f);
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(double(NumFrames) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_RLEEncoder(benchmark::State &state) {
    const KVIMG_Image a = KVIMG_ConvertTo8Bit(ContourFrames()[0], KVIMG_PaletteDetermination_Grayscale);
    const KVIMG_Image b = KVIMG_ConvertTo8Bit(ContourFrames()[1], KVIMG_PaletteDetermination_Grayscale);
    const bool delta = state.range(0) != 0;
    int64_t size = 0;
    for (auto _ : state) {
        const KV_String code = KVAVI_CompressImage_RLE(b, delta ? &a : nullptr);
        size = code.GetLength();
        benchmark::DoNotOptimize(size);
    }
    state.counters["code_KB"] = double(size) / 1e3;
    state.counters["ratio"] = double(b.GetRawImageDataSize()) / double(size);
    state.SetLabel(delta ? "difference frame" : "key frame");
}

void BM_FrameGenerator(benchmark::State &state) {
    WriteCone("Series1.grd", 1000, 0);
    const KV_FileName second = WriteCone("Series2.grd", 1000, 400);
    LumaraPlot plot;
    plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(second);
    StyleContours(plot);
    LumaraPicture picture(plot);
    LumaraGISPictureGlyph glyph(&picture);
    Lumara_MovieOptions &o = Lumara_AccessMovieOptions();
    o.FrameSizeInPixels_Manual = KV_Point<int32_t>(Width, Height);
    o.PixelsPerInchMethod = 1;
    o.PixelsPerInch_Manual = 96;
    o.OversamplingFactor = int32_t(state.range(0));
    Lumara_FrameImageGenerator generator(&glyph);
    int32_t frame = 0;
    for (auto _ : state) {
        // Alternate frames, so every render loads its grid afresh.
        benchmark::DoNotOptimize(
            generator.GenerateFrameImage(frame, KVAVI_GeneratorOptions::Format_24Bit_Uncompressed));
        frame = 1 - frame;
    }
    state.SetLabel("oversampling " + std::to_string(state.range(0)));
}

struct GdiplusSession {
    GdiplusSession() {
        Gdiplus::GdiplusStartupInput in;
        Gdiplus::GdiplusStartup(&Token, &in, nullptr);
    }
    ~GdiplusSession() { Gdiplus::GdiplusShutdown(Token); }
    ULONG_PTR Token = 0;
};

} // namespace

BENCHMARK(BM_WriteMovie)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainWrite24Bit)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RLEEncoder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameGenerator)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv) {
    // The fixed state of the framework that drawing relies on (resources, fonts), as a program's
    // start-up makes it.
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeDefinition);
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeTranslationUnit);
    GdiplusSession gdiplus;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
