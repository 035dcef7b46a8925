#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

// The main window. Its controls and the binding of its handlers come from its stored form
// definition, Unit1.form; each field has the name of its control there, which the tests find the
// controls by too. The settings record names its fields after the options instead (Numbers,
// AutoCopy, ...); Options.cpp pairs each with its control.
class TForm1 : public platform::TForm {
public:
    platform::TCheckBox* CheckBox1 = nullptr; // "&Numbers": the digits 0-9 may appear
    platform::TCheckBox* CheckBox2 = nullptr; // "&Symbols": the letters A-Z and a-z may appear
    platform::TEdit* Edit1 = nullptr;         // the length, as typed or stepped
    platform::TUpDown* UpDown1 = nullptr;     // the arrows that step Edit1 from 1 to 128
    platform::TEdit* Edit2 = nullptr;         // the green read-only box with the string made
    platform::TButton* Button1 = nullptr;     // "&Generate", the default button: a fresh string
    platform::TMemo* Memo1 = nullptr;         // the information text at the bottom
    platform::TButton* Button2 = nullptr;     // "&Copy": the string onto the clipboard
    platform::TLabel* Label1 = nullptr;       // "Length", the caption of Edit1
    platform::TCheckBox* CheckBox3 = nullptr; // "&Auto copy": every new string is copied at once
    platform::TCheckBox* Excl = nullptr;      // "&Exclude "0,O,1,I,l"": leaves the look-alikes out
    platform::TImage* Image1 = nullptr;       // the logo; a click opens the maker's web address

    // Makes a fresh string from the options and the length, and copies it when Auto copy is on.
    void Button1Click(platform::TObject* Sender);
    // Loads the settings, makes the first string, and in the auto mode ends the application.
    void FormCreate(platform::TObject* Sender);
    // Stores the settings; a length that is not a number, or one above the generator's bound,
    // refuses the close.
    void FormCloseQuery(platform::TObject* Sender, bool& CanClose);
    void Button2Click(platform::TObject* Sender);
    void Image1Click(platform::TObject* Sender);

protected:
    Published Publish() override;
};

// The main window of the process, owned by the application object.
extern TForm1* Form1;

// The name of the program's resource that holds the main window's form definition.
inline const wchar_t* const Form1Definition = L"TFORM1";
