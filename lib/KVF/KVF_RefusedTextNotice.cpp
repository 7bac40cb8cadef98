/*
 * Turns a refused-text report into a warning box shown from the action queue, so the reporting
 * call returns first and the box opens at idle time.
 */
#include "KVF_RefusedTextNotice.h"

#include "KVF_ActionQueue.h"
#include "KVF_MessageDialogBox.h"
#include "KV_String.h"

#include <w32si_refusedtext.h>

namespace {
void QueueNotice(const char *message) {
    const KV_String text(message);
    KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback([text] {
        KVF_DisplayMessage(text, "Text Not Taken", KVF_SimpleMessageDialogBox::PredefinedBitmap_Warning);
    }));
}
} // namespace

void KVF_InstallRefusedTextNotice() {
    W32SI_SetRefusedTextHandler(&QueueNotice);
}
