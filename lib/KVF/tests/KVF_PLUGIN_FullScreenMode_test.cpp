// Full-screen mode in a whole program, the framework test host: Ctrl+F11 toggles and other F11
// keys do not, the Edit menu carries the item, and a run that ends in full screen makes the next
// start open in full screen unless persistence is switched off.

#include "KVFHostTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

struct KeyCase {
    const char *Key;
    const char *After; // the state reported after the key
};

std::ostream &operator<<(std::ostream &os, const KeyCase &c) {
    return os << c.Key;
}

const KeyCase KeyCases[] = {
    {"ctrl-f11", "1"},
    {"f11", "0"},
    {"ctrl-shift-f11", "0"},
};

class KVF_PLUGIN_FullScreenModeKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KVF_PLUGIN_FullScreenModeKeys, OnlyCtrlF11Toggles) {
    HostFolder host;
    ASSERT_EQ(host.Run({"no-persist", "report", GetParam().Key, "report"}), 0);
    EXPECT_EQ(host.Reported("fullscreen"), (Texts{"0", GetParam().After}));
}

INSTANTIATE_TEST_SUITE_P(Cases, KVF_PLUGIN_FullScreenModeKeys, ::testing::ValuesIn(KeyCases),
                         [](const auto &param) {
                             std::string name = param.param.Key;
                             for (char &c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

TEST(KVF_PLUGIN_FullScreenMode, CtrlF11TogglesBackAndTheEditMenuCarriesTheItem) {
    HostFolder host;
    ASSERT_EQ(host.Run({"ctrl-f11", "report", "ctrl-f11", "report"}), 0);
    EXPECT_EQ(host.Reported("fullscreen"), (Texts{"1", "0"}));
    const Texts edit = host.Reported("edit");
    ASSERT_FALSE(edit.empty());
    EXPECT_EQ(edit.front(),
              "Cu&t\tCtrl+X|&Copy\tCtrl+C|&Paste\tCtrl+V|&Select All||&Delete||&Full Screen\tCtrl+F11");
}

TEST(KVF_PLUGIN_FullScreenMode, AskingTwiceForFullScreenTogglesOnce) {
    HostFolder host;
    ASSERT_EQ(host.Run({"no-persist", "full-screen-on", "full-screen-on", "report"}), 0);
    EXPECT_EQ(host.Reported("fullscreen"), Texts{"1"});
}

TEST(KVF_PLUGIN_FullScreenMode, ARestartAfterAFullScreenEndOpensInFullScreen) {
    HostFolder host;
    ASSERT_EQ(host.Run({"ctrl-f11"}), 0);
    ASSERT_EQ(host.Run({"report"}), 0);
    EXPECT_EQ(host.Reported("fullscreen"), Texts{"1"});
    // Left in normal mode, the next start is normal again.
    ASSERT_EQ(host.Run({"ctrl-f11", "report"}), 0);
    EXPECT_EQ(host.Reported("fullscreen"), Texts{"0"});
    ASSERT_EQ(host.Run({"report"}), 0);
    EXPECT_EQ(host.Reported("fullscreen"), Texts{"0"});
}

TEST(KVF_PLUGIN_FullScreenMode, WithoutPersistenceNothingIsStoredOrRestored) {
    HostFolder host;
    ASSERT_EQ(host.Run({"no-persist", "ctrl-f11"}), 0);
    EXPECT_EQ(host.Text(HostFolder::ConfigurationName).find("PersistFullScreenStatus"), std::string::npos);
    // A stored state is not restored either.
    ASSERT_EQ(host.Run({"ctrl-f11"}), 0);
    ASSERT_EQ(host.Run({"no-persist", "report"}), 0);
    EXPECT_EQ(host.Reported("fullscreen"), Texts{"0"});
}

} // namespace
