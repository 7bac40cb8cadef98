// Inserting a new item where an item grid asks: the index is held between the first and the last
// place (a grid with no row selected asks for -1, one past its rows for its length or more), the
// grid learns where the item went, and the items around it keep their order.

#include "Dravik_WholeItemColumn.h"

#include <gtest/gtest.h>

#include <string>

namespace {

KV_Array<std::string> Items(std::initializer_list<std::string> texts) {
    KV_Array<std::string> items(static_cast<int32_t>(texts.size()));
    int32_t i = 0;
    for (const std::string &text : texts)
        items[i++] = text;
    return items;
}

std::string Joined(const KV_Array<std::string> &items) {
    std::string out;
    for (int32_t i = 0; i < items.GetLength(); ++i)
        out += (i ? " " : "") + items[i];
    return out;
}

} // namespace

TEST(WholeItemColumn, TheNewItemGoesToTheAskedPlaceHeldWithinTheList) {
    struct Case {
        int32_t Asked;
        int32_t Placed;
        const char *Items;
    };
    const Case cases[] = {
        {-1, 0, "new a b c"}, {0, 0, "new a b c"}, {1, 1, "a new b c"},
        {3, 3, "a b c new"},  {7, 3, "a b c new"},
    };
    for (const Case &c : cases) {
        int32_t index = c.Asked;
        const KV_Array<std::string> items =
            Dravik_WithItemInserted(Items({"a", "b", "c"}), index, std::string("new"));
        EXPECT_EQ(Joined(items), c.Items) << "asked " << c.Asked;
        EXPECT_EQ(index, c.Placed) << "asked " << c.Asked;
    }
    int32_t index = 5;
    EXPECT_EQ(Joined(Dravik_WithItemInserted(KV_Array<std::string>(), index, std::string("only"))), "only");
    EXPECT_EQ(index, 0);
}
