#pragma once
// Every edit page the editor has with a form, for the page tests that go through all of them: one
// for each user chunk type with a page of its own (a new chunk of a multiple-instance type added
// first, its tables filled as in use), so that a page added later is covered too. The messages
// page shows the run's document, which its display lays out itself, and is left out.

#include "Dravik_Case.h"
#include "Dravik_ViewId.h"

#include <functional>
#include <string>
#include <vector>

namespace every_edit_page {

struct PageCase {
    // The type's name without blanks or punctuation, as a test's name may hold it.
    std::string name;
    // Prepares the case: the noise models the type is used with, and its new chunk.
    std::function<void(Dravik_Case &)> setup;
    // The page's view once the setup has run.
    std::function<Dravik_ViewId()> view;
};

std::vector<PageCase> Pages();

} // namespace every_edit_page
