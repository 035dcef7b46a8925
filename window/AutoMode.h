#pragma once

// The auto mode: the program's first argument is exactly "auto".
bool AutoModeAsked();

// The auto mode without the window: works out the options the window would start with (the
// stored ones when the settings file loads, else those of the window's form definition), makes
// one string of them as Generate does, and copies it when Auto copy is on, through the same copy
// that the window makes. The settings file is only read. No window of the program's is made, and
// nothing is loaded for one: no common controls, fonts, icons or picture decoder.
//
// False when a step raised. Nothing was copied then, and the window's own start goes through the
// same steps again, meets the same error, reports it in the error box and opens, as it always has
// in the auto mode.
bool CopyWithoutWindow() noexcept;
