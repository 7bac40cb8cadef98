#pragma once
// The map content of the plotter's printed documents. The content compiler expands the symbols
// of a plot's legend form: the plot context's text symbols, the plot file name, and the flow
// objects "Plot" (the map), "MapScale" (a scale bar) and "NorthArrow". The GIS picture adaptor is
// the map as placed in such a document; just before layout it sets every scale bar of the
// document to the true scale at the centre of the map. An adaptor that serves several documents
// in turn (the legend editor's sample) keeps only the scale bars of the document begun last, and
// a scale bar that is destroyed leaves the adaptor's list, so layout never touches a dead one.

#include "KVFO_DocumentStreamContentCompiler.h"
#include "KVFO_Picture_EarlyLayoutInterface.h"
#include "KVGIS_MapScalePicture.h"
#include "KVGIS_StandardGISPictureAdaptor.h"
#include "KVGISxKVF_InitializeStandardGISPictureAdaptor.h"
#include "KV_FileName.h"
#include "Lumara_StringSymbolReplacers.h"

#include <memory>
#include <vector>

class LumaraGISPictureGlyph;
class LumaraPicture;
class LumaraPlot;
class LumaraPlotDocumentInstance;
class LumaraPlotOptionsSet;
class Lumara_GISPictureAdaptor;

// A scale bar made for a document by the content compiler, known to the adaptor of the document's
// map while both exist.
class Lumara_DocumentMapScalePicture : public KVGIS_MapScalePicture {
public:
    explicit Lumara_DocumentMapScalePicture(const KVGIS_MapScale &scale)
        : KVGIS_MapScalePicture(scale), Scale(scale) {}
    ~Lumara_DocumentMapScalePicture() override;

    const KVGIS_MapScale &GetScale() const { return Scale; }
    void SetScaleRatio(double ratio) const;

private:
    friend class Lumara_GISPictureAdaptor;
    mutable KVGIS_MapScale Scale;
    mutable const Lumara_GISPictureAdaptor *Adaptor = nullptr;
};

class Lumara_GISPictureAdaptor : public KVGIS_StandardGISPictureAdaptor,
                                 public KVFO_Picture_EarlyLayoutInterface {
public:
    // The picture is not owned.
    explicit Lumara_GISPictureAdaptor(const KVGIS_Picture &picture);
    // The adaptor owns the picture and deletes it with itself.
    explicit Lumara_GISPictureAdaptor(const KVGIS_Picture *picture);
    ~Lumara_GISPictureAdaptor() override;

    void AddMapScalePicture(Lumara_DocumentMapScalePicture *scaleBar);
    // Forgets the scale bars of the documents before; they keep the scale they were given.
    void BeginDocument();
    int32_t GetNumMapScalePictures() const { return int32_t(ScaleBars.size()); }
    const Lumara_DocumentMapScalePicture *GetMapScalePicture(int32_t index) const {
        return ScaleBars[size_t(index)];
    }

    void KVFO_RenderObject_Picture_EarlyLayoutInterface_PerformEarlyLayout(
        KVPIC_Canvas &canvas, const KV_Rectangle<double> &rectangle) const override;

private:
    friend class Lumara_DocumentMapScalePicture;
    void ForgetScaleBar(const Lumara_DocumentMapScalePicture *scaleBar) const;

    mutable std::vector<const Lumara_DocumentMapScalePicture *> ScaleBars;
};

class Lumara_DocumentStreamContentCompiler : public KVFO_DocumentStreamContentCompiler {
public:
    enum PictureOwnershipType : int32_t {
        // The document stream takes the adaptor over at the first document start.
        PictureOwnership_DocumentTakesOver = 0,
        // The caller keeps the adaptor; every document refers to it.
        PictureOwnership_CallerKeeps = 1
    };

    Lumara_DocumentStreamContentCompiler(const LumaraPicture &picture, Lumara_GISPictureAdaptor *adaptor,
                                         PictureOwnershipType ownership, const KV_FileName &plotFileName);
    ~Lumara_DocumentStreamContentCompiler() override;

    static KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> GetSymbols();
    const KV_String &GetPictureName() const { return PictureName; }
    Lumara_GISPictureAdaptor *GetAdaptor() const { return Adaptor; }
    // The plot file's name that the "PlotFilename" symbol shows.
    void SetPlotFileName(const KV_FileName &name) { PlotFileName = name; }
    const KV_FileName &GetPlotFileName() const { return PlotFileName; }

protected:
    KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> ImpGetSymbolInfoIterator() const override;
    void ImpNoteDocumentStart(KVFO_DocumentStream &stream) override;
    bool ImpProcessFlowObjectSymbol(const KV_String &symbol, const KV_String &argument,
                                    KVFO_DocumentStream &stream) override;

private:
    const LumaraPicture &Picture;
    Lumara_GISPictureAdaptor *Adaptor;
    PictureOwnershipType Ownership;
    KV_String PictureName;
    bool FirstDocument = true;
    KV_FileName PlotFileName;
    Lumara_StringSymbolReplacers_PlotContext PlotContext;
};

// The legend editor's sample: a plot of the sample grid, its picture and a compiler over them
// that any number of documents can use. The legend page shows the plot whose options it edits:
// it hands those options to the sample, which keeps them until the next page does.
const LumaraPlot &Lumara_GetSamplePlot();
void Lumara_ShowPlotOptionsInSample(const LumaraPlotOptionsSet &options);
const LumaraPicture &Lumara_GetSamplePlotPicture();
KVFO_DocumentStreamContentCompiler &Lumara_GetSampleDocumentStreamContentCompiler();
// Before a plot's options are edited: the sample shows that plot's options, its file's name and
// its map placed as a print of it would be (mapOptions as Lumara_GetPrintMapOptions gives them,
// from the plot's picture glyph), so that the legend's preview shows the title and scale the
// print shows, not the sample's.
void Lumara_ShowPlotInSample(const LumaraPlotOptionsSet &options, const KV_FileName &plotFileName,
                             const KVGISxKVF_InitializeStandardGISPictureAdaptorOptions &mapOptions,
                             const LumaraGISPictureGlyph *pictureGlyph);
// How a print places the map: the print options' scale, area and level of detail.
KVGISxKVF_InitializeStandardGISPictureAdaptorOptions Lumara_GetPrintMapOptions();

// The plot document's printable form: its legend form expanded around the map, drawn at the
// print options' scale, area and level of detail from the view's picture glyph.
void Lumara_WritePlotLegendDocument(KVFO_DocumentStream &stream, const LumaraPlotDocumentInstance &instance,
                                    const LumaraGISPictureGlyph *pictureGlyph);
// The same for any plot: its legend form expanded around the map placed as the options say (the
// picture glyph may be null unless they ask for its view or level of detail); the plot file's name
// is what the form's "PlotFilename" symbol shows.
void Lumara_WritePlotLegendDocument(KVFO_DocumentStream &stream, const LumaraPlot &plot,
                                    const KV_FileName &plotFileName,
                                    const KVGISxKVF_InitializeStandardGISPictureAdaptorOptions &mapOptions,
                                    const LumaraGISPictureGlyph *pictureGlyph);
