package VBA;

/** String functions and the string operators of the language. */
public final class Strings {
    private Strings() {}

    private static String s(String v) { return v == null ? "" : v; }

    /** Binary comparison: -1, 0 or 1. */
    public static int StrComp(String a, String b) { return Integer.signum(s(a).compareTo(s(b))); }

    /** Comparison ignoring letter case (Option Compare Text). */
    public static int StrCompText(String a, String b) { return Integer.signum(s(a).compareToIgnoreCase(s(b))); }

    /** The Like operator: * any run, ? one character, # one digit, [list], [!list], [a-z]. */
    public static boolean StrCompPattern(String text, String pattern) { return like(s(text), 0, s(pattern), 0); }

    public static String StrCat(String a, String b) { return s(a).concat(s(b)); }

    public static String StrMerge(String a, String b) { return s(a).concat(s(b)); }

    public static int Len(String v) { return s(v).length(); }
    public static String UCase(String v) { return s(v).toUpperCase(); }
    public static String LCase(String v) { return s(v).toLowerCase(); }
    public static String Trim(String v) { return s(v).trim(); }
    public static String Left(String v, int n) { v = s(v); return v.substring(0, Math.max(0, Math.min(n, v.length()))); }
    public static String Right(String v, int n) { v = s(v); return v.substring(v.length() - Math.max(0, Math.min(n, v.length()))); }
    public static String Mid(String v, int start) { v = s(v); return start > v.length() ? "" : v.substring(Math.max(start, 1) - 1); }
    public static String Mid(String v, int start, int n) { String t = Mid(v, start); return t.substring(0, Math.max(0, Math.min(n, t.length()))); }
    public static int InStr(String v, String find) { return s(v).indexOf(s(find)) + 1; }

    private static boolean like(String t, int ti, String p, int pi) {
        while (pi < p.length()) {
            char c = p.charAt(pi);
            if (c == '*') {
                for (int k = ti; k <= t.length(); k++) if (like(t, k, p, pi + 1)) return true;
                return false;
            }
            if (ti >= t.length()) return false;
            char x = t.charAt(ti);
            if (c == '?') { ti++; pi++; continue; }
            if (c == '#') { if (!Character.isDigit(x)) return false; ti++; pi++; continue; }
            if (c == '[') {
                int end = p.indexOf(']', pi + 1);
                if (end < 0) { if (x != c) return false; ti++; pi++; continue; }
                boolean negate = end > pi + 1 && p.charAt(pi + 1) == '!';
                boolean hit = false;
                for (int k = pi + (negate ? 2 : 1); k < end; k++) {
                    if (k + 2 < end && p.charAt(k + 1) == '-') { hit |= x >= p.charAt(k) && x <= p.charAt(k + 2); k += 2; }
                    else hit |= x == p.charAt(k);
                }
                if (hit == negate) return false;
                ti++; pi = end + 1; continue;
            }
            if (x != c) return false;
            ti++; pi++;
        }
        return ti == t.length();
    }
}
