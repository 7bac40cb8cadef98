#include "KVF_ActionQueue.h"

#include "KVFTestSupport.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class KVF_ActionQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureFrameworkInitialized();
        // Drain what earlier tests left and start a fresh message.
        KVF_ActionQueue::ProcessAllQueuedActions();
    }
    void TearDown() override {
        KVF_ActionQueue::RemoveAllActions(this);
        KVF_ActionQueue::ProcessAllQueuedActions();
    }
    // Idle calls after one message, until the queue has nothing more to do; returns their count.
    int IdlePhase() {
        KVF_ActionQueue::NewMessageReset();
        int steps = 0;
        while (KVF_ActionQueue::ProcessNextAction())
            ++steps;
        return steps;
    }
    std::vector<std::string> Ran;
};

TEST_F(KVF_ActionQueueTest, OnetimeActionsRunOncePerIdleCallInQueueOrder) {
    KVF_ActionQueue::QueueOnetimeAction([this] { Ran.push_back("a"); }, this);
    KVF_ActionQueue::QueueOnetimeAction([this] { Ran.push_back("b"); }, this);
    KVF_ActionQueue::QueueOnetimeAction([this] { Ran.push_back("front"); }, this,
                                        KVF_ActionQueue::AddLocation_Front);
    KVF_ActionQueue::NewMessageReset();
    for (const char *expected : {"front", "a", "b"}) {
        const size_t before = Ran.size();
        // The fixed repeating elements take idle steps of their own.
        while (Ran.size() == before)
            ASSERT_TRUE(KVF_ActionQueue::ProcessNextAction());
        EXPECT_EQ(Ran.back(), expected);
    }
    EXPECT_FALSE(KVF_ActionQueue::ProcessNextAction());
    EXPECT_EQ(Ran.size(), 3u);
}

TEST_F(KVF_ActionQueueTest, ARepeatingActionRunsOncePerMessage) {
    int runs = 0;
    KVF_ActionQueue::QueueRepeatingAction([&runs] { ++runs; }, this);
    EXPECT_EQ(IdlePhase(), 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(KVF_ActionQueue::ProcessNextAction());
    EXPECT_EQ(runs, 1);
    IdlePhase();
    EXPECT_EQ(runs, 2);
}

TEST_F(KVF_ActionQueueTest, AnEmptyQueueRunsItsTwoFixedStepsAndStops) {
    EXPECT_EQ(IdlePhase(), 2);
}

TEST_F(KVF_ActionQueueTest, RemovingTheOwnersActionsFromInsideOneOfThem) {
    int owner = 0;
    int selfRuns = 0, otherRuns = 0, onceRuns = 0;
    KVF_ActionQueue::QueueRepeatingAction(
        [&] {
            ++selfRuns;
            KVF_ActionQueue::RemoveAllActions(&owner);
        },
        &owner);
    KVF_ActionQueue::QueueRepeatingAction([&] { ++otherRuns; }, &owner);
    KVF_ActionQueue::QueueOnetimeAction([&] { ++onceRuns; }, &owner);
    const int before = KVF_ActionQueue::GetNumQueuedActions();
    IdlePhase();
    IdlePhase();
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(otherRuns, 0);
    EXPECT_EQ(onceRuns, 0);
    EXPECT_EQ(KVF_ActionQueue::GetNumQueuedActions(), before - 3);
}

TEST_F(KVF_ActionQueueTest, ActionsQueueActionsAndANestedIdleLoopMayFreeTheRunningOne) {
    int owner = 0;
    int nestedRuns = 0;
    KVF_ActionQueue::QueueRepeatingAction(
        [&] {
            // A long capture keeps the functor's state on the heap, where a use after free shows.
            const std::string text = "a repeating action that removes itself and idles inside";
            KVF_ActionQueue::RemoveAllActions(&owner);
            KVF_ActionQueue::QueueOnetimeAction([&] { ++nestedRuns; }, this);
            KVF_ActionQueue::ProcessAllQueuedActions();
            Ran.push_back(text.substr(0, 11));
        },
        &owner);
    IdlePhase();
    EXPECT_EQ(nestedRuns, 1);
    EXPECT_EQ(Ran, (std::vector<std::string>{"a repeating"}));
}

TEST_F(KVF_ActionQueueTest, ACancelIsAbsorbedAndOtherErrorsPassOn) {
    int repeats = 0;
    KVF_ActionQueue::QueueOnetimeAction([] { throw KV_CancelCurrentOperationException(); }, this);
    KVF_ActionQueue::QueueRepeatingAction(
        [&repeats] {
            ++repeats;
            throw KV_CancelCurrentOperationException();
        },
        this);
    IdlePhase();
    IdlePhase();
    EXPECT_EQ(repeats, 2);

    KVF_ActionQueue::QueueOnetimeAction([] { throw std::runtime_error("broken"); }, this);
    KVF_ActionQueue::NewMessageReset();
    EXPECT_THROW(
        {
            while (KVF_ActionQueue::ProcessNextAction()) {
            }
        },
        std::runtime_error);
    // The failed one-time action is gone; the queue goes on.
    IdlePhase();
    EXPECT_EQ(repeats, 4);
}

TEST(KVF_QueuedAction, HandlesShareOneBody) {
    struct Counting : KVF_QueuedActionReference {
        explicit Counting(int *d) : Destroyed(d) {}
        ~Counting() override { ++*Destroyed; }
        int *Destroyed;
    };
    int destroyed = 0;
    {
        KVF_QueuedAction a(new Counting(&destroyed));
        KVF_QueuedAction b = a;
        KVF_QueuedAction c;
        EXPECT_EQ(a, b);
        EXPECT_NE(a, c);
        c = a;
        b = KVF_QueuedAction();
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

} // namespace
