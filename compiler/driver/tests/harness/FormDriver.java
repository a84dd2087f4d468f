import java.awt.Component;
import java.awt.Container;
import java.awt.KeyboardFocusManager;
import java.awt.Point;
import java.awt.Rectangle;
import java.awt.Robot;
import java.awt.Window;
import java.awt.event.InputEvent;
import java.awt.event.KeyEvent;
import java.util.concurrent.Callable;
import javax.swing.JList;
import javax.swing.SwingUtilities;

/**
 * Starts a built program ("FormDriver <main class> step ...") and, once its window shows and has the
 * keyboard, works it as a person does: the mouse and the keys go through the display server (the robot's
 * events), so that the program's controls get them as from a real mouse and keyboard. After each step
 * the driver waits until the display and the event queue have handled everything the step caused. Steps:
 *   click:Name            a left click in the middle of the control (the field of the form of that name)
 *   click:Name:X,Y        a left click at that point of the control (negative: from its right or bottom)
 *   row:Name:I            a left click in the middle of row I of a list box's list
 *   drag:Name:X,Y:X,Y     presses the left button at the first point of the control, moves to the second
 *                         (which may lie beyond the control) and lets go there
 *   key:NAME              presses and releases the key of that name (KeyEvent.VK_NAME) where the focus is;
 *                         key:CONTROL+V holds the keys before the last while it presses it
 *   down:NAME, up:NAME    presses, or lets go, the key of that name (held over the steps between)
 *   type:text             types the text's letters, digits and blanks where the focus is
 *   say:text              prints "-- text", so that what the program printed falls into the steps' parts
 * At the end it prints "-- end" and ends the program.
 */
public class FormDriver {
    static Robot robot;
    static Window window;

    public static void main(String[] args) throws Exception {
        Class.forName(args[0]).getMethod("main", String[].class).invoke(null, (Object) new String[0]);
        robot = new Robot();
        waitFor(() -> {
            for (Window w : Window.getWindows()) {
                if (w.isShowing() && w instanceof javax.swing.RootPaneContainer) window = w;
            }
            return window != null && focusOwner() != null;
        });
        settle();
        for (int i = 1; i < args.length; i++) step(args[i]);
        System.out.println("-- end");
        System.out.flush();
        System.exit(0);
    }

    static void step(String step) throws Exception {
        int colon = step.indexOf(':');
        String what = step.substring(0, colon), rest = step.substring(colon + 1);
        if (what.equals("say")) {
            settle();
            System.out.println("-- " + rest);
            System.out.flush();
            return;
        }
        if (what.equals("key")) {
            String[] names = rest.split("\\+");
            for (String name : names) robot.keyPress(keyCode(name));
            for (int i = names.length - 1; i >= 0; i--) robot.keyRelease(keyCode(names[i]));
            settle();
            return;
        }
        if (what.equals("down") || what.equals("up")) {
            if (what.equals("down")) robot.keyPress(keyCode(rest));
            else robot.keyRelease(keyCode(rest));
            settle();
            return;
        }
        if (what.equals("type")) {
            for (char ch : rest.toCharArray()) {
                int code = KeyEvent.getExtendedKeyCodeForChar(ch);
                boolean upper = Character.isUpperCase(ch);
                if (upper) robot.keyPress(KeyEvent.VK_SHIFT);
                robot.keyPress(code);
                robot.keyRelease(code);
                if (upper) robot.keyRelease(KeyEvent.VK_SHIFT);
            }
            settle();
            return;
        }
        String[] parts = rest.split(":");
        final Component control = onEvents(() -> (Component) field(window, parts[0]));
        if (control == null) throw new IllegalArgumentException("no control " + parts[0]);
        if (what.equals("drag")) {
            Point from = pointOn(control, parts[1]), to = pointOn(control, parts[2]);
            robot.mouseMove(from.x, from.y);
            robot.mousePress(InputEvent.BUTTON1_DOWN_MASK);
            settle();
            robot.mouseMove(to.x, to.y);
            settle();
            robot.mouseRelease(InputEvent.BUTTON1_DOWN_MASK);
            settle();
            return;
        }
        Point at;
        if (what.equals("row")) {
            at = onEvents(() -> {
                JList<?> list = (JList<?>) find(control, JList.class);
                Rectangle cell = list.getCellBounds(Integer.parseInt(parts[1]), Integer.parseInt(parts[1]));
                Point p = new Point(cell.x + cell.width / 2, cell.y + cell.height / 2);
                SwingUtilities.convertPointToScreen(p, list);
                return p;
            });
        } else {
            at = pointOn(control, parts.length > 1 ? parts[1] : null);
        }
        robot.mouseMove(at.x, at.y);
        robot.mousePress(InputEvent.BUTTON1_DOWN_MASK);
        robot.mouseRelease(InputEvent.BUTTON1_DOWN_MASK);
        settle();
    }

    /** The point "X,Y" of the control on the screen (negative: from its right or bottom); its middle for null. */
    static Point pointOn(final Component control, final String place) throws Exception {
        return onEvents(() -> {
            int x = control.getWidth() / 2, y = control.getHeight() / 2;
            if (place != null) {
                String[] xy = place.split(",");
                x = Integer.parseInt(xy[0]);
                y = Integer.parseInt(xy[1]);
                if (x < 0) x += control.getWidth();
                if (y < 0) y += control.getHeight();
            }
            Point p = new Point(x, y);
            SwingUtilities.convertPointToScreen(p, control);
            return p;
        });
    }

    static int keyCode(String name) throws Exception {
        return KeyEvent.class.getField("VK_" + name).getInt(null);
    }

    /** The component of that class the control is or holds. */
    static Component find(Component c, Class<?> kind) {
        if (kind.isInstance(c)) return c;
        if (c instanceof Container) {
            for (Component each : ((Container) c).getComponents()) {
                Component found = find(each, kind);
                if (found != null) return found;
            }
        }
        return null;
    }

    static Object field(Object form, String name) throws Exception {
        for (Class<?> k = form.getClass(); k != null; k = k.getSuperclass()) {
            for (java.lang.reflect.Field f : k.getDeclaredFields()) {
                if (!f.getName().equalsIgnoreCase(name)) continue;
                f.setAccessible(true);
                return f.get(form);
            }
        }
        return null;
    }

    /** Waits until the display server has delivered what the robot did and the event queue has done it all. */
    static void settle() throws Exception {
        robot.waitForIdle();
        for (int round = 0; round < 3; round++) onEvents(() -> null);
        robot.waitForIdle();
    }

    static Component focusOwner() {
        return KeyboardFocusManager.getCurrentKeyboardFocusManager().getFocusOwner();
    }

    static void waitFor(Callable<Boolean> condition) throws Exception {
        while (!onEvents(condition)) robot.waitForIdle();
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
