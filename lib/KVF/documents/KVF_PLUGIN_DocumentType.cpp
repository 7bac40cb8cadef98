#include "KVF_PLUGIN_DocumentType.h"

#include "KVF_PLUGIN_AppMainMenu.h"
#include "KV_Array.h"
#include "KV_Assert.h"
#include "KV_StringSubroutines.h"

namespace {

constexpr const char *SourceFile = "lib/KVF/KVF_PLUGIN_DocumentType";

// Initializes every member of a list in order; the list must not be empty unless allowed.
template <class T> void InitializeEach(const KVF_PLUGIN_OwnedList<T> &list, bool mayBeEmpty) {
    KV_Assert(mayBeEmpty || !list.IsEmpty(), SourceFile);
    for (KV_Iterator<T *> it = list.GetIterator(); it.IsValid(); it.Increment())
        it.Value()->Initialize();
}

} // namespace

KVF_PLUGIN_DocumentType::KVF_PLUGIN_DocumentType() = default;

KVF_PLUGIN_DocumentType::~KVF_PLUGIN_DocumentType() = default;

void KVF_PLUGIN_DocumentType::Initialize() {
    Init_AddViewTypes();
    Init_InitializeViewTypes();
    Init_AddWriteFilters();
    Init_AddReadFilters();
    Init_AddReadRedirectionFilters();
    Init_InitializeWriteFilters();
    Init_InitializeReadFilters();
    Init_InitializeReadRedirectionFilters();
}

void KVF_PLUGIN_DocumentType::InitializeAppIntercomponentLinks() {
    if (KVF_PLUGIN_AppMainMenu *menu = KVF_PLUGIN_GetAppMainMenu())
        Init_InitializeMainMenuLinks(menu);
    for (KV_Iterator<KVF_PLUGIN_DocumentViewType *> it = ViewTypes.GetIterator(); it.IsValid();
         it.Increment())
        it.Value()->InitializeAppIntercomponentLinks();
}

KV_String KVF_PLUGIN_DocumentType::GetNewMenuName() const {
    return KV_StringSubs::Capitalize("&" + GetName(), KV_StringSubs::Capitalization_Title);
}

KVF_PLUGIN_DocumentViewType *KVF_PLUGIN_DocumentType::GetDefaultViewType() {
    KV_Assert(!ViewTypes.IsEmpty(), SourceFile);
    return ViewTypes.First();
}

void KVF_PLUGIN_DocumentType::Init_InitializeViewTypes() {
    InitializeEach(ViewTypes, false);
}

void KVF_PLUGIN_DocumentType::Init_InitializeWriteFilters() {
    InitializeEach(WriteFilters, false);
}

void KVF_PLUGIN_DocumentType::Init_InitializeReadFilters() {
    InitializeEach(ReadFilters, false);
}

void KVF_PLUGIN_DocumentType::Init_InitializeReadRedirectionFilters() {
    InitializeEach(ReadRedirectionFilters, true);
}

KV_FileName KVF_PLUGIN_DocumentType::GetNewDocumentModelFilename() const {
    KV_FileName name = KV_GetContainingExecutableFileName();
    name.SetBase("default");
    if (const KVF_PLUGIN_DocumentWriteFilter *filter = GetDefaultWriteFilter())
        name.SetExtension(filter->GetDefaultExtension());
    return name;
}

void KVF_PLUGIN_DocumentType::AddViewType(KV_UniquePtr<KVF_PLUGIN_DocumentViewType> viewType) {
    ViewTypes.Add(std::move(viewType));
}

void KVF_PLUGIN_DocumentType::AddWriteFilter(KV_UniquePtr<KVF_PLUGIN_DocumentWriteFilter> filter) {
    KVF_PLUGIN_DocumentWriteFilter *added = WriteFilters.Add(std::move(filter));
    if (!DefaultWriteFilter)
        DefaultWriteFilter = added;
}

void KVF_PLUGIN_DocumentType::AddReadFilter(KV_UniquePtr<KVF_PLUGIN_DocumentReadFilter> filter) {
    KVF_PLUGIN_DocumentReadFilter *added = ReadFilters.Add(std::move(filter));
    if (!DefaultReadFilter)
        DefaultReadFilter = added;
}

void KVF_PLUGIN_DocumentType::AddReadRedirectionFilter(
    KV_UniquePtr<KVF_PLUGIN_DocumentReadRedirectionFilter> filter) {
    ReadRedirectionFilters.Add(std::move(filter));
}

KVF_PLUGIN_DocumentWriteFilter *KVF_PLUGIN_DocumentType::GetDefaultWriteFilter() const {
    KV_Assert(DefaultWriteFilter, SourceFile);
    return DefaultWriteFilter;
}

KVF_PLUGIN_DocumentReadFilter *KVF_PLUGIN_DocumentType::GetDefaultReadFilter() const {
    KV_Assert(DefaultReadFilter, SourceFile);
    return DefaultReadFilter;
}

void KVF_PLUGIN_DocumentType::SetDefaultWriteFilter(KVF_PLUGIN_DocumentWriteFilter *filter) {
    KV_Assert(ContainsWriteFilter(filter), SourceFile);
    if (ContainsWriteFilter(filter))
        DefaultWriteFilter = filter;
}

void KVF_PLUGIN_DocumentType::SetDefaultReadFilter(KVF_PLUGIN_DocumentReadFilter *filter) {
    KV_Assert(ContainsReadFilter(filter), SourceFile);
    if (ContainsReadFilter(filter))
        DefaultReadFilter = filter;
}

void KVF_PLUGIN_DocumentType::SetDocumentManager(KVF_PLUGIN_DocumentManagerGlyph *manager) {
    KV_Assert(!DocumentManager, SourceFile);
    KV_Assert(manager, SourceFile);
    DocumentManager = manager;
}
