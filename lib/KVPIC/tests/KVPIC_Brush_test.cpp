/*
 * Checks a brush as a value, its hash, the tables behind its identifiers and its trip through a
 * registry folder. Two small helpers supply a geometric brush with known numbers and reduce a
 * brush to its hash, so that equality and hashing can be judged side by side. The setter tests run
 * once with assertions ignored, where the corrected value can be read back, and once with
 * assertions throwing, where the violation itself is seen. The registry tests write a brush into a
 * sub-folder, in places overwrite single items, and compare what is read back with the original, a
 * fixed value or a fallback brush.
 */
#include "KVPIC_Brush.h"

#include "KVPICTestSupport.h"

#include "KV_Exception.h"
#include "KV_RegistryBinaryStream.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A fresh hasher for each call makes the result depend on this brush alone, so two results can be
// compared directly.
KV_UID HashOf(const KVPIC_Brush &brush) {
    KV_Hasher h;
    h << brush;
    return h.GetHash();
}

// Size 6 and spacings 12 and 3 differ from one another and from the defaults 4, 10 and 0, so a
// swapped or dropped argument shows when they are read back.
KVPIC_Brush Geometric() {
    return KVPIC_Brush(KVPIC_GeometricPatternId_Checkerboard, 6, 12, 3);
}

TEST(Brush, Construction) {
    const KVPIC_Brush solid;
    EXPECT_EQ(solid.GetBrushCategoryId(), KVPIC_BrushCategoryId_Solid);
    EXPECT_EQ(solid.GetSolidColor(), KVR_Color(0, 0, 0));
    EXPECT_EQ(solid.GetAlpha(), 255);
    // A solid brush already carries usable pattern and recolouring values, so a later change of
    // kind has something to start from.
    EXPECT_EQ(solid.GetGeometricPatternId(), 3);
    EXPECT_EQ(solid.GetGeometricPatternSize(), 4);
    EXPECT_EQ(solid.GetGeometricPatternSpacing_X(), 10);
    EXPECT_EQ(solid.GetGeometricPatternSpacing_Y(), 0);
    EXPECT_EQ(solid.GetRecolorOldColor1(), KVR_Color(255, 255, 255));
    EXPECT_EQ(solid.GetRecolorNewColor1(), KVR_Color(10, 128, 10));
    EXPECT_EQ(solid.GetRecolorNewColor2(), KVR_Color(20, 255, 20));

    // Half opacity is 50 * 255 / 100 = 127.5, and the fraction is dropped.
    EXPECT_EQ(KVPIC_Brush(KVR_Color(1, 2, 3), 50).GetAlpha(), 127);
    EXPECT_EQ(KVPIC_Brush(KVR_Color(1, 2, 3), 100).GetAlpha(), 255);
    // Opacities beyond 0 to 100 percent keep the alpha a byte.
    EXPECT_EQ(KVPIC_Brush(KVR_Color(1, 2, 3), 150).GetAlpha(), 255);
    EXPECT_EQ(KVPIC_Brush(KVR_Color(1, 2, 3), -5).GetAlpha(), 0);
    // Two billion times 255 does not fit in 32 bits, so this case would go wrong if the percentage
    // were multiplied as int32_t before being limited.
    EXPECT_EQ(KVPIC_Brush(KVR_Color(1, 2, 3), 2000000000).GetAlpha(), 255);
    const KVPIC_Brush geometric = Geometric();
    EXPECT_EQ(geometric.GetBrushCategoryId(), KVPIC_BrushCategoryId_Pattern_Geometric);
    EXPECT_EQ(geometric.GetGeometricPatternId(), KVPIC_GeometricPatternId_Checkerboard);
    EXPECT_EQ(geometric.GetGeometricPatternSize(), 6);
    EXPECT_EQ(geometric.GetGeometricPatternSpacing_X(), 12);
    EXPECT_EQ(geometric.GetGeometricPatternSpacing_Y(), 3);
    EXPECT_EQ(KVPIC_Brush(KVPIC_LibraryBrushId_Marsh).GetLibraryBrushId(), KVPIC_LibraryBrushId_Marsh);
    // The type of the argument picks the category: a file name gives an image-file pattern, an
    // image in memory an internal one.
    EXPECT_EQ(KVPIC_Brush(KV_FileName("a.png")).GetBrushCategoryId(),
              KVPIC_BrushCategoryId_Pattern_ImageFile);
    EXPECT_EQ(KVPIC_Brush(KVIMG_Image(KVIMG_Size(2, 2), 24)).GetBrushCategoryId(),
              KVPIC_BrushCategoryId_Pattern_Internal);
}

TEST(Brush, RangeCheckedSettersKeepValuesInRange) {
    // With assertions ignored, a setter given a bad value carries on and must store the nearest
    // permitted one. If they threw, the setter would be left before its result could be read.
    ScopedAssertAction logOnly(KV_BadAssertAction_Ignore);
    struct Case {
        const char *what;
        std::function<void(KVPIC_Brush &)> set;
        std::function<int32_t(const KVPIC_Brush &)> get;
        int32_t want;
    };
    // The lower limits differ: 0 sent to the horizontal spacing becomes 1, while -3 sent to the
    // vertical spacing becomes 0. The pattern size also starts at 1, and the upper limit is 255
    // for alpha, size and spacing alike.
    const Case cases[] = {
        {"alpha above", [](KVPIC_Brush &b) { b.SetAlpha(999); }, &KVPIC_Brush::GetAlpha, 255},
        {"alpha below", [](KVPIC_Brush &b) { b.SetAlpha(-1); }, &KVPIC_Brush::GetAlpha, 0},
        {"opacity", [](KVPIC_Brush &b) { b.SetOpacityInPercent(50); }, &KVPIC_Brush::GetAlpha, 127},
        {"opacity above", [](KVPIC_Brush &b) { b.SetOpacityInPercent(180); }, &KVPIC_Brush::GetAlpha, 255},
        {"size 0", [](KVPIC_Brush &b) { b.SetGeometricPatternSize(0); },
         &KVPIC_Brush::GetGeometricPatternSize, 1},
        {"size 256", [](KVPIC_Brush &b) { b.SetGeometricPatternSize(256); },
         &KVPIC_Brush::GetGeometricPatternSize, 255},
        {"spacing across 0", [](KVPIC_Brush &b) { b.SetGeometricPatternSpacing_X(0); },
         &KVPIC_Brush::GetGeometricPatternSpacing_X, 1},
        {"spacing down -3", [](KVPIC_Brush &b) { b.SetGeometricPatternSpacing_Y(-3); },
         &KVPIC_Brush::GetGeometricPatternSpacing_Y, 0},
        {"spacing down 300", [](KVPIC_Brush &b) { b.SetGeometricPatternSpacing_Y(300); },
         &KVPIC_Brush::GetGeometricPatternSpacing_Y, 255},
    };
    for (const Case &c : cases) {
        // A new brush for each case keeps one case's value from reaching the next.
        KVPIC_Brush brush;
        c.set(brush);
        EXPECT_EQ(c.get(brush), c.want) << c.what;
    }
}

// The same limits seen from the other side: values outside them must raise an exception, while the
// edge values 0 for the vertical spacing and 255 for the size must pass.
TEST(Brush, RangeViolationsAreFailedAssertions) {
    ScopedAssertAction throwOnAssert;
    KVPIC_Brush brush;
    EXPECT_THROW(brush.SetAlpha(256), KV_Exception);
    EXPECT_THROW(brush.SetGeometricPatternSize(0), KV_Exception);
    EXPECT_THROW(brush.SetGeometricPatternSpacing_X(256), KV_Exception);
    EXPECT_THROW(brush.SetGeometricPatternSpacing_Y(-1), KV_Exception);
    // The constructor is held to the size limit of the setter, so 300 cannot slip in that way.
    EXPECT_THROW(KVPIC_Brush(KVPIC_GeometricPatternId_Checkerboard, 300, 1, 1), KV_Exception);
    EXPECT_NO_THROW(brush.SetGeometricPatternSpacing_Y(0));
    EXPECT_NO_THROW(brush.SetGeometricPatternSize(255));
}

TEST(Brush, Recoloring) {
    KVPIC_Brush brush;
    // Only the two new colours are passed. The call also turns recolouring on and sets the old
    // pair to black and white; as the first old colour is white by default, finding black proves
    // that it was reset.
    brush.SetRecoloring(KVR_Color(1, 1, 1), KVR_Color(2, 2, 2));
    EXPECT_TRUE(brush.GetShouldRecolor());
    EXPECT_EQ(brush.GetRecolorOldColor1(), KVR_Color(0, 0, 0));
    EXPECT_EQ(brush.GetRecolorOldColor2(), KVR_Color(255, 255, 255));
    EXPECT_EQ(brush.GetRecolorNewColor1(), KVR_Color(1, 1, 1));
    EXPECT_EQ(brush.GetRecolorNewColor2(), KVR_Color(2, 2, 2));
}

TEST(Brush, CopiesShareUntilChanged) {
    const KVPIC_Brush a = Geometric();
    KVPIC_Brush b = a;
    // Copying shares the data, which the equal references show. The first setter called on b must
    // detach it, or the size of a would change from 6 to 9 as well.
    EXPECT_EQ(b.GetReference(), a.GetReference());
    b.SetGeometricPatternSize(9);
    EXPECT_NE(b.GetReference(), a.GetReference());
    EXPECT_EQ(a.GetGeometricPatternSize(), 6);
    EXPECT_NE(a, b);
}

// Equality and hash take in only the fields that matter to the brush's kind, and the two must
// agree, since brushes that compare equal have to hash alike.
TEST(Brush, EqualityAndHashFollowTheKind) {
    // The change is applied to a copy of a, and equal says whether the copy must still match a,
    // both by comparison and by hash.
    struct Case {
        const char *what;
        KVPIC_Brush a;
        std::function<void(KVPIC_Brush &)> change;
        bool equal;
    };
    // What counts depends on the kind: white-is-transparent separates geometric brushes but not
    // library ones, and the pattern size means nothing to a solid brush. A setter can therefore
    // alter stored data without altering equality.
    const Case cases[] = {
        {"solid colour", KVPIC_Brush(), [](KVPIC_Brush &b) { b.SetSolidColor(KVR_Color(1, 0, 0)); }, false},
        {"solid ignores the pattern", KVPIC_Brush(), [](KVPIC_Brush &b) { b.SetGeometricPatternSize(9); },
         true},
        {"alpha", KVPIC_Brush(), [](KVPIC_Brush &b) { b.SetAlpha(3); }, false},
        {"kind", KVPIC_Brush(), [](KVPIC_Brush &b) { b.SetBrushCategoryId(1); }, false},
        {"geometric white-is-transparent", Geometric(), [](KVPIC_Brush &b) { b.SetWhiteIsTransparent(true); },
         false},
        {"geometric spacing", Geometric(), [](KVPIC_Brush &b) { b.SetGeometricPatternSpacing_Y(4); }, false},
        {"geometric ignores the solid colour", Geometric(),
         [](KVPIC_Brush &b) { b.SetSolidColor(KVR_Color(1, 2, 3)); }, true},
        {"library white-is-transparent", KVPIC_Brush(KVPIC_LibraryBrushId_Sand),
         [](KVPIC_Brush &b) { b.SetWhiteIsTransparent(true); }, true},
        {"library stagger", KVPIC_Brush(KVPIC_LibraryBrushId_Sand),
         [](KVPIC_Brush &b) { b.SetStaggerScheduleId(1); }, false},
        {"library recolour", KVPIC_Brush(KVPIC_LibraryBrushId_Sand),
         [](KVPIC_Brush &b) { b.SetRecolorNewColor2(KVR_Color(0, 0, 1)); }, false},
        {"file name", KVPIC_Brush(KV_FileName("a.png")),
         [](KVPIC_Brush &b) { b.SetPatternImageFileName(KV_FileName("b.png")); }, false},
        {"image brush shares its image", KVPIC_Brush(KVIMG_Image(KVIMG_Size(2, 2), 24)),
         [](KVPIC_Brush &b) { b.SetSolidColor(KVR_Color(3, 3, 3)); }, true},
    };
    for (const Case &c : cases) {
        KVPIC_Brush b = c.a;
        c.change(b);
        EXPECT_EQ(b == c.a, c.equal) << c.what;
        EXPECT_EQ(HashOf(b) == HashOf(c.a), c.equal) << c.what;
    }
    // Two image brushes over different images differ.
    const KVIMG_Image image(KVIMG_Size(2, 2), 24);
    // Image brushes match when they stand over the same image. A second image built with the same
    // arguments is not enough, so the last brush differs.
    EXPECT_EQ(KVPIC_Brush(image), KVPIC_Brush(image));
    EXPECT_NE(KVPIC_Brush(image), KVPIC_Brush(KVIMG_Image(KVIMG_Size(2, 2), 24)));
}

TEST(Brush, HashBytesOfASolidBrush) {
    KV_Hasher want;
    // Pins the order and width of what a solid brush feeds the hasher: category 0 and alpha 127 as
    // 32-bit integers, then the colour. A change to any of them changes the hashes of solid
    // brushes.
    want << int32_t(0) << int32_t(127) << KVR_Color(1, 2, 3);
    EXPECT_EQ(HashOf(KVPIC_Brush(KVR_Color(1, 2, 3), 50)), want.GetHash());
}

TEST(BrushTables, Contents) {
    ASSERT_EQ(KVPIC_GetNumGeometricPatterns(), 10);
    EXPECT_STREQ(KVPIC_GetGeometricPatternByIndex(0).Name, "Horizontal Lines");
    EXPECT_STREQ(KVPIC_GetGeometricPatternByIndex(9).Name, "Repeating Circles");
    EXPECT_EQ(KVPIC_GetGeometricPatternIndexById(6), 6);
    // The ten patterns end at index 9, so 10 is the first value past them. A lookup by identifier
    // answers -1 when it finds nothing.
    EXPECT_EQ(KVPIC_GetGeometricPatternIndexById(10), -1);
    ASSERT_EQ(KVPIC_GetNumStaggerSchedules(), 3);
    EXPECT_STREQ(KVPIC_GetStaggerScheduleByIndex(2).Name, "0-75-25-50 %");
    EXPECT_EQ(KVPIC_GetStaggerScheduleIndexById(3), -1);
    ASSERT_EQ(KVPIC_GetNumLibraryBrushes(), 18);
    EXPECT_STREQ(KVPIC_GetLibraryBrushByIndex(0).CollectionName, "Map Symbols");
    EXPECT_STREQ(KVPIC_GetLibraryBrushByIndex(1).CollectionName, "");
    EXPECT_STREQ(KVPIC_GetLibraryBrushByIndex(14).ResourceName, "KVPIC_BrushPattern_Alluvial");
    EXPECT_STREQ(KVPIC_GetLibraryBrushByIndex(17).Name, "Fire");
    EXPECT_EQ(KVPIC_GetLibraryBrushIndexById(18), -1);
    // Library identifiers equal their indexes, so inserting or reordering an entry without
    // renumbering breaks this loop.
    for (int32_t i = 0; i < KVPIC_GetNumLibraryBrushes(); ++i)
        EXPECT_EQ(KVPIC_GetLibraryBrushByIndex(i).Id, i);

    // Access by index treats a bad index as a failed assertion, unlike the lookups by identifier
    // above, so callers must check the index first.
    ScopedAssertAction throwOnAssert;
    EXPECT_THROW(KVPIC_GetGeometricPatternByIndex(10), KV_Exception);
    EXPECT_THROW(KVPIC_GetStaggerScheduleByIndex(-1), KV_Exception);
    EXPECT_THROW(KVPIC_GetLibraryBrushByIndex(18), KV_Exception);
}

// Takes the brush by value, so the caller's copy keeps its fields. The numbers differ from the
// defaults, for example alpha 100 against 255 and size 7 against 4, so a field lost in the
// registry would come back visibly wrong.
KVPIC_Brush FullyChangedBrush(KVPIC_Brush brush) {
    brush.SetSolidColor(KVR_Color(5, 6, 7));
    brush.SetAlpha(100);
    brush.SetGeometricPatternId(8);
    brush.SetGeometricPatternSize(7);
    brush.SetGeometricPatternSpacing_X(20);
    brush.SetGeometricPatternSpacing_Y(30);
    brush.SetLibraryBrushId(11);
    brush.SetPatternImageFileName(KV_FileName("patterns/x.png"));
    brush.SetStaggerScheduleId(2);
    brush.SetWhiteIsTransparent(true);
    brush.SetRecoloring(KVR_Color(1, 1, 1), KVR_Color(2, 2, 2));
    return brush;
}

TEST(BrushRegistry, RoundTripOfEveryStoredKind) {
    for (const KVPIC_Brush &original : {KVPIC_Brush(KVR_Color(9, 8, 7), 40), FullyChangedBrush(Geometric()),
                                        FullyChangedBrush(KVPIC_Brush(KVPIC_LibraryBrushId_Gravel)),
                                        FullyChangedBrush(KVPIC_Brush(KV_FileName("f")))}) {
        KV_RegistryFolder root;
        KVPIC_SetBrush(&root, "B", original);
        KV_RegistryFolder copy;
        // Passing the folder through a string checks the written form as well as the items in
        // memory; both must give the same brush.
        copy.ReadFromString(root.WriteToString());
        for (const KV_RegistryFolder *folder : {&root, &copy}) {
            const KVPIC_Brush back = KVPIC_GetBrush(folder, "B", KVPIC_Brush());
            EXPECT_EQ(back, original);
            EXPECT_EQ(HashOf(back), HashOf(original));
            // Equality skips fields that the kind ignores, so these are compared one by one. A
            // library brush that lost its white-is-transparent flag would still compare equal.
            EXPECT_EQ(back.GetWhiteIsTransparent(), original.GetWhiteIsTransparent());
            EXPECT_EQ(back.GetSolidColor(), original.GetSolidColor());
            EXPECT_EQ(back.GetLibraryBrushId(), original.GetLibraryBrushId());
            EXPECT_EQ(back.GetPatternImageFileName(), original.GetPatternImageFileName());
        }
    }
}

TEST(BrushRegistry, StoredItems) {
    KV_RegistryFolder root;
    KVPIC_SetBrush(&root, "B", Geometric());
    const KV_RegistryFolder *sub = root.GetFolderIfExists("B");
    ASSERT_NE(sub, nullptr);
    // The number of items is fixed, so a field added to or dropped from the stored form has to be
    // matched here.
    EXPECT_EQ(sub->GetNumItems(), 16);
    // The fallback -1 cannot be mistaken for a stored 1 or 12, so a missing item fails the check.
    EXPECT_EQ(KV_GetInt32(sub, "Category", -1), 1);
    EXPECT_EQ(KV_GetInt32(sub, "GeometricPatternSpacing_X", -1), 12);
    EXPECT_EQ(KVR_GetColor(sub, "RecolorNewColor1", KVR_Color()), KVR_Color(10, 128, 10));
}

TEST(BrushRegistry, MissingItemsTakeTheirDefaults) {
    const KVPIC_Brush fallback(KVR_Color(1, 1, 1), 10);
    KV_RegistryFolder root;
    EXPECT_EQ(KVPIC_GetBrush(&root, "B", fallback), fallback) << "no sub-folder";
    // Once the sub-folder exists, missing items take the brush's own defaults and not those of the
    // caller's fallback: alpha reads 255, although the fallback at 10 percent has 25.
    KV_SetInt32(root.GetFolder("B"), "Category", 1);
    const KVPIC_Brush read = KVPIC_GetBrush(&root, "B", fallback);
    EXPECT_EQ(read.GetAlpha(), 255);
    EXPECT_EQ(read.GetGeometricPatternSpacing_Y(), 0);
    EXPECT_EQ(read.GetGeometricPatternSize(), 4);
    EXPECT_EQ(read.GetGeometricPatternId(), 3);
}

TEST(BrushRegistry, DamagedFoldersReadAsTheNearestValidBrush) {
    // Throwing is on, so bad stored numbers must be brought into range without tripping the
    // setters' range assertions.
    ScopedAssertAction throwOnAssert;
    struct Case {
        const char *key;
        int32_t stored;
        std::function<int32_t(const KVPIC_Brush &)> get;
        int32_t want;
    };
    // The results follow the setters' limits, including the different lower ends: a horizontal
    // spacing of -4 reads as 1, while a negative alpha reads as 0.
    const Case cases[] = {
        {"Alpha", 999, &KVPIC_Brush::GetAlpha, 255},
        {"Alpha", -7, &KVPIC_Brush::GetAlpha, 0},
        {"GeometricPatternSize", 0, &KVPIC_Brush::GetGeometricPatternSize, 1},
        {"GeometricPatternSize", 100000, &KVPIC_Brush::GetGeometricPatternSize, 255},
        {"GeometricPatternSpacing_X", -4, &KVPIC_Brush::GetGeometricPatternSpacing_X, 1},
        {"GeometricPatternSpacing_Y", 256, &KVPIC_Brush::GetGeometricPatternSpacing_Y, 255},
    };
    for (const Case &c : cases) {
        KV_RegistryFolder root;
        KVPIC_SetBrush(&root, "B", Geometric());
        // Overwrites one item of an otherwise good folder, so only the damaged value can explain
        // the result.
        KV_SetInt32(root.GetFolder("B"), c.key, c.stored);
        EXPECT_EQ(c.get(KVPIC_GetBrush(&root, "B", KVPIC_Brush())), c.want) << c.key << " " << c.stored;
    }
    const KVPIC_Brush fallback(KVR_Color(1, 2, 3), 30);
    // A category has no nearest valid value, so the whole stored brush is given up for the
    // fallback, even though its other items are intact.
    for (int32_t category : {4, 5, -1}) {
        KV_RegistryFolder root;
        KVPIC_SetBrush(&root, "B", Geometric());
        KV_SetInt32(root.GetFolder("B"), "Category", category);
        EXPECT_EQ(KVPIC_GetBrush(&root, "B", fallback), fallback) << category;
    }
}

TEST(BrushRegistry, ImageBrushesAreNotStored) {
    ScopedAssertAction throwOnAssert;
    KV_RegistryFolder root;
    // A brush over an image in memory cannot be written to the registry, so a caller has to check
    // the kind before storing it.
    EXPECT_THROW(KVPIC_SetBrush(&root, "B", KVPIC_Brush(KVIMG_Image(KVIMG_Size(2, 2), 24))), KV_Exception);
}

} // namespace
