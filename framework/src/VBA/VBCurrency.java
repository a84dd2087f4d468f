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
    // parameter). Reflection reads a member through it. Procedures of one name (a Property Get and its
    // Let, overloads) have an entry each, told apart by the longs at the places they list.

    private static final ClassValue<java.util.Map<String, java.util.List<String[]>>> MEMBERS =
        new ClassValue<java.util.Map<String, java.util.List<String[]>>>() {
        @Override
        protected java.util.Map<String, java.util.List<String[]>> computeValue(Class<?> c) {
            java.util.Map<String, java.util.List<String[]>> members = new java.util.HashMap<String, java.util.List<String[]>>();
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
                String key = open < 0 ? entry : entry.substring(0, open) + "(";
                java.util.List<String[]> places = members.get(key);
                if (places == null) members.put(key, places = new java.util.ArrayList<String[]>());
                if (open >= 0) places.add(entry.substring(open + 1, entry.length() - 1).split(","));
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
        java.util.List<String[]> entries = MEMBERS.get(m.getDeclaringClass()).get(m.getName() + "(");
        if (entries == null) return false;
        for (String[] places : entries) {
            if (java.util.Arrays.asList(places).contains(place) && listsLongsOf(m, places)) return true;
        }
        return false;
    }

    /** Whether the method has a long at every place of the entry: the entry may be that method's. */
    private static boolean listsLongsOf(java.lang.reflect.Method m, String[] places) {
        Class<?>[] types = m.getParameterTypes();
        for (String p : places) {
            if (p.equals("r")) {
                if (m.getReturnType() != long.class) return false;
                continue;
            }
            int at;
            try {
                at = Integer.parseInt(p);
            } catch (NumberFormatException e) {
                return false;
            }
            if (at < 0 || at >= types.length || types[at] != long.class) return false;
        }
        return true;
    }

    public boolean equals(Object o) { return o instanceof VBCurrency && ((VBCurrency) o).scaled == scaled; }
    public int hashCode() { return Long.hashCode(scaled); }
    public int compareTo(VBCurrency o) { return Long.compare(scaled, o.scaled); }
}
