package VBA;

/** Base class of the classes generated for Enum blocks. */
public abstract class VBEnumClass implements java.io.Serializable {
    protected VBEnumClass() {}

    /** The member's number; the generated class answers its own. */
    public int intValue() { return 0; }

    /**
     * The member as the language's rules of numbers read it (CInt, CLng, CDbl, CCur, IsNumeric): its
     * number, or its text for a member of text.
     */
    Object value() {
        String text = toString();
        int number = intValue();
        return text.equals(Integer.toString(number)) ? (Object) Integer.valueOf(number) : text;
    }

    /**
     * The member as a Variant holds it: a whole number, as classic's Enum is a Long (so a Variant compares
     * and computes with it as with the number, not its text), or its text for a member of text.
     */
    Object heldValue() {
        String text = toString();
        int number = intValue();
        return text.equals(Integer.toString(number)) ? (Object) Long.valueOf(number) : text;
    }
}
