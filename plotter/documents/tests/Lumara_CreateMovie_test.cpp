// The movie maker: the series of numbered grids a plot belongs to, the options kept in the
// configuration store, frames rendered from a private plot, the "Create Movie" dialog driven on the
// headless display (its Preview page, its size check, Cancel restoring the options), and whole
// movies written from a series and checked with ffprobe when it is installed.

// The plotter's fixtures come first: their helpers are resolved before the dialog helpers exist.
#include "LumaraTestSupport.h"

#include "KVF_FileNameInputGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KV_Math.h"
#include "KV_Registry.h"
#include "LumaraConfigurationFileLock.h"
#include "LumaraOptionsDialogTestSupport.h"
#include "Lumara_CreateMovie.h"
#include "Lumara_Picture.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SondrelTestProcess.h"
#include "w32si_headless.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace lumara_dialog_test;
using lumara_test::ConfigurationFileLock;
using lumara_test::MakeRangeTree;
using lumara_test::TemporaryFolder;
using lumara_test::WriteGrid;
using sondrel_test::ProbeVideoStream;
namespace fs = std::filesystem;

std::vector<std::string> SeriesNames(const KV_FileName &example) {
    std::vector<std::string> names;
    for (const auto &f : Lumara_FrameImageGenerator::FindFrameGridFileNames(example))
        names.push_back(std::to_string(f.FrameNumber) + ":" + Str(f.GridFileName.GetFileName()));
    return names;
}

void Touch(const TemporaryFolder &folder, const std::string &name) {
    std::ofstream(folder.Path(name)) << "";
}

TEST(Lumara_FrameImageGenerator, FindsTheNumberedSeries) {
    struct Case {
        std::vector<std::string> Files;
        std::string Example;
        std::vector<std::string> Frames;
    };
    const std::vector<Case> cases = {
        {{"MyData1.grd", "MyData2.grd", "MyData10.grd"},
         "MyData2.grd",
         {"1:MyData1.grd", "2:MyData2.grd", "10:MyData10.grd"}},
        {{"Base.grd", "Base1.grd", "Base2.grd"}, "Base.grd", {"1:Base1.grd", "2:Base2.grd"}},
        {{"2010.grd", "7.grd", "99.grd", "x1.grd"}, "2010.grd", {"7:7.grd", "99:99.grd", "2010:2010.grd"}},
        {{"MyData1.grd", "Run007.grd", "MyData1a.grd", "MyData_old.grd", "MyData3.txt", "mydata5.GRD"},
         "MyData1.grd",
         {"1:MyData1.grd", "5:mydata5.GRD"}},
        {{"Run007.grd", "Run3.grd"}, "Run3.grd", {"3:Run3.grd", "7:Run007.grd"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Example);
        TemporaryFolder folder;
        for (const std::string &f : c.Files)
            Touch(folder, f);
        fs::create_directory(folder.Path("MyData4.grd"));
        EXPECT_EQ(SeriesNames(folder.File(c.Example)), c.Frames);
    }
}

TEST(Lumara_FrameImageGenerator, OneGridIsNoSeries) {
    TemporaryFolder folder;
    Touch(folder, "MyData1.grd");
    Touch(folder, "MyData2.txt");
    try {
        SeriesNames(folder.File("MyData1.grd"));
        FAIL() << "no error";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Str(e.GetName()), "Cannot find grid files");
        const std::string text = Str(e.GetDescription());
        EXPECT_EQ(
            text.rfind("Lumara can create a movie from plots of a sequence of two or more grid files.", 0),
            0u);
        // The example series is written as paths on this system are.
        EXPECT_NE(
            text.find(
                "For example...\n\n    \"/home/me/grids/MyData1.grd\"\n    \"/home/me/grids/MyData2.grd\"\n"
                "    \"/home/me/grids/MyData3.grd\"\n\nIn order to create a movie"),
            std::string::npos)
            << text;
        EXPECT_EQ(text.find('\\'), std::string::npos) << text;
        EXPECT_NE(text.find("for a series of grid files named \"MyData#.grd\", where # represents"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("Lumara looked in the directory \"" + folder.Program("") + "\""),
                  std::string::npos)
            << text;
    }
}

TEST(Lumara_CreateMovie, PreviewLists) {
    EXPECT_EQ(Lumara_CreateMovie_ListedFrames(4), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(Lumara_CreateMovie_ListedFrames(5), (std::vector<int32_t>{1, 2, 0, 4, 5}));
    EXPECT_EQ(Lumara_CreateMovie_ListedFrames(12), (std::vector<int32_t>{1, 2, 0, 11, 12}));
}

// The movie of a saved plot is proposed beside the plot under the plot's name, with the extension of
// the format chosen, whatever the last movie was called; a plot never saved, whose name may be
// relative, gives its name in the folder of the series' grids; no plot keeps the last name.
TEST(Lumara_CreateMovie, ProposesThePlotsNameInThePlotsFolder) {
    lumara_test::EnsureFrameworkInitialized();
    TemporaryFolder folder;
    fs::create_directories(folder.Path("series"));
    const std::string grid = folder.Program("series/Series1.grd");
    std::ofstream(folder.Path("Night Plot.lmr")) << "";
    std::ofstream(folder.Path("series.lmr")) << "";
    using Format = KVAVI_GeneratorOptions;
    struct Case {
        std::string Plot;
        Format::FormatType Form;
        std::string Expected;
    } const cases[] = {
        {folder.Program("Night Plot.lmr"), Format::Format_24Bit_Uncompressed,
         folder.Program("Night Plot.avi")},
        {folder.Program("series.lmr"), Format::Format_24Bit_MP4, folder.Program("series.mp4")},
        {folder.Program("never saved.lmr"), Format::Format_24Bit_Uncompressed,
         folder.Program("series/never saved.avi")},
        {"Series11.lmr", Format::Format_24Bit_MP4, folder.Program("series/Series11.mp4")},
        {"", Format::Format_24Bit_Uncompressed, "/elsewhere/last.avi"},
    };
    Lumara_MovieOptions &o = Lumara_AccessMovieOptions();
    for (const Case &c : cases) {
        o = Lumara_MovieOptions();
        o.MovieFileName = KV_FileName("/elsewhere/last.avi");
        o.Format = c.Form;
        Lumara_CreateMovie_ProposeMovieFileName(KV_FileName(c.Plot.c_str()), KV_FileName(grid.c_str()));
        EXPECT_EQ(Str(o.MovieFileName.GetAbsolutePathName()), c.Expected) << c.Plot;
    }
    o = Lumara_MovieOptions();
    EXPECT_EQ(Str(Lumara_CreateMovie_GetWrittenMovieText(KV_FileName("/data/plots/series.avi"))),
              "The movie was written to \"/data/plots/series.avi\".");
}

TEST(Lumara_CreateMovie, OptionsKeepDefaultsAndSaveEveryKey) {
    lumara_test::EnsureFrameworkInitialized();
    KV_RegistryFolder *folder = Lumara_CreateMovie_GetPersistientOptionsFolder();
    folder->DeleteAll();
    Lumara_MovieOptions &o = Lumara_AccessMovieOptions();
    o = Lumara_MovieOptions();
    KV_SetInt32(folder, "Format", 3);
    KV_SetDouble(folder, "FramesPerSecond", 2.5);
    Lumara_CreateMovie_LoadPersistientOptions();
    EXPECT_EQ(o.Format, KVAVI_GeneratorOptions::Format_8Bit_OptimizedPalette_RLE);
    EXPECT_EQ(o.FramesPerSecond, 2.5);
    EXPECT_EQ(Str(o.MovieFileName.GetPathName()), "output.avi");
    EXPECT_EQ(o.FrameSizeInPixels_Manual, KV_Point<int32_t>(400, 300));
    EXPECT_EQ(o.LevelOfDetail_ManualScale.GetScaleRatio(), 100000.0);
    EXPECT_EQ(o.IndexOfFrameToPreview, 1);
    o.IndexOfFrameToPreview = 9;
    Lumara_CreateMovie_SavePersistientOptions();
    for (const char *key :
         {"MovieFileName", "Format", "FramesPerSecond", "FrameSizeInPixelsMethod", "FrameSizeInPixels_Manual",
          "PixelsPerInchMethod", "PixelsPerInch_Manual", "OversamplingFactor", "AreaToDraw", "LevelOfDetail",
          "LevelOfDetail_ManualScale", "IndexOfFrameToPreview"})
        EXPECT_TRUE(folder->DoesExist(key)) << key;
    EXPECT_EQ(KV_GetInt32(folder, "IndexOfFrameToPreview", 0), 9);
    folder->DeleteAll();
    o = Lumara_MovieOptions();
}

std::string Pixels(const KVIMG_Image &image) {
    return std::string(reinterpret_cast<const char *>(image.GetRawImageData()),
                       size_t(image.GetRawImageDataSize()));
}

// A series of small grids of two shapes in turn (a ramp and a cone), and a plot of one of them shown in
// a picture glyph, as the plot view holds it.
struct SeriesFixture {
    // A test that runs a program leaves the start-up to it.
    SeriesFixture(int32_t count, bool initialize) {
        if (initialize)
            lumara_test::EnsureFrameworkInitialized();
        for (int32_t i = 1; i <= count; ++i)
            WriteGrid(Folder, "MyData" + std::to_string(i) + ".grd",
                      i % 2 ? lumara_test::MakeConeTree(21, 50) : MakeRangeTree(10.0 * i, 10.0 * i + 60));
        Plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(Folder.File("MyData2.grd"));
        SetOptions();
    }
    // The fixture's options; a program run loads the stored ones at its start, so its first step
    // sets them again.
    void SetOptions() const {
        Lumara_MovieOptions &o = Lumara_AccessMovieOptions();
        o = Lumara_MovieOptions();
        o.FrameSizeInPixels_Manual = KV_Point<int32_t>(64, 48);
        o.PixelsPerInchMethod = 1;
        o.MovieFileName = Folder.File("movie.avi");
    }
    ~SeriesFixture() { Lumara_AccessMovieOptions() = Lumara_MovieOptions(); }
    TemporaryFolder Folder;
    LumaraPlot Plot;
    LumaraPicture Picture{Plot};
    LumaraGISPictureGlyph Glyph{&Picture};
};

TEST(Lumara_FrameImageGenerator, RendersFramesFromItsOwnPlot) {
    SeriesFixture series(3, true);
    Lumara_FrameImageGenerator generator(&series.Glyph);
    ASSERT_EQ(generator.NumFrames, 3);
    const KVIMG_Image a = generator.GenerateFrameImage(1, KVAVI_GeneratorOptions::Format_24Bit_Uncompressed);
    const KVIMG_Image b = generator.GenerateFrameImage(1, KVAVI_GeneratorOptions::Format_24Bit_Uncompressed);
    const KVIMG_Image c = generator.GenerateFrameImage(2, KVAVI_GeneratorOptions::Format_24Bit_Uncompressed);
    // Frame 2 is the displayed grid already; frame 3 sets its grid once.
    EXPECT_EQ(generator.GetNumGridChanges(), 1);
    EXPECT_EQ(a.GetSize(), KVIMG_Size(64, 48));
    EXPECT_EQ(a.GetBitsPerPixel(), 24);
    EXPECT_TRUE(Pixels(a) == Pixels(b));
    EXPECT_FALSE(Pixels(a) == Pixels(c));

    EXPECT_EQ(
        generator.GenerateFrameImage(0, KVAVI_GeneratorOptions::Format_8Bit_Grayscale_RLE).GetBitsPerPixel(),
        8);
    // The displayed plot keeps its own grid.
    EXPECT_EQ(Str(series.Plot.AccessPlotOptionsSet_ReadOnly().GetPrimaryGridFilename().GetFileName()),
              "MyData2.grd");

    // A frame the imaging kit cannot hold is refused before anything is drawn, naming its size.
    Lumara_AccessMovieOptions().FrameSizeInPixels_Manual = KV_Point<int32_t>(100000, 100000);
    Lumara_AccessMovieOptions().OversamplingFactor = 8;
    try {
        generator.GenerateFrameImage(0, KVAVI_GeneratorOptions::Format_24Bit_Uncompressed);
        FAIL() << "no error";
    } catch (const KV_Exception &e) {
        EXPECT_NE(Str(e.GetDescription()).find("800000 x 800000 pixels (oversampling 8)"), std::string::npos)
            << Str(e.GetDescription());
    }
}

std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (auto *label : InDialog<KVF_StoredLabelGlyph>())
        texts.push_back(Str(label->GetLabelText()));
    return texts;
}

bool Has(const std::vector<std::string> &texts, const std::string &text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The progress dialog's picture of the current frame, in a running program (the metrics need it).
void CheckDisplaySizes() {
    const int32_t D = 5 * KVF_GetSizeMetric(KVF_SizeMetric_Space32).x;
    struct Case {
        KVIMG_Size Frame, Display;
    };
    for (const Case &c : std::vector<Case>{{{400, 300}, {D, D * 3 / 4}},
                                           {{300, 400}, {D * 3 / 4, D}},
                                           {{1000, 10}, {D, 4}},
                                           {{10, 1000}, {4, D}}}) {
        const KVIMG_Size got = Lumara_CreateMovie_CalculateFrameDisplaySize(c.Frame);
        EXPECT_EQ(got.x, c.Display.x) << c.Frame.x << "x" << c.Frame.y;
        EXPECT_EQ(got.y, c.Display.y) << c.Frame.x << "x" << c.Frame.y;
    }
}

// Runs the options dialog on the series with the steps; the last note says how it ended.
void RunMovieDialog(Lumara_FrameImageGenerator &generator, DialogRun &run, std::function<void()> setup,
                    std::vector<Step> steps) {
    CurrentRun() = &run;
    static Lumara_FrameImageGenerator *current = nullptr;
    current = &generator;
    steps.insert(steps.begin(), [setup] {
        setup();
        RunLater([] {
            try {
                Lumara_CreateMovie_RunMovieOptionsDialogBox(*current);
                CurrentRun()->Notes.push_back("ok");
            } catch (const KV_CancelCurrentOperationException &) {
                CurrentRun()->Notes.push_back("cancel");
            }
            KeepGoing();
        });
    });
    RunProgramHere([] { return new PlacingRecorder; }, steps);
    CurrentRun() = nullptr;
}

TEST(Lumara_CreateMovieDialog, PreviewPageAndCancel) {
    RUN_IN_A_FRESH_PROCESS();
    ConfigurationFileLock lock;
    SeriesFixture series(12, false);
    Lumara_FrameImageGenerator generator(&series.Glyph);
    DialogRun run;
    std::vector<std::string> preview;
    double speedBeforeCancel = 0;
    RunMovieDialog(
        generator, run, [&] { series.SetOptions(); },
        {SelectPage("Playback Speed"), Retype<KVF_TextEditGlyph>(0, "25"), SelectPage("Preview"), Do([&] {
             preview = Texts();
             speedBeforeCancel = Lumara_AccessMovieOptions().FramesPerSecond;
         }),
         Screenshot("lumara_create_movie_preview.png"), Do([] { CheckDisplaySizes(); }), Click("Cancel")});
    EXPECT_EQ(run.Notes.back(), "cancel");
    EXPECT_EQ(speedBeforeCancel, 25.0);
    EXPECT_EQ(Lumara_AccessMovieOptions().FramesPerSecond, 10.0);
    EXPECT_TRUE(Has(preview, "You are creating a movie consisting of 12 frames.  Each"));
    EXPECT_TRUE(Has(preview, "\"" + series.Folder.Program("") + "\"."));
    EXPECT_TRUE(Has(preview, "Frame 1 will display grid file MyData1.grd"));
    EXPECT_TRUE(Has(preview, "Frame 2 will display grid file MyData2.grd"));
    EXPECT_TRUE(Has(preview, "..."));
    EXPECT_TRUE(Has(preview, "Frame 11 will display grid file MyData11.grd"));
    EXPECT_TRUE(Has(preview, "Frame 12 will display grid file MyData12.grd"));
    EXPECT_FALSE(Has(preview, "Frame 3 will display grid file MyData3.grd"));
    // 12 frames of 64 x 48 at 24 bits: 12 x (48 x 192 + 24) + 2056 bytes.
    EXPECT_TRUE(Has(preview, "The size of this file will be " +
                                 Str(KV_FormatByteCount(12 * (48 * 192 + 24) + 2056)) + "."));
}

TEST(Lumara_CreateMovieDialog, PreviewOfAFrameAndAllNames) {
    RUN_IN_A_FRESH_PROCESS();
    ConfigurationFileLock lock;
    SeriesFixture series(6, false);
    Lumara_FrameImageGenerator generator(&series.Glyph);
    DialogRun run;
    const auto title = [] {
        KVF_DialogBox *d = FrontDialog();
        return d ? Str(d->GetTitle()) : std::string("none");
    };
    const auto front = [] {
        KVF_DialogBox *d = FrontDialog();
        return d && d->GetContainingWindow() ? d->GetContainingWindow()->GetWindowHandle() : HWND(nullptr);
    };
    const auto owner = [&] { return GetWindow(front(), GW_OWNER); };
    HWND movie = nullptr;
    std::vector<HWND> owners;
    RunMovieDialog(
        generator, run,
        [&] {
            series.SetOptions();
            Lumara_AccessMovieOptions().FrameSizeInPixels_Manual = KV_Point<int32_t>(320, 240);
            Lumara_AccessMovieOptions().Format = KVAVI_GeneratorOptions::Format_8Bit_Grayscale_Uncompressed;
        },
        {SelectPage("Preview"), Retype<KVF_TextEditGlyph>(0, "3"), Do([&] { movie = front(); }),
         Click("PreviewFrame"), Note(title), Do([&] { owners.push_back(owner()); }),
         Screenshot("lumara_create_movie_frame.png"), Key(VK_RETURN), Click("ShowAllGridFileNames"),
         Note(title), Do([&] { owners.push_back(owner()); }), Key(VK_ESCAPE), Click("Cancel")});
    ASSERT_EQ(run.Notes.size(), 3u) << ::testing::PrintToString(run.Notes);
    // The preview and the list are the movie dialog's own: their windows are owned by its window,
    // so that the window manager keeps them above it.
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(owners, (std::vector<HWND>{movie, movie}));
    EXPECT_EQ(run.Notes[0], "Preview of Movie Frame 3");
    EXPECT_EQ(run.Notes[1], "Grid Files Used to Create Movie");
    EXPECT_EQ(run.Notes[2], "cancel");
    // The frame chosen for a preview stays after Cancel.
    EXPECT_EQ(Lumara_AccessMovieOptions().IndexOfFrameToPreview, 3);
}

TEST(Lumara_CreateMovieDialog, TooLargeForAnUncompressedMovie) {
    RUN_IN_A_FRESH_PROCESS();
    ConfigurationFileLock lock;
    SeriesFixture series(4, false);
    Lumara_FrameImageGenerator generator(&series.Glyph);
    DialogRun run;
    std::string refused;
    RunMovieDialog(
        generator, run,
        [&] {
            series.SetOptions();
            Lumara_AccessMovieOptions().FrameSizeInPixels_Manual = KV_Point<int32_t>(100000, 100000);
        },
        {Click("OK"), Do([&] { refused = Message(); }), Key(VK_ESCAPE), Note([] { return Message(); })});
    EXPECT_NE(
        refused.find("AVI File will be too large|The movie options you have specified will result in an AVI "
                     "movie file with a size of "),
        std::string::npos)
        << refused;
    EXPECT_NE(refused.find("See the \"Size\" page of the \"Create Movie\" dialog box."), std::string::npos)
        << refused;
    // The options dialog stays open after the refusal.
    ASSERT_GE(run.Notes.size(), 1u);
    EXPECT_EQ(run.Notes[0].rfind("Create Movie|", 0), 0u) << run.Notes[0];
}

// A frame size typed on the Size page and confirmed at once with OK is the size checked: the
// check once used the size the page showed when opened, and the movie was refused only after
// "Replace Movie?" had been asked and answered, when the writer could not address the file.
TEST(Lumara_CreateMovieDialog, TheSizeTypedIsCheckedBeforeTheDialogCloses) {
    RUN_IN_A_FRESH_PROCESS();
    ConfigurationFileLock lock;
    SeriesFixture series(4, false);
    Lumara_FrameImageGenerator generator(&series.Glyph);
    DialogRun run;
    std::string refused;
    RunMovieDialog(generator, run, [&] { series.SetOptions(); },
                   {SelectPage("Size"), Retype<KVF_IntegerInputGlyph>(0, "100000"),
                    Retype<KVF_IntegerInputGlyph>(1, "100000"), Click("OK"), Do([&] { refused = Message(); }),
                    Key(VK_ESCAPE), Note([] { return Message(); }), Click("Cancel")});
    EXPECT_NE(
        refused.find("AVI File will be too large|The movie options you have specified will result in an "
                     "AVI movie file with a size of "),
        std::string::npos)
        << refused;
    ASSERT_GE(run.Notes.size(), 1u);
    EXPECT_EQ(run.Notes[0].rfind("Create Movie|", 0), 0u) << run.Notes[0];
    EXPECT_EQ(run.Notes.back(), "cancel");
}

TEST(Lumara_CreateMovieDialog, RunLengthMoviesMayExceedTheLimit) {
    RUN_IN_A_FRESH_PROCESS();
    ConfigurationFileLock lock;
    SeriesFixture series(4, false);
    Lumara_FrameImageGenerator generator(&series.Glyph);
    DialogRun run;
    std::vector<std::string> preview;
    RunMovieDialog(generator, run,
                   [&] {
                       series.SetOptions();
                       Lumara_AccessMovieOptions().FrameSizeInPixels_Manual =
                           KV_Point<int32_t>(100000, 100000);
                       Lumara_AccessMovieOptions().Format = KVAVI_GeneratorOptions::Format_8Bit_Grayscale_RLE;
                   },
                   {SelectPage("Preview"), Do([&] { preview = Texts(); }), Click("OK")});
    EXPECT_EQ(run.Notes.back(), "ok") << ::testing::PrintToString(run.Notes);
    bool found = false;
    for (const std::string &t : preview)
        if (t.rfind("  The size of this file will be up to ", 0) == 0) {
            found = true;
            EXPECT_NE(t.find(", which may exceed the maximum size of "), std::string::npos) << t;
        }
    EXPECT_TRUE(found) << ::testing::PrintToString(preview);
}

// The MP4 format is one of the dialog's choices, and with it stored every page opens; the preview
// names the file the encoder writes.
TEST(Lumara_CreateMovieDialog, OffersTheMp4FormatAndOpensEveryPageWithIt) {
    RUN_IN_A_FRESH_PROCESS();
    ConfigurationFileLock lock;
    SeriesFixture series(3, false);
    Lumara_FrameImageGenerator generator(&series.Glyph);
    DialogRun run;
    using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;
    std::vector<std::string> preview;
    RunMovieDialog(generator, run,
                   [&] {
                       series.SetOptions();
                       Lumara_AccessMovieOptions().Format = KVAVI_GeneratorOptions::Format_24Bit_MP4;
                   },
                   {SelectPage("Movie File"), SelectPage("Size"),
                    Note([] { return Str(InDialog<Dropdown>()[0]->GetValue()); }),
                    SelectPage("Playback Speed"), SelectPage("Oversampling"), SelectPage("Level of Detail"),
                    SelectPage("Preview"), Do([&] { preview = Texts(); }), Click("OK")});
    EXPECT_EQ(run.Notes, (std::vector<std::string>{"24-bit Color, MP4 (H.264, written by ffmpeg)", "ok"}));
    EXPECT_EQ(Lumara_AccessMovieOptions().Format, KVAVI_GeneratorOptions::Format_24Bit_MP4);
    EXPECT_TRUE(
        Has(preview, "The movie will be written to the file \"" + series.Folder.Program("movie.mp4") + "\"."))
        << ::testing::PrintToString(preview);
}

// The Size page, where the frame size is chosen, says that MP4 frames of an odd width or height
// come out one pixel larger (641 x 481 asked gives 642 x 482).
TEST(Lumara_CreateMovieDialog, TheSizePageSaysMp4FramesAreEven) {
    RUN_IN_A_FRESH_PROCESS();
    ConfigurationFileLock lock;
    SeriesFixture series(3, false);
    Lumara_FrameImageGenerator generator(&series.Glyph);
    DialogRun run;
    std::vector<std::string> size;
    RunMovieDialog(generator, run,
                   [&] {
                       series.SetOptions();
                       Lumara_AccessMovieOptions().Format = KVAVI_GeneratorOptions::Format_24Bit_MP4;
                       Lumara_AccessMovieOptions().FrameSizeInPixels_Manual = KV_Point<int32_t>(641, 481);
                   },
                   {SelectPage("Size"), Do([&] { size = Texts(); }), Click("Cancel")});
    EXPECT_TRUE(Has(size, "MP4 frames are an even number of pixels wide and high:") &&
                Has(size, "an odd width or height gets one blank column or row."))
        << ::testing::PrintToString(size);
}

// The name page says which format the movie is written in, as chosen on the Size page, and its
// name field shows the file written, with that format's extension: it said AVI with MP4 chosen,
// and showed the ".mp4" of an earlier movie for an AVI.
TEST(Lumara_CreateMovieDialog, TheNamePageSaysTheFormatChosen) {
    RUN_IN_A_FRESH_PROCESS();
    ConfigurationFileLock lock;
    SeriesFixture series(3, false);
    Lumara_FrameImageGenerator generator(&series.Glyph);
    DialogRun run;
    using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;
    // The format said and the name field's file, whose extension is the format's.
    const auto format = [] {
        std::string all;
        for (auto *text : InDialog<KVF_SimpleBreakingTextDisplayGlyph>())
            all += Str(text->GetText()) + " ";
        const bool avi = all.find("will be written in AVI format") != std::string::npos;
        const bool mp4 = all.find("will be written in MP4 format") != std::string::npos;
        const std::string name = Str(InDialog<KVF_FileNameInputGlyph>()[0]->GetValue().GetFileName());
        return (avi == mp4 ? "unsaid: " + all : avi ? "AVI" : "MP4") + " " + name;
    };
    RunMovieDialog(generator, run,
                   [&] {
                       series.SetOptions();
                       Lumara_AccessMovieOptions().Format = KVAVI_GeneratorOptions::Format_8Bit_Grayscale_RLE;
                       Lumara_AccessMovieOptions().MovieFileName = series.Folder.File("movie.mp4");
                   },
                   {SelectPage("Movie File"), Note(format), SelectPage("Size"), Do([] {
                        InDialog<Dropdown>()[0]->SetValue(
                            KVAVI_GeneratorOptions::GetFormatName(KVAVI_GeneratorOptions::Format_24Bit_MP4));
                    }),
                    SelectPage("Movie File"), Note(format), Click("Cancel")});
    EXPECT_EQ(run.Notes, (std::vector<std::string>{"AVI movie.avi", "MP4 movie.mp4", "cancel"}));
}

// After an MP4 movie, a movie of an AVI format is written under the ".avi" name, not into the MP4
// file's name (AVI data went into "movie.mp4").
TEST(Lumara_CreateMovieDialog, AnAviMovieAfterAnMp4OneTakesTheAviName) {
    RUN_IN_A_FRESH_PROCESS();
    ConfigurationFileLock lock;
    SeriesFixture series(3, false);
    Lumara_FrameImageGenerator generator(&series.Glyph);
    DialogRun run;
    std::vector<std::string> preview;
    RunMovieDialog(generator, run,
                   [&] {
                       series.SetOptions();
                       Lumara_AccessMovieOptions().Format = KVAVI_GeneratorOptions::Format_24Bit_Uncompressed;
                       Lumara_AccessMovieOptions().MovieFileName = series.Folder.File("movie.mp4");
                   },
                   {SelectPage("Preview"), Do([&] { preview = Texts(); }), Click("OK")});
    EXPECT_TRUE(
        Has(preview, "The movie will be written to the file \"" + series.Folder.Program("movie.avi") + "\"."))
        << ::testing::PrintToString(preview);
}

// Every frame shows the first frame's area: a grid shifted east in the second frame moves its
// contours right on the picture instead of being framed on its own.
TEST(Lumara_FrameImageGenerator, EveryFrameShowsTheFirstFramesArea) {
    lumara_test::EnsureFrameworkInitialized();
    TemporaryFolder folder;
    const SRBGF_SectionTree cone = lumara_test::MakeConeTree(21, 50);
    const SRBGF_Section_GRID &g = *SRBGF_SectionTreeUtil_FindSection_GRID(cone);
    SRBGF_SectionTree shifted;
    shifted.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
    shifted.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    shifted.AddBeforeENDFSection(new SRBGF_Section_GRID(
        g.Name, g.NI, g.NJ, g.DI, g.DJ, g.Unit, KV_Point<double>(g.Origin.x + 400, g.Origin.y), 0, g.Values));
    WriteGrid(folder, "Walk1.grd", lumara_test::MakeConeTree(21, 50));
    WriteGrid(folder, "Walk2.grd", shifted);
    LumaraPlot plot;
    plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(folder.File("Walk1.grd"));
    LumaraPicture picture{plot};
    LumaraGISPictureGlyph glyph{&picture};
    Lumara_MovieOptions &o = Lumara_AccessMovieOptions();
    o = Lumara_MovieOptions();
    o.FrameSizeInPixels_Manual = KV_Point<int32_t>(200, 150);
    o.PixelsPerInchMethod = 1;
    Lumara_FrameImageGenerator generator(&glyph);
    // The mean column of the frame's dark pixels (the contour lines).
    const auto darkColumn = [&](int32_t frame) {
        const KVIMG_Image image =
            generator.GenerateFrameImage(frame, KVAVI_GeneratorOptions::Format_24Bit_MP4);
        double sum = 0;
        int32_t n = 0;
        for (int32_t y = 0; y < image.GetSize().y; ++y)
            for (int32_t x = 0; x < image.GetSize().x; ++x) {
                const KVR_Color c = image.GetPixelColor(x, y);
                if (c.GetRed() + c.GetGreen() + c.GetBlue() < 3 * 96) {
                    sum += x;
                    ++n;
                }
            }
        return n ? sum / n : -1.0;
    };
    const double first = darkColumn(0), second = darkColumn(1);
    ASSERT_GT(first, 0);
    // 400 m east on a frame that shows the first grid's 1 km and its margin: well over 40 pixels.
    EXPECT_GT(second - first, 40) << first << " then " << second;
    EXPECT_NEAR(darkColumn(0), first, 0.01);
    o = Lumara_MovieOptions();
}

TEST(Lumara_CreateMovie, WritesTheSeriesInEveryFormat) {
    RUN_IN_A_FRESH_PROCESS();
    ConfigurationFileLock lock;
    SeriesFixture series(3, false);
    Lumara_FrameImageGenerator generator(&series.Glyph);
    struct Case {
        KVAVI_GeneratorOptions::FormatType Format;
        const char *Codec;
    };
    const std::vector<Case> cases = {
        {KVAVI_GeneratorOptions::Format_24Bit_Uncompressed, "rawvideo"},
        {KVAVI_GeneratorOptions::Format_8Bit_OptimizedPalette_Uncompressed, "rawvideo"},
        {KVAVI_GeneratorOptions::Format_8Bit_OptimizedPalette_RLE, "msrle"},
        {KVAVI_GeneratorOptions::Format_8Bit_Grayscale_RLE, "msrle"},
        {KVAVI_GeneratorOptions::Format_24Bit_MP4, "h264"}};
    auto movieName = [](const Case &c) { return std::string(c.Codec) + std::to_string(c.Format) + ".avi"; };
    // The MP4 encoder's output takes its own extension.
    auto writtenName = [&](const Case &c) {
        return c.Format == KVAVI_GeneratorOptions::Format_24Bit_MP4 ? std::string(c.Codec) + "5.mp4"
                                                                    : movieName(c);
    };
    // How many frames each movie drew: the palette formats draw the series twice, once for the one
    // palette of the whole movie and once to write it.
    std::vector<int32_t> framesDrawn(cases.size(), 0);
    std::vector<Step> steps;
    for (size_t i = 0; i < cases.size(); ++i)
        steps.push_back([&series, &generator, &movieName, &framesDrawn, i, c = cases[i]] {
            series.SetOptions();
            Lumara_AccessMovieOptions().Format = c.Format;
            Lumara_AccessMovieOptions().MovieFileName = series.Folder.File(movieName(c));
            const int32_t before = generator.GetNumGridChanges();
            Lumara_CreateMovie_CreateMovie(generator);
            framesDrawn[i] = generator.GetNumGridChanges() - before;
            KeepGoing();
        });
    RunProgramHere([] { return new PlacingRecorder; }, steps);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        const std::string movie = series.Folder.Path(writtenName(c));
        SCOPED_TRACE(movie);
        const bool palette = c.Format == KVAVI_GeneratorOptions::Format_8Bit_OptimizedPalette_Uncompressed ||
                             c.Format == KVAVI_GeneratorOptions::Format_8Bit_OptimizedPalette_RLE;
        EXPECT_EQ(framesDrawn[i], palette ? 6 : 3);
        ASSERT_TRUE(fs::exists(movie));
        if (fs::exists("/usr/bin/ffprobe")) {
            EXPECT_EQ(ProbeVideoStream(movie), std::string(c.Codec) + ",64,48,10/1,3\n");
            // Players of MP4 take 4:2:0 pixels only.
            if (c.Format == KVAVI_GeneratorOptions::Format_24Bit_MP4) {
                EXPECT_EQ(ProbeVideoStream(movie, "pix_fmt"), "yuv420p\n");
            }
        }
    }
}

// An AVI made while the name is still the ".mp4" of an earlier MP4 movie is written to its own
// ".avi" file: the MP4 stays as it was.
TEST(Lumara_CreateMovie, AnAviAfterAnMp4IsWrittenToItsOwnFile) {
    RUN_IN_A_FRESH_PROCESS();
    ConfigurationFileLock lock;
    SeriesFixture series(3, false);
    Lumara_FrameImageGenerator generator(&series.Glyph);
    std::ofstream(series.Folder.Path("ser1.mp4"), std::ios::binary) << "the MP4 movie";
    RunProgramHere([] { return new PlacingRecorder; }, {[&] {
                       series.SetOptions();
                       Lumara_AccessMovieOptions().Format = KVAVI_GeneratorOptions::Format_8Bit_Grayscale_RLE;
                       Lumara_AccessMovieOptions().MovieFileName = series.Folder.File("ser1.mp4");
                       Lumara_CreateMovie_CreateMovie(generator);
                       KeepGoing();
                   }});
    std::ifstream in(series.Folder.Path("ser1.mp4"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the MP4 movie");
    ASSERT_TRUE(fs::exists(series.Folder.Path("ser1.avi")));
    if (fs::exists("/usr/bin/ffprobe")) {
        EXPECT_EQ(ProbeVideoStream(series.Folder.Path("ser1.avi")), "msrle,64,48,10/1,3\n");
    }
}

// File > Create Movie in the installed plotter, started in its own folder on the first grid of a
// series in another: the movie of the plot, never saved, goes beside the plot, in the series'
// folder, not into the folder the plotter runs in. Made a second time, the movie is not replaced
// without asking: No goes back to the dialog and leaves the first movie as it was.
TEST(Lumara_CreateMovieWindow, ProposesTheMovieBesideThePlotAndAsksBeforeReplacingIt) {
    lumara_test::EnsureFrameworkInitialized();
    TemporaryFolder folder;
    fs::create_directories(folder.Path("program"));
    fs::create_directories(folder.Path("series"));
    const std::string program = folder.Path("program/lumara");
    fs::copy_file(LUMARA_PROGRAM, program);
    fs::copy_file(fs::path(LUMARA_PROGRAM).parent_path() / "Standard.lumara_legend",
                  folder.Path("program/Standard.lumara_legend"));
    for (int k = 1; k <= 3; ++k)
        WriteGrid(folder, "series/Series" + std::to_string(k) + ".grd",
                  lumara_test::MakeConeTree(21, 50.0 * k));
    const auto run = [&](const std::string &afterOK) {
        std::ofstream(folder.Path("script.txt"), std::ios::binary)
            << lumara_test::ExpectMainWindow("*")
            << "idle\nkey Alt+G\nkey P\nidle\n"
               "key Alt+F\nkey M\nexpect window \"Create Movie\"\nidle\nkey Enter\n"
            << afterOK << "key Alt+F\nkey C\nidle\nkey N\nidle\n";
        return sondrel_test::RunProgram(
            {"env", "-u", "DISPLAY", "-C", folder.Path("program"), "SONDREL_DISPLAY=headless",
             "SONDREL_WALKTHROUGH=" + folder.Path("script.txt"), "XDG_CONFIG_HOME=" + folder.Path("config"),
             "XDG_STATE_HOME=" + folder.Path("state"), "XDG_DATA_HOME=" + folder.Path("data"), program,
             folder.Path("series/Series1.grd")},
            sondrel_test::Stream::Capture, sondrel_test::Stream::Capture, std::chrono::minutes(2));
    };
    const auto movies = [&](const std::string &sub) {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(folder.Path(sub)))
            if (entry.path().extension() == ".avi")
                names.push_back(entry.path().filename().string());
        return names;
    };
    sondrel_test::ProgramResult first = run("expect window \"Movie Written\"\nidle\nkey Enter\nidle\n");
    ASSERT_EQ(first.ExitCode, 0) << first.Output;
    EXPECT_TRUE(movies("program").empty());
    const std::vector<std::string> written = movies("series");
    ASSERT_EQ(written.size(), 1u);
    const std::string movie = folder.Path("series/" + written[0]);
    std::ofstream(movie, std::ios::binary | std::ios::trunc) << "the first movie";

    sondrel_test::ProgramResult second = run("expect window \"Replace Movie?\"\nidle\nkey N\n"
                                             "expect window \"Create Movie\"\nidle\nkey Escape\nidle\n");
    EXPECT_EQ(second.ExitCode, 0) << second.Output;
    EXPECT_EQ(movies("series"), written);
    std::ifstream in(movie, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the first movie");
}

} // namespace
