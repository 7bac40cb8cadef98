#include "KVDM_DownloadProperties.h"

#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_DateAndTime.h"
#include "KV_DebugLog.h"
#include "KV_Iterator.h"
#include "KV_ToString.h"

namespace {

const char *const SourceFile = "lib/KVDM/KVDM_DownloadProperties";

struct PriorityNameType {
    KVDM_PriorityType Priority;
    const char *Name;
};
constexpr PriorityNameType PriorityNames[] = {
    {KVDM_Priority_Background, "Background"}, {KVDM_Priority_Low, "Low"},
    {KVDM_Priority_Normal, "Normal"},         {KVDM_Priority_High, "High"},
    {KVDM_Priority_Critical, "Critical"},
};

// Tested in this order: the first test that holds names the code.
struct StatusNameType {
    KVDM_DownloadStatusCodeType Bits;
    const char *Name;
};
constexpr StatusNameType StatusNames[] = {
    {KVDM_DownloadStatusCode_Done_Success_NotModified, "Done_Success_NotModified"},
    {KVDM_DownloadStatusCode_Done_Success_Downloaded, "Done_Success_Downloaded"},
    {KVDM_DownloadStatusCode_Done_Success, "Done_Success"},
    {KVDM_DownloadStatusCode_Done_Error_Temporary, "Done_Error_Temporary"},
    {KVDM_DownloadStatusCode_Done_Error_Permanent, "Done_Error_Permanent"},
    {KVDM_DownloadStatusCode_Done_Error, "Done_Error"},
    {KVDM_DownloadStatusCode_Done, "Done"},
    {KVDM_DownloadStatusCode_Downloading, "Downloading"},
    {KVDM_DownloadStatusCode_Idle_WaitingToRetry, "Idle_WaitingToRetry"},
    {KVDM_DownloadStatusCode_Idle_Queued, "Idle_Queued"},
    {KVDM_DownloadStatusCode_Idle, "Idle"},
};

struct GlobalSettingsType {
    int32_t MaxNumActiveConnections_PerHost = 10;
    int32_t MaxNumActiveConnections_Total = 36;
    KV_ElapsedTime DefaultTimeOutPeriod = KV_ElapsedTime(120000);
    KV_ElapsedTime DoneStateLifetime = KV_ElapsedTime(60000);
    KVDM_LogOptions DefaultLogOptions;
    KV_String UserAgentName = "zizad/1.1";
    int64_t MaxInMemoryResourceLength = int64_t(256) << 20;
    int64_t MaxFileResourceLength = int64_t(2) << 30;
    KV_String CertificateAuthorityFile;
};
GlobalSettingsType &Settings() {
    static GlobalSettingsType settings;
    return settings;
}

int64_t FirstLogTickCount = -1;

bool IsProductTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}
KV_String ProductToken(const KV_String &text) {
    KV_String token;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        if (IsProductTokenChar(text[i]))
            token += text[i];
    return token;
}
KV_String ApplicationUserAgentName() {
    const KV_ApplicationMetrics *metrics = KV_GetApplicationMetrics();
    return ProductToken(metrics->GetAppName()) + "/" + ProductToken(metrics->GetAppVersion());
}

} // namespace

KV_String KVDM_PriorityTypeToName(KVDM_PriorityType priority) {
    for (const PriorityNameType &entry : PriorityNames)
        if (entry.Priority == priority)
            return entry.Name;
    KV_AssertText(false, "false", SourceFile);
    return KV_String();
}

KV_String KVDM_StatusCodeToName(KVDM_DownloadStatusCodeType code) {
    for (const StatusNameType &entry : StatusNames)
        if (code & entry.Bits)
            return entry.Name;
    return KV_ToString(code, "h");
}

KV_String KVDM_RequestedCompressionFlagsToText(uint32_t flags) {
    if (flags == 0)
        return "none";
    KV_String text;
    if (flags & KVDM_RequestedCompression_GZip)
        text += "gzip ";
    if (flags & KVDM_RequestedCompression_RawMode)
        text += "(raw mode) ";
    return KV_Strip(text, Strip_Trailing, ' ');
}

// --- the log ---

void KVDM_LogOptions::LogMessage(const KV_String &message, const KV_String &details,
                                 KVDM_DownloadHandle handle) const {
    const int64_t now = KV_GetPreciseTickCountInMilliseconds();
    if (FirstLogTickCount < 0)
        FirstLogTickCount = now;
    KV_String record = KV_String("\nTask ") + KV_ToString(handle) + " - " +
                       KV_ToString(static_cast<long long>(now - FirstLogTickCount), ",") + " ms - " +
                       message + "\n";
    KV_String body = details;
    if (body.GetLength() > 0 && body.GetLastChar() == '\n')
        body = body.Left(body.GetLength() - 1);
    if (body.IsEmpty()) {
        record += "\n";
    } else {
        record += "\n";
        KV_String pending;
        bool havePending = false;
        for (KV_ReadOnlyIterator<KV_String> line = KV_GetStringLineIterator(body, '\n', 0); line.IsValid();
             line.Increment()) {
            if (havePending)
                record += KV_String("    ") + pending + "\n";
            pending = line.Value();
            havePending = true;
        }
        // An empty last line is left out.
        if (havePending && !pending.IsEmpty())
            record += KV_String("    ") + pending + "\n";
        record += "\n";
    }
    KV_Log << record;
}

KV_String KVDM_LogOptions::IndentSubsequentLines(const KV_String &text, const KV_String &indent) {
    KV_String result;
    bool first = true;
    for (KV_ReadOnlyIterator<KV_String> line = KV_GetStringLineIterator(text, '\n', 0); line.IsValid();
         line.Increment()) {
        if (!first)
            result += KV_String("\n") + indent;
        result += line.Value();
        first = false;
    }
    return result;
}

// --- global options ---

int32_t KVDM_GlobalOptions::GetMaxNumActiveConnections_PerHost() {
    return Settings().MaxNumActiveConnections_PerHost;
}
void KVDM_GlobalOptions::SetMaxNumActiveConnections_PerHost(int32_t aMaxNumActiveConnections_PerHost) {
    KV_AssertText(1 <= aMaxNumActiveConnections_PerHost && aMaxNumActiveConnections_PerHost <= 128,
                  "1 <= aMaxNumActiveConnections_PerHost and aMaxNumActiveConnections_PerHost <= 128",
                  SourceFile);
    Settings().MaxNumActiveConnections_PerHost = aMaxNumActiveConnections_PerHost;
}
int32_t KVDM_GlobalOptions::GetMaxNumActiveConnections_Total() {
    return Settings().MaxNumActiveConnections_Total;
}
void KVDM_GlobalOptions::SetMaxNumActiveConnections_Total(int32_t aMaxNumActiveConnections_Total) {
    KV_AssertText(1 <= aMaxNumActiveConnections_Total && aMaxNumActiveConnections_Total <= 1024,
                  "1 <= aMaxNumActiveConnections_Total and aMaxNumActiveConnections_Total <= 1024",
                  SourceFile);
    Settings().MaxNumActiveConnections_Total = aMaxNumActiveConnections_Total;
}
KV_ElapsedTime KVDM_GlobalOptions::GetDefaultTimeOutPeriod() {
    return Settings().DefaultTimeOutPeriod;
}
void KVDM_GlobalOptions::SetDefaultTimeOutPeriod(const KV_ElapsedTime &aDefaultTimeOutPeriod) {
    KV_AssertText(aDefaultTimeOutPeriod >= KV_ElapsedTime(1000), "aDefaultTimeOutPeriod >= 1_seconds",
                  SourceFile);
    Settings().DefaultTimeOutPeriod = aDefaultTimeOutPeriod;
}
KV_ElapsedTime KVDM_GlobalOptions::GetDoneStateLifetime() {
    return Settings().DoneStateLifetime;
}
void KVDM_GlobalOptions::SetDoneStateLifetime(const KV_ElapsedTime &aDoneStateLifetime) {
    KV_AssertText(aDoneStateLifetime >= KV_ElapsedTime(1000), "aDoneStateLifetime >= 1_seconds", SourceFile);
    Settings().DoneStateLifetime = aDoneStateLifetime;
}
KVDM_LogOptions KVDM_GlobalOptions::GetDefaultLogOptions() {
    return Settings().DefaultLogOptions;
}
void KVDM_GlobalOptions::SetDefaultLogOptions(const KVDM_LogOptions &options) {
    Settings().DefaultLogOptions = options;
}
void KVDM_GlobalOptions::SetUserAgentName(const KV_String &name) {
    Settings().UserAgentName = name;
}
int64_t KVDM_GlobalOptions::GetMaxInMemoryResourceLength() {
    return Settings().MaxInMemoryResourceLength;
}
void KVDM_GlobalOptions::SetMaxInMemoryResourceLength(int64_t length) {
    Settings().MaxInMemoryResourceLength = length;
}
int64_t KVDM_GlobalOptions::GetMaxFileResourceLength() {
    return Settings().MaxFileResourceLength;
}
void KVDM_GlobalOptions::SetMaxFileResourceLength(int64_t length) {
    Settings().MaxFileResourceLength = length;
}
KV_String KVDM_GlobalOptions::GetCertificateAuthorityFile() {
    return Settings().CertificateAuthorityFile;
}
void KVDM_GlobalOptions::SetCertificateAuthorityFile(const KV_String &fileName) {
    Settings().CertificateAuthorityFile = fileName;
}

// The stored user agent, with "appname" replaced once and for good by the program's name and
// version, each reduced to the characters a product token may hold.
KV_String KVDM_GlobalOptions::GetUserAgentName() {
    KV_String &name = Settings().UserAgentName;
    if (name == "appname")
        name = ApplicationUserAgentName();
    return name;
}

// --- properties ---

KVDM_DownloadProperties::KVDM_DownloadProperties(const KV_String &url, const KVDM_DownloadOptions &options)
    : TargetURL(url), Priority(options.Priority), CacheResourceChecksum(options.CacheResourceChecksum),
      DestinationFileName(options.DestinationFileName), DownloadDoneCallback(options.DownloadDoneCallback),
      TimeOutPeriod(options.TimeOutPeriod), RequestedCompressionFlags(options.RequestedCompressionFlags),
      ExtraHTMLHeaderFields(options.ExtraHTMLHeaderFields), SupportETags(options.SupportETags),
      LogOptions(options.LogOptions) {}

void KVDM_DownloadProperties::ForgetResponse() {
    TransferLength = -1;
    BytesTransferred = -1;
    ResourceLength = -1;
    ResourceMediaType = KV_String();
    ResourceChecksum = KV_String();
    RedirectionURL = KV_String();
    HTTPHeader = KV_String();
}
