#pragma once
// The file name query asks the user for a file to open or a name to save under through the
// common file dialogs. It adds a filter model with a guaranteed "All files" entry, turns the
// filters into the dialog's filter text, and remembers the last folder of each purpose (an
// options folder name) in the configuration store. The font query lets the user pick a font
// through the common font dialog. Both are modal by themselves; a cancel throws the user's cancel.

#include "KVR_AbstractFont.h"
#include "KV_FileName.h"
#include "KV_Iterator.h"
#include "KV_List.h"
#include "KV_String.h"

#include <cstdint>

// One file type: a name, its extensions (each beginning with "."), and the caller's identity of
// it. Two filters are the same filter when their user data are the same.
struct KVF_FilterInfoStruct {
    KVF_FilterInfoStruct() = default;
    // One extension, or several separated by "," (blanks around each are dropped).
    KVF_FilterInfoStruct(const KV_String &name, const KV_String &extensions, void *userData);
    KVF_FilterInfoStruct(const KV_String &name, KV_ReadOnlyIterator<KV_String> extensions, void *userData);

    bool operator==(const KVF_FilterInfoStruct &other) const { return UserData == other.UserData; }
    bool operator!=(const KVF_FilterInfoStruct &other) const { return !(*this == other); }

    KV_String Name;
    KV_List<KV_String> Extensions;
    void *UserData = nullptr;

private:
    void AddMissingPeriods();
};

// The filters of a query and the one selected (by its user data; null for none).
struct KVF_FilterOptionsInfoStruct {
    void AddFilter(const KV_String &name, const KV_String &extensions, void *userData, bool select);
    void AddFilter(const KV_String &name, KV_ReadOnlyIterator<KV_String> extensions, void *userData,
                   bool select);
    void AddFilter(const KVF_FilterInfoStruct &filter, bool select);

    KV_List<KVF_FilterInfoStruct> Filters;
    void *SelectedFilter = nullptr;
};

class KVF_FileNameQueryDialogBox {
public:
    enum QueryModeType : int32_t { QueryMode_Open = 0, QueryMode_Save = 1 };

    // The size of the name buffer handed to the dialog, the terminating NUL included.
    static constexpr uint32_t FileNameBufferSize = 4096;

    KVF_FileNameQueryDialogBox() = default;
    virtual ~KVF_FileNameQueryDialogBox() = default;

    void SetQueryMode(QueryModeType mode) { QueryMode = mode; }
    QueryModeType GetQueryMode() const { return QueryMode; }
    void SetFileName(const KV_FileName &name) { FileName = name; }
    const KV_FileName &GetFileName() const { return FileName; }
    void SetOptionsFolderName(const KV_String &name) { OptionsFolderName = name; }
    void SetInitialDirectory(const KV_String &folder) { InitialDirectory = folder; }
    void SetTitle(const KV_String &title) { Title = title; }
    // A leading "." is dropped; the extension must hold no other.
    void SetDefaultExtension(const KV_String &extension);
    const KV_String &GetDefaultExtension() const { return DefaultExtension; }
    void SetFileMustExist(bool mustExist) { FileMustExist = mustExist; }
    void SetVerifyOnOverwrite(bool verify) { VerifyOnOverwrite = verify; }
    void SetInhibitAllFilesFilter(bool inhibit) { InhibitAllFilesFilter = inhibit; }

    void AddFilter(const KV_String &name, const KV_String &extensions, void *userData, bool select);
    void AddFilter(const KV_String &name, KV_ReadOnlyIterator<KV_String> extensions, void *userData,
                   bool select);
    void AddFilter(const KVF_FilterInfoStruct &filter, bool select);
    void SetFilterOptionsInfo(const KVF_FilterOptionsInfoStruct &info) { FilterOptions = info; }
    void SetInitialFilter(void *userData) { FilterOptions.SelectedFilter = userData; }
    KVF_FilterOptionsInfoStruct GetFilterOptionsInfo() const { return FilterOptions; }
    void *GetSelectedFilter() const { return FilterOptions.SelectedFilter; }

    // Shows the dialog: returns with the chosen name in GetFileName, or throws the user's cancel.
    void Run();

    // The dialog's filter text: each filter's name, a NUL, its patterns joined by ";", a NUL, and
    // one more NUL after the last; empty without filters.
    static KV_String MakeFilterString(const KV_List<KVF_FilterInfoStruct> &filters);

private:
    void AddAllFilesFilterIfNecessary();

    QueryModeType QueryMode = QueryMode_Open;
    KV_FileName FileName;
    KVF_FilterOptionsInfoStruct FilterOptions;
    KV_String OptionsFolderName;
    KV_String InitialDirectory;
    KV_String Title;
    KV_String DefaultExtension;
    bool FileMustExist = true;
    bool VerifyOnOverwrite = true;
    bool InhibitAllFilesFilter = false;
};

class KVF_FontQueryDialogBox {
public:
    // Times New Roman, 12 points, normal weight, upright.
    KVF_FontQueryDialogBox();
    explicit KVF_FontQueryDialogBox(const KVR_AbstractFont &font) : Font(font) {}

    void SetFont(const KVR_AbstractFont &font) { Font = font; }
    const KVR_AbstractFont &GetFont() const { return Font; }

    // Shows the font dialog; a cancel throws the user's cancel and keeps the font.
    void Run();

private:
    KVR_AbstractFont Font;
};
