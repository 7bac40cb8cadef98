// The about box's body text under the test program's metrics (no copyright, home page or company
// details, so none of their lines) with one registered extension.

#include "KVF_PLUGIN_AboutDialogBox.h"
#include "SondrelDemoShot.h"

#include "KVFControlTestSupport.h"
#include "KVFTestSupport.h"
#include "KVF_ActionQueue.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_HyperlinkGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_RowGlyph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

KVF_PLUGIN_AboutDialogBox_RegisterExtension TheExtension("Contour Export");

class OpenAboutBox : public KVF_PLUGIN_AboutDialogBox {
public:
    using KVF_PLUGIN_AboutDialogBox::AddBodyText;
};

// The lines of a column: labels as their text, links as "link:" and their address, rows as "row".
std::vector<std::string> Lines(KVF_Glyph *column) {
    std::vector<std::string> lines;
    for (KVF_Glyph *c = column->GetFirstChild(); c; c = column->GetNextChild(c)) {
        if (auto *link = dynamic_cast<URL_LinkGlyph *>(c))
            lines.push_back("link:" + Str(link->GetURL()));
        else if (auto *label = dynamic_cast<KVF_StoredLabelGlyph *>(c))
            lines.push_back(Str(label->Cust_GetLabelText()));
        else if (dynamic_cast<KVF_RowGlyph *>(c))
            lines.push_back("row");
    }
    return lines;
}

TEST(KVF_PLUGIN_AboutDialogBox, BodyTextShowsVersionAndExtensionsAndLeavesOutWhatTheMetricsDoNotGive) {
    EnsureFrameworkInitialized();
    OpenAboutBox box;
    KVF_ColumnGlyph column(KVF_ColumnGlyph::ColumnJustify_Left);
    box.AddBodyText(&column);
    EXPECT_EQ(Lines(&column),
              (std::vector<std::string>{"", "Version 1.0, Build 1", "",
                                        "Installed Extensions:", "    Contour Export", "", "", "", "row"}));
}

} // namespace

namespace {
// The about box in a program, run as a menu command runs it; its picture is left for a person.
TEST(KVF_PLUGIN_AboutDialogBox, RunsFromTheActionQueueAndClosesWithEscape) {
    RUN_IN_A_FRESH_PROCESS();
    const int32_t code = RunProgramHere(
        [] { return new PlacingRecorder; },
        {[] {
             // Run from the action queue, as a menu command runs it.
             KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback([] {
                 KVF_PLUGIN_AboutDialogBox box;
                 box.Run();
             }));
             KeepGoing();
         },
         [] {
             W32SI_SaveScreenPng(sondrel_test::DemoShot("KVF_PLUGIN_AboutDialogBox.png").c_str(), nullptr);
             W32SI_PressKey(VK_ESCAPE, TRUE);
             W32SI_PressKey(VK_ESCAPE, FALSE);
         },
         [] { KeepGoing(); }});
    EXPECT_EQ(code, 0);
}
} // namespace
