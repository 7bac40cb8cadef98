/*
 * Writes small and large INM studies as DBF files from tables held in memory. EmptyStudy fixes the
 * columns, SmallStudy and LargeStudy fill in rows, and WriteStudy lays the tables out in folders
 * through WriteTable. Cells are matched to columns by position alone, so a change to a column list
 * must be carried into each row built for that table. SmallStudy collects odd and contradictory
 * rows, while LargeStudy makes regular data of a chosen size.
 */
#include "InmStudyGenerator.h"

#include "KVADT_Table.h"
#include "KVDBF_Utils.h"
#include "KV_FileStreamSink.h"

#include <fstream>
#include <sstream>

namespace inm_fixture {
namespace {
// Real leaves the switch and shares the final return, so each path through the function returns a
// datatype.
const KVADT_Datatype &Datatype(Kind kind) {
    switch (kind) {
    case Kind::Text:
        return KVADT_String;
    case Kind::Whole:
        return KVADT_Int32;
    case Kind::Real:
        break;
    }
    return KVADT_Double;
}

// A string sink the test owns.
class StringSink : public KV_StreamSinkReference {
public:
    // Only a reference is kept, so the string must outlive the sink.
    explicit StringSink(std::string &out) : Out(out) {}
    // Appending keeps the pieces in the order they are put, however the writer splits its output.
    void Put(const void *data, int32_t count) override { Out.append(static_cast<const char *>(data), count); }

private:
    std::string &Out;
};

Table Make(std::vector<Column> columns) {
    return Table{std::move(columns), {}};
}
const Kind T = Kind::Text, W = Kind::Whole, R = Kind::Real;

// The study's and the system's profile points share this one column list, so the same row helper
// serves both tables.
Table ProfPts() {
    return Make({{"ACFT_ID", T},
                 {"OP_TYPE", T},
                 {"PROF_ID1", T},
                 {"PROF_ID2", T},
                 {"PT_NUM", W},
                 {"DISTANCE", R},
                 {"ALTITUDE", R},
                 {"SPEED", R},
                 {"THR_SET", R},
                 {"CURVE_TYPE", T},
                 {"OP_MODE", T}});
}
} // namespace

// Turns the columns into a schema, the rows into records, and saves the encoded table. The setter
// is picked by the type a cell holds, not by its column's kind, so a Real column needs 150.0 and a
// Whole column int32_t(150).
void WriteTable(const std::filesystem::path &file, const Table &table) {
    KVADT_RecordSchema schema;
    for (const Column &c : table.Columns)
        schema.AddField(c.Name.c_str(), Datatype(c.Type));
    KVADT_Table t(schema, "INM", static_cast<int32_t>(table.Rows.size()));
    for (const auto &row : table.Rows) {
        KVADT_Record r(schema);
        // Defaults go in first, so a row shorter than the column list leaves its last fields at
        // their defaults; cells beyond the last column are ignored.
        r.AssignDefaultValueToAllFields();
        for (size_t f = 0; f < row.size() && f < table.Columns.size(); ++f) {
            const int32_t i = static_cast<int32_t>(f);
            if (const auto *s = std::get_if<std::string>(&row[f]))
                KVADT_StringDatatype::SetValue(r, i, s->c_str());
            else if (const auto *n = std::get_if<int32_t>(&row[f]))
                KVADT_Int32Datatype::SetValue(r, i, *n);
            else
                KVADT_DoubleDatatype::SetValue(r, i, std::get<double>(row[f]));
        }
        t.AppendRecord(r);
    }
    // The table is encoded in memory because header bytes are changed before it is saved. A DBF
    // header takes 32 bytes, then 32 per field, with the decimal count at offset 17 of each: for
    // the third column (f = 2) that is byte 32 + 64 + 17 = 113.
    std::string bytes;
    KVDBF_Utils::WriteTable(KV_StreamSink(new StringSink(bytes)), t);
    // The writer gives a column of whole values no decimals, which reads as whole numbers: give
    // every real column at least one decimal in its descriptor.
    for (size_t f = 0; f < table.Columns.size(); ++f)
        if (table.Columns[f].Type == Kind::Real && bytes[32 + 32 * f + 17] == 0)
            bytes[32 + 32 * f + 17] = 1;
    // The folder must exist before the stream opens, as std::ofstream creates files but no
    // folders. The temporary stream closes at the end of its statement, so the file is complete on
    // return.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Each table has its columns but no rows, which lets a test fill just the tables it is about.
Study EmptyStudy() {
    Study s;
    s.LocPts = Make({{"POINT_ID", T}, {"POINT_CAT", T}, {"LATITUDE", R}, {"LONGITUDE", R}, {"HEIGHT", W}});
    s.Runway = Make({{"RWY_ID1", T}, {"RWY_ID2", T}, {"WIDTH", W}});
    s.RwyEnd = Make({{"RWY_ID", T}, {"X_COORD", R}, {"Y_COORD", R}, {"DIS_TH_TKO", W}, {"DIS_TH_APP", W}});
    s.Track = Make(
        {{"RWY_ID", T}, {"OP_TYPE", T}, {"TRK_ID1", T}, {"TRK_ID2", T}, {"TRK_TYPE", T}, {"DISTANCE", R}});
    s.TrkSegs = Make({{"RWY_ID", T},
                      {"OP_TYPE", T},
                      {"TRK_ID1", T},
                      {"TRK_ID2", T},
                      {"SEG_NUM", W},
                      {"SEG_TYPE", T},
                      {"PARAM1", R},
                      {"PARAM2", R}});
    s.OpsCalc = Make({{"ACFT_ID", T},
                      {"OP_TYPE", T},
                      {"PROF_ID1", T},
                      {"PROF_ID2", T},
                      {"RWY_ID", T},
                      {"TRK_ID1", T},
                      {"TRK_ID2", T},
                      {"OPS_DAY", R},
                      {"OPS_EVE", R},
                      {"OPS_NIGHT", R}});
    s.StudyProfPts = ProfPts();
    s.SystemProfPts = ProfPts();
    return s;
}

Study SmallStudy() {
    Study s = EmptyStudy();
    using S = std::string;
    // The categories mix upper and lower case, a whole word and an empty text, and one identifier
    // starts with blanks.
    s.LocPts.Rows = {
        {S("POI1"), S(""), 40.1, -90.1, int32_t(100)},     {S("BLD1"), S("b"), 40.2, -90.2, int32_t(10)},
        {S("BRG1"), S("Bridge"), 40.3, -90.3, int32_t(0)}, {S("  SCH1"), S("S"), 40.0, -90.0, int32_t(33)},
        {S("FIX1"), S("F"), 40.4, -90.4, int32_t(0)},      {S("VOR1"), S("U"), 40.5, -90.5, int32_t(0)},
        {S("TAC1"), S("t"), 40.6, -90.6, int32_t(0)},      {S("RDR1"), S("R"), 40.7, -90.7, int32_t(0)},
    };
    s.Runway.Rows = {{S("09"), S("27"), int32_t(150)}, {S("04"), S("22"), int32_t(100)}};
    // Runway 04/22 has a row for end 04 only; end 22 is named in the runway table but has no
    // position.
    s.RwyEnd.Rows = {{S("09"), 0.0, 0.0, int32_t(100), int32_t(200)},
                     {S("27"), 1.0, 0.0, int32_t(0), int32_t(0)},
                     {S("04"), 0.0, 1.0, int32_t(0), int32_t(0)}};
    // Operation and track types appear in both cases ("A" and "a", "V" and "v"). Only D1, A1, C1
    // and D2 receive segments below; the other five tracks stay without.
    s.Track.Rows = {
        {S("09"), S("D"), S("D1"), S("0"), S("V"), 0.0}, {S("27"), S("A"), S("A1"), S("1"), S("V"), 1000.0},
        {S("09"), S("T"), S("C1"), S("2"), S("V"), 0.0}, {S("04"), S("D"), S("D2"), S("0"), S("V"), 0.0},
        {S("09"), S("V"), S("O1"), S("0"), S("V"), 0.0}, {S("09"), S("V"), S("O2"), S("0"), S("V"), 0.0},
        {S("27"), S("D"), S("P1"), S("0"), S("P"), 0.0}, {S("09"), S("a"), S("X1"), S("0"), S("V"), 0.0},
        {S("09"), S("D"), S("X2"), S("0"), S("v"), 0.0},
    };
    auto seg = [](S rwy, S op, S t1, S t2, int32_t n, S type, double p1, double p2) {
        return std::vector<Cell>{rwy, op, t1, t2, n, type, p1, p2};
    };
    // Segments are stored as 3, 1, 2, so file order and SEG_NUM order differ: by number the track
    // reads S 1.0, R -90.0, S 3.0.
    for (const char *key : {"D", "A"}) {
        const bool arrival = S(key) == "A";
        const S rwy = arrival ? "27" : "09", t1 = arrival ? "A1" : "D1", t2 = arrival ? "1" : "0";
        s.TrkSegs.Rows.push_back(seg(rwy, key, t1, t2, 3, "S", 3.0, 0.0));
        s.TrkSegs.Rows.push_back(seg(rwy, key, t1, t2, 1, "S", 1.0, 0.0));
        s.TrkSegs.Rows.push_back(seg(rwy, key, t1, t2, 2, "R", -90.0, 0.5));
    }
    s.TrkSegs.Rows.push_back(seg("09", "T", "C1", "2", 1, "S", 0.1, 0.0));
    s.TrkSegs.Rows.push_back(seg("04", "D", "D2", "0", 1, "S", 1.0, 0.0));
    // Two different segments of track D2 both carry number 2.
    s.TrkSegs.Rows.push_back(seg("04", "D", "D2", "0", 2, "L", 45.0, 0.25));
    s.TrkSegs.Rows.push_back(seg("04", "D", "D2", "0", 2, "S", 2.0, 0.0));
    s.TrkSegs.Rows.push_back(seg("04", "D", "D2", "0", 4, "S", 4.0, 0.0));
    // Number 3 follows 4 and has a type, "Q", that no other segment uses.
    s.TrkSegs.Rows.push_back(seg("04", "D", "D2", "0", 3, "Q", 9.0, 0.0));
    s.TrkSegs.Rows.push_back(seg("04", "D", "D2", "0", 0, "S", 9.0, 0.0));
    // Two billion still fits an int32_t, whose limit is 2,147,483,647, but a list sized by the
    // highest number would need that many entries.
    s.TrkSegs.Rows.push_back(seg("04", "D", "D2", "0", 2000000000, "S", 9.0, 0.0));

    // Evening and night counts follow from the day count: 8.0 by day makes 4.0 and 2.0. PROF_ID2
    // is fixed at "1" here and in pt below, so operations and profiles can match on it.
    auto op = [](S ac, S type, S p1, S rwy, S t1, S t2, double day) {
        return std::vector<Cell>{ac, type, p1, S("1"), rwy, t1, t2, day, day / 2, day / 4};
    };
    // The first two rows differ only in their counts. ZZ99 has no profile points in either table,
    // profile NONE and track D9 are defined nowhere, and type "C" matches neither the track nor
    // the profile it names, which are both of type "T".
    s.OpsCalc.Rows = {
        op("FX16", "D", "STD", "09", "D1", "0", 2.0),  op("FX16", "D", "STD", "09", "D1", "0", 4.0),
        op("FX16", "T", "PAT", "09", "C1", "2", 1.0),  op("ZZ99", "D", "STD", "09", "D1", "0", 1.0),
        op("ZZ99", "A", "STD", "27", "A1", "1", 1.0),  op("CX130", "A", "STD", "27", "A1", "1", 8.0),
        op("FX16", "D", "NONE", "04", "D9", "0", 1.0), op("FX16", "C", "PAT", "09", "C1", "2", 1.0)};
    auto pt = [](S ac, S type, S p1, int32_t n, double d, double alt, double speed, double thr, S curve,
                 S mode) {
        return std::vector<Cell>{ac, type, p1, S("1"), n, d, alt, speed, thr, curve, mode};
    };
    // Distances 3, 1, 0, 0.5, 2 ft: the profile keeps 0, 1, 3.
    s.StudyProfPts.Rows = {pt("FX16", "D", "STD", 1, 3.0, 10.0, 150.0, 90.0, "", ""),
                           pt("FX16", "D", "STD", 2, 1.0, 20.0, 150.0, 90.0, "", ""),
                           // Fixed at the afterburner's own power.
                           pt("FX16", "D", "STD", 3, 0.0, 30.0, 150.0, 104.0, "A", ""),
                           pt("FX16", "D", "STD", 4, 0.5, 40.0, 150.0, 90.0, "", ""),
                           pt("FX16", "D", "STD", 5, 2.0, 50.0, 150.0, 90.0, "", ""),
                           // An approach's distance before the runway's end, the highest altitude
                           // and speed a point takes, the lowest power, and the interpolation codes.
                           pt("FX16", "T", "PAT", 1, -100.0, 100000.0, 999.0, 104.0, "A", "Q"),
                           pt("FX16", "T", "PAT", 2, 1000.0, 1000.0, 160.0, 0.00001, "", "A"),
                           pt("FX16", "T", "PAT", 3, 2000.0, 1000.0, 160.0, 104.0, "A", "X"),
                           pt("FX16", "T", "PAT", 0, 5.0, 1.0, 1.0, 1.0, "", "")};
    // CX130 has points in this table alone, so its operation depends on the system's profiles. The
    // numbers skip 3, leaving a gap between 2 and 4.
    s.SystemProfPts.Rows = {pt("CX130", "A", "STD", 1, 1000.0, 100.0, 140.0, 60.0, "", ""),
                            pt("CX130", "A", "STD", 2, 2000.0, 200.0, 140.0, 60.0, "", ""),
                            pt("CX130", "A", "STD", 4, 4000.0, 400.0, 140.0, 60.0, "", ""),
                            // The study defines this profile: these points are not used.
                            pt("FX16", "D", "STD", 1, 9000.0, 900.0, 100.0, 50.0, "", "")};
    return s;
}

Study LargeStudy(int numTracks, int numOperations) {
    Study s = EmptyStudy();
    using S = std::string;
    s.Runway.Rows = {{S("09"), S("27"), int32_t(150)}};
    s.RwyEnd.Rows = {{S("09"), 0.0, 0.0, int32_t(100), int32_t(200)},
                     {S("27"), 1.5, 0.0, int32_t(0), int32_t(0)}};
    for (int i = 0; i < numTracks; ++i) {
        // Runway and operation are derived from the track number: track 3 is odd and divisible by
        // three, so it is an arrival on 27. Each track gets four segments, alternating S and R.
        const S rwy = i % 2 ? "27" : "09", op = i % 3 == 0 ? "A" : "D", id = "T" + std::to_string(i);
        s.Track.Rows.push_back({rwy, op, id, S("0"), S("V"), 100.0});
        for (int32_t n = 1; n <= 4; ++n)
            s.TrkSegs.Rows.push_back({rwy, op, id, S("0"), n, S(n % 2 ? "S" : "R"), n % 2 ? 2.0 : 45.0, 0.5});
    }
    for (int i = 0; i < numOperations; ++i) {
        // Operations go round the tracks in turn; the divisor of 1 avoids a division by zero when
        // there are no tracks.
        const int t = i % (numTracks > 0 ? numTracks : 1);
        // These must stay the same formulas as in the track loop, or operations would name tracks
        // that do not exist. With 4 tracks, operation 7 takes track 3: runway 27, type "A", T3.
        const S rwy = t % 2 ? "27" : "09", op = t % 3 == 0 ? "A" : "D";
        s.OpsCalc.Rows.push_back({S(i % 2 ? "FX16" : "CX130"), op, S("STD"), S("1"), rwy,
                                  "T" + std::to_string(t), S("0"), 1.0, 0.5, 0.25});
    }
    // Both aircraft get a profile for both operation types, 40 points in all, so each operation
    // above finds one.
    for (const char *ac : {"FX16", "CX130"})
        for (const char *op : {"A", "D"})
            for (int32_t n = 1; n <= 10; ++n)
                s.StudyProfPts.Rows.push_back(
                    {S(ac), S(op), S("STD"), S("1"), n, 1000.0 * n, 100.0 * n, 160.0, 80.0, S(""), S("")});
    return s;
}

// Both profile tables are called prof_pts.dbf, so the system's goes to sys_data beside the study
// folder, where it cannot overwrite the study's. The operations go one level down, into the case's
// folder.
StudyPaths WriteStudy(const std::filesystem::path &root, const Study &study) {
    StudyPaths p{root / "STUDY1", root / "STUDY1" / "CASE1" / "ops_calc.dbf",
                 root / "sys_data" / "prof_pts.dbf"};
    WriteTable(p.StudyFolder / "loc_pts.dbf", study.LocPts);
    WriteTable(p.StudyFolder / "runway.dbf", study.Runway);
    WriteTable(p.StudyFolder / "rwy_end.dbf", study.RwyEnd);
    WriteTable(p.StudyFolder / "track.dbf", study.Track);
    WriteTable(p.StudyFolder / "trk_segs.dbf", study.TrkSegs);
    WriteTable(p.StudyFolder / "prof_pts.dbf", study.StudyProfPts);
    WriteTable(p.CaseOpsCalc, study.OpsCalc);
    WriteTable(p.SystemProfPts, study.SystemProfPts);
    return p;
}

} // namespace inm_fixture
