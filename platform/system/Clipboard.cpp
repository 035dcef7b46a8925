#include "platform/system/Clipboard.h"

#include "platform/system/Exception.h"
#include "platform/system/Memory.h"
#include "platform/system/Retry.h"

#include <cstring>

namespace platform {

namespace {

// Holds the clipboard open for the life of this object.
class OpenClipboardScope {
public:
    explicit OpenClipboardScope(HWND owner) {
        constexpr DWORD patience = 250; // milliseconds
        if (!RetryFor(patience, [owner] { return OpenClipboard(owner) != FALSE; }))
            throw Exception(L"Cannot open the clipboard");
    }
    ~OpenClipboardScope() { CloseClipboard(); }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
};

UniqueGlobal GlobalCopy(const void* data, std::size_t size) {
    UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, size));
    if (!memory)
        RaiseLastError(L"Cannot copy to the clipboard");
    void* target = GlobalLock(memory.Get());
    if (target == nullptr)
        RaiseLastError(L"Cannot copy to the clipboard");
    std::memcpy(target, data, size);
    GlobalUnlock(memory.Get());
    return memory;
}

// Hands the memory to the clipboard, which owns it from then on.
void SetData(UINT format, UniqueGlobal memory) {
    if (SetClipboardData(format, memory.Get()) == nullptr)
        RaiseLastError(L"Cannot copy to the clipboard");
    memory.Release();
}

UINT RegisteredFormat(const wchar_t* name) {
    const UINT format = RegisterClipboardFormatW(name);
    if (format == 0)
        RaiseLastError(L"Cannot copy to the clipboard");
    return format;
}

} // namespace

void PutTextOnClipboard(HWND owner, const std::wstring& text) {
    const OpenClipboardScope open(owner);
    if (EmptyClipboard() == FALSE)
        RaiseLastError(L"Cannot empty the clipboard");
    if (text.empty())
        return; // nothing older stays behind to be pasted by mistake

    try {
        // A generated string is usually a password: the markers keep it out of the system's
        // history, its cloud clipboard and its monitors, and out of the clipboard managers that
        // honour only the older marker of their own. They go in before the text, so that the
        // text is never there without them.
        const DWORD no = 0;
        for (const wchar_t* marker :
             {L"ExcludeClipboardContentFromMonitorProcessing", L"CanIncludeInClipboardHistory",
              L"CanUploadToCloudClipboard", L"Clipboard Viewer Ignore"})
            SetData(RegisteredFormat(marker), GlobalCopy(&no, sizeof no));
        SetData(CF_UNICODETEXT, GlobalCopy(text.c_str(), (text.size() + 1) * sizeof(wchar_t)));
    } catch (...) {
        // Nothing half made is left: the clipboard stays empty. Should even this fail, the text
        // is still not there.
        EmptyClipboard();
        throw;
    }
}

} // namespace platform
