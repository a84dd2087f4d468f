package VB;

/** A document window inside the MDI form. */
public class MDIChild extends javax.swing.JInternalFrame implements java.awt.event.MouseListener, java.awt.event.KeyListener {
    private int zWidth;
    private int zHeight;
    private boolean zLoaded;
    private boolean zShowWhenLoaded;
    private String zTag = "";

    public MDIChild() {
        super();
        setClosable(true); setResizable(true); setMaximizable(true); setIconifiable(true);
        getContentPane().setLayout(null);
        getContentPane().addMouseListener(this);
        addKeyListener(this);
    }

    /** Called by the generated code once every designed control exists: binds them and runs the Load handler. */
    public void fireLoaded() {
        zLoaded = true;
        applySize();
        ControlSupport.loaded(this, "MDIChild", "Form");
        if (zShowWhenLoaded) setVisible(true);
    }

    private void applySize() {
        if (zWidth <= 0 || zHeight <= 0) return;
        getContentPane().setPreferredSize(new java.awt.Dimension(zWidth, zHeight));
        setSize(zWidth, zHeight);
    }

    // --- properties ---
    public void $Caption(String v) { setTitle(v); }
    public String $Caption() { return getTitle(); }
    public void $Left(int v) { setLocation(v, getY()); }
    public int $Left() { return getX(); }
    public void $Top(int v) { setLocation(getX(), v); }
    public int $Top() { return getY(); }
    public void $Width(int v) { zWidth = v; if (zLoaded) applySize(); else setSize(v, getHeight()); }
    public int $Width() { return zLoaded ? getContentPane().getWidth() : zWidth; }
    public void $Height(int v) { zHeight = v; if (zLoaded) applySize(); else setSize(getWidth(), v); }
    public int $Height() { return zLoaded ? getContentPane().getHeight() : zHeight; }
    /** A window asked to show itself before it is loaded shows once it is. */
    public void $Visible(boolean v) { if (!zLoaded) zShowWhenLoaded = v; else setVisible(v); }
    public boolean $Visible() { return isVisible(); }
    public void $Enabled(boolean v) { setEnabled(v); }
    public boolean $Enabled() { return isEnabled(); }
    public void $BackColor(int v) { getContentPane().setBackground(ControlSupport.color(v)); }
    public int $BackColor() { return ControlSupport.bgr(getContentPane().getBackground()); }
    public void $ForeColor(int v) { getContentPane().setForeground(ControlSupport.color(v)); }
    public void $Tag(String v) { zTag = v; }
    public String $Tag() { return zTag; }
    public void Move(int left, int top) { setLocation(left, top); }
    public void Refresh() { repaint(); }
    public void Cls() { getContentPane().repaint(); }

    public void SetDefaultClose() { setDefaultCloseOperation(DISPOSE_ON_CLOSE); }
    /** Opens the child inside the MDI form (created first). */
    public void Show() {
        if (getParent() == null && MDIForm.current != null) MDIForm.current.getDesktop().add(this);
        setVisible(true);
        try { setSelected(true); } catch (java.beans.PropertyVetoException e) { }
    }
    public void Hide() { setVisible(false); }
    public void Unload() { handle("Unload", 0); dispose(); }

    // --- events of the window itself reach its handlers by name ---
    public void mouseClicked(java.awt.event.MouseEvent e) {
        if (e.getClickCount() == 2) handle("DblClick");
        else handle("Click");
    }
    public void mousePressed(java.awt.event.MouseEvent e) { handle("MouseDown", ControlSupport.button(e), ControlSupport.shift(e), (float) e.getX(), (float) e.getY()); }
    public void mouseReleased(java.awt.event.MouseEvent e) { handle("MouseUp", ControlSupport.button(e), ControlSupport.shift(e), (float) e.getX(), (float) e.getY()); }
    public void mouseEntered(java.awt.event.MouseEvent e) { }
    public void mouseExited(java.awt.event.MouseEvent e) { }
    public void keyPressed(java.awt.event.KeyEvent e) { handle("KeyDown", e.getKeyCode(), ControlSupport.shift(e)); }
    public void keyReleased(java.awt.event.KeyEvent e) { handle("KeyUp", e.getKeyCode(), ControlSupport.shift(e)); }
    public void keyTyped(java.awt.event.KeyEvent e) { handle("KeyPress", (int) e.getKeyChar()); }

    protected boolean handle(String event, Object... args) {
        for (String prefix : new String[] {"MDIChild", "Form"}) {
            if (ControlSupport.invokeHandler(this, prefix + "_" + event, args)) return true;
        }
        return false;
    }
}
