// The inputs page: a file name input, a font input, a text with symbols input (with text
// selected, as the symbol dialog replaces it), text dates and times in the time formats, and a
// date refused as out of range, tinted as a dialog shows it after validation, a dropdown date and a
// point in time; an enabled and a disabled calendar; quantities in units (a fixed unit, a unit the
// user picks, a units drop-down and a set of units) and a paper chosen as A3 landscape.

#include "GalleryApplication.h"

#include "KVF_BorderGlyph.h"
#include "KVF_CalendarGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_DropdownDateGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_FontInputGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_RedTintContainerGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_TextDateAndTimeGlyph.h"
#include "KVF_TextWithSymbolsInputGlyph.h"
#include "KVPAPERxKVF_PaperInputGlyph.h"
#include "KVPU_StandardCategories.h"
#include "KVPUxKVF_PhysicalUnitsSetInputGlyph.h"
#include "KVPUxKVF_UnitsInputGlyph.h"
#include "KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"

namespace {

KVF_Coordinate Gap() {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space8).x;
}

KVF_Glyph *Rigid(KVF_Glyph *g) {
    using DSM = KVF_DesiredSizeModificationGlyph;
    return new DSM(g, DSM::MaximumWidthIsNatural | DSM::MaximumHeightIsNatural);
}

KVF_Glyph *Labelled(const char *label, KVF_Glyph *control) {
    return Rigid(
        new KVF_StoredTextClientLabelGlyph(control, label, KVF_ClientLabelGlyph::LabelPosition_LeftCentered));
}

KVF_Glyph *Group(const char *caption, KVF_Glyph *content) {
    return new KVF_MarginGlyph(new KVF_BorderGlyph(content, caption, KVF_BorderGlyph::LabelPosition_TopLeft,
                                                   KVF_GetSizeMetric(KVF_SizeMetric_Space6),
                                                   KVF_Canvas::Border_Etched, 0),
                               Gap(), 0);
}

KVF_ColumnGlyph *Column() {
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    column->SetInterglyphMargin(Gap());
    return column;
}

KVF_Glyph *ValueInputs() {
    auto *column = Column();
    auto *file = new KVF_FileNameInputGlyph(KV_FileName("/cases/airfield/runway27.dat"));
    file->SetDefaultExtension("dat");
    column->AddToBottom(Labelled("&Case file:", file));
    column->AddToBottom(Labelled("&Label font:", new KVF_FontInputGlyph(KVR_AbstractFont(
                                                     KVR_AbstractFont::StandardTypeface_Arial, 10, 700,
                                                     KVR_AbstractFont::ItalicStyle_Normal, 0))));
    auto *symbols = new KVF_TextWithSymbolsInputGlyph("Noise contours for {Date}, scenario NAME",
                                                      KVF_TextEditGlyph::LineMode_SingleLine);
    symbols->AccessTextEditGlyph()->SetFixedSize(36, 1, KVF_TextEditGlyph::HorizontallyStretchable,
                                                 KVF_TextEditGlyph::VerticallyFixed);
    symbols->AccessTextEditGlyph()->SetSelection(36, 4);
    column->AddToBottom(Labelled("&Title:", symbols));
    return Group("File, font and symbolic text", column);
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
    column->AddToBottom(Labelled("&Runway length:",
                                 new KVPUxKVF_ValueWithUnitsInputGlyph(KVPU_PhysicalUnits("ft", 0.3048, "0,"),
                                                                       2438.4, 0, 10000, 6, 0)));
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
    column->AddToBottom(Rigid(Calendars()));
    return new KVF_MarginGlyph(column, KVF_GetSizeMetric(KVF_SizeMetric_Space16).x, 0);
}

} // namespace

void AddInputsPages(std::vector<GalleryPage> &pages) {
    pages.push_back({"inputs", &InputsPage});
}
