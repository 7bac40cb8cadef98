#include "KVDM_DownloadTask_LibCurl.h"

#include "KV_Assert.h"
#include "KV_InitializationService.h"
#include "KV_Map.h"
#include "KV_Timer.h"
#include "KV_ToString.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

const char *const SourceFile = "lib/KVDM/KVDM_DownloadTask_LibCurl";

const KV_ElapsedTime DriverIntervalWhileRunning(20);
const KV_ElapsedTime DriverIntervalWhenIdle(1000);
constexpr auto MaxPerformTimePerTick = std::chrono::milliseconds(50);
constexpr long MaxNumRedirections = 20;
// The schemes a transfer may use, for the request and for every redirection.
const char *const AllowedProtocols = "http,https";

enum LibCurlInitStatusType : int32_t {
    LibCurlInit_NotTried = 0,
    LibCurlInit_Failed = 1,
    LibCurlInit_Done = 2
};

int32_t LibCurlInitStatus = LibCurlInit_NotTried;
CURLM *multi_handle = nullptr;
KV_Timer *LibCurlDownloadDriverTimer = nullptr;
bool DownloadActivityDetected = false;
uint8_t ErrorStatusCode = 0;
KV_String ErrorStatusPhrase;
KV_String ErrorStatusDescription;
KV_Map<KV_String, curl_slist *> StringToListHeadTable;

// libcurl forbids removing a transfer from inside its own callbacks; a transfer that ends there
// (its sink failed) is released once the perform step has returned.
bool InsideLibCurlPerform = false;
std::vector<CURL *> DeferredReleases;

void ReleaseEasyHandle(CURL *easy) {
    const CURLMcode MultiErrorCode = curl_multi_remove_handle(multi_handle, easy);
    KV_AssertText(MultiErrorCode == CURLM_OK, "MultiErrorCode == CURLM_OK", SourceFile);
    curl_easy_cleanup(easy);
}

void ReleaseDeferredTransfers() {
    std::vector<CURL *> handles;
    handles.swap(DeferredReleases);
    for (CURL *easy : handles)
        ReleaseEasyHandle(easy);
}

void InitializeLibCurlIfNecessary(const KVDM_LogOptions &logOptions) {
    if (LibCurlInitStatus != LibCurlInit_NotTried)
        return;
    const CURLcode code = curl_global_init(CURL_GLOBAL_ALL);
    if (code != CURLE_OK) {
        LibCurlInitStatus = LibCurlInit_Failed;
        ErrorStatusCode = 1;
        ErrorStatusPhrase = "LibCurl initialiation failed";
        ErrorStatusDescription = KV_String("A call to curl_global_init failed with error code of ") +
                                 KV_ToString(int(code)) + " - " + curl_easy_strerror(code) + ".";
        return;
    }
    multi_handle = curl_multi_init();
    if (!multi_handle) {
        LibCurlInitStatus = LibCurlInit_Failed;
        ErrorStatusCode = 1;
        ErrorStatusPhrase = "LibCurl initialiation failed";
        ErrorStatusDescription = "A call to curl_multi_init failed.";
        return;
    }
    LibCurlInitStatus = LibCurlInit_Done;
    if (logOptions.LogsEvents())
        logOptions.LogMessage("LibCurl Initialization Successful", KV_String(), 0);
    KV_AssertText(LibCurlDownloadDriverTimer == nullptr, "LibCurlDownloadDriverTimer == nullptr", SourceFile);
    LibCurlDownloadDriverTimer =
        new KV_Timer(DriverIntervalWhileRunning, KV_TimerCallback(&KVDM_LibCurlDownloadDriver));
}

size_t KVDM_LibCurlWriteCallback(char *data, size_t size, size_t count, void *UserData) {
    DownloadActivityDetected = true;
    KV_AssertText(UserData, "UserData", SourceFile);
    const size_t n = size * count;
    auto *task = static_cast<KVDM_DownloadTask_LibCurl *>(UserData);
    // A short count stops the transfer when the task could not store the data.
    if (!task->LibCurlAppendToDownloadedResource(data, static_cast<int32_t>(n)))
        return 0;
    return n;
}

size_t KVDM_LibCurlHeaderCallback(char *data, size_t size, size_t count, void *UserData) {
    DownloadActivityDetected = true;
    KV_AssertText(UserData, "UserData", SourceFile);
    const size_t n = size * count;
    KV_String line(data, static_cast<int32_t>(n));
    while (!line.IsEmpty() && (line.GetLastChar() == '\r' || line.GetLastChar() == '\n' ||
                               line.GetLastChar() == ' ' || line.GetLastChar() == '\t'))
        line.SetLength(line.GetLength() - 1);
    if (!static_cast<KVDM_DownloadTask_LibCurl *>(UserData)->LibCurlNoteHTMLHeaderLine(line))
        return 0;
    return n;
}

bool BeginsWithNoCase(const KV_String &text, const char *prefix) {
    return KV_ToLower(text).BeginsWith(prefix);
}

} // namespace

curl_slist *KVDM_HTTPHeaderFieldsStringToList(const KV_String &HTTPHeaderFieldsString) {
    KV_AssertText(!HTTPHeaderFieldsString.IsEmpty(), "HTTPHeaderFieldsString.IsNotNull()", SourceFile);
    curl_slist *ListHead = nullptr;
    if (StringToListHeadTable.GetValue(HTTPHeaderFieldsString, ListHead))
        return ListHead;
    for (KV_ReadOnlyIterator<KV_String> line = KV_GetStringLineIterator(HTTPHeaderFieldsString, '\n', 0);
         line.IsValid(); line.Increment())
        if (!line.Value().IsEmpty())
            ListHead = curl_slist_append(ListHead, line.Value().GetCharPtr());
    KV_AssertText(ListHead, "ListHead", SourceFile);
    StringToListHeadTable.AddNew(HTTPHeaderFieldsString, ListHead);
    return ListHead;
}

KVDM_DownloadTask *KVDM_CreateDownloadTask_LibCurl(KVDM_DownloadHandle handle,
                                                   const KVDM_DownloadProperties &properties,
                                                   const KVDM_DownloadDoneCallback &managerNotification) {
    return new KVDM_DownloadTask_LibCurl(handle, properties, managerNotification);
}

KVDM_DownloadTask_LibCurl::~KVDM_DownloadTask_LibCurl() {
    ReleaseTransfer();
}

void KVDM_DownloadTask_LibCurl::Start() {
    KVDM_DownloadTask::Start();
    if (!IsDownloading())
        return;
    InitializeLibCurlIfNecessary(DownloadProperties.LogOptions);
    if (LibCurlInitStatus == LibCurlInit_Failed) {
        EnterDoneState(KVDM_DownloadStatusCodeType(ErrorStatusCode) << 8, ErrorStatusPhrase,
                       ErrorStatusDescription);
        return;
    }
    const KVDM_DownloadProperties &p = DownloadProperties;
    EasyHandle = curl_easy_init();
    KV_AssertText(EasyHandle, "easy_handle", SourceFile);
    if (!EasyHandle) {
        EnterDoneState(KVDM_DownloadStatusCode_Done_Error_Temporary, "LibCurl transfer could not be created",
                       KV_String());
        return;
    }
    RefusedDowngrade = false;
    curl_easy_setopt(EasyHandle, CURLOPT_URL, p.TargetURL.GetCharPtr());
    curl_easy_setopt(EasyHandle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(EasyHandle, CURLOPT_SSL_VERIFYHOST, 2L);
    const KV_String caFile = KVDM_GlobalOptions::GetCertificateAuthorityFile();
    if (!caFile.IsEmpty())
        curl_easy_setopt(EasyHandle, CURLOPT_CAINFO, caFile.GetCharPtr());
    curl_easy_setopt(EasyHandle, CURLOPT_PRIVATE, this);
    curl_easy_setopt(EasyHandle, CURLOPT_PROTOCOLS_STR, AllowedProtocols);
    curl_easy_setopt(EasyHandle, CURLOPT_REDIR_PROTOCOLS_STR, AllowedProtocols);
    curl_easy_setopt(EasyHandle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(EasyHandle, CURLOPT_MAXREDIRS, MaxNumRedirections);
    curl_easy_setopt(EasyHandle, CURLOPT_TIMEOUT_MS, long(p.TimeOutPeriod.GetAsMilliseconds()));
    curl_easy_setopt(EasyHandle, CURLOPT_WRITEFUNCTION, &KVDM_LibCurlWriteCallback);
    curl_easy_setopt(EasyHandle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(EasyHandle, CURLOPT_HEADERFUNCTION, &KVDM_LibCurlHeaderCallback);
    curl_easy_setopt(EasyHandle, CURLOPT_HEADERDATA, this);

    KV_String headerText = p.ExtraHTMLHeaderFields;
    const auto appendLine = [&headerText](const KV_String &line) {
        if (!headerText.IsEmpty())
            headerText += "\n";
        headerText += line;
    };
    if (p.RequestedCompressionFlags != 0) {
        const KV_String encodings =
            (p.RequestedCompressionFlags & KVDM_RequestedCompression_GZip) ? "gzip" : "";
        if (p.RequestedCompressionFlags & KVDM_RequestedCompression_RawMode)
            appendLine(KV_String("Accept-Encoding: ") + encodings);
        else
            curl_easy_setopt(EasyHandle, CURLOPT_ACCEPT_ENCODING, encodings.GetCharPtr());
    }
    if (!p.CacheResourceChecksum.IsEmpty())
        appendLine(p.CacheResourceChecksum);
    if (!headerText.IsEmpty())
        curl_easy_setopt(EasyHandle, CURLOPT_HTTPHEADER, KVDM_HTTPHeaderFieldsStringToList(headerText));
    const KV_String userAgent = KVDM_GlobalOptions::GetUserAgentName();
    if (!userAgent.IsEmpty())
        curl_easy_setopt(EasyHandle, CURLOPT_USERAGENT, userAgent.GetCharPtr());

    const CURLMcode MultiErrorCode = curl_multi_add_handle(multi_handle, EasyHandle);
    KV_AssertText(MultiErrorCode == CURLM_OK, "MultiErrorCode == CURLM_OK", SourceFile);
    KV_AssertText(LibCurlDownloadDriverTimer, "LibCurlDownloadDriverTimer", SourceFile);
    if (LibCurlDownloadDriverTimer)
        LibCurlDownloadDriverTimer->ChangeTimerInterval(DriverIntervalWhileRunning);
}

void KVDM_DownloadTask_LibCurl::Cancel() {
    KVDM_DownloadTask::Cancel();
    ReleaseTransfer();
}

void KVDM_DownloadTask_LibCurl::TimerTick() {}

void KVDM_DownloadTask_LibCurl::NoteEntryIntoDoneState() {
    ReleaseTransfer();
    KVDM_DownloadTask::NoteEntryIntoDoneState();
}

void KVDM_DownloadTask_LibCurl::ReleaseTransfer() {
    if (!EasyHandle)
        return;
    CURL *easy = EasyHandle;
    EasyHandle = nullptr;
    if (InsideLibCurlPerform) {
        curl_easy_setopt(easy, CURLOPT_PRIVATE, static_cast<void *>(nullptr));
        DeferredReleases.push_back(easy);
        return;
    }
    ReleaseEasyHandle(easy);
}

bool KVDM_DownloadTask_LibCurl::LibCurlAppendToDownloadedResource(const char *data, int32_t length) {
    return AppendToDownloadedResource(data, length);
}

bool KVDM_DownloadTask_LibCurl::LibCurlNoteHTMLHeaderLine(const KV_String &line) {
    KVDM_DownloadProperties &p = DownloadProperties;
    if (!p.HTTPHeader.IsEmpty())
        p.HTTPHeader += "\n";
    p.HTTPHeader += line.IsEmpty() ? KV_String("-----") : line;
    // The status line opens each response's header block.
    if (line.BeginsWith("HTTP/")) {
        const int32_t blank = line.FindIndexOfFirstOccurrence(' ');
        bool notANumber = false;
        CurrentResponseCode =
            blank < 0 ? 0 : KV_StringSubs::StringToInt32(line.Remainder(blank + 1).Left(3), notANumber);
        if (notANumber)
            CurrentResponseCode = 0;
        return true;
    }
    const int32_t colon = line.FindIndexOfFirstOccurrence(':');
    if (colon < 0)
        return true;
    const KV_String name = KV_ToLower(line.Left(colon));
    KV_String value = line.Remainder(colon + 1);
    while (!value.IsEmpty() && (value[0] == ' ' || value[0] == '\t'))
        value = value.Remainder(1);
    if (name == "content-type") {
        p.ResourceMediaType = value;
    } else if (name == "location") {
        p.RedirectionURL = value;
        // A redirection may not leave https for plain http.
        char *currentURL = nullptr;
        if (CurrentResponseCode >= 300 && CurrentResponseCode < 400 && EasyHandle &&
            curl_easy_getinfo(EasyHandle, CURLINFO_EFFECTIVE_URL, &currentURL) == CURLE_OK && currentURL &&
            BeginsWithNoCase(currentURL, "https:") && BeginsWithNoCase(value, "http:")) {
            RefusedDowngrade = true;
            return false;
        }
    } else if (name == "etag") {
        if (p.SupportETags)
            p.ResourceChecksum = KV_String("If-None-Match: ") + value;
    } else if (name == "last-modified") {
        if (!p.ResourceChecksum.BeginsWith("If-None-Match:"))
            p.ResourceChecksum = KV_String("If-Modified-Since: ") + value;
    }
    return true;
}

void KVDM_DownloadTask_LibCurl::LibCurlNoteCompletionOfDownload_Success(int32_t responseCode) {
    DownloadProperties.ResponseCode = responseCode;
    EnterDoneState(KVDM_DownloadStatusCode_Done_Success_Downloaded, "Download complete", KV_String());
}

void KVDM_DownloadTask_LibCurl::LibCurlNoteCompletionOfDownload_NotModified(int32_t responseCode) {
    DownloadProperties.ResponseCode = responseCode;
    EnterDoneState(KVDM_DownloadStatusCode_Done_Success_NotModified,
                   KV_ToString(responseCode) + " - Not modified", KV_String());
}

void KVDM_DownloadTask_LibCurl::LibCurlNoteCompletionOfDownload_Error(bool permanent, int32_t responseCode,
                                                                      const KV_String &statusPhrase,
                                                                      const KV_String &statusDescription) {
    DownloadProperties.ResponseCode = responseCode;
    EnterDoneState(permanent ? KVDM_DownloadStatusCode_Done_Error_Permanent
                             : KVDM_DownloadStatusCode_Done_Error_Temporary,
                   statusPhrase, statusDescription);
}

KVDM_HTTPCompletionType KVDM_ClassifyHTTPResponseCode(int32_t responseCode) {
    if (responseCode == 304)
        return {KVDM_DownloadStatusCode_Done_Success_NotModified,
                KV_ToString(responseCode) + " - Not modified"};
    if (responseCode == 404)
        return {KVDM_DownloadStatusCode_Done_Error_Permanent, "404 - File not found"};
    if (responseCode >= 300) {
        KV_String phrase = KV_String("Error response code ") + KV_ToString(responseCode);
        bool temporary = false;
        if (const KVDM_HTTPErrorCodeRecordType *record = KVDM_FindHTTPErrorCode(responseCode)) {
            phrase += KV_String(" \n") + record->Text;
            temporary = record->IsTemporary != 0;
        }
        return {temporary ? KVDM_DownloadStatusCode_Done_Error_Temporary
                          : KVDM_DownloadStatusCode_Done_Error_Permanent,
                phrase};
    }
    return {KVDM_DownloadStatusCode_Done_Success_Downloaded, "Download complete"};
}

namespace {

void NoteCompletedTransfer(CURL *easy, CURLcode result) {
    char *privatePointer = nullptr;
    const CURLcode ErrorCode = curl_easy_getinfo(easy, CURLINFO_PRIVATE, &privatePointer);
    KV_AssertText(ErrorCode == CURLE_OK, "ErrorCode == CURLE_OK", SourceFile);
    auto *DownloadTask_LibCurl = reinterpret_cast<KVDM_DownloadTask_LibCurl *>(privatePointer);
    KV_AssertText(DownloadTask_LibCurl, "DownloadTask_LibCurl", SourceFile);
    if (!DownloadTask_LibCurl || !DownloadTask_LibCurl->IsDownloading())
        return;
    if (result == CURLE_WRITE_ERROR && DownloadTask_LibCurl->HasRefusedDowngrade()) {
        DownloadTask_LibCurl->LibCurlNoteCompletionOfDownload_Error(
            false, 0, curl_easy_strerror(CURLE_UNSUPPORTED_PROTOCOL),
            "A redirection from https to http was refused.");
        return;
    }
    if (result != CURLE_OK) {
        DownloadTask_LibCurl->LibCurlNoteCompletionOfDownload_Error(false, 0, curl_easy_strerror(result),
                                                                    KV_String());
        return;
    }
    long responseCode = 0;
    const CURLcode infoCode = curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &responseCode);
    KV_AssertText(infoCode == CURLE_OK, "ErrorCode == CURLE_OK", SourceFile);
    const int32_t code = static_cast<int32_t>(responseCode);
    const KVDM_HTTPCompletionType completion = KVDM_ClassifyHTTPResponseCode(code);
    switch (completion.StatusCode) {
    case KVDM_DownloadStatusCode_Done_Success_Downloaded:
        DownloadTask_LibCurl->LibCurlNoteCompletionOfDownload_Success(code);
        break;
    case KVDM_DownloadStatusCode_Done_Success_NotModified:
        DownloadTask_LibCurl->LibCurlNoteCompletionOfDownload_NotModified(code);
        break;
    default:
        DownloadTask_LibCurl->LibCurlNoteCompletionOfDownload_Error(
            completion.StatusCode == KVDM_DownloadStatusCode_Done_Error_Permanent, code,
            completion.StatusPhrase, KV_String());
    }
}

} // namespace

void KVDM_LibCurlDownloadDriver() {
    if (!multi_handle)
        return;
    const auto tickStart = std::chrono::steady_clock::now();
    int runningHandles = 0;
    do {
        DownloadActivityDetected = false;
        InsideLibCurlPerform = true;
        const CURLMcode MultiErrorCode = curl_multi_perform(multi_handle, &runningHandles);
        InsideLibCurlPerform = false;
        KV_AssertText(MultiErrorCode == CURLM_OK, "MultiErrorCode == CURLM_OK", SourceFile);
        ReleaseDeferredTransfers();
    } while (DownloadActivityDetected &&
             std::chrono::steady_clock::now() - tickStart < MaxPerformTimePerTick);

    int messagesLeft = 0;
    while (CURLMsg *message = curl_multi_info_read(multi_handle, &messagesLeft)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        NoteCompletedTransfer(message->easy_handle, message->data.result);
    }
    KV_AssertText(LibCurlDownloadDriverTimer, "LibCurlDownloadDriverTimer", SourceFile);
    if (LibCurlDownloadDriverTimer)
        LibCurlDownloadDriverTimer->ChangeTimerInterval(runningHandles > 0 ? DriverIntervalWhileRunning
                                                                           : DriverIntervalWhenIdle);
}

void KVDM_LibCurl_InitializationServiceCallback(int32_t stage) {
    if (stage != KV_InitializationService::Stage_DeinitializeTranslationUnit)
        return;
    delete LibCurlDownloadDriverTimer;
    LibCurlDownloadDriverTimer = nullptr;
    if (LibCurlInitStatus != LibCurlInit_Done)
        return;
    for (KV_Iterator<curl_slist *> list = StringToListHeadTable.GetValueIterator(); list.IsValid();
         list.Increment())
        curl_slist_free_all(list.Value());
    StringToListHeadTable.Clear();
    if (multi_handle)
        curl_multi_cleanup(multi_handle);
    multi_handle = nullptr;
    curl_global_cleanup();
    // A later start (a test's next case) begins afresh.
    LibCurlInitStatus = LibCurlInit_NotTried;
}

namespace {
struct RegisterLibCurlShutDown {
    RegisterLibCurlShutDown() {
        KV_InitializationService::Register([](KV_InitializationService::StageType stage) {
            KVDM_LibCurl_InitializationServiceCallback(stage);
        });
    }
} RegisterLibCurlShutDownAtStaticInitialization;
} // namespace
