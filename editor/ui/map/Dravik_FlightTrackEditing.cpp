/*
 * Turns one request, typed as quick-add text or entered in a dialog, into one path segment and
 * inserts it into a flight track. Both ways write the request into the case's editing options, and
 * the segment is then built from those options, so typed and dialog requests share one geometry.
 * Text that is refused returns its message before the options or the track change. A request below
 * the minimum distance or turn angle yields no segment, which the caller learns from a flag and
 * not from a message. Turns to the left are negative angles throughout.
 */
#include "Dravik_FlightTrackEditing.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Model.h"
#include "Dravik_QuickAddParser.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"

#include "KVF_DropdownSelectableClientContainerGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_RowGlyph.h"
#include "KVF_SelectableClientNullContainerGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_ValidatedTextEditGlyph.h"
#include "KV_Angles.h"
#include "KV_Assert.h"
#include "KV_MD4.h"
#include "KV_Registry.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// The limits of what one request may add, in metres and degrees: those the stored options are
// held to, a turn no farther than the segment it adds may turn (its page's cell, and the check,
// refuse a segment beyond).
const double MinDistance = Dravik_GetMinTrackExtensionDistance();
const double MaxDistance = Dravik_GetMaxTrackExtensionDistance();
const double MinTurnAngle = Dravik_GetMinTrackExtensionTurnAngle();
const double MaxTurnAngle =
    std::min(Dravik_GetMaxTrackExtensionTurnAngle(), Dravik_GetMaxTrackSegmentAngle());

// The first four are the kinds of request, and a text must hold exactly one of them. The radius is
// no request by itself but may go with one.
enum QuickAddParameterId : int32_t {
    Parameter_Straight = 0,
    Parameter_TurnRight = 1,
    Parameter_TurnLeft = 2,
    Parameter_TurnTo = 3,
    Parameter_Radius = 100,
};

// A lower bound in the user's units as a number the user can read and type: one foot in nautical
// miles is 0.000164579, shown as 0.0002. A bound that is already round to one significant digit
// (1 ft in feet) is kept.
double RoundUpToOneSignificantDigit(double value) {
    // Zero, negative and NaN values fail the first test and infinity the second; none has a usable
    // logarithm, so they go back unchanged.
    if (!(value > 0) || !std::isfinite(value))
        return value;
    // The power of ten of the leading digit: for 0.000164579 the logarithm is about -3.78, its
    // floor is -4 and the power is 0.0001.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    // In that example the quotient 1.64579 goes up to 2, which gives 0.0002. The factor just below
    // 1 absorbs rounding error: a quotient of 1.0000000000000002, meant to be 1, would otherwise
    // be raised to 2.
    const double rounded = std::ceil(value / power * (1 - 1e-12)) * power;
    return rounded;
}

// Empty when understood; the options then hold the request.
KV_String UpdateOptions_ParseQuickAdd(Dravik_Chunk_FlightTrackEditingOptions &options,
                                      const KV_String &text) {
    const KVPU_PhysicalUnitsCategory &distance =
        Dravik_GetCurrentUnitsCategory(Dravik_UnitsQuantity::LongDistance);
    const KVPU_PhysicalUnitsCategory &angle = Dravik_GetCurrentUnitsCategory(Dravik_UnitsQuantity::Angle);
    const KVPU_PhysicalUnitsCategory &heading = Dravik_GetCurrentUnitsCategory(Dravik_UnitsQuantity::Heading);
    Dravik_QuickAddParser parser;
    // Rounding upwards keeps the bound shown to the user from falling below the real minimum, so a
    // typed value equal to it is still long enough for CreateNewPathSegment.
    const double minDistance = RoundUpToOneSignificantDigit(distance.BaseToDefault(MinDistance));
    // Limits and defaults go to the parser in the user's units, while the options hold base units;
    // values read back must therefore pass through DefaultToBase of the same category. The
    // defaults of the four request kinds are not used, as their values are read only when present.
    parser.AddOptionalDoubleParameter(Parameter_Straight, "S", minDistance,
                                      distance.BaseToDefault(MaxDistance), distance.BaseToDefault(1));
    parser.AddOptionalDoubleParameter(Parameter_TurnRight, "TR", angle.BaseToDefault(MinTurnAngle),
                                      angle.BaseToDefault(MaxTurnAngle), angle.BaseToDefault(1));
    parser.AddOptionalDoubleParameter(Parameter_TurnLeft, "TL", angle.BaseToDefault(MinTurnAngle),
                                      angle.BaseToDefault(MaxTurnAngle), angle.BaseToDefault(1));
    parser.AddOptionalDoubleParameter(Parameter_TurnTo, "TT", heading.BaseToDefault(Dravik_GetMinHeading()),
                                      heading.BaseToDefault(Dravik_GetMaxHeading()),
                                      heading.BaseToDefault(0));
    // The stored radius is the default here, so a turn typed without a radius reads the last one
    // back and stores it again.
    parser.AddOptionalDoubleParameter(Parameter_Radius, "R", minDistance, distance.BaseToDefault(MaxDistance),
                                      distance.BaseToDefault(options.GetRadius()));
    // Each quantity must match the units category used for that parameter's limits above, or a
    // value would be shown in other units than it is checked in.
    const std::pair<QuickAddParameterId, Dravik_UnitsQuantity> shown[] = {
        {Parameter_Straight, Dravik_UnitsQuantity::LongDistance},
        {Parameter_TurnRight, Dravik_UnitsQuantity::Angle},
        {Parameter_TurnLeft, Dravik_UnitsQuantity::Angle},
        {Parameter_TurnTo, Dravik_UnitsQuantity::Heading},
        {Parameter_Radius, Dravik_UnitsQuantity::LongDistance}};
    for (const auto &[id, quantity] : shown)
        Dravik_ShowQuickAddParameterAs(parser, id, quantity);
    const KV_String message = parser.Parse(text);
    // The options have not been touched yet, so a refused text leaves the last request in place.
    if (!message.IsEmpty())
        return message;
    const QuickAddParameterId kinds[] = {Parameter_Straight, Parameter_TurnRight, Parameter_TurnLeft,
                                         Parameter_TurnTo};
    int32_t present = 0;
    for (QuickAddParameterId id : kinds)
        present += parser.WasParameterPresent(id) ? 1 : 0;
    // A radius alone counts 0 and a straight together with a turn counts 2; both are answered with
    // the list of the four kinds.
    if (present != 1) {
        KV_String list = "The quick add text must contain one of the following parameters:";
        for (QuickAddParameterId id : kinds)
            list += "\n    " + parser.GetParameterHumanName(id);
        return list;
    }
    // Exactly one kind is present from here on, so the order of the branches does not matter and
    // the last one can only be the turn to a heading.
    if (parser.WasParameterPresent(Parameter_Straight)) {
        options.SetExtensionMethod(Dravik_Chunk_FlightTrackEditingOptions::ExtensionMethod_Straight);
        options.SetStraight_Distance(
            distance.DefaultToBase(parser.GetDoubleParameterValue(Parameter_Straight)));
    } else if (parser.WasParameterPresent(Parameter_TurnLeft)) {
        options.SetExtensionMethod(Dravik_Chunk_FlightTrackEditingOptions::ExtensionMethod_Turn);
        // The user types a positive angle and the letters give the side: tl45 is stored as -45
        // degrees, tr45 as 45.
        options.SetTurn_Angle(-angle.DefaultToBase(parser.GetDoubleParameterValue(Parameter_TurnLeft)));
    } else if (parser.WasParameterPresent(Parameter_TurnRight)) {
        options.SetExtensionMethod(Dravik_Chunk_FlightTrackEditingOptions::ExtensionMethod_Turn);
        options.SetTurn_Angle(angle.DefaultToBase(parser.GetDoubleParameterValue(Parameter_TurnRight)));
    } else {
        options.SetExtensionMethod(Dravik_Chunk_FlightTrackEditingOptions::ExtensionMethod_TurnToHeading);
        options.SetTurnTo_Heading(heading.DefaultToBase(parser.GetDoubleParameterValue(Parameter_TurnTo)));
    }
    // This runs for every kind, so a radius typed with a straight leg is remembered for the next
    // turn.
    options.SetRadius(distance.DefaultToBase(parser.GetDoubleParameterValue(Parameter_Radius)));
    return KV_String();
}

// Makes an input for a leg's length or a turn's radius, both held to the same limits, and fills it
// with a stored value in base units.
Dravik_ValueWithUnitsInputGlyph_LongDistance *DistanceInput(double stored) {
    auto *input = new Dravik_ValueWithUnitsInputGlyph_LongDistance(MinDistance, MaxDistance, 0);
    input->LoadStoredValue(stored);
    return input;
}

// The "Extend Track" dialog: one row of inputs per extension method, chosen by a dropdown.
class ExtendTrackDialog : public KVF_SimpleDialogBox {
public:
    explicit ExtendTrackDialog(Dravik_Chunk_FlightTrackEditingOptions &options)
        : KVF_SimpleDialogBox("Extend Track", KVF_StandardDialogBox::ButtonsBelowRight, false),
          Options(options) {
        AddHelpTopic("Dravik_FlightTrackChunk_id", 0);
        // The rows must be added in the order straight, turn, turn to heading: the index of the
        // selected row is used directly as the extension method, both here and in SaveControls.
        Methods = new KVF_DropdownSelectableClientContainerGlyph(0);

        StraightDistance = DistanceInput(options.GetStraight_Distance());
        auto *straight = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        straight->AddToRightEdge(StraightDistance);
        Methods->AddClient("Straight", straight);

        Direction = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(
            KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
        Direction->AddElement("Left");
        Direction->AddElement("Right");
        // The signed angle is split into a side and a size: -45 shows as Left and 45. Zero counts
        // as Right.
        Direction->SetValue(options.GetTurn_Angle() >= 0 ? "Right" : "Left");
        TurnAngle = new Dravik_ValueWithUnitsInputGlyph_Angle(MinTurnAngle, MaxTurnAngle, 0);
        TurnAngle->LoadStoredValue(std::fabs(options.GetTurn_Angle()));
        TurnRadius = DistanceInput(options.GetRadius());
        auto *turn = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        turn->AddToRightEdge(Direction);
        turn->AddToRightEdge(new KVF_InlineStoredLabelGlyph("  "));
        turn->AddToRightEdge(TurnAngle);
        turn->AddToRightEdge(new KVF_InlineStoredLabelGlyph("  with radius  "));
        turn->AddToRightEdge(TurnRadius);
        Methods->AddClient("Turn", turn);

        Heading =
            new Dravik_ValueWithUnitsInputGlyph_Heading(Dravik_GetMinHeading(), Dravik_GetMaxHeading(), 0);
        Heading->LoadStoredValue(options.GetTurnTo_Heading());
        // This input and TurnRadius start from the same stored radius but are edited separately.
        HeadingRadius = DistanceInput(options.GetRadius());
        auto *turnTo = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        turnTo->AddToRightEdge(Heading);
        turnTo->AddToRightEdge(new KVF_InlineStoredLabelGlyph("  with radius  "));
        turnTo->AddToRightEdge(HeadingRadius);
        Methods->AddClient("Turn To Heading", turnTo);

        const int32_t method = options.GetExtensionMethod();
        // A stored method outside the three rows opens the dialog on Straight.
        Methods->SetSelectionByIndex(method >= 0 && method <= 2 ? method : 0);
        AddToClientArea(Methods, KV_String());
    }

    // Only the chosen method's row is checked. The rows not shown keep what they were given, and
    // both radius inputs show the one stored radius: a stored value that no input accepts, refused
    // and then corrected in the row shown, would otherwise refuse OK again from a row the user
    // does not see (and switch the dialog to it).
    // OK extends the track by the values shown, so a stored one beyond its input is refused too.
    void ValidateControls() override {
        // The scope is a local variable so that it stays in force until the check on the next line
        // has finished.
        const KVF_StoredTextRefusalScope strict;
        KVF_InsureValidated(Methods->GetSelectableContainer()->GetSelectedClient());
    }

    // The distance, angle and heading are saved from their rows whichever method is chosen, so the
    // next opening of the dialog shows them again.
    void SaveControls() override {
        const int32_t method = Methods->GetSelectionByIndex();
        Options.SetExtensionMethod(
            static_cast<Dravik_Chunk_FlightTrackEditingOptions::ExtensionMethodType>(method));
        Options.SetStraight_Distance(StraightDistance->GetValue());
        const double angle = TurnAngle->GetValue();
        // Joins side and size back into one signed angle, the reverse of the split in the
        // constructor: Left with 45 becomes -45.
        Options.SetTurn_Angle(Direction->GetValue() == "Left" ? -angle : angle);
        Options.SetTurnTo_Heading(Heading->GetValue());
        // Two inputs hold a radius, so only the one in the chosen row may be written; saving both
        // would let the hidden one overwrite the user's entry. With Straight chosen the stored
        // radius stays as it was.
        if (method == Dravik_Chunk_FlightTrackEditingOptions::ExtensionMethod_Turn)
            Options.SetRadius(TurnRadius->GetValue());
        else if (method == Dravik_Chunk_FlightTrackEditingOptions::ExtensionMethod_TurnToHeading)
            Options.SetRadius(HeadingRadius->GetValue());
    }

private:
    // Refers to the caller's options, which SaveControls changes in place, so they must outlive
    // the dialog.
    Dravik_Chunk_FlightTrackEditingOptions &Options;
    KVF_DropdownSelectableClientContainerGlyph *Methods;
    KVPUxKVF_ValueWithUnitsInputGlyph *StraightDistance;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *Direction;
    KVPUxKVF_ValueWithUnitsInputGlyph *TurnAngle;
    KVPUxKVF_ValueWithUnitsInputGlyph *TurnRadius;
    KVPUxKVF_ValueWithUnitsInputGlyph *Heading;
    KVPUxKVF_ValueWithUnitsInputGlyph *HeadingRadius;
};

// The true heading flown where the new segment begins.
double GetInsertionPointCursorHeading(const Dravik_Chunk_FlightTrack &track, int32_t index) {
    const Dravik_PathCursor start = track.GetCursor_Start();
    // No segment comes before the first position, so the heading is that of the track's start.
    if (index == 0)
        return start.GetHeading();
    // Later positions take the heading at the end of the segment before them: index 2 reads the
    // end of segment 1. An index equal to the number of segments thus gives the heading at the end
    // of the track.
    return track.GetPath().CalculateProperties(start).GetSegmentProperties(index - 1).EndCursor.GetHeading();
}

// Builds the segment that the options ask for, or returns nothing when it would be shorter or turn
// less than the minimum. The first argument of a segment is its length when the angle is 0 and its
// radius when it turns. The index matters only for a turn to a heading, which depends on the
// heading flown at that point.
std::optional<Dravik_PathSegment> CreateNewPathSegment(const Dravik_Chunk_FlightTrackEditingOptions &options,
                                                       const Dravik_Chunk_FlightTrack &track, int32_t index) {
    switch (options.GetExtensionMethod()) {
    case Dravik_Chunk_FlightTrackEditingOptions::ExtensionMethod_Straight:
        if (options.GetStraight_Distance() >= MinDistance)
            return Dravik_PathSegment(options.GetStraight_Distance(), 0);
        return std::nullopt;
    case Dravik_Chunk_FlightTrackEditingOptions::ExtensionMethod_Turn:
        if (std::fabs(options.GetTurn_Angle()) >= MinTurnAngle)
            return Dravik_PathSegment(options.GetRadius(), options.GetTurn_Angle());
        return std::nullopt;
    case Dravik_Chunk_FlightTrackEditingOptions::ExtensionMethod_TurnToHeading: {
        // The stored heading is magnetic and the track's headings are true, so the target is
        // converted before the two are compared. The conversion uses the current case, to which
        // the track must therefore belong.
        const double target = KV_Mod360(
            Dravik_MagneticHeadingToTrueHeading(options.GetTurnTo_Heading(), *Dravik_GetCurrentCase()));
        const double current = GetInsertionPointCursorHeading(track, index);
        const double left = KV_Mod360(current - target);
        const double right = KV_Mod360(target - current);
        // Takes the shorter side. From 350 to 80 the left turn is 270 and the right 90, giving 90;
        // from 80 to 350 it is the reverse, giving -90. For an exactly opposite heading both are
        // 180 and the turn goes right.
        const double angle = left < right ? -left : right;
        // A track that already flies the wanted heading gets an angle of about 0 and so no
        // segment.
        if (std::fabs(angle) >= MinTurnAngle)
            return Dravik_PathSegment(options.GetRadius(), angle);
        return std::nullopt;
    }
    }
    // Reached only when the stored method is none of the three.
    KV_AssertFailed("false", "editor/ui/map/Dravik_FlightTrackEditing");
    return std::nullopt;
}

KV_String HintLine(const char *text) {
    return KV_String("     ") + text + "  \n";
}
} // namespace

// ---- adding a segment ----

KV_String Dravik_FlightTrackEditing_AddNewSegments(Dravik_Chunk_FlightTrack *flightTrack,
                                                   int32_t firstNewItemIndex, KV_String text,
                                                   bool &nothingAdded) {
    if (!flightTrack) {
        KV_AssertFailed("FlightTrack", "editor/ui/map/Dravik_FlightTrackEditing");
        return KV_String();
    }
    // An index equal to the number of segments is valid and places the new segment after the last
    // one.
    if (firstNewItemIndex < 0 || firstNewItemIndex > flightTrack->GetPath().GetNumSegments()) {
        KV_AssertFailed("FirstNewItemIndex <= PathProperties.GetNumSegments()",
                        "editor/ui/map/Dravik_FlightTrackEditing");
        return KV_String();
    }
    Dravik_Chunk_FlightTrackEditingOptions *options =
        Dravik_GetFlightTrackEditingOptions(*Dravik_GetCurrentCase());
    if (!options)
        return KV_String();
    // Blanks are stripped first, so a text of blanks alone opens the dialog and is not parsed.
    text = KV_Strip(text, Strip_Both, ' ');
    if (!text.IsEmpty()) {
        const KV_String message = UpdateOptions_ParseQuickAdd(*options, text);
        if (!message.IsEmpty())
            return message;
    } else {
        // The dialog leaves its values in the same options as the parser does, so the steps below
        // need not know where the request came from.
        ExtendTrackDialog(*options).Run();
    }
    const std::optional<Dravik_PathSegment> segment =
        CreateNewPathSegment(*options, *flightTrack, firstNewItemIndex);
    if (!segment) {
        // The flag is only ever set here and not cleared on the other paths, so the caller must
        // pass it in as false. The options keep the request even though no segment came of it.
        nothingAdded = true;
        return KV_String();
    }
    Dravik_Path inserted(1);
    inserted.SetSegment(0, *segment);
    // The change is made on a copy and handed over through one SetPath call. Inserting at index 1
    // of a path with two segments gives three, with the old second one now third.
    Dravik_Path path = flightTrack->GetPath();
    path.Insert(firstNewItemIndex, inserted);
    flightTrack->SetPath(path);
    return KV_String();
}

KV_String Dravik_FlightTrackEditing_GetQuickAddHints() {
    // The examples must keep to the parameter letters registered in UpdateOptions_ParseQuickAdd.
    // In the heading line, the space after the degree sign also ends its hex escape; a digit or a
    // letter from a to f placed there would be read as part of the character code.
    return HintLine("s1000       go 's'traight 1000 feet") +
           HintLine("tr90r5000   't'urn 'r'ight 90 degrees with 'r'adius 5000 feet") +
           HintLine("tl45        't'urn 'l'eft 45 degrees, use the last radius that you entered") +
           HintLine("tt80r2000   't'urn 't'o a heading of 80\xB0 magnetic with 'r'adius 2000 feet") + "\n" +
           HintLine("Note: The units for distances are set on the Units page of the") +
           HintLine("Case Options dialog box.  The preceding examples assume that the") +
           HintLine("units are set to feet.");
}
