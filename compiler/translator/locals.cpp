#include "compiler/translator/locals.h"

#include "compiler/context/asmlist.h"
#include "compiler/context/vartypes.h"

namespace zantro {

namespace {

jVariablePtr addLocal(jMethod& m, const JVarType& type, const std::string& name) {
    auto var = std::make_shared<jVariable>();
    var->setVarStruct(type);
    var->setCPName(name);
    var->bHilfsVariable = true;
    var->bHilfsVariable_InUse = true;
    if (!m.addVariable(var)) return nullptr;
    return var;
}

}  // namespace

jVariablePtr declareHelperLocal(jMethod& m, const JVarType& type) {
    for (const jVariablePtr& v : m.getVarHash().items()) {
        if (!v || !v->bHilfsVariable || v->bHilfsVariable_InUse) continue;
        if (!(v->getVarStruct() == type)) continue;
        if (v->CPName().empty() || v->CPName()[0] != '$') continue;
        v->bHilfsVariable_InUse = true;
        return v;
    }
    // "$" keeps the name out of the dialect's reach: no source name can begin with it.
    return addLocal(m, type, "$h" + std::to_string(m.VarCount));
}

jVariablePtr declareHandlerRunningLocal(jMethod& m) {
    if (jVariablePtr known = m.getVarByName(kHandlerRunningLocal)) return known;
    return addLocal(m, makeVarType(JInteger), std::string(kHandlerRunningLocal));
}

jVariablePtr declareNamedLocal(jMethod& m, const JVarType& type, const std::string& name) {
    // "n%" used undeclared is the Integer n, as "Dim n%" would declare it: the suffix is no part of the
    // name (and not a character an older class file takes in one).
    const JVariableTypes suffixType = typeOfNameSuffix(name);
    if (suffixType != JUndefined) {
        JVarType typed = makeVarType(suffixType);
        typed.iAryDim = type.iAryDim;
        jVariablePtr var = addLocal(m, typed, name.substr(0, name.size() - 1));
        if (var) var->bHilfsVariable_InUse = false;
        return var;
    }
    jVariablePtr var = addLocal(m, type, name);
    if (var) var->bHilfsVariable_InUse = false;
    return var;
}

}  // namespace zantro
