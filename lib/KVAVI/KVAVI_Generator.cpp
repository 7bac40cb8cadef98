/*
 * Turns a sequence of images into a movie, either an AVI file written here byte by byte or an MP4
 * that ffmpeg encodes from numbered PNG files. The constructor opens the AVI output, the first
 * AddFrame writes the headers or creates the frame folder, and each call then appends one
 * converted frame. Finish must come last: it adds the index and fills in the sizes left open in
 * the headers, or runs the encoder, and only then puts the movie in place. Without it, the
 * destructor discards the work. The recorded stream positions, the index, the frame count and the
 * previous frame tie these steps together.
 */
#include "KVAVI_Generator.h"

#include "KVIMGIO_ImageFile.h"
#include "KVIMG_ColorQuantization.h"
#include "KVIMG_ImageTransformations.h"
#include "KVLOW_WINBASE.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileStreamSink.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_Process.h"
#include "KV_ProgressReportService.h"
#include "KV_StackTrace.h"
#include "KV_ToString.h"

#include <w32_kernel.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

const char SourceFile[] = "KVAVI_Generator";

// Indexed directly by the format value, so the order must follow the enumeration.
const char *const FormatNames[] = {
    "24-bit Color (True Color), Uncompressed", "8-bit Color, Optimized Palette, Uncompressed",
    "8-bit Grayscale, Uncompressed",           "8-bit Color, Optimized Palette, Compressed with RLE",
    "8-bit Grayscale, Compressed with RLE",    "24-bit Color, MP4 (H.264, written by ffmpeg)",
};

constexpr uint32_t KeyFrameFlag = 16;
// Four fields of four bytes: chunk id, flags, offset and size, as FinishAVI writes them.
constexpr int32_t IndexEntrySize = 16;
constexpr int32_t ChunkHeaderSize = 8;
// The bytes before the first frame chunk, plus the index chunk's header.
constexpr int32_t FixedSize24Bit = 2056;
// The headers and padding take 4096 bytes, or 2048 for 24-bit, and the index chunk's header adds
// 8. A change to the sizes in InitializeFile must be carried over here.
constexpr int32_t FixedSize8Bit = 4104;
constexpr int32_t PaletteSize = 256;

// Works by exclusion: a format added to the enumeration counts as 8-bit until it is named here.
bool IsEightBit(KVAVI_GeneratorOptions::FormatType format) {
    return format != KVAVI_GeneratorOptions::Format_24Bit_Uncompressed &&
           format != KVAVI_GeneratorOptions::Format_24Bit_MP4;
}

bool IsRLEFormat(KVAVI_GeneratorOptions::FormatType format) {
    return format == KVAVI_GeneratorOptions::Format_8Bit_OptimizedPalette_RLE ||
           format == KVAVI_GeneratorOptions::Format_8Bit_Grayscale_RLE;
}

// Writes exactly four bytes without a terminator, so the code must have at least four characters.
void PutCode(KV_BinaryStreamFormatter &f, const char *code) {
    f.GetSink().Put(code, 4);
}

std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), size_t(s.GetLength()));
}

// The explicit length matters for RLE data, which is full of zero bytes that would otherwise end
// the string.
KV_String Kv(const std::string &s) {
    return KV_String(s.c_str(), int32_t(s.size()));
}

KV_String WithTrailingSeparator(KV_String folder) {
    if (folder.IsEmpty() || (folder.GetLastChar() != '/' && folder.GetLastChar() != '\\'))
        folder += '/';
    return folder;
}

// Removes the frame folder without ever leaving it: a link of that name goes itself, and the tree
// walk removes links inside rather than following them.
void RemoveFolderOrLink(const KV_String &folder) {
    namespace fs = std::filesystem;
    std::string path = W32SI_SystemPath(Str(folder).c_str());
    // With a trailing slash, the path of a link would resolve to its target, and the status below
    // would describe the wrong object. A lone "/" is kept.
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    std::error_code ec;
    // Looks at the link itself, not its target. A path that is absent or cannot be examined counts
    // as nothing to remove, so only a failed removal throws.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status))
        return;
    if (fs::is_directory(status))
        fs::remove_all(path, ec);
    else
        fs::remove(path, ec);
    if (ec)
        throw KV_Exception(
            "Error deleting folder",
            KV_Format("The folder \"{$1}\" could not be deleted: {$2}.", folder, Kv(ec.message())));
}

} // namespace

const char *const KVAVI_DefaultFFMpegProgramLocation = "/usr/bin/";
// DeleteFrameImagesDirectory compares the end of the path with this text, trailing slash included,
// before it removes anything.
const char *const KVAVI_TempFrameImageSuffix = "KV_Temporary_Frame_Images_Folder_8a528f7b/";

// --- options ------------------------------------------------------------------------------------

KVAVI_GeneratorOptions::KVAVI_GeneratorOptions(const KV_FileName &aAVIFileName, KV_Point<int32_t> aFrameSize)
    : AVIFileName(aAVIFileName), UserPalette(PaletteSize), FrameSize(aFrameSize),
      FFMpegProgramLocation(KVAVI_DefaultFFMpegProgramLocation) {}

void KVAVI_GeneratorOptions::SetKeyFrameInterval(int32_t aKeyFrameInterval) {
    KV_AssertText(aKeyFrameInterval >= 1, "aKeyFrameInterval >= 1", SourceFile);
    // Keeps the value usable when the assertion lets execution continue: WriteFrameChunk divides
    // by it, and zero would be fatal there.
    KeyFrameInterval = std::max(aKeyFrameInterval, 1);
}

void KVAVI_GeneratorOptions::SetUserPalette(const KVIMG_Palette &aPalette) {
    KV_AssertText(aPalette.GetNumColors() <= PaletteSize, "NumColorsInPalette <= MaxNumColorsInPalette",
                  SourceFile);
    UserPalette = aPalette;
    UseUserPalette = true;
}

// Treats frames as uncompressed, so for the RLE formats the result ignores any saving. Example:
// three 24-bit frames of 5 by 2 pixels have rows of 16 bytes, hence 2 * 16 + 8 + 16 = 56 bytes per
// frame and 3 * 56 + 2056 = 2224 in total.
double KVAVI_GeneratorOptions::CalculateEstimatedFileSize(int32_t NumFrames) const {
    const int64_t bits = Format == Format_24Bit_Uncompressed ? 24 : 8;
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which round up to
    // 128, or 16 bytes.
    const int64_t rowBytes = ((bits * FrameSize.x + 31) / 32) * 4;
    const double perFrame = double(FrameSize.y) * double(rowBytes) + ChunkHeaderSize + IndexEntrySize;
    return double(NumFrames) * perFrame +
           (Format == Format_24Bit_Uncompressed ? FixedSize24Bit : FixedSize8Bit);
}

KV_String KVAVI_GeneratorOptions::GetFormatName(FormatType aFormat) {
    if (!(IsAVIFormat(aFormat) || aFormat == Format_24Bit_MP4)) {
        KV_AssertFailed("false", SourceFile);
        return KV_String();
    }
    return FormatNames[aFormat];
}

// --- generator ----------------------------------------------------------------------------------

KVAVI_Generator::KVAVI_Generator(const KVAVI_GeneratorOptions &aOptions)
    : Options(aOptions), Formatter(FileSink), PreviousFrameImage(KVIMG_Size(2, 2), 24), Palette(PaletteSize) {
    KV_TRACE_FUNCTION();
    KV_AssertText(Options.FramesPerSecond > 0.0, "FramesPerSecond > 0.0", SourceFile);
    KV_AssertText(Options.Format >= 0 && Options.Format <= KVAVI_GeneratorOptions::Format_24Bit_MP4, "false",
                  SourceFile);
    IsRLE = IsRLEFormat(Options.Format);
    // With a user palette this is true from the start, so PrepareFrame never derives a palette
    // from the first frame.
    HavePalette = Options.UseUserPalette;
    if (HavePalette)
        Palette = Options.UserPalette;
    // No stream is opened for MP4: the encoder writes that file itself during Finish.
    if (Options.Format == KVAVI_GeneratorOptions::Format_24Bit_MP4) {
        Options.AVIFileName.SetExtension("mp4");
        return;
    }
    Movie = std::make_unique<KV_FileReplacement>(Options.AVIFileName.GetAbsolutePathName());
    FileSink = Movie->OpenSink();
    // The formatter was built on the empty sink, so it is rebuilt here, as it is wherever FileSink
    // is assigned.
    Formatter = KV_BinaryStreamFormatter(FileSink);
    FileOpen = true;
}

KVAVI_Generator::~KVAVI_Generator() {
    try {
        // Both steps do nothing after a successful Finish, which has already released the movie
        // file and cleared the folder name.
        DiscardTemporaryFile();
        if (!FrameImagesDirectory.IsEmpty())
            DeleteFrameImagesDirectory();
    } catch (...) {
        // A destructor reports nothing; what could not be removed stays under its temporary name.
    }
}

void KVAVI_Generator::DiscardTemporaryFile() {
    if (FileOpen) {
        // The sink and its formatter let go of the stream before the replacement object that owns
        // the temporary file is destroyed. Repeated calls are harmless, since FileOpen is then
        // false and Movie empty.
        FileSink = KV_SeekableStreamSink();
        Formatter = KV_BinaryStreamFormatter(FileSink);
        FileOpen = false;
    }
    Movie.reset();
}

// Expresses the frame rate as the fraction Rate / Scale, which the stream header needs. 25 gives
// 25 / 1, and 29.97 gives 29970 / 1000.
void KVAVI_Generator::ComputeRateAndScale(double FramesPerSecond, uint32_t &Rate, uint32_t &Scale) {
    KV_AssertText(FramesPerSecond > 0.0, "FramesPerSecond > 0.0", SourceFile);
    const double F = FramesPerSecond;
    if (F >= 0.999999) {
        const double r = std::ceil(F - 0.5);
        Scale = std::fabs(F - r) <= 0.0001 ? 1 : 1000;
    } else {
        // The constant is the natural logarithm of 10, so this is 1000 / F cut to a whole number.
        // A rate of 0.3 gives Scale 3333 and Rate 1000, which keeps precision that a fixed scale
        // would lose for slow movies.
        Scale = uint32_t(std::exp((3.0 - std::log10(F)) * 2.302585092994046));
    }
    Rate = uint32_t(std::ceil(double(Scale) * F - 0.5));
}

// Brings a frame to the one size and pixel depth that the headers declare for the whole movie.
// Resizing comes first, so an optimized palette is computed from the pixels that are really
// stored.
KVIMG_Image KVAVI_Generator::PrepareFrame(KVIMG_Image Image) {
    if (Image.GetSize() != KVIMG_Size(Options.FrameSize.x, Options.FrameSize.y))
        Image = KVIMG_Resize(Image, KVIMG_Size(Options.FrameSize.x, Options.FrameSize.y),
                             KVIMG_ResizeMethod_Smooth);
    switch (Options.Format) {
    case KVAVI_GeneratorOptions::Format_24Bit_Uncompressed:
    case KVAVI_GeneratorOptions::Format_24Bit_MP4:
        return KVIMG_Insure24Bits(Image);
    case KVAVI_GeneratorOptions::Format_8Bit_Grayscale_Uncompressed:
    case KVAVI_GeneratorOptions::Format_8Bit_Grayscale_RLE:
        return KVIMG_ConvertTo8Bit(Image, KVIMG_PaletteDetermination_Grayscale);
    case KVAVI_GeneratorOptions::Format_8Bit_OptimizedPalette_Uncompressed:
    case KVAVI_GeneratorOptions::Format_8Bit_OptimizedPalette_RLE:
        // The file holds a single palette, written with the first frame. Later frames are
        // therefore mapped to that same palette; one computed anew for each frame would show wrong
        // colours.
        if (HavePalette)
            return KVIMG_ConvertTo8BitWithUserSpecifiedPalette(Image, Palette);
        Image = KVIMG_ConvertTo8Bit(Image, KVIMG_PaletteDetermination_Optimized);
        Palette = Image.GetPalette();
        HavePalette = true;
        return Image;
    }
    KV_AssertFailed("false", SourceFile);
    return Image;
}

void KVAVI_Generator::AddFrame(KVIMG_Image Image) {
    KV_TRACE_FUNCTION();
    // Conversion must precede InitializeFile, which takes the palette, dimensions and data size
    // from the converted frame.
    const KVIMG_Image frame = PrepareFrame(Image);
    if (IsFirstFrame) {
        if (Options.Format == KVAVI_GeneratorOptions::Format_24Bit_MP4)
            PrepareFrameImagesDirectory();
        else
            InitializeFile(frame);
        IsFirstFrame = false;
    }
    if (Options.Format == KVAVI_GeneratorOptions::Format_24Bit_MP4) {
        // Numbering starts at 1 with six digits, as in Frame000001.png, and must match the pattern
        // given to ffmpeg in BuildEncoderArguments.
        const KV_FileName frameFile(FrameImagesDirectory + "Frame" +
                                    KV_ToString(FrameCount + 1, "[width=6][padchar=0]") + ".png");
        KV_TRACE_NAMED_VARIABLE("FrameImageFileName", frameFile.GetPathName());
        KVIMGIO_SaveToFile_PNG(frame, frameFile);
    } else {
        WriteFrameChunk(frame);
    }
    ++FrameCount;
}

void KVAVI_Generator::CheckFileStaysAddressable(int64_t ChunkStart, int64_t DataSize, int64_t NumIndexEntries,
                                                const KV_FileName &MovieFileName) {
    // Counts this frame's chunk and also the index that Finish will still append, with one entry
    // more than now. For a first frame of 100 bytes at 2048 that is 2048 + 8 + 100 + 8 + 16 =
    // 2180.
    const int64_t end =
        ChunkStart + ChunkHeaderSize + DataSize + ChunkHeaderSize + IndexEntrySize * (NumIndexEntries + 1);
    if (end > MaximumFilePosition)
        throw KV_Exception(
            "Movie file too large",
            KV_Format(
                "The movie \"{$1}\" cannot take frame {$2}: the AVI file would grow past {$3} bytes, the "
                "largest size its 32-bit positions can address.  Use fewer or smaller frames.",
                MovieFileName.GetAbsolutePathName(), KV_ToString((long long)NumIndexEntries + 1),
                KV_ToString((long long)MaximumFilePosition)));
}

void KVAVI_Generator::WriteFrameChunk(const KVIMG_Image &Frame) {
    // Zero marks a key frame. With an interval of 3, frames 0, 3 and 6 are key frames.
    const int32_t k = FrameCount % Options.KeyFrameInterval;
    KV_String rle;
    const uint8_t *data = Frame.GetRawImageData();
    int32_t size = Frame.GetRawImageDataSize();
    if (IsRLE) {
        // A key frame is encoded without reference to its predecessor, so playback can start
        // there. Other frames store just what changed.
        rle = KVAVI_CompressImage_RLE(Frame, k != 0 ? &PreviousFrameImage : nullptr);
        data = reinterpret_cast<const uint8_t *>(rle.GetCharPtr());
        size = rle.GetLength();
    }
    const int64_t position = FileSink.GetPosition();
    // The check runs before any byte of the frame is written. On failure the temporary file is
    // dropped, and a later Finish sees FileOpen false and leaves the destination alone.
    try {
        CheckFileStaysAddressable(position, size, int64_t(Index.size()), Options.AVIFileName);
    } catch (...) {
        DiscardTemporaryFile();
        throw;
    }
    IndexInfoType entry{};
    std::memcpy(entry.ChunkId, k == 0 ? "00db" : "00dc", 4);
    entry.Flags = k == 0 ? KeyFrameFlag : 0;
    // Offsets count from the "movi" code, not from the start of the file, so the first frame has
    // offset 4.
    entry.ChunkOffset = uint32_t(position - MoviPosition);
    entry.ChunkSize = uint32_t(size);
    Index.push_back(entry);
    FileSink.Put(entry.ChunkId, 4);
    Formatter.PutUint32(entry.ChunkSize);
    // No pad byte follows, although RIFF chunks must start at even positions: raw rows are
    // multiples of four bytes, and the RLE encoder emits an even number of bytes in each step.
    FileSink.Put(data, size);
    // Keeps the pixels, not the encoded data, as the base for the next frame's comparison.
    PreviousFrameImage = Frame;
}

void WritePalette(KV_BinaryStreamFormatter &formatter, const KVIMG_Palette &palette) {
    const int32_t n = palette.GetNumColors();
    KV_AssertText(n <= PaletteSize, "NumColorsInPalette <= MaxNumColorsInPalette", SourceFile);
    // Always writes all 256 entries, because the header sizes count 1024 palette bytes. Entries
    // beyond the palette's own colours stay zero, as does the fourth byte of each.
    uint8_t entries[PaletteSize * 4] = {};
    for (int32_t i = 0; i < std::min(n, PaletteSize); ++i) {
        entries[4 * i] = palette[i].GetBlue();
        entries[4 * i + 1] = palette[i].GetGreen();
        entries[4 * i + 2] = palette[i].GetRed();
    }
    formatter.GetSink().Put(entries, sizeof entries);
}

void KVAVI_Generator::InitializeFile(const KVIMG_Image &FirstFrame) {
    KV_TRACE_FUNCTION();
    KV_AssertText(Options.Format != KVAVI_GeneratorOptions::Format_24Bit_MP4,
                  "Options.Format != KVAVI_GeneratorOptions::Format_24Bit_MP4", SourceFile);
    const bool eightBit = IsEightBit(Options.Format);
    // Serves as the suggested buffer size in the headers, before any frame is compressed. It is
    // doubled for RLE because encoded data can outgrow the pixels: a run of a single pixel takes
    // two bytes.
    const uint32_t frameDataSize = uint32_t(FirstFrame.GetRawImageDataSize()) * (IsRLE ? 2 : 1);
    uint32_t rate = 0, scale = 0;
    ComputeRateAndScale(Options.FramesPerSecond, rate, scale);
    KV_BinaryStreamFormatter &f = Formatter;
    // Stands in for values known only at the end. The position of each is recorded just before it
    // is written, and FinishAVI overwrites it.
    const char placeholder[] = "####";

    PutCode(f, "RIFF");
    RIFFSizePosition = FileSink.GetPosition();
    PutCode(f, placeholder);
    PutCode(f, "AVI ");
    PutCode(f, "LIST");
    // Counts what follows this field: 4 for "hdrl", 64 for the main header chunk and 124 for the
    // stream list, 192 in all. The palette adds 1024.
    f.PutUint32(eightBit ? 1216 : 192);
    PutCode(f, "hdrl");
    PutCode(f, "avih");
    f.PutUint32(56);
    // Microseconds per frame, rounded: 25 frames per second give 40000.
    f.PutUint32(uint32_t(std::ceil(1.0 / Options.FramesPerSecond * 1000000.0 - 0.5)));
    f.PutUint32(uint32_t(double(frameDataSize) * Options.FramesPerSecond));
    f.PutUint32(0);
    f.PutUint32(0x810);
    TotalFramesPosition = FileSink.GetPosition();
    PutCode(f, placeholder);
    f.PutUint32(0);
    f.PutUint32(1);
    f.PutUint32(frameDataSize);
    f.PutUint32(uint32_t(Options.FrameSize.x));
    f.PutUint32(uint32_t(Options.FrameSize.y));
    for (int i = 0; i < 4; ++i)
        f.PutUint32(0);

    PutCode(f, "LIST");
    // Made up of 4 for "strl", 64 for the stream header chunk and 48 for the format chunk, plus
    // 1024 with a palette.
    f.PutUint32(eightBit ? 1140 : 116);
    PutCode(f, "strl");
    PutCode(f, "strh");
    f.PutUint32(56);
    PutCode(f, "vids");
    f.PutUint32(0); // handler
    f.PutUint32(0); // flags
    f.PutUint32(0); // priority and language
    f.PutUint32(0); // initial frames
    // The scale comes before the rate; players divide the second by the first.
    f.PutUint32(scale);
    f.PutUint32(rate);
    f.PutUint32(0); // start
    StreamLengthPosition = FileSink.GetPosition();
    PutCode(f, placeholder);
    f.PutUint32(frameDataSize);
    f.PutUint32(0); // quality
    f.PutUint32(0); // sample size
    f.PutUint16(0);
    f.PutUint16(0);
    f.PutUint16(uint16_t(Options.FrameSize.x));
    f.PutUint16(uint16_t(Options.FrameSize.y));

    PutCode(f, "strf");
    // The 40-byte bitmap header, followed by the 1024-byte palette for 8-bit movies.
    f.PutUint32(eightBit ? 1064 : 40);
    f.PutUint32(40);
    f.PutInt32(FirstFrame.GetWidth());
    f.PutInt32(FirstFrame.GetHeight());
    f.PutUint16(1);
    f.PutUint16(eightBit ? 8 : 24);
    // The bitmap header's compression field: 1 means RLE8, 0 uncompressed pixels.
    f.PutUint32(IsRLE ? 1 : 0);
    f.PutUint32(frameDataSize);
    f.PutInt32(0);
    f.PutInt32(0);
    f.PutUint32(eightBit ? 256 : 0);
    f.PutUint32(eightBit ? 256 : 0);
    if (eightBit)
        WritePalette(f, FirstFrame.GetPalette());

    // Filler that makes the first frame chunk start at exactly 2048, or 4096 with a palette. Any
    // change in the header sizes above has to be balanced here.
    const uint32_t junkSize = eightBit ? 2840 : 1816;
    PutCode(f, "JUNK");
    f.PutUint32(junkSize);
    const std::string zeros(junkSize, '\0');
    FileSink.Put(zeros.data(), int32_t(zeros.size()));

    PutCode(f, "LIST");
    MoviSizePosition = FileSink.GetPosition();
    PutCode(f, placeholder);
    // Taken before the code is written, because the index offsets are measured from the code's
    // first byte.
    MoviPosition = FileSink.GetPosition();
    PutCode(f, "movi");
}

void KVAVI_Generator::Finish() {
    KV_TRACE_FUNCTION();
    // A cancelled movie is treated like one without frames: the partial work is removed and
    // nothing is put in place.
    const bool cancelled = KV_CurrentOperationCanceled();
    if (Options.Format == KVAVI_GeneratorOptions::Format_24Bit_MP4) {
        // Without frames the folder was never created and its name is empty, which
        // DeleteFrameImagesDirectory would reject; hence the second test.
        if (!cancelled && FrameCount > 0)
            FinishMP4();
        else if (!FrameImagesDirectory.IsEmpty())
            DeleteFrameImagesDirectory();
        return;
    }
    // A movie whose file was discarded (a frame it could not take) has nothing left to finish.
    if (cancelled || FrameCount == 0 || !FileOpen) {
        DiscardTemporaryFile();
        return;
    }
    FinishAVI();
}

void KVAVI_Generator::FinishAVI() {
    KV_BinaryStreamFormatter &f = Formatter;
    // The index starts where the last frame ended, so this position also marks the end of the
    // frame list.
    IndexChunkPosition = FileSink.GetPosition();
    PutCode(f, "idx1");
    f.PutUint32(uint32_t(IndexEntrySize * Index.size()));
    for (const IndexInfoType &entry : Index) {
        FileSink.Put(entry.ChunkId, 4);
        f.PutUint32(entry.Flags);
        f.PutUint32(entry.ChunkOffset);
        f.PutUint32(entry.ChunkSize);
    }
    // Must be read before the patches below, which move the stream back into the headers.
    EndOfFilePosition = FileSink.GetPosition();
    auto patch = [&](int64_t position, int64_t value) {
        FileSink.SetPosition(position, KV_SeekableStreamSink::PositionReferencePoint_Start);
        f.PutUint32(uint32_t(value));
    };
    // A chunk size leaves out its own four bytes and all before them. For a single 24-bit frame of
    // 100 bytes the index starts at 2156 and this field lies at 2040, giving 112: the "movi" code
    // and a chunk of 108.
    patch(MoviSizePosition, IndexChunkPosition - MoviSizePosition - 4);
    patch(RIFFSizePosition, EndOfFilePosition - RIFFSizePosition - 4);
    patch(TotalFramesPosition, FrameCount);
    patch(StreamLengthPosition, FrameCount);
    // The stream is released before Replace, so the file is no longer held open here when it takes
    // its final name.
    FileSink = KV_SeekableStreamSink();
    Formatter = KV_BinaryStreamFormatter(FileSink);
    FileOpen = false;
    const bool replaced = Movie->Replace();
    Movie.reset();
    if (!replaced)
        throw KV_Exception("Error occurred while writing to file",
                           KV_Format("The movie \"{$1}\" could not be put in place.",
                                     Options.AVIFileName.GetAbsolutePathName()));
}

std::vector<KV_String> KVAVI_Generator::BuildEncoderArguments(const KVAVI_GeneratorOptions &options,
                                                              const KV_String &FrameImagesDirectory,
                                                              const KV_String &OutputFileName) {
    // The rate is passed twice: before the input it sets how fast the images are read, after it
    // the rate of the movie, so that no frame is dropped or doubled.
    const KV_String rate = KV_ToString(options.FramesPerSecond);
    return {options.FFMpegProgramLocation + "ffmpeg", "-r", rate, "-f", "image2", "-i",
            FrameImagesDirectory + "Frame%06d.png", "-r", rate, "-g", KV_ToString(options.KeyFrameInterval),
            // Common players decode only 4:2:0 H.264, whose chroma planes need even dimensions: an
            // odd frame gets one blank column or row.
            "-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-pix_fmt", "yuv420p", "-y", OutputFileName};
}

void KVAVI_Generator::FinishMP4() {
    KV_TRACE_FUNCTION();
    const KV_FileName movie(Options.AVIFileName.GetAbsolutePathName());
    try {
        const KV_String program = Options.FFMpegProgramLocation + "ffmpeg";
        if (program.IsEmpty() || (program.GetFirstChar() != '/' && program.GetFirstChar() != '\\'))
            throw KV_Exception(
                "Error running ffmpeg",
                KV_Format("The encoder program \"{$1}\" is not named by an absolute path.  Set the "
                          "folder of ffmpeg to the full path of its folder.",
                          program));
        // ffmpeg tells the container by the extension of the file it writes.
        KV_FileReplacementOptions options;
        options.TemporaryExtension = "mp4";
        // The encoder writes to a temporary name, so a failed run does not leave a broken file
        // under the movie's own name.
        KV_FileReplacement encoded(movie.GetPathName(), options);
        const KV_FileName output(encoded.GetTemporaryName());
        std::vector<std::string> argv;
        // The output is named without its folder, which KV_ExecuteProcess receives separately
        // below.
        for (const KV_String &a : BuildEncoderArguments(Options, FrameImagesDirectory, output.GetFileName()))
            argv.push_back(Str(a));
        const KV_String commandLine = Kv(W32SI_BuildCommandLine(argv));
        KV_TRACE_NOTE("Finish", "running ffmpeg");
        KV_TRACE_NAMED_VARIABLE("EncoderCommandLine", commandLine);
        const int32_t exitCode = KV_ExecuteProcess(commandLine, output.GetPath());
        // An exit code of zero is not enough: the file must also exist and have contents before it
        // may replace the movie.
        if (exitCode != 0 || !KV_FileUtils::FileExists(output) || KV_FileUtils::GetFileSize(output) <= 0)
            throw KV_Exception(
                "Error running ffmpeg",
                KV_Format("ffmpeg ended with the exit code {$1} {$2}while making the movie \"{$3}\" from the "
                          "frames in \"{$4}\".  The movie was not written.",
                          KV_ToString(exitCode), exitCode == 0 ? "but left no movie file " : "",
                          movie.GetPathName(), FrameImagesDirectory));
        if (!encoded.Replace())
            throw KV_Exception(
                "Error occurred while writing to file",
                KV_Format("The movie \"{$1}\" could not be put in place.", movie.GetPathName()));
    } catch (...) {
        // The frame images go on failure as well as on success; rethrowing keeps the original
        // error for the caller.
        DeleteFrameImagesDirectory();
        throw;
    }
    DeleteFrameImagesDirectory();
}

void KVAVI_Generator::PrepareFrameImagesDirectory() {
    KV_TRACE_FUNCTION();
    // By default the frames are placed beside the movie.
    const KV_String base = Options.TempDirectory.IsEmpty()
                               ? KV_FileName(Options.AVIFileName.GetAbsolutePathName()).GetPath()
                               : Options.TempDirectory;
    FrameImagesDirectory = WithTrailingSeparator(base) + KVAVI_TempFrameImageSuffix;
    KV_TRACE_NAMED_VARIABLE("FrameImagesDirectory", FrameImagesDirectory);
    KV_TRACE_NOTE("AddFrame", "creating temp frame directory");
    // Leftovers of an interrupted run must go first. If ten old images were there and six new ones
    // were written, ffmpeg would follow the numbering and append four old frames.
    RemoveFolderOrLink(FrameImagesDirectory);
    KV_FileUtils::CreateDirectoryA(FrameImagesDirectory, KV_FileUtils::ActionIfError_Throw);
}

void KVAVI_Generator::DeleteFrameImagesDirectory() {
    KV_TRACE_FUNCTION();
    KV_TRACE_NOTE("Finish", "deleting frame directory");
    KV_AssertText(FrameImagesDirectory.EndsWith(KVAVI_TempFrameImageSuffix),
                  "FrameImagesDirectory.EndsWith (KVAVI_TempFrameImageSuffix)", SourceFile);
    // Repeats the asserted condition, since an assertion may let execution continue and this call
    // deletes a whole tree.
    if (FrameImagesDirectory.EndsWith(KVAVI_TempFrameImageSuffix))
        RemoveFolderOrLink(FrameImagesDirectory);
    // Clearing the name tells the destructor that no folder is left to remove.
    FrameImagesDirectory = KV_String();
}

// --- RLE8 ---------------------------------------------------------------------------------------

void CompressImage_RLE_EncodeRun(std::string &out, const uint8_t *b, int32_t N) {
    // Emits either a run, as count and value, or a literal block, as zero, count, the pixels and a
    // pad byte if the count is odd. Counts fit one byte, so 300 equal pixels become runs of 255
    // and 45.
    while (N > 0) {
        const int32_t L = std::min(N, 255);
        // A literal block pays off only when no repetition is close. The pixels 1 2 3 3 start with
        // a run of one, 01 01, and the remaining three go out as 00 03 02 03 03 00. Literal
        // lengths never fall below 3, because 0, 1 and 2 after a zero byte are control codes.
        const bool literal =
            N >= 3 && b[0] != b[1] && (N == 3 || (b[2] != b[3] && !(N >= 6 && b[3] == b[4] && b[4] == b[5])));
        int32_t length = 0;
        if (!literal) {
            length = 1;
            while (length < L && b[length] == b[0])
                ++length;
            out += char(length);
            out += char(b[0]);
        } else {
            length = L;
            if (L != 3) {
                // Ends the block where three equal pixels begin, so that they become a run. For 1
                // 2 3 4 5 5 5 5 the match is at k = 6, giving a literal of 4 and then 04 05.
                for (int32_t k = 4; k <= L - 1; ++k)
                    if (b[k - 2] == b[k - 1] && b[k - 1] == b[k]) {
                        length = k - 2;
                        // Taking one pixel of the coming run avoids the pad byte: 1 2 3 4 5 6 6 6
                        // 6 gives a literal of 6 and a run of three.
                        if (length % 2)
                            ++length;
                        break;
                    }
            }
            out += char(0);
            out += char(length);
            out.append(reinterpret_cast<const char *>(b), size_t(length));
            if (length % 2)
                out += char(0);
        }
        b += length;
        N -= length;
    }
}

// Moves right without drawing, using the code 00 02 with a column and a row distance. A skip of
// 300 becomes 00 02 FF 00 and 00 02 2D 00.
void CompressImage_RLE_EncodeHorizontalSkip(std::string &out, int32_t count) {
    while (count > 0) {
        const int32_t step = std::min(count, 255);
        out += char(0);
        out += char(2);
        out += char(step);
        out += char(0);
        count -= step;
    }
}

void CompressImage_RLE_EncodeDeltaRun(std::string &out, const uint8_t *pixels, const uint8_t *previous,
                                      int32_t count) {
    int32_t i = 0;
    while (i < count) {
        int32_t s = 0;
        while (i + s < count && pixels[i + s] == previous[i + s])
            ++s;
        // Unchanged pixels at the end of a row need no skip, as the caller's end-of-line code
        // passes over them.
        if (i + s == count)
            return;
        CompressImage_RLE_EncodeHorizontalSkip(out, s);
        i += s;
        int32_t end = count;
        // A changed stretch ends only at four unchanged pixels in a row, since a skip itself costs
        // four bytes. If only the third of eight pixels changes to 9, the result is 00 02 02 00
        // for the skip and 01 09 for the pixel.
        for (int32_t j = i + 1; j + 3 < count; ++j)
            if (pixels[j] == previous[j] && pixels[j + 1] == previous[j + 1] &&
                pixels[j + 2] == previous[j + 2] && pixels[j + 3] == previous[j + 3]) {
                end = j;
                break;
            }
        CompressImage_RLE_EncodeRun(out, pixels + i, end - i);
        i = end;
    }
}

KV_String KVAVI_CompressImage_RLE(const KVIMG_Image &FrameImage, const KVIMG_Image *PreviousFrameImage) {
    KV_AssertText(FrameImage.GetBitsPerPixel() == 8, "FrameImage.GetBitsPerPixel() == 8", SourceFile);
    if (FrameImage.GetBitsPerPixel() != 8)
        throw KV_Exception("Cannot compress frame", "Only 8-bit frames can be compressed with RLE.");
    // A previous frame of another size or depth cannot be compared pixel by pixel, so the frame is
    // then encoded in full.
    const bool delta = PreviousFrameImage && PreviousFrameImage->GetSize() == FrameImage.GetSize() &&
                       PreviousFrameImage->GetBitsPerPixel() == 8;
    const int32_t width = FrameImage.GetWidth();
    std::string out;
    out.reserve(size_t(FrameImage.GetRawImageDataSize()) / 4 + 64);
    for (int32_t y = 0; y < FrameImage.GetHeight(); ++y) {
        const uint8_t *row = FrameImage.Get8BPPScanLine_ReadOnly(y);
        if (delta)
            CompressImage_RLE_EncodeDeltaRun(out, row, PreviousFrameImage->Get8BPPScanLine_ReadOnly(y),
                                             width);
        else
            CompressImage_RLE_EncodeRun(out, row, width);
        // Two zero bytes end each row, even one without changes, which keeps the decoder's row in
        // step with y.
        out += char(0);
        out += char(0);
    }
    // The code 00 01 marks the end of the bitmap.
    out += char(0);
    out += char(1);
    return Kv(out);
}
