#include "Dravik_Question.h"

#include <map>

namespace {
std::map<std::type_index, Dravik_QuestionDialog> &Dialogs() {
    static std::map<std::type_index, Dravik_QuestionDialog> dialogs;
    return dialogs;
}
} // namespace

void Dravik_SetQuestionDialog(std::type_index questionClass, Dravik_QuestionDialog dialog) {
    if (dialog)
        Dialogs()[questionClass] = std::move(dialog);
    else
        Dialogs().erase(questionClass);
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
