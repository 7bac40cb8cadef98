// A glyph whose tooltip carries a formatted document: after the delay on the virtual clock the tip
// window shows the document in a display glyph no wider than a third of the screen, and the tip
// changes when the document's hash does. The screen is left in the build's demo folder as
// "tooltip-document.png".

#include "KVFOxKVFTestSupport.h"
#include "KVFOxKVF_DocumentDisplayGlyph.h"
#include "SondrelDemoShot.h"

#include "../../KVF/tests/KVFControlTestSupport.h"
#include "KVF_Metrics.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_Tooltips.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"

#include <gtest/gtest.h>

namespace {

using namespace kvfoxkvf_test;

// Answers the tooltips message with a document and its hash.
class DocumentTipGlyph : public KVF_NullDrawableGlyph {
public:
    void HandleGenericMessage(KVF_GenericMessage &m, bool secondTry) override {
        auto *tip = dynamic_cast<KVF_TooltipsMessage *>(&m);
        if (!tip || secondTry)
            return;
        if (!Document)
            Document = KV_CountedPtr<KVFO_Document>(new KVFO_Document(
                MarkupDocument("<kvfo_para><kvfo_flowgroup font_weight='bold'>Noise level</"
                               "kvfo_flowgroup>: the A-weighted sound exposure level of one "
                               "event, in decibels.</kvfo_para>")));
        tip->SetMessageText("Noise level");
        tip->SetTooltipDocument(Document, Hash);
        m.SetHandled();
    }
    void UpdateMyDesiredSize() override {
        DesiredSize.SetHorizontal(400, 10, 0x20000000);
        DesiredSize.SetVertical(300, 10, 0x20000000);
    }
    KV_CountedPtr<KVFO_Document> Document;
    KV_UID Hash = KV_UID::GenerateUnique();
};

std::string TipContent() {
    KVF_Window *w = KVF_Tooltips_GetTooltipWindow();
    if (!w)
        return "no tip";
    auto *display = dynamic_cast<KVFOxKVF_DocumentDisplayGlyph *>(w->GetTopLevelGlyph()->GetFirstChild());
    if (!display)
        return "a text tip";
    const int32_t width = w->GetWindowRectangle().width;
    return std::string("document") +
           (width > 50 && width <= 1920 / 3 + 1 ? " at most a third wide" : " too wide") +
           (display->IsEnabled() ? " enabled" : " disabled");
}

TEST(KVFOxKVF_TooltipDocument, ADocumentTipShowsAfterTheDelay) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<std::string> notes;
    auto note = [&] {
        notes.push_back(TipContent());
        KeepGoing();
    };
    DocumentTipGlyph *glyph = nullptr;
    RunProgramHere(
        [&] { return glyph = new DocumentTipGlyph; },
        {
            [] { MovePointerInClient(100, 100); },
            note,
            [] { LetTimePass(KVF_GetTimeMetric(KVF_TimeMetric_TooltipDelay).GetAsMilliseconds() + 1); },
            [&] {
                W32SI_SaveScreenPng(sondrel_test::DemoShot("tooltip-document.png").c_str(), nullptr);
                note();
            },
            // Another document (a new hash) on the same glyph is a new item: the tip is
            // shown again at once.
            [&] {
                glyph->Hash = KV_UID::GenerateUnique();
                MovePointerInClient(101, 100);
            },
            note,
        });
    EXPECT_EQ(notes, (std::vector<std::string>{"no tip", "document at most a third wide disabled",
                                               "document at most a third wide disabled"}));
}

} // namespace
