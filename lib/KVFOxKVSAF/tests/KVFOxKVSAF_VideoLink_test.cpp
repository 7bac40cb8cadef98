// Screen-video links: the handler registered for "kvsaf" (and not for "KVSAF"), a relative link
// resolved against the document's reference URI and played in the dialog until Escape, and the
// refusals: another scheme, a file larger than the limit (before it is read), a missing file.

#include "KVFOxKVSAF_VideoLink.h"

#include "../../KVF/tests/KVFControlTestSupport.h"
#include "../../KVSAF/tests/KVSAFTestEncoder.h"
#include "KVFO_Document.h"
#include "KVFOxKVF_DocumentDisplayGlyph.h"
#include "KVF_ActionQueue.h"
#include "KVF_DialogBox.h"
#include "KVF_Window.h"
#include "KVSAF_VideoReader.h"
#include "KV_Exception.h"
#include "KV_FileName.h"

#include <gtest/gtest.h>

#include "SondrelProgramText.h"
#include "SondrelTempFolder.h"
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

using namespace kvsaftest;

namespace {

// A folder with a document name and a video beside it, removed at the end.
struct VideoFolder {
    // Path must be set before VideoPath is used. The encoded bytes are kept after writing, so that
    // a test can set a size limit relative to the file's real length.
    VideoFolder() {
        std::string name = sondrel_test::TempPattern("kvsaf_linkXXXXXX");
        Path = sondrel_test::MadeTempFolder(name);
        Video v;
        v.AddKeyFrame(0, v.Filled(100), 2, 2);
        v.AddDifference(500, {PixelRun(1, 1, {200, 200})}, 3, 3);
        Bytes = v.Encode();
        FILE *f = std::fopen(VideoPath().c_str(), "wb");
        std::fwrite(Bytes.data(), 1, Bytes.size(), f);
        std::fclose(f);
    }
    // The file goes first, because rmdir removes only an empty folder.
    ~VideoFolder() {
        std::remove(VideoPath().c_str());
        rmdir(Path.c_str());
    }
    std::string VideoPath() const { return Path + "/clip.kvsaf"; }
    // No help.xml is written; its address serves only as the base that turns "clip.kvsaf" into the
    // file in this folder.
    KV_AbsoluteURI DocumentURI() const {
        return KV_AbsoluteURI(KV_FileName(sondrel_test::ProgramText(Path + "/help.xml").c_str()));
    }

    std::string Path;
    std::string Bytes;
};

TEST(KVFOxKVSAF_VideoLink, RefusesOtherSchemesLargeAndMissingFilesBeforeShowingAnything) {
    VideoFolder folder;
    const KV_AbsoluteURI base = folder.DocumentURI();
    // An unmatched scheme is answered with false, not an exception; the refusals below come from
    // the handler itself and arrive as exceptions, which DescribeFailure turns into text.
    EXPECT_FALSE(KVFOxKVF_InternalURIHandler_HandleIfPossible("KVSAF", "clip.kvsaf", base, nullptr));
    EXPECT_EQ(DescribeFailure([&] {
                  // The link is already absolute, so the base leaves it as it is and the refusal
                  // names the http address.
                  KVFOxKVF_InternalURIHandler_HandleIfPossible("kvsaf", "http://example.com/clip.kvsaf", base,
                                                               nullptr);
              }),
              "Error reading http://example.com/clip.kvsaf|A screen video is read only from a file or a "
              "resource of "
              "the program, not through the scheme \"http\".");
    // The limit is shared by the whole program, so it is saved here and put back before the
    // results are checked.
    const int64_t saved = KVSAF_GetMaximumVideoFileSize();
    // One byte below the file's length is the tightest limit that must still refuse it: a file of
    // 100 bytes would meet a limit of 99.
    KVSAF_SetMaximumVideoFileSize(int64_t(folder.Bytes.size()) - 1);
    const std::string tooLarge = DescribeFailure(
        [&] { KVFOxKVF_InternalURIHandler_HandleIfPossible("kvsaf", "clip.kvsaf", base, nullptr); });
    KVSAF_SetMaximumVideoFileSize(saved);
    EXPECT_NE(tooLarge.find("more than the limit of " + std::to_string(folder.Bytes.size() - 1) + " bytes"),
              std::string::npos)
        << tooLarge;
    // Runs under the restored limit, so that size plays no part in this failure.
    const std::string missing = DescribeFailure(
        [&] { KVFOxKVF_InternalURIHandler_HandleIfPossible("kvsaf", "other.kvsaf", base, nullptr); });
    EXPECT_NE(missing.find("other.kvsaf"), std::string::npos) << missing;
}

TEST(KVFOxKVSAF_VideoLink, RelativeLinkPlaysTheVideoBesideTheDocumentUntilEscape) {
    RUN_IN_A_FRESH_PROCESS();
    VideoFolder folder;
    std::string outcome;
    bool dialogInFront = false;
    std::string logged;
    DebugLogCapture log;
    RunProgramHere([] { return new FixedGlyph(KVF_Point(300, 200)); },
                   {[&] {
                        // The handler runs the dialog until it closes. Queued as an action, it
                        // lets this step end, and the following steps can pass time and press
                        // Escape while the video plays.
                        KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback([&] {
                            const bool handled = KVFOxKVF_InternalURIHandler_HandleIfPossible(
                                "kvsaf", "clip.kvsaf", folder.DocumentURI(), nullptr);
                            // Reached only after the dialog has closed, so "handled" shows both
                            // that the link was accepted and that Escape ended the player.
                            outcome = handled ? "handled" : "not handled";
                            KeepGoing();
                        }));
                        KeepGoing();
                    },
                    [] { LetTimePass(300); },
                    [&] {
                        // Must be read before Escape is typed, while the player is still the
                        // active window.
                        dialogInFront =
                            GetActiveWindow() != MainWindowHandle() && GetActiveWindow() != nullptr;
                        W32SI_TypeKey(VK_ESCAPE);
                    },
                    [&] {
                        // Read after the Escape step, so that messages logged while playing are
                        // included.
                        logged = log.Text();
                        KeepGoing();
                    }});
    EXPECT_TRUE(dialogInFront);
    EXPECT_EQ(outcome, "handled");
    EXPECT_EQ(logged.find("Screen video"), std::string::npos) << logged;
}

// A modeless window that shows a document display.
class DocumentWindow : public KVF_DialogBox {
public:
    // The window holds a document of its own, so the reference URI must be set on the document
    // before the window is constructed.
    explicit DocumentWindow(const KVFO_Document &document)
        : KVF_DialogBox(Modeless, "Help"), Document(document) {}
    // Display stays null until this has run, so a link can be followed only after the window's
    // Run.
    KVF_Glyph *Init_CreateClientGlyphTree() override {
        Display = new KVFOxKVF_DocumentDisplayGlyph(Document);
        return Display;
    }
    KVFO_Document Document;
    KVFOxKVF_DocumentDisplayGlyph *Display = nullptr;
};

// A link followed in a document display: the player opens in front of the display's own window.
TEST(KVFOxKVSAF_VideoLink, LinkFollowedInADocumentOpensThePlayerOverItsWindow) {
    RUN_IN_A_FRESH_PROCESS();
    VideoFolder folder;
    KVFO_Document document;
    // The context is changed in a local variable and has to be set back on the document for the
    // relative link to find the video's folder.
    KVFO_ExternalContext context = document.GetExternalContext();
    context.SetReferenceURI(folder.DocumentURI());
    document.SetExternalContext(context);
    std::unique_ptr<DocumentWindow> window;
    HWND owner = nullptr, active = nullptr, documentWindow = nullptr;
    bool returned = false;
    RunProgramHere([] { return new FixedGlyph(KVF_Point(300, 200)); },
                   {[&] {
                        window = std::make_unique<DocumentWindow>(document);
                        // A modeless Run returns with the window open, which lets the next line
                        // read its handle.
                        window->Run();
                        documentWindow = window->GetContainingWindow()->GetWindowHandle();
                        // FollowLink returns only when the player has closed, so it too is queued,
                        // and the returned flag records that it came back.
                        KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback([&] {
                            window->Display->FollowLink("kvsaf:clip.kvsaf");
                            returned = true;
                            KeepGoing();
                        }));
                        KeepGoing();
                    },
                    [] { LetTimePass(300); },
                    [&] {
                        active = GetActiveWindow();
                        // The owner can be asked for only while the player exists, hence before
                        // Escape. It comes from the parent window that the handler requests for
                        // its dialog.
                        owner = GetWindow(active, GW_OWNER);
                        W32SI_TypeKey(VK_ESCAPE);
                    },
                    [&] {
                        // Destroys the window while the program is still running, not after its
                        // loop has ended.
                        window.reset();
                        KeepGoing();
                    }});
    EXPECT_TRUE(returned);
    // Checked separately, since a null handle would also differ from documentWindow and pass the
    // next line.
    EXPECT_NE(active, nullptr);
    EXPECT_NE(active, documentWindow);
    EXPECT_EQ(owner, documentWindow);
}

} // namespace
