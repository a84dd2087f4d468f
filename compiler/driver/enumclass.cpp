// Value members of enumeration classes.
#include "compiler/driver/enumclass.h"

#include "compiler/context/context.h"
#include "compiler/context/opcodes.h"
#include "compiler/translator/framework.h"

namespace zantro {

namespace {

// Appends one instruction to the method's code; p1 stays 0 for instructions that take no operand.
void put(cSrcHandler& h, int32_t code, int32_t p1 = 0) { h.addOpCode(code, p1, 0, -2); }

// Adds a private field to the class and returns it, so that the caller can take its constant pool
// index for the field instructions.
jVariablePtr addField(const jClassPtr& cls, const char* name, JVariableTypes typ) {
    auto v = std::make_shared<jVariable>();
    v->setCPName(name);
    v->setTyp(typ);
    v->myAttribute = JPrivate;
    v->setOwner(cls->hash());
    cls->addVariable(v);
    return v;
}

// A method of the class with its own context; nullptr when the class model refuses it.
cSrcHandler* newMethod(const jClassPtr& cls, const char* name, const char* desc, JVariableTypes result,
                       int32_t locals) {
    jMethodPtr m = cls->createMethod(name, desc);
    if (!m) return nullptr;
    m->myReturnValue()->setTyp(result);
    // Counts local slots including the object itself: 2 for a constructor with one int or String,
    // 1 for a getter without parameters.
    m->VarCount = locals;
    return contextOf(*m);
}

// The JVM rejects a constructor that returns without having called one of its super class or its
// own class, so both generated constructors start with this.
void callBaseConstructor(cSrcHandler& h, const jClassPtr& cls) {
    jClassPtr base = cls->SuperClass();
    put(h, ALOAD_0);
    put(h, INVOKESPECIAL, h.ConstantPool->addItemMethod("<init>", "()V", base ? base->CPName() : "VBA/VBEnumClass"));
}

}  // namespace

// Gives an enumeration class a number field, a text field, a constructor for each and the methods
// that read them. Each constructor sets one field and leaves the other at the JVM default: a
// member made from a text has number 0, one made from a number has a null text.
void addEnumValueMembers(jExpression& ex, const jClassPtr& cls) {
    if (!cls || !cls->bEnumClass || !cls->ConstantPool) return;
    jMethodPoolPtr ctors = cls->getConstructorMethods();
    // The method pool counts from 1. This check precedes every change, so a class that is turned
    // down here gets no fields or methods.
    for (int32_t i = 1; ctors && i <= ctors->Count(); ++i) {
        jMethodPtr m = ctors->Item(i);
        if (m && m->CPDesc() != "()V") return;  // the base class already takes values
    }
    jVariablePtr number = addField(cls, kEnumNumberField, JInteger);
    jVariablePtr text = addField(cls, kEnumTextField, JString);
    jConstantpool& pool = *cls->ConstantPool;
    const int32_t numberRef = number->CPIndex(pool);
    const int32_t textRef = text->CPIndex(pool);

    if (cSrcHandler* h = newMethod(cls, "<init>", "(I)V", JVOID, 2)) {
        callBaseConstructor(*h, cls);
        put(*h, ALOAD_0);
        put(*h, ILOAD_1);
        put(*h, PUTFIELD, numberRef);
        put(*h, RETURN);
    }
    if (cSrcHandler* h = newMethod(cls, "<init>", "(Ljava/lang/String;)V", JVOID, 2)) {
        callBaseConstructor(*h, cls);
        put(*h, ALOAD_0);
        put(*h, ALOAD_1);
        put(*h, PUTFIELD, textRef);
        put(*h, RETURN);
    }
    if (cSrcHandler* h = newMethod(cls, "intValue", "()I", JInteger, 1)) {
        put(*h, ALOAD_0);
        put(*h, GETFIELD, numberRef);
        put(*h, IRETURN);
    }
    if (cSrcHandler* h = newMethod(cls, "longValue", "()J", JLong, 1)) {
        put(*h, ALOAD_0);
        put(*h, GETFIELD, numberRef);
        // The field is an int, so it must be widened before LRETURN, which expects a long on the
        // stack.
        put(*h, I2L);
        put(*h, LRETURN);
    }
    if (cSrcHandler* h = newMethod(cls, "doubleValue", "()D", JDouble, 1)) {
        put(*h, ALOAD_0);
        put(*h, GETFIELD, numberRef);
        put(*h, I2D);
        put(*h, DRETURN);
    }
    // A member with a text answers the text, any other its number.
    if (cSrcHandler* h = newMethod(cls, "toString", "()Ljava/lang/String;", JString, 1)) {
        put(*h, ALOAD_0);
        put(*h, GETFIELD, textRef);
        // IFNULL consumes one copy, the other is the result. The jump counts from IFNULL itself: 3
        // bytes for it and 1 for ARETURN make 4, landing on POP, which drops the leftover null
        // before the number is loaded.
        put(*h, DUP);
        put(*h, IFNULL, 4);  // over the areturn
        put(*h, ARETURN);
        put(*h, POP);
        put(*h, ALOAD_0);
        put(*h, GETFIELD, numberRef);
        put(*h, INVOKESTATIC, pool.addItemMethod("valueOf", "(I)Ljava/lang/String;", "java/lang/String"));
        put(*h, ARETURN);
    }
    // Ordered by number against any member of an enumeration (and equal to nothing else's number).
    if (cSrcHandler* h = newMethod(cls, "compareTo", "(Ljava/lang/Object;)I", JInteger, 2)) {
        put(*h, ALOAD_0);
        put(*h, GETFIELD, numberRef);
        put(*h, ALOAD_1);
        // The parameter is declared as Object, so the field can be read only after this cast; an
        // object of an unrelated class ends in a ClassCastException.
        put(*h, CHECKCAST, pool.addItemClass(cls->CPName()));
        put(*h, GETFIELD, numberRef);
        put(*h, INVOKESTATIC, pool.addItemMethod("compare", "(II)I", "java/lang/Integer"));
        put(*h, IRETURN);
    }
    jClassPtr comparable = frameworkClass(kClassComparable);
    // When the framework class is not found, compareTo stays but the class does not declare the
    // interface.
    if (comparable) {
        cls->addClassInterfaceByClass(comparable);
        cls->addInterface(comparable->CPName());
    }
    (void)ex;
}

}  // namespace zantro
