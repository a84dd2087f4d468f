package VBA;

/** A runtime array of Boolean elements. */
public class VBArrayBoolean extends VBArray {
    public VBArrayBoolean() { super(); }

    public VBArrayBoolean(int upperBound) { super(upperBound); }

    public VBArrayBoolean(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return Boolean.FALSE; }

    public boolean getBoolean(int index) { return (Boolean) items[check(index)]; }

    public void setBoolean(int index, boolean value) { items[check(index)] = value; }
}
