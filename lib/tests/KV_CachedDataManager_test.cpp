#include "KV_CachedDataManager.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Quick32BitHash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Options whose Key takes part in equality and hashing while Ignored does not, as a kind's
// options leave out fields that only say how errors are delivered.
struct TestOptions {
    int32_t Key = 0;
    int32_t Ignored = 0;
    bool Throw = false;
    bool operator==(const TestOptions &o) const { return Key == o.Key && Throw == o.Throw; }
};
uint32_t KV_Quick32BitHash(const TestOptions &o) {
    return ::KV_Quick32BitHash(o.Key) ^ (o.Throw ? 1u : 0u);
}

std::vector<int32_t> &Built() {
    static std::vector<int32_t> built;
    return built;
}
int32_t &LiveDatasets() {
    static int32_t live = 0;
    return live;
}

// Records every build; a dataset asked to throw fails while it is being built.
struct TestDataset {
    explicit TestDataset(const TestOptions &o) : Key(o.Key), Ignored(o.Ignored) {
        Built().push_back(o.Key);
        if (o.Throw)
            throw KV_Exception("Load failed", "The test dataset cannot be built.");
        ++LiveDatasets();
    }
    ~TestDataset() { --LiveDatasets(); }
    int32_t Key, Ignored;
};

using Manager = KV_CachedDataManager<TestOptions, TestDataset>;
using Handle = KV_CachedDataHandle<TestOptions, TestDataset>;

class CachedDataManagerTest : public testing::Test {
protected:
    void SetUp() override {
        Built().clear();
        LiveDatasets() = 0;
        KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    }
    Manager M;
};

TEST_F(CachedDataManagerTest, EqualOptionsShareOneDatasetAndIgnoredFieldsDoNotTellThemApart) {
    Handle a = M.GetHandle({1, 10});
    Handle b = M.GetHandle({1, 20}); // differs only in the ignored field
    EXPECT_EQ(a.GetReference(), b.GetReference());
    EXPECT_EQ(Built(), std::vector<int32_t>{1});
    EXPECT_EQ(b.GetDataset().Ignored, 10) << "the first request's dataset is shared";
    EXPECT_EQ(b.GetOptions().Ignored, 10);
    EXPECT_EQ(a.GetReference()->GetReferenceCount(), 2);

    Handle c = M.GetHandle({2});
    EXPECT_NE(c.GetReference(), a.GetReference());
    EXPECT_EQ(Built(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(M.GetNumEntries(), 2);
}

TEST_F(CachedDataManagerTest, TheLastReleaseFreesTheDatasetAndALaterRequestBuildsItAgain) {
    {
        Handle a = M.GetHandle({1});
        Handle other = M.GetHandle({2});
        { Handle b = M.GetHandle({1}); }
        EXPECT_EQ(LiveDatasets(), 2) << "a holder is left";
        a = other; // releases key 1's last handle
        EXPECT_EQ(LiveDatasets(), 1);
        EXPECT_EQ(M.GetNumEntries(), 1);
    }
    EXPECT_EQ(LiveDatasets(), 0);
    EXPECT_EQ(M.GetNumEntries(), 0);
    Handle again = M.GetHandle({1});
    EXPECT_EQ(Built(), (std::vector<int32_t>{1, 2, 1}));
}

// GCC inlines the handles' releases at the inner scope's end and, unable to see that the count
// stays above zero there, warns that the entry is read after a delete it cannot reach.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
TEST_F(CachedDataManagerTest, CopiesAndAssignmentsKeepTheCount) {
    Handle a = M.GetHandle({1});
    auto count = [&a] { return a.GetReference()->GetReferenceCount(); };
    {
        Handle copy(a);
        Handle assigned;
        assigned = a;
        EXPECT_EQ(count(), 3);
    }
    EXPECT_EQ(count(), 1);
    a = a; // self-assignment counts the incoming side first
    Handle same = M.GetHandle({1});
    a = same; // another handle on the same dataset
    EXPECT_EQ(LiveDatasets(), 1);
    EXPECT_EQ(count(), 2);
    Handle empty;
    Handle emptyCopy(empty);
    empty = emptyCopy; // empty handles count nothing
    EXPECT_TRUE(empty.IsNull());
}
#pragma GCC diagnostic pop

TEST_F(CachedDataManagerTest, AFailedBuildLeavesNoTraceAndIsRetried) {
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_THROW(M.GetHandle({5, 0, true}), KV_Exception);
    EXPECT_EQ(M.GetNumEntries(), 0);
    EXPECT_EQ(Built(), (std::vector<int32_t>{5, 5}));
    EXPECT_EQ(LiveDatasets(), 0);
}

TEST_F(CachedDataManagerTest, AnEmptyHandleHasNoDataset) {
    Handle empty;
    EXPECT_THROW(empty.GetDataset(), KV_Exception);
    EXPECT_THROW(empty.GetOptions(), KV_Exception);
}

} // namespace
