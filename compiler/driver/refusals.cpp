#include "compiler/driver/refusals.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "compiler/context/compileerror.h"
#include "compiler/context/context.h"
#include "compiler/context/keywords.h"
#include "compiler/context/source.h"
#include "compiler/driver/compiler.h"
#include "foundation/strings.h"
#include "project/project.h"

namespace zantro {
namespace {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 2;
  }
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += "\r\n";
    text += lines[i];
  }
  return text;
}

bool isWordPart(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Where the line's statement begins: behind a line number ("20 End Sub") or a label ("Retry: If …"),
// which the build reads past to the statement they stand before. A keyword before a colon is no label
// ("Else: x = 1"), but for those that begin no statement alone, which the build reads as one.
size_t statementStart(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return line.size();
  size_t end = first;
  while (end < line.size() && isWordPart(line[end])) ++end;
  const std::string word = line.substr(first, end - first);
  if (word.empty()) return first;
  if (std::all_of(word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    if (end < line.size() && line[end] != ' ' && line[end] != '\t') return first;
  } else {
    const size_t colon = line.find_first_not_of(" \t", end);
    if (colon == std::string::npos || line[colon] != ':' || (colon + 1 < line.size() && line[colon + 1] == '=')) {
      return first;
    }
    const VBKeywords code = keywordCode(word);
    if (std::isdigit(static_cast<unsigned char>(word[0])) || (code != BK_UNDEFINED && !beginsNoStatementAlone(code))) {
      return first;
    }
    end = colon + 1;
  }
  const size_t statement = line.find_first_not_of(" \t", end);
  return statement == std::string::npos ? line.size() : statement;
}

// The label or line number the line begins with, as written (blanks after it left out); "" for none.
std::string labelOf(const std::string& line) {
  std::string label = line.substr(0, statementStart(line));
  while (!label.empty() && (label.back() == ' ' || label.back() == '\t')) label.pop_back();
  return label;
}

// The words of the line's statement in lower case (behind its label), up to a remark (texts in quotes
// left out).
std::vector<std::string> lowerWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  for (char c : std::string_view(line).substr(statementStart(line))) {
    if (c == '"') quoted = !quoted;
    if (quoted || c == '"') continue;
    if (c == '\'') break;
    const bool part = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '#' || c == '$' ||
                      static_cast<unsigned char>(c) >= 0x80;
    if (part) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (c == ':') break;  // the first statement of the line decides
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// Where the line's remark begins (a "'" outside quotes); the line's length when it has none.
size_t remarkAt(const std::string& line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '\'' && !quoted) return i;
  }
  return line.size();
}

bool isScope(const std::string& w) {
  return w == "public" || w == "private" || w == "friend" || w == "global" || w == "static";
}

// Whether the line heads a procedure (Sub, Function, Property); its words after the scope.
bool isProcedureHeader(const std::vector<std::string>& w) {
  size_t i = 0;
  while (i < w.size() && isScope(w[i])) ++i;
  return i < w.size() && (w[i] == "sub" || w[i] == "function" || w[i] == "property");
}

bool endsProcedure(const std::vector<std::string>& w) {
  return w.size() >= 2 && w[0] == "end" && (w[1] == "sub" || w[1] == "function" || w[1] == "property");
}

// The block a line opens ("if", "for", "do", "while", "select", "with"); "" for none. An If that has a
// statement after its Then is a line of its own.
std::string opensBlock(const std::string& line, const std::vector<std::string>& w) {
  if (w.empty()) return {};
  if (w[0] == "if" || w[0] == "#if") {
    std::string code = line.substr(0, remarkAt(line));
    while (!code.empty() && (code.back() == ' ' || code.back() == '\t')) code.pop_back();
    return code.size() >= 4 && equalsNoCase(code.substr(code.size() - 4), "then") ? w[0] : "";
  }
  if (w[0] == "for" || w[0] == "do" || w[0] == "while" || w[0] == "with") return w[0];
  if (w[0] == "select") return "select";
  return {};
}

// The block a line closes or continues, as an opener names it; "" for none.
std::string closesBlock(const std::vector<std::string>& w) {
  if (w.empty()) return {};
  if (w[0] == "next") return "for";
  if (w[0] == "loop") return "do";
  if (w[0] == "wend") return "while";
  if (w[0] == "else" || w[0] == "elseif") return "if";
  if (w[0] == "#else" || w[0] == "#elseif" || w[0] == "#end") return "#if";
  if (w[0] == "case") return "select";
  if (w[0] == "end" && w.size() >= 2) {
    if (w[1] == "if") return "if";
    if (w[1] == "select") return "select";
    if (w[1] == "with") return "with";
  }
  return {};
}

// A procedure header with its parameters and result untyped: a refused type (As Control) then no
// longer stops the procedure's lines from being built, which may be refused for reasons of their own.
std::string untypedHeader(const std::string& line) {
  std::string out;
  int depth = 0;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\'' && !quoted) break;
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '(') ++depth;
    if (!quoted && c == ')') --depth;
    // " As Type" (at the top level the result's, inside the parentheses a parameter's) is left out, up
    // to the next comma, ")" or "=" of its own level.
    if (!quoted && (c == ' ' || c == '\t') && i + 3 < line.size() && equalsNoCase(line.substr(i + 1, 2), "as") &&
        (line[i + 3] == ' ' || line[i + 3] == '\t')) {
      int inner = 0;
      size_t j = i + 4;
      for (; j < line.size(); ++j) {
        if (line[j] == '(') ++inner;
        if (line[j] == ')') {
          if (inner == 0) break;
          --inner;
        }
        if (inner == 0 && (line[j] == ',' || line[j] == '=' || line[j] == '\'')) break;
      }
      i = j - 1;
      continue;
    }
    out += c;
  }
  return out;
}

// The build's message without the frame that names the file and the line.
std::string bareMessage(const cSrc& src, int line) {
  const std::string prefix = compileMessageSource().compilerErrorFrame(src.sourceName(), std::to_string(line), "");
  if (!prefix.empty() && src.sFirstErr.rfind(prefix, 0) == 0) return src.sFirstErr.substr(prefix.size());
  return src.sFirstErr;
}

bool isMessage(const std::string& message, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    if (message == compileMessageSource().compilerMessage(key)) return true;
  }
  return false;
}

// Whether the text matches the pattern from `p` and `t` on, each %1, %2 … of the pattern standing for one
// or more letters and blanks.
bool matchesWords(const std::string& pattern, size_t p, const std::string& text, size_t t) {
  if (p == pattern.size()) return t == text.size();
  if (pattern[p] == '%' && p + 1 < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[p + 1]))) {
    const auto isWordPart = [&](size_t i) {
      return std::isalpha(static_cast<unsigned char>(text[i])) || text[i] == ' ';
    };
    for (size_t end = t; end < text.size() && isWordPart(end);) {
      if (matchesWords(pattern, p + 2, text, ++end)) return true;
    }
    return false;
  }
  return t < text.size() && text[t] == pattern[p] && matchesWords(pattern, p + 1, text, t + 1);
}

// Whether the message is the key's text with words in its places ("End If without If."): a message that
// names something of the program ("Object required: 'n' holds no object; store its value without Set.")
// is another.
bool isMessageOfWords(const std::string& message, const char* key) {
  return matchesWords(compileMessageSource().compilerMessage(key), 0, message, 0);
}

// Whether the message says a block's end or middle came without its start ("Next without For").
bool saysWithoutItsBlock(const std::string& message) {
  return isMessage(message, {"GLOBAL::MISSING_DO", "GLOBAL::MISSING_FOR", "GLOBAL::MISSING_WEND",
                             "GLOBAL::UNEXPECTED_CASE", "GLOBAL::UNEXPECTED_ELSE", "GLOBAL::UNEXPECTED_ELSEIF",
                             "GLOBAL::UNEXPECTED_END"}) ||
         isMessageOfWords(message, "GLOBAL::BLOCKEND_WITHOUT_BLOCK");
}

// Whether the message says a block was left open ("'Loop' expected." where the procedure ends) or a
// procedure's end is not its own.
bool saysBlockIsOpen(const std::string& message) {
  const std::string expected = compileMessageSource().compilerMessage("GLOBAL::EXPECTED");
  for (const char* end : {"Loop", "Next", "Wend", "End If", "End With", "End Select", "End Sync", "End Sub",
                          "End Function", "End Property"}) {
    if (message == replaceAll(expected, "%1", end)) return true;
  }
  return false;
}

// Whether the message is about the blocks of a procedure, not about what a line holds: after a line was
// taken out of the procedure, it may be only that line's absence that makes the blocks wrong.
bool saysBlocksAreWrong(const std::string& message) {
  return saysWithoutItsBlock(message) || saysBlockIsOpen(message) ||
         isMessage(message, {"GLOBAL::EXPECTED_CASE", "GLOBAL::MISSING_ENDSUB", "GLOBAL::MISSING_ENDFUNCTION",
                             "GLOBAL::MISSING_ENDPROPERTY"});
}

// Whether the message says an Exit has no loop of its kind around it.
bool saysExitOutsideItsLoop(const std::string& message) {
  return isMessage(message, {"GLOBAL::EXIT_FOR_OUTSIDE_LOOP", "GLOBAL::EXIT_DO_OUTSIDE_LOOP",
                             "GLOBAL::EXIT_WEND_OUTSIDE_LOOP"});
}

// The first and last line (0-based) of the procedure around the line; nullopt outside procedures.
std::optional<std::pair<size_t, size_t>> procedureAround(const std::vector<std::string>& lines, size_t line) {
  size_t first = line + 1;
  for (size_t n = line + 1; n-- > 0;) {
    const std::vector<std::string> w = lowerWords(lines[n]);
    if (isProcedureHeader(w)) {
      first = n;
      break;
    }
    if (n != line && endsProcedure(w)) return std::nullopt;
  }
  if (first > line) return std::nullopt;
  size_t last = lines.size() - 1;
  for (size_t n = line; n < lines.size(); ++n) {
    if (endsProcedure(lowerWords(lines[n]))) {
      last = n;
      break;
    }
  }
  return std::make_pair(first, last);
}

// What stands in for a refused Case: Case Else when it is the last of its Select, else a Case that
// matches nothing, so that the statements under it stay inside the Select.
std::string neutralCase(const std::vector<std::string>& lines, size_t line) {
  int depth = 0;
  for (size_t n = line + 1; n < lines.size(); ++n) {
    const std::vector<std::string> w = lowerWords(lines[n]);
    if (w.empty()) continue;
    if (w[0] == "select") ++depth;
    if (w.size() >= 2 && w[0] == "end" && w[1] == "select") {
      if (depth == 0) return "Case Else";
      --depth;
    }
    if (depth == 0 && w[0] == "case") break;
    if (endsProcedure(w)) break;
  }
  return "Case 1 To 0";
}

// Whether the line holds more than one statement (a ":" outside quotes and before a remark).
bool holdsSeveralStatements(const std::string& line) {
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\'') return false;
    if (c == ':') return true;
  }
  return false;
}

struct FileState {
  std::vector<std::string> lines;
  std::set<int> rewritten;          // lines taken out or untyped (1-based)
  std::map<std::string, int> open;  // blocks whose opening line was taken out, by kind
  std::set<size_t> touched;         // the first lines of procedures a line was taken out of
};

// Takes the whole procedure out, its lines unread; false outside procedures.
bool takeOutProcedure(FileState& state, const std::optional<std::pair<size_t, size_t>>& procedure) {
  if (!procedure) return false;
  for (size_t n = procedure->first; n <= procedure->second; ++n) {
    state.lines[n].clear();
    state.rewritten.insert(static_cast<int>(n) + 1);
  }
  return true;
}

// Takes a refused line out of the file's text so that the next build goes past it: a procedure's header
// is untyped (or, when the build says the procedure's blocks are wrong, the procedure goes whole), a Case
// becomes one that keeps its statements in the Select, a Do or a Loop loses its condition, any other line
// is emptied (a block it opened is counted, so that its end and an Exit of it go too). `marksProcedure`:
// the procedure around the line counts as touched, so that its blocks, when wrong later, are taken for
// the work of this taking out.
void takeOutRefusedLine(FileState& state, int line, bool blocksAreWrong, bool marksProcedure) {
  std::string& text = state.lines[static_cast<size_t>(line) - 1];
  const std::vector<std::string> words = lowerWords(text);
  const auto procedure = procedureAround(state.lines, static_cast<size_t>(line) - 1);
  if (procedure && marksProcedure) state.touched.insert(procedure->first);
  if (isProcedureHeader(words) && !blocksAreWrong) {
    text = untypedHeader(text);
  } else if (isProcedureHeader(words)) {
    takeOutProcedure(state, procedure);
  } else if (!words.empty() && words[0] == "case") {
    text = neutralCase(state.lines, static_cast<size_t>(line) - 1);
  } else if (!words.empty() && (words[0] == "do" || words[0] == "loop")) {
    // Without its condition the loop stays a loop: its Exit Do and its other end keep their block.
    text = labelOf(text) + (labelOf(text).empty() ? "" : " ") + (words[0] == "do" ? "Do" : "Loop");
  } else {
    const std::string opened = opensBlock(text, words);
    if (!opened.empty()) ++state.open[opened];
    // A label stays, for the GoTo that names it.
    text = labelOf(text);
  }
  state.rewritten.insert(line);
}

}  // namespace

std::vector<BuildRefusal> findBuildRefusals(jProject& project, const std::vector<KnownRefusal>& known, size_t limit) {
  std::vector<BuildRefusal> found;
  jCompiler& compiler = theCompiler();
  // A worker of a shared build loads the project only to compile its share: the build names the lines.
  if (compiler.buildUnderWay() || compiler.CompileProcess || compiler.buildWorker()) return found;
  const bool oneShot = compiler.oneShotBuild();
  // The texts stay with the files: a one-shot build's readers would take them.
  compiler.setOneShotBuild(false);
  std::map<jSourceFile*, std::string> originals;
  std::map<jSourceFile*, FileState> states;
  size_t allLines = 0;
  for (int i = 1; i <= project.getSourceFileCount(); ++i) {
    if (jSourceFile* file = project.getSourceFileIDX(i)) allLines += splitLines(file->Source).size();
  }
  // The lines known to be refused go in one pass, before the first build: only what is left costs a build
  // each. A plain statement taken out leaves its procedure's blocks as they were, so that a block the
  // build refuses there is named, not taken for the work of this pass.
  std::set<jSourceFile*> listed, knownFiles;
  for (int i = 1; i <= project.getSourceFileCount(); ++i) listed.insert(project.getSourceFileIDX(i));
  for (const KnownRefusal& k : known) {
    if (!k.file || !listed.count(k.file)) continue;
    FileState& state = states[k.file];
    if (!originals.count(k.file)) {
      originals.emplace(k.file, k.file->Source);
      state.lines = splitLines(k.file->Source);
    }
    if (k.line < 1 || static_cast<size_t>(k.line) > state.lines.size() || state.rewritten.count(k.line)) continue;
    const std::string& text = state.lines[static_cast<size_t>(k.line) - 1];
    const std::vector<std::string> words = lowerWords(text);
    const bool shapesBlocks = isProcedureHeader(words) || !opensBlock(text, words).empty() ||
                              !closesBlock(words).empty() || holdsSeveralStatements(text);
    takeOutRefusedLine(state, k.line, false, shapesBlocks);
    knownFiles.insert(k.file);
  }
  for (jSourceFile* file : knownFiles) {
    file->Source = joinLines(states[file].lines);
    file->setNotInCache(true);
  }
  // Each round takes out one line: the rounds end at the latest when every line is out.
  // A declaration pass stopped by a refusal leaves the classes it had begun half declared: the next one
  // declares every class anew. After a refusal in a body only the file of that body is declared again.
  bool declareAll = false;
  // The declaration each file's bodies were compiled with (held weakly: a declaration made anew may be
  // given the address of the one it replaced).
  std::map<jSourceFile*, std::weak_ptr<cSrcHandler>> compiledWith;
  for (size_t round = 0; round <= allLines + 1 && found.size() < limit; ++round) {
    compiler.PreCompile(declareAll, 0, 3);
    declareAll = bCompileError;
    if (!bCompileError) {
      for (int i = 1; i <= project.getSourceFileCount() && !bCompileError; ++i) {
        jSourceFile* file = project.getSourceFileIDX(i);
        // The bodies of a class are compiled once per declaration: a second time they would meet their
        // own locals.
        cSrcHandler* context = file ? compiler.contextOf(*file) : nullptr;
        if (!context || compiledWith[file].lock().get() == context) continue;
        if (!compiler.compileSourceFile(*file)) break;
        compiledWith[file] = context->shared_from_this();
      }
    }
    if (!bCompileError) break;
    jSourceFile* failed = nullptr;
    cSrc* src = nullptr;
    for (int i = 1; i <= project.getSourceFileCount() && !failed; ++i) {
      jSourceFile* file = project.getSourceFileIDX(i);
      cSrcHandler* context = file ? compiler.contextOf(*file) : nullptr;
      if (context && context->src && !context->src->sFirstErr.empty()) {
        failed = file;
        src = context->src.get();
      }
    }
    if (!failed) break;  // a refusal of no line of a source (a limit of the class file …)
    FileState& state = states[failed];
    if (!originals.count(failed)) {
      originals.emplace(failed, failed->Source);
      state.lines = splitLines(failed->Source);
    }
    const int line = src->iFirstErrLine;
    if (line < 1 || static_cast<size_t>(line) > state.lines.size()) break;
    std::string& text = state.lines[static_cast<size_t>(line) - 1];
    const std::vector<std::string> words = lowerWords(text);
    const std::string message = bareMessage(*src, line);
    const auto procedure = procedureAround(state.lines, static_cast<size_t>(line) - 1);
    const std::string closed = closesBlock(words);
    // The loop an Exit of the line leaves ("Exit For", also after an If's Then).
    const auto exit = std::find(words.begin(), words.end(), "exit");
    const std::string exited = exit != words.end() && exit + 1 != words.end() ? *(exit + 1) : "";
    if (saysExitOutsideItsLoop(message) && state.open[exited == "wend" ? "while" : exited] > 0) {
      // An Exit of a loop whose start was taken out: it goes too, unnamed.
      text = labelOf(text);
      state.rewritten.insert(line);
    } else if (!closed.empty() && state.open[closed] > 0 && (saysWithoutItsBlock(message) || closed == "#if")) {
      // A block's end or middle whose start was taken out is refused only for that: it goes too, unnamed.
      const bool ends = words[0] == "next" || words[0] == "loop" || words[0] == "wend" || words[0] == "end" ||
                        words[0] == "#end";
      if (ends) --state.open[closed];
      text = labelOf(text);
      state.rewritten.insert(line);
    } else if (saysBlocksAreWrong(message) && procedure && state.touched.count(procedure->first)) {
      // The blocks of a procedure a line was taken out of: only that may make them wrong. The procedure
      // goes whole, unnamed, so that the lines after it are read as they are.
      takeOutProcedure(state, procedure);
    } else if (state.rewritten.count(line)) {
      // Refused again once untyped: the procedure goes whole, its lines unread. Refused again once taken
      // out: nothing more can be learnt by building.
      if (!isProcedureHeader(words) || !takeOutProcedure(state, procedure)) break;
    } else {
      found.push_back({failed, line, message});
      takeOutRefusedLine(state, line, saysBlocksAreWrong(message), true);
    }
    failed->Source = joinLines(state.lines);
    failed->setNotInCache(true);
  }
  for (const auto& [file, text] : originals) file->Source = text;
  // Nothing of these rounds was written: every class is declared and compiled again by what comes next.
  for (int i = 1; i <= project.getSourceFileCount(); ++i) {
    jSourceFile* file = project.getSourceFileIDX(i);
    if (!file) continue;
    if (file->Handler) file->Handler->setClassCompiled(false);
    file->setNotInCache(true);
    if (file->Handler) file->Handler->setClassNotInCache(true);
  }
  bCompileError = false;
  compiler.ErrorRaised = false;
  compiler.setOneShotBuild(oneShot);
  return found;
}

}  // namespace zantro
