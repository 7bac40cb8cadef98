#pragma once
// The results an earlier run of a scenario left beside the case, kept while this run makes its own:
// each existing file is set aside under a name of its own in its folder, so that a step writes its
// file as if none were there. A run whose scenario ends whole drops them; one that fails, is
// cancelled or stops on an error puts them back as they were and takes away what it wrote under
// their names, so that a failed run never leaves part of its results beside part of the earlier
// ones, nor an empty place where the earlier results stood.

#include "KV_FileName.h"

#include <utility>
#include <vector>

class Dravik_EarlierResults {
public:
    // Sets aside those of the files that exist; a file that cannot be set aside is an exception
    // naming it, after the ones set aside before it are back in place.
    explicit Dravik_EarlierResults(const std::vector<KV_FileName> &files);
    // Puts back what is still set aside.
    ~Dravik_EarlierResults();
    Dravik_EarlierResults(const Dravik_EarlierResults &) = delete;
    Dravik_EarlierResults &operator=(const Dravik_EarlierResults &) = delete;

    // The run made its results: what was set aside goes.
    void Drop();
    // The run failed: every file of the list that the run wrote goes and the earlier ones return
    // under their own names. Answers the files that could not return, each with the name it is kept
    // under, for the run's messages.
    std::vector<std::pair<KV_FileName, KV_FileName>> PutBack();

private:
    struct Held {
        KV_FileName Original, Aside;
    };
    std::vector<KV_FileName> Files;
    std::vector<Held> SetAside;
    bool Settled = false;
};
