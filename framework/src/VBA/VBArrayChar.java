package VBA;

/** A runtime array of Char elements. */
public class VBArrayChar extends VBArray {
    public VBArrayChar() { super(); }

    public VBArrayChar(int upperBound) { super(upperBound); }

    public VBArrayChar(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return Character.valueOf((char) 0); }

    public char getChar(int index) { return (Character) items[check(index)]; }

    public void setChar(int index, char value) { items[check(index)] = value; }
}
