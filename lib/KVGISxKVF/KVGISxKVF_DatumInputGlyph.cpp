/*
 * Shows a datum as a line of text and lets the user replace it through a chooser dialog or the
 * clipboard. The popup button copies the current datum into the dialog, which loads it into a
 * control manager holding a sorted list and a details pane. A row is tied to its datum only by its
 * text: the list is written from expanded names, and a focused row is turned back into a datum by
 * looking that name up again. The chosen datum returns through the dialog's SaveControls and then
 * SetValue, which keeps the stored datum and the visible label in step.
 */
#include "KVGISxKVF_DatumInputGlyph.h"
#include "KVF_UnlimitedSize.h"

#include "KVFO_DocumentStream.h"
#include "KVFOxKVF_DocumentDisplayGlyph.h"
#include "KVF_ClipboardTransfer.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_KeyCodes.h"
#include "KVF_Metrics.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KV_Registry.h"
#include "KV_StringStream.h"
#include "KV_StringSubroutines.h"
#include "KV_ToString.h"

namespace {

// Names the configuration folder in which the chooser's layout is kept. With another string the
// dialog would look in another folder and miss the layout stored so far.
const char *const DialogName = "KVPICxKVF_DatumQueryDialogBox";
const char *const HelpTopic_Datums = "KVGIS_IntroductionToDatums_id";
const char *const HelpTopic_Control = "KVGISxKVF_DatumControl_id";
// Every datum row starts with this indent; section titles and empty rows do not.
const KV_String RowIndent = "     ";

// The section of the continents the table names; anything else is "Other Datums".
const KVGISxKVF_DatumInputGlyph::ContinentSection OtherSection{"Other Datums", 999};
// The keys are compared for equality with the text KV_StringSubs::Clean returns, so a new key must
// be written in exactly that form. The numbers place the sections in the list; 999 puts the other
// datums after these ten.
const struct {
    const char *Continent;
    KVGISxKVF_DatumInputGlyph::ContinentSection Section;
} ContinentSections[] = {
    {"world-wide", {"World-wide Datums", 1}},
    {"north america", {"North American Datums", 2}},
    {"south america", {"South American Datums", 3}},
    {"europe", {"European Datums", 4}},
    {"asia", {"Asian Datums", 5}},
    {"australia", {"Australian Datums", 6}},
    {"africa", {"African Datums", 7}},
    {"atlantic ocean", {"Atlantic Ocean Datums", 8}},
    {"pacific ocean", {"Pacific Ocean Datums", 9}},
    {"indian ocean", {"Indian Ocean Datums", 10}},
};

// One datum row while the list is being sorted. A default-constructed one has empty strings, which
// FillList relies on: it differs from the first real row in its heading, so the first section gets
// its title too.
struct DatumSortStruct {
    KV_String Name;
    KV_String ExpandedName;
    KV_String ContinentHeading;
    int32_t ContinentOrder = 0;

    // By section, then byte-wise by expanded name.
    bool operator<(const DatumSortStruct &o) const {
        // Section 2 comes before section 10 because the orders are compared as numbers, not as
        // text.
        if (ContinentOrder != o.ContinentOrder)
            return ContinentOrder < o.ContinentOrder;
        // Decides only between different headings with the same order. The present sections have
        // distinct orders, but if two ever shared one, this would still keep the rows of each
        // together, which FillList needs to write each title once.
        if (const int32_t c =
                ContinentHeading.CompareTo(o.ContinentHeading, KV_String::CaseCompare_Sensitive))
            return c < 0;
        // FillList starts a new group wherever Name changes between neighbours, so the variants of
        // one datum form a single group only while this order leaves them next to each other.
        return ExpandedName.CompareTo(o.ExpandedName, KV_String::CaseCompare_Sensitive) < 0;
    }
};

// The cast checks nothing, so the index must be that of a standard datum. The callers here pass 1
// to KVGIS_Datum_Num - 1.
KVGIS_Datum StandardDatum(int32_t index) {
    return KVGIS_Datum(static_cast<KVGIS_Datum_StandardType>(index));
}

// Label and value are encoded before they go into the markup, so a character such as < or & in a
// datum's name shows as text and does not break the document.
void WriteRow(KVFO_DocumentStream &s, const KV_String &label, const KV_String &value) {
    s << "<kvfo_row cell_margin='0 mm'>"
      << "<kvfo_flowcell justification='right' cell_right_margin='1 mm' word_break_after='never'>"
      << KVXML_EncodeSpecialCharacters(label + " :", KVFO_DocumentStream::TextEncodingFlags)
      << "</kvfo_flowcell>"
      << "<kvfo_flowcell word_break_after='never'>"
      << KVXML_EncodeSpecialCharacters(value, KVFO_DocumentStream::TextEncodingFlags) << "</kvfo_flowcell>"
      << "</kvfo_row>";
}

// The list and the details of the chooser, and the datum they show.
class KVPICxKVF_DatumQueryDialogBox_ControlManager : public KVF_ColumnGlyph {
public:
    KVPICxKVF_DatumQueryDialogBox_ControlManager();

    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    // Selects and focuses the datum's row and shows its details.
    void Load(const KVGIS_Datum &datum);
    const KVGIS_Datum &GetDatum() const { return Datum; }
    void UpdateCurrentDatumDetails() {
        Details->SetInputDocument(KVGISxKVF_DatumInputGlyph::GetDatumInfoDoc(Datum),
                                  KVFOxKVF_DocumentDisplayGlyph::UnrelatedDocument);
    }

private:
    void FillList();

    // Must stay declared before Details: members are initialized in the order of declaration, and
    // the constructor's initializer for Details already builds a document from this datum.
    KVGIS_Datum Datum{KVGIS_Datum_Default};
    KVF_StoredStringListGlyph *List;
    KVFOxKVF_DocumentDisplayGlyph *Details;
};

KVPICxKVF_DatumQueryDialogBox_ControlManager::KVPICxKVF_DatumQueryDialogBox_ControlManager()
    : KVF_ColumnGlyph(ColumnJustify_Left), List(new KVF_StoredStringListGlyph),
      Details(new KVFOxKVF_DocumentDisplayGlyph(KVGISxKVF_DatumInputGlyph::GetDatumInfoDoc(Datum))) {
    SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
    List->ActivateChangeNotificationDelay();
    FillList();
    const KV_Point<int32_t> monitor = KVF_GetApplicationMonitorScreenSizeInPixels();
    auto *listSize =
        new KVF_DesiredSizeModificationGlyph(List, KVF_DesiredSizeModificationGlyph::KeepNaturalHeight);
    // The same number three times fixes the height at half the monitor's, however many rows there
    // are: 540 pixels on a screen 1080 high.
    listSize->SetVerticalDesiredSize(monitor.y / 2, monitor.y / 2, monitor.y / 2);
    AddChild(listSize);

    Details->SetLayoutMethod(KVFOxKVF_DocumentDisplayGlyph::PreferTargetWidth);
    Details->SetMargins(0, 0, 0, 0);
    Details->SetBorder(KVF_Canvas::Border_None);
    // The pane only displays text, so it takes no focus and the keyboard stays with the list.
    Details->SetFocusable(false);
    using DSM = KVF_DesiredSizeModificationGlyph;
    auto *detailsSize = new DSM(Details, DSM::KeepNaturalWidth | DSM::MinimumWidthIsZero |
                                             DSM::MaximumWidthIsUnlimited | DSM::MinimumHeightIsNatural);
    // Two thirds of the monitor's width, for example 1280 of 1920 pixels. This is only the desired
    // width; the pane may shrink to nothing or grow without limit.
    const int32_t width = 2 * monitor.x / 3;
    detailsSize->SetHorizontalDesiredSize(width, 0, KVF_UnlimitedSize);
    AddChild(detailsSize);
}

// Writes the rows in one pass over the sorted datums, comparing each with the one before. The
// first datum of the first section yields an empty row, the title, another empty row and then the
// datum; a second variant with the same Name adds just its own row.
void KVPICxKVF_DatumQueryDialogBox_ControlManager::FillList() {
    KV_List<DatumSortStruct> datums;
    // Index 0 is left out, here and in HandleNotification. The two loops must cover the same
    // range, or the list would show rows that cannot be turned back into a datum.
    for (int32_t i = 1; i < KVGIS_Datum_Num; ++i) {
        const KVGIS_Datum d = StandardDatum(i);
        const KVGISxKVF_DatumInputGlyph::ContinentSection section =
            KVGISxKVF_DatumInputGlyph::GetContinentSection(d.GetContinent());
        // The heading is put in upper case here, once, so that the same text serves for sorting,
        // for detecting a new section and for display.
        datums.AddToTail(
            DatumSortStruct{d.GetName(), d.GetExpandedName(), KV_ToUpper(section.Title), section.Order});
    }
    KV_Sort(datums);
    DatumSortStruct previous;
    for (auto *link = datums.GetHead(); link; link = link->Next) {
        const DatumSortStruct &d = link->Value;
        if (d.ContinentHeading != previous.ContinentHeading) {
            List->InsertAsLastRoot(KV_String());
            List->InsertAsLastRoot(d.ContinentHeading);
        }
        if (d.Name != previous.Name)
            List->InsertAsLastRoot(KV_String());
        List->InsertAsLastRoot(RowIndent + d.ExpandedName);
        previous = d;
    }
}

void KVPICxKVF_DatumQueryDialogBox_ControlManager::Load(const KVGIS_Datum &datum) {
    Datum = datum;
    // Must be put together exactly as in FillList, indent included, because the row is found by
    // its text.
    const KV_String row = RowIndent + Datum.GetExpandedName();
    List->Select(row, true);
    List->SetFocus(row);
    UpdateCurrentDatumDetails();
}

// Only the first pass reads the list. The message goes on to the column in both passes, whether or
// not a datum was found.
void KVPICxKVF_DatumQueryDialogBox_ControlManager::HandleNotification(KVF_NotificationMessage &message,
                                                                      bool secondTry) {
    if (!secondTry) {
        // Section titles and empty rows name no datum and leave the choice as it is; of two
        // datums with one expanded name the lower index wins.
        if (auto *focus =
                dynamic_cast<const KVF_StringListGlyphElement *>(List->KVF_ListGlyph::GetFocusElement())) {
            // Removes the indent, so that the rest can be compared with expanded names. A name
            // that itself began or ended with a space would not be found again.
            const KV_String text = KV_Strip(focus->GetText(), Strip_Both, ' ');
            for (int32_t i = 1; i < KVGIS_Datum_Num; ++i)
                if (StandardDatum(i).GetExpandedName() == text) {
                    Datum = StandardDatum(i);
                    break;
                }
        }
        UpdateCurrentDatumDetails();
    }
    KVF_ColumnGlyph::HandleNotification(message, secondTry);
}

// Works on its own copy of the datum. Only SaveControls changes that copy, so until it runs
// GetDatum returns the datum the dialog was opened with. Manager is null until
// Init_AddClientControls has run, which must therefore precede loading and saving.
class KVPICxKVF_DatumQueryDialogBox : public KVF_SimpleDialogBox {
public:
    explicit KVPICxKVF_DatumQueryDialogBox(const KVGIS_Datum &datum)
        : KVF_SimpleDialogBox("Select Datum", ButtonsBelowRight, false), Datum(datum) {}

    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override {
        Manager = new KVPICxKVF_DatumQueryDialogBox_ControlManager;
        organizer->AddChild(Manager);
    }
    void LoadControls() override { Manager->Load(Datum); }
    void SaveControls() override { Datum = Manager->GetDatum(); }
    const KVGIS_Datum &GetDatum() const { return Datum; }

private:
    KVGIS_Datum Datum;
    KVPICxKVF_DatumQueryDialogBox_ControlManager *Manager = nullptr;
};

} // namespace

const char *const KVGISxKVF_DatumInputGlyph::ClipboardDocumentType = "Datum";
const char *const KVGISxKVF_DatumInputGlyph::ClipboardKey = "Datum";

// The identifier is built at the first call and shared from then on. Copy and Paste must use the
// same one, as they must use the same key and document type.
const KV_UID &KVGISxKVF_DatumInputGlyph::GetClipboardDocumentUID() {
    static const KV_UID uid{KV_String("0018-990c-0000-e33e-044c-2769-f390-d606")};
    return uid;
}

KVGISxKVF_DatumInputGlyph::KVGISxKVF_DatumInputGlyph()
    : KVF_TextRepresentedClientWithPopupButtonControlGlyph(30, 1), Datum(KVGIS_Datum_Default) {
    AddHelpTopic(HelpTopic_Datums, -1);
    AddHelpTopic(HelpTopic_Control, -1);
}

KVGISxKVF_DatumInputGlyph::~KVGISxKVF_DatumInputGlyph() = default;

// Changes datum and label together. Code that alters Datum in another way, as Copy does, has to
// call this afterwards or the label goes stale.
void KVGISxKVF_DatumInputGlyph::SetValue(const KVGIS_Datum &datum) {
    Datum = datum;
    SetLabelText(Datum.GetExpandedName());
}

KVGISxKVF_DatumInputGlyph::ContinentSection
KVGISxKVF_DatumInputGlyph::GetContinentSection(const KV_String &continent) {
    // The comparison is exact after cleaning. An empty or unlisted continent matches no key and
    // falls through to the last section.
    const KV_String cleaned = KV_StringSubs::Clean(continent);
    for (const auto &entry : ContinentSections)
        if (cleaned == entry.Continent)
            return entry.Section;
    return OtherSection;
}

KVFO_Document KVGISxKVF_DatumInputGlyph::GetDatumInfoDoc(const KVGIS_Datum &datum) {
    KVFO_DocumentStream s;
    s << "<kvfo_document"
      << " word_break_after='never' "
      << " background_color='standard color - window background' "
      << " text_color='standard color - window text' "
      << " font_family='sansserif' "
      << " font_height='10 pt' "
      << ">"
      << "<kvfo_section><kvfo_blockstream>" << nl;
    s << "<kvfo_para>Information about Selected Datum</kvfo_para>" << nl;
    s << "<kvfo_table>" << nl;
    WriteRow(s, "Name", datum.GetName());
    WriteRow(s, "Region", datum.GetRegion());
    WriteRow(s, "Continent", datum.GetContinent());
    WriteRow(s, "Ellipsoid", datum.GetEllipsoid().GetName());
    WriteRow(s, "WGS-84 Conversion Method", datum.GetConversionMethodDescription());
    WriteRow(s, "WGS-84 Conversion Error",
             KV_ToString(datum.GetConversionErrorInMeters(), KV_String()) + " m");
    s << "</kvfo_table>" << nl;
    s << "</kvfo_blockstream></kvfo_section></kvfo_document>" << nl;
    return s.GetDocument();
}

// Runs the chooser on a copy of the current datum and takes over whatever datum the dialog holds
// at the end.
void KVGISxKVF_DatumInputGlyph::ProcessPopupButtonPressed() {
    KVPICxKVF_DatumQueryDialogBox dialog(Datum);
    dialog.AddHelpTopic(HelpTopic_Datums, -1);
    dialog.AddHelpTopic(HelpTopic_Control, -1);
    // Without a configuration store the dialog simply keeps no layout.
    if (KV_RegistryFolder *folder = KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(DialogName))
        dialog.SetUserConfigurationFolder(folder);
    dialog.Run();
    // The outcome of Run need not be tested: if the dialog saved nothing, this sets the datum the
    // input already had.
    SetValue(dialog.GetDatum());
}

void KVGISxKVF_DatumInputGlyph::Copy() {
    // Writing resolves a Default datum in place, so the input then holds the datum it stood for.
    KVF_CopyValueToClipboard(&KVGIS_SetDatum, ClipboardKey, Datum, ClipboardDocumentType,
                             GetClipboardDocumentUID());
    SetValue(Datum);
}

void KVGISxKVF_DatumInputGlyph::Paste() {
    // An index outside the table keeps the current datum.
    const auto pasted = KVF_PasteValueFromClipboard(&KVGIS_GetDatum, ClipboardKey, Datum,
                                                    ClipboardDocumentType, GetClipboardDocumentUID());
    if (!pasted)
        return;
    // The value is set before the notification goes out, so a listener that calls GetValue gets
    // the pasted datum.
    SetValue(*pasted);
    DispatchControlChangeNotification();
}

// Clipboard keys count only on the first pass and while the input is enabled, so a disabled input
// does not copy either. A key handled that way goes no further.
void KVGISxKVF_DatumInputGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (IsEnabled() && !secondTry &&
        KVF_HandleClipboardKey(
            message, [this] { Copy(); }, [this] { Paste(); }))
        return;
    KVF_ClientWithPopupButtonControlGlyph::HandleKey(message, secondTry);
}
