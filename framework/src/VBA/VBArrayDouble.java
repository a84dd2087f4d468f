package VBA;

/** A runtime array of Double elements. */
public class VBArrayDouble extends VBArray {
    public VBArrayDouble() { super(); }

    public VBArrayDouble(int upperBound) { super(upperBound); }

    public VBArrayDouble(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return Double.valueOf(0); }

    protected Object coerce(Object value) { return Double.valueOf(Values.toDouble(value)); }

    public double getDouble(int index) { return valueOfDbl(index); }

    public void setDouble(int index, double value) { setValueObj(index, value); }
}
