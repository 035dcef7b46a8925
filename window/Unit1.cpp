#include "window/Unit1.h"

#include "platform/forms/Application.h"
#include "platform/system/Shell.h"
#include "settings/Settings.h"
#include "window/AutoMode.h"
#include "window/Options.h"
#include "window/WebAddress.h"

TForm1* Form1 = nullptr;

TForm1::Published TForm1::Publish() {
    return {Form1Definition,
            {Field(L"CheckBox1", CheckBox1), Field(L"CheckBox2", CheckBox2), Field(L"Edit1", Edit1),
             Field(L"UpDown1", UpDown1), Field(L"Edit2", Edit2), Field(L"Button1", Button1),
             Field(L"Memo1", Memo1), Field(L"Button2", Button2), Field(L"Label1", Label1),
             Field(L"CheckBox3", CheckBox3), Field(L"Excl", Excl), Field(L"Image1", Image1)},
            {Handler(L"Button1Click", this, &TForm1::Button1Click),
             Handler(L"FormCreate", this, &TForm1::FormCreate),
             Handler(L"FormCloseQuery", this, &TForm1::FormCloseQuery),
             Handler(L"Button2Click", this, &TForm1::Button2Click),
             Handler(L"Image1Click", this, &TForm1::Image1Click)}};
}

void TForm1::FormCreate(TObject* /*Sender*/) {
    if (LoadStoredSettings()) {
        ShowOptions(Settings, *this);
        SetPlace(Settings.Left, Settings.Top);
        // A place stored while another monitor was attached may now leave the caption off the
        // screen, out of the user's reach.
        MoveOntoScreen();
    }
    Button1Click(this);
    // The auto mode comes this far only when its start without the window met an error (see
    // CopyWithoutWindow): the steps above then raised it again for the error box, and the window
    // opens. Should they have gone through this time, the window is never shown, and Run
    // returns at once.
    if (AutoModeAsked())
        platform::Application.Terminate();
}

void TForm1::Button1Click(TObject* /*Sender*/) {
    TSettings options{};
    ReadOptions(*this, options);
    Edit2->SetText(MakeText(options));
    if (options.AutoCopy != 0) {
        Edit2->SelectAll();
        Edit2->CopyToClipboard();
    }
}

void TForm1::Button2Click(TObject* /*Sender*/) {
    Edit2->SelectAll();
    Edit2->CopyToClipboard();
}

void TForm1::Image1Click(TObject* /*Sender*/) {
    platform::ShellOpen(Handle(), WebAddress);
}

void TForm1::FormCloseQuery(TObject* /*Sender*/, bool& /*CanClose*/) {
    // A length that is not a number raises here: the error box reports it and the window stays
    // open (the form layer refuses the close). This is kept on purpose: people who already use
    // the program rely on it, and it keeps a mistyped length from replacing the stored one. A
    // length that Generate would refuse is refused in the same way, or every later start would
    // open with its error. Either leaves the record as it was.
    ReadOptions(*this, Settings);
    Settings.Top = Top();
    Settings.Left = Left();
    SaveSettings();
}
