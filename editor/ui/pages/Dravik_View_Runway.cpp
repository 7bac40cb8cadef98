// The runway page: the runway's identity, its two ends (an end entered at the start's place is
// refused as the page validates), how the elevations of the ends are given,
// its width and groups, its length and heading computed from the saved ends, and "Reverse", which
// turns the runway about on the page: the ends and their manual elevations change places and a
// runway number at the start of the name becomes the reciprocal one.

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Model.h"
#include "Dravik_RowsView.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_View.h"
#include "Dravik_ViewControls.h"

#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KV_Functor.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <string>

namespace {

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The name of the runway turned about: a leading runway number (two digits not followed by a
// third, at most 36) becomes its reciprocal, a duplicate-name suffix is dropped when the case has
// no runway of the base name, and then a side letter L or R after a non-letter is exchanged.
// Names that do not begin with a runway number stay as they are.
KV_String ReciprocalRunwayName(const KV_String &name, Dravik_Case &aCase) {
    std::string s = name.GetCharPtr();
    if (s.size() < 2 || !IsDigit(s[0]) || !IsDigit(s[1]) || (s.size() > 2 && IsDigit(s[2])))
        return name;
    const int number = (s[0] - '0') * 10 + (s[1] - '0');
    if (number > 36)
        return name;
    const int reciprocal = number <= 18 ? number + 18 : number - 18;
    s[0] = char('0' + reciprocal / 10);
    s[1] = char('0' + reciprocal % 10);
    const size_t delimiter = s.rfind(Dravik_Case::GetDuplicateNameSuffixDelimiter());
    if (delimiter != std::string::npos && delimiter != 0 && delimiter != s.size() - 1) {
        bool digits = true;
        for (size_t i = delimiter + 1; i < s.size(); ++i)
            digits = digits && IsDigit(s[i]);
        const std::string base = s.substr(0, delimiter);
        if (digits && !Dravik_GetRunway(KV_String(base.c_str()), aCase))
            s = base;
    }
    if (s.size() >= 3 && !IsLetter(s[s.size() - 2])) {
        char &side = s.back();
        const char *const swaps = "LRlr";
        for (int i = 0; i < 4; ++i)
            if (side == swaps[i]) {
                side = swaps[i ^ 1];
                break;
            }
    }
    return KV_String(s.c_str());
}

// The end's input, which also refuses an end at the start's place: the runway would have no
// heading. The start is read when the page validates, after its own input has.
class RunwayEndInputGlyph : public Dravik_CoordinateInputGlyph {
public:
    RunwayEndInputGlyph(std::function<const KVGISxKVF_CoordinateInputGlyph *()> start,
                        std::function<KV_String()> name)
        : Start(std::move(start)), Name(std::move(name)) {
        // Latitude above longitude in a text pane too narrow for both on one line.
        SetWrapping(true);
    }
    void ValidateSelf() override {
        Dravik_CoordinateInputGlyph::ValidateSelf();
        const KVGISxKVF_CoordinateInputGlyph *start = Start();
        if (!start)
            return;
        const KVGIS_Point from = start->GetValue(), to = GetValue();
        if (Dravik_RunwayEndsCoincide(KV_Point<double>(from.x, from.y), KV_Point<double>(to.x, to.y)))
            throw KVF_ValidationFailureException("Runway Ends Coincide",
                                                 Dravik_RunwayEndsCoincideText(Name()), this);
    }

private:
    std::function<const KVGISxKVF_CoordinateInputGlyph *()> Start;
    std::function<KV_String()> Name;
};

} // namespace

class Dravik_View_Runway : public Dravik_RowsView<Dravik_Chunk_Runway> {
public:
    using Runway = Dravik_Chunk_Runway;

    explicit Dravik_View_Runway(const Dravik_ViewId &viewId) : Dravik_RowsView(viewId) {
        Name = &Dravik_AddIdentityRows(Rows, *Dravik_GetRunwayChunkType(), true);
        Start = &Rows.Add("&Start Location", Dravik_CoordinateRow(), &Runway::GetLocation_End1,
                          &Runway::SetLocation_End1);
        End = &Rows.Add("En&d Location", KVF_CustomRow<Dravik_CoordinateInputGlyph>([this] {
                            return new RunwayEndInputGlyph(
                                [this]() -> const KVGISxKVF_CoordinateInputGlyph * {
                                    return *Start ? Start->Get() : nullptr;
                                },
                                [this] { return *Name ? (*Name)->GetText() : KV_String(); });
                        }),
                        &Runway::GetLocation_End2, &Runway::SetLocation_End2);
        StartElevation =
            &Elevation.AddManual(Rows, Dravik_DeclarationOf<Runway>("Elevation_Manual_End1").Label,
                                 &Runway::GetElevation_Manual_End1, &Runway::SetElevation_Manual_End1);
        EndElevation =
            &Elevation.AddManual(Rows, Dravik_DeclarationOf<Runway>("Elevation_Manual_End2").Label,
                                 &Runway::GetElevation_Manual_End2, &Runway::SetElevation_Manual_End2);
        Elevation.Follow(Dravik_AddElevationMethodRow(Rows, "Elevation", [this]() -> KVF_Glyph * {
            // Each end's elevation keeps its label and unit together where there is room; in a
            // narrow pane the end elevation goes below the start one, and narrower still each
            // unit below its field.
            auto *manual = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
            manual->SetInterglyphMargin(0);
            manual->SetWrapping(true);
            manual->AddToRightEdge(
                ElevationOfEnd("Start Elevation:   ", StartElevation->Get(), " above mean sea level"));
            // Glue, so that it takes no room at the start of a wrapped line.
            manual->AddToRightEdge(new KVF_HorizontalGlueGlyph(LabelWidth("                ")));
            manual->AddToRightEdge(
                ElevationOfEnd("End Elevation:   ", EndElevation->Get(), " above mean sea level"));
            return manual;
        }));
        Rows.Add("&Width",
                 Dravik_UnitsRow<Dravik_ValueWithUnitsInputGlyph_ShortDistance>(Dravik_GetMinRunwayWidth(),
                                                                                Dravik_GetMaxRunwayWidth()),
                 &Runway::GetWidth, &Runway::SetWidth);
        AddGroupRows();
        Rows.Space();
        Rows.Place([this](Dravik_TableRowLayout &layout) {
            Length = new KVF_DynamicLabelGlyph(0, KV_String());
            layout.AccessCreator().Add("Length", Length);
            Heading = new KVF_DynamicLabelGlyph(0, KV_String());
            layout.AccessCreator().Add("Heading", Heading);
        });
        Rows.Space();
        Rows.Place([this](Dravik_TableRowLayout &layout) {
            auto *reverse = new KVF_CallbackTextButtonGlyph(
                "Reverse", KV_Functor<void>(this, &Dravik_View_Runway::Reverse));
            reverse->SetIsHorizontallyStretchable(false);
            layout.AccessCreator().Add(KV_String(), reverse);
        });
    }

    void UpdateDynamicViewState() override;
    // Acts on the controls; the runway takes the values when the page is next saved.
    void Reverse();

private:
    static KVF_Coordinate LabelWidth(const char *text) {
        KVF_InlineStoredLabelGlyph label(text);
        label.UpdateDesiredSize();
        return label.GetDesiredSize().Natural.x;
    }
    static KVF_RowGlyph *ElevationOfEnd(const char *label, KVF_Glyph *input, const char *unit) {
        auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        row->SetWrapping(true);
        row->AddToRightEdge(new KVF_InlineStoredLabelGlyph(label));
        row->AddToRightEdge(input);
        row->AddToRightEdge(new KVF_InlineStoredLabelGlyph(unit));
        return row;
    }

    Row<KVF_TextRow> *Name = nullptr;
    Row<KVF_CustomRow<Dravik_CoordinateInputGlyph>> *Start = nullptr;
    Row<KVF_CustomRow<Dravik_CoordinateInputGlyph>> *End = nullptr;
    Dravik_ElevationMethodFollower<Runway>::ManualRow *StartElevation = nullptr;
    Dravik_ElevationMethodFollower<Runway>::ManualRow *EndElevation = nullptr;
    Dravik_ElevationMethodFollower<Runway> Elevation;
    KVF_DynamicLabelGlyph *Length = nullptr;
    KVF_DynamicLabelGlyph *Heading = nullptr;
};

void Dravik_View_Runway::UpdateDynamicViewState() {
    Dravik_View::UpdateDynamicViewState();
    const Dravik_Chunk_Runway *runway = GetEditedChunkAs<Dravik_Chunk_Runway>();
    const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(*Dravik_GetCurrentCase());
    if (runway)
        Elevation.Update(*runway);
    if (!runway || !metrics || !Length)
        return;
    // The ends as the page shows them, so that a location typed and left by Tab, still inside its
    // row and not yet taken by the runway, is measured at once.
    const auto shown = [](const Row<KVF_CustomRow<Dravik_CoordinateInputGlyph>> *row,
                          KV_Point<double> stored) {
        if (!row || !*row)
            return stored;
        const KV_Point<double> point = (*row)->GetValue();
        return std::isfinite(point.x) && std::isfinite(point.y) ? point : stored;
    };
    const Dravik_RunwayProperties properties =
        Dravik_CalculateRunwayProperties(shown(Start, runway->GetLocation_End1()),
                                         shown(End, runway->GetLocation_End2()), Dravik_GetCurrentCase());
    Dravik_SetLabelTextIfChanged(Length, metrics->GetUnits_ShortDistance().Format(properties.Length, true));
    // The heading as the runway's map label shows it, in fixed decimals.
    const KVPU_PhysicalUnits &headingUnits = metrics->GetUnits_Heading().GetDefaultUnits();
    Dravik_SetLabelTextIfChanged(Heading, Dravik_FormatAngle(headingUnits.FromBase(properties.Heading)) +
                                              " " + headingUnits.GetName());
}

void Dravik_View_Runway::Reverse() {
    if (!Start || !*Start)
        return;
    const KV_Point<double> start = (*Start)->GetValue();
    (*Start)->SetValue((*End)->GetValue());
    (*End)->SetValue(start);
    const double startElevation = (*StartElevation)->GetValue();
    (*StartElevation)->SetValue((*EndElevation)->GetValue());
    (*EndElevation)->SetValue(startElevation);
    (*Name)->SetText(ReciprocalRunwayName((*Name)->GetText(), *Dravik_GetCurrentCase()));
}

class Dravik_ViewType_Runway : public Dravik_ViewType {
public:
    Dravik_ViewType_Runway() : Dravik_ViewType(Dravik_GetRunwayChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_Runway(viewId);
    }
};

namespace {
const Dravik_ViewType_Runway ViewType_Runway;
} // namespace
