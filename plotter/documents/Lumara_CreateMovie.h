#pragma once
// The movie maker: a numbered series of grid files in one folder (MyData1.grd, MyData2.grd ...)
// becomes a movie, one frame per grid, each drawn like the plot on the screen with only its primary
// grid swapped. This unit holds the twelve persistent movie options, the frame generator that finds
// the series and renders any one frame, the "Create Movie" options dialog with its preview, and the
// road that renders every frame and hands it to the video writer.

#include "KVAVI_Generator.h"
#include "KVCG_Line.h"
#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_MapScale.h"
#include "KVIMG_Image.h"
#include "KV_FileName.h"
#include "KV_Point.h"
#include "Lumara_Plot.h"

#include <cstdint>
#include <optional>
#include <vector>

class LumaraGISPictureGlyph;
class KV_RegistryFolder;

// The movie options: one set for the program, loaded at start-up and saved at its end.
struct Lumara_MovieOptions {
    KV_FileName MovieFileName{"output.avi"};
    KVAVI_GeneratorOptions::FormatType Format = KVAVI_GeneratorOptions::Format_24Bit_Uncompressed;
    double FramesPerSecond = 10.0;
    int32_t FrameSizeInPixelsMethod = 1;
    KV_Point<int32_t> FrameSizeInPixels_Manual{400, 300};
    int32_t PixelsPerInchMethod = 0;
    double PixelsPerInch_Manual = 72.0;
    int32_t OversamplingFactor = 1;
    int32_t AreaToDraw = 0;
    int32_t LevelOfDetail = 0;
    KVGIS_MapScale LevelOfDetail_ManualScale{100000.0};
    int32_t IndexOfFrameToPreview = 1;
};

// The program's movie options.
Lumara_MovieOptions &Lumara_AccessMovieOptions();
KV_RegistryFolder *Lumara_CreateMovie_GetPersistientOptionsFolder();
void Lumara_CreateMovie_LoadPersistientOptions();
void Lumara_CreateMovie_SavePersistientOptions();

class Lumara_FrameImageGenerator {
public:
    struct FrameGridFileNameInfo {
        int32_t FrameNumber;
        KV_FileName GridFileName;
    };

    // Finds the series of the glyph's plot; fewer than two grids throw "Cannot find grid files".
    explicit Lumara_FrameImageGenerator(LumaraGISPictureGlyph *aPictureGlyph);
    Lumara_FrameImageGenerator(const Lumara_FrameImageGenerator &) = delete;
    Lumara_FrameImageGenerator &operator=(const Lumara_FrameImageGenerator &) = delete;

    // The files of the series the example belongs to: its base name without the digits at its end is
    // the prefix, and every file of the folder named prefix, a whole number and the same extension
    // is a frame, in ascending numeric order. Fewer than two throw "Cannot find grid files".
    static std::vector<FrameGridFileNameInfo> FindFrameGridFileNames(const KV_FileName &ExampleFileName);

    KV_FileName GetFrameGridFile(int32_t FrameIndex) const;
    KV_Point<int32_t> GetImageSizeInPixels() const;
    // The frame drawn at the options' size, resolution, oversampling and level of detail, at the
    // colour depth of the format, in the movie's one projection and area (GetMovieView).
    KVIMG_Image GenerateFrameImage(int32_t FrameIndex, KVAVI_GeneratorOptions::FormatType format);

    int32_t NumFrames = 0;
    std::vector<FrameGridFileNameInfo> FrameGridFileNames;

    // How many times a frame's grid was set on the private plot (a frame rendered twice in a row is
    // set once).
    int32_t GetNumGridChanges() const { return NumGridChanges; }

    // The projection and the area every frame is drawn in: the first frame's plot's, or with the
    // current view to draw, the plot on the screen's; found once.
    struct MovieView {
        KVGIS_CoordinateSystem Projection;
        KVCG_Polygon Area;
        KVGIS_CoordinateSystem AreaSystem;
    };
    const MovieView &GetMovieView();

private:
    LumaraPlot Plot;
    LumaraGISPictureGlyph *PictureGlyph;
    int32_t NumGridChanges = 0;
    std::optional<MovieView> View;
};

// The options the video writer gets for a movie of the generator's frames.
KVAVI_GeneratorOptions Lumara_GetAVIGeneratorOptions(const Lumara_FrameImageGenerator &generator);

// The frame list of the "Preview" page: every frame up to four, else 1, 2, "...", N - 1, N (0 stands
// for the "..." line).
std::vector<int32_t> Lumara_CreateMovie_ListedFrames(int32_t NumFrames);
// The size of the current-frame picture in the progress dialog, never thinner than 4 pixels.
KVIMG_Size Lumara_CreateMovie_CalculateFrameDisplaySize(KVIMG_Size frameSize);

// Proposes as the movie's file the plot's base name with the extension of the format chosen: in the
// plot's folder for a saved plot, else in the folder of the series' grids (a plot never saved has no
// folder of its own, and its relative name would put the movie where the program runs). An empty
// plot name keeps the name last used.
void Lumara_CreateMovie_ProposeMovieFileName(const KV_FileName &plotFile, const KV_FileName &seriesGrid);
// Whether the movie may be written to the file: yes when no such file exists, else the user's
// answer to the question whether to replace it.
bool Lumara_CreateMovie_MayWriteMovieFile(const KV_FileName &movie);
// The notice that tells the user where the movie was written.
KV_String Lumara_CreateMovie_GetWrittenMovieText(const KV_FileName &written);

// The command: finds the series, proposes the plot's name for the movie, runs the options dialog
// (a cancel throws KV_CancelCurrentOperationException), writes the movie and says where.
void Lumara_CreateMovie(LumaraGISPictureGlyph *PictureGlyph);
// The options dialog alone; OK stores the options, Cancel restores them and throws.
void Lumara_CreateMovie_RunMovieOptionsDialogBox(Lumara_FrameImageGenerator &generator);
// The creation road: every frame rendered and written, palette formats in two passes.
void Lumara_CreateMovie_CreateMovie(Lumara_FrameImageGenerator &generator);
