// Tagged values of the debugged program and their display text.
#include <strings.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "classfile/ieee.h"
#include "foundation/controls.h"
#include "jdwp/handler.h"
#include "jdwp/machine.h"
#include "jdwp/messagedata.h"
#include "jdwp/model.h"

namespace zantro::jdwp {

namespace {

JXMachine& jvm() { return getHandler()->myJVM(); }

// A number as the program prints it (Debug.Print, Str, &): at most the given significant digits (15 for a
// Double, 7 for a Single), no trailing zeros, the E form from the digits' count on and below 0.0001
// (1E+20, 1.5E-05).
std::string numberText(double v, int digits) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0) return "0";
  char buf[64];
  // Rounded to the digits, half to even: the significant digits and the exponent of the first.
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
  const std::string all(buf);
  const size_t e = all.find('e');
  const bool negative = all.front() == '-';
  std::string significant;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (all[i] != '.') significant += all[i];
  while (significant.size() > 1 && significant.back() == '0') significant.pop_back();
  const int exponent = std::atoi(all.c_str() + e + 1);
  std::string out = negative ? "-" : "";
  if (exponent >= digits || exponent < -4) {
    out += significant.substr(0, 1);
    if (significant.size() > 1) out += "." + significant.substr(1);
    const int magnitude = std::abs(exponent);
    return out + (exponent < 0 ? "E-" : "E+") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
  }
  if (exponent < 0) return out + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + significant;
  const size_t whole = static_cast<size_t>(exponent) + 1;
  if (significant.size() <= whole) return out + significant + std::string(whole - significant.size(), '0');
  return out + significant.substr(0, whole) + "." + significant.substr(whole);
}

// A Single as the program prints it: its shortest text, which reads back as the same Single, taken as a
// Double and written with 7 digits (0.1, not the widened Double's 0.10000000149011612).
std::string singleText(float f) {
  if (!std::isfinite(f)) return numberText(f, 7);
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  return numberText(std::strtod(std::string(buf, res.ptr).c_str(), nullptr), 7);
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string unquoted(std::string t) {
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return t.substr(1, t.size() - 2);
  return t;
}

constexpr const char* kDebugTextDesc = "toDebugString()Ljava/lang/String;";

// The framework's debugger text of any object, by its static conversion; "" when the program has loaded
// none of the classes that have it (the conversion is then not at hand) or the call fails. The conversion
// lives with the framework's values, which a program has loaded long before it made a Variant; the
// Variant's passes it on. The VM lets the debugger call it although it is not public.
std::string frameworkDebugText(uint64_t objectID) {
  for (const char* owner : {"VBA/Values", "VBA/VBVariant"}) {
    std::shared_ptr<JXClass> cls = jvm().getClassByName(owner, true);
    if (!cls) continue;
    std::shared_ptr<JXMethod> convert = cls->JMethod("debugText(Ljava/lang/Object;)Ljava/lang/String;");
    if (!convert) continue;
    JDWPJVarValue v = jvm().getValueFromMethodCall(0, cls->ClassID, convert->MethodID, true, true, {objectID});
    // A method that threw leaves the name of what it threw instead of a text in quotes.
    if (!v.Found || v.VarValue.size() < 2 || v.VarValue.front() != '"') continue;
    return unquoted(v.VarValue);
  }
  return {};
}

constexpr std::string_view kControlPackage = "VB/";

// The kind of a designed control (TextBox) when the object is one: an object of the framework's control
// class, or of the class the compiler makes for a control's events (Form1$TextBox) right below it. A class
// the program wrote (a form, a class that extends a control) is none: it is shown by its own name.
std::string controlKind(const std::string& name1, const std::string& name2) {
  auto kindOf = [](const std::string& name) -> std::string {
    if (!name.starts_with(kControlPackage) || name.find('/', kControlPackage.size()) != std::string::npos) return {};
    return name.substr(kControlPackage.size());
  };
  std::string kind = kindOf(name1);
  if (kind.empty() && name1.find('$') != std::string::npos) kind = kindOf(name2);
  // The framework's menu classes (bar, group, item) are all a menu to the language, its picture a Picture.
  if (kind.starts_with("VBMenu")) return "Menu";
  if (kind == "IconPicture") return "Picture";
  return kind;
}

// Whether objects of the class are errors (Java's Throwable and the classes below it).
bool isError(std::shared_ptr<JXClass> cls) {
  for (int depth = 0; depth < 20 && cls; ++depth, cls = cls->SuperClass())
    if (cls->ClassName() == "java/lang/Throwable") return true;
  return false;
}

// Whether objects of the class are of another class to the program: the build's class that passes the
// events of a WithEvents variable or a control on is named after its owner and the class it extends
// (Form1$Source, Form1$TextBox$Array), and a class without a name of its own (Java's HashMap$1, a lambda's
// Foo$$Lambda$14) is nothing a program can name.
bool standsForItsSuperClass(const std::string& name, const std::shared_ptr<JXClass>& super) {
  const size_t dollar = name.find('$');
  if (dollar == std::string::npos || !super) return false;
  for (size_t at = dollar; at != std::string::npos; at = name.find('$', at + 1)) {
    const size_t part = at + 1;
    if (part >= name.size() || name[part] == '$' || std::isdigit(static_cast<unsigned char>(name[part]))) return true;
  }
  const std::string superName = super->ClassName();
  const std::string superSimple = superName.substr(superName.rfind('/') + 1);
  const std::string inner = name.substr(dollar + 1);
  return inner == superSimple || inner == superSimple + "$Array";
}

// The class of an object as the program names it, in dotted form: the object's own class, a class nested in
// another written as the language writes one (java.util.HashMap.EntrySet, as Map.Entry), past the classes
// that stand for their parent.
std::string programClassName(std::shared_ptr<JXClass> cls) {
  std::string name;
  for (int depth = 0; depth < 20 && cls; ++depth) {
    name = cls->ClassName();
    std::shared_ptr<JXClass> super = cls->SuperClass();
    if (!standsForItsSuperClass(name, super)) break;
    cls = super;
  }
  for (char& c : name)
    if (c == '/' || c == '$') c = '.';
  return name;
}

// "TextBox: Text = "hello"", or the kind alone for a control without a default property.
std::string controlDisplay(uint64_t objectID, const std::shared_ptr<JXClass>& cls, const std::string& kind) {
  for (const ControlDefaultProperty& d : kControlDefaultProperties) {
    if (kind.size() != d.kind.size() || strncasecmp(kind.c_str(), d.kind.data(), kind.size()) != 0) continue;
    std::shared_ptr<JXMethod> getter = cls->JMethodWithoutParams(d.property);
    if (!getter) break;
    JDWPJVarValue v = jvm().getValueFromMethodCall(objectID, getter->ClassID, getter->MethodID, false, true);
    if (!v.Found || v.VarValue.empty()) break;
    return kind + ": " + std::string(d.property) + " = " + v.VarValue;
  }
  return kind;
}

// What a method the debugger called threw, as the program's message writes it: one of the language's errors
// by its number and text ("Run-time error '11': Division by zero"), any other by its class's simple name and
// its text. Read from the error's fields, without calling into the program while its reply is read. Never
// in quotes: a caller tells a call that threw from a text by them.
std::string thrownText(uint64_t exceptionID) {
  std::shared_ptr<JXClass> cls = jvm().getClassByObjectID(exceptionID);
  if (!cls) return "Error";
  std::string text;
  if (std::shared_ptr<JXClass> throwable = jvm().getClassByName("java/lang/Throwable", true)) {
    JDWPJVarValue message = jvm().getFieldValue("detailMessage", throwable, exceptionID);
    if (message.Found && message.VarType == VAR_STRING) text = unquoted(message.VarValue);
  }
  for (std::shared_ptr<JXClass> c = cls; c; c = c->SuperClass()) {
    if (c->ClassName() != "VBA/VBRuntimeError") continue;
    JDWPJVarValue number = jvm().getFieldValue("number", c, exceptionID);
    if (number.Found) return "Run-time error '" + number.VarValue + "': " + text;
    break;
  }
  std::string name = programClassName(cls);
  name = name.substr(name.rfind('.') + 1);
  return text.empty() ? name : name + ": " + text;
}

}  // namespace

std::string JDWPMessageData::objectDisplay(uint64_t objectID) {
  JDWPHandler* h = getHandler();
  std::string name1;
  std::string name2;
  std::shared_ptr<JXClass> cls = jvm().getClassByID(jvm().classIDFromObjectID(objectID), true);
  if (cls) {
    name1 = cls->ClassName();
    if (std::shared_ptr<JXClass> super = cls->SuperClass()) name2 = super->ClassName();
  }
  auto either = [&](std::string_view part) { return contains(name1, part) || contains(name2, part); };
  // A Variant and a record show what they hold in the language's words: the held value as a variable of
  // its kind shows (an array with its bounds and first elements), the record's members.
  if (either("VBVariant") || either("VBTypeClass")) {
    std::string t = h->ObjectToStringWithMethod(objectID, false, kDebugTextDesc);
    if (!t.empty()) return unquoted(t);
    if (either("VBVariant")) return h->ObjectToString(objectID, false);
  }
  if (either("VBEnumClass")) return unquoted(h->ObjectToString(objectID, false));
  // A date as the program prints it, in the framework's words (the class name of Java's date is none).
  if (name1 == "java/util/Date") {
    std::string t = frameworkDebugText(objectID);
    if (!t.empty()) return t;
  }
  if (either("VBArray")) {
    std::string t = h->ObjectToStringWithMethod(objectID, false, "toDebugString()Ljava/lang/String;");
    std::string out;
    for (char c : t) out += c == '#' ? std::string("\r\n") : std::string(1, c);
    return unquoted(out);
  }
  // A control as the language names its kind, with the value it gives as a value.
  if (std::string kind = controlKind(name1, name2); !kind.empty()) return controlDisplay(objectID, cls, kind);
  // An error caught (Err in a handler) as the program's message shows it, in the framework's words: one of
  // the language's by its number and text.
  if (isError(cls)) {
    std::string t = frameworkDebugText(objectID);
    if (!t.empty()) return t;
  }
  if (!cls) return "Object not initialized!";
  return "Type: " + programClassName(cls) + " - ObjID: " + std::to_string(objectID);
}

bool JDWPMessageData::processTaggedValue(ByteReader& r, JDWPJVarValue& rec) {
  const IdSizes& z = jvm();
  uint8_t tag = r.byte();
  if (r.failed()) return false;
  rec.VarType = tag;
  switch (tag) {
    case VAR_STRING: {
      uint64_t id = r.number(z.SIZE_ObjectID);
      if (r.failed()) return false;
      rec.RefID = id;
      JDWPHandler* h = getHandler();
      if (MessagePtr reply = h->sendSync(h->myFactory.createGetUTF8StringMessage(id), 4000)) {
        rec.VarValue = "\"" + reply->data().RequestUTF8String + "\"";
        rec.Length = reply->data().RequestStringLength;
      }
      return true;
    }
    case VAR_LONG: {
      int64_t v = r.signedNumber(8);
      if (r.failed()) return false;
      rec.Number = static_cast<double>(v);
      rec.VarValue = std::to_string(v);
      return true;
    }
    case VAR_OBJECT:
    case VAR_ARRAY:
    case VAR_CLASSOBJECT:
    case VAR_THREADGROUP:
    case VAR_CLASSLOADER:
    case VAR_THREAD: {
      uint64_t id = r.number(z.SIZE_ObjectID);
      if (r.failed()) return false;
      rec.RefID = id;
      // An object variable given no object holds Nothing.
      if (tag == VAR_OBJECT && id == 0) rec.VarValue = "Nothing";
      else rec.VarValue = tag == VAR_OBJECT ? objectDisplay(id) : std::to_string(id);
      return true;
    }
    case VAR_DOUBLE: {
      std::string_view b = r.bytes(8);
      if (r.failed()) return false;
      double v = 0;
      cIEEE::Ieee64stov(reinterpret_cast<const uint8_t*>(b.data()), b.size(), true, v);
      rec.Number = v;
      rec.VarValue = numberText(v, 15);
      return true;
    }
    case VAR_FLOAT: {
      std::string_view b = r.bytes(4);
      if (r.failed()) return false;
      float f = 0;
      cIEEE::Ieee32stov(reinterpret_cast<const uint8_t*>(b.data()), b.size(), true, f);
      rec.Number = static_cast<double>(f);
      rec.VarValue = singleText(f);
      return true;
    }
    case VAR_BOOLEAN: {
      uint64_t v = r.number(1);
      if (r.failed()) return false;
      rec.VarValue = v != 0 ? "True" : "False";
      return true;
    }
    case VAR_BYTE: {
      // The language's Byte is 0 to 255, which the VM's signed byte holds as -128 to 127.
      uint64_t v = r.number(1);
      if (r.failed()) return false;
      rec.VarValue = std::to_string(v);
      return true;
    }
    case VAR_SHORT:
    case VAR_INT: {
      int64_t v = r.signedNumber(tag == VAR_SHORT ? 2 : 4);
      if (r.failed()) return false;
      rec.VarValue = std::to_string(v);
      return true;
    }
    case VAR_CHAR: {
      // A char shows as its number; one above 255 as the number less 65536, as the client always did.
      int64_t v = static_cast<int64_t>(r.number(2));
      if (r.failed()) return false;
      if (v > 255) v -= 65536;
      rec.VarValue = std::to_string(v);
      return true;
    }
    case VAR_VOID:
      return true;
    default:
      return false;
  }
}

bool JDWPMessageData::readValueList(std::string_view s) {
  ByteReader r(s);
  // The smallest tagged value is a tag byte alone (void).
  uint32_t n = r.count(1);
  if (n == 0) return true;
  values_.assign(n, JDWPJVarValue{});
  for (JDWPJVarValue& v : values_)
    if (!processTaggedValue(r, v)) return false;
  return true;
}

bool JDWPMessageData::processGetField(std::string_view s) { return readValueList(s); }

bool JDWPMessageData::processGetStaticField(std::string_view s, const JDWPMessage&) { return readValueList(s); }

bool JDWPMessageData::processGetValue(std::string_view s) {
  readValueList(s);
  return false;
}

bool JDWPMessageData::processGetThis(std::string_view s) {
  ByteReader r(s);
  JDWPJVarValue rec;
  // Only the object id is wanted: read the tag and id without asking the VM for a display text.
  rec.VarType = r.byte();
  rec.RefID = r.number(jvm().SIZE_ObjectID);
  RequestObjectID = r.failed() ? 0 : rec.RefID;
  return true;
}

bool JDWPMessageData::readInvokeReply(std::string_view s) {
  values_.assign(1, JDWPJVarValue{});
  ByteReader r(s);
  bool ok = processTaggedValue(r, values_[0]);
  if (ok && r.remaining() > 0 && r.byte() == VAR_OBJECT) {
    uint64_t exceptionID = r.number(jvm().SIZE_ObjectID);
    if (exceptionID != 0 && !r.failed()) values_[0].VarValue = thrownText(exceptionID);
  }
  if (!ok) return false;
  jvm().refreshFrameID(false);
  return false;
}

bool JDWPMessageData::processInvokeMethod(std::string_view s) { return readInvokeReply(s); }
bool JDWPMessageData::processInvokeStaticMethod(std::string_view s) { return readInvokeReply(s); }

}  // namespace zantro::jdwp
