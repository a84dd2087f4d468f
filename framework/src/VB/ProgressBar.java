package VB;

/** A progress bar. */
public class ProgressBar extends javax.swing.JProgressBar implements IZantroControl, IEventSource, java.awt.event.MouseListener, java.awt.event.KeyListener, java.awt.event.FocusListener {
    private boolean zClickByAction;

    public ProgressBar() {
        super();
        ControlParts.listen(this, this, this, this);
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
    public void $Enabled(boolean v) { setEnabled(v); this.setEnabled(v); }
    public boolean $Enabled() { return isEnabled(); }
    public void $ToolTipText(String v) { this.setToolTipText(v); }
    public String $ToolTipText() { return this.getToolTipText(); }
    public void $BackColor(int v) { this.setBackground(ControlSupport.color(v)); }
    public int $BackColor() { return ControlSupport.bgr(this.getBackground()); }
    public void $ForeColor(int v) { this.setForeground(ControlSupport.color(v)); }
    public int $ForeColor() { return ControlSupport.bgr(this.getForeground()); }
    public void $FontName(String v) { ControlParts.setFontName(this, v); }
    public String $FontName() { return ControlParts.fontName(this); }
    public void $FontSize(float v) { ControlParts.setFontSize(this, v); }
    public float $FontSize() { return ControlParts.fontSize(this); }
    public void $FontBold(boolean v) { ControlParts.setFontBold(this, v); }
    public boolean $FontBold() { return ControlParts.fontBold(this); }
    public void $FontItalic(boolean v) { ControlParts.setFontItalic(this, v); }
    public boolean $FontItalic() { return ControlParts.fontItalic(this); }
    private String zTag = "";
    public void $Tag(String v) { zTag = v; }
    public String $Tag() { return zTag; }
    public void SetFocus() { this.requestFocusInWindow(); }
    public void Move(int left, int top) { setLocation(left, top); }

    public void $Value(int v) { this.setValue(v); }
    public int $Value() { return this.getValue(); }
    public void $Min(int v) { this.setMinimum(v); }
    public int $Min() { return this.getMinimum(); }
    public void $Max(int v) { this.setMaximum(v); }
    public int $Max() { return this.getMaximum(); }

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
