#include "Dravik_Question.h"

#include <map>

namespace {
std::map<std::type_index, Dravik_QuestionDialog> &Dialogs() {
    static std::map<std::type_index, Dravik_QuestionDialog> dialogs;
    return dialogs;
}
} // namespace

Dravik_QuestionDialog Dravik_SetQuestionDialog(std::type_index questionClass, Dravik_QuestionDialog dialog) {
    Dravik_QuestionDialog previous;
    const auto found = Dialogs().find(questionClass);
    if (found != Dialogs().end()) {
        previous = std::move(found->second);
        Dialogs().erase(found);
    }
    if (dialog)
        Dialogs().emplace(questionClass, std::move(dialog));
    return previous;
}

bool Dravik_AskQuestion(std::type_index questionClass, void *question) {
    const auto found = Dialogs().find(questionClass);
    if (found == Dialogs().end())
        return false;
    // A copy, so that a dialog that registers another while it runs does not end its own function.
    const Dravik_QuestionDialog dialog = found->second;
    dialog(question);
    return true;
}
