/*
 * Asks the user for the name of a file to open or save and fills in the answer to an OPENFILENAMEA
 * request. KVF_AskFileName runs a FileDialogBox on the stack and reads its Chosen members
 * afterwards. Changes of folder, filter or typed wildcard all go through ShowFolder, which reads
 * the folder again and refills the list and the Look-in box. List selections are written into the
 * name field as text, and RespondToOKButton turns that text into paths, checks them and accepts
 * the dialog. The recent places are shared by all dialogs of the process.
 */
#include "KVF_FileDialog.h"

#include "KVF_ButtonGlyph.h"
#include "KVF_Canvas.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVF_UnlimitedSize.h"
#include "KVLOW_SHLOBJ.h"
#include "KVLOW_WINBASE.h"
#include "KV_Exception.h"
#include "KV_List.h"

#include <w32_kernel.h>
#include <w32si_codepage.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <strings.h>

namespace {

// How many recent places the Look-in list keeps.
constexpr size_t MaxRecentPlaces = 8;
// The file list's size in average characters and rows.
constexpr int32_t ListColumns = 80, ListRows = 14;
// The columns of a row, in average characters, from the row's right edge: the date, a gap, the size
// (right-aligned to its end) and a gap; the name takes the rest, so that a wider list shows longer
// names whole.
constexpr int32_t DateChars = 17, DateGap = 2, SizeChars = 11, SizeGap = 1;
// 17 + 2 + 11 + 1 = 31 characters, so a list 80 characters wide leaves 49 for the name, less the
// margin.
constexpr int32_t ColumnsAfterName = DateChars + DateGap + SizeChars + SizeGap;

std::vector<std::string> &RecentPlaces() {
    // Lives as long as the program and is not stored anywhere.
    static std::vector<std::string> places;
    return places;
}

void RememberPlace(const std::string &folder) {
    std::vector<std::string> &places = RecentPlaces();
    // A folder already on the list moves to the front instead of appearing twice. The comparison
    // is by text, so folders should come in the form Normal gives them.
    places.erase(std::remove(places.begin(), places.end(), folder), places.end());
    places.insert(places.begin(), folder);
    if (places.size() > MaxRecentPlaces)
        places.resize(MaxRecentPlaces);
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// A path with '/' separators, "." and ".." resolved and no separator at its end (but "/").
std::string Normal(const std::string &path) {
    // "/a/./b\..\c/" becomes "/a/c". The work is on the text alone: the disk is not read and links
    // are not followed. An empty path becomes ".".
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    std::string n = std::filesystem::path(p).lexically_normal().generic_string();
    while (n.size() > 1 && n.back() == '/')
        n.pop_back();
    return n.empty() ? "." : n;
}

std::string Join(const std::string &folder, const std::string &name) {
    // A name that starts at the root replaces the folder; otherwise Join("/a", "b") is "/a/b" and
    // Join("/a", "..") is "/".
    if (!name.empty() && IsSeparator(name.front()))
        return Normal(name);
    return Normal(folder + "/" + name);
}

// The path a typed or pasted name stands for: inside the folder shown unless it starts at the root,
// its double quotes and backslashes read as the command line reads an argument's, so that a name
// typed as the system spells it (`Copy "Q".case`, a folder holding a backslash) is that name, and a
// backslash of a path written on Windows still separates folders.
std::string TypedPath(const std::string &folder, const std::string &name) {
    const std::string joined = !name.empty() && IsSeparator(name.front()) ? name : folder + "/" + name;
    return Normal(W32SI_TypedPathToProgramPath(joined));
}

// A name typed as "~" or "~/..." stands for the user's home folder, as in a shell.
std::string WithHomeFolder(const std::string &name) {
    // The rfind from position 0 tests for a prefix. A name such as "~other" is not expanded, and
    // neither is one with a "~" further in.
    if (name != "~" && name.rfind("~/", 0) != 0)
        return name;
    char home[MAX_PATH] = "";
    // Without a home folder the name stays as typed, "~" included.
    if (KVLOW_SHLOBJ::SHGetFolderPathA(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, home) != S_OK ||
        !home[0])
        return name;
    // Drops the "~" and keeps the slash, so "~/x" becomes the home folder followed by "/x".
    return std::string(home) + name.substr(1);
}

std::string ParentOf(const std::string &folder) {
    // Expects a path from Normal: "/a/b" gives "/a", "/a" gives "/" and "/" gives itself. A path
    // without a slash is its own parent too, and FillLookIn uses that to end its loop.
    const size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos)
        return folder;
    return slash == 0 ? "/" : folder.substr(0, slash);
}

std::string BaseName(const std::string &path) {
    // Takes both separators, since it also gets names as typed or passed in by the caller. A path
    // that ends in one gives an empty name.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The plain call: a missing path is an answer here, not a failure.
DWORD AttributesOf(const std::string &path) {
    return ::GetFileAttributesA(path.c_str());
}

bool IsFolder(const std::string &path) {
    const DWORD a = AttributesOf(path);
    // The failure value has all bits set, the directory bit among them, so it must be ruled out
    // first. A missing path is therefore neither a folder nor a file.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::string &path) {
    const DWORD a = AttributesOf(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool HasWildcard(const std::string &text) {
    return text.find_first_of("*?") != std::string::npos;
}

// Matches the whole name, ignoring case. For "ab.c" and "a*.c" the letter a matches, then the star
// tries ".c" against "b.c", which fails, and against ".c", which succeeds.
bool MatchFrom(const char *name, const char *pattern) {
    for (; *pattern; ++pattern, ++name) {
        if (*pattern == '*') {
            // The star may stand for nothing, so the first try is at the current letter and the
            // last at the end of the name, where a closing star still matches.
            for (const char *rest = name;; ++rest) {
                if (MatchFrom(rest, pattern + 1))
                    return true;
                if (!*rest)
                    return false;
            }
        }
        if (!*name)
            return false;
        // The casts keep letters above 127 from reaching tolower as negative values, which it does
        // not allow.
        if (*pattern != '?' && std::tolower((unsigned char)*pattern) != std::tolower((unsigned char)*name))
            return false;
    }
    return *name == '\0';
}

std::string DateText(const FILETIME &modified) {
    FILETIME local{};
    SYSTEMTIME t{};
    // The file time is in UTC and is shown in local time. A time that cannot be converted leaves
    // the column blank.
    if (!::FileTimeToLocalFileTime(&modified, &local) || !::FileTimeToSystemTime(&local, &t))
        return std::string();
    char text[32];
    // Zero padding keeps the text at 16 characters for four-digit years, one less than DateChars.
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u", unsigned(t.wYear), unsigned(t.wMonth),
                  unsigned(t.wDay), unsigned(t.wHour), unsigned(t.wMinute));
    return text;
}

KVF_Coordinate AverageCharWidth() {
    // The width of an "x" in the control font is the unit for both the list's size and its
    // columns, so the two change together with the font.
    KVR_DeviceContext dc = KVF_GetMetricDC();
    return KVF_GetFontMetric(KVF_FontMetric_Control).GetSize("x", dc.GetDC()).x;
}

} // namespace

KVF_FileDialogRowColumns KVF_FileDialogLayOutRow(const KV_Rectangle<int32_t> &row, int32_t ch,
                                                 int32_t margin) {
    KVF_FileDialogRowColumns c;
    // Laid out from the right: for a row 640 wide at 0 with ch 8 and margin 2, the date starts at
    // 640 - 136 = 504, the size at 504 - 104 = 400 with width 88, ending 16 before the date, and
    // the name gets 400 - 8 - 2 = 390 from 2.
    const int32_t right = row.x + row.width;
    c.Date = KV_Rectangle<int32_t>(right - DateChars * ch, row.y, DateChars * ch, row.height);
    c.Size = KV_Rectangle<int32_t>(c.Date.x - (DateGap + SizeChars) * ch, row.y, SizeChars * ch, row.height);
    // In a very narrow row the other columns use up the space, and the name's width stops at 0
    // instead of going negative.
    c.Name = KV_Rectangle<int32_t>(row.x + margin, row.y,
                                   std::max(0, c.Size.x - SizeGap * ch - row.x - margin), row.height);
    return c;
}

namespace {

// ---- The file list ----

// One row: the name (a folder's with a '/' after it), the size and the date of change.
class FileListElement : public KVF_StringListGlyphElement {
public:
    // Keeps a copy, because the vector ShowFolder reads the entries from is gone once the list is
    // filled.
    explicit FileListElement(const KVF_FileDialogEntry &entry) : Entry(entry) {}
    const KVF_FileDialogEntry &GetEntry() const { return Entry; }
    // The slash is for display only; paths are built from GetEntry().Name, which has none.
    KV_String GetText() const override { return (Entry.Name + (Entry.Folder ? "/" : "")).c_str(); }
    KVF_Coordinate GetWidth() const override {
        // The whole name and the columns after it; a list narrower than that scrolls sideways.
        return KVF_StringListGlyphElement::GetWidth() + ColumnsAfterName * AverageCharWidth() +
               KVF_GetSizeMetric(KVF_SizeMetric_Space2).x;
    }
    void DrawSelf(KVF_Canvas &canvas, const KV_Rectangle<long> &r,
                  const KVF_ListGlyphElementDrawState &state) const override {
        const KVF_Rectangle row(int32_t(r.x), int32_t(r.y), int32_t(r.width), int32_t(r.height));
        SetStandardColors(canvas, state);
        canvas.Fill(row);
        if (state.FocusState == KVF_ListGlyphElementDrawState::FocusState_FocusElement &&
            DrawFocusIndicator())
            canvas.DrawFocusIndicator(row);
        canvas.SetFont(KVF_GetFontMetric(KVF_FontMetric_Control));
        const KVF_FileDialogRowColumns columns =
            KVF_FileDialogLayOutRow(row, AverageCharWidth(), KVF_GetSizeMetric(KVF_SizeMetric_Space2).x);
        canvas.Draw(GetText(), columns.Name, KVF_Canvas::HJustify_Left, KVF_Canvas::VJustify_Center);
        // A folder's size column stays empty.
        if (!Entry.Folder)
            canvas.Draw(KVF_FileDialogSizeText(Entry.Size).c_str(), columns.Size, KVF_Canvas::HJustify_Right,
                        KVF_Canvas::VJustify_Center);
        canvas.Draw(DateText(Entry.Modified).c_str(), columns.Date, KVF_Canvas::HJustify_Left,
                    KVF_Canvas::VJustify_Center);
    }

private:
    KVF_FileDialogEntry Entry;
};

class FileDialogBox;

// The folder's contents: a double click opens a folder or chooses a file; with several allowed,
// Ctrl+click adds a file to the choice or takes it away.
class FileListGlyph : public KVF_ListGlyph {
public:
    FileListGlyph(FileDialogBox &dialog, bool several)
        : KVF_ListGlyph(ListMode_Flat), Dialog(dialog), Several(several) {
        SetNodeBitmapSet(ListNodeBitmapSet_Plain);
        const KVF_Coordinate ch = AverageCharWidth();
        KVR_DeviceContext dc = KVF_GetMetricDC();
        const KVF_Coordinate line = KVF_GetFontMetric(KVF_FontMetric_Control).GetSize("M", dc.GetDC()).y;
        const KV_Point<int32_t> size(ListColumns * ch, ListRows * (line + 2));
        SetDesiredSize(size, KV_Point<int32_t>(size.x / 2, size.y / 2),
                       KV_Point<int32_t>(size.x * 4, size.y * 4));
    }
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    // Null when no row has the focus, as in an empty list.
    const FileListElement *FocusEntry() const {
        return dynamic_cast<const FileListElement *>(GetFocusElement());
    }

private:
    FileDialogBox &Dialog;
    bool Several;
};

// ---- The dialog ----

class FileDialogBox : public KVF_StandardDialogBox {
public:
    FileDialogBox(int kind, const OPENFILENAMEA &ofn);

    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override;
    // The name field starts with the focus, so a name can be typed at once.
    KVF_ControlGlyph *Init_GetInitiallySelectedControl() override { return NameEdit; }
    void RespondToControlChange(KVF_NotificationMessage &message) override;
    void RespondToOKButton() override;

    // Shows a folder's contents; false (with the folder unchanged) when it cannot be read.
    bool ShowFolder(const std::string &folder);
    // The list's double click on an entry: a folder opens, a file is chosen.
    void Activate(const FileListElement &element);

    // The answer after OK: one full path, or the folder and the names for several files.
    std::string ChosenFile;
    // Stays empty for a single file, which is how KVF_AskFileName tells the two kinds of answer
    // apart.
    std::vector<std::string> ChosenNames;
    // Counts from 1, as nFilterIndex does, so Filters is indexed with one less.
    DWORD ChosenFilter = 0;
    const std::string &GetFolder() const { return Folder; }

private:
    bool Saving() const { return Kind == W32SI_DIALOG_SAVEFILE; }
    std::vector<std::string> CurrentPatterns() const;
    void FillLookIn();
    void TakeNamesFromList();
    std::vector<std::string> TypedNames() const;
    std::string WithDefaultExtension(const std::string &path) const;
    // Checks one chosen path against the caller's flags; false when the dialog stays open.
    bool Acceptable(const std::string &path);

    int Kind;
    // A reference to the caller's record, which must outlive the dialog.
    const OPENFILENAMEA &Record;
    std::vector<KVF_FileDialogFilter> Filters;
    std::string Folder;
    std::string TypedPattern; // a wildcard typed into the name field, shown instead of the filter's
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *LookIn = nullptr;
    KVF_ButtonGlyph *UpButton = nullptr;
    FileListGlyph *List = nullptr;
    KVF_TextEditGlyph *NameEdit = nullptr;
    // Stays null when the caller gave no filters, so it is tested before use.
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *TypeDropdown = nullptr;
};

void FileListGlyph::HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) {
    if (!secondTry && IsEnabled()) {
        const KVF_Point p = ClientToGlyph(message.Location);
        if (auto *element =
                dynamic_cast<FileListElement *>(PerformElementHitCheck(KV_Point<long>(p.x, p.y)))) {
            // Marked before Activate, which may accept the dialog or refill the list the element
            // sits in; neither is used afterwards.
            message.SetHandled();
            Dialog.Activate(*element);
            return;
        }
    }
    KVF_ListGlyph::HandleMouseLeftDoubleClick(message, secondTry);
}

void FileListGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    // Ctrl+click is taken over only where several files are allowed; other clicks, and Ctrl+click
    // on a folder, go on to the list's own handling.
    if (Several && secondTry && message.Control && !message.Shift && !message.Alt && IsEnabled()) {
        const KVF_Point p = ClientToGlyph(message.Location);
        auto *element = dynamic_cast<FileListElement *>(PerformElementHitCheck(KV_Point<long>(p.x, p.y)));
        if (element && !element->GetEntry().Folder) {
            // Calls the control's handler and passes over KVF_ListGlyph's, so that the rest of the
            // choice is kept while this one row is toggled.
            KVF_ControlGlyph::HandleMouseLeftDown(message, secondTry);
            message.SetHandled();
            SetFocus(element, false);
            ToggleSelect(element, false);
            // Announces the change, so that the dialog writes the new choice into the name field.
            DispatchListChangeNotification(NotificationStimulus_Mouse);
            return;
        }
    }
    KVF_ListGlyph::HandleMouseLeftDown(message, secondTry);
}

// The folder the dialog opens in: the caller's, else the one of the file it names, else the
// current folder.
std::string InitialFolder(const OPENFILENAMEA &ofn) {
    if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir)
        return Normal(ofn.lpstrInitialDir);
    const std::string file = ofn.lpstrFile ? ofn.lpstrFile : "";
    const size_t slash = file.find_last_of("/\\");
    // "/x.txt" gives "/", while a bare "x.txt" names no folder and leaves the choice to the
    // current one.
    if (slash != std::string::npos)
        return Normal(slash == 0 ? "/" : file.substr(0, slash));
    char current[MAX_PATH] = "";
    if (::GetCurrentDirectoryA(MAX_PATH, current) > 0)
        return Normal(current);
    return "/";
}

FileDialogBox::FileDialogBox(int kind, const OPENFILENAMEA &ofn)
    : KVF_StandardDialogBox(Modal,
                            ofn.lpstrTitle && *ofn.lpstrTitle
                                ? KV_String(ofn.lpstrTitle)
                                : KV_String(kind == W32SI_DIALOG_SAVEFILE ? "Save As" : "Open"),
                            ButtonsBelowRight, false),
      Kind(kind), Record(ofn), Filters(KVF_ParseFileDialogFilters(ofn.lpstrFilter)),
      Folder(InitialFolder(ofn)) {
    // May be 0 or past the end here; Init_AddClientControls brings it into range once it knows
    // there are filters.
    ChosenFilter = ofn.nFilterIndex;
}

KVF_Glyph *LabelGlyph(const char *text) {
    return new KVF_InlineStoredLabelGlyph(text);
}

void FileDialogBox::Init_AddClientControls(KVF_ColumnGlyph *organizer) {
    const KVF_Coordinate gap = KVF_GetSizeMetric(KVF_SizeMetric_Space8).x;
    LookIn = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(
        KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    UpButton = new KVF_StandardTextButtonGlyph("&Up", KVF_ButtonGlyph::ToggleMode_OneState,
                                               KVF_ButtonGlyph::State_Up);
    auto *top = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    top->AddToRightEdge(LabelGlyph("Look &in:  "));
    top->AddToRightEdge(LookIn);
    top->AddToRightEdge(new KVF_HorizontalGlueGlyph(gap, gap, KVF_UnlimitedSize));
    top->AddToRightEdge(UpButton);
    organizer->AddToBottom(top);
    organizer->AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space8));

    // Several files can be chosen only when opening, whatever the flag says for a save.
    List = new FileListGlyph(*this, !Saving() && (Record.Flags & OFN_ALLOWMULTISELECT));
    organizer->AddToBottom(List);
    organizer->AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space8));

    NameEdit = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    NameEdit->SetFixedSize(40, 1, KVF_TextEditGlyph::HorizontallyStretchable,
                           KVF_TextEditGlyph::VerticallyFixed);
    // Only the last part of the caller's name is shown; its folder serves InitialFolder when no
    // initial folder is given.
    const std::string initial = Record.lpstrFile ? BaseName(Record.lpstrFile) : "";
    NameEdit->SetValue(initial.c_str());
    auto *name = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    name->AddToRightEdge(LabelGlyph("File &name:     "));
    name->AddToRightEdge(NameEdit);
    organizer->AddToBottom(name);
    if (!Filters.empty()) {
        TypeDropdown = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(
            KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
        for (const KVF_FileDialogFilter &filter : Filters)
            TypeDropdown->AddElement(filter.Description.c_str());
        // An index outside the filters selects the first one. This has to be settled before
        // ShowFolder below, which reads the patterns through it.
        if (ChosenFilter < 1 || ChosenFilter > Filters.size())
            ChosenFilter = 1;
        TypeDropdown->SetValueByIndex(long(ChosenFilter) - 1);
        auto *type = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        type->AddToRightEdge(LabelGlyph("Files of &type:  "));
        type->AddToRightEdge(TypeDropdown);
        type->AddToRightEdge(new KVF_HorizontalGlueGlyph());
        organizer->AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space4));
        organizer->AddToBottom(type);
    }
    // ShowFolder fills the Look-in box itself when it succeeds. If the folder is missing, the box
    // is still filled so that the user can move to a folder above or a recent one.
    if (!ShowFolder(Folder))
        FillLookIn();
}

std::vector<std::string> FileDialogBox::CurrentPatterns() const {
    // A typed wildcard takes the place of the chosen filter. An empty result means no restriction:
    // KVF_ReadFileDialogFolder then lists every file type.
    if (!TypedPattern.empty())
        return {TypedPattern};
    if (Filters.empty() || ChosenFilter < 1 || ChosenFilter > Filters.size())
        return {};
    return Filters[ChosenFilter - 1].Patterns;
}

// The Look-in list: the folder shown, each folder above it, then the recent places.
void FileDialogBox::FillLookIn() {
    KV_List<KV_String> places;
    // For "/a/b" this adds "/a/b", "/a" and "/", and stops there because "/" is its own parent.
    for (std::string f = Folder;; f = ParentOf(f)) {
        places.AddToTail(f.c_str());
        if (ParentOf(f) == f)
            break;
    }
    for (const std::string &recent : RecentPlaces())
        if (!places.Contains(recent.c_str()))
            places.AddToTail(recent.c_str());
    LookIn->SetElements(places.GetIterator());
    // The value is set after the elements, so the folder shown is among them. The box is sized by
    // its widest element, hence the Resize.
    LookIn->SetValue(Folder.c_str());
    LookIn->Resize();
}

bool FileDialogBox::ShowFolder(const std::string &folder) {
    if (!IsFolder(folder))
        return false;
    // The argument may be Folder itself, as when only the filter changed. Normal returns a new
    // string and the argument is not read afterwards.
    Folder = Normal(folder);
    List->Clear();
    for (const KVF_FileDialogEntry &entry : KVF_ReadFileDialogFolder(Folder, CurrentPatterns()))
        List->InsertAsLastRoot(new FileListElement(entry));
    // Nothing is chosen until the person chooses: the name field keeps what was typed.
    if (!List->IsEmpty()) {
        // Focus first, then unselect: the keyboard has a row to start from, and any selection made
        // along with the focus is taken back.
        List->SetFocusToTopElement();
        List->UnselectAll();
    }
    FillLookIn();
    return true;
}

void FileDialogBox::Activate(const FileListElement &element) {
    if (element.GetEntry().Folder) {
        // Join builds the new path before ShowFolder clears the list that holds the element.
        ShowFolder(Join(Folder, element.GetEntry().Name));
        return;
    }
    // A file takes the same way as a typed name, so a double click passes the same checks as OK.
    NameEdit->SetValue(element.GetEntry().Name.c_str());
    RespondToOKButton();
}

// A file chosen in the list goes into the name field; several chosen show as "a" "b".
void FileDialogBox::TakeNamesFromList() {
    std::vector<std::string> names;
    for (KVF_ListGlyphElement *e = List->GetFirst(); e; e = List->GetNext(e, KVF_ListGlyph::Subset_All)) {
        auto *file = dynamic_cast<FileListElement *>(e);
        if (file && file->IsSelected() && !file->GetEntry().Folder)
            names.push_back(file->GetEntry().Name);
    }
    // With no file selected the field keeps what was typed; selected folders do not count.
    if (names.empty())
        return;
    // One name goes in bare. Two become "a.txt" "b.txt", the quoted form that TypedNames splits
    // again.
    std::string text = names.size() == 1 ? names.front() : std::string();
    if (names.size() > 1)
        for (const std::string &n : names)
            text += (text.empty() ? "\"" : " \"") + n + "\"";
    NameEdit->SetValue(text.c_str());
}

// Each change is taken once: the dialog hears of it on both tries unless it is marked handled.
void FileDialogBox::RespondToControlChange(KVF_NotificationMessage &message) {
    if (auto *up = dynamic_cast<KVF_ButtonUpNotificationMessage *>(&message)) {
        if (up->GetButton() == UpButton) {
            message.SetHandled();
            // At the root the parent is the root again, so the press just reads it anew.
            ShowFolder(ParentOf(Folder));
        }
        return;
    }
    auto *change = dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message);
    if (!change)
        return;
    if (change->GetControl() == List) {
        message.SetHandled();
        TakeNamesFromList();
    } else if (change->GetControl() == LookIn) {
        message.SetHandled();
        const std::string chosen = LookIn->GetValue().GetCharPtr();
        // Picking the folder already shown does nothing.
        if (chosen != Folder && !ShowFolder(chosen))
            KVF_DisplayMessage(KV_String("The folder '") + chosen.c_str() + "' cannot be opened.", "Look In",
                               KVF_SimpleMessageDialogBox::PredefinedBitmap_Warning);
    } else if (TypeDropdown && change->GetControl() == TypeDropdown) {
        message.SetHandled();
        // The dropdown counts from 0, ChosenFilter from 1.
        ChosenFilter = DWORD(TypeDropdown->GetValueByIndex() + 1);
        // A wildcard typed earlier would otherwise go on hiding the filter just chosen.
        TypedPattern.clear();
        ShowFolder(Folder);
    }
}

// The names typed: one, or several each in double quotes when several may be chosen. A name that
// does not start with a double quote is one name, its double quotes letters of it.
std::vector<std::string> FileDialogBox::TypedNames() const {
    const std::string text = NameEdit->GetValue().GetCharPtr();
    std::vector<std::string> names;
    const size_t start = text.find_first_not_of(' ');
    if (start != std::string::npos && text[start] == '"' && List && !Saving() &&
        (Record.Flags & OFN_ALLOWMULTISELECT)) {
        // For "a" "b c" the first pair is at 0 and 2 and gives a; the search resumes at 3, finds
        // the pair at 4 and 8 and gives b c. Text between pairs is ignored, an empty pair is
        // skipped and a quote without a partner ends the list.
        for (size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at)) {
            const size_t end = text.find('"', at + 1);
            if (end == std::string::npos)
                break;
            if (end > at + 1)
                names.push_back(WithHomeFolder(text.substr(at + 1, end - at - 1)));
            at = end + 1;
        }
        return names;
    }
    // Spaces around a single name are dropped, those inside it kept. A field that is blank gives
    // no names at all.
    const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    if (first != std::string::npos)
        names.push_back(WithHomeFolder(text.substr(first, last - first + 1)));
    return names;
}

std::string FileDialogBox::WithDefaultExtension(const std::string &path) const {
    const std::string extension = W32SI_FileDialogDefaultExtension(&Record, ChosenFilter);
    // Only the last part of the path is searched for a dot: with the extension txt, "/v1.2/report"
    // becomes "/v1.2/report.txt", while "report.md" stays as it is.
    if (extension.empty() || BaseName(path).find('.') != std::string::npos)
        return path;
    return path + "." + extension;
}

bool FileDialogBox::Acceptable(const std::string &path) {
    const std::string shown = path;
    if (!Saving() && (Record.Flags & OFN_FILEMUSTEXIST) && !IsFile(path))
        ReportValidationError("File Not Found",
                              KV_String(shown.c_str()) +
                                  "\nFile not found.\nCheck the file name and try again.",
                              NameEdit, nullptr);
    // A save into a folder that does not exist could only fail once the dialog has closed.
    if ((Saving() || (Record.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST))) && !IsFolder(ParentOf(path)))
        ReportValidationError("Path Not Found",
                              KV_String(ParentOf(path).c_str()) +
                                  "\nPath does not exist.\nCheck the path and try again.",
                              NameEdit, nullptr);
    // Must come before the question about replacing, which is for existing files only.
    if (Saving() && IsFolder(path))
        ReportValidationError("Not a File",
                              KV_String(shown.c_str()) + "\nis a folder. Type the name of a file.", NameEdit,
                              nullptr);
    if (Saving() && (Record.Flags & OFN_OVERWRITEPROMPT) && IsFile(path)) {
        // No is the preselected button, so a hasty Enter does not replace the file.
        KVF_YesOrNoDialogBox ask(
            KV_String(BaseName(path).c_str()) + " already exists.\nDo you want to replace it?",
            "Confirm Save As", KVF_YesOrNoDialogBox::SelectedButton_No, false, "&Yes", "&No", KV_String());
        try {
            ask.Run();
        } catch (const KV_CancelCurrentOperationException &) {
            // Cancelling the question counts as No: the exception stops here and the file dialog
            // stays open.
            return false;
        }
        return ask.AnswerWasYes();
    }
    return true;
}

void FileDialogBox::RespondToOKButton() {
    // Enter on a folder in the list opens it.
    const FileListElement *focus = List->IsOnFocusPath() ? List->FocusEntry() : nullptr;
    // Tested before the name field, so a name still standing there does not keep Enter from
    // opening the folder.
    if (focus && focus->GetEntry().Folder) {
        Activate(*focus);
        return;
    }
    const std::vector<std::string> names = TypedNames();
    if (names.empty()) {
        if (focus) {
            // With an empty field the focused file is taken: Activate writes its name there and
            // calls this method again, which then finds a name.
            Activate(*focus);
            return;
        }
        // The steps below need at least one name, since they take paths.front(); they count on
        // this call not returning.
        ReportValidationError("No File Name", "Type the name of a file, or choose one in the list.", NameEdit,
                              nullptr);
    }
    if (names.size() == 1) {
        const std::string path = TypedPath(Folder, names.front());
        // The folder test precedes the wildcard test, so a folder whose name holds a star can
        // still be opened. The field is emptied because its text has been used up.
        if (IsFolder(path)) {
            NameEdit->SetValue(KV_String());
            ShowFolder(path);
            return;
        }
        if (HasWildcard(names.front())) {
            TypedPattern = BaseName(names.front());
            const std::string folder = ParentOf(path);
            if (!ShowFolder(folder))
                ShowFolder(Folder);
            return;
        }
    }
    std::vector<std::string> paths;
    for (const std::string &n : names) {
        // The extension is added before the checks, so that the tests for existing files see the
        // name that will be returned.
        paths.push_back(WithDefaultExtension(TypedPath(Folder, n)));
        if (!Acceptable(paths.back()))
            return;
    }
    // Names may be left from an earlier OK that was refused halfway.
    ChosenNames.clear();
    ChosenFile = paths.front();
    if (paths.size() > 1) {
        // Several files come back in the folder of the first; one named elsewhere is refused.
        const std::string folder = ParentOf(paths.front());
        for (const std::string &p : paths) {
            // A comparison of text, which works because the paths have all been through Normal.
            if (ParentOf(p) != folder)
                ReportValidationError("Several Folders", "The files chosen together must be in one folder.",
                                      NameEdit, nullptr);
            ChosenNames.push_back(BaseName(p));
        }
    }
    // Only an accepted choice is remembered; folders merely looked at are not.
    RememberPlace(ParentOf(ChosenFile));
    KVF_StandardDialogBox::RespondToOKButton();
}

} // namespace

std::vector<KVF_FileDialogFilter> KVF_ParseFileDialogFilters(const char *filterText) {
    std::vector<KVF_FileDialogFilter> filters;
    if (!filterText)
        return filters;
    // The text is pairs of strings, each ended by a zero byte, with an empty string after the
    // last. "Text", "*.txt; *.md" gives the description Text with the patterns "*.txt" and "*.md".
    for (const char *p = filterText; *p;) {
        KVF_FileDialogFilter filter;
        filter.Description = p;
        p += std::strlen(p) + 1;
        // A description without patterns after it is dropped and ends the list.
        if (!*p)
            break;
        const std::string patterns = p;
        p += patterns.size() + 1;
        size_t start = 0;
        // The last pattern has no semicolon: end becomes the size, start passes it by one and the
        // loop stops.
        while (start <= patterns.size()) {
            size_t end = patterns.find(';', start);
            if (end == std::string::npos)
                end = patterns.size();
            std::string one = patterns.substr(start, end - start);
            // For a piece of blanks alone the first erase removes everything, and the second then
            // works on an empty string. Such pieces are not kept.
            one.erase(0, one.find_first_not_of(' '));
            one.erase(one.find_last_not_of(' ') + 1);
            if (!one.empty())
                filter.Patterns.push_back(one);
            start = end + 1;
        }
        filters.push_back(filter);
    }
    return filters;
}

bool KVF_FileDialogNameMatches(const std::string &name, const std::string &pattern) {
    // By Windows custom "*.*" means every file, also one without a dot, which the plain match
    // would refuse.
    if (pattern == "*.*")
        return true;
    return MatchFrom(name.c_str(), pattern.c_str());
}

std::vector<KVF_FileDialogEntry> KVF_ReadFileDialogFolder(const std::string &folder,
                                                          const std::vector<std::string> &patterns) {
    std::vector<KVF_FileDialogEntry> folders, files;
    WIN32_FIND_DATAA found{};
    const std::string search = folder + (folder.empty() || IsSeparator(folder.back()) ? "*" : "/*");
    HANDLE h = KVLOW_WINBASE::FindFirstFileA(search.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return {};
    do {
        KVF_FileDialogEntry e;
        e.Name = found.cFileName;
        // Leaves out names that start with a dot, "." and ".." among them. The continue still goes
        // through the loop's condition, so the search moves on.
        if (e.Name.empty() || e.Name.front() == '.')
            continue;
        e.Folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // The size comes in two 32-bit halves. The high one is widened before the shift, so files
        // of 4 GB and more keep their size.
        e.Size = (uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        e.Modified = found.ftLastWriteTime;
        // Patterns apply to files only; folders are always listed, so that the user can move on
        // through them.
        if (e.Folder) {
            folders.push_back(e);
        } else if (patterns.empty() ||
                   std::any_of(patterns.begin(), patterns.end(),
                               [&](const std::string &p) { return KVF_FileDialogNameMatches(e.Name, p); })) {
            files.push_back(e);
        }
    } while (KVLOW_WINBASE::FindNextFileA(h, &found));
    KVLOW_WINBASE::FindClose(h);
    auto byName = [](const KVF_FileDialogEntry &a, const KVF_FileDialogEntry &b) {
        const int c = strcasecmp(a.Name.c_str(), b.Name.c_str());
        // Names that differ only in case are ordered by their exact text, "Readme" before
        // "readme", so the order does not vary between readings.
        return c != 0 ? c < 0 : a.Name < b.Name;
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

std::string KVF_FileDialogSizeText(uint64_t bytes) {
    // Rounds up: 1 byte shows as 1 KB and 1536 bytes as 2 KB, while an empty file shows 0 KB.
    std::string digits = std::to_string((bytes + 1023) / 1024);
    // Works from the right so that the positions still to come do not shift: 1234567 gets a comma
    // at 4, then at 1, and becomes 1,234,567.
    for (int at = int(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(size_t(at), ",");
    return digits + " KB";
}

const std::vector<std::string> &KVF_FileDialogRecentPlaces() {
    // A reference to the live list, which changes when a later dialog is accepted.
    return RecentPlaces();
}

BOOL KVF_AskFileName(int kind, const OPENFILENAMEA &ofn, W32SI_CommonDialogAnswer *answer) {
    FileDialogBox dialog(kind, ofn);
    try {
        dialog.Run();
    } catch (const KV_CancelCurrentOperationException &) {
        // A cancel is an answer too: the function returns TRUE and confirm carries the refusal.
        answer->confirm = FALSE;
        return TRUE;
    }
    // The answer's texts live here until the provider is asked again.
    static std::string name, list;
    name = dialog.ChosenFile;
    answer->confirm = TRUE;
    answer->fileName = name.c_str();
    if (!dialog.ChosenNames.empty()) {
        // Builds the folder, then each name, each ended by a zero byte, and one more zero byte to
        // close the list. For one file fileNames is left untouched.
        list = ParentOf(dialog.ChosenFile) + '\0';
        for (const std::string &n : dialog.ChosenNames)
            list += n + '\0';
        list += '\0';
        answer->fileNames = list.data();
    }
    // Without filters there was no choice of type to report, so the index is left alone.
    if (ofn.lpstrFilter)
        answer->filterIndex = dialog.ChosenFilter;
    return TRUE;
}
