package VB;

import VBA.Conversion;
import VBA.VBRuntimeError;
import VBA.VBVariant;

/**
 * The Debug object: Debug.Print writes a line to standard output. The IDE's debugger stops silently in
 * Print(String) and reads its parameter by the name "data" (this class is compiled with its local-variable
 * table for that) to show the text in its Debug pane.
 */
public final class Debug {
    private Debug() {}

    public static void Print() { System.out.println(); }
    public static void Print(String data) { System.out.println(data == null ? "" : data); }
    public static void Print(int v) { System.out.println(v); }
    public static void Print(long v) { System.out.println(v); }
    public static void Print(double v) { System.out.println(Conversion.CStr(v)); }
    public static void Print(float v) { System.out.println(Conversion.CStr(v)); }
    public static void Print(boolean v) { System.out.println(Conversion.CStr(v)); }
    public static void Print(char v) { System.out.println(v); }
    public static void Print(byte v) { System.out.println(v & 0xFF); }
    public static void Print(java.util.Date v) { System.out.println(Conversion.CStr(v)); }
    public static void Print(VBVariant v) { System.out.println(Conversion.CStr(v)); }
    /** An object, or a value Java hands out as one; an object that is Nothing has no value to print (error 91). */
    public static void Print(Object v) {
        if (v == null) throw VBRuntimeError.objectNotSet();
        System.out.println(Conversion.CStr(v));
    }

    /** Stops in the debugger when the condition is False; without a debugger it reports the failure. */
    public static void Assert(boolean condition) {
        if (!condition) System.err.println("Debug.Assert failed");
    }
}
