#pragma once
// An aircraft block of a noise-data deck, held in memory until the block ends, so that the
// count line of its header states the power-setting blocks actually written beneath it. The noise
// models read exactly that many entries after a header; a count taken from the request instead
// (which an all-datasets request, a failed power setting or a rejected one makes differ from what
// is written) would make them read the next header as an entry. The records are written unchanged
// otherwise, in their order.

#include <string>
#include <vector>

class Zephal_DeckHold {
public:
    explicit Zephal_DeckHold(int unit) : unit_(unit) {}
    Zephal_DeckHold(const Zephal_DeckHold &) = delete;
    Zephal_DeckHold &operator=(const Zephal_DeckHold &) = delete;
    // Writes what is still held.
    ~Zephal_DeckHold() { Finish(); }

    // Writes the block held so far and starts the next one with its header: the records before the
    // count line and those after it (each may hold several records joined by line feeds).
    void StartBlock(std::vector<std::string> beforeCount, std::vector<std::string> afterCount);
    // Adds one power-setting block (records joined by line feeds) to the current aircraft block;
    // a continuation (a further table of the same power setting) is not counted again.
    void AddEntry(const std::string &records, bool continuation = false);
    // Writes the held block: its header with the number of entries added, then the entries.
    void Finish();

private:
    int unit_;
    bool open_ = false;
    int count_ = 0;
    std::vector<std::string> before_, after_, entries_;
};
