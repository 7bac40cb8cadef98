#include "Dravik_View_AttackRun.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Brisan.h"
#include "Dravik_Case.h"
#include "Dravik_ChunkInstanceSelectionGlyph.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Model.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_ViewControls.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_StoredAttributeTextEditGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"
#include "KVR_Color.h"
#include "KV_AccumulatingIterator.h"
#include "KV_SortIterator.h"
#include "KV_ToString.h"

#include <cmath>

namespace {
class Dravik_ViewType_AttackRun : public Dravik_ViewType {
public:
    Dravik_ViewType_AttackRun() : Dravik_ViewType(Dravik_GetAttackRunChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_AttackRun(viewId);
    }
};

const Dravik_ViewType_AttackRun ViewType_AttackRun;

using NameDropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

enum ChangeType : uint32_t {
    Change_Aircraft = 1,
    Change_Messages = 8,
};

// The munition of an aircraft the library lacks, after the user chose it.
const char *const NoMunition = "   ";
// Rounds fired per year.
constexpr int32_t MinRounds = 1, MaxRounds = 1000000;
// Every range and firing height: 0 to 100,000 ft.
constexpr double MaxRangeOrHeight = 30480;

bool SiteHasThreePeriods() {
    Dravik_Case *current = Dravik_GetCurrentCase();
    const Dravik_Chunk_Site *site = current ? Dravik_GetSite(*current) : nullptr;
    return site && site->GetNumDailyPeriods() == Dravik_Chunk_Site::NumDailyPeriods_3;
}

KVF_FloatInputGlyph *CreateFloatInput(double stored, int32_t digits, double minimum, double maximum,
                                      uint32_t flags) {
    auto *input = new KVF_FloatInputGlyph(minimum, digits, minimum, maximum, flags);
    input->LoadStoredValue(stored);
    return input;
}

KVF_FloatInputGlyph *CreateShareInput(double stored) {
    return CreateFloatInput(stored, 6, 0, 100, KVF_FloatInput_NoExponent);
}

template <class Input> KVPUxKVF_ValueWithUnitsInputGlyph *CreateDistanceInput(double stored) {
    auto *input = new Input(0, MaxRangeOrHeight, 0);
    input->LoadStoredValue(stored);
    return input;
}

// A row of controls and the texts between them, in order; a null glyph stands for no text.
struct RowPart {
    const char *Text;
    KVF_Glyph *Control;
};
KVF_RowGlyph *CreateRow(std::initializer_list<RowPart> parts) {
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    for (const RowPart &part : parts) {
        if (part.Text)
            row->AddToRightEdge(new KVF_InlineStoredLabelGlyph(part.Text));
        if (part.Control)
            row->AddToRightEdge(part.Control);
    }
    return row;
}

KV_ReadOnlyIterator<KV_String> SortedMunitions(const KV_String &aircraft) {
    return KV_SortIterator(Dravik_Brisan_GetBrisanMunitionNames(aircraft));
}

// The entry alone, or no entry for the empty text.
KV_ReadOnlyIterator<KV_String> OnlyEntry(const KV_String &entry) {
    KV_ReadOnlyValueIteratorFactory<KV_String> entries;
    if (!entry.IsEmpty())
        entries.AddValue(entry);
    return entries.GetIterator();
}
} // namespace

Dravik_View_AttackRun::~Dravik_View_AttackRun() = default;

double Dravik_View_AttackRun::ComputeDayShare(double evening, double night) {
    return std::ceil((100 - (evening + night)) * 1000 - 0.5) / 1000;
}

KV_String Dravik_View_AttackRun::FormatDayShare(double evening, double night) {
    const double day = ComputeDayShare(evening, night);
    return day >= 0 && day <= 100 ? KV_ToString(day, "#6[ShowExponent=Never]") : KV_String();
}

void Dravik_View_AttackRun::AddAndLoadControls(KVF_ColumnGlyph *column) {
    const auto *run = GetEditedChunkAs<Dravik_Chunk_AttackRun>();
    if (!run)
        return;
    Dravik_TableCreator creator(column);
    LayoutTable = creator.GetCurrentLayoutTable();
    Name = Dravik_CreateSingleLineTextBox(Dravik_GetAttackRunChunkType()->GetMaxNameLength());
    creator.Add("&Name", Name);
    LongName = Dravik_CreateSingleLineTextBox(Dravik_GetMaxLongNameLength());
    creator.Add("Lon&g Name", LongName);
    Notes = Dravik_CreateMultiLineTextBox();
    creator.Add("N&otes", Notes);
    Name->SetText(run->GetInstanceName());
    LongName->SetText(run->GetLongName());
    Notes->SetText(run->GetNotes());

    Target = new Dravik_ChunkInstanceSelectionGlyph(Dravik_GetTargetChunkTypeId(), KV_UID(), 0);
    creator.Add("&Target", Target);
    Target->SetValue(run->GetTarget());
    AddAndLoadGroupControls(creator);

    Aircraft = new NameDropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    Dravik_LoadNameDropdown(
        Aircraft,
        Dravik_GetAircraftNames_Flyover(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Brisan),
                                        Dravik_Aircraft_Substitutions_Include),
        run->GetAircraft());
    AircraftMessage = Dravik_CreateMessageLabel();
    creator.AddLabel("&Aircraft");
    creator.AddControl_Start();
    creator.AddControl_AddControl(Aircraft);
    creator.AddControl_AddSpace();
    creator.AddControl_AddControl(AircraftMessage);
    creator.AddControl_End();

    // An aircraft the library lacks has no munitions of its own: the stored one stays the only entry.
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(run->GetAircraft());
    Munition = new NameDropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    Dravik_LoadNameDropdown(Munition,
                            Dravik_Brisan_IsBrisanAircraft(resolved) ? SortedMunitions(resolved)
                                                                     : OnlyEntry(KV_String()),
                            run->GetMunition());
    MunitionMessage = new KVF_StoredAttributeLabelGlyph(KV_String());
    creator.AddLabel("M&unition");
    creator.AddControl_Start();
    creator.AddControl_AddControl(Munition);
    creator.AddControl_AddSpace();
    creator.AddControl_AddControl(MunitionMessage);
    creator.AddControl_End();

    creator.AddLabel("E&xpenditure");
    creator.AddControl_Start();
    Rounds = new KVF_IntegerInputGlyph(MinRounds, MinRounds, MaxRounds, 7);
    Rounds->LoadStoredValue(static_cast<int32_t>(run->GetNumberOfRoundsFiredPerYear()));
    creator.AddControl_AddControl(Rounds);
    creator.AddControl_AddLabel(" rounds fired per year, split      ");
    DayShare = new KVF_StoredAttributeTextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    DayShare->MakeUnfocusable();
    DayShare->SetReadOnlyMode(true);
    DayShare->SetFixedSize("88.8888", 1, KVF_TextEditGlyph::HorizontallyFixed,
                           KVF_TextEditGlyph::VerticallyFixed);
    DayShare->SetBackgroundColor(KVF_Color(KVF_ColorMetric_DialogBackground));
    DayShare->SetTextColor(KVF_Color(KVF_ColorMetric_DialogText));
    creator.AddControl_AddControl(DayShare);
    creator.AddControl_AddLabel(" % day      ");
    if (SiteHasThreePeriods()) {
        EveningShare = CreateShareInput(run->GetPercentOfOperations_Evening());
        creator.AddControl_AddControl(EveningShare);
        creator.AddControl_AddLabel(" % evening      ");
    }
    NightShare = CreateShareInput(run->GetPercentOfOperations_Night());
    creator.AddControl_AddControl(NightShare);
    creator.AddControl_AddLabel(" % night");
    creator.AddControl_End();

    NominalHeading = CreateFloatInput(run->GetNominalHeading(), 4, -360, 360, 0);
    LeftOffset = CreateFloatInput(run->GetLeftOffset(), 4, 0, 90, 0);
    RightOffset = CreateFloatInput(run->GetRightOffset(), 4, 0, 90, 0);
    creator.Add("&Heading", CreateRow({{nullptr, NominalHeading},
                                       {" \xB0 magnetic      Left Offset  ", LeftOffset},
                                       {" \xB0      Right Offset  ", RightOffset},
                                       {" \xB0", nullptr}}));

    using LongDistance = Dravik_ValueWithUnitsInputGlyph_LongDistance;
    StartFireRange = CreateDistanceInput<LongDistance>(run->GetStartFireRange());
    NominalRange = CreateDistanceInput<LongDistance>(run->GetNominalRange());
    CeaseFireRange = CreateDistanceInput<LongDistance>(run->GetCeaseFireRange());
    creator.Add("&Range to Target", CreateRow({{"Start Fire  ", StartFireRange},
                                               {"      Nominal  ", NominalRange},
                                               {"      Cease Fire  ", CeaseFireRange}}));

    using ShortDistance = Dravik_ValueWithUnitsInputGlyph_ShortDistance;
    MinFiringHeight = CreateDistanceInput<ShortDistance>(run->GetMinFiringHeight());
    MaxFiringHeight = CreateDistanceInput<ShortDistance>(run->GetMaxFiringHeight());
    creator.Add("Firing &Height", CreateRow({{"Minimum  ", MinFiringHeight},
                                             {"      Maximum  ", MaxFiringHeight},
                                             {"    above target", nullptr}}));

    MinFiringAngle = CreateFloatInput(run->GetMinFiringAngle(), 4, -180, 180, 0);
    MaxFiringAngle = CreateFloatInput(run->GetMaxFiringAngle(), 4, -180, 180, 0);
    creator.Add("Firing &Angle", CreateRow({{"Minimum  ", MinFiringAngle},
                                            {" \xB0      Maximum  ", MaxFiringAngle},
                                            {" \xB0", nullptr}}));

    Sigma = CreateFloatInput(run->GetSigma(), 4, 0.01, 10, 0);
    creator.Add("&Sigma", Sigma);
}

void Dravik_View_AttackRun::UpdateDynamicViewState() {
    Dravik_View::UpdateDynamicViewState();
    if (!Aircraft || !GetEditedChunk())
        return;
    uint32_t mask = 0;
    const KV_String aircraft = Aircraft->GetValue();
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    const bool libraryAircraft = Dravik_Brisan_IsBrisanAircraft(resolved);
    if (!(aircraft == LastAircraft)) {
        LastAircraft = aircraft;
        mask = Change_Aircraft | Change_Messages;
        if (!FirstRefresh)
            Dravik_RefillNameDropdown(Munition,
                                      libraryAircraft ? SortedMunitions(resolved) : OnlyEntry(NoMunition));
    }
    const KV_String munition = Munition->GetValue();
    if (!(munition == LastMunition)) {
        LastMunition = munition;
        mask |= Change_Messages;
    }
    if (mask & Change_Messages) {
        KV_String aircraftMessage, munitionMessage;
        if (!libraryAircraft) {
            aircraftMessage = aircraft + " is not in the library of recognized Brisan aircraft";
        } else if (!Dravik_Brisan_IsBrisanMunition(resolved, munition)) {
            munitionMessage =
                munition + " is not in the library of recognized munitions for Brisan aircraft " + aircraft;
            MunitionMessage->SetLabelTextColor(KVF_Color(KVR_Maroon));
        } else {
            munitionMessage =
                "Associated noise source file = " + Dravik_Brisan_GetBrisanSourceFileName(resolved, munition);
            MunitionMessage->SetLabelTextColor(KVF_Color(KVF_ColorMetric_ControlText));
        }
        AircraftMessage->SetLabelText(aircraftMessage);
        MunitionMessage->SetLabelText(munitionMessage);
    }

    const double evening = EveningShare ? EveningShare->GetValue() : 0;
    const double night = NightShare->GetValue();
    if (evening != LastEveningShare || night != LastNightShare) {
        DayShare->SetText(FormatDayShare(evening, night));
        LastEveningShare = evening;
        LastNightShare = night;
    }
    // A note can change the width of its row.
    if (mask)
        LayoutTable->Resize();
    FirstRefresh = false;
}

void Dravik_View_AttackRun::SaveControls() {
    UpdateDynamicViewState();
    auto *run = GetEditedChunkAs<Dravik_Chunk_AttackRun>();
    if (!run || !Name)
        return;
    run->SetInstanceName(Name->GetText());
    run->SetLongName(LongName->GetText());
    run->SetNotes(Notes->GetText());
    run->SetTarget(Target->GetValue());
    run->SetAircraft(Aircraft->GetValue());
    run->SetMunition(Munition->GetValue());
    run->SetNumberOfRoundsFiredPerYear(Rounds->GetValue());
    run->SetNominalHeading(NominalHeading->GetValue());
    run->SetLeftOffset(LeftOffset->GetValue());
    run->SetRightOffset(RightOffset->GetValue());
    run->SetStartFireRange(StartFireRange->GetValue());
    run->SetNominalRange(NominalRange->GetValue());
    run->SetCeaseFireRange(CeaseFireRange->GetValue());
    run->SetMinFiringAngle(MinFiringAngle->GetValue());
    run->SetMaxFiringAngle(MaxFiringAngle->GetValue());
    run->SetMinFiringHeight(MinFiringHeight->GetValue());
    run->SetMaxFiringHeight(MaxFiringHeight->GetValue());
    run->SetSigma(Sigma->GetValue());
    run->SetPercentOfOperations_Night(NightShare->GetValue());
    if (EveningShare)
        run->SetPercentOfOperations_Evening(EveningShare->GetValue());
}
