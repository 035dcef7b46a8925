#pragma once

// The maker's web address: the information box's last line, and what a click on the logo opens.
inline constexpr wchar_t WebAddress[] = L"https://jumbla.example/";
