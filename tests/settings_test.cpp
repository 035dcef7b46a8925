#include "platform/File.h"
#include "platform/ModulePath.h"
#include "settings/Settings.h"
#include "tests/TempFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The file of a fresh start: both kinds on, length 8, window at left 321, top 222.
const Bytes DefaultRecord{0x01, 0x01, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0xDE, 0x00,
                          0x00, 0x00, 0x41, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

Bytes RecordBytes() {
    Bytes bytes(sizeof Settings);
    std::memcpy(bytes.data(), &Settings, sizeof Settings);
    return bytes;
}

class SettingsFile : public testing::Test {
protected:
    void SetUp() override {
        ExeFolder = folder.Path();
        Settings = TSettings{};
    }

    std::wstring FilePath() const { return platform::LongPathForm(ExeFolder + L"jumbla.dat"); }

    void WriteFile(const Bytes& bytes) const {
        platform::UniqueFile file(CreateFileW(FilePath().c_str(), GENERIC_WRITE, 0, nullptr,
                                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()),
                                &written, nullptr));
        ASSERT_EQ(written, bytes.size());
    }

    Bytes ReadFile() const {
        platform::UniqueFile file(CreateFileW(FilePath().c_str(), GENERIC_READ, FILE_SHARE_READ,
                                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                              nullptr));
        if (!file)
            return {};
        Bytes bytes(64);
        DWORD read = 0;
        if (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
            return {};
        bytes.resize(read);
        return bytes;
    }

    // Every name in the folder: a save must leave no temporary file behind.
    std::vector<std::wstring> FolderContents() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW(platform::LongPathForm(ExeFolder + L"*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return names;
        do {
            if (std::wstring(found.cFileName) != L"." && std::wstring(found.cFileName) != L"..")
                names.push_back(found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return names;
    }

    TempFolder folder;
};

TEST_F(SettingsFile, MissingFileFailsToLoadAndChangesNothing) {
    EXPECT_FALSE(LoadSettings());
    EXPECT_EQ(RecordBytes(), Bytes(20, 0));
}

TEST_F(SettingsFile, FreshRecordIsWrittenByteForByte) {
    Settings = TSettings{1, 1, {}, 8, 222, 321, 0, 0, {}};
    SaveSettings();
    EXPECT_EQ(ReadFile(), DefaultRecord);
    EXPECT_EQ(FolderContents(), std::vector<std::wstring>{L"jumbla.dat"});

    Settings = TSettings{};
    ASSERT_TRUE(LoadSettings());
    EXPECT_EQ(Settings.Numbers, 1);
    EXPECT_EQ(Settings.Length, 8);
    EXPECT_EQ(Settings.Top, 222);
    EXPECT_EQ(Settings.Left, 321);
    EXPECT_EQ(Settings.Exclude, 0);
}

struct LoadCase {
    const char* name;
    Bytes file;
    bool loads;
    Bytes record; // Settings after the load, and the file that the next save writes
};

class SettingsFixtures : public SettingsFile, public testing::WithParamInterface<LoadCase> {};

TEST_P(SettingsFixtures, LoadThenSave) {
    const LoadCase& c = GetParam();
    WriteFile(c.file);
    EXPECT_EQ(LoadSettings(), c.loads);
    EXPECT_EQ(RecordBytes(), c.record);
    SaveSettings();
    EXPECT_EQ(ReadFile(), c.record);
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Bytes TenBytes{0x01, 0x00, 0xAB, 0xCD, 0x10, 0x00, 0x00, 0x00, 0x05, 0x00};
const Bytes OddRecord{0x02, 0x00, 0x7F, 0x80, 0xF4, 0x01, 0x00, 0x00, 0xFF, 0xFF,
                      0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 0x02, 0x01, 0x33, 0x44};

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFixtures,
    testing::Values(
        // A short file fails, but the bytes it gave stay: the gap at 2 and 3 is saved again.
        LoadCase{"TenBytes", TenBytes, false, Concat(TenBytes, Bytes(10, 0))},
        LoadCase{"LongerFile", Concat(DefaultRecord, {9, 9, 9, 9, 9}), true, DefaultRecord},
        // Any byte value and any integer loads as it stands; the gaps are carried through.
        LoadCase{"OddValues", OddRecord, true, OddRecord}),
    [](const auto& test) { return test.param.name; });

TEST_F(SettingsFile, ReadOnlyFileLoadsAndStaysPinned) {
    WriteFile(DefaultRecord);
    ASSERT_TRUE(SetFileAttributesW(FilePath().c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(LoadSettings());
    EXPECT_EQ(RecordBytes(), DefaultRecord);

    Settings.Length = 99;
    SaveSettings();
    EXPECT_EQ(ReadFile(), DefaultRecord);
    EXPECT_NE(GetFileAttributesW(FilePath().c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(FolderContents(), std::vector<std::wstring>{L"jumbla.dat"});
}

TEST_F(SettingsFile, FailedSaveLeavesTheOldFile) {
    WriteFile(DefaultRecord);
    {
        // Another program holds the file open and does not allow it to be replaced.
        platform::UniqueFile holder(CreateFileW(FilePath().c_str(), GENERIC_READ,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(holder);
        Settings = TSettings{0, 1, {}, 500, 1, 2, 1, 1, {}};
        SaveSettings();
    }
    EXPECT_EQ(ReadFile(), DefaultRecord);
    EXPECT_EQ(FolderContents(), std::vector<std::wstring>{L"jumbla.dat"});
}

TEST_F(SettingsFile, FolderPathLongerThanMaxPathWorks) {
    std::wstring longFolder = ExeFolder;
    while (longFolder.size() <= MAX_PATH) {
        longFolder += std::wstring(40, L'd') + L"\\";
        ASSERT_TRUE(CreateDirectoryW(platform::LongPathForm(longFolder).c_str(), nullptr));
    }
    ExeFolder = longFolder;
    Settings = TSettings{1, 0, {}, 77, 5, 6, 1, 0, {}};
    const Bytes saved = RecordBytes();
    SaveSettings();
    EXPECT_EQ(ReadFile(), saved);

    Settings = TSettings{};
    EXPECT_TRUE(LoadSettings());
    EXPECT_EQ(RecordBytes(), saved);
}

TEST(ExeFolder, IsTheProgramFileFolderWithItsSeparator) {
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
    };
    for (const Case& c : {Case{L"C:\\Tools\\jumbla.exe", L"C:\\Tools\\"},
                          Case{L"\\\\server\\share\\j.exe", L"\\\\server\\share\\"},
                          Case{L"C:jumbla.exe", L"C:"}, Case{L"jumbla.exe", L""}})
        EXPECT_EQ(FolderOf(c.path), c.folder);

    const std::wstring program = platform::ProgramFilePath();
    EXPECT_TRUE(program.ends_with(L"\\settings_test.exe")) << program.size();
}

} // namespace
