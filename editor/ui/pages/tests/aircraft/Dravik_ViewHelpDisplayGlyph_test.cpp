// The help panel of the profile pages on a small database of this test's own: the sign-convention
// lines of each profile class (flight and static), the power-setting table with its Notes column
// exactly when a record has a drag configuration, ranges as "lower to upper" or the value, texts
// encoded with their words kept together, the empty help as one blank paragraph, and the markup
// valid against the document DTD (checked with xmllint when installed). The filled panel is shown
// in a window and saved as a PNG in the demo folder.

#include "../../../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "../../../../tests/DravikDialogTestSupport.h"
#include "AircraftTestSupport.h"
#include "Dravik_Case.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_ViewHelpDisplayGlyph.h"

#include "KVF_Metrics.h"

#include <gtest/gtest.h>

#include "SondrelTestProcess.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr auto Flyover = Dravik_Noisefile_RecordType_Flyover;
constexpr auto Static = Dravik_Noisefile_RecordType_Static;

// FX-1 (Tessam fixed wing) with a drag configuration on one record; FX-2 with none; Orvat's HX-9
// (helicopter), TR-9 (tilt rotor) and VT-9 (vectored thrust).
void InstallDatabase() {
    FlyoverRecordSpec approach;
    approach.Name = "FX-1";
    approach.Engine = "E1";
    approach.Drag = "GEAR & FLAPS";
    approach.Description = "APPROACH <SLOW>";
    approach.Interpolation = "P";
    approach.Opc = "07";
    approach.Powers = {{"80.00", "%NC", "60.00", "85.00"}};
    FlyoverRecordSpec cruise = approach;
    // A blank drag configuration, as the reader keeps it, gives an empty Notes cell.
    cruise.Drag = "    ";
    cruise.Description = "CRUISE";
    cruise.Interpolation = "F";
    cruise.Opc = "12";
    cruise.Code = "01601";
    cruise.Powers = {{"90.00", "%NC", "", ""}, {"9000.00", "LBS", "", ""}};
    FlyoverRecordSpec plain = cruise;
    plain.Name = "FX-2";
    plain.Drag = "";
    plain.Code = "01602";
    StaticRecordSpec idle;
    idle.Name = "FX-1";
    idle.Engine = "E1";
    idle.Description = "IDLE";
    WriteSuiteFile("tessam/Flight01.dat",
                   FlyoverRecord(approach) + FlyoverRecord(cruise) + FlyoverRecord(plain));
    WriteSuiteFile("tessam/Static01.dat", StaticRecord(idle));
    WriteSuiteFile("rivvel/Flight02.dat", FlyoverRecord(plain));
    WriteSuiteFile("tessam/Old-to-New Aircraft Code Table.txt", "");
    WriteSuiteFile("kaldo/Kaldo Aircraft.txt", "KR-1\n");
    WriteSuiteFile("brisan/sources/Aircraft.csv", "");
    ResetSuiteFolder("orvat");
    WriteSuiteFile("orvat/Test Orvat Aircraft.txt", "\"HX-9\" \"HX009\" Helicopter \"%Q\"\n"
                                                    "\"TR-9\" \"TR009\" TiltRotor \"%Q\"\n"
                                                    "\"VT-9\" \"VT009\" FixedWingVectoredThrust \"%NC\"\n");
}

void FreshCurrentCase() {
    Dravik_Case fresh;
    Dravik_InsureRequiredChunksPresent(fresh);
    Dravik_GetCurrentCase()->Copy(fresh);
}

// The markup between the opening of the block stream and its end.
std::string Body(const KV_String &markup) {
    const std::string text = Str(markup);
    const std::string open = "<kvfo_blockstream>\n", close = "</kvfo_blockstream>";
    const size_t from = text.find(open) + open.size();
    return text.substr(from, text.find(close) - from);
}

std::string WebName(KVF_ColorMetricType metric) {
    return Str(KVR_Color(KVF_GetColorMetric(metric)).GetWebName());
}

// The markup with the colours of the button face and button text named as such, read in the
// process whose metrics wrote them.
std::string NamingColours(std::string text) {
    for (const auto &[metric, name] : {std::pair(KVF_ColorMetric_DialogBackground, "[button face]"),
                                       std::pair(KVF_ColorMetric_DialogText, "[button text]")}) {
        const std::string quoted = "'" + WebName(metric) + "'";
        for (size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at))
            text.replace(at, quoted.size(), std::string("'") + name + "'");
    }
    return text;
}

} // namespace

// Each profile class shows exactly the angles its segments carry, in the fixed order; static
// profiles never show yaw, attack or roll; no angle and no table gives one blank paragraph.
TEST(ViewHelpDisplay, SignConventionsFollowTheProfileClass) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    InstallDatabase();
    EXPECT_EQ(InChildProcess([] {
                  EnsureFrameworkInitialized();
                  FreshCurrentCase();
                  struct Case {
                      const char *aircraft;
                      bool isStatic;
                  };
                  std::string out;
                  for (const Case &c :
                       {Case{"FX-1", false}, Case{"HX-9", false}, Case{"TR-9", false}, Case{"VT-9", false},
                        Case{"HX-9", true}, Case{"TR-9", true}, Case{"VT-9", true}, Case{"NOPE", false}}) {
                      Dravik_ViewHelpDisplayGlyph help(Dravik_NoisefileFlavor_Tessam);
                      help.BeginUpdate();
                      help.AddAngleSignConventions(c.aircraft, c.isStatic);
                      help.EndUpdate();
                      out += std::string(c.aircraft) + (c.isStatic ? " static" : "") + ":\n" +
                             Body(help.GetShownMarkup());
                  }
                  return out;
              }),
              "FX-1:\n<kvfo_para>&nbsp;</kvfo_para>\n"
              "HX-9:\n<kvfo_para>Sign conventions: &nbsp; yaw (positive = nose left)\n"
              " &nbsp; attack (positive = nose up)\n &nbsp; roll (positive = port side down)\n</kvfo_para>\n"
              "TR-9:\n<kvfo_para>Sign conventions: &nbsp; roll (positive = port side down)\n"
              " &nbsp; nacelle (positive = up)\n</kvfo_para>\n"
              "VT-9:\n<kvfo_para>Sign conventions: &nbsp; roll (positive = port side down)\n"
              " &nbsp; thrust (positive = down)\n</kvfo_para>\n"
              "HX-9 static:\n<kvfo_para>&nbsp;</kvfo_para>\n"
              "TR-9 static:\n<kvfo_para>Sign conventions: &nbsp; nacelle (positive = up)\n</kvfo_para>\n"
              "VT-9 static:\n<kvfo_para>Sign conventions: &nbsp; thrust (positive = down)\n</kvfo_para>\n"
              "NOPE:\n<kvfo_para>&nbsp;</kvfo_para>\n");
}

// The table: a Notes column exactly when a record has a non-blank drag configuration, ranges as
// "lower to upper" or the value, encoded texts with non-breaking spaces; units or aircraft the
// database lacks leave the table out.
TEST(ViewHelpDisplay, ThePowerSettingTableOfTheDatabase) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    InstallDatabase();
    const std::string out = InChildProcess([] {
        EnsureFrameworkInitialized();
        FreshCurrentCase();
        struct Case {
            Dravik_Noisefile_RecordTypeType type;
            const char *aircraft, *engine, *units;
        };
        std::string text;
        for (const Case &c : {Case{Flyover, "FX-1", "E1", "%NC"}, Case{Flyover, "FX-2", "", "%NC"},
                              Case{Flyover, "FX-2", "", "RPM"}, Case{Flyover, "NOPE", "", "%NC"},
                              Case{Static, "FX-1", "E1", "%NC"}}) {
            Dravik_ViewHelpDisplayGlyph help(Dravik_NoisefileFlavor_Tessam);
            help.BeginUpdate();
            help.AddAvailablePowerSettings(c.type, c.aircraft, c.engine, "", c.units);
            help.EndUpdate();
            text += std::string(c.aircraft) + " " + c.units + ":\n" + Body(help.GetShownMarkup());
        }
        return NamingColours(text);
    });
    const std::string header = "<kvfo_table>\n<kvfo_row font_weight='normal' justification='center' "
                               "cell_bottom_border_thickness='0.1 mm' cell_border_color='[button text]' >\n";
    const std::string expected =
        "FX-1 %NC:\n" + header +
        "<kvfo_flowcell>Description</kvfo_flowcell>\n<kvfo_flowcell>Notes</kvfo_flowcell>\n"
        "<kvfo_flowcell>Range,&nbsp;%NC</kvfo_flowcell>\n<kvfo_flowcell>Interpolation</kvfo_flowcell>\n"
        "<kvfo_flowcell>OPC</kvfo_flowcell>\n</kvfo_row>\n"
        "<kvfo_row>\n<kvfo_flowcell>Approach&nbsp;&#60;Slow&#62;</kvfo_flowcell>\n"
        "<kvfo_flowcell>Gear&nbsp;&#38;&nbsp;Flaps</kvfo_flowcell>\n"
        "<kvfo_flowcell justification='center'>60&nbsp;to&nbsp;85</kvfo_flowcell>\n"
        "<kvfo_flowcell  justification='center'>Parallel</kvfo_flowcell>\n"
        "<kvfo_flowcell  justification='right'>7</kvfo_flowcell>\n</kvfo_row>\n"
        "<kvfo_row>\n<kvfo_flowcell>Cruise</kvfo_flowcell>\n<kvfo_flowcell></kvfo_flowcell>\n"
        "<kvfo_flowcell justification='center'>90</kvfo_flowcell>\n"
        "<kvfo_flowcell  justification='center'>Fixed</kvfo_flowcell>\n"
        "<kvfo_flowcell  justification='right'>12</kvfo_flowcell>\n</kvfo_row>\n</kvfo_table>\n"
        "FX-2 %NC:\n" +
        header +
        "<kvfo_flowcell>Description</kvfo_flowcell>\n"
        "<kvfo_flowcell>Range,&nbsp;%NC</kvfo_flowcell>\n<kvfo_flowcell>Interpolation</kvfo_flowcell>\n"
        "<kvfo_flowcell>OPC</kvfo_flowcell>\n</kvfo_row>\n"
        "<kvfo_row>\n<kvfo_flowcell>Cruise</kvfo_flowcell>\n"
        "<kvfo_flowcell justification='center'>90</kvfo_flowcell>\n"
        "<kvfo_flowcell  justification='center'>Fixed</kvfo_flowcell>\n"
        "<kvfo_flowcell  justification='right'>12</kvfo_flowcell>\n</kvfo_row>\n</kvfo_table>\n"
        "FX-2 RPM:\n<kvfo_para>&nbsp;</kvfo_para>\n"
        "NOPE %NC:\n<kvfo_para>&nbsp;</kvfo_para>\n"
        "FX-1 %NC:\n" +
        header +
        "<kvfo_flowcell>Description</kvfo_flowcell>\n"
        "<kvfo_flowcell>Range,&nbsp;%NC</kvfo_flowcell>\n<kvfo_flowcell>Interpolation</kvfo_flowcell>\n"
        "<kvfo_flowcell>OPC</kvfo_flowcell>\n</kvfo_row>\n"
        "<kvfo_row>\n<kvfo_flowcell>Idle</kvfo_flowcell>\n"
        "<kvfo_flowcell justification='center'>70</kvfo_flowcell>\n"
        "<kvfo_flowcell  justification='center'>Variable</kvfo_flowcell>\n"
        "<kvfo_flowcell  justification='right'>1</kvfo_flowcell>\n</kvfo_row>\n</kvfo_table>\n";
    EXPECT_EQ(out, expected);
}

// Records without a setting in the chosen units are left out of the table: FX-1's approach has
// only %NC, its cruise also LBS.
TEST(ViewHelpDisplay, RecordsWithoutTheUnitsAreLeftOut) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    InstallDatabase();
    const std::string out = InChildProcess([] {
        EnsureFrameworkInitialized();
        FreshCurrentCase();
        Dravik_ViewHelpDisplayGlyph help(Dravik_NoisefileFlavor_Tessam);
        help.BeginUpdate();
        help.AddAvailablePowerSettings(Flyover, "FX-1", "E1", "", "LBS");
        help.EndUpdate();
        const std::string body = Body(help.GetShownMarkup());
        return std::string(body.find("Approach") == std::string::npos ? "no approach" : "approach") +
               (body.find("<kvfo_flowcell justification='center'>9000</kvfo_flowcell>") == std::string::npos
                    ? ", no cruise"
                    : ", cruise 9000");
    });
    EXPECT_EQ(out, "no approach, cruise 9000");
}

// The whole document as the flight-profile page fills it: its opening, and valid markup against
// the document DTD; the filled panel in a window, saved for a person to look at.
TEST(ViewHelpDisplay, TheFilledPanelIsValidMarkupAndIsShown) {
    RUN_IN_A_FRESH_PROCESS();
    InstallDatabase();
    const std::string markup = InChildProcess([] {
        static std::string shown;
        RunProgramHere(
            [] {
                EnsureFrameworkInitialized();
                FreshCurrentCase();
                auto *recorder = new PlacingRecorder;
                auto *help = new Dravik_ViewHelpDisplayGlyph(Dravik_NoisefileFlavor_Tessam);
                help->BeginUpdate();
                help->AddAngleSignConventions("HX-9", false);
                help->AddAvailablePowerSettings(Flyover, "FX-1", "E1", "", "%NC");
                help->EndUpdate();
                shown = Str(help->GetShownMarkup());
                recorder->Add(help, KVF_Rectangle(10, 10, 380, 280));
                return recorder;
            },
            {[] { dravik_dialog_test::Screenshot("dravik-view-help-panel.png"); }});
        return NamingColours(shown);
    });
    const std::string opening =
        "<?xml version='1.0'?>\n<kvfo_document  cell_left_margin='4 pt' "
        "cell_right_margin='4 pt' cell_vertical_margin='1 pt' font_family='title' "
        "font_height='8 pt' background_color='[button face]'  text_color='[button text]' "
        ">\n<kvfo_section>\n<kvfo_blockstream>\n";
    EXPECT_EQ(markup.substr(0, opening.size()), opening);
    EXPECT_NE(markup.find("attack (positive = nose up)"), std::string::npos);
    EXPECT_NE(markup.find("60&nbsp;to&nbsp;85"), std::string::npos);
    if (!sondrel_test::HaveProgram("xmllint")) {
        GTEST_LOG_(INFO) << "xmllint not installed: the markup was not checked against the DTD";
        return;
    }
    // A name of its own, created exclusively: two runs at once never share or overwrite the file.
    std::string name = (std::filesystem::temp_directory_path() / "dravik-view-help-XXXXXX.xml").string();
    const int fd = mkstemps(name.data(), 4);
    ASSERT_GE(fd, 0) << name;
    close(fd);
    const std::filesystem::path file = name;
    {
        std::ofstream out(file);
        const size_t declarationEnd = markup.find('\n') + 1;
        out << markup.substr(0, declarationEnd) << "<!DOCTYPE kvfo_document SYSTEM \""
            << sondrel_test::FileUri(std::string(SONDREL_SOURCE_DIR) +
                                     "/lib/KVFO/resources/KVFO_DocumentDTD.dtd")
            << "\">\n"
            << markup.substr(declarationEnd);
    }
    const sondrel_test::ProgramResult report =
        sondrel_test::XmllintCheck(file, {}, sondrel_test::XmlValidity::ByItsDoctype);
    std::filesystem::remove(file);
    EXPECT_EQ(report.ExitCode, 0) << report.Output;
    EXPECT_EQ(report.Output, "");
}
