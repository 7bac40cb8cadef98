/*
 * Turns a section-tree grid file into a terrain source, one template serving the elevation and the
 * impedance family. What differs between the two (names, value factor, error wording) comes from a
 * per-family record, so the method bodies hold no test of the family. LoadFile checks in a fixed
 * order: the file exists, its format is known, it parses, it has a grid, and the grid lies at a
 * believable place; after that the area and, on request, the values are derived from the tree. The
 * default reference point is handed to the parser, which makes it part of the source's hash and
 * saved state.
 */
#include "Dravik_ElevationDataSource_File_SondrelELV.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Model.h"

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_SeekableStreamSource.h"
#include "KV_UnitFactors.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_AreaOfInterest.h"
#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_SectionTreeUtil_GridScalarField.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReader_SRBGF1p1Format.h"

#include <cmath>
#include <utility>

namespace {
// What sets one family's files apart from the other's. An elevation of 100 ft is multiplied by
// KV_MetersPerFoot and comes out as 30.48 m; a file in metres stores 30.48, which is first taken
// to 100 ft and then ends at the same 30.48 m.
struct SuiteGridTexts {
    const char *TypeName;
    const char *Extension;
    // Grid values are multiplied by it as they are read.
    double ValueFactor;
    // Whether the values are lengths in the file's unit (taken into feet before the factor).
    bool ValuesAreLengths;
    // The "Before" texts end in an opening quote. LoadFile supplies the file name and a tail that
    // begins with the closing quote, so a new text has to keep that split.
    const char *MissingTitle;
    const char *MissingBefore;
    const char *CorruptTitle;
    const char *CorruptBefore;
};

// Declared without a general body: a family that has no specialization here fails to build instead
// of picking up another family's texts.
template <Dravik_TerrainFamily F> const SuiteGridTexts &Texts();
template <> const SuiteGridTexts &Texts<Dravik_TerrainFamily::Elevation>() {
    static const SuiteGridTexts texts{"Sondrel ELV File", "elv",
                                      KV_MetersPerFoot,   true,
                                      "Missing ELV File", "Elevation file \"",
                                      "Corrupt ELV File", "The elevation file \""};
    return texts;
}
// A factor of 1.0 with the length flag off keeps the stored numbers unchanged, whatever length
// unit the file declares.
template <> const SuiteGridTexts &Texts<Dravik_TerrainFamily::Impedance>() {
    static const SuiteGridTexts texts{"Sondrel IMP File",
                                      "imp",
                                      1.0,
                                      false,
                                      "Missing IMP File",
                                      "Ground impedance file \"",
                                      "Corrupt IMP File",
                                      "The ground impedance file \""};
    return texts;
}

// Longitude first, then latitude. It equals the initial value of the member in the class, so a
// state without the key loads as a newly constructed source; change both together.
const KV_Point<double> DefaultLocation(-90.0, 40.0);

// What of the grid's placing is no place on the globe, or empty: its reference point's X or Y
// (the XRYR record) or its nodes' reach beyond the plane's, as the file's unit says them.
KV_String UnplacedPart(const SRBGF_SectionTree &tree) {
    const SRBGF_Section_CART *cart = SRBGF_SectionTreeUtil_FindSection_CART(tree);
    const SRBGF_Section_GRID *grid = SRBGF_SectionTreeUtil_FindSection_GRID(tree);
    // A tree without a CART section is judged in feet, so the limit and the unit shown in the
    // message still agree.
    const bool feet = cart ? cart->Unit == SRBGF_Section_CART::Unit_Feet : true;
    const double limit =
        feet ? Dravik_MaxImportedPlaneCoordinateFeet : Dravik_MaxImportedPlaneCoordinateMeters;
    const char *units = feet ? " ft" : " m";
    // The comparison is written as a negated "<=" so that NaN, for which every ordered comparison
    // is false, is refused along with values that are too large.
    if (cart)
        for (const auto &[name, value] :
             {std::pair<const char *, double>{"X", cart->RefX}, {"Y", cart->RefY}})
            if (!(std::fabs(value) <= limit))
                return KV_String("its reference point ") + name + " of " + Dravik_NumberText(value) + units +
                       " (XRYR) lies beyond any place on the globe.";
    if (grid) {
        // An upper bound on any node's distance from the plane's origin, whatever the signs of the
        // origin and the spacings. An origin of (-1000, 2000) with 50 steps of 100 and 40 steps of
        // 100 gives 1000 + 2000 + 5000 + 4000 = 12000. NaN or infinity in any term fails the test
        // below.
        const double reach = std::fabs(grid->Origin.x) + std::fabs(grid->Origin.y) +
                             std::fabs(grid->DI) * grid->NI + std::fabs(grid->DJ) * grid->NJ;
        if (!(reach <= limit))
            return "its grid's nodes reach beyond any place on the globe.";
    }
    // An empty string means that nothing was found wrong; LoadFile throws on anything else.
    return KV_String();
}
} // namespace

// Needs a current case. When that case has no site chunk, the reference point keeps the value it
// had.
template <Dravik_TerrainFamily F>
void Dravik_TerrainDataSourceImp_File_SuiteGrid<F>::SetUserOptionsToDefault() {
    FileBase::SetUserOptionsToDefault();
    if (const Dravik_Chunk_Site *site = Dravik_GetSite(*Dravik_GetCurrentCase()))
        DefaultReferencePointLocation = site->GetReferencePointLocation();
}

// The default reference point can move the grid of a file that gives no location, so the same file
// with another default must hash differently.
template <Dravik_TerrainFamily F>
void Dravik_TerrainDataSourceImp_File_SuiteGrid<F>::Hash(KV_Hasher &h) const {
    FileBase::Hash(h);
    h << DefaultReferencePointLocation;
}

template <Dravik_TerrainFamily F>
void Dravik_TerrainDataSourceImp_File_SuiteGrid<F>::SaveState(KV_RegistryFolder *folder,
                                                              Dravik_Case *aCase) const {
    Dravik_SetPoint(folder, "DefaultReferencePointLocation", DefaultReferencePointLocation);
    FileBase::SaveState(folder, aCase);
}

// The key must stay the one SaveState writes. A folder without it gives DefaultLocation, not the
// site's reference point.
template <Dravik_TerrainFamily F>
void Dravik_TerrainDataSourceImp_File_SuiteGrid<F>::LoadState(const KV_RegistryFolder *folder,
                                                              Dravik_Case *aCase) {
    FileBase::LoadState(folder, aCase);
    DefaultReferencePointLocation = Dravik_GetPoint(folder, "DefaultReferencePointLocation", DefaultLocation);
}

template <Dravik_TerrainFamily F>
KV_String Dravik_TerrainDataSourceImp_File_SuiteGrid<F>::GetFileTypeName() const {
    return Texts<F>().TypeName;
}

template <Dravik_TerrainFamily F>
KV_String Dravik_TerrainDataSourceImp_File_SuiteGrid<F>::GetDefaultFileExtension() const {
    return Texts<F>().Extension;
}

// The area is set on every successful call, while the field and its coordinate system are set only
// when loadScalarField is true. Even an area-only call parses the whole file, because the area is
// computed from the section tree.
template <Dravik_TerrainFamily F>
void Dravik_TerrainDataSourceImp_File_SuiteGrid<F>::LoadFile(const KV_FileName &fileName,
                                                             KVCG_Polygon &boundingPolygon,
                                                             ScalarFieldHandle &scalarField,
                                                             KVGIS_CoordinateSystem &coordinateSystem,
                                                             bool loadScalarField) const {
    const SuiteGridTexts &texts = Texts<F>();
    FileBase::LoadGuarded(boundingPolygon, scalarField, [&] {
        if (!KV_FileUtils::FileExists(fileName))
            throw KV_Exception(texts.MissingTitle, Dravik_TerrainFileErrorText(texts.MissingBefore, fileName,
                                                                               "\" does not exist."));
        KV_SeekableStreamSource stream = KV_CreateFileStreamSource(fileName, 0);
        if (!SRBGF_IsStreamInSRBGF1p1Format(stream))
            throw KV_Exception(texts.CorruptTitle,
                               Dravik_TerrainFileErrorText(texts.CorruptBefore, fileName,
                                                           "\" is corrupt, and cannot be read."));
        SRBGF_SectionTree tree;
        // The format test works on the same stream, so the position is put back to the start
        // before the parser reads it.
        stream.SetPosition(0, KV_SeekableStreamSource::PositionReferencePoint_Start);
        SRBGF_ReadFromSRBGF1p1FormatStream_LoadOptions options;
        options.DefaultReferencePoint = DefaultReferencePointLocation;
        options.GridValueFactor = texts.ValueFactor;
        options.GridValuesAreLengths = texts.ValuesAreLengths;
        // The grid reader refuses a section it cannot hold (a reference point or spacing that is not
        // a number it can place) without naming the file: said here as this file's corruption.
        try {
            SRBGF_ReadFromSRBGF1p1FormatStream(stream, tree, options);
        } catch (const KV_Exception &e) {
            throw KV_Exception(texts.CorruptTitle,
                               Dravik_TerrainFileErrorText(texts.CorruptBefore, fileName, "\" is corrupt: ") +
                                   e.GetDescription());
        }
        // Checked ahead of UnplacedPart, which passes over an absent grid without complaint.
        if (!SRBGF_SectionTreeUtil_FindSection_GRID(tree))
            throw KV_Exception(texts.CorruptTitle,
                               Dravik_TerrainFileErrorText(texts.CorruptBefore, fileName,
                                                           "\" is corrupt; the grid section is missing."));
        // Done before any coordinate conversion, so a reference point or grid far off the globe
        // ends in a message naming the file and the offending part, not in a transformation of
        // meaningless numbers.
        const KV_String unplaced = UnplacedPart(tree);
        if (!unplaced.IsEmpty())
            throw KV_Exception(texts.CorruptTitle,
                               Dravik_TerrainFileErrorText(texts.CorruptBefore, fileName, "\" is corrupt: ") +
                                   unplaced);
        boundingPolygon = Dravik_TerrainFile_AreaInStoreageCoords(
            SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(tree),
            SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree), fileName);
        if (loadScalarField) {
            // The field's nodes are in the tree's own Cartesian system, so the caller needs this
            // system along with the field to place them.
            coordinateSystem = SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(tree);
            scalarField = SRBGF_SectionTreeUtil_GetGridScalarField(tree);
            if (!scalarField)
                throw KV_Exception(texts.CorruptTitle, Dravik_TerrainFileErrorText(
                                                           texts.CorruptBefore, fileName,
                                                           "\" is corrupt; the grid section is missing."));
        }
    });
}

// The member bodies are in this source file, so each family in use has to be instantiated here;
// without its line, other translation units would fail to link.
template class Dravik_TerrainDataSourceImp_File_SuiteGrid<Dravik_TerrainFamily::Elevation>;
template class Dravik_TerrainDataSourceImp_File_SuiteGrid<Dravik_TerrainFamily::Impedance>;
