#pragma once

// What jumbla_watched.exe writes down in the folder it runs in (watch.txt, a line for each thing
// seen, in UTF-16), read back.
#include "tests/driver/PeFile.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace driver {

// What follows `prefix` on each line of the watch file that begins with it, in order.
inline std::vector<std::wstring> WatchedLines(const std::wstring& folder,
                                              const std::wstring& prefix) {
    const std::vector<unsigned char> bytes = FileBytes(folder + L"watch.txt");
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    std::vector<std::wstring> found;
    std::wistringstream lines(text);
    for (std::wstring line; std::getline(lines, line);)
        if (line.starts_with(prefix))
            found.push_back(line.substr(prefix.size()));
    return found;
}

} // namespace driver
