/*
 * Turns fixed-column report text into lines, fields and numbers, and adds sound levels by way of
 * their energies. TESSAM_AccessDouble cuts its field with TESSAM_AccessString and reports a
 * failure with the original text and columns. The two file tests answer false on failure, whereas
 * number reading throws.
 */
#include "TESSAM_FixedColumnText.h"

#include "KV_Exception.h"
#include "KV_FileStreamSource.h"
#include "KV_FileUtils.h"
#include "KV_ToString.h"

#include <cstring>

#include <cmath>
#include <limits>

bool TESSAM_StreamBeginsWith(KV_SeekableStreamSource &source, const char *marker) {
    const int32_t n = static_cast<int32_t>(std::strlen(marker));
    try {
        // Checked before reading, so a source that is too short gives a plain false.
        if (source.GetLength() < n)
            return false;
        std::vector<char> start(static_cast<size_t>(n));
        source.Get(start.data(), n);
        return std::memcmp(start.data(), marker, static_cast<size_t>(n)) == 0;
    } catch (...) {
        return false;
    }
}

bool TESSAM_FileBeginsWith(const KV_FileName &fileName, bool (*test)(KV_SeekableStreamSource &)) {
    try {
        if (!KV_FileUtils::FileExists(fileName))
            return false;
        KV_SeekableStreamSource source = KV_CreateFileStreamSource(fileName, 0);
        return test(source);
    } catch (...) {
        return false;
    }
}

KV_String TESSAM_FileReadErrorContext(const char *what, const KV_FileName &fileName) {
    return KV_String("This error occurred while attempting to read ") + what + " '" +
           fileName.GetAbsolutePathName() + "'";
}

std::vector<KV_String> TESSAM_SplitLines(const KV_String &text) {
    std::vector<KV_String> lines;
    const char *chars = text.GetCharPtr();
    const int32_t n = text.GetLength();
    int32_t start = 0;
    while (start < n) {
        int32_t end = start;
        while (end < n && chars[end] != '\n')
            ++end;
        int32_t length = end - start;
        // A carriage return is dropped only when a line feed follows it: "a\r\nb\r" gives "a" and
        // "b\r". An empty line yields an empty string, so positions in the result match line
        // numbers.
        if (end < n && length > 0 && chars[end - 1] == '\r')
            --length;
        lines.emplace_back(chars + start, length);
        start = end + 1;
    }
    return lines;
}

KV_String TESSAM_StripTrailingBlanks(const KV_String &line) {
    int32_t n = line.GetLength();
    const char *chars = line.GetCharPtr();
    while (n > 0 && chars[n - 1] == ' ')
        --n;
    return n == line.GetLength() ? line : KV_String(chars, n);
}

KV_String TESSAM_AccessString(const KV_String &line, int32_t first, int32_t last) {
    // For the line "AB  12 " and columns 3 to 9, the end is clipped to 7 and trimming leaves "12".
    // Only spaces are trimmed; tabs stay in the field.
    const int32_t end = last < line.GetLength() ? last : line.GetLength();
    if (first < 1 || end < first)
        return KV_String();
    const char *chars = line.GetCharPtr();
    int32_t from = first - 1, to = end;
    while (from < to && chars[from] == ' ')
        ++from;
    while (to > from && chars[to - 1] == ' ')
        --to;
    return KV_String(chars + from, to - from);
}

KV_String TESSAM_FieldConversionErrorText(const KV_String &field, const char *expected, int32_t first,
                                          int32_t last, const KV_String &line) {
    return "The text \"" + field + "\" cannot be interpreted as " + expected + ".\n\n" +
           "This error occurred while attempting to read columns " + KV_ToString(first) + " through " +
           KV_ToString(last) + " of the line\n\"" + line + "\".";
}

double TESSAM_AccessDouble(const KV_String &line, int32_t first, int32_t last, const char *errorTitle,
                           TESSAM_StarsType stars) {
    const KV_String field = TESSAM_AccessString(line, first, last);
    // Tested before the conversion. With AreText, the stars go on to the conversion like other
    // text.
    if (stars == TESSAM_StarsType::MeanInfinity && field.Contains("**"))
        return std::numeric_limits<double>::infinity();
    KV_String number = field;
    const int32_t d = number.FindIndexOfFirstOccurrence('D');
    // Only the first capital D is replaced: "1.5D+02" becomes "1.5E+02", read as 150. The change
    // is made on a copy, so the error text quotes the field as it stood in the line.
    if (d != KV_NoMatch)
        number[d] = 'E';
    bool error = false;
    const double value = KV_StringSubs::StringToDouble(number, error);
    if (error)
        throw KV_Exception(
            errorTitle, TESSAM_FieldConversionErrorText(field, "a floating point number", first, last, line));
    return value;
}

double TESSAM_DecibelsToEnergy(double level) {
    // ln 10, as the models write it.
    return std::exp(level / 10.0 * 2.302585092994046);
}

double TESSAM_EnergyToDecibels(double energy) {
    // No energy at all is minus infinity; log10 of zero would raise the divide-by-zero exception
    // that the framework's floating-point context traps. A NaN sum stays NaN.
    if (energy == 0.0)
        return -std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(energy);
}

double TESSAM_AddNoiseDecibels(double a, double b) {
    // Two levels of 60 give about 63.01; adding minus infinity to 60 leaves about 60.
    return TESSAM_EnergyToDecibels(TESSAM_DecibelsToEnergy(a) + TESSAM_DecibelsToEnergy(b));
}
