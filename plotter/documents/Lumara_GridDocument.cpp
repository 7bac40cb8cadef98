/*
 * Connects grid files to the plotter's document framework. The document type creates the instances
 * and registers the filters, the view type and the menu; an instance gets its data when
 * SetFileName binds its handle to a file. For saving, both write filters call one shared routine
 * that puts their format code on the handle and saves it under the name it is already bound to.
 * The same code later decides which filter is the default. The write filters and the plot-creating
 * function are reached through file-wide pointers, which stay null until the filters are
 * constructed and the function is installed.
 */
#include "Lumara_GridDocument.h"

#include "Lumara_StandardGridDocumentViewGlyph.h"

#include "KVF_MenuElement.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_ToString.h"
#include "SRBGFxKVF_SectionTreeTransformation.h"

namespace {
constexpr char SourceFile[] = "plotter/documents/Lumara_GridDocument";

// The version the filters' descriptions name; the files carry the grid library's own number.
constexpr int32_t DescribedMajorVersion = 2;
constexpr int32_t DescribedMinorVersion = 5;
const KV_String GridExtension = "grd";

using Information = KVF_PLUGIN_DocumentFilterInformationType;

// The iterator is handed a pointer into the vector, so the list has to outlive it and must not
// grow meanwhile; the callers pass function-local statics, which meet both conditions.
KV_ReadOnlyIterator<Information> IterateOver(const std::vector<Information> &list) {
    return KV_ReadOnlyIterator<Information>(new KV_ArrayIteratorReference<Information>(
        const_cast<Information *>(list.data()), static_cast<int32_t>(list.size())));
}

// For the family "SRBGF" and the form "Binary" this gives "SRBGF 2.5 Binary Grid Format".
KV_String WrittenFormatDescription(const KV_String &family, const KV_String &form) {
    return family + " " + KV_ToString(DescribedMajorVersion) + "." + KV_ToString(DescribedMinorVersion) +
           " " + form + " Grid Format";
}

// Set by the filters' constructors and cleared by their destructors. These pointers own nothing:
// the filters are handed to the document type in unique pointers.
LumaraSRBGFFormatGridDocumentWriteFilter *TheBinaryWriteFilter = nullptr;
LumaraSRAGFFormatGridDocumentWriteFilter *TheASCIIWriteFilter = nullptr;
LumaraGridDocument_CreatePlotFunction TheCreatePlotFunction = nullptr;

// The shared steps of both write filters: the format code decides the form, and setting it marks
// the grid modified, so that a grid nobody changed is written all the same.
void WriteGridDocument(const KV_FileName &fileName, KVF_PLUGIN_DocumentInstance *instance,
                       LumaraGridFormatType format) {
    // An instance of another document type trips the assertion, and the return after it keeps the
    // null pointer from being used if execution goes on.
    auto *grid = dynamic_cast<LumaraGridDocumentInstance *>(instance);
    KV_AssertText(grid, "GridDocumentInstance", SourceFile);
    if (!grid)
        return;
    // Save takes no file name and writes under the name the handle is bound to, so for a new name
    // the handle must have been rebound, as SetFileName does on a rename, before the filter runs.
    KV_AssertText(fileName == grid->AccessSectionTreeHandle().GetFileName(),
                  "FileName == GridDocumentInstance->AccessSectionTreeHandle().GetFileName()", SourceFile);
    grid->AccessSectionTreeHandle().SetFormatInfo(format);
    // If this throws, the lines after it are skipped and the document keeps its changed mark.
    grid->AccessSectionTreeHandle().Save();
    // The views' titles drop their changed mark.
    grid->SetNeedsToBeSaved(false);
    grid->QueueViewsUpdate();
}
// The handle's format code: the shared instance keeps it beside the tree.
SRBGF_SectionTreeHandle_FormatInfoType FormatOf(const SRBGF_SectionTreeHandle &handle) {
    using Instance = SRBGF_SectionTreeHandle::Instance;
    // The handle must hold data here, since the instance is read through the pointer;
    // GetDefaultWriteFilter tests IsNotNull first for that reason.
    return static_cast<const Instance *>(handle.Imp_AccessData_ReadOnly())->FormatInfo;
}
} // namespace

// The function installed last is the one used; null brings back the state in which
// CreateNewPlotOfThisGrid throws.
void LumaraGridDocument_SetCreatePlotFunction(LumaraGridDocument_CreatePlotFunction function) {
    TheCreatePlotFunction = function;
}

// ---- write filters ----

LumaraSRBGFFormatGridDocumentWriteFilter::LumaraSRBGFFormatGridDocumentWriteFilter() {
    KV_AssertText(TheBinaryWriteFilter == nullptr, "TheInstance == nullptr", SourceFile);
    TheBinaryWriteFilter = this;
}
LumaraSRBGFFormatGridDocumentWriteFilter::~LumaraSRBGFFormatGridDocumentWriteFilter() {
    // Only the registered filter clears the pointer, so an older filter that goes away does not
    // remove the registration of one constructed after it.
    if (TheBinaryWriteFilter == this)
        TheBinaryWriteFilter = nullptr;
}
// Null before the document type has added its write filters and after the filter is destroyed.
LumaraSRBGFFormatGridDocumentWriteFilter *LumaraSRBGFFormatGridDocumentWriteFilter::GetTheInstance() {
    return TheBinaryWriteFilter;
}
KV_ReadOnlyIterator<Information> LumaraSRBGFFormatGridDocumentWriteFilter::GetInformation() const {
    static const std::vector<Information> list{{GridExtension, WrittenFormatDescription("SRBGF", "Binary")}};
    return IterateOver(list);
}
void LumaraSRBGFFormatGridDocumentWriteFilter::WriteToFile(const KV_FileName &fileName,
                                                           KVF_PLUGIN_DocumentInstance *instance) {
    WriteGridDocument(fileName, instance, LumaraGridFormat_Binary);
}

LumaraSRAGFFormatGridDocumentWriteFilter::LumaraSRAGFFormatGridDocumentWriteFilter() {
    KV_AssertText(TheASCIIWriteFilter == nullptr, "TheInstance == nullptr", SourceFile);
    TheASCIIWriteFilter = this;
}
LumaraSRAGFFormatGridDocumentWriteFilter::~LumaraSRAGFFormatGridDocumentWriteFilter() {
    if (TheASCIIWriteFilter == this)
        TheASCIIWriteFilter = nullptr;
}
LumaraSRAGFFormatGridDocumentWriteFilter *LumaraSRAGFFormatGridDocumentWriteFilter::GetTheInstance() {
    return TheASCIIWriteFilter;
}
KV_ReadOnlyIterator<Information> LumaraSRAGFFormatGridDocumentWriteFilter::GetInformation() const {
    static const std::vector<Information> list{{GridExtension, WrittenFormatDescription("SRAGF", "ASCII")}};
    return IterateOver(list);
}
void LumaraSRAGFFormatGridDocumentWriteFilter::WriteToFile(const KV_FileName &fileName,
                                                           KVF_PLUGIN_DocumentInstance *instance) {
    WriteGridDocument(fileName, instance, LumaraGridFormat_ASCII);
}

// ---- read filter ----

KV_ReadOnlyIterator<Information> LumaraSRBGFFormatGridDocumentReadFilter::GetInformation() const {
    // Four descriptions share one extension, so the file's name cannot tell the forms apart;
    // FileHasThisFormat puts that question to the grid library instead.
    static const std::vector<Information> list{
        {GridExtension, "SRBGF " + KV_ToString(DescribedMajorVersion) + ".x Binary Grid Format"},
        {GridExtension, "SRAGF " + KV_ToString(DescribedMajorVersion) + ".x ASCII Grid Format"},
        {GridExtension, "SRBGF 1.1 Format"},
        {GridExtension, "SONDREL 6.3 ASCII Grid File Format"},
    };
    return IterateOver(list);
}
bool LumaraSRBGFFormatGridDocumentReadFilter::FileHasThisFormat(const KV_FileName &fileName) {
    return SRBGF_ContainsSectionTree(fileName);
}

// ---- document type ----

KVF_PLUGIN_DocumentInstance *LumaraGridDocumentType::CreateNew() {
    return new LumaraGridDocumentInstance(this);
}

void LumaraGridDocumentType::Init_AddViewTypes() {
    AddViewType(KV_UniquePtr<KVF_PLUGIN_DocumentViewType>(new LumaraStandardGridDocumentViewType));
}
void LumaraGridDocumentType::Init_AddWriteFilters() {
    // Constructing a filter also fills the pointer behind its GetTheInstance, so this may run only
    // once while the filters live: a second run would trip their constructors' assertions.
    AddWriteFilter(
        KV_UniquePtr<KVF_PLUGIN_DocumentWriteFilter>(new LumaraSRBGFFormatGridDocumentWriteFilter));
    AddWriteFilter(
        KV_UniquePtr<KVF_PLUGIN_DocumentWriteFilter>(new LumaraSRAGFFormatGridDocumentWriteFilter));
}
void LumaraGridDocumentType::Init_AddReadFilters() {
    AddReadFilter(
        KV_UniquePtr<KVF_PLUGIN_DocumentReadFilter>(new LumaraSRBGFFormatGridDocumentReadFilter(this)));
}

void LumaraGridDocumentType::Init_InitializeMainMenuLinks(KVF_PLUGIN_AppMainMenu *menu) {
    // Returning before the first element is allocated leaves nothing behind that no menu would
    // hold.
    if (!menu)
        return;
    auto *submenu = new KVF_SubmenuParentMenuElement("&Grid");
    auto *separated = new KVF_SeparatedGroupMenuElement;
    auto *transformations = new KVF_GroupMenuElement;
    SRBGFxKVF_SectionTreeTransformation_BuildMenu(transformations);
    separated->Add(transformations, KVF_MenuElement::AddPosition_LastChild);
    // HandleCommand and HandleUpdate below recognise these two message types by dynamic_cast, so
    // replacing either type here means changing its handler too.
    separated->Add(new KVF_StandardTextMenuElement(
                       "Create &Plot of This Grid", new Lumara_Grid_CreateNewPlotOfThisGridCommandMessage,
                       new Lumara_Grid_CreateNewPlotOfThisGridCommandUpdateMessage),
                   KVF_MenuElement::AddPosition_LastChild);
    submenu->Add(separated, KVF_MenuElement::AddPosition_LastChild);
    menu->AddElement(submenu, KVF_PLUGIN_AppMainMenu::MenuSection_DocTypeSpecific,
                     KVF_PLUGIN_AppMainMenu::SectionLocation_Last);
}

// ---- document instance ----

LumaraGridDocumentInstance::LumaraGridDocumentInstance(KVF_PLUGIN_DocumentType *documentType)
    : KVF_PLUGIN_DocumentInstance(documentType) {
    // Set once, here; the later assignments to Handle in SetFileName and PrepareToBeOpenedAgain
    // rely on the callback surviving them.
    Handle.SetDataChangedCallback(KV_Functor<void>(this, &LumaraGridDocumentInstance::DataChangedCallback));
}

void LumaraGridDocumentInstance::DataChangedCallback() {
    NoteStateChange();
}

const SRBGF_SectionTree &LumaraGridDocumentInstance::AccessSectionTree_ReadOnly() const {
    return Handle.AccessData_ReadOnly();
}
// The change is noted before the tree is handed out, so it counts even if the caller then alters
// nothing. Each call needs its AccessSectionTree_ReadWrite_End, on error paths too, since the
// plain reference returned here cannot close the bracket by itself.
SRBGF_SectionTree &LumaraGridDocumentInstance::AccessSectionTree_ReadWrite_Begin() {
    NoteStateChange();
    KV_AssertText(Handle.IsNotNull(), "IsNotNull()", SourceFile);
    return Handle.AccessData_ReadWrite_Begin();
}
void LumaraGridDocumentInstance::AccessSectionTree_ReadWrite_End() {
    Handle.Imp_AccessData_ReadWrite_End();
}

void LumaraGridDocumentInstance::SetFileName(const KV_FileName &name, FileNameChangeReasonType reason) {
    // The base class is given the name before the handle is bound, so when reading the file
    // throws, the base class has already been told the new name.
    KVF_PLUGIN_DocumentInstance::SetFileName(name, reason);
    switch (reason) {
    case FileNameChangeReason_New:
    case FileNameChangeReason_Load:
        // Assignment keeps this document's data-changed callback.
        Handle = SRBGF_GetSectionTreeHandleOfNamedFile(name, 0);
        break;
    case FileNameChangeReason_Rename:
        Handle.BindDataToNewFileName(name);
        break;
    default:
        KV_AssertFailed("false", SourceFile);
    }
}

void LumaraGridDocumentInstance::PrepareToBeOpenedAgain() {
    const KV_FileName name = GetFileName();
    // There is a choice to offer only when the handle has data, that data is unsaved and changed
    // in memory, and a file exists to go back to. In all other cases the open grid stays as it is
    // and the user is not asked.
    if (Handle.IsNull() || !Handle.NeedsToBeSaved() || !SRBGF_IsSectionTreeChangedInMemory(name) ||
        !KV_FileUtils::FileExists(name))
        return;
    // Any answer other than the file leaves the handle and the changed mark untouched.
    if (SRBGF_ChooseBetweenOpenGridAndFile(name) != SRBGF_UnsavedGridChoice_UseFile)
        return;
    // Held by this document alone, the changed grid gives way to the file, read anew and shared
    // again; held by a plot too, it stays the plot's and this document takes a copy of the file.
    const uint32_t options = KVEX_GetDataView_FileMustExist |
                             (Handle.CountNumViews() > 1 ? uint32_t(KVEX_GetDataView_OwnCopyOfFile) : 0u);
    // Assigning an empty handle first gives up this document's hold on the changed grid before the
    // file is asked for again. The views have to be counted earlier, while this document is still
    // among them: a count of 1 means nobody else holds the grid and only FileMustExist is passed,
    // while a count of 2 adds OwnCopyOfFile.
    Handle = SRBGF_SectionTreeHandle();
    Handle = SRBGF_GetSectionTreeHandle(name, options);
    SetNeedsToBeSaved(false);
    QueueViewsUpdate();
}

KVF_PLUGIN_DocumentWriteFilter *LumaraGridDocumentInstance::GetDefaultWriteFilter() {
    // The null test comes first because FormatOf reads the handle's data. A document without data
    // falls through to the binary filter.
    if (Handle.IsNotNull() && FormatOf(Handle) == LumaraGridFormat_ASCII)
        return LumaraSRAGFFormatGridDocumentWriteFilter::GetTheInstance();
    return LumaraSRBGFFormatGridDocumentWriteFilter::GetTheInstance();
}

void LumaraGridDocumentInstance::CreateNewPlotOfThisGrid() const {
    if (!TheCreatePlotFunction)
        throw KV_Exception("Cannot create plot", "This program has no plot document type.");
    TheCreatePlotFunction(this);
}

void LumaraGridDocumentInstance::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    KVF_PLUGIN_DocumentInstance::HandleCommand(message, secondTry);
    // The base class has had the message first and may have claimed it. A second try is ignored,
    // because this class already looked at the message on the first one.
    if (message.IsHandled() || secondTry)
        return;
    if (dynamic_cast<Lumara_Grid_CreateNewPlotOfThisGridCommandMessage *>(&message)) {
        // Marked before the plot is made, so the message already counts as handled if
        // CreateNewPlotOfThisGrid throws.
        message.SetHandled();
        CreateNewPlotOfThisGrid();
    }
}

void LumaraGridDocumentInstance::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    KVF_PLUGIN_DocumentInstance::HandleUpdate(message, secondTry);
    if (message.IsHandled() || secondTry)
        return;
    // Enabling does not depend on whether a plot-creating function is installed: without one the
    // item can still be chosen, and the command then explains itself through its exception.
    if (auto *update = dynamic_cast<Lumara_Grid_CreateNewPlotOfThisGridCommandUpdateMessage *>(&message)) {
        update->Enabled = true;
        update->SetHandled();
    }
}
