#include "settings/Settings.h"

#include "platform/system/File.h"
#include "platform/system/Retry.h"

#include <windows.h>

TSettings Settings{};
std::wstring ExeFolder;

namespace {

const wchar_t* const FileName = L"jumbla.dat";

// How long an open refused because another program holds the file is tried again, and how long
// a refused rename, before the load or the replace gives up.
constexpr DWORD SharingPatience = 250;
constexpr DWORD RenamePatience = 100;

// Set by a load that found a settings file it could not open or read (held by another program,
// or refused to this user). The save then leaves that file alone: the options stored in it are
// worth more than the designed defaults this run started on.
bool StoredFileUnread = false;

// The attributes a new copy of the file takes over from the old one.
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

std::wstring SettingsPath() {
    return platform::LongPathForm(ExeFolder + FileName);
}

// Writes the record at the start of an open file, cuts the file after it and flushes it.
bool WriteRecord(HANDLE file) {
    DWORD written = 0;
    return WriteFile(file, &Settings, sizeof Settings, &written, nullptr) != FALSE &&
           written == sizeof Settings && SetEndOfFile(file) != FALSE &&
           FlushFileBuffers(file) != FALSE;
}

// Writes the record to a new file beside the settings file and returns its path, or an empty
// string when that failed (nothing is then left behind).
std::wstring WriteTemporaryCopy(DWORD attributes) {
    for (unsigned attempt = 0; attempt < 16; ++attempt) {
        const std::wstring path = platform::LongPathForm(ExeFolder + FileName + L"." +
                                                         std::to_wstring(GetCurrentProcessId()) +
                                                         L"-" + std::to_wstring(attempt) + L".tmp");
        platform::UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                              attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL,
                                              nullptr));
        if (!file) {
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue; // left over from an earlier run with the same process id
            return {};
        }
        const bool complete = WriteRecord(file.Get());
        if (platform::CloseFile(file) && complete)
            return path;
        DeleteFileW(path.c_str()); // nothing more can be done about a copy that will not go
        return {};
    }
    return {};
}

// Puts a complete new file in the settings file's place with one rename, so that the old one
// is never seen cut short. False when the folder takes no new file or the rename stays refused.
bool ReplaceWithNewCopy(const std::wstring& target, DWORD attributes) {
    const std::wstring temporary = WriteTemporaryCopy(attributes);
    if (temporary.empty())
        return false;
    // Another program reading the file without letting it be deleted refuses the rename for as
    // long as it holds the file open; a short read is waited out.
    const bool renamed = platform::RetryFor(RenamePatience, [&] {
        return MoveFileExW(temporary.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    });
    if (!renamed)
        DeleteFileW(temporary.c_str()); // a copy that cannot go is not worth keeping
    return renamed;
}

// Writes the record over the existing file's first bytes. The record is one write of 20 bytes,
// so the file holds the whole old record or the whole new one; a longer file is then cut.
void OverwriteInPlace(const std::wstring& target) {
    platform::UniqueFile file(CreateFileW(target.c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file)
        WriteRecord(file.Get()); // a failed save is silent; there is nothing else to try
}

} // namespace

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\:");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

bool LoadSettings() {
    // Opened for reading only, so that a read-only file, the usual way to pin one's settings,
    // still loads. Others may go on reading and writing it, and replacing it: another instance
    // starting up never keeps this one's save out.
    const std::wstring path = SettingsPath();
    platform::UniqueFile file;
    DWORD error = ERROR_SUCCESS;
    platform::RetryFor(SharingPatience, [&] {
        file.Reset(CreateFileW(path.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        error = file ? ERROR_SUCCESS : GetLastError();
        return error != ERROR_SHARING_VIOLATION;
    });
    if (!file) {
        // Silent, as any failed load: the window starts on its designed defaults. Only a missing
        // file or folder means that nothing is stored.
        StoredFileUnread = error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
        return false;
    }
    DWORD read = 0;
    if (ReadFile(file.Get(), &Settings, sizeof Settings, &read, nullptr) == FALSE) {
        StoredFileUnread = true; // silent too
        return false;
    }
    // A short file was read all the same: it is no record, and the next save writes a whole one.
    StoredFileUnread = false;
    return platform::CloseFile(file) && read == sizeof Settings;
}

void SaveSettings() {
    if (StoredFileUnread)
        return; // the file this run could not read keeps what it holds
    const std::wstring target = SettingsPath();
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return; // pinned settings stay pinned
    if (!ReplaceWithNewCopy(target, exists ? attributes & KeptAttributes : 0))
        OverwriteInPlace(target);
}
