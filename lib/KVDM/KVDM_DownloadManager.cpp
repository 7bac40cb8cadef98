/*
 * Runs downloads from a timer. A queued URL is parsed and becomes a task in two tables; starting
 * tasks, reporting failed URLs and closing single downloads are put in a queue of delayed actions
 * that the tick works through, so they happen outside the caller's own call. Starts go by priority
 * within a total and a per-host limit, and a finished transfer gives its connection back and
 * queues the next start. One manager for the process is created on first use and deleted when the
 * package shuts down.
 */
#include "KVDM_DownloadManager.h"

#include "KVDM_DownloadTask.h"
#include "KVDM_DownloadTask_LibCurl.h"
#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_DateAndTime.h"
#include "KV_DebugLog.h"
#include "KV_InitializationService.h"
#include "KV_Map.h"
#include "KV_Math.h"
#include "KV_Timer.h"
#include "KV_ToString.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace {

const char *const SourceFile = "lib/KVDM/KVDM_DownloadManager";

const KV_ElapsedTime ManagerTickPeriod(100);
// This period and the next are tested inside the manager's tick, so they take effect on a tick:
// with these values about every tenth and every fiftieth one.
const KV_ElapsedTime TaskTickPeriod(1000);
const KV_ElapsedTime ExpirySweepPeriod(5000);
const KV_ElapsedTime RestartDelay(500);

// --- URLs ---

struct ParsedURLType {
    KV_String Scheme;
    KV_String Host;
    // Stays -1 when the URL names no port; the log shows that as "default".
    int32_t Port = -1;
    KV_String AbsPath;
    // Empty when the whole URL was parsed. Otherwise the other members may be incomplete, so it
    // has to be looked at first.
    KV_String Error;
};

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}
// A blank, a quotation mark, '#' and any byte outside ASCII are among the characters refused. A
// percent sign is let through without a look at the digits after it.
bool IsPathChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    for (const char *p = "!$%&'()*+,-./:;=?@_~"; *p; ++p)
        if (c == *p)
            return true;
    return false;
}

// Stops at the first error, which is left in Error.
ParsedURLType ParseURL(const KV_String &url) {
    // For example "Host:8080?q" gives scheme "http", host "host", port 8080 and path "/?q": a
    // missing scheme is taken as http, and a path is made to start with a slash.
    ParsedURLType parsed;
    KV_String rest = url;
    const int32_t schemeEnd = rest.FindIndexOfFirstOccurrence("://");
    if (schemeEnd >= 0) {
        parsed.Scheme = KV_ToLower(rest.Left(schemeEnd));
        rest = rest.Remainder(schemeEnd + 3);
    } else {
        parsed.Scheme = "http";
        if (rest.BeginsWith("//"))
            rest = rest.Remainder(2);
    }
    int32_t n = 0;
    while (n < rest.GetLength() && IsHostChar(rest[n]))
        ++n;
    if (n == 0) {
        parsed.Error = "Missing host name";
        return parsed;
    }
    // In lower case because the host is the key of the connection counts: "Host" and "HOST" have
    // to share one limit.
    parsed.Host = KV_ToLower(rest.Left(n));
    rest = rest.Remainder(n);
    if (rest.IsEmpty()) {
        parsed.AbsPath = "/";
        return parsed;
    }
    if (rest[0] == ':') {
        rest = rest.Remainder(1);
        int32_t digits = 0;
        while (digits < rest.GetLength() && rest[digits] >= '0' && rest[digits] <= '9')
            ++digits;
        const KV_String digitText = rest.Left(digits);
        bool notANumber = false;
        // A colon with no digits behind it is an error and not the default port; the conversion is
        // not tried on the empty text.
        const int32_t port = digits == 0 ? 0 : KV_StringSubs::StringToInt32(digitText, notANumber);
        if (digits == 0 || notANumber) {
            parsed.Error = KV_String("Illegal port number \":") + digitText + "\".";
            return parsed;
        }
        parsed.Port = port;
        rest = rest.Remainder(digits);
    }
    if (rest.IsEmpty() || rest[0] != '/')
        rest.Prepend("/");
    // Stored before it is checked, so after a path error AbsPath still holds the refused text.
    parsed.AbsPath = rest;
    for (int32_t i = 0; i < rest.GetLength(); ++i)
        if (!IsPathChar(rest[i])) {
            parsed.Error = "the absolute path contains illegal characters";
            return parsed;
        }
    return parsed;
}

enum ActionCatagoryType : int32_t {
    Action_CallDownloadTaskDownloadDoneCallback = 0,
    Action_CloseDownloadTask = 1,
    Action_StartQueuedDownloadTasksIfPossible = 2,
};

} // namespace

// An action waiting in the queue. It names its task by handle and not by pointer, because the task
// may be closed before the action is due; a start concerns no single task and carries handle 0.
struct KVDM_DownloadManagerActionQueueItemType {
    ActionCatagoryType ActionCatagory;
    KVDM_DownloadHandle DownloadHandle;
    KV_TimeIntervalTest DueTime;
};

// Owns the tasks. TaskTable and HandleToTaskTable hold the same pointers, one in queueing order
// and one for lookup, and a task has to enter and leave both together. The connection counts cover
// the tasks that are downloading, so whatever starts or ends a transfer must keep them in step.
class KVDM_DownloadManagerImp {
public:
    KVDM_DownloadManagerImp()
        : ManagerTimer(ManagerTickPeriod, KV_TimerCallback(this, &KVDM_DownloadManagerImp::Tick)) {}
    ~KVDM_DownloadManagerImp() { CloseAll(); }

    KVDM_DownloadHandle QueueDownload(const KV_String &url, const KVDM_DownloadOptions &options);
    // Null for a handle that was never given out or whose task is closed. This is the quiet lookup
    // for places where a task may rightly be gone.
    KVDM_DownloadTask *FindTask(KVDM_DownloadHandle handle) const {
        KVDM_DownloadTask *task = nullptr;
        return HandleToTaskTable.GetValue(handle, task) ? task : nullptr;
    }
    // For calls in which the handle has to be valid. The result can still be null where the
    // assertion does not end the run, so callers that use the pointer test it.
    KVDM_DownloadTask *GetValidTask(KVDM_DownloadHandle handle) const {
        KVDM_DownloadTask *task = FindTask(handle);
        KV_AssertText(task, "IsValidDownloadHandle (DownloadHandle)", SourceFile);
        return task;
    }
    void QueueAction(ActionCatagoryType category, KVDM_DownloadHandle handle, const KV_ElapsedTime &delay);
    void QueueStartIfNoneQueued(const KV_ElapsedTime &delay);
    void CloseAll();
    void RestartAll();
    void CloseTask(KVDM_DownloadHandle handle);
    std::vector<KVDM_DownloadHandle> SnapshotHandles() const;

private:
    void Tick();
    void ProcessActionQueue();
    void PerformAction(const KVDM_DownloadManagerActionQueueItemType &item);
    void StartQueuedDownloadTasksIfPossible();
    void NoteDownloadDone(KVDM_DownloadHandle handle);
    void ReleaseConnection(const KV_String &host);
    void AddTask(KVDM_DownloadTask *task);

    // Raised before use, so the first handle is 1 and 0 is left to mean no download.
    KVDM_DownloadHandle LastHandle = 0;
    std::vector<KVDM_DownloadTask *> TaskTable;
    KV_Map<KVDM_DownloadHandle, KVDM_DownloadTask *> HandleToTaskTable;
    KV_Map<KV_String, int32_t> HostToNumActiveConnectionsTable;
    int32_t NumActiveConnections = 0;
    KV_Timer ManagerTimer;
    std::deque<KVDM_DownloadManagerActionQueueItemType> ActionQueue;
    // True while a start action waits. It lets a hundred downloads queued between two ticks share
    // a single start.
    bool StartActionQueued = false;
    KV_TimeIntervalTest TaskTickTest{TaskTickPeriod};
    KV_TimeIntervalTest ExpirySweepTest{ExpirySweepPeriod};
};

namespace {

KV_String QueueingDetails(const KVDM_DownloadProperties &p, const ParsedURLType &parsed) {
    KV_String d = KV_String("Target URL = ") + p.TargetURL + "\n\n";
    // After an error the parts may be half filled, so the message is logged in their place.
    if (!parsed.Error.IsEmpty()) {
        d += KV_String("    ") + parsed.Error + "\n";
    } else {
        d += KV_String("    Scheme  = ") + parsed.Scheme + "\n";
        d += KV_String("    Host    = ") + parsed.Host + "\n";
        d += KV_String("    Port    = ") +
             (parsed.Port == -1 ? KV_String("default") : KV_ToString(parsed.Port)) + "\n";
        d += KV_String("    AbsPath = ") + parsed.AbsPath + "\n";
    }
    d += "\n";
    d += KV_String("Priority                 = ") + KVDM_PriorityTypeToName(p.Priority) + "\n";
    d += KV_String("Requested Compression    = ") +
         KVDM_RequestedCompressionFlagsToText(p.RequestedCompressionFlags) + "\n";
    if (!p.ExtraHTMLHeaderFields.IsEmpty())
        d += KV_String("Extra HTML Header Fields = ") + p.ExtraHTMLHeaderFields + "\n";
    d += KV_String("Cache Resource Checksum  = ") + p.CacheResourceChecksum + "\n";
    d += KV_String("SupportETags             = ") + (p.SupportETags ? "true" : "false") + "\n";
    d += KV_String("Destination FileName     = ") + p.DestinationFileName.GetPathName() + "\n";
    d +=
        KV_String("Download Done Callback   = ") + (p.DownloadDoneCallback.IsEmpty() ? "none" : "set") + "\n";
    return d;
}

} // namespace

KVDM_DownloadHandle KVDM_DownloadManagerImp::QueueDownload(const KV_String &url,
                                                           const KVDM_DownloadOptions &options) {
    // A handle is used up even by a bad URL, since that download also gets a task whose status can
    // be asked for.
    const KVDM_DownloadHandle handle = ++LastHandle;
    KVDM_DownloadProperties properties(url, options);
    ParsedURLType parsed = ParseURL(url);
    // Checked after parsing and only if that went well, so an earlier error is not overwritten.
    // The scheme is in lower case by now, so "HTTPS" passes.
    if (parsed.Error.IsEmpty() && parsed.Scheme != "http" && parsed.Scheme != "https")
        parsed.Error = KV_String("Transfer scheme \"") + parsed.Scheme + "\" not supported";
    properties.Scheme = parsed.Scheme;
    properties.Host = parsed.Host;
    properties.Port = parsed.Port;
    properties.AbsPath = parsed.AbsPath;
    if (!parsed.Error.IsEmpty())
        parsed.Error = KV_String("Error in URL - ") + parsed.Error;
    if (properties.LogOptions.LogsEvents())
        properties.LogOptions.LogMessage("Queueing Download", QueueingDetails(properties, parsed), handle);

    // The notification is bound to this object, so no task may outlive it; the destructor closes
    // them all for that reason.
    const KVDM_DownloadDoneCallback notification(this, &KVDM_DownloadManagerImp::NoteDownloadDone);
    if (parsed.Error.IsEmpty()) {
        AddTask(KVDM_CreateDownloadTask_LibCurl(handle, properties, notification));
        QueueStartIfNoneQueued(KV_ElapsedTime(0));
    } else {
        // A bad URL becomes a plain task that is done from the start, with a permanent error. Its
        // callback is queued directly and does not go through NoteDownloadDone, which would
        // release a connection that was never counted. As the callback runs on a tick, the caller
        // has the handle before it comes.
        auto *task = new KVDM_DownloadTask(handle, properties, notification);
        task->DownloadProperties.StatusCode = KVDM_DownloadStatusCode_Done_Error_Permanent;
        task->DownloadProperties.StatusPhrase = parsed.Error;
        AddTask(task);
        QueueAction(Action_CallDownloadTaskDownloadDoneCallback, handle, KV_ElapsedTime(0));
    }
    return handle;
}

void KVDM_DownloadManagerImp::AddTask(KVDM_DownloadTask *NewTask) {
    // A task already downloading would hold a connection missing from the counts, and releasing it
    // later would throw them off.
    KV_AssertText(!(NewTask->DownloadProperties.StatusCode & KVDM_DownloadStatusCode_Downloading),
                  "not (NewTask->DownloadProperties.StatusCode & KVDM_DownloadStatusCode_Downloading)",
                  SourceFile);
    TaskTable.push_back(NewTask);
    HandleToTaskTable.AddNew(NewTask->GetHandle(), NewTask);
}

void KVDM_DownloadManagerImp::QueueAction(ActionCatagoryType category, KVDM_DownloadHandle handle,
                                          const KV_ElapsedTime &delay) {
    // The delay runs from this moment. The action is performed on the first tick after it has
    // passed, so even a delay of 0 waits for a tick.
    ActionQueue.push_back({category, handle, KV_TimeIntervalTest(delay)});
    if (category == Action_StartQueuedDownloadTasksIfPossible)
        StartActionQueued = true;
}

void KVDM_DownloadManagerImp::QueueStartIfNoneQueued(const KV_ElapsedTime &delay) {
    if (!StartActionQueued)
        QueueAction(Action_StartQueuedDownloadTasksIfPossible, 0, delay);
}

// Handles, not pointers, for loops whose body may close tasks or add new ones. Such a loop looks
// up each handle again and skips those that are gone.
std::vector<KVDM_DownloadHandle> KVDM_DownloadManagerImp::SnapshotHandles() const {
    std::vector<KVDM_DownloadHandle> handles;
    handles.reserve(TaskTable.size());
    for (const KVDM_DownloadTask *task : TaskTable)
        handles.push_back(task->GetHandle());
    return handles;
}

void KVDM_DownloadManagerImp::Tick() {
    if (TaskTickTest.HasIntervalElapsed()) {
        for (KVDM_DownloadHandle handle : SnapshotHandles())
            if (KVDM_DownloadTask *task = FindTask(handle))
                task->TimerTick();
        TaskTickTest.Reset();
    }
    if (ExpirySweepTest.HasIntervalElapsed()) {
        // A finished task is kept for its DoneStateLifetime and then closed here, after which its
        // handle is no longer valid. Since this runs once per sweep period, a task can outlast its
        // lifetime by about that long.
        for (KVDM_DownloadHandle handle : SnapshotHandles())
            if (KVDM_DownloadTask *task = FindTask(handle))
                if (task->IsDone() && task->DoneStateLifetime.HasIntervalElapsed())
                    CloseTask(handle);
        ExpirySweepTest.Reset();
    }
    ProcessActionQueue();
}

void KVDM_DownloadManagerImp::ProcessActionQueue() {
    // Each item present at the start is looked at once; what performing adds waits for a later tick.
    for (size_t count = ActionQueue.size(); count > 0 && !ActionQueue.empty(); --count) {
        // Copied before the pop, because performing the action can add to the queue.
        KVDM_DownloadManagerActionQueueItemType item = ActionQueue.front();
        ActionQueue.pop_front();
        // An item not yet due goes to the back with its clock still running, so items with
        // different delays can change places.
        if (!item.DueTime.HasIntervalElapsed()) {
            ActionQueue.push_back(item);
            continue;
        }
        // Cleared before the action runs. A task that finishes inside Start asks for another
        // start, and with the flag still set that request would be dropped and waiting tasks could
        // be left standing.
        if (item.ActionCatagory == Action_StartQueuedDownloadTasksIfPossible)
            StartActionQueued = false;
        PerformAction(item);
    }
}

void KVDM_DownloadManagerImp::PerformAction(const KVDM_DownloadManagerActionQueueItemType &item) {
    switch (item.ActionCatagory) {
    case Action_CallDownloadTaskDownloadDoneCallback:
        // The task may have been closed since the action was queued; then there is nothing to
        // report.
        if (KVDM_DownloadTask *task = FindTask(item.DownloadHandle))
            if (!task->DownloadProperties.DownloadDoneCallback.IsEmpty())
                task->DownloadProperties.DownloadDoneCallback(item.DownloadHandle);
        break;
    case Action_CloseDownloadTask:
        CloseTask(item.DownloadHandle);
        break;
    case Action_StartQueuedDownloadTasksIfPossible:
        StartQueuedDownloadTasksIfPossible();
        break;
    default:
        KV_AssertText(false, "false", SourceFile);
    }
}

void KVDM_DownloadManagerImp::StartQueuedDownloadTasksIfPossible() {
    // Both limits are read anew on each pass, so a change in the options applies from the next
    // start onwards.
    const int32_t totalLimit = KVDM_GlobalOptions::GetMaxNumActiveConnections_Total();
    const int32_t hostLimit = KVDM_GlobalOptions::GetMaxNumActiveConnections_PerHost();
    if (NumActiveConnections >= totalLimit)
        return;
    // Counts down from the most urgent priority, which relies on the priority values being
    // consecutive and rising with urgency. Within one priority the tasks start in the order they
    // were queued.
    for (int32_t priority = KVDM_Priority_Critical; priority >= KVDM_Priority_Background; --priority) {
        for (KVDM_DownloadHandle handle : SnapshotHandles()) {
            KVDM_DownloadTask *task = FindTask(handle);
            if (!task || task->DownloadProperties.Priority != priority ||
                task->DownloadProperties.StatusCode != KVDM_DownloadStatusCode_Idle_Queued)
                continue;
            int32_t &hostCount = HostToNumActiveConnectionsTable[task->DownloadProperties.Host];
            // A host at its limit is passed over and does not hold up the rest. With a limit of 2,
            // a third task for the same host waits while the next task for another host starts.
            if (hostCount >= hostLimit)
                continue;
            // Counted before the start, so that a task failing inside Start leaves them balanced.
            ++hostCount;
            ++NumActiveConnections;
            // Start may finish the task at once and release the connection again, which is why the
            // total is compared with the limit once more afterwards.
            task->Start();
            if (NumActiveConnections >= totalLimit)
                return;
        }
    }
}

void KVDM_DownloadManagerImp::ReleaseConnection(const KV_String &Host) {
    KV_AssertText(HostToNumActiveConnectionsTable.ContainsKey(Host),
                  "HostToNumActiveConnectionsTable.ContainsKey (Host)", SourceFile);
    int32_t *hostCount = HostToNumActiveConnectionsTable.GetPointerToValue(Host);
    KV_AssertText(hostCount && *hostCount > 0, "HostToNumActiveConnectionsTable [Host] > 0", SourceFile);
    KV_AssertText(NumActiveConnections > 0, "NumActiveConnections > 0", SourceFile);
    // Repeats the asserted conditions, so that the counts cannot drop below zero where an
    // assertion does not end the run.
    if (hostCount && *hostCount > 0)
        --*hostCount;
    if (NumActiveConnections > 0)
        --NumActiveConnections;
}

void KVDM_DownloadManagerImp::NoteDownloadDone(KVDM_DownloadHandle handle) {
    if (KVDM_DownloadTask *Task = FindTask(handle)) {
        // The task has to set its final status before it sends this notification. From then on
        // CloseTask no longer sees it as downloading and will not release the same connection a
        // second time.
        KV_AssertText(Task->DownloadProperties.StatusCode & KVDM_DownloadStatusCode_Done,
                      "Task->DownloadProperties.StatusCode & KVDM_DownloadStatusCode_Done", SourceFile);
        ReleaseConnection(Task->DownloadProperties.Host);
    }
    // Queued and not called directly, as this runs inside the finishing task's own notification.
    QueueStartIfNoneQueued(KV_ElapsedTime(0));
}

void KVDM_DownloadManagerImp::CloseTask(KVDM_DownloadHandle handle) {
    // A task can be gone already, for instance after two Close calls for the same handle; the
    // second does nothing.
    KVDM_DownloadTask *task = FindTask(handle);
    if (!task)
        return;
    const KVDM_DownloadProperties &p = task->DownloadProperties;
    if (p.LogOptions.LogsEvents())
        p.LogOptions.LogMessage("Closing Download Task",
                                KV_String("Target URL = ") + p.TargetURL + "\n" +
                                    "Status     = " + p.StatusPhrase + "  (status code 0x" +
                                    KV_ToString(p.StatusCode, "h") + ")",
                                handle);
    auto TaskTableIndex = std::find(TaskTable.begin(), TaskTable.end(), task);
    KV_AssertText(TaskTableIndex != TaskTable.end(), "TaskTableIndex != -1", SourceFile);
    // A task that is waiting or done holds no connection, so one is released only for a transfer
    // cut short here. The place that becomes free is offered to the waiting tasks.
    if (task->IsDownloading()) {
        task->Cancel();
        ReleaseConnection(p.Host);
        QueueStartIfNoneQueued(KV_ElapsedTime(0));
    }
    if (TaskTableIndex != TaskTable.end())
        TaskTable.erase(TaskTableIndex);
    // The entries leave both tables before the delete, so no lookup can reach a deleted task. The
    // reference p points into the task and must not be used after it.
    HandleToTaskTable.RemoveExisting(handle);
    delete task;
}

void KVDM_DownloadManagerImp::CloseAll() {
    std::vector<KVDM_DownloadTask *> tasks;
    // The swap empties the table first and leaves the loops a list of their own. All transfers are
    // cancelled before the first task is deleted.
    tasks.swap(TaskTable);
    for (KVDM_DownloadTask *task : tasks)
        if (task->IsDownloading())
            task->Cancel();
    for (KVDM_DownloadTask *task : tasks)
        delete task;
    HandleToTaskTable.Clear();
    HostToNumActiveConnectionsTable.Clear();
    // Reset as a whole, since no task is left. Actions still queued are harmless, as their handles
    // find no task, and LastHandle runs on, so an old handle cannot come to mean a new download.
    NumActiveConnections = 0;
}

void KVDM_DownloadManagerImp::RestartAll() {
    if (KVDM_GlobalOptions::GetDefaultLogOptions().LogsEvents())
        KVDM_GlobalOptions::GetDefaultLogOptions().LogMessage("Restarting All Downloads", KV_String(), 0);
    for (KVDM_DownloadTask *task : TaskTable) {
        // Finished downloads keep their result; waiting and running ones go back to the queue with
        // what they had received of a response forgotten.
        if (task->IsDone())
            continue;
        if (task->IsDownloading())
            task->Cancel();
        KVDM_DownloadProperties &p = task->DownloadProperties;
        p.StatusCode = KVDM_DownloadStatusCode_Idle_Queued;
        p.StatusPhrase = "Waiting in queue";
        p.StatusDescription = KV_String();
        p.ForgetResponse();
    }
    // After the loop no task is downloading, so the counts are cleared at once instead of one
    // release per cancelled task.
    NumActiveConnections = 0;
    HostToNumActiveConnectionsTable.Clear();
    // Queued even when another start is waiting, so that one surely follows after the delay.
    QueueAction(Action_StartQueuedDownloadTasksIfPossible, 0, RestartDelay);
}

// --- the handle class ---

KVDM_DownloadManager::KVDM_DownloadManager() : Imp(std::make_unique<KVDM_DownloadManagerImp>()) {}
// Defined here, where the implementation class is complete; unique_ptr needs that to delete it.
KVDM_DownloadManager::~KVDM_DownloadManager() = default;

KVDM_DownloadHandle KVDM_DownloadManager::QueueDownload(const KV_String &url,
                                                        const KVDM_DownloadOptions &options) {
    return Imp->QueueDownload(url, options);
}

bool KVDM_DownloadManager::IsValidDownloadHandle(KVDM_DownloadHandle handle) const {
    return Imp->FindTask(handle) != nullptr;
}

KVDM_DownloadStatusCodeType KVDM_DownloadManager::GetDownloadStatusCode(KVDM_DownloadHandle handle) const {
    const KVDM_DownloadTask *task = Imp->GetValidTask(handle);
    return task ? task->DownloadProperties.StatusCode : 0;
}

KV_String KVDM_DownloadManager::GetRealTimeStatusPhrase(KVDM_DownloadHandle handle) const {
    const KVDM_DownloadTask *task = Imp->GetValidTask(handle);
    if (!task)
        return KV_String();
    const KVDM_DownloadProperties &p = task->DownloadProperties;
    KV_String phrase = p.StatusPhrase;
    // The percentage needs a known length: -1 stands for unknown, and 0 would divide by zero. With
    // 512 of 2048 bytes it is 25; the clamp keeps it within 100 when more arrives than was
    // announced.
    if (p.StatusCode == KVDM_DownloadStatusCode_Downloading && p.TransferLength != -1 &&
        p.TransferLength != 0 && p.BytesTransferred != -1) {
        const double percent =
            std::clamp(100.0 * double(p.BytesTransferred) / double(p.TransferLength), 0.0, 100.0);
        phrase += KV_String(" (") + KV_ToString(percent, "1") + "% of " +
                  KV_FormatByteCount(p.TransferLength) + " complete)";
    }
    return phrase;
}

const KVDM_DownloadProperties &KVDM_DownloadManager::GetDownloadProperties(KVDM_DownloadHandle handle) const {
    // Returned by reference, so the fallback has to be static. The reference to a real task's
    // properties ends with the task, on Close or when its lifetime runs out.
    static const KVDM_DownloadProperties none;
    const KVDM_DownloadTask *task = Imp->GetValidTask(handle);
    return task ? task->DownloadProperties : none;
}

const KV_String &KVDM_DownloadManager::GetDownloadedResourceData(KVDM_DownloadHandle handle) const {
    static const KV_String none;
    const KVDM_DownloadTask *task = Imp->GetValidTask(handle);
    return task ? task->DownloadedResourceData : none;
}

void KVDM_DownloadManager::Close(KVDM_DownloadHandle handle) {
    // Called for its assertion alone. The close itself waits for a tick, so a done callback can
    // close its own download without deleting the task it is being called from.
    Imp->GetValidTask(handle);
    Imp->QueueAction(Action_CloseDownloadTask, handle, KV_ElapsedTime(0));
}

void KVDM_DownloadManager::CloseAll() {
    // Acts at once, unlike Close: when this returns, all earlier handles are invalid.
    Imp->CloseAll();
}

void KVDM_DownloadManager::RestartAll() {
    Imp->RestartAll();
}

KV_ReadOnlyIterator<KVDM_DownloadHandle> KVDM_DownloadManager::GetDownloadHandleIterator() const {
    // The iterator walks a list made now, so downloads may be queued or closed during the walk. A
    // handle it yields may then be invalid.
    KV_Vector<KVDM_DownloadHandle> handles;
    for (KVDM_DownloadHandle handle : Imp->SnapshotHandles())
        handles.Append(handle);
    return KV_ReadOnlyIterator<KVDM_DownloadHandle>(
        new KV_AccumulatingIteratorReference<KVDM_DownloadHandle>(handles));
}

// --- the process's manager ---

namespace {

KVDM_DownloadManager *DownloadManagerInstance = nullptr;
// Set at shutdown and not cleared again, so that a request for the manager after that point trips
// the assertion below.
bool DownloadManagerInstanceDestructed = false;

// The constructor of the static object registers the shutdown callback during static
// initialization, whether or not a manager is ever created.
struct RegisterManagerShutDown {
    RegisterManagerShutDown() {
        KV_InitializationService::Register([](KV_InitializationService::StageType stage) {
            KVDM_DownloadManager_InitializationServiceCallback(stage);
        });
    }
} RegisterManagerShutDownAtStaticInitialization;

} // namespace

KVDM_DownloadManager &KVDM_GetDownloadManager() {
    KV_AssertText(!DownloadManagerInstanceDestructed, "not DownloadManagerInstanceDestructed", SourceFile);
    if (!DownloadManagerInstance) {
        if (KVDM_GlobalOptions::GetDefaultLogOptions().LogsEvents())
            KVDM_GlobalOptions::GetDefaultLogOptions().LogMessage("Starting Download Manager", KV_String(),
                                                                  0);
        DownloadManagerInstance = new KVDM_DownloadManager;
    }
    return *DownloadManagerInstance;
}

void KVDM_DownloadManager_InitializationServiceCallback(int32_t stage) {
    // Called for every stage and acts on one. If no manager was created there is nothing to shut
    // down, and the destructed flag stays false.
    if (stage != KV_InitializationService::Stage_DeinitializePackage || !DownloadManagerInstance)
        return;
    if (KVDM_GlobalOptions::GetDefaultLogOptions().LogsEvents())
        KVDM_GlobalOptions::GetDefaultLogOptions().LogMessage("Shutting Down Download Manager", KV_String(),
                                                              0);
    DownloadManagerInstance->CloseAll();
    delete DownloadManagerInstance;
    DownloadManagerInstance = nullptr;
    DownloadManagerInstanceDestructed = true;
}

void KVDM_Test() {
    static KV_Stopwatch TestStopwatch;
    TestStopwatch.Reset();
}
