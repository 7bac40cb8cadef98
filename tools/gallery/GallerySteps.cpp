/*
 * Queues a page's work for idle time and types the Escape key.
 */
#include "GallerySteps.h"

#include <w32_user_api.h>

namespace GallerySteps {

void OpenLater(const KVF_ActionQueueCallback &action) {
    KVF_ActionQueue::QueueOnetimeAction(action);
    // WM_NULL does nothing itself; posted after queueing, it makes a waiting loop return.
    PostMessageA(nullptr, WM_NULL, 0, 0);
}

void CloseWithEscape() {
    W32SI_TypeKey(VK_ESCAPE);
}

} // namespace GallerySteps
