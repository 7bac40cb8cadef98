#pragma once
// How the fuzz targets of the case editor's multi-file readers lay one input out as files: the
// choice a first byte makes and the files the rest splits into, in order (FuzzSplitInto). Shared
// by the targets and the seed generator, so that the seeds have the targets' layout.

#include <cstdint>
#include <vector>

// DAFIF: the element imported, and its tables below the dataset folder.
enum FuzzDAFIFElement : uint8_t {
    FuzzDAFIF_Airfield,
    FuzzDAFIF_Runways,
    FuzzDAFIF_VTOLPads,
    FuzzDAFIF_NavAids,
    FuzzDAFIF_Waypoints,
    FuzzDAFIF_OperatingAreas,
    FuzzDAFIF_TrainingRoutes,
    FuzzDAFIF_NumElements
};
inline const std::vector<const char *> &FuzzDAFIFTables(FuzzDAFIFElement element) {
    static const std::vector<const char *> tables[FuzzDAFIF_NumElements] = {
        {"DAFIFT/ARPT/ARPT.TXT"},
        {"DAFIFT/ARPT/ARPT.TXT", "DAFIFT/ARPT/RWY.TXT"},
        {"DAFIFT/HLPT/HLPT.TXT", "DAFIFT/HLPT/PAD.TXT"},
        {"DAFIFT/NAV/NAV.TXT"},
        {"DAFIFT/WPT/WPT.TXT"},
        {"DAFIFT/SUAS/SUAS.TXT", "DAFIFT/SUAS/SUAS_PAR.TXT"},
        {"DAFIFT/MTR/MTR.TXT", "DAFIFT/MTR/MTR_PAR.TXT"},
    };
    return tables[element];
}
// The dataset's reference point, which the searches are centred on.
inline constexpr double FuzzDAFIFLongitude = -84.25, FuzzDAFIFLatitude = 33.5;

// INM: the study's tables, its case's operations and the system's profile points, below the
// scratch folder.
enum FuzzINMTable : uint8_t {
    FuzzINM_LocPts,
    FuzzINM_Runway,
    FuzzINM_RwyEnd,
    FuzzINM_Track,
    FuzzINM_TrkSegs,
    FuzzINM_StudyProfPts,
    FuzzINM_OpsCalc,
    FuzzINM_SystemProfPts,
    FuzzINM_NumTables
};
inline constexpr const char *FuzzINMTableFiles[FuzzINM_NumTables] = {
    "STUDY/loc_pts.dbf",  "STUDY/runway.dbf",   "STUDY/rwy_end.dbf",       "STUDY/track.dbf",
    "STUDY/trk_segs.dbf", "STUDY/prof_pts.dbf", "STUDY/CASE/ops_calc.dbf", "sys_data/prof_pts.dbf"};

// Terrain sources: the kind, its main file and the files beside it.
enum FuzzTerrainKind : uint8_t {
    FuzzTerrain_ELV,
    FuzzTerrain_IMP,
    FuzzTerrain_SRTM,
    FuzzTerrain_NED,
    FuzzTerrain_NLCD,
    FuzzTerrain_DLG,
    FuzzTerrain_NumKinds
};
struct FuzzTerrainFiles {
    const char *Main;
    std::vector<const char *> Companions;
};
inline const FuzzTerrainFiles &FuzzTerrainSourceFiles(FuzzTerrainKind kind) {
    static const FuzzTerrainFiles files[FuzzTerrain_NumKinds] = {
        {"terrain.elv", {}},
        {"terrain.imp", {}},
        {"N33W085.hgt", {}},
        {"terrain.flt", {"terrain.hdr"}},
        {"terrain.bil", {"terrain.prj", "terrain.hdr"}},
        {"terrain.dlg", {}},
    };
    return files[kind];
}
