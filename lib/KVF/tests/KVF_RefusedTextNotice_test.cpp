// A letter typed, or another program's clipboard text, that Windows-1252 cannot hold is dropped by
// the display back end, which tells the program; the program then says so in a notice, once it is
// idle, naming the character (the X11 back end's message is given here as it gives it).

#include "KVFDialogTestSupport.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"

#include <gtest/gtest.h>

#include <w32si_refusedtext.h>

#include <string>
#include <vector>

namespace {

void NoteNotice() {
    KVF_DialogBox *d = FrontDialog();
    std::string text;
    std::vector<KVF_SimpleBreakingTextDisplayGlyph *> texts;
    if (d)
        FindAll(d->GetClientGlyph(), texts);
    for (auto *t : texts)
        text += Str(t->GetText());
    Note(d ? Str(d->GetTitle()) + ": " + text : "no notice");
    if (d)
        W32SI_TypeKey(VK_RETURN);
    KeepGoing();
}

} // namespace

TEST(KVF_RefusedTextNotice, TextTheCodePageCannotHoldIsNamedInANotice) {
    SKIP_UNLESS_FRESH_PROCESS();
    ProgramScript script;
    script.Steps = {[] {
                        W32SI_NoteRefusedText(
                            "The key typed the character <U+0101>, which Windows-1252 cannot "
                            "hold, and is not taken.");
                        KeepGoing();
                    },
                    NoteNotice,
                    [] {
                        W32SI_NoteRefusedText("The clipboard text of another program holds the character "
                                              "<U+1F600>, which Windows-1252 cannot hold, and is not taken.");
                        KeepGoing();
                    },
                    NoteNotice, CloseMainWindowFromTheCloseBox};
    EXPECT_EXIT(
        RunProgram(script), ::testing::ExitedWithCode(0),
        "Text Not Taken: The key typed the character <U\\+0101>, which Windows-1252 cannot hold, and is "
        "not taken.;.*Text Not Taken: The clipboard text of another program holds the character "
        "<U\\+1F600>, which Windows-1252 cannot hold, and is not taken.;");
}
