#pragma once
// The screen-video file format and its reader. A screen video is one byte string: a 64-byte header
// (the text "KVSAF File  ", a version, 32 reserved bytes, the frame size, the frame count and the
// duration), an index of 12 bytes a frame (type code, start time, data offset) and the frames'
// data, each the recorded pointer position and a payload: a whole 8-bit greyscale PNG image or a
// zlib-deflated list of changed runs of the frame before. All numbers are little-endian.
//
// KVSAF_VideoReader checks the header and the whole index against the data before anything is
// decoded, and each frame's payload as it decodes it; every failure shows the error frame and
// names the source and the byte position in the debug log. The frame buffer is never larger than
// the imaging kit's pixel limit, inflation stays under the zlib size limit, and the chain of
// frames that one seek decodes is walked in a loop.

#include "KVIMG_Image.h"
#include "KV_Array.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_FileName.h"
#include "KV_Point.h"
#include "KV_SeekableStreamSource.h"
#include "KV_String.h"
#include "KV_URI.h"

#include <cstdint>

// Bit fields of a frame's type code.
constexpr uint32_t KVSAF_FrameTypeCode_KeyFrameFlagMask = 0x1;
constexpr uint32_t KVSAF_FrameTypeCode_KeyFrameFlag_KeyFrame = 0x1;
constexpr uint32_t KVSAF_FrameTypeCode_CompressionMask = 0x1FE;
constexpr uint32_t KVSAF_FrameTypeCode_Compression_PNGCompressionOfEntireFrameImage = 0;
constexpr uint32_t KVSAF_FrameTypeCode_Compression_ZLibDeflatedDifferenceFromLastFrame = 2;
constexpr uint32_t KVSAF_FrameTypeCode_ColorEncodingMask = 0x1E00;
constexpr uint32_t KVSAF_FrameTypeCode_ColorEncoding_8BitGrayscale = 0;

// "kvsaf", without the dot.
KV_String KVSAF_GetDefaultFileExtension();
// "KVSAF File  ": the word, a blank, "File" and two blanks.
KV_String KVSAF_GetFileIdHeaderText();
// The pointer coordinate of a frame that shows no pointer.
int32_t KVSAF_GetUndefinedCursorLocationValue();

// The layout of the file.
struct KVSAF_FileLayout {
    static constexpr int32_t HeaderTextSize = 12;
    static constexpr int32_t HighestSupportedVersion = 1;
    static constexpr int32_t ReservedSize = 32;
    static constexpr int32_t HeaderSize = 64;
    static constexpr int32_t FrameIndexEntrySize = 12;
    // Pointer X, pointer Y and payload length before each payload.
    static constexpr int32_t FrameDataHeaderSize = 12;
    // Row, first column and last column before the pixels of each run of a difference.
    static constexpr int32_t RunHeaderSize = 6;
    static constexpr int32_t MinimumFrameExtent = 2;
};

// The largest video file the player loads: 512 MiB unless changed. A larger file is refused
// before any of it is read.
int64_t KVSAF_GetMaximumVideoFileSize();
void KVSAF_SetMaximumVideoFileSize(int64_t maximumBytes);

class KVSAF_VideoReader {
public:
    struct FrameIndexInfoType {
        uint32_t FrameTypeCode = 0;
        // The time from which the frame is shown, from the start of the video.
        int32_t FrameTimeInMilliseconds = 0;
        // Absolute offset of the frame's data in the file.
        int32_t FrameDataOffset = 0;
    };

    // The data to read; the source name appears in the debug log only.
    KVSAF_VideoReader(const KV_String &videoData, const KV_String &sourceName);

    // Checks the header and index, makes the frame buffer and decodes frame 0; any failure leaves
    // the error frame. Called once.
    void Read();

    bool IsVideoDataValid() const { return VideoDataValid; }
    KV_Point<int32_t> GetVideoSizeInPixels() const { return VideoSizeInPixels; }
    int32_t GetNumFrames() const { return NumFrames; }
    int32_t GetVideoDurationInMilliseconds() const { return VideoDurationInMilliseconds; }
    const FrameIndexInfoType &GetFrameIndexInfo(int32_t frameIndex) const {
        return FrameIndexInfoTable[frameIndex];
    }
    const KVIMG_Image &GetFrameBufferImage() const { return FrameBufferImage; }
    int32_t GetLastDecodedFrameIndex() const { return LastDecodedFrameIndex; }
    // The pointer of the last decoded frame, in video pixels from the top-left corner.
    KV_Point<int32_t> GetMouseCursorLocation() const { return MouseCursorLocation; }
    bool IsMouseCursorLocationDefined() const;
    const KV_String &GetSourceName() const { return SourceName; }

    // The frame shown at a time: the last frame from the duration on, frame 0 up to its time.
    int32_t GetFrameIndexFromVideoTime(int32_t videoTimeInMilliseconds) const;
    // Brings the frame buffer to the frame, decoding forward from the latest key frame or from the
    // frame after the one shown; answers whether the frame buffer changed. Damage found on the way
    // leaves the error frame (which changes it too).
    bool ShowFrame(int32_t frameIndex);
    // Decodes one frame onto the frame buffer; false after damage (the error frame is shown then).
    bool DecodeFrameIntoFrameBuffer(int32_t frameIndex);

private:
    bool DecodeFrameIntoFrameBuffer_PNGCompressionOfEntireFrameImage_8BitGrayscale(int32_t frameIndex,
                                                                                   int32_t payloadLength);
    bool DecodeFrameIntoFrameBuffer_ZLibDeflatedDifferenceFromLastFrame_8BitGrayscale(int32_t frameIndex,
                                                                                      int32_t payloadLength);
    bool ReadHeaderAndIndex();
    bool CheckFrameIndex();
    bool CheckFirstFrameSize();
    bool IsKeyFrame(int32_t frameIndex) const;
    // Notes the damage in the debug log and shows the error frame; answers false.
    bool ReportDamage(int64_t position, const KV_String &what);
    // Notes why the data cannot be read at all and shows the error frame; answers false.
    bool ReportUnreadable(const KV_String &what);
    void ShowErrorFrame();

    bool VideoDataValid = false;
    KV_String VideoData;
    KV_String SourceName;
    KV_SeekableStreamSource VideoDataSource;
    KV_BinaryStreamParser VideoDataParser;
    KV_Point<int32_t> VideoSizeInPixels;
    int32_t NumFrames = 0;
    int32_t VideoDurationInMilliseconds = 0;
    KV_Array<FrameIndexInfoType> FrameIndexInfoTable;
    KVIMG_Image FrameBufferImage;
    int32_t LastDecodedFrameIndex = 0;
    KV_Point<int32_t> MouseCursorLocation;
};

// The whole resource a video link names: a "file" or an "intres" URI, at most the maximum video
// file size long (checked before anything is read). Any other scheme, a larger resource and an
// unreadable one raise a KV_Exception.
KV_String KVSAF_LoadVideoResource(const KV_AbsoluteURI &uri);
// The whole content of a video file, or an empty string (with a line in the debug log) when it
// cannot be read or is larger than the maximum video file size.
KV_String KVSAF_LoadVideoFile(const KV_FileName &fileName);
