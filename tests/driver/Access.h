#pragma once

#include <string>

// A file's or folder's access list, as the user sets it in its Properties, written in the
// system's descriptor language (SDDL).
namespace driver {

// Sets the access list from a descriptor such as "D:P(A;;FA;;;WD)"; false when that fails.
bool SetAccess(const std::wstring& path, const std::wstring& descriptor);
// The access list as the system reports it; raises when it cannot be read.
std::wstring AccessOf(const std::wstring& path);
// The security identifier of the user this program runs as, such as "S-1-5-21-...".
std::wstring CurrentUser();

} // namespace driver
