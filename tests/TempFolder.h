#pragma once

#include <string>

// A new empty folder under the system's temporary folder, removed with all it holds (read-only
// files included) when the object goes. Path() ends with a separator.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};
