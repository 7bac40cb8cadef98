// An object's own table options: which values count as the defaults, what the checksum sees,
// and the sub-folder they are stored in.

#include "Dravik_ObjectSpecificTableDisplayOptions.h"

#include "KV_Registry.h"

#include <gtest/gtest.h>

namespace {
KV_UID Hash(const Dravik_ObjectSpecificTableDisplayOptions &options) {
    KV_Hasher h;
    h << options;
    return h.GetHash();
}

Dravik_ObjectSpecificTableDisplayOptions Options(int32_t show, int32_t showTitle, const char *title,
                                                 int32_t location) {
    Dravik_ObjectSpecificTableDisplayOptions options;
    options.Show = show;
    options.ShowTitle = showTitle;
    options.Title = title;
    options.Location = location;
    return options;
}
} // namespace

TEST(ObjectSpecificTableDisplayOptions, TheTitleAloneLeavesTheOptionsAtTheirDefaults) {
    const struct {
        Dravik_ObjectSpecificTableDisplayOptions Options;
        bool Default;
    } cases[] = {{Options(0, 0, "", 5), true},
                 {Options(0, 0, "Legs", 5), true},
                 {Options(1, 0, "", 5), false},
                 {Options(0, 1, "", 5), false},
                 {Options(0, 0, "", 0), false}};
    for (const auto &c : cases)
        EXPECT_EQ(c.Options.AllOptionsSetToDefault(), c.Default);
    EXPECT_TRUE(Dravik_ObjectSpecificTableDisplayOptions().AllOptionsSetToDefault());
}

TEST(ObjectSpecificTableDisplayOptions, TheChecksumSeesEveryMemberAndTheTitlesLength) {
    const Dravik_ObjectSpecificTableDisplayOptions base = Options(1, 0, "A", 2);
    for (const auto &other : {Options(2, 0, "A", 2), Options(1, 1, "A", 2), Options(1, 0, "B", 2),
                              Options(1, 0, "A", 3), Options(1, 0, "", 2)})
        EXPECT_NE(Hash(other), Hash(base));
    EXPECT_EQ(Hash(Options(1, 0, "A", 2)), Hash(base));
}

TEST(ObjectSpecificTableDisplayOptions, TheSubFolderRoundTripsAndMissingMembersTakeTheDefaults) {
    KV_RegistryFolder folder;
    Dravik_SetObjectSpecificTableDisplayOptions(&folder, "Table", Options(1, 1, "Legs & <turns>", 3));
    const KV_RegistryFolder *sub = folder.GetFolderIfExists("Table");
    ASSERT_TRUE(sub);
    EXPECT_EQ(KV_GetInt32(sub, "Location", 0), 3);
    const Dravik_ObjectSpecificTableDisplayOptions fallback = Options(7, 8, "fallback", 9);
    const Dravik_ObjectSpecificTableDisplayOptions read =
        Dravik_GetObjectSpecificTableDisplayOptions(&folder, "Table", fallback);
    EXPECT_EQ(Hash(read), Hash(Options(1, 1, "Legs & <turns>", 3)));
    EXPECT_EQ(Hash(Dravik_GetObjectSpecificTableDisplayOptions(&folder, "Missing", fallback)),
              Hash(fallback));

    folder.GetFolder("Table")->Delete("ShowTitle");
    folder.GetFolder("Table")->Delete("Title");
    EXPECT_EQ(Hash(Dravik_GetObjectSpecificTableDisplayOptions(&folder, "Table", fallback)),
              Hash(Options(1, 8, "fallback", 3)));
}
