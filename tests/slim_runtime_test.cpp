// The standard library linked with jumbla.exe's trimmed runtime: its errors reach the error box
// with the library's own message, the parts that used to clash with the trimming link and work,
// and what the trimming buys: jumbla.exe stays small.
#include "platform/forms/Application.h"
#include "tests/driver/Driver.h"
#include "tests/driver/PeFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace {

// What the error box would show for the error that an action raises; a note when it raises
// none, or one that is no standard exception.
std::wstring ReportedText(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception&) {
        return platform::TApplication::ErrorText();
    } catch (...) {
        return L"(not a standard exception)";
    }
    return L"(no error)";
}

struct LibraryError {
    const char* what;
    std::function<void()> action;
    const wchar_t* boxText;
};

TEST(SlimRuntime, LibraryErrorsReachTheBoxWithTheLibrarysMessage) {
    const std::string text = "abc";
    const std::vector<int> numbers{1, 2, 3};
    const LibraryError errors[] = {
        {"substr past the end", [&] { (void)text.substr(10); },
         L"basic_string::substr: __pos (which is 10) > this->size() (which is 3)"},
        {"vector::at past the end", [&] { (void)numbers.at(5); },
         L"vector::_M_range_check: __n (which is 5) >= this->size() (which is 3)"},
        {"stoi of no number", [] { (void)std::stoi("x"); }, L"stoi."},
        {"stoi out of range", [] { (void)std::stoi("99999999999"); }, L"stoi."},
        {"a string longer than its maximum",
         [&] {
             std::string longer = text;
             longer.reserve(longer.max_size() + 1);
         },
         L"basic_string::_M_create."},
    };
    for (const auto& [what, action, boxText] : errors)
        EXPECT_EQ(ReportedText(action), boxText) << what;
}

TEST(SlimRuntime, StoiConverts) {
    EXPECT_EQ(std::stoi(" -42 "), -42);
}

// Readers of a shared mutex do not wait for one another, nor for readers of another one.
TEST(SlimRuntime, SharedMutexReadersShare) {
    std::shared_mutex first, second;
    std::future<void> reader;
    std::future_status status{};
    {
        std::shared_lock held(first);
        reader = std::async(std::launch::async, [&] {
            std::shared_lock alsoFirst(first);
            std::shared_lock alsoSecond(second);
        });
        status = reader.wait_for(std::chrono::seconds(30));
    }
    EXPECT_EQ(status, std::future_status::ready) << "a reader waited for another reader";
}

// A writer still has a shared mutex to itself.
TEST(SlimRuntime, SharedMutexWriterExcludesReaders) {
    std::shared_mutex mutex;
    std::unique_lock writing(mutex);
    std::async(std::launch::async, [&] { EXPECT_FALSE(mutex.try_lock_shared()); }).get();
    writing.unlock();
    std::async(std::launch::async, [&] {
        EXPECT_TRUE(mutex.try_lock_shared());
        mutex.unlock_shared();
    }).get();
}

// jumbla.exe, built beside this test program as the release builds it.
TEST(SlimRuntime, JumblaStaysWithin256KiB) {
    if (!JUMBLA_RELEASE_BUILD)
        GTEST_SKIP() << "jumbla.exe is not a release build here";
    const std::size_t size = driver::FileBytes(driver::TestProgramFolder() + L"jumbla.exe").size();
    EXPECT_GT(size, 0u);
    EXPECT_LE(size, 256u * 1024u);
}

} // namespace
