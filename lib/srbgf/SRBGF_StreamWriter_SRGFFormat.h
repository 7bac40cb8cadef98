#pragma once
// Writing a section tree as a version 2.3 grid file, binary or ASCII. The output translator wraps the
// procedural output library; the writer visitor turns every section into calls of it, subsections
// inside their parent; the entry functions write to a stream sink or to a file.

#include "SRBGF_SectionTree.h"
#include "SRBGF_SectionVisitor.h"

#include "KV_FileName.h"
#include "KV_StreamSink.h"
#include "SRBGFIOL.h"

#include <exception>

enum SRGF_StreamWriter_FormatType : int32_t { SRGF_StreamWriter_Binary = 0, SRGF_StreamWriter_ASCII = 1 };

// Thrown when no output context can be created.
class SRBGF_OutputTranslatorException {};

class SRBGF_OutputTranslator {
public:
    SRBGF_OutputTranslator(const char *fileName, uint32_t flags);
    SRBGF_OutputTranslator(void *handle, SRBGF_CloseFunType closeFun, SRBGF_WriteFunType writeFun,
                           uint32_t flags);
    SRBGF_OutputTranslator(const SRBGF_OutputTranslator &) = delete;
    SRBGF_OutputTranslator &operator=(const SRBGF_OutputTranslator &) = delete;
    ~SRBGF_OutputTranslator() { EndWriting(); }

    // Closes the last open section, writes the end tag and closes the output; later calls do nothing.
    void EndWriting() {
        SRBGF_EndWritingOutputFile(Context);
        Context = nullptr;
    }

    SRBGF_HOUTPUTCONTEXT GetContext() const { return Context; }
    bool IsInASCIIMode() const { return SRBGF_IsInASCIIMode(Context) != 0; }
    bool WasError() const { return SRBGF_WasError(Context) != 0; }
    void ResetErrorFlag() { SRBGF_ResetErrorFlag(Context); }
    void AutoClosePreviousSection() { SRBGF_AutoClosePreviousSection(Context); }
    void BeginOptionalSubsections() { SRBGF_BeginOptionalSubsections(Context); }
    void EndOptionalSubsections() { SRBGF_EndOptionalSubsections(Context); }
    void PushOutputStreamBuffer() { SRBGF_PushOutputStreamBuffer(Context); }
    void PutToTopOutputStreamBuffer(const void *data, int32_t length) {
        SRBGF_PutToTopOutputStreamBuffer(Context, data, length);
    }
    void PutStandardSectionProlog(const char *tag) { SRBGF_PutStandardSectionProlog(Context, tag); }
    void PutLiteral(const char *tag) { SRBGF_PutLiteral(Context, tag); }

private:
    SRBGF_HOUTPUTCONTEXT Context;
};

// The tree must stay unchanged until Finish: a grid's values are read as its section leaves for the
// output, not copied when it is visited.
class SRBGF_WriteInSRBGFFormatSectionVisitor : public SRBGF_ReadOnlySectionVisitor {
public:
    SRBGF_WriteInSRBGFFormatSectionVisitor(KV_StreamSink &sink, const SRBGF_SectionTree &tree,
                                           SRGF_StreamWriter_FormatType format);

    void VisitSection_Unrecognized(const SRBGF_Section_Unrecognized &s) override;
    void VisitSection_AREM(const SRBGF_Section_AREM &s) override;
    void VisitSection_ARES(const SRBGF_Section_ARES &s) override;
    void VisitSection_ATRC(const SRBGF_Section_ATRC &s) override;
    void VisitSection_ATRF(const SRBGF_Section_ATRF &s) override;
    void VisitSection_ATRI(const SRBGF_Section_ATRI &s) override;
    void VisitSection_ATRS(const SRBGF_Section_ATRS &s) override;
    void VisitSection_ATRT(const SRBGF_Section_ATRT &s) override;
    void VisitSection_BKMP(const SRBGF_Section_BKMP &s) override;
    void VisitSection_CART(const SRBGF_Section_CART &s) override;
    void VisitSection_DAPY(const SRBGF_Section_DAPY &s) override;
    void VisitSection_DATE(const SRBGF_Section_DATE &s) override;
    void VisitSection_DESL(const SRBGF_Section_DESL &s) override;
    void VisitSection_DESS(const SRBGF_Section_DESS &s) override;
    void VisitSection_DPAL(const SRBGF_Section_DPAL &s) override;
    void VisitSection_ENDF(const SRBGF_Section_ENDF &) override {}
    void VisitSection_GRID(const SRBGF_Section_GRID &s) override;
    void VisitSection_GTSH(const SRBGF_Section_GTSH &s) override;
    void VisitSection_HEAD(const SRBGF_Section_HEAD &s) override;
    void VisitSection_LINC(const SRBGF_Section_LINC &s) override;
    void VisitSection_LINM(const SRBGF_Section_LINM &s) override;
    void VisitSection_LINS(const SRBGF_Section_LINS &s) override;
    void VisitSection_MTRC(const SRBGF_Section_MTRC &s) override;
    void VisitSection_PERS(const SRBGF_Section_PERS &s) override;
    void VisitSection_PNTM(const SRBGF_Section_PNTM &s) override;
    void VisitSection_PNTS(const SRBGF_Section_PNTS &s) override;
    void VisitSection_PROG(const SRBGF_Section_PROG &s) override;
    void VisitSection_SORC(const SRBGF_Section_SORC &s) override;
    void VisitSection_SUBG(const SRBGF_Section_SUBG &s) override;
    void VisitSection_TIME(const SRBGF_Section_TIME &s) override;
    void VisitSection_TITL(const SRBGF_Section_TITL &) override {}
    void VisitSection_UTMC(const SRBGF_Section_UTMC &s) override;
    void VisitSection_WARN(const SRBGF_Section_WARN &s) override;
    void VisitSection_ZCRD(const SRBGF_Section_ZCRD &s) override;

    // Ends the output: the last section and the end tag reach the sink only here.
    void Finish() { Translator.EndWriting(); }
    // The sink's exception, if one ended the writing; the output stays quiet from then on. Complete
    // only after Finish.
    std::exception_ptr GetSinkFailure() const { return Handle.Failure; }

    struct SinkHandle {
        KV_StreamSink *Sink;
        std::exception_ptr Failure;
    };

private:
    SinkHandle Handle;
    SRBGF_OutputTranslator Translator;
    const SRBGF_SectionTree &Tree;

    SRBGF_HOUTPUTCONTEXT C() const { return Translator.GetContext(); }
    void ProcessChildren(const SRBGF_Section &section);
};

void SRGF_WriteToSRGFFormatStream(KV_StreamSink &sink, const SRBGF_SectionTree &tree,
                                  SRGF_StreamWriter_FormatType format);
// The file is written under a temporary name in its folder and renamed over the target only when
// complete, so a failed write never leaves a partial grid file behind nor destroys the old one.
void SRGF_WriteToSRGFFormatFile(KV_FileName fileName, const SRBGF_SectionTree &tree,
                                SRGF_StreamWriter_FormatType format);
