#pragma once
// The values of the download manager: handles, priorities, status codes, the options a client
// queues a download with, the properties that describe one download as it progresses, the log
// options and the process-wide settings. They are plain values, copied freely; the manager and
// its tasks (KVDM_DownloadManager.h, KVDM_DownloadTask.h) hold and change them on the GUI thread.

#include "KV_ElapsedTime.h"
#include "KV_FileName.h"
#include "KV_Functor.h"
#include "KV_String.h"

#include <cstdint>

using KVDM_DownloadHandle = int32_t;
using KVDM_DownloadDoneCallback = KV_Functor<void, KVDM_DownloadHandle>;

enum KVDM_PriorityType : int32_t {
    KVDM_Priority_Background = -2,
    KVDM_Priority_Low = -1,
    KVDM_Priority_Normal = 0,
    KVDM_Priority_High = 1,
    KVDM_Priority_Critical = 2,
};
KV_String KVDM_PriorityTypeToName(KVDM_PriorityType priority);

// A download is always in exactly one leaf state; the masks group them.
using KVDM_DownloadStatusCodeType = uint32_t;
inline constexpr KVDM_DownloadStatusCodeType KVDM_DownloadStatusCode_Idle_Queued = 0x0001;
inline constexpr KVDM_DownloadStatusCodeType KVDM_DownloadStatusCode_Idle_WaitingToRetry = 0x0002;
inline constexpr KVDM_DownloadStatusCodeType KVDM_DownloadStatusCode_Idle = 0x000F;
inline constexpr KVDM_DownloadStatusCodeType KVDM_DownloadStatusCode_Downloading = 0x0010;
inline constexpr KVDM_DownloadStatusCodeType KVDM_DownloadStatusCode_Done_Error_Permanent = 0x0100;
inline constexpr KVDM_DownloadStatusCodeType KVDM_DownloadStatusCode_Done_Error_Temporary = 0x0200;
inline constexpr KVDM_DownloadStatusCodeType KVDM_DownloadStatusCode_Done_Error = 0x0F00;
inline constexpr KVDM_DownloadStatusCodeType KVDM_DownloadStatusCode_Done_Success_Downloaded = 0x1000;
inline constexpr KVDM_DownloadStatusCodeType KVDM_DownloadStatusCode_Done_Success_NotModified = 0x2000;
inline constexpr KVDM_DownloadStatusCodeType KVDM_DownloadStatusCode_Done_Success = 0xF000;
inline constexpr KVDM_DownloadStatusCodeType KVDM_DownloadStatusCode_Done = 0xFF00;
// The leaf's name; a code with no known bit keeps its hexadecimal text.
KV_String KVDM_StatusCodeToName(KVDM_DownloadStatusCodeType code);

// Requested compression: gzip, and raw mode, in which the body is kept exactly as sent.
inline constexpr uint32_t KVDM_RequestedCompression_GZip = 0x1;
inline constexpr uint32_t KVDM_RequestedCompression_RawMode = 0x1000;
KV_String KVDM_RequestedCompressionFlagsToText(uint32_t flags);

class KVDM_LogOptions {
public:
    // Bit 1: the download's events go to the debug log; bit 8: the done record lists the header.
    static constexpr uint32_t LogEvents = 1;
    static constexpr uint32_t LogHTTPHeader = 8;

    KVDM_LogOptions() = default;
    explicit KVDM_LogOptions(uint32_t flags) : Flags(flags) {}
    uint32_t GetFlags() const { return Flags; }
    bool LogsEvents() const { return (Flags & LogEvents) != 0; }
    bool LogsHTTPHeader() const { return (Flags & LogHTTPHeader) != 0; }

    // One record of the debug log: the handle, the milliseconds since the first record, the
    // message and the details indented by four spaces. Callers test the flags first.
    void LogMessage(const KV_String &message, const KV_String &details, KVDM_DownloadHandle handle) const;
    // The first line, then every further line after a line feed and the indent.
    static KV_String IndentSubsequentLines(const KV_String &text, const KV_String &indent);

private:
    uint32_t Flags = 0;
};

class KVDM_GlobalOptions {
public:
    KVDM_GlobalOptions() = delete;

    static int32_t GetMaxNumActiveConnections_PerHost();
    static void SetMaxNumActiveConnections_PerHost(int32_t aMaxNumActiveConnections_PerHost);
    static int32_t GetMaxNumActiveConnections_Total();
    static void SetMaxNumActiveConnections_Total(int32_t aMaxNumActiveConnections_Total);
    // The time limit of one transfer, from its start to its last byte.
    static KV_ElapsedTime GetDefaultTimeOutPeriod();
    static void SetDefaultTimeOutPeriod(const KV_ElapsedTime &aDefaultTimeOutPeriod);
    static KV_ElapsedTime GetDoneStateLifetime();
    static void SetDoneStateLifetime(const KV_ElapsedTime &aDoneStateLifetime);
    static KVDM_LogOptions GetDefaultLogOptions();
    static void SetDefaultLogOptions(const KVDM_LogOptions &options);
    // "appname" stands for the program's name and version and is replaced by them on first use.
    static KV_String GetUserAgentName();
    static void SetUserAgentName(const KV_String &name);
    // The most bytes a download may collect in memory (after decoding); a larger resource fails.
    static int64_t GetMaxInMemoryResourceLength();
    static void SetMaxInMemoryResourceLength(int64_t length);
    // The most bytes a download may write to its destination file (after decoding); a larger
    // resource fails and leaves no file, so that an endless body cannot fill the disk before its
    // time limit passes.
    static int64_t GetMaxFileResourceLength();
    static void SetMaxFileResourceLength(int64_t length);
    // The file of certificate authorities that HTTPS servers must chain to; empty for the
    // system's own store. Verification itself is never switched off.
    static KV_String GetCertificateAuthorityFile();
    static void SetCertificateAuthorityFile(const KV_String &fileName);
};

struct KVDM_DownloadOptions {
    KVDM_PriorityType Priority = KVDM_Priority_Normal;
    // A complete request header line ("If-None-Match: ..." or "If-Modified-Since: ...") that an
    // earlier download of the resource returned; it makes the request conditional.
    KV_String CacheResourceChecksum;
    KV_FileName DestinationFileName;
    KVDM_DownloadDoneCallback DownloadDoneCallback;
    KV_ElapsedTime TimeOutPeriod = KVDM_GlobalOptions::GetDefaultTimeOutPeriod();
    uint32_t RequestedCompressionFlags = KVDM_RequestedCompression_GZip;
    // Extra request header lines, separated by line feeds.
    KV_String ExtraHTMLHeaderFields;
    bool SupportETags = false;
    KVDM_LogOptions LogOptions = KVDM_GlobalOptions::GetDefaultLogOptions();
};

struct KVDM_DownloadProperties {
    int32_t ResponseCode = 0;
    KVDM_DownloadStatusCodeType StatusCode = KVDM_DownloadStatusCode_Idle_Queued;
    KV_String StatusPhrase = "Waiting in queue";
    KV_String StatusDescription;
    int64_t TransferLength = -1;
    int64_t BytesTransferred = -1;
    int64_t ResourceLength = -1;
    KV_String ResourceMediaType;
    KV_String ResourceChecksum;
    KV_String RedirectionURL;
    KV_String HTTPHeader;
    KV_String TargetURL;
    KV_String Scheme;
    KV_String Host;
    int32_t Port = -1;
    KV_String AbsPath;
    KVDM_PriorityType Priority = KVDM_Priority_Normal;
    KV_String CacheResourceChecksum;
    KV_FileName DestinationFileName;
    KVDM_DownloadDoneCallback DownloadDoneCallback;
    KV_ElapsedTime TimeOutPeriod;
    uint32_t RequestedCompressionFlags = KVDM_RequestedCompression_GZip;
    KV_String ExtraHTMLHeaderFields;
    bool SupportETags = false;
    KVDM_LogOptions LogOptions;

    KVDM_DownloadProperties() = default;
    KVDM_DownloadProperties(const KV_String &url, const KVDM_DownloadOptions &options);

    // Back to the state of a download that has not received anything: the lengths unknown and
    // the texts of the response empty.
    void ForgetResponse();
};
