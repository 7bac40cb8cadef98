#pragma once
// The run of a whole case: the required chunks are made sure of and the case is checked (a case
// with errors is not run), then each scenario the run settings select runs on its own modified copy
// of the case through a scenario runner; a scenario that leaves no model an operation is named and
// refused before any model runs. The error response of the run settings decides what a failing
// scenario does to the others; cancels and errors that escape a scenario become messages of the
// run ("Run canceled by user" only for the user's own cancel, not for a step that stopped the run
// after giving its reason); at the end one note gives the run time of the run, of each scenario
// and of each step.

#include "KV_DateAndTime.h"
#include "KV_List.h"
#include "KV_Set.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>
#include <memory>

class Dravik_Case;
class Dravik_Chunk_Run;
class Dravik_Chunk_Scenario;
class Dravik_MessageSetGenerator;

class Dravik_CaseRunner {
public:
    // The level of a timing record: the whole run, a scenario or a step.
    enum TimingLevelType : int32_t {
        TimingLevel_Run = 0,
        TimingLevel_Scenario = 1,
        TimingLevel_Step = 2,
    };
    struct TimingRecordType {
        KV_String Name;
        double Seconds = 0.0;
        int32_t Level = TimingLevel_Run;
    };

    // The batch flag set: no progress dialog is opened.
    Dravik_CaseRunner(Dravik_Case &aCase, Dravik_MessageSetGenerator &messages, bool batch);
    Dravik_CaseRunner(const Dravik_CaseRunner &) = delete;
    Dravik_CaseRunner &operator=(const Dravik_CaseRunner &) = delete;

    // One run per runner. Exceptions while the required chunks are added or the case is first
    // checked reach the caller, as does any exception that is neither a KV_Exception nor a cancel.
    void RunCase();
    bool ScenarioShouldBeRun(const Dravik_Chunk_Scenario *scenario) const;
    void AddTimingRecord(const KV_String &name, double seconds, int32_t level);
    // Adds the "Run Time Statistics" note; nothing without timing records.
    void AddTimingMessage();
    // The records, newest first.
    const KV_List<TimingRecordType> &GetTimingRecords() const { return TimingRecords; }

private:
    void RunScenarios();
    // The scenario's copy of the case: modified by the scenario and prepared for running.
    std::unique_ptr<Dravik_Case> MakeScenarioCase(const Dravik_Chunk_Scenario *scenario,
                                                  Dravik_MessageSetGenerator &messages) const;
    KV_Set<KV_UID> RefuseScenariosWithoutOperations();

    Dravik_Case &CaseToRun;
    Dravik_MessageSetGenerator &Messages;
    Dravik_Chunk_Run *Run;
    bool Batch;
    KV_List<TimingRecordType> TimingRecords;
    KV_PointInTime StartTime;
    KV_PointInTime FinishTime;
};
