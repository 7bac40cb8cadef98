#pragma once
// What the fixed-column text readers of the noise dataset library share: recognizing a file by its
// first bytes, opening a file for a reader, splitting a whole text into lines, taking one field by its
// 1-based columns, reading a field as a number with the conventions of the models' reports ("**" for a number
// too wide, "D" as exponent letter), the error text that names an unreadable field, and the decibel (energy)
// sum of two levels.

#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_FileStreamSource.h"
#include "KV_SeekableStreamSource.h"
#include "KV_String.h"

#include <cstdint>
#include <vector>

// Whether the bytes at the source's position begin with the marker; false for a source shorter
// than the marker and for any failure while reading. Never throws.
bool TESSAM_StreamBeginsWith(KV_SeekableStreamSource &source, const char *marker);
// The same on a file; false for a missing file and for any failure while opening it.
bool TESSAM_FileBeginsWith(const KV_FileName &fileName, bool (*test)(KV_SeekableStreamSource &));

// The sentence added to the description of an error met while reading a file: "This error
// occurred while attempting to read " what " '" the absolute path "'".
KV_String TESSAM_FileReadErrorContext(const char *what, const KV_FileName &fileName);

// Opens the file and gives its stream to the reader; an error on the way gets the sentence above
// added to its description before it goes on.
template <class Read> auto TESSAM_ReadFile(const KV_FileName &fileName, const char *what, Read read) {
    try {
        KV_SeekableStreamSource source = KV_CreateFileStreamSource(fileName, 0);
        return read(source);
    } catch (KV_Exception &e) {
        e.AppendToDescription(TESSAM_FileReadErrorContext(what, fileName));
        throw;
    }
}

// The lines of a text split at line feeds, a carriage return before a line feed dropped. Text
// after the last line feed is a last line; a text ending in a line feed has no empty line after it.
std::vector<KV_String> TESSAM_SplitLines(const KV_String &text);

// The line without its trailing blanks.
KV_String TESSAM_StripTrailingBlanks(const KV_String &line);

// Columns first to last (1-based, both included) of the line, clipped at its end (empty when the
// line is shorter than first), with blanks removed at both ends.
KV_String TESSAM_AccessString(const KV_String &line, int32_t first, int32_t last);

// The description of a field that does not convert: the field's text, what it should have been
// ("a floating point number", "a integer"), the columns and the whole line.
KV_String TESSAM_FieldConversionErrorText(const KV_String &field, const char *expected, int32_t first,
                                          int32_t last, const KV_String &line);

// A field as a floating-point number: a text containing "**" is plus infinity (in the models'
// reports, where it marks a number too wide for its columns); otherwise its first "D" becomes "E"
// and the whole text must be one number. A failure throws a KV_Exception with the given title and
// the conversion error text.
enum class TESSAM_StarsType { MeanInfinity, AreText };
double TESSAM_AccessDouble(const KV_String &line, int32_t first, int32_t last, const char *errorTitle,
                           TESSAM_StarsType stars = TESSAM_StarsType::MeanInfinity);

// 10 log10 of the summed energies 10^(v/10) of the levels. When no level carries energy (minus
// infinity, or so low that its energy is zero in double arithmetic) the sum is minus infinity,
// given directly rather than through the logarithm of zero.
double TESSAM_EnergyToDecibels(double energy);
double TESSAM_DecibelsToEnergy(double level);
double TESSAM_AddNoiseDecibels(double a, double b);
