/*
 * Lets the user edit a point symbol on one page per symbol category, with a live preview against a
 * choice of backgrounds. LoadControls hands the dialog's symbol to the control manager, which
 * works on its own copy, and SaveControls takes the result back. In between, HandleNotification
 * reads the controls into that copy, and InsureUserInterfaceUpToDate then settles the library size
 * and redraws the preview. List positions double as table indices throughout, with an unknown
 * value in the extra position behind the table. The preview backgrounds are read from the user's
 * configuration folder when the controls are built and written back by Close.
 */
#include "KVPICxKVF_SymbolQueryDialogBox.h"

#include "KVF_ButtonGlyph.h"
#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColorInputGlyph.h"
#include "KVF_DropdownSelectableClientContainerGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_ImageSelectionGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NullContainerGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_PropertyListGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_SpinButtonGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVPIC_GeometricSymbol.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "KVPICxKVF_BrushQueryDialogBox.h"
#include "KVPICxKVF_StyleEditorSupport.h"
#include "KVPICxKVF_SymbolInputGlyph.h"
#include "KV_Exception.h"
#include "KV_ToString.h"

#include <cstdlib>

// The library page's size choice: the sizes the chosen library symbol comes in, or 24 and 36 for
// one that names none, with the entry nearest to the size the user asked for selected.
class LibrarySymbolRequestedSizeInputGlyph : public KVF_NullContainerGlyph {
public:
    // The list shows the default sizes at once, but SizeTable stays empty. Until a symbol's sizes
    // have been loaded, GetValue therefore answers the requested size as it is, without rounding
    // it to a listed one.
    LibrarySymbolRequestedSizeInputGlyph() {
        Dropdown = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(KV_String("888"));
        Dropdown->SetElements(SizeTexts(DefaultSizes()).GetIterator());
        SetClient(Dropdown);
    }
    ~LibrarySymbolRequestedSizeInputGlyph() override = default;

    void SetRequestedSize(int32_t size) { RequestedSize = size; }
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *GetDropdown() const { return Dropdown; }

    // Refills the list when the symbol's sizes differ from the listed ones and answers the size
    // to use.
    int32_t NoteLibrarySymbolMetadataUpdate(const KVPIC_LibrarySymbolMetadataType &metadata) {
        // The selection is left alone while the sizes are unchanged. A symbol that names no sizes
        // differs from a filled table, so the list is then rebuilt from the defaults and the entry
        // chosen again from RequestedSize.
        if (!SameSizes(metadata.Sizes, SizeTable)) {
            SizeTable = metadata.Sizes.GetLength() > 0 ? metadata.Sizes : DefaultSizes();
            Dropdown->SetElements(SizeTexts(SizeTable).GetIterator());
            // The nearest size; of two equally near, the later one.
            long best = 9999999;
            int32_t bestIndex = 0;
            // With 24 and 36 listed, a request for 28 has the distances 4 and 8 and selects 24. A
            // request for 30 has 6 and 6, and because the comparison is <=, the later entry, 36,
            // wins.
            for (int32_t i = 0; i < SizeTable.GetLength(); ++i)
                if (const long d = std::labs(SizeTable[i] - RequestedSize); d <= best) {
                    best = d;
                    bestIndex = i;
                }
            Dropdown->SetValueByIndex(bestIndex);
        }
        return GetValue();
    }
    int32_t GetValue() const {
        return SizeTable.GetLength() > 0 ? int32_t(SizeTable[int32_t(Dropdown->GetValueByIndex())])
                                         : RequestedSize;
    }
    // Remembers the user's own choice as the new request, so that a symbol with other sizes,
    // picked later, gets the entry nearest to it. A selection made by the refill does not go
    // through here by itself.
    void HandleNotification(KVF_NotificationMessage &, bool secondTry) override {
        if (!secondTry && SizeTable.GetLength() > 0)
            RequestedSize = int32_t(SizeTable[int32_t(Dropdown->GetValueByIndex())]);
    }

private:
    static KV_Array<long> DefaultSizes() {
        KV_Array<long> sizes;
        sizes.SetLength(2, 0);
        sizes[0] = 24;
        sizes[1] = 36;
        return sizes;
    }
    // Keeps the order of the sizes, since the dropdown's index is used directly as an index into
    // SizeTable.
    static KV_List<KV_String> SizeTexts(const KV_Array<long> &sizes) {
        KV_List<KV_String> texts;
        for (int32_t i = 0; i < sizes.GetLength(); ++i)
            texts.AddToTail(KV_ToString(int32_t(sizes[i])));
        return texts;
    }
    // The order counts: 24, 36 and 36, 24 are different lists, as the positions are what the
    // selection refers to.
    static bool SameSizes(const KV_Array<long> &a, const KV_Array<long> &b) {
        if (a.GetLength() != b.GetLength())
            return false;
        for (int32_t i = 0; i < a.GetLength(); ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

    int32_t RequestedSize = 24;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *Dropdown = nullptr;
    KV_Array<long> SizeTable;
};

namespace {

const char *const DialogName = "KVPICxKVF_SymbolQueryDialogBox";
const char *const HelpTopic = "KVF_SymbolControl_id";

using Manager = KVPICxKVF_SymbolQueryDialogBox_ControlManager;

// The order must follow the symbol category ids, because a page index is cast to a category id and
// a category id selects a page.
const char *const PageLabels[] = {"Geometric Symbol", "Symbol from Library", "Symbol from Image File"};
constexpr int32_t NumKnownPages = 3;

// The hotspot that stands for the symbol's centre.
const KV_Point<int32_t> CentreHotspot(-9999, -9999);

// The preview's background buttons, in the order of BackgroundType.
const char *const BackgroundButtonTexts[] = {" White Background ", " Black Background ",
                                             " Busy Background One ", " Busy Background Two ",
                                             " Custom Background "};

// The input starts at 1 and ends at 255. The minimum is 1 for size and line width and 0 for the
// halo, which may be absent.
KVF_IntegerInputWithSpinButtonGlyph *SpinInput(int32_t minimum) {
    return new KVF_IntegerInputWithSpinButtonGlyph(1, minimum, 255, 3);
}

KVF_IntegerInputGlyph *OpacityInput() {
    return new KVF_IntegerInputGlyph(100, 0, 100, 3);
}

// The size of a library thumbnail: 40 pseudo-pixels each way.
KV_Point<int32_t> GetLibrarySymbolExampleSizeInPixels() {
    // 32 units hold the symbol, which CreateLibraryPage requests at size 32, and 8 more leave a
    // margin of about 4 on each side. Where a unit is one pixel, the result is 32 + 8 = 40.
    const KV_Point<int32_t> one = KVF_GetSizeMetric(KVF_SizeMetric_Space1);
    const KV_Point<int32_t> eight = KVF_GetSizeMetric(KVF_SizeMetric_Space8);
    return KV_Point<int32_t>(32 * one.x + eight.x, 32 * one.y + eight.y);
}

// For sizes 24 and 36 the text ends in "available sizes = 24, 36"; for a symbol that names none,
// nothing follows the equals sign.
KV_String LibraryEntryText(const KVPIC_LibrarySymbolMetadataType &metadata) {
    KV_String text = metadata.Name + "   \t   available sizes = ";
    for (int32_t i = 0; i < metadata.Sizes.GetLength(); ++i) {
        if (i)
            text += ", ";
        text += KV_ToString(int32_t(metadata.Sizes[i]));
    }
    return text;
}

} // namespace

// ---- Control manager ----

Manager::KVPICxKVF_SymbolQueryDialogBox_ControlManager(bool hideColorControls,
                                                       const KVPIC_Brush &currentBackground,
                                                       const KVPIC_Brush &customBackground)
    : KVF_ColumnGlyph(ColumnJustify_Center), HideColorControls(hideColorControls),
      CurrentBackground(currentBackground), CustomBackground(customBackground) {
    // The metadata has to be loaded before the pages are created, as CreateLibraryPage fills its
    // list from it. NumLibrarySymbols then marks the border between known symbols and the extra
    // entry.
    KVPIC_GetMetadataForAllLibrarySymbols(LibraryMetadata);
    NumLibrarySymbols = LibraryMetadata.GetLength();
    CategoryContainer = new KVF_DropdownSelectableClientContainerGlyph(0);
    CategoryContainer->AddClient(PageLabels[Page_Geometric], CreateGeometricPage());
    CategoryContainer->AddClient(PageLabels[Page_Library], CreateLibraryPage());
    CategoryContainer->AddClient(PageLabels[Page_ImageFile], CreateImageFilePage());
    AddToEnd(CategoryContainer);
    AddToEnd(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space24));
    AddToEnd(CreatePreviewRow());
    AddToEnd(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space8));
}

Manager::~KVPICxKVF_SymbolQueryDialogBox_ControlManager() = default;

// Creates a page's opacity and colour inputs but adds only the colours, and those only when labels
// are given; the caller places the opacity input itself. With hidden colour controls no colour
// input is created, so each later use of Colors has to test HideColorControls first.
void Manager::AddOpacityAndColors(KVF_PropertyListGlyph *page, PageType which, const char *firstColorLabel,
                                  const char *secondColorLabel) {
    if (!HideColorControls) {
        Colors[which][0] = new KVF_ColorInputGlyph(KVR_Black);
        Colors[which][1] = new KVF_ColorInputGlyph(KVR_Black);
        if (firstColorLabel) {
            page->Add(firstColorLabel, Colors[which][0]);
            page->Add(secondColorLabel, Colors[which][1]);
        }
    }
    Opacities[which] = OpacityInput();
}

KVF_Glyph *Manager::CreateGeometricPage() {
    auto *page = new KVF_PropertyListGlyph;
    Shape = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(
        KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    // Added in table order, so that a position in the dropdown is also the index SetSymbol selects
    // and HandleNotification looks up.
    for (int32_t i = 0; i < KVPIC_GetNumGeometricSymbols(); ++i)
        Shape->AddElement(KVPIC_GetGeometricSymbolByIndex(i).Name);
    page->Add("Shape", Shape);
    Size = SpinInput(1);
    page->Add("Size", Size, "  (1 to 255)");
    LineWidth = SpinInput(1);
    page->Add("Line Width", LineWidth, "  (1 to 255)");
    HaloWidth = SpinInput(0);
    page->Add("Halo Width", HaloWidth, "  (0 to 255)");
    AddOpacityAndColors(page, Page_Geometric, "Symbol Color", "Halo Color");
    page->Add("Opacity", Opacities[Page_Geometric], "%");
    return page;
}

KVF_Glyph *Manager::CreateLibraryPage() {
    auto *page = new KVF_PropertyListGlyph;
    LibrarySymbols = new KVF_ImageSelectionGlyph;
    // The thumbnails are already rendered at the screen's scaled size and must not be scaled a
    // second time.
    LibrarySymbols->SetImagesAreInPseudoPixels(false);
    LibrarySymbols->SetKeywordSearchMode(true);
    // One image per metadata entry and in the same order: the list's index is used to look up
    // LibraryMetadata. The thumbnails are black and white whatever the edited symbol's colours
    // are.
    for (int32_t i = 0; i < NumLibrarySymbols; ++i) {
        const KVPIC_LibrarySymbolMetadataType &metadata = LibraryMetadata[i];
        KVPIC_Symbol thumbnail(metadata.Name, KVR_Black, KVR_White);
        thumbnail.SetLibrarySymbolRequestedSize(32);
        LibrarySymbols->AddImage(CreateImageFromSymbol(thumbnail), LibraryEntryText(metadata),
                                 metadata.Keywords);
    }
    page->Add("Symbol", LibrarySymbols);
    LibrarySize = new LibrarySymbolRequestedSizeInputGlyph;
    page->Add("Size", LibrarySize);
    AddOpacityAndColors(page, Page_Library, "Symbol Color", "Halo Color");
    page->Add("Opacity", Opacities[Page_Library], "%");
    return page;
}

KVF_Glyph *Manager::CreateImageFilePage() {
    auto *page = new KVF_PropertyListGlyph;
    ImageFile = KVPICxKVF_CreateImageFileNameInput("KVPICxKVF_SymbolQueryDialogBox_SymbolImageFileName");
    page->Add("Image File", ImageFile);

    // Alternative 0 is the centre and 1 the typed coordinates; SetSymbol and HandleNotification
    // depend on this order.
    Hotspot = new KVF_ExclusiveAlternativeControlGroupGlyph;
    Hotspot->AddToBottom("Center of symbol", nullptr,
                         KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Beside);
    auto *coordinates = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    // Negative coordinates are accepted, so a hotspot may lie outside the image.
    HotspotX = new KVF_IntegerInputGlyph(0, -10000, 10000, 3);
    HotspotY = new KVF_IntegerInputGlyph(0, -10000, 10000, 3);
    coordinates->AddToEnd(HotspotX);
    coordinates->AddToEnd(new KVF_StoredLabelGlyph(" ,  "));
    coordinates->AddToEnd(HotspotY);
    Hotspot->AddToBottom("Pixel coordinates  ", coordinates,
                         KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Beside);
    page->AddLabel_TopJustified("Hotspot");
    page->AddControl(Hotspot);

    // The image page's colours are the recolouring's new colours, inside the recolour box.
    AddOpacityAndColors(page, Page_ImageFile, nullptr, nullptr);
    if (!HideColorControls) {
        // Each row reads "old colour, is recolored to, new colour". The third column takes the
        // inputs that AddOpacityAndColors created just before, so that call has to come first.
        // Like the colours, the recolour box exists only when colour controls are shown.
        auto *colors = new KVF_TableLayoutGlyph(2, 3);
        for (int32_t row = 0; row < 2; ++row) {
            RecolorOld[row] = new KVF_ColorInputGlyph(KVR_Black);
            colors->SetClient(row, 0, RecolorOld[row]);
            colors->SetClient(row, 1, "is recolored to", KVF_Color(KVF_ColorMetric_DialogText),
                              KVF_Color(KVF_ColorMetric_DialogBackground));
            colors->SetClient(row, 2, Colors[Page_ImageFile][row]);
        }
        Recolor = new KVF_CheckBoxContainerGlyph(" ", colors);
        page->AddLabel_TopJustified("Recolor");
        page->AddControl(Recolor);
    }
    page->Add("Opacity", Opacities[Page_ImageFile], "%");
    return page;
}

KVF_Glyph *Manager::CreatePreviewRow() {
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    const KV_Point<int32_t> unit = KVF_GetSizeMetric(KVF_SizeMetric_Space32);
    row->SetInterglyphMargin(unit.x);
    // The preview starts with a default symbol and measures 16 by 6 units of 32, that is 512 by
    // 192 where a unit is one pixel. SetSymbol supplies the symbol to edit.
    Display = new KVPICxKVF_SymbolDisplayGlyph(KVPIC_Symbol(), KV_Point<int32_t>(16 * unit.x, 6 * unit.y),
                                               KVPICxKVF_SymbolDisplayGlyph::Flag_Interactive);
    Display->SetBackgroundBrush(CurrentBackground);
    row->AddToEnd(Display);
    auto *buttons = new KVF_ColumnGlyph(ColumnJustify_Left);
    buttons->SetHorizontallyStretchable(false);
    buttons->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).y);
    // The position in this array is what RespondToBackgroundButton uses to tell the buttons apart,
    // so the texts and BackgroundType must keep the same order.
    for (size_t i = 0; i < BackgroundButtons.size(); ++i) {
        auto *button = new KVF_StandardTextButtonGlyph(BackgroundButtonTexts[i]);
        BackgroundButtons[i] = button;
        buttons->AddToEnd(button);
    }
    row->AddToEnd(new KVF_StoredTextClientLabelGlyph(buttons, "View symbol against a...",
                                                     KVF_ClientLabelGlyph::LabelPosition_AboveIndented));
    return row;
}

KVF_ParameterizedStringListDropdownGlyph<KV_String> *Manager::GetLibrarySizeDropdown() const {
    return LibrarySize->GetDropdown();
}

// Fills the controls of every page, not just the visible one, so that switching the category shows
// the values the symbol already carries. The copy in Symbol also preserves what the controls
// cannot show, such as an unknown category or shape.
void Manager::SetSymbol(const KVPIC_Symbol &symbol) {
    Symbol = symbol;
    const int32_t category = Symbol.GetSymbolCategoryId();
    KVPICxKVF_SelectPageOrAddUnknown(CategoryContainer, category, NumKnownPages, Page_Unknown,
                                     "Unknown Symbol Type");
    Size->SetValue(Symbol.GetGeometricSymbolSize());
    LineWidth->SetValue(Symbol.GetGeometricSymbolLineWidth());
    HaloWidth->SetValue(Symbol.GetGeometricSymbolHaloWidth());
    // The controls work in whole percent while the symbol keeps an alpha: 128 gives (12800 + 127)
    // / 255 = 50.
    const int32_t opacity = KVPICxKVF_AlphaToOpacityInPercent(Symbol.GetAlpha());
    for (KVF_IntegerInputGlyph *input : Opacities)
        input->SetValue(opacity);
    // Must come before InsureUserInterfaceUpToDate at the end, which picks the library size
    // nearest to this request.
    LibrarySize->SetRequestedSize(Symbol.GetLibrarySymbolRequestedSize());
    ImageFile->SetFilename(Symbol.GetSymbolImageFileName());
    if (!HideColorControls) {
        for (auto &pageColors : Colors) {
            pageColors[0]->SetValue(Symbol.GetRecolorNewColor1());
            pageColors[1]->SetValue(Symbol.GetRecolorNewColor2());
        }
        Recolor->SetChecked(Symbol.GetShouldRecolor(), 0);
        RecolorOld[0]->SetValue(Symbol.GetRecolorOldColor1());
        RecolorOld[1]->SetValue(Symbol.GetRecolorOldColor2());
    }
    // The centre is stored as a special coordinate pair. It is shown as the first alternative with
    // zeros in the coordinate inputs, so that the pair itself does not appear there.
    if (Symbol.GetHotspot() == CentreHotspot) {
        Hotspot->SetValue(0);
        HotspotX->SetValue(0);
        HotspotY->SetValue(0);
    } else {
        Hotspot->SetValue(1);
        HotspotX->SetValue(Symbol.GetHotspot().x);
        HotspotY->SetValue(Symbol.GetHotspot().y);
    }

    KVPICxKVF_SelectOrAddUnknown(Shape, KVPIC_GetGeometricSymbolIndexById(Symbol.GetGeometricSymbolId()),
                                 KVPIC_GetNumGeometricSymbols(), "Unknown Geometric Symbol");

    // Looks the symbol up by name; the loop ends at the first match, and -1 remains when the
    // library does not have it.
    int32_t libraryIndex = -1;
    for (int32_t i = 0; i < NumLibrarySymbols && libraryIndex < 0; ++i)
        if (LibraryMetadata[i].Name == Symbol.GetLibrarySymbolId())
            libraryIndex = i;
    if (libraryIndex >= 0) {
        LibrarySymbols->SetValueByIndex(libraryIndex);
    } else {
        // The count exceeds NumLibrarySymbols once the extra image is there, so it is added only
        // once. It lands at index NumLibrarySymbols, which is selected below.
        if (LibrarySymbols->GetNumImages() <= NumLibrarySymbols) {
            KVPIC_Symbol shown = Symbol;
            // The symbol may currently belong to another category; the copy is switched to the
            // library one so that the thumbnail is drawn from the library id, and Symbol keeps its
            // own category.
            shown.SetSymbolCategoryId(KVPIC_SymbolCategoryId_Library);
            LibrarySymbols->AddImage(CreateImageFromSymbol(shown),
                                     KV_String("Unknown Library Symbol") + KVPICxKVF_GetUpgradeMessage(),
                                     KV_String());
        }
        LibrarySymbols->SetValueByIndex(NumLibrarySymbols);
    }
    // Comes last because it reads the library selection and the requested size set above, and then
    // shows the finished symbol.
    InsureUserInterfaceUpToDate();
}

// Reads all controls again on each first-pass notification instead of asking which one changed.
// The order matters: the visible page is copied to the others, the remaining values are collected,
// the preview is refreshed, and only then is a background button answered. The base gets the
// message in either pass.
void Manager::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    if (!secondTry) {
        const int32_t page = CategoryContainer->GetSelectionByIndex();
        // On the page for an unknown category nothing in this block runs, so the symbol keeps its
        // category, opacity and new colours.
        if (page >= 0 && page < NumKnownPages) {
            Symbol.SetSymbolCategoryId(KVPIC_SymbolCategoryIdType(page));
            // Opacity and colours are one value shown on every page.
            Symbol.SetOpacityInPercent(Opacities[page]->GetValue());
            // The percentage is computed back from the stored alpha, so the other pages show what
            // the symbol really holds. The visible page has to be the source, since the others
            // still show the previous value.
            const int32_t opacity = KVPICxKVF_AlphaToOpacityInPercent(Symbol.GetAlpha());
            for (int32_t other = 0; other < NumKnownPages; ++other)
                if (other != page)
                    Opacities[other]->SetValue(opacity);
            if (!HideColorControls) {
                Symbol.SetRecolorNewColor1(Colors[page][0]->GetValue());
                Symbol.SetRecolorNewColor2(Colors[page][1]->GetValue());
                // Without this copy, a later change of page would write that page's old colours
                // into the symbol.
                for (int32_t other = 0; other < NumKnownPages; ++other)
                    if (other != page) {
                        Colors[other][0]->SetValue(Symbol.GetRecolorNewColor1());
                        Colors[other][1]->SetValue(Symbol.GetRecolorNewColor2());
                    }
            }
        }
        Symbol.SetGeometricSymbolSize(Size->GetValue());
        Symbol.SetGeometricSymbolLineWidth(LineWidth->GetValue());
        Symbol.SetGeometricSymbolHaloWidth(HaloWidth->GetValue());
        // Provisional: InsureUserInterfaceUpToDate below sets the size again, after the list has
        // been adapted to the library symbol that is now selected.
        Symbol.SetLibrarySymbolRequestedSize(LibrarySize->GetValue());
        Symbol.SetSymbolImageFileName(ImageFile->GetFilename());
        if (!HideColorControls) {
            Symbol.SetShouldRecolor(Recolor->IsChecked(0));
            Symbol.SetRecolorOldColor1(RecolorOld[0]->GetValue());
            Symbol.SetRecolorOldColor2(RecolorOld[1]->GetValue());
        }
        Symbol.SetHotspot(Hotspot->GetValue() == 1
                              ? KV_Point<int32_t>(HotspotX->GetValue(), HotspotY->GetValue())
                              : CentreHotspot);
        // An entry for an unknown value keeps the value the symbol came with.
        if (const long i = Shape->GetValueByIndex(); i < KVPIC_GetNumGeometricSymbols())
            Symbol.SetGeometricSymbolId(KVPIC_GetGeometricSymbolByIndex(int32_t(i)).Id);
        // With 200 library symbols, 0 to 199 are names to store and 200 is the extra entry; that
        // one and a negative index leave the id untouched.
        if (const long i = LibrarySymbols->GetValueByIndex(); i >= 0 && i < NumLibrarySymbols)
            Symbol.SetLibrarySymbolId(LibraryMetadata[int32_t(i)].Name);
        InsureUserInterfaceUpToDate();

        // Handled after the controls have been read, because the background methods redraw the
        // preview from Symbol.
        if (auto *up = dynamic_cast<KVF_ButtonUpNotificationMessage *>(&message))
            RespondToBackgroundButton(up->GetButton());
    }
    KVF_ColumnGlyph::HandleNotification(message, secondTry);
}

// Compares the glyphs by identity. A button that is not one of the five, such as one inside
// another control, changes nothing.
void Manager::RespondToBackgroundButton(const KVF_Glyph *button) {
    if (button == BackgroundButtons[Background_White])
        SelectWhiteBackground();
    else if (button == BackgroundButtons[Background_Black])
        SelectBlackBackground();
    else if (button == BackgroundButtons[Background_BusyOne])
        SelectBusyBackgroundOne();
    else if (button == BackgroundButtons[Background_BusyTwo])
        SelectBusyBackgroundTwo();
    else if (button == BackgroundButtons[Background_Custom])
        SelectCustomBackground();
}

// Brings the size list, the symbol's requested size and the preview into line with the selected
// library symbol, whichever page is visible. This can change the size without the user touching
// the list: a request for 30 becomes 36 when the symbol comes in 24 and 36.
void Manager::InsureUserInterfaceUpToDate() {
    const long index = LibrarySymbols->GetValueByIndex();
    // An index outside the table, as for the unknown entry, yields metadata without sizes, which
    // the size input answers with its defaults or, before its first refill, with the requested
    // size.
    const KVPIC_LibrarySymbolMetadataType metadata = index >= 0 && index < NumLibrarySymbols
                                                         ? LibraryMetadata[int32_t(index)]
                                                         : KVPIC_LibrarySymbolMetadataType();
    Symbol.SetLibrarySymbolRequestedSize(LibrarySize->NoteLibrarySymbolMetadataUpdate(metadata));
    Display->SetValue(Symbol);
}

void Manager::SetCurrentSymbolDisplayBackgroundBrush(const KVPIC_Brush &brush) {
    CurrentBackground = brush;
    Display->SetBackgroundBrush(brush);
    // Setting the brush does not redraw; handing the display its symbol again does.
    Display->SetValue(Symbol);
}

void Manager::SelectWhiteBackground() {
    SetCurrentSymbolDisplayBackgroundBrush(KVPIC_Brush(KVR_White, 100));
}

void Manager::SelectBlackBackground() {
    SetCurrentSymbolDisplayBackgroundBrush(KVPIC_Brush(KVR_Black, 100));
}

void Manager::SelectBusyBackgroundOne() {
    SetCurrentSymbolDisplayBackgroundBrush(KVPIC_Brush(KVPIC_LibraryBrushId_Wetlands));
}

void Manager::SelectBusyBackgroundTwo() {
    // Recoloured with a dark and a light grey, so that the pattern tests a symbol against both.
    KVPIC_Brush brush(KVPIC_LibraryBrushId_Gravel3);
    brush.SetRecoloring(KVR_Color(0x2F, 0x2F, 0x2F), KVR_Color(0xEA, 0xEA, 0xEA));
    SetCurrentSymbolDisplayBackgroundBrush(brush);
}

void Manager::SelectCustomBackground() {
    // Starts from the last custom brush, even when another background is being shown.
    KVPICxKVF_BrushQueryDialogBox dialog(CustomBackground);
    try {
        dialog.Run();
    } catch (const KV_CancelCurrentOperationException &) {
        // Cancelling keeps both the custom brush and the current background. The exception is
        // stopped here so that the notification that opened the dialog is still processed to its
        // end.
        return;
    }
    CustomBackground = dialog.GetBrush();
    SetCurrentSymbolDisplayBackgroundBrush(CustomBackground);
}

KVIMG_Image Manager::CreateImageFromSymbol(const KVPIC_Symbol &symbol) {
    const KV_Point<int32_t> size = GetLibrarySymbolExampleSizeInPixels();
    // There is no owner, so no enabled or focus state plays a part. The white brush has to be set
    // explicitly, because the picture's initial brush would be painted in its marker colour.
    KVPICxKVF_SymbolDisplayPicture picture(symbol, size, nullptr);
    picture.SetBackgroundBrush(KVPIC_Brush(KVR_White, 100));
    KVPIC_PictureUtils_DrawOnImage::OptionsType options;
    options.SetImageSizeInPixels(size, KVPICxKVF_GetThumbnailPixelsPerInch());
    return KVPIC_PictureUtils_DrawOnImage::DrawOnImage(picture, options);
}

// ---- Dialog ----

const char *const KVPICxKVF_SymbolQueryDialogBox::CurrentBackgroundKey =
    "CurrentSymbolDisplayBackgroundBrush";
const char *const KVPICxKVF_SymbolQueryDialogBox::CustomBackgroundKey = "Custom1SymbolDisplayBackgroundBrush";

KVPICxKVF_SymbolQueryDialogBox::KVPICxKVF_SymbolQueryDialogBox(bool hideColorControls)
    : KVF_SimpleDialogBox("Select Symbol", ButtonsBelowRight, false), HideColorControls(hideColorControls) {
    AddHelpTopic(HelpTopic, -1);
    // Without a configuration store the dialog simply keeps no layout and no backgrounds.
    if (KV_RegistryFolder *folder = KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(DialogName))
        SetUserConfigurationFolder(folder);
}

KVPICxKVF_SymbolQueryDialogBox::~KVPICxKVF_SymbolQueryDialogBox() = default;

void KVPICxKVF_SymbolQueryDialogBox::Init_AddClientControls(KVF_ColumnGlyph *organizer) {
    // White and grey apply when there is no folder, and they are also the fallback passed for each
    // brush read from one.
    KVPIC_Brush current(KVR_White, 100);
    KVPIC_Brush custom(KVR_Gray, 100);
    if (const KV_RegistryFolder *folder = GetUserConfigurationFolder()) {
        current = KVPIC_GetBrush(folder, CurrentBackgroundKey, current);
        custom = KVPIC_GetBrush(folder, CustomBackgroundKey, custom);
    }
    ControlManager = new KVPICxKVF_SymbolQueryDialogBox_ControlManager(HideColorControls, current, custom);
    organizer->AddToEnd(ControlManager);
}

void KVPICxKVF_SymbolQueryDialogBox::LoadControls() {
    ControlManager->SetSymbol(Symbol);
}

void KVPICxKVF_SymbolQueryDialogBox::SaveControls() {
    // Edits reach the dialog's symbol only here; until then they live in the manager's copy.
    Symbol = ControlManager->GetSymbol();
}

void KVPICxKVF_SymbolQueryDialogBox::Close() {
    // The manager is null if the controls were never built, and there is then nothing to save. The
    // backgrounds are stored without asking whether the symbol was accepted, as they belong to the
    // preview and not to the symbol.
    if (KV_RegistryFolder *folder = GetUserConfigurationFolder(); folder && ControlManager) {
        KVPIC_SetBrush(folder, CurrentBackgroundKey, ControlManager->GetCurrentBackgroundBrush());
        KVPIC_SetBrush(folder, CustomBackgroundKey, ControlManager->GetCustomBackgroundBrush());
    }
    KVF_SimpleDialogBox::Close();
}
