#pragma once

// A page of memory at the same address in this process and in another. Some messages carry a
// pointer in lParam (WM_DPICHANGED a rectangle, WM_GETDPISCALEDSIZE a size) that no system is
// bound to carry to another process: a test that sends one puts the data at that address in both
// processes, so that the receiver reads it whether the pointer was passed as it is or marshalled.
#include "platform/system/UniqueHandle.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>

namespace driver {

struct ProcessTraits {
    using Handle = HANDLE;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle process) noexcept { CloseHandle(process); }
};

using ProcessHandle = platform::UniqueHandle<ProcessTraits>;

class SharedPage {
public:
    // Raises when no address is free in both processes, or the process cannot be reached.
    explicit SharedPage(DWORD processId);
    ~SharedPage();
    SharedPage(const SharedPage&) = delete;
    SharedPage& operator=(const SharedPage&) = delete;

    LPARAM Address() const noexcept { return reinterpret_cast<LPARAM>(local_); }

    // Writes the value at the page's start in both processes.
    template <typename T> void Write(const T& value) const {
        std::memcpy(local_, &value, sizeof value);
        if (WriteProcessMemory(process_.Get(), local_, &value, sizeof value, nullptr) == FALSE)
            throw std::runtime_error("cannot write to the other process");
    }
    // Reads the value at the page's start as the other process left it.
    template <typename T> T Read() const {
        T value{};
        if (ReadProcessMemory(process_.Get(), local_, &value, sizeof value, nullptr) == FALSE)
            throw std::runtime_error("cannot read from the other process");
        return value;
    }

private:
    platform::UniqueHandle<ProcessTraits> process_;
    void* local_ = nullptr;
};

} // namespace driver
