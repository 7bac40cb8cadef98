#pragma once
// The action queue defers work to idle time. A one-time action runs once at the next idle step; a
// repeating action runs once in the idle phase after every Windows message. The window procedure
// calls NewMessageReset for each message and the idle loop calls ProcessNextAction while it
// returns true. Actions are grouped by owner; removing an owner's actions only marks them, so it
// is safe from inside a running action.

#include "KV_Functor.h"

#include <cstdint>

// The body of an action, shared by reference count among its handles.
class KVF_QueuedActionReference {
public:
    KVF_QueuedActionReference() = default;
    KVF_QueuedActionReference(const KVF_QueuedActionReference &) = delete;
    KVF_QueuedActionReference &operator=(const KVF_QueuedActionReference &) = delete;
    virtual ~KVF_QueuedActionReference();
    virtual void Perform() {}

    void IncrementReferenceCount() { ++ReferenceCount; }
    void DecrementReferenceCount() {
        if (--ReferenceCount == 0)
            delete this;
    }

private:
    int32_t ReferenceCount = 1;
};

class KVF_QueuedAction {
public:
    KVF_QueuedAction() : Body(new KVF_QueuedActionReference) {}
    // Takes over one reference of the body.
    explicit KVF_QueuedAction(KVF_QueuedActionReference *body) : Body(body) {}
    KVF_QueuedAction(const KVF_QueuedAction &other) : Body(other.Body) { Body->IncrementReferenceCount(); }
    KVF_QueuedAction &operator=(const KVF_QueuedAction &other) {
        other.Body->IncrementReferenceCount();
        Body->DecrementReferenceCount();
        Body = other.Body;
        return *this;
    }
    ~KVF_QueuedAction() { Body->DecrementReferenceCount(); }

    bool operator==(const KVF_QueuedAction &other) const { return Body == other.Body; }
    bool operator!=(const KVF_QueuedAction &other) const { return Body != other.Body; }
    void Perform() const { Body->Perform(); }

private:
    KVF_QueuedActionReference *Body;
};

using KVF_ActionQueueCallback = KV_Functor<void>;
using KVF_QueuedActionID = const void *;

class KVF_ActionQueue {
public:
    enum AddLocationType : int32_t {
        AddLocation_Front = 0,
        AddLocation_Back = 1,
    };

    // Without an owner the element's own ID is returned, naming exactly this action.
    static KVF_QueuedActionID QueueOnetimeAction(const KVF_QueuedAction &action,
                                                 KVF_QueuedActionID id = nullptr,
                                                 AddLocationType location = AddLocation_Back);
    static KVF_QueuedActionID QueueRepeatingAction(const KVF_QueuedAction &action,
                                                   KVF_QueuedActionID id = nullptr,
                                                   AddLocationType location = AddLocation_Back);
    static KVF_QueuedActionID QueueOnetimeAction(const KVF_ActionQueueCallback &callback,
                                                 KVF_QueuedActionID id = nullptr,
                                                 AddLocationType location = AddLocation_Back);
    static KVF_QueuedActionID QueueRepeatingAction(const KVF_ActionQueueCallback &callback,
                                                   KVF_QueuedActionID id = nullptr,
                                                   AddLocationType location = AddLocation_Back);
    static void RemoveAllActions(KVF_QueuedActionID id);

    static void NewMessageReset();
    static bool ActionAvailable();
    static bool ProcessNextAction();
    static void CheckAction();
    static void ProcessAllQueuedActions();

    // The number of elements in the queue, removed ones included until they are freed.
    static int32_t GetNumQueuedActions();
};
