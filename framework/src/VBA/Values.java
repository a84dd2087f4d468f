package VBA;

import java.math.BigDecimal;
import java.math.BigInteger;
import java.math.MathContext;
import java.math.RoundingMode;
import java.util.Calendar;
import java.util.Date;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicLong;

/** The value rules every runtime class shares: how any value becomes a number, a text, a truth or a date. */
final class Values {
    private Values() {}

    /** Days between the day the language counts dates from (30 December 1899) and 1 January 1970. */
    private static final double EPOCH_DAYS = 25569.0;
    private static final double MS_PER_DAY = 86400000.0;

    /** The value as Java takes it: a Variant's value, null for Empty and for Nothing. */
    static Object plain(Object v) { return v instanceof VBVariant ? ((VBVariant) v).getValue() : v; }

    // The value as the rules below read it: a Variant holding Nothing gives VBVariant.NOTHING, which each
    // rule meets where it meets a value it cannot read, and answers error 91 there.
    static Object held(Object v) { return v instanceof VBVariant ? ((VBVariant) v).held() : v; }

    // The same for a rule that reads a number: a member of an Enum is its number (or its text).
    static Object number(Object v) {
        v = held(v);
        return v instanceof VBEnumClass ? ((VBEnumClass) v).value() : v;
    }

    // The value as plain gives it, for a rule that reads a value: a Variant holding Nothing has none
    // (error 91), where plain would give null, which such a rule reads as Empty.
    static Object value(Object v) {
        if (held(v) == VBVariant.NOTHING) throw VBRuntimeError.objectNotSet();
        return plain(v);
    }

    /**
     * Whether the value is a control of the framework held where the build could not see it (an Object or
     * a Variant holding Option1): read as a value, it is its default property's value, as the control named
     * in the program is, on every road (a comparison, arithmetic, a conversion, a store, VarType and the Is
     * functions). The rules below ask only after the values they know, so the common values pay nothing.
     */
    static boolean isControl(Object v) {
        return v instanceof VB.IZantroControl && TEXT_OF_CLASS.get(v.getClass()) == CONTROL;
    }

    /** A held control's default property's value (error 438 for a kind without one); any other value itself. */
    static Object controlValue(Object v) { return isControl(v) ? VB.ControlValues.defaultValue(v) : v; }

    // --- numbers -----------------------------------------------------------------------------------

    static double toDouble(Object v) {
        v = number(v);
        if (v == null) return 0;
        if (v instanceof Double) return (Double) v;
        if (v instanceof Number) return javaNumber((Number) v);
        if (v instanceof Boolean) return ((Boolean) v) ? -1 : 0;
        if (v instanceof Character) return (Character) v;
        if (v instanceof Date) return dateToNumber((Date) v);
        if (v instanceof String) {
            Double d = parseNumber((String) v);
            if (d != null) return d;
            if (isDecimalBeyondRange((String) v)) throw VBRuntimeError.overflow(v);
            throw VBRuntimeError.typeMismatch(v);
        }
        if (isControl(v)) return toDouble(VB.ControlValues.defaultValue(v));
        throw VBRuntimeError.typeMismatch(v);
    }

    // A number of Java's as the language reads it: a Byte is 0 to 255 (the JVM's byte is signed), and a
    // number beyond the range of a Double (a BigDecimal of 1E+400) overflows instead of becoming Infinity.
    private static double javaNumber(Number n) {
        if (n instanceof Byte) return n.byteValue() & 0xFF;
        double d = n.doubleValue();
        if (Double.isInfinite(d) && !(n instanceof Float)) throw VBRuntimeError.overflow(n);
        return d;
    }

    /** Rounds to the nearest whole number, halves to the even one, as the language's integer conversions do. */
    static long toLong(Object v) {
        v = number(v);
        if (v instanceof Long || v instanceof Integer || v instanceof Short) return ((Number) v).longValue();
        if (v instanceof Number && !(v instanceof Double)) {
            if (v instanceof Byte) return ((Byte) v) & 0xFF;
            if (v instanceof VBCurrency) return ((VBCurrency) v).longValue();
            // Java's exact numbers keep every digit, where a Double would round them beyond 2^53.
            if (v instanceof BigInteger || v instanceof BigDecimal || v instanceof AtomicLong || v instanceof AtomicInteger) {
                return exactWhole((Number) v);
            }
        }
        if (v instanceof String) {
            // A whole number is read from its digits: through a Double it would lose those beyond 2^53.
            Long whole = wholeNumber((String) v);
            if (whole != null) return whole;
        }
        if (isControl(v)) return toLong(VB.ControlValues.defaultValue(v));
        double d = toDouble(v);
        double r = Math.rint(d);
        if (Double.isNaN(r) || r < -9.223372036854775808E18 || r >= 9.223372036854775808E18) throw VBRuntimeError.overflow(v);
        return (long) r;
    }

    private static long exactWhole(Number n) {
        if (n instanceof AtomicLong || n instanceof AtomicInteger) return n.longValue();
        BigInteger whole = n instanceof BigDecimal ? ((BigDecimal) n).setScale(0, RoundingMode.HALF_EVEN).toBigInteger()
                                                   : (BigInteger) n;
        if (whole.bitLength() > 63) throw VBRuntimeError.overflow(n);
        return whole.longValue();
    }

    /**
     * The Long a text holds when it is a whole decimal number (sign, digits), else null; an Overflow error
     * when the number lies beyond the Long range.
     */
    private static Long wholeNumber(String s) {
        String t = s.trim();
        int start = !t.isEmpty() && (t.charAt(0) == '+' || t.charAt(0) == '-') ? 1 : 0;
        if (t.length() == start) return null;
        for (int i = start; i < t.length(); i++) {
            if (!isDigit(t.charAt(i))) return null;
        }
        try {
            return Long.parseLong(t);
        } catch (NumberFormatException e) {
            // beyond the Long range; as a Double "-9223372036854775809" would round onto the smallest Long
            throw VBRuntimeError.overflow(s);
        }
    }

    /**
     * The whole number a text holds when it is written as one (decimal digits with a sign, or &H and &O
     * digits) within the Long range, else null.
     */
    static Long wholeText(String s) {
        String t = s.trim();
        if (t.length() > 2 && t.charAt(0) == '&') {
            Double d = parseNumber(t);
            return d == null ? null : Long.valueOf(d.longValue());
        }
        try {
            return wholeNumber(t);
        } catch (VBRuntimeError beyondLong) {
            return null;
        }
    }

    /** A value as a Byte element: 0 to 255 (-128 to -1 are taken as the host's signed bytes). */
    static byte byteOf(Object v) {
        return byteOf(v instanceof Byte ? ((Byte) v) & 0xFF : toLong(v));
    }

    static byte byteOf(long l) {
        if (l < -128 || l > 255) throw VBRuntimeError.overflow(l);
        return (byte) l;
    }

    static int toInt(Object v) {
        long l = toLong(v);
        if (l < Integer.MIN_VALUE || l > Integer.MAX_VALUE) throw VBRuntimeError.overflow(held(v));
        return (int) l;
    }

    static boolean toBool(Object v) {
        v = held(v);
        if (v == null) return false;
        if (v instanceof Boolean) return (Boolean) v;
        if (v instanceof String) {
            String t = ((String) v).trim();
            if (t.equalsIgnoreCase("true")) return true;
            if (t.equalsIgnoreCase("false")) return false;
        }
        if (!(v instanceof Number) && isControl(v)) return toBool(VB.ControlValues.defaultValue(v));
        return toDouble(v) != 0;
    }

    static boolean isNumeric(Object v) {
        v = number(v);
        if (v == null || v instanceof Number || v instanceof Boolean) return true;
        if (v instanceof String) return parseNumber((String) v) != null;
        // (a kind without a default property has no number: it is no error to ask)
        return isControl(v) && VB.ControlValues.hasDefaultValue(v) && isNumeric(VB.ControlValues.defaultValue(v));
    }

    /**
     * A whole text as a number ("12", " -3.5e2 ", "&HFF", "&O17"), or null when it is none. A decimal
     * number beyond the range of a Double ("1e400") is none either: it is not numeric, and reading it as
     * a number is an overflow (isDecimalBeyondRange tells it apart).
     */
    static Double parseNumber(String s) {
        String t = s.trim();
        if (t.isEmpty()) return null;
        if (t.length() > 2 && t.charAt(0) == '&') {
            int radix = Character.toUpperCase(t.charAt(1)) == 'H' ? 16 : Character.toUpperCase(t.charAt(1)) == 'O' ? 8 : 0;
            if (radix == 0) return null;
            try {
                long l = Long.parseLong(t.substring(2), radix);
                // up to eight hexadecimal digits are a 32-bit Integer: &HFFFFFFFF is -1
                if (radix == 16 && t.length() <= 10 && l > Integer.MAX_VALUE) l -= 1L << 32;
                return (double) l;
            } catch (NumberFormatException e) {
                return null;
            }
        }
        if (decimalEnd(t) != t.length()) return null;
        double d = decimalValue(t);
        return Double.isInfinite(d) ? null : d;
    }

    /** Whether the text is a decimal number whose value lies beyond the range of a Double ("-1e400"). */
    private static boolean isDecimalBeyondRange(String s) {
        String t = s.trim();
        return !t.isEmpty() && decimalEnd(t) == t.length() && Double.isInfinite(decimalValue(t));
    }

    /**
     * Where the decimal number at the start of t ends (sign, digits, point, exponent with E or D), 0 when t
     * starts with none. It reads no further than the number: a text of a million characters that begins
     * with a word costs as little as the word.
     */
    private static int decimalEnd(String t) {
        int n = t.length();
        int i = 0;
        if (i < n && (t.charAt(i) == '+' || t.charAt(i) == '-')) i++;
        int digits = 0;
        for (; i < n && isDigit(t.charAt(i)); i++) digits++;
        if (i < n && t.charAt(i) == '.') {
            for (i++; i < n && isDigit(t.charAt(i)); i++) digits++;
        }
        if (digits == 0) return 0;
        if (i + 1 < n && "eEdD".indexOf(t.charAt(i)) >= 0) {
            int e = i + 1;
            if (t.charAt(e) == '+' || t.charAt(e) == '-') e++;
            int start = e;
            while (e < n && isDigit(t.charAt(e))) e++;
            if (e > start) return e;
        }
        return i;
    }

    private static boolean isDigit(char c) { return c >= '0' && c <= '9'; }

    /** The value of a whole decimal number that decimalEnd read; the host reads E but not D. */
    private static double decimalValue(String number) {
        return Double.parseDouble(number.replace('d', 'e').replace('D', 'e'));
    }

    /** The leading number of a text, blanks ignored, 0 when there is none (the Val function). */
    static double leadingNumber(String s) {
        if (s == null) return 0;
        StringBuilder b = new StringBuilder();
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') b.append(c);
        }
        String t = b.toString();
        if (t.length() > 1 && t.charAt(0) == '&') {
            char kind = Character.toUpperCase(t.charAt(1));
            int radix = kind == 'H' ? 16 : kind == 'O' ? 8 : 0;
            if (radix == 0) return 0;
            int end = 2;
            while (end < t.length() && Character.digit(t.charAt(end), radix) >= 0) end++;
            if (end == 2) return 0;
            return radixValue(t.substring(2, end), radix, s);
        }
        int end = decimalEnd(t);
        if (end == 0) return 0;
        double d = decimalValue(t.substring(0, end));
        if (Double.isInfinite(d)) throw VBRuntimeError.overflow(s);
        return d;
    }

    /**
     * The number of hexadecimal or octal digits as the literal of those digits is (&HFFFFFFFF is 4294967295,
     * not the -1 of a 32-bit text): every digit counts, the value rounded to a Double; one beyond a Double's
     * range is an overflow.
     */
    private static double radixValue(String digits, int radix, String text) {
        int first = 0;
        while (first < digits.length() - 1 && Character.digit(digits.charAt(first), radix) == 0) first++;
        // More than 1024 bits of digits lie beyond the range of a Double: no need to read them all.
        if ((digits.length() - first) * (radix == 16 ? 4 : 3) > 1026) throw VBRuntimeError.overflow(text);
        double d = new java.math.BigInteger(digits.substring(first), radix).doubleValue();
        if (Double.isInfinite(d)) throw VBRuntimeError.overflow(text);
        return d;
    }

    /** A number as the language prints it: no trailing zeros, at most the given significant digits. */
    static String numberText(double d, int digits) {
        if (Double.isNaN(d)) return "NaN";
        if (Double.isInfinite(d)) return d > 0 ? "Infinity" : "-Infinity";
        if (d == 0) return "0";
        if (digits <= 15 && Math.abs(d) < POWERS_OF_TEN[digits] && d == Math.rint(d)) return Long.toString((long) d);
        String quick = shortNumberText(d, digits);
        if (quick != null) return quick;
        BigDecimal bd = new BigDecimal(d).round(new MathContext(digits, RoundingMode.HALF_EVEN)).stripTrailingZeros();
        int exponent = bd.precision() - bd.scale() - 1;
        return numberText(bd.signum() < 0, bd.unscaledValue().abs().toString(), exponent, digits);
    }

    private static final double[] POWERS_OF_TEN = {
        1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

    /**
     * The number text from the JVM's shortest text of the double when that has no more than the wanted
     * significant digits: that text then is the double rounded to those digits, as the JVM's text is within
     * half a unit in the last place of the double, far less than half a unit of the 15th digit (normal doubles
     * only: below them the unit in the last place grows relative to the value). Null when it has more.
     */
    private static String shortNumberText(double d, int digits) {
        if (digits < 1 || digits > 15 || Math.abs(d) < Double.MIN_NORMAL || Double.isInfinite(d)) return null;
        String t = Double.toString(Math.abs(d));
        int e = t.indexOf('E');
        int exponent = e < 0 ? 0 : Integer.parseInt(t.substring(e + 1));
        String mantissa = e < 0 ? t : t.substring(0, e);
        int point = mantissa.indexOf('.');
        String all = point < 0 ? mantissa : mantissa.substring(0, point) + mantissa.substring(point + 1);
        int intDigits = point < 0 ? mantissa.length() : point;
        int first = 0;
        while (first < all.length() && all.charAt(first) == '0') first++;
        int last = all.length();
        while (last > first && all.charAt(last - 1) == '0') last--;
        if (first == last || last - first > digits) return null;
        // the first significant digit stands at 10^(intDigits - 1 - first) before the exponent
        return numberText(d < 0, all.substring(first, last), exponent + intDigits - 1 - first, digits);
    }

    /** Writes significant digits (no leading or trailing zeros) whose first stands at 10^exponent. */
    private static String numberText(boolean negative, String significant, int exponent, int digits) {
        StringBuilder b = new StringBuilder(significant.length() + 8);
        if (negative) b.append('-');
        // Below 0.0001 the text is the E form (1E-05, 9.99E-05), as classic Visual Basic writes it.
        if (exponent >= digits || exponent < -4) {
            b.append(significant.charAt(0));
            if (significant.length() > 1) b.append('.').append(significant, 1, significant.length());
            b.append('E').append(exponent < 0 ? '-' : '+');
            int e = Math.abs(exponent);
            if (e < 10) b.append('0');
            return b.append(e).toString();
        }
        if (exponent < 0) {
            b.append("0.");
            for (int i = -1; i > exponent; i--) b.append('0');
            return b.append(significant).toString();
        }
        if (significant.length() <= exponent + 1) {
            b.append(significant);
            for (int i = significant.length(); i <= exponent; i++) b.append('0');
            return b.toString();
        }
        return b.append(significant, 0, exponent + 1).append('.').append(significant, exponent + 1, significant.length()).toString();
    }

    static String floatText(float f) {
        if (Float.isNaN(f) || Float.isInfinite(f)) return numberText(f, 7);
        return numberText(new BigDecimal(Float.toString(f)).doubleValue(), 7);
    }

    // --- text ----------------------------------------------------------------------------------------

    static String toStr(Object v) {
        v = held(v);
        if (v == null) return "";
        if (v instanceof String) return (String) v;
        if (v instanceof Boolean) return ((Boolean) v) ? "True" : "False";
        if (v instanceof Double) return numberText((Double) v, 15);
        if (v instanceof Float) return floatText((Float) v);
        if (v instanceof Date) return dateText((Date) v);
        if (v instanceof Character) return String.valueOf((char) (Character) v);
        // a Byte the program gave to Java is 0 to 255, as it was (the JVM's byte is signed)
        if (v instanceof Byte) return Integer.toString((Byte) v & 0xFF);
        if (v instanceof Number) return v.toString();
        return objectText(v);
    }

    /**
     * The text of an object that is no value of the language: its own, a control's default property's (the
     * Text of a TextBox held by an Object), or none, an error.
     */
    static String objectText(Object v) {
        Object kind = TEXT_OF_CLASS.get(v.getClass());
        if (kind == OWN_TEXT) return v.toString();
        if (kind == CONTROL) return toStr(VB.ControlValues.defaultValue(v));
        return VBRuntimeError.objectAsText(v);
    }

    private static final Object OWN_TEXT = "own";
    private static final Object NO_TEXT = "none";
    private static final Object CONTROL = "control";

    // What objects of a class give as a text: a toString of their own; none where toString is Object's,
    // whose text is only the class's Java name (as of the program's own classes that declare none), or
    // Swing's description of a window; a control its default property, unless its class (a user control)
    // writes a toString of its own.
    private static final ClassValue<Object> TEXT_OF_CLASS = new ClassValue<Object>() {
        @Override
        protected Object computeValue(Class<?> type) {
            Class<?> declaring;
            try {
                declaring = type.getMethod("toString").getDeclaringClass();
            } catch (NoSuchMethodException e) {
                return OWN_TEXT;
            }
            boolean javas = declaring == Object.class || declaring.getName().startsWith("java.");
            if (javas && VB.ControlValues.isControl(type) && !isUserControl(type)) return CONTROL;
            if (declaring == Object.class) return NO_TEXT;
            if (!declaring.getName().startsWith("java.awt.")) return OWN_TEXT;
            return isOfFramework(type) ? NO_TEXT : OWN_TEXT;
        }
    };

    private static boolean isUserControl(Class<?> type) {
        for (Class<?> c = type; c != null; c = c.getSuperclass()) {
            if (c.getName().equals("VB.Usercontrol")) return true;
        }
        return false;
    }

    // A window or control of the framework, or a class of the program derived from one.
    private static boolean isOfFramework(Class<?> type) {
        for (Class<?> c = type; c != null; c = c.getSuperclass()) {
            if (c.getName().startsWith("VB.")) return true;
        }
        return false;
    }

    static String boolText(boolean b) { return b ? "True" : "False"; }

    // --- dates ---------------------------------------------------------------------------------------

    /** The day numbers of the first and the last date: 1 January 100 and 31 December 9999. */
    private static final double FIRST_DAY = -657434;
    private static final double LAST_DAY = 2958465;
    /** The years a date may have. */
    static final int FIRST_YEAR = 100;
    static final int LAST_YEAR = 9999;
    // The host's calendar switches to the Julian one before 15 October 1582; the language counts every
    // date by the Gregorian calendar.
    private static final Date ALWAYS_GREGORIAN = new Date(Long.MIN_VALUE);

    /** A calendar of the language's dates (local time), Gregorian in every year. */
    static Calendar calendar() {
        java.util.GregorianCalendar c = new java.util.GregorianCalendar();
        c.setGregorianChange(ALWAYS_GREGORIAN);
        return c;
    }

    /** A date pattern of the host (English names) that reads and writes by the language's calendar. */
    static java.text.SimpleDateFormat dateFormat(String pattern) {
        java.text.SimpleDateFormat f = new java.text.SimpleDateFormat(pattern, java.util.Locale.US);
        f.setCalendar(calendar());
        return f;
    }

    /** A year as written: 0 to 29 stand for 2000 to 2029, 30 to 99 for 1930 to 1999, any other for itself. */
    static long fullYear(long year) {
        if (year >= 0 && year < 30) return year + 2000;
        if (year >= 30 && year < 100) return year + 1900;
        return year;
    }

    /** Whether the calendar's date lies in the years a date may have (100 to 9999). */
    static boolean inYears(Calendar c) {
        int year = c.get(Calendar.YEAR);
        return c.get(Calendar.ERA) == java.util.GregorianCalendar.AD && year >= FIRST_YEAR && year <= LAST_YEAR;
    }

    /** A date as the language's day number: days since 30 December 1899, the time as the fraction. */
    static double dateToNumber(Date d) {
        double days = daysSinceDayZero(d);
        if (days < 0) {
            // before the epoch the whole part counts back while the time part still counts forward
            double whole = Math.floor(days);
            double frac = days - whole;
            return frac == 0 ? whole : whole - frac;
        }
        return days;
    }

    /**
     * The days (local time) from the start of 30 December 1899 to the date, counted on one line: before
     * that day also the time of day counts back, unlike in the day number. Differences of dates take these.
     */
    static double daysSinceDayZero(Date d) {
        Calendar c = calendar();
        c.setTime(d);
        long local = d.getTime() + c.get(Calendar.ZONE_OFFSET) + c.get(Calendar.DST_OFFSET);
        // whole milliseconds added before the one division: a time just before day 0 keeps its digits
        return (local + (long) (EPOCH_DAYS * MS_PER_DAY)) / MS_PER_DAY;
    }

    static Date numberToDate(double n) {
        // a day number is a date of the years 100 to 9999, its time of day included
        if (Double.isNaN(n) || n > LAST_DAY + 0.999999 || n < FIRST_DAY - 0.999999) throw VBRuntimeError.overflow(n);
        double days = n;
        if (n < 0 && n != Math.ceil(n)) days = Math.ceil(n) + (Math.ceil(n) - n);
        double local = (days - EPOCH_DAYS) * MS_PER_DAY;
        long ms = Math.round(local);
        Calendar c = calendar();
        c.setTimeInMillis(ms);
        c.add(Calendar.MILLISECOND, -(c.get(Calendar.ZONE_OFFSET) + c.get(Calendar.DST_OFFSET)));
        return c.getTime();
    }

    static Date toDate(Object v) {
        v = held(v);
        if (v == null) return numberToDate(0);
        if (v instanceof Date) return (Date) v;
        if (v instanceof String) {
            Date d = parseDate((String) v);
            if (d == null) throw VBRuntimeError.typeMismatch(v);
            return d;
        }
        if (v instanceof Number || v instanceof Boolean) return numberToDate(toDouble(v));
        if (isControl(v)) return toDate(VB.ControlValues.defaultValue(v));
        throw VBRuntimeError.typeMismatch(v);
    }

    private static final String[] MONTHS = {
        "january", "february", "march", "april", "may", "june", "july", "august", "september", "october",
        "november", "december",
    };
    private static final String[] WEEKDAYS = {
        "sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday",
    };

    /** The month (1 to 12) a word names, in full or by its first three letters; 0 when none. */
    private static int monthOfWord(String w) {
        for (int i = 0; i < MONTHS.length; i++) {
            if (w.equals(MONTHS[i]) || w.length() == 3 && MONTHS[i].startsWith(w)) return i + 1;
        }
        return 0;
    }

    private static boolean isWeekdayWord(String w) {
        for (String day : WEEKDAYS) {
            if (w.equals(day) || w.length() == 3 && day.startsWith(w)) return true;
        }
        return false;
    }

    /**
     * A date or time written in one of the usual forms, or null: the numbers of a date month first
     * ("1/15/2000", "1-15-2000"; day first only where the first cannot be a month, "25/12/2008", or
     * with points, "15.1.2000"), year first with four digits ("2000/01/15", "2000-01-15"), or with the
     * month's name or its abbreviation anywhere ("Jan 15 2000", "15-Jan-2000", "January 5, 2000", and
     * "Wednesday, January 5, 2000" as the Long Date writes it); a time with its colons and AM or PM. A
     * date without its year ("1/15", "Jan 15") is that day of this year, one without its day ("January
     * 2000") the first of the month; a time alone falls on 30 December 1899. A year of one or two digits
     * is one of 1930 to 2029, as in DateSerial; a date outside the years 100 to 9999 is none.
     */
    static Date parseDate(String s) {
        String t = s.trim().toLowerCase(java.util.Locale.ROOT);
        if (t.isEmpty()) return null;
        // The date's numbers (value, digits), the time's numbers, and what joined them.
        long[] nums = new long[3];
        int[] digits = new int[3];
        int count = 0;
        int[] time = new int[3];
        int timeParts = 0;
        int month = 0;          // named by a word
        int monthAt = -1;       // how many numbers stood before the month's name
        int meridian = 0;       // 1 AM, 2 PM
        boolean points = false;
        boolean parted = false;  // numbers parted by "/", "-" or "."
        boolean comma = false;
        boolean weekday = false;
        boolean afterSeparator = true; // at the start, or right after a separator
        int n = t.length();
        int i = 0;
        while (i < n) {
            char ch = t.charAt(i);
            if (ch >= '0' && ch <= '9') {
                int j = i;
                long v = 0;
                while (j < n && t.charAt(j) >= '0' && t.charAt(j) <= '9') {
                    if (j - i < 9) v = v * 10 + (t.charAt(j) - '0');
                    j++;
                }
                if (j - i > 9 || meridian != 0) return null;
                if (j < n && t.charAt(j) == ':' || timeParts > 0 && i > 0 && t.charAt(i - 1) == ':') {
                    if (timeParts == 3 || timeParts > 0 && t.charAt(i - 1) != ':') return null;
                    time[timeParts++] = (int) v;
                } else {
                    if (timeParts > 0 || count == 3) return null;
                    nums[count] = v;
                    digits[count++] = j - i;
                }
                i = j;
                if (i < n && t.charAt(i) == ':') {
                    i++;
                    if (i == n || t.charAt(i) < '0' || t.charAt(i) > '9') return null;
                }
                afterSeparator = false;
            } else if (ch >= 'a' && ch <= 'z') {
                int j = i;
                while (j < n && t.charAt(j) >= 'a' && t.charAt(j) <= 'z') j++;
                String w = t.substring(i, j);
                int m = monthOfWord(w);
                if (m != 0) {
                    if (month != 0 || timeParts > 0) return null;
                    month = m;
                    monthAt = count;
                } else if (w.equals("am") || w.equals("pm") || w.equals("a") || w.equals("p")) {
                    if (meridian != 0 || timeParts == 0 && count == 0) return null;
                    // "3 PM": the hour alone
                    if (timeParts == 0) {
                        if (count != 1 || month != 0 || weekday) return null;
                        time[timeParts++] = (int) nums[--count];
                    }
                    meridian = w.charAt(0) == 'a' ? 1 : 2;
                } else if (isWeekdayWord(w) && !weekday && count == 0 && month == 0 && timeParts == 0) {
                    weekday = true;
                } else if (w.equals("t") && count == 3 && timeParts == 0 && !afterSeparator) {
                    // between the date and the time of "2000-01-15T10:30:00"
                    afterSeparator = true;
                    i = j;
                    continue;
                } else {
                    return null;
                }
                i = j;
                afterSeparator = false;
            } else if (ch == '/' || ch == '-' || ch == '.' || ch == ',' || ch == ' ') {
                if (ch != ' ' && afterSeparator) return null;
                if (ch == '.') points = true;
                if (ch == '/' || ch == '-' || ch == '.') parted = true;
                if (ch == ',') comma = true;
                afterSeparator = ch != ' ' || afterSeparator;
                i++;
            } else {
                return null;
            }
        }
        if (afterSeparator) return null;
        // A comma stands only in a date written with its month's name or after a weekday.
        if (comma && month == 0 && !weekday) return null;
        if (weekday && month == 0 && count == 0) return null;
        // Numbers alone are a date only when parted as a date is ("1/5", not "1 5"), and with points only
        // with their year ("15.1.2000", not the number "1.5").
        if (month == 0 && count > 0 && (!parted || points && count < 3)) return null;
        int hour = 0;
        int minute = timeParts > 1 ? time[1] : 0;
        int second = timeParts > 2 ? time[2] : 0;
        if (timeParts > 0) {
            hour = time[0];
            if (meridian != 0) {
                if (hour > 12) return null;
                if (hour == 12) hour = 0;
                if (meridian == 2) hour += 12;
            }
            if (hour > 23 || minute > 59 || second > 59) return null;
        }
        long year;
        long day;
        int mon = month;
        if (month != 0) {
            if (count == 0) return null;
            if (count == 1) {
                // "January 2000" is its first day, "January 5" that day of this year
                if (digits[0] > 2 || nums[0] > 31) {
                    year = nums[0];
                    day = 1;
                } else {
                    year = thisYear();
                    day = nums[0];
                }
            } else if (count == 2) {
                boolean yearFirst = digits[0] > 2 || nums[0] > 31;
                day = yearFirst ? nums[1] : nums[0];
                year = fullYear(yearFirst ? nums[0] : nums[1], yearFirst ? digits[0] : digits[1]);
            } else {
                return null;
            }
        } else if (count == 0) {
            if (timeParts == 0) return null;
            year = 1899;
            mon = 12;
            day = 30;
        } else if (count == 1) {
            return null;
        } else if (count == 2) {
            long a = nums[0];
            long b = nums[1];
            year = thisYear();
            if (digits[1] > 2 || b > 31) {
                // "1/2000": the month of a year
                mon = (int) Math.min(a, 13);
                day = 1;
                year = fullYear(b, digits[1]);
            } else if (!points && a >= 1 && a <= 12 && b >= 1 && b <= daysIn(year, (int) a)) {
                mon = (int) a;
                day = b;
            } else {
                mon = (int) Math.min(b, 13);
                day = a;
            }
        } else if (digits[0] > 2 || nums[0] > 31) {
            year = nums[0];
            mon = (int) Math.min(nums[1], 13);
            day = nums[2];
        } else {
            year = fullYear(nums[2], digits[2]);
            boolean dayFirst = points || nums[0] > 12 && nums[1] <= 12;
            mon = (int) Math.min(dayFirst ? nums[1] : nums[0], 13);
            day = dayFirst ? nums[0] : nums[1];
        }
        if (year < FIRST_YEAR || year > LAST_YEAR || mon < 1 || mon > 12 || day < 1 || day > daysIn(year, mon)) return null;
        Calendar c = calendar();
        c.clear();
        c.set((int) year, mon - 1, (int) day, hour, minute, second);
        return c.getTime();
    }

    /** A year as written: of one or two digits one of 1930 to 2029, else itself. */
    private static long fullYear(long year, int digits) { return digits <= 2 ? fullYear(year) : year; }

    private static long thisYear() { return calendar().get(Calendar.YEAR); }

    /** The days of a month of the language's (Gregorian) calendar. */
    private static int daysIn(long year, int month) {
        if (month == 2) return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) ? 29 : 28;
        return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
    }

    /** A date as the language prints it: the date, the time, or both, leaving out what is zero. */
    static String dateText(Date d) {
        Calendar c = calendar();
        c.setTime(d);
        boolean noTime = c.get(Calendar.HOUR_OF_DAY) == 0 && c.get(Calendar.MINUTE) == 0 && c.get(Calendar.SECOND) == 0;
        boolean noDate = c.get(Calendar.YEAR) == 1899 && c.get(Calendar.MONTH) == Calendar.DECEMBER && c.get(Calendar.DAY_OF_MONTH) == 30;
        // day 0 is no date: its midnight is written as the time it is, 12:00:00 AM
        String pattern = noDate ? "h:mm:ss a" : noTime ? "M/d/yyyy" : "M/d/yyyy h:mm:ss a";
        return dateFormat(pattern).format(d);
    }

    // --- the debugger's words ---------------------------------------------------------------------------

    /** The most elements of an array the debugger's text lists. */
    private static final int DEBUG_ELEMENTS = 10;

    /**
     * A value as the debugger shows it while the program is stopped: a text in quotes, a number, a truth and
     * a date as the program prints them, Empty, an array as its element kind, bounds and first elements, a
     * record as its members.
     */
    static String debugText(Object v) { return debugText(v, 0); }

    private static String debugText(Object v, int depth) {
        v = held(v);
        if (v == null) return "Empty";
        if (v == VBVariant.NOTHING) return "Nothing";
        if (v instanceof String) return "\"" + v + "\"";
        if (v instanceof Character) return "\"" + v + "\"";
        if (v instanceof VBArray) return arrayDebugText((VBArray) v, depth);
        if (v instanceof VBTypeClass) return recordDebugText((VBTypeClass) v, depth);
        if (v instanceof Number || v instanceof Boolean || v instanceof Date) return toStr(v);
        if (v instanceof Throwable) return errorDebugText((Throwable) v);
        if (VB.ControlValues.isControl(v.getClass()) && !isUserControl(v.getClass())) return controlDebugText(v, depth);
        // any other object by its class as the program names it: never the class the build made to pass
        // a WithEvents variable's or a control's events on (Form1$Source)
        return Conversion.TypeName(v);
    }

    // A control as a control variable shows it: its kind and its default property's value.
    private static String controlDebugText(Object control, int depth) {
        String kind = VB.ControlValues.kindOf(control);
        String property = VB.ControlValues.defaultPropertyName(control);
        if (property == null) return kind;
        Object value;
        try {
            value = VB.ControlValues.defaultValue(control);
        } catch (RuntimeException e) {
            return kind;
        }
        return kind + ": " + property + " = " + debugText(value, depth + 1);
    }

    // An error caught as the program's message shows it: one of the language's by its number and text
    // ("Run-time error '11': Division by zero"), any other by its class's simple name and its text.
    private static String errorDebugText(Throwable e) {
        if (e instanceof VBRuntimeError) return e.toString();
        String text = e.getMessage();
        return e.getClass().getSimpleName() + (text == null ? "" : ": " + text);
    }

    private static String arrayDebugText(VBArray a, int depth) {
        String kind = a.getClass().getSimpleName();
        kind = kind.startsWith("VBArray") && kind.length() > 7 ? kind.substring(7) : "Variant";
        StringBuilder b = new StringBuilder(kind).append('(');
        for (int d = 1; d <= a.getDimensions(); d++) {
            if (d > 1) b.append(", ");
            b.append(a.getLBound(d)).append(" To ").append(a.getUBound(d));
        }
        b.append(')');
        // Elements of elements are only named: the text stays one line of a few values.
        if (depth > 0) return b.toString();
        java.util.List<Object> first = new java.util.ArrayList<Object>();
        boolean more = a.firstElements(first, DEBUG_ELEMENTS);
        if (first.isEmpty()) return b.toString();
        b.append(": ");
        // an element of an array of objects given none is Nothing, not Empty
        boolean objects = a instanceof VBArrayObject;
        for (int i = 0; i < first.size(); i++) {
            if (i > 0) b.append(", ");
            b.append(objects && first.get(i) == null ? "Nothing" : debugText(first.get(i), depth + 1));
        }
        if (more) b.append(", ...");
        return b.toString();
    }

    private static String recordDebugText(VBTypeClass r, int depth) {
        if (depth > 1) return "(...)";
        StringBuilder b = new StringBuilder();
        java.util.List<Class<?>> levels = new java.util.ArrayList<Class<?>>();
        for (Class<?> c = r.getClass(); c != null && c != VBTypeClass.class; c = c.getSuperclass()) levels.add(0, c);
        for (Class<?> c : levels) {
            for (java.lang.reflect.Field f : c.getDeclaredFields()) {
                if (java.lang.reflect.Modifier.isStatic(f.getModifiers()) || f.isSynthetic()) continue;
                Object value;
                try {
                    f.setAccessible(true);
                    value = f.get(r);
                    if (VBCurrency.isField(f)) value = VBCurrency.of((Long) value);
                } catch (ReflectiveOperationException | RuntimeException e) {
                    continue;
                }
                if (b.length() > 0) b.append(", ");
                // a member of an object kind given none is Nothing, not Empty (as a Variant given none is)
                boolean nothing = value == null && f.getType() != VBVariant.class && f.getType() != String.class;
                b.append(f.getName()).append(" = ").append(nothing ? "Nothing" : debugText(value, depth + 1));
            }
        }
        return depth == 0 ? b.toString() : "(" + b + ")";
    }
}
