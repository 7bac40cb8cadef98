/*
 * Exports the picture shown in a picture glyph as an image, to a file or to the clipboard. Each
 * destination has its own registry folder of options; the dialog pages edit that folder and the
 * export reads it back, so an export without the dialog uses what was stored last. The export
 * turns the options into drawing options and a picture adaptor, refuses an image that is too
 * large, draws it and hands it to its destination. The steps in between are separate methods so
 * that a derived exporter can change them.
 */
#include "KVPICxKVF_ImageExporter.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVIMGIOxKVF_WriteOptionsTokenInputGlyph.h"
#include "KVPICxKVF_InitializeStandardPictureAdaptor.h"
#include "KVPICxKVF_PictureGlyph.h"
#include "KVRxKVIMG_Clipboard.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_ProgressReportService.h"
#include "KV_Registry.h"
#include "imgkit.h"

#include <memory>

namespace {

const char *const SourceFile = "KVPICxKVF_ImageExporter.cpp";

using DOI = KVPIC_PictureUtils_DrawOnImage;
using Exporter = KVPICxKVF_ImageExporter;

constexpr double MillimetersPerInch = 25.4;

// The option keys and their defaults.
const char *const Key_WriteOptionsToken = "WriteOptionsToken";
// The keys are the names under which values are stored. After a key is renamed, values saved under
// the old name are no longer read and the option falls back to its default.
const char *const Key_ColorDepth = "ColorDepth";
const char *const Key_ImageSizeInPixelsMethod = "ImageSizeInPixelsMethod";
const char *const Key_ImageSizeInPixels = "ImageSizeInPixels";
const char *const Key_PixelsPerInchMethod = "PixelsPerInchMethod";
const char *const Key_PixelsPerInch = "PixelsPerInch";
const char *const Key_OversamplingFactor = "OversamplingFactor";
const char *const Key_AreaToDraw = "AreaToDraw";
const KV_Point<int32_t> DefaultImageSizeInPixels(400, 300);
constexpr double DefaultPixelsPerInch = 72.0;

// What the size page lets a user ask for.
constexpr int32_t MinimumImageSide = 2;
// The limits apply to each input field alone. 100000 x 100000 passes both fields, and whether such
// a product can be held is decided later by InsureImageFitsTheImagingKit. Options set in code do
// not pass through these limits.
constexpr int32_t MaximumImageSide = 100000;
constexpr double MinimumPixelsPerInch = 10;
constexpr double MaximumPixelsPerInch = 10000;
constexpr int32_t MaximumOversamplingFactor = 8;
constexpr int32_t NumberFieldWidth = 5;

// One export destination: where its options live and how its dialog is called.
struct DestinationRow {
    Exporter::ExportDestinationType Destination;
    const char *OptionsFolderName;
    const char *DialogTitle;
    const char *DialogConfigurationName;
};

// GetFileExportOptions and GetClipboardExportOptions use rows 0 and 1 by index, so the order
// matters to them; FindDestination searches by value.
const DestinationRow DestinationTable[] = {
    {Exporter::ExportDestination_ImageFile, "KVPICxKVF_ExportToBitmapFile", "Bitmap File Export Options",
     "ExportPictureToImageFileOptionsDialogBox"},
    {Exporter::ExportDestination_Clipboard, "KVPICxKVF_ExportToClipboard", "Clipboard Copy Options",
     "CopyPictureToClipboardOptionsDialogBox"},
};

// The result points into the static table and needs no freeing. An unknown destination fails the
// assertion and gives null, which Export answers with an empty file name.
const DestinationRow *FindDestination(Exporter::ExportDestinationType destination) {
    for (const DestinationRow &row : DestinationTable)
        if (row.Destination == destination)
            return &row;
    KV_AssertFailed("false", SourceFile);
    return nullptr;
}

// This is the folder of the export options. The dialog's own configuration lies in a second
// folder, named by DialogConfigurationName.
KV_RegistryFolder *OptionsFolder(const DestinationRow &row) {
    return KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(row.OptionsFolderName);
}

int32_t TextGap() {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space16).y;
}

KVF_Glyph *Labelled(KVF_Glyph *control, const KV_String &label) {
    return new KVF_StoredTextClientLabelGlyph(control, label,
                                              KVF_ClientLabelGlyph::LabelPosition_AboveIndented);
}

// A row of controls and texts, centred on one line.
KVF_RowGlyph *Row(std::initializer_list<KVF_Glyph *> glyphs) {
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    for (KVF_Glyph *g : glyphs)
        row->AddToEnd(g);
    return row;
}

// ---- Option pages ----

// The base of the pages: the option folder they edit (not owned).
class ExportPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    ExportPage(const char *label, const char *helpTopic, KV_RegistryFolder *folder)
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage(label, nullptr), Folder(folder) {
        AddHelpTopic(helpTopic, 0);
    }

protected:
    // The pages of one dialog share this folder, and Export reads it after the dialog has run, so
    // it must outlive the pages.
    KV_RegistryFolder *Folder;
};

// Like the other pages, it moves values between its controls and the folder in LoadControls and
// SaveControls. SaveData and RestoreData bypass the controls: they keep a copy of the folder's
// value and write it back, which undoes what SaveControls stored.
class DialogBoxPage_WriteOptionsToken : public ExportPage {
public:
    explicit DialogBoxPage_WriteOptionsToken(KV_RegistryFolder *folder)
        : ExportPage("File", "KVGIS_ExportingMapsAsBitmaps_Options_FileNameAndFormat_id", folder) {}
    ~DialogBoxPage_WriteOptionsToken() override = default;

    void AddClientControls(KVF_ColumnGlyph *column) override {
        Input = new KVIMGIOxKVF_WriteOptionsTokenInputGlyph(0);
        column->AddToEnd(Labelled(Input, "Name and format of file to write bitmap image to:"));
    }
    void LoadControls() const override { Input->SetValue(Exporter::GetOption_WriteOptionsToken(Folder)); }
    void SaveControls() override { Exporter::SetOption_WriteOptionsToken(Folder, Input->GetValue()); }
    void SaveData() override { Saved = Exporter::GetOption_WriteOptionsToken(Folder); }
    void RestoreData() override { Exporter::SetOption_WriteOptionsToken(Folder, Saved); }
    // A name the picture cannot be written under is told while the dialog is open, which stays on
    // it, instead of failing after the dialog has closed.
    void ValidatePage() override {
        // The name comes from the control, not the folder, so it is judged as it now stands in the
        // dialog. The absolute form serves the folder tests, while the message shows the name
        // without that conversion. The first failing test decides: for "out/map.png" with no
        // folder "out", there is a file name and it is not a folder, so the third test reports the
        // missing folder.
        const KV_FileName name = KVIMGIO_GetFileNameToWrite(Input->GetValue());
        const KV_FileName absolute(name.GetAbsolutePathName());
        KV_String problem;
        if (name.GetFileName().IsEmpty())
            problem = "names no file.";
        else if (KV_FileUtils::DirectoryExists(absolute.GetPathName()))
            problem = "is a folder.";
        else if (!KV_FileUtils::DirectoryExists(absolute.GetPath()))
            problem = "is in a folder that does not exist.";
        if (!problem.IsEmpty())
            ReportPageValidationError("File Name", "The file \"" + name.GetPathName() + "\" " + problem,
                                      Input, Input);
    }

private:
    KVIMGIOxKVF_WriteOptionsTokenInputGlyph *Input = nullptr;
    KVIMGIO_WriteOptionsToken Saved;
};

class DialogBoxPage_ImageSize : public ExportPage {
public:
    explicit DialogBoxPage_ImageSize(KV_RegistryFolder *folder)
        : ExportPage("Image Size", "KVGIS_ExportingMapsAsBitmaps_Options_ImageSize_id", folder) {}
    ~DialogBoxPage_ImageSize() override = default;

    void AddClientControls(KVF_ColumnGlyph *column) override {
        column->SetInterglyphMargin(TextGap());

        // The list holds names, not codes. LoadControls and SaveControls convert through the same
        // pair of functions that belongs to the rendering, so an entry has to be a name those
        // functions produce.
        Depth = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(-1, nullptr, nullptr);
        // Every depth the rendering knows, 32 bits included, in code order.
        for (DOI::ColorDepthType depth :
             {DOI::ColorDepth_24Bit, DOI::ColorDepth_8BitOptimizedPalette, DOI::ColorDepth_8BitWebPalette,
              DOI::ColorDepth_8BitGrayscale, DOI::ColorDepth_32Bit})
            Depth->AddElement(DOI::ColorDepthToColorDepthName(depth));
        column->AddToEnd(Labelled(Depth, "Image color depth:"));

        Width = new KVF_IntegerInputGlyph(100, MinimumImageSide, MaximumImageSide, NumberFieldWidth);
        Height = new KVF_IntegerInputGlyph(100, MinimumImageSide, MaximumImageSide, NumberFieldWidth);
        // The position of the selected choice is stored unchanged as the size method, so the order
        // here must match the values of ImageSizeInPixels_SameAsScreen and
        // ImageSizeInPixels_AsGiven.
        SizeMethod = new KVF_ExclusiveAlternativeControlGroupGlyph;
        SizeMethod->AddToBottom("Image is the same size as the image on the screen", nullptr,
                                KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        SizeMethod->AddToBottom(KV_String("Image size is") + "...",
                                Row({Width, new KVF_InlineStoredLabelGlyph("  pixels wide and  "), Height,
                                     new KVF_InlineStoredLabelGlyph("  pixels high")}),
                                KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        column->AddToEnd(SizeMethod);

        Resolution = new KVF_FloatInputGlyph(72, 2, MinimumPixelsPerInch, MaximumPixelsPerInch, 0);
        // The same rule holds here: the order of the two choices must match the values of the
        // PixelsPerInch methods.
        ResolutionMethod = new KVF_ExclusiveAlternativeControlGroupGlyph;
        ResolutionMethod->AddToBottom("Image has same resolution as the screen", nullptr,
                                      KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        ResolutionMethod->AddToBottom(KV_String("Image resolution is") + "...",
                                      Row({Resolution, new KVF_InlineStoredLabelGlyph("  pixels per inch")}),
                                      KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        column->AddToEnd(ResolutionMethod);
    }
    void LoadControls() const override {
        Depth->SetValue(DOI::ColorDepthToColorDepthName(Exporter::GetOption_ColorDepth(Folder)));
        SizeMethod->SetValue(Exporter::GetOption_ImageSizeInPixelsMethod(Folder));
        const KV_Point<int32_t> size = Exporter::GetOption_ImageSizeInPixels(Folder);
        Width->SetValue(size.x);
        Height->SetValue(size.y);
        ResolutionMethod->SetValue(Exporter::GetOption_PixelsPerInchMethod(Folder));
        Resolution->SetValue(Exporter::GetOption_PixelsPerInch(Folder));
    }
    // The width, height and resolution are stored even while the method says "same as the screen",
    // so the numbers are still there when the user later switches to giving them.
    void SaveControls() override {
        Exporter::SetOption_ColorDepth(Folder, DOI::ColorDepthNameToColorDepth(Depth->GetValue()));
        Exporter::SetOption_ImageSizeInPixelsMethod(Folder, SizeMethod->GetValue());
        Exporter::SetOption_ImageSizeInPixels(Folder,
                                              KV_Point<int32_t>(Width->GetValue(), Height->GetValue()));
        Exporter::SetOption_PixelsPerInchMethod(Folder, ResolutionMethod->GetValue());
        Exporter::SetOption_PixelsPerInch(Folder, Resolution->GetValue());
    }
    void SaveData() override {
        // The values are assigned by position, so they must follow the member order of Values. The
        // two methods are both int32_t, and swapping them would compile without complaint.
        Saved = {Exporter::GetOption_ColorDepth(Folder), Exporter::GetOption_ImageSizeInPixelsMethod(Folder),
                 Exporter::GetOption_ImageSizeInPixels(Folder),
                 Exporter::GetOption_PixelsPerInchMethod(Folder), Exporter::GetOption_PixelsPerInch(Folder)};
    }
    void RestoreData() override {
        Exporter::SetOption_ColorDepth(Folder, Saved.Depth);
        Exporter::SetOption_ImageSizeInPixelsMethod(Folder, Saved.SizeMethod);
        Exporter::SetOption_ImageSizeInPixels(Folder, Saved.Size);
        Exporter::SetOption_PixelsPerInchMethod(Folder, Saved.ResolutionMethod);
        Exporter::SetOption_PixelsPerInch(Folder, Saved.Resolution);
    }

private:
    // A snapshot of the five options this page edits; an option added to the page needs a member
    // here and a line in both SaveData and RestoreData to be undone with the rest.
    struct Values {
        DOI::ColorDepthType Depth = DOI::ColorDepth_24Bit;
        int32_t SizeMethod = 0;
        KV_Point<int32_t> Size;
        int32_t ResolutionMethod = 0;
        double Resolution = 0;
    };

    KVF_ParameterizedStringListDropdownGlyph<KV_String> *Depth = nullptr;
    KVF_ExclusiveAlternativeControlGroupGlyph *SizeMethod = nullptr;
    KVF_IntegerInputGlyph *Width = nullptr;
    KVF_IntegerInputGlyph *Height = nullptr;
    KVF_ExclusiveAlternativeControlGroupGlyph *ResolutionMethod = nullptr;
    KVF_FloatInputGlyph *Resolution = nullptr;
    Values Saved;
};

class DialogBoxPage_OversamplingFactor : public ExportPage {
public:
    explicit DialogBoxPage_OversamplingFactor(KV_RegistryFolder *folder)
        : ExportPage("Oversampling", "KVGIS_ExportingMapsAsBitmaps_Options_Oversampling_id", folder) {}
    ~DialogBoxPage_OversamplingFactor() override = default;

    void AddClientControls(KVF_ColumnGlyph *column) override {
        // The factor applies to both directions, so the number of pixels drawn grows with its
        // square: factor 4 draws 16 times as many as factor 1.
        Factor = new KVF_IntegerInputGlyph(1, 1, MaximumOversamplingFactor, NumberFieldWidth);
        // The range is written out in the label, so a change of MaximumOversamplingFactor needs a
        // change of this text too.
        column->AddToEnd(Labelled(Factor, "Oversampling Factor (between 1 to 8):"));
        column->AddToEnd(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space24));
        column->AddToEnd(new KVF_SimpleBreakingTextDisplayGlyph(
            "Larger oversampling factors result in smoother, higher quality images, but also take more time "
            "and memory to process."));
    }
    void LoadControls() const override { Factor->SetValue(Exporter::GetOption_OversamplingFactor(Folder)); }
    void SaveControls() override { Exporter::SetOption_OversamplingFactor(Folder, Factor->GetValue()); }
    void SaveData() override { Saved = Exporter::GetOption_OversamplingFactor(Folder); }
    void RestoreData() override { Exporter::SetOption_OversamplingFactor(Folder, Saved); }

private:
    KVF_IntegerInputGlyph *Factor = nullptr;
    int32_t Saved = 1;
};

class DialogBoxPage_AreaToDraw : public ExportPage {
public:
    explicit DialogBoxPage_AreaToDraw(KV_RegistryFolder *folder)
        : ExportPage("Area to Draw", "KVGIS_ExportingMapsAsBitmaps_Options_AreaToDraw_id", folder) {}
    ~DialogBoxPage_AreaToDraw() override = default;

    void AddClientControls(KVF_ColumnGlyph *column) override {
        // The index of the selected button is stored as the area option, so the order must match
        // AreaToDraw_HomeView and AreaToDraw_CurrentView.
        Area = new KVF_RadioButtonGroupGlyph;
        Area->AddToBottom("Draw the home view");
        Area->AddToBottom("Draw the area currently displayed on the screen");
        column->AddToEnd(Area);
    }
    void LoadControls() const override { Area->SetValue(Exporter::GetOption_AreaToDraw(Folder), false); }
    void SaveControls() override { Exporter::SetOption_AreaToDraw(Folder, Area->GetValue()); }
    void SaveData() override { Saved = Exporter::GetOption_AreaToDraw(Folder); }
    void RestoreData() override { Exporter::SetOption_AreaToDraw(Folder, Saved); }

private:
    KVF_RadioButtonGroupGlyph *Area = nullptr;
    int32_t Saved = Exporter::AreaToDraw_CurrentView;
};

// Refuses, before anything is drawn, an image larger than the imaging kit can hold, naming the
// size asked for.
void InsureImageFitsTheImagingKit(const DOI::OptionsType &options) {
    // Widened to 64 bits, so that width * factor and height * factor in the message below cannot
    // overflow for any 32-bit options.
    const int64_t factor = options.OversamplingFactor;
    const int64_t width = options.ImageSizeInPixels.x, height = options.ImageSizeInPixels.y;
    // The 8-bit depths are counted at 24 bits per pixel as well, so they share the limit of a
    // 24-bit image.
    const int32_t bits = options.ColorDepth == DOI::ColorDepth_32Bit ? 32 : 24;
    // In floating point: stored options may hold any 32-bit numbers, whose product overflows.
    const double drawnPixels = double(width) * double(height) * double(factor) * double(factor);
    // The oversampled size is what counts: 10000 x 8000 at factor 3 is 80 million * 9 = 720
    // million drawn pixels. A size or factor below 1 is not too large and passes through; this
    // function judges the upper limit alone.
    if (width < 1 || height < 1 || factor < 1 || drawnPixels <= double(Exporter::GetMaximumImagePixels(bits)))
        return;
    KV_String size = KV_Format("{$1} x {$2} pixels", width, height);
    // The drawn size is added only when it differs from the size asked for: 40000 x 30000 at
    // factor 2 is also reported as 80000 x 60000 pixels drawn, which shows the user that lowering
    // the factor helps.
    if (factor != 1)
        size += KV_Format(" at oversampling {$1} ({$2} x {$3} pixels drawn)", factor, width * factor,
                          height * factor);
    throw KV_Exception(
        "Image too large",
        KV_Format("An image of {$1} is larger than the {$2} pixels an image can hold. Choose a "
                  "smaller size or a lower oversampling factor.",
                  size, Exporter::GetMaximumImagePixels(bits)));
}

} // namespace

KVPICxKVF_ImageExporter::~KVPICxKVF_ImageExporter() = default;

// The bits are rounded up to whole bytes, 24 to 3 and 32 to 4, so the limit for a 32-bit image is
// three quarters of that for a 24-bit one. bitsPerPixel must be at least 1, because 0 would make
// the divisor 0.
int64_t KVPICxKVF_ImageExporter::GetMaximumImagePixels(int32_t bitsPerPixel) {
    // Rows are padded to 4 bytes, which a width of several pixels makes negligible.
    return IMGKIT_MAX_IMAGE_BYTES / ((bitsPerPixel + 7) / 8);
}

// ---- Options ----

KV_RegistryFolder *KVPICxKVF_ImageExporter::GetFileExportOptions() {
    return OptionsFolder(DestinationTable[0]);
}

KV_RegistryFolder *KVPICxKVF_ImageExporter::GetClipboardExportOptions() {
    return OptionsFolder(DestinationTable[1]);
}

KVIMGIO_WriteOptionsToken
KVPICxKVF_ImageExporter::GetOption_WriteOptionsToken(const KV_RegistryFolder *folder) {
    return KVIMGIO_GetWriteOptionsToken(folder, Key_WriteOptionsToken, KVIMGIO_WriteOptionsToken());
}
void KVPICxKVF_ImageExporter::SetOption_WriteOptionsToken(KV_RegistryFolder *folder,
                                                          const KVIMGIO_WriteOptionsToken &token) {
    KVIMGIO_SetWriteOptionsToken(folder, Key_WriteOptionsToken, token);
}

// The depth is stored as the number of its enum value, so renumbering the enum would change the
// meaning of options already saved.
KVPIC_PictureUtils_DrawOnImage::ColorDepthType
KVPICxKVF_ImageExporter::GetOption_ColorDepth(const KV_RegistryFolder *folder) {
    return DOI::ColorDepthType(KV_GetInt32(folder, Key_ColorDepth, DOI::ColorDepth_24Bit));
}
void KVPICxKVF_ImageExporter::SetOption_ColorDepth(KV_RegistryFolder *folder, DOI::ColorDepthType depth) {
    KV_SetInt32(folder, Key_ColorDepth, depth);
}

// The method travels as a plain int32_t because it is also the index of a choice on the size page.
// What an unknown number leads to is decided in SetDrawOnImageOptions.
int32_t KVPICxKVF_ImageExporter::GetOption_ImageSizeInPixelsMethod(const KV_RegistryFolder *folder) {
    return KV_GetInt32(folder, Key_ImageSizeInPixelsMethod, ImageSizeInPixels_SameAsScreen);
}
void KVPICxKVF_ImageExporter::SetOption_ImageSizeInPixelsMethod(KV_RegistryFolder *folder, int32_t method) {
    KV_SetInt32(folder, Key_ImageSizeInPixelsMethod, method);
}

KV_Point<int32_t> KVPICxKVF_ImageExporter::GetOption_ImageSizeInPixels(const KV_RegistryFolder *folder) {
    return KV_GetPoint(folder, Key_ImageSizeInPixels, DefaultImageSizeInPixels);
}
void KVPICxKVF_ImageExporter::SetOption_ImageSizeInPixels(KV_RegistryFolder *folder,
                                                          const KV_Point<int32_t> &size) {
    KV_SetPoint(folder, Key_ImageSizeInPixels, size);
}

// Given and screen resolution are told apart by this method alone; the number under PixelsPerInch
// is ignored unless the method is PixelsPerInch_AsGiven.
int32_t KVPICxKVF_ImageExporter::GetOption_PixelsPerInchMethod(const KV_RegistryFolder *folder) {
    return KV_GetInt32(folder, Key_PixelsPerInchMethod, PixelsPerInch_SameAsScreen);
}
void KVPICxKVF_ImageExporter::SetOption_PixelsPerInchMethod(KV_RegistryFolder *folder, int32_t method) {
    KV_SetInt32(folder, Key_PixelsPerInchMethod, method);
}

double KVPICxKVF_ImageExporter::GetOption_PixelsPerInch(const KV_RegistryFolder *folder) {
    return KV_GetDouble(folder, Key_PixelsPerInch, DefaultPixelsPerInch);
}
void KVPICxKVF_ImageExporter::SetOption_PixelsPerInch(KV_RegistryFolder *folder, double pixelsPerInch) {
    KV_SetDouble(folder, Key_PixelsPerInch, pixelsPerInch);
}

// The default of 1 draws the image at its final size, without oversampling. The range of the input
// field is not enforced here.
int32_t KVPICxKVF_ImageExporter::GetOption_OversamplingFactor(const KV_RegistryFolder *folder) {
    return KV_GetInt32(folder, Key_OversamplingFactor, 1);
}
void KVPICxKVF_ImageExporter::SetOption_OversamplingFactor(KV_RegistryFolder *folder, int32_t factor) {
    KV_SetInt32(folder, Key_OversamplingFactor, factor);
}

// Without a stored value, the export shows what is on the screen rather than the home view.
int32_t KVPICxKVF_ImageExporter::GetOption_AreaToDraw(const KV_RegistryFolder *folder) {
    return KV_GetInt32(folder, Key_AreaToDraw, AreaToDraw_CurrentView);
}
void KVPICxKVF_ImageExporter::SetOption_AreaToDraw(KV_RegistryFolder *folder, int32_t area) {
    KV_SetInt32(folder, Key_AreaToDraw, area);
}

// ---- The steps a derived exporter may change ----

void KVPICxKVF_ImageExporter::SetDrawOnImageOptions(KV_RegistryFolder *folder, DOI::OptionsType *options,
                                                    KVPICxKVF_PictureGlyph *glyph) {
    options->SetOversamplingFactor(GetOption_OversamplingFactor(folder));
    // Has to come before the background is chosen at the end, which reads the depth back from
    // options.
    options->SetColorDepth(GetOption_ColorDepth(folder));

    KV_Point<int32_t> size(0, 0);
    // The glyph's size on the screen serves twice: as the image size when that is to match the
    // screen, and for working out the screen's resolution.
    const KVF_Rectangle box = glyph->GetBorderRect();
    // A method other than these two leaves the size at 0 x 0.
    switch (GetOption_ImageSizeInPixelsMethod(folder)) {
    case ImageSizeInPixels_SameAsScreen:
        size = KV_Point<int32_t>(box.width, box.height);
        break;
    case ImageSizeInPixels_AsGiven:
        size = GetOption_ImageSizeInPixels(folder);
        break;
    }

    // The resolution at which the screen shows the picture, unless one is given.
    double pixelsPerInch = DefaultPixelsPerInch;
    // The screen's resolution is its pixels over its inches: a box 800 pixels wide that covers 200
    // mm gives 800 * 25.4 / 200 = 101.6 pixels per inch. A box of width 0 has no resolution of its
    // own and keeps the default of 72.
    if (GetOption_PixelsPerInchMethod(folder) == PixelsPerInch_AsGiven)
        pixelsPerInch = GetOption_PixelsPerInch(folder);
    else if (box.width != 0)
        pixelsPerInch = box.width * MillimetersPerInch / glyph->GetCanvasExtentInMillimeters().x;
    // Export later works back from the pixel and millimetre sizes in these options to the
    // resolution stored in the image: 400 pixels over 141.1 mm give 400 * 25.4 / 141.1, about 72
    // pixels per inch.
    options->SetImageSizeInPixels(size, pixelsPerInch);

    // A new image is black; the picture goes onto the background the control shows it on. A
    // 32-bit image keeps the transparent background its alpha channel gives it.
    if (options->ColorDepth != DOI::ColorDepth_32Bit) {
        options->SetInitialBackgroundColor(KVPICxKVF_PictureGlyph::GetPictureBackgroundColor());
        options->SetClearCanvas(true);
    }
}

KVPICxKVF_InitializeStandardPictureAdaptorOptions *
KVPICxKVF_ImageExporter::CreateInitializeStandardPictureAdaptorOptions() {
    // The caller owns the result; Export holds it in a unique_ptr and passes it to the two steps
    // that follow, first to be filled in and then to set up the adaptor.
    return new KVPICxKVF_InitializeStandardPictureAdaptorOptions;
}

void KVPICxKVF_ImageExporter::SetInitializeStandardPictureAdaptorOptions(
    KV_RegistryFolder *folder, KVPICxKVF_InitializeStandardPictureAdaptorOptions *options) {
    // Both known areas return from inside the switch, so the assertion is reached only by another
    // stored number, and the options then keep the area method they were created with.
    switch (GetOption_AreaToDraw(folder)) {
    case AreaToDraw_HomeView:
        options->SetAreaOfInterestMethod(
            KVPICxKVF_InitializeStandardPictureAdaptorOptions::AreaOfInterest_WholePictureWithMargin);
        return;
    case AreaToDraw_CurrentView:
        options->SetAreaOfInterestMethod(
            KVPICxKVF_InitializeStandardPictureAdaptorOptions::AreaOfInterest_CurrentView);
        return;
    }
    KV_AssertFailed("false", SourceFile);
}

KVPIC_StandardPictureAdaptor *KVPICxKVF_ImageExporter::CreateStandardPictureAdaptor(
    KVPICxKVF_PictureGlyph *glyph, KVPICxKVF_InitializeStandardPictureAdaptorOptions *options) {
    // Tested before the dereference below. The exception ends the export before anything is drawn
    // or written.
    if (!glyph->GetAssociatedPicture())
        throw KV_Exception("Nothing to export", "The picture control shows no picture.");
    // The adaptor shows the glyph's picture without owning it.
    auto adaptor = std::make_unique<KVPIC_StandardPictureAdaptor>(*glyph->GetAssociatedPicture());
    // The unique_ptr frees the adaptor if this call throws. After release the caller owns it, and
    // the glyph's picture has to stay alive for as long as the adaptor is used.
    KVPICxKVF_InitializeStandardPictureAdaptor(*adaptor, glyph, *options);
    return adaptor.release();
}

void KVPICxKVF_ImageExporter::AddPages(KVF_PLUGIN_OptionsHierarchyDialogBox &dialog,
                                       KV_RegistryFolder *folder, ExportDestinationType destination) {
    // The clipboard has no file name or format to ask for. The pages that follow serve both
    // destinations, each with that destination's own folder, so the two keep separate sizes,
    // factors and areas.
    if (destination == ExportDestination_ImageFile)
        dialog.AddPage(new DialogBoxPage_WriteOptionsToken(folder));
    dialog.AddPage(new DialogBoxPage_ImageSize(folder));
    dialog.AddPage(new DialogBoxPage_OversamplingFactor(folder));
    dialog.AddPage(new DialogBoxPage_AreaToDraw(folder));
}

// ---- The export ----

void KVPICxKVF_ImageExporter::ProposeFileNameFromDocument(KV_RegistryFolder *folder,
                                                          const KV_FileName &document) {
    // Changes the stored options, so the proposed name appears in the next dialog and is also used
    // by an export without one. The format stays as stored and supplies the extension, so the
    // format has to be settled before this is called.
    KVIMGIO_WriteOptionsToken token = GetOption_WriteOptionsToken(folder);
    const KV_String extension =
        KVIMGIO_WriteOptionsToken::GetImageFormatInformation(token.GetFormat()).GetDefaultExtension();
    token.SetFileName(KV_GetOutputFileNameBesideDocument(document, extension));
    SetOption_WriteOptionsToken(folder, token);
}

KV_String KVPICxKVF_ImageExporter::GetWrittenFileText(const KV_FileName &written) {
    return "The image was written to \"" + written.GetAbsolutePathName() + "\".";
}

// Returns the name of the file written. The empty name stands for a clipboard export, an unknown
// destination or an export ended through the progress service, so the result alone does not tell
// these apart. A cancelled dialog, a missing picture and an image that is too large leave as
// exceptions instead.
KV_FileName KVPICxKVF_ImageExporter::Export(KVPICxKVF_PictureGlyph *glyph, ExportDestinationType destination,
                                            ShowDialogBoxType showDialog) {
    // Looked up first because the row supplies both the options folder and the dialog's names.
    const DestinationRow *row = FindDestination(destination);
    if (!row)
        return KV_FileName();
    KV_RegistryFolder *folder = OptionsFolder(*row);

    if (showDialog == ShowDialogBox_Yes) {
        KVF_PLUGIN_OptionsHierarchyDialogBox dialog(row->DialogTitle);
        dialog.SetUserConfigurationFolder(
            KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(row->DialogConfigurationName));
        dialog.AddHelpTopic("KVGIS_ExportingMapsAsBitmaps_id", 0);
        // The pages get the same folder that is read after the dialog, which is how the user's
        // choices reach the steps below.
        AddPages(dialog, folder, destination);
        // Cancel restores the folder's values and throws the user's cancel out of here.
        dialog.Run();
    }
    // Runs after the dialog, so it sees the final name, and before the rendering, so a refusal
    // costs no drawing time. Its result is not used; the check can stop the export only by
    // throwing. An unset FileCheck is skipped.
    if (destination == ExportDestination_ImageFile && FileCheck)
        FileCheck(KVIMGIO_GetFileNameToWrite(GetOption_WriteOptionsToken(folder)));

    // The task object lives until Export returns, so it spans the saving as well as the drawing.
    KV_ProgressReportService_Task task("Rendering Image");
    DOI::OptionsType options;
    SetDrawOnImageOptions(folder, &options, glyph);
    const std::unique_ptr<KVPICxKVF_InitializeStandardPictureAdaptorOptions> adaptorOptions(
        CreateInitializeStandardPictureAdaptorOptions());
    SetInitializeStandardPictureAdaptorOptions(folder, adaptorOptions.get());
    // Declared after its options, so it is destroyed before them.
    const std::unique_ptr<KVPIC_StandardPictureAdaptor> adaptor(
        CreateStandardPictureAdaptor(glyph, adaptorOptions.get()));
    // Stands after the replaceable steps and reads the finished drawing options, so a size or
    // factor set by a derived exporter is tested too.
    InsureImageFitsTheImagingKit(options);
    // A true result ends the export. It is asked before the drawing and again after it, so a stop
    // that comes in while drawing still keeps the image from the file or clipboard.
    if (KV_ProgressReportService_Update())
        return KV_FileName();

    KVIMG_Image image = DOI::DrawOnImage(*adaptor, options);
    if (KV_ProgressReportService_Update())
        return KV_FileName();
    // The resolution the image was drawn at goes into the file.
    if (options.ImageSizeInMillimeters.x > 0)
        image.SetResolutionInPixelsPerInch(options.ImageSizeInPixels.x * MillimetersPerInch /
                                           options.ImageSizeInMillimeters.x);

    switch (destination) {
    case ExportDestination_Clipboard:
        KVRxKVIMG_SetClipboardContents(image);
        return KV_FileName();
    case ExportDestination_ImageFile: {
        // The token is read from the folder again rather than kept from before, so it is the
        // stored token that decides both the name and the format.
        const KVIMGIO_WriteOptionsToken token = GetOption_WriteOptionsToken(folder);
        KVIMGIO_SaveToFile(image, token);
        // The same function supplies the name for the page's validation and for FileCheck, so all
        // three refer to the same file for the same token.
        return KVIMGIO_GetFileNameToWrite(token);
    }
    }
    // Reached by a destination that has a table row but no case above. A new destination needs
    // both, and AddPages has to suit it as well.
    KV_AssertFailed("false", SourceFile);
    return KV_FileName();
}
