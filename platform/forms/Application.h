#pragma once

#include "platform/forms/Forms.h"
#include "platform/system/Exception.h"

#include <exception>
#include <memory>
#include <string>

namespace platform {

// The application object: its title, its main form, the message loop and the one error report.
class TApplication {
public:
    std::wstring Title;

    // Prepares the standard controls that forms use.
    void Initialize();

    // Creates the main form from its definition; the application owns it until Run ends. If the
    // creation fails, whatever was made of the form is destroyed before the error goes on.
    template <typename Form> void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>();
        reference = form.get();
        mainForm_ = std::move(form);
        try {
            reference->Create();
        } catch (...) {
            // Now, while everything its windows use is there, not at the program's very end.
            mainForm_.reset();
            reference = nullptr;
            throw;
        }
    }

    // Shows the main form and dispatches messages until it has closed, unless the application
    // was terminated already.
    void Run();

    // Ends the application: Run returns at once, or does not start.
    void Terminate();

    TForm* MainForm() const noexcept { return mainForm_.get(); }

    // Reports the error that is being handled (call from within a catch block) in an error box:
    // the title as caption, an error icon, OK, and the message, ending with a full stop. The box
    // is owned by the main form while that is visible, and stands alone in front otherwise. Never
    // raises: if even the text cannot be made, the box shows a fixed one. A box that stands
    // alone opens normal and in front, whatever the start asked of the process's first window.
    // The main form is told as each box opens and closes.
    void HandleException() noexcept;
    // The text that the error box shows for the error being handled (call from within a catch
    // block).
    static std::wstring ErrorText();

private:
    std::unique_ptr<TForm> mainForm_;
    bool terminated_ = false;
};

// The one application object of the process.
extern TApplication Application;

// Handles one message of a window procedure. No error may cross into the system: one raised
// here is reported in the error box, the message is answered with 0, and the window goes on.
template <typename Handling> LRESULT ReportingErrors(Handling handling) noexcept {
    try {
        return handling();
    } catch (...) {
        Application.HandleException();
        return 0;
    }
}

} // namespace platform
