#pragma once
// Shared pieces of the layer and layer-list tests: a layer kind of the tests' own (type code 901)
// whose options say what it answers (a box, a required projection, web-tile zoom snapping), its
// options dialog as a test callback, and the first initialization stage run once, as the
// programs run it, so that the library's own layer types are registered.

#include "KVGISShapefileTestSupport.h"
#include "KVGIS_MapLayer.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_InitializationService.h"
#include "KV_RegistryBinaryStream.h"

#include <gtest/gtest.h>

#include <functional>

namespace KVGISLayerTest {

struct TestLayerOptions {
    int32_t Value = 0;
    KVGIS_BBox Box;           // the extent it answers, in whatever system is asked
    int32_t RequiredZone = 0; // a UTM zone the layer requires, 0 for none
    bool Slippy = false;
};

// The test kind's options dialog; unset, the dialog fails its precondition.
inline std::function<void(TestLayerOptions &)> &TestLayerDialog() {
    static std::function<void(TestLayerOptions &)> dialog;
    return dialog;
}

class TestLayerRef : public KVGIS_MapLayerRef {
public:
    using KVGIS_MapLayerRef::KVGIS_MapLayerRef;
    KVGIS_MapLayerRef *Clone() const override { return new TestLayerRef(*this); }
    KV_String GetName() const override { return KV_Format("Test layer '{$1}'", Options.Value); }
    void DisplayOptionsDialogBox() override {
        KV_AssertText(bool(TestLayerDialog()), "TestLayerDialog", "lib/KVGIS/tests");
        try {
            TestLayerDialog()(Options);
        } catch (const KV_CancelCurrentOperationException &) {
        }
    }
    bool ShouldDisplayOnlyAtSlippyMapZoomLevels() const override { return Options.Slippy; }
    bool RequiresProjection(KVGIS_CoordinateSystem &required, KV_Point<double>,
                            const KVGIS_CoordinateSystem &) const override {
        if (Options.RequiredZone == 0)
            return false;
        required = KVGISShapefileTest::UtmZone(Options.RequiredZone);
        return true;
    }
    KVGIS_BBox GetBoundingBox(const KVGIS_CoordinateSystem &) const override { return Options.Box; }
    void Draw(KVGIS_Canvas &, KVPIC_DrawStageType) const override {}
    void PutState(KV_BinaryStreamFormatter &f) const override {
        KV_RegistryFolder folder;
        SaveTo(folder.GetFolder("Options"));
        KV_SaveRegistryFolderToBinaryStream(f, folder);
    }
    void GetState(KV_BinaryStreamParser &p) override {
        KV_RegistryFolder folder;
        KV_LoadRegistryFolderFromBinaryStream(p, folder);
        LoadFrom(folder.GetFolder("Options"));
    }
    void SaveTo(KV_RegistryFolder *folder) const override {
        KV_SetInt32(folder, "Value", Options.Value);
        KV_SetInt32(folder, "RequiredZone", Options.RequiredZone);
        KV_SetBool(folder, "Slippy", Options.Slippy);
        KV_SetDouble(folder, "BoxX", Options.Box.x);
        KV_SetDouble(folder, "BoxY", Options.Box.y);
        KV_SetDouble(folder, "BoxW", Options.Box.width);
        KV_SetDouble(folder, "BoxH", Options.Box.height);
    }
    void LoadFrom(const KV_RegistryFolder *folder) override {
        Options.Value = KV_GetInt32(folder, "Value", 0);
        Options.RequiredZone = KV_GetInt32(folder, "RequiredZone", 0);
        Options.Slippy = KV_GetBool(folder, "Slippy", false);
        Options.Box = KVGIS_BBox(KV_GetDouble(folder, "BoxX", 0), KV_GetDouble(folder, "BoxY", 0),
                                 KV_GetDouble(folder, "BoxW", 0), KV_GetDouble(folder, "BoxH", 0));
    }
    void Hash(KV_Hasher &h) const override {
        h << Options.Value << Options.RequiredZone << Options.Slippy << Options.Box.x << Options.Box.y
          << Options.Box.width << Options.Box.height;
    }

    TestLayerOptions Options;
};

constexpr int32_t TestLayerCode = 901;
constexpr int32_t UnregisteredCode = 977;

class TestLayerType : public KVGIS_MapLayerType {
public:
    KV_String GetTypeName() const override { return "Test Layer"; }
    int32_t GetTypeCode() const override { return TestLayerCode; }
    KVGIS_MapLayerRef *CreateNewRef() const override { return new TestLayerRef(*this); }
};

inline TestLayerType &TestLayerTypeInstance() {
    static TestLayerType type;
    return type;
}

// Runs the first initialization stage once per process and registers the test kind beside the
// library's kinds.
inline void RegisterLayerTypes() {
    static const bool done = [] {
        if (KV_InitializationService::GetMostRecentStageCompleted() <
            KV_InitializationService::Stage_InitializeDefinition)
            KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeDefinition);
        KVGIS_MapLayerType::Register(&TestLayerTypeInstance());
        return true;
    }();
    (void)done;
}

inline KVGIS_MapLayer TestLayer(int32_t value = 0, KVGIS_BBox box = KVGIS_BBox(), int32_t requiredZone = 0,
                                bool slippy = false) {
    KVGIS_MapLayer layer = TestLayerTypeInstance().CreateNew();
    static_cast<TestLayerRef *>(layer.GetMutableRef())->Options = {value, box, requiredZone, slippy};
    return layer;
}
inline const TestLayerOptions &OptionsOf(const KVGIS_MapLayer &layer) {
    return static_cast<const TestLayerRef *>(layer.GetRef())->Options;
}

inline std::string Bytes(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

class LayerTest : public testing::Test {
protected:
    void SetUp() override {
        KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
        RegisterLayerTypes();
        TestLayerDialog() = nullptr;
    }
};

} // namespace KVGISLayerTest
