// The DLG layer dialog reached through the layer's DisplayOptionsDialogBox once start-up has
// filled the hook, driven by injected mouse and keys: the record's values shown (the file list
// in order, under one filter of the three DLG extensions), Cancel leaving the record alone, and
// OK storing a name typed with leading blanks as typed and an unticked kind of feature.

#include "KVGISxKVFLayerDialogTestSupport.h"

#include "KVF_CheckBoxGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_FilenameListInputGlyph.h"
#include "KVGIS_DigitalLineGraphMapLayer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

KVGIS_MapLayer &Layer() {
    static KVGIS_MapLayer layer;
    return layer;
}

const DigitalLineGraphMapLayerOptions &LayerOptions() {
    return static_cast<const KVGIS_DigitalLineGraphMapLayerRef *>(Layer().GetRef())->GetOptions();
}

std::string Describe(const DigitalLineGraphMapLayerOptions &o) {
    std::ostringstream s;
    s << "'" << Str(o.LayerName) << "' " << Str(o.MapDisplaySchemeFile.GetPathName()) << " "
      << o.Datum.GetStoredStandardType() << " " << o.ShowPoints << o.ShowLines << o.ShowAreas;
    for (int32_t i = 0; i < o.DLGFiles.GetNumElements(); ++i)
        s << " " << Str(o.DLGFiles[i].GetPathName());
    return s.str();
}

const char *const NameLabel = "Descriptive name of this map layer (for example, 'Roads and trails'):";

// What the front dialog shows, in the order of Describe, and the file list's filters.
std::string Shown() {
    std::ostringstream s;
    s << "'" << Str(Labelled<KVF_TextEditGlyph>(NameLabel)->GetText()) << "' "
      << Str(FindGlyph<KVF_FileNameInputGlyph>(FrontTop())->GetValue().GetPathName()) << " ";
    std::vector<KVF_CheckBoxGlyph *> boxes;
    CollectGlyphs(FrontTop(), boxes);
    for (auto *box : boxes)
        s << box->IsChecked();
    auto *files = FindGlyph<KVF_FilenameListInputGlyph>(FrontTop());
    for (auto i = files->GetFilenames(); i.IsValid(); i.Increment())
        s << " " << Str(i.Value().GetPathName());
    const KVF_FilterOptionsInfoStruct filters = files->GetFilterOptionsInfo();
    for (auto f = filters.Filters.GetIterator(); f.IsValid(); f.Increment()) {
        s << " filter '" << Str(f.Value().Name) << "'";
        for (auto e = f.Value().Extensions.GetIterator(); e.IsValid(); e.Increment())
            s << " " << Str(e.Value());
    }
    return s.str();
}

void OpenDialog() {
    RunLater([] { Layer().DisplayOptionsDialogBox(); });
}

} // namespace

TEST(KVGISxKVF_DigitalLineGraphMapLayerOptionsDialogBox,
     ShowsTheRecordCancelKeepsItAndOKStoresTheNameAsTyped) {
    RUN_IN_A_FRESH_PROCESS();
    static std::string shown, afterCancel, original, afterOK;
    static DigitalLineGraphMapLayerOptions options;
    options.LayerName = "Roads";
    options.MapDisplaySchemeFile = KV_FileName("roads.MapFormattingScheme");
    options.ShowPoints = false;
    options.Datum = KVGIS_Datum(static_cast<KVGIS_Datum_StandardType>(100));
    for (const char *file : {"b/roads.dlg", "a/rivers.opt"})
        options.DLGFiles.Append(KV_FileName(file));
    Layer() = KVGIS_GetDigitalLineGraphMapLayer();
    static_cast<KVGIS_DigitalLineGraphMapLayerRef *>(Layer().GetMutableRef())->SetOptions(options);
    const auto typeNameAndUntickLines = std::vector<std::function<void()>>{
        [] { ReplaceText(Labelled<KVF_TextEditGlyph>(NameLabel), "   Roads and trails"); },
        [] { ClickOn(FindGlyph<KVF_CheckBoxGlyph>(FrontTop(), 1)); },
    };
    std::vector<std::function<void()>> steps = {[] { OpenDialog(); },
                                                [] {
                                                    shown = Shown();
                                                    KeepGoing();
                                                }};
    steps.insert(steps.end(), typeNameAndUntickLines.begin(), typeNameAndUntickLines.end());
    steps.push_back([] { ClickButton("&Cancel"); });
    steps.push_back([] {
        // Described in the program: a Default datum reads as the program's default.
        original = Describe(options);
        afterCancel = Describe(LayerOptions());
        OpenDialog();
    });
    steps.insert(steps.end(), typeNameAndUntickLines.begin(), typeNameAndUntickLines.end());
    steps.push_back([] { ClickButton("&OK"); });
    steps.push_back([] {
        DigitalLineGraphMapLayerOptions expected = options;
        expected.LayerName = "   Roads and trails";
        expected.ShowLines = false;
        original = Describe(expected) + " / " + original;
        afterOK = Describe(LayerOptions()) + " / " + afterCancel;
        KeepGoing();
    });
    RunProgramHere([] { return new WidePlacingRecorder; }, steps);
    EXPECT_EQ(shown,
              "'Roads' roads.MapFormattingScheme 011 b/roads.dlg a/rivers.opt filter 'Digital Line Graph "
              "(DLG) Files' .dlg .opt .do");
    // After OK, then after Cancel, against the records expected.
    EXPECT_EQ(afterOK, original);
    EXPECT_NE(afterOK.find("'   Roads and trails'"), std::string::npos);
}
