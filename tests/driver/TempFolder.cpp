/*
 * Makes a folder of its own for a test, fills it with files on request and deletes the whole tree
 * in the destructor. The constructor settles path_, ending in a backslash, and the other methods
 * append names to it directly. Creation and writing throw on failure, while removal ignores
 * errors.
 */
#include "tests/driver/TempFolder.h"

#include "platform/system/File.h"

#include <windows.h>

#include <stdexcept>

namespace {

// Depth first, since RemoveDirectoryW takes only an empty folder; `folder` must end with a
// backslash.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    const std::wstring pattern = platform::LongPathForm(folder + L"*");
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Following ".." would climb out and delete the parent's contents.
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + name;
            const std::wstring longPath = platform::LongPathForm(path);
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                RemoveTree(path + L"\\");
            } else {
                // DeleteFileW refuses a read-only file.
                SetFileAttributesW(longPath.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(longPath.c_str());
            }
        } while (FindNextFileW(search, &found));
        // An open search handle would keep the folder in use.
        FindClose(search);
    }
    RemoveDirectoryW(platform::LongPathForm(folder).c_str());
}

} // namespace

TempFolder::TempFolder() {
    wchar_t base[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH + 1, base) == 0)
        throw std::runtime_error("no temporary folder");
    // Shared by all objects in the process, so a second folder ends in "-2\"; the process ID
    // separates concurrent runs.
    static unsigned counter = 0;
    for (;;) {
        path_ = std::wstring(base) + L"jumbla-test-" + std::to_wstring(GetCurrentProcessId()) +
                L"-" + std::to_wstring(++counter) + L"\\";
        if (CreateDirectoryW(path_.c_str(), nullptr))
            return;
        // Only a taken name is worth another number; other errors would repeat forever.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            throw std::runtime_error("cannot create a temporary folder");
    }
}

TempFolder::~TempFolder() {
    RemoveTree(path_);
}

void TempFolder::WriteFile(const std::wstring& name, const std::vector<std::uint8_t>& bytes) const {
    platform::UniqueFile file(CreateFileW(platform::LongPathForm(path_ + name).c_str(),
                                          GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    // A short write counts as failure too.
    if (!file ||
        ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                    nullptr) == FALSE ||
        written != bytes.size() || !platform::CloseFile(file))
        throw std::runtime_error("cannot write a file in the temporary folder");
}
