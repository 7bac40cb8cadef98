// The place a message's field key names: a field of the chunk, a part of one, or a field of a
// list's element by its place counted from one.

#include "Dravik_GoToField.h"

#include <gtest/gtest.h>

#include <string>

TEST(FieldPlace, AKeyNamesTheChunksFieldOrAListElementsField) {
    const struct {
        const char *Key;
        const char *ListKey;
        int32_t Index;
        const char *Field;
    } cases[] = {
        {"Width", "", -1, "Width"},
        {"Location_End1/X", "", -1, "Location_End1/X"},
        {"Segments/1/Distance", "Segments", 0, "Distance"},
        {"Segments/30/Power/Power", "Segments", 29, "Power/Power"},
        // An element of a list of bare values.
        {"ContourLevels/3", "ContourLevels", 2, ""},
        // No place: places count from one, and are digits only.
        {"Segments/0/Distance", "", -1, "Segments/0/Distance"},
        {"Segments/-2/Distance", "", -1, "Segments/-2/Distance"},
        {"Segments/99999999999/Distance", "", -1, "Segments/99999999999/Distance"},
        {"", "", -1, ""},
    };
    for (const auto &c : cases) {
        const Dravik_FieldPlace place = Dravik_ParseFieldPlace(c.Key);
        EXPECT_EQ(std::string(place.ListKey.GetCharPtr()), c.ListKey) << c.Key;
        EXPECT_EQ(place.Index, c.Index) << c.Key;
        EXPECT_EQ(std::string(place.Key.GetCharPtr()), c.Field) << c.Key;
    }
}
