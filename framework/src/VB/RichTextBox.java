package VB;

/** A scrolling multi-line text box. */
public class RichTextBox extends javax.swing.JScrollPane implements IZantroControl, IEventSource, java.awt.event.MouseListener, java.awt.event.KeyListener, java.awt.event.FocusListener, javax.swing.event.DocumentListener {
    private boolean zClickByAction;

    public RichTextBox() {
        super();
        zText.getDocument().addDocumentListener(this); setViewportView(zText);
        ControlParts.listen(zText, this, this, this);
    }

    // --- binding to the form ---
    private Object zOwner;
    private String zName;
    private int zIndex = -1;

    public void zantroBind(Object owner, String name, int index) { zOwner = owner; zName = name; zIndex = index; }
    public Object zantroOwner() { return zOwner; }
    public String zantroName() { return zName; }
    public int zantroIndex() { return zIndex; }

    // --- common properties ---
    public void $Left(int v) { setLocation(v, getY()); }
    public int $Left() { return getX(); }
    public void $Top(int v) { setLocation(getX(), v); }
    public int $Top() { return getY(); }
    public void $Width(int v) { setSize(v, getHeight()); }
    public int $Width() { return getWidth(); }
    public void $Height(int v) { setSize(getWidth(), v); }
    public int $Height() { return getHeight(); }
    public void $Visible(boolean v) { setVisible(v); }
    public boolean $Visible() { return isVisible(); }
    public void $Enabled(boolean v) { setEnabled(v); zText.setEnabled(v); }
    public boolean $Enabled() { return isEnabled(); }
    public void $ToolTipText(String v) { zText.setToolTipText(v); }
    public String $ToolTipText() { return zText.getToolTipText(); }
    public void $BackColor(int v) { zText.setBackground(ControlSupport.color(v)); }
    public int $BackColor() { return ControlSupport.bgr(zText.getBackground()); }
    public void $ForeColor(int v) { zText.setForeground(ControlSupport.color(v)); }
    public int $ForeColor() { return ControlSupport.bgr(zText.getForeground()); }
    public void $FontName(String v) { ControlParts.setFontName(zText, v); }
    public String $FontName() { return ControlParts.fontName(zText); }
    public void $FontSize(float v) { ControlParts.setFontSize(zText, v); }
    public float $FontSize() { return ControlParts.fontSize(zText); }
    public void $FontBold(boolean v) { ControlParts.setFontBold(zText, v); }
    public boolean $FontBold() { return ControlParts.fontBold(zText); }
    public void $FontItalic(boolean v) { ControlParts.setFontItalic(zText, v); }
    public boolean $FontItalic() { return ControlParts.fontItalic(zText); }
    private String zTag = "";
    public void $Tag(String v) { zTag = v; }
    public String $Tag() { return zTag; }
    public void SetFocus() { zText.requestFocusInWindow(); }
    public void Move(int left, int top) { setLocation(left, top); }

    private final javax.swing.JTextPane zText = new javax.swing.JTextPane();

    /** One Change for a new text (the document's replace is a removal and an insertion), none for the same. */
    public void $Text(String v) {
        String text = v == null ? "" : v;
        if (text.equals(zText.getText())) return;
        zSettingText = true;
        try {
            zText.setText(text);
        } finally {
            zSettingText = false;
        }
        if (ControlSupport.live(this)) _Change();
    }
    private boolean zSettingText;
    public String $Text() { return zText.getText(); }
    public void $Locked(boolean v) { zText.setEditable(!v); }
    public boolean $Locked() { return !zText.isEditable(); }
    public int $SelStart() { return zText.getSelectionStart(); }
    public void $SelStart(int v) { ControlParts.setSelStart(zText, v); }
    public String $SelText() { return ControlParts.selText(zText); }

    public void _Change() { ControlSupport.raise(this, "Change"); }

    public void insertUpdate(javax.swing.event.DocumentEvent e) { if (!zSettingText && ControlSupport.live(this)) _Change(); }
    public void removeUpdate(javax.swing.event.DocumentEvent e) { if (!zSettingText && ControlSupport.live(this)) _Change(); }
    public void changedUpdate(javax.swing.event.DocumentEvent e) { if (!zSettingText && ControlSupport.live(this)) _Change(); }

    // --- events (override to handle; by default they reach the form's handler procedure) ---
    public void _Click() { ControlSupport.raise(this, "Click"); }
    public void _DblClick() { ControlSupport.raise(this, "DblClick"); }
    public void _MouseDown(int Button, int Shift, float X, float Y) { ControlSupport.raise(this, "MouseDown", Button, Shift, X, Y); }
    public void _MouseUp(int Button, int Shift, float X, float Y) { ControlSupport.raise(this, "MouseUp", Button, Shift, X, Y); }
    public void _KeyDown(int KeyCode, int Shift) { ControlSupport.raise(this, "KeyDown", KeyCode, Shift); }
    public void _KeyUp(int KeyCode, int Shift) { ControlSupport.raise(this, "KeyUp", KeyCode, Shift); }
    public void _KeyPress(int KeyAscii) { ControlSupport.raise(this, "KeyPress", KeyAscii); }
    public void _GotFocus() { ControlSupport.raise(this, "GotFocus"); }
    public void _LostFocus() { ControlSupport.raise(this, "LostFocus"); }

    // --- Swing listeners ---
    public void mouseClicked(java.awt.event.MouseEvent e) {
        if (e.getClickCount() == 2) _DblClick();
        else if (!zClickByAction) _Click();
    }
    public void mousePressed(java.awt.event.MouseEvent e) { _MouseDown(ControlSupport.button(e), ControlSupport.shift(e), e.getX(), e.getY()); }
    public void mouseReleased(java.awt.event.MouseEvent e) { _MouseUp(ControlSupport.button(e), ControlSupport.shift(e), e.getX(), e.getY()); }
    public void mouseEntered(java.awt.event.MouseEvent e) { }
    public void mouseExited(java.awt.event.MouseEvent e) { }
    public void keyPressed(java.awt.event.KeyEvent e) { _KeyDown(e.getKeyCode(), ControlSupport.shift(e)); }
    public void keyReleased(java.awt.event.KeyEvent e) { _KeyUp(e.getKeyCode(), ControlSupport.shift(e)); }
    public void keyTyped(java.awt.event.KeyEvent e) { _KeyPress(e.getKeyChar()); }
    public void focusGained(java.awt.event.FocusEvent e) { _GotFocus(); }
    public void focusLost(java.awt.event.FocusEvent e) { _LostFocus(); }
}
