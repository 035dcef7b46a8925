#include "settings/Settings.h"

#include "platform/File.h"

#include <windows.h>

TSettings Settings{};
std::wstring ExeFolder;

namespace {

const wchar_t* const FileName = L"jumbla.dat";

std::wstring SettingsPath() {
    return platform::LongPathForm(ExeFolder + FileName);
}

// Writes the record to a new file beside the settings file and returns its path, or an empty
// string when that failed (nothing is then left behind).
std::wstring WriteTemporaryCopy() {
    for (unsigned attempt = 0; attempt < 16; ++attempt) {
        const std::wstring path = platform::LongPathForm(ExeFolder + FileName + L"." +
                                                         std::to_wstring(GetCurrentProcessId()) +
                                                         L"-" + std::to_wstring(attempt) + L".tmp");
        platform::UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) {
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue; // left over from an earlier run with the same process id
            return {};
        }
        DWORD written = 0;
        const bool complete =
            WriteFile(file.Get(), &Settings, sizeof Settings, &written, nullptr) != FALSE &&
            written == sizeof Settings && FlushFileBuffers(file.Get()) != FALSE;
        if (platform::CloseFile(file) && complete)
            return path;
        DeleteFileW(path.c_str()); // nothing more can be done about a copy that will not go
        return {};
    }
    return {};
}

} // namespace

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\:");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

bool LoadSettings() {
    // Opened for reading only, so that a read-only file, the usual way to pin one's settings,
    // still loads; others may go on reading and writing it meanwhile.
    platform::UniqueFile file(CreateFileW(SettingsPath().c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    DWORD read = 0;
    const bool complete =
        ReadFile(file.Get(), &Settings, sizeof Settings, &read, nullptr) != FALSE &&
        read == sizeof Settings;
    return platform::CloseFile(file) && complete;
}

void SaveSettings() {
    const std::wstring target = SettingsPath();
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return; // pinned settings stay pinned

    const std::wstring temporary = WriteTemporaryCopy();
    if (temporary.empty())
        return;
    // One rename puts the complete new file in place: the old one is never left truncated.
    if (MoveFileExW(temporary.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == FALSE)
        DeleteFileW(temporary.c_str()); // a failed save is silent; the old file stays as it was
}
