#include "Gunnery_Deck.h"

#include "Gunnery_Units.h"

#include <fortrt.h>

namespace gunnery {

namespace {

// Records 1 to 6, common to both models.
void readCommon(fortrt::Unit u, GunneryDeck &deck) {
    static const fortrt::Format nameFmt("(18X,A255)");
    static const fortrt::Format countFmt("(3X,I4)");
    static const fortrt::Format tempFmt("(5X,F5.1)");
    static const fortrt::Format rhFmt("(3X,F5.1)");
    std::string name;
    fortrt::read(u, nameFmt, fortrt::chars(name, 255));
    deck.probabilityFile = trimTrailing(name);
    fortrt::read(u, nameFmt, fortrt::chars(name, 255));
    deck.outputFile = trimTrailing(name);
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
