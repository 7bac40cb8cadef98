#pragma once
// What the query dialog tests share: a step that runs a modal dialog from the program's action
// queue (the next steps then run inside the dialog's loop), and the dialog whose window has the
// focus.

#include "KVFControlTestSupport.h"
#include "KVF_ActionQueue.h"
#include "KVF_DialogBox.h"
#include "KVF_Window.h"

#include <functional>
#include <vector>

// Queues work as a one-time action and lets the program go on; a modal dialog run by the work
// keeps the action running while the following steps drive it.
inline void RunLater(std::function<void()> work) {
    static std::vector<std::function<void()>> queued;
    queued.push_back(std::move(work));
    const size_t index = queued.size() - 1;
    KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback([index] { queued[index](); }));
    KeepGoing();
}

inline KVF_DialogBox *FrontDialog() {
    KVF_Window *w = KVF_Window::GetFocusWindow();
    auto *top = w ? dynamic_cast<DialogBoxTopLevelGlyph *>(w->GetTopLevelGlyph()) : nullptr;
    return top ? top->GetDialogBox() : nullptr;
}

inline void TypeKeyAndGoOn(UINT vk) {
    W32SI_TypeKey(vk);
    KeepGoing();
}
