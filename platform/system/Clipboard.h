#pragma once

#include <windows.h>

#include <string>

namespace platform {

// Puts the text on the clipboard in place of whatever it held, marked to stay out of the
// clipboard history, the cloud clipboard, clipboard monitors and clipboard managers. An empty text
// leaves the clipboard empty, and so does any failure once the clipboard is open. If another
// program keeps the clipboard open, tries again for about a quarter of a second, then raises
// "Cannot open the clipboard".
void PutTextOnClipboard(HWND owner, const std::wstring& text);

} // namespace platform
