#include "TESSAM_NoiseData.h"

#include "TESSAM_Data.h"
#include "TESSAM_Files.h"
#include "TESSAM_Output.h"
#include "TESSAM_Text.h"

#include <ModelCommon_Limits.h>

#include <deque>

namespace tessam {

namespace {

bool is(const std::string &metric, std::string_view word) {
    return trimRight(metric) == word;
}

// The OPX file read from its start, with a small look-ahead for the static deck's table layout.
class DeckFile {
public:
    DeckFile(TESSAM_Program &p, const char *section) : p_(p), section_(section) {}

    void open() {
        const std::string path = TESSAM_FilePath(p_.run.ioPath, p_.run.opsfil);
        if (p_.out)
            p_.out->opsPath = path;
        if (!file_.open(path))
            ERRMSG(p_, kOpxError, 0, "File not found");
    }

    bool next(std::string &line) {
        if (!ahead_.empty()) {
            line = std::move(ahead_.front());
            ahead_.pop_front();
            ++number_;
            return true;
        }
        if (!file_.read(line))
            return false;
        ++number_;
        return true;
    }

    // A deck line; the end of the file inside a deck ends the run.
    std::string must() {
        std::string line;
        if (!next(line)) {
            ++number_;
            ERRMSG(p_, kOpxError, number_, std::string("Unexpected end of file in ") + section_);
        }
        return line;
    }

    // The line `n` lines ahead (1 = the next line), or nullptr past the end of the file.
    const std::string *peek(size_t n) {
        while (ahead_.size() < n) {
            std::string line;
            if (!file_.read(line))
                return nullptr;
            ahead_.push_back(std::move(line));
        }
        return &ahead_[n - 1];
    }

    void formatProblem() {
        ERRMSG(p_, kOpxError, number_, std::string("Input format problem detected in ") + section_);
    }
    // A level of the current row that must lie within the levels a noise curve may hold.
    void requireLevel(float level, int c1, int c2) {
        if (!model::kLevelDb.holds(level))
            ERRMSG(p_, kOpxError, number_,
                   std::string("Input format problem detected in ") + section_ + ": the level (columns " +
                       std::to_string(c1) + "-" + std::to_string(c2) + ") " + model::Shown(level) +
                       " dB must lie within " + model::kLevelDb.text());
    }

    // Reads lines until one begins, normalised, with `keyword`.
    void findKeyword(const char *keyword, const char *notFound) {
        std::string line;
        for (;;) {
            if (!next(line))
                ERRMSG(p_, kOpxError, number_, notFound);
            line = fixedWidth(line, 80);
            UPADJ(line);
            if (textBegins(line, keyword))
                return;
        }
    }

    int number() const { return number_; }
    void close() { file_.close(); }

private:
    TESSAM_Program &p_;
    const char *section_;
    TESSAM_LineFile file_{kUnitOpx};
    std::deque<std::string> ahead_;
    int number_ = 0;
};

} // namespace

int TESSAM_FlightFamily(const std::string &m) {
    if (is(m, "DNL") || is(m, "CNEL") || textAt(m, 1, "LEQ") || textAt(m, 6, "SEL"))
        return 1;
    if (is(m, "NEF") || is(m, "WECPNL") || textAt(m, 6, "EPNL"))
        return 2;
    if (textAt(m, 1, "ALM") || textAt(m, 6, "ALM"))
        return 3;
    if (textAt(m, 6, "PNLT"))
        return 4;
    return 0;
}

int TESSAM_StaticGroup(const std::string &m) {
    if (is(m, "DNL") || is(m, "CNEL") || textAt(m, 1, "LEQ") || textAt(m, 1, "ALM") || textAt(m, 1, "SEL") ||
        textAt(m, 6, "ALM") || textAt(m, 6, "SEL"))
        return 1;
    if (is(m, "NEF") || is(m, "WECPNL") || textAt(m, 6, "PNLT") || textAt(m, 6, "EPNL"))
        return 2;
    return 0;
}

void TESSAM_NoiseIndex(TESSAM_Program &p) {
    p.noise.nFlight = 0;
    p.noise.nStatic = 0;
    DeckFile in(p, "FLIGHTNOISE");
    in.open();
    bool flight = false, statics = false;
    std::string line;
    for (;;) {
        if (!in.next(line))
            ERRMSG(p, kOpxError, in.number() + 1, "Keyword ENDNOISE was not found");
        line = fixedWidth(line, 80);
        UPADJ(line);
        if (textBegins(line, "ENDNOISE"))
            break;
        if (textBegins(line, "STATICNOISE")) {
            statics = true;
            flight = false;
        }
        if (textBegins(line, "FLIGHTNOISE")) {
            flight = true;
            statics = false;
        }
        if ((flight || statics) && textBegins(line, "NUMBER OF POWER SETTINGS REQUESTED:")) {
            int n = 0;
            if (!readInt(line, 37, 38, n))
                ERRMSG(p, kOpxError, in.number(),
                       flight ? "Input format problem detected in FLIGHTNOISE"
                              : "Input format problem detected in STATICNOISE");
            if (n > kMaxPowerSettings)
                ERRMSG(p, kOpxError, in.number(),
                       flight ? "Too many flight power settings requested"
                              : "Too many runup power settings requested");
            if (n > 0)
                (flight ? p.noise.nFlight : p.noise.nStatic) += n;
        }
    }
    if (!flight && !statics)
        ERRMSG(p, kOpxError, in.number(), "Noise data expected");
    in.close();
}

void TESSAM_ReadFlightNoise(TESSAM_Program &p) {
    DeckFile in(p, "FLIGHTNOISE");
    in.open();
    in.findKeyword("FLIGHTNOISE", "Keyword FLIGHTNOISE was not found.");
    if (p.noise.nFlight == 0) {
        in.close();
        return;
    }
    static constexpr int kColumns[5][4] = {
        {0, 0, 0, 0}, {12, 16, 19, 23}, {28, 32, 35, 39}, {44, 48, 51, 55}, {60, 64, 67, 71}};
    const int family = TESSAM_FlightFamily(p.run.metric);
    const bool terrain = sameTrimmed(p.run.topoSwitch, "COMPUTETOP");
    int k = 0;
    while (k < p.noise.nFlight) {
        std::string header[9];
        for (std::string &h : header)
            h = in.must();
        const std::string id = columns(header[0], 38, 44) + "   ";
        int engines = 0, n = 0;
        if (!readInt(header[3], 38, 38, engines) || !readInt(header[6], 38, 39, n))
            in.formatProblem();
        const int j = TESSAM_FindById(p.cs.flightAc, p.cs.nFlightAircraft, id);
        if (!j)
            ERRMSG(p, kOpxError, in.number(), "Noise ac ID not present in Flight ac ID list");
        TESSAM_FlightAircraft *ac = &p.cs.flightAc[static_cast<size_t>(j)];
        ac->nEngines = engines;
        for (int s = 1; s <= n; ++s) {
            if (++k > p.noise.nFlight)
                in.formatProblem(); // more entries than the index counted
            if (s == 1)
                ac->firstNoise = k;
            in.must();
            p.noise.flightIds[static_cast<size_t>(k)] = columns(in.must(), 1, 10);
            for (int skip = 0; skip < 3; ++skip)
                in.must();
            for (int m = 1; m <= kDistances; ++m) {
                const std::string row = in.must();
                if (family == 0)
                    continue;
                const int *c = kColumns[family];
                float ag = 0, gg = 0;
                if (!readReal(row, c[0], c[1], 1, ag) || !readReal(row, c[2], c[3], 1, gg))
                    in.formatProblem();
                in.requireLevel(ag, c[0], c[1]);
                in.requireLevel(gg, c[2], c[3]);
                if (terrain)
                    ag -= 1.9f;
                p.noise.flightLevel(m, k, 0) = ag;
                p.noise.flightLevel(m, k, 1) = gg;
            }
        }
        ac->lastNoise = k;
    }
    in.close();
}

void TESSAM_ReadStaticNoise(TESSAM_Program &p) {
    DeckFile in(p, "STATICNOISE");
    in.open();
    in.findKeyword("STATICNOISE", "Keyword STATICNOISE was not found.");
    if (p.noise.nStatic == 0) {
        in.close();
        return;
    }
    const int group = TESSAM_StaticGroup(p.run.metric);
    const bool terrain = sameTrimmed(p.run.topoSwitch, "COMPUTETOP");
    const char *title = group == 2 ? (terrain ? "PNLTX" : "PNLT ") : (terrain ? "ALMX" : "ALM ");
    int k = 0;
    while (k < p.noise.nStatic) {
        std::string header[11];
        for (std::string &h : header)
            h = in.must();
        const std::string id = columns(header[0], 38, 44) + "   ";
        int n = 0;
        if (!readInt(header[7], 38, 39, n))
            in.formatProblem();
        const int j = TESSAM_FindById(p.cs.staticAc, p.cs.nStaticAircraft, id);
        TESSAM_StaticAircraft *ac = j ? &p.cs.staticAc[static_cast<size_t>(j)] : nullptr;
        if (n <= 0 && ac)
            ac->lastNoise = k;
        for (int s = 1; s <= n; ++s) {
            if (++k > p.noise.nStatic)
                in.formatProblem();
            if (ac && s == 1)
                ac->firstNoise = k;
            std::string line = in.must();
            p.noise.staticIds[static_cast<size_t>(k)] = columns(line, 1, 10);
            // The title line of the wanted table, then the distance heading and the angle line.
            while (!textBegins(line, title)) {
                line = in.must();
                if (textBegins(line, "ENDNOISE") || textBegins(line, "STATICNOISE"))
                    in.formatProblem();
            }
            in.must();
            in.must();
            for (int m = 1; m <= kDistances; ++m) {
                const std::string row = in.must();
                for (int a = 1; a <= kAngles; ++a) {
                    float level = 0;
                    const int c1 = 10 + 6 * (a - 1);
                    if (!readReal(row, c1, c1 + 5, 1, level))
                        in.formatProblem();
                    in.requireLevel(level, c1, c1 + 5);
                    if (group != 0)
                        p.noise.staticLevel(a, m, k) = level;
                }
            }
            // Step over the remaining tables of this setting: each is a blank line, a title line,
            // two heading lines and 22 rows. Between two settings of one aircraft a blank line
            // stands before the next setting line; after the last the next aircraft follows.
            for (;;) {
                const std::string *t = in.peek(2);
                if (!t || !(textBegins(*t, "ALM ") || textBegins(*t, "ALMX") || textBegins(*t, "PNLT ") ||
                            textBegins(*t, "PNLTX")))
                    break;
                for (int skip = 0; skip < 4 + kDistances; ++skip)
                    in.must();
            }
            if (s < n)
                in.must();
        }
        if (ac && n > 0)
            ac->lastNoise = k;
    }
    in.close();
}

} // namespace tessam
