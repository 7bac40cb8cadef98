/*
 * Lets the user pick one image from a set, in a control that shows the current image and in a
 * dropdown that lists the set and can filter it by keywords. The control owns the entries and the
 * current index; the dropdown reads the entries by reference, and its rows hand an index back, so
 * a choice depends neither on names nor on row positions. Typed keys pass from the dropdown to the
 * search field, whose change notification starts a timer that refills the list. The chosen index
 * must be read while the dropdown is still open, since closing it drops the control's pointer to
 * it.
 */
#include "KVF_ImageSelectionGlyph.h"

#include "KVF_GlueGlyph.h"
#include "KVF_ImageDisplayGlyph.h"
#include "KVF_KeyCodes.h"
#include "KVF_LabelGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVLOW_Char.h"
#include "KV_Assert.h"
#include "KV_Iterator.h"
#include "KV_StringSubroutines.h"
#include "KV_Timer.h"

#include <algorithm>

namespace {

const char *const SourceFile = "lib/KVF/KVF_ImageSelectionGlyph";

// The search runs this long after the last key that changed the field.
const KV_ElapsedTime SearchDelay(200);

// The control shows this until the first image is added.
constexpr int32_t BlankImageSize = 32;
constexpr int32_t BlankImageBitsPerPixel = 24;

// The search field is this many characters wide.
constexpr int32_t SearchFieldWidthInCharacters = 16;

// A named row's text: the name between these margins.
const char *const NameMargin = "     ";

// What one search word scores in an image's keyword text: found anywhere, found as a whole word,
// found at the start of a word.
constexpr int32_t Score_Occurs = 10;
constexpr int32_t Score_WholeWord = 5;
constexpr int32_t Score_StartsWord = 1;

KVF_Coordinate SizeX(KVF_SizeMetricType metric) {
    return KVF_GetSizeMetric(metric).x;
}

// The search words of a keyword text: upper case, commas and spaces separate them.
std::vector<KV_String> SearchWords(const KV_String &keywordText) {
    // Score upper-cases the other side too, so the search ignores case.
    KV_String text = KV_ToUpper(keywordText);
    for (int32_t i = 0; i < text.GetLength(); ++i)
        if (text[i] == ',')
            text[i] = ' ';
    std::vector<KV_String> words;
    for (KV_ReadOnlyIterator<KV_String> piece = KV_GetStringLineIterator(text, ' ', 1); piece.IsValid();
         piece.Increment()) {
        const KV_String word = KV_StringSubs::StripWhiteSpace(piece.Value(), Strip_Both);
        // Separators in a row leave empty pieces, which are dropped: "oak, ,tree" gives OAK and
        // TREE. Text made only of commas and spaces gives no words, and LoadDropdownList then
        // lists every image.
        if (!word.IsEmpty())
            words.push_back(word);
    }
    return words;
}

// Adds up the points of each word; the three scores build on each other, because a whole word also
// starts a word. In " Oak Tree " the word OAK gets 10 + 5 + 1 = 16, TRE gets 10 + 1 = 11 and RE
// gets 10, so a search for "oak tre" scores 27. The words must already be upper case, as
// SearchWords returns them.
int32_t Score(const KV_String &keywordText, const std::vector<KV_String> &words) {
    const KV_String K = KV_ToUpper(keywordText);
    int32_t score = 0;
    for (const KV_String &word : words) {
        // A missing word adds nothing but does not rule the image out: the words are alternatives,
        // and an image with more of them ranks higher.
        if (!K.Contains(word.GetCharPtr()))
            continue;
        score += Score_Occurs;
        // The space in front matches the start of a word. AddImage puts a space before the name,
        // so the first word of the text is found this way too.
        KV_String startsWord(" ");
        startsWord += word;
        KV_String wholeWord = startsWord;
        wholeWord += ' ';
        if (K.Contains(wholeWord.GetCharPtr()))
            score += Score_WholeWord;
        if (K.Contains(startsWord.GetCharPtr()))
            score += Score_StartsWord;
    }
    return score;
}

// A row of the dropdown's list: the image, its name when the set has names, and the index of the
// image in the set, which is what choosing the row chooses.
class KVF_ImageListGlyphElement : public KVF_BitmapAndStringListGlyphElement {
public:
    KVF_ImageListGlyphElement(const KVR_Bitmap &bitmap, const KV_String &text, bool pseudoPixels,
                              int32_t index)
        : Bitmap(bitmap), Text(text), BitmapInPseudoPixels(pseudoPixels), Index(index) {}
    ~KVF_ImageListGlyphElement() override = default;

    int32_t GetIndex() const { return Index; }

    // A row without text is exactly as wide as its bitmap and the two margins; the base class
    // works out the width only for rows with text.
    KVF_Coordinate GetWidth() const override {
        if (!Text.IsEmpty())
            return KVF_BitmapAndStringListGlyphElement::GetWidth();
        return Cust_GetBitmapLeftMargin() + KVF_Coordinate(Cust_GetBitmapSize().x) +
               Cust_GetBitmapRightMargin();
    }
    // The dropdown's list never holds the keyboard focus itself, yet its rows must look as in a
    // focused list.
    void SetStandardColors(KVF_Canvas &canvas, const KVF_ListGlyphElementDrawState &state) const override {
        if (state.FocusState != KVF_ListGlyphElementDrawState::FocusState_ListNotFocused) {
            KVF_BitmapAndStringListGlyphElement::SetStandardColors(canvas, state);
            return;
        }
        // The state is const, so a copy is changed. KVF_ListGlyphElement treats every focus state
        // but ListNotFocused as focused, so OtherElement is enough to get the selection colours.
        KVF_ListGlyphElementDrawState shown = state;
        shown.FocusState = KVF_ListGlyphElementDrawState::FocusState_OtherElement;
        KVF_BitmapAndStringListGlyphElement::SetStandardColors(canvas, shown);
    }
    KV_String GetText() const override { return Text; }
    KVR_Bitmap GetBitmap(const KVF_ListGlyphElementDrawState *) const override { return Bitmap; }
    KVF_Coordinate Cust_GetBitmapLeftMargin() const override { return SizeX(KVF_SizeMetric_Space8); }
    KVF_Coordinate Cust_GetBitmapRightMargin() const override {
        return SizeX(KVF_SizeMetric_Space8) - SizeX(KVF_SizeMetric_Space3);
    }
    KVF_Coordinate Cust_GetVerticalSpacing() const override {
        return KVF_GetSizeMetric(KVF_SizeMetric_Space16).y;
    }
    bool Cust_SelectBitmap() const override { return true; }
    bool GetBitmapIsInPseudoPixels() const override { return BitmapInPseudoPixels; }

private:
    KVR_Bitmap Bitmap;
    KV_String Text;
    bool BitmapInPseudoPixels;
    // A position in the control's image array, not a row number: after a search the first row may
    // well carry index 7.
    int32_t Index;
};

// The keys that edit the search text: ASCII letters and digits, Backspace, the space and the comma.
bool IsSearchKey(const KVF_DownKeyMessage &message) {
    // Keys refused here, such as Up, Down and Alt combinations, take the ordinary route through
    // KVF_ColumnGlyph.
    if (message.Alt)
        return false;
    const char key = message.Key;
    return key == KVF_Key_Backspace || key == ' ' || key == ',' ||
           KVLOW_Char::HasClass(key, KVLOW_Char::CharClass_UpperCaseLetter |
                                         KVLOW_Char::CharClass_LowerCaseLetter | KVLOW_Char::CharClass_Digit);
}

} // namespace

// ---- The control ----

KVF_ImageSelectionGlyph::KVF_ImageSelectionGlyph() {
    auto *display = new KVF_ImageDisplayGlyph(
        KVIMG_Image(KVIMG_Size(BlankImageSize, BlankImageSize), BlankImageBitsPerPixel));
    // GetImageDisplayGlyph looks for this child through GetPermanentGlyph and casts it, so the
    // permanent glyph has to remain a KVF_ImageDisplayGlyph.
    AddChild(display, Position_Beginning);
    SetFocusChild(display);
}

KVF_ImageSelectionGlyph::~KVF_ImageSelectionGlyph() = default;

// Returns null after the assertion when the permanent glyph has another type, which is why the
// callers test the result.
KVF_ImageDisplayGlyph *KVF_ImageSelectionGlyph::GetImageDisplayGlyph() {
    auto *display = dynamic_cast<KVF_ImageDisplayGlyph *>(GetPermanentGlyph());
    KV_AssertText(display, "CDG", SourceFile);
    return display;
}

const KVF_ImageDisplayGlyph *KVF_ImageSelectionGlyph::GetImageDisplayGlyph() const {
    return const_cast<KVF_ImageSelectionGlyph *>(this)->GetImageDisplayGlyph();
}

// Reaches the control's own display at once, but the dropdown only when it is next opened, because
// the dropdown copies the flag when it is built.
void KVF_ImageSelectionGlyph::SetImagesAreInPseudoPixels(bool pseudoPixels) {
    ImagesInPseudoPixels = pseudoPixels;
    if (KVF_ImageDisplayGlyph *display = GetImageDisplayGlyph())
        display->SetImageIsInPseudoPixels(pseudoPixels);
}

// Appends an entry whose index is the number of images before it. The first image is also
// displayed, which matches the initial CurrentIndex of 0.
void KVF_ImageSelectionGlyph::AddImage(const KVIMG_Image &image, const KV_String &name,
                                       const KV_String &keywords) {
    if (Images.empty())
        if (KVF_ImageDisplayGlyph *display = GetImageDisplayGlyph())
            display->SetImage(image);
    KVF_ImageSelectionEntryType entry{image, KV_String(), KV_String()};
    if (!name.IsEmpty()) {
        // One name is enough for the whole set: from then on each row gets text, and the row of an
        // unnamed image holds just the margins.
        NamesPresent = true;
        entry.Name = KV_Strip(name, Strip_Both, ' ');
        // Only the searched copy has its tabs turned into spaces, so that a word after a tab
        // counts as a whole word; the name in the row keeps them.
        KV_String searchedName = entry.Name;
        for (int32_t i = 0; i < searchedName.GetLength(); ++i)
            if (searchedName[i] == '\t')
                searchedName[i] = ' ';
        // The name "Oak" with the keywords "tree wood" becomes " Oak tree wood ".
        entry.KeywordText = " ";
        entry.KeywordText += searchedName;
        entry.KeywordText += ' ';
        entry.KeywordText += keywords;
        entry.KeywordText += ' ';
    }
    Images.push_back(entry);
}

// An index outside the set leaves the value and the display as they were; with an empty set that
// is so for each index. RestoreValue comes through here too, so the display follows a value that
// is put back.
void KVF_ImageSelectionGlyph::SetValueByIndex(long index) {
    const bool inside = 0 <= index && index < GetNumImages();
    KV_AssertText(inside, "(0 <= Index) and (Index < NumImages)", SourceFile);
    if (!inside)
        return;
    CurrentIndex = static_cast<int32_t>(index);
    if (KVF_ImageDisplayGlyph *display = GetImageDisplayGlyph())
        display->SetImage(Images[size_t(index)].Image);
    QueueVisualStateUpdate();
}

void KVF_ImageSelectionGlyph::ScrollSelection(ScrollOperationType operation) {
    switch (operation) {
    case ScrollOperation_Previous:
        if (CurrentIndex > 0)
            SetValueByIndex(CurrentIndex - 1);
        break;
    case ScrollOperation_Next:
        if (CurrentIndex < GetNumImages() - 1)
            SetValueByIndex(CurrentIndex + 1);
        break;
    // An unknown operation returns before the notification.
    default:
        KV_AssertFailed("false", SourceFile);
        return;
    }
    // Sent after the new value is in place, so a receiver that asks for the index gets the new
    // one.
    DispatchControlChangeNotification();
}

// The arrow keys wait for the second try, which lets the first round of handling use them before
// the value steps. Keys not used here go on to the base class.
void KVF_ImageSelectionGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (IsEnabled()) {
        const bool plain = !message.Control && !message.Alt;
        if (secondTry && plain && (message.Key == KVF_Key_Up || message.Key == KVF_Key_Down)) {
            message.SetHandled();
            ScrollSelection(message.Key == KVF_Key_Down ? ScrollOperation_Next : ScrollOperation_Previous);
            return;
        }
        // Space opens the dropdown only while it is closed; once open, the space belongs to the
        // search text.
        if (!secondTry && !DropdownActive() && message.Key == ' ' && !message.Control) {
            message.SetHandled();
            CreateDropdown();
            return;
        }
    }
    KVF_DropdownControlGlyph::HandleKey(message, secondTry);
}

void KVF_ImageSelectionGlyph::HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) {
    StepValueByWheel(message, secondTry, [this](bool next) {
        ScrollSelection(next ? ScrollOperation_Next : ScrollOperation_Previous);
    });
}

void KVF_ImageSelectionGlyph::CancelDropdown(CancelDropdownMethodType method) {
    // Forgotten first: the closing notification may destroy this control.
    ImageSelectionDropdown = nullptr;
    KVF_DropdownControlGlyph::CancelDropdown(method);
}

void KVF_ImageSelectionGlyph::DispatchControlChangeNotification() {
    KVF_ImageSelectionChangeNotificationMessage notification(this);
    Dispatch(notification);
}

KVF_DropdownControlGlyph::DropdownNotificationResponseType
KVF_ImageSelectionGlyph::GetDropdownNotificationResponse(KVF_NotificationMessage &message, bool) {
    return ListSelectionResponse(message);
}

KVF_Glyph *KVF_ImageSelectionGlyph::CreateDropdownGlyphTree() {
    // A second tree would overwrite the pointer to the one still open.
    KV_AssertText(GetOpenDropdown() == nullptr, "ImageSelectionDropdown == nullptr", SourceFile);
    // The images go in by reference and the settings by value, so changing the search mode affects
    // the next opening, not the present one.
    ImageSelectionDropdown = new KVF_ImageSelectionDropdownGlyph(Images, NamesPresent, KeywordSearchMode,
                                                                 ImagesInPseudoPixels, CurrentIndex);
    return ImageSelectionDropdown;
}

void KVF_ImageSelectionGlyph::UpdateValueFromDropdown() {
    KVF_ImageSelectionDropdownGlyph *dropdown = GetOpenDropdown();
    KV_AssertText(dropdown, "ImageSelectionDropdown", SourceFile);
    if (!dropdown)
        return;
    const long index = dropdown->GetValueByIndex();
    // The dropdown returns -1 when its list has no focus row, for instance after a search that
    // found nothing; the value then stays.
    if (index != -1)
        SetValueByIndex(index);
}

// ---- The open dropdown ----

const char *const KVF_ImageSelectionDropdownGlyph::SearchPrompt = "begin typing to perform keyword search";

KVF_ImageSelectionDropdownGlyph::KVF_ImageSelectionDropdownGlyph(const KVF_ImageSelectionEntryArray &images,
                                                                 bool namesPresent, bool keywordSearchMode,
                                                                 bool imagesInPseudoPixels, long currentIndex)
    : KVF_ColumnGlyph(ColumnJustify_Left), Images(images), NamesPresent(namesPresent),
      KeywordSearchMode(keywordSearchMode), ImagesInPseudoPixels(imagesInPseudoPixels),
      CurrentIndex(static_cast<int32_t>(currentIndex)) {
    // Built first so that the search row stands above the list. Without this mode SearchField
    // stays null, and the key and notification handlers test for that.
    if (KeywordSearchMode) {
        AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space8));
        AddToBottom(CreateSearchRow());
        AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space16));
    }
    List = new KVF_ListGlyph(KVF_ListGlyph::ListMode_Flat);
    List->SetBorder(KVF_Canvas::Border_None);
    List->SetTrackMouse(true);
    AddToBottom(List);
    // The list has the focus, not the search field, so the arrow keys move through the rows while
    // HandleKey passes text keys on to the field.
    SetFocusChild(List);
    // Must come last, as it fills List. The empty text lists the images in index order with the
    // current one selected.
    LoadDropdownList(KV_String());
}

// Defined here because the header only declares KV_Timer, and destroying PendingSearch needs the
// full type. It also ends a search still waiting, whose callback points to this object.
KVF_ImageSelectionDropdownGlyph::~KVF_ImageSelectionDropdownGlyph() = default;

KVF_Glyph *KVF_ImageSelectionDropdownGlyph::CreateSearchRow() {
    SearchField = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    // Keeps the keyboard focus in the list; the Clear Keywords button is unfocusable for the same
    // reason.
    SearchField->MakeUnfocusable();
    SearchField->SetFixedSize(SearchFieldWidthInCharacters, 1, KVF_TextEditGlyph::HorizontallyStretchable,
                              KVF_TextEditGlyph::VerticallyFixed);
    SearchField->SetText(SearchPrompt);

    auto *clear = new KVF_CallbackTextButtonGlyph(
        " Clear Keywords ", KV_Functor<void>(this, &KVF_ImageSelectionDropdownGlyph::ClearSearchKeywords));
    clear->MakeUnfocusable();
    clear->SetIsHorizontallyStretchable(false);
    clear->SetTooltipMessageText("Clear search keywords");

    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->AddToRightEdge(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space8));
    row->AddToRightEdge(new KVF_InlineStoredLabelGlyph("Keyword Search:"));
    row->AddToRightEdge(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space12));
    row->AddToRightEdge(SearchField);
    row->AddToRightEdge(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space16));
    row->AddToRightEdge(clear);
    row->AddToRightEdge(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space8));
    return row;
}

// Rebuilds the rows from the whole set each time, so a shorter search text brings images back. The
// prompt counts as no words, and a set without names is not filtered at all.
void KVF_ImageSelectionDropdownGlyph::LoadDropdownList(const KV_String &keywordText) {
    std::vector<KV_String> words;
    if (!keywordText.IsEmpty() && keywordText != SearchPrompt)
        words = SearchWords(keywordText);
    const bool ranked = KeywordSearchMode && NamesPresent && !keywordText.IsEmpty();
    const bool scored = ranked && !words.empty();

    struct Candidate {
        int32_t Index;
        int32_t Score;
    };
    // Searching "oak" in entries with the texts " Oaken ", " Oak " and " Pine " gives the scores
    // 11, 16 and 0: the third is left out and the rows carry the indices 1, 0.
    std::vector<Candidate> chosen;
    for (size_t i = 0; i < Images.size(); ++i) {
        const int32_t score = scored ? Score(Images[i].KeywordText, words) : 0;
        if (!scored || score > 0)
            chosen.push_back({int32_t(i), score});
    }
    // Stable: equal scores keep the index order.
    if (ranked)
        std::stable_sort(chosen.begin(), chosen.end(),
                         [](const Candidate &a, const Candidate &b) { return a.Score > b.Score; });

    // Under the lock the list skips its row counting for each insertion and does it once at the
    // unlock, which keeps refilling a large set cheap.
    List->ExtensiveElementModificationLock();
    List->Clear();
    KVF_ListGlyphElement *current = nullptr;
    for (const Candidate &c : chosen) {
        const KVF_ImageSelectionEntryType &entry = Images[size_t(c.Index)];
        KV_String text;
        if (NamesPresent) {
            text = NameMargin;
            text += entry.Name;
            text += NameMargin;
        }
        auto *element = new KVF_ImageListGlyphElement(BitmapOf(c.Index), text, ImagesInPseudoPixels, c.Index);
        List->InsertAsLastRoot(element);
        if (c.Index == CurrentIndex)
            current = element;
    }
    // Unlocking counts the rows and moves the focus to row 0, so the focus must be set after it;
    // before it the list has no counted rows and would refuse.
    List->ExtensiveElementModificationUnlock();
    // CurrentIndex is the value from the time of opening, so each search returns to that image if
    // it is listed and to the best match otherwise.
    if (!current)
        current = List->GetFirst();
    if (current) {
        List->SetFocus(current, true);
        List->SelectFocusElement(true);
    }
}

// The reference holds until the vector is resized, which happens on the first call, so the caller
// uses it at once.
const KVR_Bitmap &KVF_ImageSelectionDropdownGlyph::BitmapOf(int32_t index) {
    if (Bitmaps.size() < Images.size())
        Bitmaps.resize(Images.size());
    std::optional<KVR_Bitmap> &bitmap = Bitmaps[size_t(index)];
    if (!bitmap)
        bitmap = KVIMG_ImageToBitmap(Images[size_t(index)].Image, KVF_GetMetricDC().GetDC());
    return *bitmap;
}

// Reads the focus row, not the selection. An empty list has no focus element, the cast of null
// yields null, and the result is -1.
long KVF_ImageSelectionDropdownGlyph::GetValueByIndex() const {
    auto *element = dynamic_cast<const KVF_ImageListGlyphElement *>(List->GetFocusElement());
    return element ? element->GetIndex() : -1;
}

void KVF_ImageSelectionDropdownGlyph::UpdateKeywordSearch() {
    // This may run inside the timer's own tick, which allows its destruction.
    PendingSearch.reset();
    KV_AssertText(SearchField, "Control_SearchKeywords", SourceFile);
    if (!SearchField)
        return;
    LoadDropdownList(SearchField->GetText());
}

void KVF_ImageSelectionDropdownGlyph::ClearSearchKeywords() {
    if (SearchField)
        SearchField->SetText(KV_String());
    // Comes after SetText so that it drops any search still waiting and refills the list without
    // the delay.
    UpdateKeywordSearch();
}

void KVF_ImageSelectionDropdownGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (!secondTry && SearchField && IsEnabled() && IsSearchKey(message)) {
        // The first search key removes the prompt, which would otherwise become part of the search
        // text.
        if (SearchField->GetText() == SearchPrompt)
            SearchField->SetText(KV_String());
        SearchField->Forward(message);
        if (message.IsHandled())
            return;
    }
    KVF_ColumnGlyph::HandleKey(message, secondTry);
}

void KVF_ImageSelectionDropdownGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    if (!secondTry && SearchField) {
        auto *change = dynamic_cast<KVF_TextEditorTextChangeNotificationMessage *>(&message);
        if (change && change->GetTextEditor() == SearchField) {
            // Replacing the timer restarts the delay: keys at 0, 100 and 250 ms lead to a single
            // search at about 450 ms.
            PendingSearch = std::make_unique<KV_Timer>(
                SearchDelay, SearchDelay,
                KV_TimerCallback(this, &KVF_ImageSelectionDropdownGlyph::UpdateKeywordSearch));
            message.SetHandled();
            return;
        }
    }
    KVF_ColumnGlyph::HandleNotification(message, secondTry);
}

// ---- The notification ----

KVF_ImageSelectionChangeNotificationMessage::~KVF_ImageSelectionChangeNotificationMessage() = default;

// Null, after an assertion, when the sender is not an image selection control.
KVF_ImageSelectionGlyph *KVF_ImageSelectionChangeNotificationMessage::GetImageSelectionGlyph() const {
    auto *control = dynamic_cast<KVF_ImageSelectionGlyph *>(GetControl());
    KV_AssertText(control, "CIG", SourceFile);
    return control;
}
