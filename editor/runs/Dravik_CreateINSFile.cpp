/*
 * Writes two text inputs of the Rivvel noise model. The first is built in memory from the case: a
 * creator object runs through the sections in order, each appending lines to one shared buffer,
 * and tables are filled cell by cell before they are measured and laid out. The buffer is saved
 * only after the last section, so a case the model cannot take ends in an error message and an
 * exception with no file written. The second input joins that saved file to the flight noise part
 * of the Zephal output, so it has to be made afterwards.
 */
#include "Dravik_CreateINSFile.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Altitude.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_CheckRouteModelLimits.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_CreateOPSFile.h"
#include "Dravik_FixedColumnLines.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_RunConventions.h"
#include "Dravik_RunUtils.h"
#include "Dravik_ZephalRecords.h"
#include "Metric_Support.h"
#include "OPS_DeckKeywords.h"
#include "RIV_DeckHeader.h"

#include "KVGIS_CoordinateSystemTransformation.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Array2D.h"
#include "KV_DateAndTime.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_FileStreamSink.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_ToString.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

KV_String Real(double value) {
    return KV_ToString(value);
}

KV_String Integer(int64_t value) {
    return KV_ToString(static_cast<long long>(value));
}

KV_String Rounded(double value) {
    return Real(Dravik_RunRound(value));
}

// A name line of the header: its key, blanks to the name's column, the name.
KV_String HeaderNameLine(std::string_view key, const KV_String &name) {
    std::string line(key);
    // Pads to one short of the name's column, counted from 1. With a column of 20, a 12-character
    // key gets 7 blanks and the name starts at character 20. A key of 20 characters or more would
    // be cut, so the column has to lie beyond the longest key.
    line.resize(RIV_DeckHeader::NameColumn - 1, ' ');
    return KV_String(line.c_str()) + name;
}

// One table of the file: header rows centred over their columns, a rule line, then the data rows.
class RivvelTableGenerator {
public:
    // The sizes are final and the cursors are not tested against them, so a caller counts its rows
    // first and then sets the cells left to right, top to bottom.
    RivvelTableGenerator(int32_t numColumns, int32_t numHeaderRows, int32_t numDataRows)
        : NumColumns(numColumns), NumHeaderRows(numHeaderRows), NumDataRows(numDataRows),
          HeaderCells(numColumns, numHeaderRows), DataCells(numColumns, numDataRows) {}

    void SetHeaderCell(const KV_String &text) { HeaderCells(HeaderColumn++, HeaderRow) = text; }
    void NextHeaderRow() {
        ++HeaderRow;
        HeaderColumn = 0;
    }
    void SetDataCell(const KV_String &text) { DataCells(DataColumn++, DataRow) = text; }
    void SetDataCell(double value) { SetDataCell(Real(value)); }
    // Called after each data row, the last included; the row cursor then stands one past the end,
    // which is fine as long as no further cell is set.
    void NextDataRow() {
        ++DataRow;
        DataColumn = 0;
    }

    // Works in two passes: the first finds each column's width from its longest header or data
    // cell, the second pads the cells to it. Without data rows the header and the rule are still
    // written.
    void Write(Dravik_FixedColumnLines &lines) const {
        std::vector<int32_t> widths(static_cast<size_t>(NumColumns), 0);
        std::vector<bool> leftJustified(static_cast<size_t>(NumColumns), false);
        // Counts the two-character line prefix and the two blanks between columns; the widths are
        // added below. Two columns of widths 9 and 5 give 2 + 2 + 14 = 18, the length of a table
        // line. The rule is then a '#' and 18 dashes, one character longer.
        int32_t ruleLength = 2 + 2 * (NumColumns - 1);
        for (int32_t c = 0; c < NumColumns; ++c) {
            int32_t &width = widths[static_cast<size_t>(c)];
            for (int32_t r = 0; r < NumHeaderRows; ++r)
                width = std::max(width, HeaderCells(c, r).GetLength());
            for (int32_t r = 0; r < NumDataRows; ++r)
                width = std::max(width, DataCells(c, r).GetLength());
            // The first data row decides for the whole column: a quoted name there means
            // left-justified, anything else, words like LINEAR included, right-justified. The row
            // count is tested first because an empty table has no row 0.
            leftJustified[static_cast<size_t>(c)] = NumDataRows > 0 && DataCells(c, 0).BeginsWith("\"");
            ruleLength += width;
        }
        for (int32_t r = 0; r < NumHeaderRows; ++r) {
            KV_String line("# ");
            for (int32_t c = 0; c < NumColumns; ++c) {
                const KV_String &cell = HeaderCells(c, r);
                const int32_t extra = widths[static_cast<size_t>(c)] - cell.GetLength();
                if (c > 0)
                    line.Append(' ', 2);
                // Centres the cell; an odd blank goes to the left, so 5 spare blanks become 3
                // before and 2 after.
                line.Append(' ', extra - extra / 2);
                line.Append(cell);
                line.Append(' ', extra / 2);
            }
            lines.AppendLine(line);
        }
        KV_String rule("#");
        rule.Append('-', ruleLength);
        lines.AppendLine(rule);
        for (int32_t r = 0; r < NumDataRows; ++r) {
            // Two blanks stand where the header lines have "# ", which keeps the data under their
            // headings.
            KV_String line("  ");
            for (int32_t c = 0; c < NumColumns; ++c) {
                const KV_String &cell = DataCells(c, r);
                const int32_t padding = widths[static_cast<size_t>(c)] - cell.GetLength();
                if (c > 0)
                    line.Append(' ', 2);
                if (!leftJustified[static_cast<size_t>(c)])
                    line.Append(' ', padding);
                line.Append(cell);
                if (leftJustified[static_cast<size_t>(c)])
                    line.Append(' ', padding);
            }
            lines.AppendLine(line);
        }
    }

private:
    int32_t NumColumns;
    int32_t NumHeaderRows;
    int32_t NumDataRows;
    // Cursors for the next cell to set; header and data are filled independently of each other.
    int32_t HeaderColumn = 0;
    int32_t HeaderRow = 0;
    int32_t DataColumn = 0;
    int32_t DataRow = 0;
    KV_Array2D<KV_String> HeaderCells;
    KV_Array2D<KV_String> DataCells;
};

// Drains an iterator into a vector, because the count is needed before a table can be sized. Only
// the pointers are copied, so the chunks have to outlive the vector.
template <class T> std::vector<T *> Collect(KV_ReadOnlyIterator<T *> it) {
    std::vector<T *> chunks;
    for (; it.IsValid(); it.Increment())
        chunks.push_back(it.Value());
    return chunks;
}

// Makes the text of one file. An instance serves for one CreateINSFile call, since nothing here
// clears the buffer, and the case, record set and message generator it refers to must outlive it.
class Dravik_INSFileCreator {
public:
    enum OperationSetsCategoryType : int32_t {
        OperationSetsCategory_MOA = 0,
        OperationSetsCategory_MTR = 1,
    };

    Dravik_INSFileCreator(Dravik_Case &aCase, const Dravik_ZephalRecordSet &zephalRecordSet,
                          Dravik_MessageSetGenerator &messageSetGenerator)
        : Case(aCase), ZephalRecordSet(zephalRecordSet), MessageSetGenerator(messageSetGenerator),
          StorageToINSFileXYTransformation(Dravik_GetStoreageToINSFileXYTransformation(aCase)) {}

    // Missions, areas and routes come before the operation sets that refer to them by name.
    // GetText gives the complete text only after this has returned.
    void CreateINSFile() {
        WriteSection_RivvelInputFile();
        WriteSection_Case();
        WriteSection_SpecificCalculationPoints();
        WriteSection_AvoidanceAreas();
        WriteSection_MOAs();
        WriteSection_MTRs();
        WriteSection_Missions();
        WriteSection_MOAOperationSets();
        WriteSection_MTROperationSets();
    }

    const KV_String &GetText() const { return Lines.GetText(); }

private:
    Dravik_FixedColumnLines Lines{1};
    Dravik_Case &Case;
    const Dravik_ZephalRecordSet &ZephalRecordSet;
    Dravik_MessageSetGenerator &MessageSetGenerator;
    KVGIS_CoordinateSystemTransformation StorageToINSFileXYTransformation;

    // Records the error with the ids of what it concerns, then leaves by exception. It never
    // returns, so the code after a failed test can rely on the condition tested.
    [[noreturn]] void Fail(const KV_String &text, const KV_UID &id1, const KV_UID &id2 = KV_UID()) {
        MessageSetGenerator.AddError(text, id1, id2);
        throw Dravik_RunStoppedException();
    }

    void Line(const KV_String &text = KV_String()) { Lines.AppendLine(text); }
    void WriteSectionSeparatorLines() {
        for (int i = 0; i < 4; ++i)
            Line();
    }
    void WriteObjectSeparatorLines() {
        Line();
        Line();
    }
    // Writes nothing for a value that is empty or all blanks, so contact details the case lacks
    // leave no line.
    void WriteAttributeComment(const KV_String &name, const KV_String &value) {
        const KV_String stripped = KV_Strip(value, Strip_Both, ' ');
        if (!stripped.IsEmpty())
            Line("#  " + name + " = " + stripped);
    }

    // A chunk's name between double quotes. Rivvel ends a quoted cell at the next double quote, so
    // a name holding one would shift every later value of its row.
    KV_String QuotedName(const Dravik_Chunk &chunk) {
        const KV_String name = chunk.GetInstanceName();
        if (name.FindIndexOfFirstOccurrence('"') >= 0)
            Fail(KV_Format("The name \"{$1}\" holds the character '\"', which the Rivvel input file cannot "
                           "hold in a name. Rename it to run Rivvel.",
                           name),
                 chunk.GetInstanceId());
        return "\"" + name + "\"";
    }

    KV_Point<double> XY(const KV_Point<double> &location) const {
        return StorageToINSFileXYTransformation.Transform(location);
    }
    // Fills two cells, X then Y, and moves the cursor by two, so the X and Y columns of a table
    // must be neighbours in that order.
    void SetXYCells(RivvelTableGenerator &table, const KV_Point<double> &location) const {
        const KV_Point<double> xy = Dravik_GetRivvelDeckXY(StorageToINSFileXYTransformation, location);
        table.SetDataCell(Real(xy.x));
        table.SetDataCell(Real(xy.y));
    }
    // Rounds last, in feet. Rounding the meters first would lose accuracy: 152.4 m is 500 ft, but
    // 152 m is only about 498.7 ft.
    KV_String HeightAGL(const Dravik_Altitude &altitude) const {
        return Rounded(Dravik_RunMetersToFeet(Dravik_GetHeight_AGL(altitude, Case)));
    }

    // Looks the metric up in a shared table. The range is tested before the index is used, and a
    // value outside it gets the same empty word as a metric without a Rivvel word, so one test
    // below stops both.
    KV_String RivvelNoiseMetricName(TESSAM_NoiseMetricType metric) {
        const std::string_view word = metric >= 0 && metric < TESSAM_NoiseMetric_Num
                                          ? Metric_Supports::ByMetric[metric].RivvelWord
                                          : std::string_view();
        if (word.empty())
            Fail("The " + TESSAM_NoiseMetricTypeToName(metric) +
                     " noise metric is not supported by the Rivvel noise model.",
                 Dravik_GetRunChunkTypeId());
        return KV_String(word.data(), static_cast<int32_t>(word.size()));
    }

    static KV_String VariationName(Dravik_Chunk_MilitaryTrainingRoute_VariationType variation) {
        return variation == Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear ? "LINEAR" : "CONSTANT";
    }

    void WriteSection_RivvelInputFile() {
        const KV_ApplicationMetrics *metrics = KV_GetApplicationMetrics();
        const Dravik_Chunk_Site *site = Dravik_GetSite(Case);
        Line("RIVVEL INPUT FILE");
        Line();
        Line("Version = 3.0");
        Line();
        // Holds the current local time, so files made from the same case at different times differ
        // in this line.
        Line("#  Created by " + metrics->GetAppName() + " " + metrics->GetAppVersion() + ", build " +
             Integer(metrics->GetAppBuildNumber()) + ", " +
             KV_PointInTime::GetCurrentLocal().Format("at {12HourExactTime} on {FullDate}") + ".");
        Line();
        Line(HeaderNameLine(RIV_DeckHeader::CaseNameKey, site->GetCaseName()));
        Line(HeaderNameLine(RIV_DeckHeader::SiteNameKey, site->GetSiteName()));
        Line();
        WriteAttributeComment("Contact Name", site->GetContact_Name());
        WriteAttributeComment("Contact Position", site->GetContact_Position());
        WriteAttributeComment("Contact Organization", site->GetContact_Organization());
        WriteAttributeComment("Contact Address", site->GetContact_Address());
        WriteAttributeComment("Contact City", site->GetContact_City());
        WriteAttributeComment("Contact State", site->GetContact_State());
        WriteAttributeComment("Contact Postal Code", site->GetContact_PostalCode());
        WriteAttributeComment("Contact Country", site->GetContact_Country());
        WriteAttributeComment("Contact Telephone", site->GetContact_Telephone());
        WriteAttributeComment("Contact Fax", site->GetContact_Fax());
        WriteAttributeComment("Contact E-mail", site->GetContact_Email());
    }

    void WriteSection_Case() {
        const Dravik_Chunk_Site *site = Dravik_GetSite(Case);
        const Dravik_Chunk_Run *run = Dravik_GetRun(Case);
        const Dravik_Chunk_Grid *grid = Dravik_GetGrid(Case);
        const KV_String metricName = RivvelNoiseMetricName(run->GetNoiseMetric());
        WriteSectionSeparatorLines();
        Line("CASE");
        Line();
        Line("Noise Metric = " + metricName);
        Line();
        // x is the longitude and y the latitude. The lines below ask for a precision of 10, so
        // that a value such as -117.1234567 keeps its digits.
        const KV_Point<double> reference = site->GetReferencePointLocation();
        Line("Reference Point Longitude (deg east) = " + KV_ToString(reference.x, "[precision=10]"));
        Line("Reference Point Latitude (deg north) = " + KV_ToString(reference.y, "[precision=10]"));
        Line();
        // Declares the reference point as the origin, so the X and Y of points, areas, routes and
        // grid edges have to be feet measured from it.
        Line("Reference Point X (ft) = 0");
        Line("Reference Point Y (ft) = 0");
        Line();
        const Dravik_RivvelDeckGrid deckGrid = Dravik_GetRivvelDeckGrid(*grid);
        Line("Grid Left X (ft)  = " + Real(deckGrid.LeftX));
        Line("Grid Right X (ft) = " + Real(deckGrid.RightX));
        Line("Grid Lower Y (ft) = " + Real(deckGrid.LowerY));
        Line("Grid Upper Y (ft) = " + Real(deckGrid.UpperY));
        Line();
        Line("Num X Grid Points = " + Integer(deckGrid.NX));
        Line("Num Y Grid Points = " + Integer(deckGrid.NY));
        Line();
        // The deck takes Fahrenheit and inches of mercury, the case holds Celsius and
        // hectopascals: 15 degrees C becomes 59 F, and 1013.25 hPa about 29.92 inHg. Humidity goes
        // out unconverted.
        const Dravik_Chunk_Weather::WeatherToUseType weather = Dravik_GetWeather(Case)->GetWeatherToUse();
        Line("Temperature (F)             = " + Real(Dravik_RunCelsiusToFahrenheit(weather.Temperature)));
        Line("Relative Humidity (%)       = " + Real(weather.Humidity));
        Line("Atmospheric Pressure (inHg) = " +
             Real(Dravik_RunHectopascalsToInchesOfMercury(weather.Pressure)));
        Line();
        // With the decimals the site holds: the model reads the days with their fraction.
        Line("Average Flying Days per Month = " +
             KV_ToString(site->GetAverageFlyingDaysPerMonth(), "[precision=10]"));
        Line();
        Line("Noise Calculation Cutoff (dB) = " + Real(run->GetRivvelNoiseCalculationCutoff()));
        Line();
        // Both are asked for whatever the case holds: the run's own grid and point settings are
        // not consulted here, and a case without points still gets a count of 0 and a table
        // without rows.
        Line("Calculate Grid            = YES");
        Line("Calculate Specific Points = YES");
    }

    void WriteSection_SpecificCalculationPoints() {
        const std::vector<Dravik_Chunk_PointOfInterest *> points = Collect(Dravik_GetPointsOfInterest(Case));
        RivvelTableGenerator table(3, 2, static_cast<int32_t>(points.size()));
        table.SetHeaderCell("Name");
        table.SetHeaderCell("X");
        table.SetHeaderCell("Y");
        table.NextHeaderRow();
        // An empty cell must be set too, since setting it is what moves the cursor on to the X
        // column.
        table.SetHeaderCell("");
        table.SetHeaderCell("(ft)");
        table.SetHeaderCell("(ft)");
        for (const Dravik_Chunk_PointOfInterest *point : points) {
            table.SetDataCell(QuotedName(*point));
            SetXYCells(table, point->GetLocation());
            table.NextDataRow();
        }
        WriteSectionSeparatorLines();
        Line("SPECIFIC CALCULATION POINTS");
        Line();
        Line("Number of Specific Calculation Points = " + Integer(static_cast<int64_t>(points.size())));
        Line();
        table.Write(Lines);
    }

    void WriteSection_AvoidanceAreas() {
        const std::vector<Dravik_Chunk_AvoidanceArea *> areas = Collect(Dravik_GetAvoidanceAreas(Case));
        RivvelTableGenerator table(5, 2, static_cast<int32_t>(areas.size()));
        for (const char *cell : {"Name", "X", "Y", "Radius", "Ceiling"})
            table.SetHeaderCell(cell);
        table.NextHeaderRow();
        for (const char *cell : {"", "(ft)", "(ft)", "(ft)", "(ft AGL)"})
            table.SetHeaderCell(cell);
        for (const Dravik_Chunk_AvoidanceArea *area : areas) {
            table.SetDataCell(QuotedName(*area));
            SetXYCells(table, area->GetLocation());
            table.SetDataCell(Rounded(Dravik_RunMetersToFeet(area->GetRadius())));
            table.SetDataCell(HeightAGL(area->GetCeiling()));
            table.NextDataRow();
        }
        WriteSectionSeparatorLines();
        Line("AVOIDANCE AREAS");
        Line();
        Line("Number of Avoidance Areas = " + Integer(static_cast<int64_t>(areas.size())));
        Line();
        table.Write(Lines);
    }

    void WriteSection_MOAs() {
        const std::vector<Dravik_Chunk_MilitaryOperatingArea *> areas =
            Collect(Dravik_GetMilitaryOperatingAreas(Case));
        WriteSectionSeparatorLines();
        Line("MOAS");
        Line();
        Line("Number of MOAs = " + Integer(static_cast<int64_t>(areas.size())));
        for (const Dravik_Chunk_MilitaryOperatingArea *area : areas) {
            const KV_Array<KV_Point<double>> &points = area->GetPoints();
            // This count sizes the table, ends the loop and goes into the count line below, so the
            // three agree; points of the array beyond it are left out.
            const int32_t numPoints = area->GetNumOpenBoundaryPoints();
            RivvelTableGenerator table(2, 2, numPoints);
            table.SetHeaderCell("X");
            table.SetHeaderCell("Y");
            table.NextHeaderRow();
            table.SetHeaderCell("(ft)");
            table.SetHeaderCell("(ft)");
            for (int32_t i = 0; i < numPoints; ++i) {
                SetXYCells(table, points[i]);
                table.NextDataRow();
            }
            // Called for its check alone; the result is dropped. The name stands unquoted in this
            // block but quoted in the MOA operation sets. An area with a double quote in its name
            // therefore stops the run even when no profile uses it.
            QuotedName(*area);
            WriteObjectSeparatorLines();
            Line("Name = " + area->GetInstanceName());
            Line();
            Line("Floor (ft AGL)   = " + HeightAGL(area->GetFloor()));
            Line("Ceiling (ft AGL) = " + HeightAGL(area->GetCeiling()));
            Line();
            Line("Number of Boundary Points = " + Integer(numPoints));
            Line();
            table.Write(Lines);
        }
    }

    void WriteSection_MTRs() {
        const std::vector<Dravik_Chunk_MilitaryTrainingRoute *> routes =
            Collect(Dravik_GetMilitaryTrainingRoutes(Case));
        WriteSectionSeparatorLines();
        Line("MTRS");
        Line();
        Line("Number of MTRs = " + Integer(static_cast<int64_t>(routes.size())));
        for (const Dravik_Chunk_MilitaryTrainingRoute *route : routes) {
            // The expanded list gives the row count, the rows and the number of points written, so
            // it must be fetched once and used for all three.
            const KV_Array<Dravik_MilitaryTrainingRouteSegment> segments = route->GetExpandedSegments();
            RivvelTableGenerator table(7, 3, segments.GetLength());
            // Headings are read downwards: the third column says Left, Width, (ft).
            for (const char *cell : {"", "", "Left", "Right", "Width", "", "Floor"})
                table.SetHeaderCell(cell);
            table.NextHeaderRow();
            for (const char *cell : {"X", "Y", "Width", "Width", "Variation", "Floor", "Variation"})
                table.SetHeaderCell(cell);
            table.NextHeaderRow();
            for (const char *cell : {"(ft)", "(ft)", "(ft)", "(ft)", "", "(ft AGL)", ""})
                table.SetHeaderCell(cell);
            for (int32_t i = 0; i < segments.GetLength(); ++i) {
                const Dravik_MilitaryTrainingRouteSegment &segment = segments[i];
                SetXYCells(table, segment.GetLocation());
                table.SetDataCell(Rounded(Dravik_RunMetersToFeet(segment.GetLeftWidth())));
                table.SetDataCell(Rounded(Dravik_RunMetersToFeet(segment.GetRightWidth())));
                table.SetDataCell(VariationName(segment.GetWidthVariation()));
                table.SetDataCell(HeightAGL(segment.GetFloor()));
                table.SetDataCell(VariationName(segment.GetFloorVariation()));
                table.NextDataRow();
            }
            QuotedName(*route);
            WriteObjectSeparatorLines();
            Line("Name = " + route->GetInstanceName());
            Line();
            Line("Number of Points = " + Integer(segments.GetLength()));
            Line();
            table.Write(Lines);
        }
    }

    // Lists the profiles of areas and routes together, one mission each. The operation sets
    // further down sort them by kind and refer to them by the same name.
    void WriteSection_Missions() {
        const std::vector<Dravik_Chunk_TrainingProfile *> profiles =
            Collect(Dravik_GetTrainingProfiles(Case));
        WriteSectionSeparatorLines();
        Line("MISSIONS");
        Line();
        Line("Number of Missions = " + Integer(static_cast<int64_t>(profiles.size())));
        for (const Dravik_Chunk_TrainingProfile *profile : profiles)
            WriteMission(*profile);
    }

    // Resolves the aircraft and its power setting, finds the noise record and fills the height
    // table before the mission's first line is written. A failed test on the way stops the whole
    // run, not just this mission.
    void WriteMission(const Dravik_Chunk_TrainingProfile &profile) {
        // The substituted name is used for the database test, the power setting lookups, the noise
        // record and the written line, so that they all speak of one aircraft. Engine and units go
        // as the profile holds them.
        const KV_String aircraft = Dravik_Aircraft_ResolveSubstitutions(profile.GetAircraft());
        const KV_String engine = profile.GetEngine();
        const KV_String units = profile.GetPowerUnits();
        // Only profiles of aircraft in the route model's database have a flight request.
        if (!Dravik_IsRivvelAircraft_Flyover(aircraft))
            Fail(
                KV_Format("The airspace profile \"{$1}\" flies the aircraft \"{$2}\", which the Rivvel noise "
                          "database does not hold.",
                          profile.GetInstanceName(), aircraft),
                profile.GetInstanceId());
        const Dravik_NoisefilePowerSettingToken &token = profile.GetNoisefilePowerSetting();
        // The token is asked twice with the same arguments: this display form supplies the code,
        // name and value text written below, while the form to use serves to find the noise
        // record.
        const Dravik_NoisefilePowerSettingToken::PowerSettingToDisplayType display =
            token.GetFlyoverPowerSettingToDisplay(Dravik_NoisefileFlavor_Rivvel, aircraft, engine, units);
        const Dravik_NoisefilePowerSetting setting =
            token.GetFlyoverPowerSettingToUse(Dravik_NoisefileFlavor_Rivvel, aircraft, engine, units);
        // The group id ties the mission to its flight noise: it is written as the Flight Noise
        // Profile ID, while the noise data come from Zephal's output, which Dravik_CreateINXFile
        // joins on.
        const KV_String groupId = ZephalRecordSet.GetZephal10Record(aircraft, engine, units, setting).GroupId;

        const KV_Array<Dravik_TrainingProfileAltitudeBand> &bands = profile.GetAltitudeBands();
        RivvelTableGenerator table(3, 3, bands.GetLength());
        for (const char *cell : {"Minimum", "Maximum", ""})
            table.SetHeaderCell(cell);
        table.NextHeaderRow();
        for (const char *cell : {"Height", "Height", "Utilization"})
            table.SetHeaderCell(cell);
        table.NextHeaderRow();
        for (const char *cell : {"(ft AGL)", "(ft AGL)", "%"})
            table.SetHeaderCell(cell);
        for (int32_t i = 0; i < bands.GetLength(); ++i) {
            table.SetDataCell(HeightAGL(bands[i].GetFloor()));
            table.SetDataCell(HeightAGL(bands[i].GetCeiling()));
            // A share that is NaN or infinite, such as a division by a zero sum gives, cannot
            // stand in the table and stops the run. The message counts bands from 1, so index 0 is
            // reported as band 1.
            const double share = profile.GetAltitudeBandShare(i);
            if (!std::isfinite(share))
                Fail(KV_Format("The relative utilization {$1} of altitude band {$2} of the airspace profile "
                               "\"{$3}\" gives no share of the profile's bands that the Rivvel input file "
                               "can hold.",
                               KV_ToString(bands[i].GetRelativeUtilization(), KV_String()), i + 1,
                               profile.GetInstanceName()),
                     profile.GetInstanceId());
            table.SetDataCell(share);
            table.NextDataRow();
        }

        // Checked although the name is written without quotes below, because the operation sets
        // quote it.
        QuotedName(profile);
        // The unknown code is written as 0; other codes keep their own value.
        const int32_t powerCode =
            display.OperationPowerCode == Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown
                ? 0
                : display.OperationPowerCode;
        WriteObjectSeparatorLines();
        Line("Name = " + profile.GetInstanceName());
        Line();
        Line("Flight Noise Profile ID  = " + groupId);
        Line("Aircraft Name            = " + aircraft);
        Line("Engine Name              = " + engine);
        Line("Operational Power Code   = " + Integer(powerCode));
        Line("Operational Power Name   = " + display.Description);
        Line("Noise Interpolation Code = " +
             KV_ToUpper(Dravik_Noisefile_InterpolationCodeToName(display.InterpolationCode)));
        // An empty value text becomes 0, so that the line still carries a value.
        Line("Engine Power Setting     = " +
             (display.ValueText.IsEmpty() ? KV_String("0") : display.ValueText));
        Line("Power Setting Units      = " + units);
        Line("Airspeed (knots)         = " + Real(profile.GetAirspeed()));
        // Turned from meters into feet but, unlike the route widths, not rounded.
        Line("Standoff Distance (ft)   = " + Real(Dravik_RunMetersToFeet(profile.GetStandoffDistance())));
        Line();
        Line("Number of Height Pairs = " + Integer(bands.GetLength()));
        Line();
        table.Write(Lines);
    }

    void WriteSection_MOAOperationSets() { WriteSection_OperationSetsCategory(OperationSetsCategory_MOA); }
    void WriteSection_MTROperationSets() { WriteSection_OperationSetsCategory(OperationSetsCategory_MTR); }

    // Serves both kinds of set. The flag computed first picks the label, the profiles and the
    // shape of the mission table, which has an Air Time column for areas and none for routes.
    void WriteSection_OperationSetsCategory(OperationSetsCategoryType category) {
        const bool areas = category == OperationSetsCategory_MOA;
        const KV_String label = areas ? "MOA" : "MTR";
        // A profile tied to neither kind is still listed as a mission but gets no operation set.
        std::vector<const Dravik_Chunk_TrainingProfile *> profiles;
        for (const Dravik_Chunk_TrainingProfile *profile : Collect(Dravik_GetTrainingProfiles(Case)))
            if (areas ? profile->AssociatedWithArea() : profile->AssociatedWithRoute())
                profiles.push_back(profile);
        WriteSectionSeparatorLines();
        Line(label + " OPERATION SETS");
        Line();
        Line("Number of " + label + " Operation Sets = " + Integer(static_cast<int64_t>(profiles.size())));
        for (const Dravik_Chunk_TrainingProfile *profile : profiles) {
            const Dravik_Chunk *areaOrRoute = Case.GetChunkByInstanceId(profile->GetAreaOrRoute());
            RivvelTableGenerator areaTable(2, 2, 1);
            areaTable.SetHeaderCell(label + " Name");
            areaTable.SetHeaderCell("Utilization");
            areaTable.NextHeaderRow();
            areaTable.SetHeaderCell("");
            areaTable.SetHeaderCell("(%)");
            areaTable.SetDataCell(QuotedName(*areaOrRoute));
            // Each set ties one mission to one area or route, so that place takes the whole 100
            // percent and both counts below are 1.
            areaTable.SetDataCell("100");
            areaTable.NextDataRow();

            // Areas get five columns and three header rows, routes four and two. The loops below
            // must skip Air and Time for routes to fit that size, and the unit row is left out for
            // routes because only air time has a unit.
            RivvelTableGenerator missionTable(areas ? 5 : 4, areas ? 3 : 2, 1);
            for (const char *cell : {"Mission", "Day", "Evening", "Night", "Air"})
                if (areas || KV_String(cell) != "Air")
                    missionTable.SetHeaderCell(cell);
            missionTable.NextHeaderRow();
            for (const char *cell : {"Name", "Ops", "Ops", "Ops", "Time"})
                if (areas || KV_String(cell) != "Time")
                    missionTable.SetHeaderCell(cell);
            if (areas) {
                missionTable.NextHeaderRow();
                for (const char *cell : {"", "", "", "", "(min)"})
                    missionTable.SetHeaderCell(cell);
            }
            missionTable.SetDataCell(QuotedName(*profile));
            missionTable.SetDataCell(profile->GetNumOperations_Day());
            missionTable.SetDataCell(profile->GetNumOperations_Evening());
            missionTable.SetDataCell(profile->GetNumOperations_Night());
            // Held in seconds, written in minutes: 1800 becomes 30.
            if (areas)
                missionTable.SetDataCell(profile->GetAirTime() / KV_SecondsPerMinute);
            missionTable.NextDataRow();

            WriteObjectSeparatorLines();
            Line("Name = " + profile->GetInstanceName());
            Line();
            Line("Number of " + label + "s = 1");
            Line();
            areaTable.Write(Lines);
            Line();
            Line("Number of Missions = 1");
            Line();
            missionTable.Write(Lines);
        }
    }
};

} // namespace

void Dravik_CreateINSFile(const KV_FileName &insFile, Dravik_Case &aCase,
                          const Dravik_ZephalRecordSet &zephalRecordSet,
                          Dravik_MessageSetGenerator &messageSetGenerator) {
    // An INS file of an earlier run must not pass for this run's when this one stops.
    KV_FileUtils::SafeDelete(insFile);
    // The creator must stay alive until the save, which reads the text from its buffer.
    Dravik_INSFileCreator creator(aCase, zephalRecordSet, messageSetGenerator);
    creator.CreateINSFile();
    // The model's scratch input, written again by every run: renamed into place without a flush.
    KV_SaveStringAsFile(creator.GetText(), insFile.GetPathName(), KV_FileStreamSinkOption_Temporary);
}

// Needs the INS file and the Zephal output to be complete already. The old result is deleted
// before either is loaded, so a failed load leaves no earlier file to be mistaken for this run's.
void Dravik_CreateINXFile(const KV_FileName &insFile, const KV_FileName &zephal10OutputFile,
                          const KV_FileName &inxFile) {
    KV_FileUtils::SafeDelete(inxFile);
    // The marker is the first line that WriteSection_RivvelInputFile writes; changing one means
    // changing the other.
    KV_String text = Dravik_LoadModelInputFilePart(insFile, "RIVVEL INPUT FILE", KV_String());
    text.Append("\n\n\n\n", 4);
    text.Append(
        Dravik_LoadModelInputFilePart(zephal10OutputFile, OPS_DeckKeywords::FlightNoise, KV_String()));
    // The closing keyword is added here, after the loaded noise part, and has to stay the last
    // line of the text.
    text.Append(OPS_DeckKeywords::EndNoise);
    text.Append("\n");
    KV_SaveStringAsFile(text, inxFile.GetPathName(), KV_FileStreamSinkOption_Temporary);
}
