package VB;

/** The main window of a multiple-document program: MDI children open inside it. */
public class MDIForm extends javax.swing.JFrame implements java.awt.event.MouseListener, java.awt.event.KeyListener {
    private int zWidth;
    private int zHeight;
    private boolean zLoaded;
    private boolean zShowWhenLoaded;
    private String zTag = "";

    public MDIForm() {
        super();
        setDefaultCloseOperation(DISPOSE_ON_CLOSE); setContentPane(zDesktop); current = this; watchWindow();
        getContentPane().setLayout(null);
        getContentPane().addMouseListener(this);
        addKeyListener(this);
    }

    /** Called by the generated code once every designed control exists: binds them and runs the Load handler. */
    public void fireLoaded() {
        zLoaded = true;
        applySize();
        ControlSupport.loaded(this, "MDIForm", "Form");
        if (zShowWhenLoaded) setVisible(true);
    }

    private void applySize() {
        if (zWidth <= 0 || zHeight <= 0) return;
        getContentPane().setPreferredSize(new java.awt.Dimension(zWidth, zHeight));
        pack();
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

    public void SetDefaultClose() { setDefaultCloseOperation(EXIT_ON_CLOSE); }
    public void Show() { setVisible(true); }
    public void Hide() { setVisible(false); }
    public void Unload() { handle("Unload", 0); dispose(); }
    public void $WindowState(int v) { setExtendedState(v == 2 ? MAXIMIZED_BOTH : v == 1 ? ICONIFIED : NORMAL); }
    public void $BorderStyle(int v) { setResizable(v == 2 || v == 5); }
    public void $Resizable(boolean v) { setResizable(v); }

    private void watchWindow() {
        addWindowListener(new java.awt.event.WindowAdapter() {
            public void windowClosing(java.awt.event.WindowEvent e) { handle("Unload", 0); }
            public void windowActivated(java.awt.event.WindowEvent e) { handle("Activate"); }
            public void windowDeactivated(java.awt.event.WindowEvent e) { handle("Deactivate"); }
        });
        addComponentListener(new java.awt.event.ComponentAdapter() {
            public void componentResized(java.awt.event.ComponentEvent e) { handle("Resize"); }
        });
    }

    private final javax.swing.JDesktopPane zDesktop = new javax.swing.JDesktopPane();
    static MDIForm current;
    /** The desktop the MDI children open in. */
    public javax.swing.JDesktopPane getDesktop() { return zDesktop; }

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
        for (String prefix : new String[] {"MDIForm", "Form"}) {
            if (ControlSupport.invokeHandler(this, prefix + "_" + event, args)) return true;
        }
        return false;
    }
}
