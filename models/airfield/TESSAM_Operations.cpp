#include "TESSAM_Operations.h"

#include "TESSAM_Data.h"
#include "TESSAM_Files.h"
#include "TESSAM_Output.h"
#include "TESSAM_Text.h"

#include <ModelCommon_Limits.h>

#include <cctype>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace tessam {

namespace {

struct TypeCode {
    const char *text;
    int code;
};

// The code of a type's text in the table, `otherwise` for a text the table does not hold.
int typeCode(const std::string &text, std::initializer_list<TypeCode> table, int otherwise) {
    for (const TypeCode &t : table)
        if (text == t.text)
            return t.code;
    return otherwise;
}

} // namespace

int TESSAM_TrackTypeCode(const std::string &text3) {
    // "ARR" and anything unknown are arrivals.
    return typeCode(text3, {{"PAT", kPattern}, {"DEP", kDeparture}, {"ITF", kInterfacility}}, kArrival);
}

int TESSAM_ProfileTypeCode(const std::string &text10) {
    return typeCode(
        text10, {{"TRANSIENT ", kTransient}, {"CIVILIAN  ", kCivilian}, {"HELICOPTER", kHelicopter}}, kBased);
}

namespace {

// Columns c1..c2 of the line hold a number (not blank).
bool holdsNumber(const std::string &line, int c1, int c2) {
    double v = 0;
    return !trimRight(columns(line, c1, c2)).empty() && readReal(line, c1, c2, 0, v);
}
// Columns c1..c2 hold a whole number of digits only (not blank).
bool holdsCount(const std::string &line, int c1, int c2) {
    const std::string text = columns(line, c1, c2);
    const std::size_t from = text.find_first_not_of(' ');
    return from != std::string::npos && text.find_first_not_of("0123456789", from) == std::string::npos;
}
bool isBlank(const std::string &line, int c1, int c2) {
    return trimRight(columns(line, c1, c2)).empty();
}
// An identifier in columns 1-10: one word from column 1, beginning with a letter or a digit.
bool holdsIdentifier(const std::string &l) {
    const std::string id = trimRight(columns(l, 1, 10));
    return !id.empty() && std::isalnum(static_cast<unsigned char>(id[0])) &&
           id.find(' ') == std::string::npos;
}
// A longitude and a latitude with their hemisphere letters, 40 columns from column c.
bool holdsPosition(const std::string &line, int c) {
    const char ew =
        static_cast<char>(std::toupper(static_cast<unsigned char>(columns(line, c + 19, c + 19)[0])));
    const char ns =
        static_cast<char>(std::toupper(static_cast<unsigned char>(columns(line, c + 39, c + 39)[0])));
    return holdsNumber(line, c, c + 18) && holdsNumber(line, c + 20, c + 38) && (ew == 'E' || ew == 'W') &&
           (ns == 'N' || ns == 'S');
}

bool readsAsTrackSegment(const std::string &l) {
    return isBlank(l, 1, 10) && holdsNumber(l, 11, 20) && isBlank(l, 21, 23) && holdsNumber(l, 24, 29);
}
bool readsAsFlightSegment(const std::string &l) {
    return isBlank(l, 1, 10) && holdsNumber(l, 11, 20) && holdsNumber(l, 21, 30) && holdsNumber(l, 32, 40);
}
bool readsAsStaticSegment(const std::string &l) {
    return isBlank(l, 1, 11) && holdsNumber(l, 12, 20) && holdsCount(l, 23, 24) && holdsNumber(l, 37, 44);
}

// What a record line of a section holds in its columns and a remark does not. A line between
// sections that reads as one is a record whose keyword line is missing, or that the count before it
// left out; any other line there is passed over.
struct RecordShape {
    const char *record;
    bool (*reads)(const std::string &line);
};
const RecordShape kRecordShapes[] = {
    {"the case header",
     [](const std::string &l) {
         return holdsIdentifier(l) && holdsNumber(l, 27, 29) && holdsCount(l, 59, 60);
     }},
    {"a point, a navaid, a pad or a runway",
     [](const std::string &l) { return holdsPosition(l, 41) || holdsPosition(l, 1); }},
    {"a runway",
     [](const std::string &l) {
         for (int c = 11; c <= 61; c += 10)
             if (!holdsNumber(l, c, c + 9))
                 return false;
         return holdsIdentifier(l);
     }},
    {"a track",
     [](const std::string &l) {
         const std::string type = columns(l, 18, 20);
         return holdsIdentifier(l) && (type == "ARR" || type == "PAT" || type == "DEP" || type == "ITF") &&
                holdsCount(l, 69, 70);
     }},
    {"a track segment", readsAsTrackSegment},
    {"a flight profile",
     [](const std::string &l) {
         std::string type = columns(l, 11, 20);
         UPADJ(type);
         type = trimRight(type);
         return holdsIdentifier(l) &&
                (type == "BASED" || type == "TRANSIENT" || type == "CIVILIAN" || type == "HELICOPTER");
     }},
    {"a flight profile",
     [](const std::string &l) {
         return holdsIdentifier(l) && holdsNumber(l, 11, 20) && holdsNumber(l, 21, 30) &&
                holdsNumber(l, 33, 40) && holdsCount(l, 79, 80);
     }},
    {"a flight profile segment", readsAsFlightSegment},
    {"a static profile segment", readsAsStaticSegment},
    {"a static profile",
     [](const std::string &l) {
         return holdsIdentifier(l) && holdsNumber(l, 35, 40) && holdsCount(l, 49, 50) &&
                holdsCount(l, 59, 60);
     }},
    {"the airfield's weather",
     [](const std::string &l) {
         return isBlank(l, 1, 15) && holdsNumber(l, 16, 19) && holdsNumber(l, 24, 27) &&
                holdsNumber(l, 32, 36);
     }},
};
// An aircraft line holds texts only: one word of an identifier in columns 1-10 and a name from
// column 11. Only right after an aircraft list is a line taken for one.
bool readsAsAircraft(const std::string &l) {
    return holdsIdentifier(l) && columns(l, 11, 11) != " ";
}

class OpsReader {
public:
    explicit OpsReader(TESSAM_Program &p) : p_(p), cs_(p.cs) {}

    void run() {
        const std::string path = TESSAM_FilePath(p_.run.ioPath, p_.run.opsfil);
        if (p_.out)
            p_.out->opsPath = path;
        if (!file_.open(path))
            fail("File not found");
        std::string line;
        for (;;) {
            if (!next(line)) {
                passedOverEnds();
                fail("Keyword ENDOPS was not found");
            }
            std::string key = fixedWidth(line, 80);
            UPADJ(key);
            if (const char *k = keywordOf(key)) {
                passedOverEnds();
                section_ = k;
                refuseTab(line);
            } else if (!trimRight(key).empty())
                passOver(line);
            if (textBegins(key, "CASE"))
                caseHeader();
            else if (textBegins(key, "AIRFIELD"))
                airfield();
            else if (textBegins(key, "POINT"))
                points(count(key, 18, 20, "POINT"));
            else if (textBegins(key, "NAVAID"))
                sites(count(key, 19, 20, "NAVAID"), kMaxNavaids, cs_.nNavaids, cs_.navaids, "NAVAID",
                      "Excessive no. of NAVAIDs", false);
            else if (textBegins(key, "RUNWAY"))
                runways(count(key, 19, 20, "RWYKEY"));
            else if (textBegins(key, "VTOLPAD"))
                sites(count(key, 19, 20, "VTOLPAD"), kMaxVtolPads, cs_.nVtolPads, cs_.vtolPads, "VTOLPAD",
                      "Excessive no. of VTOLPADs", true);
            else if (textBegins(key, "STATICPAD"))
                sites(count(key, 19, 20, "STATICPAD"), kMaxStaticPads, cs_.nStaticPads, cs_.staticPads,
                      "STATICPAD", "Excessive no. of STATICPADs", false);
            else if (textBegins(key, "TRACK"))
                tracks(count(key, 18, 20, "TRACK"));
            else if (textBegins(key, "FLIGHTAC"))
                flightAircraft(count(key, 18, 20, "FLIGHTAC"));
            else if (textBegins(key, "FLIGHTPROF"))
                flightProfiles(count(key, 17, 20, "FLIGHTPROF"));
            else if (textBegins(key, "STATICAC"))
                staticAircraft(count(key, 18, 20, "STATICAC"));
            else if (textBegins(key, "STATICPROF"))
                staticProfiles(count(key, 18, 20, "STATICPROF"));
            else if (textBegins(key, "ENDOPS"))
                break;
        }
        file_.close();
    }

private:
    // The section keyword that the (normalised) line begins with, nullptr when none.
    static const char *keywordOf(const std::string &key) {
        for (const char *k : TESSAM_OpxKeywords)
            if (textBegins(key, k))
                return k;
        return nullptr;
    }

    // A keyword line: a section keyword followed by nothing but blanks and its count. No record
    // of a section has that form, so one met where a record belongs means the section ended early.
    static bool isKeywordLine(std::string line) {
        UPADJ(line);
        const char *k = keywordOf(line);
        if (k == nullptr)
            return false;
        const std::string rest = trimRight(line.substr(std::string_view(k).size()));
        const std::size_t digits = rest.find_first_not_of(' ');
        return digits == std::string::npos ||
               rest.find_first_not_of("0123456789", digits) == std::string::npos;
    }

    bool next(std::string &line) {
        ++number_;
        return file_.read(line);
    }

    // A line that belongs to no section (a remark, a section meant for another model) is passed
    // over; one that reads as a record is refused, since its keyword line is missing or the count
    // before it is smaller than its records, and it would be lost.
    void passOver(const std::string &line) {
        const bool afterAircraft =
            std::string_view(section_) == "FLIGHTAC" || std::string_view(section_) == "STATICAC";
        const char *record = afterAircraft && readsAsAircraft(line) ? "an aircraft" : nullptr;
        for (const RecordShape &shape : kRecordShapes)
            if (!record && shape.reads(line))
                record = shape.record;
        if (record)
            fail(std::string("Input format problem detected in ") + section_ + ": the line reads as " +
                 record +
                 " where a keyword line should stand (a keyword line is missing, or a count is smaller than "
                 "its records)");
        if (passedFrom_ == 0)
            passedFrom_ = number_;
        passedTo_ = number_;
    }
    // One warning for the lines passed over since the last keyword line, naming them.
    void passedOverEnds() {
        if (passedFrom_ == 0)
            return;
        TESSAM_WarnPassedOver(p_, passedFrom_, passedTo_);
        passedFrom_ = passedTo_ = 0;
    }

    // The next line of the section being read: a file that ends inside a section is damaged, and
    // what was read of the section would otherwise be taken for the whole of it.
    void needText(std::string &line) {
        if (!next(line))
            fail(std::string("Input format problem detected in ") + section_ +
                 ": the file ends inside the section");
    }
    // The next record line; unlike free text (a title, a comment), it never reads as a keyword line.
    void need(std::string &line) {
        needText(line);
        if (isKeywordLine(line))
            fail(std::string("Input format problem detected in ") + section_ +
                 ": the section ends before all its records were read");
        refuseTab(line);
    }
    // A record's fields stand in fixed columns: a tab would move every field after it.
    void refuseTab(const std::string &line) {
        if (line.find('\t') != std::string::npos)
            fail(std::string("Input format problem detected in ") + section_ +
                 ": the line holds a tab; its fields stand in fixed columns");
    }

    [[noreturn]] void fail(const std::string &message) {
        ERRMSG(p_, kOpxError, number_, message);
        throw TESSAM_Stop{1};
    }

    void check(const TESSAM_Record &rec, const char *section) {
        if (!rec.ok)
            fail(std::string("Input format problem detected in ") + section);
    }

    // Checks a section's record count against its table size and keeps it; false for an empty
    // section, which is then skipped.
    bool sized(int n, int limit, const char *excessive, int &count) {
        if (n <= 0)
            return false;
        if (n > limit)
            fail(excessive);
        count = n;
        return true;
    }

    // A field that must read as a number within `range`: one that does not, or lies outside,
    // ends the run naming the section, the field and its columns.
    float limited(TESSAM_Record &rec, int c1, int c2, const model::Range &range, const char *field,
                  int implied = 0) {
        double v = 0;
        const std::string where = std::string("Input format problem detected in ") + recordSection_ +
                                  ": the " + field + " (columns " + std::to_string(c1) + "-" +
                                  std::to_string(c2) + ")";
        if (!readReal(rec.text(c1, c2), 1, c2 - c1 + 1, implied, v))
            fail(where + " does not read as a number");
        if (!range.holds(v))
            fail(where + " must lie within " + range.text());
        return static_cast<float>(v);
    }
    // A place's X, Y and height above the ground or the sea, in feet.
    float planeX(TESSAM_Record &rec, int c1, int c2, const char *field) {
        return limited(rec, c1, c2, model::kPlaneFeet, field);
    }
    float height(TESSAM_Record &rec, int c1, int c2, const char *field) {
        return limited(rec, c1, c2, model::kHeightFeet, field);
    }

    // A count of the records or lines that follow: a whole number of at least 0. A negative count
    // is a damaged deck, not an empty section.
    int counted(TESSAM_Record &rec, int c1, int c2, const char *field) {
        return wholeIn(rec, c1, c2, model::kCount, field);
    }
    // A whole-number field within `range`, refused like `limited` (above) when it lies outside.
    int wholeIn(TESSAM_Record &rec, int c1, int c2, const model::Range &range, const char *field) {
        const int n = rec.integer(c1, c2);
        if (rec.ok && !range.holds(n))
            fail(std::string("Input format problem detected in ") + recordSection_ + ": the " + field +
                 " (columns " + std::to_string(c1) + "-" + std::to_string(c2) + ") must lie within " +
                 range.text());
        return n;
    }

    int count(const std::string &key, int c1, int c2, const char *section) {
        TESSAM_Record rec(key);
        recordSection_ = section;
        const int n = counted(rec, c1, c2, "count");
        check(rec, section);
        return n;
    }

    // A geographic position of 40 columns from column c: the longitude (19 columns, 12 decimals) and
    // its hemisphere letter, then the latitude and its letter.
    static void position(TESSAM_Record &rec, int c, double &lon, char &lonHem, double &lat, char &latHem) {
        lon = rec.real8(c, c + 18, 12);
        lonHem = rec.letter(c + 19);
        lat = rec.real8(c + 20, c + 38, 12);
        latHem = rec.letter(c + 39);
    }

    // The identifier and the place of a point or a site, in columns 1 to 80.
    template <class Place> void place(TESSAM_Record &rec, Place &at) {
        at.id = rec.text(1, 10);
        at.x = planeX(rec, 11, 20, "X (ft)");
        at.y = planeX(rec, 21, 30, "Y (ft)");
        at.z = height(rec, 31, 40, "height (ft)");
        position(rec, 41, at.lon, at.lonHem, at.lat, at.latHem);
    }

    // Reads the next record line of a section through parse(record) and checks it; a file that ends
    // first is an input error.
    template <class Parse> void record(const char *section, Parse parse) {
        std::string line;
        need(line);
        TESSAM_Record rec(line);
        recordSection_ = section;
        parse(rec);
        check(rec, section);
    }
    // Reads n such records, each through parse(record, index from 0).
    template <class Parse> void records(int n, const char *section, Parse parse) {
        for (int k = 0; k < n; ++k)
            record(section, [&](TESSAM_Record &rec) { parse(rec, static_cast<size_t>(k)); });
    }

    // The header line of the i-th track or profile: one that reads as a segment means the segment
    // count of the one before is smaller than its segments.
    void oneMoreSegment(const TESSAM_Record &rec, int i, bool (*segment)(const std::string &),
                        const char *what) {
        if (i > 1 && segment(rec.text(1, 132)))
            fail(std::string("Input format problem detected in ") + recordSection_ + ": the line reads as " +
                 what + " where the next header should stand (the segment count above is smaller than its " +
                 "segments)");
    }

    void caseHeader() {
        TESSAM_CaseHeader &h = cs_.header;
        record("CASE", [&](TESSAM_Record &rec) {
            h.file = rec.text(1, 12);
            h.version = rec.real(27, 29, 1);
            h.date = rec.text(31, 41);
            h.time = rec.text(43, 50);
            h.nDescr = counted(rec, 59, 60, "number of description lines");
        });
        if (h.nDescr > kMaxCaseDescr)
            fail("Ignoring excessive OPS case description lines.");
        std::string line;
        needText(line);
        h.title = columns(line, 11, 70);
        h.descr.clear();
        for (int i = 0; i < h.nDescr; ++i) {
            needText(line);
            h.descr.push_back(columns(line, 11, 70));
        }
    }

    void airfield() {
        TESSAM_Airfield &a = cs_.airfield;
        std::string line;
        needText(line);
        a.name = columns(line, 11, 70);
        record("AIRFIELD", [&](TESSAM_Record &rec) {
            a.x = planeX(rec, 11, 20, "reference point X (ft)");
            a.y = planeX(rec, 21, 30, "reference point Y (ft)");
            a.elevation = height(rec, 31, 40, "airfield elevation (ft)");
            position(rec, 41, a.lon, a.lonHem, a.lat, a.latHem);
        });
        needText(line);
        a.refName = columns(line, 11, 70);
        float nDescr = 0;
        std::string letter;
        record("AIRFIELD", [&](TESSAM_Record &rec) {
            a.declination = rec.real(4, 9, 2);
            letter = rec.text(10, 10);
            a.periods = rec.integer(19, 20);
            nDescr = limited(rec, 29, 30, model::kCount, "number of description lines");
        });
        UPADJ(letter);
        if (letter == "W")
            a.declination = -a.declination;
        a.nDescr = static_cast<int>(nDescr);
        if (a.nDescr > kMaxAirfieldDescr)
            fail("Excessive no. of airfield description lines");
        a.descr.clear();
        for (int i = 0; i < a.nDescr; ++i) {
            needText(line);
            a.descr.push_back(columns(line, 11, 70));
        }
        needText(line);
        a.dataFile = columns(line, 1, 12);
        a.dataDate = columns(line, 21, 31);
        a.dataTime = columns(line, 33, 40);
        // The weather lines (the year's, then one a month) are not used by the model but must still
        // be well formed.
        records(1 + 12, "AIRFIELD", [](TESSAM_Record &rec, size_t) {
            rec.real(16, 19, 1);
            rec.real(24, 27, 1);
            rec.real(32, 36, 2);
        });
    }

    void points(int n) {
        if (!sized(n, kMaxPoints, "Excessive no. of POINTS", cs_.nPoints))
            return;
        records(n, "POINT", [&](TESSAM_Record &rec, size_t k) {
            TESSAM_Point &pt = cs_.points[k + 1];
            place(rec, pt);
            pt.descr = rec.text(82, 117);
            pt.nrOpen =
                wholeIn(rec, 119, 120, model::kNoiseReductionDb, "noise reduction, windows open (dB)");
            pt.nrClosed =
                wholeIn(rec, 122, 123, model::kNoiseReductionDb, "noise reduction, windows closed (dB)");
        });
    }

    void sites(int n, int limit, int &count, std::vector<TESSAM_Site> &table, const char *section,
               const char *excessive, bool normaliseId) {
        if (!sized(n, limit, excessive, count))
            return;
        records(n, section, [&](TESSAM_Record &rec, size_t k) {
            TESSAM_Site &s = table[k + 1];
            place(rec, s);
            s.descr = rec.text(82, 123);
            if (normaliseId)
                UPADJ(s.id);
        });
    }

    void runways(int n) {
        if (!sized(n, kMaxRunways, "Excessive no. of runways", cs_.nRunways))
            return;
        for (int i = 1; i <= n; ++i) {
            TESSAM_Runway &r = cs_.runways[i];
            record("RWYKEY", [&](TESSAM_Record &rec) {
                r.id = rec.text(1, 10);
                r.x1 = planeX(rec, 11, 20, "first end's X (ft)");
                r.y1 = planeX(rec, 21, 30, "first end's Y (ft)");
                r.z1 = height(rec, 31, 40, "first end's elevation (ft)");
                r.x2 = planeX(rec, 41, 50, "second end's X (ft)");
                r.y2 = planeX(rec, 51, 60, "second end's Y (ft)");
                r.z2 = height(rec, 61, 70, "second end's elevation (ft)");
            });
            record("RWYKEY", [&](TESSAM_Record &rec) {
                position(rec, 1, r.lon1, r.lon1Hem, r.lat1, r.lat1Hem);
                position(rec, 41, r.lon2, r.lon2Hem, r.lat2, r.lat2Hem);
                r.width = rec.real(81, 83);
            });
        }
    }

    void comments(int n, std::array<std::string, kMaxComments> &into) {
        std::string line;
        for (int c = 0; c < n; ++c) {
            needText(line);
            into[static_cast<size_t>(c)] = columns(line, 11, 70);
        }
    }

    void tracks(int n) {
        if (!sized(n, kMaxTracks, "Excessive no. of TRACKs", cs_.nTracks))
            return;
        for (int i = 1; i <= n; ++i) {
            TESSAM_Track &t = cs_.tracks[i];
            std::string type;
            record("TRACK", [&](TESSAM_Record &rec) {
                oneMoreSegment(rec, i, readsAsTrackSegment, "a track segment");
                t.id = rec.text(1, 10);
                type = rec.text(18, 20);
                t.rwyId = rec.text(21, 30);
                t.secId = rec.text(31, 40);
                t.padHeading = limited(rec, 45, 50, model::kHeadingDegrees, "pad heading (deg)", 2);
                t.nComments = counted(rec, 59, 60, "number of comment lines");
                t.nSegments = counted(rec, 69, 70, "number of segments");
            });
            UPADJ(t.id);
            UPADJ(t.rwyId);
            UPADJ(t.secId);
            t.type = TESSAM_TrackTypeCode(type);
            if (t.nComments > kMaxComments)
                fail("Excessive no. of track comment lines");
            if (t.nSegments > kMaxTrackSegments)
                fail("Excessive no. of track segments");
            comments(t.nComments, t.comments);
            records(t.nSegments, "TRACK", [&](TESSAM_Record &rec, size_t s) {
                t.value[s] = rec.real(11, 20);
                float angle = rec.real(24, 29, 1);
                std::string dir = rec.text(30, 30);
                rec.real(31, 40);
                rec.real(41, 50);
                UPADJ(dir);
                if (dir == "R")
                    angle = std::fabs(angle);
                else if (dir == "L")
                    angle = -std::fabs(angle);
                t.angle[s] = angle;
            });
        }
    }

    // Reads the n aircraft lines of a section into entries 1 to n of the table: the identifier, the
    // name and the engine, and what rest(line, aircraft) takes from the rest of the line.
    template <class Aircraft, class Rest>
    void aircraftList(int n, int limit, const char *excessive, int &count, std::vector<Aircraft> &table,
                      Rest rest) {
        if (!sized(n, limit, excessive, count))
            return;
        std::string line;
        for (int i = 1; i <= n; ++i) {
            need(line);
            Aircraft &a = table[static_cast<size_t>(i)];
            a.id = columns(line, 1, 10);
            a.name = columns(line, 11, 30);
            a.engine = columns(line, 31, 50);
            rest(line, a);
        }
    }

    void flightAircraft(int n) {
        aircraftList(n, kMaxFlightAircraft, "Excessive no. of flight aircraft", cs_.nFlightAircraft,
                     cs_.flightAc, [](const std::string &, TESSAM_FlightAircraft &) {});
    }

    void staticAircraft(int n) {
        aircraftList(
            n, kMaxStaticAircraft, "Excessive no. of static aircraft", cs_.nStaticAircraft, cs_.staticAc,
            [](const std::string &line, TESSAM_StaticAircraft &a) { a.suppressor = columns(line, 51, 70); });
    }

    // Links profile i to its aircraft: consecutive profiles of one aircraft extend its run, any
    // other profile starts a new run at the first aircraft with that identifier.
    template <class Aircraft>
    bool linkAircraft(int i, const std::string &acId, std::vector<Aircraft> &aircraft, int nAircraft,
                      int &previous, const std::string &previousId) {
        if (i != 1 && previous > 0 && acId == previousId) {
            aircraft[static_cast<size_t>(previous)].lastProfile = i;
            return true;
        }
        const int j = TESSAM_FindById(aircraft, nAircraft, acId);
        if (!j)
            return false;
        aircraft[static_cast<size_t>(j)].firstProfile = i;
        aircraft[static_cast<size_t>(j)].lastProfile = i;
        previous = j;
        return true;
    }

    // Links profile i of the list to its aircraft (above), failing with the text when there is none.
    template <class Profile, class Aircraft>
    void linkProfile(int i, const std::vector<Profile> &profiles, std::vector<Aircraft> &aircraft,
                     int nAircraft, int &previous, const char *missing) {
        const std::string previousId = i > 1 ? profiles[static_cast<size_t>(i - 1)].acId : std::string();
        if (!linkAircraft(i, profiles[static_cast<size_t>(i)].acId, aircraft, nAircraft, previous,
                          previousId))
            fail(missing);
    }

    // The comment and segment counts of a profile against their tables.
    void profileCounts(int nComments, int nSegments, int maxSegments, const char *tooManyComments,
                       const char *tooManySegments) {
        if (nComments > kMaxComments)
            fail(tooManyComments);
        if (nSegments > maxSegments)
            fail(tooManySegments);
    }

    void flightProfiles(int n) {
        if (!sized(n, kMaxFlightProfiles, "Excessive no. of Flight profiles", cs_.nFlightProfiles))
            return;
        int previous = 0;
        for (int i = 1; i <= n; ++i) {
            TESSAM_FlightProfile &f = cs_.flightProf[static_cast<size_t>(i)];
            std::string type;
            record("FLIGHTPROF", [&](TESSAM_Record &rec) {
                oneMoreSegment(rec, i, readsAsFlightSegment, "a flight profile segment");
                f.id = rec.text(1, 10);
                type = rec.text(11, 20);
                f.acId = rec.text(21, 30);
                f.runupAcId = rec.text(31, 40);
                f.runupDuration = wholeIn(rec, 48, 50, model::kRunupSeconds, "run-up duration (s)");
                f.powerUnits = rec.text(61, 70);
            });
            UPADJ(f.id);
            UPADJ(type);
            f.type = TESSAM_ProfileTypeCode(type);
            if (f.runupDuration == 0)
                f.runupDuration = 1;
            linkProfile(i, cs_.flightProf, cs_.flightAc, cs_.nFlightAircraft, previous,
                        "Aircraft ID in flight profile not in aircraft ID list");
            record("FLIGHTPROF", [&](TESSAM_Record &rec) {
                f.trackId = rec.text(1, 10);
                f.takeoffDisp = planeX(rec, 11, 20, "takeoff displacement (ft)");
                f.landingDisp = planeX(rec, 21, 30, "landing displacement (ft)");
                f.day = limited(rec, 33, 40, model::kOperations, "day operations", 3);
                f.evening = limited(rec, 43, 50, model::kOperations, "evening operations", 3);
                f.night = limited(rec, 53, 60, model::kOperations, "night operations", 3);
                f.nComments = counted(rec, 69, 70, "number of comment lines");
                f.nSegments = counted(rec, 79, 80, "number of segments");
            });
            UPADJ(f.trackId);
            profileCounts(f.nComments, f.nSegments, kMaxFlightSegments,
                          "Excessive no. of flight profile comment lines",
                          "Excessive no. of flight profile segments");
            const int track = TESSAM_FindById(cs_.tracks, cs_.nTracks, f.trackId);
            if (!track)
                fail("Track ID in profile not present in TRACK list");
            f.trackType = cs_.tracks[static_cast<size_t>(track)].type;
            comments(f.nComments, f.comments);
            records(f.nSegments, "FLIGHTPROF", [&](TESSAM_Record &rec, size_t k) {
                TESSAM_FlightPoint &pt = f.seg[k];
                pt.dist = planeX(rec, 11, 20, "distance flown (ft)");
                pt.alt = height(rec, 21, 30, "altitude (ft)");
                pt.power = limited(rec, 32, 40, model::kPower, "power setting", 2);
                pt.interp = rec.text(43, 50);
                pt.speed = limited(rec, 58, 60, model::kFlightSpeedKnots, "airspeed (knots)");
                pt.noiseId = rec.text(71, 80);
            });
        }
    }

    void staticProfiles(int n) {
        if (!sized(n, kMaxStaticProfiles, "Excessive no. of static profiles", cs_.nStaticProfiles))
            return;
        int previous = 0;
        for (int i = 1; i <= n; ++i) {
            TESSAM_StaticProfile &s = cs_.staticProf[static_cast<size_t>(i)];
            record("STATICPROF", [&](TESSAM_Record &rec) {
                oneMoreSegment(rec, i, readsAsStaticSegment, "a static profile segment");
                s.id = rec.text(1, 10);
                s.acId = rec.text(11, 20);
                s.padId = rec.text(21, 30);
                s.heading = limited(rec, 35, 40, model::kHeadingDegrees, "heading (deg)", 2);
                s.nComments = counted(rec, 49, 50, "number of comment lines");
                s.nSegments = counted(rec, 59, 60, "number of segments");
                s.powerUnits = rec.text(71, 80);
            });
            UPADJ(s.id);
            profileCounts(s.nComments, s.nSegments, kMaxStaticSegments,
                          "Excessive no. of static profile comment lines",
                          "Excessive no. static profile segments");
            linkProfile(i, cs_.staticProf, cs_.staticAc, cs_.nStaticAircraft, previous,
                        "Aircraft ID in static profile not in aircraft ID list");
            comments(s.nComments, s.comments);
            records(s.nSegments, "STATICPROF", [&](TESSAM_Record &rec, size_t k) {
                TESSAM_StaticSegment &g = s.seg[k];
                g.power = limited(rec, 12, 20, model::kPower, "power setting", 2);
                g.nEngines = wholeIn(rec, 23, 24, model::kEngines, "number of engines");
                g.interp = rec.text(27, 34);
                g.day = limited(rec, 37, 44, model::kOperations, "day operations", 3);
                g.evening = limited(rec, 47, 54, model::kOperations, "evening operations", 3);
                g.night = limited(rec, 57, 64, model::kOperations, "night operations", 3);
                g.duration = limited(rec, 70, 74, model::kRunupSeconds, "duration (s)");
                g.noiseId = rec.text(85, 94);
            });
        }
    }

    TESSAM_Program &p_;
    const char *section_ = "CASE";   // the section being read, or the last one read
    const char *recordSection_ = ""; // the section name of the record being read, as reports give it
    TESSAM_Case &cs_;
    TESSAM_LineFile file_{kUnitOpx};
    int number_ = 0;
    int passedFrom_ = 0, passedTo_ = 0; // the lines passed over since the last keyword line
};

} // namespace

void TESSAM_ReadOperations(TESSAM_Program &p) {
    OpsReader(p).run();
}

} // namespace tessam
