package VB;

/**
 * The menu bar of a window. Entries are created by name under a parent menu (null for the bar itself);
 * choosing one runs the window's handler "Prefix_MenuClick" with the entry.
 */
public class VBMenuBar extends javax.swing.JMenuBar {
    private final Object zOwner;
    private final String[] zPrefixes;

    VBMenuBar(Object owner, String... prefixes) {
        zOwner = owner;
        zPrefixes = prefixes;
    }

    public VBMenuGroup createMenuGroup(VBMenuGroup parent, String id, String caption) {
        VBMenuGroup group = new VBMenuGroup(id, caption);
        place(parent, group);
        return group;
    }

    public VBMenuItem createMenu(VBMenuGroup parent, String id, String caption, boolean enabled) {
        final VBMenuItem item = new VBMenuItem(id, caption);
        item.setEnabled(enabled);
        item.addActionListener(new java.awt.event.ActionListener() {
            public void actionPerformed(java.awt.event.ActionEvent e) { clicked(item); }
        });
        place(parent, item);
        return item;
    }

    /** A separator line in the parent menu (the bar itself has none). */
    public void AddSeperator(VBMenuGroup parent) {
        if (parent != null) parent.addSeparator();
    }

    void clicked(IMenuItem item) {
        for (String prefix : zPrefixes) {
            if (ControlSupport.invokeHandler(zOwner, prefix + "_MenuClick", item)) return;
        }
    }

    private void place(VBMenuGroup parent, javax.swing.JMenuItem entry) {
        if (parent != null) parent.add(entry);
        else add(entry);
        revalidate();
    }

    /** "&File" shows "File" with F as its mnemonic; "&&" is an ampersand. */
    static void applyCaption(javax.swing.AbstractButton button, String caption) {
        if (caption == null) caption = "";
        StringBuilder text = new StringBuilder();
        int mnemonic = -1;
        for (int i = 0; i < caption.length(); i++) {
            char c = caption.charAt(i);
            if (c == '&' && i + 1 < caption.length()) {
                char next = caption.charAt(++i);
                if (next != '&' && mnemonic < 0) mnemonic = text.length();
                text.append(next);
                continue;
            }
            text.append(c);
        }
        button.setText(text.toString());
        if (mnemonic >= 0) {
            button.setMnemonic(Character.toUpperCase(text.charAt(mnemonic)));
            button.setDisplayedMnemonicIndex(mnemonic);
        }
    }

    static javax.swing.KeyStroke keyStroke(String keys) {
        if (keys == null) return null;
        int modifiers = 0;
        int i = 0;
        for (; i < keys.length(); i++) {
            char c = keys.charAt(i);
            if (c == '^') modifiers |= java.awt.event.InputEvent.CTRL_DOWN_MASK;
            else if (c == '+') modifiers |= java.awt.event.InputEvent.SHIFT_DOWN_MASK;
            else if (c == '%') modifiers |= java.awt.event.InputEvent.ALT_DOWN_MASK;
            else break;
        }
        String key = keys.substring(i).trim();
        if (key.startsWith("{") && key.endsWith("}")) key = key.substring(1, key.length() - 1);
        int code;
        if (key.length() == 1) {
            code = java.awt.event.KeyEvent.getExtendedKeyCodeForChar(Character.toUpperCase(key.charAt(0)));
        } else if (key.matches("(?i)F([1-9]|1[0-2])")) {
            code = java.awt.event.KeyEvent.VK_F1 + Integer.parseInt(key.substring(1)) - 1;
        } else if (key.equalsIgnoreCase("DEL") || key.equalsIgnoreCase("DELETE")) {
            code = java.awt.event.KeyEvent.VK_DELETE;
        } else if (key.equalsIgnoreCase("INSERT") || key.equalsIgnoreCase("INS")) {
            code = java.awt.event.KeyEvent.VK_INSERT;
        } else if (key.equalsIgnoreCase("BKSP") || key.equalsIgnoreCase("BACKSPACE")) {
            code = java.awt.event.KeyEvent.VK_BACK_SPACE;
        } else {
            return null;
        }
        if (code == java.awt.event.KeyEvent.VK_UNDEFINED) return null;
        return javax.swing.KeyStroke.getKeyStroke(code, modifiers);
    }
}
