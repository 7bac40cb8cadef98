// Who the case editor says it is: the metrics the about box, the window title and the file names
// are made from.
#include "KVF_ApplicationMetrics.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), size_t(s.GetLength()));
}
} // namespace

TEST(DravikApplicationMetrics, NameVersionBuildAndResources) {
    const KVF_ApplicationMetrics *m = KVF_GetApplicationMetrics();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Str(m->GetAppName()), "Dravik");
    EXPECT_EQ(Str(m->GetAppVersion()), "7.371");
    EXPECT_FLOAT_EQ(m->GetAppVersionNumber(), 7.371f);
    EXPECT_EQ(m->GetAppBuildNumber(), 1819);
    EXPECT_EQ(Str(m->GetAppShortDescription()),
              "The data entry component for the Sondrel suite of aircraft noise models");
    EXPECT_EQ(Str(m->GetAppLongDescription()), Str(m->GetAppShortDescription()));
    EXPECT_EQ(Str(m->GetMainIconResourceName()), "aDravikMainIcon");
    EXPECT_EQ(Str(m->Imp_GetMainBitmapResourceName()), "Dravik_MainBitmap");
    EXPECT_EQ(Str(m->Imp_GetCompanyLogoResourceName()), "");
    EXPECT_EQ(Str(m->GetAppHomePageURL()), "");
    EXPECT_EQ(Str(m->GetCompanyEmailAddress()), "");
    // The organisation's place is a place and a state.
    EXPECT_NE(Str(m->GetCompanyLocation()).find(", "), std::string::npos);
}
