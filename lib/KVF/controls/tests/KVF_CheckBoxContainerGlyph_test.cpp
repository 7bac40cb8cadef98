// Check box containers in a plain tree: where boxes and their indented clients go, the index
// checks, and the enable states that silent values and re-enabling leave. The clicks are in the
// whole program of the exclusive alternatives' tests.

#include "KVF_CheckBoxContainerGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_MarginGlyph.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KVF_CheckBoxContainerGlyph, BoxesComeBeforeTheirIndentedClients) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *container = new KVF_CheckBoxContainerGlyph;
    root.AddChild(container);
    EXPECT_EQ(container->CountNumberOfDirectChildren(), 0);
    container->AddToTop("lower", nullptr);
    container->AddToTop("upper", new KVF_CheckBoxGlyph("client"));
    EXPECT_EQ(ReportedAssertions([&] { EXPECT_EQ(container->GetCheckBoxByIndex(2), nullptr); }).empty(),
              false);
    KVF_Glyph *first = container->GetFirstChild();
    EXPECT_EQ(static_cast<KVF_CheckBoxGlyph *>(first), container->GetCheckBoxByIndex(0));
    EXPECT_NE(dynamic_cast<KVF_MarginGlyph *>(container->GetNextChild(first)), nullptr);
    // A client added with its unchecked box starts greyed.
    EXPECT_FALSE(container->GetNextChild(first)->IsEnabled());

    // The indented client: 4 above, 8 below, 32 to the left.
    container->UpdateDesiredSize();
    KVF_Glyph *margin = container->GetNextChild(first);
    EXPECT_EQ(margin->GetDesiredSize().Natural,
              margin->GetFirstChild()->GetDesiredSize().Natural + KVF_Point(32, 12));
    // Silent values: the client follows, unless the container is disabled.
    container->SetValue(true, 0);
    EXPECT_TRUE(container->GetValue(0));
    EXPECT_TRUE(margin->IsEnabled());
    container->SetEnabled(false);
    container->SetChecked(false, 0);
    EXPECT_FALSE(container->IsChecked(0));
    container->SetEnabled(true);
    EXPECT_FALSE(margin->IsEnabled());
    // Added at the bottom: the box, then its client.
    auto *client = new KVF_CheckBoxGlyph("bottom client");
    container->AddToBottom("bottom", client);
    EXPECT_EQ(container->GetLastChild()->GetFirstChild(), client);
    EXPECT_EQ(container->GetPreviousChild(container->GetLastChild()), container->GetCheckBoxByIndex(2));
    EXPECT_FALSE(client->IsEnabled());
}

} // namespace
