package VB;

/** A top-level window of a program. */
public class Form extends javax.swing.JFrame implements java.awt.event.MouseListener, java.awt.event.KeyListener {
    private final WindowSupport zWindow = new WindowSupport(this, "Form");

    public Form() {
        super();
        setDefaultCloseOperation(DISPOSE_ON_CLOSE);
        zWindow.watchWindow();
        zWindow.listen(this, this);
    }

    /** Called by the generated code once every designed control exists: binds them and runs the Load handler. */
    public void fireLoaded() { zWindow.fireLoaded(); }

    // --- properties ---
    public void $Caption(String v) { setTitle(v); }
    public String $Caption() { return getTitle(); }
    public void $Left(int v) { zWindow.setLeft(v); }
    public int $Left() { return getX(); }
    public void $Top(int v) { zWindow.setTop(v); }
    public int $Top() { return getY(); }
    public void $Width(int v) { zWindow.setWidth(v); }
    public int $Width() { return zWindow.getWidth(); }
    public void $Height(int v) { zWindow.setHeight(v); }
    public int $Height() { return zWindow.getHeight(); }
    public void $Visible(boolean v) { zWindow.setVisible(v); }
    public boolean $Visible() { return isVisible(); }
    public void $Enabled(boolean v) { setEnabled(v); }
    public boolean $Enabled() { return isEnabled(); }
    public void $BackColor(int v) { zWindow.setBackColor(v); }
    public int $BackColor() { return zWindow.getBackColor(); }
    public void $ForeColor(int v) { zWindow.setForeColor(v); }
    public void $Tag(String v) { zWindow.setTag(v); }
    public String $Tag() { return zWindow.getTag(); }
    public void Move(int left, int top) { setLocation(left, top); }
    public void Refresh() { repaint(); }
    public void Cls() { zWindow.cls(); }

    /** The window's menu bar, made on first use. */
    public VBMenuBar $MenuBar() {
        if (zMenuBar == null) {
            zMenuBar = new VBMenuBar(this, "Form");
            setJMenuBar(zMenuBar);
        }
        return zMenuBar;
    }
    private VBMenuBar zMenuBar;

    public void SetDefaultClose() { setDefaultCloseOperation(EXIT_ON_CLOSE); }
    public void Show() { setVisible(true); }
    public void Hide() { setVisible(false); }
    public void Unload() { handle("Unload", 0); dispose(); }
    public void $WindowState(int v) { setExtendedState(WindowSupport.frameState(v)); }
    public void $BorderStyle(int v) { setResizable(WindowSupport.resizableBorder(v)); }
    public void $Resizable(boolean v) { setResizable(v); }

    // --- events of the window itself reach its handlers by name ---
    public void mouseClicked(java.awt.event.MouseEvent e) { zWindow.mouseClicked(e); }
    public void mousePressed(java.awt.event.MouseEvent e) { zWindow.mousePressed(e); }
    public void mouseReleased(java.awt.event.MouseEvent e) { zWindow.mouseReleased(e); }
    public void mouseEntered(java.awt.event.MouseEvent e) { }
    public void mouseExited(java.awt.event.MouseEvent e) { }
    public void keyPressed(java.awt.event.KeyEvent e) { zWindow.keyPressed(e); }
    public void keyReleased(java.awt.event.KeyEvent e) { zWindow.keyReleased(e); }
    public void keyTyped(java.awt.event.KeyEvent e) { zWindow.keyTyped(e); }

    protected boolean handle(String event, Object... args) { return zWindow.handle(event, args); }
}
