#pragma once
// KVF_ImageSelectionGlyph lets the user choose one image out of a set, as the symbol and brush
// choosers do: the control shows the current image, Up, Down and the wheel step through the set,
// and the dropdown lists every image, each with its name when the set has names. With keyword
// search on, the dropdown also has a search field: what the user types while the list has the
// focus filters and ranks the images by their names and keywords, 200 ms after the last key. The
// value is an index into the set, and the list's rows carry the index of their image, so a set
// with unnamed images or with two images of one name is chosen from like any other.

#include "KVF_ColumnGlyph.h"
#include "KVF_DropdownControlGlyph.h"
#include "KVIMG_Image.h"
#include "KVR_Bitmap.h"
#include "KV_String.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class KV_Timer;
class KVF_ImageDisplayGlyph;
class KVF_ListGlyph;
class KVF_ImageSelectionDropdownGlyph;
class KVF_TextEditGlyph;

// One image of a selection set and what the keyword search reads of it.
struct KVF_ImageSelectionEntryType {
    KVIMG_Image Image;
    // Without spaces at either end; empty for an unnamed image.
    KV_String Name;
    // " name keywords ": the surrounding spaces let whole words be recognised. Empty for an
    // unnamed image, which no search finds.
    KV_String KeywordText;
};

using KVF_ImageSelectionEntryArray = std::vector<KVF_ImageSelectionEntryType>;

class KVF_ImageSelectionGlyph : public KVF_DropdownControlGlyph {
public:
    enum ScrollOperationType : int32_t {
        ScrollOperation_Next = 0,
        ScrollOperation_Previous = 1,
    };

    KVF_ImageSelectionGlyph();
    ~KVF_ImageSelectionGlyph() override;

    void SetKeywordSearchMode(bool on) { KeywordSearchMode = on; }
    void SetImagesAreInPseudoPixels(bool pseudoPixels);
    // An empty name adds an unnamed image, which has no keywords either.
    void AddImage(const KVIMG_Image &image, const KV_String &name, const KV_String &keywords);

    long GetNumImages() const { return static_cast<long>(Images.size()); }
    long GetValueByIndex() const { return CurrentIndex; }
    // Program code: no notification.
    void SetValueByIndex(long index);

    KVF_ImageDisplayGlyph *GetImageDisplayGlyph();
    const KVF_ImageDisplayGlyph *GetImageDisplayGlyph() const;
    // The open dropdown's tree, null while it is closed.
    KVF_ImageSelectionDropdownGlyph *GetOpenDropdown() const {
        return DropdownActive() ? ImageSelectionDropdown : nullptr;
    }

    void HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    void CancelDropdown(CancelDropdownMethodType method) override;
    void DispatchControlChangeNotification() override;
    DropdownNotificationResponseType GetDropdownNotificationResponse(KVF_NotificationMessage &message,
                                                                     bool secondTry) override;
    KVF_Glyph *CreateDropdownGlyphTree() override;
    void UpdateValueFromDropdown() override;
    void SaveValue() override { SavedIndex = CurrentIndex; }
    void RestoreValue() override { SetValueByIndex(SavedIndex); }
    bool CurrentValueEqualToSavedValue() override { return CurrentIndex == SavedIndex; }
    bool Cust_ShowFocusIndicatorWithBorderAroundPermanentGlyph() const override { return true; }

    // Notifies even at either end, where the value stays.
    virtual void ScrollSelection(ScrollOperationType operation);

private:
    KVF_ImageSelectionEntryArray Images;
    int32_t CurrentIndex = 0;
    int32_t SavedIndex = 0;
    bool NamesPresent = false;
    bool KeywordSearchMode = false;
    bool ImagesInPseudoPixels = true;
    // Owned by the dropdown's window while it is open.
    KVF_ImageSelectionDropdownGlyph *ImageSelectionDropdown = nullptr;
};

// The open dropdown: with keyword search, a row with the search field and its Clear Keywords
// button above the list of images.
class KVF_ImageSelectionDropdownGlyph : public KVF_ColumnGlyph {
public:
    // The search field's text until the user types.
    static const char *const SearchPrompt;

    // The entries are the control's and must outlive the dropdown.
    KVF_ImageSelectionDropdownGlyph(const KVF_ImageSelectionEntryArray &images, bool namesPresent,
                                    bool keywordSearchMode, bool imagesInPseudoPixels, long currentIndex);
    ~KVF_ImageSelectionDropdownGlyph() override;

    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

    // Empties the search field and lists every image again at once.
    void ClearSearchKeywords();
    // Lists the images that the keyword text finds, best first.
    void LoadDropdownList(const KV_String &keywordText);
    // The index of the image in the list's focus row, or -1 when there is none.
    long GetValueByIndex() const;
    void UpdateKeywordSearch();

    KVF_ListGlyph *GetList() const { return List; }
    // Null without keyword search.
    KVF_TextEditGlyph *GetSearchField() const { return SearchField; }
    bool IsSearchPending() const { return PendingSearch != nullptr; }

private:
    KVF_Glyph *CreateSearchRow();
    // The image converted for the display, once per image while the dropdown is open: each
    // search lists the rows again.
    const KVR_Bitmap &BitmapOf(int32_t index);

    const KVF_ImageSelectionEntryArray &Images;
    bool NamesPresent;
    bool KeywordSearchMode;
    bool ImagesInPseudoPixels;
    int32_t CurrentIndex;
    KVF_ListGlyph *List = nullptr;
    KVF_TextEditGlyph *SearchField = nullptr;
    std::unique_ptr<KV_Timer> PendingSearch;
    std::vector<std::optional<KVR_Bitmap>> Bitmaps;
};

class KVF_ImageSelectionChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    explicit KVF_ImageSelectionChangeNotificationMessage(KVF_ImageSelectionGlyph *control)
        : KVF_ControlChangeNotificationMessage(control) {}
    ~KVF_ImageSelectionChangeNotificationMessage() override;
    KVF_ImageSelectionGlyph *GetImageSelectionGlyph() const;
};
