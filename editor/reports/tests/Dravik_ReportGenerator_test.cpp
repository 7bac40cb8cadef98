// The report generator as text: the section model and its persistence and hashing, the document
// skeleton, the markup helpers, and the title page and case information of a small case compared
// with committed expected markup (time and date masked). The same document then goes through the
// engine's text and HTML export.

#include "DravikTestSupport.h"
#include "ReportTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Report.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ReportGenerator.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "KVFO_ExportDocumentToText.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dravik_report_test;

namespace {
using Section = Dravik_ReportGeneratorSection;
using Type = Dravik_ReportGeneratorSection::TypeIdType;

// Hashes a complete generator. The tests use it to compare reports whose sections are separate
// objects.
KV_UID HashOf(const Dravik_ReportGenerator &generator) {
    KV_Hasher h;
    h << generator;
    return h.GetHash();
}

// Puts the sections into a generator in the order given. Copying a Section shares its body, so the
// generator's sections and the caller's refer to the same bodies until one of them asks for write
// access.
Dravik_ReportGenerator Generator(const std::vector<Section> &sections) {
    KV_Array<Section> array(int32_t(sections.size()));
    for (size_t i = 0; i < sections.size(); ++i)
        array[int32_t(i)] = sections[i];
    Dravik_ReportGenerator generator;
    generator.SetSections(array);
    return generator;
}

// Reduces a generator to the kinds of its sections in order, which is enough to see a section
// lost, added or moved, though not a change of state within one.
std::vector<Type> Types(const Dravik_ReportGenerator &generator) {
    std::vector<Type> types;
    for (int32_t i = 0; i < generator.GetSections().GetLength(); ++i)
        types.push_back(generator.GetSections()[i].GetTypeId());
    return types;
}

// A body with one number of state, to see which handle a change reaches.
class CountingBody : public Dravik_ReportGeneratorSectionImp {
public:
    // Takes the type id of an empty section, so in a comparison it differs from one by its body
    // and not by its kind.
    CountingBody() : Dravik_ReportGeneratorSectionImp(Dravik_ReportGeneratorSection::TypeId_EmptySection) {}
    // Needed for copy on write: when a shared body is about to be changed, the handle replaces it
    // with this copy, which has the same Count.
    Dravik_ReportGeneratorSectionImp *Clone() const override { return new CountingBody(*this); }
    void Hash(KV_Hasher &h) const override { h << Count; }
    // Opens no dialog. It is simply a virtual method that changes the state, so the tests can make
    // an edit through a handle.
    void DisplayEditDialogBox() override { ++Count; }
    int32_t Count = 0;
};

// A section whose markup opens nested subsections and then fails, as a document engine error or
// a cancelled prompt would.
class FailingBody : public Dravik_ReportGeneratorSectionImp {
public:
    FailingBody() : Dravik_ReportGeneratorSectionImp(Dravik_ReportGeneratorSection::TypeId_EmptySection) {}
    Dravik_ReportGeneratorSectionImp *Clone() const override { return new FailingBody(*this); }
    void AddSection(KVFO_DocumentStream &stream, const Dravik_ReportOptions &) const override {
        // Neither the section nor the two subsections are closed before the exception, so two
        // indent entries are still open when the markup is abandoned.
        StartSection(stream, "Doomed", 0);
        StartSubsection(stream, "A", 0);
        StartSubsection(stream, "B", 0);
        throw KV_CancelCurrentOperationException();
    }
};

// A section that shows the indentation of two nested subsections and pops once too often, so a
// stale entry left on the indent stack by an earlier document would be taken silently.
class NestingBody : public Dravik_ReportGeneratorSectionImp {
public:
    NestingBody() : Dravik_ReportGeneratorSectionImp(Dravik_ReportGeneratorSection::TypeId_EmptySection) {}
    Dravik_ReportGeneratorSectionImp *Clone() const override { return new NestingBody(*this); }
    void AddSection(KVFO_DocumentStream &stream, const Dravik_ReportOptions &) const override {
        // Three indents come out of this body: 0 in for the heading "Outer", 0.3 in for "Inner"
        // and 0.6 in for the property list inside both.
        StartSection(stream, "Nest", 0);
        StartSubsection(stream, "Outer", 0);
        StartSubsection(stream, "Inner", 0);
        StartPropertyList(stream);
        EndPropertyList(stream);
        // Two closes match the two opens, so this body leaves the indent stack as it found it. The
        // close without an open is made by the test itself.
        EndSubsection(stream);
        EndSubsection(stream);
        EndSection(stream);
    }
};

// Sets up the current case that the sections and the save and load helpers work on. Unlike the
// object table tests, it adds no tracks.
class ReportGenerator : public ::testing::Test {
protected:
    void SetUp() override { UseFixtureCase(); }
    void TearDown() override { ClearCurrentCase(); }
    AssertActionScope Throwing{KV_BadAssertAction_ThrowException};
};
} // namespace

TEST_F(ReportGenerator, AnEmptyReportSaysSoWithTheNameEncodedInMarkupAndPlainInTheTitle) {
    Dravik_ReportOptions options;
    // The characters are chosen for the two ways the name is used: markup must encode & as &#38;
    // and < as &#60;, while the document's name is plain text and keeps them.
    options.ReportName = "Q&A <draft>";
    const Dravik_ReportGenerator generator;
    EXPECT_EQ(AsStd(generator.GenerateMarkup(options)),
              "<?xml version='1.0'?>\n<kvfo_document>\n<kvfo_section>\n<kvfo_blockstream>\n"
              "<kvfo_para>The Dravik report \"Q&#38;A &#60;draft&#62;\" is currently empty.  Add one or "
              "more sections to this report.</kvfo_para>\n</kvfo_blockstream>\n</kvfo_section>\n"
              "</kvfo_document>\n");
    EXPECT_EQ(AsStd(generator.GenerateDocument(options).GetName()), "Dravik Report - Q&A <draft>");
}

TEST_F(ReportGenerator, EmptySectionsWriteNothing) {
    // Two sections that write nothing are not the same as no sections. The list has two items, so
    // the notice about an empty report is left out and just the document's frame remains.
    const Dravik_ReportGenerator generator = Generator({Section(), Section()});
    EXPECT_EQ(AsStd(generator.GenerateMarkup(Dravik_ReportOptions())),
              "<?xml version='1.0'?>\n<kvfo_document>\n</kvfo_document>\n");
    EXPECT_EQ(AsStd(Section().GetDescription()), "Do Nothing");
}

TEST_F(ReportGenerator, SaveAndLoadKeepOrderAndTypeOfEverySection) {
    // An empty section sits in the middle because it writes nothing to a report. Its loss would
    // show nowhere but in the stored list.
    const Dravik_ReportGenerator generator =
        Generator({Section(Section::TypeId_CaseInformation), Section(), Section(Section::TypeId_TitlePage)});
    KV_RegistryFolder folder;
    Dravik_SetReportGenerator(&folder, "ReportGenerator", generator, Dravik_GetCurrentCase());
    const Dravik_ReportGenerator back = Dravik_GetReportGenerator(
        &folder, "ReportGenerator", Dravik_ReportGenerator(), Dravik_GetCurrentCase());
    // The types are compared first because a mismatch there says which section is wrong, while the
    // hash can just say that something is.
    EXPECT_EQ(Types(back), Types(generator));
    EXPECT_EQ(HashOf(back), HashOf(generator));

    // Saving again over a longer list leaves exactly the sections saved.
    Dravik_SetReportGenerator(&folder, "ReportGenerator", Generator({Section(Section::TypeId_TitlePage)}),
                              Dravik_GetCurrentCase());
    EXPECT_EQ(Types(Dravik_GetReportGenerator(&folder, "ReportGenerator", Dravik_ReportGenerator(), nullptr)),
              std::vector<Type>{Section::TypeId_TitlePage});
}

TEST_F(ReportGenerator, MissingPiecesLoadTheirDefaults) {
    // The fallback holds a title page, so a result taken from it can't be confused with an empty
    // generator.
    const Dravik_ReportGenerator fallback = Generator({Section(Section::TypeId_TitlePage)});
    KV_RegistryFolder bare;
    // The key "ReportGenerator" is missing altogether, and this is the case in which the caller's
    // default is returned.
    EXPECT_EQ(Types(Dravik_GetReportGenerator(&bare, "ReportGenerator", fallback, nullptr)),
              std::vector<Type>{Section::TypeId_TitlePage});

    KV_RegistryFolder withoutSequence;
    // GetFolder creates the folder when it isn't there. The generator then exists without a
    // "Sections" sequence and loads as a report with no sections, not as the fallback.
    withoutSequence.GetFolder(KV_String("ReportGenerator"));
    EXPECT_TRUE(
        Types(Dravik_GetReportGenerator(&withoutSequence, "ReportGenerator", fallback, nullptr)).empty());

    // An item without "TypeId" is an Empty Section; the items around it keep their types.
    KV_RegistryFolder folder;
    Dravik_SetReportGenerator(
        &folder, "ReportGenerator",
        Generator({Section(Section::TypeId_TitlePage), Section(Section::TypeId_CaseInformation)}), nullptr);
    // Gets the folder written just above, to reach into its sequence directly. The setter can't be
    // used, as it would write a type id for the item.
    KV_RegistryFolder *sectionsParent = folder.GetFolder(KV_String("ReportGenerator"));
    KV_RegistryFolder scratch;
    // Builds an item whose section folder exists but is empty, so there is no "TypeId" to read.
    scratch.GetFolder(KV_String(KV_SequenceItemKey));
    // The item lands at the end of the sequence, which is why the empty section is expected third,
    // after the title page and the case information.
    KV_MoveSequenceItem(scratch, sectionsParent->GetSequence(KV_String("Sections")));
    EXPECT_EQ(Types(Dravik_GetReportGenerator(&folder, "ReportGenerator", Dravik_ReportGenerator(), nullptr)),
              (std::vector<Type>{Section::TypeId_TitlePage, Section::TypeId_CaseInformation,
                                 Section::TypeId_EmptySection}));
}

TEST_F(ReportGenerator, AStoredSectionOfAnUnknownKindOpensAndIsWrittenBackWhole) {
    // A hand-edited report: a title page, a section of kind 77 with keys of its own, a case
    // information section. Read with assertions that throw, so that one would show.
    KV_RegistryFolder stored;
    // The unknown kind stands between two known ones, so a reader that stopped at it or skipped it
    // would change the list of types.
    KV_Array<int32_t> kinds(3);
    kinds[0] = Section::TypeId_TitlePage;
    kinds[1] = 77;
    kinds[2] = Section::TypeId_CaseInformation;
    // Called for each element with the item's folder and key. It writes the layout by hand, since
    // no section class could be asked to save a kind it doesn't know.
    auto setter = [](KV_RegistryFolder *item, const KV_String &key, const int32_t &kind) {
        KV_RegistryFolder *section = item->GetFolder(key);
        KV_SetInt32(section, "TypeId", kind);
        if (kind != 77)
            return;
        // Two shapes of foreign data, a plain number and a folder with a string inside, so keeping
        // the top level values alone would not be enough.
        KV_SetDouble(section, "Scale", 25000.0);
        KV_SetString(section->GetFolder(KV_String("Options")), "Title", "Runway maps");
    };
    KV_SetSequence<int32_t>(stored.GetFolder(KV_String("ReportGenerator")), "Sections", setter,
                            kinds.GetIterator());

    const Dravik_ReportGenerator read =
        Dravik_GetReportGenerator(&stored, "ReportGenerator", Dravik_ReportGenerator(), nullptr);
    // The unknown number is kept as the type id itself. Turning it into an empty section would
    // lose the kind at the next save.
    EXPECT_EQ(Types(read),
              (std::vector<Type>{Section::TypeId_TitlePage, Type(77), Section::TypeId_CaseInformation}));
    EXPECT_EQ(AsStd(read.GetSections()[1].GetDescription()),
              "Section of an unknown kind (77), kept as stored");
    KV_RegistryFolder written;
    Dravik_SetReportGenerator(&written, "ReportGenerator", read, nullptr);
    // The complete folders are compared as text. This also holds the two known kinds to writing
    // nothing beyond "TypeId", so a key added to what they save shows up here.
    EXPECT_EQ(AsStd(written.WriteToString()), AsStd(stored.WriteToString()));
}

TEST_F(ReportGenerator, TheHashFollowsOrderMembershipAndState) {
    // The section takes over the new body, which is released through its reference count, so
    // nothing here deletes it.
    Section counting(new CountingBody);
    const Dravik_ReportGenerator base =
        Generator({Section(Section::TypeId_TitlePage), Section(Section::TypeId_CaseInformation), counting});
    Section edited = counting;
    // The write access gives the edited section its own body with Count 1. The one in the base
    // stays at 0, though the base was built first and shared it.
    edited.RWAccessImp()->DisplayEditDialogBox();
    // One change per entry: the order swapped, an empty section appended, a section removed, and
    // the state of one section edited.
    const std::vector<Dravik_ReportGenerator> changed = {
        Generator({Section(Section::TypeId_CaseInformation), Section(Section::TypeId_TitlePage), counting}),
        Generator({Section(Section::TypeId_TitlePage), Section(Section::TypeId_CaseInformation), counting,
                   Section()}),
        Generator({Section(Section::TypeId_TitlePage), counting}),
        Generator({Section(Section::TypeId_TitlePage), Section(Section::TypeId_CaseInformation), edited}),
    };
    for (size_t i = 0; i < changed.size(); ++i)
        EXPECT_FALSE(HashOf(changed[i]) == HashOf(base)) << i;
    // The counterpart to the loop: a report built anew from the same parts must hash the same. A
    // hash that took in object addresses would pass the loop and fail here.
    EXPECT_EQ(HashOf(Generator(
                  {Section(Section::TypeId_TitlePage), Section(Section::TypeId_CaseInformation), counting})),
              HashOf(base));
}

TEST_F(ReportGenerator, ACopyChangedThroughItsOwnHandleLeavesTheOriginal) {
    Section original(new CountingBody);
    Section copy = original;
    // Copying a handle copies no body. Both point at one object, and its reference count goes from
    // 1 to 2.
    EXPECT_EQ(copy.ROAccessImp(), original.ROAccessImp());
    EXPECT_EQ(original.ROAccessImp()->GetReferenceCount(), 2);
    // The count is 2, so the write access clones the body before it returns it, and the edit
    // reaches the clone.
    copy.RWAccessImp()->DisplayEditDialogBox();
    EXPECT_NE(copy.ROAccessImp(), original.ROAccessImp());
    // The casts are valid because both bodies are known to be CountingBody, the clone through its
    // Clone override.
    EXPECT_EQ(static_cast<const CountingBody *>(original.ROAccessImp())->Count, 0);
    EXPECT_EQ(static_cast<const CountingBody *>(copy.ROAccessImp())->Count, 1);
    // The clone starts with a count of its own, and the original gives up the reference of the
    // copy. A count carried over from 2 would keep a body alive for good.
    EXPECT_EQ(copy.ROAccessImp()->GetReferenceCount(), 1);
    EXPECT_EQ(original.ROAccessImp()->GetReferenceCount(), 1);
    // A handle alone changes its body in place.
    const Dravik_ReportGeneratorSectionImp *before = copy.ROAccessImp();
    // The count is 1 now, so no clone is needed and the address stays the same.
    copy.RWAccessImp()->DisplayEditDialogBox();
    EXPECT_EQ(copy.ROAccessImp(), before);
    // Assigning a handle to itself must not release the body before taking the new reference: with
    // a count of 1 that would delete the object in use.
    copy = copy;
    EXPECT_EQ(copy.ROAccessImp()->GetReferenceCount(), 1);
}

TEST_F(ReportGenerator, TypeNamesAndTheUnknownType) {
    // These are the names shown for the kinds, compared in full, so rewording one means changing
    // it here too.
    const std::vector<std::pair<Type, std::string>> names = {
        {Section::TypeId_EmptySection, "Empty Section"},
        {Section::TypeId_TitlePage, "Title Page"},
        {Section::TypeId_CaseInformation, "Case Information"},
        {Section::TypeId_ObjectTables,
         "Table(s) Showing Properties of Objects (Flight Tracks, Flight Profiles, etc.)"},
        {Section::TypeId_ObjectMaps,
         "Map(s) Showing Properties of Objects (Flight Tracks, Flight Profiles, etc.)"},
        {Section::TypeId_FlightOperationsSummary, "Flight Profile Operations Summary Tables"},
    };
    for (const auto &[type, name] : names)
        EXPECT_EQ(AsStd(Section::SectionTypeIdToName(type)), name);
    // Asking for the name of an unknown kind or constructing one is an error. An unknown kind read
    // from a stored report is accepted instead, as the test with kind 77 shows.
    EXPECT_THROW(Section::SectionTypeIdToName(Type(9)), KV_Exception);
    EXPECT_THROW(Section(Type(-1)), KV_Exception);
}

TEST_F(ReportGenerator, HeadingSizesFollowTheNestingLevel) {
    struct Case {
        uint32_t sectionFlags;
        int depth; // subsections open before the heading
        uint32_t subsectionFlags;
        const char *spaceBefore;
        const char *fontHeight;
    };
    // Without flags the font shrinks from 16 to 14, 12 and 10 pt and the space from 18 to 12 and 6
    // pt. Section flag 2 starts two levels down, so depth 0 gives 12 pt and depth 1 gives 10 pt,
    // which is the smallest. Subsection flags 5 and 7 set the space to 9 pt and leave the font to
    // the level.
    const Case cases[] = {
        {0, 0, 0, "18 pt", "16 pt"}, {0, 1, 0, "12 pt", "14 pt"}, {0, 2, 0, "6 pt", "12 pt"},
        {0, 3, 0, "6 pt", "10 pt"},  {2, 0, 0, "6 pt", "12 pt"},  {2, 1, 0, "6 pt", "10 pt"},
        {2, 3, 0, "6 pt", "10 pt"},  {2, 0, 5, "9 pt", "12 pt"},  {0, 0, 7, "9 pt", "16 pt"},
    };
    for (const Case &c : cases) {
        KVFO_DocumentStream stream;
        StartSection(stream, "S", c.sectionFlags);
        for (int i = 0; i < c.depth; ++i)
            StartSubsection(stream, "outer", 0);
        // The outer headings carry the same attributes, so the checks look just at what is written
        // from this position on.
        const int32_t start = stream.GetLength();
        StartSubsection(stream, "heading", c.subsectionFlags);
        const std::string heading = AsStd(stream).substr(size_t(start));
        EXPECT_EQ(Attribute(heading, "block_space_before"), c.spaceBefore) << heading;
        EXPECT_EQ(Attribute(heading, "font_height"), c.fontHeight) << heading;
        // Bit 2 of the subsection flags asks for a new page: 7 contains it and gives "page", while
        // 5 is 4 + 1 and gives "as_needed".
        EXPECT_EQ(Attribute(heading, "block_break_before"), (c.subsectionFlags & 2) ? "page" : "as_needed");
        // Runs to c.depth inclusive, because the heading itself is one more open subsection. One
        // left open would still be on the indent stack in the next round, though the stream is
        // new.
        for (int i = 0; i <= c.depth; ++i)
            EndSubsection(stream);
    }
}

TEST_F(ReportGenerator, SubsectionsIndentTheirContentsUnlessFlaggedNotTo) {
    KVFO_DocumentStream stream;
    StartSection(stream, "S", 0);
    StartSubsection(stream, "indented", 0);
    // Flag 4 keeps the indent of the surroundings: the heading "flat" is at 0.3 in because of
    // "indented", and its property list stays at 0.3 in.
    StartSubsection(stream, "flat", 4);
    StartPropertyList(stream);
    // Nested in the flat subsection, this heading is at 0.3 in too, and the list below it moves on
    // to 0.6 in.
    StartSubsection(stream, "inner", 0);
    StartPropertyList(stream);
    // Three closes for three opens. The flat subsection needs its close as well, although it added
    // no indent, and the list that follows is back at 0 in.
    EndSubsection(stream);
    EndSubsection(stream);
    EndSubsection(stream);
    StartPropertyList(stream);
    // Headings and property lists both carry this attribute, so three of each give six values in
    // the order they were written.
    const std::vector<std::string> indents = AttributeValues(AsStd(stream), "local_block_left_indent");
    EXPECT_EQ(indents, (std::vector<std::string>{"0 in", "0.3 in", "0.3 in", "0.3 in", "0.6 in", "0 in"}));
}

TEST_F(ReportGenerator, SectionHeadingFlags) {
    // Bit 1 replaces the space after the title with a page break and wins over bit 4, as 5 shows.
    // Bit 4 alone narrows the space from 12 to 3 pt. Bit 2 doesn't show in the title; it affects
    // the size of the headings below it.
    const std::vector<std::pair<uint32_t, std::string>> cases = {{0, " block_space_after='12 pt'>"},
                                                                 {1, " block_break_after='page'>"},
                                                                 {4, " block_space_after='3 pt'>"},
                                                                 {5, " block_break_after='page'>"},
                                                                 {2, " block_space_after='12 pt'>"}};
    for (const auto &[flags, ending] : cases) {
        KVFO_DocumentStream stream;
        StartSection(stream, "A & B", flags);
        EXPECT_EQ(AsStd(stream),
                  "<kvfo_section font_height='10 pt' font_family='serif' block_space_after='0 pt'>\n"
                  "<kvfo_blockstream>\n"
                  "<kvfo_para block_keep_together='true' justification='center' font_family='title' "
                  "font_height='20 pt' font_weight='bold' block_space_before='72 pt'" +
                      ending + "A &#38; B</kvfo_para>\n")
            << flags;
    }
}

TEST_F(ReportGenerator, PropertiesKeepLabelsOnOneLineAndValuesWithTheirBreaks) {
    KVFO_DocumentStream stream;
    // The two texts are treated differently: the space in the label becomes &nbsp; so the label
    // can't wrap, while the value has < encoded and its line feed turned into a line break.
    AddProperty(stream, "Zip/Postal Code", "a<b\nc", 0);
    // Flag 1 puts a top margin of 0.1 in on both cells, so label and value stay on the same
    // height.
    AddProperty(stream, "Notes", "x", 1);
    EXPECT_EQ(AsStd(stream),
              "<kvfo_row><kvfo_flowcell font_weight='bold' cell_right_margin='0.1 in'>"
              "Zip/Postal&nbsp;Code</kvfo_flowcell><kvfo_flowcell>a&#60;b<kvfo_linebreak/>c"
              "</kvfo_flowcell></kvfo_row>\n"
              "<kvfo_row><kvfo_flowcell font_weight='bold' cell_top_margin='0.1 in' "
              "cell_right_margin='0.1 in'>Notes</kvfo_flowcell><kvfo_flowcell cell_top_margin='0.1 "
              "in'>x</kvfo_flowcell></kvfo_row>\n");
}

TEST_F(ReportGenerator, LineFeedsBecomeLineBreaks) {
    // A feed becomes one break, and an empty line between two feeds also gets &nbsp;. Carriage
    // returns are kept, so in "a\r\n\r\nb" the middle line holds \r, doesn't count as empty and
    // gets no &nbsp;.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\n\nb", "a<kvfo_linebreak/>&nbsp;<kvfo_linebreak/>b"},
        {"a\r\nb", "a\r<kvfo_linebreak/>b"},
        {"plain", "plain"},
        {"", ""},
        {"\n", "<kvfo_linebreak/>"},
        {"a\n\n\nb\nc",
         "a<kvfo_linebreak/>&nbsp;<kvfo_linebreak/>&nbsp;<kvfo_linebreak/>b<kvfo_linebreak/>c"},
        {"a\r\n\r\nb", "a\r<kvfo_linebreak/>\r<kvfo_linebreak/>b"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(AsStd(ReplaceNewlinesWithLineBreaks(KV_String(in.c_str()))), out) << in;
}

TEST_F(ReportGenerator, AReportAfterAFailedOneStartsWithCleanNesting) {
    const Dravik_ReportGenerator nesting = Generator({Section(new NestingBody)});
    // Taken before the failure as the reference. The same report must come out identical
    // afterwards.
    const std::string before = AsStd(nesting.GenerateMarkup(Dravik_ReportOptions()));
    // The exception passes through GenerateMarkup to the caller, leaving two subsections that were
    // opened and not closed.
    EXPECT_THROW(Generator({Section(new FailingBody)}).GenerateMarkup(Dravik_ReportOptions()),
                 KV_CancelCurrentOperationException);
    EXPECT_EQ(AsStd(nesting.GenerateMarkup(Dravik_ReportOptions())), before);
    // Checks the reference itself, since two equally wrong reports would also be identical. Each
    // level adds 0.3 in.
    EXPECT_EQ(AttributeValues(before, "local_block_left_indent"),
              (std::vector<std::string>{"0 in", "0.3 in", "0.6 in"}));

    // Nothing of the failed document is left on the indent stack: an extra close is refused
    // at once instead of popping what the failed document left.
    EXPECT_THROW(Generator({Section(new FailingBody)}).GenerateMarkup(Dravik_ReportOptions()),
                 KV_CancelCurrentOperationException);
    // An empty report opens no subsections of its own, but generating it must still clear the two
    // entries of the failed one.
    Generator({}).GenerateMarkup(Dravik_ReportOptions());
    KVFO_DocumentStream stream;
    // With the stack empty, a close without an open throws. With a leftover entry it would pop
    // that one and go unnoticed.
    EXPECT_THROW(EndSubsection(stream), KV_Exception);
}

// Letters beyond ASCII and the euro sign (the program's 8-bit text) are kept; the file is proposed
// in the case's folder, or where the file dialog starts when the case has no file yet.
TEST_F(ReportGenerator, ExportProposesACleanedReportNameInTheCasesFolder) {
    // An empty name becomes "Report", the characters : and / are dropped, and the text from the
    // dot on is cut, so "Summary.v2" gives "Summary". The literals are split after \xFC because
    // the d that follows would be read as another hex digit.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "Report"},
        {"Baseline", "Baseline"},
        {"Run: 2/3", "Run 23"},
        {"Summary.v2", "Summary"},
        {"Bericht S\xFC"
         "d \x80",
         "Bericht S\xFC"
         "d \x80"},
    };
    // Covers a case without a file and one with a file, whose folder also contains a letter beyond
    // ASCII.
    for (const char *caseFile : {"", "/data/F\xE4lle/Kestrel.dravik"}) {
        // This file name outlives the test's case, so it is set in each round and cleared after
        // the loop. Otherwise later tests would start with the last path.
        Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(KV_FileName(caseFile));
        const std::string folder = *caseFile ? "/data/F\xE4lle/" : "";
        for (const auto &[name, proposed] : cases)
            EXPECT_EQ(
                AsStd(Dravik_ReportGenerator_ProposedExportFileName(KV_String(name.c_str())).GetPathName()),
                folder + proposed)
                << name << " " << caseFile;
    }
    Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(KV_FileName());
}

TEST_F(ReportGenerator, TheReportChunkStoresTheGeneratorAndReadsAnOlderCaseTheSame) {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    Dravik_Chunk_Report *report = Dravik_AddReport(aCase);
    // The second section is an empty one, to show that it takes up an item of its own in the
    // stored sequence.
    report->SetReportGenerator(Generator({Section(Section::TypeId_TitlePage), Section()}));
    KV_RegistryFolder folder;
    report->SaveToFolder(&folder);
    // The layout a case file holds: "ReportGenerator" / "Sections" / items with "TypeId".
    const KV_RegistryFolder *generatorFolder = folder.GetFolderIfExists(KV_String("ReportGenerator"));
    ASSERT_NE(generatorFolder, nullptr);
    const KV_RegistryItemSequence *sequence = generatorFolder->GetSequenceIfExists(KV_String("Sections"));
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->GetNumItems(), 2);
    KV_RegistryFolder first;
    // Items are read by copying them into a folder of their own, which then holds the section
    // under the item key.
    KV_CopySequenceItemIntoFolder(*sequence, 0, first);
    // The number for a title page is part of the file format, so renumbering the enumeration would
    // misread existing cases. The default of -1 keeps a missing key apart from a real type.
    EXPECT_EQ(KV_GetInt32(first.GetFolderIfExists(KV_String(KV_SequenceItemKey)), "TypeId", -1), 1);

    // A second report in the same case takes the folder, so what is compared afterwards was loaded
    // and is not left over from the first one.
    Dravik_Chunk_Report *back = Dravik_AddReport(aCase);
    back->LoadFromFolder(&folder);
    EXPECT_EQ(Types(back->GetReportGenerator()),
              (std::vector<Type>{Section::TypeId_TitlePage, Section::TypeId_EmptySection}));
}

// ---- Title page and case information ----

TEST_F(ReportGenerator, TitlePageAndCaseInformationOfTheFixtureCase) {
    Dravik_ReportOptions options;
    // Contains quotes as well as the ampersand and angle brackets, so the committed files show how
    // the title page writes each of them.
    options.ReportName = "Noise & \"Quiet\" <Study>";
    const Dravik_ReportGenerator generator =
        Generator({Section(Section::TypeId_TitlePage), Section(Section::TypeId_CaseInformation)});
    const std::string markup = MaskTimeAndDate(AsStd(generator.GenerateMarkup(options)));
    ExpectEqualsCommittedText(markup, "case_sections.kvfo");
    // The document engine reads it, and its text export is as committed.
    const KVFO_Document document = generator.GenerateDocument(options);
    // GenerateDocument produces the report a second time and reads the clock again, so this text
    // is masked separately from the markup.
    ExpectEqualsCommittedText(MaskTimeAndDate(AsStd(KV_ConvertDocumentToText(document))),
                              "case_sections.txt");
}

// The comparisons above mask the title page's time and date by their form, so a report written
// in one minute and checked in the next (a loaded test machine) still matches.
TEST(ReportTextMask, MasksAnyTimeAndDateOfTheTitlePageForms) {
    struct Case {
        std::string text, masked;
    };
    // Leading spaces on a line are masked along with the time or date. Text that merely resembles
    // one stays: hour 13 and minute 60 are out of range, and "Smarch" is no month.
    for (const Case &c : std::vector<Case>{
             {"11:59 PM\nThursday, December 31, 2026\n", "{TIME}\n{DATE}\n"},
             {"   9:00 AM\n  Monday, January 5, 2026\n", "{TIME}\n{DATE}\n"},
             {"12:00 PM", "{TIME}"},
             {"Range 13:00 PM and 9:60 AM stay", "Range 13:00 PM and 9:60 AM stay"},
             {"Friday, Smarch 1, 2026", "Friday, Smarch 1, 2026"},
         })
        EXPECT_EQ(MaskTimeAndDate(c.text), c.masked) << c.text;
    // Uses the formatter on the current time and date, so the mask is also checked against what
    // the program really writes and not just against typed examples.
    const std::string now = AsStd(KV_Time::GetCurrentLocalTime().Format("{12HourTime}") + "\n" +
                                  KV_Date::GetCurrentLocalDate().Format("{FullDate}"));
    EXPECT_EQ(MaskTimeAndDate(now), "{TIME}\n{DATE}");
}

TEST_F(ReportGenerator, CaseInformationRowsFollowTheModelsAndTheTexts) {
    struct Case {
        Dravik_NoiseModelIdSet models;
        double declination;
        bool flyingDays, operatingDays;
        const char *declinationText;
    };
    // Tessam alone brings the row of operating days, and Rivvel added to it the flying days as
    // well. The declination is rounded to one decimal and its sign becomes the direction: -12.34
    // gives 12.3 west, while -0.0007 rounds to 0 and counts as east.
    const Case cases[] = {
        {Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam), 0.0, false, true, "0&#176; east"},
        {Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Rivvel), 2.5, true, true,
         "2.5&#176; east"},
        {Dravik_NoiseModelIdSet(), -5.0, false, false, "5&#176; west"},
        // Written as the headings beside it are, in fixed decimals: it read "7E-4&#176; west".
        {Dravik_NoiseModelIdSet(), -0.0007, false, false, "0&#176; east"},
        {Dravik_NoiseModelIdSet(), -12.34, false, false, "12.3&#176; west"},
    };
    for (const Case &c : cases) {
        // The rounds share one site, so each sets all the values it depends on.
        Dravik_Chunk_Site *site = Dravik_GetSite(*Dravik_GetCurrentCase());
        site->SetNoiseModels(c.models);
        site->SetMagneticDeclination(c.declination);
        // An abstract of nothing but spaces counts as empty and its row is left out. The purpose
        // has text, so it is written with its leading spaces intact.
        site->SetCaseAbstract("   ");
        site->SetCasePurpose("  leading");
        const std::string markup = AsStd(
            Generator({Section(Section::TypeId_CaseInformation)}).GenerateMarkup(Dravik_ReportOptions()));
        // The labels are searched with &nbsp; because property labels are written that way. With
        // ordinary spaces the search would find nothing, and the rounds that expect no row would
        // pass regardless.
        EXPECT_EQ(markup.find("Flying&nbsp;Days&nbsp;per&nbsp;Month") != std::string::npos, c.flyingDays);
        EXPECT_EQ(markup.find("Annual&nbsp;Operating&nbsp;Days") != std::string::npos, c.operatingDays);
        EXPECT_NE(markup.find(c.declinationText), std::string::npos) << c.declinationText;
        EXPECT_EQ(markup.find(">Abstract<"), std::string::npos);
        EXPECT_NE(markup.find("<kvfo_flowcell cell_top_margin='0.1 in'>  leading</kvfo_flowcell>"),
                  std::string::npos);
        // With no noise model chosen, the row of models is still written and says "none".
        if (c.models.GetBits() == 0) {
            EXPECT_NE(markup.find("<kvfo_flowcell>none</kvfo_flowcell>"), std::string::npos);
        }
    }
}
