#pragma once
// The editing dialogs of the terrain data sources, registered at start-up as the question dialogs
// of the source classes (Dravik_Question.h), so a source's DisplayEditDialogBox shows its kind's
// dialog. Each dialog writes back what the user accepts and ends with
// KV_CancelCurrentOperationException on a cancel, the source unchanged. A self-registering unit.

#include "Dravik_ElevationDataSource_File.h"

#include "KVF_FileNameInputGlyph.h"
#include "KVF_StandardDialogBox.h"

class Dravik_ElevationDataSourceImp_File_NED;
class Dravik_ElevationDataSourceImp_File_SRTM;
class Dravik_ElevationDataSourceImp_Manual;
class Dravik_ImpedanceDataSourceImp_ElevationGrid;
class Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography;
class Dravik_ImpedanceDataSourceImp_File_NLCD2001;
class Dravik_ImpedanceDataSourceImp_Manual;
template <Dravik_TerrainFamily F> class Dravik_TerrainDataSourceImp_File_SuiteGrid;

// The dialog of a file kind: the file-name input, then whatever the kind adds. The help topic is
// the one of the elevation and impedance chunks.
struct Dravik_TerrainFileDialogTexts {
    const char *Title;
    const char *QueryDialogTitle;
    const char *OptionsFolderName;
    const char *FilterName;
    const char *FilterExtensions;
    const char *FileLabel;
};

class Dravik_TerrainFileDialogBox : public KVF_SimpleDialogBox {
public:
    Dravik_TerrainFileDialogBox(const Dravik_TerrainFileDialogTexts &texts, const KV_FileName &fileName);
    KV_FileName GetFileName() const;
    KVF_FileNameInputGlyph *GetFileInput() const { return FileInput; }

private:
    KVF_FileNameInputGlyph *FileInput;
};

// The dialogs of the kinds, as registered.
void Dravik_RunTerrainSourceDialog(Dravik_ElevationDataSourceImp_File_NED &source);
void Dravik_RunTerrainSourceDialog(Dravik_ElevationDataSourceImp_File_SRTM &source);
template <Dravik_TerrainFamily F>
void Dravik_RunTerrainSourceDialog(Dravik_TerrainDataSourceImp_File_SuiteGrid<F> &source);
void Dravik_RunTerrainSourceDialog(Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography &source);
void Dravik_RunTerrainSourceDialog(Dravik_ImpedanceDataSourceImp_File_NLCD2001 &source);
void Dravik_RunTerrainSourceDialog(Dravik_ImpedanceDataSourceImp_ElevationGrid &source);
void Dravik_RunTerrainSourceDialog(Dravik_ElevationDataSourceImp_Manual &source);
void Dravik_RunTerrainSourceDialog(Dravik_ImpedanceDataSourceImp_Manual &source);
