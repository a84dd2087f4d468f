package VBA;

import java.util.Date;

/**
 * A Variant value: holds a value of any type (a boxed number, a String, a Boolean, a Date, an object or a
 * runtime array), Empty when nothing was stored. Compares like the language's values do: numbers by value,
 * texts by their characters, a number with a numeric text by value.
 */
public class VBVariant implements java.io.Serializable, Comparable<Object> {
    private Object value;

    public VBVariant() {}

    public VBVariant(Object value) { this.value = unwrap(value); }

    public VBVariant(int value) { this.value = Integer.valueOf(value); }

    public VBVariant(long value) { this.value = Long.valueOf(value); }

    public VBVariant(double value) { this.value = Double.valueOf(value); }

    public VBVariant(String value) { this.value = value; }

    public VBVariant(boolean value) { this.value = Boolean.valueOf(value); }

    // --- making Variants (the conversions of generated code call these by name) --------------------

    public static VBVariant valueOf(Object value) {
        return value instanceof VBVariant ? (VBVariant) value : new VBVariant(value);
    }

    public static VBVariant valueOf(int value) { return new VBVariant(Integer.valueOf(value)); }

    public static VBVariant valueOf(long value) { return new VBVariant(Long.valueOf(value)); }

    public static VBVariant valueOf(double value) { return new VBVariant(Double.valueOf(value)); }

    public static VBVariant valueOf(float value) { return new VBVariant(Float.valueOf(value)); }

    public static VBVariant valueOf(boolean value) { return new VBVariant(Boolean.valueOf(value)); }

    /** A Byte is 0 to 255 in the language; the JVM's byte is signed. */
    public static VBVariant valueOf(byte value) { return new VBVariant(Integer.valueOf(value & 0xFF)); }

    public static VBVariant valueOf(char value) { return new VBVariant(Character.valueOf(value)); }

    public static VBVariant valueOf(String value) { return new VBVariant(value); }

    public static VBVariant valueOf(Date value) { return new VBVariant(value); }

    // runtime arrays held in a Variant, one overload per array class so that every array type finds its own
    public static VBVariant valueOf(VBArrayInteger value) { return new VBVariant(value); }
    public static VBVariant valueOf(VBArrayLong value) { return new VBVariant(value); }
    public static VBVariant valueOf(VBArrayDouble value) { return new VBVariant(value); }
    public static VBVariant valueOf(VBArraySingle value) { return new VBVariant(value); }
    public static VBVariant valueOf(VBArrayString value) { return new VBVariant(value); }
    public static VBVariant valueOf(VBArrayBoolean value) { return new VBVariant(value); }
    public static VBVariant valueOf(VBArrayByte value) { return new VBVariant(value); }
    public static VBVariant valueOf(VBArrayChar value) { return new VBVariant(value); }
    public static VBVariant valueOf(VBArrayDate value) { return new VBVariant(value); }
    public static VBVariant valueOf(VBArrayVariant value) { return new VBVariant(value); }
    public static VBVariant valueOf(VBArrayObject value) { return new VBVariant(value); }
    public static VBVariant valueOf(VBArray value) { return new VBVariant(value); }

    private static Object unwrap(Object v) { return v instanceof VBVariant ? ((VBVariant) v).value : v; }

    // --- setters and getters ------------------------------------------------------------------------

    public void setValInt(int v) { value = Integer.valueOf(v); }
    public void setValDbl(double v) { value = Double.valueOf(v); }
    public void setValLng(long v) { value = Long.valueOf(v); }
    public void setValStr(String v) { value = v; }
    public void setValObj(Object v) { value = unwrap(v); }
    public void setValBool(boolean v) { value = Boolean.valueOf(v); }

    public Object getValue() { return value; }
    public boolean isEmpty() { return value == null; }
    public boolean isNumeric() { return Values.isNumeric(value); }
    public boolean isArray() { return value instanceof IVBArray; }

    public int getValInt() { return Values.toInt(value); }
    public long getValLng() { return Values.toLong(value); }
    public double getValDbl() { return Values.toDouble(value); }
    public boolean getValBool() { return Values.toBool(value); }
    public String getValStr() { return Values.toStr(value); }
    public Date getValDate() { return Values.toDate(value); }

    // --- unboxing: the value methods generated code calls ---------------------------------------------

    /** The held object itself (a runtime array, an object, a boxed value), for casts to its class. */
    public Object toObject() { return value; }

    /** The value as an Integer; a Boolean gives the language's True (-1) or False (0). */
    public int intValue() { return Values.toInt(value); }
    public long longValue() { return Values.toLong(value); }
    public double doubleValue() { return Values.toDouble(value); }
    public float floatValue() { return (float) Values.toDouble(value); }
    public byte byteValue() {
        long l = Values.toLong(value);
        if (l < 0 || l > 255) throw VBRuntimeError.overflow(value);
        return (byte) l;
    }
    public boolean booleanValue() { return Values.toBool(value); }

    public String toString() { return Values.toStr(value); }

    /** For Each over a Variant: the elements of the array (or collection) it holds. */
    public java.util.Iterator<Object> iterator() {
        if (value instanceof VBArray) return ((VBArray) value).iterator();
        if (value instanceof Iterable) {
            @SuppressWarnings("unchecked")
            java.util.Iterator<Object> it = ((Iterable<Object>) value).iterator();
            return it;
        }
        throw VBRuntimeError.typeMismatch(value);
    }

    // --- comparison -----------------------------------------------------------------------------------

    public boolean equals(Object o) {
        if (this == o) return true;
        if (!(o instanceof VBVariant) && !(o instanceof Number) && !(o instanceof String) && !(o instanceof Boolean)
            && !(o instanceof Date) && o != null) {
            return value == o;
        }
        try {
            return compareTo(o) == 0;
        } catch (VBRuntimeError e) {
            return false;
        }
    }

    public int hashCode() {
        if (Values.isNumeric(value)) return Double.valueOf(Values.toDouble(value) + 0.0).hashCode();
        return value.hashCode();
    }

    /** -1, 0 or 1. Empty is 0 beside a number and "" beside a text; a number beside a text that is no number is smaller. */
    public int compareTo(Object o) {
        Object a = value;
        Object b = unwrap(o);
        boolean aNum = isNumberLike(a);
        boolean bNum = isNumberLike(b);
        if (aNum && bNum) return numbers(Values.toDouble(a), Values.toDouble(b));
        if (a instanceof Date || b instanceof Date) {
            return numbers(Values.toDouble(Values.toDate(a)), Values.toDouble(Values.toDate(b)));
        }
        if (aNum && b instanceof String) {
            Double d = Values.parseNumber((String) b);
            if (d != null) return numbers(Values.toDouble(a), d);
            if (a != null) return -1;
        }
        if (bNum && a instanceof String) {
            Double d = Values.parseNumber((String) a);
            if (d != null) return numbers(d, Values.toDouble(b));
            if (b != null) return 1;
        }
        return Strings.StrComp(Values.toStr(a), Values.toStr(b));
    }

    private static int numbers(double a, double b) { return a < b ? -1 : a > b ? 1 : Double.compare(a + 0.0, b + 0.0); }

    private static boolean isNumberLike(Object v) { return v == null || v instanceof Number || v instanceof Boolean; }
}
