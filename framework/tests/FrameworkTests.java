import VBA.*;

import java.util.Date;

/** Tables of the framework's behaviour, run on the JVM; prints each failure and exits non-zero when any fails. */
public class FrameworkTests {
    private static int failures;
    private static int checks;

    interface Action { Object run(); }

    static void eq(String what, Object expected, Object actual) {
        checks++;
        boolean same = expected == null ? actual == null : expected.equals(actual);
        if (!same) {
            failures++;
            System.out.println("FAIL " + what + ": expected <" + expected + "> got <" + actual + ">");
        }
    }

    static void eq(String what, Object expected, Action a) {
        try {
            eq(what, expected, a.run());
        } catch (RuntimeException e) {
            checks++;
            failures++;
            System.out.println("FAIL " + what + ": threw " + e);
        }
    }

    /** The action fails with a run-time error of that number. */
    static void fails(String what, int number, Action a) {
        checks++;
        try {
            Object r = a.run();
            failures++;
            System.out.println("FAIL " + what + ": expected error " + number + ", got <" + r + ">");
        } catch (VBRuntimeError e) {
            if (e.getNumber() != number) {
                failures++;
                System.out.println("FAIL " + what + ": expected error " + number + ", got " + e);
            }
        } catch (RuntimeException e) {
            failures++;
            System.out.println("FAIL " + what + ": expected error " + number + ", threw " + e);
        }
    }

    public static void main(String[] args) {
        // first: the sequence without Randomize starts at the generator's first seed
        randomNumbersFollowTheClassicSequence();
        strings();
        textFormsTakeWhatTheirPlainFormsTake();
        textCostsFollowTheirResults();
        likeAndComparison();
        textOrderOverTheWholeTable();
        conversions();
        numberText();
        arrays();
        multiDimensionalArrays();
        variants();
        variantsHoldingNothingOrAByte();
        theDebuggersTextNamesNoClassOfTheFrameworkOrOfJava();
        variantArithmetic();
        callsByName();
        records();
        dates();
        formats();
        debugPrint();
        inputBox();
        autoSizeLabels();
        iconPictures();
        systemColoursAreTheDesignersPalette();
        changeEventsOnceLoaded();
        keyPressCodes();
        keyDownCodes();
        fontSizesArePointsAsInTheDesigner();
        captionsMarkTheirAccessKey();
        labelsPaintTheirBackColor();
        menuEntriesShowAMarkOnlyWhileChecked();
        coloursAndFontsReachThePartsThatShowThem();
        System.out.println(checks + " checks, " + failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    static void strings() {
        eq("Mid from 2", "ello", Strings.Mid("Hello", 2));
        eq("Mid 2,3", "ell", Strings.Mid("Hello", 2, 3));
        eq("Mid past end", "", Strings.Mid("Hello", 9, 2));
        eq("Mid long count", "lo", Strings.Mid("Hello", 4, 99));
        eq("Mid count to the end", "lo", Strings.Mid("Hello", 4, Integer.MAX_VALUE));
        eq("Mid none", "", Strings.Mid("Hello", 2, 0));
        eq("Mid of Nothing", "", Strings.Mid(null, 1, 1));
        fails("Mid start 0", 5, () -> Strings.Mid("Hello", 0));
        fails("Mid start 0 with count", 5, () -> Strings.Mid("Hello", 0, 1));
        fails("Mid negative count", 5, () -> Strings.Mid("Hello", 1, -1));
        eq("Left beyond", "Hello", Strings.Left("Hello", 10));
        eq("Right 3", "llo", Strings.Right("Hello", 3));
        eq("Left Nothing", "", Strings.Left(null, 2));
        fails("Left negative", 5, () -> Strings.Left("Hello", -1));
        eq("InStr found", 3, Strings.InStr("Hello", "ll"));
        eq("InStr absent", 0, Strings.InStr("Hello", "z"));
        eq("InStr from start", 4, Strings.InStr(4, "Hello", "l"));
        eq("InStr start past end", 0, Strings.InStr(9, "Hello", "l"));
        eq("InStr empty find", 2, Strings.InStr(2, "Hello", ""));
        eq("InStr text compare", 3, Strings.InStr(1, "HeLLo", "ll", 1));
        eq("InStrRev", 4, Strings.InStrRev("Hello", "l"));
        Object[][] instrRev = {{"abc", "b", 10, 0}, {"abc", "b", 3, 2}, {"abc", "", 2, 2}, {"abc", "", -1, 3},
            {"abc", "", 4, 0}, {"", "", -1, 0}, {"", "b", -1, 0}, {"abc", "bc", 2, 0}, {"abc", "bc", 3, 2}};
        for (Object[] row : instrRev) {
            eq("InStrRev " + row[0] + " " + row[1] + " " + row[2], row[3],
                Strings.InStrRev((String) row[0], (String) row[1], (Integer) row[2]));
        }
        eq("InStrRev of an empty find from the end", 3, Strings.InStrRev("abc", ""));
        fails("InStrRev start 0", 5, () -> Strings.InStrRev("abc", "b", 0));
        eq("Replace", "Hexxo", Strings.Replace("Hello", "l", "xx".substring(1)));
        eq("Replace empty find", "Hello", Strings.Replace("Hello", "", "x"));
        eq("Replace count from start", "xlo", Strings.Replace("Hello", "l", "x", 3, 1, 0));
        eq("Trim spaces only", "a\t", Strings.Trim("  a\t  "));
        eq("LTrim", "a ", Strings.LTrim("  a "));
        eq("RTrim", "  a", Strings.RTrim("  a "));
        eq("UCase", "ÄBC", Strings.UCase("äbc"));
        eq("Len Nothing", 0, Strings.Len((String) null));
        eq("Len Variant number", 3, Strings.Len(VBVariant.valueOf(2.5)));
        eq("Chr", "A", Strings.Chr(65));
        eq("Chr of 0 and 255", "\u0000\u00ff", Strings.Chr(0) + Strings.Chr(255));
        for (int code : new int[] {-1, 256, 65535, -32768}) fails("Chr(" + code + ")", 5, () -> Strings.Chr(code));
        eq("ChrW beyond 255", "\u0100\uffff", Strings.ChrW(256) + Strings.ChrW(-1));
        fails("ChrW(65536)", 5, () -> Strings.ChrW(65536));
        eq("Asc", 97, Strings.Asc("abc"));
        fails("Asc empty", 5, () -> Strings.Asc(""));
        eq("Space", "   ", Strings.Space(3));
        eq("String", "xxx", Strings.String(3, "xyz"));
        eq("String by code", "**", Strings.String(2, 42));
        eq("StrReverse", "cba", Strings.StrReverse("abc"));
        fails("String too long", 7, () -> Strings.Space(Integer.MAX_VALUE));
        VBArrayString parts = Strings.Split("a,b,,c", ",");
        eq("Split bounds", 3, parts.getUBound(1));
        eq("Split empty part", "", parts.valueOfStr(2));
        eq("Split empty text", -1, Strings.Split("", ",").getUBound(1));
        eq("Join", "a-b--c", Strings.Join(parts, "-"));
        eq("StrCat Nothing", "ab", Strings.StrCat("a", null) + "b");
        eq("StrMerge numbers add", "15", Strings.StrMerge("12", "3"));
        eq("StrMerge double text", "4.5", Strings.StrMerge("2", "2.5"));
        eq("StrMerge words join", "a1", Strings.StrMerge("a", "1"));
        eq("StrMerge number the language's way", "x3", Strings.StrMerge("x", "3.0"));
        eq("StringToArray round trip", "héllo", Strings.ArrayToString(Strings.StringToArray("héllo")));
        optionalArgumentsOfTheTextFunctions();
    }

    /** The classic optional arguments: a count of parts or replacements, a start, the compare mode. */
    static void optionalArgumentsOfTheTextFunctions() {
        Object[][] split = {{"a,b,c", ",", 2, 0, "a|b,c"}, {"a,b,c", ",", -1, 0, "a|b|c"}, {"a,b,c", ",", 1, 0, "a,b,c"},
            {"a,b,c", ",", 0, 0, ""}, {"aXbxc", "x", -1, 1, "a|b|c"}, {"aXbxc", "x", -1, 0, "aXb|c"}, {"a,b", ",", 9, 0, "a|b"},
            {"", ",", 2, 0, ""}, {"a,b", "", 2, 0, "a,b"}};
        for (Object[] row : split) {
            VBArrayString parts = Strings.Split((String) row[0], (String) row[1], (Integer) row[2], (Integer) row[3]);
            eq("Split " + row[0] + " " + row[2] + " " + row[3], row[4], Strings.Join(parts, "|"));
        }
        eq("Split with no parts has none", -1, Strings.Split("a,b", ",", 0).getUBound(1));
        fails("Split count below -1", 5, () -> Strings.Split("a,b", ",", -2));
        eq("Replace from a start", "xo", Strings.Replace("Hello", "l", "x", 4));
        eq("Replace a count", "Hexlo", Strings.Replace("Hello", "l", "x", 1, 1));
        eq("Replace ignoring case", "Hexxo", Strings.Replace("HeLlo", "l", "x", 1, -1, 1));
        eq("Replace ignoring case where lower case grows", "\u0130xb", Strings.Replace("\u0130ab", "a", "x", 1, -1, 1));
        fails("Replace count below -1", 5, () -> Strings.Replace("Hello", "l", "x", 1, -2));
        eq("InStrRev ignoring case", 4, Strings.InStrRev("HeLLo", "l", -1, 1));
        eq("InStrRev binary", 0, Strings.InStrRev("HeLLo", "l", -1, 0));
        eq("InStrRev ignoring case from a start", 3, Strings.InStrRev("HeLLo", "l", 3, 1));
        eq("MonthName abbreviated", "Sep", DateTime.MonthName(9, true));
        eq("WeekdayName from Monday", "Sunday", DateTime.WeekdayName(7, false, DateTime.vbMonday));
        eq("WeekdayName of the system's week", "Sun", DateTime.WeekdayName(1, true, DateTime.vbUseSystemDayOfWeek));
        fails("WeekdayName first day 8", 5, () -> DateTime.WeekdayName(1, false, 8));
        Date d = DateTime.DateSerial(2004, 12, 31);
        eq("Format ww ISO-like at the year's end", "53", Strings.Format(d, "ww", DateTime.vbMonday, DateTime.vbFirstFourDays));
        eq("Format ww of the year's first full week", "1", Strings.Format(DateTime.DateSerial(2006, 1, 1), "ww", DateTime.vbSunday, DateTime.vbFirstFullWeek));
        eq("Format w from Wednesday", "3", Strings.Format(d, "w", DateTime.vbWednesday));
        fails("Format first day 8", 5, () -> Strings.Format(d, "ww", 8));
        fails("Format first week 4", 5, () -> Strings.Format(d, "ww", 1, 4));
        eq("DatePart ww of the year's first full week", 52, DateTime.DatePart("ww", DateTime.DateSerial(2000, 1, 2), DateTime.vbMonday, DateTime.vbFirstFullWeek));
        fails("DatePart of no interval", 5, () -> DateTime.DatePart("x", d));
        fails("FormatDateTime named format 5", 5, () -> DateTime.FormatDateTime(d, 5));
        fails("FormatNumber of a word", 13, () -> Strings.FormatNumber("abc"));
        fails("FormatNumber places below -1", 5, () -> Strings.FormatNumber(1.5, -2));
        eq("FormatNumber of a whole Long", "9,223,372,036,854,775,807", Strings.FormatNumber(Long.MAX_VALUE, 0));
    }

    /** Left$, Format$, Str$ ...: each takes every argument list the function of its name without "$" takes. */
    static void textFormsTakeWhatTheirPlainFormsTake() {
        for (Class<?> c : new Class<?>[] {Strings.class, Conversion.class, DateTime.class, Interaction.class}) {
            java.util.Map<String, java.util.Set<String>> lists = new java.util.TreeMap<>();
            for (java.lang.reflect.Method m : c.getMethods()) {
                if (!java.lang.reflect.Modifier.isStatic(m.getModifiers())) continue;
                String params = java.util.Arrays.toString(m.getParameterTypes());
                lists.computeIfAbsent(m.getName(), k -> new java.util.TreeSet<>()).add(params);
                if (!m.getName().endsWith("$")) continue;
                eq(c.getSimpleName() + "." + m.getName() + " gives a String", String.class, m.getReturnType());
            }
            for (String name : lists.keySet()) {
                if (!name.endsWith("$")) continue;
                String plain = name.substring(0, name.length() - 1);
                // Date alone is the language's type, no function: Date$ has no plain form.
                if (plain.equals("Date")) continue;
                eq(c.getSimpleName() + "." + name + " takes what " + plain + " takes", lists.get(plain), lists.get(name));
            }
        }
        eq("Format$ of one number", Strings.Format(5.0), Strings.Format$(5.0));
        eq("Format$ of a date", "2024", Strings.Format$(new Date(124, 0, 15), "yyyy"));
        eq("Hex$ of an Integer", "FFFFFFFF", Conversion.Hex$(-1));
        eq("String$ by code", "AAA", Strings.String$(3, 65));
    }

    /** Runs the action and answers whether it ended within the seconds given. */
    static boolean within(double seconds, Runnable action) {
        long start = System.nanoTime();
        action.run();
        return (System.nanoTime() - start) / 1e9 <= seconds;
    }

    /**
     * Work on long texts costs what it returns: the bounds are far above a linear run even on a loaded
     * machine, and far below a run that copies or scans the whole text at each step.
     */
    static void textCostsFollowTheirResults() {
        char[] letters = new char[2_000_000];
        for (int i = 0; i < letters.length; i++) letters[i] = (char) ('a' + i % 26);
        String text = new String(letters);
        // One character at a time through the whole text; the loop gives up once past its bound.
        long start = System.nanoTime();
        long sum = 0;
        int i = 1;
        for (; i <= text.length(); i++) {
            sum += Strings.Mid(text, i, 1).charAt(0);
            if ((i & 1023) == 0 && System.nanoTime() - start > 20e9) break;
        }
        eq("Mid(s, i, 1) over 2,000,000 characters within 20 s", text.length() + 1, i);
        long expected = 0;
        for (char c : letters) expected += c;
        eq("Mid(s, i, 1) reads each character", expected, sum);

        String million = text.substring(0, 1_000_000);
        StringBuilder markers = new StringBuilder("@");
        for (int k = 0; k < 15_000; k++) markers.append("><");
        String[] cased = new String[1];
        eq("Format with 30,000 case markers on 1,000,000 characters within 20 s", true,
            within(20, () -> cased[0] = Strings.Format(million, markers.toString())));
        eq("the last marker decides the case", million, cased[0]);

        // A text of digits that turns into a word at its end is no number; finding that is one look at each digit.
        char[] digits = new char[200_000];
        java.util.Arrays.fill(digits, '7');
        String almostNumber = new String(digits) + "x";
        String[] merged = new String[1];
        eq("+ of a 200,000-character text within 20 s", true, within(20, () -> merged[0] = Strings.StrMerge(almostNumber, "1")));
        eq("+ of a text that is no number joins", almostNumber.length() + 1, merged[0].length());
    }

    static void likeAndComparison() {
        Object[][] like = {
            {"abc", "a*", true}, {"abc", "*c", true}, {"abc", "a?c", true}, {"abc", "a?", false},
            {"a1c", "a#c", true}, {"abc", "a#c", false}, {"b", "[a-c]", true}, {"d", "[a-c]", false},
            {"d", "[!a-c]", true}, {"", "*", true}, {"", "?", false}, {"ABC", "abc", false},
            {"a*b", "a[*]b", true}, {"aXXb", "a**b", true}, {"hello world", "h*o w*d", true},
            // An empty [] matches the empty text, wherever it stands.
            {"x", "[]x", true}, {"", "[]", true}, {"ab", "a[]b", true}, {"ab", "a[]", false}, {"b", "*[]b", true},
            {"x", "[]", false},
        };
        for (Object[] row : like) eq("Like " + row[0] + " " + row[1], row[2], Strings.StrCompPattern((String) row[0], (String) row[1]));
        Object[][] badPatterns = {{"a", "[a"}, {"a", "[b-a]"}, {"b", "b[z-a]"}, {"c", "[!c-a]x"}, {"a", "a*[a"}};
        for (Object[] row : badPatterns) {
            fails("Like " + row[0] + " " + row[1] + " is an invalid pattern", 93, () -> Strings.StrCompPattern((String) row[0], (String) row[1]));
        }
        eq("Like with an even range", true, Strings.StrCompPattern("a", "[a-a]"));
        likeAgreesWithTryingEveryRunOfAStar();
        likeEndsWhateverTheNumberOfStars();
        eq("StrComp less", -1, Strings.StrComp("abc", "abd"));
        eq("StrComp case", -1, Strings.StrComp("ABC", "abc"));
        eq("StrComp equal", 0, Strings.StrComp("abc", "abc"));
        eq("StrComp Nothing", 0, Strings.StrComp(null, ""));
        eq("StrCompText case", 0, Strings.StrCompText("ABC", "abc"));
        eq("StrCompText order", 1, Strings.StrCompText("b", "A"));
        eq("StrComp text argument", 0, Strings.StrComp("X", "x", 1));
    }

    // The letters of Latin-1 and Latin Extended-A that carry no accent to take off (they have no canonical
    // decomposition) and the letters they sort as; þ and µ are letters after z.
    static final String[][] LETTERS_WRITTEN_AS = {
        {"øØ", "o"}, {"đĐðÐ", "d"}, {"łŁŀĿ", "l"}, {"ħĦ", "h"}, {"ŧŦ", "t"}, {"ĳĲ", "ij"}, {"ß", "ss"},
        {"æÆ", "ae"}, {"œŒ", "oe"}, {"ı", "i"}, {"ĸ", "k"}, {"ŉŋŊ", "n"}, {"ſ", "s"}, {"ª", "a"}, {"º", "o"},
    };

    // Of the characters below U+0180: 0 a control character, 1 a symbol or punctuation, 2 a digit, 3 a letter.
    static int textKind(char c) {
        if (Character.isISOControl(c)) return 0;
        if (Character.isLetter(c)) return 3;
        return Character.getType(c) == Character.DECIMAL_DIGIT_NUMBER || Character.getType(c) == Character.OTHER_NUMBER ? 2 : 1;
    }

    // What a letter or digit sorts as: a letter as its letter without accents in lower case (or the letters
    // of the table above), a raised digit or a fraction as its digits; null for a letter after z.
    static String sortsAs(char c) {
        for (String[] row : LETTERS_WRITTEN_AS) if (row[0].indexOf(c) >= 0) return row[1];
        if (textKind(c) == 2) return java.text.Normalizer.normalize(String.valueOf(c), java.text.Normalizer.Form.NFKD).replace('\u2044', '/');
        String bare = java.text.Normalizer.normalize(String.valueOf(c), java.text.Normalizer.Form.NFD).replaceAll("\\p{Mn}", "").toLowerCase(java.util.Locale.ROOT);
        return bare.length() == 1 && bare.charAt(0) >= 'a' && bare.charAt(0) <= 'z' ? bare : null;
    }

    /**
     * The text order over every character of ASCII, Latin-1 and Latin Extended-A, pair by pair: control
     * characters, then symbols and punctuation, then digits, then letters; each letter beside the letter it
     * sorts as (after it, before the next), ß, æ, œ and ĳ as their two letters; letter case does not count
     * and texts are equal only in letter case; the order is one order (sorted, every pair stays in it); binary
     * compare goes by the codes.
     */
    static void textOrderOverTheWholeTable() {
        final int end = 0x180;
        int before = failures;
        int[] kind = new int[end];
        String[] as = new String[end];
        for (char c = 0; c < end; c++) {
            kind[c] = textKind(c);
            as[c] = kind[c] >= 2 ? sortsAs(c) : null;
        }
        // A broken table breaks thousands of pairs: the first 40 tell enough.
        for (char x = 0; x < end && failures - before < 40; x++) {
            String a = String.valueOf(x);
            for (char y = 0; y < end; y++) {
                String b = String.valueOf(y);
                int text = Strings.StrComp(a, b, Strings.vbTextCompare);
                if (Strings.StrComp(a, b, Strings.vbBinaryCompare) != Integer.signum(x - y)) {
                    eq(String.format("binary order of U+%04X and U+%04X", (int) x, (int) y), Integer.signum(x - y), Strings.StrComp(a, b, 0));
                }
                if (text != -Strings.StrComp(b, a, Strings.vbTextCompare)) {
                    eq(String.format("text order of U+%04X and U+%04X both ways", (int) x, (int) y), -text, Strings.StrComp(b, a, 1));
                }
                int want;
                if (kind[x] != kind[y]) {
                    want = Integer.signum(kind[x] - kind[y]);
                } else if (kind[x] < 2) {
                    continue;
                } else if (as[x] == null || as[y] == null) {
                    if (as[x] == as[y]) continue;
                    want = as[x] == null ? 1 : -1;
                } else if (!as[x].equals(as[y])) {
                    want = Integer.signum(as[x].compareTo(as[y]));
                } else if (a.equalsIgnoreCase(b)) {
                    want = 0;
                } else {
                    // The same letter: the plain one first; equal only in letter case.
                    if (a.equalsIgnoreCase(as[x]) && text != -1) eq(a + " before " + b, -1, text);
                    if (text == 0) eq(a + " and " + b + " are not equal", "unequal", "equal");
                    continue;
                }
                if (text != want) eq("text order of " + a + String.format(" (U+%04X) and ", (int) x) + b + String.format(" (U+%04X)", (int) y), want, text);
            }
        }
        // Classic's order of the symbols and punctuation of ASCII, and the letters of two against their neighbours.
        String symbols = "'- !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";
        for (int i = 1; i < symbols.length(); i++) {
            eq("symbol " + symbols.charAt(i - 1) + " before " + symbols.charAt(i), -1,
               Strings.StrCompText(symbols.substring(i - 1, i), symbols.substring(i, i + 1)));
        }
        String[][] between = {{"ss", "ß", "st"}, {"ae", "æ", "af"}, {"OE", "Œ", "of"}, {"ij", "Ĳ", "ik"}, {"t", "ŧ", "u"}, {"l", "Ŀ", "m"}, {"1", "½", "2"}};
        for (String[] row : between) {
            eq(row[0] + " before " + row[1], -1, Strings.StrCompText(row[0], row[1]));
            eq(row[1] + " before " + row[2], -1, Strings.StrCompText(row[1], row[2]));
        }
        // One order: sorted by it, every pair keeps its place.
        java.util.List<String> all = new java.util.ArrayList<String>();
        for (char c = 0; c < end; c++) all.add(String.valueOf(c));
        try {
            all.sort(Strings::StrCompText);
        } catch (IllegalArgumentException e) {
            eq("the text order is one order", "sorted", e.toString());
        }
        for (int i = 0; i < all.size() && failures == before; i++) {
            for (int j = i + 1; j < all.size(); j++) {
                if (Strings.StrCompText(all.get(i), all.get(j)) > 0) {
                    eq("sorted: " + all.get(i) + " before " + all.get(j), true, false);
                    break;
                }
            }
        }
        eq("the text order table holds", 0, failures - before);
    }

    /** Like by trying every run a `*` can take, one after the other: slow, but plainly what Like means. */
    static boolean everyRunLike(String t, int ti, String p, int pi) {
        while (pi < p.length()) {
            char c = p.charAt(pi);
            if (c == '*') {
                while (pi < p.length() && p.charAt(pi) == '*') pi++;
                if (pi == p.length()) return true;
                for (int k = ti; k <= t.length(); k++) if (everyRunLike(t, k, p, pi)) return true;
                return false;
            }
            if (c == '[' && pi + 1 < p.length() && p.charAt(pi + 1) == ']') {
                pi += 2;
                continue;
            }
            if (ti >= t.length()) return false;
            char x = t.charAt(ti);
            if (c == '?') { ti++; pi++; continue; }
            if (c == '#') {
                if (x < '0' || x > '9') return false;
                ti++; pi++;
                continue;
            }
            if (c == '[') {
                int end = p.indexOf(']', pi + 1);
                boolean negate = end > pi + 1 && p.charAt(pi + 1) == '!';
                boolean hit = false;
                for (int k = pi + (negate ? 2 : 1); k < end; k++) {
                    if (k + 2 < end && p.charAt(k + 1) == '-') {
                        hit |= x >= p.charAt(k) && x <= p.charAt(k + 2);
                        k += 2;
                    } else {
                        hit |= x == p.charAt(k);
                    }
                }
                if (hit == negate) return false;
                ti++;
                pi = end + 1;
                continue;
            }
            if (x != c) return false;
            ti++;
            pi++;
        }
        return ti == t.length();
    }

    /**
     * Like gives what trying every run of every `*` gives: every pattern of up to three parts against every
     * text of up to four characters, then longer ones drawn at random (the same draw each run).
     */
    static void likeAgreesWithTryingEveryRunOfAStar() {
        String[] parts = {"a", "?", "#", "*", "**", "[a-b]", "[!a]", "[*]", "[]", "[!]", "[a-a1]", "]"};
        String letters = "ab1*]";
        java.util.List<String> patterns = new java.util.ArrayList<>();
        patterns.add("");
        for (int size = 1; size <= 3; size++) {
            int[] at = new int[size];
            while (true) {
                StringBuilder b = new StringBuilder();
                for (int k : at) b.append(parts[k]);
                patterns.add(b.toString());
                int k = size - 1;
                while (k >= 0 && ++at[k] == parts.length) at[k--] = 0;
                if (k < 0) break;
            }
        }
        java.util.List<String> texts = new java.util.ArrayList<>();
        texts.add("");
        for (int from = 0, size = 1; size <= 4; size++) {
            int until = texts.size();
            for (int i = from; i < until; i++) {
                for (char c : letters.toCharArray()) texts.add(texts.get(i) + c);
            }
            from = until;
        }
        int cases = 0;
        String first = "";
        for (String p : patterns) {
            for (String t : texts) {
                cases++;
                if (first.isEmpty() && Strings.StrCompPattern(t, p) != everyRunLike(t, 0, p, 0)) first = "\"" + t + "\" Like \"" + p + "\"";
            }
        }
        java.util.Random random = new java.util.Random(99);
        for (int n = 0; n < 100_000; n++) {
            StringBuilder p = new StringBuilder();
            for (int k = random.nextInt(8); k >= 0; k--) p.append(parts[random.nextInt(parts.length)]);
            StringBuilder t = new StringBuilder();
            for (int k = random.nextInt(12); k > 0; k--) t.append(letters.charAt(random.nextInt(letters.length())));
            cases++;
            if (first.isEmpty() && Strings.StrCompPattern(t.toString(), p.toString()) != everyRunLike(t.toString(), 0, p.toString(), 0)) {
                first = "\"" + t + "\" Like \"" + p + "\"";
            }
        }
        eq("Like as trying every run of a star over " + cases + " cases: the first that differs", "", first);
    }

    /**
     * A pattern of many stars, against a text that fails only at its end, ends: trying every run of each
     * star would take some 10^16 tries here. (A thread of its own, so that a matcher that does not end
     * fails this check instead of holding the run.)
     */
    static void likeEndsWhateverTheNumberOfStars() {
        StringBuilder t = new StringBuilder();
        for (int i = 0; i < 60; i++) t.append('a');
        StringBuilder p = new StringBuilder();
        for (int i = 0; i < 25; i++) p.append("*a");
        String fails = t + "b";
        String fits = t + "ba";
        Boolean[] results = new Boolean[2];
        Thread match = new Thread(() -> {
            results[0] = Strings.StrCompPattern(fails, p.toString());
            results[1] = Strings.StrCompPattern(fits, p.toString());
        });
        match.setDaemon(true);
        match.start();
        try {
            match.join(60_000);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        eq("61 characters against 25 \"*a\" ends", false, match.isAlive());
        eq("61 characters ending in b against 25 \"*a\"", false, results[0]);
        eq("62 characters ending in a against 25 \"*a\"", true, results[1]);
        eq("many stars before a list", true, Strings.StrCompPattern(t + "x9", p + "*[x-z]#"));
    }

    static void conversions() {
        Object[][] cint = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}, {-0.5, 0}, {"12", 12}, {" 7.5 ", 8}, {"&HFF", 255}, {"&HFFFF", 65535}, {"&HFFFFFFFF", -1}, {true, -1}, {new VBVariant(), 0}};
        for (Object[] row : cint) eq("CInt " + row[0], row[1], Conversion.CInt(row[0]));
        eq("CInt byte is unsigned", 255, Conversion.CInt((byte) -1));
        eq("CLng rounds to even", 4L, Conversion.CLng(4.5));
        eq("CLng large", 3000000000L, Conversion.CLng("3000000000"));
        wholeNumberTextsAreExactLongs();
        fails("CInt text", 13, () -> Conversion.CInt("abc"));
        fails("CInt empty text", 13, () -> Conversion.CInt(""));
        fails("CInt overflow", 6, () -> Conversion.CInt(3e10));
        fails("CByte overflow", 6, () -> Conversion.CByte(256));
        eq("CDbl text", 1.5, Conversion.CDbl("1.5"));
        eq("CDbl exponent", 150.0, Conversion.CDbl("1.5E2"));
        fails("CDbl Java-only forms", 13, () -> Conversion.CDbl("NaN"));
        numberForms();
        eq("CBool text", true, Conversion.CBool("True"));
        eq("CBool number text", true, Conversion.CBool("-1"));
        eq("CBool zero", false, Conversion.CBool(0.0));
        fails("CBool word", 13, () -> Conversion.CBool("maybe"));
        Object[][] val = {{" 12 34abc", 1234.0}, {"&HFF", 255.0}, {"abc", 0.0}, {"1.5e2x", 150.0}, {"-3.5", -3.5}, {"", 0.0}, {".5", 0.5}};
        for (Object[] row : val) eq("Val " + row[0], row[1], Conversion.Val((String) row[0]));
        eq("Str positive", " 5", Conversion.Str(5));
        eq("Str negative", "-5", Conversion.Str(-5));
        eq("Str double", " 2.5", Conversion.Str(2.5));
        Object[][] fractions = {{0.247, " .247"}, {-0.5, "-.5"}, {0.1, " .1"}, {0.0, " 0"}, {1.5, " 1.5"}, {-1.25, "-1.25"}};
        for (Object[] row : fractions) eq("Str " + row[0], row[1], Conversion.Str((double) (Double) row[0]));
        eq("Str Single fraction", "-.25", Conversion.Str(-0.25f));
        eq("Str$ of a Variant fraction", " .1", Conversion.Str$(VBVariant.valueOf(0.1)));
        eq("CStr keeps the 0", "0.247", Conversion.CStr(0.247));
        eq("Int negative", -3.0, Conversion.Int(-2.5));
        eq("Fix negative", -2.0, Conversion.Fix(-2.5));
        eq("Hex", "FF", Conversion.Hex(255));
        eq("Hex negative", "FFFFFFFF", Conversion.Hex(-1));
        eq("Sgn", -1, Conversion.Sgn(-0.1));
        eq("Abs of a text is a Double", 2.5, Conversion.Abs(VBVariant.valueOf("-2.5")).getValue());
        fails("Sqr negative", 5, () -> Conversion.Sqr(-1));
        eq("Round to even", 2.0, Conversion.Round(VBVariant.valueOf(2.5)).getValue());
        eq("Round places", 2.12, Conversion.Round(2.125, 2));
        // A Currency is its value times 10,000.
        eq("CCur four places to even", 12346L, Conversion.CCur("1.23455"));
        Object[][] currencies = {{0.00005, 0L}, {0.00015, 2L}, {-2.00035, -20004L}, {2.5 / 3, 8333L},
                                 {0.30000000000000004, 3000L}, {922337203685477.0, 9223372036854770000L}};
        for (Object[] row : currencies) eq("CCur " + row[0], row[1], Conversion.CCur((double) (Double) row[0]));
        eq("Currency sum", 3000L, Conversion.CurAdd(1000, 2000));
        eq("Currency product", 3000L, Conversion.CurMul(1000, 30000));
        fails("CCur beyond the range", 6, () -> Conversion.CCur(1E+15));
        fails("CCur NaN", 6, () -> Conversion.CCur(Double.NaN));
        fails("Currency sum beyond the range", 6, () -> Conversion.CurAdd(9223372036854770000L, 10000));
        fails("Currency difference beyond the range", 6, () -> Conversion.CurSub(-9223372036854770000L, 10000));
        currencies();
        eq("vbCrLf", "\r\n", Strings.vbCrLf);
        float r1 = Conversion.Rnd();
        eq("Rnd in range", true, r1 >= 0 && r1 < 1);
        eq("Rnd(0) repeats", r1, Conversion.Rnd(0));
        Conversion.Rnd(-1);
        float first = Conversion.Rnd();
        Conversion.Rnd(-1);
        eq("Rnd(-n) restarts", first, Conversion.Rnd());
        eq("IsNumeric", true, Conversion.IsNumeric(" 3.5 "));
        eq("IsNumeric word", false, Conversion.IsNumeric("x"));
        eq("IsNumeric of Empty", true, Conversion.IsNumeric(new VBVariant()));
        eq("IsNumeric of an Empty Variant as an object", true, Conversion.IsNumeric((Object) new VBVariant()));
        eq("IsNumeric of an object that is Nothing", false, Conversion.IsNumeric((Object) null));
        eq("TypeName", "Integer()", Conversion.TypeName(new VBArrayInteger(2)));
        eq("TypeName Empty", "Empty", Conversion.TypeName(new VBVariant()));
    }

    /**
     * Rnd gives classic Visual Basic's numbers: its sequence without Randomize, Rnd(negative) and the
     * sequence that Rnd(-1) followed by Randomize n makes repeatable. Written as a Single prints (7 digits).
     */
    static void randomNumbersFollowTheClassicSequence() {
        String[] start = {"0.7055475", "0.533424", "0.5795186", "0.2895625", "0.301948"};
        for (String expected : start) eq("Rnd without Randomize", expected, Conversion.CStr(Conversion.Rnd()));
        eq("Rnd(0) repeats the last", "0.301948", Conversion.CStr(Conversion.Rnd(0)));
        eq("Rnd(-1)", "0.224007", Conversion.CStr(Conversion.Rnd(-1)));
        eq("Rnd(-1) again", "0.224007", Conversion.CStr(Conversion.Rnd(-1)));
        Object[][] seeded = {
            {1.0, new String[] {"0.3335753", "0.06816387", "0.5938293"}},
            {42.0, new String[] {"0.9078093", "0.6110868", "0.1681854"}},
            {1234.5, new String[] {"0.2558013", "0.410861", "0.2376129"}},
        };
        for (Object[] row : seeded) {
            Conversion.Rnd(-1);
            Conversion.Randomize((Double) row[0]);
            for (String expected : (String[]) row[1]) eq("Rnd after Rnd(-1): Randomize " + row[0], expected, Conversion.CStr(Conversion.Rnd()));
        }
        // Randomize replaces only part of the seed: the same number after other draws gives another sequence
        Conversion.Randomize(1.0);
        eq("Randomize 1 without Rnd(-1) first", false, "0.3335753".equals(Conversion.CStr(Conversion.Rnd())));
    }

    /** The texts that are numbers, read alike by the typed conversions and by a Variant's. */
    static void numberForms() {
        Object[][] numbers = {
            {"12", 12.0}, {" -3.5e2 ", -350.0}, {"+.5", 0.5}, {"5.", 5.0}, {"1D2", 100.0}, {"1d-1", 0.1},
            {"&H10", 16.0}, {"&hff", 255.0}, {"&O17", 15.0}, {"&HFFFFFFFF", -1.0}, {"\t7\n", 7.0},
        };
        for (Object[] row : numbers) {
            eq("CDbl " + row[0], row[1], Conversion.CDbl((String) row[0]));
            eq("Variant " + row[0], row[1], VBVariant.valueOf((String) row[0]).doubleValue());
        }
        String[] words = {"abc", "", " ", ".", "+", "-", "1e", "1e+", "1d", "1f", "0x10", "Infinity", "NaN", "1,5", "1 2", "&H", "&HG", "--1", "1..2", "e5"};
        for (String w : words) {
            fails("CDbl \"" + w + "\"", 13, () -> Conversion.CDbl(w));
            fails("Variant \"" + w + "\"", 13, () -> VBVariant.valueOf(w).doubleValue());
        }
        checks++;
        try {
            Conversion.CDbl("abc");
        } catch (VBRuntimeError e) {
            eq("the mismatch names the text", true, e.getMessage().contains("\"abc\""));
        }
        Object[][] val = {{"1e", 1.0}, {"1e+x", 1.0}, {"2d3", 2000.0}, {"-.5.5", -0.5}, {"+", 0.0}, {"&H1G", 1.0}};
        for (Object[] row : val) eq("Val " + row[0], row[1], Conversion.Val((String) row[0]));
        numbersBeyondTheRangeOfADouble();
        valOfHexadecimalAndOctalTexts();
    }

    /** Val of a hexadecimal or octal text is the number of all its digits, as the literal of those digits. */
    static void valOfHexadecimalAndOctalTexts() {
        String f256 = new String(new char[256]).replace('\0', 'F');
        Object[][] rows = {{"&HFFFFFFFF", 4294967295.0}, {"&hffffffffffffffff", 18446744073709551615.0},
            {"&HFFFF", 65535.0}, {"&H80000000", 2147483648.0}, {"&O37777777777", 4294967295.0},
            {"&O1777777777777777777777", 18446744073709551615.0}, {"&H" + "0000000000000000000000000000000000001", 1.0},
            {"&H1" + new String(new char[20]).replace('\0', '0'), Math.pow(2, 80)},
            {"&H" + f256.substring(1), Math.pow(2, 1020)}};
        for (Object[] row : rows) eq("Val " + (((String) row[0]).length() > 30 ? "of long digits" : row[0]), row[1], Conversion.Val((String) row[0]));
        fails("Val of hexadecimal digits beyond a Double", 6, () -> Conversion.Val("&H" + f256));
        fails("Val of a million hexadecimal digits", 6, () -> Conversion.Val("&H" + new String(new char[1000000]).replace('\0', '7')));
    }

    /** A text holding a whole number of the Long range gives that Long, also beyond the 53 bits of a Double. */
    static void wholeNumberTextsAreExactLongs() {
        Object[][] rows = {{"9007199254740993", 9007199254740993L}, {" -9007199254740993 ", -9007199254740993L},
            {"+9223372036854775807", Long.MAX_VALUE}, {"-9223372036854775808", Long.MIN_VALUE},
            {"0009007199254740993", 9007199254740993L}, {"2.5", 2L}, {"3.5", 4L}};
        for (Object[] row : rows) {
            eq("CLng " + row[0], row[1], () -> Conversion.CLng((String) row[0]));
            eq("CLng of a Variant " + row[0], row[1], () -> Conversion.CLng(VBVariant.valueOf(row[0])));
        }
        fails("CLng one beyond the largest Long", 6, () -> Conversion.CLng("9223372036854775808"));
        fails("CLng one below the smallest Long", 6, () -> Conversion.CLng("-9223372036854775809"));
        fails("CInt of a whole text beyond its range", 6, () -> Conversion.CInt("9007199254740993"));
        fails("CByte of a whole text beyond its range", 6, () -> Conversion.CByte("256"));
    }

    /** A number text beyond the range of a Double is an overflow where it is read, and not numeric. */
    static void numbersBeyondTheRangeOfADouble() {
        String[] beyond = {"1e400", "-1e400", " 2D309 ", "1" + new String(new char[400]).replace('\0', '0')};
        for (String t : beyond) {
            String what = t.length() > 20 ? "400 digits" : t.trim();
            fails("CDbl " + what, 6, () -> Conversion.CDbl(t));
            fails("Variant " + what, 6, () -> VBVariant.valueOf(t).doubleValue());
            fails("CLng " + what, 6, () -> Conversion.CLng(t));
            fails("Val " + what, 6, () -> Conversion.Val(t));
            fails("Val of a Variant " + what, 6, () -> Conversion.Val(VBVariant.valueOf(t + "x")));
            eq("IsNumeric " + what, false, Conversion.IsNumeric(t));
            eq("IsNumeric of a Variant " + what, false, Conversion.IsNumeric(VBVariant.valueOf(t)));
        }
        eq("the largest Double is read", 1.7976931348623157e308, Conversion.CDbl("1.7976931348623157e308"));
        eq("IsNumeric of the largest Double", true, Conversion.IsNumeric("-1.79e308"));
    }

    static void numberText() {
        Object[][] rows = {
            {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"}, {100.0, "100"}, {-2.5, "-2.5"},
            {1e15, "1E+15"}, {1.5e20, "1.5E+20"}, {123456789012345.0, "123456789012345"}, {1e-6, "1E-06"},
            {0.00001, "1E-05"}, {0.0000999, "9.99E-05"}, {0.0001, "0.0001"}, {0.0, "0"}, {-0.0, "0"},
        };
        for (Object[] row : rows) eq("CStr " + row[0], row[1], Conversion.CStr((double) (Double) row[0]));
        eq("CStr Single", "0.1", Conversion.CStr(0.1f));
        eq("CStr Single digits", "3.141593", Conversion.CStr((float) Math.PI));
        eq("CStr Boolean", "True", Conversion.CStr(true));
        eq("CStr Variant Boolean", "False", Conversion.CStr(VBVariant.valueOf(false)));
        fails("CStr Nothing", 91, () -> Conversion.CStr((Object) null));
        eq("CStr Empty", "", Conversion.CStr(new VBVariant()));
        numberTextMatchesExactRounding();
    }

    /** The number text rounded exactly (through the exact decimal value of the double), to check the quick ways against. */
    static String exactNumberText(double d, int digits) {
        if (d == 0) return "0";
        java.math.BigDecimal bd = new java.math.BigDecimal(d)
            .round(new java.math.MathContext(digits, java.math.RoundingMode.HALF_EVEN)).stripTrailingZeros();
        int exponent = bd.precision() - bd.scale() - 1;
        if (exponent >= digits || exponent < -4) {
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

    static void numberTextMatchesExactRounding() {
        java.util.Random random = new java.util.Random(11);
        java.util.List<Double> values = new java.util.ArrayList<Double>();
        double[] edges = {1e15 - 1, 1e15, 1e15 + 2, 999999999999999.5, 0.1, 1e-5, 9.99999999999999e-6, 1e-6,
            123.456, 1.0 / 3, 2.0 / 3, 1e300, 1e-300, Double.MIN_NORMAL, Double.MIN_VALUE, Double.MAX_VALUE,
            4.35, 0.15, 2.675, 1e22, 1e23, 5e-324, 65381258828.3838, 1234567.0, 12345678.0, 0.5, 1.5, 2.5};
        for (double e : edges) { values.add(e); values.add(-e); }
        for (int i = 0; i < 20000; i++) {
            int scale = random.nextInt(40) - 20;
            values.add(random.nextDouble() * Math.pow(10, scale));
            values.add((double) Math.round(random.nextDouble() * Math.pow(10, random.nextInt(18))) / Math.pow(10, random.nextInt(8)));
            values.add(Double.longBitsToDouble(random.nextLong()));
        }
        int wrong = 0;
        for (double v : values) {
            if (Double.isNaN(v) || Double.isInfinite(v)) continue;
            String expected = exactNumberText(v, 15);
            String actual = Conversion.CStr(v);
            if (!expected.equals(actual) && wrong++ < 5) eq("CStr " + v, expected, actual);
            float f = (float) v;
            if (Float.isInfinite(f)) continue;
            String expectedSingle = exactNumberText(new java.math.BigDecimal(Float.toString(f)).doubleValue(), 7);
            String actualSingle = Conversion.CStr(f);
            if (!expectedSingle.equals(actualSingle) && wrong++ < 5) eq("CStr Single " + f, expectedSingle, actualSingle);
        }
        eq("number texts that differ from exact rounding", 0, wrong);
    }

    static void arrays() {
        VBArrayInteger a = new VBArrayInteger();
        a.setBound(0, 3, false);
        eq("new elements are 0", 0, a.valueOfInt(2));
        a.setValueInt(2, 7);
        a.setValueDbl(3, 2.5);
        eq("store Integer", 7, a.valueOfInt(2));
        eq("double into Integer rounds to even", 2, a.valueOfInt(3));
        eq("UBound", 3, a.getUBound(1));
        a.setBound(0, 5, true);
        eq("Preserve keeps", 7, a.valueOfInt(2));
        eq("Preserve grows", 0, a.valueOfInt(5));
        a.setBound(0, 1, true);
        fails("Preserve shrinks", 9, () -> a.valueOfInt(2));
        a.setBound(0, 4, false);
        eq("ReDim clears", 0, a.valueOfInt(1));
        fails("below lower bound", 9, () -> a.valueOfInt(-1));
        fails("above upper bound", 9, () -> { a.setValueInt(5, 1); return null; });
        fails("dimension 2 of 1", 9, () -> a.getUBound(2));
        a.erase();
        eq("Erase empties", -1, a.getUBound(1));
        a.setBound(-1, -1, false);
        eq("Erase call form", 0, a.length());

        VBArrayString s = new VBArrayString();
        s.setBound(1, 3, false);
        eq("Option Base 1 lower", 1, s.getLBound(1));
        eq("String default", "", s.valueOfStr(1));
        s.setValueStr(3, "c");
        eq("String element", "c", s.valueOfStr(3));
        fails("index 0 below base 1", 9, () -> s.valueOfStr(0));

        VBArray generic = new VBArray();
        generic.setBound(0, 2, false);
        eq("generic array reads Integer 0", 0, generic.valueOfInt(0));
        eq("generic array reads String empty", "", generic.valueOfStr(1));
        eq("generic array reads Variant Empty", true, generic.valueOfVar(2).isEmpty());

        VBArrayBoolean b = new VBArrayBoolean(1);
        b.setValueInt(1, 1);
        eq("Boolean True reads -1", -1, b.valueOfInt(1));
        eq("Boolean default", false, b.getBoolean(0));

        VBArrayByte bytes = VBArray.createVBArray("hé");
        eq("text to bytes", 2, bytes.getUBound(1));
        eq("byte is unsigned", 0xC3, bytes.valueOfInt(1));
        eq("bytes to text", "hé", bytes.toString());
        fails("Byte overflow", 6, () -> { bytes.setValueInt(0, 300); return null; });

        VBArrayInteger fromHost = VBArray.createVBArray(new int[] {4, 5});
        eq("host ints", 5, fromHost.valueOfInt(1));
        eq("back to host", 4, fromHost.intArray()[0]);
        eq("host strings", "y", VBArray.createVBArray(new String[] {"x", "y"}).valueOfStr(1));

        VBArrayObject controls = VBArray.createParamArray(2, 4);
        controls.setValue(3, "third");
        eq("control array by index", "third", controls.valueOfObj(3));
        eq("control array lower", 2, controls.getLBound(1));

        VBArrayVariant v = VBArray.createParamArray(1);
        v.setValueVar(0, VBVariant.valueOf(3));
        eq("param array element", 3, v.valueOfInt(0));
        eq("param array Empty", true, v.valueOfVar(1).isEmpty());

        StringBuilder each = new StringBuilder();
        VBArrayInteger e = VBArray.createVBArray(new int[] {1, 2, 3});
        for (Object x : e) each.append(x);
        eq("For Each order", "123", each.toString());

        VBArrayLong big = new VBArrayLong(2);
        big.setValueLng(1, 1L << 40);
        big.setValueStr(2, "12");
        eq("Long keeps 64 bits", 1L << 40, big.valueOfLng(1));
        eq("text into Long", 12L, big.getLong(2));
        VBArray bigCopy = big.copy();
        big.setValueLng(1, 5);
        eq("copy is independent", 1L << 40, bigCopy.valueOfLng(1));
        VBArrayDouble d = new VBArrayDouble();
        d.setBound(1, 2, true);
        d.setValueDbl(2, 0.25);
        eq("Double element as text", "0.25", d.valueOfStr(2));
        eq("Double as Variant", 0.25, d.valueOfVar(2).getValue());
        d.addDimension(0, 1, true);
        ((IVBArray) d.getFromDimension(2)).setValueDbl(1, 1.5);
        fails("2D kept as 1D", 9, () -> { d.setBound(1, 3, true); return null; });
        eq("2D kept as 1D keeps its values", 1.5, ((IVBArray) d.getFromDimension(2)).valueOfDbl(1));
        eq("2D kept as 1D keeps its dimensions", 2, d.getDimensions());
    }

    static void multiDimensionalArrays() {
        // ReDim m(1 To 3, 0 To 4): the last dimension is set first, the others added below it
        VBArrayInteger m = new VBArrayInteger();
        m.setBound(0, 4, false);
        m.addDimension(1, 3, false);
        eq("dimensions", 2, m.getDimensions());
        eq("UBound 1", 3, m.getUBound(1));
        eq("LBound 1", 1, m.getLBound(1));
        eq("UBound 2", 4, m.getUBound(2));
        // m(2, 3) = 23: select by the last index, store by the first
        ((IVBArray) m.getFromDimension(3)).setValueInt(2, 23);
        ((IVBArray) m.getFromDimension(0)).setValueInt(1, 10);
        eq("element (2, 3)", 23, ((IVBArray) m.getFromDimension(3)).valueOfInt(2));
        eq("element (1, 3) untouched", 0, ((IVBArray) m.getFromDimension(3)).valueOfInt(1));
        fails("first index out of range", 9, () -> ((IVBArray) m.getFromDimension(3)).valueOfInt(4));
        fails("one index for two dimensions", 9, () -> m.valueOfInt(0));
        fails("two indexes for one dimension", 9, () -> ((IVBArray) m.getFromDimension(0)).getFromDimension(1));
        StringBuilder order = new StringBuilder();
        for (Object x : m) order.append(x).append(' ');
        eq("For Each: first index fastest", "10 0 0 0 0 0 0 0 0 0 23 0 0 0 0 ", order.toString());
        // ReDim Preserve m(1 To 3, 0 To 6): all bounds at once, as a ReDim of several dimensions sets them
        VBArray.setBounds(m, new int[] {1, 3, 0, 6}, true);
        eq("Preserve 2D keeps", 23, ((IVBArray) m.getFromDimension(3)).valueOfInt(2));
        eq("Preserve 2D new column", 0, ((IVBArray) m.getFromDimension(6)).valueOfInt(3));
        eq("Preserve 2D bounds", 6, m.getUBound(2));
        // three dimensions through redim
        VBArrayString t = new VBArrayString(new int[] {1, 2, 3});
        eq("3D bounds", "1 2 3", t.getUBound(1) + " " + t.getUBound(2) + " " + t.getUBound(3));
        IVBArray inner = (IVBArray) ((IVBArray) t.getFromDimension(3)).getFromDimension(2);
        inner.setValueStr(1, "x");
        eq("3D element", "x", ((IVBArray) ((IVBArray) t.getFromDimension(3)).getFromDimension(2)).valueOfStr(1));
        fails("2D to host array", 13, () -> m.intArray());
        VBArray huge = new VBArray(1 << 15);
        fails("too many elements in all", 7, () -> { huge.addDimension(0, 1 << 15, false); return null; });
        boundsOfAllDimensionsAtOnce(m);
    }

    /** Dim and ReDim of several dimensions: all bounds in one call, the element count checked before any is set. */
    static void boundsOfAllDimensionsAtOnce(VBArrayInteger m) {
        VBArrayLong a = new VBArrayLong();
        VBArray.setBounds(a, new int[] {1, 3, 0, 4, 2, 2}, false);
        eq("bounds in the order written", "1 3 0 4 2 2 3",
            a.getLBound(1) + " " + a.getUBound(1) + " " + a.getLBound(2) + " " + a.getUBound(2) + " " + a.getLBound(3) + " "
                + a.getUBound(3) + " " + a.getDimensions());
        VBArray.setBounds(m, new int[] {1, 3, 0, 7}, true);
        eq("Preserve through all bounds", 23, ((IVBArray) m.getFromDimension(3)).valueOfInt(2));
        int[] tenOfEleven = new int[20];
        for (int d = 0; d < 10; d++) tenOfEleven[2 * d + 1] = 10;
        Object[][] refused = {
            {"ten dimensions of 11", 7, tenOfEleven}, {"two of 100001", 7, new int[] {0, 100000, 0, 100000}},
            {"beyond an int in all", 7, new int[] {Integer.MIN_VALUE, Integer.MAX_VALUE, Integer.MIN_VALUE, Integer.MAX_VALUE}},
            {"an upper bound below the lower", 9, new int[] {0, 1000000, 5, 3}},
        };
        for (Object[] row : refused) {
            fails("setBounds " + row[0], (Integer) row[1], () -> { VBArray.setBounds(m, (int[]) row[2], false); return null; });
            eq("setBounds " + row[0] + " leaves the array as it was", "2 3 7 23",
                m.getDimensions() + " " + m.getUBound(1) + " " + m.getUBound(2) + " " + ((IVBArray) m.getFromDimension(3)).valueOfInt(2));
        }
        VBArray.setBounds(a, new int[] {0, 100000, 0, 100000, 0, -1}, false);
        eq("an empty last dimension holds none", "100000 -1", a.getUBound(1) + " " + a.getUBound(3));
    }

    static void variants() {
        VBVariant one = VBVariant.valueOf(1);
        eq("valueOf of a Variant is that Variant", true, VBVariant.valueOf((Object) one) == one);
        eq("Boolean intValue", -1, VBVariant.valueOf(true).intValue());
        eq("text doubleValue", 2.5, VBVariant.valueOf("2.5").doubleValue());
        fails("word intValue", 13, () -> VBVariant.valueOf("x").intValue());
        eq("byte valueOf unsigned", 200, VBVariant.valueOf((byte) 200).intValue());
        eq("Double toString", "2.5", VBVariant.valueOf(2.5).toString());
        eq("Empty toString", "", new VBVariant().toString());
        eq("Empty intValue", 0, new VBVariant().intValue());
        Object[][] cmp = {
            {2, "10", -1}, {"2", "10", 1}, {10, 9.5, 1}, {null, 0, 0}, {null, "", 0}, {"abc", "abd", -1},
            {true, -1, 0}, {5, "x", -1}, {"x", 5, 1},
        };
        // (null stands for Empty: an object given to a Variant as null is Nothing)
        for (Object[] row : cmp) eq("compare " + row[0] + " " + row[1], row[2], (row[0] == null ? new VBVariant() : VBVariant.valueOf(row[0])).compareTo(row[1] instanceof VBVariant ? row[1] : VBVariant.valueOf(row[1])));
        eq("equals numeric", true, VBVariant.valueOf(2).equals(VBVariant.valueOf(2.0)));
        eq("minus zero is zero", 0, VBVariant.valueOf(-0.0).compareTo(VBVariant.valueOf(0)));
        eq("equal values hash alike", VBVariant.valueOf("2").hashCode(), VBVariant.valueOf(2).hashCode());
        eq("Comparable", true, VBVariant.valueOf(1) instanceof Comparable);
        VBArrayInteger arr = new VBArrayInteger(2);
        VBVariant holding = VBVariant.valueOf(arr);
        // The Variant holds a copy: the array changed afterwards leaves it as it was.
        eq("array in Variant", true, holding.toObject() instanceof VBArrayInteger && holding.toObject() != arr);
        arr.setValueInt(1, 9);
        eq("array in Variant is a copy", 0, ((VBArrayInteger) holding.toObject()).valueOfInt(1));
        arr.setValueInt(1, 0);
        eq("IsArray", true, Conversion.IsArray(holding));
        int n = 0;
        for (java.util.Iterator<Object> it = holding.iterator(); it.hasNext(); it.next()) n++;
        eq("For Each over a Variant array", 3, n);
        fails("For Each over a number", 13, () -> VBVariant.valueOf(1).iterator());
        eq("the array a Variant holds", 2, holding.toArray().getUBound(1));
        fails("the array of an Empty Variant", 13, () -> new VBVariant().toArray());
        fails("the array of a number", 13, () -> VBVariant.valueOf(1).toArray());
        eq("Left$", "ab", Strings.Left$("abc", 2));
        eq("IIf", "b", Interaction.IIf(false, VBVariant.valueOf("a"), VBVariant.valueOf("b")).toString());
    }

    /** Currency by every digit of its range: texts, products, Java's exact numbers and Variants holding one. */
    static void currencies() {
        Object[][] texts = {
            {"922337203685477.5807", Long.MAX_VALUE}, {"-922337203685477.5808", Long.MIN_VALUE},
            {"0.00005", 0L}, {"0.00015", 2L}, {"1.00005", 10000L}, {"  -2.5 ", -25000L}, {"&H10", 160000L},
            {"1E3", 10000000L},
        };
        for (Object[] row : texts) eq("CCur \"" + row[0] + "\"", row[1], Conversion.CCur((String) row[0]));
        fails("CCur of a text just beyond the range", 6, () -> Conversion.CCur("922337203685477.58075"));
        eq("CCur of a BigDecimal", Long.MAX_VALUE, Conversion.CCur((Object) new java.math.BigDecimal("922337203685477.5807")));
        eq("a whole number as a Currency", 50000L, Conversion.curOfWhole(5));
        fails("a whole number beyond the range", 6, () -> Conversion.curOfWhole(922337203685478L));
        Object[][] products = {  // a, b, a * b, each times 10,000
            {12345L, 12345L, 15240L}, {-12345L, 12345L, -15240L}, {50L, 100L, 0L}, {150L, 100L, 2L},
            {250L, 100L, 2L}, {-150L, 100L, -2L}, {Long.MAX_VALUE, 10000L, Long.MAX_VALUE},
            {Long.MAX_VALUE, -10000L, -Long.MAX_VALUE}, {3037000499L, 30370004990000L, 9223372030926249001L},
        };
        for (Object[] row : products) {
            eq("CurMul " + row[0] + " " + row[1], row[2], Conversion.CurMul((Long) row[0], (Long) row[1]));
        }
        fails("a product beyond the range", 6, () -> Conversion.CurMul(4611686018427387904L, 20000L));
        fails("the smallest Currency negated", 6, () -> Conversion.CurMul(Long.MIN_VALUE, -10000L));
        Object[][] texted = {{Long.MAX_VALUE, "922337203685477.5807"}, {-6250L, "-0.625"}, {70000L, "7"},
                             {1L, "0.0001"}, {-1L, "-0.0001"}, {0L, "0"}};
        for (Object[] row : texted) eq("the text of " + row[0], row[1], Conversion.curToStr((Long) row[0]));
        Object[][] wholes = {{25000L, 2L}, {35000L, 4L}, {-25000L, -2L}, {15001L, 2L}, {-15000L, -2L}};
        for (Object[] row : wholes) eq("CLng of " + row[0], row[1], Conversion.curToLng((Long) row[0]));
        // A Variant holding a Currency: its kind, and the kinds of its arithmetic with the other kinds.
        VBVariant c = Conversion.curToVar(25000L);
        eq("TypeName", "Currency", Conversion.TypeName(c));
        eq("VarType", 6, Conversion.VarType(c));
        eq("its text", "2.5", c.toString());
        eq("Str", " 2.5", Conversion.Str(c));
        eq("to Java", 2.5, c.toObject());
        Object[][] kinds = {  // other side, c + it, c * it
            {VBVariant.valueOf(2), "Currency 4.5", "Currency 5"}, {VBVariant.valueOf(3L), "Currency 5.5", "Currency 7.5"},
            {VBVariant.valueOf(true), "Currency 1.5", "Currency -2.5"}, {new VBVariant(), "Currency 2.5", "Currency 0"},
            {VBVariant.valueOf("4"), "Currency 6.5", "Currency 10"}, {c, "Currency 5", "Currency 6.25"},
            {VBVariant.valueOf(0.5), "Double 3", "Double 1.25"}, {VBVariant.valueOf("0.5"), "Double 3", "Double 1.25"},
            {VBVariant.valueOf((byte) 2), "Currency 4.5", "Currency 5"},
        };
        for (Object[] row : kinds) {
            VBVariant other = (VBVariant) row[0];
            VBVariant sum = VBVariant.plus(c, other), product = VBVariant.times(other, c);
            eq("Currency plus " + Conversion.TypeName(other), row[1], Conversion.TypeName(sum) + " " + sum);
            eq(Conversion.TypeName(other) + " times Currency", row[2], Conversion.TypeName(product) + " " + product);
        }
        VBVariant difference = VBVariant.minus(VBVariant.valueOf(1), c);
        eq("Integer minus Currency", "Currency -1.5", Conversion.TypeName(difference) + " " + difference);
        VBVariant quotient = VBVariant.intDiv(c, VBVariant.valueOf(2));
        eq("Currency \\ Integer", "Long 1", Conversion.TypeName(quotient) + " " + quotient);
        fails("Currency beyond the range in a Variant", 6, () -> VBVariant.plus(Conversion.curToVar(Long.MAX_VALUE), VBVariant.valueOf(1)));
        eq("two Currencies compare by every digit", -1,
           Conversion.curToVar(Long.MAX_VALUE - 1).compareTo(Conversion.curToVar(Long.MAX_VALUE)));
        eq("a Currency element", "Currency 2.5", Conversion.TypeName(arrayOfCurrency().valueOfVar(0)) + " " + arrayOfCurrency().valueOfVar(0));
    }

    static VBArrayCurrency arrayOfCurrency() {
        VBArrayCurrency a = new VBArrayCurrency(1);
        a.setValueCur(0, 25000L);
        return a;
    }

    /** The shared Variants of small numbers and the quick readers behave as the plain boxes did. */
    static void variantArithmetic() {
        Object[][] kinds = {
            {VBVariant.valueOf(1.0), "Double"}, {VBVariant.valueOf(1), "Integer"}, {VBVariant.valueOf(1L), "Long"},
            {VBVariant.valueOf(0.0), "Double"}, {VBVariant.valueOf(1023.0), "Double"}, {VBVariant.valueOf(-128L), "Long"},
            {VBVariant.valueOf(5000.0), "Double"}, {VBVariant.valueOf(true), "Boolean"}, {VBVariant.valueOf((byte) 200), "Byte"},
        };
        for (Object[] row : kinds) eq("type of " + row[0], row[1], Conversion.TypeName((VBVariant) row[0]));
        eq("a small whole Double is shared", true, VBVariant.valueOf(3.0) == VBVariant.valueOf(1.0 + 2.0));
        eq("a fraction is not shared", false, VBVariant.valueOf(0.5) == VBVariant.valueOf(0.5));
        eq("minus zero keeps its sign", "-Infinity", String.valueOf(1 / VBVariant.valueOf(-0.0).getValDbl()));
        eq("plus zero", "Infinity", String.valueOf(1 / VBVariant.valueOf(0.0).getValDbl()));
        eq("NaN stays NaN", true, Double.isNaN(VBVariant.valueOf(Double.NaN).getValDbl()));
        Object[][] ints = {
            {2.5, 2}, {3.5, 4}, {-2.5, -2}, {7.0, 7}, {-2147483648.0, Integer.MIN_VALUE}, {1e9, 1000000000},
        };
        for (Object[] row : ints) eq("CInt-like of " + row[0], row[1], VBVariant.valueOf((Double) row[0]).getValInt());
        fails("too large for an Integer", 6, () -> VBVariant.valueOf(3e9).getValInt());
        fails("Long too large for an Integer", 6, () -> VBVariant.valueOf(5000000000L).getValInt());
        eq("text as number", 12, VBVariant.valueOf("12").getValInt());
        eq("Long kept exact", 9007199254740993L, VBVariant.valueOf(9007199254740993L).getValLng());
        eq("Double rounds to Long", 4L, VBVariant.valueOf(3.5).getValLng());
        eq("compare shared and new", 0, VBVariant.valueOf(7.0).compareTo(VBVariant.valueOf(7)));
        eq("compare number with text", -1, VBVariant.valueOf(2.0).compareTo(VBVariant.valueOf("10")) < 0 ? -1 : 1);
        eq("compare small with large", -1, VBVariant.valueOf(5).compareTo(VBVariant.valueOf(5000.0)));
        // One shared instance stands for the number everywhere: changing it would change every 1 of the program.
        VBVariant one = VBVariant.valueOf(1);
        checks++;
        try {
            one.setValInt(2);
            failures++;
            System.out.println("FAIL a shared Variant changed");
        } catch (UnsupportedOperationException e) {
            // expected
        }
        eq("the shared 1 is still 1", 1, VBVariant.valueOf(1).getValInt());
        VBVariant own = new VBVariant(1);
        own.setValDbl(2.5);
        eq("a Variant of its own changes", 2.5, own.getValDbl());
        own.setValStr("x");
        fails("changed to a text", 13, () -> own.getValDbl());
        VBArrayVariant a = new VBArrayVariant(2);
        a.setValueVar(0, VBVariant.valueOf(4.0));
        a.setValueVar(1, own);
        eq("array keeps a shared element", 4.0, a.valueOfVar(0).getValDbl());
        eq("array copies an element of its own", false, a.valueOfVar(1) == own);
        eq("an element never set is Empty", true, a.valueOfVar(2).isEmpty());
        fails("index past the end", 9, () -> a.valueOfVar(3));
        fails("index below the start", 9, () -> a.valueOfVar(-1));
        VBArrayVariant grid = new VBArrayVariant(new int[] {1, 1});
        fails("one index into two dimensions", 9, () -> grid.valueOfVar(0));
        variantComparisons();
        unboxedVariantLocals();
    }

    // What generated code does with a Variant local kept as a number and a kind answers what the Variant
    // the ordinary assignments store would answer: its type, value and sharing, its index, comparisons.
    static void unboxedVariantLocals() {
        eq("Empty", true, VBVariant.box(0, VBVariant.KIND_EMPTY, 0).isEmpty());
        eq("Empty twice is two Variants", false, VBVariant.box(0, VBVariant.KIND_EMPTY, 0) == VBVariant.box(0, VBVariant.KIND_EMPTY, 0));
        int[] ints = {0, 1, -1, 1023, 1024, -129, Integer.MAX_VALUE, Integer.MIN_VALUE};
        for (int n : ints) {
            VBVariant made = VBVariant.valueOf(n);
            VBVariant boxed = VBVariant.box(n, VBVariant.KIND_INTEGER, n);
            eq("Integer " + n, Conversion.TypeName(made) + " " + made, Conversion.TypeName(boxed) + " " + boxed);
            eq("Integer " + n + " shared alike", made == VBVariant.valueOf(n), boxed == VBVariant.valueOf(n));
        }
        double[] doubles = {0.0, -0.0, 1.0, 2.5, -2.5, 3.5, 1023.0, 1e300, Double.NaN, Double.POSITIVE_INFINITY,
                            2147483647.0, 2147483648.0, -2147483648.5, 0.1 + 0.2};
        for (double d : doubles) {
            VBVariant made = VBVariant.valueOf(d);
            VBVariant boxed = VBVariant.box(d, VBVariant.KIND_DOUBLE, 0);
            eq("Double " + d, Conversion.TypeName(made) + " " + made, Conversion.TypeName(boxed) + " " + boxed);
            eq("Double " + d + " shared alike", made == VBVariant.valueOf(d), boxed == VBVariant.valueOf(d));
            eq("1 / Double " + d, 1 / made.getValDbl(), 1 / boxed.getValDbl());
            sameComparison("index of " + d, () -> made.getValInt(), () -> VBVariant.toIndex(d));
            for (double e : doubles) {
                sameComparison(d + " with " + e, () -> VBVariant.compare(made, VBVariant.valueOf(e)), () -> VBVariant.compare(d, e));
            }
            sameComparison("Empty with " + d, () -> VBVariant.compare(new VBVariant(), made), () -> VBVariant.compare(0.0, d));
        }
        unboxedArithmetic();
    }

    // + - * of two locals kept as numbers (and whole literals) give the kind, number and whole value of
    // the Variant plus, minus and times make of the Variants they stand for, past the Integer's and the
    // Long's ranges too.
    static void unboxedArithmetic() {
        long[] wholes = {0, 1, -3, 46341, Integer.MAX_VALUE, Integer.MIN_VALUE, 3037000500L, 9007199254740993L,
                         Long.MAX_VALUE, Long.MIN_VALUE};
        java.util.List<Object[]> sides = new java.util.ArrayList<>();  // kind, number, whole
        sides.add(new Object[] {VBVariant.KIND_EMPTY, 0.0, 0L});
        for (long w : wholes) {
            if (w == (int) w) sides.add(new Object[] {VBVariant.KIND_INTEGER, (double) w, w});
            sides.add(new Object[] {VBVariant.KIND_LONG, (double) w, w});
        }
        for (double d : new double[] {2.5, -0.0, 3.0, 1e300}) sides.add(new Object[] {VBVariant.KIND_DOUBLE, d, 0L});
        String[] names = {"plus", "minus", "times"};
        int[] ops = {VBVariant.OP_PLUS, VBVariant.OP_MINUS, VBVariant.OP_TIMES};
        for (Object[] a : sides) {
            for (Object[] b : sides) {
                int ka = (Integer) a[0], kb = (Integer) b[0];
                double na = (Double) a[1], nb = (Double) b[1];
                long wa = (Long) a[2], wb = (Long) b[2];
                VBVariant va = VBVariant.box(na, ka, wa), vb = VBVariant.box(nb, kb, wb);
                for (int i = 0; i < 3; i++) {
                    VBVariant made = i == 0 ? VBVariant.plus(va, vb) : i == 1 ? VBVariant.minus(va, vb) : VBVariant.times(va, vb);
                    int kind = VBVariant.kindOf(ops[i], ka, wa, kb, wb);
                    double number = VBVariant.numberOf(ops[i], ka, na, wa, kb, nb, wb);
                    VBVariant boxed = VBVariant.box(number, kind, VBVariant.wholeOf(ops[i], wa, wb));
                    String what = Conversion.TypeName(va) + " " + va + " " + names[i] + " " + Conversion.TypeName(vb) + " " + vb;
                    eq(what, Conversion.TypeName(made) + " " + made, Conversion.TypeName(boxed) + " " + boxed);
                    eq(what + " as a Double", made.getValDbl(), number);
                }
            }
        }
    }

    // The static comparisons generated code calls answer what compareTo answers on the Variant the
    // conversion would have made of the number, for every kind of value held and both operand orders.
    static void variantComparisons() {
        VBVariant[] held = {
            new VBVariant(), VBVariant.valueOf(5), VBVariant.valueOf(5L), VBVariant.valueOf(5.0), VBVariant.valueOf(2.5),
            VBVariant.valueOf(-0.0), VBVariant.valueOf(Double.NaN), VBVariant.valueOf(9007199254740993L),
            VBVariant.valueOf(5000.0), VBVariant.valueOf("5"), VBVariant.valueOf(" 12 "), VBVariant.valueOf("abc"),
            VBVariant.valueOf(""), VBVariant.valueOf(true), VBVariant.valueOf(false), VBVariant.valueOf(2.5f),
            VBVariant.valueOf(new java.util.Date(0)), new VBVariant((Object) null),
        };
        int[] ints = {0, 5, -1, 12, 4999, Integer.MIN_VALUE};
        long[] longs = {0L, 5L, 9007199254740992L, Long.MAX_VALUE};
        double[] doubles = {0.0, -0.0, 2.5, 5.0, Double.NaN, Double.POSITIVE_INFINITY, 5000.0};
        for (VBVariant v : held) {
            for (int n : ints) {
                sameComparison(v + " with " + n, () -> v.compareTo(VBVariant.valueOf(n)), () -> VBVariant.compare(v, n));
                sameComparison(n + " with " + v, () -> VBVariant.valueOf(n).compareTo(v), () -> VBVariant.compare(n, v));
            }
            for (long n : longs) {
                sameComparison(v + " with " + n, () -> v.compareTo(VBVariant.valueOf(n)), () -> VBVariant.compare(v, n));
                sameComparison(n + " with " + v, () -> VBVariant.valueOf(n).compareTo(v), () -> VBVariant.compare(n, v));
            }
            for (double n : doubles) {
                sameComparison(v + " with " + n, () -> v.compareTo(VBVariant.valueOf(n)), () -> VBVariant.compare(v, n));
                sameComparison(n + " with " + v, () -> VBVariant.valueOf(n).compareTo(v), () -> VBVariant.compare(n, v));
            }
            for (VBVariant w : held) {
                sameComparison(v + " with " + w, () -> v.compareTo(w), () -> VBVariant.compare(v, w));
            }
            sameComparison(v + " with a missing Variant", () -> v.compareTo(null), () -> VBVariant.compare(v, (VBVariant) null));
        }
    }

    /**
     * Every object of the framework a Variant, an Object or an array element can hold, made from every
     * public class of the jar that can be made here: the debugger's text names it as the language does (a
     * control by its kind and its default property, the error by its number and text), never by a class of
     * the framework or of Java, nor a name with '$' or a package in it.
     */
    static void theDebuggersTextNamesNoClassOfTheFrameworkOrOfJava() {
        java.util.List<String> names = new java.util.ArrayList<String>();
        try (java.util.jar.JarFile jar = new java.util.jar.JarFile(
                 new java.io.File(VBVariant.class.getProtectionDomain().getCodeSource().getLocation().toURI()))) {
            for (java.util.Enumeration<java.util.jar.JarEntry> e = jar.entries(); e.hasMoreElements();) {
                String n = e.nextElement().getName();
                if (n.endsWith(".class") && n.indexOf('$') < 0 && (n.startsWith("VB/") || n.startsWith("VBA/")))
                    names.add(n.substring(0, n.length() - 6).replace('/', '.'));
            }
        } catch (Exception e) {
            eq("the framework's jar read", null, e);
            return;
        }
        // The framework's own names the user never writes: its classes named apart from the language's.
        java.util.List<String> own = new java.util.ArrayList<String>();
        for (String n : names) {
            String simple = n.substring(n.indexOf('.') + 1);
            if (simple.startsWith("VB") || simple.startsWith("Control") || simple.startsWith("Window")
                || simple.equals("IconPicture") || simple.equals("Values") || simple.equals("Conversion")) own.add(simple);
        }
        int made = 0;
        for (String n : names) {
            Object object;
            try {
                Class<?> c = Class.forName(n);
                // a window needs a display, which these tests run without: the program would end
                if (c.isInterface() || java.lang.reflect.Modifier.isAbstract(c.getModifiers())
                    || !java.lang.reflect.Modifier.isPublic(c.getModifiers()) || java.awt.Window.class.isAssignableFrom(c)
                    || java.applet.Applet.class.isAssignableFrom(c) || javax.swing.JInternalFrame.class.isAssignableFrom(c)) continue;
                object = c.getConstructor().newInstance();
            } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
                continue;  // no public constructor without arguments, or a window that needs a display
            }
            made++;
            VBArrayObject inArray = new VBArrayObject(0);
            inArray.setValueObj(0, object);
            for (String text : new String[] {VBVariant.debugText(object), new VBVariant(object).toDebugString(),
                                             inArray.toDebugString()}) {
                boolean clean = text.indexOf('$') < 0 && text.indexOf('@') < 0 && !text.contains("java")
                                && !text.contains("VB.") && !text.contains("VBA.");
                for (String o : own) clean &= !text.matches("(?s).*\\b" + o + "\\b.*");
                eq("the debugger's text of a " + n + " (" + text + ") names no class of the framework", true, clean);
            }
        }
        eq("objects of the framework made to show", true, made >= 20);
        eq("a check box held", "CheckBox: Value = 0", new VBVariant(new VB.CheckBox()).toDebugString());
        VB.TextBox box = new VB.TextBox();
        box.$Text("hello");
        eq("a text box held", "TextBox: Text = \"hello\"", new VBVariant(box).toDebugString());
        Object menu = null;
        try {
            java.lang.reflect.Constructor<?> make = VB.VBMenuItem.class.getDeclaredConstructor(String.class, String.class);
            make.setAccessible(true);
            menu = make.newInstance("mnuOpen", "Open");
        } catch (ReflectiveOperationException e) {
            eq("a menu item made", null, e);
        }
        if (menu != null) {
            eq("a menu item held", "Menu", new VBVariant(menu).toDebugString());
            eq("a menu's TypeName", "Menu", Conversion.TypeName(menu));
        }
        VBRuntimeError error = new VBRuntimeError(11, "Division by zero");
        eq("the error held", "Run-time error '11': Division by zero", VBVariant.debugText(error));
        eq("Java's error held", "FileNotFoundException: a.txt",
           VBVariant.debugText(new java.io.FileNotFoundException("a.txt")));
    }

    static void variantsHoldingNothingOrAByte() {
        VBVariant nothing = VBVariant.valueOf((Object) null);
        eq("Nothing held: TypeName", "Nothing", Conversion.TypeName(nothing));
        eq("Nothing held: VarType", Conversion.vbObject, Conversion.VarType(nothing));
        eq("Nothing held: IsObject", true, Conversion.IsObject(nothing));
        eq("Nothing held: IsEmpty", false, Conversion.IsEmpty(nothing));
        eq("Nothing held: IsNumeric", false, Conversion.IsNumeric(nothing));
        eq("Nothing held: the object given back", null, nothing.toObject());
        eq("Nothing held: what Java takes", null, nothing.getValue());
        eq("Nothing held: the debugger's text", "Nothing", nothing.toDebugString());
        VBArrayObject objects = new VBArrayObject(2);
        objects.setValueObj(0, new java.util.ArrayList<Object>());
        eq("an object array's elements given none: the debugger's text", "Object(0 To 2): ArrayList, Nothing, Nothing",
           objects.toDebugString());
        VBArrayVariant variants = new VBArrayVariant(1);
        eq("a Variant array's elements given none: the debugger's text", "Variant(0 To 1): Empty, Empty",
           variants.toDebugString());
        eq("a record's object members given none: the debugger's text", "list = Nothing, any = Nothing, held = Empty",
           new Holder().toDebugString());
        eq("Nothing held: a copy holds Nothing", "Nothing", Conversion.TypeName(new VBVariant(nothing)));
        eq("Empty: IsObject", false, Conversion.IsObject(new VBVariant()));
        fails("Nothing held read as a text", 91, () -> nothing.getValStr());
        fails("Nothing held read as a number", 91, () -> nothing.getValDbl());
        fails("Nothing held read as an Integer", 91, () -> nothing.getValInt());
        fails("Nothing held read as a Long", 91, () -> nothing.getValLng());
        fails("Nothing held read as a truth", 91, () -> nothing.getValBool());
        fails("Nothing held read as a date", 91, () -> nothing.getValDate());
        fails("Nothing held compared", 91, () -> nothing.compareTo(VBVariant.valueOf(1)));
        fails("Nothing held compared with a text", 91, () -> VBVariant.valueOf("a").compareTo(nothing));
        fails("Nothing held as a text through CStr", 91, () -> Conversion.CStr(nothing));
        fails("an object that is Nothing stored as a value", 91, () -> VBVariant.valueOfObject(null));
        eq("Set of an object stores it", "ArrayList", Conversion.TypeName(VBVariant.valueOfObject(new java.util.ArrayList<Object>())));
        eq("Is Nothing of a Variant holding Nothing", null, VBVariant.identityOf(nothing));
        eq("Is Nothing of an Empty Variant", false, VBVariant.identityOf(new VBVariant()) == null);
        Object[] javaObjects = {new java.math.BigDecimal("1.5"), java.math.BigInteger.TEN, new java.util.ArrayList<Object>(),
            new java.util.concurrent.atomic.AtomicInteger(3)};
        for (Object o : javaObjects) {
            eq("IsObject of a " + o.getClass().getSimpleName(), true, Conversion.IsObject(VBVariant.valueOf(o)));
        }
        Object[] values = {1, 2L, 2.5, 2.5f, "x", true, new Date(0), 'c', (byte) 3, (short) 4};
        for (Object o : values) eq("IsObject of " + o, false, Conversion.IsObject(VBVariant.valueOf(o)));
        Object[] arraysAndValues = {new VBArrayVariant(1), new VBArrayString(1), new VBArrayObject(1), VBCurrency.of(10000L)};
        for (Object o : arraysAndValues) {
            eq("IsObject of a " + o.getClass().getSimpleName(), false, Conversion.IsObject(VBVariant.valueOf(o)));
        }

        VBVariant b = VBVariant.valueOf((byte) 200);
        eq("Byte held: TypeName", "Byte", Conversion.TypeName(b));
        eq("Byte held: VarType", Conversion.vbByte, Conversion.VarType(b));
        eq("Byte held: value", 200, b.getValInt());
        eq("Byte held: text", "200", b.getValStr());
        eq("Byte held: a copy is a Byte", "Byte", Conversion.TypeName(new VBVariant(b)));
        eq("Byte of Java held: TypeName", "Byte", Conversion.TypeName(VBVariant.valueOf((Object) Byte.valueOf((byte) -61))));
        eq("Byte of Java held: value", 195, VBVariant.valueOf((Object) Byte.valueOf((byte) -61)).getValInt());
        VBVariant changed = new VBVariant(b);
        changed.setValInt(5);
        eq("a Byte Variant given an Integer", "Integer", Conversion.TypeName(changed));
        eq("an Integer held", "Integer", Conversion.TypeName(VBVariant.valueOf(200)));
        Object javaByte = Byte.valueOf((byte) -61);
        eq("Byte of Java as text: CStr", "195", Conversion.CStr(javaByte));
        eq("Byte of Java as text: Format", "195", Strings.Format(javaByte));
        eq("Byte of Java as text: Format with a pattern", "0195", Strings.Format(javaByte, "0000"));
        eq("Byte of Java as text: stored into a String", "195", VBRuntimeError.textOf(javaByte));
        eq("Java object as text: stored into a String", "[1]", VBRuntimeError.textOf(java.util.Collections.singletonList(1)));
        // held by an Object, a value reads as a Variant holding it reads; an object without a text has none
        for (Object value : new Object[] {Boolean.TRUE, Boolean.FALSE, VBA.DateTime.DateSerial(2003, 1, 2), 'x', 2.5, 1e20}) {
            eq("text of " + value.getClass().getSimpleName() + " held by an Object", Conversion.CStr(VBVariant.valueOf(value)),
               VBRuntimeError.textOf(value));
        }
        eq("a Java Boolean held by an Object as text", "True", VBRuntimeError.textOf(Boolean.TRUE));
        fails("Java's plain Object as text", 13, () -> VBRuntimeError.textOf(new Object()));
        for (Object value : new Object[] {Boolean.TRUE, VBA.DateTime.DateSerial(2003, 1, 2)}) {
            try {
                Conversion.CByte(VBVariant.valueOf(value));
                eq("a Byte of " + value, "an error", "none");
            } catch (VBRuntimeError e) {
                eq("an error's words name the value as the program prints it", "Overflow: " + Conversion.CStr(value), e.getMessage());
            }
        }

        eq("one letter read as a Char", 'A', VBVariant.valueOf("A").getValChar());
        eq("a digit read as a Char is the digit", '5', VBVariant.valueOf("5").getValChar());
        eq("a number read as a Char is its code", 'B', VBVariant.valueOf(66).getValChar());
        fails("two letters read as a Char", 13, () -> VBVariant.valueOf("AB").getValChar());
        fails("no letter read as a Char", 13, () -> VBVariant.valueOf("").getValChar());
    }

    // Both give the same number, or both fail with the same error number.
    static void sameComparison(String what, java.util.function.IntSupplier old, java.util.function.IntSupplier now) {
        eq(what, outcome(old), outcome(now));
    }

    static String outcome(java.util.function.IntSupplier s) {
        try {
            return Integer.toString(s.getAsInt());
        } catch (VBRuntimeError e) {
            return "error " + e.getNumber();
        } catch (RuntimeException e) {
            return e.getClass().getName();
        }
    }

    public static class Target {
        public int count = 3;
        private String name = "n";
        public int Twice(int v) { return 2 * v; }
        public String Twice(String v) { return v + v; }
        public String $Name() { return name; }
        public void $Name(String v) { name = v; }
        public void Fail() { throw new IllegalStateException("inner"); }
    }

    static VBParamArray params(Object... values) {
        VBParamArray p = VBArray.createParamArray(values.length - 1);
        for (int i = 0; i < values.length; i++) p.setValueVar(i, VBVariant.valueOf(values[i]));
        return p;
    }

    static void callsByName() {
        Target t = new Target();
        eq("call by name", 14, Interaction.CallByName(t, "twice", params(7)).intValue());
        eq("overload by value", "abab", Interaction.CallByName(t, "Twice", params("ab")).toString());
        eq("numeric text converts", 8, Interaction.CallByName(VBVariant.valueOf(t), "Twice", params(4.0)).intValue());
        eq("property get", "n", Interaction.CallByName(t, "Name", params()).toString());
        eq("property let is empty", true, Interaction.CallByName(t, "Name", params("m")).isEmpty());
        eq("property after let", "m", Interaction.CallByName(t, "Name").toString());
        eq("field read", 3, Interaction.CallByName(t, "Count", params()).intValue());
        eq("method of a class that is not public", 2, Interaction.CallByName(java.util.Arrays.asList("a", "b"), "size", params()).intValue());
        fails("missing member", 438, () -> Interaction.CallByName(t, "Nope", params()));
        fails("wrong argument count", 438, () -> Interaction.CallByName(t, "Twice", params(1, 2)));
        fails("Nothing receiver", 91, () -> Interaction.CallByName((Object) null, "Twice", params(1)));
        // The member is the held value's own, never one of the classes that carry the language's values.
        VBVariant list = VBVariant.valueOf(new java.util.ArrayList<Object>());
        eq("a held list's own isEmpty", true, Interaction.CallByName(list, "isEmpty", params()).getValBool());
        eq("a held list's own class", "java.util.ArrayList",
           Interaction.CallByName(Interaction.CallByName(list, "getClass", params()), "getName", params()).toString());
        fails("an array has no members", 438, () -> Interaction.CallByName(VBVariant.valueOf(VBArray.createVBArray(new int[] {1, 2})), "length", params()));
        fails("a record's copying is the framework's", 438, () -> Interaction.CallByName(new Point(), "clone", params()));
        VBVariant keys = Interaction.CallByName(java.util.Arrays.asList("a", "b"), "toArray", params());
        eq("a Java array returned is held as an array", true, keys.isArray());
        eq("its elements", "b", keys.toArray().valueOfVar(1).toString());
        VBVariant parts = Interaction.CallByName("a,b", "split", params(","));
        eq("an array of texts returned", "String()", Conversion.TypeName(parts));
        eq("its last text", "b", parts.toArray().valueOfVar(1).toString());
        checks++;
        try {
            Interaction.CallByName(t, "Fail", params());
            failures++;
            System.out.println("FAIL inner exception not passed on");
        } catch (IllegalStateException e) {
            eq("inner exception passed on", "inner", e.getMessage());
        }
        fails("NativeCall", 48, () -> Interaction.NativeCall("user32", "MessageBoxA", params("x")));
        checks++;
        try {
            Interaction.NativeCall("kernel32", "Sleep");
        } catch (VBRuntimeError e) {
            eq("NativeCall names the function", true, e.getMessage().contains("Sleep") && e.getMessage().contains("kernel32"));
        }
    }

    public static class Point extends VBTypeClass {
        public int x;
        public VBArrayInteger values = new VBArrayInteger(1);
        public Inner inner = new Inner();
        public VBVariant tag = VBVariant.valueOf(1);
    }

    public static class Inner extends VBTypeClass {
        public String label = "a";
    }

    public static class Holder extends VBTypeClass {
        public java.util.ArrayList<Object> list;
        public Object any;
        public VBVariant held;
    }

    static void records() {
        Point p = new Point();
        p.x = 1;
        p.values.setValueInt(0, 5);
        Point c = (Point) p.clone();
        c.x = 2;
        c.values.setValueInt(0, 6);
        c.inner.label = "b";
        eq("copy has own field", 1, p.x);
        eq("copy has own array", 5, p.values.valueOfInt(0));
        eq("copy has own record", "a", p.inner.label);
        eq("copy keeps values", 6, c.values.valueOfInt(0));
        eq("copy of Variant", true, c.tag != p.tag && c.tag.intValue() == 1);
    }

    static void dates() {
        Date y2k = DateTime.DateSerial(2000, 1, 1);
        eq("day number", 36526.0, Conversion.CDbl(y2k));
        Date noon = Conversion.CDate(36526.5);
        eq("from day number", 12, DateTime.Hour(noon));
        eq("before the epoch", -1.25, Conversion.CDbl(Conversion.CDate(-1.25)));
        eq("DateSerial carries", 3, DateTime.Month(DateTime.DateSerial(2000, 2, 30)));
        eq("DateAdd month end", 29, DateTime.Day(DateTime.DateAdd("m", 1, DateTime.DateSerial(2000, 1, 31))));
        eq("DateDiff days", 366L, DateTime.DateDiff("d", y2k, DateTime.DateSerial(2001, 1, 1)));
        eq("DateDiff across DST", 1L, DateTime.DateDiff("d", DateTime.DateSerial(2020, 3, 28), DateTime.DateSerial(2020, 3, 29)));
        eq("DateDiff years", 1L, DateTime.DateDiff("yyyy", DateTime.DateSerial(2000, 12, 31), DateTime.DateSerial(2001, 1, 1)));
        eq("CDate text", 2000, DateTime.Year(Conversion.CDate("2000-01-01")));
        eq("CDate US text", 15, DateTime.Day(Conversion.CDate("1/15/2000")));
        fails("CDate word", 13, () -> Conversion.CDate("soon"));
        eq("CStr date only", "1/1/2000", Conversion.CStr(y2k));
        eq("CStr date and time", "1/1/2000 12:00:00 PM", Conversion.CStr(noon));
        eq("CStr time only", "6:30:00 AM", Conversion.CStr(DateTime.TimeSerial(6, 30, 0)));
        eq("Weekday", 7, DateTime.Weekday(y2k));
        eq("MonthName", "March", DateTime.MonthName(3));
        timeSerialCarries();
        datesInTheirYears();
        serialArgumentsRoundAsCIntRounds();
        dateDiffCountsWholeWeeks();
        dateDiffCountsCalendarWeeks();
    }

    /** DateSerial and TimeSerial round fractional arguments as CInt does, a half to the even number. */
    static void serialArgumentsRoundAsCIntRounds() {
        Object[][] dates = {
            {2000.0, 2.0, 29.5, "3/1/2000"}, {2000.0, 2.0, 28.5, "2/28/2000"}, {2000.0, 2.0, 28.6, "2/29/2000"},
            {2000.0, 2.5, 1.0, "2/1/2000"}, {2000.0, 1.5, 1.0, "2/1/2000"}, {1999.5, 1.0, 1.0, "1/1/2000"},
            {2000.0, 3.0, -0.5, "2/29/2000"},
        };
        for (Object[] row : dates) {
            eq("DateSerial(" + row[0] + ", " + row[1] + ", " + row[2] + ")", row[3],
                () -> Conversion.CStr(DateTime.DateSerial((Double) row[0], (Double) row[1], (Double) row[2])));
        }
        Object[][] times = {
            {0.0, 0.0, 1.5, "00:00:02"}, {0.0, 0.0, 2.5, "00:00:02"}, {0.0, 0.0, 1.4, "00:00:01"},
            {0.0, 0.5, 0.0, "00:00:00"}, {1.5, 0.0, 0.0, "02:00:00"}, {0.0, -0.5, 0.0, "00:00:00"},
        };
        for (Object[] row : times) {
            eq("TimeSerial(" + row[0] + ", " + row[1] + ", " + row[2] + ")", row[3],
                () -> Strings.Format(DateTime.TimeSerial((Double) row[0], (Double) row[1], (Double) row[2]), "hh:nn:ss"));
        }
        fails("DateSerial of NaN", 5, () -> DateTime.DateSerial(2000, 1, Double.NaN));
        fails("DateSerial beyond an int", 5, () -> DateTime.DateSerial(2000, 1e10, 1));
        fails("TimeSerial beyond an int", 5, () -> DateTime.TimeSerial(1e300, 0, 0));
    }

    /** DateDiff "w" counts whole weeks between the dates (toward zero), and "d" days. */
    static void dateDiffCountsWholeWeeks() {
        Date jan1 = DateTime.DateSerial(2000, 1, 1);
        Object[][] rows = {
            {jan1, DateTime.DateSerial(2000, 1, 8), 1L}, {jan1, DateTime.DateSerial(2000, 3, 1), 8L},
            {jan1, DateTime.DateSerial(2000, 1, 7), 0L}, {DateTime.DateSerial(2000, 3, 1), jan1, -8L},
            {jan1, DateTime.DateSerial(1999, 12, 26), 0L}, {jan1, jan1, 0L},
        };
        for (Object[] row : rows) eq("DateDiff w " + row[0] + " to " + row[1], row[2], DateTime.DateDiff("w", (Date) row[0], (Date) row[1]));
        eq("DateDiff W in capitals", 8L, DateTime.DateDiff("W", jan1, DateTime.DateSerial(2000, 3, 1)));
        eq("DateDiff w of Variants", 1L,
            DateTime.DateDiff("w", VBVariant.valueOf(jan1), VBVariant.valueOf(DateTime.DateSerial(2000, 1, 8))));
        eq("DateDiff d is still days", 60L, DateTime.DateDiff("d", jan1, DateTime.DateSerial(2000, 3, 1)));
        eq("DateAdd w still adds days", "1/2/2000", Conversion.CStr(DateTime.DateAdd("w", 1, jan1)));
    }

    /**
     * DateDiff "ww" counts the first days of the week crossed (Sundays unless another day is given), the
     * calendar weeks Format's "ww" numbers; "w" stays whole weeks of seven days.
     */
    static void dateDiffCountsCalendarWeeks() {
        Date sat = DateTime.DateSerial(2000, 1, 1);
        Date sun = DateTime.DateSerial(2000, 1, 2);
        Date mon = DateTime.DateSerial(2000, 1, 31);
        Date march = DateTime.DateSerial(2000, 3, 1);
        Object[][] rows = {
            {sat, sun, DateTime.vbSunday, 1L}, {sat, mon, DateTime.vbSunday, 5L}, {sat, march, DateTime.vbSunday, 9L},
            {march, sat, DateTime.vbSunday, -9L}, {sat, sat, DateTime.vbSunday, 0L},
            {sun, DateTime.DateSerial(2000, 1, 8), DateTime.vbSunday, 0L}, {sun, DateTime.DateSerial(2000, 1, 9), DateTime.vbSunday, 1L},
            {sat, sun, DateTime.vbUseSystemDayOfWeek, 1L}, {sat, sun, DateTime.vbMonday, 0L},
            {sat, DateTime.DateSerial(2000, 1, 3), DateTime.vbMonday, 1L}, {sat, mon, DateTime.vbMonday, 5L},
            {sat, march, DateTime.vbMonday, 9L}, {sat, march, DateTime.vbSaturday, 8L},
            {DateTime.DateSerial(1899, 12, 29), DateTime.DateSerial(1899, 12, 31), DateTime.vbSunday, 1L},
            {DateTime.DateSerial(1899, 12, 29), DateTime.DateSerial(1899, 12, 30), DateTime.vbSaturday, 1L},
        };
        for (Object[] row : rows) {
            String what = "DateDiff ww " + Conversion.CStr(row[0]) + " to " + Conversion.CStr(row[1]) + " from day " + row[2];
            eq(what, row[3], DateTime.DateDiff("ww", (Date) row[0], (Date) row[1], (Integer) row[2]));
        }
        eq("DateDiff ww counts Sundays", 9L, DateTime.DateDiff("ww", sat, march));
        eq("DateDiff WW of Variants", 9L, DateTime.DateDiff("WW", VBVariant.valueOf(sat), VBVariant.valueOf(march)));
        eq("DateDiff ww of Variants from Monday", 1L,
            DateTime.DateDiff("ww", VBVariant.valueOf(sat), VBVariant.valueOf(DateTime.DateSerial(2000, 1, 3)), DateTime.vbMonday));
        eq("DateDiff ww with the first week", 9L, DateTime.DateDiff("ww", sat, march, DateTime.vbSunday, DateTime.vbFirstFullWeek));
        eq("DateDiff w with a first day", 8L, DateTime.DateDiff("w", sat, march, DateTime.vbMonday));
        eq("DateDiff ww as Format numbers the weeks", (long) (Integer.parseInt(Strings.Format(march, "ww")) - 1),
            DateTime.DateDiff("ww", sat, march));
        fails("DateDiff with a first day of 8", 5, () -> DateTime.DateDiff("ww", sat, march, 8));
        fails("DateDiff with a first week of 4", 5, () -> DateTime.DateDiff("ww", sat, march, 1, 4));
    }

    /** TimeSerial carries a total beyond a day into the next days and a negative one into the days before. */
    static void timeSerialCarries() {
        Object[][] rows = {
            {-1, 0, 0, "12/29/1899 11:00:00 PM", -3600L}, {0, -90, 0, "12/29/1899 10:30:00 PM", -5400L},
            {0, 0, -1, "12/29/1899 11:59:59 PM", -1L}, {-24, 0, 0, "12/29/1899", -86400L},
            {-25, 30, 0, "12/28/1899 11:30:00 PM", -88200L}, {1, -30, 0, "12:30:00 AM", 1800L},
            {25, 0, 0, "12/31/1899 1:00:00 AM", 90000L}, {0, 0, 59, "12:00:59 AM", 59L},
        };
        Date start = DateTime.TimeSerial(0, 0, 0);
        for (Object[] row : rows) {
            String what = "TimeSerial(" + row[0] + ", " + row[1] + ", " + row[2] + ")";
            Date t = DateTime.TimeSerial((Integer) row[0], (Integer) row[1], (Integer) row[2]);
            eq(what, row[3], Conversion.CStr(t));
            eq(what + " seconds from the day's start", row[4], DateTime.DateDiff("s", start, t));
        }
        eq("TimeSerial(-1, 0, 0) as a day number", -1 - 23 / 24.0, Conversion.CDbl(DateTime.TimeSerial(-1, 0, 0)));
        eq("DateDiff days from a time of the day before day 0", 1L, DateTime.DateDiff("d", DateTime.TimeSerial(-1, 0, 0), start));
        eq("DateDiff hours before day 0", 2L,
            DateTime.DateDiff("h", DateTime.TimeSerial(-3, 30, 0), DateTime.TimeSerial(-1, 0, 0)));
    }

    /** A date lies in the years 100 to 9999; a two-digit year is one of 1930 to 2029. */
    static void datesInTheirYears() {
        int[][] windowed = {{0, 2000}, {29, 2029}, {30, 1930}, {99, 1999}, {100, 100}, {1999, 1999}};
        for (int[] row : windowed) eq("DateSerial year " + row[0], row[1], DateTime.Year(DateTime.DateSerial(row[0], 1, 1)));
        eq("DateSerial month carries into the window", 2000, DateTime.Year(DateTime.DateSerial(99, 13, 1)));
        eq("DateSerial last day", "12/31/9999", Conversion.CStr(DateTime.DateSerial(9999, 12, 31)));
        int[][] outside = {
            {-1, 1, 1}, {-32768, 1, 1}, {10000, 1, 1}, {9999, 12, 32}, {100, 1, 0}, {9999, 13, 1},
            {2000, Integer.MIN_VALUE, 1}, {2000, Integer.MAX_VALUE, 1}, {2000, 1, Integer.MIN_VALUE},
            {2000, 1, Integer.MAX_VALUE}, {Integer.MAX_VALUE, Integer.MAX_VALUE, Integer.MAX_VALUE},
            {Integer.MIN_VALUE, Integer.MIN_VALUE, Integer.MIN_VALUE},
        };
        for (int[] row : outside) {
            fails("DateSerial(" + row[0] + ", " + row[1] + ", " + row[2] + ")", 5, () -> DateTime.DateSerial(row[0], row[1], row[2]));
        }
        Date last = DateTime.DateSerial(9999, 12, 31);
        Date first = DateTime.DateSerial(100, 1, 1);
        Object[][] beyond = {
            {"yyyy", 1.0, last}, {"q", 1.0, last}, {"m", 1.0, last}, {"d", 1.0, last}, {"ww", 1.0, last},
            {"h", 24.0, last}, {"n", 1440.0, last}, {"s", 86400.0, last}, {"d", -1.0, first}, {"yyyy", -1.0, first},
            {"d", 1e300, first}, {"s", -1e300, last}, {"m", 3e9, first},
        };
        for (Object[] row : beyond) {
            fails("DateAdd " + row[0] + " " + row[1], 5, () -> DateTime.DateAdd((String) row[0], (Double) row[1], (Date) row[2]));
        }
        // counts beyond an int that still land inside the years
        eq("DateAdd seconds beyond an int", 1050, DateTime.Year(DateTime.DateAdd("s", 3e10, first)));
        eq("DateAdd to the last day", "12/31/9999", Conversion.CStr(DateTime.DateAdd("d", 1, DateTime.DateSerial(9999, 12, 30))));
        datesAreGregorianInEveryYear();
    }

    /** Every date counts by the Gregorian calendar, also before its adoption in October 1582. */
    static void datesAreGregorianInEveryYear() {
        eq("the first Gregorian day", "10/15/1582", Conversion.CStr(DateTime.DateSerial(1582, 10, 15)));
        eq("a day the Julian calendar skipped", "10/10/1582", Conversion.CStr(DateTime.DateSerial(1582, 10, 10)));
        eq("1500 is no leap year", "3/1/1500", Conversion.CStr(DateTime.DateSerial(1500, 2, 29)));
        eq("Weekday of 1 January 1000", 4, DateTime.Weekday(DateTime.DateSerial(1000, 1, 1)));
        eq("day number of 15 October 1582", -115858.0, Conversion.CDbl(DateTime.DateSerial(1582, 10, 15)));
        eq("day number of the first date", -657434.0, Conversion.CDbl(DateTime.DateSerial(100, 1, 1)));
        eq("the first date from its number", 100, DateTime.Year(Conversion.CDate(-657434.0)));
        eq("the first date at noon", 12, DateTime.Hour(Conversion.CDate(-657434.5)));
        eq("the last date from its number", "12/31/9999", Conversion.CStr(Conversion.CDate(2958465.0)));
        eq("days across the change", 1L, DateTime.DateDiff("d", DateTime.DateSerial(1582, 10, 4), DateTime.DateSerial(1582, 10, 5)));
        eq("DateAdd across the change", "10/5/1582", Conversion.CStr(DateTime.DateAdd("d", 1, DateTime.DateSerial(1582, 10, 4))));
        eq("CDate of an early text", "2/29/1600", Conversion.CStr(Conversion.CDate("1600-02-29")));
        eq("Format of an early date", "1000-01-01 Wednesday", Strings.Format(DateTime.DateSerial(1000, 1, 1), "yyyy-mm-dd dddd"));
        fails("CDate of a text past the years", 13, () -> Conversion.CDate("1/1/10000"));
        fails("CDate of 29 February 1500", 13, () -> Conversion.CDate("2/29/1500"));
        fails("CDate of a number before the years", 6, () -> Conversion.CDate(-700000.0));
        fails("CDate of a number after the years", 6, () -> Conversion.CDate(2958466.0));
        fails("CDate of a Variant number before the years", 6, () -> Conversion.CDate(VBVariant.valueOf(-657435.0)));
        eq("a two-digit year is one of the window", "1/1/1999", Conversion.CStr(Conversion.CDate("1/1/99")));
        eq("a two-digit year below 30", "3/4/2029", Conversion.CStr(Conversion.CDate("3/4/29")));
        eq("DateValue drops the time", "5/6/2007", Conversion.CStr(DateTime.DateValue("5/6/2007 13:45:00")));
        checks++;
        try {
            DateTime.DateValue("1/1/10000");
            failures++;
            System.out.println("FAIL DateValue past the years: no error");
        } catch (VBRuntimeError e) {
            eq("DateValue past the years is a type mismatch", 13, e.getNumber());
            eq("DateValue's message names the text, not DateSerial", true,
                e.getMessage().contains("1/1/10000") && !e.getMessage().contains("DateSerial"));
        }
    }

    static void formats() {
        Object[][] rows = {
            {1234.5, "#,##0.00", "1,234.50"}, {0.5, "0%", "50%"}, {2.5, "0", "3"}, {-2.5, "0", "-3"},
            {3.14159, "0.00", "3.14"}, {7.0, "000", "007"}, {-5.0, "0;(0)", "(5)"}, {1234.5, "Fixed", "1234.50"},
            {1234.5, "Standard", "1,234.50"}, {1.0, "Yes/No", "Yes"}, {1234.5, "Scientific", "1.23E+03"},
            {0.00123, "0.0E+00", "1.2E-03"}, {"abc", ">", "ABC"}, {"word", "0.00", "word"},
        };
        for (Object[] row : rows) eq("Format " + row[0] + " " + row[1], row[2], Strings.Format((Object) row[0], (String) row[1]));
        // Text placeholders: @ a character or a blank, & a character or nothing; from the right unless "!".
        Object[][] text = {
            {"abc", "@@@@@", "  abc"}, {"42.00", "@@@@@@", " 42.00"}, {"ab", "!@@@@", "ab  "},
            {"abcdef", "@@@", "abcdef"}, {"abcdef", "(@@@)", "(abcdef)"}, {"abcdef", "!(@@@)", "(abcdef)"},
            {"5551234", "@@@-@@@@", "555-1234"}, {"123", "&&&&&", "123"}, {"12", "!&&&&x", "12x"},
            {"abc", ">@@@@", " ABC"}, {"ABC", "<!@@@@", "abc "}, {42.0, "@@@@@", "   42"}, {42L, "@@@@@", "   42"},
            {"", "@@@;\"none\"", "none"}, {"x", "@@@;\"none\"", "  x"}, {"ab", "\"@\"@@@", "@ ab"},
            {"ab", "\\@@@@", "@ ab"}, {"a;b", "@@@@", " a;b"}, {"aBc", "<>@@@", "ABC"}, {"aBc", "><@@@", "abc"},
            {"aBc", "@>@@<", "abc"},
        };
        for (Object[] row : text) eq("Format " + row[0] + " " + row[1], row[2], Strings.Format(row[0], (String) row[1]));
        eq("Format Double with @", "  2.5", Strings.Format(2.5, "@@@@@"));
        Date d = DateTime.DateAdd("n", 5, DateTime.DateAdd("h", 14, DateTime.DateSerial(2024, 3, 9)));
        eq("Format date", "2024-03-09", Strings.Format(d, "yyyy-mm-dd"));
        eq("Format time", "14:05", Strings.Format(d, "hh:nn"));
        eq("Format minutes after hours", "14:05", Strings.Format(d, "hh:mm"));
        eq("Format AM/PM", "2:05 PM", Strings.Format(d, "h:nn AM/PM"));
        eq("Format month name", "Mar 9", Strings.Format(d, "mmm d"));
        eq("Format without pattern", "2.5", Strings.Format(2.5));
        formatsWriteLiteralsAsWritten();
        formatsMarkTheHalfOfTheDayAsWritten();
        formatsWriteADateUnderANumberPatternAsItsDayNumber();
        formatsWriteWholeNumbersWithAllTheirDigits();
        formatsNameDatesAsTheNamedFormatsDo();
        formatsTakeAPatternOfManySections();
    }

    /** AM/PM, am/pm, AMPM, A/P and a/p each give a 12-hour clock and the marker in the pattern's letter case. */
    static void formatsMarkTheHalfOfTheDayAsWritten() {
        Date day = DateTime.DateSerial(2000, 1, 2);
        Date evening = DateTime.DateAdd("n", 17 * 60 + 4, day);
        Date morning = DateTime.DateAdd("n", 9 * 60 + 4, day);
        Date midnight = DateTime.DateAdd("n", 30, day);
        Object[][] rows = {
            {evening, "h:nn AM/PM", "5:04 PM"}, {evening, "h:nn am/pm", "5:04 pm"}, {evening, "h:nn A/P", "5:04 P"},
            {evening, "h:nn a/p", "5:04 p"}, {evening, "h:nn AMPM", "5:04 PM"}, {evening, "h:nn ampm", "5:04 pm"},
            {morning, "hh:nn am/pm", "09:04 am"}, {morning, "h:nn A/P", "9:04 A"}, {morning, "h:nn a/p", "9:04 a"},
            {midnight, "h:nn a/p", "12:30 a"}, {evening, "h:nn Am/pM", "5:04 pM"}, {evening, "hh \\A/P", "17 A/P"},
            {evening, "hh \"am/pm\"", "17 am/pm"}, {evening, "h:mm a/p", "5:04 p"},
        };
        for (Object[] row : rows) eq("Format " + row[0] + " " + row[1], row[2], () -> Strings.Format(row[0], (String) row[1]));
        eq("Format of a day number with a/p", "6 p", Strings.Format(36527.75, "h a/p"));
    }

    /** A Date under a number pattern writes its day number, the time as its fraction; in a Variant too. */
    static void formatsWriteADateUnderANumberPatternAsItsDayNumber() {
        Date jan2 = DateTime.DateSerial(2000, 1, 2);
        Object[][] rows = {
            {jan2, "0.00", "36527.00"}, {VBVariant.valueOf(jan2), "0.00", "36527.00"},
            {DateTime.DateAdd("h", 18, jan2), "0.00", "36527.75"}, {jan2, "#,##0", "36,527"},
            {DateTime.DateSerial(1899, 12, 29), "0;(0)", "(1)"}, {DateTime.TimeSerial(0, 0, 0), "0;(0);\"none\"", "none"},
            {jan2, "\"day \"0", "day 36527"}, {jan2, "\"0\" yyyy", "0 2000"},
        };
        for (Object[] row : rows) eq("Format " + row[0] + " " + row[1], row[2], () -> Strings.Format(row[0], (String) row[1]));
    }

    /** Whole numbers (Long, Integer) are written exactly under every number pattern, beyond a Double's digits. */
    static void formatsWriteWholeNumbersWithAllTheirDigits() {
        Object[][] rows = {
            {Long.MAX_VALUE, "0", "9223372036854775807"}, {Long.MIN_VALUE, "0", "-9223372036854775808"},
            {Long.MAX_VALUE, "#,##0", "9,223,372,036,854,775,807"}, {-9007199254740993L, "0;(0)", "(9007199254740993)"},
            {9007199254740993L, "0.00", "9007199254740993.00"}, {9007199254740993L, "Standard", "9,007,199,254,740,993.00"},
            {9007199254740993L, "General Number", "9007199254740993"}, {VBVariant.valueOf(Long.MAX_VALUE), "0", "9223372036854775807"},
            {123456789, "0", "123456789"}, {0L, "0;(0);\"zero\"", "zero"},
        };
        for (Object[] row : rows) eq("Format " + row[0] + " " + row[1], row[2], () -> Strings.Format(row[0], (String) row[1]));
        eq("Format of a Long argument", "9223372036854775807", Strings.Format(Long.MAX_VALUE, "0"));
        eq("a Double keeps its 15 digits", "9007199254740990", Strings.Format(9007199254740993.0, "0"));
    }

    /** c, ddddd, dddddd and ttttt write what General Date, Short Date, Long Date and Long Time write. */
    static void formatsNameDatesAsTheNamedFormatsDo() {
        Date when = DateTime.DateAdd("s", 17 * 3600 + 4 * 60 + 5, DateTime.DateSerial(2000, 1, 2));
        Object[][] rows = {
            {"c", "General Date", "1/2/2000 5:04:05 PM"}, {"ddddd", "Short Date", "1/2/2000"},
            {"dddddd", "Long Date", "Sunday, January 2, 2000"}, {"ttttt", "Long Time", "5:04:05 PM"},
        };
        for (Object[] row : rows) {
            eq("Format " + row[0], row[2], () -> Strings.Format(when, (String) row[0]));
            eq("Format " + row[0] + " as " + row[1], Strings.Format(when, (String) row[1]), () -> Strings.Format(when, (String) row[0]));
        }
        eq("Format c of a day without a time", "1/2/2000", Strings.Format(DateTime.DateSerial(2000, 1, 2), "c"));
        eq("Format C of a day number", "1/2/2000", Strings.Format(36527.0, "C"));
        eq("Format TTTTT of a day number", "6:00:00 PM", Strings.Format(36527.75, "TTTTT"));
        eq("Format ddddd ttttt", "1/2/2000 5:04:05 PM", Strings.Format(when, "ddddd ttttt"));
        eq("Format ddddddd", "Sunday, January 2, 20002", Strings.Format(when, "ddddddd"));
        Object[][] repeated = {
            {"ccc", "1/2/2000 5:04:05 PM1/2/2000 5:04:05 PM1/2/2000 5:04:05 PM"},
            {"tttttttttt", "5:04:05 PM5:04:05 PM"}, {"ttttttt", "5:04:05 PMtt"},
            {"dddddddddddd", "Sunday, January 2, 2000Sunday, January 2, 2000"}, {"dddddddddd", "Sunday, January 2, 2000Sunday"},
            {"cTTTTTc", "1/2/2000 5:04:05 PM5:04:05 PM1/2/2000 5:04:05 PM"},
        };
        for (Object[] row : repeated) eq("Format " + row[0], row[1], () -> Strings.Format(when, (String) row[0]));
        eq("Format tt stands as written", "tt 17", Strings.Format(when, "tt hh"));
    }

    /** A pattern of 200,000 sections is read up to the sections it uses: the work follows its length. */
    static void formatsTakeAPatternOfManySections() {
        char[] semicolons = new char[200_000];
        java.util.Arrays.fill(semicolons, ';');
        String pattern = "0;(0);\"zero\"" + new String(semicolons);
        eq("Format of a positive number with many sections", "5", Strings.Format(5.0, pattern));
        eq("Format of a negative number with many sections", "(5)", Strings.Format(-5.0, pattern));
        eq("Format of zero with many sections", "zero", Strings.Format(0.0, pattern));
        eq("Format of Null with many sections", "", Strings.Format((Object) null, new String(semicolons)));
    }

    /** Quoted texts, escaped characters and letters that are no placeholder stand as written, in every pattern. */
    static void formatsWriteLiteralsAsWritten() {
        Date d = DateTime.DateSerial(2020, 3, 2);
        Date t = DateTime.DateAdd("n", 5, DateTime.DateAdd("h", 14, d));
        Object[][] dates = {
            {d, "dd \"at\" hh", "02 at 00"}, {d, "dd xx", "02 xx"}, {t, "h \"o'clock\"", "14 o'clock"},
            {t, "\\h\\h hh\\h", "hh 14h"}, {t, "dd 'hh'", "02 '14'"}, {t, "hh:mm \"mm\" mm", "14:05 mm 03"},
            {d, "w", "2"}, {d, "ww", "10"}, {d, "q", "1"}, {d, "y", "62"}, {d, "yy-y", "20-62"},
            {DateTime.DateSerial(2000, 12, 31), "ww w y q", "54 1 366 4"}, {DateTime.DateSerial(2021, 1, 1), "ww", "1"},
            {43892.0, "yyyy-mm-dd \"(q\"q\")\"", "2020-03-02 (q1)"},
        };
        for (Object[] row : dates) eq("Format " + row[0] + " " + row[1], row[2], () -> Strings.Format(row[0], (String) row[1]));
        Object[][] numbers = {
            {0.0, "0;(0);\"zero\"", "zero"}, {-5.0, "0;(0);\"zero\"", "(5)"}, {7.0, "0;(0);\"zero\"", "7"},
            {1234.5, "#,#", "1,235"}, {1234567.0, "0,", "1235"}, {1234567.0, "#,##0,,\"M\"", "1M"},
            {1234567.0, "#,##0", "1,234,567"}, {-1234567.0, "#,##0.00", "-1,234,567.00"}, {5.0, "0 \"kg\"", "5 kg"},
            {5.0, "0 kg", "5 kg"}, {2.0, "\\$0.00", "$2.00"}, {5551234.0, "000-0000", "555-1234"},
            {5.0, "\"n=\"00", "n=05"}, {5.0, "\"a;b\"0", "a;b5"}, {0.5, ".00", ".50"}, {0.0, "#", ""},
            {12.5, "#.#", "12.5"}, {0.256, "0.0%", "25.6%"}, {1234.5, "0.00E+00", "1.23E+03"},
            {0.00123, "0.00e-00", "1.23e-03"}, {123456.0, "0.0E+0", "1.2E+5"}, {9.99, "0.0E+00", "1.0E+01"},
            {7.0, "\"none\"", "none"}, {5.0, "0\"%\"", "5%"}, {5.0, "0\\%", "5%"},
        };
        for (Object[] row : numbers) eq("Format " + row[0] + " " + row[1], row[2], () -> Strings.Format(row[0], (String) row[1]));
        eq("Format of Null takes the fourth section", "none", Strings.Format((Object) null, "0;-0;0;\"none\""));
        eq("Format of an Empty Variant is zero", "0", Strings.Format(new VBVariant(), "0;-0;0;\"none\""));
    }

    /** A window of the test that records the KeyAscii its controls' and its own KeyPress handlers get. */
    public static final class KeyWindow extends VB.MDIChild {
        final StringBuilder codes = new StringBuilder();
        public void Ctl_KeyPress(int KeyAscii) { codes.append(KeyAscii).append(' '); }
        public void Form_KeyPress(int KeyAscii) { codes.append(KeyAscii).append(' '); }
        public void Ctl_KeyDown(int KeyCode, int Shift) { codes.append(KeyCode).append(' '); }
        public void Form_KeyDown(int KeyCode, int Shift) { codes.append(KeyCode).append(' '); }
        public void Ctl_KeyUp(int KeyCode, int Shift) { codes.append(KeyCode).append('^'); }
        public void Form_KeyUp(int KeyCode, int Shift) { codes.append(KeyCode).append('^'); }
    }

    /** Enter 13, Ctrl+Enter 10, Backspace 8, Tab 9, Escape 27, a letter its code: for every control and the window. */
    static void keyPressCodes() {
        String[] controls = {
            "CheckBox", "ComboBox", "CommandButton", "Frame", "Label", "ListBox", "OptionButton", "PasswordField",
            "PictureBox", "ProgressBar", "RichTextBox", "ScrollBar", "Shape", "Slider", "Spinner", "SplitPane",
            "TabStrip", "TextBox", "ToggleButton", "TreeView", "ZTGrid",
        };
        char[] typed = {'\n', '\n', '\b', '\t', 27, 'a'};
        int[] modifiers = {0, java.awt.event.InputEvent.CTRL_DOWN_MASK, 0, 0, 0, 0};
        String expected = "13 10 8 9 27 97 ";
        KeyWindow window = new KeyWindow();
        for (String name : controls) {
            Object control;
            try {
                control = Class.forName("VB." + name).getConstructor().newInstance();
            } catch (ReflectiveOperationException e) {
                eq("control " + name + " made", null, e);
                continue;
            }
            ((VB.IEventSource) control).zantroBind(window, "Ctl", -1);
            window.codes.setLength(0);
            for (int k = 0; k < typed.length; k++) {
                ((java.awt.event.KeyListener) control).keyTyped(new java.awt.event.KeyEvent((java.awt.Component) control,
                    java.awt.event.KeyEvent.KEY_TYPED, 0, modifiers[k], java.awt.event.KeyEvent.VK_UNDEFINED, typed[k]));
            }
            eq("KeyAscii of " + name, expected, window.codes.toString());
        }
        window.codes.setLength(0);
        for (int k = 0; k < typed.length; k++) {
            window.keyTyped(new java.awt.event.KeyEvent(window, java.awt.event.KeyEvent.KEY_TYPED, 0, modifiers[k],
                java.awt.event.KeyEvent.VK_UNDEFINED, typed[k]));
        }
        eq("KeyAscii of the window", expected, window.codes.toString());
    }

    /**
     * KeyDown and KeyUp give the language's key codes, the vbKey constants, for every control and the
     * window: the host's key and the code it must give.
     */
    static void keyDownCodes() {
        int[][] keys = {
            {java.awt.event.KeyEvent.VK_ENTER, 13}, {java.awt.event.KeyEvent.VK_DELETE, 46},
            {java.awt.event.KeyEvent.VK_INSERT, 45}, {java.awt.event.KeyEvent.VK_PERIOD, 190},
            {java.awt.event.KeyEvent.VK_COMMA, 188}, {java.awt.event.KeyEvent.VK_MINUS, 189},
            {java.awt.event.KeyEvent.VK_SEMICOLON, 186}, {java.awt.event.KeyEvent.VK_SLASH, 191},
            {java.awt.event.KeyEvent.VK_QUOTE, 222}, {java.awt.event.KeyEvent.VK_OPEN_BRACKET, 219},
            {java.awt.event.KeyEvent.VK_F1, 112}, {java.awt.event.KeyEvent.VK_F13, 124},
            {java.awt.event.KeyEvent.VK_A, 65}, {java.awt.event.KeyEvent.VK_0, 48},
            {java.awt.event.KeyEvent.VK_ESCAPE, 27}, {java.awt.event.KeyEvent.VK_BACK_SPACE, 8},
            {java.awt.event.KeyEvent.VK_LEFT, 37}, {java.awt.event.KeyEvent.VK_NUMPAD7, 103},
            {java.awt.event.KeyEvent.VK_DECIMAL, 110}, {java.awt.event.KeyEvent.VK_SHIFT, 16},
        };
        StringBuilder expected = new StringBuilder();
        for (int[] key : keys) expected.append(key[1]).append(' ').append(key[1]).append('^');
        String[] controls = {
            "CheckBox", "ComboBox", "CommandButton", "Frame", "Label", "ListBox", "OptionButton", "PasswordField",
            "PictureBox", "ProgressBar", "RichTextBox", "ScrollBar", "Shape", "Slider", "Spinner", "SplitPane",
            "TabStrip", "TextBox", "ToggleButton", "TreeView", "ZTGrid",
        };
        KeyWindow window = new KeyWindow();
        for (String name : controls) {
            Object control;
            try {
                control = Class.forName("VB." + name).getConstructor().newInstance();
            } catch (ReflectiveOperationException e) {
                eq("control " + name + " made", null, e);
                continue;
            }
            ((VB.IEventSource) control).zantroBind(window, "Ctl", -1);
            window.codes.setLength(0);
            java.awt.event.KeyListener listener = (java.awt.event.KeyListener) control;
            for (int[] key : keys) {
                listener.keyPressed(keyEvent((java.awt.Component) control, java.awt.event.KeyEvent.KEY_PRESSED, key[0]));
                listener.keyReleased(keyEvent((java.awt.Component) control, java.awt.event.KeyEvent.KEY_RELEASED, key[0]));
            }
            eq("KeyCodes of " + name, expected.toString(), window.codes.toString());
        }
        window.codes.setLength(0);
        for (int[] key : keys) {
            window.keyPressed(keyEvent(window, java.awt.event.KeyEvent.KEY_PRESSED, key[0]));
            window.keyReleased(keyEvent(window, java.awt.event.KeyEvent.KEY_RELEASED, key[0]));
        }
        eq("KeyCodes of the window", expected.toString(), window.codes.toString());
    }

    private static java.awt.event.KeyEvent keyEvent(java.awt.Component source, int id, int code) {
        return new java.awt.event.KeyEvent(source, id, 0, 0, code, java.awt.event.KeyEvent.CHAR_UNDEFINED);
    }

    static void inputBox() {
        java.io.InputStream saved = System.in;
        java.io.PrintStream savedErr = System.err;
        System.setIn(new java.io.ByteArrayInputStream("first\nsecond\n".getBytes()));
        System.setErr(new java.io.PrintStream(new java.io.ByteArrayOutputStream()));
        try {
            eq("InputBox first line", "first", Interaction.InputBox("?"));
            eq("InputBox next line", "second", Interaction.InputBox("?"));
            eq("InputBox at the end", "", Interaction.InputBox("?"));
        } finally {
            System.setIn(saved);
            System.setErr(savedErr);
        }
    }

    /**
     * Every system colour (0x80000000 + index) shows at run time in the colour the designer paints it: the
     * designer's table (the C++ header named by zantro.palette) read here and compared entry by entry.
     */
    static void systemColoursAreTheDesignersPalette() {
        String header = System.getProperty("zantro.palette", "");
        String text;
        try {
            text = new String(java.nio.file.Files.readAllBytes(java.nio.file.Paths.get(header)), "UTF-8");
        } catch (java.io.IOException e) {
            eq("designer's palette read from '" + header + "'", null, e.toString());
            return;
        }
        java.util.regex.Matcher table = java.util.regex.Pattern.compile("kSystemColors\\[\\] = \\{([^}]*)\\}").matcher(text);
        boolean found = table.find();
        eq("designer's palette found", true, found);
        if (!found) return;
        java.util.regex.Matcher entry = java.util.regex.Pattern.compile("0x([0-9A-Fa-f]+)").matcher(table.group(1));
        int index = 0;
        for (; entry.find(); index++) {
            int bgr = Integer.parseInt(entry.group(1), 16);
            java.awt.Color expected = new java.awt.Color(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
            eq("system colour &H800000" + Integer.toHexString(0x100 + index).substring(1).toUpperCase(), expected,
               VB.ControlSupport.color(0x80000000 | index));
        }
        // &H80000000 (scroll bar) to &H80000018 (tooltip background) at the least.
        eq("system colours in the palette", true, index >= 0x19);
        eq("an unknown system colour", java.awt.Color.BLACK, VB.ControlSupport.color(0x80000000 | 0x7FFF));
        eq("a plain colour", new java.awt.Color(0x33, 0x22, 0x11), VB.ControlSupport.color(0x112233));
    }

    // An icon file of one image: the 16-byte entry and the image's bytes behind the 6-byte header.
    static byte[] iconFile(int kind, int width, int height, byte[] image) {
        java.nio.ByteBuffer b = java.nio.ByteBuffer.allocate(22 + image.length).order(java.nio.ByteOrder.LITTLE_ENDIAN);
        b.putShort((short) 0).putShort((short) kind).putShort((short) 1);
        b.put((byte) width).put((byte) height).put((byte) 0).put((byte) 0).putShort((short) 1).putShort((short) 24);
        b.putInt(image.length).putInt(22).put(image);
        return b.array();
    }

    static void iconPictures() {
        // A 2 x 2 bitmap of 24 bits (rows bottom up, padded to 4 bytes) with its mask: the top left pixel
        // is transparent.
        java.nio.ByteBuffer dib = java.nio.ByteBuffer.allocate(40 + 8 * 2 + 4 * 2).order(java.nio.ByteOrder.LITTLE_ENDIAN);
        dib.putInt(40).putInt(2).putInt(4).putShort((short) 1).putShort((short) 24).putInt(0).putInt(0);
        dib.putInt(0).putInt(0).putInt(0).putInt(0);
        dib.put(new byte[] {(byte) 255, 0, 0, 0, (byte) 255, 0, 0, 0});          // bottom row: blue, green
        dib.put(new byte[] {0, 0, (byte) 255, (byte) 255, (byte) 255, (byte) 255, 0, 0});  // top row: red, white
        dib.put(new byte[] {0, 0, 0, 0});                                          // mask, bottom row
        dib.put(new byte[] {(byte) 0x80, 0, 0, 0});                                // mask, top row
        for (int kind : new int[] {1, 2}) {
            java.awt.image.BufferedImage icon = VB.IconPicture.read(iconFile(kind, 2, 2, dib.array()));
            eq("icon read (kind " + kind + ")", true, icon != null);
            if (icon == null) continue;
            eq("icon size", "2x2", icon.getWidth() + "x" + icon.getHeight());
            eq("icon transparent pixel", 0, icon.getRGB(0, 0));
            eq("icon white pixel", 0xFFFFFFFF, icon.getRGB(1, 0));
            eq("icon blue pixel", 0xFF0000FF, icon.getRGB(0, 1));
            eq("icon green pixel", 0xFF00FF00, icon.getRGB(1, 1));
        }
        try {
            java.awt.image.BufferedImage png = new java.awt.image.BufferedImage(3, 1, java.awt.image.BufferedImage.TYPE_INT_ARGB);
            png.setRGB(2, 0, 0xFF112233);
            java.io.ByteArrayOutputStream bytes = new java.io.ByteArrayOutputStream();
            javax.imageio.ImageIO.write(png, "png", bytes);
            java.awt.image.BufferedImage icon = VB.IconPicture.read(iconFile(1, 3, 1, bytes.toByteArray()));
            eq("PNG icon", 0xFF112233, icon == null ? 0 : icon.getRGB(2, 0));
        } catch (java.io.IOException e) {
            eq("PNG icon written", null, e);
        }
        eq("no icon", null, VB.IconPicture.read(new byte[] {'B', 'M', 0, 0, 0, 0}));
        eq("cut icon", null, VB.IconPicture.read(java.util.Arrays.copyOf(iconFile(1, 2, 2, dib.array()), 30)));
    }

    static void autoSizeLabels() {
        VB.Label label = new VB.Label();
        label.$AutoSize(true);
        label.setBounds(10, 20, 5, 5);  // the designed size, given after AutoSize
        label.$Caption("A caption much wider than five pixels");
        java.awt.Dimension fit = label.getPreferredSize();
        eq("AutoSize label width", fit.width, label.getWidth());
        eq("AutoSize label height", fit.height, label.getHeight());
        eq("AutoSize label keeps its place", 10, label.getX());
        label.setBounds(1, 2, 5, 5);
        eq("AutoSize label after a new place", fit.width, label.getWidth());
        VB.Label fixed = new VB.Label();
        fixed.setBounds(0, 0, 5, 5);
        fixed.$Caption("A caption much wider than five pixels");
        eq("label without AutoSize", 5, fixed.getWidth());
    }

    // A size is in points, 96 pixels an inch, as the designer draws it: 9 points are 12 pixels high. The
    // look's own texts are plain, as the designer's, and a style that changes nothing sets no font.
    static void fontSizesArePointsAsInTheDesigner() {
        Object[][] sizes = {{9f, 12f}, {8.25f, 11f}, {12f, 16f}, {10f, 13.333333f}, {14f, 18.666666f}};
        for (Object[] row : sizes) {
            VB.Label label = new VB.Label();
            label.$FontSize((Float) row[0]);
            eq("pixels of " + row[0] + " points", Math.round((Float) row[1] * 1000), Math.round(label.getFont().getSize2D() * 1000));
            eq("FontSize " + row[0] + " reads back", row[0], label.$FontSize());
        }
        VB.TextBox box = new VB.TextBox();
        box.$FontName("Serif");
        box.$FontSize(9f);
        eq("a name keeps the size", 12f, box.getFont().getSize2D());
        box.$FontSize(10f);
        box.$FontBold(true);
        eq("bold keeps the size", 10f, box.$FontSize());
        VB.CommandButton button = new VB.CommandButton();
        eq("a button's text is plain", false, button.getFont().isBold());
        java.awt.Font look = button.getFont();
        button.$FontBold(false);
        eq("FontBold False leaves the look's font", look, button.getFont());
    }

    // "&" marks the access key: the letter after it is underlined and Alt with it presses the button or
    // moves from the label; "&&" is an ampersand; Caption reads back as it was set.
    static void captionsMarkTheirAccessKey() {
        Object[][] rows = {
            {"&Save", "Save", java.awt.event.KeyEvent.VK_S, 0},
            {"Save &As", "Save As", java.awt.event.KeyEvent.VK_A, 5},
            {"Fish && &Chips", "Fish & Chips", java.awt.event.KeyEvent.VK_C, 7},
            {"R&&D", "R&D", 0, -1},
            {"End &", "End ", 0, -1},
            {"Plain", "Plain", 0, -1},
        };
        for (Object[] row : rows) {
            String caption = (String) row[0];
            VB.CommandButton button = new VB.CommandButton();
            button.$Caption(caption);
            eq("button shows " + caption, row[1], button.getText());
            eq("button key of " + caption, row[2], button.getMnemonic());
            eq("button underlines in " + caption, row[3], button.getDisplayedMnemonicIndex());
            eq("button Caption " + caption, caption, button.$Caption());
            VB.Label label = new VB.Label();
            label.$Caption(caption);
            eq("label shows " + caption, row[1], label.getText());
            eq("label key of " + caption, row[2], label.getDisplayedMnemonic());
            eq("label underlines in " + caption, row[3], label.getDisplayedMnemonicIndex());
            eq("label Caption " + caption, caption, label.$Caption());
            javax.swing.KeyStroke alt = javax.swing.KeyStroke.getKeyStroke((Integer) row[2], java.awt.event.InputEvent.ALT_DOWN_MASK);
            eq("label binds Alt with its key in " + caption, (Integer) row[2] != 0,
               label.getInputMap(javax.swing.JComponent.WHEN_IN_FOCUSED_WINDOW).get(alt) != null);
        }
        VB.Frame frame = new VB.Frame();
        frame.$Caption("&Options");
        eq("frame title", "Options", ((javax.swing.border.TitledBorder) frame.getBorder()).getTitle());
        eq("frame Caption", "&Options", frame.$Caption());
    }

    // A menu entry shows its check mark while it is Checked and nothing where the mark goes otherwise, as
    // in classic Visual Basic: no empty box. An entry without a caption shows nothing but the mark.
    static void menuEntriesShowAMarkOnlyWhileChecked() {
        VB.VBMenuBar bar = new VB.Usercontrol().$MenuBar();
        for (boolean checked : new boolean[] {false, true}) {
            VB.VBMenuItem entry = bar.createMenu(null, "mnuEntry", "", true);
            entry.$Checked(checked);
            java.awt.Dimension size = entry.getPreferredSize();
            entry.setSize(size);
            java.awt.image.BufferedImage drawn =
                new java.awt.image.BufferedImage(size.width, size.height, java.awt.image.BufferedImage.TYPE_INT_RGB);
            java.awt.Graphics2D g = drawn.createGraphics();
            entry.paint(g);
            g.dispose();
            int background = drawn.getRGB(size.width - 1, size.height - 1);
            int marked = 0;
            for (int y = 0; y < size.height; y++)
                for (int x = 0; x < size.width; x++)
                    if (drawn.getRGB(x, y) != background) marked++;
            eq("an entry " + (checked ? "" : "not ") + "Checked shows a mark", checked, marked > 0);
        }
    }

    // A label without a BackColor shows what lies under it; given one, it paints it.
    static void labelsPaintTheirBackColor() {
        VB.Label label = new VB.Label();
        eq("label without BackColor is transparent", false, label.isOpaque());
        label.$BackColor(0x80000018);
        eq("label with a system colour paints it", true, label.isOpaque());
        eq("it reads back as the system colour", 0x80000018, label.$BackColor());
    }

    /**
     * A combo's colours are its field's (the arrow keeps the look's), a grid's font is its headers' too,
     * and a split pane's BackColor shows through its empty panes.
     */
    static void coloursAndFontsReachThePartsThatShowThem() {
        VB.ComboBox combo = new VB.ComboBox();
        combo.$BackColor(0x80FFFF);
        combo.$ForeColor(0x0000C0);
        java.awt.Component field = combo.getEditor().getEditorComponent();
        eq("combo's field in its BackColor", new java.awt.Color(0xFF, 0xFF, 0x80), field.getBackground());
        eq("combo's field in its ForeColor", new java.awt.Color(0xC0, 0, 0), field.getForeground());
        for (java.awt.Component part : combo.getComponents())
            if (part instanceof javax.swing.JButton)
                eq("combo's arrow in the look's colour", true, part.getBackground() instanceof javax.swing.plaf.UIResource);
        combo.$Enabled(false);
        combo.$Enabled(true);
        for (java.awt.Component part : combo.getComponents())
            if (part instanceof javax.swing.JButton)
                eq("combo's arrow enabled again in the look's colour", true, part.getBackground() instanceof javax.swing.plaf.UIResource);

        VB.ZTGrid grid = new VB.ZTGrid();
        grid.$FontName("Serif");
        grid.$FontItalic(true);
        javax.swing.table.JTableHeader header = ((javax.swing.JTable) grid.getViewport().getView()).getTableHeader();
        eq("grid's headers in its font", "Serif", header.getFont().getName());
        eq("grid's headers in its style", true, header.getFont().isItalic());

        VB.SplitPane split = new VB.SplitPane();
        split.$BackColor(0x80FFFF);
        eq("split pane's left pane shows its BackColor", false, ((javax.swing.JComponent) split.getLeftComponent()).isOpaque());
        eq("split pane's right pane shows its BackColor", false, ((javax.swing.JComponent) split.getRightComponent()).isOpaque());
    }

    static void debugPrint() {
        java.io.PrintStream saved = System.out;
        java.io.ByteArrayOutputStream out = new java.io.ByteArrayOutputStream();
        System.setOut(new java.io.PrintStream(out, true));
        try {
            VB.Debug.Print(2.5);
            VB.Debug.Print(true);
            VB.Debug.Print("text");
            VB.Debug.Print(VBVariant.valueOf(0.1 + 0.2));
            VB.Debug.Print();
        } finally {
            System.setOut(saved);
        }
        eq("Debug.Print", "2.5\nTrue\ntext\n0.3\n\n", out.toString().replace("\r", ""));
    }

    /** A window of the test: a text box and a scroll bar placed on it, counting their Change events. */
    static final class Window extends javax.swing.JPanel {
        final int[] changes = new int[2];
        final VB.TextBox Text1 = new VB.TextBox() {
            @Override public void _Change() { changes[0]++; }
        };
        final VB.ScrollBar VScroll1 = new VB.ScrollBar() {
            @Override public void _Change() { changes[1]++; }
        };
    }

    static void changeEventsOnceLoaded() {
        Window w = new Window();
        // Built as a designed form is: values set, then placed, then loaded.
        w.Text1.$Text("designed");
        w.VScroll1.$Value(5);
        w.add(w.Text1);
        w.add(w.VScroll1);
        w.Text1.$Text("still building");
        eq("no Change while the window is built", "0 0", w.changes[0] + " " + w.changes[1]);
        VB.ControlSupport.loaded(w);
        w.Text1.$Text("loaded");
        w.VScroll1.$Value(7);
        eq("one Change for a new text, one for a new value", "1 1", w.changes[0] + " " + w.changes[1]);
        w.Text1.$Text("loaded");
        eq("no Change for the same text", 1, w.changes[0]);
        w.Text1.replaceSelection("typed");
        eq("a Change for typing", 2, w.changes[0]);
        VB.TextBox loose = new VB.TextBox() {
            @Override public void _Change() { w.changes[0] += 100; }
        };
        loose.$Text("on no window");
        eq("no Change on a control placed nowhere", 2, w.changes[0]);
    }
}
