#include "compiler/driver/constantcycles.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "classfile/class.h"
#include "compiler/context/keywords.h"
#include "compiler/context/source.h"
#include "foundation/strings.h"

namespace zantro {

namespace {

// One constant as declared, and the names its value is made of.
struct Constant {
  cSrc* src = nullptr;
  jClass* cls = nullptr;
  int32_t line = 0;
  std::string name;
  bool isPublic = false;
  std::vector<int32_t> names;                         // names written alone
  std::vector<std::pair<int32_t, int32_t>> qualified;  // "Module2.B": the module's name, the member's
};

// The key of a name written with or without its type character ("B%" is B).
int32_t nameHash(std::string_view word) {
  if (word.size() > 1 && std::string_view("%&!#@$").find(word.back()) != std::string_view::npos)
    word.remove_suffix(1);
  return getHash(std::string(word));
}

// The constants declared on one line, with what their values name (commas inside brackets belong to
// the calls in a value).
void readLine(cSrc& src, jClass* cls, int32_t line, std::vector<Constant>& out) {
  src.setLineIndex(line);
  src.getNextLine(false);
  const int32_t first = src.getKeyWord();
  const bool isPublic = first == BK_PUBLIC || first == BK_GLOBAL;
  while (!src.getWordEOW() && src.getKeyWord() != BK_CONST) src.reduceWord();
  if (src.getWordEOW()) return;
  src.reduceWord();
  while (!src.getWordEOW()) {
    Constant c;
    c.src = &src;
    c.cls = cls;
    c.line = line;
    c.isPublic = isPublic;
    c.name = src.getWord();
    if (c.name.size() > 1 && std::string_view("%&!#@$").find(c.name.back()) != std::string::npos) c.name.pop_back();
    while (!src.getWordEOW() && src.getKeyWord() != BK_V_EQUAL && src.getKeyWord() != BK_V_COMMA) src.reduceWord();
    if (src.getKeyWord() == BK_V_EQUAL) src.reduceWord();
    int32_t depth = 0;
    bool afterDot = false;
    while (!src.getWordEOW()) {
      const int32_t keyword = src.getKeyWord();
      if (keyword == BK_V_COMMA && depth == 0) break;
      if (keyword == BK_V_CLIP_L) ++depth;
      if (keyword == BK_V_CLIP_R && depth > 0) --depth;
      const bool name = src.isPossibleVar() && !afterDot;
      afterDot = keyword == BK_V_DOT;
      if (name && src.getKeyWordByOffset(1) == BK_V_DOT && !src.getWordEOWByOffset(2)) {
        c.qualified.emplace_back(nameHash(src.getWordView()), nameHash(src.getWordView(2)));
        src.reduceWord(3);
        continue;
      }
      if (name) c.names.push_back(nameHash(src.getWordView()));
      src.reduceWord();
    }
    out.push_back(std::move(c));
    if (src.getKeyWord() == BK_V_COMMA) src.reduceWord();
  }
}

// "'A' and 'B'", "'A', 'B' and 'C'".
std::string namesOf(const std::vector<const Constant*>& circle) {
  std::string text;
  for (size_t i = 0; i < circle.size(); ++i) {
    if (i > 0) text += i + 1 == circle.size() ? " and " : ", ";
    text += "'" + circle[i]->name + "'";
  }
  return text;
}

// The constants of the sources, and for each the constants its value names.
struct Graph {
  std::vector<Constant> constants;
  std::vector<std::vector<size_t>> edges;
};

Graph graphOf(const std::vector<ConstantSource>& sources) {
  Graph graph;
  std::vector<Constant>& constants = graph.constants;
  for (const ConstantSource& s : sources) {
    if (!s.src || !s.cls) continue;
    for (int32_t line : s.lines) readLine(*s.src, s.cls, line, constants);
  }
  // Where a name leads: a constant of the same class, else a Public one of a module; through a class's
  // name, that class's constant.
  std::map<std::pair<jClass*, int32_t>, size_t> byClass;
  std::map<int32_t, size_t> publicOfModules;
  std::map<int32_t, jClass*> classes;
  for (size_t i = 0; i < constants.size(); ++i) {
    const Constant& c = constants[i];
    const int32_t hash = nameHash(c.name);
    byClass.emplace(std::make_pair(c.cls, hash), i);
    if (c.isPublic && c.cls->bStatic) publicOfModules.emplace(hash, i);
    classes.emplace(getHash(c.cls->CPNameSimple()), c.cls);
  }
  std::vector<std::vector<size_t>>& edges = graph.edges;
  edges.resize(constants.size());
  for (size_t i = 0; i < constants.size(); ++i) {
    const Constant& c = constants[i];
    for (int32_t name : c.names) {
      if (auto own = byClass.find({c.cls, name}); own != byClass.end()) {
        edges[i].push_back(own->second);
      } else if (auto shared = publicOfModules.find(name); shared != publicOfModules.end()) {
        edges[i].push_back(shared->second);
      }
    }
    for (const auto& [owner, member] : c.qualified) {
      auto cls = classes.find(owner);
      if (cls == classes.end()) continue;
      if (auto found = byClass.find({cls->second, member}); found != byClass.end()) edges[i].push_back(found->second);
    }
  }
  return graph;
}

}  // namespace

bool reportConstantCircle(const std::vector<ConstantSource>& sources) {
  const Graph graph = graphOf(sources);
  const std::vector<Constant>& constants = graph.constants;
  const std::vector<std::vector<size_t>>& edges = graph.edges;
  if (constants.empty()) return false;
  // A walk along the values from each constant in turn; a constant met again on the walk closes a circle.
  enum Mark { kUnseen, kOnPath, kDone };
  std::vector<Mark> marks(constants.size(), kUnseen);
  struct Step {
    size_t constant;
    size_t next;  // the name looked at next
  };
  for (size_t root = 0; root < constants.size(); ++root) {
    if (marks[root] != kUnseen) continue;
    std::vector<Step> path{{root, 0}};
    marks[root] = kOnPath;
    while (!path.empty()) {
      Step& step = path.back();
      if (step.next >= edges[step.constant].size()) {
        marks[step.constant] = kDone;
        path.pop_back();
        continue;
      }
      const size_t to = edges[step.constant][step.next++];
      if (marks[to] == kUnseen) {
        marks[to] = kOnPath;
        path.push_back({to, 0});
        continue;
      }
      if (marks[to] != kOnPath) continue;
      std::vector<const Constant*> circle;
      bool in = false;
      for (const Step& s : path) {
        in = in || s.constant == to;
        if (in) circle.push_back(&constants[s.constant]);
      }
      const Constant& at = *circle.front();
      at.src->setLineIndex(at.line);
      at.src->getNextLine(false);
      if (circle.size() == 1) at.src->pushErr("GLOBAL::CONSTANT_OF_ITSELF", at.name);
      else at.src->pushErr("GLOBAL::CONSTANTS_OF_EACH_OTHER", namesOf(circle));
      return true;
    }
  }
  return false;
}

std::vector<std::pair<jClass*, int32_t>> constantLinesInOrder(const std::vector<ConstantSource>& sources) {
  const Graph graph = graphOf(sources);
  const std::vector<Constant>& constants = graph.constants;
  // The constants after those their values name (a walk along the values from each in the order written,
  // each taken once all it names are), and each line once its last constant is taken.
  std::vector<bool> seen(constants.size(), false);
  std::vector<size_t> taken;
  for (size_t root = 0; root < constants.size(); ++root) {
    if (seen[root]) continue;
    std::vector<std::pair<size_t, size_t>> path{{root, 0}};
    seen[root] = true;
    while (!path.empty()) {
      auto& [constant, next] = path.back();
      if (next >= graph.edges[constant].size()) {
        taken.push_back(constant);
        path.pop_back();
        continue;
      }
      const size_t to = graph.edges[constant][next++];
      if (!seen[to]) {
        seen[to] = true;
        path.emplace_back(to, 0);
      }
    }
  }
  std::map<std::pair<jClass*, int32_t>, size_t> lastOfLine;
  for (size_t k = 0; k < taken.size(); ++k) lastOfLine[{constants[taken[k]].cls, constants[taken[k]].line}] = k;
  std::vector<std::pair<jClass*, int32_t>> lines;
  for (size_t k = 0; k < taken.size(); ++k) {
    const std::pair<jClass*, int32_t> line{constants[taken[k]].cls, constants[taken[k]].line};
    if (lastOfLine[line] == k) lines.push_back(line);
  }
  return lines;
}

}  // namespace zantro
