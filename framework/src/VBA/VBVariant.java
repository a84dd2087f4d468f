package VBA;

import java.util.Date;

/**
 * A Variant value: holds a value of any type (a boxed number, a String, a Boolean, a Date, an object or a
 * runtime array), Empty when nothing was stored, Nothing when an object that is Nothing was. Compares
 * like the language's values do: numbers by value, texts by their characters, a number with a numeric
 * text by value.
 */
public class VBVariant implements java.io.Serializable, Comparable<Object> {
    private Object value;
    private double number;
    private boolean isNumber;
    // The number again as an int when it is a whole number of that range: indexes read it unconverted.
    private boolean isWhole;
    private int whole;
    private transient boolean shared;
    // A Byte is held as the Integer of its value, 0 to 255, which every reader takes as it is; only the
    // kind's name and number tell it from an Integer.
    private boolean isByte;
    // KIND_INTEGER, KIND_LONG or KIND_DOUBLE for a number in one of those boxes, else 0: the difference and
    // product an unboxed local takes are told from it without looking into the boxes.
    private byte boxKind;

    /**
     * What a Variant given Nothing holds: not null, which is Empty. Every reader of values meets it on its
     * slow road (it is no number, no text) and answers error 91 there, so the common boxes cost nothing more.
     */
    static final Object NOTHING = new Object();

    public VBVariant() {}

    public VBVariant(Object value) { take(value); }

    public VBVariant(int value) { hold(Integer.valueOf(value)); }

    public VBVariant(long value) { hold(Long.valueOf(value)); }

    public VBVariant(double value) { hold(Double.valueOf(value)); }

    public VBVariant(String value) { this.value = value; }

    public VBVariant(boolean value) { this.value = Boolean.valueOf(value); }

    // A Date stored into a Variant stays a Date: generated code boxes a value through the constructor of
    // its own type, and without this one a Date took the String constructor and became its text.
    public VBVariant(Date value) { this.value = value; }

    // A number in the common boxes (Integer, Long, Double) is kept beside its box as a double too, so the
    // arithmetic and comparisons of generated code read it without looking into the box.
    private void hold(Object v) {
        value = v;
        isByte = false;
        isNumber = v instanceof Double || v instanceof Integer || v instanceof Long;
        number = isNumber ? ((Number) v).doubleValue() : 0;
        whole = (int) number;
        isWhole = isNumber && whole == number;
        boxKind = (byte) (v instanceof Integer ? KIND_INTEGER : v instanceof Long ? KIND_LONG : v instanceof Double ? KIND_DOUBLE : 0);
    }

    // --- making Variants (the conversions of generated code call these by name) --------------------

    /** An object given to a Variant; one that is Nothing makes it hold Nothing. */
    public static VBVariant valueOf(Object value) {
        if (value instanceof VBVariant) return (VBVariant) value;
        return value == null ? HOLDS_NOTHING : new VBVariant(value);
    }

    /**
     * An object stored into a Variant without Set: its value is read, and an object that is Nothing has
     * none (error 91) as on every other road where it is read as a value.
     */
    public static VBVariant valueOfObject(Object value) {
        if (value == null) throw VBRuntimeError.objectNotSet();
        return valueOf(value);
    }

    public static VBVariant valueOf(int value) {
        return value >= CACHE_LOW && value <= CACHE_HIGH ? INTEGERS[value - CACHE_LOW] : new VBVariant(Integer.valueOf(value));
    }

    public static VBVariant valueOf(long value) {
        return value >= CACHE_LOW && value <= CACHE_HIGH ? LONGS[(int) value - CACHE_LOW] : new VBVariant(Long.valueOf(value));
    }

    /** The result of every arithmetic on Variants: small whole numbers come from the cache, without allocation. */
    public static VBVariant valueOf(double value) {
        int i = (int) value;
        // -0.0 keeps its own box: it prints and divides unlike 0.
        if (i == value && i >= CACHE_LOW && i <= CACHE_HIGH && (i != 0 || Double.doubleToRawLongBits(value) == 0)) {
            return DOUBLES[i - CACHE_LOW];
        }
        return new VBVariant(Double.valueOf(value));
    }

    public static VBVariant valueOf(float value) { return new VBVariant(Float.valueOf(value)); }

    public static VBVariant valueOf(boolean value) { return value ? TRUE : FALSE; }

    /** A Byte is 0 to 255 in the language; the JVM's byte is signed. */
    public static VBVariant valueOf(byte value) {
        int i = value & 0xFF;
        VBVariant v = BYTES[i];
        if (v == null) {
            v = shared(Integer.valueOf(i));
            v.isByte = true;
            BYTES[i] = v;
        }
        return v;
    }

    public static VBVariant valueOf(char value) { return new VBVariant(Character.valueOf(value)); }

    public static VBVariant valueOf(String value) { return new VBVariant(value); }

    public static VBVariant valueOf(Date value) { return new VBVariant(value); }

    // runtime arrays held in a Variant, one overload per array class so that every array type finds its own.
    // The Variant holds a copy, as an assignment of an array gives one: "G = t: Erase t" in a Function
    // leaves its caller the values t had.
    public static VBVariant valueOf(VBArrayInteger value) { return new VBVariant(VBArray.copyOf(value)); }
    public static VBVariant valueOf(VBArrayLong value) { return new VBVariant(VBArray.copyOf(value)); }
    public static VBVariant valueOf(VBArrayDouble value) { return new VBVariant(VBArray.copyOf(value)); }
    public static VBVariant valueOf(VBArraySingle value) { return new VBVariant(VBArray.copyOf(value)); }
    public static VBVariant valueOf(VBArrayString value) { return new VBVariant(VBArray.copyOf(value)); }
    public static VBVariant valueOf(VBArrayBoolean value) { return new VBVariant(VBArray.copyOf(value)); }
    public static VBVariant valueOf(VBArrayByte value) { return new VBVariant(VBArray.copyOf(value)); }
    public static VBVariant valueOf(VBArrayChar value) { return new VBVariant(VBArray.copyOf(value)); }
    public static VBVariant valueOf(VBArrayDate value) { return new VBVariant(VBArray.copyOf(value)); }
    public static VBVariant valueOf(VBArrayVariant value) { return new VBVariant(VBArray.copyOf(value)); }
    public static VBVariant valueOf(VBArrayObject value) { return new VBVariant(VBArray.copyOf(value)); }
    public static VBVariant valueOf(VBArray value) { return new VBVariant(VBArray.copyOf(value)); }

    /**
     * A Variant given to another place (a Variant variable, field or element, a parameter declared ByVal):
     * one that holds an array gives a copy of it, that place's own.
     */
    public static VBVariant ownArray(VBVariant v) {
        return v != null && v.value instanceof VBArray ? new VBVariant(VBArray.assigned((VBArray) v.value)) : v;
    }

    // --- shared Variants of small numbers ----------------------------------------------------------------
    //
    // Programs without declarations compute on Variants: every + makes a new Variant. Whole numbers of the
    // small range (counters, indexes, flags) are answered with shared, unchangeable Variants instead, one
    // table per boxed type, so a Double stays a Double (its type name and printing depend on it).

    private static final int CACHE_LOW = -128;
    private static final int CACHE_HIGH = 1023;
    private static final int CACHE_SIZE = CACHE_HIGH - CACHE_LOW + 1;
    private static final VBVariant[] INTEGERS = new VBVariant[CACHE_SIZE];
    private static final VBVariant[] LONGS = new VBVariant[CACHE_SIZE];
    private static final VBVariant[] DOUBLES = new VBVariant[CACHE_SIZE];
    // Filled as Bytes are stored (two threads may both fill a place: either Variant serves).
    private static final VBVariant[] BYTES = new VBVariant[256];
    private static VBVariant shared(Object value) {
        VBVariant v = new VBVariant(value);
        v.shared = true;
        return v;
    }

    private static final VBVariant TRUE = shared(Boolean.TRUE);
    private static final VBVariant FALSE = shared(Boolean.FALSE);
    private static final VBVariant HOLDS_NOTHING = shared(NOTHING);

    static {
        for (int i = CACHE_LOW; i <= CACHE_HIGH; i++) {
            INTEGERS[i - CACHE_LOW] = shared(Integer.valueOf(i));
            LONGS[i - CACHE_LOW] = shared(Long.valueOf(i));
            DOUBLES[i - CACHE_LOW] = shared(Double.valueOf(i));
        }
    }

    /** True for a shared Variant: one instance stands for its value everywhere, so it refuses to change. */
    final boolean isShared() { return shared; }

    private void checkChangeable() {
        if (shared) throw new UnsupportedOperationException("a shared Variant of a small number cannot be changed");
    }

    // What a value given as an object is to the language: a Variant's own value, a Java Byte the language's
    // Byte, 0 to 255 (the JVM's byte is signed), a Java Short an Integer.
    private static Object unwrap(Object v) {
        if (v instanceof VBVariant) return ((VBVariant) v).value;
        if (v instanceof Byte) return Integer.valueOf(((Byte) v) & 0xFF);
        if (v instanceof Short) return Integer.valueOf((Short) v);
        if (v instanceof VBEnumClass) return ((VBEnumClass) v).heldValue();
        return v;
    }

    // Holds what a value given as an object is, a Byte (of a Variant or of Java) staying a Byte.
    private void take(Object v) {
        hold(unwrap(v));
        isByte = v instanceof Byte || v instanceof VBVariant && ((VBVariant) v).isByte;
    }

    // --- setters and getters ------------------------------------------------------------------------

    public void setValInt(int v) {
        checkChangeable();
        hold(Integer.valueOf(v));
    }

    public void setValDbl(double v) {
        checkChangeable();
        hold(Double.valueOf(v));
    }

    public void setValLng(long v) {
        checkChangeable();
        hold(Long.valueOf(v));
    }

    public void setValStr(String v) {
        checkChangeable();
        hold(v);
    }

    public void setValObj(Object v) {
        checkChangeable();
        take(v);
    }

    public void setValBool(boolean v) {
        checkChangeable();
        hold(Boolean.valueOf(v));
    }


    /** The value held as Java takes it: null for Empty and for Nothing. */
    public Object getValue() {
        Object v = value;
        return v == NOTHING ? null : v;
    }

    /** The value held as the framework's rules read it: NOTHING for Nothing. */
    Object held() { return value; }

    /** Whether a Byte is held (its value is an Integer of 0 to 255). */
    boolean holdsByte() { return isByte; }

    public boolean isEmpty() { return value == null; }
    public boolean isNumeric() { return Values.isNumeric(value); }
    public boolean isArray() { return value instanceof IVBArray; }

    // The getters answer the common boxes at once and leave every other value, and every case of rounding
    // or overflow, to the shared rules. They stay small so that the JIT inlines them into generated code.
    public int getValInt() {
        if (isWhole) return whole;
        return Values.toInt(value);
    }

    public long getValLng() {
        // (a whole number of the int range needs no rounding, whichever box holds it)
        if (isWhole) return whole;
        Object v = value;
        return v instanceof Long ? ((Long) v).longValue() : Values.toLong(v);
    }

    public double getValDbl() { return isNumber ? number : Values.toDouble(value); }
    /** The value as a Currency, times 10,000. */
    public long getValCur() { return Conversion.curOf(value); }
    /** A text of one letter is that letter, as a Char takes it; any other value its character code. */
    public char getValChar() {
        Object v = value;
        return v instanceof String ? VBRuntimeError.letterOf((String) v) : (char) getValInt();
    }
    public boolean getValBool() { return Values.toBool(value); }
    public String getValStr() { return Values.toStr(value); }
    public Date getValDate() { return Values.toDate(value); }

    // --- unboxing: the value methods generated code calls ---------------------------------------------

    /** The held object itself (a runtime array, an object, a boxed value, null for Nothing), for casts to its class. */
    public Object toObject() {
        Object v = getValue();
        // A Currency goes to Java as the Double of its value, as a Currency variable does.
        return v instanceof VBCurrency ? Double.valueOf(((VBCurrency) v).doubleValue()) : v;
    }

    /**
     * A Variant compared with Is: null when it holds Nothing (or is none), the Variant itself otherwise, so
     * that Is Nothing asks what it holds.
     */
    public static Object identityOf(VBVariant v) { return v == null || v.value == NOTHING ? null : v; }

    /** The runtime array held, for bounds and elements; any other value (Empty too) is a type mismatch. */
    public IVBArray toArray() {
        if (value instanceof IVBArray) return (IVBArray) value;
        throw VBRuntimeError.typeMismatch(value);
    }

    /** The value as an Integer; a Boolean gives the language's True (-1) or False (0). */
    public int intValue() { return getValInt(); }
    public long longValue() { return getValLng(); }
    public double doubleValue() { return getValDbl(); }
    public float floatValue() { return Conversion.single(getValDbl()); }
    public byte byteValue() {
        long l = Values.toLong(value);
        if (l < 0 || l > 255) throw VBRuntimeError.overflow(value);
        return (byte) l;
    }
    public boolean booleanValue() { return Values.toBool(value); }

    public String toString() { return Values.toStr(value); }

    /** The held value as the debugger shows it (an array with its bounds and first elements). */
    public String toDebugString() { return Values.debugText(value); }

    /** Any value as the debugger shows it; a date as the program prints it. */
    public static String debugText(Object value) { return Values.debugText(value); }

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
        if (isNumber && o instanceof VBVariant && ((VBVariant) o).isNumber) return numbers(number, ((VBVariant) o).number);
        return compareValues(o, false);
    }

    // --- comparisons of generated code ------------------------------------------------------------------
    //
    // Generated code compares a Variant with a Variant, or with an Integer, Long or Double, through these
    // instead of making a Variant of the number and calling compareTo. Two numbers held in the common
    // boxes are compared at once; every other pair takes exactly the road it took before: the number
    // made a Variant by the same valueOf the conversion calls, then compareTo.

    public static int compare(VBVariant a, VBVariant b) {
        if (a.isNumber && b != null && b.isNumber) return numbers(a.number, b.number);
        return a.compareTo(b);
    }

    /** The same under Option Compare Text: two texts compare without regard to letter case. */
    public static int compareText(VBVariant a, VBVariant b) {
        if (a.isNumber && b != null && b.isNumber) return numbers(a.number, b.number);
        return a.compareValues(b, true);
    }

    /** Two values from Java compared with = under Option Compare Text: by value, texts without regard to case. */
    public boolean equalsText(Object o) {
        if (this == o) return true;
        if (!(o instanceof VBVariant) && !(o instanceof Number) && !(o instanceof String) && !(o instanceof Boolean)
            && !(o instanceof Date) && o != null) {
            return value == o;
        }
        try {
            return compareValues(o, true) == 0;
        } catch (VBRuntimeError e) {
            return false;
        }
    }

    public static int compare(VBVariant a, int b) {
        return a.isNumber ? numbers(a.number, b) : a.compareTo(valueOf(b));
    }

    public static int compare(VBVariant a, long b) {
        return a.isNumber ? numbers(a.number, b) : a.compareTo(valueOf(b));
    }

    public static int compare(VBVariant a, double b) {
        return a.isNumber ? numbers(a.number, b) : a.compareTo(valueOf(b));
    }

    /**
     * A typed Boolean beside a Variant: beside a Boolean the Variant holds it compares as a Boolean, beside
     * anything else as the number it stands for, 1 for True, as a Boolean used as a number is.
     */
    public static int compare(VBVariant a, boolean b) {
        if (a.value instanceof Boolean) return a.compareTo(valueOf(b));
        // a control held compares as its default property's value would (Option1's True as a Boolean)
        if (Values.isControl(a.value)) return compare(valueOf(Values.controlValue(a.value)), b);
        return compare(a, b ? 1 : 0);
    }

    public static int compare(boolean a, VBVariant b) {
        if (b != null && b.value instanceof Boolean) return valueOf(a).compareTo(b);
        if (b != null && Values.isControl(b.value)) return compare(a, valueOf(Values.controlValue(b.value)));
        return compare(a ? 1 : 0, b);
    }

    public static int compare(int a, VBVariant b) {
        return b != null && b.isNumber ? numbers(a, b.number) : valueOf(a).compareTo(b);
    }

    public static int compare(long a, VBVariant b) {
        return b != null && b.isNumber ? numbers(a, b.number) : valueOf(a).compareTo(b);
    }

    public static int compare(double a, VBVariant b) {
        return b != null && b.isNumber ? numbers(a, b.number) : valueOf(a).compareTo(b);
    }

    // --- Variant For counters --------------------------------------------------------------------------
    //
    // A Variant counter of whole-number bounds counts as an Integer or a Long; given another value inside
    // the loop (a fraction), it goes on from that value as a Double.

    /** Whether the counter still holds a whole number of its own kind, which generated code steps. */
    public static boolean holdsWholeCount(VBVariant v) {
        Object held = v == null ? null : v.value;
        return held instanceof Integer || held instanceof Long;
    }

    /** Whether a counter held unboxed (see KIND_*) still holds a whole number of its own kind. */
    public static boolean holdsWholeKind(int kind) { return kind == KIND_INTEGER || kind == KIND_LONG; }

    /**
     * The counter of Integer bounds after its step, while it holds a whole number: an Integer while the
     * Integer holds it, else a Long, as v + step gives (a Long wraps at its own ends, as a Long counter does,
     * and the loop ends).
     */
    public static VBVariant countStep(VBVariant v, long step) {
        long r = ((Number) v.value).longValue() + step;
        return v.value instanceof Integer && r == (int) r ? valueOf((int) r) : valueOf(r);
    }

    /** The counter given another value, after its step. */
    public static VBVariant stepCount(VBVariant v, double step) { return valueOf(Values.toDouble(v) + step); }

    /** Whether the loop runs on with the counter, as its step's sign compares it with the end. */
    public static boolean countWithin(VBVariant v, double end, double step) {
        return countWithin(Values.toDouble(v), end, step);
    }

    /** The same for a counter held unboxed, by its number. */
    public static boolean countWithin(double d, double end, double step) { return step > 0 ? d <= end : d >= end; }

    // A counter whose bounds are Variants counts in Double, as they may hold fractions. Stepped from a whole
    // count by a whole step toward a whole end, it stays whole, as the classic language keeps it: an Integer,
    // a Long beyond the Integer's range or when it was one; a Double only beyond the Long's range.

    /** The counter after its step, for bounds that are Variants. */
    public static VBVariant stepCount(VBVariant v, double step, double end) {
        Object held = v == null ? null : v.value;
        if ((held instanceof Integer || held instanceof Long) && wholeCount(step) && wholeCount(end)) {
            long w = ((Number) held).longValue();
            long s = (long) step;
            long r = w + s;
            if (!beyondLong(PLUS, w, s, r)) {
                return held instanceof Integer && r == (int) r ? valueOf((int) r) : valueOf(r);
            }
        }
        return stepCount(v, step);
    }

    /** The same for a counter held unboxed: its kind after the step, from its kind and whole number before. */
    public static int countKind(int kind, long whole, double step, double end) {
        // (the common count first: an Integer stepped by one toward an end of the Integer's range)
        if (kind == KIND_INTEGER && (step == 1 || step == -1) && end == (int) end) {
            long r = whole + (long) step;
            return r == (int) r ? KIND_INTEGER : KIND_LONG;
        }
        if ((kind == KIND_INTEGER || kind == KIND_LONG) && wholeCount(step) && wholeCount(end)) {
            long s = (long) step;
            long r = whole + s;
            if (!beyondLong(PLUS, whole, s, r)) return kind == KIND_LONG || r != (int) r ? KIND_LONG : KIND_INTEGER;
        }
        return KIND_DOUBLE;
    }

    // A whole number a Long holds (-2^63 itself left out: one test for both signs).
    private static boolean wholeCount(double d) { return Math.abs(d) < 0x1p63 && d == (long) d; }

    // --- arithmetic of generated code ------------------------------------------------------------------
    //
    // + - * \ Mod of a Variant (and unary minus, -1 * v) when no side is a Single or Double: the kinds
    // the two sides hold decide the result's. Two Integers are added at once; every other pair goes
    // through the rule table below.

    public static VBVariant plus(VBVariant a, VBVariant b) {
        Object x = a.value, y = b.value;
        if (x instanceof Integer && y instanceof Integer) return whole((long) a.whole + b.whole);
        if (a.isNumber && b.isNumber && (x instanceof Double || y instanceof Double)) return valueOf(a.number + b.number);
        return arithmetic(PLUS, x, y);
    }

    public static VBVariant minus(VBVariant a, VBVariant b) {
        Object x = a.value, y = b.value;
        if (x instanceof Integer && y instanceof Integer) return whole((long) a.whole - b.whole);
        if (a.isNumber && b.isNumber && (x instanceof Double || y instanceof Double)) return valueOf(a.number - b.number);
        return arithmetic(MINUS, x, y);
    }

    public static VBVariant times(VBVariant a, VBVariant b) {
        Object x = a.value, y = b.value;
        if (x instanceof Integer && y instanceof Integer) return whole((long) a.whole * b.whole);
        if (a.isNumber && b.isNumber && (x instanceof Double || y instanceof Double)) return valueOf(a.number * b.number);
        return arithmetic(TIMES, x, y);
    }

    /** \ of two Variants: both sides rounded as CLng rounds them; Integers give an Integer, else a Long. */
    public static VBVariant intDiv(VBVariant a, VBVariant b) { return division(false, a.value, b.value); }

    /** Mod of two Variants, rounded and typed as \ is. */
    public static VBVariant mod(VBVariant a, VBVariant b) { return division(true, a.value, b.value); }

    // The kinds a side of the arithmetic counts as, narrowest first: the result takes the wider of the two
    // sides' kinds, and a whole result beyond its kind's range the next wider kind.
    private static final int WHOLE = 0;     // Empty, Boolean, Byte, Integer, a Java Short or Byte, a whole text
    private static final int LONG = 1;      // Long, a Java Long, a whole text beyond the Integer range
    private static final int CURRENCY = 2;  // Currency
    private static final int DOUBLE = 3;    // Double, Single, Date, any other number or text

    private static final int PLUS = 0;
    private static final int MINUS = 1;
    private static final int TIMES = 2;

    private static int kindOf(Object v) {
        if (v == null || v instanceof Integer || v instanceof Boolean || v instanceof Character) return WHOLE;
        if (v instanceof Long) return LONG;
        if (v instanceof VBCurrency) return CURRENCY;
        if (v instanceof String) {
            Long l = Values.wholeText((String) v);
            if (l == null) return DOUBLE;
            return l.longValue() == l.intValue() ? WHOLE : LONG;
        }
        return DOUBLE;
    }

    // The exact value of a side of kind WHOLE or LONG.
    private static long wholeOf(Object v) {
        if (v == null) return 0;
        if (v instanceof Boolean) return ((Boolean) v) ? -1 : 0;
        if (v instanceof Character) return (Character) v;
        if (v instanceof String) return Values.wholeText((String) v);
        return ((Number) v).longValue();
    }

    private static VBVariant arithmetic(int op, Object x, Object y) {
        x = Values.controlValue(x);
        y = Values.controlValue(y);
        int kind = Math.max(kindOf(x), kindOf(y));
        if (kind == WHOLE) {
            long a = wholeOf(x), b = wholeOf(y);
            return whole(op == PLUS ? a + b : op == MINUS ? a - b : a * b);
        }
        if (kind == LONG) {
            long a = wholeOf(x), b = wholeOf(y);
            long r = wholeOf(op, a, b);
            return beyondLong(op, a, b, r) ? valueOf(fractional(op, a, b)) : valueOf(r);
        }
        if (kind == CURRENCY) return currency(op, Conversion.curOf(x), Conversion.curOf(y));
        double r = fractional(op, Values.toDouble(x), Values.toDouble(y));
        return valueOf(r);
    }

    private static double fractional(int op, double a, double b) {
        return op == PLUS ? a + b : op == MINUS ? a - b : a * b;
    }

    // A whole result of two sides of kind WHOLE: an Integer, a Long beyond the Integer's range.
    private static VBVariant whole(long r) {
        return r == (int) r ? valueOf((int) r) : valueOf(r);
    }

    // A Currency side with a Currency or whole number: exact, and Overflow beyond the range. The Variant
    // holds the Currency, its value times 10,000.
    private static VBVariant currency(int op, long a, long b) {
        long r = op == PLUS ? Conversion.CurAdd(a, b) : op == MINUS ? Conversion.CurSub(a, b) : Conversion.CurMul(a, b);
        return new VBVariant(VBCurrency.of(r));
    }

    private static VBVariant division(boolean mod, Object x, Object y) {
        x = Values.controlValue(x);
        y = Values.controlValue(y);
        long a = Values.toLong(x), b = Values.toLong(y);
        if (b == 0) throw VBRuntimeError.divisionByZero();
        long r = mod ? a % b : a / b;
        return kindOf(x) == WHOLE && kindOf(y) == WHOLE ? whole(r) : valueOf(r);
    }

    // --- Variant locals kept unboxed -----------------------------------------------------------------
    //
    // A Variant local that only ever holds numbers may be kept by generated code as a double, a kind
    // (Empty, Integer, Long or Double, the values of KIND_*) and, for the whole kinds, the exact whole
    // number; it becomes a Variant only where one is needed, through box, which gives the very Variant
    // the ordinary assignments would have stored. The double is the value as getValDbl reads it.

    public static final int KIND_EMPTY = 0;
    public static final int KIND_INTEGER = 2;
    public static final int KIND_LONG = 3;
    public static final int KIND_DOUBLE = 5;
    // What - or * of two Variants gives beside a Currency: the whole number is the Currency's value times
    // 10,000, the double its value.
    public static final int KIND_CURRENCY = 6;

    public static VBVariant box(double value, int kind, long whole) {
        if (kind == KIND_DOUBLE) return valueOf(value);
        if (kind == KIND_INTEGER) return valueOf((int) whole);
        if (kind == KIND_LONG) return valueOf(whole);
        if (kind == KIND_CURRENCY) return new VBVariant(VBCurrency.of(whole));
        return new VBVariant();
    }

    // + - * of two such locals (or one and an Integer): the kind, the double and the whole number of the
    // result, each as plus, minus and times give it. OP_* name the operator.
    public static final int OP_PLUS = PLUS;
    public static final int OP_MINUS = MINUS;
    public static final int OP_TIMES = TIMES;

    public static int kindOf(int op, int ka, long wa, int kb, long wb) {
        if (ka == KIND_DOUBLE || kb == KIND_DOUBLE) return KIND_DOUBLE;
        if (ka == KIND_CURRENCY || kb == KIND_CURRENCY) {
            wholeOf(op, ka, wa, kb, wb);  // Overflow beyond the Currency's range
            return KIND_CURRENCY;
        }
        long r = wholeOf(op, wa, wb);
        if (beyondLong(op, wa, wb, r)) return KIND_DOUBLE;
        return ka == KIND_LONG || kb == KIND_LONG || r != (int) r ? KIND_LONG : KIND_INTEGER;
    }

    public static double numberOf(int op, int ka, double na, long wa, int kb, double nb, long wb) {
        // Integers (and Empty) add and subtract exactly as doubles; only a product, a Long or a Currency
        // needs the whole numbers. (Of the kinds, only Empty and Integer give an Integer or less when
        // or'ed together.)
        if ((op != TIMES && (ka | kb) <= KIND_INTEGER) || ka == KIND_DOUBLE || kb == KIND_DOUBLE) {
            return fractional(op, na, nb);
        }
        if (ka == KIND_CURRENCY || kb == KIND_CURRENCY) return Conversion.curToDbl(wholeOf(op, ka, wa, kb, wb));
        long r = wholeOf(op, wa, wb);
        return beyondLong(op, wa, wb, r) ? fractional(op, wa, wb) : (double) r;
    }

    public static long wholeOf(int op, long wa, long wb) {
        return op == PLUS ? wa + wb : op == MINUS ? wa - wb : wa * wb;
    }

    /** The whole number of the result as its kind keeps it: a Currency's value times 10,000. */
    public static long wholeOf(int op, int ka, long wa, int kb, long wb) {
        if (ka != KIND_CURRENCY && kb != KIND_CURRENCY) return wholeOf(op, wa, wb);
        if (ka == KIND_DOUBLE || kb == KIND_DOUBLE) return 0;
        long a = ka == KIND_CURRENCY ? wa : Conversion.curOfWhole(wa), b = kb == KIND_CURRENCY ? wb : Conversion.curOfWhole(wb);
        return op == PLUS ? Conversion.CurAdd(a, b) : op == MINUS ? Conversion.CurSub(a, b) : Conversion.CurMul(a, b);
    }

    // - and * of two Variants a local kept unboxed is given: the kind, the double and the whole number of
    // the Variant minus and times make. Two Integers, or numbers beside a Double, are worked out at once;
    // every other pair takes the rule table.

    public static int kindOf(int op, VBVariant a, VBVariant b) {
        int ka = a.boxKind, kb = b.boxKind;
        if (ka == KIND_INTEGER && kb == KIND_INTEGER) {
            long r = wholeOf(op, a.whole, b.whole);
            return r == (int) r ? KIND_INTEGER : KIND_LONG;
        }
        if (ka != 0 && kb != 0 && (ka == KIND_DOUBLE || kb == KIND_DOUBLE)) return KIND_DOUBLE;
        Object r = arithmetic(op, a.value, b.value).value;
        return r instanceof Integer ? KIND_INTEGER : r instanceof Long ? KIND_LONG : r instanceof VBCurrency ? KIND_CURRENCY : KIND_DOUBLE;
    }

    public static double numberOf(int op, VBVariant a, VBVariant b) {
        int ka = a.boxKind, kb = b.boxKind;
        if (ka == KIND_INTEGER && kb == KIND_INTEGER) {
            // (a sum or difference of Integers is exact as doubles; a product may not be)
            return op == TIMES ? (double) wholeOf(op, a.whole, b.whole) : fractional(op, a.number, b.number);
        }
        if (ka != 0 && kb != 0 && (ka == KIND_DOUBLE || kb == KIND_DOUBLE)) return fractional(op, a.number, b.number);
        VBVariant r = arithmetic(op, a.value, b.value);
        return r.isNumber ? r.number : ((VBCurrency) r.value).doubleValue();
    }

    public static long wholeOf(int op, VBVariant a, VBVariant b) {
        int ka = a.boxKind, kb = b.boxKind;
        if (ka == KIND_INTEGER && kb == KIND_INTEGER) return wholeOf(op, a.whole, b.whole);
        if (ka != 0 && kb != 0 && (ka == KIND_DOUBLE || kb == KIND_DOUBLE)) return 0;
        Object r = arithmetic(op, a.value, b.value).value;
        return r instanceof VBCurrency ? ((VBCurrency) r).scaled() : r instanceof Long || r instanceof Integer ? ((Number) r).longValue() : 0;
    }

    // Whether r, the wrapped result of a op b, lies beyond the Long's range.
    private static boolean beyondLong(int op, long a, long b, long r) {
        if (op == PLUS) return ((a ^ r) & (b ^ r)) < 0;
        if (op == MINUS) return ((a ^ b) & (a ^ r)) < 0;
        if (a == (int) a && b == (int) b) return false;
        return a != 0 && (r / a != b || (a == -1 && b == Long.MIN_VALUE));
    }

    /** The Long an unboxed Variant local gives: what getValLng of its Variant answers. */
    public static long toWhole(double value, int kind, long whole) {
        if (kind == KIND_CURRENCY) return Conversion.curToLng(whole);
        return kind == KIND_INTEGER || kind == KIND_LONG || kind == KIND_EMPTY ? whole : Values.toLong(Double.valueOf(value));
    }

    /** The index an unboxed Variant local gives: what getValInt of its Variant answers. */
    public static int toIndex(double value) {
        int i = (int) value;
        return i == value ? i : Values.toInt(Double.valueOf(value));
    }

    /** Two unboxed numbers compared as the Variants holding them compare (NaN included). */
    public static int compare(double a, double b) { return numbers(a, b); }

    private int compareValues(Object o, boolean text) {
        // a control held compares as its default property's value, as the control named in the program does
        Object a = Values.controlValue(value);
        Object b = Values.controlValue(unwrap(o));
        boolean aNum = isNumberLike(a);
        boolean bNum = isNumberLike(b);
        if (a instanceof VBCurrency && b instanceof VBCurrency) return ((VBCurrency) a).compareTo((VBCurrency) b);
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
        return text ? Strings.StrCompText(Values.toStr(a), Values.toStr(b)) : Strings.StrComp(Values.toStr(a), Values.toStr(b));
    }

    private static int numbers(double a, double b) { return a < b ? -1 : a > b ? 1 : a == b ? 0 : Double.compare(a, b); }

    private static boolean isNumberLike(Object v) { return v == null || v instanceof Number || v instanceof Boolean; }
}
