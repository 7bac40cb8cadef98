// The chunk tools' assignment dialog on the headless display, with a tool of the test's own that
// gives runways a colour: Assign gives the focused runway the chosen colour and moves it to the
// assigned list, the labels count what each list holds and has selected, and Cancel asks first and
// then gives every assigned runway its colour from before the dialog.
#include "DravikDialogTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkList.h"
#include "Dravik_ChunkTools.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Runway.h"
#include "KVF_LabelGlyph.h"
#include "KV_Exception.h"
#include "KV_Iterator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Drives the assignment dialog through a script of steps in a child process and checks the text
// the steps note against one expected pattern. The first step makes three runways and schedules
// the dialog; the later steps act while its Run call is still in progress, except the last, which
// reads the colours once it has ended. Colours live in a static map outside the tool, so they can
// be read after the tool is gone. The steps reach the open dialog through a shared pointer.
const KV_UID Red(1, 0, 0, 1), Blue(2, 0, 0, 2), Grey(3, 0, 0, 3);

std::map<std::string, KV_UID> &Colours() {
    static std::map<std::string, KV_UID> colours;
    return colours;
}

std::string Key(const KV_UID &id) {
    return id.GetTextRepresentation().GetCharPtr();
}

class ColourTool : public Dravik_ChunkTools_AssignmentDialogBox {
public:
    using Dravik_ChunkTools_AssignmentDialogBox::Dravik_ChunkTools_AssignmentDialogBox;
    // The order matters: SetCategory by index takes position 0 as Red and anything else as Blue.
    KV_ReadOnlyIterator<KV_String> GetCategoryNames() const override {
        KV_Vector<KV_String> names;
        names.Append("Red");
        names.Append("Blue");
        return KV_ReadOnlyIterator<KV_String>(new KV_AccumulatingIteratorReference<KV_String>(names));
    }
    void SetCategory(const KV_UID &chunk, int32_t index) override {
        Colours()[Key(chunk)] = index == 0 ? Red : Blue;
    }
    // Looking up a runway with no entry inserts a null id, so the script gives each runway Grey
    // before the dialog opens.
    KV_UID GetCategory(const KV_UID &chunk) const override { return Colours()[Key(chunk)]; }
    // Grey is not among the category names, so no index can bring it back; this overload can, as
    // it stores whatever id it is given.
    void SetCategory(const KV_UID &chunk, const KV_UID &category) override {
        Colours()[Key(chunk)] = category;
    }
    KV_UID GetChunkSortingKey() const override { return KV_UID(); }
};

std::vector<KV_UID> &Runways() {
    static std::vector<KV_UID> ids;
    return ids;
}

// Points at a local of the scheduled lambda and is null outside its run. Labels and the button
// steps dereference it unchecked, so they must run while the dialog is open.
ColourTool *&Tool() {
    static ColourTool *tool = nullptr;
    return tool;
}

std::string Labels() {
    return std::string(Tool()->GetUnassignedLabel()->GetLabelText().GetCharPtr()) + " | " +
           Tool()->GetAssignedLabel()->GetLabelText().GetCharPtr();
}

std::string ColoursText() {
    std::string text;
    // Follows creation order, so "Rgg" means R1 is Red and R2 and R3 are neither Red nor Blue.
    for (const KV_UID &id : Runways())
        text += Colours()[Key(id)] == Red ? "R" : Colours()[Key(id)] == Blue ? "B" : "g";
    return text;
}

} // namespace

TEST(ChunkToolsAssignmentDialog, AssignMovesAndColoursAndCancelPutsTheColoursBack) {
    RUN_IN_A_FRESH_PROCESS();
    // The parentheses around the lambda keep its commas from splitting the macro's arguments. In
    // the pattern, brackets and bars are escaped to match literally.
    EXPECT_EXIT(
        ([] {
            ProgramScript script;
            script.Steps = {
                [] {
                    Dravik_Case &current = *Dravik_GetCurrentCase();
                    KV_Vector<KV_UID> ids;
                    for (const char *name : {"R1", "R2", "R3"}) {
                        Dravik_Chunk *runway = current.AddChunk(Dravik_GetRunwayChunkTypeId(), KV_UID());
                        runway->SetInstanceName(name);
                        Runways().push_back(runway->GetInstanceId());
                        Colours()[Key(runway->GetInstanceId())] = Grey;
                        ids.Append(runway->GetInstanceId());
                    }
                    // The lambda runs after this step has returned, so it holds its own copy of
                    // ids.
                    RunLater([ids] {
                        ColourTool tool(
                            *Dravik_GetCurrentCase(),
                            Dravik_ChunkType::GetTypeFromId(Dravik_GetRunwayChunkTypeId()),
                            KV_ReadOnlyIterator<KV_UID>(new KV_AccumulatingIteratorReference<KV_UID>(ids)),
                            "Colour", "Colours");
                        // Set before Run, which does not return until the dialog closes.
                        Tool() = &tool;
                        try {
                            tool.Run();
                            Note("ok");
                        } catch (const KV_CancelCurrentOperationException &) {
                            Note("cancelled");
                        }
                        Tool() = nullptr;
                    });
                },
                [] {
                    Note(Labels());
                    dravik_dialog_test::ClickOn(Tool()->GetAssignButton());
                },
                [] {
                    // No step picks a category, so the expected "Rgg" also shows that the dialog
                    // starts on Red.
                    Note(Labels() + " " + ColoursText());
                    dravik_dialog_test::Screenshot("dravik-assignment-dialog.png");
                    TypeKeyAndGoOn(VK_ESCAPE);
                },
                // The question: Yes discards the assignments.
                [] {
                    Note(std::string("question ") + (FrontDialog() != nullptr ? "shown" : "missing"));
                    TypeKeyAndGoOn(VK_RETURN);
                },
                [] {
                    // Reads the map alone, since Tool() is null again by now.
                    Note(ColoursText());
                    CloseMainWindowFromTheCloseBox();
                },
            };
            RunProgram(script);
        })(),
        ::testing::ExitedWithCode(0),
        "Unassigned Runways  \\(1 of 3 selected\\) \\| Assigned Runways  \\(0 of 0 selected\\);"
        "Unassigned Runways  \\(1 of 2 selected\\) \\| Assigned Runways  \\(1 of 1 selected\\) Rgg;"
        "question shown;cancelled;ggg;");
}
