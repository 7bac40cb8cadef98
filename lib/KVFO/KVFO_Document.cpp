/*
 * Implements copy-on-write for documents. Each document handle holds a non-null pointer to a heap
 * representation and accounts for one of its counts. A setter first gives the handle a
 * representation of its own if others share the present one, and then writes; getters read
 * straight through the pointer. The last handle to let go deletes the representation. New
 * documents start from one small tree that is parsed on first use.
 */
#include "KVFO_Document.h"

#include "KVFO_GetDocumentDTD.h"
#include "KVXML_Reader.h"
#include "KV_Assert.h"

namespace {

constexpr char SourceFile[] = "KVFO_Document";

// Read once per process; a failed read leaves it unbuilt for the next document to try again.
const KVXML_Tree &DefaultFormattingObjectsTree() {
    static const KVXML_Tree tree = [] {
        KVXML_Reader reader(KV_String("<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para></kvfo_para>"
                                      "</kvfo_blockstream></kvfo_section></kvfo_document>"),
                            KV_String());
        reader.SetDTD(KVFO_GetDocumentDTD());
        return reader.Read();
    }();
    return tree;
}

} // namespace

class KVFO_DocumentRef {
public:
    KVFO_DocumentRef() : FormattingObjectsTree(DefaultFormattingObjectsTree()) {}
    // Copies the count along with the contents, so MakeDistinct has to put it back to 1 in the
    // copy.
    KVFO_DocumentRef(const KVFO_DocumentRef &other) = default;
    ~KVFO_DocumentRef() { KV_AssertText(ReferenceCount == 0, "ReferenceCount == 0", SourceFile); }

    // May delete this object, so the caller must not touch it afterwards unless it holds another
    // count.
    void DecrementReferenceCount() {
        KV_AssertText(ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
        if (--ReferenceCount <= 0) {
            ReferenceCount = 0;
            delete this;
        }
    }

    int32_t ReferenceCount = 1;
    KVXML_Tree FormattingObjectsTree;
    KVFO_ExternalContext ExternalContext;
    KVFO_Document::SelectionMethodType SelectionMethod = KVFO_Document::SelectionMethod_None;
    KV_Array<int32_t> SelectionPageNumbers;
    KV_String Name;
};

KVFO_Document::KVFO_Document() : Ref(new KVFO_DocumentRef) {}

KVFO_Document::KVFO_Document(const KVFO_Document &other) : Ref(other.Ref) {
    ++Ref->ReferenceCount;
}

// The other side is counted first. When a sole handle is assigned to itself the count goes 1, 2,
// 1; the reverse order would reach 0 and delete the representation that is about to be kept.
KVFO_Document &KVFO_Document::operator=(const KVFO_Document &other) {
    ++other.Ref->ReferenceCount;
    Ref->DecrementReferenceCount();
    Ref = other.Ref;
    return *this;
}

KVFO_Document::~KVFO_Document() {
    Ref->DecrementReferenceCount();
}

void KVFO_Document::InsureDistinct() {
    if (Ref->ReferenceCount >= 2)
        MakeDistinct();
}

// Call this while the representation is shared, as InsureDistinct does. With three sharers the old
// count drops to 2 and this handle's copy starts at 1.
void KVFO_Document::MakeDistinct() {
    KV_AssertText(Ref->ReferenceCount > 1, "Ref->ReferenceCount > 1", SourceFile);
    KVFO_DocumentRef *copy = new KVFO_DocumentRef(*Ref);
    copy->ReferenceCount = 1;
    Ref->DecrementReferenceCount();
    Ref = copy;
}

void KVFO_Document::SetName(const KV_String &name) {
    InsureDistinct();
    Ref->Name = name;
}

void KVFO_Document::SetFormattingObjectsTree(const KVXML_Tree &tree) {
    InsureDistinct();
    Ref->FormattingObjectsTree = tree;
}

void KVFO_Document::SetExternalContext(const KVFO_ExternalContext &context) {
    InsureDistinct();
    Ref->ExternalContext = context;
}

void KVFO_Document::SetSelectionPageNumbers(int32_t aMinPageNumber, int32_t aMaxPageNumber) {
    KV_AssertText(aMinPageNumber <= aMaxPageNumber, "aMinPageNumber <= aMaxPageNumber", SourceFile);
    InsureDistinct();
    // Both ends belong to the range: 3 to 5 gives 5 - 3 + 1 = 3 entries, namely 3, 4 and 5.
    const int32_t count = aMinPageNumber <= aMaxPageNumber ? aMaxPageNumber - aMinPageNumber + 1 : 0;
    Ref->SelectionPageNumbers.SetLength_Destructive(count);
    for (int32_t i = 0; i < count; ++i)
        Ref->SelectionPageNumbers[i] = aMinPageNumber + i;
    Ref->SelectionMethod = SelectionMethod_PageNumbers;
}

void KVFO_Document::SetSelectionPageNumbers(KV_ReadOnlyIterator<int32_t> pageNumbers) {
    InsureDistinct();
    Ref->SelectionPageNumbers.SetElements(pageNumbers);
    Ref->SelectionMethod =
        Ref->SelectionPageNumbers.GetLength() > 0 ? SelectionMethod_PageNumbers : SelectionMethod_None;
}

void KVFO_Document::AddPicture(const KV_String &name, const KVPIC_Picture *picture) {
    Ref->ExternalContext.AddPicture(name, picture);
}

void KVFO_Document::AddPicture(const KV_String &name, const KVPIC_Picture &picture) {
    Ref->ExternalContext.AddPicture(name, picture);
}

KV_String KVFO_Document::GetName() const {
    return Ref->Name;
}

// The reference points into the representation. A setter may move this handle to another one, so
// copy the tree if it must outlast a change.
const KVXML_Tree &KVFO_Document::GetFormattingObjectsTree() const {
    return Ref->FormattingObjectsTree;
}

const KVFO_ExternalContext &KVFO_Document::GetExternalContext() const {
    return Ref->ExternalContext;
}

KVFO_Document::SelectionMethodType KVFO_Document::GetSelectionMethod() const {
    return Ref->SelectionMethod;
}

KV_ReadOnlyIterator<int32_t> KVFO_Document::GetSelectionPageNumbers() const {
    return Ref->SelectionPageNumbers.GetIterator();
}
