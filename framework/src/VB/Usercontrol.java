package VB;

/** Base class of user controls: a panel that can be placed on designed forms. */
public class Usercontrol extends javax.swing.JPanel implements IZantroControl, IEventSource {
    static { ControlSupport.plainLook(); }

    public Usercontrol() {
        super(null);
        ControlSupport.making(this);
    }

    /** Called by the generated code once every designed control exists: binds them, runs the Load handler. */
    public void fireLoaded() { ControlSupport.loaded(this, "Usercontrol", "UserControl"); }

    // Controls added later lie on top, and the ones under a control repaint with it (see ControlPane).
    protected void addImpl(java.awt.Component c, Object constraints, int index) {
        super.addImpl(c, constraints, ControlSupport.stackingIndex(index));
    }
    public boolean isOptimizedDrawingEnabled() { return false; }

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
    public void $Enabled(boolean v) { setEnabled(v); }
    public boolean $Enabled() { return isEnabled(); }
    private int zBackColor;
    public void $BackColor(long v) { zBackColor = ControlSupport.colourValue(v); setBackground(ControlSupport.color(zBackColor)); }
    public int $BackColor() { return ControlSupport.colourAsSet(zBackColor, getBackground(), this, "BackColor"); }

    private Object zOwner;
    private String zName;
    private int zIndex = -1;

    public void zantroBind(Object owner, String name, int index) { zOwner = owner; zName = name; zIndex = index; }
    public Object zantroOwner() { return zOwner; }
    public String zantroName() { return zName; }
    public int zantroIndex() { return zIndex; }

    /**
     * The control's menus, made on first use. A control has no bar of its own: once it is shown on a
     * window, its menus join that window's menu bar; choosing one runs the control's MenuClick handler.
     */
    public VBMenuBar $MenuBar() {
        if (zMenuBar == null) zMenuBar = new VBMenuBar(this, "Usercontrol", "UserControl");
        return zMenuBar;
    }
    private VBMenuBar zMenuBar;

    public void addNotify() {
        super.addNotify();
        if (zMenuBar == null || zMenuBar.getComponentCount() == 0) return;
        java.awt.Window window = javax.swing.SwingUtilities.getWindowAncestor(this);
        if (!(window instanceof javax.swing.JFrame)) return;
        javax.swing.JFrame frame = (javax.swing.JFrame) window;
        javax.swing.JMenuBar bar = window instanceof Form ? ((Form) window).$MenuBar() : frame.getJMenuBar();
        if (bar == null) {
            bar = new javax.swing.JMenuBar();
            frame.setJMenuBar(bar);
        }
        while (zMenuBar.getComponentCount() > 0) bar.add(zMenuBar.getComponent(0));
        bar.revalidate();
    }

    /** Raises an event of the user control to the form that holds it ("Name_Event"). */
    public void RaiseEvent(String event) { ControlSupport.raise(this, event); }
}
