// The clipboard as the platform fills it, when the system refuses a step part-way: the text is
// never left there without its privacy markers. The refusal is real: the table that clipboard
// formats are registered in is filled up, so that registering a marker fails.
#include "platform/system/Clipboard.h"
#include "platform/system/Exception.h"
#include "tests/driver/Driver.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const auto& Markers = driver::PrivacyMarkers;

// Takes every free entry of the global atom table, which holds the registered clipboard formats
// here, and gives them back when it goes.
class FullAtomTable {
public:
    FullAtomTable() {
        for (int i = 0; i < 0x10000; ++i) {
            const ATOM atom =
                GlobalAddAtomW((L"jumbla clipboard test " + std::to_wstring(i)).c_str());
            if (atom == 0)
                return;
            atoms_.push_back(atom);
        }
    }
    ~FullAtomTable() {
        for (const ATOM atom : atoms_)
            GlobalDeleteAtom(atom);
    }
    FullAtomTable(const FullAtomTable&) = delete;
    FullAtomTable& operator=(const FullAtomTable&) = delete;

private:
    std::vector<ATOM> atoms_;
};

// Drops every registration of a format name, so that the next one needs a new table entry.
void Unregister(const wchar_t* name) {
    for (int i = 0; i < 0x10000; ++i) {
        const ATOM atom = GlobalFindAtomW(name);
        if (atom == 0 || GlobalDeleteAtom(atom) != 0)
            return;
    }
}

class RefusedMarker : public testing::TestWithParam<int> {};

TEST_P(RefusedMarker, LeavesTheClipboardEmpty) {
    const wchar_t* const refused = Markers[GetParam()];
    for (const wchar_t* marker : Markers)
        ASSERT_NE(RegisterClipboardFormatW(marker), 0u);
    Unregister(refused);
    const HWND owner =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    driver::SetClipboardText(L"an older string");
    {
        const FullAtomTable full;
        if (RegisterClipboardFormatW(refused) != 0)
            GTEST_SKIP() << "clipboard formats are not registered in the global atom table here";
        try {
            platform::PutTextOnClipboard(owner, L"a generated secret");
            ADD_FAILURE() << "the copy went through";
        } catch (const platform::Exception& error) {
            EXPECT_EQ(error.Message().rfind(L"Cannot copy to the clipboard", 0), 0u)
                << testing::PrintToString(error.Message());
        }
    }
    EXPECT_EQ(driver::ClipboardText(), std::nullopt);
    EXPECT_EQ(CountClipboardFormats(), 0);
    DestroyWindow(owner);
}

INSTANTIATE_TEST_SUITE_P(Markers, RefusedMarker, testing::Values(0, 3),
                         [](const auto& test) { return test.param == 0 ? "First" : "Last"; });

} // namespace
