/*
 * Keeps a single pointer to the installed interface and sends the questions and notices below
 * through it, using a console object while the pointer is null.
 */
#include "Dravik_CaseUserInterface.h"

#include "Dravik_ConsoleCaseUserInterface.h"

#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Exception.h"

#include <iostream>

namespace {
// Hands out the pointer itself by reference, so the setter can assign through it. As a local
// static it is null from the first call on, whatever the start-up order.
Dravik_CaseUserInterface *&Installed() {
    static Dravik_CaseUserInterface *installed = nullptr;
    return installed;
}
} // namespace

Dravik_CaseUserInterface &Dravik_GetCaseUserInterface() {
    if (Dravik_CaseUserInterface *ui = Installed())
        return *ui;
    // Made only when a call first finds nothing installed.
    static Dravik_ConsoleCaseUserInterface console(std::cerr);
    return console;
}

Dravik_CaseUserInterface *Dravik_SetCaseUserInterface(Dravik_CaseUserInterface *ui) {
    Dravik_CaseUserInterface *previous = Installed();
    Installed() = ui;
    return previous;
}

void Dravik_ConfirmOrCancel(const KV_String &text, const KV_String &title, Dravik_NoticeType type,
                            Dravik_Answer preselected) {
    if (Dravik_GetCaseUserInterface().AskOKOrCancel(text, title, type, preselected) == Dravik_Answer::Cancel)
        throw KV_CancelCurrentOperationException();
}

void Dravik_ShowErrorNotice(const KV_Exception &error) {
    Dravik_GetCaseUserInterface().ShowNotice(
        error.GetDescription(), KV_GetApplicationMetrics()->GetAppName() + ": " + error.GetName(),
        Dravik_NoticeType::Error);
}
