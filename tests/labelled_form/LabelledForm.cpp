// A program of its own with one form, built from a definition whose labels carry accelerators,
// which the main window's labels do not. Started and driven from outside by keyboard_test, like
// jumbla.exe.
#include "platform/forms/Application.h"

namespace {

class TLabelledForm : public platform::TForm {
public:
    platform::TCheckBox* CheckBox1 = nullptr;
    platform::TLabel* Label1 = nullptr;
    platform::TEdit* Edit1 = nullptr;
    platform::TLabel* Label2 = nullptr;
    platform::TEdit* Edit2 = nullptr;
    platform::TCheckBox* CheckBox2 = nullptr;

protected:
    Published Publish() override {
        return {L"TFORM1",
                {Field(L"CheckBox1", CheckBox1), Field(L"Label1", Label1), Field(L"Edit1", Edit1),
                 Field(L"Label2", Label2), Field(L"Edit2", Edit2), Field(L"CheckBox2", CheckBox2)},
                {}};
    }
};

TLabelledForm* LabelledForm = nullptr;

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using platform::Application;
    try {
        Application.Title = L"Labelled form";
        Application.Initialize();
        Application.CreateForm(LabelledForm);
        Application.Run();
    } catch (...) {
        Application.HandleException();
    }
    return 0;
}
