package VBA;

import java.util.Date;

/**
 * Conversions between the language's value types and the numeric functions, callable by name from a
 * program. Integer conversions round halves to the even number (CInt(2.5) = 2, CInt(3.5) = 4); a value
 * out of range is an Overflow error and a text that is no number a Type mismatch error. True is -1.
 */
public final class Conversion {
    private Conversion() {}

    // An object given to a conversion is read as a value: one that is Nothing has none (error 91). A
    // Variant or a text goes to its own overload, where a missing one is Empty or "".
    static Object given(Object v) {
        if (v == null) throw VBRuntimeError.objectNotSet();
        return v;
    }

    // --- CStr ----------------------------------------------------------------------------------------
    public static String CStr(Object v) { return Values.toStr(given(v)); }
    public static String CStr(VBVariant v) { return Values.toStr(v); }
    public static String CStr(String v) { return v == null ? "" : v; }
    public static String CStr(boolean v) { return Values.boolText(v); }
    public static String CStr(byte v) { return Integer.toString(v & 0xFF); }
    public static String CStr(char v) { return String.valueOf(v); }
    public static String CStr(int v) { return Integer.toString(v); }
    public static String CStr(long v) { return Long.toString(v); }
    public static String CStr(float v) { return Values.floatText(v); }
    public static String CStr(double v) { return Values.numberText(v, 15); }
    public static String CStr(Date v) { return v == null ? "" : Values.dateText(v); }

    // --- CInt ----------------------------------------------------------------------------------------
    public static int CInt(Object v) { return Values.toInt(given(v)); }
    public static int CInt(VBVariant v) { return Values.toInt(v); }
    public static int CInt(String v) { return Values.toInt(v); }
    public static int CInt(boolean v) { return v ? -1 : 0; }
    /** A Byte is 0 to 255: the JVM's signed byte read without its sign. */
    public static int CInt(byte v) { return v & 0xFF; }
    public static int CInt(char v) { return v; }
    public static int CInt(int v) { return v; }
    /** Also what a Long stored into an Integer becomes: kept free of allocation for typed loops. */
    public static int CInt(long v) {
        if (v >= Integer.MIN_VALUE && v <= Integer.MAX_VALUE) return (int) v;
        throw VBRuntimeError.overflow(Long.valueOf(v));
    }
    public static int CInt(float v) { return CInt((double) v); }
    /** Also what a number stored into an Integer becomes: kept free of allocation for typed loops. */
    public static int CInt(double v) {
        double r = Math.rint(v);
        if (r >= -2147483648.0 && r <= 2147483647.0) return (int) r;
        throw VBRuntimeError.overflow(Double.valueOf(v));
    }

    // --- CLng ----------------------------------------------------------------------------------------
    public static long CLng(Object v) { return Values.toLong(given(v)); }
    public static long CLng(VBVariant v) { return Values.toLong(v); }
    public static long CLng(String v) { return Values.toLong(v); }
    public static long CLng(boolean v) { return v ? -1 : 0; }
    public static long CLng(byte v) { return v & 0xFF; }
    public static long CLng(char v) { return v; }
    public static long CLng(int v) { return v; }
    public static long CLng(long v) { return v; }
    public static long CLng(float v) { return CLng((double) v); }
    /** Also what a number stored into a Long becomes (NaN included: an Overflow error). */
    public static long CLng(double v) {
        double r = Math.rint(v);
        if (r >= -9.223372036854775808E18 && r < 9.223372036854775808E18) return (long) r;
        throw VBRuntimeError.overflow(Double.valueOf(v));
    }

    // --- CDbl, CSng ----------------------------------------------------------------------------------
    public static double CDbl(Object v) { return Values.toDouble(given(v)); }
    public static double CDbl(VBVariant v) { return Values.toDouble(v); }
    public static double CDbl(String v) { return Values.toDouble(v); }
    public static double CDbl(boolean v) { return v ? -1 : 0; }
    public static double CDbl(byte v) { return v & 0xFF; }
    public static double CDbl(int v) { return v; }
    public static double CDbl(long v) { return v; }
    public static double CDbl(float v) { return v; }
    public static double CDbl(double v) { return v; }
    public static double CDbl(Date v) { return Values.toDouble(v); }

    public static float CSng(Object v) { return single(Values.toDouble(given(v))); }
    public static float CSng(VBVariant v) { return single(Values.toDouble(v)); }
    public static float CSng(String v) { return single(Values.toDouble(v)); }
    /** Also what a number stored into a Single becomes. */
    public static float CSng(double v) { return single(v); }

    /**
     * A Double as a Single: a value beyond the Single's range (about 3.4E+38) is Overflow, where Java's
     * conversion gives Infinity; an Infinity or NaN the program computed stays what it is.
     */
    static float single(double v) {
        float f = (float) v;
        if (Float.isInfinite(f) && !Double.isInfinite(v)) throw VBRuntimeError.overflow(Double.valueOf(v));
        return f;
    }

    // --- CCur: a Currency is a whole number of ten-thousandths, a long ---------------------------------
    // Generated code keeps a Currency as its value times 10,000, so that its whole range,
    // -922,337,203,685,477.5808 to 922,337,203,685,477.5807, is exact. These are its conversions and
    // arithmetic; a value beyond the range is Overflow.
    private static final long CUR_UNIT = 10000L;
    private static final java.math.BigInteger CUR_UNIT_BIG = java.math.BigInteger.valueOf(CUR_UNIT);

    /** Also what a number stored into a Currency becomes: four decimals, halves to the even digit. */
    public static long CCur(double v) {
        double scaled = v * 10000.0;
        double whole = Math.rint(scaled);
        // Away from a half of the last decimal the product rounds right as it is; at or near a half the
        // decimal the double stands for decides ("2.00025" is a half, whatever its binary digits).
        if (Math.abs(scaled - whole) < 0.4999 && Math.abs(scaled) < 4503599627370496.0) return (long) whole;
        if (Double.isNaN(v) || Double.isInfinite(v)) throw VBRuntimeError.overflow(Double.valueOf(v));
        return curOfDecimal(java.math.BigDecimal.valueOf(v), Double.valueOf(v));
    }
    public static long CCur(Object v) { return curOf(given(v)); }
    public static long CCur(VBVariant v) { return v == null ? 0 : curOf(v.held()); }
    public static long CCur(String v) { return curOf(v == null ? "" : v); }

    // Any value as a Currency: a Currency as it is, Java's exact numbers and a decimal text by every digit.
    static long curOf(Object v) {
        v = Values.number(v);
        if (v instanceof VBCurrency) return ((VBCurrency) v).scaled;
        if (v instanceof Integer || v instanceof Long || v instanceof Short) return curOfWhole(((Number) v).longValue());
        if (v instanceof java.math.BigDecimal) return curOfDecimal((java.math.BigDecimal) v, v);
        if (v instanceof java.math.BigInteger) return curOfDecimal(new java.math.BigDecimal((java.math.BigInteger) v), v);
        if (v instanceof java.util.concurrent.atomic.AtomicLong || v instanceof java.util.concurrent.atomic.AtomicInteger) {
            return curOfWhole(((Number) v).longValue());
        }
        if (v instanceof String) {
            java.math.BigDecimal d = decimalText((String) v);
            if (d != null) return curOfDecimal(d, v);
        }
        if (Values.isControl(v)) return curOf(VB.ControlValues.defaultValue(v));
        return CCur(Values.toDouble(v));
    }

    // A text written as a plain decimal number (sign, digits, a point, an exponent), read exactly; null for
    // every other form, which the reading of numbers takes.
    private static java.math.BigDecimal decimalText(String s) {
        String t = s.trim();
        if (t.isEmpty() || t.length() > 64) return null;
        for (int i = 0; i < t.length(); i++) {
            char c = t.charAt(i);
            boolean sign = (c == '+' || c == '-') && (i == 0 || t.charAt(i - 1) == 'e' || t.charAt(i - 1) == 'E');
            if (!(c >= '0' && c <= '9') && c != '.' && c != 'e' && c != 'E' && !sign) return null;
        }
        try {
            return new java.math.BigDecimal(t);
        } catch (NumberFormatException e) {
            return null;
        }
    }

    private static long curOfDecimal(java.math.BigDecimal d, Object shown) {
        java.math.BigInteger scaled = d.setScale(4, java.math.RoundingMode.HALF_EVEN).unscaledValue();
        if (scaled.bitLength() > 63) throw VBRuntimeError.overflow(shown);
        return scaled.longValue();
    }

    /** A whole number as a Currency. */
    public static long curOfWhole(long v) {
        if (v > Long.MAX_VALUE / CUR_UNIT || v < Long.MIN_VALUE / CUR_UNIT) throw VBRuntimeError.overflow(Long.valueOf(v));
        return v * CUR_UNIT;
    }

    /** A Currency as a Double. */
    public static double curToDbl(long c) { return c / 10000.0; }

    /** A Currency as a whole number: halves to the even one, as CLng rounds. */
    public static long curToLng(long c) {
        long q = Math.floorDiv(c, CUR_UNIT);
        long r = Math.floorMod(c, CUR_UNIT);
        if (r > 5000 || (r == 5000 && (q & 1) != 0)) q++;
        return q;
    }

    /** A Currency's text: every digit, without trailing zeros of the decimals. */
    public static String curToStr(long c) {
        long whole = c / CUR_UNIT;
        int part = (int) Math.abs(c % CUR_UNIT);
        String head = c < 0 && whole == 0 ? "-0" : Long.toString(whole);
        if (part == 0) return head;
        String digits = Integer.toString(part + 10000).substring(1);
        int end = digits.length();
        while (digits.charAt(end - 1) == '0') end--;
        return head + "." + digits.substring(0, end);
    }

    /** A Currency as a Variant holds it. */
    public static VBVariant curToVar(long c) { return new VBVariant(VBCurrency.of(c)); }

    /** Currency arithmetic: exact, and Overflow beyond the range. */
    public static long CurAdd(long a, long b) {
        long r = a + b;
        if (((a ^ r) & (b ^ r)) < 0) throw VBRuntimeError.overflow(VBCurrency.of(a));
        return r;
    }
    public static long CurSub(long a, long b) {
        long r = a - b;
        if (((a ^ b) & (a ^ r)) < 0) throw VBRuntimeError.overflow(VBCurrency.of(a));
        return r;
    }
    /** The product of two Currencies, rounded half to even to four decimals. */
    public static long CurMul(long a, long b) {
        long low = a * b;
        boolean fits = (a == (int) a && b == (int) b) || a == 0 || (low / a == b && !(a == -1 && b == Long.MIN_VALUE));
        if (fits) return scaledDown(low);
        java.math.BigInteger[] qr = java.math.BigInteger.valueOf(a).multiply(java.math.BigInteger.valueOf(b))
                                                       .divideAndRemainder(CUR_UNIT_BIG);
        java.math.BigInteger q = qr[0];
        int twice = qr[1].abs().shiftLeft(1).compareTo(CUR_UNIT_BIG);
        if (twice > 0 || (twice == 0 && q.testBit(0))) q = qr[1].signum() < 0 ? q.subtract(java.math.BigInteger.ONE) : q.add(java.math.BigInteger.ONE);
        if (q.bitLength() > 63) throw VBRuntimeError.overflow(VBCurrency.of(a));
        return q.longValue();
    }

    // p / 10,000 rounded half to even.
    private static long scaledDown(long p) {
        long q = p / CUR_UNIT;
        long r = p % CUR_UNIT;
        long twice = Math.abs(r) * 2;
        if (twice > CUR_UNIT || (twice == CUR_UNIT && (q & 1) != 0)) q += r < 0 ? -1 : 1;
        return q;
    }

    // --- CByte, CBool, CDate, CVar -------------------------------------------------------------------
    public static byte CByte(Object v) { return byteOf(given(v)); }
    public static byte CByte(VBVariant v) { return byteOf(v); }
    public static byte CByte(String v) { return byteOf(v); }
    private static byte byteOf(Object v) {
        long l = Values.toLong(v);
        if (l < 0 || l > 255) throw VBRuntimeError.overflow(Values.plain(v));
        return (byte) l;
    }
    /** Also what a number stored into a Byte becomes. */
    public static byte CByte(double v) {
        double r = Math.rint(v);
        if (r >= 0 && r <= 255) return (byte) (int) r;
        throw VBRuntimeError.overflow(Double.valueOf(v));
    }
    public static byte CByte(float v) { return CByte((double) v); }
    /** Also what an Integer or a Long stored into a Byte becomes, free of allocation as CInt(long). */
    public static byte CByte(int v) {
        if ((v & ~0xFF) == 0) return (byte) v;
        throw VBRuntimeError.overflow(Integer.valueOf(v));
    }
    public static byte CByte(long v) {
        if ((v & ~0xFFL) == 0) return (byte) v;
        throw VBRuntimeError.overflow(Long.valueOf(v));
    }

    public static boolean CBool(Object v) { return Values.toBool(given(v)); }
    public static boolean CBool(VBVariant v) { return Values.toBool(v); }
    public static boolean CBool(String v) { return Values.toBool(v); }
    public static boolean CBool(boolean v) { return v; }
    public static boolean CBool(int v) { return v != 0; }
    public static boolean CBool(long v) { return v != 0; }
    public static boolean CBool(double v) { return v != 0; }

    public static Date CDate(Object v) { return Values.toDate(given(v)); }
    public static Date CDate(VBVariant v) { return Values.toDate(v); }
    public static Date CDate(String v) { return Values.toDate(v); }
    public static Date CDate(double v) { return Values.numberToDate(v); }
    public static Date CDate(Date v) { return v; }

    public static VBVariant CVar(Object v) { return VBVariant.valueOf(v); }
    public static VBVariant CVar(VBVariant v) { return v == null ? new VBVariant() : v; }
    public static VBVariant CVar(String v) { return VBVariant.valueOf(v); }
    public static VBVariant CVar(boolean v) { return VBVariant.valueOf(v); }
    public static VBVariant CVar(int v) { return VBVariant.valueOf(v); }
    public static VBVariant CVar(long v) { return VBVariant.valueOf(v); }
    public static VBVariant CVar(double v) { return VBVariant.valueOf(v); }

    // --- Val, Str, Hex, Oct --------------------------------------------------------------------------
    /** The number a text starts with, blanks ignored: Val(" 12 34abc") = 1234, Val("abc") = 0. */
    public static double Val(String v) { return Values.leadingNumber(v); }
    public static double Val(VBVariant v) {
        Object p = Values.value(v);
        return p instanceof Number ? ((Number) p).doubleValue() : Values.leadingNumber(Values.toStr(p));
    }
    public static double Val(Object v) { return Val(VBVariant.valueOf(given(v))); }

    /**
     * A number as text with a leading blank for the sign of a number that is not negative; a fraction
     * between -1 and 1 goes without its 0 (" .25", "-.5"), as CStr keeps it.
     */
    public static String Str(double v) { return signed(v >= 0, Values.numberText(v, 15)); }
    public static String Str(float v) { return signed(v >= 0, Values.floatText(v)); }

    private static String signed(boolean notNegative, String text) {
        if (text.startsWith("0.")) text = text.substring(1);
        else if (text.startsWith("-0.")) text = "-" + text.substring(2);
        return notNegative ? " " + text : text;
    }
    public static String Str(int v) { return (v >= 0 ? " " : "") + v; }
    public static String Str(long v) { return (v >= 0 ? " " : "") + v; }
    public static String Str(VBVariant v) { return strOf(v); }
    public static String Str(String v) { return strOf(v); }
    public static String Str(Object v) { return strOf(given(v)); }
    private static String strOf(Object v) {
        Object p = Values.value(v);
        if (p == null) return " 0";
        if (p instanceof Date) return Values.dateText((Date) p);
        if (p instanceof Integer || p instanceof Long || p instanceof Short || p instanceof Byte) return Str(Values.toLong(p));
        if (p instanceof Float) return Str(((Float) p).floatValue());
        if (p instanceof Boolean) return Values.boolText((Boolean) p);
        if (p instanceof VBCurrency) return signed(((VBCurrency) p).scaled >= 0, p.toString());
        return Str(Values.toDouble(p));
    }

    public static String Str$(double v) { return Str(v); }
    public static String Str$(float v) { return Str(v); }
    public static String Str$(int v) { return Str(v); }
    public static String Str$(long v) { return Str(v); }
    public static String Str$(VBVariant v) { return Str(v); }
    public static String Str$(String v) { return Str(v); }
    public static String Str$(Object v) { return Str(v); }

    public static String Hex(long v) { return Long.toHexString(v).toUpperCase(); }
    public static String Hex(int v) { return Integer.toHexString(v).toUpperCase(); }
    // A Variant's whole number is written in the width of what it holds: an Integer (a colour read from a
    // control, a system colour -2147483633) in eight digits, as the typed Integer is, a Long in sixteen.
    public static String Hex(VBVariant v) { return holdsInteger(v) ? Hex(((Number) v.getValue()).intValue()) : Hex(Values.toLong(v)); }
    public static String Hex$(long v) { return Hex(v); }
    public static String Hex$(int v) { return Hex(v); }
    public static String Hex$(VBVariant v) { return Hex(v); }
    public static String Oct(long v) { return Long.toOctalString(v); }
    public static String Oct(int v) { return Integer.toOctalString(v); }
    public static String Oct(VBVariant v) { return holdsInteger(v) ? Oct(((Number) v.getValue()).intValue()) : Oct(Values.toLong(v)); }

    private static boolean holdsInteger(VBVariant v) {
        Object x = v == null ? null : v.getValue();
        return x instanceof Integer || x instanceof Short;
    }
    public static String Oct$(long v) { return Oct(v); }
    public static String Oct$(int v) { return Oct(v); }
    public static String Oct$(VBVariant v) { return Oct(v); }

    // --- Int and Fix (whole parts) and the numeric functions -----------------------------------------
    /** The greatest whole number not above the value: Int(-2.5) = -3. */
    public static double Int(double v) { return Math.floor(v); }
    public static float Int(float v) { return (float) Math.floor(v); }
    public static int Int(int v) { return v; }
    public static long Int(long v) { return v; }
    public static VBVariant Int(VBVariant v) { return sameKind(INT, v, 0); }
    public static double Int(String v) { return Math.floor(Values.toDouble(v)); }

    /** The whole part, cut toward zero: Fix(-2.5) = -2. */
    public static double Fix(double v) { return v < 0 ? Math.ceil(v) : Math.floor(v); }
    public static float Fix(float v) { return (float) Fix((double) v); }
    public static int Fix(int v) { return v; }
    public static long Fix(long v) { return v; }
    public static VBVariant Fix(VBVariant v) { return sameKind(FIX, v, 0); }
    public static double Fix(String v) { return Fix(Values.toDouble(v)); }

    public static int Abs(int v) {
        if (v == Integer.MIN_VALUE) throw VBRuntimeError.overflow(v);
        return Math.abs(v);
    }
    public static long Abs(long v) {
        if (v == Long.MIN_VALUE) throw VBRuntimeError.overflow(v);
        return Math.abs(v);
    }
    public static double Abs(double v) { return Math.abs(v); }
    public static float Abs(float v) { return Math.abs(v); }
    public static VBVariant Abs(VBVariant v) { return sameKind(ABS, v, 0); }
    public static double Abs(String v) { return Math.abs(Values.toDouble(v)); }

    /** -1, 0 or 1 by the sign of the value. */
    public static int Sgn(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
    public static int Sgn(int v) { return Integer.signum(v); }
    public static int Sgn(long v) { return Long.signum(v); }
    public static int Sgn(VBVariant v) { return Sgn(Values.toDouble(v)); }

    public static double Sqr(double v) {
        if (v < 0) throw VBRuntimeError.invalidCall("Sqr(" + Values.numberText(v, 15) + ")");
        return Math.sqrt(v);
    }
    public static double Sqr(VBVariant v) { return Sqr(Values.toDouble(v)); }
    public static double Sqr(String v) { return Sqr(Values.toDouble(v)); }

    public static double Atn(double v) { return Math.atan(v); }
    /** e to the power v; beyond the Double's range (v above 709.78) error 6, Overflow, not Infinity. */
    public static double Exp(double v) {
        double r = Math.exp(v);
        if (r == Double.POSITIVE_INFINITY) {
            throw new VBRuntimeError(VBRuntimeError.OVERFLOW, "Overflow: Exp(" + Values.numberText(v, 15) + ")");
        }
        return r;
    }
    public static double Log(double v) {
        if (v <= 0) throw VBRuntimeError.invalidCall("Log(" + Values.numberText(v, 15) + ")");
        return Math.log(v);
    }

    /** Rounds to whole numbers, halves to the even one: Round(2.5) = 2, Round(3.5) = 4. */
    public static VBVariant Round(VBVariant v) { return sameKind(ROUND, v, 0); }
    public static VBVariant Round(VBVariant v, int places) {
        if (places < 0) throw VBRuntimeError.invalidCall("Round(, " + places + ")");
        return sameKind(ROUND, v, places);
    }
    /** Rounds to the given decimal places, halves to the even digit. */
    public static double Round(double v, int places) {
        if (places < 0) throw VBRuntimeError.invalidCall("Round(, " + places + ")");
        if (Double.isNaN(v) || Double.isInfinite(v)) return v;
        return new java.math.BigDecimal(Double.toString(v)).setScale(places, java.math.RoundingMode.HALF_EVEN).doubleValue();
    }

    // Abs, Int, Fix and Round of a Variant (or of a Currency, which goes as one) give the kind it holds, as
    // classic Visual Basic does: an Integer stays an Integer (a Long where the Integer does not hold the
    // result), a Long a Long, a Single a Single, a Currency a Currency with every digit, the whole part of a
    // Date a Date. Empty and Boolean count as Integers; a text and any other value give the Double of its
    // value.
    private static final int ABS = 0, INT = 1, FIX = 2, ROUND = 3;

    private static VBVariant sameKind(int fn, VBVariant v, int places) {
        Object x = v == null ? null : v.held();
        if (Values.isControl(x)) return sameKind(fn, VBVariant.valueOf(VB.ControlValues.defaultValue(x)), places);
        if (x instanceof VBCurrency) return curToVar(curPart(fn, ((VBCurrency) x).scaled, places));
        if (x instanceof Integer && v.holdsByte()) return VBVariant.valueOf((byte) (int) (Integer) x);
        if (x == null || x instanceof Integer || x instanceof Boolean || x instanceof Short || x instanceof Byte) {
            long w = x == null ? 0 : x instanceof Boolean ? (((Boolean) x) ? -1 : 0) : ((Number) x).longValue();
            if (fn == ABS) w = Math.abs(w);
            return w == (int) w ? VBVariant.valueOf((int) w) : VBVariant.valueOf(w);
        }
        if (x instanceof Long) {
            long w = (Long) x;
            if (fn != ABS) return VBVariant.valueOf(w);
            return w == Long.MIN_VALUE ? VBVariant.valueOf(-(double) w) : VBVariant.valueOf(Math.abs(w));
        }
        if (x instanceof Float) {
            float f = (Float) x;
            return VBVariant.valueOf(fn == ROUND && places > 0 ? (float) Round((double) f, places) : (float) part(fn, f));
        }
        double d = Values.toDouble(v);
        // Int(Now) is the day without its time: a date.
        if (x instanceof Date && (fn == INT || fn == FIX)) return new VBVariant(Values.numberToDate(part(fn, d)));
        return VBVariant.valueOf(fn == ROUND && places > 0 ? Round(d, places) : part(fn, d));
    }

    private static double part(int fn, double d) {
        return fn == ABS ? Math.abs(d) : fn == INT ? Math.floor(d) : fn == FIX ? Fix(d) : Math.rint(d);
    }

    // The same of a Currency, its value times 10,000: exact, and Overflow where the result is beyond the
    // range (the absolute value of the lowest Currency, the highest rounded up).
    static long curPart(int fn, long c, int places) {
        if (fn == ABS) {
            if (c == Long.MIN_VALUE) throw VBRuntimeError.overflow(VBCurrency.of(c));
            return Math.abs(c);
        }
        if (fn == ROUND && places >= 4) return c;
        long unit = fn == ROUND ? POWERS_OF_TEN[4 - places] : CUR_UNIT;
        long q = fn == INT ? Math.floorDiv(c, unit) : c / unit;
        if (fn == ROUND) {
            long r = c % unit;
            long twice = Math.abs(r) * 2;
            if (twice > unit || (twice == unit && (q & 1) != 0)) q += r < 0 ? -1 : 1;
        }
        long r = q * unit;
        if (r / unit != q) throw VBRuntimeError.overflow(VBCurrency.of(c));
        return r;
    }

    private static final long[] POWERS_OF_TEN = {1L, 10L, 100L, 1000L, 10000L};

    // --- random numbers ------------------------------------------------------------------------------
    // Classic Visual Basic's generator, so that a sequence a classic program made repeatable (Rnd(-1) and then
    // Randomize n) comes out the same here: a 24-bit seed, each step seed * 1140671485 + 12820163 modulo 2^24,
    // the number the seed divided by 2^24. Without Randomize the seed starts at &H50000.
    private static final int RANDOM_MULTIPLIER = 1140671485;
    private static final int RANDOM_INCREMENT = 12820163;
    private static final int RANDOM_MASK = 0xFFFFFF;
    private static int randomSeed = 0x50000;

    /** The next random number in [0, 1). */
    public static synchronized float Rnd() {
        randomSeed = (randomSeed * RANDOM_MULTIPLIER + RANDOM_INCREMENT) & RANDOM_MASK;
        return randomSeed / (float) (1 << 24);
    }

    /**
     * Rnd(n): n &lt; 0 starts the sequence again from a seed made of n's bits as a Single (the same n gives the
     * same number), n = 0 repeats the last number, n &gt; 0 gives the next.
     */
    public static synchronized float Rnd(double n) {
        if (n == 0) return randomSeed / (float) (1 << 24);
        if (n < 0) {
            int bits = Float.floatToRawIntBits((float) n);
            randomSeed = ((bits & RANDOM_MASK) + (bits >>> 24)) & RANDOM_MASK;
        }
        return Rnd();
    }

    /** Randomize with the seconds since midnight, as classic Visual Basic takes its timer. */
    public static void Randomize() { Randomize(DateTime.Timer()); }

    /**
     * A new seed from the number: the high 32 bits of the Double, their two halves combined, replace the middle
     * two bytes of the seed, and its low byte stays. Rnd(-1) first makes the sequence of a number repeatable.
     */
    public static synchronized void Randomize(double seed) {
        int high = (int) (Double.doubleToLongBits(seed) >>> 32);
        int mixed = ((high & 0xFFFF) ^ (high >>> 16)) << 8;
        randomSeed = (randomSeed & 0xFF) | (mixed & 0xFFFF00);
    }

    // --- what a value is ------------------------------------------------------------------------------
    /** Empty is numeric (it reads as 0); an object that is Nothing is not. */
    public static boolean IsNumeric(Object v) { return v != null && Values.isNumeric(v); }
    public static boolean IsNumeric(VBVariant v) { return v == null || Values.isNumeric(v); }
    public static boolean IsNumeric(String v) { return v != null && Values.parseNumber(v) != null; }
    public static boolean IsEmpty(VBVariant v) { return v == null || v.isEmpty(); }
    public static boolean IsArray(Object v) { return Values.plain(v) instanceof IVBArray; }
    public static boolean IsArray(VBVariant v) { return IsArray((Object) v); }
    public static boolean IsDate(Object v) {
        Object p = Values.plain(v);
        if (Values.isControl(p)) return VB.ControlValues.hasDefaultValue(p) && IsDate(VB.ControlValues.defaultValue(p));
        return p instanceof Date || p instanceof String && Values.parseDate((String) p) != null;
    }
    public static boolean IsDate(VBVariant v) { return IsDate((Object) v); }
    /**
     * Whether an object is held, Nothing too; Java's numbers beyond the language's own (BigDecimal) are
     * objects. An array of any element type is a value, as are a Currency and a member of an Enum.
     */
    public static boolean IsObject(VBVariant v) {
        Object p = Values.held(v);
        return p != null && !(p instanceof Integer || p instanceof Long || p instanceof Double || p instanceof Float
            || p instanceof Short || p instanceof Byte || p instanceof String || p instanceof Boolean
            || p instanceof Date || p instanceof Character || p instanceof IVBArray || p instanceof VBCurrency
            || p instanceof VBEnumClass);
    }

    // The kinds VarType answers; an array adds vbArray to its element's kind.
    public static final int vbEmpty = 0;
    public static final int vbNull = 1;
    public static final int vbInteger = 2;
    public static final int vbLong = 3;
    public static final int vbSingle = 4;
    public static final int vbDouble = 5;
    public static final int vbCurrency = 6;
    public static final int vbDate = 7;
    public static final int vbString = 8;
    public static final int vbObject = 9;
    public static final int vbError = 10;
    public static final int vbBoolean = 11;
    public static final int vbVariant = 12;
    public static final int vbDataObject = 13;
    public static final int vbDecimal = 14;
    public static final int vbByte = 17;
    public static final int vbUserDefinedType = 36;
    public static final int vbArray = 8192;

    /** The kind of value held, as a number (vbInteger, vbString, vbArray + vbVariant, ...). */
    public static int VarType(Object v) {
        Object p = Values.held(v);
        if (p == null) return v instanceof VBVariant ? vbEmpty : vbObject;
        // A control is the kind of its default property's value, as classic answers for an object that has
        // one (and as the control named in the program gives); a kind without one is an object.
        if (Values.isControl(p) && VB.ControlValues.hasDefaultValue(p)) return VarType(VB.ControlValues.defaultValue(p));
        // An Enum's member is a whole number, classic's Long (or a text), though TypeName names its Enum.
        if (p instanceof VBEnumClass) return ((VBEnumClass) p).heldValue() instanceof String ? vbString : vbLong;
        if (p instanceof VBArray) {
            String name = TypeName(p);
            return vbArray + kindOfName(name.substring(0, name.length() - 2));
        }
        return kindOfName(TypeName(v));
    }
    public static int VarType(VBVariant v) { return VarType((Object) v); }
    public static int VarType(IVBArray v) { return VarType((Object) v); }

    private static int kindOfName(String name) {
        switch (name) {
            case "Integer": case "Char": return vbInteger;
            case "Long": return vbLong;
            case "Single": return vbSingle;
            case "Double": return vbDouble;
            case "Currency": return vbCurrency;
            case "Date": return vbDate;
            case "String": return vbString;
            case "Boolean": return vbBoolean;
            case "Byte": return vbByte;
            case "Variant": return vbVariant;
            default: return vbObject;
        }
    }

    /** A Variant holding a new Variant array (from index 0) of the values given. */
    public static VBVariant Array(VBParamArray values) {
        int n = values == null ? 0 : values.length();
        VBArrayVariant a = new VBArrayVariant(n - 1);
        for (int i = 0; i < n; i++) a.setValueVar(i, new VBVariant(values.valueOfVar(i)));
        return new VBVariant(a);
    }

    /** The language's name of the kind of value held: "Integer", "String", "Empty", a class name, ... */
    public static String TypeName(Object v) {
        Object p = Values.held(v);
        if (p == null) return v instanceof VBVariant ? "Empty" : "Nothing";
        if (p == VBVariant.NOTHING) return "Nothing";
        if (v instanceof VBVariant && ((VBVariant) v).holdsByte()) return "Byte";
        if (p instanceof Integer) return "Integer";
        if (p instanceof Long) return "Long";
        if (p instanceof Double) return "Double";
        if (p instanceof Float) return "Single";
        if (p instanceof Byte || p instanceof Short) return "Byte";
        if (p instanceof Character) return "Char";
        if (p instanceof String) return "String";
        if (p instanceof Boolean) return "Boolean";
        if (p instanceof Date) return "Date";
        if (p instanceof VBCurrency) return "Currency";
        if (p instanceof VBArray) {
            String n = p.getClass().getSimpleName();
            String element = n.equals("VBArray") || n.equals("VBParamArray") ? "Variant" : n.substring("VBArray".length());
            return element + "()";
        }
        // A control of a WithEvents variable is of the class the build made to pass its events on
        // (Form1$TextBox): its kind is the control's own class.
        Class<?> c = p.getClass();
        while (c.getSimpleName().indexOf('$') >= 0 && c.getSuperclass() != null) c = c.getSuperclass();
        // The framework's own classes of what the language has by other names, as classic names them.
        if (c == VB.IconPicture.class) return "Picture";
        if (c.getName().startsWith("VB.VBMenu")) return "Menu";
        return c.getSimpleName();
    }
    public static String TypeName(VBVariant v) { return TypeName((Object) v); }
    public static String TypeName(IVBArray v) { return TypeName((Object) v); }
}
