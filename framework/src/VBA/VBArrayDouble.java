package VBA;

/** A runtime array of Double elements. */
public class VBArrayDouble extends VBArray {
    public VBArrayDouble() { super(); }

    public VBArrayDouble(int upperBound) { super(upperBound); }

    public VBArrayDouble(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return Double.valueOf(0); }

    public double getDouble(int index) { return (Double) items[check(index)]; }

    public void setDouble(int index, double value) { items[check(index)] = value; }
}
