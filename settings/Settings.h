#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

// The options and the window's place, kept between runs. The record is also the file format:
// the file "jumbla.dat" is exactly these 20 bytes, integers little-endian. Boolean fields are
// bytes, any non-zero value meaning checked. The gap bytes are never set by the program: they
// keep what the last read put there and are written back unchanged.
struct TSettings {
    std::uint8_t Numbers;
    std::uint8_t Symbols;
    std::uint8_t Gap1[2];
    std::int32_t Length;
    std::int32_t Top;
    std::int32_t Left;
    std::uint8_t AutoCopy;
    std::uint8_t Exclude;
    std::uint8_t Gap2[2];
};

static_assert(std::endian::native == std::endian::little);
static_assert(std::is_trivially_copyable_v<TSettings>);
static_assert(sizeof(TSettings) == 20);
static_assert(offsetof(TSettings, Numbers) == 0 && offsetof(TSettings, Symbols) == 1 &&
              offsetof(TSettings, Gap1) == 2 && offsetof(TSettings, Length) == 4 &&
              offsetof(TSettings, Top) == 8 && offsetof(TSettings, Left) == 12 &&
              offsetof(TSettings, AutoCopy) == 16 && offsetof(TSettings, Exclude) == 17 &&
              offsetof(TSettings, Gap2) == 18);

// The one settings record of the process.
extern TSettings Settings;

// The folder of the program file, ending with its separator; the settings file lives there.
extern std::wstring ExeFolder;

// The folder part of a program file's path: everything up to its last "\" or ":".
std::wstring FolderOf(const std::wstring& path);

// Reads the file into Settings; true only when all 20 bytes were read. Bytes of a short read
// stay in Settings. A file held by another program is waited for a moment. When the file exists
// but cannot be opened or read, SaveSettings leaves it alone until a later load reads it. A
// failure is silent.
bool LoadSettings();

// Writes Settings to the file, which holds the whole old record or the whole new one at any
// moment, and keeps what the user set up on it. A new file, with the old one's attributes, named
// streams and access list, is written and put in its place in one step. It stays on one handle
// from its creation to then, so that nothing it takes over (an access list that refuses the user
// Delete, say) can keep it from being renamed, or from being deleted when the save fails: no file
// is left behind. A file with more names than one (hard links) or a link (a symbolic link or
// other reparse point) gets the record written over its first 20 bytes in one write instead, so
// that every name and the link's target see it; so does a file whose access list cannot be
// handed on, or one where the folder takes no new file or the old file stays in the way of the
// rename: held by another program that does not let it be deleted, or held at all where the
// system cannot rename over a file held open (before Windows 10 1709, or off NTFS). A read-only
// file is left as it is. The new file is marked for deletion for all but two brief moments
// before its rename, so that a save killed part-way nearly always leaves none; first of all, the
// save removes the new files that earlier saves left (killed at such a moment, or when the
// system went down mid-save), and no other file. A failure is silent.
void SaveSettings();
