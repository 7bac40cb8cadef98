#include "terrain_linetrim.h"

#include <filesystem>
#include <system_error>

#include "fortrt.h"
#include "terrain_files.h"

namespace terrain {

namespace {

constexpr std::size_t kRecordLength = 80;
constexpr fortrt::Unit kInUnit = 1;
constexpr fortrt::Unit kOutUnit = 2;

// Asks for the file name of a unit on the console until a non-empty line is typed.
std::string AskFileName(fortrt::Unit unit) {
    std::string line;
    for (;;) {
        fortrt::write_record(fortrt::star, "File name missing or blank - please enter file name");
        fortrt::write(fortrt::star, "(A,I1,A,$)", "UNIT ", static_cast<int32_t>(unit), "? ");
        if (fortrt::read_record(fortrt::on_end, fortrt::star, line) == fortrt::END)
            Fail("No file name given for unit " + std::to_string(unit));
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos)
            continue;
        line = line.substr(first, line.find_last_not_of(" \t") + 1 - first);
        return line;
    }
}

} // namespace

std::string_view TrimRecord(std::string_view record) {
    const std::size_t last = record.find_last_not_of(' ');
    return record.substr(0,
                         last == std::string_view::npos ? std::min<std::size_t>(1, record.size()) : last + 1);
}

int LINETRIM_MAIN(int argc, char **argv) {
    fortrt::init(argc, argv);
    const std::string inName = AskFileName(kInUnit);
    fortrt::OpenSpec in;
    in.file = inName;
    in.status = fortrt::FileStatus::Old;
    in.action = fortrt::Action::Read;
    in.access = fortrt::Access::Stream;
    fortrt::open(kInUnit, in);

    const std::string outName = AskFileName(kOutUnit);
    // The output replaces its file only when complete; that also keeps the input intact when
    // both names are the same file.
    ReplacedFile out(outName);
    out.Open(kOutUnit);

    long long count = 0;
    char block[kRecordLength];
    for (;;) {
        const long long before = fortrt::tell(kInUnit);
        const fortrt::Status st = fortrt::read_bytes(fortrt::on_end, kInUnit, block, kRecordLength);
        // A last, shorter block is written like a full one padded with blanks.
        const std::size_t got =
            st == fortrt::OK ? kRecordLength : static_cast<std::size_t>(fortrt::tell(kInUnit) - before);
        if (got == 0)
            break;
        fortrt::write_record(kOutUnit, TrimRecord(std::string_view(block, got)));
        ++count;
        if (st != fortrt::OK)
            break;
    }
    fortrt::close(kInUnit);
    out.Commit(kOutUnit);
    fortrt::write_list(fortrt::star, static_cast<int64_t>(count), " lines");
    return 0;
}

} // namespace terrain
