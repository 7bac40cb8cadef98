#pragma once
// A file name as a plot file's text holds it in an attribute value: in the program's code page,
// with the characters XML reserves and those beyond ASCII written as character references, as the
// plotter's own writer writes them. The tests that edit a shipped plot's text name a grid through it.

#include "KVXML_Tree.h"
#include "KV_String.h"
#include "SondrelProgramText.h"

#include <filesystem>
#include <string>

namespace lumara_program_test {

inline std::string PlotFileAttribute(const std::filesystem::path &file) {
    const std::string name = sondrel_test::ProgramPath(file);
    const KV_String text = KVXML_EncodeSpecialCharacters(KV_String(name.c_str(), int32_t(name.size())),
                                                         KVXML_Encode_LessThan | KVXML_Encode_Ampersand |
                                                             KVXML_Encode_Apostrophe | KVXML_Encode_Quote |
                                                             KVXML_Encode_HighCharacters);
    return std::string(text.GetCharPtr(), text.GetLength());
}

} // namespace lumara_program_test
