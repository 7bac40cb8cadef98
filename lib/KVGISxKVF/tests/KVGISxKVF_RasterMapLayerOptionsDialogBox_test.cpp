// The raster layer options dialog, reached as programs reach it: stage 4 fills the raster hook and
// the layer's DisplayOptionsDialogBox opens the dialog on its live options. The method dropdown
// rebuilds the georeferencing controls and carries the two values across unchanged (a negative
// size shows as 0); Cancel puts the options back; OK keeps the controls' values and makes the
// coordinate system the next raster layer's default. The world-file text breaks its extensions
// into lines.

#include "KVGISxKVF_RasterMapLayerOptionsDialogBox.h"

#include "KVGISxKVFLayerDialogTestSupport.h"
#include "KVGISxKVF_CoordinateInputGlyph.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Options = RasterMapLayerOptions;
using TextDropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// The text is taken apart in three pieces: a fixed head, the extensions up to the next blank line,
// and a fixed tail that still includes that blank line.
TEST(KVGISxKVF_RasterMapLayerOptionsDialogBox, TheWorldFileTextBreaksItsExtensionsBeforePngw) {
    const std::string text = Str(KVGISxKVF_RasterMapLayerOptions_GetWorldFileText());
    const std::string head = "Georeferencing information will be loaded from the world file accompanying\n"
                             "the image file.  The world file must have the same file name as the image,\n"
                             "and must have one of the following extensions:\n\n";
    // Asserted rather than expected, because the remaining pieces are measured from the head's
    // length.
    ASSERT_EQ(text.substr(0, head.size()), head);
    const std::string rest = text.substr(head.size());
    // A double line feed ends the extensions, while a single one inside them is a line break.
    const size_t end = rest.find("\n\n");
    ASSERT_NE(end, std::string::npos);
    const std::string extensions = rest.substr(0, end);
    const size_t lineEnd = extensions.find('\n');
    ASSERT_NE(lineEnd, std::string::npos);
    EXPECT_EQ(extensions.find('\n', lineEnd + 1), std::string::npos) << "two lines of extensions";
    // The position of the break is also the length of the first line, which may therefore have at
    // most 65 characters.
    EXPECT_LT(lineEnd, 66u);
    // An extension keeps its leading space even after the break, so the second line starts with a
    // space as the first one does.
    EXPECT_EQ(extensions.substr(lineEnd + 1, 6), " .pngw");
    EXPECT_EQ(extensions.substr(0, 5), " .wld");
    EXPECT_EQ(rest.substr(end),
              "\n\nFor example, if the image file is named \"Chicago.bmp\", an acceptable world\n"
              "file name would be \"Chicago.wld\".");
}

// The method dropdown: the one whose first entry is the two-corner method.
TextDropdown *MethodDropdown() {
    // Searched for on each call rather than kept, since choosing a method rebuilds controls. An
    // empty dropdown is passed over before its first entry is read, and rfind with position 0
    // tests for a prefix. A dialog must be open.
    for (auto *d : CollectGlyphs<TextDropdown>(FrontOptionsDialog()->GetTopLevelGlyph()))
        if (d->GetElementIterator().IsValid() &&
            Str(d->GetElementIterator().Value()).rfind("Georeference using locations", 0) == 0)
            return d;
    // This is the result on the Image File page, where MethodBox is then null too and Sizes is
    // empty.
    return nullptr;
}

// The box around the method's controls, whose caption is the method dropdown.
KVF_Glyph *MethodBox() {
    TextDropdown *d = MethodDropdown();
    return d ? d->GetParent() : nullptr;
}

// The size inputs: the numbers of the method's box outside its coordinate inputs.
std::vector<KVF_FloatInputGlyph *> Sizes() {
    std::vector<KVF_FloatInputGlyph *> sizes;
    if (KVF_Glyph *box = MethodBox())
        for (auto *number : CollectGlyphs<KVF_FloatInputGlyph>(box)) {
            // Climbs from the number towards the box. Meeting a coordinate input on the way means
            // that the number is one of a point's two fields. With two corners no number is left
            // over; with method 1 the width and the height are.
            bool inCoordinate = false;
            for (KVF_Glyph *g = number->GetParent(); g && g != box; g = g->GetParent())
                inCoordinate = inCoordinate || dynamic_cast<KVGISxKVF_CoordinateInputGlyph *>(g);
            if (!inCoordinate)
                sizes.push_back(number);
        }
    return sizes;
}

// What the shown page holds: captions in quotes, points as (x,y), sizes as numbers, the
// world-file text as "world-file text", the method as its index.
std::string PageShows() {
    // Builds one string in a fixed order, so that a single comparison in the test covers the whole
    // page, including controls that should have gone after a change of method.
    KVF_PLUGIN_OptionsHierarchyDialogBox *dialog = FrontOptionsDialog();
    if (!dialog)
        return "no dialog";
    KVF_Glyph *root = dialog->GetClientGlyph();
    std::string out = Str(dialog->GetCurrentPage()->GetPageLabel()) + ":";
    for (auto *label : CollectGlyphs<KVF_ClientLabelGlyph>(root))
        out += " '" + Str(label->GetLabelText()) + "'";
    // The captions above come from the whole client area. From here on the search narrows to the
    // method's box if there is one; on a page without it the root stays, which is how the image
    // file name is found.
    if (KVF_Glyph *box = MethodBox())
        root = box;
    if (TextDropdown *d = MethodDropdown())
        out += " method" + std::to_string(d->GetValueByIndex());
    for (auto *file : CollectGlyphs<KVF_FileNameInputGlyph>(root))
        out += " file=" + Str(file->GetFilename().GetPathName());
    for (auto *point : CollectGlyphs<KVGISxKVF_CoordinateInputGlyph>(root)) {
        char text[80];
        // %g drops trailing zeros, so 1000.0 reads as 1000 and 2.5 stays 2.5.
        std::snprintf(text, sizeof text, " (%g,%g)", point->GetValue().x, point->GetValue().y);
        out += text;
    }
    for (auto *number : Sizes()) {
        char text[40];
        std::snprintf(text, sizeof text, " %g", number->GetValue());
        out += text;
    }
    // Other breaking texts on the page are passed over; only the one equal to the world-file text
    // counts.
    for (auto *text : CollectGlyphs<KVF_SimpleBreakingTextDisplayGlyph>(root))
        if (Str(text->GetText()) == Str(KVGISxKVF_RasterMapLayerOptions_GetWorldFileText()))
            out += " world-file text";
    return out;
}

// Opens the method dropdown, moves by the arrow keys and takes the entry.
std::vector<std::function<void()>> PickMethod(int moves) {
    // Time passes first, so that the click is never taken for the second of a double click.
    std::vector<std::function<void()>> steps{[] { LetTimePass(1000); },
                                             [] {
                                                 // A failed assertion leaves this step at once,
                                                 // before MethodDropdown would use a null dialog.
                                                 ASSERT_NE(FrontOptionsDialog(), nullptr);
                                                 ClickOn(MethodDropdown());
                                             }};
    // The moves count from the entry chosen now, down when positive and up when negative. The
    // test's picks of 1, 4 and -5 go from method 0 to 1, to 5 and back to 0.
    for (int i = 0; i < std::abs(moves); ++i)
        steps.push_back([moves] { TypeKeyAndGoOn(moves > 0 ? VK_DOWN : VK_UP); });
    steps.push_back([] { TypeKeyAndGoOn(VK_RETURN); });
    return steps;
}

// Appends the second list to a copy of the first, so step lists chain in the order they run. A
// bare braced list can't be an operand of +, which is why the inline lists spell out their vector
// type.
std::vector<std::function<void()>> operator+(std::vector<std::function<void()>> a,
                                             const std::vector<std::function<void()>> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Kept outside the test so that steps and helpers can reach it without capturing it. The test's
// last step replaces it with an empty layer while the program is still running.
KVGIS_MapLayer TheLayer;

// The cast holds only while TheLayer is a raster layer. The reference leads into that layer, so it
// must not be kept past the step that replaces TheLayer.
const Options &LayerOptions() {
    return static_cast<const KVGIS_RasterMapLayerRef *>(TheLayer.GetRef())->GetOptions();
}

// Gives, for example, "a.png method0 (1000,2000) (-5,3000)". P2 is printed as a pair for every
// method, also where the page shows its two numbers as sizes.
std::string Describe(const Options &o) {
    char text[200];
    std::snprintf(text, sizeof text, "%s method%d (%g,%g) (%g,%g)",
                  Str(o.ImageFilename.GetPathName()).c_str(), int(o.GeoreferenceMethod),
                  o.GeoreferenceMethod_Manual_P1.x, o.GeoreferenceMethod_Manual_P1.y,
                  o.GeoreferenceMethod_Manual_P2.x, o.GeoreferenceMethod_Manual_P2.y);
    return text;
}

TEST(KVGISxKVF_RasterMapLayerOptionsDialogBox, TheMethodRebuildsItsControlsAndCancelPutsTheOptionsBack) {
    // The test changes state that belongs to the whole process, such as the default coordinate
    // system, so it gets a process of its own.
    RUN_IN_A_FRESH_PROCESS();
    // Static, so that step lambdas can write to them without a capture and the expectations can
    // read them once the program has ended.
    static std::vector<std::string> shown, after;
    static bool hooked = false, defaultKept = false, defaultTaken = false;
    static KVGIS_CoordinateSystemInputToken defaultBefore;
    // A step that sends no input has to call KeepGoing itself, or the next step would not be
    // reached.
    const auto note = [] {
        shown.push_back(PageShows());
        KeepGoing();
    };
    // The dialog is opened through RunLater, so the step that asks for it can return and later
    // steps can work on the open dialog.
    const auto open = [] { RunLater([] { TheLayer.DisplayOptionsDialogBox(); }); };
    RunProgramHere([] { return new PlacingRecorder; },
                   std::vector<std::function<void()>>{
                       [open] {
                           hooked = RasterMapLayerEditOptionsCallback == &EditRasterMapLayerOptions;
                           // Taken before the first dialog opens, to tell afterwards whether
                           // Cancel left the default alone.
                           defaultBefore = KVGIS_RasterMapLayer_AccessDefaultProjectionCoordinateSystem();
                           TheLayer = KVGIS_RasterMapLayerTypeInstance.CreateNew();
                           auto *ref = static_cast<KVGIS_RasterMapLayerRef *>(TheLayer.GetMutableRef());
                           // The options are changed in a copy, which reaches the layer through
                           // SetOptions.
                           Options o = ref->GetOptions();
                           o.ImageFilename = KV_FileName("a.png");
                           o.GeoreferenceMethod = Options::GeoreferenceMethod_TwoCorners;
                           o.GeoreferenceMethod_Manual_P1 = KV_Point<double>(1000, 2000);
                           // The negative x is deliberate. As a corner it shows as -5, but method
                           // 1 shows the same number as a width, where it becomes 0.
                           o.GeoreferenceMethod_Manual_P2 = KV_Point<double>(-5, 3000);
                           ref->SetOptions(o);
                           open();
                       },
                       note,
                       // To the georeferencing page.
                       [] { TypeKeyAndGoOn(VK_DOWN); }, [] { LetTimePass(2000); }, note} +
                       PickMethod(1) + std::vector<std::function<void()>>{note} + PickMethod(4) +
                       std::vector<std::function<void()>>{note} + PickMethod(-5) +
                       std::vector<std::function<void()>>{
                           note, [] { TypeKeyAndGoOn(VK_ESCAPE); },
                           [open] {
                               // The page showed (0,3000) just before Escape, so finding -5 here
                               // proves that the options were put back and not merely left unsaved
                               // by the last control.
                               after.push_back(Describe(LayerOptions()));
                               defaultKept = KVGIS_RasterMapLayer_AccessDefaultProjectionCoordinateSystem() ==
                                             defaultBefore;
                               open();
                           },
                           [] { TypeKeyAndGoOn(VK_DOWN); }, [] { LetTimePass(2000); }} +
                       PickMethod(3) +
                       std::vector<std::function<void()>>{
                           [] { ReplaceText(Sizes().at(0), "2.5"); }, [] { TypeKeyAndGoOn(VK_RETURN); },
                           [] {
                               // The Cancel put method 0 back, so three moves led to method 3. The
                               // first size is P2's x: 2.5 replaces it, while y keeps its 3000.
                               after.push_back(Describe(LayerOptions()));
                               defaultTaken =
                                   KVGIS_RasterMapLayer_AccessDefaultProjectionCoordinateSystem() ==
                                   LayerOptions().ProjectionCoordinateSystem;
                               TheLayer = KVGIS_MapLayer();
                               KeepGoing();
                           }});
    EXPECT_TRUE(hooked);
    // One entry for each note: the first page, then the georeferencing page with methods 0, 1, 5
    // and 0 again. The size is asserted because the entries are then read by index.
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0],
              "Image File: '&Option Categories' 'Image file name:' 'Supported image types' file=a.png");
    const std::string page = "Georeferencing: '&Option Categories' 'Image projection coordinate system:' "
                             "'Image georeferencing:' ";
    // Used for both visits to method 0, which must show the same captions although the controls
    // were rebuilt in between.
    const std::string corners = "'Geographic coordinates of lower-left corner of the image:' "
                                "'Geographic coordinates of upper-right corner of the image:' method0";
    EXPECT_EQ(shown[1], page + corners + " (1000,2000) (-5,3000)");
    // P1 stays a point, while P2 = (-5,3000) turns into the two sizes 0 and 3000.
    EXPECT_EQ(shown[2],
              page + "'Geographic coordinates of lower-left corner of the image:' 'Dimensions of the image:' "
                     "method1 (1000,2000) 0 3000");
    // Method 5 has neither points nor sizes, yet the y of 3000 must survive the visit, as the next
    // line checks.
    EXPECT_EQ(shown[3], page + "method5 world-file text");
    // The -5 was shown as 0 by method 1, and 0 is what comes back as the corner's x.
    EXPECT_EQ(shown[4], page + corners + " (1000,2000) (0,3000)");
    EXPECT_EQ(after, (std::vector<std::string>{"a.png method0 (1000,2000) (-5,3000)",
                                               "a.png method3 (1000,2000) (2.5,3000)"}));
    EXPECT_TRUE(defaultKept);
    EXPECT_TRUE(defaultTaken);
}

} // namespace
