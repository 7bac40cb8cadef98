// Map layers: the empty layer, copy on write, equality by digest, the binary stream in its current
// and older forms, the registry form, and the type registry's preconditions.

#include "KVGISMapLayerTestSupport.h"

#include "KVGIS_CoordinateSystemReference_LongLat.h"

#include "KV_SeekableStreamSink.h"
#include "KV_StringStreamSource.h"

using namespace KVGISLayerTest;

namespace {

// Returns exactly the bytes that the callback writes. The formatter is destroyed before the
// return, so nothing it holds back can be missing from them.
KV_String Stream(const std::function<void(KV_BinaryStreamFormatter &)> &write) {
    KV_String bytes;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(bytes));
        write(f);
    }
    return bytes;
}

// Lets a test compare two sequences of fed values by their digests, without writing down a digest
// as a constant.
KV_UID Digest(const std::function<void(KV_Hasher &)> &feed) {
    KV_Hasher h;
    feed(h);
    return h.GetHash();
}

TEST_F(LayerTest, TheEmptyLayerStreamsHashesAndNamesItselfAsEmpty) {
    const KVGIS_MapLayer empty;
    // An empty layer is a single 32-bit 0 in the stream, with neither marker nor folder. The hash
    // treats it the same way and feeds just the number 0.
    EXPECT_EQ(Bytes(Stream([&](KV_BinaryStreamFormatter &f) { f << empty; })), std::string(4, '\0'));
    EXPECT_EQ(Digest([&](KV_Hasher &h) { h << empty; }), Digest([](KV_Hasher &h) { h << int32_t(0); }));
    EXPECT_EQ(Bytes(empty.GetName()), "Empty Layer");
    EXPECT_EQ(Bytes(empty.GetTypeName()), "Empty Layer");
    const KVGIS_BBox box = empty.GetBoundingBox(KVGIS_CreateCoordinateSystem_LongLat());
    EXPECT_EQ(box.x + box.y + box.width + box.height, 0);
    KVGIS_CoordinateSystem untouched = KVGIS_GetWGS84LongLatCoordinateSystem();
    EXPECT_FALSE(empty.RequiresProjection(untouched, KV_Point<double>(0, 0), untouched));
    EXPECT_FALSE(empty.ShouldDisplayOnlyAtSlippyMapZoomLevels());
    // Tried both ways round, so the result cannot depend on which side the empty layer stands.
    EXPECT_FALSE(empty == TestLayer());
    EXPECT_FALSE(TestLayer() == empty);
    EXPECT_TRUE(KVGIS_MapLayer() == empty);
}

TEST_F(LayerTest, CopiesShareABodyUntilTheOptionsDialogChangesOne) {
    KVGIS_MapLayer a = TestLayer(5);
    KVGIS_MapLayer b = a;
    EXPECT_EQ(a.GetRef(), b.GetRef());
    // The two references are a and b; the copy made no body of its own.
    EXPECT_EQ(a.GetRef()->GetReferenceCount(), 2);
    // The hook stands in for the dialog: it gets the options and changes them as a user would.
    TestLayerDialog() = [](TestLayerOptions &o) { o.Value = 6; };
    // The shared body has to be split before the options change, or a would turn to 6 along with
    // b.
    b.DisplayOptionsDialogBox();
    EXPECT_NE(a.GetRef(), b.GetRef());
    EXPECT_EQ(OptionsOf(a).Value, 5) << "the other copy keeps the old options";
    EXPECT_EQ(OptionsOf(b).Value, 6);
    EXPECT_FALSE(a == b);
    // Once b has its own body, a is the only holder of the old one.
    EXPECT_EQ(a.GetRef()->GetReferenceCount(), 1);

    // Separate bodies with equal options compare equal by their digests.
    EXPECT_TRUE(TestLayer(6) == b);
    // A cancelled dialog ends quietly; an unset one fails its precondition.
    TestLayerDialog() = [](TestLayerOptions &o) {
        o.Value = 7;
        // Thrown after the option was changed, as when a user edits and then cancels.
        // DisplayOptionsDialogBox must catch it and not pass it on.
        throw KV_CancelCurrentOperationException();
    };
    EXPECT_NO_THROW(b.DisplayOptionsDialogBox());
    TestLayerDialog() = nullptr;
    EXPECT_THROW(b.DisplayOptionsDialogBox(), KV_Exception);
    KVGIS_MapLayer empty;
    // The hook is still unset here and would make a layer with options throw, so the quiet return
    // shows that an empty layer never gets as far as the dialog. InsureDistinct, by contrast,
    // demands a layer that is not empty.
    EXPECT_NO_THROW(empty.DisplayOptionsDialogBox());
    EXPECT_THROW(empty.InsureDistinct(), KV_Exception);
}

TEST_F(LayerTest, TheStreamFormWritesTheMarkerAndAFolderAndReadsBackEqual) {
    const KVGIS_MapLayer layer = TestLayer(42, KVGIS_BBox(1, 2, 3, 4), 31, true);
    const KV_String bytes = Stream([&](KV_BinaryStreamFormatter &f) { f << layer << int32_t(12345); });
    // The first parser takes the bytes apart step by step to pin the layout; the second one starts
    // again at the beginning and uses the layer's own reading operator.
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(bytes));
    EXPECT_EQ(p.GetInt32(), KVGIS_MapLayerStreamMarker);
    KV_RegistryFolder folder;
    KV_LoadRegistryFolderFromBinaryStream(p, folder);
    // The stream's folder names the code "LayerType", while the registry form names it
    // "MapLayerType". The two keys are not interchangeable.
    EXPECT_EQ(KV_GetInt32(&folder, "LayerType", 0), TestLayerCode);
    EXPECT_TRUE(folder.DoesExist("DataStream"));

    KV_BinaryStreamParser again(KV_CreateStringStreamSource(bytes));
    KVGIS_MapLayer read;
    again >> read;
    EXPECT_TRUE(read == layer);
    EXPECT_EQ(read.GetTypeCode(), TestLayerCode);
    EXPECT_EQ(OptionsOf(read).RequiredZone, 31);
    // The number written after the layer must be next in line, so reading took exactly the layer's
    // bytes.
    EXPECT_EQ(again.GetInt32(), 12345);
}

TEST_F(LayerTest, AnUnregisteredCodeInTheCurrentFormReadsAsEmptyAndTheStreamStaysInStep) {
    const KV_String bytes = Stream([](KV_BinaryStreamFormatter &f) {
        f.PutInt32(KVGIS_MapLayerStreamMarker);
        KV_RegistryFolder folder;
        KV_SetInt32(&folder, "LayerType", UnregisteredCode);
        // Data of the unknown kind, which the reader has to pass over without interpreting it.
        folder.OpenBinaryDataForWriting("DataStream").PutInt32(99);
        KV_SaveRegistryFolderToBinaryStream(f, folder);
        f.PutInt32(0); // an empty layer after it
        f.PutInt32(777);
    });
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(bytes));
    // Both start with a body, so being empty afterwards shows that reading replaced them.
    KVGIS_MapLayer first = TestLayer(1), second = TestLayer(2);
    p >> first >> second;
    EXPECT_TRUE(first.IsEmpty());
    EXPECT_TRUE(second.IsEmpty());
    EXPECT_EQ(p.GetInt32(), 777);
}

TEST_F(LayerTest, TheOlderStreamFormIsReadAndAnUnknownCodeInItIsAStreamError) {
    const KVGIS_MapLayer layer = TestLayer(9);
    const KV_String older = Stream([&](KV_BinaryStreamFormatter &f) {
        // The older form has no marker: the type code comes first and the body's state follows
        // directly, without a folder around it.
        f.PutInt32(TestLayerCode);
        layer.GetRef()->PutState(f);
        f.PutInt32(555);
    });
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(older));
    KVGIS_MapLayer read;
    p >> read;
    EXPECT_TRUE(read == layer);
    EXPECT_EQ(p.GetInt32(), 555);

    const KV_String unknown = Stream([&](KV_BinaryStreamFormatter &f) {
        // Nothing in this form says how long the state is, so a reader that does not know the code
        // cannot find the end of the layer. That is why this is an error here, while the folder
        // form gives an empty layer.
        f.PutInt32(UnregisteredCode);
        layer.GetRef()->PutState(f);
    });
    KV_BinaryStreamParser q(KV_CreateStringStreamSource(unknown));
    // Caught by hand because the exception's name is checked too; the failure after the read
    // reports the case where nothing is thrown.
    try {
        q >> read;
        ADD_FAILURE() << "no exception";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Bytes(e.GetName()), "Error reading binary stream");
    }
}

TEST_F(LayerTest, TheRegistryFormKeepsTheKindsKeysBesideTheTypeCode) {
    const KVGIS_MapLayer layer = TestLayer(3, KVGIS_BBox(0, 0, 1, 1));
    KV_RegistryFolder root;
    KVGIS_SetMapLayer(&root, "L", layer);
    KVGIS_SetMapLayer(&root, "E", KVGIS_MapLayer());
    EXPECT_EQ(KV_GetInt32(root.GetFolder("L"), "MapLayerType", 0), TestLayerCode);
    EXPECT_EQ(KV_GetInt32(root.GetFolder("L"), "Value", 0), 3);
    // The default -1 tells a stored 0 from a missing key: an empty layer is written down as the
    // code 0.
    EXPECT_EQ(KV_GetInt32(root.GetFolder("E"), "MapLayerType", -1), 0);

    // The default applies only when the folder is missing. A stored empty layer and an unknown
    // code both read as an empty layer, never as this one with its value 100.
    const KVGIS_MapLayer fallback = TestLayer(100);
    EXPECT_TRUE(KVGIS_GetMapLayer(&root, "L", fallback) == layer);
    EXPECT_TRUE(KVGIS_GetMapLayer(&root, "E", fallback).IsEmpty());
    EXPECT_TRUE(KVGIS_GetMapLayer(&root, "missing", fallback) == fallback);
    KV_SetInt32(root.GetFolder("L"), "MapLayerType", UnregisteredCode);
    EXPECT_TRUE(KVGIS_GetMapLayer(&root, "L", fallback).IsEmpty()) << "not the default";
}

TEST_F(LayerTest, TheHashFeedsTheCodeThenTheBody) {
    const KVGIS_MapLayer layer = TestLayer(4);
    // The body's hash does not include the type code, so the layer feeds it first. Changing that
    // order would change the digest of every layer that is not empty.
    EXPECT_EQ(Digest([&](KV_Hasher &h) { h << layer; }), Digest([&](KV_Hasher &h) {
                  h << TestLayerCode;
                  layer.GetRef()->Hash(h);
              }));
}

TEST_F(LayerTest, TheRegistryRefusesACodeTwiceAndCreatesOnlyRegisteredKinds) {
    EXPECT_TRUE(KVGIS_MapLayerType::IsRecognizedMapLayerTypeIndex(TestLayerCode));
    // The code 0 stands for the empty layer and so does not count as a registered kind.
    EXPECT_FALSE(KVGIS_MapLayerType::IsRecognizedMapLayerTypeIndex(0));
    // The code is already taken, as the first check shows, so a second registration must throw
    // even with the same type instance.
    EXPECT_THROW(KVGIS_MapLayerType::Register(&TestLayerTypeInstance()), KV_Exception);
    // Creating throws on an unknown code, whereas reading the folder forms gives an empty layer.
    // Code that holds a stored number has to ask IsRecognizedMapLayerTypeIndex first.
    EXPECT_THROW(KVGIS_MapLayerType::CreateNewByMapLayerTypeIndex(UnregisteredCode), KV_Exception);
    EXPECT_EQ(KVGIS_MapLayerType::CreateNewByMapLayerTypeIndex(TestLayerCode).GetTypeCode(), TestLayerCode);
    bool sawTest = false;
    // Searches the registered kinds without relying on their number or order, since others may
    // stand beside the test kind.
    for (auto it = KVGIS_MapLayerType::GetRegisteredTypeIterator(); it.IsValid(); it.Increment())
        sawTest = sawTest || it.Value()->GetTypeCode() == TestLayerCode;
    EXPECT_TRUE(sawTest);
}

} // namespace
