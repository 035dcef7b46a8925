#include "platform/system/File.h"

namespace platform {

bool CloseFile(UniqueFile& file) noexcept {
    return CloseHandle(file.Release()) != FALSE;
}

std::wstring LongPathForm(const std::wstring& path) {
    if (path.size() < MAX_PATH || path.starts_with(L"\\\\?\\"))
        return path;
    if (path.starts_with(L"\\\\")) // \\server\share\... becomes \\?\UNC\server\share\...
        return L"\\\\?\\UNC\\" + path.substr(2);
    return L"\\\\?\\" + path;
}

} // namespace platform
