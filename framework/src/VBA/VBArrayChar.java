package VBA;

/** A runtime array of Char elements. */
public class VBArrayChar extends VBArray {
    public VBArrayChar() { super(); }

    protected VBArray newSubArray() { return new VBArrayChar(); }

    public VBArrayChar(int upperBound) { super(upperBound); }

    public VBArrayChar(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return Character.valueOf((char) 0); }

    protected Object coerce(Object value) {
        Object v = Values.plain(value);
        if (v instanceof Character) return v;
        if (v instanceof String) return Character.valueOf(((String) v).isEmpty() ? (char) 0 : ((String) v).charAt(0));
        return Character.valueOf((char) Values.toInt(v));
    }

    public char getChar(int index) { return (char) valueOfInt(index); }

    public void setChar(int index, char value) { setValueObj(index, Character.valueOf(value)); }
}
