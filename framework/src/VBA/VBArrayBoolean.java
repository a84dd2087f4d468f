package VBA;

/** A runtime array of Boolean elements. */
public class VBArrayBoolean extends VBArray {
    public VBArrayBoolean() { super(); }

    public VBArrayBoolean(int upperBound) { super(upperBound); }

    public VBArrayBoolean(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return Boolean.FALSE; }

    protected Object coerce(Object value) { return Boolean.valueOf(Values.toBool(value)); }

    public boolean getBoolean(int index) { return Values.toBool(valueOfObj(index)); }

    public void setBoolean(int index, boolean value) { setValueObj(index, value); }
}
