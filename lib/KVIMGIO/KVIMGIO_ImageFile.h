#pragma once
// The image file front end: tells which of BMP, JPEG, PNG, TIFF and GIF a byte buffer holds (by
// content, never by name alone), reads images from buffers, resources, files and URIs at the bit
// depths each format yields, writes them to buffers and files at the depths each format takes,
// describes the formats for file dialogs, and keeps the user's export choice in a registry folder.
// TGA is read and written by file name only. Failures raise KV_Exception naming the file.

#include "KVIMG_Image.h"

#include "KV_FileName.h"
#include "KV_Iterator.h"
#include "KV_Registry.h"
#include "KV_String.h"
#include "KV_URI.h"

#include <cstddef>
#include <cstdint>

struct KVIMG_ImageInfo {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BitsPerPixel = 0;
    bool IsValid = false;
};

enum KVIMGIO_ImageFormatBestGuessType : int32_t {
    KVIMGIO_ImageFormatBestGuess_None = 0,
    KVIMGIO_ImageFormatBestGuess_BMP = 1,
    KVIMGIO_ImageFormatBestGuess_JPG = 2,
    KVIMGIO_ImageFormatBestGuess_TIF = 3,
    KVIMGIO_ImageFormatBestGuess_PNG = 4,
    KVIMGIO_ImageFormatBestGuess_GIF = 5,
};

// Keeps the alpha channel of PNG images (as a 32-bit image).
constexpr uint32_t KVIMGIO_LoadOption_Alpha = 1;

enum KVIMG_BMPCompressionType : int32_t { KVIMG_BMPCompression_None = 0, KVIMG_BMPCompression_RLE8 = 1 };
enum KVIMGIO_TGACompressionType : int32_t { KVIMGIO_TGACompression_None = 0, KVIMGIO_TGACompression_RLE = 1 };

struct KVIMGIO_SupportedImageFormatInformation {
    KV_String Name;
    KV_String Extensions; // comma-separated
    KV_String Description;
    KV_String BitDepths;

    // The name in lower case.
    KV_String GetDefaultExtension() const;
    KV_ReadOnlyIterator<KV_String> GetExtensionsIterator() const;
    bool operator==(const KVIMGIO_SupportedImageFormatInformation &o) const;
    bool operator!=(const KVIMGIO_SupportedImageFormatInformation &o) const { return !(*this == o); }
};

KV_ReadOnlyIterator<KVIMGIO_SupportedImageFormatInformation>
KVIMGIO_GetSupportedImageFormatInformationIterator();
// "bmp, gif, jpg, jpeg, jif, jiff, png, tif, tiff".
KV_String KVIMGIO_GetAllSupportedImageExtensions();

// Detection.
bool KVIMGIO_BufferContainsImage_PNG(const KV_String &buffer);
bool KVIMGIO_BufferContainsImage_JPG(const KV_String &buffer);
bool KVIMG_BufferContainsImage_BMP(const KV_String &buffer);
bool KVIMGIO_BufferContainsImage_TIF(const KV_String &buffer);
bool KVIMGIO_BufferContainsImage_GIF(const KV_String &buffer);
bool KVIMGIO_BufferContainsImage(const KV_String &buffer);

// Header information; IsValid false for a short buffer or an unreadable header.
KVIMG_ImageInfo KVIMG_GetImageInfo_PNG(const KV_String &buffer);
KVIMG_ImageInfo KVIMG_GetImageInfo_JPG(const KV_String &buffer);
KVIMG_ImageInfo KVIMG_GetImageInfo_BMP(const KV_String &buffer);
KVIMG_ImageInfo KVIMG_GetImageInfo_TIF(const KV_String &buffer);
KVIMG_ImageInfo KVIMG_GetImageInfo_GIF(const KV_String &buffer);
KVIMG_ImageInfo KVIMG_GetImageInfo(const KV_String &buffer);

// Loading from a buffer holding a whole file (a BMP may also be a packed DIB).
KVIMG_Image KVIMG_LoadFromBuffer_BMP(const KV_String &buffer);
KVIMG_Image KVIMGIO_LoadFromBuffer_GIF(const KV_String &buffer);
KVIMG_Image KVIMGIO_LoadFromBuffer_JPG(const KV_String &buffer);
KVIMG_Image KVIMGIO_LoadFromBuffer_PNG(const KV_String &buffer, uint32_t options);
KVIMG_Image KVIMGIO_LoadFromBuffer_TIF(const KV_String &buffer);
KVIMG_Image KVIMGIO_LoadFromBuffer(const KV_String &buffer, uint32_t options,
                                   KVIMGIO_ImageFormatBestGuessType bestGuess);
// A packed DIB (header, colour table, bits) of size bytes.
KVIMG_Image KVIMG_LoadFromInMemoryDIB(const void *dib, size_t size);

// From a program resource, by name.
KVIMG_Image KVIMG_LoadFromResource_BMP(const KV_String &name);
KVIMG_Image KVIMGIO_LoadFromResource_GIF(const KV_String &name);
KVIMG_Image KVIMGIO_LoadFromResource_JPG(const KV_String &name);
KVIMG_Image KVIMGIO_LoadFromResource_PNG(const KV_String &name, uint32_t options);
KVIMG_Image KVIMGIO_LoadFromResource_TIF(const KV_String &name);
KVIMG_Image KVIMGIO_LoadFromResource(const KV_String &name, uint32_t options,
                                     KVIMGIO_ImageFormatBestGuessType bestGuess);

// From a file.
KVIMG_Image KVIMG_LoadFromFile_BMP(const KV_FileName &fileName);
KVIMG_Image KVIMGIO_LoadFromFile_GIF(const KV_FileName &fileName);
KVIMG_Image KVIMGIO_LoadFromFile_JPG(const KV_FileName &fileName);
KVIMG_Image KVIMGIO_LoadFromFile_PNG(const KV_FileName &fileName, uint32_t options);
KVIMG_Image KVIMGIO_LoadFromFile_TIF(const KV_FileName &fileName);
// With no guess, the extension gives one.
KVIMG_Image KVIMGIO_LoadFromFile(const KV_FileName &fileName, uint32_t options,
                                 KVIMGIO_ImageFormatBestGuessType bestGuess);
KVIMG_Image KVIMGIO_LoadFromFile_TGA(const KV_FileName &fileName);
KVIMG_Image KVIMGIO_LoadFromURI(const KV_AbsoluteURI &uri, uint32_t options,
                                KVIMGIO_ImageFormatBestGuessType bestGuess);

// Saving: each buffer holds a complete file of its format.
KV_String KVIMG_SaveToBuffer_BMP(const KVIMG_Image &image, KVIMG_BMPCompressionType compression);
KV_String KVIMGIO_SaveToBuffer_GIF(const KVIMG_Image &image);
KV_String KVIMGIO_SaveToBuffer_JPG(const KVIMG_Image &image, int32_t Quality);
KV_String KVIMGIO_SaveToBuffer_PNG(const KVIMG_Image &image);
KV_String KVIMGIO_SaveToBuffer_TIF(const KVIMG_Image &image);
void KVIMG_SaveToFile_BMP(const KVIMG_Image &image, const KV_FileName &fileName,
                          KVIMG_BMPCompressionType compression);
void KVIMGIO_SaveToFile_GIF(const KVIMG_Image &image, const KV_FileName &fileName);
void KVIMGIO_SaveToFile_JPG(const KVIMG_Image &image, const KV_FileName &fileName, int32_t Quality);
void KVIMGIO_SaveToFile_PNG(const KVIMG_Image &image, const KV_FileName &fileName);
void KVIMGIO_SaveToFile_TIF(const KVIMG_Image &image, const KV_FileName &fileName);
void KVIMGIO_SaveToFile_TGA(const KVIMG_Image &image, const KV_FileName &fileName,
                            KVIMGIO_TGACompressionType compression);

// The user's image-export choice.
class KVIMGIO_WriteOptionsToken {
public:
    enum FormatType : int32_t {
        Format_BMP = 0,
        Format_JPG = 1,
        Format_TIF = 2,
        Format_PNG = 3,
        Format_GIF = 4
    };

    KVIMGIO_WriteOptionsToken() = default;

    FormatType GetFormat() const { return Format; }
    void SetFormat(FormatType aFormat) { Format = aFormat; }
    int32_t GetOption_JPG_Quality() const { return Option_JPG_Quality; }
    void SetOption_JPG_Quality(int32_t aOption_JPG_Quality);
    const KV_FileName &GetFileName() const { return FileName; }
    void SetFileName(const KV_FileName &aFileName) { FileName = aFileName; }

    static int32_t GetNumFormats() { return 5; }
    static int32_t FormatToFormatIndex(FormatType aFormat) { return aFormat; }
    static FormatType FormatIndexToFormat(int32_t FormatIndex);
    static KVIMGIO_SupportedImageFormatInformation GetImageFormatInformation(FormatType aFormat);

private:
    FormatType Format = Format_PNG;
    int32_t Option_JPG_Quality = 95;
    KV_FileName FileName = KV_FileName("output");
};

void KVIMGIO_SetWriteOptionsToken(KV_RegistryFolder *folder, const KV_String &name,
                                  const KVIMGIO_WriteOptionsToken &token);
KVIMGIO_WriteOptionsToken KVIMGIO_GetWriteOptionsToken(const KV_RegistryFolder *folder, const KV_String &name,
                                                       const KVIMGIO_WriteOptionsToken &defaultToken);
// The file a token writes: its file name, with the format's extension when it has none.
KV_FileName KVIMGIO_GetFileNameToWrite(const KVIMGIO_WriteOptionsToken &token);
// Writes to the token's file name (given the format's extension when it has none).
void KVIMGIO_SaveToFile(const KVIMG_Image &image, const KVIMGIO_WriteOptionsToken &token);
