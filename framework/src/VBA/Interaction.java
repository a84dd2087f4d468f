package VBA;

/** Interaction with the user and late-bound calls. */
public final class Interaction {
    private Interaction() {}

    /** Shows a message: a dialog on a display, a line on standard output without one. */
    public static int MsgBox(Object prompt) {
        String text = prompt instanceof Throwable ? String.valueOf(prompt) : Conversion.CStr(prompt);
        if (java.awt.GraphicsEnvironment.isHeadless()) {
            System.out.println(text);
        } else {
            javax.swing.JOptionPane.showMessageDialog(null, text);
        }
        return 1;
    }

    /** Calls the public method of that name on the receiver with the given arguments; its result as a Variant. */
    public static VBVariant CallByName(Object receiver, String name, VBArrayVariant args) throws Exception {
        Object target = receiver instanceof VBVariant ? ((VBVariant) receiver).getValue() : receiver;
        if (target == null) throw new NullPointerException("Object variable not set");
        int n = args == null ? 0 : args.length();
        for (java.lang.reflect.Method m : target.getClass().getMethods()) {
            if (!m.getName().equalsIgnoreCase(name) || m.getParameterTypes().length != n) continue;
            Object[] values = new Object[n];
            Class<?>[] types = m.getParameterTypes();
            for (int i = 0; i < n; i++) values[i] = convert(args.getValueVar(i), types[i]);
            return VBVariant.valueOf(m.invoke(target, values));
        }
        throw new NoSuchMethodException(name);
    }

    private static Object convert(VBVariant v, Class<?> type) {
        if (type == VBVariant.class) return v;
        if (type == int.class || type == Integer.class) return Conversion.CInt(v);
        if (type == long.class || type == Long.class) return Conversion.CLng(v);
        if (type == double.class || type == Double.class) return Conversion.CDbl(v);
        if (type == float.class || type == Float.class) return (float) Conversion.CDbl(v);
        if (type == boolean.class || type == Boolean.class) return Conversion.CBool(v);
        if (type == String.class) return Conversion.CStr(v);
        return v == null ? null : v.getValue();
    }
}
