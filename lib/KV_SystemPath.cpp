#include "KV_SystemPath.h"

#include "KV_Exception.h"

#include <w32_kernel.h>
#include <w32si_codepage.h>

#include <string>

std::filesystem::path KV_SystemPath(const KV_String &name) {
    // Found as the programs' own file calls find it (separators, the letter case of a name).
    return std::filesystem::path(W32SI_SystemPath(name.GetCharPtr()));
}

KV_String KV_ProgramPathName(const std::filesystem::path &path) {
    std::string text;
    W32SI_TextProblem problem;
    if (!W32SI_SystemNameToCodePage(path.string(), &text, &problem))
        throw KV_Exception("Unusable File Name", "The file name \"" + KV_PathForMessage(path) + "\" holds " +
                                                     KV_String(W32SI_DescribeTextProblem(problem).c_str()) +
                                                     ", so it cannot be used here.");
    return KV_String(text.data(), static_cast<int32_t>(text.size()));
}

KV_String KV_PathForMessage(const std::filesystem::path &path) {
    const std::string text = W32SI_Utf8ForMessage(path.string()); // in the code page already
    return KV_String(text.data(), static_cast<int32_t>(text.size()));
}
