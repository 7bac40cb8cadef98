#pragma once
// The standard view of a plot document: a map picture of the plot in a workspace item. It edits
// the plot's options through the plot options dialog and applies them, redrawing in place, going
// to the home view or keeping the same ground in view as the change demands; it exports the
// picture to GIS files and writes the plot's legend as a formatted document for printing.

#include "KVF_PLUGIN_DocumentViewGlyph.h"
#include "KVF_PLUGIN_DocumentViewType.h"

#include <memory>

class LumaraGISPictureGlyph;
class LumaraPicture;
class LumaraPlotDocumentInstance;
class LumaraPlotOptionsSet;

class LumaraStandardPlotDocumentViewType : public KVF_PLUGIN_DocumentViewType {
public:
    LumaraStandardPlotDocumentViewType();
    ~LumaraStandardPlotDocumentViewType() override;
    static LumaraStandardPlotDocumentViewType &GetTheInstance();

    KVF_PLUGIN_DocumentViewGlyph *CreateNew() override;

private:
    static LumaraStandardPlotDocumentViewType *TheInstance;
};

class LumaraStandardPlotDocumentViewGlyph : public KVF_PLUGIN_DocumentViewGlyph {
public:
    explicit LumaraStandardPlotDocumentViewGlyph(KVF_PLUGIN_DocumentViewType *viewType);
    ~LumaraStandardPlotDocumentViewGlyph() override;

    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
    KVF_Glyph *Init_CreateClient() override;
    KVF_ButtonImage GetBitmap() const override;
    bool CanWriteDocument() const override { return true; }
    void WriteDocument(KVFO_DocumentStream &stream) const override;

    LumaraPlotDocumentInstance *GetPlotDocumentInstance() const;
    LumaraGISPictureGlyph *GetPictureGlyph() const { return PictureGlyph; }

    // Runs the plot options dialog on a copy of the plot's options with the mode flags.
    void EditPlotOptions(uint32_t flags);
    // Applies the options when they differ from the plot's, and moves the view as they demand.
    void ApplyNewPlotOptions(const LumaraPlotOptionsSet &options);
    void HandleExportToGISRequest(bool displayOptionsDialogBox);
    void HandleCreateMovieRequest();

private:
    std::unique_ptr<LumaraPicture> Picture;
    LumaraGISPictureGlyph *PictureGlyph = nullptr;
};

// Whether a change from the old to the new options moves the view to its home view: the grid, the
// home view settings or the rotation changed.
bool Lumara_PlotOptionsChangeHomeView(const LumaraPlotOptionsSet &oldOptions,
                                      const LumaraPlotOptionsSet &newOptions);
