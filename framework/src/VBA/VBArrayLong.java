package VBA;

/** A runtime array of Long elements. */
public class VBArrayLong extends VBArray {
    public VBArrayLong() { super(); }

    public VBArrayLong(int upperBound) { super(upperBound); }

    public VBArrayLong(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return Long.valueOf(0); }

    public long getLong(int index) { return (Long) items[check(index)]; }

    public void setLong(int index, long value) { items[check(index)] = value; }
}
