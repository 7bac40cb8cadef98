#include "KVDM_DownloadTask.h"

#include "KVLOW_WINBASE.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileStreamSink.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_Iterator.h"
#include "KV_ToString.h"

#include <w32_file.h>

namespace {

const char *const SourceFile = "lib/KVDM/KVDM_DownloadTask";

// The extension of a destination file's temporary twin while it is being filled.
const char *const PartialFileExtension = "kvdmpart";

KV_String TargetURLLine(const KVDM_DownloadProperties &properties) {
    return KV_String("Target URL = ") + properties.TargetURL;
}

} // namespace

KVDM_DownloadTask::KVDM_DownloadTask(KVDM_DownloadHandle handle, const KVDM_DownloadProperties &properties,
                                     const KVDM_DownloadDoneCallback &managerNotification)
    : DownloadProperties(properties), DoneStateLifetime(KVDM_GlobalOptions::GetDoneStateLifetime()),
      Handle(handle), ManagerNotification(managerNotification) {}

KVDM_DownloadTask::~KVDM_DownloadTask() {
    DataSink.reset();
    RemoveTemporaryFile();
}

void KVDM_DownloadTask::ChangeState(const char *logMessage, KVDM_DownloadStatusCodeType requiredState,
                                    const char *requirement, KVDM_DownloadStatusCodeType status,
                                    const char *phrase) {
    KVDM_DownloadProperties &p = DownloadProperties;
    if (p.LogOptions.LogsEvents())
        p.LogOptions.LogMessage(logMessage, TargetURLLine(p), Handle);
    KV_AssertText(p.StatusCode & requiredState, requirement, SourceFile);
    p.StatusCode = status;
    p.StatusPhrase = phrase;
    p.StatusDescription = KV_String();
    p.ForgetResponse();
    DownloadedResourceData = KV_String();
}

void KVDM_DownloadTask::Start() {
    ChangeState("Starting Download", KVDM_DownloadStatusCode_Idle,
                "DownloadProperties.StatusCode & KVDM_DownloadStatusCode_Idle",
                KVDM_DownloadStatusCode_Downloading, "Downloading");
    KVDM_DownloadProperties &p = DownloadProperties;
    p.ResourceLength = 0;
    // With a checksum the file is opened only when data arrive, so that a not-modified answer
    // leaves the copy on disk as it was.
    if (p.CacheResourceChecksum.IsEmpty())
        OpenDownloadedResourceDataIfNecessary();
}

bool KVDM_DownloadTask::OpenDownloadedResourceDataIfNecessary() {
    if (DataSink || DownloadProperties.DestinationFileName.IsNull())
        return true;
    const KV_FileName &destination = DownloadProperties.DestinationFileName;
    try {
        KV_FileReplacementOptions options;
        options.TemporaryExtension = PartialFileExtension;
        Destination = std::make_unique<KV_FileReplacement>(destination.GetAbsolutePathName(), options);
        DataSink = std::make_unique<KV_SeekableStreamSink>(Destination->OpenSink());
    } catch (const KV_Exception &e) {
        DataSink.reset();
        RemoveTemporaryFile();
        EnterDoneState(KVDM_DownloadStatusCode_Done_Error_Temporary,
                       KV_String("Cannot open file ") + destination.GetPathName(), e.GetNameAndDescription());
        return false;
    }
    return true;
}

bool KVDM_DownloadTask::AppendToDownloadedResource(const char *data, int32_t length) {
    KVDM_DownloadProperties &p = DownloadProperties;
    KV_AssertText(p.ResourceLength >= 0, "DownloadProperties.ResourceLength >= 0", SourceFile);
    p.ResourceLength += length;
    if (p.BytesTransferred != -1)
        p.BytesTransferred += length;
    if (!OpenDownloadedResourceDataIfNecessary())
        return false;
    // Decoded bodies can be far larger than what was sent: memory holds only so much, and a file
    // only so much more, whatever time is left.
    const bool toFile = DataSink != nullptr;
    const int64_t limit = toFile ? KVDM_GlobalOptions::GetMaxFileResourceLength()
                                 : KVDM_GlobalOptions::GetMaxInMemoryResourceLength();
    const int64_t stored = toFile ? p.ResourceLength - length : DownloadedResourceData.GetLength();
    if (stored + int64_t(length) > limit) {
        EnterDoneState(KVDM_DownloadStatusCode_Done_Error_Permanent, "Resource too large",
                       KV_String("The resource is larger than the limit of ") + KV_ToString(limit, ",") +
                           (toFile ? " bytes for a download written to a file."
                                   : " bytes for a download kept in memory."));
        return false;
    }
    if (!toFile) {
        DownloadedResourceData.Append(data, length);
        return true;
    }
    try {
        DataSink->Put(data, length);
    } catch (const KV_Exception &e) {
        EnterDoneState(KVDM_DownloadStatusCode_Done_Error_Temporary, e.GetName(), e.GetDescription());
        return false;
    }
    return true;
}

void KVDM_DownloadTask::InsureDownloadedResourceDataSinkClosed(bool deleteDestinationFile) {
    DataSink.reset();
    RemoveTemporaryFile();
    if (deleteDestinationFile && DownloadProperties.DestinationFileName.IsNotNull())
        KV_FileUtils::Delete(DownloadProperties.DestinationFileName, KV_FileUtils::ActionIfError_Ignore);
}

void KVDM_DownloadTask::RemoveTemporaryFile() {
    Destination.reset();
}

bool KVDM_DownloadTask::CommitDestinationFile() {
    if (!DataSink)
        return true;
    try {
        DataSink.reset();
        const bool replaced = Destination->Replace();
        Destination.reset();
        if (!replaced)
            throw KV_Exception("Error occurred while writing to file",
                               KV_Format("The file \"{$1}\" could not be replaced.",
                                         DownloadProperties.DestinationFileName.GetAbsolutePathName()));
    } catch (const KV_Exception &e) {
        DataSink.reset();
        RemoveTemporaryFile();
        DownloadProperties.StatusCode = KVDM_DownloadStatusCode_Done_Error_Temporary;
        DownloadProperties.StatusPhrase = e.GetName();
        DownloadProperties.StatusDescription = e.GetDescription();
        return false;
    }
    return true;
}

void KVDM_DownloadTask::Cancel() {
    ChangeState("Canceling Download", KVDM_DownloadStatusCode_Downloading,
                "DownloadProperties.StatusCode & KVDM_DownloadStatusCode_Downloading",
                KVDM_DownloadStatusCode_Done_Error_Temporary, "Canceled");
    InsureDownloadedResourceDataSinkClosed(true);
    DoneStateLifetime.Reset();
}

void KVDM_DownloadTask::TimerTick() {}

void KVDM_DownloadTask::EnterDoneState(KVDM_DownloadStatusCodeType status, const KV_String &phrase,
                                       const KV_String &description) {
    DownloadProperties.StatusCode = status;
    DownloadProperties.StatusPhrase = phrase;
    DownloadProperties.StatusDescription = description;
    NoteEntryIntoDoneState();
}

void KVDM_DownloadTask::NoteEntryIntoDoneState() {
    KVDM_DownloadProperties &p = DownloadProperties;
    KV_AssertText(p.StatusCode & KVDM_DownloadStatusCode_Done,
                  "DownloadProperties.StatusCode & KVDM_DownloadStatusCode_Done", SourceFile);
    // A resource received whole replaces the file even when it is empty (a conditional request
    // opens its file only when data arrive); only a not-modified answer keeps the copy on disk.
    // When the file cannot be opened, the failure has been handled as the done state it is.
    if (p.StatusCode == KVDM_DownloadStatusCode_Done_Success_Downloaded &&
        !OpenDownloadedResourceDataIfNecessary())
        return;
    // A finished file takes the destination's name before anything is reported, so that a
    // refused rename is reported as the failure it is.
    if (p.StatusCode & KVDM_DownloadStatusCode_Done_Success)
        CommitDestinationFile();
    if (p.LogOptions.LogsEvents())
        p.LogOptions.LogMessage("Download Done", DoneRecord(), Handle);
    InsureDownloadedResourceDataSinkClosed((p.StatusCode & KVDM_DownloadStatusCode_Done_Success) == 0);
    if (p.StatusCode & KVDM_DownloadStatusCode_Done_Error) {
        p.ForgetResponse();
        DownloadedResourceData = KV_String();
    }
    DoneStateLifetime.Reset();
    // The manager settles its counts first, so that the client may queue or close from its callback.
    if (!ManagerNotification.IsEmpty())
        ManagerNotification(Handle);
    if (!p.DownloadDoneCallback.IsEmpty())
        p.DownloadDoneCallback(Handle);
}

KV_String KVDM_DownloadTask::DoneRecord() const {
    const KVDM_DownloadProperties &p = DownloadProperties;
    KV_String r = TargetURLLine(p) + "\n\n";
    r += KV_String("Status Code        = ") + KVDM_StatusCodeToName(p.StatusCode) + "\n";
    r += KV_String("Status Phrase      = ") + p.StatusPhrase + "\n";
    r += KV_String("Status Description = ") +
         KVDM_LogOptions::IndentSubsequentLines(p.StatusDescription, KV_String(' ', 21)) + "\n";
    if (p.StatusCode == KVDM_DownloadStatusCode_Done_Success_Downloaded) {
        r += "\n";
        r += KV_String("Transfer Length     = ") + KV_ToString(static_cast<long long>(p.TransferLength)) +
             "\n";
        r += KV_String("Bytes Transferred   = ") + KV_ToString(static_cast<long long>(p.BytesTransferred)) +
             "\n";
        r += KV_String("Resource Length     = ") + KV_ToString(static_cast<long long>(p.ResourceLength)) +
             "\n";
        r += "\n";
        r += KV_String("Resource Media Type = ") + p.ResourceMediaType + "\n";
        r += KV_String("Resource Checksum   = ") + p.ResourceChecksum + "\n";
        r += KV_String("Redirection URL     = ") + p.RedirectionURL + "\n";
    }
    if (p.LogOptions.LogsHTTPHeader() && !p.HTTPHeader.IsEmpty()) {
        r += "\nHTTP Header = ";
        bool first = true;
        KV_ReadOnlyIterator<KV_String> HeaderLineIter = KV_GetStringLineIterator(p.HTTPHeader, '\n', 0);
        KV_AssertText(HeaderLineIter.IsValid(), "HeaderLineIter", SourceFile);
        for (; HeaderLineIter.IsValid(); HeaderLineIter.Increment()) {
            if (!first)
                r += KV_String(' ', 14);
            r += HeaderLineIter.Value() + "\n";
            first = false;
        }
    }
    return r;
}
