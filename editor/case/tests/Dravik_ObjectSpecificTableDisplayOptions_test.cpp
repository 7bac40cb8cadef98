// An object's own table options: which values count as the defaults, what the checksum sees,
// and the sub-folder they are stored in.

#include "Dravik_ObjectSpecificTableDisplayOptions.h"

#include "KV_Registry.h"

#include <gtest/gtest.h>

namespace {
// Checks the table options an object carries itself and the general table options with their
// location names. Hash reduces a whole options value to one id, so the registry tests can compare
// every hashed member in a single step. That holds because a test here first shows that a change
// to any one of the four members changes the hash.
KV_UID Hash(const Dravik_ObjectSpecificTableDisplayOptions &options) {
    KV_Hasher h;
    h << options;
    return h.GetHash();
}

// Sets all four members, so no case depends on what the default constructor chooses.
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
        // True needs Show and ShowTitle at 0 and Location at 5, the number of "Default Location";
        // the title has no say.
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
    // Each variant differs from the base in one member, so a hash that left that member out would
    // fail on its own row. The empty title also covers a change of length.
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
    // Values unlike the stored ones, so it is plain which members came from the fallback.
    const Dravik_ObjectSpecificTableDisplayOptions fallback = Options(7, 8, "fallback", 9);
    const Dravik_ObjectSpecificTableDisplayOptions read =
        Dravik_GetObjectSpecificTableDisplayOptions(&folder, "Table", fallback);
    EXPECT_EQ(Hash(read), Hash(Options(1, 1, "Legs & <turns>", 3)));
    EXPECT_EQ(Hash(Dravik_GetObjectSpecificTableDisplayOptions(&folder, "Missing", fallback)),
              Hash(fallback));

    // Show and Location stay stored. The read below must therefore mix both sources: 1 and 3 from
    // the folder, 8 and "fallback" from the caller.
    folder.GetFolder("Table")->Delete("ShowTitle");
    folder.GetFolder("Table")->Delete("Title");
    EXPECT_EQ(Hash(Dravik_GetObjectSpecificTableDisplayOptions(&folder, "Table", fallback)),
              Hash(Options(1, 8, "fallback", 3)));
}

#include "DravikTestSupport.h"
#include "Dravik_TableDisplayOptions.h"

#include <vector>

TEST(TableLocations, OptionPagesListTheLocationsInTheirOrderAndNamesMapBack) {
    using Options = Dravik_TableDisplayOptions;
    // True asks for the list of an object's own options, which starts with 5, the default
    // location. The general list leaves 5 out, and the other entries keep the same order.
    for (bool object : {true, false}) {
        std::vector<int> order;
        for (auto it = Options::GetTableLocations(object); it.IsValid(); it.Increment()) {
            order.push_back(it.Value());
            // Index to name and back must return the same number, so no two listed locations can
            // share a name.
            EXPECT_EQ(Options::TableLocationNameToIndex(Options::TableLocationIndexToName(it.Value())),
                      it.Value());
        }
        const std::vector<int> expected =
            object ? std::vector<int>{5, 4, 0, 1, 2, 3} : std::vector<int>{4, 0, 1, 2, 3};
        EXPECT_EQ(order, expected);
    }
    const std::pair<const char *, int> names[] = {{"Default Location", 5},
                                                  {"Automatically Select Best Location", 4},
                                                  {"Lower Right Corner", 1},
                                                  {"Upper Left Corner", 2}};
    for (const auto &[name, value] : names)
        EXPECT_EQ(Options::TableLocationNameToIndex(name), value) << name;

    // Names count case and blanks; an unknown one or a number outside the table is a caller's
    // fault that falls back to the first corner and the empty text.
    AssertActionScope logged(KV_BadAssertAction_ThrowException);
    EXPECT_ANY_THROW(Options::TableLocationNameToIndex("lower right corner"));
    EXPECT_ANY_THROW(Options::TableLocationIndexToName(static_cast<Options::TableLocationType>(6)));
    // Takes over from the scope above, so the same kind of fault now returns its fallback value: 0
    // for the name with a trailing blank, empty text for -1.
    AssertActionScope ignored(KV_BadAssertAction_Ignore);
    EXPECT_EQ(Options::TableLocationNameToIndex("Lower Right Corner "), 0);
    EXPECT_TRUE(Options::TableLocationIndexToName(static_cast<Options::TableLocationType>(-1)) == "");
}

TEST(ObjectSpecificTableDisplayOptions, EqualityComparesTheTitleThatDefaultsIgnore) {
    Dravik_ObjectSpecificTableDisplayOptions titled;
    titled.Title = "Legs";
    EXPECT_TRUE(titled.AllOptionsSetToDefault());
    // Equality is stricter than AllOptionsSetToDefault: two values can both count as default and
    // still be unequal because of the title.
    EXPECT_FALSE(titled == Dravik_ObjectSpecificTableDisplayOptions());
    EXPECT_TRUE(Dravik_ObjectSpecificTableDisplayOptions() == Dravik_ObjectSpecificTableDisplayOptions());

    Dravik_TableDisplayOptions screen(
        true, "Flight Track {Name}",
        Dravik_TableDisplayOptions::TableLocation_AutomaticallySelectBestLocation);
    // Copied before the flag changes, so the two differ in ShowOnlyWhenPrinting alone.
    Dravik_TableDisplayOptions paper(screen);
    screen.ShowOnlyWhenPrinting = false;
    EXPECT_FALSE(screen == paper);
    Dravik_TableDisplayOptions bigger(paper);
    bigger.Font = KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_TimesNewRoman, 9, 400,
                                   KVR_AbstractFont::ItalicStyle_Normal, 0);
    // The font is the one difference between the two, so unequal hashes show that it is part of
    // the checksum.
    KV_Hasher a, b;
    a << paper;
    b << bigger;
    EXPECT_NE(a.GetHash(), b.GetHash());
}
