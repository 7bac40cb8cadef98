#include "KVF_RefusedTextNotice.h"

#include "KVF_ActionQueue.h"
#include "KVF_CharacterSampleGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_RowGlyph.h"
#include "KV_ElapsedTime.h"
#include "KV_String.h"
#include "KV_Timer.h"

#include <w32_kernel.h>
#include <w32_user_api.h>
#include <w32si_refusedtext.h>

#include <memory>
#include <utility>
#include <vector>

namespace {
struct Refusal {
    KV_String Text;
    uint32_t CodePoint;
};

// The refusals not yet shown, in the order they came, each text once.
std::vector<Refusal> &Pending() {
    static std::vector<Refusal> pending;
    return pending;
}

// Runs while refusals wait for the user to pause; none otherwise.
std::unique_ptr<KV_Timer> &PauseTimer() {
    static std::unique_ptr<KV_Timer> timer;
    return timer;
}

// Milliseconds since the user's last key or mouse input.
uint32_t SinceLastInput() {
    LASTINPUTINFO info{sizeof(LASTINPUTINFO), 0};
    if (!GetLastInputInfo(&info))
        return KVF_RefusedTextNoticePause;
    return static_cast<uint32_t>(GetTickCount() - info.dwTime);
}

void ShowNotice(const std::vector<Refusal> &refusals) {
    KV_String text;
    std::vector<uint32_t> samples;
    for (const Refusal &r : refusals) {
        text += (text.IsEmpty() ? "" : "\n") + r.Text;
        // The message's text is the code page's, which cannot hold the character: it is drawn
        // below, as the person typed it, where it can be shown as itself.
        if (r.CodePoint && KVF_CharacterSampleGlyph::CanShow(r.CodePoint))
            samples.push_back(r.CodePoint);
    }
    KVF_MessageDialogBox box(text, "Text Not Taken", KVF_SimpleMessageDialogBox::PredefinedBitmap_Warning,
                             KVF_MessageDialogBox::SelectedButton_OK, false);
    // The notice opens while the user may still be typing: a letter typed at it closes it and goes
    // on into the field, so nothing typed is lost.
    box.SetUnusedCharacterHandler([](char) { return true; });
    if (samples.size() == 1)
        box.SetGlyphBelowText([c = samples[0]] { return new KVF_CharacterSampleGlyph(c); });
    else if (!samples.empty())
        box.SetGlyphBelowText([samples] {
            auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
            for (const uint32_t c : samples)
                row->AddToEnd(new KVF_CharacterSampleGlyph(c));
            return row;
        });
    box.Run();
}

// Once the input has rested for the pause, the notice of everything refused since the last one
// opens at the next idle step (not from inside the timer's message); until then the timer waits
// out the rest of the pause from the last input.
void CheckPause() {
    const uint32_t since = SinceLastInput();
    if (since < KVF_RefusedTextNoticePause) {
        PauseTimer()->ChangeTimerInterval(
            KV_ElapsedTime(static_cast<int64_t>(KVF_RefusedTextNoticePause - since)));
        return;
    }
    // The timer is in its own tick: it is put away at the next idle step.
    PauseTimer()->KillTimer();
    KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback([] {
        PauseTimer().reset();
        std::vector<Refusal> refusals = std::move(Pending());
        Pending().clear();
        if (!refusals.empty())
            ShowNotice(refusals);
    }));
}

void NoteRefusal(const char *message, uint32_t codePoint) {
    const KV_String text(message);
    std::vector<Refusal> &pending = Pending();
    bool known = false;
    for (const Refusal &r : pending)
        known = known || r.Text == text;
    if (!known)
        pending.push_back({text, codePoint});
    if (!PauseTimer()) {
        const KV_ElapsedTime pause = KV_ElapsedTime(static_cast<int64_t>(KVF_RefusedTextNoticePause));
        PauseTimer() = std::make_unique<KV_Timer>(pause, pause, KV_TimerCallback([] { CheckPause(); }));
    }
}
} // namespace

void KVF_InstallRefusedTextNotice() {
    W32SI_SetRefusedTextHandler(&NoteRefusal);
}
