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
    // with the move may land where the mouse was. The press and the release carry the spot
    // too, as a real mouse's reports do: under Wine, one without it now and then landed where
    // the mouse had been before the move, even once the system reported it at the new spot.
    const auto at = [&](DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = MulDiv(target.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
        input.mi.dy = MulDiv(target.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
        return input;
    };
    std::vector<INPUT> move{at(0)};
    Send(move);
    if (!WaitUntil([&] {
            POINT now{};
            return GetCursorPos(&now) != FALSE && now.x == target.x && now.y == target.y;
        }))
        throw std::runtime_error("the mouse did not come to the window");
    const bool left = button == Button::Left;
    std::vector<INPUT> press{at(left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN),
                             at(left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP)};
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
