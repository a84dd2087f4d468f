package VB;

/**
 * The surface of a window that holds its designed controls. A control added later lies over the ones
 * added before it, for the eye and for the mouse, as the designer draws them: Swing paints and hit-tests a
 * container's first child on top, so a control joins at the front. Controls may overlap, so a control that
 * repaints itself has the surface repaint the others over it too.
 */
final class ControlPane extends javax.swing.JPanel {
    ControlPane() {
        super(null);
    }

    protected void addImpl(java.awt.Component c, Object constraints, int index) {
        super.addImpl(c, constraints, ControlSupport.stackingIndex(index));
    }

    public boolean isOptimizedDrawingEnabled() { return false; }

    /** Run each time the surface has been drawn (the window's Paint). */
    Runnable painted;

    protected void paintComponent(java.awt.Graphics g) {
        super.paintComponent(g);
        if (painted != null) painted.run();
    }
}
