/*
 * Passes the problem on to the options dialog page's error report, giving its control for both
 * glyph arguments.
 */
#include "KVF_FormBinding.h"

#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"

void KVF_ReportFormProblem(const KVF_FormProblem &problem) {
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage::ReportPageValidationError(problem.Title, problem.Message,
                                                                        problem.Control, problem.Control);
}
