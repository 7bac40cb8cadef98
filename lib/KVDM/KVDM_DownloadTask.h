#pragma once
// KVDM_DownloadTask is the download manager's record of one download: its properties, the status
// state machine, and the store of the received bytes, in memory or in a destination file. A
// destination file is filled under a temporary name beside it and takes its name only when the
// download succeeds, so that a reader never sees half a file. The HTTP transfer derives from it;
// a download whose URL was refused is a plain task, created done.

#include "KVDM_DownloadProperties.h"
#include "KV_DateAndTime.h"
#include "KV_FileReplacement.h"
#include "KV_SeekableStreamSink.h"

#include <memory>

class KVDM_DownloadTask {
public:
    KVDM_DownloadTask(KVDM_DownloadHandle handle, const KVDM_DownloadProperties &properties,
                      const KVDM_DownloadDoneCallback &managerNotification);
    KVDM_DownloadTask(const KVDM_DownloadTask &) = delete;
    KVDM_DownloadTask &operator=(const KVDM_DownloadTask &) = delete;
    // Closes the sink and removes an unfinished temporary file; the destination is left alone.
    virtual ~KVDM_DownloadTask();

    virtual void Start();
    // Ends a running download as canceled, without calling the manager or the client.
    virtual void Cancel();
    virtual void TimerTick();
    // Runs once the status holds a done value: logs, settles the destination file, then tells the
    // manager and the client.
    virtual void NoteEntryIntoDoneState();

    // False when storing failed; the task is then done.
    bool AppendToDownloadedResource(const char *data, int32_t length);
    // False when the destination could not be created; the task is then done.
    bool OpenDownloadedResourceDataIfNecessary();
    // Closes and forgets the sink; when asked, also removes the destination file.
    void InsureDownloadedResourceDataSinkClosed(bool deleteDestinationFile);

    KVDM_DownloadHandle GetHandle() const { return Handle; }
    bool IsDone() const { return (DownloadProperties.StatusCode & KVDM_DownloadStatusCode_Done) != 0; }
    bool IsDownloading() const {
        return (DownloadProperties.StatusCode & KVDM_DownloadStatusCode_Downloading) != 0;
    }

    KVDM_DownloadProperties DownloadProperties;
    KV_TimeIntervalTest DoneStateLifetime;
    KV_String DownloadedResourceData;

protected:
    // Sets a done status with its texts and runs the done-state steps.
    void EnterDoneState(KVDM_DownloadStatusCodeType status, const KV_String &phrase,
                        const KV_String &description);

private:
    // Logs the event, asserts the state it leaves and enters the new one with no response kept.
    void ChangeState(const char *logMessage, KVDM_DownloadStatusCodeType requiredState,
                     const char *requirement, KVDM_DownloadStatusCodeType status, const char *phrase);
    KV_String DoneRecord() const;
    // Renames the finished temporary file over the destination; false (and the task failed) when
    // that is refused.
    bool CommitDestinationFile();
    void RemoveTemporaryFile();

    KVDM_DownloadHandle Handle;
    std::unique_ptr<KV_SeekableStreamSink> DataSink;
    // The destination file being written beside the file it replaces once the download completes.
    std::unique_ptr<KV_FileReplacement> Destination;
    KVDM_DownloadDoneCallback ManagerNotification;
};
