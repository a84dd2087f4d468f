#include "foundation/ui.h"

#include "foundation/session.h"
#include "foundation/strings.h"

namespace zantro {

namespace {

// Where the Java class library's pages live; the generated documentation matches this release.
constexpr std::string_view kJavaApiBase = "https://docs.oracle.com/javase/8/docs/api/";

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string classDocumentationUrl(std::string_view className, std::string_view member, std::string_view params) {
  std::string lower = toLower(className);
  if (lower.find("vbvariant") != std::string::npos) return "";
  // Names come from class files of any jar: every part is percent-encoded on its own, so that a blank,
  // "#", "?" or "%" in a name stays part of that name instead of changing the address.
  std::string memberText = replaceAll(member, "$", "");
  std::string paramText = replaceAll(params, "$", "");
  std::string anchor;
  if (!memberText.empty()) {
    std::string types = replaceAll(replaceAll(paramText, " ", ""), ",", "-");
    anchor = "#" + percentEncode(memberText) + "-" + percentEncode(types) + "-";
  }
  for (std::string_view prefix : {"java/", "javax/", "sun/", "sunw/"}) {
    // The API pages name an inner class Outer.Inner.
    if (startsWithNoCase(className, prefix)) {
      return std::string(kJavaApiBase) + percentEncode(replaceAll(className, "$", "."), "/") + ".html" + anchor;
    }
  }
  for (std::string_view prefix : {"VB/", "VBA/"}) {
    if (startsWithNoCase(className, prefix)) {
      return "file://" + percentEncode(session().sProgramPath + "doc/", "/") + percentEncode(className, "/") + ".html" +
             anchor;
    }
  }
  return "";
}

void openClassDocumentation(std::string_view className, std::string_view member, std::string_view params) {
  std::string url = classDocumentationUrl(className, member, params);
  if (!url.empty()) userInterface().openUrl(url);
}

}  // namespace zantro
