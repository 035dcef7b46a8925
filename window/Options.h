#pragma once

#include "platform/forms/FormDefinition.h"
#include "settings/Settings.h"

#include <string>

class TForm1;

// The options that the settings record keeps, each shown by a control of the window. One table in
// Options.cpp pairs each option's field with its control and says how the control holds it: a
// check box's state, or a length box's number with the spin arrows that step it. The window's
// start shows the stored options, its close and Generate read them back, and the auto mode makes
// its string from them as the window would, all through that table: a new option is its field
// in TSettings and one row there. The window's place is the form's, not a control's, and is
// kept by the window itself.

// Reads the settings file beside the program into Settings (see LoadSettings); true when the
// whole record was read.
bool LoadStoredSettings();

// Gives the form's controls the options of the record.
void ShowOptions(const TSettings& record, const TForm1& form);

// Writes the options that the form's controls hold into the record's fields for them; the rest
// of the record stays. A length box that holds no number, or a length above the generator's
// bound, raises the error that the box reports, and the record is left as it was.
void ReadOptions(const TForm1& form, TSettings& record);

// The record with its options as the window reads them back from its controls once it has shown
// them; raises as ReadOptions does.
TSettings ReadBack(const TSettings& record);

// The options that the form definition gives the controls, in a record that is otherwise zero.
// Raises when the definition has no control that an option names.
TSettings DesignedOptions(const platform::FormDefinition& definition);

// A fresh string of the record's options, as Generate makes it; a length above the generator's
// bound raises.
std::wstring MakeText(const TSettings& options);
