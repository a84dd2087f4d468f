package VB;

import java.awt.Component;
import java.awt.Font;

/**
 * The property work every control does alike on the component that shows it (the control itself, or the
 * list, tree, table or text pane inside it), so that each control's accessors are one-line calls.
 */
final class ControlParts {
    private ControlParts() {
    }

    /** Reports the component's mouse, key and focus events to the control's listener methods. */
    static void listen(Component c, java.awt.event.MouseListener mouse, java.awt.event.KeyListener keys,
                       java.awt.event.FocusListener focus) {
        c.addMouseListener(mouse);
        c.addKeyListener(keys);
        c.addFocusListener(focus);
    }

    // --- font: a component without a font yet reads as empty and ignores size and style ---
    static void setFontName(Component c, String v) { Font now = font(c); setFont(c, now, ControlSupport.fontName(now, v)); }
    static String fontName(Component c) { Font f = font(c); return f == null ? "" : f.getName(); }
    static void setFontSize(Component c, float v) { Font now = font(c); setFont(c, now, ControlSupport.fontSize(now, v)); }
    static float fontSize(Component c) { return ControlSupport.points(font(c)); }
    static void setFontBold(Component c, boolean v) { Font now = font(c); setFont(c, now, ControlSupport.fontStyle(now, Font.BOLD, v)); }
    static boolean fontBold(Component c) { Font f = font(c); return f != null && f.isBold(); }
    static void setFontItalic(Component c, boolean v) { Font now = font(c); setFont(c, now, ControlSupport.fontStyle(now, Font.ITALIC, v)); }
    static void setFontUnderline(Component c, boolean v) { Font now = font(c); setFont(c, now, ControlSupport.fontLine(now, ControlSupport.UNDERLINE, v)); }
    static boolean fontUnderline(Component c) { return ControlSupport.fontLine(font(c), ControlSupport.UNDERLINE); }
    static void setFontStrikethru(Component c, boolean v) { Font now = font(c); setFont(c, now, ControlSupport.fontLine(now, ControlSupport.STRIKETHROUGH, v)); }
    static boolean fontStrikethru(Component c) { return ControlSupport.fontLine(font(c), ControlSupport.STRIKETHROUGH); }
    static boolean fontItalic(Component c) { Font f = font(c); return f != null && f.isItalic(); }

    /** The property of a component's font among the changes waiting for the event thread. */
    static final String FONT = "font";

    /**
     * The font the program gave the component last: its own, or where it takes its window's (a font of the
     * look), the window's, either of which may still wait for the event thread.
     */
    static Font font(Component c) {
        Font f = ControlSupport.latest(c, FONT, null);
        if (f != null) return f;
        f = c.getFont();
        if (f != null && !(f instanceof javax.swing.plaf.UIResource)) return f;
        for (Component above = c.getParent(); above != null; above = above.getParent()) {
            Font window = ControlSupport.latest(above, FONT, null);
            if (window != null) return new javax.swing.plaf.FontUIResource(window);
        }
        return f;
    }

    // A style that leaves the font as it is sets none: the control keeps taking its window's font. A text
    // control builds its views anew for a new font, which the event thread must not paint meanwhile.
    private static void setFont(final Component c, Font now, Font f) {
        if (f == now) return;
        ControlSupport.change(c, FONT, f, new ControlSupport.Setter<Font>() {
            public void set(Font value) { setFontNow(c, value); }
        });
    }

    /**
     * Sets a component's font. On the event thread a text control builds its views anew for it, its document
     * held meanwhile: the program's thread may be changing the text, which waits for the views to be built.
     * (Elsewhere the thread that sets the font is the one that changes the text.)
     */
    static void setFontNow(Component c, Font f) {
        javax.swing.text.Document d = c instanceof javax.swing.text.JTextComponent ? ((javax.swing.text.JTextComponent) c).getDocument() : null;
        if (!(d instanceof javax.swing.text.AbstractDocument) || !java.awt.EventQueue.isDispatchThread()) {
            c.setFont(f);
            return;
        }
        ((javax.swing.text.AbstractDocument) d).readLock();
        try {
            c.setFont(f);
        } finally {
            ((javax.swing.text.AbstractDocument) d).readUnlock();
        }
    }

    // --- captions: "&" marks the letter after it as the access key, "&&" is an ampersand ---
    private static final String CAPTION = "zantro.caption";

    /** The caption as shown: without the access key's "&", "&&" as one ampersand. */
    static String shownCaption(String caption) {
        if (caption == null) return "";
        StringBuilder shown = new StringBuilder(caption.length());
        for (int i = 0; i < caption.length(); i++) {
            char ch = caption.charAt(i);
            if (ch == '&' && i + 1 < caption.length()) ch = caption.charAt(++i);
            else if (ch == '&') continue;
            shown.append(ch);
        }
        return shown.toString();
    }

    /** Where the access key stands in the shown caption; -1 without one (the first "&" that marks one counts). */
    static int accessKeyIndex(String caption) {
        if (caption == null) return -1;
        int shown = 0;
        for (int i = 0; i < caption.length(); i++) {
            if (caption.charAt(i) == '&' && i + 1 < caption.length()) {
                if (caption.charAt(i + 1) != '&' && !Character.isWhitespace(caption.charAt(i + 1))) return shown;
                i++;
            }
            shown++;
        }
        return -1;
    }

    /** The key code of the access key, 0 without one. */
    static int accessKey(String caption) {
        int at = accessKeyIndex(caption);
        return at < 0 ? 0 : java.awt.event.KeyEvent.getExtendedKeyCodeForChar(shownCaption(caption).charAt(at));
    }

    /**
     * A button's caption has the width the designer gives it, which leaves only the button's frame beside
     * the text: the look's margins there (14 pixels a side on a push button) would cut short a caption the
     * designer shows whole. A check box or option button keeps its margin before the box; above and
     * below the look's margins stay.
     */
    static void captionMargins(javax.swing.AbstractButton b) {
        java.awt.Insets m = b.getMargin();
        if (m == null) return;
        boolean box = b instanceof javax.swing.JCheckBox || b instanceof javax.swing.JRadioButton;
        b.setMargin(new java.awt.Insets(m.top, box ? m.left : 0, m.bottom, 0));
    }

    // --- the width of a caption ---------------------------------------------------------------------
    // Where a caption is cut short or a label's caption wrapped is decided by one measure, which the
    // designer takes too: each letter as wide as its advance in the font's design at the font's size,
    // rounded to whole pixels, with no kerning. The look's own measure fits letters to the screen's pixels
    // and would cut a letter earlier or later than the designer does.
    private static final java.awt.font.FontRenderContext DESIGN = new java.awt.font.FontRenderContext(null, true, true);
    private static final java.util.Map<Font, int[]> LETTER_WIDTHS =
            java.util.Collections.synchronizedMap(new java.util.WeakHashMap<Font, int[]>());

    /** A letter's width in a caption. */
    static int letterWidth(Font f, int codePoint) {
        if (codePoint < 0 || codePoint >= 256) return designWidth(f, codePoint);
        int[] widths = LETTER_WIDTHS.get(f);
        if (widths == null) {
            widths = new int[256];
            java.util.Arrays.fill(widths, -1);
            LETTER_WIDTHS.put(f, widths);
        }
        if (widths[codePoint] < 0) widths[codePoint] = designWidth(f, codePoint);
        return widths[codePoint];
    }

    private static int designWidth(Font f, int codePoint) {
        return Math.round((float) f.getStringBounds(new String(Character.toChars(codePoint)), DESIGN).getWidth());
    }

    /** A text's width in a caption: its letters' widths together. */
    static int captionWidth(Font f, String text) {
        int width = 0;
        for (int i = 0; i < text.length(); ) {
            int cp = text.codePointAt(i);
            width += letterWidth(f, cp);
            i += Character.charCount(cp);
        }
        return width;
    }

    /**
     * A caption in its room as the look cuts it, by the caption's measure: whole when it fits; else the
     * letters that fit in the room "..." leaves, then "..."; "..." alone where it leaves none.
     */
    static String clippedCaption(Font f, String text, int room) {
        if (text == null || captionWidth(f, text) <= room) return text;
        int left = room - captionWidth(f, "...");
        if (left <= 0) return "...";
        int used = 0, kept = 0;
        while (kept < text.length()) {
            used += letterWidth(f, text.charAt(kept));
            if (used > left) break;
            kept++;
        }
        return text.substring(0, kept) + "...";
    }

    /**
     * The look's metrics of a control's font with the caption's measure for widths, which the look then
     * takes to lay out, cut short (with "...") and underline a caption; heights stay the look's.
     */
    static java.awt.FontMetrics captionMetrics(java.awt.FontMetrics look) {
        return look == null || look instanceof CaptionMetrics ? look : new CaptionMetrics(look);
    }

    private static final class CaptionMetrics extends java.awt.FontMetrics {
        private final java.awt.FontMetrics look;

        CaptionMetrics(java.awt.FontMetrics look) {
            super(look.getFont());
            this.look = look;
        }

        public int charWidth(char ch) { return letterWidth(font, ch); }
        public int charWidth(int codePoint) { return letterWidth(font, codePoint); }
        public int stringWidth(String text) { return text == null ? 0 : captionWidth(font, text); }
        public int charsWidth(char[] data, int off, int len) { return captionWidth(font, new String(data, off, len)); }
        public int bytesWidth(byte[] data, int off, int len) {
            int width = 0;
            for (int i = off; i < off + len; i++) width += letterWidth(font, data[i] & 0xFF);
            return width;
        }
        public int getAscent() { return look.getAscent(); }
        public int getDescent() { return look.getDescent(); }
        public int getLeading() { return look.getLeading(); }
        public int getMaxAscent() { return look.getMaxAscent(); }
        public int getMaxDescent() { return look.getMaxDescent(); }
        public int getMaxAdvance() { return look.getMaxAdvance(); }
        public java.awt.font.FontRenderContext getFontRenderContext() { return look.getFontRenderContext(); }
    }

    /**
     * The lines a label shows its caption in within a width, as classic does: broken at the spaces between
     * words (and at line breaks), a word wider than the width where its letters run out, at least one letter
     * a line. Each line is given by where it starts and ends in the text; the spaces it was broken at
     * belong to no line.
     */
    static java.util.List<int[]> wrappedLines(Font f, String text, int width) {
        java.util.List<int[]> lines = new java.util.ArrayList<int[]>();
        final int n = text.length();
        int at = 0;
        while (true) {
            int end = at, used = 0, lastSpace = -1;
            while (end < n && text.charAt(end) != '\n' && text.charAt(end) != '\r') {
                char ch = text.charAt(end);
                int w = letterWidth(f, ch);
                if (ch == ' ') lastSpace = end;
                else if (used + w > width && end > at) break;
                used += w;
                end++;
            }
            if (end >= n || text.charAt(end) == '\n' || text.charAt(end) == '\r') {
                lines.add(new int[] {at, trimmedEnd(text, at, end)});
                if (end >= n) return lines;
                at = end + (text.startsWith("\r\n", end) ? 2 : 1);
                continue;
            }
            if (lastSpace > at) end = lastSpace;
            lines.add(new int[] {at, trimmedEnd(text, at, end)});
            at = end;
            while (at < n && text.charAt(at) == ' ') at++;
            if (at >= n) return lines;
        }
    }

    private static int trimmedEnd(String text, int start, int end) {
        while (end > start && text.charAt(end - 1) == ' ') end--;
        return end;
    }

    /** A button's caption: Alt and its access key press the button. */
    static void setCaption(javax.swing.AbstractButton b, String v) {
        b.putClientProperty(CAPTION, v == null ? "" : v);
        b.setText(shownCaption(v));
        b.setMnemonic(accessKey(v));
        b.setDisplayedMnemonicIndex(accessKeyIndex(v));
    }

    /** A label's caption: its access key is shown; Alt and the key move to the control after it. */
    static void setCaption(javax.swing.JLabel l, String v) {
        l.putClientProperty(CAPTION, v == null ? "" : v);
        l.setText(shownCaption(v));
        l.setDisplayedMnemonic(accessKey(v));
        l.setDisplayedMnemonicIndex(accessKeyIndex(v));
    }

    /**
     * The control that follows a component in its window's focus order: of the controls that take the
     * focus, the first that lies after it, row by row (further down, or on its row further right), with
     * the tolerance of the layout's own focus order, so that a field beside its label counts as on its row.
     */
    static Component controlAfter(Component c) {
        java.awt.Container root = c.getFocusCycleRootAncestor();
        if (root == null || c.getParent() == null) return null;
        java.awt.FocusTraversalPolicy policy = root.getFocusTraversalPolicy();
        if (policy == null) return null;
        java.awt.Point at = javax.swing.SwingUtilities.convertPoint(c.getParent(), c.getLocation(), root);
        Component first = policy.getFirstComponent(root);
        Component best = null;
        java.awt.Point bestAt = null;
        // Once round the window's cycle of focusable controls.
        for (Component each = first; each != null; ) {
            if (each != c) {
                java.awt.Point p = javax.swing.SwingUtilities.convertPoint(each.getParent(), each.getLocation(), root);
                if (before(at, p) && (best == null || before(p, bestAt))) {
                    best = each;
                    bestAt = p;
                }
            }
            each = policy.getComponentAfter(root, each);
            if (each == first) break;
        }
        return best;
    }

    private static final int ROW_TOLERANCE = 10;

    private static boolean before(java.awt.Point a, java.awt.Point b) {
        if (Math.abs(a.y - b.y) >= ROW_TOLERANCE) return a.y < b.y;
        return a.x < b.x;
    }

    /** The caption as it was set, with its "&". */
    static String caption(javax.swing.JComponent c) {
        Object v = c.getClientProperty(CAPTION);
        return v instanceof String ? (String) v : "";
    }

    // --- text selection ---
    /** Puts the caret at a position kept within the text. */
    /** The document property that marks a replacement of the whole text by a text box's Text. */
    static final String REPLACING_TEXT = "zantro.replacingText";

    /**
     * Sets a text box's whole text; true when it changed. The document's replace is a removal and an
     * insertion: both are marked, so that the box raises one Change for the new text, not one for each.
     * The caret goes before the first letter, as classic puts it, so a text wider than the box shows its
     * start, as the designer shows it, on whichever thread the text is set (see caretToStart).
     */
    static boolean replaceText(javax.swing.text.JTextComponent t, String v) {
        String text = v == null ? "" : v;
        if (text.equals(t.getText())) return false;
        javax.swing.text.Document d = t.getDocument();
        d.putProperty(REPLACING_TEXT, Boolean.TRUE);
        try {
            t.setText(text);
        } finally {
            d.putProperty(REPLACING_TEXT, null);
        }
        caretToStart(t);
        return true;
    }

    /**
     * Puts a text control's caret before its first letter. Off the event thread the caret is moved there
     * later, on the event thread: moving it asks the control's views, which the event thread may be
     * painting while it waits for the document the program's thread holds.
     */
    static void caretToStart(final javax.swing.text.JTextComponent t) {
        if (java.awt.EventQueue.isDispatchThread()) {
            t.setCaretPosition(0);
            return;
        }
        java.awt.EventQueue.invokeLater(new Runnable() {
            public void run() { t.setCaretPosition(0); }
        });
    }

    /** Whether a document event is part of a replacement by replaceText. */
    static boolean replacingText(javax.swing.event.DocumentEvent e) {
        return e.getDocument().getProperty(REPLACING_TEXT) != null;
    }

    static void setSelStart(javax.swing.text.JTextComponent t, int v) {
        t.setCaretPosition(Math.max(0, Math.min(v, t.getText().length())));
    }

    /** The selected text, "" when nothing is selected. */
    static String selText(javax.swing.text.JTextComponent t) {
        String s = t.getSelectedText();
        return s == null ? "" : s;
    }
}
