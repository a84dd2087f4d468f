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
    static void setFontName(Component c, String v) { c.setFont(ControlSupport.fontName(c.getFont(), v)); }
    static String fontName(Component c) { return c.getFont() == null ? "" : c.getFont().getName(); }
    static void setFontSize(Component c, float v) { c.setFont(ControlSupport.fontSize(c.getFont(), v)); }
    static float fontSize(Component c) { return c.getFont() == null ? 0 : c.getFont().getSize2D(); }
    static void setFontBold(Component c, boolean v) { c.setFont(ControlSupport.fontStyle(c.getFont(), Font.BOLD, v)); }
    static boolean fontBold(Component c) { return c.getFont() != null && c.getFont().isBold(); }
    static void setFontItalic(Component c, boolean v) { c.setFont(ControlSupport.fontStyle(c.getFont(), Font.ITALIC, v)); }
    static boolean fontItalic(Component c) { return c.getFont() != null && c.getFont().isItalic(); }

    // --- text selection ---
    /** Puts the caret at a position kept within the text. */
    /** The document property that marks a replacement of the whole text by a text box's Text. */
    private static final String REPLACING_TEXT = "zantro.replacingText";

    /**
     * Sets a text box's whole text; true when it changed. The document's replace is a removal and an
     * insertion: both are marked, so that the box raises one Change for the new text, not one for each.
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
        return true;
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
