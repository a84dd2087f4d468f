package VBA;

import java.math.BigDecimal;
import java.math.RoundingMode;
import java.text.DateFormatSymbols;
import java.util.ArrayList;
import java.util.Calendar;
import java.util.Date;
import java.util.List;
import java.util.Locale;

/**
 * The Format function: the named formats and the usual number (0 # . , %), date (yyyy mm dd hh nn ss) and
 * text (@ &amp; ! &lt; &gt;) patterns.
 */
final class Formatter {
    private Formatter() {}

    static String format(Object value, String format) { return format(value, format, DateTime.vbSunday, DateTime.vbFirstJan1); }

    /**
     * Format with the first day of the week (vbUseSystemDayOfWeek, vbSunday to vbSaturday) that w and ww of a
     * date pattern count from, and the rule of the first week of the year (vbUseSystem, vbFirstJan1,
     * vbFirstFourDays, vbFirstFullWeek) that ww counts from; the system's choice is Sunday and 1 January.
     */
    static String format(Object value, String format, int firstDay, int firstWeek) {
        if (firstDay < DateTime.vbUseSystemDayOfWeek || firstDay > DateTime.vbSaturday) {
            throw VBRuntimeError.invalidCall("Format(, , " + firstDay + ")");
        }
        if (firstWeek < DateTime.vbUseSystem || firstWeek > DateTime.vbFirstFullWeek) {
            throw VBRuntimeError.invalidCall("Format(, , , " + firstWeek + ")");
        }
        if (firstDay == DateTime.vbUseSystemDayOfWeek) firstDay = DateTime.vbSunday;
        if (firstWeek == DateTime.vbUseSystem) firstWeek = DateTime.vbFirstJan1;
        // Nothing (an object that is Nothing, or a Variant holding it) has no value: a pattern's fourth
        // section, classic's section for Null, writes it; without one it is error 91, as every other
        // reading of Nothing. Null itself is Empty, which the zero section writes.
        if (value == null || Values.held(value) == VBVariant.NOTHING) {
            List<String> sections = format == null ? new ArrayList<String>() : sections(format);
            if (sections.size() >= 4) return formatNumberSection(BigDecimal.ZERO, sections.get(3));
            throw VBRuntimeError.objectNotSet();
        }
        Object v = Values.plain(value);
        // a Byte the program gave to Java is 0 to 255, as it was (the JVM's byte is signed)
        if (v instanceof Byte) v = Integer.valueOf((Byte) v & 0xFF);
        if (format == null || format.isEmpty()) return Values.toStr(v);
        String named = named(v, format);
        if (named != null) return named;
        if (hasTextPlaceholder(format)) return formatText(Values.toStr(v), format);
        // a Date under a number pattern is its day number
        if (v instanceof Date && hasDigitPlaceholder(format)) return formatNumber(v, format);
        if (v instanceof Date || isDatePattern(format)) return formatDate(Values.toDate(v), format, firstDay, firstWeek);
        if (v instanceof String && !Values.isNumeric(v)) {
            // text formats: ">" all capitals, "<" all small letters
            if (format.startsWith(">")) return ((String) v).toUpperCase();
            if (format.startsWith("<")) return ((String) v).toLowerCase();
            return (String) v;
        }
        return formatNumber(v, format);
    }

    private static String named(Object v, String format) {
        String f = format.trim().toLowerCase(Locale.ROOT);
        switch (f) {
            case "general number":
                return isWhole(v) || v instanceof VBCurrency ? v.toString() : Values.numberText(Values.toDouble(v), 15);
            case "fixed": return formatNumber(v, "0.00");
            case "standard": return formatNumber(v, "#,##0.00");
            case "percent": return formatNumber(v, "0.00%");
            case "currency": return formatNumber(v, "$#,##0.00");
            case "scientific": return formatNumber(v, "0.00E+00");
            case "yes/no": return Values.toBool(v) ? "Yes" : "No";
            case "true/false": return Values.toBool(v) ? "True" : "False";
            case "on/off": return Values.toBool(v) ? "On" : "Off";
            case "general date": return Values.dateText(Values.toDate(v));
            case "long date": return longDate(Values.toDate(v));
            case "medium date": return Values.dateFormat("dd-MMM-yy").format(Values.toDate(v));
            case "short date": return shortDate(Values.toDate(v));
            case "long time": return longTime(Values.toDate(v));
            case "medium time": return Values.dateFormat("hh:mm a").format(Values.toDate(v));
            case "short time": return Values.dateFormat("HH:mm").format(Values.toDate(v));
            default: return null;
        }
    }

    // The named formats that date patterns also name: ddddd, dddddd and ttttt.
    private static String shortDate(Date d) { return Values.dateFormat("M/d/yyyy").format(d); }
    private static String longDate(Date d) { return Values.dateFormat("EEEE, MMMM d, yyyy").format(d); }
    private static String longTime(Date d) { return Values.dateFormat("h:mm:ss a").format(d); }

    /** A whole number of a type that holds it exactly: all its digits are written, beyond a Double's 15. */
    private static boolean isWhole(Object v) {
        return v instanceof Long || v instanceof Integer || v instanceof Short || v instanceof Byte;
    }

    /**
     * The first index from i on that is no literal text, which is "quoted" runs (to the pattern's end when
     * not closed) and \-escaped characters; the pattern's length when only literal text is left.
     */
    private static int outsideLiterals(String format, int i) {
        while (i < format.length()) {
            char c = format.charAt(i);
            if (c == '\\') {
                i += 2;
            } else if (c == '"') {
                int end = format.indexOf('"', i + 1);
                i = end < 0 ? format.length() : end + 1;
            } else {
                return i;
            }
        }
        return format.length();
    }

    /** Whether the pattern holds "@" or "&amp;" outside its quoted and escaped characters: then it formats text. */
    private static boolean hasTextPlaceholder(String format) {
        for (int i = outsideLiterals(format, 0); i < format.length(); i = outsideLiterals(format, i + 1)) {
            char c = format.charAt(i);
            if (c == '@' || c == '&') {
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
        for (int i = outsideLiterals(f, 0); i < f.length(); i = outsideLiterals(f, i + 1)) {
            char c = f.charAt(i);
            if (c == '@' || c == '&') {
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
    private static int sectionEnd(String format) { return sectionEnd(format, 0); }

    /** Where the section starting at from ends: its first ";" outside quotes, or the pattern's length. */
    private static int sectionEnd(String format, int from) {
        for (int i = outsideLiterals(format, from); i < format.length(); i = outsideLiterals(format, i + 1)) {
            char c = format.charAt(i);
            if (c == ';') {
                return i;
            }
        }
        return format.length();
    }

    /**
     * The sections of a pattern, its parts between the ";" outside quotes and escapes: the first four, as no
     * pattern has use for more; the rest of the pattern is not read.
     */
    private static List<String> sections(String format) {
        List<String> sections = new ArrayList<String>(4);
        int start = 0;
        while (true) {
            int end = sectionEnd(format, start);
            sections.add(format.substring(start, end));
            if (end >= format.length() || sections.size() == 4) return sections;
            start = end + 1;
        }
    }

    /**
     * Whether the pattern has date or time letters (c, and ttttt among them), and no digit placeholders,
     * outside its quotes and escapes.
     */
    private static boolean isDatePattern(String format) {
        if (hasDigitPlaceholder(format)) return false;
        for (int i = outsideLiterals(format, 0); i < format.length(); i = outsideLiterals(format, i + 1)) {
            char c = format.charAt(i);
            if ("ydhnsmwqc".indexOf(Character.toLowerCase(c)) >= 0 || format.regionMatches(true, i, "ttttt", 0, 5)) {
                return true;
            }
        }
        return false;
    }

    /** Whether the pattern has a digit placeholder (0 or #) outside its quotes and escapes. */
    private static boolean hasDigitPlaceholder(String format) {
        for (int i = outsideLiterals(format, 0); i < format.length(); i = outsideLiterals(format, i + 1)) {
            char c = format.charAt(i);
            if (c == '0' || c == '#') {
                return true;
            }
        }
        return false;
    }

    /** A number (a Date as its day number) under a number pattern. */
    private static String formatNumber(Object v, String format) {
        if (isWhole(v)) return formatNumber(BigDecimal.valueOf(((Number) v).longValue()), format);
        // a Currency gives every one of its digits
        if (v instanceof VBCurrency) return formatNumber(BigDecimal.valueOf(((VBCurrency) v).scaled, 4), format);
        double d = Values.toDouble(v);
        if (Double.isNaN(d) || Double.isInfinite(d)) return Values.numberText(d, 15);
        // a Double has 15 significant digits to give
        return formatNumber(new BigDecimal(Values.numberText(d, 15)), format);
    }

    /** A number pattern of up to three sections: positive (and the default), negative, zero. */
    private static String formatNumber(BigDecimal n, String format) {
        List<String> sections = sections(format);
        if (n.signum() < 0 && sections.size() > 1 && !sections.get(1).isEmpty()) return formatNumberSection(n.negate(), sections.get(1));
        if (n.signum() == 0 && sections.size() > 2 && !sections.get(2).isEmpty()) return formatNumberSection(n, sections.get(2));
        return formatNumberSection(n, sections.get(0));
    }

    // The parts of a number section, in the order written.
    private static final int LITERAL = 0;
    private static final int DIGIT = 1;     // 0 (a digit, or 0 where there is none) or # (a digit or nothing)
    private static final int POINT = 2;     // the first "."
    private static final int COMMA = 3;     // thousands separator between digits, else a division by 1000
    private static final int EXPONENT = 4;  // E+ E- e+ e-: the letter and the sign as written
    private static final int PERCENT = 5;   // % (not quoted or escaped): written, and the number times 100

    private static final class Part {
        final int kind;
        final String text;
        Part(int kind, String text) {
            this.kind = kind;
            this.text = text;
        }
    }

    /**
     * One number section. Digit placeholders take the digits from the right, the first one all that are
     * left; a comma between digit placeholders of the whole part writes thousands separators, a comma after
     * the last of them divides by 1000; % multiplies by 100. Quoted texts, escaped characters and every
     * other character stand as written, where written. Halves round away from zero.
     */
    private static String formatNumberSection(BigDecimal n, String f) {
        List<Part> parts = numberParts(f);
        int point = -1;
        int exponent = -1;
        int lastWholeDigit = -1;
        int firstWholeDigit = -1;
        for (int i = 0; i < parts.size(); i++) {
            Part p = parts.get(i);
            if (p.kind == POINT && point < 0 && exponent < 0) point = i;
            if (p.kind == EXPONENT && exponent < 0) exponent = i;
            if (p.kind == DIGIT && point < 0 && exponent < 0) {
                if (firstWholeDigit < 0) firstWholeDigit = i;
                lastWholeDigit = i;
            }
        }
        int wholeEnd = point >= 0 ? point : exponent >= 0 ? exponent : parts.size();
        int fractionEnd = exponent >= 0 ? exponent : parts.size();
        boolean grouping = false;
        int scale = 0;
        int percent = 0;
        int minWhole = 0;
        int minFraction = 0;
        int maxFraction = 0;
        for (int i = 0; i < parts.size(); i++) {
            Part p = parts.get(i);
            if (p.kind == COMMA && i < wholeEnd) {
                if (i > firstWholeDigit && i < lastWholeDigit) grouping = true;
                else if (i > lastWholeDigit && firstWholeDigit >= 0) scale++;
            } else if (p.kind == PERCENT) {
                percent++;
            } else if (p.kind == DIGIT && i < wholeEnd) {
                if (p.text.equals("0")) minWhole++;
            } else if (p.kind == DIGIT && i > point && point >= 0 && i < fractionEnd) {
                maxFraction++;
                if (p.text.equals("0")) minFraction = maxFraction;
            }
        }
        boolean negative = n.signum() < 0;
        BigDecimal value = n.abs().movePointRight(2 * percent).movePointLeft(3 * scale);
        int power = 0;
        if (exponent >= 0 && value.signum() != 0) {
            int wholeDigits = Math.max(1, minWhole);
            power = value.precision() - value.scale() - wholeDigits;
            BigDecimal m = value.movePointLeft(power).setScale(maxFraction, RoundingMode.HALF_UP);
            if (m.precision() - m.scale() > wholeDigits) {
                power++;
                m = value.movePointLeft(power).setScale(maxFraction, RoundingMode.HALF_UP);
            }
            value = m;
        } else {
            value = value.setScale(maxFraction, RoundingMode.HALF_UP);
        }
        String whole = value.toBigInteger().toString();
        if (whole.equals("0") && minWhole == 0) whole = "";
        StringBuilder w = new StringBuilder();
        for (int i = whole.length(); i < minWhole; i++) w.append('0');
        whole = w.append(whole).toString();
        if (grouping) whole = grouped(whole);
        String fraction = maxFraction == 0 ? "" : value.toPlainString().substring(value.toPlainString().indexOf('.') + 1);
        int keep = fraction.length();
        while (keep > minFraction && fraction.charAt(keep - 1) == '0') keep--;
        fraction = fraction.substring(0, keep);

        StringBuilder b = new StringBuilder(f.length() + whole.length() + 8);
        if (negative) b.append('-');
        // The whole digits: placeholders from the right take one each, the first one the rest; with
        // thousands separators the first one takes them all.
        int wholeDigitCount = 0;
        for (int i = 0; i < wholeEnd; i++) if (parts.get(i).kind == DIGIT) wholeDigitCount++;
        int left = whole.length();
        int seen = 0;
        int fractionDigit = 0;
        // a section without digit placeholders (a text of its own, "zero") writes only what it says
        for (int i = 0; i < parts.size(); i++) {
            Part p = parts.get(i);
            if (i < wholeEnd) {
                if (p.kind == DIGIT) {
                    seen++;
                    if (seen == 1) {
                        int take = grouping ? left : Math.max(0, left - (wholeDigitCount - 1));
                        b.append(whole, 0, take);
                        left -= take;
                    } else if (left > 0 && !grouping) {
                        b.append(whole.charAt(whole.length() - left));
                        left--;
                    }
                } else if (p.kind == LITERAL || p.kind == PERCENT) {
                    b.append(p.text);
                } else if (p.kind == COMMA && firstWholeDigit < 0) {
                    b.append(',');
                }
                continue;
            }
            if (i == wholeEnd && wholeDigitCount == 0) b.append(whole);
            switch (p.kind) {
                case POINT:
                    b.append(i == point ? "." : p.text);
                    break;
                case DIGIT:
                    if (i < fractionEnd) {
                        if (fractionDigit < fraction.length()) b.append(fraction.charAt(fractionDigit));
                        fractionDigit++;
                    }
                    break;
                case EXPONENT:
                    appendExponent(b, p.text, power, parts, i);
                    break;
                case COMMA:
                    if (i >= wholeEnd && i < fractionEnd && point >= 0) break;
                    b.append(',');
                    break;
                default:
                    b.append(p.text);
            }
        }
        return b.toString();
    }

    /** E+00: the letter, the sign (always with +, only a negative one with -), the digits its zeros ask for. */
    private static void appendExponent(StringBuilder b, String marker, int power, List<Part> parts, int at) {
        b.append(marker.charAt(0));
        if (power < 0) b.append('-');
        else if (marker.charAt(1) == '+') b.append('+');
        int zeros = 0;
        for (int i = at + 1; i < parts.size() && parts.get(i).kind == DIGIT; i++) if (parts.get(i).text.equals("0")) zeros++;
        String digits = Integer.toString(Math.abs(power));
        for (int i = digits.length(); i < zeros; i++) b.append('0');
        b.append(digits);
    }

    private static String grouped(String digits) {
        StringBuilder b = new StringBuilder(digits.length() + digits.length() / 3);
        for (int i = 0; i < digits.length(); i++) {
            if (i > 0 && (digits.length() - i) % 3 == 0) b.append(',');
            b.append(digits.charAt(i));
        }
        return b.toString();
    }

    /** A number section as its parts; the digit placeholders after an exponent marker are its digits. */
    private static List<Part> numberParts(String f) {
        List<Part> parts = new ArrayList<Part>();
        boolean afterExponent = false;
        boolean pointSeen = false;
        for (int i = 0; i < f.length(); i++) {
            char c = f.charAt(i);
            if (c == '"') {
                int end = f.indexOf('"', i + 1);
                if (end < 0) end = f.length();
                parts.add(new Part(LITERAL, f.substring(i + 1, end)));
                i = end;
            } else if (c == '\\') {
                if (i + 1 < f.length()) parts.add(new Part(LITERAL, String.valueOf(f.charAt(++i))));
            } else if (c == '0' || c == '#') {
                parts.add(new Part(DIGIT, String.valueOf(c)));
            } else if (c == '%') {
                parts.add(new Part(PERCENT, "%"));
            } else if (c == '.' && !pointSeen && !afterExponent) {
                pointSeen = true;
                parts.add(new Part(POINT, "."));
            } else if (c == ',' && !afterExponent) {
                parts.add(new Part(COMMA, ","));
            } else if ((c == 'E' || c == 'e') && !afterExponent && i + 1 < f.length()
                       && (f.charAt(i + 1) == '+' || f.charAt(i + 1) == '-')) {
                afterExponent = true;
                parts.add(new Part(EXPONENT, f.substring(i, i + 2)));
                i++;
            } else {
                parts.add(new Part(LITERAL, String.valueOf(c)));
            }
        }
        return parts;
    }

    /**
     * Date patterns: c (the date and the time as General Date writes them), d dd ddd dddd (day), ddddd and
     * dddddd (Short Date and Long Date), w (day of the week, 1 for the first day of the week), ww (week of the
     * year), m mm mmm mmmm (month; minutes right after an hour), q (quarter), y (day of the year), yy yyyy, h hh,
     * n nn, s ss,
     * ttttt (Long Time), and the markers of the 12-hour clock: AM/PM and AMPM write AM or PM, A/P writes A or
     * P, each in the letter case the pattern writes it in (am/pm gives pm). Quoted texts, escaped characters
     * and every other letter stand as written.
     */
    private static String formatDate(Date d, String format, int firstDay, int firstWeek) {
        Calendar c = Values.calendar();
        c.setTime(d);
        DateFormatSymbols names = new DateFormatSymbols(Locale.US);
        boolean twelve = hasHalfDayMarker(format);
        boolean pm = c.get(Calendar.AM_PM) == Calendar.PM;
        StringBuilder b = new StringBuilder(format.length() + 16);
        boolean afterHour = false;
        // The named parts, each written once and then repeated as often as the pattern names it.
        String generalDate = null;
        String shortDate = null;
        String longDate = null;
        String longTime = null;
        String week = null;
        String fullYear = null;
        for (int i = 0; i < format.length(); ) {
            char ch = format.charAt(i);
            if (ch == '"') {
                int end = format.indexOf('"', i + 1);
                if (end < 0) end = format.length();
                b.append(format, i + 1, end);
                i = end + 1;
                continue;
            }
            if (ch == '\\') {
                if (i + 1 < format.length()) b.append(format.charAt(i + 1));
                i += 2;
                continue;
            }
            int marker = halfDayMarker(format, i);
            if (marker > 0) {
                // the half of the marker that names the time's half of the day, as written
                if (marker == 3) b.append(format.charAt(pm ? i + 2 : i));
                else b.append(format, pm ? i + marker - 2 : i, pm ? i + marker : i + 2);
                i += marker;
                continue;
            }
            char l = Character.toLowerCase(ch);
            // A letter whose run ends at a set length is counted no further than that length: counting the
            // whole run at each of its letters would take time growing with the square of the pattern. A
            // longer run of y, m or w is its longest meaning and then the rest ("yyyyy" is yyyy and y).
            int longest = l == 'c' ? 1 : l == 'd' ? 6 : l == 't' ? 5 : l == 'y' || l == 'm' ? 4 : l == 'w' ? 2
                : Integer.MAX_VALUE;
            int run = 1;
            while (run < longest && i + run < format.length() && Character.toLowerCase(format.charAt(i + run)) == l) run++;
            switch (l) {
                case 'c':
                    if (generalDate == null) generalDate = Values.dateText(d);
                    b.append(generalDate);
                    break;
                case 'd':
                    int day = c.get(Calendar.DAY_OF_MONTH);
                    int weekday = c.get(Calendar.DAY_OF_WEEK);
                    if (run == 5 && shortDate == null) shortDate = shortDate(d);
                    if (run == 6 && longDate == null) longDate = longDate(d);
                    b.append(run == 1 ? String.valueOf(day) : run == 2 ? twoDigits(day)
                        : run == 3 ? names.getShortWeekdays()[weekday] : run == 4 ? names.getWeekdays()[weekday]
                        : run == 5 ? shortDate : longDate);
                    break;
                case 't':
                    if (run == 5) {
                        if (longTime == null) longTime = longTime(d);
                        b.append(longTime);
                    } else {
                        b.append(format, i, i + run);
                    }
                    break;
                case 'm':
                    if (afterHour && run <= 2) {
                        int minute = c.get(Calendar.MINUTE);
                        b.append(run == 2 ? twoDigits(minute) : String.valueOf(minute));
                    } else {
                        int month = c.get(Calendar.MONTH);
                        b.append(run == 1 ? String.valueOf(month + 1) : run == 2 ? twoDigits(month + 1)
                            : run == 3 ? names.getShortMonths()[month] : names.getMonths()[month]);
                    }
                    break;
                case 'y':
                    int year = c.get(Calendar.YEAR);
                    if (run >= 3 && fullYear == null) fullYear = String.format(Locale.ROOT, "%04d", year);
                    b.append(run == 1 ? String.valueOf(c.get(Calendar.DAY_OF_YEAR)) : run == 2 ? twoDigits(year % 100)
                        : fullYear);
                    break;
                case 'w':
                    if (run == 2 && week == null) week = String.valueOf(weekOfYear(c, firstDay, firstWeek));
                    if (run == 1) b.append((c.get(Calendar.DAY_OF_WEEK) - firstDay + 7) % 7 + 1);
                    else b.append(week);
                    break;
                case 'q':
                    for (int k = 0; k < run; k++) b.append(c.get(Calendar.MONTH) / 3 + 1);
                    break;
                case 'h':
                    int hour = c.get(Calendar.HOUR_OF_DAY);
                    if (twelve) hour = hour % 12 == 0 ? 12 : hour % 12;
                    b.append(run >= 2 ? twoDigits(hour) : String.valueOf(hour));
                    break;
                case 'n':
                    int minute = c.get(Calendar.MINUTE);
                    b.append(run >= 2 ? twoDigits(minute) : String.valueOf(minute));
                    break;
                case 's':
                    int second = c.get(Calendar.SECOND);
                    b.append(run >= 2 ? twoDigits(second) : String.valueOf(second));
                    break;
                default:
                    b.append(format, i, i + run);
            }
            if (Character.isLetter(ch)) afterHour = l == 'h';
            i += run;
        }
        return b.toString();
    }

    /** The length of the 12-hour clock's marker (AM/PM, AMPM, A/P, in any letter case) at i; 0 when there is none. */
    private static int halfDayMarker(String format, int i) {
        if (format.regionMatches(true, i, "AM/PM", 0, 5)) return 5;
        if (format.regionMatches(true, i, "AMPM", 0, 4)) return 4;
        if (format.regionMatches(true, i, "A/P", 0, 3)) return 3;
        return 0;
    }

    /** Whether a date pattern has a marker of the 12-hour clock outside its quotes and escapes. */
    private static boolean hasHalfDayMarker(String format) {
        for (int i = outsideLiterals(format, 0); i < format.length(); i = outsideLiterals(format, i + 1)) {
            char c = format.charAt(i);
            if (halfDayMarker(format, i) > 0) {
                return true;
            }
        }
        return false;
    }

    private static String twoDigits(int n) { return n < 10 ? "0" + n : String.valueOf(n); }

    /**
     * The week of the year (1 to 54) of weeks that start on firstDay (vbSunday to vbSaturday). Week 1 is the
     * one that holds 1 January (vbFirstJan1), the first with at least four days of the year
     * (vbFirstFourDays) or the first whole one (vbFirstFullWeek); the days before it are in the last week
     * of the year before.
     */
    static int weekOfYear(Calendar c, int firstDay, int firstWeek) {
        int day = c.get(Calendar.DAY_OF_YEAR);
        int start = firstWeekStart(c, firstDay, firstWeek);
        if (day >= start) return (day - start) / 7 + 1;
        Calendar before = (Calendar) c.clone();
        before.set(Calendar.DAY_OF_YEAR, 1);
        before.add(Calendar.DAY_OF_YEAR, -1);
        int daysBefore = before.get(Calendar.DAY_OF_YEAR);
        return (daysBefore + day - firstWeekStart(before, firstDay, firstWeek)) / 7 + 1;
    }

    /** The day of the year (1 for 1 January, 0 or less in the December before) on which week 1 of c's year starts. */
    private static int firstWeekStart(Calendar c, int firstDay, int firstWeek) {
        Calendar first = (Calendar) c.clone();
        first.set(Calendar.DAY_OF_YEAR, 1);
        // The days of the week holding 1 January that lie before it.
        int before = (first.get(Calendar.DAY_OF_WEEK) - firstDay + 7) % 7;
        int start = 1 - before;
        if (firstWeek == DateTime.vbFirstFourDays && 7 - before < 4) start += 7;
        if (firstWeek == DateTime.vbFirstFullWeek && before > 0) start += 7;
        return start;
    }
}
