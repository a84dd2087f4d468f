package VBA;

import java.text.Normalizer;

/**
 * The order of texts under Option Compare Text, as classic's text compare makes it: letter case does not
 * count; symbols and punctuation come first, then digits, then letters; a letter with an accent has its
 * letter's place (ä, á and å stand with a, before b); a letter written as two (ß, æ, œ, ĳ) has the places
 * of those two.
 *
 * The places of ASCII, Latin-1 and Latin Extended-A are the one table below. Every other character takes the
 * places of what it is made of (its compatibility decomposition without its marks: ạ as a, ﬁ as fi, a
 * full-width Ａ as A, Arabic-Indic ٣ as 3), and the other scripts' letters (Greek, Cyrillic, CJK) follow the
 * Latin letters by their codes.
 *
 * Texts are compared character by character through a table of each character's place, made once per block
 * of 256 characters when a text first holds one of them: a comparison builds nothing.
 */
final class TextOrder {
    private TextOrder() {}

    /**
     * The places of the table, first to last. The characters of one entry share their place: they differ in
     * letter case or accents alone (and between those the character codes decide, after everything else).
     * The control characters are not listed: they come first of all, by their codes.
     */
    private static final String[] PLACES = {
        // Symbols and punctuation: apostrophe and hyphen first, the signs of arithmetic last.
        "'", "-\u00AD", " \u00A0", "!", "¡", "\"", "«", "»", "#", "$", "¢", "£", "¤", "¥", "%", "&", "(", ")",
        "*", ",", ".", "·", "/", ":", ";", "?", "¿", "@", "[", "\\", "]", "^", "_", "`", "{", "|", "¦", "}", "~",
        "¨", "¯", "´", "¸", "§", "¶", "©", "®", "°",
        "+", "±", "<", "=", ">", "×", "÷", "¬",
        // Digits, a raised digit with its digit.
        "0", "1¹", "2²", "3³", "4", "5", "6", "7", "8", "9",
        // Letters; þ, which is no letter with an accent, after z.
        "aAªàÀáÁâÂãÃäÄåÅāĀăĂąĄ", "bB", "cCçÇćĆĉĈċĊčČ", "dDďĎđĐðÐ", "eEèÈéÉêÊëËēĒĕĔėĖęĘěĚ", "fF",
        "gGĝĜğĞġĠģĢ", "hHĥĤħĦ", "iIìÌíÍîÎïÏĩĨīĪĭĬįĮİı", "jJĵĴ", "kKķĶĸ", "lLĺĹļĻľĽŀĿłŁ", "mM",
        "nNñÑńŃņŅňŇŉŋŊ", "oOºòÒóÓôÔõÕöÖøØōŌŏŎőŐ", "pP", "qQ", "rRŕŔŗŖřŘ", "sSśŚŝŜşŞšŠſ", "tTţŢťŤŧŦ",
        "uUùÙúÚûÛüÜũŨūŪŭŬůŮűŰųŲ", "vV", "wWŵŴ", "xX", "yYýÝÿŸŷŶ", "zZźŹżŻžŽ", "þÞ",
    };

    /** The characters of the table that take the places of others, each entry: the characters, then what they sort as. */
    private static final String[][] WRITTEN_AS = {
        {"ß", "ss"}, {"æÆ", "ae"}, {"œŒ", "oe"}, {"ĳĲ", "ij"}, {"¼", "1/4"}, {"½", "1/2"}, {"¾", "3/4"},
        // The micro sign is Greek mu in upper case (as letter case goes, µ and μ are one).
        {"µ", "μ"},
    };

    /** The characters the table holds: ASCII, Latin-1 and Latin Extended-A. */
    static final int TABLE_END = 0x180;

    // A place is a positive number; 0 is the end of a text (and a character that takes no place: a mark
    // that stands alone, a character of format such as a zero-width space).
    private static final int END = 0;
    private static final int CONTROLS = 1;               // + the code: first of all
    private static final int SYMBOLS = 0x100;            // + the index of the table's place
    private static final int SYMBOLS_BEYOND = 0x200;     // + the code: after the table's symbols
    private static final int DIGITS_AND_LETTERS = 0x20000; // + the index of the table's place
    private static final int LETTERS_BEYOND = 0x30000;   // + the code: after the table's letters

    /** The places of each character of the table (most have one; an empty array is no place). */
    private static final int[][] TABLE = new int[TABLE_END][];

    static {
        int firstDigit = indexOf("0");
        for (int i = 0; i < PLACES.length; i++) {
            int place = i < firstDigit ? SYMBOLS + i : DIGITS_AND_LETTERS + i;
            for (char c : PLACES[i].toCharArray()) TABLE[c] = new int[] {place};
        }
        for (int c = 0; c < TABLE_END; c++) {
            if (Character.isISOControl(c)) TABLE[c] = new int[] {CONTROLS + c};
        }
        for (String[] as : WRITTEN_AS) {
            int[] places = placesOf(as[1]);
            for (char c : as[0].toCharArray()) TABLE[c] = places;
        }
        // A character the table would have forgotten still has a place: that of what it is made of.
        for (int c = 0; c < TABLE_END; c++) {
            if (TABLE[c] == null) TABLE[c] = derived((char) c);
        }
    }

    private static int indexOf(String entry) {
        for (int i = 0; i < PLACES.length; i++) if (PLACES[i].equals(entry)) return i;
        throw new IllegalStateException(entry);
    }

    private static int[] placesOf(String text) {
        int[] r = new int[0];
        for (char c : text.toCharArray()) r = joined(r, c < TABLE_END ? TABLE[c] : derived(c));
        return r;
    }

    private static int[] joined(int[] a, int[] b) {
        if (a.length == 0) return b;
        if (b.length == 0) return a;
        int[] r = java.util.Arrays.copyOf(a, a.length + b.length);
        System.arraycopy(b, 0, r, a.length, b.length);
        return r;
    }

    /** As Java's comparison ignoring letter case folds a character, so that texts equal there share their places. */
    private static char fold(char c) { return Character.toLowerCase(Character.toUpperCase(c)); }

    /** The places of a character past the table: those of what it is made of, without its marks. */
    private static int[] derived(char c) {
        if (Character.isSurrogate(c)) return new int[] {LETTERS_BEYOND + c};
        char f = fold(c);
        if (f < TABLE_END && TABLE[f] != null) return TABLE[f];
        String parts = Normalizer.normalize(String.valueOf(f), Normalizer.Form.NFKD);
        int[] r = new int[0];
        for (int k = 0; k < parts.length(); k++) {
            char d = fold(parts.charAt(k));
            int[] places = d < TABLE_END && TABLE[d] != null ? TABLE[d] : kindPlace(d);
            r = joined(r, places);
        }
        return r;
    }

    /** The place of a character that is made of no other, by its kind. */
    private static int[] kindPlace(char d) {
        switch (Character.getType(d)) {
        case Character.NON_SPACING_MARK:
        case Character.ENCLOSING_MARK:
        case Character.COMBINING_SPACING_MARK:
        case Character.FORMAT:
            return new int[0];
        case Character.CONTROL:
            return new int[] {CONTROLS + d};
        case Character.DECIMAL_DIGIT_NUMBER:
            return TABLE['0' + Character.digit(d, 10)];
        case Character.CONNECTOR_PUNCTUATION:
        case Character.DASH_PUNCTUATION:
        case Character.START_PUNCTUATION:
        case Character.END_PUNCTUATION:
        case Character.INITIAL_QUOTE_PUNCTUATION:
        case Character.FINAL_QUOTE_PUNCTUATION:
        case Character.OTHER_PUNCTUATION:
        case Character.MATH_SYMBOL:
        case Character.CURRENCY_SYMBOL:
        case Character.MODIFIER_SYMBOL:
        case Character.OTHER_SYMBOL:
        case Character.SPACE_SEPARATOR:
        case Character.LINE_SEPARATOR:
        case Character.PARAGRAPH_SEPARATOR:
            return new int[] {SYMBOLS_BEYOND + d};
        default:
            return new int[] {LETTERS_BEYOND + d};
        }
    }

    /** The places of a block of 256 characters: one number each, or (below 0) the index of its several places. */
    private static final class Block {
        final int[] places;
        final int[][] several;

        Block(int[] places, int[][] several) {
            this.places = places;
            this.several = several;
        }
    }

    // Made when first asked for; the fields of a Block are final, so a thread that reads one here reads it whole.
    private static final Block[] BLOCKS = new Block[256];

    private static Block block(char c) {
        Block b = BLOCKS[c >>> 8];
        return b != null ? b : made(c >>> 8);
    }

    private static synchronized Block made(int index) {
        if (BLOCKS[index] != null) return BLOCKS[index];
        int[] places = new int[256];
        java.util.List<int[]> several = new java.util.ArrayList<int[]>();
        for (int k = 0; k < 256; k++) {
            char c = (char) (index << 8 | k);
            int[] p = c < TABLE_END ? TABLE[c] : derived(c);
            if (p.length == 1) {
                places[k] = p[0];
            } else if (p.length > 1) {
                several.add(p);
                places[k] = ~(several.size() - 1);
            }
        }
        Block b = new Block(places, several.toArray(new int[0][]));
        BLOCKS[index] = b;
        return b;
    }

    /**
     * The two texts by their characters' places: -1, 0 or 1. 0 says that they differ at most in letter case,
     * accents and characters that take no place; the caller decides between those.
     */
    static int compare(String a, String b) {
        final int na = a.length();
        final int nb = b.length();
        final int n = Math.min(na, nb);
        int ia = 0;
        // The same characters have the same places: the start the texts share is passed over as it is.
        while (ia < n && a.charAt(ia) == b.charAt(ia)) ia++;
        int ib = ia;
        // The places of a character with several that are still to be compared, in each text.
        int[] restA = null;
        int[] restB = null;
        int atA = 0;
        int atB = 0;
        for (;;) {
            int pa = END;
            if (restA != null) {
                pa = restA[atA++];
                if (atA == restA.length) restA = null;
            } else {
                while (ia < na) {
                    char c = a.charAt(ia++);
                    Block block = block(c);
                    int p = block.places[c & 0xFF];
                    if (p > 0) {
                        pa = p;
                        break;
                    }
                    if (p < 0) {
                        restA = block.several[~p];
                        pa = restA[0];
                        atA = 1;
                        break;
                    }
                }
            }
            int pb = END;
            if (restB != null) {
                pb = restB[atB++];
                if (atB == restB.length) restB = null;
            } else {
                while (ib < nb) {
                    char c = b.charAt(ib++);
                    Block block = block(c);
                    int p = block.places[c & 0xFF];
                    if (p > 0) {
                        pb = p;
                        break;
                    }
                    if (p < 0) {
                        restB = block.several[~p];
                        pb = restB[0];
                        atB = 1;
                        break;
                    }
                }
            }
            if (pa != pb) return pa < pb ? -1 : 1;
            if (pa == END) return 0;
        }
    }
}
