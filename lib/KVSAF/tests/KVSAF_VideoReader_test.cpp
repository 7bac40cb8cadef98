// The screen-video reader on videos made by the test encoder: the header and index, the frame
// shown for a time (whatever frame was shown before), seeks in every direction compared with
// decoding every frame in order, the decode chain starting at the latest key frame, empty
// differences, pointer positions, and every kind of damage showing the error frame with a log
// line that names the source and the byte.

#include "KVSAF_VideoReader.h"

#include "KVLOW_WIN_Core.h"
#include "KVSAFTestEncoder.h"
#include "KVZIP_ZLib.h"
#include "KV_DebugLog.h"
#include "KV_Exception.h"
#include "KV_ResourceStreamSource.h"
#include "tests/KVTestSupport.h"
#include <w32_kernel.h>

#include <gtest/gtest.h>

#include "SondrelProgramText.h"
#include "SondrelTempFolder.h"
#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>

using namespace kvsaftest;

namespace {

constexpr int32_t Undefined = -999999999;

// Eight frames of 8 x 6 pixels over one second: two key frames, differences and an empty one.
Video StandardVideo() {
    // Frame i starts at i * 100 ms. With eight frames the index covers bytes 64 to 159, so the
    // data of frame 0 begins at byte 160; several expected log texts below rest on this layout.
    Video v;
    v.AddKeyFrame(0, v.Filled(10), 1, 2);
    // A run is row, first column and pixels; the encoder derives the last column from the count,
    // here 0 + 2 - 1 = 1. Row 0 is the bottom row.
    v.AddDifference(100, {{0, 0, {1, 1}}}, 2, 2);
    v.AddEmptyDifference(200, 3, 3);
    // Two runs in one difference. The first touches the highest row and column of an 8 x 6 frame,
    // 5 and 7, so the upper bounds are tried with valid values as well.
    v.AddDifference(300, {{5, 7, {3}}, {4, 0, {33, 34}}}, 4, 3);
    // The fill replaces whatever frames 0 to 3 drew, so frames 4 to 7 do not depend on them and a
    // seek into that range may start here.
    v.AddKeyFrame(400, v.Filled(40), 5, 1);
    v.AddDifference(500, {{2, 3, {5, 5, 5}}}, 6, 1);
    // No pointer is given, so both coordinates keep the undefined value. Frame 6 is the one the
    // pointer tests use for "no pointer"; giving it a position would break them.
    v.AddDifference(600, {{0, 0, {6}}});
    v.AddDifference(700, {{1, 1, {7}}}, 7, 5);
    return v;
}

// Resources are found through the program's instance handle.
void SetInstanceHandle() {
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
}

// Opens a video in one step: after construction the reader holds either decoded frame 0 or the
// error frame. The comma expression in the initializer sets the instance handle before the reader
// is constructed, and so before Read may need a resource.
struct ReadVideo {
    explicit ReadVideo(const std::string &bytes, const char *name = "fixture.kvsaf")
        : Reader((SetInstanceHandle(), Bytes(bytes)), name) {
        Reader.Read();
    }
    KVSAF_VideoReader Reader;
};

// After damage the getters describe the error frame, not the file: 320 x 240, two frames, 1000 ms.
// The standard video also lasts 1000 ms, so it is the size and the frame count that tell the two
// apart. Only EXPECT checks are used, so the caller goes on after a mismatch.
void ExpectErrorFrame(const KVSAF_VideoReader &r) {
    EXPECT_FALSE(r.IsVideoDataValid());
    EXPECT_EQ(r.GetVideoSizeInPixels(), KV_Point<int32_t>(320, 240));
    EXPECT_EQ(r.GetFrameBufferImage().GetSize(), KVIMG_Size(320, 240));
    EXPECT_EQ(r.GetNumFrames(), 2);
    EXPECT_EQ(r.GetVideoDurationInMilliseconds(), 1000);
    EXPECT_FALSE(r.IsMouseCursorLocationDefined());
}

TEST(KVSAF_VideoReader, ReadsTheHeaderAndDecodesTheFirstFrame) {
    Video v = StandardVideo();
    ReadVideo r(v.Encode());
    ASSERT_TRUE(r.Reader.IsVideoDataValid());
    EXPECT_EQ(r.Reader.GetVideoSizeInPixels(), KV_Point<int32_t>(8, 6));
    EXPECT_EQ(r.Reader.GetNumFrames(), 8);
    EXPECT_EQ(r.Reader.GetVideoDurationInMilliseconds(), 1000);
    EXPECT_EQ(r.Reader.GetFrameIndexInfo(4).FrameTimeInMilliseconds, 400);
    // The offsets are filled in by Encode, so they can be compared only after the reader has been
    // made from the encoded bytes.
    EXPECT_EQ(r.Reader.GetFrameIndexInfo(4).FrameDataOffset, v.FrameDataOffsets[4]);
    EXPECT_EQ(r.Reader.GetLastDecodedFrameIndex(), 0);
    EXPECT_EQ(r.Reader.GetFrameBufferImage().GetBitsPerPixel(), 8);
    EXPECT_EQ(PixelsOf(r.Reader.GetFrameBufferImage()), v.Model(0));
    // The pointer comes from the 12 bytes before the payload, not from the index, so it is known
    // only once the frame is decoded.
    EXPECT_EQ(r.Reader.GetMouseCursorLocation(), KV_Point<int32_t>(1, 2));
}

TEST(KVSAF_VideoReader, FrameForATimeDoesNotDependOnTheFrameShownBefore) {
    Video v = StandardVideo();
    ReadVideo r(v.Encode());
    // The pairs sit on both sides of the borders: 99 still gives frame 0 and 100 gives frame 1, so
    // a start time belongs to its own frame. Times below 0 give frame 0, and times from the
    // duration of 1000 on give the last frame.
    struct Case {
        int32_t time, frame;
    } cases[] = {{-5, 0},  {0, 0},   {99, 0},  {100, 1}, {150, 1},  {399, 3},  {400, 4},
                 {401, 4}, {699, 6}, {700, 7}, {999, 7}, {1000, 7}, {50000, 7}};
    // Showing a different frame before each round would expose a lookup that starts from the
    // current frame. The result of ShowFrame is not checked, as frame 0 is already on show in the
    // first round.
    for (int32_t shownBefore = 0; shownBefore < 8; ++shownBefore) {
        r.Reader.ShowFrame(shownBefore);
        for (const Case &c : cases)
            EXPECT_EQ(r.Reader.GetFrameIndexFromVideoTime(c.time), c.frame)
                << "time " << c.time << " after frame " << shownBefore;
    }
}

TEST(KVSAF_VideoReader, DurationShorterThanTheLastFrameEndsOnTheLastFrame) {
    Video v = StandardVideo();
    // Frames 6 and 7 start at 600 and 700 ms, after this duration. At 549 the lookup goes by start
    // times and gives frame 5 (500 ms); at 550 the duration rule takes over and gives frame 7,
    // passing over frame 6.
    v.Duration = 550;
    ReadVideo r(v.Encode());
    EXPECT_EQ(r.Reader.GetFrameIndexFromVideoTime(549), 5);
    EXPECT_EQ(r.Reader.GetFrameIndexFromVideoTime(550), 7);
}

TEST(KVSAF_VideoReader, SeeksInAnyOrderShowWhatDecodingInOrderShows) {
    // The sequences mix steps forward, jumps over key frame 4 and returns to before it. In {7, 3},
    // for example, frame 3 cannot be built from what is shown and has to start again at frame 0.
    const std::vector<std::vector<int32_t>> sequences = {
        {7}, {7, 3}, {5, 2}, {3, 6, 1, 7, 0}, {1, 2, 3, 4, 5, 6, 7}, {6, 5, 4, 3, 2, 1, 0}, {2, 6, 4, 7}};
    for (const auto &sequence : sequences) {
        Video v = StandardVideo();
        // A new reader for each sequence, so its first seek starts from frame 0. Within a sequence
        // the reader is kept, because what an earlier seek leaves in the frame buffer is what
        // could spoil the next one.
        ReadVideo r(v.Encode());
        for (int32_t target : sequence) {
            r.Reader.ShowFrame(target);
            ASSERT_TRUE(r.Reader.IsVideoDataValid());
            EXPECT_EQ(r.Reader.GetLastDecodedFrameIndex(), target);
            EXPECT_EQ(PixelsOf(r.Reader.GetFrameBufferImage()), v.Model(target)) << "frame " << target;
            const Frame &f = v.Frames[size_t(target)];
            // The raw position is compared, so for frame 6 both sides hold the undefined value in
            // X and Y.
            EXPECT_EQ(r.Reader.GetMouseCursorLocation(), KV_Point<int32_t>(f.PointerX, f.PointerY));
        }
    }
}

TEST(KVSAF_VideoReader, EmptyDifferenceMovesOnlyThePointerAndUndefinedPointerIsNone) {
    Video v = StandardVideo();
    ReadVideo r(v.Encode());
    r.Reader.ShowFrame(1);
    const Picture before = PixelsOf(r.Reader.GetFrameBufferImage());
    // The answer is true although no pixel differs: a frame was decoded and the pointer moved, so
    // the caller has something to redraw.
    EXPECT_TRUE(r.Reader.ShowFrame(2));
    EXPECT_EQ(PixelsOf(r.Reader.GetFrameBufferImage()), before);
    EXPECT_EQ(r.Reader.GetMouseCursorLocation(), KV_Point<int32_t>(3, 3));
    EXPECT_TRUE(r.Reader.IsMouseCursorLocationDefined());
    r.Reader.ShowFrame(6);
    EXPECT_FALSE(r.Reader.IsMouseCursorLocationDefined());
    // The frame already shown decodes nothing.
    EXPECT_FALSE(r.Reader.ShowFrame(6));
}

// Frame 1 is damaged, which only decoding it can find: a seek that starts at the latest key frame
// never touches it, one that starts earlier would show the error frame.
TEST(KVSAF_VideoReader, SeeksDecodeFromTheLatestKeyFrame) {
    Video v;
    v.AddKeyFrame(0, v.Filled(10));
    // The encoder does not check rows, so row 9 goes into a well-formed deflated payload. Header
    // and index stay valid, and opening the video succeeds.
    v.AddDifference(100, {{9, 0, {1}}});
    v.AddKeyFrame(200, v.Filled(20));
    v.AddDifference(300, {{0, 0, {3}}});
    v.AddDifference(400, {{1, 0, {4}}});
    ReadVideo r(v.Encode());
    // From frame 0 to frame 4 the chain is 2, 3, 4, as key frame 2 is later than the frame after
    // the one shown. The steps back to 3 and 2 start at frame 2 too.
    r.Reader.ShowFrame(4);
    r.Reader.ShowFrame(3);
    r.Reader.ShowFrame(2);
    r.Reader.ShowFrame(4);
    ASSERT_TRUE(r.Reader.IsVideoDataValid());
    // Model(4) starts at key frame 2. Do not ask the model for frame 1: it copies runs without a
    // bounds check, and row 9 would be written at 9 * 8 = 72 in a picture of 48 pixels.
    EXPECT_EQ(PixelsOf(r.Reader.GetFrameBufferImage()), v.Model(4));
    DebugLogCapture log;
    // The only key frame before frame 1 is frame 0, so this seek has to decode the damaged
    // difference itself.
    r.Reader.ShowFrame(1);
    ExpectErrorFrame(r.Reader);
    EXPECT_NE(log.Text().find("row 9 of a frame of 6 rows"), std::string::npos) << log.Text();
}

TEST(KVSAF_VideoReader, OneKeyFrameIsShownForTheWholeDuration) {
    Video v;
    v.Duration = 5000;
    v.AddKeyFrame(0, v.Filled(77));
    ReadVideo r(v.Encode());
    ASSERT_TRUE(r.Reader.IsVideoDataValid());
    // With no second start time to compare with, times before, within and after the duration must
    // all end at index 0.
    for (int32_t t : {-1, 0, 2500, 5000, 9000})
        EXPECT_EQ(r.Reader.GetFrameIndexFromVideoTime(t), 0);
    EXPECT_EQ(PixelsOf(r.Reader.GetFrameBufferImage()), v.Filled(77));
}

TEST(KVSAF_VideoReader, LongRunOfDifferencesDecodesInALoop) {
    Video v;
    v.AddKeyFrame(0, v.Filled(0));
    // Large enough that a decoder calling itself once per frame would nest about 200000 calls
    // deep. The start times rise by 1 ms a frame, as the index check requires each frame to start
    // after the one before.
    const int32_t n = 200000;
    for (int32_t i = 1; i < n; ++i)
        v.AddEmptyDifference(i, i % 8, 0);
    v.Duration = n;
    // The last frame is reset before it becomes a difference, which also clears the pointer set by
    // the loop. Its time must stay n - 1 to remain later than frame n - 2.
    v.Frames.back() = Frame();
    v.Frames.back().Type = Frame::Difference;
    v.Frames.back().Time = n - 1;
    v.Frames.back().Runs = {{3, 2, {99}}};
    ReadVideo r(v.Encode());
    r.Reader.ShowFrame(n - 1);
    ASSERT_TRUE(r.Reader.IsVideoDataValid());
    EXPECT_EQ(r.Reader.GetFrameBufferImage().Get8BPPScanLine_ReadOnly(3)[2], 99);
    // And back: from frame 0, the only key frame, to the frame before the last.
    r.Reader.ShowFrame(n - 2);
    // A 0 here proves that the seek began again at the key frame; had the decoder gone on from the
    // buffer shown, the 99 of the last frame would still be there.
    EXPECT_EQ(r.Reader.GetFrameBufferImage().Get8BPPScanLine_ReadOnly(3)[2], 0);
    // For n = 200000 the pointer is at 199998 % 8 = 6, the value the loop gave to this frame.
    EXPECT_EQ(r.Reader.GetMouseCursorLocation(), KV_Point<int32_t>((n - 2) % 8, 0));
}

TEST(KVSAF_VideoReader, DataThatIsNoVideoShowsTheErrorFrame) {
    Video v = StandardVideo();
    const std::string good = v.Encode();
    std::string version2 = good, version0 = good;
    // The version follows the 12 bytes of header text, so it lies at byte 12.
    Video::Patch32(version2, 12, 2);
    Video::Patch32(version0, 12, 0);
    // The second case differs from a good file only in the case of one letter, so the text has to
    // match exactly. The source name is looked for in the log beside the reason.
    struct Case {
        const char *what;
        std::string bytes;
        const char *logged;
    } cases[] = {
        {"empty", "", "the data is empty"},
        {"another header", "KVSAF file  " + good.substr(12), "does not begin with"},
        {"version 2", version2, "version 2 is not supported"},
    };
    for (const Case &c : cases) {
        DebugLogCapture log;
        ReadVideo r(c.bytes, "odd.kvsaf");
        ExpectErrorFrame(r.Reader);
        EXPECT_NE(log.Text().find("\"odd.kvsaf\""), std::string::npos) << c.what;
        EXPECT_NE(log.Text().find(c.logged), std::string::npos) << c.what << ": " << log.Text();
        // Nothing decodes in the error state.
        EXPECT_FALSE(r.Reader.ShowFrame(1)) << c.what;
    }
    // Version 0 opens normally: the version is limited from above, by the highest supported one.
    ReadVideo older(version0);
    EXPECT_TRUE(older.Reader.IsVideoDataValid());
}

// Each damaged variant of a good video, made by a function of the good bytes and the encoder's
// offsets; the log line names the byte where the damage lies. Damage in a frame's payload shows
// when that frame is decoded: the case names the frame to show.
struct Damage {
    const char *what;
    // Takes the video by reference because Encode stores the frame data offsets in it, and some of
    // the functions read those offsets to find the bytes to patch.
    std::function<std::string(Video &)> make;
    // 0 stands for damage that Read finds by itself; the error frame is then up before ShowFrame
    // is called.
    int32_t show;
    const char *logged;
};

// Overwrites four bytes at an absolute file position, little-endian, and leaves the rest as
// encoded, so lengths and offsets elsewhere still describe the undamaged video.
std::string Patched(Video &v, size_t at, uint32_t value) {
    std::string bytes = v.Encode();
    Video::Patch32(bytes, at, value);
    return bytes;
}

// Works on a copy of the video, so the caller's frames and offsets stay as they were. The copy is
// laid out anew around the new payload, which keeps the index right and confines the damage to
// this frame.
std::string WithFrame(Video v, int32_t index, const Frame &f) {
    v.Frames[size_t(index)] = f;
    return v.Encode();
}

// The payload is written without deflating, and the type code goes into the index as given, so
// code and content can be made to disagree.
Frame RawFrame(int32_t time, uint32_t code, std::string payload) {
    Frame f;
    f.Type = Frame::RawPayload;
    f.Time = time;
    f.TypeCode = code;
    f.Payload = std::move(payload);
    return f;
}

// The runs are deflated properly, so the stream inflates and the fault has to be found in the run
// headers.
Frame Differences(int32_t time, std::vector<PixelRun> runs) {
    Frame f;
    f.Type = Frame::Difference;
    f.Time = time;
    f.Runs = std::move(runs);
    return f;
}

// The compression field starts at bit 1, so this value of 2 is compression number 1. In the same
// way the table's 3 << 1 is logged as compression 3.
constexpr uint32_t Diff = KVSAF_FrameTypeCode_Compression_ZLibDeflatedDifferenceFromLastFrame;
// The key frame bit alone also means PNG compression and 8-bit greyscale, since both of those
// fields are 0.
constexpr uint32_t Key = KVSAF_FrameTypeCode_KeyFrameFlag_KeyFrame;

TEST(KVSAF_VideoReader, EveryDamageShowsTheErrorFrameAndIsLoggedWithItsPosition) {
    // Positions follow from the layout: width at 48, height at 52, frame count at 56, and the
    // index entry of frame i at 64 + 12 * i, so frame 3 is at 100 and frame 5 at 124. Index damage
    // is logged at the start of the entry even when a later field is wrong: the time of frame 3 is
    // patched at 104 but reported at 100. A bad height is likewise reported at 48, with the width.
    const Damage damages[] = {
        {"header cut short", [](Video &v) { return v.Encode().substr(0, 50); }, 0,
         "damaged at byte 50: the header needs 64 bytes"},
        {"frame width 1", [](Video &v) { return Patched(v, 48, 1); }, 0, "byte 48: VideoSizeInPixels.X >= 2"},
        {"frame height 0", [](Video &v) { return Patched(v, 52, 0); }, 0,
         "byte 48: VideoSizeInPixels.X >= 2"},
        {"no frames", [](Video &v) { return Patched(v, 56, 0); }, 0, "byte 56: NumFrames >= 1 fails"},
        {"index beyond the data", [](Video &v) { return Patched(v, 56, 0x7FFFFFFF); }, 0,
         "byte 56: the index of 2147483647 frames"},
        {"frame size beyond the pixel limit",
         [](Video &v) {
             // Patched sets the width and the second patch the height, 100 million pixels
             // together. The limit has to be tested before the comparison with frame 0's PNG, or
             // the log would name the 8 x 6 image instead.
             std::string b = Patched(v, 48, 10000);
             Video::Patch32(b, 52, 10000);
             return b;
         },
         0, "byte 48: the frame size 10000 x 10000 exceeds the limit"},
        // Found from frame 0's own header before a frame buffer of 53.6 million pixels is made.
        {"frame size other than frame 0's", [](Video &v) { return Patched(v, 52, 6700000); }, 0,
         "byte 48: the frame size 8 x 6700000 differs from the 8 x 6 PNG image of frame 0"},
        {"first frame no PNG",
         [](Video &v) {
             // Two faults at once: the payload is no PNG and the height is huge. The message about
             // the PNG is expected, so frame 0's image header has to be read before the sizes can
             // be compared.
             std::string b = WithFrame(v, 0, RawFrame(0, Key, "not a PNG image"));
             Video::Patch32(b, 52, 6700000);
             return b;
         },
         0, "the PNG image of frame 0 cannot be read"},
        {"first frame no key frame", [](Video &v) { return Patched(v, Video::IndexEntry(0), 0); }, 0,
         "byte 64: frame 0 is not a key frame"},
        {"first frame in colour", [](Video &v) { return Patched(v, Video::IndexEntry(0), Key | 0x200); }, 0,
         "byte 64: frame 0 is not 8-bit greyscale"},
        {"times not increasing", [](Video &v) { return Patched(v, Video::IndexEntry(3) + 4, 200); }, 0,
         "byte 100: frame 3 does not start after frame 2"},
        {"another colour encoding later",
         [](Video &v) { return Patched(v, Video::IndexEntry(5), Diff | 0x400); }, 0,
         "byte 124: frame 5 has another colour encoding"},
        {"unsupported compression", [](Video &v) { return Patched(v, Video::IndexEntry(5), 3 << 1); }, 0,
         "byte 124: frame 5 has the unsupported compression 3"},
        {"negative frame offset", [](Video &v) { return Patched(v, Video::IndexEntry(2) + 8, 0xFFFFFFF0u); },
         0, "byte 88: the data of frame 2 at byte -16 lies outside"},
        {"frame offset past the end",
         [](Video &v) {
             // The offset lies inside the file but leaves 4 bytes, fewer than the 12 of pointer
             // and payload length. A check of the offset alone would let it through.
             std::string b = v.Encode();
             Video::Patch32(b, Video::IndexEntry(7) + 8, uint32_t(b.size() - 4));
             return b;
         },
         0, "byte 148: the data of frame 7"},
        {"negative payload length",
         [](Video &v) {
             // Encode has to run first, as the offsets are empty until then. The payload length is
             // the third field of the frame's data, at + 8, and 0x80000000 read as a signed number
             // is -2147483648. Read finds it without decoding frame 3.
             std::string b = v.Encode();
             Video::Patch32(b, size_t(v.FrameDataOffsets[3]) + 8, 0x80000000u);
             return b;
         },
         0, "the payload of -2147483648 bytes of frame 3"},
        {"payload past the end",
         [](Video &v) {
             // Frame 7 is the last in the file and its payload holds one changed pixel, so a
             // length of 1000 reaches past the end.
             std::string b = v.Encode();
             Video::Patch32(b, size_t(v.FrameDataOffsets[7]) + 8, 1000);
             return b;
         },
         0, "the payload of 1000 bytes of frame 7 runs past the end"},
        {"key frame of another size",
         [](Video &v) {
             // The PNG is sound but one column wider than the video. Nothing in the index shows
             // that, so it comes to light only when frame 4 is decoded.
             Frame f = RawFrame(400, Key, v.PngOf(Picture(9 * 6, 1), 9, 6));
             return WithFrame(v, 4, f);
         },
         4, "FrameBufferImage.GetSize () == VideoSizeInPixels fails (the PNG image of frame 4 is 9 x 6)"},
        {"key frame of another depth",
         [](Video &v) {
             // The size matches and the type code says 8-bit greyscale, but the image has 24 bits
             // a pixel, so the depth must be checked on the decoded image itself.
             KVIMG_Image rgb(KVIMG_Size(8, 6), 24);
             const KV_String png = KVIMGIO_SaveToBuffer_PNG(rgb);
             return WithFrame(v, 4, RawFrame(400, Key, std::string(png.GetCharPtr(), png.GetLength())));
         },
         4, "FrameBufferImage.GetBitsPerPixel () == 8 fails (the PNG image of frame 4 has 24 bits"},
        {"key frame no PNG", [](Video &v) { return WithFrame(v, 4, RawFrame(400, Key, "not a PNG image")); },
         4, "the PNG image of frame 4 cannot be read"},
        {"key frame PNG cut short",
         [](Video &v) {
             // The last 20 bytes are the 12-byte end chunk and 8 bytes of the chunk before it. The
             // image header survives, so the failure is "does not decode" and not "cannot be
             // read".
             const std::string png = v.PngOf(v.Filled(3), 8, 6);
             return WithFrame(v, 4, RawFrame(400, Key, png.substr(0, png.size() - 20)));
         },
         4, "the PNG image of frame 4 does not decode"},
        {"difference not deflated",
         [](Video &v) { return WithFrame(v, 5, RawFrame(500, Diff, "plain bytes")); }, 5,
         "the difference of frame 5 does not inflate"},
        {"difference deflated stream cut short",
         [](Video &v) {
             // A zlib stream ends with a 4-byte checksum, so cutting 6 bytes also removes
             // compressed data.
             const std::string d = Video::Deflated(Video::RunsOf({{1, 1, std::vector<uint8_t>(6, 5)}}));
             return WithFrame(v, 5, RawFrame(500, Diff, d.substr(0, d.size() - 6)));
         },
         5, "the difference of frame 5 does not inflate"},
        {"run below the frame",
         [](Video &v) {
             // The first run is valid and takes 6 header bytes and 1 pixel, so the bad one starts
             // at byte 7. Rows run from 0 to 5.
             return WithFrame(v, 5, Differences(500, {{0, 0, {1}}, {6, 0, {1}}}));
         },
         5, "the run at byte 7 of the inflated difference of frame 5 names the row 6 of a frame of 6 rows"},
        {"run past the last column",
         [](Video &v) {
             // Three pixels from column 6 end at 6 + 3 - 1 = 8, while the last column is 7.
             return WithFrame(v, 5, Differences(500, {{1, 6, {1, 2, 3}}}));
         },
         5, "names the columns 6 to 8 of a frame of 8 columns"},
        {"run ending before it starts",
         [](Video &v) { return WithFrame(v, 5, Differences(500, {PixelRun(1, 4, {}, 3)})); }, 5,
         "names the columns 4 to 3"},
        {"run header cut short",
         [](Video &v) {
             // The explicit length of 4 keeps the zero bytes in the string. The data inflates to 4
             // of the 6 bytes a run header needs.
             return WithFrame(v, 5, RawFrame(500, Diff, Video::Deflated(std::string("\1\0\2\0", 4))));
         },
         5, "the run at byte 0 of the inflated difference of frame 5 is cut short"},
        {"run pixels cut short",
         [](Video &v) {
             // The header announces columns 1 to 4, and dropping the last byte leaves three of the
             // four pixels.
             std::string runs = Video::RunsOf({{1, 1, {1, 2, 3, 4}}});
             return WithFrame(v, 5, RawFrame(500, Diff, Video::Deflated(runs.substr(0, runs.size() - 1))));
         },
         5, "the run at byte 0 of the inflated difference of frame 5 is cut short"},
    };
    for (const Damage &d : damages) {
        Video v = StandardVideo();
        const std::string bytes = d.make(v);
        // The capture must begin before the reader is made, because damage in the header or index
        // is logged during Read.
        DebugLogCapture log;
        ReadVideo r(bytes, "damaged.kvsaf");
        r.Reader.ShowFrame(d.show);
        ExpectErrorFrame(r.Reader);
        EXPECT_NE(log.Text().find("Screen video \"damaged.kvsaf\" is damaged at byte "), std::string::npos)
            << d.what << ": " << log.Text();
        EXPECT_NE(log.Text().find(d.logged), std::string::npos) << d.what << ": " << log.Text();
        // The error state stays put.
        EXPECT_FALSE(r.Reader.ShowFrame(1)) << d.what;
        // Damage puts the index back to 0, also when the seek had already got as far as key frame
        // 4.
        EXPECT_EQ(r.Reader.GetLastDecodedFrameIndex(), 0) << d.what;
    }
}

TEST(KVSAF_VideoReader, DifferenceInflatingPastTheSizeLimitIsDamage) {
    Video v = StandardVideo();
    // 400 runs of 6 + 8 bytes inflate to 5600 bytes, over the 4096 set below, though each run
    // alone is valid.
    v.Frames[5] = Differences(500, std::vector<PixelRun>(400, PixelRun{1, 0, std::vector<uint8_t>(8, 9)}));
    const std::string bytes = v.Encode();
    const int64_t saved = ZLib_GetMaximumInflatedSize();
    ZLib_SetMaximumInflatedSize(4096);
    DebugLogCapture log;
    ReadVideo r(bytes, "big.kvsaf");
    r.Reader.ShowFrame(5);
    // The limit is shared by the whole program, so it is put back before the checks; otherwise
    // later tests would run with 4096 bytes.
    ZLib_SetMaximumInflatedSize(saved);
    ExpectErrorFrame(r.Reader);
    EXPECT_NE(log.Text().find("exceeds the limit of 4096 bytes"), std::string::npos) << log.Text();
}

// ---- Loading ----

struct TempFile {
    // Owns one file on disk for as long as the object lives. Do not copy it: the destructor of a
    // copy would remove the file under the original.
    explicit TempFile(const std::string &bytes) {
        std::string name = sondrel_test::TempPattern("kvsaf_testXXXXXX");
        // mkstemp writes the final name over the X characters in place, so the path can be taken
        // only after the call.
        const int fd = mkstemp(name.data());
        Path = name;
        if (fd >= 0) {
            (void)!write(fd, bytes.data(), bytes.size());
            close(fd);
        }
    }
    ~TempFile() { std::remove(Path.c_str()); }
    // The file as the reader names it.
    KV_FileName Named() const { return KV_FileName(sondrel_test::ProgramText(Path).c_str()); }
    std::string Path;
};

TEST(KVSAF_VideoReader, LoadsOnlyFilesAndResourcesUpToTheSizeLimit) {
    SetInstanceHandle();
    Video v = StandardVideo();
    const std::string bytes = v.Encode();
    TempFile file(bytes);
    EXPECT_EQ(Str(KVSAF_LoadVideoResource(KV_AbsoluteURI(file.Named()))), bytes);
    EXPECT_EQ(KVSAF_LoadVideoResource(KV_AbsoluteURI("intres:KVSAF_VideoSymbolBitmap", 0)).GetLength(),
              KV_LoadResourceIntoString("KVSAF_VideoSymbolBitmap", KV_String()).GetLength());
    EXPECT_EQ(
        DescribeFailure([] { KVSAF_LoadVideoResource(KV_AbsoluteURI("http://example.com/a.kvsaf", 0)); }),
        "Error reading http://example.com/a.kvsaf|A screen video is read only from a file or a resource of "
        "the program, not through the scheme \"http\".");

    const int64_t saved = KVSAF_GetMaximumVideoFileSize();
    // One byte less than the file is enough to have it refused. The two loaders then differ: the
    // resource loader raises an exception, while the file loader answers an empty string and
    // writes to the log.
    KVSAF_SetMaximumVideoFileSize(int64_t(bytes.size()) - 1);
    const std::string tooLarge =
        DescribeFailure([&] { KVSAF_LoadVideoResource(KV_AbsoluteURI(file.Named())); });
    DebugLogCapture log;
    const KV_String loaded = KVSAF_LoadVideoFile(file.Named());
    // Put back before the checks, since the limit applies to the whole program.
    KVSAF_SetMaximumVideoFileSize(saved);
    EXPECT_NE(tooLarge.find("more than the limit of " + std::to_string(bytes.size() - 1) + " bytes"),
              std::string::npos)
        << tooLarge;
    EXPECT_TRUE(loaded.IsEmpty());
    EXPECT_NE(log.Text().find(sondrel_test::ProgramText(file.Path)), std::string::npos) << log.Text();
}

TEST(KVSAF_VideoReader, MissingFileLoadsAsNothingWithALogLine) {
    DebugLogCapture log;
    // No exception may leave this call; an empty string is the caller's only sign of failure, and
    // the reason goes to the log.
    EXPECT_TRUE(KVSAF_LoadVideoFile(KV_FileName("/nonexistent/folder/video.kvsaf")).IsEmpty());
    EXPECT_NE(log.Text().find("\"/nonexistent/folder/video.kvsaf\" cannot be read"), std::string::npos)
        << log.Text();
}

} // namespace
