#include "compiler/driver/formcode.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "classfile/methodpool.h"
#include "classfile/registry.h"
#include "classfile/variable.h"
#include "compiler/context/context.h"
#include "compiler/context/opcodes.h"
#include "compiler/context/source.h"
#include "designer/designtools.h"
#include "designer/guimaster.h"
#include "foundation/strings.h"
#include "platform/namehash.h"
#include "project/project.h"
#include "project/safe_names.h"

namespace zantro {
namespace {

// Control-array indexes are 16-bit numbers; the array holds every element from the lowest to the
// highest, so a larger index would make the program allocate beyond reason.
constexpr int32_t kMaxControlIndex = 32767;

// A method's code holds at most 64 KB; an instruction takes at most five bytes here. Past this many
// instructions the controls go on in a method of their own, called from initVars in turn: a form of
// thousands of controls (a control array may hold 32,768) then builds.
constexpr size_t kControlInstructionsPerMethod = 9000;

size_t instructionCount(cSrcHandler& H) {
  cAsmHandler* lists = H.asmHandler();
  std::vector<ASMItem>* items = lists ? lists->currentItems() : nullptr;
  return items ? items->size() : 0;
}

// A private method "initVars2" (or the next free name), for the next controls.
jMethodPtr newControlMethod(jClass& cls, int number) {
  std::string name = "initVars" + std::to_string(number);
  while (cls.getMetPoolByHash(getHash(name))) name += "I";
  jMethodPtr method = cls.createMethod(name, "()V");
  method->setVoidReturn();
  method->myAttribute = JPrivate;
  method->isBuildsOwn = true;
  return method;
}

void pushErr(cSrcHandler& h, const std::string& key, const std::string& p1 = {}, const std::string& p2 = {}) {
  if (h.src) h.src->pushErr(key, p1, p2, "");
}

jClassPtr classByName(const std::string& name, bool includeSimple) {
  jClassRegistry* registry = currentRegistry();
  if (!registry || name.empty()) return nullptr;
  return registry->getClassByName(name, false, true, includeSimple, true);
}

jClassPtr classByHash(int32_t hash) {
  jClassRegistry* registry = currentRegistry();
  if (!registry || hash == 0) return nullptr;
  return registry->getClassByHash(hash, false, true, true);
}

// The Java class of a designed object: the table's class for built-in types, the project class else.
std::string objectClassName(cGUIObject& object) {
  TObject row = object.GetTObject();
  return row.OJavaID.empty() ? object.typeName() : row.OJavaID;
}

jVariablePtr newField(const std::string& name, int32_t refClass, int32_t owner) {
  auto v = std::make_shared<jVariable>();
  v->setCPName(name);
  v->setTyp(JObject);
  v->setRefClass(refClass);
  // The project's other classes read a form's controls (Dialog1.Text1.Text), as Visual Basic lets them.
  v->myAttribute = JPublic;
  v->setOwner(owner);
  return v;
}

// "ENUM::UNSUPPORTED_VALUE" accepts these as "no value": a null reference.
bool isNothingText(const std::string& text) {
  std::string low = text;
  for (char& c : low) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return low.empty() || low == "nothing" || low == "0";
}


// The connector's own setOwner (the pool may hold inherited methods of that name as well).
jMethodPtr ownSetOwner(jClass& connector) {
  jMethodPoolPtr pool = connector.getMetPoolByHash(getHash("setOwner"));
  for (int32_t i = 1; pool && i <= pool->Count(); ++i) {
    jMethodPtr m = pool->Item(i);
    if (m && m->OwnerClass().get() == &connector) return m;
  }
  return nullptr;
}

// An event-connector class is usable when its own members are there: a parameterless constructor and
// setOwner. Without them the control's own class is used and events reach the form by name at run time.
bool connectorReady(jClass& connector) {
  jMethodPoolPtr ctors = connector.getConstructorMethods();
  jMethodPtr ctor = ctors ? ctors->getMethodWithOutParam() : nullptr;
  if (!ctor || ctor->OwnerClass().get() != &connector) return false;
  return ownSetOwner(connector) != nullptr;
}

// The kinds of window that stand on the screen by themselves; an applet or a user control is a
// panel that its host shows.
bool isTopLevelWindow(std::string_view objectType) {
  return objectType == "Form" || objectType == "Dialog" || objectType == "MDIForm" || objectType == "MDIChild";
}

// An event reaches the form's procedure "Name_Event" by its name and the number of its arguments, a
// member of a control array giving its Index first. A procedure of that name that takes anything else
// would never run, and nothing would say why: the build refuses it, naming it and what it must take.
void checkEventProcedures(cSrcHandler& Handler, jClass& formCls, cGUIMaster& master) {
  std::set<std::string> seen;
  for (const auto& shared : master.getAllObjects()) {
    cGUIObject* object = shared.get();
    if (!object || (object->GetTObject().OBaseObject && !object->ObjParent)) continue;
    const std::string name = object->Name();
    if (!seen.insert(toLower(name)).second) continue;
    jClassPtr objCls = classByName(objectClassName(*object), true);
    if (!objCls) continue;
    const bool isArray = object->hasIndex();
    for (const jMethodPtr& event : objCls->getMethodHiveEvent().items()) {
      if (!event || event->CPName().empty()) continue;
      jMethodPoolPtr pool = formCls.getMetPoolByHash(getHash(name + event->CPName()));
      if (!pool) continue;
      const size_t wanted = event->getParamAsVarType().size() + (isArray ? 1 : 0);
      jMethodPtr mismatched;
      bool matched = false;
      for (int32_t i = 1; i <= pool->Count() && !matched; ++i) {
        jMethodPtr m = pool->Item(i);
        if (!m || m->OwnerClass().get() != &formCls || m->isEvent || m->isProperty) continue;
        if (m->getParamAsVarType().size() == wanted) matched = true;
        else if (!mismatched) mismatched = m;
      }
      if (matched || !mismatched || !Handler.src) continue;
      std::string signature = event->getMetDescAsString(false, false, isArray);
      signature.erase(std::remove(signature.begin(), signature.end(), '#'), signature.end());
      if (!signature.empty() && signature.front() == '_') signature.erase(0, 1);
      Handler.src->setLineIndex(mismatched->StartSrcLine);
      Handler.src->pushErr(isArray ? "GLOBAL::EVENT_PROCEDURE_NEEDS_INDEX" : "GLOBAL::EVENT_PROCEDURE_MISMATCH",
                           mismatched->CPName(), "Sub " + name + "_" + signature, name);
      return;
    }
  }
}

}  // namespace

bool isDeferredGUIProperty(std::string_view name) { return name == "Left" || name == "Top" || name == "Visible"; }

std::vector<cGUIObject*> collectTimerObjects(const std::vector<std::shared_ptr<cGUIObject>>& objects) {
  std::vector<cGUIObject*> ordered;
  std::vector<cGUIObject*> timers;
  for (const auto& o : objects) {
    if (!o) continue;
    (o->GetTObject().OName == "Timer" ? timers : ordered).push_back(o.get());
  }
  ordered.insert(ordered.end(), timers.begin(), timers.end());
  return ordered;
}

void jFormCodeGenerator::createAllGUIObject(cSrcHandler& Handler, cGUIMaster& GuiMaster, bool codeAssist) {
  jClassPtr cls = Handler.Class();
  if (!cls) return;
  if (Handler.src) Handler.src->setLineIndex(0);
  if (!codeAssist) cls->createMethod_ClassInit(false);
  if (!cls->getMetPoolByHash(getHash("<init>"))) {
    pushErr(Handler, "GLOBAL::UNEXPECTED_ERROR", "(GUI-)PARENT NOT FOUND");
    return;
  }
  jMethodPtr initVars = cls->getInitVarMethod();
  cSrcHandler* H = initVars ? contextOf(*initVars) : nullptr;
  if (!H) {
    pushErr(Handler, "GLOBAL::UNEXPECTED_ERROR", "(GUI-)PARENT NOT FOUND");
    return;
  }
  // A control the user placed but whose class is unknown would be missing from the program.
  if (!codeAssist && !GuiMaster.unknownObjects().empty()) {
    pushErr(Handler, "GLOBAL::MISSING_CLASS_BYGUIOBJECT", GuiMaster.unknownObjects().front());
    return;
  }
  if (!codeAssist && !GuiMaster.tooDeepObjects().empty()) {
    pushErr(Handler, "GLOBAL::FORM_OBJECT_TOO_DEEP", GuiMaster.tooDeepObjects().front(),
            std::to_string(cGUIMaster::kMaxObjectLevels));
    return;
  }
  H->setState(SRC_NOLINEANDNOEXCEPTABLE);
  jMethodPtr target = initVars;
  cSrcHandler* T = H;
  int parts = 1;
  for (cGUIObject* object : collectTimerObjects(GuiMaster.getAllObjects())) {
    if (!codeAssist && instructionCount(*T) > kControlInstructionsPerMethod) {
      jMethodPtr next = newControlMethod(*cls, ++parts);
      cSrcHandler* N = next ? contextOf(*next) : nullptr;
      if (N) {
        H->addOpCode(ALOAD_0);
        ex_.myMetCall.callMethod4(*H, *next, false);
        if (T != H) T->setState(SRC_NORMAL);
        N->setState(SRC_NOLINEANDNOEXCEPTABLE);
        target = next;
        T = N;
      }
    }
    declareGUIObject(Handler, *object, *target, GuiMaster, codeAssist);
  }
  if (T != H) T->setState(SRC_NORMAL);
  if (!codeAssist) checkEventProcedures(Handler, *cls, GuiMaster);
  if (!codeAssist) {
    // The window's own fireLoaded: a procedure of the program so named is kept apart from it.
    jClassPtr window = cls;
    for (int depth = 0; window && !window->isImported && depth < 64; ++depth) window = window->SuperClass();
    if (jMethodPoolPtr fire = window ? window->getMetPoolByHash(getHash("fireLoaded")) : nullptr) {
      H->addOpCode(ALOAD_0);
      ex_.myMetCall.callMethod2(*H, fire, {}, true);
    }
  }
  H->setState(SRC_NORMAL);
}

void jFormCodeGenerator::declareGUIObject(cSrcHandler& Handler, cGUIObject& object, jMethod& initVars,
                                          cGUIMaster& master, bool codeAssist) {
  jClassPtr formCls = Handler.Class();
  cSrcHandler& H = *contextOf(initVars);
  const std::string name = object.Name();
  const TObject row = object.GetTObject();
  jClassPtr objCls = classByName(objectClassName(object), true);
  if (!objCls) {
    pushErr(Handler, "GLOBAL::MISSING_CLASS_BYGUIOBJECT", name);
    return;
  }

  ReturnFindVar ref;
  ReturnFindVar arrayRef;
  const bool isForm = row.OBaseObject && !object.ObjParent;
  const bool isMember = !isForm && object.hasIndex();
  // Names and indexes come from the document: they become field names and array bounds.
  if (!isForm && (name.size() > kMaxNameLength || !isValidIdentifier(name))) {
    pushErr(Handler, "GLOBAL::EXPECTED_IDENTIFIER", name);
    return;
  }
  if (isMember) {
    const int32_t index = indexValue(object.Index());
    if (index < 0 || index > kMaxControlIndex) {
      pushErr(Handler, "GLOBAL::EXPECTED", "Index 0 to " + std::to_string(kMaxControlIndex) + " (" + name + ")");
      return;
    }
  }
  if (isForm) {
    ref.var = initVars.getVarByName("me");
    ref.Location = LOCATION_LOCALVAR;
    if (!ref.var) return;
  }

  // The variable's class: the event connector of this control (or array) in this form.
  jClassPtr varCls = objCls;
  AddEventStruct event;
  bool withEvents = false;
  bool newArray = false;
  if (isMember) {
    arrayRef.var = formCls->getFieldByHash(getHash(name));
    arrayRef.Location = LOCATION_OWNFIELD;
    newArray = !arrayRef.var;
  }
  if (!isForm) {
    jClassRegistry* registry = currentRegistry();
    if (isMember && !newArray) {
      jClassPtr known = classByHash(arrayRef.var->objRefClassHash());
      if (known) varCls = known;
      event.EventID = static_cast<int16_t>(arrayRef.var->iWithEventsID);
      withEvents = arrayRef.var->bWithEvents;
    } else if (registry) {
      event = registry->addEventClass(formCls->Handler, formCls, objCls, name, isMember);
      jClassPtr connector = classByHash(event.EventClass);
      if (connector && connectorReady(*connector)) {
        varCls = connector;
        withEvents = true;
      }
    }
  }
  auto markEvents = [&](const jVariablePtr& v, int32_t index) {
    v->bWithEvents = withEvents;
    v->iWithEventsID = withEvents ? event.EventID : 0;
    v->iWithEventsIndex = index;
  };

  if (isMember) {
    ref.var = initVars.getHelpVariable(makeVarType(JObject, varCls->hash()));
    ref.Location = LOCATION_LOCALVAR;
    if (!ref.var) return;
    ref.var->setRefClass(varCls->hash());
    markEvents(ref.var, indexValue(object.Index()));
    if (newArray) {
      // The first member met creates the array field and, at run time, the array itself.
      arrayRef.var = newField(name, varCls->hash(), formCls->hash());
      arrayRef.var->setAryDim(0);
      markEvents(arrayRef.var, 1);
      if (!formCls->addVariable(arrayRef.var)) {
        pushErr(Handler, "GLOBAL::ALREADYEXISTS_VAR_BYCLASS", name);
        return;
      }
      if (!codeAssist) {
        H.addOpCode(ALOAD_0);
        ex_.myPush.pushNum(H, master.getLowestIndex(name));
        ex_.myPush.pushNum(H, master.getHighestIndex(name));
        ex_.myMetCall.callMethodTwiceParam(H, "VBA/VBArray", "createParamArray", makeVarType(JInteger),
                                           makeVarType(JInteger));
        H.addOpCode(CHECKCAST, H.ConstantPool->addItemClass("VBA/VBArrayObject"));
        ex_.myAssign.assignToVar(H, arrayRef);
      }
    }
  } else if (!isForm) {
    ref.var = newField(name, varCls->hash(), formCls->hash());
    ref.Location = LOCATION_OWNFIELD;
    markEvents(ref.var, -1);
    if (!formCls->addVariable(ref.var)) {
      pushErr(Handler, "GLOBAL::ALREADYEXISTS_VAR_BYCLASS", name);
      return;
    }
  }
  if (codeAssist) return;

  if (!isForm) {
    jMethodPoolPtr ctors = varCls->getConstructorMethods();
    jMethodPtr ctor = ctors ? ctors->getMethodWithOutParam() : nullptr;
    if (!ctor) {
      pushErr(Handler, "INVOKE::MISSING_CONSTRUCTOR_BYCLASS", varCls->CPName());
      return;
    }
    if (!isMember) H.addOpCode(ALOAD_0);
    H.addOpCode(NEW, H.ConstantPool->addItemClass(varCls->CPName()));
    H.addOpCode(DUP);
    H.addOpCode(INVOKESPECIAL, ctor->CPIndex(*H.ConstantPool));
    ex_.myAssign.assignToVar(H, ref);
    if (withEvents) emitSetOwner(H, *varCls, ref);
    // A timer runs on its own from the moment it is enabled, its events on the event thread while the
    // window is still being made here: it learns its window at once, so that it holds its events until
    // the window's Load has ended.
    if (row.OName == "Timer") emitBind(H, *varCls, ref, name, isMember ? indexValue(object.Index()) : -1);
  }

  jPropHandler* bag = object.getProperties();
  const int32_t count = bag ? bag->getCount() : 0;
  ex_.myPush.pushFoundVar(H, ref);
  // The Value last: it stands in the range of the designed Min and Max whatever order the file holds the
  // three in (the grid writes Value first).
  for (const bool value : {false, true}) {
    for (int32_t i = 1; i <= count; ++i) {
      std::string prop = bag->NameID(i);
      if (!isDeferredGUIProperty(prop) && (prop == "Value") == value) emitGUIPropertyValue(H, *varCls, prop, object);
    }
  }
  H.addOpCode(POP);

  if (object.ObjParent && row.OPaintID != INV_CONTROL) emitAdd(Handler, H, object, ref);

  ex_.myPush.pushFoundVar(H, ref);
  const bool window = isForm && isTopLevelWindow(row.OName);
  for (int32_t i = 1; i <= count; ++i) {
    std::string prop = bag->NameID(i);
    // A window is shown by Show (or Visible = True in code), never by being made: its designed
    // Visible would open it inside the constructor (a modal dialog would block whoever wrote New).
    if (window && prop == "Visible") continue;
    if (isDeferredGUIProperty(prop)) emitGUIPropertyValue(H, *varCls, prop, object);
  }
  H.addOpCode(POP);

  if (!isMember) return;
  // The member goes into its element of the array.
  H.addHandler();
  JVarType helperType = ex_.myPush.pushFoundVar(H, ref);
  MethodParam value{H.getAsm(), helperType};
  H.removeHandler();
  H.addHandler();
  JVarType indexType = ex_.myPush.pushNum(H, indexValue(object.Index()));
  MethodParam index{H.getAsm(), indexType};
  H.removeHandler();
  // array.setValue(index, helper)
  ex_.myPush.pushFoundVar(H, arrayRef);
  H.addAsm(index.Asm);
  H.addAsm(value.Asm);
  jClassPtr arrayCls = classByName("VBA/VBArray", false);
  jMethodPoolPtr setValue = arrayCls ? arrayCls->getMetPoolByHash(getHash("setValue")) : nullptr;
  if (setValue && setValue->Count() >= 1) ex_.myMetCall.callMethod4(H, *setValue->Item(1), false);
}

// The connector object learns its owner: setOwner(me, id[, index]).
void jFormCodeGenerator::emitSetOwner(cSrcHandler& H, jClass& connector, const ReturnFindVar& ref) {
  jMethodPtr set = ownSetOwner(connector);
  if (!set) return;
  ex_.myPush.pushFoundVar(H, ref);
  H.addOpCode(ALOAD_0);
  ex_.myPush.pushNum(H, ref.var->iWithEventsID);
  if (ref.var->iWithEventsIndex >= 0) ex_.myPush.pushNum(H, ref.var->iWithEventsIndex);
  ex_.myMetCall.callMethod4(H, *set, false);
}

// The control learns its window, name and index: zantroBind(me, name, index), as the framework binds
// every control once the window's controls all exist.
void jFormCodeGenerator::emitBind(cSrcHandler& H, jClass& cls, const ReturnFindVar& ref, const std::string& name,
                                  int32_t index) {
  jMethodPoolPtr pool = cls.getMetPoolByHash(getHash("zantroBind"));
  jMethodPtr bind;
  for (int32_t i = 1; pool && i <= pool->Count() && !bind; ++i) {
    jMethodPtr m = pool->Item(i);
    if (m && m->getParamAsVarType().size() == 3) bind = m;
  }
  if (!bind) return;
  ex_.myPush.pushFoundVar(H, ref);
  H.addOpCode(ALOAD_0);
  ex_.myPush.pushString(H, name);
  ex_.myPush.pushNum(H, index);
  ex_.myMetCall.callMethod4(H, *bind, false);
}

void jFormCodeGenerator::emitAdd(cSrcHandler& Handler, cSrcHandler& H, cGUIObject& object, const ReturnFindVar& ref) {
  cGUIObject* parent = object.ObjParent;
  H.addHandler();
  JVarType argType = ex_.myPush.pushFoundVar(H, ref);
  std::vector<MethodParam> args(1);
  args[0].Asm = H.getAsm();
  args[0].VarTyp = argType;
  H.removeHandler();

  const TObject parentRow = parent->GetTObject();
  if (parentRow.OBaseObject && !parent->ObjParent) {
    H.addOpCode(ALOAD_0);
  } else {
    ReturnFindVar parentRef;
    parentRef.var = Handler.Class()->getFieldByHash(getHash(parent->Name()));
    parentRef.Location = parentRef.var ? LOCATION_OWNFIELD : LOCATION_NOTFOUND;
    parentRef.iAryParamCount = -1;
    ex_.myPush.pushFoundVar(H, parentRef);
  }
  const std::string parentClassName = parentRow.OJavaID.empty() ? parent->typeName() : parentRow.OJavaID;
  jClassPtr parentCls = classByName(parentClassName, false);
  if (!parentCls) {
    pushErr(Handler, "GLOBAL::MISSING_CLASS", parentClassName);
    return;
  }
  jMethodPtr add = ex_.myMetCall.getMethodFromPool(H, parentCls->getMetPoolByHash(getHash("add")), args);
  if (!add) {
    pushErr(Handler, "INVOKE::MISSING_METHOD_BYCLASS", "add", parentCls->CPName());
    return;
  }
  ex_.myMetCall.callMethod3(H, *add, std::move(args), true, false);
  // Container.add answers the component it added; nothing uses it.
  JVariableTypes result = add->returnTyp();
  if (result == JLong || result == JDouble) H.addOpCode(POP2);
  else if (result != JVOID) H.addOpCode(POP);
}

// The procedure that sets a designed property of the class (nullptr when it has none).
static jMethodPtr designedPropertySetter(jClass& objClass, const std::string& propName) {
  // Property accessors carry a "$" in front of their names; the pool is found with or without it.
  jMethodPoolPtr pool = objClass.getMetPoolByHash(getHash(propName));
  if (!pool || !pool->isProperty()) pool = objClass.getMetPoolByHash(getHash("$" + propName));
  if (!pool || !pool->isProperty()) return nullptr;
  for (int32_t i = 1; i <= pool->Count(); ++i) {
    jMethodPtr m = pool->Item(i);
    if (m && m->returnTyp() == JVOID) return m;
  }
  return nullptr;
}

DesignedValue readDesignedValue(const std::string& text, JVariableTypes type) {
  DesignedValue read;
  const std::string t = trim(text);
  if (t.empty()) return read;
  const std::string lower = toLower(t);
  if (type == JBoolean) {
    if (lower == "true" || lower == "wahr") read.number = -1;
    else if (lower != "false" && lower != "falsch") read.fault = "neither True nor False";
    return read;
  }
  // A decimal or the grid's "&H…&".
  // Classic's 32 bits, read as a whole number above 2147483647 ("2147483663"), are its negative value, also
  // for the Long a colour property takes.
  const std::optional<double> number = readDesignedNumber(t, type == JInteger || type == JLong);
  if (number) {
    read.number = *number;
    return read;
  }
  // The designer once wrote False for a check box's, a scroll bar's, a slider's and a spinner's Value: forms
  // saved so read it, and True, as 0, as their builds did.
  const bool isNumber = type == JByte || type == JInteger || type == JLong || type == JSingle || type == JDouble ||
                           type == JCurrency;
  if (isNumber && lower != "false" && lower != "true") read.fault = "no number";
  return read;
}

std::vector<std::string> designedValuesOfNoKind(jSourceFile& file) {
  std::vector<std::string> found;
  cGUIMaster master;
  master.LoadClassProperties = false;
  master.setSourceFile(&file);
  master.refreshXML();
  for (const auto& object : master.getAllObjects()) {
    jPropHandler* bag = object ? object->getProperties() : nullptr;
    jClassPtr cls = bag ? classByName(objectClassName(*object), true) : nullptr;
    if (!cls) continue;
    for (int32_t i = 1; i <= bag->getCount(); ++i) {
      const std::string name = bag->NameID(i);
      jMethodPtr setter = designedPropertySetter(*cls, name);
      if (!setter) continue;
      const std::string value = bag->ValueID(i);
      const std::string fault = readDesignedValue(value, setter->getLastParam().Typ).fault;
      if (!fault.empty()) found.push_back(object->Name() + "." + name + " holds \"" + value + "\", which is " + fault);
    }
  }
  return found;
}

void jFormCodeGenerator::emitGUIPropertyValue(cSrcHandler& H, jClass& objClass, const std::string& propName,
                                              cGUIObject& object) {
  jMethodPtr setter = designedPropertySetter(objClass, propName);
  if (!setter) return;
  const std::string setterName = setter->CPName().size() > 1 && setter->CPName()[0] == '$'
                                     ? setter->CPName().substr(1)
                                     : setter->CPName();
  std::string text = object.getPropValueByProperty(propName);
  if (text.empty()) text = object.getPropValueByProperty(setterName);
  JVarType type = setter->getLastParam();

  // An empty value was never set: a setter called with 0 would paint controls black or disable them.
  if (text.empty() && type.Typ != JString && type.Typ != JDate) return;
  // A value that is no value of its kind (a width "abc") is not made into one of the build's choosing.
  const DesignedValue read = readDesignedValue(text, type.Typ);
  if (!read.fault.empty()) {
    if (H.src) {
      const bool first = H.src->sFirstErr.empty();
      H.src->pushErr("FORM::VALUE_OF_NO_KIND", object.Name() + "." + propName, text, read.fault);
      if (first && !H.src->sFirstErr.empty()) {
        H.src->sFirstErrObject = object.NameWithIndex();
        H.src->sFirstErrProperty = propName;
      }
    }
    return;
  }

  H.addHandler();
  MethodParam value;
  bool ok = true;
  switch (type.Typ) {
    case JString:
    case JDate: value.VarTyp = ex_.myPush.pushString(H, text); break;
    case JBoolean: value.VarTyp = ex_.myPush.pushNum(H, read.number); break;
    case JObject: {
      jClassPtr paramCls = classByHash(type.objRefClass);
      if (!paramCls) {
        pushErr(H, "GLOBAL::MISSING_CLASS_BYPROPERTY", objClass.CPName() + "." + setter->CPName());
        ok = false;
        break;
      }
      if (paramCls->hash() == platform::hashCode("VBA/IResource")) {
        jClassRegistry* registry = currentRegistry();
        std::string enumName = registry && registry->resourceEnumName ? registry->resourceEnumName()
                                                                      : std::string(jProject::ResourceDeployEnum);
        paramCls = classByName(enumName, true);
        if (!paramCls) {
          ok = false;
          break;
        }
      } else if (!paramCls->bEnumClass) {
        ok = false;
        break;
      }
      jVariablePtr member = paramCls->getFieldByHash(getHash(text));
      if (member) {
        ex_.myPush.pushStaticVar(H, member);
        value.VarTyp = member->getVarStruct();
      } else if (isNothingText(text)) {
        value.VarTyp = makeVarType(JObject, paramCls->hash());
        ex_.myPush.pushNULL(H, value.VarTyp);
      } else {
        pushErr(H, "ENUM::UNSUPPORTED_VALUE", text,
                object.Name() + "." + setterName + "(arg as " + paramCls->CPName() + ")");
        ok = false;
      }
      break;
    }
    default: value.VarTyp = ex_.myPush.pushNum(H, read.number); break;
  }
  AsmList aside = H.getAsm();
  H.removeHandler();
  if (!ok) return;
  if (setter->getParamAsVarType().size() > 1) return;
  // dup, the value, the setter: the object stays on the stack for the next property.
  value.Asm = aside;
  H.addOpCode(DUP);
  ReturnProperty prop;
  prop.bFound = true;
  prop.PropLet = setter;
  prop.PropVar = type;
  ex_.myAssign.assignToProperty(H, prop, {}, value);
}

void createDesignedFormCode(jExpression& ex, cSrcHandler& Handler, jSourceFile& SourceFile, bool codeAssist) {
  cGUIMaster master;
  master.LoadClassProperties = false;
  master.setSourceFile(&SourceFile);
  master.refreshXML();
  jFormCodeGenerator(ex).createAllGUIObject(Handler, master, codeAssist);
}

}  // namespace zantro
