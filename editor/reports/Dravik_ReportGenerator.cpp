/*
 * Turns a report's ordered sections into a markup document, which it shows, previews, prints or
 * exports, and stores those sections in registry folders. A section is a light handle on a
 * reference-counted body; copies share the body until RWAccessImp gives a writer its own.
 * Generation runs from WriteMarkup through the AddSection of each section, and the markup helpers
 * near the end open and close sections, subsections and property lists. Those helpers share one
 * nesting state for the whole program, so documents have to be written one after another. Dialogs
 * and viewers are reached through installed callbacks, which may be empty.
 */
#include "Dravik_ReportGenerator.h"
#include "Dravik_ReportUserInterface.h"

#include <vector>

#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "KVFO_ExportDocumentToHTML.h"
#include "KVFO_ExportDocumentToText.h"
#include "KVFO_PrintDocument.h"
#include "KVXML_Tree.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_FileUtils.h"
#include "KV_RegistrySequence.h"
#include "KV_Stack.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {
constexpr const char *SourceFile = "editor/reports/Dravik_ReportGenerator";

// Tests a range, so a new kind added after the last one needs the upper bound moved, or stored
// sections of it are treated as unknown. Each value inside the range needs its case in CreateBody,
// which otherwise asserts.
bool IsKnownTypeId(int32_t typeId) {
    return typeId >= Dravik_ReportGeneratorSection::TypeId_EmptySection &&
           typeId <= Dravik_ReportGeneratorSection::TypeId_FlightOperationsSummary;
}

// A stored section of a kind this editor does not know (a hand edit, a later version): its keys
// are kept as read and written back with its kind, so the report loses nothing of it. It adds
// nothing to a document.
class UnknownKindSectionImp : public Dravik_ReportGeneratorSectionImp {
public:
    using Dravik_ReportGeneratorSectionImp::Dravik_ReportGeneratorSectionImp;
    // The base Clone would make a plain body without the stored keys, and the first write to a
    // shared handle would then lose them.
    Dravik_ReportGeneratorSectionImp *Clone() const override {
        auto *clone = new UnknownKindSectionImp(GetTypeId());
        clone->Stored = Stored;
        return clone;
    }
    KV_String GetDescription() const override {
        return "Section of an unknown kind (" + KV_String(std::to_string(int32_t(GetTypeId())).c_str()) +
               "), kept as stored";
    }
    void Hash(KV_Hasher &h) const override { h << Stored; }
    // The folder already has its "TypeId" from Dravik_SetReportGeneratorSection, so that key is
    // left out here.
    void SaveState(KV_RegistryFolder *folder, Dravik_Case *) const override {
        // Releasing a key takes it out of its folder, so this const method works on a copy and
        // leaves Stored whole for the next save.
        KV_RegistryFolder copy = Stored;
        // The keys are gathered first because releasing them during the walk would change the
        // folder under its iterator.
        std::vector<KV_String> keys;
        for (auto it = copy.GetKeys(); it.IsValid(); it.Increment())
            if (it.Value() != "TypeId")
                keys.push_back(it.Value());
        for (const KV_String &key : keys)
            folder->AssumeOwnership(key, copy.ReleaseOwnership(key));
    }
    void LoadState(const KV_RegistryFolder *folder, Dravik_Case *) override { Stored = *folder; }

private:
    // The section's whole folder as read, "TypeId" included.
    KV_RegistryFolder Stored;
};

// Makes a body with its starting settings. The caller puts it in a handle, which then governs its
// lifetime.
Dravik_ReportGeneratorSectionImp *CreateBody(Dravik_ReportGeneratorSection::TypeIdType typeId) {
    switch (typeId) {
    case Dravik_ReportGeneratorSection::TypeId_TitlePage:
        return Dravik_CreateReportSection_TitlePage();
    case Dravik_ReportGeneratorSection::TypeId_CaseInformation:
        return Dravik_CreateReportSection_CaseInformation();
    case Dravik_ReportGeneratorSection::TypeId_ObjectTables:
        // Tables and maps start out with flight tracks shown in detail. For a section read from a
        // case, LoadState runs on this body afterwards.
        return Dravik_CreateReportSection_ObjectTables(Dravik_GetFlightTrackChunkTypeId(),
                                                       ShowMethod_Details);
    case Dravik_ReportGeneratorSection::TypeId_FlightOperationsSummary:
        return Dravik_CreateReportSection_FlightOperationsSummary();
    case Dravik_ReportGeneratorSection::TypeId_ObjectMaps:
        return Dravik_CreateReportSection_ObjectMaps(Dravik_GetFlightTrackChunkTypeId(), ShowMethod_Details);
    case Dravik_ReportGeneratorSection::TypeId_EmptySection:
        return new Dravik_ReportGeneratorSectionImp(typeId);
    }
    // An unknown type (the assertion may let the program go on) is an Empty Section, so the rest
    // of a report stays usable.
    KV_AssertFailed("false", SourceFile);
    return new Dravik_ReportGeneratorSectionImp(Dravik_ReportGeneratorSection::TypeId_EmptySection);
}
} // namespace

// ---- Body ----

Dravik_ReportGeneratorSectionImp::~Dravik_ReportGeneratorSectionImp() {
    // A body goes away through DecrementReferenceCount; deleting it directly while handles still
    // point to it trips this assertion.
    KV_Assert(ReferenceCount == 0, SourceFile);
}

Dravik_ReportGeneratorSectionImp *Dravik_ReportGeneratorSectionImp::Clone() const {
    return new Dravik_ReportGeneratorSectionImp(TypeId);
}

KV_String Dravik_ReportGeneratorSectionImp::GetDescription() const {
    return "Do Nothing";
}

// The defaults below suit a section without settings or output. A kind with settings has to
// override Clone, Hash, SaveState and LoadState together, or its settings are lost on a copy,
// missed by the hashes or not stored.
void Dravik_ReportGeneratorSectionImp::Hash(KV_Hasher &) const {}
void Dravik_ReportGeneratorSectionImp::SaveState(KV_RegistryFolder *, Dravik_Case *) const {}
void Dravik_ReportGeneratorSectionImp::LoadState(const KV_RegistryFolder *, Dravik_Case *) {}
void Dravik_ReportGeneratorSectionImp::DisplayEditDialogBox() {}
void Dravik_ReportGeneratorSectionImp::AddSection(KVFO_DocumentStream &, const Dravik_ReportOptions &) const {
}

// May delete the body, so the caller must not touch it afterwards unless it holds another
// reference.
void Dravik_ReportGeneratorSectionImp::DecrementReferenceCount() {
    KV_Assert(ReferenceCount > 0, SourceFile);
    // The assertion may let the program go on; returning here keeps the count from falling below
    // zero.
    if (ReferenceCount <= 0)
        return;
    if (--ReferenceCount == 0)
        delete this;
}

// ---- Handle ----

Dravik_ReportGeneratorSection::Dravik_ReportGeneratorSection(TypeIdType typeId) : Imp(CreateBody(typeId)) {
    Imp->IncrementReferenceCount();
}

// The body must come from new, since the last handle to let go of it deletes it.
Dravik_ReportGeneratorSection::Dravik_ReportGeneratorSection(Dravik_ReportGeneratorSectionImp *imp)
    : Imp(imp) {
    Imp->IncrementReferenceCount();
}

Dravik_ReportGeneratorSection::Dravik_ReportGeneratorSection(const Dravik_ReportGeneratorSection &other)
    : Imp(other.Imp) {
    Imp->IncrementReferenceCount();
}

Dravik_ReportGeneratorSection &
Dravik_ReportGeneratorSection::operator=(const Dravik_ReportGeneratorSection &other) {
    // Taking the new reference before dropping the old one keeps self-assignment working: a count
    // of 1 goes to 2 and back to 1, where the other order would delete the body before it is used
    // again.
    other.Imp->IncrementReferenceCount();
    Imp->DecrementReferenceCount();
    Imp = other.Imp;
    return *this;
}

Dravik_ReportGeneratorSection::~Dravik_ReportGeneratorSection() {
    Imp->DecrementReferenceCount();
}

KV_String Dravik_ReportGeneratorSection::GetDescription() const {
    return Imp->GetDescription();
}

void Dravik_ReportGeneratorSection::AddSection(KVFO_DocumentStream &stream,
                                               const Dravik_ReportOptions &options) const {
    Imp->AddSection(stream, options);
}

Dravik_ReportGeneratorSection::TypeIdType Dravik_ReportGeneratorSection::GetTypeId() const {
    return Imp->GetTypeId();
}

// Names for the known kinds only. A section kept with an unknown kind would run into the assertion
// below, so describe such a section with GetDescription, which its body answers itself.
KV_String Dravik_ReportGeneratorSection::SectionTypeIdToName(TypeIdType typeId) {
    switch (typeId) {
    case TypeId_EmptySection:
        return "Empty Section";
    case TypeId_TitlePage:
        return "Title Page";
    case TypeId_CaseInformation:
        return "Case Information";
    case TypeId_ObjectTables:
        return "Table(s) Showing Properties of Objects (Flight Tracks, Flight Profiles, etc.)";
    case TypeId_ObjectMaps:
        return "Map(s) Showing Properties of Objects (Flight Tracks, Flight Profiles, etc.)";
    case TypeId_FlightOperationsSummary:
        return "Flight Profile Operations Summary Tables";
    }
    KV_AssertFailed("false", SourceFile);
    return KV_String();
}

// Gives a body that may be changed without altering other handles. With two handles on one body
// the count is 2, so the writer gets a clone with count 1 and the other handle keeps the old body,
// also at 1. Use the pointer before copying the handle again: a copy made later shares this body
// and would see further writes.
Dravik_ReportGeneratorSectionImp *Dravik_ReportGeneratorSection::RWAccessImp() {
    if (Imp->ReferenceCount < 2)
        return Imp;
    Dravik_ReportGeneratorSectionImp *clone = Imp->Clone();
    // The count is at least 2 here, so this cannot delete the body that was just cloned.
    Imp->DecrementReferenceCount();
    clone->ReferenceCount = 1;
    Imp = clone;
    return Imp;
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_ReportGeneratorSection &section) {
    // The kind goes in first because a body hashes only its own settings: an Empty Section adds
    // nothing, and two kinds with equal settings would otherwise look the same.
    h << int32_t(section.GetTypeId());
    section.ROAccessImp()->Hash(h);
    return h;
}

void Dravik_SetReportGeneratorSection(KV_RegistryFolder *folder, const KV_String &key,
                                      const Dravik_ReportGeneratorSection &section, Dravik_Case *aCase) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    // Written before the body's own keys; reading needs it to choose the body that will load them.
    KV_SetInt32(sub, "TypeId", int32_t(section.GetTypeId()));
    section.ROAccessImp()->SaveState(sub, aCase);
}

// Returns the default only when the folder is missing. A folder without a "TypeId" is read as an
// Empty Section.
Dravik_ReportGeneratorSection
Dravik_GetReportGeneratorSection(const KV_RegistryFolder *folder, const KV_String &key,
                                 const Dravik_ReportGeneratorSection &defaultSection, Dravik_Case *aCase) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultSection;
    const int32_t typeId = KV_GetInt32(sub, "TypeId", Dravik_ReportGeneratorSection::TypeId_EmptySection);
    // A case file is outside input: a kind this editor does not know is kept, not asserted on.
    Dravik_ReportGeneratorSection section(
        IsKnownTypeId(typeId) ? CreateBody(Dravik_ReportGeneratorSection::TypeIdType(typeId))
                              : new UnknownKindSectionImp(Dravik_ReportGeneratorSection::TypeIdType(typeId)));
    // The new handle is the sole owner of its body, so RWAccessImp returns that body without
    // cloning it.
    section.RWAccessImp()->LoadState(sub, aCase);
    return section;
}

// ---- Generator ----

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_ReportGenerator &generator) {
    const KV_Array<Dravik_ReportGeneratorSection> &sections = generator.GetSections();
    // Hashing the count first gives an empty report a value of its own and marks where the list of
    // sections ends for whatever is hashed next.
    h << int32_t(sections.GetLength());
    for (int32_t i = 0; i < sections.GetLength(); ++i)
        h << sections[i];
    return h;
}

void Dravik_SetReportGenerator(KV_RegistryFolder *folder, const KV_String &key,
                               const Dravik_ReportGenerator &generator, Dravik_Case *aCase) {
    // The sequence functions pass only folder, key and section, so the lambda carries the case
    // along to each section's SaveState.
    auto setter = [aCase](KV_RegistryFolder *item, const KV_String &itemKey,
                          const Dravik_ReportGeneratorSection &section) {
        Dravik_SetReportGeneratorSection(item, itemKey, section, aCase);
    };
    KV_Array<Dravik_ReportGeneratorSection> sections = generator.GetSections();
    KV_SetSequence<Dravik_ReportGeneratorSection>(folder->GetFolder(key), "Sections", setter,
                                                  sections.GetIterator());
}

Dravik_ReportGenerator Dravik_GetReportGenerator(const KV_RegistryFolder *folder, const KV_String &key,
                                                 const Dravik_ReportGenerator &defaultGenerator,
                                                 Dravik_Case *aCase) {
    // A missing folder gives the caller's default, while a folder that is present gives a new
    // generator holding just the sections read from it.
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultGenerator;
    // A section of a known kind is read in place, so that a key it does not know is found and kept
    // with it. One of a kind this editor does not know keeps its folder whole, read from a copy as
    // before: its written form and its hash follow the order in which a copy lists its keys.
    auto getter = [aCase](const KV_RegistryFolder *item, const KV_String &itemKey,
                          const Dravik_ReportGeneratorSection &itemDefault) {
        const KV_RegistryFolder *stored = item->GetFolderIfExists(itemKey);
        if (stored && !IsKnownTypeId(KV_GetInt32(stored, "TypeId",
                                                 Dravik_ReportGeneratorSection::TypeId_EmptySection))) {
            // The copy holds this one section under its own key, so the common reader works on it
            // unchanged. It may be local, since the unknown body keeps a copy of the folder and
            // not a pointer to it.
            KV_RegistryFolder copy;
            copy.AddNewItem(itemKey, stored->Clone());
            return Dravik_GetReportGeneratorSection(&copy, itemKey, itemDefault, aCase);
        }
        return Dravik_GetReportGeneratorSection(item, itemKey, itemDefault, aCase);
    };
    KV_Vector<Dravik_ReportGeneratorSection> read;
    KV_GetSequenceReadInPlace<Dravik_ReportGeneratorSection>(sub, "Sections", getter,
                                                             Dravik_ReportGeneratorSection(), read);
    // The array is created at its full length and its elements are then replaced in stored order,
    // which is the order in which the report writes its sections.
    KV_Array<Dravik_ReportGeneratorSection> sections(read.GetNumElements());
    for (int32_t i = 0; i < read.GetNumElements(); ++i)
        sections[i] = read[i];
    Dravik_ReportGenerator generator;
    generator.SetSections(sections);
    return generator;
}

namespace {
// Writes the complete document, from the XML declaration to the closing root tag. Both
// GenerateMarkup and GenerateDocument use it, so the text and the document come from the same
// markup.
void WriteMarkup(const KV_Array<Dravik_ReportGeneratorSection> &sections, const Dravik_ReportOptions &options,
                 KVFO_DocumentStream &stream) {
    // A document that failed half way may have left subsections open.
    Dravik_ReportGenerator_ResetMarkupState();
    stream << "<?xml version='1.0'?>" << nl << "<kvfo_document>" << nl;
    if (sections.GetLength() > 0) {
        for (int32_t i = 0; i < sections.GetLength(); ++i)
            sections[i].AddSection(stream, options);
    } else {
        // Without sections the document still gets one paragraph, so the reader sees a message in
        // place of an empty page. The report name is encoded because a character such as < would
        // otherwise be read as markup.
        stream << "<kvfo_section>" << nl << "<kvfo_blockstream>" << nl << "<kvfo_para>The Dravik report \""
               << Dravik_ReportEncode(options.ReportName)
               << "\" is currently empty.  Add one or more sections to this report.</kvfo_para>" << nl
               << "</kvfo_blockstream>" << nl << "</kvfo_section>" << nl;
    }
    stream << "</kvfo_document>" << nl;
}
} // namespace

KV_String Dravik_ReportGenerator::GenerateMarkup(const Dravik_ReportOptions &options) const {
    KVFO_DocumentStream stream;
    WriteMarkup(Sections, options, stream);
    return KV_String(stream);
}

// Formats the same markup as GenerateMarkup and names the document after the report.
KVFO_Document Dravik_ReportGenerator::GenerateDocument(const Dravik_ReportOptions &options) const {
    KVFO_DocumentStream stream;
    WriteMarkup(Sections, options, stream);
    KVFO_Document document = stream.GetDocument();
    document.SetName("Dravik Report - " + options.ReportName);
    return document;
}

// Does nothing, and generates nothing, when no viewer is installed. The options are a copy, so the
// flag set here does not reach the caller.
void Dravik_ReportGenerator::View(Dravik_ReportOptions options) const {
    if (const auto &show = Dravik_GetReportUserInterface().ShowDocument) {
        options.IsOnScreenView = true;
        show(GenerateDocument(options));
    }
}

// Goes straight to the print function and not through the installed callbacks, so it works without
// a user interface set; the print dialog starts with all pages chosen.
void Dravik_ReportGenerator::Print(Dravik_ReportOptions options) const {
    KVFO_PrintDocumentOptions printOptions;
    printOptions.DisplayPrintDialogBox = true;
    printOptions.DocumentSubset = KVFO_PrintDocumentOptions::DocumentSubset_AllPages;
    KVFO_PrintDocument(GenerateDocument(options), printOptions);
}

// Leaves IsOnScreenView as the caller set it, unlike View, so the sections see the same options as
// for printing.
void Dravik_ReportGenerator::PrintPreview(Dravik_ReportOptions options) const {
    if (const auto &preview = Dravik_GetReportUserInterface().PreviewDocument)
        preview(GenerateDocument(options));
}

// Builds the name the export dialog starts with: the report name without illegal characters, no
// extension, and the case's folder if the case has a file.
KV_FileName Dravik_ReportGenerator_ProposedExportFileName(const KV_String &reportName) {
    // The characters beyond ASCII are letters and signs of the program's 8-bit text, which a Linux
    // file name holds once written in UTF-8; only those a file name cannot hold are dropped.
    KV_String kept(reportName.GetLength());
    // Where char is signed, bytes from 128 up are negative, so the cast is needed for the
    // comparison to find them. Byte 0xE9, for example, would be -23 without it and would fail the
    // test.
    for (int32_t i = 0; i < reportName.GetLength(); ++i)
        if (static_cast<unsigned char>(reportName[i]) >= 128 ||
            KV_FileUtils::IsLegalFileNameChar(reportName[i]))
            kept += reportName[i];
    KV_FileName name(reportName.GetLength() > 0 ? kept : KV_String("Report"));
    name.SetExtension(KV_String(), KV_FileName::ReplaceExisting);
    // Beside the case, as the case's other exports are.
    const KV_FileName caseFile = Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName();
    // A case without a file name has no folder to offer, so the proposal stays a bare name.
    if (caseFile.IsNotNull())
        name.SetPath(caseFile);
    return name;
}

// Asks for the file first and generates the document only after an answer, so cancelling costs no
// work. The answer also chooses between text and HTML.
void Dravik_ReportGenerator::Export(Dravik_ReportOptions options) const {
    const auto &ask = Dravik_GetReportUserInterface().AskExportFileName;
    KV_FileName fileName;
    bool asText = false;
    // A missing callback counts as a cancelled dialog. Both leave by the exception, so no file is
    // written and callers have to let it through or handle it.
    if (!ask || !ask(Dravik_ReportGenerator_ProposedExportFileName(options.ReportName), fileName, asText))
        throw KV_CancelCurrentOperationException();
    if (asText) {
        KVFO_ExportDocumentToText(GenerateDocument(options), fileName, KVFO_TextPageWidth::AtLeastTheContent);
        return;
    }
    KVFO_ExportDocumentToHTML_Options htmlOptions;
    // At 96 pixels to the inch a pixel is 25.4 / 96, about 0.265 mm, so the canvas of 600 by 600
    // pixels set next measures 158.75 mm each way.
    htmlOptions.SetPixelToMillimeterFactor(25.4 / 96.0);
    htmlOptions.SetCanvasAreaInPixels(KV_Point<int32_t>(600, 600));
    // Set after the text branch has returned, so sections see this flag for HTML only.
    options.IsHTMLExport = true;
    KVFO_ExportDocumentToHTML(GenerateDocument(options), fileName, htmlOptions);
}

// ---- Markup helpers ----

namespace {
// Where the markup being written stands. Nesting and indentation are counted apart because a
// subsection may nest without indenting.
struct MarkupState {
    int32_t NestLevel = 0;
    int32_t IndentLevel = 0;
    // Set by a section to give its subsection labels the sizes they would otherwise have two
    // levels further down.
    bool SubsectionLabelSizeNestDelta = false;
    // One entry for each open subsection, telling whether it raised IndentLevel, so that
    // EndSubsection undoes exactly that.
    KV_Stack<bool, 20> IndentStack;
};

MarkupState &State() {
    static MarkupState state;
    return state;
}

// Each indenting subsection moves its content 0.3 inch to the right, so two of them give 0.6 inch.
double LeftIndentInches() {
    return State().IndentLevel * 0.3;
}
} // namespace

double Dravik_ReportGenerator_LeftIndentInches() {
    return LeftIndentInches();
}

// Uses the stream's own encoding flags, so the text matches what the stream expects. Call it once
// on plain text and before adding markup, since it would encode tags as well.
KV_String Dravik_ReportEncode(const KV_String &text) {
    return KVXML_EncodeSpecialCharacters(text, KVFO_DocumentStream::TextEncodingFlags);
}

// Clears the indent stack along with the counters; an entry left by an abandoned document would
// otherwise be popped by a later one.
void Dravik_ReportGenerator_ResetMarkupState() {
    MarkupState &state = State();
    state.NestLevel = 0;
    state.IndentLevel = 0;
    state.SubsectionLabelSizeNestDelta = false;
    state.IndentStack.Clear();
}

// Opens a section and its block stream, which stay open until EndSection, and writes the title.
// Flag 1 puts a page break after the title, flag 2 makes the subsection labels smaller, and flag 4
// narrows the space after the title from 12 to 3 pt.
void StartSection(KVFO_DocumentStream &stream, const KV_String &title, uint32_t flags) {
    MarkupState &state = State();
    state.NestLevel = 0;
    state.IndentLevel = 0;
    state.SubsectionLabelSizeNestDelta = (flags & 2) != 0;
    stream << "<kvfo_section font_height='10 pt' font_family='serif'"
           << " block_space_after='0 pt'>" << nl;
    stream << "<kvfo_blockstream>" << nl;
    stream << "<kvfo_para block_keep_together='true' justification='center' font_family='title' "
              "font_height='20 pt' font_weight='bold'"
           << " block_space_before='72 pt'";
    // The page break wins when flags 1 and 4 are both given.
    if (flags & 1)
        stream << " block_break_after='page'";
    else if (flags & 4)
        stream << " block_space_after='3 pt'";
    else
        stream << " block_space_after='12 pt'";
    stream << ">" << Dravik_ReportEncode(title) << "</kvfo_para>" << nl;
}

// Writes the label at the current indentation, then goes one level deeper. Flag 1 fixes the space
// before at 9 pt, flag 2 starts a new page, and flag 4 keeps the content at the label's
// indentation. Each call needs its EndSubsection.
void StartSubsection(KVFO_DocumentStream &stream, const KV_String &title, uint32_t flags) {
    MarkupState &state = State();
    // Counts down with depth: 2, 1, 0 and then negative, or from 0 when the section asked for
    // smaller labels.
    const int32_t level = (state.SubsectionLabelSizeNestDelta ? 0 : 2) - state.NestLevel;
    // Gives 18, 12 and 6 pt for the first three depths; the max keeps deeper ones at 6.
    const int32_t spaceBefore = (flags & 1) ? 9 : std::max(0, level) * 6 + 6;
    const char *breakBefore = (flags & 2) ? "page" : "as_needed";
    // Gives 16, 14 and 12 pt for the first three depths and 10 pt below them. With smaller labels
    // it starts at 12 pt.
    const int32_t fontHeight = std::max(0, level + 1) * 2 + 10;
    stream << "<kvfo_para local_block_left_indent='" << LeftIndentInches() << " in'"
           << " block_keep_together='true' block_break_before='" << breakBefore << "'"
           << " block_break_after='never' block_space_before='" << spaceBefore << " pt' block_space_after='"
           << "3"
           << " pt' font_height='" << fontHeight << " pt' font_family='title' font_weight='bold'>"
           << Dravik_ReportEncode(title) << "</kvfo_para>" << nl;
    state.NestLevel += 1;
    // An entry is pushed in both cases, because EndSubsection pops one without knowing the flags.
    if ((flags & 4) == 0) {
        state.IndentStack.Push(true);
        state.IndentLevel += 1;
    } else {
        state.IndentStack.Push(false);
    }
}

// Opens a two-column table at the current indentation. Only AddProperty rows belong between this
// call and EndPropertyList.
void StartPropertyList(KVFO_DocumentStream &stream) {
    stream << "<kvfo_table"
           << " local_block_left_indent='" << LeftIndentInches() << " in'"
           << " local_block_space_before='6 pt'"
           << " local_block_space_after='6 pt'"
           << " cell_margin='0 mm'"
           << ">" << nl;
}

// Writes one row with a bold label and its value, both given as plain text. Flag 1 adds a margin
// above both cells, which sets a group of rows apart.
void AddProperty(KVFO_DocumentStream &stream, const KV_String &label, const KV_String &value,
                 uint32_t flags) {
    const char *topMargin = (flags & 1) ? " cell_top_margin='0.1 in'" : "";
    // Encoding comes first in both cells, since the nonbreaking spaces and line breaks put in
    // afterwards are markup and have to stay so. The nonbreaking spaces keep a label from wrapping
    // at its spaces.
    stream << "<kvfo_row>"
           << "<kvfo_flowcell font_weight='bold'" << topMargin << " cell_right_margin='0.1 in'"
           << ">" << KVXML_MakeSpacesNonbreaking(Dravik_ReportEncode(label)) << "</kvfo_flowcell>";
    stream << "<kvfo_flowcell" << topMargin << ">"
           << ReplaceNewlinesWithLineBreaks(Dravik_ReportEncode(value)) << "</kvfo_flowcell>"
           << "</kvfo_row>" << nl;
}

void EndPropertyList(KVFO_DocumentStream &stream) {
    stream << "</kvfo_table>" << nl;
}

// Writes nothing, as a subsection is only a label and an indentation and has no element of its own
// to close.
void EndSubsection(KVFO_DocumentStream &) {
    MarkupState &state = State();
    state.NestLevel -= 1;
    // The entry tells whether the matching StartSubsection indented; a level it did not add must
    // not be taken away.
    if (state.IndentStack.Pop())
        state.IndentLevel -= 1;
    KV_Assert(state.NestLevel >= 0, SourceFile);
    KV_Assert(state.IndentLevel >= 0, SourceFile);
}

// Closes the two elements that StartSection left open, innermost first. It does not touch the
// nesting state, so end open subsections before this call.
void EndSection(KVFO_DocumentStream &stream) {
    stream << "</kvfo_blockstream>" << nl << "</kvfo_section>" << nl;
}

// Expects encoded text and returns markup, so the result must not be encoded again.
KV_String ReplaceNewlinesWithLineBreaks(KV_String text) {
    KV_String result;
    bool previousWasLineFeed = false;
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            // A line feed directly after another gets a nonbreaking space before its break, so the
            // empty line has content. "a", two line feeds and "b" become a, a break, a nonbreaking
            // space, a break and b.
            result += previousWasLineFeed ? "&nbsp;<kvfo_linebreak/>" : "<kvfo_linebreak/>";
            previousWasLineFeed = true;
        } else {
            result.Append(&c, 1);
            previousWasLineFeed = false;
        }
    }
    return result;
}

// ---- The user interface ----

namespace {
// A function's static is constructed on first use, so callbacks can be installed even during
// another file's static initialisation. Until then all of them have their default values.
Dravik_ReportUserInterface &InstalledUserInterface() {
    static Dravik_ReportUserInterface ui;
    return ui;
}
} // namespace

// Replaces the whole set at once and returns the previous one, so a caller can install its own for
// a while and put the old set back.
Dravik_ReportUserInterface Dravik_SetReportUserInterface(Dravik_ReportUserInterface ui) {
    return std::exchange(InstalledUserInterface(), std::move(ui));
}

const Dravik_ReportUserInterface &Dravik_GetReportUserInterface() {
    return InstalledUserInterface();
}

// Without an installed editor the call does nothing and the section stays as it is.
void Dravik_EditReportSection(const Dravik_ReportSectionEdit &edit) {
    if (const auto &editSection = InstalledUserInterface().EditSection)
        editSection(edit);
}
