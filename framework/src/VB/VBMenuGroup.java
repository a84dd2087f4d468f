package VB;

/** A menu that opens further entries. */
public class VBMenuGroup extends javax.swing.JMenu implements IMenuItem {
    private final String zId;

    VBMenuGroup(String id, String caption) {
        zId = id;
        VBMenuBar.applyCaption(this, caption);
    }

    public String $ControlID() { return zId; }
    public String $Caption() { return getText(); }
    public void $Caption(String v) { VBMenuBar.applyCaption(this, v); }
    public boolean $Enabled() { return isEnabled(); }
    public void $Enabled(boolean v) { setEnabled(v); }
    public boolean $Visible() { return isVisible(); }
    public void $Visible(boolean v) { setVisible(v); }
}
