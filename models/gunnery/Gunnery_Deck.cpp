#include "Gunnery_Deck.h"

#include "Gunnery_Units.h"

#include "Gunnery_Types.h"

#include <fortrt.h>
#include <fortrt_limits.h>

namespace gunnery {

namespace {

// The deck's name records: an 18-column label, then the name's field.
constexpr size_t kDeckNameLabel = 18;
constexpr size_t kDeckNameLength = 255;

// A file name record: the name fills a 255-character field after its label. A longer name would be
// cut to a different file, so it is refused.
std::string readName(fortrt::Unit u, const fortrt::Format &nameFmt, const char *what) {
    std::string record, name;
    fortrt::read_record(u, record);
    fortrt::read(record, nameFmt, fortrt::chars(name, kDeckNameLength));
    if (record.size() > kDeckNameLabel + kDeckNameLength &&
        record.find_first_not_of(' ', kDeckNameLabel + kDeckNameLength) != std::string::npos)
        throw RunStop(std::string("The ") + what + " name in the deck is longer than its " +
                          std::to_string(kDeckNameLength) + "-character field",
                      1);
    return trimTrailing(name);
}

// Records 1 to 6, common to both models.
void readCommon(fortrt::Unit u, GunneryDeck &deck) {
    static const fortrt::Format nameFmt("(18X,A255)");
    static const fortrt::Format countFmt("(3X,I4)");
    static const fortrt::Format tempFmt("(5X,F5.1)");
    static const fortrt::Format rhFmt("(3X,F5.1)");
    deck.probabilityFile = readName(u, nameFmt, "probability file");
    deck.outputFile = readName(u, nameFmt, "output file");
    fortrt::read(u, countFmt, deck.NX);
    fortrt::read(u, countFmt, deck.NY);
    fortrt::read(u, tempFmt, deck.temperature);
    fortrt::read(u, rhFmt, deck.relativeHumidity);
}

void openDeck(const std::string &path) {
    fortrt::open(kDeckUnit,
                 {.file = path, .status = fortrt::FileStatus::Old, .action = fortrt::Action::Read});
}

} // namespace

std::string trimTrailing(const std::string &text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

void requireGridSize(const GunneryDeck &deck) {
    if (deck.NX < 2 || deck.NY < 2) {
        throw RunStop("NX and NY of the deck must be at least 2 (NX =" + std::to_string(deck.NX) +
                          ", NY =" + std::to_string(deck.NY) + ")",
                      1);
    }
    if (!fortrt::grid_nodes_fit(deck.NX, deck.NY)) {
        throw RunStop("NX and NY of the deck make more than " + std::to_string(fortrt::max_grid_nodes) +
                          " receivers (NX =" + std::to_string(deck.NX) + ", NY =" + std::to_string(deck.NY) +
                          ")",
                      1);
    }
}

GunneryDeck readBrisanDeck(const std::string &path) {
    GunneryDeck deck;
    openDeck(path);
    readCommon(kDeckUnit, deck);
    fortrt::read(kDeckUnit, "(7X,F6.1)", deck.cutoff);
    bool maximumLevel = false;
    if (fortrt::read_list(fortrt::iostat, kDeckUnit, maximumLevel) == fortrt::OK) {
        deck.maximumLevel = maximumLevel;
    }
    fortrt::close(kDeckUnit);
    return deck;
}

GunneryDeck readFelmarkDeck(const std::string &path) {
    GunneryDeck deck;
    openDeck(path);
    readCommon(kDeckUnit, deck);
    fortrt::close(kDeckUnit);
    return deck;
}

} // namespace gunnery
