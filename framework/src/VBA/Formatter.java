package VBA;

import java.math.RoundingMode;
import java.text.DecimalFormat;
import java.text.DecimalFormatSymbols;
import java.util.Date;
import java.util.Locale;

/**
 * The Format function: the named formats and the usual number (0 # . , %), date (yyyy mm dd hh nn ss) and
 * text (@ &amp; ! &lt; &gt;) patterns.
 */
final class Formatter {
    private Formatter() {}

    static String format(Object value, String format) {
        Object v = Values.plain(value);
        if (format == null || format.isEmpty()) return Values.toStr(v);
        String named = named(v, format);
        if (named != null) return named;
        if (hasTextPlaceholder(format)) return formatText(Values.toStr(v), format);
        if (v instanceof Date || isDatePattern(format)) return formatDate(Values.toDate(v), format);
        if (v instanceof String && !Values.isNumeric(v)) {
            // text formats: ">" all capitals, "<" all small letters
            if (format.startsWith(">")) return ((String) v).toUpperCase();
            if (format.startsWith("<")) return ((String) v).toLowerCase();
            return (String) v;
        }
        return formatNumber(Values.toDouble(v), format);
    }

    private static String named(Object v, String format) {
        String f = format.trim().toLowerCase(Locale.ROOT);
        switch (f) {
            case "general number": return Values.numberText(Values.toDouble(v), 15);
            case "fixed": return formatNumber(Values.toDouble(v), "0.00");
            case "standard": return formatNumber(Values.toDouble(v), "#,##0.00");
            case "percent": return formatNumber(Values.toDouble(v), "0.00%");
            case "currency": return formatNumber(Values.toDouble(v), "$#,##0.00");
            case "scientific": return formatNumber(Values.toDouble(v), "0.00E+00");
            case "yes/no": return Values.toBool(v) ? "Yes" : "No";
            case "true/false": return Values.toBool(v) ? "True" : "False";
            case "on/off": return Values.toBool(v) ? "On" : "Off";
            case "general date": return Values.dateText(Values.toDate(v));
            case "long date": return Values.dateFormat("EEEE, MMMM d, yyyy").format(Values.toDate(v));
            case "medium date": return Values.dateFormat("dd-MMM-yy").format(Values.toDate(v));
            case "short date": return Values.dateFormat("M/d/yyyy").format(Values.toDate(v));
            case "long time": return Values.dateFormat("h:mm:ss a").format(Values.toDate(v));
            case "medium time": return Values.dateFormat("hh:mm a").format(Values.toDate(v));
            case "short time": return Values.dateFormat("HH:mm").format(Values.toDate(v));
            default: return null;
        }
    }

    /** Whether the pattern holds "@" or "&amp;" outside its quoted and escaped characters: then it formats text. */
    private static boolean hasTextPlaceholder(String format) {
        for (int i = 0; i < format.length(); i++) {
            char c = format.charAt(i);
            if (c == '\\') {
                i++;
            } else if (c == '"') {
                int end = format.indexOf('"', i + 1);
                i = end < 0 ? format.length() : end;
            } else if (c == '@' || c == '&') {
                return true;
            }
        }
        return false;
    }

    /**
     * A text pattern. "@" is a character of the text or a blank, "&amp;" a character or nothing; they take the
     * text from the right, so that it stands right-aligned, or from the left after "!". A text longer than
     * its placeholders is kept whole: the characters over go with the first placeholder (the last one when
     * filled from the left). "&gt;" and "&lt;" write the text in capitals or small letters; quoted and escaped
     * characters, and every other one, stand as they are. A second section (after ";") is the pattern of
     * an empty text.
     */
    private static String formatText(String text, String format) {
        int first = sectionEnd(format);
        String f = format.substring(0, first);
        if (text.isEmpty() && first + 1 < format.length()) {
            String second = format.substring(first + 1);
            f = second.substring(0, sectionEnd(second));
        }
        boolean fromLeft = false;
        int placeholders = 0;
        char letterCase = 0;
        for (int i = 0; i < f.length(); i++) {
            char c = f.charAt(i);
            if (c == '\\') {
                i++;
            } else if (c == '"') {
                int end = f.indexOf('"', i + 1);
                i = end < 0 ? f.length() : end;
            } else if (c == '@' || c == '&') {
                placeholders++;
            } else if (c == '!') {
                fromLeft = true;
            } else if (c == '>' || c == '<') {
                letterCase = c;
            }
        }
        // The last marker decides: the text is re-cased once, however many markers the pattern holds.
        if (letterCase == '>') text = text.toUpperCase();
        if (letterCase == '<') text = text.toLowerCase();
        // The placeholder k (from 0) takes the character k + shift of the text.
        int over = text.length() - placeholders;
        int shift = fromLeft ? 0 : over;
        StringBuilder b = new StringBuilder(Math.max(f.length(), text.length()) + 8);
        int k = 0;
        for (int i = 0; i < f.length(); i++) {
            char c = f.charAt(i);
            if (c == '\\') {
                if (i + 1 < f.length()) b.append(f.charAt(++i));
            } else if (c == '"') {
                int end = f.indexOf('"', i + 1);
                if (end < 0) end = f.length();
                b.append(f, i + 1, end);
                i = end;
            } else if (c == '@' || c == '&') {
                int at = k + shift;
                if (!fromLeft && k == 0 && over > 0) {
                    b.append(text, 0, over + 1);
                } else if (fromLeft && k == placeholders - 1 && over > 0) {
                    b.append(text, at, text.length());
                } else if (at >= 0 && at < text.length()) {
                    b.append(text.charAt(at));
                } else if (c == '@') {
                    b.append(' ');
                }
                k++;
            } else if (c != '!' && c != '>' && c != '<') {
                b.append(c);
            }
        }
        return b.toString();
    }

    /** Where the first section of a pattern ends: its first ";" outside quotes, or the pattern's length. */
    private static int sectionEnd(String format) {
        for (int i = 0; i < format.length(); i++) {
            char c = format.charAt(i);
            if (c == '\\') {
                i++;
            } else if (c == '"') {
                int end = format.indexOf('"', i + 1);
                if (end < 0) return format.length();
                i = end;
            } else if (c == ';') {
                return i;
            }
        }
        return format.length();
    }

    private static boolean isDatePattern(String format) {
        boolean digits = false;
        boolean dates = false;
        for (char c : format.toCharArray()) {
            if (c == '0' || c == '#') digits = true;
            if ("yYdDhHnNsS".indexOf(c) >= 0 || c == 'm' || c == 'M') dates = true;
        }
        return dates && !digits;
    }

    /** A number pattern; halves round away from zero, as the language's Format does. */
    private static String formatNumber(double d, String format) {
        String f = format;
        int semicolon = f.indexOf(';');
        if (semicolon >= 0) {
            String[] sections = f.split(";", -1);
            if (d < 0 && sections.length > 1 && !sections[1].isEmpty()) {
                f = sections[1];
                d = -d;
            } else if (d == 0 && sections.length > 2 && !sections[2].isEmpty()) {
                f = sections[2];
            } else {
                f = sections[0];
            }
        }
        try {
            DecimalFormat df = new DecimalFormat(toJavaNumberPattern(f), DecimalFormatSymbols.getInstance(Locale.US));
            df.setRoundingMode(RoundingMode.HALF_UP);
            String text = df.format(d);
            // "E+" in the pattern writes the sign of every exponent, as the language does
            return f.contains("E+") || f.contains("e+") ? text.replaceAll("E(\\d)", "E+$1") : text;
        } catch (IllegalArgumentException e) {
            throw VBRuntimeError.invalidCall("Format(, \"" + format + "\")");
        }
    }

    private static String toJavaNumberPattern(String f) {
        StringBuilder b = new StringBuilder();
        for (int i = 0; i < f.length(); i++) {
            char c = f.charAt(i);
            if ("0#.,%".indexOf(c) >= 0) {
                b.append(c);
            } else if ((c == 'E' || c == 'e') && i + 1 < f.length() && (f.charAt(i + 1) == '+' || f.charAt(i + 1) == '-')) {
                b.append('E');
                i++; // the sign of the exponent is written by the number itself
            } else if (c == '\\' && i + 1 < f.length()) {
                quote(b, f.charAt(++i));
            } else if (c == '"') {
                int end = f.indexOf('"', i + 1);
                if (end < 0) end = f.length();
                for (int k = i + 1; k < end; k++) quote(b, f.charAt(k));
                i = end;
            } else {
                quote(b, c);
            }
        }
        return b.toString();
    }

    private static void quote(StringBuilder b, char c) {
        if (c == '\'') b.append("''");
        else if (Character.isLetterOrDigit(c) || "0#.,%E;-+".indexOf(c) >= 0) b.append('\'').append(c).append('\'');
        else b.append(c);
    }

    /** Date patterns: d dd ddd dddd, m mm mmm mmmm (minutes after h), yy yyyy, h hh, n nn, s ss, AM/PM. */
    private static String formatDate(Date d, String format) {
        boolean twelve = format.toUpperCase(Locale.ROOT).contains("AM/PM");
        String f = format.replaceAll("(?i)AM/PM", "\u0001");
        StringBuilder b = new StringBuilder();
        boolean afterHour = false;
        for (int i = 0; i < f.length(); ) {
            char c = f.charAt(i);
            int run = 1;
            while (i + run < f.length() && Character.toLowerCase(f.charAt(i + run)) == Character.toLowerCase(c)) run++;
            char l = Character.toLowerCase(c);
            if (l == 'd') {
                b.append(run >= 4 ? "EEEE" : run == 3 ? "EEE" : run == 2 ? "dd" : "d");
            } else if (l == 'm') {
                if (afterHour && run <= 2) b.append(run == 2 ? "mm" : "m");
                else b.append(run >= 4 ? "MMMM" : run == 3 ? "MMM" : run == 2 ? "MM" : "M");
            } else if (l == 'y') {
                b.append(run >= 3 ? "yyyy" : "yy");
            } else if (l == 'h') {
                b.append(twelve ? (run >= 2 ? "hh" : "h") : (run >= 2 ? "HH" : "H"));
                afterHour = true;
            } else if (l == 'n') {
                b.append(run >= 2 ? "mm" : "m");
            } else if (l == 's') {
                b.append(run >= 2 ? "ss" : "s");
            } else if (c == '\u0001') {
                b.append('a');
            } else {
                for (int k = 0; k < run; k++) {
                    char x = f.charAt(i + k);
                    if (Character.isLetter(x)) b.append('\'').append(x).append('\'');
                    else if (x == '\'') b.append("''");
                    else b.append(x);
                }
            }
            if (Character.isLetter(c) && l != 'h') afterHour = false;
            i += run;
        }
        return Values.dateFormat(b.toString()).format(d);
    }
}
