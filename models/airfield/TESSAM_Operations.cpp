#include "TESSAM_Operations.h"

#include "TESSAM_Data.h"
#include "TESSAM_Files.h"
#include "TESSAM_Output.h"
#include "TESSAM_Text.h"

#include <ModelCommon_Limits.h>
#include <OPS_TableSizes.h>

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

using Field = OPS_DeckField;
namespace Col = OPS_DeckColumns;
namespace Kw = OPS_DeckKeywords;

// The text in a field's columns, blanks kept.
std::string textOf(const std::string &line, const Field &f) {
    return columns(line, f.First, f.Last());
}
std::string textOf(const TESSAM_Record &rec, const Field &f) {
    return rec.text(f.First, f.Last());
}
// A field read as a number with `implied` decimals, for a record whose fields are checked as one.
float realOf(TESSAM_Record &rec, const Field &f, int implied = 0) {
    return rec.real(f.First, f.Last(), implied);
}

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
bool holdsNumber(const std::string &line, const Field &f) {
    return holdsNumber(line, f.First, f.Last());
}
bool holdsCount(const std::string &line, const Field &f) {
    return holdsCount(line, f.First, f.Last());
}
// The columns before the field, and those between two fields, are blank.
bool isBlankBefore(const std::string &line, const Field &f) {
    return isBlank(line, 1, f.First - 1);
}
bool isBlankBetween(const std::string &line, const Field &before, const Field &after) {
    return isBlank(line, before.Last() + 1, after.First - 1);
}
// An identifier in the name columns of a record: one word from column 1, beginning with a letter
// or a digit. Every record that has a name holds it in the same columns.
bool holdsIdentifier(const std::string &l) {
    const std::string id = trimRight(textOf(l, Col::Place::Name));
    return !id.empty() && std::isalnum(static_cast<unsigned char>(id[0])) &&
           id.find(' ') == std::string::npos;
}
// A longitude and a latitude with their hemisphere letters in the position field.
bool holdsPosition(const std::string &line, const Field &position) {
    const auto letter = [&](bool latitude) {
        return static_cast<char>(
            std::toupper(static_cast<unsigned char>(textOf(line, position.Hemisphere(latitude))[0])));
    };
    const char ew = letter(false), ns = letter(true);
    return holdsNumber(line, position.Angle(false)) && holdsNumber(line, position.Angle(true)) &&
           (ew == 'E' || ew == 'W') && (ns == 'N' || ns == 'S');
}

bool readsAsTrackSegment(const std::string &l) {
    return isBlankBefore(l, Col::Track::SegmentDistance) && holdsNumber(l, Col::Track::SegmentDistance) &&
           isBlankBetween(l, Col::Track::SegmentDistance, Col::Track::SegmentAngle) &&
           holdsNumber(l, Col::Track::SegmentAngle);
}
bool readsAsFlightSegment(const std::string &l) {
    return isBlankBefore(l, Col::FlightProfile::SegmentDistance) &&
           holdsNumber(l, Col::FlightProfile::SegmentDistance) &&
           holdsNumber(l, Col::FlightProfile::SegmentHeight) &&
           holdsNumber(l, Col::FlightSegment::PowerSetting);
}
bool readsAsStaticSegment(const std::string &l) {
    return isBlankBefore(l, Col::StaticProfile::PowerSetting) &&
           holdsNumber(l, Col::StaticProfile::PowerSetting) &&
           holdsCount(l, Col::StaticProfile::NumEngines) && holdsNumber(l, Col::StaticProfile::DayOperations);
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
         return holdsIdentifier(l) && holdsNumber(l, Col::Case::Version) &&
                holdsCount(l, Col::Case::NumDescriptionLines.FullWidth());
     }},
    {"a point, a navaid, a pad or a runway",
     [](const std::string &l) {
         return holdsPosition(l, Col::Place::Position) || holdsPosition(l, Col::Runway::Position1);
     }},
    {"a runway",
     [](const std::string &l) {
         for (const Field &f : {Col::Runway::X1, Col::Runway::Y1, Col::Runway::Elevation1, Col::Runway::X2,
                                Col::Runway::Y2, Col::Runway::Elevation2})
             if (!holdsNumber(l, f))
                 return false;
         return holdsIdentifier(l);
     }},
    {"a track",
     [](const std::string &l) {
         const std::string type = textOf(l, Col::Track::Type);
         return holdsIdentifier(l) && (type == "ARR" || type == "PAT" || type == "DEP" || type == "ITF") &&
                holdsCount(l, Col::Track::NumSegments.FullWidth());
     }},
    {"a track segment", readsAsTrackSegment},
    {"a flight profile",
     [](const std::string &l) {
         std::string type = textOf(l, Col::FlightProfile::Category);
         UPADJ(type);
         type = trimRight(type);
         return holdsIdentifier(l) &&
                (type == "BASED" || type == "TRANSIENT" || type == "CIVILIAN" || type == "HELICOPTER");
     }},
    {"a flight profile",
     [](const std::string &l) {
         return holdsIdentifier(l) && holdsNumber(l, Col::FlightProfile::TakeoffDisplacement) &&
                holdsNumber(l, Col::FlightProfile::LandingDisplacement) &&
                holdsNumber(l, Col::FlightProfile::DayOperations) &&
                holdsCount(l, Col::FlightProfile::NumSegments.FullWidth());
     }},
    {"a flight profile segment", readsAsFlightSegment},
    {"a static profile segment", readsAsStaticSegment},
    {"a static profile",
     [](const std::string &l) {
         return holdsIdentifier(l) && holdsNumber(l, Col::StaticProfile::Heading) &&
                holdsCount(l, Col::StaticProfile::NumDescriptionLines) &&
                holdsCount(l, Col::StaticProfile::NumSegments.FullWidth());
     }},
    {"the airfield's weather",
     [](const std::string &l) {
         return isBlankBefore(l, Col::Weather::Temperature) && holdsNumber(l, Col::Weather::Temperature) &&
                holdsNumber(l, Col::Weather::Humidity) && holdsNumber(l, Col::Weather::Pressure);
     }},
};
// An aircraft line holds texts only: one word of an identifier and a name. Only right after an
// aircraft list is a line taken for one.
bool readsAsAircraft(const std::string &l) {
    return holdsIdentifier(l) && columns(l, Col::Aircraft::Name.First, Col::Aircraft::Name.First) != " ";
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
            if (textBegins(key, Kw::Case))
                caseHeader();
            else if (textBegins(key, Kw::Airfield))
                airfield();
            else if (textBegins(key, Kw::Point))
                points(count(key, OPS_Table::Points, Kw::Point));
            else if (textBegins(key, Kw::NavAid))
                sites(count(key, OPS_Table::NavAids, Kw::NavAid), kMaxNavaids, cs_.nNavaids, cs_.navaids,
                      Kw::NavAid, "Excessive no. of NAVAIDs", false);
            else if (textBegins(key, Kw::Runway))
                runways(count(key, OPS_Table::Runways, "RWYKEY"));
            else if (textBegins(key, Kw::VTOLPad))
                sites(count(key, OPS_Table::VTOLPads, Kw::VTOLPad), kMaxVtolPads, cs_.nVtolPads, cs_.vtolPads,
                      Kw::VTOLPad, "Excessive no. of VTOLPADs", true);
            else if (textBegins(key, Kw::StaticPad))
                sites(count(key, OPS_Table::StaticPads, Kw::StaticPad), kMaxStaticPads, cs_.nStaticPads,
                      cs_.staticPads, Kw::StaticPad, "Excessive no. of STATICPADs", false);
            else if (textBegins(key, Kw::Track))
                tracks(count(key, OPS_Table::Tracks, Kw::Track));
            else if (textBegins(key, Kw::FlightAircraft))
                flightAircraft(count(key, OPS_Table::FlightAircraft, Kw::FlightAircraft));
            else if (textBegins(key, Kw::FlightProfile))
                flightProfiles(count(key, OPS_Table::FlightProfiles, Kw::FlightProfile));
            else if (textBegins(key, Kw::StaticAircraft))
                staticAircraft(count(key, OPS_Table::StaticAircraft, Kw::StaticAircraft));
            else if (textBegins(key, Kw::StaticProfile))
                staticProfiles(count(key, OPS_Table::StaticProfiles, Kw::StaticProfile));
            else if (textBegins(key, Kw::EndOps))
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
        const bool afterAircraft = std::string_view(section_) == Kw::FlightAircraft ||
                                   std::string_view(section_) == Kw::StaticAircraft;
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

    // A record whose fields do not read, or that holds a character just beside a number where the
    // deck leaves a blank (a digit the number's columns would leave out), is refused.
    void check(const TESSAM_Record &rec, const char *section) {
        if (!rec.ok)
            fail(std::string("Input format problem detected in ") + section);
        if (const TESSAM_Record::Stray s = rec.stray(); s.column)
            fail(std::string("Input format problem detected in ") + section + ": column " +
                 std::to_string(s.column) + ", beside the number in columns " + std::to_string(s.first) +
                 "-" + std::to_string(s.last) + ", holds \"" +
                 std::string(rec.line().substr(s.column - 1, 1)) + "\" where the deck leaves a blank");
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
        if (!readReal(rec.held(c1, c2), 1, c2 - c1 + 1, implied, v))
            fail(where + " does not read as a number");
        if (!range.holds(v))
            fail(where + " must lie within " + range.text());
        return static_cast<float>(v);
    }
    // A declared field of a record, read as a number (or a whole number) within its range.
    double number(TESSAM_Record &rec, const TESSAM_OpsField &f) {
        if (!f.blankIsZero)
            requireFilled(rec, f);
        return f.whole ? wholeIn(rec, f.c1, f.c2, f.range, f.name)
                       : limited(rec, f.c1, f.c2, f.range, f.name, f.implied);
    }

    // A field left blank reads as 0, which the record does not say: refused naming the line.
    void requireFilled(const TESSAM_Record &rec, const TESSAM_OpsField &f) {
        if (trimRight(columns(rec.line(), f.c1, f.c2)).empty())
            fail(std::string("Input format problem detected in ") + recordSection_ + ": the " + f.name +
                 " (columns " + std::to_string(f.c1) + "-" + std::to_string(f.c2) + ") is blank");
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

    // A section's record count, read from the columns its table's count is declared in, at their
    // full width: a count beyond the table is refused naming the line, never read as another number.
    int count(const std::string &key, OPS_Table table, const char *section) {
        TESSAM_Record rec(key);
        recordSection_ = section;
        rec.text(Col::Keyword::Word.First, Col::Keyword::Word.Last());
        const Field f = OPS_TableSizes::Of(table).Count.FullWidth();
        // A blank count would read as 0: the section's records would be read as lines of no section.
        if (trimRight(columns(key, f.First, f.Last())).empty())
            fail(std::string("Input format problem detected in ") + section + ": the count (columns " +
                 std::to_string(f.First) + "-" + std::to_string(f.Last()) + ") is blank");
        const int n = counted(rec, f.First, f.Last(), "count");
        check(rec, section);
        return n;
    }

    // A geographic position: the longitude (12 implied decimals) and its hemisphere letter, then the
    // latitude and its letter.
    static void position(TESSAM_Record &rec, const Field &f, double &lon, char &lonHem, double &lat,
                         char &latHem) {
        const Field lonAt = f.Angle(false), latAt = f.Angle(true);
        lon = rec.real8(lonAt.First, lonAt.Last(), 12);
        lonHem = rec.letter(f.Hemisphere(false).First);
        lat = rec.real8(latAt.First, latAt.Last(), 12);
        latHem = rec.letter(f.Hemisphere(true).First);
    }

    // The identifier and the place of a point or a site.
    template <class Place> void place(TESSAM_Record &rec, Place &at) {
        at.id = textOf(rec, Col::Place::Name);
        at.x = number(rec, TESSAM_PlaceFields.x);
        at.y = number(rec, TESSAM_PlaceFields.y);
        at.z = number(rec, TESSAM_PlaceFields.height);
        position(rec, Col::Place::Position, at.lon, at.lonHem, at.lat, at.latHem);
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
        if (i > 1 && segment(std::string(rec.line())))
            fail(std::string("Input format problem detected in ") + recordSection_ + ": the line reads as " +
                 what + " where the next header should stand (the segment count above is smaller than its " +
                 "segments)");
    }

    void caseHeader() {
        TESSAM_CaseHeader &h = cs_.header;
        record(Kw::Case, [&](TESSAM_Record &rec) {
            h.file = textOf(rec, Col::Case::FileName);
            h.version = realOf(rec, Col::Case::Version, 1);
            h.date = textOf(rec, Col::Case::Date);
            h.time = textOf(rec, Col::Case::Time);
            h.nDescr = number(rec, TESSAM_CaseHeaderFields.descriptionCount);
        });
        if (h.nDescr > kMaxCaseDescr)
            fail("Ignoring excessive OPS case description lines.");
        std::string line;
        needText(line);
        h.title = textOf(line, Col::Case::Name);
        h.descr.clear();
        for (int i = 0; i < h.nDescr; ++i) {
            needText(line);
            h.descr.push_back(textOf(line, Col::Description::Line));
        }
    }

    void airfield() {
        TESSAM_Airfield &a = cs_.airfield;
        std::string line;
        needText(line);
        a.name = textOf(line, Col::Airfield::SiteName);
        record(Kw::Airfield, [&](TESSAM_Record &rec) {
            textOf(rec, Col::Airfield::ReferencePointLabel);
            a.x = number(rec, TESSAM_AirfieldPlaceFields.x);
            a.y = number(rec, TESSAM_AirfieldPlaceFields.y);
            a.elevation = number(rec, TESSAM_AirfieldPlaceFields.elevation);
            position(rec, Col::Airfield::Position, a.lon, a.lonHem, a.lat, a.latHem);
        });
        needText(line);
        a.refName = textOf(line, Col::Airfield::ReferencePointName);
        float nDescr = 0;
        std::string letter;
        record(Kw::Airfield, [&](TESSAM_Record &rec) {
            a.declination = number(rec, TESSAM_AirfieldSettingsFields.declination);
            letter = textOf(rec, Col::Airfield::DeclinationLetter);
            a.periods = number(rec, TESSAM_AirfieldSettingsFields.periods);
            nDescr = number(rec, TESSAM_AirfieldSettingsFields.descriptionCount);
        });
        UPADJ(letter);
        // East or west; a blank stands for east. Any other letter is a damaged line, not an east.
        if (letter != "E" && letter != "W" && letter != " ")
            fail(std::string("Input format problem detected in ") + Kw::Airfield +
                 ": the declination letter (column " +
                 std::to_string(Col::Airfield::DeclinationLetter.First) + ") must be E or W");
        if (letter == "W")
            a.declination = -a.declination;
        a.nDescr = static_cast<int>(nDescr);
        if (a.nDescr > kMaxAirfieldDescr)
            fail("Excessive no. of airfield description lines");
        a.descr.clear();
        for (int i = 0; i < a.nDescr; ++i) {
            needText(line);
            a.descr.push_back(textOf(line, Col::Description::Line));
        }
        needText(line);
        a.dataFile = textOf(line, Col::Airfield::WeatherDataFile);
        a.dataDate = textOf(line, Col::Airfield::WeatherDataDate);
        a.dataTime = textOf(line, Col::Airfield::WeatherDataTime);
        // The weather lines (the year's, then one a month) are not used by the model but must still
        // be well formed.
        records(1 + 12, Kw::Airfield, [](TESSAM_Record &rec, size_t) {
            textOf(rec, Col::Weather::Label);
            realOf(rec, Col::Weather::Temperature, 1);
            textOf(rec, Col::Weather::TemperatureUnit);
            realOf(rec, Col::Weather::Humidity, 1);
            textOf(rec, Col::Weather::HumidityUnit);
            realOf(rec, Col::Weather::Pressure, 2);
            textOf(rec, Col::Weather::PressureUnit);
        });
    }

    void points(int n) {
        if (!sized(n, kMaxPoints, "Excessive no. of POINTS", cs_.nPoints))
            return;
        records(n, Kw::Point, [&](TESSAM_Record &rec, size_t k) {
            TESSAM_Point &pt = cs_.points[k + 1];
            place(rec, pt);
            pt.descr = textOf(rec, Col::Place::PointLongName);
            pt.nrOpen = number(rec, TESSAM_PointReductionsFields.open);
            pt.nrClosed = number(rec, TESSAM_PointReductionsFields.closed);
        });
    }

    void sites(int n, int limit, int &count, std::vector<TESSAM_Site> &table, const char *section,
               const char *excessive, bool normaliseId) {
        if (!sized(n, limit, excessive, count))
            return;
        records(n, section, [&](TESSAM_Record &rec, size_t k) {
            TESSAM_Site &s = table[k + 1];
            place(rec, s);
            s.descr = textOf(rec, Col::Place::PadLongName);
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
                r.id = textOf(rec, Col::Runway::Name);
                r.x1 = number(rec, TESSAM_RunwayEndsFields.x1);
                r.y1 = number(rec, TESSAM_RunwayEndsFields.y1);
                r.z1 = number(rec, TESSAM_RunwayEndsFields.z1);
                r.x2 = number(rec, TESSAM_RunwayEndsFields.x2);
                r.y2 = number(rec, TESSAM_RunwayEndsFields.y2);
                r.z2 = number(rec, TESSAM_RunwayEndsFields.z2);
            });
            record("RWYKEY", [&](TESSAM_Record &rec) {
                position(rec, Col::Runway::Position1, r.lon1, r.lon1Hem, r.lat1, r.lat1Hem);
                position(rec, Col::Runway::Position2, r.lon2, r.lon2Hem, r.lat2, r.lat2Hem);
                r.width = realOf(rec, Col::Runway::Width);
            });
        }
    }

    void comments(int n, std::array<std::string, kMaxComments> &into) {
        std::string line;
        for (int c = 0; c < n; ++c) {
            needText(line);
            into[static_cast<size_t>(c)] = textOf(line, Col::Description::Line);
        }
    }

    void tracks(int n) {
        if (!sized(n, kMaxTracks, "Excessive no. of TRACKs", cs_.nTracks))
            return;
        for (int i = 1; i <= n; ++i) {
            TESSAM_Track &t = cs_.tracks[i];
            std::string type;
            record(Kw::Track, [&](TESSAM_Record &rec) {
                oneMoreSegment(rec, i, readsAsTrackSegment, "a track segment");
                t.id = textOf(rec, Col::Track::Name);
                type = textOf(rec, Col::Track::Type);
                t.rwyId = textOf(rec, Col::Track::Runway);
                t.secId = textOf(rec, Col::Track::SecondRunway);
                t.padHeading = number(rec, TESSAM_TrackFields.padHeading);
                t.nComments = number(rec, TESSAM_TrackFields.comments);
                t.nSegments = number(rec, TESSAM_TrackFields.segments);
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
            records(t.nSegments, Kw::Track, [&](TESSAM_Record &rec, size_t s) {
                t.value[s] = number(rec, TESSAM_TrackSegmentFields.distance);
                float angle = number(rec, TESSAM_TrackSegmentFields.angle);
                std::string dir = textOf(rec, Col::Track::SegmentTurn);
                realOf(rec, Col::Track::SegmentLength);
                realOf(rec, Col::Track::TrackLength);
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
            a.id = textOf(line, Col::Aircraft::Id);
            a.name = textOf(line, Col::Aircraft::Name);
            a.engine = textOf(line, Col::Aircraft::Engine);
            rest(line, a);
        }
    }

    void flightAircraft(int n) {
        aircraftList(n, kMaxFlightAircraft, "Excessive no. of flight aircraft", cs_.nFlightAircraft,
                     cs_.flightAc, [](const std::string &, TESSAM_FlightAircraft &) {});
    }

    void staticAircraft(int n) {
        aircraftList(n, kMaxStaticAircraft, "Excessive no. of static aircraft", cs_.nStaticAircraft,
                     cs_.staticAc, [](const std::string &line, TESSAM_StaticAircraft &a) {
                         a.suppressor = textOf(line, Col::Aircraft::NoiseSuppressor);
                     });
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
            record(Kw::FlightProfile, [&](TESSAM_Record &rec) {
                oneMoreSegment(rec, i, readsAsFlightSegment, "a flight profile segment");
                f.id = textOf(rec, Col::FlightProfile::Name);
                type = textOf(rec, Col::FlightProfile::Category);
                f.acId = textOf(rec, Col::FlightProfile::AircraftId);
                f.runupAcId = textOf(rec, Col::FlightProfile::StaticAircraftId);
                // Blank only for a profile without a run-up: one that names its run-up's aircraft
                // gives its duration.
                if (!trimRight(f.runupAcId).empty())
                    requireFilled(rec, TESSAM_FlightProfileRunupFields.duration);
                f.runupDuration = number(rec, TESSAM_FlightProfileRunupFields.duration);
                textOf(rec, Col::FlightProfile::RunupDurationUnit);
                f.powerUnits = textOf(rec, Col::FlightProfile::PowerUnits);
            });
            UPADJ(f.id);
            UPADJ(type);
            f.type = TESSAM_ProfileTypeCode(type);
            if (f.runupDuration == 0)
                f.runupDuration = 1;
            linkProfile(i, cs_.flightProf, cs_.flightAc, cs_.nFlightAircraft, previous,
                        "Aircraft ID in flight profile not in aircraft ID list");
            record(Kw::FlightProfile, [&](TESSAM_Record &rec) {
                f.trackId = textOf(rec, Col::FlightProfile::Track);
                const auto &fields = TESSAM_FlightProfileOperationsFields;
                f.takeoffDisp = number(rec, fields.takeoffDisplacement);
                f.landingDisp = number(rec, fields.landingDisplacement);
                f.day = number(rec, fields.day);
                f.evening = number(rec, fields.evening);
                f.night = number(rec, fields.night);
                f.nComments = number(rec, fields.comments);
                f.nSegments = number(rec, fields.segments);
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
            records(f.nSegments, Kw::FlightProfile, [&](TESSAM_Record &rec, size_t k) {
                TESSAM_FlightPoint &pt = f.seg[k];
                pt.dist = number(rec, TESSAM_FlightPointFields.distance);
                pt.alt = number(rec, TESSAM_FlightPointFields.altitude);
                pt.power = number(rec, TESSAM_FlightPointFields.power);
                pt.interp = textOf(rec, Col::FlightSegment::Interpolation);
                pt.speed = number(rec, TESSAM_FlightPointFields.speed);
                pt.noiseId = textOf(rec, Col::FlightSegment::GroupId);
            });
        }
    }

    void staticProfiles(int n) {
        if (!sized(n, kMaxStaticProfiles, "Excessive no. of static profiles", cs_.nStaticProfiles))
            return;
        int previous = 0;
        for (int i = 1; i <= n; ++i) {
            TESSAM_StaticProfile &s = cs_.staticProf[static_cast<size_t>(i)];
            record(Kw::StaticProfile, [&](TESSAM_Record &rec) {
                oneMoreSegment(rec, i, readsAsStaticSegment, "a static profile segment");
                s.id = textOf(rec, Col::StaticProfile::Name);
                s.acId = textOf(rec, Col::StaticProfile::AircraftId);
                s.padId = textOf(rec, Col::StaticProfile::StaticPad);
                s.heading = number(rec, TESSAM_StaticProfileFields.heading);
                s.nComments = number(rec, TESSAM_StaticProfileFields.comments);
                s.nSegments = number(rec, TESSAM_StaticProfileFields.segments);
                textOf(rec, Col::StaticProfile::SegmentsLabel);
                s.powerUnits = textOf(rec, Col::StaticProfile::PowerUnits);
            });
            UPADJ(s.id);
            profileCounts(s.nComments, s.nSegments, kMaxStaticSegments,
                          "Excessive no. of static profile comment lines",
                          "Excessive no. static profile segments");
            linkProfile(i, cs_.staticProf, cs_.staticAc, cs_.nStaticAircraft, previous,
                        "Aircraft ID in static profile not in aircraft ID list");
            comments(s.nComments, s.comments);
            records(s.nSegments, Kw::StaticProfile, [&](TESSAM_Record &rec, size_t k) {
                TESSAM_StaticSegment &g = s.seg[k];
                const auto &fields = TESSAM_StaticSettingFields;
                g.power = number(rec, fields.power);
                g.nEngines = number(rec, fields.engines);
                g.interp = textOf(rec, Col::StaticProfile::Interpolation);
                g.day = number(rec, fields.day);
                g.evening = number(rec, fields.evening);
                g.night = number(rec, fields.night);
                g.duration = number(rec, fields.duration);
                g.noiseId = textOf(rec, Col::StaticProfile::GroupId);
            });
        }
    }

    TESSAM_Program &p_;
    const char *section_ = Kw::Case; // the section being read, or the last one read
    const char *recordSection_ = ""; // the section name of the record being read, as reports give it
    TESSAM_Case &cs_;
    TESSAM_LineFile file_{kUnitOpx};
    int number_ = 0;
    int passedFrom_ = 0, passedTo_ = 0; // the lines passed over since the last keyword line
};

} // namespace

std::span<const OPS_DeckField> TESSAM_OpsRecordLine(TESSAM_OpsRecord record) {
    namespace L = OPS_DeckColumns::Lines;
    switch (record) {
    case TESSAM_OpsRecord::CaseHeader:
        return L::CaseHeader;
    case TESSAM_OpsRecord::AirfieldPlace:
        return L::AirfieldPlace;
    case TESSAM_OpsRecord::AirfieldSettings:
        return L::AirfieldSettings;
    case TESSAM_OpsRecord::Place:
    case TESSAM_OpsRecord::PointReductions:
        return L::Point;
    case TESSAM_OpsRecord::RunwayEnds:
        return L::RunwayEnds;
    case TESSAM_OpsRecord::Track:
        return L::TrackHeader;
    case TESSAM_OpsRecord::TrackSegment:
        return L::TrackSegment;
    case TESSAM_OpsRecord::FlightProfileRunup:
        return L::FlightProfileHeader;
    case TESSAM_OpsRecord::FlightProfileOperations:
        return L::FlightProfileOperations;
    case TESSAM_OpsRecord::FlightPoint:
        return L::FlightPoint;
    case TESSAM_OpsRecord::StaticProfile:
        return L::StaticProfileHeader;
    case TESSAM_OpsRecord::StaticSetting:
        return L::StaticSetting;
    }
    return {};
}

void TESSAM_ReadOperations(TESSAM_Program &p) {
    OpsReader(p).run();
}

} // namespace tessam
