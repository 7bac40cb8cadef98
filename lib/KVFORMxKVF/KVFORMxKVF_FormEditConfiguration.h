#pragma once
// What differs between the kinds of form the editing controls edit (general layout forms, the
// plotter's map legend): the content compiler that renders samples and so decides which text
// symbols a sample shows expanded, the form files' extension, filter text and proposed name,
// and the nouns of labels, prompts and titles. Every form editing control holds a reference to
// one configuration; GetDefaultInstance serves general forms.

#include "KVFO_DocumentStreamContentCompiler.h"
#include "KV_FileName.h"
#include "KV_String.h"

class KVFORMxKVF_FormEditConfiguration {
public:
    // A plain sample compiler, ".kvform", "Form", "form1.kvform", "Form", "form", "Form".
    KVFORMxKVF_FormEditConfiguration();
    // The compiler is not owned and must outlive the configuration.
    KVFORMxKVF_FormEditConfiguration(KVFO_DocumentStreamContentCompiler &sampleContentCompiler,
                                     const KV_String &fileExtension, const KV_String &fileTypeName,
                                     const KV_FileName &defaultFileName, const KV_String &itemName,
                                     const KV_String &itemNameLowercase, const KV_String &editTitleName);
    KVFORMxKVF_FormEditConfiguration(const KVFORMxKVF_FormEditConfiguration &) = delete;
    KVFORMxKVF_FormEditConfiguration &operator=(const KVFORMxKVF_FormEditConfiguration &) = delete;

    // The configuration of general forms, made on first use and kept for the process.
    static KVFORMxKVF_FormEditConfiguration &GetDefaultInstance();

    KVFO_DocumentStreamContentCompiler &SampleContentCompiler;
    // With its dot: the form file dialogs' filter and default extension.
    KV_String FileExtension;
    KV_String FileTypeName;
    // Proposed by the form file dialogs; the dialogs replace it by the file last chosen.
    KV_FileName DefaultFileName;
    // In labels and buttons ("Print Sample Form").
    KV_String ItemName;
    // Inside prompts ("Select file to save form to").
    KV_String ItemNameLowercase;
    // After "Edit " in the form edit dialog's title.
    KV_String EditTitleName;
};
