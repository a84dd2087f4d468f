package VBA;

import java.lang.reflect.Field;
import java.lang.reflect.Modifier;

/**
 * Base class of the classes generated for Type blocks: records that are copied on assignment. A copy
 * copies what the record holds by value too: its nested records, its arrays and its Variants; objects
 * held by reference stay shared.
 */
public abstract class VBTypeClass implements Cloneable, java.io.Serializable {
    protected VBTypeClass() {}

    public Object clone() {
        VBTypeClass copy;
        try {
            copy = (VBTypeClass) super.clone();
        } catch (CloneNotSupportedException e) {
            throw new InternalError(e.toString());
        }
        for (Class<?> c = getClass(); c != null && c != VBTypeClass.class; c = c.getSuperclass()) {
            for (Field f : c.getDeclaredFields()) {
                if (Modifier.isStatic(f.getModifiers()) || f.getType().isPrimitive()) continue;
                try {
                    f.setAccessible(true);
                    Object v = f.get(this);
                    Object d = deepCopy(v);
                    if (d != v) f.set(copy, d);
                } catch (ReflectiveOperationException | RuntimeException e) {
                    // a field we may not touch keeps the shared value
                }
            }
        }
        return copy;
    }

    /** The record as the debugger shows it: its members with their values. */
    public String toDebugString() { return Values.debugText(this); }

    private static Object deepCopy(Object v) {
        if (v instanceof VBTypeClass) return ((VBTypeClass) v).clone();
        if (v instanceof VBArray) return ((VBArray) v).copy();
        if (v instanceof VBVariant) {
            // a copy of the Variant itself keeps its kind (a Byte); what it holds is copied when it is an array or a record
            Object held = ((VBVariant) v).held();
            Object copy = deepCopy(held);
            return copy == held ? new VBVariant(v) : new VBVariant(copy);
        }
        return v;
    }
}
