// A test double of the case editor for the folder tests: it takes the program file name it shall
// have (its first argument), then prints the suite's folders and program files, one a line, in the
// system's spelling (the editor names them in its code page). It
// links only the unit under test, so nothing reads the program's name before it is set.

#include "Dravik_Model.h"

#include "w32_kernel.h"

#include "SondrelProgramText.h"

#include <cstdio>

int main(int argc, char **argv) {
    if (argc < 2)
        return 2;
    W32SI_SetProgramPath(argv[1]);
    const KV_String lines[] = {
        Dravik_GetSondrelDirectory(),
        Dravik_GetDravikDirectory(),
        Dravik_GetCasesDirectory(),
        Dravik_GetINMDirectory(),
        Dravik_GetTessamDirectory(),
        Dravik_GetRivvelDirectory(),
        Dravik_GetKaldoDirectory(),
        Dravik_GetOrvatDirectory(),
        Dravik_GetOrvatBinDirectory(),
        Dravik_GetBrisanDirectory(),
        Dravik_GetBrisanSourcesDirectory(),
        Dravik_GetLumaraDirectory(),
        Dravik_GetOrvatProgramFileName().GetPathName(),
        Dravik_GetTessamProgramFileName().GetPathName(),
        Dravik_GetRivvelProgramFileName().GetPathName(),
        Dravik_GetZephal10ProgramFileName().GetPathName(),
        Dravik_GetZephal10RProgramFileName().GetPathName(),
        Dravik_GetZephal11ProgramFileName().GetPathName(),
        Dravik_GetKaldoProgramFileName().GetPathName(),
        Dravik_GetBrisanQuorlinProgramFileName().GetPathName(),
        Dravik_GetBrisanBrisanProgramFileName().GetPathName(),
        Dravik_GetBrisanFelmarkProgramFileName().GetPathName(),
        Dravik_GetLumaraProgramFileName().GetPathName(),
        Dravik_GetModelPlotFileName().GetPathName(),
        Dravik_GetLumaraDeveloperDirectory(),
    };
    for (const KV_String &line : lines)
        std::printf("%s\n", sondrel_test::SystemText(line.GetCharPtr()).c_str());
    return 0;
}
