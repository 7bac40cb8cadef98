#pragma once
// One open plot document. It reaches its plot through the plot handle of its file, shared with
// every other document and tool that opened the same file: a write access through any handle
// brings the views of all of them up to date. The document answers the commands that open the
// plot's primary grid and the contour-area report.

#include "KVF_PLUGIN_DocumentInstance.h"
#include "Lumara_PlotHandle.h"

class LumaraPlotDocumentInstance : public KVF_PLUGIN_DocumentInstance {
public:
    explicit LumaraPlotDocumentInstance(KVF_PLUGIN_DocumentType *type);
    ~LumaraPlotDocumentInstance() override;

    KV_UID GetChecksum() const override;
    void AcceptInitToken(KVF_PLUGIN_DocumentInstanceInitializationToken *token) override;
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
    void SetFileName(const KV_FileName &name, FileNameChangeReasonType reason) override;
    // The folder of the plot's primary grid when it names an existing file by its whole path, else
    // the user's documents.
    KV_String GetFolderForFirstSave() const override;
    // Asks whether to save the primary grid when this plot is its only user and it was changed.
    void PrepareForDeletion() const override;

    const LumaraPlot &AccessPlot_ReadOnly() const;
    // Notes the state change, then begins the one write access; every change of the plot is
    // bracketed by these two calls.
    LumaraPlot &AccessPlot_ReadWrite_Begin();
    void AccessPlot_ReadWrite_End();
    LumaraPlotHandle &AccessPlotHandle() { return PlotHandle; }
    const LumaraPlotHandle &AccessPlotHandle() const { return PlotHandle; }

    void DisplayPrimaryGrid();

    // The question asked before a changed grid is closed with its last plot; true for Yes, false
    // for No, and Cancel throws the user's cancel.
    static bool QueryUserForPrimaryGridSave(const KV_FileName &gridFileName);
    // Whether the plot file, whose values named here cannot be read as stored, is to be opened with
    // those values at their defaults.
    static bool QueryUserForOpeningAtDefaults(const KV_FileName &plotFileName,
                                              const std::vector<KV_String> &values);

private:
    void DataChangedCallback();
    void BindHandle(const LumaraPlotHandle &handle);
    // The handle of a plot file being opened. A file damaged only by values that cannot be read as
    // stored is offered to be opened with those at their defaults: the document is then changed,
    // and the file keeps its bytes until it is saved.
    LumaraPlotHandle OpenPlotHandle(const KV_FileName &name);

    LumaraPlotHandle PlotHandle;
};
