package VBA;

/** A run-time error of a program, with the error number the language's Err object knows it by. */
public class VBRuntimeError extends RuntimeException {
    public static final int INVALID_CALL = 5;
    public static final int OVERFLOW = 6;
    public static final int OUT_OF_MEMORY = 7;
    public static final int SUBSCRIPT_OUT_OF_RANGE = 9;
    public static final int DIVISION_BY_ZERO = 11;
    public static final int TYPE_MISMATCH = 13;
    public static final int OBJECT_NOT_SET = 91;
    public static final int MISSING_MEMBER = 438;
    public static final int MISSING_LIBRARY = 48;

    private final int number;

    public VBRuntimeError(int number, String description) {
        super(description);
        this.number = number;
    }

    public VBRuntimeError(int number, String description, Throwable cause) {
        super(description, cause);
        this.number = number;
    }

    public int getNumber() { return number; }

    public String getDescription() { return super.getMessage(); }

    public String toString() { return "Run-time error '" + number + "': " + getMessage(); }

    /**
     * A whole-number division (\ or Mod) by zero. Generated code tests the divisor and throws this instead of
     * letting the JVM's division throw its ArithmeticException, so that a handler and the message both see
     * the language's error.
     */
    public static VBRuntimeError divisionByZero() {
        return new VBRuntimeError(DIVISION_BY_ZERO, "Division by zero");
    }

    static VBRuntimeError typeMismatch(Object value) {
        return new VBRuntimeError(TYPE_MISMATCH, "Type mismatch: " + describe(value));
    }

    static VBRuntimeError overflow(Object value) {
        return new VBRuntimeError(OVERFLOW, "Overflow: " + describe(value));
    }

    static VBRuntimeError invalidCall(String what) {
        return new VBRuntimeError(INVALID_CALL, "Invalid procedure call or argument: " + what);
    }

    private static String describe(Object value) {
        if (value == null) return "Empty";
        if (value instanceof String) return "\"" + value + "\"";
        return String.valueOf(value);
    }
}
