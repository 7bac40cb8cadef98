/*
 * Buffers one block at a time and writes it when the next block starts, on Finish or at
 * destruction. Entries raise the count that Finish writes between the two header parts. With no
 * block open, entries go straight to the unit.
 */
#include "ZephalShared_Deck.h"

#include "ZephalShared_Format.h"

#include <Zephal_NoiseDeckKeywords.h>
#include <fortrt.h>

#include <string>

#include <string_view>

namespace {

// Writes each record of a text whose records are joined by line feeds.
void writeRecords(int unit, std::string_view text) {
    for (;;) {
        const size_t end = text.find('\n');
        fortrt::write_record(unit, text.substr(0, end));
        if (end == std::string_view::npos)
            return;
        // A text ending in a line feed gives a last, empty record, and an empty text gives one
        // empty record.
        text.remove_prefix(end + 1);
    }
}

} // namespace

void Zephal_DeckHold::StartBlock(std::vector<std::string> beforeCount, std::vector<std::string> afterCount) {
    Finish();
    before_ = std::move(beforeCount);
    after_ = std::move(afterCount);
    open_ = true;
}

void Zephal_DeckHold::AddEntry(const std::string &records, bool continuation) {
    if (!open_) { // no header to count it under: written as it comes
        writeRecords(unit_, records);
        return;
    }
    entries_.push_back(records);
    if (!continuation)
        ++count_;
}

void Zephal_DeckHold::Finish() {
    if (!open_)
        return;
    for (const auto &r : before_)
        writeRecords(unit_, r);
    namespace Count = Zephal_NoiseDeckCountLine;
    const int width = Count::LastColumn - Count::FirstColumn + 1;
    const std::string label = Count::Label;
    // The label must fit in FirstColumn - 1 characters, or the unsigned subtraction wraps.
    fortrt::write_record(
        unit_, label + std::string(static_cast<size_t>(Count::FirstColumn - 1) - label.size(), ' ') +
                   Zephal_I(count_, width));
    for (const auto &r : after_)
        writeRecords(unit_, r);
    for (const auto &r : entries_)
        writeRecords(unit_, r);
    // Closing the block makes a repeated call, such as the destructor's, write nothing.
    open_ = false;
    count_ = 0;
    before_.clear();
    after_.clear();
    entries_.clear();
}
