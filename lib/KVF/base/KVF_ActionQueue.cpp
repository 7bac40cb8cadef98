/*
 * Keeps a linked queue of actions and processes one element per step from its head: a repeating
 * element goes back to the tail before it runs, while one-time and removed ones are freed. Two
 * counters decide how long an idle phase lasts, the elements queued and the repeating ones checked
 * since the last reset. Queue state is shared by the whole file; one initialization stage puts in
 * the fixed elements and a late one frees whatever is left.
 */
#include "KVF_ActionQueue.h"

#include "KV_Exception.h"
#include "KV_InitializationService.h"

KVF_QueuedActionReference::~KVF_QueuedActionReference() = default;

namespace {

class CallbackQueuedActionReference : public KVF_QueuedActionReference {
public:
    explicit CallbackQueuedActionReference(const KVF_ActionQueueCallback &callback) : Callback(callback) {}
    void Perform() override { Callback(); }

private:
    KVF_ActionQueueCallback Callback;
};

enum ElementProcessingCodeType : int32_t {
    Element_Onetime = 0,
    Element_Repeating = 1,
    Element_Removed = 2,
};

struct Element {
    KVF_QueuedAction Action;
    ElementProcessingCodeType Code;
    KVF_QueuedActionID ID;
    Element *Next;
};

// Head and tail are either both null or both set; Append, Prepend and TakeHead keep it so.
Element *QueueHead = nullptr;
Element *QueueTail = nullptr;
int32_t NumQueuedActions = 0;
// Starts at the largest value, so ActionAvailable answers false until NewMessageReset or
// ProcessAllQueuedActions sets it to zero.
int32_t NumActionsCheckedSinceLastMessage = 0x7FFFFFFF;

void Append(Element *e) {
    e->Next = nullptr;
    if (QueueTail)
        QueueTail->Next = e;
    else
        QueueHead = e;
    QueueTail = e;
}

void Prepend(Element *e) {
    e->Next = QueueHead;
    QueueHead = e;
    if (!QueueTail)
        QueueTail = e;
}

Element *TakeHead() {
    Element *e = QueueHead;
    if (!e)
        return nullptr;
    QueueHead = e->Next;
    // Without this the tail would still name the element just taken, and the next Append would
    // link to it.
    if (!QueueHead)
        QueueTail = nullptr;
    e->Next = nullptr;
    return e;
}

KVF_QueuedActionID Queue(const KVF_QueuedAction &action, KVF_QueuedActionID id,
                         KVF_ActionQueue::AddLocationType location, ElementProcessingCodeType code) {
    Element *e = new Element{action, code, id, nullptr};
    // The element's own address serves as its ID, which is distinct from that of any other element
    // alive.
    if (!id)
        e->ID = e;
    if (location == KVF_ActionQueue::AddLocation_Front)
        Prepend(e);
    else
        Append(e);
    ++NumQueuedActions;
    return e->ID;
}

void FreeAll() {
    while (Element *e = TakeHead())
        delete e;
    NumQueuedActions = 0;
}

void StageCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeDefinition) {
        // Two fixed do-nothing repeating elements keep the list from ever being empty.
        Queue(KVF_QueuedAction(), nullptr, KVF_ActionQueue::AddLocation_Front, Element_Repeating);
        Queue(KVF_QueuedAction(), nullptr, KVF_ActionQueue::AddLocation_Front, Element_Repeating);
        // Queue gave both elements their addresses as IDs. Both went in at the front, so the head
        // and its successor are exactly these two.
        QueueHead->ID = QueueHead->Next->ID = nullptr;
    } else if (stage == KV_InitializationService::Stage_DeinitializeTranslationUnit) {
        FreeAll();
    }
}

// The comma expression lets a namespace-scope initializer make the registering call during static
// initialization.
const bool Registered = (KV_InitializationService::Register(&StageCallback), true);

} // namespace

KVF_QueuedActionID KVF_ActionQueue::QueueOnetimeAction(const KVF_QueuedAction &action, KVF_QueuedActionID id,
                                                       AddLocationType location) {
    return Queue(action, id, location, Element_Onetime);
}

KVF_QueuedActionID KVF_ActionQueue::QueueRepeatingAction(const KVF_QueuedAction &action,
                                                         KVF_QueuedActionID id, AddLocationType location) {
    return Queue(action, id, location, Element_Repeating);
}

KVF_QueuedActionID KVF_ActionQueue::QueueOnetimeAction(const KVF_ActionQueueCallback &callback,
                                                       KVF_QueuedActionID id, AddLocationType location) {
    // The new body starts with a count of one, which the temporary handle takes over; the
    // element's copy keeps the body alive after the temporary is gone.
    return Queue(KVF_QueuedAction(new CallbackQueuedActionReference(callback)), id, location,
                 Element_Onetime);
}

KVF_QueuedActionID KVF_ActionQueue::QueueRepeatingAction(const KVF_ActionQueueCallback &callback,
                                                         KVF_QueuedActionID id, AddLocationType location) {
    return Queue(KVF_QueuedAction(new CallbackQueuedActionReference(callback)), id, location,
                 Element_Repeating);
}

void KVF_ActionQueue::RemoveAllActions(KVF_QueuedActionID id) {
    // The fixed elements have no owner and are never removed.
    if (!id)
        return;
    // Several elements can share an owner, so the whole list is walked. Marked ones stay linked
    // and counted until CheckAction reaches them.
    for (Element *e = QueueHead; e; e = e->Next)
        if (e->ID == id)
            e->Code = Element_Removed;
}

void KVF_ActionQueue::NewMessageReset() {
    NumActionsCheckedSinceLastMessage = 0;
}

// Each step raises the checked count or lowers the queued count. With two fixed, one repeating and
// one one-time element, four steps lead from 0 checked of 4 to 3 of 3, and the phase ends unless
// an action queued more.
bool KVF_ActionQueue::ActionAvailable() {
    return NumActionsCheckedSinceLastMessage < NumQueuedActions;
}

bool KVF_ActionQueue::ProcessNextAction() {
    if (!ActionAvailable())
        return false;
    CheckAction();
    return true;
}

void KVF_ActionQueue::CheckAction() {
    Element *e = TakeHead();
    if (!e)
        return;
    switch (e->Code) {
    case Element_Repeating: {
        ++NumActionsCheckedSinceLastMessage;
        // A handle of our own: an action that runs a nested idle loop may see its own element
        // removed and freed before it returns.
        const KVF_QueuedAction action = e->Action;
        // Counting and requeueing come before the call, so a nested loop finds the queue complete
        // and an exception that leaves this function does not lose the element.
        Append(e);
        // A cancel ends just this action; other exceptions go on to the caller.
        try {
            action.Perform();
        } catch (const KV_CancelCurrentOperationException &) {
        }
        return;
    }
    case Element_Onetime: {
        --NumQueuedActions;
        // The element is off the list: nothing the action does can reach it, and it is freed
        // whatever the action throws.
        const KVF_QueuedAction action = e->Action;
        delete e;
        try {
            action.Perform();
        } catch (const KV_CancelCurrentOperationException &) {
        }
        return;
    }
    // This uses up a step without running anything, yet ProcessNextAction still returns true.
    case Element_Removed:
        --NumQueuedActions;
        delete e;
        return;
    }
}

void KVF_ActionQueue::ProcessAllQueuedActions() {
    // Acts as if a message had just arrived, so the idle phase runs here at once.
    NumActionsCheckedSinceLastMessage = 0;
    while (ProcessNextAction()) {
    }
}

int32_t KVF_ActionQueue::GetNumQueuedActions() {
    return NumQueuedActions;
}
