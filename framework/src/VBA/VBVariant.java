package VBA;

/** A Variant value: holds a value of any type, Empty when nothing was stored. */
public class VBVariant implements java.io.Serializable, Comparable<Object> {
    private Object value;

    public VBVariant() {}

    public VBVariant(Object value) { this.value = unwrap(value); }

    public static VBVariant valueOf(Object value) {
        return value instanceof VBVariant ? (VBVariant) value : new VBVariant(value);
    }

    private static Object unwrap(Object v) { return v instanceof VBVariant ? ((VBVariant) v).value : v; }

    public void setValInt(int v) { value = Integer.valueOf(v); }
    public void setValDbl(double v) { value = Double.valueOf(v); }
    public void setValLng(long v) { value = Long.valueOf(v); }
    public void setValStr(String v) { value = v; }
    public void setValObj(Object v) { value = unwrap(v); }
    public void setValBool(boolean v) { value = Boolean.valueOf(v); }

    public Object getValue() { return value; }
    public boolean isEmpty() { return value == null; }

    public int getValInt() { return Conversion.CInt(value); }
    public long getValLng() { return Conversion.CLng(value); }
    public double getValDbl() { return Conversion.CDbl(value); }
    public boolean getValBool() { return Conversion.CBool(value); }
    public String getValStr() { return Conversion.CStr(value); }
    public java.util.Date getValDate() { return Conversion.CDate(value); }

    public String toString() { return Conversion.CStr(value); }

    public boolean equals(Object o) { return compareTo(o) == 0; }

    public int hashCode() { return value == null ? 0 : value.hashCode(); }

    public int compareTo(Object o) {
        Object other = unwrap(o);
        if (value instanceof Number && other instanceof Number) return Double.compare(((Number) value).doubleValue(), ((Number) other).doubleValue());
        return Strings.StrComp(Conversion.CStr(value), Conversion.CStr(other));
    }
}
