package VBA;

import java.math.BigDecimal;
import java.math.MathContext;
import java.math.RoundingMode;
import java.util.Calendar;
import java.util.Date;

/** The value rules every runtime class shares: how any value becomes a number, a text, a truth or a date. */
final class Values {
    private Values() {}

    /** Days between the day the language counts dates from (30 December 1899) and 1 January 1970. */
    private static final double EPOCH_DAYS = 25569.0;
    private static final double MS_PER_DAY = 86400000.0;

    /** A decimal number as the language writes it: sign, digits, point, exponent with E or D. */
    private static final java.util.regex.Pattern NUMBER =
        java.util.regex.Pattern.compile("[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?");

    static Object plain(Object v) { return v instanceof VBVariant ? ((VBVariant) v).getValue() : v; }

    // --- numbers -----------------------------------------------------------------------------------

    static double toDouble(Object v) {
        v = plain(v);
        if (v == null) return 0;
        if (v instanceof Number) return ((Number) v).doubleValue();
        if (v instanceof Boolean) return ((Boolean) v) ? -1 : 0;
        if (v instanceof Character) return (Character) v;
        if (v instanceof Date) return dateToNumber((Date) v);
        if (v instanceof String) {
            Double d = parseNumber((String) v);
            if (d == null) throw VBRuntimeError.typeMismatch(v);
            return d;
        }
        throw VBRuntimeError.typeMismatch(v);
    }

    /** Rounds to the nearest whole number, halves to the even one, as the language's integer conversions do. */
    static long toLong(Object v) {
        v = plain(v);
        if (v instanceof Long || v instanceof Integer || v instanceof Short || v instanceof Byte) return ((Number) v).longValue();
        double d = toDouble(v);
        double r = Math.rint(d);
        if (Double.isNaN(r) || r < -9.223372036854775808E18 || r >= 9.223372036854775808E18) throw VBRuntimeError.overflow(v);
        return (long) r;
    }

    static int toInt(Object v) {
        long l = toLong(v);
        if (l < Integer.MIN_VALUE || l > Integer.MAX_VALUE) throw VBRuntimeError.overflow(plain(v));
        return (int) l;
    }

    static boolean toBool(Object v) {
        v = plain(v);
        if (v == null) return false;
        if (v instanceof Boolean) return (Boolean) v;
        if (v instanceof String) {
            String t = ((String) v).trim();
            if (t.equalsIgnoreCase("true")) return true;
            if (t.equalsIgnoreCase("false")) return false;
        }
        return toDouble(v) != 0;
    }

    static boolean isNumeric(Object v) {
        v = plain(v);
        if (v == null || v instanceof Number || v instanceof Boolean) return true;
        return v instanceof String && parseNumber((String) v) != null;
    }

    /** A whole text as a number ("12", " -3.5e2 ", "&HFF", "&O17"), or null when it is none. */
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
        if (!NUMBER.matcher(t).matches()) return null;
        return Double.parseDouble(t.replace('d', 'e').replace('D', 'e'));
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
            Double d = parseNumber(t.substring(0, end));
            return d == null ? 0 : d;
        }
        java.util.regex.Matcher m = NUMBER.matcher(t);
        if (!m.lookingAt()) return 0;
        return Double.parseDouble(m.group().replace('d', 'e').replace('D', 'e'));
    }

    /** A number as the language prints it: no trailing zeros, at most the given significant digits. */
    static String numberText(double d, int digits) {
        if (Double.isNaN(d)) return "NaN";
        if (Double.isInfinite(d)) return d > 0 ? "Infinity" : "-Infinity";
        if (d == 0) return "0";
        BigDecimal bd = new BigDecimal(d).round(new MathContext(digits, RoundingMode.HALF_EVEN)).stripTrailingZeros();
        int exponent = bd.precision() - bd.scale() - 1;
        if (exponent >= digits || exponent < -5) {
            String u = bd.unscaledValue().abs().toString();
            StringBuilder b = new StringBuilder();
            if (bd.signum() < 0) b.append('-');
            b.append(u.charAt(0));
            if (u.length() > 1) b.append('.').append(u, 1, u.length());
            b.append('E').append(exponent < 0 ? '-' : '+');
            int e = Math.abs(exponent);
            if (e < 10) b.append('0');
            return b.append(e).toString();
        }
        return bd.toPlainString();
    }

    static String floatText(float f) {
        if (Float.isNaN(f) || Float.isInfinite(f)) return numberText(f, 7);
        return numberText(new BigDecimal(Float.toString(f)).doubleValue(), 7);
    }

    // --- text ----------------------------------------------------------------------------------------

    static String toStr(Object v) {
        v = plain(v);
        if (v == null) return "";
        if (v instanceof String) return (String) v;
        if (v instanceof Boolean) return ((Boolean) v) ? "True" : "False";
        if (v instanceof Double) return numberText((Double) v, 15);
        if (v instanceof Float) return floatText((Float) v);
        if (v instanceof Date) return dateText((Date) v);
        if (v instanceof Character) return String.valueOf((char) (Character) v);
        return v.toString();
    }

    static String boolText(boolean b) { return b ? "True" : "False"; }

    // --- dates ---------------------------------------------------------------------------------------

    /** A date as the language's day number: days since 30 December 1899, the time as the fraction. */
    static double dateToNumber(Date d) {
        Calendar c = Calendar.getInstance();
        c.setTime(d);
        long local = d.getTime() + c.get(Calendar.ZONE_OFFSET) + c.get(Calendar.DST_OFFSET);
        double days = local / MS_PER_DAY + EPOCH_DAYS;
        if (days < 0) {
            // before the epoch the whole part counts back while the time part still counts forward
            double whole = Math.floor(days);
            double frac = days - whole;
            return frac == 0 ? whole : whole - frac;
        }
        return days;
    }

    static Date numberToDate(double n) {
        if (Double.isNaN(n) || Math.abs(n) > 2958465.999999) throw VBRuntimeError.overflow(n);
        double days = n;
        if (n < 0 && n != Math.ceil(n)) days = Math.ceil(n) + (Math.ceil(n) - n);
        double local = (days - EPOCH_DAYS) * MS_PER_DAY;
        long ms = Math.round(local);
        Calendar c = Calendar.getInstance();
        c.setTimeInMillis(ms);
        c.add(Calendar.MILLISECOND, -(c.get(Calendar.ZONE_OFFSET) + c.get(Calendar.DST_OFFSET)));
        return c.getTime();
    }

    static Date toDate(Object v) {
        v = plain(v);
        if (v == null) return numberToDate(0);
        if (v instanceof Date) return (Date) v;
        if (v instanceof String) {
            Date d = parseDate((String) v);
            if (d == null) throw VBRuntimeError.typeMismatch(v);
            return d;
        }
        if (v instanceof Number || v instanceof Boolean) return numberToDate(toDouble(v));
        throw VBRuntimeError.typeMismatch(v);
    }

    private static final String[] DATE_FORMATS = {
        "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd'T'HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd",
        "M/d/yyyy h:mm:ss a", "M/d/yyyy H:mm:ss", "M/d/yyyy h:mm a", "M/d/yyyy H:mm", "M/d/yyyy",
        "d MMMM yyyy", "MMMM d, yyyy", "d MMM yyyy", "MMM d, yyyy",
        "h:mm:ss a", "H:mm:ss", "h:mm a", "H:mm",
    };

    /** A date or time written in one of the usual forms, or null. A time alone falls on 30 December 1899. */
    static Date parseDate(String s) {
        String t = s.trim();
        if (t.isEmpty()) return null;
        for (String f : DATE_FORMATS) {
            java.text.SimpleDateFormat fmt = new java.text.SimpleDateFormat(f, java.util.Locale.US);
            fmt.setLenient(false);
            java.text.ParsePosition pos = new java.text.ParsePosition(0);
            Date d = fmt.parse(t, pos);
            if (d == null || pos.getIndex() != t.length()) continue;
            if (f.startsWith("h") || f.startsWith("H")) {
                Calendar c = Calendar.getInstance();
                c.setTime(d);
                Calendar r = Calendar.getInstance();
                r.clear();
                r.set(1899, Calendar.DECEMBER, 30, c.get(Calendar.HOUR_OF_DAY), c.get(Calendar.MINUTE), c.get(Calendar.SECOND));
                return r.getTime();
            }
            return d;
        }
        return null;
    }

    /** A date as the language prints it: the date, the time, or both, leaving out what is zero. */
    static String dateText(Date d) {
        Calendar c = Calendar.getInstance();
        c.setTime(d);
        boolean noTime = c.get(Calendar.HOUR_OF_DAY) == 0 && c.get(Calendar.MINUTE) == 0 && c.get(Calendar.SECOND) == 0;
        boolean noDate = c.get(Calendar.YEAR) == 1899 && c.get(Calendar.MONTH) == Calendar.DECEMBER && c.get(Calendar.DAY_OF_MONTH) == 30;
        String pattern = noTime ? "M/d/yyyy" : noDate ? "h:mm:ss a" : "M/d/yyyy h:mm:ss a";
        return new java.text.SimpleDateFormat(pattern, java.util.Locale.US).format(d);
    }
}
