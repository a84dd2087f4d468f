#pragma once
// Opens the documentation page of a class member in the desktop's browser: the address is built with
// percent-encoding and handed to the desktop services, never to a shell.
#include <string_view>

namespace zantro::designer {

// site: scheme and host of the documentation site. False when the class has no page or nothing opened.
bool openClassDocumentation(std::string_view site, std::string_view className, std::string_view member,
                            std::string_view signature);

}  // namespace zantro::designer
