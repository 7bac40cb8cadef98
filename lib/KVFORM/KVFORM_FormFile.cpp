/*
 * Stores forms in registry folders and form files, reads them back and prints them as diagnostic
 * text. Writing turns the tree into nested folders, one for each cell, with the children under
 * numbered keys. Reading rebuilds the cells from those folders, falls back on defaults for missing
 * folders and throws when a choice or a length is out of range. Files are written as XML only,
 * while reading also accepts an older binary layout; both kinds are loaded into a registry folder
 * first and share the code from there on.
 */
#include "KVFORM_FormFile.h"

#include "KVR_AbstractFont.h"
#include "KVR_Color.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Assert.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_Exception.h"
#include "KV_FieldList.h"
#include "KV_FileStreamSource.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_RegistryReadBack.h"
#include "KV_StringStream.h"
#include "KV_StringStreamSource.h"
#include "KV_TextStreamFormatter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

const KV_String KVFORM_FormDocumentTypeName("Form");
// Writing, reading and KVFORM_ContainsForm must agree on this UID. With another value, existing
// XML files would no longer be recognised and would go to the binary loader.
const KV_UID KVFORM_FormDocumentTypeUID(KV_String("016b-6964-0000-cd60-02f7-ff24-793c-eee6"));

namespace {

const char *const SourceFile = "KVFORM_FormFile.cpp";

// The top folder of a form file holds the form under this key.
const char *const FileFormKey = "Form";
// These keys are part of the stored format. Renaming one raises no error on old data: without the
// root's folder the default form is returned, and child folders that are not recognised are left
// out.
const char *const RootElementKey = "RootElement";
const char *const ChildElementKeyPrefix = "ChildElement_";
const char *const NumChildElementsKey = "NumChildElements";

// The inverse of ChildElementNumber: 3 gives "ChildElement_3". The two must change together.
KV_String ChildElementKey(int32_t n) {
    KV_StringStream key;
    key << ChildElementKeyPrefix << n;
    return key;
}

// The n of a key "ChildElement_n" with n in decimal without leading zeros, or 0.
int32_t ChildElementNumber(const KV_String &key) {
    const KV_String prefix(ChildElementKeyPrefix);
    // The bare prefix without a number is not a child key.
    if (!key.BeginsWith(prefix) || key.GetLength() == prefix.GetLength())
        return 0;
    int64_t n = 0;
    for (int32_t i = prefix.GetLength(); i < key.GetLength(); ++i) {
        const char c = key[i];
        // Only the spelling that ChildElementKey produces is accepted, because the reader rebuilds
        // the key from the number. "ChildElement_0" and "ChildElement_01" give 0, while
        // "ChildElement_10" gives 10, since n is already 1 when its zero arrives.
        if (c < '0' || c > '9' || (n == 0 && c == '0'))
            return 0;
        n = n * 10 + (c - '0');
        // Testing after each digit keeps n within 32 bits before the next multiplication, so the
        // 64-bit value cannot overflow however long the key is. "ChildElement_2147483648" gives 0.
        if (n > INT32_MAX)
            return 0;
    }
    return static_cast<int32_t>(n);
}

// Writes one cell and, by recursion, its subtree. Values are stored even when they equal the
// defaults, so a later change of a default does not alter forms already stored.
void KVFORM_SetFormElement(KV_RegistryFolder *folder, const KV_String &key,
                           const KVFORM_FormElement *element) {
    KV_RegistryFolder *f = folder->GetFolder(key);
    // Enumerations are stored as their numbers, so renumbering an enumerator would change the
    // meaning of existing files.
    KV_SetInt32(f, "ElementType", element->ElementType);
    KVFORM_SetFormElementDimension(f, "Width", element->Width);
    KVFORM_SetFormElementDimension(f, "Height", element->Height);
    KV_SetInt32(f, "TileDirection", element->TileDirection);
    KV_SetString(f, "Content", element->Content);
    KV_SetInt32(f, "HorizontalJustification", element->HorizontalJustification);
    KV_SetInt32(f, "VerticalJustification", element->VerticalJustification);
    KVR_SetAbstractFont(f, "Font", element->Font);
    KVR_SetColor(f, "TextColor", element->TextColor);
    KVR_SetColor(f, "BackgroundColor", element->BackgroundColor);
    KV_SetDouble(f, "LeftMargin", element->LeftMargin);
    KV_SetDouble(f, "RightMargin", element->RightMargin);
    KV_SetDouble(f, "TopMargin", element->TopMargin);
    KV_SetDouble(f, "BottomMargin", element->BottomMargin);
    KV_SetDouble(f, "LeftBorderThickness", element->LeftBorderThickness);
    KV_SetDouble(f, "RightBorderThickness", element->RightBorderThickness);
    KV_SetDouble(f, "TopBorderThickness", element->TopBorderThickness);
    KV_SetDouble(f, "BottomBorderThickness", element->BottomBorderThickness);
    KVR_SetColor(f, "LeftBorderColor", element->LeftBorderColor);
    KVR_SetColor(f, "RightBorderColor", element->RightBorderColor);
    KVR_SetColor(f, "TopBorderColor", element->TopBorderColor);
    KVR_SetColor(f, "BottomBorderColor", element->BottomBorderColor);
    // Numbering starts at 1, because 0 is what ChildElementNumber returns for a key that is not a
    // child's.
    int32_t n = 0;
    for (auto children = element->GetDirectChildIterator(); children.IsValid(); children.Increment())
        KVFORM_SetFormElement(f, ChildElementKey(++n), children.Value());
    // The count decides which child folders are valid. Nothing here removes older ones: if a
    // folder with three children is rewritten with two, a remaining "ChildElement_3" is ignored on
    // reading because the count is 2.
    KV_SetInt32(f, NumChildElementsKey, n);
}

// The numbers of the child folders that the count admits, in child order. Only folders that are
// there are listed, so a damaged count costs no more than the folder's own items.
std::vector<int32_t> StoredChildNumbers(const KV_RegistryFolder *folder, int32_t count) {
    std::vector<int32_t> numbers;
    for (auto keys = folder->GetKeys(); keys.IsValid(); keys.Increment()) {
        const int32_t n = ChildElementNumber(keys.Value());
        // A zero or negative count admits nothing. Gaps are allowed: with folders 1 and 3 and a
        // count of 3 the result is 1, 3.
        if (n >= 1 && n <= count && folder->IsFolder(keys.Value()))
            numbers.push_back(n);
    }
    // Sorting the numbers and not the keys gives the child order; as text, "ChildElement_10" would
    // come before "ChildElement_2".
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// A stored value the form cannot hold; the reader of the file adds which file.
[[noreturn]] void ThrowDamagedKey(const char *key, const KV_String &value, const KV_String &expected) {
    throw KV_Exception("Damaged form",
                       KV_Format("The key \"{$1}\" holds the value {$2}, which it cannot take: "
                                 "{$3}.",
                                 key, value, expected));
}

// One of an enumeration's values, numbered from 0 to highest: the table generation and the
// element's dialog know no other.
template <class Enum>
Enum StoredChoice(const KV_RegistryFolder *folder, const char *key, Enum def, Enum highest) {
    // The number is checked before it is converted, so no value outside the enumeration reaches a
    // cell: a TileDirection of 2 is refused because its highest is 1. When an enumeration gains a
    // new last value, the highest passed by the callers must follow, or files using it are
    // rejected as damaged.
    const int32_t value = KV_GetInt32(folder, key, def);
    if (value < 0 || value > highest) {
        KV_NoteUnreadableRegistryValue(folder, key);
        ThrowDamagedKey(
            key, KV_Format("{$1}", value),
            KV_Format("the value must be a whole number from 0 to {$1}", static_cast<int32_t>(highest)));
    }
    return static_cast<Enum>(value);
}

// The lengths in millimetres that the element's dialog takes: a margin, a border's thickness, and
// an absolute cell size (0.1 to 1000 cm there; 0 read too). A length beyond them is laid out as a
// table no one could have made, so the file is damaged.
struct LengthLimits {
    // Both ends are allowed: a margin of exactly 1000 mm is read, one of 1000.5 mm is refused.
    double Lowest;
    double Highest;
};
constexpr LengthLimits MarginLimits{0.0, 1000.0};
constexpr LengthLimits BorderThicknessLimits{0.0, 100.0};
constexpr LengthLimits AbsoluteSizeLimits{0.0, 10000.0};

double StoredLength(const KV_RegistryFolder *folder, const char *key, double def, LengthLimits limits) {
    const double value = KV_GetDouble(folder, key, def);
    // This needs its own test, because a NaN compares false with both limits and would slip
    // through the range check below.
    if (!std::isfinite(value)) {
        KV_NoteUnreadableRegistryValue(folder, key);
        ThrowDamagedKey(key, KV_Format("{$1}", value), "the value must be a finite number");
    }
    if (value < limits.Lowest || value > limits.Highest) {
        KV_NoteUnreadableRegistryValue(folder, key);
        ThrowDamagedKey(key, KV_FieldNumberText(value),
                        "the value must be between " + KV_FieldNumberText(limits.Lowest) + " and " +
                            KV_FieldNumberText(limits.Highest) + " mm");
    }
    return value;
}

// Returns the exception instead of throwing it, so that the throw stays visible where the control
// flow ends.
KV_Exception DamagedFormFile(const KV_FileName &fileName, const KV_String &what) {
    return KV_Exception(
        "Error reading form file",
        KV_Format("The file \"{$1}\" is not a valid form file: {$2}", fileName.GetPathName(), what));
}

// The older binary form: the mark, a string that is not used, then the top folder as a binary
// registry stream.
void LoadBinaryFormFile(const KV_FileName &fileName, KV_RegistryFolder &top) {
    if (!KV_FileUtils::FileExists(fileName))
        throw KV_Exception("Error reading form file",
                           KV_Format("The form file \"{$1}\" does not exist.", fileName.GetPathName()));
    // The mark is tested before anything else is read, so an unrelated file costs four bytes.
    {
        // The enclosing block ends the life of this source before the file is read again as a
        // whole.
        KV_SeekableStreamSource source = KV_CreateFileStreamSource(fileName.GetPathName(), 0);
        // The length is tested first so that the parser never has to read a mark that is not
        // there.
        if (source.GetLength() < 4)
            throw DamagedFormFile(fileName, "it is shorter than the 4-byte mark.");
        KV_BinaryStreamParser p(source);
        if (p.GetUint32() != KVFORM_BinaryFormFileMark)
            throw DamagedFormFile(fileName, "it is neither an XML form document nor a binary form file.");
    }
    // A form file is small; reading it whole lets the parser check every count and length
    // against the bytes that remain.
    const KV_String bytes = KV_LoadFileIntoString(fileName.GetPathName());
    KV_SeekableStreamSource source = KV_CreateStringStreamSource(bytes);
    KV_BinaryStreamParser p(source);
    // Steps over the mark, which was compared above, to reach the string's length at byte 4.
    p.GetUint32();
    // Eight bytes are the 4-byte mark and the 4-byte length of the string.
    if (bytes.GetLength() < 8)
        throw DamagedFormFile(fileName, "the header string at byte 4 is cut off.");
    const int32_t n = p.GetInt32();
    // The 8 is subtracted from the file's length and not added to n, which could overflow for a
    // huge n. In a file of 20 bytes, n may be at most 12. The check also comes before the buffer
    // is allocated, so a damaged length cannot request gigabytes.
    if (n < 0 || n > bytes.GetLength() - 8)
        throw DamagedFormFile(
            fileName,
            KV_Format("the header string at byte 4 claims {$1} bytes, more than the file holds.", n));
    KV_String header(n);
    // The string still has to be read, since that moves the parser on to the folder tree.
    if (n > 0)
        p.Get(header.GetExactBuffer(n), n); // not interpreted
    try {
        // The loader knows nothing of the file, so its error is wrapped with the file name and the
        // tree's starting offset: a string of 5 bytes puts the tree at byte 13.
        KV_LoadRegistryFolderFromBinaryStream(p, top);
    } catch (const KV_Exception &e) {
        throw DamagedFormFile(fileName, KV_Format("the folder tree that starts at byte {$1} is damaged. {$2}",
                                                  8 + n, e.GetDescription()));
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Registry folders

void KVFORM_SetFormElementDimension(KV_RegistryFolder *folder, const KV_String &key,
                                    const KVFORM_FormElementDimension &dimension) {
    // The dimension gets a folder of its own, so Width and Height can use the same key names
    // within one cell.
    KV_RegistryFolder *f = folder->GetFolder(key);
    KV_SetInt32(f, "Method", dimension.Method);
    KV_SetInt32(f, "AbsoluteSizeModifier", dimension.AbsoluteSizeModifier);
    KV_SetInt32(f, "ContentRelativeSizeModifier", dimension.ContentRelativeSizeModifier);
    KV_SetDouble(f, "AbsoluteSize", dimension.AbsoluteSize);
}

KVFORM_FormElementDimension
KVFORM_GetFormElementDimension(const KV_RegistryFolder *folder, const KV_String &key,
                               const KVFORM_FormElementDimension &defaultDimension) {
    using D = KVFORM_FormElementDimension;
    const KV_RegistryFolder *f = folder->GetFolderIfExists(key);
    // A missing folder gives the whole default. In a folder that exists, each value has its own
    // default, so a partly filled one is still read.
    if (!f)
        return defaultDimension;
    D d;
    d.Method = StoredChoice(f, "Method", defaultDimension.Method, D::AsLargeAsPossible);
    d.AbsoluteSizeModifier =
        StoredChoice(f, "AbsoluteSizeModifier", defaultDimension.AbsoluteSizeModifier, D::AtLeast);
    d.ContentRelativeSizeModifier = StoredChoice(f, "ContentRelativeSizeModifier",
                                                 defaultDimension.ContentRelativeSizeModifier, D::AtLeast);
    d.AbsoluteSize = StoredLength(f, "AbsoluteSize", defaultDimension.AbsoluteSize, AbsoluteSizeLimits);
    return d;
}

// Returns null when the folder does not exist; otherwise a new cell with its subtree, which the
// caller owns. A damaged value anywhere in the subtree ends the whole read with an exception.
KVFORM_FormElement *KVFORM_GetFormElement(const KV_RegistryFolder *folder, const KV_String &key) {
    using E = KVFORM_FormElement;
    const KV_RegistryFolder *f = folder->GetFolderIfExists(key);
    if (!f)
        return nullptr;
    // Holding the cell here frees it when a later key turns out to be damaged. Its initial values
    // also serve as the defaults for the reads below.
    auto e = std::make_unique<E>();
    e->ElementType = StoredChoice(f, "ElementType", e->ElementType, E::OrganizerElement);
    e->Width = KVFORM_GetFormElementDimension(f, "Width", e->Width);
    // The default passed is the cell's own height rule. If ContentRelativeSizeModifier is missing,
    // the height therefore stays Exactly and does not become AtLeast, the default of a bare
    // dimension.
    e->Height = KVFORM_GetFormElementDimension(f, "Height", e->Height);
    e->TileDirection = StoredChoice(f, "TileDirection", e->TileDirection, E::TileVertically);
    e->Content = KV_GetString(f, "Content", e->Content);
    e->HorizontalJustification =
        StoredChoice(f, "HorizontalJustification", e->HorizontalJustification, E::JustifyRight);
    e->VerticalJustification =
        StoredChoice(f, "VerticalJustification", e->VerticalJustification, E::JustifyBottom);
    e->Font = KVR_GetAbstractFont(f, "Font", e->Font);
    e->TextColor = KVR_GetColor(f, "TextColor", e->TextColor);
    e->BackgroundColor = KVR_GetColor(f, "BackgroundColor", e->BackgroundColor);
    // Negative margins are refused, because the lower limit is 0.
    e->LeftMargin = StoredLength(f, "LeftMargin", e->LeftMargin, MarginLimits);
    e->RightMargin = StoredLength(f, "RightMargin", e->RightMargin, MarginLimits);
    e->TopMargin = StoredLength(f, "TopMargin", e->TopMargin, MarginLimits);
    e->BottomMargin = StoredLength(f, "BottomMargin", e->BottomMargin, MarginLimits);
    e->LeftBorderThickness =
        StoredLength(f, "LeftBorderThickness", e->LeftBorderThickness, BorderThicknessLimits);
    e->RightBorderThickness =
        StoredLength(f, "RightBorderThickness", e->RightBorderThickness, BorderThicknessLimits);
    e->TopBorderThickness =
        StoredLength(f, "TopBorderThickness", e->TopBorderThickness, BorderThicknessLimits);
    e->BottomBorderThickness =
        StoredLength(f, "BottomBorderThickness", e->BottomBorderThickness, BorderThicknessLimits);
    e->LeftBorderColor = KVR_GetColor(f, "LeftBorderColor", e->LeftBorderColor);
    e->RightBorderColor = KVR_GetColor(f, "RightBorderColor", e->RightBorderColor);
    e->TopBorderColor = KVR_GetColor(f, "TopBorderColor", e->TopBorderColor);
    e->BottomBorderColor = KVR_GetColor(f, "BottomBorderColor", e->BottomBorderColor);
    // Without a stored count no children are read, even if child folders exist.
    const int32_t count = KV_GetInt32(f, NumChildElementsKey, 0);
    // Children are appended in ascending number, so a gap closes up: folders 1 and 3 become the
    // first and second child.
    for (const int32_t n : StoredChildNumbers(f, count))
        if (E *child = KVFORM_GetFormElement(f, ChildElementKey(n)))
            e->AddAsLastChild(child);
    return e.release();
}

void KVFORM_SetForm(KV_RegistryFolder *folder, const KV_String &key, const KVFORM_Form &form) {
    // The tree lies one level below the form's key. In a file, the first cell under the root is at
    // Form, RootElement, ChildElement_1.
    KVFORM_SetFormElement(folder->GetFolder(key), RootElementKey, form.GetRootElement());
}

KVFORM_Form KVFORM_GetForm(const KV_RegistryFolder *folder, const KV_String &key,
                           const KVFORM_Form &defaultForm) {
    // The copy shares the default's body until a stored root is installed. As defaultForm still
    // holds that body, SetRootElement then moves this handle to a new one and leaves the default
    // unchanged.
    KVFORM_Form form(defaultForm);
    if (const KV_RegistryFolder *f = folder->GetFolderIfExists(key))
        if (KVFORM_FormElement *root = KVFORM_GetFormElement(f, RootElementKey))
            form.SetRootElement(root);
    return form;
}

// ---------------------------------------------------------------------------------------------
// Form files

void KVFORM_WriteForm(const KV_FileName &fileName, const KVFORM_Form &form) {
    // The form goes through a temporary folder tree, the same shape that reading expects, so any
    // field that KVFORM_SetFormElement leaves out is lost in the file as well.
    KV_RegistryFolder top;
    KVFORM_SetForm(&top, FileFormKey, form);
    KVXREG_SaveFolderToFileInXMLFormat(fileName, top, KVFORM_FormDocumentTypeName,
                                       KVFORM_FormDocumentTypeUID);
}

KVFORM_Form KVFORM_ReadForm(const KV_FileName &fileName) {
    KV_RegistryFolder top;
    // The XML test comes first, and whatever fails it is handed to the binary loader. That is why
    // the loader's message about a wrong mark speaks of both formats.
    if (KVXREG_FileContainsRegistryDocument(fileName, KVFORM_FormDocumentTypeUID))
        KVXREG_LoadFolderFromFileInXMLFormat(fileName, top, KVFORM_FormDocumentTypeName,
                                             KVFORM_FormDocumentTypeUID);
    else
        LoadBinaryFormFile(fileName, top);
    try {
        // A document that loads but holds no form under the key gives the form of "X" and no
        // error. The temporary default may go away on return, since the result has its own
        // reference to the body.
        return KVFORM_GetForm(&top, FileFormKey, KVFORM_Form("X"));
    } catch (KV_Exception &e) {
        e.AppendToDescription(
            KV_Format("This error occurred while reading the form file \"{$1}\".", fileName.GetPathName()));
        // Rethrows the same exception object, so its type and the text just appended both survive.
        // It is caught by non-const reference for that reason.
        throw;
    }
}

// Looks only at the document type or the mark, not at the form itself. A true result therefore
// does not promise that KVFORM_ReadForm succeeds: the mark followed by a damaged folder tree is
// enough.
bool KVFORM_ContainsForm(const KV_FileName &fileName) {
    try {
        if (KVXREG_FileContainsRegistryDocument(fileName, KVFORM_FormDocumentTypeUID))
            return true;
        if (!KV_FileUtils::FileExists(fileName))
            return false;
        KV_SeekableStreamSource source = KV_CreateFileStreamSource(fileName.GetPathName(), 0);
        if (source.GetLength() < 4)
            return false;
        KV_BinaryStreamParser p(source);
        return p.GetUint32() == KVFORM_BinaryFormFileMark;
    } catch (...) {
        // A failure while probing, such as a file that cannot be opened, counts as "no form", so
        // callers need no exception handling of their own.
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Diagnostic text

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVFORM_FormElementDimension &dimension) {
    using D = KVFORM_FormElementDimension;
    // Prints only the settings the current method uses. An Absolute dimension shows its modifier
    // and size, for instance "At Least" with the millimetres, while an Automatic one hides a
    // stored size.
    switch (dimension.Method) {
    case D::Automatic:
        return f << "automatic";
    case D::Absolute:
        return f << D::SizeModifierToSizeModifierName(dimension.AbsoluteSizeModifier) << " "
                 << dimension.AbsoluteSize << " mm";
    case D::ContentRelative:
        return f << D::SizeModifierToSizeModifierName(dimension.ContentRelativeSizeModifier)
                 << " large enough for contents";
    case D::AsLargeAsPossible:
        return f << "as large as possible";
    }
    // Reached only by a number outside the enumeration; the stream is still returned so that a
    // chained output can go on.
    KV_AssertFailed("false", SourceFile);
    return f;
}

// ElementType and TileDirection are not printed, so cells that differ only in these give the same
// text.
void KVFORM_FormElement::Write(KV_TextStreamFormatter &f, KV_String indentation) const {
    const KV_String &I = indentation;
    f << I << "Element" << nl;
    f << I << "  Width = " << Width << nl;
    f << I << "  Height = " << Height << nl;
    f << I << "  Content = " << Content << nl;
    f << I << "  HorizontalJustification = " << static_cast<int32_t>(HorizontalJustification) << nl;
    f << I << "  VerticalJustification = " << static_cast<int32_t>(VerticalJustification) << nl;
    f << I << "  Font = " << Font.GetTypeface() << nl;
    f << I << "  TextColor = " << TextColor.GetName() << nl;
    f << I << "  BackgroundColor = " << BackgroundColor.GetName() << nl;
    f << I << "  LeftMargin = " << LeftMargin << nl;
    f << I << "  RightMargin = " << RightMargin << nl;
    f << I << "  TopMargin = " << TopMargin << nl;
    f << I << "  BottomMargin = " << BottomMargin << nl;
    f << I << "  LeftBorderThickness = " << LeftBorderThickness << nl;
    f << I << "  RightBorderThickness = " << RightBorderThickness << nl;
    f << I << "  TopBorderThickness = " << TopBorderThickness << nl;
    f << I << "  BottomBorderThickness = " << BottomBorderThickness << nl;
    f << I << "  LeftBorderColor = " << LeftBorderColor.GetName() << nl;
    f << I << "  RightBorderColor = " << RightBorderColor.GetName() << nl;
    f << I << "  TopBorderColor = " << TopBorderColor.GetName() << nl;
    f << I << "  BottomBorderColor = " << BottomBorderColor.GetName() << nl;
    // The id is set only at run time, so the line appears only for cells that have one.
    if (Id.GetLength() > 0)
        f << I << "  Id = " << Id << nl;
    f << I << nl;
    // Each level adds four spaces: the root's grandchildren start eight columns further in than
    // the root.
    for (auto children = GetDirectChildIterator(); children.IsValid(); children.Increment())
        children.Value()->Write(f, I + "    ");
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVFORM_Form &form) {
    f << "KVFORM Form" << nl << nl;
    form.GetRootElement()->Write(f, KV_String());
    return f;
}
