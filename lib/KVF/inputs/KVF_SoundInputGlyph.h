#pragma once
// The sound an event makes, and the control that chooses it. KVF_Sound is the choice as a value:
// one of the program's library of standard sounds, any wave file, or no sound; KVF_SetSound and
// KVF_GetSound keep it in a registry folder. KVF_SoundLibrary is the program's list of standard
// sounds (the framework registers none itself), shown in the order of their sort keys.
// KVF_SoundInputGlyph shows the chosen sound's name and opens the "Select Sound" dialog, whose
// buttons play the choice before it is accepted. A sound that cannot be played gives the system
// beep instead.

#include "KVF_ClientWithPopupButtonControlGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KV_FileName.h"
#include "KV_MD4.h"
#include "KV_String.h"

#include <cstdint>
#include <vector>

class KV_RegistryFolder;
class KVF_CallbackStandardBitmapButtonGlyph;
class KVF_ExclusiveAlternativeControlGroupGlyph;
class KVF_FileNameInputGlyph;
class KVF_StoredStringListGlyph;
class KVF_StoredTextClientLabelGlyph;

class KVF_Sound {
public:
    // Also the index of the alternative in the sound dialog.
    enum SoundSourceType : int32_t {
        SoundSource_Library = 0,
        SoundSource_File = 1,
        SoundSource_None = 2,
    };

    KVF_Sound() = default;
    KVF_Sound(const KV_String &libraryId, const KV_FileName &file, SoundSourceType source)
        : LibraryId(libraryId), File(file), SoundSource(source) {}

    // The file of a sound that is not a file sound.
    static const char *const DefaultFileName;

    static KVF_Sound GetSound_None();

    bool operator==(const KVF_Sound &other) const {
        return LibraryId == other.LibraryId && File == other.File && SoundSource == other.SoundSource;
    }
    bool operator!=(const KVF_Sound &other) const { return !(*this == other); }

    KV_String LibraryId;
    KV_FileName File;
    SoundSourceType SoundSource = SoundSource_Library;
};

KV_Hasher &operator<<(KV_Hasher &h, const KVF_Sound &sound);

// The sound is the sub-folder named by the key, with the items "LibraryId", "File" and
// "SoundSource"; each item missing (or of another type) is taken from the default.
void KVF_SetSound(KV_RegistryFolder *folder, const KV_String &key, const KVF_Sound &sound);
KVF_Sound KVF_GetSound(const KV_RegistryFolder *folder, const KV_String &key, const KVF_Sound &defaultSound);

class KVF_SoundLibrary {
public:
    struct SoundLibraryEntryType {
        KV_String UserName;
        KV_String ResourceName;
        KV_String LibraryId;
        double SortKey = 0;
        bool operator<(const SoundLibraryEntryType &other) const { return SortKey < other.SortKey; }
    };
    enum PlayOptionsType : uint32_t {
        // The call returns when the sound has ended.
        PlayOption_WaitUntilFinished = 1,
    };

    void Add(const KV_String &userName, const KV_String &resourceName, const KV_String &libraryId,
             double sortKey);

    // Every query below sorts first; entries with equal keys come in no defined order.
    void SortIfNecessary() const;
    long GetNumSounds() const;
    // In sort key order.
    const SoundLibraryEntryType &GetEntry(long index) const;
    KVF_Sound GetDefaultSound() const;
    // The entry of the sound's identifier, or the first entry when the library has no such sound.
    const SoundLibraryEntryType &GetCorrespondingSoundEntry(const KVF_Sound &sound) const;
    KV_String GetUserName(const KVF_Sound &sound) const;
    void Play(const KVF_Sound &sound, uint32_t options) const;
    void StopPlay() const;

private:
    // Sorted on demand, by queries that are const.
    mutable std::vector<SoundLibraryEntryType> Entries;
    mutable bool NeedsSorting = true;
};

class KVF_SoundInputGlyph : public KVF_TextRepresentedClientWithPopupButtonControlGlyph {
public:
    enum OptionsType : uint32_t {
        // The dialog offers "Do not play a sound".
        Options_OfferNoSound = 1,
    };

    // The library is the caller's and must outlive the control.
    KVF_SoundInputGlyph(const KVF_SoundLibrary *library, uint32_t options);
    ~KVF_SoundInputGlyph() override;

    const KVF_Sound &GetValue() const { return Value; }
    // Shows the sound's name; no notification.
    void SetValue(const KVF_Sound &sound);

    void ProcessPopupButtonPressed() override;
    KV_String Cust_GetButtonTooltipMessage() const override { return "Press to change sound"; }

private:
    const KVF_SoundLibrary *Library;
    uint32_t Options;
    KVF_Sound Value;
};

class KVF_SoundQueryDialogBox_ControlManager;

// The sound input's dialog: a library sound, a file or (when offered) no sound, and the buttons
// that play and stop the choice. Its layout is remembered between uses.
class KVF_SoundQueryDialogBox : public KVF_SimpleDialogBox {
public:
    KVF_SoundQueryDialogBox(const KVF_SoundLibrary *library, bool displayPlayNoSoundSelection);
    ~KVF_SoundQueryDialogBox() override;

    void SetSound(const KVF_Sound &sound) { Sound = sound; }
    const KVF_Sound &GetSound() const { return Sound; }
    // Null until the dialog's controls are made.
    KVF_SoundQueryDialogBox_ControlManager *GetControlManager() const { return ControlManager; }

    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override;
    void LoadControls() override;
    void SaveControls() override;

private:
    const KVF_SoundLibrary *Library;
    KVF_Sound Sound;
    bool DisplayPlayNoSoundSelection;
    KVF_SoundQueryDialogBox_ControlManager *ControlManager = nullptr;
};

// The dialog's controls: the alternatives with the library list and the file input, and the
// listen buttons. Any change of choice stops a preview that is playing.
class KVF_SoundQueryDialogBox_ControlManager : public KVF_ColumnGlyph {
public:
    KVF_SoundQueryDialogBox_ControlManager(const KVF_SoundLibrary *library, bool displayPlayNoSoundSelection);
    // Stops playing.
    ~KVF_SoundQueryDialogBox_ControlManager() override;

    void SetValue(const KVF_Sound &sound);
    const KVF_Sound &GetCurrentSound() const { return CurrentSound; }
    void PlayPreview();
    void StopPreview();

    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;

    KVF_ExclusiveAlternativeControlGroupGlyph *GetAlternatives() const { return Alternatives; }
    KVF_StoredStringListGlyph *GetLibraryList() const { return LibraryList; }
    KVF_FileNameInputGlyph *GetFileInput() const { return FileInput; }
    KVF_CallbackStandardBitmapButtonGlyph *GetPlayButton() const { return PlayButton; }
    KVF_CallbackStandardBitmapButtonGlyph *GetStopButton() const { return StopButton; }

private:
    KVF_Glyph *CreateListenButtons();

    const KVF_SoundLibrary *Library;
    KVF_Sound CurrentSound{KV_String(), KV_FileName(KVF_Sound::DefaultFileName),
                           KVF_Sound::SoundSource_Library};
    KVF_ExclusiveAlternativeControlGroupGlyph *Alternatives = nullptr;
    KVF_StoredStringListGlyph *LibraryList = nullptr;
    KVF_FileNameInputGlyph *FileInput = nullptr;
    KVF_StoredTextClientLabelGlyph *ListenLabel = nullptr;
    KVF_CallbackStandardBitmapButtonGlyph *PlayButton = nullptr;
    KVF_CallbackStandardBitmapButtonGlyph *StopButton = nullptr;
    bool DisplayPlayNoSoundSelection;
};
