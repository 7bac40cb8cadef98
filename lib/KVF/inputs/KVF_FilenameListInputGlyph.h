#pragma once
// KVF_FilenameListInputGlyph lets the user build a list of file names: a simple grid with one
// file-name column and the buttons "&Add file to list" and "&Remove file from list". Each row can
// be typed into or filled through the file name query, with the filters, options folder and
// must-exist setting the owner gives to the list. The owner hears every change of its grid as
// one KVF_FilenameListInputChangeNotificationMessage, never the grid's or a cell's own.

#include "KVF_ControlGlyph.h"
#include "KVF_FileNameQueryDialogBox.h"
#include "KV_FileName.h"
#include "KV_Iterator.h"
#include "KV_String.h"

#include <memory>

class KVF_SimpleGridGlyph;
class KVF_StandardGridColumn_Filename;

class KVF_FilenameListInputGlyph : public KVF_ControlGlyph {
public:
    explicit KVF_FilenameListInputGlyph(KV_ReadOnlyIterator<KV_FileName> fileNames);
    ~KVF_FilenameListInputGlyph() override;

    // Replaces all rows by these names, in order.
    void SetFilenames(KV_ReadOnlyIterator<KV_FileName> fileNames);
    // The names of all rows in row order; an empty cell gives an empty name.
    KV_ReadOnlyIterator<KV_FileName> GetFilenames() const;

    // For the file name query of rows made afterwards.
    void SetOptionsFolderName(const KV_String &name);
    void SetFileMustExist(bool mustExist);

    void AddFilter(const KV_String &name, const KV_String &extensions, void *userData, bool select);
    void AddFilter(const KV_String &name, KV_ReadOnlyIterator<KV_String> extensions, void *userData,
                   bool select);
    void SetInitialFilter(void *userData);
    void SetFilterOptionsInfo(const KVF_FilterOptionsInfoStruct &info);
    KVF_FilterOptionsInfoStruct GetFilterOptionsInfo() const { return FilterOptions; }
    // As last set through this input; a filter the user picks in the query is not reflected here.
    void *GetSelectedFilter() const { return FilterOptions.SelectedFilter; }

    KVF_SimpleGridGlyph *GetSimpleGrid() const { return SimpleGrid; }
    const KVF_StandardGridColumn_Filename *GetFilenameColumn() const { return Column.get(); }

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    // Tab onto the list means its grid (its add button while it is empty), even where one of its
    // buttons, the Tab stops after it, had the focus last.
    void HandleKeyboardInitiatedDialogFocusGain() override;
    virtual void DispatchControlChangeNotification();

private:
    // The column follows the list's filter options.
    void CopyFilterOptionsToColumn();
    KVF_StandardGridColumn_Filename *InsureColumn() const;

    KVF_FilterOptionsInfoStruct FilterOptions;
    std::unique_ptr<KVF_StandardGridColumn_Filename> Column;
    KVF_SimpleGridGlyph *SimpleGrid = nullptr;
};

class KVF_FilenameListInputChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    explicit KVF_FilenameListInputChangeNotificationMessage(KVF_FilenameListInputGlyph *input)
        : KVF_ControlChangeNotificationMessage(input) {}
    ~KVF_FilenameListInputChangeNotificationMessage() override;
    KVF_FilenameListInputGlyph *GetFilenameListInputGlyph() const;
};
