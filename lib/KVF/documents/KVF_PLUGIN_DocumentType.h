#pragma once
// KVF_PLUGIN_DocumentType describes one kind of document of a document-view program: its name in
// menus and messages, the views that can show it, the formats it writes and reads, the foreign
// files it takes over, and the model file new documents start from. A program registers one
// subclass per kind with the document manager, which initializes it once at start-up; the type
// owns its view types and filters for the rest of the run.

#include "KVF_PLUGIN_DocumentFilters.h"
#include "KVF_PLUGIN_DocumentViewType.h"
#include "KV_Array.h"
#include "KV_FileName.h"
#include "KV_Iterator.h"
#include "KV_String.h"
#include "KV_UniquePtr.h"

#include <vector>

class KVF_PLUGIN_AppMainMenu;
class KVF_PLUGIN_DocumentInstance;
class KVF_PLUGIN_DocumentInstanceInitializationToken;
class KVF_PLUGIN_DocumentManagerGlyph;

// The objects a type owns, in order of addition, handed out as plain pointers.
template <class T> class KVF_PLUGIN_OwnedList {
public:
    KVF_PLUGIN_OwnedList() = default;
    KVF_PLUGIN_OwnedList(const KVF_PLUGIN_OwnedList &) = delete;
    KVF_PLUGIN_OwnedList &operator=(const KVF_PLUGIN_OwnedList &) = delete;
    ~KVF_PLUGIN_OwnedList() {
        for (T *t : Elements)
            delete t;
    }
    T *Add(KV_UniquePtr<T> element) {
        Elements.push_back(element.Release());
        return Elements.back();
    }
    bool Contains(const T *element) const {
        for (T *t : Elements)
            if (t == element)
                return true;
        return false;
    }
    bool IsEmpty() const { return Elements.empty(); }
    T *First() const { return Elements.empty() ? nullptr : Elements.front(); }
    KV_Iterator<T *> GetIterator() const {
        return KV_Iterator<T *>(new KV_ArrayIteratorReference<T *>(const_cast<T **>(Elements.data()),
                                                                   static_cast<int32_t>(Elements.size())));
    }

private:
    std::vector<T *> Elements;
};

class KVF_PLUGIN_DocumentType {
public:
    KVF_PLUGIN_DocumentType();
    KVF_PLUGIN_DocumentType(const KVF_PLUGIN_DocumentType &) = delete;
    KVF_PLUGIN_DocumentType &operator=(const KVF_PLUGIN_DocumentType &) = delete;
    virtual ~KVF_PLUGIN_DocumentType();

    // Adds and initializes the view types first, then the filters.
    virtual void Initialize();
    // Lets the type and then each of its view types add their main-menu entries.
    virtual void InitializeAppIntercomponentLinks();
    // The lower-case noun that names the documents in titles and messages.
    virtual KV_String GetName() const { return "document"; }
    // "&" and the name in title capitals.
    virtual KV_String GetNewMenuName() const;
    virtual KV_String GetShortDescription() const { return "Generic Document Short Description"; }
    virtual KV_String GetLongDescription() const { return "Generic Document Long Description"; }
    // A new, empty, uninitialized document of this type, owned by the caller.
    virtual KVF_PLUGIN_DocumentInstance *CreateNew() { return nullptr; }
    // The data a New command starts from, asked of the user; owned by the caller.
    virtual KVF_PLUGIN_DocumentInstanceInitializationToken *QueryUserForInitializationToken() {
        return nullptr;
    }
    // The first view type added.
    virtual KVF_PLUGIN_DocumentViewType *GetDefaultViewType();
    virtual void Init_AddViewTypes() {}
    virtual void Init_AddWriteFilters() {}
    virtual void Init_AddReadFilters() {}
    virtual void Init_AddReadRedirectionFilters() {}
    virtual void Init_InitializeViewTypes();
    virtual void Init_InitializeWriteFilters();
    virtual void Init_InitializeReadFilters();
    virtual void Init_InitializeReadRedirectionFilters();
    virtual void Init_InitializeMainMenuLinks(KVF_PLUGIN_AppMainMenu *) {}
    // "default" with the default write format's extension, in the program's folder.
    virtual KV_FileName GetNewDocumentModelFilename() const;

    // The first write and read filter added become the defaults.
    void AddViewType(KV_UniquePtr<KVF_PLUGIN_DocumentViewType> viewType);
    void AddWriteFilter(KV_UniquePtr<KVF_PLUGIN_DocumentWriteFilter> filter);
    void AddReadFilter(KV_UniquePtr<KVF_PLUGIN_DocumentReadFilter> filter);
    void AddReadRedirectionFilter(KV_UniquePtr<KVF_PLUGIN_DocumentReadRedirectionFilter> filter);

    KV_Iterator<KVF_PLUGIN_DocumentViewType *> GetDocumentViewTypeIterator() const {
        return ViewTypes.GetIterator();
    }
    KV_Iterator<KVF_PLUGIN_DocumentWriteFilter *> GetDocumentWriteFilterIterator() const {
        return WriteFilters.GetIterator();
    }
    KV_Iterator<KVF_PLUGIN_DocumentReadFilter *> GetDocumentReadFilterIterator() const {
        return ReadFilters.GetIterator();
    }
    KV_Iterator<KVF_PLUGIN_DocumentReadRedirectionFilter *> GetDocumentReadRedirectionFilterIterator() const {
        return ReadRedirectionFilters.GetIterator();
    }

    KVF_PLUGIN_DocumentWriteFilter *GetDefaultWriteFilter() const;
    KVF_PLUGIN_DocumentReadFilter *GetDefaultReadFilter() const;
    // The filter must be one of the type's own.
    void SetDefaultWriteFilter(KVF_PLUGIN_DocumentWriteFilter *filter);
    void SetDefaultReadFilter(KVF_PLUGIN_DocumentReadFilter *filter);
    bool ContainsWriteFilter(const KVF_PLUGIN_DocumentWriteFilter *filter) const {
        return WriteFilters.Contains(filter);
    }
    bool ContainsReadFilter(const KVF_PLUGIN_DocumentReadFilter *filter) const {
        return ReadFilters.Contains(filter);
    }
    // Whether the view type is one of this type's: the manager checks a view's type with it.
    bool ContainsWriteFilter(const KVF_PLUGIN_DocumentViewType *viewType) const {
        return ViewTypes.Contains(viewType);
    }

    KVF_PLUGIN_DocumentManagerGlyph *GetDocumentManager() const { return DocumentManager; }
    // Set once, by the manager that registers the type.
    void SetDocumentManager(KVF_PLUGIN_DocumentManagerGlyph *manager);

private:
    KVF_PLUGIN_DocumentManagerGlyph *DocumentManager = nullptr;
    KVF_PLUGIN_OwnedList<KVF_PLUGIN_DocumentViewType> ViewTypes;
    KVF_PLUGIN_OwnedList<KVF_PLUGIN_DocumentWriteFilter> WriteFilters;
    KVF_PLUGIN_OwnedList<KVF_PLUGIN_DocumentReadFilter> ReadFilters;
    KVF_PLUGIN_OwnedList<KVF_PLUGIN_DocumentReadRedirectionFilter> ReadRedirectionFilters;
    KVF_PLUGIN_DocumentWriteFilter *DefaultWriteFilter = nullptr;
    KVF_PLUGIN_DocumentReadFilter *DefaultReadFilter = nullptr;
};
