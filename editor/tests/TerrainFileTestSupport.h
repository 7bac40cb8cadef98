#pragma once
// Helpers of the tests of file-based terrain sources: the generator of synthetic outside files and
// GDAL's reading of them, when GDAL is installed.

#include <filesystem>
#include <string>
#include <vector>

// Runs the generator of synthetic outside terrain files (tests/data/make_terrain_files.py) with
// the arguments; false when it failed.
bool MakeTerrainFiles(const std::vector<std::string> &arguments);
// The value GDAL reads at a pixel (column, row from the top) of the file; false when GDAL is not
// installed.
bool GdalPixelValue(const std::filesystem::path &file, int column, int row, double &value);
bool GdalInstalled();
