#pragma once
// The test map of the map-control tests: a GIS picture in UTM zone 15 north (WGS 84) holding three
// shapefile layers that the tests write with the map library: two sites 2,400 m apart on one
// east-west row, a road 600 m north of them and a field south of them. The picture can be
// rotated. Also: a program showing a map control, and the helpers that find and drive the
// controls of the dialog in front.

#include "../../KVF/tests/KVFDialogTestSupport.h"
#include "KVF_ListGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_TextEditGlyph.h"
#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_Picture.h"
#include "KVGIS_ShapefileFileDataset.h"
#include "KVGIS_ShapefileMapLayer.h"
#include "KVGISxKVF_GISPictureGlyph.h"

#include <gtest/gtest.h>

#include "KVR_Clipboard.h"
#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace MapTest {

namespace fs = std::filesystem;

constexpr int32_t Zone = 15;
// The two sites, in UTM metres.
const KVGIS_Point SiteWest(500000, 4000000);
const KVGIS_Point SiteEast(502400, 4000000);
constexpr double RoadNorthing = 4000600;
const KVGIS_BBox Field(500800, 3999200, 800, 300);
// The area the map covers, centred on the middle of the two sites.
const KVGIS_BBox Area(499600, 3999000, 3200, 2000);

inline KVGIS_CoordinateSystem Utm() {
    return KVGIS_CreateCoordinateSystem_UTM(
        KVGIS_CoordinateSystemOptions_UTM(Zone, 500000, 0),
        KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
}

inline const KVGIS_CoordinateSystem &LongLat() {
    return KVGIS_GetWGS84LongLatCoordinateSystem();
}

inline KVGIS_Point ToLongLat(const KVGIS_Point &utm) {
    return KVGIS_Transform(utm, Utm(), LongLat());
}

// A fresh folder for the files of one test process, named as the programs name it.
inline std::string Folder(const std::string &name) {
    const fs::path folder =
        fs::temp_directory_path() / ("kvgisxkvf-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    sondrel_test::RemoveAtExit(folder);
    return sondrel_test::ProgramPath(folder);
}

// Writes sites.shp, roads.shp and fields.shp (long-lat) into the folder.
inline void WriteLayers(const std::string &folder) {
    KVGIS_ShapefileFileDataset sites, roads, fields;
    KV_Array<KVGIS_ShapefileFileDataset_PointInfoStruct> p(2);
    p[0] = {ToLongLat(SiteWest), KVADT_Record()};
    p[1] = {ToLongLat(SiteEast), KVADT_Record()};
    sites.SetPointInfo(p);
    KVCG_Line road;
    road.BeginSegment();
    for (double e = 500000; e <= 502400; e += 400)
        road.AddPoint(ToLongLat(KVGIS_Point(e, RoadNorthing)));
    road.EndSegment();
    KV_Array<KVGIS_ShapefileFileDataset_LineInfoStruct> l(1);
    l[0] = {road, KVADT_Record()};
    roads.SetLineInfo(l);
    KVCG_Polygon field;
    field.BeginSegment();
    for (const KVGIS_Point &corner :
         {KVGIS_Point(Field.x, Field.y), KVGIS_Point(Field.x + Field.width, Field.y),
          KVGIS_Point(Field.x + Field.width, Field.y + Field.height),
          KVGIS_Point(Field.x, Field.y + Field.height)})
        field.AddPoint(ToLongLat(corner));
    field.EndSegment();
    KV_Array<KVGIS_ShapefileFileDataset_AreaInfoStruct> a(1);
    a[0] = {field, KVADT_Record()};
    fields.SetAreaInfo(a);
    for (auto [dataset, name] : {std::pair{&sites, "sites"}, {&roads, "roads"}, {&fields, "fields"}})
        dataset->SaveToFile(KV_FileName((folder + "/" + name + ".shp").c_str()), LongLat());
}

inline KVGIS_MapLayer Layer(const std::string &path) {
    ShapefileMapLayerOptions o;
    o.ShapefileFilename = KV_FileName(path.c_str());
    o.CoordinateSystemInputToken = KVGIS_CoordinateSystemInputToken(); // long-lat
    o.ShowAtAllScales = true;
    o.FillPolys = true;
    return KVGIS_GetShapefileMapLayer(o);
}

// The map of the three layers, each drawn under its layer name.
class TestMap : public KVGIS_Picture {
public:
    explicit TestMap(const std::string &folder, double rotation = 0)
        : Sites(Layer(folder + "/sites.shp")), Roads(Layer(folder + "/roads.shp")),
          Fields(Layer(folder + "/fields.shp")), Rotation(rotation) {}

    KVGIS_CoordinateSystem GetProjectionCoordinateSystem() const override { return Utm(); }
    void ComputeAreaOfInterest(KVCG_Polygon &area, KVGIS_CoordinateSystem &cs) const override {
        area = KVCG_Polygon(Area);
        cs = Utm();
    }
    double GetAxisRotationInDegreesCounterclockwise() const override { return Rotation; }
    void RenderGISPicture(KVGIS_Canvas &canvas) const override {
        const std::pair<const KVGIS_MapLayer *, const char *> layers[] = {
            {&Fields, "Fields"}, {&Roads, "Roads"}, {&Sites, "Sites"}};
        for (int stage = 0; stage < KVPIC_NumDrawStages; ++stage)
            for (const auto &[layer, name] : layers) {
                canvas.SetDrawLayer(name);
                layer->Draw(canvas, KVPIC_DrawStageType(stage));
            }
    }

    KVGIS_MapLayer Sites, Roads, Fields;
    double Rotation;
};

// A map control at a known rectangle of a large main window.
struct MapProgram {
    explicit MapProgram(const std::string &folder, KVF_Rectangle place = KVF_Rectangle(20, 20, 400, 300),
                        double rotation = 0)
        : Place(place), Map(folder, rotation) {}
    KVF_Glyph *Make() {
        recorder = new PlacingRecorder;
        glyph = new KVGISxKVF_GISPictureGlyph(&Map);
        recorder->Add(glyph, Place);
        if (MakeExtras)
            for (const auto &[extra, place] : MakeExtras())
                recorder->Add(extra, place);
        return recorder;
    }
    std::function<void()> Enlarge() {
        return [this] {
            SetWindowPos(MainWindowHandle(), nullptr, 0, 0, 900, 700, SWP_NOZORDER | SWP_NOMOVE);
            glyph->PutOnFocusPath();
            KeepGoing();
        };
    }
    KVF_Rectangle Place;
    TestMap Map;
    // More glyphs beside the map, made once the program runs.
    std::function<std::vector<std::pair<KVF_Glyph *, KVF_Rectangle>>()> MakeExtras;
    PlacingRecorder *recorder = nullptr;
    KVGISxKVF_GISPictureGlyph *glyph = nullptr;
};

// ---- The dialog in front ----

// The framework tests' glyph search, also under this namespace.
using ::FindAll;

inline KVF_PLUGIN_OptionsHierarchyDialogBox *Options() {
    return dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
}

// The index-th control of the type in the front dialog's client area.
template <class T> T *Find(size_t index = 0) {
    std::vector<T *> found;
    if (KVF_DialogBox *d = FrontDialog())
        FindAll(d->GetClientGlyph(), found);
    EXPECT_LT(index, found.size());
    return index < found.size() ? found[index] : nullptr;
}

inline void Click(KVF_Glyph *glyph) {
    ASSERT_NE(glyph, nullptr);
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
}

// Clicks the text field, empties it from its end and types the text.
inline void Retype(KVF_TextEditGlyph *edit, const std::string &text) {
    ASSERT_NE(edit, nullptr);
    Click(edit);
    W32SI_TypeKey(VK_END);
    for (size_t i = Str(edit->GetText()).size(); i > 0; --i)
        W32SI_TypeKey(VK_BACK);
    W32SI_TypeText(text.c_str());
}

// Clicks the text field, empties it and pastes the text, as a user enters a long path: a keyboard
// may not type every letter of the folder's name.
inline void Repaste(KVF_TextEditGlyph *edit, const std::string &text) {
    ASSERT_NE(edit, nullptr);
    Click(edit);
    W32SI_TypeKey(VK_END);
    for (size_t i = Str(edit->GetText()).size(); i > 0; --i)
        W32SI_TypeKey(VK_BACK);
    KVR_Clipboard::SetContents(KV_String(text.c_str()));
    W32SI_PressKey(VK_CONTROL, TRUE);
    W32SI_TypeKey('V');
    W32SI_PressKey(VK_CONTROL, FALSE);
}

// A click on the row of the options dialog's page list, then time for the list's delayed change.
inline std::function<void()> GoToPage(const std::string &label) {
    return [label] {
        KVF_ListGlyph *list = Options()->GetPageList();
        W32SI_AdvanceVirtualClock(2000);
        ClickListElement(list, FindListElement(list, label));
        LetTimePass(2000);
    };
}

inline std::vector<std::string> PageLabels() {
    return ListTexts(Options() ? Options()->GetPageList() : nullptr);
}

inline std::function<void()> Key(UINT vk) {
    return [vk] { TypeKeyAndGoOn(vk); };
}

inline std::function<void()> Step(std::function<void()> f) {
    return [f] {
        f();
        KeepGoing();
    };
}

inline std::string Title() {
    return FrontDialog() ? Str(FrontDialog()->GetTitle()) : "<none>";
}

} // namespace MapTest
