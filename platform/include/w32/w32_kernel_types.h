#pragma once
// Everything of the Win32 kernel interface in one include: basic types, error codes, time, files
// and mappings, processes, memory, system information, resources and the platform constants.

#include "w32_error.h"
#include "w32_file.h"
#include "w32_memory.h"
#include "w32_platform.h"
#include "w32_process.h"
#include "w32_resource.h"
#include "w32_showwindow.h"
#include "w32_sysinfo.h"
#include "w32_time.h"
#include "w32_types.h"
