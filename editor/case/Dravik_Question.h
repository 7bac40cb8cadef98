#pragma once
// Questions with more to answer than OK or Cancel: the values of an options dialog. The case side
// puts what it asks in an object of a class of its own, filled with the stored options or the
// defaults, and asks; the editor registers at start-up the dialog that answers each class. The
// dialog shows the values, writes back those the user accepts and ends with
// KV_CancelCurrentOperationException on a cancel. With no dialog registered for the class (a batch
// run, a console, a program without the editor's dialogs) the object keeps the values it was
// given: the stored or default options are the answer, and nothing waits for a window.
//
// A class is answered by the dialog registered for exactly that class; a second registration
// replaces the first.

#include <functional>
#include <typeindex>
#include <utility>

using Dravik_QuestionDialog = std::function<void(void *question)>;

// Registers (or, with an empty function, removes) the dialog of the class and answers the one it
// replaces; the dialog is given a pointer to an object of exactly that class.
Dravik_QuestionDialog Dravik_SetQuestionDialog(std::type_index questionClass, Dravik_QuestionDialog dialog);
// Runs the dialog of the class on the object (a pointer to its most derived class) and answers
// true; answers false, the object untouched, when no dialog is registered.
bool Dravik_AskQuestion(std::type_index questionClass, void *question);

// The typed forms.
template <class Q> Dravik_QuestionDialog Dravik_SetQuestionDialog(std::function<void(Q &question)> dialog) {
    if (!dialog)
        return Dravik_SetQuestionDialog(typeid(Q), Dravik_QuestionDialog());
    return Dravik_SetQuestionDialog(
        typeid(Q), [dialog = std::move(dialog)](void *question) { dialog(*static_cast<Q *>(question)); });
}
template <class Q> bool Dravik_AskQuestion(Q &question) {
    return Dravik_AskQuestion(typeid(Q), static_cast<void *>(&question));
}
