#pragma once

#include <windows.h>

#include <string>

// The name of the new file a save writes beside the settings file `base` before renaming it over
// that file: `base`, a dot, the saving process's id, "-", the attempt, ".tmp".
std::wstring TemporaryFileName(const std::wstring& base, DWORD process, DWORD attempt);

// Deletes from `folder` (ending with its separator) the new files of saves that never finished, a
// process killed or a power cut before the rename: every file there whose name is exactly one
// TemporaryFileName could give, that nobody holds open, and that is a plain file as a save makes
// it. A save still running holds its new file open, shared with nobody, from its creation to
// its rename, so that one is left alone; so are a folder, a link, a read-only file and a file
// with more names than one of such a name, which a save never makes. Failures are silent: what
// cannot be deleted now is tried again by the next save.
void RemoveAbandonedTemporaryFiles(const std::wstring& folder, const std::wstring& base);
