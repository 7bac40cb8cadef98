/*
 * Handlers enter a table under their URI scheme when they are constructed, and the tests then call
 * the free dispatch function with a scheme, a link text and a base address. The dispatcher
 * resolves the link against the base and passes the result to the handler of that scheme, which
 * here records the call or throws. The recording handler is one static object shared by the
 * fixture's tests, so its list and its failure switch are reset before each test.
 */
#include "KVFOxKVF_InternalURIHandler.h"

#include "KV_Exception.h"
#include "tests/KVTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Handlers live as long as the program, so the test's handlers are static objects too.
class RecordingHandler : public KVFOxKVF_InternalURIHandler {
public:
    // Construction is all the registration there is: no test adds a handler to the table by
    // another call.
    explicit RecordingHandler(const char *scheme) : KVFOxKVF_InternalURIHandler(scheme) {}

    // The address is copied into its own string, so it can be compared after the URI object is
    // gone. The display is a borrowed pointer.
    struct Call {
        std::string URI;
        KVFOxKVF_DocumentDisplayGlyph *Display;
    };
    std::vector<Call> Calls;
    bool Fail = false;

protected:
    void HandleImp(const KV_AbsoluteURI &uri, KVFOxKVF_DocumentDisplayGlyph *display) override {
        // The throw comes before the recording, so a failing call leaves Calls as it was.
        if (Fail)
            throw KV_Exception("Cannot play", "The video is damaged.");
        const KV_String text = uri.GetURI();
        Calls.push_back({std::string(text.GetCharPtr(), text.GetLength()), display});
    }
};

RecordingHandler VideoHandler("kvtestvideo");

struct HandlerTest : ::testing::Test {
    void SetUp() override {
        VideoHandler.Calls.clear();
        VideoHandler.Fail = false;
    }
};

TEST_F(HandlerTest, ResolvesTheLinkAgainstTheDocumentThatHoldsIt) {
    struct Case {
        const char *LinkText;
        const char *Base;
        const char *Expected;
    } cases[] = {
        {"videos/run.kvv", "file:/cases/report/index.xml", "file:/cases/report/videos/run.kvv"},
        {"../run.kvv", "file:/cases/report/index.xml", "file:/cases/run.kvv"},
        {"file:/elsewhere/run.kvv", "file:/cases/report/index.xml", "file:/elsewhere/run.kvv"},
        {"run.kvv", "intres:/help/page.xml", "intres:/help/run.kvv"},
    };
    for (const Case &c : cases) {
        // Emptied for each case, so that the count of 1 and the entry at index 0 belong to this
        // link. For "../run.kvv" the base loses "index.xml" and then "report/", which gives
        // "file:/cases/run.kvv".
        VideoHandler.Calls.clear();
        EXPECT_TRUE(KVFOxKVF_InternalURIHandler_HandleIfPossible("kvtestvideo", c.LinkText,
                                                                 KV_AbsoluteURI(c.Base, 0), nullptr))
            << c.LinkText;
        ASSERT_EQ(VideoHandler.Calls.size(), 1u) << c.LinkText;
        EXPECT_EQ(VideoHandler.Calls[0].URI, c.Expected) << c.LinkText;
    }
}

TEST_F(HandlerTest, RunsWithoutADisplayAndPassesTheDisplayItGets) {
    // Any non-null address will do here, because the recording handler stores the pointer and
    // never follows it.
    auto *display = reinterpret_cast<KVFOxKVF_DocumentDisplayGlyph *>(&VideoHandler);
    EXPECT_TRUE(KVFOxKVF_InternalURIHandler_HandleIfPossible("kvtestvideo", "a.kvv",
                                                             KV_AbsoluteURI("file:/d/x.xml", 0), nullptr));
    EXPECT_TRUE(KVFOxKVF_InternalURIHandler_HandleIfPossible("kvtestvideo", "b.kvv",
                                                             KV_AbsoluteURI("file:/d/x.xml", 0), display));
    ASSERT_EQ(VideoHandler.Calls.size(), 2u);
    EXPECT_EQ(VideoHandler.Calls[0].Display, nullptr);
    EXPECT_EQ(VideoHandler.Calls[1].Display, display);
}

TEST_F(HandlerTest, SchemesMatchExactlyAndUnknownOnesAreLeftToTheCaller) {
    // The near misses differ by case, by a missing last letter and by a trailing space, so neither
    // case folding, prefix matching nor trimming may take place in the lookup.
    for (const char *scheme : {"KVTESTVIDEO", "Kvtestvideo", "kvtestvide", "kvtestvideo ", "", "http"}) {
        EXPECT_FALSE(KVFOxKVF_InternalURIHandler_HandleIfPossible(
            scheme, "a.kvv", KV_AbsoluteURI("file:/d/x.xml", 0), nullptr))
            << '"' << scheme << '"';
    }
    EXPECT_TRUE(VideoHandler.Calls.empty());
}

TEST_F(HandlerTest, TheHandlersFailurePassesToTheCaller) {
    VideoHandler.Fail = true;
    EXPECT_THROW(KVFOxKVF_InternalURIHandler_HandleIfPossible("kvtestvideo", "a.kvv",
                                                              KV_AbsoluteURI("file:/d/x.xml", 0), nullptr),
                 KV_Exception);
}

TEST(InternalURIHandlerRegistration, ASecondHandlerForOneSchemeFailsAnAssertionAndThenReplacesTheFirst) {
    // Static, because the table still refers to handlers after the test body ends. The scheme is
    // one of its own, so replacing its handler leaves the other tests' handler in place.
    static RecordingHandler First("kvtestdup");
    {
        // In this mode the failed assertion leaves the constructor by an exception, so no second
        // object comes into being. The block confines the mode to this check.
        ScopedBadAssertAction throwing(KV_BadAssertAction_ThrowException);
        EXPECT_THROW(RecordingHandler("kvtestdup"), KV_Exception);
    }
    ScopedBadAssertAction logging(KV_BadAssertAction_LogAndContinue);
    // The capture must exist before Second is constructed, since the assertion is logged during
    // that construction.
    DebugLogCapture capture;
    static RecordingHandler Second("kvtestdup");
    EXPECT_NE(capture.Text().find("not URISchemeToHandlerTable.ContainsKey (URIScheme)"), std::string::npos);
    EXPECT_TRUE(KVFOxKVF_InternalURIHandler_HandleIfPossible("kvtestdup", "a", KV_AbsoluteURI("file:/d/x", 0),
                                                             nullptr));
    // Both checks are needed: the empty list shows that the first handler was dropped, the single
    // call that the second took its place.
    EXPECT_TRUE(First.Calls.empty());
    EXPECT_EQ(Second.Calls.size(), 1u);
}

} // namespace
