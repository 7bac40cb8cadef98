// File access of Tessam: how a file name of the run file becomes a path (the run's input/output
// folder in front, either separator accepted, an existing file found case-insensitively), and the
// sequential text reader that every fixed-column reader of the model uses.
#pragma once

#include <cstdint>
#include <vector>

#include <string>
#include <string_view>

namespace tessam {

// The folder (trailing blanks removed) followed directly by the file name (trailing blanks
// removed), with '\' read as the separator. When no file of exactly that name exists but one whose
// name differs only in letter case does, that file's path is returned.
std::string TESSAM_FilePath(std::string_view folder, std::string_view name);

// Units of the run-time that Tessam's files are connected to.
enum TESSAM_Unit {
    kUnitOpx = 11,
    kUnitElevation = 12,
    kUnitImpedance = 13,
    kUnitRun = 15,
    kUnitReread = 19,
    kUnitLog = 20,
    kUnitGrid = 30,
    kUnitPoi = 31
};

// Reads a text file line by line on a run-time unit; LF and CRLF line ends are accepted. Lines
// come without their line end. Counts the lines read so far.
class TESSAM_LineFile {
public:
    explicit TESSAM_LineFile(int unit) : unit_(unit) {}
    ~TESSAM_LineFile();
    TESSAM_LineFile(const TESSAM_LineFile &) = delete;
    TESSAM_LineFile &operator=(const TESSAM_LineFile &) = delete;

    bool open(const std::string &path);
    void close();
    bool isOpen() const { return open_; }
    // Next line into `line`; false at the end of the file (or on a read error, see `failed`).
    bool read(std::string &line);
    bool failed() const { return failed_; }
    int lineNumber() const { return lineNumber_; }

private:
    int unit_;
    bool open_ = false;
    int lineNumber_ = 0;
    bool failed_ = false;
};

// Line `number` (1-based) of the file at `path` (the last line when the file is shorter); an
// empty text when the file does not exist or `number` is 0.
std::string TESSAM_ReadLineAt(const std::string &path, int number);

// The whole of a binary file as 4-byte words (a last partial word is dropped); false when the
// file cannot be opened.
bool TESSAM_ReadWords(const std::string &path, int unit, std::vector<uint32_t> &words);

} // namespace tessam
