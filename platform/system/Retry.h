#pragma once

#include <windows.h>

namespace platform {

// Calls `attempt` until it returns true or `patience` milliseconds have gone by, for a resource
// that another program holds only briefly; returns what the last attempt returned.
template <typename Attempt> bool RetryFor(DWORD patience, Attempt attempt) {
    const ULONGLONG start = GetTickCount64();
    while (!attempt()) {
        if (GetTickCount64() - start >= patience)
            return false;
        Sleep(10);
    }
    return true;
}

} // namespace platform
