#pragma once
// The control through which a dialog lets the user set a form: a small sample of the current form
// above three buttons, one that edits the form in the form editor, one that saves it to a form
// file and one that loads it from one. Every text it shows comes from its configuration, whose
// proposed file name follows the file the user last chose in either file dialog.

#include "KVFORM_Form.h"
#include "KVFORMxKVF_FormEditConfiguration.h"
#include "KVF_ColumnGlyph.h"

class KVFORMxKVF_FormSampleDisplayGlyph;

class KVFORMxKVF_FormInputGlyph : public KVF_ColumnGlyph {
public:
    // The configuration must outlive the control.
    explicit KVFORMxKVF_FormInputGlyph(KVFORMxKVF_FormEditConfiguration &configuration);
    ~KVFORMxKVF_FormInputGlyph() override;

    const KVFORM_Form &GetValue() const { return Form; }
    void SetValue(const KVFORM_Form &form);

    // The buttons' actions. The user's cancel of the editor passes on; a cancelled file dialog
    // changes nothing; a file that cannot be written or read raises its error with the form
    // unchanged.
    void ProcessEditRequest();
    void ProcessSaveToFileRequest();
    void ProcessLoadFromFileRequest();

    KVFORMxKVF_FormSampleDisplayGlyph *GetSampleDisplay() const { return SampleDisplay; }

private:
    KVFORM_Form Form;
    KVFORMxKVF_FormSampleDisplayGlyph *SampleDisplay;
    KVFORMxKVF_FormEditConfiguration &Configuration;
};
