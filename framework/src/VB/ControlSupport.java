package VB;

import java.awt.Color;
import java.awt.Component;
import java.awt.Font;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.List;

/** Shared run-time work of forms and controls: binding, event delivery by name, colours and fonts. */
public final class ControlSupport {
    private ControlSupport() {
    }

    /**
     * A colour as the designer stores it: 0x00BBGGRR, or with the top bit set a system colour whose index is
     * the rest of the value, shown in the designer's palette.
     */
    public static Color color(int value) {
        int bgr = value < 0 ? SystemColors.rgb(value & 0x7FFFFFFF) : value;
        return new Color(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    }

    /**
     * A colour as a program gives it, a Long: classic's of 32 bits, where a system colour is negative
     * (system colour 15 is -2147483633), or the same bits read as a positive number (2147483663), as this
     * language's Long reads the hexadecimal 8000000F; beyond 32 bits it is error 6.
     */
    public static int colourValue(long v) {
        if (v < Integer.MIN_VALUE || v > 0xFFFFFFFFL) {
            throw new VBA.VBRuntimeError(VBA.VBRuntimeError.OVERFLOW, "Overflow: the colour " + v + " is outside -2147483648 To 4294967295");
        }
        return (int) v;
    }

    /**
     * What a colour property reads: the value it was set to while the part still shows that colour (a
     * system colour reads back as itself, as in classic Visual Basic), else the colour shown.
     */
    public static int colourAsSet(int set, Color shown) {
        return shown != null && color(set).equals(shown) ? set : bgr(shown);
    }

    /**
     * What a colour property of the control reads: as {@link #colourAsSet(int, Color)}, but a colour never
     * given (the look's own, a UIResource, still shown) reads as classic's default of the kind, the system
     * colour it stands for (a text box's ground vbWindowBackground, a label's letters vbButtonText).
     */
    public static int colourAsSet(int set, Color shown, Object control, String property) {
        if (shown == null || shown instanceof javax.swing.plaf.UIResource) {
            Integer unset = kindColour(control, property);
            if (unset != null) return unset;
        }
        return colourAsSet(set, shown);
    }

    /** Classic's default of the control's kind for the colour property (0 for a property it has no row for). */
    public static int defaultColour(Object control, String property) {
        Integer colour = kindColour(control, property);
        return colour == null ? 0 : colour;
    }

    // The row of the first of the framework's classes the control is of (a form's class is a program's own).
    private static Integer kindColour(Object control, String property) {
        for (Class<?> c = control.getClass(); c != null; c = c.getSuperclass()) {
            if (c.getName().startsWith("VB.") && c.getName().indexOf('.', 3) < 0) {
                return SystemColors.defaultColour(c.getSimpleName(), property);
            }
        }
        return null;
    }

    public static int bgr(Color c) {
        if (c == null) return 0;
        return c.getRed() | (c.getGreen() << 8) | (c.getBlue() << 16);
    }

    /**
     * Pixels of a point. A font size is given in points, as the designer shows it: at the usual 96 pixels
     * an inch, where Java's fonts count one pixel a point, so that a 9-point text is as high on the screen
     * as it was in the designer and a layout that fits there fits at run time.
     */
    static final float PIXELS_PER_POINT = 96f / 72f;

    /** The size in points of a font (whose size counts pixels), to a thousandth. */
    public static float points(Font f) {
        return f == null ? 0 : Math.round(f.getSize2D() / PIXELS_PER_POINT * 1000f) / 1000f;
    }

    public static Font fontName(Font f, String name) {
        if (name == null || name.isEmpty()) return f;
        Font named = new Font(name, f == null ? Font.PLAIN : f.getStyle(), 1).deriveFont(f == null ? 12f : f.getSize2D());
        // The lines through and under the text stay with the new face.
        return fontLine(fontLine(named, UNDERLINE, fontLine(f, UNDERLINE)), STRIKETHROUGH, fontLine(f, STRIKETHROUGH));
    }

    /** The lines of a font: under the text (FontUnderline) and through it (FontStrikethru). */
    public static final java.awt.font.TextAttribute UNDERLINE = java.awt.font.TextAttribute.UNDERLINE;
    public static final java.awt.font.TextAttribute STRIKETHROUGH = java.awt.font.TextAttribute.STRIKETHROUGH;

    /** Whether the font draws the line. */
    public static boolean fontLine(Font f, java.awt.font.TextAttribute line) {
        if (f == null) return false;
        Object v = f.getAttributes().get(line);
        return line == UNDERLINE ? java.awt.font.TextAttribute.UNDERLINE_ON.equals(v)
            : java.awt.font.TextAttribute.STRIKETHROUGH_ON.equals(v);
    }

    /** The font with the line on or off; the font itself when it already is. */
    public static Font fontLine(Font f, java.awt.font.TextAttribute line, boolean on) {
        if (f == null || fontLine(f, line) == on) return f;
        java.util.Map<java.awt.font.TextAttribute, Object> change = new java.util.HashMap<java.awt.font.TextAttribute, Object>();
        if (line == UNDERLINE) change.put(line, on ? java.awt.font.TextAttribute.UNDERLINE_ON : Integer.valueOf(-1));
        else change.put(line, on ? java.awt.font.TextAttribute.STRIKETHROUGH_ON : Boolean.FALSE);
        return f.deriveFont(change);
    }

    public static Font fontSize(Font f, float size) {
        if (f == null || size <= 0) return f;
        return f.deriveFont(size * PIXELS_PER_POINT);
    }

    /** The font with the style flag on or off; the font itself when it already is. */
    public static Font fontStyle(Font f, int flag, boolean on) {
        if (f == null) return f;
        int style = on ? (f.getStyle() | flag) : (f.getStyle() & ~flag);
        // deriveFont(style) alone would round the size to whole pixels.
        return style == f.getStyle() ? f : f.deriveFont(style, f.getSize2D());
    }

    /**
     * Where a container of designed controls puts a control added without a place: at the front, so that
     * the control added later lies on top (Swing paints and hit-tests the first child on top).
     */
    static int stackingIndex(int index) { return index < 0 ? 0 : index; }

    private static boolean plainLook;

    // --- the display ------------------------------------------------------------------------------------

    /** Ends the program with the reason where it needs a display it cannot have (a window needs one). */
    private static void needDisplay(boolean window) {
        String problem = VBA.VBRuntimeError.displayProblem(window);
        if (problem != null) VBA.VBRuntimeError.endWithoutDisplay(problem);
    }

    /**
     * A window is about to be made (its class's constructor hands this its first argument on to the host's
     * window): the program ends with the reason when no display can show it.
     */
    public static <T> T onADisplay(T value) {
        needDisplay(true);
        return value;
    }

    /**
     * The look's texts are drawn as the designer draws them: plain, in black and smoothed. Metal writes
     * the texts of buttons, labels and titles in bold unless told otherwise before its first font is made,
     * in the dark grey of its theme, and with sharp edges on a screen without desktop font settings, where
     * a bold face carries no more ink than a regular one. The theme and the smoothing are taken when the
     * look is installed and a control is made, so every control and window asks for this once its class is
     * loaded.
     */
    public static synchronized void plainLook() {
        if (plainLook) return;
        plainLook = true;
        // Without a display that answers, the look itself cannot be made.
        needDisplay(false);
        if (javax.swing.plaf.metal.MetalLookAndFeel.getCurrentTheme() instanceof javax.swing.plaf.metal.OceanTheme)
            javax.swing.plaf.metal.MetalLookAndFeel.setCurrentTheme(new BlackTextTheme());
        if (javax.swing.UIManager.get("swing.boldMetal") == null) javax.swing.UIManager.put("swing.boldMetal", Boolean.FALSE);
        if (javax.swing.UIManager.get(java.awt.RenderingHints.KEY_TEXT_ANTIALIASING) == null)
            javax.swing.UIManager.put(java.awt.RenderingHints.KEY_TEXT_ANTIALIASING,
                    java.awt.RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
    }

    /**
     * The graphics a control paints with, set to draw its letters as the designer does: at their outlines'
     * own widths rather than fitted to whole pixels, where a bold serif face loses most of its weight.
     * Where text is typed (a text box, a combo or spinner with a field, a grid's or a rich text's cells)
     * the letters stay fitted to whole pixels, as the caret and the selection are measured.
     */
    public static java.awt.Graphics textAsDesigned(java.awt.Component c, java.awt.Graphics g) {
        if (g instanceof java.awt.Graphics2D)
            ((java.awt.Graphics2D) g).setRenderingHint(java.awt.RenderingHints.KEY_FRACTIONALMETRICS,
                    holdsTypedText(c) ? java.awt.RenderingHints.VALUE_FRACTIONALMETRICS_OFF
                                      : java.awt.RenderingHints.VALUE_FRACTIONALMETRICS_ON);
        return g;
    }

    private static boolean holdsTypedText(java.awt.Component c) {
        if (c instanceof javax.swing.JScrollPane) c = ((javax.swing.JScrollPane) c).getViewport().getView();
        return c instanceof javax.swing.text.JTextComponent || c instanceof javax.swing.JTable
                || c instanceof javax.swing.JSpinner || c instanceof javax.swing.JComboBox && ((javax.swing.JComboBox<?>) c).isEditable();
    }

    /** Metal's usual theme with the texts of controls in black, the colour a control shows by default. */
    private static final class BlackTextTheme extends javax.swing.plaf.metal.OceanTheme {
        private static final javax.swing.plaf.ColorUIResource TEXT = new javax.swing.plaf.ColorUIResource(Color.BLACK);

        @Override
        public javax.swing.plaf.ColorUIResource getControlTextColor() { return TEXT; }

        @Override
        public javax.swing.plaf.ColorUIResource getSystemTextColor() { return TEXT; }

        @Override
        public javax.swing.plaf.ColorUIResource getUserTextColor() { return TEXT; }

        @Override
        public String getName() { return "Ocean"; }
    }

    /** Binds every control held in a field of the window (directly or in a control array) to it. */
    public static void bindControls(Object window) {
        for (Class<?> c = window.getClass(); c != null && !c.getName().startsWith("VB."); c = c.getSuperclass()) {
            for (Field f : c.getDeclaredFields()) {
                if (Modifier.isStatic(f.getModifiers())) continue;
                Object value;
                try {
                    f.setAccessible(true);
                    value = f.get(window);
                } catch (Exception e) {
                    continue;
                }
                try {
                    bindValue(window, f.getName(), value);
                } catch (RuntimeException e) {
                    // a field that is not a control (or an array of them) binds nothing
                }
            }
        }
    }

    private static void bindValue(Object window, String name, Object value) {
        if (value instanceof IEventSource) {
            IEventSource source = (IEventSource) value;
            if (source.zantroOwner() == null || source.zantroName() == null)
                source.zantroBind(window, name, source.zantroOwner() == null ? -1 : source.zantroIndex());
            return;
        }
        if (value instanceof VBA.VBArray) {
            VBA.VBArray array = (VBA.VBArray) value;
            if (array.getDimensions() != 1) return;
            for (int i = array.getLBound(1); i <= array.getUBound(1); i++) {
                Object element = array.getValue(i);
                if (element instanceof IEventSource) ((IEventSource) element).zantroBind(window, name, i);
            }
        }
    }

    /** Delivers an event of a control to its form's handler "Name_Event" (index first for arrays). */
    public static void raise(IEventSource source, String event, Object... args) {
        Object owner = source.zantroOwner();
        String name = source.zantroName();
        if (owner == null || name == null) return;
        Object[] full = args;
        if (source.zantroIndex() >= 0) {
            full = new Object[args.length + 1];
            full[0] = Integer.valueOf(source.zantroIndex());
            System.arraycopy(args, 0, full, 1, args.length);
        }
        invokeHandler(owner, name + "_" + event, full);
    }

    /** Calls the window's own handler (such as "Form_Load"); false when it has none. */
    public static boolean invokeHandler(Object target, String handler, Object... args) {
        Method m = findHandler(target.getClass(), handler, args.length);
        return m != null && invokeHandler(target, m, args);
    }

    /** Calls a handler found by findHandler; false when it cannot be called. */
    static boolean invokeHandler(Object target, Method m, Object... args) {
        try {
            m.setAccessible(true);
            Class<?>[] types = m.getParameterTypes();
            Object[] converted = new Object[args.length];
            for (int i = 0; i < args.length; i++) converted[i] = convert(args[i], types[i]);
            m.invoke(target, converted);
            return true;
        } catch (java.lang.reflect.InvocationTargetException e) {
            Throwable cause = e.getCause();
            if (cause instanceof RuntimeException) throw (RuntimeException) cause;
            if (cause instanceof Error) throw (Error) cause;
            throw new RuntimeException(cause);
        } catch (IllegalAccessException e) {
            return false;
        }
    }

    /** The handler "Prefix_Event" of a class or of one it is made of, taking count arguments; null when none. */
    static Method findHandler(Class<?> c, String handler, int count) {
        for (; c != null && c != Object.class; c = c.getSuperclass()) {
            for (Method m : c.getDeclaredMethods()) {
                if (m.getName().equalsIgnoreCase(handler) && m.getParameterTypes().length == count) return m;
            }
        }
        return null;
    }

    private static Object convert(Object value, Class<?> type) {
        if (value instanceof Number) {
            Number n = (Number) value;
            if (type == int.class || type == Integer.class) return Integer.valueOf(n.intValue());
            if (type == short.class || type == Short.class) return Short.valueOf(n.shortValue());
            if (type == long.class || type == Long.class) return Long.valueOf(n.longValue());
            if (type == float.class || type == Float.class) return Float.valueOf(n.floatValue());
            if (type == double.class || type == Double.class) return Double.valueOf(n.doubleValue());
            if (type == byte.class || type == Byte.class) return Byte.valueOf(n.byteValue());
            if (type == boolean.class || type == Boolean.class) return Boolean.valueOf(n.intValue() != 0);
            if (type == String.class) return String.valueOf(n);
        }
        if (value instanceof Boolean && (type == int.class || type == short.class))
            return ((Boolean) value).booleanValue() ? -1 : 0;
        return value;
    }

    /** The VB mouse button number of a Swing mouse event. */
    public static int button(java.awt.event.MouseEvent e) {
        if (javax.swing.SwingUtilities.isLeftMouseButton(e)) return 1;
        if (javax.swing.SwingUtilities.isRightMouseButton(e)) return 2;
        return 4;
    }

    /** The VB shift state (1 Shift, 2 Ctrl, 4 Alt) of an input event. */
    public static int shift(java.awt.event.InputEvent e) {
        return (e.isShiftDown() ? 1 : 0) | (e.isControlDown() ? 2 : 0) | (e.isAltDown() ? 4 : 0);
    }

    /**
     * The KeyCode of a pressed or released key, the code the language's KeyDown and KeyUp give (the
     * vbKey constants): the host's codes where they differ, Enter 13, Delete 46, Insert 45, the full stop
     * 190 and the other punctuation keys of the 186 to 222 row, F13 on 124. Letters, digits, arrows, the
     * numeric pad and F1 to F12 are the same on both.
     */
    public static int keyCode(java.awt.event.KeyEvent e) {
        int code = e.getKeyCode();
        switch (code) {
            case java.awt.event.KeyEvent.VK_ENTER: return 13;
            case java.awt.event.KeyEvent.VK_DELETE: return 46;
            case java.awt.event.KeyEvent.VK_INSERT: return 45;
            case java.awt.event.KeyEvent.VK_HELP: return 47;
            case java.awt.event.KeyEvent.VK_PRINTSCREEN: return 44;
            case java.awt.event.KeyEvent.VK_SEMICOLON: return 186;
            case java.awt.event.KeyEvent.VK_EQUALS: return 187;
            case java.awt.event.KeyEvent.VK_COMMA: return 188;
            case java.awt.event.KeyEvent.VK_MINUS: return 189;
            case java.awt.event.KeyEvent.VK_PERIOD: return 190;
            case java.awt.event.KeyEvent.VK_SLASH: return 191;
            case java.awt.event.KeyEvent.VK_BACK_QUOTE: return 192;
            case java.awt.event.KeyEvent.VK_OPEN_BRACKET: return 219;
            case java.awt.event.KeyEvent.VK_BACK_SLASH: return 220;
            case java.awt.event.KeyEvent.VK_CLOSE_BRACKET: return 221;
            case java.awt.event.KeyEvent.VK_QUOTE: return 222;
            case java.awt.event.KeyEvent.VK_KP_LEFT: return 37;
            case java.awt.event.KeyEvent.VK_KP_UP: return 38;
            case java.awt.event.KeyEvent.VK_KP_RIGHT: return 39;
            case java.awt.event.KeyEvent.VK_KP_DOWN: return 40;
            default: break;
        }
        if (code >= java.awt.event.KeyEvent.VK_F13 && code <= java.awt.event.KeyEvent.VK_F24) {
            return 124 + code - java.awt.event.KeyEvent.VK_F13;
        }
        return code;
    }

    /**
     * Whether a typed key raises KeyPress: only a key that types a character does. The host also types the
     * Delete key, as the code 127, which Ctrl+Backspace types too: that one keeps its KeyPress.
     */
    public static boolean typesACharacter(java.awt.event.KeyEvent e) {
        return e.getKeyChar() != 127 || e.isControlDown();
    }

    /**
     * The KeyAscii of a typed key, the code the language's KeyPress gives: Enter is a carriage return (13),
     * where the host types a line feed. Ctrl+Enter and Ctrl+J stay a line feed (10), as in the language;
     * Backspace (8), Tab (9) and Escape (27) come from the host as they are.
     */
    public static int keyAscii(java.awt.event.KeyEvent e) {
        char c = e.getKeyChar();
        return c == '\n' && !e.isControlDown() ? 13 : c;
    }

    static {
        // A window made as the program's first module starts (a New in its field) is loaded before the
        // program has used the runtime's error class; the debugger words a stop at an error of the
        // window's Load handler through that class, so it is ready before any handler runs.
        try {
            Class.forName("VBA.VBRuntimeError");
        } catch (ClassNotFoundException e) {
            // a runtime without it: the stop shows the error's own text
        }
    }

    /** The windows (and user controls) whose designed controls all exist; held weakly, by identity. */
    private static final java.util.Set<Object> loadedWindows =
        java.util.Collections.synchronizedSet(java.util.Collections.newSetFromMap(new java.util.WeakHashMap<Object, Boolean>()));

    /**
     * Whether a control's change events reach the program: once the window it is placed on is loaded. The
     * designed values set while a window is built (a text box's Text, a scroll bar's Value) raise no event,
     * so a handler never meets a control that is not made yet; a value set from the Load handler on does.
     */
    public static boolean live(java.awt.Component control) {
        boolean loaded = false;
        for (java.awt.Component c = control.getParent(); c != null; c = c.getParent()) {
            // A control of an unloaded window (or of a user control on one) raises nothing more.
            if (!unloadedWindows.isEmpty() && unloadedWindows.containsKey(c)) return false;
            if (loadedWindows.contains(c)) loaded = true;
        }
        return loaded;
    }

    // --- unloaded windows ----------------------------------------------------------------------------------
    //
    // An unloaded window's controls raise no more events, its timers stop (which lets the program end once
    // its last window is unloaded and no procedure runs, as nothing else is left to come), until the window
    // is shown again.

    /** The windows unloaded and not shown since, each with what waits for it to be shown again; weakly. */
    private static final java.util.Map<Object, List<Runnable>> unloadedWindows =
        java.util.Collections.synchronizedMap(new java.util.WeakHashMap<Object, List<Runnable>>());

    /** The window has been unloaded (its Unload handler has run). */
    static void unloaded(Object window) {
        synchronized (unloadedWindows) {
            if (!unloadedWindows.containsKey(window)) unloadedWindows.put(window, new ArrayList<Runnable>());
        }
    }

    /** The unloaded window is shown again: what waited for that runs. */
    static void shownAgain(Object window) {
        List<Runnable> waiting = unloadedWindows.remove(window);
        if (waiting != null) {
            for (Runnable then : waiting) then.run();
        }
    }

    /** Runs then when the unloaded window is shown again; at once when it is not unloaded. */
    static void whenShownAgain(Object window, Runnable then) {
        synchronized (unloadedWindows) {
            List<Runnable> waiting = unloadedWindows.get(window);
            if (waiting != null) {
                waiting.add(then);
                return;
            }
        }
        then.run();
    }

    /**
     * The unloaded window a control bound to owner lies on: the owner itself, or the window a user control
     * lies on; null when none is unloaded.
     */
    static Object unloadedWindowOf(Object owner) {
        if (unloadedWindows.isEmpty()) return null;
        for (Object at = owner; at != null; at = ((Component) at).getParent()) {
            if (unloadedWindows.containsKey(at)) return at;
            if (!(at instanceof Component) || at instanceof java.awt.Window) return null;
        }
        return null;
    }

    // --- a window's Load and its timers' events ----------------------------------------------------------
    //
    // A window's Initialize and Load run on the thread that makes it (the program's, at New), while the
    // events of its timers come on the event thread, a timer counting from the moment it is enabled: a timer
    // of a window whose Load has not ended holds its event until Load has, as in classic Visual Basic, where
    // no event comes before Load has ended. So also a timer of a user control, until the window it lies on
    // has loaded: a user control's own Load ends as it is made, before the window places it, so until it is
    // placed it waits for the window that was being made on its thread when it was made.

    /** The windows (and user controls) made whose Load has not ended, each with what waits for that; weakly. */
    private static final java.util.Map<Object, List<Runnable>> loading =
        java.util.Collections.synchronizedMap(new java.util.WeakHashMap<Object, List<Runnable>>());

    /** The window each user control was made within, while it lies on none; guarded by loading. */
    private static final java.util.Map<Object, java.lang.ref.WeakReference<Object>> madeWithin =
        new java.util.WeakHashMap<Object, java.lang.ref.WeakReference<Object>>();

    /** The windows being made on this thread whose Load has not ended, the innermost last. */
    private static final ThreadLocal<List<java.lang.ref.WeakReference<Object>>> makingHere =
        new ThreadLocal<List<java.lang.ref.WeakReference<Object>>>() {
            protected List<java.lang.ref.WeakReference<Object>> initialValue() {
                return new ArrayList<java.lang.ref.WeakReference<Object>>();
            }
        };

    /** A window (or user control) is being made: its Load is still to come. */
    static void making(Object window) {
        List<java.lang.ref.WeakReference<Object>> here = makingHere.get();
        synchronized (loading) {
            Object within = null;
            // A window made here whose making failed before its Load never ends loading: only the innermost
            // one still loading counts.
            for (int i = here.size() - 1; i >= 0 && within == null; i--) {
                Object w = here.get(i).get();
                if (w != null && loading.containsKey(w)) within = w;
                else here.remove(i);
            }
            loading.put(window, new ArrayList<Runnable>());
            if (within != null) madeWithin.put(window, new java.lang.ref.WeakReference<Object>(within));
        }
        here.add(new java.lang.ref.WeakReference<Object>(window));
    }

    /**
     * The window whose Load has not ended that the events of a control bound to owner wait for: the owner
     * itself, or a user control's window; null when none.
     */
    static Object loadingWindowOf(Object owner) {
        synchronized (loading) {
            if (loading.isEmpty()) return null;
            Object at = owner;
            while (at != null) {
                if (loading.containsKey(at)) return at;
                if (!(at instanceof Component) || at instanceof java.awt.Window) return null;
                Object up = ((Component) at).getParent();
                if (up == null) {
                    java.lang.ref.WeakReference<Object> within = madeWithin.get(at);
                    up = within == null ? null : within.get();
                }
                at = up;
            }
            return null;
        }
    }

    /** Runs then as the window's Load ends, on the thread that ran it; at once when it has ended. */
    static void afterLoad(Object window, Runnable then) {
        synchronized (loading) {
            List<Runnable> waiting = loading.get(window);
            if (waiting != null) {
                waiting.add(then);
                return;
            }
        }
        then.run();
    }

    private static void loadEnded(Object window) {
        List<java.lang.ref.WeakReference<Object>> here = makingHere.get();
        for (int i = here.size() - 1; i >= 0; i--) {
            if (here.get(i).get() == window) here.remove(i);
        }
        // What waits runs outside the lock: it only hands its event to the event thread.
        List<Runnable> waiting = loading.remove(window);
        if (waiting != null) {
            for (Runnable then : waiting) then.run();
        }
    }

    /**
     * Everything a window does once its designed controls exist: binds them, runs its Load handler and,
     * for automated runs, clicks the buttons the system property "zantro.test.click" names (comma
     * separated, "Name(index)" for array members) and, when "zantro.test.exit" is set, ends the program
     * once a window has clicked.
     */
    public static void loaded(final Object window, String... prefixes) {
        reportErrorsLeavingEvents();
        loadedWindows.add(window);
        bindControls(window);
        try {
            for (String prefix : prefixes) {
                try {
                    if (invokeHandler(window, prefix + "_Load")) break;
                } catch (ThreadDeath death) {
                    throw death;
                } catch (Throwable error) {
                    // An error that leaves the Load handler ends that event, as one that leaves any other:
                    // its message, and the window is made all the same, so that whatever made it goes on
                    // (the program's start, the procedure that showed it). A program built to be debugged
                    // gets here with every error of its Load handler, which has no handler of its own there.
                    reportErrorLeavingEvent(error);
                    break;
                }
            }
        } finally {
            loadEnded(window);
        }
        final String click = System.getProperty("zantro.test.click");
        if (click == null || click.isEmpty()) return;
        javax.swing.SwingUtilities.invokeLater(new Runnable() {
            public void run() {
                boolean clicked = false;
                for (String name : click.split(",")) {
                    Object control = namedControl(window, name.trim());
                    if (control instanceof javax.swing.AbstractButton) {
                        ((javax.swing.AbstractButton) control).doClick(0);
                        clicked = true;
                    }
                }
                // Each window clicks its own controls; the one that clicked ends the run.
                if (clicked && System.getProperty("zantro.test.exit") != null) {
                    System.out.flush();
                    System.exit(0);
                }
            }
        });
    }

    // --- changes of a shown window from the program's thread ---------------------------------------------
    //
    // The event thread paints a shown window's controls from their views, which some changes build anew (a
    // text control's lines for its font, a window's layout for its size): made on the program's thread while
    // the event thread paints, such a change fails the paint. The event thread makes them, in the order they
    // were first given, and the program's thread does not wait for it: it leaves the change's latest value in
    // a table, where its reads find it until the event thread has made it (a value given again before then
    // only replaces the one waiting). A read that the changes waiting could alter otherwise (a size that follows
    // a font) waits for them. Inside a change of a text's document (a Change handler the program's thread
    // runs) the document stays locked against the event thread, which could then never make it: there, on
    // the event thread itself and for a window not shown yet, it is made at once.
    private static final ThreadLocal<int[]> documentChanges = new ThreadLocal<int[]>() {
        protected int[] initialValue() { return new int[1]; }
    };

    /** A text control's document listener enters (+1) and leaves (-1) the program's reaction to a change. */
    static void documentChange(int step) { documentChanges.get()[0] += step; }

    /** Makes a change of a component the event thread is to make. */
    interface Setter<T> { void set(T value); }

    /** A property of a component: the key of its change waiting. */
    private static final class Waiting {
        final Component component;
        final String property;

        Waiting(Component component, String property) {
            this.component = component;
            this.property = property;
        }

        public boolean equals(Object o) {
            return o instanceof Waiting && ((Waiting) o).component == component && ((Waiting) o).property.equals(property);
        }

        public int hashCode() { return System.identityHashCode(component) * 31 + property.hashCode(); }
    }

    // The latest value of each change waiting, and the changes handed to the event thread and not yet made.
    private static final java.util.Map<Waiting, Object[]> waiting = new java.util.HashMap<Waiting, Object[]>();
    private static int unmade;

    private static boolean madeAtOnce(Component shown) {
        return !shown.isShowing() || java.awt.EventQueue.isDispatchThread() || documentChanges.get()[0] > 0;
    }

    /** Sets a property of a shown component to a value, on the event thread; at once where it may be. */
    static <T> void change(Component shown, String property, T value, final Setter<T> setter) {
        final Waiting key = new Waiting(shown, property);
        boolean now = madeAtOnce(shown);
        synchronized (waiting) {
            Object[] slot = waiting.get(key);
            if (now) {
                // The value made now is the latest: the one waiting is not made after it.
                if (slot != null) waiting.remove(key);
            } else if (slot != null) {
                slot[0] = value;
                return;
            } else {
                waiting.put(key, new Object[] {value});
                unmade++;
            }
        }
        if (now) {
            setter.set(value);
            return;
        }
        java.awt.EventQueue.invokeLater(new Runnable() {
            @SuppressWarnings("unchecked")
            public void run() {
                Object[] slot;
                synchronized (waiting) {
                    slot = waiting.remove(key);
                }
                try {
                    if (slot != null) setter.set((T) slot[0]);
                } finally {
                    synchronized (waiting) {
                        unmade--;
                    }
                }
            }
        });
    }

    /** The value of a property the program gave last: the one waiting for the event thread, else now's. */
    @SuppressWarnings("unchecked")
    static <T> T latest(Component c, String property, T now) {
        synchronized (waiting) {
            if (waiting.isEmpty()) return now;
            Object[] slot = waiting.get(new Waiting(c, property));
            return slot == null ? now : (T) slot[0];
        }
    }

    /** Waits until the event thread has made every change the program gave (not on the event thread). */
    static void settled() {
        synchronized (waiting) {
            if (unmade == 0) return;
        }
        if (java.awt.EventQueue.isDispatchThread() || documentChanges.get()[0] > 0) return;
        try {
            java.awt.EventQueue.invokeAndWait(new Runnable() {
                public void run() { }
            });
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        } catch (java.lang.reflect.InvocationTargetException e) {
            // an empty step fails nothing
        }
    }

    private static boolean reportingErrors;

    /**
     * An error that leaves an event procedure reaches the event thread, which would print a Java trace. A
     * procedure's own handler catches it where the program has one; a program built to be debugged has
     * none, so that the debugger stops at the error. Either way the program then does the same: the
     * message of the error, and the program goes on with its next event. So also for an exhausted stack
     * or heap: by the time the error reaches the event thread, its frames and what they held are gone.
     * Where even the message cannot be shown (the heap still full), its text goes to the standard error.
     */
    static synchronized void reportErrorsLeavingEvents() {
        if (reportingErrors) return;
        reportingErrors = true;
        Thread.setDefaultUncaughtExceptionHandler(new Thread.UncaughtExceptionHandler() {
            public void uncaughtException(Thread thread, Throwable error) {
                if (error instanceof ThreadDeath) return;
                reportErrorLeavingEvent(error);
            }
        });
    }

    /**
     * The message of an error that left an event procedure, or its text on the standard error where no
     * message can be shown (the heap still full).
     */
    static void reportErrorLeavingEvent(Throwable error) {
        try {
            VBA.Interaction.MsgBox(error);
        } catch (Throwable failed) {
            System.err.println(VBA.VBRuntimeError.messageOf(error));
        }
    }

    /** A control of the window by name, "Name" or "Name(index)" for a member of a control array. */
    static Object namedControl(Object window, String name) {
        int open = name.indexOf('(');
        if (open < 0 || !name.endsWith(")")) return fieldValue(window, name);
        Object array = fieldValue(window, name.substring(0, open));
        if (!(array instanceof VBA.VBArray)) return null;
        try {
            return ((VBA.VBArray) array).getValue(Integer.parseInt(name.substring(open + 1, name.length() - 1).trim()));
        } catch (RuntimeException e) {
            return null;
        }
    }

    static Object fieldValue(Object window, String name) {
        for (Class<?> c = window.getClass(); c != null; c = c.getSuperclass()) {
            for (Field f : c.getDeclaredFields()) {
                if (!f.getName().equalsIgnoreCase(name)) continue;
                try {
                    f.setAccessible(true);
                    return f.get(window);
                } catch (Exception e) {
                    return null;
                }
            }
        }
        return null;
    }

    /** The components of a container, for callers that walk a form. */
    public static List<Component> components(java.awt.Container c) {
        List<Component> list = new ArrayList<Component>();
        for (Component each : c.getComponents()) list.add(each);
        return list;
    }
}
