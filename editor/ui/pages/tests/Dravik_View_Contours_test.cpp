// The contours page through the editor's panes on the headless display: the levels typed are
// stored in their order with repeats, an empty list or a level out of range is refused with the
// input's own message and the case keeps its levels, and a hand-edited case holding levels out of
// range opens showing them and refuses them at the next action.
#include "DravikPageTestSupport.h"

#include "Dravik_Chunk_Contours.h"
#include "Dravik_ContourMetadataSetInputGlyph.h"

#include "KVF_NumberListInputGlyph.h"

#include <gtest/gtest.h>

using namespace pagetest;

namespace {

Dravik_ViewId ContoursPage() {
    return Dravik_ViewId(Dravik_GetContoursChunkTypeId(), KV_UID());
}

std::string StoredLevels() {
    const KV_Array<double> &levels = Dravik_GetContours(*Dravik_GetCurrentCase())->GetContourLevels();
    std::string text;
    for (int32_t i = 0; i < levels.GetLength(); ++i)
        text += (i ? " " : "") + Num(levels[i]);
    return text;
}

KVF_FloatListInputGlyph *Levels() {
    return Find<KVF_FloatListInputGlyph>("Contour Le&vels");
}

// The front dialog's title (the refusal names the failure there) or "accepted"; a dialog is closed.
Step NoteOutcome() {
    return [] {
        if (KVF_DialogBox *d = FrontDialog()) {
            // The title ends with the input's own name of the failure.
            const std::string title = Str(d->GetTitle());
            Note("refused " +
                 title.substr(title.rfind(": ") == std::string::npos ? 0 : title.rfind(": ") + 2));
            TypeKeyAndGoOn(VK_RETURN);
        } else {
            Note("accepted");
            KeepGoing();
        }
    };
}

Step NoteStored() {
    return [] {
        Note("holds " + StoredLevels());
        KeepGoing();
    };
}

void SomeLevels(Dravik_Case &c) {
    KV_Array<double> levels(2);
    levels[0] = 60;
    levels[1] = 80;
    Dravik_GetContours(c)->SetContourLevels(levels);
}

} // namespace

TEST(ContoursPage, LevelsAreStoredAsTypedAndBadListsAreRefused) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *Typed;
        const char *Expected; // the outcome and what the case then holds
    };
    const Case cases[] = {
        {"65, 70, 75", "accepted;holds 65 70 75;"},
        {"75, 65, 65", "accepted;holds 75 65 65;"},
        {"", "refused Too few numbers;holds 75 65 65;"},
        {"100000001", "refused Number out of range;holds 75 65 65;"},
        {"70, -100000001", "refused Number out of range;holds 75 65 65;"},
        {"55", "accepted;holds 55;"},
        {"-100000000, 100000000", "accepted;holds -1e\\+08 1e\\+08;"},
    };
    Steps steps;
    std::string expected;
    for (const Case &c : cases) {
        steps = Then(steps, TypeAndLeave([] { return Levels(); }, [t = std::string(c.Typed)] { return t; }));
        steps = Then(steps, {NoteOutcome(), Idle(), NoteStored()});
        expected += c.Expected;
    }
    EXPECT_EXIT(RunEditor(SomeLevels, ContoursPage(), steps), ::testing::ExitedWithCode(0), expected);
}

// Levels beyond the input's range in the stored case are shown as stored, not asserted on; an
// edit elsewhere on the page goes ahead and keeps them, until the user types them right.
TEST(ContoursPage, StoredLevelsOutOfRangeAreShownAndKeptThroughTheNextAction) {
    RUN_IN_A_FRESH_PROCESS();
    const auto damaged = [](Dravik_Case &c) {
        KV_Array<double> levels(2);
        levels[0] = 65;
        levels[1] = 250000000;
        Dravik_GetContours(c)->SetContourLevels(levels);
    };
    const auto firstElement = [] {
        return AllOnPage<Dravik_ContourMetadataSetInputGlyph>().at(0)->GetElementInput(
            static_cast<Dravik_MetadataElementIdType>(0));
    };
    Steps steps = {[] {
        Note("shown " + Str(Levels()->GetText()));
        KeepGoing();
    }};
    steps = Then(steps, TypeAndLeave([firstElement] { return firstElement()->GetInput(); },
                                     [] { return std::string("Edited title"); }));
    steps = Then(steps, {NoteOutcome(), NoteStored()});
    steps = Then(steps, TypeAndLeave([] { return Levels(); }, [] { return std::string("65, 70"); }));
    steps = Then(steps, {NoteOutcome(), Idle(), NoteStored()});
    EXPECT_EXIT(RunEditor(damaged, ContoursPage(), steps), ::testing::ExitedWithCode(0),
                "shown 65, 2.5E8;accepted;holds 65 2.5e\\+08;accepted;holds 65 70;");
}
