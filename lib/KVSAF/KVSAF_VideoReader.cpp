/*
 * Loads a screen video into memory, checks its structure once and then decodes frames on demand
 * into a single 8-bit frame buffer. Read() has to run first: it takes in the header and index,
 * checks every index entry against the data and decodes frame 0. A time becomes an index through
 * GetFrameIndexFromVideoTime(), and ShowFrame() brings that frame into the buffer, decoding
 * forward from the nearest usable one. Both lean on LastDecodedFrameIndex, which names the frame
 * the buffer holds. Damage found on the way replaces the whole state with a built-in error
 * picture.
 */
#include "KVSAF_VideoReader.h"

#include "KVIMGIO_ImageFile.h"
#include "KVIMG_ColorQuantization.h"
#include "KVZIP_ZLib.h"
#include "KV_Assert.h"
#include "KV_DebugLog.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_StringStream.h"
#include "KV_StringStreamSource.h"

#include <imgkit.h>

#include <cstring>

static const char SourceFile[] = "KVSAF_VideoReader.cpp";

namespace {

using Layout = KVSAF_FileLayout;

// ShowErrorFrame() stores this in both coordinates. A frame's data can carry it too, because the
// decoder takes over the stored coordinates unchanged.
constexpr int32_t UndefinedCursorLocationValue = -999999999;
// This is 536,870,912 bytes. It is changeable state shared by the whole program, so a new limit
// counts for each later load.
int64_t MaximumVideoFileSize = int64_t(512) << 20;

const char ErrorFrameImageResourceName[] = "KVSAF_VideoErrorFrameImageBitmap";
// The error picture passes for a video of two frames and one second, but no index table stands
// behind these numbers; VideoDataValid is what keeps the look-up and the decoder away from the
// empty table.
const int32_t ErrorFrameNumFrames = 2;
const int32_t ErrorFrameDurationInMilliseconds = 1000;

uint32_t CompressionOf(uint32_t typeCode) {
    return typeCode & KVSAF_FrameTypeCode_CompressionMask;
}

uint32_t ColorEncodingOf(uint32_t typeCode) {
    return typeCode & KVSAF_FrameTypeCode_ColorEncodingMask;
}

// CheckFrameIndex() rejects a video that uses another compression, so a scheme added to the
// decoder's switch has to be added here as well.
bool IsSupportedCompression(uint32_t typeCode) {
    const uint32_t compression = CompressionOf(typeCode);
    return compression == KVSAF_FrameTypeCode_Compression_PNGCompressionOfEntireFrameImage ||
           compression == KVSAF_FrameTypeCode_Compression_ZLibDeflatedDifferenceFromLastFrame;
}

// Little-endian: the bytes 0x34 0x12 give 0x1234. Reading byte by byte also needs no alignment,
// and a run can start at an odd position.
uint16_t ReadUint16(const unsigned char *p) {
    return uint16_t(p[0] | (p[1] << 8));
}

// The size a PNG image declares in its header chunk, read before anything is decoded; false when
// the bytes do not begin like a PNG file. The header's numbers are big-endian.
bool ReadPNGImageSize(const KV_String &png, int64_t &width, int64_t &height) {
    static const unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto *p = reinterpret_cast<const unsigned char *>(png.GetCharPtr());
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type and
    // 4 each for width and height. On false the two results stay unset, so callers must not read
    // them.
    if (png.GetLength() < 24 || std::memcmp(p, Signature, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0)
        return false;
    const auto big32 = [](const unsigned char *q) {
        // Each byte is widened before its shift, so a first byte of 0x80 or more gives a large
        // positive number instead of a negative one. The bytes 00 00 01 40 give 320.
        return (int64_t(q[0]) << 24) | (int64_t(q[1]) << 16) | (int64_t(q[2]) << 8) | int64_t(q[3]);
    };
    width = big32(p + 16);
    height = big32(p + 20);
    return true;
}

} // namespace

KV_String KVSAF_GetDefaultFileExtension() {
    return "kvsaf";
}

// The two trailing spaces count: the text is 12 characters long. ReadHeaderAndIndex() compares the
// data with it and then skips Layout::HeaderTextSize bytes, so the two have to stay in step.
KV_String KVSAF_GetFileIdHeaderText() {
    return "KVSAF File  ";
}

int32_t KVSAF_GetUndefinedCursorLocationValue() {
    return UndefinedCursorLocationValue;
}

int64_t KVSAF_GetMaximumVideoFileSize() {
    return MaximumVideoFileSize;
}

void KVSAF_SetMaximumVideoFileSize(int64_t maximumBytes) {
    MaximumVideoFileSize = maximumBytes;
}

KV_String KVSAF_LoadVideoResource(const KV_AbsoluteURI &uri) {
    const KV_String scheme = uri.GetScheme();
    // Tested before the stream is requested, so a URI of another scheme is refused without being
    // opened. Case does not matter: "FILE" passes.
    if (scheme.CompareTo("file", KV_String::CaseCompare_Ignore) != 0 &&
        scheme.CompareTo("intres", KV_String::CaseCompare_Ignore) != 0)
        throw KV_Exception(KV_Format("Error reading {$1}", uri.GetURI()),
                           KV_Format("A screen video is read only from a file or a resource of the program, "
                                     "not through the scheme \"{$1}\".",
                                     scheme));
    KV_SeekableStreamSource stream = uri.GetResourceStream();
    const int64_t length = stream.GetLength();
    // Compared before the whole stream is loaded into memory. A video of exactly the limit is
    // still accepted.
    if (length > MaximumVideoFileSize)
        throw KV_Exception(KV_Format("Error reading {$1}", uri.GetURI()),
                           KV_Format("The screen video holds {$1} bytes, more than the limit of {$2} bytes.",
                                     static_cast<long long>(length),
                                     static_cast<long long>(MaximumVideoFileSize)));
    return KV_LoadStreamIntoString(stream);
}

// Turns the exceptions of KVSAF_LoadVideoResource() into a log entry and an empty string. A reader
// given that string reports empty data and shows the error frame, so a caller can pass the result
// on without a check of its own.
KV_String KVSAF_LoadVideoFile(const KV_FileName &fileName) {
    try {
        return KVSAF_LoadVideoResource(KV_AbsoluteURI(fileName));
    } catch (const KV_Exception &e) {
        KV_Log << "Screen video \"" << fileName.GetPathName() << "\" cannot be read: " << e.GetDescription()
               << nl;
    }
    return KV_String();
}

// ---- Reading ----

KVSAF_VideoReader::KVSAF_VideoReader(const KV_String &videoData, const KV_String &sourceName)
    : VideoData(videoData), SourceName(sourceName), VideoDataParser(VideoDataSource),
      FrameBufferImage(KVIMG_Size(Layout::MinimumFrameExtent, Layout::MinimumFrameExtent), 8) {}

bool KVSAF_VideoReader::IsMouseCursorLocationDefined() const {
    // One differing coordinate is enough: the location counts as undefined just when both hold the
    // marker value.
    return MouseCursorLocation.x != UndefinedCursorLocationValue ||
           MouseCursorLocation.y != UndefinedCursorLocationValue;
}

// Each step relies on the ones before it, and a failing step ends the reading. The error frame is
// in place by then, so there is no result to hand back.
void KVSAF_VideoReader::Read() {
    if (!ReadHeaderAndIndex() || !CheckFrameIndex())
        return;
    // Multiplied in 64 bits, since two valid 32-bit extents can exceed the 32-bit range: 100,000 x
    // 100,000 is 10,000,000,000. The limit is applied before a buffer of that size is made.
    const int64_t pixels = int64_t(VideoSizeInPixels.x) * int64_t(VideoSizeInPixels.y);
    if (pixels > IMGKIT_MAX_DECODED_PIXELS) {
        ReportDamage(48, KV_Format("the frame size {$1} x {$2} exceeds the limit of {$3} pixels",
                                   VideoSizeInPixels.x, VideoSizeInPixels.y,
                                   static_cast<long long>(IMGKIT_MAX_DECODED_PIXELS)));
        return;
    }
    if (!CheckFirstFrameSize())
        return;
    // The buffer has to be full-sized and 8 bits deep before frame 0 is decoded, because frame 0
    // may be stored as a difference, which writes into existing scan lines. A PNG frame replaces
    // the image altogether.
    FrameBufferImage =
        KVIMG_ConvertTo8Bit(KVIMG_Image(KVIMG_Size(VideoSizeInPixels.x, VideoSizeInPixels.y), 24),
                            KVIMG_PaletteDetermination_Grayscale);
    LastDecodedFrameIndex = 0;
    // The result can be ignored: a payload that fails to decode has already brought up the error
    // frame.
    DecodeFrameIntoFrameBuffer(0);
}

bool KVSAF_VideoReader::ReadHeaderAndIndex() {
    const KV_String headerText = KVSAF_GetFileIdHeaderText();
    if (!VideoData.BeginsWith(headerText))
        return ReportUnreadable(VideoData.IsEmpty()
                                    ? KV_String("the data is empty")
                                    : KV_String("the data does not begin with \"KVSAF File  \""));
    // Set as soon as the header text matches. Each failure below has to go through ReportDamage()
    // or ReportUnreadable(), whose error frame clears it again.
    VideoDataValid = true;
    if (VideoData.GetLength() < Layout::HeaderSize)
        return ReportDamage(VideoData.GetLength(),
                            KV_Format("the header needs {$1} bytes, the data holds {$2}", Layout::HeaderSize,
                                      VideoData.GetLength()));
    VideoDataSource = KV_CreateStringStreamSource(VideoData);
    VideoDataParser = KV_BinaryStreamParser(VideoDataSource);
    // The parser reads on from wherever the source stands, so skips made on the source move the
    // parser too. The fields below must be read in exactly this order.
    VideoDataSource.Advance(Layout::HeaderTextSize);
    const int32_t version = VideoDataParser.GetInt32();
    // Versions up to the highest supported one are all read with the same layout.
    if (version > Layout::HighestSupportedVersion) {
        VideoDataValid = false;
        return ReportUnreadable(KV_Format("version {$1} is not supported", version));
    }
    VideoDataSource.Advance(Layout::ReservedSize);
    VideoSizeInPixels.x = VideoDataParser.GetInt32();
    VideoSizeInPixels.y = VideoDataParser.GetInt32();
    if (VideoSizeInPixels.x < Layout::MinimumFrameExtent || VideoSizeInPixels.y < Layout::MinimumFrameExtent)
        return ReportDamage(48, KV_Format("VideoSizeInPixels.X >= 2 and VideoSizeInPixels.Y >= 2 fails "
                                          "(the frame size is {$1} x {$2})",
                                          VideoSizeInPixels.x, VideoSizeInPixels.y));
    NumFrames = VideoDataParser.GetInt32();
    VideoDurationInMilliseconds = VideoDataParser.GetInt32();
    if (NumFrames < 1)
        return ReportDamage(56, KV_Format("NumFrames >= 1 fails (NumFrames is {$1})", NumFrames));
    // The index must lie in the data before it is made, so that a count cannot ask for more
    // memory than the file itself holds.
    const int64_t indexEnd = int64_t(Layout::HeaderSize) + int64_t(NumFrames) * Layout::FrameIndexEntrySize;
    if (indexEnd > VideoData.GetLength())
        return ReportDamage(56,
                            KV_Format("the index of {$1} frames needs {$2} bytes, the data holds {$3}",
                                      NumFrames, static_cast<long long>(indexEnd), VideoData.GetLength()));
    FrameIndexInfoTable = KV_Array<FrameIndexInfoType>(NumFrames);
    for (int32_t i = 0; i < NumFrames; ++i) {
        FrameIndexInfoType &info = FrameIndexInfoTable[i];
        info.FrameTypeCode = VideoDataParser.GetUint32();
        info.FrameTimeInMilliseconds = VideoDataParser.GetInt32();
        info.FrameDataOffset = VideoDataParser.GetInt32();
    }
    return true;
}

// Establishes once what the look-up and the decoder later take for granted about the index. It
// places every payload inside the data but does not judge its contents; that happens when the
// frame is decoded.
bool KVSAF_VideoReader::CheckFrameIndex() {
    const auto entryPosition = [](int32_t i) {
        return int64_t(Layout::HeaderSize) + int64_t(i) * Layout::FrameIndexEntrySize;
    };
    const FrameIndexInfoType &first = FrameIndexInfoTable[0];
    // ShowFrame() walks back to a key frame, and without one at index 0 the walk could run below
    // the table.
    if ((first.FrameTypeCode & KVSAF_FrameTypeCode_KeyFrameFlagMask) !=
        KVSAF_FrameTypeCode_KeyFrameFlag_KeyFrame)
        return ReportDamage(entryPosition(0), "frame 0 is not a key frame");
    if (ColorEncodingOf(first.FrameTypeCode) != KVSAF_FrameTypeCode_ColorEncoding_8BitGrayscale)
        return ReportDamage(entryPosition(0), "frame 0 is not 8-bit greyscale");
    const int64_t length = VideoData.GetLength();
    for (int32_t i = 0; i < NumFrames; ++i) {
        const FrameIndexInfoType &info = FrameIndexInfoTable[i];
        // Times must rise strictly, since the look-up bisects them. Starts of 0, 100 and 100 are
        // rejected at frame 2.
        if (i > 0 && FrameIndexInfoTable[i - 1].FrameTimeInMilliseconds >= info.FrameTimeInMilliseconds)
            return ReportDamage(entryPosition(i),
                                KV_Format("frame {$1} does not start after frame {$2}", i, i - 1));
        // Together with the check of frame 0 this makes every frame 8-bit greyscale, the encoding
        // both decoding methods work with.
        if (ColorEncodingOf(info.FrameTypeCode) != ColorEncodingOf(first.FrameTypeCode))
            return ReportDamage(entryPosition(i), KV_Format("frame {$1} has another colour encoding", i));
        if (!IsSupportedCompression(info.FrameTypeCode))
            return ReportDamage(entryPosition(i), KV_Format("frame {$1} has the unsupported compression {$2}",
                                                            i, CompressionOf(info.FrameTypeCode) >> 1));
        const int64_t offset = info.FrameDataOffset;
        if (offset < 0 || offset + Layout::FrameDataHeaderSize > length)
            return ReportDamage(entryPosition(i),
                                KV_Format("the data of frame {$1} at byte {$2} lies outside "
                                          "the {$3} bytes of the file",
                                          i, info.FrameDataOffset, static_cast<long long>(length)));
        // The payload length follows the two four-byte cursor coordinates, hence the 8.
        VideoDataSource.SetPosition(offset + 8, KV_SeekableStreamSource::PositionReferencePoint_Start);
        const int32_t payloadLength = VideoDataParser.GetInt32();
        // A payload may end exactly at the end of the data. With 1000 bytes, a frame at 900 and
        // its 12-byte header, a payload of 88 bytes passes and one of 89 fails.
        if (payloadLength < 0 || offset + Layout::FrameDataHeaderSize + payloadLength > length)
            return ReportDamage(offset + 8,
                                KV_Format("the payload of {$1} bytes of frame {$2} runs past the end "
                                          "of the file",
                                          payloadLength, i));
    }
    return true;
}

// A PNG key frame 0 declares its size in its own header: a frame size of the video's header that
// differs is damage found before the frame buffer of that size is made (a header may declare tens
// of millions of pixels over a picture of a few).
bool KVSAF_VideoReader::CheckFirstFrameSize() {
    const FrameIndexInfoType &first = FrameIndexInfoTable[0];
    // A difference carries no frame size of its own, so there is nothing to compare.
    if (CompressionOf(first.FrameTypeCode) !=
        KVSAF_FrameTypeCode_Compression_PNGCompressionOfEntireFrameImage)
        return true;
    const int64_t position = int64_t(first.FrameDataOffset) + Layout::FrameDataHeaderSize;
    VideoDataSource.SetPosition(first.FrameDataOffset + 8,
                                KV_SeekableStreamSource::PositionReferencePoint_Start);
    const int32_t payloadLength = VideoDataParser.GetInt32();
    int64_t width, height;
    // CheckFrameIndex() has already tested this length against the data, so it must run first for
    // the copy to stay inside.
    if (!ReadPNGImageSize(KV_String(VideoData.GetCharPtr() + position, payloadLength), width, height))
        return ReportDamage(position, "the PNG image of frame 0 cannot be read");
    if (width != VideoSizeInPixels.x || height != VideoSizeInPixels.y)
        return ReportDamage(48,
                            KV_Format("the frame size {$1} x {$2} differs from the {$3} x {$4} PNG image of "
                                      "frame 0",
                                      VideoSizeInPixels.x, VideoSizeInPixels.y, static_cast<long long>(width),
                                      static_cast<long long>(height)));
    return true;
}

// ---- Look-up ----

int32_t KVSAF_VideoReader::GetFrameIndexFromVideoTime(int32_t t) const {
    KV_Assert(VideoDataValid, SourceFile);
    // After a failure NumFrames still says 2 while the table is empty, so the search below must
    // not be reached.
    if (!VideoDataValid)
        return 0;
    const int32_t n = NumFrames;
    const auto time = [this](int64_t i) { return FrameIndexInfoTable[int32_t(i)].FrameTimeInMilliseconds; };
    if (t >= VideoDurationInMilliseconds)
        return n - 1;
    // Times before the first frame's start also show frame 0. Past this point and the next test,
    // the answer lies strictly inside the table.
    if (t <= time(0))
        return 0;
    if (t >= time(n - 1))
        return n - 1;
    // Hunt from the frame shown last, which is close to the answer while a video plays, then
    // bisect the bracket. Both keep a frame whose time is t below the bracket's upper end, so a
    // frame is shown from its own time on whatever frame was shown before.
    int64_t lower = LastDecodedFrameIndex;
    int64_t upper;
    // Without a usable starting point the bracket spans the whole table. Its ends, -1 and n, are
    // never looked up; they only bound the bisection.
    if (lower < 0 || lower >= n) {
        lower = -1;
        upper = n;
    } else if (time(lower) <= t) {
        // The step doubles until a later frame is found. With starts 0, 100, 200, 300 and 400,
        // time 250 and frame 0 shown last, the hunt tries frames 1 and 3 and leaves the bracket 1
        // to 3; the bisection tries 2 and settles on it.
        int64_t increment = 1;
        for (;;) {
            upper = lower + increment;
            if (upper >= n) {
                upper = n;
                break;
            }
            if (time(upper) > t)
                break;
            lower = upper;
            increment += increment;
        }
    } else {
        // The same hunt towards earlier frames. With those starts, time 150 and frame 4 shown
        // last, it tries 3 and then 1, and the bisection of 1 to 3 ends at frame 1.
        upper = lower;
        int64_t increment = 1;
        for (;;) {
            lower = upper - increment;
            if (lower < 0) {
                lower = -1;
                break;
            }
            if (time(lower) <= t)
                break;
            upper = lower;
            increment += increment;
        }
    }
    // Throughout, the lower end starts at or before the time and the upper end after it. A gap
    // above 1 puts the middle strictly between them, so the bracket shrinks in each round.
    while (upper - lower > 1) {
        const int64_t mid = (upper + lower) / 2;
        if (time(mid) <= t)
            lower = mid;
        else
            upper = mid;
    }
    if (lower > n - 1)
        lower = n - 1;
    return lower < 0 ? 0 : int32_t(lower);
}

// ---- Decoding ----

bool KVSAF_VideoReader::IsKeyFrame(int32_t frameIndex) const {
    return (FrameIndexInfoTable[frameIndex].FrameTypeCode & KVSAF_FrameTypeCode_KeyFrameFlagMask) ==
           KVSAF_FrameTypeCode_KeyFrameFlag_KeyFrame;
}

// Brings the frame into the buffer and returns true when the picture may have changed, false when
// the buffer was left alone.
bool KVSAF_VideoReader::ShowFrame(int32_t frameIndex) {
    if (!VideoDataValid || frameIndex == LastDecodedFrameIndex)
        return false;
    KV_Assert(0 <= frameIndex && frameIndex < NumFrames, SourceFile);
    if (frameIndex < 0 || frameIndex >= NumFrames)
        return false;
    // The first frame to decode: the latest one at or before the target that is a key frame or
    // follows the frame in the buffer. Frame 0 is a key frame, so the walk ends.
    int32_t start = frameIndex;
    // With frame 5 in the buffer and key frames 0 and 8, a request for 7 starts at 6, one for 3
    // goes back to 0, and one for 10 starts at 8.
    while (!(start == LastDecodedFrameIndex + 1 || IsKeyFrame(start)))
        --start;
    // Differences build on one another, so the frames between are decoded in order. The loop must
    // stop at a failure, because the error frame has emptied the index table.
    for (int32_t i = start; i <= frameIndex; ++i)
        if (!DecodeFrameIntoFrameBuffer(i))
            break;
    // True also after damage, since the error picture has then replaced the one in the buffer.
    return true;
}

// For a difference the buffer must already hold the preceding frame. That is not checked here;
// ShowFrame() sees to it through its choice of the first frame.
bool KVSAF_VideoReader::DecodeFrameIntoFrameBuffer(int32_t frameIndex) {
    if (!VideoDataValid)
        return false;
    KV_Assert(frameIndex < NumFrames, SourceFile);
    KV_Assert(0 <= frameIndex, SourceFile);
    if (frameIndex < 0 || frameIndex >= NumFrames)
        return false;
    // The index check has placed the frame's data header and payload inside the data.
    const FrameIndexInfoType &info = FrameIndexInfoTable[frameIndex];
    VideoDataSource.SetPosition(info.FrameDataOffset, KV_SeekableStreamSource::PositionReferencePoint_Start);
    MouseCursorLocation.x = VideoDataParser.GetInt32();
    MouseCursorLocation.y = VideoDataParser.GetInt32();
    // This third read leaves the source at the first payload byte, where both decoding methods
    // take their position from.
    const int32_t payloadLength = VideoDataParser.GetInt32();
    bool decoded = false;
    switch (CompressionOf(info.FrameTypeCode)) {
    case KVSAF_FrameTypeCode_Compression_ZLibDeflatedDifferenceFromLastFrame:
        decoded = DecodeFrameIntoFrameBuffer_ZLibDeflatedDifferenceFromLastFrame_8BitGrayscale(frameIndex,
                                                                                               payloadLength);
        break;
    case KVSAF_FrameTypeCode_Compression_PNGCompressionOfEntireFrameImage:
        decoded = DecodeFrameIntoFrameBuffer_PNGCompressionOfEntireFrameImage_8BitGrayscale(frameIndex,
                                                                                            payloadLength);
        break;
    // CheckFrameIndex() lets through just the two compressions above.
    default:
        KV_AssertFailed("false", SourceFile);
        return false;
    }
    // ReportDamage() has replaced the index table by now, so the reference to the frame's entry
    // must not be used after a failed decode.
    if (!decoded)
        return false;
    // Moved on only after success, so that it matches the picture in the buffer.
    LastDecodedFrameIndex = frameIndex;
    return true;
}

bool KVSAF_VideoReader::DecodeFrameIntoFrameBuffer_PNGCompressionOfEntireFrameImage_8BitGrayscale(
    int32_t frameIndex, int32_t payloadLength) {
    const int64_t position = VideoDataSource.GetPosition();
    const KV_String png(VideoData.GetCharPtr() + position, payloadLength);
    // The header is checked before the image is made, so a PNG of another size never allocates.
    int64_t width, height;
    if (!ReadPNGImageSize(png, width, height))
        return ReportDamage(position, KV_Format("the PNG image of frame {$1} cannot be read", frameIndex));
    if (width != VideoSizeInPixels.x || height != VideoSizeInPixels.y)
        return ReportDamage(
            position, KV_Format("FrameBufferImage.GetSize () == VideoSizeInPixels fails (the PNG "
                                "image of frame {$1} is {$2} x {$3})",
                                frameIndex, static_cast<long long>(width), static_cast<long long>(height)));
    try {
        KVIMG_Image image = KVIMGIO_LoadFromBuffer_PNG(png, 0);
        // Later differences are written through 8-bit scan lines, so a PNG of another depth cannot
        // serve as the buffer even when its size fits.
        if (image.GetBitsPerPixel() != 8)
            return ReportDamage(position,
                                KV_Format("FrameBufferImage.GetBitsPerPixel () == 8 fails (the PNG image "
                                          "of frame {$1} has {$2} bits per pixel)",
                                          frameIndex, image.GetBitsPerPixel()));
        // Assigned last, after size and depth have passed. The old picture is not needed, which is
        // why a PNG frame decodes without its predecessor.
        FrameBufferImage = image;
    } catch (const KV_Exception &e) {
        return ReportDamage(position, KV_Format("the PNG image of frame {$1} does not decode: {$2}",
                                                frameIndex, e.GetDescription()));
    }
    return true;
}

// Inflates the payload to a list of runs and copies each over the buffer. A run holds the new
// pixel values themselves, not amounts to add, and pixels outside the runs keep the previous
// frame's values.
bool KVSAF_VideoReader::DecodeFrameIntoFrameBuffer_ZLibDeflatedDifferenceFromLastFrame_8BitGrayscale(
    int32_t frameIndex, int32_t payloadLength) {
    // An empty payload means that nothing changed, and the buffer already shows the right picture.
    // Only the cursor may have moved.
    if (payloadLength == 0)
        return true;
    const int64_t position = VideoDataSource.GetPosition();
    KV_String runs;
    try {
        runs = ZLib_Inflate(KV_String(VideoData.GetCharPtr() + position, payloadLength));
    } catch (const KV_Exception &e) {
        return ReportDamage(position, KV_Format("the difference of frame {$1} does not inflate: {$2}",
                                                frameIndex, e.GetDescription()));
    }
    const auto *data = reinterpret_cast<const unsigned char *>(runs.GetCharPtr());
    const int32_t length = runs.GetLength();
    // Runs before the damaged one are already in the buffer at this point. Reporting replaces the
    // buffer with the error picture, so no half-updated frame stays visible.
    const auto runDamage = [&](int32_t at, const KV_String &what) {
        return ReportDamage(position,
                            KV_Format("the run at byte {$1} of the inflated difference of frame {$2} {$3}",
                                      at, frameIndex, what));
    };
    for (int32_t at = 0; at < length;) {
        // A run starts with three 16-bit values: row, first column and last column. This test
        // comes before they are read and also keeps the remaining length below from going
        // negative.
        if (length - at < Layout::RunHeaderSize)
            return runDamage(at, "is cut short");
        const int32_t row = ReadUint16(data + at);
        const int32_t firstColumn = ReadUint16(data + at + 2);
        const int32_t lastColumn = ReadUint16(data + at + 4);
        if (row >= VideoSizeInPixels.y)
            return runDamage(
                at, KV_Format("names the row {$1} of a frame of {$2} rows", row, VideoSizeInPixels.y));
        // With the row test above, this keeps the copy inside one scan line. The values are
        // unsigned in the file, so there is no lower bound to test.
        if (lastColumn < firstColumn || lastColumn >= VideoSizeInPixels.x)
            return runDamage(at, KV_Format("names the columns {$1} to {$2} of a frame of {$3} columns",
                                           firstColumn, lastColumn, VideoSizeInPixels.x));
        // The last column is included: columns 10 to 12 make 3 pixels, and a run with equal
        // columns still holds one.
        const int32_t count = lastColumn - firstColumn + 1;
        if (length - at - Layout::RunHeaderSize < count)
            return runDamage(at, "is cut short");
        std::memcpy(FrameBufferImage.Get8BPPScanLine_ReadWrite(row) + firstColumn,
                    data + at + Layout::RunHeaderSize, size_t(count));
        at += Layout::RunHeaderSize + count;
    }
    return true;
}

// ---- Failures ----

bool KVSAF_VideoReader::ReportDamage(int64_t position, const KV_String &what) {
    KV_Log << "Screen video \"" << SourceName << "\" is damaged at byte " << static_cast<long long>(position)
           << ": " << what << nl;
    ShowErrorFrame();
    return false;
}

// Has the same effect on the reader as ReportDamage(); it serves data that is no video or has an
// unsupported version, where no byte position helps.
bool KVSAF_VideoReader::ReportUnreadable(const KV_String &what) {
    KV_Log << "Screen video \"" << SourceName << "\" cannot be shown: " << what << nl;
    ShowErrorFrame();
    return false;
}

// Puts the reader into a consistent state that still offers a picture, a size, a frame count and a
// duration. There is no way back from it: the data is dropped too.
void KVSAF_VideoReader::ShowErrorFrame() {
    VideoDataValid = false;
    FrameBufferImage = KVIMG_LoadFromResource_BMP(ErrorFrameImageResourceName);
    // The size follows the error picture, so anyone who kept the video's own size has to ask again
    // after a failure.
    VideoSizeInPixels = KV_Point<int32_t>(FrameBufferImage.GetWidth(), FrameBufferImage.GetHeight());
    VideoDataSource = KV_SeekableStreamSource();
    VideoDataParser = KV_BinaryStreamParser(VideoDataSource);
    NumFrames = ErrorFrameNumFrames;
    VideoDurationInMilliseconds = ErrorFrameDurationInMilliseconds;
    FrameIndexInfoTable = KV_Array<FrameIndexInfoType>();
    LastDecodedFrameIndex = 0;
    MouseCursorLocation = KV_Point<int32_t>(UndefinedCursorLocationValue, UndefinedCursorLocationValue);
    // With the data gone, another Read() finds an empty string and ends in this same state.
    VideoData = KV_String();
}
