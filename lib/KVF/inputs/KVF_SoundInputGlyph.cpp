/*
 * Lets the user choose a sound, either from a library, from a file or none at all, and stores,
 * names and plays that choice. The input glyph keeps the value and shows its user name; its popup
 * button runs a dialog whose control manager turns the value into control settings and back. The
 * library is sorted on demand and resolves library ids, falling back to its first entry for an
 * unknown one. Input, dialog and manager share the library by pointer, so it must outlive them.
 */
#include "KVF_SoundInputGlyph.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_RawArrayHeapSort.h"
#include "KV_Registry.h"
#include "KV_Sound.h"

namespace {

const char *const SourceFile = "KVF_SoundInputGlyph";

const char *const HelpTopic = "KVF_SoundControl_id";

// The registry items of a stored sound.
const char *const Item_LibraryId = "LibraryId";
const char *const Item_File = "File";
const char *const Item_SoundSource = "SoundSource";

// The text field is this many characters wide.
constexpr int32_t InputWidthInCharacters = 30;

// The dialog's alternatives, in the order of the sound sources.
const char *const AlternativeLabels[] = {
    "Select from the library of standard sounds",
    "Select a sound file",
    "Do not play a sound",
};
// The labels are indexed by sound source, so a new source without a label stops the build here.
static_assert(std::size(AlternativeLabels) == KVF_Sound::SoundSource_None + 1);

// Assumes that the sources are numbered without gaps from Library to None.
bool IsKnownSource(int32_t source) {
    return source >= KVF_Sound::SoundSource_Library && source <= KVF_Sound::SoundSource_None;
}

// Answered by queries on a library without sounds, after the assertion.
const KVF_SoundLibrary::SoundLibraryEntryType &NoEntry() {
    // Static, so the reference handed out stays valid after the call.
    static const KVF_SoundLibrary::SoundLibraryEntryType none;
    return none;
}

} // namespace

// ---- The sound as a value ----

const char *const KVF_Sound::DefaultFileName = "Sound.wav";

// The file part gets the default name although no file is played; the dialog's file field then has
// something to show if the user changes the source.
KVF_Sound KVF_Sound::GetSound_None() {
    return KVF_Sound(KV_String(), KV_FileName(DefaultFileName), SoundSource_None);
}

// Takes in all three parts, also those the current source does not use, so two file sounds with
// different library ids feed the hasher differently.
KV_Hasher &operator<<(KV_Hasher &h, const KVF_Sound &sound) {
    return h << sound.LibraryId << sound.File << static_cast<int32_t>(sound.SoundSource);
}

// Writes all three parts whatever the source, so a library choice survives while a file is in use,
// and the other way round.
void KVF_SetSound(KV_RegistryFolder *folder, const KV_String &key, const KVF_Sound &sound) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetString(sub, Item_LibraryId, sound.LibraryId);
    KV_SetFileName(sub, Item_File, sound.File);
    KV_SetInt32(sub, Item_SoundSource, sound.SoundSource);
}

// Each part falls back on its own. With a stored source of 7, for example, the library id and file
// still come from the folder and only the source is that of defaultSound.
KVF_Sound KVF_GetSound(const KV_RegistryFolder *folder, const KV_String &key, const KVF_Sound &defaultSound) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultSound;
    KVF_Sound sound = defaultSound;
    sound.LibraryId = KV_GetString(sub, Item_LibraryId, defaultSound.LibraryId);
    sound.File = KV_GetFileName(sub, Item_File, defaultSound.File);
    // A source this program does not know (a damaged or foreign configuration) is not taken.
    const int32_t source = KV_GetInt32(sub, Item_SoundSource, defaultSound.SoundSource);
    if (IsKnownSource(source))
        sound.SoundSource = static_cast<KVF_Sound::SoundSourceType>(source);
    return sound;
}

// ---- The library ----

void KVF_SoundLibrary::Add(const KV_String &userName, const KV_String &resourceName,
                           const KV_String &libraryId, double sortKey) {
    // Growing or later sorting can move the entries, so a reference obtained from GetEntry or
    // GetCorrespondingSoundEntry must not be kept across an Add.
    Entries.push_back({userName, resourceName, libraryId, sortKey});
    NeedsSorting = true;
}

// Sorting waits until the first query, so a series of Add calls costs one sort. Heap sort is not
// stable: entries that compare equal may end up in any order.
void KVF_SoundLibrary::SortIfNecessary() const {
    if (!NeedsSorting)
        return;
    KV_AssertText(!Entries.empty(), "NumSounds > 0", SourceFile);
    KV_RawArrayHeapSort(Entries.data(), static_cast<int32_t>(Entries.size()));
    NeedsSorting = false;
}

long KVF_SoundLibrary::GetNumSounds() const {
    SortIfNecessary();
    return static_cast<long>(Entries.size());
}

// Indexes count in sorted order, so an index taken before an Add may mean another sound
// afterwards. An index out of range asserts and then yields the blank entry.
const KVF_SoundLibrary::SoundLibraryEntryType &KVF_SoundLibrary::GetEntry(long index) const {
    SortIfNecessary();
    const bool inside = index >= 0 && index < GetNumSounds();
    KV_AssertText(inside, "Index >= 0 and Index < N", SourceFile);
    return inside ? Entries[size_t(index)] : NoEntry();
}

// The default is the first sound in sort order, so adding one with a lower place changes it. An
// empty library gives an empty id.
KVF_Sound KVF_SoundLibrary::GetDefaultSound() const {
    SortIfNecessary();
    const KV_String id = Entries.empty() ? KV_String() : Entries.front().LibraryId;
    return KVF_Sound(id, KV_FileName(KVF_Sound::DefaultFileName), KVF_Sound::SoundSource_Library);
}

// Compares the library id alone and ignores the source, so it also serves file sounds whose id
// merely remembers a list choice. An id no longer in the library gives the first entry.
const KVF_SoundLibrary::SoundLibraryEntryType &
KVF_SoundLibrary::GetCorrespondingSoundEntry(const KVF_Sound &sound) const {
    SortIfNecessary();
    for (const SoundLibraryEntryType &entry : Entries)
        if (entry.LibraryId == sound.LibraryId)
            return entry;
    return Entries.empty() ? NoEntry() : Entries.front();
}

KV_String KVF_SoundLibrary::GetUserName(const KVF_Sound &sound) const {
    switch (sound.SoundSource) {
    case KVF_Sound::SoundSource_Library:
        return GetCorrespondingSoundEntry(sound).UserName;
    case KVF_Sound::SoundSource_File:
        return sound.File.GetFileName();
    case KVF_Sound::SoundSource_None:
        return "None";
    default:
        KV_AssertFailed("false", SourceFile);
        return KV_String();
    }
}

// Translates this class's wait option into that of the platform layer; other option bits are
// dropped.
void KVF_SoundLibrary::Play(const KVF_Sound &sound, uint32_t options) const {
    const uint32_t playOptions =
        (options & PlayOption_WaitUntilFinished) ? uint32_t(KV_PlaySound_WaitUntilFinished) : 0u;
    switch (sound.SoundSource) {
    case KVF_Sound::SoundSource_Library:
        KV_PlaySoundInResource(GetCorrespondingSoundEntry(sound).ResourceName, playOptions);
        break;
    case KVF_Sound::SoundSource_File:
        KV_PlaySoundInFile(sound.File, playOptions);
        break;
    case KVF_Sound::SoundSource_None:
        // Starts nothing, and does not end a sound that is already playing either; that takes
        // StopPlay.
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        break;
    }
}

// Names no particular sound, so it is not limited to one started through this library object.
void KVF_SoundLibrary::StopPlay() const {
    KV_StopPlayingSound();
}

// ---- The sound input ----

KVF_SoundInputGlyph::KVF_SoundInputGlyph(const KVF_SoundLibrary *library, uint32_t options)
    : KVF_TextRepresentedClientWithPopupButtonControlGlyph(InputWidthInCharacters, 1), Library(library),
      Options(options), Value(library->GetDefaultSound()) {
    AddHelpTopic(HelpTopic, -1);
}

KVF_SoundInputGlyph::~KVF_SoundInputGlyph() = default;

// Keeps label and value in step. For an unknown library id the label shows the first entry's name
// while Value keeps the id it was given.
void KVF_SoundInputGlyph::SetValue(const KVF_Sound &sound) {
    Value = sound;
    SetLabelText(Library->GetUserName(sound));
}

// The new value is taken after Run returns; if Run is left by an exception, Value and label stay
// as they were. A Value of SoundSource_None calls for Options_OfferNoSound, as the control manager
// asserts.
void KVF_SoundInputGlyph::ProcessPopupButtonPressed() {
    KVF_SoundQueryDialogBox dialog(Library, (Options & Options_OfferNoSound) != 0);
    dialog.SetSound(Value);
    dialog.Run();
    SetValue(dialog.GetSound());
}

// ---- The dialog ----

KVF_SoundQueryDialogBox::KVF_SoundQueryDialogBox(const KVF_SoundLibrary *library,
                                                 bool displayPlayNoSoundSelection)
    : KVF_SimpleDialogBox("Select Sound", ButtonsBelowRight, false), Library(library),
      DisplayPlayNoSoundSelection(displayPlayNoSoundSelection) {
    AddHelpTopic(HelpTopic, -1);
    SetUserConfigurationFolder(KV_AppConfigRegistry_GetDialogBoxConfigFolder("KVF_SoundQueryDialogBox"));
}

KVF_SoundQueryDialogBox::~KVF_SoundQueryDialogBox() = default;

// Creates the manager that LoadControls and SaveControls use, so it has to run before either of
// them.
void KVF_SoundQueryDialogBox::Init_AddClientControls(KVF_ColumnGlyph *organizer) {
    ControlManager = new KVF_SoundQueryDialogBox_ControlManager(Library, DisplayPlayNoSoundSelection);
    organizer->AddToBottom(ControlManager);
}

void KVF_SoundQueryDialogBox::LoadControls() {
    ControlManager->SetValue(Sound);
}

// Nothing is gathered from the controls here: the manager has kept its current sound up to date
// with each change notification.
void KVF_SoundQueryDialogBox::SaveControls() {
    Sound = ControlManager->GetCurrentSound();
}

// ---- The dialog's controls ----

KVF_SoundQueryDialogBox_ControlManager::KVF_SoundQueryDialogBox_ControlManager(
    const KVF_SoundLibrary *library, bool displayPlayNoSoundSelection)
    : KVF_ColumnGlyph(ColumnJustify_Left), Library(library),
      DisplayPlayNoSoundSelection(displayPlayNoSoundSelection) {
    Library->SortIfNecessary();
    SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space32).y);

    LibraryList = new KVF_StoredStringListGlyph(KVF_ListGlyph::ListMode_Flat);
    LibraryList->ActivateChangeNotificationDelay();
    // The list holds user names alone, in library order, and a choice is traced back by name. Two
    // sounds with the same user name could not be told apart: the first would be taken.
    for (long i = 0; i < Library->GetNumSounds(); ++i)
        LibraryList->InsertAsLastRoot(Library->GetEntry(i).UserName);

    FileInput = new KVF_FileNameInputGlyph(KV_FileName());
    FileInput->SetOptionsFolderName("KVF_SoundQueryDialogBox_ControlManager");
    FileInput->AddFilter(KV_String("Sounds") + " (*.wav)", "wav", nullptr, true);

    // The group's value is used directly as the sound source, so the alternatives must be added in
    // the order of the enum. None comes last, which lets it be left out without shifting the other
    // two.
    Alternatives = new KVF_ExclusiveAlternativeControlGroupGlyph;
    using G = KVF_ExclusiveAlternativeControlGroupGlyph;
    Alternatives->AddToBottom(AlternativeLabels[KVF_Sound::SoundSource_Library], LibraryList,
                              G::ClientPlacement_Below);
    Alternatives->AddToBottom(AlternativeLabels[KVF_Sound::SoundSource_File], FileInput,
                              G::ClientPlacement_Below);
    if (DisplayPlayNoSoundSelection)
        Alternatives->AddToBottom(AlternativeLabels[KVF_Sound::SoundSource_None], nullptr,
                                  G::ClientPlacement_Below);
    AddToBottom(Alternatives);

    ListenLabel = new KVF_StoredTextClientLabelGlyph(CreateListenButtons(), "Listen to selected sound",
                                                     KVF_ClientLabelGlyph::LabelPosition_AboveIndented);
    AddToBottom(ListenLabel);
}

// Also sets PlayButton and StopButton, which HandleNotification needs to recognise their
// notifications.
KVF_Glyph *KVF_SoundQueryDialogBox_ControlManager::CreateListenButtons() {
    PlayButton = new KVF_CallbackStandardBitmapButtonGlyph(
        "KVF_ForwardLineToolbarButtonBitmap",
        KV_Functor<void>(this, &KVF_SoundQueryDialogBox_ControlManager::PlayPreview));
    PlayButton->SetTooltipMessageText("Play selected sound");
    PlayButton->MakeFocusable();
    StopButton = new KVF_CallbackStandardBitmapButtonGlyph(
        "KVF_StopToolbarButtonBitmap",
        KV_Functor<void>(this, &KVF_SoundQueryDialogBox_ControlManager::StopPreview));
    StopButton->SetTooltipMessageText("Stop playing sound");
    StopButton->MakeFocusable();

    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).x);
    row->AddToRightEdge(PlayButton);
    row->AddToRightEdge(StopButton);
    return row;
}

// Ends a preview that is still sounding when the dialog goes away. This calls the library, which
// must therefore still exist.
KVF_SoundQueryDialogBox_ControlManager::~KVF_SoundQueryDialogBox_ControlManager() {
    StopPreview();
}

// The controls are filled from the parameter and not from CurrentSound, because a change
// notification that arrives meanwhile rewrites CurrentSound from the controls.
void KVF_SoundQueryDialogBox_ControlManager::SetValue(const KVF_Sound &sound) {
    CurrentSound = sound;
    KV_AssertText(DisplayPlayNoSoundSelection || sound.SoundSource != KVF_Sound::SoundSource_None,
                  "DisplayPlayNoSoundSelection or (Sound.SoundSource != KVF_Sound::SoundSource_None)",
                  SourceFile);
    Alternatives->SetValue(sound.SoundSource);
    FileInput->SetFilename(sound.File);
    // Resolved through the library, so for an unknown id the first sound becomes the selected one.
    // This happens for file sounds too, so the list has a choice ready.
    const KV_String &userName = Library->GetCorrespondingSoundEntry(sound).UserName;
    if (KVF_ListGlyphElement *element =
            LibraryList->FindElementByValue(userName, KVF_ListGlyph::Subset_All)) {
        // The qualified name picks the list's own SetFocus, which takes an element, whatever a
        // derived class declares under that name.
        LibraryList->KVF_ListGlyph::SetFocus(element, true);
        LibraryList->SelectFocusElement(true);
    }
    StopPreview();
}

// Passes no wait option, so the dialog can go on and the stop button can be used while the sound
// plays.
void KVF_SoundQueryDialogBox_ControlManager::PlayPreview() {
    Library->Play(CurrentSound, 0);
}

void KVF_SoundQueryDialogBox_ControlManager::StopPreview() {
    Library->StopPlay();
}

void KVF_SoundQueryDialogBox_ControlManager::HandleNotification(KVF_NotificationMessage &message,
                                                                bool secondTry) {
    if (!secondTry) {
        // Choosing a file opens a further dialog, and the preview should not sound on behind it.
        if (dynamic_cast<KVF_FileNameInput_SelectDialogBoxDisplayed_NotificationMessage *>(&message)) {
            StopPreview();
        } else if (auto *change = dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message)) {
            const KVF_Glyph *control = change->GetControl();
            // Both preview buttons are left out: if a press of the play button counted as a
            // change, the preview it starts would be cut off at once.
            if (control != PlayButton && control != StopButton) {
                StopPreview();
                // Rebuilds the whole sound from the controls, whichever of them changed, so the
                // parts cannot drift apart.
                CurrentSound.SoundSource = static_cast<KVF_Sound::SoundSourceType>(Alternatives->GetValue());
                CurrentSound.File = FileInput->GetFilename();
                // The first entry stands in until the loop finds the focused name, and remains if
                // the list has no focus element.
                CurrentSound.LibraryId = Library->GetEntry(0).LibraryId;
                auto *focus =
                    dynamic_cast<KVF_StringListGlyphElement *>(LibraryList->KVF_ListGlyph::GetFocusElement());
                if (focus)
                    for (long i = 0; i < Library->GetNumSounds(); ++i)
                        if (Library->GetEntry(i).UserName == focus->GetText()) {
                            CurrentSound.LibraryId = Library->GetEntry(i).LibraryId;
                            break;
                        }
            }
        }
    }
    // The base class gets the message in every case, so handling it here does not hide the change
    // from it.
    KVF_ColumnGlyph::HandleNotification(message, secondTry);
}
