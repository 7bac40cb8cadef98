#pragma once
// The report generator: a Report chunk's ordered list of sections, each a small copy-on-write
// handle over a polymorphic body, turned into one kvfo_ document that is shown, printed,
// previewed or exported as HTML or text. Sections write their markup through the shared helpers
// below, whose nesting state is static: only one document is generated at a time, and every
// document starts with that state cleared, so a report that failed half way leaves nothing behind.

#include "KVFO_Document.h"
#include "KVFO_DocumentStream.h"
#include "KV_Array.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_String.h"

#include <cstdint>

class Dravik_Case;

// What every section is given while the document is generated.
struct Dravik_ReportOptions {
    KV_String ReportName;
    bool IsOnScreenView = false; // the document is built for the on-screen report window
    bool IsHTMLExport = false;   // the document is built for HTML export
};

class Dravik_ReportGeneratorSectionImp;

class Dravik_ReportGeneratorSection {
public:
    // Stored in case files and hashed: the values never change.
    enum TypeIdType : int32_t {
        TypeId_EmptySection = 0,
        TypeId_TitlePage = 1,
        TypeId_CaseInformation = 2,
        TypeId_ObjectTables = 3,
        TypeId_ObjectMaps = 4,
        TypeId_FlightOperationsSummary = 5,
    };

    // A new body of the type in its default state; a value outside the table is a precondition
    // failure and gives an Empty Section.
    explicit Dravik_ReportGeneratorSection(TypeIdType typeId = TypeId_EmptySection);
    // Takes a body made by the caller and adds one reference to it.
    explicit Dravik_ReportGeneratorSection(Dravik_ReportGeneratorSectionImp *imp);
    Dravik_ReportGeneratorSection(const Dravik_ReportGeneratorSection &other);
    Dravik_ReportGeneratorSection &operator=(const Dravik_ReportGeneratorSection &other);
    ~Dravik_ReportGeneratorSection();

    KV_String GetDescription() const;
    void AddSection(KVFO_DocumentStream &stream, const Dravik_ReportOptions &options) const;
    TypeIdType GetTypeId() const;

    static KV_String SectionTypeIdToName(TypeIdType typeId);

    const Dravik_ReportGeneratorSectionImp *ROAccessImp() const { return Imp; }
    // The body for changing: a body shared with another handle is cloned first.
    Dravik_ReportGeneratorSectionImp *RWAccessImp();

private:
    Dravik_ReportGeneratorSectionImp *Imp;
};

class Dravik_ReportGeneratorSectionImp {
public:
    explicit Dravik_ReportGeneratorSectionImp(Dravik_ReportGeneratorSection::TypeIdType typeId)
        : TypeId(typeId) {}
    Dravik_ReportGeneratorSectionImp(const Dravik_ReportGeneratorSectionImp &other)
        : ReferenceCount(0), TypeId(other.TypeId) {}
    Dravik_ReportGeneratorSectionImp &operator=(const Dravik_ReportGeneratorSectionImp &) = delete;
    virtual ~Dravik_ReportGeneratorSectionImp();

    virtual Dravik_ReportGeneratorSectionImp *Clone() const;
    virtual KV_String GetDescription() const;
    virtual void Hash(KV_Hasher &h) const;
    virtual void SaveState(KV_RegistryFolder *folder, Dravik_Case *aCase) const;
    virtual void LoadState(const KV_RegistryFolder *folder, Dravik_Case *aCase);
    // May throw KV_CancelCurrentOperationException.
    virtual void DisplayEditDialogBox();
    virtual void AddSection(KVFO_DocumentStream &stream, const Dravik_ReportOptions &options) const;

    Dravik_ReportGeneratorSection::TypeIdType GetTypeId() const { return TypeId; }
    int32_t GetReferenceCount() const { return ReferenceCount; }
    void IncrementReferenceCount() { ++ReferenceCount; }
    void DecrementReferenceCount();

private:
    friend class Dravik_ReportGeneratorSection;
    int32_t ReferenceCount = 0;
    Dravik_ReportGeneratorSection::TypeIdType TypeId;
};

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_ReportGeneratorSection &section);
void Dravik_SetReportGeneratorSection(KV_RegistryFolder *folder, const KV_String &key,
                                      const Dravik_ReportGeneratorSection &section, Dravik_Case *aCase);
Dravik_ReportGeneratorSection
Dravik_GetReportGeneratorSection(const KV_RegistryFolder *folder, const KV_String &key,
                                 const Dravik_ReportGeneratorSection &defaultSection, Dravik_Case *aCase);

class Dravik_ReportGenerator {
public:
    void SetSections(const KV_Array<Dravik_ReportGeneratorSection> &sections) { Sections = sections; }
    const KV_Array<Dravik_ReportGeneratorSection> &GetSections() const { return Sections; }

    KVFO_Document GenerateDocument(const Dravik_ReportOptions &options) const;
    // The markup that GenerateDocument parses.
    KV_String GenerateMarkup(const Dravik_ReportOptions &options) const;

    // Shows the report through the user interface (Dravik_ReportUserInterface.h) in a dialog with
    // OK alone; without one nothing is generated.
    void View(Dravik_ReportOptions options) const;
    // The whole document, on the printer the user chooses.
    void Print(Dravik_ReportOptions options) const;
    // The print preview through the user interface; without one nothing is generated.
    void PrintPreview(Dravik_ReportOptions options) const;
    // Asks the user interface for an HTML or text file; a cancel, or no user interface, throws
    // KV_CancelCurrentOperationException before anything is generated.
    void Export(Dravik_ReportOptions options) const;

private:
    KV_Array<Dravik_ReportGeneratorSection> Sections;
};

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_ReportGenerator &generator);
void Dravik_SetReportGenerator(KV_RegistryFolder *folder, const KV_String &key,
                               const Dravik_ReportGenerator &generator, Dravik_Case *aCase);
Dravik_ReportGenerator Dravik_GetReportGenerator(const KV_RegistryFolder *folder, const KV_String &key,
                                                 const Dravik_ReportGenerator &defaultGenerator,
                                                 Dravik_Case *aCase);

// The file name the export proposes for a report: "Report", or the report name without the
// characters a file name cannot hold and without what would read as an extension, in the folder
// of the case's file when the case has one.
KV_FileName Dravik_ReportGenerator_ProposedExportFileName(const KV_String &reportName);

// Markup helpers shared by the section types. A section writes StartSection, nested subsections
// holding property lists or markup of its own, then EndSection.
// StartSection flags: 1 page break after the heading, 2 smaller subsection headings, 4 only 3 pt
// after the heading.
void StartSection(KVFO_DocumentStream &stream, const KV_String &title, uint32_t flags);
// StartSubsection flags: 1 a fixed 9 pt before the heading, 2 a page break before it, 4 contents
// not indented.
void StartSubsection(KVFO_DocumentStream &stream, const KV_String &title, uint32_t flags);
void StartPropertyList(KVFO_DocumentStream &stream);
// Flag 1: air above the row, for values of several lines.
void AddProperty(KVFO_DocumentStream &stream, const KV_String &label, const KV_String &value, uint32_t flags);
void EndPropertyList(KVFO_DocumentStream &stream);
void EndSubsection(KVFO_DocumentStream &stream);
void EndSection(KVFO_DocumentStream &stream);
// Each line feed becomes a line break; one that follows another keeps the empty line's height.
KV_String ReplaceNewlinesWithLineBreaks(KV_String text);
// Clears the nesting state; every document generation starts with it.
void Dravik_ReportGenerator_ResetMarkupState();
// Text from the case or the user, encoded for markup.
KV_String Dravik_ReportEncode(const KV_String &text);
// The left indent of the current nesting, in inches, for a section's own tables.
double Dravik_ReportGenerator_LeftIndentInches();

// Bodies of the section types built beside the generator, made in their default state.
Dravik_ReportGeneratorSectionImp *Dravik_CreateReportSection_TitlePage();
Dravik_ReportGeneratorSectionImp *Dravik_CreateReportSection_CaseInformation();
Dravik_ReportGeneratorSectionImp *Dravik_CreateReportSection_FlightOperationsSummary();

// Whether a table or map section shows one entry per object or one summary.
enum ShowMethodType : int32_t { ShowMethod_Details = 0, ShowMethod_Summary = 1 };

// A table section of the type's objects, with its default title and fields.
Dravik_ReportGeneratorSectionImp *Dravik_CreateReportSection_ObjectTables(const KV_UID &chunkTypeId,
                                                                          ShowMethodType showMethod);
// A map section of the type's objects, with its default name and titles.
Dravik_ReportGeneratorSectionImp *Dravik_CreateReportSection_ObjectMaps(const KV_UID &chunkTypeId,
                                                                        ShowMethodType showMethod);
