// The runway page: the runway's identity, its two ends, how the elevations of the ends are given,
// its width and groups, its length and heading computed from the saved ends, and "Reverse", which
// turns the runway about on the page: the ends and their manual elevations change places and a
// runway number at the start of the name becomes the reciprocal one.

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Model.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_View.h"
#include "Dravik_ViewControls.h"

#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Functor.h"

#include <cctype>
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

} // namespace

class Dravik_View_Runway : public Dravik_View {
public:
    using Dravik_View::Dravik_View;

    void AddAndLoadControls(KVF_ColumnGlyph *column) override;
    void UpdateDynamicViewState() override;
    void SaveControls() override;
    // Acts on the controls; the runway takes the values when the page is next saved.
    void Reverse();

private:
    Dravik_IdentityRows Identity;
    Dravik_CoordinateInputGlyph *StartLocation = nullptr;
    Dravik_CoordinateInputGlyph *EndLocation = nullptr;
    KVF_ExclusiveAlternativeControlGroupGlyph *ElevationMethod = nullptr;
    KVPUxKVF_ValueWithUnitsInputGlyph *StartElevation = nullptr;
    KVPUxKVF_ValueWithUnitsInputGlyph *EndElevation = nullptr;
    KVPUxKVF_ValueWithUnitsInputGlyph *Width = nullptr;
    KVF_DynamicLabelGlyph *Length = nullptr;
    KVF_DynamicLabelGlyph *Heading = nullptr;
};

void Dravik_View_Runway::AddAndLoadControls(KVF_ColumnGlyph *column) {
    Dravik_TableCreator creator(column);
    Identity.Add(creator, *Dravik_GetRunwayChunkType(), true);
    StartLocation = new Dravik_CoordinateInputGlyph();
    creator.Add("&Start Location", StartLocation);
    EndLocation = new Dravik_CoordinateInputGlyph();
    creator.Add("&End Location", EndLocation);

    StartElevation = Dravik_CreateElevationInput();
    EndElevation = Dravik_CreateElevationInput();
    auto *manual = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    manual->AddToRightEdge(new KVF_InlineStoredLabelGlyph("Start Elevation:   "));
    manual->AddToRightEdge(StartElevation);
    manual->AddToRightEdge(
        new KVF_InlineStoredLabelGlyph(" above mean sea level                End Elevation:   "));
    manual->AddToRightEdge(EndElevation);
    manual->AddToRightEdge(new KVF_InlineStoredLabelGlyph(" above mean sea level"));
    ElevationMethod = Dravik_CreateElevationMethodGroup(manual);
    creator.AddLabel_TopJustified("Elevation");
    creator.AddControl(ElevationMethod);

    Width = new Dravik_ValueWithUnitsInputGlyph_ShortDistance(Dravik_GetMinRunwayWidth(),
                                                              Dravik_GetMaxRunwayWidth(), 0);
    creator.Add("&Width", Width);
    AddAndLoadGroupControls(creator);
    creator.AddSpace_SingleLine();
    Length = new KVF_DynamicLabelGlyph(0, KV_String());
    creator.Add("Length", Length);
    Heading = new KVF_DynamicLabelGlyph(0, KV_String());
    creator.Add("Heading", Heading);
    creator.AddSpace_SingleLine();
    auto *reverse =
        new KVF_CallbackTextButtonGlyph("Reverse", KV_Functor<void>(this, &Dravik_View_Runway::Reverse));
    reverse->SetIsHorizontallyStretchable(false);
    creator.Add(KV_String(), reverse);

    const Dravik_Chunk_Runway *runway = GetEditedChunkAs<Dravik_Chunk_Runway>();
    if (!runway)
        return;
    Identity.Load(*runway);
    StartLocation->SetValue(runway->GetLocation_End1());
    EndLocation->SetValue(runway->GetLocation_End2());
    ElevationMethod->SetValue(
        runway->GetElevationMethod() == Dravik_Chunk_Runway::ElevationMethod_ReferencePoint ? 0 : 1);
    StartElevation->LoadStoredValue(runway->GetElevation_Manual_End1());
    EndElevation->LoadStoredValue(runway->GetElevation_Manual_End2());
    Width->LoadStoredValue(runway->GetWidth());
}

void Dravik_View_Runway::UpdateDynamicViewState() {
    Dravik_View::UpdateDynamicViewState();
    const Dravik_Chunk_Runway *runway = GetEditedChunkAs<Dravik_Chunk_Runway>();
    const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(*Dravik_GetCurrentCase());
    if (!runway || !metrics)
        return;
    const Dravik_RunwayProperties properties = runway->CalculateProperties();
    Dravik_SetLabelTextIfChanged(Length, metrics->GetUnits_ShortDistance().Format(properties.Length, true));
    Dravik_SetLabelTextIfChanged(Heading, metrics->GetUnits_Heading().Format(properties.Heading, true));
}

void Dravik_View_Runway::SaveControls() {
    Dravik_Chunk_Runway *runway = GetEditedChunkAs<Dravik_Chunk_Runway>();
    if (!runway)
        return;
    Identity.Save(*runway);
    runway->SetLocation_End1(StartLocation->GetValue());
    runway->SetLocation_End2(EndLocation->GetValue());
    runway->SetElevation_Manual_End1(StartElevation->GetValue());
    runway->SetElevation_Manual_End2(EndElevation->GetValue());
    runway->SetWidth(Width->GetValue());
    runway->SetElevationMethod(
        static_cast<Dravik_Chunk_Runway::ElevationMethodType>(ElevationMethod->GetValue()));
}

void Dravik_View_Runway::Reverse() {
    if (!StartLocation)
        return;
    const KV_Point<double> start = StartLocation->GetValue();
    StartLocation->SetValue(EndLocation->GetValue());
    EndLocation->SetValue(start);
    const double startElevation = StartElevation->GetValue();
    StartElevation->SetValue(EndElevation->GetValue());
    EndElevation->SetValue(startElevation);
    Identity.Name->SetText(ReciprocalRunwayName(Identity.Name->GetText(), *Dravik_GetCurrentCase()));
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
