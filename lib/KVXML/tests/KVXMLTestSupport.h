/*
 * Turns a parse into plain values that a test can compare. KVXML_RecordingParser appends one entry
 * ending in a semicolon to Log for each callback it overrides, and KVXML_TryParse runs the parser
 * and folds success or a caught error into a KVXML_ParseOutcome with that log. KVXML_ScratchFolder
 * supplies real files for parses that need them, named through sondrel_test::ProgramPath.
 */
#pragma once
// Helpers of the XML library's tests: a parser that records its callbacks as lines of text, a
// scratch folder that is removed afterwards, and a way to run a parse and catch its error.

#include "KVXML_Parser.h"
#include "KV_AbstractTextStreamParser.h"
#include "SondrelProgramText.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class KVXML_RecordingParser : public KVXML_Parser {
public:
    using KVXML_Parser::KVXML_Parser;
    // Never cleared here, so a second parse with the same object appends to the first one's
    // entries.
    std::string Log;

    void NoteStartOfParse(const StartOfParseInfoStruct &) override { Log += "start;"; }
    void NoteXMLDecl(const XMLDeclInfoStruct &i) override {
        Log += "xml " + S(i.Version) + " " + S(i.Encoding) + ";";
    }
    // An element "a" logs "<a;", or "<a id=k;" when its ID is "k". The closing bracket is a
    // separate entry from NoteCloseOfElementBegin.
    void NoteElementBegin(const ElementBeginInfoStruct &i) override {
        Log += "<" + S(i.Name) + (i.ID.IsEmpty() ? "" : " id=" + S(i.ID)) + ";";
    }
    void NoteCloseOfElementBegin(const CloseOfElementBeginInfoStruct &i) override {
        Log += i.IsEmptyElement ? "/>;" : ">;";
    }
    void NoteElementEnd(const ElementEndInfoStruct &i) override { Log += "</" + S(i.Name) + ";"; }
    // The quotes make blanks at either end visible and show where one text callback stops and the
    // next starts.
    void NoteText(const TextInfoStruct &i) override { Log += "'" + S(i.Text) + "';"; }
    void NoteCDATABegin(const CDATABeginInfoStruct &) override { Log += "cdata;"; }
    void NoteCDATAEnd(const CDATAEndInfoStruct &) override { Log += "/cdata;"; }
    void NoteAttribute(const AttributeInfoStruct &i) override {
        Log += "@" + S(i.Name) + "=" + S(i.Value) + ";";
    }
    void NoteProcessingInstruction(const ProcessingInstructionInfoStruct &i) override {
        Log += "?" + S(i.Target) + "|" + S(i.Data) + ";";
    }
    void NoteComment(const CommentInfoStruct &i) override { Log += "!" + S(i.Text) + ";"; }
    void NoteExtensionCommand(const ExtensionCommandInfoStruct &i) override { Log += "[" + S(i.Text) + "];"; }
    void NoteExtensionCommand_Include(const ExtensionCommand_IncludeStruct &i) override {
        Log += "include " + S(i.FileName) + ";";
    }
    void NoteDTD(const DTDInfoStruct &i) override { Log += i.DocTypeDeclPresent ? "dtd;" : "nodtd;"; }

    // Copies by length, so a zero byte inside the text does not cut it short.
    static std::string S(const KV_String &s) { return std::string(s.GetCharPtr(), s.GetLength()); }
};

// The outcome of a parse: "ok", or the error's message (its first paragraph) with " @L:C".
struct KVXML_ParseOutcome {
    std::string Message;
    // Line and Column are filled only from a KV_AbstractTextStreamParserException and stay 0
    // otherwise; Message does not contain them.
    int32_t Line = 0;
    int32_t Column = 0;
    std::string Log;
    bool Ok() const { return Message == "ok"; }
};

inline std::string KVXML_FirstParagraph(const KV_String &description) {
    std::string d(description.GetCharPtr(), description.GetLength());
    const size_t at = d.find("\n\nThis error occurred at line");
    return at == std::string::npos ? d : d.substr(0, at);
}

template <class Setup> KVXML_ParseOutcome KVXML_TryParse(KVXML_RecordingParser &p, Setup setup) {
    KVXML_ParseOutcome o;
    try {
        // Inside the try block, so an error raised while setting up is reported like a parse
        // error.
        setup(p);
        p.Parse();
        o.Message = "ok";
    } catch (const KV_AbstractTextStreamParserException &e) {
        // This handler stands before the one for KV_Exception so that a parser error keeps its
        // position. Exceptions of other types pass through to the test.
        o.Message = KVXML_FirstParagraph(e.GetDescription());
        o.Line = e.GetSourceLine();
        o.Column = e.GetSourceColumn();
    } catch (const KV_Exception &e) {
        o.Message = "exception: " + KVXML_RecordingParser::S(e.GetDescription());
    }
    // Taken after the handlers, so a failed parse still reports the callbacks made before the
    // error.
    o.Log = p.Log;
    return o;
}

inline KVXML_ParseOutcome KVXML_TryParse(const char *text) {
    KVXML_RecordingParser p(KV_String(text), KV_String(), 0);
    return KVXML_TryParse(p, [](KVXML_Parser &) {});
}

class KVXML_ScratchFolder {
public:
    KVXML_ScratchFolder() {
        // The process id separates test programs running at once, and the counter separates
        // folders within one: "kvxml_4711_0", then "kvxml_4711_1".
        Path = std::filesystem::temp_directory_path() /
               ("kvxml_" + std::to_string(::getpid()) + "_" + std::to_string(Counter()++));
        std::filesystem::create_directories(Path);
    }
    ~KVXML_ScratchFolder() {
        std::error_code ec;
        // The error_code form does not report a failed removal by throwing, which would end the
        // program from a destructor.
        std::filesystem::remove_all(Path, ec);
    }
    // Writes the file and answers its name as the programs take it.
    std::string Write(const std::string &name, const std::string &text) const {
        const auto file = Path / name;
        // The name may contain a subfolder, as in "sub/a.xml", and a file stream does not create
        // folders.
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps line ends as given. The temporary stream closes at the end of this
        // statement, so the file is complete before its name is returned.
        std::ofstream(file, std::ios::binary) << text;
        return sondrel_test::ProgramPath(file);
    }
    // A file's name in the folder as the programs take it (and as a document names it).
    std::string File(const std::string &name) const { return sondrel_test::ProgramPath(Path / name); }
    std::filesystem::path Path;

private:
    // A static inside an inline function is one counter for the whole program, even when several
    // test sources include this header.
    static int &Counter() {
        static int n = 0;
        return n;
    }
};
