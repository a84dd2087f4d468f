package VBA;

/** A run-time error of a program, with the error number the language's Err object knows it by. */
public class VBRuntimeError extends RuntimeException {
    public static final int INVALID_CALL = 5;
    public static final int OVERFLOW = 6;
    public static final int OUT_OF_MEMORY = 7;
    public static final int SUBSCRIPT_OUT_OF_RANGE = 9;
    public static final int DIVISION_BY_ZERO = 11;
    public static final int TYPE_MISMATCH = 13;
    public static final int OUT_OF_STACK_SPACE = 28;
    public static final int OBJECT_NOT_SET = 91;
    public static final int INVALID_PATTERN = 93;
    public static final int INVALID_PROPERTY_VALUE = 380;
    public static final int INVALID_PROPERTY_ARRAY_INDEX = 381;
    public static final int MISSING_MEMBER = 438;
    public static final int MISSING_LIBRARY = 48;

    // A constant the Java compiler puts in place: it gives the class no static initialiser (see caught).
    static final String OBJECT_NOT_SET_TEXT = "Object variable or With block variable not set";

    private final int number;

    public VBRuntimeError(int number, String description) {
        super(description);
        this.number = number;
    }

    public VBRuntimeError(int number, String description, Throwable cause) {
        super(description, cause);
        this.number = number;
    }

    // Made where the stack or the heap has just run out: without a stack trace, which would take both. Also
    // the language's error of a Java error, whose own trace (the cause's) says where it was raised.
    private VBRuntimeError(int number, String description, Throwable cause, boolean noTrace) {
        super(description, cause, false, false);
        this.number = number;
    }

    public int getNumber() { return number; }

    /**
     * What an On Error handler receives for a caught exception: a Java error of the table below is the
     * language's error of the same meaning (a stack or heap that ran out is error 28 or 7, an object that is
     * Nothing 91), any other exception itself. Generated code calls this wherever it catches, possibly in
     * the deepest frame of a recursion: it needs no more than a small object, and this class has no static
     * initialiser, whose failure there would leave the class unusable for the rest of the run (the table's
     * class is made ready when the program starts, see prepareHandlers).
     */
    public static Throwable caught(Throwable t) {
        if (t instanceof StackOverflowError) {
            // A frame without the stack to run a handler's work (a message, a text joined) passes the error
            // on to its caller, before its handler has done any of it: the handler of a frame up that has
            // the room takes it, once, and not halfway.
            if (t == passing && passesLeft > 0) {
                passesLeft--;
                throw (StackOverflowError) t;
            }
            if (!roomForAHandler()) {
                // Each look for room costs an error whose trace the JVM fills along the whole deep stack:
                // the frames up from here pass the error on unlooked, 1, 2, 4 … of them after each look.
                passSpan = t == passing ? 2 * passSpan : 1;
                passing = t;
                passesLeft = passSpan;
                throw (StackOverflowError) t;
            }
            passing = null;
            return JavaErrors.languageError(t);
        }
        if (t instanceof OutOfMemoryError) {
            // The heap may be full to the last bytes: the error is the one made at the start, and the memory
            // kept aside then is let go, so the handler has room for its work before it lets go of its own.
            reserve = null;
            VBRuntimeError made = outOfMemory;
            return made != null ? made : JavaErrors.languageError(t);
        }
        keepReserve();
        if (t instanceof VBRuntimeError) return t;
        VBRuntimeError mapped = JavaErrors.languageError(t);
        return mapped != null ? mapped : t;
    }

    /**
     * What a Throw statement of the program throws, noted on its way: an exception the program throws itself
     * reaches a handler, and the message of an error no handler catches, as itself, with its class and its
     * text, where Java's library raising one of the same class is the language's error of its meaning.
     */
    public static Throwable thrown(Throwable t) {
        if (t != null && !(t instanceof VBRuntimeError)) JavaErrors.noteThrown(t);
        return t;
    }

    /**
     * The Java errors that stand for an error of the language, the one table of them: the language's
     * number and text, and whether Java's own message adds plain words (an index and a length, a text that
     * is no number, the words a method gave a missing object) or rather speaks of Java's classes and code
     * (a cast), which a message of the program must not show. A class not in the table is looked up by its
     * superclasses.
     */
    private static final class JavaErrors {
        private static final Object[][] TABLE = {
            {StackOverflowError.class, OUT_OF_STACK_SPACE, "Out of stack space", false},
            {OutOfMemoryError.class, OUT_OF_MEMORY, "Out of memory", false},
            {NullPointerException.class, OBJECT_NOT_SET, OBJECT_NOT_SET_TEXT, true},
            {ClassCastException.class, TYPE_MISMATCH, "Type mismatch", false},
            {ArrayStoreException.class, TYPE_MISMATCH, "Type mismatch", false},
            {NumberFormatException.class, TYPE_MISMATCH, "Type mismatch", true},
            {IndexOutOfBoundsException.class, SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range", true},
            {NegativeArraySizeException.class, SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range", true},
            {IllegalArgumentException.class, INVALID_CALL, "Invalid procedure call or argument", true},
        };

        // The exceptions of the table's classes the program threw itself, each marked by itself (its identity)
        // and held weakly, so that any number of threads may throw and a mark stays until its exception is
        // gone. Read without a lock: a debugger stopped at an error asks for its message while the program's
        // threads stand still, one of them perhaps in the middle of a mark.
        private static final java.util.concurrent.ConcurrentHashMap<Mark, Boolean> THROWN =
            new java.util.concurrent.ConcurrentHashMap<Mark, Boolean>();
        private static final java.lang.ref.ReferenceQueue<Throwable> GONE = new java.lang.ref.ReferenceQueue<Throwable>();

        private static final class Mark extends java.lang.ref.WeakReference<Throwable> {
            private final int hash;

            Mark(Throwable t, java.lang.ref.ReferenceQueue<Throwable> queue) {
                super(t, queue);
                hash = System.identityHashCode(t);
            }

            @Override
            public int hashCode() { return hash; }

            @Override
            public boolean equals(Object o) {
                if (o == this) return true;
                if (!(o instanceof Mark)) return false;
                Throwable t = get();
                return t != null && t == ((Mark) o).get();
            }
        }

        static void noteThrown(Throwable t) {
            if (rowOf(t.getClass()) == null) return;
            for (java.lang.ref.Reference<? extends Throwable> gone; (gone = GONE.poll()) != null;) THROWN.remove(gone);
            THROWN.put(new Mark(t, GONE), Boolean.TRUE);
        }

        private static boolean thrownByProgram(Throwable t) {
            return !THROWN.isEmpty() && THROWN.containsKey(new Mark(t, null));
        }

        private static Object[] rowOf(Class<?> c) {
            for (; c != null && c != Throwable.class; c = c.getSuperclass()) {
                for (Object[] row : TABLE) {
                    if (row[0] == c) return row;
                }
            }
            return null;
        }

        /**
         * The language's error of a Java error of the table, null for any other and for one the program threw
         * itself (Throw). One raised by the program's own statement (or the framework's code it runs) says only
         * what the language says; one raised inside a Java method the program called says which method, and
         * adds Java's message where it is plain words. The Java error stays the cause. A stack or heap that ran out gets neither trace nor
         * cause: there is no room for them.
         */
        static VBRuntimeError languageError(Throwable t) {
            Object[] row = rowOf(t.getClass());
            if (row == null || thrownByProgram(t)) return null;
            int number = (Integer) row[1];
            String text = (String) row[2];
            if (number == OUT_OF_STACK_SPACE || number == OUT_OF_MEMORY) return new VBRuntimeError(number, text, null, true);
            String called = javaMethodCalled(t.getStackTrace());
            if (called == null) return new VBRuntimeError(number, text, t, true);
            String detail = (Boolean) row[3] ? plainMessage(t) : null;
            return new VBRuntimeError(number, text + " in " + called + (detail == null || detail.isEmpty() ? "" : ": " + detail), t, true);
        }

        /**
         * Java's message of an error, null where it speaks of code: the JVM describes a missing object it
         * met itself by the code that used it ("Cannot invoke \"...\" because \"<local1>\" is null"),
         * while one a method raised on purpose carries the words its author gave it.
         */
        private static String plainMessage(Throwable t) {
            String message = t.getMessage();
            if (message == null || !(t instanceof NullPointerException)) return message;
            boolean describesCode = message.startsWith("Cannot ") && message.contains(" because ") && message.endsWith(" is null");
            return describesCode ? null : message;
        }

        /**
         * The Java method the program called that raised an error with this trace, as ClassName.method; null
         * when the program's own code raised it: the top frame is of a class compiled from the program's
         * sources or of the framework. A trace the JVM left out (an error its compiled code raises often)
         * counts as the program's own.
         */
        private static String javaMethodCalled(StackTraceElement[] trace) {
            if (trace.length == 0 || isOwnCode(trace[0])) return null;
            int k = 1;
            while (k < trace.length && !isOwnCode(trace[k])) k++;
            // A late-bound call reaches the method through Java's reflection: the method is the one it called.
            while (k > 1 && isReflection(trace[k - 1])) k--;
            StackTraceElement called = trace[k - 1];
            String cls = called.getClassName();
            cls = cls.substring(cls.lastIndexOf('.') + 1);
            // A constructor is named as the program calls it.
            return called.getMethodName().equals("<init>") ? "New " + cls : cls + "." + called.getMethodName();
        }

        private static boolean isReflection(StackTraceElement frame) {
            String cls = frame.getClassName();
            return cls.startsWith("java.lang.reflect.") || cls.startsWith("jdk.internal.reflect.") || cls.startsWith("sun.reflect.")
                || cls.startsWith("java.lang.invoke.");
        }

        private static boolean isOwnCode(StackTraceElement frame) {
            String file = frame.getFileName();
            if (file != null && file.regionMatches(true, file.length() - 5, ".jsrc", 0, 5)) return true;
            String cls = frame.getClassName();
            return cls.startsWith("VB.") || cls.startsWith("VBA.");
        }
    }

    // Made when the program starts, for a handler of the memory running out (see caught). The error holds no
    // trace and nothing of the place it was raised at, so one serves every time.
    private static VBRuntimeError outOfMemory;
    // Memory kept aside while the program runs and let go when the memory runs out; kept aside again at
    // the next error that is not about the memory, as a handler's work has usually let go of more by then.
    private static byte[] reserve;
    private static final int RESERVE_BYTES = 1 << 20;

    private static void keepReserve() {
        if (reserve != null) return;
        try {
            reserve = new byte[(int) Math.min(RESERVE_BYTES, Runtime.getRuntime().maxMemory() / 64)];
        } catch (OutOfMemoryError e) {
            // no room yet: kept aside at a later error
        }
    }

    // The overflow on its way up, and how many more frames pass it on before the next look for room
    // (one thread's at a time: another's at worst looks more often).
    private static Throwable passing;
    private static int passesLeft;
    private static int passSpan;

    // Calls deep enough for what a handler does: showing a message or joining texts takes a few dozen.
    private static final int HANDLER_CALL_DEPTH = 2000;

    private static boolean roomForAHandler() {
        try {
            return descend(HANDLER_CALL_DEPTH) == HANDLER_CALL_DEPTH;
        } catch (StackOverflowError e) {
            return false;
        }
    }

    private static int descend(int calls) {
        return calls == 0 ? 0 : 1 + descend(calls - 1);
    }

    /**
     * Registers, when a program starts, what an error's report needs and cannot do in the deepest frame of a
     * recursion that exhausted the stack: the hook that gives a failed run its exit status (the JVM's hook
     * list, first touched there, would fail to initialise and stay unusable), and the report of an error
     * that leaves the program's start itself, and the error and the memory a handler of the memory running
     * out needs (see caught). The handler's own classes need no such care: a frame without
     * room for a handler passes the error up (see caught).
     */
    public static void prepareHandlers() {
        if (outOfMemory == null) outOfMemory = JavaErrors.languageError(new OutOfMemoryError());
        keepReserve();
        Interaction.watchExitStatus();
        Interaction.reportErrorsLeavingTheStart();
    }

    /**
     * The start of a program's main: readies the error reports (prepareHandlers) and, unless main already
     * runs there, runs main on a thread with a large stack and answers true when it has ended there (the
     * caller then returns). The JVM's main thread has a small stack that holds a recursion a few thousand
     * calls deep only once the JIT has compiled it; a program should not depend on that. An error that
     * escapes main is thrown again here, so the JVM reports it and ends as it does for its own main.
     * Where no such thread can be made, main runs where it was called.
     */
    public static boolean startProgram(Class<?> program, String[] args) {
        prepareHandlers();
        if (Thread.currentThread() instanceof ProgramThread) return false;
        java.lang.reflect.Method main;
        ProgramThread thread;
        try {
            main = program.getMethod("main", String[].class);
            main.setAccessible(true);  // a module need not be public
            thread = new ProgramThread(main, args);
            thread.start();
        } catch (NoSuchMethodException e) {
            return false;
        } catch (SecurityException e) {
            return false;
        } catch (OutOfMemoryError e) {
            return false;  // no room for another thread's stack
        }
        boolean interrupted = false;
        while (true) {
            try {
                thread.join();
                break;
            } catch (InterruptedException e) {
                interrupted = true;
            }
        }
        if (interrupted) Thread.currentThread().interrupt();
        if (thread.failure != null) throw VBRuntimeError.<RuntimeException>unchecked(thread.failure);
        return true;
    }

    // The stack main runs on: a procedure with a few parameters and locals takes about 400 bytes of it
    // while the JVM interprets it, so 16 MB hold a recursion some 40,000 calls deep whatever the JIT
    // does. Only the pages a recursion reaches take memory. A larger stack costs a recursion without end
    // more time before it is error 28 (the JVM's traces of an overflow grow with the stack's depth).
    static final long PROGRAM_STACK_BYTES = 16L << 20;

    private static final class ProgramThread extends Thread {
        private final java.lang.reflect.Method main;
        private final String[] args;
        Throwable failure;

        ProgramThread(java.lang.reflect.Method main, String[] args) {
            // Named as the JVM's own, which an error that escapes main names.
            super(Thread.currentThread().getThreadGroup(), null, "main", PROGRAM_STACK_BYTES);
            this.main = main;
            this.args = args;
        }

        @Override
        public void run() {
            try {
                main.invoke(null, (Object) args);
            } catch (java.lang.reflect.InvocationTargetException e) {
                failure = e.getCause();
            } catch (Throwable t) {
                failure = t;
            }
        }
    }

    // Throws any throwable from a method that declares none (the compiler's check only).
    @SuppressWarnings("unchecked")
    private static <T extends Throwable> RuntimeException unchecked(Throwable t) throws T {
        throw (T) t;
    }

    public String getDescription() { return super.getMessage(); }

    private static String displayProblem;
    private static boolean displayChecked;

    /**
     * Why windows cannot be shown, in the user's words, or null when they can: no display is set (the
     * runtime then runs without one), or the one set does not answer. Controls alone are made without a
     * display; a window (window true) is not.
     */
    public static synchronized String displayProblem(boolean window) {
        if (java.awt.GraphicsEnvironment.isHeadless()) {
            if (!window) return null;
            String display = System.getenv("DISPLAY");
            return display == null || display.isEmpty()
                ? "This program shows windows, and there is no display to show them on (DISPLAY is not set)."
                : "This program shows windows, and it was started to run without a display.";
        }
        if (!displayChecked) {
            displayChecked = true;
            try {
                java.awt.GraphicsEnvironment.getLocalGraphicsEnvironment().getScreenDevices();
            } catch (Throwable unreachable) {
                displayProblem = "This program shows windows, and the display " + System.getenv("DISPLAY") + " does not answer.";
            }
        }
        return displayProblem;
    }

    /** Ends the program, which needs a display it cannot have, with the reason on one line. */
    public static void endWithoutDisplay(String problem) {
        System.out.flush();
        System.err.println(problem);
        System.err.flush();
        System.exit(1);
    }

    /** Whether an error is the host's refusal to make a window without a display. */
    static boolean wantsDisplay(Throwable t) {
        for (; t != null; t = t.getCause()) {
            if (t instanceof java.awt.HeadlessException || t instanceof java.awt.AWTError) return true;
        }
        return false;
    }

    /**
     * The message of an error as the program shows one no handler caught: the language's error of a Java
     * error of the table, "Run-time error 'n': text"; any other exception by its class's simple name and its
     * message. Changes nothing, so a debugger stopped at an error can ask it as well.
     */
    public static String messageOf(Throwable t) {
        if (t instanceof VBRuntimeError) return t.toString();
        VBRuntimeError mapped = JavaErrors.languageError(t);
        if (mapped != null) return mapped.toString();
        String m = t.getMessage();
        return t.getClass().getSimpleName() + (m == null ? "" : ": " + m);
    }

    public String toString() { return "Run-time error '" + number + "': " + getMessage(); }

    /**
     * A whole-number division (\ or Mod) by zero. Generated code tests the divisor and throws this instead of
     * letting the JVM's division throw its ArithmeticException, so that a handler and the message both see
     * the language's error.
     */
    public static VBRuntimeError divisionByZero() {
        return new VBRuntimeError(DIVISION_BY_ZERO, "Division by zero");
    }

    /**
     * An object of the program's own classes where a text is wanted (a String variable or parameter, a
     * Property Let of a text): it has no text, as no such object has a number. Generated code calls this
     * in place of the object's Java name, and so does a Variant that holds such an object given to a text.
     */
    public static String objectAsText(Object value) {
        if (value == null || value == VBVariant.NOTHING) throw objectNotSet();
        throw new VBRuntimeError(TYPE_MISMATCH, "Type mismatch: " + objectDescription(value));
    }

    // An object as an error's text names it: by its class as the program knows it, never by Java's name and
    // number of it (CVal@2534657d) or a window's description of itself.
    private static String objectDescription(Object value) {
        return "an object of the class " + Conversion.TypeName(value);
    }

    /**
     * The text of a value held by an Object (a variable, or what Java hands out), stored into a String or
     * joined to one, as a Variant holding it gives it: a value of the language is the language's text of it
     * (2 for a Java Double of 2, 1E+20, a Byte the program gave to Java 0 to 255, True, a Date as the program
     * prints it), a control its default property's, any other object its own, and an object without a text
     * of its own (of the program's own class, a plain Java Object) a Type mismatch naming its class, never
     * Java's name and number of it.
     */
    public static String textOf(Object value) {
        if (value == null) throw objectNotSet();
        return Values.toStr(value);
    }

    /**
     * The text of an object stored as a number, a truth or a date (a Java object of its own text, "42"): the
     * object's own text where it is such a value; any other is a Type mismatch that names the object's class.
     */
    public static String valueTextOf(Object value) {
        if (value == null) throw objectNotSet();
        String text = value.toString();
        if (text != null && (Values.parseNumber(text) != null || text.trim().equalsIgnoreCase("true")
                             || text.trim().equalsIgnoreCase("false") || Values.parseDate(text) != null)) {
            return text;
        }
        throw typeMismatch(value);
    }

    /**
     * A text handed to a Java method's char parameter: a text of one letter is that letter; any other is a
     * Type mismatch, as the language has no character of it.
     */
    public static char letterOf(String text) {
        if (text == null || text.length() != 1) throw typeMismatch(text == null ? "" : text);
        return text.charAt(0);
    }

    /**
     * The operator ^: a negative number has no power of a fractional exponent, which is error 5, Invalid
     * procedure call or argument, where Java's pow gives NaN.
     */
    public static double power(double base, double exponent) {
        double r = Math.pow(base, exponent);
        if (r != r && base < 0 && exponent == exponent) {
            throw invalidCall(Values.toStr(Double.valueOf(base)) + " ^ " + Values.toStr(Double.valueOf(exponent)));
        }
        return r;
    }

    /** A value the property does not take, such as a scroll bar's Value beyond its Max. */
    public static VBRuntimeError invalidPropertyValue() { return new VBRuntimeError(INVALID_PROPERTY_VALUE, "Invalid property value"); }

    /** An index no element of a property has, such as a row a list box does not have. */
    public static VBRuntimeError invalidPropertyArrayIndex() { return new VBRuntimeError(INVALID_PROPERTY_ARRAY_INDEX, "Invalid property array index"); }

    /** An object that is Nothing read as a value, or used as an object. */
    public static VBRuntimeError objectNotSet() { return new VBRuntimeError(OBJECT_NOT_SET, OBJECT_NOT_SET_TEXT); }

    /** A value of the wrong kind; Nothing has no value at all (error 91). */
    static VBRuntimeError typeMismatch(Object value) {
        if (value == VBVariant.NOTHING) return objectNotSet();
        return new VBRuntimeError(TYPE_MISMATCH, "Type mismatch: " + describe(value));
    }

    static VBRuntimeError overflow(Object value) {
        // a control held is named by the value its default property gave, as that value would be
        if (Values.isControl(value) && VB.ControlValues.hasDefaultValue(value)) value = VB.ControlValues.defaultValue(value);
        return new VBRuntimeError(OVERFLOW, "Overflow: " + describe(value));
    }

    static VBRuntimeError invalidCall(String what) {
        return new VBRuntimeError(INVALID_CALL, "Invalid procedure call or argument: " + what);
    }

    /** A Like pattern with an unclosed list or a range whose first letter comes after its last ([b-a]). */
    static VBRuntimeError invalidPattern(String pattern) {
        return new VBRuntimeError(INVALID_PATTERN, "Invalid pattern string: \"" + pattern + "\"");
    }

    private static String describe(Object value) {
        if (value == null) return "Empty";
        if (value instanceof String) return "\"" + value + "\"";
        // Values read as the program would print them (256, not Java's 256.0; True, not Java's true; a date as
        // the program writes one).
        if (value instanceof Double || value instanceof Float || value instanceof Boolean || value instanceof java.util.Date) {
            return Values.toStr(value);
        }
        if (value instanceof Number || value instanceof Boolean || value instanceof Character || value instanceof java.util.Date
            || value instanceof IVBArray || value instanceof VBEnumClass) {
            return String.valueOf(value);
        }
        return objectDescription(value);
    }
}
