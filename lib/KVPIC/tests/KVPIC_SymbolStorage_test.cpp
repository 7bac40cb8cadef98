// Symbols in registry folders: what is written for each kind, round trips, the older form with its
// legacy names, and damaged stored values.
#include "KVPICTestSupport.h"
#include "KVPIC_SymbolStorage.h"

#include "KVR_Color.h"
#include "KV_Exception.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <set>

namespace {
// Collects the names in a set, so the order of the keys in the folder does not matter. Comparing
// whole sets also catches a key that should not have been written.
std::set<std::string> KeysOf(const KV_RegistryFolder &folder, const char *key) {
    std::set<std::string> keys;
    for (auto k = folder.GetFolder(key)->GetKeys(); k.IsValid(); k.Increment())
        keys.insert(Str(k.Value()));
    return keys;
}

// The fallback given to KVPIC_GetSymbol differs from the symbols tested here, so a read that found
// nothing cannot pass for a good round trip.
KVPIC_Symbol RoundTrip(const KVPIC_Symbol &s) {
    KV_RegistryFolder folder;
    KVPIC_SetSymbol(&folder, "Symbol", s);
    return KVPIC_GetSymbol(&folder, "Symbol", KVPIC_Symbol(1, 1, KVR_White, KVR_White, 1, 1));
}
} // namespace

// Colours, alpha and hotspot are left out while they have their default values. The keys that make
// up a kind are written regardless: the default geometric symbol still stores its id, size, line
// width and halo width.
TEST(SymbolStorage, OnlyTheKeysThatDifferFromTheDefaultsAreWritten) {
    // -9999 is the default hotspot coordinate, so only HotspotY is expected.
    KVPIC_Symbol halfImage(KV_FileName("pictures/pin.png"), KV_Point<int32_t>(-9999, 5));
    KVPIC_Symbol recoloured = halfImage;
    // Only NewColor1 is expected beside Recolor, because the second new colour, white, is the
    // default.
    recoloured.SetRecoloring(KVR_Color(0, 0, 255), KVR_White);
    KVPIC_Symbol faint(9, 12, KVR_Color(1, 2, 3), KVR_White, 2, 3);
    faint.SetAlpha(128);
    struct Case {
        KVPIC_Symbol symbol;
        std::set<std::string> keys;
    };
    const Case cases[] = {
        {KVPIC_Symbol("Marker", 36, KVR_Black, KVR_White), {"Category", "LibraryId", "LibrarySize"}},
        {KVPIC_Symbol("Zoo", 24, KVR_Black, KVR_Color(9, 9, 9)),
         {"Category", "LibraryId", "LibrarySize", "NewColor2"}},
        {halfImage, {"Category", "File", "HotspotY"}},
        {recoloured, {"Category", "File", "HotspotY", "Recolor", "NewColor1"}},
        {faint, {"Category", "Alpha", "GeometricId", "Size", "LineWidth", "HaloWidth", "NewColor1"}},
        {KVPIC_Symbol(), {"Category", "GeometricId", "Size", "LineWidth", "HaloWidth"}},
    };
    for (const Case &c : cases) {
        KV_RegistryFolder folder;
        KVPIC_SetSymbol(&folder, "Symbol", c.symbol);
        EXPECT_EQ(KeysOf(folder, "Symbol"), c.keys);
        // Keys that were left out must come back as the same defaults, or the symbols would not be
        // equal.
        EXPECT_EQ(RoundTrip(c.symbol), c.symbol);
    }
}

// Leaving out default values is only right if the old keys are removed first. The second symbol is
// opaque and writes no Alpha, so a leftover 128 would be read back as its own.
TEST(SymbolStorage, WritingAgainLeavesNothingOfTheEarlierWrite) {
    KV_RegistryFolder folder;
    KVPIC_Symbol faint("Marker", 24, KVR_Black, KVR_White);
    faint.SetAlpha(128);
    KVPIC_SetSymbol(&folder, "Symbol", faint);
    KVPIC_SetSymbol(&folder, "Symbol", KVPIC_Symbol("Marker", 24, KVR_Black, KVR_White));
    EXPECT_EQ(KVPIC_GetSymbol(&folder, "Symbol", KVPIC_Symbol()).GetAlpha(), 255);
    // Another kind replaces the keys of the earlier one too.
    KVPIC_SetSymbol(&folder, "Symbol", KVPIC_Symbol(KV_FileName("a.png"), KV_Point<int32_t>(1, 1)));
    // Exact sets again: neither LibraryId nor LibrarySize may remain from the library symbol. Both
    // hotspot keys appear, as 1 is not the default.
    EXPECT_EQ(KeysOf(folder, "Symbol"), (std::set<std::string>{"Category", "File", "HotspotX", "HotspotY"}));
}

TEST(SymbolStorage, AMissingKeyGivesTheCallersDefault) {
    KV_RegistryFolder folder;
    const KVPIC_Symbol fallback("Zoo", 36, KVR_Black, KVR_White);
    const KVPIC_Symbol read = KVPIC_GetSymbol(&folder, "Nothing", fallback);
    // Compares the references, not the values: the result shares the body of the caller's symbol.
    EXPECT_EQ(read.GetReference(), fallback.GetReference());
}

// A symbol made from an image in memory has no name to store. It is refused before the folder is
// touched, so no empty or half-written "Symbol" remains.
TEST(SymbolStorage, ImageSymbolsAreNotStored) {
    KVIMG_Image image(KVIMG_Size(2, 2), 24);
    KV_RegistryFolder folder;
    ScopedAssertAction throwing(KV_BadAssertAction_ThrowException);
    EXPECT_THROW(KVPIC_SetSymbol(&folder, "Symbol", KVPIC_Symbol(image, KV_Point<int32_t>(0, 0))),
                 KV_Exception);
    EXPECT_FALSE(folder.DoesExist("Symbol"));
}

// The older form holds a SymbolType and a Name. Type 0 is looked up by name and gives a small
// geometric symbol or a library symbol of size 24.
TEST(SymbolStorage, EveryLegacyNameReadsAsItsSymbol) {
    struct Case {
        const char *name;
        KVPIC_Symbol symbol;
    };
    auto geo = [](int32_t id, int32_t size) { return KVPIC_Symbol(id, size, KVR_Black, KVR_White, 1, 1); };
    // Uses the constructor that splits a text such as "Church - 24" into the name and the size.
    auto lib = [](const char *name) { return KVPIC_Symbol(name, KVR_Black, KVR_White); };
    // The last three rows are names that are not known: upper and lower case count, so "siren" is
    // not "Siren". They give the legacy default, geometric 3 of size 6, and not the default passed
    // by the caller.
    const Case cases[] = {
        {"Airplane", lib("Airplane - 24")},
        {"Church", lib("Church - 24")},
        {"Default Symbol", geo(3, 6)},
        {"Helipad", lib("Helipad - 24")},
        {"Hospital", lib("Hospital - 24")},
        {"House", lib("House Two - 24")},
        {"Large Arrow", geo(19, 13)},
        {"Large Cross", geo(17, 8)},
        {"Large Diagonal Cross", geo(18, 8)},
        {"Large Diamond", geo(4, 8)},
        {"Large Square", geo(0, 8)},
        {"Large Star", geo(20, 9)},
        {"Large Triangle", geo(13, 9)},
        {"Lightning Bolt", lib("Lightning - 24")},
        {"Medium Arrow", geo(19, 8)},
        {"Medium Cross", geo(17, 4)},
        {"Medium Diagonal Cross", geo(18, 4)},
        {"Medium Diamond", geo(4, 4)},
        {"Medium Square", geo(0, 4)},
        {"Medium Star", geo(20, 5)},
        {"Medium Triangle", geo(13, 5)},
        {"Navigational Aid", lib("Beacon - 24")},
        {"School", lib("School Two - 24")},
        {"Siren", lib("Siren or Alarm - 24")},
        {"Small Arrow", geo(19, 4)},
        {"Small Cross", geo(17, 2)},
        {"Small Diagonal Cross", geo(18, 2)},
        {"Small Diamond", geo(4, 2)},
        {"Small Square", geo(0, 2)},
        {"Small Star", geo(20, 3)},
        {"Small Triangle", geo(13, 3)},
        {"Spring", lib("Spring - 24")},
        {"Static Pad", lib("Airplane - 24")},
        {"Tree", lib("Tree Coniferous - 24")},
        {"Well", geo(9, 2)},
        {"Windmill", lib("Windmill - 24")},
        {"siren", geo(3, 6)},
        {"Lighthouse", geo(3, 6)},
        {"", geo(3, 6)},
    };
    for (const Case &c : cases) {
        KV_RegistryFolder folder;
        KV_RegistryFolder *old = folder.GetFolder("Symbol");
        // No Category is written, only the two keys of the older form.
        KV_SetInt32(old, "SymbolType", 0);
        KV_SetString(old, "Name", c.name);
        EXPECT_EQ(KVPIC_GetSymbol(&folder, "Symbol", KVPIC_Symbol()), c.symbol) << c.name;
        // Other types read as the default symbol whatever the name.
        KV_SetInt32(old, "SymbolType", 3);
        EXPECT_EQ(KVPIC_GetSymbol(&folder, "Symbol", KVPIC_Symbol()), geo(3, 6)) << c.name;
    }
    // The size has been split off the library text, so the id alone is left.
    EXPECT_EQ(KVPIC_GetSymbolFromLegacyName("Siren").GetLibrarySymbolId(), "Siren or Alarm");
}

// The setters throw on a value out of range while this action is in force. The reader therefore
// has to bring a stored value into range before it sets it.
TEST(SymbolStorage, DamagedValuesReadAsTheNearestValidValueWithoutAFailedCheck) {
    ScopedAssertAction throwing(KV_BadAssertAction_ThrowException);
    struct Case {
        const char *key;
        int32_t stored;
        // A std::function, so that the table can hold pointers to member functions as well as the
        // lambdas that convert the category.
        std::function<int32_t(const KVPIC_Symbol &)> get;
        int32_t expected;
    };
    const Case cases[] = {
        {"Size", 0, &KVPIC_Symbol::GetGeometricSymbolSize, 1},
        {"Size", 100000, &KVPIC_Symbol::GetGeometricSymbolSize, 255},
        {"LineWidth", -4, &KVPIC_Symbol::GetGeometricSymbolLineWidth, 1},
        {"HaloWidth", 999, &KVPIC_Symbol::GetGeometricSymbolHaloWidth, 255},
        {"LibrarySize", 0, &KVPIC_Symbol::GetLibrarySymbolRequestedSize, 1},
        {"Alpha", 256, &KVPIC_Symbol::GetAlpha, 255},
        {"Alpha", -1, &KVPIC_Symbol::GetAlpha, 0},
        {"Category", 3, [](const KVPIC_Symbol &s) { return int32_t(s.GetSymbolCategoryId()); }, 2},
        {"Category", -7, [](const KVPIC_Symbol &s) { return int32_t(s.GetSymbolCategoryId()); }, 0},
    };
    for (const Case &c : cases) {
        KV_RegistryFolder folder;
        // Starts from a complete, valid folder and damages a single value. LibrarySize and Alpha
        // are not among the keys of the default symbol, so those cases add a key, which is read
        // all the same.
        KVPIC_SetSymbol(&folder, "Symbol", KVPIC_Symbol());
        KV_SetInt32(folder.GetFolder("Symbol"), c.key, c.stored);
        EXPECT_EQ(c.get(KVPIC_GetSymbol(&folder, "Symbol", KVPIC_Symbol())), c.expected)
            << c.key << " " << c.stored;
    }
}
