#pragma once

#include <memory>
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

// Makes the folder refuse new files, as a shared tool's folder often does: everyone may read it
// but nobody add to it, while the files already in it keep their own access. Wine carries this
// over to the folder's Unix mode, which then refuses new files to any user but root. The folder
// takes new files again when the result goes; raises when the folder cannot be made to refuse.
std::shared_ptr<void> RefuseNewFiles(const std::wstring& folder);

} // namespace driver
