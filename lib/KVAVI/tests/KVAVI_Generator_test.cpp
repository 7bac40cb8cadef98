// The video writer: the RLE8 coder on hand-made rows, the rate and scale table, the header of a
// one-frame movie, whole movies in every format checked by Debian's ffmpeg and ffprobe (frames
// decoded and compared pixel by pixel), and the ways a movie is not made: cancel, a generator
// destroyed before Finish, a failing encoder, a file that would outgrow its 32-bit positions.

#include "KVAVI_Generator.h"

#include "KVIMG_ColorQuantization.h"
#include "KVTestSupport.h"
#include "KV_FileUtils.h"
#include "KV_ProgressReportService.h"
#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<int>;
using sondrel_test::ProbeVideoStream;
using sondrel_test::ProgramOutput;

Bytes ToBytes(const std::string &s) {
    Bytes b;
    for (char c : s)
        b.push_back(uint8_t(c));
    return b;
}

Bytes EncodeRun(const Bytes &pixels) {
    std::vector<uint8_t> p(pixels.begin(), pixels.end());
    std::string out;
    CompressImage_RLE_EncodeRun(out, p.data(), int32_t(p.size()));
    return ToBytes(out);
}

std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

uint32_t U32(const std::string &s, size_t at) {
    return uint8_t(s[at]) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}

bool HaveProgram(const char *name) {
    return fs::exists(std::string("/usr/bin/") + name);
}

// A gradient with a block that moves one column per frame, so that consecutive frames differ in a
// few places only (the RLE delta frames) and every frame differs from the first.
KVIMG_Image MakeFrame(int32_t width, int32_t height, int32_t index) {
    KVIMG_Image image(KVIMG_Size(width, height), 24);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t *row = image.Get24BPPScanLine_ReadWrite(y);
        for (int32_t x = 0; x < width; ++x) {
            const bool block = x >= index % width && x < index % width + 5 && y >= 4 && y < 12;
            row[3 * x] = uint8_t(block ? 20 : 40 * (x / 8));
            row[3 * x + 1] = uint8_t(block ? 230 : 30 * (y / 6));
            row[3 * x + 2] = uint8_t(block ? 200 : 90);
        }
    }
    return image;
}

// The frame as rgb24 rows from the top, as ffmpeg decodes it.
std::string TopDownRGB(const KVIMG_Image &image) {
    std::string rgb;
    const KVIMG_Palette palette = image.GetBitsPerPixel() == 8 ? image.GetPalette() : KVIMG_Palette(2);
    for (int32_t r = 0; r < image.GetHeight(); ++r) {
        const int32_t y = image.GetHeight() - 1 - r;
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            if (image.GetBitsPerPixel() == 8) {
                const KVR_Color c = palette[image.Get8BPPScanLine_ReadOnly(y)[x]];
                rgb += char(c.GetRed());
                rgb += char(c.GetGreen());
                rgb += char(c.GetBlue());
            } else {
                const uint8_t *p = image.Get24BPPScanLine_ReadOnly(y) + 3 * x;
                rgb += char(p[2]);
                rgb += char(p[1]);
                rgb += char(p[0]);
            }
        }
    }
    return rgb;
}

// The frames after the format's colour reduction, as the writer makes them.
std::vector<KVIMG_Image> ReducedFrames(const std::vector<KVIMG_Image> &frames,
                                       KVAVI_GeneratorOptions::FormatType format) {
    std::vector<KVIMG_Image> out;
    KVIMG_Palette palette(256);
    for (size_t i = 0; i < frames.size(); ++i) {
        switch (format) {
        case KVAVI_GeneratorOptions::Format_8Bit_Grayscale_Uncompressed:
        case KVAVI_GeneratorOptions::Format_8Bit_Grayscale_RLE:
            out.push_back(KVIMG_ConvertTo8Bit(frames[i], KVIMG_PaletteDetermination_Grayscale));
            break;
        case KVAVI_GeneratorOptions::Format_8Bit_OptimizedPalette_Uncompressed:
        case KVAVI_GeneratorOptions::Format_8Bit_OptimizedPalette_RLE:
            if (i == 0) {
                out.push_back(KVIMG_ConvertTo8Bit(frames[i], KVIMG_PaletteDetermination_Optimized));
                palette = out.back().GetPalette();
            } else {
                out.push_back(KVIMG_ConvertTo8BitWithUserSpecifiedPalette(frames[i], palette));
            }
            break;
        default:
            out.push_back(frames[i]);
        }
    }
    return out;
}

void WriteMovie(const KVAVI_GeneratorOptions &options, const std::vector<KVIMG_Image> &frames) {
    KVAVI_Generator generator(options);
    for (const KVIMG_Image &frame : frames)
        generator.AddFrame(frame);
    generator.Finish();
}

std::vector<KVIMG_Image> MakeFrames(int32_t count, int32_t width, int32_t height) {
    std::vector<KVIMG_Image> frames;
    for (int32_t i = 0; i < count; ++i)
        frames.push_back(MakeFrame(width, height, i));
    return frames;
}

std::vector<std::string> FolderEntries(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file of the system as the generator names it.
KV_FileName Named(const std::string &path) {
    return KV_FileName(sondrel_test::ProgramText(path).c_str());
}

// A path as one word of a shell script.
std::string ShellWord(const std::string &path) {
    std::string word = "'";
    for (const char c : path)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

void WriteScript(const std::string &path, const std::string &body) {
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
}

} // namespace

TEST(KVAVI_RLE, RunEncoderCodesRunsAndLiterals) {
    struct Case {
        Bytes Pixels;
        Bytes Code;
    };
    const std::vector<Case> cases = {
        {{1, 2, 3, 4}, {0, 4, 1, 2, 3, 4}},
        {{7, 7, 7}, {3, 7}},
        {{1, 2}, {1, 1, 1, 2}},
        {{1, 2, 3}, {0, 3, 1, 2, 3, 0}},
        {Bytes(300, 9), {255, 9, 45, 9}},
        // A literal stops before a triple of equal pixels, its odd length rounded up to even.
        {{1, 2, 3, 4, 5, 5, 5, 5}, {0, 4, 1, 2, 3, 4, 4, 5}},
        {{1, 2, 3, 4, 5, 6, 6, 6}, {0, 6, 1, 2, 3, 4, 5, 6, 2, 6}},
        // An odd literal at the end of the row gets its pad byte.
        {{1, 2, 3, 4, 5}, {0, 5, 1, 2, 3, 4, 5, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Pixels));
        EXPECT_EQ(EncodeRun(c.Pixels), c.Code);
    }
    // A literal holds at most 255 pixels.
    Bytes ramp;
    for (int i = 0; i < 300; ++i)
        ramp.push_back(i % 251);
    const Bytes code = EncodeRun(ramp);
    ASSERT_GE(code.size(), 2u);
    EXPECT_EQ(code[0], 0);
    EXPECT_EQ(code[1], 255);
}

TEST(KVAVI_RLE, DeltaRowsSkipWhatIsUnchanged) {
    const int32_t width = 300;
    KVIMG_Image previous(KVIMG_Size(width, 2), 8);
    KVIMG_Image frame(KVIMG_Size(width, 2), 8);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < width; ++x)
            previous.Get8BPPScanLine_ReadWrite(y)[x] = frame.Get8BPPScanLine_ReadWrite(y)[x] = uint8_t(x % 7);
    // Bottom row unchanged, top row changed in its last pixel only.
    frame.Get8BPPScanLine_ReadWrite(1)[width - 1] = 200;
    EXPECT_EQ(ToBytes(Str(KVAVI_CompressImage_RLE(frame, &previous))),
              (Bytes{0, 0, 0, 2, 255, 0, 0, 2, 44, 0, 1, 200, 0, 0, 0, 1}));

    // Two changed stretches: fewer than four equal pixels between them keep them in one segment.
    std::vector<uint8_t> prev(12, 5), now(12, 5);
    now[2] = 1;
    now[5] = 2;
    now[11] = 3;
    std::string out;
    CompressImage_RLE_EncodeDeltaRun(out, now.data(), prev.data(), 12);
    EXPECT_EQ(ToBytes(out), (Bytes{0, 2, 2, 0, 0, 4, 1, 5, 5, 2, 0, 2, 5, 0, 1, 3}));

    // A key frame codes every row whole, without skips.
    KVIMG_Image flat(KVIMG_Size(4, 2), 8);
    EXPECT_EQ(ToBytes(Str(KVAVI_CompressImage_RLE(flat, nullptr))), (Bytes{4, 0, 0, 0, 4, 0, 0, 0, 0, 1}));
}

TEST(KVAVI_Generator, RateAndScale) {
    struct Case {
        double FramesPerSecond;
        uint32_t Rate, Scale;
    };
    const std::vector<Case> cases = {
        {5, 5, 1},       {25, 25, 1},       {0.5, 1000, 2000},    {0.3, 1000, 3333},
        {1.00001, 1, 1}, {2.5, 2500, 1000}, {29.97, 29970, 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.FramesPerSecond);
        uint32_t rate = 0, scale = 0;
        KVAVI_Generator::ComputeRateAndScale(c.FramesPerSecond, rate, scale);
        EXPECT_EQ(rate, c.Rate);
        EXPECT_EQ(scale, c.Scale);
    }
}

TEST(KVAVI_Generator, OptionsEstimateAndNames) {
    KVAVI_GeneratorOptions options(KV_FileName("movie.avi"), KV_Point<int32_t>(37, 23));
    EXPECT_EQ(options.Format, KVAVI_GeneratorOptions::Format_24Bit_Uncompressed);
    EXPECT_EQ(options.FramesPerSecond, 5.0);
    EXPECT_EQ(options.KeyFrameInterval, 25);
    EXPECT_EQ(Str(options.FFMpegProgramLocation), "/usr/bin/");
    // 24-bit rows of 37 pixels take 112 bytes.
    EXPECT_EQ(options.CalculateEstimatedFileSize(0), 2056.0);
    EXPECT_EQ(options.CalculateEstimatedFileSize(3), 3 * (23 * 112 + 24) + 2056.0);
    options.SetFormat(KVAVI_GeneratorOptions::Format_8Bit_Grayscale_RLE);
    EXPECT_EQ(options.CalculateEstimatedFileSize(0), 4104.0);
    EXPECT_EQ(options.CalculateEstimatedFileSize(2), 2 * (23 * 40 + 24) + 4104.0);
    EXPECT_EQ(KVAVI_GeneratorOptions::GetMaximumFileSize(), 2104533975.0);
    EXPECT_EQ(
        Str(KVAVI_GeneratorOptions::GetFormatName(KVAVI_GeneratorOptions::Format_8Bit_OptimizedPalette_RLE)),
        "8-bit Color, Optimized Palette, Compressed with RLE");
    EXPECT_EQ(Str(KVAVI_GeneratorOptions::GetFormatName(KVAVI_GeneratorOptions::Format_24Bit_MP4)),
              "24-bit Color, MP4 (H.264, written by ffmpeg)");
}

TEST(KVAVI_Generator, OneFrameMovieHeader) {
    TemporaryFolder folder;
    const std::string movie = folder.Path("one.avi");
    KVAVI_GeneratorOptions options(Named(movie), KV_Point<int32_t>(37, 23));
    WriteMovie(options, {MakeFrame(37, 23, 0)});
    const std::string s = ReadFile(movie);
    const uint32_t frameBytes = 23 * 112;
    ASSERT_EQ(s.size(), 2048 + 8 + frameBytes + 8 + 16);
    EXPECT_EQ(s.substr(0, 4), "RIFF");
    EXPECT_EQ(U32(s, 4), s.size() - 8);
    EXPECT_EQ(s.substr(8, 4), "AVI ");
    EXPECT_EQ(U32(s, 32), 200000u);        // microseconds per frame
    EXPECT_EQ(U32(s, 36), frameBytes * 5); // bytes per second
    EXPECT_EQ(U32(s, 44), 0x810u);
    EXPECT_EQ(U32(s, 48), 1u); // total frames
    EXPECT_EQ(U32(s, 64), 37u);
    EXPECT_EQ(U32(s, 68), 23u);
    EXPECT_EQ(U32(s, 128), 1u); // scale
    EXPECT_EQ(U32(s, 132), 5u); // rate
    EXPECT_EQ(U32(s, 140), 1u); // stream length
    EXPECT_EQ(U32(s, 180), 23u);
    EXPECT_EQ(s.substr(212, 4), "JUNK");
    EXPECT_EQ(s.substr(2036, 4), "LIST");
    EXPECT_EQ(U32(s, 2040), 4 + 8 + frameBytes);
    EXPECT_EQ(s.substr(2044, 8), std::string("movi00db"));
    const size_t index = 2048 + 8 + frameBytes;
    EXPECT_EQ(s.substr(index, 4), "idx1");
    EXPECT_EQ(U32(s, index + 4), 16u);
    EXPECT_EQ(s.substr(index + 8, 4), "00db");
    EXPECT_EQ(U32(s, index + 12), 16u); // key frame
    EXPECT_EQ(U32(s, index + 16), 4u);  // offset from "movi"
    EXPECT_EQ(U32(s, index + 20), frameBytes);
    // Nothing but the movie is left in the folder.
    EXPECT_EQ(FolderEntries(folder.Path("")), (std::vector<std::string>{"one.avi"}));
}

TEST(KVAVI_Generator, KeyFramesEveryIntervalAndFramesResized) {
    TemporaryFolder folder;
    const std::string movie = folder.Path("keys.avi");
    KVAVI_GeneratorOptions options(Named(movie), KV_Point<int32_t>(16, 8));
    options.SetFormat(KVAVI_GeneratorOptions::Format_8Bit_Grayscale_RLE);
    options.SetKeyFrameInterval(25);
    std::vector<KVIMG_Image> frames = MakeFrames(30, 16, 8);
    frames[3] = MakeFrame(40, 20, 3); // resampled to the frame size
    WriteMovie(options, frames);
    const std::string s = ReadFile(movie);
    const size_t idx1 = s.rfind("idx1");
    ASSERT_NE(idx1, std::string::npos);
    ASSERT_EQ(U32(s, idx1 + 4), 30u * 16);
    for (uint32_t n = 0; n < 30; ++n) {
        SCOPED_TRACE(n);
        const size_t e = idx1 + 8 + 16 * n;
        const bool key = n % 25 == 0;
        EXPECT_EQ(s.substr(e, 4), key ? "00db" : "00dc");
        EXPECT_EQ(U32(s, e + 4), key ? 16u : 0u);
        const size_t chunk = 4092 + U32(s, e + 8);
        EXPECT_EQ(s.substr(chunk, 4), s.substr(e, 4));
        EXPECT_EQ(U32(s, chunk + 4), U32(s, e + 12));
    }
}

class KVAVI_GeneratorFormat : public ::testing::TestWithParam<KVAVI_GeneratorOptions::FormatType> {};

TEST_P(KVAVI_GeneratorFormat, FfmpegDecodesTheFramesGiven) {
    if (!HaveProgram("ffmpeg") || !HaveProgram("ffprobe"))
        GTEST_SKIP() << "ffmpeg or ffprobe is not installed";
    TemporaryFolder folder;
    const std::string movie = folder.Path("movie.avi");
    KVAVI_GeneratorOptions options(Named(movie), KV_Point<int32_t>(37, 23));
    options.SetFormat(GetParam());
    const std::vector<KVIMG_Image> frames = MakeFrames(30, 37, 23);
    WriteMovie(options, frames);

    const bool rle = GetParam() == KVAVI_GeneratorOptions::Format_8Bit_OptimizedPalette_RLE ||
                     GetParam() == KVAVI_GeneratorOptions::Format_8Bit_Grayscale_RLE;
    EXPECT_EQ(ProbeVideoStream(movie), std::string(rle ? "msrle" : "rawvideo") + ",37,23,5/1,30\n");

    const std::string raw = folder.Path("decoded.rgb");
    EXPECT_EQ(ProgramOutput({"/usr/bin/ffmpeg", "-v", "error", "-i", movie, "-f", "rawvideo", "-pix_fmt",
                             "rgb24", raw}),
              "");
    const std::string decoded = ReadFile(raw);
    const std::vector<KVIMG_Image> expected = ReducedFrames(frames, GetParam());
    const size_t frameBytes = 37 * 23 * 3;
    ASSERT_EQ(decoded.size(), 30 * frameBytes);
    for (size_t i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(decoded.compare(i * frameBytes, frameBytes, TopDownRGB(expected[i])) == 0);
    }
}

INSTANTIATE_TEST_SUITE_P(AllAVIFormats, KVAVI_GeneratorFormat,
                         ::testing::Values(KVAVI_GeneratorOptions::Format_24Bit_Uncompressed,
                                           KVAVI_GeneratorOptions::Format_8Bit_OptimizedPalette_Uncompressed,
                                           KVAVI_GeneratorOptions::Format_8Bit_Grayscale_Uncompressed,
                                           KVAVI_GeneratorOptions::Format_8Bit_OptimizedPalette_RLE,
                                           KVAVI_GeneratorOptions::Format_8Bit_Grayscale_RLE));

TEST(KVAVI_Generator, UnfinishedMoviesLeaveTheOlderOneAlone) {
    TemporaryFolder folder;
    const std::string movie = folder.Path("kept.avi");
    std::ofstream(movie) << "older movie";
    KVAVI_GeneratorOptions options(Named(movie), KV_Point<int32_t>(16, 8));
    options.SetFormat(KVAVI_GeneratorOptions::Format_8Bit_OptimizedPalette_RLE);
    {
        // Cancelled after two frames.
        KVAVI_Generator generator(options);
        generator.AddFrame(MakeFrame(16, 8, 0));
        generator.AddFrame(MakeFrame(16, 8, 1));
        KV_CancelCurrentOperation();
        generator.Finish();
        KV_ResetCancelCurrentOperation();
    }
    EXPECT_EQ(ReadFile(movie), "older movie");
    {
        // Destroyed without Finish, as after an exception while rendering.
        KVAVI_Generator generator(options);
        generator.AddFrame(MakeFrame(16, 8, 0));
    }
    EXPECT_EQ(ReadFile(movie), "older movie");
    {
        // Finished without frames.
        KVAVI_Generator generator(options);
        generator.Finish();
    }
    EXPECT_EQ(ReadFile(movie), "older movie");
    EXPECT_EQ(FolderEntries(folder.Path("")), (std::vector<std::string>{"kept.avi"}));
    KVAVI_GeneratorOptions fresh(Named(folder.Path("none.avi")), KV_Point<int32_t>(16, 8));
    {
        KVAVI_Generator generator(fresh);
        generator.Finish();
    }
    EXPECT_FALSE(fs::exists(folder.Path("none.avi")));
}

TEST(KVAVI_Generator, RefusesAFrameBeyondThe32BitPositions) {
    const KV_FileName movie("/tmp/big.avi");
    EXPECT_NO_THROW(KVAVI_Generator::CheckFileStaysAddressable(4096, 1000, 10, movie));
    // The last frame that fits ends its index exactly at the largest position.
    const int64_t fits = KVAVI_Generator::MaximumFilePosition - 4096 - 8 - 8 - 16 * 11;
    EXPECT_NO_THROW(KVAVI_Generator::CheckFileStaysAddressable(4096, fits, 10, movie));
    const std::string failure =
        DescribeFailure([&] { KVAVI_Generator::CheckFileStaysAddressable(4096, fits + 2, 10, movie); });
    EXPECT_NE(failure.find("Movie file too large|"), std::string::npos) << failure;
    EXPECT_NE(failure.find("/tmp/big.avi"), std::string::npos) << failure;
    EXPECT_NE(failure.find("frame 11"), std::string::npos) << failure;
}

TEST(KVAVI_Generator, EncoderArgumentsFollowTheOptions) {
    KVAVI_GeneratorOptions options(KV_FileName("/m/film.mp4"), KV_Point<int32_t>(8, 8));
    options.SetFramesPerSecond(2.5);
    options.SetKeyFrameInterval(12);
    options.SetFFMpegProgramLocation("/opt/enc/");
    std::vector<std::string> args;
    for (const KV_String &a : KVAVI_Generator::BuildEncoderArguments(options, "/m/frames/", "film~1.mp4"))
        args.push_back(Str(a));
    EXPECT_EQ(args, (std::vector<std::string>{"/opt/enc/ffmpeg", "-r", "2.5", "-f", "image2", "-i",
                                              "/m/frames/Frame%06d.png", "-r", "2.5", "-g", "12", "-vf",
                                              "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-pix_fmt", "yuv420p", "-y",
                                              "film~1.mp4"}));
}

// The MP4 is 4:2:0, which common players require; an odd frame size is padded to even. A movie in a
// folder whose name holds a blank reaches the encoder as one path.
TEST(KVAVI_Generator, Mp4ThroughFfmpeg) {
    if (!HaveProgram("ffmpeg") || !HaveProgram("ffprobe"))
        GTEST_SKIP() << "ffmpeg or ffprobe is not installed";
    struct Case {
        int32_t Width, Height;
        std::string Folder;
        const char *Probe;
    };
    for (const Case &c : {Case{64, 48, "", "h264,64,48,yuv420p,5/1,12\n"},
                          Case{37, 23, "my movies/", "h264,38,24,yuv420p,5/1,12\n"}}) {
        SCOPED_TRACE(c.Probe);
        TemporaryFolder folder;
        fs::create_directories(folder.Path(c.Folder));
        const std::string movie = folder.Path(c.Folder + "film.avi");
        KVAVI_GeneratorOptions options(Named(movie), KV_Point<int32_t>(c.Width, c.Height));
        options.SetFormat(KVAVI_GeneratorOptions::Format_24Bit_MP4);
        {
            KVAVI_Generator generator(options);
            EXPECT_EQ(Str(generator.GetOptions().AVIFileName.GetPathName()),
                      sondrel_test::ProgramText(folder.Path(c.Folder + "film.mp4")));
            for (const KVIMG_Image &frame : MakeFrames(12, c.Width, c.Height))
                generator.AddFrame(frame);
            const std::string frameFolder =
                sondrel_test::SystemText(Str(generator.GetFrameImagesDirectory()));
            EXPECT_EQ(frameFolder, folder.Path(c.Folder + "KV_Temporary_Frame_Images_Folder_8a528f7b/"));
            EXPECT_TRUE(fs::exists(frameFolder + "Frame000001.png"));
            EXPECT_TRUE(fs::exists(frameFolder + "Frame000012.png"));
            generator.Finish();
        }
        EXPECT_EQ(ProbeVideoStream(folder.Path(c.Folder + "film.mp4"),
                                   "codec_name,width,height,pix_fmt,r_frame_rate,nb_read_frames"),
                  c.Probe);
        EXPECT_EQ(FolderEntries(folder.Path(c.Folder)), (std::vector<std::string>{"film.mp4"}));
    }
}

// An encoder that fails or writes nothing leaves the older movie; its folder may hold a blank.
TEST(KVAVI_Generator, FailingEncoderKeepsTheOlderMovie) {
    TemporaryFolder folder;
    const std::string movie = folder.Path("film.mp4");
    std::ofstream(movie) << "older movie";
    fs::create_directory(folder.Path("my tools"));
    struct Case {
        const char *Script;
        const char *Expected;
    };
    const std::vector<Case> cases = {
        {"exit 1", "exit code 1 "},
        {"exit 0", "exit code 0 but left no movie file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Script);
        WriteScript(folder.Path("my tools/ffmpeg"), c.Script);
        KVAVI_GeneratorOptions options(Named(movie), KV_Point<int32_t>(16, 8));
        options.SetFormat(KVAVI_GeneratorOptions::Format_24Bit_MP4);
        options.SetFFMpegProgramLocation(
            KV_String(sondrel_test::ProgramText(folder.Path("my tools/")).c_str()));
        KVAVI_Generator generator(options);
        generator.AddFrame(MakeFrame(16, 8, 0));
        generator.AddFrame(MakeFrame(16, 8, 1));
        const std::string failure = DescribeFailure([&] { generator.Finish(); });
        EXPECT_NE(failure.find("Error running ffmpeg|"), std::string::npos) << failure;
        EXPECT_NE(failure.find(c.Expected), std::string::npos) << failure;
        EXPECT_EQ(ReadFile(movie), "older movie");
        EXPECT_EQ(FolderEntries(folder.Path("")), (std::vector<std::string>{"film.mp4", "my tools"}));
    }
}

TEST(KVAVI_Generator, Mp4CancelAndLinkedFrameFolder) {
    TemporaryFolder folder;
    fs::create_directory(folder.Path("elsewhere"));
    std::ofstream(folder.Path("elsewhere/precious.txt")) << "keep";
    // A link where the frame folder goes is removed itself; what it points to stays.
    fs::create_directory_symlink(folder.Path("elsewhere"),
                                 folder.Path("KV_Temporary_Frame_Images_Folder_8a528f7b"));
    fs::create_directory(folder.Path("enc"));
    WriteScript(folder.Path("enc/ffmpeg"), "echo ran > " + ShellWord(folder.Path("ran.txt")));
    const std::string movie = folder.Path("film.mp4");
    std::ofstream(movie) << "older movie";
    KVAVI_GeneratorOptions options(Named(movie), KV_Point<int32_t>(16, 8));
    options.SetFormat(KVAVI_GeneratorOptions::Format_24Bit_MP4);
    options.SetFFMpegProgramLocation(KV_String(sondrel_test::ProgramText(folder.Path("enc/")).c_str()));
    {
        KVAVI_Generator generator(options);
        generator.AddFrame(MakeFrame(16, 8, 0));
        EXPECT_TRUE(
            fs::is_directory(fs::symlink_status(folder.Path("KV_Temporary_Frame_Images_Folder_8a528f7b"))));
        KV_CancelCurrentOperation();
        generator.Finish();
        KV_ResetCancelCurrentOperation();
    }
    EXPECT_EQ(ReadFile(folder.Path("elsewhere/precious.txt")), "keep");
    EXPECT_FALSE(fs::exists(folder.Path("ran.txt")));
    EXPECT_EQ(ReadFile(movie), "older movie");
    EXPECT_EQ(FolderEntries(folder.Path("")), (std::vector<std::string>{"elsewhere", "enc", "film.mp4"}));
}
