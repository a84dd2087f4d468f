package VBA;

/** Conversions between the language's value types. */
public final class Conversion {
    private Conversion() {}

    private static Object plain(Object v) { return v instanceof VBVariant ? ((VBVariant) v).getValue() : v; }

    public static String CStr(Object v) {
        v = plain(v);
        if (v == null) return "";
        if (v instanceof Boolean) return ((Boolean) v) ? "True" : "False";
        if (v instanceof Double || v instanceof Float) {
            double d = ((Number) v).doubleValue();
            if (d == Math.rint(d) && !Double.isInfinite(d) && Math.abs(d) < 1e15) return Long.toString((long) d);
        }
        return v.toString();
    }

    public static double CDbl(Object v) {
        v = plain(v);
        if (v == null) return 0;
        if (v instanceof Number) return ((Number) v).doubleValue();
        if (v instanceof Boolean) return ((Boolean) v) ? -1 : 0;
        if (v instanceof java.util.Date) return ((java.util.Date) v).getTime();
        return Double.parseDouble(v.toString().trim());
    }

    public static int CInt(Object v) { return (int) Math.rint(CDbl(v)); }

    public static long CLng(Object v) { return Math.round(CDbl(v)); }

    public static boolean CBool(Object v) {
        v = plain(v);
        if (v instanceof Boolean) return (Boolean) v;
        if (v instanceof String && ((String) v).trim().equalsIgnoreCase("true")) return true;
        if (v instanceof String && ((String) v).trim().equalsIgnoreCase("false")) return false;
        return CDbl(v) != 0;
    }

    public static java.util.Date CDate(Object v) {
        v = plain(v);
        if (v == null) return new java.util.Date(0);
        if (v instanceof java.util.Date) return (java.util.Date) v;
        if (v instanceof Number) return new java.util.Date(((Number) v).longValue());
        try {
            return new java.text.SimpleDateFormat("yyyy-MM-dd HH:mm:ss").parse(v.toString());
        } catch (java.text.ParseException e) {
            try {
                return new java.text.SimpleDateFormat("yyyy-MM-dd").parse(v.toString());
            } catch (java.text.ParseException e2) {
                throw new IllegalArgumentException("Type mismatch: " + v);
            }
        }
    }

    public static VBVariant CVar(Object v) { return VBVariant.valueOf(v); }
}
