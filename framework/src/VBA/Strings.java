package VBA;

import java.nio.charset.StandardCharsets;

/**
 * The string operators of the language and its string functions, callable by name from a program.
 * Positions count from 1 (Mid, InStr); Nothing is taken as the empty text.
 */
public final class Strings {
    private Strings() {}

    /** The compare arguments of InStr, Replace, StrComp: binary or ignoring letter case. */
    public static final int vbBinaryCompare = 0;
    public static final int vbTextCompare = 1;
    public static final int vbDatabaseCompare = 2;
    public static final String vbBack = "\b";
    public static final String vbFormFeed = "\f";
    public static final String vbVerticalTab = "\u000b";
    // Conversions of StrConv.
    public static final int vbUpperCase = 1;
    public static final int vbLowerCase = 2;
    public static final int vbProperCase = 3;
    public static final int vbWide = 4;
    public static final int vbNarrow = 8;
    public static final int vbKatakana = 16;
    public static final int vbHiragana = 32;
    public static final int vbUnicode = 64;
    public static final int vbFromUnicode = 128;

    /** Line ends and other characters by name. */
    public static final String vbCrLf = "\r\n";
    public static final String vbNewLine = System.lineSeparator();
    public static final String vbCr = "\r";
    public static final String vbLf = "\n";
    public static final String vbTab = "\t";
    public static final String vbNullChar = "\0";
    public static final String vbNullString = "";

    /** The longest text String and Space make. */
    private static final int MAX_LENGTH = 1 << 28;

    private static String s(String v) { return v == null ? "" : v; }

    // --- operators -----------------------------------------------------------------------------------

    /** Binary comparison by character codes: -1, 0 or 1. */
    public static int StrComp(String a, String b) { return Integer.signum(s(a).compareTo(s(b))); }

    /** StrComp(a, b, compare): vbTextCompare (1) ignores letter case. */
    public static int StrComp(String a, String b, int compare) {
        return compare == vbTextCompare ? StrCompText(a, b) : StrComp(a, b);
    }

    /**
     * Comparison as Option Compare Text orders text: letter case does not count, symbols and punctuation come
     * before digits and digits before letters, and a letter with an accent stands beside its letter (a < ä < b,
     * É < F), after it where the two texts differ in nothing else. Two texts are equal exactly when they differ
     * in letter case alone ("ä" is not "a").
     */
    public static int StrCompText(String a, String b) {
        a = s(a);
        b = s(b);
        int order = TextOrder.compare(a, b);
        return order != 0 ? order : Integer.signum(a.compareToIgnoreCase(b));
    }

    /** The Like operator: * any run, ? one character, # one digit, [list], [!list], [a-z]; letter case counts. */
    public static boolean StrCompPattern(String text, String pattern) {
        pattern = s(pattern);
        checkPattern(pattern, false);
        return like(s(text), pattern, false);
    }

    /**
     * The Like operator under Option Compare Text: a letter matches itself in either case, and a range takes
     * the letters that the text order puts between its ends ([a-c] takes á and Ä).
     */
    public static boolean StrCompPatternText(String text, String pattern) {
        pattern = s(pattern);
        checkPattern(pattern, true);
        return like(s(text), pattern, true);
    }

    /** Concatenation (the & operator, and + of two texts). */
    public static String StrCat(String a, String b) { return s(a).concat(s(b)); }

    /**
     * A chain of & in one step: the texts go into a builder of the exact length, which the JVM's compiler
     * turns into a single allocation of the result. (The sizing stays a plain sum: anything between it
     * and the builder defeats that. A sum past the largest int fails in the builder, as joining that much
     * text must.)
     */
    public static String StrCat(String a, String b, String c) {
        a = s(a);
        b = s(b);
        c = s(c);
        return new StringBuilder(a.length() + b.length() + c.length()).append(a).append(b).append(c).toString();
    }

    public static String StrCat(String a, String b, String c, String d) {
        a = s(a);
        b = s(b);
        c = s(c);
        d = s(d);
        return new StringBuilder(a.length() + b.length() + c.length() + d.length())
            .append(a).append(b).append(c).append(d).toString();
    }

    // Joins with whole numbers among the texts (Integer and Long parts of a chain of &): the number is appended
    // as an int when it fits one, which the JVM's compiler writes straight into the single result allocation.
    // The digits are the same as String.valueOf gives.
    private static boolean fitsInt(long v) { return (int) v == v; }

    public static String StrCat(String a, long b) {
        a = s(a);
        if (fitsInt(b)) return new StringBuilder().append(a).append((int) b).toString();
        return new StringBuilder().append(a).append(b).toString();
    }

    public static String StrCat(long a, String b) {
        b = s(b);
        if (fitsInt(a)) return new StringBuilder().append((int) a).append(b).toString();
        return new StringBuilder().append(a).append(b).toString();
    }

    public static String StrCat(long a, long b) {
        if (fitsInt(a) && fitsInt(b)) return new StringBuilder().append((int) a).append((int) b).toString();
        return new StringBuilder().append(a).append(b).toString();
    }

    public static String StrCat(String a, String b, long c) {
        a = s(a);
        b = s(b);
        if (fitsInt(c)) return new StringBuilder().append(a).append(b).append((int) c).toString();
        return new StringBuilder().append(a).append(b).append(c).toString();
    }

    public static String StrCat(String a, long b, String c) {
        a = s(a);
        c = s(c);
        if (fitsInt(b)) return new StringBuilder().append(a).append((int) b).append(c).toString();
        return new StringBuilder().append(a).append(b).append(c).toString();
    }

    public static String StrCat(String a, long b, long c) {
        a = s(a);
        if (fitsInt(b) && fitsInt(c)) return new StringBuilder().append(a).append((int) b).append((int) c).toString();
        return new StringBuilder().append(a).append(b).append(c).toString();
    }

    public static String StrCat(long a, String b, String c) {
        b = s(b);
        c = s(c);
        if (fitsInt(a)) return new StringBuilder().append((int) a).append(b).append(c).toString();
        return new StringBuilder().append(a).append(b).append(c).toString();
    }

    public static String StrCat(long a, String b, long c) {
        b = s(b);
        if (fitsInt(a) && fitsInt(c)) return new StringBuilder().append((int) a).append(b).append((int) c).toString();
        return new StringBuilder().append(a).append(b).append(c).toString();
    }

    public static String StrCat(long a, long b, String c) {
        c = s(c);
        if (fitsInt(a) && fitsInt(b)) return new StringBuilder().append((int) a).append((int) b).append(c).toString();
        return new StringBuilder().append(a).append(b).append(c).toString();
    }

    public static String StrCat(long a, long b, long c) {
        if (fitsInt(a) && fitsInt(b) && fitsInt(c)) return new StringBuilder().append((int) a).append((int) b).append((int) c).toString();
        return new StringBuilder().append(a).append(b).append(c).toString();
    }

    /**
     * + of a text and a value of another type (both already made texts): when both are numbers they are
     * added ("12" + 3 gives 15, as the language adds a numeric text and a number), otherwise joined, a
     * number written the JVM's way ("3.0", "1.0E10") then written the language's way ("3", "10000000000").
     */
    public static String StrMerge(String a, String b) {
        Double x = Values.parseNumber(s(a));
        Double y = Values.parseNumber(s(b));
        if (x != null && y != null) return Values.numberText(x + y, 15);
        return languageNumber(s(a), x).concat(languageNumber(s(b), y));
    }

    private static String languageNumber(String text, Double value) {
        if (value == null || text.indexOf('.') < 0 && text.indexOf('E') < 0) return text;
        return Values.numberText(value, 15);
    }

    /** A text as its bytes (UTF-8), for host byte arrays. */
    public static byte[] StringToArray(String v) { return s(v).getBytes(StandardCharsets.UTF_8); }

    /** Bytes (UTF-8) as a text. */
    public static String ArrayToString(byte[] v) { return v == null ? "" : new String(v, StandardCharsets.UTF_8); }

    /** The bytes of a Byte array (also one held in a Variant) as a text (UTF-8). */
    public static String ArrayToString(VBArrayByte v) {
        if (v == null) return "";
        Object[] items = v.objectArray();
        byte[] bytes = new byte[items.length];
        for (int i = 0; i < items.length; i++) bytes[i] = Values.byteOf(Values.toLong(items[i]));
        return new String(bytes, StandardCharsets.UTF_8);
    }

    public static String ArrayToString(VBVariant v) {
        VBArray held = heldArray(v, "ArrayToString");
        if (held instanceof VBArrayByte) return ArrayToString((VBArrayByte) held);
        throw VBRuntimeError.typeMismatch(held);
    }

    // --- length and parts ----------------------------------------------------------------------------

    public static int Len(String v) { return s(v).length(); }
    public static int Len(VBVariant v) { return v == null || v.isEmpty() ? 0 : v.toString().length(); }

    public static String Left(String v, int n) {
        if (n < 0) throw VBRuntimeError.invalidCall("Left(, " + n + ")");
        v = s(v);
        return v.substring(0, Math.min(n, v.length()));
    }

    public static String Right(String v, int n) {
        if (n < 0) throw VBRuntimeError.invalidCall("Right(, " + n + ")");
        v = s(v);
        return v.substring(v.length() - Math.min(n, v.length()));
    }

    /** The text from position start (1 for the first character) to its end. */
    public static String Mid(String v, int start) {
        if (start < 1) throw VBRuntimeError.invalidCall("Mid(, " + start + ")");
        v = s(v);
        return start > v.length() ? "" : v.substring(start - 1);
    }

    /** At most n characters from position start; only those are copied, never the rest of the text. */
    public static String Mid(String v, int start, int n) {
        if (n < 0) throw VBRuntimeError.invalidCall("Mid(, , " + n + ")");
        if (start < 1) throw VBRuntimeError.invalidCall("Mid(, " + start + ")");
        v = s(v);
        if (start > v.length()) return "";
        int from = start - 1;
        return v.substring(from, from + Math.min(n, v.length() - from));
    }

    /**
     * The statement Mid(target, start[, n]) = value: target with at most n characters from position
     * start replaced by the first characters of value; the text never grows.
     */
    public static String MidStatement(String target, int start, int n, String value) {
        if (start < 1) throw VBRuntimeError.invalidCall("Mid(, " + start + ")");
        if (n < 0) throw VBRuntimeError.invalidCall("Mid(, , " + n + ")");
        target = s(target);
        value = s(value);
        if (start > target.length()) throw VBRuntimeError.invalidCall("Mid(, " + start + ")");
        int count = Math.min(Math.min(n, value.length()), target.length() - start + 1);
        return target.substring(0, start - 1) + value.substring(0, count) + target.substring(start - 1 + count);
    }
    public static String MidStatement(String target, int start, String value) {
        return MidStatement(target, start, Integer.MAX_VALUE, value);
    }

    // --- searching -----------------------------------------------------------------------------------

    /** Position (from 1) of the first find in v, 0 when absent; an empty find is found at 1. */
    public static int InStr(String v, String find) { return InStr(1, v, find, vbBinaryCompare); }

    public static int InStr(int start, String v, String find) { return InStr(start, v, find, vbBinaryCompare); }

    /** InStr under Option Compare Text, where no compare argument is given: letter case does not count. */
    public static int InStrText(String v, String find) { return InStr(1, v, find, vbTextCompare); }

    public static int InStrText(int start, String v, String find) { return InStr(start, v, find, vbTextCompare); }

    public static int InStr(int start, String v, String find, int compare) {
        if (start < 1) throw VBRuntimeError.invalidCall("InStr(" + start + ", ...)");
        v = s(v);
        find = s(find);
        if (start > v.length()) return 0;
        // Compared character by character, so that the place is one of v itself (lower case can change a
        // text's length: İ becomes two characters).
        return indexOf(v, find, start - 1, compare) + 1;
    }

    /**
     * Position (from 1) of the last find in v that ends at start at the latest (-1: the end of v), 0 when
     * absent or when start lies past the end of v; an empty find is found at start.
     */
    public static int InStrRev(String v, String find) { return InStrRev(v, find, -1, vbBinaryCompare); }

    public static int InStrRev(String v, String find, int start) { return InStrRev(v, find, start, vbBinaryCompare); }

    /** InStrRev(v, find, start, compare): vbTextCompare (1) ignores letter case. */
    public static int InStrRev(String v, String find, int start, int compare) {
        v = s(v);
        find = s(find);
        if (start == 0 || start < -1) throw VBRuntimeError.invalidCall("InStrRev(, , " + start + ")");
        if (start == -1) start = v.length();
        if (v.isEmpty() || start > v.length()) return 0;
        if (find.isEmpty()) return start;
        if (find.length() > start) return 0;
        if (compare != vbTextCompare) return v.lastIndexOf(find, start - find.length()) + 1;
        for (int at = start - find.length(); at >= 0; at--) {
            if (v.regionMatches(true, at, find, 0, find.length())) return at + 1;
        }
        return 0;
    }

    /** Every find replaced by the replacement; an empty find changes nothing. */
    public static String Replace(String v, String find, String with) {
        v = s(v);
        find = s(find);
        return find.isEmpty() ? v : v.replace(find, s(with));
    }

    /**
     * Replace(v, find, with, start[, count[, compare]]): the text from position start on (the characters
     * before it are left out), with at most count finds replaced (-1 for all), compared as compare says.
     */
    public static String Replace(String v, String find, String with, int start) {
        return Replace(v, find, with, start, -1, vbBinaryCompare);
    }

    public static String Replace(String v, String find, String with, int start, int count) {
        return Replace(v, find, with, start, count, vbBinaryCompare);
    }

    public static String Replace(String v, String find, String with, int start, int count, int compare) {
        v = s(v);
        find = s(find);
        with = s(with);
        if (start < 1) throw VBRuntimeError.invalidCall("Replace(, , , " + start + ")");
        if (count < -1) throw VBRuntimeError.invalidCall("Replace(, , , , " + count + ")");
        String rest = start > v.length() ? "" : v.substring(start - 1);
        if (find.isEmpty() || count == 0) return rest;
        StringBuilder b = new StringBuilder();
        int from = 0;
        int done = 0;
        while (count < 0 || done < count) {
            int at = indexOf(rest, find, from, compare);
            if (at < 0) break;
            b.append(rest, from, at).append(with);
            from = at + find.length();
            done++;
        }
        return b.append(rest.substring(from)).toString();
    }

    /**
     * Where find stands in v from index from on (-1 when it does not); vbTextCompare ignores letter case
     * character by character, so that the index is one of v itself, whatever lower case does to its length.
     */
    private static int indexOf(String v, String find, int from, int compare) {
        if (compare != vbTextCompare) return v.indexOf(find, from);
        for (int at = from, last = v.length() - find.length(); at <= last; at++) {
            if (v.regionMatches(true, at, find, 0, find.length())) return at;
        }
        return -1;
    }

    // --- case and blanks -----------------------------------------------------------------------------

    public static String UCase(String v) { return s(v).toUpperCase(); }
    public static String LCase(String v) { return s(v).toLowerCase(); }

    /** Removes leading and trailing blanks (spaces only, as the language does). */
    public static String Trim(String v) { return RTrim(LTrim(v)); }

    public static String LTrim(String v) {
        v = s(v);
        int i = 0;
        while (i < v.length() && v.charAt(i) == ' ') i++;
        return v.substring(i);
    }

    public static String RTrim(String v) {
        v = s(v);
        int i = v.length();
        while (i > 0 && v.charAt(i - 1) == ' ') i--;
        return v.substring(0, i);
    }

    public static String Space(int n) {
        if (n < 0) throw VBRuntimeError.invalidCall("Space(" + n + ")");
        return String(n, " ");
    }

    /** n times the first character of c. */
    public static String String(int n, String c) {
        if (n < 0) throw VBRuntimeError.invalidCall("String(" + n + ", )");
        c = s(c);
        if (c.isEmpty()) throw VBRuntimeError.invalidCall("String(, \"\")");
        return String(n, c.charAt(0));
    }

    /**
     * n times the character of that code: as in classic Visual Basic, a code beyond 255 is taken Mod 256
     * (String(2, 321) is "AA"); a negative code is error 5, as for Chr.
     */
    public static String String(int n, int code) {
        if (code < 0) throw VBRuntimeError.invalidCall("String(" + n + ", " + code + ")");
        return String(n, (char) (code % 256));
    }

    /** Of a Variant: a text gives its first letter, any other value is a character code. */
    public static String String(int n, VBVariant c) {
        Object v = Values.value(c);
        if (v instanceof String || v instanceof Character) return String(n, Values.toStr(v));
        return String(n, Values.toInt(v));
    }

    public static String String(int n, char c) {
        if (n < 0) throw VBRuntimeError.invalidCall("String(" + n + ", )");
        if (n > MAX_LENGTH) throw new VBRuntimeError(VBRuntimeError.OUT_OF_MEMORY, "Out of memory: a text of " + n + " characters");
        char[] r = new char[n];
        java.util.Arrays.fill(r, c);
        return new String(r);
    }

    public static String StrReverse(String v) { return new StringBuilder(s(v)).reverse().toString(); }

    // --- characters ----------------------------------------------------------------------------------

    /** The character of a code 0 to 255; ChrW takes the codes beyond. */
    public static String Chr(int code) {
        if (code < 0 || code > 255) throw VBRuntimeError.invalidCall("Chr(" + code + ")");
        return String.valueOf((char) code);
    }

    /** The character of a Unicode code, -32768 to 65535 (a negative one counts from 65536). */
    public static String ChrW(int code) {
        if (code < -32768 || code > 65535) throw VBRuntimeError.invalidCall("ChrW(" + code + ")");
        return String.valueOf((char) (code & 0xFFFF));
    }

    /** The code of the first character; an empty text is an error. */
    public static int Asc(String v) {
        if (v == null || v.isEmpty()) throw VBRuntimeError.invalidCall("Asc(\"\")");
        return v.charAt(0);
    }

    public static int AscW(String v) { return Asc(v); }

    // --- lists ---------------------------------------------------------------------------------------

    /** The parts of v between the delimiters; an empty text gives an empty array. */
    public static VBArrayString Split(String v, String delimiter) { return Split(v, delimiter, -1, vbBinaryCompare); }

    /** At most limit parts (-1 for all), the last one holding the rest of the text; 0 gives an empty array. */
    public static VBArrayString Split(String v, String delimiter, int limit) {
        return Split(v, delimiter, limit, vbBinaryCompare);
    }

    /** Split with the delimiter compared as compare says: vbTextCompare (1) ignores letter case. */
    public static VBArrayString Split(String v, String delimiter, int limit, int compare) {
        if (limit < -1) throw VBRuntimeError.invalidCall("Split(, , " + limit + ")");
        v = s(v);
        VBArrayString r = new VBArrayString();
        if (v.isEmpty() || limit == 0) return r;
        java.util.List<String> parts = new java.util.ArrayList<String>();
        delimiter = s(delimiter);
        if (delimiter.isEmpty() || limit == 1) {
            parts.add(v);
        } else {
            int from = 0;
            for (int at = indexOf(v, delimiter, 0, compare); at >= 0; at = indexOf(v, delimiter, from, compare)) {
                parts.add(v.substring(from, at));
                from = at + delimiter.length();
                if (parts.size() == limit - 1) break;
            }
            parts.add(v.substring(from));
        }
        r.setBound(0, parts.size() - 1, false);
        for (int i = 0; i < parts.size(); i++) r.setValueStr(i, parts.get(i));
        return r;
    }

    public static VBArrayString Split(String v) { return Split(v, " "); }

    /** The elements of a one-dimensional array joined with the delimiter between them. */
    public static String Join(VBArrayString parts, String delimiter) { return join(parts, delimiter); }
    public static String Join(VBArrayVariant parts, String delimiter) { return join(parts, delimiter); }
    public static String Join(VBArrayString parts) { return join(parts, " "); }
    public static String Join(VBArrayVariant parts) { return join(parts, " "); }
    // A Variant that holds an array (as Split's result kept in a Variant does).
    public static String Join(VBVariant parts, String delimiter) { return join(heldArray(parts, "Join"), delimiter); }
    public static String Join(VBVariant parts) { return join(heldArray(parts, "Join"), " "); }

    /** The array a Variant holds; an empty Variant is no array, anything else is a type mismatch. */
    static VBArray heldArray(VBVariant v, String function) {
        Object held = v == null ? null : v.getValue();
        if (held instanceof VBArray) return (VBArray) held;
        if (held == null) throw VBRuntimeError.invalidCall(function + "(Empty)");
        throw VBRuntimeError.typeMismatch(held);
    }

    private static String join(VBArray parts, String delimiter) {
        if (parts == null) return "";
        StringBuilder b = new StringBuilder();
        String[] items = parts.stringArray();
        for (int i = 0; i < items.length; i++) {
            if (i > 0) b.append(s(delimiter));
            b.append(items[i]);
        }
        return b.toString();
    }

    // --- formatting ----------------------------------------------------------------------------------

    public static String Format(Object value) { return Values.toStr(Conversion.given(value)); }
    public static String Format(VBVariant value) { return Values.toStr(Values.value(value)); }
    public static String Format(double value) { return Values.numberText(value, 15); }
    public static String Format(Object value, String format) { return Formatter.format(value, format); }
    public static String Format(VBVariant value, String format) { return Formatter.format(value, format); }
    public static String Format(double value, String format) { return Formatter.format(value, format); }
    public static String Format(long value, String format) { return Formatter.format(value, format); }
    public static String Format(java.util.Date value, String format) { return Formatter.format(value, format); }
    // With the first day of the week (w, ww) and the first week of the year (ww) of date patterns.
    public static String Format(Object value, String format, int firstDay) { return Formatter.format(value, format, firstDay, 1); }
    public static String Format(VBVariant value, String format, int firstDay) { return Formatter.format(value, format, firstDay, 1); }
    public static String Format(double value, String format, int firstDay) { return Formatter.format(value, format, firstDay, 1); }
    public static String Format(long value, String format, int firstDay) { return Formatter.format(value, format, firstDay, 1); }
    public static String Format(java.util.Date value, String format, int firstDay) { return Formatter.format(value, format, firstDay, 1); }
    public static String Format(Object value, String format, int firstDay, int firstWeek) {
        return Formatter.format(value, format, firstDay, firstWeek);
    }
    public static String Format(VBVariant value, String format, int firstDay, int firstWeek) {
        return Formatter.format(value, format, firstDay, firstWeek);
    }
    public static String Format(double value, String format, int firstDay, int firstWeek) {
        return Formatter.format(value, format, firstDay, firstWeek);
    }
    public static String Format(long value, String format, int firstDay, int firstWeek) {
        return Formatter.format(value, format, firstDay, firstWeek);
    }
    public static String Format(java.util.Date value, String format, int firstDay, int firstWeek) {
        return Formatter.format(value, format, firstDay, firstWeek);
    }

    /**
     * FormatNumber(v[, digits[, leadingDigit[, parentheses[, groupDigits]]]]): the number with digits decimal
     * places (-1, the default, is 2), a 0 before the point of a number below 1, a negative number in
     * parentheses, thousands grouped; each of the last three is vbTrue, vbFalse or vbUseDefault (-2: the
     * default, which has the leading 0 and the grouping, and no parentheses).
     */
    public static String FormatNumber(Object v) { return numberForm(given(v), -1, -2, -2, -2, "", "", "FormatNumber"); }
    public static String FormatNumber(Object v, int digits) { return numberForm(given(v), digits, -2, -2, -2, "", "", "FormatNumber"); }
    public static String FormatNumber(Object v, int digits, int leadingDigit) {
        return numberForm(given(v), digits, leadingDigit, -2, -2, "", "", "FormatNumber");
    }
    public static String FormatNumber(Object v, int digits, int leadingDigit, int parentheses) {
        return numberForm(given(v), digits, leadingDigit, parentheses, -2, "", "", "FormatNumber");
    }
    public static String FormatNumber(Object v, int digits, int leadingDigit, int parentheses, int groupDigits) {
        return numberForm(given(v), digits, leadingDigit, parentheses, groupDigits, "", "", "FormatNumber");
    }
    // A Variant (a Currency goes as one, with every digit): Empty is 0, one that holds Nothing error 91.
    public static String FormatNumber(VBVariant v) { return numberForm(v, -1, -2, -2, -2, "", "", "FormatNumber"); }
    public static String FormatNumber(VBVariant v, int digits) { return numberForm(v, digits, -2, -2, -2, "", "", "FormatNumber"); }
    public static String FormatNumber(VBVariant v, int digits, int leadingDigit) {
        return numberForm(v, digits, leadingDigit, -2, -2, "", "", "FormatNumber");
    }
    public static String FormatNumber(VBVariant v, int digits, int leadingDigit, int parentheses) {
        return numberForm(v, digits, leadingDigit, parentheses, -2, "", "", "FormatNumber");
    }
    public static String FormatNumber(VBVariant v, int digits, int leadingDigit, int parentheses, int groupDigits) {
        return numberForm(v, digits, leadingDigit, parentheses, groupDigits, "", "", "FormatNumber");
    }

    /** FormatCurrency: FormatNumber's arguments, the number after the currency sign. */
    public static String FormatCurrency(Object v) { return numberForm(given(v), -1, -2, -2, -2, "$", "", "FormatCurrency"); }
    public static String FormatCurrency(Object v, int digits) { return numberForm(given(v), digits, -2, -2, -2, "$", "", "FormatCurrency"); }
    public static String FormatCurrency(Object v, int digits, int leadingDigit) {
        return numberForm(given(v), digits, leadingDigit, -2, -2, "$", "", "FormatCurrency");
    }
    public static String FormatCurrency(Object v, int digits, int leadingDigit, int parentheses) {
        return numberForm(given(v), digits, leadingDigit, parentheses, -2, "$", "", "FormatCurrency");
    }
    public static String FormatCurrency(Object v, int digits, int leadingDigit, int parentheses, int groupDigits) {
        return numberForm(given(v), digits, leadingDigit, parentheses, groupDigits, "$", "", "FormatCurrency");
    }
    // A Variant (a Currency goes as one, with every digit): Empty is 0, one that holds Nothing error 91.
    public static String FormatCurrency(VBVariant v) { return numberForm(v, -1, -2, -2, -2, "$", "", "FormatCurrency"); }
    public static String FormatCurrency(VBVariant v, int digits) { return numberForm(v, digits, -2, -2, -2, "$", "", "FormatCurrency"); }
    public static String FormatCurrency(VBVariant v, int digits, int leadingDigit) {
        return numberForm(v, digits, leadingDigit, -2, -2, "$", "", "FormatCurrency");
    }
    public static String FormatCurrency(VBVariant v, int digits, int leadingDigit, int parentheses) {
        return numberForm(v, digits, leadingDigit, parentheses, -2, "$", "", "FormatCurrency");
    }
    public static String FormatCurrency(VBVariant v, int digits, int leadingDigit, int parentheses, int groupDigits) {
        return numberForm(v, digits, leadingDigit, parentheses, groupDigits, "$", "", "FormatCurrency");
    }

    /** FormatPercent: FormatNumber's arguments, the number times 100 with a percent sign. */
    public static String FormatPercent(Object v) { return numberForm(given(v), -1, -2, -2, -2, "", "%", "FormatPercent"); }
    public static String FormatPercent(Object v, int digits) { return numberForm(given(v), digits, -2, -2, -2, "", "%", "FormatPercent"); }
    public static String FormatPercent(Object v, int digits, int leadingDigit) {
        return numberForm(given(v), digits, leadingDigit, -2, -2, "", "%", "FormatPercent");
    }
    public static String FormatPercent(Object v, int digits, int leadingDigit, int parentheses) {
        return numberForm(given(v), digits, leadingDigit, parentheses, -2, "", "%", "FormatPercent");
    }
    public static String FormatPercent(Object v, int digits, int leadingDigit, int parentheses, int groupDigits) {
        return numberForm(given(v), digits, leadingDigit, parentheses, groupDigits, "", "%", "FormatPercent");
    }
    // A Variant (a Currency goes as one, with every digit): Empty is 0, one that holds Nothing error 91.
    public static String FormatPercent(VBVariant v) { return numberForm(v, -1, -2, -2, -2, "", "%", "FormatPercent"); }
    public static String FormatPercent(VBVariant v, int digits) { return numberForm(v, digits, -2, -2, -2, "", "%", "FormatPercent"); }
    public static String FormatPercent(VBVariant v, int digits, int leadingDigit) {
        return numberForm(v, digits, leadingDigit, -2, -2, "", "%", "FormatPercent");
    }
    public static String FormatPercent(VBVariant v, int digits, int leadingDigit, int parentheses) {
        return numberForm(v, digits, leadingDigit, parentheses, -2, "", "%", "FormatPercent");
    }
    public static String FormatPercent(VBVariant v, int digits, int leadingDigit, int parentheses, int groupDigits) {
        return numberForm(v, digits, leadingDigit, parentheses, groupDigits, "", "%", "FormatPercent");
    }

    // An object given to FormatNumber and its kin is read as a value: one that is Nothing has none (error
    // 91). A Variant goes to its own overload, where Empty is 0.
    private static Object given(Object v) { return Conversion.given(v); }

    // The number pattern of FormatNumber's arguments. A tristate other than vbFalse (0) and vbUseDefault is
    // True, whatever number True became on its way here.
    private static String numberForm(Object v, int digits, int leadingDigit, int parentheses, int groupDigits,
                                     String before, String after, String function) {
        if (digits < -1) throw VBRuntimeError.invalidCall(function + "(, " + digits + ")");
        Object value = Values.value(v);
        // A text is a number or a type mismatch, never itself; Empty is 0.
        if (value instanceof String) value = Values.toDouble(value);
        if (value == null) value = Integer.valueOf(0);
        boolean leading = leadingDigit != 0;
        boolean grouped = groupDigits != 0;
        boolean negativeInParentheses = parentheses != 0 && parentheses != -2;
        StringBuilder p = new StringBuilder(before);
        p.append(grouped ? (leading ? "#,##0" : "#,###") : (leading ? "0" : "#"));
        if (digits == -1) digits = 2;
        if (digits > 0) p.append('.');
        for (int i = 0; i < digits; i++) p.append('0');
        p.append(after);
        String pattern = p.toString();
        return Formatter.format(value, negativeInParentheses ? pattern + ";(" + pattern + ")" : pattern);
    }

    // --- the forms named with "$" that always give a String ----------------------------------------

    public static String Left$(String v, int n) { return Left(v, n); }
    public static String Right$(String v, int n) { return Right(v, n); }
    public static String Mid$(String v, int start) { return Mid(v, start); }
    public static String Mid$(String v, int start, int n) { return Mid(v, start, n); }
    public static String UCase$(String v) { return UCase(v); }
    public static String LCase$(String v) { return LCase(v); }
    public static String Trim$(String v) { return Trim(v); }
    public static String LTrim$(String v) { return LTrim(v); }
    public static String RTrim$(String v) { return RTrim(v); }
    public static String Chr$(int code) { return Chr(code); }
    public static String ChrW$(int code) { return ChrW(code); }
    public static String Space$(int n) { return Space(n); }
    public static String String$(int n, String c) { return String(n, c); }
    public static String String$(int n, int code) { return String(n, code); }
    public static String String$(int n, VBVariant c) { return String(n, c); }
    public static String String$(int n, char c) { return String(n, c); }
    public static String Format$(Object value) { return Format(value); }
    public static String Format$(VBVariant value) { return Format(value); }
    public static String Format$(double value) { return Format(value); }
    public static String Format$(Object value, String format) { return Format(value, format); }
    public static String Format$(VBVariant value, String format) { return Format(value, format); }
    public static String Format$(double value, String format) { return Format(value, format); }
    public static String Format$(long value, String format) { return Format(value, format); }
    public static String Format$(java.util.Date value, String format) { return Format(value, format); }
    public static String Format$(Object value, String format, int firstDay) { return Format(value, format, firstDay); }
    public static String Format$(VBVariant value, String format, int firstDay) { return Format(value, format, firstDay); }
    public static String Format$(double value, String format, int firstDay) { return Format(value, format, firstDay); }
    public static String Format$(long value, String format, int firstDay) { return Format(value, format, firstDay); }
    public static String Format$(java.util.Date value, String format, int firstDay) { return Format(value, format, firstDay); }
    public static String Format$(Object value, String format, int firstDay, int firstWeek) {
        return Format(value, format, firstDay, firstWeek);
    }
    public static String Format$(VBVariant value, String format, int firstDay, int firstWeek) {
        return Format(value, format, firstDay, firstWeek);
    }
    public static String Format$(double value, String format, int firstDay, int firstWeek) {
        return Format(value, format, firstDay, firstWeek);
    }
    public static String Format$(long value, String format, int firstDay, int firstWeek) {
        return Format(value, format, firstDay, firstWeek);
    }
    public static String Format$(java.util.Date value, String format, int firstDay, int firstWeek) {
        return Format(value, format, firstDay, firstWeek);
    }

    // --- the Like matcher ----------------------------------------------------------------------------

    /** The whole pattern is checked before it is matched, so a fault behind the first mismatch counts too. */
    private static void checkPattern(String p, boolean text) {
        for (int i = p.indexOf('['); i >= 0; i = p.indexOf('[', i)) {
            int end = p.indexOf(']', i + 1);
            if (end < 0) throw VBRuntimeError.invalidPattern(p);
            int k = end > i + 1 && p.charAt(i + 1) == '!' ? i + 2 : i + 1;
            for (; k < end; k++) {
                if (k + 2 < end && p.charAt(k + 1) == '-') {
                    if (order(p.charAt(k), p.charAt(k + 2), text) > 0) throw VBRuntimeError.invalidPattern(p);
                    k += 2;
                }
            }
            i = end + 1;
        }
    }

    /**
     * The text against the pattern, left to right with one back-up point: the last `*` passed and the
     * place in the text it took over. Every other part of a pattern takes exactly one character (an empty
     * [] none, as if it were not written), so when a part does not fit, giving that `*` one character more is the only choice left (an earlier `*`
     * could only take what the last one takes now). The work is at most the text's length times the
     * pattern's, however many stars the pattern has.
     */
    private static boolean like(String t, String p, boolean text) {
        final int n = t.length();
        final int m = p.length();
        int ti = 0;
        int pi = 0;
        int starPattern = -1;  // the pattern's place behind the last `*` passed
        int starText = 0;      // where the text stood when it was passed
        while (ti < n) {
            if (pi < m) {
                if (isEmptyList(p, pi)) {
                    pi += 2;
                    continue;
                }
                if (p.charAt(pi) == '*') {
                    while (pi < m && p.charAt(pi) == '*') pi++;
                    if (pi == m) return true;
                    starPattern = pi;
                    starText = ti;
                    continue;
                }
                int next = matchOne(t.charAt(ti), p, pi, text);
                if (next >= 0) {
                    ti++;
                    pi = next;
                    continue;
                }
            }
            if (starPattern < 0) return false;
            pi = starPattern;
            ti = ++starText;
        }
        while (pi < m && (p.charAt(pi) == '*' || isEmptyList(p, pi))) pi += p.charAt(pi) == '*' ? 1 : 2;
        return pi == m;
    }

    /** An empty list, [], takes no character: it matches the empty text. */
    private static boolean isEmptyList(String p, int pi) {
        return p.charAt(pi) == '[' && pi + 1 < p.length() && p.charAt(pi + 1) == ']';
    }

    /**
     * Whether x fits the part of the pattern at pi that takes one character (?, #, [list], [!list] or a
     * letter): the place behind that part, or -1.
     */
    private static int matchOne(char x, String p, int pi, boolean text) {
        char c = p.charAt(pi);
        if (c == '?') return pi + 1;
        if (c == '#') return x >= '0' && x <= '9' ? pi + 1 : -1;
        if (c == '[') {
            int end = p.indexOf(']', pi + 1);
            if (end < 0) throw VBRuntimeError.invalidPattern(p);
            boolean negate = end > pi + 1 && p.charAt(pi + 1) == '!';
            boolean hit = false;
            for (int k = pi + (negate ? 2 : 1); k < end; k++) {
                if (k + 2 < end && p.charAt(k + 1) == '-') {
                    hit |= order(p.charAt(k), x, text) <= 0 && order(x, p.charAt(k + 2), text) <= 0;
                    k += 2;
                } else {
                    hit |= same(x, p.charAt(k), text);
                }
            }
            return hit != negate ? end + 1 : -1;
        }
        return same(x, c, text) ? pi + 1 : -1;
    }

    /** Two characters of a pattern and its text in order: by their codes, or as Option Compare Text orders them. */
    private static int order(char x, char y, boolean text) {
        if (!text) return Character.compare(x, y);
        return StrCompText(String.valueOf(x), String.valueOf(y));
    }

    /** Two characters the same, in either letter case under Option Compare Text (as its = takes them). */
    private static boolean same(char x, char y, boolean text) {
        if (x == y) return true;
        if (!text) return false;
        char ux = Character.toUpperCase(x);
        char uy = Character.toUpperCase(y);
        return ux == uy || Character.toLowerCase(ux) == Character.toLowerCase(uy);
    }
}
