// The resource compiler: turns a manifest of resources into a C++ source whose static
// initializer adds them to the program's resource table (w32si_resources.h).
//
//   sondrel_rc MANIFEST OUTPUT.cpp [DEPFILE]
//
// The manifest has one resource a line: NAME TYPE FILE, separated by blanks; a field holding
// blanks is written in double quotes; FILE is relative to the manifest's folder; blank lines
// and lines starting with '#' are skipped, except that "#N" (a numeric identifier) is a name. The optional
// depfile lists the files read, so the build reruns the compiler when any of them changes. Its paths
// are relative to the folder the tool runs in (the build's top folder, where Ninja reads them) and
// escaped as Make and Ninja read a depfile, so a checkout whose path holds a blank, a dollar sign or
// an apostrophe (which Ninja cannot read in a depfile at all) still gets a build with nothing to do.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Resource {
    std::string name, type, file;
    std::size_t size = 0;
};

bool SplitFields(const std::string &line, std::vector<std::string> &fields, std::string &error) {
    fields.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size())
            break;
        std::string field;
        if (line[i] == '"') {
            std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                error = "unterminated quote";
                return false;
            }
            field = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                field.push_back(line[i++]);
        }
        fields.push_back(field);
    }
    return true;
}

std::string CString(const std::string &s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 32 || c > 126) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out + "\"";
}

// A numeric identifier "#N" is a name; any other first field starting with '#' begins a comment.
bool IsComment(const std::string &first) {
    return first[0] == '#' && (first.size() == 1 || first[1] < '0' || first[1] > '9');
}

std::string Folder(const std::string &path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// A path as a depfile holds it: relative to the current folder where it lies below a common
// ancestor, a blank and '#' escaped with a backslash (the backslashes before them doubled, so they
// stay backslashes), '$' doubled; other backslashes stand for themselves. A line end cannot be
// written.
bool DepfilePath(const std::string &path, std::string &written) {
    std::error_code error;
    const std::filesystem::path relative =
        std::filesystem::relative(path, std::filesystem::current_path(error), error);
    const std::string text = error || relative.empty() ? path : relative.string();
    written.clear();
    std::size_t backslashes = 0;
    for (char c : text) {
        if (c == '\n' || c == '\r')
            return false;
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        const bool special = c == ' ' || c == '#';
        written.append(special ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        if (c == '$')
            written += "$$";
        else
            written.push_back(c);
    }
    written.append(backslashes, '\\');
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: sondrel_rc MANIFEST OUTPUT.cpp [DEPFILE]\n";
        return 2;
    }
    const std::string manifest = argv[1];
    std::ifstream in(manifest);
    if (!in) {
        std::cerr << "sondrel_rc: cannot open manifest " << manifest << "\n";
        return 1;
    }
    std::vector<Resource> resources;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::vector<std::string> fields;
        std::string error;
        if (!SplitFields(line, fields, error)) {
            std::cerr << manifest << ":" << number << ": " << error << "\n";
            return 1;
        }
        if (fields.empty() || IsComment(fields[0]))
            continue;
        if (fields.size() != 3) {
            std::cerr << manifest << ":" << number << ": expected NAME TYPE FILE\n";
            return 1;
        }
        std::string file = fields[2];
        if (file.empty() || file[0] != '/')
            file = Folder(manifest) + "/" + file;
        resources.push_back({fields[0], fields[1], file, 0});
    }

    std::ostringstream out;
    out << "// Generated by sondrel_rc from " << manifest << "; do not edit.\n"
        << "#include \"w32si_resources.h\"\n\nnamespace {\n";
    for (std::size_t r = 0; r < resources.size(); ++r) {
        std::ifstream data(resources[r].file, std::ios::binary);
        if (!data) {
            std::cerr << manifest << ": cannot read " << resources[r].file << "\n";
            return 1;
        }
        std::vector<char> bytes((std::istreambuf_iterator<char>(data)), std::istreambuf_iterator<char>());
        // One extra zero byte, not counted in the size, so a text resource can be used as a
        // NUL-terminated string and an empty file still makes a valid array.
        out << "alignas(8) const unsigned char kData" << r << "[] = {";
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i % 24 == 0)
                out << "\n";
            out << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ",";
        }
        out << "0};\n";
        resources[r].size = bytes.size();
    }
    out << "const W32SI_ResourceEntry kEntries[] = {\n";
    for (std::size_t r = 0; r < resources.size(); ++r) {
        out << "    {" << CString(resources[r].name) << ", " << CString(resources[r].type) << ", kData" << r
            << ", " << resources[r].size << "},\n";
    }
    if (resources.empty())
        out << "    {\"\", \"\", nullptr, 0},\n";
    out << "};\nstruct Registration {\n    Registration() { W32SI_RegisterResources(kEntries, "
        << resources.size() << "); }\n} gRegistration;\n} // namespace\n";

    std::ofstream result(argv[2], std::ios::binary | std::ios::trunc);
    result << out.str();
    if (!result) {
        std::cerr << "sondrel_rc: cannot write " << argv[2] << "\n";
        return 1;
    }
    if (argc == 4) {
        std::string depfile, written;
        std::vector<std::string> paths = {argv[2], manifest};
        for (const Resource &r : resources)
            paths.push_back(r.file);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (!DepfilePath(paths[i], written)) {
                std::cerr << "sondrel_rc: a depfile cannot hold the line end in " << paths[i] << "\n";
                return 1;
            }
            depfile += (i == 0 ? "" : i == 1 ? ": " : " \\\n  ") + written;
        }
        std::ofstream dep(argv[3], std::ios::trunc);
        dep << depfile << "\n";
        if (!dep) {
            std::cerr << "sondrel_rc: cannot write " << argv[3] << "\n";
            return 1;
        }
    }
    return 0;
}
