// A program whose one form cannot be created: the form definition named by the first argument
// fails only after some of the form's controls exist. Started and watched from outside by
// form_failure_test, like jumbla.exe, it reports the error as jumbla.exe does and exits.
#include "platform/forms/Application.h"
#include "platform/system/CommandLine.h"

namespace {

class TBrokenForm : public platform::TForm {
public:
    platform::TEdit* Edit1 = nullptr;
    platform::TUpDown* UpDown1 = nullptr;
    platform::TButton* Button1 = nullptr;

protected:
    Published Publish() override {
        return {platform::FirstArgument(),
                {Field(L"Edit1", Edit1), Field(L"UpDown1", UpDown1), Field(L"Button1", Button1)},
                {}};
    }
};

TBrokenForm* BrokenForm = nullptr;

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using platform::Application;
    try {
        Application.Title = L"Broken form";
        Application.Initialize();
        Application.CreateForm(BrokenForm);
        Application.Run();
    } catch (...) {
        Application.HandleException();
    }
    return 0;
}
