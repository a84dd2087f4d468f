package VB;

/** A menu entry that is chosen; it shows a check mark while it is Checked. */
public class VBMenuItem extends javax.swing.JCheckBoxMenuItem implements IMenuItem {
    private final String zId;

    VBMenuItem(String id, String caption) {
        zId = id;
        // The check mark is the program's to set: choosing the entry leaves it as it is.
        setModel(new javax.swing.DefaultButtonModel());
        VBMenuBar.applyCaption(this, caption);
    }

    public String $ControlID() { return zId; }
    public String $Caption() { return getText(); }
    public void $Caption(String v) { VBMenuBar.applyCaption(this, v); }
    public boolean $Enabled() { return isEnabled(); }
    public void $Enabled(boolean v) { setEnabled(v); }
    public boolean $Visible() { return isVisible(); }
    public void $Visible(boolean v) { setVisible(v); }
    public boolean $Checked() { return isSelected(); }
    public void $Checked(boolean v) { setSelected(v); }

    // The look draws an empty box beside every entry that can be checked; a menu of classic Visual Basic
    // shows nothing there unless the entry is Checked. The room of the mark stays, so captions line up.
    public void updateUI() {
        if (javax.swing.UIManager.getLookAndFeel() instanceof javax.swing.plaf.metal.MetalLookAndFeel) setUI(new MarkWhileChecked());
        else super.updateUI();
    }

    private static final class MarkWhileChecked extends javax.swing.plaf.basic.BasicCheckBoxMenuItemUI {
        protected void installDefaults() {
            super.installDefaults();
            final javax.swing.Icon mark = checkIcon;
            if (mark == null) return;
            checkIcon = new javax.swing.Icon() {
                public void paintIcon(java.awt.Component c, java.awt.Graphics g, int x, int y) {
                    if (((javax.swing.AbstractButton) c).isSelected()) mark.paintIcon(c, g, x, y);
                }
                public int getIconWidth() { return mark.getIconWidth(); }
                public int getIconHeight() { return mark.getIconHeight(); }
            };
        }
    }

    /** A key that chooses the entry, written as Visual Basic writes it: "^S", "+{F1}", "{DEL}", "%X". */
    public void SetShortcut(String keys) {
        javax.swing.KeyStroke stroke = VBMenuBar.keyStroke(keys);
        if (stroke != null) setAccelerator(stroke);
    }
}
