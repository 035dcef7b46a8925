#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

using platform::TButton;
using platform::TCheckBox;
using platform::TEdit;
using platform::TImage;
using platform::TLabel;
using platform::TMemo;
using platform::TObject;
using platform::TUpDown;

// The main window. Its controls and the binding of its handlers come from its stored form
// definition, Unit1.form.
class TForm1 : public platform::TForm {
public:
    TCheckBox* CheckBox1 = nullptr;
    TCheckBox* CheckBox2 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UpDown1 = nullptr;
    TEdit* Edit2 = nullptr;
    TButton* Button1 = nullptr;
    TMemo* Memo1 = nullptr;
    TButton* Button2 = nullptr;
    TLabel* Label1 = nullptr;
    TCheckBox* CheckBox3 = nullptr;
    TCheckBox* Excl = nullptr;
    TImage* Image1 = nullptr;

    void Button1Click(TObject* Sender);
    void FormCreate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void Button2Click(TObject* Sender);
    void Image1Click(TObject* Sender);

protected:
    Published Publish() override;
};

// The main window of the process, owned by the application object.
extern TForm1* Form1;
