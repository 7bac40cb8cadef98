/*
 * Reduces a finished run to lines of text that can be compared with those of another run.
 * OutcomeText takes the exit code and the messages from the run's two streams, then reads the
 * grids, point reports, contour shapefiles and pictures left in the case's folder. Messages and
 * point rows pass through MachineFree, which puts fixed words in place of paths, times and other
 * parts that differ from run to run. Files are taken in sorted order and named relative to the
 * case's base, so neither the directory's order nor the base shows in the text.
 */
#include "CorpusOutcome.h"

#include "DravikRunTestSupport.h"

#include "SRBGF_SectionTree.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_StreamReader_SRGFFormat.h"

#include "KV_Exception.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <regex>
#include <sstream>

namespace corpus {
namespace {
namespace fs = std::filesystem;
using namespace run_test;

// Leading blanks are dropped, because a blank is added only after some text, and each inner run of
// blanks or line ends becomes one blank: "  a \n b " gives "a b". Tables and wrapped messages then
// compare equal whatever their spacing.
std::string Collapsed(const std::string &text) {
    std::string line;
    for (const char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

// A text shorter than the head compares unequal, so no length check is needed before the call.
bool StartsWith(const std::string &text, const std::string &head) {
    return text.compare(0, head.size(), head) == 0;
}

// Taking off the carriage return lets lines that end in CR LF match the labels and headings
// compared with them.
std::string Trim(const std::string &text) {
    const size_t from = text.find_first_not_of(" \t\r");
    if (from == std::string::npos)
        return "";
    // The line holds at least one other character here, so the search from the end cannot fail.
    return text.substr(from, text.find_last_not_of(" \t\r") - from + 1);
}

// The messages of the category in runcase's messages, in order: each its label line and the lines
// after it up to the next label or the end, as one line.
std::vector<std::string> AllMessages(const std::string &messages, const std::string &label) {
    // These labels decide where a message ends. A category absent from this list would have its
    // label and text joined to the message before it.
    static const char *const labels[] = {"Error",     "Warning", "Note",        "Success",
                                         "Important", "Tip",     "Run Canceled"};
    std::vector<std::string> found;
    const std::vector<std::string> lines = Lines(messages);
    for (size_t i = 0; i < lines.size(); ++i) {
        // The label stands alone on its line, or before the message's text; a model's own line that
        // merely begins with the word ("Error located at ...") is part of a message.
        const std::string head = Trim(lines[i]);
        if (head != label + ":" && !StartsWith(head, label + ": "))
            continue;
        std::string text = lines[i];
        // The message's own label ends it too, so two errors in a row stay two messages. The outer
        // loop passes over the gathered lines again, but none of them is a label, so no text is
        // taken twice.
        for (size_t j = i + 1; j < lines.size(); ++j) {
            const std::string t = Trim(lines[j]);
            if (std::any_of(std::begin(labels), std::end(labels), [&t](const char *l) {
                    return t == std::string(l) + ":" || StartsWith(t, std::string(l) + ": ");
                }))
                break;
            text += " " + t;
        }
        // Collapsing comes before the searches below, which expect single blanks even where the
        // message was broken over lines.
        text = Collapsed(text);
        // The links after the text name the objects in the order of their ids, which each writing
        // of a case draws anew; so does the order of the names in a message about two objects.
        const size_t links = text.find(" Go to ");
        if (links != std::string::npos)
            text.erase(links);
        static const std::regex pair(R"re(named "([^"]*)" and "([^"]*)", which)re");
        std::smatch names;
        // The names are put in byte order: named "B" and "A" becomes named "A" and "B". The match
        // points into the text itself, so the new wording and its position must be worked out
        // before the text is changed, as they are when passed as arguments.
        if (std::regex_search(text, names, pair) && names[2].str() < names[1].str())
            text.replace(static_cast<size_t>(names.position(0)), static_cast<size_t>(names.length(0)),
                         "named \"" + names[2].str() + "\" and \"" + names[1].str() + "\", which");
        found.push_back(text);
    }
    return found;
}

// The last line written before runcase's first message: a model's own reason for stopping, which the
// error names only by the program and its exit status. Empty when a message comes first.
std::string LineBeforeFirstError(const std::string &output) {
    std::string before;
    for (const std::string &line : Lines(output)) {
        const std::string t = Trim(line);
        // The models write before runcase's messages begin, whatever their category.
        for (const char *label : {"Error", "Warning", "Note", "Success", "Important", "Tip"})
            if (t == std::string(label) + ":" || StartsWith(t, std::string(label) + ": "))
                return before;
        if (!t.empty())
            before = Collapsed(t);
    }
    // Output with no label at all also gives an empty answer, since its last line does not stand
    // before any message.
    return "";
}

// The word "none" cannot be mistaken for a message, because every message found begins with its
// label. OutcomeText relies on this when it tests for a failure without an error message.
std::string FirstMessage(const std::string &messages, const std::string &label) {
    const std::vector<std::string> found = AllMessages(messages, label);
    return found.empty() ? "none" : found.front();
}

std::vector<fs::path> FilesEndingIn(const fs::path &folder, const std::string &tail) {
    std::vector<fs::path> files;
    for (const auto &entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) {
            const std::string name = entry.path().filename().string();
            // The length is tested first, since the subtraction would wrap round for a name
            // shorter than the tail.
            if (name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
                files.push_back(entry.path());
        }
    // The directory iterator gives no fixed order, so without the sort the same files could be
    // listed differently from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

std::string Fixed2(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The grid's size, extremes and the FNV-1a digest of its nodes in hundredths of a decibel.
std::string GridLine(const fs::path &file) {
    // A grid that cannot be read becomes a line of the outcome, and the files after it are still
    // reported.
    try {
        SRBGF_SectionTree tree;
        SRBGF_ReadGridFromFile(Name(file), tree);
        const SRBGF_Section_GRID *grid = SRBGF_SectionTreeUtil_FindSection_GRID(tree);
        if (!grid)
            return "no grid section";
        uint64_t digest = 14695981039346656037ull;
        // Any finite node replaces these starting values. A grid without nodes keeps them and
        // shows a minimum of inf and a maximum of -inf.
        double low = HUGE_VAL, high = -HUGE_VAL;
        for (int32_t i = 0; i < grid->NI; ++i)
            for (int32_t j = 0; j < grid->NJ; ++j) {
                const double v = grid->Values(i, j);
                // With the arguments in this order a NaN leaves both extremes as they were, so it
                // shows only in the digest.
                low = std::min(low, v);
                high = std::max(high, v);
                // Rounding hides differences too small to reach another hundredth: 65.251 and
                // 65.249 both give 6525. A value that is not finite gets one fixed number, because
                // llround has no defined result for it.
                const long long hundredths = std::isfinite(v) ? std::llround(v * 100) : 0x7FFFFFFFll;
                // The bytes go in lowest first, whatever the machine's own byte order: 6525 is
                // 0x197D and enters as 7D, 19 and six zeros. The digest also depends on the order
                // of the nodes, so the loops must keep i outer.
                for (int b = 0; b < 8; ++b) {
                    digest ^= static_cast<uint64_t>(hundredths >> (8 * b)) & 0xFF;
                    digest *= 1099511628211ull;
                }
            }
        char text[128];
        std::snprintf(text, sizeof text, "%dx%d min %s max %s digest %016llx", grid->NI, grid->NJ,
                      Fixed2(low).c_str(), Fixed2(high).c_str(), static_cast<unsigned long long>(digest));
        return text;
    } catch (const KV_Exception &e) {
        return "unreadable: " + Str(e.GetNameAndDescription());
    }
}

// The summary rows of a point report: the metric's heading and each point's row as printed.
std::vector<std::string> PointRows(const fs::path &file) {
    std::vector<std::string> rows;
    const std::vector<std::string> lines = Lines(ReadFileBytes(file));
    // Reading moves from the summary's heading to the column heading and then to the rows. A new
    // summary heading before the rows end goes back to waiting for the column heading.
    bool inSummary = false, inRows = false;
    for (const std::string &line : lines) {
        const std::string t = Trim(line);
        if (StartsWith(t, "SUMMARY OF")) {
            rows.push_back(Collapsed(t));
            inSummary = true;
            inRows = false;
            continue;
        }
        if (!inSummary)
            continue;
        if (StartsWith(t, "POINT-ID") || StartsWith(t, "POINT ID")) {
            inRows = true;
            continue;
        }
        if (inRows) {
            // The first blank line after the column heading ends the whole reading, so later
            // tables in the report are left out.
            if (t.empty())
                break;
            rows.push_back(Collapsed(t));
        }
    }
    return rows;
}

// Bytes 01 02 00 00 give 513. Going through unsigned char keeps a byte above 0x7F from spreading
// its sign over the higher bits, and a number that would run past the end reads as 0.
uint32_t LittleEndian32(const std::string &b, size_t at) {
    if (at + 4 > b.size())
        return 0;
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// The shapefile's record headers need this order, while the contents of its records are
// little-endian.
uint32_t BigEndian32(const std::string &b, size_t at) {
    if (at + 4 > b.size())
        return 0;
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

// Each record of the contour shapefile: its attributes as the table holds them and its rings.
std::vector<std::string> ContourRecords(const fs::path &shp) {
    fs::path dbf = shp;
    dbf.replace_extension(".dbf");
    const std::string shape = ReadFileBytes(shp), table = ReadFileBytes(dbf);
    std::vector<std::string> attributes;
    if (table.size() >= 32) {
        const uint32_t records = LittleEndian32(table, 4);
        // The table's header length and record length are 16-bit numbers, low byte first.
        const size_t header = static_cast<unsigned char>(table[8]) | static_cast<unsigned char>(table[9])
                                                                         << 8;
        const size_t length = static_cast<unsigned char>(table[10]) | static_cast<unsigned char>(table[11])
                                                                          << 8;
        std::vector<size_t> widths;
        // Each field has a 32-byte descriptor with its width at byte 16, and a carriage return
        // ends the list.
        for (size_t at = 32; at + 32 <= header && table[at] != '\x0D'; at += 32)
            widths.push_back(static_cast<unsigned char>(table[at + 16]));
        for (uint32_t r = 0; r < records && header + (r + 1) * length <= table.size(); ++r) {
            // The extra byte skips the deletion mark that opens each record. With a header of 97
            // bytes and records of 21, record 2 starts at 139 and its values at 140.
            size_t at = header + r * length + 1;
            std::string values;
            for (const size_t width : widths) {
                values += (values.empty() ? "" : "|") + Trim(table.substr(at, width));
                at += width;
            }
            attributes.push_back(values);
        }
    }
    std::vector<std::string> records;
    size_t at = 100, index = 0;
    while (at + 8 <= shape.size()) {
        // The length is counted in 16-bit words and leaves out the 8-byte record header. A ring of
        // 5 points has 64 words, or 128 bytes, so a first record at 100 has its content at 108 and
        // the next record starts at 236.
        const size_t length = static_cast<size_t>(BigEndian32(shape, at + 4)) * 2;
        const size_t content = at + 8;
        // Shapes and table rows are paired by position, and a shape beyond the table's last row
        // shows "?".
        std::string text = index < attributes.size() ? attributes[index] : "?";
        const uint32_t type = LittleEndian32(shape, content);
        // Polylines (3) and polygons (5) share one layout: the type, a 32-byte bounding box, then
        // the number of parts at 36 and of points at 40.
        if (type == 3 || type == 5)
            text += std::string(type == 3 ? " lines " : " rings ") +
                    std::to_string(LittleEndian32(shape, content + 36)) + " points " +
                    std::to_string(LittleEndian32(shape, content + 40));
        else
            text += " shape " + std::to_string(type);
        records.push_back(text);
        at = content + length;
        ++index;
    }
    return records;
}

// With the base "one", "one - x.grd" becomes "~ - x.grd". A name that does not begin with the base
// is kept whole.
std::string Relative(const fs::path &file, const std::string &base) {
    const std::string name = file.filename().string();
    return StartsWith(name, base) ? "~" + name.substr(base.size()) : name;
}

} // namespace

std::string MachineFree(std::string text, const MachineFolders &folders) {
    // Paths are replaced in the order given, so a folder must come before any folder that contains
    // it. The search resumes at the start of the word put in, so a word must not contain its own
    // path. An empty path is skipped, as it would match everywhere.
    for (const auto &[path, word] : folders.Replacements)
        for (size_t at = text.find(path); !path.empty() && at != std::string::npos; at = text.find(path, at))
            text.replace(at, path.size(), word);
    // These patterns run after the paths are replaced, since a changed folder name inside a path
    // would keep that path from being found. "1 thread" and "8 threads" both become "N threads".
    static const std::regex runFolder(R"(sondrel-[A-Za-z0-9_]{6,})"), time(R"(\b\d{1,2}:\d\d:\d\d\b)"),
        date(R"(\b\d{1,2}-[A-Za-z]{3}-\d{4}\b)"), isoDate(R"(\b\d{4}-\d\d-\d\d\b)"),
        threads(R"(\b\d+ threads?\b)"), temporary(R"((tmp|temp)[A-Za-z0-9_]{4,}\.(tmp|lmr|png))");
    static const std::regex picture(R"(Picture [0-9a-fA-F]{1,8}\.(lmr|png))");
    text = std::regex_replace(text, picture, "Picture *.$1");
    text = std::regex_replace(text, runFolder, "sondrel-*");
    text = std::regex_replace(text, time, "hh:mm:ss");
    text = std::regex_replace(text, date, "dd-mmm-yyyy");
    text = std::regex_replace(text, isoDate, "yyyy-mm-dd");
    text = std::regex_replace(text, threads, "N threads");
    return std::regex_replace(text, temporary, "$1*.$2");
}

std::string OutcomeText(const RunResult &run, const fs::path &folder, const std::string &base,
                        const MachineFolders &folders) {
    std::ostringstream out;
    out << "exit " << run.ExitCode << "\n";
    // Standard output comes first, so its first error or warning is chosen over one on standard
    // error. The line break keeps a label that opens standard error on a line of its own.
    const std::string messages = run.Output + "\n" + run.Errors;
    out << "first error: " << MachineFree(FirstMessage(messages, "Error"), folders) << "\n";
    // A model that ended with an error of its own: the error names the program and its status, the
    // reason stands on the model's last line before it.
    if (run.ExitCode != 0 &&
        FirstMessage(messages, "Error").find("Error Occurred Running") != std::string::npos) {
        const std::string before = LineBeforeFirstError(run.Output);
        if (!before.empty())
            out << "line before the error: " << MachineFree(before, folders) << "\n";
    }
    out << "first warning: " << MachineFree(FirstMessage(messages, "Warning"), folders) << "\n";
    // The notes of the run on standard output (standard error repeats them when the run failed), but
    // its time statistics.
    for (const std::string &note : AllMessages(run.Output, "Note"))
        if (note.find("Run Time Statistics") == std::string::npos)
            out << "note: " << MachineFree(note, folders) << "\n";
    // A run that failed without a labelled error would otherwise show only its exit code, so all
    // of its standard error is given as one line.
    if (run.ExitCode != 0 && FirstMessage(messages, "Error") == "none")
        out << "standard error: " << MachineFree(Collapsed(run.Errors), folders) << "\n";
    for (const fs::path &grid : FilesEndingIn(folder, ".grd"))
        out << "grid " << Relative(grid, base) << ": " << GridLine(grid) << "\n";
    for (const fs::path &report : FilesEndingIn(folder, ".poi"))
        for (const std::string &row : PointRows(report))
            out << "points " << Relative(report, base) << ": " << MachineFree(row, folders) << "\n";
    for (const fs::path &shp : FilesEndingIn(folder, ".shp"))
        for (const std::string &record : ContourRecords(shp))
            out << "contours " << Relative(shp, base) << ": " << record << "\n";
    // Only whether the picture file has any bytes is recorded, so a change in what it shows does
    // not alter the outcome.
    for (const fs::path &picture : FilesEndingIn(folder, ".png"))
        out << "picture " << Relative(picture, base) << ": "
            << (fs::file_size(picture) > 0 ? "drawn" : "empty") << "\n";
    return out.str();
}

} // namespace corpus
