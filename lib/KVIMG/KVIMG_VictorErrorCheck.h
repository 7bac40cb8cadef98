#pragma once
// The one place where the imaging kit's status codes become framework exceptions: every kit call
// made on an image body passes its result through KVIMG_VictorErrorCheck.

// Returns when code is 0; otherwise throws KV_Exception "Error processing bitmap image" with the
// kit's text for the code.
void KVIMG_VictorErrorCheck(int code);

// Reports a failed precondition with its text; when the assertion action lets the program go on,
// raises the kit error code, so that the operation never touches memory outside an image.
void KVIMG_CheckPrecondition(bool condition, const char *text, const char *sourceFile, int line, int code);
