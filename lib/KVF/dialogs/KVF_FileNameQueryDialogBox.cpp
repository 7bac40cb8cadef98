/*
 * Runs the system's open, save and font dialogs on behalf of the framework's own dialog objects.
 * Callers first set up filters, a default extension and a starting name; Run then packs these into
 * a Win32 common-dialog record, shows the dialog and reads the answer back into the same members.
 * Filter extensions are normalised to start with a period when a filter is built, which the later
 * filter text depends on. The folder of the resulting file name is kept in the configuration
 * registry, so a later query without its own initial directory starts there. The font query makes
 * a similar round trip through a LOGFONT.
 */
#include "KVF_FileNameQueryDialogBox.h"

#include "KVF_Metrics.h"
#include "KVLOW_COMMDLG.h"
#include "KVLOW_WINUSER.h"
#include "KVLOW_WIN_Core.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_Registry.h"
#include "KV_StackTrace.h"
#include "KV_ToString.h"

#include <w32_commdlg.h>

#include <cstring>
#include <vector>

namespace {
const char *const SourceFile = "KVF_FileNameQueryDialogBox";
const char *const FilterSourceFile = "KVF_FileNameQueryDialogBox_FilterInfo";

const char *const DialogFolderName = "FileNameQueryDialogBox";
const char *const DefaultOptionsFolderName = "Default";
const char *const DirectoryKey = "Directory";
const char *const AllFilesFilterName = "All files";

// The common dialogs' owner: the window with the focus, else the main window.
HWND DialogOwner() {
    // GetFocus reports only a focus window of the calling thread, so it can be null while the
    // program is running; the main window then stands in as owner.
    HWND focus = KVLOW_WINUSER::GetFocus();
    return focus ? focus : KVLOW_WIN_GetMainWindowHandle();
}

// Blanks on both sides dropped.
KV_String StripBlanks(const KV_String &text) {
    return KV_Strip(text, Strip_Both, ' ');
}

// A text for a pointer member of a common-dialog record: none for an empty text.
const char *OptionalText(const KV_String &text) {
    // The pointer is into the caller's string, which therefore has to stay alive and unchanged
    // until the dialog has returned.
    return text.IsEmpty() ? nullptr : text.GetCharPtr();
}
} // namespace

// ---- Filters ----

KVF_FilterInfoStruct::KVF_FilterInfoStruct(const KV_String &name, const KV_String &extensions, void *userData)
    : Name(name), UserData(userData) {
    // A text without a comma is one extension; with commas, as in "txt, log", each piece loses its
    // surrounding blanks before the periods are added, giving ".txt" and ".log".
    if (extensions.FindIndexOfFirstOccurrence(',') < 0) {
        Extensions.AddToTail(extensions);
    } else {
        for (KV_ReadOnlyIterator<KV_String> it = KV_GetStringLineIterator(extensions, ',', 0); it.IsValid();
             it.Increment())
            Extensions.AddToTail(StripBlanks(it.Value()));
    }
    AddMissingPeriods();
}

KVF_FilterInfoStruct::KVF_FilterInfoStruct(const KV_String &name, KV_ReadOnlyIterator<KV_String> extensions,
                                           void *userData)
    : Name(name), UserData(userData) {
    for (; extensions.IsValid(); extensions.Increment())
        Extensions.AddToTail(extensions.Value());
    AddMissingPeriods();
}

// Changes the stored extensions in place, so "txt" becomes ".txt" while ".txt" is left alone. "*"
// becomes ".*", which MakeFilterString turns into "*.*". An empty extension breaks the
// precondition and is asserted before its first character is looked at.
void KVF_FilterInfoStruct::AddMissingPeriods() {
    for (KV_Iterator<KV_String> it = Extensions.GetIterator(); it.IsValid(); it.Increment()) {
        KV_String &extension = it.Value();
        KV_AssertText(!extension.IsEmpty(), "not (*Iter).IsNull()", FilterSourceFile);
        if (extension.GetFirstChar() != '.')
            extension.Prepend(".");
    }
}

void KVF_FilterOptionsInfoStruct::AddFilter(const KV_String &name, const KV_String &extensions,
                                            void *userData, bool select) {
    AddFilter(KVF_FilterInfoStruct(name, extensions, userData), select);
}

void KVF_FilterOptionsInfoStruct::AddFilter(const KV_String &name, KV_ReadOnlyIterator<KV_String> extensions,
                                            void *userData, bool select) {
    AddFilter(KVF_FilterInfoStruct(name, extensions, userData), select);
}

// The other overloads end up here. A selection is remembered as the filter's user data, not its
// position, so a later selecting call replaces an earlier one, and a selected filter with null
// user data counts as no selection.
void KVF_FilterOptionsInfoStruct::AddFilter(const KVF_FilterInfoStruct &filter, bool select) {
    Filters.AddToTail(filter);
    if (select)
        SelectedFilter = filter.UserData;
}

// ---- File name query ----

void KVF_FileNameQueryDialogBox::SetDefaultExtension(const KV_String &extension) {
    // The common dialogs expect the extension without its period, so ".txt" is stored as "txt".
    // Only one leading period is dropped; "tar.gz" still contains one and trips the assertion.
    DefaultExtension =
        (!extension.IsEmpty() && extension.GetFirstChar() == '.') ? extension.Remainder(1) : extension;
    KV_AssertText(!DefaultExtension.Contains("."), "not DefaultExtension.Contains (\".\")", SourceFile);
}

void KVF_FileNameQueryDialogBox::AddFilter(const KV_String &name, const KV_String &extensions, void *userData,
                                           bool select) {
    FilterOptions.AddFilter(name, extensions, userData, select);
}

void KVF_FileNameQueryDialogBox::AddFilter(const KV_String &name, KV_ReadOnlyIterator<KV_String> extensions,
                                           void *userData, bool select) {
    FilterOptions.AddFilter(name, extensions, userData, select);
}

void KVF_FileNameQueryDialogBox::AddFilter(const KVF_FilterInfoStruct &filter, bool select) {
    FilterOptions.AddFilter(filter, select);
}

void KVF_FileNameQueryDialogBox::AddAllFilesFilterIfNecessary() {
    for (KV_Iterator<KVF_FilterInfoStruct> f = FilterOptions.Filters.GetIterator(); f.IsValid();
         f.Increment()) {
        for (KV_Iterator<KV_String> e = f.Value().Extensions.GetIterator(); e.IsValid(); e.Increment()) {
            const KV_String stripped = StripBlanks(e.Value());
            // Both spellings count as a catch-all because the filter constructors turn "*" into
            // ".*". This also keeps a second Run from adding the filter again, since the first one
            // leaves it in the list.
            if (stripped == "*" || stripped == ".*")
                return;
        }
    }
    FilterOptions.Filters.AddToTail(KVF_FilterInfoStruct(AllFilesFilterName, "*", nullptr));
}

// Builds the double-NUL-ended text that the common dialogs take. A filter "Text" with ".txt" and
// ".log" gives "Text", NUL, "*.txt;*.log", NUL, and one more NUL closes the list. The NULs are
// part of the string, so it can't be handled as ordinary C text. No filters give an empty string,
// which Run passes as a null pointer.
KV_String KVF_FileNameQueryDialogBox::MakeFilterString(const KV_List<KVF_FilterInfoStruct> &filters) {
    KV_String text;
    if (filters.IsEmpty())
        return text;
    for (KV_Iterator<KVF_FilterInfoStruct> f = filters.GetIterator(); f.IsValid(); f.Increment()) {
        text += f.Value().Name;
        text += '\0';
        bool first = true;
        for (KV_Iterator<KV_String> e = f.Value().Extensions.GetIterator(); e.IsValid(); e.Increment()) {
            if (!first)
                text += ';';
            text += '*';
            text += e.Value();
            first = false;
        }
        text += '\0';
    }
    text += '\0';
    return text;
}

void KVF_FileNameQueryDialogBox::Run() {
    KV_TRACE_FUNCTION();
    if (!InhibitAllFilesFilter)
        AddAllFilesFilterIfNecessary();

    KV_RegistryFolder *dialogFolder = KV_AppConfigRegistry_GetDialogBoxConfigFolder(DialogFolderName);
    KV_RegistryFolder *optionsFolder =
        dialogFolder
            ? dialogFolder->GetFolder(OptionsFolderName.IsEmpty() ? KV_String(DefaultOptionsFolderName)
                                                                  : OptionsFolderName)
            : nullptr;
    KV_AssertText(optionsFolder, "OptionsFolder", SourceFile);
    if (!optionsFolder)
        return;

    // The name goes into the dialog whole or not at all: a cut name would name another file.
    const KV_String initialName = FileName.GetPathName();
    // Equality is refused too, because one character of the buffer is needed for the closing NUL;
    // hence the message gives the size less one.
    if (static_cast<uint32_t>(initialName.GetLength()) >= FileNameBufferSize)
        throw KV_Exception(
            "File Name Too Long",
            KV_Format("The file name '{$1}' is longer than the {$2} characters a file dialog can "
                      "take.",
                      initialName, KV_ToString(int32_t(FileNameBufferSize - 1))));
    std::vector<char> buffer(FileNameBufferSize, '\0');
    // Copies no terminator: the buffer starts zero-filled and the check above leaves at least one
    // zero behind the name.
    std::memcpy(buffer.data(), initialName.GetCharPtr(), static_cast<size_t>(initialName.GetLength()));

    // The record below holds only pointers to the characters of this string and the next, so both
    // stay in scope until the dialog call is over.
    const KV_String filter = MakeFilterString(FilterOptions.Filters);
    const KV_String initialDirectory = InitialDirectory.IsEmpty()
                                           ? KV_GetString(optionsFolder, DirectoryKey, KV_String())
                                           : InitialDirectory;

    OPENFILENAMEA ofn;
    std::memset(&ofn, 0, sizeof ofn);
    // Selects the older, shorter layout of the record, without the members added at its end later.
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.hwndOwner = DialogOwner();
    ofn.hInstance = KVLOW_WIN_GetInstanceHandle();
    ofn.lpstrFilter = filter.IsEmpty() ? nullptr : filter.GetCharPtr();
    if (FilterOptions.SelectedFilter != nullptr) {
        KVF_FilterInfoStruct wanted;
        wanted.UserData = FilterOptions.SelectedFilter;
        // nFilterIndex counts from 1, so a filter at list index 2 is passed as 3. Without a
        // selection it stays 0 from the memset.
        ofn.nFilterIndex = static_cast<DWORD>(FilterOptions.Filters.GetIndexOfElement(wanted) + 1);
    }
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = FileNameBufferSize;
    ofn.lpstrInitialDir = OptionalText(initialDirectory);
    ofn.lpstrTitle = OptionalText(Title);
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_LONGNAMES;
    if (FileMustExist)
        ofn.Flags |= OFN_FILEMUSTEXIST;
    if (VerifyOnOverwrite)
        ofn.Flags |= OFN_OVERWRITEPROMPT;
    ofn.lpstrDefExt = OptionalText(DefaultExtension);

    switch (QueryMode) {
    case QueryMode_Open:
        KVLOW_COMMDLG::GetOpenFileNameA(&ofn);
        break;
    case QueryMode_Save:
        KVLOW_COMMDLG::GetSaveFileNameA(&ofn);
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        // An unknown mode leaves before the read-back, so the file name, stored directory and
        // selected filter keep their values.
        return;
    }

    // Guarantees an end for the string read from the buffer on the next line, whatever the dialog
    // wrote.
    buffer.back() = '\0';
    FileName = KV_FileName(KV_String(buffer.data()));
    // Made absolute before its folder is stored, so the remembered directory doesn't depend on the
    // current one.
    FileName = KV_FileName(FileName.GetAbsolutePathName());
    KV_SetString(optionsFolder, DirectoryKey, FileName.GetPath());
    FilterOptions.SelectedFilter = nullptr;
    DWORD position = 0;
    for (KV_Iterator<KVF_FilterInfoStruct> f = FilterOptions.Filters.GetIterator(); f.IsValid();
         f.Increment()) {
        // Counts from 1 to match nFilterIndex: with an index of 2, the second filter's user data
        // becomes the selection. An index of 0 matches none and leaves the selection null, as does
        // a filter whose user data is null.
        if (++position == ofn.nFilterIndex)
            FilterOptions.SelectedFilter = f.Value().UserData;
    }
}

// ---- Font query ----

KVF_FontQueryDialogBox::KVF_FontQueryDialogBox()
    : Font(KVR_AbstractFont::StandardTypeface_TimesNewRoman, 12, 400, KVR_AbstractFont::ItalicStyle_Normal,
           0) {}

void KVF_FontQueryDialogBox::Run() {
    KV_TRACE_FUNCTION();
    // The same device context serves the conversion to a LOGFONT and back, so its height is
    // interpreted at one resolution both ways.
    const HDC dc = KVF_GetMetricDC().GetDC();
    LOGFONTA logFont;
    std::memset(&logFont, 0, sizeof logFont);
    Font.WriteStateToLogFontStruct(&logFont, dc, 0);

    CHOOSEFONTA cf;
    std::memset(&cf, 0, sizeof cf);
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = DialogOwner();
    cf.lpLogFont = &logFont;
    // The dialog's point size is in tenths of a point: 12 points go in as 120, and a returned 105
    // is read back as 10.5.
    cf.iPointSize = static_cast<INT>(Font.GetHeightInPoints() * 10);
    // CF_INITTOLOGFONTSTRUCT makes the dialog start from the current font; without it the LOGFONT
    // filled above would not set the initial choice.
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FORCEFONTEXIST;
    cf.hInstance = KVLOW_WIN_GetInstanceHandle();
    cf.nFontType = SCREEN_FONTTYPE;
    KVLOW_COMMDLG::ChooseFontA(&cf);

    Font.ReadStateFromLogFontStruct(&logFont, dc, 0);
    // Comes after the LOGFONT is read so that the dialog's own point size has the last word on the
    // height.
    Font.SetHeightInPoints(static_cast<float>(cf.iPointSize) / 10.0f);
}
