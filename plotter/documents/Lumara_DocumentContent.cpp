/*
 * Fills legend and print documents with a plot and its furnishings. A form is run through the
 * content compiler, which turns symbols into picture references or encoded text and registers the
 * pictures with the document stream. Scale bars are created with a placeholder ratio and attached
 * to the adaptor that draws the plot; the adaptor works out the true ratio at early layout, when
 * the canvas is known, and passes it on to them. One route uses a shared sample plot that lives as
 * long as the program, the other builds a picture and adaptor that the stream takes over.
 */
#include "Lumara_DocumentContent.h"

#include "KVFORM_Form.h"
#include "KVGIS_NorthArrowPicture.h"
#include "KVGISxKVF_InitializeStandardGISPictureAdaptor.h"
#include "KV_Assert.h"
#include "Lumara_PhysicalUnits.h"
#include "Lumara_Picture.h"
#include "Lumara_Plot.h"
#include "Lumara_PlotDocumentInstance.h"
#include "Lumara_PrintOptions.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char *SourceFile = "Lumara_DocumentContent";

// The ratio a new scale bar shows until layout gives it the true one.
constexpr double PlaceholderScaleRatio = 100000;
// The north arrow's marker for a size not given.
constexpr double NorthArrowSizeNotGiven = -9.9e99;
// Millimetres of canvas per metre of map, for the true scale denominator.
constexpr double MillimetersPerMeter = 1000;

using SymbolInfo = KV_StringSymbolReplacer_SymbolInfoType;

// The list is built on the first call and shared from then on. The file name symbol goes in twice
// over: once plain, then as the standard format variants derived from it.
const KV_StringSymbolReplacer_SymbolInfoListType &CompilerSymbols() {
    static const KV_StringSymbolReplacer_SymbolInfoListType symbols = [] {
        KV_StringSymbolReplacer_SymbolInfoListType list;
        list.Append(SymbolInfo("Plot", "Lumara Plot"));
        list.Append(SymbolInfo("MapScale", "Map Scale"));
        list.Append(SymbolInfo("NorthArrow", "North Arrow"));
        for (auto it = Lumara_StringSymbolReplacers_PlotContext::GetSymbolInfoIterator(); it.IsValid();
             it.Increment())
            list.Append(it.Value());
        const SymbolInfo plotFilename("PlotFilename", "Filename of Lumara plot being drawn");
        list.Append(plotFilename);
        KV_StringSymbolReplacer_FileNameDatatype::AppendStandardFormats(list, plotFilename);
        return list;
    }();
    return symbols;
}

// The display units of a scale bar from the user's graphical map scale unit.
void SetScaleBarUnits(KVGIS_MapScale &scale) {
    // The user's unit is known by its name, and each name sets a pair: the unit measured on the
    // paper and the unit it stands for on the ground. A new unit name needs its own branch here,
    // or it ends in the assertion.
    const KV_String unit = Lumara_PhysicalUnit_GraphicalMapScale.GetDefaultUnitsName();
    using S = KVGIS_MapScale;
    if (unit == Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_InchesAndFeet) {
        scale.SetDisplayContext_MapUnits(S::DisplayContext_MapUnits_Inch);
        scale.SetDisplayContext_RealWorldUnits(S::DisplayContext_RealWorldUnits_Feet);
    } else if (unit == Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_InchesAndMiles) {
        scale.SetDisplayContext_MapUnits(S::DisplayContext_MapUnits_Inch);
        scale.SetDisplayContext_RealWorldUnits(S::DisplayContext_RealWorldUnits_Miles);
    } else if (unit == Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_CentimetersAndMeters) {
        scale.SetDisplayContext_MapUnits(S::DisplayContext_MapUnits_Centimeter);
        scale.SetDisplayContext_RealWorldUnits(S::DisplayContext_RealWorldUnits_Meters);
    } else if (unit == Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_CentimetersAndKilometers) {
        scale.SetDisplayContext_MapUnits(S::DisplayContext_MapUnits_Centimeter);
        scale.SetDisplayContext_RealWorldUnits(S::DisplayContext_RealWorldUnits_Kilometers);
    } else {
        KV_AssertText(false, "GraphicalMapScaleUnits", SourceFile);
    }
}

// The limits go into the tag exactly as given, straight after the quoted name, so text that isn't
// empty must begin with a space.
void WritePictureReference(KVFO_DocumentStream &stream, const KV_String &name, const char *limits) {
    stream << "<kvfo_picture name='" << name << "'" << limits << "/>";
}
} // namespace

// ---- Scale bars ----

Lumara_DocumentMapScalePicture::~Lumara_DocumentMapScalePicture() {
    // A bar destroyed while still attached takes itself off the adaptor's list; otherwise the next
    // layout would write a ratio through a dangling pointer.
    if (Adaptor)
        Adaptor->ForgetScaleBar(this);
}

// Const because the adaptor calls it from its const layout method. The ratio goes into the bar's
// own Scale first, and that whole scale is then handed to SetScale, which makes the picture use
// it.
void Lumara_DocumentMapScalePicture::SetScaleRatio(double ratio) const {
    Scale.SetScaleRatio(ratio);
    const_cast<Lumara_DocumentMapScalePicture *>(this)->SetScale(Scale);
}

// ---- The adaptor ----

Lumara_GISPictureAdaptor::Lumara_GISPictureAdaptor(const KVGIS_Picture &picture)
    : KVGIS_StandardGISPictureAdaptor(picture) {}

// The pointer form is for a picture made on the heap for one document, the reference form for a
// picture that someone else keeps, such as the sample.
Lumara_GISPictureAdaptor::Lumara_GISPictureAdaptor(const KVGIS_Picture *picture)
    : KVGIS_StandardGISPictureAdaptor(picture) {}

Lumara_GISPictureAdaptor::~Lumara_GISPictureAdaptor() {
    // Detaches the bars still listed, so that a bar outliving the adaptor doesn't call back into
    // it from its destructor.
    BeginDocument();
}

// The list doesn't own the bars. A bar belongs to one adaptor at a time: null or an already
// attached bar is refused, since a second entry would outlast the single back pointer that removes
// it.
void Lumara_GISPictureAdaptor::AddMapScalePicture(Lumara_DocumentMapScalePicture *scaleBar) {
    KV_AssertText(scaleBar && !scaleBar->Adaptor, "ScaleBar", SourceFile);
    if (!scaleBar || scaleBar->Adaptor)
        return;
    scaleBar->Adaptor = this;
    ScaleBars.push_back(scaleBar);
}

void Lumara_GISPictureAdaptor::BeginDocument() {
    // The back pointers must be cleared before the list is emptied, as the list is the way to
    // reach them. A detached bar keeps the last ratio it was given.
    for (const Lumara_DocumentMapScalePicture *bar : ScaleBars)
        bar->Adaptor = nullptr;
    ScaleBars.clear();
}

// Called from a bar's destructor. It compares addresses without reading the bar, and a bar that
// isn't listed changes nothing.
void Lumara_GISPictureAdaptor::ForgetScaleBar(const Lumara_DocumentMapScalePicture *scaleBar) const {
    ScaleBars.erase(std::remove(ScaleBars.begin(), ScaleBars.end(), scaleBar), ScaleBars.end());
}

void Lumara_GISPictureAdaptor::KVFO_RenderObject_Picture_EarlyLayoutInterface_PerformEarlyLayout(
    KVPIC_Canvas &canvas, const KV_Rectangle<double> &) const {
    // Without bars there is nothing to set, so the transformation and its inverse aren't computed.
    if (ScaleBars.empty())
        return;
    const KVCG_AffineTransformation canvasToUser = ComputeUserToCanvasTransformation(canvas).GetInverse();
    const KVPIC_BBox box = canvas.GetCanvasBoundingBoxInCanvasCoords();
    const KVCG_Point centre(box.x + box.width / 2, box.y + box.height / 2);
    // The scale is measured at the middle of the canvas, along a step of one unit in both
    // directions. Using lengths instead of single coordinates keeps the result the same for a
    // rotated map.
    const KVCG_Point corner(centre.x + 1, centre.y + 1);
    const KVCG_Point a = canvasToUser.Transform(centre);
    const KVCG_Point b = canvasToUser.Transform(corner);
    // Divides the ground length of the step by its canvas length, the root of 2. For example, if 1
    // mm of canvas covers 24 m, the step covers about 33.94 m, and 1000 * 33.94 / 1.414 gives a
    // ratio of 24000.
    const double ratio = MillimetersPerMeter * std::hypot(b.x - a.x, b.y - a.y) / std::hypot(1.0, 1.0);
    for (const Lumara_DocumentMapScalePicture *bar : ScaleBars)
        bar->SetScaleRatio(ratio);
}

// ---- The content compiler ----

Lumara_DocumentStreamContentCompiler::Lumara_DocumentStreamContentCompiler(const LumaraPicture &picture,
                                                                           Lumara_GISPictureAdaptor *adaptor,
                                                                           PictureOwnershipType ownership,
                                                                           const KV_FileName &plotFileName)
    : Picture(picture), Adaptor(adaptor), Ownership(ownership),
      PictureName(KVFO_DocumentStream::GenerateUniqueName()), PlotFileName(plotFileName),
      PlotContext(picture.GetPlot()) {
    // The plot context joins as a sub-replacer, matching the symbols that CompilerSymbols takes
    // over from it.
    AddSubReplacer(PlotContext);
}

Lumara_DocumentStreamContentCompiler::~Lumara_DocumentStreamContentCompiler() = default;

KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType>
Lumara_DocumentStreamContentCompiler::GetSymbols() {
    // The cast is there only to reach GetIterator; callers get a read-only iterator, so the shared
    // list stays as it was built.
    return const_cast<KV_StringSymbolReplacer_SymbolInfoListType &>(CompilerSymbols()).GetIterator();
}

KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType>
Lumara_DocumentStreamContentCompiler::ImpGetSymbolInfoIterator() const {
    return GetSymbols();
}

void Lumara_DocumentStreamContentCompiler::ImpNoteDocumentStart(KVFO_DocumentStream &stream) {
    // The scale bars of earlier documents are theirs; this document's bars come next.
    Adaptor->BeginDocument();
    // The argument type decides ownership: a reference leaves the adaptor with the caller, so it
    // can serve one document after another, while a pointer gives it to the stream.
    if (Ownership == PictureOwnership_CallerKeeps) {
        stream.AddPicture(PictureName, *Adaptor);
    } else {
        // Handing the same pointer over again would give the adaptor two owners, so in this mode a
        // compiler serves a single document.
        KV_AssertText(FirstDocument, "FirstDocument", SourceFile);
        if (FirstDocument)
            stream.AddPicture(PictureName, static_cast<const KVPIC_Picture *>(Adaptor));
    }
    FirstDocument = false;
}

// Writes the content for one symbol and returns true, or writes nothing and returns false for a
// name it doesn't handle. The plot's own picture must already be registered by
// ImpNoteDocumentStart, as its symbol writes just a reference.
bool Lumara_DocumentStreamContentCompiler::ImpProcessFlowObjectSymbol(const KV_String &symbol,
                                                                      const KV_String &argument,
                                                                      KVFO_DocumentStream &stream) {
    // The framework hands the name over in upper case.
    if (symbol == "PLOT") {
        // Several plot symbols in one form all refer to the same registered picture, whereas each
        // scale bar or north arrow gets a new picture and a unique name.
        WritePictureReference(stream, PictureName, "");
    } else if (symbol == "MAPSCALE") {
        KVGIS_MapScale scale(PlaceholderScaleRatio);
        SetScaleBarUnits(scale);
        auto *bar = new Lumara_DocumentMapScalePicture(scale);
        const KV_String name = KVFO_DocumentStream::GenerateUniqueName();
        // Attaching the bar lets the adaptor replace the placeholder ratio at layout. The stream
        // receives the pointer next and becomes the owner; the adaptor merely remembers it.
        Adaptor->AddMapScalePicture(bar);
        stream.AddPicture(name, static_cast<const KVPIC_Picture *>(bar));
        WritePictureReference(
            stream, name, " min_width='45 mm' min_height='15 mm' max_width='9999999 mm' max_height='100 mm'");
    } else if (symbol == "NORTHARROW") {
        const KV_String name = KVFO_DocumentStream::GenerateUniqueName();
        // The rotation angle is read now, while the symbol is processed; unlike a scale bar, the
        // arrow isn't attached to the adaptor for a later correction.
        stream.AddPicture(name, static_cast<const KVPIC_Picture *>(new KVGIS_NorthArrowPicture(
                                    Picture.GetPlot().GetRotationAngle(), NorthArrowSizeNotGiven)));
        WritePictureReference(
            stream, name,
            " min_width='3 mm' min_height='3 mm' max_width='9999999 mm' max_height='9999999 mm'");
    } else if (symbol == "PLOTFILENAME") {
        // The argument selects the form of the file name. The result is encoded because a name may
        // hold characters such as an ampersand, which would break the XML.
        stream << KVXML_EncodeSpecialCharacters(
            KV_StringSymbolReplacer_FileNameDatatype::ProcessSymbol(PlotFileName, argument),
            KVFO_DocumentStream::TextEncodingFlags);
    } else {
        return false;
    }
    return true;
}

// ---- The sample ----

namespace {
// Created on first use and the only sample plot there is. Its starting primary contour levels run
// from 65 to 85 in steps of 10, so 65, 75 and 85.
LumaraPlot &SamplePlot() {
    static LumaraPlot plot = [] {
        LumaraPlot p;
        LumaraPlotOptionsSet &o = p.AccessPlotOptionsSet_ReadWrite();
        o.SetPrimaryGridFilename(KV_FileName("Sample Grid - Airport Noise.grd"));
        o.SetContourLevelsMethod(LumaraPlotOptionsSet::ContourLevelsMethod_Manual);
        o.SetContourLevels_Manual_LowestPrimaryLevel(65);
        o.SetContourLevels_Manual_HighestPrimaryLevel(85);
        o.SetContourLevels_Manual_PrimaryLevelSpacing(10);
        o.SetContourLevels_Manual_NumSecondaryLevels(1);
        return p;
    }();
    return plot;
}
} // namespace

const LumaraPlot &Lumara_GetSamplePlot() {
    return SamplePlot();
}

void Lumara_ShowPlotOptionsInSample(const LumaraPlotOptionsSet &options) {
    // Assigns the whole options set in place, so the grid name and contour levels of the starting
    // sample are replaced too, while references to the plot stay valid.
    SamplePlot().AccessPlotOptionsSet_ReadWrite() = options;
}

const LumaraPicture &Lumara_GetSamplePlotPicture() {
    static const LumaraPicture picture(Lumara_GetSamplePlot());
    return picture;
}

namespace {
Lumara_GISPictureAdaptor &SampleAdaptor() {
    static Lumara_GISPictureAdaptor adaptor(Lumara_GetSamplePlotPicture());
    return adaptor;
}
// Fetching the arguments completes the sample plot, picture and adaptor before the compiler, so at
// program end they are destroyed after it. The caller keeps the adaptor, because a static object
// must not be deleted by a stream.
Lumara_DocumentStreamContentCompiler &SampleCompiler() {
    static Lumara_DocumentStreamContentCompiler compiler(
        Lumara_GetSamplePlotPicture(), &SampleAdaptor(),
        Lumara_DocumentStreamContentCompiler::PictureOwnership_CallerKeeps, KV_FileName("Sample Plot.lmr"));
    return compiler;
}
} // namespace

KVFO_DocumentStreamContentCompiler &Lumara_GetSampleDocumentStreamContentCompiler() {
    return SampleCompiler();
}

// ---- The printable plot ----

namespace {
// Translates the user's print options into the adaptor's setup options. An unknown area or level
// of detail asserts rather than being mapped to some other choice.
KVGISxKVF_InitializeStandardGISPictureAdaptorOptions GetInitializeStandardGISPictureAdaptorOptions() {
    namespace P = Lumara::PrintOptions;
    KVGISxKVF_InitializeStandardGISPictureAdaptorOptions options;
    switch (P::GetAreaToPrint()) {
    case P::AreaToPrint_HomeView:
        options.SetAreaOfInterestMethod(
            KVPICxKVF_InitializeStandardPictureAdaptorOptions::AreaOfInterest_WholePictureWithMargin);
        break;
    case P::AreaToPrint_CurrentScreen:
        options.SetAreaOfInterestMethod(
            KVPICxKVF_InitializeStandardPictureAdaptorOptions::AreaOfInterest_CurrentView);
        break;
    default:
        KV_AssertText(false, "false", SourceFile);
    }
    // Without printing to scale, the scale method stays at the default of the options object.
    if (P::GetPrintToScale())
        options.SetScaleMethodToManual(P::GetScale());
    switch (P::GetLevelOfDetail()) {
    case P::LevelOfDetail_Automatic:
        options.SetLevelOfDetailToAutomatic();
        break;
    case P::LevelOfDetail_SameAsScreen:
        options.SetLevelOfDetailToSameAsScreen();
        break;
    case P::LevelOfDetail_AllDetails:
        options.SetLevelOfDetailToAllDetails();
        break;
    case P::LevelOfDetail_Manual:
        options.SetLevelOfDetailToManual(P::GetLevelOfDetailManualScale());
        break;
    default:
        KV_AssertText(false, "false", SourceFile);
    }
    return options;
}
} // namespace

KVGISxKVF_InitializeStandardGISPictureAdaptorOptions Lumara_GetPrintMapOptions() {
    return GetInitializeStandardGISPictureAdaptorOptions();
}

void Lumara_ShowPlotInSample(const LumaraPlotOptionsSet &options, const KV_FileName &plotFileName,
                             const KVGISxKVF_InitializeStandardGISPictureAdaptorOptions &mapOptions,
                             const LumaraGISPictureGlyph *pictureGlyph) {
    // The options and file name go in first, so the adaptor is set up with the new plot contents
    // already in place.
    Lumara_ShowPlotOptionsInSample(options);
    SampleCompiler().SetPlotFileName(plotFileName);
    KVGISxKVF_InitializeStandardGISPictureAdaptor(SampleAdaptor(), pictureGlyph, mapOptions);
}

// Takes the plot and file name from the open document and the map setup from the current print
// options, then leaves the writing to the overload below.
void Lumara_WritePlotLegendDocument(KVFO_DocumentStream &stream, const LumaraPlotDocumentInstance &instance,
                                    const LumaraGISPictureGlyph *pictureGlyph) {
    Lumara_WritePlotLegendDocument(stream, instance.AccessPlot_ReadOnly(), instance.GetFileName(),
                                   GetInitializeStandardGISPictureAdaptorOptions(), pictureGlyph);
}

void Lumara_WritePlotLegendDocument(KVFO_DocumentStream &stream, const LumaraPlot &plot,
                                    const KV_FileName &plotFileName,
                                    const KVGISxKVF_InitializeStandardGISPictureAdaptorOptions &mapOptions,
                                    const LumaraGISPictureGlyph *pictureGlyph) {
    // The form's table becomes the content of one block stream in one section; the closing tags at
    // the end must mirror these in reverse order.
    stream << "<?xml version='1.0'?>\n<kvfo_document>\n<kvfo_section>\n<kvfo_blockstream>\n";
    auto *picture = new LumaraPicture(plot);
    auto *adaptor = new Lumara_GISPictureAdaptor(static_cast<const KVGIS_Picture *>(picture));
    try {
        // The setup comes before the compiler gets the adaptor. If it throws, nobody else has
        // taken the adaptor yet, so it is deleted here and the error goes on to the caller, with
        // the opening tags already written.
        KVGISxKVF_InitializeStandardGISPictureAdaptor(*adaptor, pictureGlyph, mapOptions);
    } catch (...) {
        delete adaptor;
        throw;
    }
    // The stream takes the adaptor over when the form's table begins.
    Lumara_DocumentStreamContentCompiler compiler(
        *picture, adaptor, Lumara_DocumentStreamContentCompiler::PictureOwnership_DocumentTakesOver,
        plotFileName);
    // The form drives the compiler from here, calling back at the start of the document and for
    // its symbols, so the picture and adaptor must be ready by now.
    plot.AccessPlotOptionsSet_ReadOnly().GetLegend_Form().GenerateTable(stream, compiler);
    stream << "</kvfo_blockstream>\n</kvfo_section>\n</kvfo_document>\n";
}
