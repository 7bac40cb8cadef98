/*
 * Lays out the attack run page as labelled rows of controls and keeps its dependent parts in step
 * while the user edits. The constructor declares the rows and the functions that place them; those
 * functions run later, when the page is built, and fill in the glyph pointers.
 * UpdateDynamicViewState compares the controls with the values it last acted on and, on a
 * difference, refills the munition list, rewrites the notes or recomputes the day share. The
 * munition is read after any refill, which can change it. SaveControls runs the same refresh
 * before the rows are stored.
 */
#include "Dravik_View_AttackRun.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Brisan.h"
#include "Dravik_Case.h"
#include "Dravik_ChunkFieldKinds.h"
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

// Nothing else in the page's code names this object. Constructing it during static initialisation
// passes the attack run's chunk type id to the base class, along with a CreateView that makes the
// page.
const Dravik_ViewType_AttackRun ViewType_AttackRun;

using Run = Dravik_Chunk_AttackRun;
using NameDropdown = Dravik_View_AttackRun::NameDropdown;

// Bits of the mask that the refresh builds up, so they have to stay distinct powers of two. A new
// aircraft sets both, as the notes quote the aircraft's name; a new munition sets the message bit
// alone. A mask that ends non-zero also makes the table resize.
enum ChangeType : uint32_t {
    Change_Aircraft = 1,
    Change_Messages = 8,
};

// The munition of an aircraft the library lacks, after the user chose it.
const char *const NoMunition = "   ";
// Without a current case or a site the answer is false. The evening input is then left out just as
// for a site with two periods, and the day share is worked out from the night share alone.
bool SiteHasThreePeriods() {
    Dravik_Case *current = Dravik_GetCurrentCase();
    const Dravik_Chunk_Site *site = current ? Dravik_GetSite(*current) : nullptr;
    return site && site->GetNumDailyPeriods() == Dravik_Chunk_Site::NumDailyPeriods_3;
}

KVF_FloatRow FourDigitRow(double minimum, double maximum) {
    // The minimum is passed twice, as the number the input is made with and as the lower limit, so
    // that the first number already lies within the range.
    return KVF_FloatRow(minimum, 4, minimum, maximum);
}

// The unit the field's declaration shows it in, which a number input placed beside its own texts
// names in its refusal.
const KV_String &UnitOf(const char *key) {
    return Dravik_DeclarationOf<Run>(key).Units;
}

KVF_FloatRow ShareRow() {
    return KVF_FloatRow(0, 6, Dravik_GetMinShareOfOperations(), Dravik_GetMaxShareOfOperations(),
                        KVF_FloatInput_NoExponent);
}

auto DistanceRow() {
    return Dravik_UnitsRow<Dravik_ValueWithUnitsInputGlyph_LongDistance>(Dravik_GetMinFiringRangeOrHeight(),
                                                                         Dravik_GetMaxFiringRangeOrHeight());
}

auto HeightRow() {
    return Dravik_UnitsRow<Dravik_ValueWithUnitsInputGlyph_ShortDistance>(Dravik_GetMinFiringRangeOrHeight(),
                                                                          Dravik_GetMaxFiringRangeOrHeight());
}

// A row of controls and the texts between them, in order; a null glyph stands for no text.
struct RowPart {
    const char *Text;
    KVF_Glyph *Control;
};
// Within a part the text stands to the left of the control, so a unit that follows a control is
// written at the start of the next part's text. In the heading row the degree sign after the
// heading opens the text before the left offset, and the last part carries a degree sign with a
// null control.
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

NameDropdown *CreateNameDropdown() {
    return new NameDropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
}

KV_ReadOnlyIterator<KV_String> SortedMunitions(const KV_String &aircraft) {
    return KV_SortIterator(Dravik_Brisan_GetBrisanMunitionNames(aircraft));
}

// The entry alone, or no entry for the empty text.
KV_ReadOnlyIterator<KV_String> OnlyEntry(const KV_String &entry) {
    KV_ReadOnlyValueIteratorFactory<KV_String> entries;
    // A text of blanks is not empty and still makes an entry. That is how NoMunition gives the
    // list one blank line, while a default string gives a list without entries.
    if (!entry.IsEmpty())
        entries.AddValue(entry);
    return entries.GetIterator();
}
} // namespace

Dravik_View_AttackRun::~Dravik_View_AttackRun() = default;

double Dravik_View_AttackRun::ComputeDayShare(double evening, double night) {
    // Subtracting a half and taking the ceiling is what sends exact halves down; adding a half and
    // taking the floor would send them up. A remainder of 0.0005 gives ceil(0.5 - 0.5) = 0, while
    // 0.0006 gives ceil(0.1) = 1 and so 0.001. Shares of 33.3333 and 33.3333 leave 33.3334, which
    // becomes ceil(33332.9) = 33333, or 33.333.
    return std::ceil((100 - (evening + night)) * 1000 - 0.5) / 1000;
}

KV_String Dravik_View_AttackRun::FormatDayShare(double evening, double night) {
    const double day = ComputeDayShare(evening, night);
    // The range is tested on the rounded share. Evening 60 and night 50 leave -10 and give an
    // empty text, so the box goes blank instead of showing a negative share; evening 20 and night
    // 15.5 leave 64.5, which is written out.
    return day >= 0 && day <= 100 ? KV_ToString(day, "#6[ShowExponent=Never]") : KV_String();
}

Dravik_View_AttackRun::AircraftRow::AircraftRow() : KVF_CustomRow(CreateNameDropdown) {}

void Dravik_View_AttackRun::AircraftRow::Show(NameDropdown &dropdown, const KV_String &aircraft) {
    // The names asked for include substitutions, so a chosen name can be one that has to be
    // resolved before the library is asked about it. MunitionRow::Show and the refresh both do
    // that.
    Dravik_LoadNameDropdown(
        &dropdown,
        Dravik_GetAircraftNames_Flyover(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Brisan),
                                        Dravik_Aircraft_Substitutions_Include),
        aircraft);
}

Dravik_View_AttackRun::MunitionRow::MunitionRow() : KVF_CustomRow(CreateNameDropdown) {}

void Dravik_View_AttackRun::MunitionRow::Show(NameDropdown &dropdown, const MunitionChoice &choice) {
    // An aircraft the library lacks has no munitions of its own: the stored one stays the only entry.
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(choice.Aircraft);
    Dravik_LoadNameDropdown(&dropdown,
                            Dravik_Brisan_IsBrisanAircraft(resolved) ? SortedMunitions(resolved)
                                                                     : OnlyEntry(KV_String()),
                            choice.Munition);
}

Dravik_View_AttackRun::MunitionChoice Dravik_View_AttackRun::MunitionRow::Take(const NameDropdown &dropdown) {
    // The dropdown knows the munition but not the aircraft it was filled for, so Aircraft is left
    // empty. The munition row's setter reads Munition alone; a setter that used Aircraft as well
    // would store an empty name.
    return {KV_String(), dropdown.GetValue()};
}

Dravik_View_AttackRun::Dravik_View_AttackRun(const Dravik_ViewId &viewId) : Dravik_RowsView(viewId) {
    // Runs when the page is built, not here, so LayoutTable stays null until then. The refresh,
    // which resizes the table, returns early while the aircraft dropdown is null.
    Rows.Place([this](Dravik_TableRowLayout &layout) {
        LayoutTable = layout.AccessCreator().GetCurrentLayoutTable();
    });
    Dravik_AddIdentityRows(Rows, *Dravik_GetAttackRunChunkType(), true);
    // Every letter of "Target" is another row's or the menu bar's: the row is reached by Tab.
    Rows.Add("Target", KVF_CustomRow<Dravik_ChunkInstanceSelectionGlyph>([] {
                 return new Dravik_ChunkInstanceSelectionGlyph(Dravik_GetTargetChunkTypeId(), KV_UID(), 0);
             }),
             &Run::GetTarget, &Run::SetTarget);
    AddGroupRows();

    // The row makes and loads the dropdown, and the placing function that follows sets it into the
    // table next to its note. The row is kept in a member because the refresh has to read the
    // dropdown later.
    Aircraft = &Rows.Add("&Aircraft", AircraftRow(), &Run::GetAircraft, &Run::SetAircraft).Within();
    Rows.Place([this](Dravik_TableRowLayout &layout) {
        AircraftMessage = Dravik_CreateMessageLabel();
        Dravik_AddSpacedControlsRow(layout.AccessCreator(), "&Aircraft", {Aircraft->Get(), AircraftMessage});
    });
    // The aircraft only says which munitions to offer: the row shows and takes the munition.
    Munition =
        &Rows.Add("M&unition", MunitionRow(),
                  KVF_RowField<Run, MunitionChoice>{
                      [](const Run &run) {
                          return MunitionChoice{run.GetAircraft(), run.GetMunition()};
                      },
                      [](Run &run, const MunitionChoice &choice) { run.SetMunition(choice.Munition); }})
             .Within();
    Rows.Place([this](Dravik_TableRowLayout &layout) {
        MunitionMessage = new KVF_StoredAttributeLabelGlyph(KV_String());
        Dravik_AddSpacedControlsRow(layout.AccessCreator(), "M&unition", {Munition->Get(), MunitionMessage});
    });

    // The name is a reference, so the capture in the placing function refers to the row object
    // itself and remains usable after this constructor has returned. The row must therefore keep
    // its address until the page is built. The same holds for the heading, range, height and angle
    // rows below.
    auto &rounds =
        Rows.Add("E&xpenditure",
                 KVF_IntegerRow(Dravik_GetMinRoundsFiredPerYear(), Dravik_GetMinRoundsFiredPerYear(),
                                Dravik_GetMaxRoundsFiredPerYear(), 7),
                 &Run::GetNumberOfRoundsFiredPerYear, &Run::SetNumberOfRoundsFiredPerYear)
            .Within();
    // ShowWhen decides whether the evening input is made at all. The placing function below and
    // GetEveningInput therefore both test Built before they call Get.
    EveningShare = &Rows.Add("E&xpenditure", ShareRow(), &Run::GetPercentOfOperations_Evening,
                             &Run::SetPercentOfOperations_Evening)
                        .Within()
                        .Unit(UnitOf("PercentOfOperations_Evening"))
                        .ShowWhen([](const Run &) { return SiteHasThreePeriods(); });
    NightShare = &Rows.Add("E&xpenditure", ShareRow(), &Run::GetPercentOfOperations_Night,
                           &Run::SetPercentOfOperations_Night)
                      .Within()
                      .Unit(UnitOf("PercentOfOperations_Night"));
    Rows.Place([this, &rounds](Dravik_TableRowLayout &layout) {
        Dravik_TableCreator &creator = layout.AccessCreator();
        creator.AddLabel("E&xpenditure");
        creator.AddControl_Start();
        creator.AddControl_AddControl(rounds.Get());
        creator.AddControl_AddLabel(" rounds fired per year, split      ");
        // The day share is a result and not a stored field: no row carries it, and the box can be
        // neither focused nor edited. Its fixed size comes from the sample text, so a new share
        // needs no resize of the table.
        DayShare = new KVF_StoredAttributeTextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
        DayShare->MakeUnfocusable();
        DayShare->SetReadOnlyMode(true);
        DayShare->SetFixedSize("88.8888", 1, KVF_TextEditGlyph::HorizontallyFixed,
                               KVF_TextEditGlyph::VerticallyFixed);
        DayShare->SetBackgroundColor(KVF_Color(KVF_ColorMetric_DialogBackground));
        DayShare->SetTextColor(KVF_Color(KVF_ColorMetric_DialogText));
        creator.AddControl_AddControl(DayShare);
        creator.AddControl_AddLabel(" % day      ");
        if (EveningShare->Built) {
            creator.AddControl_AddControl(EveningShare->Get());
            creator.AddControl_AddLabel(" % evening      ");
        }
        creator.AddControl_AddControl(NightShare->Get());
        creator.AddControl_AddLabel(" % night");
        creator.AddControl_End();
    });

    auto &heading = Rows.Add("Hea&ding", FourDigitRow(Dravik_GetMinHeading(), Dravik_GetMaxHeading()),
                             &Run::GetNominalHeading, &Run::SetNominalHeading)
                        .Within()
                        .Unit(UnitOf("NominalHeading"));
    auto &left = Rows.Add("Hea&ding",
                          FourDigitRow(Dravik_GetMinFiringVolumeOffset(), Dravik_GetMaxFiringVolumeOffset()),
                          &Run::GetLeftOffset, &Run::SetLeftOffset)
                     .Within()
                     .Unit(UnitOf("LeftOffset"));
    auto &right = Rows.Add("Hea&ding",
                           FourDigitRow(Dravik_GetMinFiringVolumeOffset(), Dravik_GetMaxFiringVolumeOffset()),
                           &Run::GetRightOffset, &Run::SetRightOffset)
                      .Within()
                      .Unit(UnitOf("RightOffset"));
    Rows.Place([&heading, &left, &right](Dravik_TableRowLayout &layout) {
        layout.AccessCreator().Add("Hea&ding", CreateRow({{nullptr, heading.Get()},
                                                          {" \xB0 magnetic      Left Offset  ", left.Get()},
                                                          {" \xB0      Right Offset  ", right.Get()},
                                                          {" \xB0", nullptr}}));
    });

    auto &start =
        Rows.Add("&Range to Target", DistanceRow(), &Run::GetStartFireRange, &Run::SetStartFireRange)
            .Within();
    auto &nominal =
        Rows.Add("&Range to Target", DistanceRow(), &Run::GetNominalRange, &Run::SetNominalRange).Within();
    auto &cease =
        Rows.Add("&Range to Target", DistanceRow(), &Run::GetCeaseFireRange, &Run::SetCeaseFireRange)
            .Within();
    Rows.Place([&start, &nominal, &cease](Dravik_TableRowLayout &layout) {
        layout.AccessCreator().Add("&Range to Target", CreateRow({{"Start Fire  ", start.Get()},
                                                                  {"      Nominal  ", nominal.Get()},
                                                                  {"      Cease Fire  ", cease.Get()}}));
    });

    auto &minHeight =
        Rows.Add("F&iring Height", HeightRow(), &Run::GetMinFiringHeight, &Run::SetMinFiringHeight).Within();
    auto &maxHeight =
        Rows.Add("F&iring Height", HeightRow(), &Run::GetMaxFiringHeight, &Run::SetMaxFiringHeight).Within();
    Rows.Place([&minHeight, &maxHeight](Dravik_TableRowLayout &layout) {
        layout.AccessCreator().Add("F&iring Height", CreateRow({{"Minimum  ", minHeight.Get()},
                                                                {"      Maximum  ", maxHeight.Get()},
                                                                {"    above target", nullptr}}));
    });

    auto &minAngle =
        Rows.Add("Firing Ang&le", FourDigitRow(Dravik_GetMinFiringAngle(), Dravik_GetMaxFiringAngle()),
                 &Run::GetMinFiringAngle, &Run::SetMinFiringAngle)
            .Within()
            .Unit(UnitOf("MinFiringAngle"));
    auto &maxAngle =
        Rows.Add("Firing Ang&le", FourDigitRow(Dravik_GetMinFiringAngle(), Dravik_GetMaxFiringAngle()),
                 &Run::GetMaxFiringAngle, &Run::SetMaxFiringAngle)
            .Within()
            .Unit(UnitOf("MaxFiringAngle"));
    Rows.Place([&minAngle, &maxAngle](Dravik_TableRowLayout &layout) {
        layout.AccessCreator().Add("Firing Ang&le", CreateRow({{"Minimum  ", minAngle.Get()},
                                                               {" \xB0      Maximum  ", maxAngle.Get()},
                                                               {" \xB0", nullptr}}));
    });

    Rows.Add("&Sigma", FourDigitRow(Dravik_GetMinFiringSigma(), Dravik_GetMaxFiringSigma()), &Run::GetSigma,
             &Run::SetSigma);
}

void Dravik_View_AttackRun::UpdateDynamicViewState() {
    Dravik_View::UpdateDynamicViewState();
    if (!Aircraft->Get() || !GetEditedChunk())
        return;
    NameDropdown *const munitions = Munition->Get();
    uint32_t mask = 0;
    const KV_String aircraft = Aircraft->Get()->GetValue();
    // The library is asked with the resolved name, while the comparison with the last aircraft and
    // the notes use the name as chosen, so the user reads the name that stands in the box.
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    const bool libraryAircraft = Dravik_Brisan_IsBrisanAircraft(resolved);
    if (!(aircraft == LastAircraft)) {
        LastAircraft = aircraft;
        mask = Change_Aircraft | Change_Messages;
        if (!FirstRefresh)
            Dravik_RefillNameDropdown(munitions,
                                      libraryAircraft ? SortedMunitions(resolved) : OnlyEntry(NoMunition));
    }
    // Read after the refill, which may have replaced the selection, so that a change of aircraft
    // and the munition that results from it are handled in one pass. Read earlier, the note could
    // describe a munition the list no longer shows.
    const KV_String munition = munitions->GetValue();
    if (!(munition == LastMunition)) {
        LastMunition = munition;
        mask |= Change_Messages;
    }
    // Three cases share the two labels. An unknown aircraft fills the aircraft note and clears the
    // other; a known aircraft with a foreign munition fills the munition note in maroon; a known
    // pair names its source file there. The colour is set in both munition cases because the one
    // label serves as a warning and as plain information.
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

    // A site without an evening input counts as an evening share of 0, so a night share of 15
    // leaves 85 for the day.
    const KVF_FloatInputGlyph *evenings = GetEveningInput();
    const double evening = evenings ? evenings->GetValue() : 0;
    const double night = NightShare->Get()->GetValue();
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
    // The aircraft may have changed since the last refresh. Refreshing first refills the munition
    // list before the munition is read for storing, so the pair that is saved is the one the page
    // would have shown.
    UpdateDynamicViewState();
    Dravik_RowsView::SaveControls();
}
