#include "settings/Settings.h"

#include "platform/system/File.h"
#include "platform/system/Retry.h"

#include <windows.h>

#include <cstddef>
#include <vector>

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

// Gives the new file the old one's access list, so that a file only its owner may read stays
// so. The owner is the user who saves, as for any file written; handing on another owner would
// take a privilege.
bool CopyAccess(const std::wstring& from, const std::wstring& to) {
    DWORD size = 0;
    GetFileSecurityW(from.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    if (size == 0)
        return false;
    std::vector<std::byte> security(size);
    return GetFileSecurityW(from.c_str(), DACL_SECURITY_INFORMATION, security.data(), size,
                            &size) != FALSE &&
           SetFileSecurityW(to.c_str(), DACL_SECURITY_INFORMATION, security.data()) != FALSE;
}

// Makes the new file at `path`: a copy of the settings file when that exists, which carries over
// its attributes and its named streams, else an empty file. Fails with ERROR_FILE_EXISTS when
// the path is taken.
bool MakeNewFile(const std::wstring& target, bool exists, const std::wstring& path) {
    if (exists)
        return CopyFileExW(target.c_str(), path.c_str(), nullptr, nullptr, nullptr,
                           COPY_FILE_FAIL_IF_EXISTS) != FALSE;
    platform::UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    return file && platform::CloseFile(file);
}

// Writes the record to a new file beside the settings file and returns its path, or an empty
// string when that failed (nothing is then left behind). The new file takes over all that the
// old one has besides its record: attributes, named streams and access list.
std::wstring WriteTemporaryCopy(const std::wstring& target, bool exists) {
    for (unsigned attempt = 0; attempt < 16; ++attempt) {
        const std::wstring path = platform::LongPathForm(ExeFolder + FileName + L"." +
                                                         std::to_wstring(GetCurrentProcessId()) +
                                                         L"-" + std::to_wstring(attempt) + L".tmp");
        if (!MakeNewFile(target, exists, path)) {
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue; // left over from an earlier run with the same process id
            return {};
        }
        platform::UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        const bool complete = file && WriteRecord(file.Get());
        const bool closed = file && platform::CloseFile(file);
        if (complete && closed && (!exists || CopyAccess(target, path)))
            return path;
        DeleteFileW(path.c_str()); // nothing more can be done about a copy that will not go
        return {};
    }
    return {};
}

// Puts a complete new file in the settings file's place with one rename, so that the old one
// is never seen cut short. False when the folder takes no new file, the old file's access cannot
// be handed on, or the rename stays refused.
bool ReplaceWithNewCopy(const std::wstring& target, bool exists) {
    const std::wstring temporary = WriteTemporaryCopy(target, exists);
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

// Whether the file is reached by more than its one name: another hard link, or a symbolic link
// or other reparse point (whose own attributes GetFileAttributesW reports). A new file renamed
// over it would leave the other names on the old record and turn a link into a plain file. A
// file whose names cannot be counted counts as such, and is kept.
bool HasOtherNames(const std::wstring& target, DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return true;
    const platform::UniqueFile file(
        CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    return !file || GetFileInformationByHandle(file.Get(), &information) == FALSE ||
           information.nNumberOfLinks > 1;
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
    // Written in place, every name and a link's target see the new record.
    if ((exists && HasOtherNames(target, attributes)) || !ReplaceWithNewCopy(target, exists))
        OverwriteInPlace(target);
}
