#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A new empty folder under the system's temporary folder, removed with all it holds (read-only
// files included) when the object goes. Path() ends with a separator.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& Path() const { return path_; }
    // Creates or replaces the file `name` in the folder with exactly these bytes; throws when
    // that fails.
    void WriteFile(const std::wstring& name, const std::vector<std::uint8_t>& bytes) const;

private:
    std::wstring path_;
};
