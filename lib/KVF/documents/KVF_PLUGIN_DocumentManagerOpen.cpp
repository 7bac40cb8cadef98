// The document manager's ways to a document: finding the open document of a name or making one
// (read from its file, taken over from a foreign file, or empty), finding or making its view,
// unique and default names, and the New, Open and command-line flows.

#include "KVF_FileNameQueryDialogBox.h"
#include "KVF_PLUGIN_DocumentInstance.h"
#include "KVF_PLUGIN_DocumentManager.h"
#include "KVF_PLUGIN_DocumentType.h"
#include "KVF_PLUGIN_DocumentViewGlyph.h"
#include "KVF_PLUGIN_WorkspacePlugin.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_CommandLine.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_SequenceNameGenerator.h"
#include "KV_StringSubroutines.h"
#include "KV_ToString.h"

#include <list>
#include <vector>

namespace {

constexpr const char *SourceFile = "lib/KVF/KVF_PLUGIN_DocumentManagerOpen";

// The Open dialog's options folder, shared with Save As.
constexpr const char *OptionsFolderName = "KVF_PLUGIN_DocumentManagerGlyph";
constexpr const char *AllRecognizedFileTypes = "All recognized file types";
constexpr const char *AllFiles = "All files";

// The filter the user chose in the last Open dialog of the run.
KV_String DefaultReadFilterShortDescription;

// Numbers tried by MakeFilenameUnique; never reset, so a number is tried once a run.
int32_t Count = 0;

using Manager = KVF_PLUGIN_DocumentManagerGlyph;
using Instance = KVF_PLUGIN_DocumentInstance;

// An extension in lower case without one leading ".".
KV_String ComparableExtension(const KV_String &extension) {
    // ".TXT", "TXT" and "txt" all come out as "txt", so extensions compare equal however a filter
    // or a file spells them. Only one dot goes: "..x" gives ".x". Both "" and "." give an empty
    // result, which the callers below treat as no extension at all.
    KV_String lower = KV_ToLower(extension);
    return (!lower.IsEmpty() && lower.GetFirstChar() == '.') ? lower.Remainder(1) : lower;
}

// The iterator is taken by value, so the walk advances a copy of its own. The callable receives
// each entry by reference and cannot end the walk early; a search has to remember its find in a
// captured variable, as GetMostProbableReadFilterByExtension does.
template <class F>
void ForEachInformation(KV_ReadOnlyIterator<KVF_PLUGIN_DocumentFilterInformationType> it, F f) {
    for (; it.IsValid(); it.Increment())
        f(it.Value());
}

// Copies the pointers into a vector, so that callers can use range-based for, and so that their
// loops run over a fixed list rather than a live iterator while filters are being called. The
// types themselves are not copied and are not owned by the vector.
std::vector<KVF_PLUGIN_DocumentType *> TypesOf(KV_Iterator<KVF_PLUGIN_DocumentType *> it) {
    std::vector<KVF_PLUGIN_DocumentType *> types;
    for (; it.IsValid(); it.Increment())
        types.push_back(it.Value());
    return types;
}

std::vector<KVF_PLUGIN_DocumentReadFilter *> ReadFiltersOf(const KVF_PLUGIN_DocumentType *type) {
    std::vector<KVF_PLUGIN_DocumentReadFilter *> filters;
    for (auto it = type->GetDocumentReadFilterIterator(); it.IsValid(); it.Increment())
        filters.push_back(it.Value());
    return filters;
}

std::vector<KVF_PLUGIN_DocumentReadRedirectionFilter *>
RedirectionFiltersOf(const KVF_PLUGIN_DocumentType *type) {
    std::vector<KVF_PLUGIN_DocumentReadRedirectionFilter *> filters;
    for (auto it = type->GetDocumentReadRedirectionFilterIterator(); it.IsValid(); it.Increment())
        filters.push_back(it.Value());
    return filters;
}

// Being noreturn, it lets callers use it as a guard: the code after a call may rely on the refused
// condition being false. The title is the short heading and the description the full sentence for
// the user.
[[noreturn]] void Refuse(const char *title, const KV_String &description) {
    throw KV_Exception(title, description);
}

} // namespace

// Builds the exception but does not throw it; the caller writes the throw, as
// Util_GetNewDocumentInstance does when no read filter accepts the file.
KV_Exception KVF_PLUGIN_UnrecognizedFormatError(const KV_FileName &name) {
    return KV_Exception("File has unrecognized format",
                        KV_Format("The file '{$1}' cannot be opened.  {$2} cannot read files of this type.",
                                  name, KV_GetApplicationMetrics()->GetAppName()));
}

// --- finding or making the view -------------------------------------------------------------------

KVF_PLUGIN_DocumentViewGlyph *
Manager::GetDocumentView(const KV_FileName &name, KVF_PLUGIN_DocumentViewType *viewType,
                         KVF_PLUGIN_DocumentType *documentType, uint32_t flags,
                         KVF_PLUGIN_DocumentReadFilter *readFilter, const KV_FileName &newName,
                         KVF_PLUGIN_DocumentInstanceInitializationToken *token) {
    // A view type makes sense only together with its document type. Both may be null, as for files
    // from the command line: the document's own type then settles the matter, and any view of it
    // will do.
    KV_AssertText(!viewType || documentType, "aDocumentType || !aViewType", SourceFile);
    KV_InhibitErrorReporting inhibit;
    // From here on the document exists and is known to the manager, or an exception has left this
    // method. The rename and the token below therefore work on a document that has been fully
    // read.
    Instance *instance = GetDocumentInstance(name, documentType, flags, readFilter);
    if (newName.IsNotNull())
        instance->SetFileName(newName, Instance::FileNameChangeReason_Rename);
    // Accepting the token changes the content, so the document is marked as changed afterwards.
    // HandleNewRequest relies on this when it starts from a model file, and repeats the same two
    // steps itself when it does not.
    if (token) {
        instance->AcceptInitToken(token);
        instance->SetNeedsToBeSaved(true);
    }
    // Tested before the search for a view, so this flag wins over DocumentAccess_ViewMustExist
    // when both are set.
    if (flags & DocumentAccess_AlwaysNewView)
        return AddNewView(instance, viewType);

    // The view in focus is preferred if it shows this document and has the wanted type; otherwise
    // the first matching view of the document is taken. With two matching views and the second in
    // focus, the user stays in the second instead of being moved to the first.
    KVF_PLUGIN_DocumentViewGlyph *view = nullptr;
    KVF_PLUGIN_DocumentViewGlyph *focus = GetFocusView();
    if (focus && focus->GetDocumentInstance() == instance &&
        (!viewType || focus->GetViewType() == viewType)) {
        view = focus;
    } else {
        for (KVF_PLUGIN_DocumentViewGlyph *candidate : instance->GetViews())
            if (!viewType || candidate->GetViewType() == viewType) {
                view = candidate;
                break;
            }
    }
    if (!view) {
        if (flags & DocumentAccess_ViewMustExist)
            Refuse("View does not exist",
                   viewType
                       ? KV_Format("No view of the proper type can be found for document \"{$1}\".", name)
                       : KV_Format("No view can be found for document \"{$1}\".", name));
        return AddNewView(instance, viewType);
    }
    // Only a view that was found gets the focus here; the branches that make a new one have
    // returned already.
    KVF_PLUGIN_GetWorkspace()->SetFocusItem(view);
    return view;
}

KVF_PLUGIN_DocumentViewGlyph *Manager::AddNewView(Instance *instance, KVF_PLUGIN_DocumentViewType *viewType) {
    KV_AssertText(instance, "aDocumentInstance", SourceFile);
    // The default comes from the document's actual type, which the reader may have chosen, so a
    // caller that knows no type still gets a fitting view.
    if (!viewType)
        viewType = instance->GetDocType()->GetDefaultViewType();
    KV_AssertText(instance->GetDocType()->ContainsWriteFilter(viewType),
                  "aDocumentInstance->GetDocType ()->ContainsViewType (aViewType)", SourceFile);
    return CreateBoundView(instance, viewType);
}

// Document and view are tied together in both directions before Initialize runs, so that
// Initialize can already reach its document and the document lists the view. The workspace
// receives the view last, once it is complete; a view whose Initialize throws is never added to
// it.
KVF_PLUGIN_DocumentViewGlyph *Manager::CreateBoundView(Instance *instance,
                                                       KVF_PLUGIN_DocumentViewType *viewType) {
    KVF_PLUGIN_WorkspaceGlyph *workspace = KVF_PLUGIN_GetWorkspace();
    KV_AssertText(workspace, "Workspace", SourceFile);
    KVF_PLUGIN_DocumentViewGlyph *view = viewType->CreateNew();
    KV_AssertText(view, "View", SourceFile);
    if (!view || !workspace)
        throw KV_Exception("View not created", "The view of the document could not be created.");
    view->SetDocumentInstance(instance);
    instance->AddView(view);
    try {
        view->Initialize();
    } catch (...) {
        // A view that never reached the workspace is ours to undo.
        instance->RemoveView(view);
        delete view;
        throw;
    }
    workspace->Add(view);
    return view;
}

// Makes an existing view show another document, of the same type as the old one, without making a
// new view. If the view was the old document's last, that document is closed; otherwise it stays
// open for its other views. When the new document cannot be had, the view is deleted, since it has
// nothing left to show, and the exception goes on to the caller.
void Manager::BindViewToNewDocument(KVF_PLUGIN_DocumentViewGlyph *view, const KV_FileName &name,
                                    uint32_t flags) {
    Instance *old = view->GetDocumentInstance();
    KV_AssertText(old && ContainsDocumentInstance(old), "ContainsDocumentInstance (OldDocumentInstance)",
                  SourceFile);
    if (!old || old->GetFileName() == name)
        return;
    // Fetched now because the old document may be deleted below, while its type is still needed to
    // ask for the new one.
    KVF_PLUGIN_DocumentType *oldType = old->GetDocType();
    if (old->CountNumberOfViews() == 1) {
        // The save question comes first: a cancel leaves everything as it was.
        PrepareDocumentForDeletion(old);
        // The view is taken off the document before the document is deleted, so that the deletion
        // does not find this view among the document's views: the view is to live on.
        old->RemoveView(view);
        DeleteDocument(old);
    } else {
        old->RemoveView(view);
    }
    // Cleared before the next document is sought. The old one may be gone by now, and if the
    // search throws, DeleteView must not meet a view that still points to it.
    view->SetDocumentInstance(nullptr);
    Instance *instance = nullptr;
    try {
        instance = GetDocumentInstance(name, oldType, flags, nullptr);
    } catch (...) {
        DeleteView(view);
        throw;
    }
    view->SetDocumentInstance(instance);
    instance->AddView(view);
    // The view still shows the content and title of its former document; both are brought up to
    // date only now, when document and view know each other again.
    view->PerformUpdate();
    view->UpdateBorderTitle();
}

// --- finding or making the document ---------------------------------------------------------------

Instance *Manager::GetDocumentInstance(const KV_FileName &name, KVF_PLUGIN_DocumentType *documentType,
                                       uint32_t flags, KVF_PLUGIN_DocumentReadFilter *readFilter) {
    // Redirection is tried before the search by name, because a document taken over from a foreign
    // file carries a name of its own: looking for the foreign name would miss it. The caller's
    // read filter plays no part on that path.
    if (KVF_PLUGIN_DocumentReadRedirectionFilter *filter = Util_FindApplicableReadRedirectionFilter(name))
        return Util_GetRedirectedDocumentInstance(name, documentType, flags, filter);
    Instance *instance = Util_FindExistingDocumentInstance(name, documentType, flags);
    // Runs for a null instance too, since one of its two checks is about a document that is
    // missing. Only after it has passed may a new document be made.
    Util_PerformInstanceChecks(instance, flags, name);
    return instance ? instance : Util_GetNewDocumentInstance(name, documentType, flags, readFilter);
}

Instance *Manager::Util_FindExistingDocumentInstance(const KV_FileName &name,
                                                     KVF_PLUGIN_DocumentType *documentType, uint32_t) {
    Instance *instance = FindInstanceByName(name);
    // The type check sits inside the search, so an open document of the wrong type is reported as
    // such before the flags are looked at. A null document type accepts whatever is found.
    Util_PerformUnexpectedInstanceTypeCheck(instance, documentType, name);
    return instance;
}

// Answers false only if no document of that name is open. If one is open with a type other than
// the one asked for, the search throws instead of returning, so callers that pass a type must
// expect an exception.
bool Manager::Util_DoesDocumentInstanceExist(const KV_FileName &name, KVF_PLUGIN_DocumentType *documentType,
                                             uint32_t flags) {
    return Util_FindExistingDocumentInstance(name, documentType, flags) != nullptr;
}

void Manager::Util_PerformUnexpectedInstanceTypeCheck(Instance *instance,
                                                      KVF_PLUGIN_DocumentType *documentType,
                                                      const KV_FileName &name) {
    if (instance && documentType && instance->GetDocType() != documentType)
        Refuse("Document of wrong type",
               KV_Format(
                   "The document \"{$1}\" has an unexpected type.  This document was expected to be a {$2}, "
                   "but instead was a {$3}.",
                   name, documentType->GetName(), instance->GetDocType()->GetName()));
}

// Covers only whether the document is open; whether its file exists is judged later, in
// Util_GetNewDocumentInstance. The two flags exclude each other: with both set, an open document
// fails the first test and a missing one the second.
void Manager::Util_PerformInstanceChecks(Instance *instance, uint32_t flags, const KV_FileName &name) {
    if (instance && (flags & DocumentAccess_MustNotBeLoaded))
        Refuse(
            "Document already exists",
            KV_Format("An attempt to create a new document with the name {$1} was attempted, but a document "
                      "with that name already exists.",
                      name));
    if (!instance && (flags & DocumentAccess_MustBeLoaded))
        Refuse("Document not loaded",
               KV_Format(
                   "An attempt to access an existing document with the name \"{$1}\" was attempted, but that "
                   "document is not currently loaded into this application.",
                   name));
}

// The caller owns the result until it hands it to AddDocumentInstance. If Initialize, the naming
// or a later read throws, the pointer destroys the half-made document and the manager never hears
// of it. Initialize comes before the name is set, so SetFileName works on an initialized document.
KV_UniquePtr<Instance> Manager::CreateInstance(KVF_PLUGIN_DocumentType *documentType, const KV_FileName &name,
                                               int32_t reason) {
    KV_UniquePtr<Instance> instance(documentType->CreateNew());
    KV_AssertText(instance, "Instance", SourceFile);
    if (!instance)
        throw KV_Exception("Document not created", KV_Format("No document of type \"{$1}\" could be created.",
                                                             documentType->GetName()));
    instance->Initialize();
    instance->SetFileName(name, static_cast<Instance::FileNameChangeReasonType>(reason));
    return instance;
}

Instance *Manager::Util_GetNewDocumentInstance(KV_FileName name, KVF_PLUGIN_DocumentType *documentType,
                                               uint32_t flags, KVF_PLUGIN_DocumentReadFilter *readFilter) {
    // The name is a copy, so it can be filled in here. A default name has been made unique against
    // open documents and files, so a null name leads to the branch for a missing file: an empty
    // document, or a refusal if DocumentAccess_FileMustExist is set.
    if (name.IsNull())
        name = CreateDefaultFileName(
            documentType ? documentType->GetDefaultWriteFilter()->GetDefaultExtension()
                         : GetDefaultDocumentType()->GetDefaultReadFilter()->GetDefaultExtension());
    KV_AssertText(!FindInstanceByName(name), "not Util_DoesDocumentInstanceExist (aFileName)", SourceFile);

    KV_UniquePtr<Instance> instance;
    if (KV_FileUtils::FileExists(name)) {
        if (flags & DocumentAccess_FileMustNotExist)
            Refuse("File already exists",
                   KV_Format(
                       "An attempt to create a new file with the name \"{$1}\" was attempted, but this file "
                       "already exists.",
                       name));
        // Picks the filter to be asked first: the caller's, else one that claims the extension,
        // else the default type's. It is only a starting point, and DetermineReadFilter may return
        // a filter of quite another type.
        KVF_PLUGIN_DocumentReadFilter *candidate = readFilter;
        if (!candidate)
            candidate = GetMostProbableReadFilterByExtension(name.GetExtension());
        if (!candidate)
            candidate = GetDefaultDocumentType()->GetDefaultReadFilter();
        KVF_PLUGIN_DocumentReadFilter *reader = DetermineReadFilter(name, candidate);
        if (!reader)
            throw KVF_PLUGIN_UnrecognizedFormatError(name);
        // Checked before anything is created or read. The type compared is that of the filter that
        // recognized the content, so a file with a misleading extension is refused here if the
        // caller insisted on a type.
        if (documentType && reader->GetDocumentType() != documentType)
            Refuse(
                "File has unexpected format",
                KV_Format(
                    "The file \"{$1}\" contains an unexpected type of information.  It was expected to "
                    "contain a document of type \"{$2}\", but instead contains a document of type \"{$3}\".",
                    name, documentType->GetName(), reader->GetDocumentType()->GetName()));
        // The document is made from the reader's type, not from the requested one, which may be
        // null. It is read while still owned here, so a failed read leaves no partly filled
        // document in the manager.
        instance = CreateInstance(reader->GetDocumentType(), name, Instance::FileNameChangeReason_Load);
        reader->ReadFile(name, instance.Get());
    } else {
        if (flags & DocumentAccess_FileMustExist)
            Refuse("File does not exist",
                   KV_Format("An attempt to read the file \"{$1}\" was made, but this file does not exist.",
                             name));
        instance = CreateInstance(documentType ? documentType : GetDefaultDocumentType(), name,
                                  Instance::FileNameChangeReason_Load);
    }
    // The plain pointer must be taken before the move, which leaves the owning pointer empty.
    Instance *result = instance.Get();
    AddDocumentInstance(std::move(instance));
    return result;
}

KVF_PLUGIN_DocumentReadFilter *
Manager::GetMostProbableReadFilterByExtension(const KV_String &extension) const {
    // An empty extension matches nothing, neither here nor on the filter's side below; otherwise a
    // file without an extension would fall to the first filter that declares none. If several
    // filters claim the same extension, the first in the order of types and then of filters wins.
    const KV_String wanted = ComparableExtension(extension);
    if (wanted.IsEmpty())
        return nullptr;
    for (KVF_PLUGIN_DocumentType *type : TypesOf(GetDocumentTypeIterator()))
        for (KVF_PLUGIN_DocumentReadFilter *filter : ReadFiltersOf(type)) {
            bool found = false;
            ForEachInformation(filter->GetInformation(),
                               [&](const KVF_PLUGIN_DocumentFilterInformationType &info) {
                                   const KV_String own = ComparableExtension(info.Extension);
                                   found = found || (!own.IsEmpty() && own == wanted);
                               });
            if (found)
                return filter;
        }
    return nullptr;
}

KVF_PLUGIN_DocumentReadFilter *Manager::DetermineReadFilter(const KV_FileName &name,
                                                            KVF_PLUGIN_DocumentReadFilter *candidate) const {
    // The content decides; the extension only chose where the search starts.
    std::vector<KVF_PLUGIN_DocumentReadFilter *> order;
    // The order is the candidate, the other filters of its type, then the filters of the other
    // types. With types A (a1, a2) and B (b1, b2) and candidate b2, the files are tested by b2,
    // b1, a1, a2. Each filter is asked once, and the first to accept wins, so the order matters
    // when two filters would accept the same content.
    KVF_PLUGIN_DocumentType *candidateType = candidate ? candidate->GetDocumentType() : nullptr;
    if (candidate)
        order.push_back(candidate);
    if (candidateType)
        for (KVF_PLUGIN_DocumentReadFilter *filter : ReadFiltersOf(candidateType))
            if (filter != candidate)
                order.push_back(filter);
    for (KVF_PLUGIN_DocumentType *type : TypesOf(GetDocumentTypeIterator()))
        if (type != candidateType)
            for (KVF_PLUGIN_DocumentReadFilter *filter : ReadFiltersOf(type))
                order.push_back(filter);
    for (KVF_PLUGIN_DocumentReadFilter *filter : order)
        if (filter->FileHasThisFormat(name))
            return filter;
    return nullptr;
}

// --- foreign files taken over -----------------------------------------------------------------------

KVF_PLUGIN_DocumentReadRedirectionFilter *
Manager::Util_FindApplicableReadRedirectionFilter(const KV_FileName &name) {
    // Only a file on disk can be taken over. For a name without a file, GetDocumentInstance goes
    // on with the ordinary search and may make an empty document.
    if (!KV_FileUtils::FileExists(name))
        return nullptr;
    for (KVF_PLUGIN_DocumentType *type : TypesOf(GetDocumentTypeIterator()))
        for (KVF_PLUGIN_DocumentReadRedirectionFilter *filter : RedirectionFiltersOf(type)) {
            // Each filter gets its own copy of the name, so whatever it does to the copy reaches
            // neither the next filter nor the caller.
            KV_FileName candidate = name;
            if (filter->CanRedirectFile(candidate))
                return filter;
        }
    return nullptr;
}

Instance *Manager::Util_GetRedirectedDocumentInstance(const KV_FileName &name,
                                                      KVF_PLUGIN_DocumentType *documentType, uint32_t flags,
                                                      KVF_PLUGIN_DocumentReadRedirectionFilter *filter) {
    // Follows the same steps as GetDocumentInstance: find, check, then make. Opening the same
    // foreign file twice thus leads to the same document, provided the filter recognizes it as the
    // one made from that file.
    Instance *instance = Util_FindExistingRedirectedDocumentInstance(name, documentType, flags, filter);
    Util_PerformInstanceChecks(instance, flags, name);
    return instance ? instance : Util_GetNewRedirectedDocumentInstance(name, documentType, flags, filter);
}

Instance *
Manager::Util_FindExistingRedirectedDocumentInstance(const KV_FileName &name,
                                                     KVF_PLUGIN_DocumentType *documentType, uint32_t,
                                                     KVF_PLUGIN_DocumentReadRedirectionFilter *filter) {
    // The filter, not the name, decides whether an open document belongs to the foreign file,
    // because that document is filed under its own name.
    for (auto it = GetDocumentInstanceIterator(); it.IsValid(); it.Increment())
        if (filter->IsRedirectedInstance(it.Value(), name)) {
            Util_PerformUnexpectedInstanceTypeCheck(it.Value(), documentType, name);
            return it.Value();
        }
    return nullptr;
}

// Looks for a basis in three places, each tried only if the one before gave nothing: a file of the
// program's own kind beside the foreign one, the type's model document, and an empty document.
// Failures of the first two are reported but do not end the attempt. Whatever the basis, the
// filter then prepares it for the foreign file.
Instance *Manager::Util_GetNewRedirectedDocumentInstance(const KV_FileName &name,
                                                         KVF_PLUGIN_DocumentType *documentType, uint32_t,
                                                         KVF_PLUGIN_DocumentReadRedirectionFilter *filter) {
    KVF_PLUGIN_DocumentType *targetType = filter->GetRedirectDocType();
    KVF_PLUGIN_DocumentType *type = documentType ? documentType : targetType;
    KV_AssertText(type == targetType, "DocType == TargetDocType", SourceFile);

    // The own name is the foreign one with the type's default extension: if that were "new",
    // "Plan.old" would become "Plan.new". A file of that name may stem from an earlier takeover.
    KV_FileName ownName = name;
    ownName.SetExtension(type->GetDefaultWriteFilter()->GetDefaultExtension());
    Instance *instance = nullptr;
    if (!FindInstanceByName(ownName) && KV_FileUtils::FileExists(ownName)) {
        try {
            // Called directly rather than through GetDocumentInstance, so the own file is read as
            // an ordinary document and does not start another search for a redirection. The null
            // type accepts any content; whether it fits is for the filter to say.
            Instance *own =
                Util_GetNewDocumentInstance(ownName, nullptr, DocumentAccess_MustNotBeLoaded, nullptr);
            // Having the right name is not enough. A file that merely happens to be called so is
            // removed from the manager again, and since it still exists on disk,
            // MakeFilenameUnique below picks a different name instead of claiming that one.
            if (filter->IsRedirectedInstance(own, name))
                instance = own;
            else
                RemoveDocumentInstance(own);
        } catch (const KV_Exception &e) {
            KV_ReportError(e);
        }
    }
    if (!instance) {
        ownName = MakeFilenameUnique(ownName);
        const KV_FileName model = type->GetNewDocumentModelFilename();
        if (model.IsNotNull() && KV_FileUtils::FileExists(model)) {
            try {
                // The model is opened under its own name and renamed at once, so that the document
                // no longer stands for the model file.
                instance = GetDocumentInstance(model, type, DocumentAccess_FileMustExist, nullptr);
                instance->SetFileName(ownName, Instance::FileNameChangeReason_Rename);
            } catch (const KV_Exception &e) {
                KV_ReportError(e);
                instance = nullptr;
            }
        }
    }
    if (!instance) {
        KV_UniquePtr<Instance> fresh = CreateInstance(type, ownName, Instance::FileNameChangeReason_New);
        instance = fresh.Get();
        AddDocumentInstance(std::move(fresh));
    }
    filter->PrepareRedirectedInstance(instance, name);
    // Must come after PrepareRedirectedInstance and the renaming, whose changes are not the
    // user's: merely opening a foreign file should not leave a document marked as changed.
    instance->SetNeedsToBeSaved(false);
    return instance;
}

// --- names ------------------------------------------------------------------------------------------

// The number follows the base at once ("Unnamed2"), except after a base that ends in a digit: the
// digits would run together into another name's number ("Series1" and 1 would read as the grid
// "Series11" of a series), so " - " keeps it apart ("Series1 - 1").
KV_FileName Manager::MakeFilenameUnique(const KV_FileName &name) const {
    const KV_String base = name.GetBase();
    const bool endsInDigit = !base.IsEmpty() && base.GetLastChar() >= '0' && base.GetLastChar() <= '9';
    const KV_String separator = endsInDigit ? " - " : "";
    // A name that is free is returned as it came, and no number is used up. Otherwise each try
    // starts again from the original base, so numbers do not pile up: if "Unnamed" is taken and
    // Count is 4, the tries are "Unnamed5", "Unnamed6", not "Unnamed56". Both open documents and
    // files are checked, since an open document need not have a file yet.
    KV_FileName result = name;
    while (FindInstanceByName(result) || KV_FileUtils::FileExists(result)) {
        ++Count;
        result.SetBase(base + separator + KV_ToString(Count));
    }
    return result;
}

KV_FileName Manager::CreateDefaultFileName(const KV_String &extension) const {
    KV_AssertText(!extension.IsEmpty(), "not anExtension.IsEmpty ()", SourceFile);
    // Filters may give the extension with or without its dot; taking it off here keeps "abc" and
    // ".abc" from producing different names, the second with two dots.
    const KV_String bare =
        (!extension.IsEmpty() && extension.GetFirstChar() == '.') ? extension.Remainder(1) : extension;
    KV_AssertText(!bare.IsEmpty(), "not Extension.IsEmpty ()", SourceFile);
    return MakeFilenameUnique(KV_FileName(KV_GetDefaultName() + "." + bare));
}

// Recognizes the names made by CreateDefaultFileName by cutting the digits off the end. If the
// default name is "Unnamed", then "Unnamed", "unnamed2" and "Unnamed12" all match, while
// "Unnamed2b" does not, because its digits are not at the end. A base of digits only shrinks to
// length 0, where the loop stops.
bool Manager::IsDefaultFileName(const KV_FileName &name) const {
    KV_String base = KV_StringSubs::StripQuotes(name.GetBase(), '"', '"');
    int32_t length = base.GetLength();
    while (length > 0 && base.GetCharPtr()[length - 1] >= '0' && base.GetCharPtr()[length - 1] <= '9')
        --length;
    return base.Left(length).CompareTo(KV_GetDefaultName(), KV_String::CaseCompare_Ignore) == 0;
}

// --- New, Open and the command line -------------------------------------------------------------------

KVF_PLUGIN_DocumentViewGlyph *
Manager::HandleNewRequest(KVF_PLUGIN_DocumentType *documentType, KVF_PLUGIN_DocumentViewType *viewType,
                          const KV_FileName &name, KVF_PLUGIN_DocumentInstanceInitializationToken *token) {
    KV_InhibitErrorReporting inhibit;
    KV_AssertText(documentType, "aDocumentType", SourceFile);
    if (!viewType)
        viewType = documentType->GetDefaultViewType();
    // A given name is a wish, not a demand: if it is taken, a number is added to it. The name is
    // settled before the model is opened, so both ways below use the same one.
    const KV_FileName newName =
        name.IsNull() ? CreateDefaultFileName(documentType->GetDefaultWriteFilter()->GetDefaultExtension())
                      : MakeFilenameUnique(name);

    const KV_FileName model = documentType->GetNewDocumentModelFilename();
    if (model.IsNotNull() && KV_FileUtils::FileExists(model)) {
        try {
            // The model's content becomes the new document: it is read, renamed and given the
            // token within GetDocumentView. If it cannot be opened, the error is reported and the
            // user still gets an empty document from the code below.
            if (KVF_PLUGIN_DocumentViewGlyph *view =
                    GetDocumentView(model, viewType, documentType,
                                    DocumentAccess_AlwaysNewView | DocumentAccess_FileMustExist, nullptr,
                                    KV_FileName(newName.GetAbsolutePathName()), token))
                return view;
        } catch (const KV_Exception &e) {
            KV_ReportError(e);
        }
    }

    KV_UniquePtr<Instance> fresh = CreateInstance(documentType, newName, Instance::FileNameChangeReason_New);
    // The token is accepted while the document is still owned here, so if that throws, the
    // document is destroyed and never becomes known to the manager.
    if (token)
        fresh->AcceptInitToken(token);
    Instance *instance = fresh.Get();
    AddDocumentInstance(std::move(fresh));
    // A document started from the user's choices counts as changed.
    if (token)
        instance->SetNeedsToBeSaved(true);
    return CreateBoundView(instance, viewType);
}

void Manager::HandleOpenRequest(KVF_PLUGIN_DocumentType *documentType,
                                KVF_PLUGIN_DocumentViewType *viewType) {
    KVF_FileNameQueryDialogBox dialog;
    dialog.SetQueryMode(KVF_FileNameQueryDialogBox::QueryMode_Open);
    dialog.SetOptionsFolderName(OptionsFolderName);

    // A given type narrows the extensions and filters on offer. "All files" is still added, so a
    // file of another type can be chosen; GetDocumentView then refuses it by its content.
    const std::vector<KVF_PLUGIN_DocumentType *> types =
        documentType ? std::vector<KVF_PLUGIN_DocumentType *>{documentType}
                     : TypesOf(GetDocumentTypeIterator());

    // Every extension once, in the order first met.
    std::vector<KV_String> extensions;
    // Compares the normalized forms, so ".TXT" from one filter and "txt" from another yield a
    // single entry in the combined list.
    const auto collect = [&](const KVF_PLUGIN_DocumentFilterInformationType &info) {
        const KV_String extension = ComparableExtension(info.Extension);
        if (extension.IsEmpty())
            return;
        for (const KV_String &known : extensions)
            if (known == extension)
                return;
        extensions.push_back(extension);
    };
    for (KVF_PLUGIN_DocumentType *type : types) {
        for (KVF_PLUGIN_DocumentReadFilter *filter : ReadFiltersOf(type))
            ForEachInformation(filter->GetInformation(), collect);
        for (KVF_PLUGIN_DocumentReadRedirectionFilter *filter : RedirectionFiltersOf(type))
            ForEachInformation(filter->GetInformation(), collect);
    }

    // The entries live while the dialog runs; the dialog hands back the chosen one.
    std::list<ReadFilterInfo> entries;
    // The dialog keeps the address of each entry, so entries must not move when more are added. A
    // std::list guarantees that; a vector could reallocate and leave the dialog with dangling
    // pointers.
    const auto add = [&](const KV_String &description, const KV_String &extension,
                         KVF_PLUGIN_DocumentReadFilter *reader) {
        entries.push_back({description, reader});
        dialog.AddFilter(description, extension, &entries.back(),
                         description == DefaultReadFilterShortDescription);
    };
    if (!extensions.empty()) {
        // Joins the extensions with commas and no blanks, for example "txt,csv", with no comma
        // before the first.
        KV_String all;
        for (const KV_String &extension : extensions)
            all += (all.IsEmpty() ? KV_String() : KV_String(",")) + extension;
        add(AllRecognizedFileTypes, all, nullptr);
    }
    for (KVF_PLUGIN_DocumentType *type : types) {
        for (KVF_PLUGIN_DocumentReadFilter *filter : ReadFiltersOf(type))
            ForEachInformation(filter->GetInformation(),
                               [&](const KVF_PLUGIN_DocumentFilterInformationType &info) {
                                   add(info.ShortDescription, info.Extension, filter);
                               });
        for (KVF_PLUGIN_DocumentReadRedirectionFilter *filter : RedirectionFiltersOf(type))
            ForEachInformation(filter->GetInformation(),
                               [&](const KVF_PLUGIN_DocumentFilterInformationType &info) {
                                   // Redirection filters are offered without a reader, as they are
                                   // not read filters. GetDocumentInstance finds the applicable
                                   // one again from the chosen file.
                                   add(info.ShortDescription, info.Extension, nullptr);
                               });
    }
    add(AllFiles, "*", nullptr);

    dialog.SetTitle(KV_StringSubs::Capitalize(documentType ? KV_Format("Open {$1}", documentType->GetName())
                                                           : KV_String("Open file"),
                                              KV_StringSubs::Capitalization_Title));
    dialog.Run();

    KVF_PLUGIN_DocumentReadFilter *reader = nullptr;
    // The choice is remembered before the document is opened, so it is preselected next time even
    // if opening fails. A null reader, as with "All files", leaves the first guess to the
    // extension.
    if (const auto *chosen = static_cast<const ReadFilterInfo *>(dialog.GetSelectedFilter())) {
        DefaultReadFilterShortDescription = chosen->ShortDescription;
        reader = chosen->ReadFilter;
    }
    // Must precede GetDocumentView, which would simply return the open document: this gives the
    // document its chance to react to being opened once more.
    if (Instance *open = FindInstanceByName(dialog.GetFileName()))
        open->PrepareToBeOpenedAgain();
    GetDocumentView(dialog.GetFileName(), viewType, documentType, 0, reader, KV_FileName(), nullptr);
}

void Manager::LoadDocumentsSpecifiedOnCommandLine() {
    for (KV_CommandLine_UnrecognizedElementIter it(KV_CommandLine_UnrecognizedElementIter::Subset_Final);
         it.IsAnother(); it.AdvanceToNext()) {
        const KV_String element = it.GetElement();
        // An element like "-x" is taken as an option and stays unrecognized, unless a file of
        // exactly that name exists, in which case it is opened. Elements without the dash are
        // always tried as files, so a mistyped name is reported rather than skipped.
        if (element.BeginsWith("-") && !KV_FileUtils::FileExists(KV_FileName(element)))
            continue;
        LoadCommandLineDocument(KV_FileName(element));
        // Also reached when the document could not be opened, because LoadCommandLineDocument has
        // reported the KV_Exception itself. The element was understood as a file name and is not
        // left over as unknown.
        it.SetRecognized();
    }
}

// A document that cannot be opened is told as File Open tells it, and the program goes on
// without it.
void Manager::LoadCommandLineDocument(const KV_FileName &name) {
    try {
        // DocumentAccess_FileMustExist matters here: without it, a name with no file behind it
        // would quietly open an empty document. With no types given, the file's content decides
        // the document type, and that type decides the view.
        GetDocumentView(name, nullptr, nullptr, DocumentAccess_FileMustExist, nullptr, KV_FileName(),
                        nullptr);
    } catch (const KV_Exception &error) {
        KV_ReportCommandLineError(error);
    }
}
