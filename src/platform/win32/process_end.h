// How a burner ended, told from what the system answered about it.
#pragma once

#include <windows.h>

#include "platform/process_runner.h"

// From the last wait on the process and its exit code as GetExitCodeProcess gave
// it (`codeRead` false when that call failed).
ProcessEnd EndFromWait(DWORD waitResult, bool codeRead, DWORD exitCode);
