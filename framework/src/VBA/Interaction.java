package VBA;

import java.lang.reflect.Field;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;

/** Interaction with the user, late-bound calls and calls of outside libraries. */
public final class Interaction {
    private Interaction() {}

    /** The buttons and icons of MsgBox. */
    public static final int vbOKOnly = 0;
    public static final int vbAbortRetryIgnore = 2;
    public static final int vbRetryCancel = 5;
    public static final int vbDefaultButton1 = 0;
    public static final int vbDefaultButton2 = 256;
    public static final int vbDefaultButton3 = 512;
    public static final int vbDefaultButton4 = 768;
    public static final int vbMsgBoxHelpButton = 16384;
    public static final int vbMsgBoxSetForeground = 65536;
    public static final int vbMsgBoxRight = 524288;
    public static final int vbMsgBoxRtlReading = 1048576;
    public static final int vbApplicationModal = 0;
    public static final int vbSystemModal = 4096;
    public static final int vbAbort = 3;
    public static final int vbRetry = 4;
    public static final int vbIgnore = 5;
    // The first error number of a program's own errors (Err.Raise vbObjectError + n).
    public static final int vbObjectError = -2147221504;
    // Colours as RGB gives them (red in the low byte).
    public static final int vbBlack = 0x000000;
    public static final int vbRed = 0x0000FF;
    public static final int vbGreen = 0x00FF00;
    public static final int vbYellow = 0x00FFFF;
    public static final int vbBlue = 0xFF0000;
    public static final int vbMagenta = 0xFF00FF;
    public static final int vbCyan = 0xFFFF00;
    public static final int vbWhite = 0xFFFFFF;
    // The system colours, as classic Visual Basic numbers them: the top bit set and the colour's index, which
    // a colour property reads from the system palette.
    public static final int vbScrollBars = 0x80000000;
    public static final int vbDesktop = 0x80000001;
    public static final int vbActiveTitleBar = 0x80000002;
    public static final int vbInactiveTitleBar = 0x80000003;
    public static final int vbMenuBar = 0x80000004;
    public static final int vbWindowBackground = 0x80000005;
    public static final int vbWindowFrame = 0x80000006;
    public static final int vbMenuText = 0x80000007;
    public static final int vbWindowText = 0x80000008;
    public static final int vbTitleBarText = 0x80000009;
    public static final int vbActiveBorder = 0x8000000A;
    public static final int vbInactiveBorder = 0x8000000B;
    public static final int vbApplicationWorkspace = 0x8000000C;
    public static final int vbHighlight = 0x8000000D;
    public static final int vbHighlightText = 0x8000000E;
    public static final int vbButtonFace = 0x8000000F;
    public static final int vbButtonShadow = 0x80000010;
    public static final int vbGrayText = 0x80000011;
    public static final int vbButtonText = 0x80000012;
    public static final int vbInactiveCaptionText = 0x80000013;
    public static final int vb3DHighlight = 0x80000014;
    public static final int vb3DDKShadow = 0x80000015;
    public static final int vb3DLight = 0x80000016;
    public static final int vbInfoText = 0x80000017;
    public static final int vbInfoBackground = 0x80000018;
    public static final int vb3DFace = 0x8000000F;
    public static final int vb3DShadow = 0x80000010;
    // Window styles of Shell and file attributes of Dir and GetAttr.
    public static final int vbHide = 0;
    public static final int vbNormalFocus = 1;
    public static final int vbMinimizedFocus = 2;
    public static final int vbMaximizedFocus = 3;
    public static final int vbNormalNoFocus = 4;
    public static final int vbMinimizedNoFocus = 6;
    public static final int vbNormal = 0;
    public static final int vbReadOnly = 1;
    public static final int vbHidden = 2;
    public static final int vbSystem = 4;
    public static final int vbVolume = 8;
    public static final int vbDirectory = 16;
    public static final int vbArchive = 32;
    public static final int vbAlias = 64;
    // Three-state choices of the Format functions.
    public static final int vbTrue = -1;
    public static final int vbFalse = 0;
    public static final int vbUseDefault = -2;
    public static final int vbOKCancel = 1;
    public static final int vbYesNoCancel = 3;
    public static final int vbYesNo = 4;
    public static final int vbCritical = 16;
    public static final int vbQuestion = 32;
    public static final int vbExclamation = 48;
    public static final int vbInformation = 64;

    // The KeyCode of KeyDown and KeyUp for each key.
    public static final int vbKeyLButton = 1;
    public static final int vbKeyRButton = 2;
    public static final int vbKeyCancel = 3;
    public static final int vbKeyMButton = 4;
    public static final int vbKeyBack = 8;
    public static final int vbKeyTab = 9;
    public static final int vbKeyClear = 12;
    public static final int vbKeyReturn = 13;
    public static final int vbKeyShift = 16;
    public static final int vbKeyControl = 17;
    public static final int vbKeyMenu = 18;
    public static final int vbKeyPause = 19;
    public static final int vbKeyCapital = 20;
    public static final int vbKeyEscape = 27;
    public static final int vbKeySpace = 32;
    public static final int vbKeyPageUp = 33;
    public static final int vbKeyPageDown = 34;
    public static final int vbKeyEnd = 35;
    public static final int vbKeyHome = 36;
    public static final int vbKeyLeft = 37;
    public static final int vbKeyUp = 38;
    public static final int vbKeyRight = 39;
    public static final int vbKeyDown = 40;
    public static final int vbKeySelect = 41;
    public static final int vbKeyPrint = 42;
    public static final int vbKeyExecute = 43;
    public static final int vbKeySnapshot = 44;
    public static final int vbKeyInsert = 45;
    public static final int vbKeyDelete = 46;
    public static final int vbKeyHelp = 47;
    public static final int vbKeyA = 65;
    public static final int vbKeyB = 66;
    public static final int vbKeyC = 67;
    public static final int vbKeyD = 68;
    public static final int vbKeyE = 69;
    public static final int vbKeyF = 70;
    public static final int vbKeyG = 71;
    public static final int vbKeyH = 72;
    public static final int vbKeyI = 73;
    public static final int vbKeyJ = 74;
    public static final int vbKeyK = 75;
    public static final int vbKeyL = 76;
    public static final int vbKeyM = 77;
    public static final int vbKeyN = 78;
    public static final int vbKeyO = 79;
    public static final int vbKeyP = 80;
    public static final int vbKeyQ = 81;
    public static final int vbKeyR = 82;
    public static final int vbKeyS = 83;
    public static final int vbKeyT = 84;
    public static final int vbKeyU = 85;
    public static final int vbKeyV = 86;
    public static final int vbKeyW = 87;
    public static final int vbKeyX = 88;
    public static final int vbKeyY = 89;
    public static final int vbKeyZ = 90;
    public static final int vbKey0 = 48;
    public static final int vbKey1 = 49;
    public static final int vbKey2 = 50;
    public static final int vbKey3 = 51;
    public static final int vbKey4 = 52;
    public static final int vbKey5 = 53;
    public static final int vbKey6 = 54;
    public static final int vbKey7 = 55;
    public static final int vbKey8 = 56;
    public static final int vbKey9 = 57;
    public static final int vbKeyNumpad0 = 96;
    public static final int vbKeyNumpad1 = 97;
    public static final int vbKeyNumpad2 = 98;
    public static final int vbKeyNumpad3 = 99;
    public static final int vbKeyNumpad4 = 100;
    public static final int vbKeyNumpad5 = 101;
    public static final int vbKeyNumpad6 = 102;
    public static final int vbKeyNumpad7 = 103;
    public static final int vbKeyNumpad8 = 104;
    public static final int vbKeyNumpad9 = 105;
    public static final int vbKeyMultiply = 106;
    public static final int vbKeyAdd = 107;
    public static final int vbKeySeparator = 108;
    public static final int vbKeySubtract = 109;
    public static final int vbKeyDecimal = 110;
    public static final int vbKeyDivide = 111;
    public static final int vbKeyF1 = 112;
    public static final int vbKeyF2 = 113;
    public static final int vbKeyF3 = 114;
    public static final int vbKeyF4 = 115;
    public static final int vbKeyF5 = 116;
    public static final int vbKeyF6 = 117;
    public static final int vbKeyF7 = 118;
    public static final int vbKeyF8 = 119;
    public static final int vbKeyF9 = 120;
    public static final int vbKeyF10 = 121;
    public static final int vbKeyF11 = 122;
    public static final int vbKeyF12 = 123;
    public static final int vbKeyF13 = 124;
    public static final int vbKeyF14 = 125;
    public static final int vbKeyF15 = 126;
    public static final int vbKeyF16 = 127;
    public static final int vbKeyNumlock = 144;
    public static final int vbKeyScrollLock = 145;
    // The Button of MouseDown, MouseUp and MouseMove, and their Shift, also KeyDown's and KeyUp's.
    public static final int vbLeftButton = 1;
    public static final int vbRightButton = 2;
    public static final int vbMiddleButton = 4;
    public static final int vbShiftMask = 1;
    public static final int vbCtrlMask = 2;
    public static final int vbAltMask = 4;
    // Why a form is closed, the UnloadMode of QueryUnload.
    public static final int vbFormControlMenu = 0;
    public static final int vbFormCode = 1;
    public static final int vbAppWindows = 2;
    public static final int vbAppTaskManager = 3;
    public static final int vbFormMDIForm = 4;
    public static final int vbFormOwner = 5;
    // A form's WindowState (vbNormal, 0, above).
    public static final int vbMinimized = 1;
    public static final int vbMaximized = 2;
    // The Alignment of a Label, a CheckBox and an OptionButton.
    public static final int vbLeftJustify = 0;
    public static final int vbRightJustify = 1;
    public static final int vbCenter = 2;
    // The Value of a CheckBox.
    public static final int vbUnchecked = 0;
    public static final int vbChecked = 1;
    public static final int vbGrayed = 2;
    // The BorderStyle of a Form, a Dialog and an MDIForm (a Label's and a PictureBox's are 0 and 1).
    public static final int vbBSNone = 0;
    public static final int vbFixedSingle = 1;
    public static final int vbSizable = 2;
    public static final int vbFixedDouble = 3;
    public static final int vbFixedToolWindow = 4;
    public static final int vbSizableToolWindow = 5;
    // The Shape of a Shape.
    public static final int vbShapeRectangle = 0;
    public static final int vbShapeSquare = 1;
    public static final int vbShapeOval = 2;
    public static final int vbShapeCircle = 3;
    public static final int vbShapeRoundedRectangle = 4;
    public static final int vbShapeRoundedSquare = 5;
    // The FillStyle of a Shape: filled in its FillColor or not.
    public static final int vbFSSolid = 0;
    public static final int vbFSTransparent = 1;
    // The MultiSelect of a ListBox.
    public static final int vbMultiSelectNone = 0;
    public static final int vbMultiSelectSimple = 1;
    public static final int vbMultiSelectExtended = 2;
    // The Style of a ComboBox: a field with a list that drops down, a field above its list (which this
    // language shows as the first), a list to choose from.
    public static final int vbComboDropdown = 0;
    public static final int vbComboSimple = 1;
    public static final int vbComboDropdownList = 2;

    /** The answers MsgBox gives. */
    public static final int vbOK = 1;
    public static final int vbCancel = 2;
    public static final int vbYes = 6;
    public static final int vbNo = 7;

    // --- messages ------------------------------------------------------------------------------------

    /** Shows a message: a dialog when a display is present, a line on standard error without one. */
    public static int MsgBox(Object Prompt) { return MsgBox(Prompt, 0, ""); }

    public static int MsgBox(String Prompt) { return MsgBox(Prompt, 0, ""); }

    public static int MsgBox(VBVariant Prompt) { return MsgBox(Prompt, 0, ""); }

    public static int MsgBox(double Prompt) { return MsgBox(Values.numberText(Prompt, 15), 0, ""); }

    public static int MsgBox(Object Prompt, int Buttons) { return MsgBox(Prompt, Buttons, ""); }

    /** Buttons: 0 OK, 1 OK/Cancel, 3 Yes/No/Cancel, 4 Yes/No (plus 16 critical, 32 question, 48 warning, 64 information). */
    public static int MsgBox(Object Prompt, int Buttons, String Title) {
        if (Prompt instanceof Throwable) {
            // A window of the program's own (a Java window) made without a display ends it as one of its
            // forms does: with the reason, not the host's words.
            String problem = VBRuntimeError.wantsDisplay((Throwable) Prompt) ? VBRuntimeError.displayProblem(true) : null;
            if (problem != null) VBRuntimeError.endWithoutDisplay(problem);
            Prompt = VBRuntimeError.caught((Throwable) Prompt);
            errorReported();
        }
        String text = Prompt instanceof Throwable ? VBRuntimeError.messageOf((Throwable) Prompt) : Values.toStr(Prompt);
        if (noDisplay()) {
            System.err.println(Title == null || Title.isEmpty() ? text : Title + ": " + text);
            System.err.flush();
            int kind = Buttons & 7;
            return kind == 3 || kind == 4 ? vbYes : vbOK;
        }
        return dialog(text, Buttons, Title == null || Title.isEmpty() ? defaultTitle() : Title);
    }

    /**
     * A box without a title of its own carries the project's: the one the IDE's runs name, else the one the
     * built jar that holds the main class carries; else "Zantro".
     */
    private static String defaultTitle() {
        String title = System.getProperty("zantro.title");
        if (title != null && !title.isEmpty()) return title;
        title = PackagedTitle.TITLE;
        return title == null || title.isEmpty() ? "Zantro" : title;
    }

    /** The title in the manifest of the jar that holds the main class, read once at the first box. */
    private static final class PackagedTitle {
        static final String TITLE = read();

        private static String read() {
            try {
                java.util.jar.Manifest manifest = null;
                String command = System.getProperty("sun.java.command", "");
                String classPath = System.getProperty("java.class.path", "");
                if (classPath.endsWith(".jar") && command.startsWith(classPath)) {
                    // Started with -jar: the class path is that jar alone.
                    try (java.util.jar.JarFile jar = new java.util.jar.JarFile(classPath)) {
                        manifest = jar.getManifest();
                    }
                } else {
                    int end = command.indexOf(' ');
                    String mainClass = end < 0 ? command : command.substring(0, end);
                    java.net.URL url = ClassLoader.getSystemResource(mainClass.replace('.', '/') + ".class");
                    if (url != null && "jar".equals(url.getProtocol())) {
                        java.net.JarURLConnection jar = (java.net.JarURLConnection) url.openConnection();
                        manifest = jar.getManifest();
                    }
                }
                return manifest == null ? null : manifest.getMainAttributes().getValue("Zantro-Title");
            } catch (Exception unreadable) {
                return null;  // no title of the project: the box carries the framework's
            }
        }
    }

    private static volatile boolean failedExit;
    private static boolean exitWatched;

    /**
     * A procedure's own handler reports an error nothing else caught: the error is shown and the procedure
     * returns, but the program then ends with a failure status, not the status of a successful run. Only a
     * flag is set here: this may run in the deepest frame of a recursion that ran out of stack, where
     * the class that keeps the shutdown hooks could not start.
     */
    private static void errorReported() {
        failedExit = true;
        watchExitStatus();
    }

    /** Has the run end with status 1 once an error was reported (done when the program starts). */
    static synchronized void watchExitStatus() {
        if (exitWatched) return;
        try {
            Runtime.getRuntime().addShutdownHook(new Thread() {
                @Override
                public void run() {
                    if (!failedExit) return;
                    System.out.flush();
                    System.err.flush();
                    Runtime.getRuntime().halt(1);
                }
            });
        } catch (IllegalStateException ending) {
            // The program is ending already (an event or a thread its start made called System.exit before
            // main began, or an error is reported while it ends): the run ends with the status exit gave,
            // and this is no error of the program's.
        }
        exitWatched = true;
    }

    /**
     * An error that leaves the procedure the program started with (a program built to be debugged has no
     * handler of its own there, so that the debugger stops at the error) ends its thread with the
     * language's message, as the procedure's own handler reports it otherwise, and the run ends with a
     * failure status; the runtime would print a Java trace. Set on the thread that runs the start, whichever
     * it is.
     */
    static void reportErrorsLeavingTheStart() {
        Thread.currentThread().setUncaughtExceptionHandler(new Thread.UncaughtExceptionHandler() {
            public void uncaughtException(Thread thread, Throwable error) {
                if (error instanceof ThreadDeath) return;
                MsgBox(error);
            }
        });
    }

    /**
     * Whether boxes cannot be shown: no display is set, or the one set does not answer. Messages and
     * questions then go to the standard streams.
     */
    private static boolean noDisplay() {
        return java.awt.GraphicsEnvironment.isHeadless() || VBRuntimeError.displayProblem(false) != null;
    }

    private static int dialog(String text, int buttons, String title) {
        int kind = buttons & 7;
        int icon;
        switch (buttons & 0x70) {
            case 16: icon = javax.swing.JOptionPane.ERROR_MESSAGE; break;
            case 32: icon = javax.swing.JOptionPane.QUESTION_MESSAGE; break;
            case 48: icon = javax.swing.JOptionPane.WARNING_MESSAGE; break;
            case 64: icon = javax.swing.JOptionPane.INFORMATION_MESSAGE; break;
            default: icon = javax.swing.JOptionPane.PLAIN_MESSAGE; break;
        }
        if (kind == 0) {
            javax.swing.JOptionPane.showMessageDialog(null, text, title, icon);
            return vbOK;
        }
        int options = kind == 1 ? javax.swing.JOptionPane.OK_CANCEL_OPTION
            : kind == 4 ? javax.swing.JOptionPane.YES_NO_OPTION : javax.swing.JOptionPane.YES_NO_CANCEL_OPTION;
        int r = javax.swing.JOptionPane.showConfirmDialog(null, text, title, options, icon);
        if (kind == 1) return r == javax.swing.JOptionPane.OK_OPTION ? vbOK : vbCancel;
        if (r == javax.swing.JOptionPane.YES_OPTION) return vbYes;
        if (r == javax.swing.JOptionPane.NO_OPTION) return vbNo;
        return vbCancel;
    }

    private static java.io.BufferedReader input;

    /** One reader for all questions, so that lines it has read ahead are not lost. */
    private static synchronized java.io.BufferedReader input() {
        if (input == null) input = new java.io.BufferedReader(new java.io.InputStreamReader(System.in));
        return input;
    }

    /** Asks for a line of text: a dialog on a display, standard input without one ("" at its end). */
    public static String InputBox(String prompt) { return InputBox(prompt, "", ""); }

    public static String InputBox(String prompt, String title, String defaultText) {
        if (noDisplay()) {
            System.err.print(prompt == null ? "" : prompt + " ");
            System.err.flush();
            try {
                String line = input().readLine();
                return line == null ? "" : line;
            } catch (java.io.IOException e) {
                return "";
            }
        }
        Object r = javax.swing.JOptionPane.showInputDialog(null, prompt, title == null || title.isEmpty() ? defaultTitle() : title,
            javax.swing.JOptionPane.QUESTION_MESSAGE, null, null, defaultText);
        return r == null ? "" : r.toString();
    }

    public static String InputBox(String prompt, String title) { return InputBox(prompt, title, ""); }

    /**
     * InputBox with the place of the dialog's left edge (xpos) and top (ypos) on the screen, in twips (15 to
     * a pixel); without ypos the dialog stands a third of the way down the screen.
     */
    public static String InputBox(String prompt, String title, String defaultText, int xpos) {
        java.awt.Dimension screen = noDisplay() ? new java.awt.Dimension()
            : java.awt.Toolkit.getDefaultToolkit().getScreenSize();
        return InputBox(prompt, title, defaultText, xpos, screen.height / 3 * 15);
    }

    public static String InputBox(String prompt, String title, String defaultText, int xpos, int ypos) {
        if (noDisplay()) return InputBox(prompt, title, defaultText);
        javax.swing.JOptionPane pane = new javax.swing.JOptionPane(prompt, javax.swing.JOptionPane.QUESTION_MESSAGE,
            javax.swing.JOptionPane.OK_CANCEL_OPTION);
        pane.setWantsInput(true);
        pane.setInitialSelectionValue(defaultText);
        javax.swing.JDialog dialog = pane.createDialog(null, title == null || title.isEmpty() ? defaultTitle() : title);
        dialog.setLocation(xpos / 15, ypos / 15);
        pane.selectInitialValue();
        dialog.setVisible(true);
        dialog.dispose();
        Object answer = pane.getValue();
        Object r = pane.getInputValue();
        boolean ok = answer instanceof Integer && (Integer) answer == javax.swing.JOptionPane.OK_OPTION;
        return !ok || r == null || r == javax.swing.JOptionPane.UNINITIALIZED_VALUE ? "" : r.toString();
    }

    /** The true or the false part by the condition. */
    public static VBVariant IIf(boolean condition, VBVariant whenTrue, VBVariant whenFalse) {
        VBVariant r = condition ? whenTrue : whenFalse;
        return r == null ? new VBVariant() : r;
    }

    /** The value of an environment variable, "" when it is not set. */
    public static String Environ(String name) {
        String v = name == null ? null : System.getenv(name);
        return v == null ? "" : v;
    }
    public static String Environ$(String name) { return Environ(name); }

    /** The folder the program was started in (Linux has no drives to ask about). */
    public static String CurDir() { return System.getProperty("user.dir", ""); }
    public static String CurDir$() { return CurDir(); }

    public static void Beep() { java.awt.Toolkit.getDefaultToolkit().beep(); }

    public static void DoEvents() { Thread.yield(); }

    // --- calls by name -------------------------------------------------------------------------------

    /**
     * Calls the member of that name (letter case ignored) on the receiver with the given arguments and
     * gives its result as a Variant (Empty for a Sub). A property P is found through its procedures too;
     * with no method of that name a public field is read (an element of its array with arguments).
     */
    public static VBVariant CallByName(Object receiver, String name, VBParamArray args) {
        if (args == null || args.length() == 0) return CallByName(receiver, name);
        return call(receiver, name, args.values(), kinds(args), 0);
    }

    public static VBVariant CallByName(VBVariant receiver, String name, VBParamArray args) {
        return CallByName((Object) receiver, name, args);
    }

    public static VBVariant CallByName(Object receiver, String name, VBArrayVariant args) {
        return call(receiver, name, values(args));
    }

    public static VBVariant CallByName(VBVariant receiver, String name, VBArrayVariant args) {
        return call(receiver, name, values(args));
    }

    /** CallByName without arguments (also a late-bound call without them: o.Name, o.toString()). */
    public static VBVariant CallByName(Object receiver, String name) {
        // Kept small, so that the JVM's compiler takes it into the caller and makes o.toString() of an object
        // whose only toString is Java's about as cheap as the plain call.
        Object target = Values.plain(receiver);
        if (target != null && "toString".equalsIgnoreCase(name) && PLAIN_TO_STRING.get(target.getClass())) {
            return VBVariant.valueOf(target.toString());
        }
        return call(receiver, name, new Object[0]);
    }

    /** The kinds of call a program names in CallByName(object, name, kind, arguments...). */
    public static final int vbMethod = 1;
    public static final int vbGet = 2;
    public static final int vbLet = 4;
    public static final int vbSet = 8;

    /** CallByName as a program writes it: the receiver, the name, the kind of call and up to four arguments. */
    public static VBVariant CallByName(Object receiver, String name, int callType) {
        return byKind(receiver, name, callType, new Object[0], null);
    }

    public static VBVariant CallByName(Object receiver, String name, int callType, VBVariant a) {
        return byKind(receiver, name, callType, new Object[] {Values.plain(a)}, LateArguments.kindsOf(new VBVariant[] {a}));
    }

    public static VBVariant CallByName(Object receiver, String name, int callType, VBVariant a, VBVariant b) {
        return byKind(receiver, name, callType, new Object[] {Values.plain(a), Values.plain(b)}, LateArguments.kindsOf(new VBVariant[] {a, b}));
    }

    public static VBVariant CallByName(Object receiver, String name, int callType, VBVariant a, VBVariant b, VBVariant c) {
        return byKind(receiver, name, callType, new Object[] {Values.plain(a), Values.plain(b), Values.plain(c)}, LateArguments.kindsOf(new VBVariant[] {a, b, c}));
    }

    public static VBVariant CallByName(Object receiver, String name, int callType, VBVariant a, VBVariant b, VBVariant c,
                                       VBVariant d) {
        return byKind(receiver, name, callType, new Object[] {Values.plain(a), Values.plain(b), Values.plain(c), Values.plain(d)}, LateArguments.kindsOf(new VBVariant[] {a, b, c, d}));
    }

    /**
     * CallByName with any number of arguments after the kind of call. A receiver held in a Variant has a
     * form of its own: the late calls' form, which has no kind of call, would fit it closer and take the kind
     * for the first argument.
     */
    public static VBVariant CallByName(Object receiver, String name, int callType, VBParamArray args) {
        if (args == null) return byKind(receiver, name, callType, new Object[0], null);
        return byKind(receiver, name, callType, args.values(), kinds(args));
    }

    public static VBVariant CallByName(VBVariant receiver, String name, int callType, VBParamArray args) {
        return CallByName((Object) receiver, name, callType, args);
    }

    private static VBVariant byKind(Object receiver, String name, int callType, Object[] args, String kinds) {
        if (callType != vbMethod && callType != vbGet && callType != vbLet && callType != vbSet) {
            throw VBRuntimeError.invalidCall("CallByName call type " + callType);
        }
        return call(receiver, name, args, kinds, callType);
    }

    // The arguments' types as the late-bound call told them, else those of their values (CallByName's).
    private static String kinds(VBParamArray args) {
        String told = args.kinds();
        if (told != null) return told;
        VBVariant[] held = new VBVariant[args.length()];
        for (int i = 0; i < held.length; i++) held[i] = args.valueOfVar(i);
        return LateArguments.kindsOf(held);
    }

    /**
     * A late-bound store with arguments (o.item(1) = 9, o.list(2) = 7 on an Object or a Variant), the value
     * after the arguments: the Property Let (or Set) that takes them all, else the element of the array a
     * public field of the name holds. A method's result (a function's, a Java method's) takes no store:
     * error 438, as CallByName gives it.
     */
    public static void storeByName(Object receiver, String name, int callType, VBParamArray args) {
        call(receiver, name, args.values(), kinds(args), callType);
    }

    private static Object[] values(VBArray args) {
        if (args == null) return new Object[0];
        Object[] r = new Object[args.length()];
        for (int i = 0; i < r.length; i++) r[i] = args.valueOfVar(i + args.getLBound(1)).getValue();
        return r;
    }

    private static VBVariant call(Object receiver, String name, Object[] args) { return call(receiver, name, args, 0); }

    private static VBVariant call(Object receiver, String name, Object[] args, int callType) {
        return call(receiver, name, args, LateArguments.kindsOf(args), callType);
    }

    /**
     * The call of the kind named (0 for any): a Property Let or Set is not its Property Get of as many
     * arguments, nor the Get its Let. With no method of that name a public field is read (an element of
     * the array it holds, with arguments) or, by a Let or Set, written. The kinds name the arguments' types
     * in the language as the compiler writes them (LateArguments).
     */
    private static VBVariant call(Object receiver, String name, Object[] args, String kinds, int callType) {
        Object target = Values.plain(receiver);
        if (target == null) throw new VBRuntimeError(VBRuntimeError.OBJECT_NOT_SET, VBRuntimeError.OBJECT_NOT_SET_TEXT);
        if (name == null || name.isEmpty()) throw VBRuntimeError.invalidCall("CallByName without a name");
        final boolean store = callType == vbLet || callType == vbSet;
        final boolean indexedStore = store && args.length > 1;
        final String property = "$" + name;
        Method best = null;
        Object[] bestGiven = null;
        LateArguments.Fit bestFit = null;
        // With arguments, the first method of the name without parameters that gives a value, for o.list(1).
        Method arrayReader = null;
        // Only the members of the name that stand nearest are looked at, whatever parameters the others take.
        final int nearest = nearest(target.getClass(), name);
        for (Method m : nearest == FIELD_NEAREST ? new Method[0] : members(target)) {
            String n = m.getName();
            if (!n.equalsIgnoreCase(name) && !n.equalsIgnoreCase(property) && !apartName(n).equalsIgnoreCase(name)) continue;
            if (standing(m.getDeclaringClass(), n) != nearest) continue;
            // A store with arguments goes into a Property Let or Set (which gives nothing back) or an
            // element, never to a function that takes the value as one more argument (a list's set for
            // o.set(0) = 5).
            if (indexedStore && m.getReturnType() != void.class) continue;
            Class<?>[] types = m.getParameterTypes();
            // A procedure of the program with a ParamArray takes the arguments left over packed into it.
            boolean packs = args.length >= types.length - 1 && takesParamArray(m, types);
            if (types.length != args.length && !packs) {
                if (types.length == 0 && arrayReader == null && m.getReturnType() != void.class) arrayReader = m;
                continue;
            }
            if (n.startsWith("$") && callType != 0 && callType != vbMethod
                && (m.getReturnType() == void.class) == (callType == vbGet)) {
                continue;
            }
            Object[] given = packs ? packed(args, types.length - 1) : args;
            // The overload a typed call of the same arguments would take.
            LateArguments.Fit fit = LateArguments.fit(m, types, given, kinds, packs);
            if (fit == null) continue;
            boolean alike = best != null && !fit.betterThan(bestFit) && !bestFit.betterThan(fit);
            // Of two that fit alike the object's own comes first: a procedure of the program spelt like one of
            // Java's in another case (Wait), or kept apart from the window's own ($setSize), is the one meant.
            boolean ownerFirst = alike && m.getDeclaringClass() != best.getDeclaringClass()
                && best.getDeclaringClass().isAssignableFrom(m.getDeclaringClass());
            if (best == null || fit.betterThan(bestFit) || ownerFirst || alike && LateArguments.firstOfAlike(m, best)) {
                best = m;
                bestGiven = given;
                bestFit = fit;
            }
        }
        if (best != null) {
            Class<?>[] types = best.getParameterTypes();
            return invoke(best, target, LateArguments.converted(best, types, bestGiven, kinds, bestFit.packed, members(target)));
        }
        // o.list(1) of a property or function without parameters reads an element of the array it gives.
        if (arrayReader != null && !store) return element(invoke(arrayReader, target, new Object[0]), args);
        Field f = target instanceof IVBArray ? null : field(target.getClass(), name);
        if (f != null && (args.length == 0 || !store)) {
            try {
                // o.list(1) reads an element of the array the field holds (an object that is Nothing too).
                Object value = f.get(target);
                VBVariant held = lateResult(VBCurrency.isField(f) ? VBCurrency.of((Long) value) : value);
                return args.length == 0 ? held : element(held, args);
            } catch (IllegalAccessException e) {
                throw new VBRuntimeError(VBRuntimeError.MISSING_MEMBER, "Object doesn't support this property or method: " + name, e);
            }
        }
        if (f != null && indexedStore) {
            try {
                storeElement(VBVariant.valueOf(f.get(target)), args, callType);
                return new VBVariant();
            } catch (IllegalAccessException e) {
                throw new VBRuntimeError(VBRuntimeError.MISSING_MEMBER, "Object doesn't support this property or method: " + name, e);
            }
        }
        if (f != null && args.length == 1 && !Modifier.isFinal(f.getModifiers())) {
            try {
                f.set(target, VBCurrency.isField(f) ? Long.valueOf(Conversion.curOf(args[0])) : convert(args[0], f.getType()));
                return new VBVariant();
            } catch (IllegalAccessException e) {
                throw new VBRuntimeError(VBRuntimeError.MISSING_MEMBER, "Object doesn't support this property or method: " + name, e);
            }
        }
        // The class as the program names it (ArrayList, not java.util.ArrayList).
        throw new VBRuntimeError(VBRuntimeError.MISSING_MEMBER, "Object doesn't support this property or method: "
            + Conversion.TypeName(target) + "." + name);
    }

    // Whether a class has no member named toString in any letter case but Java's own toString() (a Java
    // object, a class of the program without one of its own): for it a late-bound o.toString() would find
    // just that method, so it is called as it is, without the search through the class's members that makes
    // most of a late-bound call's cost (o.toString() is common).
    private static final ClassValue<Boolean> PLAIN_TO_STRING = new ClassValue<Boolean>() {
        @Override
        protected Boolean computeValue(Class<?> c) {
            Method only = null;
            for (Method m : MEMBERS.get(c)) {
                String n = m.getName();
                if (!n.equalsIgnoreCase("toString") && !n.equalsIgnoreCase("$toString")) continue;
                if (only != null) return false;
                only = m;
            }
            return only != null && only.getName().equals("toString") && only.getParameterTypes().length == 0
                && only.getReturnType() == String.class && field(c, "toString") == null;
        }
    };

    // --- which member a name finds ---------------------------------------------------------------------

    private static final int PROGRAMS = 0;
    private static final int CLASSICS = 1;
    private static final int JAVAS = 2;
    // What the build writes into a class or calls on it for itself (its event connectors, a window's
    // set-up): no name of the program finds it.
    private static final int BUILDS_OWN = -1;
    // The name finds a field of the program (a variable, a control) before any method.
    private static final int FIELD_NEAREST = -2;

    /**
     * Where a member stands as a name looks for it: what the program declares first, then classic's own
     * members the framework gives under their classic names (a form's Caption, Show), then what Java gives.
     */
    private static int standing(Class<?> declaring, String name) {
        String c = declaring.getName();
        if (c.startsWith("VB.") || c.startsWith("VBA.")) {
            if (name.equals("fireLoaded")) return BUILDS_OWN;
            String n = apartName(name);
            return !n.isEmpty() && Character.isUpperCase(n.charAt(0)) ? CLASSICS : JAVAS;
        }
        ClassLoader loader = declaring.getClassLoader();
        if (loader == null || loader == ClassLoader.getSystemClassLoader().getParent()) return JAVAS;
        return c.indexOf('$') >= 0 && CONNECTOR.get(declaring) ? BUILDS_OWN : PROGRAMS;
    }

    // Whether a class is an event connector the build wrote (it holds the object its events go to in
    // "$Owner"): a nested class of a program or of a library on the class path is theirs as any other.
    private static final ClassValue<Boolean> CONNECTOR = new ClassValue<Boolean>() {
        @Override
        protected Boolean computeValue(Class<?> c) {
            for (Field f : c.getDeclaredFields()) {
                if (f.getName().equals("$Owner")) return true;
            }
            return false;
        }
    };

    /** A name without the "$" that keeps a procedure apart from the window's own or marks a property's. */
    private static String apartName(String name) {
        int i = 0;
        while (i < name.length() - 1 && name.charAt(i) == '$') i++;
        return name.substring(i);
    }

    // The nearest standing of the members each name finds on a class, worked out once per class and name.
    private static final ClassValue<java.util.concurrent.ConcurrentHashMap<String, Integer>> NEAREST =
        new ClassValue<java.util.concurrent.ConcurrentHashMap<String, Integer>>() {
            @Override
            protected java.util.concurrent.ConcurrentHashMap<String, Integer> computeValue(Class<?> c) {
                return new java.util.concurrent.ConcurrentHashMap<String, Integer>();
            }
        };

    private static int nearest(Class<?> c, String name) {
        java.util.concurrent.ConcurrentHashMap<String, Integer> known = NEAREST.get(c);
        Integer found = known.get(name);
        if (found != null) return found;
        int best = JAVAS + 1;
        for (Method m : MEMBERS.get(c)) {
            if (!apartName(m.getName()).equalsIgnoreCase(name)) continue;
            int s = standing(m.getDeclaringClass(), m.getName());
            if (s >= 0 && s < best) best = s;
        }
        Field f = IVBArray.class.isAssignableFrom(c) ? null : field(c, name);
        // A field of a class the build made (a record's member) is the program's too.
        if (f != null && Math.max(standing(f.getDeclaringClass(), f.getName()), PROGRAMS) < best) best = FIELD_NEAREST;
        known.put(name, best);
        return best;
    }

    // The procedures of each class of the program whose last parameter is a ParamArray, by name: the class
    // lists them in its static text "$ParamArray" (looked for among its fields, not asked for by name, as
    // the Currency list is).
    private static final ClassValue<java.util.Set<String>> PARAM_ARRAYS = new ClassValue<java.util.Set<String>>() {
        @Override
        protected java.util.Set<String> computeValue(Class<?> c) {
            java.util.Set<String> names = new java.util.HashSet<String>();
            for (Field f : c.getDeclaredFields()) {
                if (!f.getName().equals("$ParamArray") || f.getType() != String.class) continue;
                try {
                    f.setAccessible(true);
                    names.addAll(java.util.Arrays.asList(((String) f.get(null)).split(";")));
                } catch (ReflectiveOperationException | RuntimeException e) {
                    return names;
                }
            }
            return names;
        }
    };

    private static boolean takesParamArray(Method m, Class<?>[] types) {
        return types.length > 0 && types[types.length - 1] == VBArrayVariant.class
            && PARAM_ARRAYS.get(m.getDeclaringClass()).contains(m.getName());
    }

    /** The arguments before the ParamArray as they are, then the rest packed into one argument array. */
    private static Object[] packed(Object[] args, int fixed) {
        Object[] r = new Object[fixed + 1];
        System.arraycopy(args, 0, r, 0, fixed);
        VBParamArray rest = VBArray.createParamArray(args.length - fixed - 1);
        for (int i = fixed; i < args.length; i++) rest.setValueVar(i - fixed, VBVariant.valueOf(args[i]));
        r[fixed] = rest;
        return r;
    }

    /** The element of the array a value holds at the indexes given, the first index the innermost. */
    private static VBVariant element(VBVariant held, Object[] indexes) {
        IVBArray array = held.toArray();
        if (array.getDimensions() != indexes.length) throw new VBRuntimeError(VBRuntimeError.SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range");
        for (int i = indexes.length - 1; i > 0; i--) array = (IVBArray) array.getFromDimension(Values.toInt(indexes[i]));
        return array.valueOfVar(Values.toInt(indexes[0]));
    }

    /** Stores the last value into the element at the indexes before it, the first index the innermost. */
    private static void storeElement(VBVariant held, Object[] indexesAndValue, int callType) {
        IVBArray array = held.toArray();
        int last = indexesAndValue.length - 1;
        if (array.getDimensions() != last) throw new VBRuntimeError(VBRuntimeError.SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range");
        for (int i = last - 1; i > 0; i--) array = (IVBArray) array.getFromDimension(Values.toInt(indexesAndValue[i]));
        Object value = indexesAndValue[last];
        // Set of Nothing makes a Variant element hold Nothing; a value without Set is the value itself.
        array.setValueVar(Values.toInt(indexesAndValue[0]), callType == vbSet ? VBVariant.valueOf(value) : new VBVariant(value));
    }

    // The public methods a late-bound call may reach on a class, its own and those it inherits, without the
    // framework's own methods of the classes that carry the language's values (a Variant, an array, a
    // record's and an Enum's base class): a call names a member of the value, never of its carrier.
    private static final ClassValue<Method[]> MEMBERS = new ClassValue<Method[]>() {
        @Override
        protected Method[] computeValue(Class<?> c) {
            if (IVBArray.class.isAssignableFrom(c)) return new Method[0];
            java.util.List<Method> own = new java.util.ArrayList<Method>();
            for (Method m : c.getMethods()) if (!carriersOwn(m.getDeclaringClass())) own.add(m);
            return own.toArray(new Method[0]);
        }
    };

    private static boolean carriersOwn(Class<?> c) {
        return c == VBVariant.class || c == VBTypeClass.class || c == VBEnumClass.class || IVBArray.class.isAssignableFrom(c);
    }

    // An array of the program has no members of its own: a late-bound call on it finds none.
    private static Method[] members(Object target) { return MEMBERS.get(target.getClass()); }

    /**
     * What a late-bound call gives, as a Variant holds it: a Java array as an array of the language (its
     * elements as the typed road gives them), as a Variant takes one that a method returns.
     */
    private static VBVariant lateResult(Object r) {
        if (r == null || !r.getClass().isArray()) return VBVariant.valueOf(r);
        return new VBVariant((Object) languageArray(r));
    }

    private static VBArray languageArray(Object r) {
        if (r instanceof int[]) return VBArray.createVBArray((int[]) r);
        if (r instanceof long[]) return VBArray.createVBArray((long[]) r);
        if (r instanceof double[]) return VBArray.createVBArray((double[]) r);
        if (r instanceof float[]) return VBArray.createVBArray((float[]) r);
        if (r instanceof boolean[]) return VBArray.createVBArray((boolean[]) r);
        if (r instanceof byte[]) return VBArray.createVBArray((byte[]) r);
        if (r instanceof char[]) return VBArray.createVBArray((char[]) r);
        if (r instanceof String[]) return VBArray.createVBArray((String[]) r);
        if (r instanceof java.util.Date[]) return VBArray.createVBArray((java.util.Date[]) r);
        if (r instanceof Object[]) return VBArray.createVBArray((Object[]) r);
        return VBArray.createVBArray(r);
    }

    private static Field field(Class<?> c, String name) {
        for (Field f : c.getFields()) if (f.getName().equalsIgnoreCase(name)) return f;
        return null;
    }

    private static VBVariant invoke(Method m, Object target, Object[] args) {
        m = publicVersion(m, target.getClass());
        try {
            Object r = m.invoke(target, args);
            if (m.getReturnType() == long.class && VBCurrency.isPlace(m, "r")) r = VBCurrency.of((Long) r);
            return m.getReturnType() == void.class ? new VBVariant() : lateResult(r);
        } catch (InvocationTargetException e) {
            // What the method raised reaches the program as it would from a typed call of the method, a
            // checked exception too: the reflection that carried the call stays out of it.
            throw Interaction.<RuntimeException>raised(e.getCause());
        } catch (IllegalAccessException e) {
            throw new VBRuntimeError(VBRuntimeError.MISSING_MEMBER, "Object doesn't support this property or method: " + m.getName(), e);
        }
    }

    @SuppressWarnings("unchecked")
    private static <T extends Throwable> T raised(Throwable t) throws T {
        throw (T) t;
    }

    /**
     * The same method as declared by a public class or interface, since a method of a class that is not
     * public (such as a collection the class library hands out) cannot be called through that class.
     */
    private static Method publicVersion(Method m, Class<?> c) {
        if (Modifier.isPublic(m.getDeclaringClass().getModifiers())) return m;
        for (Class<?> k = c; k != null; k = k.getSuperclass()) {
            if (Modifier.isPublic(k.getModifiers())) {
                try {
                    return k.getMethod(m.getName(), m.getParameterTypes());
                } catch (NoSuchMethodException e) {
                    // look further up
                }
            }
            for (Class<?> i : k.getInterfaces()) {
                Method found = publicVersion(m, i);
                if (found != m) return found;
            }
        }
        try {
            m.setAccessible(true);
        } catch (RuntimeException e) {
            // left as it is: the call then reports the missing access
        }
        return m;
    }

    private static Object convert(Object v, Class<?> type) {
        if (type == VBVariant.class) return VBVariant.valueOf(v);
        if (type == int.class || type == Integer.class) return Values.toInt(v);
        if (type == long.class || type == Long.class) return Values.toLong(v);
        if (type == double.class || type == Double.class) return Values.toDouble(v);
        if (type == float.class || type == Float.class) return Conversion.single(Values.toDouble(v));
        if (type == short.class || type == Short.class) return (short) Values.toInt(v);
        if (type == byte.class || type == Byte.class) return Conversion.CByte(v);
        if (type == boolean.class || type == Boolean.class) return Values.toBool(v);
        if (type == char.class || type == Character.class) {
            Object p = Values.plain(v);
            if (p instanceof Character) return p;
            String s = Values.toStr(p);
            return s.isEmpty() ? (char) 0 : s.charAt(0);
        }
        if (type == String.class) return Values.toStr(v);
        if (type == java.util.Date.class) return Values.toDate(v);
        if (v == null || type.isInstance(v)) return v;
        throw VBRuntimeError.typeMismatch(v);
    }

    // --- outside libraries ---------------------------------------------------------------------------

    /**
     * A call of a function declared from an outside (Windows) library. No such library can be called on this
     * platform, so the call is a run-time error that names the library and the function.
     */
    public static VBVariant NativeCall(String library, String function) {
        throw new VBRuntimeError(VBRuntimeError.MISSING_LIBRARY, "Can't call \"" + function + "\" of the library \"" + library
            + "\": outside libraries can only be called on Windows");
    }

    public static VBVariant NativeCall(String library, String function, VBParamArray args) { return NativeCall(library, function); }

    public static VBVariant NativeCall(String library, String function, VBArrayVariant args) { return NativeCall(library, function); }
}
