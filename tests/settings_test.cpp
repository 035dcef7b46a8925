#include "platform/system/File.h"
#include "platform/system/ModulePath.h"
#include "settings/Settings.h"
#include "tests/driver/Access.h"
#include "tests/driver/Driver.h"
#include "tests/driver/TempFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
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
        // A load from the empty folder, as on a first start, also forgets any file that an
        // earlier test's load could not read.
        ASSERT_FALSE(LoadSettings());
        Settings = TSettings{};
    }

    std::wstring FilePath() const { return platform::LongPathForm(ExeFolder + L"jumbla.dat"); }

    void WriteFile(const Bytes& bytes) const { folder.WriteFile(L"jumbla.dat", bytes); }

    // The file opened by another program, allowing others only what `share` says.
    platform::UniqueFile Hold(DWORD share) const {
        platform::UniqueFile file(CreateFileW(FilePath().c_str(), GENERIC_READ, share, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file)
            throw std::runtime_error("cannot hold the settings file");
        return file;
    }

    Bytes ReadFile() const { return ReadFile(FilePath()); }
    static Bytes ReadFile(const std::wstring& path) {
        platform::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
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

// Another program has the file open while the load runs. A hold that ends within a moment is
// waited out; one that lasts leaves the file unread, and the save must not write over it.
struct LoadHeldCase {
    const char* name;
    DWORD heldFor; // milliseconds from the start of the load; 0: until the load is over
    bool loads;
};

class LoadWhileHeld : public SettingsFile, public testing::WithParamInterface<LoadHeldCase> {};

TEST_P(LoadWhileHeld, SavesOnlyOverAFileItRead) {
    const LoadHeldCase& c = GetParam();
    // A busy machine can stretch a brief hold past the load's patience (a quarter of a second):
    // then the case has shown nothing and is tried again.
    constexpr ULONGLONG Brief = 200;
    for (int attempt = 1;; ++attempt) {
        WriteFile(DefaultRecord);
        platform::UniqueFile holder = Hold(0);
        std::atomic<ULONGLONG> releasedAt = 0;
        std::thread release;
        const ULONGLONG started = GetTickCount64();
        if (c.heldFor != 0)
            release = std::thread([&] {
                Sleep(c.heldFor);
                holder.Reset();
                releasedAt = GetTickCount64();
            });
        const bool loaded = LoadSettings();
        if (release.joinable())
            release.join();
        holder.Reset();
        if (c.heldFor != 0 && !loaded && releasedAt - started >= Brief && attempt < 10)
            continue;
        EXPECT_EQ(loaded, c.loads) << "the hold ended after " << releasedAt - started << " ms";
        break;
    }

    Settings = TSettings{0, 1, {}, 500, 1, 2, 1, 1, {}};
    const Bytes unsaved = RecordBytes();
    SaveSettings();
    EXPECT_EQ(ReadFile(), c.loads ? unsaved : DefaultRecord);
}

INSTANTIATE_TEST_SUITE_P(Holds, LoadWhileHeld,
                         testing::Values(LoadHeldCase{"Briefly", 50, true},
                                         LoadHeldCase{"Throughout", 0, false}),
                         [](const auto& test) { return test.param.name; });

// Something in the save's way, undone when the returned object goes.
using Obstacle = std::shared_ptr<void>;

// The file opened by another program, allowing others only what `share` says.
Obstacle HoldFile(const std::wstring& path, DWORD share) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot hold the settings file");
    return Obstacle(file, CloseHandle);
}

// The new file cannot be put in the old one's place. Where the file itself can still be
// written, the record goes into it, which is cut to the record; where it cannot, the old file
// stays whole. No temporary file is left either way.
struct SaveObstacleCase {
    const char* name;
    Obstacle (*put)(const std::wstring& folder, const std::wstring& file);
    bool saves;
};

class SaveInTheWay : public SettingsFile, public testing::WithParamInterface<SaveObstacleCase> {};

TEST_P(SaveInTheWay, WritesInPlaceOrLeavesTheOldFile) {
    const SaveObstacleCase& c = GetParam();
    const Bytes old = Concat(DefaultRecord, {9, 9, 9, 9, 9});
    WriteFile(old);
    ASSERT_TRUE(LoadSettings());
    Settings = TSettings{0, 1, {}, 500, 1, 2, 1, 1, {}};
    const Bytes saved = RecordBytes();
    {
        const Obstacle obstacle = c.put(ExeFolder, FilePath());
        SaveSettings();
    }
    EXPECT_EQ(ReadFile(), c.saves ? saved : old);
    EXPECT_EQ(FolderContents(), std::vector<std::wstring>{L"jumbla.dat"});
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, SaveInTheWay,
    testing::Values(
        // Another program reads the file without letting it be deleted: the rename is refused.
        SaveObstacleCase{"HeldForReading",
                         [](const std::wstring&, const std::wstring& file) {
                             return HoldFile(file, FILE_SHARE_READ | FILE_SHARE_WRITE);
                         },
                         true},
        SaveObstacleCase{
            "HeldUnshared",
            [](const std::wstring&, const std::wstring& file) { return HoldFile(file, 0); }, false},
        SaveObstacleCase{"FolderRefusesNewFiles",
                         [](const std::wstring& folder, const std::wstring&) {
                             return driver::RefuseNewFiles(folder);
                         },
                         true}),
    [](const auto& test) { return test.param.name; });

// A program that opens every new file in the folder as soon as it appears, to scan or index
// it, without letting it be deleted, and keeps it a while. The save's new file stays out of
// its reach from its creation to its rename: one it could hold would be left behind.
TEST_F(SettingsFile, NewFileStaysOutOfAWatchersReach) {
    WriteFile(DefaultRecord);
    ASSERT_TRUE(LoadSettings());
    std::atomic<bool> saving{true};
    std::map<std::wstring, platform::UniqueFile> held;
    std::thread watcher([&] {
        while (saving) {
            for (const std::wstring& name : FolderContents()) {
                if (name == L"jumbla.dat" || held.contains(name))
                    continue;
                platform::UniqueFile file(
                    CreateFileW(platform::LongPathForm(ExeFolder + name).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
                if (file)
                    held.emplace(name, std::move(file));
            }
        }
    });
    for (std::int32_t save = 0; save < 20; ++save) {
        Settings.Length = 100 + save;
        SaveSettings();
    }
    saving = false;
    watcher.join();
    EXPECT_EQ(held.size(), 0u); // new files the watcher got hold of
    held.clear();
    EXPECT_EQ(ReadFile(), RecordBytes());
    EXPECT_EQ(FolderContents(), std::vector<std::wstring>{L"jumbla.dat"});
}

// Starts a save of the settings in `folder` in a process of its own (save_settings.exe), which
// loads them and saves them with Length one more.
PROCESS_INFORMATION StartSave(const std::wstring& folder) {
    // The folder ends with "\", doubled so that it does not escape the closing quote.
    std::wstring command =
        L"\"" + driver::TestProgramFolder() + L"save_settings.exe\" \"" + folder + L"\\\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
        const DWORD error = GetLastError();
        throw std::runtime_error("cannot start save_settings.exe (error " + std::to_string(error) +
                                 ")");
    }
    return started;
}

// A search indexer or a virus scanner reads the settings file while another program saves it,
// letting the file be deleted meanwhile, as they do. Where the system can rename a file over
// one held open (Windows 10 1709 and later, on NTFS), the new file takes the old one's place all
// the same, and the holder goes on reading the old record. Wine (8 and 10) has no such rename:
// there the ordinary rename is refused while the file is held, and the save writes in place,
// which the holder then reads.
TEST_F(SettingsFile, SaveWhileAnIndexerReadsTheFile) {
    WriteFile(DefaultRecord);
    const platform::UniqueFile indexer =
        Hold(FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    const PROCESS_INFORMATION started = StartSave(ExeFolder);
    const Obstacle process(started.hProcess, CloseHandle), thread(started.hThread, CloseHandle);
    ASSERT_EQ(WaitForSingleObject(started.hProcess, driver::LongWait), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    ASSERT_TRUE(GetExitCodeProcess(started.hProcess, &exitCode));
    ASSERT_EQ(exitCode, 0u);

    Bytes saved = DefaultRecord;
    ++saved[4]; // Length
    EXPECT_EQ(ReadFile(), saved);
    EXPECT_EQ(FolderContents(), std::vector<std::wstring>{L"jumbla.dat"});
    Bytes seenByIndexer(64);
    DWORD read = 0;
    OVERLAPPED start{}; // from the file's first byte
    ASSERT_TRUE(::ReadFile(indexer.Get(), seenByIndexer.data(),
                           static_cast<DWORD>(seenByIndexer.size()), &read, &start));
    seenByIndexer.resize(read);
    if (driver::RunsUnderWine()) {
        std::cout << "Wine renames no file over one held open: the save wrote in place\n";
        EXPECT_EQ(seenByIndexer, saved) << "the file was not written in place";
    } else {
        EXPECT_EQ(seenByIndexer, DefaultRecord) << "the save wrote in place";
    }
}

// Whether the folder lists the file. A file marked for deletion is listed until its last handle
// closes, though it can no longer be opened or asked for its size.
bool Listed(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

// A save ended part-way, as a crash ends it: its process is stopped and killed while its new
// file waits to be renamed over an old file that another program reads. The
// system deletes the new file as the killed process's handles close; the old file keeps its
// record.
TEST_F(SettingsFile, KilledSaveLeavesNoNewFile) {
    WriteFile(DefaultRecord);
    const Obstacle reader = HoldFile(FilePath(), FILE_SHARE_READ | FILE_SHARE_WRITE);
    bool killed = false;
    // A save that ends before it is caught (the rename is waited for only briefly) writes in
    // place and is tried again.
    for (int attempt = 0; attempt < 5 && !killed; ++attempt) {
        const Bytes old = ReadFile();
        const PROCESS_INFORMATION started = StartSave(ExeFolder);
        const Obstacle process(started.hProcess, CloseHandle), thread(started.hThread, CloseHandle);
        const std::wstring newFile = platform::LongPathForm(
            ExeFolder + L"jumbla.dat." + std::to_wstring(started.dwProcessId) + L"-0.tmp");
        driver::WaitUntil([&] {
            return Listed(newFile) || WaitForSingleObject(started.hProcess, 0) == WAIT_OBJECT_0;
        });
        // The save marks and writes its new file within a moment of its creation, then waits
        // out the reader for a tenth of a second. It is stopped there, and killed while the new
        // file is there for certain.
        Sleep(20);
        ASSERT_NE(SuspendThread(started.hThread), static_cast<DWORD>(-1));
        killed = Listed(newFile);
        if (killed) {
            ASSERT_TRUE(TerminateProcess(started.hProcess, 1));
        } else {
            ResumeThread(started.hThread);
        }
        ASSERT_EQ(WaitForSingleObject(started.hProcess, driver::LongWait), WAIT_OBJECT_0);
        if (killed) {
            EXPECT_EQ(FolderContents(), std::vector<std::wstring>{L"jumbla.dat"});
            EXPECT_EQ(ReadFile(), old);
        }
    }
    EXPECT_TRUE(killed) << "every save ended before it could be stopped";
}

// Files beside the settings file whose names are close to those of a save's new files. A save
// removes the new files of earlier saves that never finished, and only those: files of exactly
// such a name that nobody holds open, plain, as a save makes them (hidden, too, when the
// settings file is). Another running save holds its new file open, shared with nobody, from its
// creation to its rename; this test holds such a file as that save would, in its own process,
// which the system's sharing checks treat as any other.
enum class Kind { Plain, Hidden, ReadOnly, Folder, SecondName, Held, HeldMarked, Read };

struct Neighbour {
    std::wstring name;
    Kind kind;
    bool removed;
};

// Puts the neighbour in the folder; a held one stays open on a handle added to `held`.
void Make(const TempFolder& folder, const Neighbour& n, std::vector<platform::UniqueFile>& held) {
    const std::wstring path = platform::LongPathForm(folder.Path() + n.name);
    bool made = true;
    switch (n.kind) {
    case Kind::Folder:
        made = CreateDirectoryW(path.c_str(), nullptr) != FALSE;
        break;
    case Kind::Held:
    case Kind::HeldMarked: {
        held.emplace_back(CreateFileW(path.c_str(),
                                      GENERIC_READ | GENERIC_WRITE | DELETE | WRITE_DAC, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        FILE_DISPOSITION_INFO disposition{TRUE};
        made =
            held.back() && (n.kind == Kind::Held ||
                            SetFileInformationByHandle(held.back().Get(), FileDispositionInfo,
                                                       &disposition, sizeof disposition) != FALSE);
        break;
    }
    default:
        folder.WriteFile(n.name, DefaultRecord);
        if (n.kind == Kind::Read) {
            held.emplace_back(CreateFileW(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            made = static_cast<bool>(held.back());
        }
        if (n.kind == Kind::Hidden || n.kind == Kind::ReadOnly)
            made = SetFileAttributesW(path.c_str(), n.kind == Kind::Hidden
                                                        ? FILE_ATTRIBUTE_HIDDEN
                                                        : FILE_ATTRIBUTE_READONLY) != FALSE;
        if (n.kind == Kind::SecondName)
            made = CreateHardLinkW(platform::LongPathForm(folder.Path() + L"second.dat").c_str(),
                                   path.c_str(), nullptr) != FALSE;
    }
    if (!made)
        throw std::runtime_error("cannot make a file beside the settings file");
}

TEST_F(SettingsFile, SaveRemovesOnlyAbandonedNewFiles) {
    const std::wstring ownProcess = std::to_wstring(GetCurrentProcessId());
    const std::vector<Neighbour> neighbours{
        {L"jumbla.dat.12-3.tmp", Kind::Plain, true},
        {L"jumbla.dat.0-0.tmp", Kind::Plain, true},
        {L"jumbla.dat.4294967295-15.tmp", Kind::Plain, true},
        // left by an earlier run that had this process's id: the name this save takes first
        {L"jumbla.dat." + ownProcess + L"-0.tmp", Kind::Plain, true},
        {L"jumbla.dat.77-1.tmp", Kind::Hidden, true},
        {L"jumbla.dat.55-2.tmp", Kind::Held, false},
        {L"jumbla.dat.55-3.tmp", Kind::HeldMarked, false},
        // read by another program, which lets it be deleted: left while anyone has it open
        {L"jumbla.dat.55-4.tmp", Kind::Read, false},
        // marked read-only by someone: a save never makes it so
        {L"jumbla.dat.56-0.tmp", Kind::ReadOnly, false},
        {L"jumbla.dat.57-0.tmp", Kind::Folder, false},
        {L"jumbla.dat.58-0.tmp", Kind::SecondName, false},
        // not names a save gives
        {L"jumbla.dat.tmp", Kind::Plain, false},
        {L"jumbla.dat.12-3.tmp.bak", Kind::Plain, false},
        {L"xjumbla.dat.1-2.tmp", Kind::Plain, false},
        {L"jumbla.dat.12-.tmp", Kind::Plain, false},
        {L"jumbla.dat.-3.tmp", Kind::Plain, false},
        {L"jumbla.dat.12.tmp", Kind::Plain, false},
        {L"jumbla.dat.1-2-3.tmp", Kind::Plain, false},
        {L"jumbla.dat.012-4.tmp", Kind::Plain, false},
        {L"jumbla.dat.12-04.tmp", Kind::Plain, false},
        {L"jumbla.dat.+12-5.tmp", Kind::Plain, false},
        {L"jumbla.dat.1a-2.tmp", Kind::Plain, false},
        {L"jumbla.dat.\u0661\u0662-3.tmp", Kind::Plain, false}, // Arabic-Indic digits
        {L"jumbla.dat.4294967296-0.tmp", Kind::Plain, false},   // no process has that id
        {L"JUMBLA.DAT.12-6.TMP", Kind::Plain, false},
        {L"jumbla.dat.12-7.temp", Kind::Plain, false},
        {L"other.dat.12-3.tmp", Kind::Plain, false},
    };
    WriteFile(DefaultRecord);
    std::vector<platform::UniqueFile> held;
    std::vector<std::wstring> expected{L"jumbla.dat", L"second.dat"};
    for (const Neighbour& n : neighbours) {
        Make(folder, n, held);
        if (!n.removed)
            expected.push_back(n.name);
    }
    ASSERT_TRUE(LoadSettings());
    Settings.Length = 99;
    SaveSettings();
    EXPECT_EQ(ReadFile(), RecordBytes());
    const auto listed = [&] {
        std::vector<std::wstring> names = FolderContents();
        std::sort(names.begin(), names.end());
        return names;
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed(), expected);

    // A file marked for deletion keeps its name until the last handle to it closes: whether the
    // save marked the held ones shows once they are let go. The one its holder marked goes.
    held.clear();
    std::erase(expected, L"jumbla.dat.55-3.tmp");
    EXPECT_EQ(listed(), expected);
}

// What the user has set up on the file outlives the save: an access list that lets only its owner
// in, and a second name given to the file, which reads the new record as the first one does.
TEST_F(SettingsFile, SaveKeepsTheFilesAccess) {
    WriteFile(DefaultRecord);
    ASSERT_TRUE(driver::SetAccess(FilePath(), L"D:P(A;;FA;;;" + driver::CurrentUser() + L")"));
    const std::wstring access = driver::AccessOf(FilePath());
    ASSERT_EQ(access.find(L";WD)"), std::wstring::npos) << access; // everyone else is kept out
    ASSERT_TRUE(LoadSettings());
    Settings.Length = 99;
    SaveSettings();
    EXPECT_EQ(ReadFile(), RecordBytes());
    EXPECT_EQ(driver::AccessOf(FilePath()), access);
    EXPECT_EQ(FolderContents(), std::vector<std::wstring>{L"jumbla.dat"});
}

// The user may read and write the file but not delete it, and may add files to the folder but
// not delete them there. The new file, once it has the old one's access list, could not be
// deleted or renamed by name; the save still leaves nothing behind, keeps the access list and
// saves the record.
TEST_F(SettingsFile, SaveWhereTheUserMayNotDelete) {
    // Wine maps access lists to Unix modes: those have no Delete right of their own, and
    // whoever may write to a folder may delete in it.
    if (driver::RunsUnderWine())
        GTEST_SKIP() << "Wine maps access lists to Unix modes, which cannot refuse a delete alone";
    const std::wstring user = driver::CurrentUser();
    WriteFile(DefaultRecord);
    ASSERT_TRUE(driver::SetAccess(FilePath(), L"D:P(A;;FRFW;;;" + user + L")"));
    ASSERT_TRUE(driver::SetAccess(ExeFolder, L"D:P(A;;FRFWFX;;;" + user + L")"));
    const std::shared_ptr<void> undo(nullptr, [&](void*) {
        driver::SetAccess(ExeFolder, L"D:P(A;;FA;;;" + user + L")");
        driver::SetAccess(FilePath(), L"D:P(A;;FA;;;" + user + L")");
    });
    const std::wstring access = driver::AccessOf(FilePath());
    ASSERT_TRUE(LoadSettings());
    for (std::int32_t save = 0; save < 2; ++save) {
        Settings.Length = 100 + save;
        SaveSettings();
        EXPECT_EQ(ReadFile(), RecordBytes());
        EXPECT_EQ(FolderContents(), std::vector<std::wstring>{L"jumbla.dat"});
    }
    EXPECT_EQ(driver::AccessOf(FilePath()), access);
}

TEST_F(SettingsFile, SaveReachesEveryNameOfTheFile) {
    WriteFile(DefaultRecord);
    const std::wstring second = platform::LongPathForm(ExeFolder + L"synchronised.dat");
    ASSERT_TRUE(CreateHardLinkW(second.c_str(), FilePath().c_str(), nullptr));
    ASSERT_TRUE(LoadSettings());
    Settings.Length = 99;
    SaveSettings();
    EXPECT_EQ(ReadFile(), RecordBytes());
    EXPECT_EQ(ReadFile(second), RecordBytes());
    EXPECT_EQ(FolderContents().size(), 2u);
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
