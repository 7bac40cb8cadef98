// The help text of each metadata element: its heading, the standard's definition and the
// layout the definition dialog shows.

#include "Dravik_ContourMetadataSet.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Splits the definition at its line breaks; blank lines are kept as empty strings, which
// ParagraphCount relies on. A line break at the very end would give no extra line here, so the
// layout test looks for it in the raw text.
std::vector<std::string> Lines(int id) {
    std::istringstream in(
        Dravik_GetMetadataElementInfo(static_cast<Dravik_MetadataElementIdType>(id)).Definition);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The part of the first line before " -- ", so "8.4 Title -- the name by..." gives "8.4 Title".
// Without that separator the result is empty, as for element 0. The definition must have at least
// one line.
std::string Heading(int id) {
    const std::string first = Lines(id).front();
    const size_t dash = first.find(" -- ");
    return dash == std::string::npos ? std::string() : first.substr(0, dash);
}

// Counts only a line that starts with "Domain: "; the word inside a sentence doesn't match.
bool HasDomain(int id) {
    for (const std::string &line : Lines(id))
        if (line.rfind("Domain: ", 0) == 0)
            return true;
    return false;
}

// Paragraphs are separated by a single blank line, so their number is the blank lines plus one:
// the text of element 18 has one blank line and therefore two paragraphs. Two blank lines in a row
// would count as an extra paragraph.
size_t ParagraphCount(int id) {
    size_t count = 1;
    for (const std::string &line : Lines(id))
        count += line.empty();
    return count;
}
} // namespace

// Whole texts are compared for one plain element and one contact field. Element 0 is the one that
// opens without a section number, so its heading must come out empty, and its domain must be the
// last line.
TEST(MetadataElementDefinitions, TheQuotedTextsAreExact) {
    EXPECT_STREQ(Dravik_GetMetadataElementInfo(static_cast<Dravik_MetadataElementIdType>(3)).Definition,
                 "8.4 Title -- the name by which the data set is known.");
    EXPECT_STREQ(Dravik_GetMetadataElementInfo(static_cast<Dravik_MetadataElementIdType>(18)).Definition,
                 "1.9 Point of Contact -- contact information for an individual or organization\n"
                 "that is knowledgeable about the data set.\n"
                 "\n"
                 "The name of the individual to which the contact type applies.");
    const std::vector<std::string> originator = Lines(0);
    EXPECT_EQ(
        originator.front().rfind("The name of an organization or individual that developed the data", 0), 0u);
    EXPECT_EQ(Heading(0), "");
    EXPECT_EQ(originator.back().rfind("Domain: ", 0), 0u);
}

// The table leaves out elements 0 and 3, which the test above covers, and the two contact blocks,
// whose twelve fields each share one heading and are checked in the loops below.
TEST(MetadataElementDefinitions, HeadingsFollowTheStandardsSectionNumbers) {
    const struct {
        int Id;
        const char *Heading;
    } headings[] = {
        {1, "8.2 Publication Date"},
        {2, "8.3 Publication Time"},
        {4, "8.8.1 Publication Place"},
        {5, "8.8.2 Publisher"},
        {6, "1.2.1 Abstract"},
        {7, "1.2.2 Purpose"},
        {8, "1.2.3 Supplemental Information"},
        {9, "1.3 Time Period of Content"},
        {10, "1.3.1 Currentness Reference"},
        {11, "1.4.1 Progress"},
        {12, "1.4.2 Maintenance and Update Frequency"},
        {13, "1.6.1.1 Theme Keyword Thesaurus"},
        {14, "1.6.1.2 Theme Keyword"},
        {15, "1.6.2 Place"},
        {16, "1.7 Access Constraints"},
        {17, "1.8 Use Constraints"},
        {30, "1.12.1 Security Classification System"},
        {31, "1.12.2 Security Classification"},
        {32, "1.12.3 Security Handling Description"},
        {33, "1.13 Native Data Set Environment"},
        {34, "2.1.1 Attribute Accuracy Report"},
        {35, "2.2 Logical Consistency Report"},
        {36, "2.3 Completeness Report"},
        {37, "2.4.1.1 Horizontal Positional Accuracy Report"},
        {50, "7.8 Metadata Access Constraints"},
        {51, "7.9 Metadata Use Constraints"},
        {52, "7.10.1 Metadata Security Classification System"},
        {53, "7.10.2 Metadata Security Classification"},
        {54, "7.10.3 Metadata Security Handling Description"},
    };
    for (const auto &h : headings)
        EXPECT_EQ(Heading(h.Id), h.Heading) << h.Id;
    // Ids 18 to 29 are the data set's contact and 38 to 49 the metadata's; code that tells contact
    // fields apart depends on both ranges being unbroken.
    for (int id = 18; id < 30; ++id)
        EXPECT_EQ(Heading(id), "1.9 Point of Contact") << id;
    for (int id = 38; id < 50; ++id)
        EXPECT_EQ(Heading(id), "7.4 Metadata Contact") << id;
}

// Both contact blocks have the same layout: two opening lines, a blank line, then the sentence for
// the field. The first field of a block supplies the opening that the others are compared with.
TEST(MetadataElementDefinitions, ContactFieldsShareTheirBlocksOpeningAndAddOneSentence) {
    for (int first : {18, 38}) {
        const std::vector<std::string> opening = Lines(first);
        std::vector<std::string> sentences;
        for (int id = first; id < first + 12; ++id) {
            const std::vector<std::string> lines = Lines(id);
            // Stops the test before the fixed indexes 0 to 3 are read from a text that is too
            // short.
            ASSERT_GE(lines.size(), 4u) << id;
            EXPECT_EQ(lines[0], opening[0]) << id;
            EXPECT_EQ(lines[1], opening[1]) << id;
            EXPECT_EQ(lines[2], "") << id;
            sentences.push_back(lines[3]);
            // Only the address type lists its values.
            EXPECT_EQ(HasDomain(id), id - first == 3) << id;
        }
        // Each field says what it holds: no two share a sentence.
        for (size_t i = 0; i < sentences.size(); ++i)
            for (size_t j = i + 1; j < sentences.size(); ++j)
                EXPECT_NE(sentences[i], sentences[j]) << first + i << " " << first + j;
    }
}

// Goes through every element id, so a newly added element has to meet these limits too, and needs
// a domain unless the conditions below are extended for it.
TEST(MetadataElementDefinitions, LayoutWrapsAt86AndGivesDomainsAndNotesWhereTheWorkbookDoes) {
    // The elements whose text has a paragraph of notes besides definition and domain; adding or
    // removing notes in a definition means changing this list as well.
    const std::vector<int> withNotes = {1, 2, 6, 7, 9, 10, 35, 36};
    for (int id = 0; id < Dravik_MetadataElementId_Num; ++id) {
        const std::string text =
            Dravik_GetMetadataElementInfo(static_cast<Dravik_MetadataElementIdType>(id)).Definition;
        // Lines are split at '\n' alone, so a carriage return would stay in the text and count
        // towards the line width.
        EXPECT_EQ(text.find('\r'), std::string::npos) << id;
        EXPECT_NE(text.back(), '\n') << id;
        for (const std::string &line : Lines(id))
            EXPECT_LE(line.size(), 86u) << id << ": " << line;
        const bool contact = (id >= 18 && id < 30) || (id >= 38 && id < 50);
        if (id != 3 && !contact) {
            EXPECT_TRUE(HasDomain(id)) << id;
        }
        const bool notes = std::find(withNotes.begin(), withNotes.end(), id) != withNotes.end();
        if (!contact && id != 3) {
            // Definition and domain make two paragraphs, notes a third. Contact fields and the
            // title are left out because they follow other layouts, checked above.
            EXPECT_EQ(ParagraphCount(id), notes ? 3u : 2u) << id;
        }
    }
    EXPECT_EQ(Lines(11).back(), "Domain: \"Complete\" \"In work\" \"Planned\"");
}
