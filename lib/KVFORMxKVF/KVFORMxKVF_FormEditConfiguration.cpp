/*
 * Builds the settings that tell form editing controls which compiler renders samples and which
 * names and file extension to use. One constructor fills in the values of general forms, the other
 * takes the caller's, and the default instance is one modifiable object shared by its callers.
 */
#include "KVFORMxKVF_FormEditConfiguration.h"

namespace {

// Knows no symbols: general forms show their texts as written.
KVFO_DocumentStreamContentCompiler &GetDefaultSampleDocumentStreamContentCompiler() {
    // Built on the first call, so a configuration made during static initialization finds it
    // ready.
    static KVFO_DocumentStreamContentCompiler compiler;
    return compiler;
}

} // namespace

KVFORMxKVF_FormEditConfiguration::KVFORMxKVF_FormEditConfiguration()
    : SampleContentCompiler(GetDefaultSampleDocumentStreamContentCompiler()), FileExtension(".kvform"),
      FileTypeName("Form"), DefaultFileName(KV_String("form1.kvform")), ItemName("Form"),
      ItemNameLowercase("form"), EditTitleName("Form") {}

KVFORMxKVF_FormEditConfiguration::KVFORMxKVF_FormEditConfiguration(
    KVFO_DocumentStreamContentCompiler &sampleContentCompiler, const KV_String &fileExtension,
    const KV_String &fileTypeName, const KV_FileName &defaultFileName, const KV_String &itemName,
    const KV_String &itemNameLowercase, const KV_String &editTitleName)
    : SampleContentCompiler(sampleContentCompiler), FileExtension(fileExtension), FileTypeName(fileTypeName),
      DefaultFileName(defaultFileName), ItemName(itemName), ItemNameLowercase(itemNameLowercase),
      EditTitleName(editTitleName) {}

KVFORMxKVF_FormEditConfiguration &KVFORMxKVF_FormEditConfiguration::GetDefaultInstance() {
    // Its constructor completes the compiler's static first, so at exit the configuration is
    // destroyed before the compiler it refers to.
    static KVFORMxKVF_FormEditConfiguration configuration;
    return configuration;
}
