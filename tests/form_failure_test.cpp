// A form whose creation fails after some of its controls exist, in a program of its own: the
// error is reported with nothing of the form left, and the program then ends cleanly.
#include "tests/driver/Driver.h"
#include "tests/driver/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

struct Case {
    const char* name;
    const wchar_t* definition; // the form definition the program is started with
    const wchar_t* message;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class FailedCreation : public testing::TestWithParam<Case> {};

TEST_P(FailedCreation, IsReportedWithNothingLeft) {
    const Case& c = GetParam();
    TempFolder folder;
    driver::Jumbla program(folder.Path(), c.definition, std::nullopt, L"broken_form.exe");
    ASSERT_TRUE(driver::WaitUntil([&] { return program.HasBox(); }, 15000)) << "no error box";
    // While the error is shown, the form's window and with it every control is gone already.
    EXPECT_FALSE(program.HasWindowOfClass(L"TBrokenForm"));
    const std::optional<driver::Box> box = program.WaitForBoxAndClose();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->Caption, L"Broken form");
    EXPECT_EQ(box->Text, c.message);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Definitions, FailedCreation,
    testing::Values(Case{"FieldWithoutControl", L"NOCONTROLFORFIELD",
                         L"The form definition has no control Button1."},
                    Case{"SpinArrowsWithoutTextBox", L"NOCONTROLTOSTEP",
                         L"The form has no control Edit9 for UpDown1 to step."}),
    [](const auto& test) { return test.param.name; });

} // namespace
