#pragma once
// The steps the gallery's pages share for the windows they open over themselves. A page opens its
// dialog from idle work once the page shows, so that a modal dialog runs its own message loop there
// and not inside the page's open step; its close step then dismisses the window on top with
// Escape, as a user would.

#include "KVF_ActionQueue.h"

namespace GallerySteps {

// Queues the action as idle work and wakes the message loop for it.
void OpenLater(const KVF_ActionQueueCallback &action);
// Escape to the window on top: cancels a dialog, a chooser or a query.
void CloseWithEscape();

} // namespace GallerySteps
