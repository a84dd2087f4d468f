package VBA;

/** A runtime array of Single elements. */
public class VBArraySingle extends VBArray {
    public VBArraySingle() { super(); }

    public VBArraySingle(int upperBound) { super(upperBound); }

    public VBArraySingle(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return Float.valueOf(0); }

    protected Object coerce(Object value) { return Float.valueOf((float) Values.toDouble(value)); }

    public float getSingle(int index) { return (float) valueOfDbl(index); }

    public void setSingle(int index, float value) { setValueObj(index, value); }
}
