// The headless world's clock and message boxes. Both are process-wide and guarded by one lock,
// since a program may show a box or read the clock from any thread.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>

#include "w32hl_scripted_answers.h"
#include "w32si_codepage.h"
#include "w32si_headless.h"

namespace {

// The virtual clock in microseconds; the display sees whole milliseconds of it.
std::atomic<ULONGLONG> g_nowUs{0};
// Program reads of the clock since it was last moved by a wait.
std::atomic<ULONGLONG> g_readsSinceWait{0};
constexpr ULONGLONG kLargestReadStepUs = 1000;

struct MessageBoxes {
    std::mutex mutex;
    std::deque<int> answers;
    std::vector<W32SI_MessageBoxRecord> records;
};

MessageBoxes &Boxes() {
    static auto *boxes = new MessageBoxes; // never destroyed: a box may be shown during exit
    return *boxes;
}

const char *ButtonName(int id) {
    switch (id) {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancel";
    case IDABORT:
        return "Abort";
    case IDRETRY:
        return "Retry";
    case IDIGNORE:
        return "Ignore";
    case IDYES:
        return "Yes";
    case IDNO:
        return "No";
    case IDTRYAGAIN:
        return "Try Again";
    case IDCONTINUE:
        return "Continue";
    default:
        return "no button";
    }
}

} // namespace

namespace w32hl {

ULONGLONG ClockNow() {
    return g_nowUs.load() / 1000;
}

void ClockAdvanceTo(ULONGLONG time) {
    const ULONGLONG target = time * 1000;
    ULONGLONG now = g_nowUs.load();
    while (now < target && !g_nowUs.compare_exchange_weak(now, target)) {
    }
    g_readsSinceWait.store(0);
}

void ClockAdvanceBy(ULONGLONG milliseconds) {
    g_nowUs.fetch_add(milliseconds * 1000);
    g_readsSinceWait.store(0);
}

ULONGLONG ClockReadMicroseconds() {
    const ULONGLONG n = g_readsSinceWait.fetch_add(1) + 1;
    return g_nowUs.fetch_add(std::min(n, kLargestReadStepUs)) + std::min(n, kLargestReadStepUs);
}

int AnswerMessageBox(HWND owner, const char *text, const char *caption, UINT type, const int *buttons,
                     int buttonCount, int defaultIndex) {
    MessageBoxes &b = Boxes();
    int answer = buttons[defaultIndex];
    bool scripted = false;
    {
        std::lock_guard<std::mutex> lock(b.mutex);
        if (!b.answers.empty()) {
            answer = b.answers.front();
            b.answers.pop_front();
            scripted = true;
            bool isButton = false;
            for (int i = 0; i < buttonCount; ++i)
                isButton = isButton || buttons[i] == answer;
            if (!isButton)
                answer = 0;
        }
        b.records.push_back(W32SI_MessageBoxRecord{owner, text, caption, type, answer});
    }
    // The box's texts are the code page's; standard error is UTF-8, as every text handed to Linux.
    const std::string captionUtf8 = W32SI_CodePageToUtf8(caption ? caption : "");
    const std::string textUtf8 = W32SI_CodePageToUtf8(text ? text : "");
    if (answer == 0)
        std::fprintf(stderr,
                     "Message box \"%s\" refused: the scripted answer is not one of its buttons:\n%s\n",
                     captionUtf8.c_str(), textUtf8.c_str());
    else
        std::fprintf(stderr, "Message box \"%s\" (answered %s%s):\n%s\n", captionUtf8.c_str(),
                     ButtonName(answer), scripted ? " by script" : "", textUtf8.c_str());
    std::fflush(stderr);
    return answer;
}

bool HasMessageBoxAnswer() {
    MessageBoxes &b = Boxes();
    std::lock_guard<std::mutex> lock(b.mutex);
    return !b.answers.empty();
}

} // namespace w32hl

void W32SI_PushMessageBoxAnswer(int answer) {
    MessageBoxes &b = Boxes();
    std::lock_guard<std::mutex> lock(b.mutex);
    b.answers.push_back(answer);
}

void W32SI_ClearMessageBoxAnswers() {
    MessageBoxes &b = Boxes();
    std::lock_guard<std::mutex> lock(b.mutex);
    b.answers.clear();
}

std::vector<W32SI_MessageBoxRecord> W32SI_GetMessageBoxRecords() {
    MessageBoxes &b = Boxes();
    std::lock_guard<std::mutex> lock(b.mutex);
    return b.records;
}

void W32SI_ClearMessageBoxRecords() {
    MessageBoxes &b = Boxes();
    std::lock_guard<std::mutex> lock(b.mutex);
    b.records.clear();
}
