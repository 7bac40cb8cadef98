#include "TESSAM_NoiseData.h"

#include "TESSAM_Data.h"
#include "TESSAM_Files.h"
#include "TESSAM_Output.h"
#include "TESSAM_Text.h"

#include <ModelCommon_Limits.h>

#include <Metric_Support.h>
#include <deque>
#include <iterator>

namespace tessam {

namespace {

bool is(const std::string &metric, std::string_view word) {
    return trimRight(metric) == word;
}

namespace Kw = OPS_DeckKeywords;

// A title line of the static deck's tables.
bool isStaticTitle(const std::string &line) {
    return textBegins(line, "ALM ") || textBegins(line, "ALMX") || textBegins(line, "PNLT ") ||
           textBegins(line, "PNLTX");
}
// The heading line of a power setting's table: the flight deck's "Distance" line, a static title.
bool isTableHeading(const std::string &line) {
    std::string text = fixedWidth(line, 80);
    UPADJ(text);
    return textBegins(text, "DISTANCE") || isStaticTitle(line);
}
// The first line of an aircraft's header, or a keyword line of the noise data.
bool beginsAircraftOrKeyword(const std::string &line) {
    std::string text = fixedWidth(line, 80);
    UPADJ(text);
    if (text.find("AIRCRAFT ID:") != std::string::npos)
        return true;
    for (const char *keyword : TESSAM_NoiseKeywords)
        if (textBegins(text, keyword))
            return true;
    return false;
}

// What a deck line after a power setting's tables is.
enum class DeckLine { AircraftOrEnd, Setting, Remark };

constexpr const char *kSettingsMissing = ": the aircraft ends before all its power settings were read (the "
                                         "number of power settings requested is larger than the power "
                                         "settings)";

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
        // The deck's fields stand in fixed columns: a tab would move every field after it.
        if (line.find('\t') != std::string::npos)
            formatProblemAt(number_, ": the line holds a tab; its fields stand in fixed columns");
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

    void formatProblem() { formatProblemAt(number_); }
    // A field of a line read `back` lines before the last.
    void formatProblemAt(int line, const std::string &detail = std::string()) {
        ERRMSG(p_, kOpxError, line, std::string("Input format problem detected in ") + section_ + detail);
    }

    // After the last power setting of an aircraft: a further power setting where the next aircraft
    // or the end of the noise data should stand means the count above is smaller than the
    // aircraft's power settings, which would be lost. Any other text there (a remark) is passed
    // over with one warning naming it, as in the operations part, so that the next aircraft's header
    // is read from its own line.
    void aircraftEnds() {
        const Passed passed = passRemarks([this](DeckLine kind, size_t ahead) {
            if (kind == DeckLine::Setting)
                formatProblemAt(number_ + static_cast<int>(ahead),
                                ": the line reads as a further power setting where the next aircraft or "
                                "ENDNOISE should stand (the number of power settings requested is smaller "
                                "than the power settings)");
            return kind != DeckLine::Remark;
        });
        // Blank lines after the remarks stand where the next aircraft's header begins.
        if (passed.any)
            skip(passed.ahead - 1);
    }
    // Before the first power setting of an aircraft, on the line that opens its entry: the deck
    // must not end the aircraft there.
    void firstSettingFollows(const std::string &line) {
        if (beginsAircraftOrKeyword(line))
            formatProblemAt(number_, kSettingsMissing);
    }
    // Between two power settings of an aircraft: the deck must go on with the next one. Remarks
    // before its setting line are passed over as after the last setting, and the blank lines before
    // it skipped, so that the next line read is the setting line.
    void settingFollows() {
        const Passed passed = passRemarks([this](DeckLine kind, size_t ahead) {
            if (kind == DeckLine::AircraftOrEnd)
                formatProblemAt(number_ + static_cast<int>(ahead), kSettingsMissing);
            return kind != DeckLine::Remark;
        });
        skip(passed.ahead - 1);
    }
    // A number of the current row, read in its field's columns with `implied` decimals; one that
    // does not read, or lies outside the field's range, ends the run naming the line. With
    // `blankBefore` (`blankAfter`), the column before (after) the field lies between fields and must
    // be blank: a number reaching into it would be read cut to the field (-990.0 as 990.0, the
    // preprocessor's 9999.0 of a level without data as 999.0, -1001.0 as -100.1).
    float field(const std::string &row, const TESSAM_NoiseField &f, int implied, bool blankBefore,
                bool blankAfter) {
        const std::string where = std::string("Input format problem detected in ") + section_ + ": the " +
                                  f.name + " (columns " + std::to_string(f.c1) + "-" + std::to_string(f.c2) +
                                  ")";
        float v = 0;
        // A blank field would read as 0 (a row cut short gives 0 dB for its lost levels).
        if (trimRight(columns(row, f.c1, f.c2)).empty())
            ERRMSG(p_, kOpxError, number_, where + " is empty");
        if (!readReal(row, f.c1, f.c2, implied, v))
            formatProblem();
        for (const int c : {blankBefore ? f.c1 - 1 : 0, blankAfter ? f.c2 + 1 : 0})
            if (c > 0 && columns(row, c, c) != " ")
                ERRMSG(p_, kOpxError, number_,
                       where + " runs past its columns: column " + std::to_string(c) + " is not blank");
        if (!f.range.holds(v))
            ERRMSG(p_, kOpxError, number_,
                   where + " " + model::Shown(v) + f.unit + " must lie within " + f.range.text());
        return v;
    }
    // The count of power settings on an aircraft's count line `line` (as the deck holds it), the
    // deck's line `at`. A blank count would read as 0, which the deck does not say; a digit beside
    // it (a label moved right, a count of three digits) would be read cut to the field; a tab stands
    // for blanks the deck's fixed columns do not give; a count below 0 is a damaged deck, not an
    // aircraft without power settings.
    int settingsCount(const std::string &line, int at) {
        const TESSAM_NoiseField &f = TESSAM_SettingsCount;
        const std::string where = std::string(": the ") + f.name + " (columns " + std::to_string(f.c1) + "-" +
                                  std::to_string(f.c2) + ")";
        if (line.find('\t') != std::string::npos)
            formatProblemAt(at, ": the line holds a tab; its fields stand in fixed columns");
        for (const int c : {f.c1 - 1, f.c2 + 1})
            if (columns(line, c, c) != " ")
                formatProblemAt(at, where + " runs past its columns: column " + std::to_string(c) +
                                        " is not blank");
        if (trimRight(columns(line, f.c1, f.c2)).empty())
            formatProblemAt(at, where + " is empty");
        int n = 0;
        if (!readInt(line, f.c1, f.c2, n))
            formatProblemAt(at, where + " does not read as a whole number");
        if (!f.range.holds(n))
            formatProblemAt(at, where + " must lie within " + f.range.text());
        return n;
    }
    // The section a refusal names, for a reader that passes from one deck into the next.
    void setSection(const char *section) { section_ = section; }

    // The distance that begins a row.
    void distance(const std::string &row) { field(row, TESSAM_RowDistance, 0, false, true); }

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
    // Reads the non-blank lines ahead that are remarks, asking `stop(kind, lines ahead)` of each
    // next non-blank line whether it ends the run of remarks (a remark must answer false); warns
    // once for the remarks passed over. Gives how many lines ahead the line that ended them stands
    // (1: the next; the end of the file counts as a line after the last) and whether any were.
    struct Passed {
        size_t ahead = 0;
        bool any = false;
    };
    template <class Stop> Passed passRemarks(Stop stop) {
        int passedFrom = 0, passedTo = 0;
        size_t ahead = 0;
        for (;;) {
            ahead = 0;
            const std::string *found = nullptr;
            while ((found = peek(++ahead)) != nullptr && trimRight(*found).empty()) {
            }
            if (found == nullptr || stop(kindOf(ahead), ahead))
                break;
            skip(ahead);
            if (passedFrom == 0)
                passedFrom = number_;
            passedTo = number_;
        }
        if (passedFrom != 0)
            TESSAM_WarnPassedOver(p_, passedFrom, passedTo);
        return {ahead, passedFrom != 0};
    }
    // What the non-blank line `ahead` lines ahead is. A power setting's line is followed by its
    // table heading (the flight deck's "Distance" line, the static deck's first table title) with
    // only blank lines between; a line that begins an aircraft's header or a noise-data keyword
    // line is neither a setting nor a remark.
    DeckLine kindOf(size_t ahead) {
        if (beginsAircraftOrKeyword(*peek(ahead)))
            return DeckLine::AircraftOrEnd;
        const std::string *after = nullptr;
        while ((after = peek(++ahead)) != nullptr && trimRight(*after).empty()) {
        }
        return after != nullptr && isTableHeading(*after) ? DeckLine::Setting : DeckLine::Remark;
    }
    void skip(size_t lines) {
        std::string line;
        for (size_t k = 0; k < lines; ++k)
            next(line);
    }

    TESSAM_Program &p_;
    const char *section_;
    TESSAM_LineFile file_{kUnitOpx};
    std::deque<std::string> ahead_;
    int number_ = 0;
};

} // namespace

int TESSAM_FlightFamily(const std::string &m) {
    if (is(m, Metric_TessamWords::DNL) || is(m, Metric_TessamWords::CNEL) ||
        textAt(m, 1, Metric_TessamWords::LEQ) ||
        textAt(m, Metric_TessamWords::LevelColumn, Metric_TessamWords::LevelSEL))
        return 1;
    if (is(m, Metric_TessamWords::NEF) || is(m, Metric_TessamWords::WECPNL) ||
        textAt(m, Metric_TessamWords::LevelColumn, Metric_TessamWords::LevelEPNL))
        return 2;
    if (textAt(m, 1, Metric_TessamWords::ALM) ||
        textAt(m, Metric_TessamWords::LevelColumn, Metric_TessamWords::LevelALM))
        return 3;
    if (textAt(m, Metric_TessamWords::LevelColumn, Metric_TessamWords::LevelPNLT))
        return 4;
    return 0;
}

int TESSAM_StaticGroup(const std::string &m) {
    if (is(m, Metric_TessamWords::DNL) || is(m, Metric_TessamWords::CNEL) ||
        textAt(m, 1, Metric_TessamWords::LEQ) || textAt(m, 1, Metric_TessamWords::ALM) ||
        textAt(m, 1, Metric_TessamWords::SEL) ||
        textAt(m, Metric_TessamWords::LevelColumn, Metric_TessamWords::LevelALM) ||
        textAt(m, Metric_TessamWords::LevelColumn, Metric_TessamWords::LevelSEL))
        return 1;
    if (is(m, Metric_TessamWords::NEF) || is(m, Metric_TessamWords::WECPNL) ||
        textAt(m, Metric_TessamWords::LevelColumn, Metric_TessamWords::LevelPNLT) ||
        textAt(m, Metric_TessamWords::LevelColumn, Metric_TessamWords::LevelEPNL))
        return 2;
    return 0;
}

namespace {
// The label of an aircraft's count of power settings, normalised.
constexpr std::string_view kSettingsCountLabel = std::string_view(Zephal_NoiseDeckCountLine::Label).substr(1);
constexpr const char *kNoSettingsCount =
    ": an aircraft's header above does not hold one line of its number of power settings requested";

// Whether a header line is the one of the aircraft's count: without it (the line left out, or a
// line more before it) another line's columns would be read as the count.
bool holdsSettingsCount(std::string line) {
    UPADJ(line);
    return textBegins(line, kSettingsCountLabel);
}
} // namespace

void TESSAM_NoiseIndex(TESSAM_Program &p) {
    p.noise.nFlight = 0;
    p.noise.nStatic = 0;
    DeckFile in(p, Kw::FlightNoise);
    in.open();
    bool flight = false, statics = false;
    // Each aircraft's header holds one count line: the line of a header still without it (0 when
    // there is none), and whether the header's count was read. A header without it would leave its
    // power settings uncounted, and a second one would count them twice.
    int headerLine = 0;
    bool counted = false;
    const auto countFault = [&](int at) { in.formatProblemAt(at, kNoSettingsCount); };
    std::string raw;
    for (;;) {
        if (!in.next(raw))
            ERRMSG(p, kOpxError, in.number() + 1, "Keyword ENDNOISE was not found");
        raw = fixedWidth(raw, 80);
        std::string line = raw;
        UPADJ(line);
        const bool header =
            textBegins(line, "FLIGHT AIRCRAFT ID:") || textBegins(line, "STATIC AIRCRAFT ID:");
        // Found where the next header or section begins, the line the refusal names.
        if (headerLine && (header || textBegins(line, Kw::EndNoise) || textBegins(line, Kw::StaticNoise)))
            countFault(in.number());
        if (header) {
            headerLine = in.number();
            counted = false;
        }
        if (textBegins(line, Kw::EndNoise))
            break;
        if (textBegins(line, Kw::StaticNoise)) {
            statics = true;
            flight = false;
            in.setSection(Kw::StaticNoise);
        }
        if (textBegins(line, Kw::FlightNoise)) {
            flight = true;
            statics = false;
            in.setSection(Kw::FlightNoise);
        }
        if ((flight || statics) && textBegins(line, kSettingsCountLabel)) {
            // A second count line in one header would count its aircraft's settings twice.
            if (counted)
                countFault(in.number());
            headerLine = 0;
            counted = true;
            // Read where the deck's readers read it, in the line as the deck holds it.
            const int n = in.settingsCount(raw, in.number());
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
    DeckFile in(p, Kw::FlightNoise);
    in.open();
    in.findKeyword(Kw::FlightNoise, "Keyword FLIGHTNOISE was not found.");
    if (p.noise.nFlight == 0) {
        in.close();
        return;
    }
    const int family = TESSAM_FlightFamily(p.run.metric);
    const bool terrain = sameTrimmed(p.run.topoSwitch, "COMPUTETOP");
    int k = 0;
    while (k < p.noise.nFlight) {
        std::string header[TESSAM_FlightHeaderLines];
        for (std::string &h : header)
            h = in.must();
        const std::string id = columns(header[0], 38, 44) + "   ";
        int engines = 0, n = 0;
        const int first = in.number() - TESSAM_FlightHeaderLines + 1; // the line of header[0]
        if (!readInt(header[3], 38, 38, engines))
            in.formatProblemAt(first + 3);
        if (!holdsSettingsCount(header[6]))
            in.formatProblemAt(first + 6, kNoSettingsCount);
        n = in.settingsCount(header[6], first + 6);
        const int j = TESSAM_FindById(p.cs.flightAc, p.cs.nFlightAircraft, id);
        if (!j)
            ERRMSG(p, kOpxError, in.number(), "Noise ac ID not present in Flight ac ID list");
        TESSAM_FlightAircraft *ac = &p.cs.flightAc[static_cast<size_t>(j)];
        ac->nEngines = engines;
        for (int s = 1; s <= n; ++s) {
            if (++k > p.noise.nFlight)
                in.formatProblem(); // more entries than the index counted
            if (s == 1) {
                ac->firstNoise = k;
                in.firstSettingFollows(in.must());
            } else {
                in.settingFollows();
            }
            p.noise.flightIds[static_cast<size_t>(k)] = columns(in.must(), 1, 10);
            for (int skip = 0; skip < 3; ++skip)
                in.must();
            for (int m = 1; m <= kDistances; ++m) {
                const std::string row = in.must();
                in.distance(row);
                // Every family's levels are held to their range, whichever the metric reads, so that
                // a deck is refused or taken alike by every metric; the metric's own pair is kept.
                for (int f = 1; f < static_cast<int>(std::size(TESSAM_FlightLevels)); ++f) {
                    float ag = in.field(row, TESSAM_FlightLevels[f][0], 1, true, true);
                    const float gg = in.field(row, TESSAM_FlightLevels[f][1], 1, true, true);
                    if (f != family)
                        continue;
                    if (terrain)
                        ag -= 1.9f;
                    p.noise.flightLevel(m, k, 0) = ag;
                    p.noise.flightLevel(m, k, 1) = gg;
                }
            }
        }
        in.aircraftEnds();
        ac->lastNoise = k;
    }
    in.close();
}

void TESSAM_ReadStaticNoise(TESSAM_Program &p) {
    DeckFile in(p, Kw::StaticNoise);
    in.open();
    in.findKeyword(Kw::StaticNoise, "Keyword STATICNOISE was not found.");
    if (p.noise.nStatic == 0) {
        in.close();
        return;
    }
    const int group = TESSAM_StaticGroup(p.run.metric);
    const bool terrain = sameTrimmed(p.run.topoSwitch, "COMPUTETOP");
    const char *title = group == 2 ? (terrain ? "PNLTX" : "PNLT ") : (terrain ? "ALMX" : "ALM ");
    int k = 0;
    while (k < p.noise.nStatic) {
        std::string header[TESSAM_StaticHeaderLines];
        for (std::string &h : header)
            h = in.must();
        const std::string id = columns(header[0], 38, 44) + "   ";
        int n = 0;
        if (!holdsSettingsCount(header[7]))
            in.formatProblemAt(in.number() - TESSAM_StaticHeaderLines + 1 + 7, kNoSettingsCount);
        n = in.settingsCount(header[7], in.number() - TESSAM_StaticHeaderLines + 1 + 7);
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
            // The setting's tables, each a title line, the distance heading, the angle line and 22
            // rows; from the second on, one line stands before each title. Every table's levels are
            // held to their range, whichever the metric reads; the wanted table's are kept.
            bool wanted = false;
            for (;;) {
                while (!isStaticTitle(line)) {
                    line = in.must();
                    if (textBegins(line, Kw::EndNoise) || textBegins(line, Kw::StaticNoise))
                        in.formatProblem();
                }
                const bool keep = textBegins(line, title);
                wanted = wanted || keep;
                in.must();
                in.must();
                for (int m = 1; m <= kDistances; ++m) {
                    const std::string row = in.must();
                    in.distance(row);
                    for (int a = 1; a <= kAngles; ++a) {
                        // The levels stand side by side: blanks stand before the first and after the last.
                        const float level = in.field(row, TESSAM_StaticLevel(a), 1, a == 1, a == kAngles);
                        if (keep && group != 0)
                            p.noise.staticLevel(a, m, k) = level;
                    }
                }
                // Between two settings of one aircraft a blank line stands before the next setting
                // line; after the last the next aircraft follows.
                const std::string *t = in.peek(2);
                if (!t || !isStaticTitle(*t))
                    break;
                in.must();
                line = in.must();
            }
            if (!wanted)
                in.formatProblem();
            if (s < n)
                in.settingFollows();
        }
        in.aircraftEnds();
        if (ac && n > 0)
            ac->lastNoise = k;
    }
    in.close();
}

} // namespace tessam
