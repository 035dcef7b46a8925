#pragma once

#include "platform/system/UniqueHandle.h"

#include <windows.h>

#include <string>

namespace platform {

struct FileTraits {
    using Handle = HANDLE;
    static Handle Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Handle file) noexcept { CloseHandle(file); }
};
using UniqueFile = UniqueHandle<FileTraits>;

struct FindTraits {
    using Handle = HANDLE;
    static Handle Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Handle search) noexcept { FindClose(search); }
};
// A search of a folder, from FindFirstFileW.
using UniqueFind = UniqueHandle<FindTraits>;

// Closes the file now and tells whether the system reported the close as successful.
bool CloseFile(UniqueFile& file) noexcept;

// The path in the form the file functions accept at any length: a full path of MAX_PATH
// characters or more gets the extended-length prefix, which lifts the limit.
std::wstring LongPathForm(const std::wstring& path);

} // namespace platform
