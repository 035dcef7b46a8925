#include "settings/Settings.h"

#include "platform/system/File.h"
#include "platform/system/Retry.h"
#include "settings/TemporaryFiles.h"

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <vector>

TSettings Settings{};
std::wstring ExeFolder;

namespace {

const wchar_t* const FileName = L"jumbla.dat";

// How long an open refused because another program holds the file is tried again, and how long
// a refused rename, before the load or the replace gives up.
constexpr DWORD SharingPatience = 250;
constexpr DWORD RenamePatience = 100;

// The class of SetFileInformationByHandle's rename that replaces a file others hold open
// (FileRenameInfoEx, 22 in the system's enumeration), which this SDK's enumeration lacks. Its
// flags and FILE_RENAME_INFO's Flags are declared.
constexpr auto FileRenameInfoExClass = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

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

// A new file beside the settings file, open on one handle from its creation to its rename and
// shared with nobody meanwhile. Whatever is done to it on the way, above all the access list it
// is given, cannot take away the rights that handle was opened with, so the file can always be
// renamed or deleted. Deleted when it goes without having been put in place; once marked with
// MarkForDeletion, also when the process ends before that, killed or not, as the system closes
// the handle. A power cut can leave it all the same, and so can a kill at two moments: after its
// creation and before the mark, while the old file's named streams are copied to it, and in the
// rename, between the mark coming off and the new name. The next save removes it.
class NewFile {
public:
    NewFile() = default;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile() {
        if (file_ && !placed_)
            SetDeletion(true); // should the system refuse even that, nothing is left to try
    }

    // Creates the file with these attributes; false when no new file can be made in the folder.
    bool Create(DWORD attributes) {
        for (DWORD attempt = 0; attempt < 16; ++attempt) {
            path_ = platform::LongPathForm(
                ExeFolder + TemporaryFileName(FileName, GetCurrentProcessId(), attempt));
            file_.Reset(CreateFileW(path_.c_str(),
                                    GENERIC_READ | GENERIC_WRITE | DELETE | WRITE_DAC, 0, nullptr,
                                    CREATE_NEW, attributes, nullptr));
            if (file_)
                return true;
            if (GetLastError() != ERROR_FILE_EXISTS)
                return false;
            // a file of that name that no save could remove: another name is tried
        }
        return false;
    }

    // Has the system delete the file as its handle closes, until the rename. Where it refuses,
    // the save goes on all the same.
    void MarkForDeletion() { marked_ = SetDeletion(true); }

    HANDLE Get() const { return file_.Get(); }
    const std::wstring& Path() const { return path_; }

    // Renames the file over `target` in one step, so that the old file is never seen cut short.
    // A search indexer or virus scanner reads the old file letting it be deleted, which refuses
    // the ordinary rename for as long as it holds the file open, but not the rename that replaces
    // an open file (Windows 10 1709 and later, on NTFS). Where the system refuses that one, older
    // systems and other volumes among them, the ordinary rename is tried. A program that holds the
    // file without letting it be deleted refuses both; a short read is waited out.
    bool PutInPlaceOf(const std::wstring& target) {
        const std::size_t nameSize = (target.size() + 1) * sizeof(wchar_t);
        std::vector<std::byte> buffer(offsetof(FILE_RENAME_INFO, FileName) + nameSize);
        auto* const rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
        rename->RootDirectory = nullptr;
        rename->FileNameLength = static_cast<DWORD>(nameSize - sizeof(wchar_t));
        std::memcpy(rename->FileName, target.c_str(), nameSize);
        const auto renamed = [&](FILE_INFO_BY_HANDLE_CLASS kind, DWORD flags) {
            rename->Flags = flags;
            return SetFileInformationByHandle(file_.Get(), kind, rename,
                                              static_cast<DWORD>(buffer.size())) != FALSE;
        };
        placed_ = platform::RetryFor(RenamePatience, [&] {
            // The mark comes off for the rename alone: a file renamed with it would take the
            // settings with it as the handle closes. While the old file is held, the rename is
            // waited for with the mark on.
            if (HeldByAnother(target) || (marked_ && !SetDeletion(false)))
                return false;
            // The ordinary rename reads the first byte of the flags as its ReplaceIfExists.
            if (renamed(FileRenameInfoExClass,
                        FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS) ||
                renamed(FileRenameInfo, TRUE))
                return true;
            if (marked_)
                marked_ = SetDeletion(true);
            return false;
        });
        if (placed_)
            FlushFileBuffers(file_.Get()); // commits the rename, which stands whatever this says
        return placed_;
    }

private:
    // Whether another program has the file open without letting it be deleted. Such a program
    // refuses every rename over the file; one that lets it be deleted (a search indexer, say) is
    // not seen here, and refuses the ordinary rename alone.
    static bool HeldByAnother(const std::wstring& path) {
        const platform::UniqueFile file(CreateFileW(
            path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        return !file && GetLastError() == ERROR_SHARING_VIOLATION;
    }

    bool SetDeletion(bool deleted) {
        FILE_DISPOSITION_INFO disposition{static_cast<BOOLEAN>(deleted)};
        return SetFileInformationByHandle(file_.Get(), FileDispositionInfo, &disposition,
                                          sizeof disposition) != FALSE;
    }

    std::wstring path_;
    platform::UniqueFile file_;
    bool marked_ = false;
    bool placed_ = false;
};

// The old file's attributes that the new file is created with: the hidden and system marks,
// archive, indexing and encryption. A read-only file or a link never gets this far.
constexpr DWORD HandedOnAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                                     FILE_ATTRIBUTE_ENCRYPTED;

// The old file's access list, so that a file only its owner may read stays so; empty when it
// cannot be read. The owner is the user who saves, as for any file written; handing on another
// owner would take a privilege.
std::vector<std::byte> AccessOf(HANDLE file) {
    DWORD size = 0;
    GetKernelObjectSecurity(file, DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    std::vector<std::byte> security(size);
    if (size == 0 || GetKernelObjectSecurity(file, DACL_SECURITY_INFORMATION, security.data(), size,
                                             &size) == FALSE)
        security.clear();
    return security;
}

// Copies one stream's bytes from one path to a new stream at another, through to the disk.
bool CopyStream(const std::wstring& from, const std::wstring& to) {
    const platform::UniqueFile source(CreateFileW(
        from.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    platform::UniqueFile copy(CreateFileW(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!source || !copy)
        return false;
    std::vector<std::byte> buffer(64 * 1024);
    for (;;) {
        DWORD read = 0;
        if (ReadFile(source.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read,
                     nullptr) == FALSE)
            return false;
        if (read == 0)
            return FlushFileBuffers(copy.Get()) != FALSE && platform::CloseFile(copy);
        DWORD written = 0;
        if (WriteFile(copy.Get(), buffer.data(), read, &written, nullptr) == FALSE ||
            written != read)
            return false;
    }
}

// Copies the old file's named streams (a note, the mark of a download) to the new file. They
// are opened by the new file's name, which its one handle keeps to itself, and before the new
// file has the old one's access list, while its creator still has every right to it. A volume
// without named streams has none to copy.
bool CopyNamedStreams(HANDLE old, const std::wstring& from, const std::wstring& to) {
    DWORD features = 0;
    if (GetVolumeInformationByHandleW(old, nullptr, 0, nullptr, nullptr, &features, nullptr, 0) ==
        FALSE)
        return false;
    if ((features & FILE_NAMED_STREAMS) == 0)
        return true;
    std::vector<std::byte> list(4096);
    while (GetFileInformationByHandleEx(old, FileStreamInfo, list.data(),
                                        static_cast<DWORD>(list.size())) == FALSE) {
        const DWORD error = GetLastError();
        if (error == ERROR_HANDLE_EOF)
            return true; // no stream at all
        if ((error != ERROR_MORE_DATA && error != ERROR_INSUFFICIENT_BUFFER) ||
            list.size() >= 1024 * 1024)
            return false;
        list.resize(list.size() * 2);
    }
    for (std::size_t offset = 0;;) {
        const auto* const stream = reinterpret_cast<const FILE_STREAM_INFO*>(list.data() + offset);
        const std::wstring name(stream->StreamName, stream->StreamNameLength / sizeof(wchar_t));
        if (name != L"::$DATA" && !CopyStream(from + name, to + name))
            return false;
        if (stream->NextEntryOffset == 0)
            return true;
        offset += stream->NextEntryOffset;
    }
}

// Writes the record to a new file and puts it in the settings file's place with one rename.
// The new file takes over all that the old one has besides its record: attributes, named
// streams and access list. False, with nothing left behind, when the file must be written in
// place instead: it has more names than one or is a link, its access list cannot be read or
// handed on, the folder takes no new file, or the rename stays refused.
bool ReplaceWithNewFile(const std::wstring& target, DWORD attributes, bool exists) {
    NewFile file;
    if (exists) {
        // A new file renamed over a link would turn it into a plain file, and one renamed over
        // a file with other names would leave them on the old record. GetFileAttributesW reports
        // a link's own attributes, with its mark.
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            return false;
        // Open only while the new file takes over what it has: a file that is open, even by
        // this program, cannot be replaced by a rename.
        const platform::UniqueFile old(
            CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        BY_HANDLE_FILE_INFORMATION information{};
        // A file whose names cannot be counted counts as having others.
        if (!old || GetFileInformationByHandle(old.Get(), &information) == FALSE ||
            information.nNumberOfLinks > 1)
            return false;
        std::vector<std::byte> access = AccessOf(old.Get());
        const DWORD handedOn = attributes & HandedOnAttributes;
        // The streams, opened by name, come first, before the file is marked for deletion (which
        // may keep them from being opened) and before it has the old file's access list.
        if (access.empty() || !file.Create(handedOn != 0 ? handedOn : FILE_ATTRIBUTE_NORMAL) ||
            !CopyNamedStreams(old.Get(), target, file.Path()))
            return false;
        file.MarkForDeletion();
        if (!WriteRecord(file.Get()) ||
            SetKernelObjectSecurity(file.Get(), DACL_SECURITY_INFORMATION, access.data()) == FALSE)
            return false;
    } else {
        if (!file.Create(FILE_ATTRIBUTE_NORMAL))
            return false;
        file.MarkForDeletion();
        if (!WriteRecord(file.Get()))
            return false;
    }
    return file.PutInPlaceOf(target);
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
    // Whatever this save does, the new files of earlier ones that never finished go first.
    RemoveAbandonedTemporaryFiles(ExeFolder, FileName);
    if (StoredFileUnread)
        return; // the file this run could not read keeps what it holds
    const std::wstring target = SettingsPath();
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return; // pinned settings stay pinned
    // Written in place, every name and a link's target see the new record.
    if (!ReplaceWithNewFile(target, attributes, exists))
        OverwriteInPlace(target);
}
