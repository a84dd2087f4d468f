package VB;

import java.awt.Component;
import java.awt.Container;

/**
 * What every kind of program window (frame, dialog, MDI form and child, applet) does alike, kept by each
 * window so that its property accessors are one-line calls: a size set before the window is loaded is the
 * size of its client area once it is, a window asked to show itself before it is loaded shows once it is,
 * and the window's own mouse, key and window events reach its handlers "Prefix_Event" by name.
 */
final class WindowSupport {
    private final Component window;
    private final javax.swing.RootPaneContainer panes;
    private final String[] prefixes;
    private int width;
    private int height;
    private boolean loaded;
    private boolean showWhenLoaded;
    private String tag = "";

    /** The handler prefixes in the order they are tried, the window's own kind first, then "Form". */
    WindowSupport(javax.swing.RootPaneContainer window, String... prefixes) {
        this.window = (Component) window;
        this.panes = window;
        this.prefixes = prefixes;
        ControlSupport.making(window);
        ControlPane pane = new ControlPane();
        pane.painted = new Runnable() {
            public void run() { painted(); }
        };
        window.setContentPane(pane);
    }

    private Container content() {
        return panes.getContentPane();
    }

    /** Binds the designed controls, runs the Load handler and shows the window if it was asked to. */
    void fireLoaded() {
        loaded = true;
        applySize();
        applyFont();
        handle("Initialize");
        ControlSupport.loaded(window, prefixes);
        if (showWhenLoaded) window.setVisible(true);
    }

    private void applySize() {
        if (width <= 0 || height <= 0) return;
        content().setPreferredSize(new java.awt.Dimension(width, height));
        // A top-level window wraps its decorations around the client area; the others take the size as given.
        if (window instanceof java.awt.Window) pack((java.awt.Window) window);
        else window.setSize(width, height);
    }

    // A shown window resized from the program's thread is laid out on the event thread (text panes break
    // their lines anew as they are laid out; see ControlSupport.change); until then its size is the one given.
    private static final String LAYOUT = "layout";

    private static void pack(final java.awt.Window w) {
        ControlSupport.change(w, LAYOUT, Boolean.TRUE, new ControlSupport.Setter<Boolean>() {
            public void set(Boolean value) { w.pack(); }
        });
    }

    private boolean laidOut() { return ControlSupport.latest(window, LAYOUT, null) == null; }

    // --- properties ---
    void setLeft(int v) { window.setLocation(v, window.getY()); }
    void setTop(int v) { window.setLocation(window.getX(), v); }

    void setWidth(int v) {
        width = v;
        if (loaded) applySize();
        else window.setSize(v, window.getHeight());
    }

    // The client area as laid out; one not laid out yet (an applet or an MDI child before its host shows
    // it: only a top-level window lays itself out as it is loaded) is as large as designed.
    private boolean contentLaidOut() {
        return loaded && laidOut() && (content().isValid() || content().getWidth() > 0 || content().getHeight() > 0);
    }

    int getWidth() { return contentLaidOut() ? content().getWidth() : width; }

    void setHeight(int v) {
        height = v;
        if (loaded) applySize();
        else window.setSize(window.getWidth(), v);
    }

    int getHeight() { return contentLaidOut() ? content().getHeight() : height; }

    void setVisible(boolean v) {
        if (!loaded) showWhenLoaded = v;
        else window.setVisible(v);
    }

    // The colours as set: a system colour reads back as itself, one never set as classic's default of the kind.
    private int backColor;
    void setBackColor(int v) { backColor = v; content().setBackground(ControlSupport.color(v)); }
    int getBackColor() { return ControlSupport.colourAsSet(backColor, content().getBackground(), window, "BackColor"); }
    private int foreColor;
    void setForeColor(int v) { foreColor = v; content().setForeground(ControlSupport.color(v)); }
    int getForeColor() { return ControlSupport.colourAsSet(foreColor, content().getForeground(), window, "ForeColor"); }
    // The window's font is the one of its surface, and the font of every control on it that has none of
    // its own: a control whose font still comes from the look and feel (a UIResource) takes the window's.
    // A value that leaves the font as it is (False for a plain font) sets none.
    private boolean fontSet;
    void setFontName(String v) { setFont(ControlSupport.fontName(ControlParts.font(content()), v)); }
    void setFontSize(float v) { setFont(ControlSupport.fontSize(ControlParts.font(content()), v)); }
    void setFontBold(boolean v) { setFont(ControlSupport.fontStyle(ControlParts.font(content()), java.awt.Font.BOLD, v)); }
    void setFontItalic(boolean v) { setFont(ControlSupport.fontStyle(ControlParts.font(content()), java.awt.Font.ITALIC, v)); }
    void setFontUnderline(boolean v) { setFont(ControlSupport.fontLine(ControlParts.font(content()), ControlSupport.UNDERLINE, v)); }
    void setFontStrikethru(boolean v) { setFont(ControlSupport.fontLine(ControlParts.font(content()), ControlSupport.STRIKETHROUGH, v)); }

    private void setFont(final java.awt.Font font) {
        if (font == null || font.equals(ControlParts.font(content()))) return;
        ControlSupport.change(content(), ControlParts.FONT, font, new ControlSupport.Setter<java.awt.Font>() {
            public void set(java.awt.Font value) {
                content().setFont(value);
                applyFont();
            }
        });
    }

    String getFontName() { return ControlParts.fontName(content()); }
    float getFontSize() { return ControlParts.fontSize(content()); }
    boolean getFontBold() { return ControlParts.fontBold(content()); }
    boolean getFontItalic() { return ControlParts.fontItalic(content()); }
    boolean getFontUnderline() { return ControlParts.fontUnderline(content()); }
    boolean getFontStrikethru() { return ControlParts.fontStrikethru(content()); }

    private void applyFont() {
        java.awt.Font font = content().getFont();
        if (font == null) return;
        if (!(font instanceof javax.swing.plaf.UIResource)) fontSet = true;
        if (fontSet) applyFont(content(), new javax.swing.plaf.FontUIResource(font));
    }

    private static void applyFont(Container parent, java.awt.Font font) {
        for (Component c : parent.getComponents()) {
            if (c.getFont() == null || c.getFont() instanceof javax.swing.plaf.UIResource) ControlParts.setFontNow(c, font);
            if (c instanceof Container) applyFont((Container) c, font);
        }
    }

    void setTag(String v) { tag = v; }
    String getTag() { return tag; }
    void cls() { content().repaint(); }

    /** The window state of VB: 0 normal, 1 minimised, 2 maximised. */
    static int frameState(int v) {
        return v == 2 ? java.awt.Frame.MAXIMIZED_BOTH : v == 1 ? java.awt.Frame.ICONIFIED : java.awt.Frame.NORMAL;
    }

    /** The window state of a frame's extended state: 0 normal, 1 minimized, 2 maximized. */
    static int windowState(int extended) {
        if ((extended & java.awt.Frame.ICONIFIED) != 0) return 1;
        return (extended & java.awt.Frame.MAXIMIZED_BOTH) == java.awt.Frame.MAXIMIZED_BOTH ? 2 : 0;
    }

    /** The border style read back: the window keeps only whether the user may resize it (2 sizable, 1 fixed). */
    static int borderStyle(boolean resizable) {
        return resizable ? 2 : 1;
    }

    /** Only the sizable border styles (2 sizable, 5 sizable tool window) let the user resize. */
    static boolean resizableBorder(int v) {
        return v == 2 || v == 5;
    }

    // --- events ---
    /** The content pane reports mouse events and the window key events to the window's listener methods. */
    void listen(java.awt.event.MouseListener mouse, java.awt.event.KeyListener keys) {
        content().setLayout(null);
        content().addMouseListener(mouse);
        window.addKeyListener(keys);
    }

    /** A top-level window also reports closing, activation and resizing. */
    void watchWindow() {
        if (!(window instanceof java.awt.Window)) return;
        ((java.awt.Window) window).addWindowListener(new java.awt.event.WindowAdapter() {
            public void windowClosing(java.awt.event.WindowEvent e) { unloading(UNLOAD_BY_MENU); }
            public void windowOpened(java.awt.event.WindowEvent e) { resized(); }
            public void windowActivated(java.awt.event.WindowEvent e) {
                resized();
                handle("Activate");
            }
            public void windowDeactivated(java.awt.event.WindowEvent e) { handle("Deactivate"); }
        });
        window.addComponentListener(new java.awt.event.ComponentAdapter() {
            public void componentResized(java.awt.event.ComponentEvent e) { if (window.isShowing()) resized(); }
        });
    }

    // The size of the client area the last Resize was raised for. The sizes a window is given while it is
    // built and shown raise none: once shown it raises one, before its first Activate, and one for each
    // change of its size from then on.
    private java.awt.Dimension resizedTo;

    private void resized() {
        java.awt.Dimension now = content().getSize();
        if (now.equals(resizedTo)) return;
        resizedTo = now;
        handle("Resize");
    }

    /** The UnloadMode of QueryUnload: closed from the window's menu or title bar, or by the program. */
    static final int UNLOAD_BY_MENU = 0;
    static final int UNLOAD_BY_CODE = 1;

    /** QueryUnload and then Unload, as the window is closed. */
    void unloading(int mode) {
        handle("QueryUnload", 0, mode);
        handle("Unload", 0);
        ControlSupport.unloaded(window);
        if (watchingShown) return;
        watchingShown = true;
        window.addComponentListener(new java.awt.event.ComponentAdapter() {
            public void componentShown(java.awt.event.ComponentEvent e) { ControlSupport.shownAgain(window); }
        });
    }

    private boolean watchingShown;

    // Paint is raised each time the window's surface is drawn. Its handler is looked up at the first paint
    // once the window is loaded and kept; a window without one is not asked again.
    private java.lang.reflect.Method paintHandler;
    private boolean paintLookedUp;

    private void painted() {
        if (!loaded) return;
        if (!paintLookedUp) {
            paintLookedUp = true;
            for (String prefix : prefixes) {
                paintHandler = ControlSupport.findHandler(window.getClass(), prefix + "_Paint", 0);
                if (paintHandler != null) break;
            }
        }
        if (paintHandler != null && !ControlSupport.invokeHandler(window, paintHandler)) paintHandler = null;
    }

    void mouseClicked(java.awt.event.MouseEvent e) {
        if (e.getClickCount() == 2) handle("DblClick");
        else handle("Click");
    }

    void mousePressed(java.awt.event.MouseEvent e) { handle("MouseDown", mouseArgs(e)); }
    void mouseReleased(java.awt.event.MouseEvent e) { handle("MouseUp", mouseArgs(e)); }

    private static Object[] mouseArgs(java.awt.event.MouseEvent e) {
        return new Object[] {ControlSupport.button(e), ControlSupport.shift(e), (float) e.getX(), (float) e.getY()};
    }

    void keyPressed(java.awt.event.KeyEvent e) { handle("KeyDown", ControlSupport.keyCode(e), ControlSupport.shift(e)); }
    void keyReleased(java.awt.event.KeyEvent e) { handle("KeyUp", ControlSupport.keyCode(e), ControlSupport.shift(e)); }
    void keyTyped(java.awt.event.KeyEvent e) { if (ControlSupport.typesACharacter(e)) handle("KeyPress", ControlSupport.keyAscii(e)); }

    /** Runs the first handler "Prefix_Event" the window has; false when it has none. */
    boolean handle(String event, Object... args) {
        for (String prefix : prefixes) {
            if (ControlSupport.invokeHandler(window, prefix + "_" + event, args)) return true;
        }
        return false;
    }
}
