// Map layer lists: what a map asks of its layers as a whole, and the text, binary, hash and
// registry forms with the older list item that converts itself.

#include "KVGISMapLayerTestSupport.h"
#include "KVGISShapefileTestSupport.h"

#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_MapLayerList.h"
#include "KVGIS_ShapefileMapLayer.h"

#include "KV_SeekableStreamSink.h"
#include "KV_StringStream.h"
#include "KV_StringStreamSource.h"

using namespace KVGISLayerTest;

namespace {

// Appends in the order of the braces, so the first element written is the head and has index 0 in
// Elements().
KVGIS_MapLayerList ListOf(std::initializer_list<KVGIS_MapLayerListElement> elements) {
    KVGIS_MapLayerList list;
    for (const auto &e : elements)
        list.AddToTail(e);
    return list;
}

// Follows the Next links from the head and copies each value out, so that tests can index a list
// by position. The copies stay usable after the list itself is read over or changed.
std::vector<KVGIS_MapLayerListElement> Elements(const KVGIS_MapLayerList &list) {
    std::vector<KVGIS_MapLayerListElement> out;
    for (auto *link = list.GetHead(); link; link = link->Next)
        out.push_back(link->Value);
    return out;
}

// A shapefile layer, a hidden layer and one whose kind this program does not know, the stored
// forms must keep in order with their flags.
KVGIS_MapLayerList MixedList() {
    ShapefileMapLayerOptions shp;
    shp.ShapefileFilename = "roads.shp";
    shp.DrawColor = KVR_Color(200, 10, 10);
    // Several tests rely on these positions: index 0 is the shown shapefile layer and index 1 the
    // hidden test layer with the value 8.
    return ListOf({{true, KVGIS_GetShapefileMapLayer(shp)}, {false, TestLayer(8, KVGIS_BBox(0, 0, 2, 2))}});
}

TEST_F(LayerTest, AnEmptyListAsksForNothingAndStoresNothing) {
    const KVGIS_MapLayerList empty;
    // Zone 5 is only a recognisable start value: a write to the result parameter would show in the
    // comparison below.
    KVGIS_CoordinateSystem required = KVGISShapefileTest::UtmZone(5);
    EXPECT_FALSE(KVGIS_MapLayerList_RequiresProjection(empty, required, KV_Point<double>(0, 0),
                                                       KVGIS_CreateCoordinateSystem_LongLat()));
    EXPECT_TRUE(required == KVGISShapefileTest::UtmZone(5)) << "untouched";
    // With no layer to ask and no extent to centre on, the recommendation falls back to the
    // default projection for longitude 0, latitude 0.
    EXPECT_TRUE(KVGIS_MapLayerList_GetRecommendedProjectionCoordinateSystem(empty) ==
                KVGIS_GetDefaultProjectionCoordinateSystem(KV_Point<double>(0, 0),
                                                           KVGIS_CreateCoordinateSystem_LongLat()));
    // Starts with a sum of 4, so the sum of 0 below shows that the box is cleared even though the
    // call returns false.
    KV_Rectangle<double> box(1, 1, 1, 1);
    EXPECT_FALSE(KVGIS_MapLayerList_GetBoundingBox(empty, KVGIS_CreateCoordinateSystem_LongLat(), box));
    EXPECT_EQ(box.x + box.y + box.width + box.height, 0);
    KV_String bytes;
    {
        // The formatter lives in a scope of its own, so bytes is looked at only after the
        // formatter is gone and has nothing left to write.
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(bytes));
        f << empty;
    }
    // The four zero bytes are the element count, a 32-bit 0, with nothing after it.
    EXPECT_EQ(Bytes(bytes), std::string(4, '\0'));
    KV_StringStream text(0);
    static_cast<KV_TextStreamFormatter &>(text) << empty;
    EXPECT_EQ(Bytes(KV_String(text)), "");
}

// A shown layer replaces whatever was found before it, while a hidden one counts only if nothing
// has been found yet. So hidden 12 then shown 14 gives 14, shown 14 then hidden 16 stays at 14,
// and hidden 12 then hidden 16 stays at 12.
TEST_F(LayerTest, TheLastShownLayerRequiringAProjectionWins) {
    struct Case {
        const char *name;
        std::vector<std::pair<bool, int32_t>> layers; // show flag, required zone (0: none)
        int32_t expectedZone;                         // 0: no projection required
    };
    const Case cases[] = {
        {"none requires", {{true, 0}, {false, 0}}, 0},
        {"only a hidden one", {{false, 12}, {true, 0}}, 12},
        {"a later shown one replaces it", {{false, 12}, {true, 14}}, 14},
        {"a second hidden one does not", {{false, 12}, {false, 16}}, 12},
        {"a hidden one after a shown one does not", {{true, 14}, {false, 16}}, 14},
        {"the last shown of two", {{true, 14}, {true, 15}}, 15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KVGIS_MapLayerList list;
        for (auto [show, zone] : c.layers)
            list.AddToTail({show, TestLayer(0, KVGIS_BBox(), zone)});
        // Zone 1 occurs in none of the cases. Where no projection is required it must still be
        // there after the call, which is what the fallback to 1 in the comparison below checks.
        KVGIS_CoordinateSystem required = KVGISShapefileTest::UtmZone(1);
        const bool found = KVGIS_MapLayerList_RequiresProjection(list, required, KV_Point<double>(0, 0),
                                                                 KVGIS_CreateCoordinateSystem_LongLat());
        EXPECT_EQ(found, c.expectedZone != 0);
        EXPECT_TRUE(required == KVGISShapefileTest::UtmZone(c.expectedZone ? c.expectedZone : 1));
        // A required projection is also the recommended one. Without one, the recommendation
        // depends on the extent, which the next test covers.
        if (c.expectedZone) {
            EXPECT_TRUE(KVGIS_MapLayerList_GetRecommendedProjectionCoordinateSystem(list) ==
                        KVGISShapefileTest::UtmZone(c.expectedZone));
        }
    }
}

TEST_F(LayerTest, TheExtentUnitesNonEmptyBoxesOfShownAndHiddenLayers) {
    // The empty layer and the box with neither width nor height add nothing; otherwise the union
    // would reach out to 50. The last box has no height but a width of 10, and it does count. X
    // runs from -10 to 20 and y from 0 to 20, which gives the width 30, the height 20 and the
    // centre (5, 10).
    const KVGIS_MapLayerList list = ListOf({{true, KVGIS_MapLayer()},
                                            {true, TestLayer(0, KVGIS_BBox(50, 50, 0, 0))},
                                            {false, TestLayer(0, KVGIS_BBox(-10, 0, 5, 5))},
                                            {true, TestLayer(0, KVGIS_BBox(10, 20, 10, 0))}});
    KV_Rectangle<double> box;
    ASSERT_TRUE(KVGIS_MapLayerList_GetBoundingBox(list, KVGIS_CreateCoordinateSystem_LongLat(), box));
    EXPECT_EQ(box.x, -10);
    EXPECT_EQ(box.y, 0);
    EXPECT_EQ(box.width, 30);
    EXPECT_EQ(box.height, 20);
    // The recommended projection is centred on the extent.
    EXPECT_TRUE(KVGIS_MapLayerList_GetRecommendedProjectionCoordinateSystem(list) ==
                KVGIS_GetDefaultProjectionCoordinateSystem(KV_Point<double>(5, 10),
                                                           KVGIS_CreateCoordinateSystem_LongLat()));
}

TEST_F(LayerTest, OnlyShownLayersAskForWebTileZoomLevels) {
    // The layer that asks is hidden and the shown one does not ask, so the answer is no.
    EXPECT_FALSE(KVGIS_MapLayerList_ShouldDisplayOnlyAtSlippyMapZoomLevels(
        ListOf({{false, TestLayer(0, KVGIS_BBox(), 0, true)}, {true, TestLayer()}})));
    // One shown layer that asks is enough, even beside a shown one that does not.
    EXPECT_TRUE(KVGIS_MapLayerList_ShouldDisplayOnlyAtSlippyMapZoomLevels(
        ListOf({{true, TestLayer()}, {true, TestLayer(0, KVGIS_BBox(), 0, true)}})));
}

TEST_F(LayerTest, TheTextFormNamesEveryLayer) {
    KV_StringStream text(0);
    // Each layer gives one line: its type name, the word "layer" and its name in quotes. The show
    // flag leaves no trace in the text, and an empty layer still gets its line.
    static_cast<KV_TextStreamFormatter &>(text) << ListOf({{true, KVGIS_MapLayer()}, {false, TestLayer(3)}});
    EXPECT_EQ(Bytes(KV_String(text)),
              "Empty Layer layer \"Empty Layer\"\nTest Layer layer \"Test layer '3'\"\n");
}

// Compares position by position, so order counts as well as content. Layers compare by digest, and
// the type code is checked beside that.
void ExpectSameList(const KVGIS_MapLayerList &read, const KVGIS_MapLayerList &written) {
    const auto a = Elements(read), b = Elements(written);
    // Ends only this helper when the sizes differ, which keeps the loop from indexing past the
    // shorter vector; the calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].Show, b[i].Show) << i;
        EXPECT_TRUE(a[i].Layer == b[i].Layer) << i;
        EXPECT_EQ(a[i].Layer.GetTypeCode(), b[i].Layer.GetTypeCode()) << i;
    }
}

// The digest of a list, as a map's checksum sees it.
KV_UID ListDigest(const KVGIS_MapLayerList &list) {
    // A new hasher for each call, so two digests differ only if the lists fed different data.
    KV_Hasher h;
    h << list;
    return h.GetHash();
}

TEST_F(LayerTest, ListsRoundTripThroughRegistryFoldersWithAnUnknownKindKeptAsAnEmptyLayer) {
    const KVGIS_MapLayerList written = MixedList();
    KV_RegistryFolder root;
    KVGIS_SetMapLayerList(&root, "Map", written);
    KVGIS_SetMapLayerList(&root, "Map", written); // written twice: the sequence is emptied first
    // The stored layout is Map / Layers, a sequence with one folder per element. Each folder holds
    // the flag "Show" and a sub-folder "Layer" with the type code and the layer's own keys.
    const KV_RegistryItemSequence *layers = root.GetFolder("Map")->GetSequenceIfExists("Layers");
    ASSERT_NE(layers, nullptr);
    ASSERT_EQ(layers->GetNumItems(), 2);
    const auto *second = dynamic_cast<const KV_RegistryFolder *>(layers->GetItem(1));
    ASSERT_NE(second, nullptr);
    // The default passed is the opposite of the expected value, so a missing key would fail here
    // instead of passing unnoticed.
    EXPECT_FALSE(KV_GetBool(second, "Show", true));
    EXPECT_EQ(KV_GetInt32(second->GetFolder("Layer"), "MapLayerType", 0), TestLayerCode);

    const KVGIS_MapLayerList read = KVGIS_GetMapLayerList(&root, "Map", KVGIS_MapLayerList());
    ExpectSameList(read, written);
    // Saving and loading must leave the digest as it was, or a map's checksum would change without
    // an edit.
    EXPECT_EQ(ListDigest(read), ListDigest(written));

    // A kind this program does not know: the element keeps its place and flag, with an empty layer.
    KV_SetInt32(const_cast<KV_RegistryFolder *>(second)->GetFolder("Layer"), "MapLayerType",
                UnregisteredCode);
    // Reads the same folders again after the type code of the second element was overwritten in
    // place. The first element must come through unchanged.
    const auto unknown = Elements(KVGIS_GetMapLayerList(&root, "Map", KVGIS_MapLayerList()));
    ASSERT_EQ(unknown.size(), 2u);
    EXPECT_TRUE(unknown[0].Layer == Elements(written)[0].Layer);
    EXPECT_FALSE(unknown[1].Show);
    EXPECT_TRUE(unknown[1].Layer.IsEmpty());

    // A sub-folder without a sequence reads as the default, not as an empty list.
    root.GetFolder("Bare");
    // The value 77 is stored nowhere under root, so a result equal to this list can only be the
    // default.
    const KVGIS_MapLayerList fallback = ListOf({{true, TestLayer(77)}});
    ExpectSameList(KVGIS_GetMapLayerList(&root, "Bare", fallback), fallback);
    ExpectSameList(KVGIS_GetMapLayerList(&root, "Missing", fallback), fallback);
    // An element folder without "Show" is shown.
    KV_RegistryFolder element;
    // Writes only the layer, so the element folder exists but has no "Show" key.
    KVGIS_SetMapLayer(element.GetFolder("E"), "Layer", TestLayer(5));
    // The default passed in has Show false. The true result therefore comes from the rule for a
    // missing key, not from the caller's default.
    EXPECT_TRUE(KVGIS_GetMapLayerListElement(&element, "E", {false, KVGIS_MapLayer()}).Show);
}

TEST_F(LayerTest, ListsRoundTripThroughTheBinaryStreamAndTheHashFollowsFlagsAndOrder) {
    const KVGIS_MapLayerList written = MixedList();
    KV_String bytes;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(bytes));
        // The number after the list shows whether reading stops exactly at the list's end: one
        // byte too many or too few and 4242 would not come back.
        f << written << int32_t(4242);
    }
    // The count fills bytes 0 to 3, low byte first, so the first element's flag is byte 4 and its
    // layer starts at byte 5.
    EXPECT_EQ(KVGISShapefileTest::GetLE32(Bytes(bytes), 0), 2) << "the element count";
    EXPECT_EQ(bytes.GetCharPtr()[4], 1) << "the first show flag as one byte";
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(bytes));
    KVGIS_MapLayerList read = ListOf({{true, TestLayer(1)}}); // replaced, not appended to
    p >> read;
    ExpectSameList(read, written);
    EXPECT_EQ(p.GetInt32(), 4242);

    // An element whose kind this program does not know: read as an empty layer with its own
    // flag, and the elements after it are read in step.
    KV_String unknown;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(unknown));
        // The stream is put together by hand: the count 3 covers the unknown element and the two
        // from the written list that follow it.
        f.PutInt32(3);
        f.PutBool(false);
        // The marker announces the folder form. The folder is read whole before its type code
        // matters, so a reader can pass over a kind it cannot create.
        f.PutInt32(KVGIS_MapLayerStreamMarker);
        KV_RegistryFolder folder;
        KV_SetInt32(&folder, "LayerType", UnregisteredCode);
        folder.OpenBinaryDataForWriting("DataStream").PutInt32(1);
        KV_SaveRegistryFolderToBinaryStream(f, folder);
        // Writes flag, then layer, the same order in which the list's own stream form holds an
        // element.
        for (auto *link = written.GetHead(); link; link = link->Next)
            f << link->Value.Show << link->Value.Layer;
    }
    KV_BinaryStreamParser q(KV_CreateStringStreamSource(unknown));
    // The list still holds the two elements of the first read; the size of 3 below shows that they
    // are replaced here too.
    q >> read;
    const auto withUnknown = Elements(read);
    ASSERT_EQ(withUnknown.size(), 3u);
    EXPECT_FALSE(withUnknown[0].Show);
    EXPECT_TRUE(withUnknown[0].Layer.IsEmpty());
    EXPECT_TRUE(withUnknown[1] == Elements(written)[0]);
    EXPECT_TRUE(withUnknown[2] == Elements(written)[1]);

    const auto e = Elements(written);
    // Each variant differs from the written list in one respect: this one only in the first flag,
    // the next one only in the order. Each digest difference therefore has a single cause.
    const KVGIS_MapLayerList hidden = ListOf({{false, e[0].Layer}, e[1]});
    const KVGIS_MapLayerList swapped = ListOf({e[1], e[0]});
    EXPECT_NE(ListDigest(hidden), ListDigest(written));
    EXPECT_NE(ListDigest(swapped), ListDigest(written));
}

TEST_F(LayerTest, TheOlderListItemReadsAsItsListAndConvertsItselfToTheSubFolderForm) {
    const KVGIS_MapLayerList written = MixedList();
    // An older configuration, as a registry stream holding the class-27 item under "Map".
    KV_String bytes;
    {
        KV_RegistryFolder old;
        auto *item = new KVGIS_RegMapLayerList;
        item->List = written;
        old.AddNewItem("Map", item);
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(bytes));
        KV_SaveRegistryFolderToBinaryStream(f, old);
    }
    KV_RegistryFolder root;
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(bytes));
    // Going through the stream gives root what loading a stored configuration would give, not the
    // item object built above.
    KV_LoadRegistryFolderFromBinaryStream(p, root);
    // Read before any conversion: the getter must understand the older item as it stands.
    ExpectSameList(KVGIS_GetMapLayerList(&root, "Map", KVGIS_MapLayerList()), written);

    // If loading has already produced the folder form, the cast gives null and the block is
    // skipped. The checks after it must hold either way.
    if (auto *legacy = dynamic_cast<KVGIS_RegMapLayerList *>(root.FindItem("Map"))) {
        EXPECT_TRUE(legacy->IsLegacyDatatype());
        // Puts a folder in the place of the item under the same name, so the legacy pointer is not
        // used after this call.
        legacy->UpdateLegacyFormat(&root, "Map");
    }
    ASSERT_TRUE(root.IsFolder("Map"));
    EXPECT_NE(root.GetFolder("Map")->GetSequenceIfExists("Layers"), nullptr);
    // The conversion must keep order, flags and layers, so the same getter has to give the same
    // list as before it.
    ExpectSameList(KVGIS_GetMapLayerList(&root, "Map", KVGIS_MapLayerList()), written);
}

} // namespace
