#pragma once
// Layout forms: a small block of formatted text described as a tree of rectangular cells.
// Organizer cells tile their children in a row or a column, content cells show a text that may
// hold text symbols; every cell has its own size rules, justification, font, colours, margins and
// borders. KVFORM_Form is a copy-on-write handle over the tree: copies share one body, a change
// is made on a copy of the tree and installed with SetRootElement. Two forms are equal when the
// MD4 checksums of their trees are, so the run-time cell ids never make forms differ. A form is
// written as a document table by GenerateTable and stored by the functions of KVFORM_FormFile.h.

#include "KVR_AbstractFont.h"
#include "KVR_Color.h"
#include "KV_Hierarchy.h"
#include "KV_MD4.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

class KV_AbstractStringSymbolReplacer;
class KV_TextStreamFormatter;
class KVFO_DocumentStream;
class KVFO_DocumentStreamContentCompiler;

// "kvform", without a dot.
KV_String KVFORM_GetDefaultFormFileExtension();

// How one size (width or height) of a cell is found. Every field stays stored whatever the
// method, so switching back to a method restores its earlier settings.
class KVFORM_FormElementDimension {
public:
    enum MethodType : int32_t { Automatic = 0, Absolute = 1, ContentRelative = 2, AsLargeAsPossible = 3 };
    enum SizeModifierType : int32_t { Exactly = 0, AtLeast = 1 };

    KVFORM_FormElementDimension() = default;

    // "Exactly" or "At Least".
    static KV_String SizeModifierToSizeModifierName(SizeModifierType modifier);

    MethodType Method = Automatic;
    SizeModifierType AbsoluteSizeModifier = Exactly;
    SizeModifierType ContentRelativeSizeModifier = AtLeast;
    double AbsoluteSize = 10.0; // millimetres
};

// The three modifiers as 4 bytes each, then the size's 8 bytes.
KV_Hasher &operator<<(KV_Hasher &h, const KVFORM_FormElementDimension &dimension);

// What table generation passes down the tree.
struct KVFORM_GenerateTableContextType {
    KVFO_DocumentStream *Stream = nullptr;
    KVFO_DocumentStreamContentCompiler *Compiler = nullptr;
};

// One cell. The root of a form is an organizer and content cells have no children; the editor
// keeps these rules, the model and the table generation cope when they are broken.
class KVFORM_FormElement : public KV_SubclassedHierarchyElement<KVFORM_FormElement> {
public:
    enum ElementTypeType : int32_t { ContentElement = 0, OrganizerElement = 1 };
    enum TileDirectionType : int32_t { TileHorizontally = 0, TileVertically = 1 };
    enum HorizontalJustificationType : int32_t {
        JustifyLeft = 0,
        JustifyHorizontalCenter = 1,
        JustifyRight = 2
    };
    enum VerticalJustificationType : int32_t { JustifyTop = 0, JustifyVerticalCenter = 1, JustifyBottom = 2 };
    enum DimensionDirectionType : int32_t { WidthDimension = 0, HeightDimension = 1 };

    KVFORM_FormElement();
    // Copies every field, the id included; not the tree links and not the children.
    KVFORM_FormElement(const KVFORM_FormElement &other);
    KVFORM_FormElement &operator=(const KVFORM_FormElement &) = delete;
    ~KVFORM_FormElement() override = default;

    // A heap copy without children; the base's Clone makes the deep copy from it.
    KV_HierarchyElement *CloneSelf() const override;
    KVFORM_FormElement *CloneTree() const { return static_cast<KVFORM_FormElement *>(Clone()); }

    // Feeds every stored field of this cell and then its subtree; the id is not fed.
    void Apply(KV_Hasher &h) const;

    // Table generation (KVFORM_FormTable.cpp).
    void GenerateTable(KVFORM_GenerateTableContextType &context) const;
    void GenerateCellAttributes(KVFORM_GenerateTableContextType &context) const;
    void GenerateCellDimensionAttributes(KVFORM_GenerateTableContextType &context,
                                         KVFORM_FormElementDimension dimension,
                                         DimensionDirectionType direction) const;

    // A readable dump of the cell and its subtree, each line starting with the indentation.
    void Write(KV_TextStreamFormatter &f, KV_String indentation) const;

    ElementTypeType ElementType = OrganizerElement;
    KVFORM_FormElementDimension Width;
    KVFORM_FormElementDimension Height;
    TileDirectionType TileDirection = TileVertically;
    KV_String Content;
    HorizontalJustificationType HorizontalJustification = JustifyLeft;
    VerticalJustificationType VerticalJustification = JustifyTop;
    KVR_AbstractFont Font;
    KVR_Color TextColor = KVR_Black;
    KVR_Color BackgroundColor = KVR_White;
    // Millimetres.
    double LeftMargin = 5.0, RightMargin = 5.0, TopMargin = 2.0, BottomMargin = 2.0;
    double LeftBorderThickness = 0.1, RightBorderThickness = 0.1, TopBorderThickness = 0.1,
           BottomBorderThickness = 0.1;
    KVR_Color LeftBorderColor = KVR_Black, RightBorderColor = KVR_Black, TopBorderColor = KVR_Black,
              BottomBorderColor = KVR_Black;
    // Written into the generated markup so that a rendered cell can be found again; run-time
    // only, never stored and never part of the checksum.
    KV_String Id;
};

// The body shared by form handles.
class KVFORM_FormRef {
public:
    // A single default organizer.
    KVFORM_FormRef();
    // Takes ownership of the tree.
    explicit KVFORM_FormRef(KVFORM_FormElement *rootElement);
    KVFORM_FormRef(const KVFORM_FormRef &) = delete;
    KVFORM_FormRef &operator=(const KVFORM_FormRef &) = delete;
    ~KVFORM_FormRef();

    void IncrementReferenceCount() { ++ReferenceCount; }
    // Frees the body when the last handle lets go.
    void DecrementReferenceCount();

    KVFORM_FormElement *RootElement = nullptr;
    bool ChecksumValid = false;
    KV_UID CachedChecksum;
    int32_t ReferenceCount = 1;
};

class KVFORM_Form {
public:
    // An organizer without margins holding one content cell with the text; the form of "X" is
    // the default wherever a form is needed before one is known.
    explicit KVFORM_Form(const KV_String &text);
    // Takes ownership of the tree.
    explicit KVFORM_Form(KVFORM_FormElement *rootElement);
    KVFORM_Form(const KVFORM_Form &other);
    KVFORM_Form &operator=(const KVFORM_Form &other);
    ~KVFORM_Form();

    // The shared tree, read only.
    const KVFORM_FormElement *GetRootElement() const { return Ref->RootElement; }
    // A deep copy owned by the caller: the way to change a form is to change this copy and
    // install it with SetRootElement.
    KVFORM_FormElement *GetRootElementCopy() const;
    // Installs a new tree, owned by the form from now on; other handles that shared the body
    // keep the old tree. The tree must not be owned elsewhere nor be the current root.
    void SetRootElement(KVFORM_FormElement *newRoot);

    // The MD4 digest of the tree, computed at most once per tree.
    KV_UID GetChecksum() const;

    // Replaces the text symbols in the content of every cell. When the replacer throws, the
    // form stays as it was.
    void ApplyToElementText(KV_AbstractStringSymbolReplacer &replacer);

    // Writes the form as a kvfo_table into the stream; the caller writes what surrounds it. The
    // compiler turns the cell texts into markup; without one a plain compiler is used.
    void GenerateTable(KVFO_DocumentStream &stream, KVFO_DocumentStreamContentCompiler &compiler,
                       const KV_String &tableAttributes) const;
    void GenerateTable(KVFO_DocumentStream &stream, KVFO_DocumentStreamContentCompiler &compiler) const;
    void GenerateTable(KVFO_DocumentStream &stream) const;

private:
    KVFORM_FormRef *Ref;
};

inline bool operator==(const KVFORM_Form &a, const KVFORM_Form &b) {
    return a.GetChecksum() == b.GetChecksum();
}
inline bool operator!=(const KVFORM_Form &a, const KVFORM_Form &b) {
    return !(a == b);
}

// Feeds the form's checksum.
KV_Hasher &operator<<(KV_Hasher &h, const KVFORM_Form &form);
