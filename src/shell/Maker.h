#pragma once
// The maker's fixed addresses and notices, and the system's version text.

#include <string>
#include <string_view>

namespace nodrava::shell {

// No trailing "/": the update page is appended after one.
inline constexpr std::string_view kWebSite = "https://www.trevask.example";
inline constexpr std::string_view kSupportEmail = "support@trevask.example";
// The author of the menu decoration the About window thanks.
inline constexpr std::string_view kMenuAuthorName = "Orla Penwick";
inline constexpr std::string_view kMenuAuthorEmail = "orla.penwick@menuextended.example";
inline constexpr std::string_view kMenuAuthorWeb = "https://menuextended.example";

// "Version 1.0.45"
std::string versionText();
// The maker's notice with the current year.
std::string copyrightText();

}  // namespace nodrava::shell
