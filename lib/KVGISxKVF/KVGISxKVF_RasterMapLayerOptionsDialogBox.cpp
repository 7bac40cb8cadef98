/*
 * Lets the user edit the options of a georeferenced raster layer in a dialog of two pages, one for
 * the image file and one for its coordinate system and georeferencing. Plain options are bound to
 * fields that a form loads and saves. The corner and size controls depend on the method chosen, so
 * they are rebuilt when the method or the system changes, and their values are kept in the options
 * record in between. At start-up a registered callback installs the function that opens the dialog
 * as the layer's edit function.
 */
#include "KVGISxKVF_RasterMapLayerOptionsDialogBox.h"

#include "KVGISxKVF_CoordinateInputGlyph.h"
#include "KVGISxKVF_CoordinateSystemInputGlyph.h"

#include "KVIMGIO_ImageFile.h"

#include "KVF_BorderGlyph.h"
#include "KVF_ChangeableClientNullContainerGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ControlGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_RowGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVGISxKVF_LayerOptionsDialogLayout.h"
#include "KV_Assert.h"

#include <algorithm>

// Keeps this file, and so its start-up callback, in every program that links the library.
extern "C" const int KVGISxKVF_RasterMapLayerOptionsLinkAnchor = 1;

namespace {

const char *const SourceFile = "lib/KVGISxKVF/KVGISxKVF_RasterMapLayerOptionsDialogBox";

using Options = RasterMapLayerOptions;
using Method = RasterMapLayerOptions::GeoreferenceMethodType;
using TextDropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// The methods' dropdown texts, in code order.
const char *const MethodTexts[] = {
    "Georeference using locations of the image's lower-left and upper-right corners",
    "Georeference using location of the image's lower-left corner, and size of the image",
    "Georeference using location of the image's lower-left corner, and size of an image pixel",
    "Georeference using location of the image's upper-left corner, and size of the image",
    "Georeference using location of the image's upper-left corner, and size of an image pixel",
    "Georeference using world file",
};
// Follows the array, so a text added there widens the range that the dropdown binding accepts, now
// 0 to 5.
constexpr int32_t NumMethods = int32_t(std::size(MethodTexts));

// The longest line of world-file extensions, in characters.
constexpr int32_t WorldFileLineLength = 66;
constexpr int32_t SizeSignificantDigits = 8;

// Chooses between "upper" and "lower" in the label of the first corner; the controls are the same
// for both.
bool UsesUpperLeftCorner(int32_t method) {
    return method == Options::GeoreferenceMethod_UpperLeftAndExtent ||
           method == Options::GeoreferenceMethod_UpperLeftAndPixelSize;
}
// Tests a range, so the four methods made of one corner and a size must stay next to each other in
// the enumeration. Two corners and the world file lie outside it.
bool UsesSize(int32_t method) {
    return method >= Options::GeoreferenceMethod_LowerLeftAndExtent &&
           method <= Options::GeoreferenceMethod_UpperLeftAndPixelSize;
}
// Affects the label alone: the size controls serve for the whole image and for one pixel.
bool UsesPixelSize(int32_t method) {
    return method == Options::GeoreferenceMethod_LowerLeftAndPixelSize ||
           method == Options::GeoreferenceMethod_UpperLeftAndPixelSize;
}

class RasterMapLayerOptionsDialogBox : public KVGISxKVF_LayerOptionsDialogBox<Options> {
public:
    // The record is taken by reference and passed on to the base class; the pages reach it through
    // Live.
    explicit RasterMapLayerOptionsDialogBox(Options &live)
        : KVGISxKVF_LayerOptionsDialogBox("Georeferenced Bitmap map layer options", live) {
        SetUserConfigurationFolder(KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(
            "DialogBoxName_RasterMapLayerOptionsDialogBox"));
    }
};

// A page of the dialog, under its label with an empty description.
class RasterMapLayerOptionsDialogBoxPage_Abstract : public KVGISxKVF_LayerOptionsDialogBoxPage<Options> {
public:
    RasterMapLayerOptionsDialogBoxPage_Abstract(const KV_String &label,
                                                RasterMapLayerOptionsDialogBox &dialog)
        : KVGISxKVF_LayerOptionsDialogBoxPage(KV_String(), label, dialog) {
        // Both pages get this general topic first, and each then adds one of its own.
        AddHelpTopic("KVGIS_MapFormat_GeoreferencedBitmap_id", 0);
    }
};

class RasterMapLayerOptionsDialogBoxPage_ImageFilename : public RasterMapLayerOptionsDialogBoxPage_Abstract {
public:
    explicit RasterMapLayerOptionsDialogBoxPage_ImageFilename(RasterMapLayerOptionsDialogBox &dialog)
        : RasterMapLayerOptionsDialogBoxPage_Abstract("Image File", dialog) {
        AddHelpTopic("KVGIS_MapFormat_GeoreferencedBitmap_LayerOptionsDialogBox_ImageFile_id", 0);
    }
    // Builds the file name control and, below it, a table of the image types that can be read.
    // Both take their formats from the same library list, so the table shows what the file filters
    // offer.
    void AddClientControls(KVF_ColumnGlyph *column) override {
        column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).y);
        // Attach connects the new control to the field bound to ImageFilename, so the page needs
        // no loading or saving code of its own.
        auto *fileInput = FileInput.Attach(new KVF_FileNameInputGlyph(KV_FileName()));
        // One filter covers all the supported extensions together; the loop then adds one for each
        // format, labelled with its name and, in brackets, its bit depths.
        fileInput->AddFilter("All image files", KVIMGIO_GetAllSupportedImageExtensions(), nullptr, true);
        for (auto i = KVIMGIO_GetSupportedImageFormatInformationIterator(); i.IsValid(); i.Increment())
            fileInput->AddFilter(i.Value().Name + "  (" + i.Value().BitDepths + ")", i.Value().Extensions,
                                 nullptr, false);
        KVF_FormLayout::AddLabelledAbove(column, fileInput, "Image file name:");
        const int32_t gap = KVF_GetSizeMetric(KVF_SizeMetric_Space32).y;
        column->AddToBottom(new KVF_VerticalGlueGlyph(gap, gap, gap));

        auto *table = new KVF_TableLayoutGlyph(2, 2, 0);
        table->AccessGridFormatInfo().HorizontalJustification = KVF_Rectangle::HorizontalJustification_Center;
        table->AccessRowFormatInfo(0).TopMargin = KVF_GetSizeMetric(KVF_SizeMetric_Space12).y;
        table->AccessRowFormatInfo(0).BottomMargin = KVF_GetSizeMetric(KVF_SizeMetric_Space8).y;
        const KVF_Color undefined(KVF_ColorMetric_Undefined);
        const char *const headers[] = {"Type", "Extensions", "Formats"};
        for (int32_t c = 0; c < 3; ++c)
            table->SetClient(0, c, headers[c], undefined, undefined);
        // Row 0 holds the headers, so the formats start at row 1. The loop advances row together
        // with the iterator.
        int32_t row = 1;
        for (auto i = KVIMGIO_GetSupportedImageFormatInformationIterator(); i.IsValid();
             i.Increment(), ++row) {
            table->SetClient(row, 0, i.Value().Description, undefined, undefined);
            table->SetClient(row, 1, i.Value().Extensions, undefined, undefined);
            table->SetClient(row, 2, i.Value().BitDepths, undefined, undefined);
        }
        KVF_FormLayout::AddLabelledAbove(column, table, "Supported image types");
    }

private:
    // Form comes from the base class, so it already exists when this member is initialized. The
    // control itself is attached later, in AddClientControls.
    Field<KVF_FileNameInputGlyph> &FileInput = Form.Bind<KVF_FileNameInputGlyph>(&Options::ImageFilename);
};

// Shows the controls that suit the chosen method inside a container whose contents are replaced on
// each change. The same two points of the record serve every method: the first is a corner, the
// second is either the opposite corner or a width and height.
class RasterMapLayerOptionsDialogBoxPage_ImageProjection
    : public RasterMapLayerOptionsDialogBoxPage_Abstract {
public:
    explicit RasterMapLayerOptionsDialogBoxPage_ImageProjection(RasterMapLayerOptionsDialogBox &dialog)
        : RasterMapLayerOptionsDialogBoxPage_Abstract("Georeferencing", dialog) {
        AddHelpTopic("Georeferenced-Bitmap-Options-Image-Projection", 0);
        // The corners and sizes are edited by controls built for the method, not by fields.
        Form.Keep(&Options::GeoreferenceMethod_Manual_P1);
        Form.Keep(&Options::GeoreferenceMethod_Manual_P2);
        // A new system needs new controls too, because the coordinate inputs are built for one
        // system and the size labels show its units.
        SystemInput.OnChange(
            [this](KVGISxKVF_CoordinateSystemInputGlyph &) { RebuildGeoreferencingControls(); });
        MethodInput.OnChange([this](TextDropdown &) { RebuildGeoreferencingControls(); });
    }

    void AddClientControls(KVF_ColumnGlyph *column) override {
        column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
        KVF_FormLayout::AddLabelledAbove(column,
                                         SystemInput.Attach(new KVGISxKVF_CoordinateSystemInputGlyph(
                                             KVGISxKVF_CoordinateSystemInput_Options_Usage_Projection)),
                                         "Image projection coordinate system:");
        // The texts are added in the order of the method codes, so the index in the dropdown is
        // the code itself. The binding and RebuildGeoreferencingControls both depend on this.
        auto *methodInput = MethodInput.Attach(new TextDropdown(TextDropdown::Width_WidestElement));
        for (const char *text : MethodTexts)
            methodInput->AddElement(text);
        // Empty at first. UpdateGeoreferencingControls fills it, so AddClientControls must have
        // run before the controls are loaded.
        MethodControls = new KVF_ChangeableClientNullContainerGlyph;
        // The dropdown takes the place of the border's label, so the controls appear framed
        // beneath the method they belong to.
        auto *border =
            new KVF_BorderGlyph(MethodControls, methodInput, KVF_BorderGlyph::LabelPosition_TopLeft,
                                KVF_GetSizeMetric(KVF_SizeMetric_Space6), KVF_Canvas::BorderType(7), 0);
        KVF_FormLayout::AddLabelledAbove(column, border, "Image georeferencing:");
    }

    void LoadControls() const override {
        // Loading replaces the controls and the pointers to them, which a const method cannot do
        // directly, hence the cast.
        auto *self = const_cast<RasterMapLayerOptionsDialogBoxPage_ImageProjection *>(this);
        Form.Load(*Live);
        // The controls are built from the record and then filled from it. Building must come
        // first, since LoadGeoreferencingControls writes into the controls that the method
        // requires.
        self->UpdateGeoreferencingControls(Live->ProjectionCoordinateSystem, Live->GeoreferenceMethod);
        self->LoadGeoreferencingControls(Live->GeoreferenceMethod, Live->GeoreferenceMethod_Manual_P1,
                                         Live->GeoreferenceMethod_Manual_P2);
    }
    void SaveControls() override {
        // The form writes the system and the method; the corners and sizes follow separately,
        // because their controls are not form fields.
        Form.Save(*Live);
        SaveGeoreferencingControls(Live->GeoreferenceMethod_Manual_P1, Live->GeoreferenceMethod_Manual_P2);
    }

private:
    // The user chose another system or method: the corners and sizes typed so far are kept in the
    // record while the controls of the new method replace the old ones.
    void RebuildGeoreferencingControls() {
        // Must come first: the next steps delete the old controls along with what was typed in
        // them.
        SaveGeoreferencingControls(Live->GeoreferenceMethod_Manual_P1, Live->GeoreferenceMethod_Manual_P2);
        const int32_t method = MethodInput->GetValueByIndex();
        // System and method are taken from the controls, as they hold the user's new choice and
        // this method does not store it in the record.
        UpdateGeoreferencingControls(SystemInput->GetValue(), method);
        LoadGeoreferencingControls(method, Live->GeoreferenceMethod_Manual_P1,
                                   Live->GeoreferenceMethod_Manual_P2);
    }

    void UpdateGeoreferencingControls(const KVGIS_CoordinateSystemInputToken &token, int32_t method) {
        ControlsToken = token;
        // Remembered for SaveGeoreferencingControls. When a change is reported the dropdown
        // already shows the new method, while the controls still belong to the old one.
        ControlsMethod = method;
        // Cleared so that a control which the new method lacks is null and does not point at a
        // glyph deleted at the end of this method.
        P1 = P2 = nullptr;
        SizeX = SizeY = nullptr;
        const KVGIS_CoordinateSystem system = token.GetCorrespondingCoordinateSystem();
        const KV_String units = system.GetUnitsName();
        auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
        // A world file supplies the whole georeferencing, so there is nothing to enter and a text
        // takes the place of the controls.
        if (method == Options::GeoreferenceMethod_WorldFile) {
            auto *text =
                new KVF_SimpleBreakingTextDisplayGlyph(KVGISxKVF_RasterMapLayerOptions_GetWorldFileText());
            text->SetAllowStretching(false);
            // The text already has its own line feeds, and GetWorldFileText wraps the list of
            // extensions itself.
            text->SetLineBreakMode(KVF_SimpleBreakingTextDisplayGlyph::LineBreakMode_AtLineFeedsOnly);
            column->AddToBottom(text);
        } else if (method >= 0 && method < Options::GeoreferenceMethod_WorldFile) {
            // Each remaining method starts from one known corner; they differ in which corner it
            // is and in what P2 or the sizes add.
            P1 = new KVGISxKVF_CoordinateInputGlyph(system, system, false);
            KVF_FormLayout::AddLabelledAbove(column, P1,
                                             KV_String("Geographic coordinates of ") +
                                                 (UsesUpperLeftCorner(method) ? "upper" : "lower") +
                                                 "-left corner of the image:");
            // Two corners fix the extent by themselves, so this method gets a second coordinate
            // and no sizes.
            if (method == Options::GeoreferenceMethod_TwoCorners) {
                P2 = new KVGISxKVF_CoordinateInputGlyph(system, system, false);
                KVF_FormLayout::AddLabelledAbove(
                    column, P2, "Geographic coordinates of upper-right corner of the image:");
            }
            if (UsesSize(method)) {
                // Sizes run from 0 up to the control's own maximum, which is why
                // LoadGeoreferencingControls raises negative numbers to 0.
                SizeX = new KVF_FloatInputGlyph(0, SizeSignificantDigits, 0,
                                                KVF_FloatInputGlyph::GetMaxLimit(), 0);
                SizeY = new KVF_FloatInputGlyph(0, SizeSignificantDigits, 0,
                                                KVF_FloatInputGlyph::GetMaxLimit(), 0);
                auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
                row->AddToRightEdge(new KVF_InlineStoredLabelGlyph("East-west direction:  "));
                row->AddToRightEdge(SizeX);
                // The units come from the chosen system, so they are right only for the system
                // these controls were built with.
                row->AddToRightEdge(new KVF_InlineStoredLabelGlyph("  " + units));
                row->AddToRightEdge(new KVF_InlineStoredLabelGlyph("        North-south direction:  "));
                row->AddToRightEdge(SizeY);
                row->AddToRightEdge(new KVF_InlineStoredLabelGlyph("  " + units));
                KVF_FormLayout::AddLabelledAbove(
                    column, row,
                    KV_String("Dimensions of ") + (UsesPixelSize(method) ? "an image pixel" : "the image") +
                        ":");
            }
        } else {
            // An unknown method is asserted and leaves the column empty and the pointers null. The
            // empty column still replaces the old controls below.
            KV_AssertText(false, "false", SourceFile);
        }
        // Deletes the previous controls, so no pointer to them may be used after this call.
        MethodControls->SetClient(column, KVF_ChangeableClientNullContainerGlyph::ExistingClient_Delete);
    }

    void LoadGeoreferencingControls(int32_t method, KV_Point<double> p1, KV_Point<double> p2) {
        // No controls were built for this method, so there is nothing to fill.
        if (method == Options::GeoreferenceMethod_WorldFile)
            return;
        if (method < 0 || method > Options::GeoreferenceMethod_WorldFile) {
            KV_AssertText(false, "false", SourceFile);
            return;
        }
        if (Required(P1, "Control_P1_Coordinate"))
            P1->SetValue(p1);
        // Here p2 is the upper-right corner and may be negative. For the size methods below, the
        // same p2 is a width in x and a height in y.
        if (method == Options::GeoreferenceMethod_TwoCorners) {
            if (Required(P2, "Control_P2_Coordinate"))
                P2->SetValue(p2);
            return;
        }
        // A negative size shows as none.
        if (Required(SizeX, "Control_P2_Size_X"))
            SizeX->SetValue(std::max(0.0, p2.x));
        // Going from two corners to a size method shows the corner's numbers as sizes: with p2 at
        // (-87.5, 41.9) the east-west size becomes 0 and the north-south size 41.9.
        if (Required(SizeY, "Control_P2_Size_Y"))
            SizeY->SetValue(std::max(0.0, p2.y));
    }

    // By the method the controls were built for.
    void SaveGeoreferencingControls(KV_Point<double> &p1, KV_Point<double> &p2) {
        const int32_t method = ControlsMethod;
        // Leaves both points alone, so a detour through the world file loses nothing. With corners
        // (10, 20) and (30, 40), choosing the world file stores them, and choosing two corners
        // again loads the same numbers.
        if (method == Options::GeoreferenceMethod_WorldFile)
            return;
        // Also catches a save before any controls were built, when ControlsMethod is still -1.
        if (method < 0 || method > Options::GeoreferenceMethod_WorldFile) {
            KV_AssertText(false, "false", SourceFile);
            return;
        }
        if (Required(P1, "Control_P1_Coordinate"))
            p1 = P1->GetValue();
        if (method == Options::GeoreferenceMethod_TwoCorners) {
            if (Required(P2, "Control_P2_Coordinate"))
                p2 = P2->GetValue();
            return;
        }
        // The two axes are stored one by one, so if a control is missing its half of p2 keeps the
        // old value.
        if (Required(SizeX, "Control_P2_Size_X"))
            p2.x = SizeX->GetValue();
        if (Required(SizeY, "Control_P2_Size_Y"))
            p2.y = SizeY->GetValue();
    }

    // Asserts that a control which the method needs was built, naming it in the message. It also
    // returns the answer, so callers skip a missing control and do not dereference null.
    static bool Required(const void *control, const char *name) {
        KV_AssertText(control != nullptr, name, SourceFile);
        return control != nullptr;
    }

    // The reference is set before the constructor body runs, which is what lets the body register
    // OnChange on it.
    Field<KVGISxKVF_CoordinateSystemInputGlyph> &SystemInput =
        Form.Bind<KVGISxKVF_CoordinateSystemInputGlyph>(&Options::ProjectionCoordinateSystem);
    // A method the dropdown does not offer (a hand-edited record) leaves the dropdown as it is.
    Field<TextDropdown> &MethodInput = Form.BindWith<TextDropdown>(
        [](const Options &o, TextDropdown &dropdown) {
            // Keeps the index within the dropdown's entries, 0 to 5.
            if (o.GeoreferenceMethod >= 0 && o.GeoreferenceMethod < NumMethods)
                dropdown.SetValueByIndex(o.GeoreferenceMethod);
        },
        [](const TextDropdown &dropdown, Options &o) {
            // The index is cast straight to the method, which holds as long as MethodTexts follows
            // the order of the enumeration.
            o.GeoreferenceMethod = Method(dropdown.GetValueByIndex());
        },
        [](const Options &from, Options &to) { to.GeoreferenceMethod = from.GeoreferenceMethod; });
    // Holds the current column of controls. The four pointers below lead into that column and are
    // good until its next replacement; those the method does not use are null.
    KVF_ChangeableClientNullContainerGlyph *MethodControls = nullptr;
    KVGISxKVF_CoordinateInputGlyph *P1 = nullptr;
    KVGISxKVF_CoordinateInputGlyph *P2 = nullptr;
    KVF_FloatInputGlyph *SizeX = nullptr;
    KVF_FloatInputGlyph *SizeY = nullptr;
    KVGIS_CoordinateSystemInputToken ControlsToken;
    // The method the current controls were built for, or -1 before the first build.
    int32_t ControlsMethod = -1;
};

// The constructor of the one static instance registers the callback while the program's static
// objects are being initialized, so no other code has to call it.
struct RegisterCallback {
    RegisterCallback() {
        KV_InitializationService::Register(&KVGISxKVF_RasterMapLayerOptions_InitializationServiceCallback);
    }
} RegisterCallbackInstance;

} // namespace

// Builds the text shown for the world file method, with the extensions taken from the raster
// layer's own list and wrapped into lines.
KV_String KVGISxKVF_RasterMapLayerOptions_GetWorldFileText() {
    KV_String text = "Georeferencing information will be loaded from the world file accompanying\n"
                     "the image file.  The world file must have the same file name as the image,\n"
                     "and must have one of the following extensions:\n\n";
    // Counts the characters of the current line of extensions, not of the whole text.
    int32_t length = 0;
    for (auto i = KVGIS_RasterMapLayer_GetWorldFileExtensions(); i.IsValid(); i.Increment()) {
        const KV_String piece = " ." + i.Value();
        length += piece.GetLength();
        // Breaks before the piece that would bring the line to 66 characters or more, so that
        // piece opens the next line and the count restarts with its length. With pieces of 5
        // characters, such as " .wld", 13 fit (65) and the 14th, at 70, moves down.
        if (length >= WorldFileLineLength) {
            text += "\n";
            length = piece.GetLength();
        }
        text += piece;
    }
    return text + "\n\nFor example, if the image file is named \"Chicago.bmp\", an acceptable world\n"
                  "file name would be \"Chicago.wld\".";
}

// Runs the dialog on the caller's record. The pages are added in the order in which they are to
// appear, the image file first.
void EditRasterMapLayerOptions(RasterMapLayerOptions &options) {
    RasterMapLayerOptionsDialogBox dialog(options);
    dialog.AddPage(new RasterMapLayerOptionsDialogBoxPage_ImageFilename(dialog));
    dialog.AddPage(new RasterMapLayerOptionsDialogBoxPage_ImageProjection(dialog));
    dialog.Run();
    // Makes the system in the record the new default for raster layers. It is reached when Run
    // returns normally; an exception from Run skips it and the default stays.
    KVGIS_RasterMapLayer_AccessDefaultProjectionCoordinateSystem() = options.ProjectionCoordinateSystem;
}

void KVGISxKVF_RasterMapLayerOptions_InitializationServiceCallback(
    KV_InitializationService::StageType stage) {
    // The callback is called with a stage and acts in the global one alone. From then on the layer
    // code can open this dialog through the pointer without depending on the dialog library.
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        RasterMapLayerEditOptionsCallback = &EditRasterMapLayerOptions;
}
