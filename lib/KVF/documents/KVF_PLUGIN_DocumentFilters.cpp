/*
 * Turns the stream-level virtuals of a format into operations on whole files. Writing goes through
 * a replacement file that takes the target's place at the end; testing and reading each open their
 * own stream, so a test that moves the position does not affect a later read. The base versions
 * list no format, recognise nothing and transfer nothing, which leaves the format itself to
 * subclasses. The default extension comes from the first entry of GetInformation, so overriding
 * that list changes both.
 */
#include "KVF_PLUGIN_DocumentFilters.h"

#include "KVLOW_WINBASE.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileReplacement.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_SeekableStreamSink.h"
#include "KV_SeekableStreamSource.h"

#include <w32_kernel.h>

namespace {

constexpr const char *SourceFile = "lib/KVF/KVF_PLUGIN_DocumentFilters";

KV_ReadOnlyIterator<KVF_PLUGIN_DocumentFilterInformationType> NoInformation() {
    return KV_ReadOnlyIterator<KVF_PLUGIN_DocumentFilterInformationType>(
        KV_CreateNullReadOnlyIteratorReference<KVF_PLUGIN_DocumentFilterInformationType>());
}

KV_String FirstExtension(KV_ReadOnlyIterator<KVF_PLUGIN_DocumentFilterInformationType> information) {
    // An empty list trips the assertion; where execution continues past it, the result is an empty
    // extension.
    KV_Assert(information.IsValid(), SourceFile);
    if (!information.IsValid())
        return KV_String();
    return information.Value().Extension;
}

// Runs the reader with a context naming the file only when it asks for one.
template <class F>
auto WithContext(const KVF_PLUGIN_DocumentReadFilter &filter, const KV_FileName &fileName, F f) {
    // A reader that needs the file name must override RequiresContext, otherwise it gets a null
    // context.
    if (!filter.RequiresContext())
        return f(nullptr);
    // The context lives on this stack frame, so a reader must not keep the pointer after it
    // returns.
    const KVF_PLUGIN_DocumentReadFilterContext context{fileName};
    return f(&context);
}

} // namespace

KVF_PLUGIN_DocumentWriteFilter::~KVF_PLUGIN_DocumentWriteFilter() = default;

KV_ReadOnlyIterator<KVF_PLUGIN_DocumentWriteFilter::InformationType>
KVF_PLUGIN_DocumentWriteFilter::GetInformation() const {
    return NoInformation();
}

KV_String KVF_PLUGIN_DocumentWriteFilter::GetDefaultExtension() const {
    return FirstExtension(GetInformation());
}

void KVF_PLUGIN_DocumentWriteFilter::WriteToFile(const KV_FileName &fileName,
                                                 KVF_PLUGIN_DocumentInstance *instance) {
    KV_FileReplacement replacement(fileName.GetPathName());
    {
        // The inner block destroys the sink before Replace runs, so the new file is no longer
        // being written when it takes the target's name. An exception from Write leaves the
        // function before Replace is reached.
        KV_SeekableStreamSink sink = replacement.OpenSink();
        Write(sink, instance);
    }
    if (!replacement.Replace())
        throw KV_Exception(
            "Error occurred while writing to file",
            KV_Format("The file \"{$1}\" could not be replaced.", fileName.GetAbsolutePathName()));
}

void KVF_PLUGIN_DocumentWriteFilter::Write(KV_StreamSink &, KVF_PLUGIN_DocumentInstance *) {}

KVF_PLUGIN_DocumentReadFilter::~KVF_PLUGIN_DocumentReadFilter() = default;

KV_ReadOnlyIterator<KVF_PLUGIN_DocumentReadFilter::InformationType>
KVF_PLUGIN_DocumentReadFilter::GetInformation() const {
    return NoInformation();
}

KV_String KVF_PLUGIN_DocumentReadFilter::GetDefaultExtension() const {
    return FirstExtension(GetInformation());
}

bool KVF_PLUGIN_DocumentReadFilter::FileHasThisFormat(const KV_FileName &fileName) {
    KV_SeekableStreamSource source = KV_CreateFileStreamSource(fileName, 0);
    return WithContext(*this, fileName, [&](const KVF_PLUGIN_DocumentReadFilterContext *context) {
        return StreamHasThisFormat(source, context);
    });
}

void KVF_PLUGIN_DocumentReadFilter::ReadFile(const KV_FileName &fileName,
                                             KVF_PLUGIN_DocumentInstance *instance) {
    // Opened outside the try block, so a failure to open the file does not get the sentence added
    // below.
    KV_SeekableStreamSource source = KV_CreateFileStreamSource(fileName, 0);
    try {
        WithContext(*this, fileName, [&](const KVF_PLUGIN_DocumentReadFilterContext *context) {
            Read(source, instance, context);
        });
    } catch (KV_Exception &e) {
        e.AppendToDescription(KV_Format("This error occurred while attempting to read file \"{$1}\".",
                                        fileName.GetShortestPathName()));
        // A bare throw passes on the same exception object, with its own type and the longer
        // description.
        throw;
    }
}

// A format is recognised by content only if its subclass overrides this.
bool KVF_PLUGIN_DocumentReadFilter::StreamHasThisFormat(KV_SeekableStreamSource &,
                                                        const KVF_PLUGIN_DocumentReadFilterContext *) {
    return false;
}

void KVF_PLUGIN_DocumentReadFilter::Read(KV_SeekableStreamSource &, KVF_PLUGIN_DocumentInstance *,
                                         const KVF_PLUGIN_DocumentReadFilterContext *) {}

KVF_PLUGIN_DocumentReadRedirectionFilter::~KVF_PLUGIN_DocumentReadRedirectionFilter() = default;

KV_ReadOnlyIterator<KVF_PLUGIN_DocumentReadRedirectionFilter::InformationType>
KVF_PLUGIN_DocumentReadRedirectionFilter::GetInformation() const {
    return NoInformation();
}
