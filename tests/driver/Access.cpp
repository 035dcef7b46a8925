/*
 * Converts access lists between SDDL text and the system's binary descriptors, and uses that to
 * close a folder to new files for a while. Closing a folder goes through SetAccess twice: once to
 * restrict it, and again from the deleter of the returned object to open it. Only the DACL part is
 * read or written, so owner and group stay as they are.
 */
#include "tests/driver/Access.h"

#include <windows.h>

#include <sddl.h>

#include <stdexcept>
#include <vector>

namespace driver {

bool SetAccess(const std::wstring& path, const std::wstring& descriptor) {
    PSECURITY_DESCRIPTOR security = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(descriptor.c_str(), SDDL_REVISION_1,
                                                              &security, nullptr))
        return false;
    const BOOL set = SetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, security);
    LocalFree(security);
    return set != FALSE;
}

std::wstring AccessOf(const std::wstring& path) {
    DWORD size = 0;
    // With no buffer this call only reports the size needed. If that stays 0, the test below
    // raises before the empty buffer is used.
    GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    std::vector<BYTE> security(size);
    wchar_t* text = nullptr;
    if (size == 0 ||
        !GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, security.data(), size, &size) ||
        !ConvertSecurityDescriptorToStringSecurityDescriptorW(
            security.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr))
        throw std::runtime_error("cannot read the access list");
    std::wstring descriptor = text;
    LocalFree(text);
    return descriptor;
}

std::wstring CurrentUser() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        throw std::runtime_error("cannot open the process's token");
    DWORD size = 0;
    // Asked for the size first, because a SID varies in length and lies in the same buffer as the
    // TOKEN_USER that points to it.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    wchar_t* text = nullptr;
    const bool read =
        size != 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text);
    CloseHandle(token);
    if (!read)
        throw std::runtime_error("cannot read the user's identifier");
    std::wstring sid = text;
    LocalFree(text);
    return sid;
}

std::shared_ptr<void> RefuseNewFiles(const std::wstring& folder) {
    // The P keeps entries inherited from the parent folder out, since one of them could still let
    // new files in.
    if (!SetAccess(folder, L"D:P(A;;FRFX;;;WD)"))
        throw std::runtime_error("cannot set the folder's access");
    // Should this fail, the folder cannot be removed either and is left behind.
    std::shared_ptr<void> undo(nullptr, [folder](void*) { SetAccess(folder, L"D:P(A;;FA;;;WD)"); });
    // A list that was set is no proof that it is enforced, so a real file is tried. By now `undo`
    // exists, and its deleter runs even for a null pointer, so the throw below also gives the
    // folder its access back.
    const std::wstring probe = folder + L"probe.tmp";
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        DeleteFileW(probe.c_str());
        throw std::runtime_error("the folder still takes new files: is the user root?");
    }
    return undo;
}

} // namespace driver
