#pragma once
// The busy cursor: a secondary display of the progress report service that shows the wait cursor
// while a lengthy operation runs and gives the cursor back afterwards, to the glyph under the
// mouse when a window has the focus. It registers itself at initialization stage 4, so every
// window program has it.

#include "KV_ProgressReportService.h"

class KVF_ProgressReportService_DisplayHook_BusyCursor : public KV_ProgressReportService_DisplayHook {
public:
    ~KVF_ProgressReportService_DisplayHook_BusyCursor() override;
    void Display() override;
    void Erase() override;
    void Update(const KV_ProgressReportService_Status &) override {}

    // Registers the one instance as a secondary display, once.
    static void Register();
};
