/*
 * Exports case data as XML Spreadsheet text and reads such files back into rows and operations
 * records. An export runs from the prologue through the caller's table start and the cell writer's
 * rows to the epilogue, the save and a history event. An import turns the file's bytes into UTF-8,
 * parses them, resolves the namespaces and keeps the rows of the first worksheet's table; rows of
 * headings then decide which column feeds which field. Case text is Windows-1252, so it is
 * converted on writing and again when a cell's text is asked for. Input that cannot be used ends
 * the import with a KV_Exception that names the file.
 */
#include "Dravik_SpreadsheetFile.h"

#include "Dravik_HistoryOptions.h"
#include "Dravik_Model.h"

#include "KVXML_Reader.h"
#include "KVXML_Tree.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"

#include <w32_cp1252.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace {
constexpr char SourceFile[] = "editor/spreadsheets/Dravik_SpreadsheetFile";

// The markup characters and the other controls XML allows; bytes from 128 up are left for the
// Windows-1252 pass.
constexpr uint32_t CellTextEncoding = KVXML_Encode_LessThan | KVXML_Encode_GreaterThan |
                                      KVXML_Encode_Ampersand | KVXML_Encode_Apostrophe | KVXML_Encode_Quote |
                                      KVXML_Encode_OtherControls;

// The control characters that XML 1.0 does not allow in a document, even as references.
bool IsForbiddenControl(unsigned char c) {
    // The unsigned parameter matters: as a signed char, the byte 0xE9 would be negative, compare
    // below 32 and be dropped as a control.
    return c < 32 && c != '\t' && c != '\n' && c != '\r';
}

// Takes the code point as given, without a check for surrogates or for values past U+10FFFF;
// ReplaceHighReference rules these out before it calls. U+00E9 takes the two-byte branch: 0xC0 | 3
// gives 0xC3 and 0x80 | 0x29 gives 0xA9.
void AppendUtf8(std::string &out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at s[i]; answers false for a malformed one.
bool DecodeUtf8(const std::string &s, size_t &i, uint32_t &cp) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    if (c < 0x80) {
        cp = c;
    } else if ((c & 0xE0) == 0xC0) {
        cp = c & 0x1F;
        extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
        cp = c & 0x0F;
        extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
        cp = c & 0x07;
        extra = 3;
    } else {
        // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot begin a sequence.
        return false;
    }
    // The last continuation byte, at i + extra, must still lie inside the string, so a sequence
    // cut off by the end of the text counts as malformed.
    if (i + extra >= s.size())
        return false;
    for (int k = 1; k <= extra; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (d & 0x3F);
    }
    // The smallest code point that needs each length, indexed by the number of continuation bytes.
    // It rejects overlong forms: 0xC1 0x81 decodes to 0x41, which is below 0x80 and belongs in one
    // byte. Surrogates and values past U+10FFFF are no characters either.
    static constexpr uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000))
        return false;
    // The index moves only on success, so after a failure the caller still has the position of the
    // offending byte.
    i += extra + 1;
    return true;
}

// The Windows-1252 byte of a code point, or -1 when the code page lacks it.
int32_t Cp1252ByteOf(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int32_t>(cp);
    // Bytes 0x80 to 0x9F are where Windows-1252 departs from Latin-1, so their code points are
    // looked up in the table: the euro sign, U+20AC, is found at k = 0 and gives 0x80.
    for (int32_t k = 0; k < 32; ++k)
        if (W32SI_Cp1252HighHalf[k] == cp)
            return 0x80 + k;
    return -1;
}

// How the bytes of the file are to be read before they are parsed as UTF-8.
enum class SourceEncoding { Utf8, Windows1252, Latin1 };

[[noreturn]] void ThrowNotSpreadsheet(const KV_FileName &fileName) {
    throw KV_Exception("Not an XML Spreadsheet File",
                       KV_String("The file \"") + fileName.GetAbsolutePathName() +
                           "\" does not appear to be a spreadsheet in XML Spreadsheet format.");
}

// Shared by the checks for the worksheet and its table, so that a workbook lacking either is told
// apart from a file that is no workbook at all.
[[noreturn]] void ThrowElementMissing(const char *name, const KV_FileName &fileName) {
    throw KV_Exception("Improper XML Spreadsheet File", KV_String("The \"") + name +
                                                            "\" element is missing from the file \"" +
                                                            fileName.GetAbsolutePathName() + "\".");
}

// A workbook saved in one of the zipped formats (Excel's .xlsx, the OpenDocument .ods) begins
// with the signature of a zip archive; the XML reader would only say that it found no document.
bool IsZippedWorkbook(const KV_String &bytes) {
    return bytes.GetLength() >= 4 && std::string(bytes.GetCharPtr(), 4) == "PK\x03\x04";
}

[[noreturn]] void ThrowZippedWorkbook(const KV_FileName &fileName) {
    throw KV_Exception(
        "Not an XML Spreadsheet File",
        KV_String("The file \"") + fileName.GetAbsolutePathName() +
            "\" is a workbook in a zipped format (an Excel .xlsx or an OpenDocument .ods file), not a "
            "spreadsheet in XML Spreadsheet format.  Save it from the spreadsheet program as an "
            "\"XML Spreadsheet 2003\" file and import that file.");
}

// Finds the encoding named in the XML declaration by plain text search, since this must be settled
// before the XML reader sees the text. A text without a declaration, or a declaration without a
// complete encoding value, counts as UTF-8, the default of XML. The declaration must stand at the
// very start, so a byte order mark has to be removed first.
SourceEncoding DeclaredEncoding(const std::string &text, const KV_FileName &fileName) {
    if (text.compare(0, 5, "<?xml") != 0)
        return SourceEncoding::Utf8;
    const size_t end = text.find("?>");
    const size_t at = text.find("encoding", 0);
    // An "encoding" found after the "?>" belongs to the document's content and says nothing about
    // the file.
    if (end == std::string::npos || at == std::string::npos || at > end)
        return SourceEncoding::Utf8;
    const size_t quote = text.find_first_of("\"'", at);
    if (quote == std::string::npos || quote > end)
        return SourceEncoding::Utf8;
    // The value ends at the same kind of quote that opened it, single or double.
    const size_t close = text.find(text[quote], quote + 1);
    if (close == std::string::npos || close > end)
        return SourceEncoding::Utf8;
    std::string name = text.substr(quote + 1, close - quote - 1);
    // Encoding names are compared without regard to case, so "UTF-8" and "utf-8" are the same.
    for (char &c : name)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // ASCII is a subset of UTF-8 and needs no conversion.
    if (name == "utf-8" || name == "utf8" || name == "us-ascii" || name == "ascii")
        return SourceEncoding::Utf8;
    if (name == "windows-1252" || name == "cp1252" || name == "x-cp1252")
        return SourceEncoding::Windows1252;
    if (name == "iso-8859-1" || name == "iso_8859-1" || name == "latin1" || name == "latin-1")
        return SourceEncoding::Latin1;
    throw KV_Exception("Not an XML Spreadsheet File",
                       KV_Format("The file \"{$1}\" is written in the character encoding \"{$2}\", which "
                                 "cannot be read.",
                                 fileName.GetAbsolutePathName(), KV_String(name.c_str())));
}

// A reference "&#...;" at text[i] with a value above 127, as UTF-8; false when it is not one.
bool ReplaceHighReference(const std::string &text, size_t &i, std::string &out) {
    // Skips the "&#" that the caller has already seen. Only a lower-case "x" marks a hexadecimal
    // reference, as XML has it.
    size_t j = i + 2;
    const bool hex = j < text.size() && text[j] == 'x';
    if (hex)
        ++j;
    uint32_t value = 0;
    const size_t digitsStart = j;
    // At most eight digits are taken, so the value cannot overflow: eight hexadecimal digits just
    // fill 32 bits. With a ninth digit the loop ends on a digit instead of ";" and the reference
    // is left as it stands.
    for (; j < text.size() && j - digitsStart < 8; ++j) {
        const char c = text[j];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
    }
    // References below 128 stay for the XML reader. If "&#60;" became a bare "<" here, a cell's
    // text would turn into markup.
    if (j == digitsStart || j >= text.size() || text[j] != ';' || value < 0x80 || value > 0x10FFFF ||
        (value >= 0xD800 && value < 0xE000))
        return false;
    AppendUtf8(out, value);
    // Both the index and the output change only on success, so a refused reference is copied
    // character by character by the caller.
    i = j + 1;
    return true;
}

// Reads the workbook's text and remembers the qualified names of its elements and attributes in
// the order the parser reports them, which the tree keeps only without their prefixes.
class WorkbookReader : public KVXML_Reader {
public:
    using KVXML_Reader::KVXML_Reader;

    // Records the name, then passes the event on, because the base class needs it to build the
    // tree.
    void NoteElementBegin(const ElementBeginInfoStruct &info) override {
        QualifiedNames.push_back(info.Name);
        KVXML_Reader::NoteElementBegin(info);
    }
    void NoteAttribute(const AttributeInfoStruct &info) override {
        QualifiedNames.push_back(info.Name);
        KVXML_Reader::NoteAttribute(info);
    }

    // One entry for each reported element or attribute, an element's name coming before those of
    // its attributes. NamespaceResolver takes them in this order, so adding, dropping or sorting
    // entries would shift the names of the nodes that follow.
    std::vector<KV_String> QualifiedNames;
};

// The namespace of every element and attribute of the tree, resolved from the qualified names
// and the "xmlns" attributes in scope. An attribute without a prefix has no namespace.
class NamespaceResolver {
public:
    // Holds a reference to the names and the addresses of the tree's nodes, so the reader that
    // owns the names and the tree must both outlive this object. The names are complete only once
    // the reader has read the document.
    NamespaceResolver(const KVXML_Node *root, const std::vector<KV_String> &qualifiedNames)
        : Names(qualifiedNames) {
        Walk(root, std::unordered_map<std::string, std::string>());
    }

    // Whether the node has the local name and belongs to the spreadsheet namespace, or is an
    // unprefixed name of no namespace at all.
    bool IsSpreadsheetName(const KVXML_Node *node, const char *localName) const {
        // A node the walk did not reach has no entry and matches nothing.
        const auto it = Resolved.find(node);
        if (it == Resolved.end() || it->second.Local != localName)
            return false;
        // An unprefixed attribute has no namespace, so "Index" is accepted beside "ss:Index". A
        // name whose prefix is not declared in scope has an empty URI too, but Prefixed keeps it
        // from matching.
        return it->second.URI == Dravik_SpreadsheetNamespaceURI ||
               (it->second.URI.empty() && !it->second.Prefixed);
    }
    KV_String QualifiedName(const KVXML_Node *node) const {
        const auto it = Resolved.find(node);
        return it == Resolved.end() ? KV_String() : KV_String(it->second.Qualified.c_str());
    }

private:
    // The name as written, its part after the colon, and the namespace its prefix stands for; the
    // URI is empty when there is none.
    struct NameInfo {
        std::string Qualified, Local, URI;
        bool Prefixed = false;
    };
    const std::vector<KV_String> &Names;
    // The position in Names of the next name to hand out; it runs on through the whole recursion
    // and is not reset for a child.
    size_t Next = 0;
    std::unordered_map<const KVXML_Node *, NameInfo> Resolved;

    // Cuts at the first colon: "ss:Index" gives the prefix "ss" and the local name "Index", while
    // "Row" gives an empty prefix.
    static void Split(const std::string &qualified, std::string &prefix, std::string &local) {
        const size_t colon = qualified.find(':');
        prefix = colon == std::string::npos ? std::string() : qualified.substr(0, colon);
        local = colon == std::string::npos ? qualified : qualified.substr(colon + 1);
    }

    // Visits the nodes in the order the parser reported them: the attributes of the parent first,
    // then each child element followed by its own contents. The parent's own name was taken by the
    // calling level. The scope is passed by value, so a namespace declared on one element reaches
    // its descendants but not its siblings.
    void Walk(const KVXML_Node *parent, std::unordered_map<std::string, std::string> scope) {
        std::vector<std::pair<const KVXML_Node *, std::string>> attributes;
        // All attributes are gathered before any name is resolved, because a declaration such as
        // xmlns:ss applies to its own element and to attributes written ahead of it.
        for (const KVXML_Node *c = parent->GetFirstChildNode(); c; c = c->GetNextSiblingNode()) {
            if (c->GetNodeType() != KVXML_NodeType_Attribute)
                continue;
            // Should the names run out, the rest get an empty name, which matches no element or
            // attribute the import asks for.
            const std::string q = Next < Names.size() ? Names[Next++].GetCharPtr() : "";
            attributes.emplace_back(c, q);
            // The default namespace is kept under the empty prefix. "xmlns:" has six characters,
            // so "xmlns:ss" is stored under "ss".
            if (q == "xmlns")
                scope[""] = c->GetStringValue().GetCharPtr();
            else if (q.compare(0, 6, "xmlns:") == 0)
                scope[q.substr(6)] = c->GetStringValue().GetCharPtr();
        }
        // The walk starts at the tree's root node, and this test keeps a root that is no element
        // from getting an entry.
        if (parent->GetNodeType() == KVXML_NodeType_Element) {
            NameInfo &self = Resolved[parent];
            std::string prefix;
            Split(self.Qualified, prefix, self.Local);
            self.Prefixed = !prefix.empty();
            const auto ns = scope.find(prefix);
            self.URI = ns == scope.end() ? std::string() : ns->second;
        }
        for (const auto &[node, q] : attributes) {
            NameInfo info;
            info.Qualified = q;
            std::string prefix;
            Split(q, prefix, info.Local);
            info.Prefixed = !prefix.empty();
            // The default namespace applies to elements and not to attributes, so an attribute
            // without a prefix skips the lookup.
            const auto ns = prefix.empty() ? scope.end() : scope.find(prefix);
            info.URI = ns == scope.end() ? std::string() : ns->second;
            Resolved[node] = info;
        }
        for (const KVXML_Node *c = parent->GetFirstChildNode(); c; c = c->GetNextSiblingNode()) {
            if (c->GetNodeType() != KVXML_NodeType_Element)
                continue;
            // The name is taken before the descent, since the parser reported this element ahead
            // of its attributes and children.
            Resolved[c].Qualified = Next < Names.size() ? Names[Next++].GetCharPtr() : "";
            Walk(c, scope);
        }
    }
};

// Looks at direct children only and returns the first match in document order, or null, so later
// worksheets and tables are not read.
const KVXML_Node *FirstSpreadsheetChild(const NamespaceResolver &names, const KVXML_Node *parent,
                                        const char *localName) {
    for (const KVXML_Node *c = parent->GetFirstChildNode(); c; c = c->GetNextSiblingNode())
        if (c->GetNodeType() == KVXML_NodeType_Element && names.IsSpreadsheetName(c, localName))
            return c;
    return nullptr;
}

// The attribute's value as a decimal 32-bit integer; false when absent, empty or not one.
bool IntegerAttribute(const NamespaceResolver &names, const KVXML_Node *element, const char *localName,
                      int64_t &value) {
    // The first attribute of that name decides. If its text is malformed the answer is false, just
    // as for an absent one, and the callers then fall back to counting on from the previous row or
    // cell.
    const KVXML_ReadOnlyNodeSequence attributes = element->GetAttributeNodes();
    for (int32_t k = 0; k < attributes.GetNumNodes(); ++k) {
        const KVXML_Node *a = attributes[k];
        if (!names.IsSpreadsheetName(a, localName))
            continue;
        const KV_String text = a->GetStringValue();
        const char *p = text.GetCharPtr();
        const int32_t n = text.GetLength();
        int32_t i = 0;
        // A leading sign is stepped over here; a text that is empty or a sign alone then fails the
        // length test that follows.
        const bool negative = n > 0 && (p[0] == '-' || p[0] == '+') ? (p[i++] == '-') : false;
        if (i >= n)
            return false;
        int64_t v = 0;
        for (; i < n; ++i) {
            if (p[i] < '0' || p[i] > '9')
                return false;
            v = v * 10 + (p[i] - '0');
            // Stopping as soon as the magnitude passes 2147483648 keeps the 64-bit sum from
            // overflowing however many digits follow. That one value is let through because
            // -2147483648 is a valid result; without the minus sign it fails the range test after
            // the loop.
            if (v > int64_t(INT32_MAX) + 1)
                return false;
        }
        v = negative ? -v : v;
        if (v > INT32_MAX || v < INT32_MIN)
            return false;
        value = v;
        return true;
    }
    return false;
}

} // namespace

// Works in three steps whose order matters: drop the controls XML forbids, encode the markup
// characters, then write bytes from 128 up as numeric references. References made before the
// encoding would have their "&" encoded as well. The output is plain ASCII: the byte 0xE9 becomes
// "&#233;", which reads the same whatever encoding is assumed for the file.
KV_String Dravik_EncodeSpreadsheetText(const KV_String &text) {
    KV_String allowed(text.GetLength());
    for (int32_t i = 0; i < text.GetLength(); ++i)
        if (!IsForbiddenControl(static_cast<unsigned char>(text[i])))
            allowed += text[i];
    const KV_String encoded = KVXML_EncodeSpecialCharacters(allowed, CellTextEncoding);
    KV_String result(encoded.GetLength());
    for (int32_t i = 0; i < encoded.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(encoded[i]);
        if (c < 0x80)
            result += static_cast<char>(c);
        else
            result += KV_Format("&#{$1};", static_cast<uint32_t>(W32SI_Cp1252ToUnicode(c)));
    }
    return result;
}

// Takes whatever strtod takes, provided that it uses up the whole text: "1e3" gives 1000, while
// "12 ops" and "12 " are refused. An empty text is no number rather than zero, and infinities and
// NaN are refused. The value is left untouched on failure.
bool Dravik_ReadSpreadsheetNumber(const KV_String &text, double &value) {
    if (text.IsEmpty() || text.GetLength() >= 256)
        return false;
    char *end = nullptr;
    const double v = std::strtod(text.GetCharPtr(), &end);
    if (end != text.GetCharPtr() + text.GetLength() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

KV_String Dravik_FormatSpreadsheetNumber(double value) {
    return KV_ToString(value, "#8");
}

// Opens the workbook and the worksheet but not the table: the caller writes the Table start tag,
// with any columns, before the first row, and the epilogue closes it. The default namespace and
// "ss" are the same URI; the attributes carry the prefix because an unprefixed attribute would
// have no namespace. The cell writer relies on the style IDs defined here, "HdrLblRow" for its
// header rows among them.
void Dravik_WriteSpreadsheetPrologue(KV_TextStreamFormatter &f, Dravik_SpreadsheetStyleSet styles) {
    f << "<?xml version=\"1.0\"?>\n"
         "<?mso-application progid=\"Excel.Sheet\"?>\n"
         "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
         " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
         " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
         " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
         " xmlns:html=\"http://www.w3.org/TR/REC-html40\">\n"
         "  <Styles>\n"
         "   <Style ss:ID=\"PercentCols\">\n"
         "    <NumberFormat ss:Format=\"Percent\"/>\n"
         "   </Style>\n"
         "   <Style ss:ID=\"HdrLblRow\">\n"
         "    <Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Bottom\"/>\n"
         "    <Borders>\n"
         "     <Border ss:Position=\"Bottom\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>\n"
         "    </Borders>\n"
         "    <Font x:Family=\"Swiss\" ss:Bold=\"1\"/>\n"
         "   </Style>\n"
         "   <Style ss:ID=\"SubTtlLbl\">\n"
         "    <Alignment ss:Horizontal=\"Right\" ss:Vertical=\"Bottom\"/>\n"
         "    <Font x:Family=\"Swiss\" ss:Bold=\"1\"/>\n"
         "   </Style>\n"
         "   <Style ss:ID=\"SubTtlRow\">\n"
         "    <Borders>\n"
         "     <Border ss:Position=\"Top\" ss:LineStyle=\"Continuous\" ss:Weight=\"1\"/>\n"
         "    </Borders>\n"
         "   </Style>\n";
    // PutMultilineTextCell refers to the style "Multiline", so an export that uses it must ask for
    // these styles.
    if (styles == Dravik_SpreadsheetStyleSet::WithMultilineStyles)
        f << "   <Style ss:ID=\"Multiline\">\n"
             "    <Alignment ss:Vertical=\"Bottom\" ss:WrapText=\"1\"/>\n"
             "   </Style>\n"
             "   <Style ss:ID=\"DataRow\">\n"
             "    <Alignment ss:Vertical=\"Top\"/>\n"
             "   </Style>\n";
    f << "  </Styles>\n"
         " <Worksheet ss:Name=\"Sheet1\">\n";
}

void Dravik_WriteSpreadsheetEpilogue(KV_TextStreamFormatter &f) {
    f << "  </Table>\n"
         " </Worksheet>\n"
         "</Workbook>\n";
}

void Dravik_SaveSpreadsheetFile(const KV_String &text, const KV_FileName &fileName) {
    KV_SaveStringAsFile(text, fileName.GetPathName());
}

// Call this once, after the last row: it appends the closing tags to the stream before saving it.
// The history event comes last, so a save that throws leaves no record of an export.
void Dravik_FinishSpreadsheetExport(KV_StringStream &text, const KV_FileName &fileName,
                                    int32_t historyEventType, const KV_String &exported) {
    Dravik_WriteSpreadsheetEpilogue(text);
    Dravik_SaveSpreadsheetFile(text, fileName);
    KV_StringStream history;
    history << "Spreadsheet = \"" << fileName.GetAbsolutePathName() << "\"\n\n" << exported;
    Dravik_RecordHistoryEvent(static_cast<Dravik_HistoryEventTypeType>(historyEventType), history);
}

// The default name comes as a function so that it is worked out only when method 0 asks for it. A
// method other than 0 or 1 is a programming error, and an empty file name is returned if the
// assertion lets control go on.
KV_FileName Dravik_SpreadsheetFileNameToUse(int32_t method, const KV_FileName &manualFileName,
                                            const std::function<KV_FileName()> &defaultFileName) {
    switch (method) {
    case 0:
        return defaultFileName();
    case 1:
        return manualFileName;
    default:
        KV_AssertText(false, "false", SourceFile);
        return KV_FileName();
    }
}

// ---------------------------------------------------------------------------------------------
// Writer

void Dravik_ExportToSpreadsheet_CellWriter::StartRow(const KV_String &styleId,
                                                     const KV_String &rowAttributes) {
    // Column counting starts anew in each row. Clearing the flag matters when the row before ended
    // in skipped cells, which would otherwise put a needless index on the first cell of this one.
    CurrentColumn = 0;
    ColumnsSkipped = false;
    Stream << "   <Row";
    // The attributes and the style ID go into the tag unencoded, so they must already be valid
    // markup.
    if (!rowAttributes.IsEmpty())
        Stream << " " << rowAttributes;
    if (!styleId.IsEmpty())
        Stream << " ss:StyleID=\"" << styleId << "\"";
    Stream << ">\n";
}

void Dravik_ExportToSpreadsheet_CellWriter::EndRow() {
    Stream << "   </Row>\n";
}

// An empty row still counts in the sheet's numbering, so the rows after it need no index of their
// own.
void Dravik_ExportToSpreadsheet_CellWriter::SkipRow() {
    StartRow();
    EndRow();
}

void Dravik_ExportToSpreadsheet_CellWriter::PutHeaderRow(const std::vector<KV_String> &labels,
                                                         const KV_String &rowAttributes) {
    StartRow("HdrLblRow", rowAttributes);
    for (const KV_String &label : labels)
        PutTextCell(label);
    EndRow();
}

// Leaves the Cell tag open so that the caller can add further attributes, and must be followed by
// code that closes it. A cell after skipped ones gives its column outright: a cell, two skips and
// another cell make the count 4, and the last is written with ss:Index="4".
void Dravik_ExportToSpreadsheet_CellWriter::WriteCellStart() {
    ++CurrentColumn;
    Stream << "    <Cell";
    if (ColumnsSkipped) {
        Stream << " ss:Index=\"" << static_cast<int>(CurrentColumn) << "\"";
        ColumnsSkipped = false;
    }
}

// Completes the tag WriteCellStart left open. The formula is passed without its "=", which is
// added here. An empty data type leaves out the Data element, and text and formula are encoded
// here, so callers pass them raw.
void Dravik_ExportToSpreadsheet_CellWriter::WriteCellRest(const KV_String &formula, const KV_String &styleId,
                                                          const char *dataType, const KV_String &data) {
    if (!formula.IsEmpty())
        Stream << " ss:Formula=\"=" << Dravik_EncodeSpreadsheetText(formula) << "\"";
    if (!styleId.IsEmpty())
        Stream << " ss:StyleID=\"" << styleId << "\"";
    Stream << ">";
    if (*dataType)
        Stream << "<Data ss:Type=\"" << dataType << "\">" << Dravik_EncodeSpreadsheetText(data) << "</Data>";
    Stream << "</Cell>\n";
}

void Dravik_ExportToSpreadsheet_CellWriter::PutCell(const KV_String &value, CellTypeType type,
                                                    const KV_String &styleId) {
    WriteCellStart();
    switch (type) {
    case CellType_Text:
        WriteCellRest(KV_String(), styleId, "String", value);
        break;
    case CellType_Number:
        WriteCellRest(KV_String(), styleId, "Number", value);
        break;
    // Writes the formula with no value beside it. The reader takes a cell's text from its Data
    // element, so such a cell reads back as empty until a spreadsheet program has saved a result
    // in it.
    case CellType_Formula:
        WriteCellRest(value, styleId, "", KV_String());
        break;
    }
}

void Dravik_ExportToSpreadsheet_CellWriter::PutTextCell(const KV_String &value, const KV_String &styleId) {
    PutCell(value, CellType_Text, styleId);
}

void Dravik_ExportToSpreadsheet_CellWriter::PutFloatCell(double value, const KV_String &styleId) {
    PutCell(Dravik_FormatSpreadsheetNumber(value), CellType_Number, styleId);
}

// Stores the computed value next to the formula, so the number can be read from the file without
// evaluating the formula.
void Dravik_ExportToSpreadsheet_CellWriter::PutFormulaCell(const KV_String &formula, double value,
                                                           const KV_String &styleId) {
    WriteCellStart();
    WriteCellRest(formula, styleId, "Number", Dravik_FormatSpreadsheetNumber(value));
}

// Encodes line by line and joins the lines with "&#10;", so "a\nb" becomes "a&#10;b". Put in
// before the encoding, the reference would have its "&" encoded and show up as text. For the same
// reason the cell is written directly and not through WriteCellRest, which encodes its data.
void Dravik_ExportToSpreadsheet_CellWriter::PutMultilineTextCell(const KV_String &text) {
    KV_String escaped;
    int32_t lineStart = 0;
    // The loop runs one step past the last character so that the final line, which has no newline
    // after it, is added too.
    for (int32_t i = 0; i <= text.GetLength(); ++i) {
        if (i == text.GetLength() || text[i] == '\n') {
            escaped += Dravik_EncodeSpreadsheetText(text.Remainder(lineStart).Left(i - lineStart));
            if (i < text.GetLength())
                escaped += "&#10;";
            lineStart = i + 1;
        }
    }
    WriteCellStart();
    Stream << " ss:StyleID=\"Multiline\"><Data ss:Type=\"String\">" << escaped << "</Data></Cell>\n";
}

// Writes nothing; the column is counted and the next cell written carries an index that jumps the
// gap.
void Dravik_ExportToSpreadsheet_CellWriter::SkipCell() {
    ++CurrentColumn;
    ColumnsSkipped = true;
}

// ---------------------------------------------------------------------------------------------
// Reader

KV_String Dravik_NormalizeSpreadsheetText(const KV_String &input, const KV_FileName &fileName) {
    std::string text(input.GetCharPtr(), static_cast<size_t>(input.GetLength()));
    // The UTF-8 byte order mark has to go first, or the test for "<?xml" at the start would miss
    // the declaration.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    const SourceEncoding encoding = DeclaredEncoding(text, fileName);
    if (encoding != SourceEncoding::Utf8) {
        std::string utf8;
        utf8.reserve(text.size() + text.size() / 8);
        for (const char ch : text) {
            const unsigned char c = static_cast<unsigned char>(ch);
            // A Latin-1 byte is its own code point, whereas Windows-1252 goes through its table.
            // The conversion to unsigned char keeps bytes from 128 up from turning into huge code
            // points.
            AppendUtf8(utf8, encoding == SourceEncoding::Windows1252 ? W32SI_Cp1252ToUnicode(c) : c);
        }
        text.swap(utf8);
    }
    std::string out;
    out.reserve(text.size());
    // Runs after the conversion, so the bytes it adds and the text around them are both UTF-8:
    // "&#233;" becomes 0xC3 0xA9. On success the helper has already moved the index past the
    // semicolon.
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '#' && ReplaceHighReference(text, i, out))
            continue;
        out += text[i++];
    }
    return KV_String(out.data(), static_cast<int32_t>(out.size()));
}

namespace {
// A column as a spreadsheet program shows it: its number and its letters, "5 (E)".
KV_String ColumnName(int64_t column) {
    std::string letters;
    // The letters have no zero digit, so 1 is subtracted before each division. For column 28, 27 %
    // 26 gives "B" and 27 / 26 leaves 1, which gives "A" in front: "28 (AB)". A column of zero or
    // less gets no letters.
    for (int64_t n = column; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return KV_Format("{$1} ({$2})", column, KV_String(letters.c_str()));
}
} // namespace

void Dravik_RefuseSpreadsheetRow(const KV_String &title, const KV_String &message, int64_t rowNumber,
                                 const KV_FileName &fileName) {
    throw KV_Exception(title, KV_Format("{$1}\nThis error occurred on row {$2} of\nthe file \"{$3}\".",
                                        message, rowNumber, fileName.GetFileName()));
}

KV_String Dravik_SpreadsheetProfileKindWithArticle(const KV_String &profileKind) {
    // An empty kind is given a consonant here and so takes "a ". The choice goes by the first
    // letter, not by the sound.
    const char first = profileKind.IsEmpty() ? 'x' : profileKind.GetCharPtr()[0];
    return (std::string("aeiouAEIOU").find(first) != std::string::npos ? "an " : "a ") + profileKind;
}

// Puts the rule first and the offending value last, as in: Number of Day Ops must be a number; the
// track "T1" gives "abc".
KV_String Dravik_SpreadsheetValueRefusal(const KV_String &rule, const KV_String &profileKind,
                                         const KV_String &profileName, const KV_String &text) {
    return KV_Format("{$1}; the {$2} \"{$3}\" gives \"{$4}\".", rule, profileKind, profileName, text);
}

void Dravik_SpreadsheetRow::Refuse(const KV_String &message) const {
    Dravik_RefuseSpreadsheetRow(RefusalTitle, message, Number, File);
}

// Tells a cell that is absent from one that is present but empty; GetCellText returns an empty
// text for both.
bool Dravik_SpreadsheetRow::HasCell(int32_t column) const {
    for (const Dravik_SpreadsheetCell &cell : Cells)
        if (cell.Column == column)
            return true;
    return false;
}

KV_String Dravik_SpreadsheetRow::GetCellText(int32_t column) const {
    const Dravik_SpreadsheetCell *found = nullptr;
    // There is no break, so if two cells claim the same column the later one counts.
    for (const Dravik_SpreadsheetCell &cell : Cells)
        if (cell.Column == column)
            found = &cell;
    if (!found)
        return KV_String();
    const std::string utf8(found->Text.GetCharPtr(), static_cast<size_t>(found->Text.GetLength()));
    KV_String result(static_cast<int32_t>(utf8.size()));
    // Cell text is kept as UTF-8 and converted to Windows-1252 only here, on request. A character
    // that a case cannot hold therefore refuses the import in a column that is read and does no
    // harm in one that is not.
    for (size_t i = 0; i < utf8.size();) {
        const size_t at = i;
        uint32_t cp = 0;
        const bool decoded = DecodeUtf8(utf8, i, cp);
        const int32_t byte = decoded ? Cp1252ByteOf(cp) : -1;
        if (byte < 0) {
            char what[64];
            if (decoded)
                std::snprintf(what, sizeof what, "the character U+%04X", static_cast<unsigned>(cp));
            else
                std::snprintf(what, sizeof what, "the byte 0x%02X (no UTF-8 text)",
                              static_cast<unsigned>(static_cast<unsigned char>(utf8[at])));
            // Refuse throws, and the loop depends on it: after a failed decode the index has not
            // moved, and -1 is no byte to append.
            Refuse(KV_Format("The cell in column {$1} holds {$2}, which a case cannot hold.",
                             ColumnName(column), KV_String(what)));
        }
        result += static_cast<char>(byte);
    }
    return result;
}

Dravik_SpreadsheetReader::Dravik_SpreadsheetReader(const KV_FileName &fileName, const KV_String &refusalTitle)
    : File(fileName) {
    const KV_String absolute = fileName.GetAbsolutePathName();
    // Said in the user's words before the read would say it as a failed system call.
    if (!KV_FileUtils::FileExists(fileName))
        throw KV_Exception("Missing Spreadsheet File",
                           "The spreadsheet file \"" + absolute + "\" does not exist.");
    const KV_String bytes = KV_LoadFileIntoString(absolute);
    // Tested on the raw bytes, before the text is searched for an encoding, so that the user gets
    // the advice on how to save the workbook.
    if (IsZippedWorkbook(bytes))
        ThrowZippedWorkbook(fileName);
    const KV_String text = Dravik_NormalizeSpreadsheetText(bytes, fileName);
    WorkbookReader reader(text, absolute);
    reader.AddAdditionalContextURI(fileName.GetAbsolutePath());
    const KVXML_Tree tree = reader.Read();
    const KVXML_Node *root = tree.GetRootNode();
    const KVXML_Node *workbook = nullptr;
    // Comments and processing instructions may stand before the document element, so the first
    // child that is an element is taken.
    for (const KVXML_Node *c = root->GetFirstChildNode(); c && !workbook; c = c->GetNextSiblingNode())
        if (c->GetNodeType() == KVXML_NodeType_Element)
            workbook = c;
    // Must come after the read, which fills QualifiedNames; the reader and the tree stay alive to
    // the end of the constructor, as the resolver needs.
    const NamespaceResolver names(root, reader.QualifiedNames);
    if (!workbook || names.QualifiedName(workbook) != "Workbook")
        ThrowNotSpreadsheet(fileName);
    const KVXML_Node *worksheet = FirstSpreadsheetChild(names, workbook, "Worksheet");
    if (!worksheet)
        ThrowElementMissing("Worksheet", fileName);
    const KVXML_Node *table = FirstSpreadsheetChild(names, worksheet, "Table");
    if (!table)
        ThrowElementMissing("Table", fileName);

    int64_t rowNumber = 0;
    for (const KVXML_Node *r = table->GetFirstChildNode(); r; r = r->GetNextSiblingNode()) {
        if (r->GetNodeType() != KVXML_NodeType_Element || !names.IsSpreadsheetName(r, "Row"))
            continue;
        int64_t index = 0;
        // The index is optional: a row without one follows the row before it. Rows with no index,
        // index 5 and no index get the numbers 1, 5 and 6, which are the numbers the user sees and
        // which error messages quote.
        rowNumber = IntegerAttribute(names, r, "Index", index) ? index : rowNumber + 1;
        Dravik_SpreadsheetRow row(fileName, rowNumber, refusalTitle);
        int64_t endColumn = 0;
        for (const KVXML_Node *c = r->GetFirstChildNode(); c; c = c->GetNextSiblingNode()) {
            if (c->GetNodeType() != KVXML_NodeType_Element || !names.IsSpreadsheetName(c, "Cell"))
                continue;
            const int64_t column = IntegerAttribute(names, c, "Index", index) ? index : endColumn + 1;
            const KVXML_Node *data = FirstSpreadsheetChild(names, c, "Data");
            // A cell without a Data element is still added, with empty text. Spaces around the
            // text are stripped here, so headings and numbers match without them.
            row.AddCell(column, data ? KV_Strip(data->GetStringValue(), Strip_Both, ' ') : KV_String());
            int64_t merge = 0;
            // A merged cell covers further columns, and the next cell without an index comes after
            // them: column 3 with MergeAcross 2 ends at 5, so the next cell is in column 6.
            endColumn = column + (IntegerAttribute(names, c, "MergeAcross", merge) ? merge : 0);
        }
        Rows.push_back(std::move(row));
    }
}

namespace {
bool IsHeading(const Dravik_SpreadsheetCell &cell, const KV_String &label) {
    // An empty label stands for a heading the layout does not have; without this test each empty
    // cell would match it. Case is ignored.
    return !label.IsEmpty() && KV_ToLower(cell.Text) == KV_ToLower(label);
}

} // namespace

bool Dravik_IsSpreadsheetHeadingRow(const Dravik_SpreadsheetRow &row,
                                    const std::vector<Dravik_SpreadsheetHeading> &headings) {
    // Whatever else the row holds (a user's own column headed "2027"), two of the export's headings
    // make it a row of headings.
    int32_t found = 0;
    for (const Dravik_SpreadsheetCell &cell : row.GetCells()) {
        for (const Dravik_SpreadsheetHeading &heading : headings)
            if (IsHeading(cell, heading.Label)) {
                // The break counts a cell once even if two headings share a label. One match alone
                // is not enough, as a profile's name may happen to equal a heading.
                ++found;
                break;
            }
    }
    return found >= 2;
}

std::optional<size_t>
Dravik_FirstSpreadsheetHeadingRow(const std::vector<Dravik_SpreadsheetRow> &rows,
                                  const std::vector<Dravik_SpreadsheetHeading> &headings) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (Dravik_IsSpreadsheetHeadingRow(rows[i], headings))
            return i;
    return std::nullopt;
}

// Returns an empty text when there is nothing to report. It looks at the rows of headings only and
// lists the cells there that are neither empty nor a known heading.
KV_String Dravik_SpreadsheetColumnsNotReadText(const std::vector<Dravik_SpreadsheetRow> &rows,
                                               const std::vector<Dravik_SpreadsheetHeading> &headings) {
    std::vector<KV_String> unread;
    std::set<std::string> listed;
    for (const Dravik_SpreadsheetRow &row : rows) {
        if (!Dravik_IsSpreadsheetHeadingRow(row, headings))
            continue;
        for (const Dravik_SpreadsheetCell &cell : row.GetCells()) {
            if (cell.Text.IsEmpty() ||
                std::any_of(headings.begin(), headings.end(),
                            [&cell](const Dravik_SpreadsheetHeading &h) { return IsHeading(cell, h.Label); }))
                continue;
            const KV_String named = "column " + ColumnName(cell.Column) + " \"" + cell.Text + "\"";
            // A sheet may repeat its row of headings above several tables. The column and label
            // together are the key, so a repeated column is listed once, in the order first seen.
            if (listed.insert(std::string(named.GetCharPtr(), static_cast<size_t>(named.GetLength()))).second)
                unread.push_back(named);
        }
    }
    if (unread.empty())
        return KV_String();
    KV_String list;
    // Joins as "A", "A or B" or "A, B or C". The test for the first item comes first, so a single
    // item gets no "or".
    for (size_t i = 0; i < unread.size(); ++i)
        list += (i == 0 ? "" : i + 1 == unread.size() ? " or " : ", ") + unread[i];
    return "The import does not read " + list + ", so a change made there is not taken.";
}

std::vector<Dravik_SpreadsheetHeading>
Dravik_SpreadsheetOperationsHeadingsRead(const Dravik_SpreadsheetOperationsLayout &layout) {
    const Dravik_SpreadsheetOperationsHeadings &h = layout.Headings;
    // The second member stays empty because these headings serve to recognise labels, not to word
    // a refusal about a missing or doubled column.
    std::vector<Dravik_SpreadsheetHeading> read{{h.ProfileName, KV_String()},
                                                {h.NumDay, KV_String()},
                                                {h.NumNight, KV_String()},
                                                {Dravik_SpreadsheetAircraftLabel, KV_String()}};
    // A count under the evening's heading is read in a case of two periods too: it is refused.
    read.push_back({h.NumEvening, KV_String()});
    if (layout.ReadLinkedNames)
        read.push_back({h.LinkedName, KV_String()});
    return read;
}

KV_String Dravik_SpreadsheetRowAboveHeadingsRefusal(const KV_String &profileKind,
                                                    const KV_String &profileName,
                                                    const KV_String &nameHeading) {
    return KV_Format(
        "The row gives the {$1} \"{$2}\", but it stands above every row of headings in the "
        "sheet, so the import cannot tell which of its columns gives what.  Put the export's row "
        "of headings (\"{$3}\" and the counts' headings) above it, or remove the row, and import "
        "again.",
        profileKind, profileName, nameHeading);
}

// The result runs parallel to the headings, one entry for each, with 0 for an optional heading the
// row lacks. A label found in two different columns is refused, since either could be the one
// meant, and so is a required heading that is missing.
std::vector<int32_t>
Dravik_SpreadsheetHeadingColumns(const Dravik_SpreadsheetRow &row,
                                 const std::vector<Dravik_SpreadsheetHeading> &headings) {
    std::vector<int32_t> columns;
    for (const Dravik_SpreadsheetHeading &heading : headings) {
        int64_t column = 0;
        for (const Dravik_SpreadsheetCell &cell : row.GetCells()) {
            // Two cells that claim the same column are no conflict, so the second is passed over.
            if (!IsHeading(cell, heading.Label) || cell.Column == column)
                continue;
            if (column != 0)
                row.Refuse(
                    KV_Format("The row heads both column {$1} and column {$2} \"{$3}\", so the import "
                              "cannot tell which of them {$4}.  Remove or rename one of the columns "
                              "and import again.",
                              ColumnName(column), ColumnName(cell.Column), heading.Label,
                              heading.Holds.IsEmpty() ? KV_String("to read") : "gives " + heading.Holds));
            column = cell.Column;
        }
        // The column comes from the file's own index and may lie outside what an int32_t column
        // can hold; it then counts as not found, and the cast further down stays in range.
        if (column < 1 || column > INT32_MAX) {
            if (heading.Required)
                row.Refuse(KV_Format(
                    "The row heads the columns below it, but no column is headed "
                    "\"{$1}\"{$2}.  Add the column \"{$1}\" and import again.",
                    heading.Label, heading.Holds.IsEmpty() ? KV_String() : ", which gives " + heading.Holds));
            column = 0;
        }
        columns.push_back(static_cast<int32_t>(column));
    }
    return columns;
}

// The heading is required only when the case has three periods; otherwise it is recognised where
// present and not missed where absent.
Dravik_SpreadsheetHeading Dravik_SpreadsheetEveningHeading(const KV_String &label, bool threePeriods) {
    return {label,
            threePeriods ? "the evening operations of the case's three daily periods"
                         : "the evening operations",
            threePeriods};
}

// Returns the refusal's wording, or an empty text when the cell is acceptable. With two periods,
// an empty cell, "0" and "0.0" lose nothing and pass; "3" is refused, and so is a text that is no
// number.
KV_String Dravik_SpreadsheetEveningRefusal(const KV_String &label, const KV_String &profileKind,
                                           const KV_String &profileName, const KV_String &text) {
    double value = 0;
    if (text.IsEmpty() || (Dravik_ReadSpreadsheetNumber(text, value) && value == 0))
        return KV_String();
    return KV_Format("The {$1} \"{$2}\" gives \"{$3}\" under \"{$4}\", but this case has two daily periods, "
                     "day and night, and holds no evening operations.  Give the case three daily periods, "
                     "or empty the column, and import again.",
                     profileKind, profileName, text, label);
}

// Goes through the rows once, keeping in "columns" where each field currently stands; a row of
// headings changes that for the rows below it. A row becomes a record if it has a name and either
// a readable count or a name the case knows. The first bad value throws, so the caller gets a
// complete list or none.
std::vector<Dravik_SpreadsheetOperationsRecord>
Dravik_ReadSpreadsheetOperationsRecords(const Dravik_SpreadsheetReader &reader,
                                        const Dravik_SpreadsheetOperationsLayout &layout) {
    const auto name = [](const KV_String &text, int32_t length) {
        // Truncated before stripping, because the cut may fall just after a space: "AB CD" cut to
        // 3 is "AB ", which must become "AB".
        return KV_Strip(KV_Truncate(text, length), Strip_Both, ' ');
    };
    // This order is shared: the columns, the headings, the texts and the value pointers are all
    // indexed by it, so a new field has to be put in the same place in each.
    enum { Name, Day, Evening, Night, Linked, Aircraft, NumFields };
    const struct {
        int32_t Field;
        const char *Period;
    } periods[] = {{Day, "Day"}, {Evening, "Evening"}, {Night, "Night"}};
    // The columns read, each as the layout gives it until a row of headings names it; a field the
    // import does not read is INT32_MIN. A row of headings names every column it heads: the
    // evening's in a case of two periods, so that a count under it is refused and not dropped;
    // the linked name's and the aircraft's, which a profile the import adds takes.
    int32_t columns[NumFields] = {layout.ProfileNameColumn,
                                  layout.NumDayColumn,
                                  layout.ThreePeriods ? layout.NumEveningColumn : INT32_MIN,
                                  layout.NumNightColumn,
                                  layout.ReadLinkedNames ? layout.LinkedNameColumn : INT32_MIN,
                                  INT32_MIN};
    const Dravik_SpreadsheetOperationsHeadings &h = layout.Headings;
    const std::vector<Dravik_SpreadsheetHeading> headings{
        {h.ProfileName, "the profiles' names"},
        {h.NumDay, "the day operations"},
        Dravik_SpreadsheetEveningHeading(h.NumEvening, layout.ThreePeriods),
        {h.NumNight, "the night operations"},
        {h.LinkedName, "the names the profiles are flown on", layout.ReadLinkedNames},
        {Dravik_SpreadsheetAircraftLabel, "the profiles' aircraft", false}};
    std::vector<Dravik_SpreadsheetOperationsRecord> records;
    // In a sheet that heads its columns, a row of counts above every row of headings (the first
    // table's headings removed, the sheet sorted as a whole) has no heading to read it by.
    const std::optional<size_t> firstHeadingRow =
        h.ProfileName.IsEmpty() ? std::nullopt
                                : Dravik_FirstSpreadsheetHeadingRow(reader.GetRows(), headings);
    for (size_t rowIndex = 0; rowIndex < reader.GetRows().size(); ++rowIndex) {
        const Dravik_SpreadsheetRow &row = reader.GetRows()[rowIndex];
        // A layout without a label for the name has no headings, and its fixed columns then hold
        // throughout.
        if (!h.ProfileName.IsEmpty() && Dravik_IsSpreadsheetHeadingRow(row, headings)) {
            const std::vector<int32_t> found = Dravik_SpreadsheetHeadingColumns(row, headings);
            // Each field is set anew, and one the row does not head becomes unread instead of
            // keeping its column from an earlier table, where something else may now stand.
            for (int32_t f = 0; f < NumFields; ++f)
                columns[f] = found[static_cast<size_t>(f)] > 0 ? found[static_cast<size_t>(f)] : INT32_MIN;
            continue;
        }
        KV_String texts[NumFields];
        for (const Dravik_SpreadsheetCell &cell : row.GetCells())
            for (int32_t f = 0; f < NumFields; ++f)
                if (columns[f] != INT32_MIN && cell.Column == columns[f]) {
                    texts[f] = row.GetCellText(columns[f]);
                    // A column assigned to two fields gives its text to the first of them in field
                    // order.
                    break;
                }
        bool anyCount = false;
        for (const auto &period : periods) {
            double ignored = 0;
            // A count for the evening does not by itself make a row one of counts when the case
            // has two periods.
            anyCount |= (period.Field != Evening || layout.ThreePeriods) &&
                        columns[period.Field] != INT32_MIN &&
                        Dravik_ReadSpreadsheetNumber(texts[period.Field], ignored);
        }
        // A header row holds the aircraft column's label and no count; it names that column for
        // the rows below it, and it is no row of counts whatever its name column seems to name.
        bool header = false;
        // Needed where a header row does not qualify as a row of headings, as in a layout with
        // fixed columns. The name column is left out, so a profile called like the label is not
        // taken for a header.
        for (const Dravik_SpreadsheetCell &cell : row.GetCells())
            if (!anyCount && cell.Column >= 1 && cell.Column <= INT32_MAX && cell.Column != columns[Name] &&
                KV_ToLower(cell.Text) == KV_ToLower(KV_String(Dravik_SpreadsheetAircraftLabel))) {
                columns[Aircraft] = static_cast<int32_t>(cell.Column);
                header = true;
            }
        const KV_String profileName = name(texts[Name], layout.MaxProfileNameLength);
        // A row naming a known profile is kept even without a readable count, so that an emptied
        // or mistyped count is refused below and not silently passed over. Other rows without a
        // count, such as titles and notes, are skipped. NamedInCase may be unset.
        if (header || texts[Name].IsEmpty() ||
            !(anyCount || (layout.NamedInCase && layout.NamedInCase(profileName))))
            continue;
        // Both are positions in the list of rows, not row numbers of the sheet.
        if (firstHeadingRow && rowIndex < *firstHeadingRow)
            row.Refuse(
                Dravik_SpreadsheetRowAboveHeadingsRefusal(layout.ProfileKind, profileName, h.ProfileName));
        Dravik_SpreadsheetOperationsRecord record;
        // The fields after Night are left null; the pointers are followed only for the three
        // periods.
        double *const values[NumFields] = {nullptr, &record.NumDay, &record.NumEvening, &record.NumNight};
        for (const auto &period : periods) {
            // A period without a column keeps the record's initial value.
            if (columns[period.Field] == INT32_MIN)
                continue;
            const KV_String &text = texts[period.Field];
            if (period.Field == Evening && !layout.ThreePeriods) {
                const KV_String refusal =
                    Dravik_SpreadsheetEveningRefusal(h.NumEvening, layout.ProfileKind, profileName, text);
                if (!refusal.IsEmpty())
                    row.Refuse(refusal);
                continue;
            }
            double &value = *values[period.Field];
            const KV_String count = KV_String("Number of ") + period.Period + " Ops must be ";
            // An empty count fails here as well, since an empty text is not read as zero. Both
            // ends of the range tested next are allowed.
            if (!Dravik_ReadSpreadsheetNumber(text, value))
                row.Refuse(Dravik_SpreadsheetValueRefusal(count + "a number", layout.ProfileKind, profileName,
                                                          text));
            if (value < Dravik_GetMinNumOperations() || value > Dravik_GetMaxNumOperations())
                row.Refuse(Dravik_SpreadsheetValueRefusal(
                    count + "in the range of " +
                        Dravik_FormatSpreadsheetNumber(Dravik_GetMinNumOperations()) + " to " +
                        Dravik_FormatSpreadsheetNumber(Dravik_GetMaxNumOperations()),
                    layout.ProfileKind, profileName, text));
        }
        // Checked after the counts, so a bad count is refused even in a row that is then left out
        // for want of a linked name.
        if (layout.ReadLinkedNames && texts[Linked].IsEmpty())
            continue;
        record.RowNumber = row.GetRowNumber();
        record.ProfileName = profileName;
        record.Aircraft = KV_Strip(texts[Aircraft], Strip_Both, ' ');
        // A negative count, which no sheet value can be confused with as long as the permitted
        // minimum is not below zero, marks the evening as absent in a case of two periods.
        if (!layout.ThreePeriods)
            record.NumEvening = -1.0;
        record.LinkedName = name(texts[Linked], layout.MaxLinkedNameLength);
        records.push_back(record);
    }
    return records;
}
