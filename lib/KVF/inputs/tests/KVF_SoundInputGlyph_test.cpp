// Sounds: the library in sort key order with its default sound and its user names (a sound no
// longer in the library is the first entry, a file sound shows its name without folder), the
// registry form with its per-item fallback to the default, playing (a sound that cannot play
// beeps: this machine has no audio output), and in whole programs the sound input's "Select
// Sound" dialog: a chosen list entry or file taken on OK with one notification, the play button
// beeping, and a cancel that keeps the value silently.

#include "KVF_SoundInputGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_DialogBox.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>
#include <w32_sound.h>

#include "SondrelTempFolder.h"
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using S = KVF_Sound;

// Added out of order: the library shows Bell, Horn, Chime.
KVF_SoundLibrary &Library() {
    // One library serves the whole process, and sound inputs are given its address. The flag keeps
    // later calls from adding the three sounds again. The last argument is the sort key: 3, 1 and
    // 2 give the order Bell, Horn, Chime.
    static KVF_SoundLibrary library;
    static bool filled = false;
    if (!filled) {
        library.Add("Chime", "SND_CHIME", "chime", 3);
        library.Add("Bell", "SND_BELL", "bell", 1);
        library.Add("Horn", "SND_HORN", "horn", 2);
        filled = true;
    }
    return library;
}

// Writes all three fields as id, path and source number, so a comparison shows which one differs.
// The numbers are 0 for a library sound, 1 for a file and 2 for none: the bell is
// "bell|Sound.wav|0".
std::string Describe(const S &sound) {
    return Str(sound.LibraryId) + "|" + Str(sound.File.GetPathName()) + "|" +
           std::to_string(sound.SoundSource);
}

// Runs the function and collects the conditions of the assertions that failed in it, parted by
// spaces. The result is empty when none failed.
std::string FailedConditions(const std::function<void()> &f) {
    const std::string report = ReportedAssertions(f);
    std::string out;
    const std::string tag = "Condition : ";
    // Each hit takes the text from behind the tag to the end of its line. If the last line has no
    // line break, find gives npos and substr simply stops at the end of the report.
    for (size_t at = report.find(tag); at != std::string::npos; at = report.find(tag, at + 1)) {
        const size_t start = at + tag.size();
        out += (out.empty() ? "" : " ") + report.substr(start, report.find('\n', start) - start);
    }
    return out;
}

} // namespace

TEST(KVF_SoundLibrary, ListsBySortKeyAndNamesEachKindOfSound) {
    RUN_IN_A_FRESH_PROCESS();
    const KVF_SoundLibrary &library = Library();
    ASSERT_EQ(library.GetNumSounds(), 3);
    std::string order;
    for (long i = 0; i < library.GetNumSounds(); ++i)
        order += Str(library.GetEntry(i).UserName) + " ";
    EXPECT_EQ(order, "Bell Horn Chime ");
    // The default is the first entry by sort key, not the first one added, which was Chime. A
    // library sound still carries a file name, which its source makes irrelevant.
    EXPECT_EQ(Describe(library.GetDefaultSound()), "bell|Sound.wav|0");
    EXPECT_EQ(Describe(S::GetSound_None()), "|Sound.wav|2");

    // The source decides which field gives the name. The id "horn" is ignored for a file or for no
    // sound, and a file name loses its folder with slashes as well as backslashes.
    const struct {
        S sound;
        const char *userName;
    } cases[] = {
        {S("horn", "Sound.wav", S::SoundSource_Library), "Horn"},
        // No longer in the library: the first entry.
        {S("siren", "Sound.wav", S::SoundSource_Library), "Bell"},
        {S("horn", "/sounds/alarms/Klaxon.wav", S::SoundSource_File), "Klaxon.wav"},
        {S("horn", "C:\\Sounds\\Ding.wav", S::SoundSource_File), "Ding.wav"},
        {S("horn", "Sound.wav", S::SoundSource_None), "None"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(Describe(c.sound));
        EXPECT_EQ(Str(library.GetUserName(c.sound)), c.userName);
    }
    // The fallback to the first entry applies to the whole entry, so the unknown id gets Bell's
    // resource name as well as its user name.
    EXPECT_EQ(Str(library.GetCorrespondingSoundEntry(S("siren", "", S::SoundSource_Library)).ResourceName),
              "SND_BELL");

    // 7 is none of the three sources. Naming and playing such a sound each report one failed
    // assertion, and both calls still return.
    const S unknown("horn", "Sound.wav", static_cast<S::SoundSourceType>(7));
    EXPECT_EQ(FailedConditions([&] { EXPECT_EQ(Str(library.GetUserName(unknown)), ""); }), "false");
    EXPECT_EQ(FailedConditions([&] { library.Play(unknown, 0); }), "false");

    // A library without sounds has no first entry to serve as default, so asking for one fails the
    // assertion.
    KVF_SoundLibrary empty;
    EXPECT_EQ(FailedConditions([&] { empty.GetDefaultSound(); }), "NumSounds > 0");
}

TEST(KVF_SoundLibrary, EqualSoundsHashAlikeAndEachFieldCounts) {
    // A new hasher for each sound, so no digest depends on the sounds hashed before it.
    const auto digest = [](const S &s) {
        KV_Hasher h;
        h << s;
        return h.GetHash();
    };
    const S bell("bell", "Sound.wav", S::SoundSource_Library);
    EXPECT_EQ(bell, S("bell", "Sound.wav", S::SoundSource_Library));
    EXPECT_EQ(digest(bell), digest(S("bell", "Sound.wav", S::SoundSource_Library)));
    // Each of these differs from the bell in exactly one field: the id, the file, then the source.
    // A field left out of the comparison or the hash would make one of them fail.
    for (const S &other :
         {S("horn", "Sound.wav", S::SoundSource_Library), S("bell", "Other.wav", S::SoundSource_Library),
          S("bell", "Sound.wav", S::SoundSource_File)}) {
        SCOPED_TRACE(Describe(other));
        EXPECT_NE(bell, other);
        EXPECT_FALSE(digest(bell) == digest(other));
    }
}

TEST(KVF_SoundRegistry, StoredSoundsReadBackAndMissingItemsComeFromTheDefault) {
    KV_RegistryFolder folder;
    const S fallback("bell", "/sounds/Default.wav", S::SoundSource_Library);
    // Nothing is stored under this name yet, so the whole default comes back.
    EXPECT_EQ(KVF_GetSound(&folder, "Alarm", fallback), fallback);

    // Each round overwrites the one before in the same folder. The ids and paths all differ from
    // the default's, so an item wrongly taken from the default would show.
    for (const S &stored : {S("horn", "Sound.wav", S::SoundSource_Library),
                            S("", "/sounds/alarms/Klaxon.wav", S::SoundSource_File), S::GetSound_None()}) {
        SCOPED_TRACE(Describe(stored));
        KVF_SetSound(&folder, "Alarm", stored);
        EXPECT_EQ(KVF_GetSound(&folder, "Alarm", fallback), stored);
    }
    // A sound is kept in a subfolder with the name it was stored under; the loop stored "no sound"
    // last, so its source is found there.
    KV_RegistryFolder *alarm = folder.GetFolderIfExists("Alarm");
    ASSERT_NE(alarm, nullptr);
    // The default of -1 is no valid source, so a missing item could not pass for a stored one.
    EXPECT_EQ(KV_GetInt32(alarm, "SoundSource", -1), S::SoundSource_None);

    // Only the missing item comes from the default.
    KV_RegistryFolder *partial = folder.GetFolder("Partial");
    // Only the id and the source are written, so the path in the result is the default's.
    KV_SetString(partial, "LibraryId", "chime");
    KV_SetInt32(partial, "SoundSource", S::SoundSource_File);
    EXPECT_EQ(Describe(KVF_GetSound(&folder, "Partial", fallback)), "chime|/sounds/Default.wav|1");

    // A source no program writes keeps the default's.
    KV_SetInt32(partial, "SoundSource", 7);
    // The check works item by item: the unknown source 7 gives way to the default's 0, while the
    // stored id "chime" stays.
    EXPECT_EQ(Describe(KVF_GetSound(&folder, "Partial", fallback)), "chime|/sounds/Default.wav|0");
}

TEST(KVF_SoundLibrary, ASoundThatCannotPlayBeepsAndNoSoundIsSilent) {
    RUN_IN_A_FRESH_PROCESS();
    EnsureFrameworkInitialized();
    // A real wave file: the stand-in checks it and then fails for want of an output device.
    std::string folder = sondrel_test::TempPattern("kvf-sound-XXXXXX");
    // mkdtemp replaces the X characters in place, so the string must be writable and holds the
    // real folder name afterwards.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string wave = std::string(folder) + "/Tone.wav";
    {
        // The inner block closes the file before it is played, so its content is on disk by then.
        std::ofstream out(wave, std::ios::binary);
        // The length is given because the text contains zero bytes, which would end it early: 4 +
        // 4 + 8 = 16 bytes.
        out.write("RIFF\x24\0\0\0WAVEfmt ", 16);
    }
    // The counts are for one call of Play. A missing file is still requested once and then beeps,
    // while "no sound" does neither.
    const struct {
        S sound;
        DWORD plays;
        DWORD beeps;
    } cases[] = {
        {S("horn", "Sound.wav", S::SoundSource_Library), 1, 1},
        {S("", wave.c_str(), S::SoundSource_File), 1, 1},
        {S("", "/no/such/Sound.wav", S::SoundSource_File), 1, 1},
        {S::GetSound_None(), 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(Describe(c.sound));
        // The counters run on through the whole process, so only the differences from here count.
        const DWORD plays = W32SI_CountPlaySoundRequests(), beeps = W32SI_CountMessageBeepRequests();
        Library().Play(c.sound, 0);
        // The second call waits for the end of the sound and must fall back in the same way, hence
        // twice the counts: 2 requests and 2 beeps for the horn.
        Library().Play(c.sound, KVF_SoundLibrary::PlayOption_WaitUntilFinished);
        EXPECT_EQ(W32SI_CountPlaySoundRequests() - plays, 2 * c.plays);
        EXPECT_EQ(W32SI_CountMessageBeepRequests() - beeps, 2 * c.beeps);
    }
    Library().StopPlay();
    // The file goes first, because rmdir removes only an empty folder.
    std::remove(wave.c_str());
    rmdir(folder.c_str());
}

TEST(KVF_SoundInputGlyph, ShowsTheNameOfTheSoundSetAndNothingBefore) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *input = new KVF_SoundInputGlyph(&Library(), 0);
    root.AddChild(input);
    root.Initialize();
    // Before any SetValue the input already holds the library's default sound, although its label
    // is still empty.
    EXPECT_EQ(Describe(input->GetValue()), "bell|Sound.wav|0");
    EXPECT_EQ(Str(input->GetLabelText()), "");
    EXPECT_EQ(Str(input->Cust_GetButtonTooltipMessage()), "Press to change sound");
    const S file("", "/sounds/alarms/Klaxon.wav", S::SoundSource_File);
    input->SetValue(file);
    EXPECT_EQ(input->GetValue(), file);
    EXPECT_EQ(Str(input->GetLabelText()), "Klaxon.wav");
    // The label follows the library's fallback: the unknown id shows as the first entry, Bell.
    input->SetValue(S("siren", "Sound.wav", S::SoundSource_Library));
    EXPECT_EQ(Str(input->GetLabelText()), "Bell");
    root.DeleteChildren();
}

// ---- The dialog in whole programs ----

namespace {

// Shared state of a program run. The members are static so that Make can be passed as a plain
// function and the steps can reach the input without captures. The accessors return references, so
// callers can assign through them.
struct SoundProgram {
    static KVF_SoundInputGlyph *&Input() {
        static KVF_SoundInputGlyph *input = nullptr;
        return input;
    }
    static PlacingRecorder *&Recorder() {
        static PlacingRecorder *recorder = nullptr;
        return recorder;
    }
    static S &Initial() {
        static S initial("chime", "Sound.wav", S::SoundSource_Library);
        return initial;
    }
    // Builds the window's content and reads Initial, so Initial must be set before the program
    // starts. SetValue adds nothing to the recorder's log: the cancel test ends with empty
    // brackets although nothing cleared the log before.
    static KVF_Glyph *Make() {
        Recorder() = new PlacingRecorder;
        // The option offers "no sound" in the dialog, whose button the cancel test clicks.
        Input() = new KVF_SoundInputGlyph(&Library(), KVF_SoundInputGlyph::Options_OfferNoSound);
        Recorder()->Add(Input(), KVF_Rectangle(10, 10, 300, 26));
        Input()->SetValue(Initial());
        return Recorder();
    }
    // Null unless the window with the focus is the sound dialog itself. The pointer is good only
    // while the dialog is open, so the steps fetch it anew each time.
    static KVF_SoundQueryDialogBox *Dialog() {
        KVF_Window *w = KVF_Window::GetFocusWindow();
        auto *top = w ? dynamic_cast<DialogBoxTopLevelGlyph *>(w->GetTopLevelGlyph()) : nullptr;
        return top ? dynamic_cast<KVF_SoundQueryDialogBox *>(top->GetDialogBox()) : nullptr;
    }
    static KVF_SoundQueryDialogBox_ControlManager *Manager() {
        return Dialog() ? Dialog()->GetControlManager() : nullptr;
    }
    // The value, the text shown and the notifications since the last look.
    static std::string State() {
        std::string state = Describe(Input()->GetValue()) + "/" + Str(Input()->GetLabelText()) + "[" +
                            Joined(Recorder()->Log) + "]";
        Recorder()->Log.clear();
        return state;
    }
};

void ClickCentreOf(KVF_Glyph *glyph) {
    // Only the box's size is used: half of it is the centre in the glyph's own coordinates, which
    // GlyphToScreen turns into a screen position.
    const KVF_Rectangle r = glyph->GetBoundingBox();
    const KVF_Point at = glyph->GlyphToScreen(KVF_Point(r.width / 2, r.height / 2));
    W32SI_Click(at.x, at.y, VK_LBUTTON);
}

void OpenDialog() {
    ClickCentreOf(SoundProgram::Input()->GetPopupButton());
}

// The dialog's choice and the list's focus row.
std::string DialogState() {
    KVF_SoundQueryDialogBox_ControlManager *m = SoundProgram::Manager();
    if (!m)
        return "no dialog";
    // The qualified name calls the version of KVF_ListGlyph itself, which gives the row's element.
    // Without a focus row the cast gives null and the text shows "-".
    auto *focus =
        dynamic_cast<KVF_StringListGlyphElement *>(m->GetLibraryList()->KVF_ListGlyph::GetFocusElement());
    return Describe(m->GetCurrentSound()) + "/" + (focus ? Str(focus->GetText()) : "-") + "/" +
           std::to_string(m->GetAlternatives()->GetValue());
}

// Puts a look at the state after each input, so states[i] is what input i led to, and four inputs
// give four states. Each look is a step of its own, because the input must be handled first.
std::vector<std::string> Play(const S &initial, std::vector<std::function<void()>> inputs) {
    SoundProgram::Initial() = initial;
    std::vector<std::string> states;
    std::vector<std::function<void()>> steps;
    for (auto &input : inputs) {
        steps.push_back(std::move(input));
        steps.push_back([&states] {
            // The kind of text tells whether the dialog is open: with it the dialog's choice is
            // recorded, without it the input's value, label and notifications.
            states.push_back(SoundProgram::Manager() ? DialogState() : SoundProgram::State());
            KeepGoing();
        });
    }
    RunProgramHere(&SoundProgram::Make, steps);
    return states;
}

} // namespace

TEST(KVF_SoundInputGlyph, AChosenLibrarySoundIsTakenOnOKWithOneNotificationAndThePlayButtonBeeps) {
    RUN_IN_A_FRESH_PROCESS();
    DWORD beeps = 0;
    const std::vector<std::string> states =
        Play(S("chime", "Sound.wav", S::SoundSource_Library),
             {
                 OpenDialog,
                 [] {
                     KVF_ListGlyph *list = SoundProgram::Manager()->GetLibraryList();
                     // Index 1 is the second row in sort key order, Horn. The row's rectangle is
                     // in the list's coordinates, so its centre is converted to the screen before
                     // the click.
                     const KVF_Rectangle r =
                         list->GetElementRect(list->FindElementByIndex(1, KVF_ListGlyph::Subset_All));
                     const KVF_Point at =
                         list->GlyphToScreen(KVF_Point(r.x + r.width / 2, r.y + r.height / 2));
                     W32SI_Click(at.x, at.y, VK_LBUTTON);
                 },
                 [&beeps] {
                     // First holds the count before the click on the play button; the next step
                     // turns it into the number of beeps since then.
                     beeps = W32SI_CountMessageBeepRequests();
                     ClickCentreOf(SoundProgram::Manager()->GetPlayButton());
                 },
                 [&beeps] {
                     beeps = W32SI_CountMessageBeepRequests() - beeps;
                     ClickCentreOf(SoundProgram::Dialog()->GetDefaultDefaultButton());
                 },
             });
    // Checked with ASSERT because the lines below index into the list.
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[0], "chime|Sound.wav|0/Chime/0");
    EXPECT_EQ(states[1], "horn|Sound.wav|0/Horn/0");
    // Playing leaves the choice as it was.
    EXPECT_EQ(states[2], "horn|Sound.wav|0/Horn/0");
    EXPECT_EQ(beeps, 1u);
    // The dialog is closed now, so this is the input's own state: the new value, its label, and
    // one notification for the whole visit.
    EXPECT_EQ(states[3], "horn|Sound.wav|0/Horn[change]");
}

TEST(KVF_SoundInputGlyph, AChosenFileShowsItsNameWithoutFolder) {
    RUN_IN_A_FRESH_PROCESS();
    const std::vector<std::string> states = Play(
        S("chime", "Sound.wav", S::SoundSource_Library),
        {
            OpenDialog,
            [] { ClickCentreOf(SoundProgram::Manager()->GetAlternatives()->GetButton(S::SoundSource_File)); },
            [] {
                KVF_TextEditGlyph *edit = SoundProgram::Manager()->GetFileInput()->GetTextEditGlyph();
                edit->PutOnFocusPath();
                // Selecting all makes the typed path replace the present text instead of being
                // added to it.
                edit->SelectAll();
                W32SI_TypeText("/sounds/alarms/Klaxon.wav");
            },
            [] { W32SI_TypeKey(VK_RETURN); },
        });
    ASSERT_EQ(states.size(), 4u);
    // Choosing the file button changes only the source, from 0 to 1. The path stays the old one
    // until something is typed, and the list keeps its focus row.
    EXPECT_EQ(states[1], "chime|Sound.wav|1/Chime/1");
    EXPECT_EQ(states[2], "chime|/sounds/alarms/Klaxon.wav|1/Chime/1");
    // The id "chime" is kept beside the file, but the label follows the source and shows the
    // file's name.
    EXPECT_EQ(states[3], "chime|/sounds/alarms/Klaxon.wav|1/Klaxon.wav[change]");
}

TEST(KVF_SoundInputGlyph, ASoundNoLongerInTheLibraryOpensOnTheFirstEntryAndCancelKeepsIt) {
    RUN_IN_A_FRESH_PROCESS();
    const std::vector<std::string> states = Play(
        S("siren", "Sound.wav", S::SoundSource_Library),
        {
            OpenDialog,
            [] { ClickCentreOf(SoundProgram::Manager()->GetAlternatives()->GetButton(S::SoundSource_None)); },
            [] { W32SI_TypeKey(VK_ESCAPE); },
        });
    ASSERT_EQ(states.size(), 3u);
    // Opening the dialog does not replace the unknown id; only the list's focus row falls back to
    // Bell.
    EXPECT_EQ(states[0], "siren|Sound.wav|0/Bell/0");
    // Once a choice is made in the dialog, the id comes from the list's focus row, so "siren" has
    // become "bell".
    EXPECT_EQ(states[1], "bell|Sound.wav|2/Bell/2");
    // Escape drops that choice: the old id is back, and the empty brackets show that no
    // notification was sent.
    EXPECT_EQ(states[2], "siren|Sound.wav|0/Bell[]");
}
