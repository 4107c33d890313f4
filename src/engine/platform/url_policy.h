// Which addresses the game may hand to the system: web pages, mail and the store. Anything else
// (file:, javascript:, intent: ...) could reach far beyond a browser and is refused.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// Empty when the address may be opened, else why not.
std::string UrlRefusal(std::string_view url);

// A desktop has no store app: "market://details?id=X" becomes the store's web page; others are kept.
std::string DesktopUrl(std::string_view url);

}  // namespace eng
