#pragma once
// The maker's addresses, shown in About and opened by the Help menu.
namespace mardelle {

inline constexpr const char* kProductVersion = "1.0";
inline constexpr const char* kSupportAddress = "support@mardelle.example";
inline constexpr const char* kHomePage = "https://mardelle.example/";
// The help page beside the program.
inline constexpr const char* kHelpFileName = "Mardelle.html";

}  // namespace mardelle
