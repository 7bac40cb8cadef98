/*
 * Makes a movie from a numbered series of grid files by redrawing one plot with each grid in turn.
 * A frame generator holds its own copy of the plot options, the sorted file list and one fixed map
 * view; the preview page and the creation loop both draw through it. The user's choices live in
 * one options object shared by the registry load and save, the dialog pages, the generator and the
 * video writer's setup. The entry function at the end proposes a file name, runs the dialog until
 * that name may be written, creates the movie and then reports where it went.
 */
#include "Lumara_CreateMovie.h"

#include "KVF_BitmapGlyph.h"
#include "KVF_BorderGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_ImageDisplayGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_ProgressIndicatorDialogBox.h"
#include "KVF_RowGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_SimpleTextReportDialogBox.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KVGIS_StandardGISPictureAdaptor.h"
#include "KVGISxKVF_InitializeStandardGISPictureAdaptor.h"
#include "KVGISxKVF_MapScaleInputGlyph.h"
#include "KVIMG_ColorQuantization.h"
#include "KVIMG_ImageTransformations.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_FilenameIterator.h"
#include "KV_Format.h"
#include "KV_InitializationService.h"
#include "KV_Math.h"
#include "KV_ProgressReportService.h"
#include "KV_RawArrayHeapSort.h"
#include "KV_Registry.h"
#include "KV_ToString.h"
#include "Lumara_Picture.h"

#include <memory>

namespace {

const char SourceFile[] = "Lumara_CreateMovie";
// Both loading and saving find their registry folder by this name, so changing it leaves settings
// stored under the old name unread.
const char OptionsFolderName[] = "Lumara_CreateMovie";
using DOI = KVPIC_PictureUtils_DrawOnImage;
using GISOptions = KVGISxKVF_InitializeStandardGISPictureAdaptorOptions;
using Format = KVAVI_GeneratorOptions;

Lumara_MovieOptions MovieOptions;

// The options are read when the package starts and written when it shuts down; other stages are
// ignored. A change made in between therefore lives only in memory until the shutdown stage runs.
void Lumara_CreateMovie_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializePackage)
        Lumara_CreateMovie_LoadPersistientOptions();
    else if (stage == KV_InitializationService::Stage_DeinitializePackage)
        Lumara_CreateMovie_SavePersistientOptions();
}

// This constant exists for the side effect of its initializer, which registers the callback during
// static initialization. It stands after MovieOptions because objects in one source file are
// constructed in order of definition, so the options exist before this registration can lead to a
// load into them.
const bool Registered = [] {
    KV_InitializationService::Register(&Lumara_CreateMovie_InitializationServiceCallback);
    return true;
}();

const KV_String Q("\"");

} // namespace

// Hands out a reference, not a copy: what a caller changes here is what the next drawing, dialog
// page and save will use.
Lumara_MovieOptions &Lumara_AccessMovieOptions() {
    return MovieOptions;
}

KV_RegistryFolder *Lumara_CreateMovie_GetPersistientOptionsFolder() {
    return KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(OptionsFolderName);
}

// Each read passes the field's present value as the default, so that an absent entry keeps what
// the field already had. The key strings must match those in the save function letter for letter,
// or that setting is lost between runs.
void Lumara_CreateMovie_LoadPersistientOptions() {
    KV_RegistryFolder *f = Lumara_CreateMovie_GetPersistientOptionsFolder();
    Lumara_MovieOptions &o = MovieOptions;
    o.MovieFileName = KV_GetFileName(f, "MovieFileName", o.MovieFileName);
    // The format is stored as a plain number, which makes the numeric values of the enumerators
    // part of the saved settings. Renumbering them would make an existing entry select another
    // format.
    o.Format = Format::FormatType(KV_GetInt32(f, "Format", o.Format));
    o.FramesPerSecond = KV_GetDouble(f, "FramesPerSecond", o.FramesPerSecond);
    o.FrameSizeInPixelsMethod = KV_GetInt32(f, "FrameSizeInPixelsMethod", o.FrameSizeInPixelsMethod);
    o.FrameSizeInPixels_Manual = KV_GetPoint(f, "FrameSizeInPixels_Manual", o.FrameSizeInPixels_Manual);
    o.PixelsPerInchMethod = KV_GetInt32(f, "PixelsPerInchMethod", o.PixelsPerInchMethod);
    o.PixelsPerInch_Manual = KV_GetDouble(f, "PixelsPerInch_Manual", o.PixelsPerInch_Manual);
    o.OversamplingFactor = KV_GetInt32(f, "OversamplingFactor", o.OversamplingFactor);
    o.AreaToDraw = KV_GetInt32(f, "AreaToDraw", o.AreaToDraw);
    o.LevelOfDetail = KV_GetInt32(f, "LevelOfDetail", o.LevelOfDetail);
    o.LevelOfDetail_ManualScale =
        KVGIS_GetMapScale(f, "LevelOfDetail_ManualScale", o.LevelOfDetail_ManualScale);
    o.IndexOfFrameToPreview = KV_GetInt32(f, "IndexOfFrameToPreview", o.IndexOfFrameToPreview);
}

// Writes every value that the load function reads, including those not in use at the moment, such
// as the manual frame size while the size method is 0. They are thus still there when the user
// switches back to them.
void Lumara_CreateMovie_SavePersistientOptions() {
    KV_RegistryFolder *f = Lumara_CreateMovie_GetPersistientOptionsFolder();
    const Lumara_MovieOptions &o = MovieOptions;
    KV_SetFileName(f, "MovieFileName", o.MovieFileName);
    KV_SetInt32(f, "Format", o.Format);
    KV_SetDouble(f, "FramesPerSecond", o.FramesPerSecond);
    KV_SetInt32(f, "FrameSizeInPixelsMethod", o.FrameSizeInPixelsMethod);
    KV_SetPoint(f, "FrameSizeInPixels_Manual", o.FrameSizeInPixels_Manual);
    KV_SetInt32(f, "PixelsPerInchMethod", o.PixelsPerInchMethod);
    KV_SetDouble(f, "PixelsPerInch_Manual", o.PixelsPerInch_Manual);
    KV_SetInt32(f, "OversamplingFactor", o.OversamplingFactor);
    KV_SetInt32(f, "AreaToDraw", o.AreaToDraw);
    KV_SetInt32(f, "LevelOfDetail", o.LevelOfDetail);
    KVGIS_SetMapScale(f, "LevelOfDetail_ManualScale", o.LevelOfDetail_ManualScale);
    KV_SetInt32(f, "IndexOfFrameToPreview", o.IndexOfFrameToPreview);
}

// --- the frame generator ------------------------------------------------------------------------

namespace {

// A frame's plot drawn in the movie's one projection and framed on the movie's one area, so that
// the map stands still while the grids change (each plot on its own would centre its projection
// and its view on its own grid).
class MovieFramePicture : public LumaraPicture {
public:
    MovieFramePicture(const LumaraPlot &plot, const Lumara_FrameImageGenerator::MovieView &view)
        : LumaraPicture(plot), View(view) {}
    KVGIS_CoordinateSystem GetProjectionCoordinateSystem() const override { return View.Projection; }
    // Both outputs are overwritten, so a coordinate system that the caller put in beforehand has
    // no effect on the result.
    void ComputeAreaOfInterest(KVCG_Polygon &area, KVGIS_CoordinateSystem &coordinateSystem) const override {
        area = View.Area;
        coordinateSystem = View.AreaSystem;
    }

private:
    // Held by reference, so the view must outlive the picture. The generator keeps its view in a
    // member and makes each picture as a local of one drawing call, which satisfies this.
    const Lumara_FrameImageGenerator::MovieView &View;
};

// Builds the message shown when no series is found. The prefix is the example's base name without
// its trailing digits, so a plot of MyData2.grd is told that files named MyData#.grd were looked
// for.
KV_String CannotFindGridFilesText(const KV_FileName &example, const KV_String &prefix) {
    const char *const nl = "\n";
    KV_String text;
    text += "Lumara can create a movie from plots of a sequence of two or more grid files.  Each grid's plot "
            "is one "
            "frame in the movie.";
    text += nl;
    text += nl;
    text += "All of the grid files must be located in the same directory, and have identical file names, "
            "with the "
            "exception of a number at the end of the file name, but before the extension.  For example...";
    text += nl;
    text += nl;
    for (const char *path :
         {"/home/me/grids/MyData1.grd", "/home/me/grids/MyData2.grd", "/home/me/grids/MyData3.grd"}) {
        text += KV_String("    \"") + path + "\"";
        text += nl;
    }
    text += nl;
    text +=
        "In order to create a movie, first create a plot of one of the grid files (it doesn't matter which "
        "one), then choose Create Movie from the File menu.";
    text += nl;
    text += nl;
    // The folder is given as an absolute path so that the user can see where the search took place
    // even if the plot names its grid by a relative path.
    text += KV_String("You attempted to create a movie based upon a plot of the grid file ") + Q +
            example.GetPathName() + Q + ".  Therefore, Lumara looked in the directory " + Q +
            example.GetAbsolutePath() + Q + " for a series of grid files named " + Q + prefix + "#" +
            example.GetExtension() + Q + ", where # represents a sequence of one or more digits " + Q + "0" +
            Q + " through " + Q + "9" + Q +
            ".  However, Lumara was unable to find two or more grid files that matched this pattern.  Please "
            "ensure that your grid files are named properly, then try to create the movie again.";
    return text;
}

} // namespace

// Turns one grid file name into the whole series: strip the trailing digits, list the files in the
// same folder with the same extension, keep those whose base name is the prefix plus a number, and
// sort by that number. The example is found by the same search as the others and gets no special
// place.
std::vector<Lumara_FrameImageGenerator::FrameGridFileNameInfo>
Lumara_FrameImageGenerator::FindFrameGridFileNames(const KV_FileName &ExampleFileName) {
    KV_String prefix = ExampleFileName.GetBase();
    // Strips digits from the end only: "Run2_Data12" becomes "Run2_Data". A name made up of digits
    // alone, such as "2021", leaves an empty prefix, and then any base name that reads as a number
    // belongs to the series.
    while (!prefix.IsEmpty() && prefix.GetLastChar() >= '0' && prefix.GetLastChar() <= '9')
        prefix = prefix.Left(prefix.GetLength() - 1);
    const int32_t P = prefix.GetLength();
    std::vector<FrameGridFileNameInfo> frames;
    // The folder search matches its pattern's wildcard characters: a prefix holding them is matched
    // by comparing the names below, never widened into a pattern of its own.
    const KV_String folder = KV_FileName(ExampleFileName.GetAbsolutePathName()).GetPath();
    for (auto it = KV_GetFilenameIterator(folder, KV_String("*") + ExampleFileName.GetExtension(),
                                          KV_FilenameIterator_FilesOnly);
         it.IsValid(); it.Increment()) {
        const KV_String base = it.Value().GetName().GetBase();
        // At least one character must follow the prefix, so "MyData.grd" is not a frame of the
        // series MyData1, MyData2. The test also guarantees that the Left and Remainder calls
        // below have enough text to work on.
        if (base.GetLength() <= P)
            continue;
        // Case is ignored by lowering copies, so mydata2.grd joins MyData1.grd while the prefix
        // keeps its own spelling for the error text.
        KV_String head = base.Left(P), own = prefix;
        head.ToLower();
        own.ToLower();
        if (!(head == own))
            continue;
        bool error = false;
        // The rest of the name must convert as a whole number in base 10; a conversion error drops
        // the file without a message. Leading zeros are harmless: the 007 of MyData007 counts as
        // 7.
        const int32_t number = KV_StringSubs::StringToInt32(base.Remainder(P), error, 10);
        if (!error)
            frames.push_back({number, KV_FileName(folder + it.Value().GetName().GetFileName())});
    }
    // A single match is not enough, because one grid would make a movie of one frame. The creation
    // function relies on this and asserts that there is more than one.
    if (frames.size() < 2)
        throw KV_Exception("Cannot find grid files", CannotFindGridFilesText(ExampleFileName, prefix));
    // Sorting by the number rather than by the name puts MyData2 before MyData10. Gaps in the
    // numbering are allowed, since a frame's index is its place in this list and not its file
    // number. Files with equal numbers, such as MyData1 and MyData01, both stay, and the
    // comparison sets no order between them.
    KV_RawArrayHeapSort(frames.data(), int32_t(frames.size()),
                        [](const FrameGridFileNameInfo &a, const FrameGridFileNameInfo &b) {
                            return a.FrameNumber < b.FrameNumber;
                        });
    return frames;
}

// Copies the options of the plot on the screen into the generator's own plot, so that changing the
// grid from frame to frame leaves the user's plot alone. The series is then found from the copied
// grid name; if that throws, no generator exists and no dialog opens.
Lumara_FrameImageGenerator::Lumara_FrameImageGenerator(LumaraGISPictureGlyph *aPictureGlyph)
    : PictureGlyph(aPictureGlyph) {
    Plot.AccessPlotOptionsSet_ReadWrite() =
        PictureGlyph->GetPicture()->GetPlot().AccessPlotOptionsSet_ReadOnly();
    FrameGridFileNames =
        FindFrameGridFileNames(Plot.AccessPlotOptionsSet_ReadOnly().GetPrimaryGridFilename());
    NumFrames = int32_t(FrameGridFileNames.size());
}

// Frame indices start at 0 here, while the user sees numbers from 1, hence the +1 in the message:
// index 5 of a five-frame movie is reported as frame 6. The exception backs up the assertion and
// guards the array access below.
KV_FileName Lumara_FrameImageGenerator::GetFrameGridFile(int32_t FrameIndex) const {
    KV_AssertText(0 <= FrameIndex and FrameIndex < NumFrames, "0 <= FrameIndex and FrameIndex < NumFrames",
                  SourceFile);
    if (!(0 <= FrameIndex and FrameIndex < NumFrames))
        throw KV_Exception("No such frame", KV_Format("The movie has no frame {$1}.", FrameIndex + 1));
    return FrameGridFileNames[size_t(FrameIndex)].GridFileName;
}

// The same size goes to the drawing of the frames, the video writer and the file size estimate, so
// these should go on asking this function and not work it out for themselves. Method 1 is the
// manual size and method 0 the plot's size on the screen, in the order of the choices on the Size
// page.
KV_Point<int32_t> Lumara_FrameImageGenerator::GetImageSizeInPixels() const {
    switch (MovieOptions.FrameSizeInPixelsMethod) {
    case 1:
        return MovieOptions.FrameSizeInPixels_Manual;
    case 0: {
        const KVF_Rectangle box = PictureGlyph->GetBorderRect();
        return KV_Point<int32_t>(box.width, box.height);
    }
    }
    KV_AssertFailed("false", SourceFile);
    return KV_Point<int32_t>(0, 0);
}

// Draws one frame: point the plot at the frame's grid, wrap it in a picture that uses the movie's
// fixed view, translate the movie options into adaptor and drawing options, then render. The
// format decides only the colour depth here, so a caller may ask for a depth other than that of
// the movie.
KVIMG_Image Lumara_FrameImageGenerator::GenerateFrameImage(int32_t FrameIndex, Format::FormatType format) {
    const KV_FileName grid = GetFrameGridFile(FrameIndex);
    // The plot keeps the grid of the last frame drawn. Drawing the same frame again, as a repeated
    // preview does, leaves the plot options untouched and does not raise the counter of grid
    // changes.
    if (!(Plot.AccessPlotOptionsSet_ReadOnly().GetPrimaryGridFilename() == grid)) {
        Plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(grid);
        ++NumGridChanges;
    }
    const MovieView &view = GetMovieView();
    // The picture refers to the view and the adaptor is built on the picture, so all three must
    // stay alive until DrawOnImage returns at the end of this function.
    const MovieFramePicture picture(Plot, view);
    KVGIS_StandardGISPictureAdaptor adaptor(picture);

    GISOptions gis;
    // The case numbers are the positions of the four choices on the Level of Detail page. Adding
    // or reordering choices there means changing this switch as well, and it gives stored settings
    // another meaning.
    switch (MovieOptions.LevelOfDetail) {
    case 0:
        gis.SetLevelOfDetailToAutomatic();
        break;
    case 1:
        gis.SetLevelOfDetailToSameAsScreen();
        break;
    case 2:
        gis.SetLevelOfDetailToAllDetails();
        break;
    case 3:
        gis.SetLevelOfDetailToManual(MovieOptions.LevelOfDetail_ManualScale);
        break;
    default:
        KV_AssertFailed("false", SourceFile);
    }
    switch (MovieOptions.AreaToDraw) {
    case 0:
        gis.SetAreaOfInterestMethod(GISOptions::AreaOfInterest_WholePictureWithMargin);
        break;
    case 1:
        gis.SetAreaOfInterestMethod(GISOptions::AreaOfInterest_CurrentView);
        break;
    default:
        KV_AssertFailed("false", SourceFile);
    }
    KVGISxKVF_InitializeStandardGISPictureAdaptor(adaptor, PictureGlyph, gis);

    DOI::OptionsType draw;
    // Both 24-bit formats share one depth, and the RLE formats share that of their uncompressed
    // partners, since the compression has no bearing on how a frame is drawn.
    switch (format) {
    case Format::Format_24Bit_Uncompressed:
    case Format::Format_24Bit_MP4:
        draw.SetColorDepth(DOI::ColorDepth_24Bit);
        break;
    case Format::Format_8Bit_OptimizedPalette_Uncompressed:
    case Format::Format_8Bit_OptimizedPalette_RLE:
        draw.SetColorDepth(DOI::ColorDepth_8BitOptimizedPalette);
        break;
    case Format::Format_8Bit_Grayscale_Uncompressed:
    case Format::Format_8Bit_Grayscale_RLE:
        draw.SetColorDepth(DOI::ColorDepth_8BitGrayscale);
        break;
    default:
        KV_AssertFailed("false", SourceFile);
    }
    // This value remains if the screen method is chosen while the plot's border rectangle has zero
    // width.
    double resolution = 72.0;
    if (MovieOptions.PixelsPerInchMethod == 1) {
        resolution = MovieOptions.PixelsPerInch_Manual;
    } else if (MovieOptions.PixelsPerInchMethod == 0) {
        const int32_t width = PictureGlyph->GetBorderRect().width;
        // Pixels divided by millimetres, times 25.4 millimetres to the inch, gives the screen's
        // pixels per inch. A plot 800 pixels wide on a canvas extent of 200 mm gives 800 * 25.4 /
        // 200 = 101.6.
        if (width != 0)
            resolution = width * 25.4 / PictureGlyph->GetCanvasExtentInMillimeters().x;
    } else {
        KV_AssertFailed("false", SourceFile);
    }
    draw.SetImageSizeInPixels(GetImageSizeInPixels(), resolution);
    draw.SetOversamplingFactor(MovieOptions.OversamplingFactor);
    return DOI::DrawOnImage(adaptor, draw);
}

// Works out the projection and area on the first call and keeps them for the generator's lifetime,
// so that previews and movie frames share one framing. The returned reference points into the
// generator and is valid as long as the generator is.
const Lumara_FrameImageGenerator::MovieView &Lumara_FrameImageGenerator::GetMovieView() {
    if (!View) {
        // The current view is the screen's, in the projection of the plot on the screen.
        if (MovieOptions.AreaToDraw == 1) {
            // Both the projection and the area come from the picture on the screen and not from
            // the generator's plot, whose grid may already have moved on to another frame.
            const LumaraPicture &shown = *PictureGlyph->GetPicture();
            KVCG_Polygon area;
            KVGIS_CoordinateSystem system = shown.GetProjectionCoordinateSystem();
            shown.ComputeAreaOfInterest(area, system);
            View.emplace(MovieView{shown.GetProjectionCoordinateSystem(), area, system});
        } else {
            // The view is taken from the first frame's grid, whichever frame is asked for first:
            // previewing frame 7 before frame 1 gives the same area. A separate plot is used so
            // that the generator's own plot keeps the grid it was just given.
            LumaraPlot first;
            first.AccessPlotOptionsSet_ReadWrite() = Plot.AccessPlotOptionsSet_ReadOnly();
            first.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(GetFrameGridFile(0));
            const LumaraPicture picture(first);
            KVCG_Polygon area;
            // The system passed in starts as the picture's projection, and the call may replace
            // it. That is why the view stores the projection and the area's system as two values.
            KVGIS_CoordinateSystem system = picture.GetProjectionCoordinateSystem();
            picture.ComputeAreaOfInterest(area, system);
            View.emplace(MovieView{picture.GetProjectionCoordinateSystem(), area, system});
        }
    }
    return *View;
}

// The file the video writer makes: the MP4 encoder's output takes the extension "mp4"; a movie of
// the other formats is an AVI file, and a name left with "mp4" by an earlier MP4 movie takes "avi".
KV_FileName WrittenMovieFileName() {
    KV_FileName name = MovieOptions.MovieFileName;
    // The extension is lowered so that "MP4" is recognized too, and it is compared with and
    // without the dot. With an AVI format "run.MP4" becomes "run.avi" while "run.avi" stays as it
    // is; with the MP4 format any extension is replaced.
    const KV_String extension = KV_ToLower(name.GetExtension());
    if (MovieOptions.Format == Format::Format_24Bit_MP4)
        name.SetExtension("mp4");
    else if (extension == "mp4" || extension == ".mp4")
        name.SetExtension("avi");
    return name;
}

// Gathers what the writer needs from the current options. The dialog also calls it just for the
// size estimate, so it is run anew whenever the options may have changed.
KVAVI_GeneratorOptions Lumara_GetAVIGeneratorOptions(const Lumara_FrameImageGenerator &generator) {
    // The file asked about, written and told of is one: an AVI made after an MP4 never lands in the
    // ".mp4" file the earlier movie left as the name.
    KVAVI_GeneratorOptions options(WrittenMovieFileName(), generator.GetImageSizeInPixels());
    options.SetFormat(MovieOptions.Format);
    options.SetFramesPerSecond(MovieOptions.FramesPerSecond);
    return options;
}

// Chooses the frame numbers, counted from 1, to list on the Preview page; 0 marks the place of the
// "..." line. Four frames give 1, 2, 3, 4; ten give 1, 2, 0, 9, 10.
std::vector<int32_t> Lumara_CreateMovie_ListedFrames(int32_t N) {
    std::vector<int32_t> listed;
    if (N <= 4) {
        for (int32_t k = 1; k <= N; ++k)
            listed.push_back(k);
    } else {
        listed = {1, 2, 0, N - 1, N};
    }
    return listed;
}

// Fits the frame's shape into a square of side D by giving the longer side D and scaling the
// other. If D were 160, a 640 x 480 frame (A = 1.33) would show as 160 x 120 and a 300 x 600 one
// (A = 0.5) as 80 x 160. The shorter side is held to at least 4 pixels, so that a very long, thin
// frame still has something to show.
KVIMG_Size Lumara_CreateMovie_CalculateFrameDisplaySize(KVIMG_Size frameSize) {
    const double D = 5.0 * KVF_GetSizeMetric(KVF_SizeMetric_Space32).x;
    const double A = double(frameSize.x) / double(frameSize.y);
    if (A < 1)
        return KVIMG_Size(int32_t(std::max(4.0, A * D)), int32_t(D));
    return KVIMG_Size(int32_t(D), int32_t(std::max(4.0, D / A)));
}

// --- the options dialog -------------------------------------------------------------------------

namespace {

constexpr int32_t NumberFieldWidth = 5;

KVF_Glyph *Labelled(KVF_Glyph *control, const KV_String &label) {
    return new KVF_StoredTextClientLabelGlyph(control, label,
                                              KVF_ClientLabelGlyph::LabelPosition_AboveIndented);
}

// Puts the glyphs side by side in the order given. They are created by the caller and handed over
// to the row; nothing here deletes them.
KVF_RowGlyph *Row(std::initializer_list<KVF_Glyph *> glyphs,
                  KVF_RowGlyph::JustificationType justify = KVF_RowGlyph::RowJustify_Center) {
    auto *row = new KVF_RowGlyph(justify);
    for (KVF_Glyph *g : glyphs)
        row->AddToEnd(g);
    return row;
}

KVF_Glyph *Line(const KV_String &text) {
    return new KVF_InlineStoredLabelGlyph(text);
}

KVF_Glyph *Space(KVF_SizeMetricType metric) {
    return new KVF_VerticalGlueGlyph(metric);
}

// Common base of the dialog's pages. Each page copies between its controls and the shared options
// with LoadControls and SaveControls, and pages that can undo their changes keep an earlier value
// with SaveData and put it back with RestoreData.
class MoviePage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    MoviePage(const char *label, const char *helpTopic)
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage(label, nullptr) {
        AddHelpTopic(helpTopic, 0);
    }
    // Leaving a page stores its values in the shared options. The Movie File and Preview pages
    // depend on this, as they are rebuilt from those options when they are shown.
    bool Cust_SaveControlsUponFocusLoss() const override { return true; }
};

class DialogBoxPage_MovieFile : public MoviePage {
public:
    DialogBoxPage_MovieFile() : MoviePage("Movie File", "Lumara_CreateMovie_Options_MovieFile_id") {}
    void AddClientControls(KVF_ColumnGlyph *column) override {
        Input = new KVF_FileNameInputGlyph(KV_FileName());
        Input->SetOptionsFolderName("Lumara_DialogBoxPage_MovieFile");
        // Read while the page is being built, so the preselected filter and the text below agree
        // with each other and with the format at that moment.
        const bool mp4 = MovieOptions.Format == Format::Format_24Bit_MP4;
        Input->AddFilter("AVI Movie File", ".avi", nullptr, !mp4);
        Input->AddFilter("MP4 Movie File", ".mp4", nullptr, mp4);
        column->AddToEnd(Labelled(Input, "Name of file to write movie to:"));
        column->AddToEnd(Space(KVF_SizeMetric_Space24));
        column->AddToEnd(new KVF_SimpleBreakingTextDisplayGlyph(
            mp4 ? KV_String("The movie will be written in MP4 format, to a file with the extension ") + Q +
                      ".mp4" + Q + "."
                : KV_String("The movie will be written in AVI format.  Typically, AVI files have the "
                            "extension ") +
                      Q + ".avi" + Q + ".  The MP4 format of the " + Q + "Size" + Q +
                      " page writes the extension " + Q + ".mp4" + Q + "."));
    }
    // The text names the format chosen on the other page, as it is when this page is shown.
    bool Cust_AlwaysRebuildClientUponFocusGain() const override { return true; }
    // The name shown is the one the movie is written to, with the extension of the format chosen.
    void LoadControls() const override { Input->SetValue(WrittenMovieFileName()); }
    // The control was loaded with the name already fitted to the format, so saving this page makes
    // the changed extension part of the stored option.
    void SaveControls() override { MovieOptions.MovieFileName = Input->GetValue(); }
    void SaveData() override { Saved = MovieOptions.MovieFileName; }
    void RestoreData() override { MovieOptions.MovieFileName = Saved; }

private:
    KVF_FileNameInputGlyph *Input = nullptr;
    KV_FileName Saved;
};

// The dropdown lists formats 0, 1, 3, 2 and 4: the colour kinds first, then the grey ones; then
// the MP4 that ffmpeg encodes.
const Format::FormatType DropdownFormats[] = {
    Format::Format_24Bit_Uncompressed,        Format::Format_8Bit_OptimizedPalette_Uncompressed,
    Format::Format_8Bit_OptimizedPalette_RLE, Format::Format_8Bit_Grayscale_Uncompressed,
    Format::Format_8Bit_Grayscale_RLE,        Format::Format_24Bit_MP4};

const char *const MP4EvenSizeNote[] = {"MP4 frames are an even number of pixels wide and high:",
                                       "an odd width or height gets one blank column or row."};

class DialogBoxPage_Size : public MoviePage {
public:
    DialogBoxPage_Size() : MoviePage("Size", "Lumara_CreateMovie_Options_Size_id") {}
    void AddClientControls(KVF_ColumnGlyph *column) override {
        column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
        // The entries are the format names, and SaveControls finds the chosen format by comparing
        // names. The names must therefore differ from one another.
        Depth = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(-1, nullptr, nullptr);
        for (Format::FormatType f : DropdownFormats)
            Depth->AddElement(Format::GetFormatName(f));
        column->AddToEnd(Labelled(Depth, "Movie format:"));

        Width = new KVF_IntegerInputGlyph(100, 2, 100000, NumberFieldWidth);
        Height = new KVF_IntegerInputGlyph(100, 2, 100000, NumberFieldWidth);
        // The position of a choice in the group is the value stored in the options: 0 for the
        // screen's size, 1 for the typed one. The resolution group below works the same way, so
        // the order of the AddToBottom calls must not change on its own.
        SizeMethod = new KVF_ExclusiveAlternativeControlGroupGlyph;
        SizeMethod->AddToBottom("Movie frames are the same size as the plot on the screen", nullptr,
                                KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        SizeMethod->AddToBottom("Movie frames are...",
                                Row({Width, Line("  pixels wide and  "), Height, Line("  pixels high")}),
                                KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        column->AddToEnd(SizeMethod);
        // The encoder pads an odd frame to even sides, which its players need: the user is told
        // here, where the size is chosen, rather than finding 642 x 482 frames asked as 641 x 481.
        auto *note = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        for (const char *line : MP4EvenSizeNote)
            note->AddToEnd(Line(line));
        column->AddToEnd(note);

        Resolution = new KVF_FloatInputGlyph(72, 2, 10, 10000, 0);
        ResolutionMethod = new KVF_ExclusiveAlternativeControlGroupGlyph;
        ResolutionMethod->AddToBottom("Movie frames have same resolution as the screen", nullptr,
                                      KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        ResolutionMethod->AddToBottom("Movie frames have a resolution of...",
                                      Row({Resolution, Line("  pixels per inch")}),
                                      KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        column->AddToEnd(ResolutionMethod);
    }
    void LoadControls() const override {
        const Lumara_MovieOptions &o = MovieOptions;
        // A hand-edited value outside the list shows the first format.
        Format::FormatType shown = DropdownFormats[0];
        for (Format::FormatType f : DropdownFormats)
            if (f == o.Format)
                shown = f;
        Depth->SetValue(Format::GetFormatName(shown));
        SizeMethod->SetValue(o.FrameSizeInPixelsMethod);
        Width->SetValue(o.FrameSizeInPixels_Manual.x);
        Height->SetValue(o.FrameSizeInPixels_Manual.y);
        ResolutionMethod->SetValue(o.PixelsPerInchMethod);
        Resolution->SetValue(o.PixelsPerInch_Manual);
    }
    void SaveControls() override {
        Lumara_MovieOptions &o = MovieOptions;
        // If no listed name matches the dropdown's text, the stored format stays as it was. A
        // stored value outside the list was shown as the first format, so saving the page replaces
        // it with that one.
        for (Format::FormatType f : DropdownFormats)
            if (Format::GetFormatName(f) == Depth->GetValue())
                o.Format = f;
        o.FrameSizeInPixelsMethod = SizeMethod->GetValue();
        o.FrameSizeInPixels_Manual = KV_Point<int32_t>(Width->GetValue(), Height->GetValue());
        o.PixelsPerInchMethod = ResolutionMethod->GetValue();
        o.PixelsPerInch_Manual = Resolution->GetValue();
    }
    void SaveData() override { Saved = MovieOptions; }
    // Only this page's five fields are put back. Assigning the whole copy would also undo what
    // other pages had stored since it was taken, such as the movie's file name.
    void RestoreData() override {
        Lumara_MovieOptions &o = MovieOptions;
        o.Format = Saved.Format;
        o.FrameSizeInPixelsMethod = Saved.FrameSizeInPixelsMethod;
        o.FrameSizeInPixels_Manual = Saved.FrameSizeInPixels_Manual;
        o.PixelsPerInchMethod = Saved.PixelsPerInchMethod;
        o.PixelsPerInch_Manual = Saved.PixelsPerInch_Manual;
    }

private:
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *Depth = nullptr;
    KVF_ExclusiveAlternativeControlGroupGlyph *SizeMethod = nullptr;
    KVF_IntegerInputGlyph *Width = nullptr;
    KVF_IntegerInputGlyph *Height = nullptr;
    KVF_ExclusiveAlternativeControlGroupGlyph *ResolutionMethod = nullptr;
    KVF_FloatInputGlyph *Resolution = nullptr;
    Lumara_MovieOptions Saved;
};

class DialogBoxPage_Speed : public MoviePage {
public:
    DialogBoxPage_Speed() : MoviePage("Playback Speed", "Lumara_CreateMovie_Options_PlaybackSpeed_id") {}
    void AddClientControls(KVF_ColumnGlyph *column) override {
        // The limits 0.01 and 100 are repeated in the label below; change both together.
        Input = new KVF_FloatInputGlyph(1, 6, 0.01, 100, 0);
        column->AddToEnd(Labelled(Row({Input, Line("  frames per second")}),
                                  "Movie playback speed (between 0.01 and 100):"));
    }
    void LoadControls() const override { Input->SetValue(MovieOptions.FramesPerSecond); }
    void SaveControls() override { MovieOptions.FramesPerSecond = Input->GetValue(); }
    void SaveData() override { Saved = MovieOptions.FramesPerSecond; }
    void RestoreData() override { MovieOptions.FramesPerSecond = Saved; }

private:
    KVF_FloatInputGlyph *Input = nullptr;
    double Saved = 0;
};

class DialogBoxPage_Oversampling : public MoviePage {
public:
    DialogBoxPage_Oversampling() : MoviePage("Oversampling", "Lumara_CreateMovie_Options_Oversampling_id") {}
    void AddClientControls(KVF_ColumnGlyph *column) override {
        // A factor outside 1 to 8 cannot be entered here, and the label states the same range.
        Input = new KVF_IntegerInputGlyph(1, 1, 8, NumberFieldWidth);
        column->AddToEnd(Labelled(Input, "Oversampling Factor (between 1 to 8):"));
        column->AddToEnd(Space(KVF_SizeMetric_Space24));
        column->AddToEnd(
            new KVF_SimpleBreakingTextDisplayGlyph("Larger oversampling factors result in smoother, higher "
                                                   "quality movies, but also increase the time "
                                                   "and memory needed to create the movie."));
    }
    void LoadControls() const override { Input->SetValue(MovieOptions.OversamplingFactor); }
    void SaveControls() override { MovieOptions.OversamplingFactor = Input->GetValue(); }
    void SaveData() override { Saved = MovieOptions.OversamplingFactor; }
    void RestoreData() override { MovieOptions.OversamplingFactor = Saved; }

private:
    KVF_IntegerInputGlyph *Input = nullptr;
    int32_t Saved = 1;
};

class DialogBoxPage_LevelOfDetail : public MoviePage {
public:
    DialogBoxPage_LevelOfDetail()
        : MoviePage("Level of Detail", "Lumara_CreateMovie_Options_LevelOfDetail_id") {}
    void AddClientControls(KVF_ColumnGlyph *column) override {
        using Alternatives = KVF_ExclusiveAlternativeControlGroupGlyph;
        // The four choices are numbered from 0 in the order added, and GenerateFrameImage switches
        // on that number. The scale input belongs to the last one, number 3.
        Choice = new Alternatives;
        Scale = new KVGISxKVF_MapScaleInputGlyph(KVGIS_MapScale(100000.0), 1e-10, 1e10);
        Choice->AddToBottom("Draw movie frames with a level of detail appropriate for the scale at which the "
                            "frames are drawn",
                            nullptr, Alternatives::ClientPlacement_Below);
        Choice->AddToBottom("Draw movie frames with the level of detail currently displayed on the screen",
                            nullptr, Alternatives::ClientPlacement_Below);
        Choice->AddToBottom(
            "Draw movie frames with all details displayed",
            new KVF_StoredLabelGlyph(
                "Use caution, as this may show so much detail as to make the movie illegible", 1),
            Alternatives::ClientPlacement_Below);
        Choice->AddToBottom(
            "Draw movie frames with a level of detail appropriate for display at a scale of...", Scale,
            Alternatives::ClientPlacement_Below);
        column->AddToEnd(Choice);
    }
    void LoadControls() const override {
        Choice->SetValue(MovieOptions.LevelOfDetail);
        Scale->SetValue(MovieOptions.LevelOfDetail_ManualScale);
    }
    // The scale is stored whichever choice is selected, so a typed scale is kept while another
    // level of detail is in use.
    void SaveControls() override {
        MovieOptions.LevelOfDetail = Choice->GetValue();
        MovieOptions.LevelOfDetail_ManualScale = Scale->GetValue();
    }
    void SaveData() override {
        SavedLevel = MovieOptions.LevelOfDetail;
        SavedScale = MovieOptions.LevelOfDetail_ManualScale;
    }
    void RestoreData() override {
        MovieOptions.LevelOfDetail = SavedLevel;
        MovieOptions.LevelOfDetail_ManualScale = SavedScale;
    }

private:
    KVF_ExclusiveAlternativeControlGroupGlyph *Choice = nullptr;
    KVGISxKVF_MapScaleInputGlyph *Scale = nullptr;
    int32_t SavedLevel = 0;
    KVGIS_MapScale SavedScale;
};

KV_String ByteCount(double bytes) {
    return KV_FormatByteCount((long long)bytes);
}

// Run-length compressed movies have no size known in advance. Their estimate is an upper bound, so
// the dialog words it as "up to" and does not refuse a movie because of it.
bool IsRLE(Format::FormatType f) {
    return f == Format::Format_8Bit_OptimizedPalette_RLE || f == Format::Format_8Bit_Grayscale_RLE;
}

// Takes a frame number counted from 1, as the user sees it, and subtracts 1 for the generator's
// index.
KV_String FrameLine(const Lumara_FrameImageGenerator &g, int32_t k) {
    return "Frame " + KV_ToString(k) + " will display grid file " + g.GetFrameGridFile(k - 1).GetFileName();
}

// Shows what the current options will produce: the frames, the file's name and its estimated size.
// It has no saved copy of its one setting, the number of the frame to preview, as the other pages
// have of theirs.
class DialogBoxPage_Preview : public MoviePage {
public:
    explicit DialogBoxPage_Preview(Lumara_FrameImageGenerator &generator)
        : MoviePage("Preview", "Lumara_CreateMovie_Options_Preview_id"), Generator(generator) {}
    bool Cust_AlwaysRebuildClientUponFocusGain() const override { return true; }

    void AddClientControls(KVF_ColumnGlyph *column) override {
        const int32_t N = Generator.NumFrames;
        column->AddToEnd(Line("You are creating a movie consisting of " + KV_ToString(N) + " frames.  Each"));
        column->AddToEnd(Line("frame will display a plot of a grid file located in the directory"));
        column->AddToEnd(Line(Q + Generator.GetFrameGridFile(0).GetAbsolutePath() + Q + "."));
        column->AddToEnd(Space(KVF_SizeMetric_Space8));
        // A long series is cut to its first two and last two frames to keep the page short; the
        // button below opens the full list.
        for (int32_t k : Lumara_CreateMovie_ListedFrames(N))
            column->AddToEnd(Line(k == 0 ? KV_String("...") : FrameLine(Generator, k)));
        column->AddToEnd(Space(KVF_SizeMetric_Space8));
        column->AddToEnd(Row({new KVF_CallbackTextButtonGlyph(
                                  "&Show All Grid File Names",
                                  KV_Functor<void>(this, &DialogBoxPage_Preview::ShowAllGridFileNames)),
                              new KVF_HorizontalGlueGlyph()}));
        column->AddToEnd(Space(KVF_SizeMetric_Space8));
        column->AddToEnd(Line("The movie will be written to the file " + Q +
                              WrittenMovieFileName().GetAbsolutePathName() + Q + "."));

        const Format::FormatType f = MovieOptions.Format;
        // The estimate and the size limit apply to AVI files, so an MP4 movie skips them. The
        // frame number row must still be added before returning, because LoadControls and
        // SaveControls use the input it creates.
        if (!Format::IsAVIFormat(f)) {
            AddFrameNumberRow(column);
            return;
        }
        const double E = Lumara_GetAVIGeneratorOptions(Generator).CalculateEstimatedFileSize(N);
        const double M = Format::GetMaximumFileSize();
        KV_String text = "The size of this file will be ";
        if (IsRLE(f))
            text += "up to ";
        text += ByteCount(E);
        auto *sizeRow = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        // Above the limit the line gains a warning icon and the limit itself. An uncompressed
        // movie "exceeds" it, while an RLE one only "may exceed" it, as its estimate is a bound.
        if (E > M) {
            sizeRow->AddToEnd(new KVF_BitmapGlyph(KV_String("KVF_SmallWarningIcon_Bitmap"), false));
            text = "  " + text + ", which " + (IsRLE(f) ? "may exceed" : "exceeds") +
                   " the maximum size of " + ByteCount(M);
        }
        text += ".";
        sizeRow->AddToEnd(Line(text));
        sizeRow->AddToEnd(new KVF_HorizontalGlueGlyph());
        column->AddToEnd(sizeRow);
        column->AddToEnd(Space(KVF_SizeMetric_Space8));
        AddFrameNumberRow(column);
    }
    void AddFrameNumberRow(KVF_ColumnGlyph *column) {
        const int32_t N = Generator.NumFrames;
        column->AddToEnd(Space(KVF_SizeMetric_Space8));
        // The upper limit is the number of frames in this series, so a valid entry less 1 is a
        // valid frame index.
        Number = new KVF_IntegerInputGlyph(1, 1, N, NumberFieldWidth);
        column->AddToEnd(
            Row({new KVF_CallbackTextButtonGlyph(
                     "&Preview Frame", KV_Functor<void>(this, &DialogBoxPage_Preview::PreviewFrame)),
                 Line("  number  "), Number, Line("  (between 1 and " + KV_ToString(N) + ")"),
                 new KVF_HorizontalGlueGlyph()}));
    }
    // The stored number may come from a longer series: 12 saved earlier shows as 5 when this movie
    // has five frames.
    void LoadControls() const override {
        Number->SetValue(std::min(Generator.NumFrames, MovieOptions.IndexOfFrameToPreview));
    }
    void SaveControls() override { MovieOptions.IndexOfFrameToPreview = Number->GetValue(); }

    void ShowAllGridFileNames() {
        const int32_t N = Generator.NumFrames;
        KV_String text;
        auto line = [&](const KV_String &s) { text += s + "\n"; };
        line("You are creating a movie consisting of " + KV_ToString(N) + " frames.  Each");
        line("frame will display a plot of a grid file located in the directory ");
        line(Q + Generator.GetFrameGridFile(0).GetAbsolutePath() + Q + ".");
        line("");
        line("The following grid files will be displayed.");
        line("");
        for (int32_t k = 1; k <= N; ++k)
            line(FrameLine(Generator, k));
        KVF_SimpleTextReportDialogBox report(text, "Grid Files Used to Create Movie", 0);
        // Cancelling the report only closes it. Without the catch the exception would travel on
        // out of the button's callback.
        try {
            report.Run();
        } catch (const KV_CancelCurrentOperationException &) {
        }
    }

    void PreviewFrame() {
        // The button can be pressed while the number is still being typed, so the input is checked
        // before its value is used as a frame index.
        KVF_InsureValidated(Number);
        const int32_t number = Number->GetValue();
        MovieOptions.IndexOfFrameToPreview = number;
        // Draws with the movie's own format, so the preview has its colour depth. For an optimized
        // palette this means a palette for this frame alone, whereas the movie uses one built from
        // all its frames. The shared view is also settled here if no frame has been drawn yet.
        const KVIMG_Image image = Generator.GenerateFrameImage(number - 1, MovieOptions.Format);
        KVF_SimpleDialogBox dialog("Preview of Movie Frame " + KV_ToString(number),
                                   KVF_StandardDialogBox::ButtonsBelowRight, false);
        dialog.SetDisplayCancelButton(false);
        dialog.AddToClientArea(new KVF_ImageDisplayGlyph(image), KV_String());
        dialog.Run();
    }

private:
    Lumara_FrameImageGenerator &Generator;
    KVF_IntegerInputGlyph *Number = nullptr;
};

// Explains the refusal with the estimate and the limit, then names the options that affect the
// size. The page names in the text must match the labels of the pages as they are added to the
// dialog.
KV_String TooLargeText(double E, double M) {
    const KV_String &Qs = Q;
    const KV_String page = Qs + "Create Movie" + Qs + " dialog box.";
    KV_String text;
    auto line = [&](const KV_String &s) { text += s + "\n"; };
    line("The movie options you have specified will result in an AVI movie file with a size of " +
         ByteCount(E) + ".  However, the maximum allowed AVI file size is " + ByteCount(M) +
         ".  Please change the movie options so that your AVI movie file will be smaller than this limit.");
    line("");
    line("The following options affect the size of the AVI file:");
    line("");
    line("- The number of frames in the movie (i.e., the number of grids that are being used to create the "
         "movie).");
    line("");
    line("- The color depth and compression of the movie's frames.  See the " + Qs + "Size" + Qs +
         " page of the " + page);
    line("");
    line("- The dimensions of the movie's frames, in pixels.  See the " + Qs + "Size" + Qs + " page of the " +
         page);
    line("");
    line("The expected AVI movie file size, based upon your current options, is displayed on the " + Qs +
         "Preview" + Qs + " page of the " + page);
    return text;
}

// Combines the six pages and adds one check that no single page can make: the file size, which
// depends on the format, the frame size and the number of frames together.
class MovieOptionsDialogBox : public KVF_PLUGIN_OptionsHierarchyDialogBox {
public:
    explicit MovieOptionsDialogBox(Lumara_FrameImageGenerator &generator)
        : KVF_PLUGIN_OptionsHierarchyDialogBox("Create Movie"), Generator(generator) {
        AddHelpTopic("Lumara_CreatingMovies_id", 0);
        SetUserConfigurationFolder(KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(
            "DialogBoxName_Lumara_CreateMovie_OptionsDialogBox"));
        AddPage(new DialogBoxPage_MovieFile);
        AddPage(new DialogBoxPage_Size);
        AddPage(new DialogBoxPage_Speed);
        AddPage(new DialogBoxPage_Oversampling);
        AddPage(new DialogBoxPage_LevelOfDetail);
        AddPage(new DialogBoxPage_Preview(generator));
    }
    // The inherited check runs first, so that the estimate is made from values that have passed
    // their own limits.
    void ValidateControls() override {
        KVF_PLUGIN_OptionsHierarchyDialogBox::ValidateControls();
        // The estimate is that of the values as typed on the page shown, which OK stores only after
        // this check.
        SaveControls();
        const double E =
            Lumara_GetAVIGeneratorOptions(Generator).CalculateEstimatedFileSize(Generator.NumFrames);
        const double M = Format::GetMaximumFileSize();
        // Only an uncompressed AVI movie is refused, because only there is the estimate the size
        // to expect. RLE movies may turn out smaller, and MP4 files are not bound by this limit.
        if (E > M && Format::IsAVIFormat(MovieOptions.Format) && !IsRLE(MovieOptions.Format))
            ReportValidationError("AVI File will be too large", TooLargeText(E, M), nullptr, nullptr);
    }

private:
    Lumara_FrameImageGenerator &Generator;
};

} // namespace

// The choices come back through the shared options and not as a result. A cancellation thrown by
// the dialog is not caught here and passes on to the caller.
void Lumara_CreateMovie_RunMovieOptionsDialogBox(Lumara_FrameImageGenerator &generator) {
    MovieOptionsDialogBox dialog(generator);
    dialog.Run();
}

// --- the creation road --------------------------------------------------------------------------

void Lumara_CreateMovie_CreateMovie(Lumara_FrameImageGenerator &generator) {
    // Draws all frames and writes them to the file, showing each one in a progress box. Formats
    // with an optimized palette need two passes over the frames, the others one. It returns
    // normally after a cancellation as well, so the caller has to check for that.
    KV_AssertText(generator.NumFrames > 1, "NumFrames > 1", SourceFile);
    const int32_t N = generator.NumFrames;
    const KV_String name = WrittenMovieFileName().GetFileName();
    auto progress = std::make_unique<KVF_ProgressIndicatorDialogBox>("Creating Movie " + Q + name + Q);
    progress->SetAllowCancel(true);

    // The thumbnail's size follows from the frame size and is the same for all frames, so it is
    // worked out once before the loop.
    const KVIMG_Size displaySize =
        Lumara_CreateMovie_CalculateFrameDisplaySize(generator.GetImageSizeInPixels());
    // A tiny blank image holds the place until the first frame is ready. The rigid size set below
    // keeps the box's layout the same when real images replace it. The plain pointer is used in
    // the loop, so the progress box that shows it must live until the loop ends.
    auto *display = new KVF_ImageDisplayGlyph(KVIMG_Image(KVIMG_Size(2, 2), 24));
    auto *sized = new KVF_DesiredSizeModificationGlyph(display, 3225);
    sized->SetRigidDesiredSize(KVF_Point(displaySize.x, displaySize.y));
    progress->SetAdditionalClient(
        Row({new KVF_HorizontalGlueGlyph(), new KVF_BorderGlyph(sized, KVF_Canvas::BorderType(4), 0),
             new KVF_HorizontalGlueGlyph()},
            KVF_RowGlyph::RowJustify_Bottom));
    progress->Run();

    // Collects the colours of all frames into one palette of at most 256 entries, as many as an
    // 8-bit pixel can address. It is filled and used only for the optimized palette formats.
    auto octree = std::make_unique<KVIMG_ColorQuantization_Octree>(256);
    auto writer = std::make_unique<KVAVI_Generator>(Lumara_GetAVIGeneratorOptions(generator));
    const Format::FormatType format = MovieOptions.Format;
    const bool needsPalette = format == Format::Format_8Bit_OptimizedPalette_Uncompressed ||
                              format == Format::Format_8Bit_OptimizedPalette_RLE;
    const bool grey =
        format == Format::Format_8Bit_Grayscale_Uncompressed || format == Format::Format_8Bit_Grayscale_RLE;
    // Pass 1 feeds every frame to the octree and pass 2 writes them. The palette must be complete
    // before the first frame is converted, or early frames would lack colours that appear later.
    // Other formats start at pass 2, so a ten-frame movie is drawn 20 times with a palette and 10
    // times without.
    for (int32_t pass = needsPalette ? 1 : 2; pass <= 2; ++pass) {
        KV_String task = "Processing frame";
        if (needsPalette)
            task = (pass == 1 ? "Phase 1 of 2 - Creating color palette - "
                              : "Phase 2 of 2 - Adding frames to movie - ") +
                   task;
        KV_ProgressReportService_Task progressTask(task, N, 1);
        for (int32_t frameIndex = 0; frameIndex < N; ++frameIndex) {
            // Frames are drawn in 24 bits whatever the movie's format, since the octree needs the
            // full colours to choose from. Asking for the palette format here would reduce each
            // frame to colours of its own first.
            const KVIMG_Image F = generator.GenerateFrameImage(frameIndex, Format::Format_24Bit_Uncompressed);
            // Checked right after drawing, the slowest step, so that a frame whose drawing was
            // cancelled does not reach the palette or the movie. The later checks merely skip the
            // remaining thumbnail work.
            if (KV_CurrentOperationCanceled())
                break;
            if (pass == 1)
                octree->AddImage(F);
            else
                writer->AddFrame(needsPalette ? octree->ConvertTo8Bit(F) : F);
            if (KV_CurrentOperationCanceled())
                break;
            // From here on only the thumbnail is concerned; the writer already has the full-size
            // frame.
            KVIMG_Image V = KVIMG_Resize(F, displaySize, KVIMG_ResizeMethod_Smooth);
            if (KV_CurrentOperationCanceled())
                break;
            // Shows the thumbnail in grey to match the finished movie. The writer itself was
            // handed the 24-bit frame for the grey formats too.
            if (grey)
                V = KVIMG_ConvertTo8Bit(V, KVIMG_PaletteDetermination_Grayscale);
            if (KV_CurrentOperationCanceled())
                break;
            display->SetImage(V);
            progressTask.IncrementNumStepsComplete();
        }
    }
    // Finishing follows the last frame and also runs after a cancelled loop. The progress box goes
    // last, so it stays on the screen while the file is being completed.
    writer->Finish();
    writer.reset();
    octree.reset();
    progress.reset();
}

// Proposes a name next to the plot's document. If the document does not exist on disk, the grid
// folder is used instead: a proposal ending in Plot1.avi for grids in /home/me/grids becomes
// /home/me/grids/Plot1.avi. This replaces the name remembered from an earlier movie.
void Lumara_CreateMovie_ProposeMovieFileName(const KV_FileName &plotFile, const KV_FileName &seriesGrid) {
    const KV_String extension = MovieOptions.Format == Format::Format_24Bit_MP4 ? "mp4" : "avi";
    const KV_FileName beside = KV_GetOutputFileNameBesideDocument(plotFile, extension);
    // With no name to build on, the name already in the options is kept as the proposal.
    if (beside.GetPathName().IsEmpty())
        return;
    MovieOptions.MovieFileName =
        KV_FileUtils::FileExists(plotFile) || seriesGrid.GetPathName().IsEmpty()
            ? beside
            : KV_FileName(KV_FileName(seriesGrid.GetAbsolutePathName()).GetPath() + beside.GetFileName());
}

// Asks only if the file exists. The No button is preselected, so pressing Enter without reading
// does not replace a movie.
bool Lumara_CreateMovie_MayWriteMovieFile(const KV_FileName &movie) {
    if (!KV_FileUtils::FileExists(movie))
        return true;
    KVF_YesOrNoDialogBox ask(movie.GetFileName() + " already exists.\nDo you want to replace it?",
                             "Replace Movie?", KVF_YesOrNoDialogBox::SelectedButton_No, false, "&Yes", "&No",
                             KV_String());
    try {
        ask.Run();
    } catch (const KV_CancelCurrentOperationException &) {
        // Cancelling the question counts as No: the caller's loop then shows the options again
        // instead of abandoning the movie.
        return false;
    }
    return ask.AnswerWasYes();
}

KV_String Lumara_CreateMovie_GetWrittenMovieText(const KV_FileName &written) {
    return "The movie was written to " + Q + written.GetAbsolutePathName() + Q + ".";
}

// Runs the whole command. Finding the series comes first, since the proposal needs a grid's folder
// and the dialog needs the frame list. An exception from the search or the dialog is not caught
// here, so it ends the command before a movie is started.
void Lumara_CreateMovie(LumaraGISPictureGlyph *PictureGlyph) {
    Lumara_FrameImageGenerator generator(PictureGlyph);
    // A plot never saved has a name but no file, and so no folder of its own.
    Lumara_CreateMovie_ProposeMovieFileName(PictureGlyph->GetExportDocumentFileName(),
                                            generator.GetFrameGridFile(0));
    // A movie of that name already there is replaced only when the user says so; otherwise the
    // dialog comes back for another name.
    do
        Lumara_CreateMovie_RunMovieOptionsDialogBox(generator);
    while (!Lumara_CreateMovie_MayWriteMovieFile(WrittenMovieFileName()));
    Lumara_CreateMovie_CreateMovie(generator);
    // Worked out after the dialog, as the user may have changed both the name and the format
    // there. The writer's options come from the same function, so the message names the file that
    // was written.
    const KV_FileName written = WrittenMovieFileName();
    // The message needs both conditions: a cancelled run may leave a file that is not the full
    // movie, and a run that was not cancelled may still have produced no file.
    if (!KV_CurrentOperationCanceled() && KV_FileUtils::FileExists(written))
        KVF_DisplayMessage(Lumara_CreateMovie_GetWrittenMovieText(written), "Movie Written",
                           KVF_SimpleMessageDialogBox::PredefinedBitmap_Information);
}
