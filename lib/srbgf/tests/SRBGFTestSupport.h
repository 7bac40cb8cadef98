#pragma once
// Small hand-made grid trees for the utility and transformation tests: a 3 x 2 GRID in a local metric
// system, a 3 x 3 SUBG under it, two GRIDs side by side, helpers that collect what a walk visits, and
// a tree written to memory as a grid file and read back.

#include "SRBGF_SectionTree.h"
#include "SRBGF_SectionTreeUtil_GridPointApplicator.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"
#include "SondrelTextLines.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStreamSource.h"

#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace srbgf_test {
// The bytes of the tree written as a grid file in the given form.
inline std::string WriteToMemory(const SRBGF_SectionTree &tree, SRGF_StreamWriter_FormatType format) {
    KV_String bytes;
    KV_SeekableStreamSink sink = KV_CreateStringStreamSink(bytes);
    SRGF_WriteToSRGFFormatStream(sink, tree, format);
    return std::string(bytes.GetCharPtr(), bytes.GetLength());
}

// The tree a grid file's bytes hold, read as the file "memory.grd".
inline SRBGF_SectionTree ReadFromMemory(const std::string &bytes) {
    KV_SeekableStreamSource stream =
        KV_CreateStringStreamSource(KV_String(bytes.data(), static_cast<int32_t>(bytes.size())));
    SRBGF_SectionTree tree;
    SRBGF_ReadFromSRGFFormatStream(stream, "memory.grd", tree);
    return tree;
}

// A CART in metres at 40 N, 75 W, so that grid indices times the spacing are metres from the origin.
inline SRBGF_Section_CART *MetricCART() {
    return new SRBGF_Section_CART(-75.0, 40.0, 0, 0, SRBGF_Section_CART::Unit_Meters, 0);
}

inline KV_Array2D<double> Values(int32_t ni, int32_t nj, double first = 0, double step = 1) {
    KV_Array2D<double> v(ni, nj);
    for (int32_t i = 0; i < ni; ++i)
        for (int32_t j = 0; j < nj; ++j)
            v(i, j) = first + step * (i * nj + j);
    return v;
}

inline SRBGF_Section_GRID *Grid(const KV_String &name, int32_t ni, int32_t nj, double spacing,
                                KV_Point<double> origin, const KV_Array2D<double> &values) {
    return new SRBGF_Section_GRID(name, ni, nj, spacing, spacing, SRBGF_Section_GRID::Unit_Meters, origin, 0,
                                  values);
}

// The 3 x 3 subgrid at the parent's 1-based location (I, J), values 0 to 4.
inline SRBGF_Section_SUBG *Subgrid(const KV_String &name, const KV_String &parent, int32_t i0, int32_t j0) {
    KV_Array<double> v(5);
    for (int32_t k = 0; k < 5; ++k)
        v[k] = k;
    return new SRBGF_Section_SUBG(name, parent, i0, j0, 3, 3, v);
}

// TITL, CART, GRID "G" (3 x 2, 100 m, values 0 to 5), ENDF.
inline SRBGF_SectionTree SmallGridTree() {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(MetricCART());
    tree.AddBeforeENDFSection(Grid("G", 3, 2, 100, KV_Point<double>(0, 0), Values(3, 2)));
    return tree;
}

// The first top-level GRID, to change behind the checksum's back or to shift.
inline SRBGF_Section_GRID *FirstGrid(SRBGF_SectionTree &tree) {
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (auto *g = dynamic_cast<SRBGF_Section_GRID *>(it.Value()))
            return g;
    return nullptr;
}

// Every value of every top-level GRID, row by row.
inline std::vector<double> GridValues(const SRBGF_SectionTree &tree) {
    std::vector<double> v;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (auto *g = dynamic_cast<const SRBGF_Section_GRID *>(it.Value()))
            for (int32_t i = 0; i < g->NI; ++i)
                for (int32_t j = 0; j < g->NJ; ++j)
                    v.push_back(g->Values(i, j));
    return v;
}

inline std::vector<const SRBGF_Section_DPAL *> DPALs(const SRBGF_SectionTree &tree) {
    std::vector<const SRBGF_Section_DPAL *> d;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (auto *p = dynamic_cast<const SRBGF_Section_DPAL *>(it.Value()))
            d.push_back(p);
    return d;
}

struct VisitedPoint {
    int32_t Grid;
    KV_Point<double> Location;
    double Value;
};

// Records every grid and point a read-only walk hands over.
struct WalkRecorder {
    std::vector<SRBGF_GridInfoStruct> Grids;
    std::vector<VisitedPoint> Points;
    void ProcessGrid(const SRBGF_GridInfoStruct &g) { Grids.push_back(g); }
    void ProcessPoint(const SRBGF_GridPointInfoStruct &p) {
        Points.push_back(VisitedPoint{static_cast<int32_t>(Grids.size()) - 1, p.Location, p.Value});
    }
    void Walk(const SRBGF_SectionTree &tree) {
        SRBGF_SectionTreeUtil_ApplyToGridPoints(
            tree, SRBGF_ConstGridInfoStructFunctor(this, &WalkRecorder::ProcessGrid),
            SRBGF_ConstGridPointInfoStructFunctor(this, &WalkRecorder::ProcessPoint));
    }
};

// Failed assertions throw for the life of the object, so that a test sees any precondition report.
class AssertionsThrow {
public:
    AssertionsThrow() : Saved(KV_GetBadAssertAction()) {
        KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    }
    ~AssertionsThrow() { KV_SetBadAssertAction(Saved); }

private:
    KV_BadAssertActionType Saved;
};
// The damage catalogue of a text grid's body: the classes of damage a hand edit does to one node
// of the body, each swept over every node of a grid written one node a line. A class added here is
// swept over every node of every text grid reader whose tests run the catalogue. A reader must refuse
// each damaged body naming the line (a node run into its neighbour, or one short, leaves the values
// placed in other nodes), or read every node as the file holds it.
struct GridNodeLine {
    std::string Text;       // the line, without its line end
    std::size_t From = 0;   // where the node's number begins
    std::size_t Length = 0; // and its length
    std::string Number() const { return Text.substr(From, Length); }
};

struct GridNodeDamage {
    const char *Name;
    // The lines that stand for the node's line (none: the line left out).
    std::vector<std::string> (*Damage)(const GridNodeLine &node);
};

inline const std::vector<GridNodeDamage> &GridNodeDamages() {
    using Lines = std::vector<std::string>;
    static const std::vector<GridNodeDamage> damages = {
        {" spoilt",
         [](const GridNodeLine &n) {
             return Lines{n.Text.substr(0, n.From + n.Length) + "x" + n.Text.substr(n.From + n.Length)};
         }},
        {" emptied",
         [](const GridNodeLine &n) {
             return Lines{n.Text.substr(0, n.From) + std::string(n.Length, ' ') +
                          n.Text.substr(n.From + n.Length)};
         }},
        {" made blanks holding a tab",
         [](const GridNodeLine &n) {
             return Lines{n.Text.substr(0, n.From) + " \t " + n.Text.substr(n.From + n.Length)};
         }},
        {" given a tab among the blanks before it",
         [](const GridNodeLine &n) {
             return n.From == 0 ? Lines{"\t" + n.Text}
                                : Lines{n.Text.substr(0, n.From - 1) + "\t" + n.Text.substr(n.From)};
         }},
        {" split by a blank",
         [](const GridNodeLine &n) {
             return n.Length < 2 ? Lines{n.Text.substr(0, n.From + 1) + " 5" + n.Text.substr(n.From + 1)}
                                 : Lines{n.Text.substr(0, n.From + 1) + " " + n.Text.substr(n.From + 1)};
         }},
        {" doubled",
         [](const GridNodeLine &n) {
             return Lines{n.Text, n.Text};
         }},
        {" left out", [](const GridNodeLine &) { return Lines{}; }},
        {" given a digit after",
         [](const GridNodeLine &n) {
             return Lines{n.Text.substr(0, n.From + n.Length) + "7" + n.Text.substr(n.From + n.Length)};
         }},
        {" given a second point",
         [](const GridNodeLine &n) {
             return Lines{n.Text.substr(0, n.From + n.Length) + ".5." + n.Text.substr(n.From + n.Length)};
         }},
        {" given a sign",
         [](const GridNodeLine &n) { return Lines{n.Text.substr(0, n.From) + "+" + n.Text.substr(n.From)}; }},
    };
    return damages;
}

// The damages of a grid's counts: each one under and one over the nodes its body holds.
struct GridCountDamage {
    const char *Name;
    int32_t Count; // 0: NI, 1: NJ
    int32_t By;
};

inline const std::vector<GridCountDamage> &GridCountDamages() {
    static const std::vector<GridCountDamage> damages = {
        {"NI one under its rows", 0, -1},
        {"NI one over its rows", 0, +1},
        {"NJ one under its columns", 1, -1},
        {"NJ one over its columns", 1, +1},
    };
    return damages;
}

// Whether a message names one of the lines first to last: "line <n>" with n among them.
inline bool NamesALine(const std::string &message, std::size_t first, std::size_t last) {
    static const std::regex line("line ([0-9]+)");
    for (auto it = std::sregex_iterator(message.begin(), message.end(), line); it != std::sregex_iterator();
         ++it) {
        const std::size_t n = std::strtoul((*it)[1].str().c_str(), nullptr, 10);
        if (n >= first && n <= last)
            return true;
    }
    return false;
}

// Whether the values read are the good grid's, the damaged node (at `node`, row by row) read either
// as it was or as the damaged file writes it (`asWritten`, when it reads as a number).
inline bool ReadAsTheFileHoldsIt(const std::vector<double> &read, const std::vector<double> &good,
                                 std::size_t node, const std::string &asWritten) {
    if (read.size() != good.size())
        return false;
    for (std::size_t k = 0; k < read.size(); ++k) {
        if (read[k] == good[k])
            continue;
        if (k != node)
            return false;
        char *end = nullptr;
        const double written = std::strtod(asWritten.c_str(), &end);
        if (asWritten.empty() || *end != '\0' || static_cast<float>(read[k]) != static_cast<float>(written))
            return false;
    }
    return true;
}
// A good text grid one node a line, as a body sweep sees it.
struct TextGridLayout {
    std::vector<std::string> Lines; // split at "\n"; a "\r" before it stays on its line
    std::size_t FirstNode = 0;      // the 0-based lines of the body, one node each, row by row
    std::size_t LastNode = 0;
    std::size_t CountLine = 0;          // the 0-based line that holds NI and NJ
    std::size_t CountWords[2] = {0, 0}; // their blank-separated words (0-based) on it
};

// Every class of both catalogues over every node and count of the grid, each damaged file read by
// `read` (which answers the values row by row, or throws): refused naming the file and a line from the
// damaged one to the line after the body, or read as the file holds it. Answers each run that went
// otherwise, with what it came to.
inline std::vector<std::string>
SweepTextGridBody(const TextGridLayout &layout, const std::string &file,
                  const std::function<std::vector<double>(const std::string &)> &read) {
    std::vector<std::string> wrong;
    const std::vector<double> good = read(sondrel_test::JoinedLines(layout.Lines));
    const std::size_t lastLine = layout.LastNode + 2; // 1-based: the line after the body
    const auto run = [&](const std::vector<std::string> &lines, std::size_t line, std::size_t node,
                         const std::string &asWritten, const std::string &what) {
        std::vector<double> values;
        try {
            values = read(sondrel_test::JoinedLines(lines));
        } catch (const KV_Exception &e) {
            const std::string said =
                std::string(e.GetName().GetCharPtr()) + ": " + e.GetDescription().GetCharPtr();
            if (!NamesALine(said, line + 1, lastLine) || said.find(file) == std::string::npos)
                wrong.push_back(what + ": refused without naming the file and a line from " +
                                std::to_string(line + 1) + " to " + std::to_string(lastLine) + ": " + said);
            return;
        }
        if (!ReadAsTheFileHoldsIt(values, good, node, asWritten))
            wrong.push_back(what + ": read as another grid without a word");
    };
    for (std::size_t line = layout.FirstNode; line <= layout.LastNode; ++line) {
        GridNodeLine node{layout.Lines[line]};
        node.From = node.Text.find_first_not_of(" \t");
        node.Length = std::min(node.Text.find_first_of(" \t},\r", node.From), node.Text.size()) - node.From;
        for (const GridNodeDamage &damage : GridNodeDamages()) {
            const std::vector<std::string> replacement = damage.Damage(node);
            std::vector<std::string> lines = layout.Lines;
            lines.erase(lines.begin() + std::ptrdiff_t(line));
            lines.insert(lines.begin() + std::ptrdiff_t(line), replacement.begin(), replacement.end());
            std::string asWritten;
            if (replacement.size() == 1) {
                const std::string &t = replacement[0];
                const std::size_t from = t.find_first_not_of(" \t");
                if (from != std::string::npos)
                    asWritten = t.substr(from, t.find_first_of(" \t},\r", from) - from);
            }
            run(lines, line, line - layout.FirstNode, asWritten,
                "line " + std::to_string(line + 1) + " node " + node.Number() + damage.Name);
        }
    }
    for (const GridCountDamage &damage : GridCountDamages()) {
        std::vector<std::string> lines = layout.Lines;
        std::string &text = lines[layout.CountLine];
        // The word's place: after as many runs of blanks as words before it.
        std::size_t from = text.find_first_not_of(' ');
        for (std::size_t w = 0; w < layout.CountWords[damage.Count]; ++w)
            from = text.find_first_not_of(' ', text.find(' ', from));
        const std::size_t end = std::min(text.find_first_of(" ,\r", from), text.size());
        const long count = std::strtol(text.substr(from, end - from).c_str(), nullptr, 10);
        text.replace(from, end - from, std::to_string(count + damage.By));
        run(lines, layout.CountLine, good.size(), std::string(),
            std::string("line ") + std::to_string(layout.CountLine + 1) + " " + damage.Name);
    }
    return wrong;
}
} // namespace srbgf_test
