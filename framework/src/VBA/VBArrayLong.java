package VBA;

/** A runtime array of Long elements. */
public class VBArrayLong extends VBArray {
    public VBArrayLong() { super(); }

    public VBArrayLong(int upperBound) { super(upperBound); }

    public VBArrayLong(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return Long.valueOf(0); }

    protected Object coerce(Object value) { return Long.valueOf(Values.toLong(value)); }

    public long getLong(int index) { return valueOfLng(index); }

    public void setLong(int index, long value) { setValueObj(index, value); }
}
