import java.awt.Component;
import java.awt.KeyboardFocusManager;
import java.awt.Point;
import java.awt.Rectangle;
import java.awt.Robot;
import java.awt.Toolkit;
import java.awt.Window;
import java.awt.event.InputEvent;
import java.awt.event.KeyEvent;
import java.awt.event.MouseEvent;
import java.awt.image.BufferedImage;
import java.io.File;
import java.util.concurrent.Callable;
import javax.imageio.ImageIO;
import javax.swing.JComponent;
import javax.swing.RootPaneContainer;
import javax.swing.SwingUtilities;

/**
 * Makes a designed form from its compiled class, as the program would, and paints the inside of the
 * window into a PNG: "PaintForm <form class> <png>". Further arguments are steps done in turn on the shown
 * window: a single letter presses Alt and that key and prints the name of the control that has the focus
 * after it ("focus <key> <name>"); "click:X,Y" presses and releases the left mouse button at that point of
 * the window's inside, where the window's own dispatch finds the control under it; "screen:<png>" takes
 * the window's inside from the screen as it shows now, after the repaints the steps before it caused.
 */
public class PaintForm {
    public static void main(String[] args) throws Exception {
        final Window window = onEvents(() -> (Window) Class.forName(args[0]).getDeclaredConstructor().newInstance());
        onEvents(() -> {
            window.validate();
            JComponent content = (JComponent) ((RootPaneContainer) window).getContentPane();
            BufferedImage image = new BufferedImage(content.getWidth(), content.getHeight(), BufferedImage.TYPE_INT_RGB);
            java.awt.Graphics2D g = image.createGraphics();
            content.paint(g);
            g.dispose();
            ImageIO.write(image, "png", new File(args[1]));
            return null;
        });
        if (args.length > 2) {
            onEvents(() -> { window.setVisible(true); return null; });
            waitFor(() -> focusOwner() != null);
            // Drawn on the screen once in full now, whenever the display asks for it.
            onEvents(() -> {
                JComponent content = (JComponent) ((RootPaneContainer) window).getContentPane();
                content.paintImmediately(content.getVisibleRect());
                return null;
            });
            for (int i = 2; i < args.length; i++) {
                if (args[i].startsWith("click:")) {
                    String[] xy = args[i].substring(6).split(",");
                    click(window, Integer.parseInt(xy[0]), Integer.parseInt(xy[1]));
                    continue;
                }
                if (args[i].startsWith("screen:")) {
                    screen(window, new File(args[i].substring(7)));
                    continue;
                }
                final int key = KeyEvent.getExtendedKeyCodeForChar(args[i].charAt(0));
                final Component before = focusOwner();
                onEvents(() -> {
                    Component owner = focusOwner();
                    KeyEvent press = new KeyEvent(owner, KeyEvent.KEY_PRESSED, System.currentTimeMillis(), InputEvent.ALT_DOWN_MASK, key, KeyEvent.CHAR_UNDEFINED);
                    Toolkit.getDefaultToolkit().getSystemEventQueue().postEvent(press);
                    return null;
                });
                // The key's work is done once the queue has handled every event posted up to now.
                onEvents(() -> null);
                waitFor(() -> focusOwner() != null);
                Component owner = focusOwner();
                System.out.println("focus " + args[i] + " " + (owner == before ? "unchanged" : name(window, owner)));
            }
        }
        System.out.flush();
        System.exit(0);
    }

    /** Posts a left click at a point of the window's inside and waits until its work and repaints are done. */
    static void click(final Window window, final int x, final int y) throws Exception {
        final Point at = onEvents(() -> SwingUtilities.convertPoint(((RootPaneContainer) window).getContentPane(), x, y, window));
        int[] kinds = {MouseEvent.MOUSE_PRESSED, MouseEvent.MOUSE_RELEASED, MouseEvent.MOUSE_CLICKED};
        for (int kind : kinds) {
            int modifiers = kind == MouseEvent.MOUSE_PRESSED ? InputEvent.BUTTON1_DOWN_MASK : 0;
            Toolkit.getDefaultToolkit().getSystemEventQueue().postEvent(
                new MouseEvent(window, kind, System.currentTimeMillis(), modifiers, at.x, at.y, 1, false, MouseEvent.BUTTON1));
        }
        settle();
    }

    /** The window's inside as the screen shows it. */
    static void screen(final Window window, File png) throws Exception {
        settle();
        Rectangle area = onEvents(() -> {
            java.awt.Container content = ((RootPaneContainer) window).getContentPane();
            return new Rectangle(content.getLocationOnScreen(), content.getSize());
        });
        ImageIO.write(new Robot().createScreenCapture(area), "png", png);
    }

    /**
     * Waits for the queue to run what is posted now, then what that work posted (the repaint manager
     * paints in an event of its own), and for the display to have drawn it.
     */
    static void settle() throws Exception {
        for (int round = 0; round < 3; round++) onEvents(() -> null);
        Toolkit.getDefaultToolkit().sync();
    }

    static Component focusOwner() {
        return KeyboardFocusManager.getCurrentKeyboardFocusManager().getFocusOwner();
    }

    /** The field of the form that holds the component (or the control the component is part of). */
    static String name(Object form, Component c) {
        for (Component at = c; at != null; at = at.getParent()) {
            for (Class<?> k = form.getClass(); k != null && !k.getName().startsWith("VB."); k = k.getSuperclass()) {
                for (java.lang.reflect.Field f : k.getDeclaredFields()) {
                    try {
                        f.setAccessible(true);
                        if (f.get(form) == at) return f.getName();
                    } catch (Exception e) {
                        // not a field we can read
                    }
                }
            }
        }
        return String.valueOf(c);
    }

    static void waitFor(Callable<Boolean> condition) throws Exception {
        for (long end = System.currentTimeMillis() + 20000; System.currentTimeMillis() < end; ) {
            if (onEvents(condition)) return;
            Thread.sleep(20);
        }
    }

    static <T> T onEvents(final Callable<T> work) throws Exception {
        final Object[] result = new Object[1];
        final Exception[] failure = new Exception[1];
        SwingUtilities.invokeAndWait(() -> {
            try {
                result[0] = work.call();
            } catch (Exception e) {
                failure[0] = e;
            }
        });
        if (failure[0] != null) throw failure[0];
        @SuppressWarnings("unchecked")
        T typed = (T) result[0];
        return typed;
    }
}
