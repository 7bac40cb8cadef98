#pragma once
// The HTTP and HTTPS transfer of the download manager, through libcurl. All transfers share one
// multi handle, advanced by a window timer (every 20 ms while transfers run, every second when
// none does); each running task owns one easy handle. Certificates and host names are always
// verified, only http and https are followed (never from https down to http, at most 20 times),
// and every transfer is bounded by its time limit. Completions and HTTP response codes become the
// manager's status codes through the table of HTTP error codes.

#include "KVDM_DownloadTask.h"

#include <cstddef>

using CURL = void;

class KVDM_DownloadTask_LibCurl : public KVDM_DownloadTask {
public:
    using KVDM_DownloadTask::KVDM_DownloadTask;
    ~KVDM_DownloadTask_LibCurl() override;

    void Start() override;
    void Cancel() override;
    void TimerTick() override;
    void NoteEntryIntoDoneState() override;

    void LibCurlNoteCompletionOfDownload_Success(int32_t responseCode);
    void LibCurlNoteCompletionOfDownload_NotModified(int32_t responseCode);
    void LibCurlNoteCompletionOfDownload_Error(bool permanent, int32_t responseCode,
                                               const KV_String &statusPhrase,
                                               const KV_String &statusDescription);
    bool LibCurlAppendToDownloadedResource(const char *data, int32_t length);
    // Returns false to stop the transfer: a redirection from https to plain http.
    bool LibCurlNoteHTMLHeaderLine(const KV_String &line);
    bool HasRefusedDowngrade() const { return RefusedDowngrade; }

private:
    void ReleaseTransfer();

    CURL *EasyHandle = nullptr;
    bool RefusedDowngrade = false;
    // The code of the response whose header lines are arriving.
    int32_t CurrentResponseCode = 0;
};

KVDM_DownloadTask *KVDM_CreateDownloadTask_LibCurl(KVDM_DownloadHandle handle,
                                                   const KVDM_DownloadProperties &properties,
                                                   const KVDM_DownloadDoneCallback &managerNotification);

// One record of the HTTP error code table: the reason phrase and an explanation, and whether a
// later attempt may succeed.
struct KVDM_HTTPErrorCodeRecordType {
    int32_t Code;
    int32_t IsTemporary;
    const char *Text;
};
// The first record of the code, or null.
const KVDM_HTTPErrorCodeRecordType *KVDM_FindHTTPErrorCode(int32_t code);

// The status of a completed HTTP exchange of the given response code: the status code, phrase
// and the response code's class, as the driver reports it.
struct KVDM_HTTPCompletionType {
    KVDM_DownloadStatusCodeType StatusCode;
    KV_String StatusPhrase;
};
KVDM_HTTPCompletionType KVDM_ClassifyHTTPResponseCode(int32_t responseCode);

void KVDM_LibCurlDownloadDriver();
// Releases the driver timer, the multi handle and the library at the translation-unit stage;
// registered at static initialization.
void KVDM_LibCurl_InitializationServiceCallback(int32_t stage);
