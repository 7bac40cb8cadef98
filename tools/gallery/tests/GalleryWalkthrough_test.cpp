// The gallery's example walk-through (examples/gallery/walkthrough.txt), which the demo plays
// under Xvfb, runs to its end under the headless display: every screenshot is written, and the
// clicks of the script land where the dialog's controls are. A script with a step that cannot be
// carried out ends the gallery with the runner's status and the line.

#include <gtest/gtest.h>

#include "WalkthroughTestSupport.h"

#ifndef KVF_GALLERY
#define KVF_GALLERY ""
#endif

namespace {

using walktest::TempFolder;

walktest::Outcome RunGallery(const TempFolder &folder, const std::string &script) {
    return walktest::RunProgram(KVF_GALLERY,
                                {{"SONDREL_DISPLAY", "headless"},
                                 {"SONDREL_WALKTHROUGH", script},
                                 {"SONDREL_WALKTHROUGH_SHOTS", folder / "shots"}},
                                folder);
}

// Whether a pixel is nearly black, as the dot of a chosen radio button and a check mark are.
bool Dark(uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) < 0x40 && ((pixel >> 8) & 0xFF) < 0x40 && (pixel & 0xFF) < 0x40;
}

TEST(GalleryWalkthrough, TheExampleRunsToItsEnd) {
    if (!*KVF_GALLERY)
        GTEST_SKIP() << "the gallery is not built";
    TempFolder folder;
    const walktest::Outcome o =
        RunGallery(folder, (std::string(SONDREL_SOURCE_DIR) + "/examples/gallery/walkthrough.txt").c_str());
    ASSERT_EQ(o.status, 0) << o.errors;
    for (const char *name : {"main-window", "file-menu", "controls", "pages-menu", "text-typed",
                             "plot-options", "plot-options-confirmed", "chart"}) {
        SCOPED_TRACE(name);
        const walktest::Picture p = walktest::ReadPng(folder / "shots/" + name + ".png");
        EXPECT_EQ(p.width, 1920);
        EXPECT_EQ(p.height, 1080);
    }
    // The script chose "5 dB" over "10 dB" and ticked "Show flight tracks" in the dialog.
    const walktest::Picture options = walktest::ReadPng(folder / "shots/plot-options.png");
    ASSERT_FALSE(options.pixels.empty());
    EXPECT_TRUE(Dark(options.At(911, 489)));
    EXPECT_FALSE(Dark(options.At(911, 509)));
    EXPECT_TRUE(Dark(options.At(911, 599)));
    // OK closed it.
    EXPECT_FALSE(Dark(walktest::ReadPng(folder / "shots/plot-options-confirmed.png").At(911, 489)));
}

TEST(GalleryWalkthrough, AWrongStepEndsTheGalleryNamingTheLine) {
    if (!*KVF_GALLERY)
        GTEST_SKIP() << "the gallery is not built";
    TempFolder folder;
    walktest::WriteText(folder / "script.txt",
                        "expect window \"Generic Application 1.0\"\nclick \"Plot\" 1 1\n");
    const walktest::Outcome o = RunGallery(folder, folder / "script.txt");
    EXPECT_EQ(o.status, 3);
    EXPECT_NE(o.errors.find(folder / "script.txt:2: click \"Plot\" 1 1: no window \"Plot\" is shown"),
              std::string::npos)
        << o.errors;
}

} // namespace
