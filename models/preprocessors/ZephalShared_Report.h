#pragma once
// The listing side of a preprocessor run as the computational units see it: a sink for
// listing records and the run's error flag. The programs write the records to their listing
// unit; the tests capture them. The flag only ever goes from false to true.

#include <string>
#include <string_view>

class Zephal_Report {
public:
    virtual ~Zephal_Report() = default;
    // Writes one listing record (without its line end).
    void Line(std::string_view record) {
        if (record.find("ERROR") != std::string_view::npos)
            errorText = true;
        Write(record);
    }
    // Writes a message record and sets the error flag.
    void ErrorLine(std::string_view record) {
        Line(record);
        ERRFLG = true;
    }
    // 0 without errors. 1 when the listing holds an "ERROR" record, which is what the case
    // editor looks for after a status below 2. 2, a failed run for the editor, when the flag
    // was set only by messages without that word, so that such a failure is not taken for
    // success.
    int ExitStatus() const { return !ERRFLG ? 0 : (errorText ? 1 : 2); }

    bool ERRFLG = false;
    bool errorText = false;

protected:
    virtual void Write(std::string_view record) = 0;
};
