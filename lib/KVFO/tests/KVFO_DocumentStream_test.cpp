/*
 * Checks documents as values and the stream that produces them. A document shares its
 * representation with its copies until a setter changes one of them, while pictures stay shared
 * even after that. The stream collects markup as text, with pictures and a name kept beside it,
 * and GetDocument parses the text into a tree whose picture elements refer to the pictures by
 * generated names. Expected markup is compared byte for byte, including the blanks around
 * attributes.
 */
#include "KVFOTestSupport.h"

#include "KVFO_DocumentStream.h"
#include "KV_Assert.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kvfo_test;

namespace {

// A picture that counts its destructions, to show who owns it.
class CountedPicture : public KVPIC_Picture {
public:
    // The counter is held by reference, so it has to outlive every document or stream that may own
    // the picture; the tests declare it outside the inner block and read it after that block ends.
    explicit CountedPicture(int &destroyed) : Destroyed(destroyed) {}
    ~CountedPicture() override { ++Destroyed; }

private:
    int &Destroyed;
};

std::string Text(const KVFO_DocumentStream &stream) {
    return Str(static_cast<const KV_String &>(stream));
}

// The number a freshly generated picture name carries next.
int NextPictureNumber() {
    // Asking for a name uses it up, so if X41 comes back the next picture gets 42. The answer
    // holds only until another name is generated.
    const std::string name = Str(KVFO_DocumentStream::GenerateUniqueName());
    EXPECT_EQ(name[0], 'X');
    return std::stoi(name.substr(1)) + 1;
}

std::vector<std::string> ElementNames(const KVXML_Node *node) {
    std::vector<std::string> names;
    // The sequence is not limited to direct children: for the default tree it holds the section,
    // the block stream inside it and the paragraph inside that.
    const KVXML_ReadOnlyNodeSequence children = node->GetDescendantNodes(1, "*");
    for (int32_t i = 0; i < children.GetNumNodes(); ++i)
        names.push_back(Str(children[i]->GetLocalName()));
    return names;
}

TEST(KVFO_Document, DefaultTreeIsOneSectionWithOneEmptyParagraph) {
    const KVFO_Document document;
    const KVXML_Node *root = document.GetFormattingObjectsTree().GetRootNode()->GetDocumentElementNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Str(root->GetLocalName()), "kvfo_document");
    EXPECT_EQ(ElementNames(root),
              (std::vector<std::string>{"kvfo_section", "kvfo_blockstream", "kvfo_para"}));
    EXPECT_EQ(root->GetDescendantNodes(2, "*").GetNumNodes(), 0);
    EXPECT_EQ(document.GetSelectionMethod(), KVFO_Document::SelectionMethod_None);
    EXPECT_EQ(Str(document.GetName()), "");
}

TEST(KVFO_Document, CopiesShareUntilChangedButPicturesAreSharedAlways) {
    int destroyed = 0;
    {
        KVFO_Document b;
        b.SetName("b");
        KVFO_Document a;
        // Both now share one representation; the renaming below must split them first, or b would
        // be called "a" as well.
        a = b;
        a = a; // self-assignment keeps the representation
        a.SetName("a");
        EXPECT_EQ(Str(b.GetName()), "b");
        EXPECT_EQ(Str(a.GetName()), "a");

        // Adding by pointer hands the picture over: it is destroyed with the last document that
        // refers to it.
        a.AddPicture("P", new CountedPicture(destroyed));
        EXPECT_TRUE(a.GetExternalContext().GetPicture("P"));
        EXPECT_FALSE(b.GetExternalContext().GetPicture("P")) << "renaming made a private copy";

        KVFO_Document c = a;
        // Unlike SetName, AddPicture does not split a shared representation, so the picture added
        // through c is also found through a.
        c.AddPicture("Q", new CountedPicture(destroyed));
        EXPECT_TRUE(a.GetExternalContext().GetPicture("Q"));
        EXPECT_FALSE(a.GetExternalContext().GetPicture("R"));

        // A copy made distinct still shares the pictures themselves.
        c.SetName("c");
        EXPECT_EQ(a.GetExternalContext().GetPicture("P").Get(), c.GetExternalContext().GetPicture("P").Get());
        // Replacing a drops its hold on P and Q, but c still refers to both, so nothing is
        // destroyed before the block ends.
        a = KVFO_Document();
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 2);

    // A picture added by reference stays the caller's.
    CountedPicture callers(destroyed);
    {
        KVFO_Document d;
        d.AddPicture("R", callers);
        EXPECT_TRUE(d.GetExternalContext().GetPicture("R"));
    }
    EXPECT_EQ(destroyed, 2);
}

std::vector<int32_t> Pages(const KVFO_Document &document) {
    std::vector<int32_t> pages;
    for (KV_ReadOnlyIterator<int32_t> i = document.GetSelectionPageNumbers(); i.IsValid(); i.Increment())
        pages.push_back(i.Value());
    return pages;
}

TEST(KVFO_Document, PageSelections) {
    KVFO_Document document;
    // A copy taken before the selection shows that selecting pages splits the shared
    // representation too.
    const KVFO_Document original = document;
    // Both ends belong to the range, so 3 to 5 selects three pages.
    document.SetSelectionPageNumbers(3, 5);
    EXPECT_EQ(Pages(document), (std::vector<int32_t>{3, 4, 5}));
    EXPECT_EQ(document.GetSelectionMethod(), KVFO_Document::SelectionMethod_PageNumbers);
    EXPECT_EQ(original.GetSelectionMethod(), KVFO_Document::SelectionMethod_None);

    KV_Array<int32_t> listed(2);
    listed[0] = 9;
    listed[1] = 2;
    // A list keeps the order given, 9 before 2, and is not sorted.
    document.SetSelectionPageNumbers(listed.GetIterator());
    EXPECT_EQ(Pages(document), (std::vector<int32_t>{9, 2}));
    KV_Array<int32_t> none;
    // An empty list does not select zero pages by number; it puts the selection method back to
    // none.
    document.SetSelectionPageNumbers(none.GetIterator());
    EXPECT_EQ(Pages(document), std::vector<int32_t>{});
    EXPECT_EQ(document.GetSelectionMethod(), KVFO_Document::SelectionMethod_None);

    // A range that runs backwards fails an assertion. The reaction to failed assertions is a
    // global setting, so it is switched to throwing for this one check and then put back, or later
    // tests would run with it.
    const KV_BadAssertActionType saved = KV_GetBadAssertAction();
    KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    EXPECT_THROW(document.SetSelectionPageNumbers(5, 3), KV_Exception);
    KV_SetBadAssertAction(saved);
}

TEST(KVFO_DocumentStream, PictureElementsByteForByte) {
    // Numbers take the formatter's default six significant digits, so the unbounded size of
    // 999999999 mm is written 1E9.
    const struct {
        // A positive size whose maximum is not larger is written as fixed: height 30 with maximum
        // 20 stays 30 mm. A larger maximum gives a range, as 50 to 80. A size of 0 gives a range
        // from 0.001 mm up to the maximum, or up to 1E9 mm if that is 0 as well. A maximum of
        // 0.0005 also counts as none.
        double Width, Height, MaxWidth, MaxHeight;
        const char *Sizes;
    } cases[] = {
        {0, 0, 0, 0, " min_width='0.001 mm' max_width='1E9 mm' min_height='0.001 mm' max_height='1E9 mm'"},
        {50, 30, 0, 0, " width = '50 mm' height = '30 mm'"},
        {50, 30, 80, 20, " min_width='50 mm' max_width='80 mm' height = '30 mm'"},
        {0, 0.001, 40, 0.0005,
         " min_width='0.001 mm' max_width='40 mm' min_height='0.001 mm' max_height='1E9 mm'"},
        {12.5, 7, 12.5, 7.25, " width = '12.5 mm' min_height='7 mm' max_height='7.25 mm'"},
    };
    for (const auto &c : cases) {
        KVFO_DocumentStream stream;
        // Has to be read directly before the insertion, as any name generated in between would
        // shift the expected number.
        const int number = NextPictureNumber();
        // The picture is a temporary that is gone after this statement; only the stream's text is
        // read afterwards.
        stream.InsertPicture(KVPIC_Picture(), c.Width, c.Height, c.MaxWidth, c.MaxHeight);
        EXPECT_EQ(Text(stream), "<kvfo_picture name='X" + std::to_string(number) + "'" + c.Sizes + "/>");
    }
}

TEST(KVFO_DocumentStream, AttributeWritersByteForByte) {
    using Font = KVR_AbstractFont;
    const struct {
        Font Typeface;
        const char *Text;
    } fonts[] = {
        {Font("Arial", 12, 400, Font::ItalicStyle_Normal, 0, Font::Pitch_Default),
         " font_typeface='Arial'  font_height='12 pt'  font_weight='normal'  font_italic='false' "},
        {Font("Times New Roman", 9, 700, Font::ItalicStyle_Italic, 0, Font::Pitch_Default),
         " font_typeface='Times New Roman'  font_height='9 pt'  font_weight='bold'  font_italic='true' "},
        {Font("Courier New", 10, 300, Font::ItalicStyle_Normal, 0, Font::Pitch_Default),
         " font_typeface='Courier New'  font_height='10 pt'  font_weight='bold'  font_italic='false' "},
        // A typeface that would end the attribute or start markup is escaped.
        {Font("O'Neil & <Sons>", 8, 400, Font::ItalicStyle_Normal, 0, Font::Pitch_Default),
         " font_typeface='O&#39;Neil &#38; &#60;Sons&#62;'  font_height='8 pt'  font_weight='normal'  "
         "font_italic='false' "},
    };
    for (const auto &f : fonts) {
        KVFO_DocumentStream stream;
        // Each attribute is written with a blank before and after it, so it can follow an element
        // name or another attribute directly; that is why two blanks stand between neighbours.
        stream.InsertFontAttributes(f.Typeface);
        EXPECT_EQ(Text(stream), f.Text);
    }
    KVFO_DocumentStream stream;
    // Each colour part becomes two lower-case hex digits, padded with a zero: 128 gives 80, and 1,
    // 2, 3 give 010203.
    stream.InsertTextColorAttribute(KVR_Color(255, 0, 0));
    stream.InsertBackgroundColorAttribute(KVR_Color(0, 128, 255));
    stream.InsertCellBorderColorAttribute(KVR_Color(1, 2, 3));
    EXPECT_EQ(Text(stream),
              " text_color='#ff0000'  background_color='#0080ff'  cell_border_color='#010203' ");
}

TEST(KVFO_DocumentStream, ProducerBuildsADocumentWithPicturesAndAttributes) {
    int destroyed = 0;
    {
        KVFO_DocumentStream stream;
        const KVPIC_Picture mine;
        // The paragraph's start tag is left open on purpose: the attribute writers append to it,
        // and the ">" written after them closes it.
        stream << "<?xml version='1.0'?><kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para";
        stream.InsertFontAttributes(KVR_AbstractFont(
            "Bob's & Co", 11, 700, KVR_AbstractFont::ItalicStyle_Normal, 0, KVR_AbstractFont::Pitch_Default));
        stream.InsertTextColorAttribute(KVR_Color(0, 0, 255));
        stream << ">A ";
        // The stream takes over the picture passed by pointer, while the next one is passed by
        // reference and stays with the test.
        stream.InsertPicture(new CountedPicture(destroyed), 50, 30, 0, 0);
        stream.InsertPicture(mine, 0, 0, 0, 0);
        stream << "</kvfo_para>";
        // The name is kept apart from the markup, so it can be set in the middle of writing
        // without disturbing the text.
        stream.SetName("Report");
        stream << "</kvfo_blockstream></kvfo_section></kvfo_document>";

        const KVFO_Document first = stream.GetDocument();
        EXPECT_EQ(Str(first.GetName()), "Report");
        const KVXML_Node *root = first.GetFormattingObjectsTree().GetRootNode()->GetDocumentElementNode();
        const KVXML_Node *para = root->GetDescendantNodes(1, "kvfo_para")[0];
        ASSERT_NE(para, nullptr);
        // Parsing undoes the escaping done by the attribute writer, so the original typeface name
        // comes back.
        EXPECT_EQ(Str(para->GetAttributeValue("font_typeface", "")), "Bob's & Co");
        EXPECT_EQ(Str(para->GetAttributeValue("font_weight", "")), "bold");
        EXPECT_EQ(Str(para->GetAttributeValue("text_color", "")), "#0000ff");
        const KVXML_ReadOnlyNodeSequence pictures = root->GetDescendantNodes(1, "kvfo_picture");
        ASSERT_EQ(pictures.GetNumNodes(), 2);
        for (int32_t i = 0; i < 2; ++i) {
            // The name attribute is the key into the external context; both pictures must be
            // found, however they were passed in.
            EXPECT_TRUE(first.GetExternalContext().GetPicture(pictures[i]->GetAttributeValue("name", "")));
        }

        // A stream read again after more text was written gives a document with the new text.
        KVFO_DocumentStream later;
        later << "<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para/>";
        // Four elements are still open here, so the text cannot be parsed. The failure leaves the
        // stream usable, and the missing end tags can be added afterwards.
        EXPECT_THROW(later.GetDocument(), KV_Exception);
        later << "<kvfo_para>more</kvfo_para></kvfo_blockstream></kvfo_section></kvfo_document>";
        const KVFO_Document again = later.GetDocument();
        EXPECT_EQ(again.GetFormattingObjectsTree()
                      .GetRootNode()
                      ->GetDocumentElementNode()
                      ->GetDescendantNodes(1, "kvfo_para")[1]
                      ->GetStringValue(),
                  KV_String("more"));
    }
    // Counts only the picture handed over by pointer, destroyed once although both the stream and
    // the document had referred to it.
    EXPECT_EQ(destroyed, 1);
}

} // namespace
