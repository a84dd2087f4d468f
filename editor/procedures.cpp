/*
 * Procedure heads are read here by plain text matching, one line at a time and with no shared
 * state. The key builder lowers a line, cuts it into tokens, blanks some of them and joins the
 * rest without spaces. The header and parameter readers use that key only to recognise the kind of
 * head, then cut their results from the untouched line, so names keep their case. The remaining
 * functions build text for generated code: documentation lines, default event heads, end lines and
 * cleaned descriptions.
 */
#include "editor/procedures.h"

#include <algorithm>
#include <cctype>

namespace zantro::editor {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  // The cast matters because tolower is undefined for negative char values. Working byte by byte
  // keeps the length, so an offset found in the lowered text also fits the original line.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string trim(std::string_view text) {
  size_t b = text.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  size_t e = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(b, e - b + 1));
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Replaces the list with finer pieces that still join to the same text: "a(b" becomes "a", "(",
// "b". A separator at either end of a part leaves an empty piece beside it.
void splitKeeping(std::vector<std::string>& parts, char separator) {
  std::vector<std::string> out;
  for (const std::string& part : parts) {
    size_t from = 0;
    while (true) {
      size_t at = part.find(separator, from);
      if (at == std::string::npos) {
        out.push_back(part.substr(from));
        break;
      }
      out.push_back(part.substr(from, at - from));
      out.emplace_back(1, separator);
      from = at + 1;
    }
  }
  parts = std::move(out);
}

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  std::string current;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!current.empty()) out.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) out.push_back(std::move(current));
  return out;
}

}  // namespace

std::vector<std::string> splitHeadTokens(std::string_view text) {
  std::vector<std::string> parts;
  for (const std::string& word : words(text)) parts.push_back(word);
  // The closing parenthesis is no separator, so it stays attached, as in "integer)".
  for (char separator : {',', '(', '#'}) splitKeeping(parts, separator);
  return parts;
}

std::string procedureHeadKey(std::string_view line) {
  std::string text;
  for (char c : line) {
    if (c != '\r' && c != '\n') text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (text.empty()) return {};
  if (text.find("function") == std::string::npos && text.find("sub") == std::string::npos &&
      text.find("property") == std::string::npos) {
    return {};
  }
  std::vector<std::string> tokens = splitHeadTokens(text);
  if (tokens.size() <= 1) return {};
  const size_t n = tokens.size() - 1;
  for (size_t i = 0; i <= n; ++i) {
    // Drops a parameter name that stands directly between the separator and "as", so renaming it
    // keeps the key: "Sub DoWork(a As Integer)" gives "subdowork(asinteger)". The bound on i keeps
    // i + 2 inside the list.
    if (i + 1 < n && (tokens[i] == "(" || tokens[i] == ",") && tokens[i + 2] == "as") tokens[i + 1].clear();
    // Drops qualifiers before a type name: "as java#lang#thread" is reduced to "as thread".
    if (i < n && tokens[i] != "as" && tokens[i + 1] == "#") {
      tokens[i].clear();
      tokens[i + 1].clear();
    }
  }
  std::string key;
  for (const std::string& token : tokens) {
    for (char c : token) {
      if (c != ' ' && c != '\t') key += c;
    }
  }
  // The scope word goes last, so callers can test the kind as a prefix. Other lines holding a
  // keyword still yield a key, such as "endsub", which fails those tests.
  if (startsWith(key, "private")) key.erase(0, 7);
  if (startsWith(key, "public")) key.erase(0, 6);
  if (startsWith(key, "friend")) key.erase(0, 6);
  return key;
}

std::string procedureHeaderOf(std::string_view line) {
  std::string key = procedureHeadKey(line);
  std::string low = lower(line);
  std::string result;
  if (startsWith(key, "sub")) {
    size_t at = low.find("sub ");
    // Turns away lines such as "subtotal = 5", whose key begins with "sub" although no such
    // keyword stands there.
    if (at == std::string::npos) return {};
    result = std::string(line.substr(at + 4));
  } else if (startsWith(key, "function")) {
    size_t at = low.find("function ");
    if (at == std::string::npos) return {};
    result = std::string(line.substr(at + 9));
  } else if (startsWith(key, "property")) {
    size_t at = low.find("property ");
    // 13 is "property " plus a three-letter accessor and a blank. In "Public Property Get Title()"
    // the word starts at 7, so the name starts at 20. The length test keeps substr from throwing
    // on a shorter line.
    if (at == std::string::npos || at + 13 > line.size()) return {};
    result = "[PROPERTY] " + std::string(line.substr(at + 13));
  } else {
    return {};
  }
  result.erase(std::remove_if(result.begin(), result.end(), [](char c) { return c == '\r' || c == '\n'; }),
               result.end());
  size_t quote = result.find('\'');
  if (quote != std::string::npos) result = trim(result.substr(0, quote));
  return result;
}

ProcedureHead parseProcedureHead(std::string_view line) {
  ProcedureHead head;
  std::string key = procedureHeadKey(line);
  bool isFunction = startsWith(key, "function");
  bool isGet = startsWith(key, "propertyget");
  if (!startsWith(key, "sub") && !isFunction && !startsWith(key, "property")) return head;
  head.found = true;
  size_t open = line.find('(');
  // The last parenthesis is taken so that an array parameter's own "()" doesn't end the list
  // early.
  size_t close = line.rfind(')');
  if (open != std::string_view::npos && close != std::string_view::npos && close > open) {
    std::string_view list = line.substr(open + 1, close - open - 1);
    size_t from = 0;
    while (from <= list.size()) {
      size_t comma = list.find(',', from);
      std::string_view piece = list.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
      for (const std::string& word : words(piece)) {
        std::string low = lower(word);
        if (low == "byval" || low == "byref" || low == "optional" || low == "paramarray") continue;
        // The first word that is no modifier is the name, cut at "(" so "items()" gives "items";
        // the break then skips its type.
        std::string name = word.substr(0, word.find('('));
        if (!name.empty()) head.parameters.push_back(name);
        break;
      }
      if (comma == std::string_view::npos) break;
      from = comma + 1;
    }
  }
  head.returnsValue = isFunction || isGet;
  return head;
}

std::string documentationText(const ProcedureHead& head, const std::string& date, const std::string& user) {
  std::string text = "' {Description}\r\n";
  for (const std::string& name : head.parameters) text += "' @param " + name + " description\r\n";
  if (head.returnsValue) text += "' @return {Description}\r\n";
  text += "' @since " + date + "\r\n";
  text += "' @author " + user + "\r\n";
  return text;
}

std::string endLineOf(std::string_view kind) {
  std::string low = lower(kind);
  if (low == "sub") return "End Sub";
  if (low == "function") return "End Function";
  // A prefix test, so "Property Get" and "Property Let" are closed alike.
  if (startsWith(low, "property")) return "End Property";
  return {};
}

// Types not named here get "_Click". An indexed "Command1" yields "Command1" and "_Click(Index As
// Integer)", while a base object of type "MDIForm" yields "Form" and "_Load()".
DefaultEvent defaultEventOf(const std::string& typeName, bool baseObject, const std::string& objectName, bool hasIndex) {
  if (typeName == "CommonDialog" || typeName == "Database") return {};
  std::string suffix = "_Click";
  std::string ownName = typeName;
  if (typeName == "Slider") suffix = "_Change";
  else if (typeName == "Timer") suffix = "_Timer";
  else if (typeName == "Winsock") suffix = "_Connect";
  else if (typeName == "Form" || typeName == "Dialog" || typeName == "MDIForm" || typeName == "MDIChild") {
    suffix = "_Load";
    ownName = "Form";
  } else if (typeName == "Applet" || typeName == "Usercontrol") suffix = "_Initialize";
  DefaultEvent event;
  event.found = true;
  event.objectName = baseObject ? ownName : objectName;
  event.methodAndDesc = suffix + (hasIndex ? "(Index As Integer)" : "()");
  return event;
}

std::string cleanMethodDesc(std::string desc) {
  // The old marks must go before "/" is turned into "#", or the new ones would be removed too: "#x
  // As java/lang/Object#" becomes "x As java#lang#Object".
  desc.erase(std::remove(desc.begin(), desc.end(), '#'), desc.end());
  std::replace(desc.begin(), desc.end(), '/', '#');
  // Searching from the start again also catches a pair that an erase has just joined.
  for (size_t at = desc.find(" #"); at != std::string::npos; at = desc.find(" #")) desc.erase(at, 2);
  return desc;
}

}  // namespace zantro::editor
