/*
 * Loads and saves images as BMP, GIF, JPG, PNG and TIF, and handles TGA through files alone. A
 * load turns a file, resource or URI into a byte string, lets the detectors find the format, reads
 * size and depth, allocates a matching KVIMG_Image and has the image kit fill it. A save converts
 * the depth where the format needs it, has the kit encode into a block and copies that into a
 * string. Kit return codes become KV_Exception, to which the file and URI functions append the
 * name concerned.
 */
#include "KVIMGIO_ImageFile.h"

#include "KVIMG_ColorQuantization.h"
#include "KVIMG_ImageTransformations.h"
#include "KVIMG_VictorErrorCheck.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Array.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_ResourceStreamSource.h"
#include "KV_StringStream.h"
#include "KV_StringSubroutines.h"

#include "imgkit.h"

#include <cstring>

namespace {

constexpr const char *SourceFile = "lib/KVIMGIO/KVIMGIO_ImageFile";

// The row order matters: GetImageFormatInformation picks rows by number, and the count of 5 is
// repeated where the table is iterated and where the extensions are joined. Being local to the
// function, the table is built on first use and so is ready even for callers that run during
// static initialisation.
const KVIMGIO_SupportedImageFormatInformation *FormatTable() {
    static const KVIMGIO_SupportedImageFormatInformation Table[5] = {
        {"BMP", "bmp", "Microsoft Windows Bitmap", "1, 4, 8, 16, 24 and 32-bit"},
        {"GIF", "gif", "GIF", "1 and 8-bit"},
        {"JPG", "jpg, jpeg, jif, jiff", "JPEG", "8 and 24-bit"},
        {"PNG", "png", "Portable Network Graphics", "1, 4, 8, 16, 24, 32 and 64-bit"},
        {"TIF", "tif, tiff", "Tagged Image File Format", "1, 8 and 24-bit, uncompressed"},
    };
    return Table;
}

using InfoFunction = int (*)(const void *, size_t, IMGKIT_FILEINFO *);

// Returns the kit's code, where 0 means that info has been filled; other codes are left to the
// caller, which either throws or treats the buffer as not being of that format.
int ReadInfo(InfoFunction f, const KV_String &buffer, IMGKIT_FILEINFO &info) {
    return f(buffer.GetCharPtr(), size_t(buffer.GetLength()), &info);
}

// Builds the value byte by byte, so neither the alignment of p nor the byte order of the machine
// matters. The unsigned view keeps bytes above 127 from being sign-extended: 28 00 00 00 in hex
// gives 40.
uint32_t LittleEndian32(const char *p) {
    const auto *u = reinterpret_cast<const uint8_t *>(p);
    return uint32_t(u[0]) | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24);
}

// A packed DIB (an information header without a file header) given a file header in front; any
// other buffer as it is.
KV_String WithFileHeader(const KV_String &buffer, bool &added) {
    added = false;
    // A packed DIB starts with the size of its information header, 40. The length test comes
    // first, since the size field and the bit count at offset 14 are read straight from the
    // buffer.
    if (buffer.GetLength() < 40 || LittleEndian32(buffer.GetCharPtr()) != 40)
        return buffer;
    const auto *u = reinterpret_cast<const uint8_t *>(buffer.GetCharPtr());
    const uint32_t bitCount = uint32_t(u[14]) | (uint32_t(u[15]) << 8);
    // Keeps the shift below within range and turns away buffers that merely happen to start with
    // 40.
    if (bitCount < 1 || bitCount > 32)
        return buffer;
    IMGKIT_BITMAPFILEHEADER header{};
    header.bfType = 0x4D42; // "BM"
    header.bfSize = uint32_t(buffer.GetLength()) + 14;
    // The pixels follow 14 bytes of file header, 40 of information header and, up to 8 bits, a
    // full palette of 4-byte entries. That is 54 + 4 * 2 = 62 at 1 bit, 54 + 64 = 118 at 4 bits
    // and 54 + 1024 = 1078 at 8 bits.
    header.bfOffBits = bitCount <= 8 ? 54 + 4 * (1u << bitCount) : 54;
    // Tells the caller that the result differs from its buffer, so that an unchanged buffer is not
    // read a second time.
    added = true;
    return KV_String(reinterpret_cast<const char *>(&header), 14, buffer.GetCharPtr(), buffer.GetLength());
}

// Reads the BMP header from the buffer, else from the buffer with a file header in front; gives
// the code of the first reading when both fail, and the buffer that worked.
int ReadBMPInfo(const KV_String &buffer, IMGKIT_FILEINFO &info, KV_String &used) {
    const int first = ReadInfo(imgkit_bmpinfofrombuffer, buffer, info);
    if (first == 0) {
        used = buffer;
        return 0;
    }
    bool added;
    // A second reading makes sense only if a header was really put in front. On success the framed
    // copy goes out through used, because the loader has to decode the same bytes that the
    // information was read from.
    const KV_String framed = WithFileHeader(buffer, added);
    if (added && ReadInfo(imgkit_bmpinfofrombuffer, framed, info) == 0) {
        used = framed;
        return 0;
    }
    // The first code describes the buffer the caller passed, not the framed copy made here. In
    // this case used has not been set.
    return first;
}

KVIMG_ImageInfo InfoOf(const IMGKIT_FILEINFO &info) {
    KVIMG_ImageInfo result;
    result.Width = info.width;
    result.Height = info.height;
    result.BitsPerPixel = info.bits_per_pixel;
    result.IsValid = true;
    return result;
}

// A buffer that is too short or that the kit refuses yields a default KVIMG_ImageInfo instead of
// an exception; callers look at IsValid, which InfoOf sets on success.
KVIMG_ImageInfo GetInfo(const KV_String &buffer, int32_t minimum, InfoFunction f) {
    KVIMG_ImageInfo result;
    IMGKIT_FILEINFO info;
    if (buffer.GetLength() < minimum || ReadInfo(f, buffer, info) != 0)
        return result;
    return InfoOf(info);
}

// The depth an image is made at for a file's reported bits per pixel: 1, 8 or 24.
int32_t PaletteOrRGBDepth(int32_t bits) {
    // Rounds up to the next depth: 4 becomes 8, while 16, 32 and 64 all become 24. Callers that
    // want to keep 32 bits have to test for it before calling.
    return bits == 1 ? 1 : (bits <= 8 ? 8 : 24);
}

// Takes over the block: it is freed here on the normal path and also before the size error is
// thrown, so the caller must not free it again.
KV_String BlockToString(IMGKIT_BLOCK &block) {
    // A KV_String length is an int32_t, so a larger block could not be described by the cast
    // below.
    if (block.size > size_t(INT32_MAX)) {
        imgkit_freeblock(&block);
        KVIMG_VictorErrorCheck(IMGKIT_NO_MEMORY);
    }
    KV_String result(reinterpret_cast<const char *>(block.data), int32_t(block.size));
    imgkit_freeblock(&block);
    return result;
}

// The callable gets the block to fill and returns a kit code. The block is released before the
// check because KVIMG_VictorErrorCheck throws for a failing code and nothing after it would run.
template <class F> KV_String SaveWith(F save) {
    IMGKIT_BLOCK block;
    const int rc = save(&block);
    if (rc != 0) {
        imgkit_freeblock(&block);
        KVIMG_VictorErrorCheck(rc);
    }
    return BlockToString(block);
}

// Runs f; a KV_Exception on the way gets the sentence about the file appended.
template <class F>
auto WithFileContext(const char *sentence, const KV_FileName &fileName, F f) -> decltype(f()) {
    // The exception is caught by reference and passed on with a bare throw, so the same object
    // travels further with its longer description. Other exception types go through untouched. The
    // return type follows f, which lets one function serve loads that return an image and saves
    // that return nothing.
    try {
        return f();
    } catch (KV_Exception &e) {
        e.AppendToDescription(KV_Format(sentence, fileName.GetPathName()));
        throw;
    }
}

template <class F> KVIMG_Image ReadingFile(const KV_FileName &fileName, F read) {
    return WithFileContext("This error occurred while processing file \"{$1}\".", fileName, read);
}

template <class F> void SavingFile(const KV_FileName &fileName, F save) {
    WithFileContext("This error occurred while saving to file \"{$1}\".", fileName, save);
}

// The formats in the order the detectors are asked.
struct Codec {
    // Detect and Load belong together: Load is called on a buffer that Detect has accepted. The
    // options reach each loader through the same signature, though PNG is the one format that uses
    // them.
    KVIMGIO_ImageFormatBestGuessType Guess;
    bool (*Detect)(const KV_String &);
    KVIMG_Image (*Load)(const KV_String &, uint32_t);
};

// The first entry whose detector accepts the buffer wins, so the order decides when a buffer
// passes more than one. The lambdas drop the options for loaders that take none; having no
// captures, they convert to plain function pointers.
const Codec Codecs[] = {
    {KVIMGIO_ImageFormatBestGuess_PNG, KVIMGIO_BufferContainsImage_PNG, KVIMGIO_LoadFromBuffer_PNG},
    {KVIMGIO_ImageFormatBestGuess_JPG, KVIMGIO_BufferContainsImage_JPG,
     [](const KV_String &b, uint32_t) { return KVIMGIO_LoadFromBuffer_JPG(b); }},
    {KVIMGIO_ImageFormatBestGuess_BMP, KVIMG_BufferContainsImage_BMP,
     [](const KV_String &b, uint32_t) { return KVIMG_LoadFromBuffer_BMP(b); }},
    {KVIMGIO_ImageFormatBestGuess_TIF, KVIMGIO_BufferContainsImage_TIF,
     [](const KV_String &b, uint32_t) { return KVIMGIO_LoadFromBuffer_TIF(b); }},
    {KVIMGIO_ImageFormatBestGuess_GIF, KVIMGIO_BufferContainsImage_GIF,
     [](const KV_String &b, uint32_t) { return KVIMGIO_LoadFromBuffer_GIF(b); }},
};

// Upper-casing first makes ".Png" and ".PNG" equal. The result is a hint: with None, or with a
// hint that proves wrong, KVIMGIO_LoadFromBuffer still goes by the content.
KVIMGIO_ImageFormatBestGuessType GuessFromExtension(const KV_FileName &fileName) {
    const KV_String e = KV_ToUpper(fileName.GetExtension());
    if (e == ".BMP")
        return KVIMGIO_ImageFormatBestGuess_BMP;
    if (e == ".JPG" || e == ".JPEG")
        return KVIMGIO_ImageFormatBestGuess_JPG;
    if (e == ".TIF" || e == ".TIFF")
        return KVIMGIO_ImageFormatBestGuess_TIF;
    if (e == ".PNG")
        return KVIMGIO_ImageFormatBestGuess_PNG;
    if (e == ".GIF")
        return KVIMGIO_ImageFormatBestGuess_GIF;
    return KVIMGIO_ImageFormatBestGuess_None;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Format table.

KV_String KVIMGIO_SupportedImageFormatInformation::GetDefaultExtension() const {
    return KV_ToLower(Name);
}

KV_ReadOnlyIterator<KV_String> KVIMGIO_SupportedImageFormatInformation::GetExtensionsIterator() const {
    KV_Vector<KV_String> pieces;
    KV_String rest = Extensions;
    // Cuts at each comma and strips the blanks around the piece: "tif, tiff" gives "tif", then "
    // tiff" becomes "tiff". The text after the last comma is a piece too, so a list without a
    // comma gives one entry.
    for (;;) {
        const int32_t comma = rest.FindIndexOfFirstOccurrence(',');
        const KV_String piece = comma == KV_NoMatch ? rest : rest.Left(comma);
        pieces.Append(KV_Strip(piece, Strip_Both, ' '));
        if (comma == KV_NoMatch)
            break;
        rest = rest.Remainder(comma + 1);
    }
    return KV_ReadOnlyIterator<KV_String>(new KV_AccumulatingIteratorReference<KV_String>(pieces));
}

bool KVIMGIO_SupportedImageFormatInformation::operator==(
    const KVIMGIO_SupportedImageFormatInformation &o) const {
    return Name == o.Name && Extensions == o.Extensions && Description == o.Description &&
           BitDepths == o.BitDepths;
}

KV_ReadOnlyIterator<KVIMGIO_SupportedImageFormatInformation>
KVIMGIO_GetSupportedImageFormatInformationIterator() {
    // The cast is there because the array iterator takes a pointer to non-const elements; wrapping
    // it in a read-only iterator keeps callers from changing the shared table.
    return KV_ReadOnlyIterator<KVIMGIO_SupportedImageFormatInformation>(
        new KV_ArrayIteratorReference<KVIMGIO_SupportedImageFormatInformation>(
            const_cast<KVIMGIO_SupportedImageFormatInformation *>(FormatTable()), 5));
}

// Joins the lists in row order with the same separator they use inside, so the result reads as one
// list: "bmp, gif, jpg, jpeg, jif, jiff, png, tif, tiff".
KV_String KVIMGIO_GetAllSupportedImageExtensions() {
    KV_String all;
    for (int32_t i = 0; i < 5; ++i) {
        if (i)
            all += ", ";
        all += FormatTable()[i].Extensions;
    }
    return all;
}

// ---------------------------------------------------------------------------------------------
// Detection and information.

bool KVIMGIO_BufferContainsImage_PNG(const KV_String &buffer) {
    // Checks the eight signature bytes and nothing else, so damage further on comes to light in
    // the loader. The cast on 137 is needed because that value does not fit a signed char without
    // narrowing.
    static const char Signature[8] = {char(137), 'P', 'N', 'G', 13, 10, 26, 10};
    return buffer.GetLength() >= 8 && std::memcmp(buffer.GetCharPtr(), Signature, 8) == 0;
}

bool KVIMGIO_BufferContainsImage_JPG(const KV_String &buffer) {
    if (buffer.GetLength() < 40)
        return false;
    // Compared as unsigned bytes, since 0xFF in a signed char would be -1 and never match. The
    // three marker bytes are tested first, which spares other formats the kit call that follows.
    const auto *u = reinterpret_cast<const uint8_t *>(buffer.GetCharPtr());
    IMGKIT_FILEINFO info;
    return u[0] == 0xFF && u[1] == 0xD8 && u[2] == 0xFF &&
           ReadInfo(imgkit_jpeginfofrombuffer, buffer, info) == 0;
}

bool KVIMG_BufferContainsImage_BMP(const KV_String &buffer) {
    IMGKIT_FILEINFO info;
    KV_String used;
    // Going through ReadBMPInfo means that a packed DIB without a file header counts as a BMP too.
    // The framed copy is dropped here, and the loader makes it again.
    return buffer.GetLength() >= 40 && ReadBMPInfo(buffer, info, used) == 0;
}

bool KVIMGIO_BufferContainsImage_TIF(const KV_String &buffer) {
    IMGKIT_FILEINFO info;
    return buffer.GetLength() >= 36 && ReadInfo(imgkit_tiffinfofrombuffer, buffer, info) == 0;
}

bool KVIMGIO_BufferContainsImage_GIF(const KV_String &buffer) {
    const char *p = buffer.GetCharPtr();
    // The length test has to stay in front, as the six signature bytes are read without further
    // checks. Both "GIF87a" and "GIF89a" pass.
    return buffer.GetLength() >= 6 && p[0] == 'G' && p[1] == 'I' && p[2] == 'F' && p[3] == '8' &&
           (p[4] == '7' || p[4] == '9') && p[5] == 'a';
}

bool KVIMGIO_BufferContainsImage(const KV_String &buffer) {
    for (const Codec &codec : Codecs)
        if (codec.Detect(buffer))
            return true;
    return false;
}

KVIMG_ImageInfo KVIMG_GetImageInfo_PNG(const KV_String &buffer) {
    return GetInfo(buffer, 104, imgkit_pnginfofrombuffer);
}
KVIMG_ImageInfo KVIMG_GetImageInfo_JPG(const KV_String &buffer) {
    return GetInfo(buffer, 40, imgkit_jpeginfofrombuffer);
}
KVIMG_ImageInfo KVIMG_GetImageInfo_TIF(const KV_String &buffer) {
    return GetInfo(buffer, 36, imgkit_tiffinfofrombuffer);
}
KVIMG_ImageInfo KVIMG_GetImageInfo_GIF(const KV_String &buffer) {
    return GetInfo(buffer, 36, imgkit_gifinfofrombuffer);
}
// BMP does not go through GetInfo because it needs the second attempt with a file header in front;
// otherwise the result follows the same rules.
KVIMG_ImageInfo KVIMG_GetImageInfo_BMP(const KV_String &buffer) {
    IMGKIT_FILEINFO info;
    KV_String used;
    if (buffer.GetLength() < 40 || ReadBMPInfo(buffer, info, used) != 0)
        return KVIMG_ImageInfo();
    return InfoOf(info);
}

KVIMG_ImageInfo KVIMG_GetImageInfo(const KV_String &buffer) {
    KVIMG_ImageInfo info;
    // Tries the formats in the same order as Codecs and stops at the first that yields valid
    // information. If none does, the invalid result of the last attempt is returned and nothing is
    // thrown.
    for (auto f : {KVIMG_GetImageInfo_PNG, KVIMG_GetImageInfo_JPG, KVIMG_GetImageInfo_BMP,
                   KVIMG_GetImageInfo_TIF, KVIMG_GetImageInfo_GIF}) {
        info = f(buffer);
        if (info.IsValid)
            return info;
    }
    return info;
}

// ---------------------------------------------------------------------------------------------
// Loading.

KVIMG_Image KVIMG_LoadFromBuffer_BMP(const KV_String &buffer) {
    IMGKIT_FILEINFO info;
    KV_String used;
    // Throws before an image is allocated, so width, height and depth below come from a header the
    // kit accepted.
    KVIMG_VictorErrorCheck(ReadBMPInfo(buffer, info, used));
    // BMP keeps 32 bits as they are, which PaletteOrRGBDepth would cut to 24. Of the rest, 4
    // becomes 8 and 16 becomes 24.
    const int32_t bits = info.bits_per_pixel == 32 ? 32 : PaletteOrRGBDepth(info.bits_per_pixel);
    KVIMG_Image image(KVIMG_Size(info.width, info.height), bits);
    // Decodes used and not buffer: for a packed DIB this is the copy with the file header, the
    // form in which ReadBMPInfo got it accepted.
    KVIMG_VictorErrorCheck(
        imgkit_loadbmpfrombuffer(used.GetCharPtr(), size_t(used.GetLength()), KVIMG_GetImgDes(image)));
    return image;
}

KVIMG_Image KVIMGIO_LoadFromBuffer_GIF(const KV_String &buffer) {
    IMGKIT_FILEINFO info;
    KVIMG_VictorErrorCheck(ReadInfo(imgkit_gifinfofrombuffer, buffer, info));
    KVIMG_Image image(KVIMG_Size(info.width, info.height), info.bits_per_pixel == 1 ? 1 : 8);
    KVIMG_VictorErrorCheck(
        imgkit_loadgiffrombuffer(buffer.GetCharPtr(), size_t(buffer.GetLength()), KVIMG_GetImgDes(image)));
    return image;
}

KVIMG_Image KVIMGIO_LoadFromBuffer_JPG(const KV_String &buffer) {
    IMGKIT_FILEINFO info;
    KVIMG_VictorErrorCheck(ReadInfo(imgkit_jpeginfofrombuffer, buffer, info));
    // Greyscale files get an 8-bit image and colour files a 24-bit one.
    KVIMG_Image image(KVIMG_Size(info.width, info.height), info.bits_per_pixel <= 8 ? 8 : 24);
    KVIMG_VictorErrorCheck(
        imgkit_loadjpgfrombuffer(buffer.GetCharPtr(), size_t(buffer.GetLength()), KVIMG_GetImgDes(image)));
    return image;
}

KVIMG_Image KVIMGIO_LoadFromBuffer_PNG(const KV_String &buffer, uint32_t options) {
    IMGKIT_FILEINFO info;
    KVIMG_VictorErrorCheck(ReadInfo(imgkit_pnginfofrombuffer, buffer, info));
    const KVIMG_Size size(info.width, info.height);
    KVIMG_Image image(size, PaletteOrRGBDepth(info.bits_per_pixel));
    // In PNG, colour types 4 and 6 are grey with alpha and RGB with alpha. Without the option, or
    // for other colour types, the result has 1, 8 or 24 bits and no alpha.
    if ((options & KVIMGIO_LoadOption_Alpha) && (info.color_type == 4 || info.color_type == 6)) {
        // The kit delivers colours and alpha into two images of the same size, which are then
        // merged into one 32-bit image.
        KVIMG_Image alpha(size, 8);
        KVIMG_VictorErrorCheck(imgkit_loadpngfrombufferwithalpha(
            buffer.GetCharPtr(), size_t(buffer.GetLength()), KVIMG_GetImgDes(image), KVIMG_GetImgDes(alpha)));
        return KVIMG_MergeRGBAndAlphaChannels(image, alpha);
    }
    // The null in place of an alpha image asks for the colours alone.
    KVIMG_VictorErrorCheck(imgkit_loadpngfrombufferwithalpha(buffer.GetCharPtr(), size_t(buffer.GetLength()),
                                                             KVIMG_GetImgDes(image), nullptr));
    return image;
}

KVIMG_Image KVIMGIO_LoadFromBuffer_TIF(const KV_String &buffer) {
    IMGKIT_FILEINFO info;
    KVIMG_VictorErrorCheck(ReadInfo(imgkit_tiffinfofrombuffer, buffer, info));
    const KVIMG_Size size(info.width, info.height);
    if (info.bits_per_pixel == 16) {
        // 16-bit grey has no KVIMG_Image depth, so the pixels are loaded into a bare kit image and
        // reduced to 8 bits. No destructor releases gray16, which is why the paths that follow
        // free it by hand.
        IMGKIT_IMAGE gray16;
        KVIMG_VictorErrorCheck(imgkit_allocimage(&gray16, size.x, size.y, 16));
        int rc = imgkit_loadtiffrombuffer(buffer.GetCharPtr(), size_t(buffer.GetLength()), &gray16);
        // A 1 x 1 stand-by, since the variable must exist outside the try block and an image of
        // zero size is not allowed. The real one is made only after the load has succeeded.
        KVIMG_Image image(KVIMG_Size(1, 1), 8);
        if (rc == 0) {
            // Allocating the image can throw, and gray16 would then be lost; it is freed here and
            // the exception goes on unchanged.
            try {
                image = KVIMG_Image(size, 8);
            } catch (...) {
                imgkit_freeimage(&gray16);
                throw;
            }
            rc = imgkit_convertgray16to8(&gray16, KVIMG_GetImgDes(image));
        }
        // Must come before the check, which throws on failure. By now rc holds the code of the
        // load or, if that went well, of the conversion, so one check covers both.
        imgkit_freeimage(&gray16);
        KVIMG_VictorErrorCheck(rc);
        return image;
    }
    KVIMG_Image image(size, PaletteOrRGBDepth(info.bits_per_pixel));
    KVIMG_VictorErrorCheck(
        imgkit_loadtiffrombuffer(buffer.GetCharPtr(), size_t(buffer.GetLength()), KVIMG_GetImgDes(image)));
    return image;
}

KVIMG_Image KVIMGIO_LoadFromBuffer(const KV_String &buffer, uint32_t options,
                                   KVIMGIO_ImageFormatBestGuessType bestGuess) {
    // The guess gets the first try but still has to pass its detector, so a PNG named ".bmp" is
    // not handed to the BMP loader on the strength of its name. None matches no entry, and the
    // loop then does nothing.
    for (const Codec &codec : Codecs)
        if (codec.Guess == bestGuess && codec.Detect(buffer))
            return codec.Load(buffer, options);
    // Without a confirmed guess the content decides, in the order of Codecs.
    for (const Codec &codec : Codecs)
        if (codec.Detect(buffer))
            return codec.Load(buffer, options);
    throw KV_Exception("Error loading image",
                       "An attempt was made to load an image that is stored in an unrecognized format.  The "
                       "following formats are recognized...\n"
                       "BMP (1, 4, 8, 16, 24, & 32-bit)\n"
                       "JPG (8 & 24-bit)\n"
                       "PNG (1, 4, 8, 16, 24, 32, & 64-bit)\n"
                       "GIF (1 & 8-bit)\n"
                       "TIF (1, 8, & 24-bit, uncompressed)");
}

KVIMG_Image KVIMG_LoadFromInMemoryDIB(const void *dib, size_t size) {
    IMGKIT_IMAGE kitImage;
    KVIMG_VictorErrorCheck(imgkit_dibtoimage(dib, size, &kitImage));
    // The new image takes over the kit image, so it is not freed here.
    return KVIMG_Image::AdoptKitImage(kitImage);
}

// ---------------------------------------------------------------------------------------------
// Resources and files.

namespace {
KV_String Resource(const KV_String &name) {
    return KV_LoadResourceIntoString(name, KV_String());
}
} // namespace

KVIMG_Image KVIMG_LoadFromResource_BMP(const KV_String &name) {
    return KVIMG_LoadFromBuffer_BMP(Resource(name));
}
KVIMG_Image KVIMGIO_LoadFromResource_GIF(const KV_String &name) {
    return KVIMGIO_LoadFromBuffer_GIF(Resource(name));
}
KVIMG_Image KVIMGIO_LoadFromResource_JPG(const KV_String &name) {
    return KVIMGIO_LoadFromBuffer_JPG(Resource(name));
}
KVIMG_Image KVIMGIO_LoadFromResource_PNG(const KV_String &name, uint32_t options) {
    return KVIMGIO_LoadFromBuffer_PNG(Resource(name), options);
}
KVIMG_Image KVIMGIO_LoadFromResource_TIF(const KV_String &name) {
    return KVIMGIO_LoadFromBuffer_TIF(Resource(name));
}
KVIMG_Image KVIMGIO_LoadFromResource(const KV_String &name, uint32_t options,
                                     KVIMGIO_ImageFormatBestGuessType bestGuess) {
    return KVIMGIO_LoadFromBuffer(Resource(name), options, bestGuess);
}

KVIMG_Image KVIMG_LoadFromFile_BMP(const KV_FileName &fileName) {
    // The file is read inside the lambda, so a failure to open it gets the file name appended just
    // as a decoding error does. The other file loaders keep to the same pattern.
    return ReadingFile(fileName, [&] { return KVIMG_LoadFromBuffer_BMP(KV_LoadFileIntoString(fileName)); });
}
KVIMG_Image KVIMGIO_LoadFromFile_GIF(const KV_FileName &fileName) {
    return ReadingFile(fileName, [&] { return KVIMGIO_LoadFromBuffer_GIF(KV_LoadFileIntoString(fileName)); });
}
KVIMG_Image KVIMGIO_LoadFromFile_JPG(const KV_FileName &fileName) {
    return ReadingFile(fileName, [&] { return KVIMGIO_LoadFromBuffer_JPG(KV_LoadFileIntoString(fileName)); });
}
KVIMG_Image KVIMGIO_LoadFromFile_PNG(const KV_FileName &fileName, uint32_t options) {
    return ReadingFile(fileName,
                       [&] { return KVIMGIO_LoadFromBuffer_PNG(KV_LoadFileIntoString(fileName), options); });
}
KVIMG_Image KVIMGIO_LoadFromFile_TIF(const KV_FileName &fileName) {
    return ReadingFile(fileName, [&] { return KVIMGIO_LoadFromBuffer_TIF(KV_LoadFileIntoString(fileName)); });
}
KVIMG_Image KVIMGIO_LoadFromFile(const KV_FileName &fileName, uint32_t options,
                                 KVIMGIO_ImageFormatBestGuessType bestGuess) {
    // An explicit guess from the caller outranks the extension.
    if (bestGuess == KVIMGIO_ImageFormatBestGuess_None)
        bestGuess = GuessFromExtension(fileName);
    return ReadingFile(fileName, [&] {
        return KVIMGIO_LoadFromBuffer(KV_LoadFileIntoString(fileName), options, bestGuess);
    });
}

KVIMG_Image KVIMGIO_LoadFromFile_TGA(const KV_FileName &fileName) {
    return ReadingFile(fileName, [&] {
        const KV_String &path = fileName.GetPathName();
        IMGKIT_FILEINFO info;
        // For TGA the kit is given the path and reads the file itself, once for the information
        // and once for the pixels. TGA has no entry in Codecs, so this function is the way to load
        // one.
        KVIMG_VictorErrorCheck(imgkit_tgainfo(path.GetCharPtr(), &info));
        KVIMG_Image image(KVIMG_Size(info.width, info.height), info.bits_per_pixel <= 8 ? 8 : 24);
        KVIMG_VictorErrorCheck(imgkit_loadtga(path.GetCharPtr(), KVIMG_GetImgDes(image)));
        return image;
    });
}

KVIMG_Image KVIMGIO_LoadFromURI(const KV_AbsoluteURI &uri, uint32_t options,
                                KVIMGIO_ImageFormatBestGuessType bestGuess) {
    // Fetched outside the try block: an exception from the fetch passes on as it is, while a
    // decoding error gets the URI appended.
    const KV_String content = uri.GetResource();
    try {
        return KVIMGIO_LoadFromBuffer(content, options, bestGuess);
    } catch (KV_Exception &e) {
        e.AppendToDescription(KV_Format("This error occurred while processing \"{$1}\".", uri.GetURI(false)));
        throw;
    }
}

// ---------------------------------------------------------------------------------------------
// Saving.

namespace {
// A depth conversion makes a new image; the file still records the resolution of the image given.
KVIMG_Image KeepingResolution(KVIMG_Image converted, const KVIMG_Image &source) {
    // If no conversion was needed, converted is the source itself and already carries the right
    // resolution.
    if (converted != source) {
        const IMGKIT_BITMAPINFOHEADER *header = KVIMG_GetImgDes(source)->bmh;
        // The kit changes the header in place, so the image must first stop sharing its data with
        // others.
        KVIMG_InsureDistinct(converted);
        KVIMG_VictorErrorCheck(imgkit_setresolution(KVIMG_GetImgDes(converted), header->biXPelsPerMeter,
                                                    header->biYPelsPerMeter));
    }
    return converted;
}
} // namespace

KV_String KVIMG_SaveToBuffer_BMP(const KVIMG_Image &image, KVIMG_BMPCompressionType compression) {
    if (compression == KVIMG_BMPCompression_RLE8) {
        // RLE8 encodes 8-bit pixels, so other depths are first reduced to a palette chosen for
        // this picture. An image that already has 8 bits goes in unchanged and keeps its palette.
        const KVIMG_Image eight =
            image.GetBitsPerPixel() == 8
                ? image
                : KeepingResolution(KVIMG_ConvertTo8Bit(image, KVIMG_PaletteDetermination_Optimized), image);
        return SaveWith([&](IMGKIT_BLOCK *b) {
            return imgkit_savebmptobuffer(KVIMG_GetImgDes(eight), IMGKIT_BMP_RLE8, b);
        });
    }
    // Without compression the image is written at its own depth, with no conversion.
    return SaveWith(
        [&](IMGKIT_BLOCK *b) { return imgkit_savebmptobuffer(KVIMG_GetImgDes(image), IMGKIT_BMP_NONE, b); });
}

KV_String KVIMGIO_SaveToBuffer_GIF(const KVIMG_Image &image) {
    // GIF takes at most 256 colours, so a 24- or 32-bit image is reduced to 8 bits and loses
    // colours on the way.
    const KVIMG_Image work = KeepingResolution(KVIMG_Insure1Or8Bits(image), image);
    return SaveWith([&](IMGKIT_BLOCK *b) { return imgkit_savegiftobuffer(KVIMG_GetImgDes(work), b); });
}

KV_String KVIMGIO_SaveToBuffer_JPG(const KVIMG_Image &image, int32_t Quality) {
    KV_Assert(1 <= Quality and Quality <= 100, SourceFile);
    // A 1-bit image is raised to 8 bits and a 32-bit one cut to 24, so alpha does not reach the
    // file.
    const KVIMG_Image work = KeepingResolution(KVIMG_Insure8Or24Bits(image), image);
    return SaveWith(
        [&](IMGKIT_BLOCK *b) { return imgkit_savejpgtobuffer(KVIMG_GetImgDes(work), Quality, b); });
}

KV_String KVIMGIO_SaveToBuffer_PNG(const KVIMG_Image &image) {
    // A 32-bit image is cut to 24 bits here, so the alpha that KVIMGIO_LoadOption_Alpha can load
    // is not written back.
    const KVIMG_Image work = KeepingResolution(KVIMG_Insure1Or8Or24Bits(image), image);
    return SaveWith([&](IMGKIT_BLOCK *b) { return imgkit_savepngtobuffer(KVIMG_GetImgDes(work), b); });
}

KV_String KVIMGIO_SaveToBuffer_TIF(const KVIMG_Image &image) {
    const KVIMG_Image work = KeepingResolution(KVIMG_Insure1Or8Or24Bits(image), image);
    return SaveWith([&](IMGKIT_BLOCK *b) { return imgkit_savetiftobuffer(KVIMG_GetImgDes(work), b); });
}

void KVIMG_SaveToFile_BMP(const KVIMG_Image &image, const KV_FileName &fileName,
                          KVIMG_BMPCompressionType compression) {
    // Calls WithFileContext directly because its sentence has single quotes around the path,
    // unlike the one in SavingFile.
    WithFileContext("This error occurred while saving to file '{$1}'.", fileName, [&] {
        // The whole file is encoded in memory before the save call starts, so a failing conversion
        // leaves an existing file as it was. The GIF, JPG, PNG and TIF savers work the same way.
        KV_SaveStringAsFile(KVIMG_SaveToBuffer_BMP(image, compression), fileName.GetPathName());
    });
}

void KVIMGIO_SaveToFile_GIF(const KVIMG_Image &image, const KV_FileName &fileName) {
    SavingFile(fileName,
               [&] { KV_SaveStringAsFile(KVIMGIO_SaveToBuffer_GIF(image), fileName.GetPathName()); });
}
void KVIMGIO_SaveToFile_JPG(const KVIMG_Image &image, const KV_FileName &fileName, int32_t Quality) {
    SavingFile(fileName, [&] {
        KV_SaveStringAsFile(KVIMGIO_SaveToBuffer_JPG(image, Quality), fileName.GetPathName());
    });
}
void KVIMGIO_SaveToFile_PNG(const KVIMG_Image &image, const KV_FileName &fileName) {
    SavingFile(fileName,
               [&] { KV_SaveStringAsFile(KVIMGIO_SaveToBuffer_PNG(image), fileName.GetPathName()); });
}
void KVIMGIO_SaveToFile_TIF(const KVIMG_Image &image, const KV_FileName &fileName) {
    SavingFile(fileName,
               [&] { KV_SaveStringAsFile(KVIMGIO_SaveToBuffer_TIF(image), fileName.GetPathName()); });
}

void KVIMGIO_SaveToFile_TGA(const KVIMG_Image &image, const KV_FileName &fileName,
                            KVIMGIO_TGACompressionType compression) {
    SavingFile(fileName, [&] {
        // TGA is written at 24 bits whatever the source depth, so an alpha channel is dropped. The
        // kit writes to the path itself, with no string in between.
        const KVIMG_Image work = KVIMG_Insure24Bits(image);
        int mode;
        if (compression == KVIMGIO_TGACompression_None)
            mode = IMGKIT_TGA_NONE;
        else if (compression == KVIMGIO_TGACompression_RLE)
            mode = IMGKIT_TGA_RLE;
        else {
            // If the assertion action lets the program go on, the lambda returns and no file is
            // written.
            KV_AssertFailed("false", SourceFile);
            return;
        }
        KVIMG_VictorErrorCheck(
            imgkit_savetga(fileName.GetPathName().GetCharPtr(), KVIMG_GetImgDes(work), mode));
    });
}

// ---------------------------------------------------------------------------------------------
// Write options.

void KVIMGIO_WriteOptionsToken::SetOption_JPG_Quality(int32_t aOption_JPG_Quality) {
    KV_Assert(1 <= aOption_JPG_Quality and aOption_JPG_Quality <= 100, SourceFile);
    // The clamp matters when failed assertions are set to go on: 0 then becomes 1 and 150 becomes
    // 100, so the stored quality stays within 1 to 100.
    Option_JPG_Quality =
        aOption_JPG_Quality < 1 ? 1 : (aOption_JPG_Quality > 100 ? 100 : aOption_JPG_Quality);
}

KVIMGIO_WriteOptionsToken::FormatType KVIMGIO_WriteOptionsToken::FormatIndexToFormat(int32_t FormatIndex) {
    KV_Assert(0 <= FormatIndex and FormatIndex < GetNumFormats(), SourceFile);
    // Repeats the assertion as a real test, so a bad index gives PNG and not an undefined format
    // when assertions are ignored. The cast relies on the formats being numbered from 0 without
    // gaps.
    if (FormatIndex < 0 || FormatIndex >= GetNumFormats())
        return Format_PNG;
    return FormatType(FormatIndex);
}

KVIMGIO_SupportedImageFormatInformation
KVIMGIO_WriteOptionsToken::GetImageFormatInformation(FormatType aFormat) {
    // The rows are picked one by one, so the numbering of FormatType need not follow the table. If
    // rows are moved in FormatTable, these numbers must move with them.
    switch (aFormat) {
    case Format_BMP:
        return FormatTable()[0];
    case Format_JPG:
        return FormatTable()[2];
    case Format_TIF:
        return FormatTable()[4];
    case Format_PNG:
        return FormatTable()[3];
    case Format_GIF:
        return FormatTable()[1];
    }
    KV_AssertFailed("false", SourceFile);
    return KVIMGIO_SupportedImageFormatInformation();
}

void KVIMGIO_SetWriteOptionsToken(KV_RegistryFolder *folder, const KV_String &name,
                                  const KVIMGIO_WriteOptionsToken &token) {
    KV_RegistryFolder *sub = folder->GetFolder(name);
    // The format is stored as its number, so renumbering FormatType would change the meaning of
    // settings already saved. The value names must match those in KVIMGIO_GetWriteOptionsToken.
    KV_SetInt32(sub, "Format", token.GetFormat());
    KV_SetInt32(sub, "Option_JPG_Quality", token.GetOption_JPG_Quality());
    KV_SetFileName(sub, "FileName", token.GetFileName());
}

KVIMGIO_WriteOptionsToken KVIMGIO_GetWriteOptionsToken(const KV_RegistryFolder *folder, const KV_String &name,
                                                       const KVIMGIO_WriteOptionsToken &defaultToken) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(name);
    if (!sub)
        return defaultToken;
    // Starts from the default, and each read below falls back to it as well, so a folder with some
    // values missing still gives a complete token.
    KVIMGIO_WriteOptionsToken token = defaultToken;
    const int32_t format = KV_GetInt32(sub, "Format", defaultToken.GetFormat());
    // A stored format outside the table keeps the default's.
    if (0 <= format && format < KVIMGIO_WriteOptionsToken::GetNumFormats())
        token.SetFormat(KVIMGIO_WriteOptionsToken::FormatType(format));
    // Goes through the setter, so a stored quality outside 1 to 100 meets the same assertion and
    // clamp as one set by code.
    token.SetOption_JPG_Quality(KV_GetInt32(sub, "Option_JPG_Quality", defaultToken.GetOption_JPG_Quality()));
    token.SetFileName(KV_GetFileName(sub, "FileName", defaultToken.GetFileName()));
    return token;
}

KV_FileName KVIMGIO_GetFileNameToWrite(const KVIMGIO_WriteOptionsToken &token) {
    KV_FileName fileName = token.GetFileName();
    // An extension that is already there stays, even if it belongs to another format: "photo.dat"
    // is kept, while "photo" gets the default extension of the token's format.
    if (!fileName.HasExtension())
        fileName.SetExtension(
            KVIMGIO_WriteOptionsToken::GetImageFormatInformation(token.GetFormat()).GetDefaultExtension());
    return fileName;
}

void KVIMGIO_SaveToFile(const KVIMG_Image &image, const KVIMGIO_WriteOptionsToken &token) {
    const KV_FileName fileName = KVIMGIO_GetFileNameToWrite(token);
    // The token's format picks the encoder; the extension of the file name has no say. BMP goes
    // out uncompressed, and the quality is passed on for JPG alone.
    switch (token.GetFormat()) {
    case KVIMGIO_WriteOptionsToken::Format_BMP:
        KVIMG_SaveToFile_BMP(image, fileName, KVIMG_BMPCompression_None);
        return;
    case KVIMGIO_WriteOptionsToken::Format_JPG:
        KVIMGIO_SaveToFile_JPG(image, fileName, token.GetOption_JPG_Quality());
        return;
    case KVIMGIO_WriteOptionsToken::Format_TIF:
        KVIMGIO_SaveToFile_TIF(image, fileName);
        return;
    case KVIMGIO_WriteOptionsToken::Format_PNG:
        KVIMGIO_SaveToFile_PNG(image, fileName);
        return;
    case KVIMGIO_WriteOptionsToken::Format_GIF:
        KVIMGIO_SaveToFile_GIF(image, fileName);
        return;
    }
    // Reached for a value outside the enumeration, in which case no file is written.
    KV_AssertFailed("false", SourceFile);
}
