// The editor's quantity and position inputs: one table over the twelve kinds (the case's unit,
// the digits shown, the limits in stored units), the flags, a value set and not edited given back
// exactly, a hidden input taking no room but keeping its value, the impedance column's range, and
// positions typed in the case's coordinate system (UTM checked against PROJ's cs2cs when present)
// given back as longitude and latitude.

#include "../../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "../../../../lib/KVPUxKVF/tests/KVPUxKVFTestSupport.h"
#include "Dravik_AltitudeInputGlyph.h"
#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_Chunk_Arc.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_FlightProfileSegment.h"
#include "Dravik_Model.h"
#include "Dravik_NavAidFigureChunk.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "SondrelTestProcess.h"

#include "KVF_DialogActionGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KVGIS_CoordinateSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using VWU = Dravik_ValueWithUnitsInputGlyph;

Dravik_Chunk_Metrics &Metrics() {
    return *Dravik_GetMetrics(*Dravik_GetCurrentCase());
}

void ResetCase() {
    Dravik_Case fresh;
    Dravik_GetCurrentCase()->Copy(fresh);
}

void FreshCase() {
    EnsureFrameworkInitialized();
    ResetCase();
}

// What validation of the input's number field reports, or "" when it accepts.
std::string Refusal(KVF_Glyph &input) {
    try {
        input.Validate();
    } catch (const KVF_ValidationFailureException &failure) {
        return Str(failure.GetName());
    }
    return "";
}

void Type(KVF_TextEditGlyph &edit, const char *text) {
    edit.SetSelection(0, edit.GetText().GetLength());
    edit.SetSelectionText(text, false);
}

struct KindCase {
    const char *kind;
    std::function<VWU *(double, double, uint32_t)> make;
    const char *unit;
    // 1234.5678 in the shown unit, as the input writes it.
    const char *shown;
};

template <class Kind> std::function<VWU *(double, double, uint32_t)> Make() {
    return [](double a, double b, uint32_t f) { return new Kind(a, b, f); };
}

} // namespace

TEST(ValueWithUnitsInputs, EachKindShowsItsQuantityInTheCaseUnitWithItsDigits) {
    FreshCase();
    const char *degree = "\xB0";
    // clang-format off
    const KindCase cases[] = {
        {"ShortDistance", Make<Dravik_ValueWithUnitsInputGlyph_ShortDistance>(), "ft", "1234.57"},
        {"LongDistance", Make<Dravik_ValueWithUnitsInputGlyph_LongDistance>(), "NM", "1234.568"},
        {"Area", Make<Dravik_ValueWithUnitsInputGlyph_Area>(), "sq. miles", "1234.57"},
        {"Temperature", Make<Dravik_ValueWithUnitsInputGlyph_Temperature>(), "F", "1234.57"},
        {"Humidity", Make<Dravik_ValueWithUnitsInputGlyph_Humidity>(), "%", "1234.57"},
        {"Pressure", Make<Dravik_ValueWithUnitsInputGlyph_Pressure>(), "in Hg", "1234.57"},
        {"Frequency", Make<Dravik_ValueWithUnitsInputGlyph_Frequency>(), "Hz", "1234.57"},
        {"Heading", Make<Dravik_ValueWithUnitsInputGlyph_Heading>(), "", "1234.57"},
        {"Angle", Make<Dravik_ValueWithUnitsInputGlyph_Angle>(), "", "1234.57"},
        {"Airspeed", Make<Dravik_ValueWithUnitsInputGlyph_Airspeed>(), "kts", "1234.57"},
        {"ElapsedTime", Make<Dravik_ValueWithUnitsInputGlyph_ElapsedTime>(), "sec", "1234.57"},
        {"Impedance", Make<Dravik_ValueWithUnitsInputGlyph_Impedance>(), "kPa-s/m^2", "1234.57"},
    };
    // clang-format on
    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.kind);
        // Limits of 0 and 10000 in the shown unit, given in the stored unit.
        std::unique_ptr<VWU> probe(c.make(-1e9, 1e9, 0));
        const KVPU_PhysicalUnits &units = probe->GetUnits();
        const std::string unit = *c.unit ? c.unit
                                 : std::string(c.kind) == "Heading"
                                     ? std::string(degree) + " east of magnetic north"
                                     : std::string(degree);
        EXPECT_EQ(Str(units.GetName()), unit);
        const double low = units.ToBase(0), high = units.ToBase(10000);
        std::unique_ptr<VWU> input(c.make(low, high, 0));
        EXPECT_NEAR(input->GetNumberInput()->GetMinimumValue(), 0, 1e-9);
        EXPECT_NEAR(input->GetNumberInput()->GetMaximumValue(), 10000, 1e-6);
        EXPECT_EQ(input->GetValue(), low) << "a new input shows its minimum";
        input->SetValue(units.ToBase(1234.5678));
        EXPECT_EQ(Str(input->GetNumberInput()->GetText()), c.shown);
        auto *label =
            dynamic_cast<KVF_InlineStoredLabelGlyph *>(input->GetNextChild(input->GetNumberInput()));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(Str(label->GetLabelText()), "  " + unit);
    }
}

namespace {
// The case's units as a user who works in metres, kilometres, degrees Celsius and millibars sets
// them, with minutes for elapsed times.
void UseMetricUnits() {
    const auto choose = [](const KVPU_PhysicalUnitsCategory &category, const char *units,
                           void (Dravik_Chunk_Metrics::*set)(const KVPU_PhysicalUnitsCategory &)) {
        KVPU_PhysicalUnitsCategory c(category, KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
        c.SetDefaultUnits(KV_String(units));
        (Metrics().*set)(c);
    };
    choose(Metrics().GetUnits_ShortDistance(), "m", &Dravik_Chunk_Metrics::SetUnits_ShortDistance);
    choose(Metrics().GetUnits_LongDistance(), "km", &Dravik_Chunk_Metrics::SetUnits_LongDistance);
    choose(Metrics().GetUnits_Temperature(), "C", &Dravik_Chunk_Metrics::SetUnits_Temperature);
    choose(Metrics().GetUnits_Pressure(), "mb", &Dravik_Chunk_Metrics::SetUnits_Pressure);
    choose(Metrics().GetUnits_ElapsedTime(), "min", &Dravik_Chunk_Metrics::SetUnits_ElapsedTime);
}

// Every digit of a number, for a failure's trace.
std::string Num(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// A field's number as a page shows it: its input's text, then its unit as the row's label names it.
std::string AsThePageShowsIt(const KVPUxKVF_ValueWithUnitsInputGlyph &input) {
    const std::string unit = Str(input.GetUnits().GetName());
    return Str(input.GetNumberInput()->GetText()) + (unit.empty() || unit[0] == '\xB0' ? "" : " ") + unit;
}

// A field of a page: what the messages take its unit to be, its limits (stored unit), and the input
// its page edits it with. The input may stand inside a composite control, which owns it.
struct PageField {
    const char *Name;
    Dravik_ShownUnit Unit;
    double Lowest, Highest;
    std::function<std::unique_ptr<KVF_Glyph>(double, double, KVPUxKVF_ValueWithUnitsInputGlyph *&)> Make;
};

template <class Kind>
std::function<std::unique_ptr<KVF_Glyph>(double, double, KVPUxKVF_ValueWithUnitsInputGlyph *&)> Input() {
    return [](double lowest, double highest, KVPUxKVF_ValueWithUnitsInputGlyph *&input) {
        auto *made = new Kind(lowest, highest, 0);
        input = made;
        return std::unique_ptr<KVF_Glyph>(made);
    };
}

template <class Chunk, class Kind> PageField Declared(const char *name, const char *key) {
    const KV_FieldInfo &info = Dravik_DeclarationOf<Chunk>(key);
    return {name, Dravik_ShownUnit::Of(info), info.Lowest, info.Highest, Input<Kind>()};
}

PageField PointField(const char *name, const char *key) {
    const KV_FieldInfo &info =
        Dravik_FlightProfileSegment::GetFieldList().FindField(KV_String(key))->GetInfo();
    return {name, Dravik_ShownUnit::Of(info), info.Lowest, info.Highest,
            Input<Dravik_ValueWithUnitsInputGlyph_Angle>()};
}

std::vector<PageField> PageFields() {
    return {
        Declared<Dravik_Chunk_Runway, Dravik_ValueWithUnitsInputGlyph_ShortDistance>("short distance",
                                                                                     "Width"),
        Declared<Dravik_Chunk_AvoidanceArea, Dravik_ValueWithUnitsInputGlyph_LongDistance>("long distance",
                                                                                           "Radius"),
        Declared<Dravik_Chunk_Arc, Dravik_ValueWithUnitsInputGlyph_Angle>("angle", "Angle"),
        PointField("a profile point's angle", "RollAngle"),
        Declared<Dravik_NavAidFigureChunk, Dravik_ValueWithUnitsInputGlyph_Heading>("heading", "Heading"),
        Declared<Dravik_Chunk_TrainingProfile, Dravik_ValueWithUnitsInputGlyph_ElapsedTime>("elapsed time",
                                                                                            "AirTime"),
        Declared<Dravik_Chunk_TrainingProfile, Dravik_ValueWithUnitsInputGlyph_Airspeed>("speed", "Airspeed"),
        Declared<Dravik_Chunk_Weather, Dravik_ValueWithUnitsInputGlyph_Temperature>("temperature",
                                                                                    "ManualTemperature"),
        {"height", Dravik_ShownUnit::Height(), Dravik_GetMinHeightOrAltitude(),
         Dravik_GetMaxHeightOrAltitude(),
         [](double, double, KVPUxKVF_ValueWithUnitsInputGlyph *&input) {
             auto *made = new Dravik_AltitudeInputGlyph(0);
             input = made->GetValueInput();
             return std::unique_ptr<KVF_Glyph>(made);
         }},
    };
}

// The lowest and the highest limit as a message names them.
std::pair<std::string, std::string> NamedLimits(const PageField &field) {
    const std::string text =
        Str(Dravik_LimitsText(Dravik_GetCurrentCase(), field.Unit, field.Lowest, field.Highest));
    const std::string lead = "the value must be between ";
    const size_t and_ = text.find(" and ");
    EXPECT_EQ(text.rfind(lead, 0), 0u) << text;
    if (text.rfind(lead, 0) != 0 || and_ == std::string::npos)
        return {};
    std::string highest = text.substr(and_ + 5);
    highest = highest.substr(0, highest.find_first_of(" \xB0"));
    return {text.substr(lead.size(), and_ - lead.size()), highest};
}
} // namespace

// What a message names of a field (its value, its limits) is what the field's input on its page
// shows for the same stored number, in the page's unit and with its digits, in either unit system,
// so that it can be typed back: a value within the limits, a limit, a value far outside, and one
// just outside that the input's digits would round onto its limit. Each limit named, typed into the
// input, is taken, as a number the case check takes.
TEST(ValueWithUnitsInputs, TheMessagesNameANumberAsItsInputShowsIt) {
    for (const bool metric : {false, true}) {
        FreshCase();
        if (metric)
            UseMetricUnits();
        for (const PageField &field : PageFields()) {
            SCOPED_TRACE(std::string(field.Name) + (metric ? ", metric" : ", imperial"));
            KVPUxKVF_ValueWithUnitsInputGlyph *input = nullptr;
            const std::unique_ptr<KVF_Glyph> owner = field.Make(field.Lowest, field.Highest, input);
            ASSERT_NE(input, nullptr);
            const double span = field.Highest - field.Lowest;
            for (const double stored : {field.Lowest, field.Highest, field.Lowest + span * 0.123456789,
                                        field.Highest + span * 3 + 1, field.Lowest - span * 0.5 - 1,
                                        field.Highest + span * 1e-9, field.Lowest - span * 1e-9}) {
                SCOPED_TRACE(Num(stored));
                input->LoadStoredValue(stored);
                EXPECT_EQ(Str(Dravik_StoredNumberWithUnit(Dravik_GetCurrentCase(), field.Unit, stored,
                                                          field.Lowest, field.Highest)),
                          AsThePageShowsIt(*input));
                if (stored >= field.Lowest && stored <= field.Highest) {
                    EXPECT_EQ(Str(Dravik_NumberWithUnit(Dravik_GetCurrentCase(), field.Unit, stored)),
                              AsThePageShowsIt(*input));
                }
            }
            const auto [lowest, highest] = NamedLimits(field);
            for (const std::string &limit : {lowest, highest}) {
                SCOPED_TRACE("typed " + limit);
                Type(*input->GetNumberInput(), limit.c_str());
                EXPECT_EQ(Refusal(*input), "");
                const double taken = input->GetUnits().ToBase(input->GetNumberInput()->GetValue());
                EXPECT_TRUE(taken >= field.Lowest && taken <= field.Highest) << Num(taken);
            }
        }
    }
}

// The unit is read from the case when the input is made: a later change reaches only new inputs.
TEST(ValueWithUnitsInputs, TheUnitIsTheCaseChoiceWhenTheInputIsMade) {
    FreshCase();
    Dravik_ValueWithUnitsInputGlyph_ShortDistance before(0, 30.48, 0);
    KVPU_PhysicalUnitsCategory metres(Metrics().GetUnits_ShortDistance(),
                                      KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
    metres.SetDefaultUnits(KV_String("m"));
    Metrics().SetUnits_ShortDistance(metres);
    Dravik_ValueWithUnitsInputGlyph_ShortDistance after(0, 30.48, 0);
    EXPECT_EQ(Str(before.GetUnits().GetName()), "ft");
    EXPECT_DOUBLE_EQ(before.GetNumberInput()->GetMaximumValue(), 100);
    EXPECT_EQ(Str(after.GetUnits().GetName()), "m");
    EXPECT_DOUBLE_EQ(after.GetNumberInput()->GetMaximumValue(), 30.48);
}

TEST(ValueWithUnitsInputs, FlagsShapeTheRowAndAnUneditedValueComesBackExactly) {
    FreshCase();
    constexpr int32_t Stretchable = KVF_Glyph::GlyphSizeRequest::StretchableSize;
    struct FlagCase {
        uint32_t flags;
        bool label, border, stretches;
    };
    for (const FlagCase &c : {FlagCase{0, true, true, false}, FlagCase{1, false, true, false},
                              FlagCase{15, false, false, true}}) {
        SCOPED_TRACE(c.flags);
        Dravik_ValueWithUnitsInputGlyph_ShortDistance input(0, 1000, c.flags);
        EXPECT_EQ(input.GetNextChild(input.GetNumberInput()) != nullptr, c.label);
        EXPECT_EQ(input.GetNumberInput()->GetBorder() != KVF_Canvas::Border_None, c.border);
        input.GetNumberInput()->UpdateDesiredSize();
        EXPECT_EQ(input.GetNumberInput()->GetDesiredSize().Maximum.x >= Stretchable, c.stretches);
        EXPECT_EQ(input.GetNumberInput()->GetDesiredSize().Maximum.y >= Stretchable, c.stretches);
        // 0.3 m shows as 0.984252 ft, which read back would not be 0.3.
        input.SetValue(0.3);
        EXPECT_EQ(Str(input.GetNumberInput()->GetText()), "0.984252");
        EXPECT_EQ(input.GetValue(), 0.3);
    }
}

// A hidden input keeps its place in the tree and its value but takes no room in its row.
TEST(ValueWithUnitsInputs, AHiddenInputTakesNoRoomAndKeepsItsValue) {
    FreshCase();
    KVF_RowGlyph row(KVF_RowGlyph::RowJustify_Center);
    auto *shown = new Dravik_ValueWithUnitsInputGlyph_Pressure(800, 1100, 0);
    auto *hidden = new Dravik_ValueWithUnitsInputGlyph_Temperature(-50, 50, 0);
    row.AddToEnd(shown);
    row.AddToEnd(hidden);
    hidden->SetValue(12.5);
    row.UpdateDesiredSize();
    const KVF_Point both = row.GetDesiredSize().Natural;
    hidden->SetHidden(true);
    row.InvalidateToResizeAnchor();
    hidden->InvalidateToResizeAnchor();
    row.UpdateDesiredSize();
    shown->UpdateDesiredSize();
    EXPECT_EQ(hidden->GetDesiredSize().Natural, KVF_Point(0, 0));
    EXPECT_EQ(hidden->GetDesiredSize().Maximum, KVF_Point(0, 0));
    EXPECT_EQ(row.GetDesiredSize().Natural.x, shown->GetDesiredSize().Natural.x);
    EXPECT_LT(row.GetDesiredSize().Natural.x, both.x);
    EXPECT_EQ(hidden->GetValue(), 12.5);
    hidden->SetHidden(false);
    hidden->InvalidateToResizeAnchor();
    row.UpdateDesiredSize();
    EXPECT_EQ(row.GetDesiredSize().Natural.x, both.x);
}

// Impedance cells take 1 to 10000000 kPa-s/m^2 and refuse what lies beyond; a cell of another
// kind is a precondition failure.
TEST(ValueWithUnitsInputs, TheImpedanceColumnTakesTheModelsRange) {
    FreshCase();
    Dravik_StandardGridColumn_ValueWithUnitsInputGlyph_Impedance column("Impedance");
    struct Typed {
        const char *text;
        const char *refusal;
        double value;
    };
    for (const Typed &t :
         {Typed{"1", "", 1}, Typed{"10000000", "", 1e7}, Typed{"0.9", "Number out of range", 0},
          Typed{"10000001", "Number out of range", 0}}) {
        SCOPED_TRACE(t.text);
        std::unique_ptr<KVF_Glyph> cell(column.CreateNewElementGlyph());
        auto *input = dynamic_cast<Dravik_ValueWithUnitsInputGlyph_Impedance *>(cell.get());
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->GetNextChild(input->GetNumberInput()), nullptr) << "the unit is in the header";
        EXPECT_EQ(input->GetNumberInput()->GetBorder(), KVF_Canvas::Border_None);
        Type(*input->GetNumberInput(), t.text);
        EXPECT_EQ(Refusal(*input), t.refusal);
        if (!*t.refusal) {
            KVF_ControlChangeNotificationMessage typed(input->GetNumberInput());
            input->HandleNotification(typed, false);
            EXPECT_EQ(column.GetValue(cell.get()), t.value);
        }
    }
    std::unique_ptr<KVF_Glyph> a(column.CreateNewElementGlyph()), b(column.CreateNewElementGlyph());
    column.SetValue(a.get(), 225.5);
    column.CopyValue(a.get(), b.get());
    EXPECT_EQ(column.GetValue(b.get()), 225.5);
    Dravik_ValueWithUnitsInputGlyph_Pressure other(800, 1100, 0);
    EXPECT_NE(ReportedAssertions([&] { column.GetValue(&other); }).find("FIG"), std::string::npos);
}

namespace {
Dravik_CoordinateInputGlyph *Position = nullptr;
KVGIS_Point Typed;
bool Focused = false;

// The longitude and latitude cs2cs gives for WGS 84 UTM zone 14 easting and northing, or nothing
// without it.
std::optional<KVGIS_Point> Cs2csFromUtm14(double easting, double northing) {
    const std::optional<std::pair<double, double>> p =
        sondrel_test::Cs2cs({"+proj=utm", "+zone=14", "+datum=WGS84", "+to", "+proj=longlat", "+datum=WGS84"},
                            easting, northing, 6, 12);
    return p ? std::optional(KVGIS_Point(p->first, p->second)) : std::nullopt;
}

// Types x and y into the position input of a small window and keeps what it gives back.
void TypePosition(const char *x, const char *y) {
    RunProgramHere(
        [] {
            EnsureFrameworkInitialized();
            auto *recorder = new PlacingRecorder;
            Position = new Dravik_CoordinateInputGlyph;
            recorder->Add(Position, KVF_Rectangle(10, 10, 380, 120));
            // The dialog action glyph carries the window's Tab order.
            return static_cast<KVF_Glyph *>(new KVF_DialogActionGlyph(recorder));
        },
        {[x] { TypeInto(Position->GetChildControls().FirstNumber, x); },
         [y] {
             // Tab goes on to the second number, as a user goes from x to y.
             W32SI_TypeKey(VK_TAB);
             W32SI_TypeKey(VK_HOME);
             W32SI_PressKey(VK_SHIFT, TRUE);
             W32SI_TypeKey(VK_END);
             W32SI_PressKey(VK_SHIFT, FALSE);
             W32SI_TypeText(y);
             KeepGoing();
         },
         [] {
             Focused = Position->GetChildControls().SecondNumber->IsOnFocusPath();
             KeepGoing();
         },
         [] {
             Typed = Position->GetValue();
             KeepGoing();
         }});
}
} // namespace

TEST(ValueWithUnitsInputs, APositionTypedInUtmComesBackAsLongitudeAndLatitude) {
    RUN_IN_A_FRESH_PROCESS();
    ResetCase();
    KVGIS_CoordinateSystemInputToken token;
    token.SetCoordinateSystemCode(KVGIS_CoordinateSystemCode_UTM);
    KVGIS_CoordinateSystemOptions_UTM utm = token.GetOptions_UTM();
    utm.SetZone(14);
    utm.SetZoneFixed(true);
    token.SetOptions_UTM(utm);
    Metrics().SetCoordinateSystemMethod(Dravik_Chunk_Metrics::CoordinateSystemMethod_Manual);
    Metrics().SetCoordinateSystem_Manual_InputToken(token);
    TypePosition("612345.5", "3456789.25");
    EXPECT_TRUE(Focused) << "the northing was typed into its own field";
    // Zone 14 runs from 102 to 96 degrees west.
    EXPECT_GT(Typed.x, -102);
    EXPECT_LT(Typed.x, -96);
    if (const std::optional<KVGIS_Point> proj = Cs2csFromUtm14(612345.5, 3456789.25)) {
        EXPECT_NEAR(Typed.x, proj->x, 1e-9);
        EXPECT_NEAR(Typed.y, proj->y, 1e-9);
    } else {
        GTEST_LOG_(INFO) << "cs2cs not installed: the position was not checked against PROJ";
    }
}

TEST(ValueWithUnitsInputs, APositionTypedFromTheReferencePointComesBackAsLongitudeAndLatitude) {
    RUN_IN_A_FRESH_PROCESS();
    ResetCase();
    Metrics().SetCoordinateSystemMethod(
        Dravik_Chunk_Metrics::CoordinateSystemMethod_WithRespectToReferencePoint);
    const KVGIS_CoordinateSystem local = Metrics().GetCurrentCoordinateSystem();
    TypePosition("1000", "-2000");
    const KVGIS_Point expected =
        KVGIS_Transform(KVGIS_Point(1000, -2000), local, Dravik_GetStoreageCoordinateSystem());
    EXPECT_NEAR(Typed.x, expected.x, 1e-12);
    EXPECT_NEAR(Typed.y, expected.y, 1e-12);
    const KVGIS_Point back = KVGIS_Transform(Typed, Dravik_GetStoreageCoordinateSystem(), local);
    EXPECT_NEAR(back.x, 1000, 1e-6);
    EXPECT_NEAR(back.y, -2000, 1e-6);
}

// The case's X-Y system, in feet or in metres, holds a typed X or Y to what the models' decks hold
// of a place, 65,739,829 ft from the reference point: a slipped digit beyond is refused at the
// field with the number's own box.
TEST(ValueWithUnitsInputs, AnXYPositionIsHeldToWhatTheDecksHold) {
    FreshCase();
    Metrics().SetCoordinateSystemMethod(
        Dravik_Chunk_Metrics::CoordinateSystemMethod_WithRespectToReferencePoint);
    const struct {
        const char *What;
        Dravik_Chunk_Metrics::CoordinateSystem_WithRespectToReferencePoint_UnitsType Units;
        bool Y;
        const char *Typed;
        const char *Refusal;
    } cases[] = {
        {"feet, at the limit", Dravik_Chunk_Metrics::CoordinateSystem_WithRespectToReferencePoint_Units_Feet,
         false, "65739829", ""},
        {"feet, beyond", Dravik_Chunk_Metrics::CoordinateSystem_WithRespectToReferencePoint_Units_Feet, false,
         "65740000", "Number out of range"},
        {"feet, Y beyond", Dravik_Chunk_Metrics::CoordinateSystem_WithRespectToReferencePoint_Units_Feet,
         true, "-65740000", "Number out of range"},
        {"metres, at the limit",
         Dravik_Chunk_Metrics::CoordinateSystem_WithRespectToReferencePoint_Units_Meters, true, "-20037479",
         ""},
        {"metres, beyond", Dravik_Chunk_Metrics::CoordinateSystem_WithRespectToReferencePoint_Units_Meters,
         false, "20037500", "Number out of range"},
        {"metres, a slipped digit",
         Dravik_Chunk_Metrics::CoordinateSystem_WithRespectToReferencePoint_Units_Meters, false, "74860000",
         "Number out of range"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        Metrics().SetCoordinateSystem_WithRespectToReferencePoint_Units(c.Units);
        Dravik_CoordinateInputGlyph input;
        KVF_FloatInputGlyph *number =
            c.Y ? input.GetChildControls().SecondNumber : input.GetChildControls().FirstNumber;
        ASSERT_NE(number, nullptr);
        Type(*number, c.Typed);
        EXPECT_EQ(Refusal(*number), c.Refusal);
    }
}
