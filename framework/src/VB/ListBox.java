package VB;

/** A list of texts. */
public class ListBox extends javax.swing.JScrollPane implements IZantroControl, IEventSource, java.awt.event.MouseListener, java.awt.event.KeyListener, java.awt.event.FocusListener, javax.swing.event.ListSelectionListener {
    private boolean zClickByAction;

    public ListBox() {
        super();
        setViewportView(zList); zList.addListSelectionListener(this);
        ControlParts.listen(zList, this, this, this);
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
    public void $Enabled(boolean v) { setEnabled(v); zList.setEnabled(v); }
    public boolean $Enabled() { return isEnabled(); }
    public void $ToolTipText(String v) { zList.setToolTipText(v); }
    public String $ToolTipText() { return zList.getToolTipText(); }
    public void $BackColor(int v) { zList.setBackground(ControlSupport.color(v)); }
    public int $BackColor() { return ControlSupport.bgr(zList.getBackground()); }
    public void $ForeColor(int v) { zList.setForeground(ControlSupport.color(v)); }
    public int $ForeColor() { return ControlSupport.bgr(zList.getForeground()); }
    public void $FontName(String v) { ControlParts.setFontName(zList, v); }
    public String $FontName() { return ControlParts.fontName(zList); }
    public void $FontSize(float v) { ControlParts.setFontSize(zList, v); }
    public float $FontSize() { return ControlParts.fontSize(zList); }
    public void $FontBold(boolean v) { ControlParts.setFontBold(zList, v); }
    public boolean $FontBold() { return ControlParts.fontBold(zList); }
    public void $FontItalic(boolean v) { ControlParts.setFontItalic(zList, v); }
    public boolean $FontItalic() { return ControlParts.fontItalic(zList); }
    private String zTag = "";
    public void $Tag(String v) { zTag = v; }
    public String $Tag() { return zTag; }
    public void SetFocus() { zList.requestFocusInWindow(); }
    public void Move(int left, int top) { setLocation(left, top); }

    private final javax.swing.DefaultListModel<String> zModel = new javax.swing.DefaultListModel<String>();
    private final javax.swing.JList<String> zList = new javax.swing.JList<String>(zModel);
    private boolean zSorted;
    public void AddItem(String item) { if (!zSorted) { zModel.addElement(item); return; } int i = 0; while (i < zModel.size() && zModel.get(i).compareToIgnoreCase(item) <= 0) i++; zModel.add(i, item); }
    public void AddItem(String item, int index) { zModel.add(Math.max(0, Math.min(index, zModel.size())), item); }
    public void RemoveItem(int index) { if (index >= 0 && index < zModel.size()) zModel.remove(index); }
    public void Clear() { zModel.clear(); }
    public int $ListCount() { return zModel.size(); }
    public int $ListIndex() { return zList.getSelectedIndex(); }
    public void $ListIndex(int v) { if (v < 0) zList.clearSelection(); else zList.setSelectedIndex(v); }
    public String List(int index) { return index >= 0 && index < zModel.size() ? zModel.get(index) : ""; }
    public String $Text() { String s = zList.getSelectedValue(); return s == null ? "" : s; }
    public void $Sorted(boolean v) { zSorted = v; }
    public boolean $Sorted() { return zSorted; }
    public void $MultiSelect(int v) { zList.setSelectionMode(v == 0 ? javax.swing.ListSelectionModel.SINGLE_SELECTION : javax.swing.ListSelectionModel.MULTIPLE_INTERVAL_SELECTION); }
    public boolean Selected(int index) { return zList.isSelectedIndex(index); }
    public void valueChanged(javax.swing.event.ListSelectionEvent e) { if (!e.getValueIsAdjusting() && ControlSupport.live(this)) _Click(); }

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
