#pragma once
// The video writer: a sequence of frame images becomes a movie file. Five formats are RIFF AVI
// files written here frame by frame (24-bit or 8-bit palette or grey frames, uncompressed or, for
// the 8-bit kinds, RLE8 with key frames coded whole and the frames between them as differences);
// the sixth saves every frame as a PNG file and has the outside encoder ffmpeg make an MP4 of them.
//
// A movie is never written in place: the AVI file grows under a temporary name beside the movie and
// replaces it only when Finish completes it, and ffmpeg writes to a temporary name that replaces the
// movie only after it succeeded. A cancel, an exception or a generator destroyed before Finish
// therefore leaves an older movie of the same name as it was and no partial file.

#include "KVIMG_Image.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_FileName.h"
#include "KV_FileReplacement.h"
#include "KV_Point.h"
#include "KV_SeekableStreamSink.h"
#include "KV_String.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KVAVI_GeneratorOptions {
public:
    enum FormatType : int32_t {
        Format_24Bit_Uncompressed = 0,
        Format_8Bit_OptimizedPalette_Uncompressed = 1,
        Format_8Bit_Grayscale_Uncompressed = 2,
        Format_8Bit_OptimizedPalette_RLE = 3,
        Format_8Bit_Grayscale_RLE = 4,
        Format_24Bit_MP4 = 5,
    };

    KVAVI_GeneratorOptions(const KV_FileName &aAVIFileName, KV_Point<int32_t> aFrameSize);

    void SetFormat(FormatType aFormat) { Format = aFormat; }
    void SetFramesPerSecond(double aFramesPerSecond) { FramesPerSecond = aFramesPerSecond; }
    // At least 1.
    void SetKeyFrameInterval(int32_t aKeyFrameInterval);
    void SetTempDirectory(const KV_String &aTempDirectory) { TempDirectory = aTempDirectory; }
    // The folder of the encoder program, ending with a separator.
    void SetFFMpegProgramLocation(const KV_String &aLocation) { FFMpegProgramLocation = aLocation; }
    void SetUserPalette(const KVIMG_Palette &aPalette);
    void SetUserPaletteToFirstImagePalette() { UseUserPalette = false; }

    // An upper bound for the AVI formats: the fixed part plus every frame uncompressed with its
    // chunk header and index entry.
    double CalculateEstimatedFileSize(int32_t NumFrames) const;
    static double GetMaximumFileSize() { return 2104533975.0; }
    // The name shown for each of the six formats; empty for a value outside them.
    static KV_String GetFormatName(FormatType aFormat);
    static bool IsAVIFormat(FormatType aFormat) {
        return aFormat >= 0 && aFormat <= Format_8Bit_Grayscale_RLE;
    }

    KV_FileName AVIFileName;
    KVIMG_Palette UserPalette;
    bool UseUserPalette = false;
    KV_Point<int32_t> FrameSize;
    FormatType Format = Format_24Bit_Uncompressed;
    double FramesPerSecond = 5.0;
    int32_t KeyFrameInterval = 25;
    KV_String TempDirectory;
    KV_String FFMpegProgramLocation;
};

// The folder of Debian's ffmpeg, the encoder location a new set of options starts with.
extern const char *const KVAVI_DefaultFFMpegProgramLocation;
// The last part of the MP4 road's frame folder, separator included.
extern const char *const KVAVI_TempFrameImageSuffix;

class KVAVI_Generator {
public:
    struct IndexInfoType {
        char ChunkId[4];
        uint32_t Flags;
        uint32_t ChunkOffset;
        uint32_t ChunkSize;
    };

    // For the AVI formats the movie's temporary file is created beside it (a folder that cannot take
    // it raises the file layer's exception); for MP4 only the extension becomes "mp4".
    explicit KVAVI_Generator(const KVAVI_GeneratorOptions &aOptions);
    KVAVI_Generator(const KVAVI_Generator &) = delete;
    KVAVI_Generator &operator=(const KVAVI_Generator &) = delete;
    // Removes whatever temporary file or frame folder Finish did not settle.
    ~KVAVI_Generator();

    // Resized to the frame size and converted to the format's depth, then written.
    void AddFrame(KVIMG_Image Image);
    // Completes the movie and puts it in place, or, after a cancel, discards it. Without frames
    // nothing is written and nothing reported. ffmpeg's failure raises a KV_Exception naming its
    // exit code; the older movie stays.
    void Finish();

    const KVAVI_GeneratorOptions &GetOptions() const { return Options; }
    int32_t GetFrameCount() const { return FrameCount; }
    const KV_String &GetFrameImagesDirectory() const { return FrameImagesDirectory; }

    static void ComputeRateAndScale(double FramesPerSecond, uint32_t &Rate, uint32_t &Scale);
    // The argument vector of the encoder: its program, the PNG pattern at the rate, the rate, the
    // key-frame distance, 4:2:0 pixels on even dimensions and the output file.
    static std::vector<KV_String> BuildEncoderArguments(const KVAVI_GeneratorOptions &options,
                                                        const KV_String &FrameImagesDirectory,
                                                        const KV_String &OutputFileName);
    // The largest file position a RIFF file of 32-bit offsets can hold.
    static constexpr int64_t MaximumFilePosition = 0xFFFFFFFFll;
    // Refuses a frame chunk that would take the file (with its index) past MaximumFilePosition.
    static void CheckFileStaysAddressable(int64_t ChunkStart, int64_t DataSize, int64_t NumIndexEntries,
                                          const KV_FileName &MovieFileName);

private:
    KVAVI_GeneratorOptions Options;
    // The movie file being written, beside the movie it replaces when it is finished.
    std::unique_ptr<KV_FileReplacement> Movie;
    KV_SeekableStreamSink FileSink;
    KV_BinaryStreamFormatter Formatter;
    bool FileOpen = false;
    bool IsFirstFrame = true;
    int32_t FrameCount = 0;
    KVIMG_Image PreviousFrameImage;
    bool IsRLE = false;
    int64_t RIFFSizePosition = 0;
    int64_t TotalFramesPosition = 0;
    int64_t StreamLengthPosition = 0;
    int64_t MoviSizePosition = 0;
    int64_t IndexChunkPosition = 0;
    int64_t EndOfFilePosition = 0;
    int64_t MoviPosition = 0;
    KVIMG_Palette Palette;
    bool HavePalette = false;
    std::vector<IndexInfoType> Index;
    KV_String FrameImagesDirectory;

    KVIMG_Image PrepareFrame(KVIMG_Image Image);
    void InitializeFile(const KVIMG_Image &FirstFrame);
    void WriteFrameChunk(const KVIMG_Image &Frame);
    void FinishAVI();
    void FinishMP4();
    void PrepareFrameImagesDirectory();
    void DeleteFrameImagesDirectory();
    void DiscardTemporaryFile();
};

// The RLE8 stream of an 8-bit frame, bottom row first: whole rows for a key frame (no previous
// frame), otherwise each row as the changes from the previous frame's row.
KV_String KVAVI_CompressImage_RLE(const KVIMG_Image &FrameImage, const KVIMG_Image *PreviousFrameImage);
// Count pixels as encoded and literal runs.
void CompressImage_RLE_EncodeRun(std::string &out, const uint8_t *pixels, int32_t count);
// Count pixels against the previous frame's: skips over unchanged stretches, runs for the rest.
void CompressImage_RLE_EncodeDeltaRun(std::string &out, const uint8_t *pixels, const uint8_t *previous,
                                      int32_t count);
void CompressImage_RLE_EncodeHorizontalSkip(std::string &out, int32_t count);
// The header's 256 palette entries: blue, green, red, 0; zero entries past the palette's colours.
void WritePalette(KV_BinaryStreamFormatter &formatter, const KVIMG_Palette &palette);
