#pragma once
// The download manager fetches resources by URL in the background of the GUI thread and hands
// each result back by a small integer handle. It starts queued downloads by priority within a
// total and a per-host connection limit, calls the client back when a download is done, keeps a
// finished download until the client closes it or its done-state lifetime passes, and closes
// everything at shut-down. It runs on window timers; it creates no thread and takes no lock.

#include "KVDM_DownloadProperties.h"
#include "KV_Iterator.h"

#include <memory>

class KVDM_DownloadManagerImp;
class KVDM_DownloadTask;

class KVDM_DownloadManager {
public:
    KVDM_DownloadManager();
    KVDM_DownloadManager(const KVDM_DownloadManager &) = delete;
    KVDM_DownloadManager &operator=(const KVDM_DownloadManager &) = delete;
    // Closes every download.
    ~KVDM_DownloadManager();

    // Never fails: a URL that cannot be fetched gives a download that is already done with
    // Done_Error_Permanent, whose callback comes at the next manager tick.
    KVDM_DownloadHandle QueueDownload(const KV_String &url, const KVDM_DownloadOptions &options);
    bool IsValidDownloadHandle(KVDM_DownloadHandle handle) const;
    KVDM_DownloadStatusCodeType GetDownloadStatusCode(KVDM_DownloadHandle handle) const;
    // The status phrase, with the share received so far while the length is known.
    KV_String GetRealTimeStatusPhrase(KVDM_DownloadHandle handle) const;
    const KVDM_DownloadProperties &GetDownloadProperties(KVDM_DownloadHandle handle) const;
    const KV_String &GetDownloadedResourceData(KVDM_DownloadHandle handle) const;
    // Deferred to the next manager tick, so that a client may close from its own callback.
    void Close(KVDM_DownloadHandle handle);
    void CloseAll();
    // Puts every download that is not done back in the queue and starts them about 500 ms later.
    void RestartAll();
    KV_ReadOnlyIterator<KVDM_DownloadHandle> GetDownloadHandleIterator() const;

    // Polling mode: user input is shut out, except Escape, which throws "Operation Canceled",
    // while timers and painting go on.
    static void EnterPollingMode();
    static void PollingUpdate();
    static void ExitPollingMode();

private:
    std::unique_ptr<KVDM_DownloadManagerImp> Imp;
};

// The process's manager, made on first use and destroyed when the package shuts down.
KVDM_DownloadManager &KVDM_GetDownloadManager();
// The manager's shut-down at the package stage; it is registered at static initialization.
void KVDM_DownloadManager_InitializationServiceCallback(int32_t stage);

// Fetches the URL into a string while the message loop runs; throws KV_Exception on failure.
KV_String KVDM_DownloadTarget_Blocking(const KV_String &url);

void KVDM_Test();
