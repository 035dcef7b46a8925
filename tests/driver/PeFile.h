/*
 * Reads a whole program file into memory and picks its PE structures out of the bytes, without
 * having Windows load it as a module. The PeFile constructor walks the headers once, from the DOS
 * header to the section table, and keeps what the later queries need. The two DLL listings start
 * from a data directory, turn its relative address into a file position through the stored
 * sections, and read on from there. Malformed input ends in an exception, while an absent import
 * table gives an empty list.
 */
#pragma once

// A program file read as bytes: its headers and its import tables.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace driver {

inline std::vector<unsigned char> FileBytes(const std::wstring& path) {
    // Only reading is shared, so the open fails while another process holds the file open for
    // writing.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open the file");
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    const BOOL ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    // Closed before the result is checked, so the throw below leaves no handle open.
    CloseHandle(file);
    if (!ok || read != bytes.size())
        throw std::runtime_error("cannot read the file");
    return bytes;
}

// The PE image as laid out in the file: headers, sections, and the DLL names its import tables
// hold. Every read is bounds-checked, so a damaged file fails the test instead of the process.
class PeFile {
public:
    explicit PeFile(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {
        const auto dos = At<IMAGE_DOS_HEADER>(0);
        if (dos.e_magic != IMAGE_DOS_SIGNATURE)
            throw std::runtime_error("no MZ header");
        // The field is signed: a negative value becomes a huge offset here, which At then rejects.
        const auto nt = static_cast<std::size_t>(dos.e_lfanew);
        if (At<DWORD>(nt) != IMAGE_NT_SIGNATURE)
            throw std::runtime_error("no PE signature");
        const auto fileHeader = At<IMAGE_FILE_HEADER>(nt + 4);
        characteristics_ = fileHeader.Characteristics;
        // The signature takes 4 bytes and the file header 20, so with nt at 128 the optional
        // header starts at 152.
        const std::size_t optional = nt + 4 + sizeof(IMAGE_FILE_HEADER);
        // The magic comes first because the 32-bit and 64-bit headers place their fields
        // differently. Either kind can be read, whatever the test program itself is built as.
        const WORD magic = At<WORD>(optional);
        if (magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
            const auto header = At<IMAGE_OPTIONAL_HEADER64>(optional);
            imageBase_ = header.ImageBase;
            dllCharacteristics_ = header.DllCharacteristics;
            std::copy_n(header.DataDirectory, directories_.size(), directories_.begin());
        } else if (magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
            const auto header = At<IMAGE_OPTIONAL_HEADER32>(optional);
            imageBase_ = header.ImageBase;
            dllCharacteristics_ = header.DllCharacteristics;
            std::copy_n(header.DataDirectory, directories_.size(), directories_.begin());
        } else {
            throw std::runtime_error("unknown optional header");
        }
        // The file's own header size decides where the sections begin: 152 + 240 = 392 for a usual
        // 64-bit header.
        const std::size_t sections = optional + fileHeader.SizeOfOptionalHeader;
        for (WORD i = 0; i < fileHeader.NumberOfSections; ++i)
            sections_.push_back(
                At<IMAGE_SECTION_HEADER>(sections + i * sizeof(IMAGE_SECTION_HEADER)));
    }

    // The file header's IMAGE_FILE_... flags and the optional header's IMAGE_DLLCHARACTERISTICS_...
    WORD Characteristics() const { return characteristics_; }
    WORD DllCharacteristics() const { return dllCharacteristics_; }

    const IMAGE_DATA_DIRECTORY& Directory(int index) const {
        // An index outside the table, negative ones included, raises std::out_of_range.
        return directories_.at(static_cast<std::size_t>(index));
    }

    // The DLLs named by the ordinary import table.
    std::vector<std::wstring> ImportedDlls() const {
        std::vector<std::wstring> names;
        const IMAGE_DATA_DIRECTORY& directory = Directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
        if (directory.VirtualAddress == 0)
            return names;
        // The address is translated once and the entries are then read back to back. An entry
        // without a name ends the list; the directory's size is not consulted.
        for (std::size_t offset = Offset(directory.VirtualAddress);;
             offset += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
            const auto entry = At<IMAGE_IMPORT_DESCRIPTOR>(offset);
            if (entry.Name == 0)
                break;
            names.push_back(TextAt(Offset(entry.Name)));
        }
        return names;
    }

    // The DLLs named by the delay-load table, if there is one.
    std::vector<std::wstring> DelayLoadedDlls() const {
        std::vector<std::wstring> names;
        const IMAGE_DATA_DIRECTORY& directory = Directory(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT);
        if (directory.VirtualAddress == 0)
            return names;
        for (std::size_t offset = Offset(directory.VirtualAddress);;
             offset += sizeof(IMAGE_DELAYLOAD_DESCRIPTOR)) {
            const auto entry = At<IMAGE_DELAYLOAD_DESCRIPTOR>(offset);
            if (entry.DllNameRVA == 0)
                break;
            // Old-style entries hold addresses, not offsets from the image's base.
            const ULONGLONG name = (entry.Attributes.AllAttributes & 1) != 0
                                       ? entry.DllNameRVA
                                       : entry.DllNameRVA - imageBase_;
            names.push_back(TextAt(Offset(static_cast<DWORD>(name))));
        }
        return names;
    }

private:
    template <typename T> T At(std::size_t offset) const {
        // The offset is compared first, so the subtraction cannot wrap: in 100 bytes, a DWORD at
        // 98 fails since 2 < 4.
        if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T))
            throw std::runtime_error("read past the end of the file");
        T value;
        // Copied rather than cast, since the offset may not be aligned for T.
        std::memcpy(&value, bytes_.data() + offset, sizeof(T));
        return value;
    }

    std::wstring TextAt(std::size_t offset) const {
        std::wstring text;
        // Each byte becomes one character, by way of unsigned char so that bytes from 0x80 up do
        // not turn negative. A text with no terminator runs into At's exception.
        for (; At<char>(offset) != '\0'; ++offset)
            text += static_cast<wchar_t>(static_cast<unsigned char>(At<char>(offset)));
        return text;
    }

    // Where a relative address of the loaded image lies in the file.
    std::size_t Offset(DWORD rva) const {
        for (const IMAGE_SECTION_HEADER& section : sections_) {
            const DWORD size = std::max(section.Misc.VirtualSize, section.SizeOfRawData);
            // A section at 0x2000 with its data at 0x600 maps 0x2010 to 0x610.
            if (rva >= section.VirtualAddress && rva - section.VirtualAddress < size)
                return section.PointerToRawData + (rva - section.VirtualAddress);
        }
        throw std::runtime_error("an address outside every section");
    }

    std::vector<unsigned char> bytes_;
    ULONGLONG imageBase_ = 0;
    WORD characteristics_ = 0, dllCharacteristics_ = 0;
    std::array<IMAGE_DATA_DIRECTORY, IMAGE_NUMBEROF_DIRECTORY_ENTRIES> directories_{};
    std::vector<IMAGE_SECTION_HEADER> sections_;
};

} // namespace driver
