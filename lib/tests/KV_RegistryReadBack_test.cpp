// Whether a stored registry item is of another kind than the one written at its place: the case
// reader refuses such an item, which the typed getters read as the default without a word.

#include "KV_Registry.h"
#include "KV_RegistryReadBack.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
using Make = std::function<KV_RegistryItem *()>;
const Make Double = [] { return new KV_RegDouble(2.5); };
const Make OtherDouble = [] { return new KV_RegDouble(-7); };
const Make Text = [] { return new KV_RegString(KV_String("abc")); };
const Make Whole = [] { return new KV_RegInt32(2); };
const Make Folder = [] { return new KV_RegistryFolder; };
const Make Sequence = [] { return new KV_RegistryItemSequence; };
} // namespace

TEST(KV_RegistryReadBack, AStoredItemIsOfAnotherKindWhenItsClassOrItsShapeDiffers) {
    struct Row {
        const char *Name;
        Make Stored, Written;
        bool OtherKind;
    };
    const Row rows[] = {
        {"a number where a number is written, of another value", OtherDouble, Double, false},
        {"a text where a number is written", Text, Double, true},
        {"a whole number where a real number is written", Whole, Double, true},
        {"a number where a text is written", Double, Text, true},
        {"a folder where a folder is written", Folder, Folder, false},
        {"a text where a list is written", Text, Sequence, true},
        {"a folder where a list is written", Folder, Sequence, true},
        {"a number where a folder is written", Double, Folder, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Name);
        const std::unique_ptr<KV_RegistryItem> stored(row.Stored()), written(row.Written());
        EXPECT_EQ(KV_IsStoredOfAnotherKind(*stored, *written), row.OtherKind);
        // A misread value of another kind says so; one of the same kind names both values.
        const std::optional<KV_MisreadRegistryValue> misread = KV_FindMisreadRegistryValue(*stored, *written);
        if (KV_IsRegistryValue(*stored) && KV_IsRegistryValue(*written)) {
            ASSERT_TRUE(misread.has_value());
            EXPECT_EQ(misread->OtherKind, row.OtherKind);
        } else {
            EXPECT_FALSE(misread.has_value());
        }
    }
}
