// The built jumbla.exe read as a file: its hardening, what it imports, the resources it carries.
#include "tests/driver/Driver.h"
#include "tests/driver/PeFile.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cwctype>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using driver::FileBytes;
using driver::PeFile;

// jumbla.exe sits in the same folder as this test program.
std::wstring ProgramPath() {
    return driver::TestProgramFolder() + L"jumbla.exe";
}

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// The system DLLs that Windows 10 always loads from its own folder, whatever the program's
// folder holds: importing anything else lets a planted DLL beside the program run.
const std::set<std::wstring> KnownDlls{
    L"kernel32.dll", L"user32.dll",   L"gdi32.dll",    L"shell32.dll",  L"ole32.dll",
    L"oleaut32.dll", L"advapi32.dll", L"msvcrt.dll",   L"comdlg32.dll", L"shlwapi.dll",
    L"combase.dll",  L"rpcrt4.dll",   L"sechost.dll",  L"imm32.dll",    L"msctf.dll",
    L"ws2_32.dll",   L"setupapi.dll", L"shcore.dll",   L"psapi.dll",    L"normaliz.dll",
    L"nsi.dll",      L"wldap32.dll",  L"imagehlp.dll", L"difxapi.dll",  L"clbcatq.dll",
    L"coml2.dll",    L"gdiplus.dll"};

TEST(ProgramFile, ImportsOnlyKnownDlls) {
    const PeFile program(FileBytes(ProgramPath()));
    const std::vector<std::wstring> imported = program.ImportedDlls();
    EXPECT_TRUE(std::any_of(imported.begin(), imported.end(), [](const std::wstring& dll) {
        return Lower(dll) == L"kernel32.dll";
    })) << "the import table was not read";
    for (const std::wstring& dll : imported)
        EXPECT_TRUE(KnownDlls.contains(Lower(dll))) << "imports " << testing::PrintToString(dll);
    for (const std::wstring& dll : program.DelayLoadedDlls())
        EXPECT_TRUE(KnownDlls.contains(Lower(dll)))
            << "delay-loads " << testing::PrintToString(dll);
}

// What the loader is asked to do with the image, whatever the linker's own defaults.
TEST(ProgramFile, HeaderAsksForHardening) {
    const PeFile program(FileBytes(ProgramPath()));
    const std::pair<const char*, bool> rows[] = {
        {"dynamic base (ASLR)",
         (program.DllCharacteristics() & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE) != 0},
        {"high-entropy addresses",
         (program.DllCharacteristics() & IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA) != 0},
        {"NX compatible (DEP)",
         (program.DllCharacteristics() & IMAGE_DLLCHARACTERISTICS_NX_COMPAT) != 0},
        {"terminal-server aware",
         (program.DllCharacteristics() & IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE) != 0},
        // Without relocations the loader cannot move the image, whatever the flags say.
        {"relocations not stripped", (program.Characteristics() & IMAGE_FILE_RELOCS_STRIPPED) == 0},
        {"relocations present", program.Directory(IMAGE_DIRECTORY_ENTRY_BASERELOC).Size > 0},
    };
    for (const auto& [what, holds] : rows)
        EXPECT_TRUE(holds) << what;
}

// jumbla.exe loaded as data only, for its resources.
class ProgramResources : public testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryExW(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << "cannot load jumbla.exe as data, error " << GetLastError();
    }
    void TearDown() override {
        if (module != nullptr)
            FreeLibrary(module);
    }

    std::vector<unsigned char> Resource(const wchar_t* name, const wchar_t* type) const {
        HRSRC found = FindResourceW(module, name, type);
        HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
        const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
        if (bytes == nullptr)
            return {};
        const auto* first = static_cast<const unsigned char*>(bytes);
        return {first, first + SizeofResource(module, found)};
    }

    HMODULE module = nullptr;
};

BOOL CALLBACK CollectType(HMODULE, LPWSTR type, LONG_PTR types) {
    if (IS_INTRESOURCE(type))
        reinterpret_cast<std::set<ULONG_PTR>*>(types)->insert(reinterpret_cast<ULONG_PTR>(type));
    return TRUE;
}

// Without a manifest the system runs the program with its default settings; a stray one (some
// toolchains link one in unasked) would change how the window is scaled and drawn.
TEST_F(ProgramResources, CarryNoManifest) {
    std::set<ULONG_PTR> types;
    EnumResourceTypesW(module, CollectType, reinterpret_cast<LONG_PTR>(&types));
    const auto id = [](const wchar_t* type) { return reinterpret_cast<ULONG_PTR>(type); };
    // What the program does carry is seen, so the list was read.
    for (const wchar_t* carried : {RT_GROUP_ICON, RT_RCDATA, RT_VERSION})
        EXPECT_TRUE(types.contains(id(carried))) << "no resource of type " << id(carried);
    EXPECT_FALSE(types.contains(id(RT_MANIFEST)));
}

// The version record as Explorer's properties page reads it, through the system's own reader.
class VersionRecord {
public:
    explicit VersionRecord(const std::wstring& path) {
        HMODULE version = LoadLibraryW(L"version.dll");
        if (version == nullptr)
            throw std::runtime_error("no version.dll");
        const auto size = Function<DWORD(WINAPI*)(LPCWSTR, LPDWORD)>(
            version, "GetFileVersionInfoSizeW")(path.c_str(), nullptr);
        data_.resize(size);
        if (size == 0 || !Function<BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID)>(
                             version, "GetFileVersionInfoW")(path.c_str(), 0, size, data_.data()))
            throw std::runtime_error("jumbla.exe has no version record");
        query_ =
            Function<BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT)>(version, "VerQueryValueW");
    }

    // The bytes at a path of the record, or none when the path is missing.
    std::pair<const void*, UINT> Value(const std::wstring& path) const {
        void* value = nullptr;
        UINT length = 0;
        if (!query_(data_.data(), path.c_str(), &value, &length))
            return {nullptr, 0};
        return {value, length};
    }

    // A string of the US English, Western European block; none when missing.
    std::optional<std::wstring> Text(const wchar_t* name) const {
        const auto [value, length] = Value(std::wstring(L"\\StringFileInfo\\040904E4\\") + name);
        if (value == nullptr)
            return std::nullopt;
        const auto* text = static_cast<const wchar_t*>(value);
        return std::wstring(text, wcsnlen(text, length));
    }

private:
    template <typename F> static F Function(HMODULE module, const char* name) {
        const FARPROC found = GetProcAddress(module, name);
        if (found == nullptr)
            throw std::runtime_error(name);
        return reinterpret_cast<F>(reinterpret_cast<void (*)()>(found));
    }

    std::vector<unsigned char> data_;
    BOOL(WINAPI* query_)(LPCVOID, LPCWSTR, LPVOID*, PUINT) = nullptr;
};

TEST(ProgramFile, VersionRecord) {
    const VersionRecord record(ProgramPath());

    const auto [fixed, fixedLength] = record.Value(L"\\");
    ASSERT_NE(fixed, nullptr);
    ASSERT_GE(fixedLength, sizeof(VS_FIXEDFILEINFO));
    const auto& info = *static_cast<const VS_FIXEDFILEINFO*>(fixed);
    EXPECT_EQ(info.dwSignature, 0xFEEF04BDu);
    const auto version = [](DWORD ms, DWORD ls) {
        return std::array{HIWORD(ms), LOWORD(ms), HIWORD(ls), LOWORD(ls)};
    };
    const std::array<WORD, 4> expected{1, 6, 0, 29};
    EXPECT_EQ(version(info.dwFileVersionMS, info.dwFileVersionLS), expected);
    EXPECT_EQ(version(info.dwProductVersionMS, info.dwProductVersionLS), expected);

    // Exactly one translation: US English in the Western European code page.
    const auto [translation, translationLength] = record.Value(L"\\VarFileInfo\\Translation");
    ASSERT_NE(translation, nullptr);
    ASSERT_EQ(translationLength, 2 * sizeof(WORD));
    const auto* words = static_cast<const WORD*>(translation);
    EXPECT_EQ(words[0], 0x0409);
    EXPECT_EQ(words[1], 1252);

    const std::pair<const wchar_t*, const wchar_t*> texts[] = {
        {L"FileDescription", L"Jumbla"}, {L"FileVersion", L"1.6.0.29"},
        {L"ProductVersion", L"1.6.0.0"}, {L"ProductName", L"Jumbla"},
        {L"InternalName", L"JUMBLA"},    {L"OriginalFilename", L"jumbla.exe"},
    };
    for (const auto& [name, text] : texts)
        EXPECT_EQ(record.Text(name), std::optional<std::wstring>(text)) << name;
    for (const wchar_t* name : {L"LegalTrademarks", L"Comments"})
        EXPECT_EQ(record.Text(name).value_or(L""), L"") << name;
    for (const wchar_t* name : {L"CompanyName", L"LegalCopyright"})
        EXPECT_FALSE(record.Text(name).value_or(L"").empty()) << name;
}

#pragma pack(push, 2)
// One image of an icon group, as stored in the program file.
struct GroupIconEntry {
    BYTE width, height, colorCount, reserved;
    WORD planes, bitCount;
    DWORD bytesInResource;
    WORD id;
};
#pragma pack(pop)

TEST_F(ProgramResources, MainIconHoldsEveryImage) {
    const std::vector<unsigned char> group = Resource(L"MAINICON", RT_GROUP_ICON);
    ASSERT_GE(group.size(), 6u) << "no icon group MAINICON";
    WORD header[3]; // reserved, type (1: icon), count
    std::memcpy(header, group.data(), sizeof header);
    EXPECT_EQ(header[1], 1);
    ASSERT_EQ(group.size(), 6 + header[2] * sizeof(GroupIconEntry));

    using Image = std::tuple<int, int, int>; // width, height, bits per pixel
    std::multiset<Image> images;
    for (std::size_t i = 0; i < header[2]; ++i) {
        GroupIconEntry entry;
        std::memcpy(&entry, group.data() + 6 + i * sizeof entry, sizeof entry);
        images.insert({entry.width, entry.height, entry.bitCount});
        // Each entry leads to an image of the size it states.
        EXPECT_EQ(Resource(MAKEINTRESOURCEW(entry.id), RT_ICON).size(), entry.bytesInResource)
            << "image " << entry.id;
    }
    const std::multiset<Image> expected{{32, 32, 4}, {16, 16, 4},  {48, 48, 8},  {32, 32, 8},
                                        {16, 16, 8}, {48, 48, 32}, {32, 32, 32}, {16, 16, 32}};
    EXPECT_EQ(images, expected);
}

TEST_F(ProgramResources, LogoIsAnRgbaPngOfItsPlace) {
    const std::vector<unsigned char> png = Resource(L"LOGO", RT_RCDATA);
    ASSERT_GE(png.size(), 8u + 8u + 13u) << "no PNG resource LOGO";
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));
    const auto big = [&](std::size_t at) {
        return static_cast<unsigned long>(png[at]) << 24 |
               static_cast<unsigned long>(png[at + 1]) << 16 |
               static_cast<unsigned long>(png[at + 2]) << 8 | png[at + 3];
    };
    // The first chunk is the 13-byte image header.
    EXPECT_EQ(big(8), 13u);
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(big(16), 192u); // width
    EXPECT_EQ(big(20), 100u); // height
    EXPECT_EQ(png[24], 8);    // bits per channel
    EXPECT_EQ(png[25], 6);    // colour type: red, green, blue and alpha
}

} // namespace
