#pragma once
// Grid files as documents of the plotter: the document type "Grid" with its one read filter and
// its two write filters (the binary and the ASCII form of the grid format), and the document
// instance, which holds a handle on the grid data shared by everyone who opened the same file.
// Changes of the tree are bracketed by a read-write begin and end, which mark the document as
// needing to be saved and refresh its views; saving writes in the form the chosen filter names.

#include "KVF_PLUGIN_DocumentFilters.h"
#include "KVF_PLUGIN_DocumentInstance.h"
#include "KVF_PLUGIN_DocumentType.h"
#include "Lumara_PlotCommands.h"
#include "SRBGF_SectionTreeDataHandle.h"

#include <vector>

class LumaraGridDocumentInstance;

// Who makes a new plot of a grid document: the plot document's commands install it at start-up,
// since the grid document lies below the plot document. Without one the command reports that
// plots cannot be made.
using LumaraGridDocument_CreatePlotFunction = void (*)(const LumaraGridDocumentInstance *grid);
void LumaraGridDocument_SetCreatePlotFunction(LumaraGridDocument_CreatePlotFunction function);

// The format code of a grid handle: which form the grid is written in.
enum LumaraGridFormatType : SRBGF_SectionTreeHandle_FormatInfoType {
    LumaraGridFormat_Binary = 0,
    LumaraGridFormat_ASCII = 1,
};

// The two write filters are singletons: the grid document names them as its preferred filter.
class LumaraSRBGFFormatGridDocumentWriteFilter : public KVF_PLUGIN_DocumentWriteFilter {
public:
    LumaraSRBGFFormatGridDocumentWriteFilter();
    ~LumaraSRBGFFormatGridDocumentWriteFilter() override;
    KV_ReadOnlyIterator<InformationType> GetInformation() const override;
    // The grid library writes beside the target and renames, so a failed write keeps the old file.
    void WriteToFile(const KV_FileName &fileName, KVF_PLUGIN_DocumentInstance *instance) override;
    static LumaraSRBGFFormatGridDocumentWriteFilter *GetTheInstance();
};

class LumaraSRAGFFormatGridDocumentWriteFilter : public KVF_PLUGIN_DocumentWriteFilter {
public:
    LumaraSRAGFFormatGridDocumentWriteFilter();
    ~LumaraSRAGFFormatGridDocumentWriteFilter() override;
    KV_ReadOnlyIterator<InformationType> GetInformation() const override;
    void WriteToFile(const KV_FileName &fileName, KVF_PLUGIN_DocumentInstance *instance) override;
    static LumaraSRAGFFormatGridDocumentWriteFilter *GetTheInstance();
};

// Recognises every form the grid library reads; the grid itself is read when the document gets
// its name, so ReadFile has nothing left to do.
class LumaraSRBGFFormatGridDocumentReadFilter : public KVF_PLUGIN_DocumentReadFilter {
public:
    using KVF_PLUGIN_DocumentReadFilter::KVF_PLUGIN_DocumentReadFilter;
    KV_ReadOnlyIterator<InformationType> GetInformation() const override;
    bool FileHasThisFormat(const KV_FileName &fileName) override;
    void ReadFile(const KV_FileName &, KVF_PLUGIN_DocumentInstance *) override {}
};

class LumaraGridDocumentType : public KVF_PLUGIN_DocumentType {
public:
    KV_String GetName() const override { return "Grid"; }
    KV_String GetShortDescription() const override { return "Grid"; }
    KV_String GetLongDescription() const override { return "Grid"; }
    KVF_PLUGIN_DocumentInstance *CreateNew() override;
    void Init_AddViewTypes() override;
    void Init_AddWriteFilters() override;
    void Init_AddReadFilters() override;
    // The "&Grid" submenu in the document-type section: the grid transformations, then "Create
    // &Plot of This Grid".
    void Init_InitializeMainMenuLinks(KVF_PLUGIN_AppMainMenu *menu) override;
};

class LumaraGridDocumentInstance : public KVF_PLUGIN_DocumentInstance {
public:
    explicit LumaraGridDocumentInstance(KVF_PLUGIN_DocumentType *documentType);

    void Initialize() override {}
    // The ASCII filter for a grid read from an ASCII file, else the binary one: Save As offers it
    // first.
    KVF_PLUGIN_DocumentWriteFilter *GetDefaultWriteFilter() override;
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
    // New and Load bind the handle of the name (reading the file when it exists; read errors pass
    // on); Rename keeps the data under the new name.
    void SetFileName(const KV_FileName &name, FileNameChangeReasonType reason) override;
    // Opened again with unsaved changes: the user picks the open grid, kept as it is, or the file as
    // it was last saved, which this document then shows (a plot holding the changed grid keeps it).
    void PrepareToBeOpenedAgain() override;

    const SRBGF_SectionTree &AccessSectionTree_ReadOnly() const;
    SRBGF_SectionTree &AccessSectionTree_ReadWrite_Begin();
    void AccessSectionTree_ReadWrite_End();
    const SRBGF_SectionTreeHandle &AccessSectionTreeHandle() const { return Handle; }
    SRBGF_SectionTreeHandle &AccessSectionTreeHandle() { return Handle; }
    void CreateNewPlotOfThisGrid() const;

private:
    void DataChangedCallback();

    SRBGF_SectionTreeHandle Handle;
};
