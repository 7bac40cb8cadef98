// The options dialog of the report's map sections, on the editor's window: the pages each kind of
// map section shows, Cancel restoring the section, and an edit on the map page kept after OK.

#include "DravikPageTestSupport.h"
#include "DravikTestSupport.h"
#include "ReportTestSupport.h"

#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ReportGenerator.h"

#include "KVF_CheckBoxGlyph.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVLOW_WIN_Core.h"
#include "KV_Exception.h"
#include "KV_MD4.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dravik_report_test;

namespace {
using Section = Dravik_ReportGeneratorSection;

// Wraps the map section for one chunk type; the method selects between a summary map and detail
// maps of that type.
Section MapSection(const KV_UID &typeId, ShowMethodType method) {
    return Section(Dravik_CreateReportSection_ObjectMaps(typeId, method));
}

// Reduces a section to one value, so that a change made through the dialog can be detected without
// comparing its settings one by one.
KV_UID HashOf(const Section &section) {
    KV_Hasher h;
    h << section;
    return h.GetHash();
}
} // namespace

// The steps run in a child process and leave their notes in its error output, which is matched at
// the end against one pattern. A step that goes wrong therefore shows as a differing note.
TEST(ObjectMapsDialog, PagesCancelAndOK) {
    RUN_IN_A_FRESH_PROCESS();
    using namespace pagetest;
    // Static, so that steps without captures can reach them and the pointers given to open stay
    // valid while the steps run.
    static Section details, summary, elevation;
    static KV_UID before;
    // Makes a step that opens the section's dialog from the queue. OK and Cancel end in different
    // notes, as Cancel arrives as an exception.
    auto open = [](Section *section) {
        return [section] {
            RunLater([section] {
                try {
                    section->RWAccessImp()->DisplayEditDialogBox();
                    Note("ok");
                } catch (const KV_CancelCurrentOperationException &) {
                    Note("cancelled");
                }
            });
        };
    };
    auto notePages = [] {
        auto *d = dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
        std::string pages;
        // Page names are joined with a bar after each, so the elevation map gives "Section
        // Title|Map Options|".
        if (d)
            for (const std::string &t : ListTexts(d->GetPageList()))
                pages += t + "|";
        Note((d ? Str(d->GetTitle()) : std::string("no dialog")) + " " + pages);
        KeepGoing();
    };
    Steps steps = {
        [] {
            details = MapSection(Dravik_GetFlightTrackChunkTypeId(), ShowMethod_Details);
            summary = MapSection(Dravik_GetFlightTrackChunkTypeId(), ShowMethod_Summary);
            elevation = MapSection(Dravik_GetElevationChunkTypeId(), ShowMethod_Summary);
            KeepGoing();
        },
        open(&summary),
        notePages,
        [] { TypeKeyAndGoOn(VK_ESCAPE); },
        open(&elevation),
        notePages,
        [] { TypeKeyAndGoOn(VK_ESCAPE); },
        [] {
            // Taken before the dialog is first opened on this section, for the comparison after
            // Cancel.
            before = HashOf(details);
            KeepGoing();
        },
        open(&details),
        notePages,
        [] {
            auto *d = dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
            ClickListElement(d->GetPageList(), FindListElement(d->GetPageList(), "Map Options"));
        },
        [] {
            dravik_dialog_test::Screenshot("dravik_report_map_options.png");
            std::vector<KVF_CheckBoxGlyph *> boxes = dravik_dialog_test::InFrontDialog<KVF_CheckBoxGlyph>();
            // The count is noted before the click, so a page with other boxes is reported in the
            // output and the index below stays within range.
            Note("boxes " + std::to_string(boxes.size()));
            if (boxes.size() == 2)
                dravik_dialog_test::ClickOn(boxes[1]);
            else
                KeepGoing();
        },
        [] { TypeKeyAndGoOn(VK_ESCAPE); },
        [] {
            // A box was clicked before Escape, so an equal hash shows that Cancel dropped a real
            // edit.
            Note(HashOf(details) == before ? "unchanged" : "changed");
            KeepGoing();
        },
        open(&details),
        [] {
            auto *d = dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
            ClickListElement(d->GetPageList(), FindListElement(d->GetPageList(), "Map Options"));
        },
        [] {
            // The same box is clicked again, but this time the dialog is closed with Return, so
            // the edit must stay.
            std::vector<KVF_CheckBoxGlyph *> boxes = dravik_dialog_test::InFrontDialog<KVF_CheckBoxGlyph>();
            if (boxes.size() == 2)
                dravik_dialog_test::ClickOn(boxes[1]);
            else
                KeepGoing();
        },
        [] { TypeKeyAndGoOn(VK_RETURN); },
        [] {
            KV_RegistryFolder folder;
            details.ROAccessImp()->SaveState(&folder, nullptr);
            // The default is true, so a missing entry would read as "shown"; "hidden" needs a
            // stored false.
            Note(std::string("arrow ") + (KV_GetBool(&folder, "ShowNorthArrow", true) ? "shown" : "hidden"));
            // Empties the statics while the program is still running, so they hold no map section
            // when the process exits.
            details = summary = elevation = Section();
            KeepGoing();
        }};
    // Expects exit code 0 as well as the notes. The bars between page names are escaped because a
    // plain one means "or" in the pattern.
    EXPECT_EXIT(
        RunEditor(
            [](Dravik_Case &) {
                UseFixtureCase();
                AddFixtureTracks();
            },
            Dravik_ViewId(Dravik_GetSiteChunkTypeId(), Dravik_GetSiteChunkTypeId()), steps),
        ::testing::ExitedWithCode(0),
        "Options for Report Section \"Summary Map of Flight Tracks\" Section Title\\|Map "
        "Options\\|Filtering\\|;"
        "cancelled;Options for Report Section \"Elevation Map\" Section Title\\|Map Options\\|;cancelled;"
        "Options for Report Section \"Maps of Flight Tracks\" "
        "Section Title\\|Map Options\\|Sorting\\|Filtering\\|;boxes 2;cancelled;unchanged;ok;arrow hidden;");
}
