// The player dialog in a whole program: it plays while it is open, Escape and the OK button close
// it with Run returning normally, each run starts the video again from 0, and a screenshot of it
// is written for a person to look at (test-screens/ in the build folder).

#include "KVSAF_VideoDisplayDialogBox.h"

#include "../../KVF/tests/KVFControlTestSupport.h"
#include "KVF_ActionQueue.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVSAFTestEncoder.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

using namespace kvsaftest;

namespace {

// A 320 x 200 video of 20 s: a key frame every 5 s, a moving bright bar in between.
Video DialogVideo() {
    Video v;
    v.Width = 320;
    v.Height = 200;
    v.Duration = 20000;
    for (int32_t i = 0; i < 20; ++i) {
        if (i % 5 == 0)
            v.AddKeyFrame(i * 1000, v.Filled(uint8_t(90 + 20 * (i / 5))), 40 + 10 * i, 150 - 5 * i);
        else
            v.AddDifference(i * 1000, {PixelRun(uint16_t(10 * i), 20, std::vector<uint8_t>(280, 230))},
                            40 + 10 * i, 150 - 5 * i);
    }
    return v;
}

// Runs the work from the program's idle processing: a modal loop started inside a script step
// would wait for the very driver that runs it.
void Later(std::function<void()> work) {
    static std::vector<std::function<void()>> queued;
    queued.push_back(std::move(work));
    const size_t index = queued.size() - 1;
    KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback([index] { queued[index](); }));
    KeepGoing();
}

struct DialogProgram {
    std::unique_ptr<KVSAF_VideoDisplayDialogBox> Dialog;
    std::vector<std::string> Runs;
    std::vector<int32_t> TimesSeen;

    std::function<void()> Open(const std::string &bytes) {
        return [this, bytes] {
            Later([this, bytes] {
                Dialog = std::make_unique<KVSAF_VideoDisplayDialogBox>(kvsaftest::Bytes(bytes), "",
                                                                       "dialog.kvsaf");
                try {
                    Dialog->Run();
                    Runs.push_back("returned");
                } catch (const KV_CancelCurrentOperationException &) {
                    Runs.push_back("cancel");
                }
                KeepGoing();
            });
        };
    }
    std::function<void()> NoteTime() {
        return [this] {
            TimesSeen.push_back(
                Dialog && Dialog->IsOpen()
                    ? Dialog->GetVideoDisplayGlyph()->GetPlayer()->GetCurrentVideoTimeInMilliseconds()
                    : -1);
            KeepGoing();
        };
    }
};

std::string ScreenPath(const char *name) {
    const std::string folder = std::string(SONDREL_BINARY_DIR) + "/test-screens";
    mkdir(folder.c_str(), 0755);
    return folder + "/" + name;
}

TEST(KVSAF_VideoDisplayDialogBox, PlaysUntilEscapeOrOKClosesIt) {
    RUN_IN_A_FRESH_PROCESS();
    const std::string bytes = DialogVideo().Encode();
    DialogProgram p;
    bool screenshot = false;
    RunProgramHere([] { return new FixedGlyph(KVF_Point(300, 200)); },
                   {p.Open(bytes), [] { LetTimePass(1500); }, p.NoteTime(),
                    [&] {
                        RECT window{};
                        GetWindowRect(p.Dialog->GetContainingWindow()->GetWindowHandle(), &window);
                        screenshot =
                            W32SI_SaveScreenPng(ScreenPath("KVSAF_VideoDisplayDialogBox.png").c_str(),
                                                &window) != FALSE;
                        W32SI_TypeKey(VK_ESCAPE);
                    },
                    p.NoteTime(), p.Open(bytes), [] { LetTimePass(500); }, p.NoteTime(),
                    [&] {
                        KVF_Glyph *ok = p.Dialog->GetOKButton();
                        const KVF_Rectangle r = ok->GlyphToScreen(ok->GetBorderRect());
                        W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
                    },
                    p.NoteTime(),
                    [&] {
                        p.Dialog.reset();
                        KeepGoing();
                    }});
    EXPECT_TRUE(screenshot);
    EXPECT_EQ(p.Runs, (std::vector<std::string>{"returned", "returned"}));
    ASSERT_EQ(p.TimesSeen.size(), 4u);
    EXPECT_GE(p.TimesSeen[0], 1500);
    EXPECT_LT(p.TimesSeen[0], 1700);
    EXPECT_EQ(p.TimesSeen[1], -1);
    // The second run starts from 0 again.
    EXPECT_GE(p.TimesSeen[2], 500);
    EXPECT_LT(p.TimesSeen[2], 700);
    EXPECT_EQ(p.TimesSeen[3], -1);
}

} // namespace
