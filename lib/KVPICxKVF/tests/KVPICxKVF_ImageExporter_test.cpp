// Image export of the quadrant picture shown in a picture glyph: through the options dialog, driven
// by clicks and keys as a user drives it, and with the stored options at once. Files in every
// format and the depths it holds, as an outside reader (gm identify) sees them; oversampling that
// delivers the size asked for; the home view with its margin against exactly the current view; the
// clipboard holding the same pixels as a file; Cancel writing nothing and keeping the options for
// the next export; an existing file replaced whole; and an image too large refused by its size.

#include "KVPICxKVFTestSupport.h"
#include "SondrelProgramText.h"

#include "../../KVF/tests/KVFDialogTestSupport.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_KeyCodes.h"
#include "KVF_ListGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVIMGIO_ImageFile.h"
#include "KVIMGIOxKVF_WriteOptionsTokenInputGlyph.h"
#include "KVPICxKVF_ImageExporter.h"
#include "KVR_Clipboard.h"
#include "KVRxKVIMG_Clipboard.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include "SondrelTestProcess.h"
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Exporter = KVPICxKVF_ImageExporter;
using DOI = KVPIC_PictureUtils_DrawOnImage;
using Token = KVIMGIO_WriteOptionsToken;

// A fresh folder for the files of one test.
std::string TestFolder() {
    // The process id keeps processes that run at the same time apart. A second call in the same
    // process finds the folder in place and returns the same path.
    const fs::path folder = fs::temp_directory_path() / ("kvpicxkvf-export-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    sondrel_test::RemoveAtExit(folder);
    return folder.string();
}

// What gm identify says of a file: format, size, type and resolution in dots per inch ("none"
// when the file holds none); nothing without gm.
std::optional<std::string> Identify(const std::string &path) {
    // Without gm the result is empty and the callers leave out that check instead of failing it.
    if (!sondrel_test::ProgramOnPath("gm"))
        return std::nullopt;
    const std::string out =
        sondrel_test::ProgramOutput({"gm", "identify", "-format", "%m %wx%h %r|%x|%U", path});
    // The output has the form "BMP 64x48 TrueColor|59|PixelsPerCentimeter". The first and the last
    // bar separate the three parts.
    const size_t bar = out.find('|'), unitBar = out.rfind('|');
    // Output without two bars is returned as it is, so that the failed comparison shows what gm
    // said.
    if (bar == std::string::npos || unitBar == bar)
        return out;
    const double value = std::atof(out.substr(bar + 1, unitBar - bar - 1).c_str());
    // The unit ends at the line break. If there is none, the computed length is huge and substr
    // stops at the end of the text.
    const std::string unit = out.substr(unitBar + 1, out.find_first_of("\n", unitBar) - unitBar - 1);
    // A resolution per centimetre is turned into one per inch: 59 * 2.54 is 149.86, which is
    // printed as "150 dpi". The rounding lets formats that store whole dots per centimetre match
    // the value asked for.
    const double dpi = unit == "PixelsPerCentimeter" ? value * 2.54 : value;
    char resolution[32];
    std::snprintf(resolution, sizeof resolution, "%.0f dpi", dpi);
    return out.substr(0, bar) + " " + (unit == "Undefined" ? std::string("none") : std::string(resolution));
}

// Stored options: a given size at a given resolution, the rest as given.
void StoreOptions(KV_RegistryFolder *folder, KV_Point<int32_t> size, double pixelsPerInch,
                  DOI::ColorDepthType depth = DOI::ColorDepth_24Bit, int32_t oversampling = 1,
                  int32_t area = Exporter::AreaToDraw_CurrentView) {
    // Both methods have to be "as given"; with the default "same as screen" the stored size and
    // resolution would not decide the image.
    Exporter::SetOption_ImageSizeInPixelsMethod(folder, Exporter::ImageSizeInPixels_AsGiven);
    Exporter::SetOption_ImageSizeInPixels(folder, size);
    Exporter::SetOption_PixelsPerInchMethod(folder, Exporter::PixelsPerInch_AsGiven);
    Exporter::SetOption_PixelsPerInch(folder, pixelsPerInch);
    Exporter::SetOption_ColorDepth(folder, depth);
    Exporter::SetOption_OversamplingFactor(folder, oversampling);
    Exporter::SetOption_AreaToDraw(folder, area);
}

// The file as the system names it.
void StoreFile(const std::string &path, Token::FormatType format) {
    // The token is written whole and always to the file options; the clipboard options need no
    // file.
    Token token;
    token.SetFormat(format);
    token.SetFileName(KV_FileName(sondrel_test::ProgramText(path).c_str()));
    Exporter::SetOption_WriteOptionsToken(Exporter::GetFileExportOptions(), token);
}

// An export with the stored options, no dialog.
std::function<void()> ExportNow(PictureProgram &p, Exporter::ExportDestinationType destination) {
    // The stored options are read when this step runs, so a step that stores them has to come
    // before it. The glyph too is taken from the program only then, after Make has created it.
    return PictureProgram::Do([&p, destination] {
        Exporter exporter;
        exporter.Export(p.glyph, destination, Exporter::ShowDialogBox_No);
    });
}

// ---- Finding and driving the dialog's controls ----

KVF_PLUGIN_OptionsHierarchyDialogBox *Options() {
    // Null when another dialog, such as a message, stands in front of the options.
    return dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
}

// Gives the control of type T at this position among those found in the dialog. The position
// counts on the page being shown: integer field 0 is the width on "Image Size" and the factor on
// "Oversampling", so the right page has to be open first. A missing control is reported and gives
// null.
template <class T> T *Find(size_t index = 0) {
    std::vector<T *> found;
    if (Options())
        FindAll(Options()->GetClientGlyph(), found);
    EXPECT_LT(index, found.size());
    return index < found.size() ? found[index] : nullptr;
}

// A failed ASSERT leaves only this function, so the step that called it carries on.
void Click(KVF_Glyph *glyph) {
    ASSERT_NE(glyph, nullptr);
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
}

// Callers read the labels while the dialog is open. The file and the clipboard export differ here
// by the "File" page.
std::vector<std::string> PageLabels() {
    return ListTexts(Options() ? Options()->GetPageList() : nullptr);
}

// A click on the page's row of the list, then time for the list's delayed change.
std::function<void()> GoToPage(const std::string &label) {
    // The row is found by its label when the step runs, since the list does not exist until the
    // dialog is open. The page has changed only after the time let pass at the end, so the next
    // step can use its controls.
    return [label] {
        KVF_ListGlyph *list = Options()->GetPageList();
        W32SI_AdvanceVirtualClock(2000);
        ClickListElement(list, FindListElement(list, label));
        LetTimePass(2000);
    };
}

// Clicks the text field, empties it from its end and types the text (the program's). A US keyboard
// types no letter beyond ASCII: a text holding one is pasted, as a person would enter it.
void ReplaceText(KVF_TextEditGlyph *edit, const std::string &text) {
    ASSERT_NE(edit, nullptr);
    Click(edit);
    W32SI_TypeKey(VK_END);
    // The count is taken once, before the first press, and so does not shrink with the text. It
    // counts bytes: a letter of several bytes gives more presses than letters, and the surplus
    // finds an empty field.
    for (size_t i = Str(edit->GetText()).size(); i > 0; --i)
        W32SI_TypeKey(VK_BACK);
    // Without the cast, a char that is signed would make bytes from 0x80 up negative, and they
    // would pass as ASCII.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        W32SI_TypeText(text.c_str());
        return;
    }
    // Replaces what was on the clipboard, so the text must not be entered between an export to the
    // clipboard and the check of it.
    KVR_Clipboard::SetContents(KV_String(text.c_str()));
    W32SI_PressKey(VK_CONTROL, TRUE);
    W32SI_TypeKey('V');
    // Control has to be released again, or the keys of the next steps would arrive as shortcuts.
    W32SI_PressKey(VK_CONTROL, FALSE);
}

// Runs the export with its dialog; the dialog's cancel is noted.
std::function<void()> StartExport(PictureProgram &p, Exporter::ExportDestinationType destination) {
    return [&p, destination] {
        // The request returns only when its dialog has been closed, and the steps that follow are
        // what operate that dialog. It is therefore put off with RunLater and not called within
        // the step.
        RunLater([&p, destination] {
            try {
                // Goes through the glyph's own request, the way a user's command does, and
                // translates the destination to the glyph's names for it.
                p.glyph->HandleImageExportRequest(
                    destination == Exporter::ExportDestination_Clipboard
                        ? KVPICxKVF_PictureGlyph::ImageExportDestination_Clipboard
                        : KVPICxKVF_PictureGlyph::ImageExportDestination_ImageFile);
                Note("exported");
            } catch (const KV_CancelCurrentOperationException &) {
                // Cancel reaches the caller as this exception. It ends here, so the program can go
                // on to its next steps, and the note keeps the order of the outcomes.
                Note("cancelled");
            }
        });
    };
}

std::function<void()> Key(UINT vk) {
    return [vk] { TypeKeyAndGoOn(vk); };
}

// On the "Image Size" page: the depth chosen with Down presses from 24-bit, the given size and
// resolution.
std::function<void()> SetImageSize(int downs, int width, int height, const char *pixelsPerInch) {
    // Captures by value, since the step runs after this function has returned. The resolution
    // stays a pointer, which is enough for the literal passed in.
    return [=] {
        auto *depth = Find<KVF_ParameterizedStringListDropdownGlyph<KV_String>>();
        ASSERT_NE(depth, nullptr);
        // The arrow keys go to the focused control. The number of presses is right only if the
        // list stands on 24-bit when the step starts; three presses lead to 8-bit grayscale.
        depth->PutOnFocusPath();
        for (int i = 0; i < downs; ++i)
            W32SI_TypeKey(VK_DOWN);
        // Button 1 of the first group selects the given size, and button 1 of the second the given
        // resolution. The fields are filled after their button has been chosen, integer field 0
        // with the width and 1 with the height.
        Click(Find<KVF_ExclusiveAlternativeControlGroupGlyph>(0)->GetButton(1));
        ReplaceText(Find<KVF_IntegerInputGlyph>(0), std::to_string(width));
        ReplaceText(Find<KVF_IntegerInputGlyph>(1), std::to_string(height));
        Click(Find<KVF_ExclusiveAlternativeControlGroupGlyph>(1)->GetButton(1));
        ReplaceText(Find<KVF_FloatInputGlyph>(0), pixelsPerInch);
        KeepGoing();
    };
}

struct KVPICxKVF_ImageExporterOptions : ::testing::Test {
    void SetUp() override { EnsureFrameworkInitialized(); }
};

TEST_F(KVPICxKVF_ImageExporterOptions, AFreshConfigurationGivesTheDefaults) {
    for (KV_RegistryFolder *folder :
         {Exporter::GetFileExportOptions(), Exporter::GetClipboardExportOptions()}) {
        // The options outlast a single export, so the folder is emptied first; only then do the
        // getters answer with their defaults.
        folder->DeleteAll();
        EXPECT_EQ(Exporter::GetOption_ImageSizeInPixelsMethod(folder),
                  Exporter::ImageSizeInPixels_SameAsScreen);
        // The size and the resolution have defaults of their own, although the methods above say
        // that the screen decides.
        EXPECT_EQ(Exporter::GetOption_ImageSizeInPixels(folder), KV_Point<int32_t>(400, 300));
        EXPECT_EQ(Exporter::GetOption_PixelsPerInchMethod(folder), Exporter::PixelsPerInch_SameAsScreen);
        EXPECT_EQ(Exporter::GetOption_PixelsPerInch(folder), 72.0);
        EXPECT_EQ(Exporter::GetOption_ColorDepth(folder), DOI::ColorDepth_24Bit);
        EXPECT_EQ(Exporter::GetOption_OversamplingFactor(folder), 1);
        EXPECT_EQ(Exporter::GetOption_AreaToDraw(folder), Exporter::AreaToDraw_CurrentView);
        const Token token = Exporter::GetOption_WriteOptionsToken(folder);
        EXPECT_EQ(token.GetFormat(), Token::Format_PNG);
        EXPECT_EQ(Str(token.GetFileName().GetPathName()), "output");
    }
    // Two separate folders, so options chosen for a file do not turn up in the clipboard dialog.
    EXPECT_NE(Exporter::GetFileExportOptions(), Exporter::GetClipboardExportOptions());
}

// ---- Through the dialog ----

TEST(KVPICxKVF_ImageExporter, TheFileDialogWritesWhatWasChosenAndCancelKeepsIt) {
    // Three exports in one run: one accepted, one cancelled after a change, and one accepted as
    // the dialog offers it. The third shows what the second left behind.
    RUN_IN_A_FRESH_PROCESS();
    const std::string path = TestFolder() + "/chosen.bmp";
    // The file must not be there beforehand, or its existence at the end would say nothing.
    fs::remove(path);
    PictureProgram p;
    std::vector<std::string> labels;
    int32_t widthShownAgain = 0;
    // Starts as true, the wrong answer, so the check also fails if the step that sets it never
    // runs.
    bool writtenAfterCancel = true;
    // The depth, factor and format set here differ from those expected at the end, so they count
    // only once they have been read from the stored options.
    struct {
        KV_Point<int32_t> size;
        DOI::ColorDepthType depth = DOI::ColorDepth_24Bit;
        int32_t oversampling = 0;
        Token::FormatType format = Token::Format_PNG;
    } stored;
    RunProgramHere(
        [&p] { return p.Make(); },
        {p.Enlarge(), StartExport(p, Exporter::ExportDestination_ImageFile),
         [&] {
             labels = PageLabels();
             // The test never picks a format. That BMP is stored in the end comes from the ending
             // of this name.
             ReplaceText(
                 Find<KVIMGIOxKVF_WriteOptionsTokenInputGlyph>()->GetFileNameInput()->GetTextEditGlyph(),
                 sondrel_test::ProgramText(path));
             KeepGoing();
         },
         GoToPage("Image Size"), SetImageSize(3, 400, 300, "150"), GoToPage("Oversampling"),
         [] {
             // The page has one integer field to fill, the factor; 4 in each direction means
             // drawing 1600 x 1200 pixels for an image of 400 x 300.
             ReplaceText(Find<KVF_IntegerInputGlyph>(), "4");
             KeepGoing();
         },
         Key(VK_RETURN),
         // Again, a new width, then Cancel: nothing written, the options as they were.
         PictureProgram::Do([&] { fs::rename(path, path + ".first"); }),
         StartExport(p, Exporter::ExportDestination_ImageFile), GoToPage("Image Size"),
         [] {
             // A width that must not survive: the dialog is left with Escape, and the stored size
             // is then compared with 400 x 300.
             ReplaceText(Find<KVF_IntegerInputGlyph>(0), "222");
             KeepGoing();
         },
         Key(VK_ESCAPE), PictureProgram::Do([&] {
             // The first file was renamed before, so this name is free and a file under it could
             // only come from the cancelled export.
             writtenAfterCancel = fs::exists(path);
             KV_RegistryFolder *folder = Exporter::GetFileExportOptions();
             stored = {Exporter::GetOption_ImageSizeInPixels(folder), Exporter::GetOption_ColorDepth(folder),
                       Exporter::GetOption_OversamplingFactor(folder),
                       Exporter::GetOption_WriteOptionsToken(folder).GetFormat()};
         }),
         // The next export starts from the options of the first.
         StartExport(p, Exporter::ExportDestination_ImageFile), GoToPage("Image Size"),
         [&] {
             // Read from the field and not from the stored options, to show that the dialog itself
             // opens with 400 and not 222.
             widthShownAgain = Find<KVF_IntegerInputGlyph>(0)->GetValue();
             KeepGoing();
         },
         Key(VK_RETURN)});
    EXPECT_EQ(labels, (std::vector<std::string>{"File", "Image Size", "Oversampling", "Area to Draw"}));
    // The trace holds the notes in order, each followed by a semicolon.
    EXPECT_NE(ProgramTrace().find("exported;cancelled;exported;"), std::string::npos) << ProgramTrace();
    EXPECT_FALSE(writtenAfterCancel);
    EXPECT_EQ(widthShownAgain, 400);
    EXPECT_EQ(stored.size, KV_Point<int32_t>(400, 300));
    EXPECT_EQ(stored.depth, DOI::ColorDepth_8BitGrayscale);
    EXPECT_EQ(stored.oversampling, 4);
    EXPECT_EQ(stored.format, Token::Format_BMP);
    // Oversampling 4 delivers the size asked for, at the resolution asked for.
    const KVIMG_Image image = KVIMGIO_LoadFromFile(
        KV_FileName(sondrel_test::ProgramText(path + ".first").c_str()), 0, KVIMGIO_ImageFormatBestGuess_BMP);
    // The file has the size asked for and not the 1600 x 1200 pixels that were drawn.
    EXPECT_EQ(image.GetWidth(), 400);
    EXPECT_EQ(image.GetHeight(), 300);
    EXPECT_EQ(image.GetBitsPerPixel(), 8);
    if (const auto identified = Identify(path + ".first")) {
        EXPECT_EQ(*identified, "BMP 400x300 Grayscale 150 dpi");
    }
    // Written by the third export, since the first file was moved away and the second export wrote
    // none.
    EXPECT_TRUE(fs::exists(path));
}

// A file in a folder that is not there is told with the dialog still open on it (the dialog closed
// and the export failed afterwards); a good name then writes the picture.
TEST(KVPICxKVF_ImageExporter, ABadFileNameKeepsTheDialogOpen) {
    // The steps in order: type the bad name, Return, note what is in front, Return again to close
    // that, note once more, then type the good name and accept it.
    RUN_IN_A_FRESH_PROCESS();
    const std::string good = TestFolder() + "/good.png";
    fs::remove(good);
    PictureProgram p;
    std::vector<std::string> fronts;
    // Looks for the field itself instead of using Find, so that a dialog already closed leaves a
    // readable entry in the list. The path is captured by value because the argument is gone when
    // the step runs.
    const auto typeName = [&fronts](const std::string &path) {
        return [path, &fronts] {
            std::vector<KVIMGIOxKVF_WriteOptionsTokenInputGlyph *> inputs;
            if (Options())
                FindAll(Options()->GetClientGlyph(), inputs);
            if (inputs.empty())
                fronts.push_back("no file field");
            else
                ReplaceText(inputs[0]->GetFileNameInput()->GetTextEditGlyph(),
                            sondrel_test::ProgramText(path));
            KeepGoing();
        };
    };
    // One step used twice in the run; the list receives a title each time.
    const auto noteFront = PictureProgram::Do([&] {
        KVF_DialogBox *d = FrontDialog();
        fronts.push_back(d ? Str(d->GetTitle()) : "none");
    });
    RunProgramHere([&p] { return p.Make(); },
                   {p.Enlarge(), StartExport(p, Exporter::ExportDestination_ImageFile),
                    typeName(TestFolder() + "/nosuch/out.png"), Key(VK_RETURN), noteFront, Key(VK_RETURN),
                    noteFront, typeName(good), Key(VK_RETURN)});
    // Exactly two titles: any "no file field" entry would make it more, and the message then
    // prints the whole list. This has to hold before the entries are indexed.
    ASSERT_EQ(fronts.size(), 2u) << testing::PrintToString(fronts);
    // The first title belongs to the message about the name, the second to the options dialog
    // still open underneath.
    EXPECT_NE(fronts[0].find("File Name"), std::string::npos) << fronts[0];
    EXPECT_EQ(fronts[1], "Bitmap File Export Options");
    EXPECT_NE(ProgramTrace().find("exported;"), std::string::npos) << ProgramTrace();
    EXPECT_TRUE(fs::exists(good));
}

TEST(KVPICxKVF_ImageExporter, CtrlCCopiesThroughTheClipboardDialogTheSamePixelsAsAFile) {
    RUN_IN_A_FRESH_PROCESS();
    const std::string path = TestFolder() + "/same.bmp";
    PictureProgram p;
    std::vector<std::string> labels;
    RunProgramHere([&p] { return p.Make(); },
                   {p.Enlarge(), PictureProgram::Do([&] {
                        // Both destinations get the same size, resolution, depth and area, so any
                        // difference in the pixels would come from the way the image is delivered.
                        StoreOptions(Exporter::GetClipboardExportOptions(), KV_Point<int32_t>(300, 200), 96);
                        StoreOptions(Exporter::GetFileExportOptions(), KV_Point<int32_t>(300, 200), 96);
                        StoreFile(path, Token::Format_BMP);
                        // A zoomed, moved view, so the current area is not the whole picture.
                        p.glyph->ZoomIn();
                        p.glyph->Scroll(KVPICxKVF_PictureGlyph::ScrollDirection_Left,
                                        KVPICxKVF_PictureGlyph::ScrollAmount_Small);
                        // Ctrl+C only reaches the picture if it has the focus.
                        p.glyph->PutOnFocusPath();
                    }),
                    [] {
                        // The dialog opened by the key is operated by the next step, so this step
                        // has to go on without waiting for it to close.
                        W32SI_PressKey(VK_CONTROL, TRUE);
                        W32SI_TypeKey('C');
                        W32SI_PressKey(VK_CONTROL, FALSE);
                        KeepGoing();
                    },
                    [&] {
                        labels = PageLabels();
                        // Accepts the stored options as they are; the export to the file then
                        // follows without a dialog and with the view unchanged.
                        TypeKeyAndGoOn(VK_RETURN);
                    },
                    ExportNow(p, Exporter::ExportDestination_ImageFile)});
    // No "File" page, since an export to the clipboard names no file.
    EXPECT_EQ(labels, (std::vector<std::string>{"Image Size", "Oversampling", "Area to Draw"}));
    const KVIMG_Image copied = KVRxKVIMG_GetClipboardContentsAsImage();
    const KVIMG_Image written = KVIMGIO_LoadFromFile(KV_FileName(sondrel_test::ProgramText(path).c_str()), 0,
                                                     KVIMGIO_ImageFormatBestGuess_BMP);
    // The sizes have to hold before the loop, which reads 300 x 200 positions in both images.
    ASSERT_EQ(copied.GetWidth(), 300);
    ASSERT_EQ(copied.GetHeight(), 200);
    ASSERT_EQ(written.GetSize(), copied.GetSize());
    // Counts the pixels that differ, so 60,000 comparisons give one result and not a message for
    // each.
    int differences = 0;
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 300; ++x)
            differences += copied.GetPixelColor(x, y) != written.GetPixelColor(x, y);
    EXPECT_EQ(differences, 0);
}

// ---- With the stored options ----

TEST(KVPICxKVF_ImageExporter, EveryFormatHoldsTheDepthsItCan) {
    // All exports are done in one run of the program, and the files are looked at only afterwards.
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        Token::FormatType format;
        const char *extension;
        DOI::ColorDepthType depth;
        const char *identified; // format, size, type, resolution
    };
    // BMP holds every depth; JPEG colour or grey; TIFF and PNG up to 24 bits (32 bits is written
    // as 24); GIF a palette, so 24 bits are reduced to one, and no resolution.
    const Case cases[] = {
        {Token::Format_BMP, "bmp", DOI::ColorDepth_24Bit, "BMP 64x48 TrueColor 150 dpi"},
        {Token::Format_BMP, "bmp", DOI::ColorDepth_8BitOptimizedPalette, "BMP 64x48 Palette 150 dpi"},
        {Token::Format_BMP, "bmp", DOI::ColorDepth_8BitWebPalette, "BMP 64x48 Palette 150 dpi"},
        {Token::Format_BMP, "bmp", DOI::ColorDepth_8BitGrayscale, "BMP 64x48 Grayscale 150 dpi"},
        {Token::Format_BMP, "bmp", DOI::ColorDepth_32Bit, "BMP 64x48 TrueColorMatte 150 dpi"},
        {Token::Format_JPG, "jpg", DOI::ColorDepth_24Bit, "JPEG 64x48 TrueColor 150 dpi"},
        {Token::Format_JPG, "jpg", DOI::ColorDepth_8BitGrayscale, "JPEG 64x48 Grayscale 150 dpi"},
        {Token::Format_JPG, "jpg", DOI::ColorDepth_32Bit, "JPEG 64x48 TrueColor 150 dpi"},
        {Token::Format_TIF, "tif", DOI::ColorDepth_24Bit, "TIFF 64x48 TrueColor 150 dpi"},
        {Token::Format_TIF, "tif", DOI::ColorDepth_8BitOptimizedPalette, "TIFF 64x48 Palette 150 dpi"},
        {Token::Format_TIF, "tif", DOI::ColorDepth_8BitGrayscale, "TIFF 64x48 Grayscale 150 dpi"},
        {Token::Format_PNG, "png", DOI::ColorDepth_24Bit, "PNG 64x48 TrueColor 150 dpi"},
        {Token::Format_PNG, "png", DOI::ColorDepth_8BitWebPalette, "PNG 64x48 Palette 150 dpi"},
        {Token::Format_PNG, "png", DOI::ColorDepth_8BitGrayscale, "PNG 64x48 Grayscale 150 dpi"},
        {Token::Format_PNG, "png", DOI::ColorDepth_32Bit, "PNG 64x48 TrueColor 150 dpi"},
        {Token::Format_GIF, "gif", DOI::ColorDepth_24Bit, "GIF 64x48 Palette none"},
        {Token::Format_GIF, "gif", DOI::ColorDepth_8BitOptimizedPalette, "GIF 64x48 Palette none"},
        {Token::Format_GIF, "gif", DOI::ColorDepth_8BitGrayscale, "GIF 64x48 Grayscale none"},
    };
    const std::string folder = TestFolder();
    PictureProgram p;
    // After Enlarge come two steps for each of the 18 cases, one that stores the options and one
    // that exports, which makes 37. They have to alternate, because an export uses what was stored
    // last.
    std::vector<std::function<void()>> steps{p.Enlarge()};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        // The number of the case is part of the name, as in depth0.bmp and depth1.bmp, since cases
        // with the same format would otherwise overwrite each other.
        const std::string path = folder + "/depth" + std::to_string(i) + "." + c.extension;
        // The case can be captured by reference because the array outlives the run; the path is
        // local to this pass of the loop and has to be copied.
        steps.push_back(PictureProgram::Do([&c, path] {
            StoreOptions(Exporter::GetFileExportOptions(), KV_Point<int32_t>(64, 48), 150, c.depth);
            StoreFile(path, c.format);
        }));
        steps.push_back(ExportNow(p, Exporter::ExportDestination_ImageFile));
    }
    RunProgramHere([&p] { return p.Make(); }, steps);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        // Has to build the same name as the loop above.
        const std::string path = folder + "/depth" + std::to_string(i) + "." + c.extension;
        SCOPED_TRACE(path);
        // A missing file ends the test here, before gm is asked about it.
        ASSERT_TRUE(fs::exists(path));
        const std::optional<std::string> identified = Identify(path);
        if (!identified) {
            GTEST_SKIP() << "gm is not installed; the files were written but not identified";
        }
        EXPECT_EQ(*identified, c.identified);
    }
}

TEST(KVPICxKVF_ImageExporter, TheHomeViewHasItsMarginAndTheCurrentViewFillsTheImage) {
    RUN_IN_A_FRESH_PROCESS();
    PictureProgram p;
    // A square image, so that the middle and the distances from the edges are the same in both
    // directions.
    constexpr int32_t W = 400, H = 400;
    std::optional<KVIMG_Image> home, current;
    KVPIC_BBox view;
    RunProgramHere([&p] { return p.Make(); },
                   {p.Enlarge(), PictureProgram::Do([&] {
                        StoreOptions(Exporter::GetClipboardExportOptions(), KV_Point<int32_t>(W, H), 96,
                                     DOI::ColorDepth_24Bit, 1, Exporter::AreaToDraw_HomeView);
                        // The view is moved before both exports: the home view must come out whole
                        // all the same, and the current view must differ from it.
                        p.glyph->ZoomIn();
                        p.glyph->Scroll(KVPICxKVF_PictureGlyph::ScrollDirection_Left,
                                        KVPICxKVF_PictureGlyph::ScrollAmount_Small);
                        // The box is kept for working out afterwards where the quadrants meet; the
                        // view does not change between here and the exports.
                        view = p.glyph->GetCurrentViewBoundingBoxInUserCoords(
                            KVPICxKVF_PictureGlyph::HomeViewMargin_WholeArea);
                    }),
                    ExportNow(p, Exporter::ExportDestination_Clipboard), PictureProgram::Do([&] {
                        // Fetched at once, because the second export replaces the clipboard's
                        // contents.
                        home = KVRxKVIMG_GetClipboardContentsAsImage();
                        Exporter::SetOption_AreaToDraw(Exporter::GetClipboardExportOptions(),
                                                       Exporter::AreaToDraw_CurrentView);
                    }),
                    ExportNow(p, Exporter::ExportDestination_Clipboard),
                    PictureProgram::Do([&] { current = KVRxKVIMG_GetClipboardContentsAsImage(); })});
    // Both images are read through the optional below, so they must have arrived.
    ASSERT_TRUE(home && current);
    // GetPixelColor counts rows from the bottom, the checks count from the top: in an image 400
    // high, row 0 from the top is row 399.
    const auto rgb = [](const KVIMG_Image &image, int32_t x, int32_t yFromTop) {
        return Rgb(image.GetPixelColor(x, image.GetHeight() - 1 - yFromTop));
    };
    const auto isQuadrant = [](uint32_t c) {
        return c == Rgb(QuadrantLowerLeft) || c == Rgb(QuadrantLowerRight) || c == Rgb(QuadrantUpperLeft) ||
               c == Rgb(QuadrantUpperRight);
    };
    // Home view: 5 mm at 96 pixels per inch is 18.9 pixels of margin round the whole picture, whose
    // centre is the image's.
    for (int32_t at : {2, 15}) {
        EXPECT_FALSE(isQuadrant(rgb(*home, at, H / 2))) << at;
        // The margin has the colour the control shows behind the picture, not a new image's black.
        EXPECT_EQ(rgb(*home, at, H / 2), Rgb(KVPICxKVF_PictureGlyph::GetPictureBackgroundColor())) << at;
        EXPECT_EQ(rgb(*home, at, H / 2), Rgb(KVR_White)) << at;
    }
    // 22 pixels from the edge is just past the margin, and 10 pixels above or below the middle
    // tells the upper quadrants from the lower ones.
    EXPECT_EQ(rgb(*home, 22, H / 2 - 10), Rgb(QuadrantUpperLeft));
    EXPECT_EQ(rgb(*home, W - 22, H / 2 + 10), Rgb(QuadrantLowerRight));
    // Three pixels either side of the middle, diagonally opposite, show that the quadrants meet in
    // the centre of the image.
    EXPECT_EQ(rgb(*home, W / 2 - 3, H / 2 + 3), Rgb(QuadrantLowerLeft));
    EXPECT_EQ(rgb(*home, W / 2 + 3, H / 2 - 3), Rgb(QuadrantUpperRight));
    // Current view: the view's box fills the image edge to edge, so the quadrants' corner lies
    // where the box puts user (50, 50).
    const int32_t cornerX = int32_t(std::lround((50 - view.x) / view.width * W));
    // User coordinates grow upwards and the rows here are counted from the top, so the distance is
    // taken from the upper edge of the box. With y 10 and height 50 that is (60 - 50) / 50 * 400 =
    // 80.
    const int32_t cornerY = int32_t(std::lround((view.y + view.height - 50) / view.height * H));
    // The first and the last pixel already show the picture, so this export has no margin.
    EXPECT_TRUE(isQuadrant(rgb(*current, 0, 0)));
    EXPECT_TRUE(isQuadrant(rgb(*current, W - 1, H - 1)));
    // Three pixels away from the corner on each side, so that rounding the position cannot change
    // the quadrant.
    EXPECT_EQ(rgb(*current, cornerX - 3, cornerY - 3), Rgb(QuadrantUpperLeft));
    EXPECT_EQ(rgb(*current, cornerX + 3, cornerY - 3), Rgb(QuadrantUpperRight));
    EXPECT_EQ(rgb(*current, cornerX - 3, cornerY + 3), Rgb(QuadrantLowerLeft));
    EXPECT_EQ(rgb(*current, cornerX + 3, cornerY + 3), Rgb(QuadrantLowerRight));
    // Makes sure the scrolling moved the corner off the middle; otherwise these checks would also
    // fit a centred view.
    EXPECT_NE(cornerX, W / 2);
}

TEST(KVPICxKVF_ImageExporter, AnExistingFileIsReplacedWholeAndAFailedWriteLeavesNoTrace) {
    RUN_IN_A_FRESH_PROCESS();
    const std::string folder = TestFolder() + "/replace";
    // The folder has to start empty, because its whole contents are compared at the end.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = folder + "/picture.png";
    // The stream is a temporary and is closed at the end of this statement, so the old file is
    // complete before the export begins.
    std::ofstream(path) << "an older file that is much longer than nothing";
    // A folder where the file should go cannot be replaced.
    const std::string blocked = folder + "/blocked.png";
    fs::create_directories(blocked + "/inside");
    PictureProgram p;
    std::string failure;
    RunProgramHere([&p] { return p.Make(); },
                   {p.Enlarge(), PictureProgram::Do([&] {
                        StoreOptions(Exporter::GetFileExportOptions(), KV_Point<int32_t>(40, 30), 72);
                        StoreFile(path, Token::Format_PNG);
                    }),
                    ExportNow(p, Exporter::ExportDestination_ImageFile), PictureProgram::Do([&] {
                        // Only the file changes; the size and the resolution stored for the first
                        // export still apply.
                        StoreFile(blocked, Token::Format_PNG);
                        try {
                            // Called directly instead of through ExportNow, so that the exception
                            // can be caught here and its text kept.
                            Exporter().Export(p.glyph, Exporter::ExportDestination_ImageFile,
                                              Exporter::ShowDialogBox_No);
                        } catch (const KV_Exception &e) {
                            failure = Str(e.GetDescription());
                        }
                    })});
    const KVIMG_Image image = KVIMGIO_LoadFromFile(KV_FileName(sondrel_test::ProgramText(path).c_str()), 0,
                                                   KVIMGIO_ImageFormatBestGuess_PNG);
    // The file loads as an image of the new size, so nothing of the older text is left in the way.
    EXPECT_EQ(image.GetWidth(), 40);
    EXPECT_EQ(image.GetHeight(), 30);
    // The message has to name the file that could not be written. The folder inside it must also
    // still be there, so the failed write removed nothing.
    EXPECT_NE(failure.find("blocked.png"), std::string::npos) << failure;
    EXPECT_TRUE(fs::is_directory(blocked + "/inside"));
    // Nothing but the two names is left in the folder: no temporary file survives either write.
    std::vector<std::string> names;
    for (const fs::directory_entry &e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // The order in which a folder is listed is not defined, so the names are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"blocked.png", "picture.png"}));
}

// The size is refused from its numbers alone. That is shown in three ways: by the text of the
// exception, by a count of drawings that does not move, and by the absence of the file.
TEST(KVPICxKVF_ImageExporter, AnImageTooLargeIsRefusedByItsSizeBeforeDrawing) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        KV_Point<int32_t> size;
        int32_t oversampling;
        const char *named;
    };
    // The largest the size page allows, and what a damaged configuration might hold.
    const Case cases[] = {
        {{100000, 100000}, 8, "100000 x 100000 pixels at oversampling 8 (800000 x 800000 pixels drawn)"},
        {{2000000000, 2000000000}, 1000, "2000000000 x 2000000000 pixels at oversampling 1000"},
    };
    const std::string path = TestFolder() + "/huge.png";
    fs::remove(path);
    PictureProgram p;
    std::vector<std::string> refusals;
    int renderingsBefore = 0, renderingsAfter = 0;
    RunProgramHere([&p] { return p.Make(); },
                   {p.Enlarge(), PictureProgram::Do([&] {
                        // The picture counts how often it is drawn. The count is taken after
                        // Enlarge and again after both attempts, within the same step.
                        renderingsBefore = p.Picture.Renderings;
                        for (const Case &c : cases) {
                            StoreOptions(Exporter::GetFileExportOptions(), c.size, 72, DOI::ColorDepth_24Bit,
                                         c.oversampling);
                            StoreFile(path, Token::Format_PNG);
                            try {
                                Exporter().Export(p.glyph, Exporter::ExportDestination_ImageFile,
                                                  Exporter::ShowDialogBox_No);
                                // Reached only if the export was not refused. It keeps one entry
                                // for each case, so the list still lines up with the cases.
                                refusals.push_back("exported");
                            } catch (const KV_Exception &e) {
                                refusals.push_back(Str(e.GetName()) + ": " + Str(e.GetDescription()));
                            }
                        }
                        renderingsAfter = p.Picture.Renderings;
                    })});
    // The entries are indexed by case below, so their number has to match first.
    ASSERT_EQ(refusals.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NE(refusals[i].find(cases[i].named), std::string::npos) << refusals[i];
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // test for the beginning of the text.
        EXPECT_EQ(refusals[i].rfind("Image too large: ", 0), 0u) << refusals[i];
    }
    EXPECT_EQ(renderingsAfter, renderingsBefore);
    EXPECT_FALSE(fs::exists(path));
    // The largest image the kit holds: 2 GB of pixels.
    EXPECT_EQ(Exporter::GetMaximumImagePixels(24), int64_t(INT32_MAX) / 3);
    EXPECT_EQ(Exporter::GetMaximumImagePixels(32), int64_t(INT32_MAX) / 4);
}

} // namespace
