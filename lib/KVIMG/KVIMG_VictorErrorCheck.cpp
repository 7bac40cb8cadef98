/*
 * Turns a non-zero imgkit status into a KV_Exception, with a substitute text when the kit has
 * none; a failed precondition is reported first and then takes the same path.
 */
#include "KVIMG_VictorErrorCheck.h"

#include "KV_Assert.h"
#include "KV_Exception.h"

#include "imgkit.h"

void KVIMG_VictorErrorCheck(int code) {
    if (code == 0)
        return;
    const char *text = imgkit_error_text(code);
    throw KV_Exception("Error processing bitmap image",
                       text ? KV_String(text)
                            : KV_String("Unknown error in Victor image processing library"));
}

void KVIMG_CheckPrecondition(bool condition, const char *text, const char *sourceFile, int line, int code) {
    if (condition)
        return;
    KV_ProcessBadAssert(text, sourceFile, line);
    // A code of 0 would return here and let the caller carry on.
    KVIMG_VictorErrorCheck(code);
}
