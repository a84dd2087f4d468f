/*
 * Turns a class, member and method descriptor into the address of a documentation page and hands
 * it to the user interface. The class name's prefix decides everything: its index in the prefix
 * table separates framework classes from Java ones, and a class without a match gets an empty
 * address, which is never opened. A configured site takes precedence over the framework's local
 * pages and the Java API pages. Nothing is cached, so each request reads the setting and looks at
 * the disk again.
 */
#include "foundation/ui.h"

#include <cstdlib>
#include <filesystem>

#include "foundation/session.h"
#include "foundation/strings.h"

namespace zantro {

namespace {

// Where the Java class library's pages live; the generated documentation matches this release.
constexpr std::string_view kJavaApiBase = "https://docs.oracle.com/javase/8/docs/api/";

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

// A null result means the letter is no primitive code; javaParamList stops reading there.
const char* primitiveName(char code) {
  switch (code) {
    case 'B': return "byte";
    case 'C': return "char";
    case 'D': return "double";
    case 'F': return "float";
    case 'I': return "int";
    case 'J': return "long";
    case 'S': return "short";
    case 'Z': return "boolean";
    case 'V': return "void";
    default: return nullptr;
  }
}

// The documented prefixes in the order they are tried; the first two are the framework's own.
constexpr std::string_view kDocumentedPrefixes[] = {"VB/", "VBA/", "java/", "javax/", "sun/", "sunw/"};

// Gives the index of the matching prefix, or -1 for no documentation. Callers test for an index
// below 2 to recognise the framework, so the table's order matters. The variant test must come
// first, since such a class under "VBA/" would otherwise match index 1.
int documentedPrefix(std::string_view className) {
  if (toLower(className).find("vbvariant") != std::string::npos) return -1;
  for (int i = 0; i < 6; ++i) {
    if (startsWithNoCase(className, kDocumentedPrefixes[i])) return i;
  }
  return -1;
}

std::string fileUrl(const std::string& path) { return "file://" + percentEncode(path, "/()"); }

}  // namespace

// Reads only between the brackets, so the result type is left out: "(I[Ljava/lang/String;)V" gives
// "int, java.lang.String[]".
std::string javaParamList(std::string_view descriptor) {
  std::string out;
  size_t i = descriptor.find('(');
  if (i == std::string_view::npos) return out;
  ++i;
  while (i < descriptor.size() && descriptor[i] != ')') {
    int dims = 0;
    // Dimensions precede the element type in a descriptor but follow it in Java, so they are
    // counted here and appended once the name is known.
    while (i < descriptor.size() && descriptor[i] == '[') {
      ++dims;
      ++i;
    }
    if (i >= descriptor.size()) break;
    std::string name;
    if (descriptor[i] == 'L') {
      const size_t end = descriptor.find(';', i);
      if (end == std::string_view::npos) break;
      name = replaceAll(descriptor.substr(i + 1, end - i - 1), "/", ".");
      i = end + 1;
    } else if (const char* primitive = primitiveName(descriptor[i])) {
      name = primitive;
      ++i;
    } else {
      break;  // not a descriptor: what was read so far stands
    }
    for (int d = 0; d < dims; ++d) name += "[]";
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

std::string classDocumentationPath(std::string_view className, std::string_view member, std::string_view signature) {
  const int prefix = documentedPrefix(className);
  if (prefix < 0) return {};
  const std::string m = replaceAll(member, "$", ""), sig = replaceAll(signature, "$", "");
  // Framework members are addressed by name alone; Java members also carry the descriptor, which
  // tells overloads apart.
  const std::string path = "/doc/" + std::string(className) + (prefix < 2 ? "(" + m + ")" : "(" + m + "(" + sig + "))");
  // Names come from class files of any jar: a blank, "#", "?" or "%" in a name stays part of that name
  // instead of changing the address.
  return percentEncode(path, "/()");
}

std::string classDocumentationUrl(std::string_view className, std::string_view member, std::string_view signature) {
  const int prefix = documentedPrefix(className);
  if (prefix < 0) return {};
  // A setting that is present but empty counts as not set.
  if (const char* site = std::getenv("ZANTRO_DOCUMENTATION_SITE"); site && *site) {
    std::string base(site);
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + classDocumentationPath(className, member, signature);
  }
  const std::string memberText = replaceAll(member, "$", "");
  // The pages name a nested class Outer.Inner.
  const std::string page = replaceAll(className, "$", ".");
  if (prefix < 2) {
    // The program path must already end in a separator, as "doc/" is appended directly.
    const std::string doc = session().sProgramPath + "doc/";
    std::error_code ec;
    const std::string memberPage = doc + page + "(" + memberText + ").html";
    // With the error code passed, a failed lookup does not throw but falls through to the class's
    // page.
    if (!memberText.empty() && std::filesystem::is_regular_file(memberPage, ec)) return fileUrl(memberPage);
    return fileUrl(doc + page + ".html");
  }
  std::string anchor;
  if (!memberText.empty()) {
    // For "(Ljava/lang/String;I)I" this gives "java.lang.String-int"; without parameters it is
    // empty, so "length" ends up as "#length--".
    const std::string types = replaceAll(replaceAll(javaParamList(signature), " ", ""), ",", "-");
    anchor = "#" + percentEncode(memberText) + "-" + percentEncode(replaceAll(types, "$", "")) + "-";
  }
  return std::string(kJavaApiBase) + percentEncode(page, "/") + ".html" + anchor;
}

void openClassDocumentation(std::string_view className, std::string_view member, std::string_view signature) {
  std::string url = classDocumentationUrl(className, member, signature);
  if (!url.empty()) userInterface().openUrl(url);
}

}  // namespace zantro
