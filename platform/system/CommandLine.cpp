#include "platform/system/CommandLine.h"

#include <windows.h>

namespace platform {

// The splitting rule is the program's own and kept on purpose: the shortcuts and scripts of people
// who already use the program start it with command lines read by this rule. CommandLineToArgvW
// reads backslashes before quotes and quotes inside quotes differently, so some of those lines
// would change meaning; it would also pull the shell's DLL into the program's imports.
namespace {

bool IsSeparator(wchar_t c) {
    return c != L'\0' && c <= L' ';
}

// Reads one argument starting at p into argument and returns where reading stopped.
const wchar_t* ReadArgument(const wchar_t* p, std::wstring& argument) {
    argument.clear();
    // Skip separators and empty quotes until something that can start an argument turns up.
    for (;;) {
        while (IsSeparator(*p))
            ++p;
        if (p[0] != L'"' || p[1] != L'"')
            break;
        p += 2;
    }
    while (*p != L'\0' && !IsSeparator(*p)) {
        if (*p == L'"') {
            // A stretch without its closing quote runs to the end of the line.
            ++p;
            while (*p != L'\0' && *p != L'"')
                argument += *p++;
            if (*p == L'"')
                ++p;
        } else {
            argument += *p++;
        }
    }
    return p;
}

} // namespace

std::wstring FirstArgument(const wchar_t* commandLine) {
    std::wstring argument;
    if (commandLine == nullptr)
        return argument;
    // The program's own name is read by the same rule, so a quoted path with blanks is one token.
    const wchar_t* rest = ReadArgument(commandLine, argument);
    ReadArgument(rest, argument);
    return argument;
}

std::wstring FirstArgument() {
    return FirstArgument(GetCommandLineW());
}

} // namespace platform
