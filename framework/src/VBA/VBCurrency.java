package VBA;

/**
 * A Currency held as an object (in a Variant, an element of a Variant's array): a whole number of
 * ten-thousandths, as the language keeps it, so that every one of its fifteen whole and four decimal
 * digits stays exact. Generated code keeps a Currency as that long itself; Conversion has its rules.
 */
public final class VBCurrency extends Number implements Comparable<VBCurrency> {
    private static final long serialVersionUID = 1L;

    /** The value times 10,000. */
    final long scaled;

    private VBCurrency(long scaled) { this.scaled = scaled; }

    /** The Currency of a value times 10,000. */
    public static VBCurrency of(long scaled) { return new VBCurrency(scaled); }

    public long scaled() { return scaled; }

    public double doubleValue() { return Conversion.curToDbl(scaled); }
    public float floatValue() { return (float) doubleValue(); }
    public long longValue() { return Conversion.curToLng(scaled); }
    public int intValue() { return Values.toInt(this); }

    /** The language's text of the value: every digit, no trailing zero of the decimals ("0.8333", "-2.5", "7"). */
    public String toString() { return Conversion.curToStr(scaled); }

    // --- the Currency members of the program's classes ---------------------------------------------------
    //
    // A Currency field, parameter or result is a long, as a Long is: a class that has any lists them in
    // its static text "$Currency" (fields by name, procedures as "Name(r,0)": "r" the result, 0 the first
    // parameter). Reflection reads a member through it.

    private static final ClassValue<java.util.Map<String, String>> MEMBERS = new ClassValue<java.util.Map<String, String>>() {
        @Override
        protected java.util.Map<String, String> computeValue(Class<?> c) {
            java.util.Map<String, String> members = new java.util.HashMap<String, String>();
            // Looked for among the fields, not asked for by name: a class without one would throw, and the
            // debugger, which reads a record's members through here, hears of every exception thrown.
            String text = null;
            for (java.lang.reflect.Field f : c.getDeclaredFields()) {
                if (!f.getName().equals("$Currency") || f.getType() != String.class) continue;
                try {
                    f.setAccessible(true);
                    text = (String) f.get(null);
                } catch (ReflectiveOperationException | RuntimeException e) {
                    return members;
                }
            }
            if (text == null) return members;
            for (String entry : text.split(";")) {
                int open = entry.indexOf('(');
                if (open < 0) members.put(entry, "");
                else members.put(entry.substring(0, open) + "(", entry.substring(open + 1, entry.length() - 1));
            }
            return members;
        }
    };

    /** Whether a long field of the class (declared by it) is a Currency. */
    static boolean isField(java.lang.reflect.Field f) {
        return f.getType() == long.class && MEMBERS.get(f.getDeclaringClass()).containsKey(f.getName());
    }

    /** Whether a value of a method (the result, "r", or a parameter by its place) is a Currency. */
    static boolean isPlace(java.lang.reflect.Method m, String place) {
        String places = MEMBERS.get(m.getDeclaringClass()).get(m.getName() + "(");
        if (places == null) return false;
        for (String p : places.split(",")) if (p.equals(place)) return true;
        return false;
    }

    public boolean equals(Object o) { return o instanceof VBCurrency && ((VBCurrency) o).scaled == scaled; }
    public int hashCode() { return Long.hashCode(scaled); }
    public int compareTo(VBCurrency o) { return Long.compare(scaled, o.scaled); }
}
