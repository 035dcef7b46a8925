#include "settings/TemporaryFiles.h"

#include "platform/system/File.h"

#include <optional>
#include <string_view>

namespace {

const std::wstring_view Extension = L".tmp";

// The number a run of decimal digits stands for, when it fits a DWORD.
std::optional<DWORD> DecimalNumber(std::wstring_view digits) {
    if (digits.empty() || digits.size() > 10)
        return std::nullopt;
    unsigned long long value = 0;
    for (const wchar_t digit : digits) {
        if (digit < L'0' || digit > L'9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(digit - L'0');
    }
    if (value > MAXDWORD)
        return std::nullopt;
    return static_cast<DWORD>(value);
}

// True when `name` is one that TemporaryFileName gives for `base`, letter for letter.
bool IsTemporaryFileName(const std::wstring& name, const std::wstring& base) {
    const std::wstring prefix = base + L".";
    if (!name.starts_with(prefix) || !name.ends_with(Extension))
        return false;
    const std::wstring_view numbers = std::wstring_view(name).substr(
        prefix.size(), name.size() - prefix.size() - Extension.size());
    const std::size_t dash = numbers.find(L'-');
    if (dash == std::wstring_view::npos)
        return false;
    const std::optional<DWORD> process = DecimalNumber(numbers.substr(0, dash));
    const std::optional<DWORD> attempt = DecimalNumber(numbers.substr(dash + 1));
    // Written back, the numbers must give the same name: no leading zeros, nothing else.
    return process && attempt && TemporaryFileName(base, *process, *attempt) == name;
}

// Deletes the file if nobody has it open and it is a plain file with one name and not read-only.
void RemoveIfAbandoned(const std::wstring& path) {
    // Shared with nobody: refused while any program has the file open, above all a save that
    // is still writing it. Opened as the link it may be, never as what a link points to.
    const platform::UniqueFile file(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0,
                                                nullptr, OPEN_EXISTING,
                                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file || GetFileInformationByHandle(file.Get(), &information) == FALSE ||
        (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                                         FILE_ATTRIBUTE_READONLY)) != 0 ||
        information.nNumberOfLinks != 1)
        return;
    FILE_DISPOSITION_INFO disposition{TRUE};
    // Deleted as the handle closes; a refusal leaves the file to the next save.
    SetFileInformationByHandle(file.Get(), FileDispositionInfo, &disposition, sizeof disposition);
}

} // namespace

std::wstring TemporaryFileName(const std::wstring& base, DWORD process, DWORD attempt) {
    return base + L"." + std::to_wstring(process) + L"-" + std::to_wstring(attempt) +
           std::wstring(Extension);
}

void RemoveAbandonedTemporaryFiles(const std::wstring& folder, const std::wstring& base) {
    WIN32_FIND_DATAW found;
    const platform::UniqueFind search(FindFirstFileW(
        platform::LongPathForm(folder + base + L".*" + std::wstring(Extension)).c_str(), &found));
    if (!search)
        return; // none there, or the folder cannot be read
    do {
        const std::wstring name = found.cFileName;
        if (IsTemporaryFileName(name, base))
            RemoveIfAbandoned(platform::LongPathForm(folder + name));
    } while (FindNextFileW(search.Get(), &found) != FALSE);
}
