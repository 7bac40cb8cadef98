#include "KVPICxKVF_BrushQueryDialogBox.h"

#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColorInputGlyph.h"
#include "KVF_DropdownSelectableClientContainerGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_ImageSelectionGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_RowGlyph.h"
#include "KVF_SelectableClientNullContainerGlyph.h"
#include "KVF_SpinButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVPIC_Canvas.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "KVPICxKVF_BrushInputGlyph.h"
#include "KVPICxKVF_StyleEditorSupport.h"

namespace {

const char *const DialogName = "KVPICxKVF_BrushQueryDialogBox";
const char *const HelpTopic = "KVF_BrushControl_id";

// The dropdown's page labels, in page order.
const char *const PageLabels[] = {"Solid Color", "Geometric Pattern", "Pattern from Library",
                                  "Pattern from Image File"};
constexpr int32_t NumKnownPages = 4;

// The labels and rows of the pattern table for a geometric pattern.
struct PatternRowsType {
    const char *SizeLabel;
    bool ShowHorizontalSpacing;
    const char *HorizontalSpacingLabel;
    bool ShowVerticalSpacing;
    const char *VerticalSpacingLabel;
};

constexpr PatternRowsType LinesRows{"Width", true, "Spacing", false, ""};
constexpr PatternRowsType CrosshatchRows{"Width", true, "Horizontal spacing", true, "Vertical spacing"};
constexpr PatternRowsType CheckerboardRows{"Size", false, "", false, ""};
constexpr PatternRowsType RepeatingShapeRows{"Size", true, "Horizontal spacing", true, "Vertical spacing"};

const PatternRowsType &GetPatternRows(int32_t patternId) {
    switch (uint32_t(patternId)) {
    case KVPIC_GeometricPatternId_HorizontalLines:
    case KVPIC_GeometricPatternId_VerticalLines:
    case KVPIC_GeometricPatternId_ForwardDiagonalLines:
    case KVPIC_GeometricPatternId_BackwardDiagonalLines:
    case KVPIC_GeometricPatternId_DiagonalCrosshatchedLines:
        return LinesRows;
    case KVPIC_GeometricPatternId_CrosshatchedLines:
        return CrosshatchRows;
    case KVPIC_GeometricPatternId_Checkerboard:
        return CheckerboardRows;
    default:
        return RepeatingShapeRows;
    }
}

KVF_Color DefaultTextColor() {
    return KVF_Color(KVF_ColorMetric_DialogText);
}

KVF_Color DefaultBackgroundColor() {
    return KVF_Color(KVF_ColorMetric_DialogBackground);
}

// An input followed by its note, in a row.
KVF_RowGlyph *WithNote(KVF_Glyph *input, const char *note) {
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->AddToEnd(input);
    row->AddToEnd(new KVF_StoredLabelGlyph(note));
    return row;
}

// A holder that shows its one client or nothing, keeping the client's space either way.
KVF_SelectableClientNullContainerGlyph *MakeHolder(KVF_Glyph *client) {
    auto *holder = new KVF_SelectableClientNullContainerGlyph(
        KVF_SelectableClientNullContainerGlyph::Option_IsResizeAnchor);
    holder->AddClient(client, client);
    holder->SelectClient(client);
    return holder;
}

// A table of one row: a label and its control.
KVF_TableLayoutGlyph *LabelledRow(const char *label, KVF_Glyph *control) {
    auto *table = new KVF_TableLayoutGlyph(1, 2);
    table->SetClient(0, 0, label, DefaultTextColor(), DefaultBackgroundColor());
    table->SetClient(0, 1, control);
    return table;
}

// The names of a table in its order.
template <class Info> KV_List<KV_String> Names(int32_t count, const Info &(*byIndex)(int32_t)) {
    KV_List<KV_String> names;
    for (int32_t i = 0; i < count; ++i)
        names.AddToTail(byIndex(i).Name);
    return names;
}

// A picture of the brush over the thumbnail's area.
class BrushRenderPicture : public KVPIC_Picture {
public:
    explicit BrushRenderPicture(const KVPIC_Brush &brush) : Brush(brush) {}
    KVPIC_BBox GetAxisAlignedBoundingBoxInUserCoords() const override {
        const KV_Point<int32_t> unit = KVF_GetSizeMetric(KVF_SizeMetric_Space32);
        return KVPIC_BBox(0, 0, 8 * unit.x, 3 * unit.y);
    }
    void RenderPicture(KVPIC_Canvas &canvas) const override { canvas.Clear(Brush); }

private:
    KVPIC_Brush Brush;
};

} // namespace

// ---- Control manager ----

KVPICxKVF_BrushQueryDialogBox_ControlManager::KVPICxKVF_BrushQueryDialogBox_ControlManager()
    : KVF_ColumnGlyph(ColumnJustify_Center) {
    CategoryContainer = new KVF_DropdownSelectableClientContainerGlyph(0);
    CategoryContainer->AddClient(PageLabels[Page_Solid], CreateSolidPage());
    CategoryContainer->AddClient(PageLabels[Page_Geometric], CreateGeometricPage());
    CategoryContainer->AddClient(PageLabels[Page_Library], CreateLibraryPage());
    CategoryContainer->AddClient(PageLabels[Page_ImageFile], CreateImageFilePage());
    CategoryContainer->AddConstantBottomClient(CreateRecolorBox(),
                                               KVF_DropdownSelectableClientContainerGlyph::StandardSpacing);
    CategoryContainer->AddConstantBottomClient(CreateOptionsRow(),
                                               KVF_DropdownSelectableClientContainerGlyph::StandardSpacing);
    AddToEnd(CategoryContainer);
    AddToEnd(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space24));
    const KV_Point<int32_t> unit = KVF_GetSizeMetric(KVF_SizeMetric_Space32);
    Display = new KVPICxKVF_BrushDisplayGlyph(KVPIC_Brush(), KV_Point<int32_t>(16 * unit.x, 6 * unit.y));
    AddToEnd(Display);
    AddToEnd(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space8));
}

KVPICxKVF_BrushQueryDialogBox_ControlManager::~KVPICxKVF_BrushQueryDialogBox_ControlManager() = default;

KVF_Glyph *KVPICxKVF_BrushQueryDialogBox_ControlManager::CreateSolidPage() {
    SolidColor = new KVF_ColorInputGlyph(KVR_Black);
    return LabelledRow("Color", SolidColor);
}

KVF_Glyph *KVPICxKVF_BrushQueryDialogBox_ControlManager::CreateGeometricPage() {
    PatternTable = new KVF_TableLayoutGlyph(4, 2);
    Pattern = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(
        KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    Pattern->SetElements(
        Names(KVPIC_GetNumGeometricPatterns(), &KVPIC_GetGeometricPatternByIndex).GetIterator());
    PatternTable->SetClient(0, 0, "Pattern", DefaultTextColor(), DefaultBackgroundColor());
    PatternTable->SetClient(0, 1, Pattern);

    const int32_t maxSpacing = KVPIC_Brush::MaxGeometricPatternSpacing;
    PatternSize = new KVF_IntegerInputWithSpinButtonGlyph(1, KVPIC_Brush::MinGeometricPatternSize,
                                                          KVPIC_Brush::MaxGeometricPatternSize, 3);
    PatternTable->SetClient(SizeRowIndex, 1, WithNote(PatternSize, "  (1 to 255)"));

    SpacingX =
        new KVF_IntegerInputWithSpinButtonGlyph(1, KVPIC_Brush::MinGeometricPatternSpacing_X, maxSpacing, 3);
    SpacingXRow = WithNote(SpacingX, "  (1 to 255)");
    SpacingXHolder = MakeHolder(SpacingXRow);
    PatternTable->SetClient(HorizontalSpacingRowIndex, 1, SpacingXHolder);

    SpacingY =
        new KVF_IntegerInputWithSpinButtonGlyph(1, KVPIC_Brush::MinGeometricPatternSpacing_Y, maxSpacing, 3);
    SpacingYRow = WithNote(SpacingY, "  (0 to 255; 0 means use same value as horizontal spacing)");
    SpacingYHolder = MakeHolder(SpacingYRow);
    PatternTable->SetClient(VerticalSpacingRowIndex, 1, SpacingYHolder);
    for (const int32_t row : {SizeRowIndex, HorizontalSpacingRowIndex, VerticalSpacingRowIndex})
        PatternTable->SetClient(row, 0, "", DefaultTextColor(), DefaultBackgroundColor());
    return PatternTable;
}

KVF_Glyph *KVPICxKVF_BrushQueryDialogBox_ControlManager::CreateLibraryPage() {
    LibraryPatterns = new KVF_ImageSelectionGlyph;
    LibraryPatterns->SetImagesAreInPseudoPixels(false);
    for (int32_t i = 0; i < KVPIC_GetNumLibraryBrushes(); ++i) {
        const KVPIC_LibraryBrushInfoType &info = KVPIC_GetLibraryBrushByIndex(i);
        LibraryPatterns->AddImage(KVPICxKVF_BrushQueryDialogBox::CreateImageFromBrush(
                                      KVPIC_Brush(KVPIC_LibraryBrushIdType(info.Id))),
                                  info.Name, KV_String());
    }
    return LabelledRow("Pattern", LibraryPatterns);
}

KVF_Glyph *KVPICxKVF_BrushQueryDialogBox_ControlManager::CreateImageFilePage() {
    ImageFile = KVPICxKVF_CreateImageFileNameInput("KVPICxKVF_BrushQueryDialogBox_PatternImageFileName");
    return LabelledRow("Image file", ImageFile);
}

KVF_Glyph *KVPICxKVF_BrushQueryDialogBox_ControlManager::CreateRecolorBox() {
    auto *colors = new KVF_TableLayoutGlyph(2, 3);
    for (int32_t row = 0; row < 2; ++row) {
        RecolorColors[row] = new KVF_ColorInputGlyph(KVR_Black);
        RecolorColors[2 + row] = new KVF_ColorInputGlyph(KVR_Black);
        colors->SetClient(row, 0, RecolorColors[row]);
        colors->SetClient(row, 1, "is recolored to", DefaultTextColor(), DefaultBackgroundColor());
        colors->SetClient(row, 2, RecolorColors[2 + row]);
    }
    Recolor = new KVF_CheckBoxContainerGlyph("Recolor pattern", colors);
    RecolorClient = Recolor;
    RecolorHolder = MakeHolder(Recolor);
    auto *cell = new KVF_TableLayoutGlyph(1, 1);
    cell->SetClient(0, 0, RecolorHolder);
    return cell;
}

KVF_Glyph *KVPICxKVF_BrushQueryDialogBox_ControlManager::CreateOptionsRow() {
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space32).x);
    Opacity = new KVF_IntegerInputGlyph(100, 0, 100, 3);
    row->AddToEnd(LabelledRow("Opacity", WithNote(Opacity, "  %")));

    WhiteTransparent = new KVF_CheckBoxGlyph("Make white areas transparent");
    WhiteTransparentClient = WhiteTransparent;
    WhiteTransparentHolder = MakeHolder(WhiteTransparent);
    row->AddToEnd(WhiteTransparentHolder);

    Stagger = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(
        KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    Stagger->SetElements(
        Names(KVPIC_GetNumStaggerSchedules(), &KVPIC_GetStaggerScheduleByIndex).GetIterator());
    StaggerTable = LabelledRow("Row staggering", Stagger);
    StaggerHolder = MakeHolder(StaggerTable);
    row->AddToEnd(StaggerHolder);
    return row;
}

void KVPICxKVF_BrushQueryDialogBox_ControlManager::SetBrush(const KVPIC_Brush &brush) {
    Brush = brush;
    const int32_t category = Brush.GetBrushCategoryId();
    KVPICxKVF_SelectPageOrAddUnknown(CategoryContainer, category, NumKnownPages, Page_Unknown,
                                     "Unknown Brush Type");

    SolidColor->SetValue(Brush.GetSolidColor());
    Opacity->SetValue(KVPICxKVF_AlphaToOpacityInPercent(Brush.GetAlpha()));
    PatternSize->SetValue(Brush.GetGeometricPatternSize());
    SpacingX->SetValue(Brush.GetGeometricPatternSpacing_X());
    SpacingY->SetValue(Brush.GetGeometricPatternSpacing_Y());
    ImageFile->SetFilename(Brush.GetPatternImageFileName());
    WhiteTransparent->SetValue(Brush.GetWhiteIsTransparent());
    Recolor->SetChecked(Brush.GetShouldRecolor(), 0);
    RecolorColors[0]->SetValue(Brush.GetRecolorOldColor1());
    RecolorColors[1]->SetValue(Brush.GetRecolorOldColor2());
    RecolorColors[2]->SetValue(Brush.GetRecolorNewColor1());
    RecolorColors[3]->SetValue(Brush.GetRecolorNewColor2());

    KVPICxKVF_SelectOrAddUnknown(Stagger, KVPIC_GetStaggerScheduleIndexById(Brush.GetStaggerScheduleId()),
                                 KVPIC_GetNumStaggerSchedules(), "Unknown Stagger Type");
    KVPICxKVF_SelectOrAddUnknown(Pattern, KVPIC_GetGeometricPatternIndexById(Brush.GetGeometricPatternId()),
                                 KVPIC_GetNumGeometricPatterns(), "Unknown Geometric Pattern");

    const int32_t libraryIndex = KVPIC_GetLibraryBrushIndexById(Brush.GetLibraryBrushId());
    if (libraryIndex >= 0) {
        LibraryPatterns->SetValueByIndex(libraryIndex);
    } else {
        if (LibraryPatterns->GetNumImages() <= KVPIC_GetNumLibraryBrushes()) {
            KVPIC_Brush shown = Brush;
            shown.SetBrushCategoryId(KVPIC_BrushCategoryId_Pattern_Library);
            LibraryPatterns->AddImage(KVPICxKVF_BrushQueryDialogBox::CreateImageFromBrush(shown),
                                      KV_String("Unknown Library Pattern") + KVPICxKVF_GetUpgradeMessage(),
                                      KV_String());
        }
        LibraryPatterns->SetValueByIndex(KVPIC_GetNumLibraryBrushes());
    }
    InsureUserInterfaceUpToDate();
}

void KVPICxKVF_BrushQueryDialogBox_ControlManager::HandleNotification(KVF_NotificationMessage &message,
                                                                      bool secondTry) {
    if (!secondTry) {
        const int32_t page = CategoryContainer->GetSelectionByIndex();
        if (page >= 0 && page < NumKnownPages)
            Brush.SetBrushCategoryId(page);
        Brush.SetSolidColor(SolidColor->GetValue());
        Brush.SetOpacityInPercent(Opacity->GetValue());
        Brush.SetGeometricPatternSize(PatternSize->GetValue());
        Brush.SetGeometricPatternSpacing_X(SpacingX->GetValue());
        Brush.SetGeometricPatternSpacing_Y(SpacingY->GetValue());
        Brush.SetPatternImageFileName(ImageFile->GetFilename());
        Brush.SetWhiteIsTransparent(WhiteTransparent->GetValue());
        Brush.SetShouldRecolor(Recolor->IsChecked(0));
        Brush.SetRecolorOldColor1(RecolorColors[0]->GetValue());
        Brush.SetRecolorOldColor2(RecolorColors[1]->GetValue());
        Brush.SetRecolorNewColor1(RecolorColors[2]->GetValue());
        Brush.SetRecolorNewColor2(RecolorColors[3]->GetValue());
        // An entry for an unknown value keeps the value the brush came with.
        if (const int32_t i = Stagger->GetValueByIndex(); i < KVPIC_GetNumStaggerSchedules())
            Brush.SetStaggerScheduleId(KVPIC_GetStaggerScheduleByIndex(i).Id);
        if (const int32_t i = Pattern->GetValueByIndex(); i < KVPIC_GetNumGeometricPatterns())
            Brush.SetGeometricPatternId(KVPIC_GetGeometricPatternByIndex(i).Id);
        if (const int32_t i = LibraryPatterns->GetValueByIndex(); i >= 0 && i < KVPIC_GetNumLibraryBrushes())
            Brush.SetLibraryBrushId(KVPIC_GetLibraryBrushByIndex(i).Id);
        InsureUserInterfaceUpToDate();
    }
    KVF_ColumnGlyph::HandleNotification(message, secondTry);
}

void KVPICxKVF_BrushQueryDialogBox_ControlManager::ShowHolder(KVF_SelectableClientNullContainerGlyph *holder,
                                                              KVF_Glyph *client, bool show, bool &shown) {
    if (show == shown)
        return;
    shown = show;
    if (show)
        holder->SelectClient(client);
    else
        holder->SelectNullClient();
}

void KVPICxKVF_BrushQueryDialogBox_ControlManager::InsureUserInterfaceUpToDate() {
    const int32_t category = Brush.GetBrushCategoryId();
    const bool pattern = category == KVPIC_BrushCategoryId_Pattern_Geometric ||
                         category == KVPIC_BrushCategoryId_Pattern_Library ||
                         category == KVPIC_BrushCategoryId_Pattern_ImageFile;
    ShowHolder(RecolorHolder, RecolorClient, pattern, RecolorShown);
    ShowHolder(StaggerHolder, StaggerTable, pattern, StaggerShown);
    ShowHolder(WhiteTransparentHolder, WhiteTransparentClient,
               category == KVPIC_BrushCategoryId_Pattern_Geometric, WhiteTransparentShown);
    if (category == KVPIC_BrushCategoryId_Pattern_Geometric &&
        Brush.GetGeometricPatternId() != LabelledPatternId)
        RelabelPatternRows(Brush.GetGeometricPatternId());
    Display->SetValue(Brush);
}

void KVPICxKVF_BrushQueryDialogBox_ControlManager::RelabelPatternRows(int32_t patternId) {
    LabelledPatternId = patternId;
    const PatternRowsType &rows = GetPatternRows(patternId);
    PatternTable->SetClient(SizeRowIndex, 0, rows.SizeLabel, DefaultTextColor(), DefaultBackgroundColor());
    PatternTable->SetClient(HorizontalSpacingRowIndex, 0, rows.HorizontalSpacingLabel, DefaultTextColor(),
                            DefaultBackgroundColor());
    PatternTable->SetClient(VerticalSpacingRowIndex, 0, rows.VerticalSpacingLabel, DefaultTextColor(),
                            DefaultBackgroundColor());
    ShowHolder(SpacingXHolder, SpacingXRow, rows.ShowHorizontalSpacing, SpacingXShown);
    ShowHolder(SpacingYHolder, SpacingYRow, rows.ShowVerticalSpacing, SpacingYShown);
}

// ---- Dialog ----

KVPICxKVF_BrushQueryDialogBox::KVPICxKVF_BrushQueryDialogBox(const KVPIC_Brush &brush)
    : KVF_SimpleDialogBox("Select Fill Color or Pattern", ButtonsBelowRight, false), Brush(brush) {
    AddHelpTopic(HelpTopic, -1);
    // Without a configuration store the dialog simply keeps no layout.
    if (KV_RegistryFolder *folder = KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(DialogName))
        SetUserConfigurationFolder(folder);
}

KVPICxKVF_BrushQueryDialogBox::~KVPICxKVF_BrushQueryDialogBox() = default;

void KVPICxKVF_BrushQueryDialogBox::Init_AddClientControls(KVF_ColumnGlyph *organizer) {
    ControlManager = new KVPICxKVF_BrushQueryDialogBox_ControlManager;
    organizer->AddToEnd(ControlManager);
}

void KVPICxKVF_BrushQueryDialogBox::LoadControls() {
    ControlManager->SetBrush(Brush);
}

void KVPICxKVF_BrushQueryDialogBox::SaveControls() {
    Brush = ControlManager->GetBrush();
}

KVIMG_Image KVPICxKVF_BrushQueryDialogBox::CreateImageFromBrush(const KVPIC_Brush &brush) {
    const BrushRenderPicture picture(brush);
    const KVPIC_BBox box = picture.GetAxisAlignedBoundingBoxInUserCoords();
    KVPIC_PictureUtils_DrawOnImage::OptionsType options;
    options.SetImageSizeInPixels(KV_Point<int32_t>(int32_t(box.width), int32_t(box.height)),
                                 KVPICxKVF_GetThumbnailPixelsPerInch());
    return KVPIC_PictureUtils_DrawOnImage::DrawOnImage(picture, options);
}
