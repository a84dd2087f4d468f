#include "debugger/classchange.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "classpath/classimport.h"
#include "compiler/context/opcodes.h"

namespace zantro::debugger {

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeBytes(const fs::path& path, const std::string& bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

// The instructions whose operand names a constant-pool slot (ldc with one byte, the others with two).
constexpr int kLdc = 18, kLdcW = 19, kLdc2W = 20, kIinc = 132, kTableSwitch = 170, kLookupSwitch = 171,
              kGetStatic = 178, kInvokeInterface = 185, kInvokeDynamic = 186, kNew = 187, kANewArray = 189,
              kCheckCast = 192, kInstanceOf = 193, kWide = 196, kMultiANewArray = 197;

bool namesConstant(int op) {
  return (op >= kLdc && op <= kLdc2W) || (op >= kGetStatic && op <= kNew) || op == kANewArray || op == kCheckCast ||
         op == kInstanceOf || op == kMultiANewArray;
}

uint32_t u4(const std::vector<uint8_t>& code, size_t at) {
  return uint32_t(code[at]) << 24 | uint32_t(code[at + 1]) << 16 | uint32_t(code[at + 2]) << 8 | code[at + 3];
}

// The operand bytes of the instruction at pc (switches and wide vary); nullopt past the end or for a byte
// that is no instruction.
std::optional<size_t> operandBytes(const std::vector<uint8_t>& code, size_t pc) {
  const int op = code[pc];
  if (op == kTableSwitch || op == kLookupSwitch) {
    // Padding up to a multiple of four from the start of the code, then the default offset.
    const size_t at = (pc + 4) & ~size_t(3);
    if (at + 12 > code.size()) return std::nullopt;
    if (op == kLookupSwitch) return at + 8 + size_t(u4(code, at + 4)) * 8 - pc - 1;
    const int64_t low = int32_t(u4(code, at + 4)), high = int32_t(u4(code, at + 8));
    if (high < low) return std::nullopt;
    return at + 12 + size_t(high - low + 1) * 4 - pc - 1;
  }
  if (op == kWide) return pc + 1 < code.size() && code[pc + 1] == kIinc ? 5 : 3;
  if (op == kInvokeDynamic) return 4;
  if (opcodeRow(op).Opcode.empty() || isPseudoOpcode(op)) return std::nullopt;
  return size_t(opcodeOperandBytes(op));
}

// A method's code with each constant it names written as the constant's text, and its exception table:
// two versions read the same exactly when the virtual machine runs them alike. nullopt for code that
// cannot be walked.
std::optional<std::string> comparableCode(const ClassOutline& cls, const ClassOutline::Method& method) {
  const std::vector<uint8_t>& code = method.code;
  auto constant = [&](uint32_t slot) { return slot < cls.constants.size() ? cls.constants[slot] : std::string(); };
  std::string out;
  for (size_t pc = 0; pc < code.size();) {
    const std::optional<size_t> operands = operandBytes(code, pc);
    if (!operands || pc + 1 + *operands > code.size()) return std::nullopt;
    const int op = code[pc];
    size_t rawFrom = pc + 1;
    out += char(op);
    if (namesConstant(op)) {
      const size_t width = op == kLdc ? 1 : 2;
      if (*operands < width) return std::nullopt;
      const uint32_t slot = width == 1 ? code[pc + 1] : uint32_t(code[pc + 1]) << 8 | code[pc + 2];
      out += constant(slot);
      out += '\0';
      rawFrom += width;
    }
    out.append(reinterpret_cast<const char*>(code.data()) + rawFrom, pc + 1 + *operands - rawFrom);
    pc += 1 + *operands;
  }
  for (const ClassOutline::Handler& h : method.handlers)
    out += std::to_string(h.start) + " " + std::to_string(h.end) + " " + std::to_string(h.handler) + " " +
           constant(h.catchType) + '\0';
  return out;
}

bool sameMember(const ClassOutline::Member& a, const ClassOutline::Member& b) {
  return a.access == b.access && a.name == b.name && a.descriptor == b.descriptor;
}

}  // namespace

std::vector<ChangedClass> changedClasses(const fs::path& built, const fs::path& running) {
  std::vector<ChangedClass> changed;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(built, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".class") continue;
    const fs::path relative = it->path().lexically_relative(built);
    ChangedClass cls;
    cls.built = readBytes(it->path());
    if (fs::exists(running / relative, ec)) cls.running = readBytes(running / relative);
    if (cls.built == cls.running) continue;
    cls.name = relative.generic_string();
    cls.name.resize(cls.name.size() - std::string_view(".class").size());
    changed.push_back(std::move(cls));
  }
  std::sort(changed.begin(), changed.end(), [](const ChangedClass& a, const ChangedClass& b) { return a.name < b.name; });
  return changed;
}

bool writeClasses(const fs::path& folder, const std::vector<ChangedClass>& classes, bool built) {
  bool ok = true;
  for (const ChangedClass& cls : classes) {
    const fs::path file = folder / (cls.name + ".class");
    const std::string& bytes = built ? cls.built : cls.running;
    std::error_code ec;
    if (bytes.empty()) {
      fs::remove(file, ec);
      ok = ok && !ec;
    } else {
      ok = writeBytes(file, bytes) && ok;
    }
  }
  return ok;
}

ClassReplacement compareClassVersions(const std::string& running, const std::string& built) {
  ClassReplacement result;
  const std::optional<ClassOutline> before = jImport::readOutline(std::vector<uint8_t>(running.begin(), running.end()));
  const std::optional<ClassOutline> after = jImport::readOutline(std::vector<uint8_t>(built.begin(), built.end()));
  if (!before || !after) return result;
  // What the virtual machine refuses to replace in a loaded class: another shape of the class or its
  // objects (access, super class, interfaces, fields in their order) or methods added, removed or given
  // other modifiers.
  if (before->access != after->access || before->superName != after->superName ||
      before->interfaces != after->interfaces || before->fields.size() != after->fields.size() ||
      before->methods.size() != after->methods.size())
    return result;
  if (!std::equal(before->fields.begin(), before->fields.end(), after->fields.begin(), sameMember)) return result;
  for (const ClassOutline::Method& method : after->methods) {
    auto old = std::find_if(before->methods.begin(), before->methods.end(), [&](const ClassOutline::Method& m) {
      return m.name == method.name && m.descriptor == method.descriptor;
    });
    if (old == before->methods.end() || old->access != method.access) return result;
    const std::optional<std::string> was = comparableCode(*before, *old), is = comparableCode(*after, method);
    if (!was || !is || *was != *is) result.changedMethods.push_back(method.name + method.descriptor);
  }
  result.inPlace = true;
  return result;
}

}  // namespace zantro::debugger
