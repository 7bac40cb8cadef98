#pragma once
// KVPICxKVF_ImageExporter renders what a picture glyph shows into a raster image and puts it on
// the clipboard or writes it to an image file. An options dialog first asks for the file and its
// format (files only), the image's size, resolution and colour depth, the oversampling and the
// area to draw; the choices are kept per destination in the configuration store, so every export
// starts from the last one's. A derived exporter (the map's) adds its own pages and options by
// overriding the virtual steps.

#include "KVIMGIO_ImageFile.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "KV_Point.h"

#include <cstdint>
#include <functional>

class KV_RegistryFolder;
class KVF_PLUGIN_OptionsHierarchyDialogBox;
class KVPIC_StandardPictureAdaptor;
class KVPICxKVF_InitializeStandardPictureAdaptorOptions;
class KVPICxKVF_PictureGlyph;

class KVPICxKVF_ImageExporter {
public:
    enum ExportDestinationType : int32_t {
        ExportDestination_ImageFile = 0,
        ExportDestination_Clipboard = 1,
    };
    // Any value but ShowDialogBox_Yes exports with the stored options at once.
    enum ShowDialogBoxType : int32_t {
        ShowDialogBox_No = 0,
        ShowDialogBox_Yes = 1,
    };
    enum ImageSizeInPixelsMethodType : int32_t {
        ImageSizeInPixels_SameAsScreen = 0,
        ImageSizeInPixels_AsGiven = 1,
    };
    enum PixelsPerInchMethodType : int32_t {
        PixelsPerInch_SameAsScreen = 0,
        PixelsPerInch_AsGiven = 1,
    };
    enum AreaToDrawType : int32_t {
        AreaToDraw_HomeView = 0,
        AreaToDraw_CurrentView = 1,
    };

    KVPICxKVF_ImageExporter() = default;
    KVPICxKVF_ImageExporter(const KVPICxKVF_ImageExporter &) = delete;
    KVPICxKVF_ImageExporter &operator=(const KVPICxKVF_ImageExporter &) = delete;
    virtual ~KVPICxKVF_ImageExporter();

    // Fills the rendering options from the option folder and the glyph; an image without an alpha
    // channel starts in the colour the control shows behind its picture.
    virtual void SetDrawOnImageOptions(KV_RegistryFolder *folder,
                                       KVPIC_PictureUtils_DrawOnImage::OptionsType *options,
                                       KVPICxKVF_PictureGlyph *glyph);
    // A new options object, owned by the caller.
    virtual KVPICxKVF_InitializeStandardPictureAdaptorOptions *
    CreateInitializeStandardPictureAdaptorOptions();
    virtual void
    SetInitializeStandardPictureAdaptorOptions(KV_RegistryFolder *folder,
                                               KVPICxKVF_InitializeStandardPictureAdaptorOptions *options);
    // A new adaptor on the glyph's picture, owned by the caller.
    virtual KVPIC_StandardPictureAdaptor *
    CreateStandardPictureAdaptor(KVPICxKVF_PictureGlyph *glyph,
                                 KVPICxKVF_InitializeStandardPictureAdaptorOptions *options);
    // "File" (files only), then "Image Size", "Oversampling" and "Area to Draw".
    virtual void AddPages(KVF_PLUGIN_OptionsHierarchyDialogBox &dialog, KV_RegistryFolder *folder,
                          ExportDestinationType destination);

    // The whole export; answers the file written, or an empty name when no file was (the
    // clipboard, or a progress report stopped). A cancelled options dialog throws
    // KV_CancelCurrentOperationException and nothing is rendered or written; an image larger than
    // the imaging kit can hold is refused with a KV_Exception naming the size before anything is
    // drawn.
    KV_FileName Export(KVPICxKVF_PictureGlyph *glyph, ExportDestinationType destination,
                       ShowDialogBoxType showDialog);

    // Asked with the image file to write once the options are confirmed, before anything is drawn:
    // a KV_Exception it raises ends the export, nothing written.
    void SetFileCheck(std::function<void(const KV_FileName &)> check) { FileCheck = std::move(check); }

    // Stores as the file to write the document's base name with the stored format's extension, in
    // the document's folder; the format and its options stay.
    static void ProposeFileNameFromDocument(KV_RegistryFolder *folder, const KV_FileName &document);
    // The notice that tells the user where an export wrote its file.
    static KV_String GetWrittenFileText(const KV_FileName &written);

    static KV_RegistryFolder *GetFileExportOptions();
    static KV_RegistryFolder *GetClipboardExportOptions();

    static KVIMGIO_WriteOptionsToken GetOption_WriteOptionsToken(const KV_RegistryFolder *folder);
    static void SetOption_WriteOptionsToken(KV_RegistryFolder *folder,
                                            const KVIMGIO_WriteOptionsToken &token);
    static KVPIC_PictureUtils_DrawOnImage::ColorDepthType
    GetOption_ColorDepth(const KV_RegistryFolder *folder);
    static void SetOption_ColorDepth(KV_RegistryFolder *folder,
                                     KVPIC_PictureUtils_DrawOnImage::ColorDepthType depth);
    static int32_t GetOption_ImageSizeInPixelsMethod(const KV_RegistryFolder *folder);
    static void SetOption_ImageSizeInPixelsMethod(KV_RegistryFolder *folder, int32_t method);
    static KV_Point<int32_t> GetOption_ImageSizeInPixels(const KV_RegistryFolder *folder);
    static void SetOption_ImageSizeInPixels(KV_RegistryFolder *folder, const KV_Point<int32_t> &size);
    static int32_t GetOption_PixelsPerInchMethod(const KV_RegistryFolder *folder);
    static void SetOption_PixelsPerInchMethod(KV_RegistryFolder *folder, int32_t method);
    static double GetOption_PixelsPerInch(const KV_RegistryFolder *folder);
    static void SetOption_PixelsPerInch(KV_RegistryFolder *folder, double pixelsPerInch);
    static int32_t GetOption_OversamplingFactor(const KV_RegistryFolder *folder);
    static void SetOption_OversamplingFactor(KV_RegistryFolder *folder, int32_t factor);
    static int32_t GetOption_AreaToDraw(const KV_RegistryFolder *folder);
    static void SetOption_AreaToDraw(KV_RegistryFolder *folder, int32_t area);

    // The most pixels one image of the given bits per pixel can hold in the imaging kit.
    static int64_t GetMaximumImagePixels(int32_t bitsPerPixel);

private:
    std::function<void(const KV_FileName &)> FileCheck;
};
