package VBA;

/** A runtime array of Integer elements. */
public class VBArrayInteger extends VBArray {
    public VBArrayInteger() { super(); }

    public VBArrayInteger(int upperBound) { super(upperBound); }

    public VBArrayInteger(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return Integer.valueOf(0); }

    protected Object coerce(Object value) { return Integer.valueOf(Values.toInt(value)); }

    public int getInteger(int index) { return valueOfInt(index); }

    public void setInteger(int index, int value) { setValueObj(index, value); }
}
