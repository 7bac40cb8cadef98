#pragma once
// KVF_FileNameInputGlyph is the framework's file name field: an editable one-line path with a
// popup button that runs the open-file or save-file query. Typing and the query both update the
// stored name; a default extension is added to a typed name that has none (the text stays as
// typed); the query's filters, with the one chosen last, stay with the control between uses; and
// validation refuses an empty name unless empty names are allowed. The control tells its
// containers just before the query runs and after every change.

#include "KVF_ClientWithPopupButtonControlGlyph.h"
#include "KVF_FileNameQueryDialogBox.h"
#include "KVF_Message.h"
#include "KV_FileName.h"
#include "KV_Iterator.h"
#include "KV_String.h"

#include <cstdint>

class KVF_TextEditGlyph;

class KVF_FileNameInputGlyph : public KVF_ClientWithPopupButtonControlGlyph {
public:
    enum QueryModeType : int32_t {
        QueryMode_Open = 0,
        QueryMode_Save = 1,
    };

    explicit KVF_FileNameInputGlyph(const KV_FileName &fileName);
    ~KVF_FileNameInputGlyph() override;

    KV_FileName GetValue() const { return FileName; }
    KV_FileName GetFilename() const { return FileName; }
    // The name is shown as given; no notification.
    void SetValue(const KV_FileName &fileName) { SetFilename(fileName); }
    void SetFilename(const KV_FileName &fileName);

    void SetQueryMode(QueryModeType mode) { QueryMode = mode; }
    void SetQueryDialogBoxTitle(const KV_String &title) { DialogTitle = title; }
    void SetFileMustExist(bool mustExist) { FileMustExist = mustExist; }
    void SetVerifyOnOverwrite(bool verify) { VerifyOnOverwrite = verify; }
    void SetOptionsFolderName(const KV_String &name) { OptionsFolderName = name; }
    // Without a dot.
    void SetDefaultExtension(const KV_String &extension) { DefaultExtension = extension; }
    void SetAllowNullFilename(bool allow) { AllowNullFilename = allow; }
    // Takes effect when the text edit is made, so it is set before the control is initialized.
    void SetDesiredWidth(int32_t widthInCharacters) { DesiredWidth = widthInCharacters; }
    // A field that narrows keeps its desired width where there is room and narrows in a narrow
    // pane, its path scrolling in it; also set before the control is initialized.
    void SetNarrowsInNarrowPane(bool narrows) { NarrowsInNarrowPane = narrows; }

    void AddFilter(const KV_String &name, const KV_String &extensions, void *userData, bool select);
    void AddFilter(const KV_String &name, KV_Iterator<KV_String> extensions, void *userData, bool select);
    void SetInitialFilter(void *userData);
    // The selected filter's user data; null without filters.
    void *GetSelectedFilter() const;
    void SetFilterOptionsInfo(const KVF_FilterOptionsInfoStruct &info);
    // The control uses the caller's structure, writes the query's results back into it and never
    // deletes it; only while the control has no filters of its own.
    void SetFilterOptionsInfoByReference(KVF_FilterOptionsInfoStruct *info);
    KVF_FilterOptionsInfoStruct GetFilterOptionsInfo() const;

    KVF_TextEditGlyph *GetTextEditGlyph() const;

    void InitializeSelf() override;
    void ValidateSelf() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    KVF_Glyph *CreateClientGlyph() override;
    void ProcessPopupButtonPressed() override;
    KV_String Cust_GetButtonTooltipMessage() const override { return "Press to select file name"; }
    void DispatchControlChangeNotification() override;

private:
    KVF_FilterOptionsInfoStruct &InsureFilterOptions();

    KV_FileName FileName;
    KV_String OptionsFolderName;
    KVF_FilterOptionsInfoStruct *FilterOptionsInfo = nullptr;
    QueryModeType QueryMode = QueryMode_Open;
    KV_String DialogTitle = "Select a File Name";
    KV_String DefaultExtension;
    bool FileMustExist = false;
    bool VerifyOnOverwrite = true;
    bool OwnsFilterOptionsInfo = true;
    bool AllowNullFilename = false;
    int32_t DesiredWidth = 30;
    bool NarrowsInNarrowPane = false;
};

class KVF_FileNameInputChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    explicit KVF_FileNameInputChangeNotificationMessage(KVF_FileNameInputGlyph *input)
        : KVF_ControlChangeNotificationMessage(input) {}
    ~KVF_FileNameInputChangeNotificationMessage() override;
    KVF_FileNameInputGlyph *GetFilenameInputGlyph() const;
};

// Sent up from the control just before its query runs, so that a container can prepare for it.
class KVF_FileNameInput_SelectDialogBoxDisplayed_NotificationMessage : public KVF_NotificationMessage {
public:
    explicit KVF_FileNameInput_SelectDialogBoxDisplayed_NotificationMessage(KVF_FileNameInputGlyph *input)
        : Input(input) {}
    ~KVF_FileNameInput_SelectDialogBoxDisplayed_NotificationMessage() override;
    KVF_FileNameInputGlyph *GetFilenameInputGlyph() const { return Input; }

private:
    KVF_FileNameInputGlyph *Input;
};
