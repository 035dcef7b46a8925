// Loads and saves the settings of the folder it is given, once, as the program does when its
// window closes: a save that another process can end part-way, as a crash would.
#include "settings/Settings.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2)
        return 2;
    ExeFolder = argv[1];
    LoadSettings();
    ++Settings.Length;
    SaveSettings();
    return 0;
}
