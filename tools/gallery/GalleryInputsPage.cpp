// The inputs page: a file name input, colour inputs (one without custom colours, one of a colour
// that has no name, one disabled), a font input, a text with symbols input (with text
// selected, as the symbol dialog replaces it), text dates and times in the time formats, and a
// date refused as out of range, tinted as a dialog shows it after validation, a dropdown date and a
// point in time; an enabled and a disabled calendar; an image selection of four shapes with
// keyword search and a sound input over a small library of sounds (none can play here: trying one
// beeps); quantities in units (a fixed unit, a unit the user picks, a units drop-down and a set of
// units) and a paper chosen as A3 landscape. The colour pages show a colour input with its list
// open, and the colour pick dialog over the main window.

#include "GalleryApplication.h"
#include "GalleryLayout.h"
#include "GallerySteps.h"

#include "KVF_ActionQueue.h"
#include "KVF_CalendarGlyph.h"
#include "KVF_ColorInputGlyph.h"
#include "KVF_ColorQueryDialogBox.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_DropdownDateGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_FontInputGlyph.h"
#include "KVF_ImageSelectionGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_RedTintContainerGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_SoundInputGlyph.h"
#include "KVF_TextDateAndTimeGlyph.h"
#include "KVF_TextWithSymbolsInputGlyph.h"
#include "KVPAPERxKVF_PaperInputGlyph.h"
#include "KVPU_StandardCategories.h"
#include "KVPUxKVF_PhysicalUnitsSetInputGlyph.h"
#include "KVPUxKVF_UnitsInputGlyph.h"
#include "KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"
#include "KV_Exception.h"
#include "KV_UnitFactors.h"

#include <w32_user_api.h>

namespace {

using namespace KVF_FormLayout;
using GalleryLayout::PlainBackground;

KVF_Glyph *ValueInputs() {
    auto *column = Column();
    auto *file = new KVF_FileNameInputGlyph(KV_FileName("/cases/airfield/runway27.dat"));
    file->SetDefaultExtension("dat");
    column->AddToBottom(Labelled("&Case file:", file));
    column->AddToBottom(Labelled("C&ontour colour:", new KVF_ColorInputGlyph(KVR_Turquoise)));
    auto *named = new KVF_ColorInputGlyph(KVR_Rose);
    named->SetAllowCustomColors(false);
    column->AddToBottom(Labelled("&Named colour only:", named));
    column->AddToBottom(Labelled("C&ustom colour:", new KVF_ColorInputGlyph(KVR_Color(70, 130, 180))));
    auto *disabled = new KVF_ColorInputGlyph(KVR_Orange);
    disabled->SetEnabled(false);
    column->AddToBottom(Labelled("Disabled colour:", disabled));
    column->AddToBottom(Labelled("&Label font:", new KVF_FontInputGlyph(KVR_AbstractFont(
                                                     KVR_AbstractFont::StandardTypeface_Arial, 10, 700,
                                                     KVR_AbstractFont::ItalicStyle_Normal, 0))));
    auto *symbols = new KVF_TextWithSymbolsInputGlyph("Noise contours for {Date}, scenario NAME",
                                                      KVF_TextEditGlyph::LineMode_SingleLine);
    symbols->AccessTextEditGlyph()->SetFixedSize(36, 1, KVF_TextEditGlyph::HorizontallyStretchable,
                                                 KVF_TextEditGlyph::VerticallyFixed);
    symbols->AccessTextEditGlyph()->SetSelection(36, 4);
    column->AddToBottom(Labelled("&Title:", symbols));
    return Group("File, colour, font and symbolic text", column);
}

// A 24 x 24 picture on white: the pixels where inside (x, y) holds, measured from the top left,
// in the colour.
template <class Inside> KVIMG_Image Shape(KVR_Color colour, Inside inside) {
    constexpr int32_t size = 24;
    KVIMG_Image image(KVIMG_Size(size, size), 24);
    image.SetToWhite();
    for (int32_t y = 0; y < size; ++y) {
        // Rows count from the bottom; three bytes a pixel, blue first.
        uint8_t *row = image.Get24BPPScanLine_ReadWrite(size - 1 - y);
        for (int32_t x = 0; x < size; ++x)
            if (inside(x - 11.5, y - 11.5)) {
                row[3 * x] = colour.GetBlue();
                row[3 * x + 1] = colour.GetGreen();
                row[3 * x + 2] = colour.GetRed();
            }
    }
    return image;
}

KVF_Glyph *ImagesAndSounds() {
    auto *column = Column();
    auto *shapes = new KVF_ImageSelectionGlyph;
    shapes->SetKeywordSearchMode(true);
    shapes->AddImage(Shape(KVR_Color(220, 0, 0), [](double x, double y) { return x * x + y * y <= 100; }),
                     "Red Circle", "disc round");
    shapes->AddImage(
        Shape(KVR_Color(0, 0, 200), [](double x, double y) { return x * x <= 81 && y * y <= 81; }),
        "Blue Square", "box");
    shapes->AddImage(
        Shape(KVR_Color(0, 140, 0),
              [](double x, double y) { return y <= 9 && y >= -9 && 2 * x <= y + 9 && -2 * x <= y + 9; }),
        "Green Triangle", "delta pointed");
    shapes->AddImage(
        Shape(KVR_Color(230, 160, 0), [](double x, double y) { return x * x + 4 * y * y <= 110; }),
        "Orange Ellipse", "oval");
    shapes->SetValueByIndex(2);
    column->AddToBottom(Labelled("Shap&e:", shapes));
    static const KVF_SoundLibrary sounds = [] {
        KVF_SoundLibrary library;
        library.Add("Chime", "GALLERY_CHIME", "chime", 1);
        library.Add("Bell", "GALLERY_BELL", "bell", 2);
        library.Add("Horn", "GALLERY_HORN", "horn", 3);
        return library;
    }();
    auto *alarm = new KVF_SoundInputGlyph(&sounds, KVF_SoundInputGlyph::Options_OfferNoSound);
    alarm->SetValue(
        KVF_Sound("bell", KV_FileName(KVF_Sound::DefaultFileName), KVF_Sound::SoundSource_Library));
    column->AddToBottom(Labelled("Ala&rm sound:", alarm));
    return Group("Images and sounds", column);
}

KVF_Glyph *DatesAndTimes() {
    auto *column = Column();
    column->AddToBottom(Labelled("&Date:", new KVF_TextDateGlyph(KV_Date(19, 12, 2026))));
    auto *early = new KVF_TextDateGlyph(KV_Date(1, 1, 1600));
    early->GetTextEditGlyph()->SetSelection(0, early->GetText().GetLength());
    early->GetTextEditGlyph()->SetSelectionText("December 31, 1599", false);
    column->AddToBottom(Labelled("Out of range:", new KVF_RedTintContainerGlyph(early)));
    const KV_Time time(14, 5, 9, 7);
    column->AddToBottom(Labelled("&Time:", new KVF_TextTimeGlyph(time, 0)));
    column->AddToBottom(
        Labelled("&Seconds:", new KVF_TextTimeGlyph(time, KVF_TextTimeGlyph::Format_Seconds)));
    column->AddToBottom(Labelled("24-&hour, milliseconds:",
                                 new KVF_TextTimeGlyph(time, KVF_TextTimeGlyph::Format_24Hour |
                                                                 KVF_TextTimeGlyph::Format_Milliseconds)));
    column->AddToBottom(Labelled("Dropdown d&ate:", new KVF_DropdownDateGlyph(KV_Date(24, 12, 2026))));
    column->AddToBottom(Labelled("&Point in time:", new KVF_PointInTimeInputGlyph(KV_PointInTime(
                                                        KV_Date(31, 12, 2026), KV_Time(23, 59, 0, 0)))));
    return Group("Dates and times", column);
}

KVF_Glyph *Calendars() {
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Top);
    row->SetInterglyphMargin(Gap());
    for (bool enabled : {true, false}) {
        auto *calendar = new KVF_CalendarGlyph(KV_Date(19, 12, 2026));
        calendar->SetLowLimitDate(KVF_TextDateGlyph::GetDefaultLowLimitDate());
        calendar->SetHighLimitDate(KVF_TextDateGlyph::GetDefaultHighLimitDate());
        calendar->SetEnabled(enabled);
        row->AddToRightEdge(Rigid(calendar));
    }
    return Group("Calendars", row);
}

// The categories the unit-set input shows; a set keeps its categories' addresses.
const KVPU_PhysicalUnitsCategorySet &WeatherCategories() {
    static KVPU_PhysicalUnitsCategorySet set("Weather");
    if (set.GetNumCategories() == 0) {
        set.AddCategory(&KVPU_GetCategory_CommonTemperature_C(), "Temperature");
        set.AddCategory(&KVPU_GetCategory_AtmosphericPressure_mb(), "Pressure");
        set.AddCategory(&KVPU_GetCategory_RelativeHumidity_Percent(), "Humidity");
        set.AddCategory(&KVPU_GetCategory_CarSpeed_MetersPerSecond(), "Wind");
    }
    return set;
}

KVF_Glyph *UnitsAndPaper() {
    auto *column = Column();
    const KVPU_PhysicalUnitsCategory &distance = KVPU_GetCategory_TownScaleDistance_Meters();
    column->AddToBottom(Labelled(
        "&Runway length:", new KVPUxKVF_ValueWithUnitsInputGlyph(
                               KVPU_PhysicalUnits("ft", KV_MetersPerFoot, "0,"), 2438.4, 0, 10000, 6, 0)));
    column->AddToBottom(Labelled("&Margin:", new KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph(
                                                 distance, "GalleryMargin", 500, 0, 10000, 6)));
    auto *units = new KVPUxKVF_UnitsInputGlyph(distance);
    units->SetValue(distance.GetUnitsByName("NM"));
    column->AddToBottom(Labelled("Distance &units:", units));
    column->AddToBottom(Rigid(new KVPUxKVF_PhysicalUnitsSetInputGlyph(WeatherCategories())));
    auto *paper = new KVPAPERxKVF_PaperInputGlyph;
    paper->SetValue(
        KVPAPER_Paper(GetStandardPaperSizeByIndex(14), KVPAPER_Paper::Orientation_Landscape, 0, 0, 0, 0));
    column->AddToBottom(Rigid(paper));
    return Group("Units and paper", column);
}

KVF_Glyph *InputsPage() {
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Top);
    row->SetInterglyphMargin(Gap());
    row->AddToRightEdge(Rigid(ValueInputs()));
    row->AddToRightEdge(Rigid(DatesAndTimes()));
    row->AddToRightEdge(Rigid(UnitsAndPaper()));
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    column->SetInterglyphMargin(Gap());
    column->AddToBottom(row);
    auto *lower = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Top);
    lower->SetInterglyphMargin(Gap());
    lower->AddToRightEdge(Rigid(Calendars()));
    lower->AddToRightEdge(Rigid(ImagesAndSounds()));
    column->AddToBottom(lower);
    return new KVF_MarginGlyph(column, KVF_GetSizeMetric(KVF_SizeMetric_Space16).x, 0);
}

// The colour query runs modally from idle work; the page's close cancels it with Escape.
void OpenColorQuery() {
    GallerySteps::OpenLater(KVF_ActionQueueCallback([] {
        KVF_ColorQueryDialogBox query(KVR_Color(70, 130, 180));
        try {
            query.Run();
        } catch (const KV_CancelCurrentOperationException &) {
        }
    }));
}

// A colour input alone, its list opened once the page is shown.
KVF_ColorInputGlyph *&ListedColorInput() {
    static KVF_ColorInputGlyph *input = nullptr;
    return input;
}

KVF_Glyph *ColorListPage() {
    ListedColorInput() = new KVF_ColorInputGlyph(KVR_SkyBlue);
    auto *column = Column();
    column->AddToBottom(Labelled("Contour &colour:", ListedColorInput()));
    return new KVF_MarginGlyph(column, KVF_GetSizeMetric(KVF_SizeMetric_Space16).x, 0);
}

void OpenColorList() {
    GallerySteps::OpenLater(KVF_ActionQueueCallback([] {
        if (ListedColorInput() && !ListedColorInput()->DropdownActive())
            ListedColorInput()->CreateDropdown();
    }));
}

void CloseColorList() {
    if (ListedColorInput() && ListedColorInput()->DropdownActive())
        ListedColorInput()->CancelDropdown(KVF_DropdownControlGlyph::CancelDropdownMethod_RestoreValue);
    ListedColorInput() = nullptr;
}

} // namespace

void AddInputsPages(std::vector<GalleryPage> &pages) {
    pages.push_back({"inputs", &InputsPage});
    pages.push_back({"color-list", &ColorListPage, &OpenColorList, &CloseColorList});
    pages.push_back({"color-pick", &PlainBackground, &OpenColorQuery, &GallerySteps::CloseWithEscape});
}
