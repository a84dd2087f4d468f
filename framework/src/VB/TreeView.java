package VB;

/** A tree of texts. */
public class TreeView extends javax.swing.JScrollPane implements IZantroControl, IEventSource, java.awt.event.MouseListener, java.awt.event.KeyListener, java.awt.event.FocusListener, javax.swing.event.TreeSelectionListener {
    private boolean zClickByAction;

    public TreeView() {
        super();
        setViewportView(zTree); zTree.setRootVisible(false); zTree.addTreeSelectionListener(this);
        ControlParts.listen(zTree, this, this, this);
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
    public void $Enabled(boolean v) { setEnabled(v); zTree.setEnabled(v); }
    public boolean $Enabled() { return isEnabled(); }
    public void $ToolTipText(String v) { zTree.setToolTipText(v); }
    public String $ToolTipText() { return zTree.getToolTipText(); }
    public void $BackColor(int v) { zTree.setBackground(ControlSupport.color(v)); }
    public int $BackColor() { return ControlSupport.bgr(zTree.getBackground()); }
    public void $ForeColor(int v) { zTree.setForeground(ControlSupport.color(v)); }
    public int $ForeColor() { return ControlSupport.bgr(zTree.getForeground()); }
    public void $FontName(String v) { ControlParts.setFontName(zTree, v); }
    public String $FontName() { return ControlParts.fontName(zTree); }
    public void $FontSize(float v) { ControlParts.setFontSize(zTree, v); }
    public float $FontSize() { return ControlParts.fontSize(zTree); }
    public void $FontBold(boolean v) { ControlParts.setFontBold(zTree, v); }
    public boolean $FontBold() { return ControlParts.fontBold(zTree); }
    public void $FontItalic(boolean v) { ControlParts.setFontItalic(zTree, v); }
    public boolean $FontItalic() { return ControlParts.fontItalic(zTree); }
    private String zTag = "";
    public void $Tag(String v) { zTag = v; }
    public String $Tag() { return zTag; }
    public void SetFocus() { zTree.requestFocusInWindow(); }
    public void Move(int left, int top) { setLocation(left, top); }

    private final javax.swing.tree.DefaultMutableTreeNode zRoot = new javax.swing.tree.DefaultMutableTreeNode("");
    private final javax.swing.tree.DefaultTreeModel zModel = new javax.swing.tree.DefaultTreeModel(zRoot);
    private final javax.swing.JTree zTree = new javax.swing.JTree(zModel);
    private final java.util.Map<String, javax.swing.tree.DefaultMutableTreeNode> zKeys = new java.util.HashMap<String, javax.swing.tree.DefaultMutableTreeNode>();
    /** Adds a node below the node with the parent key ("" for the top level). */
    public void AddNode(String parentKey, String key, String text) {
        javax.swing.tree.DefaultMutableTreeNode parent = zKeys.get(parentKey);
        if (parent == null) parent = zRoot;
        javax.swing.tree.DefaultMutableTreeNode node = new javax.swing.tree.DefaultMutableTreeNode(text);
        zModel.insertNodeInto(node, parent, parent.getChildCount());
        if (key != null && key.length() > 0) zKeys.put(key, node);
        zTree.expandPath(new javax.swing.tree.TreePath(parent.getPath()));
    }
    public void Clear() { zRoot.removeAllChildren(); zKeys.clear(); zModel.reload(); }
    public String $SelectedText() { Object o = zTree.getLastSelectedPathComponent(); return o == null ? "" : o.toString(); }
    public void valueChanged(javax.swing.event.TreeSelectionEvent e) { _Click(); }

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
