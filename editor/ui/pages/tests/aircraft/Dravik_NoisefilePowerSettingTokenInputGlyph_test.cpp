// The power setting input on the headless display: the entries it offers for a flyover aircraft,
// a helicopter, a static aircraft and an aircraft no database holds; a Fixed description fixing
// the power; a letter typed in the number field picking a description; and the same parameters
// passed twice keeping the selection. The screen is saved as a PNG for a look.

#include "../../../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "AircraftTestSupport.h"
#include "Dravik_NoisefilePowerSettingTokenInputGlyph.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
using Input = Dravik_NoisefilePowerSettingTokenInputGlyph;
using Token = Dravik_NoisefilePowerSettingToken;
const std::string FixtureDir = AIRCRAFT_FIXTURE_DIR;
constexpr auto T = Dravik_NoisefileFlavor_Tessam;

Input *Flyover = nullptr, *Helicopter = nullptr, *StaticInput = nullptr, *Unknown = nullptr,
      *Degrees = nullptr;
std::vector<std::string> Notes;

void InstallFixtureSuite() {
    WriteSuiteFile("tessam/Flight01.dat", ReadTextFile(FixtureDir + "/Flight01.dat"));
    WriteSuiteFile("tessam/Static01.dat", ReadTextFile(FixtureDir + "/Static01.dat"));
    WriteSuiteFile("rivvel/Flight02.dat", ReadTextFile(FixtureDir + "/Flight02.dat"));
    WriteSuiteFile("tessam/Old-to-New Aircraft Code Table.txt", "");
    WriteSuiteFile("kaldo/Kaldo Aircraft.txt", "KR-1\n");
    WriteSuiteFile("brisan/sources/Aircraft.csv", "");
}

std::string Entries(Input *input) {
    std::string out;
    for (auto it = input->GetDescriptionControl()->GetElementIterator(); it.IsValid(); it.Increment())
        out += (out.empty() ? "" : "|") + std::string(it.Value().GetCharPtr());
    return out;
}

// The chosen entry, the number field's value and whether it can be edited.
std::string State(Input *input) {
    char number[32];
    snprintf(number, sizeof number, "%g", input->GetPowerLevelControl()->GetValue());
    return std::string(input->GetDescriptionControl()->GetValue().GetCharPtr()) + " " + number +
           (input->GetPowerLevelControl()->IsEnabled() ? " editable" : " fixed");
}

void Record(const std::string &text) {
    Notes.push_back(text);
    KeepGoing();
}

void Choose(Input *input, const char *entry) {
    input->GetDescriptionControl()->SetValue(entry);
    input->GetDescriptionControl()->DispatchControlChangeNotification();
    KeepGoing();
}

void ClickNumberField(Input *input) {
    KVF_Glyph *field = input->GetPowerLevelControl();
    const KVF_Rectangle r = field->GlyphToScreen(field->GetBorderRect());
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
    KeepGoing();
}

KVF_Glyph *MakeClient() {
    auto *recorder = new PlacingRecorder;
    Flyover = new Input(T, Dravik_Noisefile_RecordType_Flyover, "AC-A", "E1", "%NC");
    Flyover->SetValue(Token(85, -1, Token::InterpolationCode_Variable));
    Helicopter = new Input(T, Dravik_Noisefile_RecordType_Flyover, "HX-1", "T1", "%Q");
    Helicopter->SetValue(Token(-1, 1, Token::InterpolationCode_Variable));
    StaticInput = new Input(T, Dravik_Noisefile_RecordType_Static, "ST-1", "S1", "HUSH HOUSE", "%RPM");
    Unknown = new Input(T, Dravik_Noisefile_RecordType_Flyover, "NOPE", "N/A", "N/A");
    Unknown->SetValue(Token(55, 7, Token::InterpolationCode_Variable));
    // A description with the degree sign, which the databases give as its two UTF-8 bytes.
    Degrees = new Input(T, Dravik_Noisefile_RecordType_Flyover, "CJ-1", "CJ-1", "LBS");
    Degrees->SetValue(Token(-1, 3, Token::InterpolationCode_Parallel));
    int y = 10;
    for (Input *input : {Flyover, Helicopter, StaticInput, Unknown, Degrees}) {
        recorder->Add(input, KVF_Rectangle(10, y, 300, 28));
        y += 40;
    }
    return recorder;
}

void Screenshot(const char *name) {
    std::filesystem::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
    W32SI_SaveScreenPng(((std::string(SONDREL_BINARY_DIR) + "/demo/") + name).c_str(), nullptr);
    KeepGoing();
}
} // namespace

TEST(PowerSettingInput, EntriesSelectionsAndTheNumberField) {
    RUN_IN_A_FRESH_PROCESS();
    InstallFixtureSuite();
    Notes.clear();
    RunProgramHere(MakeClient,
                   {[] {
                        Record(Entries(Flyover));
                        Record(Entries(Helicopter));
                        Record(Entries(StaticInput));
                        Record(Entries(Unknown));
                        Record(State(Flyover) + ", " + State(Helicopter) + ", " + State(Unknown));
                        Record(State(Degrees));
                    },
                    [] { Screenshot("dravik-power-setting-input.png"); },
                    [] { Choose(Flyover, "Afterburner"); }, [] { Record(State(Flyover)); },
                    [] { Screenshot("dravik-power-setting-input-fixed.png"); },
                    [] { Choose(Flyover, "Variable"); }, [] { Record(State(Flyover)); },
                    [] { ClickNumberField(Flyover); },
                    [] {
                        W32SI_TypeText("c");
                        KeepGoing();
                    },
                    [] { Record(State(Flyover)); },
                    [] {
                        Flyover->NoteNewParameters(Dravik_Noisefile_RecordType_Flyover, "AC-A", "E1", "%NC");
                        Record(State(Flyover));
                    },
                    [] {
                        Flyover->NoteNewParameters(Dravik_Noisefile_RecordType_Flyover, "AC-B", "E2", "LBS");
                        Record(Entries(Flyover) + " " + State(Flyover));
                    }});
    EXPECT_EQ(Notes, (std::vector<std::string>{
                         "Afterburner|Approach|Cruise|Pattern|Zoom|Variable|Parallel",
                         "Hover|Sling Load",
                         "Idle|Variable",
                         "OPC 7",
                         "Variable 85 editable, Hover 40 editable, OPC 7 55 editable",
                         "95 dB Flaps 15\xC2\xB0 12000 editable",
                         "Afterburner 104 fixed",
                         "Variable 104 editable",
                         "Cruise 104 editable",
                         "Cruise 104 editable",
                         "Takeoff|Takeoff Fixed|Variable|Parallel Takeoff 104 editable",
                     }));
}

namespace {
// A token that names no level, on the parameters given, and what the input shows for it.
struct NoLevelCase {
    const char *Aircraft, *Engine, *Units;
    Token::InterpolationCodeType Code;
    const char *Shown;
};
// The fixture's AC-A holds Variable records at 80, 90 and 95 %NC and a Parallel one at 87; AC-B a
// Variable one at 85 LBS. The run takes the record nearest no level, the lowest, at its own power.
const NoLevelCase NoLevelCases[] = {
    {"AC-A", "E1", "%NC", Token::InterpolationCode_Variable, "Variable 80 editable"},
    {"AC-A", "E1", "%NC", Token::InterpolationCode_Parallel, "Parallel 87 editable"},
    {"AC-B", "E2", "LBS", Token::InterpolationCode_Variable, "Variable 85 editable"},
    // No records: nothing the run could take to show.
    {"NOPE", "N/A", "N/A", Token::InterpolationCode_Variable, "Variable 1 editable"},
};
std::vector<Input *> NoLevelInputs;
} // namespace

// A token that names no level shows the power the run takes for it, in the data's units, not a
// placeholder; choosing "Variable" for such a token shows that power too.
TEST(PowerSettingInput, WithoutALevelTheNumberIsThePowerTheRunTakes) {
    RUN_IN_A_FRESH_PROCESS();
    InstallFixtureSuite();
    Notes.clear();
    RunProgramHere(
        [] {
            auto *recorder = new PlacingRecorder;
            NoLevelInputs.clear();
            int y = 10;
            for (const NoLevelCase &c : NoLevelCases) {
                auto *input =
                    new Input(T, Dravik_Noisefile_RecordType_Flyover, c.Aircraft, c.Engine, c.Units);
                input->SetValue(Token(Token::PowerLevel_None, Token::OperationPowerCode_Unknown, c.Code));
                recorder->Add(input, KVF_Rectangle(10, y, 300, 28));
                NoLevelInputs.push_back(input);
                y += 40;
            }
            // Zoom names its own level; with the level dropped again, "Variable" shows the power
            // the run takes.
            auto *chosen = new Input(T, Dravik_Noisefile_RecordType_Flyover, "AC-A", "E1", "%NC");
            chosen->SetValue(Token(Token::PowerLevel_None, 5, Token::InterpolationCode_Variable));
            recorder->Add(chosen, KVF_Rectangle(10, y, 300, 28));
            NoLevelInputs.push_back(chosen);
            return static_cast<KVF_Glyph *>(recorder);
        },
        {[] {
             std::string shown;
             for (Input *input : NoLevelInputs)
                 shown += State(input) + "; ";
             Record(shown);
         },
         [] { Choose(NoLevelInputs.back(), "Variable"); }, [] { Record(State(NoLevelInputs.back())); }});
    EXPECT_EQ(Notes,
              (std::vector<std::string>{"Variable 80 editable; Parallel 87 editable; Variable 85 editable; "
                                        "Variable 1 editable; Zoom 95 editable; ",
                                        "Variable 80 editable"}));
}

namespace {
// A fixed token with a level, on AC-A, whose only fixed setting is Afterburner at 104 %NC.
struct FixedLevelCase {
    double Level;
    const char *Shown;
};
const FixedLevelCase FixedLevelCases[] = {
    // No fixed setting holds it: the case's level and "Fixed", which the number can change.
    {95, "Fixed 95 editable"},
    {150, "Fixed 150 editable"},
    // The level of the data's fixed setting is that setting.
    {104, "Afterburner 104 fixed"},
};
std::vector<Input *> FixedLevelInputs;

std::string TokenText(const Token &t) {
    char text[64];
    snprintf(text, sizeof text, "%g/%d/%d", t.GetPowerLevel(), t.GetOperationPowerCode(),
             int(t.GetInterpolationCode()));
    return text;
}

void TypeLevel(Input *input, double level) {
    input->GetPowerLevelControl()->SetValue(level);
    input->RespondToUserEdit(Input::UpdateTrigger_PowerLevelEdit);
    KeepGoing();
}
} // namespace

// A token fixed at a level no fixed setting of the data holds shows that level and "Fixed" as the
// case holds it, and keeps the token until the user edits it; a typed level stays fixed, and
// choosing a setting and then "Fixed" again fixes the number shown.
TEST(PowerSettingInput, AFixedLevelNoSettingHoldsShowsAsStored) {
    RUN_IN_A_FRESH_PROCESS();
    InstallFixtureSuite();
    Notes.clear();
    RunProgramHere(
        [] {
            auto *recorder = new PlacingRecorder;
            FixedLevelInputs.clear();
            int y = 10;
            for (const FixedLevelCase &c : FixedLevelCases) {
                auto *input = new Input(T, Dravik_Noisefile_RecordType_Flyover, "AC-A", "E1", "%NC");
                input->SetValue(
                    Token(c.Level, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Fixed));
                recorder->Add(input, KVF_Rectangle(10, y, 300, 28));
                FixedLevelInputs.push_back(input);
                y += 40;
            }
            return static_cast<KVF_Glyph *>(recorder);
        },
        {[] {
             std::string shown;
             for (Input *input : FixedLevelInputs)
                 shown += State(input) + " " + TokenText(input->GetValue()) + "; ";
             Record(shown);
             Record(Entries(FixedLevelInputs[0]));
         },
         [] { TypeLevel(FixedLevelInputs[0], 90); },
         [] { Record(State(FixedLevelInputs[0]) + " " + TokenText(FixedLevelInputs[0]->GetValue())); },
         [] { Choose(FixedLevelInputs[0], "Afterburner"); },
         [] { Record(State(FixedLevelInputs[0]) + " " + TokenText(FixedLevelInputs[0]->GetValue())); },
         [] { Choose(FixedLevelInputs[0], "Fixed"); },
         [] { Record(State(FixedLevelInputs[0]) + " " + TokenText(FixedLevelInputs[0]->GetValue())); }});
    EXPECT_EQ(Notes,
              (std::vector<std::string>{
                  "Fixed 95 editable 95/-1/2; Fixed 150 editable 150/-1/2; Afterburner 104 fixed 104/-1/2; ",
                  "Afterburner|Approach|Cruise|Pattern|Zoom|Variable|Parallel|Fixed",
                  "Fixed 90 editable 90/-1/2",
                  "Afterburner 104 fixed 104/3/2",
                  "Fixed 104 editable 104/-1/2",
              }));
}
