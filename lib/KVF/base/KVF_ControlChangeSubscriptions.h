#pragma once
// KVF_ControlChangeSubscriptions lets a page or dialog say once which of its controls it follows
// and what to do when the user changes one, instead of picking the control out of every
// notification it is handed. A subscription names the page's own pointer to the control, so it may
// be made before the control exists and still holds when the page builds its controls again;
// Deliver hands a control change notification to the subscriptions of the control that sent it, in
// the order they were made. Values set by program code never notify, so loading a page calls none.

#include "KVF_ControlGlyph.h"
#include "KVF_Message.h"

#include <functional>
#include <vector>

class KVF_ControlChangeSubscriptions {
public:
    // Calls the callback with the control whenever the control the pointer then holds reports a
    // change made by the user. The pointer must outlive the subscriptions.
    template <class Control>
    void Subscribe(Control *const &control, std::function<void(Control &)> callback) {
        Entries.push_back(Entry{[&control]() -> const KVF_Glyph * { return control; },
                                [&control, callback]() { callback(*control); }});
    }

    // True when the message is a control change of a subscribed control and its callbacks ran.
    bool Deliver(KVF_NotificationMessage &message) const;

private:
    struct Entry {
        std::function<const KVF_Glyph *()> Control;
        std::function<void()> Callback;
    };
    std::vector<Entry> Entries;
};
