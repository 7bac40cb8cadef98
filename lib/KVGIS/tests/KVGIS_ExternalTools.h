#pragma once
// Running PROJ's and GDAL's command-line tools as independent checkers: a command's standard
// output for a given standard input, and whether a tool is installed at all.

#include <string>
#include <vector>

bool KVGIS_TestToolAvailable(const std::string &tool);
// Runs the program (found in /usr/bin or /usr/local/bin) with the arguments, feeding input on its
// standard input; returns its standard output, or an empty string when it could not be run.
std::string KVGIS_TestRunTool(const std::string &tool, const std::vector<std::string> &args,
                              const std::string &input);

// GDAL's PROJ.4 reading of a projection-file text, by gdalsrsinfo on a temporary file.
std::string KVGIS_TestGdalProj4(const std::string &wellKnownText);
