#pragma once
// The symbol dialog "Select Symbol": one page per kind of point symbol (a geometric shape, a
// symbol of the built-in library, a symbol drawn from an image file) chosen from a dropdown, and a
// preview that can be shown against white, black, two busy patterns or a background brush of the
// user's. The opacity and the two colours are the same on every page: each change on one page is
// mirrored to the others. A symbol whose kind, shape or library symbol this program does not know
// is shown with an extra entry that says so and keeps that value while it stays chosen. The
// dialog remembers the preview's backgrounds in its configuration folder.

#include "KVF_ColumnGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVPIC_Brush.h"
#include "KVPIC_LibrarySymbols.h"
#include "KVPIC_Symbol.h"

#include <array>

class KVF_ButtonGlyph;
class KVF_CheckBoxContainerGlyph;
class KVF_ColorInputGlyph;
class KVF_DropdownSelectableClientContainerGlyph;
class KVF_ExclusiveAlternativeControlGroupGlyph;
class KVF_FileNameInputGlyph;
class KVF_ImageSelectionGlyph;
class KVF_IntegerInputGlyph;
class KVF_IntegerInputWithSpinButtonGlyph;
class KVF_PropertyListGlyph;
class KVPICxKVF_SymbolDisplayGlyph;
class LibrarySymbolRequestedSizeInputGlyph;
template <class T> class KVF_ParameterizedStringListDropdownGlyph;

class KVPICxKVF_SymbolQueryDialogBox_ControlManager : public KVF_ColumnGlyph {
public:
    // The dialog's pages, in the order of the dropdown; an unknown kind gets a page after them.
    enum PageType : int32_t {
        Page_Geometric = 0,
        Page_Library = 1,
        Page_ImageFile = 2,
        Page_Unknown = 3,
    };
    // The preview's backgrounds, in the order of their buttons.
    enum BackgroundType : int32_t {
        Background_White = 0,
        Background_Black = 1,
        Background_BusyOne = 2,
        Background_BusyTwo = 3,
        Background_Custom = 4,
    };

    KVPICxKVF_SymbolQueryDialogBox_ControlManager(bool hideColorControls,
                                                  const KVPIC_Brush &currentBackground,
                                                  const KVPIC_Brush &customBackground);
    ~KVPICxKVF_SymbolQueryDialogBox_ControlManager() override;

    // Loads every control from the symbol.
    void SetSymbol(const KVPIC_Symbol &symbol);
    const KVPIC_Symbol &GetSymbol() const { return Symbol; }

    // Every notification from the controls rebuilds the symbol from them first; the background
    // buttons then change the preview's background.
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    // Fits the library size list to the chosen library symbol and updates the preview.
    void InsureUserInterfaceUpToDate();
    void SetCurrentSymbolDisplayBackgroundBrush(const KVPIC_Brush &brush);

    void SelectWhiteBackground();
    void SelectBlackBackground();
    void SelectBusyBackgroundOne();
    void SelectBusyBackgroundTwo();
    // Runs the brush dialog on the custom background; a cancel keeps the previous background.
    void SelectCustomBackground();

    const KVPIC_Brush &GetCurrentBackgroundBrush() const { return CurrentBackground; }
    const KVPIC_Brush &GetCustomBackgroundBrush() const { return CustomBackground; }

    // The controls, for the dialog's owners and tests; the colour inputs are null when hidden.
    KVF_DropdownSelectableClientContainerGlyph *GetCategoryContainer() const { return CategoryContainer; }
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *GetShapeDropdown() const { return Shape; }
    KVF_IntegerInputWithSpinButtonGlyph *GetSizeInput() const { return Size; }
    KVF_IntegerInputWithSpinButtonGlyph *GetLineWidthInput() const { return LineWidth; }
    KVF_IntegerInputWithSpinButtonGlyph *GetHaloWidthInput() const { return HaloWidth; }
    // Symbol and halo colour of a page (geometric, library, image: new colours 1 and 2).
    KVF_ColorInputGlyph *GetColorInput(PageType page, int32_t which) const { return Colors[page][which]; }
    KVF_IntegerInputGlyph *GetOpacityInput(PageType page) const { return Opacities[page]; }
    KVF_FileNameInputGlyph *GetImageFileInput() const { return ImageFile; }
    KVF_ImageSelectionGlyph *GetLibrarySymbols() const { return LibrarySymbols; }
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *GetLibrarySizeDropdown() const;
    KVF_CheckBoxContainerGlyph *GetRecolorContainer() const { return Recolor; }
    KVF_ColorInputGlyph *GetRecolorOldColorInput(int32_t which) const { return RecolorOld[which]; }
    KVF_ExclusiveAlternativeControlGroupGlyph *GetHotspotChoice() const { return Hotspot; }
    KVF_IntegerInputGlyph *GetHotspotInput(int32_t axis) const { return axis == 0 ? HotspotX : HotspotY; }
    KVPICxKVF_SymbolDisplayGlyph *GetDisplay() const { return Display; }
    KVF_ButtonGlyph *GetBackgroundButton(BackgroundType which) const { return BackgroundButtons[which]; }

    // The library list's thumbnail of a symbol.
    static KVIMG_Image CreateImageFromSymbol(const KVPIC_Symbol &symbol);

private:
    KVF_Glyph *CreateGeometricPage();
    KVF_Glyph *CreateLibraryPage();
    KVF_Glyph *CreateImageFilePage();
    KVF_Glyph *CreatePreviewRow();
    void RespondToBackgroundButton(const KVF_Glyph *button);
    // The opacity input of a page and, unless hidden, its two colour inputs.
    void AddOpacityAndColors(KVF_PropertyListGlyph *page, PageType which, const char *firstColorLabel,
                             const char *secondColorLabel);

    KVPIC_Symbol Symbol;
    bool HideColorControls;
    KVF_DropdownSelectableClientContainerGlyph *CategoryContainer = nullptr;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *Shape = nullptr;
    KVF_IntegerInputWithSpinButtonGlyph *Size = nullptr;
    KVF_IntegerInputWithSpinButtonGlyph *LineWidth = nullptr;
    KVF_IntegerInputWithSpinButtonGlyph *HaloWidth = nullptr;
    // Per known page: symbol colour and halo colour (null when hidden), and the opacity.
    std::array<std::array<KVF_ColorInputGlyph *, 2>, 3> Colors{};
    std::array<KVF_IntegerInputGlyph *, 3> Opacities{};
    KVF_FileNameInputGlyph *ImageFile = nullptr;
    KVF_ImageSelectionGlyph *LibrarySymbols = nullptr;
    LibrarySymbolRequestedSizeInputGlyph *LibrarySize = nullptr;
    KVF_CheckBoxContainerGlyph *Recolor = nullptr;
    std::array<KVF_ColorInputGlyph *, 2> RecolorOld{};
    KVF_ExclusiveAlternativeControlGroupGlyph *Hotspot = nullptr;
    KVF_IntegerInputGlyph *HotspotX = nullptr;
    KVF_IntegerInputGlyph *HotspotY = nullptr;
    KVPICxKVF_SymbolDisplayGlyph *Display = nullptr;
    std::array<KVF_ButtonGlyph *, 5> BackgroundButtons{};
    int32_t NumLibrarySymbols = 0;
    KV_Array<KVPIC_LibrarySymbolMetadataType> LibraryMetadata;
    KVPIC_Brush CurrentBackground;
    KVPIC_Brush CustomBackground;
};

class KVPICxKVF_SymbolQueryDialogBox : public KVF_SimpleDialogBox {
public:
    explicit KVPICxKVF_SymbolQueryDialogBox(bool hideColorControls);
    ~KVPICxKVF_SymbolQueryDialogBox() override;

    void SetSymbol(const KVPIC_Symbol &symbol) { Symbol = symbol; }
    KVPIC_Symbol GetSymbol() const { return Symbol; }
    KVPICxKVF_SymbolQueryDialogBox_ControlManager *GetControlManager() const { return ControlManager; }

    // Keeps the preview's two backgrounds for the next dialog, whether OK or Cancel closed it.
    void Close() override;
    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override;
    void LoadControls() override;
    void SaveControls() override;

    // The configuration keys of the preview's backgrounds.
    static const char *const CurrentBackgroundKey;
    static const char *const CustomBackgroundKey;

private:
    KVPICxKVF_SymbolQueryDialogBox_ControlManager *ControlManager = nullptr;
    KVPIC_Symbol Symbol;
    bool HideColorControls;
};
