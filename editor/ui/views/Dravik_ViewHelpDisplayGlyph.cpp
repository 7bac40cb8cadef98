/*
 * Writes a small XML document as text into a stream and hands the result to the document display
 * base class. The stream DSP exists only between BeginUpdate and EndUpdate, and its presence is
 * the state that the public operations test: BeginUpdate needs it absent, while EndUpdate and the
 * two add operations need it present. The add operations append whole paragraphs or tables, or
 * nothing, so the markup stays well formed in whatever order they are called. EndUpdate closes the
 * tags that BeginUpdate opened, keeps a copy of the markup and drops the stream.
 */
#include "Dravik_ViewHelpDisplayGlyph.h"

#include "Dravik_Aircraft.h"
#include "Dravik_FlightProfileSegment.h"
#include "Dravik_StaticProfileSegment.h"

#include "KVFO_DocumentStream.h"
#include "KVF_Metrics.h"
#include "KVXML_Tree.h"
#include "KV_Assert.h"
#include "KV_ToString.h"

namespace {
const char *const SourceFile = "Dravik_ViewHelpDisplayGlyph.cpp";

constexpr const char *LineEnd = "\n";

// The document is paginated to two thirds of the screen's width.
constexpr double TargetScreenFraction = 0.667;

// Markup-safe text whose words never break apart in a table cell.
KV_String PS(const KV_String &text) {
    // Encoding comes first, so that whatever the second step puts in place of the spaces is not
    // itself encoded.
    return KVXML_MakeSpacesNonbreaking(
        KVXML_EncodeSpecialCharacters(text, KVFO_DocumentStream::TextEncodingFlags));
}

// Ties one angle to its bit in the flight segments' field mask and its bit in the static segments'
// mask. Text goes into the document as it stands, without PS, so it must already be valid markup.
struct SignConvention {
    uint32_t FlightField;
    uint32_t StaticField; // 0: static profiles never carry the angle
    const char *Text;
};
// The order here is the order in the paragraph. With three static fields at 0, a static profile
// can show at most nacelle and thrust.
const SignConvention SignConventions[] = {
    {Dravik_FlightProfileSegment::Field_YawAngle, 0, " &nbsp; yaw (positive = nose left)"},
    {Dravik_FlightProfileSegment::Field_AngleOfAttack, 0, " &nbsp; attack (positive = nose up)"},
    {Dravik_FlightProfileSegment::Field_RollAngle, 0, " &nbsp; roll (positive = port side down)"},
    {Dravik_FlightProfileSegment::Field_NacelleAngle, Dravik_StaticProfileSegment::Field_NacelleAngle,
     " &nbsp; nacelle (positive = up)"},
    {Dravik_FlightProfileSegment::Field_ThrustVectorAngle,
     Dravik_StaticProfileSegment::Field_ThrustVectorAngle, " &nbsp; thrust (positive = down)"},
};

// Only trailing spaces are stripped, which is enough: text made up of spaces alone becomes empty,
// while "  A" keeps its letter.
bool IsBlank(const KV_String &text) {
    return KV_Strip(text, Strip_Trailing, ' ').IsEmpty();
}

KV_String RangeText(const Dravik_Noisefile_Record::PowerSettingType &setting) {
    // Equal limits mean a single setting, shown by its own value; limits of 80 and 95 are both
    // shown, joined by "to".
    if (setting.UpperLimit == setting.LowerLimit)
        return KV_ToString(setting.Value);
    return KV_ToString(setting.LowerLimit) + " to " + KV_ToString(setting.UpperLimit);
}
} // namespace

// The base class needs a document from the start, so a dummy one stands in until the first
// EndUpdate.
Dravik_ViewHelpDisplayGlyph::Dravik_ViewHelpDisplayGlyph(Dravik_NoisefileFlavorType flavor)
    : KVFOxKVF_DocumentDisplayGlyph(GetDummyDefaultDocument()), NoisefileFlavor(flavor) {
    SetMargins(0, KVF_GetSizeMetric(KVF_SizeMetric_Space16).x, 0, 0);
    SetBorder(KVF_Canvas::Border_None);
    SetTargetWidthAsScreenFraction(TargetScreenFraction);
    MakeUnfocusable();
    SetLayoutMethod(FixedTargetWidth);
}

Dravik_ViewHelpDisplayGlyph::~Dravik_ViewHelpDisplayGlyph() = default;

// Copies the text written so far; the closing tags are not in it, since EndUpdate adds them and
// then drops the stream.
KV_String Dravik_ViewHelpDisplayGlyph::GetPendingMarkup() const {
    return DSP ? KV_String(*DSP) : KV_String();
}

// A second call inside an open update asserts and returns, leaving the document begun earlier as
// it was.
void Dravik_ViewHelpDisplayGlyph::BeginUpdate() {
    KV_AssertText(DSP == nullptr, "DSP == nullptr", SourceFile);
    if (DSP)
        return;
    DSP = std::make_unique<KVFO_DocumentStream>();
    KVFO_DocumentStream &s = *DSP;
    s << "<?xml version='1.0'?>" << LineEnd;
    s << "<kvfo_document  cell_left_margin='4 pt' cell_right_margin='4 pt' cell_vertical_margin='1 pt' "
         "font_family='title' font_height='8 pt'";
    // The colours are read anew at each update, so a changed dialog colour reaches the panel with
    // its next rebuild.
    s.InsertBackgroundColorAttribute(KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
    s.InsertTextColorAttribute(KVF_GetColorMetric(KVF_ColorMetric_DialogText));
    s << ">" << LineEnd;
    s << "<kvfo_section>" << LineEnd;
    s << "<kvfo_blockstream>" << LineEnd;
    // Measured after the last opening tag; EndUpdate compares against it, so anything written to
    // the stream in BeginUpdate must come before this line.
    EmptyBodyLength = KV_String(s).GetLength();
}

void Dravik_ViewHelpDisplayGlyph::EndUpdate() {
    KV_AssertText(DSP != nullptr, "DSP", SourceFile);
    if (!DSP)
        return;
    KVFO_DocumentStream &s = *DSP;
    // The stream only grows, so an unchanged length means that no add operation wrote anything.
    // This test must precede the closing tags, which would change the length.
    if (KV_String(s).GetLength() == EmptyBodyLength)
        s << "<kvfo_para>&nbsp;</kvfo_para>" << LineEnd;
    s << "</kvfo_blockstream>" << LineEnd;
    s << "</kvfo_section>" << LineEnd;
    s << "</kvfo_document>" << LineEnd;
    // The markup and the document are both taken from the stream before the reset below destroys
    // it.
    ShownMarkup = KV_String(s);
    const KVFO_Document document = s.GetDocument();
    SetInputDocument(document, UnrelatedDocument);
    InvalidateToResizeAnchor();
    // Ends the bracket: without the reset, the next BeginUpdate would assert and return.
    DSP.reset();
}

void Dravik_ViewHelpDisplayGlyph::AddAngleSignConventions(const KV_String &aircraft, bool staticProfile) {
    KV_AssertText(DSP != nullptr, "DSP", SourceFile);
    if (!DSP)
        return;
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    // The mask of the fields carried by the segments of this aircraft's profile class, flight or
    // static.
    const uint32_t fields =
        staticProfile ? Dravik_StaticProfileSegment::GetFields(GetDravik_Chunk_StaticProfileClass(resolved))
                      : Dravik_FlightProfileSegment::GetFields(GetDravik_Chunk_FlightProfileClass(resolved));
    bool any = false;
    for (const SignConvention &c : SignConventions) {
        const uint32_t field = staticProfile ? c.StaticField : c.FlightField;
        // A zero field has no bit to match, so a static profile passes over yaw, attack and roll
        // whatever its mask holds.
        if (field == 0 || !(fields & field))
            continue;
        // The paragraph is opened at the first match only, so an aircraft without angles writes
        // nothing and EndUpdate can still recognise an empty body.
        if (!any)
            *DSP << "<kvfo_para>Sign conventions:";
        any = true;
        *DSP << c.Text << LineEnd;
    }
    if (any)
        *DSP << "</kvfo_para>" << LineEnd;
}

void Dravik_ViewHelpDisplayGlyph::AddAvailablePowerSettings(Dravik_Noisefile_RecordTypeType recordType,
                                                            const KV_String &aircraft,
                                                            const KV_String &engine,
                                                            const KV_String &noiseSuppressor,
                                                            const KV_String &powerUnits) {
    KV_AssertText(DSP != nullptr, "DSP", SourceFile);
    if (!DSP)
        return;
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    const Dravik_Noisefile &noisefile = Dravik_GetNoisefile(NoisefileFlavor);
    // Checked before any output, so that a combination without records or with other units leaves
    // no empty table behind.
    if (!noisefile.ContainsRecords(recordType, resolved, engine, noiseSuppressor) ||
        !noisefile.IsPowerUnits(recordType, resolved, engine, noiseSuppressor, powerUnits))
        return;
    Dravik_NoisefileRecordIterator records =
        noisefile.GetMatchingRecords(recordType, resolved, engine, noiseSuppressor);
    // The Notes column appears only for flyover records, and only when at least one of them has a
    // drag configuration that is not blank. The search stops at the first such record.
    bool notes = false;
    if (recordType == Dravik_Noisefile_RecordType_Flyover) {
        for (; records.IsValid() && !notes; records.Increment())
            notes = !IsBlank(records.Value().DragConfiguration);
        // Rewinds the iterator that the search moved on; otherwise the row loop below would miss
        // the records already passed.
        records.Reset();
    }
    KVFO_DocumentStream &s = *DSP;
    s << "<kvfo_table>" << LineEnd;
    s << "<kvfo_row font_weight='normal' justification='center' cell_bottom_border_thickness='0.1 mm'";
    s.InsertCellBorderColorAttribute(KVF_GetColorMetric(KVF_ColorMetric_DialogText));
    s << ">" << LineEnd;
    // Headings pass through PS too, which matters for the one that contains the caller's power
    // units.
    const auto header = [&](const KV_String &heading) {
        s << "<kvfo_flowcell>" << PS(heading) << "</kvfo_flowcell>" << LineEnd;
    };
    header("Description");
    if (notes)
        header("Notes");
    header("Range, " + powerUnits);
    header("Interpolation");
    header("OPC");
    s << "</kvfo_row>" << LineEnd;
    for (; records.IsValid(); records.Increment()) {
        const Dravik_Noisefile_Record &record = records.Value();
        // A record without a setting in these units is not available in them.
        const Dravik_Noisefile_Record::PowerSettingType *setting = record.FindPowerSetting(powerUnits);
        if (!setting)
            continue;
        const auto cell = [&](const char *opening, const KV_String &text) {
            s << opening << PS(text) << "</kvfo_flowcell>" << LineEnd;
        };
        s << "<kvfo_row>" << LineEnd;
        cell("<kvfo_flowcell>", record.OperationPowerDescription);
        // Must follow the same condition as the Notes heading, so that each row has as many cells
        // as the header: five with notes, four without. A blank note still gets its cell.
        if (notes)
            cell("<kvfo_flowcell>", record.DragConfiguration);
        cell("<kvfo_flowcell justification='center'>", RangeText(*setting));
        cell("<kvfo_flowcell  justification='center'>",
             Dravik_Noisefile_InterpolationCodeToName(record.InterpolationCode));
        cell("<kvfo_flowcell  justification='right'>", KV_ToString(record.OperationPowerCode));
        s << "</kvfo_row>" << LineEnd;
    }
    s << "</kvfo_table>" << LineEnd;
}
