#include "tests/driver/Input.h"

#include "tests/driver/Driver.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace driver {

namespace {

INPUT Key(WORD key, bool release) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
    return input;
}

void Send(std::vector<INPUT>& inputs) {
    if (SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size())
        throw std::runtime_error("SendInput refused the input");
}

} // namespace

bool BringToFront(HWND window) {
    SetForegroundWindow(window); // the wait below tells whether it took
    return WaitUntil([window] { return GetForegroundWindow() == window; });
}

void PressKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (const WORD key : keys)
        inputs.push_back(Key(key, false));
    for (auto key = keys.end(); key != keys.begin();)
        inputs.push_back(Key(*--key, true));
    Send(inputs);
}

void ClickOn(HWND window, Button button) {
    RECT place{};
    if (GetWindowRect(window, &place) == FALSE)
        throw std::runtime_error("cannot find the window to click on");
    // Two clicks in a row at one spot would make a double click, which an edit box answers
    // without taking the focus: a mouse that rests there already clicks a little beside it.
    POINT target{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    POINT resting{};
    if (GetCursorPos(&resting) != FALSE &&
        std::abs(resting.x - target.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
        std::abs(resting.y - target.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2)
        target.x += GetSystemMetrics(SM_CXDOUBLECLK);
    // The mouse is moved first, and pressed only once the system has it there: a press sent
    // with the move may land where the mouse was.
    std::vector<INPUT> move(1);
    move[0].type = INPUT_MOUSE;
    move[0].mi.dx = MulDiv(target.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    move[0].mi.dy = MulDiv(target.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    move[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    Send(move);
    if (!WaitUntil([&] {
            POINT at{};
            return GetCursorPos(&at) != FALSE && at.x == target.x && at.y == target.y;
        }))
        throw std::runtime_error("the mouse did not come to the window");
    std::vector<INPUT> press(2);
    press[0].type = press[1].type = INPUT_MOUSE;
    const bool left = button == Button::Left;
    press[0].mi.dwFlags = left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN;
    press[1].mi.dwFlags = left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP;
    Send(press);
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) == FALSE)
        return nullptr;
    return info.hwndFocus;
}

bool WaitForFocus(HWND window, HWND expected, DWORD milliseconds) {
    return WaitUntil([&] { return FocusOf(window) == expected; }, milliseconds);
}

bool TabTo(HWND window, HWND target) {
    int controls = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        ++controls;
    for (int press = 0; press <= controls; ++press) {
        const HWND focus = FocusOf(window);
        if (focus == target)
            return true;
        PressKeys({VK_TAB});
        if (!WaitUntil([&] { return FocusOf(window) != focus; }))
            return false;
    }
    return false;
}

} // namespace driver
