#include "KVF_ControlChangeSubscriptions.h"

bool KVF_ControlChangeSubscriptions::Deliver(KVF_NotificationMessage &message) const {
    const auto *change = dynamic_cast<const KVF_ControlChangeNotificationMessage *>(&message);
    if (!change || !change->GetControl())
        return false;
    bool delivered = false;
    // A callback may add subscriptions, which moves the entries: each runs from its own copy, and
    // those made during delivery wait for the next change.
    const size_t count = Entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (Entries[i].Control() == change->GetControl()) {
            const std::function<void()> callback = Entries[i].Callback;
            callback();
            delivered = true;
        }
    }
    return delivered;
}
