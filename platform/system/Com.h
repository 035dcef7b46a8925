#pragma once

#include <windows.h>

namespace platform {

// COM, loaded from the system folder only when first needed, so that a start that uses none of
// it never pays for it. For the window's thread, the one thread that uses COM.

// Joins the thread to a single-threaded apartment the first time it is called; the thread stays
// there until the process ends. A thread already in another apartment counts as joined.
HRESULT JoinComApartment();

// Creates an object of an in-process COM server; the thread must have joined an apartment.
HRESULT CreateComObject(REFCLSID type, REFIID face, void** object);

} // namespace platform
