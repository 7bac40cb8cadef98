#include "Dravik_SpreadsheetCommand.h"

#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_ExportAirspaceOperationsToSpreadsheet.h"
#include "Dravik_ExportOperationsToSpreadsheet.h"
#include "Dravik_ExportStaticOperationsToSpreadsheet.h"
#include "Dravik_ImportAirspaceOperationsFromSpreadsheet.h"
#include "Dravik_ImportOperationsFromSpreadsheet.h"
#include "Dravik_ImportStaticOperationsFromSpreadsheet.h"
#include "Dravik_SpreadsheetOptions.h"

#include "DravikCaseUserInterfaceTestSupport.h"
#include "DravikFlightSpreadsheetTestSupport.h"
#include "DravikTestSupport.h"

#include "KV_Exception.h"
#include "KV_Registry.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), static_cast<size_t>(s.GetLength()));
}

// Puts the query of the options type in place of the installed one (the editor's dialog) until
// the answer is dropped; an empty answer removes the query. The query records the options chunk
// it was handed.
template <class Options>
std::shared_ptr<void> OverrideQuery(const std::function<bool()> &answer, KV_UID *askedFor) {
    Dravik_SpreadsheetOptionsQuery<Options> query;
    if (answer)
        query = [answer, askedFor](Dravik_Chunk &chunk, Options &options) {
            EXPECT_EQ(dynamic_cast<Options *>(&chunk), &options);
            *askedFor = chunk.GetInstanceId();
            return answer();
        };
    auto previous = std::make_shared<Dravik_SpreadsheetOptionsQuery<Options>>(
        Dravik_SetSpreadsheetOptionsQuery<Options>(query));
    return std::shared_ptr<void>(
        nullptr, [previous](void *) { Dravik_SetSpreadsheetOptionsQuery<Options>(*previous); });
}

// One of the six commands as the File menu runs it.
struct CommandCase {
    const char *Name;
    void (*Command)();
    KV_UID OptionsId;
    bool IsImport;
    void (*WriteWorkbook)(); // the export whose workbook an import reads
    int32_t HistoryEvent;
    std::shared_ptr<void> (*Override)(const std::function<bool()> &, KV_UID *);
};

const std::vector<CommandCase> &Commands() {
    static const std::vector<CommandCase> commands{
        {"flight export", Dravik_ExportOperationsToSpreadsheet,
         Dravik_GetSpreadsheetExportOptionsChunkTypeId(), false, nullptr, Dravik_HistoryEvent_ExportFlightOps,
         OverrideQuery<Dravik_FlightOperationsExportOptions>},
        {"airspace export", Dravik_ExportAirspaceOperationsToSpreadsheet,
         Dravik_GetAirspaceSpreadsheetExportOptionsChunkTypeId(), false, nullptr,
         Dravik_HistoryEvent_ExportAirspaceOps, OverrideQuery<Dravik_AirspaceOperationsExportOptions>},
        {"static export", Dravik_ExportStaticOperationsToSpreadsheet,
         Dravik_GetStaticSpreadsheetExportOptionsChunkTypeId(), false, nullptr,
         Dravik_HistoryEvent_ExportStaticOps, OverrideQuery<Dravik_StaticOperationsExportOptions>},
        {"flight import", Dravik_ImportOperationsFromSpreadsheet,
         Dravik_GetSpreadsheetImportOptionsChunkTypeId(), true, Dravik_ExportOperationsToSpreadsheet_Write,
         Dravik_HistoryEvent_ImportFlightOps, OverrideQuery<Dravik_FlightOperationsImportOptions>},
        {"airspace import", Dravik_ImportAirspaceOperationsFromSpreadsheet,
         Dravik_GetAirspaceSpreadsheetImportOptionsChunkTypeId(), true,
         Dravik_ExportAirspaceOperationsToSpreadsheet_Write, Dravik_HistoryEvent_ImportAirspaceOps,
         OverrideQuery<Dravik_AirspaceOperationsImportOptions>},
        {"static import", Dravik_ImportStaticOperationsFromSpreadsheet,
         Dravik_GetStaticSpreadsheetImportOptionsChunkTypeId(), true,
         Dravik_ExportStaticOperationsToSpreadsheet_Write, Dravik_HistoryEvent_ImportStaticOps,
         OverrideQuery<Dravik_StaticOperationsImportOptions>},
    };
    return commands;
}

// The flight spreadsheet case with an airspace profile on an area; each command's options name a
// workbook of their own, "stored.xml", in place of the default one.
class SpreadsheetCommandTest : public ::testing::Test, public FlightSpreadsheetCase {
protected:
    SpreadsheetCommandTest() {
        Dravik_Chunk_MilitaryOperatingArea *area = Dravik_AddMilitaryOperatingArea(Current);
        area->SetInstanceName("North MOA");
        Dravik_Chunk_TrainingProfile *p = Dravik_AddTrainingProfile(Current);
        p->SetInstanceName("Low level");
        p->SetAreaOrRoute(area->GetInstanceId());
        p->SetNumOperations_Day(4);
    }

    std::filesystem::path Stored() const { return Scratch.Path() / "stored.xml"; }

    // The command's options name the stored workbook; an import's holds what its export writes.
    void Prepare(const CommandCase &c) {
        if (c.WriteWorkbook) {
            c.WriteWorkbook();
            ASSERT_FALSE(std::filesystem::is_empty(Scratch.Path()));
            for (const auto &entry : std::filesystem::directory_iterator(Scratch.Path()))
                if (entry.path().extension() == ".xml")
                    std::filesystem::rename(entry.path(), Stored());
        }
        StoreOptions(c.OptionsId, [&](KV_RegistryFolder *f) {
            KV_SetInt32(f, c.IsImport ? "ImportFilenameMethod" : "ExportFilenameMethod", 1);
            KV_SetFileName(f, "ManualFilename", KV_FileName(sondrel_test::ProgramPath(Stored()).c_str()));
        });
    }

    std::vector<std::string> Events(int32_t type) {
        std::vector<std::string> notes;
        for (auto it = Dravik_GetHistoryEvents(Current); it.IsValid(); it.Increment())
            if (it.Value()->GetEventType() == type)
                notes.push_back(Str(it.Value()->GetNotes()));
        return notes;
    }
};

} // namespace

// A batch run has no dialogs: each command goes straight on with the options the case holds, and
// an import's report is answered by the console.
TEST_F(SpreadsheetCommandTest, WithoutAQueryEachCommandRunsOnTheStoredOptions) {
    for (const CommandCase &c : Commands()) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove(Stored());
        Prepare(c);
        KV_UID asked;
        const std::shared_ptr<void> noQuery = c.Override({}, &asked);
        const DravikAnsweringCaseUserInterface console(Dravik_Answer::OK);
        EXPECT_NO_THROW(c.Command());
        EXPECT_TRUE(std::filesystem::exists(Stored()));
        // An import read back onto the case that wrote its workbook may find nothing to change,
        // and then records no entry; an export always records one.
        const std::vector<std::string> events = Events(c.HistoryEvent);
        ASSERT_LE(events.size(), 1u);
        if (!c.IsImport) {
            ASSERT_EQ(events.size(), 1u);
        }
        for (const std::string &event : events)
            EXPECT_NE(event.find("stored.xml"), std::string::npos) << event;
        if (c.IsImport) {
            ASSERT_EQ(console.GetReports().size(), 1u);
            EXPECT_NE(console.GetReports()[0].find("stored.xml"), std::string::npos);
        } else {
            EXPECT_TRUE(console.GetReports().empty());
        }
    }
}

// The editor's query is handed the case's options chunk; its Cancel ends the command as the
// user's cancel before anything is read, written or recorded.
TEST_F(SpreadsheetCommandTest, AQueryThatIsCancelledEndsTheCommandUntouched) {
    for (const CommandCase &c : Commands()) {
        SCOPED_TRACE(c.Name);
        Prepare(c);
        const std::filesystem::file_time_type written = std::filesystem::exists(Stored())
                                                            ? std::filesystem::last_write_time(Stored())
                                                            : std::filesystem::file_time_type();
        KV_UID asked;
        const std::shared_ptr<void> cancelling = c.Override([] { return false; }, &asked);
        const DravikAnsweringCaseUserInterface console(Dravik_Answer::OK);
        EXPECT_THROW(c.Command(), KV_CancelCurrentOperationException);
        EXPECT_EQ(asked, c.OptionsId);
        EXPECT_EQ(std::filesystem::exists(Stored()), c.IsImport);
        if (c.IsImport) {
            EXPECT_EQ(std::filesystem::last_write_time(Stored()), written);
        }
        EXPECT_TRUE(Events(c.HistoryEvent).empty());
        EXPECT_TRUE(console.GetReports().empty());
        std::filesystem::remove(Stored());
    }
}
