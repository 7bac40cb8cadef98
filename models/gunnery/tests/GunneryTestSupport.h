#pragma once
// Helpers of the gunnery tests: a scratch folder per test, small text and binary file writers, and a
// reader of the tagged grid files the models write, which walks the sections by their word counts.
// A file is named as the models name it (their code page), so that one name serves both the model's
// readers and writers and these helpers.

#include "Gunnery_Types.h"
#include "SondrelProgramText.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace gunnery::test {

// A fresh folder under the system's temporary folder, removed with its content at the end.
class ScratchDir {
public:
    ScratchDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "gunnery-test-XXXXXX").string();
        if (!mkdtemp(templ.data())) {
            throw std::runtime_error("cannot create a scratch folder");
        }
        path_ = templ;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    const std::filesystem::path &path() const { return path_; }
    // A file of the folder as the models name it.
    std::string file(const std::string &name) const { return sondrel_test::ProgramPath(path_ / name); }

private:
    std::filesystem::path path_;
};

// The file helpers take a file as the models name it.
inline void writeText(const std::string &path, const std::string &text) {
    std::ofstream out(sondrel_test::SystemPath(path), std::ios::binary);
    out << text;
}

inline std::string readBytes(const std::string &path) {
    std::ifstream in(sondrel_test::SystemPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> readLines(const std::string &path) {
    std::ifstream in(sondrel_test::SystemPath(path), std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// Little-endian words of a grid file in the making.
class Words {
public:
    Words &tag(const char *t) {
        bytes.append(t, 4);
        return *this;
    }
    Words &i32(int32_t v) {
        bytes.append(reinterpret_cast<const char *>(&v), 4);
        return *this;
    }
    Words &f32(float v) {
        bytes.append(reinterpret_cast<const char *>(&v), 4);
        return *this;
    }
    Words &section(const char *t, int32_t count) { return tag(t).i32(count); }
    std::string bytes;
};

// One section of a grid file: its tag, declared word count and the words after the count.
struct Section {
    std::string tag;
    int32_t count = 0;
    size_t offset = 0; // byte offset of the first word after the count
};

// A result grid file read back: its sections in order, assuming each section's body is exactly its
// word count, except GRID (count words) and PNTS (body of a text field and two reals).
class GridFile {
public:
    explicit GridFile(const std::string &path) : bytes_(readBytes(path)) {
        size_t pos = 0;
        while (pos + 8 <= bytes_.size()) {
            Section s;
            s.tag = bytes_.substr(pos, 4);
            s.count = i32(pos + 4);
            s.offset = pos + 8;
            sections.push_back(s);
            if (s.tag == "PNTS") {
                pos = s.offset + 4 + static_cast<size_t>(i32(s.offset)) + 8;
            } else {
                pos = s.offset + 4 * static_cast<size_t>(s.count);
            }
            if (s.tag == "ENDF") {
                break;
            }
        }
    }
    int32_t i32(size_t at) const {
        int32_t v;
        std::memcpy(&v, bytes_.data() + at, 4);
        return v;
    }
    float f32(size_t at) const {
        float v;
        std::memcpy(&v, bytes_.data() + at, 4);
        return v;
    }
    std::string text(size_t at, size_t n) const { return bytes_.substr(at, n); }
    // A text field at a section's start: its length, then the characters.
    std::string field(const Section &s) const {
        return text(s.offset + 4, static_cast<size_t>(i32(s.offset)));
    }
    const Section *find(const std::string &tag, int nth = 0) const {
        for (const Section &s : sections) {
            if (s.tag == tag && nth-- == 0) {
                return &s;
            }
        }
        return nullptr;
    }
    int countOf(const std::string &tag) const {
        int n = 0;
        for (const Section &s : sections) {
            n += s.tag == tag;
        }
        return n;
    }
    std::vector<std::string> tags() const {
        std::vector<std::string> t;
        for (const Section &s : sections) {
            t.push_back(s.tag);
        }
        return t;
    }
    // The GRID section's dimensions and values, in file order (i outer, j inner).
    int32_t NX() const { return i32(find("GRID")->offset + 12); }
    int32_t NY() const { return i32(find("GRID")->offset + 16); }
    float gridSpacingX() const { return f32(find("GRID")->offset + 20); }
    float gridSpacingY() const { return f32(find("GRID")->offset + 24); }
    float gridValue(int i, int j) const {
        return f32(find("GRID")->offset + 44 + 4 * static_cast<size_t>((i - 1) * NY() + (j - 1)));
    }
    const std::string &bytes() const { return bytes_; }

    std::vector<Section> sections;

private:
    std::string bytes_;
};

} // namespace gunnery::test
