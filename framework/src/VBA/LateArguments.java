package VBA;

import java.lang.reflect.Method;

/**
 * The overload a late-bound call reaches and the arguments it hands over: each argument is scored against
 * each parameter by the rules the compiler scores the arguments of a typed call by, and converted as the
 * typed call converts it, so that o.append c through an Object does what sb.append c does. The compiler
 * tells each argument's type in the language (see kindOf); arguments it tells nothing of (CallByName's, all
 * Variants) are taken for the types of the values they hold.
 */
final class LateArguments {
    private LateArguments() {}

    // The language's types, numbered and ordered as the compiler numbers them (the rules compare the numbers).
    static final int CHAR = 1, INTEGER = 2, BOOLEAN = 3, SINGLE = 4, LONG = 5, BYTE = 6, DOUBLE = 7, STRING = 8,
        OBJECT = 9, DATE = 10, VARIANT = 11, CURRENCY = 12, NULL = 13;
    // A parameter that takes an array (Java's or the language's): only an array of its class fits it.
    private static final int ARRAY = 100;
    // An argument that is a number computed of Variants: a Variant to a Java method, which may take it as text.
    static final int OF_VARIANTS = 101;

    /**
     * The letters by which the compiler writes each argument's type into the call, one per argument, in
     * this order of the types' numbers from CHAR: "x" marks a number computed of Variants.
     */
    static final String KIND_LETTERS = "cibflydsotvmn";

    /**
     * The letters of the values' own types, for arguments the compiler tells nothing of (CallByName's): a
     * Variant's value is of a type, and chooses the overload as that type does. Empty and Nothing stay
     * Variants.
     */
    static String kindsOf(VBVariant[] values) {
        char[] letters = new char[values.length];
        for (int i = 0; i < values.length; i++) {
            VBVariant v = values[i];
            letters[i] = v != null && v.holdsByte() ? 'y' : letterOf(v == null ? null : v.getValue());
        }
        return new String(letters);
    }

    static String kindsOf(Object[] values) {
        char[] letters = new char[values.length];
        for (int i = 0; i < values.length; i++) letters[i] = letterOf(Values.plain(values[i]));
        return new String(letters);
    }

    private static char letterOf(Object v) {
        if (v == null) return 'v';
        if (v instanceof Integer || v instanceof Short) return 'i';
        if (v instanceof Long) return 'l';
        if (v instanceof Double) return 'd';
        if (v instanceof Float) return 'f';
        if (v instanceof VBCurrency) return 'm';
        if (v instanceof Boolean) return 'b';
        if (v instanceof String) return 's';
        if (v instanceof java.util.Date) return 't';
        if (v instanceof Character) return 'c';
        if (v instanceof Byte) return 'y';
        return 'o';
    }

    /** The type of the argument at that place that a text of the compiler's letters names: a Variant without one. */
    static int kindOf(String kinds, int place) {
        if (kinds == null || place >= kinds.length()) return VARIANT;
        char letter = kinds.charAt(place);
        if (letter == 'x') return OF_VARIANTS;
        int at = KIND_LETTERS.indexOf(letter);
        return at < 0 ? VARIANT : at + 1;
    }

    /** How the arguments fit one overload, compared as the compiler compares the overloads of a typed call. */
    static final class Fit {
        int converted;       // arguments that need one of the language's conversions
        int convertedGrade;  // and how close those keep their values
        int javaGrade;       // how close those Java takes as they are (as is, widened, boxed)
        boolean packed;      // its last parameter takes the remaining arguments

        boolean betterThan(Fit o) {
            if (converted != o.converted) return converted < o.converted;
            if (convertedGrade != o.convertedGrade) return convertedGrade > o.convertedGrade;
            if (javaGrade != o.javaGrade) return javaGrade > o.javaGrade;
            // a list of parameters that the arguments fill one by one wins over one that packs them
            return !packed && o.packed;
        }
    }

    private static final int NO_FIT = -1;
    // Added to the grade of an argument that takes one of the language's conversions (a narrowing, a text
    // read as a number, a Variant's value) rather than one Java makes itself (none, a widening, a boxing).
    private static final int CONVERTED = 1 << 16;

    /**
     * How the arguments fit the method's parameters, null when one does not fit. The last argument is the
     * packed rest when the method takes a ParamArray (packed), an array that fits its parameter as it is.
     */
    static Fit fit(Method m, Class<?>[] types, Object[] given, String kinds, boolean packed) {
        Fit fit = new Fit();
        fit.packed = packed;
        for (int i = 0; i < given.length; i++) {
            int a = packed && i == given.length - 1 ? OBJECT : kindOf(kinds, i);
            int p = parameterType(m, types, i);
            int grade = grade(a, given[i], p, types[i]);
            if (grade == NO_FIT) return null;
            if (grade >= CONVERTED) {
                fit.converted++;
                fit.convertedGrade += grade - CONVERTED;
            } else {
                fit.javaGrade += grade;
            }
        }
        return fit;
    }

    /** The arguments as the chosen method takes them, each converted as the typed call converts it. */
    static Object[] converted(Method m, Class<?>[] types, Object[] given, String kinds, boolean packed, Method[] overloads) {
        Object[] r = new Object[given.length];
        for (int i = 0; i < given.length; i++) {
            if (packed && i == given.length - 1) {
                r[i] = given[i];
                continue;
            }
            int a = kindOf(kinds, i);
            int p = parameterType(m, types, i);
            if (a == OF_VARIANTS && p == OBJECT && types[i] == Object.class && numberElsewhere(m, i, overloads)) {
                // A number computed of Variants where the method takes a number in the same place elsewhere
                // (String.valueOf) goes as the text the program prints (5, not 5.0).
                r[i] = Values.toStr(given[i]);
                continue;
            }
            r[i] = convert(a, given[i], p, types[i]);
        }
        return r;
    }

    /**
     * Whether of two overloads that fit alike the first takes the call: the one whose parameter types read
     * first, so that the choice is the same on every run (the order Java lists a class's methods in is none).
     */
    static boolean firstOfAlike(Method m, Method best) {
        if (m.getDeclaringClass() != best.getDeclaringClass()) {
            // the object's own before what its class inherits (the caller's rule), in either order met
            if (m.getDeclaringClass().isAssignableFrom(best.getDeclaringClass())) return false;
            if (best.getDeclaringClass().isAssignableFrom(m.getDeclaringClass())) return true;
        }
        return parameterText(m).compareTo(parameterText(best)) < 0;
    }

    private static String parameterText(Method m) {
        StringBuilder t = new StringBuilder();
        for (Class<?> c : m.getParameterTypes()) t.append(c.getName()).append(';');
        return t.toString();
    }

    /** The parameter's type in the language: a long the program declares a Currency is one. */
    private static int parameterType(Method m, Class<?>[] types, int i) {
        Class<?> t = types[i];
        if (t == long.class) return VBCurrency.isPlace(m, Integer.toString(i)) ? CURRENCY : LONG;
        if (t == int.class || t == short.class) return INTEGER;
        if (t == double.class) return DOUBLE;
        if (t == float.class) return SINGLE;
        if (t == boolean.class) return BOOLEAN;
        if (t == byte.class) return BYTE;
        if (t == char.class) return CHAR;
        if (t == String.class) return STRING;
        if (t == java.util.Date.class) return DATE;
        if (t == VBVariant.class) return VARIANT;
        if (t.isArray() || IVBArray.class.isAssignableFrom(t)) return ARRAY;
        return OBJECT;
    }

    // The compiler's order of the types when one takes another's value (its priorities).
    private static int priority(int type) {
        switch (type) {
        case BOOLEAN: return 20;
        case BYTE: return 30;
        case CHAR: return 35;
        case INTEGER: return 40;
        case LONG: case CURRENCY: return 50;
        case SINGLE: return 60;
        case DOUBLE: return 70;
        case NULL: return 80;
        case STRING: return 90;
        case DATE: return 95;
        case VARIANT: return 110;
        case OBJECT: return 10;
        default: return 0;
        }
    }

    // Java's widening of one number to another; a Currency parameter takes the whole numbers as a long would.
    private static boolean widensTo(int a, int p) {
        switch (a) {
        case BYTE: case CHAR: return p == INTEGER || p == LONG || p == CURRENCY || p == SINGLE || p == DOUBLE;
        case INTEGER: return p == LONG || p == CURRENCY || p == SINGLE || p == DOUBLE;
        case LONG: return p == SINGLE || p == DOUBLE;
        case SINGLE: return p == DOUBLE;
        default: return false;
        }
    }

    // How close a Variant's value stays in a parameter of this type: its text first, then the value itself,
    // then the numbers from the widest down.
    private static int variantGrade(int p) {
        switch (p) {
        case STRING: return 99;
        case OBJECT: return 98;
        case DATE: return 95;
        case DOUBLE: return 90;
        case SINGLE: return 85;
        case CURRENCY: return 82;
        case LONG: return 80;
        case CHAR: return 75;
        case INTEGER: return 70;
        case BYTE: return 50;
        case BOOLEAN: return 40;
        default: return 1;
        }
    }

    /** The grade of one argument for one parameter, NO_FIT when it does not fit, CONVERTED added for the language's conversions. */
    private static int grade(int a, Object value, int p, Class<?> type) {
        // A Variant takes any value, an array too: its own type and a Currency closest.
        if (p == VARIANT) return a == VARIANT || a == OF_VARIANTS || a == CURRENCY ? 200 : 190;
        if (p == ARRAY || value instanceof IVBArray || value != null && value.getClass().isArray()) {
            // An array fits a parameter of its class as it is, and where Java takes any object.
            if (value == null || !type.isInstance(value)) return NO_FIT;
            return p == ARRAY ? 200 : 90;
        }
        if (a == VARIANT || a == OF_VARIANTS) {
            // the language converts the Variant's value to the type that keeps it best
            if (p == OBJECT && value != null && !type.isInstance(held(value))) return NO_FIT;
            return CONVERTED + variantGrade(p);
        }
        int score;
        if (a == p) {
            if (p != OBJECT) return 200;
            if (value != null && !type.isInstance(value)) return NO_FIT;
            // its own class first, then an interface or super class, then Object
            return value == null || type == value.getClass() ? 200 : type == Object.class ? 195 : 197;
        } else if (a == CURRENCY && p == DOUBLE) {
            // a double takes a Currency as the Double of its value, fraction and all
            return 199;
        } else if (widensTo(a, p)) {
            return 200 - priority(p);
        } else if (p == OBJECT && (a == STRING || a == DATE || a == NULL)) {
            score = type == Object.class ? 150 : 180;
        } else if (p == OBJECT && (a >= CHAR && a <= DOUBLE || a == CURRENCY)) {
            score = 120;  // boxed
        } else if (a == NULL && (p == STRING || p == DATE)) {
            return 180;
        } else {
            int pa = priority(a), pp = priority(p);
            if (a == STRING && p == CHAR) score = 96;  // a text of one letter is that letter
            // an object holding a value (a list's element) goes where its value stays whole, as a Variant's does
            else if (a == OBJECT && holdsValue(value)) score = variantGrade(p);
            else if (pp == 50 && pa < 50) score = pa;
            else if ((pp == 60 || pp == 70) && pa < 60) score = pa;
            else if (p > DOUBLE && a <= DOUBLE) score = 1;
            else score = pp;
            score += CONVERTED;
        }
        if (p == OBJECT && value != null && !type.isInstance(boxed(a, value))) return NO_FIT;
        return score;
    }

    private static boolean holdsValue(Object value) {
        return value instanceof Number || value instanceof String || value instanceof Boolean || value instanceof Character
            || value instanceof java.util.Date;
    }

    // The value a Variant hands to Java where it takes an object: a Currency as the Double of its value.
    private static Object held(Object value) {
        return value instanceof VBCurrency ? Double.valueOf(((VBCurrency) value).doubleValue()) : value;
    }

    /** A value of the language as Java receives it where it takes an object, as the typed call boxes it. */
    private static Object boxed(int a, Object value) {
        switch (a) {
        // the JVM's byte is signed: a Byte goes as Java's Byte of its bits, as the typed call hands it over
        case BYTE: return Byte.valueOf((byte) Values.toInt(value));
        case INTEGER: return Integer.valueOf(Values.toInt(value));
        case LONG: return Long.valueOf(Values.toLong(value));
        case SINGLE: return Conversion.single(Values.toDouble(value));
        case DOUBLE: return Double.valueOf(Values.toDouble(value));
        case CURRENCY: return held(value);
        case BOOLEAN: return Boolean.valueOf(Values.toBool(value));
        default: return value;
        }
    }

    private static Object convert(int a, Object v, int p, Class<?> type) {
        switch (p) {
        case ARRAY: return v;
        case VARIANT: return a == BYTE ? VBVariant.valueOf((byte) Values.toInt(v)) : VBVariant.valueOf(v);
        case OBJECT: return a == VARIANT || a == OF_VARIANTS ? checked(held(v), type) : boxed(a, v);
        case CURRENCY: return Long.valueOf(Conversion.curOf(v));
        // a Boolean the program typed is 1 for True where it becomes a number without a conversion function
        case INTEGER: return type == short.class ? Short.valueOf((short) Values.toInt(typedNumber(a, v))) : Integer.valueOf(Values.toInt(typedNumber(a, v)));
        case LONG: return Long.valueOf(Values.toLong(typedNumber(a, v)));
        case DOUBLE: return Double.valueOf(Values.toDouble(typedNumber(a, v)));
        case SINGLE: return Conversion.single(Values.toDouble(typedNumber(a, v)));
        case BYTE: return Conversion.CByte(typedNumber(a, v));
        case BOOLEAN: return Boolean.valueOf(Values.toBool(v));
        case CHAR: return letter(v);
        case STRING: return Values.toStr(v);
        case DATE: return Values.toDate(v);
        default: return v;
        }
    }

    private static Object typedNumber(int a, Object v) {
        return a == BOOLEAN && v instanceof Boolean ? Integer.valueOf((Boolean) v ? 1 : 0) : v;
    }

    private static Object checked(Object v, Class<?> type) {
        if (v == null || type.isInstance(v)) return v;
        throw VBRuntimeError.typeMismatch(v);
    }

    private static Object letter(Object v) {
        Object p = Values.plain(v);
        if (p instanceof Character) return p;
        if (p instanceof String) return VBRuntimeError.letterOf((String) p);
        return Character.valueOf((char) Values.toInt(p));
    }

    /** Whether another overload of as many parameters takes a Double or a Single at that place. */
    private static boolean numberElsewhere(Method chosen, int place, Method[] overloads) {
        int count = chosen.getParameterTypes().length;
        for (Method o : overloads) {
            if (!o.getName().equals(chosen.getName())) continue;
            Class<?>[] t = o.getParameterTypes();
            if (t.length == count && (t[place] == double.class || t[place] == float.class)) return true;
        }
        return false;
    }
}
