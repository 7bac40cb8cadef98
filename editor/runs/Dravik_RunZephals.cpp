/*
 * Runs a noise preprocessor on an input deck and turns what its listing says into messages of the
 * run. The functions that take a request set start a program when the set holds requests of their
 * kind, and write a fixed empty deck otherwise. Each program run ends up in Dravik_RunZephal,
 * which stages the deck in a run folder, starts the program, checks its exit code and files,
 * copies the results back and scans the copied listing. A failure before the copying raises a
 * KV_Exception; an error reported after it goes into the messages and ends the run with
 * Dravik_RunStoppedException.
 */
#include "Dravik_RunZephals.h"

#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_RunUtils.h"
#include "Dravik_ZephalRecords.h"
#include "OPS_DeckKeywords.h"

#include "KVXML_Tree.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileStreamSink.h"
#include "KV_FileUtils.h"
#include "KV_RegularExpression.h"
#include "KV_StringStream.h"

#include <string>
#include <vector>

namespace {
const char *const SourceFile = "Dravik_RunZephals";
// What KVXML_EncodeSpecialCharacters is given for paths and quoted listing text.
// Searches a whole text rather than line by line.
constexpr uint32_t FindAcrossLines = 4;
// The scan looks for this shorter text; the message then quotes the full sentence below, not the
// listing's own line.
const char *const ExtrapolationTrigger = "POWER SETTING EXTRAPOLATION LIMITED";
const char *const ExtrapolationWarning = "POWER SETTING EXTRAPOLATION LIMITED BY XR/PLDT, K-RNTB.";
// Texts that begin an "ERROR" block without reporting an error.
const char *const HarmlessErrorBlocks[] = {"ERROR MESSAGES.", "error messages.", "Error flag was set",
                                           "errors detected."};

// Finds where a block begins. The pattern is built on the first call and shared by later scans.
const KV_RegularExpression &ErrorRegEx() {
    static const KV_RegularExpression pattern = KV_MakeLiteralRegularExpression("ERROR", 1);
    return pattern;
}

// Finds where a block ends: at the next ERROR, at a form feed or at the text SUMMARY OF I. Because
// the next ERROR ends a block, two errors in a row become two messages.
const KV_RegularExpression &ErrorMessageRegEx() {
    static const KV_RegularExpression pattern = KV_MakeSimpleRegularExpression("ERROR,\f,SUMMARY OF I", 1);
    return pattern;
}

// Paths and listing text may hold an ampersand or an angle bracket, which would otherwise be read
// as markup of the formatted message.
KV_String Escape(const KV_String &text) {
    return KVXML_EncodeSpecialCharacters(text, Dravik_RunMessageEscapeOptions);
}

// The two paragraphs of a message quoting a listing: what was found where, then the quoted text.
KV_String QuotingMessage(const char *found, const KV_String &programFileName, const KV_FileName &logFileName,
                         const char *after, const KV_String &quoted) {
    // The path and the quoted text are escaped here; the other parts go in as they are and so must
    // hold no markup characters. The second paragraph is preformatted and monospaced to keep the
    // listing's columns and line ends.
    return KV_String("<kvfo_para>") + found + programFileName + " log file \"" +
           Escape(logFileName.GetAbsolutePathName()) + "\"" + after + "</kvfo_para>\n" +
           "<kvfo_para font_family='monospace' font_height='10 pt' line_preformatted='true'>" +
           Escape(quoted) + "</kvfo_para>\n";
}

// Compares case-sensitively. The start must lie between 0 and the text's length, because a
// negative remainder would turn into a huge unsigned number.
bool BeginsWith(const KV_String &text, int32_t start, const char *prefix) {
    const size_t n = std::char_traits<char>::length(prefix);
    // The length is tested first so that the comparison cannot read past the end: with 5
    // characters left, the 15 of "ERROR MESSAGES." give false at once.
    return static_cast<size_t>(text.GetLength() - start) >= n &&
           std::char_traits<char>::compare(text.GetCharPtr() + start, prefix, n) == 0;
}

// Adds the listing's warning and its errors to the messages; answers whether it held an error.
bool ScanZephalLogForErrors(const KV_FileName &logFileName, Dravik_MessageSetGenerator &messages,
                            const KV_String &programFileName) {
    const KV_String text = KV_LoadFileIntoString(logFileName.GetPathName());
    // One warning is added however often the listing repeats the text, and it does not count as an
    // error.
    if (text.Contains(ExtrapolationTrigger))
        messages.AddWarning(QuotingMessage("A warning  was found in the ", programFileName, logFileName,
                                           ". The warning was...", ExtrapolationWarning),
                            Dravik_MessageFormatted(), KV_UID());
    bool foundError = false;
    int32_t p = 0;
    // Walks from block to block. In the text "ERROR A", form feed, "ERROR B", the first block
    // starts at 0 and ends at the form feed at 7, and the second runs from 8 to the text's end at
    // 15, which gives two messages.
    for (;;) {
        const auto error = ErrorRegEx().Find(text, 0, p, -1);
        if (!error.Found)
            break;
        // The search for the end begins behind the word just found; begun on it, it would match
        // the same ERROR again and give a block of no length.
        const int32_t from = error.Start + error.Length;
        const auto next = ErrorMessageRegEx().Find(text, FindAcrossLines, from, -1);
        // A block that nothing ends runs to the end of the listing.
        const int32_t end = next.Found ? next.Start : text.GetLength();
        bool harmless = false;
        for (const char *prefix : HarmlessErrorBlocks)
            harmless = harmless || BeginsWith(text, error.Start, prefix);
        // A harmless block is passed over just to its own end, so an ERROR behind it is still
        // examined.
        if (!harmless) {
            messages.AddError(QuotingMessage("An error was found in the ", programFileName, logFileName,
                                             ". The error message was...",
                                             KV_String(text.GetCharPtr() + error.Start, end - error.Start)),
                              Dravik_MessageFormatted(), KV_UID());
            foundError = true;
        }
        // Going on at the block's end, not behind it, lets the ERROR that ended this block begin
        // the next one. The end lies past the word that began the block, so the loop moves forward
        // and finishes.
        p = end;
    }
    return foundError;
}

// The noise-data decks of no request, as the preprocessors begin and end every deck.
const std::string EmptyFlightNoiseDeck = std::string(OPS_DeckKeywords::FlightNoise) + "\n";
// The static deck carries its closing keyword too, even with nothing between the two.
const std::string EmptyStaticNoiseDeck =
    std::string(OPS_DeckKeywords::StaticNoise) + "\n" + OPS_DeckKeywords::EndNoise + "\n";

void WriteEmptyNoiseDeck(const std::string &deck, const KV_FileName &outputFileName,
                         const KV_FileName &logFileName) {
    // A listing left by an earlier run would otherwise stand beside a deck it does not belong to.
    KV_FileUtils::SafeDelete(logFileName);
    KV_SaveStringAsFile(KV_String(deck.c_str()), outputFileName.GetPathName(),
                        KV_FileStreamSinkOption_Temporary);
}

// The kind "i" with the suffix "10" gives "tempdrvk.i10". The prefix is one that a run folder does
// not link from the install.
KV_String TemporaryName(const char *kind, const KV_String &suffix) {
    return KV_String("tempdrvk.") + kind + suffix;
}
} // namespace

void Dravik_RunZephal(const KV_FileName &inputFileName, const KV_FileName &outputFileName,
                      const KV_FileName &logFileName, const KV_String &folder,
                      const KV_String &programFileName, const KV_String &suffix,
                      Dravik_MessageSetGenerator &messages) {
    const KV_String input = TemporaryName("i", suffix);
    const KV_String output = TemporaryName("o", suffix);
    const KV_String listing = TemporaryName("l", suffix);
    // Must be made before the program starts and be held until the results are copied: while it is
    // held, the child's current folder is this one, which is why bare file names suffice as
    // arguments below.
    const Dravik_ModelRunFolder runFolder(folder);
    const KV_String work = runFolder.GetFolder();
    KV_FileUtils::Copy(inputFileName, KV_FileName(work + input), KV_FileUtils::ActionIfDestExists_Overwrite);
    // Leftovers under these names must go first, since the existence test after the run takes the
    // files as proof that the program wrote them.
    KV_FileUtils::SafeDelete(work + output);
    KV_FileUtils::SafeDelete(work + listing);
    // The permanent results go as well, so that a run failing before the copies leaves no older
    // deck or listing that could pass for its own.
    KV_FileUtils::SafeDelete(outputFileName);
    KV_FileUtils::SafeDelete(logFileName);
    // The program is given its file names in the order input, listing, output, which differs from
    // the order of this function's parameters.
    const Dravik_ModelProgramOutcome outcome =
        Dravik_RunModelProgram(folder, programFileName,
                               {std::string(input.GetCharPtr()), std::string(listing.GetCharPtr()),
                                std::string(output.GetCharPtr())},
                               true);
    const int32_t exitCode = outcome.ExitCode;
    // The unsigned comparison catches negative codes too: -1 becomes 4294967295 and fails like 2
    // or a signal's 128 and above, while 0 and 1 go on.
    if (static_cast<uint32_t>(exitCode) > 1)
        throw KV_Exception(programFileName + " Failed",
                           KV_String("The ") + programFileName + " program return an exit code of " +
                               std::to_string(exitCode).c_str() +
                               ".  This indicates that something went wrong while attempting to run the "
                               "program." +
                               Dravik_ModelSaid(outcome.Console));
    // A program that refused its input before writing its files says why only on its console.
    for (const KV_String &made : {output, listing})
        if (!KV_FileUtils::FileExists(KV_FileName(work + made)))
            throw KV_Exception(programFileName + " Failed",
                               KV_String("The ") + programFileName + " program ended with the exit code " +
                                   std::to_string(exitCode).c_str() + " without writing its file " + made +
                                   "." + Dravik_ModelSaid(outcome.Console));
    // Both files are copied before the scan, so the listing that a message names exists under its
    // permanent name even when the scan stops the run.
    KV_FileUtils::Copy(KV_FileName(work + output), outputFileName,
                       KV_FileUtils::ActionIfDestExists_Overwrite);
    KV_FileUtils::Copy(KV_FileName(work + listing), logFileName, KV_FileUtils::ActionIfDestExists_Overwrite);
    bool foundError = ScanZephalLogForErrors(logFileName, messages, programFileName);
    // The preprocessors end with 1 only when they set their error flag; a listing whose errors the
    // scan cannot see must still stop the run rather than let the model read incomplete noise data.
    if (exitCode == 1 && !foundError) {
        // The console text is added here because the listing gave no reason that could be quoted.
        messages.AddError(KV_String("<kvfo_para>The ") + programFileName +
                              " program ended with the exit status 1, which reports an error, but no error "
                              "message was found in its log file \"" +
                              Escape(logFileName.GetAbsolutePathName()) + "\".</kvfo_para>\n" +
                              Dravik_ModelSaidParagraphs(outcome.Console),
                          Dravik_MessageFormatted(), KV_UID());
        foundError = true;
    }
    // Thrown after the whole listing is scanned, so the user gets its errors together. An error in
    // the listing stops the run even when the exit code was 0.
    if (foundError)
        throw Dravik_RunStoppedException();
}

void Dravik_RunZephal10(Dravik_NoisefileFlavorType flavor, const KV_FileName &inputFileName,
                        const KV_FileName &outputFileName, const KV_FileName &logFileName,
                        Dravik_MessageSetGenerator &messages) {
    // Both flavours use the suffix "10"; the flavour selects the program and the model folder
    // whose run folder it works in.
    switch (flavor) {
    case Dravik_NoisefileFlavor_Tessam:
        Dravik_RunZephal(inputFileName, outputFileName, logFileName, Dravik_GetTessamDirectory(),
                         Dravik_GetZephal10ProgramName(), "10", messages);
        return;
    case Dravik_NoisefileFlavor_Rivvel:
        Dravik_RunZephal(inputFileName, outputFileName, logFileName, Dravik_GetRivvelDirectory(),
                         Dravik_GetZephal10RProgramName(), "10", messages);
        return;
    }
    // Reached just for a flavour without a case above, since both cases return.
    KV_AssertFailed("false", SourceFile);
}

void Dravik_RunZephal11(Dravik_NoisefileFlavorType flavor, const KV_FileName &inputFileName,
                        const KV_FileName &outputFileName, const KV_FileName &logFileName,
                        Dravik_MessageSetGenerator &messages) {
    KV_AssertText(flavor == Dravik_NoisefileFlavor_Tessam, "NoisefileFlavor == Dravik_NoisefileFlavor_Tessam",
                  SourceFile);
    // The suffix "11" keeps these temporary files apart from Zephal10's, which use the same Tessam
    // folder.
    Dravik_RunZephal(inputFileName, outputFileName, logFileName, Dravik_GetTessamDirectory(),
                     Dravik_GetZephal11ProgramName(), "11", messages);
}

void Dravik_RunZephals(Dravik_NoisefileFlavorType flavor, const KV_FileName &zephal10InputFileName,
                       const KV_FileName &zephal10OutputFileName, const KV_FileName &zephal10LogFileName,
                       const KV_FileName &zephal11InputFileName, const KV_FileName &zephal11OutputFileName,
                       const KV_FileName &zephal11LogFileName, Dravik_MessageSetGenerator &messages) {
    // An exception from the flight run leaves the static run unstarted. The flavour must be Tessam
    // although Zephal10 also takes Rivvel, because the second call asserts it.
    Dravik_RunZephal10(flavor, zephal10InputFileName, zephal10OutputFileName, zephal10LogFileName, messages);
    Dravik_RunZephal11(flavor, zephal11InputFileName, zephal11OutputFileName, zephal11LogFileName, messages);
}

void Dravik_RunZephal10ForRequests(const Dravik_ZephalRecordSet &requests, Dravik_NoisefileFlavorType flavor,
                                   const KV_FileName &inputFileName, const KV_FileName &outputFileName,
                                   const KV_FileName &logFileName, Dravik_MessageSetGenerator &messages) {
    // The output deck is written on either path, so a later step can read it whether or not there
    // were requests. Without a request the input deck is not read.
    if (requests.GetZephal10Records().IsValid())
        Dravik_RunZephal10(flavor, inputFileName, outputFileName, logFileName, messages);
    else
        WriteEmptyNoiseDeck(EmptyFlightNoiseDeck, outputFileName, logFileName);
}

void Dravik_RunZephal11ForRequests(const Dravik_ZephalRecordSet &requests, Dravik_NoisefileFlavorType flavor,
                                   const KV_FileName &inputFileName, const KV_FileName &outputFileName,
                                   const KV_FileName &logFileName, Dravik_MessageSetGenerator &messages) {
    // The flavour is tested inside Dravik_RunZephal11, so it plays no part when there is no static
    // request.
    if (requests.GetZephal11Records().IsValid())
        Dravik_RunZephal11(flavor, inputFileName, outputFileName, logFileName, messages);
    else
        WriteEmptyNoiseDeck(EmptyStaticNoiseDeck, outputFileName, logFileName);
}

void Dravik_RunZephalsForRequests(const Dravik_ZephalRecordSet &requests, Dravik_NoisefileFlavorType flavor,
                                  const KV_FileName &zephal10InputFileName,
                                  const KV_FileName &zephal10OutputFileName,
                                  const KV_FileName &zephal10LogFileName,
                                  const KV_FileName &zephal11InputFileName,
                                  const KV_FileName &zephal11OutputFileName,
                                  const KV_FileName &zephal11LogFileName,
                                  Dravik_MessageSetGenerator &messages) {
    // Each kind decides for itself: with flight requests alone, Zephal10 runs and the static
    // output becomes the empty deck. After a normal return both output decks have been written.
    Dravik_RunZephal10ForRequests(requests, flavor, zephal10InputFileName, zephal10OutputFileName,
                                  zephal10LogFileName, messages);
    Dravik_RunZephal11ForRequests(requests, flavor, zephal11InputFileName, zephal11OutputFileName,
                                  zephal11LogFileName, messages);
}
