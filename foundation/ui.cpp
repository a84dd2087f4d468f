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
  std::string name(className);
  std::string memberText = replaceAll(member, "$", "");
  std::string paramText = replaceAll(params, "$", "");
  std::string anchor;
  if (!memberText.empty()) anchor = "#" + memberText + "-" + replaceAll(replaceAll(paramText, " ", ""), ",", "-") + "-";
  for (std::string_view prefix : {"java/", "javax/", "sun/", "sunw/"}) {
    if (startsWithNoCase(className, prefix)) return std::string(kJavaApiBase) + name + ".html" + anchor;
  }
  for (std::string_view prefix : {"VB/", "VBA/"}) {
    if (startsWithNoCase(className, prefix)) {
      return "file://" + session().sProgramPath + "doc/" + name + ".html" + anchor;
    }
  }
  return "";
}

void openClassDocumentation(std::string_view className, std::string_view member, std::string_view params) {
  std::string url = classDocumentationUrl(className, member, params);
  if (!url.empty()) userInterface().openUrl(url);
}

}  // namespace zantro
