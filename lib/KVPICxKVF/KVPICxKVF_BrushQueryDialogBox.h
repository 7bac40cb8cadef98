#pragma once
// The brush dialog "Select Fill Color or Pattern": one page per kind of fill (a solid colour, a
// geometric pattern, a pattern from the built-in library, a pattern from an image file) chosen
// from a dropdown, under which the recolouring, opacity, transparent-white and row-staggering
// options stand, and a preview of the brush being edited. Only the options that the chosen kind
// uses are shown. A brush whose kind, pattern, library pattern or staggering this program does
// not know is shown with an extra entry that says so and keeps that value while it stays chosen.

#include "KVF_ColumnGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVPIC_Brush.h"

#include <array>

class KVF_CheckBoxContainerGlyph;
class KVF_CheckBoxGlyph;
class KVF_ColorInputGlyph;
class KVF_DropdownSelectableClientContainerGlyph;
class KVF_FileNameInputGlyph;
class KVF_ImageSelectionGlyph;
class KVF_IntegerInputGlyph;
class KVF_IntegerInputWithSpinButtonGlyph;
class KVF_RowGlyph;
class KVF_SelectableClientNullContainerGlyph;
class KVF_TableLayoutGlyph;
class KVPICxKVF_BrushDisplayGlyph;
template <class T> class KVF_ParameterizedStringListDropdownGlyph;

class KVPICxKVF_BrushQueryDialogBox_ControlManager : public KVF_ColumnGlyph {
public:
    // The dialog's pages, in the order of the dropdown; an unknown kind gets a page after them.
    enum PageType : int32_t {
        Page_Solid = 0,
        Page_Geometric = 1,
        Page_Library = 2,
        Page_ImageFile = 3,
        Page_Unknown = 4,
    };

    KVPICxKVF_BrushQueryDialogBox_ControlManager();
    ~KVPICxKVF_BrushQueryDialogBox_ControlManager() override;

    // Loads every control from the brush.
    void SetBrush(const KVPIC_Brush &brush);
    const KVPIC_Brush &GetBrush() const { return Brush; }

    // Every notification from the controls rebuilds the brush from them first.
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    // Shows the options of the brush's kind, labels the pattern rows and updates the preview.
    void InsureUserInterfaceUpToDate();

    // The controls, for the dialog's owners and tests.
    KVF_DropdownSelectableClientContainerGlyph *GetCategoryContainer() const { return CategoryContainer; }
    KVF_ColorInputGlyph *GetSolidColorInput() const { return SolidColor; }
    KVF_IntegerInputGlyph *GetOpacityInput() const { return Opacity; }
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *GetPatternDropdown() const { return Pattern; }
    KVF_IntegerInputWithSpinButtonGlyph *GetPatternSizeInput() const { return PatternSize; }
    KVF_IntegerInputWithSpinButtonGlyph *GetHorizontalSpacingInput() const { return SpacingX; }
    KVF_IntegerInputWithSpinButtonGlyph *GetVerticalSpacingInput() const { return SpacingY; }
    KVF_TableLayoutGlyph *GetPatternTable() const { return PatternTable; }
    KVF_SelectableClientNullContainerGlyph *GetHorizontalSpacingHolder() const { return SpacingXHolder; }
    KVF_SelectableClientNullContainerGlyph *GetVerticalSpacingHolder() const { return SpacingYHolder; }
    KVF_ImageSelectionGlyph *GetLibraryPatterns() const { return LibraryPatterns; }
    KVF_FileNameInputGlyph *GetImageFileInput() const { return ImageFile; }
    KVF_CheckBoxGlyph *GetWhiteTransparentCheckBox() const { return WhiteTransparent; }
    KVF_CheckBoxContainerGlyph *GetRecolorContainer() const { return Recolor; }
    // Old colour 1, old colour 2, new colour 1, new colour 2.
    KVF_ColorInputGlyph *GetRecolorInput(int32_t index) const { return RecolorColors[index]; }
    KVF_SelectableClientNullContainerGlyph *GetWhiteTransparentHolder() const {
        return WhiteTransparentHolder;
    }
    KVF_SelectableClientNullContainerGlyph *GetRecolorHolder() const { return RecolorHolder; }
    KVF_SelectableClientNullContainerGlyph *GetStaggerHolder() const { return StaggerHolder; }
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *GetStaggerDropdown() const { return Stagger; }
    KVPICxKVF_BrushDisplayGlyph *GetDisplay() const { return Display; }

    // The rows of the pattern table whose labels follow the pattern.
    static constexpr int32_t SizeRowIndex = 1;
    static constexpr int32_t HorizontalSpacingRowIndex = 2;
    static constexpr int32_t VerticalSpacingRowIndex = 3;

private:
    KVF_Glyph *CreateSolidPage();
    KVF_Glyph *CreateGeometricPage();
    KVF_Glyph *CreateLibraryPage();
    KVF_Glyph *CreateImageFilePage();
    KVF_Glyph *CreateRecolorBox();
    KVF_Glyph *CreateOptionsRow();
    void RelabelPatternRows(int32_t patternId);
    // Shows the holder's client or nothing, touching the holder only when that changes.
    static void ShowHolder(KVF_SelectableClientNullContainerGlyph *holder, KVF_Glyph *client, bool show,
                           bool &shown);

    KVPIC_Brush Brush;
    KVF_DropdownSelectableClientContainerGlyph *CategoryContainer = nullptr;
    KVF_ColorInputGlyph *SolidColor = nullptr;
    KVF_IntegerInputGlyph *Opacity = nullptr;
    KVF_TableLayoutGlyph *PatternTable = nullptr;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *Pattern = nullptr;
    KVF_IntegerInputWithSpinButtonGlyph *PatternSize = nullptr;
    KVF_IntegerInputWithSpinButtonGlyph *SpacingX = nullptr;
    KVF_IntegerInputWithSpinButtonGlyph *SpacingY = nullptr;
    KVF_RowGlyph *SpacingXRow = nullptr;
    KVF_RowGlyph *SpacingYRow = nullptr;
    KVF_SelectableClientNullContainerGlyph *SpacingXHolder = nullptr;
    KVF_SelectableClientNullContainerGlyph *SpacingYHolder = nullptr;
    KVF_ImageSelectionGlyph *LibraryPatterns = nullptr;
    KVF_FileNameInputGlyph *ImageFile = nullptr;
    KVF_CheckBoxGlyph *WhiteTransparent = nullptr;
    KVF_CheckBoxContainerGlyph *Recolor = nullptr;
    std::array<KVF_ColorInputGlyph *, 4> RecolorColors{};
    KVF_SelectableClientNullContainerGlyph *WhiteTransparentHolder = nullptr;
    KVF_SelectableClientNullContainerGlyph *RecolorHolder = nullptr;
    KVPICxKVF_BrushDisplayGlyph *Display = nullptr;
    // The pattern id for which the rows were last labelled.
    int32_t LabelledPatternId = -9999;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *Stagger = nullptr;
    KVF_TableLayoutGlyph *StaggerTable = nullptr;
    KVF_SelectableClientNullContainerGlyph *StaggerHolder = nullptr;
    KVF_Glyph *WhiteTransparentClient = nullptr;
    KVF_Glyph *RecolorClient = nullptr;
    // Whether each holder shows its client.
    bool WhiteTransparentShown = true;
    bool RecolorShown = true;
    bool StaggerShown = true;
    bool SpacingXShown = true;
    bool SpacingYShown = true;
};

class KVPICxKVF_BrushQueryDialogBox : public KVF_SimpleDialogBox {
public:
    explicit KVPICxKVF_BrushQueryDialogBox(const KVPIC_Brush &brush);
    ~KVPICxKVF_BrushQueryDialogBox() override;

    void SetBrush(const KVPIC_Brush &brush) { Brush = brush; }
    KVPIC_Brush GetBrush() const { return Brush; }
    KVPICxKVF_BrushQueryDialogBox_ControlManager *GetControlManager() const { return ControlManager; }

    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override;
    void LoadControls() override;
    void SaveControls() override;

    // The library pattern's thumbnail as the dialog lists it.
    static KVIMG_Image CreateImageFromBrush(const KVPIC_Brush &brush);

private:
    KVPICxKVF_BrushQueryDialogBox_ControlManager *ControlManager = nullptr;
    KVPIC_Brush Brush;
};
