package VBA;

/** A runtime array of Single elements. */
public class VBArraySingle extends VBArray {
    public VBArraySingle() { super(); }

    public VBArraySingle(int upperBound) { super(upperBound); }

    public VBArraySingle(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return Float.valueOf(0); }

    public float getSingle(int index) { return (Float) items[check(index)]; }

    public void setSingle(int index, float value) { items[check(index)] = value; }
}
