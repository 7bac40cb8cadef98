// Forms in registry folders and form files: the folder layout and its defaults, child folders
// that a count names but that are missing or left over, XML form files checked by xmllint and
// read back equal, an older binary form file made byte by byte, files that are neither kind or
// are damaged, form-file detection, and the diagnostic dump.

#include "SondrelProgramText.h"
#include <gtest/gtest.h>

#include "KVFORMTestForms.h"
#include "KVFORM_FormFile.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_Exception.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_ResourceStreamSource.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStream.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>

using namespace kvform_test;
using D = KVFORM_FormElementDimension;
using E = KVFORM_FormElement;

namespace {

// A file of the system as the form functions name it.
KV_FileName FileName(const std::string &path) {
    // The tests that look for the file in an error message search for this same ProgramText form
    // of the path.
    return KV_FileName(KV_String(sondrel_test::ProgramText(path).c_str()));
}

// Little-endian bytes in the binary registry stream's encoding.
class Bytes {
public:
    // The class number stands between an item's key and its value and tells the reader what kind
    // of value follows.
    static constexpr int32_t FolderClass = 311415863, Int32Class = 3, DoubleClass = 6, StringClass = 7;

    // The numbers are copied as they lie in memory, so the result is little-endian only because
    // the machine running the test is.
    Bytes &U32(uint32_t v) { return Raw(&v, 4); }
    Bytes &I32(int32_t v) { return Raw(&v, 4); }
    Bytes &F64(double v) { return Raw(&v, 8); }
    // A string is its length in four bytes followed by its characters, without a terminator: "Form
    // File" takes 4 + 9 = 13 bytes.
    Bytes &Text(const std::string &s) { return I32(int32_t(s.size())).Raw(s.data(), s.size()); }
    // Writes only the head of a folder. The caller must then append exactly as many items as
    // announced; a nested folder counts as one item of its parent, however much it holds, and
    // there is no end mark.
    Bytes &Folder(const std::string &key, int32_t items) { return Text(key).I32(FolderClass).I32(items); }
    Bytes &Int(const std::string &key, int32_t v) { return Text(key).I32(Int32Class).I32(v); }
    Bytes &Double(const std::string &key, double v) { return Text(key).I32(DoubleClass).F64(v); }
    Bytes &String(const std::string &key, const std::string &v) { return Text(key).I32(StringClass).Text(v); }
    Bytes &Raw(const void *p, size_t n) {
        const auto *c = static_cast<const unsigned char *>(p);
        Data.insert(Data.end(), c, c + n);
        return *this;
    }
    std::vector<unsigned char> Data;
};

// The binary header: the mark and the string the older builds wrote before the folder.
Bytes BinaryHeader() {
    // Takes 4 bytes for the mark and 13 for the string, 17 in all. The top folder's class number
    // therefore lies at offset 17 and its item count at 21, which the damaged-file cases further
    // down rely on.
    Bytes b;
    b.U32(KVFORM_BinaryFormFileMark).Text("Form File");
    return b;
}

// An older binary form file: a horizontal root without left margin holding a red "Legend" and a
// "65 dB" cell exactly 12.5 mm wide; every other field is left to the defaults.
std::vector<unsigned char> OldBinaryLegendFile() {
    Bytes b = BinaryHeader();
    // The top folder has no key, so its class number and item count are written directly instead
    // of through Folder.
    b.I32(Bytes::FolderClass).I32(1); // the top folder
    // The six items of RootElement are the three values on the next line, the two child folders
    // and NumChildElements. Adding or removing one means changing this count as well, or the
    // reader loses its place.
    b.Folder("Form", 1).Folder("RootElement", 6);
    b.Int("ElementType", 1).Int("TileDirection", 0).Double("LeftMargin", 0);
    // Three items: the kind, the text and the TextColor folder, whose own three items follow
    // directly behind.
    b.Folder("ChildElement_1", 3).Int("ElementType", 0).String("Content", "Legend");
    b.Folder("TextColor", 3).Int("Red", 255).Int("Green", 0).Int("Blue", 0);
    b.Folder("ChildElement_2", 3).Int("ElementType", 0).String("Content", "65 dB");
    b.Folder("Width", 2).Int("Method", 1).Double("AbsoluteSize", 12.5);
    // Belongs to RootElement again, because the second child is complete once the two items of its
    // Width folder are written. The count may come after the folders it counts.
    b.Int("NumChildElements", 2);
    return b.Data;
}

// Sets just the fields the binary file stores, so comparing the two also checks that everything
// the file leaves out reads as a new cell's default. The tile direction is set because a new
// organizer tiles vertically.
KVFORM_Form OldBinaryLegendForm() {
    auto *root = new E;
    root->TileDirection = E::TileHorizontally;
    root->LeftMargin = 0;
    auto *legend = new E;
    legend->ElementType = E::ContentElement;
    legend->Content = "Legend";
    legend->TextColor = KVR_Red;
    root->AddAsLastChild(legend);
    auto *level = new E;
    level->ElementType = E::ContentElement;
    level->Content = "65 dB";
    level->Width.Method = D::Absolute;
    level->Width.AbsoluteSize = 12.5;
    root->AddAsLastChild(level);
    return KVFORM_Form(root);
}

// Without an exception the result is a text that holds neither a path nor a key, so the searches
// in the tests fail and print it. Exceptions of other types pass through to the test framework.
std::string ExceptionText(const std::function<void()> &f) {
    try {
        f();
    } catch (const KV_Exception &e) {
        return Str(e.GetNameAndDescription());
    }
    return "(no exception)";
}

} // namespace

// Looks at the stored folders item by item first, since a mere round trip would also pass if
// writing and reading shared the same wrong layout.
TEST(KVFORM_FormFolder, ElementsAreStoredAsFoldersWithCountedChildren) {
    KV_RegistryFolder top;
    KVFORM_SetForm(&top, "Legend", LegendForm());
    const KV_RegistryFolder *root = top.GetFolder("Legend")->GetExistingFolder("RootElement");
    ASSERT_NE(root, nullptr);
    // The default of -1 differs from every expected value here, so a missing item cannot pass for
    // a stored one.
    EXPECT_EQ(KV_GetInt32(root, "NumChildElements", -1), 3);
    for (const char *key : {"ChildElement_1", "ChildElement_2", "ChildElement_3"})
        EXPECT_TRUE(root->IsFolder(key)) << key;
    // Child keys run from 1 up to the count: with three children, neither 0 nor 4 may exist.
    EXPECT_FALSE(root->DoesExist("ChildElement_0"));
    EXPECT_FALSE(root->DoesExist("ChildElement_4"));
    // The root has no id, and an empty one is not stored at all.
    EXPECT_FALSE(root->DoesExist("Id"));
    EXPECT_DOUBLE_EQ(KV_GetDouble(root, "BottomBorderThickness", 0), FrameThickness);
    const KV_RegistryFolder *row = root->GetFolder("ChildElement_2");
    EXPECT_EQ(KV_GetInt32(row, "TileDirection", -1), E::TileHorizontally);
    EXPECT_EQ(KV_GetInt32(row, "NumChildElements", -1), 4);
    // The row is the root's second child and the low swatch the row's first, which gives the sizes
    // and the green of 128 checked next.
    const KV_RegistryFolder *swatch = row->GetFolder("ChildElement_1");
    EXPECT_EQ(KV_GetInt32(swatch->GetFolder("Height"), "AbsoluteSizeModifier", -1), D::AtLeast);
    EXPECT_DOUBLE_EQ(KV_GetDouble(swatch->GetFolder("Width"), "AbsoluteSize", 0), SwatchWidth);
    EXPECT_EQ(KV_GetInt32(swatch->GetFolder("BackgroundColor"), "Green", -1), 128);
    EXPECT_EQ(KV_GetString(root->GetFolder("ChildElement_1"), "Content", ""), KV_String("{TITLE}"));
    EXPECT_EQ(KV_GetInt32(root->GetFolder("ChildElement_1")->GetFolder("Font"), "Weight", -1), 700);

    // The default passed in is a different form, so a read that fell back to it would not compare
    // equal to the legend.
    const KVFORM_Form back = KVFORM_GetForm(&top, "Legend", KVFORM_Form("X"));
    EXPECT_EQ(back, LegendForm());
}

TEST(KVFORM_FormFolder, MissingItemsReadAsTheDefaultsOfANewCell) {
    KV_RegistryFolder top;
    // Asking a folder that is not const for a missing subfolder creates it. ElementType 0 is a
    // content cell, the only thing that sets this cell apart from a new element.
    KV_SetInt32(top.GetFolder("Cell"), "ElementType", 0);
    std::unique_ptr<E> cell(KVFORM_GetFormElement(&top, "Cell"));
    ASSERT_NE(cell, nullptr);
    std::unique_ptr<E> expected(new E);
    expected->ElementType = E::ContentElement;
    // The elements are compared by wrapping them in forms, which take over the ownership that
    // release gives up.
    EXPECT_EQ(KVFORM_Form(cell.release()), KVFORM_Form(expected.release()));

    // A dimension folder with one item keeps the default's other fields.
    D wide;
    wide.AbsoluteSize = 30;
    wide.ContentRelativeSizeModifier = D::Exactly;
    KV_SetInt32(top.GetFolder("Width"), "Method", D::AsLargeAsPossible);
    // Only Method is stored in the Width folder; the size of 30 and the Exactly modifier have to
    // come from the dimension passed as default.
    const D read = KVFORM_GetFormElementDimension(&top, "Width", wide);
    EXPECT_EQ(read.Method, D::AsLargeAsPossible);
    EXPECT_EQ(read.AbsoluteSize, 30);
    EXPECT_EQ(read.ContentRelativeSizeModifier, D::Exactly);
    // No Height folder exists, so the whole default comes back.
    EXPECT_EQ(KVFORM_GetFormElementDimension(&top, "Height", wide).AbsoluteSize, 30);

    EXPECT_EQ(KVFORM_GetFormElement(&top, "Nothing"), nullptr);
    // An enumerated value outside its enumeration is damage (ValuesACellCannotHave... below).
    KV_SetInt32(top.GetFolder("Odd"), "HorizontalJustification", 9);
    // The justifications end at 2, so 9 raises an exception instead of falling back to the default
    // as a missing item does.
    EXPECT_THROW(KVFORM_GetFormElement(&top, "Odd"), KV_Exception);
}

// Compares the addresses of the root elements, not their contents: an equal copy would not be
// enough to pass.
TEST(KVFORM_FormFolder, AMissingFormGivesTheDefaultSharingItsBody) {
    const KVFORM_Form fallback("X");
    KV_RegistryFolder top;
    EXPECT_EQ(KVFORM_GetForm(&top, "Legend", fallback).GetRootElement(), fallback.GetRootElement());
    // From here on the key exists but has no RootElement below it, a separate path to the same
    // default.
    top.GetFolder("Legend"); // the form's folder without a tree
    EXPECT_EQ(KVFORM_GetForm(&top, "Legend", fallback).GetRootElement(), fallback.GetRootElement());
}

// The count is an upper bound on the child numbers that are read, not a promise that all of them
// exist. Numbers without a folder are skipped, and the others keep their order.
TEST(KVFORM_FormFolder, TheCountLimitsWhichChildFoldersAreRead) {
    struct Case {
        const char *name;
        int32_t count;
        std::vector<int> present;
        std::vector<std::string> expectedTexts;
    };
    const Case cases[] = {
        {"all there", 3, {1, 2, 3}, {"1", "2", "3"}},
        {"a gap", 3, {1, 3}, {"1", "3"}},
        {"left over beyond the count", 2, {1, 2, 3, 4, 5}, {"1", "2"}},
        {"no count", 0, {1, 2}, {}},
        {"negative count", -4, {1}, {}},
        // A damaged count costs no more than the folders that are there.
        {"two billion", 2000000000, {2, 9}, {"2", "9"}},
    };
    for (const Case &c : cases) {
        KV_RegistryFolder top;
        KV_RegistryFolder *root = top.GetFolder("Form")->GetFolder("RootElement");
        // Each child holds its own number as text, so the texts collected later show which folders
        // were read and in what order.
        for (int n : c.present) {
            KV_RegistryFolder *child =
                root->GetFolder(KV_String(("ChildElement_" + std::to_string(n)).c_str()));
            KV_SetInt32(child, "ElementType", 0);
            KV_SetString(child, "Content", std::to_string(n).c_str());
        }
        // Names that only look like child keys are not children.
        for (const char *key : {"ChildElement_01", "ChildElement_", "ChildElement_x"})
            KV_SetInt32(root->GetFolder(key), "ElementType", 0);
        // In the two-billion case number 4 lies within the count, and it must be skipped there
        // because it is a string and not a folder. In the other cases the count ends before it.
        KV_SetString(root, "ChildElement_4", "not a folder");
        KV_SetInt32(root, "NumChildElements", c.count);
        // The time limit catches a reader that tries every number up to the count: two billion
        // lookups would take far longer than two seconds, while going through the folders that
        // exist takes next to nothing.
        const auto start = std::chrono::steady_clock::now();
        const KVFORM_Form form = KVFORM_GetForm(&top, "Form", KVFORM_Form("X"));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.name;
        std::vector<std::string> texts;
        for (auto children = form.GetRootElement()->GetDirectChildIterator(); children.IsValid();
             children.Increment())
            texts.push_back(Str(children.Value()->Content));
        EXPECT_EQ(texts, c.expectedTexts) << c.name;
    }
}

// Storing overwrites but does not remove, so after five cells and then two the folders 3 to 5 are
// still present, and the count of 2 alone keeps them out of the form.
TEST(KVFORM_FormFolder, StoringASmallerTreeLeavesTheOldChildFoldersUnread) {
    auto fiveCells = [] {
        auto *root = new E;
        for (int n = 0; n < 5; ++n)
            root->AddAsLastChild(new E);
        return KVFORM_Form(root);
    };
    KV_RegistryFolder top;
    KVFORM_SetForm(&top, "Form", fiveCells());
    auto *two = new E;
    two->AddAsLastChild(new E);
    two->AddAsLastChild(new E);
    KVFORM_SetForm(&top, "Form", KVFORM_Form(two));
    const KV_RegistryFolder *root = top.GetFolder("Form")->GetFolder("RootElement");
    // The old folders are expected to be there; if storing ever began to clear them, this check
    // would fail before the one on the form.
    for (const char *key : {"ChildElement_3", "ChildElement_4", "ChildElement_5"})
        EXPECT_TRUE(root->IsFolder(key)) << key;
    EXPECT_EQ(KV_GetInt32(root, "NumChildElements", -1), 2);
    // Five here would mean that the reader goes by the folders it finds instead of by
    // NumChildElements.
    EXPECT_EQ(KVFORM_GetForm(&top, "Form", KVFORM_Form("X")).GetRootElement()->CountChildren(), 2);
}

TEST(KVFORM_FormFile, WrittenFileIsAValidRegistryDocumentThatReadsBackEqual) {
    TemporaryFolder folder;
    const std::string path = folder.Path("legend.kvform");
    // Both forms go to the same path, so the second round replaces an existing file. The checks
    // after the loop therefore see the legend.
    for (const KVFORM_Form &form : {KVFORM_Form("X"), LegendForm()}) {
        KVFORM_WriteForm(FileName(path), form);
        EXPECT_TRUE(KVFORM_ContainsForm(FileName(path)));
        EXPECT_EQ(KVFORM_ReadForm(FileName(path)), form);
    }
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("016b-6964-0000-cd60-02f7-ff24-793c-eee6"), std::string::npos);
    EXPECT_NE(text.find("<registry type='Form'"), std::string::npos);
    // The form was written over the first one whole: no temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()),
                            std::filesystem::directory_iterator()),
              1);

    // Leaves the test early but passed: the checks above have run, and only the validation is
    // dropped.
    if (!XmllintAvailable()) {
        std::printf("xmllint is not installed: the form file was not validated\n");
        return;
    }
    const std::string dtd = folder.Path("KVXREG_RegistryDTD.dtd");
    // The stream is a temporary that is closed at the end of this statement, so the DTD is
    // completely on disk when xmllint opens it.
    std::ofstream(dtd, std::ios::binary) << Str(KV_LoadResourceIntoString("KVXREG_RegistryDTD", KV_String()));
    EXPECT_TRUE(XmllintValid(path, dtd));
}

// Reads binary files from two sources: one put together by hand, which pins the byte layout, and
// one written by the registry stream itself, which covers the complete legend. Both have the same
// hand-made header.
TEST(KVFORM_FormFile, OlderBinaryFileReadsAsTheSameForm) {
    TemporaryFolder folder;
    const std::string path = folder.Path("old.kvform");
    WriteFile(path, OldBinaryLegendFile());
    EXPECT_TRUE(KVFORM_ContainsForm(FileName(path)));
    EXPECT_EQ(KVFORM_ReadForm(FileName(path)), OldBinaryLegendForm());

    // The whole legend behind the same header, as the registry stream writes it.
    KV_RegistryFolder top;
    KVFORM_SetForm(&top, "Form", LegendForm());
    KV_String stream;
    {
        // The inner scope ends the formatter's life before the string is used, so nothing it might
        // still hold back is missing from the bytes.
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(stream));
        KV_SaveRegistryFolderToBinaryStream(f, top);
    }
    std::vector<unsigned char> bytes = BinaryHeader().Data;
    // The saved stream begins with the top folder's class number, just where the hand-made file
    // has it, so it can be appended to the header as it is.
    bytes.insert(bytes.end(), stream.GetCharPtr(), stream.GetCharPtr() + stream.GetLength());
    WriteFile(path, bytes);
    EXPECT_EQ(KVFORM_ReadForm(FileName(path)), LegendForm());

    // A binary file without a form reads as the form of "X".
    Bytes empty = BinaryHeader();
    // A top folder with no items: 17 bytes of header and 8 of folder make a complete, undamaged
    // file of 25 bytes that has no Form folder.
    empty.I32(Bytes::FolderClass).I32(0);
    WriteFile(path, empty.Data);
    EXPECT_EQ(KVFORM_ReadForm(FileName(path)), KVFORM_Form("X"));
}

// Detection and reading are checked side by side because they may differ: a damaged file that
// starts with the mark still counts as a form file, yet reading it has to raise an exception with
// the path in it.
TEST(KVFORM_FormFile, FilesThatAreNotFormsOrAreDamagedEndInAnErrorNamingTheFile) {
    TemporaryFolder folder;
    const std::string path = folder.Path("bad.kvform");
    const std::vector<unsigned char> good = OldBinaryLegendFile();
    // Takes the bytes by value, so each case patches its own copy of the good file. Offset 0 is
    // the mark, 4 the length of the header string, 17 the top folder's class number and 21 its
    // item count.
    auto with = [&](std::vector<unsigned char> bytes, size_t at, uint32_t value) {
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    struct Case {
        const char *name;
        std::vector<unsigned char> bytes;
        bool contains;
    };
    const std::string text = "Just some text that is no form at all.\n";
    // A well-formed registry document that even has the type name "Form" and holds a real form,
    // but a different UID. It must not be taken for a form file, so the name alone does not
    // decide.
    Bytes xmlOfAnotherType;
    {
        KV_RegistryFolder top;
        KVFORM_SetForm(&top, "Form", LegendForm());
        KV_StringStream xml;
        KVXREG_SaveFolderToStreamInXMLFormat(xml, top, "Form", KV_UID(1, 2, 3, 4));
        xmlOfAnotherType.Raw(xml.GetCharPtr(), size_t(xml.GetLength()));
    }
    // The last column is what KVFORM_ContainsForm should return. Three bytes are one short of the
    // mark and give false; the mark alone gives true. A header string as long as the whole file
    // cannot fit, since 8 bytes come before its characters. Cutting 7 bytes removes the last
    // item's 4-byte value and 3 bytes of its class number.
    const Case cases[] = {
        {"text", std::vector<unsigned char>(text.begin(), text.end()), false},
        {"empty", {}, false},
        {"three bytes", {0x07, 0xBD, 0x81}, false},
        {"another registry document", xmlOfAnotherType.Data, false},
        // Whatever the first four bytes were, a string length of two billion is not allocated.
        {"huge header string", with(good, 4, 2000000000u), true},
        {"negative header string", with(good, 4, 0x80000000u), true},
        {"header string past the end", with(good, 4, uint32_t(good.size())), true},
        {"mark only", {0x07, 0xBD, 0x81, 0x62}, true},
        {"cut in the folder", std::vector<unsigned char>(good.begin(), good.end() - 7), true},
        {"no folder after the header", with(good, 17, 12345), true},
        {"huge folder count", with(good, 21, 0x7fffffffu), true},
    };
    for (const Case &c : cases) {
        WriteFile(path, c.bytes);
        EXPECT_EQ(KVFORM_ContainsForm(FileName(path)), c.contains) << c.name;
        // An unexpected success is caught as well, because the text returned without an exception
        // does not hold the path.
        const std::string message = ExceptionText([&] { KVFORM_ReadForm(FileName(path)); });
        EXPECT_NE(message.find(sondrel_test::ProgramText(path)), std::string::npos)
            << c.name << ": " << message;
    }
    // The mark alone decides: the same bytes with another first byte are no form file.
    WriteFile(path, with(good, 0, 0x6281BD08));
    EXPECT_FALSE(KVFORM_ContainsForm(FileName(path)));

    // A missing file gives a plain false from detection but an exception from reading.
    EXPECT_FALSE(KVFORM_ContainsForm(FileName(folder.Path("missing.kvform"))));
    EXPECT_THROW(KVFORM_ReadForm(FileName(folder.Path("missing.kvform"))), KV_Exception);
}

// A stored value no cell can have (a kind, direction, justification, sizing method or modifier
// outside its enumeration, a length that is not finite) is a damaged file: the table generation
// stopped on an assertion at the first of them.
TEST(KVFORM_FormFile, ValuesACellCannotHaveAreRefusedNamingTheFileAndTheKey) {
    TemporaryFolder folder;
    const double inf = std::numeric_limits<double>::infinity();
    // One bad value per case, put into an otherwise good legend. Value is a double so that it can
    // also hold infinities and NaN, and Whole tells whether it is stored as an integer or as a
    // double. Most messages are given only up to the value; the two longer ones also check the
    // explanation for whole and for finite numbers.
    const struct {
        const char *Folder; // below the root cell; empty for the cell itself
        const char *Key;
        double Value;
        bool Whole;
        const char *Message;
    } cases[] = {
        {"", "ElementType", 99, true,
         "The key \"ElementType\" holds the value 99, which it cannot take: the value must be a whole number "
         "from 0 to 1."},
        {"", "ElementType", -1, true, "The key \"ElementType\" holds the value -1"},
        {"", "TileDirection", 2, true, "The key \"TileDirection\" holds the value 2"},
        {"", "HorizontalJustification", 3, true, "The key \"HorizontalJustification\" holds the value 3"},
        {"", "VerticalJustification", 3, true, "The key \"VerticalJustification\" holds the value 3"},
        {"Height", "Method", 4, true, "The key \"Method\" holds the value 4"},
        {"Width", "AbsoluteSizeModifier", 2, true, "The key \"AbsoluteSizeModifier\" holds the value 2"},
        {"Width", "ContentRelativeSizeModifier", 2, true,
         "The key \"ContentRelativeSizeModifier\" holds the value 2"},
        {"Width", "AbsoluteSize", inf, false,
         "The key \"AbsoluteSize\" holds the value +INF, which it cannot take: the value must be a finite "
         "number."},
        {"", "LeftMargin", std::numeric_limits<double>::quiet_NaN(), false,
         "The key \"LeftMargin\" holds the value NAN"},
        {"", "BottomBorderThickness", -inf, false, "The key \"BottomBorderThickness\" holds the value -INF"},
    };
    const std::string path = folder.Path("damaged.kvform");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Folder) + "/" + c.Key);
        KV_RegistryFolder top;
        KVFORM_SetForm(&top, "Form", LegendForm());
        KV_RegistryFolder *cell = top.GetFolder(KV_String("Form"))->GetFolder(KV_String("RootElement"));
        // An empty Folder keeps the root cell itself; otherwise the value goes into the root's
        // Width or Height folder.
        if (*c.Folder)
            cell = cell->GetFolder(KV_String(c.Folder));
        // The item type has to match what the reader expects at the key, so that the value is what
        // gets refused. The cast is reached by whole values alone, never by an infinity or NaN.
        if (c.Whole)
            KV_SetInt32(cell, c.Key, static_cast<int32_t>(c.Value));
        else
            KV_SetDouble(cell, c.Key, c.Value);
        // Saves the changed folder directly, since KVFORM_WriteForm takes a form and not a folder.
        // The real type name and UID are needed for the file to be accepted as a form file, so
        // that reading gets as far as the bad value.
        KVXREG_SaveFolderToFileInXMLFormat(FileName(path), top, KVFORM_FormDocumentTypeName,
                                           KVFORM_FormDocumentTypeUID);
        const std::string message = ExceptionText([&] { KVFORM_ReadForm(FileName(path)); });
        EXPECT_NE(message.find(c.Message), std::string::npos) << message;
        // The key alone would not tell which file is damaged, so the message must hold the path
        // too.
        EXPECT_NE(message.find(sondrel_test::ProgramText(path)), std::string::npos) << message;
    }
    // The highest value of each enumeration reads.
    KV_RegistryFolder top;
    KVFORM_SetForm(&top, "Form", LegendForm());
    KV_RegistryFolder *cell = top.GetFolder(KV_String("Form"))->GetFolder(KV_String("RootElement"));
    // The other side of the limits above: JustifyRight is 2 where 3 was refused, and
    // AsLargeAsPossible is 3 where 4 was refused. A range check that is off by one fails here.
    KV_SetInt32(cell, "HorizontalJustification", E::JustifyRight);
    KV_SetInt32(cell->GetFolder(KV_String("Height")), "Method", D::AsLargeAsPossible);
    KVXREG_SaveFolderToFileInXMLFormat(FileName(path), top, KVFORM_FormDocumentTypeName,
                                       KVFORM_FormDocumentTypeUID);
    const KVFORM_Form form = KVFORM_ReadForm(FileName(path));
    EXPECT_EQ(form.GetRootElement()->HorizontalJustification, E::JustifyRight);
    EXPECT_EQ(form.GetRootElement()->Height.Method, D::AsLargeAsPossible);
}

// Compares the whole text, so a change to the order, wording or defaults of the dump shows up
// here. The tree is an organizer with an id and one content cell without, which covers both the
// indentation and the optional line.
TEST(KVFORM_FormText, DumpNamesEveryWrittenFieldIndentedByDepth) {
    auto *root = new E;
    root->Width.Method = D::Absolute;
    root->Width.AbsoluteSizeModifier = D::AtLeast;
    root->Width.AbsoluteSize = 12.5;
    // Only the method is set. The modifier is a new cell's, which for a height is Exactly, as the
    // expected text says.
    root->Height.Method = D::ContentRelative;
    root->Id = "r";
    auto *cell = new E;
    cell->ElementType = E::ContentElement;
    cell->Content = "A";
    cell->Width.Method = D::AsLargeAsPossible;
    cell->TextColor = KVR_Red;
    // Has no name, so it is expected as "RGB 1,2,3", while red, black and white are dumped by
    // name.
    cell->BackgroundColor = KVR_Color(1, 2, 3);
    root->AddAsLastChild(cell);
    KV_StringStream text;
    text << KVFORM_Form(root);
    auto element = [](const std::string &I, const char *width, const char *height, const char *content,
                      const char *textColor, const char *background, const char *id) {
        return I + "Element\n" + I + "  Width = " + width + "\n" + I + "  Height = " + height + "\n" + I +
               "  Content = " + content + "\n" + I + "  HorizontalJustification = 0\n" + I +
               "  VerticalJustification = 0\n" + I + "  Font = Times New Roman\n" + I +
               "  TextColor = " + textColor + "\n" + I + "  BackgroundColor = " + background + "\n" + I +
               "  LeftMargin = 5\n" + I + "  RightMargin = 5\n" + I + "  TopMargin = 2\n" + I +
               "  BottomMargin = 2\n" + I + "  LeftBorderThickness = 0.1\n" + I +
               "  RightBorderThickness = 0.1\n" + I + "  TopBorderThickness = 0.1\n" + I +
               "  BottomBorderThickness = 0.1\n" + I + "  LeftBorderColor = Black\n" + I +
               "  RightBorderColor = Black\n" + I + "  TopBorderColor = Black\n" + I +
               "  BottomBorderColor = Black\n" + id + I + "\n";
    };
    // The root has no indent and the child has four spaces. The child's block follows the root's
    // closing line, so the root's own fields are complete before its children start.
    const std::string expected =
        "KVFORM Form\n\n" +
        element("", "At Least 12.5 mm", "Exactly large enough for contents", "", "Black", "White",
                "  Id = r\n") +
        element("    ", "as large as possible", "automatic", "A", "Red", "RGB 1,2,3", "");
    EXPECT_EQ(Str(text), expected);
}
