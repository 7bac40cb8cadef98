#pragma once
// KVFO_Document is the unit in which formatted text travels: a named tree in the kvfo_ markup,
// the pictures it names and a page selection for printing. It is a value over a shared, counted
// representation; changes copy a shared representation first, except AddPicture, whose picture
// every sharing copy sees. Counts are plain integers: use a document on one thread at a time.

#include "KVFO_ExternalContext.h"
#include "KVXML_Tree.h"
#include "KV_Array.h"
#include "KV_Iterator.h"
#include "KV_String.h"

#include <cstdint>

class KVFO_DocumentRef;

class KVFO_Document {
public:
    enum SelectionMethodType : int32_t {
        SelectionMethod_None = 0,       // print every page
        SelectionMethod_PageNumbers = 1 // print the listed pages
    };

    // One section whose block stream holds one empty paragraph.
    KVFO_Document();
    KVFO_Document(const KVFO_Document &other);
    KVFO_Document &operator=(const KVFO_Document &other);
    ~KVFO_Document();

    void InsureDistinct();
    void MakeDistinct();

    void SetName(const KV_String &name);
    void SetFormattingObjectsTree(const KVXML_Tree &tree);
    void SetExternalContext(const KVFO_ExternalContext &context);
    // The pages from the first to the last, both included.
    void SetSelectionPageNumbers(int32_t aMinPageNumber, int32_t aMaxPageNumber);
    // The listed pages in order; an empty list selects no pages and so prints all.
    void SetSelectionPageNumbers(KV_ReadOnlyIterator<int32_t> pageNumbers);

    // Shared by every copy of this document.
    void AddPicture(const KV_String &name, const KVPIC_Picture *picture);
    void AddPicture(const KV_String &name, const KVPIC_Picture &picture);

    KV_String GetName() const;
    const KVXML_Tree &GetFormattingObjectsTree() const;
    const KVFO_ExternalContext &GetExternalContext() const;
    SelectionMethodType GetSelectionMethod() const;
    KV_ReadOnlyIterator<int32_t> GetSelectionPageNumbers() const;

private:
    KVFO_DocumentRef *Ref;
};
