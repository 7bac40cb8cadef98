#pragma once

// A save whose folders are read for their keys and the kinds of their items alone: the case
// reader writes each object it has read again to set its keys beside those of the file, and
// never looks at the values. While one is under way on a thread, a writer may store an empty
// text where its value would cost formatting (an altitude's digits); what it writes is
// otherwise the same.

class Dravik_KeysOnlySave {
public:
    Dravik_KeysOnlySave();
    ~Dravik_KeysOnlySave();
    Dravik_KeysOnlySave(const Dravik_KeysOnlySave &) = delete;
    Dravik_KeysOnlySave &operator=(const Dravik_KeysOnlySave &) = delete;

    // Whether the save under way on this thread is one.
    static bool IsUnderWay();

private:
    bool Outer;
};
